// Key tips inside a group's compact window, end to end: the compact button's tip opens the window
// and the clone's tips take over there, typing narrows and runs them, Escape goes back to the
// page's tips, the arrows and Escape without tips, and a tip whose click frees its group.

#include "KeyTipFixture.h"

#include "ui/ribbon/pager/CompactWindow.h"
#include "ui/ribbon/pager/ToolBarCompactMode.h"

#include "platform/forms/CustomControl.h"

#include <QCursor>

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
        Mode::Of(*group).SetCompactShortCutHint("Z");
        Mode::Of(*group).SetCompact(true);
        buttons["Z"] = compactButton();
    }
    TDizCustomToolBar* clone() const { return Mode::Of(*group).SelfClone(); }
    TCompactWindow* window() const { return Mode::Of(*group).CompactWindow(); }
    TDizGlowButton* compactButton() const { return Mode::Of(*group).CompactButton(); }
    bool CloneTips() const { return ToolBarKeyTips(*clone()).CompactKeyTipsShowing(); }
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
    enum From { ByClick, ByKeys, FromButton }; // the clone's tips show only when opened by keys
    struct Case {
        const char* name;
        From from;
        Qt::Key key;
        const char* to; // "pager", or the tip of the button taking the focus
    };
    const Case cases[] = {
        { "Escape without tips", ByClick, Qt::Key_Escape, "pager" },
        { "Up without tips", ByClick, Qt::Key_Up, "pager" },
        { "Up ends the tips", ByKeys, Qt::Key_Up, "pager" },
        { "Left without tips", ByClick, Qt::Key_Left, "P" },
        { "Right without tips", ByClick, Qt::Key_Right, "P" },
        { "Down ends the tips", ByKeys, Qt::Key_Down, "P" },
        // From the clone's first button: along the clone's own buttons.
        { "Right from a button", FromButton, Qt::Key_Right, "C" },
        { "Escape from a button", FromButton, Qt::Key_Escape, "pager" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CompactTips k;
        k.Start();
        if (c.from == ByKeys) {
            k.OpenByKeys();
        } else {
            k.compactButton()->PerformClick();
            k.window()->Widget()->activateWindow();
            ASSERT_TRUE(testenv::waitUntil([&] { return k.window()->Active() && k.clone()->Focused(); }));
        }
        if (c.from == FromButton) {
            k.Key(Qt::Key_Right);
            ASSERT_TRUE(testenv::waitUntil([&] { return k.buttons.at("P")->Focused(); }));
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

TEST(CompactKeyTips, TheClonesSmallButtonsPlaceTheirTipsByTheClonesRows)
{
    CompactTips k;
    // A compact group of three small buttons: its clone shows them as one column.
    TZuzAdirAdo* small = k.AddToolBar(k.home, {});
    std::vector<TDizGlowButton*> column;
    for (const char* tip : { "S1", "S2", "S3" }) {
        auto* b = new TDizGlowButton(&k.r.form);
        b->SetCaption(tip);
        b->ShortCutHint = tip;
        b->ShortCutHintPos = TShortCutHintPos::shpAuto;
        b->SetParent(small);
        b->SetButtonSizeState(TButtonSizeState::bsLabel);
        b->SetMaxButtonSizeState(TButtonSizeState::bsLabel);
        b->SetAutoSize(true);
        k.buttons[tip] = b;
        column.push_back(b);
    }
    k.home->ArrangeToolBars();
    TToolBarCompactMode::Of(*small).SetCompactShortCutHint("W");
    TToolBarCompactMode::Of(*small).SetCompact(true);
    k.Start();
    k.TapAlt();
    k.Type("hw");
    TDizCustomToolBar* clone = TToolBarCompactMode::Of(*small).SelfClone();
    ASSERT_TRUE(ToolBarKeyTips(*clone).CompactKeyTipsShowing());
    ASSERT_EQ(column[0]->Left(), column[2]->Left()) << "one column";
    const std::array<int, 3> rows { column[0]->Top(), column[1]->Top(), column[2]->Top() };
    EXPECT_EQ(ToolBarKeyTips(*clone).ButtonRows(), rows);
    const TShortCutHintPos expected[]
        = { TShortCutHintPos::shpTopLeft, TShortCutHintPos::shpLeft, TShortCutHintPos::shpBottomLeft };
    for (int i = 0; i < 3; ++i) {
        TShortCutHintPos pos = TShortCutHintPos::shpAuto;
        column[i]->OnGetShortCutHintPos(column[i], column[i]->ButtonSizeState(), pos);
        EXPECT_EQ(pos, expected[i]) << i;
    }
    // Shown, the middle row's tip sits at its button's left, centred on it, and ends where the
    // caption begins.
    const TShortCutHintWindow* w = column[1]->ShortCutHintWindow();
    ASSERT_TRUE(k.TipShown(w));
    const plat::TPoint p = column[1]->ClientToScreen({ 0, 0 });
    EXPECT_EQ(w->Left() + w->Width(), p.X + GlowButtonCaptionRect(*column[1]).Left);
    EXPECT_EQ(w->Top(), p.Y + (column[1]->Height() - w->Height()) / 2);
}

TEST(CompactKeyTips, TheWindowClosedByKeysLeavesTheButtonUnderThePointerAlone)
{
    // A window closed by a press gives the focus to the glow button under the pointer; one closed
    // from the keyboard leaves the focus where the keys put it.
    for (const bool escape : { false, true }) {
        SCOPED_TRACE(escape ? "Escape back to the page's tips" : "a tip run in the window");
        CompactTips k;
        k.Start();
        TDizGlowButton* under = k.buttons.at("B");
        const plat::TPoint at = under->ClientToScreen({ under->Width() / 2, under->Height() / 2 });
        QCursor::setPos(at.X, at.Y);
        ASSERT_EQ(plat::FindDragTarget(at, false), under);
        k.OpenByKeys();
        if (escape)
            k.Key(Qt::Key_Escape);
        else
            k.Keys("C");
        ASSERT_TRUE(testenv::waitUntil([&] { return !k.window()->Visible(); }));
        plat::TControl* expected = escape ? static_cast<plat::TControl*>(k.compactButton()) : k.edit;
        EXPECT_TRUE(testenv::waitUntil([&] { return plat::FocusedControl() == expected; }));
        EXPECT_TRUE(testenv::staysQuiet([&] { return plat::FocusedControl() == expected; }));
    }
}

// A compact group's option indicator shows on its clone in the compact window with its key tip,
// which narrows with the clone's and runs the group's options there; the window closes and the
// focus goes back.
TEST(CompactKeyTips, TheOptionIndicatorsTipRunsTheGroupsOptionsInTheWindow)
{
    KeyTipRibbon k;
    TDizPage* home = k.AddPage("Home", "H");
    TZuzAdirAdo* group = k.AddToolBar(home, { "P", "FP" });
    group->SetToolBarCaption("Clip");
    int runs = 0;
    group->OnOptionClick = [&](plat::TObject*, plat::TPoint, plat::TPoint) { ++runs; };
    Mode::Of(*group).SetCompactShortCutHint("Z");
    Mode::Of(*group).SetCompact(true);
    ToolBarKeyTips(*group).SetOptionShortCutHint("FO");
    TDizCustomToolBar* clone = Mode::Of(*group).SelfClone();
    ASSERT_NE(clone, nullptr);
    k.Start();
    k.TapAlt();
    k.Type("h");
    EXPECT_EQ(ToolBarKeyTips(*group).OptionKeyTipWindow(), nullptr)
        << "the compact button's tip stands for it";
    k.Type("z");
    ASSERT_TRUE(Mode::Of(*group).CompactWindow()->Visible());
    ASSERT_TRUE(testenv::waitUntil([&] { return clone->Focused(); }));
    ASSERT_GE(clone->GetCaptionOptionIndicatorRect().Left, 0);
    const TShortCutHintWindow* tip = ToolBarKeyTips(*clone).OptionKeyTipWindow();
    ASSERT_TRUE(KeyTipRibbon::TipShown(tip));
    EXPECT_EQ(tip->Caption(), "FO");
    k.Keys("F");
    EXPECT_TRUE(KeyTipRibbon::TipShown(tip));
    EXPECT_EQ(k.ShownTips(), (Tips { "FP" }));
    k.Keys("O");
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(k.clicks.empty());
    EXPECT_FALSE(KeyTipRibbon::TipShown(tip));
    EXPECT_TRUE(testenv::waitUntil([&] { return plat::FocusedControl() == k.edit; }));
    EXPECT_TRUE(testenv::waitUntil([&] { return !Mode::Of(*group).CompactWindow()->Visible(); }));
    EXPECT_EQ(k.beeps, 0);
}
