#pragma once
// A toolbar's own saved place as a plain record, read and checked before the toolbar moves: its
// name and state as saved, its floating place, size and rows, whether it is shown, and whether each
// of its named controls is shown. The values are the toolbar's ("<Name>.<Key>") in a section that
// the toolbars of a form share, so only they are read. One of them that is damaged (no number, out
// of range, given twice, a saved name that is not text) refuses the toolbar's values whole with its
// reason; a missing value keeps the toolbar's present one.

#include "ui/ribbon/unit/SavedValues.h"

#include "platform/canvas/Types.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

// The cap of a saved place and size either way, in screen pixels: beyond any desktop. A place
// within it but on no screen is moved onto one as the toolbar floats (ReachableFloatingBounds).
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

// Where a floating window restored at Bounds stands so that the user can reach it: at Bounds when
// one of WorkAreas shows a grabbable piece of its Handle (the caption without its buttons, in the
// window's own pixels): at least twice the handle's height along it, or all of it when shorter,
// and half its height across. Else the window moves the least it must to lie inside the work
// area nearest it, its top-left corner first when it is larger than the area. Without work
// areas (no screen) it stays.
plat::TRect ReachableFloatingBounds(
    const plat::TRect& Bounds, const plat::TRect& Handle, const std::vector<plat::TRect>& WorkAreas);
