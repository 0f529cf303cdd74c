// Control files written into a source folder, one per row: what GetControlFile and DoVersionCheck
// answer, the version texts they leave and the status ids they report, in order.

#include "NuTestSupport.h"

#include "netupdate/NUpdate/NuDateParse.h"
#include "platform/forms/DateTimeFormat.h"
#include "platform/win/Registry.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

using namespace nutest;

namespace {

// Drives the component through GetControlFile and then DoVersionCheck, with one control file
// written per case, and compares both answers, the two version texts and the recorded status ids.
// Most cases are rows of a table run by a single test body: a row's setup prepares the local file,
// the registry or the component first, then the control text is written and fetched. The single
// tests after it take what a row cannot express: a missing, oversized or foreign file, the flag
// for saving, and the description. In both kinds the setup must come before the fetch, and the
// version check is asked after it.
constexpr int kNotRun = -1;
// Put into both version texts before the run, so a text the check left alone can be told from one
// it set to empty.
const char* const kUnchanged = "<unchanged>";

// A copy of the small built program, its version record rewritten when a version is given.
void CopyProgram(const std::string& dest, uint32_t ms = 0, uint32_t ls = 0)
{
    // Overwriting lets a row replace a program that already lies at dest.
    std::filesystem::copy_file(NU_VERSIONED_PROGRAM, dest, std::filesystem::copy_options::overwrite_existing);
    // With both words 0 the copy keeps the record it was built with, which the rows below expect
    // to read as 1.2.3.4.
    if (ms == 0 && ls == 0)
        return;
    // The last two words carry the version, two 16-bit parts in each with the higher part first:
    // ms = 2u << 16 and ls = 0 read back as 2.0.0.0.
    const uint32_t words[4] = { 0xFEEF04BD, 0x00010000, ms, ls };
    const std::string record = dest + ".rec";
    testenv::writeFile(record, std::string(reinterpret_cast<const char*>(words), sizeof words));
    // Only the named section of the copy is replaced. A failed ASSERT here leaves this helper but
    // not the test that called it, which goes on with the unchanged record.
    ASSERT_EQ(testenv::runCommand("objcopy --update-section .tessaly_version=" + record + " " + dest), 0);
}

// Writes what the component reads back as the last update. The path must stay the one UseRegistry
// builds from Key and Section, or the check finds nothing stored.
void StoreDate(const std::string& date, const std::string& time)
{
    plat::TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("\\Software\\NuTest\\Update", true));
    reg.WriteString("LastDate", date);
    // An empty time leaves LastTime unwritten, so the row has a stored date without a time of day.
    if (!time.empty())
        reg.WriteString("LastTime", time);
}

// Key and Section together name the key that StoreDate opens, \Software\NuTest\Update.
void UseRegistry(TNetUpdate& u)
{
    u.LastURLEntry().Key = "\\Software\\NuTest";
    u.LastURLEntry().Section = "Update";
}

// 2 March 2026 as the registry keeps dates, and a time of day as it keeps times.
std::string StoredDate()
{
    // The day comes before the month, the same order as date=02/03/2026 in the control files.
    return plat::FormatDateTime("dd/mm/yyyy", plat::EncodeDateTime(2026, 3, 2, 0, 0, 0, 0));
}

// The hour is the part that varies: the rows take 10 and 12, on either side of the time=11:30 in
// their control files.
std::string StoredTime(int hour)
{
    return plat::FormatDateTime(plat::LongTimeFormat(), plat::EncodeDateTime(2026, 3, 2, hour, 0, 0, 0));
}

// A case of the table: what to write, what to prepare, and what must come out. The control text
// and curInfo hold marks instead of paths because the folder exists only once the test has made
// its UpdateWorld.
struct Row {
    const char* name;
    std::string control; // "@L@" stands for the local file's path
    // Runs before the control file is written and fetched, on the same component that the test
    // then asks.
    std::function<void(UpdateWorld&, const std::string& local)> setup;
    int getResult;
    // kNotRun where the fetch itself is refused, so that DoVersionCheck is not called.
    int checkResult;
    std::string newInfo;
    std::string curInfo; // "@L@" for the local path
    // Without the leading 915, which the test body adds for all rows.
    std::vector<int> ids;
};

// For rows that want no local file and a component with its settings untouched.
const auto kNoSetup = [](UpdateWorld&, const std::string&) {};

