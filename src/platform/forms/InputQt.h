#pragma once
// For the forms layer: the shift state of the host's keyboard modifiers.

#include "platform/forms/Control.h"

#include <Qt>

class QKeyEvent;

namespace plat {

TShiftState ShiftFromModifiers(Qt::KeyboardModifiers modifiers);
// The key's virtual-key code, 0 for keys the controls never look at.
unsigned short VirtualKey(const QKeyEvent* e);

} // namespace plat
