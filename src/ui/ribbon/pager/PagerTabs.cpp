// The tab row's geometry: its rectangles, the measuring of a tab, the tabs' places along the row,
// the tab groups' rectangles and the tab hint. The fitting that squeezes the tabs into the row is
// PagerFitTabs.cpp.
#include "ui/ribbon/pager/PagerTabs.h"
#include "ui/ribbon/pager/PagerTabsSite.h"

#include "ui/ribbon/drawing/RibbonText.h"
#include "ui/ribbon/pager/PagerFormSidePart.h"
#include "ui/ribbon/pager/PagerQuickAccess.h"
#include "ui/ribbon/pager/RibbonPage.h"
#include "ui/ribbon/pager/RibbonPager.h"
#include "ui/support/ToolBarMetrics.h"

#include "platform/canvas/ImageList.h"

#include <algorithm>
#include <cmath>

namespace {

// The caption's text width in its tab's font; Group is the tab's group (-1 for none), Pad takes
// what the tab measure adds around the text.
int TabCaptionWidth(TZuzAdirAdoPager& P, int Index, int Group, int& Pad)
{
    // The styler's tab appearance is the usual source of the font. The pager's own replaces it in
    // color tones mode when the styler's asks for the system font, and a tab in a group takes the
    // group's instead.
    TDizPage* page = P.GetDizPages(Index);
    TCustomZuzAdirAdoStyler* styler = P.CurrentToolBarStyler();
    const TCustomTabAppearance* appearance = nullptr;
    if (P.TabAppearance() && P.ColorTonesMode() && styler && styler->TabAppearance().SystemFont())
        appearance = P.TabAppearance();
    else if (styler)
        appearance = &styler->TabAppearance();
    if (Group >= 0) {
        TTabGroupItem* item = P.TabGroups().Items(Group);
        if (!item->DefaultAppearance())
            appearance = &item->GroupAppearance().TabAppearance();
        else if (styler)
            appearance = &styler->GroupAppearance().TabAppearance();
    }
    plat::TFont font;
    if (appearance)
        font.Assign(appearance->Font());
    // The font's pixels per inch are fixed at 96, so both of the measure's cases scale alike.
    font.SetSize(static_cast<int>(std::lround(font.Size() * static_cast<double>(RibbonDPIScale()))));
    // The wide caption stands in only when the plain one is empty.
    const std::string& text = page->Caption().empty() ? page->WideCaption() : page->Caption();
    int width = 0;
    if (!text.empty()) {
        // A TabTextWidth callback takes precedence over the canvas. With neither, the width stays
        // 0 and the tab is measured by its padding alone.
        if (P.TabTextWidth)
            width = P.TabTextWidth(text, font);
        else if (P.Canvas())
            width = ribbon::MeasureTextWidth(
                *P.Canvas(), page->Caption(), page->WideCaption(), font, P.AntiAlias());
    }
    // The padding follows the scaled font size and never falls below 2: sizes up to 7 give 2, size
    // 11 gives 6.
    Pad = font.Size() < 7 ? 2 : font.Size() - 5;
    return width;
}

} // namespace

TPagerTabs::TPagerTabs(IPagerTabsSite& Site, TZuzAdirAdoPager& Pager)
    : FSite(Site)
    , FPager(Pager)
{
}

// Only stores the margins. TabsRectBeforeButtons takes them off the row when next asked, but tabs
// already placed stay where they are until their positions are set again.
void TPagerTabs::SetPageMargins(int Left, int Right)
{
    FState.FPageLeftMargin = Left;
    FState.FPageRightMargin = Right;
}

// Keeps the height even by rounding odd values up, so 25 becomes 26.
void TPagerTabs::SetDefTabHeight(int Value)
{
    FState.FDefTabHeight = Value % 2 != 0 ? Value + 1 : Value;
}

// The whole band of the tab row, without the margins and button room that GetTabsRect takes off.
// Unless the pager is docked horizontally, both return the full client rectangle.
plat::TRect TPagerTabs::GetTabsArea() const
{
    plat::TRect r = FPager.ClientRect();
    if (!IsHorizontal(FPager.DockAlign()))
        return r;
    if (FPager.Caption().Visible())
        r.Top += FPager.Caption().Height();
    r.Bottom = r.Top + FPager.TabSettings().Height();
    return r;
}

