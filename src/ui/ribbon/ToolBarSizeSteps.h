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
    // A large glow button's height on the toolbar: below the caption band with a 5-pixel margin.
    static void LargeButtonHeight(const TDizCustomToolBar& Bar, plat::TObject* Sender, int& W, int& H);
    // Installs LargeButtonHeight on a glow button entering the toolbar; the handler does nothing
    // once the toolbar is gone.
    static void HookLargeButtonHeight(TDizCustomToolBar& Bar, TDizCustomGlowButton& Button);

private:
    enum class TRun { Neighbours, Column };
    static int Step(TDizCustomToolBar& Bar, bool Apply, bool Shrink, TButtonSizeState& NewState);
    static bool CanStep(const TDizCustomToolBar& Bar);
    static int RunPhase(TDizCustomToolBar& Bar, bool Apply, bool Shrink, TButtonSizeState From, bool& Found);
};
