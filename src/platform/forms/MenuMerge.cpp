// A form's menu bar: which main menu shows it, and another menu merged into it by GroupIndex.

#include "platform/forms/Form.h"
#include "platform/forms/Menus.h"

#include <algorithm>

namespace plat {

std::vector<TMenuItem*> TMainMenu::BarItems() const
{
    std::vector<TMenuItem*> result;
    for (int i = 0; i < Items()->Count(); ++i)
        result.push_back(Items()->Items(i));
    if (!FMerged)
        return result;
    const TMenuItem& merged = *FMerged->Items();
    std::vector<int> replaced;
    for (int i = 0; i < merged.Count(); ++i) {
        TMenuItem* item = merged.Items(i);
        const int group = item->GroupIndex;
        // The first merged item of a group takes this menu's items of that group off the bar.
        if (std::find(replaced.begin(), replaced.end(), group) == replaced.end()) {
            replaced.push_back(group);
            std::erase_if(result, [&](const TMenuItem* own) {
                return own->GroupIndex == group && own->GetParentMenu() == this;
            });
        }
        const auto at = std::find_if(
            result.begin(), result.end(), [&](const TMenuItem* shown) { return shown->GroupIndex > group; });
        result.insert(at, item);
    }
    return result;
}

void TMainMenu::Merge(TMainMenu* Menu)
{
    if (!Menu || Menu == this || Menu == FMerged)
        return;
    if (FMerged)
        Unmerge(FMerged);
    if (Menu->FMergedInto)
        Menu->FMergedInto->Unmerge(Menu);
    FMerged = Menu;
    Menu->FMergedInto = this;
    FreeNotification(Menu);
    Menu->FreeNotification(this);
    UpdateItems();
}

void TMainMenu::Unmerge(TMainMenu* Menu)
{
    if (!Menu || Menu != FMerged)
        return;
    FMerged = nullptr;
    Menu->FMergedInto = nullptr;
    RemoveFreeNotification(Menu);
    Menu->RemoveFreeNotification(this);
    UpdateItems();
}

void TMainMenu::MenuChanged(TObject* Sender, TMenuItem* Source, bool Rebuild)
{
    TMenu::MenuChanged(Sender, Source, Rebuild);
    if (!Rebuild)
        ShowItemStates();
    // The bar this menu is merged into shows these items too.
    if (FMergedInto) {
        if (Rebuild)
            FMergedInto->UpdateItems();
        else
            FMergedInto->ShowItemStates();
    }
}

void TMainMenu::Notification(TComponent* AComponent, TOperation Operation)
{
    TMenu::Notification(AComponent, Operation);
    if (Operation != TOperation::opRemove)
        return;
    if (AComponent == FMerged) {
        FMerged = nullptr;
        UpdateItems();
    }
    if (AComponent == FMergedInto)
        FMergedInto = nullptr;
    if (AComponent == FForm)
        FForm = nullptr;
}

void TForm::SetMenu(TMainMenu* Value)
{
    if (Value == FMenu)
        return;
    if (Value && Value->FForm)
        Value->FForm->SetMenu(nullptr); // a menu shows on one form at a time
    TMainMenu* old = FMenu;
    FMenu = Value;
    if (old) {
        old->FForm = nullptr;
        RemoveFreeNotification(old);
        old->RemoveFreeNotification(this);
        old->UpdateItems();
    }
    if (Value) {
        Value->FForm = this;
        FreeNotification(Value);
        Value->FreeNotification(this);
        Value->UpdateItems();
    }
}

void TForm::Notification(TComponent* AComponent, TOperation Operation)
{
    TControl::Notification(AComponent, Operation);
    if (Operation == TOperation::opRemove && AComponent == FMenu)
        FMenu = nullptr;
    if (Operation == TOperation::opRemove && AComponent == FWindowMenu)
        FWindowMenu = nullptr;
    // Its window left the form's as the form's went (TControl's destructor).
    if (Operation == TOperation::opRemove && AComponent == FPopupParent)
        FPopupParent = nullptr;
}

} // namespace plat
