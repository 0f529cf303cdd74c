// The tab row under the mouse: the hot tab fades in and out on its page's glow timer, a press
// selects a tab (or presses the active one), releases count the clicks on the active tab, and a
// click on a group header selects the group's first usable tab. The caption band stands for the
// form's own caption: a right click opens the form's window menu, a press dragged past the
// platform's drag distance moves the form (so that a click or a double click moves nothing), and a
// drag out of a maximized form restores it under the pointer.

#include "ui/foundation/GPColor.h"
#include "ui/ribbon/pager/PagerFormSide.h"
#include "ui/ribbon/pager/RibbonPage.h"
#include "ui/ribbon/pager/RibbonPager.h"
#include "ui/ribbon/unit/RibbonUnit.h"

#include "platform/forms/Application.h"
#include "platform/forms/Capture.h"
#include "platform/forms/ControlMessages.h"
#include "platform/forms/Monitors.h"
#include "platform/forms/SystemMenu.h"
#include "platform/forms/Timer.h"
#include "platform/forms/WindowResize.h"

#include <cstdlib>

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

plat::TForm* ParentFormOf(plat::TControl* Control)
{
    return Control->Parent() ? dynamic_cast<plat::TForm*>(plat::GetParentForm(Control)) : nullptr;
}

// SC_MOVE with the caption's hit-test code in its low bits: the move the mouse drives.
constexpr plat::WPARAM kMoveByMouse = 0xF011;

} // namespace

// The caption band's form actions: the window menu, the move and the drag out of a maximized form.
struct TPagerCaptionActions {
    // Answers whether the press hit the band's menu area (the press then ends there).
    static bool SystemMenu(TZuzAdirAdoPager& P, int X, int Y, int Group, plat::TRect C)
    {
        if (GetScenicRibbonFlag()) {
            // The scenic band's tabs and group headers keep their own clicks.
            C.Bottom += P.FTabSettings->Height();
            if (Group >= 0 || P.TabAtPos(X, Y) >= 0)
                return false;
        }
        if (!InRect(C, X, Y))
            return false;
        plat::TForm* form = ParentFormOf(&P);
        if (!form)
            return true;
        const plat::TAliveToken alive = P.AliveToken();
        const plat::TAliveToken formAlive = form->AliveToken();
        const plat::TPoint at = P.ClientToScreen({ X, Y });
        // The menu runs its own loop: anything, the form included, may be gone when it returns.
        const plat::WPARAM command = plat::TrackSystemMenu(form, at.X, at.Y);
        if (command != 0 && alive && formAlive)
            form->Perform(plat::WM_SYSCOMMAND, command, 0);
        return true;
    }

    // Answers whether the press was on the draggable part of the band (the press then ends there).
    // The move itself waits for a drag (MoveOnceDragged): a window manager that moved the window at
    // the press would keep the pointer, and the second press of a double click would never arrive.
    static bool CaptionDrag(
        TZuzAdirAdoPager& P, plat::TShiftState Shift, int X, int Y, int Group, const plat::TRect& C)
    {
        plat::TForm* form = ParentFormOf(&P);
        if (!P.FCaption->Visible() || !InRect(C, X, Y) || !P.FCaptionState.FCanMove || Group >= 0 || !form)
            return false;
        const plat::TRect work = plat::MonitorFromPoint(P.ClientToScreen({ X, Y })).WorkareaRect;
        const bool maximized = form->WindowState() == plat::TWindowState::wsMaximized;
        // The second press of a double click moves nothing.
        if ((!maximized || form->Width() < work.Width() - 10) && !(Shift & plat::ssDouble))
            P.FCaptionState.FMovePressXY = { X, Y };
        // A maximized form that does not move waits for a drag out of it (MouseMove).
        if (maximized && (P.Office2013() || !ToolBarUnit().AeroFramesAllowed))
            P.FCaptionState.FCaptionClickXY = { X, Y };
        return true;
    }

    static void StartMove(TZuzAdirAdoPager& P)
    {
        P.FCaptionState.FMovePressXY = { -1, -1 };
        if (plat::TForm* form = ParentFormOf(&P)) {
            plat::ReleaseCapture();
            form->Perform(plat::WM_SYSCOMMAND, kMoveByMouse, 0);
        }
    }

