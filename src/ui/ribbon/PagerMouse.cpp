// The tab row under the mouse: the hot tab fades in and out on its page's glow timer, a press
// selects a tab (or presses the active one), releases count the clicks on the active tab, and a
// click on a group header selects the group's first usable tab.

#include "ui/ribbon/PagerFormSide.h"
#include "ui/ribbon/RibbonPage.h"
#include "ui/ribbon/RibbonPager.h"

#include "platform/forms/Application.h"
#include "platform/forms/Timer.h"

namespace {

bool InRect(const plat::TRect& R, int X, int Y)
{
    return X >= R.Left && X < R.Right && Y >= R.Top && Y < R.Bottom;
}

void CancelApplicationHint()
{
    if (plat::Application)
        plat::Application->CancelHint();
}

} // namespace

void TZuzAdirAdoPager::StartTabGlow(int Index, int Step, bool Push)
{
    if (Index < 0 || Index >= FDizPages->Count())
        return;
    // In the tones look the tab changes colour at once: no animation runs.
    FDizPages->GetItemsEx(Index)->StartGlow(
        Push ? TGlowState::gsPush : TGlowState::gsHover, Step, !FTones.FItones);
}

void TZuzAdirAdoPager::FadeOutHotTab()
{
    StartTabGlow(FTabs.FHotPageIndex, -20, false);
    FTabs.FHotPageIndex = -1;
    InvalidateTab(-1);
}

void TZuzAdirAdoPager::ReleasePressedTab()
{
    FTabs.FDownPageIndex = -1;
    InvalidateTab(-1);
}

void TZuzAdirAdoPager::MouseMove(plat::TShiftState Shift, int X, int Y)
{
    plat::TAliveGuard alive(this);
    plat::TCustomControl::MouseMove(Shift, X, Y);
    if (!alive.Alive() || ComponentState().csDesigning)
        return;
    if (FTabs.FHotPageIndex >= FDizPages->Count())
        FTabs.FHotPageIndex = -1;
    if (!InRect(GetTabsArea(), X, Y))
        return;
    const int i = TabAtPos(X, Y);
    if (i >= 0 && i != FTabs.FHotPageIndex) {
        ReleasePressedTab();
        if (FTabs.FHotPageIndex >= 0)
            FadeOutHotTab();
        if (FDizPages->GetItemsEx(i)->TabEnabled()) {
            FTabs.FHotPageIndex = FTabs.FOldHotPageIndex = i;
            StartTabGlow(i, 20, false);
            Invalidate();
        }
        if (FTabs.FHintPageIndex != i) {
            FTabs.FHintPageIndex = i;
            CancelApplicationHint();
        }
    } else if (i < 0) {
        if (FTabs.FHotPageIndex >= 0) {
            ReleasePressedTab();
            FadeOutHotTab();
        }
        FTabs.FHintPageIndex = -1;
        CancelApplicationHint();
    }
    // Seam (ribbon form): dragging the caption of a maximized form out restores it under the
    // pointer.
}

void TZuzAdirAdoPager::MouseLeft()
{
    FTabs.FHintPageIndex = -1;
    if (ComponentState().csDesigning)
        return;
    const plat::TPoint p = CursorInPager ? CursorInPager() : ScreenToClient(plat::GetCursorPos());
    plat::TRect strip = GetTabsRect();
    strip.Bottom -= 4;
    if (InRect(strip, p.X, p.Y))
        return;
    if (FTabs.FHotPageIndex >= FDizPages->Count())
        FTabs.FHotPageIndex = -1;
    if (FTabs.FHotPageIndex == FTabs.FActivePageIndex && FTabs.FHotPageIndex >= 0) {
        FTabs.FHotPageIndex = -1;
        Invalidate();
    } else if (FTabs.FHotPageIndex >= 0) {
        FadeOutHotTab();
    }
}

void TZuzAdirAdoPager::MouseDown(plat::TMouseButton Button, plat::TShiftState Shift, int X, int Y)
{
    plat::TAliveGuard alive(this);
    plat::TCustomControl::MouseDown(Button, Shift, X, Y);
    if (!alive.Alive())
        return;
    FCaptionState.FCaptionClickXY = { -1, -1 };
    FTabs.FDownPageIndex = -1;
    // Seam (ribbon form): the right-click system menu and the caption drag of the form.
    FChangeActiveTab = false;
    if (Button != plat::TMouseButton::mbLeft || !InRect(GetTabsArea(), X, Y))
        return;
    const int i = TabAtPos(X, Y);
    if (i < 0)
        return;
    if (OnTabClick) {
        OnTabClick(this, i);
        if (!alive.Alive())
            return;
    }
    if (i != FTabs.FActivePageIndex && FDizPages->GetItemsEx(i)->TabEnabled()) {
        ChangeActivePage(i);
        if (!alive.Alive() || FTabs.FActivePageIndex != i)
            return; // refused: not a page change
        FChangeActiveTab = true;
        if (!ComponentState().csDesigning)
            StartTabGlow(i, 20, true);
        Invalidate();
        FClickCount = -1;
        if (OnTabChanged)
            OnTabChanged(this);
    } else {
        FTabs.FDownPageIndex = i;
        InvalidateTab(-1);
    }
    if (!FCollapse.FExpanded) {
        // A collapsed ribbon shows the page in its floating ribbon; a second press hides it.
        if (!FFormSide->IsFloatingRibbonShowing())
            FFormSide->ShowFloatingRibbon();
        else if (FClickCount < 2)
            FFormSide->HideFloatingRibbon();
    }
}

void TZuzAdirAdoPager::MouseUp(plat::TMouseButton Button, plat::TShiftState Shift, int X, int Y)
{
    plat::TAliveGuard alive(this);
    plat::TCustomControl::MouseUp(Button, Shift, X, Y);
    if (!alive.Alive())
        return;
    ReleasePressedTab();
    if (InRect(GetTabsArea(), X, Y)) {
        const int i = TabAtPos(X, Y);
        if (i >= 0 && !ComponentState().csDesigning && i != FTabs.FActivePageIndex && i < FDizPages->Count()
            && !FCollapse.FExpanded && FDizPages->GetItemsEx(i)->TabEnabled()) {
            FFormSide->CollapsedTabRelease(i);
            if (!alive.Alive())
                return;
        } else if (i >= 0 && i == FTabs.FActivePageIndex && !FChangeActiveTab) {
            ++FClickCount;
            FDblClickTimer->SetEnabled(true);
        }
        if (FClickCount > 1 && FCollapse.FHidePagesOnDblClick) {
            FFormSide->SetExpanded(!FCollapse.FExpanded);
            FDblClickTimer->SetEnabled(false);
            FClickCount = 0;
        }
        return;
    }
    const int g = TabGroupAtPos(X, Y);
    if (g < 0)
        return;
    TTabGroupItem* group = FTabGroups->Items(g);
    for (int i = group->TabIndexStart(); i <= group->TabIndexEnd() && i < FDizPages->Count(); ++i) {
        TDizPage* page = FDizPages->GetItemsEx(i);
        if (page->Enabled() && page->TabVisible()) {
            if (i != FTabs.FActivePageIndex)
                SetActivePageIndex(i);
            break;
        }
    }
    if (alive.Alive() && OnTabGroupClick)
        OnTabGroupClick(this, g);
}
