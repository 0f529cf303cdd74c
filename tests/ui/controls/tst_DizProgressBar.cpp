/*
 * Checks the progress gauge on two levels. LayoutProgressGauge, GaugeText and FormatGaugeText are
 * called directly and compared with exact rectangles, colours and strings, while a real
 * TDizProgressBar is stepped, counted for repaints and, on a host form, read back pixel by pixel.
 * Its Settings() feeds the same layout and text functions, which ties the two levels together.
 * Layout and pixel tests mostly share a 128 x 18 bar, so a change in the geometry shows up in
 * both. Marquee steps are mostly made by calling the tick method, which keeps them independent of
 * time.
 */
#include "ui/controls/DizProgressBar.h"

#include "ControlHost.h"

#include <gtest/gtest.h>

#include <climits>

using namespace plat;
using controlstest::Host;
using controlstest::Rgb;

namespace {

// Counts its repaint requests, whether the window system shows the bar or not.
class CountingBar : public TDizProgressBar {
public:
    using TDizProgressBar::TDizProgressBar;
    int invalidations = 0;

    // The base call has to stay, because this class also serves the tests that read painted
    // pixels.
    void Invalidate() override
    {
        ++invalidations;
        TDizProgressBar::Invalidate();
    }
    void Repaint() override
    {
        ++invalidations;
        TDizProgressBar::Repaint();
    }
};

// A bar on a shown form with solid, easily told colours.
struct BarFixture {
    // Gradient, position text and rounding are switched off so that the middle row holds flat
    // colours only. The four level colours and the background all differ, so a single pixel tells
    // which level painted it.
    BarFixture()
    {
        bar.SetParent(&host.form);
        bar.SetBounds(10, 10, 128, 18);
        bar.SetShowGradient(false);
        bar.SetShowPosition(false);
        bar.SetRounded(false);
        bar.SetLevel0Color(clLime);
        bar.SetLevel1Color(clYellow);
        bar.SetLevel2Color(clBlue);
        bar.SetLevel3Color(clRed);
        bar.SetBackgroundColor(clWhite);
    }
    // Pixels of the bar's middle row.
    QImage Row() { return host.Grab(QRect(bar.Left(), bar.Top() + 9, bar.Width(), 1)); }
    // The host is declared before the bar, so the bar is destroyed first, while its parent form
    // still exists.
    Host host;
    CountingBar bar { nullptr };
};

// The colours 1 to 4 are only tags that show which level a piece was given. The range is left at
// its default, where a position equals its percentage, so callers can pass a percentage directly.
TGaugeSettings Horizontal(int percent)
{
    TGaugeSettings s;
    s.Level0Color = 1;
    s.Level1Color = 2;
    s.Level2Color = 3;
    s.Level3Color = 4;
    s.Position = percent;
    return s;
}

} // namespace

TEST(DizProgressBar, PercentageRoundsHalvesToEvenAndIsZeroForAnEmptyRange)
{
    // Halves go to the even neighbour: 1 of 200 is 0.5 % and gives 0, while 3 of 200 is 1.5 % and
    // gives 2. The full int range spans 4294967295, more than an int can hold, so the percentage
    // has to be worked out in a wider type.
    struct Row {
        const char* name;
        int min, max, pos, percent;
    } rows[] = {
        { "default range", 0, 100, 37, 37 },
        { "half rounds down to even", 0, 200, 1, 0 },
        { "one and a half rounds up to even", 0, 200, 3, 2 },
        { "offset range", 10, 20, 15, 50 },
        { "empty range", 5, 5, 5, 0 },
        { "full int range", INT_MIN, INT_MAX, INT_MAX, 100 },
        { "full int range bottom", INT_MIN, INT_MAX, INT_MIN, 0 },
    };
    for (const Row& r : rows) {
        TDizProgressBar bar(nullptr);
        // The range goes in before the position, because SetPosition clamps: against the default
        // maximum, INT_MAX would be cut to 100.
        bar.SetMax(r.max);
        bar.SetMin(r.min);
        bar.SetPosition(r.pos);
        EXPECT_EQ(bar.Percent(), r.percent) << r.name;
    }
}

