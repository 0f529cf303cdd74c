/*
 * Keeps one table of replaceable system queries, filled with the platform's own functions on first
 * use, and derives the menu's scale and scaled sizes from it. The scale is asked for anew at each
 * use, while the arrow column's width is kept once computed.
 */
#include "ui/menus_styles/MenuSystem.h"

#include "platform/forms/MenuMetrics.h"

#include <cmath>

namespace {

TMenuSystem Defaults()
{
    TMenuSystem s;
    s.MenuFont = plat::GetSystemMenuFont;
    s.PixelsPerInch = plat::MainFormPixelsPerInch;
    s.MenuBarButtonHeight = plat::SystemMenuBarButtonHeight;
    s.KeyboardCues = plat::SystemKeyboardCues;
    s.AltDown = plat::AltKeyDown;
    s.KeyName = plat::SystemKeyName;
    return s;
}

TMenuSystem& Current()
{
    static TMenuSystem system = Defaults();
    return system;
}

int ComputeArrowWidth()
{
    return static_cast<int>(std::nearbyint(17.0f * MenuDpiScale()));
}

// The first call fixes the width: at 144 pixels per inch, 25.5 rounds to 26. Replacing
// PixelsPerInch or calling ResetMenuSystem leaves it unchanged until RecomputeMenuArrowWidth.
int& ArrowWidth()
{
    static int width = ComputeArrowWidth();
    return width;
}

} // namespace

TMenuSystem& MenuSystem()
{
    return Current();
}

void ResetMenuSystem()
{
    Current() = Defaults();
}

void GetMenuFont(plat::TFont& Font)
{
    Current().MenuFont(Font);
}

float MenuDpiScale()
{
    return static_cast<float>(Current().PixelsPerInch()) / 96.0f;
}

int MenuArrowWidth()
{
    return ArrowWidth();
}

void RecomputeMenuArrowWidth()
{
    ArrowWidth() = ComputeArrowWidth();
}

void ScaleMenuFont(plat::TFont& Font)
{
    Font.SetHeight(static_cast<int>(std::nearbyint(MenuDpiScale() * static_cast<float>(Font.Height()))));
}

int ScaleMenuPixels(int Pixels)
{
    return static_cast<int>(std::nearbyint(MenuDpiScale() * static_cast<float>(Pixels)));
}
