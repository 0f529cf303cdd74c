// The pager's page list in tab order and the one active page: joining, leaving and moving pages,
// the change of the active page with its events, the page lookups, and the pages' compacting.
#include "ui/ribbon/pager/PagerFormSidePart.h"
#include "ui/ribbon/pager/RibbonPager.h"

#include "ui/ribbon/pager/RibbonPage.h"

#include "ui/controls/DizGlowButton.h"

#include "platform/forms/CustomControl.h"

int TZuzAdirAdoPager::AddDizPage(TDizPage* DizPage)
{
    if (!DizPage)
        return -1;
    int index = FDizPages->IndexOf(DizPage);
    if (index < 0)
        index = FDizPages->Add(DizPage);
    DizPage->JoinedPager(this);
    UpdatePageBounds(DizPage);
    if (index != ActivePageIndex())
        DizPage->SetVisible(false);
    InvalidateTab(-1);
    if (TDizPage* active = ActivePage())
        active->BringToFront();
    ResetTabSizes();
    FTabRow.UpdateTabPositions();
    ResetTabScroll();
    return index;
}

int TZuzAdirAdoPager::AddDizPage(const std::string& PageCaption)
{
    auto* page = new TDizPage(this);
    page->SetCaption(PageCaption);
    return AddDizPage(page);
}

void TZuzAdirAdoPager::RemoveDizPage(TDizPage* DizPage)
{
    const int index = FDizPages->IndexOf(DizPage);
    if (index < 0)
        return;
    const int active = ActivePageIndex();
    FDizPages->Delete(index);
    DizPage->LeftPager();
    // Not a change anyone may veto: the active page keeps its place in the list, and when the
    // active page itself leaves, the next page with a usable tab (or none) takes over.
    if (index > active) {
        ResetTabSizes();
        return;
    }
    if (index < active) {
        FTabRow.SetActiveTab(active - 1);
        ResetTabSizes();
        return;
    }
    FTabRow.SetActiveTab(-1);
    if (!DizPage->ComponentState().csDestroying)
        DizPage->SetVisible(false);
    int next = -1;
    const int count = FDizPages->Count();
    for (int step = 0; step < count && next < 0; ++step) {
        const int i = (index + step) % count;
        TDizPage* page = FDizPages->GetItemsEx(i);
        if (page->TabVisible() && page->TabEnabled())
            next = i;
    }
    ResetTabSizes();
    InvalidateTab(-1);
    if (next < 0)
        return;
    FTabRow.SetActiveTab(next);
    TDizPage* page = FDizPages->GetItemsEx(next);
    page->SetVisible(true);
    page->BringToFront();
    // While the pager or its owner goes, the form frees its parts in an order no handler can
    // know: nobody hears of a page change then.
    if (ComponentState().csDestroying || (Owner() && Owner()->ComponentState().csDestroying))
        return;
    if (OnChange)
        OnChange(this);
    if (OnTabChanged)
        OnTabChanged(this);
}

void TZuzAdirAdoPager::RemoveDetachedPage(TDizPage* DizPage)
{
    if (FDizPages->IndexOf(DizPage) >= 0)
        RemoveDizPage(DizPage);
}

void TZuzAdirAdoPager::MoveDizPage(int CurIndex, int NewIndex)
{
    const int count = FDizPages->Count();
    if (CurIndex < 0 || CurIndex >= count || NewIndex < 0 || NewIndex >= count)
        return;
    // The active page stays active under its new index; nothing is asked or announced.
    TDizPage* active = ActivePage();
    FDizPages->Move(CurIndex, NewIndex);
    FTabRow.SetActiveTab(active ? FDizPages->IndexOf(active) : -1);
    FTabRow.UpdateTabPositions();
    FTabRow.UpdateScrollButtons();
    InvalidateTab(-1);
}