TEST(DizProgressBar, RepaintsOnlyWhenTheShownPercentageOrBlockChanges)
{
    BarFixture f;
    f.bar.SetPosition(10);
    f.bar.invalidations = 0;
    for (int pos : { 11, 12, 13 })
        f.bar.SetPosition(pos);
    EXPECT_EQ(f.bar.invalidations, 3) << "with Max 100 every position is its own percent";

    // With this maximum one percent is 1000 positions, so 1001 and 1002 both lie in block 1 and
    // both show 1 %.
    f.bar.SetMax(100000);
    f.bar.SetPosition(1001);
    f.bar.invalidations = 0;
    f.bar.SetPosition(1002); // same block (div 1000) and same percentage
    EXPECT_EQ(f.bar.invalidations, 0);
    // Block and percentage both move from 1 to 2 here, and still only one repaint may follow.
    f.bar.SetPosition(2000); // a new block
    EXPECT_EQ(f.bar.invalidations, 1);
    // 2999 div 1000 is still 2, but 2.999 % rounds to 3, so the percentage alone has to trigger
    // the repaint.
    f.bar.SetPosition(2999); // same block, but the percentage moves from 2 to 3
    EXPECT_EQ(f.bar.invalidations, 2);
}

TEST(DizProgressBar, PositionsOutsideTheRangeAreClampedAndShown)
{
    BarFixture f;
    // Starting at 40 makes both clamped writes real changes, first to 100 and then to 0.
    f.bar.SetPosition(40);
    f.bar.invalidations = 0;
    f.bar.SetPosition(105);
    EXPECT_EQ(f.bar.Position(), 100);
    EXPECT_EQ(f.bar.invalidations, 1) << "a clamped position is drawn, never left stale";
    f.bar.SetPosition(-5);
    EXPECT_EQ(f.bar.Position(), 0);
    EXPECT_EQ(f.bar.invalidations, 2);
}

TEST(DizProgressBar, StepUpWrapsToMinAndStepDownStopsAtMin)
{
    TDizProgressBar bar(nullptr);
    // A minimum of 10 tells a wrap to Min from a wrap to zero. The upward step first reaches the
    // maximum and wraps only on the next call.
    bar.SetMin(10);
    bar.SetPosition(99);
    bar.StepUp();
    EXPECT_EQ(bar.Position(), 100);
    bar.StepUp();
    EXPECT_EQ(bar.Position(), 10);
    bar.StepDown();
    EXPECT_EQ(bar.Position(), 10);
    bar.SetPosition(12);
    bar.StepDown();
    EXPECT_EQ(bar.Position(), 11);
}

TEST(DizProgressBar, OneBarTakesTheColourPairOfItsLevel)
{
    // The limits belong to the upper level: 70 already takes level 1 and 90 level 2, while level 3
    // is kept for exactly 100.
    struct Row {
        int percent;
        TColor color;
    } rows[] = { { 1, 1 }, { 69, 1 }, { 70, 2 }, { 89, 2 }, { 90, 3 }, { 99, 3 }, { 100, 4 } };
    for (const Row& r : rows) {
        TGaugeSettings s = Horizontal(r.percent);
        // A smooth bar is one piece, so that piece's colour is the level's colour.
        s.CompletionSmooth = true;
        const TGaugeLayout layout = LayoutProgressGauge(Rect(0, 0, 128, 18), s);
        ASSERT_EQ(layout.Pieces.size(), 1u) << r.percent;
        EXPECT_EQ(layout.Pieces[0].Color, r.color) << r.percent;
    }

    BarFixture f;
    f.bar.SetCompletionSmooth(true);
    for (auto [pos, color] : { std::pair { 69, clLime }, { 70, clYellow }, { 90, clBlue }, { 100, clRed } }) {
        // Pixel 5 is inside the filled part at all four positions, so only its colour changes.
        f.bar.SetPosition(pos);
        EXPECT_EQ(f.Row().pixelColor(5, 0), Rgb(color)) << pos;
    }
}

