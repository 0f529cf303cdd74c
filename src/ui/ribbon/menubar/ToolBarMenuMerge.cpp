// The menu buttons following the menu, a second menu merged in by group index, and the MDI child
// entries a dropped window menu lists.
#include "ui/ribbon/menubar/ToolBarMenuBar.h"

#include "ui/ribbon/toolbar/CustomToolBar.h"
#include "ui/ribbon/toolbar/ToolBarButton.h"

#include "platform/classes/SysUtils.h"
#include "platform/forms/Form.h"

#include <algorithm>
#include <memory>
#include <vector>

using namespace plat;

namespace {

TZuzAdirAdoMenuButton* AsMenuButton(TControl* Control)
{
    return dynamic_cast<TZuzAdirAdoMenuButton*>(Control);
}

// Searches below Parent at any depth. Parent itself is not counted, so a caller that accepts it
// too has to compare it separately.
bool Contains(const TMenuItem* Parent, const TMenuItem* Item)
{
    for (int i = 0; i < Parent->Count(); ++i)
        if (Parent->Items(i) == Item || Contains(Parent->Items(i), Item))
            return true;
    return false;
}

} // namespace

// ---- Merging

void TToolBarMenuBar::UpdateMenu()
{
    TMainMenu* menu = FBar.Menu();
    if (!menu)
        return;
    FBar.BeginUpdate();
    TMenuItem* root = menu->Items();
    bool rebuild = false;
    // Looks for a toolbar-created button for each top-level item of the menu. A button that is
    // found gets its item set again; the first item without one ends the search and asks for a
    // rebuild.
    for (int i = 0; i < root->Count() && !rebuild; ++i) {
        TZuzAdirAdoMenuButton* bound = nullptr;
        for (int c = 0; c < FBar.GetToolBarControlCount() && !bound; ++c)
            if (auto* b = AsMenuButton(FBar.GetToolBarControls(c));
                b && b->FToolBarCreated && b->MenuItem() == root->Items(i))
                bound = b;
        if (bound)
            bound->SetMenuItem(root->Items(i));
        else
            rebuild = true;
    }
    if (rebuild) {
        // Going through null makes the second call set the menu from none instead of setting the
        // one already there.
        FBar.SetMenu(nullptr);
        FBar.SetMenu(menu);
    }
    FBar.EndUpdate();
}

TMainMenu* TToolBarMenuBar::MergedMenu() const
{
    return FLoop.FMergedMenu;
}

// With a null AMenu, or while the toolbar has no menu of its own, this takes the merged menu out.
// Merging the menu that is already merged changes nothing, and merging another one first removes
// the old one's buttons.
void TToolBarMenuBar::MergeMenu(TMainMenu* AMenu)
{
    auto& L = FLoop;
    if (AMenu && FBar.Menu()) {
        if (AMenu == L.FMergedMenu || L.FMergedMenu == FBar.Menu())
            return;
        if (L.FMergedMenu) {
            FBar.RemoveFreeNotification(L.FMergedMenu);
            // Cleared before the buttons go, because RemoveMergedButtons runs UpdateMenu and
            // MergedMenu() must no longer name the old menu by then.
            L.FMergedMenu = nullptr;
            RemoveMergedButtons();
        }
        L.FMergedMenu = AMenu;
        ApplyMergedMenu();
        FBar.FreeNotification(AMenu);
        return;
    }
    // A merged menu that is already being destroyed is only forgotten; its notification is not
    // taken back.
    if (L.FMergedMenu && L.FMergedMenu != FBar.Menu() && !L.FMergedMenu->ComponentState().csDestroying)
        FBar.RemoveFreeNotification(L.FMergedMenu);
    L.FMergedMenu = nullptr;
    RemoveMergedButtons();
}

void TToolBarMenuBar::UnmergeMenu(TMainMenu* AMenu)
{
    if (AMenu && AMenu == FLoop.FMergedMenu)
        MergeMenu(nullptr);
}

