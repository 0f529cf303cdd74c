/*
 * Implements a list of untyped pointers with checked indexes. The list never frees an item, so
 * ownership stays with the caller.
 */
#include "ui/ribbon/DbgList.h"

#include "platform/classes/SysUtils.h"

#include <algorithm>

namespace {

// What the base list says about an index below zero.
[[noreturn]] void ListIndexError(int Index)
{
    throw plat::Exception("List index out of bounds (" + plat::IntToStr(Index) + ")");
}

} // namespace

int TDbgList::Add(void* Item)
{
    FItems.push_back(Item);
    return Count() - 1;
}

int TDbgList::IndexOf(const void* Item) const
{
    auto it = std::find(FItems.begin(), FItems.end(), Item);
    return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

void TDbgList::Delete(int Index)
{
    if (Index < 0 || Index >= Count())
        ListIndexError(Index);
    FItems.erase(FItems.begin() + Index);
}

int TDbgList::Remove(const void* Item)
{
    // With items A, B, A, removing A answers 0 and leaves B, A.
    const int index = IndexOf(Item);
    if (index >= 0)
        Delete(index);
    return index;
}

void TDbgList::AssignList(const TDbgList& ListA)
{
    // Without this test, assigning a list to itself would clear the items before they could be
    // copied.
    if (&ListA == this)
        return;
    Clear();
    for (void* item : ListA.FItems)
        Add(item);
}

void* TDbgList::GetItemsEx(int Index) const
{
    // The upper end is tested first and has its own message. On an empty list, index 0 fails here,
    // while -1 goes on to ListIndexError.
    if (Index >= Count())
        throw plat::Exception("Index out of bounds in list read access");
    if (Index < 0)
        ListIndexError(Index);
    return FItems[static_cast<size_t>(Index)];
}

void TDbgList::SetItemsEx(int Index, void* Value)
{
    if (Index >= Count())
        throw plat::Exception("Index out of bounds in list write access");
    if (Index < 0)
        ListIndexError(Index);
    FItems[static_cast<size_t>(Index)] = Value;
}