TEST(DizProgressBar, SmoothBarLengthFollowsThePercentage)
{
    // E = 126; S = Round(P / 100 * E); the bar runs from L + 2 to L + S.
    struct Row {
        int percent;
        TRect r;
    } rows[] = { { 50, Rect(2, 2, 63, 16) }, { 100, Rect(2, 2, 126, 16) }, { 1, Rect(2, 2, 1, 16) } };
    for (const Row& row : rows) {
        TGaugeSettings s = Horizontal(row.percent);
        s.CompletionSmooth = true;
        const TGaugeLayout layout = LayoutProgressGauge(Rect(0, 0, 128, 18), s);
        ASSERT_EQ(layout.Pieces.size(), 1u);
        EXPECT_EQ(layout.Pieces[0].R, row.r) << row.percent;
    }
}

TEST(DizProgressBar, StackedPartsReachTheEndExactlyAtOneHundredPercent)
{
    TGaugeSettings s = Horizontal(80);
    s.Stacked = true;
    TGaugeLayout layout = LayoutProgressGauge(Rect(0, 0, 128, 18), s);
    ASSERT_EQ(layout.Pieces.size(), 2u);
    // Stacked parts start at 1, right inside the frame, and touch without a gap. 70 % of 126 is
    // 88.2, so the first is 88 pixels wide and ends at 89, where the second begins.
    EXPECT_EQ(layout.Pieces[0], (TGaugePiece { Rect(1, 1, 89, 17), 1, clNone })); // 0..70 %
    EXPECT_EQ(layout.Pieces[1], (TGaugePiece { Rect(89, 1, 102, 17), 2, clNone })); // 70..80 %

    s.Position = 100;
    layout = LayoutProgressGauge(Rect(0, 0, 128, 18), s);
    ASSERT_EQ(layout.Pieces.size(), 3u);
    EXPECT_EQ(layout.Pieces[2].R.Right, 127) << "the last part ends at the frame";
    EXPECT_EQ(layout.Pieces[2].Color, 3) << "level 3 is not used when stacked";

    // One percent below the first limit, the second part must not appear at all, not even empty.
    s.Position = 69;
    EXPECT_EQ(LayoutProgressGauge(Rect(0, 0, 128, 18), s).Pieces.size(), 1u);

    BarFixture f;
    f.bar.SetStacked(true);
    f.bar.SetPosition(80);
    const QImage row = f.Row();
    // The samples fall into the layout checked above: 50 in the part from 1 to 89, 95 in the part
    // from 89 to 102, and 110 beyond both.
    EXPECT_EQ(row.pixelColor(50, 0), Rgb(clLime));
    EXPECT_EQ(row.pixelColor(95, 0), Rgb(clYellow));
    EXPECT_EQ(row.pixelColor(110, 0), Rgb(clWhite));
}

TEST(DizProgressBar, BlocksAreSevenPixelsWithTwoPixelGaps)
{
    // 128 pixels: E = 126. P = 5 gives N = 6, one piece of 5 pixels; P = 50 gives N = 63, seven
    // blocks and no remainder; P = 52 gives N = 66, seven blocks and a 3-pixel remainder from 66 mod 9.
    TGaugeSettings s = Horizontal(5);
    TGaugeLayout layout = LayoutProgressGauge(Rect(0, 0, 128, 18), s);
    ASSERT_EQ(layout.Pieces.size(), 1u);
    EXPECT_EQ(layout.Pieces[0].R, Rect(2, 2, 7, 16));

    s.Position = 50;
    layout = LayoutProgressGauge(Rect(0, 0, 128, 18), s);
    ASSERT_EQ(layout.Pieces.size(), 7u);
    // Blocks repeat every 9 pixels, 7 lit and 2 empty, so the seventh runs from 56 up to, but not
    // including, 63.
    for (size_t i = 0; i < 7; ++i)
        EXPECT_EQ(layout.Pieces[i].R, Rect(2 + 9 * int(i), 2, 9 + 9 * int(i), 16)) << i;

    s.Position = 52;
    layout = LayoutProgressGauge(Rect(0, 0, 128, 18), s);
    ASSERT_EQ(layout.Pieces.size(), 8u);
    // The eighth piece starts one step after the seventh, at 2 + 7 * 9 = 65, and is cut short.
    EXPECT_EQ(layout.Pieces[7].R, Rect(65, 2, 66, 16));

    s.Position = 1; // N = 1: nothing
    EXPECT_TRUE(LayoutProgressGauge(Rect(0, 0, 128, 18), s).Pieces.empty());

    BarFixture f;
    f.bar.SetPosition(50);
    const QImage row = f.Row();
    // These are the first and last pixels of blocks one, two and seven, where an error of one
    // pixel would show.
    for (int x : { 2, 8, 11, 17, 56, 62 })
        EXPECT_EQ(row.pixelColor(x, 0), Rgb(clLime)) << x;
    // The first four samples are the gaps after blocks one and two; the rest lie beyond the last
    // block.
    for (int x : { 9, 10, 18, 19, 63, 64, 100 })
        EXPECT_EQ(row.pixelColor(x, 0), Rgb(clWhite)) << x;
}

