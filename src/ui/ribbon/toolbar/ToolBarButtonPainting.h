#pragma once
// Where a toolbar button puts its image and caption inside the body rectangle, for each glyph
// position on horizontal and vertical toolbars, and the face's colours in each state. Shared by the
// button's painters and their tests.

#include "ui/menus_styles/ToolBarItems.h"

#include "platform/canvas/Colors.h"
#include "platform/canvas/Types.h"

class TButtonAppearance;
class TRootItem;

namespace ribbon {

struct TGlyphPlace {
    int X = 0; // image's top-left
    int Y = 0;
    plat::TRect TR; // caption rectangle
    plat::TPoint P; // start of a turned caption (its right edge: it reads downwards)
    unsigned Flags = 0; // DrawText flags
};

// R is the body, H the button's height, Image and Text the image's and caption's extents, Spacing
// the gap between them (0 unless both text sides are positive). Without AutoSize a start that
// would lie before the body is moved to 1 and the caption ends in an ellipsis.
TGlyphPlace PlaceGlyphAndCaption(bool Horizontal, TGlyphPosition Position, const plat::TRect& R, int H,
    plat::TSize Image, plat::TSize Text, int Spacing, bool AutoSize);

// The states of a button face that have colours of their own.
enum class TFaceState { fsNormal, fsHot, fsDown, fsChecked };

// A face's colours in one state: the body's fill and frame, the caption, the drop-down section's
// fill (its own only while down; clNone: the body's) and the fill's direction.
struct TFaceStateColours {
    plat::TColor Fill = plat::clNone, FillTo = plat::clNone, Border = plat::clNone;
    plat::TColor Caption = plat::clNone, Section = plat::clNone, SectionTo = plat::clNone;
    bool Horizontal = false; // gradient left to right
};

// The colours of State from the appearance A, or from a menu bar's root item where Root is given
// (normal, hot and down: the checked state and the normal state's frame stay A's).
TFaceStateColours FaceStateColours(TFaceState State, const TButtonAppearance& A, TRootItem* Root = nullptr);

// The grey of a disabled glyph's pixel: the mean of its channels halved, lifted to 96..223.
int DisabledGrey(int R, int G, int B);

} // namespace ribbon
