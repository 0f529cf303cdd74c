#pragma once
// Typed walks over the control tree: the nearest ancestor of a type, the first child of a type and
// each child of a type. They take the place of loops of dynamic_casts over Parent() and
// Controls(i); a type may be a control class or an interface a control implements.

#include "platform/forms/Control.h"

namespace plat {

// The nearest control above Control (not Control itself) that is a T, or nullptr.
template <typename T> T* FindAncestor(const TControl* Control)
{
    for (TControl* p = Control ? Control->Parent() : nullptr; p; p = p->Parent())
        if (auto* t = dynamic_cast<T*>(p))
            return t;
    return nullptr;
}

// The first direct child of Parent that is a T, or nullptr.
template <typename T> T* FindChild(const TControl& Parent)
{
    for (int i = 0; i < Parent.ControlCount(); ++i)
        if (auto* t = dynamic_cast<T*>(Parent.Controls(i)))
            return t;
    return nullptr;
}

// Calls Fn(T&) for each direct child of Parent that is a T, first to last. The count is read again
// at each step: a child that Fn adds is visited, but Fn must not remove one.
template <typename T, typename TFn> void ForEachChild(const TControl& Parent, TFn&& Fn)
{
    for (int i = 0; i < Parent.ControlCount(); ++i)
        if (auto* t = dynamic_cast<T*>(Parent.Controls(i)))
            Fn(*t);
}

} // namespace plat
