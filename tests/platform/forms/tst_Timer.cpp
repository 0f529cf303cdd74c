#include "platform/forms/Timer.h"

#include "platform/classes/Thread.h"

#include "TestEnv.h"

#include <gtest/gtest.h>

using namespace plat;
using namespace std::chrono_literals;

TEST(Timer, EnablingARunningTimerDoesNotRestartItsPeriod)
{
    TTimer timer(nullptr);
    timer.SetInterval(400);
    uint32_t firedAt = 0;
    const uint32_t start = GetTickCount();
    timer.SetOnTimer([&](TObject*) {
        if (!firedAt)
            firedAt = GetTickCount() - start;
    });
    testenv::pumpFor(250ms);
    timer.SetEnabled(true); // already on: the running period goes on (a restart would fire at 650 ms)
    ASSERT_TRUE(testenv::waitUntil([&] { return firedAt != 0; }, 3s));
    EXPECT_LT(firedAt, 600u) << "the period was restarted by enabling a running timer";
}

TEST(Timer, RunsOnlyWhenEnabledWithIntervalAndHandler)
{
    struct Row {
        bool enabled;
        unsigned interval;
        bool handler;
        bool runs;
    } rows[] = { { true, 10, true, true }, { false, 10, true, false }, { true, 0, true, false },
        { true, 10, false, false } };
    for (const Row& r : rows) {
        TTimer timer(nullptr);
        int fired = 0;
        timer.SetEnabled(r.enabled);
        timer.SetInterval(r.interval);
        if (r.handler)
            timer.SetOnTimer([&](TObject*) { ++fired; });
        EXPECT_EQ(timer.Running(), r.runs);
        // A running timer is waited for (a loaded machine may delay its first tick); one that
        // must stay quiet gets four of its periods.
        if (r.runs)
            EXPECT_TRUE(testenv::waitUntil([&] { return fired > 0; }, 3s))
                << r.enabled << " " << r.interval << " " << r.handler;
        else
            EXPECT_TRUE(testenv::staysQuiet([&] { return fired == 0; }, 40ms))
                << r.enabled << " " << r.interval << " " << r.handler;
    }
}

TEST(Timer, DisablingStopsAndNewIntervalRestarts)
{
    TTimer timer(nullptr);
    int fired = 0;
    timer.SetInterval(15);
    timer.SetOnTimer([&](TObject* sender) {
        ++fired;
        static_cast<TTimer*>(sender)->SetEnabled(false); // a one-shot timer switches itself off
    });
    ASSERT_TRUE(testenv::waitUntil([&] { return fired == 1; }, 2s));
    testenv::pumpFor(60ms);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(timer.Running());
    timer.SetEnabled(true);
    timer.SetInterval(500);
    EXPECT_TRUE(timer.Running());
}
