#pragma once
// What every Office styler that follows the installed Office theme shows: in a private registry
// holding Office 2016, its window joins the theme notifier's watcher, hears of a theme change
// through it, and leaves it when it stops following or goes away.

#include "TestEnv.h"

#include "platform/classes/Component.h"
#include "platform/win/Registry.h"
#include "ui/foundation/DizOfficeHint.h"

#include <gtest/gtest.h>

#include <string>

namespace officetheme {

inline const std::string kCommonKey = "Software\\Microsoft\\Office\\16.0\\Common";

// Installs Office 2016 in the current registry with the given "UI Theme" number.
inline void InstallOffice2016(int Theme)
{
    plat::TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(kCommonKey + "\\General", true));
    ASSERT_TRUE(reg.OpenKey("\\" + kCommonKey, true));
    reg.WriteInteger("UI Theme", Theme);
}

// Styler follows the theme (already set to), owned by Owner; Gray is its Office 2016 Gray style.
// Frees the styler.
template <class Styler, class Style>
void ExpectFollowsThroughTheNotifier(Styler* S, plat::TComponent* Owner, Style Gray)
{
    TThemeNotifier* notifier = GetThemeNotifier(Owner);
    ASSERT_NE(notifier, nullptr);
    if (!notifier->RegMonitorThread)
        GTEST_SKIP() << "an earlier test made the process-wide notifier without Office";
    const plat::HWND window = S->NotifierWindow().Handle();
    EXPECT_TRUE(notifier->RegMonitorThread->HasWindow(window));
    ASSERT_TRUE(testenv::waitUntil([&] { return notifier->RegMonitorThread->Watching(); }));
    {
        plat::TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(kCommonKey, false));
        reg.WriteInteger("UI Theme", 5);
    }
    EXPECT_TRUE(testenv::waitUntil([&] { return S->Style() == Gray; }));
    S->SetAutoThemeAdapt(false);
    EXPECT_FALSE(notifier->RegMonitorThread->HasWindow(window));
    S->SetAutoThemeAdapt(true);
    EXPECT_TRUE(notifier->RegMonitorThread->HasWindow(window));
    Free(S);
    EXPECT_FALSE(notifier->RegMonitorThread->HasWindow(window));
}

} // namespace officetheme
