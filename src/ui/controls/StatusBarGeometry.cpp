/*
 * Computes status bar rectangles by walking the panel widths from the first panel on, with x as
 * the running left edge. The functions keep no state, so a caller may ask in any order. For
 * painting, the rectangle from PaintRect goes into StatusPanelBoxes, whose Content then goes into
 * StatusHTMLTextRect. Right-to-left layouts are computed left to right first and mirrored at the
 * end.
 */
#include "ui/controls/StatusBarGeometry.h"

#include <algorithm>

using namespace plat;

namespace {

int OthersWidth(const std::vector<int>& widths, int except)
{
    int sum = 0;
    for (size_t i = 0; i < widths.size(); ++i)
        if (static_cast<int>(i) != except)
            sum += widths[i];
    return sum;
}

} // namespace

// With widths 50, 60, 70, panel 1 stretching and a bar 300 wide, the others take 120, so panel 1
// spans 50 to 230 and panel 2 runs from 230 to 299.
TRect TStatusBarLayout::PanelRect(int Index) const
{
    const int count = static_cast<int>(Widths.size());
    if (Index < 0 || Index >= count)
        return Rect(-1, -1, -1, -1);
    int x = 0;
    for (int i = 0; i < count; ++i) {
        const int left = x;
        int right;
        if (i == StretchPanel) {
            // When the other panels already overfill the bar, the stretch panel shrinks to zero
            // width instead of turning inside out.
            right = std::max(left + (Width - OthersWidth(Widths, i)), left);
            x += right - left;
        } else if (i == count - 1) {
            // The last panel's own width is ignored. x need not advance, since no panel follows.
            right = std::max(Width - 1, left);
        } else {
            right = left + Widths[static_cast<size_t>(i)];
            x += Widths[static_cast<size_t>(i)];
        }
        if (i != Index)
            continue;
        // Mirroring swaps the edges: in a bar 300 wide, 0 to 50 becomes 249 to 299.
        if (Mirrored)
            return Rect(Width - 1 - right, 1, Width - 1 - left, Height - 1);
        return Rect(left, 1, right, Height - 1);
    }
    return Rect(-1, -1, -1, -1);
}

int TStatusBarLayout::PanelAt(int X) const
{
    for (int i = 0; i < static_cast<int>(Widths.size()); ++i) {
        const TRect r = PanelRect(i);
        // Neighbours share their border column, and the lower index wins: with widths 50 and 60, X
        // = 50 belongs to panel 0.
        if (r.Left <= X && X <= r.Right)
            return i;
    }
    return -1;
}

TRect TStatusBarLayout::PaintRect(int Index) const
{
    const int count = static_cast<int>(Widths.size());
    if (Index < 0 || Index >= count)
        return Rect(-1, -1, -1, -1);
    int x = 0;
    for (int i = 0; i < count; ++i) {
        TRect r { x, 0, 0, Height - 1 };
        if (i == StretchPanel) {
            r.Right = std::max(r.Left + (Width - OthersWidth(Widths, i)), r.Left);
            x += r.Right - r.Left;
        } else if (i == count - 1 && StretchPanel == -1) {
            // Only without a stretch panel; otherwise that one has taken up the slack and the last
            // panel keeps its own width.
            r.Right = std::max(Width, r.Left);
        } else {
            r.Right = r.Left + Widths[static_cast<size_t>(i)];
            x += Widths[static_cast<size_t>(i)];
        }
        if (i != Index)
            continue;
        // Mirrored about Width, not Width - 1 as in PanelRect: in a bar 300 wide, 0 to 50 becomes
        // 250 to 300.
        if (Mirrored)
            r = { Width - r.Right, r.Top, Width - r.Left, r.Bottom };
        if (r.Left == 0)
            r.Left = 1;
        if (r.Right == Width - 1)
            r.Right = Width - 2;
        return r;
    }
    return Rect(-1, -1, -1, -1);
}

