#pragma once
// GDI drawing primitives of the toolbar unit.

#include "platform/canvas/Canvas.h"

// Fills R with Steps solid bands (0 counts as 1) from FromColor towards ToColor, side by side
// when Horizontal, stacked otherwise; the last band stops one step short of ToColor and
// consecutive bands overlap by one pixel. System colours are resolved first.
void DrawSteppedGradient(plat::TCanvas& Canvas, plat::TColor FromColor, plat::TColor ToColor, int Steps,
    const plat::TRect& R, bool Horizontal);

// The contrast ratio of two colours by the web's accessibility guidelines (1 to 21; 4.5 for text
// to read, 3 for large text and graphics). System colours are resolved first.
double ContrastRatio(plat::TColor A, plat::TColor B);
