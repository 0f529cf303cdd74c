// Status texts by id and the update log's lines and places.

#include "netupdate/NUpdate/NuStartNotice.h"

#include "LogCapture.h"
#include "NuTestSupport.h"

#include "platform/win/ProcessInfo.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>

using namespace nutest;

namespace {

// Pins the exact wording and file effects of the update's reporting: the text for a status id, the
// system name read from an os-release file, the log's lines and path, and the sentence a program
// start gives about its last update. The StatusTexts tests compare plain function calls with
// literal tables. The UpdateLog tests work in an UpdateWorld: they set the log name on its
// component, trigger a line, then read the file back. That name also governs the free functions
// WriteLogLine and NuStartNotice, which take no path, so it has to be set before they are called.
TEST(StatusTexts, ById)
{
    struct Row {
        int id;
        const char* arg;
        const char* expected;
    };
    // Whether the argument shows depends on the id, not on the text's ending: 912 gives "Equal
    // source and target files : a", while 909 also ends in " : " but drops its "x". Id 18 is the
    // argument alone, and 17 and 981 give an empty text whatever is passed. The 929 row holds "%s
    // and %d" to prove that the argument is inserted as it stands and not read as a format.
    const std::vector<Row> rows = {
        { 909, "x", "Download update file : " },
        { 912, "a", "Equal source and target files : a" },
        { 916, "404", "Http status : 404" },
        { 925, "ignored", "Update control file not found" },
        { 930, "1.0 removed from update list", "No new version found" },
        { 968, "Threaded update", "Start update : Threaded update ---------------------------" },
        { 979, "Version compare:1 to local:x", "Check versions" },
        { 18, "Exec: patcher.exe a b", "Exec: patcher.exe a b" },
        { 908, "http://h.example/f", "Download size differs from the announced size : http://h.example/f" },
        { 17, "x", "" },
        { 980, "x", "Refused: x" },
        { 981, "x", "" },
        { 929, "%s and %d", "New version found : %s and %d" },
    };
    for (const Row& r : rows)
        EXPECT_EQ(NuFormatStatus(r.id, r.arg), r.expected) << r.id;
    // The ids from 909 to 979 must have a text without a gap, so removing one from the table fails
    // here even if no row above names it.
    for (int id = 909; id <= 979; ++id)
        EXPECT_FALSE(NuStatusText(id).empty()) << id;
}

// The system's name for the start-of-update report, read from an os-release file the test writes.
TEST(StatusTexts, OSVersionFromTheOsReleaseFile)
{
    testenv::TempDir dir;
    // The rows fix the order of choice: the last non-empty PRETTY_NAME, then NAME with VERSION,
    // then NAME alone, then "Linux" for a readable file without any of them. "Unknown" is kept for
    // a file that cannot be read, so an empty file and a missing one differ.
    const struct {
        const char* name;
        const char* content; // nullptr: no file
        const char* expected;
    } rows[] = {
        { "pretty name",
            "NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nID=debian\n",
            "Debian GNU/Linux 12 (bookworm)" },
        { "single quotes, CR LF", "PRETTY_NAME='Tessix 3'\r\n", "Tessix 3" },
        { "bare value", "PRETTY_NAME=Tessix\n", "Tessix" },
        { "escaped quote", "PRETTY_NAME=\"Say \\\"hi\\\" 1\"\n", "Say \"hi\" 1" },
        { "comment and last of two", "# PRETTY_NAME=\"no\"\nPRETTY_NAME=\"a\"\nPRETTY_NAME=\"b\"\n", "b" },
        { "without PRETTY_NAME: NAME and VERSION", "NAME=\"Tessix\"\nVERSION=\"3 (cove)\"\n",
            "Tessix 3 (cove)" },
        { "without PRETTY_NAME: NAME", "NAME=Tessix\n", "Tessix" },
        { "empty PRETTY_NAME", "PRETTY_NAME=\"\"\nNAME=Tessix\n", "Tessix" },
        { "neither", "ID=tessix\n", "Linux" },
        { "empty file", "", "Linux" },
        { "missing", nullptr, "Unknown" },
    };
    for (const auto& r : rows) {
        const std::string path = dir.file("os-release");
        // One path serves the whole table, so the previous row's file has to go first; otherwise
        // the nullptr row would read the content of the row before it.
        std::filesystem::remove(path);
        if (r.content)
            testenv::writeFile(path, r.content);
        EXPECT_EQ(NuOSVersionText(path), r.expected) << r.name;
    }
    EXPECT_EQ(NuOSVersionText(dir.path()), "Unknown") << "a folder is no such file";
}

// Googletest builds a new fixture object for each test, so a log name or Logging flag set on the
// component in one test is not carried over by the fixture's member.
class UpdateLog : public testing::Test {
protected:
    UpdateWorld world;
};

TEST_F(UpdateLog, StatusLinesOnlyWithLogging)
{
    const std::string log = world.work("logs/nested/update.log");
    TNetUpdate& u = world.update();
    u.SetLogFileName(log);
    // Sent while Logging is still off: it must not even create the file, and the whole-text match
    // below would also fail if this line turned up later.
    u.DoStatus(926, "", 3, 0);
    EXPECT_FALSE(std::filesystem::exists(log));
    u.Logging = true;
    u.DoStatus(929, "1.2.3.4", 5, 0);
    // The last two numbers are status and error, in that order: 19 and 7 come out as "(Status:19)
    // (Error:7)".
    u.DoStatus(973, "a to b", 19, 7);
    const std::string text = testenv::readFile(log);
    // The two literals join into one pattern for exactly two lines, each ending in CR LF. The
    // unescaped dots in the time stamp accept any separator.
    const std::regex line(
        R"(\d\d.\d\d.\d\d\d\d \d\d.\d\d.\d\d : \[929\] New version found : 1\.2\.3\.4 \(Status:5\) \(Error:0\)\r\n)"
        R"(\d\d.\d\d.\d\d\d\d \d\d.\d\d.\d\d : \[973\] Cannot rename file : a to b \(Status:19\) \(Error:7\)\r\n)");
    EXPECT_TRUE(std::regex_match(text, line)) << text;
    // The pattern takes any digits, so a swapped day and month would pass it; comparing the start
    // of the text with today's formatted date catches that.
    const std::string stamp = plat::FormatDateTime("dd/mm/yyyy", plat::Now());
    EXPECT_EQ(text.substr(0, stamp.size()), stamp);
}

TEST_F(UpdateLog, LinesAreAppended)
{
    const std::string log = world.work("update.log");
    testenv::writeFile(log, "earlier\r\n");
    world.update().SetLogFileName(log);
    // Logging is not switched on here: AddToLog writes its text regardless of the flag and without
    // a time stamp, unlike DoStatus.
    world.update().AddToLog("later");
    EXPECT_EQ(testenv::readFile(log), "earlier\r\nlater\r\n");
}

TEST_F(UpdateLog, BareNameLiesInTheDocumentsFolder)
{
    world.update().SetLogFileName("NUPDATE.LOG");
    world.update().AddToLog("one");
    EXPECT_EQ(testenv::readFile(world.documents() + "/NUPDATE.LOG"), "one\r\n");
}

TEST_F(UpdateLog, PathForms)
{
    const std::string app = plat::ExtractFilePath(plat::ApplicationExeName());
    EXPECT_EQ(NuLogFilePath("{APP}\\update.log"), app + "update.log");
    // The placeholder is matched in any letter case and anywhere in the path, and doubled
    // separators collapse. With a program folder of "/opt/t/" the result is "/opt/t/logs/opt/t/x".
    EXPECT_EQ(NuLogFilePath("{app}\\logs\\{App}x"), app + "logs" + app + "x");
    EXPECT_EQ(NuLogFilePath("/var//log\\\\tessaly//u.log"), "/var/log/tessaly/u.log");
    // A leading pair of separators survives as the start of a share path, while the pair further
    // in shrinks to one.
    EXPECT_EQ(NuLogFilePath("\\\\server\\share\\\\u.log"), "//server/share/u.log");
    EXPECT_EQ(NuLogFilePath("u.log"), world.documents() + "/u.log");
}

TEST_F(UpdateLog, DirectLinesWithLoggingOff)
{
    const std::string log = world.work("direct.log");
    world.update().SetLogFileName(log);
    // Guards the premise: with the flag off, the line found below can only have been written
    // directly, not as a logged status.
    ASSERT_FALSE(world.update().Logging);
    const std::string folder = world.work("ro");
    std::filesystem::create_directories(folder);
    const std::string source = world.source("s.bin");
    testenv::writeFile(source, "new");
    // A target that is a folder cannot be replaced: the rename failure is logged.
    std::filesystem::create_directories(folder + "/t/inner");
    EXPECT_FALSE(world.update().CopyLocalFile(source, folder + "/t"));
    const std::string text = testenv::readFile(log);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test; the rest of the line is left open.
    EXPECT_EQ(text.rfind("Unable to rename file ", 0), 0u) << text;
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
}

TEST_F(UpdateLog, UnwritableLogIsDroppedAndTheUpdateGoesOn)
{
    // The log's folder would have to be made below a plain file: not even the superuser can.
    const std::string blocker = world.work("blocker");
    testenv::writeFile(blocker, "a file");
    world.update().SetLogFileName(blocker + "/sub/update.log");
    world.update().Logging = true;
    // The failure is reported by the return value, not by an exception, which is what lets the
    // check below carry on.
    EXPECT_FALSE(WriteLogLine("x"));
    world.writeControl("[update]\nunconditional=1\n[files]\ncount=1\n");
    EXPECT_TRUE(world.update().NewVersionAvailable(false));
    EXPECT_EQ(testenv::readFile(blocker), "a file");
}

TEST_F(UpdateLog, LogThatIsAFolderIsDropped)
{
    const std::string log = world.work("folder.log");
    // The path exists but cannot be opened as a file, a different failure from the folder that
    // cannot be made in the test above.
    std::filesystem::create_directories(log);
    world.update().SetLogFileName(log);
    EXPECT_FALSE(WriteLogLine("x"));
    world.update().Logging = true;
    world.writeControl("[update]\nunconditional=1\n[files]\ncount=1\n");
    EXPECT_TRUE(world.update().NewVersionAvailable(false));
}

// What the program's start found of its last update is told once, in one sentence: whether the
// update was installed and which version runs. The files the start touched go line by line to the
// program's log and the update log, never into the box, and the restarter's roll-back reason joins
// the sentence.
TEST_F(UpdateLog, TheNextStartSaysInOneSentenceWhetherTheUpdateWasInstalled)
{
    // Four neighbouring bools are easy to swap in the table: they stand for finished, went back,
    // pending and installed, in that order.
    const auto recovery = [](const std::string& notes, bool finished, bool back, bool pending, bool installed,
                              const std::string& newVersion, const std::string& oldVersion) {
        TNuSwapRecovery r;
        r.Notes = notes;
        r.SwapFinished = finished;
        r.WentBack = back;
        r.UpdatePending = pending;
        r.UpdateInstalled = installed;
        r.NewVersion = newVersion;
        r.OldVersion = oldVersion;
        return r;
    };
    struct Case {
        const char* name;
        TNuSwapRecovery found;
        // With nullptr no hand-over file is written for the case.
        const char* rollBack; // what the restarter left in the hand-over file, if anything
        std::string box;
    };
    const std::string back = "Put the old files back after the interrupted swap in /a/\nRemoved the stale "
                             "/a/x\nRemoved the stale /a/y\n";
    const std::string forward = "Completed the interrupted swap in /a/\n";
    const std::string stale = "Removed the stale /a/.nusetup-new-1-x\n";
    // A pending update decides the sentence first: installed or not, with "the previous version"
    // or "the new version" where no number is known. Without one, a restarter's note comes next,
    // then a finished swap, told by whether it went back. Stale files alone give notes for the
    // logs but an empty box.
    const std::vector<Case> cases = {
        { "pending, put back", recovery(back, true, true, true, false, "2.1.0.0", "2.0.0.0"), nullptr,
            "The update to version 2.1.0.0 was not installed; version 2.0.0.0 runs." },
        { "pending, completed", recovery(forward, true, false, true, true, "2.1.0.0", "2.0.0.0"), nullptr,
            "The update to version 2.1.0.0 was installed; version 2.1.0.0 runs." },
        { "pending, killed before the swap", recovery(stale, false, false, true, false, "2.1.0.0", "2.0.0.0"),
            nullptr, "The update to version 2.1.0.0 was not installed; version 2.0.0.0 runs." },
        { "pending, rolled back by the restarter", recovery("", false, false, true, false, "2.1.0.0", ""),
            "Cannot keep /a/b",
            "The update to version 2.1.0.0 was not installed (Cannot keep /a/b); the previous version "
            "runs." },
        { "pending, no versions known", recovery("", false, false, true, true, "", ""), nullptr,
            "The update was installed; the new version runs." },
        { "only a restarter's note", recovery("", false, false, false, false, "", ""), "Cannot keep /a/b",
            "The update was not installed (Cannot keep /a/b); the previous version runs." },
        { "the program's own placement put back", recovery(back, true, true, false, false, "", ""), nullptr,
            "An update was cut short and was not installed; its files were put back as they were." },
        { "the program's own placement completed", recovery(forward, true, false, false, false, "", ""),
            nullptr, "An update was cut short; this start finished installing its files." },
        { "only stale files removed", recovery(stale, false, false, false, false, "", ""), nullptr, "" },
        { "nothing", recovery("", false, false, false, false, "", ""), nullptr, "" },
    };
    const std::string log = world.work("update.log");
    world.update().SetLogFileName(log);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log is appended to and the hand-over file outlives a case, so both are removed to
        // keep one case's lines and note out of the next.
        std::filesystem::remove(log);
        std::filesystem::remove(world.documents() + "/NUPDATE.INI");
        if (c.rollBack)
            testenv::writeFile(world.documents() + "/NUPDATE.INI",
                "[CONFIG]\r\nLOGFILENAME=x\r\n[RESULT]\r\nROLLEDBACK=" + std::string(c.rollBack) + "\r\n");
        testenv::LogCapture captured;
        EXPECT_EQ(NuStartNotice(c.found, "tessaly: update: "), c.box);
        std::vector<std::string> said;
        for (const auto& [level, line] : captured.entries()) {
            EXPECT_EQ(level, plat::TLogLevel::Warning) << line;
            said.push_back(line);
        }
        std::vector<std::string> expected;
        std::string logged;
        // The expected lines are the notes followed by the box sentence, if there is one.
        // "pending, put back" has three notes and a sentence, so four lines; "nothing" yields
        // none. The program's log gets the prefix, the update log the bare line with CR LF.
        std::istringstream in(c.found.Notes + (c.box.empty() ? "" : c.box + "\n"));
        for (std::string line; std::getline(in, line);) {
            expected.push_back("tessaly: update: " + line);
            logged += line + "\r\n";
        }
        EXPECT_EQ(said, expected);
        // A missing log counts as empty, since a case without lines need not create the file.
        EXPECT_EQ(std::filesystem::exists(log) ? testenv::readFile(log) : "", logged);
        // Told once: the restarter's note is taken.
        EXPECT_EQ(NuStartNotice(TNuSwapRecovery(), "tessaly: update: "), "");
    }
}

} // namespace
