// The floating window: its size around the toolbar, the row count changed by dragging its edges
// (6 pixels for a first step, 3 for the next one the same way), its border, and the toolbar's
// floating-rows measures.
#include "DockFixture.h"
#include "RibbonSettingsGuard.h"

#include "platform/canvas/Bitmap.h"
#include "platform/canvas/Canvas.h"

#include <QImage>
#include <QWidget>

#include <cmath>

using namespace docktest;

namespace {

// Floats one toolbar in its window at 200,150, drives the window with mouse events and reads back
// the row count and bounds. Drag presses and moves but leaves the button down, so a test can look
// at the state in mid-drag or send more moves before Release. Coordinates are relative to the
// window, whose width changes with each step, so later moves must use the new width. The paint
// tests render to a bitmap or grab the toolbar and compare pixels, ButtonGlyph finding the box of
// whatever differs from the button's face.
struct Floating : DockForm {
    explicit Floating(int Buttons = 8)
    {
        bar = AddBar(top, "F", Buttons);
        bar->SetToolBarFloating(plat::TPoint { 200, 150 });
        window = bar->FloatingState().FFloatingWindow;
    }
    void Drag(int X0, int Y0, std::initializer_list<std::pair<int, int>> Moves)
    {
        window->MouseDown(plat::TMouseButton::mbLeft, plat::ssLeft, X0, Y0);
        for (const auto& [x, y] : Moves)
            window->MouseMove(plat::ssLeft, x, y);
    }
    void Release() { window->MouseUp(plat::TMouseButton::mbLeft, plat::ssLeft, 0, 0); }
    DockBar* bar;
    TFloatingWindow* window;
};

// The caption button's glyph as drawn: what differs from the face inside the button's edge.
struct ButtonGlyph {
    // Converting to RGB32 gives pixels that can be compared directly. The face colour is read one
    // pixel inside the top left corner, so the glyph must not reach that pixel. The box starts
    // empty and grows by each differing pixel; it stays empty if nothing is drawn.
    ButtonGlyph(DockBar* Bar, const plat::TRect& Button)
        : shot(Bar->Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32))
        , face(shot.pixel(Button.Left + 1, Button.Top + 1))
    {
        for (int y = Button.Top + 1; y < Button.Bottom - 1; ++y)
            for (int x = Button.Left + 1; x < Button.Right - 1; ++x)
                if (drawn(x, y))
                    ink |= QRect(x, y, 1, 1);
    }
    bool drawn(int X, int Y) const { return shot.pixel(X, Y) != face; }
    // Must stay declared before `face`: members are initialised in declaration order and `face`
    // reads a pixel of this image.
    QImage shot;
    QRgb face;
    QRect ink;
};

} // namespace

TEST(FloatingWindow, ItSizesItselfAroundTheToolBar)
{
    Floating f;
    ASSERT_NE(f.window, nullptr);
    EXPECT_EQ(f.bar->Parent(), f.window);
    EXPECT_EQ(f.window->BorderWidth(), 2);
    // Each side takes the border plus one more pixel: 2 * (2 + 1) = 6, with the toolbar at 3. A
    // border of 4 gives 2 * (4 + 1) = 10 and puts the toolbar at 5.
    EXPECT_EQ(f.window->Width(), f.bar->Width() + 6);
    EXPECT_EQ(f.window->Height(), f.bar->Height() + 6);
    EXPECT_EQ(f.bar->Left(), 3);
    EXPECT_EQ(f.bar->Top(), 3);
    EXPECT_EQ(f.window->Left(), 200);
    EXPECT_EQ(f.window->Top(), 150);
    f.window->SetBorderWidth(4);
    EXPECT_EQ(f.window->Width(), f.bar->Width() + 10);
    EXPECT_EQ(f.bar->Left(), 5);
}

TEST(FloatingWindow, TheRightEdgeTakesSixPixelsForAStepThenThree)
{
    Floating f;
    const int max = f.bar->GetMaxFloatingRows();
    // Pulling the right edge out removes rows, so two steps in a row need a start at three: 3 to 2
    // to 1.
    ASSERT_GE(max, 3);
    f.bar->SetFloatingRows(3);
    ASSERT_EQ(f.bar->FloatingState().FFloatingRows, 3);
    const int w = f.window->Width();
    // The distance counts from the window's edge and not from the press: the pointer travels 7
    // pixels, from w - 2 to w + 5, yet only 5 of them count.
    f.Drag(w - 2, 10, { { w + 5, 10 } });
    EXPECT_TRUE(f.window->Resizing());
    EXPECT_EQ(f.bar->FloatingState().FFloatingRows, 3) << "5 pixels do nothing";
    f.window->MouseMove(plat::ssLeft, w + 6, 10);
    EXPECT_EQ(f.bar->FloatingState().FFloatingRows, 2);
    const int w2 = f.window->Width();
    EXPECT_GT(w2, w);
    // The window has grown, so the next step is measured from its new width. Two pixels past it
    // are too few and three are enough, since the direction is unchanged.
    f.window->MouseMove(plat::ssLeft, w2 + 2, 10);
    EXPECT_EQ(f.bar->FloatingState().FFloatingRows, 2);
    f.window->MouseMove(plat::ssLeft, w2 + 3, 10);
    EXPECT_EQ(f.bar->FloatingState().FFloatingRows, 1);
    f.Release();
    EXPECT_FALSE(f.window->Resizing());
}

