// The demo's settings under a real window manager, as a user meets them: the program itself
// started in a settings folder it may not write (as a normal user and on a read-only mount),
// toolbars closed with their close box and brought back from the Toolbars list after a restart,
// two close requests queued at once, a close killed in the middle of its save and the draft it left
// gone with the next save, and the window: its first size at one and a half and twice the scale, its
// place, size and maximized state after a restart (also closed minimized from maximized), and a
// place saved off every screen, the window's and a floating toolbar's.
#include "DemoOnX.h"
#include "DemoProgram.h"
#include "MenuSteps.h"

#include "ui/ribbon/demo/RibbonDemoParts.h"
#include "ui/ribbon/quickaccess/QuickAccessToolBar.h"
#include "ui/ribbon/toolbar/ToolBarButton.h"

#include "platform/classes/AtomicFile.h"
#include "platform/forms/Menus.h"

#include <QAction>
#include <QGuiApplication>
#include <QProcessEnvironment>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace demox;

namespace {

namespace fs = std::filesystem;

const std::vector<std::string> ToolBarNames { "MenuBar", "Standard", "Formatting", "Drawing", "Views", "Find",
    "Tools" };

// What is missing from the layout file: a section of each dock panel with its toolbars, the
// ribbon's, the demo's look. Empty when it holds every section.
std::string Unsound(const std::string& File)
{
    const std::optional<std::string> text = plat::ReadWholeFile(File);
    if (!text)
        return "no file";
    std::string missing;
    for (const char* section : { "[Top]", "[Bottom]", "[Left]", "[Right]", "[Ribbon]", "[Demo]" }) {
        const size_t at = text->find(section);
        const bool panel = std::string(section) != "[Ribbon]" && std::string(section) != "[Demo]";
        if (at == std::string::npos || (panel && text->find("ToolBarCount=", at) == std::string::npos))
            missing += std::string(missing.empty() ? "" : " ") + section;
    }
    return missing;
}

// A settings folder holding the layout files of a run that moved Formatting to the left panel.
void SaveALayout(const std::string& Folder)
{
    TRibbonDemoForm form(nullptr, TRibbonDemoOptions { Folder });
    form.ToolBar("Formatting")->SetParent(form.DockPanel(TDockAlign::daLeft));
    form.Close();
}

} // namespace

// ---- A settings folder that cannot be written

enum class ReadOnlyBy { OtherUser, ReadOnlyMount };

void PrintTo(ReadOnlyBy By, std::ostream* Out)
{
    *Out << (By == ReadOnlyBy::OtherUser ? "as another user" : "on a read-only mount");
}

class DemoReadOnly : public ::testing::TestWithParam<ReadOnlyBy> { };

// Folder, files, parent and config home read-only: the program starts, shows its saved layout,
// says once that nothing is saved, and closes normally leaving every file as it was.
TEST_P(DemoReadOnly, TheProgramStartsWithOneWarningAndClosesLeavingTheFilesAlone)
{
    const bool root = ::geteuid() == 0;
    if (GetParam() == ReadOnlyBy::OtherUser && root && !testenv::haveProgram("setpriv"))
        GTEST_SKIP() << "setpriv is needed to run the program as another user";
    if (GetParam() == ReadOnlyBy::ReadOnlyMount
        && (!root || testenv::runCommand("unshare -m true >/dev/null 2>&1") != 0))
        GTEST_SKIP() << "a private read-only mount needs root and mount namespaces";
    if (!testenv::RunUnderXvfb("1600x900x24"))
        return;
    testenv::TempDir home;
    const std::string config = home.path() + "/config";
    const std::string folder = config + "/tessaly/ribbon-demo";
    SaveALayout(folder);
    std::map<std::string, std::string> before;
    for (const auto& entry : fs::directory_iterator(folder))
        before[entry.path().filename().string()] = plat::ReadWholeFile(entry.path().string()).value_or("?");
    ASSERT_TRUE(before.count("layout.ini") && before.count("customizer.ini"));
    const auto setModes = [&](bool ReadOnly) {
        ::chmod(home.path().c_str(), 0755);
        for (const std::string& f : { std::string("layout.ini"), std::string("customizer.ini") })
            ::chmod((folder + "/" + f).c_str(), ReadOnly ? 0444 : 0644);
        for (const std::string& d : { folder, config + "/tessaly", config })
            ::chmod(d.c_str(), ReadOnly ? 0555 : 0755);
    };
    setModes(true);
    QStringList wrapper;
    if (GetParam() == ReadOnlyBy::OtherUser && root)
        wrapper << "setpriv"
                << "--reuid=nobody"
                << "--regid=nogroup"
                << "--clear-groups";
    if (GetParam() == ReadOnlyBy::ReadOnlyMount)
        wrapper << "unshare"
                << "-m"
                << "sh"
                << "-c"
                << QString::fromStdString("mount --bind '" + config + "' '" + config
                       + "' && mount -o remount,ro,bind '" + config + "' && exec \"$0\"");
    {
        DemoProgram demo(config, wrapper);
        ASSERT_TRUE(demo.Shown()) << "no window:" << Lines(demo.Messages());
        DemoProgram::CloseByKey();
        ASSERT_TRUE(demo.Ended());
        EXPECT_TRUE(demo.EndedNormally()) << Lines(demo.Messages());
        const std::vector<std::string> messages = demo.Messages();
        ASSERT_EQ(messages.size(), 1u) << Lines(messages);
        EXPECT_NE(messages.front().find("nothing is saved"), std::string::npos) << messages.front();
    }
    setModes(false);
    std::map<std::string, std::string> after;
    for (const auto& entry : fs::directory_iterator(folder))
        after[entry.path().filename().string()] = plat::ReadWholeFile(entry.path().string()).value_or("?");
    EXPECT_EQ(after, before);
}

