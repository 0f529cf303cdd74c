/*
 * Checks how monitors are found by point and by control, and what work area and pixel density they
 * report. Each test names its own screens as left, top, width, height and dpi, and passes them to
 * RunWithScreens. The checks run where that call answers true; otherwise the test returns or goes
 * on to its next setting.
 */
#include "platform/forms/Monitors.h"

#include "platform/forms/Application.h"
#include "platform/forms/Form.h"

#include "ScreenSetup.h"

#include <gtest/gtest.h>

using namespace plat;

// Two screens with a gap between them and the second one lower.
TEST(Monitors, TheMonitorHoldingAPointElseTheNearest)
{
    if (!testenv::RunWithScreens({ { 0, 0, 800, 600, 96 }, { 1000, 100, 640, 480, 96 } }))
        return;
    ASSERT_EQ(Monitors().size(), 2u);
    struct Row {
        const char* name;
        TPoint p;
        int monitor;
    } rows[] = {
        { "inside the first", { 10, 10 }, 0 },
        { "inside the second", { 1200, 300 }, 1 },
        { "last column of the first", { 799, 599 }, 0 },
        { "in the gap, nearer the first", { 850, 300 }, 0 },
        { "in the gap, nearer the second", { 950, 300 }, 1 },
        { "above the second", { 1300, 0 }, 1 },
        { "far left of all", { -5000, 50 }, 0 },
        { "far below the second", { 1300, 5000 }, 1 },
    };
    for (const Row& r : rows)
        EXPECT_EQ(MonitorFromPoint(r.p).MonitorNum, r.monitor) << r.name;
    const TMonitor second = Monitors()[1];
    EXPECT_EQ(second.BoundsRect, Bounds(1000, 100, 640, 480));
    EXPECT_FALSE(second.Primary);

    TForm form(nullptr);
    form.SetBounds(1100, 200, 200, 100);
    EXPECT_EQ(MonitorOfControl(&form).MonitorNum, 1);
    form.SetBounds(100, 200, 200, 100);
    EXPECT_EQ(MonitorOfControl(&form).MonitorNum, 0);
}

TEST(Monitors, WorkAreasAreWholeScreensUntilATestPutsItsOwnIn)
{
    if (!testenv::RunWithScreens({ { 0, 0, 800, 600, 96 }, { 800, 0, 640, 480, 96 } }))
        return;
    EXPECT_EQ(Monitors()[0].WorkareaRect, Bounds(0, 0, 800, 600));
    {
        // The areas go to the monitors in order, and the earlier ones come back when the object
        // goes out of scope; nested lists undo one at a time.
        const TScopedWorkAreas areas({ Rect(0, 0, 800, 560) });
        EXPECT_EQ(Monitors()[0].WorkareaRect, Rect(0, 0, 800, 560));
        EXPECT_EQ(Screen().WorkAreaRect(), Rect(0, 0, 800, 560));
        EXPECT_EQ(Monitors()[1].WorkareaRect, Bounds(800, 0, 640, 480)); // past the list: whole
        {
            const TScopedWorkAreas inner({ Rect(0, 30, 800, 600), Rect(800, 0, 1440, 440) });
            EXPECT_EQ(MonitorFromPoint({ 900, 10 }).WorkareaRect, Rect(800, 0, 1440, 440));
        }
        EXPECT_EQ(Monitors()[0].WorkareaRect, Rect(0, 0, 800, 560));
    }
    EXPECT_EQ(Screen().WorkAreaRect(), Bounds(0, 0, 800, 600));
}

TEST(Monitors, PixelsPerInchFollowTheScreen)
{
    for (const int dpi : { 96, 120, 144 }) {
        SCOPED_TRACE(dpi);
        // Each setting is its own child run; the child only checks its own value.
        const char* env = std::getenv("TESSALY_SCREEN_DPI");
        // A child inherits the variable and skips the settings that are not its own.
        if (env && std::atoi(env) != dpi)
            continue;
        setenv("TESSALY_SCREEN_DPI", std::to_string(dpi).c_str(), 1);
        const bool child = testenv::RunWithScreens({ { 0, 0, 800, 600, dpi } });
        if (!env)
            unsetenv("TESSALY_SCREEN_DPI");
        if (!child)
            continue;
        EXPECT_EQ(Screen().PixelsPerInch(), dpi);
        EXPECT_EQ(MonitorFromPoint({ 5, 5 }).PixelsPerInch, dpi);
    }
}
