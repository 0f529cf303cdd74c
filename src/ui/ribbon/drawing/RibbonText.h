#pragma once
// Text painters of the ribbon: each one measures, or measures and draws, a caption and answers
// its bounding rectangle, so that callers lay out with the same routine they paint with. GDI+
// draws anti-aliased or ClearType text when the caller asks for it and the font is an installed
// outline font; the canvas draws otherwise. Captions are UTF-8 and are never cut inside a
// character. An unknown font family falls back to "Arial"; empty captions answer (0, 0, 0, 0).

#include "ui/foundation/GdiplusBase.h"

#include "platform/canvas/Canvas.h"
#include "platform/forms/StdCtrls.h"

#include <string>

namespace ribbon {

// The caption in R; RealDraw off only measures. GDI+ measures in R and, when drawing, in a box
// 1000 wide, then shortens the caption by whole characters (ending it in "..." with Ellipsis)
// until it fits R. The canvas path measures one line at the origin and draws with DTFormat.
plat::TRect DrawCaptionText(plat::TCanvas& Canvas, plat::TAlignment Alignment, unsigned DTFormat,
    const plat::TRect& R, const std::string& Caption, plat::TFont& Font, bool Enabled, bool RealDraw,
    TAntiAlias AntiAlias, bool Ellipsis);
// Caption, or WideCaption when Caption is empty. Without anti-aliasing the height is measured
// word by word and Bottom is the text height itself. On glass the text is drawn opaque on
// BackColor through a keyed bitmap, or as a filled outline with a pale halo.
plat::TRect DrawGlassText(plat::TCanvas& Canvas, plat::TAlignment Alignment, const plat::TRect& R,
    const std::string& Caption, const std::string& WideCaption, plat::TFont& Font, bool Enabled,
    bool RealDraw, TAntiAlias AntiAlias, bool Opaque, plat::TColor BackColor, bool OnGlass);
// As DrawGlassText's measurement; Shadowed draws bold outlines over a darker copy one pixel lower.
plat::TRect DrawShadowText(plat::TCanvas& Canvas, plat::TAlignment Alignment, const plat::TRect& R,
    const std::string& Caption, const std::string& WideCaption, plat::TFont& Font, bool Enabled,
    bool RealDraw, TAntiAlias AntiAlias, plat::TColor ShadowColor, bool Shadowed);
int MeasureTextWidth(plat::TCanvas& Canvas, const std::string& Caption, const std::string& WideCaption,
    plat::TFont& Font, TAntiAlias AntiAlias);
// Writes Text at P in the canvas's (rotated) font without its "&" prefixes and underlines the
// accelerator character along the text.
void DrawVerticalAccelText(plat::TCanvas& Canvas, const std::string& Text, plat::TPoint P);

// The accelerator of Text: its visible text (prefixes stripped) and the 1-based index of the
// marked character among the visible characters, 0 when none is marked.
struct TAccelText {
    std::string Visible;
    int Index = 0;
};
TAccelText ParseAccelText(const std::string& Text);

} // namespace ribbon
