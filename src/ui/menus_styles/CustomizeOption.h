#pragma once
// The toolbar's option drop-down: a borderless top-most popup (TOptionSelectorWindow) that hosts
// one option panel (TOptionSelectorPanel, which the ribbon's control selector extends), and the
// "Customize" entry among them (TCustomizeOption), which opens the toolbar's customizer.

#include "ui/menus_styles/ToolBarAppearance.h"
#include "ui/menus_styles/ToolBarItems.h"

#include "platform/forms/CustomControl.h"
#include "platform/forms/PopupForm.h"

#include <memory>
#include <string>

class TDizQuickAccessToolBar;

// A panel of the option drop-down: a flat panel, a stepped gradient when ColorTo is set, and a
// one-pixel frame; the toolbar it serves and its margins. The ribbon's control selector and the
// "Customize" entry descend from it.
class TOptionSelectorPanel : public plat::TCustomControl {
public:
    explicit TOptionSelectorPanel(plat::TComponent* AOwner);

    ICustomizedToolBar* ZuzAdirAdo() const { return FZuzAdirAdo; }
    void SetZuzAdirAdo(ICustomizedToolBar* Value) { FZuzAdirAdo = Value; }
    // The quick access toolbar whose overflow the panel shows.
    TDizQuickAccessToolBar* DizQuickAccessToolBar() const { return FDizQuickAccessToolBar; }
    void SetDizQuickAccessToolBar(TDizQuickAccessToolBar* Value) { FDizQuickAccessToolBar = Value; }
    // The writers only store: the next paint shows them.
    plat::TColor ColorTo() const { return FColorTo; }
    void SetColorTo(plat::TColor Value) { FColorTo = Value; }
    TGradientDirection GradientDirection() const { return FGradientDirection; }
    void SetGradientDirection(TGradientDirection Value) { FGradientDirection = Value; }
    plat::TColor WindowBorderColor() const { return FWindowBorderColor; }
    void SetWindowBorderColor(plat::TColor Value) { FWindowBorderColor = Value; }
    // Inner margins of the descendants' layouts.
    int MarginX = 3;
    int MarginY = 3;

    // The height the window takes (SetWindowSize).
    virtual int GetVisibleHeight() { return Height(); }
    // The window that holds the panel has hidden.
    virtual void WindowHidden() { }

protected:
    void Paint() override;

    plat::TComponent* FOwner;

private:
    ICustomizedToolBar* FZuzAdirAdo = nullptr;
    TDizQuickAccessToolBar* FDizQuickAccessToolBar = nullptr;
    plat::TColor FColorTo = plat::clNone;
    TGradientDirection FGradientDirection = TGradientDirection::gdHorizontal;
    plat::TColor FWindowBorderColor = plat::clGray;
};

// The borderless top-most window that hosts one option panel: opened with ShowPopup, it closes as
// a popup does and tells its panel, and its bottom-right corner is a size grip.
class TOptionSelectorWindow : public plat::TPopupForm {
public:
    explicit TOptionSelectorWindow(plat::TComponent* AOwner);

    // The toolbar that opened the window; it takes the focus back when the window activates hidden.
    ICustomizedToolBar* ZuzAdirAdo() const { return FZuzAdirAdo; }
    void SetZuzAdirAdo(ICustomizedToolBar* Value) { FZuzAdirAdo = Value; }
    TOptionSelectorPanel* OptionsPanel() const { return FOptionsPanel; }
    void SetOptionsPanel(TOptionSelectorPanel* Value);
    // The panel's width and visible height; nothing without a panel.
    void SetWindowSize();

protected:
    void DoActivate() override;
    // OnHide, then the panel's WindowHidden.
    void DoHide() override;
    void Notification(plat::TComponent* AComponent, plat::TOperation Operation) override;

private:
    ICustomizedToolBar* FZuzAdirAdo = nullptr;
    TOptionSelectorPanel* FOptionsPanel = nullptr;
};

class TCustomizeOption : public TOptionSelectorPanel {
public:
    explicit TCustomizeOption(plat::TComponent* AOwner);

    const std::string& Text() const { return FText; }
    void SetText(const std::string& Value);
    // Height 25; width: the text's width, both margins and 12.
    void UpdateSize();
    // The button's rectangle: the panel less the margins.
    plat::TRect ButtonRect() const;
    bool Hot() const { return FHot; }
    bool Pressed() const { return FPressed; }

    void WndProc(plat::TMessage& Message) override;

protected:
    void Paint() override;
    void MouseMove(plat::TShiftState Shift, int X, int Y) override;
    void MouseDown(plat::TMouseButton Button, plat::TShiftState Shift, int X, int Y) override;
    void MouseUp(plat::TMouseButton Button, plat::TShiftState Shift, int X, int Y) override;

private:
    void SetState(bool On);

    bool FHot = false;
    bool FPressed = false;
    std::string FText = "Customize";
};