// Rows decided by date. A newer date answers 6, ends in 929 and leaves both version texts alone. A
// date that is not newer answers 7, ends in 930, empties the new text and puts the local path, if
// the control file names one, into the current text.
std::vector<Row> DateRows()
{
    return {
        { "date newer than a missing local file", "[update]\ndate=02/03/2026\nlocalversion=@L@\n", kNoSetup,
            0, 6, kUnchanged, kUnchanged, { 926, 928, 929 } },
        { "date equal to the stored date", "[update]\ndate=02/03/2026\n",
            [](UpdateWorld& w, const std::string&) {
                UseRegistry(w.update());
                // Neither side has a time of day here, so the two dates are equal, and equal is
                // not newer.
                StoreDate(StoredDate(), "");
            },
            0, 7, "", "", { 926, 928, 930 } },
        { "date older than the local file", "[update]\ndate=02/03/2026\nlocalversion=@L@\n",
            [](UpdateWorld&, const std::string& l) {
                testenv::writeFile(l, "x");
                // The time is set after the write, since writing stamps the file with the present
                // moment. 1 May is later than 2 March, so the answer is 7.
                setLocalMTime(l, 2026, 5, 1, 12, 0);
            },
            0, 7, "", "@L@", { 926, 928, 930 } },
        { "date newer than the local file", "[update]\ndate=02/03/2026\ntime=11:30\nlocalversion=@L@\n",
            [](UpdateWorld&, const std::string& l) {
                testenv::writeFile(l, "x");
                // Same day, half an hour before the control file's 11:30: the day alone would be a
                // tie, so this row fails if the time is left out of the comparison.
                setLocalMTime(l, 2026, 3, 2, 11, 0);
            },
            0, 6, kUnchanged, kUnchanged, { 926, 928, 929 } },
        { "stored date with an earlier time", "[update]\ndate=02/03/2026\ntime=11:30\n",
            [](UpdateWorld& w, const std::string&) {
                UseRegistry(w.update());
                // 10:00 stored against 11:30 in the control file: the day is equal and the time
                // makes it newer, so 6.
                StoreDate(StoredDate(), StoredTime(10));
            },
            0, 6, kUnchanged, kUnchanged, { 926, 928, 929 } },
        { "stored date with a later time", "[update]\ndate=02/03/2026\ntime=11:30\n",
            [](UpdateWorld& w, const std::string&) {
                UseRegistry(w.update());
                // 12:00 stored is past 11:30, so the same control file now answers 7.
                StoreDate(StoredDate(), StoredTime(12));
            },
            0, 7, "", "", { 926, 928, 930 } },
        { "unreadable date counts as 1980", "[update]\ndate=31/02/2026\n", kNoSetup, 0, 7, "", "",
            { 926, 928, 930 } },
    };
}

