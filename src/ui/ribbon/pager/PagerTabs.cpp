// The pager's geometry: every rectangle of the band, the measuring of a tab and the fitting that
// squeezes or restores spacing, margins and tab widths so that the tabs fill the tab row.
#include "ui/ribbon/pager/PagerFormSidePart.h"
#include "ui/ribbon/pager/PagerQuickAccess.h"
#include "ui/ribbon/pager/RibbonPager.h"

#include "ui/foundation/GPColor.h"
#include "ui/ribbon/drawing/RibbonText.h"
#include "ui/ribbon/pager/RibbonPage.h"
#include "ui/support/ToolBarMetrics.h"

#include "platform/canvas/ImageList.h"
#include "platform/forms/Form.h"

#include <algorithm>
#include <cmath>

namespace {

const plat::TRect NoRect = plat::Rect(-1, -1, -1, -1);

bool Horizontal(TDockAlign A)
{
    return A == TDockAlign::daTop || A == TDockAlign::daBottom;
}

// The caption's text width in its tab's font; Pad takes what the tab measure adds around it.
int TabCaptionWidth(TZuzAdirAdoPager& P, int Index, int& Pad)
{
    TDizPage* page = P.GetDizPages(Index);
    TCustomZuzAdirAdoStyler* styler = P.CurrentToolBarStyler();
    const TCustomTabAppearance* appearance = nullptr;
    if (P.TabAppearance() && P.ColorTonesMode() && styler && styler->TabAppearance().SystemFont())
        appearance = P.TabAppearance();
    else if (styler)
        appearance = &styler->TabAppearance();
    const int group = P.TabGroupOfTab(Index);
    if (group >= 0) {
        TTabGroupItem* item = P.TabGroups().Items(group);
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
    const std::string& text = page->Caption().empty() ? page->WideCaption() : page->Caption();
    int width = 0;
    if (!text.empty()) {
        if (P.TabTextWidth)
            width = P.TabTextWidth(text, font);
        else if (P.Canvas())
            width = ribbon::MeasureTextWidth(
                *P.Canvas(), page->Caption(), page->WideCaption(), font, P.AntiAlias());
    }
    Pad = font.Size() < 7 ? 2 : font.Size() - 5;
    return width;
}

} // namespace

plat::TRect TZuzAdirAdoPager::GetCaptionRect() const
{
    if (!FCaption->Visible())
        return NoRect;
    plat::TRect r = ClientRect();
    r.Bottom = r.Top + FCaption->Height() + 1;
    return r;
}

plat::TRect TZuzAdirAdoPager::GetTabsArea() const
{
    plat::TRect r = ClientRect();
    if (!Horizontal(FDockAlign))
        return r;
    if (FCaption->Visible())
        r.Top += FCaption->Height();
    r.Bottom = r.Top + FTabSettings->Height();
    return r;
}

plat::TRect TZuzAdirAdoPager::TabsRectBeforeButtons() const
{
    plat::TRect r = ClientRect();
    if (!Horizontal(FDockAlign))
        return r;
    const int top = r.Top + (FCaption->Visible() ? FCaption->Height() : 0);
    r.Top = top + 4;
    r.Bottom = top + FTabSettings->Height() + 4;
    r.Left += GetBorderMargin() + FTabs.FDefTabMargin + FTabs.FPageLeftMargin;
    r.Right -= FTabSettings->EndMargin() + FTabs.FPageRightMargin + GetBorderMargin();
    if (FFormSide)
        r.Right -= FFormSide->MDIButtonsRoom();
    return r;
}

plat::TRect TZuzAdirAdoPager::GetTabsRect() const
{
    plat::TRect r = TabsRectBeforeButtons();
    if (!Horizontal(FDockAlign) || !FFormSide)
        return r;
    // The help and expand/collapse buttons stand in the tab row: the tabs end before them, so
    // that fitting and scrolling start before a tab runs under a button.
    for (const plat::TRect& b : { FFormSide->HelpButtonRect(), FFormSide->ExpandCollapseButtonRect() })
        if (b.Left >= 0 && b.Right >= 0)
            r.Right = std::max(r.Left, std::min(r.Right, b.Left - 2));
    return r;
}

plat::TRect TZuzAdirAdoPager::GetPageRect() const
{
    plat::TRect r = ClientRect();
    if (!Horizontal(FDockAlign))
        return r;
    if (FCaption->Visible())
        r.Top += FCaption->Height();
    r.Top += FTabSettings->Height();
    if (ShowQATBelow())
        r.Bottom -= GetQATHeight();
    r.Left += GetBorderMargin() + FTabs.FPageLeftMargin;
    r.Right -= GetBorderMargin() + FTabs.FPageRightMargin;
    r.Bottom -= GetBorderMargin() + 1;
    if (IsAeroVista() && GetScenicRibbonFlag() && UseGlassTabs(false))
        r.Bottom += 1;
    if (ColorTonesMode()) {
        r.Left -= 1;
        r.Right += 1;
        r.Bottom += 1;
    }
    return r;
}

void TZuzAdirAdoPager::UpdatePageBounds(TDizPage* DizPage)
{
    if (!DizPage || FDizPages->IndexOf(DizPage) < 0 || !Horizontal(FDockAlign))
        return;
    const plat::TRect r = GetPageRect();
    DizPage->SetBounds(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
}

void TZuzAdirAdoPager::ArrangePages()
{
    for (int i = 0; i < FDizPages->Count(); ++i)
        UpdatePageBounds(FDizPages->GetItemsEx(i));
}

plat::TRect TZuzAdirAdoPager::GetTabRect(int Index) const
{
    if (Index < 0 || Index >= FDizPages->Count())
        return NoRect;
    const TDizPage* page = FDizPages->GetItemsEx(Index);
    if (!page->TabVisible())
        return NoRect;
    const plat::TRect s = GetTabsRect();
    return plat::Rect(page->TabLeft(), s.Top, page->TabLeft() + page->GetTabWidth(), s.Bottom);
}

plat::TRect TZuzAdirAdoPager::GetVisibleTabRect(int Index) const
{
    const plat::TRect t = GetTabRect(Index);
    const plat::TRect s = GetTabsRect();
    if (t.Left <= -1 && t.Right <= -1)
        return NoRect;
    if ((s.Left > t.Left && s.Left > t.Right) || (s.Right < t.Left && s.Right < t.Right))
        return NoRect;
    return plat::Rect(std::max(t.Left, s.Left), t.Top, std::min(t.Right, s.Right), t.Bottom);
}

int TZuzAdirAdoPager::TabAtPos(int X, int Y) const
{
    for (int i = 0; i < FDizPages->Count(); ++i) {
        const plat::TRect r = GetTabRect(i);
        if (r.Left != -1 && X >= r.Left && X < r.Right && Y >= r.Top && Y < r.Bottom)
            return i;
    }
    return -1;
}

int TZuzAdirAdoPager::MeasureTabWidth(int Index, int& ClientWidth)
{
    if (Index < 0 || Index >= FDizPages->Count())
        return 0;
    TDizPage* page = FDizPages->GetItemsEx(Index);
    int pad = 0;
    ClientWidth = TabCaptionWidth(*this, Index, pad) + pad;
    bool grey = false;
    if (const plat::TCustomImageList* images = TabImageList(page, grey))
        ClientWidth += images->Width() + 2;
    return ClientWidth + FTabSettings->LeftMargin() + FTabSettings->RightMargin()
        + (UseGlassTabs(true) ? 6 : 0);
}

void TZuzAdirAdoPager::UpdateTabWidth(int Index)
{
    int client = 0;
    MeasureTabWidth(Index, client);
    if (Index < 0 || Index >= FDizPages->Count())
        return;
    TDizPage* page = FDizPages->GetItemsEx(Index);
    page->SetTabClientWidth(client);
    page->SetTabRealClientWidth(client);
}

void TZuzAdirAdoPager::ResetTabSizes()
{
    FTabs.FCurrentTabSpacing = FTabSettings->Spacing();
    FTabs.FCurrentTabLeftMargin = FTabs.FCurrentGroupTabLeftMargin = FTabSettings->LeftMargin();
    FTabs.FCurrentTabRightMargin = FTabs.FCurrentGroupTabRightMargin = FTabSettings->RightMargin();
    for (int i = 0; i < FDizPages->Count(); ++i)
        UpdateTabWidth(i);
    ComputeGroupExtraMargins();
    ResetTabScroll();
}

void TZuzAdirAdoPager::ComputeGroupExtraMargins()
{
    for (int g = 0; g < FTabGroups->Count(); ++g)
        FTabGroups->Items(g)->FTabExtraXMargin = FTabGroups->Items(g)->FTabCurrentExtraXMargin = 0;
    if (ComponentState().csDesigning)
        return;
    // The group rectangles are unions of the tabs as they are placed now.
    ResetTabPositions();
    for (int g = 0; g < FTabGroups->Count(); ++g) {
        TTabGroupItem* item = FTabGroups->Items(g);
        TGroupAppearance* appearance = &item->GroupAppearance();
        if (item->DefaultAppearance() && FCurrentToolBarStyler)
            appearance = &FCurrentToolBarStyler->GroupAppearance();
        bool captionShown = true;
        bool wholeShown = true;
        plat::TRect r;
        GetTabGroupRect(g, captionShown, r, wholeShown);
        if (!captionShown || !wholeShown)
            continue;
        plat::TFont font;
        font.Assign(appearance->Font());
        int text = 0;
        if (TabTextWidth)
            text = TabTextWidth(item->Caption(), font);
        else if (Canvas())
            text
                = ribbon::MeasureTextWidth(*Canvas(), item->Caption(), item->WideCaption(), font, FAntiAlias);
        const int need = (r.Right - r.Left) - (text + 26);
        if (need >= 0)
            continue;
        int shortfall = -need;
        shortfall += shortfall % 2;
        const int tabs = std::max(1, TabGroupTabCount(g));
        item->FTabExtraXMargin = item->FTabCurrentExtraXMargin = shortfall / tabs / 2;
    }
}

void TZuzAdirAdoPager::ResetTabPositions()
{
    int x = GetTabsRect().Left;
    for (int i = 0; i < FDizPages->Count(); ++i) {
        TDizPage* page = FDizPages->GetItemsEx(i);
        if (!page->TabVisible())
            continue;
        page->SetTabLeft(x);
        x += page->GetTabWidth() + FTabs.FCurrentTabSpacing;
    }
}

void TZuzAdirAdoPager::UpdateTabPositions()
{
    int x = GetTabsRect().Left;
    bool first = true;
    for (int i = 0; i < FDizPages->Count(); ++i) {
        TDizPage* page = FDizPages->GetItemsEx(i);
        if (!page->TabVisible())
            continue;
        if (first)
            x = page->TabLeft();
        first = false;
        page->SetTabLeft(x);
        x += page->GetTabWidth() + FTabs.FCurrentTabSpacing;
    }
}

int TZuzAdirAdoPager::TotalTabsWidth() const
{
    int total = 0;
    const int count = FDizPages->Count();
    for (int i = 0; i < count; ++i) {
        const TDizPage* page = FDizPages->GetItemsEx(i);
        if (!page->TabVisible())
            continue;
        total += page->GetTabWidth();
        if (i != count - 1)
            total += FTabs.FCurrentTabSpacing;
    }
    return total;
}

int TZuzAdirAdoPager::TabGroupOfTab(int Index) const
{
    if (Index < 0 || Index >= FDizPages->Count())
        return -1;
    for (int g = 0; g < FTabGroups->Count(); ++g) {
        const TTabGroupItem* item = FTabGroups->Items(g);
        if (item->TabIndexStart() <= Index && Index <= item->TabIndexEnd())
            return g;
    }
    return -1;
}

int TZuzAdirAdoPager::TabGroupTabCount(int GroupIndex) const
{
    if (GroupIndex < 0 || GroupIndex >= FTabGroups->Count())
        return 0;
    const TTabGroupItem* item = FTabGroups->Items(GroupIndex);
    return std::abs(item->TabIndexEnd() - item->TabIndexStart()) + 1;
}

void TZuzAdirAdoPager::GetTabGroupRect(
    int GroupIndex, bool& CaptionShown, plat::TRect& Rect, bool& WholeShown)
{
    Rect = NoRect;
    if (GroupIndex < 0 || GroupIndex >= FTabGroups->Count())
        return;
    const TTabGroupItem* item = FTabGroups->Items(GroupIndex);
    const int start = item->TabIndexStart();
    const int end = item->TabIndexEnd();
    if (start < 0 || end < 0 || start > end || end >= FDizPages->Count())
        return;
    // A group starting at the first tab would lie under a visible toolbar in the caption band.
    if (start == 0 && FCollapse.FQuickAccessToolBar
        && FCollapse.FQuickAccessToolBar->QuickAccessControl().Visible())
        return;
    bool found = false;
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
    Rect.Top = GetCaptionRect().Top;
    int h = 0;
    const int spacing = FTabSettings->Spacing();
    if (spacing > 2) {
        Rect.Left -= spacing / 2;
        Rect.Right += spacing / 2;
        h = spacing / 2;
    }
    if (FCaption->Visible() && CaptionButtons() != 0) {
        const int l = GetSystemButtonsRect().Left;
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
    const plat::TControl* qat
        = FCollapse.FQuickAccessToolBar ? &FCollapse.FQuickAccessToolBar->QuickAccessControl() : nullptr;
    if (qat && !ShowQATBelow() && qat->Visible() && !FCollapse.FHideState) {
        const int barEnd = ComponentState().csDesigning ? GetQuickAccessToolBarRect().Left + qat->Width()
                                                        : qat->Left() + qat->Width();
        if (Rect.Left < barEnd && (ComponentState().csDesigning || item->TabIndexStart() < 2)) {
            Rect = NoRect;
            CaptionShown = WholeShown = false;
        }
    }
}

int TZuzAdirAdoPager::TabGroupAtPos(int X, int Y)
{
    for (int g = 0; g < FTabGroups->Count(); ++g) {
        bool caption = true;
        bool whole = true;
        plat::TRect r;
        GetTabGroupRect(g, caption, r, whole);
        if (r.Left != -1 && X >= r.Left && X < r.Right && Y >= r.Top && Y < r.Bottom)
            return g;
    }
    return -1;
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
    reserve = std::min(reserve, Width());
    plat::TRect r;
    r.Bottom = GetCaptionRect().Bottom;
    r.Top = r.Bottom - GetQATHeight();
    r.Right = Width() - reserve;
    if (!GetScenicRibbonFlag() && !ColorTonesMode()) {
        r.Left = FTabs.FDefTabMargin - 6;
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
    if (groupsLeft > 0 && groupsLeft < r.Right)
        r.Right = std::max(groupsLeft, r.Left + 60);
    return r;
}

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

void TZuzAdirAdoPager::InvalidateTab(int)
{
    // The platform repaints whole controls; a tab's rectangle repaints with the band.
    Invalidate();
}

void TZuzAdirAdoPager::ResetTabScroll()
{
    FTabs.FStartTabIndex = 0;
    FTabScroller->SetMin(0);
    FTabScroller->SetMax(0);
    FTabScroller->SetPosition(0);
    ResetTabPositions();
    UpdateScrollButtons();
}

void TZuzAdirAdoPager::TabHint(plat::THintInfo& Info)
{
    if (!ShowTabHint()) {
        Info.HintStr.clear();
        return;
    }
    const int index = FTabs.FHintPageIndex;
    if (index < 0 || index >= DizPageCount())
        return;
    TDizPage* page = GetDizPages(index);
    if (!page->TabHint().empty()) {
        Info.HintStr = page->TabHint();
        return;
    }
    const plat::TRect t = GetTabRect(index);
    int pad = 0;
    const int text = TabCaptionWidth(*this, index, pad);
    const bool cut = t.Width() - CurrentTabLeftMargin() - CurrentTabRightMargin() < text;
    Info.HintStr = cut ? page->Caption() : std::string();
}
