// The toolbar between its places: docking into a dock panel, floating in its own window, the drag
// that moves it along its rows, out of its panel and onto another one, the floating caption's
// buttons, and the floating window following its form's visibility.
#include "ui/ribbon/CustomToolBar.h"
#include "ui/ribbon/DockPanel.h"
#include "ui/ribbon/FloatingWindow.h"

#include "platform/classes/ScopedRestore.h"
#include "platform/forms/Application.h"
#include "platform/forms/Capture.h"
#include "platform/forms/ControlMessages.h"

#include <algorithm>

namespace {

// The walk starts at C itself and passes over floating windows, which are forms too, so a floating
// toolbar is not taken to belong to its own window. A null C or a chain without another form gives
// nullptr.
plat::TForm* FormAbove(const plat::TControl* C)
{
    for (const plat::TControl* p = C; p; p = p->Parent())
        if (auto* f = dynamic_cast<plat::TForm*>(const_cast<plat::TControl*>(p));
            f && !dynamic_cast<TFloatingWindow*>(f))
            return f;
    return nullptr;
}

// A control counts as inside itself, since the walk starts at C.
bool Inside(const plat::TControl* C, const plat::TControl* Ancestor)
{
    for (const plat::TControl* p = C; p; p = p->Parent())
        if (p == Ancestor)
            return true;
    return false;
}

// Root itself is not tested. A panel is added before the panels nested in it, and that order
// matters later because a drag takes the first target under the pointer.
void CollectPanels(plat::TControl* Root, std::vector<TDizDockPanel*>& Out)
{
    for (int i = 0; i < Root->ControlCount(); ++i) {
        plat::TControl* c = Root->Controls(i);
        if (auto* panel = dynamic_cast<TDizDockPanel*>(c))
            Out.push_back(panel);
        CollectPanels(c, Out);
    }
}

// The cast to short keeps the sign: with the mouse captured, a point left of the toolbar arrives
// as 0xFFF6 and must become -10, not 65526.
int LowSigned(plat::LPARAM L)
{
    return static_cast<short>(L & 0xFFFF);
}

int HighSigned(plat::LPARAM L)
{
    return static_cast<short>((L >> 16) & 0xFFFF);
}

} // namespace

bool TDizCustomToolBar::DockingParent(plat::TControl* AParent)
{
    return dynamic_cast<TDizDockPanel*>(AParent) || dynamic_cast<TFloatingWindow*>(AParent);
}

// FLastDock is left alone here, so a floating toolbar still knows which panel to return to.
void TDizCustomToolBar::LeaveDock()
{
    if (FCurrentDock)
        FCurrentDock->UndockToolBar(this);
    FCurrentDock = nullptr;
}

// OldParent is what a refused docking is rolled back to. The rollback calls the base class
// SetParent directly, so it does not go through the toolbar's own docking steps again.
void TDizCustomToolBar::EnterDockPanel(TDizDockPanel* Panel, plat::TControl* OldParent)
{
    if (Panel == FCurrentDock)
        return;
    TDizDockPanel* previous = FCurrentDock;
    const bool fromFloating = FToolBarState == TToolBarState::tsFloating;
    // A frozen panel takes back a toolbar that already has a row in it and refuses others. The
    // test must come before LeaveDock, while nothing has been changed yet.
    if (Panel->Frozen() && Panel->FindRowForToolBar(this) < 0) {
        // Refused: the toolbar goes back where it was, as it was.
        plat::TCustomControl::SetParent(OldParent);
        return;
    }
    LeaveDock();
    if (fromFloating) {
        FFloating.FFormHook.reset();
        if (Horizontal()) {
            // The floating height includes the caption, so the height measured before floating is
            // put back. The height limits are cleared first, or they could clamp the new value.
            plat::TScopedRestore<bool> bypass(FAllowBoundChange, true);
            Constraints().SetMinHeight(0);
            Constraints().SetMaxHeight(0);
            SetHeight(FSizeAtDock);
        }
    }
    FToolBarState = TToolBarState::tsDocked;
    // The state is already tsDocked while the panel places the toolbar. A negative result means no
    // row was found: state and parent are restored and the previous panel, if there was one, gets
    // the toolbar back.
    if (Panel->DockToolBar(this) < 0) {
        FToolBarState = FOldState;
        plat::TCustomControl::SetParent(OldParent);
        if (previous)
            previous->DockToolBar(this);
        return;
    }
    // Set after the docking has succeeded, so a refused panel never becomes the one that closing
    // or a new drag refers to.
    FLastDock = Panel;
    SetParentStyler(FParentStyler);
    // The window is hidden here and not freed; freeing it is left to the callers, through
    // DropFloatingWindow.
    if (FFloating.FFloatingWindow)
        FFloating.FFloatingWindow->Hide();
    ArrangeControls(true);
    if (!ComponentState().csLoading && OnDocked)
        OnDocked(this, Panel);
}

