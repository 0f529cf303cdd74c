#pragma once
// Style interfaces that controls offer to stylers (named styles, flat colour tones), the
// colour-tone records, colour arithmetic for hover and pressed shades (darken, brighten in HSV
// space, RGB to HSV and back), the default UI font and the system version tests.

#include "platform/canvas/Colors.h"
#include "platform/classes/Component.h"

#include <string>

struct TColorTone {
    plat::TColor BrushColor = plat::clNone;
    plat::TColor BorderColor = plat::clNone;
    plat::TColor TextColor = plat::clNone;
};

struct TColorTones {
    TColorTone Background;
    TColorTone Foreground;
    TColorTone Selected;
    TColorTone Hover;
    TColorTone Disabled;
};

// The stylers' own style enumerations list the same presets in the same order (ordinals 0..23).
enum class TKelStyle {
    tsOffice2003Blue,
    tsOffice2003Silver,
    tsOffice2003Olive,
    tsOffice2003Classic,
    tsOffice2007Luna,
    tsOffice2007Obsidian,
    tsWindowsXP,
    tsWhidbey,
    tsCustom,
    tsOffice2007Silver,
    tsWindowsVista,
    tsWindows7,
    tsTerminal,
    tsOffice2010Blue,
    tsOffice2010Silver,
    tsOffice2010Black,
    tsWindows8,
    tsOffice2013White,
    tsOffice2013LightGray,
    tsOffice2013Gray,
    tsWindows10,
    tsOffice2016White,
    tsOffice2016Gray,
    tsOffice2016Black,
};

enum class TOfficeTheme {
    ot2003Blue,
    ot2003Silver,
    ot2003Olive,
    ot2003Classic,
    ot2007Blue,
    ot2007Silver,
    ot2007Black,
    ot2010Blue,
    ot2010Silver,
    ot2010Black,
    ot2013White,
    ot2013Silver,
    ot2013Gray,
    ot2016White,
    ot2016Gray,
    ot2016Black,
    otUnknown,
};

// Interfaces a control may implement; a styler asks for them with Supports<...>(control).
// Reference counting is the component's: nothing is freed on a last release.
class IKelTones {
public:
    virtual ~IKelTones() = default;
    virtual void SetColorTones(const TColorTones& ATones) = 0;
};

class IKelStyle {
public:
    virtual ~IKelStyle() = default;
    virtual void SetComponentStyle(TKelStyle AStyle) = 0;
};

class IKelStyleEx : public IKelStyle {
public:
    virtual void SetComponentStyleAndAppColor(TKelStyle AStyle, plat::TColor AAppColor) = 0;
};

// The interface when the object offers it, else null.
template <typename Interface> Interface* Supports(plat::TObject* object)
{
    return dynamic_cast<Interface*>(object);
}

TColorTones MakeFlatColorTones(bool Light, plat::TColor Color, plat::TColor Unused);
void ClearColorTones(TColorTones& Tones);
bool IsColorTonesCleared(const TColorTones& Tones);

plat::TColor DarkenColor(plat::TColor Color, int Percent);
plat::TColor BrightenColor(plat::TColor Color, int Percent);
// H in degrees 0 to below 360 (not a number for a grey), S 0..1, V 0..255.
void RGBtoHSV(double R, double G, double B, double& H, double& S, double& V);
// Raises plat::Exception "HSVtoRGB: S = 0 and H has a value" for a numeric hue without saturation.
void HSVtoRGB(double H, double S, double V, double& R, double& G, double& B);

std::string GetDefaultFontName();
bool IsVistaOrNewer();
bool IsWinXPOrNewer();
bool IsComCtl6OrNewer();
// The major version of the desktop this platform presents (used by the loaders' version tests).
int WindowsMajorVersion();
