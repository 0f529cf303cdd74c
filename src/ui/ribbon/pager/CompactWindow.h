#pragma once
// The drop-down window of a compacted ribbon group: a borderless popup below the group's compact
// button holding the group's clone, with rounded corners. It hides one loop turn after losing
// the activation unless its close query refuses or one of the clone's glow buttons has its menu
// open; then the compact button comes up again and the pager learns which button dropped it.
// The window casts no shadow of its own: that is the compositor's.

#include "ui/ribbon/toolbar/ToolBarHost.h"

#include "platform/forms/PopupForm.h"

#include <vector>

class TDizCustomToolBar;
class TDizGlowButton;
class TMinimizedRibbonWindow;

class TCompactWindow : public plat::TPopupForm, public TNoToolBarHost {
public:
    explicit TCompactWindow(plat::TComponent* AOwner);
    ~TCompactWindow() override;

    // IToolBarHost: the clone paints for its group's page, which answers for it.
    const TToolBarHostPolicy& Policy() const override;
    TZuzAdirAdoPager* HostPager(const TDizCustomToolBar& Bar) const override;
    bool PaintsForPage(const TDizCustomToolBar& Bar) const override;
    TGroupAppearance* HostGroupAppearance(const TDizCustomToolBar& Bar) const override;
    TToolBarAppearance* HostToneAppearance(const TDizCustomToolBar& Bar) const override;
    TDizGPPicture* HostOptionPicture(const TDizCustomToolBar& Bar, bool Disabled) const override;
    bool HostColorTones(const TDizCustomToolBar& Bar) const override;
    const TToolBarAppearance* HostToneBand(
        const TDizCustomToolBar& Bar, plat::TColor& CaptionText) const override;
    bool HostShowsDisabledHints(const TDizCustomToolBar& Bar) const override;

    // The clone shown in the window.
    TDizCustomToolBar* ZuzAdirAdo() const { return FZuzAdirAdo; }
    void SetZuzAdirAdo(TDizCustomToolBar* Value) { FZuzAdirAdo = Value; }
    // The compact button that dropped the window down.
    TDizGlowButton* DropDownButton() const { return FDropDownButton; }
    void SetDropDownButton(TDizGlowButton* Value) { FDropDownButton = Value; }

    // Two pixels larger than the clone, the clone at (1, 1), the ground in the styler's colour.
    void SetWindowSize();
    // Rounds the window's corners (4 x 4 ellipses) for its current size.
    void UpdateRegion();
    // Keeps the floating ribbon that holds the group open while this window shows (once).
    void HoldOpen(TMinimizedRibbonWindow* Window);
    // The rows of the rounded shape of a W x H window: only the four corner pixels are cut.
    static std::vector<plat::TRect> RoundedRegion(int W, int H);

    // Refuses while the group is visible and a glow button of the clone has its menu open: the
    // menu took the activation, the window stays.
    bool CloseQuery() override;

protected:
    void DoActivate() override;
    // The clone (with the activation) and its key tips take Escape themselves.
    bool EscapeCloses() override;
    // OnHide; the compact button comes up and the group re-lays its form.
    void DoHide() override;

private:
    void DeactivateHidden();
    TDizCustomToolBar* Source() const;
    void ReleaseHeld();

    TDizCustomToolBar* FZuzAdirAdo = nullptr;
    TDizGlowButton* FDropDownButton = nullptr;
    TMinimizedRibbonWindow* FHeld = nullptr;
    plat::TAliveToken FHeldAlive;
};
