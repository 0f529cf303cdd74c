#pragma once
// The system's menu settings as owner-drawn menus read them: the menu font, the height of a
// menu-bar button, whether access-key underlines are always shown, the Alt key, the names the
// system gives keys, and the pixels per inch of the main form's screen.

#include "platform/canvas/Font.h"

#include <string>

namespace plat {

// The font the system's menus use.
void GetSystemMenuFont(TFont& Font);
// The height of one menu-bar button in pixels.
int SystemMenuBarButtonHeight();
// True when access-key underlines show without the Alt key.
bool SystemKeyboardCues();
bool AltKeyDown();
// The system's name of a virtual key (letters and digits as they are; "Ctrl", "Shift", "Alt" for
// the modifiers, in the user's language); empty for a key it has no name for. Extended tells an
// extended key of the PC keyboard; names here do not depend on it.
std::string SystemKeyName(int VirtualKey, bool Extended);
// Logical pixels per inch of the main form's screen, or of the primary screen without a main
// form; 96 without any screen.
int MainFormPixelsPerInch();

} // namespace plat
