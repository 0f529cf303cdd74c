#pragma once
// The ribbon pager: a caption band, a row of tabs (one per ribbon page, optionally in tab groups)
// and the active page, painted with a toolbar styler or, in colour-tones mode, its own tone looks.
// Sources: RibbonPager.cpp, PagerPages.cpp (pages), PagerGeometry.cpp (the band's rectangles),
// PagerTabs.h (the tab row), PagerTones.cpp, PagerCaptionBand.h (the caption band), PagerKeyTips.cpp,
// PagerFormSidePart.h (the form's side).

#include "ui/foundation/DizGPPicture.h"
#include "ui/foundation/DizHintInfo.h"
#include "ui/foundation/GdiplusBase.h"
#include "ui/menus_styles/StyledControls.h"
#include "ui/menus_styles/ToolBarItems.h"
#include "ui/menus_styles/ToolBarStyler.h"
#include "ui/ribbon/pager/PagerCaptionBand.h"
#include "ui/ribbon/pager/PagerFormSideSite.h"
#include "ui/ribbon/pager/PagerKeyTips.h"
#include "ui/ribbon/pager/PagerSettings.h"
#include "ui/ribbon/pager/PagerState.h"
#include "ui/ribbon/pager/PagerTabs.h"
#include "ui/ribbon/pager/PagerTabsSite.h"
#include "ui/ribbon/pager/PagerTones.h"
#include "ui/ribbon/pager/PagerTonesSite.h"
#include "ui/ribbon/pager/TabGroups.h"
#include "ui/support/DbgList.h"
#include "ui/support/RibbonForm.h"

#include "platform/forms/CustomControl.h"
#include "platform/forms/Form.h"

#include <functional>
#include <memory>
#include <string>

class TDizPage;
class IPagerQuickAccess;
class IPagerFormSide;
class TDizPageScrollButton;
class TDizCustomGlowButton;
class TShortCutHintWindow;
class IQuickAccessKeyTips;
class TZuzAdirAdoOfficeStyler;
namespace plat {
class TCustomImageList;
class TKeyWatch;
class TTimer;
} // namespace plat

using TTabChangingEvent
    = std::function<void(plat::TObject* Sender, int FromPage, int ToPage, bool& AllowChange)>;
using TTabClickEvent = std::function<void(plat::TObject* Sender, int Page)>;
// Width of a tab or group caption in Font; the pager measures with the canvas unless one is set.
using TTabTextWidth = std::function<int(const std::string& Caption, const plat::TFont& Font)>;

// The one call an application button outside this system takes: the pager's registered messages.
class IRibbonShapeButton {
public:
    virtual ~IRibbonShapeButton() = default;
    virtual void RibbonMessage(std::uint16_t Msg, int WParam, int LParam) = 0;
};

