#pragma once
// The painters menus fill their rectangles with: two-colour gradients, slices of a larger
// gradient, framed and mirrored gradients, lines whose ends fade, and backgrounds with a picture.
// Each draws into the 32-bit pixel rows of Bitmap when it is given, else onto Canvas. Beside them
// the menu helpers: a rotated font, rectangle arithmetic, colour splitting and composing.

#include "ui/menus_styles/MenuTypes.h"

#include "platform/canvas/Bitmap.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/Colors.h"
#include "platform/canvas/Types.h"

class TBackground;

void DrawMenuGradient(plat::TBitmap* Bitmap, plat::TCanvas* Canvas, plat::TRect R, plat::TColor Color,
    plat::TColor ColorTo, TMenuGradientDirection Direction);
// The part of the gradient spanning Full that lies inside Clip.
void DrawMenuGradientPart(plat::TBitmap* Bitmap, plat::TCanvas* Canvas, const plat::TRect& Full,
    const plat::TRect& Clip, plat::TColor Color, plat::TColor ColorTo, TMenuGradientDirection Direction);
void DrawMenuGradientFrame(plat::TBitmap* Bitmap, plat::TCanvas* Canvas, const plat::TRect& R,
    plat::TColor Color, plat::TColor ColorTo, TMenuGradientDirection Direction, plat::TColor BorderColor,
    bool Fill);
// Upper half Color to ColorTo, lower half Mirror to MirrorTo (one gradient while Mirror is clNone).
void DrawMenuMirrorFrame(plat::TBitmap* Bitmap, plat::TCanvas* Canvas, const plat::TRect& R,
    plat::TColor Color, plat::TColor ColorTo, plat::TColor Mirror, plat::TColor MirrorTo,
    TMenuGradientDirection Direction, plat::TColor BorderColor, bool Fill);
// A separator or splitter line with a solid body and fading ends.
void DrawMenuLineGradient(plat::TBitmap* Bitmap, plat::TCanvas* Canvas, plat::TRect R, plat::TColor Color,
    plat::TColor ColorTo, TMenuGradientDirection Direction, TMenuGradientType GradientType, int GradientWidth,
    int Margin);
// Renders Background (gradient and picture) into its work bitmap, then onto Canvas at R.
void DrawMenuBackground(plat::TCanvas& Canvas, plat::TRect R, TBackground& Background, bool Fill);

// A copy of Font turned by Angle degrees (counter-clockwise); the caller owns it.
plat::HFONT CreateRotatedFont(plat::TFont& Font, int Angle);
void CenterRect(plat::TRect& R, int W, int H);
plat::TRect BitmapRect(const plat::TBitmap* Bitmap);
void SplitColor(plat::TColor Color, int& R, int& G, int& B);
plat::TColor ComposeColor(int R, int G, int B, int A);
inline int RectWidth(const plat::TRect& R)
{
    return R.Right - R.Left;
}
inline int RectHeight(const plat::TRect& R)
{
    return R.Bottom - R.Top;
}
