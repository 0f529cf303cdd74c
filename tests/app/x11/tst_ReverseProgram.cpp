// The built program started as a user starts it, once as usual and once with -reverse, on Xvfb
// with openbox: the reversed window as the X server shows it has its status bar mirrored (each
// panel's text in its mirrored place, the size grip in the bottom-left corner, where a drag with
// the pointer resizes the window), its tabs in mirrored order, and every label and check box of
// the first tab whole and readable. Both pictures go to the gallery.
#include "app/Unit1.h"
#include "app/frmWiFiListU.h"
#include "firmware/frmFirmwareUploadU.h"
#include "platform/forms/Application.h"
#include "platform/forms/Dialogs.h"
#include "ui/controls/DizOfficeStatusBar.h"

#include "GallerySheet.h"
#include "MainWindowRun.h"
#include "TestEnv.h"
#include "TextContrast.h"
#include "TimeFactor.h"
#include "XvfbSession.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QTabBar>
#include <QWidget>
#include <gtest/gtest.h>

#include <netinet/in.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

using namespace plat;
using namespace std::chrono_literals;

namespace {

std::chrono::milliseconds Scaled(std::chrono::milliseconds bound)
{
    return std::chrono::milliseconds(static_cast<long long>(bound.count() * testenv::timeFactor()));
}

// Where the main window shows what, read from a copy of it made in this process (the program lays
// its window out the same way): the labels and check boxes it shows first, the status bar, its
// panels and the colour of the grip's dots. All in the window's coordinates, left to right.
struct WindowMap {
    struct Text {
        std::string what;
        QRect rect;
    };
    std::vector<Text> texts;
    QRect tabBar; // the tab widget the tabs are laid out in
    std::vector<Text> tabs; // left to right as laid out left to right
    QRect bar;
    std::vector<QRect> panels; // in the bar
    QRgb gripDots = 0;
};

WindowMap MapTheMainWindow()
{
    WindowMap map;
    {
        const MainWindowRun run;
        QWidget* window = Form1->Widget();
        testenv::waitUntil([&] { return window->isVisible(); }, Scaled(20s));
        const auto add = [&](QWidget* w, const QString& text) {
            if (!w->isVisibleTo(window) || w->width() <= 0
                || std::none_of(text.begin(), text.end(), [](QChar c) { return c.isLetterOrNumber(); }))
                return;
            map.texts.push_back(
                { std::string(w->metaObject()->className()) + " \"" + text.toStdString() + "\"",
                    QRect(w->mapTo(window, QPoint(0, 0)), w->size()) });
        };
        for (QLabel* label : window->findChildren<QLabel*>())
            if (label->pixmap().isNull())
                add(label, label->text());
        for (QCheckBox* box : window->findChildren<QCheckBox*>())
            add(box, box->text());
        for (QTabBar* tabs : window->findChildren<QTabBar*>()) {
            if (!tabs->isVisibleTo(window))
                continue;
            // Right to left the tab widget lays the bar out from its right end.
            QWidget* pages = tabs->parentWidget();
            map.tabBar = QRect(pages->mapTo(window, QPoint(0, 0)), pages->size());
            const QPoint at = tabs->mapTo(window, QPoint(0, 0));
            for (int i = 0; i < tabs->count(); ++i)
                map.tabs.push_back({ "tab \"" + tabs->tabText(i).toStdString() + "\"",
                    tabs->tabRect(i).translated(at).adjusted(4, 3, -4, -3) });
        }
        TDizOfficeStatusBar& bar = *Form1->StatusBar1;
        map.bar = QRect(bar.Widget()->mapTo(window, QPoint(0, 0)), bar.Widget()->size());
        for (int i = 0; i < bar.Panels().Count(); ++i) {
            const TRect r = bar.GetPanelRect(i);
            map.panels.push_back(QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top));
        }
        const auto dots = static_cast<COLORREF>(ColorToRGB(bar.CurrentStyler()->BorderColor()));
        map.gripDots = qRgb(GetRValue(dots), GetGValue(dots), GetBValue(dots));
    }
    return map;
}

