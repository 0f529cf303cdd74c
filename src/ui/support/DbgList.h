#pragma once
// The toolbar family's checked list of pointers to T: every list of the ribbon family is one.
// Reading or writing at an index at or past the end raises an exception with a message naming
// the access; an index below zero gets the ordinary list index error. The list never owns items.

#include <algorithm>
#include <vector>

// The raises, out of line so that every instance shares one text.
[[noreturn]] void RaiseDbgListReadError();
[[noreturn]] void RaiseDbgListWriteError();
[[noreturn]] void RaiseListIndexError(int Index);

template <typename T> class TDbgList {
public:
    int Count() const { return static_cast<int>(FItems.size()); }
    // Appends; duplicates are allowed. Answers the new item's index.
    int Add(T* Item)
    {
        FItems.push_back(Item);
        return Count() - 1;
    }
    // First occurrence, or -1.
    int IndexOf(const T* Item) const
    {
        const auto it = std::find(FItems.begin(), FItems.end(), Item);
        return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
    }
    void Delete(int Index)
    {
        if (Index < 0 || Index >= Count())
            RaiseListIndexError(Index);
        FItems.erase(FItems.begin() + Index);
    }
    // Removes the first occurrence; answers its former index, or -1 when absent.
    int Remove(const T* Item)
    {
        const int index = IndexOf(Item);
        if (index >= 0)
            Delete(index);
        return index;
    }
    void Clear() { FItems.clear(); }
    // Inserts before Index (Count appends).
    void Insert(int Index, T* Item)
    {
        if (Index < 0 || Index > Count())
            RaiseListIndexError(Index);
        FItems.insert(FItems.begin() + Index, Item);
    }
    // Takes the item at CurIndex out and puts it at NewIndex.
    void Move(int CurIndex, int NewIndex)
    {
        T* item = GetItemsEx(CurIndex);
        Delete(CurIndex);
        Insert(NewIndex, item);
    }
    // Clear, then add every item of the other list in order.
    void AssignList(const TDbgList& ListA)
    {
        if (&ListA == this)
            return;
        FItems = ListA.FItems;
    }

    // Indexed access (the list's default property).
    T* GetItemsEx(int Index) const { return FItems[Checked(Index, &RaiseDbgListReadError)]; }
    void SetItemsEx(int Index, T* Value) { FItems[Checked(Index, &RaiseDbgListWriteError)] = Value; }
    T* operator[](int Index) const { return GetItemsEx(Index); }

private:
    size_t Checked(int Index, void (*PastEnd)()) const
    {
        if (Index >= Count())
            PastEnd();
        if (Index < 0)
            RaiseListIndexError(Index);
        return static_cast<size_t>(Index);
    }

    std::vector<T*> FItems;
};
