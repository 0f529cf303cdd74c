/*
 * Holds the command list and flag sets of a toolbar customizer and copies them between instances.
 * Each Assign recognises its own type with dynamic_cast and leaves other sources to
 * TPersistent::Assign. A command collection owns its commands but not their actions: SetAction
 * asks the collection's owner for notice of an action's end, and ComponentRemoved then clears the
 * pointers to it.
 */
#include "ui/menus_styles/CustomizerSettings.h"

#include "platform/forms/ActnList.h"

#include <algorithm>

namespace {

std::string BlanksToUnderscores(std::string s)
{
    std::replace(s.begin(), s.end(), ' ', '_');
    return s;
}

} // namespace

void TZADCommand::Assign(const plat::TPersistent* Source)
{
    if (const auto* other = dynamic_cast<const TZADCommand*>(Source)) {
        SetCaption(other->Caption());
        OnExecute = other->OnExecute;
        return;
    }
    plat::TPersistent::Assign(Source);
}

void TZADCommand::SetCaption(const std::string& Value)
{
    FCaption = BlanksToUnderscores(Value);
}

// The action is only borrowed. Its removal notice goes to the collection's owner, so a command
// without a collection, or whose collection has no owner, gets no notice. An action captioned
// "Save As" sets the caption "Save_As".
void TZADCommand::SetAction(plat::TBasicAction* Value)
{
    FAction = Value;
    FActionComponent = Value;
    if (Value && FCollection && FCollection->Owner())
        FCollection->Owner()->FreeNotification(Value);
    if (const auto* action = dynamic_cast<const plat::TCustomAction*>(Value))
        SetCaption(action->Caption());
}

int TZADCommand::Index() const
{
    return FCollection ? FCollection->IndexOf(this) : -1;
}

void TZADCommands::Assign(const plat::TPersistent* Source)
{
    if (const auto* other = dynamic_cast<const TZADCommands*>(Source)) {
        // Clear would destroy the source's commands before they were copied.
        if (other == this)
            return;
        Clear();
        for (int i = 0; i < other->Count(); ++i) {
            TZADCommand* c = Add();
            c->Assign(other->Items(i));
            c->ItemIndex = other->Items(i)->ItemIndex;
            // Comes after Assign, so a custom action's present caption replaces the copied one. It
            // also registers the action with this collection's owner.
            c->SetAction(other->Items(i)->Action());
        }
        return;
    }
    plat::TPersistent::Assign(Source);
}

TZADCommand* TZADCommands::Add()
{
    return Insert(Count());
}

TZADCommand* TZADCommands::Insert(int Index)
{
    // With three commands, -1 becomes 0 and 10 becomes 3, which appends.
    Index = std::clamp(Index, 0, Count());
    auto item = std::make_unique<TZADCommand>(this);
    // Taken before the move empties item; the pointer stays valid when the vector grows, since
    // only the unique_ptr moves.
    TZADCommand* raw = item.get();
    FItems.insert(FItems.begin() + Index, std::move(item));
    return raw;
}

void TZADCommands::Delete(int Index)
{
    FItems.erase(FItems.begin() + Index);
}

int TZADCommands::IndexOf(const TZADCommand* Item) const
{
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i].get() == Item)
            return static_cast<int>(i);
    return -1;
}

void TZADCommands::ComponentRemoved(const plat::TComponent* Component)
{
    for (auto& item : FItems)
        if (item->FActionComponent == Component) {
            item->FAction = nullptr;
            item->FActionComponent = nullptr;
        }
}

void TCustomizerFlags::Write(bool& Field, bool Value)
{
    if (Field == Value)
        return;
    Field = Value;
    if (OnChange)
        OnChange(this);
}

void TButtonProperties::Assign(const plat::TPersistent* Source)
{
    if (const auto* other = dynamic_cast<const TButtonProperties*>(Source)) {
        FCaption = other->FCaption;
        FGlyph = other->FGlyph;
        FHint = other->FHint;
        FVisible = other->FVisible;
        FShowCaption = other->FShowCaption;
        return;
    }
    plat::TPersistent::Assign(Source);
}

void TCustomizedOptions::Assign(const plat::TPersistent* Source)
{
    if (const auto* other = dynamic_cast<const TCustomizedOptions*>(Source)) {
        FReOrder = other->FReOrder;
        FAddButton = other->FAddButton;
        FAddSeparator = other->FAddSeparator;
        FAddGlowButton = other->FAddGlowButton;
        FDelete = other->FDelete;
        FDeleteAll = other->FDeleteAll;
        // Goes last and through its writer, so an OnChange raised here finds the other flags
        // already copied.
        SetEditButton(other->FEditButton);
        return;
    }
    plat::TPersistent::Assign(Source);
}

void TDialogSettings::Assign(const plat::TPersistent* Source)
{
    if (const auto* other = dynamic_cast<const TDialogSettings*>(Source)) {
        if (other != this)
            static_cast<TDialogSettingsValues&>(*this) = *other;
        return;
    }
    plat::TPersistent::Assign(Source);
}
