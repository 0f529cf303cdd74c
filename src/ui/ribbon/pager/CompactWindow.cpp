/*
 * Shows the clone of a collapsed ribbon group's toolbar in a popup window with a one-pixel border.
 * While it is up it can hold a minimized ribbon window open, and it gives that hold back when it
 * hides or is destroyed. Hiding also raises the drop-down button, removes the clone's key tips and
 * then tells the clone's compact mode. Towards the clone the window acts as toolbar host: it
 * states its own layout policy, but passes questions about pager and appearance to the page the
 * group collapsed on.
 */
#include "ui/ribbon/pager/CompactWindow.h"

#include "ui/ribbon/pager/MinimizedRibbonWindow.h"
#include "ui/ribbon/pager/ToolBarCompactMode.h"
#include "ui/ribbon/pager/ToolBarKeyTips.h"
#include "ui/ribbon/toolbar/CustomToolBar.h"

#include "ui/controls/DizGlowButton.h"
#include "ui/ribbon/unit/RibbonUnit.h"

TCompactWindow::TCompactWindow(plat::TComponent* AOwner)
    : plat::TPopupForm(AOwner)
{
    SetHideOnDeactivate(true);
    OnDeactivateHide = [this](plat::TObject*) { DeactivateHidden(); };
}

TCompactWindow::~TCompactWindow()
{
    // Covers a window destroyed while it still has a hold; after DoHide there is nothing left to
    // release.
    ReleaseHeld();
}

void TCompactWindow::HoldOpen(TMinimizedRibbonWindow* Window)
{
    // Holding the same living window again does nothing, so each HoldOpen is matched by one
    // ReleaseHold. The token keeps a new window at a dead one's address from passing for it.
    if (!Window || (FHeld == Window && FHeldAlive))
        return;
    ReleaseHeld();
    FHeld = Window;
    FHeldAlive = Window->AliveToken();
    Window->HoldOpen();
}

void TCompactWindow::ReleaseHeld()
{
    // The fields are copied and cleared before the call, so a call back into this method finds no
    // hold and cannot release twice. A window that is gone is only forgotten.
    TMinimizedRibbonWindow* held = FHeld;
    const bool alive = FHeldAlive.Alive();
    FHeld = nullptr;
    FHeldAlive = {};
    if (held && alive)
        held->ReleaseHold();
}

TDizCustomToolBar* TCompactWindow::Source() const
{
    return FZuzAdirAdo ? TToolBarCompactMode::Of(*FZuzAdirAdo).SelfClone() : nullptr;
}

void TCompactWindow::SetWindowSize()
{
    if (!FZuzAdirAdo)
        return;
    // One pixel is left free on each side: a clone of 200 x 90 gives a window of 202 x 92 with the
    // clone at 1, 1. The styler's colour set below shows in that border.
    SetBounds(Left(), Top(), FZuzAdirAdo->Width() + 2, FZuzAdirAdo->Height() + 2);
    FZuzAdirAdo->SetBounds(1, 1, FZuzAdirAdo->Width(), FZuzAdirAdo->Height());
    if (TCustomZuzAdirAdoStyler* styler = FZuzAdirAdo->CurrentStyler())
        SetColor(styler->Color().Color());
}

std::vector<plat::TRect> TCompactWindow::RoundedRegion(int W, int H)
{
    // A 4 x 4 corner ellipse leaves out exactly the corner pixel of each corner.
    if (W < 3 || H < 3)
        return { plat::Rect(0, 0, W, H) };
    // Right and bottom edges are exclusive. For 10 x 6 the top and bottom rows cover x 1 to 8, and
    // rows 1 to 4 keep the full width.
    return { plat::Rect(1, 0, W - 1, 1), plat::Rect(0, 1, W, H - 1), plat::Rect(1, H - 1, W - 1, H) };
}

void TCompactWindow::UpdateRegion()
{
    SetMask(RoundedRegion(ClientWidth(), ClientHeight()));
    Invalidate();
}

bool TCompactWindow::CloseQuery()
{
    // While the group's own toolbar is visible, the window refuses to close as long as a control
    // of the clone is dropped down, since that drop-down depends on it.
    const TDizCustomToolBar* source = Source();
    if (source && source->Visible() && FZuzAdirAdo
        && TToolBarCompactMode::Of(*FZuzAdirAdo).IsAnyControlDroppedDown())
        return false;
    return plat::TPopupForm::CloseQuery();
}

