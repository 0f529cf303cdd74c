// The toolbar's option drop-down: the window below the right handle (or a floating toolbar's
// option button) that lists the controls the overflow hid, with the add-or-remove and options
// items; and the option menu of the caption option indicator.
#include "ui/ribbon/CustomToolBar.h"

#include "ui/menus_styles/DizMenuStyler.h"
#include "ui/menus_styles/DizMenus.h"
#include "ui/ribbon/ControlSelectorPanel.h"
#include "ui/ribbon/ToolBarSeparator.h"

#include "platform/classes/ScopedRestore.h"
#include "platform/forms/Monitors.h"

namespace {

TZuzAdirAdoSeparator* AsSeparator(plat::TControl* C)
{
    // Null comes back for every other kind of control, and for a null pointer; BuildOptionWindow
    // branches on that.
    return dynamic_cast<TZuzAdirAdoSeparator*>(C);
}

// A point of the parent's client area on the screen: the toolbar's client origin is its Left, Top.
plat::TPoint ParentToScreen(const plat::TCustomControl& Bar, plat::TPoint P)
{
    // With the bar at Left 100, the parent's X of 288 becomes the client's 188 before the
    // conversion.
    return Bar.ClientToScreen({ P.X - Bar.Left(), P.Y - Bar.Top() });
}

} // namespace

// A docked bar's anchor lies 12 left of its right edge and 1 below it: at Left 100, Top 30, 200
// wide and 26 high that is 288, 57. A floating bar anchors at its caption's lower edge, and a
// close button moves the point 20 further left.
plat::TPoint TDizCustomToolBar::OptionAnchor() const
{
    if (FToolBarState == TToolBarState::tsFloating)
        return { Left() + Width() - (FShowClose ? 40 : 20), Top() + FCaptionHeight - 2 };
    return { Left() + Width() - 12, Top() + Height() + 1 };
}

// The handler runs before the drop-down opens and does not replace it, unlike in ShowOptionMenu.
void TDizCustomToolBar::OptionIndicatorClick()
{
    if (!Parent())
        return;
    if (OnOptionClick || FOptionMenu || Customizer()) {
        const plat::TPoint client = OptionAnchor();
        const plat::TPoint screen = FToolBarState == TToolBarState::tsFloating
            ? ClientToScreen(client)
            : ParentToScreen(*this, client);
        if (OnOptionClick) {
            const plat::TAliveToken alive = AliveToken();
            // The copy keeps the function alive while it runs, even if it assigns OnOptionClick
            // anew or frees the toolbar.
            const TOptionEvent handler = OnOptionClick;
            handler(this, client, screen);
            if (!alive)
                return; // the handler freed the toolbar
        }
        ShowOptionWindow(0, 0, false);
        if (FFloating.FHotPopupIndicator || FFloating.FDownPopupIndicator) {
            FFloating.FHotPopupIndicator = false;
            FFloating.FDownPopupIndicator = false;
            Invalidate(); // Seam (toolbar painting): DrawRightHandle repaints the handle alone.
        }
        return;
    }
    ShowOptionWindow(0, 0, false);
}

// A handler takes the place of the menu here. Nothing touches the toolbar after either call, so no
// alive token is needed.
void TDizCustomToolBar::ShowOptionMenu()
{
    if (!Parent() || FToolBarState == TToolBarState::tsFloating)
        return;
    const plat::TPoint client { Left() + Width() - 12, Top() + Height() + 1 };
    const plat::TPoint screen = ParentToScreen(*this, client);
    if (OnOptionClick) {
        const TOptionEvent handler = OnOptionClick;
        handler(this, client, screen);
    } else if (FOptionMenu) {
        FOptionMenu->Popup(screen.X, screen.Y);
    }
}

