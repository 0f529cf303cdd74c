// The restarter as a real program: it waits for the old process, swaps the files in the program's
// folder, keeps their modes, rolls everything back on a failure, and starts the right program.

#include "RestarterSupport.h"

#include "FuzzInputs.h"
#include "HandOverListFuzz.h"
#include "TimeFactor.h"
#include "platform/restarter/HandOverList.h"
#include "platform/restarter/Sha256.h"
#include "platform/restarter/SwapJournal.h"

#include <cstdint>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <random>
#include <signal.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace restartertest;
namespace fs = std::filesystem;

namespace {

double Seconds(double s)
{
    return s * testenv::timeFactor();
}

// Names the swap leaves beside its targets while it runs.
std::vector<std::string> Leftovers(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().filename().string().rfind(".nusetup-", 0) == 0)
            names.push_back(e.path().filename().string());
    return names;
}

std::string ReadOr(const std::string& path, const std::string& missing)
{
    return fs::exists(path) ? testenv::readFile(path) : missing;
}

unsigned CurrentUmask()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

} // namespace

TEST(Restarter, ReplacesARunningProgramAndADataFileKeepingTheirModes)
{
    RestarterWorld w;
    fs::copy_file("/bin/sleep", w.app("prog"));
    ::chmod(w.app("prog").c_str(), 0751);
    RestarterWorld::put(w.app("data.bin"), "old data", 0640);
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(w.app("data.bin").c_str(), 4321, 4322), 0);
    }
    RestarterWorld::program(w.work("prog"), "new");
    RestarterWorld::put(w.work("data.bin"), "new data", 0600);
    const std::string oldProgram = testenv::readFile(w.app("prog"));

    const pid_t running = Spawn({ w.app("prog"), "30" });
    ASSERT_GT(running, 0);
    const pid_t restarter
        = Spawn(w.command(running, "X", w.app("prog"), "-a \"b c\"", { "prog", "data.bin" }));
    // While the old program runs nothing is touched.
    EXPECT_EQ(WaitExit(restarter, Seconds(0.3)), -1);
    EXPECT_EQ(testenv::readFile(w.app("prog")), oldProgram);
    EXPECT_EQ(testenv::readFile(w.app("data.bin")), "old data");

    ::kill(running, SIGTERM);
    WaitExit(running, Seconds(5));
    ASSERT_EQ(WaitExit(restarter, Seconds(10)), 0);
    EXPECT_EQ(testenv::readFile(w.app("data.bin")), "new data");
    EXPECT_EQ(ModeOf(w.app("prog")), 0751u);
    EXPECT_EQ(ModeOf(w.app("data.bin")), 0640u);
    struct stat data { };
    ASSERT_EQ(::stat(w.app("data.bin").c_str(), &data), 0);
    if (root) {
        EXPECT_EQ(data.st_uid, 4321u);
        EXPECT_EQ(data.st_gid, 4322u);
    }
    EXPECT_TRUE(testenv::waitUntil([&] { return fs::exists(w.app("ran.txt")); }));
    EXPECT_TRUE(testenv::waitUntil([&] { return ReadOr(w.app("ran.txt"), "").size() > 4; }));
    EXPECT_EQ(testenv::readFile(w.app("ran.txt")), "new|" + w.appDir() + "|-a|b c|");
    EXPECT_FALSE(fs::exists(w.work("prog")));
    EXPECT_FALSE(fs::exists(w.work("data.bin")));
    EXPECT_TRUE(Leftovers(w.appDir()).empty());
}

TEST(Restarter, AComponentWhosePlaceIsAFolderRollsEveryFileBackAndStartsTheOldProgram)
{
    RestarterWorld w;
    RestarterWorld::program(w.app("prog"), "old");
    RestarterWorld::put(w.app("a.txt"), "old a", 0644);
    fs::create_directories(w.app("sub"));
    testenv::writeFile(w.app("sub/x"), "inside");
    RestarterWorld::program(w.work("prog"), "new");
    RestarterWorld::put(w.work("a.txt"), "new a", 0644);
    RestarterWorld::put(w.work("sub"), "new sub", 0644);
    RestarterWorld::put(w.work("new.txt"), "brand new", 0644);
    const std::string oldProgram = testenv::readFile(w.app("prog"));

    const pid_t restarter
        = Spawn(w.command(EndedProcess(), "X", w.app("prog"), "-x", { "prog", "a.txt", "new.txt", "sub" }));
    ASSERT_EQ(WaitExit(restarter, Seconds(10)), 1);
    EXPECT_EQ(testenv::readFile(w.app("prog")), oldProgram);
    EXPECT_EQ(testenv::readFile(w.app("a.txt")), "old a");
    EXPECT_FALSE(fs::exists(w.app("new.txt")));
    EXPECT_EQ(testenv::readFile(w.app("sub/x")), "inside");
    EXPECT_TRUE(Leftovers(w.appDir()).empty());
    // The new files are not lost either.
    EXPECT_EQ(testenv::readFile(w.work("a.txt")), "new a");
    EXPECT_TRUE(testenv::waitUntil([&] { return ReadOr(w.app("ran.txt"), "").size() > 4; }));
    EXPECT_EQ(testenv::readFile(w.app("ran.txt")), "old|" + w.appDir() + "|-x|");
    // The program started again finds why in the hand-over file.
    EXPECT_EQ(ReadOr(w.documents("NUPDATE.INI"), ""),
        "\r\n[RESULT]\r\nROLLEDBACK=Cannot replace " + w.app("sub") + ": it is a folder\r\n");
}

