/*
 * Runs the application object, its forms and its icons against real Qt windows and the Qt event
 * loop. The cases that need a TApplication make one on the stack, and forms are declared after it
 * so that they are destroyed first. The icon cases share two helpers: one puts a square of a
 * single colour into an icon, the other reads the colour back from the picture that the icon picks
 * for a size, so a colour tells which picture was used. The beep case swaps a global handler and
 * has to put the old one back.
 */
#include "platform/classes/Thread.h"
#include "platform/forms/Application.h"
#include "platform/forms/Form.h"
#include "platform/forms/Icon.h"
#include "platform/forms/MessageBeep.h"

#include "TestEnv.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QMetaObject>
#include <QPixmap>
#include <QTimer>
#include <QToolTip>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

using namespace plat;
using namespace std::chrono_literals;

TEST(ApplicationWindows, MinimizeTakesEveryShownFormAndRestoreBringsEachBackAsItWas)
{
    TApplication app;
    // The third form is never shown, so it proves that Minimize leaves such a form alone.
    TForm normal(nullptr), maximized(nullptr), hidden(nullptr);
    normal.Show();
    maximized.Show();
    maximized.SetWindowState(TWindowState::wsMaximized);
    app.Minimize();
    EXPECT_EQ(normal.WindowState(), TWindowState::wsMinimized);
    EXPECT_EQ(maximized.WindowState(), TWindowState::wsMinimized);
    EXPECT_EQ(hidden.WindowState(), TWindowState::wsNormal);
    EXPECT_FALSE(hidden.Visible());
    app.Restore();
    // The state from before Minimize has to be kept for each form: a plain return to wsNormal
    // would pass for the first form and fail for the maximized one.
    EXPECT_EQ(normal.WindowState(), TWindowState::wsNormal);
    EXPECT_EQ(maximized.WindowState(), TWindowState::wsMaximized);
    EXPECT_TRUE(normal.Visible());
    EXPECT_TRUE(maximized.Visible());
    EXPECT_FALSE(hidden.Visible());
}

TEST(ApplicationWindows, HandleMessageWaitsForWhatComesWhenNothingIsPending)
{
    TApplication app;
    struct Row {
        const char* name;
        std::function<void(bool& ran)> arrange;
    };
    // Declared outside the rows because the last row's lambda starts it through a reference, while
    // the loop below joins it.
    std::thread worker;
    const std::vector<Row> rows {
        { "a call already pending",
            [](bool& ran) {
                // The queued connection matters: on the same thread a direct call would set the
                // flag at once, and HandleMessage would have nothing to do.
                QMetaObject::invokeMethod(
                    qApp, [&ran] { ran = true; }, Qt::QueuedConnection);
            } },
        { "a timer due later", [](bool& ran) { QTimer::singleShot(30, qApp, [&ran] { ran = true; }); } },
        { "a worker's handed-over call",
            [&worker](bool& ran) {
                worker = std::thread([&ran] {
                    std::this_thread::sleep_for(30ms);
                    TThread::Queue([&ran] { ran = true; });
                });
            } },
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        bool ran = false;
        r.arrange(ran);
        // A call that did not wait would spin here thousands of times before the call is due.
        int calls = 0;
        // The cap ends the loop when HandleMessage keeps returning without running the call, so
        // that the row fails instead of spinning on.
        while (!ran && calls < 1000) {
            app.HandleMessage();
            ++calls;
        }
        EXPECT_TRUE(ran);
        // Ten rather than one, as other events of the host may end a wait too.
        EXPECT_LE(calls, 10);
        // Assigning to or destroying a std::thread that is still joinable ends the program, and
        // the thread's lambda refers to this row's flag.
        if (worker.joinable())
            worker.join();
    }
}

TEST(ApplicationWindows, HandleMessageDoesNothingOnceTerminated)
{
    TApplication app;
    bool ran = false;
    // Inside the program's loop, as it is terminated there: the host's quit flag goes with the loop.
    QTimer::singleShot(0, qApp, [&] {
        // Posted before Terminate, so that there is something pending which HandleMessage could
        // wrongly take.
        QMetaObject::invokeMethod(
            qApp, [&ran] { ran = true; }, Qt::QueuedConnection);
        app.Terminate();
        app.HandleMessage(); // would handle the pending call
        EXPECT_FALSE(ran);
    });
    QApplication::exec();
    EXPECT_TRUE(app.Terminated());
    // The queued call holds a reference to the local flag, so it has to be delivered before the
    // test returns.
    testenv::waitUntil([&] { return ran; });
}

