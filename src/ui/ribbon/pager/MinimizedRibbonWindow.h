#pragma once
// The floating ribbon of a collapsed pager: a popup just below the tabs showing a clone of the
// active page, to which the page's toolbars move while it shows. It frames the page, gives the
// first toolbar the focus when activated, and after losing the activation hides itself on the
// next tick of its timer (unless the pager's OnFloatingRibbonHide refuses, in which case it asks
// again every 100 ms), then has the pager give the toolbars back and free it.

#include "ui/ribbon/toolbar/ToolBarHost.h"

#include "platform/forms/PopupForm.h"

class TZuzAdirAdoPager;
class TDizPage;
namespace plat {
class TCustomControl;
class TTimer;
} // namespace plat

class TMinimizedRibbonWindow : public plat::TPopupForm, public TNoToolBarHost {
public:
    explicit TMinimizedRibbonWindow(plat::TComponent* AOwner);
    ~TMinimizedRibbonWindow() override;

    // IToolBarHost, for the page it shows: its pager's styler, lent to the page's toolbars.
    const TToolBarHostPolicy& Policy() const override;
    TCustomZuzAdirAdoStyler* HostStyler() const override;

    TZuzAdirAdoPager* ZuzAdirAdoPager = nullptr;
    TDizPage* DizPage = nullptr;
    // Cleared by a toolbar while its own compact window is open.
    bool HideOnDeActivate = true;

    // While a compact window of one of the page's toolbars is open, a lost activation leaves the
    // window open (the compact window took it); once the last closes, the flag comes back, and a
    // window that is no longer active hides as after losing the activation.
    void HoldOpen();
    void ReleaseHold();
    int Holds() const { return FHolds; }

    // Page size plus a frame of 2 pixels at the left, 1 at the right and 3 at the bottom.
    void SetWindowSize();
    bool MayHide();
    plat::TTimer* HideTimer() const { return FHideTimer; }
    // The interval of the ask-again after a refusal.
    static constexpr unsigned RetryInterval = 100;
    // Through the pager, which gives the toolbars back.
    void ClosePopup() override;

protected:
    void DoActivate() override;
    void DoDeactivate() override;
    bool EscapeCloses() override;

private:
    void HideTimerTick();
    // One loop turn later, when the activation has moved: hides unless the window is active again
    // or the pager took the focus.
    void HideWhenInactive();

    plat::TTimer* FHideTimer = nullptr;
    plat::TCustomControl* FFrame = nullptr;
    int FHolds = 0;
    bool FHeldHideOnDeActivate = true;
};
