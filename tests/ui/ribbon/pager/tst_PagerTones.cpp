// Colour tones on the pager: the flat look from one tone record, the Office looks per group
// style, the unit's two tone records, the flat look switched on and off, and the Office styler's
// looks reaching the real pager (the styler tests of the menus folder, repeated with it).

#include "PagerFixture.h"
#include "RibbonSettingsGuard.h"
#include "TextContrast.h"

#include "ui/foundation/GPColor.h"
#include "ui/menus_styles/OfficeStyler.h"
#include "ui/ribbon/toolbar/ZuzAdirAdo.h"
#include "ui/ribbon/unit/RibbonUnit.h"

#include "ui/controls/DizGlowButton.h"

#include <gtest/gtest.h>

using pagertest::Ribbon;
using plat::clNone;

namespace {

// Each value names its own place: the first of the last two digits is the state, 1 for Background
// to 5 for Disabled, and the last is 0 for brush, 1 for border and 2 for text. A failed check that
// prints 0x41 thus got Hover's border colour.
TColorTones SampleTones()
{
    TColorTones t;
    t.Background = { 0x000010, 0x000011, 0x000012 };
    t.Foreground = { 0x000020, 0x000021, 0x000022 };
    t.Selected = { 0x000030, 0x000031, 0x000032 };
    t.Hover = { 0x000040, 0x000041, 0x000042 };
    t.Disabled = { 0x000050, 0x000051, 0x000052 };
    return t;
}

// The 0x0A000n values don't occur in the sample tones, so a colour found on the pager can be
// traced to the application record. A new field needs a number of its own.
void FillApp(TAppColor& a)
{
    a.SetTextColor(0x0A0001);
    a.SetHoverColor(0x0A0002);
    a.SetHoverTextColor(0x0A0003);
    a.SetHoverBorderColor(0x0A0004);
    a.SetSelectedColor(0x0A0005);
    a.SetSelectedTextColor(0x0A0006);
    a.SetSelectedBorderColor(0x0A0007);
    a.SetAppButtonColor(0xF0E0D8); // light: it reads on the samples' dark faces
    a.SetAppButtonHoverColor(0x0A0009);
}

// Makes the three tone records distinguishable by value. Hover's text is 0x000042 in Buttons,
// 0x000142 in Tab, and Pager has only a Background, in the 0x200010 range. The result keeps a
// pointer to App, so App has to outlive it.
TOfficeTones SampleOffice(TAppColor& App)
{
    TOfficeTones o;
    o.Buttons = SampleTones();
    o.Tab = SampleTones();
    for (TColorTone* t :
        { &o.Tab.Background, &o.Tab.Foreground, &o.Tab.Selected, &o.Tab.Hover, &o.Tab.Disabled })
        *t = { t->BrushColor + 0x100, t->BorderColor + 0x100, t->TextColor + 0x100 };
    o.Pager.Background = { 0x200010, 0x200011, 0x200012 };
    o.App = &App;
    return o;
}

// A child control that only records the ribbon messages it is sent, as pairs of message and first
// parameter; the last parameter is dropped.
class ShapeButton : public plat::TCustomControl, public IRibbonShapeButton {
public:
    using plat::TCustomControl::TCustomControl;
    void RibbonMessage(std::uint16_t Msg, int WParam, int) override { got.emplace_back(Msg, WParam); }
    std::vector<std::pair<std::uint16_t, int>> got;
};

} // namespace

