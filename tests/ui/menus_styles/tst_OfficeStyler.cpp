/*
 * Drives one toolbar styler through its looks and checks the colours, fonts and notifications that
 * result. Values are reached either through typed getters or through dotted string keys, which let
 * a test copy a styler's whole state and compare it with another's. The leftover tests set one
 * look after another on a new styler and expect no trace of the first. Recording bars, docks and
 * pagers attach to the styler and log what a look change sends them, and they are detached before
 * the test ends. The last part resolves colours to RGB and measures how readable captions are.
 */
#include "StylerDockPanel.h"
#include "StylerDoubles.h"
#include "TextContrast.h"

#include "ui/foundation/GPColor.h"
#include "ui/menus_styles/DizMenuStyler.h"
#include "ui/menus_styles/OfficeStyler.h"

#include <gtest/gtest.h>

#include <map>

using namespace plat;
using B = TToolBarStyle;

namespace {

// One expected value, found by its dotted key. The 64-bit integer holds colours, step counts and
// enum ordinals alike, so enum values are cast before they go into the table.
struct Spot {
    const char* key;
    std::int64_t value;
};

// A look with a sample of the values it must write. The list need not be complete, since keys left
// out are simply not checked.
struct LookCase {
    B look;
    std::vector<Spot> spots;
};

// A failed read is recorded with its key, but the test goes on, so one bad key does not hide the
// results for the others.
std::int64_t Read(TZuzAdirAdoOfficeStyler& s, const char* key)
{
    std::int64_t v = -1;
    EXPECT_TRUE(s.ReadValue(key, v)) << key;
    return v;
}

std::map<std::string, std::int64_t> Snapshot(TZuzAdirAdoOfficeStyler& s)
{
    std::map<std::string, std::int64_t> out;
    // Indexing the map creates the entry as 0 before the read fills it, so two snapshots hold the
    // same keys and can be compared as whole maps.
    for (const std::string& key : TZuzAdirAdoOfficeStyler::ValueKeys())
        s.ReadValue(key, out[key]);
    return out;
}

// Colours are written blue, green, red from the high byte down: 0xF1A675 has red 0x75 and blue
// 0xF1. System colours such as clHighlight are compared as stored, not as the RGB they resolve to.
const std::vector<LookCase> kFullLooks = {
    { B::bsOffice2003Blue,
        { { "RightHandleColor", 0xF1A675 }, { "FloatingWindowBorderWidth", 2 }, { "Color.Color", 0xFDEADA },
            { "Color.ColorTo", 0xE4AE88 }, { "Color.Steps", 64 },
            { "CaptionAppearance.CaptionColor", clHighlight }, { "TabAppearance.ShadowColor", 0xA3673F },
            { "QATAppearance.BorderColor", 0x913500 },
            { "GroupAppearance.ToolBarAppearance.ColorHot.ColorTo", 0xFDFBFA },
            { "DragGripStyle", static_cast<int>(TDragGripStyle::dsDots) } } },
    { B::bsOffice2007Luna,
        { { "SysButtonColor", 0xAA6A3E }, { "FloatingWindowBorderWidth", 1 }, { "Color.Color", 0xEDD8C7 },
            { "Color.ColorTo", 0xF6E9D9 }, { "CompactGlowButtonAppearance.ColorDown", 0xDEC6AD },
            { "TabAppearance.GradientHot", static_cast<int>(TGDIPGradient::ggRadial) },
            { "TabAppearance.BackGround.ColorTo", clNone }, { "PagerCaption.TextColor", 0x905A35 },
            { "DragGripStyle", static_cast<int>(TDragGripStyle::dsNone) } } },
    { B::bsOffice2010Black,
        { { "FloatingWindowBorderColor", 0x848484 }, { "Color.Color", 0xBFBFBF },
            { "Color.ColorTo", 0x919191 }, { "GroupAppearance.Color", 0x46C0FF },
            { "GroupAppearance.TabAppearance.BorderColorSelected", 0x1475FF },
            { "GroupAppearance.ToolBarAppearance.Color.ColorTo", 0xA7A7A7 },
            { "TabAppearance.TextColorDisabled", 0x808080 }, { "TabAppearance.TextColorHot", 0xF4F4F4 },
            { "DockColor.Steps", 128 } } },
};

class OfficeLookTest : public ::testing::TestWithParam<LookCase> { };

TEST_P(OfficeLookTest, WritesTheLooksValues)
{
    // A new styler for each earlier look means that only that one look can leave something behind.
    // The number is part of the failure message, so the guilty predecessor can be read off
    // directly.
    for (int before = 0; before < 25; ++before) {
        TZuzAdirAdoOfficeStyler s(nullptr);
        s.SetStyle(static_cast<B>(before));
        s.SetStyle(GetParam().look);
        for (const Spot& spot : GetParam().spots)
            EXPECT_EQ(Read(s, spot.key), spot.value) << spot.key << " after " << before;
        EXPECT_EQ(s.Style(), GetParam().look);
    }
}

// Makes one test per table entry, so covering another look in this way takes just another entry.
INSTANTIATE_TEST_SUITE_P(FullLooks, OfficeLookTest, ::testing::ValuesIn(kFullLooks));

// Reads through getters what the look wrote, then writes by key and reads back by getter, which
// shows that both ways reach the same nested property. An unknown key is answered with false.
TEST(OfficeStylerTest, KeysReachTheirProperties)
{
    TZuzAdirAdoOfficeStyler s(nullptr);
    s.SetStyle(B::bsOffice2003Blue);
    EXPECT_EQ(s.GroupAppearance().TabAppearance().ColorHotTo(), 0xCCF4FFu);
    EXPECT_EQ(s.ColorHot().Mirror().ColorMirrorTo(), 0xFDE7D7u);
    EXPECT_TRUE(s.WriteValue("PageAppearance.Color", 0x123456));
    EXPECT_EQ(s.PageAppearance().Color(), 0x123456u);
    std::int64_t v = 0;
    EXPECT_FALSE(s.ReadValue("NoSuch.Key", v));
}

// The three looks given in full leave some values to the look before them; every other classic
// look writes every value.
TEST(OfficeStylerTest, EveryOtherClassicLookGivesTheSameValuesWhateverCameBefore)
{
    const std::vector<B> classic = { B::bsOffice2003Silver, B::bsOffice2003Olive, B::bsOffice2003Classic,
        B::bsOffice2007Obsidian, B::bsWindowsXP, B::bsWhidbeyStyle, B::bsOffice2007Silver, B::bsOfficeXP,
        B::bsWindowsVista, B::bsWindows7, B::bsTerminal, B::bsOffice2010Blue, B::bsOffice2010Silver };
    for (B look : classic) {
        // The reference styler goes straight from its constructed state to the look. A value the
        // look fails to write would keep its default here but the predecessor's value below, and
        // the maps would differ.
        TZuzAdirAdoOfficeStyler reference(nullptr);
        reference.SetStyle(look);
        const auto expected = Snapshot(reference);
        for (int before = 0; before < 25; ++before) {
            TZuzAdirAdoOfficeStyler s(nullptr);
            s.SetStyle(static_cast<B>(before));
            s.SetStyle(look);
            EXPECT_EQ(Snapshot(s), expected) << static_cast<int>(look) << " after " << before;
        }
    }
}

// Terminal uses clBtnFace at both ends, so its toolbar is one plain system colour instead of a
// visible gradient.
TEST(OfficeStylerTest, LeftOverClassicLooksCarryTheirToolbarGradient)
{
    const std::vector<std::tuple<B, TColor, TColor>> cases = { { B::bsOffice2003Silver, 0xECE2E1, 0xB39698 },
        { B::bsOffice2003Classic, 0xFFFFFF, 0xC9D1D5 }, { B::bsWhidbeyStyle, 0xF5F9FA, 0xA8C0C0 },
        { B::bsTerminal, clBtnFace, clBtnFace }, { B::bsOffice2010Silver, 0xFFFFFF, 0xEDE5E0 } };
    for (auto [look, from, to] : cases) {
        TZuzAdirAdoOfficeStyler s(nullptr);
        s.SetStyle(look);
        EXPECT_EQ(s.Color().Color(), from);
        EXPECT_EQ(s.Color().ColorTo(), to);
        EXPECT_EQ(s.ButtonAppearance().Color(), from); // the toolbar gradient runs through the rows
    }
}

TEST(OfficeStylerTest, Windows7FollowsTheScenicFlagOnlyWithAPager)
{
    TZuzAdirAdoOfficeStyler s(nullptr);
    s.SetStyle(B::bsWindows7);
    EXPECT_EQ(s.Color().Color(), 0xDBC9BAu); // no pager: block A
    EXPECT_EQ(s.BorderColor(), 0xDBC9BAu);
    RecordingPager pager("pager");
    pager.SetToolBarStyler(&s);
    // Setting the look that is already set must still choose its colours again, because the pager
    // attached in between takes part in the choice. A shortcut for an unchanged style would break
    // this.
    s.SetStyle(B::bsWindows7);
    if (RecordingPager::kRealPager) {
        // The real pager takes the styler's Windows 7 component style and switches the scenic
        // look on, so the look stays in block A.
        EXPECT_TRUE(GetScenicRibbonFlag());
        EXPECT_EQ(s.Color().Color(), 0xDBC9BAu);
    } else {
        // A pager double that is not the real one leads to the other set of colours: the toolbar
        // starts at 0xFCEBDC instead of 0xDBC9BA, and the border no longer equals that start
        // colour.
        EXPECT_EQ(s.Color().Color(), 0xFCEBDCu);
        EXPECT_EQ(s.Color().ColorTo(), 0xFCDBC1u);
        EXPECT_EQ(s.BorderColor(), 0xCEA27Du);
    }
    // Detaches while both objects are alive. Locals are destroyed in reverse order, so the pager
    // goes before the styler it was attached to.
    pager.SetToolBarStyler(nullptr);
}

TEST(OfficeStylerTest, AdjustColorRoundsHalfToEven)
{
    TZuzAdirAdoOfficeStyler s(nullptr);
    s.SetComponentStyleAndAppColor(TKelStyle::tsCustom, 0x0000FF);
    EXPECT_EQ(s.AppColor().AppButtonColor(), 0x0000FFu);
    // Red 255 times 0.7 is 178.5, which goes to the even 178, or 0xB2. Rounding halves up would
    // give 0xB3.
    EXPECT_EQ(s.AppColor().AppButtonHoverColor(), 0x0000B2u);
    EXPECT_EQ(s.Style(), B::bsCustom);
    s.SetComponentStyleAndAppColor(TKelStyle::tsOffice2007Luna, 0x404040);
    // A dark application colour gets a lighter hover colour, not a darker one: each channel goes
    // from 64 to 83.
    EXPECT_EQ(s.AppColor().AppButtonHoverColor(), 0x535353u);
    EXPECT_EQ(s.Style(), B::bsOffice2007Luna);
    s.SetComponentStyle(TKelStyle::tsWindows10);
    EXPECT_EQ(s.Style(), B::bsWindows10);
    // The mapping is not one to one: Windows 10 is kept as its own look, yet the component style
    // reads back as Windows 8. Code that needs to tell the two apart must ask for the look.
    EXPECT_EQ(s.KelStyle(), TKelStyle::tsWindows8);
    s.SetComponentStyle(TKelStyle::tsOffice2016Black);
    EXPECT_EQ(s.Style(), B::bsOffice2016Black);
}

TEST(OfficeStylerTest, ClassicLookSendsOneCodeTwoCustomNothing)
{
    TZuzAdirAdoOfficeStyler s(nullptr);
    RecordingToolBar bar("bar");
    RecordingDockPanel dock("dock");
    bar.SetToolBarStyler(&s);
    dock.SetToolBarStyler(&s);
    for (B look : { B::bsOffice2003Blue, B::bsOffice2003Silver, B::bsOffice2003Classic, B::bsOffice2007Luna,
             B::bsOffice2007Obsidian, B::bsWindowsXP, B::bsWhidbeyStyle, B::bsOffice2007Silver, B::bsOfficeXP,
             B::bsWindowsVista, B::bsWindows7, B::bsTerminal, B::bsOffice2010Blue, B::bsOffice2010Silver,
             B::bsOffice2010Black, B::bsOffice2003Olive }) {
        // Emptied before each look, so the comparison below proves exactly one notification per
        // change and not a running total.
        bar.codes.clear();
        dock.codes.clear();
        s.SetStyle(look);
        EXPECT_EQ(bar.codes, std::vector<int> { 2 }) << static_cast<int>(look);
        EXPECT_EQ(dock.codes, std::vector<int> { 2 }) << static_cast<int>(look);
    }
    const TColor before = s.Color().Color();
    s.SetStyle(B::bsCustom);
    // The log was last cleared before the final look of the loop, so a size of one means that the
    // custom look added nothing. The colour check shows that it also keeps the values of the look
    // before it.
    EXPECT_EQ(bar.codes.size(), 1u);
    EXPECT_EQ(s.Color().Color(), before);
    bar.SetToolBarStyler(nullptr);
    dock.SetToolBarStyler(nullptr);
}

TEST(OfficeStylerTest, FlatLookRepaintsDocksAndToolbarsButLeavesThePagerItsTones)
{
    TZuzAdirAdoOfficeStyler s(nullptr);
    RecordingToolBar bar("bar");
    RecordingDockPanel dock("dock");
    RecordingPager pager("pager");
    bar.SetToolBarStyler(&s);
    dock.SetToolBarStyler(&s);
    pager.SetToolBarStyler(&s);
    s.SetStyle(B::bsOffice2013LightGray);
    // The logs were not cleared after attaching, so this also proves that attaching a bar or dock
    // sends no code by itself.
    EXPECT_EQ(bar.codes, std::vector<int> { 2 });
    EXPECT_EQ(dock.codes, std::vector<int> { 2 });
    // A flat look reaches the pager as a group style and a set of tones instead of a code, so the
    // code log stays empty.
    EXPECT_TRUE(pager.codes.empty());
    EXPECT_EQ(pager.groupStyle, TOfficeGroupStyle::gsOffice2013);
    EXPECT_EQ(pager.tones.Tab.Background.BrushColor, 0xFAFAFAu);
    EXPECT_EQ(pager.tones.Tab.Hover.TextColor, 0xFF0000u);
    EXPECT_EQ(pager.tones.Pager.Background.BrushColor, 0xF1F1F1u);
    EXPECT_EQ(pager.tones.Buttons.Hover.BrushColor, 0xCCCCCCu); // the white start tones stay
    // The addresses are compared: the tones point at the styler's own application colours instead
    // of holding a copy, so the styler has to outlive their use.
    EXPECT_EQ(pager.tones.App, &s.AppColor());
    EXPECT_EQ(s.Color().Color(), 0xFAFAFAu);
    // Switching from one flat look to another must replace the group style and the tones already
    // handed to the pager.
    s.SetStyle(B::bsWindows10);
    EXPECT_EQ(pager.groupStyle, TOfficeGroupStyle::gsWindows8);
    EXPECT_EQ(pager.tones.Tab.Hover.BrushColor, 0xFFFDFDu);
    EXPECT_EQ(s.AppColor().SelectedBorderColor(), 0xE4A262u);
    bar.SetToolBarStyler(nullptr);
    dock.SetToolBarStyler(nullptr);
    pager.SetToolBarStyler(nullptr);
}

TEST(OfficeStylerTest, FlatLooksWithoutAPager)
{
    TZuzAdirAdoOfficeStyler s(nullptr);
    // Taken before any look is set. With no pager attached, the flat look must leave this
    // application colour as it was.
    const TColor app = s.AppColor().HoverBorderColor();
    s.SetStyle(B::bsOffice2013Gray);
    EXPECT_EQ(s.Color().Color(), 0xC0C0C0u);
    EXPECT_EQ(s.BorderColor(), 0x808080u);
    EXPECT_EQ(s.RightHandleColorHot(), 0x707070u);
    EXPECT_EQ(s.AppColor().HoverBorderColor(), app);
    // Goes on with the same styler, so these values must replace the ones the grey look has just
    // written.
    s.SetStyle(B::bsOffice2016Black);
    EXPECT_EQ(s.Color().Color(), 0x363636u);
    EXPECT_EQ(s.BorderColor(), 0x4E4E4Eu);
    EXPECT_EQ(s.GlowButtonAppearance().TextColor(), 0xA6A6A6u);
    EXPECT_EQ(s.GlowButtonAppearance().TextColorChecked(), 0xC8C8C8u);
    EXPECT_EQ(s.TabAppearance().TextColorSelected(), 0x00FFFFu);
}

TEST(OfficeStylerTest, Office2013TwiceWithAPagerGivesTheSameColours)
{
    TZuzAdirAdoOfficeStyler s(nullptr);
    RecordingPager pager("pager");
    pager.SetToolBarStyler(&s);
    s.SetStyle(B::bsOffice2013White);
    const auto first = Snapshot(s);
    // The second pass starts from colours the first one wrote. If the look derived a colour from a
    // value it also overwrites, the result would drift with each call, and this comparison would
    // fail.
    s.SetStyle(B::bsOffice2013White);
    EXPECT_EQ(Snapshot(s), first);
    EXPECT_EQ(s.GlowButtonAppearance().BorderColorHot(), s.AppColor().HoverColor());
    pager.SetToolBarStyler(nullptr);
}

// Replaces the theme lookup with a field, so the test decides which Office theme is seen and does
// not depend on the machine it runs on.
class FixedThemeStyler : public TZuzAdirAdoOfficeStyler {
public:
    using TZuzAdirAdoOfficeStyler::TZuzAdirAdoOfficeStyler;
    // Changing this field does nothing by itself; the styler picks it up when ThemeChanged is
    // called or automatic adaption is switched on.
    TOfficeTheme theme = TOfficeTheme::ot2010Black;

protected:
    TOfficeTheme CurrentOfficeTheme() const override { return theme; }
};

TEST(OfficeStylerTest, ThemeIsAdoptedOncePerChange)
{
    FixedThemeStyler s(nullptr);
    RecordingToolBar bar("bar");
    bar.SetToolBarStyler(&s);
    s.ThemeChanged();
    EXPECT_TRUE(bar.codes.empty()); // AutoThemeAdapt off
    // Switching adaption on applies the current theme at once, without waiting for a theme change.
    // This sends the single code counted below.
    s.SetAutoThemeAdapt(true);
    EXPECT_EQ(s.Style(), B::bsOffice2010Black);
    // The theme is still the one already adopted, so this call must not apply the look or notify
    // the bar a second time.
    s.ThemeChanged();
    EXPECT_EQ(bar.codes.size(), 1u);
    s.theme = TOfficeTheme::ot2016White;
    s.ThemeChanged();
    EXPECT_EQ(s.Style(), B::bsOffice2016White);
    s.SetAutoThemeAdapt(false);
    s.SetStyle(B::bsCustom);
    // The theme is the same as at the last adoption, but the look was changed by hand meanwhile.
    // Switching adaption on must apply it again, so a remembered theme may not block this path.
    s.SetAutoThemeAdapt(true);
    EXPECT_EQ(s.Style(), B::bsOffice2016White);
    bar.SetToolBarStyler(nullptr);
}

} // namespace

