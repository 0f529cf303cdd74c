/*
 * Checks window messages within and between threads. AllocateHWnd ties a handler to a window
 * handle, workers post or send to that handle, and the GUI thread pumps until the handler has run.
 * The handlers write to the tests' plain locals, which relies on their running on the GUI thread,
 * where those locals are also read. The last test holds the GUI thread still until a worker has
 * posted its burst and blocked on its end handler, then checks that this handler comes after the
 * messages.
 */
#include "platform/forms/Messages.h"

#include "platform/classes/Thread.h"
#include "platform/forms/Application.h"

#include "TestEnv.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

using namespace plat;

TEST(Messages, PostedFromAWorkerAreHandledOnTheGuiThreadInOrderWithTheirTexts)
{
    std::vector<std::string> seen;
    bool allOnGui = true;
    HWND wnd = AllocateHWnd([&](TMessage& m) {
        // Once false it stays false, so a single call on another thread is enough to fail the
        // test.
        allOnGui = allOnGui && IsMainThread();
        seen.push_back(std::to_string(m.Msg - WM_USER) + ":" + m.Text);
    });
    std::thread worker([&] {
        PostMessageText(wnd, WM_USER + 101, 0, "Connecting...");
        PostMessage(wnd, WM_USER + 102, 7, 0);
        // The explicit length keeps the zero byte; as a plain C string the text would end after
        // "bin".
        PostMessageText(wnd, WM_USER + 103, 0, std::string("bin\0ary", 7));
    });
    // Joining before any pumping works because posting does not wait for the handler, and the
    // messages outlive the thread that posted them.
    worker.join();
    ASSERT_TRUE(testenv::waitUntil([&] { return seen.size() == 3; }));
    EXPECT_EQ(seen[0], "101:Connecting...");
    EXPECT_EQ(seen[1], "102:");
    EXPECT_EQ(seen[2], "103:" + std::string("bin\0ary", 7));
    EXPECT_TRUE(allOnGui);
    DeallocateHWnd(wnd);
}

TEST(Messages, AMessageToAGoneWindowIsDropped)
{
    int handled = 0;
    HWND wnd = AllocateHWnd([&](TMessage&) { ++handled; });
    EXPECT_TRUE(PostMessage(wnd, WM_USER, 0, 0)); // queued ...
    DeallocateHWnd(wnd); // ... but the window goes first
    EXPECT_FALSE(IsWindow(wnd));
    EXPECT_FALSE(PostMessageText(wnd, WM_USER, 0, "late"));
    // Gives the message queued above its chance to arrive; without pumping, a count of 0 would
    // prove nothing.
    testenv::pumpFor(std::chrono::milliseconds(20));
    EXPECT_EQ(handled, 0);
}

TEST(Messages, SendFromAWorkerWaitsForTheResult)
{
    HWND wnd = AllocateHWnd([](TMessage& m) { m.Result = static_cast<LRESULT>(m.WParam * 2); });
    std::atomic<LRESULT> result { 0 };
    std::thread worker([&] { result = SendMessage(wnd, WM_USER + 5, 21, 0); });
    // Pump before joining: the worker is blocked in SendMessage until this thread handles the
    // message, so joining first would deadlock.
    ASSERT_TRUE(testenv::waitUntil([&] { return result != 0; }));
    worker.join();
    EXPECT_EQ(result.load(), 42);
    // No window has this handle. Had the handler run, the result would be 1 * 2 = 2.
    EXPECT_EQ(SendMessage(wnd + 1000, WM_USER, 1, 0), 0);
    DeallocateHWnd(wnd);
}

TEST(Messages, RegisteredMessagesAreStablePerNameWithoutRegardToCase)
{
    UINT a = RegisterWindowMessage("TessalyTestMessageA");
    UINT b = RegisterWindowMessage("TessalyTestMessageB");
    EXPECT_GE(a, 0xC000u);
    EXPECT_NE(a, b);
    EXPECT_EQ(RegisterWindowMessage("tessalytestmessagea"), a);
}

namespace {

// A worker that posts a status and an action in a burst and then ends; its end handler reads the
// state those messages left, as a component's end event does.
class BurstWorker : public TThread {
public:
    explicit BurstWorker(HWND wnd)
        : FWnd(wnd)
    {
    }
    ~BurstWorker() override
    {
        // Execute uses members of this class, so the thread must have ended before they are
        // destroyed; the base destructor would be too late.
        Terminate();
        WaitFor();
    }
    std::atomic<pid_t> Tid { 0 };

protected:
    void Execute() override
    {
        PostMessageText(FWnd, WM_USER + 103, 0, "Upload OK");
        PostMessage(FWnd, WM_USER + 109, 0, -1);
        // Set last, so a value other than 0 also means that both messages have been posted. It is
        // the kernel's thread id, which names the directory under /proc/self/task.
        Tid = static_cast<pid_t>(syscall(SYS_gettid));
    }

private:
    HWND FWnd;
};

// True once the thread sleeps in the kernel: here, blocked handing its end handler to the GUI thread.
bool threadSleeps(pid_t tid)
{
    std::ifstream stat("/proc/self/task/" + std::to_string(tid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The line reads like "12 (name) S 1". The name may itself hold spaces and brackets, so the
    // last ')' is the one to count from, and the state letter is two places on.
    const size_t paren = text.rfind(')');
    return paren != std::string::npos && paren + 2 < text.size() && text[paren + 2] == 'S';
}

// Polls pred (which pumps or not, as the caller wants) until it holds or five seconds pass.
bool holdsWithin(const std::function<bool()>& pred)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::yield();
    }
    return true;
}

// Same polling as above; the name marks calls whose predicate must not pump, as that would run the
// end handler too early.
bool holdsWithinWithoutPumping(const std::function<bool()>& pred)
{
    return holdsWithin(pred);
}

enum class PumpingWait { WaitFor, ProcessMessages };

} // namespace

class WorkerEndOrder : public ::testing::TestWithParam<PumpingWait> { };

TEST_P(WorkerEndOrder, TheEndHandlerRunsAfterEveryMessageTheWorkerPosted)
{
    std::vector<std::string> seen;
    HWND wnd
        = AllocateHWnd([&](TMessage& m) { seen.push_back(m.Msg == WM_USER + 103 ? "status" : "action"); });
    bool ended = false;
    {
        // The scope ends the worker while its window still exists.
        BurstWorker worker(wnd);
        worker.OnTerminate = [&](TThread*) {
            seen.push_back("end");
            ended = true;
        };
        worker.Start();
        // The whole burst, the end handler included, waits before the GUI thread starts pumping.
        ASSERT_TRUE(holdsWithinWithoutPumping([&] { return worker.Tid != 0 && threadSleeps(worker.Tid); }));
        if (GetParam() == PumpingWait::WaitFor) {
            // WaitFor has to serve the waiting worker itself, since that is blocked on this very
            // thread.
            worker.WaitFor();
        } else {
            ASSERT_TRUE(holdsWithin([&] {
                ProcessMessages();
                return ended;
            }));
        }
        ASSERT_TRUE(testenv::waitUntil([&] { return seen.size() == 3; }));
    }
    EXPECT_EQ(seen, (std::vector<std::string> { "status", "action", "end" }));
    DeallocateHWnd(wnd);
}

INSTANTIATE_TEST_SUITE_P(Messages, WorkerEndOrder,
    ::testing::Values(PumpingWait::WaitFor, PumpingWait::ProcessMessages),
    [](const auto& info) { return info.param == PumpingWait::WaitFor ? "WaitFor" : "ProcessMessages"; });
