#pragma once
// How a toolbar on a ribbon page (or in a compact window) trades width for button size: one step
// moves a run of up to three neighbouring auto-sized glow buttons one size state down (shrink) or
// up (grow). The page picks which toolbar steps next; a probe tells it what a step would free or
// need without touching a button. Every toolbar owns its steps (SizeSteps()).

#include "ui/controls/DizGlowButton.h"
#include "ui/ribbon/toolbar/ToolBarSizeStepsSite.h"

#include "platform/forms/Control.h"

#include <vector>

class TDizCustomToolBar;

class TToolBarSizeSteps {
public:
    TToolBarSizeSteps(IToolBarSizeStepsSite& Site, TDizCustomToolBar& Bar)
        : FSite(Site)
        , FBar(Bar)
    {
    }

    // One step; answers the width freed (shrink) or needed (grow), 0 when nothing can change.
    // NewState receives the state the run reached. Apply false only measures.
    int ShrinkButtons(bool Apply, TButtonSizeState& NewState);
    int GrowButtons(bool Apply, TButtonSizeState& NewState);
    int ProbeShrinkButtons(TButtonSizeState& NewState) { return ShrinkButtons(false, NewState); }
    int ProbeGrowButtons(TButtonSizeState& NewState) { return GrowButtons(false, NewState); }
    void ShrinkAllButtons();
    void GrowAllButtons();
    // The largest buttons, reached the same way from any state: not every shrink step has a grow
    // step undoing it (a column's lone button shrinks alone, and growing starts only at two
    // neighbours), so the buttons grow from their smallest.
    void GrowFromSmallest();
    // Puts the toolbar's glow buttons (its controls in order, others skipped) into the given states
    // at once and arranges it: where a recorded run of steps left them, without taking the steps.
    void SetButtonStates(const std::vector<TButtonSizeState>& States);
    static bool CanShrinkButton(const plat::TControl* Control, TButtonSizeState State);
    // A picture of its own or from its image list: what the glyph state would show.
    static bool ShowsPicture(TDizCustomGlowButton& Button);
    static bool CanGrowButton(const plat::TControl* Control, TButtonSizeState State);
    // A glow button's height on the toolbar: a large one reaches down to the caption band less a
    // 5-pixel margin, three small ones stacked no further.
    void LargeButtonHeight(plat::TObject* Sender, int& W, int& H) const;
    // Measures the toolbar's auto-sized glow buttons again, so that their heights follow a new
    // height of the toolbar.
    void RetakeButtonHeights();
    // Installs LargeButtonHeight on a glow button entering the toolbar; the handler does nothing
    // once the toolbar is gone.
    void HookLargeButtonHeight(TDizCustomGlowButton& Button);

private:
    int Step(bool Apply, bool Shrink, TButtonSizeState& NewState);
    bool CanStep() const;
    int RunPhase(bool Apply, bool Shrink, TButtonSizeState From, bool& Found);

    IToolBarSizeStepsSite& FSite;
    TDizCustomToolBar& FBar;
};
