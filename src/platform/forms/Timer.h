#pragma once
// TTimer: Interval, Enabled, Tag and OnTimer. The timer runs only while it is enabled, its interval
// is above zero and it has a handler. Switching Enabled on while it already runs changes nothing
// (the period is not restarted); a new interval or handler restarts it.

#include "platform/classes/Component.h"
#include "platform/forms/Control.h"

#include <memory>
#include <vector>

class QTimer;

namespace plat {

class TTimer;

// Where running timers take their ticks from. While none is installed they count on the host's
// clock; a timer that starts while one is installed ticks only when that source says so.
class TTimerTickSource {
public:
    virtual ~TTimerTickSource() = default;
    virtual void Start(TTimer& Timer, unsigned Interval) = 0;
    virtual void Stop(TTimer& Timer) = 0;
    virtual bool Running(const TTimer& Timer) const = 0;
};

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

    // The source timers started from now on use; null goes back to the host's clock.
    static void SetTickSource(TTimerTickSource* Source);
    // One tick: the handler runs (for tick sources).
    void Tick();

private:
    void UpdateTimer();

    std::unique_ptr<QTimer> FTimer;
    TTimerTickSource* FSource = nullptr; // the source the running period was started on
    bool FEnabled = true;
    unsigned FInterval = 1000;
    TNotifyEvent FOnTimer;
};

// A tick source for tests: time moves only by Advance, which fires every due tick in time order
// (ties in start order). Installs itself for its lifetime.
class TManualTickSource : public TTimerTickSource {
public:
    TManualTickSource();
    ~TManualTickSource() override;
    TManualTickSource(const TManualTickSource&) = delete;
    TManualTickSource& operator=(const TManualTickSource&) = delete;

    void Start(TTimer& Timer, unsigned Interval) override;
    void Stop(TTimer& Timer) override;
    bool Running(const TTimer& Timer) const override;
    // Moves the clock on by Ms milliseconds.
    void Advance(unsigned Ms);
    unsigned long long Now() const { return FNow; }
    // The interval of a running timer, 0 when it does not run here.
    unsigned IntervalOf(const TTimer& Timer) const;

private:
    struct Entry {
        TTimer* Timer;
        unsigned Interval;
        unsigned long long Due;
        unsigned long long Order;
    };
    std::vector<Entry> FEntries;
    unsigned long long FNow = 0;
    unsigned long long FOrder = 0;
    TTimerTickSource* FPrevious;
};

} // namespace plat