TEST(Restarter, WithNullTheFolderComesFromTheHandOverFileAndTheLogFollowsTheSecondArgument)
{
    struct Case {
        const char* name;
        const char* logArg;
        const char* logName;
        std::string logFile; // relative to the documents folder, or "{APP}" for the program's folder
    };
    const Case cases[] = {
        { "logging, bare name", "L", "upd.log", "upd.log" },
        { "logging, name in the program folder", "L", "{APP}\\logs\\..\\upd.log", "{APP}upd.log" },
        { "no logging", "X", "upd.log", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RestarterWorld w;
        fs::create_directories(w.app("logs"));
        w.handOver(std::string("LOGFILENAME=") + c.logName + "\r\nINSTALLDIR=" + w.appDir() + "/\r\n");
        RestarterWorld::put(w.app("a.txt"), "old a", 0600);
        RestarterWorld::put(w.work("a.txt"), "new a", 0644);
        RestarterWorld::put(w.work("b.txt"), "new b", 0644);
        // Names compare without regard to case: "A.TXT" is the new a.txt, put in place of the old one.
        const pid_t restarter
            = Spawn(w.command(EndedProcess(), c.logArg, "null", " ", { "A.TXT,missing.dll;{APP}/b.txt" }));
        ASSERT_EQ(WaitExit(restarter, Seconds(10)), 0);
        EXPECT_EQ(testenv::readFile(w.app("a.txt")), "new a");
        EXPECT_FALSE(fs::exists(w.app("A.TXT")));
        EXPECT_EQ(ModeOf(w.app("a.txt")), 0600u);
        EXPECT_EQ(testenv::readFile(w.app("b.txt")), "new b");
        EXPECT_EQ(ModeOf(w.app("b.txt")), 0666u & ~CurrentUmask());
        EXPECT_FALSE(fs::exists(w.app("missing.dll")));
        EXPECT_FALSE(fs::exists(w.app("ran.txt")));
        const std::string documentsLog = w.documents("upd.log");
        const std::string appLog = w.app("upd.log");
        if (c.logFile.empty()) {
            EXPECT_FALSE(fs::exists(documentsLog));
            EXPECT_FALSE(fs::exists(appLog));
            continue;
        }
        const std::string log = testenv::readFile(c.logFile == "upd.log" ? documentsLog : appLog);
        EXPECT_NE(log.find("Replaced " + w.appDir() + "/a.txt\r\n"), std::string::npos) << log;
        EXPECT_NE(log.find("No new missing.dll"), std::string::npos) << log;
        EXPECT_NE(log.find("Update placed: 2 file(s)"), std::string::npos) << log;
    }
}

TEST(Restarter, WithoutAProgramFolderOrACompleteCommandLineNothingIsTouched)
{
    RestarterWorld w;
    RestarterWorld::put(w.app("a.txt"), "old a", 0644);
    RestarterWorld::put(w.work("a.txt"), "new a", 0644);
    const std::vector<std::vector<std::string>> commands = {
        w.command(EndedProcess(), "X", "null", " ", { "a.txt" }), // no hand-over file
        { NUSETUP_PROGRAM, "1", "X", "null" },
        w.command(0, "X", w.app("prog"), " ", { "a.txt" }),
    };
    for (const auto& command : commands) {
        EXPECT_EQ(WaitExit(Spawn(command), Seconds(10)), 2);
        EXPECT_EQ(testenv::readFile(w.app("a.txt")), "old a");
    }
}

namespace {

uint64_t InodeOf(const std::string& path)
{
    struct stat st { };
    return ::lstat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// Spins until the file at path is another file than before, or the process ended; whether it changed.
bool WaitForSwap(const std::string& path, uint64_t before, pid_t pid)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(Seconds(20));
    while (InodeOf(path) == before) {
        siginfo_t info {};
        if (std::chrono::steady_clock::now() > deadline
            || ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0
            || info.si_pid != 0)
            return InodeOf(path) != before; // it may have ended right after the swap
    }
    return true;
}

} // namespace

// Killed at random points, also inside the swap itself (the kill follows the first renamed file by a
// random part of the swap's length), the restarter leaves every name in place, each holding the old
// or the new file whole.
TEST(Restarter, KilledMidSwapNeverLeavesANameMissingOrAFileHalfWritten)
{
    RestarterWorld w;
    w.handOver("INSTALLDIR=" + w.appDir() + "/\r\n");
    constexpr int kFiles = 24;
    std::vector<std::string> names;
    auto content = [](const char* kind, int i) {
        return std::string(kind) + std::string(4000 + i * 797, 'a' + i % 26);
    };
    auto reset = [&] {
        for (int i = 0; i < kFiles; ++i) {
            RestarterWorld::put(w.app(names[i]), content("old", i), 0644);
            RestarterWorld::put(w.work(names[i]), content("new", i), 0644);
        }
    };
    for (int i = 0; i < kFiles; ++i)
        names.push_back("f" + std::to_string(i));
    using std::chrono::microseconds;
    using std::chrono::steady_clock;

    // How long a whole run takes here, and the renames from the first file to the last.
    reset();
    const uint64_t firstBefore = InodeOf(w.app(names.front()));
    const uint64_t lastBefore = InodeOf(w.app(names.back()));
    const auto start = steady_clock::now();
    const pid_t first = Spawn(w.command(EndedProcess(), "X", "null", " ", names));
    ASSERT_TRUE(WaitForSwap(w.app(names.front()), firstBefore, first));
    const auto swapStart = steady_clock::now();
    ASSERT_TRUE(WaitForSwap(w.app(names.back()), lastBefore, first));
    const auto swapEnd = steady_clock::now();
    ASSERT_EQ(WaitExit(first, Seconds(20)), 0);
    const int64_t whole = std::chrono::duration_cast<microseconds>(steady_clock::now() - start).count();
    const int64_t swap = std::chrono::duration_cast<microseconds>(swapEnd - swapStart).count();

    std::mt19937 random(20261212);
    int killed = 0;
    int mixed = 0;
    int leftBehind = 0;
    // At least 21 rounds; on a loaded machine a kill meant for the swap can come too late for
    // every one of them, so rounds go on until kills have landed everywhere the checks below ask.
    auto landedEverywhere = [&] { return killed > 8 && mixed > 0 && leftBehind > 0; };
    for (int round = 0; round < 21 || (round < 200 && !landedEverywhere()); ++round) {
        SCOPED_TRACE(round);
        reset();
        const uint64_t before = InodeOf(w.app(names.front()));
        const pid_t restarter = Spawn(w.command(EndedProcess(), "X", "null", " ", names));
        const bool inSwap = round % 3 != 0;
        if (!inSwap || WaitForSwap(w.app(names.front()), before, restarter)) {
            std::uniform_int_distribution<int64_t> delay(0, inSwap ? std::max<int64_t>(swap, 100) : whole);
            std::this_thread::sleep_for(microseconds(delay(random)));
        }
        ::kill(restarter, SIGKILL);
        killed += WaitExit(restarter, Seconds(10)) == 128 + SIGKILL;
        int fresh = 0;
        for (int i = 0; i < kFiles; ++i) {
            const std::string path = w.app(names[i]);
            ASSERT_TRUE(fs::exists(path)) << path;
            const std::string now = testenv::readFile(path);
            EXPECT_TRUE(now == content("old", i) || now == content("new", i))
                << path << " holds " << now.size();
            fresh += now == content("new", i);
        }
        mixed += fresh > 0 && fresh < kFiles;
        leftBehind += !Leftovers(w.appDir()).empty();
        // The next run clears what the killed one left and completes the update.
        ASSERT_EQ(WaitExit(Spawn(w.command(EndedProcess(), "X", "null", " ", names)), Seconds(20)), 0);
        EXPECT_TRUE(Leftovers(w.appDir()).empty());
        for (int i = 0; i < kFiles; ++i)
            EXPECT_EQ(ReadOr(w.app(names[i]), "missing"), content("new", i)) << names[i];
    }
    // The kills did land inside runs, some of them between the first and the last renamed file.
    EXPECT_GT(killed, 8);
    EXPECT_GT(mixed, 0);
    EXPECT_GT(leftBehind, 0);
}

// What a killed run leaves beside the targets, cleared by the next run (which holds the folder's
// lock, so no restarter is swapping there): never a file that is the only copy of a name. The id in a
// leftover's name may belong to a live, unrelated process by then; only a restarter of the kind that
// swapped without the lock keeps its files while it runs.
TEST(Restarter, TheNextRunClearsWhatAKilledRunLeftAndPutsABackupWithoutItsNameBack)
{
    RestarterWorld w;
    w.handOver("INSTALLDIR=" + w.appDir() + "/\r\n");
    const std::string dead = std::to_string(EndedProcess());
    const std::string unrelated = std::to_string(::getpid());
    // A running restarter of the earlier kind, by its name.
    const std::string restarterCopy = w.work("nusetup.exe");
    fs::copy_file("/bin/sleep", restarterCopy);
    const pid_t running = Spawn({ restarterCopy, "600" });
    const std::string live = std::to_string(running);
    struct Case {
        const char* what;
        std::string target; // "" when the name is absent beforehand
        std::string leftover;
        std::string targetAfter; // "" when the name stays absent
        bool leftoverStays;
    };
    const Case cases[] = {
        { "backup of a replaced file", "a new", ".nusetup-old-" + dead + "-a.txt", "a new", false },
        { "backup whose name is missing", "", ".nusetup-old-" + dead + "-b.txt", "b old", false },
        { "new file never renamed", "c old", ".nusetup-new-" + dead + "-c.txt", "c old", false },
        { "backup named by an unrelated live id", "", ".nusetup-old-" + unrelated + "-d.txt", "d old",
            false },
        { "new file named by an unrelated live id", "e old", ".nusetup-new-" + unrelated + "-e.txt", "e old",
            false },
        { "backup without a name", "", ".nusetup-old-" + dead + "-#3", "", true },
        { "not one of ours", "", ".nusetup-old-x-g.txt", "", true },
        { "backup of a running restarter", "", ".nusetup-old-" + live + "-h.txt", "", true },
        { "new file of a running restarter", "i old", ".nusetup-new-" + live + "-i.txt", "i old", true },
    };
    for (const Case& c : cases) {
        const std::string name = c.leftover.substr(c.leftover.rfind('-') + 1);
        if (!c.target.empty())
            RestarterWorld::put(w.app(name), c.target, 0644);
        RestarterWorld::put(w.app(c.leftover), name.substr(0, 1) + " old", 0644);
    }
    ASSERT_EQ(WaitExit(Spawn(w.command(EndedProcess(), "X", "null", " ", { "none" })), Seconds(10)), 0);
    ::kill(running, SIGKILL);
    WaitExit(running, Seconds(10));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = c.leftover.substr(c.leftover.rfind('-') + 1);
        EXPECT_EQ(ReadOr(w.app(name), ""), c.targetAfter);
        EXPECT_EQ(fs::exists(w.app(c.leftover)), c.leftoverStays);
    }
}

