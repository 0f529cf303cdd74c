#pragma once
// The device link's port, asked for again: a second copy of the program finds it held by the first,
// which may end at any time. While the link stands without its port, binding is tried again every
// few seconds and whenever the user acts on the link, until the port is the link's.

#include "platform/classes/Component.h"

class TQxUDPS;
namespace plat {
class TTimer;
}

class TLinkPortRetry : public plat::TComponent {
public:
    static constexpr unsigned kIntervalMs = 3000;

    TLinkPortRetry(plat::TComponent* AOwner, TQxUDPS* Link);

    // The link found its port held by another program: the tries begin (or go on).
    void PortTaken();
    // The link holds its port, or was switched off: the tries end.
    void Stop();
    // The user acted on the link: one try at once while the port is wanted.
    void TryNow();
    // Between PortTaken and Stop.
    bool Waiting() const { return FWaiting; }
    plat::TTimer* Timer() const { return FTimer; }

private:
    TQxUDPS* FLink;
    plat::TTimer* FTimer;
    bool FWaiting = false;
};