namespace {

// A square picture of one colour.
void AddSquare(TIcon& icon, int size, QColor colour)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(colour);
    TBitmap bitmap;
    bitmap.SetImage(image);
    icon.AddPicture(bitmap);
}

// The size checks make sure that the picture was brought to the size asked for, even when the icon
// holds only another one.
QColor CentreOf(const TIcon& icon, int size)
{
    TBitmap out;
    icon.PictureAt(size, out);
    EXPECT_EQ(out.Width(), size);
    EXPECT_EQ(out.Height(), size);
    return out.Image().pixelColor(size / 2, size / 2);
}

} // namespace

TEST(Icon, TheLargePictureFrom32PixelsUpTheSmallOneBelowEachFallingBack)
{
    struct Row {
        const char* name;
        bool small, large;
        int size;
        QColor expected;
    };
    const QColor red(Qt::red), blue(Qt::blue);
    const std::vector<Row> rows {
        { "16 of both", true, true, 16, red },
        { "24 of both", true, true, 24, red },
        { "31 of both", true, true, 31, red },
        { "32 of both", true, true, 32, blue },
        { "48 of both", true, true, 48, blue },
        { "48 of a small one only", true, false, 48, red },
        { "16 of a large one only", false, true, 16, blue },
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        TIcon icon;
        if (r.small)
            AddSquare(icon, 16, red);
        if (r.large)
            AddSquare(icon, 32, blue);
        EXPECT_EQ(CentreOf(icon, r.size), r.expected);
    }
    // An icon without pictures leaves the bitmap empty.
    TIcon none;
    TBitmap out;
    none.PictureAt(16, out);
    EXPECT_TRUE(out.Empty());
}

TEST(Icon, AFormShowsItsOwnIconElseTheApplications)
{
    TApplication app;
    // The program's own art, at both sizes.
    ASSERT_FALSE(app.Icon().Empty());
    EXPECT_FALSE(QApplication::windowIcon().isNull());
    EXPECT_EQ(QApplication::windowIcon().availableSizes().size(), 2);
    TIcon green;
    AddSquare(green, 16, Qt::green);
    TForm form(nullptr);
    EXPECT_TRUE(form.Icon().Empty());
    // The addresses are compared: the form hands out the application's own icon object, not an
    // equal copy.
    EXPECT_EQ(&form.WindowIcon(), &app.Icon());
    form.SetIcon(green);
    EXPECT_EQ(CentreOf(form.WindowIcon(), 16), QColor(Qt::green));
    EXPECT_EQ(form.Widget()->windowIcon().pixmap(16).toImage().pixelColor(8, 8), QColor(Qt::green));
    // Setting an empty icon is the way back to the application's icon.
    form.SetIcon(TIcon {});
    EXPECT_EQ(&form.WindowIcon(), &app.Icon());
    EXPECT_EQ(form.Widget()->windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
    // The application's new icon reaches every window without one of its own.
    TIcon red;
    AddSquare(red, 32, Qt::red);
    app.SetIcon(red);
    EXPECT_EQ(form.Widget()->windowIcon().pixmap(32).toImage().pixelColor(16, 16), QColor(Qt::red));
}

TEST(ApplicationWindows, CancelHintHidesTheHintOnShow)
{
    TApplication app;
    QWidget owner;
    owner.setGeometry(50, 50, 200, 100);
    owner.show();
    QToolTip::showText(QPoint(80, 80), "A hint", &owner);
    // Without a visible tip first, the check after CancelHint would prove nothing.
    ASSERT_TRUE(testenv::waitUntil([] { return QToolTip::isVisible(); }));
    app.CancelHint();
    EXPECT_TRUE(testenv::waitUntil([] { return !QToolTip::isVisible(); }));
}

TEST(MessageBeep, EveryBeepReachesTheReplacedHandlerInOrder)
{
    std::vector<UINT> beeps;
    // The new handler refers to the local vector, so the old one must be back before the test
    // ends.
    const TMessageBeepHandler old = SetMessageBeepHandler([&](UINT type) { beeps.push_back(type); });
    MessageBeep(0);
    MessageBeep(MB_ICONERROR);
    MessageBeep(0);
    EXPECT_EQ(beeps, (std::vector<UINT> { 0, MB_ICONERROR, 0 }));
    // Putting the old one back answers this test's, which then hears no more.
    EXPECT_TRUE(SetMessageBeepHandler(old));
    MessageBeep(0);
    EXPECT_EQ(beeps.size(), 3u);
}
