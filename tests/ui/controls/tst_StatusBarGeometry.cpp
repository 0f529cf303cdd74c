// Panel rectangles of the status bar, computed without a window. The main window's bar is
// 533 x 25 with panels 85, 140 and 50 wide.

#include "ui/controls/StatusBarGeometry.h"

#include <gtest/gtest.h>

#include <climits>

using namespace plat;

namespace {

TStatusBarLayout MainWindowBar(int stretch = -1)
{
    return TStatusBarLayout { { 85, 140, 50 }, stretch, 533, 25 };
}

} // namespace

TEST(StatusBarGeometry, HitRectanglesOfTheMainWindowBar)
{
    const TStatusBarLayout bar = MainWindowBar();
    EXPECT_EQ(bar.PanelRect(0), Rect(0, 1, 85, 24));
    EXPECT_EQ(bar.PanelRect(1), Rect(85, 1, 225, 24));
    EXPECT_EQ(bar.PanelRect(2), Rect(225, 1, 532, 24));
    EXPECT_EQ(bar.PanelRect(3), Rect(-1, -1, -1, -1));
    EXPECT_EQ(bar.PanelRect(-1), Rect(-1, -1, -1, -1));
}

TEST(StatusBarGeometry, PanelUnderAPointTheBorderBelongingToTheLeftPanel)
{
    const TStatusBarLayout bar = MainWindowBar();
    struct Case {
        int x, panel;
    };
    for (const Case& c :
        { Case { 0, 0 }, Case { 85, 0 }, Case { 86, 1 }, Case { 225, 1 }, Case { 226, 2 }, Case { 532, 2 },
            Case { 533, -1 }, Case { 600, -1 }, Case { -1, -1 }, Case { INT_MIN, -1 }, Case { INT_MAX, -1 } })
        EXPECT_EQ(bar.PanelAt(c.x), c.panel) << "x = " << c.x;
    EXPECT_EQ((TStatusBarLayout { {}, -1, 533, 25 }).PanelAt(10), -1);
}

TEST(StatusBarGeometry, StretchPanelTakesTheFreeWidth)
{
    const TStatusBarLayout bar = MainWindowBar(1);
    EXPECT_EQ(bar.PanelRect(1), Rect(85, 1, 483, 24));
    EXPECT_EQ(bar.PanelRect(2), Rect(483, 1, 532, 24));
    // A bar narrower than the other panels leaves the stretch panel empty, not inverted.
    const TStatusBarLayout narrow { { 85, 140, 50 }, 1, 100, 25 };
    EXPECT_EQ(narrow.PanelRect(1), Rect(85, 1, 85, 24));
    // Painted, the last panel keeps its own width while a panel stretches.
    EXPECT_EQ(bar.PaintRect(2), Rect(483, 0, 533, 24));
}

TEST(StatusBarGeometry, PaintedRectanglesOfTheMainWindowBar)
{
    const TStatusBarLayout bar = MainWindowBar();
    EXPECT_EQ(bar.PaintRect(0), Rect(1, 0, 85, 24));
    EXPECT_EQ(bar.PaintRect(1), Rect(85, 0, 225, 24));
    EXPECT_EQ(bar.PaintRect(2), Rect(225, 0, 533, 24));
    // A panel ending one pixel short of the edge is pulled in one more.
    const TStatusBarLayout exact { { 85, 447, 50 }, 1, 533, 25 };
    EXPECT_EQ(exact.PaintRect(1), Rect(85, 0, 483, 24));
    const TStatusBarLayout edge { { 532, 10 }, 0, 533, 25 };
    EXPECT_EQ(edge.PaintRect(0), Rect(1, 0, 523, 24));
    EXPECT_EQ((TStatusBarLayout { { 100, 432, 1 }, 5, 533, 25 }).PaintRect(1), Rect(100, 0, 531, 24));
}