// Makes the window and its panel when they are lacking and fills them afresh on each call, as the
// styler, the menu and the overflow may have changed since. At design time nothing is made, so a
// caller must test both pointers.
void TDizCustomToolBar::BuildOptionWindow()
{
    if (ComponentState().csDesigning)
        return;
    if (!FOptionWindow) {
        FOptionWindow = new TOptionSelectorWindow(this);
        FOptionWindow->FreeNotification(this);
        FOptionWindow->SetParent(this);
        FOptionWindow->SetBounds(0, 0, 10, 10);
        // The window may hide once the toolbar is gone; the token then keeps the captured pointer
        // from being used.
        FOptionWindow->OnHide = [this, alive = AliveToken()](plat::TObject*) {
            if (alive)
                OptionWindowHidden();
        };
        FOptionWindow->SetZuzAdirAdo(this);
    }
    if (!FOptionWindowPanel) {
        FOptionWindowPanel = new TControlSelectorPanel(FOptionWindow);
        FOptionWindowPanel->FreeNotification(this);
        FOptionWindowPanel->SetParent(FOptionWindow);
    }
    TControlSelectorPanel& panel = *FOptionWindowPanel;
    panel.SetShowAddAndRemoveBtn(FAutoOptionMenu);
    TCustomDizMenuStyler* menuStyler
        = FCurrentToolBarStyler ? FCurrentToolBarStyler->CurrentDizMenuStyler() : nullptr;
    // The cast gives null for no menu as well as for a plain popup menu, and neither is handed a
    // styler.
    if (auto* styled = dynamic_cast<TDizPopupMenu*>(FOptionMenu))
        styled->SetMenuStyler(menuStyler);
    panel.SetOptionsMenu(FOptionMenu);
    panel.SetTextAutoOptionMenu(TextAutoOptionMenu);
    panel.SetTextOptionMenu(TextOptionMenu);
    panel.SetCustomizer(Customizer());
    panel.SetZuzAdirAdo(this);
    // A menu bar lends the panel its root item's colours and font size. Other toolbars, and a menu
    // bar without a menu styler, lend those of their buttons. With no toolbar styler the panel
    // keeps the colours it has.
    if (FMenu && menuStyler) {
        TRootItem& root = menuStyler->RootItem();
        panel.ItemColorHot = root.GetHoverColor(0);
        panel.ItemColorHotTo = root.GetHoverColor(1);
        panel.ItemColorDown = root.GetSelectedColor(0);
        panel.ItemColorDownTo = root.GetSelectedColor(1);
        panel.ItemTextColor = root.Font().Color();
        panel.ItemTextColorHot = root.HoverTextColor;
        panel.ItemTextColorDown = root.SelectedTextColor;
        panel.ItemTextFontSize = root.Font().Size();
    } else if (FCurrentToolBarStyler) {
        TButtonAppearance& look = FCurrentToolBarStyler->ButtonAppearance();
        panel.ItemColorHot = look.ColorHot();
        panel.ItemColorHotTo = look.ColorHotTo();
        panel.ItemColorDown = look.ColorDown();
        panel.ItemColorDownTo = look.ColorDownTo();
        panel.ItemTextColor = look.CaptionTextColor();
        panel.ItemTextColorHot = look.CaptionTextColorHot();
        panel.ItemTextColorDown = look.CaptionTextColorDown();
        panel.ItemTextFontSize = look.CaptionFont().Size();
    }
    // Measured again in the size just set: the captions' writers measured in the one before.
    panel.UpdateButtonWidths();
    FOptionWindow->SetOptionsPanel(&panel);
    panel.ClearControls();
    {
        // Moving the hidden controls into the panel is no removal from the toolbar.
        const plat::TScopedRestore<bool> updation(FInternalControlUpdation, true);
        const int hiddenCount = FLUHidedControls->Count();
        // Counts from 1 and rises only with AddControl, so 1 means that no control has been added
        // yet.
        int n = 1;
        TZuzAdirAdoSeparator* pending = nullptr;
        for (int i = 0; i < FZADControls->Count(); ++i) {
            plat::TControl* c = (*FZADControls)[i];
            TZuzAdirAdoSeparator* separator = AsSeparator(c);
            // A separator still showing on the bar is remembered too, as it may stand between two
            // hidden controls.
            if (separator)
                pending = separator;
            if (!Hidden(c))
                continue;
            if (separator && (n == 1 || n == hiddenCount))
                continue;
            // With hidden A, a shown separator and hidden B: A goes in and n becomes 2, the
            // separator waits as pending, and it is added just before B. Ahead of the first
            // control it is dropped, so the list never opens with a separator.
            if (pending && !separator) {
                if (n > 1)
                    panel.AddSeparator(pending);
                pending = nullptr;
            }
            panel.AddControl(c);
            // This separator went in as a control itself, and must not be added again before the
            // next one.
            if (separator)
                pending = nullptr;
            ++n;
        }
    }
    // The window is sized last, because ShowOptionWindow places it by the width and height it
    // finds afterwards.
    panel.ArrangeControls();
    FOptionWindow->SetWindowSize();
}

// With AtPoint, X and Y are screen coordinates used as given; without it they are ignored and the
// anchor decides. A list that comes out empty shows no window.
void TDizCustomToolBar::ShowOptionWindow(int X, int Y, bool AtPoint)
{
    BuildOptionWindow();
    if (!FOptionWindow || !FOptionWindowPanel)
        return;
    const int w = FOptionWindow->Width(), h = FOptionWindow->Height();
    if (!AtPoint) {
        const bool floating = FToolBarState == TToolBarState::tsFloating;
        const plat::TPoint client = OptionAnchor();
        plat::TPoint p = floating ? ClientToScreen(client) : ParentToScreen(*this, client);
        if (!floating) {
            // Against the work area and the monitor nearest the anchor: the primary monitor's work
            // area would push a drop-down on another monitor off its own.
            const plat::TMonitor monitor = plat::MonitorFromPoint(p);
            // With the work area ending at 1040, a window 200 high at 900 would reach 1102, so it
            // moves up to 838.
            if (p.Y + h + 2 > monitor.WorkareaRect.Bottom)
                p.Y = monitor.WorkareaRect.Bottom - h - 2;
            // The right limit is the monitor's edge, not the work area's. On a monitor from 0 to
            // 1920, a window 150 wide at 1850 moves to 1770, unless the bar is docked right.
            const int right = monitor.BoundsRect.Left + monitor.Width();
            if (p.X + w > right)
                p.X = FPosition == TDockAlign::daRight
                    ? ClientToScreen({ Left() - w, Top() + Height() + 1 }).X
                    : right - w;
        }
        X = p.X;
        Y = p.Y;
    }
    if (FOptionWindowPanel->IsEmpty())
        return;
    // Placed before it shows, so it is never drawn at its old place.
    FOptionWindow->SetBounds(X, Y, w, h);
    FOptionWindow->Show();
}

// The call is counted even when there is no window to hide. A real hide leads through OnHide to
// OptionWindowHidden.
void TDizCustomToolBar::HideOptionWindow()
{
    ++FSeamCalls.HideOptionWindow;
    if (FOptionWindow && FOptionWindow->Visible())
        FOptionWindow->Hide();
}

// The overflow is worked out again before the repaint, so that the bar is drawn with the new
// result.
void TDizCustomToolBar::OptionWindowHidden()
{
    UpdateOverflow();
    Invalidate();
}
