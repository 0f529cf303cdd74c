// The menu bar's drop-downs, its keyboard menu loop, the steering of an open drop-down through the
// popup's tracking events, and shortcuts.
#include "ui/ribbon/menubar/ToolBarMenuBar.h"

#include "ui/controls/DizGlowButton.h"
#include "ui/menus_styles/DizMenus.h"
#include "ui/menus_styles/ToolBarStyler.h"
#include "ui/ribbon/toolbar/CustomToolBar.h"
#include "ui/ribbon/toolbar/ToolBarButton.h"
#include "ui/ribbon/toolbar/ToolBarHost.h"

#include "platform/classes/ScopedRestore.h"
#include "platform/classes/Thread.h"
#include "platform/classes/UndoOnThrow.h"
#include "platform/forms/ActnList.h"
#include "platform/forms/Application.h"
#include "platform/forms/Capture.h"
#include "platform/forms/MenuMetrics.h"
#include "platform/forms/Monitors.h"

#include <algorithm>
#include <memory>

using namespace plat;

namespace {

// The drop-down being tracked: one for the whole program, as only one menu is open at a time.
struct TMenuTracking {
    // Non-null while a drop-down is being tracked. LoopKey, TrackKey and TrackMove test it to
    // decide who handles the input.
    TDizCustomToolBar* ToolBar = nullptr;
    // Index among the toolbar's controls of the button whose menu is open. SwitchTo uses it to
    // ignore that same button, and NextMenuButton starts from it.
    int ButtonIndex = -1;
    TMenuItem* Item = nullptr;
    // Last position seen. TrackMove compares with it, so a move event without real movement does
    // not switch menus.
    TPoint MousePos;
    // The drop-down closes because another opens (or Escape was pressed): the loop goes on.
    bool Restart = false;
};
TMenuTracking gTracking;

// The caller sets ToolBar and ButtonIndex itself. Starting from the current cursor position keeps
// a resting mouse from switching away from a menu that was opened by the keyboard.
void InstallMenuTrackingHook()
{
    gTracking.Restart = false;
    gTracking.MousePos = GetCursorPos();
}

// Restart is left as it is on purpose: EndDropDown reads it after this call to decide whether the
// button becomes hot again.
void RemoveMenuTrackingHook()
{
    gTracking.ToolBar = nullptr;
    gTracking.ButtonIndex = -1;
    gTracking.Item = nullptr;
}

bool RightToLeft(const TMenuItem* Item)
{
    const TMenu* menu = Item ? Item->GetParentMenu() : nullptr;
    return menu && menu->BiDiMode != TBiDiMode::bdLeftToRight;
}

TDizCustomToolBarButton* AsButton(TControl* Control)
{
    return dynamic_cast<TDizCustomToolBarButton*>(Control);
}

} // namespace

// What waits for a later step: the item whose sub-items are lent, and a button whose drop-down
// follows the one closing. And the drop-down menus kept for the items whose sub-items they were
// lent, so that one opened again shows what it built before.
struct TToolBarMenuBar::Pending {
    // Tells whether the item in FButtonMenu still exists. RestoreButtonMenu checks it before it
    // gives the sub-items back.
    TAliveToken ButtonMenuAlive;
    TDizCustomToolBarButton* DropDown = nullptr;
    TAliveToken DropDownAlive;
    struct KeptMenu {
        TMenuItem* Item;
        TAliveToken ItemAlive;
        TDizPopupMenu* Menu;
        TAliveToken MenuAlive;
    };
    // One entry for each item that was dropped down. Both ends have a token, since the item and
    // the menu can each be freed independently.
    std::vector<KeptMenu> Kept;
};

TToolBarMenuBar::TToolBarMenuBar(TDizCustomToolBar& Bar)
    : FBar(Bar)
    , FPending(new Pending)
{
    // One-shot use: ClickMenuButton enables the timer and MenuItemTimerTick disables it. It lets
    // the current menu call return before the next button is made hot.
    FLoop.FMenuItemTimer.reset(new TTimer(nullptr));
    FLoop.FMenuItemTimer->SetInterval(1);
    FLoop.FMenuItemTimer->SetEnabled(false);
    FLoop.FMenuItemTimer->SetOnTimer([this](TObject*) { MenuItemTimerTick(); });
}

namespace toolbarparts {

std::unique_ptr<IToolBarMenuBar> MakeMenuBar(TDizCustomToolBar& Bar)
{
    return std::make_unique<TToolBarMenuBar>(Bar);
}

} // namespace toolbarparts

// The cast is unchecked. It holds as long as the toolbar's menu bar was made by MakeMenuBar.
TToolBarMenuBar& ToolBarMenuBar(TDizCustomToolBar& Bar)
{
    return static_cast<TToolBarMenuBar&>(Bar.MenuBar());
}

TToolBarMenuBar::~TToolBarMenuBar() = default;

