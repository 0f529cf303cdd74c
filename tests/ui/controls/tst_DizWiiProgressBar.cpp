/*
 * Checks a busy indicator made of a 3 x 3 grid of blocks, one of which is active and moves around
 * the edge. The geometry is pinned down first, and the pixel tests then use GetBlockRect to find
 * where to sample, so an error there would surface in several tests. Steps are made by calling the
 * timer's handler directly; only the loading test waits for the timer to run. The rest covers how
 * appearance changes reach the control and how block sizes follow its bounds, border and padding.
 */
#include "ui/controls/DizWiiProgressBar.h"

#include "ControlHost.h"

#include <gtest/gtest.h>

using namespace plat;
using controlstest::Host;
using controlstest::kFormColor;
using controlstest::Rgb;

namespace {

// TColor keeps blue in the high byte and red in the low one, so this is red 0, green 0x80 and blue
// 0xFF.
constexpr TColor kBlue = 0xFF8000; // the picker's colour

// The picker's indicator: 36 x 36, padding 4, solid blocks and a hollow active block.
struct PickerFixture {
    // Only the border colour of the active block is set and its fill is left alone, which is what
    // makes it a hollow frame.
    PickerFixture()
    {
        bar.SetParent(&host.form);
        bar.SetBounds(20, 20, 36, 36);
        bar.Appearance()->SetBlockColor(kBlue);
        bar.Appearance()->SetBlockBorderColorActive(kBlue);
    }
    // Runs the handler directly, because the timer of a control created in code is not running.
    void Tick() { bar.StepTimer().OnTimer()(nullptr); }
    QImage Grab() { return host.Grab(bar); }
    Host host;
    TDizWiiProgressBar bar { nullptr };
};

QPoint Centre(const TRect& r)
{
    return { (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2 };
}

} // namespace

TEST(DizWiiProgressBar, ThirtySixPixelGridHasEightPixelBlocks)
{
    TDizWiiProgressBar bar(nullptr);
    bar.SetBounds(0, 0, 36, 36);
    // The inner area loses 2 pixels on each side, 36 - 4 = 32. Two paddings of 4 leave 24, so
    // three blocks get 8 pixels each and repeat every 12.
    EXPECT_EQ(bar.GetInnerRect(), Rect(2, 2, 34, 34));
    EXPECT_EQ(bar.BlockWidth(), 8);
    EXPECT_EQ(bar.BlockHeight(), 8);
    // Column 0 is the rightmost, row 0 the bottom one.
    EXPECT_EQ(bar.GetBlockRect(0, 0), Rect(26, 26, 34, 34));
    EXPECT_EQ(bar.GetBlockRect(1, 1), Rect(14, 14, 22, 22));
    EXPECT_EQ(bar.GetBlockRect(2, 2), Rect(2, 2, 10, 10));
    // A column or row beyond 2 gives a rectangle of -1 instead of failing.
    EXPECT_EQ(bar.GetBlockRect(3, 0), Rect(-1, -1, -1, -1));
    EXPECT_EQ(bar.GetBlockRect(0, 3), Rect(-1, -1, -1, -1));
}

TEST(DizWiiProgressBar, TheActiveBlockWalksClockwiseAroundTheBorder)
{
    PickerFixture f;
    EXPECT_EQ(std::pair(f.bar.ActiveCol(), f.bar.ActiveRow()), std::pair(2, 2)) << "starts top-left";
    // Columns count from the right, so going from column 2 to 0 in row 2 moves left to right along
    // the top. Eight steps return to the start, and the centre block (1, 1) is never active.
    const std::pair<int, int> walk[]
        = { { 1, 2 }, { 0, 2 }, { 0, 1 }, { 0, 0 }, { 1, 0 }, { 2, 0 }, { 2, 1 }, { 2, 2 } };
    for (const auto& [col, row] : walk) {
        f.Tick();
        ASSERT_EQ(std::pair(f.bar.ActiveCol(), f.bar.ActiveRow()), std::pair(col, row));
        const QImage img = f.Grab();
        for (int c = 0; c < 3; ++c) {
            for (int r = 0; r < 3; ++r) {
                const TRect block = f.bar.GetBlockRect(c, r);
                const bool active = c == col && r == row;
                // The active block is a hollow frame; every other block is solid.
                EXPECT_EQ(img.pixelColor(Centre(block)), active ? kFormColor : Rgb(kBlue))
                    << "step to " << col << "," << row << " block " << c << "," << r;
                // The corner pixel is blue in both states, since the active frame has the same
                // colour as the solid blocks; only the centre tells them apart.
                EXPECT_EQ(img.pixelColor(block.Left, block.Top), Rgb(kBlue));
            }
        }
    }
}

TEST(DizWiiProgressBar, WithOnlyTheDefaultBlockColourTheActiveBlockIsNotDrawn)
{
    Host host;
    TDizWiiProgressBar bar(nullptr);
    bar.SetParent(&host.form);
    bar.SetBounds(0, 0, 36, 36);
    const QImage img = host.Grab(bar);
    EXPECT_EQ(img.pixelColor(3, 3), kFormColor) << "top-left block is active";
    EXPECT_EQ(img.pixelColor(Centre(bar.GetBlockRect(1, 1))), Rgb(0xEECF00));
    EXPECT_EQ(img.pixelColor(Centre(bar.GetBlockRect(0, 0))), Rgb(0xEECF00));
    // Blocks end at 10 and the next ones start at 14, so pixel 12 lies in the gap in both
    // directions.
    EXPECT_EQ(img.pixelColor(12, 12), kFormColor) << "the padding between blocks is not painted";
}

TEST(DizWiiProgressBar, BorderAndBackgroundFrameTheControlAndMoveTheBlocksIn)
{
    Host host;
    TDizWiiProgressBar bar(nullptr);
    bar.SetParent(&host.form);
    bar.SetBounds(0, 0, 36, 36);
    bar.Appearance()->SetBorderColor(clRed);
    bar.Appearance()->SetBackGroundColor(clWhite);
    // With both colours set, the blocks move in by one more pixel on each side, from 2 to 3.
    EXPECT_EQ(bar.GetInnerRect(), Rect(3, 3, 33, 33));
    EXPECT_EQ(bar.BlockWidth(), 7) << "(30 - 8) div 3";
    const QImage img = host.Grab(bar);
    EXPECT_EQ(img.pixelColor(0, 0), Rgb(clRed));
    EXPECT_EQ(img.pixelColor(35, 20), Rgb(clRed));
    EXPECT_EQ(img.pixelColor(1, 1), Rgb(clWhite));
    EXPECT_EQ(img.pixelColor(Centre(bar.GetBlockRect(0, 0))), Rgb(0xEECF00));
}

TEST(DizWiiProgressBar, PaddingMustBePositiveAndResizingRecomputesTheBlocks)
{
    TDizWiiProgressBar bar(nullptr);
    bar.SetBounds(0, 0, 36, 36);
    // Zero and negative paddings are refused and the earlier value of 4 stays; they are not
    // clamped to 1.
    for (int bad : { 0, -3 }) {
        bar.SetPadding(bad);
        EXPECT_EQ(bar.Padding(), 4);
    }
    bar.SetPadding(1);
    EXPECT_EQ(bar.BlockWidth(), 10) << "(32 - 2) div 3";
    // Only the width changes, so only the block width may follow. 56 div 3 is 18, and the 2 pixels
    // left over are dropped.
    bar.SetBounds(0, 0, 62, 36);
    EXPECT_EQ(bar.BlockWidth(), 18) << "(58 - 2) div 3";
    EXPECT_EQ(bar.BlockHeight(), 10);
}

TEST(DizWiiProgressBar, TimerRunsFromLoadingWhileEnabledAndNotFromCode)
{
    TDizWiiProgressBar coded(nullptr);
    EXPECT_FALSE(coded.StepTimer().Running()) << "a control made in code stays still";
    EXPECT_EQ(coded.Interval(), 120u);

    TDizWiiProgressBar loaded(nullptr);
    loaded.BeginLoading();
    // Moves the active block away from its start while loading, so that the (2, 2) below shows
    // EndLoading putting it back.
    loaded.Step();
    loaded.EndLoading();
    EXPECT_TRUE(loaded.StepTimer().Running());
    EXPECT_EQ(std::pair(loaded.ActiveCol(), loaded.ActiveRow()), std::pair(2, 2))
        << "loading starts at the top-left";
    loaded.SetEnabled(false);
    EXPECT_FALSE(loaded.StepTimer().Running());
    loaded.SetEnabled(true);
    EXPECT_TRUE(loaded.StepTimer().Running());
    loaded.SetVisible(false);
    EXPECT_TRUE(loaded.StepTimer().Running()) << "hiding does not stop it";
    // A short interval keeps the wait brief. Any move away from (2, 2) proves that the running
    // timer steps the block.
    loaded.SetInterval(10);
    ASSERT_TRUE(testenv::waitUntil([&] { return loaded.ActiveCol() != 2 || loaded.ActiveRow() != 2; }));
}

TEST(DizWiiProgressBar, AppearanceChangesRepaintAndAssigningCopiesQuietly)
{
    // Passes the call on to the base class, so that counting does not change how the control
    // repaints.
    struct Counting : TDizWiiProgressBar {
        using TDizWiiProgressBar::TDizWiiProgressBar;
        int invalidations = 0;
        void Invalidate() override
        {
            ++invalidations;
            TDizWiiProgressBar::Invalidate();
        }
    };
    Host host;
    Counting bar(nullptr);
    bar.SetParent(&host.form);
    bar.invalidations = 0;
    int changes = 0;
    // The control's own handler is captured before it is replaced and is called from the new one.
    // Without that call the control would no longer hear of changes, and invalidations would stay
    // at 0.
    bar.Appearance()->OnChange = [&, inner = bar.Appearance()->OnChange](TObject* s) {
        ++changes;
        inner(s);
    };
    bar.Appearance()->SetBlockColor(clRed);
    // Writing an equal colour must not notify, so both counters stay at 1.
    bar.Appearance()->SetBlockColor(clRed);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(bar.invalidations, 1);

    TBlockAppearance other;
    other.SetBlockColorTo(clBlue);
    other.SetDirection(TWiiGradientDirection::gdVertical);
    // The fields are copied without raising OnChange. The red set earlier is overwritten by the
    // default block colour of the other object, which shows that untouched values are copied too.
    bar.SetAppearance(other);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(bar.Appearance()->BlockColorTo(), clBlue);
    EXPECT_EQ(bar.Appearance()->BlockColor(), 0xEECF00) << "every colour is copied";
    EXPECT_EQ(bar.Appearance()->Direction(), TWiiGradientDirection::gdVertical);
}

TEST(DizWiiProgressBar, BlockGradientBandsStopOneStepShortOfTheEndColour)
{
    Host host;
    TDizWiiProgressBar bar(nullptr);
    bar.SetParent(&host.form);
    bar.SetBounds(0, 0, 50, 50); // inner 46, blocks (46 - 8) div 3 = 12
    bar.Appearance()->SetBlockColor(clBlack);
    bar.Appearance()->SetBlockColorTo(clWhite);
    // Block (0, 0) is sampled because the active block starts at (2, 2) and is not drawn as a
    // solid one.
    const TRect b = bar.GetBlockRect(0, 0);
    const QImage img = host.Grab(bar);
    // 64 bands over 11 pixels, later bands painting over earlier ones: the left edge is nearly
    // black, each pixel further right is lighter, and the last pixel is short of white.
    EXPECT_LT(qRed(img.pixel(b.Left, b.Top + 5)), 16);
    EXPECT_GT(qRed(img.pixel(b.Left + 6, b.Top + 5)), qRed(img.pixel(b.Left + 2, b.Top + 5)));
    EXPECT_LT(qRed(img.pixel(b.Right - 1, b.Top + 5)), 255);
    EXPECT_GT(qRed(img.pixel(b.Right - 1, b.Top + 5)), 200);
}

TEST(DizWiiProgressBar, VersionIsFixed)
{
    TDizWiiProgressBar bar(nullptr);
    bar.SetVersion("2");
    EXPECT_EQ(bar.Version(), "1.0.1.0");
    EXPECT_EQ(bar.GetVersionNr(), 0x01000100u);
}
