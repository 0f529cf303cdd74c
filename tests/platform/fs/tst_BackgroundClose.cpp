#include "platform/fs/BackgroundClose.h"

#include "ChildRun.h"
#include "TestEnv.h"
#include "TimeFactor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <signal.h>
#include <string>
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
    std::atomic<int> begun { 0 }; // closes that have begun their wait
    std::atomic<int> heldUp { 0 }; // closes whose gate stayed shut through their wait
};

class SlowStream : public TStream {
public:
    SlowStream(Closings& log, int number, std::chrono::milliseconds slowness = 100ms,
        const testenv::Latch* gate = nullptr)
        : FLog(log)
        , FNumber(number)
        , FSlowness(slowness)
        , FGate(gate)
    {
    }
    ~SlowStream() override
    {
        ++FLog.begun;
        std::this_thread::sleep_for(FSlowness);
        if (FGate && !FGate->wait(std::chrono::milliseconds(static_cast<int>(10000 * testenv::timeFactor()))))
            ++FLog.heldUp;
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
    std::chrono::milliseconds FSlowness;
    const testenv::Latch* FGate;
};

} // namespace

TEST(BackgroundClose, StreamsAreClosedElsewhereInTheOrderGivenWithoutHoldingTheCaller)
{
    // The closes wait for a gate the caller opens once it has handed them all over: a caller that
    // waited for a close would leave the gate shut through that close's wait.
    Closings log;
    testenv::Latch gate;
    for (int i = 1; i <= 3; ++i)
        CloseInBackground(std::make_unique<SlowStream>(log, i, 100ms, &gate));
    CloseInBackground(nullptr);
    gate.release();
    ASSERT_TRUE(testenv::waitUntil(
        [&] {
            const std::lock_guard<std::mutex> hold(log.lock);
            return log.order.size() == 3;
        },
        10s));
    EXPECT_EQ(log.order, (std::vector<int> { 1, 2, 3 }));
    EXPECT_EQ(log.heldUp, 0) << "the caller waited for a close";
    for (const std::thread::id& id : log.threads)
        EXPECT_NE(id, std::this_thread::get_id());
}

// Whether the process's other threads all sleep (waiting, not running or about to take a lock).
bool OtherThreadsSleep()
{
    int running = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        if (task.path().filename() == std::to_string(gettid()))
            continue;
        std::ifstream in(task.path() / "stat");
        std::string all;
        std::getline(in, all);
        const size_t end = all.rfind(')');
        running += end == std::string::npos || end + 2 >= all.size() || all[end + 2] != 'S';
    }
    return running == 0;
}

// Forks while the parent's closer thread is at a given point; the child closes a stream itself and
// ends (static destructors and all) without waiting for the parent's thread, and the parent's
// closing goes on. The fork waits until that thread sleeps: forked while it allocates, the child of
// a sanitizer build can inherit the sanitizer's allocator locked.
TEST(BackgroundClose, AForkedChildClosesByItselfAndEndsNormally)
{
    const struct {
        const char* Moment;
        bool ForkWhileWaitingForWork; // else while it closes a slow stream
    } cases[] = { { "while the closer closes", false }, { "while the closer waits for work", true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Moment);
        Closings log;
        const auto slowness = std::chrono::milliseconds(static_cast<int>(500 * testenv::timeFactor()));
        CloseInBackground(std::make_unique<SlowStream>(log, 1, slowness)); // the closer thread runs now
        ASSERT_TRUE(testenv::waitUntil(
            [&] {
                const std::lock_guard<std::mutex> hold(log.lock);
                const bool atMoment
                    = c.ForkWhileWaitingForWork ? log.order.size() == 1 : log.begun == 1 && log.order.empty();
                return atMoment && OtherThreadsSleep();
            },
            10s));
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Closings mine;
            CloseInBackground(std::make_unique<SlowStream>(mine, 2));
            std::exit(mine.order == std::vector<int> { 2 } ? 0 : 1);
        }
        int status = 0;
        const bool ended = testenv::waitUntil([&] { return waitpid(child, &status, WNOHANG) == child; }, 20s);
        if (!ended) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
        }
        ASSERT_TRUE(ended) << "the child hung at its end";
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_TRUE(testenv::waitUntil(
            [&] {
                const std::lock_guard<std::mutex> hold(log.lock);
                return log.order.size() == 1;
            },
            10s));
    }
}

// A stream that is still queued when the program ends is closed before it ends: the child run
// queues one whose close leaves a file, and ends at once.
TEST(BackgroundClose, StreamsQueuedAtTheProgramsEndAreClosedBeforeItEnds)
{
    const char* variable = "TESSALY_BACKGROUND_CLOSE_END";
    const char* marker = "TESSALY_BACKGROUND_CLOSE_MARKER";
    if (testenv::InChildRun(variable)) {
        struct MarkingStream : SlowStream {
            MarkingStream(Closings& log, std::string path)
                : SlowStream(log, 1)
                , Path(std::move(path))
            {
            }
            ~MarkingStream() override { std::ofstream(Path) << "closed"; }
            std::string Path;
        };
        static Closings log; // outlives the program's end
        CloseInBackground(std::make_unique<SlowStream>(log, 1));
        CloseInBackground(std::make_unique<MarkingStream>(log, std::getenv(marker)));
        return;
    }
    const std::string path = testing::TempDir() + "background-close-" + std::to_string(getpid());
    std::filesystem::remove(path);
    testenv::RunCurrentTestInChild(variable, { { marker, path } });
    EXPECT_EQ(testenv::readFile(path), "closed");
    std::filesystem::remove(path);
}
