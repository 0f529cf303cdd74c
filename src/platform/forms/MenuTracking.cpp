#include "platform/forms/MenuTracking.h"

#include "platform/forms/InputQt.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>

namespace plat {

MenuTracker::MenuTracker(TPopupMenu& Owner, QMenu& Root, ItemOf itemOf)
    : FOwner(Owner)
    , FAlive(Owner.AliveToken())
    , FRoot(Root)
    , FItemOf(std::move(itemOf))
{
    QList<QMenu*> menus = Root.findChildren<QMenu*>();
    menus.prepend(&Root);
    for (QMenu* m : menus) {
        m->installEventFilter(this);
        connect(m, &QMenu::hovered, this, [this](QAction* a) { Highlighted(a); });
    }
    FFirstItemTimer.setSingleShot(true);
    connect(&FFirstItemTimer, &QTimer::timeout, this, [this] { SelectFirstItem(); });
}

void MenuTracker::Highlighted(QAction* action)
{
    // The host repeats itself when a sub-menu opens from the keyboard.
    if (!FAlive || !FOwner.OnHighlight || action == FHighlighted)
        return;
    FHighlighted = action;
    const TMenuHighlightEvent handler = FOwner.OnHighlight;
    handler(&FOwner, FItemOf(action));
}

void MenuTracker::SelectFirstItem()
{
    if (!FRoot.isVisible() || FRoot.activeAction())
        return;
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    FSelectingFirst = true;
    QCoreApplication::sendEvent(&FRoot, &down);
    FSelectingFirst = false;
}

bool MenuTracker::Key(QMenu& menu, QEvent& event)
{
    if (!FAlive || !FOwner.OnTrackKey)
        return false;
    const auto& key = static_cast<const QKeyEvent&>(event);
    QAction* active = menu.activeAction();
    bool handled = false;
    const TMenuTrackKeyEvent handler = FOwner.OnTrackKey;
    handler(&FOwner, VirtualKey(&key), ShiftFromModifiers(key.modifiers()),
        active ? FItemOf(active) : nullptr, active && active->menu(), &menu == &FRoot, handled);
    return handled;
}

bool MenuTracker::eventFilter(QObject* watched, QEvent* event)
{
    auto* menu = qobject_cast<QMenu*>(watched);
    if (!menu)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
        if (FSelectingFirst)
            return false;
        // A key before the timer still finds the first item highlighted.
        if (FFirstItemTimer.isActive()) {
            FFirstItemTimer.stop();
            SelectFirstItem();
        }
        return Key(*menu, *event);
    case QEvent::MouseMove: {
        const QPoint at = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        if (at != FLastPos && FAlive && FOwner.OnTrackMove) {
            FLastPos = at;
            const TMenuTrackMoveEvent handler = FOwner.OnTrackMove;
            handler(&FOwner, TPoint { at.x(), at.y() });
        }
        return false;
    }
    case QEvent::Show:
        if (menu == &FRoot && FOwner.OpenOnFirstItem) {
            // As a Down key does once the menu is up (a timer, which nested loops run too).
            // setActiveAction, or a key before the menu is up, would open the item's sub-menu
            // under this menu, out of reach of the keys.
            FFirstItemTimer.start(0);
        }
        return false;
    default:
        return false;
    }
}

bool MenuTracker::Closed(bool Chosen)
{
    if (FAlive && FOwner.OnTrackClose) {
        const TMenuTrackCloseEvent handler = FOwner.OnTrackClose;
        handler(&FOwner, Chosen);
    }
    return static_cast<bool>(FAlive);
}

} // namespace plat
