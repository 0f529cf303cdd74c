/*
 * Drives a form's window commands by mouse presses on its edges and caption, by WM_SYSCOMMAND and
 * by the system menu. Some drag tests install DragLog's handler, which records the requested move
 * or edges and reports the drag as started; others install none, so the window itself follows the
 * pointer. Menu tests swap the tracker for MenuLog, except where the real menu is opened. Handler
 * and tracker are not tied to one form, so whoever replaces them must put the previous one back.
 * Expected geometry counts on a frameless form of 400 by 300 at (100, 100).
 */
#include "platform/forms/ControlMessages.h"
#include "platform/forms/CustomControl.h"
#include "platform/forms/Form.h"
#include "platform/forms/Menus.h"
#include "platform/forms/SystemMenu.h"
#include "platform/forms/WindowResize.h"

#include "FramelessForm.h"
#include "QtMessageGuard.h"
#include "TestEnv.h"

#include <QApplication>
#include <QGuiApplication>
#include <QStyleHints>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace plat;

namespace {

// Records the moves and resizes started, in place of the window system.
struct DragLog {
    std::vector<std::string> drags;
    TWindowDragHandler old;
    DragLog()
    {
        // The handler captures this, so the log must stay at its address while installed. The
        // previous handler is kept for the destructor.
        old = SetWindowDragHandler([this](TControl*, bool move, TWindowEdges edges) {
            std::string s = move ? "move" : "size";
            // Letters follow this fixed order whatever the order of the flags, so the bottom-right
            // corner reads "sizeRB" and the top-left one "sizeLT". A move that carried edges would
            // show as extra letters after "move".
            for (const auto& [edge, letter] :
                { std::pair { weLeft, 'L' }, { weTop, 'T' }, { weRight, 'R' }, { weBottom, 'B' } })
                if (edges & edge)
                    s += letter;
            drags.push_back(s);
            // Reports the drag as taken over, so the window stays where it is and the form does
            // not start following the pointer.
            return true;
        });
    }
    // Needed before the log goes away, as the installed handler still points to it.
    ~DragLog() { SetWindowDragHandler(old); }
};

// A control over the caption that lets its 5-pixel edges through to the form.
class Pager : public TCustomControl {
public:
    explicit Pager(TComponent* owner)
        : TCustomControl(owner)
    {
        // Counts the presses that reach the pager as its own; one on its transparent edge should
        // go to the form and leave this at 0.
        OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) { ++presses; };
    }
    int HitTest(int X, int Y) const override
    {
        // With the scene's 200 by 60 pager, X from 0 to 4 and 195 to 199 and Y from 0 to 4 and 55
        // to 59 count as edge.
        const bool edge = X < 5 || Y < 5 || X >= Width() - 5 || Y >= Height() - 5;
        return edge ? HTTRANSPARENT : HTCLIENT;
    }
    int presses = 0;
};

struct FramelessScene {
    testforms::FramelessForm form;
    Pager* pager = nullptr;
    FramelessScene()
    {
        pager = new Pager(&form);
        pager->SetParent(&form);
        // Reaches up to the form's top edge and covers the caption from x 100 to 299, so one point
        // can concern the pager, the caption and the sizing edge.
        pager->SetBounds(100, 0, 200, 60);
        form.Show();
    }
    // Mouse events go to the native window rather than to a widget, so finding the control under
    // the pointer is part of the test. The handle exists once the form has been shown.
    QWindow* handle() const { return form.Widget()->windowHandle(); }
};

} // namespace

TEST(WindowDrag, ALeftPressAsksTheControlUnderThePointerThenTheForm)
{
    struct Row {
        QPoint at;
        Qt::MouseButton button;
        const char* drag; // "" for none
        int pagerPresses;
    };
    // Points are in the form's coordinates; the pager sees them less 100 in x. So (200, 15) is
    // (100, 15) inside it, while (102, 15) is (2, 15), on its transparent left edge, and falls
    // through to the caption.
    const std::vector<Row> rows {
        { { 200, 150 }, Qt::LeftButton, "", 0 }, // the form's client area
        { { 2, 150 }, Qt::LeftButton, "sizeL", 0 }, { { 398, 150 }, Qt::LeftButton, "sizeR", 0 },
        { { 200, 298 }, Qt::LeftButton, "sizeB", 0 }, { { 398, 298 }, Qt::LeftButton, "sizeRB", 0 },
        { { 1, 1 }, Qt::LeftButton, "sizeLT", 0 },
        { { 50, 15 }, Qt::LeftButton, "move", 0 }, // the form's caption
        { { 200, 15 }, Qt::LeftButton, "", 1 }, // inside the pager: its own
        { { 200, 2 }, Qt::LeftButton, "sizeT", 0 }, // the pager's edge lets the form's top edge through
        { { 102, 15 }, Qt::LeftButton, "move", 0 }, // ... and the caption beside it
        { { 50, 15 }, Qt::RightButton, "", 0 }, // only the left button drags
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.at.x()) + "," + std::to_string(r.at.y()));
        // Declared before the scene so that the handler stays installed until the form is
        // destroyed.
        DragLog log;
        FramelessScene s;
        QTest::mousePress(s.handle(), r.button, Qt::NoModifier, r.at);
        QTest::mouseRelease(s.handle(), r.button, Qt::NoModifier, r.at);
        // An empty text stands for no drag at all, so it becomes an empty list and not a list
        // holding one empty string.
        EXPECT_EQ(log.drags, r.drag[0] ? std::vector<std::string> { r.drag } : std::vector<std::string> {});
        EXPECT_EQ(s.pager->presses, r.pagerPresses);
    }
}

