#pragma once
// The built-in colour schemes of the status bar's Office styler, as data: for every scheme the
// styler's border colour and the values written into the light and the dark panel appearance.
// A cell either keeps the appearance's previous value, holds a fixed colour, or is a brightened
// colour (of the host application's colour, or of a fixed one).

#include "ui/controls/StatusBarTypes.h"
#include "ui/controls/StatusVistaBackground.h"

#include "platform/canvas/Colors.h"

#include <array>
#include <functional>

enum class TSchemeColorKind { Keep, Fixed, BrightenAppColor, BrightenFixed };

struct TSchemeColor {
    TSchemeColorKind Kind = TSchemeColorKind::Keep;
    plat::TColor Value = 0; // Fixed and BrightenFixed
    int Percent = 0; // the two brightened kinds
};

// One appearance's cells in the order they are written.
enum TSchemeField {
    sfBorderColor,
    sfColor,
    sfColorTo,
    sfColorMirror,
    sfColorMirrorTo,
    sfTextColor,
    sfTextColorHot,
    sfTextColorDown,
    sfColorHot,
    sfColorHotTo,
    sfColorMirrorHot,
    sfColorMirrorHotTo,
    sfBorderColorHot,
    sfColorDown,
    sfColorDownTo,
    sfColorMirrorDown,
    sfColorMirrorDownTo,
    sfBorderColorDown,
    kSchemeFieldCount
};

using TAppearanceScheme = std::array<TSchemeColor, kSchemeFieldCount>;

struct TStatusBarScheme {
    TSchemeColor BorderColor; // the styler's own border
    TAppearanceScheme Light;
    TAppearanceScheme Dark;
};

// The scheme of a style (psCustom: every cell Keep).
const TStatusBarScheme& StatusBarScheme(TOfficeStatusBarStyle Style);

// BrightenColor(Color, Percent) of the graphics foundation.
using TBrightenFunc = std::function<plat::TColor(plat::TColor Color, int Percent)>;

// The colour a cell writes; false for Keep.
bool ResolveSchemeColor(
    const TSchemeColor& Cell, plat::TColor AppColor, const TBrightenFunc& Brighten, plat::TColor& Color);

// Writes one appearance's cells through its writers, in field order.
void ApplyAppearanceScheme(TStatusVistaBackground& Appearance, const TAppearanceScheme& Scheme,
    plat::TColor AppColor, const TBrightenFunc& Brighten);

// Reads a field of an appearance (tests and tools compare appearances field by field).
plat::TColor AppearanceField(const TStatusVistaBackground& Appearance, TSchemeField Field);
