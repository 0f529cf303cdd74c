#pragma once
// Free-standing drawing routines of the glow-button unit: the stepped gradient, colour scaling
// and mixing, glow halves, frames, arrows and picture drawing. They keep no state: every call
// makes the pens, brushes and paths it needs and frees them before it returns.

#include "ui/controls/ControlTypes.h"

#include "platform/canvas/Canvas.h"
#include "platform/forms/Control.h"

// DT_HIDEPREFIX when the window of Control hides accelerator underlines, else 0.
unsigned GetHidePrefixFlag(plat::TControl* Control);
// The ribbon's DPI scale factor.
float GetDPIScale();

// Fills R with Steps solid bands (0 counts as 1) from FromColor towards ToColor; the last band
// stops one step short of ToColor and bands overlap by one pixel. System colours are resolved.
void FillSteppedGradient(plat::TCanvas& Canvas, plat::TColor FromColor, plat::TColor ToColor, int Steps,
                         const plat::TRect& R, bool Horizontal);

// A negative percentage darkens each non-zero component by that much; zero components become
// max(Percent, 0). The result carries no system-colour bits.
plat::TColor ScaleColor(plat::TColor Color, int Percent);
plat::TColor ScaleColorComponents(plat::TColor Color, int PercentR, int PercentG, int PercentB);
// Percent of Color1 over Color2 (100 = Color1, 0 = Color2); clNone on one side gives the other.
plat::TColor MixColors(plat::TColor Color1, plat::TColor Color2, int Percent);

// Limit when 0 < Limit < Size, else Size.
int LimitSize(int Limit, int Size);

// A pixel arrow of GDI lines whose top-left is P (5 x 3 pixels at scale 1.0).
void DrawArrow(plat::TCanvas& Canvas, plat::TPoint P, plat::TColor Color, TDropDownDirection Direction);
