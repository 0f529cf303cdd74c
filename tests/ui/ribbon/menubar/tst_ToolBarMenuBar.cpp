// The menu bar of a toolbar: drop-downs of lent items, the keyboard menu loop, the steering of an
// open drop-down, shortcuts, and commands that free the toolbar or its form.

#include "MenuBarFixture.h"

#include "ui/controls/DizGlowButton.h"

#include "platform/canvas/Canvas.h"

#include "platform/forms/ActnList.h"
#include "platform/forms/Application.h"
#include "platform/forms/BasicAction.h"
#include "platform/forms/Capture.h"
#include "platform/forms/Monitors.h"
#include "platform/forms/Timer.h"

#include "ScreenSetup.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

using namespace plat;
using namespace toolbartest;

namespace {

using Captions = std::vector<std::string>;

const Captions kFile { "&New", "&Open", "&Recent", "E&xit" };
const Captions kEdit { "Cu&t", "&Copy" };
const Captions kView { "&Zoom" };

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
                PressInMenu(Qt::Key_Down);
                PressInMenu(Qt::Key_Return);
            },
            { "click &Copy" } },
        { "View, a command chosen at once", 3, kView, [] { PressInMenu(Qt::Key_Return); },
            { "click &Zoom" } },
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        MenuBar m;
        Captions shown;
        Later(PopupOpen, [&] {
            shown = m.OpenCaptions();
            EXPECT_EQ(m.Loop().ActiveMenu()->Items()->Count(), static_cast<int>(r.shown.size()));
            r.close();
        });
        EXPECT_TRUE(m.bar->MenuBar().TrackButtonMenu(m.Button(r.button)));
        EXPECT_EQ(shown, r.shown);
        Settle(m);
        ExpectAllBack(m);
        EXPECT_EQ(m.log, r.log);
    }
}

TEST(ToolBarMenuBar, ADropDownUpdatesItsItemsActionsAndClicksItsRootBeforeItOpens)
{
    MenuBar m;
    Captions order;
    auto* copy = new TBasicAction(&m.form);
    TMenuItem* copyItem = m.edit->Items(1);
    copy->OnUpdate = [&](TObject*) {
        order.push_back("update");
        copyItem->Enabled = false; // nothing to copy
    };
    copyItem->SetAction(copy);
    m.edit->OnClick = [&](TObject*) { order.push_back("click &Edit"); };
    bool copyEnabled = true;
    Later(PopupOpen, [&] {
        order.push_back("open");
        copyEnabled = m.Loop().ActiveMenu()->Items()->Items(1)->Enabled;
        PressInMenu(Qt::Key_Escape);
    });
    EXPECT_TRUE(m.bar->MenuBar().TrackButtonMenu(m.Button(1)));
    Settle(m);
    // The item's own click first (it may fill the menu), then the update of the lent items, then
    // the temporary menu's root (no handler), and the menu opens with what the update set.
    EXPECT_EQ(order, (Captions { "click &Edit", "update", "open" }));
    EXPECT_FALSE(copyEnabled);
    ExpectAllBack(m);
}

// The update changes only the action; the item tied to it follows, so the drop-down opens with it.
TEST(ToolBarMenuBar, ADropDownOpensWithWhatItsItemsActionsUpdateSet)
{
    MenuBar m;
    TMenuItem* copyItem = m.edit->Items(1);
    auto* copy = new TAction(&m.form);
    copy->SetCaption("&Copy");
    copyItem->SetAction(copy);
    copy->OnUpdate = [&](TObject*) {
        copy->SetEnabled(false); // nothing to copy
        copy->SetCaption("&Copy (nothing selected)");
    };
    bool shownEnabled = true;
    QString shownText;
    Later(PopupOpen, [&] {
        if (auto* open = qobject_cast<QMenu*>(m.Loop().ActiveMenu()->MenuWidget())) {
            for (QAction* a : open->actions())
                if (a->text().startsWith("&Copy")) {
                    shownEnabled = a->isEnabled();
                    shownText = a->text();
                }
        }
        PressInMenu(Qt::Key_Escape);
    });
    EXPECT_TRUE(m.bar->MenuBar().TrackButtonMenu(m.Button(1)));
    Settle(m);
    EXPECT_FALSE(shownEnabled);
    EXPECT_EQ(shownText.toStdString(), "&Copy (nothing selected)");
    EXPECT_FALSE(copyItem->Enabled);
    EXPECT_EQ(MenuBar::Captions(m.edit), (Captions { "Cu&t", "&Copy (nothing selected)" }));
}