TEST(PagerTones, SetColorTonesWritesEveryAppearanceAsItsStepsSay)
{
    Ribbon r;
    const TColorTones t = SampleTones();
    auto* shape = new ShapeButton(&r.form);
    // The button must be a child of the pager before the tones are set, since the message goes out
    // during that call.
    shape->SetParent(r.pager);
    r.pager->SetColorTones(t);
    EXPECT_TRUE(r.pager->ColorTonesMode());
    EXPECT_TRUE(r.pager->Metro());
    EXPECT_EQ(r.pager->Color(), t.Background.BrushColor);
    const TTabAppearance& tab = *r.pager->TabAppearance();
    EXPECT_EQ(tab.BackGround().Color(), t.Selected.BrushColor); // the row in the Selected brush
    EXPECT_EQ(tab.ColorSelected(), t.Background.BrushColor); // the selected tab in Background's
    EXPECT_EQ(tab.BorderColorSelected(), t.Background.BrushColor);
    EXPECT_EQ(tab.TextColorSelected(), t.Background.TextColor);
    EXPECT_EQ(tab.TextColor(), t.Background.TextColor);
    EXPECT_EQ(tab.ColorHot(), t.Hover.BrushColor);
    EXPECT_EQ(tab.BorderColorHot(), t.Hover.BorderColor);
    EXPECT_EQ(tab.TextColorHot(), t.Hover.TextColor);
    EXPECT_EQ(tab.ColorDisabled(), t.Disabled.BrushColor);
    EXPECT_EQ(tab.TextColorDisabled(), t.Disabled.TextColor);
    // A selected tab doesn't change its border under the mouse: the selected hot border equals the
    // selected one and is not Hover's.
    EXPECT_EQ(tab.BorderColorSelectedHot(), tab.BorderColorSelected());
    EXPECT_EQ(tab.ColorMirror(), clNone); // cleared first
    const TVistaBackground& page = *r.pager->PageAppearance();
    EXPECT_EQ(page.Color(), t.Background.BrushColor);
    EXPECT_EQ(page.BorderColor(), t.Foreground.BorderColor);
    EXPECT_EQ(page.ColorMirror(), clNone);
    EXPECT_EQ(r.pager->CaptionAppearance()->CaptionColor(), t.Background.BrushColor);
    EXPECT_EQ(r.pager->CaptionAppearance()->CaptionTextColor(), t.Background.TextColor);
    EXPECT_EQ(r.pager->ToolBarAppearance()->Color().Color(), t.Background.BrushColor);
    EXPECT_EQ(r.pager->ToolBarAppearance()->ColorHot().Color(), clNone);
    EXPECT_EQ(r.pager->ToolBarCaptionTextColor(), t.Background.TextColor);
    const TGlowButtonAppearance& g = *r.pager->GlowButtonAppearance();
    EXPECT_EQ(g.Color(), t.Background.BrushColor);
    EXPECT_EQ(g.BorderColor(), clNone);
    EXPECT_EQ(g.ColorMirror(), t.Background.BrushColor);
    EXPECT_EQ(g.ColorHot(), t.Hover.BrushColor);
    EXPECT_EQ(g.ColorDown(), t.Selected.BrushColor);
    EXPECT_EQ(g.TextColorDown(), t.Selected.TextColor);
    EXPECT_EQ(g.BorderColorDown(), t.Selected.BorderColor);
    EXPECT_EQ(g.ColorDisabled(), clNone);
    EXPECT_EQ(r.pager->GroupAppearance()->Color(), t.Selected.BrushColor);
    EXPECT_EQ(r.pager->GroupAppearance()->TextColor(), t.Selected.TextColor);
    // Exactly one message, with 1 for the flat look switched on. A second one would mean the pager
    // announces the same change twice.
    ASSERT_EQ(shape->got.size(), 1u);
    EXPECT_EQ(shape->got[0], std::make_pair(RibbonMessages().TBSetMetro, 1));
}