// Gives every top-level item of the merged menu a button. An item with a group index takes over
// the first free toolbar-created button of that group; an item of group 0, or one that finds no
// such button, gets a new button.
void TToolBarMenuBar::ApplyMergedMenu()
{
    // A button taken over still matches its group, since its new item has the same index. With own
    // groups 0, 2, 9 and merged groups 2, 2, 5, the first 2 takes the own button, while this list
    // makes the second 2 get a new one, as does 5.
    std::vector<TZuzAdirAdoMenuButton*> taken;
    TMenuItem* root = FLoop.FMergedMenu->Items();
    for (int m = 0; m < root->Count(); ++m) {
        TMenuItem* item = root->Items(m);
        TZuzAdirAdoMenuButton* own = nullptr;
        if (item->GroupIndex != 0)
            for (int c = 0; c < FBar.GetToolBarControlCount() && !own; ++c) {
                auto* b = AsMenuButton(FBar.GetToolBarControls(c));
                if (b && b->FToolBarCreated && b->MenuItem() && b->MenuItem()->GroupIndex == item->GroupIndex
                    && std::find(taken.begin(), taken.end(), b) == taken.end())
                    own = b;
            }
        if (own) {
            own->SetMenuItem(item);
            // Marks taken-over and new buttons alike; RemoveMergedButtons frees by this mark.
            own->FInternalTag = 1;
            taken.push_back(own);
            continue;
        }
        // Freed if a setter throws; the toolbar owns it once it is set up.
        std::unique_ptr<TZuzAdirAdoMenuButton, ComponentDeleter> b(new TZuzAdirAdoMenuButton(&FBar));
        b->SetParent(&FBar);
        b->SetShowCaption(true);
        b->SetMenuItem(item);
        b->FInternalTag = 1;
        b->SetAutoSize(true);
        b.release();
    }
    OrderMergedButtons();
}

void TToolBarMenuBar::OrderMergedButtons()
{
    // Every run of buttons with group indexes ends up sorted by them, merged ones among the own.
    const int count = FBar.GetToolBarControlCount();
    // A selection sort in place: the lowest group from i onward moves to i, and equal groups keep
    // the earlier button. Groups 0, 2, 9, 2, 5 become 0, 2, 2, 9, 5 at i = 2 and 0, 2, 2, 5, 9 at
    // i = 3.
    for (int i = 0; i < count; ++i) {
        if (!AsMenuButton(FBar.GetToolBarControls(i)))
            continue;
        int best = -1, bestGroup = 0;
        for (int j = i; j < count; ++j) {
            auto* b = AsMenuButton(FBar.GetToolBarControls(j));
            // Menu buttons that neither the toolbar nor a merge created are not candidates for
            // moving.
            if (!b || !b->MenuItem() || !(b->FToolBarCreated || b->FInternalTag == 1))
                continue;
            const int group = b->MenuItem()->GroupIndex;
            if (best < 0 || group < bestGroup) {
                best = j;
                bestGroup = group;
            }
            if (group == 0)
                break;
        }
        if (best >= 0 && bestGroup > 0 && best != i)
            FBar.MoveToolBarControl(best, i);
    }
}

void TToolBarMenuBar::RemoveMergedButtons()
{
    // Runs backwards so that freeing a button leaves the indexes still to be visited unchanged.
    for (int i = FBar.GetToolBarControlCount() - 1; i >= 0; --i)
        if (auto* b = AsMenuButton(FBar.GetToolBarControls(i)); b && b->FInternalTag == 1)
            Free(b);
    // Own buttons that were taken over have been freed too. UpdateMenu finds their items without a
    // button and sets the menu again to bring them back.
    UpdateMenu();
}

// ---- MDI child entries

