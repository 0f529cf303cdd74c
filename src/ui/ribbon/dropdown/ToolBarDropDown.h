#pragma once
// The toolbar's option drop-down (ToolBarOptionDropDown.cpp): the window below the right handle
// (or a floating toolbar's option button) built on demand and refilled from the hidden list, and
// the option menu of the caption option indicator. Its steps are a friend's, so the toolbar's
// header stays small; the toolbar itself answers HideOptionWindow.

class TDizCustomToolBar;
class TControlSelectorPanel;
class TOptionSelectorWindow;

class TToolBarDropDown {
public:
    // Null until the first build.
    static TOptionSelectorWindow* OptionWindow(const TDizCustomToolBar& Bar);
    static TControlSelectorPanel* OptionWindowPanel(const TDizCustomToolBar& Bar);
    // A press on the right handle or a floating toolbar's option button: OnOptionClick, then the
    // drop-down when there is something to show.
    static void OptionIndicatorClick(TDizCustomToolBar& Bar);
    // A press on the caption option indicator of a docked or fixed toolbar: OnOptionClick, else
    // the option menu.
    static void ShowOptionMenu(TDizCustomToolBar& Bar);
    static void BuildOptionWindow(TDizCustomToolBar& Bar);
    // At (X, Y) on the screen with AtPoint, else below the anchor, kept on its monitor.
    static void ShowOptionWindow(TDizCustomToolBar& Bar, int X, int Y, bool AtPoint);

private:
    static void SetColours(TDizCustomToolBar& Bar, TControlSelectorPanel& Panel);
};
