// The toolbar's option drop-down: the window below the right handle (or a floating toolbar's
// option button) that lists the controls the overflow hid, with the add-or-remove and options
// items; and the option menu of the caption option indicator.
#include "ui/ribbon/toolbar/CustomToolBar.h"

#include "ui/menus_styles/DizMenuStyler.h"
#include "ui/menus_styles/DizMenus.h"
#include "ui/ribbon/dropdown/ControlSelectorPanel.h"
#include "ui/ribbon/dropdown/ToolBarDropDown.h"
#include "ui/ribbon/toolbar/ToolBarDropDownSite.h"
#include "ui/ribbon/toolbar/ToolBarHost.h"
#include "ui/ribbon/toolbar/ToolBarSeparator.h"

#include "platform/forms/Monitors.h"

#include <memory>

namespace {

// Gives null for a control that is no separator, which FillPanel uses as its test.
TZuzAdirAdoSeparator* AsSeparator(plat::TControl* C)
{
    return dynamic_cast<TZuzAdirAdoSeparator*>(C);
}

// A point of the parent's client area on the screen: the toolbar's client origin is its Left, Top.
plat::TPoint ParentToScreen(const plat::TCustomControl& Bar, plat::TPoint P)
{
    // Taking off Left and Top turns a point of the parent into one of the toolbar's own client
    // area, which is what ScreenPoint is given. With the toolbar at Left 100, a parent X of 130
    // becomes client X 30.
    return plat::TPopupForm::ScreenPoint(&Bar, { P.X - Bar.Left(), P.Y - Bar.Top() });
}

plat::TPoint ToScreen(const plat::TCustomControl& Bar, plat::TPoint P)
{
    return plat::TPopupForm::ScreenPoint(&Bar, P);
}

// Sets the toolbar's control updation for a scope and puts back the value before.
class TControlUpdation {
public:
    // The setter hands back the value it replaced, so a scope opened while the flag was already
    // set leaves it set at its end.
    explicit TControlUpdation(IToolBarDropDownSite& Site)
        : FSite(Site)
        , FBefore(Site.SetInternalControlUpdation(true))
    {
    }
    ~TControlUpdation() { FSite.SetInternalControlUpdation(FBefore); }
    // A copy would put the old value back a second time, perhaps after the scope had ended.
    TControlUpdation(const TControlUpdation&) = delete;
    TControlUpdation& operator=(const TControlUpdation&) = delete;

private:
    IToolBarDropDownSite& FSite;
    bool FBefore;
};

} // namespace

namespace {

// The right handle's rectangle, as the toolbar's own hit test finds it: the end of a toolbar
// lying across, the bottom of an upright one.
plat::TRect RightHandleRect(const TDizCustomToolBar& B)
{
    // The hit test is asked point by point at half the height, moving in from the right end until
    // it first fails. With a width of 300 and hits at 288 to 299, left stops at 288 and the
    // rectangle spans 288 to 300. If the first point misses, the rectangle has no width.
    if (B.Position() == TDockAlign::daTop || B.Position() == TDockAlign::daBottom) {
        int left = B.Width();
        while (left > 0 && B.PtOnRightHandle({ left - 1, B.Height() / 2 }))
            --left;
        return plat::Rect(left, 0, B.Width(), B.Height());
    }
    // The same walk for an upright toolbar, upwards from the bottom edge at half the width.
    int top = B.Height();
    while (top > 0 && B.PtOnRightHandle({ B.Width() / 2, top - 1 }))
        --top;
    return plat::Rect(0, top, B.Width(), B.Height());
}

// The caller must convert the result by state: a floating toolbar's point goes through ToScreen, a
// docked one's through ParentToScreen. A docked toolbar at Left 0, Top 0, 400 wide and 26 high
// gives (388, 27), one pixel below its bottom edge.
plat::TPoint OptionAnchor(const TDizCustomToolBar& B)
{
    if (B.ToolBarState() == TToolBarState::tsFloating)
        return { B.Left() + B.Width() - (B.ShowClose() ? 40 : 20), B.Top() + B.CaptionHeight() - 2 };
    return { B.Left() + B.Width() - 12, B.Top() + B.Height() + 1 };
}

} // namespace