// The whole table. Besides 6 and 7 the answers tell what decided: 8 for unconditional, 9 for size,
// 10 for checksum, 11 for program version and 12 for a custom validation that allowed the update.
std::vector<Row> Rows()
{
    const auto abc = [](UpdateWorld&, const std::string& l) { testenv::writeFile(l, "abc"); };
    // Five bytes, to match newsize=5 and to differ from newsize=10.
    const auto five = [](UpdateWorld&, const std::string& l) { testenv::writeFile(l, "12345"); };
    // Lets the missing-file row run twice with one control file: 7 under the default setting, 9
    // under vcAlways.
    const auto always = [](UpdateWorld& w, const std::string&) { w.update().VersionCheck = vcAlways; };
    const auto crc = [](UpdateWorld& w, const std::string& l) {
        testenv::writeFile(l, "abc");
        w.update().UseCRC32 = true;
    };
    // Makes a setup for one version. ms and ls are captured by value because the setup runs long
    // after this call has returned.
    const auto program = [](uint32_t ms, uint32_t ls) {
        return [ms, ls](UpdateWorld&, const std::string& l) { CopyProgram(l, ms, ls); };
    };
    std::vector<Row> rows = DateRows();
    std::vector<Row> more = {
        { "unconditional 0 announces an update", "[update]\nunconditional=0\nnewsize=5\nlocalversion=@L@\n",
            five, 0, 8, kUnchanged, kUnchanged, { 926 } },
        { "size differs", "[update]\nnewsize=10\nlocalversion=@L@\n", five, 0, 9, "", "@L@",
            { 926, 932, 979, 929 } },
        { "size equal", "[update]\nnewsize=5\nlocalversion=@L@\n", five, 0, 7, "", "@L@",
            { 926, 932, 979, 930 } },
        { "size equal, path written with backslashes", "[update]\nnewsize=5\nlocalversion=@BL@\n", five, 0, 7,
            "", "@L@", { 926, 932, 979, 930 } },
        { "size, local file missing, update only", "[update]\nnewsize=5\nlocalversion=@L@\n", kNoSetup, 0, 7,
            "", "@L@", { 926, 932, 979, 930 } },
        { "size, local file missing, always", "[update]\nnewsize=5\nlocalversion=@L@\n", always, 0, 9, "",
            "@L@", { 926, 932, 979, 929 } },
        { "byte sum equal", "[update]\nnewchecksum=293\nlocalversion=@L@\n", abc, 0, 7, "", "@L@",
            { 926, 931, 979, 944, 930 } },
        { "byte sum differs", "[update]\nnewchecksum=294\nlocalversion=@L@\n", abc, 0, 10, "", "@L@",
            { 926, 931, 979, 944, 929 } },
        { "CRC variant equal", "[update]\nnewchecksum=1821220161\nlocalversion=@L@\n", crc, 0, 7, "", "@L@",
            { 926, 931, 979, 944, 930 } },
        { "CRC variant differs", "[update]\nnewchecksum=1821220160\nlocalversion=@L@\n", crc, 0, 10, "",
            "@L@", { 926, 931, 979, 944, 929 } },
        { "local checksum 0 counts as equal", "[update]\nnewchecksum=5\nlocalversion=@L@\n",
            [](UpdateWorld& w, const std::string& l) {
                // An empty file gives the local checksum 0 that this row is about. The control
                // file asks for 5, yet the answer is 7 and not 10.
                testenv::writeFile(l, "");
                w.update().UseCRC32 = true;
            },
            0, 7, "", "@L@", { 926, 931, 979, 944, 930 } },
        { "checksum, local file missing", "[update]\nnewchecksum=5\nlocalversion=@L@\n", kNoSetup, 0, 7, "",
            "@L@", { 926, 931, 979, 930 } },
        { "program version newer", "[update]\nnewversion=1.2.3.5\nlocalversion=@L@\n", program(0, 0), 0, 11,
            "1.2.3.5", "1.2.3.4", { 926, 933, 979, 944, 929 } },
        { "commas equal points", "[update]\nnewversion=1,2,3,4\nlocalversion=@L@\n", program(0, 0), 0, 7,
            "1.2.3.4", "1.2.3.4", { 926, 933, 979, 944, 930 } },
        { "a single number is major", "[update]\nnewversion=5\nlocalversion=@L@\n", program(0, 0), 0, 11,
            "5.0.0.0", "1.2.3.4", { 926, 933, 979, 944, 929 } },
        { "rewritten record is newer", "[update]\nnewversion=1.9\nlocalversion=@L@\n", program(2u << 16, 0),
            0, 7, "1.9.0.0", "2.0.0.0", { 926, 933, 979, 944, 930 } },
        { "rewritten record is older", "[update]\nnewversion=1.2.3.4\nlocalversion=@L@\n",
            program(1u << 16, 0), 0, 11, "1.2.3.4", "1.0.0.0", { 926, 933, 979, 944, 929 } },
        { "no version record, update only", "[update]\nnewversion=1.0\nlocalversion=@L@\n", abc, 0, 7, "1.0",
            "@L@", { 926, 933, 979, 944, 930 } },
        { "no version record, always", "[update]\nnewversion=1.0\nlocalversion=@L@\n",
            [](UpdateWorld& w, const std::string& l) {
                testenv::writeFile(l, "abc");
                // The row before has the same file and control text and answers 7, keeping 1.0 as
                // written. Under vcAlways the answer is 11, the new version is filled up to four
                // parts and the missing one reads as 65535 in all four.
                w.update().VersionCheck = vcAlways;
            },
            0, 11, "1.0.0.0", "65535.65535.65535.65535", { 926, 933, 979, 944, 929 } },
        { "custom validation accepts",
            "[update]\nnewsize=5\nlocalversion=@L@\n[custom]\nvalidatemsg=m\nvalidateparam=p\n",
            [](UpdateWorld& w, const std::string& l) {
                // The size matches, so the check by itself finds no update and the handler is what
                // turns the answer to 12.
                testenv::writeFile(l, "12345");
                w.update().OnCustomValidate
                    = [](plat::TObject*, const std::string& msg, const std::string& param, bool& allow) {
                          EXPECT_EQ(msg, "m");
                          EXPECT_EQ(param, "p");
                          // allow comes in with the check's own decision, here no update. The ids
                          // still end in 930 although the handler then allows it.
                          EXPECT_FALSE(allow);
                          allow = true;
                      };
            },
            0, 12, "", "@L@", { 926, 932, 979, 930 } },
        { "custom validation refuses", "[update]\ndate=02/03/2026\n",
            [](UpdateWorld& w, const std::string&) {
                w.update().OnCustomValidate
                    = [](plat::TObject*, const std::string&, const std::string&, bool& allow) {
                          // No local file is named and nothing is stored, so the date counts as
                          // newer and allow comes in true. Refusing turns 6 into 7, but the texts
                          // stay untouched and the ids still end in 929.
                          EXPECT_TRUE(allow);
                          allow = false;
                      };
            },
            0, 7, kUnchanged, kUnchanged, { 926, 928, 929 } },
        { "wrong signature", "[update]\nsignature=Other\nunconditional=1\n",
            [](UpdateWorld& w, const std::string&) { w.update().SignatureCheck = true; }, 5, kNotRun,
            kUnchanged, kUnchanged, { 926, 927 } },
        { "right signature", "[update]\nsignature=NetUpdate\nunconditional=1\n",
            [](UpdateWorld& w, const std::string&) { w.update().SignatureCheck = true; }, 0, 8, kUnchanged,
            kUnchanged, { 926 } },
    };
    rows.insert(rows.end(), more.begin(), more.end());
    return rows;
}