// Clears the loop flags directly instead of calling CancelMenuLoop, which would also change a
// button's hot state and the mouse capture. The tracking is removed only if it is this toolbar's,
// since another toolbar may own it. Lent sub-items go back to their item at the end.
void TToolBarMenuBar::ToolBarGoing()
{
    if (gTracking.ToolBar == &FBar)
        RemoveMenuTrackingHook();
    FKeyWatch.reset();
    FLoop.FInMenuLoop = false;
    FLoop.FMenuFocused = false;
    FPending->DropDown = nullptr;
    RestoreButtonMenu();
}

bool TToolBarMenuBar::InMenuLoop() const
{
    return FLoop.FInMenuLoop;
}

bool TToolBarMenuBar::MenuResult() const
{
    return FLoop.FMenuResult;
}

TDizCustomToolBarButton* TToolBarMenuBar::HotButton() const
{
    return FLoop.FHotButton;
}

TDizPopupMenu* TToolBarMenuBar::ActiveMenu() const
{
    return FLoop.FTempMenu;
}

// These are plain pointers without tokens of their own, apart from the pending drop-down, so each
// one that names the leaving control must be cleared here. A new button pointer kept in the loop
// state belongs in this list too.
void TToolBarMenuBar::ControlGone(const TControl* Control)
{
    auto& L = FLoop;
    for (TDizCustomToolBarButton** p :
        { &L.FHotButton, &L.FMenuButton, &L.FLastMenuButton, &L.FNextMenuHotButton, &FPending->DropDown })
        if (*p == Control)
            *p = nullptr;
}

void TToolBarMenuBar::HotButtonGone(const TControl* Control)
{
    if (FLoop.FHotButton == Control)
        FLoop.FHotButton = nullptr;
}

void TToolBarMenuBar::HotButtonChanged(TDizCustomToolBarButton* Button)
{
    if (!Button)
        return;
    TDizCustomToolBarButton*& hot = FLoop.FHotButton;
    if (Button->Hot()) {
        // Switching the old button off reports back into this method, which sets hot to null. The
        // new button is therefore stored after that call, or the nested one would leave the old
        // pointer in place.
        if (hot && hot != Button)
            hot->SetHot(false);
        hot = Button;
    } else if (hot == Button) {
        hot = nullptr;
    }
}

// ---- Drop-downs

void TToolBarMenuBar::MakeTempMenu(TDizCustomToolBarButton* Button, TMenuItem* Item)
{
    auto& L = FLoop;
    // Only one item's sub-items are lent at a time. Restoring first also covers the same item
    // dropped down twice, whose sub-items would still be in the kept menu.
    RestoreButtonMenu();
    TDizPopupMenu* menu = KeptMenu(Item);
    TMenu* parent = Item->GetParentMenu();
    auto* dizParent = dynamic_cast<TDizMainMenu*>(parent);
    menu->BiDiMode = parent ? parent->BiDiMode : TBiDiMode::bdLeftToRight;
    menu->SetImages(parent ? parent->Images() : nullptr);
    menu->ShowNotes = dizParent ? dizParent->ShowNotes : true;
    menu->DisabledImages = dizParent ? dizParent->DisabledImages : nullptr;
    L.FTempMenu = menu;
    L.FButtonMenu = Item;
    FPending->ButtonMenuAlive = Item->AliveToken();
    // Done before the sub-items move, as the mirror of RestoreButtonMenu, which removes the MDI
    // child items after the sub-items are back.
    AddMDIChildMenuItems();
    // Last to first, each to the front: the order stays and the item is left empty.
    for (int i = Item->Count() - 1; i >= 0; --i) {
        // With A, B, C, first C moves, then B goes in front of it, then A, which gives A, B, C
        // again. Going backwards also keeps the index valid while the item shrinks.
        TMenuItem* sub = Item->Items(i);
        Item->Remove(sub);
        menu->Items()->Insert(0, sub);
    }
    HookMenuItems(*menu, nullptr);
    (void)Button;
}

TDizPopupMenu* TToolBarMenuBar::KeptMenu(TMenuItem* Item)
{
    auto& kept = FPending->Kept;
    // Menus of items gone are freed, and with them whatever they still hold.
    for (auto it = kept.begin(); it != kept.end();) {
        // Dead entries go before the search below, so a new item that happens to get a freed
        // item's address cannot match an old entry.
        if (it->ItemAlive && it->MenuAlive) {
            ++it;
            continue;
        }
        if (it->MenuAlive)
            Free(it->Menu);
        it = kept.erase(it);
    }
    for (const auto& k : kept)
        if (k.Item == Item) {
            // As a new one would be: no handlers of an earlier drop-down.
            TDizPopupMenu& menu = *k.Menu;
            menu.Alignment = TPopupAlignment::paLeft;
            menu.OpenOnFirstItem = false;
            menu.OnPopup = nullptr;
            menu.OnClose = nullptr;
            menu.OnHighlight = nullptr;
            menu.OnTrackKey = nullptr;
            menu.OnTrackMove = nullptr;
            menu.OnTrackClose = nullptr;
            menu.SetPopupComponent(nullptr);
            return k.Menu;
        }
    auto* menu = new TDizPopupMenu(&FBar);
    kept.push_back({ Item, Item->AliveToken(), menu, menu->AliveToken() });
    return menu;
}

