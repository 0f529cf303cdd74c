// The caption band standing for the form's caption: the window menu on a right click (the menu
// answered by the test), the move started by a press dragged past the drag distance (the move
// handler replaced by the test) while clicks and double clicks move nothing, the drag out of a
// maximized form, and the caption buttons following the window state.

#include "PagerFixture.h"
#include "RibbonSettingsGuard.h"
#include "ScreenSetup.h"
#include "TestEnv.h"

#include "ui/controls/DizGlowButton.h"
#include "ui/foundation/GPColor.h"
#include "ui/ribbon/unit/RibbonUnit.h"

#include "platform/forms/ControlMessages.h"
#include "platform/forms/Menus.h"
#include "platform/forms/Monitors.h"
#include "platform/forms/SystemMenu.h"
#include "platform/forms/WindowResize.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>

using namespace plat;

namespace {

// The window menu as the user would meet it: the test sees where it opened and picks an item
// by caption ("" for none); Then runs while the menu is open.
struct MenuPick {
    std::string choose;
    std::function<void()> then;
    int shown = 0;
    TPoint at { -1, -1 };
    TSystemMenuTracker old;
    MenuPick()
    {
        // The callback holds this object's address, so a pick must stay where it is until its
        // destructor puts the old tracker back.
        old = SetSystemMenuTracker([this](TPopupMenu& menu, int x, int y) -> TMenuItem* {
            ++shown;
            at = { x, y };
            // Runs before the items are searched. The menu is therefore still read after then has
            // run, even where then has freed the form.
            if (then)
                then();
            for (int i = 0; i < menu.Items()->Count(); ++i)
                if (menu.Items()->Items(i)->Caption == choose)
                    return menu.Items()->Items(i);
            return nullptr;
        });
    }
    ~MenuPick() { SetSystemMenuTracker(old); }
};

// Moves asked of the window system.
struct MoveLog {
    // Holds the controls handed over for moving, in order, so a test can check both how many moves
    // were asked for and that each was for the form and not for the pager.
    std::vector<TControl*> moved;
    TWindowDragHandler old;
    MoveLog()
    {
        old = SetWindowDragHandler([this](TControl* c, bool move, TWindowEdges) {
            // The same handler also receives drags of the window's edges; those come with move
            // false and are not counted.
            if (move)
                moved.push_back(c);
            return true;
        });
    }
    ~MoveLog() { SetWindowDragHandler(old); }
};

struct ScopedScenic : TRibbonSettingsGuard {
    explicit ScopedScenic(bool On) { SetScenicRibbonFlag(On); }
};

// A shown pager with four tabs and a group over tabs 1 and 2.
struct Band : pagertest::Ribbon {
    Band()
        : Ribbon(600)
    {
        AddAll({ "T60", "T60", "T60", "T60" });
        TTabGroupItem* g = pager->TabGroups().Add();
        g->SetCaption("G40");
        g->SetTabIndexStart(1);
        g->SetTabIndexEnd(2);
        pager->Update();
        // Starting on tab 0 lets a change show: a click on the group goes to its first tab, 1, and
        // a click on tab 3, outside the group, goes to 3.
        pager->SetActivePageIndex(0);
        form.Show();
        testenv::waitUntil([&] { return form.Widget()->isVisible(); });
    }
    // The point is horizontally in the middle and 2 pixels below the top of the group's rectangle.
    // It is worked out on each call, so it follows the current layout.
    QPoint GroupHeader()
    {
        bool shown = false, whole = false;
        TRect r;
        pager->GetTabGroupRect(0, shown, r, whole);
        return { (r.Left + r.Right) / 2, r.Top + 2 };
    }
    // In the caption band, right of the group.
    QPoint Caption() const { return { 560, 5 }; }
    QPoint Tab(int Index) const
    {
        const TRect t = pager->GetTabRect(Index);
        return { (t.Left + t.Right) / 2, (t.Top + t.Bottom) / 2 };
    }
    void Press(Qt::MouseButton B, QPoint At) { QTest::mousePress(pager->Widget(), B, {}, At); }
    void Release(Qt::MouseButton B, QPoint At) { QTest::mouseRelease(pager->Widget(), B, {}, At); }
    void DragTo(QPoint At)
    {
        // A move event has no button of its own, but it must report the left one as held. Without
        // that in the buttons argument it would be a plain move and not a drag.
        QMouseEvent e(QEvent::MouseMove, At, pager->Widget()->mapToGlobal(At), Qt::NoButton, Qt::LeftButton,
            Qt::NoModifier);
        QApplication::sendEvent(pager->Widget(), &e);
    }
    // The offscreen platform keeps a maximized window's size: the test gives it the work area's,
    // as a window manager would.
    void Maximize()
    {
        const TRect work = MonitorOfControl(&form).WorkareaRect;
        form.SetBounds(work.Left, work.Top, work.Width(), work.Height());
        form.SetWindowState(TWindowState::wsMaximized);
        // A failed ASSERT in here leaves just this method and not the test that called it.
        ASSERT_EQ(form.WindowState(), TWindowState::wsMaximized);
        ASSERT_GE(form.Width(), work.Width());
    }
};

} // namespace