INSTANTIATE_TEST_SUITE_P(Table, DemoReadOnly,
    ::testing::Values(ReadOnlyBy::OtherUser, ReadOnlyBy::ReadOnlyMount),
    [](const auto& i) { return i.param == ReadOnlyBy::OtherUser ? "OtherUser" : "ReadOnlyMount"; });

// ---- Closed toolbars come back

// Each toolbar and the menu bar floated and closed with the close box of its window; after a
// restart each is still closed, and the Toolbars list brings each back: from the ribbon's View
// page, then from the context menu of the menu bar.
TEST(DemoToolBars, EachClosedToolbarComesBackFromTheToolbarsListAfterARestart)
{
    if (!testenv::RunUnderXvfb("1600x900x24"))
        return;
    testenv::TempDir dir;
    {
        OnX x(dir.path());
        ASSERT_TRUE(x.Ready());
        for (const std::string& name : ToolBarNames) {
            SCOPED_TRACE(name);
            if (x.PlaceOf(name) != "floating")
                x.DragToolBarTo(name, x.LogCentre() + QPoint(0, -60));
            ASSERT_TRUE(testenv::waitUntil([&] { return x.PlaceOf(name) == "floating"; }, 20s))
                << x.PlaceOf(name);
            TZuzAdirAdo* bar = x.form.ToolBar(name);
            ASSERT_TRUE(testenv::waitUntil([&] { return bar->Showing(); }, 20s));
            const plat::TRect box = bar->GetCloseButtonRect();
            ASSERT_GT(box.Right, box.Left);
            x.Click(x.OnScreen(bar, QPoint((box.Left + box.Right) / 2, (box.Top + box.Bottom) / 2)));
            ASSERT_TRUE(testenv::waitUntil([&] { return !bar->Visible(); }, 20s));
        }
        ASSERT_TRUE(x.XKey("alt+F4", [&] { return !x.form.Visible(); }));
    }
    OnX x(dir.path());
    ASSERT_TRUE(x.Ready());
    for (const std::string& name : ToolBarNames)
        EXPECT_FALSE(x.form.ToolBar(name)->Visible()) << name << " stays closed";
    const auto back = [&](const std::string& Name) {
        return Until([&x, Name] { return x.form.ToolBar(Name)->Showing() && !x.MenuOpen(); }, Name + " back");
    };
    const auto menuOpen = Until([&x] { return x.MenuOpen(); }, "a menu open");
    // The menu bar from the ribbon's View page: the arrow of its Toolbars button.
    x.ClickTab("View");
    ASSERT_NE(x.form.RibbonButton("Toolbars"), nullptr);
    ASSERT_TRUE(testenv::waitUntil([&] { return x.form.RibbonButton("Toolbars")->Showing(); }, 20s));
    TDizGlowButton* list = x.form.RibbonButton("Toolbars");
    std::vector<Step> steps = ClickAt(x.OnScreen(list, QPoint(list->Width() - 5, list->Height() / 2)));
    steps.insert(steps.end(), { menuOpen, ClickEntry("Menu Bar", false), back("MenuBar") });
    ASSERT_TRUE(x.Script(steps));
    // The rest from the menu bar's context menu: a right click on the caption of its window.
    for (const char* name : { "Standard", "Formatting", "Drawing", "Views", "Find", "Tools" }) {
        TZuzAdirAdo* menuBar = x.form.ToolBar("MenuBar");
        const plat::TRect caption = menuBar->GetCaptionRect();
        steps = ClickAt(
            x.OnScreen(menuBar, QPoint(caption.Left + 12, (caption.Top + caption.Bottom) / 2)), "3");
        steps.insert(steps.end(), { menuOpen, Shows("Menu Bar", true), ClickEntry(name, false), back(name) });
        ASSERT_TRUE(x.Script(steps)) << name;
    }
    // Every toolbar back where the user left it: floating.
    for (const std::string& name : ToolBarNames)
        EXPECT_EQ(x.PlaceOf(name), "floating") << name;
}

