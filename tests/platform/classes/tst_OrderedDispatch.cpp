#include "platform/classes/OrderedDispatch.h"

#include "platform/classes/Thread.h"

#include "TestEnv.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace plat;

TEST(OrderedDispatch, AReportArrivingInsideAnotherWaitsUntilItHasReturned)
{
    TOrderedDispatch dispatch;
    std::vector<std::string> seen;
    dispatch.Run([&] {
        seen.push_back("first begins");
        dispatch.Run([&] { seen.push_back("second"); });
        dispatch.Run([&] { seen.push_back("third"); });
        EXPECT_TRUE(dispatch.Busy());
        seen.push_back("first ends");
    });
    EXPECT_FALSE(dispatch.Busy());
    EXPECT_EQ(seen, (std::vector<std::string> { "first begins", "first ends", "second", "third" }));
}

TEST(OrderedDispatch, AWaitThatServesTheGuiQueueInsideAReportRunsNoLaterReport)
{
    // As a reset pulse does: the handler keeps the message loop running while the worker's later
    // reports, its end among them, are already queued.
    TOrderedDispatch dispatch;
    std::vector<std::string> seen;
    TThread::Queue([&] {
        dispatch.Run([&] {
            seen.push_back("pulse begins");
            testenv::pumpFor(std::chrono::milliseconds(40));
            seen.push_back("pulse ends");
        });
    });
    TThread::Queue([&] { dispatch.Run([&] { seen.push_back("status"); }); });
    TThread::Queue([&] { dispatch.Run([&] { seen.push_back("end"); }); });
    ASSERT_TRUE(testenv::waitUntil([&] { return seen.size() == 4; }));
    EXPECT_EQ(seen, (std::vector<std::string> { "pulse begins", "pulse ends", "status", "end" }));
}

TEST(OrderedDispatch, ClearDropsTheHeldReports)
{
    TOrderedDispatch dispatch;
    int ran = 0;
    dispatch.Run([&] {
        dispatch.Run([&] { ++ran; });
        dispatch.Clear();
    });
    EXPECT_EQ(ran, 0);
}

TEST(OrderedDispatch, AReportThatThrowsLeavesTheDispatchUsable)
{
    TOrderedDispatch dispatch;
    int ran = 0;
    EXPECT_THROW(dispatch.Run([&] {
        dispatch.Run([&] { ++ran; });
        throw std::runtime_error("handler failed");
    }),
        std::runtime_error);
    EXPECT_FALSE(dispatch.Busy());
    dispatch.Run([&] { ++ran; });
    EXPECT_EQ(ran, 2); // the held report runs before the next one
}

TEST(OrderedDispatch, AReportThatDestroysTheDispatchEndsTheRun)
{
    auto dispatch = std::make_unique<TOrderedDispatch>();
    int ran = 0;
    dispatch->Run([&] {
        dispatch->Run([&] {
            ++ran;
            dispatch.reset(); // as a handler that frees the component
        });
        dispatch->Run([&] { ++ran; });
    });
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(dispatch, nullptr);
}
