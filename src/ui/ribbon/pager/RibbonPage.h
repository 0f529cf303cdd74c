#pragma once
// One page of the ribbon pager: the area below the tabs holding the page's toolbars (the ribbon
// groups) in its own ordered list, and the state of the page's tab that the pager lays out and
// paints (caption, image, visibility, enabled state, hover and push glow).
//
// Source: RibbonPage.cpp.

#include "ui/foundation/DizHintInfo.h"
#include "ui/ribbon/pager/PageToolBarHost.h"
#include "ui/ribbon/pager/PagerSettings.h"
#include "ui/support/DbgList.h"

#include "ui/controls/DizGlowButton.h"

#include "platform/canvas/Bitmap.h"
#include "platform/forms/CustomControl.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TDizCustomToolBar;
class TZuzAdirAdo;
class TZuzAdirAdoPager;
struct TPageColours;
class TDizPageScrollButton;
class TShortCutHintWindow;
class TToolBarLadders;
namespace plat {
class TTimer;
}
namespace pagefit {
enum class TRun;
}

// What a page remembers of its widths for its fitting (PageFitting.cpp).
struct TPageWidthHistory {
    int Old = 0; // the width before the last width change
    // Below WidenAt a widening leaves the layout as it is: without its last shrink step it
    // would not fit yet (0: unknown, refit). Holds while the groups' right edge is WidenRight.
    int WidenAt = 0;
    int WidenRight = -1;
};

class TDizPage : public plat::TCustomControl, public TPageToolBarHost {
public:
    explicit TDizPage(plat::TComponent* AOwner);
    // A listed page leaves its pager first.
    ~TDizPage() override;

    void Loaded() override;
    // A dock panel or toolbar raises "Invalid Parent"; a page or pager parent moves the page to
    // that pager (and, for a page, next to it in the tab order); a pager joins the page to it.
    void SetParent(plat::TControl* AParent) override;
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    void AlignControls(plat::TControl* AControl, plat::TRect& Rect) override;

    // The toolbar list; it never owns the toolbars.
    TZuzAdirAdo* CreateZuzAdirAdo();
    int AddZuzAdirAdo(TDizCustomToolBar* ToolBar);
    void InsertZuzAdirAdo(int Index, TDizCustomToolBar* ToolBar);
    void MoveZuzAdirAdo(int CurIndex, int NewIndex);
    void RemoveZuzAdirAdo(TDizCustomToolBar* ToolBar);
    int IndexOfZuzAdirAdo(const TDizCustomToolBar* ToolBar) const { return FZuzAdirAdos->IndexOf(ToolBar); }
    int ZuzAdirAdoCount() const { return FZuzAdirAdos->Count(); }
    // nullptr outside 0..Count-1.
    TDizCustomToolBar* ZuzAdirAdos(int Index) const;

    // Layout of the toolbars (PageFitting.cpp): side by side with 3-pixel margins, then fitted
    // into the width by shrinking their buttons, compacting them and, when all are compact,
    // scrolling them. A width gives one layout: widening undoes the steps in reverse.
    void ArrangeToolBars();
    // Control's visible toolbars by Left.
    static void CollectToolBars(const plat::TControl* Control, TDbgList<TDizCustomToolBar>& List);
    void UpdateAllToolBars();
    void ShrinkToolBars();
    void ExpandToolBars();
    // The first fit of groups that just finished loading: from their smallest buttons up, as a
    // narrowing and widening back would, so that the first layout is the one a resize returns to.
    void FitLoadedToolBars();
    int GetFittingToolBarCount(int Start, bool Forward) const;
    void UpdateToolBarScroller();
    // Answers the signed number of screenfuls moved.
    int ScrollToolBars(int Delta);
    void ScrollToToolBar(int Index);
    void ResetToolBarScroll();
    bool AllToolBarsCompact() const;
    // A shown toolbar makes the others shrink, a hidden one lets them grow.
    void ToolBarVisibilityChanged(const TDizCustomToolBar& ToolBar);
    int LeftZADIndex() const { return FLeftZADIndex; }
    const TZADTabScroller& ToolBarScroller() const { return *FToolBarScroller; }
    TDizPageScrollButton* LeftScrollButton() const { return FLeftScrollBtn; }
    TDizPageScrollButton* RightScrollButton() const { return FRightScrollBtn; }
    // Evaluation passes of the last fitting run, for tests: each run stops at a fixed cap.
    int LastFittingPasses() const { return FFittingPasses; }
    static int FittingPassCap(int ToolBarCount) { return 16 * ToolBarCount + 16; }
    // Only while the page is Visible.
    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const { return FUpdateCount; }
    // Closes the open compact windows of the listed toolbars (only while Visible).
    void HideCompactWindowOfZuzAdirAdos();
    void InvalidateToolBars();
    void ApplyColorTonesToToolBars();
    void SetToolBarGlowButtonsTransparent();
    int GetVisibleToolBarCount() const;
    TDizCustomToolBar* GetFirstToolBar(bool VisibleOnly) const;