TEST(PagerFormMouse, RightPressesOnTheBandWithAndWithoutTheScenicLook)
{
    enum Where { group, caption, tab };
    struct Row {
        const char* name;
        bool scenic;
        Where where;
        bool menu;
        // Read just for the rows without a menu, as the others leave the loop before the release.
        int activeAfterClick; // after the press and the release
    };
    const Row rows[] = {
        { "plain look, group header: the window menu", false, group, true, 0 },
        { "scenic look, group header: a group click", true, group, false, 1 },
        { "scenic look, caption band: the window menu", true, caption, true, 0 },
        { "scenic look, a tab: selected", true, tab, false, 3 },
        { "plain look, a tab: selected", false, tab, false, 3 },
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Set before the band is built, so that the pager is created with this look, and put back
        // after the band has gone.
        ScopedScenic scenic(r.scenic);
        Band b;
        MenuPick pick;
        pick.choose = "Ma&ximize";
        int groupClicks = 0;
        b.pager->OnTabGroupClick = [&](TObject*, int) { ++groupClicks; };
        const QPoint at = r.where == group ? b.GroupHeader() : r.where == caption ? b.Caption() : b.Tab(3);
        // Makes sure that the chosen point meets a group header exactly when the row says so,
        // before anything is pressed.
        ASSERT_EQ(b.pager->TabGroupAtPos(at.x(), at.y()) >= 0, r.where == group);
        b.Press(Qt::RightButton, at);
        // The menu must open on the press, before any release is sent.
        EXPECT_EQ(pick.shown, r.menu ? 1 : 0);
        if (r.menu) {
            EXPECT_EQ(pick.at, b.pager->ClientToScreen({ at.x(), at.y() })) << "opened at the pointer";
            EXPECT_EQ(b.form.WindowState(), TWindowState::wsMaximized) << "the chosen command is carried out";
            continue; // the menu took the release
        }
        EXPECT_EQ(b.form.WindowState(), TWindowState::wsNormal);
        // Without a menu it is the release that completes the click, so the page and the group
        // clicks are compared after it.
        b.Release(Qt::RightButton, at);
        EXPECT_EQ(b.pager->ActivePageIndex(), r.activeAfterClick);
        EXPECT_EQ(groupClicks, r.where == group ? 1 : 0);
    }
}