void TToolBarMenuBar::RestoreButtonMenu()
{
    auto& L = FLoop;
    // With a button's own drop-down menu FTempMenu is set but FButtonMenu is null: nothing was
    // lent, so nothing is moved. MenuClosedMessage clears that pointer. A second call after a
    // restore also ends here.
    if (!L.FButtonMenu || !L.FTempMenu)
        return;
    TDizPopupMenu* menu = L.FTempMenu;
    TMenuItem* item = FPending->ButtonMenuAlive ? L.FButtonMenu : nullptr;
    // The state is cleared before the items move, so a nested call finds nothing to restore.
    L.FTempMenu = nullptr;
    L.FButtonMenu = nullptr;
    L.FMenuButton = nullptr;
    TMenuItem* root = menu->Items();
    if (item) {
        // The temporary menu's own handlers leave with it; items that had their own keep them.
        for (int i = root->Count() - 1; i >= 0; --i) {
            TMenuItem* sub = root->Items(i);
            UnhookMenuItems(*menu, *sub);
            root->Remove(sub);
            item->Insert(0, sub);
        }
        // Back home: drawn as the styled menu bar's items again.
        if (auto* main = dynamic_cast<TDizMainMenu*>(item->GetParentMenu()))
            HookMenuItems(*main, nullptr);
    } else {
        Free(menu); // with the items of the gone item
    }
    RemoveMDIChildMenuItems();
}

// Gives the screen position for Popup and marks the menu as dropped. It needs FTempMenu to be set.
// The menu goes below a top bar's button, beside the button on a left or right bar, and is shifted
// when it would pass the monitor's bottom or right edge.
TPoint TToolBarMenuBar::DropDownPoint(TDizCustomToolBarButton* Button)
{
    TDizPopupMenu& menu = *FLoop.FTempMenu;
    TMenuItem* root = menu.Items();
    // The widest item by its texts is measured by its own handler, from 10 x 10.
    TCanvas* canvas = FBar.Canvas();
    int w = 0;
    TMenuItem* widest = nullptr;
    for (int i = 0; i < root->Count(); ++i) {
        TMenuItem* item = root->Items(i);
        const int sum = canvas->TextWidth(item->Caption) + canvas->TextWidth(ShortCutToText(item->ShortCut));
        if (!widest || sum > w) {
            w = sum;
            widest = item;
        }
    }
    const auto measure = [](TMenuItem* item, int& width, int& height) {
        width = height = 10;
        TCanvas measuring;
        if (item->OnMeasureItem) {
            // The handler is copied before the call, so it stays valid even if it replaces the
            // item's event while running.
            const TMenuMeasureItemEvent handler = item->OnMeasureItem;
            handler(item, measuring, width, height);
        }
    };
    if (widest) {
        int h = 0;
        // From here on w is the width the item's handler reports and no longer the width of the
        // texts. An item without a handler counts as 10 by 10.
        measure(widest, w, h);
    }
    TPoint P;
    FLoop.FMenuDropped = true;
    const TDockAlign position = FBar.Position();
    if (position == TDockAlign::daTop || position == TDockAlign::daBottom) {
        P = Button->ClientToScreen({ 0, Button->ClientHeight() });
        if (menu.BiDiMode != TBiDiMode::bdLeftToRight)
            P.X += Button->Width();
        const TRect bounds = MonitorFromPoint(P).BoundsRect;
        const int B = bounds.Bottom, R = bounds.Right;
        if (position == TDockAlign::daTop) {
            int S = 0;
            for (int i = 0; i < root->Count(); ++i) {
                if (!root->Items(i)->Visible)
                    continue;
                int iw = 0, ih = 0;
                measure(root->Items(i), iw, ih);
                S += ih;
            }
            // Flips the menu above the button. With P.Y 1000, S 100, monitor bottom 1080 and a
            // button 22 high, 1110 passes the bottom, so P.Y becomes 1000 - 126 = 874. The items
            // then end at 974, 4 pixels above the button's top at 978.
            if (P.Y + S + 10 > B)
                P.Y -= Button->Height() + S + 4;
        } else {
            const int bar = SystemMenuBarButtonHeight() * root->Count();
            if (P.Y + bar + 10 > B)
                P.Y -= bar + Button->Height() + 4;
        }
        // Keeps the right side on the monitor. With w 148 and R 1920, a start at 1800 would reach
        // 2000, so the menu starts at 1720 instead.
        if (P.X + w + 52 > R)
            P.X = R - w - 52;
    } else if (position == TDockAlign::daLeft) {
        P = Button->ClientToScreen({ Button->ClientWidth(), 1 });
    } else {
        P = Button->ClientToScreen({ 0, 1 });
        P.X -= w;
    }
    return P;
}

