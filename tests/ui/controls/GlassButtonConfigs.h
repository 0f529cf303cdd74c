#pragma once
// The glass buttons of the application's windows, as the windows store them: the main window's
// ten and the firmware window's two.

#include "ui/controls/DizGlassButton.h"

#include <string>
#include <vector>

namespace controlstest {

struct GlassConfig {
    std::string caption;
    int width, height;
    plat::TColor backColor;
    plat::TColor glowColor;
    plat::TColor innerBorderColor;
    TButtonShape shape;
    std::string fontName;
    int fontHeight;
};

inline std::vector<GlassConfig> ApplicationGlassButtons()
{
    using plat::clBlack;
    using plat::clBlue;
    using plat::clRed;
    using plat::clSilver;
    using plat::clYellow;
    const TButtonShape rect = TButtonShape::btsRectangle;
    const plat::TColor mainGlow = 0xFFBD8D;
    return {
        { "GET DATA", 81, 32, 0x00FF80, mainGlow, clBlack, rect, "Tahoma", -11 },
        { "PC time SYNC", 105, 32, 0x00C6FF, mainGlow, clBlack, rect, "Tahoma", -11 },
        { "RST", 34, 32, 0x4242FF, mainGlow, clBlack, rect, "Tahoma", -11 },
        { "NTP SYNC", 81, 32, 0xFF80FF, mainGlow, clBlack, rect, "Tahoma", -11 },
        { "SAVE", 75, 48, 0x80FF00, mainGlow, clBlack, rect, "Tahoma", -13 },
        { "Set color", 75, 32, clYellow, mainGlow, clBlack, rect, "Tahoma", -11 },
        { "Default colors", 97, 32, 0x81E4FE, mainGlow, clBlack, rect, "Tahoma", -11 },
        { "SAVE SPEED", 90, 48, 0xEE91EC, mainGlow, clBlack, rect, "Tahoma", -13 },
        { "SAVE Voice", 90, 48, 0x00FF80, mainGlow, clBlack, rect, "Tahoma", -13 },
        { "SEND TEXT", 90, 32, 0x00C6FF, mainGlow, clBlack, rect, "Tahoma", -11 },
        { "UPLOAD", 70, 32, 0xC9C9C9, clRed, clSilver, TButtonShape::btsCurvedRectangle, "Tahoma", -11 },
        { "Start WIFI", 93, 32, clBlue, clRed, clBlack, rect, "Verdana", -12 },
    };
}

// Applies what every one of these buttons stores.
inline void ApplyGlassConfig(TDizGlassButton& b, const GlassConfig& c)
{
    b.SetCaption(c.caption);
    b.SetBounds(b.Left(), b.Top(), c.width, c.height);
    b.SetForeColor(plat::clWhite);
    b.SetOuterBorderColor(plat::clWhite);
    b.SetShineColor(plat::clWhite);
    b.SetParentFont(false);
    b.Font()->SetName(c.fontName);
    b.Font()->SetHeight(c.fontHeight);
    b.Font()->SetColor(plat::clWindowText);
    b.SetBackColor(c.backColor);
    b.SetGlowColor(c.glowColor);
    b.SetInnerBorderColor(c.innerBorderColor);
    b.SetButtonShape(c.shape);
}

} // namespace controlstest
