#pragma once
// The toolbar's own painting (caption band, background, bevel, grip, right handle, caption option
// indicator, corners, border, floating caption buttons), the mouse tracking of its right handle and
// caption option indicator with the indicator's glow, and the toolbar steps its buttons call.
// TToolBarParts is a friend of the toolbar; its functions are the toolbar's own, grouped here so
// the toolbar's header stays small.
//
// Paint order: caption band, background (skipped for a Transparent styler), picture, bevel, MDI
// buttons (a menu bar's), grip, right handle or caption option indicator, corners, border.

#include "platform/canvas/Bitmap.h"
#include "platform/canvas/Canvas.h"
#include "platform/forms/Control.h"

class TDizCustomToolBar;
class TDizCustomToolBarButton;
class TZuzAdirAdoContainer;
class TCustomZuzAdirAdoStyler;

// A stepped gradient kept as a picture: drawn again only when its rectangle or colours change, so
// a repaint of an unchanged toolbar copies it instead of filling every band.
struct TCachedGradient {
    void Draw(plat::TCanvas& Canvas, plat::TColor From, plat::TColor To, int Steps, const plat::TRect& R,
        bool Horizontal);

private:
    plat::TBitmap FBitmap;
    plat::TRect FRect;
    plat::TColor FFrom = 0, FTo = 0;
    int FSteps = -1;
    bool FHorizontal = false;
};

// What the toolbar keeps between paints.
struct TToolBarPaintCache {
    TCachedGradient Background;
    TCachedGradient Caption;
};

class TToolBarParts {
public:
    // The whole toolbar on Canvas.
    static void Paint(TDizCustomToolBar& Bar, plat::TCanvas& Canvas);
    static void DrawDragGrip(TDizCustomToolBar& Bar, plat::TCanvas& Canvas);
    static void DrawRightHandle(TDizCustomToolBar& Bar, plat::TCanvas& Canvas);
    static void DrawCloseButton(TDizCustomToolBar& Bar, plat::TCanvas& Canvas);
    static void DrawCustomizeButton(TDizCustomToolBar& Bar, plat::TCanvas& Canvas);
    // Outside a paint: only the right handle's (or caption option indicator's) area repaints.
    static void RepaintRightHandle(TDizCustomToolBar& Bar);

    // Mouse on the right handle and the caption option indicator of a docked or fixed toolbar.
    static void MouseDown(TDizCustomToolBar& Bar, int X, int Y);
    static void MouseMove(TDizCustomToolBar& Bar, int X, int Y);
    static void MouseUp(TDizCustomToolBar& Bar);
    static void MouseLeave(TDizCustomToolBar& Bar);
    // One tick of the caption option indicator's glow (hover fades by +-20 per tick to 120 or
    // -20, push likewise).
    static void OptionGlowTimer(TDizCustomToolBar& Bar);

    // The tracked states of the right handle and the caption option indicator, and the glow.
    struct TElementStates {
        bool HandleHot = false, HandleDown = false, IndicatorHot = false, IndicatorDown = false;
        int HoverStep = 0, PushStep = 0;
        bool GlowRunning = false;
    };
    static TElementStates ElementStates(const TDizCustomToolBar& Bar);

    // What a button asks of its toolbar.
    static bool MenuDropped(const TDizCustomToolBar& Bar);
    static bool MenuFocused(const TDizCustomToolBar& Bar);
    static void HideOptionWindow(TDizCustomToolBar& Bar);
    // After a click: re-placed without re-sizing, then the overflow.
    static void ArrangeAfterClick(TDizCustomToolBar& Bar);
    static void UpdateToolBarSize(TDizCustomToolBar& Bar);

private:
    static TToolBarPaintCache& PaintCache(TDizCustomToolBar& Bar);
    static void PaintCaptionBand(TDizCustomToolBar& Bar, plat::TCanvas& Canvas,
        TCustomZuzAdirAdoStyler& Styler, const plat::TRect& CR);
    static void PaintBackground(
        TDizCustomToolBar& Bar, plat::TCanvas& Canvas, TCustomZuzAdirAdoStyler& Styler);
    static void PaintCornersAndBorder(
        TDizCustomToolBar& Bar, plat::TCanvas& Canvas, TCustomZuzAdirAdoStyler& Styler);
    static void DrawHandleGlyphs(TDizCustomToolBar& Bar, plat::TCanvas& Canvas, const plat::TRect& H,
        bool Embossed, plat::TColor Arrow);
    static void DrawOptionIndicator(
        TDizCustomToolBar& Bar, plat::TCanvas& Canvas, TCustomZuzAdirAdoStyler& Styler);
    static void EnsureOptionTimer(TDizCustomToolBar& Bar);
};
