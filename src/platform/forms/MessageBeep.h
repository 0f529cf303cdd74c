#pragma once
// The system's short warning sound: a key the program cannot take, a refused choice. Tests put a
// handler of their own in place of the sound.

#include "platform/forms/Messages.h"

#include <functional>

namespace plat {

// Type is the sound's kind (MB_OK, MB_ICONERROR, ... ; 0 the default beep).
void MessageBeep(UINT Type);

using TMessageBeepHandler = std::function<void(UINT Type)>;
// Replaces the sound (an empty handler brings the system's back); answers the handler replaced.
TMessageBeepHandler SetMessageBeepHandler(TMessageBeepHandler Handler);

} // namespace plat
