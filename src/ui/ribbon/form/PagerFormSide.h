#pragma once
// The ribbon pager's side of its form: collapsing to the tab row and the floating ribbon of a
// collapsed pager, the hide state a narrow ribbon form asks for, the saved state, the caption band's
// buttons, the MDI, help and expand/collapse buttons' looks, pictures and clicks, the hooks of the
// form's events and the caption band's form actions. One per pager, made with it by
// pagerhost::MakeFormSide; the pager sees it as IPagerFormSide (pager/PagerFormSidePart.h) and it
// reaches the pager through the pager's public API and IPagerFormSideSite.
//
// Sources: PagerCollapse.cpp (collapse, floating ribbon, hide state, saved state),
// PagerButtons.cpp (help and expand/collapse buttons), PagerCaptionButtons.h (the caption band's
// buttons), PagerMDIButtons.cpp (the MDI child's buttons), PagerFormHook.cpp (the form's events),
// PagerCaptionActions.h (the band's form actions).

#include "ui/ribbon/form/PagerCaptionActions.h"
#include "ui/ribbon/form/PagerCaptionButtons.h"
#include "ui/ribbon/pager/PagerFormSidePart.h"

#include "platform/forms/FormHook.h"

#include "platform/classes/Component.h"

#include <functional>
#include <memory>
#include <string>

class TPersistence;
class TDizGlowButton;
class TDizGPPicture;
class TDizHintInfo;
namespace plat {
class TForm;
class TCustomImageList;
} // namespace plat

using TRibbonHideEvent = std::function<void(plat::TObject* Sender, bool& CanHide)>;

// Minimize, restore and close of a maximized MDI child, at the right end of the tab row.
struct TPagerMDIState {
    bool FAutoMDIButtons = false;
    bool FMDIButtonsVisible = false;
    int FMDIButtonsWidth = 16;
    int FMDIButtonsSpace = 2;
    TDizGlowButton* FMDICloseBtn = nullptr;
    TDizGlowButton* FMDIMinBtn = nullptr;
    TDizGlowButton* FMDIMaxBtn = nullptr;
};

// The help and expand/collapse buttons of the tab row.
struct TPagerButtonState {
    TDizGlowButton* FHelpBtn = nullptr;
    TDizGlowButton* FExpCollapsBtn = nullptr;
    bool FShowHelpButton = true;
    bool FShowExpandCollapsButton = false;
    bool FUpdateHelpButtonRes = false;
};

// What the hide state and the floating ribbon keep: the sizes and visibilities to go back to.
struct TPagerHideState {
    int FOldHeight = 0;
    int FQATOldVisible = -1;
    int FShapeBtnOldVisible = -1;
    bool FBlockHide = false;
    bool FHidePagesOnDblClick = true;
};

class TPagerFormSide : public IPagerFormSide {
public:
    TPagerFormSide(IPagerFormSideSite& Site, TZuzAdirAdoPager& Pager);
    ~TPagerFormSide() override;
    TPagerFormSide(const TPagerFormSide&) = delete;
    TPagerFormSide& operator=(const TPagerFormSide&) = delete;

    // Collapsing (PagerCollapse.cpp).
    void SetExpanded(bool Value) override;
    void ShowFloatingRibbon() override;
    void HideFloatingRibbon() override;
    bool IsFloatingRibbonShowing() const override;
    void FreeMinimizedRibbonWindow() override;
    TMinimizedRibbonWindow* MinimizedRibbonWindow() const override { return FWindow; }
    bool FloatingRibbonMayHide(plat::TObject* Sender) override;
    bool BlockHide() const override { return FHide.FBlockHide; }
    void SetBlockHide(bool Value) { FHide.FBlockHide = Value; }
    bool HidePagesOnDblClick() const override { return FHide.FHidePagesOnDblClick; }
    void SetHidePagesOnDblClick(bool Value) { FHide.FHidePagesOnDblClick = Value; }
    void SetHideState(bool Value) override;
    bool ShowQATBelow() const;
    void SetShowQATBelow(bool Value);
    int GetQATHeight() const override;
    void QATVisibleChanged() override;

    // Whether the ribbon is collapsed and the toolbar below, kept in the Persistence store.
    TPersistence& Persistence() { return *FPersistence; }
    void SetPersistence(const TPersistence& Value);
    void SaveState();
    void LoadState() override;
    void SaveStateQuietly() override;

    // The caption band's buttons (PagerCaptionButtons.h).
    void UpdateCaptionButtons(bool Redraw) override { FCaptionButtons.Update(Redraw); }
    plat::TRect CaptionButtonsRect() override { return FCaptionButtons.Rect(); }
    void FollowFormWindowState() override { FCaptionButtons.FollowFormWindowState(); }
    TDizGlowButton* CaptionButton(TCaptionButton Which) const override
    {
        return FCaptionButtons.Button(Which);
    }
    TPagerCaptionButtons& CaptionButtons() { return FCaptionButtons; }

