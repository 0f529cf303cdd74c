// Folder macros and the control file's dates.

#include "NuTestSupport.h"

#include "netupdate/NUpdate/NuDateParse.h"
#include "netupdate/NUpdate/NuStatusLog.h"
#include "platform/win/ProcessInfo.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>

using namespace nutest;

namespace {

// The path keeps its trailing separator, so the rows below append "." to it, where the other
// folders need "/.".
std::string ProgramFolder()
{
    return plat::ExtractFilePath(plat::ApplicationExeName());
}

TEST(Macros, EveryNameInAnyCase)
{
    UpdateWorld world;
    testenv::ScopedEnv pf("ProgramFiles", "/opt/programs");
    TNetUpdate& u = world.update();
    // A folder macro becomes the folder plus "/.", and the text after it follows the dot: "{APP}x"
    // ends in ".x". An unknown or empty name becomes "." alone. In "{a{TMP}" the name runs from
    // the first opening brace to the first closing one, so it is one unknown name and TMP is not
    // seen. Braces that form no pair stay as they are.
    const std::vector<std::pair<std::string, std::string>> rows = {
        { "{APP}x", ProgramFolder() + ".x" },
        { "{app}\\x", ProgramFolder() + ".\\x" },
        { "{Tmp}", world.workDir() + "/." },
        { "{DOC}", world.documents() + "/." },
        { "{lad}", world.home() + "/.local/share/." },
        { "{PF}", "/opt/programs/." },
        { "{AppData}", world.home() + "/.local/share/." },
        { "{NOPE}", "." },
        { "{}", "." },
        { "no macro } here {", "no macro } here {" },
        { "{a{TMP}", "." },
        { "{TMP}{TMP}", world.workDir() + "/." + world.workDir() + "/." },
    };
    for (const auto& [text, expected] : rows)
        EXPECT_EQ(u.ExpandMacros(text), expected) << text;
}

// {APPDATA} is the user's data folder by the XDG rules: $XDG_DATA_HOME when it is an absolute path,
// else ~/.local/share.
TEST(Macros, AppDataFollowsTheXdgDataHome)
{
    UpdateWorld world;
    // A trailing slash in the variable must not be doubled. A relative or empty value counts as
    // not set.
    const std::vector<std::pair<std::string, std::string>> rows = {
        { "/srv/data", "/srv/data/." },
        { "/srv/data/", "/srv/data/." },
        { "relative/data", world.home() + "/.local/share/." },
        { "", world.home() + "/.local/share/." },
    };
    for (const auto& [xdg, expected] : rows) {
        // The variable is set anew for each row, and the macro is expanded afterwards, so the
        // value has to be read at the time of the call.
        testenv::ScopedEnv data("XDG_DATA_HOME", xdg);
        EXPECT_EQ(world.update().ExpandMacros("{APPDATA}"), expected) << xdg;
        EXPECT_EQ(world.update().ExpandMacros("{appdata}\\x.ini"), expected + "\\x.ini") << xdg;
    }
}

// {WIN} and {SYS} name no folder here, nor {PF} when ProgramFiles is unset, empty (as it is here
// unless someone sets it) or no full path: a value holding one is refused whole, with a status, never sent to
// "." or left with the macro in it.
TEST(Macros, WinSysAndPFWithoutProgramFilesRefuseTheirValue)
{
    UpdateWorld world;
    RecordingUpdate& u = world.update();
    struct Row {
        std::string text;
        std::string name;
        std::optional<std::string> programFiles; // nullopt: unset
    };
    // The name is the one expected in the message, in capitals however the text spells it. With
    // several unusable macros the first one is named: "{APP}{SYS}{WIN}" gives SYS. A usable macro
    // before it, as in "{TMP}a{Win}b", does not save the value.
    const std::vector<Row> rows = {
        { "{WIN}", "WIN", "/opt/programs" },
        { "{sys}\\drivers\\x.sys", "SYS", "/opt/programs" },
        { "{TMP}a{Win}b", "WIN", "/opt/programs" },
        { "{APP}{SYS}{WIN}", "SYS", "/opt/programs" },
        { "{PF}", "PF", std::nullopt },
        { "{pf}\\Tessaly\\tessaly", "PF", std::nullopt },
        { "{TMP}a{PF}b", "PF", "" },
        // Not a full path: it would resolve under the current folder.
        { "{PF}\\Tessaly", "PF", "Programs" },
        { "{PF}", "PF", "C:\\Program Files" },
        { "{PF}", "PF", "./opt" },
    };
    for (const auto& [text, name, programFiles] : rows) {
        SCOPED_TRACE(text);
        // The guard is made for unset rows too, and the variable is then removed, so "unset" and
        // "empty" are tested as two different states.
        testenv::ScopedEnv pf("ProgramFiles", programFiles.value_or(""));
        if (!programFiles)
            ::unsetenv("ProgramFiles");
        u.ClearReports();
        // The result is empty rather than partly expanded, so a caller has no half-built path to
        // use.
        EXPECT_EQ(u.ExpandMacros(text), "");
        // The reason quotes the whole original text, not just the macro.
        const std::string why = "{" + name + "} names no folder on this system: " + text;
        EXPECT_EQ(u.MacroRefusal(), why);
        // Exactly one report per refused value, even when it holds two unusable macros.
        ASSERT_EQ(u.reports.size(), 1u);
        EXPECT_EQ(u.reports[0].id, kNuRefusedId);
        EXPECT_NE(u.reports[0].text.find(why), std::string::npos) << u.reports[0].text;
    }
    // The next value that names folders there are clears the refusal.
    EXPECT_EQ(u.ExpandMacros("{TMP}"), world.workDir() + "/.");
    // The refusal describes the latest call, so it has to be read before the next expansion.
    EXPECT_EQ(u.MacroRefusal(), "");
}

TEST(Macros, AFolderHoldingAMacroIsNotScannedAgain)
{
    UpdateWorld world;
    TNetUpdate& u = world.update();
    // The folder's own name contains a macro. If inserted text were scanned again, the {TMP} in it
    // would be replaced by a folder that contains it once more.
    u.TempDirectory = world.workDir() + "/{TMP}";
    EXPECT_EQ(u.ExpandMacros("{TMP}x"), world.workDir() + "/{TMP}/.x");
    EXPECT_EQ(u.ExpandMacros("{TMP}{TMP}"), world.workDir() + "/{TMP}/." + world.workDir() + "/{TMP}/.");
}

TEST(Macros, ManyMacrosCostTheTextsLength)
{
    UpdateWorld world;
    std::string text;
    // Even steps add an unknown macro and odd steps a folder, so the text is 100000 pairs of
    // "{}{tmp}".
    for (int i = 0; i < 200000; ++i)
        text += i % 2 ? "{tmp}" : "{}";
    const std::string folder = world.workDir() + "/.";
    const std::string expanded = world.update().ExpandMacros(text);
    // Each pair expands to "." plus the folder, hence folder.size() + 1. No time is asserted; work
    // that grew with the square of the length would show as a very slow test.
    EXPECT_EQ(expanded.size(), 100000 * (folder.size() + 1));
    EXPECT_EQ(expanded.substr(0, folder.size() + 1), "." + folder);
}

TEST(Macros, ConvertPrefixEventRunsFirst)
{
    UpdateWorld world;
    TNetUpdate& u = world.update();
    // The handler changes the path in place. It drops the six characters of "%home%" and puts a
    // macro there, which is expanded only if the event comes before the scan.
    u.OnConvertPrefix = [](plat::TObject*, std::string& path) {
        if (path.rfind("%home%", 0) == 0)
            path = "{DOC}" + path.substr(6);
    };
    EXPECT_EQ(u.ExpandMacros("%home%\\a"), world.documents() + "/.\\a");
}

TEST(Macros, SystemTempFolderIsThePrivateOne)
{
    UpdateWorld world;
    TNetUpdate& u = world.update();
    // With the switch on, the platform's temporary folder is used. With it off, TempDirectory is
    // taken as written, still relative, with the missing slash added.
    u.UseWinTempDir = true;
    std::string folder;
    u.WinTempDir(folder);
    EXPECT_EQ(folder, plat::GetTempPath());
    u.UseWinTempDir = false;
    u.TempDirectory = "rel";
    u.WinTempDir(folder);
    EXPECT_EQ(folder, "rel/");
}

// One case: three format settings and two input strings, then the expected year, month, day, hour
// and minute.
struct DateRow {
    const char* name;
    const char* pattern;
    const char* separator;
    const char* timeSeparator;
    const char* date;
    const char* time;
    int y, m, d, hh, nn;
};

// The row as its CTest name shows it (gtest would print the pointers' bytes).
void PrintTo(const DateRow& row, std::ostream* out)
{
    *out << row.name;
}

class ParseDateTime : public testing::TestWithParam<DateRow> { };

TEST_P(ParseDateTime, Patterns)
{
    const DateRow& r = GetParam();
    TNetUpdate u(nullptr);
    u.DateFormat = r.pattern;
    u.DateSeparator = r.separator;
    u.TimeSeparator = r.timeSeparator;
    // Seconds are expected to be zero, as no row gives any.
    EXPECT_DOUBLE_EQ(u.ParseDateTime(r.date, r.time), plat::EncodeDateTime(r.y, r.m, r.d, r.hh, r.nn, 0, 0));
}

// Date and time fail separately: "unreadable_date" falls back to 1 January 1980 but keeps 10:00,
// and "unreadable_time" keeps the date and gives midnight, as an empty time does. A day that does
// not exist, such as 30 February, counts as unreadable. The row names become test names, so they
// must be unique and use letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Rows, ParseDateTime,
    testing::Values(DateRow { "dmy", "dd/mm/yyyy", "/", ":", "02/03/2026", "11:30", 2026, 3, 2, 11, 30 },
        DateRow { "mdy", "mm/dd/yyyy", "/", ":", "03/02/2026", "", 2026, 3, 2, 0, 0 },
        DateRow { "ymd_dashes", "yyyy-mm-dd", "-", ":", "2026-03-02", "07:05", 2026, 3, 2, 7, 5 },
        DateRow { "dotted_with_pm", "dd.mm.yyyy", ".", ".", "2.3.2026", "1.15 PM", 2026, 3, 2, 13, 15 },
        DateRow { "two_digit_year", "dd/mm/yy", "/", ":", "02/03/26", "", 2026, 3, 2, 0, 0 },
        DateRow { "unreadable_date", "dd/mm/yyyy", "/", ":", "2026-03-02", "10:00", 1980, 1, 1, 10, 0 },
        DateRow { "no_such_day", "dd/mm/yyyy", "/", ":", "30/02/2026", "", 1980, 1, 1, 0, 0 },
        DateRow { "unreadable_time", "dd/mm/yyyy", "/", ":", "02/03/2026", "25:00", 2026, 3, 2, 0, 0 },
        DateRow { "wrong_separator", "dd/mm/yyyy", "/", ":", "02.03.2026", "", 1980, 1, 1, 0, 0 }),
    [](const auto& row) { return std::string(row.param.name); });

