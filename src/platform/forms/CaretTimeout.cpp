/*
 * Stops the text caret blinking after a spell without input by setting the application-wide cursor
 * flash time to 0. An event filter on qApp turns blinking back on at each listed input event and
 * restarts the timer that ends it. The QApplication must exist before this object is made and
 * outlive it.
 */
#include "platform/forms/CaretTimeout.h"

#include <QApplication>
#include <QEvent>
#include <QStyleHints>
#include <QTimer>

namespace plat {

class TCaretTimeout::TWatch : public QObject {
public:
    // The flash time is read before anything here sets it to 0, so it is the value to bring back
    // later.
    explicit TWatch(std::chrono::milliseconds after)
        : FFlashTime(QGuiApplication::styleHints()->cursorFlashTime())
    {
        FStop.setSingleShot(true);
        FStop.setInterval(after);
        QObject::connect(&FStop, &QTimer::timeout, [this] { SetBlinking(false); });
        qApp->installEventFilter(this);
        FStop.start();
    }
    ~TWatch() override
    {
        qApp->removeEventFilter(this);
        SetBlinking(true);
    }
    bool Blinking() const { return FBlinking; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::Wheel:
        case QEvent::InputMethod:
        case QEvent::TouchBegin:
        case QEvent::TabletPress:
        case QEvent::FocusIn:
            SetBlinking(true);
            // Restarting begins the full interval anew: with 5000 ms, a key at 4000 ms moves the
            // stop to 9000 ms.
            FStop.start();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void SetBlinking(bool on)
    {
        if (on == FBlinking)
            return;
        FBlinking = on;
        // Every edit box follows the style hint's change at once, showing its caret.
        QGuiApplication::styleHints()->setCursorFlashTime(on ? FFlashTime : 0);
    }

    int FFlashTime;
    bool FBlinking = true;
    QTimer FStop;
};

TCaretTimeout::TCaretTimeout(std::chrono::milliseconds after)
    : FWatch(std::make_unique<TWatch>(after))
{
}

TCaretTimeout::~TCaretTimeout() = default;

bool TCaretTimeout::Blinking() const
{
    return FWatch->Blinking();
}

} // namespace plat
