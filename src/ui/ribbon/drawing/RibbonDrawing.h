#pragma once
// Drawing routines every ribbon painter shares: translucent gradient fills, GDI+ outlines, the
// small GDI glyphs of grips and caption buttons, images drawn through GDI+ with a keyed colour,
// the framed two-part background of toolbars and pages, the quick access toolbar's outline and
// glowing caption text. They keep no state. Routines that take a graphics object or a canvas use
// the graphics object when there is one, else one made on the canvas (anti-aliased) for the call.
//
// The colour arithmetic they use is shared with the other units: ColorToArgb, AlphaColorToArgb
// and ArgbFromBytes (GPColor.h), BlendColor (StatusPanelDrawing.h), DarkenColor (DizStyleIF.h),
// ScaleColor (GlowDrawing.h), CenterRect (MenuDrawPrimitives.h), DrawSteppedGradient
// (DrawingPrimitives.h).

#include "ui/foundation/GdiplusBase.h"

#include "platform/canvas/Canvas.h"

#include <string>

class TGPGraphics;
class TGPPen;
class TGlowButtonAppearance;

namespace plat {
class TControl;
class TCustomImageList;
class TGraphic;
} // namespace plat

namespace ribbon {

// Sets every face and border colour of the normal, hot, down and disabled states to clNone;
// null is ignored.
void ClearGlowButtonColors(TGlowButtonAppearance* Appearance);

// Vertical gradients through GDI+ on DC, the first colour at the top edge. The alpha fills take
// one row more than R.
void FillAlphaGradient(plat::HDC DC, const plat::TRect& R, plat::TColor Color, int AlphaTop, int AlphaBottom);
void FillTwoColorAlphaGradient(plat::HDC DC, const plat::TRect& R, plat::TColor ColorTop,
    plat::TColor ColorBottom, int AlphaTop, int AlphaBottom);
// Alpha 150 to 200 of Color with an opaque outline one row higher.
void FillAlphaGradientFramed(
    plat::HDC DC, const plat::TRect& R, plat::TColor Color, plat::TColor BorderColor);
// Alpha 5 to 130 of Color (the glass highlight).
void FillFadeGradient(plat::HDC DC, const plat::TRect& R, plat::TColor Color);
// Alpha 8 to 128 of a pale yellow.
void FillGlowGradient(plat::HDC DC, const plat::TRect& R);
// AlphaTop..AlphaBottom of Color up to 40 pixels before the right edge, then 18 strips 2 pixels
// wide whose alphas fall by 10 at the top and 12 at the bottom per strip; the last 4 pixels stay.
void FillAlphaGradientFadeRight(
    plat::HDC DC, const plat::TRect& R, plat::TColor Color, int AlphaTop, int AlphaBottom);

// Outlines drawn with the caller's pen.
void DrawRectPath(TGPGraphics& Graphics, const TGPPen& Pen, int X, int Y, int W, int H);
// Quarter arcs of 2 x Radius at the corners joined by the straight edges.
void DrawRoundRectPath(TGPGraphics& Graphics, const TGPPen& Pen, int X, int Y, int W, int H, int Radius);
void DrawArcPath(TGPGraphics& Graphics, const TGPPen& Pen, int X, int Y, int W, int H, float StartAngle,
    float SweepAngle, bool Close);
void DrawPathLine(TGPGraphics& Graphics, const TGPPen& Pen, int X, int Y, int DX, int DY);
// One segment in a 1-pixel pen of Color.
void DrawColorLine(plat::HDC DC, plat::TColor Color, float X, float Y, float DX, float DY);
// R's outline through its Right and Bottom edges; nothing without a graphics object or canvas.
void DrawRectOutlineGP(
    TGPGraphics* Graphics, plat::TCanvas* Canvas, plat::TColor Color, const plat::TRect& R);
// The small drop-down triangle (5, 3 and 1 pixels wide) whose top-left is P.
void DrawDropDownArrowGP(TGPGraphics* Graphics, plat::TCanvas* Canvas, plat::TColor Color, plat::TPoint P);

// GDI glyphs of pen lines.
// A raised bar three pixels wide from P1 to P2: white on the upper left, button shadow below.
void DrawGripBar(plat::TCanvas& Canvas, plat::TPoint P1, plat::TPoint P2, bool Vertical);
void DrawCloseGlyph(plat::TCanvas& Canvas, const plat::TRect& R, plat::TColor Color, int PenWidth);
void DrawMaximizeGlyph(plat::TCanvas& Canvas, const plat::TRect& R, plat::TColor Color);
void DrawRestoreGlyph(plat::TCanvas& Canvas, const plat::TRect& R, plat::TColor Color);
void DrawMinimizeGlyph(plat::TCanvas& Canvas, const plat::TRect& R, plat::TColor Color);

// Image Index of ImageList (drawn by the list, enabled or not) at P in its own size, with the
// colour of its bottom-left pixel left out. Nothing without a list, for a negative index or
// without a graphics object or canvas. Raises "Could not allocate memory for image" when no
// memory is left for the image's bytes.
void DrawImageListImageGP(TGPGraphics* Graphics, plat::TCanvas* Canvas, plat::TPoint P,
    plat::TCustomImageList* ImageList, int Index, bool Enabled);
// Graphic at P in its own size; with Transparent, a picture other than PNG leaves out the colour
// of its top-left pixel (a PNG keeps its own alpha). Raises as DrawImageListImageGP.
void DrawGraphicGP(
    TGPGraphics* Graphics, plat::TCanvas* Canvas, plat::TPoint P, plat::TGraphic* Graphic, bool Transparent);

// Top..TopTo over rows up to SplitY (its last row shared with the lower part), Bottom..BottomTo
// below it, each a 40-band gradient or a plain fill when only the first colour is set (clNone
// paints nothing); a border of Radius unless BorderColor is clNone. Only TopColor set fills R.
void DrawFramedBackground(plat::TCanvas& Canvas, const plat::TRect& R, int SplitY, plat::TColor TopColor,
    plat::TColor TopColorTo, plat::TColor BottomColor, plat::TColor BottomColorTo, plat::TColor BorderColor,
    int Radius);
// The quick access toolbar's outline in the caption: two separators in the scenic look, else a
// capsule.
void DrawQATFrame(plat::HDC DC, const plat::TRect& R);
// Glowing caption text for a composited window. The theming library is absent on this platform,
// so the theme never opens and nothing is drawn.
void DrawGlowCaptionText(plat::TControl* Control, const std::string& Text, const plat::TRect& Area,
    bool DrawQATOutline, const plat::TRect& QATRect, plat::TColor BackColor, bool Shine);

} // namespace ribbon
