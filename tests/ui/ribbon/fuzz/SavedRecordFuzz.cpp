/*
 * Parses arbitrary INI text into the dock layout, toolbar position and ribbon state records and
 * checks what the parsers let through. A parse must give either a record or an error, never both
 * or neither. An accepted record is turned back into key and value pairs and parsed again, and the
 * result must equal the first. The dock layout and toolbar records also have their numbers checked
 * against the caps before that round trip. No form or control is created.
 */
#include "SavedRecordFuzz.h"

#include "FuzzInputs.h"

#include "ui/ribbon/dock/DockLayoutRecord.h"
#include "ui/ribbon/dock/ToolBarPositionRecord.h"
#include "ui/ribbon/pager/RibbonStateRecord.h"

#include "platform/classes/IniFiles.h"
#include "platform/classes/SysUtils.h"

#include <string>
#include <vector>

namespace {

// The values as a store holds them once written in one pass: a key written again (names compare
// without regard to case) replaces the value where it first stood.
TSavedEntries AsStored(const TSavedEntries& Values)
{
    // The first spelling and position of a key stay and the last value wins: A=1, B=2, a=3 becomes
    // A=3, B=2. Without this the second parse would see duplicates that a store would not hold.
    TSavedEntries out;
    for (const auto& [key, value] : Values) {
        bool replaced = false;
        for (auto& [k, v] : out)
            if (plat::SameText(k, key)) {
                v = value;
                replaced = true;
                break;
            }
        if (!replaced)
            out.emplace_back(key, value);
    }
    return out;
}

// A missing value passes, since the records leave out what the text did not give. Both limits are
// included.
bool Within(const std::optional<int>& V, int Low, int High)
{
    return !V || (*V >= Low && *V <= High);
}

void CheckDockLayout(const TDockLayoutRecord& L)
{
    constexpr int most = MaxDockLayoutCount;
    testenv::fuzzRequire(L.ToolBarCount >= 0 && L.ToolBarCount <= most, "a toolbar count beyond the cap");
    testenv::fuzzRequire(Within(L.RowCount, 0, most), "a row count beyond the cap");
    // Fewer names than the count are allowed, more are not.
    testenv::fuzzRequire(
        L.Entries.size() <= static_cast<size_t>(L.ToolBarCount), "more names than the count");
    for (const TDockLayoutEntry& e : L.Entries) {
        testenv::fuzzRequire(!e.Name.empty(), "an empty name");
        // Rows count from 0, so the highest is one below the cap on the row count; -1 is accepted
        // too.
        testenv::fuzzRequire(Within(e.Row, -1, most - 1), "a row beyond the cap");
        testenv::fuzzRequire(
            Within(e.Left, -most, most) && Within(e.Top, -most, most), "a place beyond the cap");
        testenv::fuzzRequire(Within(e.Width, 0, most) && Within(e.Height, 0, most), "a size beyond the cap");
    }
}

// The toolbars of the dock panel harness and their buttons, as they read their own records.
void CheckToolBarPositions(const std::string& Text)
{
    constexpr int most = MaxDockLayoutCount;
    const std::string section = "UnDockedZuzAdirAdos";
    const TSavedEntries entries = plat::IniSectionValues(Text, section);
    // The same names as in the dock panel harness: BarA has the button BarAB0, BarD has BarDB0 to
    // BarDB3.
    for (int i = 0; i < 4; ++i) {
        const std::string bar = std::string("Bar") + static_cast<char>('A' + i);
        std::vector<std::string> controls;
        for (int k = 0; k < 1 + i; ++k)
            controls.push_back(bar + "B" + std::to_string(k));
        const TToolBarPositionParse read = ParseToolBarPosition(entries, section, bar, controls);
        // Both sides are true for a record without an error and both false for an error without a
        // record. Any other mix fails.
        testenv::fuzzRequire(read.Record.has_value() == read.Error.empty(), "a place and a reason");
        if (!read.Record)
            continue;
        const TToolBarPositionRecord& r = *read.Record;
        testenv::fuzzRequire(Within(r.State, 0, 2), "a state that is none");
        testenv::fuzzRequire(Within(r.FloatingRows, 1, most), "floating rows beyond the cap");
        constexpr int screen = MaxToolBarScreenPlace;
        testenv::fuzzRequire(
            Within(r.Left, -screen, screen) && Within(r.Top, -screen, screen), "a place beyond the cap");
        testenv::fuzzRequire(
            Within(r.Width, 0, screen) && Within(r.Height, 0, screen), "a size beyond the cap");
        testenv::fuzzRequire(r.Controls.size() <= controls.size(), "a control it does not have");
        // The round trip uses the same section, name and controls, so a difference can only come
        // from writing the record or reading it back.
        const TToolBarPositionParse again
            = ParseToolBarPosition(AsStored(ToolBarPositionValues(r, bar)), section, bar, controls);
        testenv::fuzzRequire(again.Record && *again.Record == r, "a place that does not come back");
    }
}

} // namespace

void FuzzDockLayoutRecord(const uint8_t* data, size_t size)
{
    if (size == 0)
        return;
    // The first byte is left out because the dock panel harness takes it for its switches. The
    // same input thus gives both the same text.
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    for (const char* section : { "Top", "Bottom" }) {
        const TDockLayoutParse read = ParseDockLayout(plat::IniSectionValues(text, section), section);
        testenv::fuzzRequire(read.Record.has_value() == read.Error.empty(), "a record and a reason");
        // A rejected section ends only its own turn; the other section and the toolbars are still
        // checked.
        if (!read.Record)
            continue;
        CheckDockLayout(*read.Record);
        const TDockLayoutParse again = ParseDockLayout(AsStored(DockLayoutValues(*read.Record)), section);
        testenv::fuzzRequire(
            again.Record && *again.Record == *read.Record, "a record that does not come back");
    }
    CheckToolBarPositions(text);
}

void FuzzRibbonStateRecord(const uint8_t* data, size_t size)
{
    // Here the text starts at the first byte, as there are no switches, and an empty input is
    // simply an empty text.
    const std::string text(reinterpret_cast<const char*>(data), size);
    const TRibbonStateParse read = ParseRibbonState(plat::IniSectionValues(text, "Ribbon"), "Ribbon");
    testenv::fuzzRequire(read.Record.has_value() == read.Error.empty(), "a record and a reason");
    if (!read.Record)
        return;
    TSavedEntries values;
    // Tests whether the value is present, not whether it is true. A saved false is written as 0
    // and a missing value is left out, so the comparison below also catches a parser that confuses
    // the two.
    if (read.Record->Minimized)
        values.emplace_back("Minimized", *read.Record->Minimized ? "1" : "0");
    if (read.Record->ShowQATBelow)
        values.emplace_back("ShowQATBelow", *read.Record->ShowQATBelow ? "1" : "0");
    const TRibbonStateParse again = ParseRibbonState(values, "Ribbon");
    testenv::fuzzRequire(again.Record && *again.Record == *read.Record, "a state that does not come back");
}