TEST(ToolBarMenuBar, AltTappedMakesTheFirstEligibleButtonHotAndArrowsWrapPastInvisibleOnes)
{
    MenuBar m;
    m.Button(0)->SetVisible(false); // File
    std::vector<TDizCustomToolBarButton*> hot;
    Later([&] { return m.Loop().InMenuLoop(); },
        [&] {
            hot.push_back(m.Loop().HotButton());
            for (Qt::Key key : { Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Left }) {
                QTest::keyClick(m.Window(), key);
                hot.push_back(m.Loop().HotButton());
            }
            QTest::keyClick(m.Window(), Qt::Key_Escape);
        });
    QTest::keyClick(m.Window(), Qt::Key_Alt);
    // Edit, Cmd, View, Edit again (File skipped), View.
    EXPECT_EQ(hot,
        (std::vector<TDizCustomToolBarButton*> {
            m.Button(1), m.Button(2), m.Button(3), m.Button(1), m.Button(3) }));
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
        // The menu loop stays, Edit hot, for a second Escape.
        Later([] { return !PopupOpen(); }, [&] { QTest::keyClick(m.Window(), Qt::Key_Escape); });
    });
    QTest::keyClick(m.Window(), Qt::Key_E, Qt::AltModifier);
    EXPECT_EQ(shown, kEdit);
    EXPECT_FALSE(m.Loop().InMenuLoop());
    Settle(m);
    ExpectAllBack(m);

    EscapeWhatOpens guard;
    QTest::keyClick(m.Window(), Qt::Key_Space, Qt::AltModifier);
    EXPECT_TRUE(testenv::staysQuiet([&] { return !guard.Opened() && !m.Loop().InMenuLoop(); }));
    guard.Stop();
}

TEST(ToolBarMenuBar, ACommandItemOnTheBarFiresItsClickOnceFromTheKeyboard)
{
    MenuBar m;
    Later([&] { return m.Loop().InMenuLoop(); },
        [&] {
            QTest::keyClick(m.Window(), Qt::Key_Right); // Edit
            QTest::keyClick(m.Window(), Qt::Key_Right); // Cmd
            QTest::keyClick(m.Window(), Qt::Key_Return);
            Later([] { return true; }, [&] { QTest::keyClick(m.Window(), Qt::Key_Escape); });
        });
    QTest::keyClick(m.Window(), Qt::Key_Alt);
    EXPECT_EQ(m.log, (Captions { "click &Cmd" }));
    EXPECT_FALSE(m.Loop().InMenuLoop());
}

TEST(ToolBarMenuBar, ALoopAfterAChosenCommandReportsNone)
{
    MenuBar m;
    Later([&] { return m.Loop().InMenuLoop(); },
        [&] {
            Later(PopupOpen, [] { PressInMenu(Qt::Key_Return); }); // New
            QTest::keyClick(m.Window(), Qt::Key_Down);
        });
    EXPECT_TRUE(m.Loop().RunMenuLoop(nullptr));
    EXPECT_EQ(m.log, (Captions { "click &New" }));
    Settle(m);
    Later([&] { return m.Loop().InMenuLoop(); }, [&] { QTest::keyClick(m.Window(), Qt::Key_Escape); });
    EXPECT_FALSE(m.Loop().RunMenuLoop(nullptr));
    ExpectAllBack(m);
}

} // namespace

