#pragma once
// The check-item popup: a borderless top-most popup form holding one TZADPopupPanel, opened
// beside the item that holds its items and closing as a popup does (with its own sub-popup).

#include "ui/ribbon/dropdown/ZADMenuItem.h"
#include "ui/ribbon/dropdown/ZADPopupPanel.h"

#include "platform/forms/PopupForm.h"

#include <memory>

class TDizCustomToolBar;

class TZADPopupWindow : public plat::TPopupForm {
public:
    explicit TZADPopupWindow(plat::TComponent* AOwner);
    ~TZADPopupWindow() override;

    // The toolbar whose image list the items' pictures come from.
    TDizCustomToolBar* ZuzAdirAdo() const { return FZuzAdirAdo; }
    void SetZuzAdirAdo(TDizCustomToolBar* Value) { FZuzAdirAdo = Value; }
    TZADPopupPanel* PopupPanel() const { return FPopupPanel; }
    // The window's own root item, given to the panel; a sub-popup lists its parent's items instead.
    TZADMenuItem* CreateRootItem();
    TZADMenuItem* RootItem() const { return FItems.get(); }
    // The panel's width and visible height.
    void SetWindowSize();
    // Hiding first resets the panel (its sub-popup closes).
    void SetVisible(bool Value) override;

protected:
    void DoActivate() override;
    void Notification(plat::TComponent* AComponent, plat::TOperation Operation) override;

private:
    TDizCustomToolBar* FZuzAdirAdo = nullptr;
    TZADPopupPanel* FPopupPanel = nullptr;
    std::unique_ptr<TZADMenuItem> FItems;
};
