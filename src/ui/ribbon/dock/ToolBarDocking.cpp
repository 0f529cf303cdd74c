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
#include <memory>

namespace {

// The walk starts at C itself, so a form passed in is its own answer. Floating windows are forms
// too and are skipped; otherwise a toolbar lying in one would be told to follow its own window.
// Null when the chain of parents holds no other form.
plat::TForm* FormAbove(const plat::TControl* C)
{
    for (const plat::TControl* p = C; p; p = p->Parent())
        if (auto* f = dynamic_cast<plat::TForm*>(const_cast<plat::TControl*>(p));
            f && !dynamic_cast<TFloatingWindow*>(f))
            return f;
    return nullptr;
}

// A control counts as inside itself, and a null C is inside nothing.
bool Inside(const plat::TControl* C, const plat::TControl* Ancestor)
{
    for (const plat::TControl* p = C; p; p = p->Parent())
        if (p == Ancestor)
            return true;
    return false;
}

// Depth first, appending to Out without clearing it; Root itself is not tested. A panel comes
// before the panels nested in it, which matters because DragMove takes the first target that
// contains the pointer.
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

std::unique_ptr<IToolBarDocking> toolbarparts::MakeDocking(IToolBarDockingSite& Site, TDizCustomToolBar& Bar)
{
    return std::make_unique<TToolBarDocking>(Site, Bar);
}

// NoToolBarHost() stands in for a null panel, so callers get a usable reference whether the
// toolbar is docked or not.
IToolBarHost& TToolBarDocking::DockHost() const
{
    return FState.FCurrentDock ? *FState.FCurrentDock : NoToolBarHost();
}

IToolBarHost& TToolBarDocking::LastDockHost() const
{
    return FState.FLastDock ? *FState.FLastDock : NoToolBarHost();
}

// The cast is unchecked: it holds because MakeDocking builds a TToolBarDocking. A toolbar given
// another implementation of IToolBarDocking would make this undefined behaviour.
TToolBarDocking& Docking(TDizCustomToolBar& Bar)
{
    return static_cast<TToolBarDocking&>(Bar.Docking());
}

TToolBarDocking::TToolBarDocking(IToolBarDockingSite& Site, TDizCustomToolBar& Bar)
    : FSite(Site)
    , FBar(Bar)
{
    FFloating.FOwner = Bar.Owner();
    FPersistence.Settings.reset(new TPersistence(&Bar));
    FPersistence.Settings->SetSection("UnDockedZuzAdirAdos");
}

// Read from Position, not from the state. A floating toolbar counts as horizontal too, because
// EnterFloatingWindow turns a vertical one to daTop.
bool TToolBarDocking::Horizontal() const
{
    return FBar.Position() == TDockAlign::daTop || FBar.Position() == TDockAlign::daBottom;
}

int TToolBarDocking::ControlLength(const plat::TControl* Control) const
{
    return Horizontal() ? Control->Width() : Control->Height();
}

// False means the parent is neither a dock panel nor a floating window (null included) and nothing
// was changed here.
bool TToolBarDocking::EnterParent(plat::TControl* AParent, plat::TControl* OldParent, TToolBarState OldState)
{
    if (auto* panel = dynamic_cast<TDizDockPanel*>(AParent))
        EnterDockPanel(panel, OldParent, OldState);
    else if (dynamic_cast<TFloatingWindow*>(AParent))
        EnterFloatingWindow();
    else
        return false;
    return true;
}

// FLastDock is left alone, so a toolbar that floats or closes still knows which panel to go back
// to.
void TToolBarDocking::LeaveDock()
{
    if (FState.FCurrentDock)
        FState.FCurrentDock->UndockToolBar(&FBar);
    FState.FCurrentDock = nullptr;
}

void TToolBarDocking::EnterDockPanel(TDizDockPanel* Panel, plat::TControl* OldParent, TToolBarState OldState)
{
    if (Panel == FState.FCurrentDock)
        return;
    // LeaveDock clears FCurrentDock, so the old panel is remembered here for the case that the new
    // one refuses.
    TDizDockPanel* previous = FState.FCurrentDock;
    const bool fromFloating = FBar.ToolBarState() == TToolBarState::tsFloating;
    // A frozen panel takes only a toolbar that already has a row in it. This is tested before
    // LeaveDock, so only the parent has to be put back.
    if (Panel->Frozen() && Panel->FindRowForToolBar(&FBar) < 0) {
        // Refused: the toolbar goes back where it was, as it was.
        FSite.ReparentForDocking(OldParent);
        return;
    }
    LeaveDock();
    if (fromFloating) {
        FFloating.FFormHook.reset();
        if (Horizontal()) {
            // The height limits are cleared before the height is set, so that they cannot hold the
            // toolbar away from its docked size.
            plat::TScopedRestore<bool> bypass(FSite.BoundChangeAllowed(), true);
            FBar.Constraints().SetMinHeight(0);
            FBar.Constraints().SetMaxHeight(0);
            FBar.SetHeight(FBar.SizeAtDock());
        }
    }
    FSite.SetDockingState(TToolBarState::tsDocked);
    // A negative row is a refusal that comes after the old dock was left: state and parent are put
    // back first, then the toolbar is docked again in its previous panel, if it had one.
    if (Panel->DockToolBar(&FBar) < 0) {
        FSite.SetDockingState(OldState);
        FSite.ReparentForDocking(OldParent);
        if (previous)
            previous->DockToolBar(&FBar);
        return;
    }
    FState.FLastDock = Panel;
    FBar.SetParentStyler(FBar.ParentStyler());
    // Only hidden here, because this runs within the change of parent. Whoever set the parent
    // frees the window afterwards through DropFloatingWindow.
    if (FFloating.FFloatingWindow)
        FFloating.FFloatingWindow->Hide();
    FSite.ArrangeForDocking(true);
    if (!FBar.ComponentState().csLoading && FBar.OnDocked)
        FBar.OnDocked(&FBar, Panel);
}

void TToolBarDocking::EnterFloatingWindow()
{
    // The state changes before the panel is left: ConstrainBounds, FullSizeChanged and
    // UpdateDockRows act on a docked toolbar only, so size changes during the undocking no longer
    // reach the panel.
    FSite.SetDockingState(TToolBarState::tsFloating);
    LeaveDock();
    if (!Horizontal())
        FBar.SetPosition(TDockAlign::daTop);
    {
        // The caption is part of the toolbar's own client area, so the height grows by it: a
        // toolbar 26 high with a caption of 15 becomes 41.
        plat::TScopedRestore<bool> bypass(FSite.BoundChangeAllowed(), true);
        FBar.SetHeight(FBar.Height() + FBar.CaptionHeight());
    }
    FSite.ArrangeForDocking(true);
    if (!FBar.ComponentState().csLoading && FBar.OnUnDocked)
        FBar.OnUnDocked(&FBar);
}

// Null is ignored and does not undock. The window is dropped only once the panel has really taken
// the toolbar; after a refusal the toolbar may still be lying in it.
void TToolBarDocking::SetDizDockPanel(TDizDockPanel* Value)
{
    if (!Value || Value == FState.FCurrentDock)
        return;
    FBar.SetParent(Value);
    if (FBar.ToolBarState() == TToolBarState::tsDocked && FState.FCurrentDock == Value)
        DropFloatingWindow();
}

void TToolBarDocking::Dock(TDizDockPanel* NewDockSite)
{
    if (!NewDockSite)
        return;
    // Read before SetParent, which changes the state. A refused toolbar is still floating
    // afterwards and keeps its window.
    const bool wasFloating = FBar.ToolBarState() == TToolBarState::tsFloating;
    FBar.SetParent(NewDockSite);
    if (wasFloating && FBar.ToolBarState() == TToolBarState::tsDocked)
        DropFloatingWindow();
}

// The order matters. The hook goes first, so no form event reaches a dying window; then both sides
// forget each other, so neither calls back during the free; then the toolbar is taken out, so it
// is no child of the window being freed. Does nothing more when there is no window.
void TToolBarDocking::DropFloatingWindow()
{
    FFloating.FFormHook.reset();
    TFloatingWindow* window = FFloating.FFloatingWindow;
    if (!window)
        return;
    FFloating.FFloatingWindow = nullptr;
    window->ForgetToolBar();
    if (FBar.Parent() == window)
        FSite.ReparentForDocking(nullptr);
    plat::Free(window);
}

// The panel's side must be among the bits of FDockableTo, and a frozen panel must already have a
// row for the toolbar, the same rule EnterDockPanel applies.
bool TToolBarDocking::CanDockTo(const TDizDockPanel* Panel) const
{
    if (!Panel || !(FState.FDockableTo & DockableBit(Panel->DockAlign())))
        return false;
    if (Panel->Frozen())
        return Panel->FindRowForToolBar(&FBar) >= 0;
    return true;
}

void TToolBarDocking::SetToolBarFloating(plat::TPoint P)
{
    // Already floating: the window only moves and keeps its size.
    if (FBar.ToolBarState() == TToolBarState::tsFloating) {
        if (FFloating.FFloatingWindow)
            FFloating.FFloatingWindow->SetBounds(
                P.X, P.Y, FFloating.FFloatingWindow->Width(), FFloating.FFloatingWindow->Height());
        return;
    }
    // A window hidden when the toolbar docked without leaving it floats nothing: a new one does.
    DropFloatingWindow();
    CreateFloatingWindow(P.X, P.Y, true);
}

// Does nothing when the present host's policy forbids floating, when a window still exists or when
// the toolbar floats already. Callers therefore cannot assume that the toolbar floats afterwards.
void TToolBarDocking::CreateFloatingWindow(int X, int Y, bool UsePoint)
{
    if (!FBar.Host().Policy().LetsToolBarFloat || FFloating.FFloatingWindow
        || FBar.ToolBarState() == TToolBarState::tsFloating)
        return;
    // A toolbar never docked follows the form it lies on.
    plat::TForm* form = FormAbove(FState.FLastDock ? static_cast<plat::TControl*>(FState.FLastDock) : &FBar);
    auto* window = new TFloatingWindow(FFloating.FOwner);
    if (form)
        window->SetPopupParent(form);
    else
        window->SetFormStyle(plat::TFormStyle::fsStayOnTop);
    TCustomZuzAdirAdoStyler* styler = FBar.CurrentStyler();
    window->SetBorderWidth(styler->FloatingWindowBorderWidth());
    window->SetBorderColor(styler->FloatingWindowBorderColor());
    // With no second colour (clNone) the window takes the styler's first one.
    const plat::TColor to = styler->Color().ColorTo();
    window->SetColor(to == plat::clNone ? styler->Color().Color() : to);
    const plat::TPoint at = UsePoint ? plat::TPoint { X, Y } : plat::GetCursorPos();
    // The docked size is taken while the toolbar still has its docked layout; entering the window
    // adds the caption to its height.
    FSite.SetDockingSizeAtDock(FBar.CalcSizeAtDock(true));
    FBar.ShowAllHiddenControls();
    // Set before SetParent, so that FloatingSizeChanged finds the window when the toolbar is
    // arranged in it. The place kept from an earlier window is out of date from here on.
    FFloating.FFloatingWindow = window;
    FFloating.FLastWindowPlace.reset();
    FBar.SetParent(window);
    // This sizes the window around the toolbar, so it has to come before SetBounds, which reuses
    // the window's width and height.
    window->SetDizCustomToolBar(&FBar);
    window->SetBounds(at.X, at.Y, window->Width(), window->Height());
    FFloating.FParentForm = form;
    FFloating.FFormHook.reset(new plat::TFormHook(form));
    // The hook goes with this part, before the toolbar.
    FFloating.FFormHook->AfterHide = [this](plat::TObject*) { FollowFormVisibility(false); };
    FFloating.FFormHook->BeforeShow = [this](plat::TObject*) { FollowFormVisibility(true); };
    // A minimized form can still be Visible, so both are tested: minimizing hides the toolbar's
    // window, and restoring shows it again only if the form itself is shown.
    FFloating.FFormHook->AfterWindowStateChange = [this, form](plat::TObject*) {
        FollowFormVisibility(form->WindowState() != plat::TWindowState::wsMinimized && form->Visible());
    };
    if (form && form->Visible()) {
        window->Show();
    } else {
        window->Hide();
        FFloating.FAutoHiding = true;
    }
}

// FAutoHiding tells a window hidden along with its form from one hidden for another reason. Form
// hides: the visible window is hidden and the flag set. Form shows: the flag is cleared and the
// window comes back. A window closed by the user has the flag cleared, so it stays hidden when the
// form returns.
void TToolBarDocking::FollowFormVisibility(bool Showing)
{
    TFloatingWindow* window = FFloating.FFloatingWindow;
    if (!window || FBar.ToolBarState() != TToolBarState::tsFloating)
        return;
    if (!Showing && window->Visible()) {
        window->Hide();
        FFloating.FAutoHiding = true;
    } else if (Showing && !window->Visible() && FFloating.FAutoHiding) {
        FFloating.FAutoHiding = false;
        window->Show();
    }
}

void TToolBarDocking::CloseFloatingToolBar()
{
    if (FBar.ToolBarState() != TToolBarState::tsFloating)
        return;
    // With a panel to return to, closing means docking: the toolbar stays visible and OnClose is
    // not raised.
    if (FFloating.FAutoDockOnClose && FState.FLastDock) {
        FBar.SetParent(FState.FLastDock);
        DropFloatingWindow();
        return;
    }
    if (FFloating.FFloatingWindow)
        FFloating.FFloatingWindow->Hide();
    // Cleared so that the next show of the form does not bring a closed toolbar back.
    FFloating.FAutoHiding = false;
    FBar.Hide();
    if (FBar.OnClose)
        FBar.OnClose(&FBar);
}

// The parent is tested as well as the window, since a window can exist without holding the
// toolbar: while it is being created, or hidden after the toolbar docked.
void TToolBarDocking::FloatingSizeChanged()
{
    if (FFloating.FFloatingWindow && FBar.Parent() == FFloating.FFloatingWindow)
        FFloating.FFloatingWindow->SetWindowSize();
}

// The growth is on the side facing away from the panel's edge. A top panel at (100, 50), 400 wide
// and 30 high, gives (100, 50) to (500, 95); one of height 0 would still offer a strip 15 pixels
// high.
plat::TRect TToolBarDocking::DockTargetRect(TDizDockPanel* Panel) const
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

// The rectangles are a snapshot in screen coordinates, taken when the drag starts. The two
// narrower modes need a last dock; without one they fall back to searching the whole form.
// dmAllParentDockPanels looks only at the direct children of the last dock's parent.
void TToolBarDocking::CollectDockTargets()
{
    FFloating.FDockList.clear();
    std::vector<TDizDockPanel*> panels;
    if (FState.FDockMode == TDockMode::dmParentDockPanelOnly && FState.FLastDock) {
        panels.push_back(FState.FLastDock);
    } else if (FState.FDockMode == TDockMode::dmAllParentDockPanels && FState.FLastDock
        && FState.FLastDock->Parent()) {
        plat::TControl* p = FState.FLastDock->Parent();
        for (int i = 0; i < p->ControlCount(); ++i)
            if (auto* panel = dynamic_cast<TDizDockPanel*>(p->Controls(i)))
                panels.push_back(panel);
    } else if (plat::TForm* form
        = FormAbove(FState.FLastDock ? static_cast<plat::TControl*>(FState.FLastDock) : &FBar)) {
        CollectPanels(form, panels);
    }
    // A panel lying within the toolbar is left out, as docking there would make the toolbar its
    // own descendant.
    for (TDizDockPanel* panel : panels)
        if (panel && !Inside(panel, &FBar) && panel->Showing() && FBar.CanDockTo(panel))
            FFloating.FDockList.emplace_back(panel, DockTargetRect(panel));
}

void TToolBarDocking::TrackDrag(int X, int Y)
{
    CollectDockTargets();
    FFloating.FOldMouseX = X;
    FFloating.FOldMouseY = Y;
    plat::SetCaptureControl(&FBar);
    // Set after the capture is taken, so that a capture change sent meanwhile cannot end the drag
    // before it began.
    FFloating.FDragging = true;
}

void TToolBarDocking::StopDrag()
{
    if (plat::Screen().Cursor() == plat::crSizeAll)
        plat::Screen().SetCursor(plat::crDefault);
    // Cleared before the capture is released, so that the resulting WM_CAPTURECHANGED does not
    // call StopDrag again. The capture is released only while the toolbar still holds it.
    FFloating.FDragging = false;
    if (plat::GetCaptureControl() == &FBar)
        plat::ReleaseCapture();
    FFloating.FDockList.clear();
}

// One step of the drag: a floating window follows the pointer, a docked toolbar moves within its
// panel; then it is decided whether the toolbar enters another panel or starts to float. X and Y
// are client coordinates of the toolbar, so they can be negative.
void TToolBarDocking::DragMove(int X, int Y)
{
    if (!FFloating.FDragging)
        return;
    // The pointer on the screen, taken before the toolbar or its window moves under it: a jump
    // would otherwise be hit-tested one jump further on.
    const plat::TPoint screen = FBar.ClientToScreen(plat::TPoint { X, Y });
    if (FBar.ToolBarState() == TToolBarState::tsFloating && FFloating.FFloatingWindow) {
        // ClientToScreen adds the toolbar's offset in the window once and FBar.Left() adds it
        // again, which the doubled offset from DockingMouseDown cancels. Window at 300, Left 3,
        // pressed at 40: FOldMouseX is 46. At X 50 the result is 300 + 3 + (50 - 46 + 3) = 310, a
        // move of 10. FOldMouseX stays as it is, because the toolbar travels with the window.
        const plat::TPoint p = FBar.ClientToScreen(
            plat::TPoint { X - FFloating.FOldMouseX + FBar.Left(), Y - FFloating.FOldMouseY + FBar.Top() });
        TFloatingWindow* w = FFloating.FFloatingWindow;
        w->SetBounds(p.X, p.Y, w->Width(), w->Height());
    }
    bool leave = false;
    if (FBar.ToolBarState() == TToolBarState::tsDocked && FState.FCurrentDock) {
        const bool horizontal = Horizontal();
        // Taken before the moves below, which can put the toolbar in another row; a toolbar that
        // just changed rows does not leave the panel across them in this step.
        const int r0 = FState.FRow;
        // Along the row (X for horizontal toolbars), and across it.
        const int along = horizontal ? X : Y, across = horizontal ? Y : X;
        const int oldStart = horizontal ? FBar.Left() : FBar.Top();
        const int thick = horizontal ? FBar.Height() : FBar.Width();
        const int length = horizontal ? FBar.Width() : FBar.Height();
        // Where the toolbar would start if the panel did not limit it. The panel can correct the
        // position through ConstrainBounds, so the real start is read again further down.
        const int requested = oldStart + along - (horizontal ? FFloating.FOldMouseX : FFloating.FOldMouseY);
        if (horizontal)
            FBar.SetLeft(requested);
        else
            FBar.SetTop(requested);
        // The toolbar shifts across the rows only by what the pointer is beyond it: 26 thick, a
        // pointer at 30 gives 4 and one at -5 gives -5. From 0 to 26 nothing moves, so small
        // wavering does not change rows.
        if (across > thick || across < 0) {
            const int shift = across > thick ? across - thick : across;
            if (horizontal)
                FBar.SetTop(FBar.Top() + shift);
            else
                FBar.SetLeft(FBar.Left() + shift);
        }
        const int cross = horizontal ? FBar.Top() : FBar.Left();
        const int panelThick = horizontal ? FState.FCurrentDock->Height() : FState.FCurrentDock->Width();
        const int panelLength = horizontal ? FState.FCurrentDock->Width() : FState.FCurrentDock->Height();
        // across + cross is the pointer's place in the panel, and it must be more than 26 pixels
        // outside. With a panel 28 thick and the toolbar held at 0, 54 still stays and 55 leaves.
        if (across != cross)
            leave = (across > thick && FState.FRow == r0 && across + cross > panelThick + 26)
                || (across < 0 && FState.FRow == r0 && across + cross < -26);
        const int start = horizontal ? FBar.Left() : FBar.Top();
        // Leaving along the row is considered only when the panel held the toolbar back. For a
        // panel 400 long and a toolbar 100 long, a requested start of 426 stays and 427 leaves; at
        // the other end the pointer has to be below -26.
        if (!leave && start != requested)
            leave = (requested > length && requested > panelLength + 26)
                || (requested <= length && along < 0 && along + oldStart < -26);
        // The end corners take the dock background again.
        FBar.Invalidate();
    }
    // This also keeps a docked toolbar from being dragged into another panel, since the step ends
    // below. A toolbar that floats already can still dock.
    if (!FState.FAllowFloating)
        leave = false;
    if (!leave && FBar.ToolBarState() != TToolBarState::tsFloating)
        return;
    for (const auto& [panel, rect] : FFloating.FDockList) {
        if (panel == FBar.Parent() || !rect.Contains(screen.X, screen.Y))
            continue;
        FBar.SetParent(panel);
        // The panel may have refused. If it took the toolbar, the drag goes on there with the grab
        // point at X 1: in a horizontal panel the next step asks for Left + X - 1, so the left
        // edge comes next to the pointer wherever the caption was held.
        if (FState.FCurrentDock == panel) {
            FFloating.FOldMouseX = 1;
            DropFloatingWindow();
        }
        return;
    }
    if (FBar.ToolBarState() != TToolBarState::tsDocked)
        return;
    // Floating is allowed unless a handler objects. A veto does not end the drag, so the handler
    // is asked again at the next motion that would leave the panel.
    bool allow = true;
    if (FBar.OnCanFloat)
        FBar.OnCanFloat(&FBar, allow);
    if (!allow)
        return;
    CreateFloatingWindow(screen.X, screen.Y, true);
    // Taking the toolbar out can resize or move panels, so the rectangles from the start of the
    // drag are measured again.
    for (auto& [panel, rect] : FFloating.FDockList)
        rect = DockTargetRect(panel);
}

void TToolBarDocking::DragToPointer(int X, int Y)
{
    // Taken from the event's screen point: while the window manager has yet to move the floating
    // window where the last step put it, the client point of the message is off by that step.
    const plat::TPoint at = FBar.ScreenToClient(plat::MessageScreenPos(&FBar, plat::TPoint { X, Y }));
    DragMove(at.X, at.Y);
}

void TToolBarDocking::DockingMouseDown(int X, int Y)
{
    const plat::TPoint p { X, Y };
    if (FBar.ToolBarState() == TToolBarState::tsDocked) {
        // The lock stops only the drag by the docked grip; the floating branches below do not look
        // at it.
        if (FBar.PtOnDragGrip(p) && !FState.FLocked)
            TrackDrag(X, Y);
        return;
    }
    if (FBar.ToolBarState() != TToolBarState::tsFloating)
        return;
    if (FBar.PtOnFloatingCaption(p)) {
        if (plat::Screen().Cursor() != plat::crSizeAll)
            plat::Screen().SetCursor(plat::crSizeAll);
        // The grabbed point stays under the pointer: the toolbar lies at (Left, Top) in its window.
        TrackDrag(X + 2 * FBar.Left(), Y + 2 * FBar.Top());
    } else if (FBar.PtOnCustomizeButton(p) && !FFloating.FDownCustomizedBtn) {
        // Flag and repaint come before the click because the toolbar may be gone after it; nothing
        // may touch members past that call.
        FFloating.FDownCustomizedBtn = true;
        FBar.Invalidate();
        // As the docked toolbar's right handle: the option drop-down opens (and may free the toolbar).
        FBar.DropDown().OptionIndicatorClick();
    } else if (FBar.PtOnCloseButton(p) && !FFloating.FDownCloseBtn) {
        // The press only marks the button; closing waits for the release in DockingMouseUp.
        FFloating.FDownCloseBtn = true;
        FBar.Invalidate();
    }
}

void TToolBarDocking::DockingMouseMove(int X, int Y, bool LeftDown)
{
    const plat::TPoint p { X, Y };
    if (!LeftDown && !FState.FLocked) {
        // The grip shows that it moves the toolbar.
        if (FBar.PtOnDragGrip(p) && FBar.Cursor() != plat::crSizeAll) {
            FFloating.FOldCursor = FBar.Cursor();
            FBar.SetCursor(plat::crSizeAll);
        } else if (!FBar.PtOnDragGrip(p) && FBar.Cursor() == plat::crSizeAll) {
            FBar.SetCursor(FFloating.FOldCursor);
        }
    }
    if (FBar.ToolBarState() == TToolBarState::tsFloating) {
        const bool hotOption = FBar.PtOnCustomizeButton(p), hotClose = FBar.PtOnCloseButton(p);
        if (hotOption != FFloating.FHotCustomizedBtn || hotClose != FFloating.FHotCloseBtn) {
            FFloating.FHotCustomizedBtn = hotOption;
            FFloating.FHotCloseBtn = hotClose;
            FBar.Invalidate();
        }
    }
    // The disabled-control hints use the control recorded here.
    plat::TControl* under = nullptr;
    // Runs from the last child to the first because later children lie on top, so the topmost
    // visible control wins. Right and bottom edges are exclusive; over bare toolbar the result is
    // null.
    for (int i = FBar.ControlCount() - 1; i >= 0 && !under; --i) {
        plat::TControl* c = FBar.Controls(i);
        if (c->Visible() && X >= c->Left() && X < c->Left() + c->Width() && Y >= c->Top()
            && Y < c->Top() + c->Height())
            under = c;
    }
    FBar.SetHintControl(under);
}

void TToolBarDocking::DockingMouseUp(int X, int Y)
{
    if (FBar.ToolBarState() != TToolBarState::tsFloating)
        return;
    if (FFloating.FDownCustomizedBtn) {
        FFloating.FDownCustomizedBtn = false;
        FBar.Invalidate();
    }
    if (FFloating.FDownCloseBtn) {
        FFloating.FDownCloseBtn = false;
        FFloating.FHotCloseBtn = false;
        FBar.Invalidate();
        // The toolbar closes only if the button is released where it was pressed. Flags are reset
        // first, since closing can run the OnClose handler.
        if (FBar.PtOnCloseButton(plat::TPoint { X, Y }))
            CloseFloatingToolBar();
    }
}

// Handles each message in two passes, told apart by Before. True means the message is used up,
// which happens only for the release that ends a drag.
bool TToolBarDocking::DockingMessage(plat::TMessage& Message, bool Before)
{
    // Signed, because under capture the pointer can be left of or above the toolbar: a low word of
    // 0xFFFB is -5, not 65531.
    const int x = plat::LoWordSigned(Message.LParam), y = plat::HiWordSigned(Message.LParam);
    switch (Message.Msg) {
    case plat::WM_LBUTTONDOWN:
        if (!Before && !FFloating.FDragging && !FBar.ComponentState().csDesigning)
            DockingMouseDown(x, y);
        return false;
    case plat::WM_MOUSEMOVE:
        if (Before)
            return false;
        if (FFloating.FDragging)
            DragToPointer(x, y);
        else
            DockingMouseMove(x, y, (Message.WParam & plat::MK_LBUTTON) != 0);
        return false;
    case plat::WM_LBUTTONUP: {
        const plat::TPoint p { x, y };
        if (Before && FFloating.FDragging) {
            // The drag takes its release, before the press's capture ends it: where the button goes
            // up decides, also when no motion reached that place; no click follows a drag.
            DragToPointer(x, y);
            StopDrag();
            return true;
        }
        if (!Before) {
            DockingMouseUp(x, y);
            return false;
        }
        // Noted in the earlier pass, so that the click following a release on the toolbar's own
        // elements can be swallowed through TakeSuppressedClick.
        if (FBar.ToolBarState() == TToolBarState::tsDocked
            && (FBar.PtOnDragGrip(p) || FBar.PtOnRightHandle(p)))
            FSupressClick = true;
        else if (FBar.ToolBarState() == TToolBarState::tsFloating
            && (FBar.PtOnFloatingCaption(p) || FBar.PtOnCustomizeButton(p) || FBar.PtOnCloseButton(p)))
            FSupressClick = true;
        return false;
    }
    case plat::CM_MOUSELEAVE:
        if (!Before)
            MouseLeft();
        return false;
    case plat::WM_CAPTURECHANGED:
        // LParam names the new holder of the capture. Losing it to anything but the toolbar itself
        // ends the drag where it stands.
        if (!Before && FFloating.FDragging && reinterpret_cast<plat::TControl*>(Message.LParam) != &FBar)
            StopDrag();
        return false;
    case plat::CM_VISIBLECHANGED:
        VisibilityChanged(Before);
        return false;
    default:
        return false;
    }
}

// Ignored during a drag, when the pointer may well be outside. Otherwise the pressed flags go too,
// so leaving the toolbar with the close button held down cancels the close.
void TToolBarDocking::MouseLeft()
{
    if (FFloating.FDragging)
        return;
    if (FBar.Cursor() == plat::crSizeAll)
        FBar.SetCursor(FFloating.FOldCursor);
    TToolBarFloatingState& f = FFloating;
    if (FBar.ToolBarState() == TToolBarState::tsFloating
        && (f.FHotCustomizedBtn || f.FDownCustomizedBtn || f.FHotCloseBtn || f.FDownCloseBtn)) {
        f.FHotCustomizedBtn = f.FDownCustomizedBtn = f.FHotCloseBtn = f.FDownCloseBtn = false;
        FBar.Invalidate();
    }
    // A page or compact toolbar's hover colour fades out in TToolBarHoverGlow.
}

// A toolbar being shown is reported to its panel in the earlier pass and one being hidden in the
// later pass, so the panel hears of each change once as long as Visible stays the same between
// them.
void TToolBarDocking::VisibilityChanged(bool Before)
{
    const bool designing = FBar.ComponentState().csDesigning;
    const bool docked = FBar.ToolBarState() == TToolBarState::tsDocked && FState.FCurrentDock && !designing;
    if (Before) {
        if (FBar.Visible() && docked)
            FState.FCurrentDock->ToolBarVisibilityChanged(&FBar);
        return;
    }
    if (FBar.ToolBarState() == TToolBarState::tsFloating && FFloating.FFloatingWindow) {
        // Hiding the toolbar itself clears the flag, so its form's next show leaves the window
        // hidden.
        FFloating.FAutoHiding = FBar.Visible();
        FFloating.FFloatingWindow->SetVisible(FBar.Visible());
    } else if (!FBar.Visible() && docked) {
        FState.FCurrentDock->ToolBarVisibilityChanged(&FBar);
    }
}

// Reading resets the flag, so one release swallows one click at most.
bool TToolBarDocking::TakeSuppressedClick()
{
    const bool suppressed = FSupressClick;
    FSupressClick = false;
    return suppressed;
}

// To be called while the toolbar is still whole: ending the drag, leaving the panel and dropping
// the window all use it.
void TToolBarDocking::ToolBarGoing()
{
    if (FFloating.FDragging)
        StopDrag();
    // The panel's rows forget the toolbar before it goes.
    LeaveDock();
    FFloating.FFormHook.reset();
    DropFloatingWindow();
}

// Forbidding is ignored while the toolbar floats; the value is dropped, not kept for later.
// SetLocked treats locking the same way.
void TToolBarDocking::SetAllowFloating(bool Value)
{
    if (!Value && FBar.ToolBarState() == TToolBarState::tsFloating)
        return;
    FState.FAllowFloating = Value;
}

void TToolBarDocking::SetLocked(bool Value)
{
    if (Value && FBar.ToolBarState() == TToolBarState::tsFloating)
        return;
    FState.FLocked = Value;
}

// Both pointers are tested, since a floating toolbar has no current dock but still names its last
// one. Unlike LeaveDock, this does not call back into the panel.
void TToolBarDocking::ForgetPanel(const TDizDockPanel* Panel)
{
    if (FState.FCurrentDock == Panel)
        FState.FCurrentDock = nullptr;
    if (FState.FLastDock == Panel)
        FState.FLastDock = nullptr;
    FState.FRow = -1;
}

// DropFloatingWindow clears the pointer before it frees the window, so a place is recorded only
// for a window that goes in some other way.
void TToolBarDocking::ForgetWindow(const TFloatingWindow* Window, plat::TPoint Place)
{
    if (FFloating.FFloatingWindow != Window)
        return;
    FFloating.FFloatingWindow = nullptr;
    FFloating.FLastWindowPlace = Place;
}

// The panel corrects the bounds of a docked toolbar, which is how it limits a drag. Code that
// places the toolbar itself sets BoundChangeAllowed to get past this.
void TToolBarDocking::ConstrainBounds(int& ALeft, int& ATop, int& AWidth, int& AHeight)
{
    if (FBar.ToolBarState() == TToolBarState::tsDocked && FState.FCurrentDock && !FSite.BoundChangeAllowed())
        FState.FCurrentDock->ConstrainToolBarBounds(&FBar, ALeft, ATop, AWidth, AHeight);
}

// State and panel are both tested because EnterDockPanel sets tsDocked before the new panel has
// taken the toolbar, while FCurrentDock is still null.
void TToolBarDocking::FullSizeChanged()
{
    if (FBar.ToolBarState() == TToolBarState::tsDocked && FState.FCurrentDock)
        FState.FCurrentDock->ToolBarFullSizeChanged(&FBar);
}

void TToolBarDocking::UpdateDockRows()
{
    if (FBar.ToolBarState() == TToolBarState::tsDocked && FState.FCurrentDock)
        FState.FCurrentDock->Rows().UpdateRows();
}
