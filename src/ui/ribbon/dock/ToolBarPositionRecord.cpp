#include "ui/ribbon/dock/ToolBarPositionRecord.h"
#include "ui/ribbon/dock/DockLayoutRecord.h"

#include "platform/classes/SysUtils.h"
#include "platform/classes/Utf8.h"

#include <algorithm>

namespace {

constexpr int Most = MaxDockLayoutCount;

// Text without control characters: what a toolbar's name can be.
bool IsName(const std::string& S)
{
    return plat::IsValidUtf8(S) && std::none_of(S.begin(), S.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7f;
    });
}

} // namespace

TToolBarPositionParse ParseToolBarPosition(const TSavedEntries& Entries, const std::string& Section,
    const std::string& ToolBar, const std::vector<std::string>& ControlNames)
{
    // The other toolbars' values in the shared section are theirs to check.
    const std::string prefix = ToolBar + ".";
    TSavedEntries own;
    for (const auto& entry : Entries)
        if (entry.first.size() > prefix.size()
            && plat::SameText(entry.first.substr(0, prefix.size()), prefix))
            own.push_back(entry);
    TSavedValues values(own, Section);
    TToolBarPositionRecord record;
    record.Name = values.Text(prefix + "Name");
    if (record.Name && !IsName(*record.Name))
        values.Refuse(prefix + "Name is not a toolbar's name");
    record.State = values.Integer(prefix + "State", 0, 2);
    record.FloatingRows = values.Integer(prefix + "FloatingRows", 1, Most);
    constexpr int screen = MaxToolBarScreenPlace;
    record.Left = values.Integer(prefix + "Left", -screen, screen);
    record.Top = values.Integer(prefix + "Top", -screen, screen);
    record.Width = values.Integer(prefix + "Width", 0, screen);
    record.Height = values.Integer(prefix + "Height", 0, screen);
    if (const std::optional<int> visible = values.Integer(prefix + "Visible", 0, 1))
        record.Visible = *visible != 0;
    for (const std::string& name : ControlNames)
        if (const std::optional<int> visible = values.Integer(prefix + name, 0, 1))
            record.Controls.emplace_back(name, *visible != 0);
    if (values.Refused())
        return { std::nullopt, values.Error() };
    return { std::move(record), {} };
}

TSavedEntries ToolBarPositionValues(const TToolBarPositionRecord& Record, const std::string& ToolBar)
{
    TSavedEntries out;
    const std::string prefix = ToolBar + ".";
    if (Record.Name)
        out.emplace_back(prefix + "Name", *Record.Name);
    const auto add = [&](const char* What, const std::optional<int>& V) {
        if (V)
            out.emplace_back(prefix + What, std::to_string(*V));
    };
    add("State", Record.State);
    add("FloatingRows", Record.FloatingRows);
    add("Left", Record.Left);
    add("Top", Record.Top);
    add("Width", Record.Width);
    add("Height", Record.Height);
    if (Record.Visible)
        out.emplace_back(prefix + "Visible", *Record.Visible ? "1" : "0");
    for (const auto& [name, visible] : Record.Controls)
        out.emplace_back(prefix + name, visible ? "1" : "0");
    return out;
}
