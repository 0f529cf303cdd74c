#pragma once
// The ribbon pager's side of its form, kept apart from the pager's own header: collapsing to the
// tab row and the floating ribbon of a collapsed pager, the hide state a narrow ribbon form asks
// for, the saved state, the caption, MDI, help and expand/collapse buttons' looks, pictures and
// clicks, and the hooks of the form's events. One per pager, made and freed with it.
//
// Sources: PagerCollapse.cpp (collapse, floating ribbon, hide state, saved state),
// PagerButtons.cpp (the buttons), PagerFormHook.cpp (the form's events and the pager's edges).

#include "platform/forms/FormHook.h"

#include "platform/classes/Component.h"

#include <functional>
#include <memory>
#include <string>

class TZuzAdirAdoPager;
class TMinimizedRibbonWindow;
class TPersistence;
class TDizGlowButton;
class TDizGPPicture;
class TDizHintInfo;
namespace plat {
struct THintInfo;
class TForm;
class TCustomImageList;
} // namespace plat

// What a child control of the pager may hear of it.
class IRibbonChildNotify {
public:
    virtual ~IRibbonChildNotify() = default;
    // The scenic look was switched; ComponentStyle is the external styler's, -1 without one.
    virtual void ScenicLookChanged(bool ScenicLook, int ComponentStyle) = 0;
    // The form changed its size or place.
    virtual void FormResized() = 0;
    // A typed key tip was handled or a tab of the pager was pressed.
    virtual void PagerInput() = 0;
};

using TRibbonHideEvent = std::function<void(plat::TObject* Sender, bool& CanHide)>;

class TPagerFormSide {
public:
    explicit TPagerFormSide(TZuzAdirAdoPager& Pager);
    ~TPagerFormSide();
    TPagerFormSide(const TPagerFormSide&) = delete;
    TPagerFormSide& operator=(const TPagerFormSide&) = delete;

    // Collapsing: the page area goes and the pager keeps its caption band and tab row.
    void Collaps() { SetExpanded(false); }
    void Expand() { SetExpanded(true); }
    void SetExpanded(bool Value);
    // The active page in the floating popup below the tabs of a collapsed pager.
    void ShowFloatingRibbon();
    // Closes the popup unless OnFloatingRibbonHide refuses.
    void HideFloatingRibbon();
    bool IsFloatingRibbonShowing() const;
    void FreeMinimizedRibbonWindow();
    TMinimizedRibbonWindow* MinimizedRibbonWindow() const { return FWindow; }
    // Keeps the floating ribbon open when it loses the activation.
    bool BlockHide() const;
    void SetBlockHide(bool Value);
    bool HidePagesOnDblClick() const;
    void SetHidePagesOnDblClick(bool Value);

    // The ribbon form's hide state: only the caption band shows.
    void SetHideState(bool Value);

    // The quick access toolbar in the strip below the ribbon.
    bool ShowQATBelow() const;
    void SetShowQATBelow(bool Value);
    int GetQATHeight() const;
    void QATVisibleChanged();

    // Whether the ribbon is collapsed and the toolbar below, kept in the Persistence store.
    TPersistence& Persistence() { return *FPersistence; }
    void SaveState();
    void LoadState();
    // At the pager's destruction: a store error goes to the log.
    void SaveStateQuietly();

    // Buttons (PagerButtons.cpp).
    void UpdateCaptionButtonLooks(bool Redraw);
    void UpdateHelpButton();
    void UpdateExpandCollapseButton();
    void UpdateExpandCollapseGlyph();
    void UpdateMDIButtons(bool Redraw);
    void CheckMDIChildState();
    void ApplyButtonLooks();
    void HintsChanged();
    bool AutoMDIButtons() const;
    void SetAutoMDIButtons(bool Value);
    bool ShowHelpButton() const;
    void SetShowHelpButton(bool Value);
    bool ShowExpandCollapsButton() const;
    void SetShowExpandCollapsButton(bool Value);
    TDizGlowButton* HelpButton() const;
    TDizGlowButton* ExpandCollapseButton() const;
    TDizGlowButton* MDICloseButton() const;
    TDizGlowButton* MDIMinButton() const;
    TDizGlowButton* MDIMaxButton() const;
    // The name of the picture the help or expand/collapse button shows last ("" for none).
    const std::string& HelpPictureName() const { return FHelpPictureName; }
    const std::string& ExpandPictureName() const { return FExpandPictureName; }
    plat::TRect HelpButtonRect() const;
    plat::TRect ExpandCollapseButtonRect() const;
    plat::TRect MDIButtonsRect() const;
    // The tab strip before the help and expand/collapse buttons are taken out of it (the MDI
    // buttons' room is already left out); the pager's tabs rectangle ends before those buttons.
    static plat::TRect TabsRectBeforeButtons(const TZuzAdirAdoPager& P);

