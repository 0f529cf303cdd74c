// The toolbar between its places: docking into a dock panel, floating in its own window, the drag
// that moves it along its rows, out of its panel and onto another one, the floating caption's
// buttons, and the floating window following its form's visibility.
#include "ui/ribbon/dock/ToolBarDocking.h"
#include "ui/ribbon/dock/DockPanel.h"
#include "ui/ribbon/dock/FloatingWindow.h"
#include "ui/ribbon/toolbar/CustomToolBar.h"

#include "platform/classes/ScopedRestore.h"
#include "platform/forms/Application.h"
#include "platform/forms/Capture.h"
#include "platform/forms/ControlMessages.h"

#include <algorithm>

namespace {

plat::TForm* FormAbove(const plat::TControl* C)
{
    for (const plat::TControl* p = C; p; p = p->Parent())
        if (auto* f = dynamic_cast<plat::TForm*>(const_cast<plat::TControl*>(p));
            f && !dynamic_cast<TFloatingWindow*>(f))
            return f;
    return nullptr;
}

bool Inside(const plat::TControl* C, const plat::TControl* Ancestor)
{
    for (const plat::TControl* p = C; p; p = p->Parent())
        if (p == Ancestor)
            return true;
    return false;
}

void CollectPanels(plat::TControl* Root, std::vector<TDizDockPanel*>& Out)
{
    for (int i = 0; i < Root->ControlCount(); ++i) {
        plat::TControl* c = Root->Controls(i);
        if (auto* panel = dynamic_cast<TDizDockPanel*>(c))
            Out.push_back(panel);
        CollectPanels(c, Out);
    }
}

} // namespace

bool TToolBarDocking::DockingParent(TDizCustomToolBar& B, plat::TControl* AParent)
{
    return dynamic_cast<TDizDockPanel*>(AParent) || dynamic_cast<TFloatingWindow*>(AParent);
}

void TToolBarDocking::LeaveDock(TDizCustomToolBar& B)
{
    if (B.FCurrentDock)
        B.FCurrentDock->UndockToolBar(&B);
    B.FCurrentDock = nullptr;
}

void TToolBarDocking::EnterDockPanel(TDizCustomToolBar& B, TDizDockPanel* Panel, plat::TControl* OldParent)
{
    if (Panel == B.FCurrentDock)
        return;
    TDizDockPanel* previous = B.FCurrentDock;
    const bool fromFloating = B.FToolBarState == TToolBarState::tsFloating;
    if (Panel->Frozen() && Panel->FindRowForToolBar(&B) < 0) {
        // Refused: the toolbar goes back where it was, as it was.
        B.plat::TCustomControl::SetParent(OldParent);
        return;
    }
    TToolBarDocking::LeaveDock(B);
    if (fromFloating) {
        B.FFloating.FFormHook.reset();
        if (B.Horizontal()) {
            plat::TScopedRestore<bool> bypass(B.FAllowBoundChange, true);
            B.Constraints().SetMinHeight(0);
            B.Constraints().SetMaxHeight(0);
            B.SetHeight(B.FSizeAtDock);
        }
    }
    B.FToolBarState = TToolBarState::tsDocked;
    if (Panel->DockToolBar(&B) < 0) {
        B.FToolBarState = B.FOldState;
        B.plat::TCustomControl::SetParent(OldParent);
        if (previous)
            previous->DockToolBar(&B);
        return;
    }
    B.FLastDock = Panel;
    B.SetParentStyler(B.FParentStyler);
    if (B.FFloating.FFloatingWindow)
        B.FFloating.FFloatingWindow->Hide();
    B.ArrangeControls(true);
    if (!B.ComponentState().csLoading && B.OnDocked)
        B.OnDocked(&B, Panel);
}

void TToolBarDocking::EnterFloatingWindow(TDizCustomToolBar& B)
{
    B.FToolBarState = TToolBarState::tsFloating;
    TToolBarDocking::LeaveDock(B);
    if (!B.Horizontal())
        B.SetPosition(TDockAlign::daTop);
    {
        plat::TScopedRestore<bool> bypass(B.FAllowBoundChange, true);
        B.SetHeight(B.Height() + B.FCaptionHeight);
    }
    B.ArrangeControls(true);
    if (!B.ComponentState().csLoading && B.OnUnDocked)
        B.OnUnDocked(&B);
}

