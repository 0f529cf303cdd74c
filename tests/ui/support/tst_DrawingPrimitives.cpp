#include "ui/support/DrawingPrimitives.h"
#include "ui/support/ToolBarMetrics.h"

#include <QImage>

#include <gtest/gtest.h>

#include "CanvasSurface.h"

using namespace plat;

using Surface = testpaint::CanvasSurface;

TEST(DrawSteppedGradient, BandsStepTowardsTheEndColourAndOverlapByOnePixel)
{
    // 4 bands over an extent of 40 - 1 = 39 pixels: size 9.75, offsets 0, 10, 20, 29 (halves to
    // even), each band Round(9.75) + 1 = 11 wide, so each overlaps the next by one pixel.
    Surface s(40, 10);
    DrawSteppedGradient(s.canvas, clBlack, clWhite, 4, Rect(0, 0, 40, 10), true);
    const QImage& img = s.finish();
    struct Probe {
        int x;
        int gray;
    } probes[]
        = { { 0, 0 }, { 9, 0 }, { 10, 64 }, { 19, 64 }, { 20, 128 }, { 28, 128 }, { 29, 191 }, { 39, 191 } };
    for (const Probe& p : probes)
        EXPECT_EQ(qRed(img.pixel(p.x, 5)), p.gray) << "x " << p.x;
}

TEST(DrawSteppedGradient, StackedBandsAndZeroStepsGiveOneBandOfTheStartColour)
{
    Surface s(10, 30);
    DrawSteppedGradient(s.canvas, clRed, clBlue, 0, Rect(0, 0, 10, 30), false);
    const QImage& img = s.finish();
    EXPECT_EQ(img.pixelColor(5, 0), QColor(255, 0, 0));
    EXPECT_EQ(img.pixelColor(5, 29), QColor(255, 0, 0));

    Surface v(10, 21);
    DrawSteppedGradient(v.canvas, clBtnFace, clBlack, 2, Rect(0, 0, 10, 21), false);
    const QImage& vi = v.finish();
    const QColor face = QColor::fromRgb(GetRValue(GetSysColor(COLOR_BTNFACE)),
        GetGValue(GetSysColor(COLOR_BTNFACE)), GetBValue(GetSysColor(COLOR_BTNFACE)));
    EXPECT_EQ(vi.pixelColor(5, 0), face) << "system colours are resolved";
    EXPECT_EQ(vi.pixelColor(5, 20), QColor(120, 120, 120));
}

TEST(DrawSteppedGradient, EqualColoursPaintEveryBandInThatColour)
{
    Surface s(50, 10);
    DrawSteppedGradient(s.canvas, clTeal, clTeal, 5, Rect(0, 0, 50, 10), true);
    const QImage& img = s.finish();
    for (int x = 0; x < 50; ++x)
        EXPECT_EQ(img.pixelColor(x, 5), QColor(0, 128, 128)) << "x " << x;
}

TEST(ApplySystemFont, PicksSegoeNineOrTahomaEightAndKeepsTheRest)
{
    TFont font;
    font.SetColor(clRed);
    font.SetStyle({ TFontStyle::fsBold });
    ApplySystemFont(font, true);
    EXPECT_EQ(font.Name(), "Segoe UI");
    EXPECT_EQ(font.Size(), 9);
    EXPECT_EQ(font.Color(), clRed);
    EXPECT_TRUE(font.Style().Contains(TFontStyle::fsBold));
    ApplySystemFont(font, false);
    EXPECT_EQ(font.Name(), "Tahoma");
    EXPECT_EQ(font.Size(), 8);
}
