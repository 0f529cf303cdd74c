// The toolbar button's mouse handling (press tracking, the drop-down zone and menu), its group and
// check rules, hot tracking with its toolbar, and its action link.
//
// A handler the button calls may free it, or its toolbar (a menu item's or OnClick's code): after
// each such call the button asks its liveness token, and the toolbar's, before it touches either.

#include "ui/controls/GroupedDown.h"
#include "ui/menus_styles/DizMenus.h"
#include "ui/menus_styles/ToolBarStyler.h"
#include "ui/ribbon/toolbar/CustomToolBar.h"
#include "ui/ribbon/toolbar/ToolBarButton.h"

#include "platform/classes/UndoOnThrow.h"
#include "platform/forms/ActnList.h"

#include <stdexcept>

namespace {

// The drop-down part takes presses this far from the far edge, a little wider than the section.
constexpr int kDropDownZone = 14;

// Serves both the drag look in MouseMove and the click test in MouseUp, so a button that looks
// pressed is one that will click. X is half-open, Y is not: at 40 by 22, X 39 and Y 22 are inside,
// X 40 is outside.
bool Inside(const plat::TControl& C, int X, int Y)
{
    // A release on the row just below the button still counts, as the class library had it.
    return X >= 0 && X < C.ClientWidth() && Y >= 0 && Y <= C.ClientHeight();
}

} // namespace

// A left press takes one of three ways: a menu button without a drop-down part opens its menu
// through the toolbar, a press on the plain part starts a drag that MouseUp may turn into a click,
// and a press on the drop-down part runs OnDropDown and the popup.
void TDizCustomToolBarButton::MouseDown(plat::TMouseButton Button, plat::TShiftState Shift, int X, int Y)
{
    plat::TAliveGuard alive(this);
    TDizCustomToolBarControl::MouseDown(Button, Shift, X, Y);
    if (!alive.Alive() || Button != plat::TMouseButton::mbLeft || !Enabled())
        return;
    FMouseDownInControl = true;
    if (!FDropDownButton && IsMenuButton() && (FDropDownMenu || FMenuItem)) {
        Invalidate();
        const bool barMenuDropped = FZuzAdirAdo && FZuzAdirAdo->MenuBar().MenuDropped();
        if ((!barMenuDropped && !FMenuBeingClosed && !FMenuDisplayed) || FInternalClick) {
            // The flag stays set during DoDropDown only for a menu item without children. It is
            // cleared afterwards in either case, unless the button is gone.
            FInternalClick = FInternalClick && FMenuItem && FMenuItem->Count() == 0;
            DoDropDown();
            if (alive.Alive())
                FInternalClick = false;
        } else if (FMenuBeingClosed) {
            // This press is spent on clearing the flag, so the menu does not drop again; the next
            // press can open it.
            FMenuBeingClosed = false;
        }
        return;
    }
    const bool horizontal = IsHorizontalLayout(Position(), FCanRotate);
    // At a width of 40 the zone is X 27 to 39. A rotated button measures the same zone from its
    // bottom edge.
    const bool inZone = horizontal ? X > Width() - kDropDownZone : Y > Height() - kDropDownZone;
    // Without a split the whole face of a drop-down button opens the menu, wherever the press
    // lands.
    if (!FDropDownButton || (FDropDownSplit && !inZone)) {
        if (!FDown) {
            FState = TToolBarButtonState::absDown;
            Invalidate();
        }
        if (FStyle == TDizToolButtonStyle::tasCheck) {
            FState = TToolBarButtonState::absDown;
            Repaint();
        }
        // MouseUp clicks only when this is set. The menu paths leave it alone, so the release
        // after a dropped menu is not taken for a click.
        FDragging = true;
        return;
    }
    FState = TToolBarButtonState::absUp;
    FMouseInControl = false;
    FMouseDownInControl = false;
    Invalidate();
    // FDropDownMenu is read only after this handler, so a menu the handler assigns is the one that
    // pops up.
    if (OnDropDown) {
        OnDropDown(this);
        if (!alive.Alive())
            return;
    }
    if (FDropDownMenu) {
        if (FStyle == TDizToolButtonStyle::tasButton)
            FDown = false;
        // While this is set, PaintFace draws the open-menu frame on a split button and CheckUnHot
        // drops the hot look even with the cursor still inside.
        FMenuSel = true;
        Repaint();
        const plat::TPoint at = ClientToScreen({ 0, Height() });
        if (TCustomZuzAdirAdoStyler* styler = Styler(); styler && styler->CurrentDizMenuStyler())
            FDropDownMenu->SetMenuStyler(styler->CurrentDizMenuStyler());
        // Modal: returns once the menu closed and its chosen item ran, which may free the button.
        // A chosen item that throws leaves the button out of its menu all the same.
        const auto menuEnded = [&] {
            // Run on both ways out of the popup: by the undo guard when it throws, and by the
            // plain call after it. False tells MouseDown that the button is gone and no member may
            // be used.
            if (!alive.Alive())
                return false;
            FMenuSel = false;
            Repaint();
            return true;
        };
        {
            // The inner scope ends the guard before the normal call to menuEnded.
            plat::TUndoOnThrow endOnThrow(menuEnded);
            FDropDownMenu->Popup(at.X, at.Y);
        }
        if (!menuEnded())
            return;
    }
    Invalidate();
}

