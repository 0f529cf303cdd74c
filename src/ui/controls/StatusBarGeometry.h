#pragma once
// Where the status bar puts things, as plain functions of the panel widths and the bar's size:
// the hit-test rectangles, the painted rectangles (which differ slightly), the background,
// splitter and content boxes of a painted panel, the placement of HTML text in it, the size
// grip, and the automatic width of a panel. Painting, hit testing and the anchor test all read
// these, so what is drawn is what is hit.

#include "platform/canvas/Types.h"
#include "platform/forms/StdCtrls.h"

#include "ui/controls/StatusBarTypes.h"

#include <vector>

struct TStatusBarLayout {
    std::vector<int> Widths; // the panels' Width values, in order
    int StretchPanel = -1; // the panel that takes the free width, -1 for none
    int Width = 0; // the bar's client size
    int Height = 0;
    bool Mirrored = false; // laid out right to left: the first panel at the right end

    // The hit-test rectangle of a panel ((-1, -1, -1, -1) outside the collection): rows 1 to
    // Height - 1, the last panel (or the stretch panel) reaching to Width - 1.
    plat::TRect PanelRect(int Index) const;
    // The first panel whose hit-test rectangle spans X (edges included), else -1.
    int PanelAt(int X) const;
    // The painted rectangle: rows 0 to Height - 1, the last panel reaching to Width when no
    // panel stretches, an outer edge pulled in by one pixel.
    plat::TRect PaintRect(int Index) const;
};

// How one panel is drawn inside its painted rectangle.
struct TStatusPanelBoxes {
    plat::TRect Panel; // the painted rectangle after the border and flat-look adjustments
    plat::TRect Background; // gradient and frame
    int SplitterX = -1; // first of the two splitter columns, -1 when there is none
    plat::TRect Content; // text and images; empty when nothing fits
};

struct TStatusPanelBoxOptions {
    bool StylerBorder = false; // a styler is linked and its BorderColor is set
    bool Metro = false; // the flat look of colour tones
    bool ShowSplitter = true;
    bool FirstPanel = false;
    bool GripOnThisPanel = false; // the size grip shows and this is the last panel
    bool GripAtLeft = false; // laid out right to left: the grip sits at the panel's left end
};

TStatusPanelBoxes StatusPanelBoxes(const plat::TRect& PaintRect, const TStatusPanelBoxOptions& Options);

// The rectangle in which HTML text of XSize x YSize starts, inside a panel's content box.
plat::TRect StatusHTMLTextRect(const plat::TRect& Content, int HTMLOffsetX, plat::TAlignment Alignment,
    TVerticalPanelAlignment VAlignment, int XSize, int YSize);

// The size grip's rectangle and the top-left pixels of its six dark dots (each highlight dot sits
// one pixel below and outward of its dark dot: to the right, to the left when mirrored). Mirrored,
// for a bar laid out right to left, the grip is the mirror image in the bottom-left corner.
plat::TRect StatusSizeGripRect(int Width, int Height, bool Mirrored = false);
std::vector<plat::TPoint> StatusSizeGripDots(const plat::TRect& Grip, bool Mirrored = false);

// Whether a point of the bar lies on the size grip's hit area (the corner square as high as a
// horizontal scroll bar and as wide as its arrow; the bottom-left corner when mirrored).
bool StatusSizeGripHit(int Width, int Height, int X, int Y, bool Mirrored = false);

// The width an auto-size text panel takes for text of TextWidth pixels and an image of
// ImageWidth pixels (0 for none).
int StatusAutoTextWidth(int TextWidth, int ImageWidth, int MinWidth, bool LastWithGrip);
// The width an auto-size HTML panel takes for mark-up XSize pixels wide.
int StatusAutoHTMLWidth(int XSize, int MinWidth);