namespace {

QPoint CenterOf(const TControl* c)
{
    const auto* custom = dynamic_cast<const TCustomControl*>(c);
    const TPoint p = custom->ClientToScreen({ c->Width() / 2, c->Height() / 2 });
    return { p.X, p.Y };
}

// What happens in File's open drop-down, and which drop-down follows it.
struct Steer {
    const char* name;
    std::function<void(MenuBar&)> setUp;
    std::function<void(MenuBar&)> act; // in File's drop-down
    Captions next; // the drop-down that follows; empty for none
};

TEST(ToolBarMenuBar, TheOpenDropDownIsSteeredByKeysAndTheMouse)
{
    const Steer rows[] = {
        { "Right on an item with a sub-menu opens it; Left in it closes only it", nullptr,
            [](MenuBar&) {
                QWidget* root = QApplication::activePopupWidget();
                PressInMenu(Qt::Key_Down);
                PressInMenu(Qt::Key_Down); // Recent
                PressInMenu(Qt::Key_Right);
                EXPECT_TRUE(testenv::waitUntil([&] { return QApplication::activePopupWidget() != root; }));
                PressInMenu(Qt::Key_Left);
                EXPECT_TRUE(testenv::waitUntil([&] { return QApplication::activePopupWidget() == root; }));
                PressInMenu(Qt::Key_Escape);
            },
            {} },
        { "Right on a command item goes to the next menu button", nullptr,
            [](MenuBar&) { PressInMenu(Qt::Key_Right); }, kEdit },
        { "Left on the first level of the first button wraps to the last", nullptr,
            [](MenuBar&) { PressInMenu(Qt::Key_Left); }, kView },
        { "right to left: Right goes to the previous button",
            [](MenuBar& m) { m.menu->BiDiMode = TBiDiMode::bdRightToLeft; },
            [](MenuBar&) { PressInMenu(Qt::Key_Right); }, kView },
        { "the mouse onto another menu button switches", nullptr,
            [](MenuBar& m) {
                QWidget* popup = QApplication::activePopupWidget();
                QTest::mouseMove(popup, popup->mapFromGlobal(CenterOf(m.Button(1))));
            },
            kEdit },
        { "the mouse onto a plain button does nothing",
            [](MenuBar& m) {
                auto* plain = new TZuzAdirAdoButton(&m.form);
                plain->SetName("Plain");
                plain->SetCaption("Plain");
                plain->SetShowCaption(true);
                plain->SetParent(m.bar);
            },
            [](MenuBar& m) {
                QWidget* popup = QApplication::activePopupWidget();
                QTest::mouseMove(popup,
                    popup->mapFromGlobal(CenterOf(dynamic_cast<TControl*>(m.form.FindComponent("Plain")))));
                EXPECT_TRUE(testenv::staysQuiet([&] { return QApplication::activePopupWidget() == popup; }));
                PressInMenu(Qt::Key_Escape);
            },
            {} },
    };
    for (const Steer& r : rows) {
        SCOPED_TRACE(r.name);
        MenuBar m;
        if (r.setUp)
            r.setUp(m);
        Captions next;
        bool firstDone = false;
        Later(PopupOpen, [&] {
            r.act(m);
            firstDone = true;
        });
        if (!r.next.empty()) {
            Later([&] { return firstDone && PopupOpen(); },
                [&] {
                    next = m.OpenCaptions();
                    PressInMenu(Qt::Key_Escape);
                });
        }
        EXPECT_TRUE(m.bar->MenuBar().TrackButtonMenu(m.Button(0)));
        EXPECT_TRUE(testenv::waitUntil([&] { return m.Loop().ActiveMenu() == nullptr && !PopupOpen(); }));
        if (!r.next.empty()) {
            EXPECT_TRUE(
                testenv::waitUntil([&] { return !next.empty() && m.Loop().ActiveMenu() == nullptr; }));
        }
        EXPECT_EQ(next, r.next);
        EXPECT_TRUE(testenv::staysQuiet([] { return !PopupOpen(); }));
        ExpectAllBack(m);
    }
}

TEST(ToolBarMenuBar, EscapeInADropDownKeepsTheLoopAndAltEndsIt)
{
    MenuBar m;
    bool loopAfterEscape = false;
    TDizCustomToolBarButton* hotAfterEscape = nullptr;
    Later([&] { return m.Loop().InMenuLoop(); },
        [&] {
            Later(PopupOpen, [] { PressInMenu(Qt::Key_Escape); });
            QTest::keyClick(m.Window(), Qt::Key_Down);
            loopAfterEscape = m.Loop().InMenuLoop();
            hotAfterEscape = m.Loop().HotButton();
            Later(PopupOpen, [] { PressInMenu(Qt::Key_Alt); });
            QTest::keyClick(m.Window(), Qt::Key_Down);
        });
    QTest::keyClick(m.Window(), Qt::Key_Alt);
    EXPECT_TRUE(loopAfterEscape);
    EXPECT_EQ(hotAfterEscape, m.Button(0));
    EXPECT_FALSE(m.Loop().InMenuLoop());
    EXPECT_FALSE(PopupOpen());
    Settle(m);
    ExpectAllBack(m);
}

TEST(ToolBarMenuBar, ThePressThatClosesAMenuOverItsButtonDoesNotOpenItAgain)
{
    MenuBar m;
    TDizCustomToolBarButton* file = m.Button(0);
    QWidget* w = file->Widget();
    // Presses apart by more than the double-click distance, so none is taken for a double click.
    const QPoint first(2, 4), closing(12, 4), later(2, 16);
    Later(PopupOpen, [&] {
        QCursor::setPos(w->mapToGlobal(closing));
        m.Loop().ActiveMenu()->CloseMenu(); // the menu takes the press that closes it
    });
    QTest::mousePress(w, Qt::LeftButton, {}, first);
    QTest::mouseRelease(w, Qt::LeftButton, {}, first);
    Settle(m);
    ASSERT_TRUE(file->FMenuBeingClosed);
    QTest::mousePress(w, Qt::LeftButton, {}, closing); // the host hands the press on
    EXPECT_TRUE(testenv::staysQuiet([] { return !PopupOpen(); }));
    QTest::mouseRelease(w, Qt::LeftButton, {}, closing);
    bool reopened = false;
    Later(PopupOpen, [&] {
        reopened = true;
        PressInMenu(Qt::Key_Escape);
    });
    QTest::mousePress(w, Qt::LeftButton, {}, later);
    EXPECT_TRUE(reopened);
    QTest::mouseRelease(w, Qt::LeftButton, {}, later);
    Settle(m);
    ExpectAllBack(m);
}

TEST(ToolBarMenuBar, ADropDownNearTheMonitorsBottomOpensAboveAndStaysLeftOfItsRightEdge)
{
    if (!testenv::RunWithScreens({ { 0, 0, 800, 600, 96 }, { 800, 0, 640, 480, 96 } }))
        return;
    MenuBar m;
    m.file->Items(0)->Caption = "&A rather long command of the file menu";
    m.form.SetBounds(1200, 380, 240, 90);
    plat::ProcessMessages();
    int width = 0, itemsHeight = 0;
    Later(PopupOpen, [&] {
        TMenuItem* root = m.Loop().ActiveMenu()->Items();
        for (int i = 0; i < root->Count(); ++i) {
            int w = 10, h = 10;
            TCanvas canvas;
            root->Items(i)->OnMeasureItem(root->Items(i), canvas, w, h);
            if (i == 0)
                width = w;
            itemsHeight += h;
        }
        PressInMenu(Qt::Key_Escape);
    });
    TDizCustomToolBarButton* file = m.Button(0);
    const TPoint below = file->ClientToScreen({ 0, file->ClientHeight() });
    ASSERT_TRUE(m.bar->MenuBar().TrackButtonMenu(file));
    const TPoint P = m.Loop().LastDropDownPoint();
    ASSERT_GT(width, 0);
    ASSERT_GT(below.X + width + 52, 1440); // the case under test: no room on the right
    EXPECT_EQ(P.Y, below.Y - (file->Height() + itemsHeight + 4));
    EXPECT_EQ(P.X, 1440 - width - 52);
    Settle(m);
}

TEST(ToolBarMenuBar, ShortCutsOfTheMenuAndOfTheButtonsActions)
{
    struct Row {
        const char* name;
        TShortCut key;
        bool considerButtons;
        bool answer;
        Captions log;
    };
    const Row rows[] = {
        { "the menu's own, without buttons", ShortCut('N', ssCtrl), false, true, { "click &New" } },
        { "a button's action, buttons not considered", ShortCut('B', ssCtrl), false, false, {} },
        { "a button's action", ShortCut('B', ssCtrl), true, true, { "run bold" } },
        { "a glow button's action", ShortCut('G', ssCtrl), true, true, { "run glow" } },
        { "a disabled action runs nothing", ShortCut('D', ssCtrl), true, false, {} },
        { "an action on a disabled button runs nothing", ShortCut('E', ssCtrl), true, false, {} },
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        MenuBar m;
        m.file->Items(0)->ShortCut = ShortCut('N', ssCtrl);
        const auto action = [&](const char* name, TShortCut key, TControl* control) {
            auto* a = new TAction(&m.form);
            a->ShortCut = key;
            a->OnExecute = [&m, name](TObject*) { m.log.push_back(std::string("run ") + name); };
            control->SetAction(a);
            return a;
        };
        const auto button = [&] {
            auto* b = new TZuzAdirAdoButton(&m.form);
            b->SetParent(m.bar);
            return b;
        };
        action("bold", ShortCut('B', ssCtrl), button());
        auto* glow = new TDizGlowButton(&m.form);
        glow->SetParent(m.bar);
        action("glow", ShortCut('G', ssCtrl), glow);
        action("disabled", ShortCut('D', ssCtrl), button())->SetEnabled(false);
        auto* off = button();
        action("off", ShortCut('E', ssCtrl), off);
        off->SetEnabled(false);
        EXPECT_EQ(ToolBarMenuBar(*m.bar).IsShortCut(r.key, r.considerButtons), r.answer);
        EXPECT_EQ(m.log, r.log);
    }
}

TEST(ToolBarMenuBar, ACommandThatFreesTheToolBarEndsTheDropDownAndGivesTheItemsBack)
{
    MenuBar m;
    m.file->Items(0)->OnClick = [&](TObject*) {
        m.log.push_back("free");
        Free(m.bar);
    };
    const TAliveToken alive = m.bar->AliveToken();
    Later(PopupOpen, [] { PressInMenu(Qt::Key_Return); });
    EXPECT_FALSE(m.bar->MenuBar().TrackButtonMenu(m.Button(0)));
    EXPECT_FALSE(alive);
    EXPECT_EQ(m.log, (Captions { "free" }));
    EXPECT_TRUE(testenv::staysQuiet([] { return !PopupOpen(); }));
    ExpectAllBack(m);
}

TEST(ToolBarMenuBar, ACommandThatClosesAndFreesTheFormEndsTheDropDown)
{
    auto* form = new TForm(nullptr);
    auto* menu = new TDizMainMenu(form);
    auto* top = new TMenuItem(form);
    top->Caption = "&File";
    menu->Items()->Add(top);
    auto* quit = new TMenuItem(form);
    quit->Caption = "&Quit";
    top->Add(quit);
    quit->OnClick = [form](TObject*) {
        form->Close();
        Free(form);
    };
    auto* bar = new OpenToolBar(form);
    bar->SetParent(form);
    bar->SetMenu(menu);
    form->Show();
    auto* button = dynamic_cast<TDizCustomToolBarButton*>(bar->ToolBarControls(0));
    ASSERT_NE(button, nullptr);
    const TAliveToken alive = form->AliveToken();
    Later(PopupOpen, [] { PressInMenu(Qt::Key_Return); });
    EXPECT_FALSE(bar->MenuBar().TrackButtonMenu(button));
    EXPECT_FALSE(alive);
    EXPECT_TRUE(testenv::staysQuiet([] { return !PopupOpen(); }));
}

} // namespace

