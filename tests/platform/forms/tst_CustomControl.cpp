/*
 * Drives custom controls with synthetic mouse, key, hint and hover events, or with messages sent
 * by the program, and compares the calls they cause with an exact expected order. Most of it rests
 * on a probe control that writes into a log owned by the test, so several probes sharing one log
 * also show the order between controls. Tests that need focus, painting or real input put their
 * controls on a shown, activated form and clear the log after the setup has moved the focus. The
 * remaining tests check accelerator matching, hint window size, hit testing, screen positions, the
 * guard for freed controls and the accessible view of a status bar.
 */
#include "platform/forms/CustomControl.h"

#include "platform/forms/Form.h"
#include "platform/forms/GraphicControl.h"
#include "platform/forms/HintWindow.h"
#include "platform/forms/StdCtrls.h"

#include "TestEnv.h"

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QTest>
#include <QToolTip>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace plat;

namespace {

// Records every message and every handler call, in order; answers dialog keys and characters as
// configured.
class Probe : public TCustomControl {
public:
    // The log is held by reference, so it must outlive the probe; the tests declare it first. The
    // 40 by 20 size set here is what the click rows count on: the last pixel inside is 39,19.
    Probe(TComponent* owner, std::vector<std::string>& log, std::string name)
        : TCustomControl(owner)
        , log_(log)
        , name_(std::move(name))
    {
        SetBounds(0, 0, 40, 20);
    }
    using TCustomControl::SetDoubleClicks;

    // A nonzero key makes the probe answer 1 and skip the inherited handling, which ends the offer
    // to further controls.
    unsigned short claimKey = 0; // CM_DIALOGKEY answered 1 for this key
    bool wantsChars = false;
    bool refuseHint = false;
    TColor fill = clRed;
    int paints = 0;

    // Messages are logged before the inherited WndProc sees them, so a message's entry precedes
    // those of any handler it leads to. Cases that return instead of breaking are answered here
    // and never reach the base class.
    void WndProc(TMessage& m) override
    {
        switch (m.Msg) {
        case CM_MOUSEENTER:
            Log("enter");
            break;
        case CM_MOUSELEAVE:
            Log("leave");
            break;
        case CM_ENABLEDCHANGED:
            Log("enabled-changed");
            break;
        case CM_TEXTCHANGED:
            Log("text-changed");
            break;
        case CM_FONTCHANGED:
            Log("font-changed");
            break;
        case CM_FOCUSCHANGED:
            // LParam carries the control that took the focus as a pointer. It is only compared
            // with this probe, so the entry tells whether the probe gained the focus or another
            // control did.
            Log(std::string("focus-changed:")
                + (reinterpret_cast<TControl*>(m.LParam) == this ? "me" : "other"));
            break;
        case CM_DIALOGKEY:
            Log("dialog-key:" + std::to_string(m.WParam));
            if (m.WParam == claimKey) {
                m.Result = 1;
                return;
            }
            break;
        case CM_DIALOGCHAR:
            Log(std::string("dialog-char:") + char(m.WParam));
            // The probe acts as a button with an accelerator in its caption. Answering 1 stops the
            // offer, so the focused control gets no key press for that character.
            if (IsAccel(static_cast<unsigned>(m.WParam), Caption())) {
                Log("accel");
                m.Result = 1;
                return;
            }
            break;
        case CM_HINTSHOW:
            Log("hint-show");
            // A result of 1 refuses the hint; leaving the result alone lets it be shown.
            if (refuseHint)
                m.Result = 1;
            return;
        // Answered without an entry in the log, so the expected logs need not account for how
        // often the control is asked.
        case WM_GETDLGCODE:
            m.Result = wantsChars ? DLGC_WANTCHARS : 0;
            return;
        default:
            break;
        }
        TCustomControl::WndProc(m);
    }

protected:
    void Paint() override
    {
        // Counted so that a test can tell a paint that never ran from one that drew the wrong
        // colour.
        ++paints;
        Canvas()->Brush()->SetColor(fill);
        Canvas()->FillRect(ClientRect());
    }
    void Click() override
    {
        // Logged before the inherited call, so the entry stands even ahead of what that call sets
        // off.
        Log("click");
        TCustomControl::Click();
    }
    // The inherited handler is not called from this one or from the other mouse and key handlers
    // below; they just record. The shift state is left out of the entry.
    void MouseDown(TMouseButton, TShiftState s, int x, int y) override
    {
        Log("down " + std::to_string(x) + "," + std::to_string(y));
    }
    void MouseUp(TMouseButton, TShiftState, int x, int y) override
    {
        Log("up " + std::to_string(x) + "," + std::to_string(y));
    }
    void DblClick() override { Log("dblclick"); }
    void KeyDown(unsigned short& k, TShiftState) override { Log("keydown:" + std::to_string(k)); }
    void KeyPress(char& k) override { Log(std::string("keypress:") + k); }
    void DoEnter() override { Log("doenter"); }
    void DoExit() override { Log("doexit"); }

private:
    void Log(const std::string& s) { log_.push_back(name_ + " " + s); }
    std::vector<std::string>& log_;
    std::string name_;
};

// A shown, active form holding controls, so that focus and key input behave as for a user.
struct Window {
    Window()
    {
        form.SetBounds(100, 100, 300, 200);
        form.Show();
        form.Widget()->activateWindow();
        // Activation is up to the window system and comes some time after the request, so the
        // constructor waits for it, for two seconds at most. Without this wait a SetFocus that
        // follows could come before the window is active.
        testenv::waitUntil([&] { return form.Widget()->isActiveWindow(); }, std::chrono::seconds(2));
    }
    TForm form { nullptr };
};

// rfind with position 0 can match just at the start of the string, so this is a prefix test. With
// "a focus-changed" it keeps "a focus-changed:me" and drops the entries of b.
std::vector<std::string> Only(const std::vector<std::string>& log, const std::string& prefix)
{
    std::vector<std::string> out;
    for (const auto& s : log)
        if (s.rfind(prefix, 0) == 0)
            out.push_back(s);
    return out;
}

using Log = std::vector<std::string>;

} // namespace