// Replaces all places where what occurs. what must not be empty: an empty pattern is found at any
// position and the loop would not end.
std::string Replace(std::string text, const std::string& what, const std::string& with)
{
    // The search goes on behind the inserted text, so a path that happens to contain the mark is
    // not replaced again.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

class ControlFileTable : public testing::TestWithParam<Row> { };

// The shared body of all rows. It sets up, writes the control file, fetches, checks, and then
// compares the texts, the ids and the working folder.
TEST_P(ControlFileTable, ResultsTextsAndStatusIds)
{
    const Row& row = GetParam();
    UpdateWorld world;
    TNetUpdate& u = world.update();
    const std::string local = world.source("local.bin");
    std::string backslashed = local;
    // For the row that names its local file with backslashes and expects the path back with
    // slashes.
    std::replace(backslashed.begin(), backslashed.end(), '/', '\\');
    // Has to precede GetControlFile, since some rows switch on SignatureCheck, which that call
    // already acts on.
    row.setup(world, local);
    world.writeControl(Replace(Replace(row.control, "@BL@", backslashed), "@L@", local));
    u.FNewVersionInfo = kUnchanged;
    u.FCurVersionInfo = kUnchanged;

    EXPECT_EQ(u.GetControlFile(), row.getResult);
    if (row.checkResult != kNotRun) {
        EXPECT_EQ(u.DoVersionCheck(), row.checkResult);
    }
    EXPECT_EQ(u.FNewVersionInfo, row.newInfo);
    EXPECT_EQ(u.FCurVersionInfo, Replace(row.curInfo, "@L@", local));
    std::vector<int> ids { 915 };
    ids.insert(ids.end(), row.ids.begin(), row.ids.end());
    // Compares the complete list, so a missing, extra or misplaced id fails the row.
    EXPECT_EQ(world.update().Ids(), ids);
    // Ends the connection first; after that no fetched file may be left in the working folder.
    u.StopConnection();
    EXPECT_TRUE(world.workListing().empty());
}

// Test names may hold only letters, digits and underscores, so other characters become
// underscores: "size equal" turns into size_equal. Two row names that differ in punctuation alone
// would clash.
INSTANTIATE_TEST_SUITE_P(Rows, ControlFileTable, testing::ValuesIn(Rows()), [](const auto& row) {
    std::string name;
    // isalnum is undefined for negative values, which a plain char can have, hence the cast.
    for (const char* p = row.param.name; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
});

TEST(ControlFile, MissingControlFileIsNotFetched)
{
    UpdateWorld world;
    world.update().URL = world.source("absent.ini");
    EXPECT_EQ(world.update().GetControlFile(), 4);
    // The attempt is reported with 915 and 913 before 925 closes it, unlike an empty URL, which
    // gives 925 alone.
    EXPECT_EQ(world.update().Ids(), std::vector<int>({ 915, 913, 925 }));
    EXPECT_TRUE(world.update().FControlFileName.empty());
    EXPECT_TRUE(world.workListing().empty());
}

TEST(ControlFile, EmptyURLIsNotFetched)
{
    UpdateWorld world;
    EXPECT_EQ(world.update().GetControlFile(), 4);
    EXPECT_EQ(world.update().Ids(), std::vector<int>({ 925 }));
}

TEST(ControlFile, OverFourMebibytesFailsLikeAMissingFile)
{
    UpdateWorld world;
    // The filler by itself has kMaxTextBytes characters, so the lines around it push the file over
    // the limit. The valid [update] section stands first, so reading just the beginning would
    // wrongly answer 0.
    world.writeControl("[update]\nunconditional=1\n;" + std::string(TNetUpdate::kMaxTextBytes, 'x') + "\n");
    EXPECT_EQ(world.update().GetControlFile(), 4);
    EXPECT_EQ(world.update().reports.back().id, 925);
    EXPECT_EQ(world.update().reports.back().status, 2);
    EXPECT_TRUE(world.workListing().empty());
}

// What is not a control file at all (random bytes, a cut file, a page in its place) is a failed
// check, never "no new version": nothing read, 925 as for a missing file, the file gone.
TEST(ControlFile, AFileWithoutAnyOfItsSectionsIsNotAControlFile)
{
    std::string random;
    // A fixed start value gives the same 4096 bytes in each run. It must not be 0, because
    // shifting and xoring 0 yields 0 forever.
    uint32_t x = 2463534242u;
    for (int i = 0; i < 4096; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        random += static_cast<char>(x & 0xFF);
    }
    struct Case {
        const char* name;
        std::string text;
        int result;
    };
    // The name in brackets has to be closed and match as a whole, so [upd and [updates] fail,
    // while [UPDATE] passes because case does not matter. One known section is enough, even
    // without [update].
    const std::vector<Case> cases = {
        { "random bytes", random, 4 },
        { "cut in its first section name", "[upd", 4 },
        { "cut before its first section", "; control file\n", 4 },
        { "a web page", "<html><body>Moved</body></html>\n", 4 },
        { "an unknown section only", "[updates]\nunconditional=1\n", 4 },
        { "only [files]", "[files]\ncount=0\n", 0 },
        { "only [file1]", "[file1]\nurl=a\n", 0 },
        { "only [whatsnew]", "[whatsnew]\nfile=a\n", 0 },
        { "an [update] section, upper case", "[UPDATE]\nunconditional=1\n", 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world per case keeps ids and files of the previous case out of the counts below.
        UpdateWorld world;
        world.writeControl(c.text);
        EXPECT_EQ(world.update().GetControlFile(), c.result);
        const std::vector<int> ids = world.update().Ids();
        // 926 marks a fetched file and 925 a failed one: exactly one of the two appears, and once.
        EXPECT_EQ(std::count(ids.begin(), ids.end(), 926), c.result == 0 ? 1 : 0);
        EXPECT_EQ(std::count(ids.begin(), ids.end(), 925), c.result == 0 ? 0 : 1);
        EXPECT_EQ(world.update().FControlFileName.empty(), c.result != 0);
        if (c.result != 0) {
            EXPECT_TRUE(world.workListing().empty());
            // The failure must not turn into an announced update when the caller asks the short
            // way either.
            EXPECT_FALSE(world.update().NewVersionAvailable(false));
        }
    }
}

TEST(ControlFile, RegistryDateMarksTheUpdateForSaving)
{
    UpdateWorld world;
    UseRegistry(world.update());
    world.writeControl("[update]\ndate=01/01/2020\n");
    ASSERT_EQ(world.update().GetControlFile(), 0);
    // Fetching alone does not set the flag. DoVersionCheck does, once the date is found newer with
    // the registry entry in use.
    EXPECT_FALSE(world.update().FSaveUpdate);
    EXPECT_EQ(world.update().DoVersionCheck(), 6);
    EXPECT_TRUE(world.update().FSaveUpdate);
}

TEST(ControlFile, DescriptionTakesLineBreaks)
{
    UpdateWorld world;
    // The file holds a backslash and the letter n, not a line break. The component turns the pair
    // into a carriage return.
    world.writeControl("[update]\ndescr=first\\nsecond\n");
    ASSERT_EQ(world.update().GetControlFile(), 0);
    // Called for the description it fills in; its answer does not matter here.
    world.update().DoVersionCheck();
    EXPECT_EQ(world.update().FUpdateDescription, "first\rsecond");
}

} // namespace