// ---- Close requests and an interrupted save

// Two close requests in the queue at once (Alt+F4 twice before the program reads either): the
// layout saved by the first is kept whole.
TEST(DemoSave, TwoCloseRequestsQueuedKeepTheLayoutWhole)
{
    if (!testenv::RunUnderXvfb("1600x900x24"))
        return;
    testenv::TempDir dir;
    const std::string file = dir.path() + "/layout.ini";
    OnX x(dir.path());
    ASSERT_TRUE(x.Ready());
    x.DragToolBar("Formatting", x.form.DockPanel(TDockAlign::daLeft));
    ASSERT_TRUE(testenv::waitUntil([&] { return x.PlaceOf("Formatting") == "LeftDock"; }, 20s));
    int requests = 0;
    const plat::TCloseEvent close = x.form.OnClose;
    x.form.OnClose = [&](plat::TObject* Sender, plat::TCloseAction& Action) {
        ++requests;
        close(Sender, Action);
    };
    // Sent while the program reads nothing: both wait in its queue.
    testenv::XdoTool("key alt+F4 alt+F4");
    ASSERT_TRUE(testenv::waitUntil([&] { return requests == 2; }, 30s)) << requests << " close requests seen";
    EXPECT_EQ(Unsound(file), "");
    const std::string text = plat::ReadWholeFile(file).value_or("");
    EXPECT_NE(text.find("[Left]"), std::string::npos) << text;
    EXPECT_NE(text.find("Formatting"), std::string::npos) << text;
}

namespace {

// Closes the program with strace watching its renames, listed in Trace: the KillAt-th (from 1)
// kills it, none when 0.
void CloseUnderStrace(DemoProgram& Demo, int KillAt, const std::string& Trace)
{
    QProcess strace;
    strace.setProcessChannelMode(QProcess::MergedChannels);
    const QString renames = "rename,renameat,renameat2";
    QStringList args { "-p", QString::number(Demo.Pid()), "-o", QString::fromStdString(Trace), "-e",
        "trace=" + renames };
    if (KillAt > 0)
        args << "-e"
             << "inject=" + renames + ":signal=KILL:when=" + QString::number(KillAt);
    strace.start("strace", args);
    std::string said;
    ASSERT_TRUE(testenv::waitUntil(
        [&] {
            said += strace.readAll().toStdString();
            return said.find("attached") != std::string::npos || strace.state() == QProcess::NotRunning;
        },
        30s));
    ASSERT_NE(said.find("attached"), std::string::npos) << said;
    DemoProgram::CloseByKey();
    ASSERT_TRUE(Demo.Ended());
    strace.waitForFinished(30000);
}

// Which rename of Trace (from 1) puts a new layout file in place; 0 when none does.
int RenameOntoTheLayout(const std::string& Trace)
{
    std::istringstream lines(plat::ReadWholeFile(Trace).value_or(""));
    int n = 0;
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("rename", 0) == 0) {
            ++n;
            if (line.find("/layout.ini\"") != std::string::npos)
                return n;
        }
    return 0;
}

} // namespace