// The row sits 4 pixels lower than the band of GetTabsArea but keeps its height. With a client top
// of 0, a caption of 30 and a tab height of 26, it runs from 34 to 60.
plat::TRect TPagerTabs::TabsRectBeforeButtons() const
{
    plat::TRect r = FPager.ClientRect();
    if (!IsHorizontal(FPager.DockAlign()))
        return r;
    const int top = r.Top + (FPager.Caption().Visible() ? FPager.Caption().Height() : 0);
    r.Top = top + 4;
    r.Bottom = top + FPager.TabSettings().Height() + 4;
    r.Left += FPager.GetBorderMargin() + FState.FDefTabMargin + FState.FPageLeftMargin;
    r.Right -= FPager.TabSettings().EndMargin() + FState.FPageRightMargin + FPager.GetBorderMargin();
    if (const IPagerFormSide* side = FSite.TabRowButtons())
        r.Right -= side->MDIButtonsRoom();
    return r;
}

// A button rectangle with a negative left or right side is ignored. The right end is never moved
// before the left one, so a crowded row shrinks to zero width instead of turning inside out.
plat::TRect TPagerTabs::GetTabsRect() const
{
    plat::TRect r = TabsRectBeforeButtons();
    const IPagerFormSide* side = FSite.TabRowButtons();
    if (!IsHorizontal(FPager.DockAlign()) || !side)
        return r;
    // The help and expand/collapse buttons stand in the tab row: the tabs end before them, so
    // that fitting and scrolling start before a tab runs under a button.
    for (const plat::TRect& b : { side->HelpButtonRect(), side->ExpandCollapseButtonRect() })
        if (b.Left >= 0 && b.Right >= 0)
            r.Right = std::max(r.Left, std::min(r.Right, b.Left - 2));
    return r;
}

// The rectangle is not clipped to the row, so a scrolled tab may reach past either end;
// ScrollToTab relies on this to see how far the last tab still sticks out. Hidden tabs and bad
// indexes give NoRect.
plat::TRect TPagerTabs::GetTabRect(int Index) const
{
    if (Index < 0 || Index >= FPager.DizPageCount())
        return NoRect;
    const TDizPage* page = FPager.GetDizPages(Index);
    if (!page->TabVisible())
        return NoRect;
    const plat::TRect s = GetTabsRect();
    return plat::Rect(page->TabLeft(), s.Top, page->TabLeft() + page->GetTabWidth(), s.Bottom);
}

// Cuts the tab to the part inside the row: with a row from 10 to 200, a tab from -40 to 50 becomes
// 10 to 50. A tab wholly outside gives NoRect.
plat::TRect TPagerTabs::GetVisibleTabRect(int Index) const
{
    const plat::TRect t = GetTabRect(Index);
    const plat::TRect s = GetTabsRect();
    if (t.Left <= -1 && t.Right <= -1)
        return NoRect;
    if ((s.Left > t.Left && s.Left > t.Right) || (s.Right < t.Left && s.Right < t.Right))
        return NoRect;
    return plat::Rect(std::max(t.Left, s.Left), t.Top, std::min(t.Right, s.Right), t.Bottom);
}

int TPagerTabs::TabAtPos(int X, int Y) const
{
    for (int i = 0; i < FPager.DizPageCount(); ++i) {
        const plat::TRect r = GetTabRect(i);
        if (r.Left != -1 && r.Contains(X, Y))
            return i;
    }
    return -1;
}

