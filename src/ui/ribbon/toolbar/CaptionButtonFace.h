#pragma once
// The face of the floating caption's close and customize buttons: pressed or hot they take the
// menu styler's root item colours, otherwise the caption band's colour with a glyph in the
// caption's text colour. Shared by the two buttons' painters and their tests.

#include "platform/canvas/Colors.h"
#include "platform/canvas/Types.h"

class TCustomZuzAdirAdoStyler;

namespace plat {
class TCanvas;
}

struct TCaptionButtonFace {
    plat::TColor Pen = plat::clBlack; // clNone: the brush's colour
    plat::TColor Brush = plat::clNone; // clNone: no frame, the caption shows through
    plat::TColor Glyph = plat::clWhite;
};

// Down wins over Hot; either needs the styler's menu styler, without one the button looks idle.
TCaptionButtonFace CaptionButtonFace(TCustomZuzAdirAdoStyler& Styler, bool Down, bool Hot);

// Frames and fills K in the face's colours; a face without a brush draws nothing.
void DrawCaptionButtonFrame(plat::TCanvas& Canvas, const plat::TRect& K, const TCaptionButtonFace& Face);