// The program killed at one of the file renames of its save on close, the last of them the one
// that puts the new layout in place: the layout file holds every section, the old layout or the
// new one.
TEST(DemoSave, AnInterruptedSaveLeavesACompleteLayout)
{
    if (!testenv::haveProgram("strace"))
        GTEST_SKIP() << "strace is needed to stop the program in the middle of its save";
    if (!testenv::RunUnderXvfb("1600x900x24"))
        return;
    int last = 0;
    // 0: a save traced to the end, which finds the last rename; then each rename up to that one.
    for (int killAt = 0; killAt == 0 || killAt <= last; ++killAt) {
        SCOPED_TRACE("killed at rename " + std::to_string(killAt));
        testenv::TempDir home;
        const std::string config = home.path() + "/config";
        const std::string file = config + "/tessaly/ribbon-demo/layout.ini";
        SaveALayout(config + "/tessaly/ribbon-demo");
        ASSERT_EQ(Unsound(file), "");
        // What a killed save leaves in the temporary folder stays in the test's.
        const std::string scratch = home.path() + "/tmp";
        fs::create_directory(scratch);
        DemoProgram demo(config, {}, { { "TMPDIR", QString::fromStdString(scratch) } });
        ASSERT_TRUE(demo.Shown()) << Lines(demo.Messages());
        CloseUnderStrace(demo, killAt, home.file("renames"));
        if (killAt == 0) {
            EXPECT_TRUE(demo.EndedNormally()) << Lines(demo.Messages());
            last = RenameOntoTheLayout(home.file("renames"));
            ASSERT_GT(last, 0) << plat::ReadWholeFile(home.file("renames")).value_or("");
        } else {
            EXPECT_FALSE(demo.EndedNormally()) << "killed in its save";
        }
        EXPECT_EQ(Unsound(file), "");
    }
}

namespace {

// The names in Folder that begin with Prefix.
std::set<std::string> NamesLike(const std::string& Folder, const std::string& Prefix)
{
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(Folder))
        if (e.path().filename().string().rfind(Prefix, 0) == 0)
            names.insert(e.path().filename().string());
    return names;
}

} // namespace

// A save killed at the rename that puts the new layout in place leaves its draft beside the layout
// file; the next close's save removes it and keeps everything else of the folder.
TEST(DemoSave, TheDraftOfASaveKilledAtItsRenameGoesWithTheNextSave)
{
    if (!testenv::haveProgram("strace"))
        GTEST_SKIP() << "strace is needed to stop the program in the middle of its save";
    if (!testenv::RunUnderXvfb("1600x900x24"))
        return;
    testenv::TempDir home;
    const std::string config = home.path() + "/config";
    const std::string folder = config + "/tessaly/ribbon-demo";
    const std::string file = folder + "/layout.ini";
    SaveALayout(folder);
    const std::string scratch = home.path() + "/tmp";
    fs::create_directory(scratch);
    const std::vector<std::pair<QString, QString>> env { { "TMPDIR", QString::fromStdString(scratch) } };
    int last = 0;
    {
        DemoProgram demo(config, {}, env);
        ASSERT_TRUE(demo.Shown()) << Lines(demo.Messages());
        CloseUnderStrace(demo, 0, home.file("renames"));
        ASSERT_TRUE(demo.EndedNormally()) << Lines(demo.Messages());
        last = RenameOntoTheLayout(home.file("renames"));
        ASSERT_GT(last, 0) << plat::ReadWholeFile(home.file("renames")).value_or("");
    }
    {
        DemoProgram demo(config, {}, env);
        ASSERT_TRUE(demo.Shown()) << Lines(demo.Messages());
        CloseUnderStrace(demo, last, home.file("killed"));
        ASSERT_FALSE(demo.EndedNormally()) << "killed in its save";
    }
    ASSERT_EQ(NamesLike(folder, "layout.ini.tmp-").size(), 1u) << "the killed save's draft";
    std::set<std::string> kept = NamesLike(folder, "");
    for (const std::string& draft : NamesLike(folder, "layout.ini.tmp-"))
        kept.erase(draft);
    DemoProgram demo(config, {}, env);
    ASSERT_TRUE(demo.Shown()) << Lines(demo.Messages());
    DemoProgram::CloseByKey();
    ASSERT_TRUE(demo.Ended());
    EXPECT_TRUE(demo.EndedNormally()) << Lines(demo.Messages());
    EXPECT_EQ(NamesLike(folder, ""), kept);
    EXPECT_EQ(Unsound(file), "");
}

