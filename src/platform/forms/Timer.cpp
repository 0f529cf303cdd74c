/*
 * Runs a periodic event on a Qt timer or on a replaceable source of ticks, and supplies a source
 * whose clock is moved by hand. A changed setting leads to one update that stops the old period
 * and starts a new one if the timer may run. Each timer remembers the source it was started on, so
 * stopping reaches that one even after another is installed.
 */
#include "platform/forms/Timer.h"

#include "platform/forms/Application.h"

#include <QTimer>

#include <algorithm>

namespace plat {

namespace {

TTimerTickSource* gTickSource = nullptr;

} // namespace

TTimer::TTimer(TComponent* AOwner)
    : TComponent(AOwner)
    , FTimer(std::make_unique<QTimer>())
{
    FTimer->setTimerType(Qt::PreciseTimer);
    QObject::connect(FTimer.get(), &QTimer::timeout, [this] { Tick(); });
}

TTimer::~TTimer()
{
    FTimer->stop();
    if (FSource)
        FSource->Stop(*this);
}

void TTimer::SetTickSource(TTimerTickSource* Source)
{
    gTickSource = Source;
}

void TTimer::SetEnabled(bool value)
{
    if (value == FEnabled)
        return;
    FEnabled = value;
    UpdateTimer();
}

void TTimer::SetInterval(unsigned value)
{
    if (value == FInterval)
        return;
    FInterval = value;
    UpdateTimer();
}

void TTimer::SetOnTimer(TNotifyEvent handler)
{
    // There is no test for a change here, so giving the same handler again also begins a new
    // period.
    FOnTimer = std::move(handler);
    UpdateTimer();
}

bool TTimer::Running() const
{
    return FSource ? FSource->Running(*this) : FTimer->isActive();
}

void TTimer::UpdateTimer()
{
    FTimer->stop();
    if (FSource) {
        FSource->Stop(*this);
        FSource = nullptr;
    }
    if (!FEnabled || FInterval == 0 || !FOnTimer)
        return;
    if (gTickSource) {
        FSource = gTickSource;
        FSource->Start(*this, FInterval);
    } else {
        FTimer->start(static_cast<int>(FInterval));
    }
}

void TTimer::Tick()
{
    // Copy: the handler may replace itself or free the timer's owner. A tick is an event-loop
    // boundary: what the handler throws goes to the application's exception handler.
    TNotifyEvent handler = FOnTimer;
    if (handler)
        HandleHookException([&] { handler(this); });
}

// ---- TManualTickSource

TManualTickSource::TManualTickSource()
    : FPrevious(gTickSource)
{
    gTickSource = this;
}

TManualTickSource::~TManualTickSource()
{
    // Puts back what was installed before, so nested sources must go in the reverse order of their
    // making.
    gTickSource = FPrevious;
}

void TManualTickSource::Start(TTimer& Timer, unsigned Interval)
{
    Stop(Timer);
    // Interval must be above zero, which UpdateTimer sees to: with 0, Due would never move on and
    // Advance would not end.
    FEntries.push_back({ &Timer, Interval, FNow + Interval, FOrder++ });
}

void TManualTickSource::Stop(TTimer& Timer)
{
    std::erase_if(FEntries, [&](const Entry& e) { return e.Timer == &Timer; });
}

bool TManualTickSource::Running(const TTimer& Timer) const
{
    return IntervalOf(Timer) != 0;
}

unsigned TManualTickSource::IntervalOf(const TTimer& Timer) const
{
    for (const Entry& e : FEntries)
        if (e.Timer == &Timer)
            return e.Interval;
    return 0;
}

void TManualTickSource::Advance(unsigned Ms)
{
    const unsigned long long end = FNow + Ms;
    for (;;) {
        // Handlers may start, stop or free timers: look for the next due tick afresh each time.
        auto next = std::min_element(FEntries.begin(), FEntries.end(), [](const Entry& a, const Entry& b) {
            return a.Due != b.Due ? a.Due < b.Due : a.Order < b.Order;
        });
        if (next == FEntries.end() || next->Due > end)
            break;
        // Set before the tick, so a timer the handler starts counts from this moment: one of 20 ms
        // started at 50 is due at 70.
        FNow = next->Due;
        // Booked before Tick, since the handler may change FEntries and leave next invalid. With A
        // of 100 ms and B of 50 ms started in that order at 0, Advance(100) ticks B at 50, then A
        // and B at 100, as B's new Order is the later one.
        next->Due += next->Interval;
        next->Order = FOrder++;
        next->Timer->Tick();
    }
    FNow = end;
}

} // namespace plat
