#include "ui/controls/DizGlowButtonActionLink.h"

#include "ui/controls/DizGlowButton.h"

using namespace plat;

TDizGlowButtonActionLink::TDizGlowButtonActionLink(TDizCustomGlowButton* AClient)
    : TControlActionLink(AClient)
    , FClient(AClient)
{
}

bool TDizGlowButtonActionLink::IsCheckedLinked() const
{
    return TControlActionLink::IsCheckedLinked() && CustomAction()->Checked() == FClient->Down();
}

bool TDizGlowButtonActionLink::IsGroupIndexLinked() const
{
    const TCustomAction* action = CustomAction();
    return action && action->GroupIndex() == FClient->GroupIndex();
}

bool TDizGlowButtonActionLink::IsImageIndexLinked() const
{
    return TControlActionLink::IsImageIndexLinked() && CustomAction()->ImageIndex() == FClient->ImageIndex();
}

void TDizGlowButtonActionLink::SetChecked(bool Value)
{
    if (IsCheckedLinked())
        FClient->SetDown(Value);
}

void TDizGlowButtonActionLink::SetGroupIndex(int Value)
{
    if (IsGroupIndexLinked())
        FClient->SetGroupIndex(Value);
}

void TDizGlowButtonActionLink::SetImageIndex(int Value)
{
    // Called before the action stores the new index: the button follows while it shows the old one.
    const bool follow = IsImageIndexLinked();
    FImageIndex = Value;
    if (!follow)
        return;
    FClient->SetImageIndex(Value);
    FClient->Invalidate();
}

bool TDizGlowButtonActionLink::TakeImageIndex(int Value)
{
    // On linking the button takes the action's index; afterwards only while it still shows the
    // index the action had.
    const bool take = !FImageIndexTaken || FClient->ImageIndex() == FImageIndex;
    FImageIndexTaken = true;
    FImageIndex = Value;
    return take;
}