TDizPage* TZuzAdirAdoPager::ActivePage() const
{
    const int i = ActivePageIndex();
    return i >= 0 && i < FDizPages->Count() ? FDizPages->GetItemsEx(i) : nullptr;
}

void TZuzAdirAdoPager::SetActivePage(TDizPage* Value)
{
    const int index = FDizPages->IndexOf(Value);
    if (index >= 0)
        SetActivePageIndex(index);
}

void TZuzAdirAdoPager::ChangeActivePage(int Index)
{
    if (Index < 0 || Index >= FDizPages->Count() || Index == ActivePageIndex())
        return;
    bool allow = true;
    if (OnChanging)
        OnChanging(this, ActivePageIndex(), Index, allow);
    if (!allow)
        return;
    if (TDizPage* old = ActivePage()) {
        old->HideCompactWindowOfZuzAdirAdos();
        old->SetVisible(false);
        FFormSide->FreeMinimizedRibbonWindow();
    }
    FTabRow.SetActiveTab(Index);
    TDizPage* page = FDizPages->GetItemsEx(Index);
    page->SetVisible(true);
    page->BringToFront();
    if (OnChange)
        OnChange(this);
}

void TZuzAdirAdoPager::SetActivePageIndex(int Value)
{
    const int old = ActivePageIndex();
    ChangeActivePage(Value);
    InvalidateTab(-1);
    // Only a real change is announced: a veto or an index out of range changes nothing.
    if (ActivePageIndex() != old && OnTabChanged)
        OnTabChanged(this);
}

TDizPage* TZuzAdirAdoPager::FindNextPage(TDizPage* CurPage, bool GoForward, bool CheckTabVisible) const
{
    const int count = FDizPages->Count();
    int index = CurPage ? FDizPages->IndexOf(CurPage) : -1;
    if (index < 0)
        return nullptr;
    for (int step = 0; step < count - 1; ++step) {
        index = GoForward ? (index + 1) % count : (index - 1 + count) % count;
        TDizPage* page = FDizPages->GetItemsEx(index);
        if (!CheckTabVisible || page->TabVisible())
            return page;
    }
    return nullptr;
}

void TZuzAdirAdoPager::SelectNextPage(bool GoForward)
{
    const int active = ActivePageIndex();
    const int count = FDizPages->Count();
    if (active < 0)
        return;
    int index = active;
    for (int step = 0; step < count - 1; ++step) {
        index = GoForward ? (index + 1) % count : (index - 1 + count) % count;
        TDizPage* page = FDizPages->GetItemsEx(index);
        if (index != active && page->TabVisible() && page->TabEnabled()) {
            SetActivePageIndex(index);
            return;
        }
    }
}

void TZuzAdirAdoPager::NextActivePage()
{
    for (int i = ActivePageIndex() + 1; i < FDizPages->Count(); ++i) {
        TDizPage* page = FDizPages->GetItemsEx(i);
        if (page->TabEnabled() && page->TabVisible()) {
            SetActivePageIndex(i);
            return;
        }
    }
}

void TZuzAdirAdoPager::PrevActivePage()
{
    if (ActivePageIndex() < 0)
        return;
    for (int i = ActivePageIndex() - 1; i >= 0; --i) {
        TDizPage* page = FDizPages->GetItemsEx(i);
        if (page->TabEnabled() && page->TabVisible()) {
            SetActivePageIndex(i);
            return;
        }
    }
}

void TZuzAdirAdoPager::EndUpdate()
{
    if (FUpdateCount < 1)
        return;
    if (--FUpdateCount == 0)
        Invalidate();
}

void TZuzAdirAdoPager::SetAutoCompactToolBars(bool Value)
{
    if (Value == FAutoCompactToolBars)
        return;
    FAutoCompactToolBars = Value;
    if (!Value)
        return;
    for (int i = 0; i < DizPageCount(); ++i) {
        GetDizPages(i)->ArrangeToolBars();
        GetDizPages(i)->UpdateAllToolBars();
    }
}