TEST(WindowDrag, WithoutAWindowSystemDragTheWindowFollowsThePointerUntilTheRelease)
{
    struct Row {
        const char* name;
        QPoint press;
        QPoint travel;
        TRect bounds; // left, top, right, bottom afterwards
    };
    // An edge drag changes its own side only: the right edge goes from 500 to 540 and the 99
    // pixels down are ignored. For the top edge the bottom stays at 400 and the height stops at
    // 350, which puts the top at 50 instead of -200.
    const std::vector<Row> rows {
        { "caption", { 50, 15 }, { 30, 20 }, Rect(130, 120, 530, 420) },
        { "right edge", { 398, 150 }, { 40, 99 }, Rect(100, 100, 540, 400) },
        { "left edge", { 2, 150 }, { -20, 0 }, Rect(80, 100, 500, 400) },
        { "bottom-right corner", { 398, 298 }, { -50, 25 }, Rect(100, 100, 450, 425) },
        { "top edge past the maximum", { 200, 2 }, { 0, -300 }, Rect(100, 50, 500, 400) },
    };
    // The pointer runs ahead of the edge it drags, out of the window.
    const testenv::ScopedQtMessageAllowance outside(
        "occurs outside target window", "the pointer drags the window's edge behind it");
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        FramelessScene s;
        // Only the last row reaches this limit; the bottom-right corner ends at a height of 325.
        s.form.Constraints().SetMaxHeight(350);
        // Taken in screen coordinates before anything moves. The window shifts under the pointer
        // during the drag, so moveTo converts back to window coordinates at the time of each step.
        const QPoint start = s.form.Widget()->mapToGlobal(r.press);
        const auto moveTo
            = [&](QPoint global) { QTest::mouseMove(s.handle(), s.handle()->mapFromGlobal(global)); };
        QTest::mousePress(s.handle(), Qt::LeftButton, Qt::NoModifier, r.press);
        // Two steps, so that a drag which added the whole travel anew at each move would end in
        // the wrong place.
        moveTo(start + r.travel / 2);
        moveTo(start + r.travel);
        // Converted only after the last move, because the same screen point now has other window
        // coordinates.
        const QPoint end = s.handle()->mapFromGlobal(start + r.travel);
        QTest::mouseRelease(s.handle(), Qt::LeftButton, Qt::NoModifier, end);
        EXPECT_EQ(
            Rect(s.form.Left(), s.form.Top(), s.form.Left() + s.form.Width(), s.form.Top() + s.form.Height()),
            r.bounds);
        // After the release the pointer no longer drags the window.
        moveTo(start + r.travel + QPoint(50, 50));
        EXPECT_EQ(s.form.Left(), r.bounds.Left);
        EXPECT_EQ(s.form.Width(), r.bounds.Width());
        // Holds for the top edge row too, where the press lands on the pager's transparent edge.
        EXPECT_EQ(s.pager->presses, 0);
    }
}