// Returns the full width and hands back the part inside the margins. Text 50, padding 6 and a
// 16-pixel image make a client width of 74; margins of 4 and 4 bring the result to 82, or 88 with
// glass tabs. A bad index returns 0 and leaves ClientWidth unset, so callers should preset it.
int TPagerTabs::MeasureTabWidth(int Index, int& ClientWidth)
{
    if (Index < 0 || Index >= FPager.DizPageCount())
        return 0;
    TDizPage* page = FPager.GetDizPages(Index);
    int pad = 0;
    ClientWidth = TabCaptionWidth(FPager, Index, TabGroupOfTab(Index), pad) + pad;
    bool grey = false;
    if (const plat::TCustomImageList* images = TabImageList(page, grey))
        ClientWidth += images->Width() + 2;
    return ClientWidth + FPager.TabSettings().LeftMargin() + FPager.TabSettings().RightMargin()
        + (FPager.UseGlassTabs(true) ? 6 : 0);
}

// Only the client part of the measure is stored, in both width fields; the full width
// MeasureTabWidth returns is dropped.
void TPagerTabs::UpdateTabWidth(int Index)
{
    int client = 0;
    MeasureTabWidth(Index, client);
    if (Index < 0 || Index >= FPager.DizPageCount())
        return;
    TDizPage* page = FPager.GetDizPages(Index);
    page->SetTabClientWidth(client);
    page->SetTabRealClientWidth(client);
}

// Puts the current spacing and margins back to the configured ones. It must run before tabs are
// placed, since ResetTabPositions and UpdateTabPositions use the current spacing.
void TPagerTabs::ResetSpacing()
{
    const TZADTabSettings& settings = FPager.TabSettings();
    FState.FCurrentTabSpacing = settings.Spacing();
    FState.FCurrentTabLeftMargin = FState.FCurrentGroupTabLeftMargin = settings.LeftMargin();
    FState.FCurrentTabRightMargin = FState.FCurrentGroupTabRightMargin = settings.RightMargin();
}

// The order matters: the group margins are worked out from tabs already measured and placed, and
// ResetTabScroll comes last to place the tabs again with those margins set and recompute the
// scroll range.
void TPagerTabs::ResetTabSizes()
{
    ResetSpacing();
    for (int i = 0; i < FPager.DizPageCount(); ++i)
        UpdateTabWidth(i);
    ComputeGroupExtraMargins();
    ResetTabScroll();
}

// Gives the tabs of a group extra margin when together they are too narrow for the group's
// caption.
void TPagerTabs::ComputeGroupExtraMargins()
{
    // Old margins are cleared first, so that they cannot count towards the widths measured below.
    TTabGroups& groups = FPager.TabGroups();
    for (int g = 0; g < groups.Count(); ++g)
        groups.Items(g)->FTabExtraXMargin = groups.Items(g)->FTabCurrentExtraXMargin = 0;
    if (FPager.ComponentState().csDesigning)
        return;
    // The group rectangles are unions of the tabs as they are placed now.
    ResetTabPositions();
    for (int g = 0; g < groups.Count(); ++g) {
        TTabGroupItem* item = groups.Items(g);
        TGroupAppearance* appearance = &item->GroupAppearance();
        if (item->DefaultAppearance() && FPager.CurrentToolBarStyler())
            appearance = &FPager.CurrentToolBarStyler()->GroupAppearance();
        bool captionShown = true;
        bool wholeShown = true;
        plat::TRect r;
        // A group whose caption is hidden or whose rectangle is cut short gets no extra margin.
        GetTabGroupRect(g, captionShown, r, wholeShown);
        if (!captionShown || !wholeShown)
            continue;
        plat::TFont font;
        font.Assign(appearance->Font());
        int text = 0;
        if (FPager.TabTextWidth)
            text = FPager.TabTextWidth(item->Caption(), font);
        else if (FPager.Canvas())
            text = ribbon::MeasureTextWidth(
                *FPager.Canvas(), item->Caption(), item->WideCaption(), font, FPager.AntiAlias());
        // With a rectangle 90 wide and a text of 100, need is 90 - 126 = -36. Two tabs then get 36
        // / 2 / 2 = 9 each as their margin. An odd shortfall is first raised to even, and integer
        // division drops what is left over.
        const int need = (r.Right - r.Left) - (text + 26);
        if (need >= 0)
            continue;
        int shortfall = -need;
        shortfall += shortfall % 2;
        const int tabs = std::max(1, TabGroupTabCount(g));
        item->FTabExtraXMargin = item->FTabCurrentExtraXMargin = shortfall / tabs / 2;
    }
}

