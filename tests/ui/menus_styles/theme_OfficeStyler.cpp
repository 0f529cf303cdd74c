// In a process of its own: the theme notifier is made once per process, and the first test
// needs it made with an Office theme installed.

#include "StylerDoubles.h"

#include "OfficeThemeFollowing.h"
#include "TestEnv.h"

#include "ui/foundation/DizOfficeHint.h"
#include "ui/menus_styles/OfficeStyler.h"

#include "platform/forms/Form.h"

#include <gtest/gtest.h>

using namespace plat;
using B = TToolBarStyle;

namespace {

class ThemedStyler : public TZuzAdirAdoOfficeStyler {
public:
    using TZuzAdirAdoOfficeStyler::TZuzAdirAdoOfficeStyler;
    TOfficeTheme theme = TOfficeTheme::ot2007Black;

protected:
    TOfficeTheme CurrentOfficeTheme() const override { return theme; }
};

// Office 2016 in a private registry: the styler's window joins the theme notifier's watcher,
// hears of a change through it and leaves it when it stops following or goes away.
TEST(OfficeThemeTest, FollowsTheInstalledThemeThroughTheNotifier)
{
    testenv::TempDir dir;
    testenv::ScopedEnv env("XDG_CONFIG_HOME", dir.path());
    officetheme::InstallOffice2016(3);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    TForm form(nullptr);
    auto* s = new TZuzAdirAdoOfficeStyler(&form);
    s->SetAutoThemeAdapt(true);
    EXPECT_EQ(s->Style(), B::bsOffice2016White);
    officetheme::ExpectFollowsThroughTheNotifier(s, &form, B::bsOffice2016Gray);
}

TEST(OfficeThemeTest, ThemeMessagesReachTheStylerOnlyWhileFollowing)
{
    ThemedStyler s(nullptr);
    RecordingToolBar bar("bar");
    bar.SetToolBarStyler(&s);
    SendMessage(s.NotifierWindow().Handle(), WM_OFFICETHEMECHANGED, 0, 0);
    EXPECT_EQ(s.Style(), B::bsCustom);
    s.SetAutoThemeAdapt(true);
    EXPECT_EQ(s.Style(), B::bsOffice2007Obsidian);
    SendMessage(s.NotifierWindow().Handle(), WM_OFFICETHEMECHANGED, 0, 0);
    EXPECT_EQ(bar.codes.size(), 1u); // the same theme again: nothing
    s.theme = TOfficeTheme::ot2013Silver;
    SendMessage(s.NotifierWindow().Handle(), TStatusNotifierWindow::WM_THEMECHANGED, 0, 0);
    EXPECT_EQ(s.Style(), B::bsOffice2013LightGray);
    bar.SetToolBarStyler(nullptr);
}

TEST(OfficeThemeTest, SetWhileLoadingAdoptsAndRegistersWhenLoaded)
{
    TForm form(nullptr);
    form.BeginLoading();
    auto* s = new ThemedStyler(&form);
    s->theme = TOfficeTheme::ot2010Silver;
    s->SetAutoThemeAdapt(true);
    EXPECT_EQ(s->Style(), B::bsCustom);
    EXPECT_FALSE(s->NotifierRegistered());
    form.EndLoading();
    EXPECT_EQ(s->Style(), B::bsOffice2010Silver);
    EXPECT_TRUE(s->NotifierRegistered());
}

} // namespace
