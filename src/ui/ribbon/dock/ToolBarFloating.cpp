// A floating toolbar's rows (how many are possible, how large the toolbar is for a count) and the
// toolbar's own saved state: its floating place and rows and the visibility of its named controls,
// read into a checked record (ToolBarPositionRecord.h) and applied only when the record is sound.
#include "ui/ribbon/dock/DockPanel.h"
#include "ui/ribbon/dock/FloatingWindow.h"
#include "ui/ribbon/dock/ToolBarDocking.h"
#include "ui/ribbon/dock/ToolBarPositionRecord.h"
#include "ui/ribbon/toolbar/CustomToolBar.h"

#include "platform/classes/Log.h"
#include "platform/classes/SysUtils.h"
#include "platform/forms/Application.h"

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

// Lays out a floating toolbar in rows and carries its place, row count and control visibility to
// and from the settings store. The row count in FFloating is shared by the size calculation,
// SetFloatingRows and saving, and GetMaxFloatingRows bounds what may be set. Loading parses the
// saved values into a checked record first; ApplyPosition then creates the floating window, sets
// its rows and moves it within reach, in that order. Saving fills the same kind of record and
// writes only the values it holds.
int TToolBarDocking::GetMaxFloatingRows() const
{
    const int n = FBar.ToolBarControlCount();
    int longest = 0;
    for (int i = 0; i < n; ++i)
        longest = std::max(longest, ControlLength(FBar.ToolBarControls(i)));
    // The narrowest row that still takes the longest control after the starting 2 pixels. Hidden
    // controls count too. Lengths 30, 20 and 20 with a MinLength of 10 give 32 and three rows: 30
    // fills the first, 20 goes into the second, and the last 20 finds only 10 left there.
    const int l = std::max(longest + 2, FBar.MinLength());
    int rows = 1, pos = 2;
    for (int i = 0; i < n; ++i) {
        const int len = ControlLength(FBar.ToolBarControls(i));
        if (len > l - pos) {
            ++rows;
            pos = 2;
        }
        pos += len;
        if (pos >= l) {
            ++rows;
            pos = 2;
        }
    }
    // A control that exactly fills its row opens another, even when it is the last one, so the
    // count can pass the number of controls: two of length 30 at width 32 count to 3 and are held
    // to 2. Without controls the answer is 1.
    return rows > 1 ? std::min(rows, n) : rows;
}

namespace {

// The floating layout of Lengths in R rows: the length and the rows used.
void MeasureFloating(const std::vector<int>& Lengths, int R, int MinLength, int SizeAtDock, int CaptionHeight,
    int& Thickness, int& Length)
{
    int longest = 0;
    for (int l : Lengths)
        longest = std::max(longest, l);
    // The 4 is 2 pixels at either end, so even the longest control fits on a fresh row at every
    // width tried.
    int len = std::max(longest + 4, MinLength);
    int slack = len;
    // Tries a width, counts the rows it needs and widens until R is enough. R must be at least 1:
    // r starts at 1, so with 0 the loop would never end. Both callers see to that.
    for (;;) {
        int pos = 2, r = 1;
        for (int l : Lengths) {
            if (l > len - pos - 2) {
                slack = std::min(slack, len - pos - 2);
                ++r;
                pos = 2;
            }
            pos += l;
            if (r > R)
                break;
        }
        // Lengths 30, 20 and 20 in two rows: width 34 needs three, so 44 is tried, where 30 stands
        // alone and 20 + 20 ends at 42, leaving just the 2 at the end.
        if (r > R) {
            len += 10;
            continue;
        }
        Thickness = r * SizeAtDock + CaptionHeight;
        // Several rows give back the room that even the fullest row leaves over. A single row
        // keeps the width the steps of 10 have reached.
        if (r > 1) {
            slack = std::min(slack, len - pos - 2);
            len -= slack;
        }
        Length = len;
        return;
    }
}

} // namespace

// The size for the present row count. Hidden controls take no room here, and a stored count below
// 1 is raised to 1 because MeasureFloating needs at least one row.
void TToolBarDocking::CalcFloatingSize(int& Thickness, int& Length) const
{
    std::vector<int> lengths;
    for (int i = 0; i < FBar.ToolBarControlCount(); ++i)
        if (const plat::TControl* c = FBar.ToolBarControls(i); c->Visible())
            lengths.push_back(ControlLength(c));
    MeasureFloating(lengths, std::max(1, FFloating.FFloatingRows), FBar.MinLength(), FBar.SizeAtDock(),
        FBar.CaptionHeight(), Thickness, Length);
}

