// A dock panel's saved layout: which toolbar lies in which row, where, how large and whether it is
// shown. Loading reads the section into a checked record first (DockLayoutRecord.h) and applies it
// only when it and the sections of the form's other panels in the same store are sound, so a
// damaged file moves no toolbar; applying rebuilds the rows by name and takes over toolbars the
// user had moved to another dock panel of the same form. A toolbar goes only into a row that
// accepts it, and a store that cannot be read or written is reported once and leaves the layout as
// it was.
#include "ui/ribbon/dock/DockLayoutRecord.h"
#include "ui/ribbon/dock/DockPanel.h"
#include "ui/ribbon/dock/ToolBarDocking.h"
#include "ui/ribbon/toolbar/CustomToolBar.h"

#include "platform/classes/Log.h"
#include "platform/classes/ScopedRestore.h"
#include "platform/classes/SysUtils.h"
#include "platform/forms/ControlWalks.h"
#include "platform/forms/Form.h"

#include <algorithm>
#include <exception>

namespace {

constexpr int MaxStoredCount = MaxDockLayoutCount;

void FindPanels(plat::TControl* Root, const TDizDockPanel* Self, std::vector<TDizDockPanel*>& Out)
{
    for (int i = 0; i < Root->ControlCount(); ++i) {
        plat::TControl* c = Root->Controls(i);
        if (auto* panel = dynamic_cast<TDizDockPanel*>(c)) {
            if (panel != Self && std::find(Out.begin(), Out.end(), panel) == Out.end())
                Out.push_back(panel);
            continue;
        }
        FindPanels(c, Self, Out);
    }
}

bool SameStore(const TPersistence& A, const TPersistence& B)
{
    return A.Location() == B.Location() && A.Key() == B.Key();
}

// The toolbar of that name among Names, taken off the list; nullptr when there is none.
TDizCustomToolBar* TakeNamed(std::vector<TDizCustomToolBar*>& Names, const std::string& Name)
{
    for (auto it = Names.begin(); it != Names.end(); ++it)
        if (plat::SameText((*it)->Name(), Name)) {
            TDizCustomToolBar* t = *it;
            Names.erase(it);
            return t;
        }
    return nullptr;
}

// The toolbar of that name on one of Panels; nullptr when there is none.
TDizCustomToolBar* FindOnPanels(const std::vector<TDizDockPanel*>& Panels, const std::string& Name)
{
    for (const TDizDockPanel* p : Panels)
        for (int i = 0; i < p->ZuzAdirAdoCount(); ++i)
            if (plat::SameText(p->ZuzAdirAdos(i)->Name(), Name))
                return p->ZuzAdirAdos(i);
    return nullptr;
}

struct TEntryBounds {
    int Left, Top, Width, Height;
};

// A layout entry's bounds, the toolbar's own where the entry names none.
TEntryBounds BoundsOf(const TDockLayoutEntry& E, const TDizCustomToolBar& T)
{
    return { E.Left.value_or(T.Left()), E.Top.value_or(T.Top()), E.Width.value_or(T.Width()),
        E.Height.value_or(T.Height()) };
}

// The bounds given to the toolbar past its docking's guard, within what may be stored and its
// constraints; only those that differ are set.
void SetStoredBounds(TDizCustomToolBar& T, const TEntryBounds& B)
{
    plat::TScopedRestore<bool> bypass(Docking(T).AllowBoundChange(), true);
    const int width = T.Constraints().ClampWidth(std::clamp(B.Width, 0, MaxStoredCount));
    const int height = T.Constraints().ClampHeight(std::clamp(B.Height, 0, MaxStoredCount));
    const int left = std::clamp(B.Left, -MaxStoredCount, MaxStoredCount);
    const int top = std::clamp(B.Top, -MaxStoredCount, MaxStoredCount);
    if (width != T.Width())
        T.SetWidth(width);
    if (left != T.Left())
        T.SetLeft(left);
    if (top != T.Top())
        T.SetTop(top);
    if (height != T.Height())
        T.SetHeight(height);
}

} // namespace