namespace {

TEST(OfficeStylerFonts, LooksGiveSystemFontsTheDefaultFaceAndThePagerCaptionTenPoints)
{
    TZuzAdirAdoOfficeStyler s(nullptr);
    TFont odd;
    // Copies the current font first, so the face name is the only thing that differs from what the
    // styler had.
    odd.Assign(s.TabAppearance().Font());
    odd.SetName("Courier");
    s.TabAppearance().SetFont(odd);
    // Stops the group from following the system font, so its Courier must survive the look change.
    // The tab gets the same font without this step and must lose it.
    s.GroupAppearance().SetSystemFont(false);
    s.GroupAppearance().SetFont(odd);
    s.SetStyle(B::bsOffice2010Blue);
    EXPECT_EQ(s.TabAppearance().Font().Name(), GetDefaultFontName());
    EXPECT_EQ(s.GroupAppearance().Font().Name(), "Courier"); // not following the system font
    EXPECT_EQ(s.PagerCaption().Font().Size(), 10);
}

} // namespace

// The flat looks write only some values: whatever the look before them wrote of the others must
// not stay (a caption colour of Office 2003 showing in Office 2013).
TEST(OfficeStylerTest, EveryLookGivesTheSameValuesWhateverCameBefore)
{
    // Relies on the looks being numbered from 0 without gaps and on bsOffice2016Black being the
    // last. A look added after it is not tested until this bound is moved.
    const int looks = static_cast<int>(B::bsOffice2016Black) + 1;
    for (int look = 0; look < looks; ++look) {
        // The custom look writes no values of its own, so what it shows rightly depends on the
        // look before it. It still takes part below as a predecessor.
        if (static_cast<B>(look) == B::bsCustom)
            continue;
        TZuzAdirAdoOfficeStyler reference(nullptr);
        reference.SetStyle(static_cast<B>(look));
        const auto expected = Snapshot(reference);
        for (int before = 0; before < looks; ++before) {
            TZuzAdirAdoOfficeStyler s(nullptr);
            s.SetStyle(static_cast<B>(before));
            s.SetStyle(static_cast<B>(look));
            const auto got = Snapshot(s);
            // Counts all differing keys but reports only the first in detail. With three
            // differences there is one message naming a key, then the final check shows the count
            // 3.
            int differing = 0;
            for (const auto& [key, value] : expected)
                if (got.at(key) != value && differing++ == 0)
                    ADD_FAILURE() << look << " after " << before << ": " << key << " is " << got.at(key)
                                  << ", not " << value;
            EXPECT_EQ(differing, 0) << look << " after " << before;
        }
    }
}

