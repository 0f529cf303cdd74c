/*
 * Holds the colour table of the status bar styles and copies a chosen row into an appearance
 * object. BuildSchemes fills the table once, StatusBarScheme hands out one style, and
 * ApplyAppearanceScheme resolves each cell and passes the result to the matching setter. Cells are
 * matched to properties by position alone, so the argument order of A, the THotSet order and the
 * rows of FieldAccess must stay in step. Some cells are recipes rather than colours, because they
 * depend on an application colour known only when the scheme is applied.
 */
#include "ui/controls/StatusBarSchemes.h"

using namespace plat;

namespace {

constexpr TSchemeColor K {}; // keep the previous value
// C(clNone) is not the same as K: it overwrites the property with clNone, while K leaves the
// property untouched.
constexpr TSchemeColor C(TColor v)
{
    return { TSchemeColorKind::Fixed, v, 0 };
}
// Holds only the percentage; the base colour arrives later as the AppColor argument of
// ResolveSchemeColor.
constexpr TSchemeColor AppBrighten(int percent)
{
    return { TSchemeColorKind::BrightenAppColor, 0, percent };
}
// Carries its own base colour, so the result does not change with the application colour.
constexpr TSchemeColor FixedBrighten(TColor v, int percent)
{
    return { TSchemeColorKind::BrightenFixed, v, percent };
}

// Hot and down colours shared by several schemes: ColorHot, ColorHotTo, ColorMirrorHot,
// ColorMirrorHotTo, BorderColorHot, ColorDown, ColorDownTo, ColorMirrorDown, ColorMirrorDownTo.
using THotSet = std::array<TSchemeColor, 9>;

// The parameters follow the THotSet order, which A later reads by index. Colour numbers hold blue,
// green and red from high byte to low, so 0x63C4F7 is an orange, not a blue.
THotSet Hot(TColor h, TColor hTo, TColor hm, TColor hmTo, TColor hBorder, TColor d, TColor dTo, TColor dm,
    TColor dmTo)
{
    return { C(h), C(hTo), C(hm), C(hmTo), C(hBorder), C(d), C(dTo), C(dm), C(dmTo) };
}

// One cell serves the four hot fills and the hot border, the other the four down fills, so each
// state is a flat colour without a gradient.
THotSet HotBrightened(TSchemeColor hot, TSchemeColor down)
{
    return { hot, hot, hot, hot, hot, down, down, down, down };
}

// clang-format off
const THotSet H1 = Hot(0xD4FBFF, 0x63C4F7, 0x63C4F7, 0x63C4F7, 0x808080, 0x8CE1FA, 0x1D9AEF, 0x1D9AEF, 0x1D9AEF);
const THotSet H2 = Hot(0xD2BDB6, 0xD2BDB6, 0xD2BDB6, 0xD2BDB6, 0x808080, 0xE2B598, 0xE2B598, clNone, clNone);
// Like H2, but without the hot mirror colours.
const THotSet H3 = Hot(0xD2BDB6, 0xD2BDB6, clNone, clNone, 0x808080, 0xE2B598, 0xE2B598, clNone, clNone);
const THotSet H4 = Hot(0xFBFFFF, 0xC0F0FF, 0x6BD8FF, 0xA0E6FC, 0x99CEDB, 0x77B4F7, 0x459AF9, 0x1982F8, 0x03AEFF);
const THotSet H5 = Hot(0xEFD3C6, 0xEFD3C6, clNone, clNone, 0x808080, 0xB59284, 0xB59284, clNone, clNone);
const THotSet H6 = Hot(0xFFFDF9, 0xFFFAF0, 0xFFFAF0, 0xFFFDF9, 0xFEDF9A, 0xFEF9F0, 0xFDF0D7, 0xFDF0D7, 0xFEF9F0);
const THotSet H7 = Hot(0xEDEDF1, 0xEDEDF1, clNone, clNone, 0xD7D7D7, 0xEDEDF1, 0xEDEDF1, clNone, clNone);
// Like H7, but the hot border has the colour of the fill and so does not stand out.
const THotSet H8 = Hot(0xEDEDF1, 0xEDEDF1, clNone, clNone, 0xEDEDF1, 0xEDEDF1, 0xEDEDF1, clNone, clNone);
// clHighlight is a system colour, so the down state follows the user's Windows colours.
const THotSet H9 = Hot(0x808080, 0x808080, 0x808080, 0x808080, 0xC0C0C0, clHighlight, clHighlight, clHighlight, clHighlight);
const THotSet H10 = Hot(0xD9F9FD, 0x8AE3FD, 0x8AE3FD, 0xD9F9FD, 0x58CAF1, 0x7BEEFF, 0x6CD0FF, 0x6CD0FF, 0x7BEEFF);
const THotSet H11 = Hot(0xF7EFE8, 0xF7EFE8, 0xF7EFE8, 0xF7EFE8, 0xF9CEA4, 0xF7E0C9, 0xF7E0C9, 0xF7E0C9, 0xF7E0C9);
const THotSet H12 = Hot(0xFCF0E4, 0xFCF0E4, 0xFCF0E4, 0xFCF0E4, 0xEAB47E, 0xFCE2C8, 0xFCE2C8, 0xFCE2C8, 0xFCE2C8);
const THotSet H13 = HotBrightened(AppBrighten(-10), AppBrighten(20));
// Differs from H13 only in the down state, which starts from fixed white instead of the
// application colour.
const THotSet H14 = HotBrightened(AppBrighten(-10), FixedBrighten(0xFFFFFF, 20));
const THotSet H15 = Hot(0xB2B2B2, 0xB2B2B2, 0xB2B2B2, 0xB2B2B2, 0xB2B2B2, 0x444444, 0x444444, 0x444444, 0x444444);
// Shares its down colours with H15; only the hot grey is darker.
const THotSet H16 = Hot(0x5E5E5E, 0x5E5E5E, 0x5E5E5E, 0x5E5E5E, 0x5E5E5E, 0x444444, 0x444444, 0x444444, 0x444444);
// clang-format on

TAppearanceScheme A(TSchemeColor border, TSchemeColor color, TSchemeColor colorTo, TSchemeColor mirror,
    TSchemeColor mirrorTo, TSchemeColor text, TSchemeColor textHot, TSchemeColor textDown, const THotSet& hot,
    TSchemeColor borderDown)
{
    // Eight cells come first, then the nine of the hot set at positions 8 to 16, and the down
    // border closes the row at 17. The down border is a separate argument because styles that
    // share a hot set may differ in it: H1 is used with several.
    return { border, color, colorTo, mirror, mirrorTo, text, textHot, textDown, hot[0], hot[1], hot[2],
        hot[3], hot[4], hot[5], hot[6], hot[7], hot[8], borderDown };
}

// The dark panels of the 2016 white look: a light grey, darker than the white light panels,
// with black text (the fill and text colours of this appearance are ours to choose).
constexpr TColor k2016WhiteDark = 0xE8E8E8;

// Each style is stored at the index of its enum value, so the order of the assignments is free
// except where one entry copies another. An entry holds one colour and two appearances, the second
// being the one for dark panels.
std::array<TStatusBarScheme, kOfficeStatusBarStyleCount> BuildSchemes()
{
    // Shorthand for the table: N writes clNone, B black, W white, and F the system's button face
    // colour.
    const TSchemeColor N = C(clNone), B = C(0x000000), W = C(0xFFFFFF), F = C(clBtnFace);
    std::array<TStatusBarScheme, kOfficeStatusBarStyleCount> s;
    auto at
        = [&s](TOfficeStatusBarStyle style) -> TStatusBarScheme& { return s[static_cast<size_t>(style)]; };
    using S = TOfficeStatusBarStyle;

    // clang-format off
    at(S::psOffice2003Blue) = {C(0xE4AE88),
        A(C(0xE3B28D), C(0xFADDC6), C(0xE2A982), C(0xE2A982), C(0xE2A982), B, B, B, H1, C(0x9C430F)),
        A(N, C(0xD38355), C(0x9C430F), C(0x9C430F), C(0x9C430F), W, W, W, H1, C(0x9C430F))};
    // The two K cells leave the hot and down text colours of the first appearance as they were, so
    // after a change of style they still show the earlier values.
    at(S::psOffice2003Silver) = {C(0xB39698),
        A(N, C(0xF7F3F3), C(0xE6D8D8), C(0xE6D8D8), C(0xE6D8D8), B, K, K, H1, C(0xB79B9D)),
        A(N, C(0xE6D8D8), C(0xB79B9D), C(0xB79B9D), C(0xB79B9D), W, W, W, H1, C(0xB79B9D))};
    // Here it is the second appearance that keeps its earlier hot and down text colours.
    at(S::psOffice2003Olive) = {C(0x8CC0B1),
        A(N, C(0xCFF0EA), C(0x90C3B5), C(0x90C3B5), C(0x90C3B5), B, B, B, H1, C(0x4D846E)),
        A(N, C(0x81BFAE), C(0x4D846E), C(0x4D846E), C(0x4D846E), W, K, K, H1, C(0x4D846E))};
    at(S::psOffice2003Classic) = {C(0xC9D1D5),
        A(N, W, C(0xC9D1D5), N, N, B, B, B, H2, B),
        A(N, C(0x808080), C(0x808080), N, N, W, W, W, H3, B)};
    at(S::psOffice2007Luna) = {C(0xB07D56),
        A(N, C(0xF9E6D7), C(0xF8DCC7), C(0xF5D0B3), C(0xF7E0CD), C(0x612009), B, B, H4, C(0x45667B)),
        A(N, C(0xF8DCC5), C(0xF5B687), C(0xEAB690), C(0xC29574), C(0x612009), C(0x612009), C(0x612009), H4,
          C(0x45667B))};
    at(S::psOffice2007Obsidian) = {C(0x414141),
        A(N, C(0x414141), C(0x30302F), C(0x30302F), C(0x4C4C4C), W, W, W, H4, C(0x45667B)),
        A(N, C(0xA19F9E), C(0x635F5E), C(0x635F5E), C(0x534D4B), W, W, W, H4, C(0x45667B))};
    // Fills made with F follow the system's button face colour; the hot and down colours are
    // fixed.
    at(S::psWindowsXP) = {C(0xC0C0C0),
        A(N, F, F, F, F, B, B, B, H5, B),
        A(N, W, F, F, F, B, B, B, H5, B)};
    at(S::psWhidbey) = {C(0xA8C0C0),
        A(N, C(0xF5F9FA), C(0xA8C0C0), N, N, B, B, B, H1, B),
        A(N, C(0xEBEEEF), C(0x7E9898), N, N, B, K, K, H1, B)};
    // psCustom keeps everything.
    at(S::psOffice2007Silver) = {C(0x766A61),
        A(N, C(0xEBE8E7), C(0xC7BBB5), C(0xB7B0AA), C(0xCEC9C7), C(0x2A2623), B, B, H4, C(0x45667B)),
        A(N, C(0xEBE8E7), C(0xC7BBB6), C(0xBAB4AE), C(0xAFABA5), C(0x2A2623), C(0x612009), C(0x612009), H4,
          C(0x45667B))};
    at(S::psWindowsVista) = {C(0xFCF2DA),
        A(N, W, W, N, N, B, B, B, H6, C(clHighlight)),
        A(N, C(0xFBEDD3), C(0xFBEDD3), N, N, B, B, B, H6, C(clHighlight))};
    const TSchemeColor w7 = C(0xEDEDF1);
    // The two appearances differ only in the hot border, through H7 and H8.
    at(S::psWindows7) = {C(0x919191),
        A(w7, w7, w7, N, N, B, B, B, H7, w7),
        A(w7, w7, w7, N, N, B, B, B, H8, w7)};
    const TSchemeColor gray = C(0x808080), silver = C(0xC0C0C0);
    at(S::psTerminal) = {gray,
        A(gray, F, F, F, F, B, B, B, H9, gray),
        A(gray, silver, silver, silver, silver, B, B, B, H9, gray)};
    const TSchemeColor blue2010 = C(0x73391F), down2010 = C(0x308AC2);
    at(S::psOffice2010Blue) = {C(0xA78F79),
        A(N, C(0xFDF6EF), C(0xF0DAC7), N, N, blue2010, blue2010, blue2010, H10, down2010),
        A(N, C(0xF6E8DC), C(0xA78F79), N, N, blue2010, blue2010, blue2010, H10, down2010)};
    at(S::psOffice2010Silver) = {C(0xA39A93),
        A(N, W, C(0xEDE5E0), N, N, B, B, B, H10, down2010),
        A(N, C(0xEEEAE6), C(0xA39A93), N, N, B, B, B, H10, down2010)};
    at(S::psOffice2010Black) = {C(0x2C2C2C),
        A(N, C(0xBFBFBF), C(0x919191), N, N, B, B, B, H10, down2010),
        A(N, C(0x4B4B4B), C(0x323232), N, N, B, B, B, H10, down2010)};
    const TSchemeColor win8 = C(0xF7F6F5);
    at(S::psWindows8) = {C(0xDCDBDA),
        A(N, W, W, W, W, B, B, B, H11, C(0xE4A262)),
        A(C(0xDCDBDA), win8, win8, win8, win8, B, B, B, H11, C(0xE4A262))};
    // A copy by value, so the entry for psWindows8 must be filled before this line; later changes
    // to one would not reach the other.
    at(S::psWindows10) = at(S::psWindows8);
    const TSchemeColor down2013 = C(0xE59D56);
    at(S::psOffice2013White) = {C(0xD4D4D4),
        A(N, W, W, N, N, B, B, B, H12, down2013),
        A(C(0xD4D4D4), C(0xEEEEEE), C(0xEEEEEE), N, N, B, B, B, H12, down2013)};
    at(S::psOffice2013LightGray) = {C(0xC6C6C6),
        A(N, C(0xFAFAFA), C(0xFAFAFA), N, N, B, B, B, H12, down2013),
        A(C(0xC6C6C6), C(0xF6F6F6), C(0xF6F6F6), N, N, B, B, B, H12, down2013)};
    at(S::psOffice2013Gray) = {C(0xABABAB),
        A(N, C(0xF3F3F3), C(0xF3F3F3), N, N, B, B, B, H12, down2013),
        A(C(0xABABAB), C(0xE5E5E5), C(0xE5E5E5), N, N, B, B, B, H12, down2013)};
    // The hot colours of both appearances derive from the application colour. The down colours do
    // so only in the first; the second brightens white.
    at(S::psOffice2016White) = {W,
        A(N, W, W, N, N, B, B, B, H13, AppBrighten(20)),
        A(N, C(k2016WhiteDark), C(k2016WhiteDark), N, N, B, B, B, H14, FixedBrighten(0xFFFFFF, 20))};
    const TSchemeColor g44 = C(0x444444);
    at(S::psOffice2016Gray) = {g44,
        A(N, C(0x6A6A6A), C(0x6A6A6A), N, N, W, W, W, H15, g44),
        A(N, C(0x595959), C(0x595959), N, N, W, W, W, H15, g44)};
    at(S::psOffice2016Black) = {g44,
        A(g44, C(0x2D2D2D), C(0x2D2D2D), N, N, W, W, W, H16, g44),
        A(C(0x463F3F), C(0x252525), C(0x252525), N, N, W, W, W, H16, g44)};
    // clang-format on
    return s;
}

using TWriter = void (TStatusVistaBackground::*)(TColor);
using TReader = TColor (TStatusVistaBackground::*)() const;

// A setter and getter of the same property, kept together so that writing and reading through one
// index cannot drift apart.
struct TFieldAccess {
    TWriter Write;
    TReader Read;
};

// Position in this table is the field number: 0 is the border, 8 the first hot colour, 17 the down
// border. The setters share one signature, so a row in the wrong place would still compile and
// send colours to the wrong property.
const std::array<TFieldAccess, kSchemeFieldCount>& FieldAccess()
{
    using V = TStatusVistaBackground;
    static const std::array<TFieldAccess, kSchemeFieldCount> access = { {
        { &V::SetBorderColor, &V::BorderColor },
        { &V::SetColor, &V::Color },
        { &V::SetColorTo, &V::ColorTo },
        { &V::SetColorMirror, &V::ColorMirror },
        { &V::SetColorMirrorTo, &V::ColorMirrorTo },
        { &V::SetTextColor, &V::TextColor },
        { &V::SetTextColorHot, &V::TextColorHot },
        { &V::SetTextColorDown, &V::TextColorDown },
        { &V::SetColorHot, &V::ColorHot },
        { &V::SetColorHotTo, &V::ColorHotTo },
        { &V::SetColorMirrorHot, &V::ColorMirrorHot },
        { &V::SetColorMirrorHotTo, &V::ColorMirrorHotTo },
        { &V::SetBorderColorHot, &V::BorderColorHot },
        { &V::SetColorDown, &V::ColorDown },
        { &V::SetColorDownTo, &V::ColorDownTo },
        { &V::SetColorMirrorDown, &V::ColorMirrorDown },
        { &V::SetColorMirrorDownTo, &V::ColorMirrorDownTo },
        { &V::SetBorderColorDown, &V::BorderColorDown },
    } };
    return access;
}

} // namespace

