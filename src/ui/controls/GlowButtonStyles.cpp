/*
 * Colours a glow button's appearance record either from a fixed visual style or from a set of
 * colour tones. For a style, the enum value is the index into two parallel tables: one gives the
 * normal colours, the other points to a shared set of hot, down and checked colours. A third
 * table, searched by style, then adds disabled and text colours for the flat styles. Colours reach
 * the record through arrays of setter pointers whose order matches the table columns, so a table
 * and its setter array must change together. The tone path uses its own table, which pairs each
 * setter with the tone it takes.
 */
#include "ui/controls/GlowButtonStyles.h"

#include <array>

using namespace plat;

namespace {

using App = TGlowButtonAppearance;
using ColorSetter = void (App::*)(TColor);
using KindSetter = void (App::*)(TGDIPGradient);

// This is a real value that gets written to the appearance, unlike an empty Opt in the flat table,
// which skips the setter.
constexpr TColor kNone = clNone;

// ---- Normal colours: Color, ColorTo, ColorMirror, ColorMirrorTo, BorderColor.

struct NormalRow {
    bool Set; // tsCustom sets none
    bool Border; // tsTerminal keeps the frame
    bool Kinds; // tsTerminal sets no gradient kind
    // The frame comes last so that writing only the first four entries leaves out just the frame.
    std::array<TColor, 5> C;
};

// Rows are found by position, so they must follow the order of TKelStyle. The row names at the
// right are only comments, and nothing checks them against the enum.
constexpr NormalRow kNormal[] = {
    { true, true, true, { 0xEEDBC8, 0xF6DDC9, 0xEDD4C0, 0xF7E1D0, 0xE0B99B } }, // Office2003Blue
    { true, true, true, { 0xE6E9E2, 0xE6D8D8, 0xE6E9E2, 0xC8B2B3, 0x927476 } }, // Office2003Silver
    { true, true, true, { 0xCFF0EA, 0xCFF0EA, 0xCFF0EA, 0x8CC0B1, 0x8CC0B1 } }, // Office2003Olive
    { true, true, true, { 0xFFFFFF, 0xC9D1D5, 0xFFFFFF, 0xC9D1D5, 0x000000 } }, // Office2003Classic
    { true, true, true, { 0xEEDBC8, 0xF6DDC9, 0xEDD4C0, 0xF7E1D0, 0xE0B99B } }, // Office2007Luna
    { true, true, true, { 0xDFDED6, 0xE4E2DB, 0xD7D5CE, 0xE7E5E0, 0xC0BCB2 } }, // Office2007Obsidian
    { true, true, true, { 0xFFFFFF, 0xB9D8DC, 0xB9D8DC, 0xB9D8DC, 0xB9D8DC } }, // WindowsXP
    { true, true, true, { 0xFFFFFF, 0xDFEDF0, 0xDFEDF0, 0xDFEDF0, 0x99A8AC } }, // Whidbey
    { false, false, false, {} }, // Custom
    { true, true, true, { 0xF3F3F1, 0xF5F5F3, 0xEEEAE7, 0xF8F7F6, 0xCCCAC9 } }, // Office2007Silver
    { true, true, true, { 0xFDF8F1, 0xFDF8F1, 0xFCEFD5, 0xFDF8F1, 0xFDDE99 } }, // WindowsVista
    { true, true, true, { 0xFCEBDC, 0xFCDBC1, 0xFCDBC1, 0xFCDBC1, 0xCEA27D } }, // Windows7
    { true, false, false, { clBtnFace, clBtnFace, clBtnFace, clBtnFace, 0 } }, // Terminal
    { true, true, true, { 0xFDF6EF, 0xF0DAC7, 0xF0DAC7, 0xF0DAC7, 0xC7B29F } }, // Office2010Blue
    { true, true, true, { 0xFFFFFF, 0xEDE5E0, 0xEDE5E0, 0xEDE5E0, 0xD2CDC8 } }, // Office2010Silver
    { true, true, true, { 0xBFBFBF, 0x919191, 0x919191, 0x919191, 0x6D6D6D } }, // Office2010Black
    { true, true, true, { 0xF7F6F5, kNone, 0xF7F6F5, kNone, 0xE4E3E2 } }, // Windows8
    { true, true, true, { 0xFFFFFF, kNone, 0xFFFFFF, kNone, 0xD4D4D4 } }, // Office2013White
    { true, true, true, { 0xF6F6F6, kNone, 0xF6F6F6, kNone, 0xC6C6C6 } }, // Office2013LightGray
    { true, true, true, { 0xE5E5E5, kNone, 0xE5E5E5, kNone, 0xABABAB } }, // Office2013Gray
    { true, true, true, { 0xF7F6F5, kNone, 0xF7F6F5, kNone, 0xE4E3E2 } }, // Windows10
    { true, true, true, { 0xFFFFFF, kNone, 0xFFFFFF, kNone, 0xD4D4D4 } }, // Office2016White
    { true, true, true, { 0xB2B2B2, kNone, 0xB2B2B2, kNone, 0x444444 } }, // Office2016Gray
    { true, true, true, { 0x363636, 0x363636, 0x363636, 0x363636, 0x444444 } }, // Office2016Black
};
// This catches a missing or extra row, but not two rows that were swapped.
static_assert(std::size(kNormal) == 24);

// ---- Hot, down and checked sets: upper, upper end, mirror, mirror end, frame of each state.

struct StateSet {
    std::array<TColor, 5> Hot, Down, Checked;
    // When false, the fifth Checked colour is only a filler and is never written.
    bool CheckedFrame; // the Office-2003 set leaves BorderColorChecked alone
    bool Kinds; // the terminal set sets no gradient kind
};

// Gives face and frame the same colour, so All(0x575757) yields five times 0x575757 and the frame
// does not stand out.
constexpr std::array<TColor, 5> All(TColor c)
{
    return { c, c, c, c, c };
}
// One colour for the four face parts and another for the frame: Four(0xC0C0C0, 0x808080) yields
// 0xC0C0C0 four times, then 0x808080.
constexpr std::array<TColor, 5> Four(TColor c, TColor frame)
{
    return { c, c, c, c, frame };
}

// The closing 0 of the checked colours is not a black frame: CheckedFrame is false here, so
// WriteStateSet stops after four colours.
constexpr StateSet kOffice2003 { { 0xEBFDFF, 0xACECFF, 0x59DAFF, 0xA4E9FF, 0x99CEDB },
    { 0x76AFF1, 0x4190F3, 0x0E72F1, 0x4C9FFD, 0x45667B }, { 0xB5DBFB, 0x78C7FE, 0x9FEBFD, 0x56B4FE, 0 },
    false, true };
// Hot and Down are copied from the set above, so a change there also changes the styles that use
// this one. Only the checked frame differs, which is written here.
constexpr StateSet kOffice2007 { kOffice2003.Hot, kOffice2003.Down,
    { 0xB5DBFB, 0x78C7FE, 0x9FEBFD, 0x56B4FE, 0x45667B }, true, true };
constexpr StateSet kXP { Four(0xEFD3C6, clHighlight), Four(0xB59284, clHighlight), Four(0xB9D8DC, 0x000000),
    true, true };
constexpr StateSet kVista { { kNone, 0xFFFAF0, 0xFFFAF0, 0xFFFAF0, 0xFCF2DA },
    { 0xFCEFD5, 0xFCEFD5, 0xFDF4E3, 0xFDF4E3, 0xFEDF9A },
    { 0xFCEFD5, 0xFAE9C6, 0xF7DAA2, 0xFBEDD3, 0xFEDF9A }, true, true };
constexpr StateSet kWindows7 { { 0xFDFBFA, 0xFDF3EB, 0xFDF3EB, 0xFDFBFA, 0xFBD6B8 },
    { 0xFCEBDC, 0xFCDBC1, 0xFCDBC1, 0xFCEBDC, 0xCEA27D },
    { 0xFDFBFA, 0xFDF3EB, 0xFCEBDC, 0xFCEBDC, clHighlight }, true, true };
constexpr StateSet kTerminal { Four(0xC0C0C0, 0x808080), All(clHighlight), All(0x808080), true, false };
constexpr StateSet kOffice2010 { { 0x8AE3FD, 0xD9F9FD, 0xD9F9FD, 0x8AE3FD, 0x58CAF1 },
    { 0x6CD0FF, 0x7BEEFF, 0x7BEEFF, 0x6CD0FF, 0x308AC2 },
    { 0xD9F9FD, 0x6CD0FF, 0x6CD0FF, 0x6CD0FF, 0x308AC2 }, true, true };
constexpr StateSet kFlatBlue { { 0xF7EFE8, kNone, 0xF7EFE8, kNone, 0xF9CEA4 },
    { 0xF7E0C9, kNone, 0xF7E0C9, kNone, 0xE4A262 }, { 0xDAA026, kNone, 0xDAA026, kNone, 0xDAA026 }, true,
    true };
constexpr StateSet kOffice2013 { { 0xFCF0E4, kNone, 0xFCF0E4, kNone, 0xEAB47E },
    { 0xFCE2C8, kNone, 0xFCE2C8, kNone, 0xE59D56 }, { 0xFF9933, kNone, 0xFF9933, kNone, 0xFF9933 }, true,
    true };
constexpr StateSet kOffice2016 { { 0xF2E1D5, kNone, 0xF2E1D5, kNone, 0xF2E1D5 },
    { 0xE3BDA3, kNone, 0xE3BDA3, kNone, 0xE3BDA3 }, { 0xF2D5C2, kNone, 0xF2D5C2, kNone, 0xF2D5C2 }, true,
    true };
// Unlike the other flat sets, the end colours repeat the start colour instead of being clNone.
constexpr StateSet kOffice2016Dark { All(0x6A6A6A), All(0x444444), All(0x575757), true, true };

// The set of each style, in the style order; null for tsCustom.
constexpr const StateSet* kStateSets[] = {
    &kOffice2003,
    &kOffice2003,
    &kOffice2003,
    &kOffice2003,
    &kOffice2007,
    &kOffice2007,
    &kXP,
    &kOffice2003,
    nullptr,
    &kOffice2007,
    &kVista,
    &kWindows7,
    &kTerminal,
    &kOffice2010,
    &kOffice2010,
    &kOffice2010,
    &kFlatBlue,
    &kOffice2013,
    &kOffice2013,
    &kOffice2013,
    &kFlatBlue,
    &kOffice2016,
    &kOffice2016,
    &kOffice2016Dark,
};
// The count must match kNormal, because one index serves both tables. The null entry must also
// stay at the same position as the row whose Set is false.
static_assert(std::size(kStateSets) == 24);

// ---- Disabled and text colours of the flat styles; empty keeps the value.

using Opt = std::optional<TColor>;
// Holds only what differs by flat style. An empty entry means the setter is not called, while
// kNone is written like any other colour.
struct FlatRow {
    TKelStyle Style;
    std::array<Opt, 5> Disabled; // the four face colours and the frame
    // FontColor is not written to the appearance; ApplyGlowStyleColors hands it back to its
    // caller. The other four go into the appearance.
    Opt FontColor, TextColorHot, TextColorDown, TextColorChecked, BorderColorCheckedHot;
};

const FlatRow kFlat[] = {
    { TKelStyle::tsWindows8, { 0xF7F7F7, kNone, 0xF7F7F7, kNone, {} }, {}, {}, {}, 0xFFFFFF, {} },
    { TKelStyle::tsOffice2013White, { 0xEEEEEE, kNone, 0xEEEEEE, kNone, 0xACACAC }, {}, {}, {}, 0xFFFFFF,
        {} },
    { TKelStyle::tsOffice2013LightGray, { 0xEEEEEE, kNone, 0xEEEEEE, kNone, 0xACACAC }, {}, {}, {}, 0xFFFFFF,
        {} },
    { TKelStyle::tsOffice2013Gray, { 0xEEEEEE, kNone, 0xEEEEEE, kNone, 0xACACAC }, {}, {}, {}, 0xFFFFFF, {} },
    { TKelStyle::tsWindows10, { 0xF7F7F7, kNone, 0xF7F7F7, kNone, {} }, {}, {}, {}, 0xFFFFFF, {} },
    { TKelStyle::tsOffice2016White, { 0xFFFFFF, kNone, 0xFFFFFF, kNone, 0xD4D4D4 }, 0x505050, 0x505050,
        0x505050, 0x505050, 0xE3BDA3 },
    { TKelStyle::tsOffice2016Gray, { 0xB2B2B2, kNone, 0xB2B2B2, kNone, 0x444444 }, 0x424242, 0x424242,
        0x424242, 0x424242, 0xE3BDA3 },
    { TKelStyle::tsOffice2016Black, { 0x363636, kNone, 0x363636, kNone, 0x444444 }, 0xA6A6A6, 0xA6A6A6,
        0xA6A6A6, 0xC8C8C8, {} },
};

// Setters of one state's five colours, in the column order of the tables.
constexpr std::array<ColorSetter, 5> kNormalSetters = { &App::SetColor, &App::SetColorTo,
    &App::SetColorMirror, &App::SetColorMirrorTo, &App::SetBorderColor };
constexpr std::array<ColorSetter, 5> kHotSetters = { &App::SetColorHot, &App::SetColorHotTo,
    &App::SetColorMirrorHot, &App::SetColorMirrorHotTo, &App::SetBorderColorHot };
constexpr std::array<ColorSetter, 5> kDownSetters = { &App::SetColorDown, &App::SetColorDownTo,
    &App::SetColorMirrorDown, &App::SetColorMirrorDownTo, &App::SetBorderColorDown };
constexpr std::array<ColorSetter, 5> kCheckedSetters = { &App::SetColorChecked, &App::SetColorCheckedTo,
    &App::SetColorMirrorChecked, &App::SetColorMirrorCheckedTo, &App::SetBorderColorChecked };
constexpr std::array<ColorSetter, 5> kDisabledSetters = { &App::SetColorDisabled, &App::SetColorDisabledTo,
    &App::SetColorMirrorDisabled, &App::SetColorMirrorDisabledTo, &App::SetBorderColorDisabled };
// Covers the hot, down and checked states only. The two kinds of the normal state are set in
// ApplyGlowStyleColors, under the normal row's own flag.
constexpr std::array<KindSetter, 6> kStateKinds
    = { &App::SetGradientHot, &App::SetGradientMirrorHot, &App::SetGradientDown, &App::SetGradientMirrorDown,
          &App::SetGradientChecked, &App::SetGradientMirrorChecked };

using Setters = std::array<ColorSetter, 5>;

// Calls setter i with colour i, in column order. A count of 4 leaves the frame, entry 4,
// untouched; count must not exceed 5, since neither array is checked for its bounds.
void Write(App& a, const Setters& setters, const std::array<TColor, 5>& colors, size_t count = 5)
{
    for (size_t i = 0; i < count; ++i)
        (a.*setters[i])(colors[i]);
}

void WriteStateSet(App& a, const StateSet& set)
{
    Write(a, kHotSetters, set.Hot);
    Write(a, kDownSetters, set.Down);
    // With kOffice2003 four colours are written and the checked frame keeps its earlier value; the
    // other sets write all five.
    Write(a, kCheckedSetters, set.Checked, set.CheckedFrame ? 5 : 4);
    if (set.Kinds)
        for (KindSetter k : kStateKinds)
            (a.*k)(TGDIPGradient::ggVertical);
}

// ---- The flat look of a tone record: which tone colour each appearance colour takes.

enum class Tone {
    BackgroundBrush,
    BackgroundBorder,
    HoverBrush,
    HoverBorder,
    HoverText,
    SelectedBrush,
    SelectedBorder,
    SelectedText,
    DisabledText,
    None
};

struct ToneRow {
    ColorSetter Setter;
    Tone From;
};

// The array size is fixed at 27, so removing a row without lowering it would leave a null setter
// at the end, and calling that is undefined. Down and checked both draw on the selected tones, and
// the disabled frame takes the disabled text colour.
constexpr std::array<ToneRow, 27> kToneRows = { {
    { &App::SetColor, Tone::BackgroundBrush },
    { &App::SetColorMirror, Tone::BackgroundBrush },
    { &App::SetColorTo, Tone::None },
    { &App::SetColorMirrorTo, Tone::None },
    { &App::SetBorderColor, Tone::BackgroundBorder },
    { &App::SetColorHot, Tone::HoverBrush },
    { &App::SetColorMirrorHot, Tone::HoverBrush },
    { &App::SetColorHotTo, Tone::None },
    { &App::SetColorMirrorHotTo, Tone::None },
    { &App::SetBorderColorHot, Tone::HoverBorder },
    { &App::SetTextColorHot, Tone::HoverText },
    { &App::SetTextColorDown, Tone::SelectedText },
    { &App::SetColorDown, Tone::SelectedBrush },
    { &App::SetColorMirrorDown, Tone::SelectedBrush },
    { &App::SetColorDownTo, Tone::None },
    { &App::SetColorMirrorDownTo, Tone::None },
    { &App::SetBorderColorDown, Tone::SelectedBorder },
    { &App::SetColorDisabled, Tone::BackgroundBrush },
    { &App::SetColorDisabledTo, Tone::BackgroundBrush },
    { &App::SetColorMirrorDisabled, Tone::BackgroundBrush },
    { &App::SetColorMirrorDisabledTo, Tone::BackgroundBrush },
    { &App::SetBorderColorDisabled, Tone::DisabledText },
    { &App::SetColorChecked, Tone::SelectedBrush },
    { &App::SetColorCheckedTo, Tone::None },
    { &App::SetColorMirrorChecked, Tone::None },
    { &App::SetColorMirrorCheckedTo, Tone::None },
    { &App::SetBorderColorChecked, Tone::SelectedBorder },
} };

// Tone::None leaves the switch and ends in clNone, which is how the table clears the gradient end
// colours.
TColor ToneColor(const TColorTones& t, Tone from)
{
    switch (from) {
    case Tone::BackgroundBrush:
        return t.Background.BrushColor;
    case Tone::BackgroundBorder:
        return t.Background.BorderColor;
    case Tone::HoverBrush:
        return t.Hover.BrushColor;
    case Tone::HoverBorder:
        return t.Hover.BorderColor;
    case Tone::HoverText:
        return t.Hover.TextColor;
    case Tone::SelectedBrush:
        return t.Selected.BrushColor;
    case Tone::SelectedBorder:
        return t.Selected.BorderColor;
    case Tone::SelectedText:
        return t.Selected.TextColor;
    case Tone::DisabledText:
        return t.Disabled.TextColor;
    case Tone::None:
        break;
    }
    return clNone;
}

// Both ends are included and the test is purely numeric, so it depends on the order of the
// enumerators: a style inserted between two ends joins that range.
bool Between(TKelStyle s, TKelStyle from, TKelStyle to)
{
    return static_cast<int>(s) >= static_cast<int>(from) && static_cast<int>(s) <= static_cast<int>(to);
}

} // namespace