// Fills FTempMenu from the button's own menu or by borrowing the item's sub-items, lets the
// application update it, then pops it up. Popup returns after the drop-down has closed, and
// EndDropDown cleans up. False means that nothing was dropped or that the toolbar was freed
// meanwhile.
bool TToolBarMenuBar::TrackButtonMenu(TDizCustomToolBarButton* Button)
{
    if (!Button)
        return false;
    auto& L = FLoop;
    L.FCaptureChangeCancels = false;
    // Clicks, updates and the chosen command run application code that may free the toolbar and
    // this object with it. After each such call the tokens are tested before a member or L is used
    // again.
    const TAliveToken alive = FBar.AliveToken();
    const TAliveToken buttonAlive = Button->AliveToken();
    bool hooked = false, shown = false;
    {
        // A command that fails (the item's own click, an update, the chosen one) still ends the
        // drop-down as a close does; a freed toolbar has nothing left to end.
        const TUndoOnThrow undo([&] {
            if (alive)
                EndDropDown(Button, static_cast<bool>(buttonAlive), hooked, shown);
        });
        if (Button->DropDownMenu()) {
            RestoreButtonMenu();
            L.FTempMenu = Button->DropDownMenu();
        } else {
            TMenuItem* item = Button->MenuItem();
            if (!item) {
                PostMenuClosed();
                return false;
            }
            // An application may fill the sub-menu here; a simulated press on a command item does
            // not run it a second time.
            if (!(Button->FInternalClick && item->Count() == 0)) {
                item->Click();
                if (!alive || !buttonAlive)
                    return false;
                // The click gave the button another item: nothing drops, and the button
                // comes up as after a close.
                if (Button->MenuItem() != item) {
                    ResetButton(Button);
                    return false;
                }
            }
            MakeTempMenu(Button, item);
        }
        TDizPopupMenu* menu = L.FTempMenu;
        if (!FBar.ComponentState().csDesigning) {
            // As the drop-down opens: its items' actions update, then its root item's OnClick runs.
            const TAliveToken menuAlive = menu->AliveToken();
            menu->DispatchPopup(menu->Items());
            if (!alive || !buttonAlive)
                return false;
            // The update handlers may have freed the menu or caused another to take its place. The
            // drop-down is then given up, but the cleanup is still queued.
            if (!menuAlive || L.FTempMenu != menu) {
                PostMenuClosed();
                return false;
            }
        }
        // Counted after the update, which may hide items. If none is visible nothing pops up, yet
        // EndDropDown still runs and the borrowed sub-items still go home.
        int visible = 0;
        for (int i = 0; i < menu->Items()->Count(); ++i)
            visible += menu->Items()->Items(i)->Visible ? 1 : 0;
        menu->SetPopupComponent(&FBar);
        // Tracking, which allows moving from menu to menu, is only for a toolbar with a menu
        // attached. Other buttons get a plain popup.
        if (menu->Items()->Count() > 0 && FBar.Menu()) {
            gTracking.ButtonIndex = Button->ToolBarIndex();
            gTracking.ToolBar = &FBar;
            InstallMenuTrackingHook();
            hooked = true;
        }
        SetHotMenuButtonIndex(-1);
        const TPoint P = DropDownPoint(Button);
        FLastDropDownPoint = P;
        if (TCustomZuzAdirAdoStyler* styler = FBar.CurrentStyler())
            menu->SetMenuStyler(styler->CurrentDizMenuStyler());
        if ((hooked || (menu->Items()->Count() > 0 && !FBar.Menu())) && visible > 0) {
            Button->FMenuDisplayed = true;
            if (hooked)
                Track();
            shown = true;
            menu->Popup(P.X, P.Y);
        }
    }
    // The chosen command may have freed the toolbar (with this object, whose end removed the
    // tracking), its form or the button.
    if (!alive)
        return false;
    EndDropDown(Button, static_cast<bool>(buttonAlive), hooked, shown);
    return true;
}

void TToolBarMenuBar::EndDropDown(TDizCustomToolBarButton* Button, bool ButtonAlive, bool Hooked, bool Shown)
{
    auto& L = FLoop;
    // Remembered only if a menu really appeared, since MenuClosedMessage uses it to stop the
    // closing press from reopening that menu.
    if (ButtonAlive && Shown)
        L.FLastMenuButton = Button;
    if (Hooked)
        RemoveMenuTrackingHook();
    if (ButtonAlive) {
        L.FMenuButton = Button;
        ResetButton(Button);
        // After Escape, or when another menu follows, the keyboard loop continues and needs a hot
        // button to start from. This must come after ResetButton, which has just switched the hot
        // state off.
        if (gTracking.Restart && L.FMenuFocused)
            SetButtonHot(Button);
        FBar.PromoteControl(Button);
    }
    PostMenuClosed();
}

void TToolBarMenuBar::ResetButton(TDizCustomToolBarButton* Button)
{
    Button->ResetButtonState();
    Button->SetHot(false);
}

void TToolBarMenuBar::PostMenuClosed()
{
    // Queued so that the calls still running for this menu can finish before the sub-items leave
    // it. The token is captured because the toolbar may be gone when the queue gets to it.
    TThread::Queue([this, alive = FBar.AliveToken()] {
        if (alive)
            MenuClosedMessage();
    });
}