std::vector<TDizDockPanel*> TDizDockPanel::OtherPanelsOfForm() const
{
    std::vector<TDizDockPanel*> panels;
    if (plat::TForm* form = plat::FindAncestor<plat::TForm>(this))
        FindPanels(form, this, panels);
    return panels;
}

void TDizDockPanel::SaveToolBarsPosition()
{
    if (FPersistence->Key().empty() || FPersistence->Section().empty() || Designing())
        return;
    try {
        const auto store = OpenPersistenceStore(*FPersistence);
        if (store)
            SaveLayout(*store);
    } catch (const std::exception& e) {
        plat::LogError("Dock panel " + Name() + ": its layout could not be saved: " + e.what());
    }
}

void TDizDockPanel::SaveLayout(plat::TCustomIniFile& Store)
{
    std::vector<TDizCustomToolBar*> order;
    for (int r = 0; r < FRows->Count(); ++r)
        for (int k = 0; k < FRows->GetItem(r)->Count(); ++k)
            order.push_back(FRows->GetItem(r)->ToolBar(k));
    for (int i = 0; i < FHiddenToolBars->Count(); ++i)
        order.push_back((*FHiddenToolBars)[i]);
    TDockLayoutRecord layout;
    layout.ToolBarCount = static_cast<int>(order.size());
    layout.RowCount = FRows->Count();
    for (TDizCustomToolBar* t : order)
        layout.Entries.push_back(
            { t->Name(), t->Row(), t->Left(), t->Top(), t->Width(), t->Height(), t->Visible() });
    const TSavedEntries values = DockLayoutValues(layout);
    const std::string& section = FPersistence->Section();
    if (dynamic_cast<plat::TIniFile*>(&Store) || dynamic_cast<plat::TIniText*>(&Store)) {
        // One pass over the file instead of one per value.
        Store.WriteValues(section, values);
        return;
    }
    for (const auto& [key, value] : values) {
        if (key == "ToolBarCount" || key == "RowCount" || key.find('.') != std::string::npos)
            Store.WriteInteger(section, key, std::stoi(value));
        else
            Store.WriteString(section, key, value);
    }
}

void TDizDockPanel::LoadToolBarsPosition()
{
    if (FPersistence->Key().empty() || FPersistence->Section().empty() || Designing())
        return;
    try {
        const auto store = OpenPersistenceStore(*FPersistence);
        if (store)
            LoadLayout(*store);
    } catch (const std::exception& e) {
        plat::LogError("Dock panel " + Name() + ": its layout could not be read: " + e.what());
    }
}

void TDizDockPanel::LoadLayout(plat::TCustomIniFile& Store)
{
    const std::string& section = FPersistence->Section();
    const TDockLayoutParse own = ParseDockLayout(ReadSavedEntries(Store, section), section);
    if (!own.Record) {
        plat::LogWarning("Dock panel " + Name() + ": its saved layout is damaged and not used: " + own.Error);
        return;
    }
    // The file is used whole or not at all. A panel whose own section is damaged reports it as it
    // loads; the others leave their toolbars as they are without a word.
    for (const TDizDockPanel* p : OtherPanelsOfForm()) {
        const std::string& other = p->FPersistence->Section();
        if (SameStore(*p->FPersistence, *FPersistence) && !other.empty() && !plat::SameText(other, section)
            && !ParseDockLayout(ReadSavedEntries(Store, other), other).Record)
            return;
    }
    ApplyLayout(*own.Record);
}