TForm* TToolBarMenuBar::GetToolBarForm() const
{
    for (TControl* c = FBar.Parent(); c; c = c->Parent())
        if (auto* form = dynamic_cast<TForm*>(c))
            return form;
    return nullptr;
}

void TToolBarMenuBar::AddMDIChildMenu(TForm* ChildForm, const std::string& Caption)
{
    TForm* form = GetToolBarForm();
    if (!form || !form->WindowMenu() || !FBar.Menu() || !ChildForm)
        return;
    // Only records the entry; the menu item for it is made when the window menu drops. The entry
    // does not own the form, so it keeps an alive token beside the pointer.
    FMDI.FMDIChildMenuSL.push_back(
        { Caption.empty() ? ChildForm->Caption() : Caption, ChildForm, ChildForm->AliveToken() });
}

void TToolBarMenuBar::RemoveMDIChildMenu(TForm* ChildForm, const std::string& Caption)
{
    if (!ChildForm)
        return;
    // An entry keeps the text it was added with, so a child whose caption has changed since must
    // be removed by its old text. Case is ignored, and only the first match goes.
    const std::string text = UpperCase(Caption.empty() ? ChildForm->Caption() : Caption);
    auto& entries = FMDI.FMDIChildMenuSL;
    const auto it = std::find_if(entries.begin(), entries.end(),
        [&](const TMDIChildEntry& e) { return e.Form == ChildForm && UpperCase(e.Text) == text; });
    if (it != entries.end())
        entries.erase(it);
}

void TToolBarMenuBar::RemoveAllMDIChildMenu()
{
    FMDI.FMDIChildMenuSL.clear();
}

int TToolBarMenuBar::MDIChildMenuCount() const
{
    return static_cast<int>(FMDI.FMDIChildMenuSL.size());
}

void TToolBarMenuBar::AddMDIChildMenuItems()
{
    TForm* form = GetToolBarForm();
    TMenuItem* windowMenu = form ? form->WindowMenu() : nullptr;
    TMenuItem* dropped = FLoop.FButtonMenu;
    // The items are needed only if the window menu is the dropped menu or lies somewhere inside
    // it.
    if (!windowMenu || !dropped || (dropped != windowMenu && !Contains(dropped, windowMenu)))
        return;
    const TForm* active = form->ActiveMDIChild();
    const auto& entries = FMDI.FMDIChildMenuSL;
    for (size_t i = 0; i < entries.size(); ++i) {
        auto* item = new TMenuItem(&FBar);
        item->Caption = entries[i].Text;
        // The index into the entries, which MDIChildMenuClick uses to find the form again.
        item->Tag = static_cast<int>(i);
        item->OnClick = [this](TObject* Sender) { MDIChildMenuClick(Sender); };
        item->RadioItem = true;
        // The token is asked first, so the stale pointer of a form that is gone cannot match the
        // active child.
        item->SetChecked(entries[i].FormAlive && entries[i].Form == active);
        windowMenu->Add(item);
        FMDI.FMDIChildMenuList.push_back(item);
    }
}

void TToolBarMenuBar::RemoveMDIChildMenuItems()
{
    std::vector<TMenuItem*> items;
    // The list is emptied before anything is freed, so a repeated call finds no items to free
    // twice.
    items.swap(FMDI.FMDIChildMenuList);
    for (TMenuItem* item : items)
        Free(item);
}

void TToolBarMenuBar::MDIChildMenuClick(TObject* Sender)
{
    const auto* item = dynamic_cast<const TMenuItem*>(Sender);
    const auto& entries = FMDI.FMDIChildMenuSL;
    // The entries may have become fewer since the item was made, so its index is checked against
    // the present count.
    if (!item || item->Tag < 0 || item->Tag >= static_cast<int>(entries.size()) || !GetToolBarForm())
        return;
    const TMDIChildEntry& entry = entries[static_cast<size_t>(item->Tag)];
    if (entry.FormAlive)
        entry.Form->Show(); // showing an MDI child brings it to the front
}
