#pragma once
// The file entries of the current update, in control-file order.

#include "netupdate/NUpdate/TFileDescription.h"

#include <cstdint>
#include <memory>
#include <vector>

class TFileList {
public:
    TFileDescription& Add();
    TFileDescription& Insert(int Index);
    int Count() const { return static_cast<int>(FItems.size()); }
    TFileDescription& Items(int Index) const { return *FItems.at(static_cast<size_t>(Index)); }
    void SetItem(int Index, const TFileDescription& Value) { Items(Index) = Value; }
    // Frees the entry; the next one takes its index.
    void Delete(int Index);
    void Clear();

    // Set by the download loop to the entry being fetched.
    int FActiveItem = 0;
    // Sum of FileSize over all entries, and over the entries before FActiveItem.
    int64_t TotalSize() const;
    int64_t CompletedSize() const;

private:
    std::vector<std::unique_ptr<TFileDescription>> FItems;
};