TToolBarDropDown::TToolBarDropDown(IToolBarDropDownSite& Site, TDizCustomToolBar& Bar)
    : FSite(Site)
    , FBar(Bar)
{
}

TToolBarDropDown& ToolBarDropDown(TDizCustomToolBar& Bar)
{
    // The cast is unchecked: it holds as long as the toolbar's part is the TToolBarDropDown that
    // MakeDropDown creates.
    return static_cast<TToolBarDropDown&>(Bar.DropDown());
}

const TToolBarDropDown& ToolBarDropDown(const TDizCustomToolBar& Bar)
{
    return static_cast<const TToolBarDropDown&>(Bar.DropDown());
}

bool TToolBarDropDown::OptionWindowVisible() const
{
    return FState.FOptionWindow && FState.FOptionWindow->Visible();
}

void TToolBarDropDown::OptionIndicatorClick()
{
    TDizCustomToolBar& B = FBar;
    // Without a parent the anchor has nothing to be measured against.
    if (!B.Parent())
        return;
    // A press on the indicator of an open drop-down closes it.
    if (OptionWindowVisible()) {
        FState.FOptionWindow->Hide();
        return;
    }
    if (B.OnOptionClick || B.OptionMenu() || B.Customizer()) {
        const plat::TPoint client = OptionAnchor(B);
        const plat::TPoint screen
            = B.ToolBarState() == TToolBarState::tsFloating ? ToScreen(B, client) : ParentToScreen(B, client);
        if (B.OnOptionClick) {
            // The toolbar owns this object, so a handler that frees the toolbar frees this too.
            // The token is taken before the call, because afterwards no member may be read to find
            // out.
            const plat::TAliveToken alive = B.AliveToken();
            // Called through a copy, so the function stays whole even if the handler assigns
            // OnOptionClick anew or frees the toolbar.
            const TOptionEvent handler = B.OnOptionClick;
            handler(&B, client, screen);
            if (!alive)
                return; // the handler freed the toolbar
        }
        // The window is built after the handler has run, so changes the handler made to the
        // toolbar show in it. The zeros are ignored, since AtPoint is false.
        ShowOptionWindow(0, 0, false);
        FSite.ReleasePopupIndicator();
        return;
    }
    ShowOptionWindow(0, 0, false);
}

void TToolBarDropDown::ShowOptionMenu()
{
    TDizCustomToolBar& B = FBar;
    // A floating toolbar gets no menu from here; OptionIndicatorClick serves both states.
    if (!B.Parent() || B.ToolBarState() == TToolBarState::tsFloating)
        return;
    const plat::TPoint client { B.Left() + B.Width() - 12, B.Top() + B.Height() + 1 };
    const plat::TPoint screen = ParentToScreen(B, client);
    // A handler takes the place of the menu: with both set, only the handler runs. No alive token
    // is needed, as nothing of the toolbar is touched after the call.
    if (B.OnOptionClick) {
        const TOptionEvent handler = B.OnOptionClick;
        handler(&B, client, screen);
    } else if (B.OptionMenu()) {
        B.OptionMenu()->Popup(screen.X, screen.Y);
    }
}

void TToolBarDropDown::SetColours(TControlSelectorPanel& Panel)
{
    TCustomZuzAdirAdoStyler* styler = FBar.CurrentStyler();
    TCustomDizMenuStyler* menuStyler = styler ? styler->CurrentDizMenuStyler() : nullptr;
    // Only a styled popup menu can take the menu styler; a plain one is left as it is. Without a
    // styler the menu is given null.
    if (auto* styled = dynamic_cast<TDizPopupMenu*>(FBar.OptionMenu()))
        styled->SetMenuStyler(menuStyler);
    // A toolbar with a menu borrows the menu's root item colours, any other the button colours. A
    // menu whose styler offers no menu styler also falls to the button colours, and with no styler
    // at all the panel keeps the colours it had.
    if (FBar.Menu() && menuStyler) {
        TRootItem& root = menuStyler->RootItem();
        Panel.ItemColorHot = root.GetHoverColor(0);
        Panel.ItemColorHotTo = root.GetHoverColor(1);
        Panel.ItemColorDown = root.GetSelectedColor(0);
        Panel.ItemColorDownTo = root.GetSelectedColor(1);
        Panel.ItemTextColor = root.Font().Color();
        Panel.ItemTextColorHot = root.HoverTextColor;
        Panel.ItemTextColorDown = root.SelectedTextColor;
        Panel.ItemTextFontSize = root.Font().Size();
    } else if (styler) {
        TButtonAppearance& look = styler->ButtonAppearance();
        Panel.ItemColorHot = look.ColorHot();
        Panel.ItemColorHotTo = look.ColorHotTo();
        Panel.ItemColorDown = look.ColorDown();
        Panel.ItemColorDownTo = look.ColorDownTo();
        Panel.ItemTextColor = look.CaptionTextColor();
        Panel.ItemTextColorHot = look.CaptionTextColorHot();
        Panel.ItemTextColorDown = look.CaptionTextColorDown();
        Panel.ItemTextFontSize = look.CaptionFont().Size();
    }
    // Measured again in the size just set: the captions' writers measured in the one before.
    Panel.UpdateButtonWidths();
}