TEST(StatusBarGeometry, PanelBoxesWithTheStylerBorderSplitterAndGrip)
{
    const TStatusBarLayout bar = MainWindowBar();
    TStatusPanelBoxOptions first { true, false, true, true, false };
    const TStatusPanelBoxes b0 = StatusPanelBoxes(bar.PaintRect(0), first);
    EXPECT_EQ(b0.Background, Rect(1, 1, 85, 23));
    EXPECT_EQ(b0.SplitterX, -1);
    EXPECT_EQ(b0.Content, Rect(3, 1, 83, 23));

    TStatusPanelBoxOptions middle { true, false, true, false, false };
    const TStatusPanelBoxes b1 = StatusPanelBoxes(bar.PaintRect(1), middle);
    EXPECT_EQ(b1.Background.Left, 87);
    EXPECT_EQ(b1.SplitterX, 85);

    TStatusPanelBoxOptions last { true, false, true, false, true };
    const TStatusPanelBoxes b2 = StatusPanelBoxes(bar.PaintRect(2), last);
    EXPECT_EQ(b2.Content.Right, 516);

    // Right to left the last panel lies at the left end, its content starting after the grip.
    TStatusBarLayout mirrored = bar;
    mirrored.Mirrored = true;
    TStatusPanelBoxOptions lastAtLeft { true, false, true, true, true, true };
    const TStatusPanelBoxes m2 = StatusPanelBoxes(mirrored.PaintRect(2), lastAtLeft);
    EXPECT_EQ(m2.Content, Rect(18, 1, 306, 23));
    EXPECT_GE(m2.Content.Left, StatusSizeGripRect(533, 25, true).Right);

    // The flat look: no shrink for the border, one pixel wider on both sides, no highlight.
    TStatusPanelBoxOptions flat { true, true, true, false, false };
    const TStatusPanelBoxes f = StatusPanelBoxes(bar.PaintRect(1), flat);
    EXPECT_EQ(f.Panel, Rect(84, 0, 226, 24));
    EXPECT_EQ(f.Background, Rect(86, 0, 226, 24));
    EXPECT_EQ(f.SplitterX, -1);
}

TEST(StatusBarGeometry, HTMLTextPlacement)
{
    const TRect content = Rect(227, 1, 516, 23);
    // Centred and vertically centred: 289 wide, 22 high.
    EXPECT_EQ(
        StatusHTMLTextRect(content, 1, TAlignment::taCenter, TVerticalPanelAlignment::vpaCenter, 100, 14),
        Rect(228 + (288 - 100) / 2, 1 + (22 - 14) / 2, 516, 23));
    // Right: starts at right - width - offset.
    EXPECT_EQ(
        StatusHTMLTextRect(content, 1, TAlignment::taRightJustify, TVerticalPanelAlignment::vpaTop, 100, 14),
        Rect(516 - 100 - 1, 1, 516, 23));
    EXPECT_EQ(StatusHTMLTextRect(
                  content, 3, TAlignment::taLeftJustify, TVerticalPanelAlignment::vpaBottom, 100, 14),
        Rect(230, 23 - 14, 516, 23));
    // Text wider or higher than the box is not moved.
    EXPECT_EQ(
        StatusHTMLTextRect(content, 1, TAlignment::taCenter, TVerticalPanelAlignment::vpaCenter, 400, 40),
        Rect(228, 1, 516, 23));
}

TEST(StatusBarGeometry, SizeGripAndItsDots)
{
    const TRect grip = StatusSizeGripRect(533, 25);
    EXPECT_EQ(grip, Rect(515, 0, 530, 24));
    const std::vector<TPoint> dots = StatusSizeGripDots(grip);
    const std::vector<TPoint> expected
        = { { 519, 19 }, { 523, 19 }, { 527, 19 }, { 527, 15 }, { 527, 11 }, { 523, 15 } };
    EXPECT_EQ(dots, expected);
}