// New files on another file system than the program's folder are copied beside their targets
// (a link cannot cross), with the same result.
TEST(Restarter, AWorkingFolderOnAnotherFileSystemIsCopied)
{
    RestarterWorld w;
    w.handOver("INSTALLDIR=" + w.appDir() + "/\r\n");
    char pattern[] = "/dev/shm/nusetup-work-XXXXXX";
    struct stat shm {
    }, app {};
    if (::stat("/dev/shm", &shm) != 0 || ::stat(w.appDir().c_str(), &app) != 0 || shm.st_dev == app.st_dev
        || !::mkdtemp(pattern))
        GTEST_SKIP() << "no second file system at /dev/shm";
    const std::string work = pattern;
    RestarterWorld::put(w.app("a.bin"), "old a", 0640);
    const std::string big = std::string(3 << 20, 'n') + "end";
    RestarterWorld::put(work + "/a.bin", big, 0600);
    RestarterWorld::put(work + "/b.txt", "new b", 0600);
    std::vector<std::string> command = w.command(EndedProcess(), "X", "null", " ", { "a.bin", "b.txt" });
    command[5] = work + "/";
    w.listWork(work);
    EXPECT_EQ(WaitExit(Spawn(command), Seconds(20)), 0);
    EXPECT_TRUE(testenv::readFile(w.app("a.bin")) == big);
    EXPECT_EQ(ModeOf(w.app("a.bin")), 0640u);
    EXPECT_EQ(testenv::readFile(w.app("b.txt")), "new b");
    EXPECT_EQ(ModeOf(w.app("b.txt")), 0666u & ~CurrentUmask());
    EXPECT_TRUE(Leftovers(w.appDir()).empty());
    EXPECT_FALSE(fs::exists(work + "/a.bin"));
    fs::remove_all(work);
}

