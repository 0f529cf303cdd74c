/*
 * Checks how ScaleBy carries a ratio m / d from a form down to nested controls and their fonts,
 * and which pixels per inch a form starts with. The expected bounds and heights of the controls
 * are written out as numbers, so a change in rounding fails here too. The last test runs through
 * RunWithScreens, because it needs a screen of 144 pixels per inch.
 */
#include "platform/canvas/Font.h"
#include "platform/forms/CustomControl.h"
#include "platform/forms/Form.h"
#include "platform/forms/StdCtrls.h"

#include "ScreenSetup.h"

#include <gtest/gtest.h>

using namespace plat;

TEST(Scaling, ScaleByScalesBoundsAndFontsOfTheControlAndItsChildrenWithMulDivRounding)
{
    struct Row {
        const char* name;
        int m, d;
        TRect panel, child; // Left, Top, Right, Bottom after scaling
        int panelFont, childFont;
    } rows[] = {
        // 15 * 5 / 4 = 18.75 -> 19; 10 * 5 / 4 = 12.5 -> 13 (half away from zero)
        { "96 to 120", 5, 4, Bounds(13, 25, 250, 125), Bounds(19, 13, 63, 38), -14, -19 },
        { "96 to 144", 3, 2, Bounds(15, 30, 300, 150), Bounds(23, 15, 75, 45), -17, -23 },
        { "120 to 96", 4, 5, Bounds(8, 16, 160, 80), Bounds(12, 8, 40, 24), -9, -12 },
        { "unchanged", 1, 1, Bounds(10, 20, 200, 100), Bounds(15, 10, 50, 30), -11, -15 },
    };
    // A new form for each row: ScaleBy changes bounds in place, so a second ratio would start from
    // rounded numbers.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        TForm form(nullptr);
        form.SetBounds(300, 200, 400, 300);
        TCustomControl panel(&form);
        panel.SetParent(&form);
        panel.SetBounds(10, 20, 200, 100);
        // Negative heights round away from zero too: -11 * 5 / 4 = -13.75 gives -14, and -11 * 3 /
        // 2 = -16.5 gives -17.
        panel.Font()->SetHeight(-11);
        TCustomControl child(&form);
        child.SetParent(&panel);
        child.SetBounds(15, 10, 50, 30);
        child.Font()->SetHeight(-15);
        form.ScaleBy(r.m, r.d);
        EXPECT_EQ(Bounds(panel.Left(), panel.Top(), panel.Width(), panel.Height()), r.panel);
        EXPECT_EQ(Bounds(child.Left(), child.Top(), child.Width(), child.Height()), r.child);
        EXPECT_EQ(panel.Font()->Height(), r.panelFont);
        EXPECT_EQ(child.Font()->Height(), r.childFont);
        // The form keeps its place and scales its size.
        EXPECT_EQ(form.Left(), 300);
        EXPECT_EQ(form.Top(), 200);
        EXPECT_EQ(form.Width(), MulDiv(400, r.m, r.d));
        // The ratio applies to a start of 96: 5 / 4 gives 120, and 4 / 5 gives 76.8, rounded to
        // 77.
        EXPECT_EQ(form.PixelsPerInch(), MulDiv(96, r.m, r.d));
    }
}

TEST(Scaling, AFontFollowingItsParentsIsScaledOnceThroughTheParent)
{
    TForm form(nullptr);
    TCustomControl panel(&form);
    panel.SetParent(&form);
    panel.Font()->SetHeight(-12);
    TCustomControl child(&form);
    child.SetParent(&panel);
    child.SetParentFont(true);
    ASSERT_EQ(child.Font()->Height(), -12);
    form.ScaleBy(3, 2);
    EXPECT_EQ(panel.Font()->Height(), -18);
    // Scaling the child's font again after its parent's would give -27 instead of -18.
    EXPECT_EQ(child.Font()->Height(), -18);
}

TEST(Scaling, AFormTakesItsScreensPixelsPerInchWhenMade)
{
    if (!testenv::RunWithScreens({ { 0, 0, 800, 600, 144 } }))
        return;
    TForm form(nullptr);
    EXPECT_EQ(form.PixelsPerInch(), 144);
    EXPECT_TRUE(form.Scaled);
    form.SetPixelsPerInch(96);
    EXPECT_EQ(form.PixelsPerInch(), 96);
}
