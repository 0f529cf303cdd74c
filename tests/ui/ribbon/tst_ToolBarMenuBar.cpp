// The menu bar of a toolbar: drop-downs of lent items, the keyboard menu loop, the steering of an
// open drop-down, shortcuts, and commands that free the toolbar or its form.

#include "MenuBarFixture.h"

#include "ui/controls/DizGlowButton.h"

#include "platform/forms/ActnList.h"
#include "platform/forms/Monitors.h"

#include "ScreenSetup.h"

#include <gtest/gtest.h>

#include <memory>

using namespace plat;
using namespace toolbartest;

namespace {

using Captions = std::vector<std::string>;

// The captions are compared with their ampersands, exactly as the items hold them.
const Captions kFile { "&New", "&Open", "&Recent", "E&xit" };
const Captions kEdit { "Cu&t", "&Copy" };
const Captions kView { "&Zoom" };

// The state before any drop-down opened: each menu has its own items in their order, the submenu
// at index 2 of File still has its two, and the command item has none. Call it after Settle, since
// the items come back in queued work.
void ExpectAllBack(MenuBar& m)
{
    EXPECT_EQ(MenuBar::Captions(m.file), kFile);
    EXPECT_EQ(MenuBar::Captions(m.file->Items(2)), (Captions { "One", "Two" }));
    EXPECT_EQ(MenuBar::Captions(m.edit), kEdit);
    EXPECT_EQ(MenuBar::Captions(m.view), kView);
    EXPECT_EQ(m.cmd->Count(), 0);
}

// Runs the queued work until the menu-closed step has given the items back.
void Settle(MenuBar& m)
{
    testenv::waitUntil([&] { return m.Loop().ActiveMenu() == nullptr; });
}

TEST(ToolBarMenuBar, ADropDownShowsTheLentItemsAndGivesThemBackInOrder)
{
    // The button is an index on the bar, where 2 is the plain command, so View is 3. The close
    // step ends the open drop-down, and log is what the fixture must have recorded by then.
    struct Row {
        const char* name;
        int button;
        Captions shown;
        std::function<void()> close;
        Captions log;
    };
    const Row rows[] = {
        { "File closed with Escape", 0, kFile, [] { PressInMenu(Qt::Key_Escape); }, {} },
        { "Edit, a command chosen", 1, kEdit,
            [] {
                // The first item is already chosen when the menu opens, as the View row shows with
                // Return alone. One Down therefore reaches "&Copy", the second item of Edit.
                PressInMenu(Qt::Key_Down);
                PressInMenu(Qt::Key_Return);
            },
            { "click &Copy" } },
        { "View, a command chosen at once", 3, kView, [] { PressInMenu(Qt::Key_Return); }, { "click &Zoom" } },
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        MenuBar m;
        Captions shown;
        // Queued before the call that opens the drop-down, because TrackButtonMenu comes back only
        // once the menu has closed. The step must close it, or the test would hang.
        Later(PopupOpen, [&] {
            shown = m.OpenCaptions();
            EXPECT_EQ(m.Loop().ActiveMenu()->Items()->Count(), static_cast<int>(r.shown.size()));
            r.close();
        });
        EXPECT_TRUE(m.bar->TrackButtonMenu(m.Button(r.button)));
        EXPECT_EQ(shown, r.shown);
        Settle(m);
        ExpectAllBack(m);
        EXPECT_EQ(m.log, r.log);
    }
}

TEST(ToolBarMenuBar, AltTappedMakesTheFirstEligibleButtonHotAndArrowsWrapPastInvisibleOnes)
{
    MenuBar m;
    // The first button is hidden, so both the start of the loop and the wrap at the right end have
    // to pass over it.
    m.Button(0)->SetVisible(false); // File
    std::vector<TDizCustomToolBarButton*> hot;
    // Waits for the menu loop that the Alt below starts. That key click returns only after the
    // loop has ended, so the steps must be queued first.
    Later([&] { return m.Loop().InMenuLoop(); },
        [&] {
            // The hot button is noted once before the arrows and once after each of the four,
            // which gives the five entries compared below.
            hot.push_back(m.Loop().HotButton());
            for (Qt::Key key : { Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Left }) {
                QTest::keyClick(m.Window(), key);
                hot.push_back(m.Loop().HotButton());
            }
            // Ends the loop, so that the Alt click can return.
            QTest::keyClick(m.Window(), Qt::Key_Escape);
        });
    QTest::keyClick(m.Window(), Qt::Key_Alt);
    // Edit, Cmd, View, Edit again (File skipped), View.
    EXPECT_EQ(hot,
        (std::vector<TDizCustomToolBarButton*> { m.Button(1), m.Button(2), m.Button(3), m.Button(1), m.Button(3) }));
    EXPECT_FALSE(m.Loop().InMenuLoop());
    EXPECT_EQ(m.Loop().HotButton(), nullptr);
}

TEST(ToolBarMenuBar, AltWithAnAcceleratorOpensItsMenuAndAltSpaceIsLeftAlone)
{
    MenuBar m;
    Captions shown;
    Later(PopupOpen, [&] {
        shown = m.OpenCaptions();
        PressInMenu(Qt::Key_Escape);
    });
    QTest::keyClick(m.Window(), Qt::Key_E, Qt::AltModifier);
    EXPECT_EQ(shown, kEdit);
    Settle(m);
    ExpectAllBack(m);

    // Should anything open, a guard closes it so the test fails instead of hanging.
    auto opened = std::make_shared<bool>(false), done = std::make_shared<bool>(false);
    // The watcher may still be queued when the test is over, so it holds the two flags by shared
    // pointer and by value. Setting done makes it run out without pressing a key.
    Later([done] { return PopupOpen() || *done; },
        [opened, done] {
            if (*done)
                return;
            *opened = true;
            PressInMenu(Qt::Key_Escape);
        });
    QTest::keyClick(m.Window(), Qt::Key_Space, Qt::AltModifier);
    // The condition must hold for the whole waiting time, since a menu could also open some time
    // after the key.
    EXPECT_TRUE(testenv::staysQuiet([&] { return !*opened && !m.Loop().InMenuLoop(); }));
    *done = true;
}

TEST(ToolBarMenuBar, ACommandItemOnTheBarFiresItsClickOnceFromTheKeyboard)
{
    MenuBar m;
    Later([&] { return m.Loop().InMenuLoop(); },
        [&] {
            QTest::keyClick(m.Window(), Qt::Key_Right); // Edit
            QTest::keyClick(m.Window(), Qt::Key_Right); // Cmd
            QTest::keyClick(m.Window(), Qt::Key_Return);
            // The Escape is a queued step of its own, run after the Return, and ends a loop that
            // is still running by then.
            Later([] { return true; }, [&] { QTest::keyClick(m.Window(), Qt::Key_Escape); });
        });
    QTest::keyClick(m.Window(), Qt::Key_Alt);
    // The log holds one line for each click, so a command fired twice would show as two entries.
    EXPECT_EQ(m.log, (Captions { "click &Cmd" }));
    EXPECT_FALSE(m.Loop().InMenuLoop());
}

// Runs the loop twice on one bar: the first ends with a command and answers true, the second with
// Escape and must answer false, so the first result may not linger.
TEST(ToolBarMenuBar, ALoopAfterAChosenCommandReportsNone)
{
    MenuBar m;
    Later([&] { return m.Loop().InMenuLoop(); },
        [&] {
            // The Return is queued before the Down that opens the menu, for the key click may not
            // return while the menu is open. It picks the first item.
            Later(PopupOpen, [] { PressInMenu(Qt::Key_Return); }); // New
            QTest::keyClick(m.Window(), Qt::Key_Down);
        });
    EXPECT_TRUE(m.Loop().RunMenuLoop(nullptr));
    EXPECT_EQ(m.log, (Captions { "click &New" }));
    // The second loop starts only after the first menu's items are back on their owner.
    Settle(m);
    Later([&] { return m.Loop().InMenuLoop(); }, [&] { QTest::keyClick(m.Window(), Qt::Key_Escape); });
    EXPECT_FALSE(m.Loop().RunMenuLoop(nullptr));
    ExpectAllBack(m);
}

} // namespace