// Laid out right to left the grip is the mirror image of itself in the bottom-left corner: each
// pixel column x of the left-to-right grip shows at 532 - x, a dot's highlight to its lower left.
TEST(StatusBarGeometry, MirroredSizeGripIsTheMirrorImageInTheLeftCorner)
{
    const TRect grip = StatusSizeGripRect(533, 25, true);
    EXPECT_EQ(grip, Rect(3, 0, 18, 24));
    EXPECT_EQ(grip.Left, 533 - StatusSizeGripRect(533, 25).Right);
    const std::vector<TPoint> ltr = StatusSizeGripDots(StatusSizeGripRect(533, 25));
    const std::vector<TPoint> rtl = StatusSizeGripDots(grip, true);
    const std::vector<TPoint> expected
        = { { 12, 19 }, { 8, 19 }, { 4, 19 }, { 4, 15 }, { 4, 11 }, { 8, 15 } };
    EXPECT_EQ(rtl, expected);
    ASSERT_EQ(rtl.size(), ltr.size());
    for (size_t i = 0; i < ltr.size(); ++i) {
        // A dot's two columns x, x + 1 mirror to 531 - x, 532 - x.
        EXPECT_EQ(rtl[i].X, 531 - ltr[i].X) << i;
        EXPECT_EQ(rtl[i].Y, ltr[i].Y) << i;
    }
}

TEST(StatusBarGeometry, AutoSizeWidths)
{
    EXPECT_EQ(StatusAutoTextWidth(30, 0, 20, false), 42);
    EXPECT_EQ(StatusAutoTextWidth(30, 0, 20, true), 58);
    EXPECT_EQ(StatusAutoTextWidth(2, 0, 20, false), 20);
    EXPECT_EQ(StatusAutoTextWidth(2, 0, 20, true), 36);
    EXPECT_EQ(StatusAutoTextWidth(30, 16, 20, false), 58);
    EXPECT_EQ(StatusAutoHTMLWidth(70, 20), 80);
    EXPECT_EQ(StatusAutoHTMLWidth(5, 20), 20);
}

TEST(StatusBarGeometry, SizeGripHitArea)
{
    EXPECT_TRUE(StatusSizeGripHit(533, 25, 532, 24));
    EXPECT_TRUE(StatusSizeGripHit(533, 25, 517, 9));
    EXPECT_FALSE(StatusSizeGripHit(533, 25, 516, 20));
    EXPECT_FALSE(StatusSizeGripHit(533, 25, 520, 8));
    EXPECT_FALSE(StatusSizeGripHit(533, 25, 533, 20));
    // Mirrored: the same square in the bottom-left corner, the right corner an ordinary point.
    const struct {
        int x, y;
        bool ltr, rtl;
    } points[]
        = { { 0, 24, false, true }, { 15, 9, false, true }, { 16, 20, false, false }, { 12, 8, false, false },
              { -1, 20, false, false }, { 532, 24, true, false }, { 517, 9, true, false } };
    for (const auto& p : points) {
        EXPECT_EQ(StatusSizeGripHit(533, 25, p.x, p.y), p.ltr) << p.x << "," << p.y;
        EXPECT_EQ(StatusSizeGripHit(533, 25, p.x, p.y, true), p.rtl) << p.x << "," << p.y << " mirrored";
    }
}

// Laid out right to left, the panels take the mirrored places: the first at the right end.
TEST(StatusBarGeometry, MirroredLayoutPutsTheFirstPanelAtTheRightEnd)
{
    TStatusBarLayout bar = MainWindowBar();
    bar.Mirrored = true;
    EXPECT_EQ(bar.PanelRect(0), Rect(447, 1, 532, 24));
    EXPECT_EQ(bar.PanelRect(1), Rect(307, 1, 447, 24));
    EXPECT_EQ(bar.PanelRect(2), Rect(0, 1, 307, 24));
    EXPECT_EQ(bar.PaintRect(0), Rect(448, 0, 533, 24));
    EXPECT_EQ(bar.PaintRect(1), Rect(308, 0, 448, 24));
    EXPECT_EQ(bar.PaintRect(2), Rect(1, 0, 308, 24));
    for (const auto& [x, panel] :
        { std::pair { 532, 0 }, { 448, 0 }, { 446, 1 }, { 308, 1 }, { 306, 2 }, { 0, 2 } })
        EXPECT_EQ(bar.PanelAt(x), panel) << "x = " << x;
    bar.StretchPanel = 1;
    EXPECT_EQ(bar.PanelRect(1), Rect(49, 1, 447, 24));
    EXPECT_EQ(bar.PaintRect(2), Rect(1, 0, 50, 24));
}