// The program, started with the given arguments on the test's display and its own settings
// folder; ended when it goes.
class Program {
public:
    explicit Program(const std::vector<std::string>& args)
    {
        std::vector<std::string> argv { std::string(std::getenv("TESSALY_BINARY_DIR")) + "/src/app/tessaly" };
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<char*> pointers;
        for (std::string& a : argv)
            pointers.push_back(a.data());
        pointers.push_back(nullptr);
        const testenv::ScopedEnv xdg("XDG_CONFIG_HOME", home_.path());
        const testenv::ScopedEnv state("XDG_STATE_HOME", home_.path());
        // The start-up update check asks a closed loopback port: nothing leaves the machine.
        const testenv::ScopedEnv updates("TESSALY_UPDATE_URL", "http://127.0.0.1:1/tessaly.ini");
        EXPECT_EQ(posix_spawn(&pid_, pointers[0], nullptr, nullptr, pointers.data(), environ), 0);
    }
    ~Program()
    {
        if (pid_ <= 0)
            return;
        kill(pid_, SIGTERM);
        const auto ended = [&] { return waitpid(pid_, nullptr, WNOHANG) == pid_; };
        if (!testenv::waitUntil(ended, Scaled(20s))) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Its main window once shown; 0 while there is none.
    WId Window() const
    {
        const std::string ids = testenv::XdoTool(
            "search --all --onlyvisible --pid " + std::to_string(pid_) + " --name \"Tessaly  ver:\"");
        return std::strtoul(ids.c_str(), nullptr, 10);
    }

private:
    testenv::TempDir home_;
    pid_t pid_ = 0;
};

// Whether the clock link's port is free: a program's link, ours from the copy above or another's,
// holds it until it has gone.
bool LinkPortFree()
{
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(8899);
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    const bool free = fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0)
        close(fd);
    return free;
}

bool NearColour(QRgb p, QRgb c, int tolerance)
{
    return std::abs(qRed(p) - qRed(c)) <= tolerance && std::abs(qGreen(p) - qGreen(c)) <= tolerance
        && std::abs(qBlue(p) - qBlue(c)) <= tolerance;
}

int CountNear(const QImage& image, const QRect& area, QRgb c)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += NearColour(image.pixel(x, y), c, 3);
    return n;
}

// The box of the pixels that stand out against the area's background as text does (3:1 or more).
QRect InkBox(const QImage& shot, const QRect& area)
{
    const QRgb background = contrast::Read(shot, area).background;
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (contrast::Ratio(shot.pixel(x, y), background) >= 3.0)
                box = box.united(QRect(x, y, 1, 1));
    return box;
}

// A panel's text rows, as the bar lays it out: inside its frame, clear of the splitters and of
// the grip when the panel holds it (Grip: -1 at its left end, 1 at its right end, 0 none).
QRect TextRows(const WindowMap& map, const QRect& panel, bool mirrored, int grip = 0)
{
    const int w = map.bar.width();
    const QRect p
        = mirrored ? QRect(w - 1 - panel.right(), panel.top(), panel.width(), panel.height()) : panel;
    return QRect(map.bar.left() + p.left() + 3, map.bar.top() + 3, p.width() - 6, map.bar.height() - 6)
        .adjusted(grip < 0 ? 18 : 0, 0, grip > 0 ? -18 : 0, 0);
}

// The last panel's text rows, clear of the grip.
QRect LastPanelRows(const WindowMap& map, bool mirrored)
{
    return TextRows(map, map.panels.back(), mirrored, mirrored ? -1 : 1);
}

