// What an open pop-up menu tells its caller: the highlighted item, keys with where their item lies,
// pointer moves, and its closing with or without a choice; opening on the first item.

#include "platform/classes/Thread.h"
#include "platform/forms/ControlMessages.h"
#include "platform/forms/Menus.h"

#include "TestEnv.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

using namespace plat;

namespace {

// A key not listed here is written as its number, so an unexpected one still shows in the log.
std::string KeyName(unsigned short key)
{
    switch (key) {
    case VK_LEFT:
        return "Left";
    case VK_RIGHT:
        return "Right";
    case VK_DOWN:
        return "Down";
    case VK_RETURN:
        return "Enter";
    case VK_ESCAPE:
        return "Esc";
    default:
        return std::to_string(key);
    }
}

// "&Open", "&More" (with "Deep" and "Deeper") and "Save", every tracking event written to `log`.
struct Tracked {
    Tracked()
        : owner(nullptr)
        , menu(new TPopupMenu(&owner))
    {
        Add("&Open", nullptr);
        TMenuItem* more = Add("&More", nullptr);
        Add("Deep", more);
        Add("Deeper", more);
        Add("Save", nullptr);
        menu->OpenOnFirstItem = true;
        // The item can be null when nothing is highlighted, which Name writes as "(none)".
        menu->OnHighlight = [this](TObject*, TMenuItem* item) { log.push_back("hot " + Name(item)); };
        menu->OnTrackKey = [this](TObject*, unsigned short key, TShiftState, TMenuItem* item, bool sub,
                               bool first, bool& handled) {
            log.push_back(
                "key " + KeyName(key) + " " + Name(item) + (sub ? " sub" : "") + (first ? " first" : ""));
            // An empty std::function throws when called, so take is tested first. Without it no
            // key is taken and the menu acts on each one as usual.
            handled = take && take(key);
            // Frees the menu from inside its own handler, and this closure with it. It has to stay
            // the last step, after the log entry and handled are written.
            if (freeOnKey == key)
                Free(menu);
        };
        menu->OnTrackClose
            = [this](TObject*, bool chosen) { log.push_back(chosen ? "closed chosen" : "closed"); };
    }
    TMenuItem* Add(const std::string& caption, TMenuItem* parent)
    {
        auto* item = new TMenuItem(&owner);
        item->Caption = caption;
        item->OnClick = [this](TObject* s) { log.push_back("click " + static_cast<TMenuItem*>(s)->Caption); };
        (parent ? parent : menu->Items())->Add(item);
        return item;
    }
    static std::string Name(TMenuItem* item) { return item ? item->Caption : "(none)"; }
    // Pops the menu up; `act` runs inside its loop once it is up (on its first item when it opens
    // there).
    void Run(const std::function<void()>& act)
    {
        // Queued before Popup because Popup returns only when the menu has closed; the call runs
        // in the menu's loop. So act must close the menu, or Run never returns.
        TThread::Queue([this, act] {
            testenv::waitUntil(
                [this] {
                    // The cast gives null while no menu is up. When the menu opens on its first
                    // item, the wait lasts until that item is active, since an earlier key would
                    // be reported with no item.
                    auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                    return open && (!menu->OpenOnFirstItem || open->activeAction());
                },
                std::chrono::seconds(5));
            act();
        });
        menu->Popup(300, 200);
    }
    TComponent owner;
    TPopupMenu* menu;
    std::vector<std::string> log;
    std::function<bool(unsigned short)> take;
    // 0 stands for no key, so by default nothing is freed.
    unsigned short freeOnKey = 0;
};

// Keys go where the user's would: to the innermost open menu.
void Press(Qt::Key key)
{
    // Looked up anew for each key, since Right can open a sub-menu that takes the keys and Left
    // gives them back to its parent.
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    QTest::keyClick(popup, key);
}

TEST(MenuTracking, KeysTellTheirItemAndWhereItLies)
{
    using Log = std::vector<std::string>;
    struct Case {
        const char* name;
        std::vector<Qt::Key> keys;
        std::function<bool(unsigned short)> take;
        Log log;
    };
    // In the log "sub" marks an item with a sub-menu and "first" one on the first level. In the
    // second case Right on &More clicks it as the sub-menu opens and highlights Deep. Left is then
    // told for Deep without "first", and after it Escape is told for &More again, with no new
    // "hot" entry.
    const Case cases[] = {
        { "Right taken on a first-level item without sub-menu", { Qt::Key_Right, Qt::Key_Escape },
            [](unsigned short k) { return k == VK_RIGHT; },
            { "hot &Open", "key Right &Open first", "key Esc &Open first", "closed" } },
        { "Right into a sub-menu, Left inside it, Escape",
            { Qt::Key_Down, Qt::Key_Right, Qt::Key_Left, Qt::Key_Escape }, nullptr,
            { "hot &Open", "key Down &Open first", "hot &More", "key Right &More sub first", "click &More",
                "hot Deep", "key Left Deep", "key Esc &More sub first", "closed" } },
        { "Enter chooses, the close comes before the click", { Qt::Key_Down, Qt::Key_Down, Qt::Key_Return },
            nullptr,
            { "hot &Open", "key Down &Open first", "hot &More", "key Down &More sub first", "hot Save",
                "key Enter Save first", "closed chosen", "click Save" } },
        { "a taken Enter chooses nothing", { Qt::Key_Return, Qt::Key_Escape },
            [](unsigned short k) { return k == VK_RETURN; },
            { "hot &Open", "key Enter &Open first", "key Esc &Open first", "closed" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tracked t;
        // Set before Run, as the key handler reads it while the menu is open.
        t.take = c.take;
        t.Run([&] {
            for (Qt::Key key : c.keys)
                Press(key);
        });
        EXPECT_EQ(t.log, c.log);
        EXPECT_FALSE(t.menu->IsOpen());
    }
}

// Two moves to the same point must give one report, in screen coordinates.
TEST(MenuTracking, PointerMovesAreToldOncePerPoint)
{
    Tracked t;
    std::vector<TPoint> moves;
    t.menu->OnTrackMove = [&](TObject*, TPoint p) { moves.push_back(p); };
    QPoint expected;
    t.Run([&] {
        auto* m = qobject_cast<QMenu*>(t.menu->MenuWidget());
        ASSERT_NE(m, nullptr);
        // Save is the last item added and not the one highlighted at opening, so the pointer also
        // has to move the highlight.
        QAction* save = m->actions().last();
        const QPoint at = m->actionGeometry(save).center();
        expected = m->mapToGlobal(at);
        QTest::mouseMove(m, at);
        QTest::mouseMove(m, at);
        t.menu->CloseMenu();
    });
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].X, expected.x());
    EXPECT_EQ(moves[0].Y, expected.y());
    EXPECT_NE(std::find(t.log.begin(), t.log.end(), "hot Save"), t.log.end());
    EXPECT_EQ(t.log.back(), "closed");
}

// With no item highlighted, Escape is told with none, though still on the first level. The handler
// then frees the menu, so no "closed" entry may follow. From there on only the token and the log,
// which belong to Tracked or the test, may be used, not the menu pointer.
TEST(MenuTracking, WithoutOpenOnFirstItemNothingIsHighlightedAndAFreeingHandlerIsSafe)
{
    Tracked t;
    t.menu->OpenOnFirstItem = false;
    t.freeOnKey = VK_ESCAPE;
    const TAliveToken alive = t.menu->AliveToken();
    t.Run([] { Press(Qt::Key_Escape); });
    EXPECT_FALSE(alive);
    EXPECT_EQ(t.log, std::vector<std::string> { "key Esc (none) first" });
}

} // namespace

