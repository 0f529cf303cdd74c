// The toolbar's option drop-down: the window below the right handle (or a floating toolbar's
// option button) that lists the controls the overflow hid, with the add-or-remove and options
// items; and the option menu of the caption option indicator.
#include "ui/ribbon/toolbar/CustomToolBar.h"

#include "ui/menus_styles/DizMenuStyler.h"
#include "ui/menus_styles/DizMenus.h"
#include "ui/ribbon/dropdown/ControlSelectorPanel.h"
#include "ui/ribbon/dropdown/ToolBarDropDown.h"
#include "ui/ribbon/toolbar/ToolBarSeparator.h"
#include "ui/ribbon/unit/ToolBarCalls.h"

#include "platform/classes/ScopedRestore.h"
#include "platform/forms/Monitors.h"

namespace {

TZuzAdirAdoSeparator* AsSeparator(plat::TControl* C)
{
    return dynamic_cast<TZuzAdirAdoSeparator*>(C);
}

// A point of the parent's client area on the screen: the toolbar's client origin is its Left, Top.
plat::TPoint ParentToScreen(const plat::TCustomControl& Bar, plat::TPoint P)
{
    return Bar.ClientToScreen({ P.X - Bar.Left(), P.Y - Bar.Top() });
}

} // namespace

namespace {

plat::TPoint OptionAnchor(const TDizCustomToolBar& B)
{
    if (B.ToolBarState() == TToolBarState::tsFloating)
        return { B.Left() + B.Width() - (B.ShowClose() ? 40 : 20), B.Top() + B.CaptionHeight() - 2 };
    return { B.Left() + B.Width() - 12, B.Top() + B.Height() + 1 };
}

} // namespace

TOptionSelectorWindow* TToolBarDropDown::OptionWindow(const TDizCustomToolBar& B)
{
    return B.FDropDown.FOptionWindow;
}

TControlSelectorPanel* TToolBarDropDown::OptionWindowPanel(const TDizCustomToolBar& B)
{
    return B.FDropDown.FOptionWindowPanel;
}

void TToolBarDropDown::OptionIndicatorClick(TDizCustomToolBar& B)
{
    if (!B.Parent())
        return;
    // A press on the indicator of an open drop-down closes it.
    if (B.FDropDown.FOptionWindow && B.FDropDown.FOptionWindow->Visible()) {
        B.FDropDown.FOptionWindow->Hide();
        return;
    }
    if (B.OnOptionClick || B.FOptionMenu || B.Customizer()) {
        const plat::TPoint client = OptionAnchor(B);
        const plat::TPoint screen = B.FToolBarState == TToolBarState::tsFloating ? B.ClientToScreen(client)
                                                                                 : ParentToScreen(B, client);
        if (B.OnOptionClick) {
            const plat::TAliveToken alive = B.AliveToken();
            const TOptionEvent handler = B.OnOptionClick;
            handler(&B, client, screen);
            if (!alive)
                return; // the handler freed the toolbar
        }
        ShowOptionWindow(B, 0, 0, false);
        B.Painting().ReleaseRightHandle();
        return;
    }
    ShowOptionWindow(B, 0, 0, false);
}

void TToolBarDropDown::ShowOptionMenu(TDizCustomToolBar& B)
{
    if (!B.Parent() || B.FToolBarState == TToolBarState::tsFloating)
        return;
    const plat::TPoint client { B.Left() + B.Width() - 12, B.Top() + B.Height() + 1 };
    const plat::TPoint screen = ParentToScreen(B, client);
    if (B.OnOptionClick) {
        const TOptionEvent handler = B.OnOptionClick;
        handler(&B, client, screen);
    } else if (B.FOptionMenu) {
        B.FOptionMenu->Popup(screen.X, screen.Y);
    }
}

