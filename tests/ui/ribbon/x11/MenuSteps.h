#pragma once
// Steps of an X script (XScript.h) on the demo's menus: an entry of the open menu found by its
// caption, made current by the pointer and clicked, as the user picks it.

#include "XScript.h"

#include "ui/ribbon/demo/RibbonDemoParts.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMenu>

#include <string>
#include <vector>

namespace demox {

// The entry Caption (without "&") of the topmost open menu; null when none shows it.
inline QAction* Entry(const std::string& Caption, QMenu** In = nullptr)
{
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu)
        return nullptr;
    for (QAction* a : menu->actions())
        if (demo::PlainCaption(a->text().toStdString()) == Caption) {
            if (In)
                *In = menu;
            return a;
        }
    return nullptr;
}

// Once the open menu shows the entry, checked as Checked says, the pointer on it and then a click
// (from inside the menu's own loop).
inline Step ClickEntry(const std::string& Caption, bool Checked)
{
    return { [Caption, Checked] {
                QMenu* menu = nullptr;
                QAction* a = Entry(Caption, &menu);
                if (!a || a->isChecked() != Checked)
                    return false;
                // On it first: a menu takes a click only on the entry it has made current.
                const QPoint p = menu->mapToGlobal(menu->actionGeometry(a).center());
                if (menu->activeAction() != a || QCursor::pos() != p) {
                    testenv::XdoTool("mousemove " + std::to_string(p.x()) + " " + std::to_string(p.y()));
                    return false;
                }
                testenv::XdoTool("click 1");
                return true;
            },
        {}, Caption + (Checked ? " checked" : " unchecked") + ", clicked" };
}

inline Step Shows(const std::string& Caption, bool Checked)
{
    return Until(
        [Caption, Checked] {
            QAction* a = Entry(Caption);
            return a && a->isChecked() == Checked;
        },
        Caption + (Checked ? " checked" : " unchecked"));
}

inline std::vector<Step> ClickAt(QPoint P, const std::string& Button = "1")
{
    return { MoveTo(P), Arrived(P), { {}, "click " + Button, "click " + Button } };
}

} // namespace demox
