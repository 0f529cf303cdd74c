// Glow button input: push, check and group buttons, drags, edges, split and plain drop-downs,
// repeat clicks and the glow steps on injected ticks, keys and accelerators, size states, notes,
// Assign, and buttons freed or throwing inside their own handlers.

#include "ui/controls/DizGlowButton.h"
#include "ui/controls/ShortCutHintWindow.h"

#include "platform/classes/Thread.h"
#include "platform/forms/Application.h"

#include "ControlHost.h"
#include "GlowButtonFixture.h"

#include <QCursor>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace plat;
using controlstest::Host;

namespace {

// Adds a click counter to the shared button fixture. The handler captures this, so the fixture
// must stay where it was built; a test that sets its own OnClick replaces the handler and the
// counter then stays at 0.
struct Fixture : glowtest::ButtonFixture {
    Fixture()
        : ButtonFixture("&Glow")
    {
        button.OnClick = [this](TObject*) { ++clicks; };
    }
    int clicks = 0;
};

// A menu for drop-downs that records where and whether it opened, then closes itself.
struct MenuProbe {
    // Measuring is queued rather than done in OnPopup, so it runs from the event loop once the
    // menu is up and has its place and size. The queued call also closes the menu, which lets the
    // drop-down call return to the test. Both the probe and the button are captured by reference
    // and must outlive that call.
    explicit MenuProbe(TDizGlowButton& b)
        : menu(nullptr)
    {
        auto* item = new TMenuItem(&menu);
        item->Caption = "Item";
        menu.Items()->Add(item);
        menu.OnPopup = [this, &b](TObject*) {
            ++opened;
            component = menu.PopupComponent();
            TThread::Queue([this, &b] {
                // The menu may have no widget, in which case the position and width keep their
                // initial values and the flags are still recorded.
                if (QWidget* w = menu.MenuWidget()) {
                    at = w->pos();
                    width = w->width();
                }
                pressedWhileOpen = b.Pressed();
                droppedWhileOpen = b.DroppedDown();
                menu.CloseMenu();
            });
        };
        b.SetDropDownMenu(&menu);
    }
    TPopupMenu menu;
    int opened = 0;
    TComponent* component = nullptr;
    QPoint at;
    int width = 0;
    bool pressedWhileOpen = false;
    bool droppedWhileOpen = false;
};

TEST(DizGlowButton, DefaultsAndFixedVersion)
{
    TDizGlowButton b(nullptr);
    EXPECT_EQ(b.Width(), 100);
    EXPECT_EQ(b.Height(), 41);
    EXPECT_FALSE(b.TabStop());
    EXPECT_EQ(b.NotesFont()->Name(), "Tahoma");
    EXPECT_EQ(b.NotesFont()->Size(), 8);
    EXPECT_EQ(b.InitRepeatPause, 400);
    EXPECT_EQ(b.RepeatPause, 100);
    EXPECT_EQ(b.ButtonSizeState(), TButtonSizeState::bsLarge);
    EXPECT_EQ(b.ComponentStyle(), TKelStyle::tsCustom);
    EXPECT_TRUE(b.Rounded());
    EXPECT_TRUE(b.WordWrap());
    EXPECT_EQ(b.CommandID, -1);
    // The setter accepts the call but the version stays fixed, so a stored value from elsewhere
    // cannot change what the button reports.
    b.SetVersion("9.9.9.9");
    EXPECT_EQ(b.Version(), "2.4.5.3");
}

// Each row prepares a button, acts on it and states the clicks, Down and State that must remain.
// The button is 100 by 41, so its pixels run from 0 to 99 and from 0 to 40; x = 100 and y = 41 are
// the first positions past the edge.
TEST(DizGlowButton, MouseInputTable)
{
    struct Row {
        const char* name;
        std::function<void(Fixture&)> setup;
        std::function<void(Fixture&)> act;
        int clicks;
        bool down;
        TDizButtonState state;
    };
    auto check = [](Fixture& f) { f.button.Style = TDizButtonStyle::bsCheck; };
    auto checkDown = [](Fixture& f) {
        f.button.Style = TDizButtonStyle::bsCheck;
        f.button.SetDown(true);
    };
    auto group = [](Fixture& f) { f.button.SetGroupIndex(1); };
    // Two separate hit tests show in these rows. At y = 41 a group button still goes down, yet its
    // click is not counted, so the test for going down reaches one row further than the test for
    // clicking. At x = 200 both fail.
    const Row rows[] = {
        { "push: click", {}, [](Fixture& f) { f.Click(); }, 1, false, TDizButtonState::absUp },
        { "push: drag out and back", {},
            [](Fixture& f) {
                f.Press();
                f.Move({ 200, 20 });
                EXPECT_EQ(f.button.State(), TDizButtonState::absUp);
                f.Move({ 20, 20 });
                EXPECT_EQ(f.button.State(), TDizButtonState::absDown);
                f.Release();
            },
            1, false, TDizButtonState::absUp },
        { "push: released outside", {},
            [](Fixture& f) {
                f.Press();
                f.Move({ 200, 20 });
                f.Release({ 200, 20 });
            },
            0, false, TDizButtonState::absUp },
        { "push: released on the right column", {},
            [](Fixture& f) {
                f.Press();
                f.Release({ 100, 20 });
            },
            0, false, TDizButtonState::absUp },
        { "push: released on the bottom row", {},
            [](Fixture& f) {
                f.Press();
                f.Release({ 20, 41 });
            },
            0, false, TDizButtonState::absUp },
        { "check: click puts it down", check, [](Fixture& f) { f.Click(); }, 1, true,
            TDizButtonState::absDown },
        { "check: click puts it up", checkDown, [](Fixture& f) { f.Click(); }, 1, false,
            TDizButtonState::absUp },
        { "check: the press toggles at once", check,
            [](Fixture& f) {
                f.Press();
                // A check button changes on the press, before it is known whether the release will
                // count. The rows released outside therefore rely on the release turning it back:
                // up goes down and up again, down goes up and down again, with no click in either
                // case.
                EXPECT_TRUE(f.button.Down());
                f.Release();
            },
            1, true, TDizButtonState::absDown },
        { "check: up, released outside keeps it up", check,
            [](Fixture& f) {
                f.Press();
                f.Release({ 200, 20 });
            },
            0, false, TDizButtonState::absUp },
        { "check: down, released outside keeps it down", checkDown,
            [](Fixture& f) {
                f.Press();
                EXPECT_FALSE(f.button.Down());
                f.Release({ 200, 20 });
            },
            0, true, TDizButtonState::absDown },
        { "group: click puts it down", group, [](Fixture& f) { f.Click(); }, 1, true,
            TDizButtonState::absExclusive },
        { "group: released on the bottom row goes down without a click", group,
            [](Fixture& f) {
                f.Press();
                f.Release({ 20, 41 });
            },
            0, true, TDizButtonState::absExclusive },
        { "group: released outside stays up", group,
            [](Fixture& f) {
                f.Press();
                f.Release({ 200, 20 });
            },
            0, false, TDizButtonState::absUp },
        { "right button", {},
            [](Fixture& f) {
                QTest::mouseClick(f.W(), Qt::RightButton, {}, { 20, 20 });
            },
            0, false, TDizButtonState::absUp },
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // A new fixture for each row starts the counter at 0 and the button raised, so rows do not
        // depend on their order.
        Fixture f;
        // Rows without preparation hold an empty std::function, and calling one of those throws
        // std::bad_function_call.
        if (r.setup)
            r.setup(f);
        r.act(f);
        EXPECT_EQ(f.clicks, r.clicks);
        EXPECT_EQ(f.button.Down(), r.down);
        EXPECT_EQ(f.button.State(), r.state);
        // Whatever the path, the pressed look must be gone at the end, also when the release fell
        // outside or the button is left down.
        EXPECT_FALSE(f.button.Pressed());
    }
}

TEST(DizGlowButton, GroupButtonsBroadcastAndAllowAllUp)
{
    Fixture f;
    TDizGlowButton second(nullptr);
    // The second button shares the form and the group number with the first; the broadcast reaches
    // it through that common ground.
    second.SetParent(&f.host.form);
    second.SetBounds(120, 10, 100, 41);
    f.button.SetGroupIndex(1);
    second.SetGroupIndex(1);
    f.Click();
    EXPECT_TRUE(f.button.Down());
    QTest::mouseClick(second.Widget(), Qt::LeftButton, {}, { 20, 20 });
    EXPECT_TRUE(second.Down());
    EXPECT_FALSE(f.button.Down()) << "the button-pressed broadcast puts the first up";
    QTest::mouseClick(second.Widget(), Qt::LeftButton, {}, { 20, 20 });
    EXPECT_TRUE(second.Down()) << "a down group button stays down";
    // Code is held to the same rule as the mouse: while AllowAllUp is off, the one button that is
    // down cannot be raised directly, because the group would be left with none down.
    second.SetDown(false);
    EXPECT_TRUE(second.Down());
    second.SetAllowAllUp(true);
    QTest::mouseClick(second.Widget(), Qt::LeftButton, {}, { 20, 20 });
    EXPECT_FALSE(second.Down()) << "with AllowAllUp a second click puts it up";

    // A push button outside a group never stays down.
    TDizGlowButton push(nullptr);
    push.SetDown(true);
    EXPECT_FALSE(push.Down());
}

TEST(DizGlowButton, SplitDropDownOpensOnTheLastThirteenPixels)
{
    struct Row {
        int x;
        int opened;
        int clicks;
    };
    // The split part starts at x = 100 - 13 = 87. A press at 87 or 99 opens the menu without a
    // click, while 86 and 20 act as an ordinary press and click on the release.
    for (const Row r :
        { Row { 100 - 13, 1, 0 }, Row { 99, 1, 0 }, Row { 100 - 14, 0, 1 }, Row { 20, 0, 1 } }) {
        SCOPED_TRACE(r.x);
        Fixture f;
        f.button.SetDropDownButton(true);
        MenuProbe probe(f.button);
        f.Press({ r.x, 20 });
        // When the menu opened, the press has already returned after the menu closed and the
        // button is no longer pressed, so no release is sent for it.
        if (!probe.opened)
            f.Release({ r.x, 20 });
        EXPECT_EQ(probe.opened, r.opened);
        EXPECT_EQ(f.clicks, r.clicks);
        if (r.opened) {
            EXPECT_EQ(probe.component, &f.button);
            // The expected place is the button's bottom left corner, (0, 41), turned into screen
            // coordinates, since the probe records the position of a top-level menu window.
            const TPoint below = f.button.ClientToScreen({ 0, 41 });
            EXPECT_EQ(probe.at, QPoint(below.X, below.Y)) << "under the left edge";
            EXPECT_TRUE(probe.droppedWhileOpen);
            EXPECT_FALSE(probe.pressedWhileOpen) << "a split button shows its part, not the pressed look";
            EXPECT_FALSE(f.button.DroppedDown());
            EXPECT_FALSE(f.button.Pressed());
        }
    }
}

TEST(DizGlowButton, HoverOverTheDropDownPartFollowsTheLastTwelvePixels)
{
    Fixture f;
    f.button.SetDropDownButton(true);
    // The hover zone is one pixel narrower than the zone that opens the menu on a press: 88 counts
    // as inside and 87 does not, although a press at 87 drops the menu down. Keep the two limits
    // apart when changing either.
    for (const auto& [x, in] : { std::pair { 100 - 12, true }, std::pair { 99, true },
             std::pair { 100 - 13, false }, std::pair { 10, false } }) {
        // No button is held during the move, so this is plain hovering and not a drag.
        f.Move({ x, 20 }, Qt::NoButton);
        EXPECT_EQ(f.button.InDropDownPart(), in) << x;
    }
    // With the part at the bottom, y decides and x no longer matters: in a height of 41, y = 29 is
    // inside and 28 is outside, even at x = 10.
    f.button.SetDropDownPosition(TDropDownPosition::dpBottom);
    f.Move({ 10, 41 - 12 }, Qt::NoButton);
    EXPECT_TRUE(f.button.InDropDownPart());
    f.Move({ 10, 41 - 13 }, Qt::NoButton);
    EXPECT_FALSE(f.button.InDropDownPart());
}

TEST(DizGlowButton, PlainDropDownOpensOnEveryPressAndStaysPressedWhileOpen)
{
    Fixture f;
    f.button.SetDropDownButton(true);
    f.button.DropDownSplit = false;
    MenuProbe probe(f.button);
    int dropDowns = 0;
    f.button.OnDropDown = [&](TObject*) { ++dropDowns; };
    // The second round shows that closing the menu resets the button fully. No release comes
    // between the presses, so a leftover pressed or dropped state would keep the second one from
    // opening the menu.
    for (int i = 1; i <= 2; ++i) {
        f.Press({ 20, 20 });
        EXPECT_EQ(probe.opened, i);
        EXPECT_TRUE(probe.pressedWhileOpen);
        EXPECT_TRUE(probe.droppedWhileOpen);
        EXPECT_FALSE(f.button.Pressed());
    }
    EXPECT_EQ(dropDowns, 2);
    EXPECT_EQ(f.clicks, 0);

    // In a group the press does not drop the menu.
    f.button.SetGroupIndex(1);
    f.Click();
    EXPECT_EQ(probe.opened, 2);
    EXPECT_EQ(f.clicks, 1);
}

// Compares the place where the menu really opened with the point the button should ask for. The
// direction picks the corner of the button, and the alignment decides which part of the menu goes
// on that point.
TEST(DizGlowButton, MenuAlignmentAndDirectionMoveThePopupPoint)
{
    struct Row {
        TDropDownDirection direction;
        TPopupAlignment alignment;
        TPoint client; // the popup point in the button's coordinates before the alignment
        int extra;
    };
    // With right alignment the point moves by the full button width, 0 + 100, and the menu's right
    // edge goes there; centred, it moves by half, 50, and the menu's middle goes there. ddUp
    // expects the same point as ddDown.
    const Row rows[] = {
        { TDropDownDirection::ddDown, TPopupAlignment::paLeft, { 0, 41 }, 0 },
        { TDropDownDirection::ddRight, TPopupAlignment::paLeft, { 100, 0 }, 0 },
        { TDropDownDirection::ddUp, TPopupAlignment::paLeft, { 0, 41 }, 0 },
        { TDropDownDirection::ddDown, TPopupAlignment::paRight, { 0, 41 }, 100 },
        { TDropDownDirection::ddDown, TPopupAlignment::paCenter, { 0, 41 }, 50 },
    };
    for (const Row& r : rows) {
        Fixture f;
        f.button.SetDropDownDirection(r.direction);
        MenuProbe probe(f.button);
        probe.menu.Alignment = r.alignment;
        f.button.DoDropDown();
        ASSERT_EQ(probe.opened, 1);
        const TPoint p = f.button.ClientToScreen(r.client);
        const int x = p.X + r.extra; // Popup's X: the menu puts its left edge, right edge or middle there
        // The probe knows the menu's left edge and width, so the edge that matters is worked out
        // from them. For a centred menu 10 wide at x = 45 it is 45 + 5 = 50.
        const int edge = r.alignment == TPopupAlignment::paLeft ? probe.at.x()
            : r.alignment == TPopupAlignment::paRight           ? probe.at.x() + probe.width
                                                                : probe.at.x() + probe.width / 2;
        // Halving an odd width in whole numbers can shift the middle by a pixel, which the
        // tolerance of 1 takes up.
        EXPECT_NEAR(edge, x, 1);
        EXPECT_EQ(probe.at.y(), p.Y);
        EXPECT_EQ(f.button.State(), TDizButtonState::absUp);
    }
}

// Time moves only through the injected ticks, so the limits can be tested to the millisecond. The
// clicks fall at 400, 500, 600, 700 and 800 ms after the press.
TEST(DizGlowButton, RepeatClicksAfterFourHundredThenEveryHundredMilliseconds)
{
    Fixture f;
    f.button.RepeatClick = true;
    f.Press();
    f.ticks.Advance(399);
    EXPECT_EQ(f.clicks, 0);
    f.ticks.Advance(1);
    EXPECT_EQ(f.clicks, 1);
    f.ticks.Advance(99);
    EXPECT_EQ(f.clicks, 1);
    f.ticks.Advance(1);
    EXPECT_EQ(f.clicks, 2);
    // Advancing 300 ms in one go must deliver each of the three 100 ms ticks it spans, which takes
    // the count from 2 to 5.
    f.ticks.Advance(300);
    EXPECT_EQ(f.clicks, 5);
    // The same timer serves both pauses: after the first repeat its interval has changed from
    // InitRepeatPause to RepeatPause.
    EXPECT_EQ(f.ticks.IntervalOf(*f.button.RepeatTimer()), 100u);
    f.Release();
    EXPECT_EQ(f.clicks, 6) << "the release clicks once more";
    f.ticks.Advance(1000);
    EXPECT_EQ(f.clicks, 6);
    EXPECT_FALSE(f.button.RepeatTimer()->Running());

    // Dragged off, the pressed look ends and so do the repeats.
    f.Enter();
    f.Press();
    f.Move({ 200, 20 });
    // The leave is sent by hand after the drag. The 1000 ms that follow would have given seven
    // clicks (400, then every 100) had the repeats gone on, so an unchanged 6 shows they stopped.
    f.button.Perform(CM_MOUSELEAVE, 0, 0);
    f.ticks.Advance(1000);
    EXPECT_EQ(f.clicks, 6);
    f.Release({ 200, 20 });
}

TEST(DizGlowButton, AThrowingClickStopsTheRepeatsAndStopsAtTheEventLoop)
{
    // The application object comes first so that it outlives the fixture and its handler is in
    // place before the first throw. It receives exceptions that leave event handlers, which a test
    // body could not catch around a timer tick.
    TApplication app;
    std::vector<std::string> caught;
    app.OnException = [&](const std::exception& e) { caught.push_back(e.what()); };
    Fixture f;
    f.button.RepeatClick = true;
    int calls = 0;
    f.button.OnClick = [&](TObject*) {
        ++calls;
        throw std::runtime_error("click failed");
    };
    f.Press();
    f.ticks.Advance(400);
    EXPECT_EQ(calls, 1);
    // The size is asserted before caught[0] is read, because indexing an empty vector is
    // undefined.
    ASSERT_EQ(caught.size(), 1u);
    EXPECT_EQ(caught[0], "click failed");
    EXPECT_FALSE(f.button.RepeatTimer()->Running()) << "the repeat timer stopped";
    // At 100 ms a pause, a timer that kept running would call the handler ten more times here.
    f.ticks.Advance(1000);
    EXPECT_EQ(calls, 1);
    f.Release(); // the release's click throws too: caught at the mouse event
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(caught.size(), 2u);
}

// Some rows send real key events to the focused widget; others hand the dialog messages straight
// to the button, which tests its answer without depending on how the form routes keys. Each row
// also demands that no pressed look is left behind.
TEST(DizGlowButton, KeysThatClick)
{
    struct Row {
        const char* name;
        std::function<void(Fixture&)> act;
        int clicks;
    };
    const Row rows[] = {
        { "Enter while focused",
            [](Fixture& f) {
                f.Focus();
                QTest::keyClick(f.W(), Qt::Key_Return);
            },
            1 },
        { "Space while focused",
            [](Fixture& f) {
                f.Focus();
                QTest::keyClick(f.W(), Qt::Key_Space);
            },
            1 },
        { "Esc on a cancel button",
            [](Fixture& f) {
                f.button.Cancel = true;
                f.button.Perform(CM_DIALOGKEY, VK_ESCAPE, 0);
            },
            1 },
        { "Esc on another button", [](Fixture& f) { f.button.Perform(CM_DIALOGKEY, VK_ESCAPE, 0); }, 0 },
        { "Enter on the default button",
            [](Fixture& f) {
                f.button.Default = true;
                // The focus-changed message comes before Enter so that the button can take up its
                // default role. The row does not focus the button, which separates it from the
                // plain Enter case.
                f.button.Perform(CM_FOCUSCHANGED, 0, 0);
                f.button.Perform(CM_DIALOGKEY, VK_RETURN, 0);
            },
            1 },
        { "Alt+accelerator",
            [](Fixture& f) {
                f.Focus();
                QTest::keyClick(f.W(), Qt::Key_G, Qt::AltModifier);
            },
            1 },
        { "accelerator without Alt",
            [](Fixture& f) {
                f.Focus();
                // The same letter without Alt must do nothing even though the button has the
                // focus: an accelerator needs Alt, unlike Space and Enter.
                QTest::keyClick(f.W(), Qt::Key_G);
            },
            0 },
        { "accelerator of the hint",
            [](Fixture& f) {
                f.button.SetHint("&Hinted");
                // The caption's own accelerator is g, from "&Glow", so the h can match only
                // through the hint. The last argument carries the flag that says Alt is down.
                f.button.Perform(CM_DIALOGCHAR, 'h', KF_ALTDOWN_LPARAM);
            },
            1 },
        { "button click notification",
            [](Fixture& f) { f.button.Perform(CN_COMMAND, MakeWParam(0, BN_CLICKED), 0); }, 1 },
        // Not a dialog key with Shift held: the typed Enter clicks through the key press.
        { "Shift+Enter",
            [](Fixture& f) {
                f.Focus();
                QTest::keyClick(f.W(), Qt::Key_Return, Qt::ShiftModifier);
            },
            1 },
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Fixture f;
        r.act(f);
        EXPECT_EQ(f.clicks, r.clicks);
        EXPECT_FALSE(f.button.Pressed());
    }
}

TEST(DizGlowButton, KeyClicksGoThroughClick)
{
    Fixture f;
    int internal = 0;
    f.button.OnInternalClick = [&](TObject*) { ++internal; };
    f.button.ModalResult = mrOk;
    f.Focus();
    QTest::keyClick(f.W(), Qt::Key_Space);
    EXPECT_EQ(internal, 1);
    EXPECT_EQ(f.clicks, 1);
    // The form is not shown modally here; the value is read back from it to prove that the key
    // went through the full click and not merely the event handler.
    EXPECT_EQ(f.host.form.ModalResult(), mrOk) << "Click sets the form's modal result";

    // A check button toggles once per key press; a group button goes down on the release.
    f.button.Style = TDizButtonStyle::bsCheck;
    // Two key presses give down and then up. If the key release toggled as well, each press would
    // cancel itself and Down would be false after the first.
    QTest::keyClick(f.W(), Qt::Key_Space);
    EXPECT_TRUE(f.button.Down());
    QTest::keyClick(f.W(), Qt::Key_Space);
    EXPECT_FALSE(f.button.Down());
    EXPECT_EQ(f.clicks, 3);
    f.button.Style = TDizButtonStyle::bsButton;
    f.button.SetGroupIndex(2);
    // Press and release are sent apart to see the state between them: absDown while the key is
    // held, then absExclusive once the release has put the group button down. The release is also
    // what adds the fourth click.
    QTest::keyPress(f.W(), Qt::Key_Space);
    EXPECT_TRUE(f.button.Pressed());
    EXPECT_EQ(f.button.State(), TDizButtonState::absDown);
    QTest::keyRelease(f.W(), Qt::Key_Space);
    EXPECT_TRUE(f.button.Down());
    EXPECT_EQ(f.button.State(), TDizButtonState::absExclusive);
    EXPECT_EQ(f.clicks, 4);
}

TEST(DizGlowButton, F4AndMenuAcceleratorsDropTheMenuDown)
{
    Fixture f;
    MenuProbe probe(f.button);
    int internal = 0;
    f.button.OnInternalDropDown = [&](TObject*) { ++internal; };
    f.Focus();
    // Having a menu is enough for F4 here; the drop-down button style is not switched on in this
    // test.
    QTest::keyClick(f.W(), Qt::Key_F4);
    EXPECT_EQ(probe.opened, 1);
    EXPECT_EQ(internal, 1);
    // With Shift held the key is not a drop-down key, so the menu count stays at 1.
    QTest::keyClick(f.W(), Qt::Key_F4, Qt::ShiftModifier);
    EXPECT_EQ(probe.opened, 1);
    // The caption's accelerator clicks a split button and drops a plain one down.
    f.button.Perform(CM_DIALOGCHAR, 'g', KF_ALTDOWN_LPARAM);
    EXPECT_EQ(f.clicks, 1);
    f.button.DropDownSplit = false;
    f.button.Perform(CM_DIALOGCHAR, 'g', KF_ALTDOWN_LPARAM);
    EXPECT_EQ(probe.opened, 2);
    EXPECT_EQ(f.clicks, 1);
}

// Follows the two glow counters tick by tick. Fading in adds 20 per tick, fading back after a
// release takes off 10, and fading out after leaving takes off 20.
TEST(DizGlowButton, HoverAndPushStepOnTheGlowInterval)
{
    Fixture f;
    f.Enter();
    ASSERT_NE(f.button.GlowTimer(), nullptr);
    EXPECT_EQ(f.ticks.IntervalOf(*f.button.GlowTimer()), 20u);
    EXPECT_EQ(f.button.GlowState(), TGlowState::gsHover);
    std::vector<int> hover;
    // Five steps reach 100. The sixth shows that the value is held at 100 and does not run past
    // it, and by then the timer has been dropped, so code using GlowTimer() must allow for null.
    for (int i = 0; i < 6; ++i) {
        f.ticks.Advance(20);
        hover.push_back(f.button.StepHover());
    }
    EXPECT_EQ(hover, (std::vector<int> { 20, 40, 60, 80, 100, 100 }));
    EXPECT_EQ(f.button.GlowTimer(), nullptr) << "the fade has ended";
    EXPECT_EQ(f.button.GlowState(), TGlowState::gsNone);

    f.Press();
    EXPECT_EQ(f.button.GlowState(), TGlowState::gsPush);
    std::vector<int> push;
    for (int i = 0; i < 3; ++i) {
        f.ticks.Advance(20);
        push.push_back(f.button.StepPush());
    }
    EXPECT_EQ(push, (std::vector<int> { 20, 40, 60 }));
    // Releasing jumps the push step to its full 100, though only 60 had been reached, and hands
    // the glow over to the hover fade, which starts at 100 and shows 90 after one tick.
    f.Release();
    EXPECT_EQ(f.button.GlowState(), TGlowState::gsHover);
    EXPECT_EQ(f.button.StepPush(), 100);
    f.ticks.Advance(20);
    EXPECT_EQ(f.button.StepHover(), 90) << "the release fades back by 10";

    // Leaving in the middle of that fade sets the hover step back to 100 before counting down, so
    // it reads 80 after the next tick and not 70.
    f.button.Perform(CM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(f.button.StepHover(), 100) << "leaving starts from full hover";
    f.ticks.Advance(20);
    EXPECT_EQ(f.button.StepHover(), 80);
}

TEST(DizGlowButton, NoFadingAtIntervalZero)
{
    // The interval is shared by the whole process, so it must be put back to 20 even when a check
    // ends the test early. Being declared before the fixture, the guard runs after the fixture is
    // destroyed.
    struct IntervalScope {
        ~IntervalScope() { SetGlowTimerInterval(20); }
    } restore;
    Fixture f;
    TColorTones tones;
    tones.Background = { 0xF0F0F0, 0x808080, clBlack };
    tones.Hover = { 0xFFE0C0, 0xC08040, clBlack };
    tones.Selected = { 0xE0A060, 0x804020, clWhite };
    f.button.SetColorTones(tones);
    EXPECT_EQ(GlowTimerInterval(), 0) << "the tones switch fading off for every glow button";
    // With fading off there is no timer and the step stays at 0, so the hot look cannot depend on
    // the step: the face takes its colour directly from the first value of the Hover tones.
    f.button.Perform(CM_MOUSEENTER, 0, 0);
    EXPECT_EQ(f.button.GlowTimer(), nullptr);
    f.ticks.Advance(200);
    EXPECT_EQ(f.button.StepHover(), 0);
    EXPECT_EQ(f.button.FaceInputs().Color, 0xFFE0C0) << "hot at once";
    // A negative interval counts as off, the same as 0, and must not reach a timer.
    SetGlowTimerInterval(-5);
    f.Press();
    EXPECT_EQ(f.button.GlowTimer(), nullptr);
    EXPECT_EQ(f.button.StepPush(), 0);
    f.Release();
}

// The sizes are ordered from bsGlyph through bsLabel to bsLarge, and the minimum and maximum pull
// the current size along when they are set.
TEST(DizGlowButton, SizeStates)
{
    Fixture f;
    f.button.SetLayout(TButtonLayout::blGlyphTop);
    f.button.SetDropDownPosition(TDropDownPosition::dpBottom);
    f.button.SetAutoSize(true);
    // Lowering the maximum shrinks the button in the same call. The small size forces the glyph to
    // the left and the drop-down part to the right, so the button has to remember the blGlyphTop
    // and dpBottom set above to restore them later.
    f.button.SetMaxButtonSizeState(TButtonSizeState::bsGlyph);
    EXPECT_EQ(f.button.ButtonSizeState(), TButtonSizeState::bsGlyph) << "at once";
    EXPECT_EQ(f.button.Layout(), TButtonLayout::blGlyphLeft);
    EXPECT_EQ(f.button.DropDownPosition(), TDropDownPosition::dpRight);
    f.button.SetButtonSizeState(TButtonSizeState::bsLarge);
    EXPECT_EQ(f.button.Layout(), TButtonLayout::blGlyphTop) << "the large layout comes back";
    EXPECT_EQ(f.button.DropDownPosition(), TDropDownPosition::dpBottom);
    f.button.SetMinButtonSizeState(TButtonSizeState::bsLabel);
    f.button.SetButtonSizeState(TButtonSizeState::bsGlyph);
    // The minimum was bsLabel; raising it to bsLarge has to move a smaller current size up without
    // another call to set the size.
    f.button.SetMinButtonSizeState(TButtonSizeState::bsLarge);
    EXPECT_EQ(f.button.ButtonSizeState(), TButtonSizeState::bsLarge) << "raised to the new minimum";
}

// Every source property is given a value that differs from the default, so a property that Assign
// skips shows up as a default in the target. A new property belongs in the first group if Assign
// copies it and in the second if not.
TEST(DizGlowButton, AssignCopiesTheButtonPropertiesOnly)
{
    Fixture f;
    TDizGlowButton& s = f.button;
    TCustomImageList images(nullptr);
    s.SetAntiAlias(TAntiAlias::aaNone);
    s.Cancel = true;
    s.Default = true;
    s.SetImages(&images);
    s.SetImageIndex(3);
    s.FocusType = TFocusType::ftHot;
    s.SetMarginVert(4);
    s.SetMarginHorz(5);
    s.ModalResult = mrYes;
    s.SetNotes({ "a", "b" });
    s.SetPosition(TButtonPosition::bpLeft);
    s.InitRepeatPause = 300;
    s.RepeatPause = 50;
    s.RepeatClick = true;
    s.SetRounded(false);
    s.ShortCutHint = "K";
    s.ShortCutHintPos = TShortCutHintPos::shpBottom;
    s.SetShowCaption(false);
    s.SetShowDisabled(false);
    s.SetSpacing(7);
    s.SetTransparent(true);
    s.SetWordWrap(false);
    s.SetTabStop(true);
    // Not copied:
    s.Appearance().SetColor(0x123456);
    s.SetLayout(TButtonLayout::blGlyphTop);
    // The group lets the source be down at all, since a push button outside a group refuses Down.
    // The target gets Down but not the group, which is why it needs a style of its own that allows
    // it.
    s.SetGroupIndex(3);
    s.SetDown(true);
    s.SetDropDownButton(true);
    s.DropDownSplit = false;

    TDizGlowButton d(nullptr);
    d.Style = TDizButtonStyle::bsCheck; // so Down can be copied
    d.Assign(&s);
    EXPECT_EQ(d.Caption(), "&Glow");
    EXPECT_EQ(d.AntiAlias(), TAntiAlias::aaNone);
    EXPECT_TRUE(d.Cancel);
    EXPECT_TRUE(d.Default);
    // The pointer is compared, so both buttons share one image list and Assign makes no copy of
    // it.
    EXPECT_EQ(d.Images(), &images);
    EXPECT_EQ(d.ImageIndex(), 3);
    EXPECT_EQ(d.FocusType, TFocusType::ftHot);
    EXPECT_EQ(d.MarginVert(), 4);
    EXPECT_EQ(d.MarginHorz(), 5);
    EXPECT_EQ(d.ModalResult, mrYes);
    EXPECT_EQ(d.Notes(), (std::vector<std::string> { "a", "b" }));
    EXPECT_EQ(d.Position(), TButtonPosition::bpLeft);
    EXPECT_EQ(d.InitRepeatPause, 300);
    EXPECT_EQ(d.RepeatPause, 50);
    EXPECT_TRUE(d.RepeatClick);
    EXPECT_FALSE(d.Rounded());
    EXPECT_EQ(d.ShortCutHint, "K");
    EXPECT_EQ(d.ShortCutHintPos, TShortCutHintPos::shpBottom);
    EXPECT_FALSE(d.ShowCaption());
    EXPECT_FALSE(d.ShowDisabled());
    EXPECT_EQ(d.Spacing(), 7);
    EXPECT_TRUE(d.Transparent());
    EXPECT_FALSE(d.WordWrap());
    EXPECT_TRUE(d.TabStop());
    EXPECT_TRUE(d.Down());
    EXPECT_NE(d.Appearance().Color(), 0x123456);
    EXPECT_EQ(d.Layout(), TButtonLayout::blGlyphLeft);
    EXPECT_EQ(d.GroupIndex(), 0);
    EXPECT_EQ(d.Style, TDizButtonStyle::bsCheck);
    EXPECT_FALSE(d.DropDownButton());
    EXPECT_TRUE(d.DropDownSplit);

    TCustomImageList other(nullptr);
    d.Assign(&other); // another class: ignored
    EXPECT_EQ(d.Spacing(), 7);
    // Drops the reference to the shared list while the target and the list both still exist.
    d.SetImages(nullptr);
}

// Runs five ways in which user code can destroy the button while the button's own code is still on
// the call stack: a mouse click, a repeat tick, a direct drop-down, a press on the split part and
// a menu item. After the handler returns, the button's code must not touch its members again.
TEST(DizGlowButton, AClickOrDropDownHandlerMayFreeTheButton)
{
    for (int path = 0; path < 5; ++path) {
        SCOPED_TRACE(path);
        TManualTickSource ticks;
        Host host;
        // The button has no owner and is made with new, because the handler is what frees it; an
        // object on the stack would be destroyed a second time at the end of the round.
        auto* b = new TDizGlowButton(nullptr);
        b->SetParent(&host.form);
        b->SetBounds(0, 0, 100, 41);
        b->SetCaption("&Free");
        bool ran = false;
        auto freeIt = [&](TObject* sender) {
            // The flag is set before Free, because freeing the button may also destroy the stored
            // handler through which the flag is reached.
            ran = true;
            Free(static_cast<TComponent*>(sender));
        };
        TPopupMenu menu(nullptr);
        menu.Items()->Add(new TMenuItem(&menu));
        menu.Items()->Items(0)->Caption = "x";
        // Closes the menu should it open at all, so that no path can leave the test waiting in an
        // open menu.
        menu.OnPopup = [&](TObject*) { TThread::Queue([&] { menu.CloseMenu(); }); };
        if (path == 0) {
            b->RepeatClick = true;
            b->OnClick = freeIt;
            QTest::mouseClick(b->Widget(), Qt::LeftButton, {}, { 10, 10 });
        } else if (path == 1) {
            b->RepeatClick = true;
            b->OnClick = freeIt;
            QTest::mousePress(b->Widget(), Qt::LeftButton, {}, { 10, 10 });
            // The first repeat comes at 400 ms, so the button is freed from inside its own timer's
            // tick and not from a mouse event.
            ticks.Advance(400);
        } else if (path == 2) {
            b->SetDropDownMenu(&menu);
            b->OnDropDown = freeIt;
            b->DoDropDown();
        } else if (path == 3) {
            b->SetDropDownButton(true);
            b->SetDropDownMenu(&menu);
            b->OnDropDown = freeIt;
            // x = 95 lies in the split part, which covers 87 to 99, so the press alone leads to
            // OnDropDown.
            QTest::mousePress(b->Widget(), Qt::LeftButton, {}, { 95, 10 });
        } else {
            b->SetDropDownMenu(&menu);
            menu.Items()->Items(0)->OnClick = [&](TObject*) {
                ran = true;
                Free(b);
            };
            menu.OnPopup = [&](TObject*) {
                // Both keys are queued so that they arrive when the menu is open, and their order
                // counts: Down selects the first item, then Return triggers it, and that frees the
                // button while DoDropDown is still running.
                TThread::Queue([&] { QTest::keyClick(menu.MenuWidget(), Qt::Key_Down); });
                TThread::Queue([&] { QTest::keyClick(menu.MenuWidget(), Qt::Key_Return); });
            };
            b->DoDropDown();
        }
        EXPECT_TRUE(ran);
        // Moves well past both the repeat and glow intervals, so a timer that survived the button
        // would fire here on freed memory.
        ticks.Advance(1000);
    }
}

// Shows the real tip window in each place and compares it with GlowShortCutHintPlace, using the
// tip's measured size. The function's own numbers are checked in the table test, so this one
// covers the passing on of position and size.
TEST(DizGlowButton, KeyTipsInAllSeventeenPlaces)
{
    Fixture f;
    f.button.ShortCutHint = "G";
    const TPoint P = f.button.ClientToScreen({ 0, 0 });
    // The loop relies on shpBelowBottomCenter being the last value of the enum and on the values
    // having no gaps; a value added after it would not be visited.
    for (int i = 0; i <= static_cast<int>(TShortCutHintPos::shpBelowBottomCenter); ++i) {
        const auto pos = static_cast<TShortCutHintPos>(i);
        f.button.ShortCutHintPos = pos;
        f.button.ShowShortCutHint();
        TShortCutHintWindow* tip = f.button.ShortCutHintWindow();
        ASSERT_NE(tip, nullptr);
        EXPECT_TRUE(tip->Visible());
        const TPoint expected = GlowShortCutHintPlace(pos, P, 100, 41, tip->Width(), tip->Height());
        EXPECT_EQ((TPoint { tip->Left(), tip->Top() }), expected) << i;
    }
    EXPECT_EQ(f.button.ShortCutHintWindow()->Color(), 0xFFFFFF);
    EXPECT_EQ(f.button.ShortCutHintWindow()->ColorTo(), f.button.Appearance().Color());
    // The event gets the position by reference and overrides the ShortCutHintPos property, which
    // still holds the last value from the loop.
    f.button.OnGetShortCutHintPos
        = [](TObject*, TButtonSizeState, TShortCutHintPos& p) { p = TShortCutHintPos::shpAuto; };
    f.button.ShowShortCutHint();
    TShortCutHintWindow* tip = f.button.ShortCutHintWindow();
    EXPECT_EQ((TPoint { tip->Left(), tip->Top() }),
        (TPoint { P.X + (100 - tip->Width()) / 2, P.Y - tip->Height() / 2 }))
        << "shpAuto is placed as shpTop";
    // Hiding keeps the window object, so the pointer taken before stays usable for the check.
    f.button.HideShortCutHint();
    EXPECT_FALSE(tip->Visible());
}

// A button without a key tip shows no empty box; one whose tip was taken away hides its box.
TEST(DizGlowButton, AButtonWithoutAKeyTipShowsNoBox)
{
    Fixture f;
    f.button.ShowShortCutHint();
    // The window is made on first need: asking to show an empty tip must not even create it.
    EXPECT_EQ(f.button.ShortCutHintWindow(), nullptr);
    f.button.ShortCutHint = "G";
    f.button.ShowShortCutHint();
    TShortCutHintWindow* tip = f.button.ShortCutHintWindow();
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(tip->Visible());
    f.button.ShortCutHint.clear();
    f.button.ShowShortCutHint();
    EXPECT_FALSE(tip->Visible());
}

// Checks the placing function on plain numbers, with no widget involved. P is the button's top
// left corner on the screen, W and H are the button's size, and w and h are the tip's size.
TEST(DizGlowButton, KeyTipPlacesTable)
{
    using S = TShortCutHintPos;
    // Centred across is 100 + (60 - 10) / 2 = 125 and centred down is 200 + (40 - 14) / 2 = 213. A
    // tip on the top edge straddles it at 200 - 14 / 2 = 193, one above it sits at 200 - 14 = 186,
    // one on the bottom edge at 240 - 7 = 233 and one below it at 240. shpRight and the right
    // corners differ: 155 against 151.
    const TPoint P { 100, 200 };
    const int W = 60, H = 40, w = 10, h = 14;
    struct Row {
        S pos;
        TPoint at;
    };
    const Row rows[] = {
        { S::shpLeft, { 106, 213 } },
        { S::shpTop, { 125, 193 } },
        { S::shpRight, { 155, 213 } },
        { S::shpBottom, { 125, 233 } },
        { S::shpCenter, { 125, 213 } },
        { S::shpAuto, { 125, 193 } },
        { S::shpTopLeft, { 106, 193 } },
        { S::shpTopRight, { 151, 193 } },
        { S::shpAboveTop, { 125, 186 } },
        { S::shpAboveTopLeft, { 106, 186 } },
        { S::shpAboveTopRight, { 151, 186 } },
        { S::shpBottomLeft, { 106, 233 } },
        { S::shpBottomRight, { 151, 233 } },
        { S::shpBelowBottom, { 125, 240 } },
        { S::shpBelowBottomLeft, { 106, 240 } },
        { S::shpBelowBottomRight, { 151, 240 } },
        { S::shpBelowBottomCenter, { 125, 240 } },
    };
    // Stops the build if a row is lost, since a missing position would otherwise go unnoticed.
    static_assert(std::size(rows) == 17);
    for (const Row& r : rows)
        EXPECT_EQ(GlowShortCutHintPlace(r.pos, P, W, H, w, h), r.at) << static_cast<int>(r.pos);
}

TEST(DizGlowButton, DrawSplitLineAlwaysIsProcessWide)
{
    TDizGlowButton a(nullptr);
    // Set through one button but read through a free function. The closing call with false matters
    // to other tests as well, because the setting outlives this button.
    a.SetDrawSplitLineAlways(true);
    EXPECT_TRUE(GetDrawSplitLineAlways());
    a.SetDrawSplitLineAlways(false);
    EXPECT_FALSE(GetDrawSplitLineAlways());
}

TEST(DizGlowButton, FreedListsAndMenusAreForgotten)
{
    TDizGlowButton b(nullptr);
    auto* images = new TCustomImageList(nullptr);
    auto* menu = new TPopupMenu(nullptr);
    b.SetImages(images);
    // The same list is used in two roles, so freeing it once must clear both references; stopping
    // at the first match would leave the other dangling.
    b.SetHotImages(images);
    b.SetDropDownMenu(menu);
    Free(images);
    Free(menu);
    EXPECT_EQ(b.Images(), nullptr);
    EXPECT_EQ(b.HotImages(), nullptr);
    EXPECT_EQ(b.DropDownMenu(), nullptr);
}

} // namespace

namespace {

TEST(DizGlowButton, EnterAndLeaveComeFromTheHost)
{
    Fixture f;
    int enters = 0, leaves = 0;
    f.button.OnMouseEnter = [&](TObject*) { ++enters; };
    f.button.OnMouseLeave = [&](TObject*) { ++leaves; };
    // Sends the toolkit's own enter and leave events to the widget, where other tests send CM
    // messages, so the translation between the two is covered as well.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), f.W()->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(f.W(), &enter);
    EXPECT_TRUE(f.button.Hot());
    EXPECT_EQ(f.button.GlowState(), TGlowState::gsHover);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(f.W(), &leave);
    EXPECT_FALSE(f.button.Hot());
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(leaves, 1);
    // A release with the pointer elsewhere is re-checked: the button leaves its hot look.
    f.Enter();
    f.Press();
    // The release event itself still lands on the button, but the real cursor has been moved away.
    // The button has to look at the cursor after the release, find it outside and raise its second
    // leave.
    QCursor::setPos(0, 0);
    f.Release();
    EXPECT_FALSE(f.button.Hot());
    EXPECT_EQ(leaves, 2);
}

// A press by finger or pen has no hover before it: the button enters first, and its glow runs on
// a 20 ms timer even where fading is off. Touch comes as the host's own touch events, pen as the
// mouse events the host makes of a pen it was not asked to track.
TEST(DizGlowButton, TouchAndPenPressesEnterFirstAndGlow)
{
    // Puts the process-wide interval back to 20 after the rows have switched it between 20 and 0,
    // also when the ASSERT in the loop returns early.
    struct IntervalScope {
        ~IntervalScope() { SetGlowTimerInterval(20); }
    } restore;
    enum class Input { Mouse, Touch, Pen };
    const struct {
        const char* name;
        Input input;
        int interval;
        std::vector<std::string> events;
        bool timer;
    } rows[] = {
        { "mouse", Input::Mouse, 20, { "down" }, true },
        { "mouse, fading off", Input::Mouse, 0, { "down" }, false },
        { "touch", Input::Touch, 20, { "enter", "down" }, true },
        { "touch, fading off", Input::Touch, 0, { "enter", "down" }, true },
        { "pen", Input::Pen, 20, { "enter", "down" }, true },
        { "pen, fading off", Input::Pen, 0, { "enter", "down" }, true },
    };
    // The host keeps every device it was told of for the program's life: made once.
    static QPointingDevice* const screen = QTest::createTouchDevice();
    static const QPointingDevice* const pen
        = new QPointingDevice("test pen", 4242, QInputDevice::DeviceType::Stylus,
            QPointingDevice::PointerType::Pen, QInputDevice::Capability::Position, 1, 0);
    for (const auto& r : rows) {
        // The interval is set before the fixture is built, so the button sees the row's setting
        // from its first event on.
        SetGlowTimerInterval(r.interval);
        Fixture f;
        std::vector<std::string> events;
        TShiftState shift = 0;
        f.button.OnMouseEnter = [&](TObject*) { events.push_back("enter"); };
        f.button.OnMouseDown = [&](TObject*, TMouseButton, TShiftState s, int, int) {
            events.push_back("down");
            shift = s;
        };
        const QPoint at(20, 20);
        if (r.input == Input::Touch) {
            // The temporary touch sequence sends its events when it is destroyed, at the end of
            // this statement, so the press has been handled before the checks below.
            QTest::touchEvent(f.W(), screen).press(0, at, f.W());
        } else {
            // Pen and mouse rows send the same event and differ only in the device attached to it,
            // which is all the button has to tell them apart.
            QMouseEvent press(QEvent::MouseButtonPress, at, at, f.W()->mapToGlobal(at), Qt::LeftButton,
                Qt::LeftButton, Qt::NoModifier,
                r.input == Input::Pen ? pen : QPointingDevice::primaryPointingDevice());
            QApplication::sendEvent(f.W(), &press);
        }
        EXPECT_EQ(events, r.events) << r.name;
        EXPECT_EQ((shift & ssTouch) != 0, r.input == Input::Touch) << r.name;
        EXPECT_EQ((shift & ssPen) != 0, r.input == Input::Pen) << r.name;
        EXPECT_EQ(f.button.GlowState(), TGlowState::gsPush) << r.name;
        EXPECT_TRUE(f.button.Pressed()) << r.name;
        // Only the mouse row with interval 0 expects no timer. The check is an ASSERT because the
        // timer is dereferenced next.
        ASSERT_EQ(f.button.GlowTimer() != nullptr, r.timer) << r.name;
        if (r.timer) {
            EXPECT_EQ(f.ticks.IntervalOf(*f.button.GlowTimer()), 20u) << r.name;
            f.ticks.Advance(20);
            EXPECT_EQ(f.button.StepPush(), 20) << r.name;
        }
        // The release must come from the same kind of input as the press. Otherwise touch point 0
        // would stay down on the shared device and disturb the next touch row.
        if (r.input == Input::Touch)
            QTest::touchEvent(f.W(), screen).release(0, at, f.W());
        else
            f.Release(at);
    }
}

} // namespace
