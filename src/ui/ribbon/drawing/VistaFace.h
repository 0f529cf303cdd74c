#pragma once
// The two-half faces of the ribbon: the background face of toolbars in the ribbon, the pager's
// caption bar and tab area and the ribbon pages, and the face of the small glow-style buttons
// (page scroll buttons, quick access toolbar buttons) with the borders of joined button rows.
// A clNone base colour paints nothing; a clNone second colour leaves a plain fill in the base.

#include "ui/controls/ControlTypes.h"
#include "ui/controls/GlowButtonFace.h"

#include "platform/canvas/Canvas.h"

class TGPGraphics;

namespace ribbon {

// Upper half Color..ColorTo, lower half ColorMirror..ColorMirrorTo (one flat fill of Color when
// ColorTo and ColorMirror are both clNone), then a border of radius 3 or square unless
// BorderColor is clNone. A face of odd height gives the extra row to the lower half.
void DrawVistaGradient(plat::TCanvas& Canvas, const plat::TRect& R, plat::TColor Color, plat::TColor ColorTo,
    plat::TColor ColorMirror, plat::TColor ColorMirrorTo, plat::TColor BorderColor, TGDIPGradient Gradient,
    TGDIPGradient GradientMirror, bool RoundEdges);

// One half of a button face: an underlay of Color1 (upper) or Color2 (lower) under a radial or
// linear gradient of both. R's Right and Bottom are taken as the width and height of the boxes
// (callers' rectangles start at the client origin or the face's middle).
void FillHalfGradient(plat::TCanvas* Canvas, TGPGraphics* Graphics, const plat::TRect& R, plat::TColor Color1,
    plat::TColor Color2, TGDIPGradient Kind, bool UpperHalf);
// ColorFrom at the top to ColorTo at the bottom over a ColorFrom underlay; nothing without a
// graphics object or canvas.
void FillVerticalGradientGP(TGPGraphics* Graphics, plat::TCanvas* Canvas, plat::TColor ColorFrom,
    plat::TColor ColorTo, const plat::TRect& R);

// Borders of a button standing alone and of the first, inner and last button of a joined row.
// An inner edge is shortened and pale unless the button is Hot.
void DrawButtonBorderPath(TGPGraphics& Graphics, plat::TColor Color, int X, int Y, int W, int H, int Radius);
void DrawLeftButtonBorder(TGPGraphics& Graphics, plat::TColor Color, int X, int Y, int W, int H, int Radius);
void DrawMiddleButtonBorder(TGPGraphics& Graphics, plat::TColor Color, int X, int Y, int W, int H, bool Hot);
void DrawRightButtonBorder(
    TGPGraphics& Graphics, plat::TColor Color, int X, int Y, int W, int H, int Radius, bool Hot);

// The button face in R (the client rectangle): halves overlapping by one row, then the border
// of Position. Transparent paints nothing at all.
void PaintVistaButtonFace(plat::TCanvas& Canvas, const plat::TRect& R, plat::TColor Color,
    plat::TColor ColorTo, plat::TColor ColorMirror, plat::TColor ColorMirrorTo, plat::TColor BorderColor,
    TGDIPGradient Gradient, TGDIPGradient GradientMirror, bool Transparent, bool Hot,
    TButtonPosition Position, bool DrawBorder, bool Rounded);

} // namespace ribbon
