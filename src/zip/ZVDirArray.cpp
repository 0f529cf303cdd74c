#include "zip/ZVDirArray.h"

#include "platform/classes/SysUtils.h"
#include "platform/fs/Stream.h"
#include "zip/ZVException.h"

#include <algorithm>

TZVDirArray::~TZVDirArray() = default;

TZVHashedStringList& TZVDirArray::Keys()
{
    if (FKeysFromItems) {
        FKeysFromItems = false;
        FItemNamesList.Clear();
        for (int i = 0; i < ItemCount; ++i)
            FItemNamesList.Add(FItems[static_cast<size_t>(i)].Name);
    }
    return FItemNamesList;
}

void TZVDirArray::KeyItemNames()
{
    FItemNamesList.Clear();
    FKeysFromItems = true;
}

void TZVDirArray::SetCount(int N)
{
    // The keys stay those of the entries before the resize.
    if (N != ItemCount)
        Keys();
    // The slot count grows in steps; the slots themselves are made when first used, so a
    // small directory does not pay for a thousand empty ones. Their storage grows
    // geometrically: a directory growing one entry at a time is not copied again and again.
    if (N > FAllocItemCount) {
        AllocBy = std::min(2 * AllocBy, MaxAllocBy);
        FAllocItemCount = std::max(FAllocItemCount + AllocBy, N);
    } else if (N == 0) {
        FItems.clear();
        FItems.shrink_to_fit();
        FAllocItemCount = 0;
    }
    if (static_cast<size_t>(N) > FItems.size())
        FItems.resize(static_cast<size_t>(N));
    ItemCount = N;
}

TDirItem& TZVDirArray::AddItem()
{
    // What SetCount does for one more entry at the end of the slots, without its bookkeeping.
    if (!FKeysFromItems && ItemCount < FAllocItemCount && static_cast<size_t>(ItemCount) == FItems.size()) {
        FItems.emplace_back();
        ++ItemCount;
        return FItems.back();
    }
    SetCount(ItemCount + 1);
    return FItems[static_cast<size_t>(ItemCount - 1)];
}

TDirItem TZVDirArray::GetItem(int Index) const
{
    return ItemAt(Index);
}

const TDirItem& TZVDirArray::ItemAt(int Index) const
{
    if (Index < 0 || Index >= ItemCount)
        throw EZVException(zneGetItemIndex, nullptr);
    return FItems[static_cast<size_t>(Index)];
}

TDirItem& TZVDirArray::GetItemPtr(int Index)
{
    if (Index < 0 || Index >= ItemCount)
        throw EZVException(zneGetItemPtrIndex, nullptr);
    return FItems[static_cast<size_t>(Index)];
}

void TZVDirArray::SetNameKey(int Index, const std::string& Name)
{
    if (Index < 0 || Index >= ItemCount)
        throw EZVException(zneSetItemIndex, nullptr);
    TZVHashedStringList& keys = Keys();
    std::string key = Name;
    if (Index < keys.Count())
        keys.Update(Index, key);
    else if (Index == keys.Count())
        keys.Add(std::move(key));
    else
        throw EZVException(zneNameKeyGap, nullptr);
}

void TZVDirArray::SetItem(int Index, const TDirItem& Value)
{
    SetNameKey(Index, Value.Name);
    FItems[static_cast<size_t>(Index)] = Value; // copies the extra-field buffers
}

void TZVDirArray::SetItem(int Index, TDirItem&& Value)
{
    SetNameKey(Index, Value.Name);
    FItems[static_cast<size_t>(Index)] = std::move(Value);
}

void TZVDirArray::DeleteItem(int Index)
{
    if (Index < 0 || Index >= ItemCount)
        throw EZVException(zneDeleteItemIndex, nullptr);
    TDirItem& item = FItems[static_cast<size_t>(Index)];
    if (item.bDestroyStream && item.Source().Stream) {
        delete item.Source().Stream;
        item.MakeSource().Stream = nullptr;
    }
    // Key Index belongs to this entry even when an earlier entry has the same name.
    if (Index < Keys().Count())
        FItemNamesList.Delete(Index);
    FItems.erase(FItems.begin() + Index);
    SetCount(ItemCount - 1);
}

