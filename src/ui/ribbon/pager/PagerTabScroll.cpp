// The tab row scrolls by whole screenfuls of tabs: the scroller counts them, the two page scroll
// buttons step through them, and the tabs slide in 5-pixel steps to the new start tab.

#include "ui/ribbon/pager/PagerTabs.h"

#include "ui/ribbon/pager/PageScrollButton.h"
#include "ui/ribbon/pager/RibbonPage.h"
#include "ui/ribbon/pager/RibbonPager.h"

#include "ui/support/ToolBarMetrics.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// A slide's last step is cut shorter than this, so the tabs land exactly on the edge they head
// for.
constexpr int kSlideStep = 5;

// Gives -1 when no page shows its tab; GetTabRect answers that index with NoRect.
int LastVisibleTab(const TZuzAdirAdoPager& P)
{
    for (int i = P.DizPageCount() - 1; i >= 0; --i)
        if (P.GetDizPages(i)->TabVisible())
            return i;
    return -1;
}

int VisibleTabCount(const TZuzAdirAdoPager& P)
{
    int n = 0;
    for (int i = 0; i < P.DizPageCount(); ++i)
        n += P.GetDizPages(i)->TabVisible() ? 1 : 0;
    return n;
}

} // namespace

// Lays the visible tabs out from the row's left edge, starting at Index and going up or down the
// pages, whatever their present TabLeft. Last receives the final tab counted and is left alone
// when none fits, so callers preset it. A tab that ends exactly on the right edge does not count:
// in a row from 0 to 300, tabs 100 wide without spacing give 2.
int TPagerTabs::CountFittingTabs(int Index, bool Forward, int& Last) const
{
    const int count = FPager.DizPageCount();
    if (Index < 0 || Index >= count)
        return 0;
    const plat::TRect s = GetTabsRect();
    int left = s.Left, n = 0;
    for (int i = Index; Forward ? i < count : i >= 0; i += Forward ? 1 : -1) {
        const TDizPage* page = FPager.GetDizPages(i);
        if (!page->TabVisible())
            continue;
        const int w = page->GetTabWidth();
        if (left + w >= s.Right)
            break;
        ++n;
        Last = i;
        left += w + FState.FCurrentTabSpacing;
    }
    return n;
}

// The range is zeroed before UpdateScrollButtons works out the real one. While designing or
// loading that call returns early, and the range stays at zero.
void TPagerTabs::ResetTabScroll()
{
    FState.FStartTabIndex = 0;
    TZADTabScroller& scroller = FPager.TabScroller();
    scroller.SetMin(0);
    scroller.SetMax(0);
    scroller.SetPosition(0);
    ResetTabPositions();
    UpdateScrollButtons();
}

void TPagerTabs::UpdateScrollButtons()
{
    const int count = FPager.DizPageCount();
    if (count == 0 || FPager.ComponentState().csDesigning || FPager.ComponentState().csLoading)
        return;
    TZADTabScroller& scroller = FPager.TabScroller();
    const plat::TRect s = GetTabsRect();
    const int visible = VisibleTabCount(FPager);
    int max = 0;
    // The maximum is the number of screenfuls after the first. With seven 100-pixel tabs, no
    // spacing and a 300-pixel row, the screens hold 2, 2, 2 and 1 tabs, so max ends at 3.
    if (s.Right - s.Left < TotalTabsWidth()) {
        int start = 0, sum = 0;
        for (max = 0; max < count; ++max) {
            int last = start;
            // A tab too wide for the row still counts as one screenful; otherwise the sum would
            // stand still.
            sum += std::max(CountFittingTabs(start, true, last), 1);
            if (sum >= visible)
                break;
            start = last + 1;
        }
    }
    scroller.SetMax(max);
    // The range may have shrunk since the last call, so the position is pulled back into it before
    // the buttons are chosen.
    scroller.SetPosition(std::min(scroller.Position(), scroller.Max()));
    if (scroller.CanGoBack())
        ShowScrollButton(FLeftScrollBtn, false, s);
    else if (FLeftScrollBtn)
        FLeftScrollBtn->Hide();
    if (scroller.CanGoForward())
        ShowScrollButton(FRightScrollBtn, true, s);
    else if (FRightScrollBtn)
        FRightScrollBtn->Hide();
}

// Button refers to the caller's field, so the button is made on first need and reused. Its width
// and height are set only then; its place and appearance are renewed on each call.
TDizPageScrollButton* TPagerTabs::ShowScrollButton(
    TDizPageScrollButton*& Button, bool Right, const plat::TRect& S)
{
    if (!Button) {
        Button = new TDizPageScrollButton(&FPager);
        Button->SetParent(&FPager);
        Button->SetWidth(static_cast<int>(std::lround(12 * static_cast<double>(RibbonDPIScale()))));
        Button->SetHeight(S.Bottom - S.Top - 5);
        Button->SetButtonPosition(Right ? TButtonPosition::bpRight : TButtonPosition::bpLeft);
        Button->SetScrollArrow(Right ? TScrollArrow::saRight : TScrollArrow::saLeft);
        Button->OnClick = [this, Right](plat::TObject*) { ScrollTabs(Right ? 1 : -1); };
    }
    Button->SetLeft(Right ? S.Right - Button->Width() : S.Left);
    Button->SetTop(S.Top);
    Button->Show();
    Button->BringToFront();
    if (FPager.ColorTonesMode() && FPager.GlowButtonAppearance())
        Button->SetAppearance(*FPager.GlowButtonAppearance());
    else if (TCustomZuzAdirAdoStyler* styler = FPager.CurrentToolBarStyler())
        Button->SetAppearance(styler->GlowButtonAppearance());
    return Button;
}

