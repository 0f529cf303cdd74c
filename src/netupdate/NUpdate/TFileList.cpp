/*
 * Owns the update's entries, each in its own heap object, so a reference from Add or Insert
 * outlives later growth of the list, until that entry is removed. FActiveItem marks progress:
 * entries before it count as completed.
 */
#include "netupdate/NUpdate/TFileList.h"

#include <algorithm>

TFileDescription& TFileList::Add()
{
    FItems.push_back(std::make_unique<TFileDescription>());
    return *FItems.back();
}

TFileDescription& TFileList::Insert(int Index)
{
    // An index outside the list is moved to the nearer end; Count() itself appends.
    const auto at = static_cast<size_t>(std::clamp(Index, 0, Count()));
    return **FItems.insert(
        FItems.begin() + static_cast<std::ptrdiff_t>(at), std::make_unique<TFileDescription>());
}

void TFileList::Delete(int Index)
{
    if (Index < 0 || Index >= Count())
        return;
    FItems.erase(FItems.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(Index)));
}

void TFileList::Clear()
{
    FItems.clear();
    FActiveItem = 0;
}

int64_t TFileList::TotalSize() const
{
    int64_t total = 0;
    for (const auto& item : FItems)
        total += item->FFileSize;
    return total;
}

int64_t TFileList::CompletedSize() const
{
    int64_t total = 0;
    for (int i = 0; i < FActiveItem && i < Count(); ++i)
        total += Items(i).FFileSize;
    return total;
}
