// The user's saved layout is never lost to what the demo meets at its start or close, under a real
// window manager and by real input: a temporary folder without room at the start (full, or no
// folder at all), a layout file the program may not read, a second session on the same settings
// folder that closed first, and a toolbar hidden in any look or a window made 1 px wide, each
// closed and started again.
#include "DemoOnX.h"
#include "DemoProgram.h"
#include "LogCapture.h"
#include "MenuSteps.h"

#include "platform/classes/AtomicFile.h"

#include <QMessageBox>

#include <filesystem>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace demox;

namespace {

namespace fs = std::filesystem;

// The dock panel section of a saved layout that lists the toolbar; empty when none does.
std::string SectionOf(const std::string& Layout, const std::string& ToolBar)
{
    for (const char* section : { "Top", "Bottom", "Left", "Right" }) {
        const auto at = Layout.find(std::string("[") + section + "]");
        if (at != std::string::npos
            && Layout.substr(at, Layout.find("\n[", at + 1) - at).find("=" + ToolBar + "\n")
                != std::string::npos)
            return section;
    }
    return {};
}

// A settings folder holding the layout of a run that moved Formatting to the left panel.
std::string SaveALayout(const std::string& Folder)
{
    {
        TRibbonDemoForm form(nullptr, TRibbonDemoOptions { Folder });
        form.ToolBar("Formatting")->SetParent(form.DockPanel(TDockAlign::daLeft));
        form.Close();
    }
    const std::string text = plat::ReadWholeFile(Folder + "/layout.ini").value_or("");
    EXPECT_EQ(SectionOf(text, "Formatting"), "Left") << text;
    return text;
}

bool CanMountPrivately()
{
    return ::geteuid() == 0 && testenv::runCommand("unshare -m true >/dev/null 2>&1") == 0;
}

} // namespace

// ---- A temporary folder without room at the start

enum class NoRoom { FullTmpfs, FileInItsPlace };

class DemoNoRoomInTemp : public ::testing::TestWithParam<NoRoom> { };

// Started while nothing can be made in its temporary folder, which has room again by the close: the
// program uses the saved layout, says nothing, and saves it back (before, it used the default layout
// and saved that over the user's).
TEST_P(DemoNoRoomInTemp, TheSavedLayoutIsUsedAndKept)
{
    const bool full = GetParam() == NoRoom::FullTmpfs;
    if (full && !CanMountPrivately())
        GTEST_SKIP() << "a tmpfs of the program's own needs root and mount namespaces";
    if (!testenv::RunUnderXvfb("1600x900x24"))
        return;
    testenv::TempDir home;
    const std::string config = home.path() + "/config";
    const std::string file = config + "/tessaly/ribbon-demo/layout.ini";
    SaveALayout(config + "/tessaly/ribbon-demo");
    const std::string tmp = home.path() + "/tmp";
    QStringList wrapper;
    std::string tmpdir = tmp;
    fs::create_directory(tmp);
    if (full) {
        // Mounted in the program's own mount namespace and filled up before it starts.
        wrapper
            << "unshare"
            << "-m"
            << "sh"
            << "-c"
            << "mount -t tmpfs -o size=64k tmpfs \"$1\" || exit 97; head -c 1048576 /dev/zero > \"$1/fill\" "
               "2>/dev/null; shift; exec \"$@\""
            << "sh" << QString::fromStdString(tmp);
    } else {
        tmpdir = tmp + "/file";
        ASSERT_EQ(plat::WriteFileAtomically(tmpdir, "not a folder"), "");
    }
    DemoProgram demo(config, wrapper, { { "TMPDIR", QString::fromStdString(tmpdir) } });
    ASSERT_TRUE(demo.Shown()) << Lines(demo.Messages());
    // Room again for the close: the filler goes, or a folder takes the file's place.
    if (full) {
        const std::string inside = "/proc/" + std::to_string(demo.Pid()) + "/root" + tmp;
        ASSERT_EQ(fs::space(inside).available, 0u) << "the temporary folder was full";
        fs::remove(inside + "/fill");
        ASSERT_GT(fs::space(inside).available, 1000u);
    } else {
        fs::remove(tmpdir);
        fs::create_directory(tmpdir);
    }
    DemoProgram::CloseByKey();
    ASSERT_TRUE(demo.Ended());
    EXPECT_TRUE(demo.EndedNormally()) << Lines(demo.Messages());
    EXPECT_EQ(Lines(demo.Messages()), "");
    const std::string after = plat::ReadWholeFile(file).value_or("");
    EXPECT_EQ(SectionOf(after, "Formatting"), "Left") << after;
}