void TDizCustomToolBar::SetDizDockPanel(TDizDockPanel* Value)
{
    if (!Value || Value == FCurrentDock)
        return;
    SetParent(Value);
    if (FToolBarState == TToolBarState::tsDocked && FCurrentDock == Value)
        TToolBarDocking::DropFloatingWindow(*this);
}

void TDizCustomToolBar::Dock(TDizDockPanel* NewDockSite)
{
    if (!NewDockSite)
        return;
    const bool wasFloating = FToolBarState == TToolBarState::tsFloating;
    SetParent(NewDockSite);
    if (wasFloating && FToolBarState == TToolBarState::tsDocked)
        TToolBarDocking::DropFloatingWindow(*this);
}

void TToolBarDocking::DropFloatingWindow(TDizCustomToolBar& B)
{
    B.FFloating.FFormHook.reset();
    TFloatingWindow* window = B.FFloating.FFloatingWindow;
    if (!window)
        return;
    B.FFloating.FFloatingWindow = nullptr;
    window->FDizCustomToolBar = nullptr;
    if (B.Parent() == window)
        B.plat::TCustomControl::SetParent(nullptr);
    plat::Free(window);
}

bool TDizCustomToolBar::CanDockTo(const TDizDockPanel* Panel) const
{
    if (!Panel || !(FDockableTo & DockableBit(Panel->DockAlign())))
        return false;
    if (Panel->Frozen())
        return Panel->FindRowForToolBar(this) >= 0;
    return true;
}

void TDizCustomToolBar::SetToolBarFloating(plat::TPoint P)
{
    if (FFloating.FFloatingWindow || FToolBarState == TToolBarState::tsFloating) {
        if (FFloating.FFloatingWindow)
            FFloating.FFloatingWindow->SetBounds(
                P.X, P.Y, FFloating.FFloatingWindow->Width(), FFloating.FFloatingWindow->Height());
        return;
    }
    TToolBarDocking::CreateFloatingWindow(*this, P.X, P.Y, true);
}

void TToolBarDocking::CreateFloatingWindow(TDizCustomToolBar& B, int X, int Y, bool UsePoint)
{
    if (B.IsPageHost() || toolbarhost::IsCompactWindow(B.Parent()) || B.FFloating.FFloatingWindow
        || B.FToolBarState == TToolBarState::tsFloating)
        return;
    // A toolbar never docked follows the form it lies on.
    plat::TForm* form = FormAbove(B.FLastDock ? static_cast<plat::TControl*>(B.FLastDock) : &B);
    auto* window = new TFloatingWindow(B.FFloating.FOwner);
    TCustomZuzAdirAdoStyler* styler = B.FCurrentToolBarStyler;
    window->SetBorderWidth(styler->FloatingWindowBorderWidth());
    window->SetBorderColor(styler->FloatingWindowBorderColor());
    const plat::TColor to = styler->Color().ColorTo();
    window->SetColor(to == plat::clNone ? styler->Color().Color() : to);
    const plat::TPoint at = UsePoint ? plat::TPoint { X, Y } : plat::GetCursorPos();
    B.FSizeAtDock = B.CalcSizeAtDock(true);
    B.ShowAllHiddenControls();
    B.FFloating.FFloatingWindow = window;
    B.FFloating.FLastWindowPlace.reset();
    B.SetParent(window);
    window->SetDizCustomToolBar(&B);
    window->SetBounds(at.X, at.Y, window->Width(), window->Height());
    B.FFloating.FParentForm = form;
    B.FFloating.FFormHook.reset(new plat::TFormHook(form));
    B.FFloating.FFormHook->AfterHide
        = [bar = &B](plat::TObject*) { TToolBarDocking::FollowFormVisibility(*bar, false); };
    B.FFloating.FFormHook->BeforeShow
        = [bar = &B](plat::TObject*) { TToolBarDocking::FollowFormVisibility(*bar, true); };
    B.FFloating.FFormHook->AfterWindowStateChange = [bar = &B, form](plat::TObject*) {
        TToolBarDocking::FollowFormVisibility(
            *bar, form->WindowState() != plat::TWindowState::wsMinimized && form->Visible());
    };
    if (form && form->Visible()) {
        window->Show();
    } else {
        window->Hide();
        B.FFloating.FAutoHiding = true;
    }
}

