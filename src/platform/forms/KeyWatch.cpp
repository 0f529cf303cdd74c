#include "platform/forms/KeyWatch.h"

#include "platform/forms/Application.h"
#include "platform/forms/CustomControl.h"
#include "platform/forms/Form.h"
#include "platform/forms/InputQt.h"

#include <QApplication>
#include <QKeyEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <vector>

namespace plat {

namespace {

std::vector<std::weak_ptr<TKeyWatch*>>& Watches()
{
    static std::vector<std::weak_ptr<TKeyWatch*>> watches;
    return watches;
}

bool& NothingSinceKeyPress()
{
    static bool nothing = false;
    return nothing;
}

// Sees each key once, where the window system hands it to a window, before the window passes it
// on to its focused widget.
class KeyWatchFilter : public QObject {
public:
    explicit KeyWatchFilter(QObject* app)
        : QObject(app)
    {
        app->installEventFilter(this);
    }
    bool eventFilter(QObject* target, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        // A click while Alt is down makes it Alt with the mouse, not Alt alone; a window closed or
        // the activation gone means the window manager took the key between (Alt+F4, Alt+Tab).
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick || type == QEvent::Close
            || type == QEvent::WindowDeactivate || type == QEvent::ApplicationDeactivate) {
            FAltAlone = false;
            NothingSinceKeyPress() = false;
            return false;
        }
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
        if (TControl* control = TControl::FromWidget(WidgetOf(target)))
            info.Window = GetParentForm(control);
        if (info.Down && !info.AutoRepeat)
            NothingSinceKeyPress() = true;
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
        AltAlone(info, handled, target);
        return handled;
    }

private:
    // Alt pressed and released with no other key between, and taken by no watch, asks the
    // window's form for its menu (WM_SYSCOMMAND with SC_KEYMENU), as the window system does.
    void AltAlone(const TKeyWatchInfo& info, bool handled, QObject* target)
    {
        if (info.Down) {
            if (!(info.Key == VK_MENU && info.AutoRepeat))
                FAltAlone = info.Key == VK_MENU && !handled;
            return;
        }
        if (info.Key != VK_MENU)
            return;
        const bool tap = FAltAlone && !handled;
        FAltAlone = false;
        TControl* control = tap ? TControl::FromWidget(WidgetOf(target)) : nullptr;
        if (auto* form = dynamic_cast<TForm*>(control ? GetParentForm(control) : nullptr))
            form->Perform(WM_SYSCOMMAND, SC_KEYMENU, 0);
    }

    // The widget a key's window target stands for (the host hands keys to its window first).
    static QWidget* WidgetOf(QObject* target)
    {
        if (target->isWidgetType())
            return static_cast<QWidget*>(target);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (static_cast<QObject*>(w->windowHandle()) == target)
                return w;
        return nullptr;
    }

    bool FAltAlone = false;
};

} // namespace

TKeyWatch::TKeyWatch(TKeyWatchEvent AOnKey)
    : OnKey(std::move(AOnKey))
    , FSelf(std::make_shared<TKeyWatch*>(this))
{
    EnsureKeyWatchFilter();
    Watches().push_back(FSelf);
}

void EnsureKeyWatchFilter()
{
    // One filter for each application object, which frees it.
    static QPointer<KeyWatchFilter> filter;
    if (!filter && qApp)
        filter = new KeyWatchFilter(qApp);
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

bool KeyPressStillAlone()
{
    return NothingSinceKeyPress();
}

TControl* FocusedControl()
{
    QWidget* focus = QApplication::focusWidget();
    return focus ? TControl::FromWidget(focus) : nullptr;
}

} // namespace plat
