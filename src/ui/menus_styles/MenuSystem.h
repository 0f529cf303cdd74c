#pragma once
// What the menu engine asks of the system: the menu font, the pixels per inch of the main form's
// screen, the menu-bar button height, the keyboard-cue setting, the Alt key and the keyboard
// layout's key names. Each answer is a replaceable function, the system's own by default (the
// forms layer's menu metrics), so that tests fix them; the menu scale S and the arrow column width
// AW follow from the pixels per inch.

#include "platform/canvas/Font.h"

#include <functional>
#include <string>

struct TMenuSystem {
    // Copies the platform menu font into the font.
    std::function<void(plat::TFont&)> MenuFont;
    std::function<int()> PixelsPerInch;
    std::function<int()> MenuBarButtonHeight;
    // True while access-key underlines are always shown.
    std::function<bool()> KeyboardCues;
    std::function<bool()> AltDown;
    // The keyboard layout's name of a virtual key (as the layout writes it, any case).
    std::function<std::string(int VirtualKey, bool Extended)> KeyName;
};

// The system answers in use; change them through this reference (tests restore the defaults).
TMenuSystem& MenuSystem();
void ResetMenuSystem();

void GetMenuFont(plat::TFont& Font);
// S: pixels per inch over 96, asked again at every use.
float MenuDpiScale();
// AW = Round(17 S), halves to even, taken once when the menu unit starts.
int MenuArrowWidth();
// Takes AW again from the current scale, as a new process would.
void RecomputeMenuArrowWidth();
// Round(S x Height) for one of the styler's own fonts put on a canvas.
void ScaleMenuFont(plat::TFont& Font);
// Round(S x Pixels), halves to even: a fixed size of the 96-dpi layout at the menu's scale.
int ScaleMenuPixels(int Pixels);
