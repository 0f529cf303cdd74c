#include "platform/fs/BackgroundClose.h"

#include "TestEnv.h"
#include "TimeFactor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace plat;
using namespace std::chrono_literals;

namespace {

// A stream whose closing is slow and says on which thread and in which order it happened.
struct Closings {
    std::mutex lock;
    std::vector<int> order;
    std::vector<std::thread::id> threads;
};

class SlowStream : public TStream {
public:
    SlowStream(Closings& log, int number)
        : FLog(log)
        , FNumber(number)
    {
    }
    ~SlowStream() override
    {
        std::this_thread::sleep_for(100ms);
        const std::lock_guard<std::mutex> hold(FLog.lock);
        FLog.order.push_back(FNumber);
        FLog.threads.push_back(std::this_thread::get_id());
    }
    int64_t Read(void*, int64_t) override { return 0; }
    int64_t Write(const void*, int64_t) override { return 0; }
    int64_t Seek(int64_t, TSeekOrigin) override { return 0; }
    void SetSize(int64_t) override { }

private:
    Closings& FLog;
    int FNumber;
};

} // namespace

TEST(BackgroundClose, StreamsAreClosedElsewhereInTheOrderGivenWithoutHoldingTheCaller)
{
    Closings log;
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 1; i <= 3; ++i)
        CloseInBackground(std::make_unique<SlowStream>(log, i));
    CloseInBackground(nullptr);
    EXPECT_LT(std::chrono::steady_clock::now() - t0, 100ms * testenv::timeFactor())
        << "the caller does not wait for a close";
    ASSERT_TRUE(testenv::waitUntil(
        [&] {
            const std::lock_guard<std::mutex> hold(log.lock);
            return log.order.size() == 3;
        },
        10s));
    EXPECT_EQ(log.order, (std::vector<int> { 1, 2, 3 }));
    for (const std::thread::id& id : log.threads)
        EXPECT_NE(id, std::this_thread::get_id());
}

TEST(BackgroundClose, AForkedChildClosesByItselfAndEndsNormally)
{
    Closings log;
    CloseInBackground(std::make_unique<SlowStream>(log, 1)); // the closer thread runs now
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child has no closer thread: it closes at once, and its ending (static destructors
        // and all) neither waits for the parent's thread nor fails.
        Closings mine;
        CloseInBackground(std::make_unique<SlowStream>(mine, 2));
        std::exit(mine.order == std::vector<int> { 2 } ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(testenv::waitUntil(
        [&] {
            const std::lock_guard<std::mutex> hold(log.lock);
            return log.order.size() == 1;
        },
        std::chrono::seconds(10)));
}
