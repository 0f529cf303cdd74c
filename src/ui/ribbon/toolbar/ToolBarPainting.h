#pragma once
// The toolbar's own painting (caption band, background, bevel, grip, right handle, caption option
// indicator, corners, border, floating caption buttons) and the mouse tracking of its right handle
// and caption option indicator with the indicator's glow. The toolbar holds one TToolBarParts; it
// reads the toolbar through its public API only, and keeps its own state here.
//
// Paint order: caption band, background (skipped for a Transparent styler), picture, bevel, MDI
// buttons (a menu bar's), grip, right handle or caption option indicator, corners, border.

#include "ui/controls/DizGlowButton.h"
#include "ui/foundation/DizGPPicture.h"

#include "platform/canvas/Bitmap.h"
#include "platform/canvas/Canvas.h"
#include "platform/forms/Control.h"
#include "platform/forms/Timer.h"

#include <memory>

class TDizCustomToolBar;
class TCustomZuzAdirAdoStyler;

// The drag grip's width along the toolbar's length: painted there, and left free by the layout.
constexpr int ToolBarDragGripWidth = 7;

// A stepped gradient drawn in place (a fill per run of lines) where the context draws one to one;
// on a scaled context kept as a picture, drawn again only when its rectangle or colours change.
struct TCachedGradient {
    void Draw(plat::TCanvas& Canvas, plat::TColor From, plat::TColor To, int Steps, const plat::TRect& R,
        bool Horizontal);

private:
    void DrawInPlace(plat::TCanvas& Canvas, plat::TColor From, plat::TColor To, int Steps,
        const plat::TRect& R, bool Horizontal);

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

// The tracked states of the right handle and the caption option indicator, the indicator's glow
// and its pictures.
struct TToolBarPaintingState {
    bool FHotPopupIndicator = false;
    bool FDownPopupIndicator = false;
    bool FCapOptIndicatorHot = false;
    bool FCapOptIndicatorDown = false;
    std::unique_ptr<TDizGPPicture> FIOptionDisabledPicture;
    std::unique_ptr<TDizGPPicture> FIOptionPicture;
    std::unique_ptr<plat::TTimer> FOptionTimer;
    int FOptionStepHover = 0;
    int FOptionStepPush = 0;
    int FOptionTimeInc = 20;
    TGlowState FOptionGlowState = TGlowState::gsNone;
    bool FParentOptionPicture = true;
    // The first paint of a docked toolbar checks, right after it, for room for hidden controls.
    bool FFirstRun = true;
};

class TToolBarParts {
public:
    explicit TToolBarParts(TDizCustomToolBar& Bar);
    TToolBarParts(const TToolBarParts&) = delete;
    TToolBarParts& operator=(const TToolBarParts&) = delete;

    // The whole toolbar on Canvas.
    void Paint(plat::TCanvas& Canvas);
    void DrawDragGrip(plat::TCanvas& Canvas);
    void DrawRightHandle(plat::TCanvas& Canvas);
    void DrawCloseButton(plat::TCanvas& Canvas);
    void DrawCustomizeButton(plat::TCanvas& Canvas);
    // Outside a paint: only the right handle's (or caption option indicator's) area repaints.
    void RepaintRightHandle();

    // Mouse on the right handle and the caption option indicator of a docked or fixed toolbar.
    void MouseDown(int X, int Y);
    void MouseMove(int X, int Y);
    void MouseUp();
    void MouseLeave();
    // The option drop-down opened from the right handle: its hot and pressed looks end.
    void ReleaseRightHandle();
    // One tick of the caption option indicator's glow (hover fades by +-20 per tick to 120 or
    // -20, push likewise).
    void OptionGlowTimer();

    // The tracked states of the right handle and the caption option indicator, and the glow.
    struct TElementStates {
        bool HandleHot = false, HandleDown = false, IndicatorHot = false, IndicatorDown = false;
        int HoverStep = 0, PushStep = 0;
        bool GlowRunning = false;
    };
    TElementStates ElementStates() const;

    // The caption option indicator's pictures (the toolbar's published properties).
    TDizGPPicture& OptionPicture() { return *FState.FIOptionPicture; }
    TDizGPPicture& OptionDisabledPicture() { return *FState.FIOptionDisabledPicture; }
    bool ParentOptionPicture() const { return FState.FParentOptionPicture; }
    void SetParentOptionPicture(bool Value);

private:
    void PaintCaptionBand(plat::TCanvas& Canvas, TCustomZuzAdirAdoStyler& Styler, const plat::TRect& CR);
    void PaintBackground(plat::TCanvas& Canvas, TCustomZuzAdirAdoStyler& Styler);
    void PaintCornersAndBorder(plat::TCanvas& Canvas, TCustomZuzAdirAdoStyler& Styler);
    void DrawHandleGlyphs(plat::TCanvas& Canvas, const plat::TRect& H, bool Embossed, plat::TColor Arrow);
    void DrawScaledHandleGlyphs(plat::TCanvas& Canvas, const plat::TRect& H, bool Embossed,
        plat::TColor Arrow, bool Chevron, float Scale);
    void DrawOptionIndicator(plat::TCanvas& Canvas, TCustomZuzAdirAdoStyler& Styler);
    void EnsureOptionTimer();

    TDizCustomToolBar& FBar;
    TToolBarPaintingState FState;
    TToolBarPaintCache FPaintCache;
};
