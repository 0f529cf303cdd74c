// Key tips under a real window manager, typed through xdotool at X level: a compact group's tip
// opens its window, which the window manager activates; the clone's tip runs its button there and
// the focus, with the activation, goes back to the edit box the user left; on a collapsed ribbon a
// tab's tip opens the floating ribbon and a button's tip there runs and closes it the same way;
// Alt+F4 on the floating ribbon closes the form and leaves no key tips.
#include "KeyTipFixture.h"
#include "TestEnv.h"
#include "XvfbSession.h"

#include "ui/ribbon/form/PagerFormSide.h"
#include "ui/ribbon/pager/CompactWindow.h"
#include "ui/ribbon/pager/MinimizedRibbonWindow.h"
#include "ui/ribbon/pager/ToolBarCompactMode.h"

#include "platform/forms/Application.h"

#include <QWindow>

#include <gtest/gtest.h>

#include <chrono>
#include <string>

using namespace std::chrono_literals;
using keytiptest::KeyTipRibbon;
using Tips = std::vector<std::string>;

namespace {

// Home (H) with group B and the compact group of P and C (compact tip Z); Insert (N) with X.
struct OnX : KeyTipRibbon {
    OnX()
    {
        r.form.SetBounds(100, 100, 700, 320);
        home = AddPage("Home", "H");
        insert = AddPage("Insert", "N");
        AddToolBar(home, { "B" });
        group = AddToolBar(home, { "P", "C" });
        AddToolBar(insert, { "X" });
        TToolBarCompactMode::Of(*group).SetCompactShortCutHint("Z");
        TToolBarCompactMode::Of(*group).SetCompact(true);
    }
    ~OnX() { plat::ProcessMessages(); }
    // Shown and activated by the window manager, the focus in the edit box.
    bool Ready()
    {
        r.form.Show();
        if (!testenv::waitUntil([&] { return r.form.Active(); }, 20s))
            return false;
        edit->SetFocus();
        return testenv::waitUntil([&] { return plat::FocusedControl() == edit; }, 20s);
    }
    // A key typed at X level, then the program's turn until Done holds.
    bool XKey(const std::string& Key, const std::function<bool()>& Done)
    {
        testenv::XdoTool("key " + Key);
        return testenv::waitUntil(
            [&] {
                ticks.Advance(50); // the pager's Alt timer
                return Done();
            },
            20s);
    }
    TDizPage* home;
    TDizPage* insert;
    TZuzAdirAdo* group;
};

} // namespace

TEST(KeyTipsOnXvfb, ACompactGroupsTipRunsInItsWindowAndTheFocusComesBack)
{
    if (!testenv::RunUnderXvfb())
        return;
    OnX k;
    ASSERT_TRUE(k.Ready());
    ASSERT_TRUE(k.XKey("Alt_L", [&] { return k.Mode(); }));
    ASSERT_TRUE(k.XKey("h", [&] { return k.home->ToolBarShortCutShowing(); }));
    TCompactWindow* window = TToolBarCompactMode::Of(*k.group).CompactWindow();
    TDizCustomToolBar* clone = TToolBarCompactMode::Of(*k.group).SelfClone();
    ASSERT_TRUE(k.XKey("z", [&] { return window->Visible() && window->Active() && clone->Focused(); }));
    EXPECT_TRUE(ToolBarKeyTips(*clone).CompactKeyTipsShowing());
    EXPECT_TRUE(k.XKey("c", [&] { return !k.clicks.empty(); }));
    EXPECT_EQ(k.clicks, (Tips { "C" }));
    EXPECT_TRUE(
        testenv::waitUntil([&] { return k.r.form.Active() && plat::FocusedControl() == k.edit; }, 20s));
    EXPECT_TRUE(testenv::waitUntil([&] { return !window->Visible(); }, 20s));
    EXPECT_TRUE(k.ShownTips().empty());
}

TEST(KeyTipsOnXvfb, AButtonsTipOnTheFloatingRibbonRunsAndClosesIt)
{
    if (!testenv::RunUnderXvfb())
        return;
    OnX k;
    FormSideOf(*k.r.pager).Collaps();
    ASSERT_TRUE(k.Ready());
    TPagerFormSide& side = FormSideOf(*k.r.pager);
    ASSERT_TRUE(k.XKey("Alt_L", [&] { return k.Mode(); }));
    ASSERT_TRUE(k.XKey(
        "n", [&] { return side.IsFloatingRibbonShowing() && side.MinimizedRibbonWindow()->Active(); }));
    EXPECT_EQ(k.ShownTips(), (Tips { "X" }));
    EXPECT_TRUE(k.XKey("x", [&] { return !k.clicks.empty(); }));
    EXPECT_EQ(k.clicks, (Tips { "X" }));
    EXPECT_EQ(side.MinimizedRibbonWindow(), nullptr);
    EXPECT_TRUE(
        testenv::waitUntil([&] { return k.r.form.Active() && plat::FocusedControl() == k.edit; }, 20s));
}

