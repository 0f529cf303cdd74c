#include "ui/support/DrawingPrimitives.h"
#include "ui/support/ToolBarMetrics.h"

#include "platform/canvas/Gdi.h"
#include "platform/classes/SysUtils.h"

#include <QImage>

#include <algorithm>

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

// The gradient as it was first drawn: band by band, each a rectangle in a pen and brush of its colour.
void BandByBand(TCanvas& Canvas, TColor From, TColor To, int Steps, const TRect& R, bool Horizontal)
{
    Steps = std::max(Steps, 1);
    const auto from = static_cast<COLORREF>(ColorToRGB(From)), to = static_cast<COLORREF>(ColorToRGB(To));
    const double band = (Horizontal ? R.Right - 1 - R.Left : R.Bottom - 1 - R.Top) / double(Steps);
    const int size = static_cast<int>(Round(band));
    for (int i = 0; i < Steps; ++i) {
        auto step = [&](int a, int b) { return a + static_cast<int>(Round(i * (double(b - a) / Steps))); };
        const auto color = static_cast<TColor>(RGB(step(GetRValue(from), GetRValue(to)),
            step(GetGValue(from), GetGValue(to)), step(GetBValue(from), GetBValue(to))));
        Canvas.Pen()->SetColor(color);
        Canvas.Brush()->SetColor(color);
        const int o = static_cast<int>(Round(i * band));
        if (Horizontal)
            Canvas.Rectangle(R.Left + o, R.Top, R.Left + o + size + 1, R.Bottom);
        else
            Canvas.Rectangle(R.Left, R.Top + o, R.Right, R.Top + o + size + 1);
    }
}

TEST(DrawSteppedGradient, PaintsTheSamePixelsAsBandByBandRectangles)
{
    struct Case {
        TColor from, to;
        int steps;
        TRect r;
        bool horizontal, clipped;
    } cases[] = {
        { 0xFCF3EB, 0xEFD6BF, 40, Rect(0, 0, 60, 26), false, false }, // toolbar: bands outnumber rows
        { 0xFCF3EB, 0xEFD6BF, 40, Rect(3, 2, 60, 26), true, false },
        { clBtnFace, 0x8A5A3B, 128, Rect(0, 0, 90, 57), false, false }, // dock panel
        { clBlack, clWhite, 128, Rect(5, 4, 300, 40), true, false },
        { clBlack, clWhite, 7, Rect(0, 0, 80, 80), false, false }, // bands wider than a pixel
        { clRed, clBlue, 3, Rect(1, 1, 23, 9), true, false },
        { clRed, clBlue, 0, Rect(0, 0, 12, 12), true, false },
        { clTeal, clTeal, 9, Rect(0, 0, 30, 5), false, false },
        { clNavy, clYellow, 40, Rect(4, 0, 5, 60), false, false }, // one pixel across
        { clNavy, clYellow, 40, Rect(0, 6, 70, 7), true, false },
        { clNavy, clYellow, 5, Rect(2, 2, 3, 3), false, false }, // one pixel in all
        { clNavy, clYellow, 5, Rect(2, 2, 2, 20), false, false }, // nothing across
        { clNavy, clYellow, 40, Rect(10, 10, 60, 5), false, false }, // upside down
        { 0xFCF3EB, 0x3050A0, 40, Rect(0, 0, 95, 70), false, true },
        { 0xFCF3EB, 0x3050A0, 128, Rect(0, 0, 95, 70), true, true },
    };
    // Scaled, thin bands' outlines take device pixels their fills do not.
    for (const qreal scale : { 1.0, 1.25, 1.5 })
        for (const Case& c : cases) {
            Surface ours(150, 135), theirs(150, 135);
            for (Surface* s : { &ours, &theirs }) {
                s->painter->scale(scale, scale);
                if (c.clipped)
                    IntersectClipRect(s->canvas.Handle(), 7, 9, 61, 44);
            }
            DrawSteppedGradient(ours.canvas, c.from, c.to, c.steps, c.r, c.horizontal);
            BandByBand(theirs.canvas, c.from, c.to, c.steps, c.r, c.horizontal);
            EXPECT_EQ(ours.canvas.Pen()->Color(), theirs.canvas.Pen()->Color())
                << "left as the last band leaves it";
            EXPECT_EQ(ours.canvas.Brush()->Color(), theirs.canvas.Brush()->Color());
            EXPECT_TRUE(ours.finish() == theirs.finish())
                << c.steps << " bands in " << c.r.Left << "," << c.r.Top << "," << c.r.Right << ","
                << c.r.Bottom << (c.horizontal ? " side by side" : " stacked") << " at scale " << scale;
        }
}

TEST(DrawSteppedGradient, FillsOnceARunOfLinesWithoutThePenAndFallsBackForOtherPens)
{
    // A dock panel's 128 bands over 40 rows: at most one brush colour a row, and the pen
    // only set once at the end.
    Surface s(60, 40);
    int pens = 0, brushes = 0;
    s.canvas.Pen()->OnChange = [&](TObject*) { ++pens; };
    s.canvas.Brush()->OnChange = [&](TObject*) { ++brushes; };
    DrawSteppedGradient(s.canvas, 0xFCF3EB, 0x8A5A3B, 128, Rect(0, 0, 60, 40), false);
    EXPECT_LE(pens, 1);
    EXPECT_LE(brushes, 41);

    // A wide pen draws outlines the fills have not: band by band, as before.
    for (TPenStyle style : { TPenStyle::psSolid, TPenStyle::psDot }) {
        Surface ours(60, 40), theirs(60, 40);
        for (Surface* w : { &ours, &theirs }) {
            w->canvas.Pen()->SetStyle(style);
            w->canvas.Pen()->SetWidth(style == TPenStyle::psSolid ? 3 : 1);
        }
        DrawSteppedGradient(ours.canvas, clBlack, clWhite, 6, Rect(0, 0, 60, 40), true);
        BandByBand(theirs.canvas, clBlack, clWhite, 6, Rect(0, 0, 60, 40), true);
        EXPECT_TRUE(ours.finish() == theirs.finish()) << static_cast<int>(style);
    }
}

TEST(ContrastRatio, RunsFromOneForEqualColoursToTwentyOneForBlackOnWhite)
{
    struct Case {
        TColor a, b;
        double ratio;
    };
    const Case cases[] = {
        { clBlack, clWhite, 21.0 }, { clWhite, clBlack, 21.0 }, { 0x808080, 0x808080, 1.0 },
        { 0x767676, clWhite, 4.54 }, // the guidelines' lightest grey for text on white
        { 0xC67200, clWhite, 4.97 }, // a blue: red in the low byte
        { 0x0072C6, clWhite, 3.62 }, // the same bytes read the other way: an orange
    };
    for (const Case& k : cases)
        EXPECT_NEAR(ContrastRatio(k.a, k.b), k.ratio, 0.01) << std::hex << k.a << " on " << k.b;
    // A system colour is resolved first.
    EXPECT_DOUBLE_EQ(ContrastRatio(clWindow, clBlack), ContrastRatio(ColorToRGB(clWindow), clBlack));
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
