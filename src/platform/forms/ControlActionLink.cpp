/*
 * Decides, value by value, whether a control still follows its action, and passes a new value on
 * only while it does. Each test asks the base link first, then compares what the control holds now
 * with what the action holds, so a control given its own caption stops following the caption but
 * keeps the rest. The setters run the matching test before they write, so they need the action to
 * hold its old value still when they are called.
 */
#include "platform/forms/ControlActionLink.h"

#include "platform/forms/Control.h"

namespace plat {

TControlActionLink::TControlActionLink(TControl* AClient)
    : TActionLink(AClient)
    , FClient(AClient)
{
}

bool TControlActionLink::IsCaptionLinked() const
{
    return TActionLink::IsCaptionLinked() && FClient->Caption() == CustomAction()->Caption();
}

bool TControlActionLink::IsEnabledLinked() const
{
    return TActionLink::IsEnabledLinked() && FClient->Enabled() == CustomAction()->Enabled();
}

bool TControlActionLink::IsHelpLinked() const
{
    // Context, keyword and type stand or fall together: a control given only its own keyword also
    // stops following the action's help context and type.
    if (!TActionLink::IsHelpLinked())
        return false;
    const TCustomAction* a = CustomAction();
    return FClient->HelpContext == a->HelpContext() && FClient->HelpKeyword == a->HelpKeyword()
        && FClient->HelpType == a->HelpType();
}

bool TControlActionLink::IsHintLinked() const
{
    return TActionLink::IsHintLinked() && FClient->Hint() == CustomAction()->Hint();
}

bool TControlActionLink::IsVisibleLinked() const
{
    return TActionLink::IsVisibleLinked() && FClient->Visible() == CustomAction()->Visible();
}

bool TControlActionLink::IsOnExecuteLinked() const
{
    return TActionLink::IsOnExecuteLinked() && !FClient->OnClick;
}

void TControlActionLink::SetCaption(const std::string& Value)
{
    if (IsCaptionLinked())
        FClient->SetCaption(Value);
}

void TControlActionLink::SetEnabled(bool Value)
{
    if (IsEnabledLinked())
        FClient->SetEnabled(Value);
}

void TControlActionLink::SetHelpContext(int Value)
{
    if (IsHelpLinked())
        FClient->HelpContext = Value;
}

void TControlActionLink::SetHelpKeyword(const std::string& Value)
{
    if (IsHelpLinked())
        FClient->HelpKeyword = Value;
}

void TControlActionLink::SetHelpType(THelpType Value)
{
    if (IsHelpLinked())
        FClient->HelpType = Value;
}

void TControlActionLink::SetHint(const std::string& Value)
{
    if (IsHintLinked())
        FClient->SetHint(Value);
}

void TControlActionLink::SetVisible(bool Value)
{
    if (IsVisibleLinked())
        FClient->SetVisible(Value);
}

} // namespace plat