void TToolBarDocking::FollowFormVisibility(TDizCustomToolBar& B, bool Showing)
{
    TFloatingWindow* window = B.FFloating.FFloatingWindow;
    if (!window || B.FToolBarState != TToolBarState::tsFloating)
        return;
    if (!Showing && window->Visible()) {
        window->Hide();
        B.FFloating.FAutoHiding = true;
    } else if (Showing && !window->Visible() && B.FFloating.FAutoHiding) {
        B.FFloating.FAutoHiding = false;
        window->Show();
    }
}

void TToolBarDocking::CloseFloatingToolBar(TDizCustomToolBar& B)
{
    if (B.FToolBarState != TToolBarState::tsFloating)
        return;
    if (B.FFloating.FAutoDockOnClose && B.FLastDock) {
        B.SetParent(B.FLastDock);
        TToolBarDocking::DropFloatingWindow(*&B);
        return;
    }
    if (B.FFloating.FFloatingWindow)
        B.FFloating.FFloatingWindow->Hide();
    B.FFloating.FAutoHiding = false;
    B.Hide();
    if (B.OnClose)
        B.OnClose(&B);
}

void TToolBarDocking::FloatingSizeChanged(TDizCustomToolBar& B)
{
    if (B.FFloating.FFloatingWindow && B.Parent() == B.FFloating.FFloatingWindow)
        B.FFloating.FFloatingWindow->SetWindowSize();
}

plat::TRect TToolBarDocking::DockTargetRect(TDizCustomToolBar& B, TDizDockPanel* Panel)
{
    const plat::TPoint o = Panel->ClientToScreen(plat::TPoint { 0, 0 });
    plat::TRect r = plat::Rect(o.X, o.Y, o.X + Panel->Width(), o.Y + Panel->Height());
    switch (Panel->DockAlign()) {
    case TDockAlign::daLeft:
        r.Right += 15;
        break;
    case TDockAlign::daTop:
        r.Bottom += 15;
        break;
    case TDockAlign::daRight:
        r.Left -= 15;
        break;
    case TDockAlign::daBottom:
        r.Top -= 15;
        break;
    }
    return r;
}

void TToolBarDocking::CollectDockTargets(TDizCustomToolBar& B)
{
    B.FFloating.FDockList.clear();
    std::vector<TDizDockPanel*> panels;
    if (B.FDockMode == TDockMode::dmParentDockPanelOnly && B.FLastDock) {
        panels.push_back(B.FLastDock);
    } else if (B.FDockMode == TDockMode::dmAllParentDockPanels && B.FLastDock && B.FLastDock->Parent()) {
        plat::TControl* p = B.FLastDock->Parent();
        for (int i = 0; i < p->ControlCount(); ++i)
            if (auto* panel = dynamic_cast<TDizDockPanel*>(p->Controls(i)))
                panels.push_back(panel);
    } else if (plat::TForm* form = FormAbove(B.FLastDock ? static_cast<plat::TControl*>(B.FLastDock) : &B)) {
        CollectPanels(form, panels);
    }
    for (TDizDockPanel* panel : panels)
        if (panel && !Inside(panel, &B) && panel->Showing() && B.CanDockTo(panel))
            B.FFloating.FDockList.emplace_back(panel, TToolBarDocking::DockTargetRect(B, panel));
}

void TToolBarDocking::TrackDrag(TDizCustomToolBar& B, plat::TShiftState, int X, int Y)
{
    TToolBarDocking::CollectDockTargets(*&B);
    B.FFloating.FOldMouseX = X;
    B.FFloating.FOldMouseY = Y;
    plat::SetCaptureControl(&B);
    B.FFloating.FDragging = true;
}