// ---- The window

namespace {

QRect Box(const testenv::XGeometry& G)
{
    return { G.x, G.y, G.width, G.height };
}

// The work area the window manager leaves, in the screen's pixels (this test runs unscaled).
QRect WorkArea()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// The program's window once the X server holds it still where it is.
testenv::XGeometry SettledWindow()
{
    testenv::XGeometry last;
    int same = 0;
    testenv::waitUntil(
        [&] {
            const testenv::XGeometry now = testenv::XWindowGeometry(DemoProgram::Window());
            same = now == last && now.width > 0 ? same + 1 : 0;
            last = now;
            return same >= 3;
        },
        20s);
    return last;
}

// Whether every other window the program shows stands above its main window.
bool OthersAbove(const DemoProgram& Demo)
{
    const std::vector<unsigned long> stacking = testenv::XStacking();
    const auto main = std::find(stacking.begin(), stacking.end(), DemoProgram::Window());
    std::istringstream ids(testenv::XdoTool("search --onlyvisible --pid " + std::to_string(Demo.Pid())));
    int others = 0;
    for (unsigned long id; ids >> id;)
        if (id != DemoProgram::Window()
            && std::find(stacking.begin(), stacking.end(), id) != stacking.end()) {
            ++others;
            if (std::find(stacking.begin(), main, id) != main)
                return false;
        }
    return main != stacking.end() && others > 0;
}

} // namespace

class DemoScaled : public ::testing::TestWithParam<double> { };

// At one and a half and twice the scale on a small screen the first window stands inside the work
// area, apart from its edges, with the floating toolbar above it; a restart at that scale shows it
// the same.
TEST_P(DemoScaled, TheFirstWindowFitsTheWorkArea)
{
    if (!testenv::RunUnderXvfb("1280x800x24"))
        return;
    testenv::TempDir home;
    const std::string config = home.path() + "/config";
    const std::vector<std::pair<QString, QString>> scale { { "QT_SCALE_FACTOR",
        QString::number(GetParam()) } };
    testenv::XGeometry first;
    for (const char* run : { "first start", "restart" }) {
        SCOPED_TRACE(run);
        DemoProgram demo(config, {}, scale);
        ASSERT_TRUE(demo.Shown()) << Lines(demo.Messages());
        const testenv::XGeometry window = SettledWindow();
        const QRect area = WorkArea();
        EXPECT_TRUE(area.contains(Box(window)))
            << testenv::ToString(window) << " on " << area.width() << "x" << area.height();
        EXPECT_TRUE(window.x > area.left() && window.y > area.top() && window.x + window.width <= area.right()
            && window.y + window.height <= area.bottom())
            << testenv::ToString(window) << " apart from the edges";
        EXPECT_GE(window.width, area.width() * 8 / 10) << testenv::ToString(window);
        EXPECT_TRUE(testenv::waitUntil([&] { return OthersAbove(demo); }, 20s))
            << "the floating toolbar shows";
        if (first.width == 0)
            first = window;
        else
            EXPECT_EQ(window, first) << testenv::ToString(window) << " after " << testenv::ToString(first);
        DemoProgram::CloseByKey();
        ASSERT_TRUE(demo.Ended());
        EXPECT_TRUE(demo.EndedNormally());
        EXPECT_EQ(Lines(demo.Messages()), "");
    }
}

INSTANTIATE_TEST_SUITE_P(Table, DemoScaled, ::testing::Values(1.5, 2.0),
    [](const auto& i) { return "x" + std::to_string(static_cast<int>(i.param * 100)); });

