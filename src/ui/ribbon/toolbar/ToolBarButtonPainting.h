#pragma once
// Where a toolbar button puts its image and caption inside the body rectangle, for each glyph
// position on horizontal and vertical toolbars. Pure arithmetic, shared by the button's painter and
// its tests.

#include "ui/menus_styles/ToolBarItems.h"

#include "platform/canvas/Types.h"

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

// The grey of a disabled glyph's pixel: the mean of its channels halved, lifted to 96..223.
int DisabledGrey(int R, int G, int B);

} // namespace ribbon