// The program's window as the X server shows it, once it has painted its status: a text in the
// first panel (the link's state) and in the last (the update check's answer).
QImage Shown(const Program& program, const WindowMap& map, bool mirrored)
{
    QImage shot;
    WId window = 0;
    const bool painted = testenv::waitUntil(
        [&] {
            if (!window && !(window = program.Window()))
                return false;
            shot = QGuiApplication::primaryScreen()->grabWindow(window).toImage().convertToFormat(
                QImage::Format_RGB32);
            if (shot.width() <= map.bar.right() || shot.height() <= map.bar.bottom())
                return false;
            return !InkBox(shot, TextRows(map, map.panels.front(), mirrored)).isNull()
                && !InkBox(shot, LastPanelRows(map, mirrored)).isNull();
        },
        Scaled(60s));
    EXPECT_TRUE(painted) << "the program's window showed its status";
    return shot;
}

// Drags the grip with the pointer's button held, outward and down: the window grows from the
// grip's corner (the program keeps its width, so only its bottom edge may move).
::testing::AssertionResult ResizesFromTheGrip(const Program& program, const WindowMap& map, bool mirrored)
{
    const WId window = program.Window();
    const testenv::XGeometry before = testenv::XWindowGeometry(window);
    const QPoint grip(mirrored ? map.bar.left() + 5 : map.bar.right() - 5, map.bar.bottom() - 4);
    testenv::XdoTool("mousemove --window " + std::to_string(window) + " " + std::to_string(grip.x()) + " "
        + std::to_string(grip.y()) + " mousedown 1");
    // Where the pointer went on the screen (X=.., Y=.. lines).
    QPoint start;
    std::istringstream lines(testenv::XdoTool("getmouselocation --shell"));
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("X=", 0) == 0)
            start.setX(std::atoi(line.c_str() + 2));
        else if (line.rfind("Y=", 0) == 0)
            start.setY(std::atoi(line.c_str() + 2));
    }
    const QPoint end = start + QPoint(mirrored ? -40 : 40, 30);
    const auto at = [](QPoint p) { return std::to_string(p.x()) + " " + std::to_string(p.y()); };
    testenv::XGeometry now;
    // The window manager may take the drag from a little after the press: the pointer goes on
    // until the window has grown.
    const bool grown = testenv::waitUntil(
        [&] {
            testenv::XdoTool("mousemove " + at(end + QPoint(1, 1)));
            testenv::XdoTool("mousemove " + at(end));
            now = testenv::XWindowGeometry(window);
            return now.height > before.height;
        },
        Scaled(20s));
    testenv::XdoTool("mouseup 1");
    if (grown && now.x == before.x && now.y == before.y && now.width == before.width)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
        << "from " << testenv::ToString(before) << " to " << testenv::ToString(now);
}

} // namespace