// During a drag this only keeps the pressed look in step with the pointer; hot tracking runs only
// when no drag is on.
void TDizCustomToolBarButton::MouseMove(plat::TShiftState Shift, int X, int Y)
{
    plat::TAliveGuard alive(this);
    TDizCustomToolBarControl::MouseMove(Shift, X, Y);
    if (!alive.Alive())
        return;
    if (FDragging) {
        // An up button shows absDown inside and absUp outside. A down one stays absExclusive in
        // both places, except for the check style, which shows its checked state as absDown.
        TToolBarButtonState state = FDown ? TToolBarButtonState::absExclusive : TToolBarButtonState::absUp;
        if (Inside(*this, X, Y))
            state = FDown ? TToolBarButtonState::absExclusive : TToolBarButtonState::absDown;
        if (FStyle == TDizToolButtonStyle::tasCheck && FDown)
            state = TToolBarButtonState::absDown;
        if (state != FState) {
            FState = state;
            Invalidate();
        }
    } else if (!FMouseInControl) {
        UpdateHotTracking();
    } else {
        CheckUnHot();
    }
}

void TDizCustomToolBarButton::MouseUp(plat::TMouseButton Button, plat::TShiftState Shift, int X, int Y)
{
    plat::TAliveGuard alive(this);
    TDizCustomToolBarControl::MouseUp(Button, Shift, X, Y);
    if (!alive.Alive())
        return;
    // Cleared before the drag test, so a release that ends no drag still readies a menu button for
    // its next press.
    FMenuBeingClosed = false;
    FMenuDisplayed = false;
    FMouseDownInControl = false;
    Invalidate();
    if ((!FDropDownButton && IsMenuButton() && (FDropDownMenu || FMenuItem)) || !FDragging)
        return;
    FDragging = false;
    const bool inside = Inside(*this, X, Y);
    if (FGroupIndex == 0) {
        // A checked button of check style does not stay up: Paint turns it back to absDown from
        // FDown.
        FState = TToolBarButtonState::absUp;
        FMouseInControl = false;
        if (FStyle == TDizToolButtonStyle::tasCheck && inside)
            FDown = !FDown;
        if (inside)
            Invalidate();
    } else if (inside) {
        // A grouped button goes through SetDown, so the group rule decides whether it may come up
        // and the other members hear of it.
        SetDown(!FDown);
        if (FDown)
            Repaint();
    } else if (FDown) {
        FState = TToolBarButtonState::absExclusive;
        Repaint();
    }
    if (inside) {
        // Runs after FDown has changed, so the handler sees the new value.
        Click();
        if (!alive.Alive())
            return;
    }
    UpdateHotTracking();
}

