/*
 * Checks when a timer runs, when it fires and what its handler may do to it during a tick. Tests
 * that need exact fire times create a TManualTickSource before their timers, so time passes only
 * through Advance; the others run on the real clock and wait through the testenv helpers. The tick
 * source has to exist before the timers start and outlive the stack timers, which the order of
 * declaration ensures.
 */
#include "platform/forms/Timer.h"

#include "platform/classes/Thread.h"

#include "TestEnv.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace plat;
using namespace std::chrono_literals;

TEST(Timer, EnablingARunningTimerDoesNotRestartItsPeriod)
{
    // On a clock the test moves, so a loaded machine's late tick cannot pass for a restart.
    TManualTickSource ticks;
    TTimer timer(nullptr);
    timer.SetInterval(400);
    unsigned long long firedAt = 0;
    timer.SetOnTimer([&](TObject*) {
        // Keeps the first tick only, so a later one cannot overwrite the time under test.
        if (!firedAt)
            firedAt = ticks.Now();
    });
    ticks.Advance(250);
    timer.SetEnabled(true); // already on: the running period goes on (a restart would fire at 650 ms)
    // Ends exactly at 400 ms: an undisturbed period is just due, while a restarted one would leave
    // firedAt at 0.
    ticks.Advance(150);
    EXPECT_EQ(firedAt, 400u) << "the period was restarted by enabling a running timer";
}

TEST(Timer, RunsOnlyWhenEnabledWithIntervalAndHandler)
{
    // The first row meets all three conditions and the others drop one each, so a failure points
    // to the condition that was ignored.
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
        // Without a handler the count cannot rise, so in the last row this check alone tells
        // whether the timer runs.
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
    // Four periods of 15 ms, long enough for a second tick to show if disabling from inside the
    // handler had not taken effect.
    testenv::pumpFor(60ms);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(timer.Running());
    timer.SetEnabled(true);
    // Set on an enabled timer that still has its handler, so it must be running afterwards; no
    // tick is waited for.
    timer.SetInterval(500);
    EXPECT_TRUE(timer.Running());
}

TEST(Timer, ManualTicksFireInTimeOrderAndFollowIntervalChanges)
{
    TManualTickSource ticks;
    TTimer fast(nullptr), slow(nullptr);
    std::vector<std::string> log;
    fast.SetInterval(30);
    slow.SetInterval(50);
    fast.SetOnTimer([&](TObject*) { log.push_back("fast@" + std::to_string(ticks.Now())); });
    slow.SetOnTimer([&](TObject*) {
        log.push_back("slow@" + std::to_string(ticks.Now()));
        slow.SetInterval(100); // the next period is the new one
    });
    EXPECT_TRUE(fast.Running());
    ticks.Advance(29);
    EXPECT_TRUE(log.empty());
    // Brings the clock to 160 ms. The slow timer fires at 50 and, with its new interval counted
    // from there, at 150, where the fast one is due too and is expected second.
    ticks.Advance(131);
    EXPECT_EQ(log,
        (std::vector<std::string> {
            "fast@30", "slow@50", "fast@60", "fast@90", "fast@120", "slow@150", "fast@150" }));
    fast.SetEnabled(false);
    EXPECT_FALSE(fast.Running());
    // A stopped timer has no interval in the tick source, while the slow one shows the value its
    // handler set.
    EXPECT_EQ(ticks.IntervalOf(fast), 0u);
    EXPECT_EQ(ticks.IntervalOf(slow), 100u);
}

TEST(Timer, ATimerFreedByItsOwnTickIsNotTouchedAgain)
{
    TManualTickSource ticks;
    auto* timer = new TTimer(nullptr);
    timer->SetInterval(10);
    int fired = 0;
    timer->SetOnTimer([&](TObject* sender) {
        ++fired;
        // The handler uses nothing after this, since its own timer is gone; the remaining 90 ms
        // must not reach it either.
        Free(static_cast<TComponent*>(sender));
    });
    ticks.Advance(100);
    EXPECT_EQ(fired, 1);
}

TEST(Timer, AThrowingHandlerStopsAtTheTick)
{
    TManualTickSource ticks;
    TTimer timer(nullptr);
    timer.SetInterval(10);
    int fired = 0;
    timer.SetOnTimer([&](TObject*) {
        ++fired;
        throw std::runtime_error("tick failed");
    });
    // Covers the ticks at 10 and 20 ms: the exception must neither leave Advance nor stop the
    // timer, hence two calls.
    EXPECT_NO_THROW(ticks.Advance(25));
    EXPECT_EQ(fired, 2);
}