// A pager without tones has no appearances of its own, and UpdateAppearance must not make them.
// Once SetColorTones has made them, the same call copies the styler's values over what the tones
// wrote.
TEST(PagerTones, UpdateAppearanceCopiesTheStylersOnlyIntoMadeAppearances)
{
    Ribbon r;
    TCustomZuzAdirAdoStyler styler(nullptr);
    r.pager->SetToolBarStyler(&styler);
    r.pager->UpdateAppearance();
    EXPECT_EQ(r.pager->PageAppearance(), nullptr);
    r.pager->SetColorTones(SampleTones());
    // Changed after the tones were set, so the styler and the pager disagree. ColorSelected is
    // 0x000010 on the pager at this point and has to become 0x00ABCD.
    styler.TabAppearance().SetColorSelected(0x00ABCD);
    styler.PageAppearance().SetColor(0x00DCBA);
    r.pager->UpdateAppearance();
    EXPECT_EQ(r.pager->TabAppearance()->ColorSelected(), 0x00ABCDu);
    EXPECT_EQ(r.pager->PageAppearance()->Color(), 0x00DCBAu);
    // The styler is declared after the ribbon and is destroyed before it, so the pager lets go of
    // it first.
    r.pager->SetToolBarStyler(nullptr);
}

// Calls made during loading are dropped, not put off: after EndLoading there are still no tones
// and no tab appearance.
TEST(PagerTones, NothingWhileLoading)
{
    Ribbon r;
    r.pager->BeginLoading();
    r.pager->SetColorTones(SampleTones());
    TAppColor app;
    FillApp(app);
    r.pager->SetOfficeTones(SampleOffice(app), TGroupStyle::gsOffice2016);
    r.pager->EndLoading();
    EXPECT_FALSE(r.pager->ColorTonesMode());
    EXPECT_EQ(r.pager->TabAppearance(), nullptr);
}

// The expected state after SetOfficeTones for one group style: the pager's Metro, the process-wide
// scenic flag, and whether MetroTones was written.
struct OfficeCase {
    const char* name;
    TGroupStyle style;
    bool metro;
    bool scenic;
    bool metroTonesWritten;
};

