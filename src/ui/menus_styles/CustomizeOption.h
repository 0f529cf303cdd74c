#pragma once
// The toolbar's option drop-down: a borderless top-most window (TOptionSelectorWindow) that hosts
// option panels (TOptionSelectorPanel, which the ribbon's drop-down extends), and the
// "Customize" entry among them (TCustomizeOption), which opens the toolbar's customizer.

#include "ui/menus_styles/ToolBarItems.h"

#include "platform/forms/CustomControl.h"

#include <string>

// A panel of the option drop-down: the toolbar it serves and its margins.
class TOptionSelectorPanel : public plat::TCustomControl {
public:
    explicit TOptionSelectorPanel(plat::TComponent* AOwner);

    ICustomizedToolBar* ZuzAdirAdo() const { return FZuzAdirAdo; }
    void SetZuzAdirAdo(ICustomizedToolBar* Value) { FZuzAdirAdo = Value; }
    int MarginX = 0;
    int MarginY = 0;

protected:
    // Fills the panel with its colour.
    void Paint() override;

private:
    ICustomizedToolBar* FZuzAdirAdo = nullptr;
};

// The borderless top-most window that hosts the option panels.
class TOptionSelectorWindow : public plat::TCustomControl {
public:
    explicit TOptionSelectorWindow(plat::TComponent* AOwner);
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

    plat::TComponent* FOwner;
    bool FHot = false;
    bool FPressed = false;
    std::string FText = "Customize";
};
