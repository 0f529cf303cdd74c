// A floating toolbar's rows (how many are possible, how large the toolbar is for a count) and the
// toolbar's own saved state: its floating place and rows and the visibility of its named controls.
#include "ui/ribbon/dock/DockPanel.h"
#include "ui/ribbon/dock/FloatingWindow.h"
#include "ui/ribbon/dock/ToolBarDocking.h"
#include "ui/ribbon/toolbar/CustomToolBar.h"

#include "platform/classes/Log.h"
#include "platform/classes/SysUtils.h"
#include "platform/forms/Monitors.h"

#include <algorithm>
#include <exception>

namespace {

// A saved place on no screen is moved onto the nearest work area.
plat::TPoint OnSomeScreen(plat::TPoint P, int Width, int Height)
{
    for (const plat::TMonitor& m : plat::Monitors())
        if (P.X >= m.BoundsRect.Left && P.X < m.BoundsRect.Right && P.Y >= m.BoundsRect.Top
            && P.Y < m.BoundsRect.Bottom)
            return P;
    const plat::TMonitor m = plat::MonitorFromPoint(P);
    const plat::TRect& w = m.WorkareaRect;
    if (w.IsEmpty())
        return P;
    return plat::TPoint { std::clamp(P.X, w.Left, std::max(w.Left, w.Right - Width)),
        std::clamp(P.Y, w.Top, std::max(w.Top, w.Bottom - Height)) };
}

} // namespace

int TToolBarDocking::GetMaxFloatingRows() const
{
    const int n = FBar.ToolBarControlCount();
    int longest = 0;
    for (int i = 0; i < n; ++i)
        longest = std::max(longest, ControlLength(FBar.ToolBarControls(i)));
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
    int len = std::max(longest + 4, MinLength);
    int slack = len;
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
        if (r > R) {
            len += 10;
            continue;
        }
        Thickness = r * SizeAtDock + CaptionHeight;
        if (r > 1) {
            slack = std::min(slack, len - pos - 2);
            len -= slack;
        }
        Length = len;
        return;
    }
}

} // namespace

void TToolBarDocking::CalcFloatingSize(int& Thickness, int& Length) const
{
    std::vector<int> lengths;
    for (int i = 0; i < FBar.ToolBarControlCount(); ++i)
        if (const plat::TControl* c = FBar.ToolBarControls(i); c->Visible())
            lengths.push_back(ControlLength(c));
    MeasureFloating(lengths, std::max(1, FFloating.FFloatingRows), FBar.MinLength(), FBar.SizeAtDock(),
        FBar.CaptionHeight(), Thickness, Length);
}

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

void TToolBarDocking::LoadPosition()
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
        const std::string name = store->ReadString(section, n + "Name", "");
        const int state = store->ReadInteger(section, n + "State", 0);
        if (!name.empty() && plat::SameText(name, FBar.Name()) && state == 1) {
            const int rows = store->ReadInteger(section, n + "FloatingRows", FFloating.FFloatingRows);
            const int left = store->ReadInteger(section, n + "Left", FBar.Left());
            const int top = store->ReadInteger(section, n + "Top", FBar.Top());
            const plat::TPoint at = OnSomeScreen(plat::TPoint { left, top }, FBar.Width(), FBar.Height());
            CreateFloatingWindow(at.X, at.Y, true);
            if (rows > FFloating.FFloatingRows)
                SetFloatingRows(rows);
            const bool visible = store->ReadInteger(section, n + "Visible", FBar.Visible() ? 1 : 0) != 0;
            if (visible != FBar.Visible())
                FBar.SetVisible(visible);
        }
        bool changed = false;
        for (int i = 0; i < FBar.ToolBarControlCount(); ++i) {
            plat::TControl* c = FBar.ToolBarControls(i);
            if (c->Name().empty())
                continue;
            const bool visible = store->ReadInteger(section, n + c->Name(), c->Visible() ? 1 : 0) != 0;
            if (visible != c->Visible()) {
                c->SetVisible(visible);
                changed = true;
            }
        }
        if (changed)
            FSite.ArrangeForDocking(true);
    } catch (const std::exception& e) {
        plat::LogError("Toolbar " + FBar.Name() + ": its saved place could not be read: " + e.what());
    }
    FPersistence.FPersistSettingLoaded = true;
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
        if (FBar.ToolBarState() == TToolBarState::tsFloating) {
            const plat::TPoint at = GetPosition();
            store->WriteString(section, n + "Name", FBar.Name());
            store->WriteInteger(section, n + "State", static_cast<int>(FBar.ToolBarState()));
            store->WriteInteger(section, n + "FloatingRows", FFloating.FFloatingRows);
            store->WriteInteger(section, n + "Left", at.X);
            store->WriteInteger(section, n + "Top", at.Y);
            store->WriteInteger(section, n + "Width", FBar.Width());
            store->WriteInteger(section, n + "Height", FBar.Height());
            store->WriteInteger(section, n + "Visible", FBar.Visible() ? 1 : 0);
        } else if (plat::SameText(store->ReadString(section, n + "Name", ""), FBar.Name())
            && store->ReadInteger(section, n + "State", 0) == 1) {
            store->WriteInteger(section, n + "State", static_cast<int>(FBar.ToolBarState()));
        }
        for (int i = 0; i < FBar.ToolBarControlCount(); ++i)
            if (const plat::TControl* c = FBar.ToolBarControls(i); !c->Name().empty())
                store->WriteInteger(section, n + c->Name(), c->Visible() ? 1 : 0);
    } catch (const std::exception& e) {
        plat::LogError("Toolbar " + FBar.Name() + ": its place could not be saved: " + e.what());
    }
}