// Places the visible tabs from the row's left edge, which undoes any scroll offset. Hidden pages
// keep their old TabLeft.
void TPagerTabs::ResetTabPositions()
{
    int x = GetTabsRect().Left;
    for (int i = 0; i < FPager.DizPageCount(); ++i) {
        TDizPage* page = FPager.GetDizPages(i);
        if (!page->TabVisible())
            continue;
        page->SetTabLeft(x);
        x += page->GetTabWidth() + FState.FCurrentTabSpacing;
    }
}

// Unlike ResetTabPositions, this leaves the first visible tab where it is, so a scrolled row stays
// scrolled. If that tab is at -100 with a width of 80 and the spacing is 4, the next one goes to
// -16.
void TPagerTabs::UpdateTabPositions()
{
    int x = GetTabsRect().Left;
    bool first = true;
    for (int i = 0; i < FPager.DizPageCount(); ++i) {
        TDizPage* page = FPager.GetDizPages(i);
        if (!page->TabVisible())
            continue;
        if (first)
            x = page->TabLeft();
        first = false;
        page->SetTabLeft(x);
        x += page->GetTabWidth() + FState.FCurrentTabSpacing;
    }
}

// Three visible tabs of 80 with a spacing of 4 give 248. UpdateScrollButtons compares this with
// the row's width to decide whether scrolling is needed.
int TPagerTabs::TotalTabsWidth() const
{
    int total = 0;
    const int count = FPager.DizPageCount();
    for (int i = 0; i < count; ++i) {
        const TDizPage* page = FPager.GetDizPages(i);
        if (!page->TabVisible())
            continue;
        total += page->GetTabWidth();
        if (i != count - 1)
            total += FState.FCurrentTabSpacing;
    }
    return total;
}

// Both ends of a group's range belong to it. If ranges overlap, the group with the lower index
// wins.
int TPagerTabs::TabGroupOfTab(int Index) const
{
    if (Index < 0 || Index >= FPager.DizPageCount())
        return -1;
    const TTabGroups& groups = FPager.TabGroups();
    for (int g = 0; g < groups.Count(); ++g) {
        const TTabGroupItem* item = groups.Items(g);
        if (item->TabIndexStart() <= Index && Index <= item->TabIndexEnd())
            return g;
    }
    return -1;
}

// Counts pages by index, hidden ones included: a range from 2 to 4 gives 3.
int TPagerTabs::TabGroupTabCount(int GroupIndex) const
{
    const TTabGroups& groups = FPager.TabGroups();
    if (GroupIndex < 0 || GroupIndex >= groups.Count())
        return 0;
    const TTabGroupItem* item = groups.Items(GroupIndex);
    return std::abs(item->TabIndexEnd() - item->TabIndexStart()) + 1;
}