TEST(WindowDrag, AMoveStartedAfterThePointerLeftThePressHoldsTheWindowWhereItWasPressed)
{
    struct Row {
        const char* name;
        bool placedAnew; // the window moves to (300, 300) before the move starts
        QPoint at; // the window afterwards
    };
    // Pressed inside the pager (no drag of its own), dragged 20 pixels, then the move starts and
    // the pointer goes on to 50 and then 60 pixels right of the press.
    const std::vector<Row> rows {
        { "held where it was pressed: the whole travel", false, { 160, 110 } },
        { "placed anew: from the pointer's next place on", true, { 310, 305 } },
    };
    // The platform's drag threshold has to be the host's own.
    EXPECT_EQ(DragDistance(), QGuiApplication::styleHints()->startDragDistance());
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        FramelessScene s;
        // Inside the pager's client area, so the press belongs to the pager and the form starts no
        // drag from it.
        const QPoint press(200, 15);
        const QPoint start = s.form.Widget()->mapToGlobal(press);
        const auto moveTo
            = [&](QPoint global) { QTest::mouseMove(s.handle(), s.handle()->mapFromGlobal(global)); };
        QTest::mousePress(s.handle(), Qt::LeftButton, Qt::NoModifier, press);
        moveTo(start + QPoint(20, 0));
        ASSERT_EQ(s.form.Left(), 100) << "the pager's press drags nothing";
        // Moving the window after the press makes the pressed point useless as an anchor, which is
        // what the second row tests.
        if (r.placedAnew)
            s.form.SetBounds(300, 300, s.form.Width(), s.form.Height());
        ASSERT_TRUE(StartWindowMove(&s.form));
        moveTo(start + QPoint(50, 5));
        moveTo(start + QPoint(60, 10));
        // Undisturbed, the window gets the full (60, 10) from the press: (160, 110). Placed anew,
        // the move to (50, 5) only sets the anchor and the next one adds (10, 5) to (300, 300):
        // (310, 305).
        EXPECT_EQ(QPoint(s.form.Left(), s.form.Top()), r.at);
        // Ends the press, so the next row does not begin with the button still held.
        QTest::mouseRelease(s.handle(), Qt::LeftButton, Qt::NoModifier, s.handle()->mapFromGlobal(start));
    }
}

TEST(WindowDrag, StartedFromTheWindowMenuTheWindowFollowsThePointerUntilAClick)
{
    testforms::FramelessForm form;
    form.Show();
    QWindow* handle = form.Widget()->windowHandle();
    const auto moveTo = [&](QPoint global) { QTest::mouseMove(handle, handle->mapFromGlobal(global)); };
    const QPoint start = form.Widget()->mapToGlobal(QPoint(200, 150));
    // Puts the pointer at a known place over the window before the command arrives.
    moveTo(start);
    form.Perform(WM_SYSCOMMAND, SC_MOVE, 0);
    // No button is held: the travel counts from the pointer's first move.
    moveTo(start + QPoint(10, 5));
    EXPECT_EQ(QPoint(form.Left(), form.Top()), QPoint(100, 100));
    // Counted from the anchor at (10, 5), the travel is (20, 20), which takes the window from
    // (100, 100) to (120, 120).
    moveTo(start + QPoint(30, 25));
    EXPECT_EQ(QPoint(form.Left(), form.Top()), QPoint(120, 120));
    // With no button held there is no release to wait for, so a click has to end the drag; the
    // move after it must change nothing.
    QTest::mouseClick(handle, Qt::LeftButton, Qt::NoModifier, handle->mapFromGlobal(start + QPoint(30, 25)));
    moveTo(start + QPoint(60, 60));
    EXPECT_EQ(QPoint(form.Left(), form.Top()), QPoint(120, 120));
    EXPECT_EQ(QSize(form.Width(), form.Height()), QSize(400, 300));
}

TEST(WindowDrag, SizeGripDragsTheBottomRightCornerOfTheControlsWindow)
{
    DragLog log;
    FramelessScene s;
    // The pager is only a child: the request has to be passed on for the window it sits in.
    EXPECT_TRUE(StartSizeGripDrag(s.pager));
    EXPECT_TRUE(StartWindowMove(s.pager));
    // No edges, or no control, is refused before the handler is asked, so the log below holds just
    // the two accepted drags.
    EXPECT_FALSE(StartWindowResize(s.pager, 0));
    EXPECT_FALSE(StartWindowMove(nullptr));
    EXPECT_EQ(log.drags, (std::vector<std::string> { "sizeRB", "move" }));
    // Laid out right to left the grip sits in the bottom-left corner, and drags that one.
    s.form.Widget()->setLayoutDirection(Qt::RightToLeft);
    EXPECT_TRUE(StartSizeGripDrag(s.pager));
    EXPECT_EQ(log.drags.back(), "sizeLB");
}