// The size the toolbar would have in Rows rows, without changing it. All controls are measured,
// hidden ones too, as GetMaxFloatingRows counts them. On false both outputs are left untouched.
bool TToolBarDocking::CalcFloatingSizeForRows(int Rows, int& Thickness, int& Length) const
{
    if (Rows <= 0 || Rows > GetMaxFloatingRows())
        return false;
    std::vector<int> lengths;
    for (int i = 0; i < FBar.ToolBarControlCount(); ++i)
        lengths.push_back(ControlLength(FBar.ToolBarControls(i)));
    MeasureFloating(
        lengths, Rows, FBar.MinLength(), FBar.SizeAtDock(), FBar.CaptionHeight(), Thickness, Length);
    return true;
}

void TToolBarDocking::SetFloatingRows(int Value)
{
    if (Value <= 0 || Value > GetMaxFloatingRows() || Value == FFloating.FFloatingRows)
        return;
    // While the form is loading the count is only stored. Later changes also arrange the site and
    // then resize the floating window, if there is one.
    FFloating.FFloatingRows = Value;
    if (FBar.ComponentState().csLoading)
        return;
    FSite.ArrangeForDocking(true);
    if (FBar.ToolBarState() == TToolBarState::tsFloating && FFloating.FFloatingWindow)
        FFloating.FFloatingWindow->SetWindowSize();
}

plat::TPoint TToolBarDocking::GetPosition() const
{
    if (FBar.ToolBarState() == TToolBarState::tsFloating && FFloating.FFloatingWindow)
        return plat::TPoint { FFloating.FFloatingWindow->Left(), FFloating.FFloatingWindow->Top() };
    // Its window went first: the toolbar's own place is the one inside it.
    if (FBar.ToolBarState() == TToolBarState::tsFloating && FFloating.FLastWindowPlace)
        return *FFloating.FLastWindowPlace;
    return plat::TPoint { FBar.Left(), FBar.Top() };
}

// Everything from opening the store to applying the record runs inside one try, so a failure is
// logged and does not reach the caller.
void TToolBarDocking::LoadPosition()
{
    const TPersistence& p = *FPersistence.Settings;
    if (!p.Enabled() || FBar.ComponentState().csDesigning)
        return;
    const std::string& section = p.Section();
    try {
        const auto store = OpenPersistenceStore(p);
        if (!store)
            return;
        std::vector<std::string> controls;
        for (int i = 0; i < FBar.ToolBarControlCount(); ++i)
            if (const std::string& name = FBar.ToolBarControls(i)->Name(); !name.empty())
                controls.push_back(name);
        const TToolBarPositionParse read
            = ParseToolBarPosition(ReadSavedEntries(*store, section), section, FBar.Name(), controls);
        if (read.Record)
            ApplyPosition(*read.Record);
        else
            plat::LogWarning(
                "Toolbar " + FBar.Name() + ": its saved place is damaged and not used: " + read.Error);
    } catch (const std::exception& e) {
        plat::LogError("Toolbar " + FBar.Name() + ": its saved place could not be read: " + e.what());
    }
    // Set after a damaged record or a caught failure as well; the early returns, such as the one
    // for no store, leave it as it was.
    FPersistence.FPersistSettingLoaded = true;
}

