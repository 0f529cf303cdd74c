#pragma once
// TZVDirArray: the entries of one central directory with a hashed index of their names, kept
// aligned with the entries so that the index of a name is its entry's index. Names match exactly,
// as the file system's do: "README" and "readme" are two entries.

#include "zip/ZVHashedStringList.h"
#include "zip/ZVTypes.h"

#include <algorithm>
#include <vector>

class TZVDirArray {
public:
    TZVDirArray() { FItemNamesList.SetCaseSensitive(true); }
    ~TZVDirArray();
    TZVDirArray(const TZVDirArray&) = delete;
    TZVDirArray& operator=(const TZVDirArray&) = delete;

    int Count() const { return ItemCount; }
    // Resizing alone never touches the name index.
    void SetCount(int N);
    int AllocItemCount() const { return FAllocItemCount; }
    // Room for N entries, and one more entry made at the end: a directory read entry by entry
    // makes each slot once.
    void Reserve(int N) { FItems.reserve(static_cast<size_t>(std::max(N, 0))); }
    TDirItem& AddItem();

    TDirItem GetItem(int Index) const;
    TDirItem& GetItemPtr(int Index);
    const TDirItem& ItemAt(int Index) const;
    void SetItem(int Index, const TDirItem& Value);
    void SetItem(int Index, TDirItem&& Value);
    void DeleteItem(int Index);
    // Removes every entry whose flag in Gone is set, moving the rest down once and rebuilding
    // the name index once: a batch delete stays linear.
    void DeleteItems(const std::vector<bool>& Gone);
    bool FileExists(const std::string& FileName, int& ItemNo);
    void SetItemName(int Index, const std::string& Name);
    void Clear();
    void Assign(const TZVDirArray& Other);
    void Append(const TZVDirArray& Other);
    void ClearTags();
    // Indexes the name of the entry at Index, filled in place through GetItemPtr (the next
    // index to key, or one keyed before).
    void SetNameKey(int Index, const std::string& Name);
    // Keys every entry by its name as it stands, the index made only when first needed: a
    // directory that is read and not searched by name never copies its names.
    void KeyItemNames();

    int AllocBy = 500;
    int deAllocBy = 100;
    int MaxAllocBy = 10000;

private:
    // Makes the index that KeyItemNames put off; every use of the index comes through here.
    TZVHashedStringList& Keys();

    std::vector<TDirItem> FItems;
    TZVHashedStringList FItemNamesList;
    bool FKeysFromItems = false; // the keys are the entries' names; FItemNamesList is empty
    int ItemCount = 0;
    int FAllocItemCount = 0;
};
