#include "ui/menus_styles/MenuSystem.h"

#include "platform/classes/SysUtils.h"

#include <cmath>

namespace {

// The English layout's names of the keys a menu shortcut uses besides letters and digits.
std::string DefaultKeyName(int key, bool /*extended*/)
{
    switch (key) {
    case 8: return "Backspace";
    case 9: return "Tab";
    case 13: return "Enter";
    case 16: return "Shift";
    case 17: return "Ctrl";
    case 18: return "Alt";
    case 27: return "Esc";
    case 32: return "Space";
    case 33: return "Page Up";
    case 34: return "Page Down";
    case 35: return "End";
    case 36: return "Home";
    case 37: return "Left";
    case 38: return "Up";
    case 39: return "Right";
    case 40: return "Down";
    case 45: return "Insert";
    case 46: return "Delete";
    default: break;
    }
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z'))
        return std::string(1, static_cast<char>(key));
    return {};
}

TMenuSystem Defaults()
{
    TMenuSystem s;
    s.MenuFont = [](plat::TFont& f) {
        f.SetName("Segoe UI");
        f.SetSize(9);
        f.SetStyle({});
        f.SetColor(plat::clWindowText);
    };
    s.PixelsPerInch = [] { return 96; };
    s.MenuBarButtonHeight = [] { return 19; };
    s.KeyboardCues = [] { return false; };
    s.AltDown = [] { return false; };
    s.KeyName = DefaultKeyName;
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
