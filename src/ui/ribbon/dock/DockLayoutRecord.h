#pragma once
// A dock panel's saved layout as a plain record, read and checked before any toolbar moves: the
// toolbars in saved order with their row, place, size and whether they are shown, and the counts.
// A section that is damaged (a value that is no number or out of range, a key given twice, names
// without a count, a name that is not text) is refused whole with its reason. What an older
// or hand-written layout may lack stays allowed and is left to the panel: a missing value keeps the
// toolbar's present one, a missing name is passed over, counts above the cap read as the cap.

#include "ui/ribbon/unit/SavedValues.h"

#include <optional>
#include <string>
#include <vector>

// The cap of the stored counts (toolbars, rows), and of sizes and places either way.
constexpr int MaxDockLayoutCount = 10000;

struct TDockLayoutEntry {
    std::string Name;
    std::optional<int> Row; // -1: none (a hidden toolbar)
    std::optional<int> Left;
    std::optional<int> Top;
    std::optional<int> Width;
    std::optional<int> Height;
    std::optional<bool> Visible;
    bool operator==(const TDockLayoutEntry&) const = default;
};

struct TDockLayoutRecord {
    int ToolBarCount = 0; // 0: no layout saved; the panel keeps its rows
    std::optional<int> RowCount;
    // In saved order; read back, the names Name1 .. Name<ToolBarCount> that are given and not empty.
    std::vector<TDockLayoutEntry> Entries;
    bool operator==(const TDockLayoutRecord&) const = default;
};

struct TDockLayoutParse {
    std::optional<TDockLayoutRecord> Record;
    std::string Error; // why there is no record
};

TDockLayoutParse ParseDockLayout(const TSavedEntries& Entries, const std::string& Section);
// The values a panel writes for Record, in the order it writes them.
TSavedEntries DockLayoutValues(const TDockLayoutRecord& Record);
