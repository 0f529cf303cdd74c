/*
 * Translates between colour values and their textual names through one fixed table, which is
 * searched linearly from the top in both directions. The text functions are built on the
 * identifier lookups: a name is tried first, and a number is the fallback both when writing and
 * when reading. Nothing is cached or changed, so calls may come in any order.
 */
#include "platform/canvas/ColorNames.h"

#include "platform/classes/Persistent.h"
#include "platform/classes/SysUtils.h"

#include <array>
#include <cstdint>
#include <limits>

namespace plat {

namespace {

// The names are string literals, so an entry owns nothing and the table can be constexpr.
struct ColorIdent {
    TColor color;
    const char* name;
};

// In the class library's lookup order.
constexpr std::array<ColorIdent, 52> kColorTable { {
    { clBlack, "clBlack" },
    { clMaroon, "clMaroon" },
    { clGreen, "clGreen" },
    { clOlive, "clOlive" },
    { clNavy, "clNavy" },
    { clPurple, "clPurple" },
    { clTeal, "clTeal" },
    { clGray, "clGray" },
    { clSilver, "clSilver" },
    { clRed, "clRed" },
    { clLime, "clLime" },
    { clYellow, "clYellow" },
    { clBlue, "clBlue" },
    { clFuchsia, "clFuchsia" },
    { clAqua, "clAqua" },
    { clWhite, "clWhite" },
    { 0xC0DCC0, "clMoneyGreen" },
    { 0xF0CAA6, "clSkyBlue" },
    { 0xF0FBFF, "clCream" },
    { 0xA4A0A0, "clMedGray" },
    { clActiveBorder, "clActiveBorder" },
    { clActiveCaption, "clActiveCaption" },
    { clAppWorkSpace, "clAppWorkSpace" },
    { clBackground, "clBackground" },
    { clBtnFace, "clBtnFace" },
    { clBtnHighlight, "clBtnHighlight" },
    { clBtnShadow, "clBtnShadow" },
    { clBtnText, "clBtnText" },
    { clCaptionText, "clCaptionText" },
    { clDefault, "clDefault" },
    { clGradientActiveCaption, "clGradientActiveCaption" },
    { clGradientInactiveCaption, "clGradientInactiveCaption" },
    { clGrayText, "clGrayText" },
    { clHighlight, "clHighlight" },
    { clHighlightText, "clHighlightText" },
    { clHotLight, "clHotLight" },
    { clInactiveBorder, "clInactiveBorder" },
    { clInactiveCaption, "clInactiveCaption" },
    { clInactiveCaptionText, "clInactiveCaptionText" },
    { clInfoBk, "clInfoBk" },
    { clInfoText, "clInfoText" },
    { clMenu, "clMenu" },
    { clMenuBar, "clMenuBar" },
    { clMenuHighlight, "clMenuHighlight" },
    { clMenuText, "clMenuText" },
    { clNone, "clNone" },
    { clScrollBar, "clScrollBar" },
    { cl3DDkShadow, "cl3DDkShadow" },
    { cl3DLight, "cl3DLight" },
    { clWindow, "clWindow" },
    { clWindowFrame, "clWindowFrame" },
    { clWindowText, "clWindowText" },
} };

} // namespace

// Compares the raw value and does not resolve system colours, so a system colour is found by its
// own code and not by the RGB it is shown as.
std::optional<std::string> ColorToIdent(TColor Color)
{
    for (const ColorIdent& entry : kColorTable)
        if (entry.color == Color)
            return std::string(entry.name);
    return std::nullopt;
}

std::optional<TColor> IdentToColor(const std::string& Ident)
{
    for (const ColorIdent& entry : kColorTable)
        if (SameText(entry.name, Ident))
            return entry.color;
    return std::nullopt;
}

std::string ColorToString(TColor Color)
{
    if (auto ident = ColorToIdent(Color))
        return *ident;
    // Going through an unsigned 32-bit value makes a negative colour print as its bit pattern.
    // 0x123456, which has no name, becomes "$00123456".
    return "$" + IntToHex(static_cast<std::uint32_t>(Color), 8);
}

TColor StringToColor(const std::string& Text)
{
    if (auto color = IdentToColor(Text))
        return *color;
    // Hexadecimal fills all 32 bits, so "$FFFFFFFF" is a colour as much as -1 is.
    const auto value = TryStrToInt(Text);
    // The range is checked on the wide value, before the narrowing below could wrap it: 4294967295
    // passes, 4294967296 throws.
    if (!value || *value < std::numeric_limits<std::int32_t>::min()
        || *value > static_cast<long long>(std::numeric_limits<std::uint32_t>::max()))
        throw EConvertError("'" + Text + "' is not a valid integer value");
    // "$FFFFFFFF" arrives as 4294967295 and becomes the colour -1, the same as the text "-1".
    return static_cast<TColor>(static_cast<std::uint32_t>(*value));
}

} // namespace plat
