#include "platform/forms/MenuTracking.h"

#include "platform/forms/InputQt.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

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
        if (menu == &FRoot && FOwner.OpenOnFirstItem)
            for (QAction* a : menu->actions())
                if (a->isVisible() && a->isEnabled() && !a->isSeparator()) {
                    menu->setActiveAction(a);
                    break;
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