TEST(KeyTipsOnXvfb, AfterATabsLetterRealKeysGoOnWithNoControlFocused)
{
    if (!testenv::RunUnderXvfb())
        return;
    OnX k;
    // As a ribbon form with nothing to type into: no control holds the focus.
    plat::Free(k.edit);
    k.edit = nullptr;
    k.r.form.Show();
    ASSERT_TRUE(testenv::waitUntil([&] { return k.r.form.Active(); }, 20s));
    ASSERT_TRUE(k.XKey("Alt_L", [&] { return k.Mode(); }));
    ASSERT_TRUE(k.XKey("h", [&] { return k.home->ToolBarShortCutShowing(); }));
    EXPECT_EQ(k.ShownTips(), (Tips { "B" }));
    // Escape goes back a level: the tabs' tips again.
    ASSERT_TRUE(k.XKey("Escape", [&] { return !k.home->ToolBarShortCutShowing() && k.Mode(); }));
    EXPECT_EQ(k.ShownTips(), (Tips { "H", "N" }));
    ASSERT_TRUE(k.XKey("h", [&] { return k.home->ToolBarShortCutShowing(); }));
    // A command's letter runs it and ends the mode.
    EXPECT_TRUE(k.XKey("b", [&] { return !k.clicks.empty(); }));
    EXPECT_EQ(k.clicks, (Tips { "B" }));
    EXPECT_TRUE(testenv::waitUntil([&] { return k.ShownTips().empty(); }, 20s));
}

TEST(KeyTipsOnXvfb, AClickedTabsFloatingRibbonIsActivatedAndClosesOnEscape)
{
    if (!testenv::RunUnderXvfb())
        return;
    OnX k;
    FormSideOf(*k.r.pager).Collaps();
    ASSERT_TRUE(k.Ready());
    TPagerFormSide& side = FormSideOf(*k.r.pager);
    const auto clickTab = [&](int Index) {
        const plat::TRect t = k.r.pager->GetTabRect(Index);
        const plat::TPoint at = k.r.pager->ClientToScreen({ (t.Left + t.Right) / 2, (t.Top + t.Bottom) / 2 });
        testenv::XdoTool("mousemove " + std::to_string(at.X) + " " + std::to_string(at.Y) + " click 1");
        return testenv::waitUntil(
            [&] { return side.IsFloatingRibbonShowing() && side.MinimizedRibbonWindow()->Active(); }, 20s);
    };
    ASSERT_TRUE(clickTab(1)) << "the window manager gave the floating ribbon the activation";
    testenv::XdoTool("key Escape");
    EXPECT_TRUE(testenv::waitUntil([&] { return side.MinimizedRibbonWindow() == nullptr; }, 20s));
    EXPECT_TRUE(testenv::waitUntil([&] { return k.r.form.Active(); }, 20s));
    EXPECT_FALSE(k.r.pager->Expanded());
}

// Alt+F4 while the floating ribbon has the activation: the window manager takes F4 and asks the
// floating ribbon to close; the form closes with it, and the Alt left over is no tap.
TEST(KeyTipsOnXvfb, AltF4OnTheFloatingRibbonClosesTheFormAndLeavesNoKeyTips)
{
    if (!testenv::RunUnderXvfb())
        return;
    OnX k;
    int asked = 0;
    k.r.form.OnCloseQuery = [&](plat::TObject*, bool&) { ++asked; };
    FormSideOf(*k.r.pager).Collaps();
    ASSERT_TRUE(k.Ready());
    TPagerFormSide& side = FormSideOf(*k.r.pager);
    const plat::TRect t = k.r.pager->GetTabRect(1);
    const plat::TPoint at = k.r.pager->ClientToScreen({ (t.Left + t.Right) / 2, (t.Top + t.Bottom) / 2 });
    testenv::XdoTool("mousemove " + std::to_string(at.X) + " " + std::to_string(at.Y) + " click 1");
    ASSERT_TRUE(testenv::waitUntil(
        [&] { return side.IsFloatingRibbonShowing() && side.MinimizedRibbonWindow()->Active(); }, 20s));
    // As a user's hand: Alt held while F4 goes down and up, let go once the window went.
    testenv::XdoTool("keydown Alt_L key F4");
    EXPECT_TRUE(testenv::waitUntil([&] { return asked == 1 && !k.r.form.Visible(); }, 20s));
    EXPECT_FALSE(side.IsFloatingRibbonShowing());
    testenv::XdoTool("keyup Alt_L");
    EXPECT_TRUE(testenv::staysQuiet(
        [&] {
            k.ticks.Advance(50); // the pager's Alt timer
            return !k.Mode();
        },
        500ms));
}