class TZuzAdirAdoPager : public plat::TCustomControl,
                         public IStyledPager,
                         public IKelTones,
                         public IRibbonPagerControl,
                         private IPagerFormSideSite,
                         private IPagerTabsSite,
                         private IPagerTonesSite {
public:
    explicit TZuzAdirAdoPager(plat::TComponent* AOwner);
    ~TZuzAdirAdoPager() override;

    void Loaded() override;
    // Re-measures, fits and places what Loaded placed; runs Loaded first when it has not run.
    void Update();
    // A dock panel, toolbar, pager or page raises "Invalid Parent" and changes nothing.
    void SetParent(plat::TControl* AParent) override;
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    void ChangeScale(int M, int D) override; // PagerScale.cpp, with the bounds' size rules
    void AlignControls(plat::TControl* AControl, plat::TRect& Rect) override;
    // After a resize: pages placed, caption buttons placed, tabs fitted and the scroll reset.
    void UpdateLayout();

    plat::TComponent* StyledComponent() override { return this; }
    void StylerChanged(int Code) override;
    TCustomZuzAdirAdoStyler* ToolBarStyler() const override { return FToolBarStyler; }
    // nil makes the internal styler current (never the Office one made at construction).
    void SetToolBarStyler(TCustomZuzAdirAdoStyler* Value) override;
    bool TabGlass() const override { return FTabSettings->Glass(); }
    void SetTabGlass(bool Value) override { FTabSettings->SetGlass(Value); }
    void SetWin7ScenicRibbon(bool Value) override;
    bool DesktopCompositionActive() const override { return FTones.State().FIsAeroVista; }
    void SetTabBackgroundShaded(bool Value) override { FTones.SetTabBackgroundShaded(Value); }
    void ReloadHelpButtonPicture() override;
    void UpdateHelpButton() override;
    void ClearOfficeTones() override;
    // The Office styler's two flat looks, mapped onto the pager's group styles.
    void SetOfficeTones(const TOfficeTones& Tones, TOfficeGroupStyle GroupStyle) override;
    void UpdateQAT() override;

    // IKelTones: the flat look from one tone record.
    void SetColorTones(const TColorTones& ATones) override;
    void SetOfficeTones(const TOfficeTones& ATones, TGroupStyle GroupStyle);
    void SetMetro();
    void ClearMetro();
    void ApplyTonesToButton(TDizCustomGlowButton* Button);

    TCustomZuzAdirAdoStyler* CurrentToolBarStyler() const { return FCurrentToolBarStyler; }
    TCustomZuzAdirAdoStyler* InternalToolBarStyler() const { return FInternalToolBarStyler; }
    TZuzAdirAdoOfficeStyler* OfficeToolBarStyler() const { return FOfficeToolBarStyler; }

    int AddDizPage(TDizPage* DizPage);
    int AddDizPage(const std::string& PageCaption);
    void RemoveDizPage(TDizPage* DizPage);
    void MoveDizPage(int CurIndex, int NewIndex);
    int IndexOfPage(const TDizPage* DizPage) const { return FDizPages->IndexOf(DizPage); }
    int DizPageCount() const { return FDizPages->Count(); }
    TDizPage* GetDizPages(int Index) const { return FDizPages->GetItemsEx(Index); }
    TDizPage* ActivePage() const;
    void SetActivePage(TDizPage* Value);
    int ActivePageIndex() const { return FTabRow.State().FActivePageIndex; }
    void SetActivePageIndex(int Value);
    void ChangeActivePage(int Index);
    TDizPage* FindNextPage(TDizPage* CurPage, bool GoForward, bool CheckTabVisible) const;
    void SelectNextPage(bool GoForward);
    void NextActivePage();
    void PrevActivePage();
    // After Button's compact window closed: focus to the glow button under the pointer (no click).
    void FocusButtonUnderCursor(const TDizGlowButton* Button);
    bool PageInTabGroup(const TDizPage* DizPage) const { return TabGroupOfTab(IndexOfPage(DizPage)) >= 0; }
    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate();
    int UpdateCount() const { return FUpdateCount; }

    // Geometry (PagerGeometry.cpp); every rectangle is in client pixels, all -1 meaning none.
    plat::TRect GetCaptionRect() const;
    plat::TRect GetPageRect() const;
    void UpdatePageBounds(TDizPage* DizPage);
    void ArrangePages();
    plat::TRect GetQuickAccessToolBarRect();
    // The toolbar child or null; ShowQATBelow: it is the visible strip below.
    IPagerQuickAccess* QuickAccessToolBar() const { return FCollapse.FQuickAccessToolBar; }
    bool ShowQATBelow() const;
    int GetQATHeight() const;
    plat::TRect GetSystemButtonsRect();
    bool UseGlassTabs(bool CheckForm) const;
    int GetBorderMargin() const;
    plat::TWindowState GetParentFormWindowState() const;
    // The platform repaints whole controls; a tab's rectangle repaints with the band.
    void InvalidateTab(int) { Invalidate(); }

    // The tab row (TPagerTabs, PagerTabs.h): its rectangles, measure, fitting and scroll.
    plat::TRect GetTabsArea() const { return FTabRow.GetTabsArea(); }
    plat::TRect GetTabsRect() const { return FTabRow.GetTabsRect(); }
    // The tab strip before the help and expand/collapse buttons are taken out of it (the MDI
    // buttons' room is already left out).
    plat::TRect TabsRectBeforeButtons() const { return FTabRow.TabsRectBeforeButtons(); }
    plat::TRect GetTabRect(int Index) const { return FTabRow.GetTabRect(Index); }
    plat::TRect GetVisibleTabRect(int Index) const { return FTabRow.GetVisibleTabRect(Index); }
    int TabAtPos(int X, int Y) const { return FTabRow.TabAtPos(X, Y); }
    int MeasureTabWidth(int Index, int& ClientWidth) { return FTabRow.MeasureTabWidth(Index, ClientWidth); }
    void ResetTabSizes() { FTabRow.ResetTabSizes(); }
    void ResetTabPositions() { FTabRow.ResetTabPositions(); }
    void FitTabs() { FTabRow.FitTabs(); }
    // Widths of the visible tabs plus the current spacing after each but the list's last.
    int TotalTabsWidth() const { return FTabRow.TotalTabsWidth(); }
    int TabGroupOfTab(int Index) const { return FTabRow.TabGroupOfTab(Index); }
    void GetTabGroupRect(int GroupIndex, bool& CaptionShown, plat::TRect& Rect, bool& WholeShown)
    {
        FTabRow.GetTabGroupRect(GroupIndex, CaptionShown, Rect, WholeShown);
    }
    int TabGroupAtPos(int X, int Y) { return FTabRow.TabGroupAtPos(X, Y); }
    void ResetTabScroll() { FTabRow.ResetTabScroll(); }
    TTabTextWidth TabTextWidth;
    // Scrolls by Steps screenfuls (negative to the left); the signed number of steps taken.
    int ScrollTabs(int Steps) { return FTabRow.ScrollTabs(Steps); }
    void ScrollToTab(int Index) { FTabRow.ScrollToTab(Index); }
    int StartTabIndex() const { return FTabRow.State().FStartTabIndex; }
    TDizPageScrollButton* LeftScrollButton() const { return FTabRow.LeftScrollButton(); }
    TDizPageScrollButton* RightScrollButton() const { return FTabRow.RightScrollButton(); }

    // Under the bands and around the active page (PagerBackground.cpp).
    void DrawBackgroundPicture(plat::TCanvas& Canvas);
    void DrawPageShadow(plat::TCanvas& Canvas);
    // Where the caption text goes; Groups takes the number of tab groups with a header.
    plat::TRect CaptionTextArea(int& Groups) { return FCaptionBand.CaptionTextArea(Groups); }
    bool HideState() const { return FCollapse.FHideState; }
    void SetHideState(bool Value);
    IPagerFormSide& FormSide() const { return *FFormSide; } // collapse, buttons, form hook
    // Squeezed to minimum spacing and margins, tabs after the first get a separator at the left.
    bool IsTabSeparatorNeeded(int Index) const { return FTabRow.IsTabSeparatorNeeded(Index); }
    bool ShowNonSelectedTabs() const { return FTabRow.State().FShowNonSelectedTabs; }
    void SetShowNonSelectedTabs(bool Value) { FTabRow.SetShowNonSelectedTabs(Value); }
    int DownPageIndex() const { return FTabRow.State().FDownPageIndex; }
    void SetDownPageIndex(int Value) { FTabRow.SetDownPageIndex(Value); }

    // The caption band's buttons: the band keeps the set, the form side makes, places, paints and
    // clicks them (form/PagerCaptionButtons.h); null while not made.
    void UpdateCaptionButtons(bool Redraw);
    TDizGlowButton* CaptionCloseButton() const;
    TDizGlowButton* CaptionMinButton() const;
    TDizGlowButton* CaptionMaxButton() const;
    TCaptionButtons CaptionButtons() const { return FCaptionBand.State().FCaptionButtons; }
    void SetCaptionButtons(TCaptionButtons Value) { FCaptionBand.SetCaptionButtons(Value); }

    TZADTabSettings& TabSettings() { return *FTabSettings; }
    void SetTabSettings(const TZADTabSettings& V) { FTabSettings->Assign(&V); }
    TZADTabScroller& TabScroller() { return *FTabScroller; }
    TDizPageCaption& Caption() { return *FCaption; }
    const TDizPageCaption& Caption() const { return *FCaption; }
    void SetCaption(const TDizPageCaption& V) { FCaption->Assign(&V); }
    TPagerHints& Hints() { return *FHints; }
    void SetHints(const TPagerHints& V) { FHints->Assign(&V); }
    TTabGroups& TabGroups() { return *FTabGroups; }
    const TTabGroups& TabGroups() const { return *FTabGroups; }
    void SetTabGroups(const TTabGroups& V) { FTabGroups->Assign(&V); }
    TDizGPPicture& OptionPicture() { return *FIOptionPicture; }
    TDizGPPicture& OptionDisabledPicture() { return *FIOptionDisabledPicture; }
    TDizGPPicture& BrandingPicture() { return *FIBrandingPicture; }
    // Tab images by the page's ImageIndex; cleared when the list is freed.
    plat::TCustomImageList* Images() const { return FImages; }
    void SetImages(plat::TCustomImageList* Value) { SetImageList(FImages, Value); }
    plat::TCustomImageList* DisabledImages() const { return FDisabledImages; }
    void SetDisabledImages(plat::TCustomImageList* Value) { SetImageList(FDisabledImages, Value); }
    TDizHintInfo& OfficeHint() { return *FOfficeHint; }

    bool Win7ScenicRibbon() const;
    TDockAlign DockAlign() const { return FDockAlign; }
    void SetDockAlign(TDockAlign Value) { FDockAlign = Value; }
    bool ColorTonesMode() const { return FTones.State().FItones; }
    bool Metro() const { return FTones.State().FMetro; }
    bool Office2013() const { return FTones.State().FOffice2013; }
    TGroupStyle GroupStyle() const { return FTones.State().FGroupStyle; }
    bool IsAeroVista() const { return FTones.State().FIsAeroVista; }
    bool OldAeroVista() const { return FTones.State().FOldAeroVista; }
    bool TabRoundEdges() const { return FTones.State().FTabRoundEdges; }
    bool Show3D() const;
    bool ShowShadow() const;
    TVistaBackground* PageAppearance() const { return FTones.State().FPageAppearance.get(); }
    TTabAppearance* TabAppearance() const { return FTones.State().FTabAppearance.get(); }
    TGlowButtonAppearance* GlowButtonAppearance() const { return FTones.State().FGlowButtonAppearance.get(); }
    TToolBarAppearance* ToolBarAppearance() const { return FTones.State().FToolBarAppearance.get(); }
    TCaptionAppearance* CaptionAppearance() const { return FTones.State().FCaptionAppearance.get(); }
    TGroupAppearance* GroupAppearance() const { return FTones.State().FGroupAppearance.get(); }
    plat::TColor ToolBarCaptionTextColor() const { return FTones.State().FToolBarCaptionTextColor; }
    TAntiAlias AntiAlias() const { return FAntiAlias; }
    void SetAntiAlias(TAntiAlias Value);
    bool ShowDisabledControlsHint() const { return FShowDisabledControlsHint; }
    void SetShowDisabledControlsHint(bool Value) { FShowDisabledControlsHint = Value; }
    bool ShowTabHint() const { return FTabRow.State().FShowTabHint; }
    void SetShowTabHint(bool Value) { FTabRow.SetShowTabHint(Value); }
    int PageLeftMargin() const { return FTabRow.State().FPageLeftMargin; }
    void SetPageLeftMargin(int Value);
    int PageRightMargin() const { return FTabRow.State().FPageRightMargin; }
    void SetPageRightMargin(int Value);
    int DefTabHeight() const { return FTabRow.State().FDefTabHeight; }
    int DefTabMargin() const { return FTabRow.State().FDefTabMargin; }
    int CurrentTabSpacing() const { return FTabRow.State().FCurrentTabSpacing; }
    int CurrentTabLeftMargin() const { return FTabRow.State().FCurrentTabLeftMargin; }
    int CurrentTabRightMargin() const { return FTabRow.State().FCurrentTabRightMargin; }
    int CurrentGroupTabLeftMargin() const { return FTabRow.State().FCurrentGroupTabLeftMargin; }
    int CurrentGroupTabRightMargin() const { return FTabRow.State().FCurrentGroupTabRightMargin; }
    int HotPageIndex() const { return FTabRow.State().FHotPageIndex; }
    void SetHotPageIndex(int Value) { FTabRow.SetHotPageIndex(Value); }
    bool Expanded() const { return FCollapse.FExpanded; }
    // Switched on, every page arranges its toolbars and fits them again.
    bool AutoCompactToolBars() const { return FAutoCompactToolBars; }
    void SetAutoCompactToolBars(bool Value);
    // Whether the pager's last layout was at this size.
    bool LaidOutAt(int W, int H) const { return FLaidOutSize.X == W && FLaidOutSize.Y == H; }
    // Tells the children that hear the pager (IRibbonChildNotify) of a press on a tab or a typed
    // key tip that was handled.
    void NotifyPagerInput();
    bool PropertiesLoaded() const { return FPropertiesLoaded; }
    bool CanMove() const { return FCaptionBand.State().FCanMove; }
    void SetCanMove(bool Value) { FCaptionBand.SetCanMove(Value); }
    // What the pages read: the groups compact to fit (SetAutoCompactToolBars), and the height of
    // the pager when it last showed expanded.
    int ExpandedHeight() const { return FCollapse.FExpandedHeight; }
    // The application button among the children, or nullptr.
    IRibbonShapeButton* FindShapeButton() const;

    // The pager's own page and tab appearances take the current styler's (once tones made them).
    void UpdateAppearance();
    // Version 6.5.1.3; writes are ignored.
    std::string Version() const;
    void SetVersion(const std::string&) { }
    static int GetVersionNr() { return 100991235; }
    // Every hover glow's interval (tabs, toolbars, glow buttons); 0 or less switches them off.
    static void SetGlowSpeed(int Speed);
    // Whether this pager holds the application-wide key watch.
    bool HoldsKeyHook() const;
    void InstallKeyHook();
    // Key-tip mode (PagerKeyTips.cpp); ResetToolBars also ends the pages' toolbar key tips.
    void ShowShortCutHint();
    void HideShortCutHint() { InternalHideShortCutHint(true); }
    void InternalHideShortCutHint(bool ResetToolBars);
    bool TabShortCutHintShowing() const { return FKeyTips.TabShortCutHintShowing(); }
    TShortCutHintWindow* CreateShortCutHintWindow();
    void FreeShortCutHintWindow(TShortCutHintWindow* Window);
    void RestoreFocusedControl();
    // A toolbar's key tips move the focus or close a compact window from the keyboard: the glow
    // button under the pointer keeps out of it.
    void MarkChangeByKeyPress() { FKeyTips.SetChangeByKeyPress(true); }
    // The quick access toolbar's share of key-tip mode; the pager sets it when it takes one.
    void SetQuickAccessKeyTips(IQuickAccessKeyTips* Value) { FKeyTips.SetQuickAccessKeyTips(Value); }
    TPagerKeyTips& KeyTips() { return FKeyTips; }
    std::function<void(plat::TObject* Sender, plat::TControl* AControl)> OnHintHelpF1;
    plat::TNotifyEvent OnChange;
    TTabChangingEvent OnChanging;
    plat::TNotifyEvent OnTabChanged;
    TTabClickEvent OnTabClick;
    TTabClickEvent OnTabDblClick;
    TTabClickEvent OnTabGroupClick;
    // Where the cursor is, in pager pixels; the platform's cursor unless a test sets it.
    std::function<plat::TPoint()> CursorInPager;
    int ClickCount() const { return FClickCount; }
    // Ctrl+F1 without Shift and Alt (the key hook passes a held key once until a release).
    std::function<void(unsigned short Key)> OnHookKeyDown;

protected:
    void Paint() override;
    void MouseDown(plat::TMouseButton Button, plat::TShiftState Shift, int X, int Y) override;
    void MouseMove(plat::TShiftState Shift, int X, int Y) override;
    void MouseUp(plat::TMouseButton Button, plat::TShiftState Shift, int X, int Y) override;
    void Notification(plat::TComponent* AComponent, plat::TOperation Operation) override;
    void WndProc(plat::TMessage& Message) override;
    int HitTest(int X, int Y) const override; // edges pass presses to the form (PagerMouse.cpp)
    void DblClick() override;
    void Resize() override;

private:
    void HookKeyDown(unsigned short Key);
    void TabSettingsChanged();
    void TabGlassChanged();
    void CaptionChanged() override; // also when the control's own text changes
    void TabGroupsChanged();
    void OptionPictureChanged();
    // IPagerFormSideSite (the form side).
    TPagerCollapseState& CollapseState() override { return FCollapse; }
    void Relayout() override;
    // The tone steps' site (PagerTones.cpp).
    void RelayoutForTones() override { Relayout(); }
    // The tab row's site (PagerTabs.h).
    const IPagerFormSide* TabRowButtons() const override { return FFormSide.get(); }
    // A release on a tab of a collapsed ribbon other than the active one.
    void ReleaseCollapsedTab(int Index);
    void RemoveDetachedPage(TDizPage* DizPage);
    void SetImageList(plat::TCustomImageList*& Field, plat::TCustomImageList* Value);
    bool Loading() const { return ComponentState().csLoading; }

    TCustomZuzAdirAdoStyler* FInternalToolBarStyler = nullptr;
    TCustomZuzAdirAdoStyler* FToolBarStyler = nullptr;
    TCustomZuzAdirAdoStyler* FCurrentToolBarStyler = nullptr;
    TZuzAdirAdoOfficeStyler* FOfficeToolBarStyler = nullptr;
    TDockAlign FDockAlign = TDockAlign::daTop;
    int FOffSetX = 0;
    int FOffSetY = 0;
    std::unique_ptr<TDbgList<TDizPage>> FDizPages;
    int FMinimumSize = 3;
    bool FPropertiesLoaded = false;
    std::unique_ptr<TZADTabSettings> FTabSettings;
    std::unique_ptr<TDizPageCaption> FCaption;
    std::unique_ptr<TZADTabScroller> FTabScroller;
    std::unique_ptr<TTabGroups> FTabGroups;
    std::unique_ptr<TPagerHints> FHints;
    std::unique_ptr<TDizGPPicture> FIOptionPicture;
    std::unique_ptr<TDizGPPicture> FIOptionDisabledPicture;
    std::unique_ptr<TDizGPPicture> FIBrandingPicture;
    plat::TCustomImageList* FImages = nullptr;
    plat::TCustomImageList* FDisabledImages = nullptr;
    std::unique_ptr<TDizHintInfo> FOfficeHint;
    plat::TTimer* FDblClickTimer = nullptr;
    int FClickCount = 0;
    bool FChangeActiveTab = false;
    TPagerTabs FTabRow;
    TPagerCaptionBand FCaptionBand;
    TPagerCollapseState FCollapse;
    TPagerKeyTips FKeyTips;
    TPagerToneSteps FTones;
    std::unique_ptr<IPagerFormSide> FFormSide;
    plat::TPoint FLaidOutSize { -1, -1 }; // the size at the last layout
    bool FFirstRun = true;
    bool FAutoCompactToolBars = true;
    bool FShowDisabledControlsHint = false;
    bool FIsWin8 = true;
    bool FIsWin10 = true;
    TAntiAlias FAntiAlias = TAntiAlias::aaClearType;
    int FUpdateCount = 0;
};
