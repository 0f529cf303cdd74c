#include "platform/forms/Capture.h"

#include "platform/forms/Control.h"
#include "platform/forms/ControlMessages.h"

#include <QGuiApplication>
#include <QObject>
#include <QWidget>

namespace plat {

namespace {

struct Holder {
    TControl* control = nullptr;
    TAliveToken alive;
};

Holder& Current()
{
    static Holder holder;
    return holder;
}

TControl* LiveHolder()
{
    Holder& h = Current();
    if (h.control && !h.alive)
        h = {};
    return h.control;
}

void WatchApplicationState()
{
    static bool watching = false;
    if (watching || !qApp)
        return;
    watching = true;
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, qApp, [](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive)
            ReleaseCapture();
    });
}

// Hands the capture over and tells the loser, after the change.
void Change(TControl* next, bool grab)
{
    TControl* previous = LiveHolder();
    if (previous == next)
        return;
    if (previous)
        previous->Widget()->releaseMouse();
    Current() = next ? Holder { next, next->AliveToken() } : Holder {};
    if (next) {
        WatchApplicationState();
        if (grab)
            next->Widget()->grabMouse();
    }
    if (previous)
        previous->ControlNotice(WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(next));
}

} // namespace

void SetCaptureControl(TControl* Control)
{
    Change(Control, true);
}

void SetPressCapture(TControl* Control)
{
    // The host's own grab of the press already brings the moves and the release; a grab of ours on
    // top of it makes an X server drop the release, so the click never comes.
    Change(Control, false);
}

TControl* GetCaptureControl()
{
    return LiveHolder();
}

void ReleaseCapture()
{
    Change(nullptr, true);
}

bool IsLeftMouseButtonDown()
{
    return (QGuiApplication::mouseButtons() & Qt::LeftButton) != 0;
}

void CaptureControlHidden(TControl* Control)
{
    if (Control && LiveHolder() == Control)
        ReleaseCapture();
}

void CaptureControlReparented(TControl* Control)
{
    // The host lets the grab go when the widget changes windows; the capture stays.
    if (Control && LiveHolder() == Control && Control->Widget()->isVisible())
        Control->Widget()->grabMouse();
}

} // namespace plat
