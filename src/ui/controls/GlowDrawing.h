#pragma once
// Free-standing drawing routines of the glow-button unit: the stepped gradient, colour scaling
// and mixing, glow halves, frames, arrows and picture drawing. They keep no state: every call
// makes the pens, brushes and paths it needs and frees them before it returns.

#include "ui/controls/ControlTypes.h"

#include "platform/canvas/Canvas.h"
#include "platform/forms/Control.h"

class TGPGraphics;
class TDizGPPicture;

// DT_HIDEPREFIX when the window of Control hides accelerator underlines, else 0.
unsigned GetHidePrefixFlag(plat::TControl* Control);
// The ribbon's DPI scale factor.
float GetDPIScale();

// Fills R with Steps solid bands (0 counts as 1) from FromColor towards ToColor; the last band
// stops one step short of ToColor and bands overlap by one pixel. System colours are resolved.
void FillSteppedGradient(plat::TCanvas& Canvas, plat::TColor FromColor, plat::TColor ToColor, int Steps,
    const plat::TRect& R, bool Horizontal);

// Band n of a Steps-band gradient (Steps > 0): each component moves n / Steps of the way from
// FromColor towards ToColor, rounded. System colours are resolved.
plat::TColor GradientStepColor(plat::TColor FromColor, plat::TColor ToColor, int n, int Steps);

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
// A downward arrow outlined through GDI+ at alpha 200 (the colour's bytes taken as they are).
void DrawArrowGDIP(plat::TCanvas& Canvas, plat::TPoint P, plat::TColor Color);

// One half of a glow face: a solid fill under an ellipse filled radially from the upper or lower
// edge's middle, or a linear gradient over R. clNone on one side takes the other colour.
void FillGlowGradient(TGPGraphics& Graphics, const plat::TRect& R, plat::TColor FromColor,
    plat::TColor ToColor, TGDIPGradient Kind, bool UpperHalf);
// Rounded outlines; Radius 0 draws a plain rectangle. Straight edges end 2 x Radius from the far
// corner and GDI+ joins them to the arcs.
void DrawRoundRect(TGPGraphics& Graphics, plat::TColor Color, int X, int Y, int W, int H, int Radius);
void DrawDottedRoundRect(TGPGraphics& Graphics, plat::TColor Color, int X, int Y, int W, int H, int Radius);
// Frames of the first, inner and last button of a joined row.
void DrawLeftFrame(TGPGraphics& Graphics, plat::TColor Color, int X, int Y, int W, int H, int Radius);
void DrawMiddleFrame(
    TGPGraphics& Graphics, plat::TColor Color, int X, int Y, int W, int H, int Radius, bool Emphasised);
void DrawRightFrame(
    TGPGraphics& Graphics, plat::TColor Color, int X, int Y, int W, int H, int Radius, bool Emphasised);

// The picture scaled into R: a bitmap picture through the canvas with its bottom-left colour
// transparent, any other format through GDI+. Raises "Could not allocate memory for image" when
// no memory is left for the picture's bytes.
void DrawPictureStretched(
    TGPGraphics& Graphics, plat::TCanvas& Canvas, const plat::TRect& R, TDizGPPicture& Picture);
// The picture at P in its own size, its source limited to MaxWidth x MaxHeight (0 = no limit).
void DrawPictureClipped(
    TGPGraphics& Graphics, plat::TPoint P, TDizGPPicture& Picture, int MaxWidth, int MaxHeight);
