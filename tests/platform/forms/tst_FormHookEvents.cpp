/*
 * Drives real forms through window changes, mouse presses, wheel turns and destruction, and checks
 * what their handlers wrote down. Most tests follow one path: handlers append short strings to a
 * log, an action is performed, the event loop is pumped where the window system answers late, and
 * the log is compared with the expected order. Hide, state, bounds and mouse-down hooks run in the
 * order they were hooked; destroy hooks run latest first, before the form's own handler.
 * Activation and the stay-on-top hint are checked on plain forms without hooks.
 */
#include "platform/forms/CustomControl.h"
#include "platform/forms/Form.h"
#include "platform/forms/FormHook.h"

#include "TestEnv.h"

#include <QApplication>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace plat;

namespace {

using Log = std::vector<std::string>;

// Two hooks on one form, writing down which of the new events reach them.
struct Hooked {
    // The hooks are built from the form's address, so the form is declared first; being destroyed
    // in reverse order, both hooks go before it.
    TForm form { nullptr };
    TFormHook first { &form }, second { &form };
    Log log;
    // The handlers capture this, so a Hooked must stay where it was built and not be copied or
    // moved.
    Hooked()
    {
        // The "same bounds" row below repeats these four numbers to prove that nothing is
        // reported, so change both together.
        form.SetBounds(50, 60, 300, 200);
        for (auto [hook, name] : { std::pair { &first, "first" }, std::pair { &second, "second" } }) {
            // A string copy that each handler keeps by value, which also lets n + " hide" join
            // text.
            const std::string n = name;
            hook->AfterHide = [this, n](TObject*) { log.push_back(n + " hide"); };
            hook->AfterWindowStateChange = [this, n](TObject*) { log.push_back(n + " state"); };
            hook->AfterBoundsChange = [this, n](TObject*) { log.push_back(n + " bounds"); };
            // Any button but the right one is written as left. A right press at 30,40 reaches the
            // first hook as "first down right 30,40".
            hook->AfterMouseDown = [this, n](TObject*, TMouseButton b, TShiftState, int x, int y) {
                log.push_back(n + " down " + (b == TMouseButton::mbRight ? "right " : "left ")
                    + std::to_string(x) + "," + std::to_string(y));
            };
        }
    }
};

} // namespace

TEST(FormHookEvents, EachEventReachesTheHooksOncePerChangeInHookOrder)
{
    struct Row {
        const char* name;
        std::function<void(TForm&)> act;
        Log expected;
        // A part of the text that an entry must contain to be compared: with "state", "first
        // state" is kept and "first bounds" is dropped.
        const char* only = ""; // the entries compared
    } rows[] = {
        { "hide", [](TForm& f) { f.Hide(); }, { "first hide", "second hide" } },
        // The window system may place and size a maximized window in two steps: bounds not checked.
        { "maximize", [](TForm& f) { f.SetWindowState(TWindowState::wsMaximized); },
            { "first state", "second state" }, "state" },
        { "move and size at once", [](TForm& f) { f.SetBounds(70, 80, 320, 210); },
            { "first bounds", "second bounds" } },
        { "move only", [](TForm& f) { f.SetLeft(90); }, { "first bounds", "second bounds" } },
        { "same bounds", [](TForm& f) { f.SetBounds(50, 60, 300, 200); }, {} },
        { "press on the form",
            [](TForm& f) { QTest::mousePress(f.Widget(), Qt::RightButton, Qt::NoModifier, QPoint(30, 40)); },
            { "first down right 30,40", "second down right 30,40" } },
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // A new form and new hooks for each row, so a maximized or hidden window does not carry
        // over to the next one.
        Hooked h;
        h.form.Show();
        // Events caused by the showing itself must arrive before the log is cleared, or they would
        // be counted as results of the action.
        testenv::pumpFor(std::chrono::milliseconds(20));
        h.log.clear();
        r.act(h.form);
        // Expected entries can be waited for, but their absence cannot, so a row that expects
        // nothing checks that the log stays empty for a while.
        if (!r.expected.empty())
            ASSERT_TRUE(testenv::waitUntil([&] { return h.log.size() >= r.expected.size(); }));
        else
            EXPECT_TRUE(testenv::staysQuiet([&] { return h.log.empty(); }));
        // Whatever else the window system sends later must not repeat them.
        testenv::pumpFor(std::chrono::milliseconds(50));
        Log compared;
        for (const std::string& entry : h.log)
            if (entry.find(r.only) != std::string::npos)
                compared.push_back(entry);
        EXPECT_EQ(compared, r.expected);
    }
}

TEST(FormHookEvents, AHookFreeingItsFormStopsTheOthersCleanly)
{
    // On the heap because the first hook's handler frees it. The hooks are locals that outlive it,
    // so their Form() has to turn null.
    auto* form = new TForm(nullptr);
    form->SetBounds(0, 0, 200, 100);
    TFormHook first(form), second(form);
    int secondCalls = 0;
    first.AfterMouseDown = [&](TObject* sender, TMouseButton, TShiftState, int, int) {
        Free(static_cast<TComponent*>(static_cast<TForm*>(sender)));
    };
    second.AfterMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ++secondCalls; };
    form->Show();
    // The press is delivered before this call returns, so the form is already gone at the checks
    // below and must not be used there.
    QTest::mousePress(form->Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(secondCalls, 0);
    EXPECT_EQ(first.Form(), nullptr);
    EXPECT_EQ(second.Form(), nullptr);
}

