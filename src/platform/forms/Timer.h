#pragma once
// TTimer: Interval, Enabled, Tag and OnTimer. The timer runs only while it is enabled, its interval
// is above zero and it has a handler. Switching Enabled on while it already runs changes nothing
// (the period is not restarted); a new interval or handler restarts it.

#include "platform/classes/Component.h"
#include "platform/forms/Control.h"

#include <memory>

class QTimer;

namespace plat {

class TTimer : public TComponent {
public:
    explicit TTimer(TComponent* AOwner);
    ~TTimer() override;

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value);
    unsigned Interval() const { return FInterval; }
    void SetInterval(unsigned value);
    const TNotifyEvent& OnTimer() const { return FOnTimer; }
    void SetOnTimer(TNotifyEvent handler);
    // True while the host timer is actually counting.
    bool Running() const;

private:
    void UpdateTimer();
    void Fire();

    std::unique_ptr<QTimer> FTimer;
    bool FEnabled = true;
    unsigned FInterval = 1000;
    TNotifyEvent FOnTimer;
};

} // namespace plat