TEST(ParseDateTimeSettings, ProcessWideFormatsStayAsTheyWere)
{
    // Taken before the parse, so that the comparison at the end needs no assumption about the
    // machine's own formats.
    const std::string shortDate = plat::ShortDateFormat(), longTime = plat::LongTimeFormat();
    const std::string dateSep = NuSystemDateSeparator(), timeSep = NuSystemTimeSeparator();
    const plat::TDateTime probe = plat::EncodeDateTime(2026, 3, 2, 11, 30, 0, 0);
    // A rendered date is kept as well, to notice a change in the formatting that the four settings
    // would not show.
    const std::string shown = plat::FormatDateTime("c", probe);
    TNetUpdate u(nullptr);
    // Unusual separators, so that settings leaking into the process would differ from what was
    // there before.
    u.DateFormat = "yyyy|mm|dd";
    u.DateSeparator = "|";
    u.TimeSeparator = "h";
    EXPECT_DOUBLE_EQ(u.ParseDateTime("2026|03|02", "11h30"), probe);
    EXPECT_EQ(plat::ShortDateFormat(), shortDate);
    EXPECT_EQ(plat::LongTimeFormat(), longTime);
    EXPECT_EQ(NuSystemDateSeparator(), dateSep);
    EXPECT_EQ(NuSystemTimeSeparator(), timeSep);
    EXPECT_EQ(plat::FormatDateTime("c", probe), shown);
}

} // namespace
