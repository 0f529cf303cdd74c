/*
 * Converts a dock panel's saved key and value pairs to a layout record and back. Reading goes
 * through one TSavedValues object, which carries a refusal from step to step, so a refused layout
 * returns its error and no record. Writing gives the counts first, then each toolbar's name
 * followed by its values.
 */
#include "ui/ribbon/dock/DockLayoutRecord.h"

#include "platform/classes/SysUtils.h"
#include "platform/classes/Utf8.h"

#include <algorithm>

namespace {

constexpr int Most = MaxDockLayoutCount;

// "Name" and digits: an entry of the toolbar list.
bool IsNameKey(const std::string& Key)
{
    return Key.size() > 4 && plat::SameText(Key.substr(0, 4), "Name")
        && std::all_of(Key.begin() + 4, Key.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The number of a "Name<n>" key as the panel writes it (no sign, no leading zero); 0 for any other key.
int NameNumber(const std::string& Key)
{
    // At most five digits get past this test, so std::stoi cannot overflow: "Name12" gives 12,
    // while "Name012" and "Name0" give 0.
    if (!IsNameKey(Key) || Key[4] == '0' || Key.size() > 9)
        return 0;
    return std::stoi(Key.substr(4));
}

// Text without control characters: what a toolbar's name can be.
bool IsName(const std::string& S)
{
    return plat::IsValidUtf8(S) && std::none_of(S.begin(), S.end(), [](char c) {
        // Where char is signed, the bytes of non-ASCII letters are negative and would count as
        // below 0x20 without this conversion.
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7f;
    });
}

} // namespace

TDockLayoutParse ParseDockLayout(const TSavedEntries& Entries, const std::string& Section)
{
    TSavedValues values(Entries, Section);
    TDockLayoutRecord layout;
    const std::optional<int> count = values.Count("ToolBarCount", Most);
    if (!count && !values.Refused()
        && std::any_of(Entries.begin(), Entries.end(), [](const auto& e) { return IsNameKey(e.first); }))
        values.Refuse("names toolbars but has no ToolBarCount");
    layout.ToolBarCount = count.value_or(0);
    layout.RowCount = values.Count("RowCount", Most);
    // The names in their order, found among the entries rather than asked for one number after another
    // up to a count that may be the cap.
    std::vector<std::pair<int, std::string>> names;
    for (const auto& [key, value] : Entries)
        if (const int n = NameNumber(key); n >= 1 && n <= layout.ToolBarCount && !value.empty())
            names.emplace_back(n, value);
    // Sorting by number puts 2 before 10 whatever the order of the entries. Gaps are accepted:
    // with a count of 3, Name1 and Name3 alone give two entries.
    std::sort(names.begin(), names.end());
    for (const auto& [n, name] : names) {
        if (values.Refused())
            break;
        const std::string key = "Name" + std::to_string(n);
        if (!IsName(name)) {
            values.Refuse(key + " is not a toolbar's name");
            break;
        }
        const std::string k = name + ".";
        TDockLayoutEntry e;
        e.Name = name;
        e.Row = values.Integer(k + "Row", -1, Most - 1);
        e.Left = values.Integer(k + "Left", -Most, Most);
        e.Top = values.Integer(k + "Top", -Most, Most);
        e.Width = values.Integer(k + "Width", 0, Most);
        e.Height = values.Integer(k + "Height", 0, Most);
        if (const std::optional<int> visible = values.Integer(k + "Visible", 0, 1))
            e.Visible = *visible != 0;
        layout.Entries.push_back(std::move(e));
    }
    // Also catches a refusal raised while the last entry was read, which the test at the top of
    // the loop no longer sees.
    if (values.Refused())
        return { std::nullopt, values.Error() };
    return { std::move(layout), {} };
}

// Names are renumbered from 1 without gaps, while ToolBarCount is written as the record holds it
// and may exceed the number of entries. An unset value gets no key, which keeps it distinct from a
// saved 0.
TSavedEntries DockLayoutValues(const TDockLayoutRecord& Record)
{
    TSavedEntries out;
    out.emplace_back("ToolBarCount", std::to_string(Record.ToolBarCount));
    if (Record.RowCount)
        out.emplace_back("RowCount", std::to_string(*Record.RowCount));
    int n = 1;
    for (const TDockLayoutEntry& e : Record.Entries) {
        out.emplace_back("Name" + std::to_string(n++), e.Name);
        const auto add = [&](const char* What, const std::optional<int>& V) {
            if (V)
                out.emplace_back(e.Name + "." + What, std::to_string(*V));
        };
        add("Row", e.Row);
        add("Left", e.Left);
        add("Top", e.Top);
        add("Width", e.Width);
        add("Height", e.Height);
        if (e.Visible)
            out.emplace_back(e.Name + ".Visible", *e.Visible ? "1" : "0");
    }
    return out;
}