namespace {

TEST(ToolBarMenuBar, TheLoopEndsWhenItLosesThePointerCaptureAndItsMenuItemTimerMakesTheNextButtonHot)
{
    MenuBar m;
    auto* other = new TZuzAdirAdoButton(&m.form);
    other->SetParent(&m.form);
    Later([&] { return m.Loop().InMenuLoop(); }, [&] { SetCaptureControl(other); });
    EXPECT_FALSE(m.Loop().RunMenuLoop(nullptr));
    EXPECT_FALSE(m.Loop().InMenuLoop());
    ReleaseCapture();

    // A keyboard switch to a command button closes the drop-down and makes that button hot at
    // the next tick, inside the loop.
    TManualTickSource ticks;
    TDizCustomToolBarButton* hot = nullptr;
    Later([&] { return m.Loop().InMenuLoop(); },
        [&] {
            Later(PopupOpen, [] { PressInMenu(Qt::Key_Right); }); // Edit's Right: Cmd
            QTest::keyClick(m.Window(), Qt::Key_Right); // Edit hot
            QTest::keyClick(m.Window(), Qt::Key_Down); // Edit drops; Right there goes to Cmd
            Later([&] { return !PopupOpen() && m.Loop().ActiveMenu() == nullptr; },
                [&] {
                    ticks.Advance(1);
                    hot = m.Loop().HotButton();
                    QTest::keyClick(m.Window(), Qt::Key_Escape);
                });
        });
    EXPECT_FALSE(m.Loop().RunMenuLoop(nullptr));
    EXPECT_EQ(hot, m.Button(2));
    EXPECT_EQ(m.log, Captions {}); // the command item's click did not run
    ExpectAllBack(m);
}

} // namespace

