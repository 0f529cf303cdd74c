// The demo's settings under a real window manager, as a user meets them: the program itself
// started in a settings folder it may not write (as a normal user and on a read-only mount),
// toolbars closed with their close box and brought back from the Toolbars list after a restart,
// two close requests queued at once, and a close killed in the middle of its save.
#include "DemoOnX.h"

#include "ui/ribbon/demo/RibbonDemoParts.h"
#include "ui/ribbon/toolbar/ToolBarButton.h"

#include "platform/classes/AtomicFile.h"
#include "platform/forms/Menus.h"

#include <QAction>
#include <QProcessEnvironment>

#include <filesystem>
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

// The ribbon_demo program run by the test, with its own config home, its messages collected.
class DemoProgram {
public:
    DemoProgram(const std::string& ConfigHome, const QStringList& Wrapper = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", QString::fromStdString(ConfigHome));
        env.insert("HOME", QString::fromStdString(ConfigHome));
        FProcess.setProcessEnvironment(env);
        FProcess.setProcessChannelMode(QProcess::MergedChannels);
        QStringList args = Wrapper;
        args << RIBBON_DEMO_PROGRAM;
        FProcess.start(args.front(), args.mid(1));
    }
    ~DemoProgram()
    {
        if (FProcess.state() != QProcess::NotRunning) {
            FProcess.kill();
            FProcess.waitForFinished(10000);
        }
    }
    qint64 Pid() const { return FProcess.processId(); }
    bool Running() const { return FProcess.state() != QProcess::NotRunning; }
    // Its main window once the window manager shows it; 0 when none (yet).
    static unsigned long Window()
    {
        const std::string ids = testenv::XdoTool("search --onlyvisible --name \"^Ribbon demo$\"");
        return std::strtoul(ids.c_str(), nullptr, 10);
    }
    // Shown, or the program ended without a window.
    bool Shown()
    {
        testenv::waitUntil([&] { return !Running() || Window() != 0; }, 60s);
        return Running() && Window() != 0;
    }
    // Alt+F4 on its window, as the user closes it.
    static void CloseByKey()
    {
        testenv::XdoTool("windowactivate --sync " + std::to_string(Window()) + " key alt+F4");
    }
    bool Ended()
    {
        return testenv::waitUntil([&] { return !Running(); }, 60s);
    }
    bool EndedNormally() const
    {
        return FProcess.exitStatus() == QProcess::NormalExit && FProcess.exitCode() == 0;
    }
    // What it printed, each line but the platform's own notes.
    std::vector<std::string> Messages()
    {
        FOutput += FProcess.readAll().toStdString();
        std::vector<std::string> lines;
        std::istringstream in(FOutput);
        for (std::string line; std::getline(in, line);)
            if (!line.empty() && line.rfind("QStandardPaths:", 0) != 0)
                lines.push_back(line);
        return lines;
    }

private:
    QProcess FProcess;
    std::string FOutput;
};

std::string Lines(const std::vector<std::string>& All)
{
    std::string out;
    for (const std::string& l : All)
        out += "\n  " + l;
    return out;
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

namespace {

// The entry Caption (without "&") of the topmost open menu; null when none shows it.
QAction* Entry(const std::string& Caption, QMenu** In = nullptr)
{
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu)
        return nullptr;
    for (QAction* a : menu->actions())
        if (demo::PlainCaption(a->text().toStdString()) == Caption) {
            if (In)
                *In = menu;
            return a;
        }
    return nullptr;
}

// Once the open menu shows the entry, checked as Checked says, the pointer on it and then a click
// (from inside the menu's own loop).
Step ClickEntry(const std::string& Caption, bool Checked)
{
    return { [Caption, Checked] {
                QMenu* menu = nullptr;
                QAction* a = Entry(Caption, &menu);
                if (!a || a->isChecked() != Checked)
                    return false;
                // On it first: a menu takes a click only on the entry it has made current.
                const QPoint p = menu->mapToGlobal(menu->actionGeometry(a).center());
                if (menu->activeAction() != a || QCursor::pos() != p) {
                    testenv::XdoTool("mousemove " + std::to_string(p.x()) + " " + std::to_string(p.y()));
                    return false;
                }
                testenv::XdoTool("click 1");
                return true;
            },
        {}, Caption + (Checked ? " checked" : " unchecked") + ", clicked" };
}

Step Shows(const std::string& Caption, bool Checked)
{
    return Until(
        [Caption, Checked] {
            QAction* a = Entry(Caption);
            return a && a->isChecked() == Checked;
        },
        Caption + (Checked ? " checked" : " unchecked"));
}

std::vector<Step> ClickAt(QPoint P, const std::string& Button = "1")
{
    return { MoveTo(P), Arrived(P), { {}, "click " + Button, "click " + Button } };
}

} // namespace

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

// The program killed at one of the file renames of its save on close: the layout file holds
// every section, the old layout or the new one.
TEST(DemoSave, AnInterruptedSaveLeavesACompleteLayout)
{
    if (!testenv::haveProgram("strace"))
        GTEST_SKIP() << "strace is needed to stop the program in the middle of its save";
    if (!testenv::RunUnderXvfb("1600x900x24"))
        return;
    for (const int rename : { 1, 2, 5 }) {
        SCOPED_TRACE("killed at rename " + std::to_string(rename));
        testenv::TempDir home;
        const std::string config = home.path() + "/config";
        const std::string file = config + "/tessaly/ribbon-demo/layout.ini";
        SaveALayout(config + "/tessaly/ribbon-demo");
        ASSERT_EQ(Unsound(file), "");
        DemoProgram demo(config);
        ASSERT_TRUE(demo.Shown()) << Lines(demo.Messages());
        QProcess strace;
        strace.setProcessChannelMode(QProcess::MergedChannels);
        const QString renames = "rename,renameat,renameat2";
        strace.start("strace",
            { "-p", QString::number(demo.Pid()), "-o", "/dev/null", "-e", "trace=" + renames, "-e",
                "inject=" + renames + ":signal=KILL:when=" + QString::number(rename) });
        std::string said;
        ASSERT_TRUE(testenv::waitUntil(
            [&] {
                said += strace.readAll().toStdString();
                return said.find("attached") != std::string::npos || strace.state() == QProcess::NotRunning;
            },
            30s));
        ASSERT_NE(said.find("attached"), std::string::npos) << said;
        DemoProgram::CloseByKey();
        ASSERT_TRUE(demo.Ended());
        EXPECT_FALSE(demo.EndedNormally()) << "killed in its save";
        strace.waitForFinished(30000);
        EXPECT_EQ(Unsound(file), "");
    }
}