void TToolBarDocking::ApplyPosition(const TToolBarPositionRecord& Record)
{
    // The place is used only if it was saved under this toolbar's own name and while floating. A
    // missing State compares unequal to 1, so it fails the test too.
    if (Record.Name && !Record.Name->empty() && plat::SameText(*Record.Name, FBar.Name())
        && Record.State == 1) {
        const int rows = Record.FloatingRows.value_or(FFloating.FFloatingRows);
        CreateFloatingWindow(Record.Left.value_or(FBar.Left()), Record.Top.value_or(FBar.Top()), true);
        // Saved rows can only raise the count, and SetFloatingRows ignores a number above what the
        // present controls allow.
        if (rows > FFloating.FFloatingRows)
            SetFloatingRows(rows);
        // Placed once it has its rows: the saved place may be on a screen there is no more.
        KeepFloatingWindowReachable();
        const bool visible = Record.Visible.value_or(FBar.Visible());
        if (visible != FBar.Visible())
            FBar.SetVisible(visible);
    }
    // Control visibility is restored whatever the saved state was. The site is arranged once after
    // all changes, and not at all if nothing changed.
    bool changed = false;
    for (int i = 0; i < FBar.ToolBarControlCount(); ++i) {
        plat::TControl* c = FBar.ToolBarControls(i);
        const auto saved = std::find_if(Record.Controls.begin(), Record.Controls.end(),
            [c](const auto& Entry) { return !c->Name().empty() && plat::SameText(Entry.first, c->Name()); });
        if (saved != Record.Controls.end() && saved->second != c->Visible()) {
            c->SetVisible(saved->second);
            changed = true;
        }
    }
    if (changed)
        FSite.ArrangeForDocking(true);
}

void TToolBarDocking::KeepFloatingWindowReachable()
{
    TFloatingWindow* window = FFloating.FFloatingWindow;
    if (!window || FBar.Parent() != window)
        return;
    // The caption the user drags it by, without its buttons, in the window's pixels.
    plat::TRect handle = FBar.GetCaptionRect();
    // Each button that is shown cuts the handle off at its left edge: a caption ending at 200 with
    // buttons starting at 184 and 168 leaves a handle ending at 168.
    for (const plat::TRect& button : { FBar.GetCloseButtonRect(), FBar.GetCustomizeButtonRect() })
        if (!button.IsEmpty())
            handle.Right = std::min(handle.Right, button.Left);
    // The caption rectangle is relative to the toolbar, so the toolbar's place inside the window
    // is added.
    handle = plat::Rect(handle.Left + FBar.Left(), handle.Top + FBar.Top(), handle.Right + FBar.Left(),
        handle.Bottom + FBar.Top());
    const plat::TRect bounds = plat::Bounds(window->Left(), window->Top(), window->Width(), window->Height());
    const plat::TRect reachable = ReachableFloatingBounds(bounds, handle, plat::Screen().MonitorWorkAreas());
    if (reachable != bounds)
        window->SetBounds(reachable.Left, reachable.Top, reachable.Width(), reachable.Height());
}

void TToolBarDocking::SavePosition()
{
    const TPersistence& p = *FPersistence.Settings;
    if (!p.Enabled() || FBar.ComponentState().csDesigning)
        return;
    const std::string& section = p.Section();
    const std::string n = FBar.Name() + ".";
    try {
        const auto store = OpenPersistenceStore(p);
        if (!store)
            return;
        // What the record leaves empty is not written, so the stored value stays. A floating
        // toolbar fills it whole; one that has just stopped floating changes only State, which
        // keeps Left and Top; otherwise only the controls' visibility is written.
        TToolBarPositionRecord record;
        const int state = static_cast<int>(FBar.ToolBarState());
        if (FBar.ToolBarState() == TToolBarState::tsFloating) {
            const plat::TPoint at = GetPosition();
            record = { FBar.Name(), state, FFloating.FFloatingRows, at.X, at.Y, FBar.Width(), FBar.Height(),
                FBar.Visible(), {} };
        } else if (plat::SameText(store->ReadString(section, n + "Name", ""), FBar.Name())
            && store->ReadInteger(section, n + "State", 0) == 1) {
            // The floating place stays for the next time it floats.
            record.State = state;
        }
        for (int i = 0; i < FBar.ToolBarControlCount(); ++i)
            if (const plat::TControl* c = FBar.ToolBarControls(i); !c->Name().empty())
                record.Controls.emplace_back(c->Name(), c->Visible());
        for (const auto& [key, value] : ToolBarPositionValues(record, FBar.Name())) {
            // Name is the one text value. The others were made by std::to_string or are "1" or
            // "0", so std::stoi can read them back. Without a saved name in the record, a key
            // ending in Name can only belong to a control.
            if (record.Name && key == n + "Name")
                store->WriteString(section, key, value);
            else
                store->WriteInteger(section, key, std::stoi(value));
        }
    } catch (const std::exception& e) {
        plat::LogError("Toolbar " + FBar.Name() + ": its place could not be saved: " + e.what());
    }
}
