#pragma once
// For the forms layer: watches an open pop-up menu and its sub-menus for the menu's tracking
// events (Menus.h) while it lives.

#include "platform/forms/Menus.h"

#include <QObject>
#include <QPoint>
#include <QTimer>

#include <functional>

class QAction;
class QMenu;

namespace plat {

class MenuTracker : public QObject {
public:
    using ItemOf = std::function<TMenuItem*(const QAction*)>;
    MenuTracker(TPopupMenu& Owner, QMenu& Root, ItemOf itemOf);
    // Fires OnTrackClose; false when its handler freed the menu.
    bool Closed(bool Chosen);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Highlighted(QAction* action);
    bool Key(QMenu& menu, QEvent& event);
    void SelectFirstItem();

    TPopupMenu& FOwner;
    TAliveToken FAlive;
    QMenu& FRoot;
    ItemOf FItemOf;
    QPoint FLastPos { -1000000, -1000000 };
    const QAction* FHighlighted = nullptr;
    QTimer FFirstItemTimer;
    bool FSelectingFirst = false;
};

} // namespace plat
