#include "ui/ribbon/pager/MinimizedRibbonWindow.h"

#include "ui/ribbon/pager/PagerFormSidePart.h"
#include "ui/ribbon/pager/RibbonPage.h"
#include "ui/ribbon/pager/RibbonPager.h"
#include "ui/ribbon/toolbar/CustomToolBar.h"

#include "platform/canvas/Canvas.h"
#include "platform/classes/Thread.h"
#include "platform/forms/CustomControl.h"
#include "platform/forms/KeyWatch.h"
#include "platform/forms/Timer.h"

namespace {

// The window's ground in its colour: what the page leaves of it is the frame.
class TMinimizedRibbonFrame : public plat::TCustomControl {
public:
    explicit TMinimizedRibbonFrame(plat::TForm* Window)
        : plat::TCustomControl(Window)
        , FWindow(Window)
    {
    }

protected:
    void Paint() override
    {
        plat::TCanvas& c = *Canvas();
        c.Brush()->SetColor(FWindow->Color());
        c.Pen()->SetColor(FWindow->Color());
        c.Rectangle(-4, -4, Width() + 4, Height() + 4);
    }

private:
    plat::TForm* FWindow;
};

} // namespace

TMinimizedRibbonWindow::TMinimizedRibbonWindow(plat::TComponent* AOwner)
    : plat::TPopupForm(AOwner)
{
    // The window decides itself when a lost activation hides it.
    SetHideOnDeactivate(false);
    FHideTimer = new plat::TTimer(this);
    FHideTimer->SetEnabled(false);
    FHideTimer->SetInterval(1);
    FHideTimer->SetOnTimer([this](plat::TObject*) { HideTimerTick(); });
    FFrame = new TMinimizedRibbonFrame(this);
    FFrame->SetParent(this);
    FFrame->SetAlign(plat::TAlign::alClient);
    SetBounds(Left(), Top(), 0, 0);
}

bool TMinimizedRibbonWindow::EscapeCloses()
{
    // Key tips showing take Escape themselves.
    TZuzAdirAdoPager* pager = ZuzAdirAdoPager;
    return pager && !pager->TabShortCutHintShowing() && !(DizPage && DizPage->ToolBarShortCutShowing());
}

void TMinimizedRibbonWindow::ClosePopup()
{
    // The pager gives the toolbars back and frees the window.
    if (ZuzAdirAdoPager)
        ZuzAdirAdoPager->FormSide().HideFloatingRibbon();
    else
        Hide();
}

TMinimizedRibbonWindow::~TMinimizedRibbonWindow()
{
    MarkDestroying();
    plat::Free(FHideTimer);
}

void TMinimizedRibbonWindow::SetWindowSize()
{
    if (!ZuzAdirAdoPager || !DizPage)
        return;
    SetBounds(Left(), Top(), DizPage->Width() + 3, DizPage->Height() + 3);
    DizPage->SetBounds(2, 0, DizPage->Width(), DizPage->Height());
    DizPage->BringToFront();
}

bool TMinimizedRibbonWindow::MayHide()
{
    return CloseQuery() && HideOnDeActivate && !(ZuzAdirAdoPager && ZuzAdirAdoPager->FormSide().BlockHide());
}

void TMinimizedRibbonWindow::DoActivate()
{
    plat::TPopupForm::DoActivate();
    if (!Visible() || !DizPage)
        return;
    if (TDizCustomToolBar* bar = DizPage->GetFirstToolBar(true))
        bar->SetFocus();
}

void TMinimizedRibbonWindow::HoldOpen()
{
    if (FHolds++ == 0) {
        FHeldHideOnDeActivate = HideOnDeActivate;
        HideOnDeActivate = false;
    }
}

void TMinimizedRibbonWindow::ReleaseHold()
{
    if (FHolds == 0 || --FHolds > 0)
        return;
    HideOnDeActivate = FHeldHideOnDeActivate;
    // The activation left while held: it went on from the compact window to elsewhere.
    if (Visible() && MayHide())
        HideWhenInactive();
}

void TMinimizedRibbonWindow::DoDeactivate()
{
    const plat::TAliveToken alive = AliveToken();
    plat::TPopupForm::DoDeactivate();
    if (!alive || !Visible() || !MayHide())
        return;
    HideWhenInactive();
}

void TMinimizedRibbonWindow::HideWhenInactive()
{
    // Where the focus went is known once the activation has moved: one loop turn later.
    plat::TThread::Queue([this, alive = AliveToken()] {
        if (!alive || !Visible() || Active())
            return;
        // A press on the pager (a tab) took the focus: the pager's own click decides.
        if (ZuzAdirAdoPager && plat::FocusedControl() == ZuzAdirAdoPager)
            return;
        FHideTimer->SetInterval(1);
        FHideTimer->SetEnabled(true);
    });
}

void TMinimizedRibbonWindow::HideTimerTick()
{
    bool canHide = true;
    TZuzAdirAdoPager* pager = ZuzAdirAdoPager;
    if (pager)
        canHide = pager->FormSide().FloatingRibbonMayHide(this);
    if (!canHide) {
        // Asked again, not at every tick.
        FHideTimer->SetInterval(RetryInterval);
        return;
    }
    const plat::TAliveToken alive = AliveToken();
    Hide();
    if (!alive)
        return;
    FHideTimer->SetEnabled(false);
    if (pager)
        pager->FormSide().FreeMinimizedRibbonWindow();
}

const TToolBarHostPolicy& TMinimizedRibbonWindow::Policy() const
{
    static constexpr TToolBarHostPolicy floatingRibbon { .ShowsPagerPage = true };
    return floatingRibbon;
}

TCustomZuzAdirAdoStyler* TMinimizedRibbonWindow::HostStyler() const
{
    return PagerLentStyler(ZuzAdirAdoPager);
}
