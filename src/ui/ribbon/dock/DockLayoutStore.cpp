// A dock panel's saved layout: which toolbar lies in which row, where, how large and whether it is
// shown. Loading rebuilds the rows by name and takes over toolbars the user had moved to another
// dock panel of the same form. Stored values are checked: counts are capped, a toolbar goes only
// into a row that accepts it, and a store that cannot be read or written is reported once and
// leaves the layout as it was.
#include "ui/ribbon/dock/DockPanel.h"
#include "ui/ribbon/dock/ToolBarDocking.h"
#include "ui/ribbon/toolbar/CustomToolBar.h"

#include "platform/classes/Log.h"
#include "platform/classes/ScopedRestore.h"
#include "platform/classes/SysUtils.h"
#include "platform/forms/Form.h"

#include <algorithm>
#include <exception>

namespace {

constexpr int MaxStoredCount = 10000;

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

} // namespace

std::vector<TDizDockPanel*> TDizDockPanel::OtherPanelsOfForm() const
{
    std::vector<TDizDockPanel*> panels;
    for (plat::TControl* p = Parent(); p; p = p->Parent())
        if (dynamic_cast<plat::TForm*>(p)) {
            FindPanels(p, this, panels);
            break;
        }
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
    std::vector<std::pair<std::string, std::string>> values;
    values.emplace_back("ToolBarCount", std::to_string(order.size()));
    values.emplace_back("RowCount", std::to_string(FRows->Count()));
    int n = 1;
    for (TDizCustomToolBar* t : order) {
        const std::string& name = t->Name();
        values.emplace_back("Name" + std::to_string(n++), name);
        values.emplace_back(name + ".Row", std::to_string(t->Row()));
        values.emplace_back(name + ".Left", std::to_string(t->Left()));
        values.emplace_back(name + ".Top", std::to_string(t->Top()));
        values.emplace_back(name + ".Width", std::to_string(t->Width()));
        values.emplace_back(name + ".Height", std::to_string(t->Height()));
        values.emplace_back(name + ".Visible", t->Visible() ? "1" : "0");
    }
    const std::string& section = FPersistence->Section();
    if (dynamic_cast<plat::TIniFile*>(&Store)) {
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
    // Taken first: a record that floats its toolbar takes it and its row off the panel.
    std::vector<TDizCustomToolBar*> docked;
    for (int r = 0; r < FRows->Count(); ++r)
        for (int k = 0; k < FRows->GetItem(r)->Count(); ++k)
            docked.push_back(FRows->GetItem(r)->ToolBar(k));
    for (TDizCustomToolBar* t : docked)
        if (t->DizDockPanel() == this && !TToolBarDocking::PersistSettingLoaded(*t))
            t->LoadPosition();
    std::vector<TDizCustomToolBar*> names;
    for (int r = 0; r < FRows->Count(); ++r)
        for (int k = 0; k < FRows->GetItem(r)->Count(); ++k)
            names.push_back(FRows->GetItem(r)->ToolBar(k));
    const std::string& section = FPersistence->Section();
    const int count = std::min(Store.ReadInteger(section, "ToolBarCount", 0), MaxStoredCount);
    if (count <= 0)
        return;
    // Every toolbar on the panel's form; the entry loop ends once each has been placed.
    const std::vector<TDizDockPanel*> others = OtherPanelsOfForm();
    int placeable = ZuzAdirAdoCount();
    for (const TDizDockPanel* p : others)
        placeable += p->ZuzAdirAdoCount();
    // Bounded before a row is made: rows beyond one per toolbar could only stay empty, and a
    // panel whose rows are frozen keeps every row it is given.
    const int rowCount = std::clamp(Store.ReadInteger(section, "RowCount", FRows->Count()), 0,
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
    for (int n = 1; n <= count && placed < placeable; ++n) {
        const std::string name = Store.ReadString(section, "Name" + std::to_string(n), "");
        if (name.empty())
            continue;
        TDizCustomToolBar* t = nullptr;
        for (auto it = names.begin(); it != names.end(); ++it)
            if (plat::SameText((*it)->Name(), name)) {
                t = *it;
                names.erase(it);
                break;
            }
        for (int i = 0; i < FHiddenToolBars->Count() && !t; ++i)
            if (TDizCustomToolBar* h = (*FHiddenToolBars)[i];
                plat::SameText(h->Name(), name) && h->Row() < 0 && FRows->IsToolBarAlreadyAdded(h) < 0)
                t = h;
        if (!t) {
            for (TDizDockPanel* p : others) {
                for (int i = 0; i < p->ZuzAdirAdoCount() && !t; ++i)
                    if (plat::SameText(p->ZuzAdirAdos(i)->Name(), name))
                        t = p->ZuzAdirAdos(i);
                if (t)
                    break;
            }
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
        const std::string k = t->Name() + ".";
        const int row = Store.ReadInteger(section, k + "Row", t->Row());
        int left = Store.ReadInteger(section, k + "Left", t->Left());
        int top = Store.ReadInteger(section, k + "Top", t->Top());
        int width = Store.ReadInteger(section, k + "Width", t->Width());
        int height = Store.ReadInteger(section, k + "Height", t->Height());
        const bool visible = Store.ReadInteger(section, k + "Visible", t->Visible() ? 1 : 0) != 0;
        // A hidden toolbar keeps its row only as the one it goes back to when shown.
        TRowCollectionItem* target = nullptr;
        if (visible) {
            target = row >= 0 && row < FRows->Count() ? FRows->GetItem(row) : nullptr;
            if (!target || target->IndexOf(t) >= 0 || !target->IsAllowed(t))
                target = FRows->Insert(FRows->Count());
            target->AppendDirect(t);
        }
        t->SetRow(target ? target->Index() : row >= 0 && row < FRows->Count() ? row : -1);
        {
            plat::TScopedRestore<bool> bypass(TToolBarDocking::AllowBoundChange(*t), true);
            width = t->Constraints().ClampWidth(std::clamp(width, 0, MaxStoredCount));
            height = t->Constraints().ClampHeight(std::clamp(height, 0, MaxStoredCount));
            left = std::clamp(left, -MaxStoredCount, MaxStoredCount);
            top = std::clamp(top, -MaxStoredCount, MaxStoredCount);
            if (width != t->Width())
                t->SetWidth(width);
            if (left != t->Left())
                t->SetLeft(left);
            if (top != t->Top())
                t->SetTop(top);
            if (height != t->Height())
                t->SetHeight(height);
        }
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
            TToolBarDocking::Arrange(*t, true);
            TToolBarDocking::Refit(*t);
        }
}
