// Key tips on a collapsed ribbon's floating ribbon, end to end: a tab's tip opens it with its
// page's button tips, a button's tip runs it and closes the floating ribbon, Escape closes it and
// brings the tab tips back, the keys of a toolbar there, and a compact group on it.

#include "KeyTipFixture.h"

#include "ui/ribbon/form/PagerFormSide.h"
#include "ui/ribbon/pager/CompactWindow.h"
#include "ui/ribbon/pager/MinimizedRibbonWindow.h"
#include "ui/ribbon/pager/ToolBarCompactMode.h"

#include "platform/forms/Application.h"

#include <QTimer>

#include <gtest/gtest.h>

using keytiptest::KeyTipRibbon;
using Tips = std::vector<std::string>;

namespace {

// Home (H) with buttons B and C, Insert (N) with X and Y; the ribbon collapsed.
struct Floating : KeyTipRibbon {
    // The ribbon is still expanded when the constructor ends. Each test calls Collapse itself,
    // which leaves room to add toolbars or set hints on the pages first.
    Floating()
    {
        home = AddPage("Home", "H");
        insert = AddPage("Insert", "N");
        AddToolBar(home, { "B", "C" });
        AddToolBar(insert, { "X", "Y" });
    }
    // This body runs before the members of the base are destroyed, so the deferred free finds the
    // form and the pager still there.
    ~Floating() { plat::ProcessMessages(); } // the floating ribbon's deferred free runs
    TPagerFormSide& side() const { return FormSideOf(*r.pager); }
    TMinimizedRibbonWindow* window() const { return side().MinimizedRibbonWindow(); }
    // The page shown is a copy standing in for the real one, and its SelfClone leads back to the
    // original. It is null while no window is open, so a test asserts or waits for the window
    // before using it.
    TDizPage* shownPage() const { return window() ? window()->DizPage : nullptr; }
    // An ASSERT needs a void function and leaves just that function: after a failure here the test
    // body still goes on, with the failure recorded.
    void Collapse()
    {
        side().Collaps();
        ASSERT_FALSE(r.pager->Expanded());
    }
    // Activation comes from the window system some time after the window opens, so tests poll this
    // with waitUntil. The null check lets it be asked before the window exists and after it
    // closed.
    bool WindowActive() const { return window() && window()->Active(); }
    TDizPage* home;
    TDizPage* insert;
};

} // namespace

TEST(FloatingKeyTips, ATabsTipOpensTheFloatingRibbonAndAButtonsTipRunsItAndClosesIt)
{
    Floating k;
    k.Collapse();
    k.Start();
    k.TapAlt();
    k.Type("n");
    ASSERT_TRUE(k.side().IsFloatingRibbonShowing());
    ASSERT_NE(k.shownPage(), nullptr);
    // The link runs both ways while the window is open: the copy names its original here, and the
    // original's SelfClone is checked for null once the window has closed.
    EXPECT_EQ(k.shownPage()->SelfClone(), k.insert) << "the copy of the tab's page";
    EXPECT_TRUE(k.shownPage()->ToolBarShortCutShowing());
    EXPECT_EQ(k.ShownTips(), (Tips { "X", "Y" }));
    ASSERT_TRUE(testenv::waitUntil([&] { return k.WindowActive(); }));

    // The key goes out after the wait above, when the floating window is the active one. The click
    // and the close are then checked without a wait, so both must be done when Key returns.
    k.Key(Qt::Key_Y);
    EXPECT_EQ(k.clicks, (Tips { "Y" }));
    EXPECT_EQ(k.window(), nullptr) << "the floating ribbon closed after the click";
    EXPECT_EQ(k.insert->SelfClone(), nullptr) << "the toolbars went back to their page";
    EXPECT_TRUE(k.ShownTips().empty());
    EXPECT_FALSE(k.insert->ToolBarShortCutShowing());
    EXPECT_FALSE(k.Mode());
    // The focus returns only once the main window is active again, which takes a moment; hence the
    // wait, where the checks above are immediate.
    EXPECT_TRUE(testenv::waitUntil([&] { return plat::FocusedControl() == k.edit; }));
    EXPECT_EQ(k.beeps, 0);
}