TEST(PagerTones, SetOfficeTonesPerGroupStyle)
{
    TRibbonSettingsGuard settings;
    TAppColor app;
    FillApp(app);
    const TOfficeTones o = SampleOffice(app);
    const std::vector<OfficeCase> cases {
        { "classic", TGroupStyle::gsClassic, false, true, false },
        { "office2013", TGroupStyle::gsOffice2013, true, false, true },
        { "windows8", TGroupStyle::gsWindows8, false, true, false },
        { "office2016", TGroupStyle::gsOffice2016, false, true, true },
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        // The flag and both tone records belong to the process and the guard spans the whole test,
        // so each case starts them over. Otherwise the tones written for office2013 would still be
        // there in the windows8 case, which expects none.
        SetScenicRibbonFlag(false);
        MetroTones() = TColorTones {};
        Office2013Tones() = TColorTones {};
        // A marker in a field the call must leave alone. It is looked for again after the call, to
        // show that Office2013Tones is changed field by field and not replaced.
        Office2013Tones().Foreground.BrushColor = 0x777777;
        Ribbon r;
        r.pager->SetOfficeTones(o, k.style);
        EXPECT_TRUE(r.pager->Office2013());
        EXPECT_TRUE(r.pager->ColorTonesMode());
        EXPECT_EQ(r.pager->Metro(), k.metro);
        EXPECT_EQ(r.pager->GroupStyle(), k.style);
        EXPECT_EQ(GetScenicRibbonFlag(), k.scenic);
        EXPECT_FALSE(r.pager->TabRoundEdges());
        EXPECT_FALSE(r.pager->Show3D());
        const TTabAppearance& tab = *r.pager->TabAppearance();
        // Only office2013 marks the hot tab in the application button's colour; the other styles
        // take the tab tones' hover text, 0x000142.
        const plat::TColor hot
            = k.style == TGroupStyle::gsOffice2013 ? app.AppButtonColor() : o.Tab.Hover.TextColor;
        EXPECT_EQ(tab.TextColorHot(), hot);
        // office2016 uses the selected text of its tab tones, 0x000132. The other styles give the
        // selected tab the same text as the hot one, so classic and windows8 show 0x000142 here
        // too.
        EXPECT_EQ(
            tab.TextColorSelected(), k.style == TGroupStyle::gsOffice2016 ? o.Tab.Selected.TextColor : hot);
        EXPECT_EQ(tab.BackGround().Color(), o.Pager.Background.BrushColor);
        EXPECT_EQ(tab.ColorSelected(), o.Tab.Background.BrushColor);
        EXPECT_EQ(tab.BorderColorSelected(), o.Tab.Selected.BorderColor);
        const plat::TColor grey = r.pager->ToolBarCaptionTextColor();
        // Equal red, green and blue make a grey. The last shift is not masked, so the top byte has
        // to be zero as well, which rules out system colours and clNone.
        EXPECT_TRUE((grey & 0xFF) == ((grey >> 8) & 0xFF) && (grey & 0xFF) == (grey >> 16))
            << std::hex << grey;
        // The Buttons record has 0x000040 as its hover brush, so 0x0A0002 here shows that the
        // application colours replace it.
        EXPECT_EQ(r.pager->GlowButtonAppearance()->ColorHot(), app.HoverColor()); // Buttons' Hover from App
        EXPECT_EQ(r.pager->GlowButtonAppearance()->ColorChecked(), app.SelectedColor());
        EXPECT_EQ(r.pager->PageAppearance()->Color(), o.Tab.Background.BrushColor);
        EXPECT_EQ(r.pager->Color(), o.Buttons.Background.BrushColor);
        // MetroTones only for the two Office looks; Office2013Tones always, its other colours kept.
        EXPECT_EQ(MetroTones().Hover.BrushColor, k.metroTonesWritten ? app.HoverColor() : clNone);
        EXPECT_EQ(
            MetroTones().Background.BrushColor, k.metroTonesWritten ? o.Tab.Background.BrushColor : clNone);
        EXPECT_EQ(Office2013Tones().Background.BrushColor, app.AppButtonColor());
        EXPECT_EQ(Office2013Tones().Hover.BrushColor, app.AppButtonHoverColor());
        EXPECT_EQ(Office2013Tones().Selected.TextColor, app.SelectedTextColor());
        EXPECT_EQ(Office2013Tones().Foreground.BrushColor, 0x777777u);
        // Clearing has to take back the group style and both mode flags, not just the colours.
        r.pager->ClearOfficeTones();
        EXPECT_EQ(r.pager->GroupStyle(), TGroupStyle::gsClassic);
        EXPECT_FALSE(r.pager->Office2013());
        EXPECT_FALSE(r.pager->ColorTonesMode());
    }
}

// The Office 2013 style marks the hot and the selected tab in the application button's colour
// where it reads on their faces (4.5:1); where it does not (the dark faces of the Office 2016
// Gray and Black looks), the tab tones' own text, unless that reads even less. The band's top line
// keeps the accent.
TEST(PagerTones, TheOffice2013AccentGivesWayWhereItDoesNotRead)
{
    TRibbonSettingsGuard settings; // the Office tones write the process-wide tone records
    struct Case {
        const char* name;
        plat::TColor accent, face, toneText;
        bool accentKept;
    };
    // Colours are BGR, so 0xC67200 is a blue. Its contrast is about 4.97 on white, and kept, but
    // about 4.48 on 0xF3F3F3, just under the limit, so the tone text takes over. On 0x363636 it
    // reaches only about 2.4, yet 0x404040 reaches about 1.2 there, so the accent stays in the
    // last case.
    const Case cases[] = {
        { "blue on white", 0xC67200, 0xFFFFFF, 0x000000, true },
        { "blue on a light grey face", 0xC67200, 0xF3F3F3, 0xFF0000, false },
        { "blue on a mid grey face", 0xC67200, 0xB2B2B2, 0x262626, false },
        { "blue on a dark face", 0xC67200, 0x363636, 0xFFFFFF, false },
        { "a tone text that reads even less", 0xC67200, 0x363636, 0x404040, true },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TAppColor app;
        FillApp(app);
        app.SetAppButtonColor(k.accent);
        TOfficeTones o = SampleOffice(app);
        // Tab.Background's brush becomes the selected face and Tab.Hover's the hot face. Giving
        // both the same colour lets one expected text serve for both tabs.
        o.Tab.Background.BrushColor = o.Tab.Hover.BrushColor = k.face;
        o.Tab.Selected.TextColor = o.Tab.Hover.TextColor = k.toneText;
        Ribbon r;
        r.pager->SetOfficeTones(o, TGroupStyle::gsOffice2013);
        const TTabAppearance& tab = *r.pager->TabAppearance();
        // The text is chosen against these faces, so they are confirmed before the text is
        // compared.
        ASSERT_EQ(tab.ColorSelected(), k.face);
        ASSERT_EQ(tab.ColorHot(), k.face);
        const plat::TColor expected = k.accentKept ? k.accent : k.toneText;
        EXPECT_EQ(tab.TextColorSelected(), expected) << std::hex << tab.TextColorSelected();
        EXPECT_EQ(tab.TextColorHot(), expected) << std::hex << tab.TextColorHot();
        EXPECT_EQ(r.pager->CaptionAppearance()->CaptionBorderColor(), k.accent)
            << "the band's top line keeps the accent";
    }
}