TEST(PagerFormMouse, AFormGoneWhileItsWindowMenuIsOpenIsNotTouched)
{
    struct Row {
        const char* name;
        bool freeWhileOpen; // else the chosen Close frees it
    };
    const Row rows[]
        = { { "freed while the menu is open", true }, { "closed and freed by the command", false } };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Built by hand and not with the fixture, because this form must be free to go in the
        // middle of the test while nothing else owns it.
        auto* form = new TForm(nullptr);
        form->SetBounds(0, 0, 600, 300);
        form->OnClose = [](TObject*, TCloseAction& Action) { Action = TCloseAction::caFree; };
        auto* pager = new TZuzAdirAdoPager(form);
        pager->TabTextWidth = &pagertest::FakeTextWidth;
        pager->SetParent(form);
        pager->SetBounds(0, 0, 600, 149);
        pager->Loaded();
        form->Show();
        const TAliveToken formAlive = form->AliveToken();
        const TAliveToken pagerAlive = pager->AliveToken();
        MenuPick pick;
        pick.choose = "&Close";
        // Frees the form while the press is still waiting for the menu's answer. The tracker then
        // still returns the Close item, and that command must be dropped.
        if (r.freeWhileOpen)
            pick.then = [&] { Free(form); };
        int closes = 0;
        // Counts the close requests that reach the form. With the form already freed there must be
        // none; in the other row the chosen command causes one, and caFree then frees the form.
        form->OnCloseQuery = [&](TObject*, bool&) { ++closes; };
        QTest::mousePress(pager->Widget(), Qt::RightButton, {}, { 300, 5 });
        EXPECT_EQ(pick.shown, 1);
        // The form and the pager are asked through tokens taken earlier, as both pointers are dead
        // in either row.
        EXPECT_FALSE(formAlive);
        EXPECT_FALSE(pagerAlive);
        EXPECT_EQ(closes, r.freeWhileOpen ? 0 : 1) << "no command reaches a freed form";
        QApplication::processEvents(); // the widgets' deferred deletion
    }
}

TEST(PagerFormMouse, ACaptionDragMovesTheFormUnlessItFillsItsWorkArea)
{
    // The rest runs just where the wanted screen has been set up; otherwise the test ends here
    // without checking anything.
    if (!testenv::RunWithScreens({ { 0, 0, 800, 600 } }))
        return;
    // The work area is 40 pixels lower than the screen, so filling the work area and filling the
    // screen are different things.
    const TScopedWorkAreas areas({ Rect(0, 0, 800, 560) });
    struct Row {
        const char* name;
        bool maximize, canMove, onGroup;
        bool moves;
    };
    const Row rows[] = {
        { "a normal form moves", false, true, false, true },
        { "a maximized form filling its work area stays", true, true, false, false },
        { "CanMove off", false, false, false, false },
        { "a group header is no caption", false, true, true, false },
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Band b;
        MoveLog moves;
        b.pager->SetCanMove(r.canMove);
        if (r.maximize) {
            b.Maximize();
            ASSERT_GE(b.form.Width(), MonitorFromPoint({ 10, 10 }).WorkareaRect.Width() - 10);
        }
        const QPoint from = r.onGroup ? b.GroupHeader() : b.Caption();
        // One pixel past the drag distance, the smallest drag that counts. It goes to the left
        // because the caption point lies near the right end of the band.
        const QPoint to = from + QPoint(-(DragDistance() + 1), 0);
        b.Press(Qt::LeftButton, from);
        EXPECT_TRUE(moves.moved.empty()) << "the press alone moves nothing";
        b.DragTo(to);
        // The whole list is compared, so a second move or a move of the pager instead of its form
        // would fail too.
        EXPECT_EQ(moves.moved, r.moves ? std::vector<TControl*> { &b.form } : std::vector<TControl*> {});
        b.Release(Qt::LeftButton, to);
    }
}

