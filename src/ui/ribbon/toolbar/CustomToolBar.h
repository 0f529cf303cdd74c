#pragma once
// The ribbon toolbar: a windowed control holding buttons, separators, glow buttons and other controls in one
// position-ordered list, docked in a dock panel, floating in its own window or fixed elsewhere (its state
// follows the parent alone). It paints with its internal styler, an external one, or its dock panel's or
// pager's (ParentStyler); ICustomizedToolBar serves styler and customizer. Sources: docs/ARCHITECTURE.md.

#include "ui/foundation/DizHintInfo.h"
#include "ui/foundation/GdiplusBase.h"
#include "ui/menus_styles/ToolBarItems.h"
#include "ui/menus_styles/ToolBarStyler.h"
#include "ui/ribbon/toolbar/ToolBarCompactPart.h"
#include "ui/ribbon/toolbar/ToolBarCompactSite.h"
#include "ui/ribbon/toolbar/ToolBarDockingPart.h"
#include "ui/ribbon/toolbar/ToolBarDockingSite.h"
#include "ui/ribbon/toolbar/ToolBarDropDownPart.h"
#include "ui/ribbon/toolbar/ToolBarDropDownSite.h"
#include "ui/ribbon/toolbar/ToolBarHost.h"
#include "ui/ribbon/toolbar/ToolBarHoverGlow.h"
#include "ui/ribbon/toolbar/ToolBarKeyTipsPart.h"
#include "ui/ribbon/toolbar/ToolBarMenuBarPart.h"
#include "ui/ribbon/toolbar/ToolBarPainting.h"
#include "ui/ribbon/toolbar/ToolBarSizeSteps.h"
#include "ui/ribbon/toolbar/ToolBarState.h"
#include "ui/support/DbgList.h"
#include "ui/support/RibbonToolBar.h"

#include "platform/forms/CustomControl.h"
#include "platform/forms/StdCtrls.h"

#include <functional>
#include <memory>
#include <string>