// The groups' caption text of the Office tones is a grey that reads on the toolbar colour (the
// band under each group), light or dark: a mid grey reads on none of the looks' bands.
TEST(PagerTones, SetOfficeTonesGivesGroupCaptionsAGreyThatReadsOnTheBand)
{
    TRibbonSettingsGuard settings; // the Office tones write the process-wide tone records
    // Left at its defaults, since the captions' grey is judged against the band alone.
    TAppColor app;
    // Runs from white to black with the hard case in the middle: on 0x808080 black text reaches
    // about 5.3 and white only about 3.9, so the grey has to turn dark there.
    for (const plat::TColor band : { 0xFFFFFFu, 0xF3F3F3u, 0xB2B2B2u, 0x808080u, 0x363636u, 0x000000u }) {
        SCOPED_TRACE(band);
        TOfficeTones o = SampleOffice(app);
        o.Tab.Background.BrushColor = band;
        Ribbon r;
        r.pager->SetOfficeTones(o, TGroupStyle::gsOffice2013);
        ASSERT_EQ(r.pager->ToolBarAppearance()->Color().Color(), band);
        const plat::TColor grey = r.pager->ToolBarCaptionTextColor();
        // Turns a BGR colour into Qt's RGB order for the contrast measure.
        const auto rgb = [](plat::TColor c) { return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); };
        EXPECT_GE(contrast::Ratio(rgb(grey), rgb(band)), 4.5) << std::hex << grey;
        EXPECT_TRUE((grey & 0xFF) == ((grey >> 8) & 0xFF) && (grey & 0xFF) == (grey >> 16))
            << std::hex << grey;
    }
}

TEST(PagerTones, FlatLookTwiceSavesTheGlassStateOnce)
{
    Ribbon r;
    r.pager->SetMetro();
    EXPECT_TRUE(r.pager->Metro());
    EXPECT_FALSE(r.pager->IsAeroVista());
    // The flat look is already on, so this call must not save the glass state again. By now that
    // state is the flat look's own and not the one ClearMetro has to bring back.
    r.pager->SetMetro();
    EXPECT_FALSE(r.pager->OldAeroVista());
    r.pager->ClearMetro();
    EXPECT_FALSE(r.pager->Metro());
    EXPECT_FALSE(r.pager->ColorTonesMode());
    EXPECT_TRUE(r.pager->TabRoundEdges());
    EXPECT_FALSE(r.pager->IsAeroVista()); // as before the first call
    r.pager->ClearMetro(); // already off: nothing
    EXPECT_FALSE(r.pager->Metro());
}