// Positive steps go right, negative ones left. Returns the signed number of positions moved, or 0
// when the scroller is already at that end.
int TPagerTabs::ScrollTabs(int Steps)
{
    TZADTabScroller& scroller = FPager.TabScroller();
    const int count = FPager.DizPageCount();
    int target = -1, taken = 0;
    if (Steps > 0) {
        taken = std::min(Steps, scroller.Max() - scroller.Position());
        if (scroller.CanGoForward() && taken > 0) {
            // The position changes before the slide because ScrollToTab ends in
            // UpdateScrollButtons, which reads it.
            scroller.SetPosition(scroller.Position() + taken);
            int from = FState.FStartTabIndex, last = from;
            // Each pass skips one screenful: from tab 0 with two tabs to a screen, two steps lead
            // to tab 4.
            for (int i = 0; i < taken && from < count; ++i) {
                CountFittingTabs(from, true, last);
                from = last + 1;
            }
            target = last + 1;
        }
    } else if (Steps < 0) {
        taken = std::min(-Steps, scroller.Position() - scroller.Min());
        if (scroller.CanGoBack() && taken > 0 && FState.FStartTabIndex > 0) {
            scroller.SetPosition(scroller.Position() - taken);
            int from = FState.FStartTabIndex - 1, last = from;
            for (int i = 0; i < taken; ++i) {
                CountFittingTabs(from, false, last);
                if (last < 2) {
                    // Back at the first tab the scroll is at its start, whatever steps remain:
                    // a left button left showing there would click in vain.
                    target = 0;
                    // The leftover positions are added before the scroller goes to its minimum,
                    // while they can still be read. One step left from position 3 that reaches the
                    // first tab returns -3.
                    taken += scroller.Position() - scroller.Min();
                    scroller.SetPosition(scroller.Min());
                    break;
                }
                target = from = last - 1;
            }
        }
        taken = -taken;
    }
    if (target >= 0) {
        // The target is one past the last page when the final screenful was skipped, hence the
        // limit.
        ScrollToTab(std::min(target, count - 1));
        if (TDizPage* active = FPager.ActivePage())
            active->InvalidateRect(plat::Rect(0, 0, active->Width(), 3));
    }
    return taken;
}

// Hidden pages move too: the loops in ScrollToTab watch the target page's TabLeft, and that page
// may be hidden.
void TPagerTabs::SlideTabs(int Delta)
{
    for (int i = 0; i < FPager.DizPageCount(); ++i) {
        TDizPage* page = FPager.GetDizPages(i);
        page->SetTabLeft(page->TabLeft() + Delta);
    }
    FPager.InvalidateTab(-1);
}

void TPagerTabs::ScrollToTab(int Index)
{
    const int count = FPager.DizPageCount();
    if (Index >= count)
        return;
    Index = std::max(Index, 0);
    const plat::TRect s = GetTabsRect();
    if (Index > FState.FStartTabIndex) {
        // Going right, the start moves back while one tab earlier would show more tabs, so the
        // last screen is filled. With five equal tabs and room for two, index 4 becomes 3.
        int last = Index;
        for (int n = 0; n < count && Index > 0
             && CountFittingTabs(Index - 1, true, last) > CountFittingTabs(Index, true, last);
             ++n)
            --Index;
        if (Index <= FState.FStartTabIndex)
            return;
        const int lastTab = LastVisibleTab(FPager);
        for (bool done = false; !done;) {
            int step = kSlideStep;
            const int lastRight = GetTabRect(lastTab).Right;
            const int left = FPager.GetDizPages(Index)->TabLeft();
            // The slide ends as soon as the last tab reaches the right edge or the target reaches
            // the left one. With the last tab ending at 303 and the row at 300, the final step is
            // 3.
            if (lastRight - step <= s.Right) {
                step = lastRight - s.Right;
                done = true;
            } else if (left - step <= s.Left) {
                step = left - s.Left;
                done = true;
            }
            // The step is negative when the last tab already ends inside the row; zero keeps the
            // tabs from moving back.
            SlideTabs(-std::max(step, 0));
        }
    } else if (Index < FState.FStartTabIndex) {
        for (bool done = false; !done;) {
            int step = kSlideStep;
            const int left = FPager.GetDizPages(Index)->TabLeft();
            if (left + step >= s.Left) {
                step = s.Left - left;
                done = true;
            }
            SlideTabs(std::max(step, 0));
        }
    }
    FState.FStartTabIndex = Index;
    UpdateScrollButtons();
}
