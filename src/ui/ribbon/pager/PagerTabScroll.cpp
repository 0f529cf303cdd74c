// The tab row scrolls by whole screenfuls of tabs: the scroller counts them, the two page scroll
// buttons step through them, and the tabs slide in 5-pixel steps to the new start tab.

#include "ui/ribbon/pager/PageScrollButton.h"
#include "ui/ribbon/pager/RibbonPage.h"
#include "ui/ribbon/pager/RibbonPager.h"

#include "ui/support/ToolBarMetrics.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int kSlideStep = 5;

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

int TZuzAdirAdoPager::CountFittingTabs(int Index, bool Forward, int& Last) const
{
    const int count = FDizPages->Count();
    if (Index < 0 || Index >= count)
        return 0;
    const plat::TRect s = GetTabsRect();
    int left = s.Left, n = 0;
    for (int i = Index; Forward ? i < count : i >= 0; i += Forward ? 1 : -1) {
        const TDizPage* page = FDizPages->GetItemsEx(i);
        if (!page->TabVisible())
            continue;
        const int w = page->GetTabWidth();
        if (left + w >= s.Right)
            break;
        ++n;
        Last = i;
        left += w + FTabs.FCurrentTabSpacing;
    }
    return n;
}

void TZuzAdirAdoPager::UpdateScrollButtons()
{
    const int count = FDizPages->Count();
    if (count == 0 || ComponentState().csDesigning || Loading())
        return;
    const plat::TRect s = GetTabsRect();
    const int visible = VisibleTabCount(*this);
    int max = 0;
    if (s.Right - s.Left < TotalTabsWidth()) {
        int start = 0, sum = 0;
        for (max = 0; max < count; ++max) {
            int last = start;
            sum += std::max(CountFittingTabs(start, true, last), 1);
            if (sum >= visible)
                break;
            start = last + 1;
        }
    }
    FTabScroller->SetMax(max);
    FTabScroller->SetPosition(std::min(FTabScroller->Position(), FTabScroller->Max()));
    if (FTabScroller->CanGoBack())
        ShowScrollButton(FLeftScrollBtn, false, s);
    else if (FLeftScrollBtn)
        FLeftScrollBtn->Hide();
    if (FTabScroller->CanGoForward())
        ShowScrollButton(FRightScrollBtn, true, s);
    else if (FRightScrollBtn)
        FRightScrollBtn->Hide();
}

TDizPageScrollButton* TZuzAdirAdoPager::ShowScrollButton(
    TDizPageScrollButton*& Button, bool Right, const plat::TRect& S)
{
    if (!Button) {
        Button = new TDizPageScrollButton(this);
        Button->SetParent(this);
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
    if (ColorTonesMode() && GlowButtonAppearance())
        Button->SetAppearance(*GlowButtonAppearance());
    else if (FCurrentToolBarStyler)
        Button->SetAppearance(FCurrentToolBarStyler->GlowButtonAppearance());
    return Button;
}

int TZuzAdirAdoPager::ScrollTabs(int Steps)
{
    const int count = FDizPages->Count();
    int target = -1, taken = 0;
    if (Steps > 0) {
        taken = std::min(Steps, FTabScroller->Max() - FTabScroller->Position());
        if (FTabScroller->CanGoForward() && taken > 0) {
            FTabScroller->SetPosition(FTabScroller->Position() + taken);
            int from = FTabs.FStartTabIndex, last = from;
            for (int i = 0; i < taken && from < count; ++i) {
                CountFittingTabs(from, true, last);
                from = last + 1;
            }
            target = last + 1;
        }
    } else if (Steps < 0) {
        taken = std::min(-Steps, FTabScroller->Position() - FTabScroller->Min());
        if (FTabScroller->CanGoBack() && taken > 0 && FTabs.FStartTabIndex > 0) {
            FTabScroller->SetPosition(FTabScroller->Position() - taken);
            int from = FTabs.FStartTabIndex - 1, last = from;
            for (int i = 0; i < taken; ++i) {
                CountFittingTabs(from, false, last);
                if (last < 2) {
                    // Back at the first tab the scroll is at its start, whatever steps remain:
                    // a left button left showing there would click in vain.
                    target = 0;
                    taken += FTabScroller->Position() - FTabScroller->Min();
                    FTabScroller->SetPosition(FTabScroller->Min());
                    break;
                }
                target = from = last - 1;
            }
        }
        taken = -taken;
    }
    if (target >= 0) {
        ScrollToTab(std::min(target, count - 1));
        if (TDizPage* active = ActivePage())
            active->InvalidateRect(plat::Rect(0, 0, active->Width(), 3));
    }
    return taken;
}

void TZuzAdirAdoPager::SlideTabs(int Delta)
{
    for (int i = 0; i < FDizPages->Count(); ++i) {
        TDizPage* page = FDizPages->GetItemsEx(i);
        page->SetTabLeft(page->TabLeft() + Delta);
    }
    InvalidateTab(-1);
}

void TZuzAdirAdoPager::ScrollToTab(int Index)
{
    const int count = FDizPages->Count();
    if (Index >= count)
        return;
    Index = std::max(Index, 0);
    const plat::TRect s = GetTabsRect();
    if (Index > FTabs.FStartTabIndex) {
        int last = Index;
        for (int n = 0; n < count && Index > 0
             && CountFittingTabs(Index - 1, true, last) > CountFittingTabs(Index, true, last);
             ++n)
            --Index;
        if (Index <= FTabs.FStartTabIndex)
            return;
        const int lastTab = LastVisibleTab(*this);
        for (bool done = false; !done;) {
            int step = kSlideStep;
            const int lastRight = GetTabRect(lastTab).Right;
            const int left = GetDizPages(Index)->TabLeft();
            if (lastRight - step <= s.Right) {
                step = lastRight - s.Right;
                done = true;
            } else if (left - step <= s.Left) {
                step = left - s.Left;
                done = true;
            }
            SlideTabs(-std::max(step, 0));
        }
    } else if (Index < FTabs.FStartTabIndex) {
        for (bool done = false; !done;) {
            int step = kSlideStep;
            const int left = GetDizPages(Index)->TabLeft();
            if (left + step >= s.Left) {
                step = s.Left - left;
                done = true;
            }
            SlideTabs(std::max(step, 0));
        }
    }
    FTabs.FStartTabIndex = Index;
    UpdateScrollButtons();
}
