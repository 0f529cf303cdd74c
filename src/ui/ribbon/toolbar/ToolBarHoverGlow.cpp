#include "ui/ribbon/toolbar/ToolBarHoverGlow.h"

#include "ui/ribbon/toolbar/CustomToolBar.h"
#include "ui/ribbon/toolbar/ToolBarContainer.h"

#include "platform/classes/Thread.h"
#include "platform/forms/Timer.h"

bool TToolBarHoverGlow::Glows(const TDizCustomToolBar& Bar)
{
    return !Bar.ComponentState().csDesigning
        && (toolbarhost::IsRibbonPage(Bar.Parent()) || toolbarhost::IsCompactWindow(Bar.Parent()));
}

void TToolBarHoverGlow::StartTimer(TDizCustomToolBar& Bar)
{
    TToolBarGlowState& g = Bar.FGlow;
    if (g.FTimer || GlowTimerInterval() <= 0)
        return;
    g.FTimer = new plat::TTimer(&Bar);
    g.FTimer->SetInterval(static_cast<unsigned>(GlowTimerInterval()));
    g.FTimer->SetOnTimer([&Bar](plat::TObject*) { Tick(Bar); });
    g.FTimer->SetEnabled(true);
}

void TToolBarHoverGlow::MouseEnter(TDizCustomToolBar& Bar)
{
    if (!Glows(Bar))
        return;
    TToolBarGlowState& g = Bar.FGlow;
    g.FHot = true;
    StartTimer(Bar);
    g.FTimeInc = 20;
    Bar.Invalidate();
    g.FGlowState = TGlowState::gsHover;
}

void TToolBarHoverGlow::MouseLeave(TDizCustomToolBar& Bar)
{
    if (!Glows(Bar))
        return;
    TToolBarGlowState& g = Bar.FGlow;
    g.FHot = false;
    Bar.Invalidate();
    StartTimer(Bar);
    g.FTimeInc = -20;
    g.FGlowState = TGlowState::gsHover;
}

void TToolBarHoverGlow::Tick(TDizCustomToolBar& Bar)
{
    TToolBarGlowState& g = Bar.FGlow;
    g.FStepHover += g.FTimeInc;
    const bool rose = g.FTimeInc > 0 && g.FStepHover > 100;
    const bool fell = g.FTimeInc < 0 && g.FStepHover < 0;
    TCustomZuzAdirAdoStyler* styler = Bar.FCurrentToolBarStyler;
    const bool noHot = !styler || styler->ColorHot().Color() == plat::clNone;
    if (rose || fell || noHot) {
        if (plat::TTimer* timer = g.FTimer) {
            // This runs inside the timer's own tick: it stops now and goes after the tick.
            g.FTimer = nullptr;
            timer->SetEnabled(false);
            plat::TThread::Queue([alive = Bar.AliveToken(), timer] {
                if (alive)
                    plat::Free(timer);
            });
        }
        if (fell)
            g.FGlowState = TGlowState::gsNone;
    } else {
        Bar.Invalidate();
        RepaintControls(Bar);
    }
    if (g.FStepHover > 0)
        for (int i = 0; i < Bar.ControlCount(); ++i)
            if (auto* container = dynamic_cast<TZuzAdirAdoContainer*>(Bar.Controls(i)))
                for (int k = 0; k < container->ControlCount(); ++k)
                    container->Controls(k)->Repaint();
}

void TToolBarHoverGlow::RepaintControls(TDizCustomToolBar& Bar)
{
    // Our controls publish no property list; a control that lets its parent's ground show
    // through (csParentBackground) is the one whose look follows the toolbar's glow.
    for (int i = 0; i < Bar.GetToolBarControlCount(); ++i) {
        plat::TControl* c = Bar.GetToolBarControls(i);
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

bool TToolBarHoverGlow::Hot(const TDizCustomToolBar& Bar)
{
    return Bar.FGlow.FHot;
}

int TToolBarHoverGlow::StepHover(const TDizCustomToolBar& Bar)
{
    return Bar.FGlow.FStepHover;
}

TGlowState TToolBarHoverGlow::GlowState(const TDizCustomToolBar& Bar)
{
    return Bar.FGlow.FGlowState;
}

const plat::TTimer* TToolBarHoverGlow::Timer(const TDizCustomToolBar& Bar)
{
    return Bar.FGlow.FTimer;
}
