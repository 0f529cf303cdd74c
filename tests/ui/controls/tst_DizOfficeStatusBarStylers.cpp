// Status-bar stylers: defaults, scheme changes and the repaints they cause, component styles,
// following the Office theme, and their life beside the bars they colour.

#include "OfficeThemeFollowing.h"
#include "StatusBarHost.h"

#include "ui/controls/StatusBarSchemes.h"
#include "ui/foundation/DizOfficeHint.h"

#include <gtest/gtest.h>

using namespace plat;
using namespace statusbartest;
using Style = TOfficeStatusBarStyle;

namespace {

// An Office styler whose "installed" Office theme the test chooses.
class ThemedStyler : public TDizOfficeStatusBarOfficeStyler {
public:
    using TDizOfficeStatusBarOfficeStyler::TDizOfficeStatusBarOfficeStyler;
    // Starts at the 2003 Blue theme. Tests set it before they switch theme following on, because
    // the styler asks for it at that moment.
    TOfficeTheme theme = TOfficeTheme::ot2003Blue;
    // Counts the reads of the theme, so a test can tell a styler that never asked from one that
    // asked and got the same answer.
    int asked = 0;

protected:
    // The styler gets its theme through this virtual call, so changing the field above stands in
    // for a change of the installed theme and no registry is needed.
    TOfficeTheme CurrentOfficeTheme() const override
    {
        // The override has to be const to match the base, hence the cast. It is valid as long as
        // no ThemedStyler is itself declared const.
        ++const_cast<ThemedStyler*>(this)->asked;
        return theme;
    }
};

// Repaint requests of the bar that a styler change makes.
int RepaintsAfter(MainWindowBar& w, const std::function<void()>& change)
{
    // Only the difference counts, so repaints from building the window or from earlier steps in
    // the same test do not matter.
    const int before = w.bar->invalidations;
    change();
    return w.bar->invalidations - before;
}

} // namespace

TEST(DizOfficeStatusBarStylers, BaseStylerDefaults)
{
    TCustomDizOfficeStatusBarStyler styler(nullptr);
    EXPECT_EQ(styler.BorderColor(), 0x825A3B);
    EXPECT_FALSE(styler.AutoThemeAdapt());
    // Both appearances start out the same, so one set of expectations serves for light and dark.
    for (const TStatusVistaBackground* a :
        { &styler.PanelAppearanceLight(), &styler.PanelAppearanceDark() }) {
        EXPECT_EQ(a->Color(), 0xFFFFFF);
        EXPECT_EQ(a->ColorTo(), 0xFFFFFF);
        EXPECT_EQ(a->ColorMirror(), 0xC0C0C0);
        EXPECT_EQ(a->ColorMirrorTo(), 0xFFFFFF);
        EXPECT_EQ(a->BorderColor(), clNone);
        EXPECT_EQ(a->TextColor(), 0x000000);
        EXPECT_EQ(a->BorderColorHot(), 0x808080);
        EXPECT_EQ(a->BorderColorDown(), 0x808080);
        EXPECT_EQ(a->Steps(), 64);
        EXPECT_TRUE(a->TextStyle().Empty());
    }
}

TEST(DizOfficeStatusBarStylers, NewOfficeStylerCarriesTheOffice2003BlueColours)
{
    // No style is set here: the constructor alone must bring in the scheme. The border is
    // therefore 0xE4AE88 and not the 0x825A3B of the base styler.
    TDizOfficeStatusBarOfficeStyler styler(nullptr);
    EXPECT_EQ(styler.Style(), Style::psOffice2003Blue);
    EXPECT_EQ(styler.BorderColor(), 0xE4AE88);
    EXPECT_EQ(styler.PanelAppearanceLight().Color(), 0xFADDC6);
    EXPECT_EQ(styler.PanelAppearanceLight().ColorTo(), 0xE2A982);
    EXPECT_EQ(styler.PanelAppearanceDark().Color(), 0xD38355);
}