// The state changes before the dock is left, and a vertical toolbar is turned to daTop first, so
// the caption height is added to a horizontal layout: a height of 26 with a caption of 15 becomes
// 41.
void TDizCustomToolBar::EnterFloatingWindow()
{
    FToolBarState = TToolBarState::tsFloating;
    LeaveDock();
    if (!Horizontal())
        SetPosition(TDockAlign::daTop);
    {
        plat::TScopedRestore<bool> bypass(FAllowBoundChange, true);
        SetHeight(Height() + FCaptionHeight);
    }
    ArrangeControls(true);
    if (!ComponentState().csLoading && OnUnDocked)
        OnUnDocked(this);
}

// A null panel is ignored, so this setter cannot undock. The floating window is dropped after
// checking that the panel really took the toolbar, because SetParent may end in a refusal.
void TDizCustomToolBar::SetDizDockPanel(TDizDockPanel* Value)
{
    if (!Value || Value == FCurrentDock)
        return;
    SetParent(Value);
    if (FToolBarState == TToolBarState::tsDocked && FCurrentDock == Value)
        DropFloatingWindow();
}

void TDizCustomToolBar::Dock(TDizDockPanel* NewDockSite)
{
    if (!NewDockSite)
        return;
    // Read before SetParent, which can change the state.
    const bool wasFloating = FToolBarState == TToolBarState::tsFloating;
    SetParent(NewDockSite);
    if (wasFloating && FToolBarState == TToolBarState::tsDocked)
        DropFloatingWindow();
}

// The order matters: the hook goes first because its callbacks use the window, then the links in
// both directions are cut, then the toolbar is taken out of the window, and the window is freed
// last, when nothing here refers to it.
void TDizCustomToolBar::DropFloatingWindow()
{
    FFloating.FFormHook.reset();
    TFloatingWindow* window = FFloating.FFloatingWindow;
    if (!window)
        return;
    FFloating.FFloatingWindow = nullptr;
    window->FDizCustomToolBar = nullptr;
    if (Parent() == window)
        plat::TCustomControl::SetParent(nullptr);
    plat::Free(window);
}

// The panel's side must be among the bits of FDockableTo. A frozen panel also needs an existing
// row for this toolbar, the same rule EnterDockPanel applies.
bool TDizCustomToolBar::CanDockTo(const TDizDockPanel* Panel) const
{
    if (!Panel || !(FDockableTo & DockableBit(Panel->DockAlign())))
        return false;
    if (Panel->Frozen())
        return Panel->FindRowForToolBar(this) >= 0;
    return true;
}

// A toolbar that already floats is just moved and keeps its window's size.
void TDizCustomToolBar::SetToolBarFloating(plat::TPoint P)
{
    if (FFloating.FFloatingWindow || FToolBarState == TToolBarState::tsFloating) {
        if (FFloating.FFloatingWindow)
            FFloating.FFloatingWindow->SetBounds(
                P.X, P.Y, FFloating.FFloatingWindow->Width(), FFloating.FFloatingWindow->Height());
        return;
    }
    CreateFloatingWindow(P.X, P.Y, true);
}

