/*
 * Turns saved entries into a checked toolbar record and back, and finds a reachable place for a
 * restored floating window. Parsing picks out one toolbar's entries, reads each through a range
 * check and returns either a full record or an error. Writing is the reverse and leaves out what
 * the record does not hold. The placement works on plain rectangles alone, so it needs neither a
 * window nor a screen.
 */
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
    // The cast matters where char is signed: the bytes of a non-ASCII UTF-8 letter would be
    // negative and pass for control characters.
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
    // The dot belongs to the comparison: for a toolbar Main, "Main.Left" is taken and "Main2.Left"
    // is not. A key that is nothing but "Main." is skipped as well, since no value name follows.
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
    // The condition asks whether a value was saved, not whether it is 1, so a saved 0 enters the
    // record as false. The controls below are read the same way.
    if (const std::optional<int> visible = values.Integer(prefix + "Visible", 0, 1))
        record.Visible = *visible != 0;
    for (const std::string& name : ControlNames)
        if (const std::optional<int> visible = values.Integer(prefix + name, 0, 1))
            record.Controls.emplace_back(name, *visible != 0);
    // Asked once after all values have been read, so a half-filled record is never handed out.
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
    // An empty value yields no entry. SavePosition relies on this: a record with only State set
    // gives one entry and leaves the stored place alone.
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

namespace {

// How far apart two rectangles lie, squared (0 when they touch or overlap).
long long Gap2(const plat::TRect& A, const plat::TRect& B)
{
    // The gap along one axis, 0 when the spans overlap. It is computed in 64 bits because places
    // 200000 apart would overflow an int when squared. A right edge at 100 and a left edge at 130
    // on the same height give 900.
    const long long dx = std::max(
        { 0LL, static_cast<long long>(B.Left) - A.Right, static_cast<long long>(A.Left) - B.Right });
    const long long dy = std::max(
        { 0LL, static_cast<long long>(B.Top) - A.Bottom, static_cast<long long>(A.Top) - B.Bottom });
    return dx * dx + dy * dy;
}

// The pixels two rectangles share.
long long Shared(const plat::TRect& A, const plat::TRect& B)
{
    const long long w = std::min<long long>(A.Right, B.Right) - std::max<long long>(A.Left, B.Left);
    const long long h = std::min<long long>(A.Bottom, B.Bottom) - std::max<long long>(A.Top, B.Top);
    // Both sides must be positive: two negative ones, from rectangles apart in both directions,
    // would multiply to a positive area.
    return w > 0 && h > 0 ? w * h : 0;
}

} // namespace

plat::TRect ReachableFloatingBounds(
    const plat::TRect& Bounds, const plat::TRect& Handle, const std::vector<plat::TRect>& WorkAreas)
{
    // Without a handle the whole window is one.
    const plat::TRect own = Handle.IsEmpty() ? plat::Rect(0, 0, Bounds.Width(), Bounds.Height()) : Handle;
    const plat::TRect handle = plat::Rect(
        Bounds.Left + own.Left, Bounds.Top + own.Top, Bounds.Left + own.Right, Bounds.Top + own.Bottom);
    // The least piece of the handle that must show. A handle 200 by 21 needs 42 along and 11
    // across; one only 30 wide needs all 30.
    const int along = std::min(own.Width(), 2 * own.Height());
    const int across = (own.Height() + 1) / 2;
    const plat::TRect* nearest = nullptr;
    for (const plat::TRect& area : WorkAreas) {
        if (area.IsEmpty())
            continue;
        const int w = std::min(handle.Right, area.Right) - std::max(handle.Left, area.Left);
        const int h = std::min(handle.Bottom, area.Bottom) - std::max(handle.Top, area.Top);
        // A single work area has to show the whole piece; parts on two screens are not added
        // together.
        if (w >= along && h >= across)
            return Bounds;
        // Areas that the window overlaps all have gap 0, so the one sharing more pixels wins. On a
        // full tie the earlier area stays.
        if (!nearest || Gap2(Bounds, area) < Gap2(Bounds, *nearest)
            || (Gap2(Bounds, area) == Gap2(Bounds, *nearest)
                && Shared(Bounds, area) > Shared(Bounds, *nearest)))
            nearest = &area;
    }
    if (!nearest)
        return Bounds;
    const plat::TRect& a = *nearest;
    // The inner std::max keeps the upper limit from falling below the lower one, which std::clamp
    // does not allow. In an area from 0 to 1920, a window 300 wide at 1900 moves to 1620, and one
    // 2000 wide goes to 0.
    const int left = std::clamp(Bounds.Left, a.Left, std::max(a.Left, a.Right - Bounds.Width()));
    const int top = std::clamp(Bounds.Top, a.Top, std::max(a.Top, a.Bottom - Bounds.Height()));
    return plat::Bounds(left, top, Bounds.Width(), Bounds.Height());
}