TEST(FloatingWindow, TheLeftEdgeKeepsTheRightEdgeOnTheScreen)
{
    Floating f;
    f.bar->SetFloatingRows(2);
    const int right = f.window->Left() + f.window->Width();
    // The left edge is at 0, so x = -6 is six pixels outside it and makes one step, from two rows
    // to one.
    f.Drag(1, 10, { { -6, 10 } });
    EXPECT_EQ(f.bar->FloatingState().FFloatingRows, 1);
    // The wider window has to grow leftwards: its left falls below 200 by as much as its width
    // increases.
    EXPECT_EQ(f.window->Left() + f.window->Width(), right);
    EXPECT_LT(f.window->Left(), 200);
    f.Release();
}

TEST(FloatingWindow, TheBottomEdgeAtTheMaximumRowCountDoesNothing)
{
    Floating f;
    const int max = f.bar->GetMaxFloatingRows();
    f.bar->SetFloatingRows(max);
    ASSERT_EQ(f.bar->FloatingState().FFloatingRows, max);
    const int h = f.window->Height();
    // Both moves are well past the six pixel threshold, so it is the row limit and not the
    // distance that stops them.
    f.Drag(20, h - 1, { { 20, h + 10 }, { 20, h + 30 } });
    EXPECT_EQ(f.bar->FloatingState().FFloatingRows, max);
    EXPECT_EQ(f.window->Height(), h);
    f.Release();
}

TEST(FloatingWindow, APressAwayFromTheEdgesStartsNoResize)
{
    Floating f;
    // The press lies well inside the border, so even a 40 pixel move leaves the single row as it
    // is.
    f.Drag(20, 12, { { 60, 12 } });
    EXPECT_FALSE(f.window->Resizing());
    EXPECT_EQ(f.bar->FloatingState().FFloatingRows, 1);
}

TEST(FloatingWindow, TwoFloatingRowsWrapTheControls)
{
    Floating f;
    const int oneRowWidth = f.bar->Width();
    f.bar->SetFloatingRows(2);
    EXPECT_LT(f.bar->Width(), oneRowWidth);
    // Each floating row is as thick as the docked toolbar, while the caption is added once,
    // whatever the row count.
    EXPECT_EQ(f.bar->Height(), 2 * f.bar->SizeAtDock() + f.bar->CaptionHeight());
    // The first control marks the top row; any control with a greater top must have wrapped into
    // the second.
    int firstTop = f.bar->ToolBarControls(0)->Top(), lower = 0;
    for (int i = 0; i < f.bar->ToolBarControlCount(); ++i)
        lower += f.bar->ToolBarControls(i)->Top() > firstTop ? 1 : 0;
    EXPECT_GT(lower, 0);
    EXPECT_EQ(f.window->Height(), f.bar->Height() + 6);
}

TEST(FloatingWindow, OutOfRangeRowCountsChangeNothingAndOneControlAllowsOneRow)
{
    Floating f;
    // Valid counts run from 1 to the maximum. Both values just outside are ignored by the setter,
    // and the size calculation answers false for the same two.
    f.bar->SetFloatingRows(0);
    EXPECT_EQ(f.bar->FloatingState().FFloatingRows, 1);
    f.bar->SetFloatingRows(f.bar->GetMaxFloatingRows() + 1);
    EXPECT_EQ(f.bar->FloatingState().FFloatingRows, 1);
    int thickness = 0, length = 0;
    EXPECT_FALSE(f.bar->CalcFloatingSizeForRows(0, thickness, length));
    EXPECT_FALSE(f.bar->CalcFloatingSizeForRows(f.bar->GetMaxFloatingRows() + 1, thickness, length));
    Floating one(1);
    EXPECT_EQ(one.bar->GetMaxFloatingRows(), 1);
}

TEST(FloatingWindow, TheBorderIsPaintedInItsColourUnlessClNone)
{
    Floating f;
    plat::TBitmap shot;
    shot.SetSize(f.window->Width(), f.window->Height());
    f.window->SetColor(0xFFFFFF);
    f.window->SetBorderColor(0x0000FF);
    f.window->PaintBorder(*shot.Canvas());
    // With a border of 2 the toolbar starts at 3, so pixel 2 is the innermost one of the frame;
    // width - 3 and height - 3 are its mirror at the opposite corner.
    EXPECT_EQ(shot.Canvas()->Pixel(2, 2), 0x0000FF);
    EXPECT_EQ(shot.Canvas()->Pixel(f.window->Width() - 3, f.window->Height() - 3), 0x0000FF);
    EXPECT_EQ(shot.Canvas()->Pixel(f.window->Width() / 2, f.window->Height() / 2), 0xFFFFFF);
    f.window->SetBorderColor(plat::clNone);
    // The same bitmap is painted again without clearing, so white at 2,2 shows that this pass
    // covered the earlier border with the window's colour.
    f.window->PaintBorder(*shot.Canvas());
    EXPECT_EQ(shot.Canvas()->Pixel(2, 2), 0xFFFFFF);
}