    // Buttons (PagerButtons.cpp, PagerMDIButtons.cpp).
    void ApplyButtonLooks() override;
    void HintsChanged() override;
    void UpdateMDIButtons(bool Redraw) override;
    void CheckMDIChildState() override;
    int MDIButtonsRoom() const override;
    void UpdateHelpButton() override;
    void ReloadHelpButtonPicture() override { FButtons.FUpdateHelpButtonRes = true; }
    void UpdateExpandCollapseButton() override;
    void UpdateExpandCollapseGlyph() override;
    plat::TRect HelpButtonRect() const override;
    plat::TRect ExpandCollapseButtonRect() const override;
    plat::TRect MDIButtonsRect() const;
    bool AutoMDIButtons() const { return FMDI.FAutoMDIButtons; }
    void SetAutoMDIButtons(bool Value);
    bool ShowHelpButton() const { return FButtons.FShowHelpButton; }
    void SetShowHelpButton(bool Value);
    bool ShowExpandCollapsButton() const { return FButtons.FShowExpandCollapsButton; }
    void SetShowExpandCollapsButton(bool Value);
    TDizGlowButton* HelpButton() const { return FButtons.FHelpBtn; }
    TDizGlowButton* ExpandCollapseButton() const { return FButtons.FExpCollapsBtn; }
    TDizGlowButton* MDICloseButton() const { return FMDI.FMDICloseBtn; }
    TDizGlowButton* MDIMinButton() const { return FMDI.FMDIMinBtn; }
    TDizGlowButton* MDIMaxButton() const { return FMDI.FMDIMaxBtn; }
    // The name of the picture the help or expand/collapse button shows last ("" for none).
    const std::string& HelpPictureName() const { return FHelpPictureName; }
    const std::string& ExpandPictureName() const { return FExpandPictureName; }
    // The help button's own picture; empty, it shows ours.
    void SetHelpButtonPicture(const TDizGPPicture& Value);
    // Each assigns into the pager's own object.
    void SetBrandingPicture(const TDizGPPicture& Value);
    void SetOptionPicture(const TDizGPPicture& Value);
    void SetOptionDisabledPicture(const TDizGPPicture& Value);
    void SetOfficeHint(const TDizHintInfo& Value);

    // The form hook (PagerFormHook.cpp): the wheel, presses, moves and window-state changes.
    void Loaded() override;
    void HookFormWindowProc() override;
    bool FormHooked() const { return FFormHook && FFormHook->Form(); }
    bool EnableWheel() const { return FEnableWheel; }
    void SetEnableWheel(bool Value) { FEnableWheel = Value; }
    // Only switch pages by the wheel while the pager's own window is not the focused one.
    bool NonActiveMouseWheelOnFocus = false;
    void CaptionDoubleClick(int X, int Y) override;
    IPagerCaptionActions& CaptionActions() override { return FCaptionActions; }

    plat::TNotifyEvent OnExpand;
    plat::TNotifyEvent OnCollaps;
    TRibbonHideEvent OnFloatingRibbonHide;
    plat::TNotifyEvent OnHelpClick;

private:
    plat::TForm* ParentForm() const;
    void MDIButtonClick(TDizGlowButton* Button);
    void ExpandButtonUp();
    bool TakeWheel(int WheelDelta, plat::TPoint MousePos);
    void AfterFormEvent(bool EndsKeyTips);
    void HookMDIButtons(bool On);

    IPagerFormSideSite& FSite;
    TZuzAdirAdoPager& P;
    TPagerMDIState FMDI;
    TPagerButtonState FButtons;
    TPagerHideState FHide;
    TPagerCaptionActions FCaptionActions;
    TPagerCaptionButtons FCaptionButtons;
    TMinimizedRibbonWindow* FWindow = nullptr;
    std::unique_ptr<TPersistence> FPersistence;
    std::unique_ptr<TDizGPPicture> FHelpButtonPicture;
    std::unique_ptr<plat::TFormHook> FFormHook;
    std::unique_ptr<plat::TFormHook> FMDIHook;
    std::unique_ptr<plat::TCustomImageList> FMDIBtnImages;
    plat::TForm* FMDIChildForm = nullptr;
    std::string FHelpPictureName;
    std::string FExpandPictureName;
    plat::TColor FExpandInk = plat::clNone; // the colour the expand picture is drawn in
    bool FEnableWheel = true;
    bool FIsWin7 = true;
};

// The form side of Pager (its IPagerFormSide is always one).
TPagerFormSide& FormSideOf(const TZuzAdirAdoPager& Pager);
