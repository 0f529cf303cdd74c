#pragma once
// The content of a toolbar's option drop-down: the controls that did not fit on the toolbar, laid
// out in lines, and below them two text buttons that open on hover like menu items with
// sub-menus: "Add or Remove Buttons" (a check-item popup of every control of the toolbar) and
// "Options" (the toolbar's options menu, or the customizer's "Customize" entry).

#include "ui/menus_styles/CustomizeOption.h"
#include "ui/support/DbgList.h"

#include "platform/forms/Menus.h"
#include "platform/forms/Timer.h"

#include <memory>
#include <string>

class TZuzAdirAdoCustomizer;
class TZuzAdirAdoSeparator;
class TZADPopupWindow;
class IToolBarQuickAccess;

// One text button of the panel; BRect is set by the layout and empty while the button is hidden.
struct TSelectorItem {
    int Height = 20;
    std::string Caption;
    plat::TRect BRect;
    int Width = 30;
};

class TControlSelectorPanel : public TOptionSelectorPanel {
public:
    explicit TControlSelectorPanel(plat::TComponent* AOwner);
    ~TControlSelectorPanel() override;

    // Nil gives -1; otherwise the control moves into the panel and joins the list once.
    int AddControl(plat::TControl* AControl);
    // A copy of the separator, owned by the panel and freed when the window hides.
    TZuzAdirAdoSeparator* AddSeparator(TZuzAdirAdoSeparator* Separator);
    void RemoveControl(plat::TControl* AControl);
    void ClearControls() { FControlList.Clear(); }
    const TDbgList<plat::TControl>& ControlList() const { return FControlList; }
    int SeparatorCopies() const { return FSeparatorList.Count(); }
    // No control and neither text button.
    bool IsEmpty() const;
    void ArrangeControls();
    // Both text buttons: 130 wide, or the widest shown caption in Tahoma and 15.
    void UpdateButtonWidths();

    bool ShowAddAndRemoveBtn() const { return FShowAddAndRemoveBtn; }
    void SetShowAddAndRemoveBtn(bool Value) { FShowAddAndRemoveBtn = Value; }
    bool ShowOptionsBtn() const { return FOptionsMenu || FCustomizer; }
    const std::string& TextAutoOptionMenu() const { return FAddAndRemoveBtn.Caption; }
    void SetTextAutoOptionMenu(const std::string& Value);
    const std::string& TextOptionMenu() const { return FOptionsBtn.Caption; }
    void SetTextOptionMenu(const std::string& Value);
    plat::TPopupMenu* OptionsMenu() const { return FOptionsMenu; }
    void SetOptionsMenu(plat::TPopupMenu* Value);
    TZuzAdirAdoCustomizer* Customizer() const { return FCustomizer; }
    void SetCustomizer(TZuzAdirAdoCustomizer* Value) { FCustomizer = Value; }
    const TSelectorItem& AddAndRemoveBtn() const { return FAddAndRemoveBtn; }
    const TSelectorItem& OptionsBtn() const { return FOptionsBtn; }
    bool AddAndRemoveBtnHot() const { return FAddAndRemoveBtnHot; }
    bool AddAndRemoveBtnDown() const { return FAddAndRemoveBtnDown; }
    bool OptionsBtnHot() const { return FOptionsBtnHot; }
    bool OptionsBtnDown() const { return FOptionsBtnDown; }
    TZADPopupWindow* AddAndRemovePopup() const { return FAddAndRemovePopup; }
    TOptionSelectorWindow* CustomizeOptionWindow() const { return FCustomizeOptionWindow; }
    TCustomizeOption* CustomizeOptionPanel() const { return FCustomizeOptionPanel; }

    // Item colours and font size; the writers only store.
    plat::TColor ItemColorHot = 0xD2BDB6;
    plat::TColor ItemColorHotTo = plat::clNone;
    plat::TColor ItemColorDown = 0x808080;
    plat::TColor ItemColorDownTo = plat::clNone;
    plat::TColor ItemTextColor = 0;
    plat::TColor ItemTextColorHot = 0xFFFFFF;
    plat::TColor ItemTextColorDown = 0;
    int ItemTextFontSize = 8;

    void ShowAddRemovePopup();
    void HideAddRemovePopup();
    void ShowOptions();
    // Frees the separator copies.
    void WindowHidden() override;
    // The quick access toolbar whose overflow the panel shows, asked when its controls leave.
    void SetQuickAccess(IToolBarQuickAccess* Value) { FQuickAccess = Value; }

protected:
    void Paint() override;
    void MouseMove(plat::TShiftState Shift, int X, int Y) override;
    void WndProc(plat::TMessage& Message) override;
    void Notification(plat::TComponent* AComponent, plat::TOperation Operation) override;

private:
    TOptionSelectorWindow* Window() const;
    IToolBarQuickAccess* FQuickAccess = nullptr;
    void ChildLeaving(plat::TControl* Control);
    void PaintButton(const TSelectorItem& Item, bool Hot, bool Down, bool Tahoma);
    void SetAddRemoveState(bool Hot, bool Down);
    void SetOptionsState(bool Hot, bool Down);
    void HideCustomizeWindow();
    void CreateAddRemovePopup();
    void FillAddRemovePopup();
    int OptionsMenuWidth();
    int CustomizeWindowWidth();
    void OptionsMenuTick();

    TDbgList<plat::TControl> FControlList;
    TSelectorItem FAddAndRemoveBtn;
    bool FAddAndRemoveBtnHot = false;
    bool FAddAndRemoveBtnDown = false;
    int FSeparatorSize = 8;
    TZADPopupWindow* FAddAndRemovePopup = nullptr;
    bool FShowAddAndRemoveBtn = true;
    TSelectorItem FOptionsBtn;
    bool FOptionsBtnHot = false;
    bool FOptionsBtnDown = false;
    plat::TPopupMenu* FOptionsMenu = nullptr;
    std::unique_ptr<plat::TTimer> FTimer;
    TDbgList<TZuzAdirAdoSeparator> FSeparatorList;
    TZuzAdirAdoCustomizer* FCustomizer = nullptr;
    TCustomizeOption* FCustomizeOptionPanel = nullptr;
    TOptionSelectorWindow* FCustomizeOptionWindow = nullptr;
};