void TToolBarMenuBar::MenuClosedMessage()
{
    auto& L = FLoop;
    TDizCustomToolBarButton* last = L.FLastMenuButton;
    RestoreButtonMenu();
    if (L.FTempMenu && !L.FButtonMenu)
        L.FTempMenu = nullptr; // a button's own drop-down menu, not lent
    // The press that closed the menu over its own button must not open it again.
    if (last && FBar.Parent() && FBar.Menu() && !last->FInternalClick
        && FindDragTarget(GetCursorPos(), true) == last)
        last->FMenuBeingClosed = true;
    L.FMenuDropped = false;
    if (last)
        last->FMenuDisplayed = false;
    if (L.FMenuButton)
        L.FMenuButton->Invalidate();
    // Losing the capture ends the loop again from here on. It was ignored while the drop-down was
    // open, as opening one disturbs the capture.
    L.FCaptureChangeCancels = true;
    if (TDizCustomToolBarButton* next = FPending->DropDownAlive ? FPending->DropDown : nullptr) {
        // Cleared before the press, because that press can open a menu and store another follower.
        // RestoreButtonMenu has already run above, so a target whose sub-items were lent has them
        // back when PressMenuButton counts them.
        FPending->DropDown = nullptr;
        PressMenuButton(next);
    }
}

void TToolBarMenuBar::PressMenuButton(TDizCustomToolBarButton* Button)
{
    // What the toolbar's simulated press on a menu button does: the flag stays only for a
    // command item, so its click does not run twice.
    const TAliveToken alive = Button->AliveToken();
    Button->FInternalClick = Button->MenuItem() && Button->MenuItem()->Count() == 0;
    DropDown(Button);
    if (alive)
        Button->FInternalClick = false;
}

void TToolBarMenuBar::DropDown(TDizCustomToolBarButton* Button)
{
    Button->DoDropDown();
}

// Moves from the open menu to another button. For the mouse, or for a button with sub-items, the
// target is stored and drops down once the open menu has been cleaned up, or from the queue if
// none is open. A keyboard move onto a button without sub-items opens nothing: the timer makes
// that button hot.
void TToolBarMenuBar::ClickMenuButton(TDizCustomToolBarButton* Button, bool ByMouse)
{
    if (!Button)
        return;
    auto& L = FLoop;
    L.FCaptureChangeCancels = false;
    L.FLastMenuButton = nullptr;
    Button->FInternalClick = true;
    TDizPopupMenu* open = L.FTempMenu && L.FTempMenu->IsOpen() ? L.FTempMenu : nullptr;
    if (ByMouse || (Button->MenuItem() && Button->MenuItem()->Count() > 0)) {
        // The target drops down once the open menu has closed and been cleaned up.
        FPending->DropDown = Button;
        FPending->DropDownAlive = Button->AliveToken();
        if (open) {
            open->CloseMenu();
        } else {
            TThread::Queue([this, alive = FBar.AliveToken()] {
                if (alive)
                    if (TDizCustomToolBarButton* next
                        = FPending->DropDownAlive ? FPending->DropDown : nullptr) {
                        FPending->DropDown = nullptr;
                        PressMenuButton(next);
                    }
            });
        }
        return;
    }
    if (open)
        open->CloseMenu();
    L.FNextMenuHotButton = Button;
    Button->FInternalClick = false;
    L.FMenuItemTimer->SetEnabled(true);
}

void TToolBarMenuBar::MenuItemTimerTick()
{
    auto& L = FLoop;
    const TAliveToken alive = FBar.AliveToken();
    if (L.FNextMenuHotButton) {
        // When the loop is still running this returns at once, because no button is passed, and
        // just the hot button changes.
        RunMenuLoop(nullptr);
        if (!alive)
            return;
        // The field is read again after the call, since ControlGone may have cleared it meanwhile.
        // Null then simply leaves no button hot.
        SetButtonHot(L.FNextMenuHotButton);
        L.FNextMenuHotButton = nullptr;
    }
    L.FMenuItemTimer->SetEnabled(false);
}

// ---- The keyboard menu loop

bool TToolBarMenuBar::RunMenuLoop(TDizCustomToolBarButton* Button)
{
    auto& L = FLoop;
    if (L.FInMenuLoop) {
        if (!Button)
            return false;
        ClickMenuButton(Button, false);
        return true;
    }
    const TAliveToken alive = FBar.AliveToken();
    L.FMenuResult = false;
    // In the loop from the start: a first drop-down that closes ends it.
    L.FInMenuLoop = FBar.Menu() != nullptr;
    {
        // A failure inside still ends the loop, unless it freed the toolbar (and this with it).
        const TUndoOnThrow undo([&] {
            if (alive)
                CancelMenuLoop();
        });
        InitMenuLoop(Button);
        // The token is tested first because L lies in this object and is gone when the toolbar is.
        // Without a menu FInMenuLoop is false from the start and no message is handled here.
        while (alive && L.FInMenuLoop && !(Application && Application->Terminated()))
            Application ? Application->HandleMessage() : ProcessMessages();
    }
    if (!alive)
        return false;
    CancelMenuLoop();
    return L.FMenuResult;
}