namespace {

// The texts of the open drop-down's actions ("-" for a line, " off" after a disabled one).
std::vector<std::string> ShownTexts(QMenu& m)
{
    std::vector<std::string> texts;
    for (QAction* a : m.actions())
        texts.push_back(a->isSeparator() ? "-" : a->text().toStdString() + (a->isEnabled() ? "" : " off"));
    return texts;
}

// Drops the button's menu down and closes it with Escape; the drop-down's window and texts.
std::pair<QPointer<QMenu>, std::vector<std::string>> DropDown(MenuBar& m, int button)
{
    QPointer<QMenu> shown;
    std::vector<std::string> texts;
    Later(PopupOpen, [&] {
        shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (shown)
            texts = ShownTexts(*shown);
        PressInMenu(Qt::Key_Escape);
    });
    EXPECT_TRUE(m.bar->MenuBar().TrackButtonMenu(m.Button(button)));
    Settle(m);
    return { shown, texts };
}

} // namespace

TEST(ToolBarMenuBar, AMenuDroppedAgainShowsItsItemsAsTheyAreNowInTheWindowItKept)
{
    MenuBar m;
    const auto [first, before] = DropDown(m, 0);
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(before, (Captions { "&New", "&Open", "&Recent", "E&xit" }));
    m.file->Items(0)->Caption = "&New window";
    m.file->Items(1)->Enabled = false;
    Free(m.file->Items(3));
    m.Sub(m.file, { "&Save" });
    m.Sub(m.file->Items(2), { "Three" });
    const auto [again, after] = DropDown(m, 0);
    EXPECT_EQ(again.data(), first.data());
    EXPECT_EQ(after, (Captions { "&New window", "&Open off", "&Recent", "&Save" }));
    EXPECT_EQ(MenuBar::Captions(m.file), (Captions { "&New window", "&Open", "&Recent", "&Save" }));
    EXPECT_EQ(MenuBar::Captions(m.file->Items(2)), (Captions { "One", "Two", "Three" }));
    // Another menu drops down in a window of its own; a command from the kept one still runs.
    const auto [edit, editTexts] = DropDown(m, 1);
    EXPECT_NE(edit.data(), first.data());
    EXPECT_EQ(editTexts, kEdit);
    Later(PopupOpen, [] { PressInMenu(Qt::Key_S); });
    m.bar->MenuBar().TrackButtonMenu(m.Button(0));
    Settle(m);
    EXPECT_EQ(m.log, (Captions { "click &Save" }));
}

