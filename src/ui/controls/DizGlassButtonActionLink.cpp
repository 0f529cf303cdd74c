/*
 * Passes an action's Checked and GroupIndex on to a glass button, each as long as the button's own
 * value still equals the action's. A button whose Down or group was set apart from its action
 * stops following that value until the two agree again.
 */
#include "ui/controls/DizGlassButtonActionLink.h"

#include "ui/controls/DizGlassButton.h"

using namespace plat;

TDizGlassButtonActionLink::TDizGlassButtonActionLink(TDizCustomGlassButton* AClient)
    : TControlActionLink(AClient)
    , FClient(AClient)
{
}

bool TDizGlassButtonActionLink::IsCheckedLinked() const
{
    return TControlActionLink::IsCheckedLinked() && CustomAction()->Checked() == FClient->Down();
}

bool TDizGlassButtonActionLink::IsGroupIndexLinked() const
{
    const TCustomAction* action = CustomAction();
    return FClient && action && action->GroupIndex() == FClient->GroupIndex();
}

void TDizGlassButtonActionLink::SetChecked(bool Value)
{
    if (IsCheckedLinked())
        FClient->SetDown(Value);
}

void TDizGlassButtonActionLink::SetGroupIndex(int Value)
{
    if (IsGroupIndexLinked())
        FClient->SetGroupIndex(Value);
}