void TToolBarMenuBar::InitMenuLoop(TDizCustomToolBarButton* Button)
{
    auto& L = FLoop;
    SetCaptureControl(&FBar);
    L.FMenuFocused = true;
    FKeyWatch = std::make_unique<TKeyWatch>(
        [this](const TKeyWatchInfo& Info, bool& Handled) { LoopKey(Info, Handled); });
    if (Button) {
        SetButtonHot(Button);
        DropDown(Button);
    } else {
        // Entered without a button, as by Alt alone: the first eligible button becomes hot and no
        // menu opens. Nothing is going to take the capture, so losing it may end the loop right
        // away.
        SetHotMenuButtonIndex(0);
        L.FCaptureChangeCancels = true;
    }
}

void TToolBarMenuBar::CancelMenuLoop()
{
    auto& L = FLoop;
    if (L.FMenuFocused) {
        // Cleared before the capture is released. The release can bring WM_CAPTURECHANGED back
        // into this method through AfterMessage, and the nested call then skips this block. That
        // also makes repeated calls harmless.
        L.FMenuFocused = false;
        FKeyWatch.reset();
        // Capture that another control has taken since is left alone.
        if (GetCaptureControl() == &FBar)
            ReleaseCapture();
    }
    L.FInMenuLoop = false;
    L.FCaptureChangeCancels = false;
    SetButtonHot(nullptr);
}

bool TToolBarMenuBar::Eligible(const TControl* Control) const
{
    if (!dynamic_cast<const TZuzAdirAdoMenuButton*>(Control) || !Control->Visible() || !Control->Enabled())
        return false;
    // The list of hidden controls counts only while the toolbar is docked. In other states a
    // visible, enabled menu button is enough.
    return FBar.ToolBarState() != TToolBarState::tsDocked || FBar.LUHidedControls().IndexOf(Control) < 0;
}

bool TToolBarMenuBar::SetButtonHot(TDizCustomToolBarButton* Button)
{
    // The button reports its hot state back (HotButtonChanged): one hot button at a time.
    if (Button) {
        Button->SetHot(true);
        return true;
    }
    TDizCustomToolBarButton* hot = FLoop.FHotButton;
    if (!hot)
        return false;
    hot->SetHot(false);
    return true;
}

// N counts eligible menu buttons, not toolbar positions, because N-- is evaluated only after
// Eligible is true. With a plain control followed by two menu buttons, N = 1 picks the third
// control. A negative N clears the hot button.
bool TToolBarMenuBar::SetHotMenuButtonIndex(int N)
{
    if (N < 0)
        return SetButtonHot(nullptr);
    for (int i = 0; i < FBar.GetToolBarControlCount(); ++i) {
        TControl* c = FBar.GetToolBarControls(i);
        if (Eligible(c) && N-- == 0)
            return SetButtonHot(AsButton(c));
    }
    return false;
}

// The first match in toolbar order wins when two captions share an accelerator. Unlike Eligible,
// it accepts any kind of toolbar button.
TControl* TToolBarMenuBar::FindAccelButton(unsigned Char) const
{
    for (int i = 0; i < FBar.GetToolBarControlCount(); ++i) {
        TControl* c = FBar.GetToolBarControls(i);
        if (AsButton(c) && c->Visible() && c->Enabled() && IsAccel(Char, c->Caption()))
            return c;
    }
    return nullptr;
}

void TToolBarMenuBar::LoopKey(const TKeyWatchInfo& Info, bool& Handled)
{
    auto& L = FLoop;
    // An open drop-down has the keyboard to itself.
    if (gTracking.ToolBar || !L.FMenuFocused)
        return;
    // Set for releases too, so that neither half of a key press reaches the focused control while
    // the loop runs.
    Handled = true;
    if (!Info.Down)
        return;
    if (Info.Key == VK_MENU) {
        CancelMenuLoop();
        return;
    }
    if ((Info.Shift & ssAlt) && Info.Text.size() == 1) {
        // The cast to unsigned char keeps characters above 127 from becoming negative in the
        // message.
        TMessage m { CM_DIALOGCHAR, static_cast<unsigned char>(Info.Text[0]), KF_ALTDOWN_LPARAM, 0, {} };
        DialogChar(m);
        return;
    }
    KeyDown(Info.Key);
}

void TToolBarMenuBar::KeyDown(unsigned short Key)
{
    auto& L = FLoop;
    switch (Key) {
    case VK_RETURN:
    case VK_DOWN:
        if (L.FHotButton)
            DropDown(L.FHotButton);
        break;
    case VK_ESCAPE:
        CancelMenuLoop();
        break;
    case VK_LEFT:
    case VK_RIGHT: {
        if (!L.FHotButton)
            break;
        const int count = FBar.GetToolBarControlCount();
        const int start = FBar.IndexOfToolBarControl(L.FHotButton);
        // Going left is a step of count - 1 modulo count, which avoids a negative index. With 5
        // controls and the hot one at 0, Right tries 1 first and Left tries 4. The loop visits
        // each other control once and changes nothing if none is eligible.
        const int step = Key == VK_RIGHT ? 1 : count - 1;
        for (int n = 1, i = (start + step) % count; n < count; ++n, i = (i + step) % count)
            if (Eligible(FBar.GetToolBarControls(i))) {
                SetButtonHot(AsButton(FBar.GetToolBarControls(i)));
                break;
            }
        break;
    }
    default:
        break;
    }
}