// The floating caption's close glyph is a cross of two diagonals, 8 x 8 at 1x and grown with the
// scale: its corners are drawn, its centre too, and the middle of each edge of its box is empty (a
// filled square would have them all).
TEST(FloatingWindow, TheCloseGlyphIsACrossAtEveryScale)
{
    for (const double scale : { 1.0, 1.5, 2.0 }) {
        SCOPED_TRACE(scale);
        // Declared before the form so that it is destroyed after it, once nothing on the form can
        // still use the changed scale.
        TRibbonSettingsGuard settings;
        Floating f(3);
        SetRibbonDPIScale(static_cast<float>(scale)); // after the panel took its screen's
        f.bar->SetCaptionHeight(static_cast<int>(std::lround(16 * scale)));
        const plat::TRect k = f.bar->GetCloseButtonRect();
        // An empty button rectangle would leave no face pixel to read, so the test stops before
        // the grab.
        ASSERT_GT(k.Right - k.Left, 0);
        const ButtonGlyph glyph(f.bar, k);
        const QRect& ink = glyph.ink;
        // The expected box is 8, 12 and 16 pixels for the three scales, in captions 16, 24 and 32
        // high.
        const int size = static_cast<int>(std::lround(8 * scale));
        EXPECT_EQ(ink.width(), size);
        EXPECT_EQ(ink.height(), size);
        const auto drawn = [&](int X, int Y) { return glyph.drawn(X, Y); };
        // With an even size the centre rounds down: for a box from 0 to 7 it is 3, which still
        // lies on the diagonal from the top left.
        const QPoint c = ink.center();
        EXPECT_TRUE(drawn(ink.left(), ink.top()) && drawn(ink.right(), ink.top()));
        EXPECT_TRUE(drawn(ink.left(), ink.bottom()) && drawn(ink.right(), ink.bottom()));
        EXPECT_TRUE(drawn(c.x(), c.y()));
        EXPECT_FALSE(drawn(c.x(), ink.top()) || drawn(c.x(), ink.bottom())) << "top or bottom middle";
        EXPECT_FALSE(drawn(ink.left(), c.y()) || drawn(ink.right(), c.y())) << "left or right middle";
    }
}

// The customize button's triangle grows with the scale as the close cross does: 7 x 4 at 1x, 5
// pixels in and 10 above the button's bottom, 11 x 6 at 1.5x and 15 x 8 at 2x; a triangle pointing
// down, each row two shorter than the one above it down to a single pixel.
TEST(FloatingWindow, TheCustomizeTriangleGrowsWithTheScale)
{
    // Each width is twice the height less one (7 = 2 * 4 - 1), as rows losing a pixel at both ends
    // and finishing on a single one require.
    struct Row {
        double scale;
        QSize size;
    } rows[] = { { 1.0, { 7, 4 } }, { 1.5, { 11, 6 } }, { 2.0, { 15, 8 } } };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.scale);
        TRibbonSettingsGuard settings;
        Floating f(3);
        f.bar->SetShowOptionIndicator(true);
        SetRibbonDPIScale(static_cast<float>(r.scale)); // after the panel took its screen's
        f.bar->SetCaptionHeight(static_cast<int>(std::lround(16 * r.scale)));
        const plat::TRect k = f.bar->GetCustomizeButtonRect();
        ASSERT_GT(k.Right - k.Left, 0);
        const ButtonGlyph glyph(f.bar, k);
        const QRect& ink = glyph.ink;
        EXPECT_EQ(ink.size(), r.size);
        // The exact position is pinned only at 1x; at the larger scales size and shape alone are
        // compared.
        if (r.scale == 1.0) {
            EXPECT_EQ(ink.topLeft(), QPoint(k.Left + 5, k.Bottom - 10)) << "where it always was";
        }
        for (int y = ink.top(); y <= ink.bottom(); ++y) {
            const int row = y - ink.top();
            for (int x = ink.left(); x <= ink.right(); ++x) {
                // Row r leaves out r columns at each end. In the 7 x 4 box row 1 covers columns 1
                // to 5 and row 3 only column 3; pixels outside must be blank, so a filled box
                // fails too.
                const bool inside = x - ink.left() >= row && ink.right() - x >= row;
                EXPECT_EQ(glyph.drawn(x, y), inside) << "row " << row << ", column " << x - ink.left();
            }
        }
    }
}