// The restarter places only the files of the update it was started for: those on the hand-over list
// with the size and checksum the update checked. A name on the command line that is not on the list
// is left alone; a listed file that is not the checked one stops the whole update.
TEST(Restarter, PlacesOnlyTheListedFilesAndRefusesAListedFileThatChanged)
{
    struct Case {
        const char* name;
        std::function<void(const RestarterWorld&)> after; // runs once the list is written
        int exitCode;
        bool progPlaced;
        bool extraPlaced;
        std::string refusal; // in the hand-over file's [RESULT], "" when none
    };
    const std::vector<Case> cases = {
        { "every file as checked", [](const RestarterWorld&) {}, 0, true, true, "" },
        { "a file not on the list",
            [](const RestarterWorld& w) { RestarterWorld::put(w.work("evil.so"), "planted", 0755); }, 0, true,
            true, "" },
        { "a listed file changed, same size",
            [](const RestarterWorld& w) { RestarterWorld::put(w.work("extra.txt"), "new EXTRA", 0644); }, 1,
            false, false, "Refused <work>extra.txt: it is not the file the update checked" },
        { "a listed file grew",
            [](const RestarterWorld& w) { RestarterWorld::put(w.work("extra.txt"), "new extra!", 0644); }, 1,
            false, false, "Refused <work>extra.txt: it is not the file the update checked" },
        // Without a list nothing is placed, and the old program started again hears why.
        { "no list", [](const RestarterWorld& w) { fs::remove(w.documents("NUPDATE.LST")); }, 1, false, false,
            "Refused the update's list <docs>NUPDATE.LST: there is none; nothing was replaced" },
        { "an empty list",
            [](const RestarterWorld& w) { testenv::writeFile(w.documents("NUPDATE.LST"), ""); }, 1, false,
            false, "Refused the update's list <docs>NUPDATE.LST: it is empty; nothing was replaced" },
        { "a list of blank lines",
            [](const RestarterWorld& w) { testenv::writeFile(w.documents("NUPDATE.LST"), "\r\n\n"); }, 1,
            false, false, "Refused the update's list <docs>NUPDATE.LST: it is empty; nothing was replaced" },
        { "a folder in the list's place",
            [](const RestarterWorld& w) {
                fs::remove(w.documents("NUPDATE.LST"));
                fs::create_directory(w.documents("NUPDATE.LST"));
            },
            1, false, false,
            "Refused the update's list <docs>NUPDATE.LST: it is a folder; nothing was replaced" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RestarterWorld w;
        RestarterWorld::program(w.app("prog"), "old");
        RestarterWorld::put(w.app("extra.txt"), "old extra", 0644);
        RestarterWorld::program(w.work("prog"), "new");
        RestarterWorld::put(w.work("extra.txt"), "new extra", 0644);
        const std::string oldProgram = testenv::readFile(w.app("prog"));
        const std::string newProgram = testenv::readFile(w.work("prog"));
        const auto command = w.command(EndedProcess(), "X", w.app("prog"), " ", { "prog,extra.txt,evil.so" });
        c.after(w);
        ASSERT_EQ(WaitExit(Spawn(command), Seconds(10)), c.exitCode);
        EXPECT_EQ(testenv::readFile(w.app("prog")), c.progPlaced ? newProgram : oldProgram);
        EXPECT_EQ(testenv::readFile(w.app("extra.txt")), c.extraPlaced ? "new extra" : "old extra");
        EXPECT_FALSE(fs::exists(w.app("evil.so")));
        EXPECT_FALSE(fs::is_regular_file(w.documents("NUPDATE.LST"))) << "a list speaks for one run only";
        EXPECT_TRUE(Leftovers(w.appDir()).empty());
        std::string expected;
        if (!c.refusal.empty()) {
            std::string note = c.refusal;
            for (const auto& [mark, folder] :
                { std::pair { "<work>", w.workDir() + "/" }, std::pair { "<docs>", w.documents("") } })
                if (const size_t at = note.find(mark); at != std::string::npos)
                    note.replace(at, 6, folder);
            expected = "\r\n[RESULT]\r\nROLLEDBACK=" + note + "\r\n";
        }
        EXPECT_EQ(ReadOr(w.documents("NUPDATE.INI"), ""), expected);
        // The program that comes back is the old one, whatever the list said.
        EXPECT_TRUE(testenv::waitUntil([&] { return ReadOr(w.app("ran.txt"), "").size() > 4; }));
        EXPECT_EQ(
            ReadOr(w.app("ran.txt"), ""), std::string(c.progPlaced ? "new" : "old") + "|" + w.appDir() + "|");
    }
}

namespace {

// The last change of a file, as the restarter sees it.
timespec ChangeOf(const std::string& path)
{
    struct stat st { };
    ::stat(path.c_str(), &st);
    return st.st_ctim;
}

// Waits until the coarse clock that stamps files is seconds past a moment.
void WaitPast(const timespec& at, double seconds)
{
    const auto past = [&] {
        timespec now {};
        clock_gettime(CLOCK_REALTIME_COARSE, &now);
        return (now.tv_sec - at.tv_sec) + (now.tv_nsec - at.tv_nsec) / 1e9 > seconds;
    };
    ASSERT_TRUE(testenv::waitUntil(past, std::chrono::seconds(10)));
}

} // namespace

// A list that leaves out a component that came with this update (it arrived after the program
// started and before the list was written) stops the update as a missing list does, and the old
// program started again hears why; one that an earlier run left there is still left alone.
TEST(Restarter, AListThatLeavesOutAFileOfThisUpdateIsRefused)
{
    struct Case {
        const char* name;
        bool earlier; // data.bin waited there before the program started
        int exitCode;
        bool progPlaced;
        std::string refusal;
    };
    const std::vector<Case> cases = {
        { "the data came with this update", false, 1, false,
            "Refused the update's list <docs>NUPDATE.LST: it leaves out <work>data.bin, which came with this "
            "update; nothing was replaced" },
        { "the data is an earlier run's", true, 0, true, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RestarterWorld w;
        RestarterWorld::program(w.app("prog"), "old");
        RestarterWorld::put(w.app("data.bin"), "old data", 0644);
        const std::string oldProgram = testenv::readFile(w.app("prog"));
        if (c.earlier) {
            RestarterWorld::put(w.work("data.bin"), "new data", 0644);
            // The program's start is known to the second.
            WaitPast(ChangeOf(w.work("data.bin")), 1.1);
        }
        // The program that hands over, ending soon after.
        const pid_t program = Spawn({ "/bin/sleep", "1" });
        struct Reaper {
            pid_t pid;
            ~Reaper() { WaitExit(pid, 10); }
        } reaper { program };
        timespec started {};
        clock_gettime(CLOCK_REALTIME_COARSE, &started);
        WaitPast(started, 0.05);
        RestarterWorld::program(w.work("prog"), "new");
        const std::string newProgram = testenv::readFile(w.work("prog"));
        if (!c.earlier)
            RestarterWorld::put(w.work("data.bin"), "new data", 0644);
        const auto command = w.command(program, "X", w.app("prog"), " ", { "prog,data.bin" });
        // The list names the program alone, written after every file arrived.
        const std::string only = w.work("only");
        fs::create_directory(only);
        fs::copy_file(w.work("prog"), only + "/prog");
        WaitPast(ChangeOf(w.work("data.bin")), 0.05);
        w.listWork(only);
        fs::remove_all(only);
        ASSERT_EQ(WaitExit(Spawn(command), Seconds(20)), c.exitCode);
        EXPECT_EQ(testenv::readFile(w.app("prog")), c.progPlaced ? newProgram : oldProgram);
        EXPECT_EQ(testenv::readFile(w.app("data.bin")), "old data");
        std::string expected;
        if (!c.refusal.empty()) {
            std::string note = c.refusal;
            for (const auto& [mark, folder] :
                { std::pair { "<work>", w.workDir() + "/" }, std::pair { "<docs>", w.documents("") } })
                if (const size_t at = note.find(mark); at != std::string::npos)
                    note.replace(at, 6, folder);
            expected = "\r\n[RESULT]\r\nROLLEDBACK=" + note + "\r\n";
        }
        EXPECT_EQ(ReadOr(w.documents("NUPDATE.INI"), ""), expected);
        EXPECT_TRUE(testenv::waitUntil([&] { return ReadOr(w.app("ran.txt"), "").size() > 4; }));
        EXPECT_EQ(
            ReadOr(w.app("ran.txt"), ""), std::string(c.progPlaced ? "new" : "old") + "|" + w.appDir() + "|");
    }
}

// Files of several megabytes (sizes off and on a megabyte, and none) are checked side by side, the
// largest first: each must come out as the update's own checksum, and one damaged file, wherever in
// it, must leave every file old.
TEST(Restarter, ChecksLargeFilesSideBySideAndRefusesEveryFileWhenOneIsDamaged)
{
    const std::vector<std::pair<std::string, size_t>> files = { { "big1.dat", (size_t(9) << 20) + 123 },
        { "big2.dat", size_t(5) << 20 }, { "big3.dat", (size_t(3) << 20) - 7 }, { "empty.dat", 0 } };
    struct Case {
        const char* name;
        std::string damaged; // the file one byte of which changes after the list is written
        size_t at; // where
        int exitCode;
    };
    const std::vector<Case> cases = {
        { "every file as checked", "", 0, 0 },
        { "the second file damaged past its first blocks", "big2.dat", (size_t(9) << 20) / 2, 1 },
        { "the largest file damaged in its last byte", "big1.dat", (size_t(9) << 20) + 122, 1 },
    };
    std::mt19937 random(70);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RestarterWorld w;
        RestarterWorld::program(w.app("prog"), "old");
        RestarterWorld::program(w.work("prog"), "new");
        const std::string oldProgram = testenv::readFile(w.app("prog"));
        const std::string newProgram = testenv::readFile(w.work("prog"));
        std::vector<std::string> names { "prog" };
        std::map<std::string, std::string> fresh;
        for (const auto& [name, size] : files) {
            std::string bytes(size, '\0');
            for (char& b : bytes)
                b = static_cast<char>(random());
            RestarterWorld::put(w.app(name), "old " + name, 0644);
            RestarterWorld::put(w.work(name), bytes, 0644);
            fresh[name] = bytes;
            names.push_back(name);
        }
        const auto command = w.command(EndedProcess(), "X", w.app("prog"), " ", names);
        if (!c.damaged.empty()) {
            std::string bytes = fresh[c.damaged];
            bytes[c.at] = static_cast<char>(bytes[c.at] ^ 0x20);
            RestarterWorld::put(w.work(c.damaged), bytes, 0644);
        }
        ASSERT_EQ(WaitExit(Spawn(command), Seconds(30)), c.exitCode);
        const bool placed = c.exitCode == 0;
        EXPECT_EQ(testenv::readFile(w.app("prog")), placed ? newProgram : oldProgram);
        for (const auto& [name, size] : files)
            EXPECT_TRUE(testenv::readFile(w.app(name)) == (placed ? fresh[name] : "old " + name)) << name;
        EXPECT_TRUE(Leftovers(w.appDir()).empty());
        const std::string result = ReadOr(w.documents("NUPDATE.INI"), "");
        if (placed)
            EXPECT_EQ(result, "");
        else
            EXPECT_EQ(result,
                "\r\n[RESULT]\r\nROLLEDBACK=Refused " + w.workDir() + "/" + c.damaged
                    + ": it is not the file the update checked\r\n");
    }
}

// With the digests of the files' pieces on the list, the restarter checks the pieces instead of
// whole files. A byte changed after the list was written, a file cut short or grown, or a list whose
// piece lines do not fit its files leaves every file old, with the reason in the hand-over file and
// the log; a list without piece lines is still checked whole.
namespace {

constexpr size_t kPieceBigSize = (size_t(9) << 20) + 123; // ten pieces of 1 MiB, the last one short

// The line of big.dat on a list, which its "chunks" line and its ten piece lines follow.
size_t BigLine(const std::vector<std::string>& lines)
{
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].size() > 8 && lines[i].compare(lines[i].size() - 8, 8, " big.dat") == 0)
            return i;
    ADD_FAILURE() << "no line of big.dat";
    return 0;
}

