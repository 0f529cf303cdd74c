// The pager under the mouse: the tab row tracks the hot tab (PagerTabHover.cpp), a press selects a
// tab (or presses the active one), releases count the clicks on the active tab, and a click on a
// group header selects the group's first usable tab. The caption band stands for the form's own
// caption: its part (PagerCaptionBand.h) hands its presses to the form side's caption actions
// (form/PagerCaptionActions.h), and the pager's edges pass presses to the form's frame.

#include "ui/foundation/GPColor.h"
#include "ui/ribbon/pager/PagerFormSidePart.h"
#include "ui/ribbon/pager/RibbonPage.h"
#include "ui/ribbon/pager/RibbonPager.h"
#include "ui/ribbon/unit/RibbonUnit.h"

#include "platform/forms/Timer.h"

void TZuzAdirAdoPager::MouseMove(plat::TShiftState Shift, int X, int Y)
{
    plat::TAliveGuard alive(this);
    plat::TCustomControl::MouseMove(Shift, X, Y);
    if (!alive.Alive() || ComponentState().csDesigning)
        return;
    IPagerCaptionActions& caption = FFormSide->CaptionActions();
    if (caption.MoveOnceDragged(Shift, X, Y))
        return;
    if (!FTabRow.TrackHover(X, Y)) {
        caption.DragOut(Shift, X, Y);
        return;
    }
    if (alive.Alive())
        caption.DragOut(Shift, X, Y);
}

void TZuzAdirAdoPager::MouseDown(plat::TMouseButton Button, plat::TShiftState Shift, int X, int Y)
{
    plat::TAliveGuard alive(this);
    plat::TCustomControl::MouseDown(Button, Shift, X, Y);
    if (!alive.Alive())
        return;
    if (FKeyTips.TabShortCutHintShowing()) {
        InternalHideShortCutHint(true);
        if (!alive.Alive())
            return;
    }
    FFormSide->CaptionActions().ForgetPress();
    FTabRow.SetDownPageIndex(-1);
    if (FCaptionBand.CaptionPress(Button, Shift, X, Y))
        return;
    FChangeActiveTab = false;
    if (!GetTabsArea().Contains(X, Y))
        return;
    const int i = TabAtPos(X, Y);
    if (i < 0)
        return;
    if (OnTabClick) {
        OnTabClick(this, i);
        if (!alive.Alive())
            return;
    }
    if (i != ActivePageIndex() && FDizPages->GetItemsEx(i)->TabEnabled()) {
        ChangeActivePage(i);
        if (!alive.Alive() || ActivePageIndex() != i)
            return; // refused: not a page change
        FChangeActiveTab = true;
        if (!ComponentState().csDesigning)
            FTabRow.StartTabGlow(i, 20, true);
        Invalidate();
        FClickCount = -1;
        if (OnTabChanged)
            OnTabChanged(this);
    } else {
        FTabRow.SetDownPageIndex(i);
        InvalidateTab(-1);
    }
    if (!FCollapse.FExpanded) {
        // A collapsed ribbon shows the page in its floating ribbon; a second press hides it.
        if (!FFormSide->IsFloatingRibbonShowing())
            FFormSide->ShowFloatingRibbon();
        else if (FClickCount < 2)
            FFormSide->HideFloatingRibbon();
        if (!alive.Alive())
            return;
    }
    NotifyPagerInput();
}

void TZuzAdirAdoPager::MouseUp(plat::TMouseButton Button, plat::TShiftState Shift, int X, int Y)
{
    plat::TAliveGuard alive(this);
    plat::TCustomControl::MouseUp(Button, Shift, X, Y);
    if (!alive.Alive())
        return;
    FFormSide->CaptionActions().ForgetMovePress(); // a click: nothing moves
    FTabRow.ReleasePressedTab();
    if (GetTabsArea().Contains(X, Y)) {
        const int i = TabAtPos(X, Y);
        if (i >= 0 && !ComponentState().csDesigning && i != ActivePageIndex() && i < FDizPages->Count()
            && !FCollapse.FExpanded && FDizPages->GetItemsEx(i)->TabEnabled()) {
            ReleaseCollapsedTab(i);
            if (!alive.Alive())
                return;
        } else if (i >= 0 && i == ActivePageIndex() && !FChangeActiveTab) {
            ++FClickCount;
            FDblClickTimer->SetEnabled(true);
        }
        if (FClickCount > 1 && FFormSide->HidePagesOnDblClick()) {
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
            if (i != ActivePageIndex())
                SetActivePageIndex(i);
            break;
        }
    }
    if (alive.Alive() && OnTabGroupClick)
        OnTabGroupClick(this, g);
}

void TZuzAdirAdoPager::ReleaseCollapsedTab(int Index)
{
    const plat::TAliveToken alive = AliveToken();
    if (OnTabClick) {
        OnTabClick(this, Index);
        if (!alive)
            return;
    }
    if (Index == ActivePageIndex()) {
        FTabRow.SetDownPageIndex(Index);
        InvalidateTab(-1);
    } else {
        ChangeActivePage(Index);
        if (!alive)
            return;
        FChangeActiveTab = true;
        Invalidate();
        FClickCount = -1;
        if (OnTabChanged)
            OnTabChanged(this);
        if (!alive)
            return;
    }
    if (!FFormSide->IsFloatingRibbonShowing())
        FFormSide->ShowFloatingRibbon();
}

void TZuzAdirAdoPager::NotifyPagerInput()
{
    const plat::TAliveToken alive = AliveToken();
    // A child may free itself or the pager when told: each is looked up again.
    for (int i = 0; alive && i < ControlCount(); ++i)
        if (auto* child = dynamic_cast<IRibbonChildNotify*>(Controls(i)))
            child->PagerInput();
}

void TZuzAdirAdoPager::DblClick()
{
    const plat::TAliveToken alive = AliveToken();
    FFormSide->CaptionActions().ForgetMovePress(); // a double click moves nothing
    plat::TCustomControl::DblClick();
    if (!alive)
        return;
    const plat::TPoint p = CursorInPager ? CursorInPager() : ScreenToClient(plat::GetCursorPos());
    FFormSide->CaptionDoubleClick(p.X, p.Y);
}

int TZuzAdirAdoPager::HitTest(int X, int Y) const
{
    const int inherited = plat::TCustomControl::HitTest(X, Y);
    if (ComponentState().csDesigning)
        return inherited;
    if (Y < 3 || X < 3 || X > Width() - 6)
        return plat::HTTRANSPARENT;
    return inherited;
}