namespace {

QRgb Rgb(TColor C)
{
    // System colours must become real RGB before the channels are split. Red sits in the low byte,
    // so 0xFDEADA gives red 0xDA, green 0xEA and blue 0xFD.
    const TColor c = ColorToRGB(C);
    return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// The least contrast of Text against the set colours of Faces.
double Least(TColor Text, std::initializer_list<TColor> Faces)
{
    // Starts at 21, the highest contrast there is (black on white). If every face is clNone,
    // nothing lowers it and the check passes.
    double least = 21;
    for (const TColor f : Faces)
        if (f != clNone)
            least = std::min(least, contrast::Ratio(Rgb(Text), Rgb(f)));
    return least;
}

} // namespace

// What each look writes for the captions a user reads first reads on what it is drawn on (4.5:1):
// the active window's title and the document part of a "document - program" title on every
// colour of the caption band, the contextual groups' header caption on the group's face, and the
// menu bar's captions (the own menu styler's root item) on the toolbar colour.
TEST(OfficeStylerTest, EveryLooksCaptionsReadOnWhatTheyAreDrawnOn)
{
    const int looks = static_cast<int>(B::bsOffice2016Black) + 1;
    for (int look = 0; look < looks; ++look) {
        const B style = static_cast<B>(look);
        if (style == B::bsCustom)
            continue;
        SCOPED_TRACE(look);
        TZuzAdirAdoOfficeStyler s(nullptr);
        s.SetStyle(style);
        // Depends on the order of the enum: the flat looks must stay together from bsWindows8 on.
        // A classic look added behind it would skip the title checks.
        const bool flat = style >= B::bsWindows8;
        if (!flat) {
            // The flat looks draw the band in their colour tones.
            const TVistaTextBackground& band = s.PagerCaption();
            // Naming the list keeps its values alive to the end of the block, so both title checks
            // can use it.
            const std::initializer_list<TColor> faces { band.Color(), band.ColorTo(), band.ColorMirror(),
                band.ColorMirrorTo() };
            EXPECT_GE(Least(band.TextColor(), faces), 4.5) << "title";
            EXPECT_GE(Least(band.TextColorExtended(), faces), 4.5) << "document";
        }
        const TGroupAppearance& group = s.GroupAppearance();
        if (style == B::bsOffice2010Blue || style == B::bsOffice2010Silver || style == B::bsOffice2010Black) {
            EXPECT_GE(Least(group.TextColor(),
                          { group.Color(), group.ColorTo(), group.ColorMirror(), group.ColorMirrorTo() }),
                4.5)
                << "contextual header";
        }
        // Here the group's Color is the text and Background the face, whereas for the 2010 looks
        // above Color is part of the face.
        if (flat && style != B::bsWindows8 && style != B::bsWindows10) {
            // The Office styles write a grouped tab's and header's caption in the group's colour on
            // the group's face.
            EXPECT_GE(Least(group.Color(), { group.Background() }), 4.5) << "contextual header";
        }
        const TColor menuText = s.InternalDizMenuStyler()->RootItem().Font().Color();
        // Ties the menu's root item to the toolbar's caption colour, so the contrast measured next
        // holds for both.
        EXPECT_EQ(menuText, s.ButtonAppearance().CaptionTextColor());
        EXPECT_GE(Least(menuText, { s.Color().Color(), s.Color().ColorTo() }), 4.5) << "menu bar";
    }
}
