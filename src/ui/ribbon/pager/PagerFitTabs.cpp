// Tab fitting: when the tabs are wider than the tab row, spacing, margins, the group captions'
// extra margins and finally the widest tabs give way, in that order; when there is room again,
// shrunk tabs come back first, then spacing and margins up to their settings.
#include "ui/ribbon/pager/PagerTabs.h"

#include "ui/ribbon/pager/RibbonPage.h"
#include "ui/ribbon/pager/RibbonPager.h"

#include <algorithm>
#include <climits>

namespace {

constexpr int MinTabWidth = 24;
constexpr int NeverGrownWidth = 1500;

// Adds up how many pixels the visible grouped tabs lack against their real client widths. One tab
// at 74 of 80 and another at its full 60 give 6.
int GroupedShrinkage(const TZuzAdirAdoPager& P, const TPagerTabs& Tabs)
{
    int e = 0;
    for (int i = 0; i < P.DizPageCount(); ++i) {
        const TDizPage* page = P.GetDizPages(i);
        if (page->TabVisible() && Tabs.TabGroupOfTab(i) >= 0)
            e += page->TabRealClientWidth() - page->TabClientWidth();
    }
    return e;
}

// Moves every visible tab after Index by D pixels.
void ShiftLaterTabs(TZuzAdirAdoPager& P, int Index, int D)
{
    // Tabs up to Index stay put, so callers pass a negative D after narrowing that tab and a
    // positive one after widening it.
    for (int i = Index + 1; i < P.DizPageCount(); ++i) {
        TDizPage* page = P.GetDizPages(i);
        if (page->TabVisible())
            page->SetTabLeft(page->TabLeft() + D);
    }
}

// Lowers a pair of margins one step at a time, left then right, until the tabs fit; answers
// whether they do.
template <typename Fits> bool LowerMargins(int& Left, int& Right, int Min, Fits fits)
{
    // The margins are references into the state that the fit test measures, so each step counts at
    // once. Taking turns keeps the sides even: 6 and 6 with a minimum of 4 go to 5/6, 5/5, 4/5,
    // 4/4.
    while (Min < Left || Min < Right) {
        if (Min < Left) {
            --Left;
            if (fits())
                return true;
        }
        if (Right > Min) {
            --Right;
            if (fits())
                return true;
        }
    }
    return false;
}

// Raises a pair of margins toward their settings while the tabs still fit; answers false when
// a step overflowed (and was undone) or the tabs fill the row exactly.
template <typename Total>
void RaiseMargins(int& Left, int& Right, int LeftTo, int RightTo, int W, Total total)
{
    // Measuring the total after each single step means this code need not know how many tabs a
    // margin affects. A step that overflows is taken back alone; earlier steps that fitted stay.
    while (Left < LeftTo || Right < RightTo) {
        if (Left < LeftTo) {
            ++Left;
            if (total() > W) {
                --Left;
                return;
            }
            if (total() == W)
                return;
        }
        if (Right < RightTo) {
            ++Right;
            if (total() > W) {
                --Right;
                return;
            }
            if (total() == W)
                return;
        }
    }
}

} // namespace

// Compares the tabs' total width with the row and either shrinks or grows them; it does nothing
// before the pager's properties are loaded or when it has no pages.
void TPagerTabs::FitTabs()
{
    if (FPager.DizPageCount() == 0 || !FPager.PropertiesLoaded())
        return;
    const plat::TRect s = GetTabsRect();
    int w = s.Right - s.Left;
    const int t = TotalTabsWidth();
    if (t == w) {
        const int e = GroupedShrinkage(FPager, *this);
        // Tabs that fill the row exactly still get a chance to grow if grouped ones are shrunk:
        // with a row of 500 and 12 pixels lacking, w becomes 505 and the growing branch runs.
        if (e > 0)
            w += std::min(e, 5);
    }
    if (t > w) {
        if (ShrinkTabs(w))
            return;
        // The total is measured again because ShrinkTabs has already lowered it. If 200 pixels
        // were too many and spacing and margins gave 120, only 80 come off the tabs themselves.
        ShrinkTabWidths(TotalTabsWidth() - w);
        UpdateTabPositions();
    } else if (t < w) {
        GrowTabs(w);
    }
}

