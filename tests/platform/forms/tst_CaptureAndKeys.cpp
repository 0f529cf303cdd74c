/*
 * Checks which control receives pointer and key input: under a mouse capture one control gets the
 * moves and the release wherever the pointer is, and a key watch sees keys before the focused
 * control does. The controls and the watches write what they hear as text into one log, so a
 * single comparison covers both the events and their order. Input is sent to the form's QWindow,
 * so it takes the route through the host's window to the control. Logs are declared before the
 * windows and controls that write to them and so outlive them.
 */
#include "platform/forms/Capture.h"
#include "platform/forms/CustomControl.h"
#include "platform/forms/Form.h"
#include "platform/forms/KeyWatch.h"

#include "TestEnv.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace plat;

namespace {

using Log = std::vector<std::string>;

// Writes down its pointer input and the capture notices it hears.
class Pad : public TCustomControl {
public:
    Pad(TComponent* owner, Log& log, std::string name)
        : TCustomControl(owner)
        , log_(log)
        , name_(std::move(name))
    {
        OnMouseMove = [this](TObject*, TShiftState, int x, int y) { Note("move", x, y); };
        OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int x, int y) { Note("up", x, y); };
        OnKeyDown = [this](TObject*, unsigned short& key, TShiftState) {
            log_.push_back(name_ + " key " + std::to_string(key));
        };
    }
    void WndProc(TMessage& m) override
    {
        // LParam carries the control that takes the capture, or null when nobody does. The note is
        // written before the base class handles the message.
        if (m.Msg == WM_CAPTURECHANGED) {
            auto* next = reinterpret_cast<TControl*>(m.LParam);
            // This prints the component name set with SetName, not name_, so a test that expects a
            // control here has to name it.
            log_.push_back(name_ + " lost to " + (next ? next->Name() : std::string("none")));
        }
        TCustomControl::WndProc(m);
    }

private:
    void Note(const char* what, int x, int y)
    {
        log_.push_back(name_ + " " + what + " " + std::to_string(x) + "," + std::to_string(y));
    }
    Log& log_;
    std::string name_;
};

struct Window {
    TForm form { nullptr };
    Window(int x, int y)
    {
        form.SetBounds(x, y, 300, 200);
        form.Show();
    }
    // Valid because the constructor has shown the form: a widget has no window handle before its
    // native window exists.
    QWindow* handle() const { return form.Widget()->windowHandle(); }
};

} // namespace