TEST(DizProgressBar, VerticalBarsGrowFromTheBottom)
{
    TGaugeSettings s = Horizontal(50);
    s.Orientation = TGaugeOrientation::goVertical;
    s.CompletionSmooth = true;
    // 18 x 128: E = 126, S = 63: (L + 2, B - S, R - 2, B - 2).
    TGaugeLayout layout = LayoutProgressGauge(Rect(0, 0, 18, 128), s);
    ASSERT_EQ(layout.Pieces.size(), 1u);
    EXPECT_EQ(layout.Pieces[0].R, Rect(2, 65, 16, 126));
    s.CompletionSmooth = false;
    layout = LayoutProgressGauge(Rect(0, 0, 18, 128), s);
    ASSERT_EQ(layout.Pieces.size(), 7u);
    // Pieces are listed from the bottom up. The first ends at 128 - 2 = 126, and the next lies 9
    // pixels higher.
    EXPECT_EQ(layout.Pieces[0].R, Rect(2, 119, 16, 126));
    EXPECT_EQ(layout.Pieces[1].R, Rect(2, 110, 16, 117));
}

TEST(DizProgressBar, MarqueeLeavesATwentyTwoPixelWindowLit)
{
    // The window is 22 pixels wide in the middle, but the ends of the bar cut it to 10 pixels at
    // position 0 and 12 at position 100.
    struct Row {
        int pos;
        int litFrom, litTo; // inclusive
    } rows[] = { { 0, 2, 11 }, { 50, 52, 73 }, { 52, 54, 75 }, { 100, 114, 125 } };
    BarFixture f;
    // Smooth filling leaves no block gaps, which would otherwise show as background inside the lit
    // window.
    f.bar.SetCompletionSmooth(true);
    f.bar.SetInfinite(true);
    for (const Row& r : rows) {
        TGaugeSettings s = f.bar.Settings();
        s.InfinitePos = r.pos;
        const TGaugeLayout layout = LayoutProgressGauge(Rect(0, 0, 128, 18), s);
        // The bar is laid out in full and two masks then cover it on either side, so the lit
        // window is what remains between the right edge of the first and the left edge of the
        // second.
        ASSERT_EQ(layout.Masks.size(), 2u);
        EXPECT_EQ(layout.Masks[0].Right, r.litFrom) << r.pos;
        EXPECT_EQ(layout.Masks[1].Left, r.litTo + 1) << r.pos;
    }
    // Walk the real bar by its ticks (steps of 4) to each reachable position and look at it.
    for (const Row& r : rows) {
        // Ticks move by 4 from 0, so position 50 is never reached on the real bar and is checked
        // through the layout alone.
        if (r.pos % 4 != 0)
            continue;
        // A full cycle is 50 ticks, so 60 are enough to meet any reachable position, and the limit
        // ends the loop if the position never comes.
        for (int tick = 0; tick < 60 && f.bar.InfinitePos() != r.pos; ++tick)
            f.bar.MarqueeTimerTick();
        ASSERT_EQ(f.bar.InfinitePos(), r.pos);
        const QImage row = f.Row();
        for (int x = 2; x <= 125; ++x) {
            const bool lit = x >= r.litFrom && x <= r.litTo;
            EXPECT_EQ(row.pixelColor(x, 0), Rgb(lit ? clLime : clWhite)) << "pos " << r.pos << " x " << x;
        }
    }
}

