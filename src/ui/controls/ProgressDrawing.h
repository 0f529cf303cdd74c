#pragma once
// The small drawing steps that the progress bar and the block progress bar share.

#include "platform/canvas/Canvas.h"

// Rounded as the class library rounds: halves go to the even neighbour.
int RoundToInt(double Value);
// Pen and brush in Color, then the rectangle: a solid block including its outline.
void FillWith(plat::TCanvas& Canvas, plat::TColor Color, const plat::TRect& R);
// Only the outline of the rectangle in Color, the inside left as it is.
void FrameWith(plat::TCanvas& Canvas, plat::TColor Color, const plat::TRect& R);