TEST(PagerTones, TonesReachButtonsAndPageToolBars)
{
    TRibbonSettingsGuard settings;
    Ribbon r;
    // Page, toolbar and button all exist before the tones are set, so the pager has to pass them
    // down through its pages to a button two levels below.
    TDizPage* page = r.Add("T40");
    auto* bar = page->CreateZuzAdirAdo();
    auto* glow = new TDizGlowButton(&r.form);
    glow->SetParent(bar);
    MetroTones() = SampleTones();
    r.pager->SetColorTones(SampleTones());
    EXPECT_TRUE(bar->UsesColorTones());
    EXPECT_EQ(bar->GetPager(), r.pager);
    EXPECT_EQ(glow->Appearance().ColorHot(), SampleTones().Hover.BrushColor);
    // This button has no parent, so nothing but the direct call can give it the tones.
    TDizGlowButton loose(nullptr);
    r.pager->ApplyTonesToButton(&loose);
    EXPECT_EQ(loose.Appearance().ColorDown(), SampleTones().Selected.BrushColor);
    EXPECT_FALSE(loose.Rounded());
    // A null button is accepted and ignored.
    r.pager->ApplyTonesToButton(nullptr);
    // Leaving the flat look goes down the same path: the toolbar drops the tones and its button
    // becomes transparent.
    r.pager->ClearMetro();
    EXPECT_TRUE(glow->Transparent());
    EXPECT_FALSE(bar->UsesColorTones());
}

// The styler tests that use the recording pager, repeated with the real one.
using B = TToolBarStyle;

TEST(StylersWithTheRealPager, Windows7FollowsTheScenicFlagOnlyWithAPager)
{
    TRibbonSettingsGuard settings;
    TZuzAdirAdoOfficeStyler s(nullptr);
    s.SetStyle(B::bsWindows7);
    // Read with no pager attached, for comparison with the same colour once there is one.
    EXPECT_EQ(s.Color().Color(), 0xDBC9BAu);
    Ribbon r;
    SetScenicRibbonFlag(false);
    r.pager->SetToolBarStyler(&s);
    // The styler's Windows 7 component style reaches the real pager, which switches the scenic
    // look on, so the styler keeps block A (the recording pager leaves the flag off: block B).
    EXPECT_TRUE(r.pager->Win7ScenicRibbon());
    // Switched off behind the styler's back. Setting the style it already has must still reach the
    // pager and switch the flag on again, so an equal style can't be skipped as no change.
    SetScenicRibbonFlag(false);
    s.SetStyle(B::bsWindows7);
    EXPECT_TRUE(r.pager->Win7ScenicRibbon());
    EXPECT_EQ(s.Color().Color(), 0xDBC9BAu);
    EXPECT_EQ(s.BorderColor(), 0xDBC9BAu);
    r.pager->SetToolBarStyler(nullptr);
}

TEST(StylersWithTheRealPager, FlatLooksReachThePagerWithTheMappedGroupStyle)
{
    TRibbonSettingsGuard settings;
    TZuzAdirAdoOfficeStyler s(nullptr);
    Ribbon r;
    // Attached before the first style is set, so each SetStyle below has to carry its look over to
    // the pager by itself.
    r.pager->SetToolBarStyler(&s);
    s.SetStyle(B::bsOffice2013LightGray);
    EXPECT_EQ(r.pager->GroupStyle(), TGroupStyle::gsOffice2013);
    EXPECT_TRUE(r.pager->Metro());
    EXPECT_EQ(r.pager->TabAppearance()->ColorSelected(), 0xFAFAFAu);
    EXPECT_EQ(r.pager->TabAppearance()->TextColorHot(), s.AppColor().AppButtonColor());
    EXPECT_EQ(r.pager->CaptionAppearance()->CaptionColor(), 0xF1F1F1u);
    // Windows 10 has no group style of its own and maps to gsWindows8, which has tones but not
    // Metro. It directly follows a Metro look, so the flag must also be cleared.
    s.SetStyle(B::bsWindows10);
    EXPECT_EQ(r.pager->GroupStyle(), TGroupStyle::gsWindows8);
    EXPECT_FALSE(r.pager->Metro());
    EXPECT_EQ(r.pager->TabAppearance()->ColorHot(), 0xFFFDFDu);
    s.SetStyle(B::bsOffice2007Luna); // a look that is not flat leaves the tones
    EXPECT_EQ(r.pager->GroupStyle(), TGroupStyle::gsClassic);
    EXPECT_FALSE(r.pager->ColorTonesMode());
    EXPECT_FALSE(r.pager->Metro());
    r.pager->SetToolBarStyler(nullptr);
}

