/*
 * Answers a toolbar's questions about where it is hosted and passes its requests on to that host:
 * a dock panel, a pager page, a compact window or the quick access bar. The host is found by
 * casting the parent, and where needed the parent's parent, to the expected type; a failed cast
 * gives null, false or a neutral value. Two private helpers carry the harder lookups: HostPage
 * finds the page behind a bar, also from a compact window, and HostPager goes on from there to the
 * pager. No state is kept here, so answers follow the current parents at each call, and returned
 * pointers stay the property of the host.
 */
#include "ui/ribbon/toolbar/ToolBarHost.h"
#include "ui/ribbon/quickaccess/QuickAccessToolBar.h"

#include "ui/menus_styles/CustomizeOption.h"
#include "ui/ribbon/dock/DockPanel.h"
#include "ui/ribbon/dock/FloatingWindow.h"
#include "ui/ribbon/dropdown/ControlSelectorPanel.h"
#include "ui/ribbon/pager/CompactWindow.h"
#include "ui/ribbon/pager/MinimizedRibbonWindow.h"
#include "ui/ribbon/pager/RibbonPage.h"
#include "ui/ribbon/pager/RibbonPager.h"
#include "ui/ribbon/toolbar/CustomToolBar.h"
#include "ui/support/ToolBarMetrics.h"

#include <cmath>

namespace toolbarhost {

bool IsDockPanel(const plat::TControl* Control)
{
    return dynamic_cast<const TDizDockPanel*>(Control) != nullptr;
}

bool IsFloatingWindow(const plat::TControl* Control)
{
    return dynamic_cast<const TFloatingWindow*>(Control) != nullptr;
}

bool IsPagerPage(const plat::TControl* Control)
{
    // A page shown in a minimized ribbon window counts too.
    const auto* page = dynamic_cast<const TDizPage*>(Control);
    return page
        && (dynamic_cast<const TZuzAdirAdoPager*>(page->Parent())
            || dynamic_cast<const TMinimizedRibbonWindow*>(page->Parent()));
}

// Tests the type alone, so a page without a pager as parent passes here but fails IsPagerPage.
bool IsRibbonPage(const plat::TControl* Control)
{
    return dynamic_cast<const TDizPage*>(Control) != nullptr;
}

bool IsCompactWindow(const plat::TControl* Control)
{
    return dynamic_cast<const TCompactWindow*>(Control) != nullptr;
}

bool IsToolBarDropDownForm(const plat::TControl* Control)
{
    return dynamic_cast<const TOptionSelectorWindow*>(Control) != nullptr || IsCompactWindow(Control);
}

// A scale of 1.25 gives 20 and 1.5 gives 24; 1.40625 gives exactly 22.5, which becomes 22.
int DefaultToolBarCaptionHeight()
{
    // nearbyint rounds halves to even under the default rounding mode.
    return static_cast<int>(std::nearbyint(16.0f * RibbonDPIScale()));
}

} // namespace toolbarhost