void TToolBarDocking::StopDrag(TDizCustomToolBar& B)
{
    if (plat::Screen().Cursor() == plat::crSizeAll)
        plat::Screen().SetCursor(plat::crDefault);
    B.FFloating.FDragging = false;
    if (plat::GetCaptureControl() == &B)
        plat::ReleaseCapture();
    B.FFloating.FDockList.clear();
}

void TToolBarDocking::DragMove(TDizCustomToolBar& B, plat::TShiftState, int X, int Y)
{
    if (!B.FFloating.FDragging)
        return;
    // The pointer on the screen, taken before the toolbar or its window moves under it: a jump
    // would otherwise be hit-tested one jump further on.
    const plat::TPoint screen = B.ClientToScreen(plat::TPoint { X, Y });
    if (B.FToolBarState == TToolBarState::tsFloating && B.FFloating.FFloatingWindow) {
        const plat::TPoint p = B.ClientToScreen(
            plat::TPoint { X - B.FFloating.FOldMouseX + B.Left(), Y - B.FFloating.FOldMouseY + B.Top() });
        TFloatingWindow* w = B.FFloating.FFloatingWindow;
        w->SetBounds(p.X, p.Y, w->Width(), w->Height());
    }
    bool leave = false;
    if (B.FToolBarState == TToolBarState::tsDocked && B.FCurrentDock) {
        const bool horizontal = B.Horizontal();
        const int r0 = B.FRow;
        // Along the row (X for horizontal toolbars), and across it.
        const int along = horizontal ? X : Y, across = horizontal ? Y : X;
        const int oldStart = horizontal ? B.Left() : B.Top();
        const int thick = horizontal ? B.Height() : B.Width();
        const int length = horizontal ? B.Width() : B.Height();
        const int requested
            = oldStart + along - (horizontal ? B.FFloating.FOldMouseX : B.FFloating.FOldMouseY);
        if (horizontal)
            B.SetLeft(requested);
        else
            B.SetTop(requested);
        if (across > thick || across < 0) {
            const int shift = across > thick ? across - thick : across;
            if (horizontal)
                B.SetTop(B.Top() + shift);
            else
                B.SetLeft(B.Left() + shift);
        }
        const int cross = horizontal ? B.Top() : B.Left();
        const int panelThick = horizontal ? B.FCurrentDock->Height() : B.FCurrentDock->Width();
        const int panelLength = horizontal ? B.FCurrentDock->Width() : B.FCurrentDock->Height();
        if (across != cross)
            leave = (across > thick && B.FRow == r0 && across + cross > panelThick + 26)
                || (across < 0 && B.FRow == r0 && across + cross < -26);
        const int start = horizontal ? B.Left() : B.Top();
        if (!leave && start != requested)
            leave = (requested > length && requested > panelLength + 26)
                || (requested <= length && along < 0 && along + oldStart < -26);
        // The end corners take the dock background again.
        B.Invalidate();
    }
    if (!B.FAllowFloating)
        leave = false;
    if (!leave && B.FToolBarState != TToolBarState::tsFloating)
        return;
    for (const auto& [panel, rect] : B.FFloating.FDockList) {
        if (panel == B.Parent()
            || !(screen.X >= rect.Left && screen.X < rect.Right && screen.Y >= rect.Top
                && screen.Y < rect.Bottom))
            continue;
        B.SetParent(panel);
        if (B.FCurrentDock == panel) {
            B.FFloating.FOldMouseX = 1;
            TToolBarDocking::DropFloatingWindow(*&B);
        }
        return;
    }
    if (B.FToolBarState != TToolBarState::tsDocked)
        return;
    bool allow = true;
    if (B.OnCanFloat)
        B.OnCanFloat(&B, allow);
    if (!allow)
        return;
    TToolBarDocking::CreateFloatingWindow(B, screen.X, screen.Y, true);
    for (auto& [panel, rect] : B.FFloating.FDockList)
        rect = TToolBarDocking::DockTargetRect(*&B, panel);
}

