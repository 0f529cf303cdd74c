#pragma once
// For the forms layer: the shift state of the host's keyboard modifiers.

#include "platform/forms/Control.h"

#include <Qt>

namespace plat {

TShiftState ShiftFromModifiers(Qt::KeyboardModifiers modifiers);

} // namespace plat