// Gives up spacing, then margins, in stages and answers true as soon as the tabs fit. The lowered
// values stay in the state and the group items, where GrowTabs later raises them from. Positions
// are updated after each stage, before returning, so they match the new values.
bool TPagerTabs::ShrinkTabs(int W)
{
    const TZADTabSettings& settings = FPager.TabSettings();
    TTabGroups& groups = FPager.TabGroups();
    auto fits = [&] { return TotalTabsWidth() - W <= 0; };
    bool done = false;
    while (!done && settings.MinSpacing() < FState.FCurrentTabSpacing) {
        --FState.FCurrentTabSpacing;
        done = fits();
    }
    UpdateTabPositions();
    if (done)
        return true;
    done = LowerMargins(
        FState.FCurrentTabLeftMargin, FState.FCurrentTabRightMargin, settings.MinMargin(), fits);
    UpdateTabPositions();
    if (done)
        return true;
    done = LowerMargins(
        FState.FCurrentGroupTabLeftMargin, FState.FCurrentGroupTabRightMargin, settings.MinMargin(), fits);
    UpdateTabPositions();
    if (done)
        return true;
    if (groups.Count() > 0) {
        bool lowered = true;
        // Each round takes one pixel from every group that still has some, so groups give way
        // evenly: 2 and 1 become 1 and 1, then 1 and 0, then 0 and 0. A round that lowers nothing
        // ends the loop.
        while (!done && lowered) {
            lowered = false;
            for (int g = 0; g < groups.Count() && !done; ++g) {
                TTabGroupItem* item = groups.Items(g);
                if (item->FTabCurrentExtraXMargin > 0) {
                    --item->FTabCurrentExtraXMargin;
                    lowered = true;
                    done = fits();
                }
            }
        }
        UpdateTabPositions();
    }
    return done;
}

// Takes up to X pixels off the tabs' client widths, stopping early when the widest candidate is
// down to the minimum.
void TPagerTabs::ShrinkTabWidths(int X)
{
    const int count = FPager.DizPageCount();
    // Ties go to the leftmost tab, as only a strictly wider one replaces the pick. Passing true
    // considers grouped and ungrouped tabs alike, false only ungrouped ones.
    auto widest = [&](bool Grouped) {
        int best = -1;
        int bestWidth = 0;
        for (int i = 0; i < count; ++i) {
            TDizPage* page = FPager.GetDizPages(i);
            if (!page->TabVisible() || (!Grouped && TabGroupOfTab(i) >= 0))
                continue;
            if (best < 0 || page->GetTabWidth() > bestWidth) {
                best = i;
                bestWidth = page->GetTabWidth();
            }
        }
        return best;
    };
    // Ungrouped tabs give way first: while one is wider than the minimum, grouped tabs are left
    // alone. This is decided once, before any tab is narrowed.
    bool ungroupedWide = false;
    for (int i = 0; i < count; ++i) {
        TDizPage* page = FPager.GetDizPages(i);
        if (page->TabVisible() && TabGroupOfTab(i) < 0 && page->GetTabWidth() > MinTabWidth)
            ungroupedWide = true;
    }
    if (!ungroupedWide) {
        // Grouped tabs may stay up to 5 pixels too wide.
        X -= 5;
        if (X <= 0)
            return;
    }
    // Each pass that does not return takes at least one pixel off X, so the loop ends; the pass
    // count is a further bound.
    const int passes = std::max(1, TotalTabsWidth());
    for (int pass = 0; pass < passes && X > 0; ++pass) {
        const int i = widest(!ungroupedWide);
        // When no ungrouped tab exceeds the minimum, an ungrouped one being widest means no tab
        // has anything left to give.
        if (i < 0 || (!ungroupedWide && TabGroupOfTab(i) < 0))
            return;
        TDizPage* page = FPager.GetDizPages(i);
        const int width = page->GetTabWidth();
        if (width <= MinTabWidth)
            return;
        // Small steps with a new pick each time level the tabs instead of crushing one. Widths of
        // 60 and 52 with X at 12 go to 55, then 50, and the last 2 come off the other tab, leaving
        // 50 and 50.
        const int d = std::min(width - MinTabWidth, std::min(X, 5));
        // The real client width is left alone; its distance from the current width tells GrowTabs
        // how much to give back.
        page->SetTabClientWidth(page->TabClientWidth() - d);
        ShiftLaterTabs(FPager, i, -d);
        X -= d;
    }
}

