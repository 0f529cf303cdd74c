#pragma once
// The toolbar's option drop-down (ToolBarOptionDropDown.cpp): the window below the right handle
// (or a floating toolbar's option button) built on demand and refilled from the hidden list, and
// the option menu of the caption option indicator. One object per toolbar, owned by it through
// IToolBarDropDown (toolbar/ToolBarDropDownPart.h); it reaches the toolbar through its public API
// and IToolBarDropDownSite.

#include "ui/ribbon/toolbar/ToolBarDropDownPart.h"

class TDizCustomToolBar;
class TControlSelectorPanel;
class TOptionSelectorWindow;
class IToolBarDropDownSite;

// The option drop-down's window and its control selector panel, made on first use.
struct TToolBarDropDownState {
    TOptionSelectorWindow* FOptionWindow = nullptr;
    TControlSelectorPanel* FOptionWindowPanel = nullptr;
};

class TToolBarDropDown final : public IToolBarDropDown {
public:
    TToolBarDropDown(IToolBarDropDownSite& Site, TDizCustomToolBar& Bar);
    TToolBarDropDown(const TToolBarDropDown&) = delete;
    TToolBarDropDown& operator=(const TToolBarDropDown&) = delete;

    // Null until the first build.
    TOptionSelectorWindow* OptionWindow() const { return FState.FOptionWindow; }
    TControlSelectorPanel* OptionWindowPanel() const { return FState.FOptionWindowPanel; }
    // At (X, Y) on the screen with AtPoint, else below the anchor, kept on its monitor.
    void ShowOptionWindow(int X, int Y, bool AtPoint);

    // IToolBarDropDown
    bool OptionWindowVisible() const override;
    void BuildOptionWindow() override;
    void OptionIndicatorClick() override;
    void ShowOptionMenu() override;
    void HideOptionWindow() override;
    bool NotifyPanelGroup(plat::TMessage& Message) override;
    void ComponentGone(const plat::TComponent* AComponent) override;
    void FreeWindow() override;

private:
    void SetColours(TControlSelectorPanel& Panel);
    void FillPanel(TControlSelectorPanel& Panel);

    IToolBarDropDownSite& FSite;
    TDizCustomToolBar& FBar;
    TToolBarDropDownState FState;
};

// The toolbar's option drop-down as its concrete part.
TToolBarDropDown& ToolBarDropDown(TDizCustomToolBar& Bar);
const TToolBarDropDown& ToolBarDropDown(const TDizCustomToolBar& Bar);