TEST(SystemCommand, CarriesOutTheSixWindowCommands)
{
    struct Row {
        const char* name;
        Qt::WindowStates before;
        WPARAM command;
        TWindowState after;
        bool visible;
        const char* drag;
    };
    const Qt::WindowStates normal = Qt::WindowNoState;
    // Restoring a window that is both minimized and maximized goes back one step, to maximized.
    // The move with low bits set must be recognised like the plain one, so the command cannot be
    // compared as a whole.
    const std::vector<Row> rows {
        { "maximize", normal, SC_MAXIMIZE, TWindowState::wsMaximized, true, "" },
        { "minimize", normal, SC_MINIMIZE, TWindowState::wsMinimized, true, "" },
        { "restore from maximized", Qt::WindowMaximized, SC_RESTORE, TWindowState::wsNormal, true, "" },
        { "restore from minimized", Qt::WindowMinimized, SC_RESTORE, TWindowState::wsNormal, true, "" },
        { "restore a maximized window from minimized", Qt::WindowMaximized | Qt::WindowMinimized, SC_RESTORE,
            TWindowState::wsMaximized, true, "" },
        { "move", normal, SC_MOVE, TWindowState::wsNormal, true, "move" },
        { "move by the caption (low bits set)", normal, SC_MOVE | 2, TWindowState::wsNormal, true, "move" },
        { "size", normal, SC_SIZE, TWindowState::wsNormal, true, "sizeRB" },
        { "close", normal, SC_CLOSE, TWindowState::wsNormal, false, "" },
        { "another command", normal, 0xF100, TWindowState::wsNormal, true, "" },
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Lets the move and size commands be seen as requests; without it they would start a drag
        // that waits for the pointer.
        DragLog log;
        TForm form(nullptr);
        form.SetBounds(50, 50, 300, 200);
        form.Show();
        // Set after the show, so the command meets a visible window already in its starting state.
        form.Widget()->setWindowState(r.before);
        form.Perform(WM_SYSCOMMAND, r.command, 0);
        EXPECT_EQ(form.WindowState(), r.after);
        // Closing must hide the form without freeing it, since it lives on the stack of this loop.
        EXPECT_EQ(form.Visible(), r.visible);
        EXPECT_EQ(log.drags, r.drag[0] ? std::vector<std::string> { r.drag } : std::vector<std::string> {});
    }
    TForm form(nullptr);
    // The result tells whether the command was one of those carried out; an unknown one is left to
    // the caller.
    EXPECT_FALSE(form.SystemCommand(0xF100));
    EXPECT_TRUE(form.SystemCommand(SC_MAXIMIZE));
}

namespace {

// Takes the shown menu's items and chooses one, as the user would.
struct MenuLog {
    std::vector<std::string> captions;
    std::vector<bool> enabled;
    QPoint at;
    int choose = -1; // the item index, -1 for none
    TSystemMenuTracker old;
    MenuLog()
    {
        // Stands in for the popup, so no menu opens and the call returns at once. As in DragLog,
        // the captured this requires the destructor to restore the previous tracker.
        old = SetSystemMenuTracker([this](TPopupMenu& menu, int x, int y) -> TMenuItem* {
            at = { x, y };
            for (int i = 0; i < menu.Items()->Count(); ++i) {
                TMenuItem* item = menu.Items()->Items(i);
                captions.push_back(item->Caption);
                enabled.push_back(item->Enabled);
            }
            // Hands back the item even if it is disabled or the line, so turning those into no
            // command is left to TrackSystemMenu. The index is not checked here and must lie
            // within the menu.
            return choose >= 0 ? menu.Items()->Items(choose) : nullptr;
        });
    }
    ~MenuLog() { SetSystemMenuTracker(old); }
};

} // namespace

