#pragma once
// Numbered window messages: a window handle names a receiver that lives on the GUI thread;
// PostMessage may be called from any thread, SendMessage waits for the receiver to handle it.

#include <cstdint>
#include <functional>
#include <string>

namespace plat {

using HWND = std::uintptr_t; // 0 = no window
using UINT = unsigned int;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_DEVICECHANGE = 0x0219;
constexpr UINT WM_USER = 0x0400;

struct TMessage {
    UINT Msg = 0;
    WPARAM WParam = 0;
    LPARAM LParam = 0;
    LRESULT Result = 0;
    // A text the sender hands over with the message; the message owns it, so it is released once
    // the receiver has handled the message (or when the message cannot be delivered).
    std::string Text;
};

using TWndMethod = std::function<void(TMessage&)>;

// A hidden window: its procedure runs on the GUI thread for every message sent or posted to it.
// Must be called on the GUI thread.
HWND AllocateHWnd(TWndMethod method);
// After this no further message reaches the procedure; messages still queued are dropped.
void DeallocateHWnd(HWND wnd);
bool IsWindow(HWND wnd);

// False when the window does not exist (the message and its text are dropped).
bool PostMessage(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);
bool PostMessageText(HWND wnd, UINT msg, WPARAM wParam, std::string text);
// Runs the procedure and answers its Result; 0 when the window does not exist.
LRESULT SendMessage(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Same name (compared without regard to case), same number for the life of the process; numbers start at
// 0xC000.
UINT RegisterWindowMessage(const std::string& name);

} // namespace plat
