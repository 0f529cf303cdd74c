/*
 * Builds the monitor list afresh from Qt's screens on each call, so nothing here goes stale when
 * screens change. The lookups by point and by control both search that list by distance to the
 * monitors' bounds. Injected work areas, shared by the whole process, replace only the work areas,
 * not the bounds.
 */
#include "platform/forms/Monitors.h"

#include "platform/forms/Control.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <climits>
#include <optional>

namespace plat {

namespace {

// No value means the real work areas apply; an empty list still counts as injected and gives each
// monitor its whole bounds.
std::optional<std::vector<TRect>>& InjectedWorkAreas()
{
    static std::optional<std::vector<TRect>> areas;
    return areas;
}

TRect FromQRect(const QRect& r)
{
    return Bounds(r.x(), r.y(), r.width(), r.height());
}

std::vector<QScreen*> ScreensPrimaryFirst()
{
    std::vector<QScreen*> screens;
    if (!QGuiApplication::instance())
        return screens;
    QScreen* primary = QGuiApplication::primaryScreen();
    if (primary)
        screens.push_back(primary);
    for (QScreen* s : QGuiApplication::screens())
        if (s != primary)
            screens.push_back(s);
    return screens;
}

// Squared distance from P to the nearest point of R (0 inside).
long long Distance2(TPoint P, const TRect& R)
{
    // Right and Bottom lie just outside the rectangle: with Left 0 and Right 1920, X 1919 gives 0
    // and X 1920 gives 1.
    const long long dx = P.X < R.Left ? R.Left - P.X : (P.X >= R.Right ? P.X - (R.Right - 1) : 0);
    const long long dy = P.Y < R.Top ? R.Top - P.Y : (P.Y >= R.Bottom ? P.Y - (R.Bottom - 1) : 0);
    return dx * dx + dy * dy;
}

} // namespace

std::vector<TMonitor> Monitors()
{
    std::vector<TMonitor> monitors;
    const auto& injected = InjectedWorkAreas();
    for (QScreen* s : ScreensPrimaryFirst()) {
        TMonitor m;
        m.MonitorNum = static_cast<int>(monitors.size());
        m.Primary = m.MonitorNum == 0;
        m.BoundsRect = FromQRect(s->geometry());
        if (!injected)
            m.WorkareaRect = FromQRect(s->availableGeometry());
        else if (static_cast<size_t>(m.MonitorNum) < injected->size())
            m.WorkareaRect = (*injected)[static_cast<size_t>(m.MonitorNum)];
        else
            m.WorkareaRect = m.BoundsRect;
        m.PixelsPerInch = static_cast<int>(s->logicalDotsPerInchX() + 0.5);
        monitors.push_back(m);
    }
    return monitors;
}

TMonitor MonitorFromPoint(TPoint P)
{
    const std::vector<TMonitor> monitors = Monitors();
    if (monitors.empty())
        return {};
    const TMonitor* best = &monitors.front();
    long long bestDistance = LLONG_MAX;
    for (const TMonitor& m : monitors) {
        const long long d = Distance2(P, m.BoundsRect);
        // Strictly less, so on a tie the earlier monitor wins, the primary before the others.
        if (d < bestDistance) {
            bestDistance = d;
            best = &m;
        }
    }
    return *best;
}

TMonitor MonitorOfControl(const TControl* Control)
{
    if (!Control)
        return MonitorFromPoint({ 0, 0 });
    const QWidget* window = Control->Widget()->window();
    // Global coordinates, since the monitors' bounds are compared in them; a window across two
    // monitors belongs to the one with its middle.
    const QPoint middle = window->mapToGlobal(QPoint(window->width() / 2, window->height() / 2));
    return MonitorFromPoint({ middle.x(), middle.y() });
}

TScopedWorkAreas::TScopedWorkAreas(std::vector<TRect> Areas)
    : FHadPrevious(InjectedWorkAreas().has_value())
{
    // Saved so that scopes can nest; they must end in reverse order for the right areas to come
    // back.
    if (FHadPrevious)
        FPrevious = *InjectedWorkAreas();
    InjectedWorkAreas() = std::move(Areas);
}

TScopedWorkAreas::~TScopedWorkAreas()
{
    if (FHadPrevious)
        InjectedWorkAreas() = FPrevious;
    else
        InjectedWorkAreas().reset();
}

} // namespace plat