void TToolBarDocking::DragToPointer(TDizCustomToolBar& B, int X, int Y)
{
    // Taken from the event's screen point: while the window manager has yet to move the floating
    // window where the last step put it, the client point of the message is off by that step.
    const plat::TPoint at = B.ScreenToClient(plat::MessageScreenPos(&B, plat::TPoint { X, Y }));
    TToolBarDocking::DragMove(B, 0, at.X, at.Y);
}

void TToolBarDocking::DockingMouseDown(TDizCustomToolBar& B, int X, int Y)
{
    const plat::TPoint p { X, Y };
    if (B.FToolBarState == TToolBarState::tsDocked) {
        if (B.PtOnDragGrip(p) && !B.FLocked)
            TToolBarDocking::TrackDrag(B, 0, X, Y);
        return;
    }
    if (B.FToolBarState != TToolBarState::tsFloating)
        return;
    if (B.PtOnFloatingCaption(p)) {
        if (plat::Screen().Cursor() != plat::crSizeAll)
            plat::Screen().SetCursor(plat::crSizeAll);
        // The grabbed point stays under the pointer: the toolbar lies at (Left, Top) in its window.
        TToolBarDocking::TrackDrag(B, 0, X + 2 * B.Left(), Y + 2 * B.Top());
    } else if (B.PtOnCustomizeButton(p) && !B.FFloating.FDownCustomizedBtn) {
        B.FFloating.FDownCustomizedBtn = true;
        B.Invalidate();
        // As the docked toolbar's right handle: the option drop-down opens (and may free the toolbar).
        toolbarhost::OptionIndicatorClick(&B);
    } else if (B.PtOnCloseButton(p) && !B.FFloating.FDownCloseBtn) {
        B.FFloating.FDownCloseBtn = true;
        B.Invalidate();
    }
}

void TToolBarDocking::DockingMouseMove(TDizCustomToolBar& B, int X, int Y, bool LeftDown)
{
    const plat::TPoint p { X, Y };
    if (!LeftDown && !B.FLocked) {
        // The grip shows that it moves the toolbar.
        if (B.PtOnDragGrip(p) && B.Cursor() != plat::crSizeAll) {
            B.FFloating.FOldCursor = B.Cursor();
            B.SetCursor(plat::crSizeAll);
        } else if (!B.PtOnDragGrip(p) && B.Cursor() == plat::crSizeAll) {
            B.SetCursor(B.FFloating.FOldCursor);
        }
    }
    if (B.FToolBarState == TToolBarState::tsFloating) {
        const bool hotOption = B.PtOnCustomizeButton(p), hotClose = B.PtOnCloseButton(p);
        if (hotOption != B.FFloating.FHotCustomizedBtn || hotClose != B.FFloating.FHotCloseBtn) {
            B.FFloating.FHotCustomizedBtn = hotOption;
            B.FFloating.FHotCloseBtn = hotClose;
            B.Invalidate();
        }
    }
    // The disabled-control hints use the control recorded here.
    plat::TControl* under = nullptr;
    for (int i = B.ControlCount() - 1; i >= 0 && !under; --i) {
        plat::TControl* c = B.Controls(i);
        if (c->Visible() && X >= c->Left() && X < c->Left() + c->Width() && Y >= c->Top()
            && Y < c->Top() + c->Height())
            under = c;
    }
    B.FHintCtrl = under;
}

void TToolBarDocking::DockingMouseUp(TDizCustomToolBar& B, int X, int Y)
{
    if (B.FToolBarState != TToolBarState::tsFloating)
        return;
    if (B.FFloating.FDownCustomizedBtn) {
        B.FFloating.FDownCustomizedBtn = false;
        B.Invalidate();
    }
    if (B.FFloating.FDownCloseBtn) {
        B.FFloating.FDownCloseBtn = false;
        B.FFloating.FHotCloseBtn = false;
        B.Invalidate();
        if (B.PtOnCloseButton(plat::TPoint { X, Y }))
            TToolBarDocking::CloseFloatingToolBar(B);
    }
}

