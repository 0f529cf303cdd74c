#pragma once
// The toolbar unit's checked pointer list: every list of the ribbon family is one. Reading or
// writing at an index at or past the end raises an exception with a message naming the access.

#include <vector>

class TDbgList {
public:
    int Count() const { return static_cast<int>(FItems.size()); }
    // Appends; duplicates are allowed. Answers the new item's index.
    int Add(void* Item);
    // First occurrence, or -1.
    int IndexOf(const void* Item) const;
    void Delete(int Index);
    // Removes the first occurrence; answers its former index, or -1 when absent.
    int Remove(const void* Item);
    void Clear() { FItems.clear(); }
    // Clear, then add every item of the other list in order.
    void AssignList(const TDbgList& ListA);

    // Indexed access (the list's default property).
    void* GetItemsEx(int Index) const;
    void SetItemsEx(int Index, void* Value);
    void* operator[](int Index) const { return GetItemsEx(Index); }

private:
    std::vector<void*> FItems;
};