TEST(SystemMenu, ItemsAreEnabledByTheWindowsStateBorderAndIcons)
{
    struct Row {
        const char* name;
        TFormBorderStyle border;
        TBorderIcons icons;
        Qt::WindowStates state;
        // Restore, Move, Size, Minimize, Maximize, line, Close
        std::vector<bool> enabled;
    };
    // The default value has all icons on. In the rows that list them, the second flag is minimize
    // and the third maximize.
    const TBorderIcons all;
    // The border decides on Size and the icons on Minimize and Maximize, but a dialog or tool
    // window loses those two even with all icons on. The line counts as an enabled item in all
    // rows.
    const std::vector<Row> rows {
        { "sizeable, normal", TFormBorderStyle::bsSizeable, all, Qt::WindowNoState,
            { false, true, true, true, true, true, true } },
        { "sizeable, maximized", TFormBorderStyle::bsSizeable, all, Qt::WindowMaximized,
            { true, false, false, true, false, true, true } },
        { "sizeable, minimized", TFormBorderStyle::bsSizeable, all, Qt::WindowMinimized,
            { true, false, false, false, true, true, true } },
        { "single border", TFormBorderStyle::bsSingle, all, Qt::WindowNoState,
            { false, true, false, true, true, true, true } },
        { "dialog", TFormBorderStyle::bsDialog, all, Qt::WindowNoState,
            { false, true, false, false, false, true, true } },
        { "sizeable tool window", TFormBorderStyle::bsSizeToolWin, all, Qt::WindowNoState,
            { false, true, true, false, false, true, true } },
        { "no minimize or maximize icon", TFormBorderStyle::bsSizeable, { true, false, false },
            Qt::WindowNoState, { false, true, true, false, false, true, true } },
        { "frameless, drawing its own frame", TFormBorderStyle::bsNone, { true, true, false },
            Qt::WindowNoState, { false, true, true, true, false, true, true } },
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        MenuLog log;
        TForm form(nullptr);
        form.SetBorderStyle(r.border);
        form.SetBorderIcons(r.icons);
        form.Show();
        form.Widget()->setWindowState(r.state);
        // Nothing is chosen, so the answer is 0; the position must reach the tracker unchanged.
        EXPECT_EQ(TrackSystemMenu(&form, 30, 40), 0u);
        EXPECT_EQ(log.captions,
            (std::vector<std::string> {
                "&Restore", "&Move", "&Size", "Mi&nimize", "Ma&ximize", "-", "&Close" }));
        EXPECT_EQ(log.enabled, r.enabled);
        EXPECT_EQ(log.at, QPoint(30, 40));
    }
}

TEST(SystemMenu, AnswersTheChosenEnabledCommandOrZero)
{
    struct Row {
        int choose;
        WPARAM command;
    };
    // A normal sizeable window: Restore is disabled.
    const std::vector<Row> rows {
        { 0, 0 },
        { 1, SC_MOVE },
        { 2, SC_SIZE },
        { 3, SC_MINIMIZE },
        { 4, SC_MAXIMIZE },
        { 5, 0 },
        { 6, SC_CLOSE },
        { -1, 0 },
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.choose);
        MenuLog log;
        log.choose = r.choose;
        TForm form(nullptr);
        form.Show();
        EXPECT_EQ(TrackSystemMenu(&form, 0, 0), r.command);
        // Only answered: the window is as it was.
        EXPECT_EQ(form.WindowState(), TWindowState::wsNormal);
        EXPECT_TRUE(form.Visible());
    }
    // No MenuLog is installed at this point, so a missing form has to be answered without opening
    // the real, modal menu.
    EXPECT_EQ(TrackSystemMenu(nullptr, 0, 0), 0u);
}

TEST(SystemMenu, TheDefaultTrackerPopsTheMenuUpAndAnswersTheClickedItem)
{
    TForm form(nullptr);
    form.SetBounds(40, 40, 300, 200);
    form.Show();
    // The menu is modal: the click comes from the event loop while it is open.
    QWidget* open = nullptr;
    // Looks for a visible QMenu among the top-level widgets, and reports false while there is none
    // so that poll can try again.
    const auto pick = [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->inherits("QMenu"))
                open = w;
        if (!open)
            return false;
        QTest::keyClick(open, Qt::Key_Down);
        QTest::keyClick(open, Qt::Key_Return);
        return true;
    };
    // A std::function because the lambda passes itself on to the next timer. It refers to locals
    // of this test, which stay valid because TrackSystemMenu returns only once the menu is closed.
    std::function<void()> poll = [&] {
        if (!pick())
            QTimer::singleShot(10, poll);
    };
    // Has to be scheduled before TrackSystemMenu, which does not return until an item is picked.
    QTimer::singleShot(0, poll);
    // Restore is disabled, so the first Down highlights Move.
    EXPECT_EQ(TrackSystemMenu(&form, 60, 60), SC_MOVE);
    // Shows that a real menu was found. The pointer is only compared, as the menu may be gone by
    // now.
    ASSERT_NE(open, nullptr);
}

TEST(WindowDrag, AHandlerMayPutAnotherInItsPlaceWhileItRuns)
{
    FramelessScene s;
    int calls = 0;
    const TWindowDragHandler old = SetWindowDragHandler([&](TControl*, bool, TWindowEdges) {
        // Replaces the handler that is running. The count after it still uses this handler's
        // captures, so the running copy must stay alive until it returns, and its true is still
        // the answer to the first call.
        SetWindowDragHandler([](TControl*, bool, TWindowEdges) { return false; });
        ++calls;
        return true;
    });
    EXPECT_TRUE(StartWindowMove(&s.form));
    EXPECT_FALSE(StartWindowMove(&s.form)); // the replacement answers now
    EXPECT_EQ(calls, 1);
    // Otherwise the refusing replacement would stay in force for later tests.
    SetWindowDragHandler(old);
}