void TDizCustomToolBarButton::Click()
{
    plat::TAliveGuard alive(this);
    TDizCustomToolBar* bar = FZuzAdirAdo;
    if (bar)
        bar->HideOptionWindow();
    else if (FQuickAccess)
        FQuickAccess->HideQuickAccessOverflow();
    // Both must be taken before the inherited call, which can free the toolbar; afterwards the
    // local pointer alone could not tell. The later comparison with FZuzAdirAdo also stops when
    // the button has moved to another toolbar.
    const plat::TAliveToken barAlive = bar ? bar->AliveToken() : plat::TAliveToken();
    TDizCustomToolBarControl::Click();
    // The action or OnClick may have freed the button or its toolbar.
    if (!alive.Alive() || !bar || !barAlive.Alive() || FZuzAdirAdo != bar)
        return;
    bar->PromoteControl(this);
    if (!alive.Alive() || !barAlive.Alive())
        return;
    bar->ArrangeAfterClick();
}

void TDizCustomToolBarButton::SetDown(bool Value)
{
    if (ComponentState().csLoading)
        FInitialDown = Value;
    const TDownRule rule { FStyle == TDizToolButtonStyle::tasButton, FStyle == TDizToolButtonStyle::tasCheck,
        FGroupIndex, FAllowAllUp, true };
    // The shared helper works on FDown and FState directly and gets NotifyGroup as its way to tell
    // the group.
    SetGroupedDown(*this, Value, rule, FDown, FState, [this] { NotifyGroup(); });
}

void TDizCustomToolBarButton::SetGroupIndex(int Value)
{
    if (Value == FGroupIndex)
        return;
    FGroupIndex = Value;
    NotifyGroup();
}

void TDizCustomToolBarButton::SetAllowAllUp(bool Value)
{
    if (Value == FAllowAllUp)
        return;
    // The group is told because each member copies this value from the sender in ButtonPressed,
    // which keeps the setting the same across the group.
    FAllowAllUp = Value;
    NotifyGroup();
}

// Sends the group number and this button to possible members, first among the parent's controls,
// then in the place where the rest of the group may sit: the toolbar, its drop-down panel or the
// quick access bar. Group 0 means no group and sends nothing.
void TDizCustomToolBarButton::NotifyGroup()
{
    if (FGroupIndex == 0 || !Parent())
        return;
    plat::TMessage message;
    message.Msg = plat::CM_BUTTONPRESSED;
    message.WParam = static_cast<plat::WPARAM>(FGroupIndex);
    message.LParam = reinterpret_cast<plat::LPARAM>(this);
    plat::Broadcast(Parent(), message);
    if (FZuzAdirAdo && !dynamic_cast<TDizCustomToolBar*>(Parent())) {
        // The same message goes out a second time, so a result left by the first round must not
        // travel with it.
        message.Result = 0;
        plat::Broadcast(FZuzAdirAdo, message);
    } else if (FZuzAdirAdo && Parent() == FZuzAdirAdo) {
        message.Result = 0;
        FZuzAdirAdo->DropDown().NotifyPanelGroup(message);
    } else if (FDizQuickAccessToolBar) {
        // Relies on FQuickAccess being set whenever FDizQuickAccessToolBar is.
        message.Result = 0;
        FQuickAccess->NotifyQuickAccessGroup(message);
    }
}

// LParam is cast unchecked, so whoever sends CM_BUTTONPRESSED must pass a TDizCustomToolBarButton
// or null.
void TDizCustomToolBarButton::ButtonPressed(plat::TMessage& Message)
{
    auto* sender = reinterpret_cast<TDizCustomToolBarButton*>(Message.LParam);
    if (static_cast<int>(Message.WParam) != FGroupIndex || !sender || sender == this)
        return;
    // Two down buttons cannot share a group: if A is down in group 3 and B goes down, A comes up
    // here. A sender that is up, as after SetAllowAllUp, changes no member's state.
    if (sender->FDown && FDown) {
        // Written directly and not through SetDown, so giving way does not start another
        // broadcast.
        FDown = false;
        FState = TToolBarButtonState::absUp;
        if (auto* action = dynamic_cast<plat::TCustomAction*>(Action()))
            action->SetChecked(false);
        Invalidate();
    }
    FAllowAllUp = sender->FAllowAllUp;
}

