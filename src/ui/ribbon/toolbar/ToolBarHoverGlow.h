#pragma once
// The hover glow of a toolbar on a ribbon page or in a compact window: the pointer entering makes
// the background rise to its hot colours step by step, leaving fades it out again. The timer ends
// in its own tick and is freed after it, as a glow button frees its glow timer.

#include "ui/controls/DizGlowButton.h"

namespace plat {
class TTimer;
}
class TDizCustomToolBar;

class TToolBarHoverGlow {
public:
    static void MouseEnter(TDizCustomToolBar& Bar);
    static void MouseLeave(TDizCustomToolBar& Bar);
    // One step of the hover timer.
    static void Tick(TDizCustomToolBar& Bar);

    // The state tests and painting read.
    static bool Hot(const TDizCustomToolBar& Bar);
    static int StepHover(const TDizCustomToolBar& Bar);
    static TGlowState GlowState(const TDizCustomToolBar& Bar);
    static const plat::TTimer* Timer(const TDizCustomToolBar& Bar);

private:
    static bool Glows(const TDizCustomToolBar& Bar);
    static void StartTimer(TDizCustomToolBar& Bar);
    static void RepaintControls(TDizCustomToolBar& Bar);
};