namespace {

// Counts the wheel turns that reach a widget.
class WheelCounter : public QObject {
public:
    int turns = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Wheel)
            ++turns;
        // False lets the event go on to the widget, so counting does not change the delivery.
        return false;
    }
};

// Sends one turn straight to the widget with Ctrl held, so the hook's shift state can be checked
// too. The delta goes in as the vertical angle, and the event may live on the stack because
// sendEvent returns only after it is handled.
void Turn(QWidget* w, QPoint at, int delta)
{
    QWheelEvent e(QPointF(at), QPointF(w->mapToGlobal(at)), QPoint(), QPoint(0, delta), Qt::NoButton,
        Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

} // namespace

TEST(FormHookEvents, AWheelHookSeesTurnsOverAnyControlFirstAndMayTakeThem)
{
    TForm form(nullptr);
    form.SetBounds(0, 0, 300, 200);
    TCustomControl child(&form);
    child.SetParent(&form);
    child.SetBounds(20, 20, 100, 50);
    form.Show();
    WheelCounter counter;
    child.Widget()->installEventFilter(&counter);
    TFormHook hook(&form);
    Log seen;
    bool take = false;
    // The sender is the form even though the turn is over its child, and the position is in screen
    // coordinates, which is why the expected text uses the mapped point.
    hook.BeforeMouseWheel = [&](TObject* sender, TShiftState shift, int delta, TPoint at, bool& handled) {
        seen.push_back(std::to_string(delta) + " at " + std::to_string(at.X) + "," + std::to_string(at.Y)
            + ((shift & ssCtrl) ? " ctrl" : "") + (sender == &form ? " form" : ""));
        handled = take;
    };
    const QPoint global = child.Widget()->mapToGlobal(QPoint(5, 6));
    Turn(child.Widget(), QPoint(5, 6), 120);
    // The first turn was left unhandled and went on to the child, making the count 1; this one is
    // taken, so the count stays at 1 while the hook has seen both.
    take = true;
    Turn(child.Widget(), QPoint(5, 6), -120);
    const std::string where = " at " + std::to_string(global.x()) + "," + std::to_string(global.y());
    EXPECT_EQ(seen, (Log { "120" + where + " ctrl form", "-120" + where + " ctrl form" }));
    EXPECT_EQ(counter.turns, 1); // the taken turn never reached the control
}

TEST(FormHookEvents, ActiveAndOnDeactivateFollowTheActivation)
{
    TForm a(nullptr), b(nullptr);
    a.SetBounds(0, 0, 100, 80);
    b.SetBounds(200, 0, 100, 80);
    Log log;
    a.OnActivate = [&](TObject*) { log.push_back("a on"); };
    a.OnDeactivate = [&](TObject*) { log.push_back("a off"); };
    a.Show();
    b.Show();
    b.Widget()->activateWindow();
    // Showing two forms may activate either on the way, so the test first settles with b active
    // and then clears the log. Only the later switch to a and back is counted.
    ASSERT_TRUE(testenv::waitUntil([&] { return b.Active() && !a.Active(); }));
    log.clear();
    a.Widget()->activateWindow();
    ASSERT_TRUE(testenv::waitUntil([&] { return a.Active(); }));
    b.Widget()->activateWindow();
    ASSERT_TRUE(testenv::waitUntil([&] { return b.Active() && !a.Active(); }));
    EXPECT_EQ(log, (Log { "a on", "a off" }));
}

TEST(FormHookEvents, StayOnTopIsTheWindowSystemsHint)
{
    TForm form(nullptr);
    form.SetFormStyle(TFormStyle::fsStayOnTop);
    EXPECT_TRUE(form.Widget()->windowFlags() & Qt::WindowStaysOnTopHint);
    form.SetBorderStyle(TFormBorderStyle::bsDialog); // kept through other flag changes
    EXPECT_TRUE(form.Widget()->windowFlags() & Qt::WindowStaysOnTopHint);
    form.SetFormStyle(TFormStyle::fsNormal);
    EXPECT_FALSE(form.Widget()->windowFlags() & Qt::WindowStaysOnTopHint);
}

// Freeing the form directly and destroying its owner are two ways to the same end, and both must
// give the same three entries.
TEST(FormHookEvents, DestroyHooksRunWhetherTheFormIsFreedOrItsOwnerIs)
{
    struct Row {
        const char* name;
        bool owned; // freed by its owner's destruction rather than by Free
    } rows[] = { { "freed", false }, { "freed by its owner", true } };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Log log;
        auto owner = std::make_unique<TComponent>(nullptr);
        auto* form = new TForm(r.owned ? owner.get() : nullptr);
        auto* first = new TFormHook(form);
        auto* second = new TFormHook(form);
        first->BeforeDestroy = [&](TObject*) { log.push_back("first"); };
        second->BeforeDestroy = [&](TObject*) { log.push_back("second"); };
        form->OnDestroy = [&](TObject*) { log.push_back("form"); };
        if (r.owned)
            owner.reset();
        else
            Free(form);
        EXPECT_EQ(log, (Log { "second", "first", "form" })); // latest hook first, then the form's own
    }
}
