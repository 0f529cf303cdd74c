#pragma once
// Caption, picture and focus frame of a glass button: where each goes for a layout, and the
// drawing of them, with GDI+ text when the font can be drawn that way and GDI text otherwise.

#include "ui/controls/ControlTypes.h"
#include "ui/controls/GlassButtonShapes.h"

#include "ui/foundation/GdiplusBase.h"

#include "platform/canvas/Canvas.h"

#include <string>

class TDizGPPicture;

struct TButtonContent {
    plat::TRect R; // (L, T, L + U, T + V)
    std::string Caption;
    TDizGPPicture* Picture = nullptr; // may be null or empty
    bool ShowCaption = true;
    plat::TFont* Font = nullptr;
    TButtonLayout Layout = TButtonLayout::blGlyphLeft;
    bool Enabled = true;
    bool Focused = false;
    TAntiAlias AntiAlias = TAntiAlias::aaClearType;
    int CornerRadius = 4;
    TButtonShape Shape = TButtonShape::btsRectangle;
    TButtonDirection Direction = TButtonDirection::bdRight;
};

// The text rectangle and the picture's place for a layout. Z and Y are the picture's width (with
// the 2-pixel spacing when there is a caption) and height, B the caption's measured box; GDI+
// text and GDI text are placed slightly differently.
struct TContentPlacement {
    TBoxF Text;
    plat::TPoint Picture;
};
TContentPlacement PlaceButtonContent(
    TButtonLayout Layout, bool GdiPlusText, bool Curved, const plat::TRect& R, int Z, int Y, const TBoxF& B);

// Where a button's caption sits across and down: towards the side an adjusted layout names,
// centred otherwise.
StringAlignment LayoutHorizontal(TButtonLayout Layout);
StringAlignment LayoutVertical(TButtonLayout Layout);

// The caption with every "\n" (either case of the n) turned into a line break.
std::string GlassCaptionText(const std::string& Caption, bool ShowCaption);
// True when the caption is drawn with GDI+: anti-aliased text asked for and a scalable,
// installed font.
bool UsesGdiPlusText(plat::TCanvas& Canvas, const plat::TFont& Font, TAntiAlias AntiAlias);

void DrawButtonContent(plat::TCanvas& Canvas, const TButtonContent& C);