TEST(DizOfficeStatusBarStylers, EachStyleGivesItsSchemeThroughTheStyler)
{
    TDizOfficeStatusBarOfficeStyler styler(nullptr);
    // Walks the ordinals from 0 to the count minus one, which needs the enumerators to be
    // contiguous. A failure prints the ordinal, since the message has no style name.
    for (int s = 0; s < kOfficeStatusBarStyleCount; ++s) {
        const Style style = static_cast<Style>(s);
        // psCustom stands for colours that match no scheme; setting it leaves the current ones
        // alone, so there is nothing to compare.
        if (style == Style::psCustom)
            continue;
        styler.SetStyle(style);
        EXPECT_EQ(styler.Style(), style);
        const TStatusBarScheme& scheme = StatusBarScheme(style);
        EXPECT_EQ(styler.BorderColor(), scheme.BorderColor.Value) << s;
        EXPECT_EQ(styler.PanelAppearanceLight().Color(), scheme.Light[sfColor].Value) << s;
        EXPECT_EQ(styler.PanelAppearanceDark().ColorMirrorTo(), scheme.Dark[sfColorMirrorTo].Value) << s;
    }
}

TEST(DizOfficeStatusBarStylers, AnEqualStyleDoesNotRepaintAndCustomRepaintsWithoutChanges)
{
    MainWindowBar w;
    // The bar's styler already has the 2007 Luna style, so this sets an equal value.
    EXPECT_EQ(RepaintsAfter(w, [&] { w.styler->SetStyle(Style::psOffice2007Luna); }), 0);
    const TColor light = w.styler->PanelAppearanceLight().Color();
    // The style value does change here, and that alone causes the repaint; the checks below show
    // that the colours stay those of Luna.
    EXPECT_GT(RepaintsAfter(w, [&] { w.styler->SetStyle(Style::psCustom); }), 0);
    EXPECT_EQ(w.styler->Style(), Style::psCustom);
    EXPECT_EQ(w.styler->PanelAppearanceLight().Color(), light);
    EXPECT_EQ(w.styler->BorderColor(), 0xB07D56);
}

TEST(DizOfficeStatusBarStylers, HotColoursRepaintNothingOtherColoursRepaintEveryBar)
{
    MainWindowBar w;
    // The value really changes, yet no repaint is due.
    EXPECT_EQ(RepaintsAfter(w, [&] { w.styler->PanelAppearanceDark().SetColorHot(0x00FF00); }), 0);
    EXPECT_EQ(RepaintsAfter(w, [&] { w.styler->PanelAppearanceDark().SetTextColorHot(0x00FF00); }), 0);
    EXPECT_GT(RepaintsAfter(w, [&] { w.styler->PanelAppearanceLight().SetColor(0x00FF00); }), 0);
    EXPECT_GT(RepaintsAfter(w, [&] { w.styler->SetBorderColor(0x0000FF); }), 0);
    // Depends on the line above having stored 0x0000FF already: the same call repaints the first
    // time and not the second.
    EXPECT_EQ(RepaintsAfter(w, [&] { w.styler->SetBorderColor(0x0000FF); }), 0);
    EXPECT_GT(RepaintsAfter(w, [&] { w.styler->PanelAppearanceLight().SetTextStyle({}); }), 0); // always
}

TEST(DizOfficeStatusBarStylers, SchemesLeaveUnwrittenColoursAsTheyWere)
{
    TDizOfficeStatusBarOfficeStyler styler(nullptr);
    styler.SetStyle(Style::psOffice2007Obsidian);
    // A precondition for the test: Obsidian must have made the hot text white, or finding white
    // after the next style would prove nothing.
    ASSERT_EQ(styler.PanelAppearanceLight().TextColorHot(), 0xFFFFFF);
    styler.SetStyle(Style::psOffice2003Silver);
    // 2003 Silver does not write this colour, so Obsidian's white stays. The colours after a style
    // change can thus depend on the style that came before.
    EXPECT_EQ(styler.PanelAppearanceLight().TextColorHot(), 0xFFFFFF);
    EXPECT_EQ(styler.PanelAppearanceLight().TextColor(), 0x000000);
}