namespace {

// An open sub-menu is a top-level widget of its own, so 1 means just the pop-up and 2 the pop-up
// with one sub-menu.
int VisibleMenus()
{
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        n += qobject_cast<QMenu*>(w) && w->isVisible() ? 1 : 0;
    return n;
}

// A first item that opens a sub-menu is highlighted, as from the keyboard, without opening it:
// Right opens it (its item's click runs as it opens) and Left shuts it again.
TEST(MenuTracking, OpeningOnAFirstItemWithASubMenuLeavesTheSubMenuShut)
{
    Tracked t;
    TMenuItem* open = t.menu->Items()->Items(0);
    // Taking &Open out and adding it again moves it to the end, which leaves &More first.
    t.menu->Items()->Remove(open);
    t.menu->Items()->Add(open); // &More first
    bool shutAtFirst = false, openedByRight = false, shutByLeft = false;
    t.Run([&] {
        // A sub-menu may open after a delay, so a single reading of the count right after opening
        // would prove little.
        shutAtFirst = testenv::staysQuiet([] { return VisibleMenus() == 1; });
        Press(Qt::Key_Right);
        openedByRight = testenv::waitUntil([] { return VisibleMenus() == 2; });
        Press(Qt::Key_Left);
        shutByLeft = testenv::waitUntil([] { return VisibleMenus() == 1; });
        Press(Qt::Key_Escape);
    });
    // The results are collected inside the menu's loop and checked here, after it has closed.
    EXPECT_TRUE(shutAtFirst);
    EXPECT_TRUE(openedByRight);
    EXPECT_TRUE(shutByLeft);
    // The one "click &More" comes after Right: highlighting the item at opening must not run its
    // click.
    EXPECT_EQ(t.log,
        (std::vector<std::string> { "hot &More", "key Right &More sub first", "click &More", "hot Deep",
            "key Left Deep", "key Esc &More sub first", "closed" }));
}

} // namespace