// What a look leaves on the pager goes with the next look: the caption band's glyphs (drawn in
// the look's system-button colour, whose own change code the styler's bracket drops), the tab
// row's start (the border margin) and, after the Windows 8 style's tones, the tab corners, 3D
// and shadow, and the tone text of the page's buttons.
TEST(StylersWithTheRealPager, ALookLeavesNothingForTheNextOne)
{
    TRibbonSettingsGuard settings;
    TZuzAdirAdoOfficeStyler s(nullptr);
    Ribbon r;
    r.AddAll({ "T40", "T50" });
    auto* bar = r.Page(0)->CreateZuzAdirAdo();
    auto* glow = new TDizGlowButton(&r.form);
    glow->SetParent(bar);
    r.pager->SetToolBarStyler(&s);
    // Streams the pictures of two caption buttons into one string, so a change in either glyph
    // shows as a difference in the bytes.
    const auto glyphs = [&] {
        std::string out;
        for (TDizGlowButton* b : { r.pager->CaptionCloseButton(), r.pager->CaptionMinButton() }) {
            std::string one;
            b->Picture()->SaveToStream(one);
            out += one;
        }
        return out;
    };
    // What must depend on the current look alone. Anything else that a look may leave behind
    // belongs here, in the lambda that fills it and in the checks below.
    struct State {
        std::string glyphs;
        int tabLeft;
        bool round, show3D, shadow;
        plat::TColor text;
    };
    const auto state = [&] {
        return State { glyphs(), r.pager->GetTabRect(0).Left, r.pager->TabRoundEdges(), r.pager->Show3D(),
            r.pager->ShowShadow(), glow->Font()->Color() };
    };
    MetroTones() = SampleTones(); // a tone record left by another form
    for (B look : { B::bsOffice2003Blue, B::bsOffice2010Black, B::bsWindows10, B::bsOffice2007Luna }) {
        SCOPED_TRACE(static_cast<int>(look));
        s.SetStyle(look);
        // The reference is the state on first reaching the look, whichever look came before it.
        // Each of the four detours that follow must end in the same state.
        const State first = state();
        EXPECT_EQ(first.tabLeft, r.pager->GetTabsRect().Left);
        for (B before :
            { B::bsOffice2007Luna, B::bsWindows8, B::bsOffice2003Classic, B::bsOffice2016Black }) {
            SCOPED_TRACE(static_cast<int>(before));
            // Goes away to another look and comes back. For bsOffice2007Luna the first detour is
            // the look itself, which covers setting the same one again.
            s.SetStyle(before);
            s.SetStyle(look);
            const State again = state();
            // Compared as a plain condition so that a failure doesn't print the pictures' raw
            // bytes.
            EXPECT_TRUE(again.glyphs == first.glyphs) << "the caption glyphs";
            EXPECT_EQ(again.tabLeft, first.tabLeft);
            EXPECT_EQ(again.round, first.round);
            EXPECT_EQ(again.show3D, first.show3D);
            EXPECT_EQ(again.shadow, first.shadow);
            EXPECT_EQ(again.text, first.text);
        }
    }
    r.pager->SetToolBarStyler(nullptr);
}