    // The form hook (PagerFormHook.cpp): the wheel, presses, moves and window-state changes.
    void HookFormWindowProc();
    bool FormHooked() const { return FFormHook && FFormHook->Form(); }
    bool EnableWheel() const { return FEnableWheel; }
    void SetEnableWheel(bool Value) { FEnableWheel = Value; }
    // Only switch pages by the wheel while the pager's own window is not the focused one.
    bool NonActiveMouseWheelOnFocus = false;
    // The caption band's double click toggles a form between maximized and normal.
    void CaptionDoubleClick(int X, int Y);
    // The hint of the tab under the mouse: its TabHint, or its caption when the tab cuts it.
    void TabHint(plat::THintInfo& Info);
    // The caption's text width in its tab's font; Pad takes what the tab measure adds around it.
    int TabCaptionWidth(int Index, int& Pad) const;
    // A release on a tab of a collapsed ribbon other than the active one.
    void CollapsedTabRelease(int Index);
    // Tells the children that hear the pager (IRibbonChildNotify) of a press on a tab or a typed
    // key tip that was handled.
    void NotifyPagerInput();
    // A pager sized while hidden (its form's alignment sizes it unheard) is laid out when shown.
    void ShowingChanged();
    // The pager's size at its last layout.
    plat::TPoint LaidOutSize { -1, -1 };
    bool LaidOutAt(int W, int H) const { return LaidOutSize.X == W && LaidOutSize.Y == H; }
    // Whether the maximize caption button shows the restore glyph.
    bool MaxGlyphIsRestore() const { return FMaxGlyphIsRestore; }

    // The pager's remaining writers (PagerButtons.cpp): each assigns into the pager's own object.
    bool AutoCompactToolBars() const;
    // Switched on, every page arranges its toolbars and fits them again.
    void SetAutoCompactToolBars(bool Value);
    void SetBrandingPicture(const TDizGPPicture& Value);
    void SetOptionPicture(const TDizGPPicture& Value);
    void SetOptionDisabledPicture(const TDizGPPicture& Value);
    void SetHelpButtonPicture(const TDizGPPicture& Value);
    void SetOfficeHint(const TDizHintInfo& Value);
    void SetPersistence(const TPersistence& Value);

    plat::TNotifyEvent OnExpand;
    plat::TNotifyEvent OnCollaps;
    TRibbonHideEvent OnFloatingRibbonHide;
    plat::TNotifyEvent OnCloseButtonClick;
    plat::TNotifyEvent OnMinButtonClick;
    plat::TNotifyEvent OnMaxButtonClick;
    plat::TNotifyEvent OnHelpClick;

private:
    friend class TMinimizedRibbonWindow;
    plat::TForm* ParentForm() const;
    void CaptionCloseClick(plat::TObject* Sender);
    void CaptionMaxClick(plat::TObject* Sender);
    void CaptionMinClick(plat::TObject* Sender);
    void MDIButtonClick(TDizGlowButton* Button);
    void ExpandButtonUp();
    bool TakeWheel(int WheelDelta, plat::TPoint MousePos);
    void AfterFormEvent(bool EndsKeyTips);
    void HookMDIButtons(bool On);

    TZuzAdirAdoPager& P;
    TMinimizedRibbonWindow* FWindow = nullptr;
    std::unique_ptr<TPersistence> FPersistence;
    std::unique_ptr<plat::TFormHook> FFormHook;
    std::unique_ptr<plat::TFormHook> FMDIHook;
    std::unique_ptr<plat::TCustomImageList> FMDIBtnImages;
    plat::TForm* FMDIChildForm = nullptr;
    std::string FHelpPictureName;
    std::string FExpandPictureName;
    bool FEnableWheel = true;
    bool FMaxGlyphIsRestore = false;
};
