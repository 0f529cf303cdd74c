#pragma once
// The glass buttons of the application's windows, as the windows store them: the main window's
// ten (the program's own table) and the firmware window's two.

#include "app/MainButtonLooks.h"
#include "ui/controls/DizGlassButton.h"

#include <string>
#include <vector>

namespace controlstest {

using GlassConfig = TGlassButtonLook;

inline std::vector<GlassConfig> ApplicationGlassButtons()
{
    std::vector<GlassConfig> all = MainWindowButtonLooks();
    all.push_back({ "UPLOAD", 70, 32, 0xC9C9C9, plat::clRed, plat::clSilver, TButtonShape::btsCurvedRectangle,
        "Tahoma", -11 });
    all.push_back({ "Start WIFI", 93, 32, plat::clBlue, plat::clRed, plat::clBlack,
        TButtonShape::btsRectangle, "Verdana", -12 });
    return all;
}

// Applies what every one of these buttons stores.
inline void ApplyGlassConfig(TDizGlassButton& b, const GlassConfig& c)
{
    ApplyGlassButtonLook(b, c);
}

} // namespace controlstest

using controlstest::ApplyGlassConfig;