TEST(DizProgressBar, MarqueeBouncesByFourAndACycleTakesFiftyTicks)
{
    TDizProgressBar bar(nullptr);
    bar.SetInfinite(true);
    bar.MarqueeTimerTick(); // a new bar starts decreasing and turns at 0
    EXPECT_EQ(bar.InfinitePos(), 0);
    std::vector<int> seen;
    for (int i = 0; i < 50; ++i) {
        bar.MarqueeTimerTick();
        seen.push_back(bar.InfinitePos());
    }
    // 25 ticks lead up to 100 and 25 back down to 0. The turn at 100 takes no extra tick, as the
    // next position is already 96.
    EXPECT_EQ(seen[0], 4);
    EXPECT_EQ(seen[24], 100);
    EXPECT_EQ(seen[25], 96);
    EXPECT_EQ(seen[49], 0);
    // Infinite := True starts again at 0 but keeps the direction.
    bar.MarqueeTimerTick();
    bar.MarqueeTimerTick();
    // The bar stands at 8 and is moving up. Setting the same value again still resets the
    // position, and the 4 after the next tick shows that the upward direction survived.
    bar.SetInfinite(true);
    EXPECT_EQ(bar.InfinitePos(), 0);
    bar.MarqueeTimerTick();
    EXPECT_EQ(bar.InfinitePos(), 4);
}

TEST(DizProgressBar, MarqueeTimerRunsExactlyWhileInfiniteAndAnimated)
{
    TDizProgressBar bar(nullptr);
    EXPECT_FALSE(bar.MarqueeTimer().Running());
    EXPECT_EQ(bar.MarqueeTimer().Interval(), 50u);
    struct Row {
        bool infinite, animated;
    } rows[] = { { true, false }, { true, true }, { false, true }, { true, true }, { false, false } };
    // The rows switch each flag off and on again on the same bar, so the timer must restart when a
    // condition returns as well as stop when one is lost.
    for (const Row& r : rows) {
        bar.SetInfinite(r.infinite);
        bar.SetAnimated(r.animated);
        EXPECT_EQ(bar.MarqueeTimer().Running(), r.infinite && r.animated) << r.infinite << r.animated;
    }
    bar.SetInfinite(true);
    bar.SetAnimated(true);
    // Here the timer itself has to fire, whereas the tests above call the tick method by hand.
    ASSERT_TRUE(testenv::waitUntil([&] { return bar.InfinitePos() > 0; }, std::chrono::seconds(2)))
        << "the running timer moves the marquee";
}

TEST(DizProgressBar, ARoundedBarShowsTheParentInItsCorners)
{
    BarFixture f;
    f.bar.SetRounded(true);
    // Position 0 leaves the inside unfilled, so the centre pixel shows the background colour.
    f.bar.SetPosition(0);
    const QImage img = f.host.Grab(f.bar);
    EXPECT_EQ(img.pixelColor(0, 0), controlstest::kFormColor);
    EXPECT_EQ(img.pixelColor(127, 17), controlstest::kFormColor);
    EXPECT_EQ(img.pixelColor(0, 9), Rgb(clGray)) << "the frame";
    EXPECT_EQ(img.pixelColor(64, 9), Rgb(clWhite));
}

TEST(DizProgressBar, GradientHalvesRunFromTheEdgesToTheMiddle)
{
    BarFixture f;
    f.bar.SetShowGradient(true);
    f.bar.SetCompletionSmooth(true);
    f.bar.SetLevel0Color(clBlack);
    f.bar.SetLevel0ColorTo(clWhite);
    f.bar.SetSteps(4);
    f.bar.SetPosition(50);
    const QImage img = f.host.Grab(f.bar);
    // The piece spans rows 2..15; its halves are 2..8 and 9..15. Top band: ColorTo; the band next
    // to the middle: three steps towards Color.
    EXPECT_EQ(img.pixelColor(10, 2), QColor(255, 255, 255));
    EXPECT_EQ(img.pixelColor(10, 8), QColor(64, 64, 64));
    // The lower half runs the other way, starting with Color at the middle. Its last band is three
    // of four steps towards ColorTo: 255 * 3 / 4 = 191.25, shown as 191.
    EXPECT_EQ(img.pixelColor(10, 9), QColor(0, 0, 0));
    EXPECT_EQ(img.pixelColor(10, 15), QColor(191, 191, 191));
}