// The control covers columns 10 to 39 and rows 20 to 34 of the form. The test samples the first
// and last pixel of that area and the one diagonally past it, so a shift or an extra pixel in the
// fill shows up.
TEST(CustomControl, PaintsThroughItsCanvasOverTheWidget)
{
    Log log;
    Window w;
    Probe p(nullptr, log, "a");
    p.SetParent(&w.form);
    p.SetBounds(10, 20, 30, 15);
    p.fill = clBlue;
    // grab renders the widget with its children, which makes the probe paint without waiting for
    // the screen.
    const QImage image = w.form.Widget()->grab().toImage();
    EXPECT_GT(p.paints, 0);
    EXPECT_EQ(image.pixelColor(10, 20), QColor(0, 0, 255));
    EXPECT_EQ(image.pixelColor(39, 34), QColor(0, 0, 255));
    EXPECT_NE(image.pixelColor(40, 35), QColor(0, 0, 255));
    // Outside a paint the canvas still measures text.
    EXPECT_GT(p.Canvas()->TextWidth("Wide text"), p.Canvas()->TextWidth("i"));
}

// The press is at 5,5 in each row and only the release point varies. Right and bottom edges are
// exclusive: with a 40 by 20 control, 39,19 still clicks while x 40 or y 20 does not. MouseUp
// arrives in all rows, even outside, since the press was in the control.
TEST(CustomControl, LeftClickNeedsPressAndReleaseInsideAndFiresBeforeMouseUp)
{
    struct Row {
        const char* name;
        QPoint release;
        Log expected;
    } rows[] = {
        { "inside", { 5, 5 }, { "a down 5,5", "a click", "a up 5,5" } },
        { "on the right edge column", { 40, 5 }, { "a down 5,5", "a up 40,5" } },
        { "on the bottom edge row", { 5, 20 }, { "a down 5,5", "a up 5,20" } },
        { "last pixel", { 39, 19 }, { "a down 5,5", "a click", "a up 39,19" } },
        { "outside", { 80, 5 }, { "a down 5,5", "a up 80,5" } },
    };
    for (const Row& r : rows) {
        // A new log, window and probe for each row keep a press or click from one row out of the
        // next.
        Log log;
        Window w;
        Probe p(nullptr, log, "a");
        p.SetParent(&w.form);
        QTest::mousePress(p.Widget(), Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseRelease(p.Widget(), Qt::LeftButton, {}, r.release);
        EXPECT_EQ(Only(log, "a "), r.expected) << r.name;
    }
}

// Both event orders are run with the style on and off, four runs in all. The events are built by
// hand, because a simulated double click would give just one of the two orders.
TEST(CustomControl, DoubleClickStyleDecidesBetweenOneClickAndTwo)
{
    // Hosts differ in whether the second press comes before the double click or instead of it.
    using E = QEvent::Type;
    const std::vector<E> pressThenDouble = { E::MouseButtonPress, E::MouseButtonRelease, E::MouseButtonPress,
        E::MouseButtonDblClick, E::MouseButtonRelease };
    const std::vector<E> doubleInstead
        = { E::MouseButtonPress, E::MouseButtonRelease, E::MouseButtonDblClick, E::MouseButtonRelease };
    for (const auto* order : { &pressThenDouble, &doubleInstead }) {
        for (bool style : { true, false }) {
            Log log;
            Window w;
            Probe p(nullptr, log, "a");
            p.SetParent(&w.form);
            p.SetDoubleClicks(style);
            for (E type : *order) {
                // On a release the list of held buttons no longer contains the left one, while the
                // button that caused the event is still the left one.
                const bool up = type == E::MouseButtonRelease;
                QMouseEvent e(type, QPointF(5, 5), p.Widget()->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                    up ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(p.Widget(), &e);
            }
            const std::string name
                = std::string(order == &doubleInstead ? "double instead" : "press then double")
                + (style ? ", style" : ", no style");
            // The class library fires the double click before the press's MouseDown.
            const Log expected = !style
                ? Log { "a down 5,5", "a click", "a up 5,5", "a down 5,5", "a click", "a up 5,5" }
                : order == &doubleInstead
                ? Log { "a down 5,5", "a click", "a up 5,5", "a dblclick", "a down 5,5", "a up 5,5" }
                : Log { "a down 5,5", "a click", "a up 5,5", "a down 5,5", "a dblclick", "a up 5,5" };
            EXPECT_EQ(log, expected) << name;
        }
    }
}

// The second SetEnabled(false) changes nothing and is silent. The two expected entries are the
// switch to disabled and the one back; the mouse click between them leaves none.
TEST(CustomControl, ADisabledControlTakesNoInputAndAnnouncesTheChangeOnce)
{
    Log log;
    Window w;
    Probe p(nullptr, log, "a");
    p.SetParent(&w.form);
    p.SetEnabled(false);
    p.SetEnabled(false);
    QTest::mouseClick(p.Widget(), Qt::LeftButton, {}, QPoint(5, 5));
    p.SetEnabled(true);
    EXPECT_EQ(log, (Log { "a enabled-changed", "a enabled-changed" }));
}

TEST(CustomControl, EnterAndLeaveArriveAsControlMessages)
{
    Log log;
    Window w;
    Probe p(nullptr, log, "a");
    p.SetParent(&w.form);
    // The events go straight to the widget, so the result does not depend on where the real
    // pointer is.
    QEvent leave(QEvent::Leave);
    QEnterEvent enter(QPointF(3, 3), QPointF(3, 3), QPointF(3, 3));
    QApplication::sendEvent(p.Widget(), &enter);
    QApplication::sendEvent(p.Widget(), &leave);
    EXPECT_EQ(log, (Log { "a enter", "a leave" }));
}

// The probe has no parent here, so these notices do not need a window around the control. Setting
// the same caption again is silent. Changing the control's own font also ends its following of the
// parent's font.
TEST(CustomControl, ChangesOfCaptionAndFontAreAnnounced)
{
    Log log;
    Probe p(nullptr, log, "a");
    EXPECT_TRUE(p.ParentFont());
    p.SetCaption("One");
    p.SetCaption("One");
    p.Font()->SetName("Verdana");
    EXPECT_FALSE(p.ParentFont());
    EXPECT_EQ(log, (Log { "a text-changed", "a font-changed" }));
}

// Return is first offered as a dialog key to a, then to b, although a has the focus. Unclaimed, it
// becomes a KeyDown on a, then its character is offered in the same order, and finally a gets the
// KeyPress. When b claims the key, neither the KeyDown nor anything about the character follows.
TEST(CustomControl, DialogKeysGoThroughTheWindowFirstAndAClaimedKeyGoesNoFurther)
{
    Log log;
    Window w;
    Probe a(nullptr, log, "a"), b(nullptr, log, "b");
    a.SetParent(&w.form);
    b.SetParent(&w.form);
    b.SetLeft(50);
    a.SetTabStop(true);
    a.SetFocus();
    ASSERT_TRUE(testenv::waitUntil([&] { return a.Focused(); }));
    // Drops the focus messages from the setup, so the comparison below starts with the key.
    log.clear();

    QTest::keyClick(a.Widget(), Qt::Key_Return);
    EXPECT_EQ(log,
        (Log { "a dialog-key:13", "b dialog-key:13", "a keydown:13", "a dialog-char:\r", "b dialog-char:\r",
            "a keypress:\r" }));

    log.clear();
    b.claimKey = VK_RETURN;
    QTest::keyClick(a.Widget(), Qt::Key_Return);
    EXPECT_EQ(log, (Log { "a dialog-key:13", "b dialog-key:13" }));
}

// The focused control a gets the KeyDown first in each row, with the key code, such as 83 for S.
// The character is then offered to a and b unless a answers DLGC_WANTCHARS. A match on b swallows
// it; otherwise a gets the KeyPress. Unlike Return, these keys are not offered as dialog keys.
TEST(CustomControl, CharactersAreOfferedAsAcceleratorsUnlessTheControlWantsThem)
{
    Log log;
    Window w;
    Probe a(nullptr, log, "a"), b(nullptr, log, "b");
    a.SetParent(&w.form);
    b.SetParent(&w.form);
    b.SetCaption("&Save");
    a.SetTabStop(true);
    a.SetFocus();
    ASSERT_TRUE(testenv::waitUntil([&] { return a.Focused(); }));

    struct Row {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        bool wantsChars;
        Log expected;
    } rows[] = {
        { "plain accelerator", Qt::Key_S, {}, false,
            { "a keydown:83", "a dialog-char:s", "b dialog-char:s", "b accel" } },
        { "alt accelerator", Qt::Key_S, Qt::AltModifier, false,
            { "a keydown:83", "a dialog-char:s", "b dialog-char:s", "b accel" } },
        { "no accelerator", Qt::Key_X, {}, false,
            { "a keydown:88", "a dialog-char:x", "b dialog-char:x", "a keypress:x" } },
        { "control wants chars", Qt::Key_S, {}, true, { "a keydown:83", "a keypress:s" } },
        { "space", Qt::Key_Space, {}, false,
            { "a keydown:32", "a dialog-char: ", "b dialog-char: ", "a keypress: " } },
    };
    // One pair of probes serves all rows, so the log and the wantsChars setting have to be set
    // anew each time while the focus stays on a.
    for (const Row& r : rows) {
        log.clear();
        a.wantsChars = r.wantsChars;
        QTest::keyClick(a.Widget(), r.key, r.mods);
        // A click with the Alt modifier also presses Alt itself, which a logs as key 18. Removing
        // it lets the Alt row share its expectation with the plain one.
        std::erase(log, "a keydown:18"); // the Alt key itself
        EXPECT_EQ(log, r.expected) << r.name;
    }
}

// The edit is no probe and logs nothing, so the log shows just what reaches b. With Alt the
// character is offered to b as an accelerator. Without Alt, the same letter must not reach it, or
// typing a d would press the button.
TEST(CustomControl, AltAcceleratorsReachCustomControlsWhileAnEditHasTheFocus)
{
    Log log;
    Window w;
    TEdit edit(nullptr);
    edit.SetParent(&w.form);
    Probe b(nullptr, log, "b");
    b.SetParent(&w.form);
    b.SetCaption("Sen&d");
    edit.SetFocus();
    ASSERT_TRUE(testenv::waitUntil([&] { return edit.Focused(); }));
    log.clear();
    QTest::keyClick(edit.Widget(), Qt::Key_D, Qt::AltModifier);
    EXPECT_EQ(log, (Log { "b dialog-char:d", "b accel" }));
    log.clear();
    QTest::keyClick(edit.Widget(), Qt::Key_D); // typing into the edit is the edit's business
    EXPECT_TRUE(log.empty());
}

// A focus move sends one CM_FOCUSCHANGED to each probe of the window, including those that neither
// gain nor lose the focus, naming the new holder. DoEnter and DoExit in contrast go just to the
// control concerned. The counts of 1 guard against a move being told twice.
TEST(CustomControl, FocusMovesAreToldToEveryControlOfTheWindow)
{
    Log log;
    Window w;
    Probe a(nullptr, log, "a"), b(nullptr, log, "b");
    a.SetParent(&w.form);
    b.SetParent(&w.form);
    a.SetTabStop(true);
    b.SetTabStop(true);
    a.SetFocus();
    ASSERT_TRUE(testenv::waitUntil([&] { return a.Focused(); }));
    EXPECT_EQ(Only(log, "a doenter").size(), 1u);
    EXPECT_EQ(Only(log, "a focus-changed"), (Log { "a focus-changed:me" }));
    EXPECT_EQ(Only(log, "b focus-changed"), (Log { "b focus-changed:other" }));
    log.clear();
    b.SetFocus();
    ASSERT_TRUE(testenv::waitUntil([&] { return b.Focused(); }));
    EXPECT_EQ(Only(log, "a doexit").size(), 1u);
    EXPECT_EQ(Only(log, "b doenter").size(), 1u);
    EXPECT_EQ(Only(log, "a focus-changed"), (Log { "a focus-changed:other" }));
    EXPECT_EQ(Only(log, "b focus-changed"), (Log { "b focus-changed:me" }));
}

// The probe has not been made a tab stop, so CanFocus does not depend on that. Hiding the form
// alone is enough to turn the answer to false, though the probe itself is still visible and
// enabled.
TEST(CustomControl, CanFocusNeedsTheWholeChainVisibleAndEnabled)
{
    Log log;
    Window w;
    Probe a(nullptr, log, "a");
    a.SetParent(&w.form);
    EXPECT_TRUE(a.CanFocus());
    a.SetEnabled(false);
    EXPECT_FALSE(a.CanFocus());
    a.SetEnabled(true);
    w.form.Hide();
    EXPECT_FALSE(a.CanFocus());
    TGraphicControl g(nullptr);
    EXPECT_FALSE(g.CanFocus());
}

// The children are asked in the order they were given their parent. The return value is the result
// of the one that answered, here b with 1, so c has no entry. The form is never shown: a broadcast
// goes by the control tree and needs no visible window.
TEST(CustomControl, BroadcastStopsAtTheFirstControlThatAnswers)
{
    Log log;
    TForm form(nullptr);
    Probe a(nullptr, log, "a"), b(nullptr, log, "b"), c(nullptr, log, "c");
    for (Probe* p : { &a, &b, &c })
        p->SetParent(&form);
    b.claimKey = VK_ESCAPE;
    TMessage m { CM_DIALOGKEY, VK_ESCAPE, 0, 0, {} };
    EXPECT_EQ(Broadcast(&form, m), 1);
    EXPECT_EQ(log, (Log { "a dialog-key:27", "b dialog-key:27" }));
}

// The flag is set through a and read through b and the form, then cleared through b and read
// through a, so neither control can be keeping a copy of its own. The WParam packs the action into
// the low word and the flags into the high word.
TEST(CustomControl, KeyboardCueStateBelongsToTheWindow)
{
    Log log;
    TForm form(nullptr);
    Probe a(nullptr, log, "a"), b(nullptr, log, "b");
    a.SetParent(&form);
    b.SetParent(&form);
    EXPECT_EQ(a.Perform(WM_QUERYUISTATE, 0, 0), 0);
    a.Perform(WM_UPDATEUISTATE, MakeWParam(UIS_SET, UISF_HIDEACCEL), 0);
    EXPECT_EQ(b.Perform(WM_QUERYUISTATE, 0, 0), static_cast<LRESULT>(UISF_HIDEACCEL));
    EXPECT_EQ(QueryUIState(&form), UISF_HIDEACCEL);
    b.Perform(WM_UPDATEUISTATE, MakeWParam(UIS_CLEAR, UISF_HIDEACCEL), 0);
    EXPECT_EQ(a.Perform(WM_QUERYUISTATE, 0, 0), 0);
}

// With ShowHint off the control is not even asked, so the log stays empty although a hint text is
// set. With it on, CM_HINTSHOW comes before any hint appears, which gives the control the chance
// to refuse.
TEST(CustomControl, HintShowIsAskedFirstAndMayRefuse)
{
    Log log;
    Window w;
    Probe a(nullptr, log, "a");
    a.SetParent(&w.form);
    a.SetHint("Tip");
    QHelpEvent help(QEvent::ToolTip, QPoint(3, 3), a.Widget()->mapToGlobal(QPoint(3, 3)));
    QApplication::sendEvent(a.Widget(), &help);
    EXPECT_TRUE(log.empty()) << "no hint while ShowHint is off";
    a.ShowHint = true;
    a.refuseHint = true;
    QApplication::sendEvent(a.Widget(), &help);
    EXPECT_EQ(log, (Log { "a hint-show" }));
}

// The pointer resting on a control of a window that is not the active one: a hint only where the
// form shows its hints while inactive (as a floating toolbar's window does).
TEST(CustomControl, AnInactiveFormShowsHintsOnlyWhenItSaysSo)
{
    for (const bool inactiveHints : { false, true }) {
        SCOPED_TRACE(inactiveHints ? "hints when inactive" : "hints in the active window only");
        Window w;
        // The second form is shown beside the first, which is then activated again. The wait below
        // makes sure that the tool form has really lost the activation; otherwise its hint would
        // show as in any active window.
        TForm tool(nullptr);
        EXPECT_FALSE(tool.HintsWhenInactive());
        tool.SetHintsWhenInactive(inactiveHints);
        EXPECT_EQ(tool.HintsWhenInactive(), inactiveHints);
        tool.SetBounds(450, 100, 120, 60);
        TCustomControl c(nullptr);
        c.SetParent(&tool);
        c.SetBounds(10, 10, 60, 30);
        c.SetHint("Tool hint");
        c.ShowHint = true;
        tool.Show();
        w.form.Widget()->activateWindow();
        ASSERT_TRUE(testenv::waitUntil([&] { return w.form.Active() && !tool.Active(); }));
        // The tooltip is shared by the whole application, so one left from an earlier round or
        // test has to be gone before its visibility can mean anything.
        QToolTip::hideText();
        ASSERT_TRUE(testenv::waitUntil([] { return !QToolTip::isVisible(); }));
        // Two different points, so at least one of them is a real move wherever the pointer rested
        // before.
        QTest::mouseMove(c.Widget(), QPoint(20, 10));
        QTest::mouseMove(c.Widget(), QPoint(21, 11));
        if (inactiveHints)
            EXPECT_TRUE(
                testenv::waitUntil([] { return QToolTip::isVisible() && QToolTip::text() == "Tool hint"; }));
        else
            EXPECT_TRUE(testenv::staysQuiet([] { return !QToolTip::isVisible(); }));
        QToolTip::hideText();
    }
}

TEST(CustomControl, AClickHandlerMayFreeTheControl)
{
    Window w;
    // Made on the heap because the handler frees it; a control on the stack would be destroyed a
    // second time at the end of the test.
    auto* button = new TCustomControl(nullptr);
    button->SetParent(&w.form);
    button->SetBounds(0, 0, 30, 30);
    bool clicked = false;
    // The click comes from the release and runs ahead of MouseUp, so the mouse code still has the
    // rest of the release to handle when the control is already gone. The closure is stored in the
    // control's own OnClick, so it uses its capture before the Free and touches nothing
    // afterwards.
    button->OnClick = [&](TObject* sender) {
        clicked = true;
        Free(static_cast<TComponent*>(sender));
    };
    QWidget* widget = button->Widget();
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(clicked);
}

// Case does not matter. A doubled ampersand stands for a literal one and marks nothing: in "&&a&b"
// the a is plain text and b is the accelerator. A trailing ampersand has no letter to mark, and a
// digit or a space can be marked like a letter.
TEST(CustomControl, IsAccelMatchesTheLetterAfterASingleAmpersand)
{
    struct Row {
        unsigned ch;
        const char* caption;
        bool accel;
    } rows[] = {
        { 's', "&Save", true },
        { 'S', "&save", true },
        { 'a', "&Save", false },
        { 's', "Save", false },
        { 'd', "Sen&d", true },
        { 'a', "&&a", false },
        { 'b', "&&a&b", true },
        { 'x', "x&", false },
        { '1', "Step &1", true },
        { ' ', "& x", true },
    };
    for (const Row& r : rows)
        EXPECT_EQ(IsAccel(r.ch, r.caption), r.accel) << char(r.ch) << " in " << r.caption;
}

TEST(HintWindow, SizesItselfToItsTextAndMakesItsWindowOnce)
{
    // Counts the calls of CreateWnd, which must stay at one although both the caption and the
    // later Show need the window.
    struct Counting : THintWindow {
        using THintWindow::THintWindow;
        int created = 0;
        void CreateWnd() override { ++created; }
    } hint(nullptr);
    EXPECT_FALSE(hint.HandleAllocated());
    hint.SetCaption("Ctrl+S");
    EXPECT_TRUE(hint.HandleAllocated());
    // The window is the measured text plus 6 in width and 4 in height. The expectation measures
    // with the same canvas, so it holds for whatever font is in use.
    EXPECT_EQ(hint.Width(), hint.Canvas()->TextWidth("Ctrl+S") + 6);
    EXPECT_EQ(hint.Height(), hint.Canvas()->TextHeight("Ctrl+S") + 4);
    hint.Show();
    EXPECT_EQ(hint.created, 1);
    EXPECT_TRUE(hint.Widget()->isWindow());
    EXPECT_FALSE(hint.CanFocus());
}

// The point 5,5 in the control lies in it, while 60,5 is past its width of 40 and hits just the
// form, which is not reported as a target. A disabled control is passed over unless the second
// argument allows it.
TEST(CustomControl, DragTargetIsTheControlUnderAScreenPoint)
{
    Log log;
    Window w;
    Probe a(nullptr, log, "a");
    a.SetParent(&w.form);
    a.SetBounds(10, 10, 40, 20);
    const TPoint inside = a.ClientToScreen({ 5, 5 });
    EXPECT_EQ(FindDragTarget(inside, false), &a);
    EXPECT_EQ(FindDragTarget(a.ClientToScreen({ 60, 5 }), false), nullptr);
    a.SetEnabled(false);
    EXPECT_EQ(FindDragTarget(inside, false), nullptr);
    EXPECT_EQ(FindDragTarget(inside, true), &a);
    EXPECT_EQ(a.ScreenToClient(inside), (TPoint { 5, 5 }));
}

// A window the window manager has yet to move where the program put it: the host's client point of
// an event is off by the move, its screen point is not.
TEST(CustomControl, AMouseMessagesScreenPointIsTheHostsOwnWhileItRuns)
{
    // The screen point 700,20 is deliberately not where 5,5 of the control lies, so an answer
    // worked out from the client point would differ from the one taken from the event.
    Window w;
    struct Watcher : TCustomControl {
        using TCustomControl::TCustomControl;
        std::vector<TPoint> seen;
        void MouseMove(TShiftState, int X, int Y) override
        {
            seen.push_back(MessageScreenPos(this, { X, Y }));
        }
        void MouseUp(TMouseButton, TShiftState, int X, int Y) override
        {
            seen.push_back(MessageScreenPos(this, { X, Y }));
        }
    } c(nullptr);
    c.SetParent(&w.form);
    c.SetBounds(10, 10, 40, 20);
    const QPoint local(5, 5), global(700, 20);
    QMouseEvent move(QEvent::MouseMove, local, local, global, Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(c.Widget(), &move);
    QMouseEvent release(QEvent::MouseButtonRelease, local, local, global, Qt::LeftButton, Qt::NoButton, {});
    QApplication::sendEvent(c.Widget(), &release);
    // A message sent by the program: its client point on the screen.
    c.Perform(WM_MOUSEMOVE, 0, MakeLParam(5, 5));
    EXPECT_EQ(c.seen, (std::vector<TPoint> { { 700, 20 }, { 700, 20 }, c.ClientToScreen({ 5, 5 }) }));
    // Asked for another point or another control, outside any event.
    EXPECT_EQ(MessageScreenPos(&c, { 6, 5 }), c.ClientToScreen({ 6, 5 }));
}

TEST(CustomControl, AliveGuardSeesAControlGo)
{
    auto* c = new TCustomControl(nullptr);
    // The guard lives on the stack and outlasts the control, so it has to learn of the control's
    // end; reading the freed pointer would not do.
    TAliveGuard guard(c);
    EXPECT_TRUE(guard.Alive());
    Free(c);
    EXPECT_FALSE(guard.Alive());
}

TEST(CustomControl, KeyMessagesCarryAlt)
{
    // The Alt bit is masked out before comparing, because other shift flags in the result may
    // reflect something besides the argument.
    EXPECT_EQ(KeyDataToShiftState(0) & ssAlt, 0u);
    EXPECT_EQ(KeyDataToShiftState(KF_ALTDOWN_LPARAM) & ssAlt, TShiftState(ssAlt));
}

// A control that draws parts of its own (a status bar's panels) reads as a status bar whose parts
// are texts: names and places as its provider gives them at each reading, its child controls after
// them.
TEST(CustomControl, StatusPartsReadAsTextsWithTheProvidersNames)
{
    TForm form(nullptr);
    form.SetClientSize(300, 100);
    auto* bar = new TCustomControl(&form);
    bar->SetParent(&form);
    bar->SetBounds(0, 70, 300, 30);
    auto* inner = new TEdit(&form);
    inner->SetParent(bar);
    inner->SetBounds(250, 2, 40, 20);
    std::vector<TAccessiblePart> parts
        = { { "disconnected", TRect { 0, 0, 85, 30 } }, { "", TRect { 85, 0, 225, 30 } } };
    // The provider returns the current content of the vector, so a change to it shows at the next
    // reading without the parts being set again.
    bar->SetAccessibleStatusParts([&] { return parts; });
    form.Show();

    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(bar->Widget());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::StatusBar);
    // Reads all children as "role:name". For each one it also checks that the index and the parent
    // lead back to the same place, which a screen reader relies on to move around the tree.
    const auto read = [&] {
        std::vector<std::string> names;
        for (int i = 0; i < a->childCount(); ++i) {
            QAccessibleInterface* c = a->child(i);
            EXPECT_EQ(a->indexOfChild(c), i);
            EXPECT_EQ(c->parent(), a);
            names.push_back(std::to_string(c->role()) + ":" + c->text(QAccessible::Name).toStdString());
        }
        return names;
    };
    const std::string text = std::to_string(QAccessible::StaticText) + ":";
    const std::string edit = std::to_string(QAccessible::EditableText) + ":";
    EXPECT_EQ(read(), (std::vector<std::string> { text + "disconnected", text, edit }));
    const QPoint origin = bar->Widget()->mapToGlobal(QPoint(0, 0));
    // The second part runs from x 85 to 225, so it is 140 wide and as high as the bar, 30.
    // Accessible rectangles are in screen coordinates, hence the mapped origin.
    EXPECT_EQ(a->child(1)->rect(), QRect(origin + QPoint(85, 0), QSize(140, 30)));

    // Read again as the provider says now, one part more.
    parts[1].Name = "Settings not saved";
    parts.push_back({ "It's current ver. of Tessaly", TRect { 225, 0, 300, 30 } });
    bar->AccessiblePartChanged(1);
    EXPECT_EQ(read(),
        (std::vector<std::string> { text + "disconnected", text + "Settings not saved",
            text + "It's current ver. of Tessaly", edit }));

    // A part that is gone reads as no longer valid.
    QAccessibleInterface* last = a->child(2);
    parts.pop_back();
    EXPECT_FALSE(last->isValid());
    EXPECT_EQ(a->childCount(), 3);
}