class TDizCustomToolBar : public plat::TCustomControl,
                          public ICustomizedToolBar,
                          public IRibbonToolBar,
                          private IToolBarDockingSite,
                          private IToolBarDropDownSite,
                          private IToolBarCompactSite,
                          private IToolBarSizeStepsSite {
public:
    explicit TDizCustomToolBar(plat::TComponent* AOwner);
    // Clears the toolbar link of every control it still holds: the forms layer leaves children
    // of a freed control alive.
    ~TDizCustomToolBar() override;

    // IStyledToolBar
    plat::TComponent* StyledComponent() override { return this; }
    void StylerChanged(int Code) override;
    TCustomZuzAdirAdoStyler* ToolBarStyler() const override { return FToolBarStyler; }
    // The same non-null styler does nothing; otherwise the link is resolved again (ParentStyler).
    void SetToolBarStyler(TCustomZuzAdirAdoStyler* Value) override;
    bool Compact() const override { return FCompactMode->IsCompact(); }
    IStyledToolBar* CompactWindowToolBar() override
    {
        return Compact() ? FCompactMode->SelfClone() : nullptr;
    }

    // ICustomizedToolBar
    plat::TControl* ToolBarControl() override { return this; }
    int GetToolBarControlCount() const override { return FZADControls ? FZADControls->Count() : 0; }
    plat::TControl* GetToolBarControls(int Index) const override;
    int IndexOfToolBarControl(const plat::TControl* Control) const override;
    void MoveToolBarControl(int FromIndex, int ToIndex) override;
    std::string ToolBarCaption() const override { return FCaption; }
    void SetToolBarCaption(const std::string& Value) override;
    plat::TCustomImageList* Images() const override { return FImages; }
    void SetImages(plat::TCustomImageList* Value) override;
    bool HasMenu() const override { return FMenu != nullptr; }
    TDockAlign Position() const override { return FPosition; }
    TCustomZuzAdirAdoStyler* CurrentStyler() override { return FCurrentToolBarStyler; }
    TCustomZuzAdirAdoStyler* CurrentStyler() const { return FCurrentToolBarStyler; }
    plat::TPoint ClientToScreen(plat::TPoint P) const override
    {
        return plat::TCustomControl::ClientToScreen(P);
    }
    plat::TControl* CreateToolBarItem(TZADItemClass Kind) override;

    // Placement follows the parent: docked in a dock panel, floating in its window, else fixed.
    void SetParent(plat::TControl* AParent) override;
    TToolBarState ToolBarState() const { return FToolBarState; }
    TDizDockPanel* DizDockPanel() const { return FDocking->State().FCurrentDock; }
    int Row() const { return FDocking->State().FRow; }
    void SetRow(int Value) { FDocking->SetRow(Value); }
    void SetAllowBoundChange(bool Value) { FAllowBoundChange = Value; }
    int SizeAtDock() const { return FSizeAtDock; }
    // The thickness the controls need: at least 26.
    int CalcSizeAtDock(bool ForFloat) const;
    int GetShrinkableLength() const;
    int GetGrowableLength() const;
    int MinLength() const { return FMinLength; }
    // The length the controls want, set by each sizing pass.
    int MaxLength() const { return FMaxLength; }
    // Re-orients the toolbar: length and thickness swap.
    void SetPosition(TDockAlign Value);
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

    // Geometry of the toolbar's own elements, in client pixels; empty (or all -1 for the caption
    // option indicator) where the element is not shown.
    plat::TRect GetCaptionRect() const;
    plat::TRect GetControlsAreaRect() const;
    plat::TRect GetCloseButtonRect() const;
    plat::TRect GetCustomizeButtonRect() const;
    plat::TRect GetCaptionOptionIndicatorRect() const;
    bool PtOnDragGrip(plat::TPoint P) const;
    bool PtOnRightHandle(plat::TPoint P) const;
    bool PtOnFloatingCaption(plat::TPoint P) const;
    bool PtOnCloseButton(plat::TPoint P) const;
    bool PtOnCustomizeButton(plat::TPoint P) const;
    TDizCustomToolBarButton* ButtonAtPos(int X, int Y) const;
    // The control holding the toolbar as its host (ToolBarHost.h); NoToolBarHost() on any other.
    IToolBarHost& Host() const { return FHostLink.Of(Parent()); }
    // On a ribbon page (ToolBarOnPage.cpp); ToolBarIndex is -1 elsewhere, a write is clamped.
    TZuzAdirAdoPager* GetPager() const;
    bool UsesColorTones() const;
    int ToolBarIndex() const;
    void SetToolBarIndex(int Value);
    void ApplyColorTones();
    void SetGlowButtonsTransparent();
    void HookRibbonButtonEvents();
    void MarkPropertiesLoaded() { FPropertiesLoaded = true; }
    bool PropertiesLoaded() const { return FPropertiesLoaded; }
    void SetHintControl(plat::TControl* Control) { FHintCtrl = Control; } // the mouse handling's

    // Styling.
    bool ParentStyler() const { return FParentStyler; }
    // True always re-resolves the link; False when already False does nothing.
    void SetParentStyler(bool Value);
    TCustomZuzAdirAdoStyler* InternalToolBarStyler() const { return FInternalToolBarStyler; }
    void UpdateGlowButtonAppearances();
    // AdjustSize of every menu button (MenuButtonsOnly) or every toolbar button of the list.
    void AdjustButtonSizes(bool MenuButtonsOnly);
    TDragGripStyle DragGripStyle() const;
    void SetDragGripStyle(TDragGripStyle Value);

    // The menu bar: a menu button per top item of Menu; MenuBar() runs it, the toolbar's part
    // (menubar/ToolBarMenuBar.h).
    plat::TMainMenu* Menu() const { return FMenu; }
    void SetMenu(plat::TMainMenu* Value);
    TDizPopupMenu* ActiveMenu() const { return FMenuBar->ActiveMenu(); }
    IToolBarMenuBar& MenuBar() { return *FMenuBar; }
    const IToolBarMenuBar& MenuBar() const { return *FMenuBar; }
    // The key tips of a ribbon-page toolbar, the toolbar's part (pager/ToolBarKeyTips.h).
    IToolBarKeyTips& KeyTips() { return *FKeyTips; }
    const IToolBarKeyTips& KeyTips() const { return *FKeyTips; }

    // The control list and its upkeep.
    plat::TControl* ToolBarControls(int Index) const { return GetToolBarControls(Index); }
    int ToolBarControlCount() const { return GetToolBarControlCount(); }
    const TDbgList<plat::TControl>& RUControls() const { return *FRUControls; }
    const TDbgList<plat::TControl>& LUHidedControls() const { return *FLUHidedControls; }
    // The list index for a control starting at ALeft, ATop (Current: its index now, or -1).
    int GetInsertIndex(int Current, int ALeft, int ATop) const;
    int UpdateControlIndex(int Index, int ALeft, int ATop);
    void InsertControlInList(plat::TControl* Control);
    void RemoveControlFromList(plat::TControl* Control);
    // A control just used moves up the recently-used order.
    void MoveUpInRUList(plat::TControl* Control);
    void PromoteControl(plat::TControl* Control);
    // Answers the control's new index, or -1 when it was nil, listed or a child already.
    int AddToolBarControl(plat::TControl* Control);
    void InsertToolBarControl(int Index, plat::TControl* Control);
    void EnableAllControls(bool Value);
    void UpdateImagesShade();
    // The length the visible controls need end to end, at least the minimum length.
    int GetRequiredLength() const;
    // Lets hidden controls come back once there is room along the toolbar.
    void CheckRoomForHidden();
    void ShowAllHiddenControls();
    // Between these nothing is arranged and nothing repaints; only on a visible toolbar.
    void BeginUpdate();
    void EndUpdate();
    void Invalidate() override; // nothing repaints between BeginUpdate and EndUpdate
    // Re-lays the toolbar (the forms layer has no Update of its own to call first).
    virtual void Update();
    // The controls' list order for their positions, and their order by Left for the ribbon.
    void BuildControlList();
    void FillSequenceList(TDbgList<plat::TControl>& List, bool OnlyVisible) const;
    const TDbgList<plat::TControl>& SequenceList() const { return *FSeqControlList; }
    void HideOptionWindow();
    // The option drop-down, the toolbar's part (dropdown/ToolBarDropDown.h).
    IToolBarDropDown& DropDown() { return *FDropDown; }
    const IToolBarDropDown& DropDown() const { return *FDropDown; }
    // What its buttons ask of it (the menu bar's state they ask of MenuBar()): after a click,
    // re-placed without re-sizing, then the overflow; fitted again when one is shown or hidden.
    void ArrangeAfterClick();
    void UpdateToolBarSize() override;
    // Its own painting with the tracking of its right handle and caption option indicator, and
    // the hover glow of a page or compact toolbar.
    TToolBarParts& Painting() { return FPainting; }
    const TToolBarHoverGlow& HoverGlow() const { return FHoverGlow; }

    // Properties.
    bool AllowFloating() const { return FDocking->State().FAllowFloating; }
    // Cannot be switched off while floating.
    void SetAllowFloating(bool Value) { FDocking->SetAllowFloating(Value); }
    TAntiAlias AntiAlias() const { return FAntiAlias; }
    void SetAntiAlias(bool Repaint, TAntiAlias Value);
    bool AutoArrangeButtons() const { return FAutoArrangeButtons; }
    // Switched off: the recently-used order becomes the list order.
    void SetAutoArrangeButtons(bool Value);
    bool AutoDockOnClose() const { return FloatingState().FAutoDockOnClose; }
    void SetAutoDockOnClose(bool Value) { FDocking->SetAutoDockOnClose(Value); }
    bool AutoMDIButtons() const { return FMenuBar->AutoMDIButtons(); }
    void SetAutoMDIButtons(bool Value) { FMenuBar->SetAutoMDIButtons(Value); }
    bool AutoOptionMenu() const { return FAutoOptionMenu; }
    void SetAutoOptionMenu(bool Value) { FAutoOptionMenu = Value; }
    bool AutoPositionControls() const { return FAutoPositionControls; }
    // Off only while fixed outside a dock panel, and AutoSize goes off with it.
    void SetAutoPositionControls(bool Value);
    bool AutoPositionMultiRow() const { return FAutoPositionMultiRow; }
    void SetAutoPositionMultiRow(bool Value);
    bool AutoSize() const { return FAutoSize; }
    // Off while fixed outside a dock panel clears the four constraints.
    void SetAutoSize(bool Value);
    bool Locked() const { return FDocking->State().FLocked; }
    // Cannot be switched on while floating.
    void SetLocked(bool Value) { FDocking->SetLocked(Value); }
    plat::TFont& CaptionFont() { return *FCaptionFont; }
    void SetCaptionFont(const plat::TFont& Value);
    const std::string& WideCaption() const { return FWideCaption; }
    void SetWideCaption(const std::string& Value);
    int CaptionHeight() const { return FCaptionHeight; }
    void SetCaptionHeight(int Value);
    TCaptionPosition CaptionPosition() const { return FCaptionPosition; }
    void SetCaptionPosition(TCaptionPosition Value);
    plat::TAlignment CaptionAlignment() const { return FCaptionAlignment; }
    void SetCaptionAlignment(plat::TAlignment Value);
    bool ShowCaption() const { return FShowCaption; }
    void SetShowCaption(bool Value);
    bool ShowRightHandle() const { return FShowRightHandle; }
    // Sets the right handle's length to 14 or 4.
    void SetShowRightHandle(bool Value);
    int PopupIndicatorWidth() const { return FPopupIndicatorWidth; }
    bool ShowPopupIndicator() const { return FShowPopupIndicator; }
    void SetShowPopupIndicator(bool Value);
    bool ShowClose() const { return FShowClose; }
    void SetShowClose(bool Value) { FShowClose = Value; }
    bool ShowOptionIndicator() const { return FShowOptionIndicator; }
    void SetShowOptionIndicator(bool Value);
    TDockableTo DockableTo() const { return FDocking->State().FDockableTo; }
    void SetDockableTo(TDockableTo Value) { FDocking->SetDockableTo(Value); }
    TDockMode DockMode() const { return FDocking->State().FDockMode; }
    void SetDockMode(TDockMode Value) { FDocking->SetDockMode(Value); }
    bool FullSize() const { return FFullSize; }
    void SetFullSize(bool Value);
    std::string HintOptionButton;
    std::string HintCloseButton;
    std::string TextAutoOptionMenu = "Add or Remove Buttons";
    std::string TextOptionMenu = "Options";
    plat::TCustomImageList* DisabledImages() const { return FDisabledImages; }
    void SetDisabledImages(plat::TCustomImageList* Value);
    plat::TPopupMenu* OptionMenu() const { return FOptionMenu; }
    void SetOptionMenu(plat::TPopupMenu* Value);
    TDizGPPicture& OptionPicture() { return FPainting.OptionPicture(); }
    TDizGPPicture& OptionDisabledPicture() { return FPainting.OptionDisabledPicture(); }
    bool ParentOptionPicture() const { return FPainting.ParentOptionPicture(); }
    void SetParentOptionPicture(bool Value) { FPainting.SetParentOptionPicture(Value); }
    TDizHintInfo& OfficeHint() { return *FOfficeHint; }
    void SetOfficeHint(const TDizHintInfo& Value) { FOfficeHint->Assign(&Value); }
    // Compact mode on a ribbon page; its whole API: TToolBarCompactMode (ToolBarCompactMode.h).
    IToolBarCompact& CompactMode() const { return *FCompactMode; }
    // The glow buttons' shrink and grow steps on a ribbon page.
    TToolBarSizeSteps& SizeSteps() { return FSizeSteps; }
    bool HideOnEmpty = false;
    // The number behind Version: 6.5.1.3.
    int GetVersionNr() const { return 0x06050103; }
    std::string Version() const;
    void SetVersion(const std::string&) { }

    // Docking and floating: the part the toolbar holds (ToolBarDockingPart.h).
    IToolBarDocking& Docking() { return *FDocking; }
    TPersistence& Persistence() { return FDocking->Persistence(); } // its writer: Persistence().Assign
    void SetDizDockPanel(TDizDockPanel* Value) { FDocking->SetDizDockPanel(Value); }
    void Dock(TDizDockPanel* NewDockSite) { FDocking->Dock(NewDockSite); }
    TDizDockPanel* LastDock() const { return FDocking->State().FLastDock; }
    void SetToolBarFloating(plat::TPoint P) { FDocking->SetToolBarFloating(P); }
    bool CanDockTo(const TDizDockPanel* Panel) const { return FDocking->CanDockTo(Panel); }
    const TToolBarFloatingState& FloatingState() const { return FDocking->FloatingState(); }
    void SetFloatingRows(int Value) { FDocking->SetFloatingRows(Value); }
    int GetMaxFloatingRows() const { return FDocking->GetMaxFloatingRows(); }
    bool CalcFloatingSizeForRows(int Rows, int& Thickness, int& Length) const
    {
        return FDocking->CalcFloatingSizeForRows(Rows, Thickness, Length);
    }
    void LoadPosition() { FDocking->LoadPosition(); }
    void SavePosition() { FDocking->SavePosition(); }

    plat::TNotifyEvent OnClose;
    TOptionEvent OnOptionClick;
    TDockedEvent OnDocked;
    plat::TNotifyEvent OnUnDocked;
    TCanFloatEvent OnCanFloat;
    plat::TNotifyEvent OnToolBarClick;

protected:
    void Loaded() override;
    void Notification(plat::TComponent* AComponent, plat::TOperation Operation) override;
    void WndProc(plat::TMessage& Message) override;
    void Click() override; // a release on the toolbar's own elements clicks nothing
    void Paint() override;
    void MouseDown(plat::TMouseButton Button, plat::TShiftState Shift, int X, int Y) override;
    void MouseMove(plat::TShiftState Shift, int X, int Y) override;
    void MouseUp(plat::TMouseButton Button, plat::TShiftState Shift, int X, int Y) override;

    // Places the controls for the host and orientation; Resize fits the toolbar to them.
    void ArrangeControls(bool Resize) override;
    // Hides the least recently used controls of a short docked toolbar and gives them back.
    void UpdateOverflow();
    void UpdateSeparatorsVisibility();
    void AlignControls(plat::TControl* AControl, plat::TRect& Rect) override;
    void AdjustClientRect(plat::TRect& Rect) override;
    void Resize() override;
    // Every container of the list repaints, its glow buttons in the styler's look.
    void InvalidateContainers();

private:
    void ControlChange(plat::TControl* Control, bool Inserting);
    void ControlBoundsChanged(plat::TControl* Control);
    void HintShow(plat::THintInfo& Info);
    void ShowingChanged();
    // Layout steps.
    bool HasGrip() const;
    int GripStart() const;
    int CaptionOffset() const;
    bool Hidden(const plat::TControl* Control) const { return FLUHidedControls->IndexOf(Control) >= 0; }
    void HideControl(plat::TControl* Control);
    void ArrangeMultiRow();
    void ArrangeFloating();
    void ArrangeColumns();
    void ArrangeInLine();
    void FitHorizontal();
    void FitVertical();
    void FitFloating();
    int TrailingColumnEdge(int MinL) const;
    // Overflow steps.
    int ControlStart(const plat::TControl* Control) const;
    int ControlLength(const plat::TControl* Control) const;
    int AvailableLength() const;
    plat::TControl* LastShown(bool SkipSeparators) const;
    void GiveBack(plat::TControl* Control);
    void HideOverflowing(int Excess);
    void ShowHidden(int Room);
    void ShowLastHidden(int Room);
    plat::TControl* GroupSeparator(int Index, bool ForShowing) const;
    void PlaceOnParent(plat::TControl* AParent);
    void FreeToolBarMenuButtons();
    void MakeMenuButtons();
    void ResizeForImages(plat::TCustomImageList* Old, plat::TCustomImageList* New);
    TCustomZuzAdirAdoStyler* ResolvedStyler(TCustomZuzAdirAdoStyler* Value) const;
    void ForEachToolBarControl(const std::function<void(TDizCustomToolBarControl&)>& Action);
    void ReleaseControls();
    // IToolBarCompactSite (the compact mode's) and IToolBarSizeStepsSite (the size steps').
    TToolBarLayoutFlags LayoutFlags() const override;
    void SetLayoutFlags(const TToolBarLayoutFlags& Flags) override;
    TDbgList<plat::TControl>& ControlList() override { return *FZADControls; }
    void RefillSequenceList() override { FillSequenceList(*FSeqControlList, true); }
    bool Horizontal() const { return FPosition == TDockAlign::daTop || FPosition == TDockAlign::daBottom; }
    // IToolBarDockingSite: the docking part's changes to the toolbar.
    void SetDockingState(TToolBarState Value) override { FToolBarState = Value; }
    bool& BoundChangeAllowed() override { return FAllowBoundChange; }
    void SetDockingSizeAtDock(int Value) override { FSizeAtDock = Value; }
    void ArrangeForDocking(bool Resize) override { ArrangeControls(Resize); }
    void RefitForDocking() override { UpdateOverflow(); }
    void ReparentForDocking(plat::TControl* AParent) override
    {
        plat::TCustomControl::SetParent(AParent);
        FHostLink.Reset();
    }
    // IToolBarDropDownSite: the option drop-down's needs.
    bool SetInternalControlUpdation(bool Value) override;
    void OptionWindowHidden() override;
    void ReleasePopupIndicator() override;

    TAntiAlias FAntiAlias = TAntiAlias::aaClearType;
    std::unique_ptr<TDbgList<plat::TControl>> FZADControls;
    std::unique_ptr<TDbgList<plat::TControl>> FRUControls;
    std::unique_ptr<TDbgList<plat::TControl>> FLUHidedControls;
    // The host found for the parent; reset as the parent changes.
    mutable TToolBarHostLink FHostLink;
    TCustomZuzAdirAdoStyler* FInternalToolBarStyler = nullptr;
    TCustomZuzAdirAdoStyler* FToolBarStyler = nullptr;
    TCustomZuzAdirAdoStyler* FCurrentToolBarStyler = nullptr;
    bool FParentStyler = true;
    int FPopupIndicatorWidth = 14;
    TDockAlign FPosition = TDockAlign::daTop;
    TToolBarState FToolBarState = TToolBarState::tsDocked;
    bool FAllowBoundChange = false;
    bool FFullSize = false;
    std::string FCaption;
    std::string FWideCaption;
    std::unique_ptr<plat::TFont> FCaptionFont;
    bool FShowOptionIndicator = false;
    bool FShowPopupIndicator = false;
    bool FShowClose = true;
    int FCaptionHeight = 16;
    plat::TCustomImageList* FImages = nullptr;
    plat::TSize FImagesSize;
    plat::TMainMenu* FMenu = nullptr;
    bool FInternalControlPositioning = false;
    bool FAutoRUL = true;
    int FSizeAtDock = 26;
    int FMinLength = 60;
    int FMaxLength = 60;
    bool FShowRightHandle = true;
    plat::TPopupMenu* FOptionMenu = nullptr;
    bool FInternalControlUpdation = false;
    bool FAutoOptionMenu = false;
    bool FAutoArrangeButtons = true;
    plat::TCustomImageList* FDisabledImages = nullptr;
    bool FUpdatingControls = false;
    bool FShowCaption = false;
    TCaptionPosition FCaptionPosition = TCaptionPosition::cpTop;
    plat::TAlignment FCaptionAlignment = plat::TAlignment::taLeftJustify;
    bool FAutoSize = true;
    bool FAutoPositionControls = true;
    std::unique_ptr<TDizHintInfo> FOfficeHint;
    bool FPropertiesLoaded = false;
    int FUpdateCount = 0;
    std::unique_ptr<TDbgList<plat::TControl>> FSeqControlList;
    bool FDoCheckBoundChange = false;
    bool FFirstShowing = true;
    plat::TControl* FHintCtrl = nullptr;
    bool FChangingParent = false;
    bool FAutoPositionMultiRow = false;
    std::unique_ptr<IToolBarCompact> FCompactMode = toolbarparts::MakeCompactMode(*this, *this);
    TToolBarSizeSteps FSizeSteps { *this, *this };
    TToolBarParts FPainting { *this };
    TToolBarHoverGlow FHoverGlow { *this };
    std::unique_ptr<IToolBarDocking> FDocking;
    std::unique_ptr<IToolBarDropDown> FDropDown;
    std::unique_ptr<IToolBarMenuBar> FMenuBar;
    std::unique_ptr<IToolBarKeyTips> FKeyTips;
};

// The published toolbar; all behaviour is in TDizCustomToolBar.
class TZuzAdirAdo : public TDizCustomToolBar {
public:
    using TDizCustomToolBar::TDizCustomToolBar;
};