const TStatusBarScheme& StatusBarScheme(TOfficeStatusBarStyle Style)
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid. The H sets it reads are namespace-scope constants, so the first call belongs
    // after this file's static initialisation.
    static const std::array<TStatusBarScheme, kOfficeStatusBarStyleCount> schemes = BuildSchemes();
    // A style value beyond the table raises std::out_of_range instead of reading past the end.
    return schemes.at(static_cast<size_t>(Style));
}

// Returns whether Color was written. On false it is untouched, and the caller must keep what the
// property already holds. Brighten is called only for the two brighten kinds.
bool ResolveSchemeColor(
    const TSchemeColor& Cell, TColor AppColor, const TBrightenFunc& Brighten, TColor& Color)
{
    switch (Cell.Kind) {
    case TSchemeColorKind::Keep:
        return false;
    case TSchemeColorKind::Fixed:
        Color = Cell.Value;
        return true;
    case TSchemeColorKind::BrightenAppColor:
        Color = Brighten(AppColor, Cell.Percent);
        return true;
    case TSchemeColorKind::BrightenFixed:
        Color = Brighten(Cell.Value, Cell.Percent);
        return true;
    }
    // Reached only by a Kind outside the four cases, which then counts as Keep.
    return false;
}

// Overlays the scheme on the appearance instead of resetting it. With the first appearance of
// psOffice2003Silver, positions 6 and 7 are K, so SetTextColorHot and SetTextColorDown are not
// called.
void ApplyAppearanceScheme(TStatusVistaBackground& Appearance, const TAppearanceScheme& Scheme,
    TColor AppColor, const TBrightenFunc& Brighten)
{
    for (size_t f = 0; f < Scheme.size(); ++f) {
        // Has no value until ResolveSchemeColor returns true, so it may be read only inside the
        // if.
        TColor value;
        if (ResolveSchemeColor(Scheme[f], AppColor, Brighten, value))
            (Appearance.*FieldAccess()[f].Write)(value);
    }
}

TColor AppearanceField(const TStatusVistaBackground& Appearance, TSchemeField Field)
{
    // Reads through the same table as the writer, so a field number means the same property in
    // both directions. A number beyond the table raises std::out_of_range.
    return (Appearance.*FieldAccess().at(static_cast<size_t>(Field)).Read)();
}
