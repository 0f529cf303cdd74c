// Glow button presets and colour tones: each style's looks, what tsCustom keeps, the flat look of a
// tone record and what it switches off for every glow button.

#include "ui/controls/DizGlowButton.h"
#include "ui/controls/GlowButtonStyles.h"
#include "ui/controls/ShortCutHintWindow.h"

#include <gtest/gtest.h>

#include <vector>

using namespace plat;

namespace {

using S = TKelStyle;

// One row per style, holding what the getters must return after SetComponentStyle. Colours are
// written $BBGGRR, so the checked frame 0xFF0000 is pure blue.
struct StyleRow {
    S style;
    TColor color, border, hot, down, checked, checkedFrame;
    bool rounded, transpHover;
};

// Upper normal colour, frame, and the first colour of the hot, down and checked sets; the checked
// frame; corners and hover transparency.
const StyleRow kRows[] = {
    { S::tsOffice2003Blue, 0xEEDBC8, 0xE0B99B, 0xEBFDFF, 0x76AFF1, 0xB5DBFB, 0xFF0000, true, false },
    { S::tsOffice2003Silver, 0xE6E9E2, 0x927476, 0xEBFDFF, 0x76AFF1, 0xB5DBFB, 0xFF0000, true, false },
    { S::tsOffice2003Olive, 0xCFF0EA, 0x8CC0B1, 0xEBFDFF, 0x76AFF1, 0xB5DBFB, 0xFF0000, true, false },
    { S::tsOffice2003Classic, 0xFFFFFF, 0x000000, 0xEBFDFF, 0x76AFF1, 0xB5DBFB, 0xFF0000, true, false },
    { S::tsOffice2007Luna, 0xEEDBC8, 0xE0B99B, 0xEBFDFF, 0x76AFF1, 0xB5DBFB, 0x45667B, true, false },
    { S::tsOffice2007Obsidian, 0xDFDED6, 0xC0BCB2, 0xEBFDFF, 0x76AFF1, 0xB5DBFB, 0x45667B, true, false },
    { S::tsWindowsXP, 0xFFFFFF, 0xB9D8DC, 0xEFD3C6, 0xB59284, 0xB9D8DC, 0x000000, true, false },
    { S::tsWhidbey, 0xFFFFFF, 0x99A8AC, 0xEBFDFF, 0x76AFF1, 0xB5DBFB, 0xFF0000, true, false },
    { S::tsOffice2007Silver, 0xF3F3F1, 0xCCCAC9, 0xEBFDFF, 0x76AFF1, 0xB5DBFB, 0x45667B, true, false },
    { S::tsWindowsVista, 0xFDF8F1, 0xFDDE99, clNone, 0xFCEFD5, 0xFCEFD5, 0xFEDF9A, true, false },
    { S::tsWindows7, 0xFCEBDC, 0xCEA27D, 0xFDFBFA, 0xFCEBDC, 0xFDFBFA, clHighlight, true, false },
    { S::tsTerminal, clBtnFace, 0xC0C0C0, 0xC0C0C0, clHighlight, 0x808080, 0x808080, true, false },
    { S::tsOffice2010Blue, 0xFDF6EF, 0xC7B29F, 0x8AE3FD, 0x6CD0FF, 0xD9F9FD, 0x308AC2, true, true },
    { S::tsOffice2010Silver, 0xFFFFFF, 0xD2CDC8, 0x8AE3FD, 0x6CD0FF, 0xD9F9FD, 0x308AC2, true, true },
    { S::tsOffice2010Black, 0xBFBFBF, 0x6D6D6D, 0x8AE3FD, 0x6CD0FF, 0xD9F9FD, 0x308AC2, true, true },
    { S::tsWindows8, 0xF7F6F5, 0xE4E3E2, 0xF7EFE8, 0xF7E0C9, 0xDAA026, 0xDAA026, false, false },
    { S::tsOffice2013White, 0xFFFFFF, 0xD4D4D4, 0xFCF0E4, 0xFCE2C8, 0xFF9933, 0xFF9933, false, true },
    { S::tsOffice2013LightGray, 0xF6F6F6, 0xC6C6C6, 0xFCF0E4, 0xFCE2C8, 0xFF9933, 0xFF9933, false, true },
    { S::tsOffice2013Gray, 0xE5E5E5, 0xABABAB, 0xFCF0E4, 0xFCE2C8, 0xFF9933, 0xFF9933, false, true },
    { S::tsWindows10, 0xF7F6F5, 0xE4E3E2, 0xF7EFE8, 0xF7E0C9, 0xDAA026, 0xDAA026, false, false },
    { S::tsOffice2016White, 0xFFFFFF, 0xD4D4D4, 0xF2E1D5, 0xE3BDA3, 0xF2D5C2, 0xF2D5C2, false, true },
    { S::tsOffice2016Gray, 0xB2B2B2, 0x444444, 0xF2E1D5, 0xE3BDA3, 0xF2D5C2, 0xF2D5C2, false, true },
    { S::tsOffice2016Black, 0x363636, 0x444444, 0x6A6A6A, 0x444444, 0x575757, 0x575757, false, true },
};

// Runs each row on a button of its own, so a value left behind by one style can't satisfy the
// check for the next. The trace adds the style's number to a failure, since the checks inside the
// loop look alike for every row.
TEST(GlowButtonStyles, EachPresetsLooks)
{
    for (const StyleRow& r : kRows) {
        SCOPED_TRACE(static_cast<int>(r.style));
        TDizGlowButton b(nullptr);
        b.SetComponentStyle(r.style);
        const TGlowButtonAppearance& a = b.Appearance();
        EXPECT_EQ(a.Color(), r.color);
        // The terminal style doesn't assign a normal frame colour, so the 0xC0C0C0 in its row is
        // not compared. PresetDetails checks instead that the old value stays.
        if (r.style != S::tsTerminal) {
            EXPECT_EQ(a.BorderColor(), r.border);
        }
        EXPECT_EQ(a.ColorHot(), r.hot);
        EXPECT_EQ(a.ColorDown(), r.down);
        EXPECT_EQ(a.ColorChecked(), r.checked);
        EXPECT_EQ(a.BorderColorChecked(), r.checkedFrame);
        EXPECT_EQ(b.Rounded(), r.rounded);
        EXPECT_EQ(a.TranspHover, r.transpHover);
        EXPECT_EQ(b.ComponentStyle(), r.style);
        // Gradient kinds are left alone by the terminal style too, so only the other 22 rows can
        // promise a vertical gradient.
        if (r.style != S::tsTerminal) {
            EXPECT_EQ(a.Gradient(), TGDIPGradient::ggVertical);
            EXPECT_EQ(a.GradientMirrorChecked(), TGDIPGradient::ggVertical);
        }
    }
    // Counts the rows at compile time. A style added to the table needs this number raised as
    // well, or the build stops here.
    static_assert(std::size(kRows) == 23, "every style but tsCustom");
}

// Starts from tsOffice2016White because its values differ from those that tsCustom sets: hover
// transparency is on, the hot text is 0x505050 and the checked hot frame is 0xE3BDA3. Each reset
// can therefore be seen, while the fill and frame colours must come through unchanged.
TEST(GlowButtonStyles, CustomChangesOnlyTheCommonPart)
{
    TDizGlowButton b(nullptr);
    b.SetComponentStyle(S::tsOffice2016White);
    // A copy of the values, taken before tsCustom. Appearance() gives a reference to the button's
    // own object, so comparing through it later would compare the object with itself.
    TGlowButtonAppearance before;
    before.Assign(&b.Appearance());
    // Both values are ones the custom style must undo. The 2016 look already has square corners,
    // so without SetRounded(true) the last check would pass even if tsCustom never touched them.
    b.Font()->SetColor(clRed);
    b.SetRounded(true);
    b.SetComponentStyle(S::tsCustom);
    const TGlowButtonAppearance& a = b.Appearance();
    EXPECT_EQ(a.Color(), before.Color());
    EXPECT_EQ(a.ColorHot(), before.ColorHot());
    EXPECT_EQ(a.ColorDisabled(), before.ColorDisabled());
    EXPECT_EQ(a.BorderColor(), before.BorderColor());
    // These three are the text colours that the common part puts back. The hot one was 0x505050 a
    // moment ago, so black proves an assignment.
    EXPECT_EQ(a.TextColorHot(), clBlack);
    EXPECT_EQ(a.TextColorDown(), clBlack);
    EXPECT_EQ(a.TextColorChecked(), clBlack);
    EXPECT_EQ(b.Font()->Color(), clWindowText);
    EXPECT_FALSE(a.TranspHover);
    EXPECT_EQ(a.BorderColorCheckedHot, clNone);
    EXPECT_FALSE(b.Rounded());
}

// Covers what the table can't show: colours shared by two styles, flat looks, and properties a
// style leaves as they were.
TEST(GlowButtonStyles, PresetDetails)
{
    TDizGlowButton blue(nullptr), luna(nullptr);
    blue.SetComponentStyle(S::tsOffice2003Blue);
    luna.SetComponentStyle(S::tsOffice2007Luna);
    // The two styles differ in the checked frame, 0xFF0000 for Blue and 0x45667B for Luna. The
    // copy takes Blue's value so that the loop can run over one plain list of getters. The luna
    // button itself is not changed.
    TGlowButtonAppearance lunaButChecked;
    lunaButChecked.Assign(&luna.Appearance());
    lunaButChecked.SetBorderColorChecked(blue.Appearance().BorderColorChecked());
    // Pointers to const getters, called on both objects in turn. Another shared colour needs only
    // another entry here.
    for (auto get :
        { &TGlowButtonAppearance::Color, &TGlowButtonAppearance::ColorTo, &TGlowButtonAppearance::ColorMirror,
            &TGlowButtonAppearance::ColorMirrorTo, &TGlowButtonAppearance::BorderColor,
            &TGlowButtonAppearance::ColorHotTo, &TGlowButtonAppearance::BorderColorHot,
            &TGlowButtonAppearance::ColorMirrorDownTo, &TGlowButtonAppearance::BorderColorDown,
            &TGlowButtonAppearance::ColorMirrorCheckedTo, &TGlowButtonAppearance::BorderColorChecked })
        EXPECT_EQ((lunaButChecked.*get)(), (blue.Appearance().*get)()) << "Blue and Luna share their colours";

    TDizGlowButton w13(nullptr);
    w13.SetComponentStyle(S::tsOffice2013White);
    EXPECT_EQ(w13.Appearance().ColorChecked(), 0xFF9933) << "orange, written $BBGGRR";
    EXPECT_EQ(w13.Appearance().ColorCheckedTo(), clNone) << "flat";
    EXPECT_EQ(w13.Appearance().TextColorChecked(), 0xFFFFFF);
    EXPECT_EQ(w13.Appearance().BorderColorDisabled(), 0xACACAC);

    TDizGlowButton w16(nullptr);
    w16.SetComponentStyle(S::tsOffice2016White);
    EXPECT_EQ(w16.Font()->Color(), 0x505050);
    EXPECT_EQ(w16.Appearance().TextColorHot(), 0x505050);
    EXPECT_EQ(w16.Appearance().BorderColorCheckedHot, 0xE3BDA3);

    TDizGlowButton w8(nullptr);
    // Read from the new button before any style is set. Comparing with this value instead of a
    // literal keeps the check valid if the default colour changes.
    const TColor disabledFrame = w8.Appearance().BorderColorDisabled();
    w8.SetComponentStyle(S::tsWindows8);
    EXPECT_EQ(w8.Appearance().BorderColorDisabled(), disabledFrame) << "a dash keeps the value";
    EXPECT_EQ(w8.Appearance().ColorDisabled(), 0xF7F7F7);

    // The terminal look sets no frame colour and no gradient kind.
    TDizGlowButton t(nullptr);
    // The frame colour appears in no row of the table, and radial is not the kind the other styles
    // set. If the terminal style assigned either property, the value would visibly change.
    t.Appearance().SetBorderColor(0x010203);
    t.Appearance().SetGradient(TGDIPGradient::ggRadial);
    t.SetComponentStyle(S::tsTerminal);
    EXPECT_EQ(t.Appearance().BorderColor(), 0x010203);
    EXPECT_EQ(t.Appearance().Gradient(), TGDIPGradient::ggRadial);
    // The hot frame does get a colour, which shows that the style was applied and that the two
    // kept values above are not the result of a call that did nothing.
    EXPECT_EQ(t.Appearance().BorderColorHot(), 0x808080);
}

// Checks two effects of a style change: the appearance reports its assignments through OnChange,
// and a key tip that is already on screen is recoloured.
TEST(GlowButtonStyles, EachAssignmentNotifiesAndTheKeyTipTakesTheNewColour)
{
    TDizGlowButton b(nullptr);
    int changes = 0;
    // The handler only counts. ApplyGlowStyleColors is then called on the appearance directly, so
    // the count comes from the colour assignments and not from the button's SetComponentStyle.
    b.Appearance().OnChange = [&](TObject*) { ++changes; };
    ApplyGlowStyleColors(b.Appearance(), S::tsOffice2010Blue);
    // One notification at the end would give 1. The lower bound shows that the setters report one
    // by one, and leaves room for a preset to gain or lose a colour.
    EXPECT_GT(changes, 20);

    // The handler holds a reference to changes, which is declared after b and so is destroyed
    // before it. Clearing it makes sure nothing can call it while b is being destroyed.
    b.Appearance().OnChange = nullptr;
    TDizGlowButton tipped(nullptr);
    tipped.ShortCutHint = "T";
    // The hint has to be shown before the style is set, because the test is about a window that
    // already exists and must follow the new colours.
    tipped.ShowShortCutHint();
    tipped.SetComponentStyle(S::tsOffice2016Black);
    // An ASSERT, since the next two lines use the pointer and a null one would crash the whole
    // test program.
    ASSERT_NE(tipped.ShortCutHintWindow(), nullptr);
    EXPECT_EQ(tipped.ShortCutHintWindow()->Color(), 0xFFFFFF);
    // 0x363636 is the normal upper colour of tsOffice2016Black in kRows, so the tip's second
    // colour follows the button's face.
    EXPECT_EQ(tipped.ShortCutHintWindow()->ColorTo(), 0x363636);
}

TEST(GlowButtonStyles, ColourTonesGiveAFlatLookAndStopEveryFade)
{
    TDizGlowButton b(nullptr), other(nullptr);
    TColorTones t;
    // The five records use values that name their source: 0x000012 can only be the second colour
    // of Selected. By the checks below, the first colour is a fill, the second a frame and the
    // third a text colour. None of the Foreground values is expected anywhere, so using one would
    // show up as a mismatch.
    t.Background = { 0x000001, 0x000002, 0x000003 };
    t.Foreground = { 0x0000F1, 0x0000F2, 0x0000F3 };
    t.Selected = { 0x000011, 0x000012, 0x000013 };
    t.Hover = { 0x000021, 0x000022, 0x000023 };
    t.Disabled = { 0x000031, 0x000032, 0x000033 };
    // Set before the tones, because the later check needs a gradient kind that SetColorTones would
    // have to overwrite to fail it.
    b.Appearance().SetGradient(TGDIPGradient::ggRadial);
    b.SetColorTones(t);
    const TGlowButtonAppearance& a = b.Appearance();
    using A = TGlowButtonAppearance;
    // Every getter with the value it must give. The disabled state is mixed: its four fills come
    // from Background (0x000001) and its frame from the third colour of Disabled (0x000033). The
    // checked state differs from the down state in its mirror colour, which is clNone and not the
    // fill.
    const std::vector<std::pair<TColor (A::*)() const, TColor>> expected = {
        { &A::Color, 0x000001 },
        { &A::ColorMirror, 0x000001 },
        { &A::ColorTo, clNone },
        { &A::ColorMirrorTo, clNone },
        { &A::BorderColor, 0x000002 },
        { &A::ColorHot, 0x000021 },
        { &A::ColorMirrorHot, 0x000021 },
        { &A::ColorHotTo, clNone },
        { &A::ColorMirrorHotTo, clNone },
        { &A::BorderColorHot, 0x000022 },
        { &A::TextColorHot, 0x000023 },
        { &A::TextColorDown, 0x000013 },
        { &A::ColorDown, 0x000011 },
        { &A::ColorMirrorDown, 0x000011 },
        { &A::ColorDownTo, clNone },
        { &A::ColorMirrorDownTo, clNone },
        { &A::BorderColorDown, 0x000012 },
        { &A::ColorDisabled, 0x000001 },
        { &A::ColorDisabledTo, 0x000001 },
        { &A::ColorMirrorDisabled, 0x000001 },
        { &A::ColorMirrorDisabledTo, 0x000001 },
        { &A::BorderColorDisabled, 0x000033 },
        { &A::ColorChecked, 0x000011 },
        { &A::ColorCheckedTo, clNone },
        { &A::ColorMirrorChecked, clNone },
        { &A::ColorMirrorCheckedTo, clNone },
        { &A::BorderColorChecked, 0x000012 },
    };
    // The index identifies the entry in a failure message, counted from 0: 17 is ColorDisabled and
    // 22 is ColorChecked.
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ((a.*expected[i].first)(), expected[i].second) << i;
    EXPECT_EQ(a.Gradient(), TGDIPGradient::ggRadial) << "kinds stay";
    EXPECT_EQ(b.Font()->Color(), 0x000003);
    EXPECT_EQ(b.Font()->Name(), GetDefaultFontName());
    EXPECT_FALSE(b.Rounded());
    // The interval is shared state, not a property of b. Setting tones on one button brings it to
    // 0 for all of them.
    EXPECT_EQ(GlowTimerInterval(), 0) << "for every glow button";
    // This button never had tones set. Entering it with the mouse must still create no timer, as
    // the shared interval is 0.
    other.Perform(CM_MOUSEENTER, 0, 0);
    EXPECT_EQ(other.GlowTimer(), nullptr);
    // Square until a rounded style comes.
    b.SetComponentStyle(S::tsWindows10);
    // tsWindows10 is square in kRows, so this step can't round the corners. Luna, which is rounded
    // there, must then bring them back, proving that the tones don't lock the button square.
    EXPECT_FALSE(b.Rounded());
    b.SetComponentStyle(S::tsOffice2007Luna);
    EXPECT_TRUE(b.Rounded());
    // Puts a running interval back. Left at 0, it would stop the fades in tests that run later in
    // the same process.
    SetGlowTimerInterval(20);
}

} // namespace
