// The pager's band rectangles besides the tab row's (PagerTabs.cpp) and the caption band's
// (PagerCaptionBand.h): the caption band, the page area, the quick access toolbar, and where the
// pages go. Every rectangle is in client pixels, -1 meaning none.
#include "ui/ribbon/pager/PagerFormSidePart.h"
#include "ui/ribbon/pager/PagerQuickAccess.h"
#include "ui/ribbon/pager/RibbonPager.h"

#include "ui/foundation/GPColor.h"
#include "ui/ribbon/pager/RibbonPage.h"

#include "platform/forms/Form.h"

#include <algorithm>

// Works out the rectangles of the pager's bands by taking strips off the client area: the caption
// band, the tab row, the toolbar below the ribbon and the borders. ArrangePages gives each listed
// page the rectangle from GetPageRect, through UpdatePageBounds. The rectangles are computed
// afresh on each call, but a page moves only when its bounds are updated again.
plat::TRect TZuzAdirAdoPager::GetCaptionRect() const
{
    if (!FCaption->Visible())
        return NoRect;
    plat::TRect r = ClientRect();
    r.Bottom = r.Top + FCaption->Height() + 1;
    return r;
}

// With a client height of 150, a caption of 30, a tab row of 26 and a border of 4, the page runs
// from 56 to 145: the bottom gives up the border plus one pixel.
plat::TRect TZuzAdirAdoPager::GetPageRect() const
{
    plat::TRect r = ClientRect();
    if (!IsHorizontal(FDockAlign))
        return r;
    if (FCaption->Visible())
        r.Top += FCaption->Height();
    r.Top += FTabSettings->Height();
    if (ShowQATBelow())
        r.Bottom -= GetQATHeight();
    r.Left += GetBorderMargin() + PageLeftMargin();
    r.Right -= GetBorderMargin() + PageRightMargin();
    r.Bottom -= GetBorderMargin() + 1;
    if (IsAeroVista() && GetScenicRibbonFlag() && UseGlassTabs(false))
        r.Bottom += 1;
    // The border margin is 0 in this mode, so this widens the page a pixel on both sides and takes
    // back the extra pixel at the bottom.
    if (ColorTonesMode()) {
        r.Left -= 1;
        r.Right += 1;
        r.Bottom += 1;
    }
    return r;
}

void TZuzAdirAdoPager::UpdatePageBounds(TDizPage* DizPage)
{
    if (!DizPage || FDizPages->IndexOf(DizPage) < 0 || !IsHorizontal(FDockAlign))
        return;
    const plat::TRect r = GetPageRect();
    DizPage->SetBounds(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
}

void TZuzAdirAdoPager::ArrangePages()
{
    for (int i = 0; i < FDizPages->Count(); ++i)
        UpdatePageBounds(FDizPages->GetItemsEx(i));
}

plat::TRect TZuzAdirAdoPager::GetQuickAccessToolBarRect()
{
    if (!FCollapse.FQuickAccessToolBar)
        return NoRect;
    if (ShowQATBelow()) {
        const plat::TRect c = ClientRect();
        const int inset = !UseGlassTabs(false) && Win7ScenicRibbon() ? 0 : 2;
        return { c.Left + inset, c.Bottom - GetQATHeight(), c.Right - inset, c.Bottom };
    }
    if (!FCaption->Visible())
        return NoRect;
    int reserve = FCaption->MinWidth();
    if (CaptionButtons() != 0)
        reserve += Width() - GetSystemButtonsRect().Left + 2;
    // With a width of 800, a minimum caption width of 100 and buttons starting at 700, the reserve
    // is 202 and the toolbar ends at 598. The cap keeps Right from going below 0 on a narrow
    // pager.
    reserve = std::min(reserve, Width());
    plat::TRect r;
    r.Bottom = GetCaptionRect().Bottom;
    r.Top = r.Bottom - GetQATHeight();
    r.Right = Width() - reserve;
    if (!GetScenicRibbonFlag() && !ColorTonesMode()) {
        r.Left = DefTabMargin() - 6;
    } else {
        r.Left = 5;
    }
    if (ComponentState().csDesigning || FCollapse.FHideState)
        return r;
    // Tab groups further right keep their headers: the toolbar ends where the first begins.
    int groupsLeft = -1;
    for (int g = 0; g < FTabGroups->Count(); ++g) {
        if (FTabGroups->Items(g)->TabIndexStart() <= 1)
            continue;
        bool shown = false, whole = false;
        plat::TRect b;
        GetTabGroupRect(g, shown, b, whole);
        if (b.Left != -1 || b.Right != -1)
            groupsLeft = groupsLeft < 0 ? b.Left : std::min(groupsLeft, b.Left);
    }
    // With Left at 5, a header at 300 ends the toolbar at 300, but one at 40 ends it at 65,
    // overlapping the header.
    if (groupsLeft > 0 && groupsLeft < r.Right)
        r.Right = std::max(groupsLeft, r.Left + 60);
    return r;
}

// CheckForm adds the demand that the parent is a form and not maximized; without a parent form the
// answer is then false.
bool TZuzAdirAdoPager::UseGlassTabs(bool CheckForm) const
{
    if (!FTabSettings->Glass() || !IsAeroVista() || !GetScenicRibbonFlag() || ComponentState().csDesigning
        || GroupStyle() == TGroupStyle::gsWindows8)
        return false;
    if (!CheckForm)
        return true;
    auto* form = dynamic_cast<const plat::TForm*>(Parent());
    return form && form->WindowState() != plat::TWindowState::wsMaximized;
}

int TZuzAdirAdoPager::GetBorderMargin() const
{
    return ColorTonesMode() || GetScenicRibbonFlag() ? 0 : 4;
}

plat::TWindowState TZuzAdirAdoPager::GetParentFormWindowState() const
{
    auto* form = dynamic_cast<const plat::TForm*>(Parent());
    return form ? form->WindowState() : plat::TWindowState::wsNormal;
}