INSTANTIATE_TEST_SUITE_P(Table, DemoNoRoomInTemp,
    ::testing::Values(NoRoom::FullTmpfs, NoRoom::FileInItsPlace),
    [](const auto& i) { return i.param == NoRoom::FullTmpfs ? "FullTmpfs" : "FileInItsPlace"; });

// ---- A layout file the program may not read

// A layout file the program may not read (as another user, or one made unreadable): it is no damage
// and may be whole. The session says so once and saves its layout beside it, never over it.
TEST(DemoLayoutKept, ALayoutFileThatCannotBeReadIsNotSavedOver)
{
    const bool root = ::geteuid() == 0;
    if (root && !testenv::haveProgram("setpriv"))
        GTEST_SKIP() << "setpriv is needed to run the program as another user";
    if (!testenv::RunUnderXvfb("1600x900x24"))
        return;
    testenv::TempDir home;
    const std::string config = home.path() + "/config";
    const std::string folder = config + "/tessaly/ribbon-demo";
    const std::string file = folder + "/layout.ini", session = folder + "/layout-new.ini";
    const std::string before = SaveALayout(folder);
    QStringList wrapper;
    if (root) {
        // The folder is the other user's; the layout file stays the test's, for it alone to read.
        const passwd* nobody = ::getpwnam("nobody");
        ASSERT_NE(nobody, nullptr);
        for (const std::string& d : { home.path(), config, config + "/tessaly" })
            ::chmod(d.c_str(), 0755);
        ASSERT_EQ(::chown(folder.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
        ASSERT_EQ(::chown((folder + "/customizer.ini").c_str(), nobody->pw_uid, nobody->pw_gid), 0);
        ::chmod(file.c_str(), 0600);
        wrapper << "setpriv"
                << "--reuid=nobody"
                << "--regid=nogroup"
                << "--clear-groups";
    } else {
        ::chmod(file.c_str(), 0200);
    }
    {
        DemoProgram demo(config, wrapper);
        ASSERT_TRUE(demo.Shown()) << Lines(demo.Messages());
        DemoProgram::CloseByKey();
        ASSERT_TRUE(demo.Ended());
        EXPECT_TRUE(demo.EndedNormally()) << Lines(demo.Messages());
        const std::vector<std::string> said = demo.Messages();
        ASSERT_EQ(said.size(), 1u) << Lines(said);
        EXPECT_NE(said.front().find(file + " cannot be read: Permission denied."), std::string::npos)
            << said.front();
        EXPECT_NE(said.front().find(" saved as " + session), std::string::npos) << said.front();
    }
    ::chmod(file.c_str(), 0644);
    EXPECT_EQ(plat::ReadWholeFile(file).value_or(""), before) << "the user's layout as it was";
    const std::string saved = plat::ReadWholeFile(session).value_or("");
    EXPECT_EQ(SectionOf(saved, "Formatting"), "Top") << "the session's own, the default one: " << saved;
}

// ---- Two sessions on one settings folder

namespace {

// The text of the message box shown now; empty when none is.
std::string BoxText()
{
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    return box && box->isVisible() ? box->text().toStdString() : std::string();
}

} // namespace

// Two sessions started on one settings folder; the first moves Formatting to the left panel and
// closes. The second's close finds the layout file changed since it read it: it says where its own
// layout goes in a box shown before its window goes, and saves it there; the first's stays.
TEST(DemoLayoutKept, TheLaterOfTwoSessionsOnOneFolderSavesBesideTheOthersLayout)
{
    if (!testenv::RunUnderXvfb("1600x900x24"))
        return;
    testenv::TempDir dir;
    const std::string file = dir.path() + "/layout.ini", session = dir.path() + "/layout-new.ini";
    // A layout both read: Formatting on the top panel, where a first start puts it.
    TRibbonDemoForm(nullptr, TRibbonDemoOptions { dir.path() }).Close();
    OnX first(dir.path()), second(dir.path());
    ASSERT_TRUE(first.Ready());
    first.DragToolBar("Formatting", first.form.DockPanel(TDockAlign::daLeft));
    ASSERT_TRUE(testenv::waitUntil([&] { return first.PlaceOf("Formatting") == "LeftDock"; }, 20s))
        << first.PlaceOf("Formatting");
    ASSERT_TRUE(first.XKey("alt+F4", [&] { return !first.form.Visible(); }));
    const std::string firsts = plat::ReadWholeFile(file).value_or("");
    ASSERT_EQ(SectionOf(firsts, "Formatting"), "Left") << firsts;
    ASSERT_TRUE(second.Ready());
    std::string told;
    bool shownBeforeItGoes = false;
    ASSERT_TRUE(second.Script({ Key("alt+F4"),
        Until(
            [&] {
                told = BoxText();
                shownBeforeItGoes = second.form.Visible();
                return !told.empty();
            },
            "the box"),
        Key("Return"), Until([&] { return !second.form.Visible() && BoxText().empty(); }, "closed") }));
    EXPECT_TRUE(shownBeforeItGoes);
    EXPECT_NE(told.find(file + " changed since this session read it"), std::string::npos) << told;
    EXPECT_NE(told.find(" saved as " + session), std::string::npos) << told;
    EXPECT_EQ(plat::ReadWholeFile(file).value_or(""), firsts) << "the first session's layout stays";
    const std::string seconds = plat::ReadWholeFile(session).value_or("");
    EXPECT_EQ(SectionOf(seconds, "Formatting"), "Top") << seconds;
}

// ---- Toolbar widths

namespace {

// The extent of a horizontal toolbar's controls: the length it needs to show them.
int ControlsEnd(TZuzAdirAdo* Bar)
{
    int end = 0;
    for (int i = 0; i < Bar->ToolBarControlCount(); ++i)
        if (const plat::TControl* c = Bar->ToolBarControls(i); c->Visible())
            end = std::max(end, c->Left() + c->Width());
    return end;
}

// The toolbar of that caption hidden or shown again from the Toolbars list of the ribbon's View page.
std::vector<Step> ToggleToolBar(OnX& X, const std::string& Caption)
{
    TZuzAdirAdo* bar = X.form.ToolBar(Caption);
    const bool shown = bar->Visible();
    TDizGlowButton* list = X.form.RibbonButton("Toolbars");
    std::vector<Step> steps = ClickAt(X.OnScreen(list, QPoint(list->Width() / 2, list->Height() / 2)));
    steps.push_back(Until([&X] { return X.MenuOpen(); }, "the Toolbars list"));
    steps.push_back(ClickEntry(Caption, shown));
    steps.push_back(Until([&X, bar, shown] { return bar->Visible() != shown && !X.MenuOpen(); },
        Caption + (shown ? " hidden" : " shown")));
    return steps;
}

// The look picked by the pointer from the View page's Look list: dropped by a click on the middle of
// its button (a list button has no action of its own to keep apart from its arrow), its entry clicked.
std::vector<Step> PickLook(OnX& X, int Look)
{
    TDizGlowButton* button = X.form.RibbonButton("Look");
    const std::string name = TRibbonDemoForm::LookName(Look);
    std::vector<Step> steps = ClickAt(X.OnScreen(button, QPoint(button->Width() / 2, button->Height() / 2)));
    steps.push_back(Until([&X] { return X.MenuOpen(); }, "the Look list"));
    steps.push_back(ClickEntry(name, false));
    steps.push_back(Until([&X, Look] { return X.form.Look() == Look && !X.MenuOpen(); }, name + " chosen"));
    return steps;
}

bool ShowsItsButtons(TZuzAdirAdo* Bar)
{
    return Bar->Showing() && ControlsEnd(Bar) > 0 && Bar->Width() >= ControlsEnd(Bar);
}

} // namespace

// Formatting hidden in three looks, each time the look changed to the first start's (Office 2007
// Luna) and the toolbar hidden and shown again from the View page's Toolbars list: it shows its buttons.
// Hidden once more it is closed and started again: no value of the layout is refused, and shown it shows its
// buttons. Then the window made 1 px wide and closed: the next start reads every value.
TEST(DemoToolBarWidths, AToolbarHiddenInALookShowsItsButtonsAfterALookChangeAndARestart)
{
    if (!testenv::RunUnderXvfb("1600x900x24"))
        return;
    testenv::TempDir dir;
    {
        OnX x(dir.path());
        ASSERT_TRUE(x.Ready());
        x.ClickTab("View");
        ASSERT_TRUE(testenv::waitUntil([&] { return x.form.RibbonButton("Toolbars")->Showing(); }, 20s));
        TZuzAdirAdo* formatting = x.form.ToolBar("Formatting");
        const int luna = x.form.Look();
        ASSERT_EQ(TRibbonDemoForm::LookName(luna), "Office 2007 Luna");
        // Each changed to Luna, which measured a toolbar closed in another look 0 px long.
        for (const int look : { luna - 1, 0, TRibbonDemoForm::LookCount() - 1 }) {
            SCOPED_TRACE(TRibbonDemoForm::LookName(look));
            if (x.form.Look() != look) {
                ASSERT_TRUE(x.Script(PickLook(x, look)));
            }
            ASSERT_TRUE(x.Script(ToggleToolBar(x, "Formatting")));
            ASSERT_TRUE(x.Script(PickLook(x, luna)));
            EXPECT_GT(formatting->Width(), 0) << "hidden";
            ASSERT_TRUE(x.Script(ToggleToolBar(x, "Formatting")));
            EXPECT_TRUE(testenv::waitUntil([&] { return ShowsItsButtons(formatting); }, 20s))
                << formatting->Width() << " for " << ControlsEnd(formatting);
        }
        ASSERT_TRUE(x.Script(PickLook(x, luna - 1)));
        ASSERT_TRUE(x.Script(ToggleToolBar(x, "Formatting")));
        ASSERT_TRUE(x.Script(PickLook(x, luna)));
        ASSERT_TRUE(x.XKey("alt+F4", [&] { return !x.form.Visible(); }));
    }
    {
        testenv::LogCapture log;
        OnX x(dir.path());
        ASSERT_TRUE(x.Ready());
        EXPECT_EQ(log.entries().size(), 0u) << log.entries().front().second;
        x.ClickTab("View");
        ASSERT_TRUE(testenv::waitUntil([&] { return x.form.RibbonButton("Toolbars") != nullptr; }, 20s));
        TZuzAdirAdo* formatting = x.form.ToolBar("Formatting");
        ASSERT_FALSE(formatting->Visible());
        ASSERT_TRUE(x.Script(ToggleToolBar(x, "Formatting")));
        EXPECT_TRUE(testenv::waitUntil([&] { return ShowsItsButtons(formatting); }, 20s))
            << formatting->Width() << " for " << ControlsEnd(formatting);
        // As narrow as the window manager lets the user make it.
        testenv::XdoTool("windowsize " + std::to_string(x.XId(&x.form)) + " 1 620");
        ASSERT_TRUE(testenv::waitUntil([&] { return x.form.Width() < 100; }, 20s)) << x.form.Width();
        ASSERT_TRUE(x.XKey("alt+F4", [&] { return !x.form.Visible(); }));
    }
    testenv::LogCapture log;
    OnX x(dir.path());
    EXPECT_EQ(log.entries().size(), 0u) << log.entries().front().second;
}
