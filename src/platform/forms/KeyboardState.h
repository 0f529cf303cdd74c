#pragma once
// The toggle state of the lock keys (Caps, Num and Scroll Lock), what GetKeyState's low bit
// reports for VK_CAPITAL, VK_NUMLOCK and VK_SCROLL. Read from the X keyboard extension of the
// display when there is one, else from the keyboard LEDs the kernel exposes; with neither every
// key reads as off. A control takes the service through the interface so that tests can hand
// it a fake.

#include <memory>
#include <string>

namespace plat {

enum class TLockKey { lkCapsLock, lkNumLock, lkScrollLock };

class IKeyboardState {
public:
    virtual ~IKeyboardState() = default;
    virtual bool IsToggled(TLockKey Key) = 0;
};

// The X display named by DISPLAY (its keyboard indicators); null when no display can be opened.
std::unique_ptr<IKeyboardState> CreateXkbKeyboardState();
// The LEDs under LedRoot (normally /sys/class/leds): a key is on when any keyboard's LED of
// that key is lit.
std::unique_ptr<IKeyboardState> CreateLedKeyboardState(const std::string& LedRoot = "/sys/class/leds");

// The process-wide service: the X display when it answers, else the LEDs. Made on first use.
std::shared_ptr<IKeyboardState> SystemKeyboardState();

} // namespace plat
