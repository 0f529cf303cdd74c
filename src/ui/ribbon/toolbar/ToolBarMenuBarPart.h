#pragma once
// What the toolbar asks of its menu bar (menubar/ToolBarMenuBar.h): the menu buttons of its Menu,
// their drop-downs and keyboard menu loop, a merged menu and the MDI caption buttons. Made by
// toolbarparts::MakeMenuBar; it reaches the toolbar through the toolbar's public API.

#include <memory>

namespace plat {
class TCanvas;
class TControl;
class TMainMenu;
struct TMessage;
} // namespace plat

class TDizCustomToolBarButton;
class TDizPopupMenu;

class IToolBarMenuBar {
public:
    virtual ~IToolBarMenuBar() = default;

    // The toolbar's destruction begins: the loop ends and lent items go back to their menu.
    virtual void ToolBarGoing() = 0;
    // The toolbar's messages: True when handled and the inherited handling must not run.
    virtual bool BeforeMessage(plat::TMessage& Message) = 0;
    virtual void AfterMessage(const plat::TMessage& Message) = 0;
    // A control left the toolbar (or is being freed): no pointer may keep it.
    virtual void ControlGone(const plat::TControl* Control) = 0;
    // A control left the toolbar's list: it is no longer the hot button.
    virtual void HotButtonGone(const plat::TControl* Control) = 0;
    // A button's hot state changed: one hot button at a time.
    virtual void HotButtonChanged(TDizCustomToolBarButton* Button) = 0;

    // The menu buttons follow the toolbar's Menu, with the merged menu's items.
    virtual void UpdateMenu() = 0;
    virtual plat::TMainMenu* MergedMenu() const = 0;
    virtual void UnmergeMenu(plat::TMainMenu* AMenu) = 0;
    // Drops the button's menu down and returns once it has closed (True), False when there was
    // nothing to drop. A command chosen in it may free the toolbar, its form or the button.
    virtual bool TrackButtonMenu(TDizCustomToolBarButton* Button) = 0;

    // The open drop-down's menu, null when none; the keyboard menu loop runs; a drop-down is
    // open; the loop has the focus (the hot menu button paints focused).
    virtual TDizPopupMenu* ActiveMenu() const = 0;
    virtual bool InMenuLoop() const = 0;
    virtual bool MenuDropped() const = 0;
    virtual bool MenuFocused() const = 0;

    // The maximized MDI child's caption buttons, drawn in the toolbar's Paint.
    virtual bool AutoMDIButtons() const = 0;
    virtual void SetAutoMDIButtons(bool Value) = 0;
    virtual void PaintMDIButtons(plat::TCanvas& Canvas) = 0;
};

class TDizCustomToolBar;

namespace toolbarparts {
// Made in the part's own folder; the toolbar makes one when it is created.
std::unique_ptr<IToolBarMenuBar> MakeMenuBar(TDizCustomToolBar& Bar);
} // namespace toolbarparts
