#pragma once
// The ribbon's saved state as a plain record, read and checked before the pager changes: whether it
// was collapsed to its tab row and whether the quick access toolbar stood below it. A value that is
// not 0 or 1, or a key given twice, refuses the section whole; a missing value keeps the present one.

#include "ui/ribbon/unit/SavedValues.h"

#include <optional>
#include <string>

struct TRibbonStateRecord {
    std::optional<bool> Minimized;
    std::optional<bool> ShowQATBelow;
    bool operator==(const TRibbonStateRecord&) const = default;
};

struct TRibbonStateParse {
    std::optional<TRibbonStateRecord> Record;
    std::string Error; // why there is no record
};

TRibbonStateParse ParseRibbonState(const TSavedEntries& Entries, const std::string& Section);