void TDizDockPanel::ApplyLayout(const TDockLayoutRecord& Layout)
{
    // Taken first: a record that floats its toolbar takes it and its row off the panel.
    std::vector<TDizCustomToolBar*> docked;
    for (int r = 0; r < FRows->Count(); ++r)
        for (int k = 0; k < FRows->GetItem(r)->Count(); ++k)
            docked.push_back(FRows->GetItem(r)->ToolBar(k));
    for (TDizCustomToolBar* t : docked)
        if (t->DizDockPanel() == this && !Docking(*t).PersistSettingLoaded())
            t->LoadPosition();
    std::vector<TDizCustomToolBar*> names;
    for (int r = 0; r < FRows->Count(); ++r)
        for (int k = 0; k < FRows->GetItem(r)->Count(); ++k)
            names.push_back(FRows->GetItem(r)->ToolBar(k));
    if (Layout.ToolBarCount <= 0)
        return;
    // Every toolbar on the panel's form; the entry loop ends once each has been placed.
    const std::vector<TDizDockPanel*> others = OtherPanelsOfForm();
    int placeable = ZuzAdirAdoCount();
    for (const TDizDockPanel* p : others)
        placeable += p->ZuzAdirAdoCount();
    // Bounded before a row is made: rows beyond one per toolbar could only stay empty, and a
    // panel whose rows are frozen keeps every row it is given.
    const int rowCount = std::clamp(Layout.RowCount.value_or(FRows->Count()), 0,
        std::min(MaxStoredCount, std::max(placeable, FRows->Count())));
    FRows->Clear();
    {
        // The rows are laid out once, at the end.
        for (int i = 0; i < rowCount; ++i)
            FRows->Insert(FRows->Count());
    }
    for (int i = 0; i < ZuzAdirAdoCount(); ++i)
        ZuzAdirAdos(i)->SetRow(-1);
    int placed = 0;
    for (const TDockLayoutEntry& e : Layout.Entries) {
        if (placed >= placeable)
            break;
        const std::string& name = e.Name;
        TDizCustomToolBar* t = TakeNamed(names, name);
        for (int i = 0; i < FHiddenToolBars->Count() && !t; ++i)
            if (TDizCustomToolBar* h = (*FHiddenToolBars)[i];
                plat::SameText(h->Name(), name) && h->Row() < 0 && FRows->IsToolBarAlreadyAdded(h) < 0)
                t = h;
        if (!t) {
            t = FindOnPanels(others, name);
            if (!t)
                continue;
            t->SetParent(this);
            // A LockHeight panel without a row for it leaves the toolbar where it was.
            if (t->DizDockPanel() != this)
                continue;
            if (t->Row() >= 0 && t->Row() < FRows->Count())
                FRows->GetItem(t->Row())->RemoveToolBar(t, false);
            t->SetRow(-1);
        }
        ++placed;
        const int row = e.Row.value_or(t->Row());
        const TEntryBounds bounds = BoundsOf(e, *t);
        const bool visible = e.Visible.value_or(t->Visible());
        // A hidden toolbar keeps its row only as the one it goes back to when shown.
        TRowCollectionItem* target = nullptr;
        if (visible) {
            target = row >= 0 && row < FRows->Count() ? FRows->GetItem(row) : nullptr;
            if (!target || target->IndexOf(t) >= 0 || !target->IsAllowed(t))
                target = FRows->Insert(FRows->Count());
            target->AppendDirect(t);
        }
        t->SetRow(target ? target->Index() : row >= 0 && row < FRows->Count() ? row : -1);
        SetStoredBounds(*t, bounds);
        if (visible != t->Visible())
            t->SetVisible(visible);
    }
    for (int i = FRows->Count() - 1; i >= 0; --i)
        FRows->DeleteRowIfEmpty(FRows->GetItem(i));
    for (TDizCustomToolBar* t : names)
        if (FRows->IsToolBarAlreadyAdded(t) < 0)
            FRows->Add()->AddToolBar(t);
    FRows->UpdateRows();
    for (int i = 0; i < ZuzAdirAdoCount(); ++i)
        if (TDizCustomToolBar* t = ZuzAdirAdos(i); t->Visible()) {
            Docking(*t).Arrange(true);
            Docking(*t).Refit();
        }
}
