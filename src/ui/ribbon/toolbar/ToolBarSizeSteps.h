#pragma once
// How a toolbar on a ribbon page (or in a compact window) trades width for button size: one step
// moves a run of up to three neighbouring auto-sized glow buttons one size state down (shrink) or
// up (grow). The page picks which toolbar steps next; a probe tells it what a step would free or
// need without touching a button.

#include "ui/controls/DizGlowButton.h"

#include "platform/forms/Control.h"

class TDizCustomToolBar;

class TToolBarSizeSteps {
public:
    // One step; answers the width freed (shrink) or needed (grow), 0 when nothing can change.
    // NewState receives the state the run reached. Apply false only measures.
    static int ShrinkButtons(TDizCustomToolBar& Bar, bool Apply, TButtonSizeState& NewState);
    static int GrowButtons(TDizCustomToolBar& Bar, bool Apply, TButtonSizeState& NewState);
    static int ProbeShrinkButtons(TDizCustomToolBar& Bar, TButtonSizeState& NewState)
    {
        return ShrinkButtons(Bar, false, NewState);
    }
    static int ProbeGrowButtons(TDizCustomToolBar& Bar, TButtonSizeState& NewState)
    {
        return GrowButtons(Bar, false, NewState);
    }
    static void ShrinkAllButtons(TDizCustomToolBar& Bar);
    static void GrowAllButtons(TDizCustomToolBar& Bar);
    static bool CanShrinkButton(const plat::TControl* Control, TButtonSizeState State);
    // A picture of its own or from its image list: what the glyph state would show.
    static bool ShowsPicture(TDizCustomGlowButton& Button);
    static bool CanGrowButton(const plat::TControl* Control, TButtonSizeState State);
    // A glow button's height on the toolbar: a large one reaches down to the caption band less a
    // 5-pixel margin, three small ones stacked no further.
    static void LargeButtonHeight(const TDizCustomToolBar& Bar, plat::TObject* Sender, int& W, int& H);
    // Measures the toolbar's auto-sized glow buttons again, so that their heights follow a new
    // height of the toolbar.
    static void RetakeButtonHeights(TDizCustomToolBar& Bar);
    // Installs LargeButtonHeight on a glow button entering the toolbar; the handler does nothing
    // once the toolbar is gone.
    static void HookLargeButtonHeight(TDizCustomToolBar& Bar, TDizCustomGlowButton& Button);

private:
    enum class TRun { Neighbours, Column };
    static int Step(TDizCustomToolBar& Bar, bool Apply, bool Shrink, TButtonSizeState& NewState);
    static bool CanStep(const TDizCustomToolBar& Bar);
    static int RunPhase(TDizCustomToolBar& Bar, bool Apply, bool Shrink, TButtonSizeState From, bool& Found);
};
