#pragma once
// The hover glow of a toolbar on a ribbon page or in a compact window: the pointer entering makes
// the background rise to its hot colours step by step, leaving fades it out again. The timer ends
// in its own tick and is freed after it, as a glow button frees its glow timer. The toolbar holds
// one; it reads the toolbar through its public API only.

#include "ui/controls/DizGlowButton.h"

namespace plat {
class TTimer;
}
class TDizCustomToolBar;

// The hover glow's state.
struct TToolBarHoverGlowState {
    plat::TTimer* FTimer = nullptr; // the hover timer, owned by the toolbar, freed after its last tick
    bool FHot = false;
    int FTimeInc = 20;
    int FStepHover = 0;
    TGlowState FGlowState = TGlowState::gsNone;
};

class TToolBarHoverGlow {
public:
    explicit TToolBarHoverGlow(TDizCustomToolBar& Bar);
    TToolBarHoverGlow(const TToolBarHoverGlow&) = delete;
    TToolBarHoverGlow& operator=(const TToolBarHoverGlow&) = delete;

    void MouseEnter();
    void MouseLeave();
    // One step of the hover timer.
    void Tick();

    // The state tests and painting read.
    bool Hot() const { return FState.FHot; }
    int StepHover() const { return FState.FStepHover; }
    TGlowState GlowState() const { return FState.FGlowState; }
    const plat::TTimer* Timer() const { return FState.FTimer; }

private:
    bool Glows() const;
    void StartTimer();
    void RepaintControls();

    TDizCustomToolBar& FBar;
    TToolBarHoverGlowState FState;
};