TGlowStyleCommon GlowStyleCommon(TKelStyle Style)
{
    using S = TKelStyle;
    TGlowStyleCommon c;
    // Three separate ranges are needed because tsWindows8 and tsWindows10 are not meant to match,
    // though they count among the unrounded styles below.
    c.TranspHover = Between(Style, S::tsOffice2010Blue, S::tsOffice2010Black)
        || Between(Style, S::tsOffice2013White, S::tsOffice2013Gray)
        || Between(Style, S::tsOffice2016White, S::tsOffice2016Black);
    c.Rounded = Style != S::tsCustom && !Between(Style, S::tsWindows8, S::tsOffice2016Black);
    return c;
}

// Writes the style's colours into A and returns the font colour, if the style has one. An empty
// result does not mean that nothing was written: tsWindows8 sets its colours and still returns
// none. For tsOffice2016Gray the face becomes 0xB2B2B2 with frame 0x444444, the states come from
// kOffice2016, and 0x424242 is returned.
std::optional<TColor> ApplyGlowStyleColors(TGlowButtonAppearance& A, TKelStyle Style)
{
    const auto index = static_cast<size_t>(Style);
    // The cast to an unsigned type turns a negative value into a huge one, so this single test
    // rejects values off either end before the tables are read.
    if (index >= std::size(kNormal))
        return std::nullopt;
    const NormalRow& normal = kNormal[index];
    // Leaves A untouched for tsCustom. It must come before the state set is dereferenced, as that
    // style's pointer is null.
    if (!normal.Set)
        return std::nullopt;
    // For tsTerminal the count is 4, so the 0 in its frame column is never used.
    Write(A, kNormalSetters, normal.C, normal.Border ? 5 : 4);
    if (normal.Kinds) {
        A.SetGradient(TGDIPGradient::ggVertical);
        A.SetGradientMirror(TGDIPGradient::ggVertical);
    }
    WriteStateSet(A, *kStateSets[index]);

    std::optional<TColor> font;
    // Runs after the state colours and matches by style, not by position, so these rows may stand
    // in any order. A style without a row keeps the disabled and text colours A already had.
    for (const FlatRow& row : kFlat) {
        if (row.Style != Style)
            continue;
        for (size_t i = 0; i < row.Disabled.size(); ++i)
            if (row.Disabled[i])
                (A.*kDisabledSetters[i])(*row.Disabled[i]);
        if (row.TextColorHot)
            A.SetTextColorHot(*row.TextColorHot);
        if (row.TextColorDown)
            A.SetTextColorDown(*row.TextColorDown);
        if (row.TextColorChecked)
            A.SetTextColorChecked(*row.TextColorChecked);
        if (row.BorderColorCheckedHot)
            A.BorderColorCheckedHot = *row.BorderColorCheckedHot;
        // The loop does not stop at a match, so if a style had two rows, the later one would
        // decide the font colour, even with an empty one.
        font = row.FontColor;
    }
    return font;
}

// Overwrites each colour that has a row, whatever style was applied before. Gradient kinds have no
// row here, so this function does not choose them.
void ApplyGlowColorTones(TGlowButtonAppearance& A, const TColorTones& Tones)
{
    for (const ToneRow& row : kToneRows)
        (A.*row.Setter)(ToneColor(Tones, row.From));
}