using ListEdit = std::function<void(std::vector<std::string>&)>;

struct PieceCase {
    const char* name;
    int64_t piece; // 0: a list without piece digests
    size_t damageAt; // a byte of big.dat flipped after the list is written; SIZE_MAX for none
    long resize; // bytes big.dat gains (or loses) after the list is written
    ListEdit edit; // of the list's lines
    std::string refusal; // the start of the reason in the hand-over file; "" when placed
    std::string logged; // a line the log holds
};

std::vector<PieceCase> PieceCases()
{
    constexpr int64_t kPiece = int64_t(1) << 20;
    const std::string fileRefused = "Refused <work>big.dat: it is not the file the update checked";
    const std::string listRefused = "Refused the update's list <docs>NUPDATE.LST: line ";
    const ListEdit asWritten = [](std::vector<std::string>&) {};
    const auto countLine = [](const std::string& line) {
        return [line](std::vector<std::string>& l) { l[BigLine(l) + 1] = line; };
    };
    return {
        { "every piece as listed", kPiece, SIZE_MAX, 0, asWritten, "", "Update placed: 4 file(s)" },
        { "a list without pieces", 0, SIZE_MAX, 0, asWritten, "", "Update placed: 4 file(s)" },
        { "a byte flipped in the middle", kPiece, kPieceBigSize / 2, 0, asWritten, fileRefused,
            "big.dat differs from the list in piece 5 of 10" },
        { "a byte flipped, list without pieces", 0, kPieceBigSize / 2, 0, asWritten, fileRefused,
            "big.dat differs from its checksum on the list" },
        { "the file cut short", kPiece, SIZE_MAX, -1, asWritten, fileRefused,
            "big.dat has 9437306 bytes where the list says 9437307" },
        { "the file grown", kPiece, SIZE_MAX, 5, asWritten, fileRefused,
            "big.dat has 9437312 bytes where the list says 9437307" },
        { "a piece count one short", kPiece, SIZE_MAX, 0, countLine("chunks 1048576 9"), listRefused,
            "a piece count \"9\" where a file of 9437307 bytes has 10" },
        { "a huge piece count", kPiece, SIZE_MAX, 0, countLine("chunks 1048576 999999999999999999"),
            listRefused, "a piece count \"999999999999999999\"" },
        { "a count past any number", kPiece, SIZE_MAX, 0, countLine("chunks 1048576 99999999999999999999999"),
            listRefused, "a piece count \"99999999999999999999999\"" },
        { "a piece size of 0", kPiece, SIZE_MAX, 0, countLine("chunks 0 10"), listRefused,
            "a piece size that is not a number" },
        { "a piece line missing", kPiece, SIZE_MAX, 0,
            [](std::vector<std::string>& l) { l.erase(l.begin() + long(BigLine(l)) + 6); }, listRefused,
            "a piece digest missing" },
        { "a piece line too many", kPiece, SIZE_MAX, 0,
            [](std::vector<std::string>& l) {
                const size_t at = BigLine(l) + 2;
                l.insert(l.begin() + long(at), l[at]);
            },
            listRefused, "a piece digest more than the file's count" },
        { "a piece digest of garbage", kPiece, SIZE_MAX, 0,
            [](std::vector<std::string>& l) { l[BigLine(l) + 3] = "chunk " + std::string(64, 'g'); },
            listRefused, "a piece digest that is not 64 lower-case hex digits" },
        { "a negative size", kPiece, SIZE_MAX, 0,
            [](std::vector<std::string>& l) { l[BigLine(l)] = "-" + l[BigLine(l)]; }, listRefused,
            "a size that is not a number of bytes" },
        { "a list past any update's size", kPiece, SIZE_MAX, 0,
            [](std::vector<std::string>& l) {
                l.resize(l.size() + (size_t(17) << 20) / 72, "chunk " + std::string(64, 'a'));
            },
            listRefused.substr(0, listRefused.size() - 6), "larger than 16777216 bytes" },
        { "pieces with no file line", kPiece, SIZE_MAX, 0,
            [](std::vector<std::string>& l) { l.erase(l.begin() + long(BigLine(l))); }, listRefused,
            "piece digests without a file line before them" },
    };
}

} // namespace

