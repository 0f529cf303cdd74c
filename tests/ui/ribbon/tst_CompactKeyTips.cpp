// Key tips inside a group's compact window, end to end: the compact button's tip opens the window
// and the clone's tips take over there, typing narrows and runs them, Escape goes back to the
// page's tips, the arrows and Escape without tips, and a tip whose click frees its group.

#include "KeyTipFixture.h"

#include "ui/ribbon/CompactWindow.h"
#include "ui/ribbon/ToolBarCompactMode.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

using keytiptest::KeyTipRibbon;
using Tips = std::vector<std::string>;
using Mode = TToolBarCompactMode;

namespace {

// Home (H) with group A (button B) and the compact group "Clip" (compact tip Z; buttons P, C
// and FP, FG); Insert (N) with X.
struct CompactTips : KeyTipRibbon {
    CompactTips()
    {
        home = AddPage("Home", "H");
        insert = AddPage("Insert", "N");
        AddToolBar(home, { "B" });
        group = AddToolBar(home, { "P", "C", "FP", "FG" });
        group->SetName("Clip");
        AddToolBar(insert, { "X" });
        Mode::SetCompactShortCutHint(*group, "Z");
        Mode::SetCompact(*group, true);
        buttons["Z"] = compactButton();
    }
    TDizCustomToolBar* clone() const { return Mode::SelfClone(*group); }
    TCompactWindow* window() const { return Mode::CompactWindow(*group); }
    TDizGlowButton* compactButton() const { return Mode::CompactButton(*group); }
    bool CloneTips() const { return TToolBarKeyTips::CompactKeyTipsShowing(*clone()); }
    // Alt, the tab's tip, the compact button's tip: the window opens with the clone's tips and,
    // once it holds the activation, the clone has the focus.
    void OpenByKeys()
    {
        TapAlt();
        Type("h");
        ASSERT_TRUE(ButtonTipShown("Z"));
        Type("z");
        ASSERT_TRUE(window()->Visible());
        ASSERT_TRUE(testenv::waitUntil([&] { return window()->Active() && clone()->Focused(); }));
    }
    // A key as the window system hands it over: to the active window.
    void Key(Qt::Key K)
    {
        QWindow* active = QGuiApplication::focusWindow();
        QTest::keyClick(active ? active : Window(), K);
    }
    void Keys(const std::string& Text)
    {
        for (char c : Text)
            Key(static_cast<Qt::Key>(c));
    }
    TDizPage* home;
    TDizPage* insert;
    TZuzAdirAdo* group;
};

} // namespace

TEST(CompactKeyTips, TheCompactButtonsTipOpensTheWindowWhereTheClonesTipsNarrowAndRun)
{
    CompactTips k;
    k.Start();
    ASSERT_EQ(k.buttons.at("P")->Parent(), k.clone()) << "the group's buttons live on its clone";
    k.OpenByKeys();
    EXPECT_TRUE(k.CloneTips());
    EXPECT_TRUE(k.compactButton()->Down());
    EXPECT_FALSE(k.home->ToolBarShortCutShowing()) << "the page's tips made way";
    EXPECT_EQ(k.ShownTips(), (Tips { "C", "FG", "FP", "P" }));

    k.Keys("F");
    EXPECT_TRUE(k.clicks.empty());
    EXPECT_EQ(k.ShownTips(), (Tips { "FG", "FP" }));
    EXPECT_TRUE(k.CloneTips());
    k.Keys("P");
    EXPECT_EQ(k.clicks, (Tips { "FP" }));
    EXPECT_FALSE(k.CloneTips());
    EXPECT_TRUE(k.ShownTips().empty());
    // The focus goes back to the edit box; the window, losing the activation, closes.
    EXPECT_TRUE(testenv::waitUntil([&] { return plat::FocusedControl() == k.edit; }));
    EXPECT_TRUE(testenv::waitUntil([&] { return !k.window()->Visible(); }));
    EXPECT_FALSE(k.compactButton()->Down());
    EXPECT_EQ(k.beeps, 0);
}

TEST(CompactKeyTips, EscapeGoesBackToThePagesTipsAndThenToTheTabs)
{
    CompactTips k;
    k.Start();
    k.OpenByKeys();
    k.Key(Qt::Key_Escape);
    EXPECT_FALSE(k.CloneTips());
    EXPECT_TRUE(k.home->ToolBarShortCutShowing());
    EXPECT_EQ(k.ShownTips(), (Tips { "B", "Z" }));
    EXPECT_TRUE(testenv::waitUntil([&] { return k.compactButton()->Focused(); }));
    EXPECT_TRUE(testenv::waitUntil([&] { return !k.window()->Visible(); }));
    // The page's tips work as before: the compact button's opens the window again.
    k.Key(Qt::Key_Z);
    EXPECT_TRUE(k.window()->Visible());
    EXPECT_TRUE(k.CloneTips());
    ASSERT_TRUE(testenv::waitUntil([&] { return k.clone()->Focused(); }));
    k.Key(Qt::Key_Escape);
    ASSERT_TRUE(testenv::waitUntil([&] { return k.compactButton()->Focused(); }));
    // Escape on the page's tips: the tab tips come back.
    k.Key(Qt::Key_Escape);
    EXPECT_FALSE(k.home->ToolBarShortCutShowing());
    EXPECT_TRUE(k.Mode());
    EXPECT_EQ(k.ShownTips(), (Tips { "H", "N" }));
    EXPECT_EQ(k.beeps, 0);
}