namespace {

// The demo form of a settings folder, shown where its layout puts it and made active.
struct ShownWindow {
    explicit ShownWindow(const std::string& Folder)
        : x(Folder)
    {
        x.form.Show();
        EXPECT_TRUE(testenv::waitUntil([&] { return x.form.Active(); }, 20s));
    }
    testenv::XGeometry Settled()
    {
        testenv::XGeometry last;
        int same = 0;
        testenv::waitUntil(
            [&] {
                const testenv::XGeometry now = x.XGeometryOf(&x.form);
                same = now == last ? same + 1 : 0;
                last = now;
                return same >= 3;
            },
            20s);
        return last;
    }
    // A double click on the caption band right of the quick access toolbar, as the user maximizes
    // and restores the window.
    void DoubleClickTheCaption()
    {
        const plat::TRect c = x.form.Pager()->GetCaptionRect();
        const TDizQuickAccessToolBar* q = x.form.QuickAccess();
        const QPoint p
            = x.OnScreen(x.form.Pager(), QPoint(q->Left() + q->Width() + 30, (c.Top + c.Bottom) / 2));
        testenv::XdoTool("mousemove " + std::to_string(p.x()) + " " + std::to_string(p.y())
            + " click --repeat 2 --delay 80 1");
    }
    void CloseByKey()
    {
        ASSERT_TRUE(x.XKey("alt+F4", [&] { return !x.form.Visible(); }));
    }
    // Sized and moved by the window manager, as the user drags its edges and caption.
    void PlaceAt(const testenv::XGeometry& Place)
    {
        const std::string id = std::to_string(x.XId(&x.form));
        testenv::XdoTool("windowsize " + id + " " + std::to_string(Place.width) + " "
            + std::to_string(Place.height) + " windowmove " + id + " " + std::to_string(Place.x) + " "
            + std::to_string(Place.y));
        ASSERT_TRUE(testenv::waitUntil([&] { return Settled() == Place; }, 20s))
            << testenv::ToString(Settled());
    }
    bool Maximized()
    {
        return x.form.WindowState() == plat::TWindowState::wsMaximized
            && Box(x.XGeometryOf(&x.form)) == WorkArea();
    }
    // A start that comes back maximized and goes back from maximized to the place it had.
    void ComesBackMaximizedFrom(const testenv::XGeometry& Place)
    {
        EXPECT_TRUE(testenv::waitUntil([&] { return Maximized(); }, 20s)) << testenv::ToString(Settled());
        DoubleClickTheCaption();
        EXPECT_TRUE(testenv::waitUntil([&] { return Settled() == Place; }, 20s))
            << testenv::ToString(Settled());
        EXPECT_EQ(x.form.WindowState(), plat::TWindowState::wsNormal);
    }
    OnX x;
};

} // namespace

// The window moved and resized, then maximized, each time closed and started again: it comes back
// where and as large as the user left it, maximized when it was, and goes back from maximized to
// the place and size it had.
TEST(DemoWindow, ItsPlaceSizeAndMaximizedStateComeBackAfterARestart)
{
    if (!testenv::RunUnderXvfb("1600x900x24"))
        return;
    testenv::TempDir dir;
    const testenv::XGeometry placed { 210, 130, 900, 560 };
    {
        ShownWindow w(dir.path());
        w.PlaceAt(placed);
        w.CloseByKey();
    }
    {
        ShownWindow w(dir.path());
        EXPECT_EQ(w.Settled(), placed) << testenv::ToString(w.Settled());
        w.DoubleClickTheCaption();
        ASSERT_TRUE(testenv::waitUntil([&] { return w.Maximized(); }, 20s)) << testenv::ToString(w.Settled());
        w.CloseByKey();
    }
    ShownWindow(dir.path()).ComesBackMaximizedFrom(placed);
}

// A window maximized and then minimized by the window manager when the program ends (the session
// ends, or it is closed from a task bar) comes back maximized at the next start, and goes back from
// maximized to the place and size it had.
TEST(DemoWindow, AWindowClosedMinimizedFromMaximizedComesBackMaximized)
{
    if (!testenv::RunUnderXvfb("1600x900x24"))
        return;
    testenv::TempDir dir;
    const testenv::XGeometry placed { 210, 130, 900, 560 };
    {
        ShownWindow w(dir.path());
        w.PlaceAt(placed);
        w.DoubleClickTheCaption();
        ASSERT_TRUE(testenv::waitUntil([&] { return w.Maximized(); }, 20s)) << testenv::ToString(w.Settled());
        testenv::XdoTool("windowminimize " + std::to_string(w.x.XId(&w.x.form)));
        ASSERT_TRUE(testenv::waitUntil(
            [&] { return w.x.form.WindowState() == plat::TWindowState::wsMinimized; }, 20s));
        w.x.form.Close();
        ASSERT_FALSE(w.x.form.Visible());
    }
    const std::string text = plat::ReadWholeFile(dir.file("layout.ini")).value_or("");
    EXPECT_NE(text.find("\nMaximized=1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nLeft=210\nTop=130\nWidth=900\nHeight=560\n"), std::string::npos) << text;
    ShownWindow(dir.path()).ComesBackMaximizedFrom(placed);
}