TEST(ToolBarMenuBar, TheMenuKeptForAFreedItemGoesAndTheRestGoWithTheToolBar)
{
    auto m = std::make_unique<MenuBar>();
    const QPointer<QMenu> file = DropDown(*m, 0).first;
    const QPointer<QMenu> edit = DropDown(*m, 1).first;
    ASSERT_FALSE(file.isNull());
    ASSERT_FALSE(edit.isNull());
    Free(m->file); // with its sub-items; the next drop-down frees what was kept for it
    DropDown(*m, 1);
    EXPECT_TRUE(file.isNull());
    EXPECT_FALSE(edit.isNull());
    Free(m->bar);
    EXPECT_TRUE(edit.isNull());
}

namespace {

QAction* ActiveAction()
{
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    return menu ? menu->activeAction() : nullptr;
}

// Alt with a letter enters the menu loop with that menu open on its first item, whose own
// sub-menu stays shut; Right opens it, Left goes back, and each Escape closes one level: the
// sub-menu, then the drop-down (its button stays hot), then the loop.
TEST(ToolBarMenuBar, AltLetterOpensOneLevelAndEachEscapeClosesOne)
{
    QCursor::setPos(0, 0); // off the bar: the hot button is the keyboard's
    MenuBar m;
    m.Sub(m.view->Items(0), { "In", "Out" }); // Zoom opens a sub-menu
    QWidget* root = nullptr;
    QString firstActive;
    bool subShutAtFirst = false, subOpened = false, backToRoot = false, rootStillOpen = false;
    bool loopAfterEscape = false;
    TDizCustomToolBarButton* hotAfterEscape = nullptr;
    Later(PopupOpen, [&] {
        root = QApplication::activePopupWidget();
        testenv::waitUntil([] { return ActiveAction() != nullptr; });
        firstActive = ActiveAction() ? ActiveAction()->text() : QString();
        subShutAtFirst = testenv::staysQuiet([&] { return QApplication::activePopupWidget() == root; });
        PressInMenu(Qt::Key_Right);
        subOpened
            = testenv::waitUntil([&] { return PopupOpen() && QApplication::activePopupWidget() != root; });
        PressInMenu(Qt::Key_Left);
        backToRoot = testenv::waitUntil([&] { return QApplication::activePopupWidget() == root; });
        PressInMenu(Qt::Key_Right);
        testenv::waitUntil([&] { return PopupOpen() && QApplication::activePopupWidget() != root; });
        PressInMenu(Qt::Key_Escape);
        rootStillOpen = testenv::waitUntil([&] { return QApplication::activePopupWidget() == root; });
        PressInMenu(Qt::Key_Escape);
        Later([&] { return !PopupOpen() && m.Loop().ActiveMenu() == nullptr; },
            [&] {
                loopAfterEscape = m.Loop().InMenuLoop();
                hotAfterEscape = m.Loop().HotButton();
                QTest::keyClick(m.Window(), Qt::Key_Escape);
            });
    });
    QTest::keyClick(m.Window(), Qt::Key_V, Qt::AltModifier);
    EXPECT_TRUE(testenv::waitUntil([&] { return !m.Loop().InMenuLoop() && !PopupOpen(); }));
    EXPECT_EQ(firstActive.toStdString(), "&Zoom");
    EXPECT_TRUE(subShutAtFirst);
    EXPECT_TRUE(subOpened);
    EXPECT_TRUE(backToRoot);
    EXPECT_TRUE(rootStillOpen);
    EXPECT_TRUE(loopAfterEscape);
    EXPECT_EQ(hotAfterEscape, m.Button(3));
    EXPECT_EQ(m.Loop().HotButton(), nullptr);
    Settle(m);
    EXPECT_EQ(MenuBar::Captions(m.view->Items(0)), (Captions { "In", "Out" }));
}

} // namespace