TEST(CompactKeyTips, ATipTheTextStartsNoneOfBeepsAndEndsTheClonesTips)
{
    CompactTips k;
    k.Start();
    k.OpenByKeys();
    k.Keys("Q");
    EXPECT_EQ(k.beeps, 1);
    EXPECT_FALSE(k.CloneTips());
    EXPECT_TRUE(k.ShownTips().empty());
    EXPECT_TRUE(k.clicks.empty());
    EXPECT_TRUE(k.window()->Visible()) << "the window stays for the mouse";
    // Letters now type nothing there.
    k.Keys("P");
    EXPECT_TRUE(k.clicks.empty());
    EXPECT_EQ(k.beeps, 1);
}

TEST(CompactKeyTips, ModifiersTypeNothingInTheWindow)
{
    CompactTips k;
    k.Start();
    k.OpenByKeys();
    for (Qt::Key key : { Qt::Key_Shift, Qt::Key_Control }) {
        k.Key(key);
        EXPECT_TRUE(k.CloneTips());
    }
    k.Keys("C");
    EXPECT_EQ(k.clicks, (Tips { "C" }));
}

TEST(CompactKeyTips, TheArrowsAndEscapeInTheWindowMoveTheFocus)
{
    struct Case {
        const char* name;
        bool byKeys; // opened through key tips (the clone's tips show) or by a click
        Qt::Key key;
        const char* to; // "pager", or the tip of the button taking the focus
    };
    const Case cases[] = {
        { "Escape without tips", false, Qt::Key_Escape, "pager" },
        { "Up without tips", false, Qt::Key_Up, "pager" },
        { "Up ends the tips", true, Qt::Key_Up, "pager" },
        { "Left without tips", false, Qt::Key_Left, "P" },
        { "Right without tips", false, Qt::Key_Right, "P" },
        { "Down ends the tips", true, Qt::Key_Down, "P" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CompactTips k;
        k.Start();
        if (c.byKeys) {
            k.OpenByKeys();
        } else {
            k.compactButton()->PerformClick();
            k.window()->Widget()->activateWindow();
            ASSERT_TRUE(testenv::waitUntil([&] { return k.window()->Active() && k.clone()->Focused(); }));
        }
        k.Key(c.key);
        EXPECT_FALSE(k.CloneTips());
        EXPECT_TRUE(k.ShownTips().empty());
        if (std::string(c.to) == "pager")
            EXPECT_TRUE(testenv::waitUntil([&] { return k.r.pager->Focused(); }));
        else
            EXPECT_TRUE(testenv::waitUntil([&] { return k.buttons.at(c.to)->Focused(); }));
        EXPECT_EQ(k.beeps, 0);
    }
}

TEST(CompactKeyTips, ATipWhoseClickFreesItsGroupEndsTheModeCleanly)
{
    CompactTips k;
    plat::TAliveToken groupAlive = k.group->AliveToken();
    plat::TAliveToken windowAlive = k.window()->AliveToken();
    k.buttons.at("C")->OnClick = [&](plat::TObject*) {
        k.buttons.erase("Z"); // the compact button goes with its group
        plat::Free(k.group);
    };
    k.Start();
    k.OpenByKeys();
    k.Keys("C");
    EXPECT_FALSE(groupAlive.Alive());
    EXPECT_FALSE(windowAlive.Alive()) << "the window and the clone went with the group";
    EXPECT_EQ(k.ShownTips(), Tips {}) << "the buttons outlive it, their tips do not";
    EXPECT_FALSE(k.Mode());
    EXPECT_FALSE(k.home->ToolBarShortCutShowing());
    EXPECT_TRUE(testenv::waitUntil([&] { return plat::FocusedControl() == k.edit; }));
    EXPECT_EQ(k.home->ZuzAdirAdoCount(), 1);
    // The rest still answers.
    k.TapAlt();
    k.Type("hb");
    EXPECT_EQ(k.clicks, (Tips { "B" }));
}

TEST(CompactKeyTips, AWindowClosedBehindTheTipsTakesThemAlong)
{
    CompactTips k;
    k.Start();
    k.OpenByKeys();
    ASSERT_FALSE(k.ShownTips().empty());
    // A page change closes the page's compact windows.
    k.r.pager->SetActivePageIndex(1);
    EXPECT_FALSE(k.window()->Visible());
    EXPECT_FALSE(k.CloneTips());
    EXPECT_TRUE(k.ShownTips().empty());
}

TEST(CompactKeyTips, TheClonesTipsGoByTheClonesOwnRows)
{
    CompactTips k;
    k.Start();
    k.OpenByKeys();
    // The clone lays its small buttons out in a column: tips by row, not by the compact group.
    const std::array<int, 3>& rows = TToolBarKeyTips::ButtonRows(*k.clone());
    const TDizGlowButton* p = k.buttons.at("P");
    EXPECT_NE(rows[0], -100);
    EXPECT_EQ(rows[0], p->Top());
    TShortCutHintPos pos = TShortCutHintPos::shpAuto;
    k.buttons.at("P")->OnGetShortCutHintPos(k.buttons.at("P"), p->ButtonSizeState(), pos);
    TShortCutHintPos expected = TShortCutHintPos::shpAuto;
    TToolBarKeyTips::KeyTipPosition(*k.clone(), k.buttons.at("P"), expected);
    EXPECT_EQ(pos, expected);
}