TEST(Restarter, ChecksThePiecesOnTheListAndRefusesAFileOrListThatDoesNotFit)
{
    std::mt19937 random(71);
    std::string big(kPieceBigSize, '\0');
    for (char& b : big)
        b = static_cast<char>(random());
    const std::string small(size_t(3) << 20, 's');
    for (const PieceCase& c : PieceCases()) {
        SCOPED_TRACE(c.name);
        RestarterWorld w;
        w.chunked(c.piece);
        w.handOver("LOGFILENAME=upd.log\r\n");
        RestarterWorld::program(w.app("prog"), "old");
        RestarterWorld::program(w.work("prog"), "new");
        const std::string oldProgram = testenv::readFile(w.app("prog"));
        const std::string newProgram = testenv::readFile(w.work("prog"));
        for (const char* name : { "big.dat", "small.dat", "empty.dat" })
            RestarterWorld::put(w.app(name), std::string("old ") + name, 0644);
        RestarterWorld::put(w.work("big.dat"), big, 0644);
        RestarterWorld::put(w.work("small.dat"), small, 0644);
        RestarterWorld::put(w.work("empty.dat"), "", 0644);
        const auto command = w.command(
            EndedProcess(), "L", w.app("prog"), " ", { "prog", "big.dat", "small.dat", "empty.dat" });
        std::vector<std::string> lines;
        std::istringstream listed(testenv::readFile(w.documents("NUPDATE.LST")));
        for (std::string line; std::getline(listed, line);)
            lines.push_back(line);
        c.edit(lines);
        std::string list;
        for (const std::string& line : lines)
            list += line + "\n";
        testenv::writeFile(w.documents("NUPDATE.LST"), list);
        std::string changed = big;
        if (c.damageAt != SIZE_MAX)
            changed[c.damageAt] = static_cast<char>(changed[c.damageAt] ^ 0x01);
        changed.resize(size_t(long(changed.size()) + c.resize), 'x');
        if (changed != big)
            RestarterWorld::put(w.work("big.dat"), changed, 0644);

        const bool placed = c.refusal.empty();
        ASSERT_EQ(WaitExit(Spawn(command), Seconds(30)), placed ? 0 : 1);
        EXPECT_EQ(testenv::readFile(w.app("prog")), placed ? newProgram : oldProgram);
        EXPECT_TRUE(testenv::readFile(w.app("big.dat")) == (placed ? big : "old big.dat"));
        EXPECT_EQ(testenv::readFile(w.app("small.dat")), placed ? small : "old small.dat");
        EXPECT_EQ(testenv::readFile(w.app("empty.dat")), placed ? "" : "old empty.dat");
        EXPECT_TRUE(Leftovers(w.appDir()).empty());
        EXPECT_FALSE(fs::exists(w.documents("NUPDATE.LST")));
        const std::string log = ReadOr(w.documents("upd.log"), "");
        EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        const std::string result = ReadOr(w.documents("NUPDATE.INI"), "");
        const size_t at = result.find("[RESULT]\r\nROLLEDBACK=");
        if (placed) {
            EXPECT_EQ(at, std::string::npos) << result;
            continue;
        }
        std::string reason = c.refusal;
        if (reason.find("<work>") != std::string::npos)
            reason.replace(reason.find("<work>"), 6, w.workDir() + "/");
        if (reason.find("<docs>") != std::string::npos)
            reason.replace(reason.find("<docs>"), 6, w.documents(""));
        ASSERT_NE(at, std::string::npos) << result;
        EXPECT_EQ(result.substr(at + 21, reason.size()), reason) << result;
        EXPECT_NE(log.find("Update rolled back"), std::string::npos) << log;
    }
}