    // Tab state.
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& Value);
    const std::string& WideCaption() const { return FWideCaption; }
    void SetWideCaption(const std::string& Value);
    bool TabVisible() const { return FTabVisible; }
    void SetTabVisible(bool Value);
    bool TabEnabled() const { return FTabEnabled; }
    void SetTabEnabled(bool Value);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value);
    bool AutoPosition() const { return FAutoPosition; }
    void SetAutoPosition(bool Value);
    const std::string& TabHint() const { return FTabHint; }
    void SetTabHint(const std::string& Value) { FTabHint = Value; }
    int PageIndex() const;
    void SetPageIndex(int Value);
    TZuzAdirAdoPager* ZuzAdirAdoPager() const { return FZuzAdirAdoPager; }
    void SetZuzAdirAdoPager(TZuzAdirAdoPager* Value);
    // What the pager's page list tells the page: it joined the list (and takes the pager as
    // parent without the page's own parent rules) or left it.
    void JoinedPager(TZuzAdirAdoPager* Pager);
    void LeftPager() { FZuzAdirAdoPager = nullptr; }
    // The page is moving itself between pagers: the pager's list waits for it.
    bool UpdatingParent() const { return FUpdatingParent; }
    // The pager is going: the page forgets it and lets go of the key-tip window and glow timer
    // the pager made (its components, freed with it).
    void PagerGone();
    TDizHintInfo& OfficeHint() { return *FOfficeHint; }
    const std::string& ShortCutHint() const { return FShortCutHintText; }
    void SetShortCutHint(const std::string& Value) { FShortCutHintText = Value; }
    TShortCutHintPos ShortCutHintPos() const { return FShortCutHintPos; }
    void SetShortCutHintPos(TShortCutHintPos Value) { FShortCutHintPos = Value; }

    // Key tips (PageKeyTips.cpp): the tab's own, through a window the pager makes and frees, and
    // those of the page's toolbars, narrowed by the characters typed since they showed.
    void ShowShortCutHint();
    void HideShortCutHint();
    TShortCutHintWindow* ShortCutHintWindow() const { return FShortCutHint; }
    void ShowToolBarShortCutHints();
    void HideToolBarShortCutHints();
    // True when a toolbar ran a key tip; none matching and none started: beep, tips end.
    bool ProcessToolBarShortCut(const std::string& Chars);
    bool ToolBarShortCutShowing() const { return FToolBarShortCutShowing; }
    const std::string& ShortCutChars() const { return FShortCutChars; }
    // A toolbar's key tips take a typed character, or end the text typed so far.
    void AddShortCutChar(char C) { FShortCutChars += C; }
    void ClearShortCutChars() { FShortCutChars.clear(); }

    // What the pager's tab layout reads and writes.
    int GetTabWidth() const;
    int TabLeft() const { return FTabLeft; }
    void SetTabLeft(int Value) { FTabLeft = Value; }
    int TabClientWidth() const { return FTabClientWidth; }
    void SetTabClientWidth(int Value) { FTabClientWidth = Value; }
    int TabRealClientWidth() const { return FTabRealClientWidth; }
    void SetTabRealClientWidth(int Value) { FTabRealClientWidth = Value; }
    bool IsInTabGroup() const;
    int GetBorderMargin() const;
    // The page's painted background at P (clNone outside it): the ground of its toolbars' corners.
    plat::TColor BackgroundPixel(plat::TPoint P);

    // The tab's glow: the pager makes the timer (owned by the pager) and sets the state and step;
    // the page frees the timer after the tick that ends the animation.
    void StartGlow(TGlowState State, int TimeInc, bool Animate = true);
    void GlowTimerTick();
    TGlowState GlowState() const { return FGlowState; }
    int StepHover() const { return FStepHover; }
    int StepPush() const { return FStepPush; }
    int TimeInc() const { return FTimeInc; }
    plat::TTimer* GlowTimer() const { return FTimer; }
    // Where the cursor is, in pager pixels; the platform's cursor unless a test sets it.
    std::function<plat::TPoint()> CursorInPager;

    // The clone shown in the minimized ribbon window; the toolbars move to it and back.
    TDizPage* CreateClone(plat::TControl* Window);
    void FreeClone();
    TDizPage* SelfClone() const { return FSelfClone; }

