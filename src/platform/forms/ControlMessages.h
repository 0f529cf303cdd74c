#pragma once
// Message numbers, virtual keys and flags of the class library's control-message model: input
// messages of a control, the control notifications (CM_*) and the keyboard-cue state.

#include "platform/forms/Messages.h"

namespace plat {

// Window messages that custom controls receive.
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_ERASEBKGND = 0x0014;
constexpr UINT WM_GETDLGCODE = 0x0087;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSCHAR = 0x0106;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_CHANGEUISTATE = 0x0127;
constexpr UINT WM_UPDATEUISTATE = 0x0128;
constexpr UINT WM_QUERYUISTATE = 0x0129;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
constexpr UINT WM_MBUTTONDOWN = 0x0207;
constexpr UINT WM_MBUTTONUP = 0x0208;
constexpr UINT WM_MBUTTONDBLCLK = 0x0209;

// Control notifications of the class library.
constexpr UINT CM_BASE = 0xB000;
constexpr UINT CM_DIALOGKEY = CM_BASE + 5;
constexpr UINT CM_DIALOGCHAR = CM_BASE + 6;
constexpr UINT CM_FOCUSCHANGED = CM_BASE + 7;
constexpr UINT CM_PARENTFONTCHANGED = CM_BASE + 8;
constexpr UINT CM_VISIBLECHANGED = CM_BASE + 11;
constexpr UINT CM_ENABLEDCHANGED = CM_BASE + 12;
constexpr UINT CM_COLORCHANGED = CM_BASE + 13;
constexpr UINT CM_FONTCHANGED = CM_BASE + 14;
constexpr UINT CM_TEXTCHANGED = CM_BASE + 18;
constexpr UINT CM_MOUSEENTER = CM_BASE + 19;
constexpr UINT CM_MOUSELEAVE = CM_BASE + 20;
constexpr UINT CM_BUTTONPRESSED = CM_BASE + 24;
// Showing changed (the control or a parent was shown or hidden).
constexpr UINT CM_SHOWINGCHANGED = CM_BASE + 25;
constexpr UINT CM_ENTER = CM_BASE + 26;
constexpr UINT CM_EXIT = CM_BASE + 27;
constexpr UINT CM_SYSCOLORCHANGE = CM_BASE + 36;
constexpr UINT CM_HINTSHOW = CM_BASE + 48;
// To a parent: the child in WParam joined (LParam 1) or is about to leave (LParam 0).
constexpr UINT CM_CONTROLCHANGE = CM_BASE + 54;
// Notifications reflected back to the control that caused them.
constexpr UINT CN_BASE = 0xBC00;
constexpr UINT CN_COMMAND = CN_BASE + WM_COMMAND;
constexpr unsigned BN_CLICKED = 0;

// Window messages of forms.
constexpr UINT WM_SYSCOMMAND = 0x0112;
constexpr UINT WM_CAPTURECHANGED = 0x0215;
// WM_SYSCOMMAND commands.
constexpr WPARAM SC_SIZE = 0xF000, SC_MOVE = 0xF010, SC_MINIMIZE = 0xF020, SC_MAXIMIZE = 0xF030,
                 SC_CLOSE = 0xF060, SC_RESTORE = 0xF120;
// The keyboard asks for the menu: Alt alone (LParam 0) or Alt with a character no control took (the
// character in LParam's low word). The form offers it to its controls with csMenuEvents.
constexpr WPARAM SC_KEYMENU = 0xF100;
// Where a point of a window lies (the answers of a hit test).
constexpr int HTTRANSPARENT = -1, HTNOWHERE = 0, HTCLIENT = 1, HTCAPTION = 2, HTLEFT = 10, HTRIGHT = 11,
              HTTOP = 12, HTTOPLEFT = 13, HTTOPRIGHT = 14, HTBOTTOM = 15, HTBOTTOMLEFT = 16,
              HTBOTTOMRIGHT = 17;

// Mouse-message key flags (WParam).
constexpr WPARAM MK_LBUTTON = 0x0001, MK_RBUTTON = 0x0002, MK_SHIFT = 0x0004, MK_CONTROL = 0x0008,
                 MK_MBUTTON = 0x0010;
// Alt held with a key message (bit 29 of its LParam).
constexpr LPARAM KF_ALTDOWN_LPARAM = LPARAM(1) << 29;

// What a control asks for in WM_GETDLGCODE.
constexpr LRESULT DLGC_WANTARROWS = 0x0001, DLGC_WANTTAB = 0x0002, DLGC_WANTALLKEYS = 0x0004,
                  DLGC_WANTCHARS = 0x0080;

// Keyboard cues: WM_QUERYUISTATE answers these bits; WM_CHANGEUISTATE/WM_UPDATEUISTATE take an
// action in the low word of WParam and the bits in the high word.
constexpr unsigned UISF_HIDEFOCUS = 0x1, UISF_HIDEACCEL = 0x2;
constexpr unsigned UIS_SET = 1, UIS_CLEAR = 2, UIS_INITIALIZE = 3;

// Virtual keys.
constexpr unsigned short VK_BACK = 0x08, VK_TAB = 0x09, VK_RETURN = 0x0D, VK_SHIFT = 0x10, VK_CONTROL = 0x11,
                         VK_MENU = 0x12, VK_PAUSE = 0x13, VK_CAPITAL = 0x14, VK_ESCAPE = 0x1B,
                         VK_SPACE = 0x20, VK_PRIOR = 0x21, VK_NEXT = 0x22, VK_END = 0x23, VK_HOME = 0x24,
                         VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27, VK_DOWN = 0x28, VK_INSERT = 0x2D,
                         VK_DELETE = 0x2E, VK_F1 = 0x70, VK_NUMLOCK = 0x90, VK_SCROLL = 0x91;

constexpr LPARAM MakeLParam(int low, int high)
{
    return static_cast<LPARAM>(
        (static_cast<unsigned>(low) & 0xFFFF) | ((static_cast<unsigned>(high) & 0xFFFF) << 16));
}
constexpr WPARAM MakeWParam(unsigned low, unsigned high)
{
    return (low & 0xFFFF) | ((high & 0xFFFF) << 16);
}
// Signed 16-bit halves, as the pointer position in a mouse message.
constexpr int LoWordSigned(LPARAM v)
{
    return static_cast<short>(v & 0xFFFF);
}
constexpr int HiWordSigned(LPARAM v)
{
    return static_cast<short>((v >> 16) & 0xFFFF);
}
constexpr unsigned LoWord(std::uintptr_t v)
{
    return static_cast<unsigned>(v & 0xFFFF);
}
constexpr unsigned HiWord(std::uintptr_t v)
{
    return static_cast<unsigned>((v >> 16) & 0xFFFF);
}

} // namespace plat