TEST(DizOfficeStatusBarStylers, ComponentStylesMapByOrdinalAndAppColourFeeds2016White)
{
    TDizOfficeStatusBarOfficeStyler styler(nullptr);
    IKelStyleEx* style = Supports<IKelStyleEx>(&styler);
    // Fatal, because the pointer is dereferenced on the next line.
    ASSERT_NE(style, nullptr);
    style->SetComponentStyle(TKelStyle::tsOffice2010Black);
    EXPECT_EQ(styler.Style(), Style::psOffice2010Black);
    EXPECT_EQ(styler.BorderColor(), 0x2C2C2C);
    // Through Style the 2016 White scheme brightens clNone, which counts as white.
    style->SetComponentStyle(TKelStyle::tsOffice2016White);
    EXPECT_EQ(styler.PanelAppearanceLight().ColorHot(), 0xFFFFFF);
    EXPECT_EQ(styler.PanelAppearanceLight().BorderColorDown(), 0xFFFFFF);
    // With an application colour the hot shade is that colour darkened by 10 %.
    style->SetComponentStyleAndAppColor(TKelStyle::tsOffice2016Gray, clNone);
    // The styler was already at 2016 White from the checks above. The step through Gray makes
    // White a change of style again, this time with an application colour.
    style->SetComponentStyleAndAppColor(TKelStyle::tsOffice2016White, 0x9A572B);
    EXPECT_EQ(styler.PanelAppearanceLight().ColorHot(), BrightenColor(0x9A572B, -10));
    EXPECT_EQ(styler.PanelAppearanceLight().ColorDown(), BrightenColor(0x9A572B, 20));
    // Guards the comparison with BrightenColor above, which would also pass if that function
    // returned its input unchanged.
    EXPECT_NE(styler.PanelAppearanceLight().ColorHot(), 0x9A572B);
    // The dark appearance of 2016 White is a visible grey with black text.
    EXPECT_EQ(styler.PanelAppearanceDark().Color(), 0xE8E8E8);
    EXPECT_EQ(styler.PanelAppearanceDark().TextColor(), 0x000000);
}

TEST(DizOfficeStatusBarStylers, AssignCopiesAppearancesBorderAndThemeFollowing)
{
    TDizOfficeStatusBarOfficeStyler source(nullptr);
    source.SetStyle(Style::psOffice2013Gray);
    // The target is a plain base styler, so the copy must work across classes. Its own border
    // starts at 0x825A3B, so finding 0xABABAB below shows that it was copied.
    TCustomDizOfficeStatusBarStyler target(nullptr);
    target.Assign(source);
    EXPECT_EQ(target.BorderColor(), 0xABABAB);
    EXPECT_EQ(target.PanelAppearanceDark().BorderColor(), 0xABABAB);
    EXPECT_EQ(target.PanelAppearanceLight().ColorDown(), 0xFCE2C8);
}

TEST(DizOfficeStatusBarStylers, FollowingTheOfficeTheme)
{
    // On a form, so that the theme notifier made on the way goes with it.
    controlstest::Host host(100, 50);
    ThemedStyler& styler = *new ThemedStyler(&host.form);
    // Set before following is switched on, since the switch reads the theme at once and no message
    // is needed.
    styler.theme = TOfficeTheme::ot2013Silver;
    EXPECT_EQ(styler.asked, 0); // off: the theme is not read
    styler.SetAutoThemeAdapt(true);
    EXPECT_EQ(styler.Style(), Style::psOffice2013LightGray);
    EXPECT_EQ(styler.BorderColor(), 0xC6C6C6);

    // A theme message re-reads the theme; the same theme changes nothing.
    styler.theme = TOfficeTheme::ot2007Black;
    // SendMessage returns only after the window has handled the message, so the style can be
    // checked right away without running a message loop.
    SendMessage(styler.NotifierWindow().Handle(), WM_OFFICETHEMECHANGED, 0, 0);
    EXPECT_EQ(styler.Style(), Style::psOffice2007Obsidian);
    styler.theme = TOfficeTheme::ot2010Blue;
    // The second message the notifier window listens to; it must lead to the same re-reading.
    SendMessage(styler.NotifierWindow().Handle(), TStatusNotifierWindow::WM_THEMECHANGED, 0, 0);
    EXPECT_EQ(styler.Style(), Style::psOffice2010Blue);

    // An unknown theme keeps the colours and reports psCustom.
    const TColor border = styler.BorderColor();
    styler.theme = TOfficeTheme::otUnknown;
    SendMessage(styler.NotifierWindow().Handle(), WM_OFFICETHEMECHANGED, 0, 0);
    EXPECT_EQ(styler.Style(), Style::psCustom);
    EXPECT_EQ(styler.BorderColor(), border);

    // Switched off, theme messages are ignored.
    styler.SetAutoThemeAdapt(false);
    // Taken after switching off, so that reads made by the switch itself are not counted.
    const int asked = styler.asked;
    // A known theme with a style of its own: had the message been obeyed, the style would no
    // longer be psCustom.
    styler.theme = TOfficeTheme::ot2016Black;
    SendMessage(styler.NotifierWindow().Handle(), WM_OFFICETHEMECHANGED, 0, 0);
    EXPECT_EQ(styler.asked, asked);
    EXPECT_EQ(styler.Style(), Style::psCustom);
}