void TZVDirArray::DeleteItems(const std::vector<bool>& Gone)
{
    // Keys that are the entries' names stay so: the names kept are the keys kept.
    const bool keysFromItems = FKeysFromItems;
    FKeysFromItems = false;
    size_t kept = 0;
    for (size_t i = 0; i < static_cast<size_t>(ItemCount); ++i) {
        TDirItem& item = FItems[i];
        if (i < Gone.size() && Gone[i]) {
            if (item.bDestroyStream && item.Source().Stream) {
                delete item.Source().Stream;
                item.MakeSource().Stream = nullptr;
            }
            continue;
        }
        if (kept != i)
            FItems[kept] = std::move(item);
        ++kept;
    }
    if (kept == static_cast<size_t>(ItemCount)) {
        FKeysFromItems = keysFromItems;
        return;
    }
    const bool aligned = FItemNamesList.Count() == ItemCount;
    FItems.resize(kept);
    SetCount(static_cast<int>(kept));
    if (keysFromItems) {
        KeyItemNames();
        return;
    }
    if (aligned) {
        FItemNamesList.Delete(Gone);
        return;
    }
    FItemNamesList.Clear();
    for (size_t i = 0; i < kept; ++i)
        FItemNamesList.Add(FItems[i].Name);
}

bool TZVDirArray::FileExists(const std::string& FileName, int& ItemNo)
{
    ItemNo = Keys().IndexOf(FileName);
    return ItemNo >= 0;
}

void TZVDirArray::SetItemName(int Index, const std::string& Name)
{
    TDirItem& item = FItems.at(static_cast<size_t>(Index));
    const int found = Keys().IndexOf(item.Name);
    if (found < 0)
        FItemNamesList.Add(Name);
    else if (found != Index)
        throw EZVException(zneNameTaken, nullptr);
    else
        FItemNamesList.Update(Index, Name);
    // The bytes the archive holds stay what they were.
    if (item.StoredAsName) {
        item.StoredName = item.Name;
        item.StoredAsName = false;
    }
    item.Name = Name;
}

void TZVDirArray::Clear()
{
    for (int i = 0; i < ItemCount; ++i)
        FItems[static_cast<size_t>(i)].ExtraFields.clear();
    ItemCount = 0;
    FItemNamesList.Clear();
    FKeysFromItems = false;
}

void TZVDirArray::Assign(const TZVDirArray& Other)
{
    if (&Other == this)
        return;
    Clear();
    if (Other.FKeysFromItems) {
        FItems.assign(Other.FItems.begin(), Other.FItems.begin() + Other.Count());
        SetCount(Other.Count());
        KeyItemNames();
        return;
    }
    if (Other.FItemNamesList.Count() != Other.Count()) {
        SetCount(Other.Count());
        for (int i = 0; i < Other.Count(); ++i)
            SetItem(i, Other.FItems[static_cast<size_t>(i)]);
        return;
    }
    // The entries are copied in one go and the other index's keys taken as they are; the lookup
    // table follows at the first lookup.
    FItems.assign(Other.FItems.begin(), Other.FItems.begin() + Other.Count());
    SetCount(Other.Count());
    FItemNamesList.Assign(Other.FItemNamesList);
}

void TZVDirArray::Append(const TZVDirArray& Other)
{
    const int start = ItemCount;
    const int n = Other.Count();
    SetCount(start + n);
    for (int i = 0; i < n; ++i)
        SetItem(start + i, Other.FItems[static_cast<size_t>(i)]);
}

void TZVDirArray::ClearTags()
{
    for (int i = 0; i < ItemCount; ++i)
        FItems[static_cast<size_t>(i)].Tagged = false;
}
