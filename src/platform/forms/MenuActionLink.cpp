/*
 * Carries an action's changes over to a menu item. A property counts as linked only while the base
 * link agrees and the item's value equals the action's, so a value set on the item itself is not
 * overwritten. Each setter tests this before writing and then reports the change to the item, so
 * it has to run while the action still holds its old value.
 */
#include "platform/forms/MenuActionLink.h"

#include "platform/forms/Menus.h"

namespace plat {

TMenuActionLink::TMenuActionLink(TMenuItem* AClient)
    : TActionLink(AClient)
    , FClient(AClient)
{
}

// With the action at "Open", an item reading "Open" follows it and one reading "Open file" does
// not.
bool TMenuActionLink::IsCaptionLinked() const
{
    return TActionLink::IsCaptionLinked() && FClient->Caption == CustomAction()->Caption();
}

bool TMenuActionLink::IsCheckedLinked() const
{
    return TActionLink::IsCheckedLinked() && FClient->Checked() == CustomAction()->Checked();
}

bool TMenuActionLink::IsEnabledLinked() const
{
    return TActionLink::IsEnabledLinked() && FClient->Enabled == CustomAction()->Enabled();
}

bool TMenuActionLink::IsGroupIndexLinked() const
{
    // Only a radio item's group is a check group; another item's groups merge menus.
    return TActionLink::IsGroupIndexLinked() && FClient->RadioItem
        && FClient->GroupIndex == CustomAction()->GroupIndex();
}

bool TMenuActionLink::IsHintLinked() const
{
    return TActionLink::IsHintLinked() && FClient->Hint == CustomAction()->Hint();
}

bool TMenuActionLink::IsImageIndexLinked() const
{
    return TActionLink::IsImageIndexLinked() && FClient->ImageIndex == CustomAction()->ImageIndex();
}

bool TMenuActionLink::IsVisibleLinked() const
{
    return TActionLink::IsVisibleLinked() && FClient->Visible == CustomAction()->Visible();
}

bool TMenuActionLink::IsOnExecuteLinked() const
{
    // Handlers are not compared: any OnClick of the item's own ends the link.
    return TActionLink::IsOnExecuteLinked() && !FClient->OnClick;
}

void TMenuActionLink::SetCaption(const std::string& Value)
{
    if (!IsCaptionLinked())
        return;
    FClient->Caption = Value;
    FClient->Changed(false);
}

void TMenuActionLink::SetChecked(bool Value)
{
    if (!IsCheckedLinked())
        return;
    FClient->SetChecked(Value);
    FClient->Changed(false);
}

void TMenuActionLink::SetEnabled(bool Value)
{
    if (!IsEnabledLinked())
        return;
    FClient->Enabled = Value;
    FClient->Changed(false);
}

void TMenuActionLink::SetGroupIndex(int Value)
{
    if (!IsGroupIndexLinked())
        return;
    FClient->GroupIndex = Value;
    FClient->Changed(true);
}

void TMenuActionLink::SetHint(const std::string& Value)
{
    if (!IsHintLinked())
        return;
    FClient->Hint = Value;
    FClient->Changed(false);
}

void TMenuActionLink::SetImageIndex(int Value)
{
    if (!IsImageIndexLinked())
        return;
    FClient->ImageIndex = Value;
    FClient->Changed(false);
}

// The link returns once the values meet: an item hidden while its action is visible is unlinked,
// but after the action goes to false as well both match, and the next true shows the item.
void TMenuActionLink::SetVisible(bool Value)
{
    if (!IsVisibleLinked())
        return;
    FClient->Visible = Value;
    FClient->Changed(true);
}

} // namespace plat