void TToolBarDropDown::SetColours(TDizCustomToolBar& B, TControlSelectorPanel& Panel)
{
    TCustomDizMenuStyler* menuStyler
        = B.FCurrentToolBarStyler ? B.FCurrentToolBarStyler->CurrentDizMenuStyler() : nullptr;
    if (auto* styled = dynamic_cast<TDizPopupMenu*>(B.FOptionMenu))
        styled->SetMenuStyler(menuStyler);
    if (B.FMenu && menuStyler) {
        TRootItem& root = menuStyler->RootItem();
        Panel.ItemColorHot = root.GetHoverColor(0);
        Panel.ItemColorHotTo = root.GetHoverColor(1);
        Panel.ItemColorDown = root.GetSelectedColor(0);
        Panel.ItemColorDownTo = root.GetSelectedColor(1);
        Panel.ItemTextColor = root.Font().Color();
        Panel.ItemTextColorHot = root.HoverTextColor;
        Panel.ItemTextColorDown = root.SelectedTextColor;
        Panel.ItemTextFontSize = root.Font().Size();
    } else if (B.FCurrentToolBarStyler) {
        TButtonAppearance& look = B.FCurrentToolBarStyler->ButtonAppearance();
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

void TToolBarDropDown::BuildOptionWindow(TDizCustomToolBar& B)
{
    if (B.ComponentState().csDesigning)
        return;
    if (!B.FDropDown.FOptionWindow) {
        B.FDropDown.FOptionWindow = new TOptionSelectorWindow(&B);
        B.FDropDown.FOptionWindow->FreeNotification(&B);
        B.FDropDown.FOptionWindow->SetParent(&B);
        B.FDropDown.FOptionWindow->SetBounds(0, 0, 10, 10);
        B.FDropDown.FOptionWindow->OnHide = [&B, alive = B.AliveToken()](plat::TObject*) {
            if (!alive)
                return;
            B.UpdateOverflow();
            B.Invalidate();
        };
        B.FDropDown.FOptionWindow->SetZuzAdirAdo(&B);
    }
    if (!B.FDropDown.FOptionWindowPanel) {
        B.FDropDown.FOptionWindowPanel = new TControlSelectorPanel(B.FDropDown.FOptionWindow);
        B.FDropDown.FOptionWindowPanel->FreeNotification(&B);
        B.FDropDown.FOptionWindowPanel->SetParent(B.FDropDown.FOptionWindow);
    }
    TControlSelectorPanel& panel = *B.FDropDown.FOptionWindowPanel;
    panel.SetShowAddAndRemoveBtn(B.FAutoOptionMenu);
    panel.SetOptionsMenu(B.FOptionMenu);
    panel.SetTextAutoOptionMenu(B.TextAutoOptionMenu);
    panel.SetTextOptionMenu(B.TextOptionMenu);
    panel.SetCustomizer(B.Customizer());
    panel.SetZuzAdirAdo(&B);
    SetColours(B, panel);
    B.FDropDown.FOptionWindow->SetOptionsPanel(&panel);
    panel.ClearControls();
    {
        // Moving the hidden controls into the panel is no removal from the toolbar.
        const plat::TScopedRestore<bool> updation(B.FInternalControlUpdation, true);
        const int hiddenCount = B.FLUHidedControls->Count();
        int n = 1;
        TZuzAdirAdoSeparator* pending = nullptr;
        for (int i = 0; i < B.FZADControls->Count(); ++i) {
            plat::TControl* c = (*B.FZADControls)[i];
            TZuzAdirAdoSeparator* separator = AsSeparator(c);
            if (separator)
                pending = separator;
            if (!B.Hidden(c))
                continue;
            if (separator && (n == 1 || n == hiddenCount))
                continue;
            if (pending && !separator) {
                if (n > 1)
                    panel.AddSeparator(pending);
                pending = nullptr;
            }
            panel.AddControl(c);
            if (separator)
                pending = nullptr;
            ++n;
        }
    }
    panel.ArrangeControls();
    B.FDropDown.FOptionWindow->SetWindowSize();
}

void TToolBarDropDown::ShowOptionWindow(TDizCustomToolBar& B, int X, int Y, bool AtPoint)
{
    BuildOptionWindow(B);
    TOptionSelectorWindow* window = B.FDropDown.FOptionWindow;
    if (!window || !B.FDropDown.FOptionWindowPanel)
        return;
    const int w = window->Width(), h = window->Height();
    if (!AtPoint) {
        const bool floating = B.FToolBarState == TToolBarState::tsFloating;
        const plat::TPoint client = OptionAnchor(B);
        plat::TPoint p = floating ? B.ClientToScreen(client) : ParentToScreen(B, client);
        if (!floating) {
            // Against the work area and the monitor nearest the anchor: the primary monitor's work
            // area would push a drop-down on another monitor off its own.
            const plat::TMonitor monitor = plat::MonitorFromPoint(p);
            if (p.Y + h + 2 > monitor.WorkareaRect.Bottom)
                p.Y = monitor.WorkareaRect.Bottom - h - 2;
            const int right = monitor.BoundsRect.Left + monitor.Width();
            if (p.X + w > right)
                p.X = B.FPosition == TDockAlign::daRight
                    ? B.ClientToScreen({ B.Left() - w, B.Top() + B.Height() + 1 }).X
                    : right - w;
        }
        X = p.X;
        Y = p.Y;
    }
    if (B.FDropDown.FOptionWindowPanel->IsEmpty())
        return;
    // Placed before it shows, so it is never drawn at its old place.
    window->SetBounds(X, Y, w, h);
    window->ShowActive();
}

void TDizCustomToolBar::HideOptionWindow()
{
    NoteToolBarCall(this, TToolBarCall::HideOptionWindow);
    if (FDropDown.FOptionWindow && FDropDown.FOptionWindow->Visible())
        FDropDown.FOptionWindow->Hide();
}
