/*
 * Keeps the values of actions and passes each change on to the links of their clients. A setter
 * ignores an equal value, otherwise pushes the new one, stores it and calls Change. Checking an
 * action, or regrouping a checked one, also unchecks its group through the list it belongs to.
 * Actions and lists point at each other without ownership, so SetActionList and both destructors
 * keep the two sides in step.
 */
#include "platform/forms/ActnList.h"

#include <algorithm>

namespace plat {

TCustomAction* TActionLink::CustomAction() const
{
    // A link without an action gives null here as well, so the base "is linked" tests answer false
    // for it.
    return dynamic_cast<TCustomAction*>(Action());
}

bool TActionLink::IsCaptionLinked() const
{
    return CustomAction() != nullptr;
}

bool TActionLink::IsCheckedLinked() const
{
    return CustomAction() != nullptr;
}

bool TActionLink::IsEnabledLinked() const
{
    return CustomAction() != nullptr;
}

bool TActionLink::IsGroupIndexLinked() const
{
    return CustomAction() != nullptr;
}

bool TActionLink::IsHelpContextLinked() const
{
    return CustomAction() != nullptr;
}

bool TActionLink::IsHelpLinked() const
{
    return CustomAction() != nullptr;
}

bool TActionLink::IsHintLinked() const
{
    return CustomAction() != nullptr;
}

bool TActionLink::IsImageIndexLinked() const
{
    return CustomAction() != nullptr;
}

bool TActionLink::IsVisibleLinked() const
{
    return CustomAction() != nullptr;
}

TCustomAction::TCustomAction(TComponent* AOwner)
    : TBasicAction(AOwner)
{
}

TCustomAction::~TCustomAction()
{
    // Leaves the list, which would otherwise keep a pointer to a destroyed action.
    SetActionList(nullptr);
}

template <class F> void TCustomAction::Push(F push)
{
    // Copied: a client may untie itself while it takes the value.
    const std::vector<TBasicActionLink*> clients = Clients();
    // Links that are not a TActionLink have no setters for these values and are passed over.
    for (TBasicActionLink* client : clients)
        if (auto* link = dynamic_cast<TActionLink*>(client))
            push(*link);
}

bool TCustomAction::Execute()
{
    if (!FEnabled)
        return false;
    // An unchecked action always flips on. A checked one flips off only with group index 0; in a
    // group it stays on, as a radio button does.
    if (AutoCheck && (!FChecked || FGroupIndex == 0))
        SetChecked(!FChecked);
    // The check state has changed by now, so what runs here reads the new value.
    return TBasicAction::Execute();
}

// Each setter pushes the new value to the links first, while their "is linked" tests still
// compare the client with the old value, then stores it and reports the change.
void TCustomAction::SetCaption(const std::string& Value)
{
    if (Value == FCaption)
        return;
    Push([&](TActionLink& l) { l.SetCaption(Value); });
    FCaption = Value;
    Change();
}

void TCustomAction::SetChecked(bool Value)
{
    if (Value == FChecked)
        return;
    Push([&](TActionLink& l) { l.SetChecked(Value); });
    FChecked = Value;
    // FChecked is already stored when the others are unchecked. They get false, which never
    // reaches UncheckGroup, so the calls do not bounce between members of the group.
    if (FChecked)
        UncheckGroup();
    Change();
}

void TCustomAction::UncheckGroup()
{
    // Only a positive index forms a group, and without a list there are no other members to find.
    if (FGroupIndex <= 0 || !FActionList)
        return;
    // Copied because each SetChecked below runs link setters and Change, which may move actions in
    // or out of the list.
    const std::vector<TCustomAction*> actions = FActionList->FActions;
    for (TCustomAction* other : actions)
        if (other != this && other->FGroupIndex == FGroupIndex)
            other->SetChecked(false);
}

void TCustomAction::SetEnabled(bool Value)
{
    if (Value == FEnabled)
        return;
    Push([&](TActionLink& l) { l.SetEnabled(Value); });
    FEnabled = Value;
    Change();
}

void TCustomAction::SetVisible(bool Value)
{
    if (Value == FVisible)
        return;
    Push([&](TActionLink& l) { l.SetVisible(Value); });
    FVisible = Value;
    Change();
}

void TCustomAction::SetHint(const std::string& Value)
{
    if (Value == FHint)
        return;
    Push([&](TActionLink& l) { l.SetHint(Value); });
    FHint = Value;
    Change();
}

void TCustomAction::SetGroupIndex(int Value)
{
    if (Value == FGroupIndex)
        return;
    Push([&](TActionLink& l) { l.SetGroupIndex(Value); });
    FGroupIndex = Value;
    // The newcomer wins: if A is checked in group 2 and a checked B of the same list moves there,
    // A is unchecked.
    if (FChecked)
        UncheckGroup();
    Change();
}

void TCustomAction::SetImageIndex(int Value)
{
    if (Value == FImageIndex)
        return;
    Push([&](TActionLink& l) { l.SetImageIndex(Value); });
    FImageIndex = Value;
    Change();
}

void TCustomAction::SetHelpContext(int Value)
{
    if (Value == FHelpContext)
        return;
    Push([&](TActionLink& l) { l.SetHelpContext(Value); });
    FHelpContext = Value;
    Change();
}

void TCustomAction::SetHelpKeyword(const std::string& Value)
{
    if (Value == FHelpKeyword)
        return;
    Push([&](TActionLink& l) { l.SetHelpKeyword(Value); });
    FHelpKeyword = Value;
    Change();
}

void TCustomAction::SetHelpType(THelpType Value)
{
    if (Value == FHelpType)
        return;
    Push([&](TActionLink& l) { l.SetHelpType(Value); });
    FHelpType = Value;
    Change();
}

void TCustomAction::SetActionList(TCustomActionList* Value)
{
    if (Value == FActionList)
        return;
    // The old list is left before the new one is joined, so an action is in one list at most; null
    // only detaches it.
    if (FActionList) {
        auto& list = FActionList->FActions;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    FActionList = Value;
    // Joining appends, so an action that changes lists gets the last index in the new one.
    if (FActionList)
        FActionList->FActions.push_back(this);
}

TCustomActionList::TCustomActionList(TComponent* AOwner)
    : TComponent(AOwner)
{
}

TCustomActionList::~TCustomActionList()
{
    // The pointer is cleared directly, since SetActionList would erase from FActions while this
    // loop walks it. The actions themselves live on.
    for (TCustomAction* action : FActions)
        action->FActionList = nullptr;
}

} // namespace plat
