#pragma once
// A size grip's drag: the window that holds a control is resized by the user from its
// bottom-right corner, the way the window frame's corner does it. Tests put a handler of their
// own in place of the window system.

#include "platform/forms/Control.h"

#include <functional>

namespace plat {

// Starts the resize at once (the press on the grip goes on as the drag); false when the window
// system cannot resize the window this way.
bool StartSizeGripDrag(TControl* Control);

using TSizeGripDragHandler = std::function<bool(TControl* Control)>;
// Replaces how the drag is started (an empty handler brings the window system back); answers the
// handler it replaced.
TSizeGripDragHandler SetSizeGripDragHandler(TSizeGripDragHandler Handler);

} // namespace plat
