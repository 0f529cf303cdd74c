#pragma once
// What each of the main window's ten glass buttons stores: its caption, size, body colour and font.
// The window builds its buttons from this table and the tests check them against it, so the look has
// one home. Header only: the controls' tests read it without linking the application.

#include "ui/controls/DizGlassButton.h"

#include <string>
#include <vector>

struct TGlassButtonLook {
    std::string caption;
    int width = 0;
    int height = 0;
    plat::TColor backColor = plat::clBlack;
    plat::TColor glowColor = 0xFFBD8D;
    plat::TColor innerBorderColor = plat::clBlack;
    TButtonShape shape = TButtonShape::btsRectangle;
    std::string fontName = "Tahoma";
    int fontHeight = -11;
};

// The ten, in the order the window places them: the address row, then the tabs.
inline const std::vector<TGlassButtonLook>& MainWindowButtonLooks()
{
    static const std::vector<TGlassButtonLook> looks = {
        { "GET DATA", 81, 32, 0x00FF80 },
        { "PC time SYNC", 105, 32, 0x00C6FF },
        { "NTP SYNC", 75, 32, 0xFF80FF },
        { "RST", 34, 32, 0x4242FF },
        { "SAVE", 75, 48, 0x80FF00, 0xFFBD8D, plat::clBlack, TButtonShape::btsRectangle, "Tahoma", -13 },
        { "Set color", 75, 32, plat::clYellow },
        { "Default colors", 97, 32, 0x81E4FE },
        { "SAVE SPEED", 90, 48, 0xEE91EC, 0xFFBD8D, plat::clBlack, TButtonShape::btsRectangle, "Tahoma",
            -13 },
        { "SAVE Voice", 90, 48, 0x00FF80, 0xFFBD8D, plat::clBlack, TButtonShape::btsRectangle, "Tahoma",
            -13 },
        { "SEND TEXT", 90, 32, 0x00C6FF },
    };
    return looks;
}

// The look of the button with this caption; nullptr for a caption the table does not hold.
inline const TGlassButtonLook* FindMainWindowButtonLook(const std::string& caption)
{
    for (const TGlassButtonLook& look : MainWindowButtonLooks())
        if (look.caption == caption)
            return &look;
    return nullptr;
}

// Under every glass body: the standard scheme's button face. The body lays its colour at half
// strength over what is under it; over a dark desktop palette the stored colours would turn dark
// under their black captions.
constexpr plat::TColor GlassButtonBase = 0xF0F0F0;

// Gives a button everything a stored glass button carries: the look's values and the ones all the
// application's glass buttons share (white fore colour, outer frame and shine, an opaque light base,
// own font in the window's text colour).
inline void ApplyGlassButtonLook(TDizGlassButton& b, const TGlassButtonLook& look)
{
    b.SetCaption(look.caption);
    b.SetBounds(b.Left(), b.Top(), look.width, look.height);
    b.SetForeColor(plat::clWhite);
    b.SetOuterBorderColor(plat::clWhite);
    b.SetShineColor(plat::clWhite);
    b.SetParentFont(false);
    b.Font()->SetName(look.fontName);
    b.Font()->SetHeight(look.fontHeight);
    b.Font()->SetColor(plat::clWindowText);
    b.SetBackgroundColor(GlassButtonBase);
    b.SetBackColor(look.backColor);
    b.SetGlowColor(look.glowColor);
    b.SetInnerBorderColor(look.innerBorderColor);
    b.SetButtonShape(look.shape);
    b.SetShowFocusRect(true); // the keyboard's place must show
}
