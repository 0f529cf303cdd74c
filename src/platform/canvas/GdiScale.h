#pragma once
// Whether a device context's drawing lands on the device at its own size: fills and outlines of
// one rectangle cover the same device pixels only then.

#include "platform/canvas/Gdi.h"

namespace plat {

// True when logical pixels are device pixels (at most shifted by whole pixels); false when the
// context is scaled or has nothing to draw on.
bool DrawsOneToOne(HDC dc);

} // namespace plat
