/*
 * Holds the demo's command tables, checks saved text before it is used, and picks a window
 * rectangle among the work areas. The tables are function-local statics handed out by reference.
 * Both text checks start with Parse, which turns INI lines into a map of sections. CheckLayoutText
 * then sends that map through CheckAll, where a structural error ends the check while a bad single
 * value is erased and noted in Dropped; after an erasure the text is rebuilt from the map.
 * FitWindow and FirstWindow share AreaOf to choose the screen.
 */
#include "ui/ribbon/demo/RibbonDemoParts.h"

#include "platform/classes/SysUtils.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <sstream>

namespace demo {

using P = TDemoPicture;

// Walks the caption once. A mark before another character is skipped, while a doubled mark stands
// for a real ampersand and leaves one behind: "Save && E&xit" gives "Save & Exit".
std::string PlainCaption(const std::string& Caption)
{
    std::string out;
    for (size_t i = 0; i < Caption.size(); ++i) {
        if (Caption[i] == '&' && i + 1 < Caption.size() && Caption[i + 1] != '&')
            continue;
        if (Caption[i] == '&')
            ++i;
        out += Caption[i];
    }
    return out;
}

const std::vector<TCommand>& FileCommands()
{
    static const std::vector<TCommand> c { { "&New", P::New, "N" }, { "&Open...", P::Open, "O" },
        { "&Save", P::Save, "S" }, { "&Print...", P::Print, "P" } };
    return c;
}

// A separator is built from its caption alone, so its Picture is the constructor's default, New.
// Code that shows the list has to test Caption for "-" before it uses the picture.
const std::vector<TCommand>& EditCommands()
{
    static const std::vector<TCommand> c { { "&Undo", P::Undo, "" }, { "&Redo", P::Redo, "" }, { "-" },
        { "Cu&t", P::Cut, "" }, { "&Copy", P::Copy, "" }, { "&Paste", P::Paste, "" }, { "-" },
        { "&Find...", P::Find, "" }, { "R&eplace...", P::Replace, "" } };
    return c;
}

const std::vector<TCommand>& QuickAccessCommands()
{
    static const std::vector<TCommand> c { { "Save", P::Save, "1" }, { "Undo", P::Undo, "2" },
        { "Redo", P::Redo, "3" }, { "Quick Print", P::Print, "4" } };
    return c;
}

const std::vector<TCommand>& ToolBarCommands(const std::string& ToolBar)
{
    static const std::map<std::string, std::vector<TCommand>> bars {
        { "Standard",
            { { "New", P::New }, { "Open", P::Open }, { "Save", P::Save }, { "-" }, { "Cut", P::Cut },
                { "Copy", P::Copy }, { "Paste", P::Paste }, { "-" }, { "Undo", P::Undo }, { "Redo", P::Redo },
                { "Print", P::Print } } },
        { "Formatting",
            { { "Bold", P::Bold }, { "Italic", P::Italic }, { "Underline", P::Underline }, { "-" },
                { "Align Left", P::AlignLeft }, { "Center", P::Center }, { "Bullets", P::Bullets }, { "-" },
                { "Text Colour", P::TextColor }, { "Highlight", P::Highlight } } },
        { "Drawing",
            { { "Shapes", P::Shapes }, { "Picture", P::Picture }, { "Chart", P::Chart },
                { "Table", P::Table } } },
        { "Views", { { "Zoom", P::Zoom }, { "New Window", P::Window }, { "Gridlines", P::Gridlines } } },
        { "Find", { { "Find", P::Find }, { "Replace", P::Replace }, { "Zoom", P::Zoom } } },
        { "Tools",
            { { "Look", P::Looks }, { "Gridlines", P::Gridlines }, { "New Window", P::Window },
                { "Help", P::Help } } },
    };
    // Static because the function returns a reference: an unknown name must not leave the caller
    // with a dead local. Names match exactly, case included.
    static const std::vector<TCommand> none;
    const auto it = bars.find(ToolBar);
    return it == bars.end() ? none : it->second;
}

// ---- The layout file's check

namespace {

using TSection = std::map<std::string, std::string>;
using TSections = std::map<std::string, TSection>;

// The carriage return counts as a blank, so a file with CRLF line ends parses like one with LF.
std::string Trim(const std::string& S)
{
    const auto b = S.find_first_not_of(" \t\r");
    if (b == std::string::npos)
        return {};
    return S.substr(b, S.find_last_not_of(" \t\r") - b + 1);
}

// Accepts an optional minus and one to nine digits, nothing else: "-12" gives -12, while "", "-"
// and "+5" give no value. Nine digits fit an int, so std::stoi cannot overflow.
std::optional<int> Integer(const std::string& S)
{
    size_t i = S.empty() || S[0] != '-' ? 0 : 1;
    if (i == S.size() || S.size() - i > 9)
        return std::nullopt;
    for (size_t k = i; k < S.size(); ++k)
        if (S[k] < '0' || S[k] > '9')
            return std::nullopt;
    return std::stoi(S);
}

// Returns an empty string on success, otherwise the reason it stopped, with Out perhaps partly
// filled. Section names and keys are case-sensitive. A section that appears twice is merged, and
// the later of two equal keys wins. A value is split at its first '=', so "a=b=c" gives "a" and
// "b=c".
std::string Parse(const std::string& Text, TSections& Out)
{
    if (Text.size() > MaxLayoutFileSize)
        return "larger than " + std::to_string(MaxLayoutFileSize) + " bytes";
    if (Text.find('\0') != std::string::npos)
        return "it holds a zero byte";
    std::istringstream in(Text);
    std::string line, section;
    bool inSection = false;
    for (int n = 1; std::getline(in, line); ++n) {
        line = Trim(line);
        if (line.empty() || line[0] == ';' || line[0] == '#')
            continue;
        if (line.front() == '[') {
            if (line.back() != ']' || line.size() < 3)
                return "line " + std::to_string(n) + " is not a section";
            section = line.substr(1, line.size() - 2);
            // The lookup alone creates the section, so one without values still counts as present
            // when CheckAll looks for it.
            Out[section];
            inSection = true;
            continue;
        }
        const auto eq = line.find('=');
        if (!inSection || eq == std::string::npos || eq == 0)
            return "line " + std::to_string(n) + " is not a value";
        Out[section][Trim(line.substr(0, eq))] = Trim(line.substr(eq + 1));
    }
    return {};
}

// Key of S as an integer in [Low, High]; a message when it is missing or out of range.
std::string InRange(const TSection& S, const std::string& Section, const std::string& Key, int Low, int High)
{
    const auto it = S.find(Key);
    if (it == S.end())
        return "[" + Section + "] has no " + Key;
    const std::optional<int> v = Integer(it->second);
    if (!v || *v < Low || *v > High)
        return "[" + Section + "] " + Key + "=" + it->second.substr(0, 20) + " is out of range";
    return {};
}

// Key of S, when there, as an integer in [Low, High]; one out of range is taken out of S and
// listed in Dropped.
void DropOutOfRange(TSection& S, const std::string& Section, const std::string& Key, int Low, int High,
    std::vector<std::string>& Dropped)
{
    const auto it = S.find(Key);
    if (it == S.end())
        return;
    const std::optional<int> v = Integer(it->second);
    if (v && *v >= Low && *v <= High)
        return;
    Dropped.push_back("[" + Section + "] " + Key + "=" + it->second.substr(0, 20));
    S.erase(it);
}

// The two counts and the Name entries hold the panel together, so a fault in them ends the check.
// Place, size and visibility are optional: a bad one goes to Dropped and the toolbar stays.
std::string CheckPanel(TSections& All, const std::string& Name, const std::vector<std::string>& ToolBars,
    std::vector<std::string>& Dropped)
{
    const auto found = All.find(Name);
    if (found == All.end())
        return "section [" + Name + "] is missing";
    TSection& s = found->second;
    // The number of known toolbars caps both counts; with six of them, ToolBarCount and RowCount
    // may each be 0 to 6.
    const int most = static_cast<int>(ToolBars.size());
    for (const char* key : { "ToolBarCount", "RowCount" })
        if (std::string why = InRange(s, Name, key, 0, most); !why.empty())
            return why;
    // InRange has just shown that the key exists and holds an integer, so neither at() nor the
    // dereference can fail.
    const int count = *Integer(s.at("ToolBarCount"));
    // Entries are numbered from 1, so with a count of 2 a Name3 entry contradicts the count.
    if (s.count("Name" + std::to_string(count + 1)))
        return "[" + Name + "] names more toolbars than its count";
    for (int n = 1; n <= count; ++n) {
        const auto name = s.find("Name" + std::to_string(n));
        if (name == s.end())
            return "[" + Name + "] has no Name" + std::to_string(n);
        if (std::find(ToolBars.begin(), ToolBars.end(), name->second) == ToolBars.end())
            return "[" + Name + "] names an unknown toolbar";
        const std::string k = name->second + ".";
        const struct {
            const char* key;
            int low, high;
        } values[] = { { "Row", -1, most }, { "Left", -10000, 10000 }, { "Top", -10000, 10000 },
            { "Width", 1, 4000 }, { "Height", 1, 4000 }, { "Visible", 0, 1 } };
        for (const auto& v : values)
            DropOutOfRange(s, Name, k + v.key, v.low, v.high, Dropped);
    }
    return {};
}

// Works in two passes: the first checks the keys and notes a range for each, the second drops
// values. DropOutOfRange erases from S, which would invalidate the iterator of a loop still
// running over S. The noted keys are copies, so they outlive the erased entries.
std::string CheckToolBars(
    TSection& S, const std::vector<std::string>& ToolBars, std::vector<std::string>& Dropped)
{
    std::vector<std::pair<std::string, std::pair<int, int>>> ranged;
    for (const auto& [key, value] : S) {
        const auto dot = key.find('.');
        const std::string bar = key.substr(0, dot);
        if (dot == std::string::npos || std::find(ToolBars.begin(), ToolBars.end(), bar) == ToolBars.end())
            return "[ToolBars] has an unknown value";
        const std::string what = key.substr(dot + 1);
        if (what == "Name") {
            if (value != bar)
                return "[ToolBars] " + key + " names another toolbar";
            continue;
        }
        const struct {
            const char* key;
            int low, high;
        } values[] = { { "State", 0, 2 }, { "FloatingRows", 1, 64 }, { "Left", -10000, 10000 },
            { "Top", -10000, 10000 }, { "Width", 1, 4000 }, { "Height", 1, 4000 } };
        std::pair<int, int> range { 0, 1 }; // Visible and the controls' switches
        // A key that is not in the table keeps the range 0 to 1, so a setting with a wider range
        // needs a row there or its values are dropped.
        for (const auto& v : values)
            if (what == v.key)
                range = { v.low, v.high };
        ranged.emplace_back(key, range);
    }
    for (const auto& [key, range] : ranged)
        DropOutOfRange(S, "ToolBars", key, range.first, range.second, Dropped);
    return {};
}

// Sections and keys come out in the maps' sorted order, Name10 before Name2, and the input's
// comments and blank lines are gone. Parse reads the result back to the same map.
std::string Unparsed(const TSections& All)
{
    std::string out;
    for (const auto& [section, values] : All) {
        out += "[" + section + "]\n";
        for (const auto& [key, value] : values)
            out += key + "=" + value + "\n";
    }
    return out;
}

// Stops at the first structural error, so the order here decides which message is reported. The
// panels, Ribbon and Demo are required; ToolBars and Window may be absent.
std::string CheckAll(
    TSections& All, const std::vector<std::string>& ToolBars, int Looks, std::vector<std::string>& Dropped)
{
    for (const char* panel : { "Top", "Bottom", "Left", "Right" })
        if (std::string why = CheckPanel(All, panel, ToolBars, Dropped); !why.empty())
            return why;
    const auto ribbon = All.find("Ribbon");
    if (ribbon == All.end())
        return "section [Ribbon] is missing";
    for (const char* key : { "Minimized", "ShowQATBelow" })
        DropOutOfRange(ribbon->second, "Ribbon", key, 0, 1, Dropped);
    if (const auto bars = All.find("ToolBars"); bars != All.end())
        if (std::string why = CheckToolBars(bars->second, ToolBars, Dropped); !why.empty())
            return why;
    if (const auto window = All.find("Window"); window != All.end()) {
        // X11 places windows within 16-bit coordinates; a place off every screen is fitted at start.
        for (const char* key : { "Left", "Top" })
            DropOutOfRange(window->second, "Window", key, -32000, 32000, Dropped);
        for (const char* key : { "Width", "Height" })
            DropOutOfRange(window->second, "Window", key, 1, 32000, Dropped);
        DropOutOfRange(window->second, "Window", "Maximized", 0, 1, Dropped);
    }
    const auto look = All.find("Demo");
    if (look == All.end())
        return "section [Demo] is missing";
    // Looks are numbered from 0: with Looks at 3, the values 0 to 2 stay.
    DropOutOfRange(look->second, "Demo", "Look", 0, Looks - 1, Dropped);
    return {};
}

} // namespace

TLayoutCheck CheckLayoutText(const std::string& Text, const std::vector<std::string>& ToolBars, int Looks)
{
    TLayoutCheck check;
    TSections all;
    check.Error = Parse(Text, all);
    if (check.Error.empty())
        check.Error = CheckAll(all, ToolBars, Looks, check.Dropped);
    // An error can come after earlier sections have already dropped values, hence the clearing: a
    // caller gets an error or a usable text, not both.
    if (check.Error.empty())
        check.Text = check.Dropped.empty() ? Text : Unparsed(all);
    else
        check.Dropped.clear();
    return check;
}

// Collects a section's count and item indexes first and compares them after the inner loop, since
// the count can come last in the map's order: "Name0.ClassName" sorts before "ToolBarItemCount".
std::string CheckCustomizerText(const std::string& Text)
{
    TSections all;
    if (std::string why = Parse(Text, all); !why.empty())
        return why;
    // As the customizer reads them: keys in any case, the count in any of its number forms.
    const std::string name = "name", suffix = ".classname";
    for (const auto& [section, values] : all) {
        std::optional<long long> count;
        // A set, so that "Name1.ClassName" and "Name01.ClassName" count as one item.
        std::set<long long> items;
        for (const auto& [key, value] : values) {
            const std::string k = plat::LowerCase(key);
            if (k == "toolbaritemcount") {
                count = plat::TryStrToInt(value);
                continue;
            }
            // "Name<i>.ClassName" with a class: an item the customizer lists.
            if (k.size() <= name.size() + suffix.size() || k.rfind(name, 0) != 0 || value.empty()
                || k.compare(k.size() - suffix.size(), suffix.size(), suffix) != 0)
                continue;
            const std::string index = k.substr(name.size(), k.size() - name.size() - suffix.size());
            // Nine digits at most keep std::stoll within range; an entry with another kind of
            // index is passed over, not refused.
            if (index.size() <= 9
                && std::all_of(index.begin(), index.end(), [](char c) { return c >= '0' && c <= '9'; }))
                items.insert(std::stoll(index));
        }
        if (!count || *count <= 0)
            continue;
        // Indexes start at 0, so a count of 3 needs 0, 1 and 2. With 0, 1 and 3 only two are held
        // and the section is refused.
        const auto held = std::count_if(items.begin(), items.end(), [&](long long i) { return i < *count; });
        if (*count > held)
            return "[" + section + "] counts " + std::to_string(*count) + " items but holds "
                + std::to_string(held);
    }
    return {};
}

namespace {

// The work area that holds the most of Bounds, the first one when none holds any.
const plat::TRect& AreaOf(const plat::TRect& Bounds, const std::vector<plat::TRect>& WorkAreas)
{
    const auto shared = [&](const plat::TRect& Area) {
        const long long w = std::min(Bounds.Right, Area.Right) - std::max(Bounds.Left, Area.Left);
        const long long h = std::min(Bounds.Bottom, Area.Bottom) - std::max(Bounds.Top, Area.Top);
        // Both sides must be positive: for rectangles apart in both directions, two negative
        // lengths would multiply to a positive area.
        return w > 0 && h > 0 ? w * h : 0;
    };
    // WorkAreas must not be empty; both callers return earlier when it is. The strict comparison
    // keeps the earlier area on a tie, and so the first one when nothing overlaps. The result
    // refers into WorkAreas and lives no longer than it.
    const plat::TRect* area = &WorkAreas.front();
    for (const plat::TRect& a : WorkAreas)
        if (shared(a) > shared(*area))
            area = &a;
    return *area;
}

} // namespace

plat::TRect FitWindow(const plat::TRect& Bounds, const std::vector<plat::TRect>& WorkAreas)
{
    if (WorkAreas.empty())
        return Bounds;
    const plat::TRect& area = AreaOf(Bounds, WorkAreas);
    const int width = std::min(Bounds.Width(), area.Width());
    const int height = std::min(Bounds.Height(), area.Height());
    // The size is settled before the place: with width no larger than the area's, the upper limit
    // is not below the lower one, as std::clamp requires. On an area from 0 to 1920, a window 400
    // wide at 1800 moves to 1520.
    const int left = std::clamp(Bounds.Left, area.Left, area.Right - width);
    const int top = std::clamp(Bounds.Top, area.Top, area.Bottom - height);
    return plat::Bounds(left, top, width, height);
}

plat::TRect FirstWindow(const plat::TRect& Wanted, const std::vector<plat::TRect>& WorkAreas)
{
    if (WorkAreas.empty())
        return Wanted;
    const plat::TRect& area = AreaOf(Wanted, WorkAreas);
    if (Wanted.Width() <= area.Width() && Wanted.Height() <= area.Height())
        return FitWindow(Wanted, WorkAreas);
    // One side too large brings both here, and the wanted place no longer counts. The product
    // comes first because 9 / 10 alone is 0 in integers. For 2000 x 600 on a 1920 x 1080 area at
    // the origin, the result is 1728 x 600 at 96, 240.
    const int width = std::min(Wanted.Width(), area.Width() * 9 / 10);
    const int height = std::min(Wanted.Height(), area.Height() * 9 / 10);
    return plat::Bounds(
        area.Left + (area.Width() - width) / 2, area.Top + (area.Height() - height) / 2, width, height);
}

} // namespace demo