namespace toolbarhost {

bool QuickAccessOnGlass(const TDizQuickAccessToolBar* Bar)
{
    return Bar && Bar->IsAeroVista();
}

bool QuickAccessInCaption(const TDizQuickAccessToolBar* Bar)
{
    return Bar && !Bar->FullSize();
}

TCustomZuzAdirAdoStyler* QuickAccessStyler(const TDizQuickAccessToolBar* Bar)
{
    return Bar ? Bar->GetToolBarStyler() : nullptr;
}

plat::TCustomImageList* QuickAccessImages(const TDizQuickAccessToolBar* Bar)
{
    return Bar ? Bar->Images() : nullptr;
}

plat::TCustomImageList* QuickAccessDisabledImages(const TDizQuickAccessToolBar* Bar)
{
    return Bar ? Bar->DisabledImages() : nullptr;
}

// Unlike the lookups above, this one needs a bar: Bar is used without a null test.
plat::TRect QuickAccessControlsRect(const TDizQuickAccessToolBar* Bar)
{
    return Bar->GetControlsRect();
}

void HideQuickAccessOverflow(TDizQuickAccessToolBar* Bar)
{
    if (Bar)
        Bar->HideOverflowWindow();
}

void UpdateQuickAccess(TDizQuickAccessToolBar* Bar)
{
    if (Bar)
        Bar->Update();
}

void NotifyQuickAccessGroup(TDizQuickAccessToolBar* Bar, plat::TMessage& Message)
{
    if (Bar)
        plat::Broadcast(Bar, Message);
}

void QuickAccessControlGone(TDizQuickAccessToolBar* Bar, plat::TControl* Control)
{
    if (Bar)
        Bar->ControlGone(Control);
}

// Skipped while the bar reports that it is moving its own controls, so the hidden ones are not
// purged in the middle of that pass.
void PurgeQuickAccessHidden(TDizQuickAccessToolBar* Bar)
{
    if (Bar && !Bar->InternalUpdatingControlPos())
        Bar->PurgeHiddenControls();
}

void RefreshDockRows(TDizDockPanel* Panel)
{
    Panel->RefreshRows();
}

// A row outside the panel is ignored: with three rows, 0 to 2 are arranged and -1 or 3 do nothing.
// Panel itself must not be null.
void ArrangeDockRow(TDizDockPanel* Panel, int Row)
{
    if (Row >= 0 && Row < Panel->RowCount())
        Panel->Rows().GetItem(Row)->ArrangeToolBars();
}

// Gives clNone for a missing panel and for points outside the image; an image of 100 by 40 accepts
// X 0 to 99 and Y 0 to 39.
plat::TColor DockBackgroundPixel(const TDizDockPanel* Panel, plat::TPoint P)
{
    if (!Panel)
        return plat::clNone;
    // The cast is there to reach the canvas; the image is just read, and must stay so because the
    // panel hands it out as const.
    auto& image = const_cast<plat::TBitmap&>(Panel->GetBackgroundImage());
    if (P.X < 0 || P.Y < 0 || P.X >= image.Width() || P.Y >= image.Height())
        return plat::clNone;
    return image.Canvas()->Pixel(P.X, P.Y);
}

plat::TColor DockCanvasPixel(const TDizDockPanel* Panel, plat::TPoint P)
{
    // The panel's canvas shows its background image as last painted.
    return DockBackgroundPixel(Panel, P);
}

namespace {

// A styler in the middle of its destruction counts as absent, so callers don't take colours from a
// half torn down object. The pointer must still refer to an existing object, as its state is read.
bool Alive(const TCustomZuzAdirAdoStyler* Styler)
{
    return Styler && !Styler->ComponentState().csDestroying;
}

} // namespace

TCustomZuzAdirAdoStyler* DockStyler(const TDizDockPanel* Panel)
{
    return Panel && Alive(Panel->CurrentToolBarStyler()) ? Panel->CurrentToolBarStyler() : nullptr;
}

// Tries the pager's current styler first and falls back to its internal one when the current one
// is missing or being destroyed. The result can still be null.
TCustomZuzAdirAdoStyler* PagerStyler(const TDizCustomToolBar* Bar)
{
    auto* page = Bar ? dynamic_cast<TDizPage*>(Bar->Parent()) : nullptr;
    auto* pager = page ? dynamic_cast<TZuzAdirAdoPager*>(page->Parent()) : nullptr;
    // A page in the floating ribbon takes its pager's styler.
    if (auto* window = page ? dynamic_cast<TMinimizedRibbonWindow*>(page->Parent()) : nullptr)
        pager = window->ZuzAdirAdoPager;
    if (!pager)
        return nullptr;
    if (TCustomZuzAdirAdoStyler* styler = pager->CurrentToolBarStyler(); Alive(styler))
        return styler;
    TCustomZuzAdirAdoStyler* internal = pager->InternalToolBarStyler();
    return Alive(internal) ? internal : nullptr;
}

namespace {

// The page a toolbar paints for: its parent, or for a compact window's clone its group's parent.
TDizPage* HostPage(const TDizCustomToolBar* Bar)
{
    if (!Bar)
        return nullptr;
    // In a compact window the bar's own parent is the window, so the page has to come from the
    // group it was cloned from. If there is no such group, the cast below is tried on the window
    // itself.
    const TDizCustomToolBar* group = Bar->CompactMode().SelfClone();
    return dynamic_cast<TDizPage*>(IsCompactWindow(Bar->Parent()) && group ? group->Parent() : Bar->Parent());
}

} // namespace

// Null unless the page is the active one of its pager, belongs to a tab group and the pager is not
// in Office2013 mode. The result points into the group or, for a group with default appearance,
// into the pager's styler, so don't keep it beyond their life.
TGroupAppearance* ActiveGroupAppearance(const TDizCustomToolBar* Bar)
{
    auto* page = HostPage(Bar);
    auto* pager = page ? dynamic_cast<TZuzAdirAdoPager*>(page->Parent()) : nullptr;
    if (!pager || pager->ActivePage() != page || pager->Office2013())
        return nullptr;
    // TabGroupOfTab takes a tab index, hence the step through IndexOfPage; a negative answer means
    // the tab is in no group.
    const int g = pager->TabGroupOfTab(pager->IndexOfPage(page));
    if (g < 0)
        return nullptr;
    TTabGroupItem* group = pager->TabGroups().Items(g);
    if (!group->DefaultAppearance())
        return &group->GroupAppearance();
    TCustomZuzAdirAdoStyler* styler = pager->CurrentToolBarStyler();
    return styler ? &styler->GroupAppearance() : nullptr;
}

// Also false when the group uses the default appearance and the pager has no styler, since no
// appearance can be given then.
bool OnActiveGroupPage(const TDizCustomToolBar* Bar)
{
    return ActiveGroupAppearance(Bar) != nullptr;
}

TToolBarAppearance* PagerToneToolBarAppearance(const TDizCustomToolBar* Bar)
{
    auto* page = HostPage(Bar);
    auto* pager = page ? dynamic_cast<TZuzAdirAdoPager*>(page->Parent()) : nullptr;
    return pager && pager->ColorTonesMode() ? pager->ToolBarAppearance() : nullptr;
}

// CaptionText is written just when a band is returned; on null the caller's own colour stays in
// place.
const TToolBarAppearance* PagerToneBand(const TDizCustomToolBar* Bar, plat::TColor& CaptionText)
{
    const TZuzAdirAdoPager* pager = Bar && Bar->UsesColorTones() ? Bar->GetPager() : nullptr;
    const TToolBarAppearance* tones = pager ? pager->ToolBarAppearance() : nullptr;
    if (tones)
        CaptionText = pager->ToolBarCaptionTextColor();
    return tones;
}

bool ShowDisabledControlsHint(const TZuzAdirAdoPager* Pager)
{
    return Pager && Pager->ShowDisabledControlsHint();
}

// Goes through HostPager, so it also finds the pager for a bar in a compact window or on a page
// whose clone sits in the pager, while PagerToneToolBarAppearance needs the page's direct parent
// to be the pager.
bool PagerColorTones(const TDizCustomToolBar* Bar)
{
    const TZuzAdirAdoPager* pager = HostPager(Bar);
    return pager && pager->ColorTonesMode();
}

plat::TColor PagePixel(const TDizCustomToolBar* Bar, plat::TPoint P)
{
    auto* page = Bar ? dynamic_cast<TDizPage*>(Bar->Parent()) : nullptr;
    return page ? page->BackgroundPixel(P) : plat::clNone;
}

// A disabled button without a picture of its own gets the normal one, so with a pager the result
// is not null, though the picture may be empty.
TDizGPPicture* PagerOptionPicture(const TDizCustomToolBar* Bar, bool Disabled)
{
    TZuzAdirAdoPager* pager = Bar ? Bar->GetPager() : nullptr;
    if (!pager)
        return nullptr;
    if (Disabled && !pager->OptionDisabledPicture().Empty())
        return &pager->OptionDisabledPicture();
    return &pager->OptionPicture();
}

bool CompactWindowHost(const TDizCustomToolBar* Bar)
{
    return Bar && IsCompactWindow(Bar->Parent()) && HostPage(Bar);
}

TZuzAdirAdoPager* HostPager(const TDizCustomToolBar* Bar)
{
    TDizPage* page = HostPage(Bar);
    if (!page)
        return nullptr;
    // A page placed elsewhere, such as in the minimized ribbon window, does not have the pager as
    // parent; its SelfClone is then followed for one step.
    if (!dynamic_cast<TZuzAdirAdoPager*>(page->Parent()) && page->SelfClone())
        page = page->SelfClone();
    return dynamic_cast<TZuzAdirAdoPager*>(page->Parent());
}

// Gives -1 for a bar that is not directly on a page, where PageToolBarCount gives 0.
int PageToolBarIndex(const TDizCustomToolBar* Bar)
{
    auto* page = Bar ? dynamic_cast<TDizPage*>(Bar->Parent()) : nullptr;
    return page ? page->IndexOfZuzAdirAdo(Bar) : -1;
}

int PageToolBarCount(const TDizCustomToolBar* Bar)
{
    auto* page = Bar ? dynamic_cast<TDizPage*>(Bar->Parent()) : nullptr;
    return page ? page->ZuzAdirAdoCount() : 0;
}

void FitLoadedPageToolBars(TDizCustomToolBar* Bar)
{
    if (auto* page = Bar ? dynamic_cast<TDizPage*>(Bar->Parent()) : nullptr;
        page && !page->ComponentState().csLoading)
        page->FitLoadedToolBars();
}

void PageToolBarVisibilityChanged(TDizCustomToolBar* Bar)
{
    if (auto* page = Bar ? dynamic_cast<TDizPage*>(Bar->Parent()) : nullptr)
        page->ToolBarVisibilityChanged(*Bar);
}

// The indices go to the page unchecked, so the caller must take them from the same page's current
// order.
void MovePageToolBar(TDizCustomToolBar* Bar, int FromIndex, int ToIndex)
{
    if (auto* page = Bar ? dynamic_cast<TDizPage*>(Bar->Parent()) : nullptr)
        page->MoveZuzAdirAdo(FromIndex, ToIndex);
}

// Replaces any handler already in OnInternalKeyDown. Controls that are not glow buttons are left
// alone.
void HookRibbonKeyDown(TDizCustomToolBar* Bar, plat::TControl* GlowButton)
{
    auto* glow = dynamic_cast<TDizCustomGlowButton*>(GlowButton);
    if (!Bar || !glow)
        return;
    // The button may outlive the bar. The handler keeps its own copy of the token and tests it
    // before using the raw Bar pointer.
    const plat::TAliveToken alive = Bar->AliveToken();
    glow->OnInternalKeyDown = [alive, Bar](plat::TObject* Sender, unsigned short& Key, plat::TShiftState) {
        if (alive)
            Bar->KeyTips().RibbonKeyDown(Sender, Key);
    };
}

} // namespace toolbarhost