bool TToolBarMenuBar::SysCommand(TMessage& Message)
{
    const auto& L = FLoop;
    const unsigned key = LoWord(static_cast<std::uintptr_t>(Message.LParam));
    // The low four bits of a system command are used by Windows itself, hence the mask. Alt+Space
    // and Alt+Minus are left alone, since they open the window's and the MDI child's system menu.
    // A running loop or a captured mouse also blocks the start.
    if (L.FInMenuLoop || !FBar.Enabled() || !FBar.Showing() || !FBar.Menu()
        || (Message.WParam & 0xFFF0) != SC_KEYMENU || key == ' ' || key == '-' || GetCaptureControl())
        return true;
    // No character means that Alt or F10 was pressed alone.
    if (key == 0) {
        Message.Result = 1;
        RunMenuLoop(nullptr);
    } else if (auto* button = AsButton(FindAccelButton(key))) {
        Message.Result = 1;
        RunMenuLoop(button);
    }
    return true;
}

bool TToolBarMenuBar::DialogChar(TMessage& Message)
{
    // The flag in the message is enough, which lets LoopKey pass a message it made itself.
    // Otherwise the key's present state is asked.
    const bool alt = (Message.LParam & KF_ALTDOWN_LPARAM) != 0 || AltKeyDown();
    if (!FBar.Enabled() || !FBar.Showing() || !alt)
        return false;
    TDizCustomToolBarButton* found = AsButton(FindAccelButton(static_cast<unsigned>(Message.WParam)));
    if (!found)
        return false;
    Message.Result = 1;
    // A menu bar's menu opens inside the menu loop, so that Escape closes one level at a time.
    if (found->IsMenuButton() && (found->DropDownMenu() || found->MenuItem()))
        FBar.Menu() && !FLoop.FInMenuLoop && !GetCaptureControl() ? (void)RunMenuLoop(found)
                                                                  : DropDown(found);
    else
        found->KeyClick();
    return true;
}

bool TToolBarMenuBar::BeforeMessage(TMessage& Message)
{
    const bool loop = FLoop.FInMenuLoop;
    switch (Message.Msg) {
    case WM_SYSCOMMAND:
        return SysCommand(Message);
    case CM_DIALOGCHAR:
        return DialogChar(Message);
    case WM_GETDLGCODE:
        if (!loop)
            return false;
        // Keeps the arrow keys from being used for dialog navigation while the loop needs them.
        Message.Result = DLGC_WANTARROWS;
        return true;
    case WM_KEYDOWN:
        if (!loop)
            return false;
        KeyDown(static_cast<unsigned short>(Message.WParam));
        return Message.WParam == VK_DOWN;
    case WM_LBUTTONDOWN:
        // The coordinates are read as signed, since they can be negative when the mouse is left of
        // or above the toolbar.
        return MDIMouseDown({ LoWordSigned(Message.LParam), HiWordSigned(Message.LParam) });
    case WM_MOUSEMOVE:
        return MDIMouseMove({ LoWordSigned(Message.LParam), HiWordSigned(Message.LParam) });
    case WM_LBUTTONUP:
        return MDIMouseUp({ LoWordSigned(Message.LParam), HiWordSigned(Message.LParam) });
    default:
        return false;
    }
}

void TToolBarMenuBar::AfterMessage(const TMessage& Message)
{
    const auto& L = FLoop;
    // FCaptureChangeCancels is off while a drop-down opens or gives way to another, so the capture
    // changes this causes do not end the loop.
    if (Message.Msg == WM_CAPTURECHANGED && L.FInMenuLoop && L.FCaptureChangeCancels)
        CancelMenuLoop();
}

// ---- Steering the open drop-down

void TToolBarMenuBar::Track()
{
    TDizPopupMenu& menu = *FLoop.FTempMenu;
    // The drop-down opens with its first item selected, as from the keyboard.
    menu.OpenOnFirstItem = true;
    menu.OnHighlight = [](TObject*, TMenuItem* Item) {
        // A highlight means that the drop-down is still open. An Escape that closed just a
        // sub-menu is thereby forgotten, and a later close ends the loop.
        gTracking.Restart = false;
        gTracking.Item = Item;
    };
    menu.OnTrackKey
        = [this](TObject*, unsigned short Key, TShiftState, TMenuItem* Item, bool OpensSubMenu,
              bool FirstLevel, bool& Handled) { TrackKey(Key, Item, OpensSubMenu, FirstLevel, Handled); };
    menu.OnTrackMove = [this](TObject*, TPoint ScreenPos) { TrackMove(ScreenPos); };
    menu.OnTrackClose = [this](TObject*, bool) { TrackClosed(); };
}

