/*
 * Flattens a tree of controls into one list in Tab order, which both the search for the next
 * control and the syncing of Qt's focus chain read. The list is built afresh on each call and
 * holds hidden and disabled controls too; the search passes over them as it walks.
 */
#include "platform/forms/TabOrder.h"

#include "platform/forms/Control.h"

#include <QWidget>

#include <algorithm>

namespace plat {

namespace {

// The window itself may still be hidden: what counts is the way down to the control.
bool CanFocus(const TControl& control)
{
    for (const TControl* c = &control; c && !c->Widget()->isWindow(); c = c->Parent())
        if (!c->Visible() || !c->Enabled())
            return false;
    return true;
}

} // namespace

void GetTabOrderList(const TControl& Parent, std::vector<TControl*>& List)
{
    std::vector<TControl*> children;
    for (int i = 0; i < Parent.ControlCount(); ++i)
        if (!Parent.Controls(i)->Widget()->isWindow())
            children.push_back(Parent.Controls(i));
    // Those with a place first, by it; the stable sort keeps the others in the order they joined.
    std::stable_sort(children.begin(), children.end(), [](const TControl* a, const TControl* b) {
        const int ta = a->TabOrder(), tb = b->TabOrder();
        // Orders 2, -1, 0, -1 become 0, 2, -1, -1: two negative ones compare equal, so neither
        // goes before the other.
        return ta >= 0 && (tb < 0 || ta < tb);
    });
    for (TControl* child : children) {
        List.push_back(child);
        GetTabOrderList(*child, List);
    }
}

TControl* FindNextControl(
    const TControl& Parent, TControl* Current, bool GoForward, bool CheckTabStop, bool CheckParent)
{
    std::vector<TControl*> list;
    GetTabOrderList(Parent, list);
    if (list.empty())
        return nullptr;
    const int count = static_cast<int>(list.size());
    const auto found = std::find(list.begin(), list.end(), Current);
    // The loop steps before it looks, so an unknown Current starts at count - 1 going forward, to
    // reach 0 first, and at 0 going backward, to reach count - 1.
    const int start = found != list.end() ? static_cast<int>(found - list.begin())
        : GoForward                       ? count - 1
                                          : 0;
    int i = start;
    // The start is tried last, so Current itself is the answer when it alone qualifies.
    do {
        i = GoForward ? (i + 1) % count : (i + count - 1) % count;
        TControl* candidate = list[static_cast<size_t>(i)];
        if (CanFocus(*candidate) && (!CheckTabStop || TabStop(*candidate))
            && (!CheckParent || candidate->Parent() == &Parent))
            return candidate;
    } while (i != start);
    return nullptr;
}

bool TabStop(const TControl& Control)
{
    return (Control.Widget()->focusPolicy() & Qt::TabFocus) != 0;
}

void SyncTabChain(const TControl& Control)
{
    const QWidget* window = Control.Widget()->window();
    const TControl* root = &Control;
    // Stops below a parent in another window, so a pop-up form is chained on its own.
    while (root->Parent() && root->Parent()->Widget()->window() == window)
        root = root->Parent();
    std::vector<TControl*> list;
    GetTabOrderList(*root, list);
    QWidget* previous = nullptr;
    for (const TControl* c : list) {
        QWidget* w = c->Widget();
        if (!(w->focusPolicy() & Qt::TabFocus) || w->window() != window)
            continue;
        // For A, B, C this links A to B, then B to C; each link starts from a widget already in
        // place.
        if (previous)
            QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

} // namespace plat