TEST(PagerFormMouse, OnlyADragPastTheDragDistanceMovesAndADoubleClickTogglesMaximized)
{
    if (!testenv::RunWithScreens({ { 0, 0, 800, 600 } }))
        return;
    const TScopedWorkAreas areas({ Rect(0, 0, 800, 560) });
    const int d = DragDistance();
    ASSERT_GT(d, 0);
    enum Step { press, release, drag, doubleClick };
    struct Action {
        Step step;
        // Offsets count from the caption point and not from the step before, so two drags in one
        // row do not add up.
        QPoint by; // from the caption point
    };
    struct Row {
        const char* name;
        bool maximized;
        std::vector<Action> actions;
        int moves;
        TWindowState after;
    };
    // With d as the drag distance, d on both axes at once is still a click, so the axes are judged
    // separately and the limit itself does not count; d + 1 on either axis is a drag. The further
    // drag to d + 30 in the same press must not ask for a second move.
    const Row rows[] = {
        { "press and release inside the distance: a click", false,
            { { press, {} }, { drag, { d, -d } }, { drag, { -d, d } }, { release, { -d, d } } }, 0,
            TWindowState::wsNormal },
        { "drag past it across: one move", false,
            { { press, {} }, { drag, { d + 1, 0 } }, { drag, { d + 30, 0 } }, { release, { d + 30, 0 } } }, 1,
            TWindowState::wsNormal },
        { "drag past it down: one move", false,
            { { press, {} }, { drag, { 0, d + 1 } }, { release, { 0, d + 1 } } }, 1, TWindowState::wsNormal },
        { "a drag after the release: nothing", false,
            { { press, {} }, { release, {} }, { drag, { d + 5, 0 } } }, 0, TWindowState::wsNormal },
        { "double click on a normal form: maximized", false, { { doubleClick, {} }, { drag, { d + 5, 0 } } },
            0, TWindowState::wsMaximized },
        { "double click on a maximized form: restored", true, { { doubleClick, {} }, { drag, { d + 5, 0 } } },
            0, TWindowState::wsNormal },
        { "two double clicks: back as it was", false, { { doubleClick, {} }, { doubleClick, {} } }, 0,
            TWindowState::wsNormal },
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Band b;
        // Taken before a possible Maximize(), so it holds the form's place as the band made it.
        const TRect before = Rect(b.form.Left(), b.form.Top(), b.form.Width(), b.form.Height());
        if (r.maximized)
            b.Maximize();
        // Made after the form is set up, so the list holds just what the row's steps cause.
        MoveLog moves;
        const QPoint c = b.Caption();
        for (const Action& a : r.actions) {
            const QPoint at = c + a.by;
            switch (a.step) {
            case press:
                b.Press(Qt::LeftButton, at);
                break;
            case release:
                b.Release(Qt::LeftButton, at);
                break;
            case drag:
                b.DragTo(at);
                break;
            case doubleClick:
                QTest::mouseDClick(b.pager->Widget(), Qt::LeftButton, {}, at);
                break;
            }
        }
        EXPECT_EQ(static_cast<int>(moves.moved.size()), r.moves);
        for (TControl* moved : moves.moved) {
            EXPECT_EQ(moved, &b.form);
        }
        EXPECT_EQ(b.form.WindowState(), r.after);
        // The bounds can be compared just where the form began and ended normal and no move was
        // asked for; maximizing would have changed them.
        if (r.moves == 0 && !r.maximized && r.after == TWindowState::wsNormal) {
            EXPECT_EQ(Rect(b.form.Left(), b.form.Top(), b.form.Width(), b.form.Height()), before)
                << "nothing moved the form";
        }
    }
}