TEST(ReverseProgram, ShowsTheMainWindowMirroredAndItsLabelsWhole)
{
    if (!testenv::RunUnderXvfb())
        return;
    testenv::TempDir config;
    const testenv::ScopedEnv xdg("XDG_CONFIG_HOME", config.path());
    const testenv::ScopedEnv updateUrl("TESSALY_UPDATE_URL", "http://127.0.0.1:1/tessaly.ini");
    const WindowMap map = MapTheMainWindow();
    ASSERT_EQ(map.panels.size(), 3u);
    ASSERT_GE(map.texts.size(), 6u);

    // Each copy shows the same link state: the port is free when it starts.
    QImage ltr, rtl;
    ASSERT_TRUE(testenv::waitUntil(LinkPortFree, Scaled(20s))) << "port 8899 is held by another program";
    {
        const Program program({});
        ltr = Shown(program, map, false);
        EXPECT_TRUE(ResizesFromTheGrip(program, map, false));
    }
    ASSERT_TRUE(testenv::waitUntil(LinkPortFree, Scaled(20s))) << "port 8899 is held by another program";
    {
        const Program program({ "-reverse" });
        rtl = Shown(program, map, true);
        EXPECT_TRUE(ResizesFromTheGrip(program, map, true));
    }
    ASSERT_FALSE(ltr.isNull());
    ASSERT_FALSE(rtl.isNull());
    ASSERT_EQ(rtl.size(), ltr.size());
    EXPECT_TRUE(ltr.save(gallery::GalleryDir() + "/program_left_to_right.png"));
    EXPECT_TRUE(rtl.save(gallery::GalleryDir() + "/program_reverse.png"));

    // Each panel's text in its mirrored place, as wide as left to right.
    const int last = static_cast<int>(map.panels.size()) - 1;
    for (int i = 0; i <= last; ++i) {
        const QRect was = i == last ? LastPanelRows(map, false) : TextRows(map, map.panels[i], false);
        const QRect now = i == last ? LastPanelRows(map, true) : TextRows(map, map.panels[i], true);
        const QRect wasInk = InkBox(ltr, was), nowInk = InkBox(rtl, now);
        EXPECT_EQ(nowInk.isNull(), wasInk.isNull()) << "panel " << i;
        if (wasInk.isNull() || nowInk.isNull())
            continue;
        EXPECT_NEAR(nowInk.width(), wasInk.width(), 2) << "panel " << i;
        EXPECT_EQ(nowInk.height(), wasInk.height()) << "panel " << i;
        const double mirroredCentre
            = 2 * map.bar.left() + map.bar.width() - 1 - (wasInk.left() + wasInk.right()) / 2.0;
        EXPECT_NEAR((nowInk.left() + nowInk.right()) / 2.0, mirroredCentre, 3) << "panel " << i;
    }

    // The grip: six dots of 2 x 2 pixels in the corner the layout ends in, none in the other.
    const QRect leftCorner(map.bar.left() + 1, map.bar.bottom() - 16, 18, 16);
    const QRect rightCorner(map.bar.right() - 18, map.bar.bottom() - 16, 18, 16);
    EXPECT_EQ(CountNear(ltr, rightCorner, map.gripDots), 24);
    EXPECT_EQ(CountNear(ltr, leftCorner, map.gripDots), 0);
    EXPECT_EQ(CountNear(rtl, leftCorner, map.gripDots), 24) << "the grip in the bottom-left corner";
    EXPECT_EQ(CountNear(rtl, rightCorner, map.gripDots), 0);
    EXPECT_TRUE(rtl.copy(leftCorner) == ltr.copy(rightCorner).mirrored(true, false)) << "drawn mirrored";

    // The tabs in mirrored order, each caption whole.
    ASSERT_FALSE(map.tabs.empty());
    for (const WindowMap::Text& t : map.tabs) {
        const QRect& r = t.rect;
        const QRect mirrored(
            2 * map.tabBar.left() + map.tabBar.width() - 1 - r.right(), r.top(), r.width(), r.height());
        const QRect was = InkBox(ltr, r), now = InkBox(rtl, mirrored);
        ASSERT_FALSE(was.isNull()) << t.what;
        ASSERT_FALSE(now.isNull()) << t.what << " is not in its mirrored place";
        EXPECT_NEAR(now.width(), was.width(), 2) << t.what;
        EXPECT_NEAR(
            (now.left() + now.right()) / 2.0, mirrored.center().x() + (was.center().x() - r.center().x()), 3)
            << t.what;
    }

    // The labels and check boxes stay where they are, each text whole (as wide as left to right)
    // and readable.
    for (const WindowMap::Text& t : map.texts) {
        const QRect was = InkBox(ltr, t.rect), now = InkBox(rtl, t.rect);
        ASSERT_FALSE(was.isNull()) << t.what;
        ASSERT_FALSE(now.isNull()) << t.what << " shows nothing";
        EXPECT_NEAR(now.width(), was.width(), 2) << t.what << " is cut";
        EXPECT_EQ(now.height(), was.height()) << t.what;
        const contrast::Reading r = contrast::Read(rtl, t.rect);
        EXPECT_GE(r.ratio, 4.5) << t.what;
    }
}