protected:
    void WndProc(plat::TMessage& Message) override;
    void Paint() override;
    void MouseDown(plat::TMouseButton Button, plat::TShiftState Shift, int X, int Y) override;

private:
    void ControlChange(plat::TControl* Control, bool Inserting);
    void InvalidatePagerTabs();
    void SizeChanged();
    // The painting steps (RibbonPagePainting.cpp).
    void PaintPageBackground(plat::TCanvas& Canvas, TPageColours& C, bool ActiveInGroup);
    void PaintPageLines(plat::TCanvas& Canvas, const TPageColours& C);
    void PaintTabJoin(plat::TCanvas& Canvas, const TPageColours& C);
    void PaintBrandingPicture(plat::TCanvas& Canvas);
    // The toolbars as the fitting engine's size records, and its steps applied to them (or to
    // their ladders until a toolbar turns compact).
    struct TFitGroups;
    // One fitting run of the engine within the page's pass cap (counted in FFittingPasses). A
    // narrowing run goes by the toolbars' ladders where they hold. FromLargest: the narrowing run
    // from every toolbar's largest buttons, by the ladders only; false when one cannot be had.
    bool RunFitting(pagefit::TRun Run, bool FromLargest = false);
    TDizPageScrollButton* ScrollButton(bool Right);

    std::unique_ptr<TDbgList<TDizCustomToolBar>> FZuzAdirAdos;
    plat::TBitmap FBackground; // kept between paints
    bool FTabVisible = true;
    TZuzAdirAdoPager* FZuzAdirAdoPager = nullptr;
    std::string FCaption;
    std::string FWideCaption;
    bool FTabEnabled = true;
    int FImageIndex = -1;
    bool FAutoPosition = true;
    bool FUpdatingZADPosition = false;
    plat::TTimer* FTimer = nullptr;
    int FTimeInc = 0;
    int FStepHover = 0;
    int FStepPush = 0;
    TGlowState FGlowState = TGlowState::gsNone;
    std::string FTabHint;
    std::unique_ptr<TDizHintInfo> FOfficeHint;
    bool FUpdatingParent = false;
    std::string FShortCutHintText;
    TShortCutHintWindow* FShortCutHint = nullptr;
    TShortCutHintPos FShortCutHintPos = TShortCutHintPos::shpBottom;
    bool FToolBarShortCutShowing = false;
    std::string FShortCutChars;
    std::unique_ptr<TZADTabScroller> FToolBarScroller;
    int FTabWidth = 0;
    int FTabLeft = 0;
    int FTabClientWidth = 0;
    int FTabRealClientWidth = 0;
    TPageWidthHistory FWidth;
    TDizPage* FSelfClone = nullptr;
    bool FCloning = false;
    bool FOldAutoPosition = true;
    int FUpdateCount = 0;
    int FLeftZADIndex = 0;
    int FScrollOffset = 0; // how far scrolling moved the toolbars
    int FFittingPasses = 0;
    std::unique_ptr<TToolBarLadders> FLadders; // the toolbars' ladders and one resize's probes
    TDizPageScrollButton* FLeftScrollBtn = nullptr;
    TDizPageScrollButton* FRightScrollBtn = nullptr;
    bool FIsClone = false;
};
