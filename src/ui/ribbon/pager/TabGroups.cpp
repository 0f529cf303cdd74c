/*
 * Keeps an ordered, owned list of tab groups and passes changes upward: an item's writer or its
 * group appearance calls the item's Changed, which calls the collection's, which fires OnChange.
 * An item reaches the collection, and through it the pager, by a plain back pointer that is cut
 * before the item is destroyed. Copying a collection rebuilds it from new items.
 */
#include "ui/ribbon/pager/TabGroups.h"

#include "ui/ribbon/pager/RibbonPager.h"

#include "ui/foundation/GPColor.h"

#include <algorithm>

TTabGroupItem::TTabGroupItem(TTabGroups* Collection)
    : FCollection(Collection)
    , FGroupAppearance(std::make_unique<TGroupAppearance>())
{
    FGroupAppearance->OnChange = [this](plat::TObject*) { Changed(); };
}

TTabGroupItem::~TTabGroupItem()
{
    // The appearance outlives this body and its callback captures the item, so the callback is cut
    // first.
    FGroupAppearance->OnChange = nullptr;
}

void TTabGroupItem::Assign(const plat::TPersistent* Source)
{
    const auto* s = dynamic_cast<const TTabGroupItem*>(Source);
    if (!s) {
        plat::TPersistent::Assign(Source);
        return;
    }
    SetCaption(s->FCaption);
    SetImageIndex(s->FImageIndex);
    SetTabIndexStart(s->FTabIndexStart);
    SetTabIndexEnd(s->FTabIndexEnd);
    Tag = s->Tag;
    Object = s->Object;
}

void TTabGroupItem::Changed()
{
    if (FCollection)
        FCollection->Changed();
}

int TTabGroupItem::Index() const
{
    return FCollection ? FCollection->IndexOf(this) : -1;
}

void TTabGroupItem::SetCustomColor(plat::TColor Value)
{
    // The order matters: the styler's group appearance is copied in first and the one colour then
    // written over it; the other way round the copy would wipe the colour out.
    SetDefaultAppearance(false);
    TZuzAdirAdoPager* pager = FCollection ? FCollection->Owner() : nullptr;
    if (pager && pager->CurrentToolBarStyler())
        FGroupAppearance->Assign(&pager->CurrentToolBarStyler()->GroupAppearance());
    FGroupAppearance->SetBorderColor(Value);
    if (GetScenicRibbonFlag()) {
        FGroupAppearance->SetColor(Value);
        FGroupAppearance->SetColorTo(Value);
        FGroupAppearance->SetColorMirror(Value);
    }
    FGroupAppearance->SetColorMirrorTo(Value);
    TCustomTabAppearance& tab = FGroupAppearance->TabAppearance();
    tab.SetBorderColorSelectedHot(Value);
    tab.SetBorderColorDown(Value);
    tab.SetBorderColorSelected(Value);
    tab.SetBorderColorHot(Value);
}

TTabGroups::TTabGroups(TZuzAdirAdoPager* AOwner)
    : FOwner(AOwner)
{
}

TTabGroups::~TTabGroups()
{
    OnChange = nullptr;
    for (auto& item : FItems)
        item->LeaveCollection();
}

void TTabGroups::Assign(const plat::TPersistent* Source)
{
    const auto* s = dynamic_cast<const TTabGroups*>(Source);
    if (!s) {
        plat::TPersistent::Assign(Source);
        return;
    }
    // Clearing would destroy the very items about to be copied.
    if (s == this)
        return;
    Clear();
    for (const auto& item : s->FItems)
        Add()->Assign(item.get());
}

TTabGroupItem* TTabGroups::Add()
{
    return Insert(Count());
}

TTabGroupItem* TTabGroups::Insert(int Index)
{
    // With 3 items, an index of 7 becomes 3 and -1 becomes 0.
    Index = std::clamp(Index, 0, Count());
    auto* item = new TTabGroupItem(this);
    FItems.insert(FItems.begin() + Index, std::unique_ptr<TTabGroupItem>(item));
    // The initial values through the writers, once the item sits in its collection: each one
    // that differs from the made item's tells the pager.
    item->SetCaption("");
    // A made item starts with 0 in these three fields, so the -1 values raise three notifications.
    item->SetImageIndex(-1);
    item->SetTabIndexStart(-1);
    item->SetTabIndexEnd(-1);
    item->SetCaptionAlignment(plat::TAlignment::taLeftJustify);
    item->SetDefaultAppearance(true);
    item->FTabExtraXMargin = 0;
    item->FTabCurrentExtraXMargin = 0;
    return item;
}

void TTabGroups::Delete(int Index)
{
    if (Index < 0 || Index >= Count())
        return;
    std::unique_ptr<TTabGroupItem> gone = std::move(FItems[static_cast<size_t>(Index)]);
    FItems.erase(FItems.begin() + Index);
    // Already out of the list but still alive, the item is unlinked, and listeners then see the
    // shortened list.
    gone->LeaveCollection();
    Changed();
}

void TTabGroups::Clear()
{
    while (Count() > 0)
        Delete(Count() - 1);
}

int TTabGroups::IndexOf(const TTabGroupItem* Item) const
{
    for (int i = 0; i < Count(); ++i)
        if (FItems[static_cast<size_t>(i)].get() == Item)
            return i;
    return -1;
}

void TTabGroups::Changed()
{
    if (OnChange)
        OnChange(this);
}
