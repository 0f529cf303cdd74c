#pragma once
// Inside the forms layer only: the host's shape for a cursor number.

#include "platform/forms/Control.h"

#include <Qt>

namespace plat {
Qt::CursorShape CursorShape(TCursor cursor);
}