TEST(DizProgressBar, TextShowsPercentPositionOrAUserFormat)
{
    TDizProgressBar bar(nullptr);
    bar.SetPosition(42);
    EXPECT_EQ(GaugeText(bar.Settings()), "42%");
    bar.SetShowPercentage(false);
    bar.SetMax(200);
    EXPECT_EQ(GaugeText(bar.Settings()), "42");
    // The format receives the position first and the maximum second.
    bar.SetFormat("%d of %d");
    EXPECT_EQ(GaugeText(bar.Settings()), "42 of 200");
    // The position is still 42 of 200, so the 100% below comes from marquee mode and not from the
    // position. A full bar has 126 / 9 = 14 blocks.
    bar.SetInfinite(true);
    bar.SetFormat("");
    bar.SetShowPercentage(true);
    EXPECT_EQ(GaugeText(bar.Settings()), "100%") << "the marquee shows a full bar";
    EXPECT_EQ(LayoutProgressGauge(Rect(0, 0, 128, 18), bar.Settings()).Pieces.size(), 14u)
        << "marquee mode draws the full bar in level 0 before masking";
}

TEST(DizProgressBar, UserFormatsAreFilledSafely)
{
    // The two values on offer are 7 and 100, and an index such as %1:d counts from zero. Whatever
    // they cannot fill stays as typed: other conversion letters, a third %d, index 2 or an
    // oversized width.
    struct Row {
        const char* format;
        const char* text;
    } rows[] = {
        { "%d/%d", "7/100" },
        { "%d%%", "7%" },
        { "%1:d - %0:d", "100 - 7" },
        { "[%5d]", "[    7]" },
        { "[%-4d]", "[7   ]" },
        { "[%03d]", "[007]" },
        { "[%.3d]", "[007]" },
        { "%x %X", "7 64" },
        { "%s %n %p", "%s %n %p" },
        { "%d %d %d", "7 100 %d" },
        { "%2:d", "%2:d" },
        { "%99999999999d", "%99999999999d" },
        { "100%", "100%" },
        { "", "" },
    };
    for (const Row& r : rows)
        EXPECT_EQ(FormatGaugeText(r.format, 7, 100), r.text) << r.format;
    // INT_MIN has no positive counterpart in an int, so a formatter that negates the value to
    // print its digits would overflow.
    EXPECT_EQ(FormatGaugeText("%d", INT_MIN, 0), "-2147483648");
}

TEST(DizProgressBar, AnEmptyRangeDrawsNoBarAndZeroPercent)
{
    TDizProgressBar bar(nullptr);
    // Min and Max are both 0, so the percentage must come out as 0 without dividing by the empty
    // range.
    bar.SetMax(0);
    bar.SetPosition(0);
    EXPECT_EQ(GaugeText(bar.Settings()), "0%");
    EXPECT_TRUE(LayoutProgressGauge(Rect(0, 0, 128, 18), bar.Settings()).Pieces.empty());
}

TEST(DizProgressBar, VerticalTextIsRotatedAndCentred)
{
    Host host;
    TDizProgressBar bar(nullptr);
    bar.SetParent(&host.form);
    bar.SetBounds(10, 10, 24, 150);
    bar.SetOrientation(TGaugeOrientation::goVertical);
    // An empty bar leaves the text as the dark part of the inside, which the scan below relies on.
    bar.SetPosition(0);
    bar.Font()->SetColor(clBlack);
    const QImage img = host.Grab(bar);
    QRect ink;
    // The outer two pixels are skipped so that the frame does not count as ink. Each dark pixel
    // widens the bounding box, which stays null if none is found.
    for (int y = 2; y < img.height() - 2; ++y)
        for (int x = 2; x < img.width() - 2; ++x)
            if (qRed(img.pixel(x, y)) < 128)
                ink |= QRect(x, y, 1, 1);
    ASSERT_FALSE(ink.isNull());
    EXPECT_GT(ink.height(), ink.width()) << "text reads upward";
    // The centre of a 24 x 150 bar is (12, 75); the tolerance leaves room for the shapes of the
    // glyphs.
    EXPECT_NEAR(ink.center().y(), 75, 4);
    EXPECT_NEAR(ink.center().x(), 12, 3);
}

TEST(DizProgressBar, VersionIsFixed)
{
    TDizProgressBar bar(nullptr);
    // The setter can be called but has no effect on the version read back.
    bar.SetVersion("9.9");
    EXPECT_EQ(bar.Version(), "1.3.0.1");
}