bool TToolBarDocking::DockingMessage(TDizCustomToolBar& B, plat::TMessage& Message, bool Before)
{
    const int x = plat::LoWordSigned(Message.LParam), y = plat::HiWordSigned(Message.LParam);
    switch (Message.Msg) {
    case plat::WM_LBUTTONDOWN:
        if (!Before && !B.FFloating.FDragging && !B.ComponentState().csDesigning)
            TToolBarDocking::DockingMouseDown(B, x, y);
        return false;
    case plat::WM_MOUSEMOVE:
        if (Before)
            return false;
        if (B.FFloating.FDragging)
            TToolBarDocking::DragToPointer(B, x, y);
        else
            TToolBarDocking::DockingMouseMove(B, x, y, (Message.WParam & plat::MK_LBUTTON) != 0);
        return false;
    case plat::WM_LBUTTONUP: {
        const plat::TPoint p { x, y };
        if (Before && B.FFloating.FDragging) {
            // The drag takes its release, before the press's capture ends it: where the button goes
            // up decides, also when no motion reached that place; no click follows a drag.
            TToolBarDocking::DragToPointer(B, x, y);
            TToolBarDocking::StopDrag(B);
            return true;
        }
        if (!Before) {
            TToolBarDocking::DockingMouseUp(B, x, y);
            return false;
        }
        if (B.FToolBarState == TToolBarState::tsDocked && (B.PtOnDragGrip(p) || B.PtOnRightHandle(p)))
            B.FSupressClick = true;
        else if (B.FToolBarState == TToolBarState::tsFloating
            && (B.PtOnFloatingCaption(p) || B.PtOnCustomizeButton(p) || B.PtOnCloseButton(p)))
            B.FSupressClick = true;
        return false;
    }
    case plat::CM_MOUSELEAVE:
        if (!Before)
            MouseLeft(B);
        return false;
    case plat::WM_CAPTURECHANGED:
        if (!Before && B.FFloating.FDragging && reinterpret_cast<plat::TControl*>(Message.LParam) != &B)
            TToolBarDocking::StopDrag(B);
        return false;
    case plat::CM_VISIBLECHANGED:
        TToolBarDocking::VisibilityChanged(B, Before);
        return false;
    default:
        return false;
    }
}

void TToolBarDocking::MouseLeft(TDizCustomToolBar& B)
{
    if (B.FFloating.FDragging)
        return;
    if (B.Cursor() == plat::crSizeAll)
        B.SetCursor(B.FFloating.FOldCursor);
    TToolBarFloatingState& f = B.FFloating;
    if (B.FToolBarState == TToolBarState::tsFloating
        && (f.FHotCustomizedBtn || f.FDownCustomizedBtn || f.FHotCloseBtn || f.FDownCloseBtn)) {
        f.FHotCustomizedBtn = f.FDownCustomizedBtn = f.FHotCloseBtn = f.FDownCloseBtn = false;
        B.Invalidate();
    }
    // A page or compact toolbar's hover colour fades out in TToolBarHoverGlow.
}

void TToolBarDocking::VisibilityChanged(TDizCustomToolBar& B, bool Before)
{
    const bool designing = B.ComponentState().csDesigning;
    const bool docked = B.FToolBarState == TToolBarState::tsDocked && B.FCurrentDock && !designing;
    if (Before) {
        if (B.Visible() && docked)
            B.FCurrentDock->ToolBarVisibilityChanged(&B);
        return;
    }
    if (B.FToolBarState == TToolBarState::tsFloating && B.FFloating.FFloatingWindow) {
        B.FFloating.FAutoHiding = B.Visible();
        B.FFloating.FFloatingWindow->SetVisible(B.Visible());
    } else if (!B.Visible() && docked) {
        B.FCurrentDock->ToolBarVisibilityChanged(&B);
    }
}

void TDizCustomToolBar::Click()
{
    if (FSupressClick) {
        FSupressClick = false;
        return;
    }
    plat::TCustomControl::Click();
}
