// A kill -9 at any moment of a commit leaves the old or the new archive, which opens without a
// rebuild and passes the peers' test. The harness is the one every editing commit is run under.

#include "ChildProcess.h"
#include "CommitCrashFixture.h"

#include <chrono>
#include <gtest/gtest.h>

using namespace ziptest;
namespace fs = std::filesystem;

namespace {

TEST_F(CommitCrashes, AKillAtAnyMomentLeavesTheOldOrTheNewArchive)
{
    const std::vector<std::string> oldSet { "old/one.txt", "old/two.txt" };
    std::vector<std::string> newSet = oldSet;
    for (int i = 0; i < 6; ++i)
        newSet.push_back("new/" + std::to_string(i) + ".bin");
    auto work = [&] { return AddNewEntries(6, 400000); };
    // How long one undisturbed run takes, fork included; the kills fall across that span.
    std::chrono::microseconds span { 0 };
    for (int i = 0; i < 3; ++i) {
        testenv::writeFile(zip, oldBytes);
        const auto start = std::chrono::steady_clock::now();
        ASSERT_EQ(RunChild(work).exitCode, 0);
        span = std::max(span,
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start));
    }
    ASSERT_EQ(Entries(), newSet);
    const bool unzip = testenv::haveProgram("unzip");
    std::mt19937 rng(20261212);
    std::uniform_int_distribution<int64_t> moment(0, span.count() * 5 / 4);
    int olds = 0, news = 0, leftovers = 0;
    for (int run = 0; run < 300; ++run) {
        SCOPED_TRACE(run);
        for (const std::string& name : Listing())
            fs::remove(folder + "/" + name);
        testenv::writeFile(zip, oldBytes);
        RunChild(work, std::chrono::microseconds(moment(rng)));
        const std::vector<std::string> names = Entries();
        ASSERT_TRUE(names == oldSet || names == newSet) << testing::PrintToString(names);
        (names == oldSet ? olds : news)++;
        if (unzip) {
            std::string log;
            ASSERT_EQ(Shell("unzip -tq " + Quote(zip), &log), 0) << log;
        }
        leftovers += static_cast<int>(Listing().size()) - 1;
    }
    // Both outcomes happen; a new file is left beside the archive only when the kill falls
    // between naming it and renaming it, a window of two system calls.
    EXPECT_GT(olds, 0);
    EXPECT_GT(news, 0);
    RecordProperty("old", olds);
    RecordProperty("new", news);
    RecordProperty("leftovers", leftovers);
    EXPECT_LE(leftovers, 3);
}

} // namespace