TEST(PagerFormMouse, DraggingAMaximizedFormOutRestoresItUnderThePointer)
{
    if (!testenv::RunWithScreens({ { 0, 0, 800, 600 } }))
        return;
    const TScopedWorkAreas areas({ Rect(0, 0, 800, 560) });
    struct Row {
        const char* name;
        bool officeTones;
        TGroupStyle style;
        bool aeroFrames;
        // In pixels, straight down. 3 is the smallest pull that takes the form out and 2 is not
        // enough, a limit of its own and not the one asked of DragDistance() in the tests above.
        int dragBy;
        // Two results, because restoring the form does not have to lead to placing and moving it:
        // the row with classic groups and glass frames stops after the restore.
        bool restored, placedAndMoved;
    };
    const Row rows[] = {
        { "Office tones: restored under the pointer and moved", true, TGroupStyle::gsOffice2013, true, 3,
            true, true },
        { "Office tones, 2 pixels: no drag yet", true, TGroupStyle::gsOffice2013, true, 2, false, false },
        { "Office tones, classic groups with glass frames: only restored", true, TGroupStyle::gsClassic, true,
            3, true, false },
        { "no glass frames: restored under the pointer and moved", false, TGroupStyle::gsClassic, false, 3,
            true, true },
        { "styler look with glass frames: the press is forgotten", false, TGroupStyle::gsClassic, true, 3,
            false, false },
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        TRibbonSettingsGuard settings;
        // Set between the guard and the band: the old value is put back at the end, and the pager
        // is built with this one.
        ToolBarUnit().AeroFramesAllowed = r.aeroFrames;
        {
            Band b;
            // The tones are given before the form is maximized, so the press already meets the
            // pager in the look that the row names.
            if (r.officeTones) {
                TOfficeTones tones;
                tones.Buttons = tones.Tab = tones.Pager = MakeFlatColorTones(true, 0x00A0522D, clNone);
                b.pager->SetOfficeTones(tones, r.style);
            }
            b.Maximize();
            MoveLog moves;
            const QPoint from = b.Caption();
            b.Press(Qt::LeftButton, from);
            ASSERT_TRUE(moves.moved.empty()) << "a maximized form filling its work area does not move";
            const QPoint to = from + QPoint(0, r.dragBy);
            // Worked out before the drag, because the drag restores and moves the form, and the
            // same client point would then give another place on the screen.
            const TPoint screen = b.pager->ClientToScreen({ to.x(), to.y() });
            b.DragTo(to);
            EXPECT_EQ(b.form.WindowState(), r.restored ? TWindowState::wsNormal : TWindowState::wsMaximized);
            if (r.placedAndMoved) {
                // The form is put so that the pointer is 10 below its top and half the pager's
                // width from its left. A pointer at screen y 8 thus gives a top of -2. The pager's
                // width is the one it has after the restore.
                EXPECT_EQ(b.form.Top(), screen.Y - 10);
                EXPECT_EQ(b.form.Left(), screen.X - b.pager->Width() / 2);
                EXPECT_EQ(moves.moved, std::vector<TControl*> { &b.form });
            } else {
                EXPECT_TRUE(moves.moved.empty());
            }
            b.Release(Qt::LeftButton, to);
        }
    }
}

TEST(PagerFormMouse, TheCaptionButtonsFollowTheFormsWindowStateAtTheNextPaint)
{
    Band b;
    TDizGlowButton* max = b.pager->CaptionMaxButton();
    ASSERT_NE(max, nullptr);
    // The proper place is remembered before the button is pushed out of it, to compare with after
    // the state has changed.
    const int left = max->Left();
    max->SetLeft(0); // out of place, so that a new placing shows
    // Grabbing the widget forces a paint at once. Here the window state has not changed, so the
    // paint must leave the button at 0.
    b.pager->Widget()->grab();
    EXPECT_EQ(max->Left(), 0) << "the same state: left as they are";
    b.form.SetWindowState(TWindowState::wsMaximized);
    b.pager->Widget()->grab();
    // Maximizing does not change the form's size on the offscreen platform, so the new placing
    // brings the button back to the same left edge.
    EXPECT_EQ(max->Left(), left);
    // Pushed out of place again while the form stays maximized. The next paint must not place it
    // anew, which shows that the pager remembers the state it last placed the buttons for.
    max->SetLeft(0);
    b.pager->Widget()->grab();
    EXPECT_EQ(max->Left(), 0) << "once per change";
}
