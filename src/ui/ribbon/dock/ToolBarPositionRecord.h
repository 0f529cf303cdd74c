#pragma once
// A toolbar's own saved place as a plain record, read and checked before the toolbar moves: its
// name and state as saved, its floating place, size and rows, whether it is shown, and whether each
// of its named controls is shown. The values are the toolbar's ("<Name>.<Key>") in a section that
// the toolbars of a form share, so only they are read. One of them that is damaged (no number, out
// of range, given twice, a saved name that is not text) refuses the toolbar's values whole with its
// reason; a missing value keeps the toolbar's present one.

#include "ui/ribbon/unit/SavedValues.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

// The cap of a saved place and size either way, in screen pixels: beyond any desktop. A place
// within it but on no screen is moved onto one as the toolbar floats.
constexpr int MaxToolBarScreenPlace = 100000;

struct TToolBarPositionRecord {
    std::optional<std::string> Name; // the toolbar's name as saved; the place is its own only if equal
    std::optional<int> State; // a TToolBarState: 0 docked, 1 floating, 2 fixed
    std::optional<int> FloatingRows;
    std::optional<int> Left; // the floating window's place
    std::optional<int> Top;
    std::optional<int> Width;
    std::optional<int> Height;
    std::optional<bool> Visible;
    // The named controls that have a value, in the order they were asked for: shown or not.
    std::vector<std::pair<std::string, bool>> Controls;
    bool operator==(const TToolBarPositionRecord&) const = default;
};

struct TToolBarPositionParse {
    std::optional<TToolBarPositionRecord> Record;
    std::string Error; // why there is no record
};

// The values of ToolBar and of its named controls ControlNames among a section's Entries.
TToolBarPositionParse ParseToolBarPosition(const TSavedEntries& Entries, const std::string& Section,
    const std::string& ToolBar, const std::vector<std::string>& ControlNames);
// The values a toolbar writes for Record, in the order it writes them.
TSavedEntries ToolBarPositionValues(const TToolBarPositionRecord& Record, const std::string& ToolBar);