void TDizCustomToolBar::CreateFloatingWindow(int X, int Y, bool UsePoint)
{
    if (IsPageHost() || toolbarseam::IsCompactWindow(Parent()) || FFloating.FFloatingWindow
        || FToolBarState == TToolBarState::tsFloating)
        return;
    // A toolbar never docked follows the form it lies on.
    plat::TForm* form = FormAbove(FLastDock ? static_cast<plat::TControl*>(FLastDock) : this);
    auto* window = new TFloatingWindow(FFloating.FOwner);
    TCustomZuzAdirAdoStyler* styler = FCurrentToolBarStyler;
    window->SetBorderWidth(styler->FloatingWindowBorderWidth());
    window->SetBorderColor(styler->FloatingWindowBorderColor());
    const plat::TColor to = styler->Color().ColorTo();
    window->SetColor(to == plat::clNone ? styler->Color().Color() : to);
    const plat::TPoint at = UsePoint ? plat::TPoint { X, Y } : plat::GetCursorPos();
    // Measured before SetParent, because entering the window adds the caption height.
    // EnterDockPanel restores this value.
    FSizeAtDock = CalcSizeAtDock(true);
    ShowAllHiddenControls();
    // Stored before SetParent so that code run by the change of parent already finds the window.
    FFloating.FFloatingWindow = window;
    SetParent(window);
    window->SetDizCustomToolBar(this);
    window->SetBounds(at.X, at.Y, window->Width(), window->Height());
    FFloating.FParentForm = form;
    FFloating.FFormHook.reset(new plat::TFormHook(form));
    // The callbacks hold this toolbar's pointer, so the hook must not outlive it or its floating
    // state; docking and DropFloatingWindow both reset it.
    FFloating.FFormHook->AfterHide = [this](plat::TObject*) { FollowFormVisibility(false); };
    FFloating.FFormHook->BeforeShow = [this](plat::TObject*) { FollowFormVisibility(true); };
    FFloating.FFormHook->AfterWindowStateChange = [this, form](plat::TObject*) {
        FollowFormVisibility(form->WindowState() != plat::TWindowState::wsMinimized && form->Visible());
    };
    if (form && form->Visible()) {
        window->Show();
    } else {
        window->Hide();
        // Marks the window as hidden on the form's account, so FollowFormVisibility shows it once
        // the form appears.
        FFloating.FAutoHiding = true;
    }
}

// FAutoHiding separates a window hidden along with its form from one the user closed. If the form
// is minimized and restored, the first comes back; a closed toolbar has the flag cleared and stays
// hidden.
void TDizCustomToolBar::FollowFormVisibility(bool Showing)
{
    TFloatingWindow* window = FFloating.FFloatingWindow;
    if (!window || FToolBarState != TToolBarState::tsFloating)
        return;
    if (!Showing && window->Visible()) {
        window->Hide();
        FFloating.FAutoHiding = true;
    } else if (Showing && !window->Visible() && FFloating.FAutoHiding) {
        FFloating.FAutoHiding = false;
        window->Show();
    }
}

void TDizCustomToolBar::CloseFloatingToolBar()
{
    if (FToolBarState != TToolBarState::tsFloating)
        return;
    // With automatic docking and a known last panel, closing means docking: the toolbar stays
    // visible and OnClose is not raised.
    if (FFloating.FAutoDockOnClose && FLastDock) {
        SetParent(FLastDock);
        DropFloatingWindow();
        return;
    }
    if (FFloating.FFloatingWindow)
        FFloating.FFloatingWindow->Hide();
    FFloating.FAutoHiding = false;
    Hide();
    if (OnClose)
        OnClose(this);
}

void TDizCustomToolBar::FloatingSizeChanged()
{
    // The parent is tested too, because the window is stored before the toolbar has moved into it.
    if (FFloating.FFloatingWindow && Parent() == FFloating.FFloatingWindow)
        FFloating.FFloatingWindow->SetWindowSize();
}

// The panel's screen rectangle is widened by 15 pixels on the side facing the form's middle, so
// even a panel of zero thickness can be hit. A top panel at (100, 50) sized 800 by 30 gives 100,
// 50, 900, 95.
plat::TRect TDizCustomToolBar::DockTargetRect(TDizDockPanel* Panel) const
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