TEST(Capture, APressCapturesAndMovesAndTheReleaseReachTheControlOutsideIt)
{
    Log log;
    Window w(0, 0);
    Pad pad(&w.form, log, "pad");
    pad.SetName("pad");
    pad.SetParent(&w.form);
    pad.SetBounds(10, 10, 50, 50);
    // The pad covers 10 to 60 both ways, so this point lies inside it.
    QTest::mousePress(w.handle(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    EXPECT_EQ(GetCaptureControl(), &pad);
    log.clear();
    // Outside the pad. Coordinates stay relative to its corner at 10,10, so 200,150 arrives as
    // 190,140, and the release at 250,180 as 240,170.
    QTest::mouseMove(w.handle(), QPoint(200, 150));
    // The log below also fixes the order: the capture is already gone when the mouse-up handler
    // runs.
    QTest::mouseRelease(w.handle(), Qt::LeftButton, Qt::NoModifier, QPoint(250, 180));
    // The release elsewhere comes with a move there first, as from a real pointer.
    EXPECT_EQ(log, (Log { "pad move 190,140", "pad move 240,170", "pad lost to none", "pad up 240,170" }));
    EXPECT_EQ(GetCaptureControl(), nullptr);
}

TEST(Capture, TheCaptureFollowsTheControlIntoAnotherWindow)
{
    Log log;
    Window a(0, 0), b(400, 250);
    Pad pad(&a.form, log, "pad");
    pad.SetParent(&a.form);
    pad.SetBounds(10, 10, 50, 50);
    // Captured by code, without a press, so no button is held during the moves below.
    SetCaptureControl(&pad);
    // Neither the new parent nor the new window may drop the capture.
    pad.SetParent(&b.form);
    pad.SetBounds(30, 40, 50, 50);
    EXPECT_EQ(GetCaptureControl(), &pad);
    log.clear();
    // A move over the first window lands in the control, in its own coordinates.
    QTest::mouseMove(a.handle(), QPoint(100, 100));
    // The two windows share no client coordinates, so the expected point goes through the screen:
    // from the first form to global, then into the pad.
    const QPoint global = a.form.Widget()->mapToGlobal(QPoint(100, 100));
    const TPoint expected = pad.ScreenToClient({ global.x(), global.y() });
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "pad move " + std::to_string(expected.X) + "," + std::to_string(expected.Y));
    ReleaseCapture();
}

TEST(Capture, TheLoserHearsOfEachWayTheCaptureGoes)
{
    struct Row {
        const char* name;
        std::function<void(Pad& other)> take;
        std::string expected;
    } rows[] = {
        { "another control", [](Pad& other) { SetCaptureControl(&other); }, "pad lost to other" },
        { "release", [](Pad&) { ReleaseCapture(); }, "pad lost to none" },
        { "hidden", [](Pad&) { GetCaptureControl()->Hide(); }, "pad lost to none" },
        { "program deactivated",
            [](Pad&) {
                // What the program hears when another program's window takes the activation.
                emit qApp->applicationStateChanged(Qt::ApplicationInactive);
            },
            "pad lost to none" },
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Log log;
        Window w(0, 0);
        Pad pad(&w.form, log, "pad"), other(&w.form, log, "other");
        pad.SetName("pad");
        other.SetName("other");
        pad.SetParent(&w.form);
        other.SetParent(&w.form);
        SetCaptureControl(&pad);
        r.take(other);
        // Exactly one entry: the loser hears once, and the control that gains the capture is not
        // told.
        EXPECT_EQ(log, (Log { r.expected }));
        // In the first row the other control still holds the capture, which must not reach into
        // the next row.
        ReleaseCapture();
    }
}

namespace {

// Of the shift state only Ctrl is written, so Alt shows up just as a key. A typed letter gives for
// example: down 65 'a'.
std::string Describe(const TKeyWatchInfo& k)
{
    return std::string(k.Down ? "down " : "up ") + std::to_string(k.Key) + ((k.Shift & ssCtrl) ? " ctrl" : "")
        + (k.AutoRepeat ? " repeat" : "") + (k.Text.empty() ? "" : " '" + k.Text + "'");
}

// The order of the members counts: the pad is built from the log and the form, and is destroyed
// before both.
struct Focused {
    Log log;
    Window w { 0, 0 };
    Pad pad { &w.form, log, "control" };
    Focused()
    {
        pad.SetParent(&w.form);
        pad.SetTabStop(true);
        w.form.Widget()->activateWindow();
        pad.SetFocus();
    }
};

} // namespace

TEST(KeyWatch, SeesModifiersAloneRepeatsAndTypedTextBeforeTheFocusedControl)
{
    Focused f;
    // The focus may come only after the window is activated, and keys sent earlier would miss the
    // pad.
    ASSERT_TRUE(testenv::waitUntil([&] { return FocusedControl() == &f.pad; }));
    // The handler leaves its bool untouched, so every press goes on to the control.
    TKeyWatch watch([&](const TKeyWatchInfo& k, bool&) { f.log.push_back("watch " + Describe(k)); });
    QTest::keyClick(f.w.handle(), Qt::Key_Alt); // Alt tapped
    // Sent through Qt's test hook because keyClick cannot mark a press as an auto-repeat.
    qt_handleKeyEvent(f.w.handle(), QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    for (const bool repeat : { false, true, true })
        qt_handleKeyEvent(f.w.handle(), QEvent::KeyPress, Qt::Key_F1, Qt::ControlModifier, QString(), repeat);
    qt_handleKeyEvent(f.w.handle(), QEvent::KeyRelease, Qt::Key_F1, Qt::ControlModifier);
    qt_handleKeyEvent(f.w.handle(), QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
    QTest::keyClick(f.w.handle(), Qt::Key_A, Qt::NoModifier);
    // A modifier's own press and release carry the state from before them, as the host reports it.
    const std::string alt = std::to_string(VK_MENU), ctrl = std::to_string(VK_CONTROL),
                      f1 = std::to_string(VK_F1);
    // The pad logs presses only, so the releases appear from the watch alone. F1 is pressed three
    // times, twice as a repeat, and released once.
    EXPECT_EQ(f.log,
        (Log { "watch down " + alt, "control key " + alt, "watch up " + alt, "watch down " + ctrl,
            "control key " + ctrl, "watch down " + f1 + " ctrl", "control key " + f1,
            "watch down " + f1 + " ctrl repeat", "control key " + f1, "watch down " + f1 + " ctrl repeat",
            "control key " + f1, "watch up " + f1 + " ctrl", "watch up " + ctrl + " ctrl",
            "watch down 65 'a'", "control key 65", "watch up 65" }));
}

TEST(KeyWatch, LatestFirstATakenKeyGoesNoFurtherAndAWatchMayFreeItself)
{
    Focused f;
    ASSERT_TRUE(testenv::waitUntil([&] { return FocusedControl() == &f.pad; }));
    TKeyWatch older([&](const TKeyWatchInfo& k, bool&) {
        if (k.Down)
            f.log.push_back("older " + std::to_string(k.Key));
    });
    // Made first and given its handler afterwards, as the handler itself refers to this pointer.
    auto latest = std::make_unique<TKeyWatch>();
    latest->OnKey = [&](const TKeyWatchInfo& k, bool& handled) {
        if (!k.Down)
            return;
        f.log.push_back("latest " + std::to_string(k.Key));
        // T is key 84: once it is marked handled, neither the older watch nor the control hears of
        // it.
        if (k.Key == 'T')
            handled = true;
        if (k.Key == 'F')
            latest.reset(); // frees itself; the older one still sees the key
    };
    QTest::keyClick(f.w.handle(), Qt::Key_T);
    QTest::keyClick(f.w.handle(), Qt::Key_F);
    // With the latest watch gone, G (71) reaches the older one first and then the control.
    QTest::keyClick(f.w.handle(), Qt::Key_G);
    EXPECT_EQ(f.log,
        (Log { "latest 84", "latest 70", "older 70", "control key 70", "older 71", "control key 71" }));
}
