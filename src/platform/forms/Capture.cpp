#include "platform/forms/Capture.h"

#include "platform/forms/Control.h"
#include "platform/forms/ControlMessages.h"

#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <QWindow>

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

// Grabs for the holder once the window it was moved into shows and is mapped: a grab asked for
// an unmapped window fails, and the press's own grab stays with the window it started in.
class GrabWhenShown : public QObject {
public:
    GrabWhenShown(QWidget* Top, TControl* Control)
        : QObject(Top)
        , FTop(Top)
        , FControl(Control)
        , FAlive(Control->AliveToken())
    {
        Top->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        const QEvent::Type type = Event->type();
        if (type != QEvent::Show && type != QEvent::Expose)
            return false;
        if (!FAlive || LiveHolder() != FControl || !FTop) {
            deleteLater();
            return false;
        }
        if (type == QEvent::Show && Watched == FTop.data()) {
            if (QWindow* w = FTop->windowHandle(); w && !FWatchingWindow) {
                FWatchingWindow = true;
                w->installEventFilter(this);
            }
            return false;
        }
        if (type == QEvent::Expose && FTop->windowHandle() && FTop->windowHandle()->isExposed()
            && FControl->Widget()->isVisible()) {
            FControl->Widget()->grabMouse();
            deleteLater();
        }
        return false;
    }

private:
    QPointer<QWidget> FTop;
    TControl* FControl;
    TAliveToken FAlive;
    bool FWatchingWindow = false;
};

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
    if (!Control || LiveHolder() != Control)
        return;
    // The host routes the events its windows still get to the holder at once, also while the X
    // grab waits for the new window to show: queued moves and the release are not dropped.
    Control->Widget()->grabMouse();
    if (!Control->Widget()->isVisible())
        if (QWidget* top = Control->Widget()->window(); top && top != Control->Widget())
            new GrabWhenShown(top, Control);
}

} // namespace plat
