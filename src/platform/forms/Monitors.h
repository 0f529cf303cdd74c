#pragma once
// The monitors: each one's bounds, work area (without task bars) and pixels per inch, and the one
// nearest a point or holding a control. Tests may put work areas of their own in place of the
// window system's for a while (TScopedWorkAreas), since a headless screen has no task bar.

#include "platform/canvas/Types.h"

#include <vector>

namespace plat {

class TControl;

struct TMonitor {
    int MonitorNum = 0; // 0 is the primary monitor
    bool Primary = false;
    TRect BoundsRect;
    TRect WorkareaRect;
    int PixelsPerInch = 96;
    int Width() const { return BoundsRect.Width(); }
    int Height() const { return BoundsRect.Height(); }
};

// Every monitor, the primary one first; empty without a screen.
std::vector<TMonitor> Monitors();
// The monitor holding P, else the nearest one (a default monitor without any screen).
TMonitor MonitorFromPoint(TPoint P);
// The monitor holding the middle of the control's window.
TMonitor MonitorOfControl(const TControl* Control);

// While it lives, the work areas are these, in the order of Monitors(); monitors past the list
// keep their whole bounds.
class TScopedWorkAreas {
public:
    explicit TScopedWorkAreas(std::vector<TRect> Areas);
    ~TScopedWorkAreas();
    TScopedWorkAreas(const TScopedWorkAreas&) = delete;
    TScopedWorkAreas& operator=(const TScopedWorkAreas&) = delete;

private:
    std::vector<TRect> FPrevious;
    bool FHadPrevious;
};

} // namespace plat