    // Answers whether the pointer, dragged from a press on the band, started the form's move.
    static bool MoveOnceDragged(TZuzAdirAdoPager& P, plat::TShiftState Shift, int X, int Y)
    {
        const plat::TPoint from = P.FCaptionState.FMovePressXY;
        if (from.X == -1)
            return false;
        if (!(Shift & plat::ssLeft)) {
            P.FCaptionState.FMovePressXY = { -1, -1 }; // the release went elsewhere
            return false;
        }
        const int distance = plat::DragDistance();
        if (std::abs(X - from.X) <= distance && std::abs(Y - from.Y) <= distance)
            return false;
        StartMove(P);
        return true;
    }

    static void DragOut(TZuzAdirAdoPager& P, plat::TShiftState Shift, int X, int Y)
    {
        const plat::TPoint from = P.FCaptionState.FCaptionClickXY;
        if (!(Shift & plat::ssLeft) || from.X == -1
            || (std::abs(X - from.X) <= 2 && std::abs(Y - from.Y) <= 2))
            return;
        plat::TForm* form = ParentFormOf(&P);
        if (!form || form->WindowState() != plat::TWindowState::wsMaximized)
            return;
        const plat::TPoint at = P.ClientToScreen({ X, Y });
        const plat::TAliveToken alive = P.AliveToken();
        form->SetWindowState(plat::TWindowState::wsNormal);
        if (!alive || (P.GroupStyle() == TGroupStyle::gsClassic && ToolBarUnit().AeroFramesAllowed))
            return;
        // The pointer ends 10 pixels below the form's top, half-way across the band, and the
        // form moves on with it: the pointer was dragged already.
        form->SetTop(at.Y - 10);
        form->SetLeft(at.X - P.Width() / 2);
        P.FCaptionState.FCaptionClickXY = { -1, -1 };
        if (P.FCaptionState.FCanMove)
            StartMove(P);
    }
};

void TZuzAdirAdoPager::StartTabGlow(int Index, int Step, bool Push)
{
    if (Index < 0 || Index >= FDizPages->Count())
        return;
    // In the tones look the tab changes colour at once: no animation runs.
    FDizPages->GetItemsEx(Index)->StartGlow(
        Push ? TGlowState::gsPush : TGlowState::gsHover, Step, !ColorTonesMode());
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
    if (TPagerCaptionActions::MoveOnceDragged(*this, Shift, X, Y))
        return;
    if (FTabs.FHotPageIndex >= FDizPages->Count())
        FTabs.FHotPageIndex = -1;
    if (!InRect(GetTabsArea(), X, Y)) {
        TPagerCaptionActions::DragOut(*this, Shift, X, Y);
        return;
    }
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
    if (alive.Alive())
        TPagerCaptionActions::DragOut(*this, Shift, X, Y);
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
    if (FKeyTips.TabShortCutHintShowing()) {
        InternalHideShortCutHint(true);
        if (!alive.Alive())
            return;
    }
    FCaptionState.FCaptionClickXY = { -1, -1 };
    FCaptionState.FMovePressXY = { -1, -1 };
    FTabs.FDownPageIndex = -1;
    int group = TabGroupAtPos(X, Y);
    plat::TRect caption = GetCaptionRect();
    if (Button == plat::TMouseButton::mbRight && FCaption->Visible()
        && TPagerCaptionActions::SystemMenu(*this, X, Y, group, caption))
        return;
    if (UseGlassTabs(true) && group < 0) {
        // A tab on glass is not part of the draggable band.
        caption.Bottom += FTabSettings->Height();
        group = TabAtPos(X, Y);
    }
    if (TPagerCaptionActions::CaptionDrag(*this, Shift, X, Y, group, caption))
        return;
    FChangeActiveTab = false;
    if (!InRect(GetTabsArea(), X, Y))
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
        if (!alive.Alive())
            return;
    }
    FFormSide->NotifyPagerInput();
}

void TZuzAdirAdoPager::MouseUp(plat::TMouseButton Button, plat::TShiftState Shift, int X, int Y)
{
    plat::TAliveGuard alive(this);
    plat::TCustomControl::MouseUp(Button, Shift, X, Y);
    if (!alive.Alive())
        return;
    FCaptionState.FMovePressXY = { -1, -1 }; // a click: nothing moves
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