// Applying a look again must start from the look's own values. If it worked from what the first
// pass had left in the styler, the colours would drift with each call.
TEST(StylersWithTheRealPager, Office2013TwiceGivesTheSameColours)
{
    TRibbonSettingsGuard settings;
    TZuzAdirAdoOfficeStyler s(nullptr);
    Ribbon r;
    r.pager->SetToolBarStyler(&s);
    s.SetStyle(B::bsOffice2013White);
    const plat::TColor first = r.pager->TabAppearance()->ColorSelected();
    const plat::TColor hot = s.GlowButtonAppearance().BorderColorHot();
    s.SetStyle(B::bsOffice2013White);
    EXPECT_EQ(r.pager->TabAppearance()->ColorSelected(), first);
    EXPECT_EQ(s.GlowButtonAppearance().BorderColorHot(), hot);
    // Ties the colour to its source as well, since two equal but wrong results would pass the
    // comparison above.
    EXPECT_EQ(hot, s.AppColor().HoverColor());
    r.pager->SetToolBarStyler(nullptr);
}

// The glass and scenic state expected after one style. glassBefore is the opposite of glassAfter
// wherever the style sets the glass, so that the change is visible.
struct RealPagerCase {
    TKelStyle style;
    bool glassBefore;
    bool glassAfter;
    bool scenicAfter;
};

TEST(StylersWithTheRealPager, ApplyStyleToPagersPerStyleGroup)
{
    TRibbonSettingsGuard settings;
    using K = TKelStyle;
    // tsCustom leaves the glass as it was. The Office 2010 styles switch both glass and scenic on,
    // the Windows ones switch scenic on and glass off, and the two other Office styles switch
    // glass off and leave scenic off.
    const std::vector<RealPagerCase> cases {
        { K::tsCustom, true, true, false },
        { K::tsWindows7, true, false, true },
        { K::tsWindows8, true, false, true },
        { K::tsOffice2010Blue, false, true, true },
        { K::tsOffice2010Black, false, true, true },
        { K::tsOffice2007Luna, true, false, false },
        { K::tsOffice2016White, true, false, false },
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(static_cast<int>(k.style));
        // The scenic flag is shared by the process, so what one case switches on would otherwise
        // carry over into the next.
        SetScenicRibbonFlag(false);
        TCustomZuzAdirAdoStyler s(nullptr);
        Ribbon r;
        r.pager->SetTabGlass(k.glassBefore);
        // The pager is only put into the registry and not given the styler, so ApplyStyleToPagers
        // has to find it there. Adding it twice covers a repeated registration.
        s.AddControl(r.pager);
        s.AddControl(r.pager);
        s.ApplyStyleToPagers(k.style);
        EXPECT_EQ(r.pager->TabGlass(), k.glassAfter);
        EXPECT_EQ(r.pager->Win7ScenicRibbon(), k.scenicAfter);
        EXPECT_EQ(s.NewKelStyle(), k.style);
        s.RemoveControl(r.pager);
    }
}

// Covers both orders of destruction: a pager that goes before its styler, and a styler that goes
// before its pagers.
TEST(StylersWithTheRealPager, RegistryFirstPagerAndDestruction)
{
    Ribbon one;
    Ribbon two;
    {
        TCustomZuzAdirAdoStyler s(nullptr);
        EXPECT_EQ(s.GetFirstPager(), nullptr);
        // Registered before the pager that was created first, so GetFirstPager is shown to follow
        // the order of registration and not of creation.
        two.pager->SetToolBarStyler(&s);
        one.pager->SetToolBarStyler(&s);
        EXPECT_EQ(s.GetFirstPager(), two.pager);
        {
            Ribbon gone;
            gone.pager->SetToolBarStyler(&s);
            EXPECT_EQ(s.ControlCount(), 3);
        }
        EXPECT_EQ(s.ControlCount(), 2); // a destroyed pager leaves the registry
    }
    // The styler is gone while both pagers live on. Each must have dropped its pointer and fallen
    // back to its internal styler; a pointer left in place would dangle.
    for (TZuzAdirAdoPager* p : { one.pager, two.pager }) {
        EXPECT_EQ(p->ToolBarStyler(), nullptr);
        EXPECT_EQ(p->CurrentToolBarStyler(), p->InternalToolBarStyler());
    }
}