namespace {

struct CommandFailed : std::runtime_error {
    CommandFailed()
        : std::runtime_error("command failed")
    {
    }
};

// The button made hot by Right in a fresh keyboard loop: keys reach the loop only once no
// drop-down is tracked any more. The loop is ended whatever the keys did.
TDizCustomToolBarButton* HotAfterRight(MenuBar& m)
{
    TDizCustomToolBarButton* hot = nullptr;
    bool stepped = false;
    Later([&] { return m.Loop().InMenuLoop(); },
        [&] {
            QTest::keyClick(m.Window(), Qt::Key_Right);
            hot = m.Loop().HotButton();
            QTest::keyClick(m.Window(), Qt::Key_Escape);
            if (m.Loop().InMenuLoop())
                m.Loop().CancelMenuLoop(); // the keys were not heard
            stepped = true;
        });
    m.Loop().RunMenuLoop(nullptr);
    EXPECT_TRUE(testenv::waitUntil([&] { return stepped; }));
    return hot;
}

// Whether a press on the button drops a menu down; Escape closes what opened.
bool APressOpens(MenuBar& m, TDizCustomToolBarButton* Button)
{
    EscapeWhatOpens guard;
    const QPoint at(4, 4);
    QTest::mousePress(Button->Widget(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(Button->Widget(), Qt::LeftButton, {}, at);
    guard.Stop();
    Settle(m);
    return guard.Opened();
}

// The button ends as after a normal close: drawn up, hot under the mouse, and dropping its menu
// at the next press.
void ExpectAsAfterAClose(MenuBar& m, TDizCustomToolBarButton* Button)
{
    EXPECT_EQ(Button->State(), TToolBarButtonState::absUp);
    Button->Perform(CM_MOUSEENTER, 0, 0);
    EXPECT_TRUE(Button->Hot());
    Button->Perform(CM_MOUSELEAVE, 0, 0);
    EXPECT_TRUE(APressOpens(m, Button));
}

// A "&Tools" menu button after View, with its own drop-down menu (owned by the toolbar) that
// counts its closes; its one item "&Run".
TMenuItem* AddTools(MenuBar& m, int& Closes)
{
    auto* tools = new TZuzAdirAdoMenuButton(&m.form);
    tools->SetCaption("&Tools");
    tools->SetParent(m.bar);
    auto* own = new TDizPopupMenu(m.bar);
    auto* run = new TMenuItem(own);
    run->Caption = "&Run";
    own->Items()->Add(run);
    own->OnClose = [&Closes](TObject*) { ++Closes; };
    tools->SetDropDownMenu(own);
    return run;
}

// A menu's own click that points its button at another item drops nothing: the press that
// opened it ends as a close ends, whether the button was pressed or the menu bar asked it.
TEST(ToolBarMenuBar, AClickThatGivesTheButtonAnotherItemDropsNothingAndLeavesTheButtonUp)
{
    QCursor::setPos(0, 0);
    for (const bool pressed : { true, false }) {
        SCOPED_TRACE(pressed ? "pressed" : "asked by the menu bar");
        MenuBar m;
        TDizCustomToolBarButton* button = m.Button(3);
        ASSERT_NE(button, nullptr);
        ASSERT_EQ(button->MenuItem(), m.view);
        m.view->OnClick = [&m, button](TObject*) {
            m.log.push_back("click &View");
            button->SetMenuItem(m.edit);
        };
        EscapeWhatOpens guard;
        if (pressed)
            button->DoDropDown();
        else
            EXPECT_FALSE(m.Loop().TrackButtonMenu(button));
        guard.Stop();
        Settle(m);
        EXPECT_FALSE(guard.Opened());
        EXPECT_EQ(m.log, Captions { "click &View" });
        EXPECT_EQ(button->MenuItem(), m.edit);
        m.view->OnClick = nullptr;
        ExpectAsAfterAClose(m, button);
        ExpectAllBack(m);
    }
}

// A command that throws, run from a drop-down or from inside the keyboard loop, with the
// toolbar left standing or freed by the command first: the exception goes on, the drop-down's
// tracking ends, the menu-closed step gives the items back, the loop ends, and nothing of the
// freed toolbar is touched (the ASan build shows that). The button that dropped its menu ends as
// after a normal close: drawn up, hot under the mouse, opening again at the next press; its own
// drop-down menu heard its close once. View's menu (lent items) or Tools's own menu is the one
// that fails, so File and Edit are there for the keys afterwards.
TEST(ToolBarMenuBar, ACommandThatThrowsFromTheDropDownOrTheLoopLeavesTheMenuBarReady)
{
    enum class From {
        DropDown, // the menu's first command chosen in the drop-down
        Press, // the same, the drop-down opened as a press opens it (the button shows it dropped)
        LoopDropDown, // the same, the drop-down opened by the loop (which the choice ends)
        LoopOpening, // View's own click, as the loop opens its drop-down
        LoopQueue, // Cmd clicked from the loop's messages: no menu drops
    };
    enum class Menu {
        Lent, // View's sub-items lent to a drop-down
        Own, // Tools's own drop-down menu, owned by the toolbar
    };
    struct Row {
        const char* name;
        From from;
        Menu menu;
        bool freesBar;
        Captions log;
    };
    const Row rows[] = {
        { "a drop-down's command", From::DropDown, Menu::Lent, false, { "fail" } },
        { "a drop-down's command that frees the toolbar", From::DropDown, Menu::Lent, true, { "fail" } },
        { "a pressed button's drop-down's command", From::Press, Menu::Lent, false, { "fail" } },
        { "a pressed button's drop-down's command that frees the toolbar", From::Press, Menu::Lent, true,
            { "fail" } },
        { "a pressed button's own menu's command", From::Press, Menu::Own, false, { "fail" } },
        { "a pressed button's own menu's command that frees the toolbar", From::Press, Menu::Own, true,
            { "fail" } },
        { "the loop's drop-down's command", From::LoopDropDown, Menu::Lent, false, { "fail" } },
        { "the loop's drop-down's command that frees the toolbar", From::LoopDropDown, Menu::Lent, true,
            { "fail" } },
        { "the loop's own menu's command", From::LoopDropDown, Menu::Own, false, { "fail" } },
        { "the loop's own menu's command that frees the toolbar", From::LoopDropDown, Menu::Own, true,
            { "fail" } },
        { "a menu's own click as the loop opens it", From::LoopOpening, Menu::Lent, false,
            { "fail in loop" } },
        { "a menu's own click as the loop opens it, freeing the toolbar", From::LoopOpening, Menu::Lent, true,
            { "fail in loop" } },
        { "a command run from the loop's messages", From::LoopQueue, Menu::Lent, false, { "fail in loop" } },
        { "a command run from the loop's messages that frees the toolbar", From::LoopQueue, Menu::Lent, true,
            { "fail in loop" } },
    };
    QCursor::setPos(0, 0); // off the bar: no press is taken for the one that closed a menu
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        MenuBar m;
        const TAliveToken alive = m.bar->AliveToken();
        const auto fail = [&m, &r](TObject*) {
            m.log.push_back(m.Loop().InMenuLoop() ? "fail in loop" : "fail");
            if (r.freesBar)
                Free(m.bar);
            throw CommandFailed();
        };
        int closes = 0;
        TMenuItem* failing = r.menu == Menu::Own ? AddTools(m, closes) : m.view->Items(0);
        TDizCustomToolBarButton* button = m.Button(r.menu == Menu::Own ? 4 : 3);
        ASSERT_NE(button, nullptr);
        TToolBarMenuBar& loop = m.Loop();
        switch (r.from) {
        case From::DropDown:
            failing->OnClick = fail;
            Later(PopupOpen, [] { PressInMenu(Qt::Key_Return); });
            EXPECT_THROW(loop.TrackButtonMenu(button), CommandFailed);
            break;
        case From::Press:
            failing->OnClick = fail;
            Later(PopupOpen, [] { PressInMenu(Qt::Key_Return); });
            EXPECT_THROW(button->DoDropDown(), CommandFailed);
            break;
        case From::LoopDropDown:
            failing->OnClick = fail;
            Later(PopupOpen, [] { PressInMenu(Qt::Key_Return); });
            EXPECT_THROW(loop.RunMenuLoop(button), CommandFailed);
            break;
        case From::LoopOpening:
            m.view->OnClick = fail;
            EXPECT_THROW(loop.RunMenuLoop(button), CommandFailed);
            break;
        case From::LoopQueue:
            m.cmd->OnClick = fail;
            TThread::Queue([&m] { m.cmd->Click(); }); // the loop's first pass runs it
            EXPECT_THROW(loop.RunMenuLoop(nullptr), CommandFailed);
            break;
        }
        EXPECT_EQ(m.log, r.log);
        EXPECT_EQ(static_cast<bool>(alive), !r.freesBar);
        EXPECT_TRUE(testenv::staysQuiet([] { return !PopupOpen(); }));
        EXPECT_EQ(GetCaptureControl(), nullptr);
        // The own menu went with a freed toolbar before it could hear its close.
        if (r.menu == Menu::Own) {
            EXPECT_EQ(closes, r.freesBar ? 0 : 1);
        }
        if (alive) {
            EXPECT_FALSE(m.Loop().InMenuLoop());
            EXPECT_EQ(m.Loop().HotButton(), nullptr);
            Settle(m);
            ExpectAllBack(m);
        }
        if (alive && r.from != From::LoopQueue) {
            m.view->OnClick = nullptr;
            ExpectAsAfterAClose(m, button);
            if (r.menu == Menu::Own) {
                EXPECT_EQ(closes, 2);
            }
        }
        if (alive) {
            EXPECT_EQ(HotAfterRight(m), m.Button(1));
        } else {
            ExpectAllBack(m); // given back as the toolbar went
            MenuBar other;
            EXPECT_EQ(HotAfterRight(other), other.Button(1));
        }
    }
}

} // namespace
