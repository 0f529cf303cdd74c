// The restarter's swap of several files (programs and data), and the program's own placement of the
// same files, stopped at every one of their steps: right after the kill each name holds a whole old or
// new file, and the next start, of the program or of the restarter, finishes the swap before anything
// runs: all old or all new, the program that runs is the one its data belongs to, and nothing is left
// beside the files. The same holds when the id the journal names belongs to a live, unrelated process
// by then.

#include "platform/restarter/HandOverList.h"
#include "platform/restarter/Sha256.h"
#include "platform/restarter/SwapJournal.h"

#include "RestarterSupport.h"

#include "TimeFactor.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <signal.h>
#include <sstream>
#include <thread>

using namespace restartertest;
namespace fs = std::filesystem;

namespace {

double Seconds(double s)
{
    return s * testenv::timeFactor();
}

const char* const kNames[] = { "prog", "data.bin", "helper", "lib.so" };

std::string Content(const std::string& name, const std::string& version)
{
    static const std::string probe = testenv::readFile(SWAP_PROBE);
    if (name == "prog")
        return probe + "\nTAG=" + version + "\n";
    if (name == "data.bin")
        return version + "\n" + std::string(20000, version[0]);
    return name + " " + version + std::string(5000, 'x');
}

// "old" or "new" for every name (whole files), "" when some name holds anything else.
std::string Version(const RestarterWorld& w, const std::string& name)
{
    if (!fs::exists(w.app(name)))
        return "missing";
    const std::string now = testenv::readFile(w.app(name));
    return now == Content(name, "old") ? "old" : now == Content(name, "new") ? "new" : "torn";
}

void Reset(const RestarterWorld& w)
{
    for (const auto& entry : fs::directory_iterator(w.appDir()))
        fs::remove_all(entry.path());
    for (const auto& entry : fs::directory_iterator(w.documents("")))
        if (entry.path().filename().string().rfind(".nupdate-journal", 0) == 0)
            fs::remove(entry.path());
    for (const char* name : kNames) {
        RestarterWorld::put(w.app(name), Content(name, "old"), name == std::string("data.bin") ? 0644 : 0755);
        RestarterWorld::put(w.work(name), Content(name, "new"), 0644);
    }
}

// Runs a command with the interposer when it is to kill it or fail one of its renames.
int RunStopped(const std::vector<std::string>& command, long killAt, long failRename)
{
    pid_t pid = -1;
    {
        testenv::ScopedEnv preload("LD_PRELOAD", killAt > 0 || failRename > 0 ? KILL_INTERPOSER : "");
        // Under AddressSanitizer the interposer comes before its runtime, which it then has to allow.
        const char* asan = std::getenv("ASAN_OPTIONS");
        testenv::ScopedEnv order("ASAN_OPTIONS",
            std::string(asan ? asan : "") + (asan && *asan ? ":" : "") + "verify_asan_link_order=0");
        testenv::ScopedEnv at("NUSETUP_KILL_AT", std::to_string(killAt));
        testenv::ScopedEnv fail("NUSETUP_FAIL_RENAME", std::to_string(failRename));
        pid = Spawn(command);
    }
    return WaitExit(pid, Seconds(30));
}

// The restarter starts the program with parameters; " " makes it end at once, a file's path makes it
// finish the swap at its start and note there what it is (see swap_probe.cpp). The restarter's
// objects linked dynamically, so that the interposer can enter them.
int RunRestarter(
    const RestarterWorld& w, long killAt, long failRename = 0, const std::string& parameters = " ")
{
    std::vector<std::string> names(std::begin(kNames), std::end(kNames));
    std::vector<std::string> command = w.command(EndedProcess(), "X", w.app("prog"), parameters, names);
    command[0] = NUSETUP_DYNAMIC;
    return RunStopped(command, killAt, failRename);
}

// Waits until the program a restarter started has ended; false when it did not within the time.
bool StartedProgramEnded(const RestarterWorld& w)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(Seconds(30));
    while (!RunningFrom(w.appDir()).empty()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Starts the program (killed at killAt when above 0); "<its version>|<its data's version>" when it
// ran through.
std::string RunProgram(const RestarterWorld& w, long killAt, int& code)
{
    const std::string result = w.work("probe.txt");
    fs::remove(result);
    fs::remove(result + ".told");
    code = RunStopped({ w.app("prog"), result }, killAt, 0);
    return code == 0 ? testenv::readFile(result) : std::string();
}

// No journal, draft, new file or backup of a swap or placement is left.
void ExpectNothingBeside(const RestarterWorld& w)
{
    for (const std::string& folder : { w.appDir(), w.documents("") })
        for (const auto& entry : fs::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            EXPECT_NE(name.rfind(".nusetup-", 0), 0u) << entry.path();
            EXPECT_NE(name.rfind(".NUPD-", 0), 0u) << entry.path();
            EXPECT_NE(name.rfind(".nupdate-journal", 0), 0u) << entry.path();
        }
}

// Gives the journal (when there is one) the id of a live process that has nothing to do with it.
void LendTheJournalsIdTo(const std::string& journal, pid_t live)
{
    if (!fs::exists(journal))
        return;
    std::string text = testenv::readFile(journal);
    const size_t at = text.find("\nowner ");
    ASSERT_NE(at, std::string::npos) << text;
    const size_t end = text.find(' ', at + 7);
    text.replace(at + 7, end - at - 7, std::to_string(live));
    std::ofstream(journal, std::ios::binary | std::ios::trunc) << text;
}

// A live process unrelated to the swap, ended when the test ends.
struct Bystander {
    pid_t pid = Spawn({ "/bin/sleep", "600" });
    ~Bystander()
    {
        ::kill(pid, SIGKILL);
        WaitExit(pid, 10);
    }
};

// The program runs through, matching its data, and every name holds that same version.
void ExpectOneWay(const RestarterWorld& w)
{
    int code = -1;
    const std::string ran = RunProgram(w, 0, code);
    ASSERT_EQ(code, 0);
    const std::string version = ran.substr(0, 3);
    EXPECT_EQ(ran, version + "|" + version) << "the program and its data differ";
    for (const char* name : kNames)
        EXPECT_EQ(Version(w, name), version) << name;
    ExpectNothingBeside(w);
}

// The next start after a kill: the program finishes the swap the way its own file went; the
// restarter started again ends the update complete.
void ExpectTheNextStartFinishes(const RestarterWorld& w, bool program)
{
    if (program) {
        ExpectOneWay(w);
        return;
    }
    ASSERT_EQ(RunRestarter(w, 0), 0);
    for (const char* name : kNames)
        EXPECT_EQ(Version(w, name), "new") << name;
    ExpectNothingBeside(w);
}

// What the program leaves before it hands the update over (from 1.0 to 2.0), and the two sentences
// the next start may say of it.
void LeaveHandOverNote(const RestarterWorld& w)
{
    plat::TPendingUpdate note;
    note.NewVersion = "2.0";
    note.OldVersion = "1.0";
    note.Tell = w.app("data.bin");
    const std::string data = Content("data.bin", "new");
    note.TellSize = static_cast<int64_t>(data.size());
    note.TellSha256 = plat::Sha256Hex(data);
    ASSERT_TRUE(plat::WritePendingUpdate(w.documents(""), note));
}
const std::string kInstalled = "The update to version 2.0 was installed; version 2.0 runs.";
const std::string kNotInstalled = "The update to version 2.0 was not installed; version 1.0 runs.";

std::string ReadIfThere(const std::string& path)
{
    return fs::exists(path) ? testenv::readFile(path) : std::string();
}

// The restarter killed at every step it has; the journal's id lent to a live process when lend. The
// program the restarter starts finishes the swap at its start: a restarter killed after the start
// leaves the rest to it (it waits for the restarter's lock), and it runs the new files.
void KillTheRestarterAtEveryStep(bool lend)
{
    RestarterWorld w;
    Bystander bystander;
    const std::string started = w.work("started.txt");
    int mixed = 0;
    int journals = 0;
    int finishedByTheStartedProgram = 0;
    // What the next start said after each kill (a started program's or one by hand), by sentence.
    std::map<std::string, int> told;
    const std::string note = w.documents(plat::kPendingUpdateName);
    long step = 1;
    for (; step < 500; ++step) {
        SCOPED_TRACE("killed at step " + std::to_string(step));
        Reset(w);
        LeaveHandOverNote(w);
        for (const char* more : { "", ".notes", ".told" })
            fs::remove(started + more);
        const int code = RunRestarter(w, step, 0, started);
        ASSERT_TRUE(StartedProgramEnded(w));
        if (fs::exists(started)) {
            EXPECT_EQ(testenv::readFile(started), "new|new") << "the started program and its data";
            finishedByTheStartedProgram += fs::exists(started + ".notes")
                && testenv::readFile(started + ".notes").find("Completed the interrupted swap")
                    != std::string::npos;
            // It runs the new version: it says so while the swap was not committed, else nothing.
            const std::string said = ReadIfThere(started + ".told");
            EXPECT_TRUE(said.empty() || said == kInstalled) << said;
            ++told["started: " + said];
        }
        if (code != 128 + SIGKILL) {
            // The run had fewer steps: it went through, and its commit took the note.
            ASSERT_EQ(code, 0);
            EXPECT_TRUE(fs::exists(started));
            EXPECT_FALSE(fs::exists(note));
            EXPECT_FALSE(fs::exists(started + ".told")) << "an update that went through is not told";
            break;
        }
        // Right after the kill every name holds a whole file.
        std::set<std::string> seen;
        for (const char* name : kNames) {
            const std::string v = Version(w, name);
            ASSERT_TRUE(v == "old" || v == "new") << name << " is " << v;
            seen.insert(v);
        }
        mixed += seen.size() > 1;
        journals += fs::exists(w.app(".nusetup-journal"));
        if (lend)
            LendTheJournalsIdTo(w.app(".nusetup-journal"), bystander.pid);
        // Left until the commit: a start by hand finds it whenever the swap was cut before that.
        const bool noteLeft = fs::exists(note);
        ExpectTheNextStartFinishes(w, step % 2 == 1);
        if (step % 2 == 1) {
            // One sentence, true to the version that runs; nothing once the swap was committed.
            const std::string said = ReadIfThere(w.work("probe.txt.told"));
            EXPECT_EQ(said, !noteLeft ? "" : Version(w, "prog") == "new" ? kInstalled : kNotInstalled);
            ++told["by hand: " + said];
        }
        // The restarter started again commits the swap, and the note with it.
        EXPECT_FALSE(fs::exists(note));
        if (::testing::Test::HasFailure())
            return;
    }
    EXPECT_LT(step, 500) << "the restarter never ran through";
    ::testing::Test::RecordProperty("kill_points", static_cast<int>(step - 1));
    // The kill table: what the next start said, and how often.
    std::string table;
    for (const auto& [said, count] : told)
        table += std::to_string(count) + " x " + (said.back() == ' ' ? said + "(nothing)" : said) + "\n";
    std::printf("%s", table.c_str());
    EXPECT_GT(told["by hand: " + kInstalled], 0) << table;
    EXPECT_GT(told["by hand: " + kNotInstalled], 0) << table;
    // Some kills fell between the first and the last rename, and some after the program's start while
    // the journal was still there.
    EXPECT_GT(mixed, 0);
    EXPECT_GT(journals, 0);
    EXPECT_GT(finishedByTheStartedProgram, 0);
}

// The program's own placement of the same files killed at every step it has, each followed by the
// program's next start.
void KillThePlacementAtEveryStep(bool lend)
{
    RestarterWorld w;
    Bystander bystander;
    std::vector<std::string> command { w.app("prog"), w.work("probe.txt"), "--place", w.workDir() };
    command.insert(command.end(), std::begin(kNames), std::end(kNames));
    int mixed = 0;
    int journals = 0;
    long step = 1;
    for (; step < 500; ++step) {
        SCOPED_TRACE("placement killed at step " + std::to_string(step));
        Reset(w);
        const int code = RunStopped(command, step, 0);
        if (code != 128 + SIGKILL) {
            ASSERT_EQ(code, 0);
            for (const char* name : kNames)
                EXPECT_EQ(Version(w, name), "new") << name;
            ExpectNothingBeside(w);
            break;
        }
        std::set<std::string> seen;
        for (const char* name : kNames) {
            const std::string v = Version(w, name);
            ASSERT_TRUE(v == "old" || v == "new") << name << " is " << v;
            seen.insert(v);
        }
        mixed += seen.size() > 1;
        journals += fs::exists(w.documents(".nupdate-journal"));
        if (lend)
            LendTheJournalsIdTo(w.documents(".nupdate-journal"), bystander.pid);
        ExpectOneWay(w);
        if (::testing::Test::HasFailure())
            return;
    }
    EXPECT_LT(step, 500) << "the placement never ran through";
    ::testing::Test::RecordProperty("kill_points", static_cast<int>(step - 1));
    EXPECT_GT(mixed, 0);
    EXPECT_GT(journals, 0);
}

} // namespace

TEST(RestarterKills, KilledAtEveryStepTheNextStartFinishesTheSwapOneWay)
{
    KillTheRestarterAtEveryStep(false);
}

TEST(RestarterKills, AJournalWhoseIdALiveUnrelatedProcessHoldsIsFinishedToo)
{
    KillTheRestarterAtEveryStep(true);
}

TEST(RestarterKills, TheProgramsOwnPlacementKilledAtEveryStepIsFinishedAtItsNextStart)
{
    KillThePlacementAtEveryStep(false);
}

TEST(RestarterKills, APlacementJournalWhoseIdALiveUnrelatedProcessHoldsIsFinishedToo)
{
    KillThePlacementAtEveryStep(true);
}

// The program's own finishing of a cut swap, killed at every one of its steps: the start after it
// still ends one way, and the program that runs matches its data.
TEST(RestarterKills, AProgramKilledWhileFinishingTheSwapLeavesItToTheNextStart)
{
    RestarterWorld w;
    int journals = 0;
    for (long step = 1; step < 500; ++step) {
        Reset(w);
        if (RunRestarter(w, step) != 128 + SIGKILL)
            break;
        if (!fs::exists(w.app(".nusetup-journal")))
            continue;
        ++journals;
        for (long at = 1; at < 100; ++at) {
            SCOPED_TRACE("restarter killed at step " + std::to_string(step) + ", program at step "
                + std::to_string(at));
            int code = -1;
            RunProgram(w, at, code);
            if (code != 128 + SIGKILL) {
                ASSERT_EQ(code, 0);
                break;
            }
            ExpectOneWay(w);
            if (::testing::Test::HasFailure())
                return;
            // The same cut swap again, for the program's next step.
            Reset(w);
            ASSERT_EQ(RunRestarter(w, step), 128 + SIGKILL);
        }
    }
    EXPECT_GT(journals, 0) << "no kill fell after the journal was written";
}

// The working folder's files are given their places' modes and written through while the program is
// still running, and the swap's journal drafted, so that the swap after its end has no flush of their
// data or modes left and only the journal's name to make durable: the new files it links beside the
// targets are those same files.
TEST(RestarterKills, TheNewFilesAreWrittenThroughWithTheirModesWhileTheProgramEnds)
{
    RestarterWorld w;
    Reset(w);
    const std::string log = w.documents("steps.txt");
    const pid_t old = Spawn({ "/bin/sleep", "600" });
    std::vector<std::string> command = w.command(
        old, "X", w.app("prog"), " ", std::vector<std::string>(std::begin(kNames), std::end(kNames)));
    command[0] = NUSETUP_DYNAMIC;
    pid_t restarter = -1;
    {
        testenv::ScopedEnv preload("LD_PRELOAD", KILL_INTERPOSER);
        const char* asan = std::getenv("ASAN_OPTIONS");
        testenv::ScopedEnv order("ASAN_OPTIONS",
            std::string(asan ? asan : "") + (asan && *asan ? ":" : "") + "verify_asan_link_order=0");
        testenv::ScopedEnv steps("NUSETUP_STEP_LOG", log);
        restarter = Spawn(command);
    }
    auto noted = [&](const std::string& step) {
        return fs::exists(log) && testenv::readFile(log).find(step + "\n") != std::string::npos;
    };
    // Every file but the data (0644 in the working folder, 0755 in place) needs its mode: flushed whole.
    auto flushed = [&](const std::string& name) {
        return name == "data.bin" ? noted("fdatasync " + w.work(name))
                                  : noted("fchmod " + w.work(name)) && noted("fsync " + w.work(name));
    };
    // So is the swap's journal, drafted under a name of its own.
    auto draftWritten = [&] {
        return fs::exists(log)
            && testenv::readFile(log).find("fsync " + w.appDir() + "/.nusetup-journal-") != std::string::npos;
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(Seconds(30));
    bool all = false;
    while (
        !(all = std::all_of(std::begin(kNames), std::end(kNames), [&](const char* n) { return flushed(n); })
                && draftWritten())
        && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(all) << "not written through while the program ran:\n"
                     << (fs::exists(log) ? testenv::readFile(log) : "");
    EXPECT_EQ(::kill(old, 0), 0) << "the program had ended";
    ::kill(old, SIGKILL);
    WaitExit(old, Seconds(10));
    ASSERT_EQ(WaitExit(restarter, Seconds(30)), 0);
    ASSERT_TRUE(StartedProgramEnded(w));
    for (const char* name : kNames)
        EXPECT_EQ(Version(w, name), "new") << name;
    // Their data and modes needed no second flush once linked beside the targets.
    for (const char* step : { "fdatasync ", "fsync ", "fchmod " })
        EXPECT_EQ(testenv::readFile(log).find(step + w.appDir() + "/.nusetup-new-"), std::string::npos)
            << testenv::readFile(log);
    // A new file given the old one's mode is flushed whole: that mode is on the disk before the swap.
    std::istringstream steps(testenv::readFile(log));
    std::vector<std::string> modeSet;
    for (std::string line; std::getline(steps, line);) {
        if (line.rfind("fchmod ", 0) == 0)
            modeSet.push_back(line.substr(7));
        else if (line.rfind("fsync ", 0) == 0)
            std::erase(modeSet, line.substr(6));
        else if (line.rfind("rename ", 0) == 0) {
            EXPECT_TRUE(modeSet.empty()) << "a mode not flushed before " << line;
        }
    }
    // The journal was drafted and written through while the files were checked, before the swap's
    // first link: from there to the first target's rename only the folder is flushed.
    const std::string swapSteps = testenv::readFile(log);
    const size_t drafted = swapSteps.find("fsync " + w.appDir() + "/.nusetup-journal-");
    const size_t linked = swapSteps.find("link " + w.appDir() + "/.nusetup-new-");
    size_t renamed = std::string::npos;
    for (const char* name : kNames)
        renamed = std::min(renamed, swapSteps.find("rename " + w.app(name) + "\n"));
    ASSERT_LT(drafted, linked) << swapSteps;
    ASSERT_LT(linked, renamed) << swapSteps;
    std::istringstream swap(swapSteps.substr(linked, renamed - linked));
    for (std::string line; std::getline(swap, line);)
        if (line.rfind("fsync ", 0) == 0 || line.rfind("fdatasync ", 0) == 0) {
            EXPECT_EQ(line, "fsync " + w.appDir()) << swapSteps;
        }
    ExpectNothingBeside(w);
}

// A swap that fails halfway (a rename refused by the disk) goes back; killed at every step of that,
// the next start, of the program or of the restarter, still finishes it one way.
TEST(RestarterKills, ARestarterKilledWhileGoingBackLeavesItToTheNextStart)
{
    RestarterWorld w;
    // The journal's own rename is the first; the third is the second file's swap, after the program's.
    constexpr long kFailRename = 3;
    Reset(w);
    ASSERT_EQ(RunRestarter(w, 0, kFailRename), 1) << "the failed swap goes back";
    for (const char* name : kNames)
        EXPECT_EQ(Version(w, name), "old") << name;
    long step = 1;
    for (; step < 500; ++step) {
        SCOPED_TRACE("killed at step " + std::to_string(step));
        Reset(w);
        const int code = RunRestarter(w, step, kFailRename);
        if (code != 128 + SIGKILL) {
            ASSERT_EQ(code, 1);
            break;
        }
        ExpectTheNextStartFinishes(w, step % 2 == 1);
        if (::testing::Test::HasFailure())
            return;
    }
    EXPECT_LT(step, 500) << "the restarter never ran through";
}

namespace {

// The state letter of a process ('T' when stopped); 0 when it has none.
char StateOf(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(in, line);
    const size_t close = line.rfind(')');
    return close == std::string::npos || close + 2 >= line.size() ? 0 : line[close + 2];
}

} // namespace

// A swap that stalls halfway with the folder's lock held (the restarter stops between the program's
// rename and its data's): a copy of the program started by hand meanwhile waits its while, then ends
// the stalled restarter and finishes the swap from the journal before it runs: the new program with
// the new data, never the new program with the old data.
TEST(RestarterKills, AProgramStartedWhileASwapStallsFinishesItBeforeItRuns)
{
    RestarterWorld w;
    Reset(w);
    std::vector<std::string> command = w.command(EndedProcess(), "X", w.app("prog"), " ",
        std::vector<std::string>(std::begin(kNames), std::end(kNames)));
    command[0] = NUSETUP_DYNAMIC;
    pid_t restarter = -1;
    {
        testenv::ScopedEnv preload("LD_PRELOAD", KILL_INTERPOSER);
        const char* asan = std::getenv("ASAN_OPTIONS");
        testenv::ScopedEnv order("ASAN_OPTIONS",
            std::string(asan ? asan : "") + (asan && *asan ? ":" : "") + "verify_asan_link_order=0");
        // The journal's own rename is the first, the program's the second, its data's the third.
        testenv::ScopedEnv stop("NUSETUP_STOP_RENAME", "3");
        restarter = Spawn(command);
    }
    ASSERT_TRUE(testenv::waitUntil([&] { return StateOf(restarter) == 'T'; }, std::chrono::seconds(30)));
    EXPECT_EQ(Version(w, "prog"), "new");
    EXPECT_EQ(Version(w, "data.bin"), "old");

    int code = -1;
    const std::string ran = RunProgram(w, 0, code);
    const bool ended = StateOf(restarter) != 'T';
    ::kill(restarter, SIGKILL);
    EXPECT_EQ(WaitExit(restarter, Seconds(10)), 128 + SIGKILL);
    EXPECT_TRUE(ended) << "the stalled restarter was left stopped";
    ASSERT_EQ(code, 0);
    EXPECT_EQ(ran, "new|new") << "the program and its data";
    for (const char* name : kNames)
        EXPECT_EQ(Version(w, name), "new") << name;
    ExpectNothingBeside(w);
}

// A restarter that holds the folder's lock with its swap half done and cannot be ended (here a
// restarter under another name, which the program's start does not end, as one stuck in I/O or
// traced is not ended by it): the program started meanwhile does not run among half its files but
// says why and ends; once that restarter is gone the next start finishes the swap and runs.
TEST(RestarterKills, AProgramStartedWhileAnUnendingRestarterHoldsTheSwapRefusesToRun)
{
    RestarterWorld w;
    Reset(w);
    const std::string stuck = w.work("stuck-updater");
    fs::copy_file(NUSETUP_DYNAMIC, stuck);
    fs::permissions(stuck, fs::perms::owner_all);
    std::vector<std::string> command = w.command(EndedProcess(), "X", w.app("prog"), " ",
        std::vector<std::string>(std::begin(kNames), std::end(kNames)));
    command[0] = stuck;
    pid_t restarter = -1;
    {
        testenv::ScopedEnv preload("LD_PRELOAD", KILL_INTERPOSER);
        const char* asan = std::getenv("ASAN_OPTIONS");
        testenv::ScopedEnv order("ASAN_OPTIONS",
            std::string(asan ? asan : "") + (asan && *asan ? ":" : "") + "verify_asan_link_order=0");
        testenv::ScopedEnv stop("NUSETUP_STOP_RENAME", "3");
        restarter = Spawn(command);
    }
    struct Reaper {
        pid_t pid;
        ~Reaper()
        {
            ::kill(pid, SIGKILL);
            WaitExit(pid, 10);
        }
    } reaper { restarter };
    ASSERT_TRUE(testenv::waitUntil([&] { return StateOf(restarter) == 'T'; }, std::chrono::seconds(30)));
    ASSERT_EQ(Version(w, "prog"), "new");
    ASSERT_EQ(Version(w, "data.bin"), "old");

    int code = -1;
    const std::string ran = RunProgram(w, 0, code);
    EXPECT_EQ(StateOf(restarter), 'T') << "the restarter is still there";
    EXPECT_EQ(code, 6) << "the program ran with " << ran;
    const std::string refused = w.work("probe.txt.refused");
    ASSERT_TRUE(fs::exists(refused));
    EXPECT_NE(
        testenv::readFile(refused).find("An update is still replacing the program's files in " + w.appDir()),
        std::string::npos)
        << testenv::readFile(refused);
    // Nothing was touched: the half-done swap waits for its journal.
    EXPECT_EQ(Version(w, "prog"), "new");
    EXPECT_EQ(Version(w, "data.bin"), "old");
    EXPECT_TRUE(fs::exists(w.app(".nusetup-journal")));

    ::kill(restarter, SIGKILL);
    EXPECT_EQ(WaitExit(restarter, Seconds(10)), 128 + SIGKILL);
    ExpectOneWay(w);
    EXPECT_EQ(Version(w, "data.bin"), "new");
}

// Every cut swap the program's start finishes is told, whichever way it went and with no hand-over
// file or list left: also when it put the running program's own file back and started the old
// program in its place, which tells it in its turn.
TEST(RestarterKills, TheStartThatFinishesACutSwapTellsWhatItDid)
{
    struct Case {
        const char* name;
        plat::TSwapStage stage;
        const char* told;
        const char* runs; // the version that runs, with its data
    };
    const std::vector<Case> cases = {
        { "cut forward, finished", plat::TSwapStage::Swap, "Completed the interrupted swap in ", "new|new" },
        { "cut while going back, rolled back", plat::TSwapStage::Back,
            "Put the old files back after the interrupted swap in ", "old|old" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RestarterWorld w;
        Reset(w);
        // Every new file beside its target and every old one backed up; the program's file swapped.
        std::vector<plat::TSwapEntry> entries;
        for (const char* name : kNames) {
            plat::TSwapEntry e { std::string(plat::kSwapNewPrefix) + "1-" + name, name,
                std::string(plat::kSwapOldPrefix) + "1-" + name };
            fs::copy_file(w.work(name), w.app(e.New));
            fs::copy_file(w.app(name), w.app(e.Backup));
            entries.push_back(e);
        }
        fs::permissions(w.app(entries[0].New), fs::perms::owner_all);
        fs::rename(w.app(entries[0].New), w.app("prog"));
        ASSERT_TRUE(plat::WriteSwapJournal(w.appDir(), entries, c.stage));
        ASSERT_FALSE(fs::exists(w.documents("NUPDATE.INI")));
        ASSERT_FALSE(fs::exists(w.documents("NUPDATE.LST")));
        int code = -1;
        const std::string ran = RunProgram(w, 0, code);
        ASSERT_EQ(code, 0);
        EXPECT_EQ(ran, c.runs);
        const std::string notes = w.work("probe.txt.notes");
        ASSERT_TRUE(fs::exists(notes)) << "nothing was told";
        EXPECT_NE(testenv::readFile(notes).find(c.told + w.appDir()), std::string::npos)
            << testenv::readFile(notes);
        ExpectNothingBeside(w);
    }
}