TStatusPanelBoxes StatusPanelBoxes(const TRect& PaintRect, const TStatusPanelBoxOptions& Options)
{
    TStatusPanelBoxes boxes;
    TRect r = PaintRect;
    if (Options.StylerBorder && !Options.Metro) {
        ++r.Top;
        --r.Bottom;
    }
    if (Options.Metro) {
        --r.Left;
        ++r.Right;
    }
    boxes.Panel = r;
    boxes.Background = r;
    if (!Options.FirstPanel && Options.ShowSplitter) {
        // Leaves the two splitter columns out of the fill. The flat look leaves them out too but
        // reports no splitter position.
        boxes.Background.Left += 2;
        if (!Options.Metro)
            boxes.SplitterX = r.Left;
    }
    // Measured from the panel box, not from the background. A panel from 100 to 200 with the grip
    // at its right end gets content from 102 to 183.
    r.Left += 2;
    r.Right -= 2;
    if (Options.GripOnThisPanel && Options.GripAtLeft)
        r.Left += 15;
    else if (Options.GripOnThisPanel)
        r.Right -= 15;
    boxes.Content = r;
    return boxes;
}

TRect StatusHTMLTextRect(const TRect& Content, int HTMLOffsetX, TAlignment Alignment,
    TVerticalPanelAlignment VAlignment, int XSize, int YSize)
{
    TRect h = Content;
    h.Left += HTMLOffsetX;
    // Only Left and Top move. Text too wide to fit stays at the left offset, whatever its
    // alignment. In a content box from 0 to 100 with offset 5, text 40 wide starts at 55 when
    // right-justified and at 32 when centred.
    if (XSize < h.Width()) {
        if (Alignment == TAlignment::taRightJustify)
            h.Left = h.Right - XSize - HTMLOffsetX;
        else if (Alignment == TAlignment::taCenter)
            h.Left += (h.Right - h.Left - XSize) / 2;
    }
    if (YSize < h.Height()) {
        if (VAlignment == TVerticalPanelAlignment::vpaCenter)
            h.Top += (h.Bottom - h.Top - YSize) / 2;
        else if (VAlignment == TVerticalPanelAlignment::vpaBottom)
            h.Top = h.Bottom - YSize;
    }
    return h;
}

TRect StatusSizeGripRect(int Width, int Height, bool Mirrored)
{
    // Columns Width - 18 .. Width - 4, or their mirror images.
    return Mirrored ? Rect(3, 0, 18, Height - 1) : Rect(Width - 18, 0, Width - 3, Height - 1);
}

std::vector<TPoint> StatusSizeGripDots(const TRect& Grip, bool Mirrored)
{
    const int b = Grip.Bottom;
    // A dot is two columns wide: mirrored, its left column is the mirror image of its right one.
    const auto x = [&](int Offset) { return Mirrored ? Grip.Right - 2 - Offset : Grip.Left + Offset; };
    // Three dots in the bottom row, two above and one on top form a triangle in the corner.
    return { { x(4), b - 5 }, { x(8), b - 5 }, { x(12), b - 5 }, { x(12), b - 9 }, { x(12), b - 13 },
        { x(8), b - 9 } };
}

bool StatusSizeGripHit(int Width, int Height, int X, int Y, bool Mirrored)
{
    constexpr int kScrollBarHeight = 17, kScrollArrowWidth = 17;
    // Flipping X lets one test serve both corners. In a 300 x 20 bar the hit columns are 284 to
    // 299 and the rows 4 to 19.
    const int x = Mirrored ? Width - 1 - X : X;
    return Y > Height - kScrollBarHeight && x > Width - kScrollArrowWidth && x < Width && Y < Height;
}

int StatusAutoTextWidth(int TextWidth, int ImageWidth, int MinWidth, bool LastWithGrip)
{
    // The minimum applies before the grip's 16 pixels are added: text 40, image 16 and minimum 80
    // give 80, or 96 with the grip.
    const int w = std::max(TextWidth + ImageWidth + 12, MinWidth);
    return LastWithGrip ? w + 16 : w;
}

int StatusAutoHTMLWidth(int XSize, int MinWidth)
{
    return std::max(XSize + 10, MinWidth);
}
