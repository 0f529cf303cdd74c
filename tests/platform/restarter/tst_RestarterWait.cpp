// The restarter's wait for the old program is bounded: a program that does not end within a minute
// keeps its files, and nothing is started.

#include "RestarterSupport.h"

#include "TimeFactor.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <signal.h>

using namespace restartertest;
namespace fs = std::filesystem;

TEST(RestarterWait, AProgramThatDoesNotEndKeepsItsFiles)
{
    RestarterWorld w;
    RestarterWorld::program(w.app("prog"), "old");
    RestarterWorld::program(w.work("prog"), "new");
    const std::string oldProgram = testenv::readFile(w.app("prog"));
    const pid_t running = Spawn({ "/bin/sleep", "600" });
    const auto start = std::chrono::steady_clock::now();
    const pid_t restarter = Spawn(w.command(running, "X", w.app("prog"), " ", { "prog" }));
    EXPECT_EQ(WaitExit(restarter, 120 * testenv::timeFactor()), 3);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
    EXPECT_EQ(testenv::readFile(w.app("prog")), oldProgram);
    EXPECT_TRUE(fs::exists(w.work("prog")));
    EXPECT_FALSE(fs::exists(w.app("ran.txt")));
    ::kill(running, SIGKILL);
    WaitExit(running, 10);
}

// Another copy of the program that does not end within the minute: nothing is replaced, the copy
// that restarted comes back as it was, and the hand-over file says why.
TEST(RestarterWait, AnotherCopyThatDoesNotEndKeepsTheFilesAndTheRestartedCopyComesBack)
{
    RestarterWorld w;
    w.handOver("LOGFILENAME=upd.log\r\n");
    fs::copy_file("/bin/sleep", w.app("prog"));
    ::chmod(w.app("prog").c_str(), 0755);
    RestarterWorld::program(w.work("prog"), "new");
    const std::string oldProgram = testenv::readFile(w.app("prog"));
    const pid_t restarting = Spawn({ w.app("prog"), "600" });
    const pid_t other = Spawn({ w.app("prog"), "600" });
    const pid_t restarter = Spawn(w.command(restarting, "L", w.app("prog"), "5", { "prog" }));
    ::kill(restarting, SIGKILL);
    WaitExit(restarting, 10);
    EXPECT_EQ(WaitExit(restarter, 120 * testenv::timeFactor()), 3);
    EXPECT_TRUE(testenv::readFile(w.app("prog")) == oldProgram) << "the old program was replaced";
    EXPECT_TRUE(fs::exists(w.work("prog")));
    const std::string log = testenv::readFile(w.documents("upd.log"));
    const size_t started = log.find("Started " + w.app("prog") + " (process ");
    ASSERT_NE(started, std::string::npos) << log;
    const pid_t back = static_cast<pid_t>(std::stol(log.substr(log.find("(process ", started) + 9)));
    EXPECT_EQ(testenv::readFile("/proc/" + std::to_string(back) + "/cmdline"),
        w.app("prog") + std::string("\0005\000", 3));
    EXPECT_NE(testenv::readFile(w.documents("NUPDATE.INI"))
                  .find("ROLLEDBACK=Another copy of " + w.app("prog") + " (process " + std::to_string(other)
                      + ") kept running; nothing was replaced"),
        std::string::npos);
    ::kill(back, SIGKILL);
    ::kill(other, SIGKILL);
    WaitExit(other, 10);
}
