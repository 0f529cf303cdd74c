#include "platform/forms/Messages.h"

#include "platform/classes/Thread.h"

#include "TestEnv.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace plat;

TEST(Messages, PostedFromAWorkerAreHandledOnTheGuiThreadInOrderWithTheirTexts)
{
    std::vector<std::string> seen;
    bool allOnGui = true;
    HWND wnd = AllocateHWnd([&](TMessage& m) {
        allOnGui = allOnGui && IsMainThread();
        seen.push_back(std::to_string(m.Msg - WM_USER) + ":" + m.Text);
    });
    std::thread worker([&] {
        PostMessageText(wnd, WM_USER + 101, 0, "Connecting...");
        PostMessage(wnd, WM_USER + 102, 7, 0);
        PostMessageText(wnd, WM_USER + 103, 0, std::string("bin\0ary", 7));
    });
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
    testenv::pumpFor(std::chrono::milliseconds(20));
    EXPECT_EQ(handled, 0);
}

TEST(Messages, SendFromAWorkerWaitsForTheResult)
{
    HWND wnd = AllocateHWnd([](TMessage& m) { m.Result = static_cast<LRESULT>(m.WParam * 2); });
    std::atomic<LRESULT> result { 0 };
    std::thread worker([&] { result = SendMessage(wnd, WM_USER + 5, 21, 0); });
    const bool answered = testenv::waitUntil([&] { return result != 0; });
    worker.join();
    ASSERT_TRUE(answered);
    EXPECT_EQ(result, 42);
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