// Both restricted modes need FLastDock; without it they fall through to searching the whole form.
// Panels lying inside this toolbar are left out, since it cannot become a child of its own
// descendant.
void TDizCustomToolBar::CollectDockTargets()
{
    FFloating.FDockList.clear();
    std::vector<TDizDockPanel*> panels;
    if (FDockMode == TDockMode::dmParentDockPanelOnly && FLastDock) {
        panels.push_back(FLastDock);
    } else if (FDockMode == TDockMode::dmAllParentDockPanels && FLastDock && FLastDock->Parent()) {
        plat::TControl* p = FLastDock->Parent();
        for (int i = 0; i < p->ControlCount(); ++i)
            if (auto* panel = dynamic_cast<TDizDockPanel*>(p->Controls(i)))
                panels.push_back(panel);
    } else if (plat::TForm* form = FormAbove(FLastDock ? static_cast<plat::TControl*>(FLastDock) : this)) {
        CollectPanels(form, panels);
    }
    for (TDizDockPanel* panel : panels)
        if (panel && !Inside(panel, this) && panel->Showing() && CanDockTo(panel))
            FFloating.FDockList.emplace_back(panel, DockTargetRect(panel));
}

void TDizCustomToolBar::TrackDrag(plat::TShiftState, int X, int Y)
{
    CollectDockTargets();
    FFloating.FOldMouseX = X;
    FFloating.FOldMouseY = Y;
    plat::SetCaptureControl(this);
    // Set after the capture is taken, so a WM_CAPTURECHANGED arriving meanwhile does not end the
    // drag before it starts.
    FFloating.FDragging = true;
}

void TDizCustomToolBar::StopDrag()
{
    if (plat::Screen().Cursor() == plat::crSizeAll)
        plat::Screen().SetCursor(plat::crDefault);
    // Cleared before the capture is released: the release brings WM_CAPTURECHANGED, which would
    // otherwise call StopDrag again.
    FFloating.FDragging = false;
    if (plat::GetCaptureControl() == this)
        plat::ReleaseCapture();
    FFloating.FDockList.clear();
}

void TDizCustomToolBar::DragMove(plat::TShiftState, int X, int Y)
{
    if (!FFloating.FDragging)
        return;
    if (FToolBarState == TToolBarState::tsFloating && FFloating.FFloatingWindow) {
        // With the toolbar at Left 3 in a window at 200, grabbing X 40 stores 46. Moving to X 50
        // gives 50 - 46 + 3 = 7, and 203 + 7 = 210, so the window moves by the same 10 pixels as
        // the pointer.
        const plat::TPoint p = ClientToScreen(
            plat::TPoint { X - FFloating.FOldMouseX + Left(), Y - FFloating.FOldMouseY + Top() });
        TFloatingWindow* w = FFloating.FFloatingWindow;
        w->SetBounds(p.X, p.Y, w->Width(), w->Height());
    }
    bool leave = false;
    if (FToolBarState == TToolBarState::tsDocked && FCurrentDock) {
        const bool horizontal = Horizontal();
        // The row before the move: if the panel shifts the toolbar to another row below, the pull
        // across the row was used up and does not count as leaving.
        const int r0 = FRow;
        // Along the row (X for horizontal toolbars), and across it.
        const int along = horizontal ? X : Y, across = horizontal ? Y : X;
        const int oldStart = horizontal ? Left() : Top();
        const int thick = horizontal ? Height() : Width();
        const int length = horizontal ? Width() : Height();
        // Where the toolbar would start if nothing held it back: Left 50, grabbed at 5, pointer at
        // 12 gives 57. The panel may place it elsewhere, which is why the position is read again
        // afterwards.
        const int requested = oldStart + along - (horizontal ? FFloating.FOldMouseX : FFloating.FOldMouseY);
        if (horizontal)
            SetLeft(requested);
        else
            SetTop(requested);
        if (across > thick || across < 0) {
            // Just the part beyond the toolbar's edge moves it: with a thickness of 26, a pointer
            // at 30 shifts it by 4 and one at -3 by -3.
            const int shift = across > thick ? across - thick : across;
            if (horizontal)
                SetTop(Top() + shift);
            else
                SetLeft(Left() + shift);
        }
        const int cross = horizontal ? Top() : Left();
        const int panelThick = horizontal ? FCurrentDock->Height() : FCurrentDock->Width();
        const int panelLength = horizontal ? FCurrentDock->Width() : FCurrentDock->Height();
        // The pointer must be more than 26 pixels outside the panel. With a panel 30 high and the
        // toolbar still at Top 2, Y 55 gives 57 > 56 and leaves, while Y 54 does not.
        if (across != cross)
            leave = (across > thick && FRow == r0 && across + cross > panelThick + 26)
                || (across < 0 && FRow == r0 && across + cross < -26);
        const int start = horizontal ? Left() : Top();
        // Along the row, leaving also requires that the toolbar did not get the requested place,
        // meaning it was held back. With Left 0, a pointer at -27 passes the limit of -26.
        if (!leave && start != requested)
            leave = (requested > length && requested > panelLength + 26)
                || (requested <= length && along < 0 && along + oldStart < -26);
        // The end corners take the dock background again.
        Invalidate();
    }
    // This also keeps a docked toolbar from being dragged onto another panel, because the search
    // for targets lies behind the same flag.
    if (!FAllowFloating)
        leave = false;
    if (!leave && FToolBarState != TToolBarState::tsFloating)
        return;
    const plat::TPoint screen = ClientToScreen(plat::TPoint { X, Y });
    for (const auto& [panel, rect] : FFloating.FDockList) {
        if (panel == Parent() || !(screen.X >= rect.Left && screen.X < rect.Right && screen.Y >= rect.Top && screen.Y < rect.Bottom))
            continue;
        SetParent(panel);
        // SetParent may be refused, so the window is dropped after checking the dock. The old grab
        // point belonged to the floating caption; the drag goes on as if X 1 had been grabbed.
        if (FCurrentDock == panel) {
            FFloating.FOldMouseX = 1;
            DropFloatingWindow();
        }
        return;
    }
    if (FToolBarState != TToolBarState::tsDocked)
        return;
    bool allow = true;
    if (OnCanFloat)
        OnCanFloat(this, allow);
    if (!allow)
        return;
    // The drag stays active, so the following moves carry the new window. The target rectangles
    // are taken again because panels may have changed size when the toolbar left.
    CreateFloatingWindow(screen.X, screen.Y, true);
    for (auto& [panel, rect] : FFloating.FDockList)
        rect = DockTargetRect(panel);
}