void TDizCustomToolBarButton::SetHot(bool Value)
{
    const bool old = FPropHot;
    // Only an up button can be hot. The value is set before the menu bar is told and compared
    // after it, so the repaint follows the final value.
    FPropHot = Value && FState == TToolBarButtonState::absUp;
    if (FZuzAdirAdo)
        FZuzAdirAdo->MenuBar().HotButtonChanged(this);
    else if (!FDizQuickAccessToolBar)
        FPropHot = false;
    if (FPropHot != old)
        Invalidate();
}

void TDizCustomToolBarButton::MouseEnter()
{
    FMouseInControl = true;
    if (Enabled()) {
        if (FZuzAdirAdo || FDizQuickAccessToolBar)
            SetHot(true);
        Invalidate();
    }
    // The last step, with no member used after it, so it needs no liveness check.
    if (OnMouseEnter)
        OnMouseEnter(this);
}

void TDizCustomToolBarButton::MouseLeave()
{
    plat::TAliveGuard alive(this);
    FMouseInControl = false;
    UnHot();
    if (Enabled())
        Invalidate();
    if (OnMouseLeave)
        OnMouseLeave(this);
}

void TDizCustomToolBarButton::UnHot()
{
    if (FZuzAdirAdo) {
        // While the menu bar has the focus, the hot mark stays on its button though the mouse
        // leaves.
        if (!FZuzAdirAdo->MenuBar().MenuFocused())
            SetHot(false);
    } else if (FDizQuickAccessToolBar) {
        SetHot(false);
    }
}

// Asks for the real cursor position instead of using the move's coordinates, and its bounds are
// strict: the row below the button counts as outside here, unlike in Inside.
void TDizCustomToolBarButton::CheckUnHot()
{
    const plat::TPoint p = ScreenToClient(plat::GetCursorPos());
    const bool inClient = p.X >= 0 && p.X < ClientWidth() && p.Y >= 0 && p.Y < ClientHeight();
    const bool menuOpen = IsMenuButton() && FDropDownButton && FMenuSel && (FDropDownMenu || FMenuItem);
    if (inClient && !menuOpen)
        return;
    FMouseInControl = false;
    UnHot();
    if (Enabled())
        Invalidate();
}

void TDizCustomToolBarButton::UpdateHotTracking()
{
    if (!Enabled())
        return;
    // The control under the cursor decides, so a button covered by another one gets a leave.
    // Perform goes through WndProc, which runs MouseEnter or MouseLeave.
    if (plat::FindDragTarget(plat::GetCursorPos(), true) == this)
        Perform(plat::CM_MOUSEENTER, 0, 0);
    else
        Perform(plat::CM_MOUSELEAVE, 0, 0);
}

// Drops the mouse tracking and the pressed look but leaves FDown as it is.
void TDizCustomToolBarButton::ResetButtonState()
{
    FMouseDownInControl = false;
    FMouseInControl = false;
    FState = TToolBarButtonState::absUp;
    Invalidate();
}

void TDizCustomToolBarButton::DoDropDown()
{
    if (!IsMenuButton())
        return;
    FState = TToolBarButtonState::absDropDown;
    Invalidate();
    CheckMenuDropdown();
}

bool TDizCustomToolBarButton::CheckMenuDropdown()
{
    if (!FDropDownMenu && !FMenuItem)
        return false;
    // Without a toolbar there is no menu bar to track the menu, and the answer is false.
    return FZuzAdirAdo && FZuzAdirAdo->MenuBar().TrackButtonMenu(this);
}

