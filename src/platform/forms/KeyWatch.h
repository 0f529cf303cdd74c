#pragma once
// A watch over the whole program's keyboard: while a TKeyWatch lives, its handler sees every key
// press (with the text it types and whether it repeats) and release, modifiers alone included,
// before the focused control does, the latest watch first; a handler that sets Handled takes the
// key, and neither the other watches nor the control see it. A handler may free its own watch.

#include "platform/forms/Control.h"

#include <functional>
#include <memory>
#include <string>

namespace plat {

struct TKeyWatchInfo {
    unsigned short Key = 0; // the virtual key (VK_MENU for Alt, VK_CONTROL, 'A', VK_F1, ...)
    bool Down = true; // false for a release
    bool AutoRepeat = false;
    TShiftState Shift = 0;
    std::string Text; // what a press types (UTF-8), empty for none
    // The form whose window the key goes to; null for a window of no form (an open menu's).
    TControl* Window = nullptr;
};

using TKeyWatchEvent = std::function<void(const TKeyWatchInfo& Info, bool& Handled)>;

class TKeyWatch {
public:
    explicit TKeyWatch(TKeyWatchEvent OnKey = {});
    ~TKeyWatch();
    TKeyWatch(const TKeyWatch&) = delete;
    TKeyWatch& operator=(const TKeyWatch&) = delete;

    TKeyWatchEvent OnKey;

private:
    std::shared_ptr<TKeyWatch*> FSelf;
};

// For the platform layer: the program's key filter is in place (forms need it for Alt alone).
void EnsureKeyWatchFilter();

// No click, closed window or lost activation came since the last key press, whatever took it. A
// window manager that takes a key while Alt is down (Alt+F4, Alt+Tab) leaves only these signs, and
// may keep Alt's release from the program altogether.
bool KeyPressStillAlone();

// The control that has the keyboard focus (a control holding the focused widget), or null.
TControl* FocusedControl();

} // namespace plat