void TDizCustomToolBar::DockingMouseDown(int X, int Y)
{
    const plat::TPoint p { X, Y };
    if (FToolBarState == TToolBarState::tsDocked) {
        // FLocked stops drags from the grip of a docked toolbar; a floating one can still be moved
        // by its caption.
        if (PtOnDragGrip(p) && !FLocked)
            TrackDrag(0, X, Y);
        return;
    }
    if (FToolBarState != TToolBarState::tsFloating)
        return;
    if (PtOnFloatingCaption(p)) {
        if (plat::Screen().Cursor() != plat::crSizeAll)
            plat::Screen().SetCursor(plat::crSizeAll);
        // The grabbed point stays under the pointer: the toolbar lies at (Left, Top) in its window.
        TrackDrag(0, X + 2 * Left(), Y + 2 * Top());
    } else if (PtOnCustomizeButton(p) && !FFloating.FDownCustomizedBtn) {
        FFloating.FDownCustomizedBtn = true;
        Invalidate();
        // Seam (drop-downs): the option drop-down opens here.
    } else if (PtOnCloseButton(p) && !FFloating.FDownCloseBtn) {
        FFloating.FDownCloseBtn = true;
        Invalidate();
    }
}

void TDizCustomToolBar::DockingMouseMove(int X, int Y)
{
    const plat::TPoint p { X, Y };
    if (FToolBarState == TToolBarState::tsFloating) {
        const bool hotOption = PtOnCustomizeButton(p), hotClose = PtOnCloseButton(p);
        // Repaints when a hot state changes, not on every mouse move.
        if (hotOption != FFloating.FHotCustomizedBtn || hotClose != FFloating.FHotCloseBtn) {
            FFloating.FHotCustomizedBtn = hotOption;
            FFloating.FHotCloseBtn = hotClose;
            Invalidate();
        }
    }
    // Seam (pager model): the disabled-control hints use the control recorded here.
    plat::TControl* under = nullptr;
    // Searched from last to first, so the later control wins where two overlap. With none under
    // the pointer FHintCtrl becomes null.
    for (int i = ControlCount() - 1; i >= 0 && !under; --i) {
        plat::TControl* c = Controls(i);
        if (c->Visible() && X >= c->Left() && X < c->Left() + c->Width() && Y >= c->Top()
            && Y < c->Top() + c->Height())
            under = c;
    }
    FHintCtrl = under;
}