void TToolBarDropDown::BuildOptionWindow()
{
    TDizCustomToolBar& B = FBar;
    // At design time no window is made, so callers must be ready for a null pointer after this.
    if (B.ComponentState().csDesigning)
        return;
    if (!FState.FOptionWindow) {
        FState.FOptionWindow = new TOptionSelectorWindow(&B);
        // Asks for the toolbar to be told when the window is destroyed, so that ComponentGone can
        // drop the pointer before it is used again.
        FState.FOptionWindow->FreeNotification(&B);
        FState.FOptionWindow->SetParent(&B);
        // A placeholder size; SetWindowSize at the end sets the real one.
        FState.FOptionWindow->SetBounds(0, 0, 10, 10);
        // The lambda lives in the window and reaches FSite through this object, so the token must
        // be tested first: the window may hide while the toolbar is being destroyed.
        FState.FOptionWindow->OnHide = [this, alive = B.AliveToken()](plat::TObject*) {
            if (alive)
                FSite.OptionWindowHidden();
        };
        FState.FOptionWindow->SetZuzAdirAdo(&B);
    }
    if (!FState.FOptionWindowPanel) {
        // The window is the panel's owner, which is why FreeWindow frees the window alone.
        FState.FOptionWindowPanel = new TControlSelectorPanel(FState.FOptionWindow);
        FState.FOptionWindowPanel->FreeNotification(&B);
        FState.FOptionWindowPanel->SetParent(FState.FOptionWindow);
    }
    TControlSelectorPanel& panel = *FState.FOptionWindowPanel;
    // These settings are copied at each build, not just the first, so a change on the toolbar
    // shows at the next opening.
    panel.SetShowAddAndRemoveBtn(B.AutoOptionMenu());
    panel.SetOptionsMenu(B.OptionMenu());
    panel.SetTextAutoOptionMenu(B.TextAutoOptionMenu);
    panel.SetTextOptionMenu(B.TextOptionMenu);
    panel.SetCustomizer(B.Customizer());
    panel.SetZuzAdirAdo(&B);
    SetColours(panel);
    FState.FOptionWindow->SetOptionsPanel(&panel);
    // The panel outlives a closing, so it is emptied first; otherwise a second opening would list
    // the controls twice.
    panel.ClearControls();
    {
        // Moving the hidden controls into the panel is no removal from the toolbar.
        const TControlUpdation updation(FSite);
        FillPanel(panel);
    }
    panel.ArrangeControls();
    FState.FOptionWindow->SetWindowSize();
}