// A layout saved with the window on a monitor unplugged since (far right and below, and far left):
// the window shows on the work area, its size kept.
TEST(DemoWindow, ASavedPlaceOffEveryScreenComesBackOntoTheWorkArea)
{
    if (!testenv::RunUnderXvfb("1600x900x24"))
        return;
    for (const QPoint off : { QPoint(3200, 1200), QPoint(-2400, 300) }) {
        SCOPED_TRACE(std::to_string(off.x()) + "," + std::to_string(off.y()));
        testenv::TempDir dir;
        SaveALayout(dir.path());
        const std::string file = dir.path() + "/layout.ini";
        std::string text = plat::ReadWholeFile(file).value_or("");
        const auto set = [&](const std::string& Key, int Value) {
            const size_t at = text.find("\n" + Key + "=");
            ASSERT_NE(at, std::string::npos) << Key;
            text.replace(at + 1, text.find('\n', at + 1) - at - 1, Key + "=" + std::to_string(Value));
        };
        set("Left", off.x());
        set("Top", off.y());
        set("Width", 900);
        set("Height", 560);
        ASSERT_EQ(plat::WriteFileAtomically(file, text), "");
        ShownWindow w(dir.path());
        const testenv::XGeometry window = w.Settled();
        EXPECT_TRUE(WorkArea().contains(Box(window))) << testenv::ToString(window);
        EXPECT_EQ(window.width, 900);
        EXPECT_EQ(window.height, 560);
        EXPECT_EQ(w.x.PlaceOf("Formatting"), "LeftDock") << "the rest of the layout is used";
    }
}

// A layout saved with the floating Tools toolbar on a monitor unplugged since (far right, below,
// above and left): it shows on the work area, and a drag of its caption takes it where the user
// lets it go.
TEST(DemoToolBars, AFloatingToolbarSavedOffEveryScreenShowsOnTheWorkAreaAndIsDraggedByItsCaption)
{
    if (!testenv::RunUnderXvfb("1600x900x24"))
        return;
    for (const QPoint off : { QPoint(5000, 300), QPoint(400, 5000), QPoint(-5000, -3000) }) {
        SCOPED_TRACE(std::to_string(off.x()) + "," + std::to_string(off.y()));
        testenv::TempDir dir;
        SaveALayout(dir.path());
        const std::string file = dir.path() + "/layout.ini";
        std::string text = plat::ReadWholeFile(file).value_or("");
        ASSERT_NE(text.find("\nTools.State=1\n"), std::string::npos) << "Tools floats in the layout";
        for (const auto& [key, value] : { std::pair { "Tools.Left", off.x() }, { "Tools.Top", off.y() } }) {
            const size_t at = text.find("\n" + std::string(key) + "=");
            ASSERT_NE(at, std::string::npos) << key;
            text.replace(at + 1, text.find('\n', at + 1) - at - 1, key + ("=" + std::to_string(value)));
        }
        ASSERT_EQ(plat::WriteFileAtomically(file, text), "");
        ShownWindow w(dir.path());
        ASSERT_EQ(w.x.PlaceOf("Tools"), "floating");
        plat::TControl* window = w.x.FloatingWindowOf("Tools");
        const QRect area = WorkArea();
        ASSERT_TRUE(testenv::waitUntil(
            [&] { return window->Visible() && area.contains(OnX::Box(w.x.XGeometryOf(window))); }, 20s))
            << testenv::ToString(w.x.XGeometryOf(window));
        const QPoint target = w.x.LogCentre();
        w.x.DragFrom(w.x.DragStartOf("Tools"), target, [] { return true; });
        // Asked afresh each time: a drag over a dock panel on its way may dock it for a while.
        const auto where = [&] {
            plat::TControl* now = w.x.FloatingWindowOf("Tools");
            return now ? w.x.XGeometryOf(now) : testenv::XGeometry {};
        };
        ASSERT_TRUE(testenv::waitUntil(
            [&] {
                const testenv::XGeometry g = where();
                return g.width > 0 && std::abs(g.x - target.x()) < 200 && std::abs(g.y - target.y()) < 200;
            },
            20s))
            << testenv::ToString(where()) << ", released at " << target.x() << "," << target.y();
        EXPECT_EQ(w.x.PlaceOf("Tools"), "floating");
    }
}
