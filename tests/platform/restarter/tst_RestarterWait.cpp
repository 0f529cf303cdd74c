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