TEST(FloatingKeyTips, EscapeOnTheFloatingRibbonsTipsClosesItAndBringsTheTabTipsBack)
{
    Floating k;
    k.Collapse();
    k.Start();
    k.TapAlt();
    k.Type("h");
    ASSERT_TRUE(testenv::waitUntil([&] { return k.WindowActive(); }));
    // Escape goes back one level instead of ending everything: the window and its copy of the page
    // are gone, but Mode is true again with H and N showing. A button's tip, in the test before,
    // leaves Mode false.
    k.Key(Qt::Key_Escape);
    EXPECT_EQ(k.window(), nullptr);
    EXPECT_EQ(k.home->SelfClone(), nullptr);
    EXPECT_TRUE(k.Mode());
    EXPECT_EQ(k.ShownTips(), (Tips { "H", "N" }));
    EXPECT_TRUE(testenv::waitUntil([&] { return k.r.pager->Focused(); }));
    // From there the tab tips work as before: the floating ribbon opens again.
    k.Key(Qt::Key_N);
    EXPECT_TRUE(k.side().IsFloatingRibbonShowing());
    EXPECT_EQ(k.ShownTips(), (Tips { "X", "Y" }));
    EXPECT_EQ(k.beeps, 0);
}

TEST(FloatingKeyTips, TheKeysOfAToolBarOnTheFloatingRibbon)
{
    struct Case {
        const char* name;
        Qt::Key key;
        // True when the key must take the window down; otherwise the window stays and the focus
        // moves into the toolbar.
        bool closes;
    };
    const Case cases[] = {
        { "Escape closes it", Qt::Key_Escape, true },
        { "Left", Qt::Key_Left, false },
        { "Up", Qt::Key_Up, false },
        { "Right", Qt::Key_Right, false },
        { "Down", Qt::Key_Down, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh ribbon for each key, since Escape closes the window and the arrows move the
        // focus, which would spoil the start of the next case.
        Floating k;
        k.Collapse();
        k.Start();
        // Opened directly and not by a tab's tip, so no key tips are showing and the key under
        // test reaches the toolbar itself.
        k.side().ShowFloatingRibbon();
        ASSERT_NE(k.window(), nullptr);
        k.window()->Widget()->activateWindow();
        // Activated, the window gives its first toolbar the focus, which keeps it.
        TDizCustomToolBar* bar = k.shownPage()->GetFirstToolBar(true);
        // Both conditions are needed: the window may be active before its toolbar has the focus,
        // and a key sent in between would go elsewhere.
        ASSERT_TRUE(testenv::waitUntil([&] { return k.WindowActive() && bar->Focused(); }));
        k.Key(c.key);
        if (c.closes) {
            EXPECT_EQ(k.window(), nullptr);
            EXPECT_EQ(k.home->SelfClone(), nullptr);
        } else {
            EXPECT_TRUE(k.side().IsFloatingRibbonShowing());
            // All four arrows give the same result from a toolbar that holds the focus itself:
            // they enter it at B, whatever their direction.
            EXPECT_TRUE(testenv::waitUntil([&] { return k.buttons.at("B")->Focused(); }))
                << "the toolbar's first control";
        }
    }
}

TEST(FloatingKeyTips, AToolBarGivenTheFocusKeepsItOnlyInTheWindows)
{
    Floating k;
    k.Start();
    TDizCustomToolBar* onPage = k.home->GetFirstToolBar(true);
    // On an ordinary page the toolbar hands the focus on at once, so B is checked without a wait.
    // This is the contrast for the floating half of the test.
    onPage->SetFocus();
    EXPECT_EQ(plat::FocusedControl(), k.buttons.at("B")) << "on a page: its first control";

    k.Collapse();
    k.side().ShowFloatingRibbon();
    k.window()->Widget()->activateWindow();
    ASSERT_TRUE(testenv::waitUntil([&] { return k.WindowActive(); }));
    TDizCustomToolBar* floating = k.shownPage()->GetFirstToolBar(true);
    // Collapsing copies the page but not its toolbars: they are moved to the copy, so a pointer
    // taken before the collapse is still the right one.
    ASSERT_EQ(floating, onPage) << "the same toolbar, moved to the copy";
    floating->SetFocus();
    // Being focused for one moment would prove little, as the focus could still be passed on a
    // little later; the condition is therefore watched for a while.
    EXPECT_TRUE(testenv::staysQuiet([&] { return floating->Focused(); })) << "on the floating ribbon: itself";
}

TEST(FloatingKeyTips, ButtonsOnTheFloatingRibbonPlaceTheirTipsByRow)
{
    Floating k;
    auto* bar = new TZuzAdirAdo(&k.r.form);
    k.home->AddZuzAdirAdo(bar);
    bar->MarkPropertiesLoaded();
    std::vector<TDizGlowButton*> small;
    for (int i = 0; i < 3; ++i) {
        auto* b = new TDizGlowButton(&k.r.form);
        b->SetCaption("S" + std::to_string(i));
        b->ShortCutHint = "S" + std::to_string(i);
        // With shpAuto the button has no place of its own for the tip and leaves it to
        // OnGetShortCutHintPos, which the end of the test calls by hand.
        b->ShortCutHintPos = TShortCutHintPos::shpAuto;
        b->SetParent(bar);
        b->SetButtonSizeState(TButtonSizeState::bsLabel);
        b->SetMaxButtonSizeState(TButtonSizeState::bsLabel);
        b->SetAutoSize(true);
        small.push_back(b);
    }
    k.home->ArrangeToolBars();
    k.Collapse();
    k.Start();
    k.TapAlt();
    k.Type("h");
    ASSERT_EQ(bar->Parent(), k.shownPage());
    ASSERT_TRUE(k.TipShown(small[1]->ShortCutHintWindow()));
    // The rows are read from the buttons as they stand on the floating ribbon, so the test depends
    // on no pixel values, just on three different tops in order.
    const std::array<int, 3> rows { small[0]->Top(), small[1]->Top(), small[2]->Top() };
    EXPECT_EQ(ToolBarKeyTips(*bar).ButtonRows(), rows);
    const TShortCutHintPos expected[]
        = { TShortCutHintPos::shpTopLeft, TShortCutHintPos::shpLeft, TShortCutHintPos::shpBottomLeft };
    for (int i = 0; i < 3; ++i) {
        TShortCutHintPos pos = TShortCutHintPos::shpAuto;
        // The handler takes the position by reference, starting from shpAuto, and replaces it by
        // row: button 0 in the top row gets shpTopLeft, button 1 shpLeft, button 2 shpBottomLeft.
        small[i]->OnGetShortCutHintPos(small[i], small[i]->ButtonSizeState(), pos);
        EXPECT_EQ(pos, expected[i]) << i;
    }
}

TEST(FloatingKeyTips, ACompactGroupOnTheFloatingRibbonOpensItsWindowFromItsTip)
{
    Floating k;
    TZuzAdirAdo* group = k.AddToolBar(k.home, { "P", "Q" });
    TToolBarCompactMode::Of(*group).SetCompactShortCutHint("Z");
    TToolBarCompactMode::Of(*group).SetCompact(true);
    k.Collapse();
    k.Start();
    k.TapAlt();
    k.Type("h");
    ASSERT_TRUE(testenv::waitUntil([&] { return k.WindowActive(); }));
    TMinimizedRibbonWindow* ribbon = k.window();
    // This clone belongs to the compact group and is separate from the page's copy: it stands in
    // the compact window and is what carries the tips for P and Q.
    TDizCustomToolBar* clone = TToolBarCompactMode::Of(*group).SelfClone();
    std::vector<bool> hidesWhileShowing;
    // The flag is sampled at the moment the compact window shows, as it may change again
    // afterwards. Comparing the whole vector also proves that the event came exactly once.
    TToolBarCompactMode::Of(*group).SetOnCompactShow(
        [&](plat::TObject*) { hidesWhileShowing.push_back(ribbon->HideOnDeActivate); });
    k.Key(Qt::Key_Z);
    EXPECT_EQ(hidesWhileShowing, std::vector<bool> { false }) << "the window opens while the ribbon stays";
    EXPECT_TRUE(TToolBarCompactMode::Of(*group).CompactWindow()->Visible());
    EXPECT_TRUE(ToolBarKeyTips(*clone).CompactKeyTipsShowing());
    // The tips of the page, B, C and Z, have given way to those of the group.
    EXPECT_EQ(k.ShownTips(), (Tips { "P", "Q" }));
    ASSERT_TRUE(testenv::waitUntil([&] { return clone->Focused(); }));
    // The compact window holds the activation; the floating ribbon stays open behind it.
    k.ticks.Advance(200);
    EXPECT_TRUE(testenv::staysQuiet([&] { return k.side().IsFloatingRibbonShowing(); }));
    // Holds counts the reasons to keep the ribbon open. Any hold taken while the compact window
    // was opening must be released by now, or the ribbon could not close after Q.
    EXPECT_EQ(ribbon->Holds(), 1) << "only the compact window's hold is left";

    // The clone's tip runs its button; the floating ribbon closes as for any command run there,
    // and the focus goes back.
    k.Key(Qt::Key_Q);
    EXPECT_EQ(k.clicks, (Tips { "Q" }));
    EXPECT_EQ(k.window(), nullptr);
    EXPECT_TRUE(k.ShownTips().empty());
    EXPECT_TRUE(testenv::waitUntil([&] { return plat::FocusedControl() == k.edit; }));
    EXPECT_TRUE(
        testenv::waitUntil([&] { return !TToolBarCompactMode::Of(*group).CompactWindow()->Visible(); }));
}

// A drop-down button's tip on the floating ribbon opens its menu (which the floating ribbon's
// close took down at once before).
TEST(FloatingKeyTips, ADropDownButtonsTipOpensItsMenu)
{
    Floating k;
    auto* menu = new plat::TPopupMenu(&k.r.form);
    auto* item = new plat::TMenuItem(&k.r.form);
    item->Caption = "2 x 2";
    menu->Items()->Add(item);
    k.buttons.at("Y")->SetDropDownButton(true);
    k.buttons.at("Y")->SetDropDownMenu(menu);
    k.Collapse();
    k.Start();
    k.TapAlt();
    k.Type("n");
    ASSERT_TRUE(testenv::waitUntil([&] { return k.WindowActive(); }));
    bool opened = false;
    QTimer guard;
    guard.setInterval(5);
    // The timer closes the menu from inside the event loop, so the test works whether Key returns
    // at once or not until the menu has closed. It must be started before the key is sent.
    QObject::connect(&guard, &QTimer::timeout, [&] {
        if (menu->IsOpen()) {
            opened = true;
            menu->CloseMenu();
        }
    });
    guard.start();
    k.Key(Qt::Key_Y);
    EXPECT_TRUE(testenv::waitUntil([&] { return opened; }));
    guard.stop();
    // The menu closed: the floating ribbon closes as after a command.
    EXPECT_TRUE(testenv::waitUntil([&] { return k.window() == nullptr; }));
    EXPECT_FALSE(k.Mode());
}

// A group's option indicator tip on the floating ribbon runs the group's options and closes the
// floating ribbon, as a command run there does.
TEST(FloatingKeyTips, AnOptionIndicatorsTipRunsItsActionAndClosesTheFloatingRibbon)
{
    Floating k;
    // This is the toolbar with X and Y. The pointer stays good after the collapse because the
    // toolbar itself moves to the floating ribbon.
    TDizCustomToolBar* group = k.insert->ZuzAdirAdos(0);
    group->SetToolBarCaption("Group");
    int runs = 0;
    group->OnOptionClick = [&](plat::TObject*, plat::TPoint, plat::TPoint) { ++runs; };
    ToolBarKeyTips(*group).SetOptionShortCutHint("O");
    k.Collapse();
    k.Start();
    k.TapAlt();
    k.Type("n");
    ASSERT_TRUE(k.side().IsFloatingRibbonShowing());
    ASSERT_TRUE(testenv::waitUntil([&] { return k.WindowActive(); }));
    ASSERT_TRUE(KeyTipRibbon::TipShown(ToolBarKeyTips(*group).OptionKeyTipWindow()));
    k.Key(Qt::Key_O);
    EXPECT_EQ(runs, 1);
    // The indicator's tip runs OnOptionClick alone; no button of the group may be clicked along
    // with it.
    EXPECT_TRUE(k.clicks.empty());
    EXPECT_EQ(k.window(), nullptr) << "the floating ribbon closed after the action";
    EXPECT_FALSE(KeyTipRibbon::TipShown(ToolBarKeyTips(*group).OptionKeyTipWindow()));
    EXPECT_FALSE(k.Mode());
    EXPECT_TRUE(testenv::waitUntil([&] { return plat::FocusedControl() == k.edit; }));
    EXPECT_EQ(k.beeps, 0);
}
