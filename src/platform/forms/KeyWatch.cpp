#include "platform/forms/KeyWatch.h"

#include "platform/forms/Application.h"
#include "platform/forms/InputQt.h"

#include <QApplication>
#include <QKeyEvent>
#include <QObject>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace plat {

namespace {

std::vector<std::weak_ptr<TKeyWatch*>>& Watches()
{
    static std::vector<std::weak_ptr<TKeyWatch*>> watches;
    return watches;
}

// Sees each key once, where the window system hands it to a window, before the window passes it
// on to its focused widget.
class KeyWatchFilter : public QObject {
public:
    KeyWatchFilter() { qApp->installEventFilter(this); }
    bool eventFilter(QObject* target, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || !target->isWindowType())
            return false;
        const auto* key = static_cast<const QKeyEvent*>(event);
        TKeyWatchInfo info;
        info.Key = VirtualKey(key);
        info.Down = type == QEvent::KeyPress;
        info.AutoRepeat = key->isAutoRepeat();
        info.Shift = ShiftFromModifiers(key->modifiers());
        if (info.Down)
            info.Text = key->text().toStdString();
        if (info.Key == 0 && info.Text.empty())
            return false;
        bool handled = false;
        // Latest first, on a snapshot: a handler may free any watch, its own included.
        const std::vector<std::weak_ptr<TKeyWatch*>> snapshot(Watches().rbegin(), Watches().rend());
        for (const auto& weak : snapshot) {
            const std::shared_ptr<TKeyWatch*> watch = weak.lock();
            if (!watch || !(*watch)->OnKey)
                continue;
            const TKeyWatchEvent handler = (*watch)->OnKey;
            HandleHookException([&] { handler(info, handled); });
            if (handled)
                break;
        }
        return handled;
    }
};

} // namespace

TKeyWatch::TKeyWatch(TKeyWatchEvent AOnKey)
    : OnKey(std::move(AOnKey))
    , FSelf(std::make_shared<TKeyWatch*>(this))
{
    static KeyWatchFilter* filter = new KeyWatchFilter; // lives as long as the program
    (void)filter;
    Watches().push_back(FSelf);
}

TKeyWatch::~TKeyWatch()
{
    auto& watches = Watches();
    watches.erase(std::remove_if(watches.begin(), watches.end(),
                      [this](const std::weak_ptr<TKeyWatch*>& w) {
                          const auto p = w.lock();
                          return !p || p == FSelf;
                      }),
        watches.end());
}

TControl* FocusedControl()
{
    QWidget* focus = QApplication::focusWidget();
    return focus ? TControl::FromWidget(focus) : nullptr;
}

} // namespace plat