// The two flags are written only once a visible tab of the group is found. The earlier returns
// leave them as the caller set them, so callers must preset them and check Rect against NoRect.
void TPagerTabs::GetTabGroupRect(int GroupIndex, bool& CaptionShown, plat::TRect& Rect, bool& WholeShown)
{
    Rect = NoRect;
    const TTabGroups& groups = FPager.TabGroups();
    if (GroupIndex < 0 || GroupIndex >= groups.Count())
        return;
    const TTabGroupItem* item = groups.Items(GroupIndex);
    const int start = item->TabIndexStart();
    const int end = item->TabIndexEnd();
    if (start < 0 || end < 0 || start > end || end >= FPager.DizPageCount())
        return;
    IPagerQuickAccess* quickAccess = FPager.QuickAccessToolBar();
    // A group starting at the first tab would lie under a visible toolbar in the caption band.
    if (start == 0 && quickAccess && quickAccess->QuickAccessControl().Visible())
        return;
    bool found = false;
    // The rectangle runs from the group's first visible tab to its last one. This relies on tabs
    // being placed in page order.
    for (int i = start; i <= end; ++i) {
        const plat::TRect t = GetTabRect(i);
        if (t.Left == -1 && t.Right == -1)
            continue;
        if (!found) {
            Rect = t;
            CaptionShown = WholeShown = true;
            found = true;
        } else {
            Rect.Right = t.Right;
        }
    }
    if (!found)
        return;
    // The top is raised to that of the caption, so the rectangle covers the group's tabs and the
    // band above them.
    Rect.Top = FPager.GetCaptionRect().Top;
    int h = 0;
    // Half the configured spacing is added on each side, rounded down: a spacing of 5 adds 2.
    const int spacing = FPager.TabSettings().Spacing();
    if (spacing > 2) {
        Rect.Left -= spacing / 2;
        Rect.Right += spacing / 2;
        h = spacing / 2;
    }
    if (FPager.Caption().Visible() && FPager.CaptionButtons() != 0) {
        const int l = FPager.GetSystemButtonsRect().Left;
        // A group that begins beyond the left edge of the system buttons is dropped whole. One
        // that only runs under them is cut just before them; its caption still shows, but it no
        // longer counts as whole.
        if (Rect.Right > l && l < Rect.Left) {
            Rect = NoRect;
            CaptionShown = WholeShown = false;
            return;
        }
        if (Rect.Right > l && Rect.Left < l - h) {
            Rect.Right = l - 1;
            WholeShown = false;
        }
    }
    const plat::TControl* qat = quickAccess ? &quickAccess->QuickAccessControl() : nullptr;
    const bool designing = FPager.ComponentState().csDesigning;
    if (qat && !FPager.ShowQATBelow() && qat->Visible() && !FPager.HideState()) {
        const int barEnd
            = designing ? FPager.GetQuickAccessToolBarRect().Left + qat->Width() : qat->Left() + qat->Width();
        // At run time only groups starting at one of the first two tabs give way to the toolbar;
        // while designing, any group it overlaps does.
        if (Rect.Left < barEnd && (designing || item->TabIndexStart() < 2)) {
            Rect = NoRect;
            CaptionShown = WholeShown = false;
        }
    }
}

// A point in the caption band above the tabs hits the group as well, since the group's rectangle
// covers both.
int TPagerTabs::TabGroupAtPos(int X, int Y)
{
    for (int g = 0; g < FPager.TabGroups().Count(); ++g) {
        bool caption = true;
        bool whole = true;
        plat::TRect r;
        GetTabGroupRect(g, caption, r, whole);
        if (r.Left != -1 && r.Contains(X, Y))
            return g;
    }
    return -1;
}

// Grey is set when a disabled page has to use the normal images because there is no list for
// disabled ones. An enabled page never takes the disabled list, so it may get null, and
// MeasureTabWidth then adds no image room.
plat::TCustomImageList* TPagerTabs::TabImageList(const TDizPage* Page, bool& Grey) const
{
    Grey = false;
    plat::TCustomImageList* images = FPager.Images();
    plat::TCustomImageList* disabled = FPager.DisabledImages();
    if (!Page || Page->ImageIndex() < 0 || (!images && !disabled))
        return nullptr;
    if (Page->Enabled())
        return images;
    if (disabled)
        return disabled;
    Grey = true;
    return images;
}

// The page's own hint wins. Without one, the caption serves as the hint only when the tab is too
// narrow for it. With an index out of range, the hint text is left unchanged.
void TPagerTabs::TabHint(plat::THintInfo& Info)
{
    if (!FState.FShowTabHint) {
        Info.HintStr.clear();
        return;
    }
    const int index = FState.FHintPageIndex;
    if (index < 0 || index >= FPager.DizPageCount())
        return;
    TDizPage* page = FPager.GetDizPages(index);
    if (!page->TabHint().empty()) {
        Info.HintStr = page->TabHint();
        return;
    }
    const plat::TRect t = GetTabRect(index);
    int pad = 0;
    const int text = TabCaptionWidth(FPager, index, TabGroupOfTab(index), pad);
    // A tab 70 wide with margins of 4 and 4 has 62 pixels for text, so a caption of 65 counts as
    // cut.
    const bool cut = t.Width() - FState.FCurrentTabLeftMargin - FState.FCurrentTabRightMargin < text;
    Info.HintStr = cut ? page->Caption() : std::string();
}