void TCompactWindow::DoActivate()
{
    plat::TPopupForm::DoActivate();
    if (Visible()) {
        if (FZuzAdirAdo && FZuzAdirAdo->Visible() && FZuzAdirAdo->Enabled())
            FZuzAdirAdo->SetFocus();
        return;
    }
    // The window was activated but is no longer visible, so the focus goes to the group's own
    // toolbar, provided its whole parent chain can be seen.
    if (TDizCustomToolBar* source = Source(); source && IsControlChainVisible(source))
        source->SetFocus();
}

bool TCompactWindow::EscapeCloses()
{
    // With the activation the clone takes Escape: it gives the focus to the pager, which closes
    // the window.
    return !Active() && !(FZuzAdirAdo && ToolBarKeyTips(*FZuzAdirAdo).CompactKeyTipsShowing());
}

void TCompactWindow::DoHide()
{
    // Handlers run by the base class may free this window, so the token is taken first and no
    // member is touched once it has died.
    const plat::TAliveToken alive = AliveToken();
    plat::TPopupForm::DoHide();
    if (!alive)
        return;
    ReleaseHeld();
    if (FDropDownButton)
        FDropDownButton->SetDown(false);
    if (FZuzAdirAdo) {
        // However the window closes, the clone's key tips go with it.
        ToolBarKeyTips(*FZuzAdirAdo).HideKeyTips();
        TToolBarCompactMode::Of(*FZuzAdirAdo).PostCompactWinHide();
    }
}

void TCompactWindow::DeactivateHidden()
{
    if (!FZuzAdirAdo)
        return;
    TToolBarCompactMode::Of(*FZuzAdirAdo).NotifyCompactDropped();
}

const TToolBarHostPolicy& TCompactWindow::Policy() const
{
    // The clone is laid out and painted as its group on the page, keeps the group's key tips and
    // glow, and leaves its caption the room of a grip it does not draw.
    static constexpr TToolBarHostPolicy compact {
        .LaysOutInColumns = true,
        .HoldsGroupClone = true,
        .IsDropDownForm = true,
        .ShowsGrip = false,
        .PaintsMirrorFace = true,
        .SteersKeyTips = true,
        .GlowsOnHover = true,
        .LetsToolBarFloat = false,
    };
    return compact;
}

namespace {

// The host a clone's group collapsed on (its page), as the clone's host; no host for anything else.
const IToolBarHost& GroupPage(const TDizCustomToolBar& Bar)
{
    const TDizCustomToolBar* group = Bar.CompactMode().SelfClone();
    const IToolBarHost& host = group ? group->Host() : NoToolBarHost();
    // Falling back to the neutral host instead of null lets the methods below forward without a
    // check.
    return host.Policy().LetsGroupsCollapse ? host : NoToolBarHost();
}

} // namespace

// Like the other host answers below, this asks the group's page but passes the clone as Bar, so
// the page answers for the clone and not for the group.
TZuzAdirAdoPager* TCompactWindow::HostPager(const TDizCustomToolBar& Bar) const
{
    return GroupPage(Bar).HostPager(Bar);
}

bool TCompactWindow::PaintsForPage(const TDizCustomToolBar& Bar) const
{
    return GroupPage(Bar).PaintsForPage(Bar);
}

TGroupAppearance* TCompactWindow::HostGroupAppearance(const TDizCustomToolBar& Bar) const
{
    return GroupPage(Bar).HostGroupAppearance(Bar);
}

TToolBarAppearance* TCompactWindow::HostToneAppearance(const TDizCustomToolBar& Bar) const
{
    return GroupPage(Bar).HostToneAppearance(Bar);
}

TDizGPPicture* TCompactWindow::HostOptionPicture(const TDizCustomToolBar& Bar, bool Disabled) const
{
    return GroupPage(Bar).HostOptionPicture(Bar, Disabled);
}

bool TCompactWindow::HostColorTones(const TDizCustomToolBar& Bar) const
{
    return GroupPage(Bar).HostColorTones(Bar);
}

const TToolBarAppearance* TCompactWindow::HostToneBand(
    const TDizCustomToolBar& Bar, plat::TColor& CaptionText) const
{
    return GroupPage(Bar).HostToneBand(Bar, CaptionText);
}

bool TCompactWindow::HostShowsDisabledHints(const TDizCustomToolBar& Bar) const
{
    return GroupPage(Bar).HostShowsDisabledHints(Bar);
}
