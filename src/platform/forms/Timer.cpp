#include "platform/forms/Timer.h"

#include <QTimer>

namespace plat {

TTimer::TTimer(TComponent* AOwner)
    : TComponent(AOwner)
    , FTimer(std::make_unique<QTimer>())
{
    FTimer->setTimerType(Qt::PreciseTimer);
    QObject::connect(FTimer.get(), &QTimer::timeout, [this] { Fire(); });
}

TTimer::~TTimer()
{
    FTimer->stop();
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
    FOnTimer = std::move(handler);
    UpdateTimer();
}

bool TTimer::Running() const
{
    return FTimer->isActive();
}

void TTimer::UpdateTimer()
{
    FTimer->stop();
    if (FEnabled && FInterval > 0 && FOnTimer)
        FTimer->start(static_cast<int>(FInterval));
}

void TTimer::Fire()
{
    // Copy: the handler may replace itself or free the timer's owner.
    TNotifyEvent handler = FOnTimer;
    if (handler)
        handler(this);
}

} // namespace plat
