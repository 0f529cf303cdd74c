/*
 * Runs the hover glow as a step counter that a timer moves up or down and that painting reads.
 * MouseEnter and MouseLeave set the direction and make sure a timer runs; Tick moves the counter,
 * repaints the toolbar with the controls that follow its ground, and retires the timer at either
 * end. Direction and counter outlive the timer, so a pointer that returns during a fade carries on
 * from the step reached.
 */
#include "ui/ribbon/toolbar/ToolBarHoverGlow.h"

#include "ui/ribbon/toolbar/CustomToolBar.h"
#include "ui/ribbon/toolbar/ToolBarContainer.h"

#include "platform/classes/Thread.h"
#include "platform/forms/Timer.h"

TToolBarHoverGlow::TToolBarHoverGlow(TDizCustomToolBar& Bar)
    : FBar(Bar)
{
}

bool TToolBarHoverGlow::Glows() const
{
    return !FBar.ComponentState().csDesigning && FBar.Host().Policy().GlowsOnHover;
}

void TToolBarHoverGlow::StartTimer()
{
    TToolBarHoverGlowState& g = FState;
    // One timer serves both directions: while it runs, entering or leaving changes just the sign
    // of FTimeInc.
    if (g.FTimer || GlowTimerInterval() <= 0)
        return;
    g.FTimer = new plat::TTimer(&FBar);
    g.FTimer->SetInterval(static_cast<unsigned>(GlowTimerInterval()));
    g.FTimer->SetOnTimer([this](plat::TObject*) { Tick(); });
    g.FTimer->SetEnabled(true);
}

void TToolBarHoverGlow::MouseEnter()
{
    if (!Glows())
        return;
    TToolBarHoverGlowState& g = FState;
    g.FHot = true;
    StartTimer();
    g.FTimeInc = 20;
    FBar.Invalidate();
    g.FGlowState = TGlowState::gsHover;
}

void TToolBarHoverGlow::MouseLeave()
{
    if (!Glows())
        return;
    TToolBarHoverGlowState& g = FState;
    g.FHot = false;
    FBar.Invalidate();
    StartTimer();
    g.FTimeInc = -20;
    g.FGlowState = TGlowState::gsHover;
}

void TToolBarHoverGlow::Tick()
{
    TToolBarHoverGlowState& g = FState;
    g.FStepHover += g.FTimeInc;
    // The end is noticed one step past the range. From 0, steps of 20 reach 120 on the sixth tick
    // and stop; the fade then runs from 120 down to -20.
    const bool rose = g.FTimeInc > 0 && g.FStepHover > 100;
    const bool fell = g.FTimeInc < 0 && g.FStepHover < 0;
    TCustomZuzAdirAdoStyler* styler = FBar.CurrentStyler();
    const bool noHot = !styler || styler->ColorHot().Color() == plat::clNone;
    if (rose || fell || noHot) {
        if (plat::TTimer* timer = g.FTimer) {
            // This runs inside the timer's own tick: it stops now and goes after the tick.
            g.FTimer = nullptr;
            timer->SetEnabled(false);
            // The toolbar owns the timer and frees it when it goes, so the queued call frees it
            // only while the toolbar's token is still alive.
            plat::TThread::Queue([alive = FBar.AliveToken(), timer] {
                if (alive)
                    plat::Free(timer);
            });
        }
        if (fell)
            g.FGlowState = TGlowState::gsNone;
    } else {
        FBar.Invalidate();
        RepaintControls();
    }
    // This also runs on the tick that ends a rise, at step 120, where the branch above repaints
    // nothing; after a full fade the step is below 0.
    if (g.FStepHover > 0)
        for (int i = 0; i < FBar.ControlCount(); ++i)
            if (auto* container = dynamic_cast<TZuzAdirAdoContainer*>(FBar.Controls(i)))
                for (int k = 0; k < container->ControlCount(); ++k)
                    container->Controls(k)->Repaint();
}

void TToolBarHoverGlow::RepaintControls()
{
    // Our controls publish no property list; a control that lets its parent's ground show
    // through (csParentBackground) is the one whose look follows the toolbar's glow.
    for (int i = 0; i < FBar.GetToolBarControlCount(); ++i) {
        plat::TControl* c = FBar.GetToolBarControls(i);
        if (auto* container = dynamic_cast<TZuzAdirAdoContainer*>(c)) {
            container->Invalidate();
            for (int k = 0; k < container->ControlCount(); ++k)
                if (dynamic_cast<TDizGlowButton*>(container->Controls(k)))
                    container->Controls(k)->Invalidate();
        } else if (dynamic_cast<TDizGlowButton*>(c) || (c->ControlStyle() & plat::csParentBackground)) {
            c->Invalidate();
        }
    }
}
