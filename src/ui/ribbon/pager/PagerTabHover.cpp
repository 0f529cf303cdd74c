// The tab row under the mouse: the hot tab fades in and out on its page's glow timer (at once in
// the tones look), the hinted tab follows the pointer, and a pressed tab is let go when the
// pointer moves to another tab or the press ends.

#include "ui/ribbon/pager/PagerTabs.h"

#include "ui/ribbon/pager/RibbonPage.h"
#include "ui/ribbon/pager/RibbonPager.h"

#include "platform/forms/Application.h"

namespace {

void CancelApplicationHint()
{
    if (plat::Application)
        plat::Application->CancelHint();
}

} // namespace

void TPagerTabs::StartTabGlow(int Index, int Step, bool Push)
{
    if (Index < 0 || Index >= FPager.DizPageCount())
        return;
    // In the tones look the tab changes colour at once: no animation runs.
    FPager.GetDizPages(Index)->StartGlow(
        Push ? TGlowState::gsPush : TGlowState::gsHover, Step, !FPager.ColorTonesMode());
}

void TPagerTabs::FadeOutHotTab()
{
    StartTabGlow(FState.FHotPageIndex, -20, false);
    FState.FHotPageIndex = -1;
    FPager.InvalidateTab(-1);
}

void TPagerTabs::ReleasePressedTab()
{
    FState.FDownPageIndex = -1;
    FPager.InvalidateTab(-1);
}

bool TPagerTabs::TrackHover(int X, int Y)
{
    if (FState.FHotPageIndex >= FPager.DizPageCount())
        FState.FHotPageIndex = -1;
    if (!GetTabsArea().Contains(X, Y))
        return false;
    const int i = TabAtPos(X, Y);
    if (i >= 0 && i != FState.FHotPageIndex) {
        ReleasePressedTab();
        if (FState.FHotPageIndex >= 0)
            FadeOutHotTab();
        if (FPager.GetDizPages(i)->TabEnabled()) {
            FState.FHotPageIndex = FState.FOldHotPageIndex = i;
            StartTabGlow(i, 20, false);
            FPager.Invalidate();
        }
        if (FState.FHintPageIndex != i) {
            FState.FHintPageIndex = i;
            CancelApplicationHint();
        }
    } else if (i < 0) {
        if (FState.FHotPageIndex >= 0) {
            ReleasePressedTab();
            FadeOutHotTab();
        }
        FState.FHintPageIndex = -1;
        CancelApplicationHint();
    }
    return true;
}

void TPagerTabs::MouseLeft()
{
    FState.FHintPageIndex = -1;
    if (FPager.ComponentState().csDesigning)
        return;
    const plat::TPoint p
        = FPager.CursorInPager ? FPager.CursorInPager() : FPager.ScreenToClient(plat::GetCursorPos());
    plat::TRect strip = GetTabsRect();
    strip.Bottom -= 4;
    if (strip.Contains(p.X, p.Y))
        return;
    if (FState.FHotPageIndex >= FPager.DizPageCount())
        FState.FHotPageIndex = -1;
    if (FState.FHotPageIndex == FState.FActivePageIndex && FState.FHotPageIndex >= 0) {
        FState.FHotPageIndex = -1;
        FPager.Invalidate();
    } else if (FState.FHotPageIndex >= 0) {
        FadeOutHotTab();
    }
}