// Walks the toolbar's controls, not the hidden list, so the panel keeps the toolbar's order. n is
// the place the next control would take, and pending is the last separator passed, hidden or not.
// With A and B hidden around a visible separator S, the panel gets A, S, B. With S, B, C hidden
// behind a visible A, S is skipped at n 1 and the panel gets B, C.
void TToolBarDropDown::FillPanel(TControlSelectorPanel& Panel)
{
    const TDbgList<plat::TControl>& hidden = FBar.LUHidedControls();
    const int hiddenCount = hidden.Count();
    int n = 1;
    TZuzAdirAdoSeparator* pending = nullptr;
    for (int i = 0; i < FBar.ToolBarControlCount(); ++i) {
        plat::TControl* c = FBar.ToolBarControls(i);
        TZuzAdirAdoSeparator* separator = AsSeparator(c);
        if (separator)
            pending = separator;
        // Tested after pending is set, so a separator still visible on the toolbar can divide two
        // hidden groups.
        if (hidden.IndexOf(c) < 0)
            continue;
        // A hidden separator that would come first, or take the last place of the hidden count,
        // divides nothing.
        if (separator && (n == 1 || n == hiddenCount))
            continue;
        if (pending && !separator) {
            // At n 1 the panel is still empty, so the separator is dropped instead of heading the
            // list.
            if (n > 1)
                Panel.AddSeparator(pending);
            pending = nullptr;
        }
        Panel.AddControl(c);
        if (separator)
            pending = nullptr;
        ++n;
    }
}

void TToolBarDropDown::ShowOptionWindow(int X, int Y, bool AtPoint)
{
    TDizCustomToolBar& B = FBar;
    BuildOptionWindow();
    TOptionSelectorWindow* window = FState.FOptionWindow;
    if (!window || !FState.FOptionWindowPanel)
        return;
    // Read only after the build, which has just sized the window for its present contents.
    const int w = window->Width(), h = window->Height();
    if (!AtPoint) {
        const bool floating = B.ToolBarState() == TToolBarState::tsFloating;
        const plat::TPoint client = OptionAnchor(B);
        plat::TPoint p = floating ? ToScreen(B, client) : ParentToScreen(B, client);
        if (!floating) {
            // Against the work area and the monitor nearest the anchor: the primary monitor's work
            // area would push a drop-down on another monitor off its own.
            const plat::TMonitor monitor = plat::MonitorFromPoint(p);
            // With the work area ending at 1040 and a window 200 high, a Y of 900 would reach
            // 1102, so it moves up to 838.
            if (p.Y + h + 2 > monitor.WorkareaRect.Bottom)
                p.Y = monitor.WorkareaRect.Bottom - h - 2;
            const int right = monitor.BoundsRect.Left + monitor.Width();
            if (p.X + w > right)
                p.X = B.Position() == TDockAlign::daRight
                    ? ToScreen(B, { B.Left() - w, B.Top() + B.Height() + 1 }).X
                    : right - w;
        }
        X = p.X;
        Y = p.Y;
    }
    // With nothing to list the window stays hidden, though it has been built.
    if (FState.FOptionWindowPanel->IsEmpty())
        return;
    // A press on the handle (or a floating toolbar's option button) closes it again.
    window->SetOpener(
        &B, B.ToolBarState() == TToolBarState::tsFloating ? B.GetCustomizeButtonRect() : RightHandleRect(B));
    window->ShowPopup(X, Y);
}

void TToolBarDropDown::HideOptionWindow()
{
    if (OptionWindowVisible())
        FState.FOptionWindow->Hide();
}

bool TToolBarDropDown::NotifyPanelGroup(plat::TMessage& Message)
{
    // Before the first build there is no panel, and false tells the caller that nothing was sent.
    if (!FState.FOptionWindowPanel)
        return false;
    plat::Broadcast(FState.FOptionWindowPanel, Message);
    return true;
}

void TToolBarDropDown::ComponentGone(const plat::TComponent* AComponent)
{
    // The panel goes with its window, so both cases clear it. This must come before the window's
    // pointer is cleared, or the comparison would miss and leave the panel's pointer dangling.
    if (AComponent == FState.FOptionWindow || AComponent == FState.FOptionWindowPanel)
        FState.FOptionWindowPanel = nullptr;
    if (AComponent == FState.FOptionWindow)
        FState.FOptionWindow = nullptr;
}

void TToolBarDropDown::FreeWindow()
{
    // Both pointers are cleared after the free, so a later BuildOptionWindow starts afresh.
    plat::Free(FState.FOptionWindow);
    FState.FOptionWindow = nullptr;
    FState.FOptionWindowPanel = nullptr;
}

namespace toolbarparts {

std::unique_ptr<IToolBarDropDown> MakeDropDown(IToolBarDropDownSite& Site, TDizCustomToolBar& Bar)
{
    return std::make_unique<TToolBarDropDown>(Site, Bar);
}

} // namespace toolbarparts