// The list of files handed over: what the update writes reads back the same, and a text that is not
// a list is refused with the line and what is wrong with it.
TEST(HandOverList, ReadsBackWhatIsWrittenAndRefusesWhatIsNotAList)
{
    const std::string a(64, 'a');
    const std::string b(64, '0');
    std::vector<plat::TListedFile> files(3);
    files[0] = { "prog", 9000, a, 4096, { a, b, a } };
    files[1] = { "name with blanks.dat", 12, b, 0, {} };
    files[2] = { "empty", 0, a, 4096, {} };
    std::vector<plat::TListedFile> back;
    std::string error;
    ASSERT_TRUE(plat::ParseHandOverList(plat::HandOverListText(files), back, error)) << error;
    ASSERT_EQ(back.size(), files.size());
    for (size_t i = 0; i < files.size(); ++i) {
        EXPECT_EQ(back[i].Name, files[i].Name);
        EXPECT_EQ(back[i].Size, files[i].Size);
        EXPECT_EQ(back[i].Sha256, files[i].Sha256);
        EXPECT_EQ(back[i].ChunkBytes, files[i].ChunkBytes);
        EXPECT_EQ(back[i].Chunks, files[i].Chunks);
    }
    struct Case {
        const char* name;
        std::string text;
        std::string error; // "" when it is a list
    };
    const std::string line = "5000 " + a + " f\r\n";
    const std::vector<Case> cases = {
        { "empty", "", "" },
        { "CR LF and blank lines", "\r\n" + line + "\r\n", "" },
        { "two pieces", line + "chunks 4096 2\nchunk " + a + "\nchunk " + b + "\n", "" },
        { "no end of line", line + "chunks 4096 2\nchunk " + a + "\nchunk " + b, "" },
        { "the last piece missing", line + "chunks 4096 2\nchunk " + a + "\n",
            "line 3: a piece digest missing" },
        { "a file line among the pieces", line + "chunks 4096 2\nchunk " + a + "\n" + line,
            "line 4: a piece digest missing" },
        { "a blank line among the pieces", line + "chunks 4096 2\nchunk " + a + "\n\nchunk " + b,
            "line 4: a piece digest missing" },
        { "chunks twice", line + "chunks 4096 0\nchunks 4096 2\n",
            "line 2: a piece count \"0\" where a file of 5000 bytes has 2" },
        { "piece size too small", line + "chunks 4095 2\n", "line 2: a piece size" },
        { "piece size too large", line + "chunks 1073741825 1\n", "line 2: a piece size" },
        { "piece size with a sign", line + "chunks +4096 2\n", "line 2: a piece size" },
        { "a word after the count", line + "chunks 4096 2 x\n", "line 2: a piece count" },
        { "upper-case digest", "5 " + std::string(64, 'A') + " f\n", "line 1: a digest that is not" },
        { "short digest", "5 abc f\n", "line 1: a digest that is not" },
        { "no name", "5 " + a + "\n", "line 1: no file name" },
        { "empty name", "5 " + a + " \n", "line 1: no file name" },
        { "a name with a line break", "5 " + a + " f\r\r\n", "line 1: a file name with a line break" },
        { "a size past any file", "9999999999999999999 " + a + " f\n", "line 1: a size that is not" },
        { "garbage", "hello world\n", "line 1: a size that is not" },
        { "a piece digest too long", line + "chunks 4096 2\nchunk " + a + "0\nchunk " + b + "\n",
            "line 3: a piece digest that is not" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        back.assign(1, plat::TListedFile {});
        error.clear();
        const bool ok = plat::ParseHandOverList(c.text, back, error);
        EXPECT_EQ(ok, c.error.empty()) << error;
        if (!c.error.empty()) {
            EXPECT_EQ(error.substr(0, c.error.size()), c.error);
            EXPECT_TRUE(back.empty());
        }
    }
}

// The hand-over list's fuzz corpus and every input that once crashed its harness.
TEST(HandOverList, FuzzInputsEndCleanly)
{
    const auto inputs = testenv::fuzzInputs({ "tests/platform/restarter/fuzz/corpus/fuzz_handover_list",
        "tests/platform/restarter/fuzz_regressions/fuzz_handover_list" });
    ASSERT_FALSE(inputs.empty());
    for (const auto& path : inputs) {
        SCOPED_TRACE(path);
        const std::string bytes = testenv::readFile(path);
        FuzzHandOverList(testenv::fuzzBytes(bytes), bytes.size());
    }
}

// The digests of the pieces come out the same however the bytes arrive, and each is the digest of
// its range of the file.
TEST(Sha256Chunks, ThePiecesDoNotDependOnHowTheBytesArrive)
{
    testenv::TempDir dir;
    std::mt19937 random(72);
    std::string bytes((size_t(3) << 16) + 17, '\0');
    for (char& b : bytes)
        b = static_cast<char>(random());
    const std::string path = dir.file("f");
    testenv::writeFile(path, bytes);
    const int64_t piece = int64_t(1) << 16;
    for (const size_t run : { size_t(1000), size_t(1) << 16, size_t(1) << 20 }) {
        SCOPED_TRACE(run);
        plat::TSha256Chunks digest(piece);
        for (size_t at = 0; at < bytes.size(); at += run)
            digest.Add(bytes.data() + at, std::min(run, bytes.size() - at));
        std::vector<std::string> pieces;
        EXPECT_EQ(digest.Finish(pieces), plat::Sha256Hex(bytes));
        ASSERT_EQ(pieces.size(), 4u);
        const int fd = ::open(path.c_str(), O_RDONLY);
        for (size_t k = 0; k < pieces.size(); ++k) {
            const int64_t from = int64_t(k) * piece;
            EXPECT_EQ(pieces[k], plat::Sha256Hex(bytes.substr(size_t(from), size_t(piece))));
            std::string hex;
            EXPECT_TRUE(
                plat::RangeSha256(fd, from, std::min<int64_t>(piece, int64_t(bytes.size()) - from), hex));
            EXPECT_EQ(hex, pieces[k]);
        }
        std::string hex;
        EXPECT_FALSE(plat::RangeSha256(fd, int64_t(bytes.size()) - 10, 11, hex)) << "past the end";
        ::close(fd);
    }
    std::string whole;
    int64_t size = -1;
    std::vector<std::string> pieces;
    ASSERT_TRUE(plat::FileSha256(path, whole, size, &pieces));
    EXPECT_EQ(whole, plat::Sha256Hex(bytes));
    EXPECT_EQ(size, int64_t(bytes.size()));
    EXPECT_EQ(pieces.size(), size_t(bytes.size() / size_t(plat::kSha256ChunkBytes)) + 1);
}

// A file the restarter puts where there was none gets what a file created now gets: 0666 (0777 for
// the program) less the umask; a replaced file keeps its own mode.
// The program file is put in place only when this machine can start it: an ELF program of its own
// class, byte order and architecture, or a script whose interpreter is here. Anything else (an error
// page, a cut file, a program for another machine, a piece of one) is refused, nothing is replaced and
// the old program starts again; a data file is no program and is placed whatever it holds.
TEST(Restarter, AProgramFileThatThisMachineCannotStartIsRefused)
{
    const std::string elf = testenv::readFile("/bin/true");
    ASSERT_EQ(elf.compare(0, 4,
                  "\x7f"
                  "ELF"),
        0);
    const auto changed = [&](size_t at, char value) {
        std::string bytes = elf;
        bytes[at] = value;
        return bytes;
    };
    const std::string page = "<!DOCTYPE html>\n<html><body>502 Bad Gateway</body></html>\n";
    struct Case {
        const char* name;
        std::string program; // the new program file; "" for a script that notes its start
        const char* why; // in the roll-back note; nullptr when it is placed
    };
    const std::vector<Case> cases = {
        { "an error page", page, "it is neither a program nor a script" },
        { "a cut program", elf.substr(0, 40), "it is neither a program nor a script" },
        { "a program for another architecture", changed(18, static_cast<char>(elf[18] ^ 0x5a)),
            "it is a program for another kind of machine" },
        { "a program of the other class", changed(4, static_cast<char>(elf[4] == 1 ? 2 : 1)),
            "it is a program for another kind of machine" },
        { "a program of the other byte order", changed(5, static_cast<char>(elf[5] == 1 ? 2 : 1)),
            "it is a program for another kind of machine" },
        { "an object file", changed(16, 1), "it is no program but a part of one" },
        { "a script whose interpreter is not here", "#!/nonexistent/sh\necho new\n",
            "its interpreter /nonexistent/sh is no program here" },
        { "a script with a relative interpreter", "#!sh\necho new\n",
            "its interpreter sh is no program here" },
        { "a first line without an end", "#!/bin/sh" + std::string(300, ' '),
            "its first line names no interpreter" },
        { "a program of this machine", elf, nullptr },
        { "a script", "", nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RestarterWorld w;
        RestarterWorld::program(w.app("prog"), "old");
        RestarterWorld::put(w.app("data.txt"), "old data", 0644);
        if (c.program.empty())
            RestarterWorld::program(w.work("prog"), "new");
        else
            RestarterWorld::put(w.work("prog"), c.program, 0755);
        RestarterWorld::put(w.work("data.txt"), page, 0644);
        const std::string oldProgram = testenv::readFile(w.app("prog"));

        const pid_t restarter
            = Spawn(w.command(EndedProcess(), "X", w.app("prog"), "-x", { "prog", "data.txt" }));
        EXPECT_EQ(WaitExit(restarter, Seconds(10)), c.why ? 1 : 0);
        if (!c.why) {
            EXPECT_EQ(testenv::readFile(w.app("data.txt")), page);
            EXPECT_NE(testenv::readFile(w.app("prog")), oldProgram);
            continue;
        }
        EXPECT_EQ(testenv::readFile(w.app("prog")), oldProgram);
        EXPECT_EQ(testenv::readFile(w.app("data.txt")), "old data");
        EXPECT_TRUE(Leftovers(w.appDir()).empty());
        EXPECT_TRUE(testenv::waitUntil([&] { return ReadOr(w.app("ran.txt"), "").size() > 4; }));
        EXPECT_EQ(testenv::readFile(w.app("ran.txt")), "old|" + w.appDir() + "|-x|");
        EXPECT_EQ(ReadOr(w.documents("NUPDATE.INI"), ""),
            "\r\n[RESULT]\r\nROLLEDBACK=Refused " + w.work("prog") + " as the program: " + c.why
                + "; nothing was replaced\r\n");
    }
}

TEST(Restarter, ANewFileGetsTheUmasksModeAndAReplacedOneKeepsItsOwn)
{
    for (const mode_t mask : { mode_t(022), mode_t(077), mode_t(002) }) {
        SCOPED_TRACE(mask);
        RestarterWorld w;
        RestarterWorld::put(w.app("kept.txt"), "old kept", 0640);
        RestarterWorld::put(w.work("kept.txt"), "new kept", 0600);
        RestarterWorld::put(w.work("fresh.txt"), "fresh", 0600);
        RestarterWorld::program(w.work("prog"), "new");
        const std::vector<std::string> command
            = w.command(EndedProcess(), "X", w.app("prog"), " ", { "kept.txt", "fresh.txt", "prog" });
        const mode_t before = ::umask(mask);
        const pid_t restarter = Spawn(command);
        ::umask(before);
        ASSERT_EQ(WaitExit(restarter, Seconds(10)), 0);
        EXPECT_EQ(ModeOf(w.app("fresh.txt")), 0666u & ~mask);
        EXPECT_EQ(ModeOf(w.app("prog")), 0777u & ~mask);
        EXPECT_EQ(ModeOf(w.app("kept.txt")), 0640u);
        EXPECT_TRUE(testenv::waitUntil([&] { return ReadOr(w.app("ran.txt"), "").size() > 4; }));
    }
}

// Two copies of the program run from the same folder and both press Restart: each restarter waits
// for both to end, one swaps, the other finds its files in place, and both copies come back as the
// new program.
TEST(Restarter, TwoCopiesOfTheProgramThatBothRestartBothComeBackNew)
{
    RestarterWorld w;
    fs::copy_file("/bin/sleep", w.app("prog"));
    ::chmod(w.app("prog").c_str(), 0755);
    RestarterWorld::program(w.work("prog"), "new");
    const std::string oldProgram = testenv::readFile(w.app("prog"));
    const pid_t first = Spawn({ w.app("prog"), "600" });
    const pid_t second = Spawn({ w.app("prog"), "600" });
    const pid_t firstRestarter = Spawn(w.command(first, "X", w.app("prog"), "first", { "prog" }));
    const pid_t secondRestarter = Spawn(w.command(second, "X", w.app("prog"), "second", { "prog" }));
    // The first copy ends; its restarter waits for the second.
    ::kill(first, SIGTERM);
    WaitExit(first, Seconds(5));
    EXPECT_EQ(WaitExit(firstRestarter, Seconds(0.5)), -1);
    EXPECT_TRUE(testenv::readFile(w.app("prog")) == oldProgram) << "the old program was replaced";
    ::kill(second, SIGTERM);
    WaitExit(second, Seconds(5));
    EXPECT_EQ(WaitExit(firstRestarter, Seconds(20)), 0);
    EXPECT_EQ(WaitExit(secondRestarter, Seconds(20)), 0);
    EXPECT_TRUE(testenv::readFile(w.app("prog")) != oldProgram) << "the old program stayed";
    const std::string firstBack = "new|" + w.appDir() + "|first|";
    const std::string secondBack = "new|" + w.appDir() + "|second|";
    EXPECT_TRUE(testenv::waitUntil(
        [&] { return ReadOr(w.app("ran.txt"), "").size() >= firstBack.size() + secondBack.size(); }));
    const std::string ran = ReadOr(w.app("ran.txt"), "");
    EXPECT_TRUE(ran == firstBack + secondBack || ran == secondBack + firstBack) << ran;
    EXPECT_TRUE(Leftovers(w.appDir()).empty());
}

namespace {

unsigned long long StartTimeOf(pid_t pid)
{
    std::string stat = testenv::readFile("/proc/" + std::to_string(pid) + "/stat");
    stat = stat.substr(stat.rfind(')') + 2);
    std::istringstream fields(stat);
    std::string field;
    // The state is the line's 3rd field, the start time its 22nd.
    for (int i = 3; i <= 22; ++i)
        fields >> field;
    return std::stoull(field);
}

} // namespace

// A journal is left alone only while its owner runs: a live process with the journal's id but
// another start time is not its owner; without the folder's lock, an owner that still runs makes it
// busy; whoever holds the lock finishes it whoever holds the id (the owner holds the lock while it
// swaps). A journal of the first format (an id only) is finished under the lock too.
TEST(SwapJournal, IsFinishedOnceItsOwnerIsGoneWhateverProcessHoldsItsIdNow)
{
    const pid_t live = Spawn({ "/bin/sleep", "600" });
    ASSERT_GT(live, 0);
    const std::string boot = testenv::readFile("/proc/sys/kernel/random/boot_id");
    const std::string bootId = boot.substr(0, boot.find('\n'));
    const std::string started = std::to_string(StartTimeOf(live));
    struct Case {
        const char* what;
        std::string owner; // the journal's owner line
        bool lockHeld;
        plat::TSwapReplay expected;
    };
    const std::string id = std::to_string(live);
    const Case cases[] = {
        { "the owner runs", "owner " + id + " " + started + " " + bootId, false, plat::TSwapReplay::Busy },
        { "the id is another process's", "owner " + id + " 1 " + bootId, false,
            plat::TSwapReplay::Completed },
        { "the id is of an earlier boot", "owner " + id + " " + started + " 0-0", false,
            plat::TSwapReplay::Completed },
        { "the lock is free", "owner " + id + " " + started + " " + bootId, true,
            plat::TSwapReplay::Completed },
        { "first format under the lock", "pid " + id, true, plat::TSwapReplay::Completed },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testenv::TempDir dir;
        const std::string folder = dir.file("app") + "/";
        fs::create_directories(folder);
        RestarterWorld::put(folder + "t", "old", 0644);
        RestarterWorld::put(folder + ".n", "new", 0644);
        ASSERT_EQ(::link((folder + "t").c_str(), (folder + ".o").c_str()), 0);
        const bool v1 = c.owner.rfind("pid ", 0) == 0;
        testenv::writeFile(folder + plat::kSwapJournalName,
            std::string(v1 ? "nusetup-journal 1\n" : "nusetup-journal 2\n") + c.owner + "\n"
                + (v1 ? ".n/t/.o\n" : "swap\n.n\tt\t.o\n") + "end\n");
        std::string note;
        EXPECT_EQ(plat::ReplaySwapJournal(folder, "", note, c.lockHeld), c.expected);
        const bool done = c.expected == plat::TSwapReplay::Completed;
        EXPECT_EQ(testenv::readFile(folder + "t"), done ? "new" : "old");
        EXPECT_EQ(fs::exists(folder + plat::kSwapJournalName), !done);
        EXPECT_EQ(fs::exists(folder + ".o"), !done);
    }
    ::kill(live, SIGKILL);
    WaitExit(live, Seconds(10));
}

// The folder's lock: one holder at a time, given up on release (or when its process ends).
TEST(SwapJournal, TheFoldersLockHasOneHolderAtATime)
{
    testenv::TempDir dir;
    auto first = std::make_unique<plat::TSwapLock>(dir.path(), 0);
    ASSERT_TRUE(first->Held());
    EXPECT_FALSE(plat::TSwapLock(dir.path(), 0.05).Held());
    first.reset();
    EXPECT_TRUE(plat::TSwapLock(dir.path(), 0).Held());
}