void TToolBarMenuBar::TrackKey(
    unsigned short Key, TMenuItem* Item, bool OpensSubMenu, bool FirstLevel, bool& Handled)
{
    if (!gTracking.ToolBar)
        return;
    if (Item)
        gTracking.Item = Item;
    // In a right-to-left menu the arrows swap before the switch, so the cases below can speak of
    // forward and back.
    if (RightToLeft(gTracking.Item) && (Key == VK_LEFT || Key == VK_RIGHT))
        Key = Key == VK_LEFT ? VK_RIGHT : VK_LEFT;
    TControl* target = nullptr;
    switch (Key) {
    case VK_RETURN:
        FLoop.FMenuResult = true;
        break;
    case VK_ESCAPE:
        gTracking.Restart = true;
        break;
    case VK_MENU:
        Handled = true;
        // The loop ends before the menu closes, so no button is made hot again afterwards.
        // TrackClosed may call it once more, which does no harm.
        CancelMenuLoop();
        if (FLoop.FTempMenu)
            FLoop.FTempMenu->CloseMenu();
        return;
    case VK_RIGHT:
        // Right leaves the menu only from an item that opens no sub-menu, and Left only from the
        // first level. Elsewhere the arrows stay with the popup for moving between its levels.
        if (gTracking.Item && !OpensSubMenu)
            target = NextMenuButton(true);
        break;
    case VK_LEFT:
        if (gTracking.Item && FirstLevel)
            target = NextMenuButton(false);
        break;
    default:
        break;
    }
    if (target) {
        Handled = true;
        SwitchTo(target, false);
    }
}

void TToolBarMenuBar::TrackMove(TPoint ScreenPos)
{
    if (!gTracking.ToolBar || (ScreenPos.X == gTracking.MousePos.X && ScreenPos.Y == gTracking.MousePos.Y))
        return;
    gTracking.MousePos = ScreenPos;
    // With no button under the mouse the target is null, and SwitchTo ignores it, so the open menu
    // stays.
    SwitchTo(FindDragTarget(ScreenPos, false), true);
}

void TToolBarMenuBar::SwitchTo(TControl* Target, bool ByMouse)
{
    auto* button = AsButton(Target);
    if (!button || !button->IsMenuButton() || button->ToolBarIndex() == gTracking.ButtonIndex
        || !button->Parent())
        return;
    // Must be set before ClickMenuButton closes the open menu: TrackClosed reads it and would
    // otherwise end the whole loop.
    gTracking.Restart = true;
    FLoop.FCaptureChangeCancels = false;
    ClickMenuButton(button, ByMouse);
}

// A drop-down that closes for any reason other than Escape or a switch, such as a chosen command
// or a click elsewhere, ends the loop as well.
void TToolBarMenuBar::TrackClosed()
{
    if (gTracking.ToolBar == &FBar && !gTracking.Restart)
        CancelMenuLoop();
}

TControl* TToolBarMenuBar::NextMenuButton(bool Forward) const
{
    TDizCustomToolBar* bar = gTracking.ToolBar;
    if (!bar)
        return nullptr;
    const int count = bar->GetToolBarControlCount();
    if (count == 0)
        return nullptr;
    // The clamp covers controls removed while the menu was open, and an index of -1. With 4
    // controls and the last one open, forward gives (3 + 1) % 4 = 0. The last one tried is the
    // start itself, which SwitchTo then ignores.
    const int start = std::clamp(gTracking.ButtonIndex, 0, count - 1);
    const int step = Forward ? 1 : count - 1;
    for (int n = 0, i = (start + step) % count; n < count; ++n, i = (i + step) % count) {
        TControl* c = bar->GetToolBarControls(i);
        if (AsButton(c) && c->Visible() && c->Enabled())
            return c;
    }
    return nullptr;
}

// ---- Shortcuts

bool TToolBarMenuBar::ButtonShortCut(const std::vector<TControl*>& List, TShortCut Key)
{
    for (TControl* c : List) {
        if (dynamic_cast<TDizCustomGlowButton*>(c) || AsButton(c)) {
            auto* action = dynamic_cast<TCustomAction*>(c->Action());
            // A disabled command runs nothing, from its action or from its control.
            if (!action || action->ShortCut != Key || !action->Enabled() || !c->Enabled() || !c->Visible())
                continue;
            if (action->OnExecute) {
                // Copied first, so the handler stays valid if running it changes or frees the
                // action.
                const auto handler = action->OnExecute;
                handler(action);
            } else if (auto* glow = dynamic_cast<TDizCustomGlowButton*>(c)) {
                glow->Click();
            } else {
                AsButton(c)->KeyClick();
            }
            // Ends the search at the first command that ran. The list is not read again, since the
            // command may have freed controls in it.
            return true;
        }
        std::vector<TControl*> children;
        for (int i = 0; i < c->ControlCount(); ++i)
            children.push_back(c->Controls(i));
        if (!children.empty() && ButtonShortCut(children, Key))
            return true;
    }
    return false;
}

// The menu's own shortcuts come first, so a button with the same shortcut runs only when the menu
// did not take the key.
bool TToolBarMenuBar::IsShortCut(TShortCut Key, bool ConsiderButtons)
{
    if (FBar.Menu() && FBar.Menu()->IsShortCut(Key))
        return true;
    if (!ConsiderButtons)
        return false;
    std::vector<TControl*> list;
    for (int i = 0; i < FBar.GetToolBarControlCount(); ++i)
        list.push_back(FBar.GetToolBarControls(i));
    return ButtonShortCut(list, Key);
}
