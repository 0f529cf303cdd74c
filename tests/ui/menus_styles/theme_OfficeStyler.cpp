// In a process of its own: the theme notifier is made once per process, and the first test
// needs it made with an Office theme installed.

#include "StylerDoubles.h"

#include "TestEnv.h"

#include "ui/foundation/DizOfficeHint.h"
#include "ui/menus_styles/OfficeStyler.h"

#include "platform/forms/Form.h"
#include "platform/win/Registry.h"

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
    const std::string common = "Software\\Microsoft\\Office\\16.0\\Common";
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(common + "\\General", true));
        ASSERT_TRUE(reg.OpenKey("\\" + common, true));
        reg.WriteInteger("UI Theme", 3);
    }
    TForm form(nullptr);
    auto* s = new TZuzAdirAdoOfficeStyler(&form);
    s->SetAutoThemeAdapt(true);
    EXPECT_EQ(s->Style(), B::bsOffice2016White);
    TThemeNotifier* notifier = GetThemeNotifier(&form);
    ASSERT_NE(notifier, nullptr);
    if (!notifier->RegMonitorThread)
        GTEST_SKIP() << "an earlier test made the process-wide notifier without Office";
    const HWND window = s->NotifierWindow().Handle();
    EXPECT_TRUE(notifier->RegMonitorThread->HasWindow(window));
    ASSERT_TRUE(testenv::waitUntil([&] { return notifier->RegMonitorThread->Watching(); }));
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(common, false));
        reg.WriteInteger("UI Theme", 5);
    }
    EXPECT_TRUE(testenv::waitUntil([&] { return s->Style() == B::bsOffice2016Gray; }));
    s->SetAutoThemeAdapt(false);
    EXPECT_FALSE(notifier->RegMonitorThread->HasWindow(window));
    s->SetAutoThemeAdapt(true);
    EXPECT_TRUE(notifier->RegMonitorThread->HasWindow(window));
    Free(s);
    EXPECT_FALSE(notifier->RegMonitorThread->HasWindow(window));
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
