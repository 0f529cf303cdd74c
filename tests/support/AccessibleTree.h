#pragma once
// What assistive technology reads of a window: its accessible tree walked from the window down, and
// the buttons and fields (push buttons, edit fields, combo boxes, sliders, scroll bars) that carry no
// name. The scroll bars a list or memo keeps for itself are its own and are not counted.

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QAccessibleInterface>
#include <QWidget>

#include <string>
#include <vector>

namespace accessible {

inline bool IsButtonOrField(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Button:
    case QAccessible::EditableText:
    case QAccessible::ComboBox:
    case QAccessible::Slider:
    case QAccessible::ScrollBar:
    case QAccessible::SpinBox:
        return true;
    default:
        return false;
    }
}

inline bool ScrollAreasOwn(QObject* object)
{
    for (QObject* p = object ? object->parent() : nullptr; p; p = p->parent())
        if (qobject_cast<QAbstractScrollArea*>(p))
            return true;
    return false;
}

inline void Walk(QAccessibleInterface* node, std::vector<std::string>& unnamed, int& seen, int depth = 0)
{
    if (!node || !node->isValid() || depth > 64)
        return;
    const QAccessible::Role role = node->role();
    if (IsButtonOrField(role) && !ScrollAreasOwn(node->object())) {
        ++seen;
        if (node->text(QAccessible::Name).trimmed().isEmpty()) {
            QObject* o = node->object();
            unnamed.push_back(std::string(o ? o->metaObject()->className() : "?") + " role "
                + std::to_string(static_cast<int>(role)) + " at " + std::to_string(node->rect().x()) + ","
                + std::to_string(node->rect().y()));
        }
    }
    for (int i = 0; i < node->childCount(); ++i)
        Walk(node->child(i), unnamed, seen, depth + 1);
}

// The window's buttons and fields without a name; seen counts every button and field met.
inline std::vector<std::string> UnnamedButtonsAndFields(QWidget* window, int* seen = nullptr)
{
    std::vector<std::string> unnamed;
    int count = 0;
    Walk(QAccessible::queryAccessibleInterface(window), unnamed, count);
    if (seen)
        *seen = count;
    return unnamed;
}

} // namespace accessible
