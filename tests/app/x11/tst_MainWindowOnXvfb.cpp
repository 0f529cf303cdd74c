// The main window under Xvfb with openbox, driven with xdotool: what the X server shows of a glass
// button after a real click and after Tab reached it is the face the button paints, shine and all
// (the window's backing store is RGB32, where a repeated gradient fill may be drawn from kept
// pixels).
#include "app/Unit1.h"
#include "app/frmWiFiListU.h"
#include "firmware/frmFirmwareUploadU.h"
#include "platform/forms/Application.h"
#include "platform/forms/Dialogs.h"
#include "ui/controls/DizGlassButton.h"

#include "FaceInAForm.h"
#include "MainWindowRun.h"
#include "TestEnv.h"
#include "XvfbSession.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace plat;
using namespace std::chrono_literals;

namespace {

std::string At(QPoint global)
{
    return std::to_string(global.x()) + " " + std::to_string(global.y());
}

// The button as the X server shows it now.
QImage OnScreen(TControl& button)
{
    const QPoint p = button.Widget()->mapToGlobal(QPoint(0, 0));
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, p.x(), p.y(), button.Width(), button.Height())
        .toImage()
        .convertToFormat(QImage::Format_ARGB32);
}

// The button as its window paints it now, drawn the painter's way (a format nothing kept is
// copied into).
QImage Painted(TControl& button)
{
    QWidget* window = button.Widget()->window();
    QImage whole(window->size(), QImage::Format_ARGB32);
    whole.fill(Qt::black);
    window->render(&whole);
    const QPoint p = button.Widget()->mapTo(window, QPoint(0, 0));
    return whole.copy(p.x(), p.y(), button.Width(), button.Height());
}

// Repaints the button a few times and waits until the screen shows what it paints.
::testing::AssertionResult ShowsItsFace(TControl& button)
{
    int worst = 0;
    QPoint where;
    const bool same = testenv::waitUntil(
        [&] {
            for (int i = 0; i < 3; ++i)
                button.Repaint();
            worst = facetest::WorstChannel(OnScreen(button), Painted(button), where);
            return worst <= 2;
        },
        20s);
    if (same)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
        << "off by " << worst << " at " << where.x() << "," << where.y() << ": screen " << std::hex
        << OnScreen(button).pixel(where) << ", painted " << Painted(button).pixel(where);
}

} // namespace

TEST(MainWindowOnXvfb, GetDataKeepsItsShineAfterAClickAndAfterTabFocus)
{
    if (!testenv::RunUnderXvfb())
        return;
    testenv::TempDir config;
    testenv::ScopedEnv xdg("XDG_CONFIG_HOME", config.path());
    // The start-up update check asks a closed loopback port: nothing leaves the machine.
    testenv::ScopedEnv updateUrl("TESSALY_UPDATE_URL", "http://127.0.0.1:1/tessaly.ini");
    {
        const MainWindowRun run;
        QWidget* window = Form1->Widget();
        ASSERT_TRUE(testenv::waitUntil(
            [&] { return window->windowHandle() && window->windowHandle()->isExposed(); }, 20s));
        TDizGlassButton& getData = *Form1->DizGlassButton1;
        EXPECT_TRUE(ShowsItsFace(getData)) << "as shown first";

        // A real click: pressed, released, the pointer still over it.
        const QPoint centre
            = getData.Widget()->mapToGlobal(QPoint(getData.Width() / 2, getData.Height() / 2));
        testenv::XdoTool("mousemove " + At(centre) + " click 1");
        EXPECT_TRUE(testenv::waitUntil([&] { return getData.Focused(); }, 20s)) << "the click reached it";
        EXPECT_TRUE(ShowsItsFace(getData)) << "after a click";

        // The pointer away, the focus on the port box, then Tab over the magnifier to the button.
        testenv::XdoTool("mousemove " + At(window->mapToGlobal(QPoint(5, window->height() - 40))));
        Form1->edPort->SetFocus();
        ASSERT_TRUE(testenv::waitUntil([&] { return Form1->edPort->Focused(); }, 20s));
        testenv::XdoTool("key --window " + std::to_string(window->winId()) + " Tab");
        EXPECT_TRUE(testenv::waitUntil([&] { return Form1->SearchKey->Focused(); }, 20s));
        testenv::XdoTool("key --window " + std::to_string(window->winId()) + " Tab");
        EXPECT_TRUE(testenv::waitUntil([&] { return getData.Focused(); }, 20s)) << "Tab reached it";
        EXPECT_TRUE(ShowsItsFace(getData)) << "after Tab";
    }
}
