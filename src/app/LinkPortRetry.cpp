#include "app/LinkPortRetry.h"

#include "components/device/QxUDPS.h"
#include "platform/forms/Timer.h"

using namespace plat;

TLinkPortRetry::TLinkPortRetry(TComponent* AOwner, TQxUDPS* Link)
    : TComponent(AOwner)
    , FLink(Link)
    , FTimer(new TTimer(this))
{
    FTimer->SetEnabled(false);
    FTimer->SetInterval(kIntervalMs);
    FTimer->SetOnTimer([this](TObject*) { TryNow(); });
}

void TLinkPortRetry::PortTaken()
{
    FWaiting = true;
    FTimer->SetEnabled(true);
}

void TLinkPortRetry::Stop()
{
    FWaiting = false;
    FTimer->SetEnabled(false);
}

void TLinkPortRetry::TryNow()
{
    // A bind that is still under way answers for itself: starting the link again does nothing then.
    if (FWaiting && !FLink->UDPActive())
        FLink->SetUDPActive(true);
}