void TDizCustomToolBar::DockingMouseUp(int X, int Y)
{
    if (FToolBarState != TToolBarState::tsFloating)
        return;
    if (FFloating.FDownCustomizedBtn) {
        FFloating.FDownCustomizedBtn = false;
        Invalidate();
    }
    // Releasing outside the button cancels the close. The flags are reset first because
    // CloseFloatingToolBar may free the window or run the OnClose handler.
    if (FFloating.FDownCloseBtn) {
        FFloating.FDownCloseBtn = false;
        FFloating.FHotCloseBtn = false;
        Invalidate();
        if (PtOnCloseButton(plat::TPoint { X, Y }))
            CloseFloatingToolBar();
    }
}

// Expects to be called before and after the default handling of a message, told apart by Before.
// It returns false on every path.
bool TDizCustomToolBar::DockingMessage(plat::TMessage& Message, bool Before)
{
    const int x = LowSigned(Message.LParam), y = HighSigned(Message.LParam);
    switch (Message.Msg) {
    case plat::WM_LBUTTONDOWN:
        if (!Before && !FFloating.FDragging && !ComponentState().csDesigning)
            DockingMouseDown(x, y);
        return false;
    case plat::WM_MOUSEMOVE:
        if (Before)
            return false;
        if (FFloating.FDragging)
            DragMove(0, x, y);
        else
            DockingMouseMove(x, y);
        return false;
    case plat::WM_LBUTTONUP: {
        const plat::TPoint p { x, y };
        if (!Before) {
            if (FFloating.FDragging)
                StopDrag();
            else
                DockingMouseUp(x, y);
            return false;
        }
        // Done in the first pass, so that the flag is set by the time the default handling raises
        // Click. The drag itself ends in the second pass.
        if (FToolBarState == TToolBarState::tsDocked && (PtOnDragGrip(p) || PtOnRightHandle(p)))
            FSupressClick = true;
        else if (FToolBarState == TToolBarState::tsFloating
            && (PtOnFloatingCaption(p) || PtOnCustomizeButton(p) || PtOnCloseButton(p)))
            FSupressClick = true;
        return false;
    }
    case plat::WM_CAPTURECHANGED:
        // Losing the capture to another control ends the drag; a message naming this toolbar
        // itself is ignored.
        if (!Before && FFloating.FDragging && reinterpret_cast<plat::TControl*>(Message.LParam) != this)
            StopDrag();
        return false;
    case plat::CM_VISIBLECHANGED:
        VisibilityChanged(Before);
        return false;
    default:
        return false;
    }
}

// A docked toolbar being shown tells its panel in the first pass, one being hidden in the second,
// so each change is reported once. A floating toolbar passes its visibility on to its window
// instead.
void TDizCustomToolBar::VisibilityChanged(bool Before)
{
    const bool designing = ComponentState().csDesigning;
    const bool docked = FToolBarState == TToolBarState::tsDocked && FCurrentDock && !designing;
    if (Before) {
        if (Visible() && docked)
            FCurrentDock->ToolBarVisibilityChanged(this);
        return;
    }
    if (FToolBarState == TToolBarState::tsFloating && FFloating.FFloatingWindow) {
        FFloating.FAutoHiding = Visible();
        FFloating.FFloatingWindow->SetVisible(Visible());
    } else if (!Visible() && docked) {
        FCurrentDock->ToolBarVisibilityChanged(this);
    }
    // Seam (ribbon groups): a page re-places and re-fits its toolbars when one is shown or hidden.
}

void TDizCustomToolBar::Click()
{
    // The flag works once: it swallows the click that ends a press on the grip, caption or
    // buttons, and the next click goes through.
    if (FSupressClick) {
        FSupressClick = false;
        return;
    }
    plat::TCustomControl::Click();
}
