#pragma once
// The pager's tab row: one tab per page with a visible tab, some of them in tab groups. It holds
// the row's rectangles and the tab measure, the fitting that squeezes spacing, margins and widths
// into the row, the scroll by screenfuls with its two end buttons, the hot tab's glow, and the
// painting of the tabs and of the group headers above them. The pager owns one TPagerTabs with
// its TPagerTabState and forwards its tab members here; the part reaches the pager through its
// public API (pages, tab settings, scroller and groups, the caption band's rectangles, the form
// side, the styler's and the tones' looks, InvalidateTab) and IPagerTabsSite (PagerTabsSite.h: the
// form side's buttons at the row's end while the form side exists).
// Sources: PagerTabs.cpp (rectangles, measure, groups, hint), PagerFitTabs.cpp, PagerTabScroll.cpp,
// PagerTabHover.cpp, PagerTabPainting.cpp, PagerGroupPainting.cpp.

#include "ui/ribbon/pager/PagerState.h"

#include "platform/canvas/Colors.h"
#include "platform/canvas/Font.h"
#include "platform/canvas/Types.h"

class TZuzAdirAdoPager;
class IPagerTabsSite;
class TDizPage;
class TDizPageScrollButton;
class TTabGroupItem;
class TGroupAppearance;
class TCustomTabAppearance;
struct TTabGroupColours;
namespace plat {
class TCanvas;
class TCustomImageList;
struct THintInfo;
} // namespace plat

class TPagerTabs {
public:
    TPagerTabs(IPagerTabsSite& Site, TZuzAdirAdoPager& Pager);
    TPagerTabs(const TPagerTabs&) = delete;
    TPagerTabs& operator=(const TPagerTabs&) = delete;

    const TPagerTabState& State() const { return FState; }
    // The tab painted active; the page change itself, with its events, is the pager's.
    void SetActiveTab(int Index) { FState.FActivePageIndex = Index; }
    void SetHotPageIndex(int Value) { FState.FHotPageIndex = Value; }
    void SetDownPageIndex(int Value) { FState.FDownPageIndex = Value; }
    void SetShowTabHint(bool Value) { FState.FShowTabHint = Value; }
    void SetShowNonSelectedTabs(bool Value);
    // Room left of and right of the pages (and of the tab row).
    void SetPageMargins(int Left, int Right);
    // The scaled tab height (made even) and start margin.
    void SetDefTabHeight(int Value);
    void SetDefTabMargin(int Value) { FState.FDefTabMargin = Value; }

    // Rectangles (PagerTabs.cpp), in client pixels, all -1 meaning none.
    plat::TRect GetTabsArea() const;
    plat::TRect TabsRectBeforeButtons() const;
    plat::TRect GetTabsRect() const;
    plat::TRect GetTabRect(int Index) const;
    plat::TRect GetVisibleTabRect(int Index) const;
    int TabAtPos(int X, int Y) const;
    int MeasureTabWidth(int Index, int& ClientWidth);
    void UpdateTabWidth(int Index);
    // Spacing and margins back to the tab settings'.
    void ResetSpacing();
    void ResetTabSizes();
    void ResetTabPositions();
    void UpdateTabPositions();
    int TotalTabsWidth() const;
    int TabGroupOfTab(int Index) const;
    void GetTabGroupRect(int GroupIndex, bool& CaptionShown, plat::TRect& Rect, bool& WholeShown);
    int TabGroupAtPos(int X, int Y);
    // The hint of the tab under the mouse: its TabHint, or its caption when the tab cuts it.
    void TabHint(plat::THintInfo& Info);

    // Fitting (PagerFitTabs.cpp).
    void FitTabs();

    // Scrolling (PagerTabScroll.cpp).
    void ResetTabScroll();
    void UpdateScrollButtons();
    int ScrollTabs(int Steps);
    void ScrollToTab(int Index);
    // Components of the pager, made when first needed.
    TDizPageScrollButton* LeftScrollButton() const { return FLeftScrollBtn; }
    TDizPageScrollButton* RightScrollButton() const { return FRightScrollBtn; }

    // The mouse over the row (PagerTabHover.cpp). TrackHover answers false, touching nothing but a
    // stale hot index, when the point is outside the tab row.
    bool TrackHover(int X, int Y);
    void MouseLeft();
    void ReleasePressedTab();
    void StartTabGlow(int Index, int Step, bool Push);

    // Painting (PagerTabPainting.cpp, PagerGroupPainting.cpp).
    void DrawTabs(plat::TCanvas& Canvas);
    bool IsTabSeparatorNeeded(int Index) const;
    // The row's tab appearance: the tones' own in the tones look, else the styler's.
    const TCustomTabAppearance& TabRowAppearance() const;

private:
    int TabGroupTabCount(int GroupIndex) const;
    // The list a tab's image comes from, null for none; Grey: drawn disabled.
    plat::TCustomImageList* TabImageList(const TDizPage* Page, bool& Grey) const;
    void ComputeGroupExtraMargins();
    bool ShrinkTabs(int W);
    void GrowTabs(int W);
    void ShrinkTabWidths(int X);
    // Visible tabs from Index on (or back to 0) that fit into the strip; Last: the last counted.
    int CountFittingTabs(int Index, bool Forward, int& Last) const;
    TDizPageScrollButton* ShowScrollButton(TDizPageScrollButton*& Button, bool Right, const plat::TRect& S);
    void SlideTabs(int Delta);
    void FadeOutHotTab();
    int FirstVisibleTab() const;
    void DrawTab(plat::TCanvas& Canvas, int Index);
    void DrawTabGroups(plat::TCanvas& Canvas);
    TGroupAppearance& TabGroupPaintAppearance(TTabGroupItem& Group);
    void DrawTabGroupFace(plat::TCanvas& Canvas, const plat::TRect& G, plat::TRect& R,
        const TTabGroupColours& C, const TGroupAppearance& P, bool Scrolled);
    void DrawTabGroupEdges(plat::TCanvas& Canvas, const plat::TRect& G, const plat::TRect& R,
        const TTabGroupColours& C, const TGroupAppearance& P, plat::TColor RowColor, bool Scrolled,
        bool WholeShown);

    IPagerTabsSite& FSite;
    TZuzAdirAdoPager& FPager;
    TPagerTabState FState;
    TDizPageScrollButton* FLeftScrollBtn = nullptr;
    TDizPageScrollButton* FRightScrollBtn = nullptr;
    plat::TFont FTabFont; // kept for the tab painter
    plat::TFont FGroupFont; // kept for the group headers' captions
};