TEST(DizOfficeStatusBarStylers, LoadedWithThemeFollowingAppliesTheInstalledTheme)
{
    controlstest::Host host(100, 50);
    // Loading begins before the styler is created and ends after its property is set, so the
    // switch below falls inside the loading phase.
    host.form.BeginLoading();
    auto* styler = new ThemedStyler(&host.form);
    styler->theme = TOfficeTheme::ot2016Gray;
    styler->SetAutoThemeAdapt(true); // while loading nothing is read yet
    EXPECT_EQ(styler->Style(), Style::psOffice2003Blue);
    // The end of loading is what applies the theme; the style goes from 2003 Blue to 2016 Gray
    // without another call to the styler.
    host.form.EndLoading();
    EXPECT_EQ(styler->Style(), Style::psOffice2016Gray);
}

// Office 2016 in a private registry: the styler takes its theme, hears of a change through the
// theme notifier's watcher, and leaves the notifier when it stops following or goes away.
TEST(DizOfficeStatusBarStylers, FollowsTheInstalledOfficeThemeThroughTheNotifier)
{
    // Locals are destroyed in reverse order: the form with its styler goes first, then the
    // environment setting, and the directory last.
    testenv::TempDir dir;
    testenv::ScopedEnv env("XDG_CONFIG_HOME", dir.path());
    officetheme::InstallOffice2016(3);
    // A fatal assertion inside a helper only leaves the helper, so the test has to look for it and
    // stop by itself.
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    controlstest::Host host(200, 80);
    auto* styler = new TDizOfficeStatusBarOfficeStyler(&host.form);
    styler->SetAutoThemeAdapt(true);
    EXPECT_EQ(styler->Style(), Style::psOffice2016White);
    officetheme::ExpectFollowsThroughTheNotifier(styler, &host.form, Style::psOffice2016Gray);
}

TEST(DizOfficeStatusBarStylers, StylerListCountsLinkedBars)
{
    // Declared before the host, so it outlives the form and the bars that point to it.
    TCustomDizOfficeStatusBarStyler styler(nullptr);
    controlstest::Host host(200, 80);
    auto* a = new TDizOfficeStatusBar(&host.form);
    auto* b = new TDizOfficeStatusBar(&host.form);
    a->SetStyler(&styler);
    b->SetStyler(&styler);
    a->SetStyler(&styler); // linking again changes nothing
    EXPECT_EQ(styler.StatusBarCount(), 2);
    // Bars are listed in the order they were linked, from index 0. With two bars, 1 is the last
    // valid index and 2 throws.
    EXPECT_EQ(styler.StatusBars(1), b);
    EXPECT_THROW(styler.StatusBars(2), std::exception);
    b->SetStyler(nullptr);
    EXPECT_EQ(styler.StatusBarCount(), 1);
    // Freed while still linked: the bar must take itself off the list, or the styler would keep a
    // dangling pointer.
    Free(a);
    EXPECT_EQ(styler.StatusBarCount(), 0);
}