int TDizCustomToolBarButton::VisibleMenuItemCount() const
{
    // The drop-down menu goes before the menu item; only the top level is counted.
    const plat::TMenuItem* items = FDropDownMenu ? FDropDownMenu->Items() : FMenuItem;
    if (!items)
        return 0;
    int n = 0;
    for (int i = 0; i < items->Count(); ++i)
        if (items->Items(i)->Visible)
            ++n;
    return n;
}

// Group, visibility and disabled-hint messages end here without the inherited handler. Mouse
// enter, leave and text changes are acted on after it, once the button is known to be alive.
void TDizCustomToolBarButton::WndProc(plat::TMessage& Message)
{
    switch (Message.Msg) {
    case plat::CM_BUTTONPRESSED:
        ButtonPressed(Message);
        return;
    case plat::CM_HINTSHOW:
        // A disabled button shows no hint.
        if (!Enabled() && Message.LParam)
            reinterpret_cast<plat::THintInfo*>(Message.LParam)->HintStr.clear();
        if (!Enabled())
            return;
        break;
    case plat::CM_VISIBLECHANGED:
        // Showing or hiding a button changes the room its bar needs, so the bar lays itself out
        // again.
        if (FZuzAdirAdo && FZuzAdirAdo->AutoSize())
            FZuzAdirAdo->UpdateToolBarSize();
        if (FDizQuickAccessToolBar)
            FQuickAccess->UpdateQuickAccess();
        return;
    default:
        break;
    }
    plat::TAliveGuard alive(this);
    TDizCustomToolBarControl::WndProc(Message);
    if (!alive.Alive())
        return;
    if (Message.Msg == plat::CM_MOUSEENTER)
        MouseEnter();
    else if (Message.Msg == plat::CM_MOUSELEAVE)
        MouseLeave();
    else if (Message.Msg == plat::CM_TEXTCHANGED) {
        AdjustSize();
        Invalidate();
    }
}

void TDizCustomToolBarButton::ActionChange(plat::TObject* Sender, bool CheckDefaults)
{
    TDizCustomToolBarControl::ActionChange(Sender, CheckDefaults);
    auto* action = dynamic_cast<plat::TCustomAction*>(Sender);
    if (!action)
        return;
    if (CheckDefaults || FGroupIndex == 0)
        SetGroupIndex(action->GroupIndex());
    SetImageIndex(action->ImageIndex());
    // Comes after the group index, because the rule that SetDown applies depends on FGroupIndex.
    SetDown(action->Checked());
}

std::unique_ptr<plat::TControlActionLink> TDizCustomToolBarButton::CreateActionLink()
{
    return std::make_unique<TZuzAdirAdoButtonActionLink>(this);
}

TZuzAdirAdoButtonActionLink::TZuzAdirAdoButtonActionLink(plat::TControl* AClient)
    : plat::TControlActionLink(AClient)
    , FClient(dynamic_cast<TDizCustomToolBarButton*>(AClient))
{
    // Anything but a toolbar button, null included, is refused here, so the methods below can use
    // FClient.
    if (!FClient)
        throw std::bad_cast();
}

bool TZuzAdirAdoButtonActionLink::IsCheckedLinked() const
{
    const plat::TCustomAction* action = CustomAction();
    // A button whose Down differs from the action's Checked does not count as linked, so
    // SetChecked leaves it alone.
    return plat::TControlActionLink::IsCheckedLinked() && action && action->Checked() == FClient->Down();
}

bool TZuzAdirAdoButtonActionLink::IsGroupIndexLinked() const
{
    const plat::TCustomAction* action = CustomAction();
    return FClient && action && action->GroupIndex() == FClient->GroupIndex();
}

void TZuzAdirAdoButtonActionLink::SetChecked(bool Value)
{
    if (IsCheckedLinked())
        FClient->SetDown(Value);
}

void TZuzAdirAdoButtonActionLink::SetGroupIndex(int Value)
{
    if (IsGroupIndexLinked())
        FClient->SetGroupIndex(Value);
}
