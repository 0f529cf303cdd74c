#pragma once
// What the toolbar asks of its option drop-down (dropdown/ToolBarDropDown.h): the window below the
// right handle (or a floating toolbar's option button) that lists the controls the overflow hid,
// and the option menu of the caption option indicator. Made by toolbarparts::MakeDropDown; it
// reaches the toolbar through IToolBarDropDownSite and the toolbar's public API.

#include <memory>

namespace plat {
class TComponent;
struct TMessage;
} // namespace plat

class IToolBarDropDown {
public:
    virtual ~IToolBarDropDown() = default;

    // The option window is open (the right handle then paints pressed).
    virtual bool OptionWindowVisible() const = 0;
    // Builds the window on first use and fills it again from the toolbar's hidden controls.
    virtual void BuildOptionWindow() = 0;
    // A press on the right handle or a floating toolbar's option button: OnOptionClick, then the
    // drop-down when there is something to show; on an open drop-down it closes it.
    virtual void OptionIndicatorClick() = 0;
    // A press on the caption option indicator of a docked or fixed toolbar: OnOptionClick, else
    // the option menu.
    virtual void ShowOptionMenu() = 0;
    virtual void HideOptionWindow() = 0;
    // A group message reaches the buttons in the window's panel; answers whether a panel took it.
    virtual bool NotifyPanelGroup(plat::TMessage& Message) = 0;
    // The toolbar's Notification of a component being freed: the window or its panel forgotten.
    virtual void ComponentGone(const plat::TComponent* AComponent) = 0;
    // The toolbar is going: the window goes first, its waiting controls released with the others.
    virtual void FreeWindow() = 0;
};

class IToolBarDropDownSite;
class TDizCustomToolBar;

namespace toolbarparts {
// Made in the part's own folder; the toolbar makes one when it is created.
std::unique_ptr<IToolBarDropDown> MakeDropDown(IToolBarDropDownSite& Site, TDizCustomToolBar& Bar);
} // namespace toolbarparts