// Hands free room back in stages, measuring again before each one, and goes on to spacing and
// margins only once no tab is shrunk.
void TPagerTabs::GrowTabs(int W)
{
    const TZADTabSettings& settings = FPager.TabSettings();
    TTabGroups& groups = FPager.TabGroups();
    const int count = FPager.DizPageCount();
    auto shrunk = [&](int i) {
        const TDizPage* page = FPager.GetDizPages(i);
        return page->TabVisible() && page->TabClientWidth() < page->TabRealClientWidth();
    };
    auto anyShrunk = [&] {
        for (int i = 0; i < count; ++i)
            if (shrunk(i))
                return true;
        return false;
    };
    int space = W - TotalTabsWidth();
    if (anyShrunk()) {
        const int e = GroupedShrinkage(FPager, *this);
        // Grouped tabs may overfill the row slightly, matching the tolerance in ShrinkTabWidths:
        // with 3 pixels free and 10 lacking, space becomes 8; with 8 free it becomes 10.
        if (e > 0 && space < e)
            space += std::min(e - space, 5);
        const int passes = std::max(1, TotalTabsWidth());
        for (int pass = 0; pass < passes && space > 0; ++pass) {
            int pick = -1;
            // Grouped tabs recover before ungrouped ones, the reverse of shrinking. Within each
            // kind the narrowest goes first, so widths even out again.
            for (const bool grouped : { true, false }) {
                int narrowest = INT_MAX;
                for (int i = 0; i < count; ++i) {
                    const int width = FPager.GetDizPages(i)->GetTabWidth();
                    if (shrunk(i) && (TabGroupOfTab(i) >= 0) == grouped && width < NeverGrownWidth
                        && width < narrowest) {
                        pick = i;
                        narrowest = width;
                    }
                }
                if (pick >= 0)
                    break;
            }
            if (pick < 0)
                break;
            TDizPage* page = FPager.GetDizPages(pick);
            // A step is limited by what the tab lacks, by the room left and by 5 pixels, so a tab
            // does not grow past its real width.
            const int d = std::min(page->TabRealClientWidth() - page->TabClientWidth(), std::min(space, 5));
            page->SetTabClientWidth(page->TabClientWidth() + d);
            ShiftLaterTabs(FPager, pick, d);
            space -= d;
        }
        UpdateTabPositions();
        // Room still missing for a tab ends the work here, leaving spacing and margins reduced.
        if (anyShrunk())
            return;
    }
    auto total = [&] { return TotalTabsWidth(); };
    if (W - total() > 0) {
        // Spacing rises one pixel at a time up to its setting; a step that overflows is undone,
        // and an exact fit stops the loop.
        while (FState.FCurrentTabSpacing < settings.Spacing()) {
            ++FState.FCurrentTabSpacing;
            if (total() > W) {
                --FState.FCurrentTabSpacing;
                break;
            }
            if (total() == W)
                break;
        }
        UpdateTabPositions();
    }
    if (W - total() > 0) {
        // Group margins rise toward the same settings as the ordinary tab margins, but before
        // them.
        RaiseMargins(FState.FCurrentGroupTabLeftMargin, FState.FCurrentGroupTabRightMargin,
            settings.LeftMargin(), settings.RightMargin(), W, total);
        UpdateTabPositions();
    }
    if (W - total() > 0 && groups.Count() > 0) {
        bool raised = true;
        bool stop = false;
        // Each round adds one pixel per group until all reach their own limit, the row is full, or
        // a step overflows and is undone.
        while (raised && !stop) {
            raised = false;
            for (int g = 0; g < groups.Count() && !stop; ++g) {
                TTabGroupItem* item = groups.Items(g);
                if (item->FTabCurrentExtraXMargin >= item->FTabExtraXMargin)
                    continue;
                ++item->FTabCurrentExtraXMargin;
                raised = true;
                if (total() > W) {
                    --item->FTabCurrentExtraXMargin;
                    stop = true;
                } else if (total() == W) {
                    stop = true;
                }
            }
        }
        UpdateTabPositions();
    }
    if (W - total() > 0) {
        // The ordinary tab margins come back last, though shrinking lowers them before the group
        // margins.
        RaiseMargins(FState.FCurrentTabLeftMargin, FState.FCurrentTabRightMargin, settings.LeftMargin(),
            settings.RightMargin(), W, total);
        UpdateTabPositions();
    }
}
