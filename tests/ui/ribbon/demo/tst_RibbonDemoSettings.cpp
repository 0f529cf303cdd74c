// The demo's settings problems as its user meets them: each said once in the window's log panel as
// well as in the program's log, in whole sentences.
#include "LogCapture.h"
#include "TestEnv.h"

#include "ui/controls/DizGlowButton.h"
#include "ui/ribbon/demo/RibbonDemoForm.h"
#include "ui/ribbon/demo/RibbonDemoParts.h"
#include "ui/ribbon/dock/DockPanel.h"
#include "ui/ribbon/toolbar/ZuzAdirAdo.h"

#include "platform/classes/AtomicFile.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/ListBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A layout saved by a first run in Folder.
void SaveALayout(const std::string& Folder)
{
    TRibbonDemoForm form(nullptr, TRibbonDemoOptions { Folder });
    form.Show();
    form.Close();
}

std::vector<std::string> Rows(TRibbonDemoForm& F)
{
    std::vector<std::string> out;
    for (int i = 0; i < F.LogPanel()->Count(); ++i)
        out.push_back(F.LogPanel()->Items(i));
    return out;
}

// Whole sentences: each begins with a capital letter or a path and ends with a full stop, and no
// clause is joined on by a semicolon.
std::string NotPlain(const std::string& Text)
{
    if (Text.empty() || Text.back() != '.')
        return "does not end with a full stop";
    if (Text.find(';') != std::string::npos)
        return "joins clauses with a semicolon";
    for (size_t at = 0; at != std::string::npos;) {
        const char first = Text[at];
        if (!std::isupper(static_cast<unsigned char>(first)) && first != '/')
            return "a sentence begins with '" + std::string(1, first) + "'";
        at = Text.find(". ", at);
        at = at == std::string::npos ? at : at + 2;
    }
    return {};
}

// Whether the dock panel's section of a saved layout names the Formatting toolbar.
bool HoldsFormatting(const std::string& Layout, const std::string& Section)
{
    const auto at = Layout.find("[" + Section + "]");
    if (at == std::string::npos)
        return false;
    return Layout.substr(at, Layout.find("\n[", at) - at).find("=Formatting\n") != std::string::npos;
}

// The message boxes shown while it lives, with whether the form was still shown at each.
struct Boxes {
    explicit Boxes(const TRibbonDemoForm* Form = nullptr)
    {
        previous = plat::SetMessageBoxHandler([this, Form](const std::string& Text, const std::string&, int) {
            shown.push_back(Text);
            formShown.push_back(Form && Form->Visible());
            return plat::IDOK;
        });
    }
    ~Boxes() { plat::SetMessageBoxHandler(previous); }
    plat::TMessageBoxHandler previous;
    std::vector<std::string> shown;
    std::vector<bool> formShown;
};

size_t Occurrences(const std::string& Text, const std::string& Part)
{
    size_t n = 0;
    for (size_t at = Text.find(Part); at != std::string::npos; at = Text.find(Part, at + 1))
        ++n;
    return n;
}

} // namespace

TEST(RibbonDemoSettings, EachProblemIsShownOnceInTheLogPanelInWholeSentences)
{
    const struct {
        const char* name;
        // Before the start, with the settings folder and a layout saved in it; answers the folder
        // to start in.
        std::function<std::string(const std::string&)> before;
        // Between the start and the close.
        std::function<void(const std::string&)> during;
    } rows[] = {
        { "a damaged layout",
            [](const std::string& D) {
                EXPECT_EQ(plat::WriteFileAtomically(D + "/layout.ini", "garbage\n"), "");
                return D;
            },
            {} },
        { "a layout that cannot be opened",
            [](const std::string& D) {
                fs::remove(D + "/layout.ini");
                fs::create_symlink("layout.ini", D + "/layout.ini");
                return D;
            },
            {} },
        { "a read-only layout",
            [](const std::string& D) {
                fs::permissions(D + "/layout.ini", fs::perms::owner_read);
                return D;
            },
            {} },
        { "a value out of range",
            [](const std::string& D) {
                std::string text = plat::ReadWholeFile(D + "/layout.ini").value_or("");
                const auto at = text.find("\nWidth=");
                EXPECT_NE(at, std::string::npos);
                text.insert(at + 7, "-");
                EXPECT_EQ(plat::WriteFileAtomically(D + "/layout.ini", text), "");
                return D;
            },
            {} },
        { "a settings folder that cannot be made",
            [](const std::string& D) {
                EXPECT_EQ(plat::WriteFileAtomically(D + "/file", "a file"), "");
                return D + "/file/ribbon-demo";
            },
            {} },
        { "a save that fails at close", [](const std::string& D) { return D; },
            [](const std::string& D) {
                // The folder goes, and a file takes its name: nothing can be written there.
                fs::remove_all(D);
                EXPECT_EQ(plat::WriteFileAtomically(D, "a file"), "");
            } },
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        testenv::TempDir top;
        const std::string dir = top.path() + "/settings";
        SaveALayout(dir);
        const std::string folder = r.before(dir);
        testenv::LogCapture log;
        TRibbonDemoForm form(nullptr, TRibbonDemoOptions { folder });
        form.Show();
        form.RibbonButton("Bold")->Click();
        if (r.during)
            r.during(dir);
        Boxes boxes(&form);
        form.Close();
        const std::vector<std::string> said = log.lines("Ribbon demo: ");
        // What the close says is shown before the window goes: the log panel goes with it.
        ASSERT_EQ(boxes.shown.size(), r.during ? 1u : 0u);
        if (r.during) {
            EXPECT_TRUE(boxes.formShown.front());
            EXPECT_EQ("Ribbon demo: " + boxes.shown.front(), said.back());
        }
        ASSERT_FALSE(said.empty());
        EXPECT_EQ(said.size(), log.entries().size()) << "nothing else complains";
        const std::vector<std::string> shown = Rows(form);
        for (const std::string& line : said) {
            const std::string text = line.substr(std::string("Ribbon demo: ").size());
            EXPECT_EQ(std::count(shown.begin(), shown.end(), text), 1) << text;
            EXPECT_EQ(NotPlain(text), "") << text;
        }
        EXPECT_EQ(shown.size(), said.size() + 1) << "no other row";
        EXPECT_EQ(form.FiredCommands(), std::vector<std::string> { "Bold" }) << "commands only";
        fs::permissions(top.path(), fs::perms::owner_all);
    }
}

// A layout file that may not be replaced (read-only or a link, the user's own) or whose folder
// refuses to have it replaced (here a folder took its name during the session): it stays as it
// is, the session's layout goes into layout-new.ini beside it, and the user is told where. The
// next such session replaces that file rather than adding one more.
TEST(RibbonDemoSettings, ALayoutThatCannotBeReplacedIsSavedUnderANewName)
{
    const struct {
        const char* name;
        std::function<void(const std::string&File, const std::string&Elsewhere)> before, during;
    } rows[] = {
        { "read-only",
            [](const std::string& F, const std::string&) { fs::permissions(F, fs::perms::owner_read); }, {} },
        { "a symbolic link",
            [](const std::string& F, const std::string& E) {
                fs::rename(F, E + "/mine.ini");
                fs::create_symlink(E + "/mine.ini", F);
            },
            {} },
        { "a folder in its place at close", {},
            [](const std::string& F, const std::string&) {
                fs::remove(F);
                fs::create_directories(F + "/inside");
            } },
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        testenv::TempDir dir, elsewhere;
        const std::string file = dir.path() + "/layout.ini", session = dir.path() + "/layout-new.ini";
        SaveALayout(dir.path());
        const std::string first = plat::ReadWholeFile(file).value_or("");
        ASSERT_TRUE(HoldsFormatting(first, "Top")) << first;
        if (r.before)
            r.before(file, elsewhere.path());
        for (const char* side : { "LeftDock", "BottomDock" }) {
            SCOPED_TRACE(side);
            testenv::LogCapture log;
            TRibbonDemoForm form(nullptr, TRibbonDemoOptions { dir.path() });
            form.Show();
            form.ToolBar("Formatting")
                ->SetParent(form.DockPanel(side[0] == 'L' ? TDockAlign::daLeft : TDockAlign::daBottom));
            if (r.during)
                r.during(file, elsewhere.path());
            Boxes boxes(&form);
            form.Close();
            EXPECT_EQ(boxes.shown.size(), r.during ? 1u : 0u) << "what the close says is shown";
            const std::vector<std::string> said = log.lines("Ribbon demo: ");
            ASSERT_EQ(said.size(), 1u) << "told once";
            EXPECT_NE(said.front().find(" saved as " + session), std::string::npos) << said.front();
            const std::string saved = plat::ReadWholeFile(session).value_or("");
            EXPECT_TRUE(HoldsFormatting(saved, side[0] == 'L' ? "Left" : "Bottom")) << saved;
            if (!r.during) {
                EXPECT_EQ(plat::ReadWholeFile(file).value_or(""), first) << "the user's file as it was";
            }
            std::set<std::string> files;
            for (const auto& entry : fs::directory_iterator(dir.path()))
                files.insert(entry.path().filename().string());
            EXPECT_EQ(files, (std::set<std::string> { "customizer.ini", "layout.ini", "layout-new.ini" }));
            if (r.during) {
                fs::remove_all(file);
                EXPECT_EQ(plat::WriteFileAtomically(file, first), "");
            }
        }
    }
}

// A customizer's file that counts more items than it holds would empty the Standard toolbar: it is
// damage, set aside with one line that names the customizer's file as such; one that holds what it
// counts is used.
TEST(RibbonDemoSettings, ACustomizerFileCountingItemsItDoesNotHoldIsSetAsideWithOneLine)
{
    const struct {
        const char* name;
        const char* count;
        int items; // the first ones of the Standard toolbar listed
        bool damaged;
    } rows[] = {
        { "a huge count and no items", "2147483647", 0, true },
        { "one more than it holds", "3", 2, true },
        { "a huge count in hexadecimal", "0x7FFFFFFF", 1, true },
        { "the count it holds", "2", 2, false },
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        testenv::TempDir dir;
        SaveALayout(dir.path());
        const std::string file = dir.path() + "/customizer.ini";
        std::vector<std::string> names;
        {
            TRibbonDemoForm form(nullptr, TRibbonDemoOptions {});
            for (int i = 0; i < form.ToolBar("Standard")->ToolBarControlCount(); ++i)
                names.push_back(form.ToolBar("Standard")->ToolBarControls(i)->Name());
        }
        ASSERT_GT(names.size(), 3u);
        std::string text = "[StandardCustomizer]\nToolBarItemCount=" + std::string(r.count) + "\n";
        for (int i = 0; i < r.items; ++i)
            text += "Name" + std::to_string(i) + "=" + names[static_cast<size_t>(i)] + "\nName"
                + std::to_string(i) + ".ClassName=ZUZADIRADOBUTTON\n";
        ASSERT_EQ(plat::WriteFileAtomically(file, text), "");
        testenv::LogCapture log;
        TRibbonDemoForm form(nullptr, TRibbonDemoOptions { dir.path() });
        const int buttons = form.ToolBar("Standard")->ToolBarControlCount();
        form.Close();
        const std::vector<std::string> said = log.lines("Ribbon demo: ");
        if (!r.damaged) {
            EXPECT_EQ(log.entries().size(), 0u) << log.entries().front().second;
            EXPECT_EQ(buttons, r.items) << "the customized toolbar";
            continue;
        }
        EXPECT_EQ(buttons, static_cast<int>(names.size())) << "the toolbar's own buttons";
        ASSERT_EQ(said.size(), 1u);
        EXPECT_EQ(log.entries().size(), 1u) << "nothing else complains";
        EXPECT_EQ(
            said.front().find("Ribbon demo: The toolbar customizer's file " + file + " cannot be used: "), 0u)
            << said.front();
        EXPECT_EQ(said.front().find("default layout"), std::string::npos) << said.front();
        EXPECT_EQ(Occurrences(said.front(), file), 1u) << said.front();
        EXPECT_EQ(plat::ReadWholeFile(file + ".damaged").value_or("?"), text) << "kept, not lost";
    }
}

// What cannot be used is said in one line that names the file once and the limit as it is.
TEST(RibbonDemoSettings, AFileTooLargeIsNamedOnceWithItsLimit)
{
    for (const char* name : { "layout.ini", "customizer.ini" }) {
        SCOPED_TRACE(name);
        testenv::TempDir dir;
        SaveALayout(dir.path());
        const std::string file = dir.path() + "/" + name;
        std::string text = plat::ReadWholeFile(file).value_or("");
        text += "; " + std::string(demo::MaxLayoutFileSize + 1 - text.size() - 3, 'x') + "\n";
        ASSERT_EQ(text.size(), demo::MaxLayoutFileSize + 1);
        ASSERT_EQ(plat::WriteFileAtomically(file, text), "");
        testenv::LogCapture log;
        TRibbonDemoForm form(nullptr, TRibbonDemoOptions { dir.path() });
        form.Close();
        const std::vector<std::string> said = log.lines("Ribbon demo: ");
        ASSERT_EQ(said.size(), 1u);
        EXPECT_NE(said.front().find(" larger than " + std::to_string(demo::MaxLayoutFileSize) + " bytes"),
            std::string::npos)
            << said.front();
        EXPECT_EQ(Occurrences(said.front(), file), 1u) << said.front();
        EXPECT_TRUE(fs::exists(file + ".damaged"));
    }
}

// The temporary folder is not needed to read the layout nor to save it: without one that can take
// a file, the saved layout is used and the session's is saved.
TEST(RibbonDemoSettings, NoTemporaryFolderIsNeededToReadOrSaveTheLayout)
{
    testenv::TempDir dir, elsewhere;
    {
        TRibbonDemoForm form(nullptr, TRibbonDemoOptions { dir.path() });
        form.ToolBar("Formatting")->SetParent(form.DockPanel(TDockAlign::daLeft));
        form.Close();
    }
    const char* const before = std::getenv("TMPDIR");
    const std::string kept = before ? before : "";
    // A file where the folder should be: nothing can be made in it.
    ASSERT_EQ(plat::WriteFileAtomically(elsewhere.path() + "/tmp", "a file"), "");
    ::setenv("TMPDIR", (elsewhere.path() + "/tmp").c_str(), 1);
    testenv::LogCapture log;
    {
        TRibbonDemoForm form(nullptr, TRibbonDemoOptions { dir.path() });
        EXPECT_EQ(form.ToolBar("Formatting")->DizDockPanel(), form.DockPanel(TDockAlign::daLeft));
        form.ToolBar("Find")->SetParent(form.DockPanel(TDockAlign::daRight));
        form.Close();
    }
    if (before)
        ::setenv("TMPDIR", kept.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
    EXPECT_EQ(log.entries().size(), 0u) << log.entries().front().second;
    const std::string saved = plat::ReadWholeFile(dir.path() + "/layout.ini").value_or("");
    EXPECT_TRUE(HoldsFormatting(saved, "Left")) << saved;
    EXPECT_NE(saved.substr(saved.find("[Right]")).find("=Find\n"), std::string::npos) << saved;
}

// Two sessions on one settings folder: the one that closes last finds the layout file changed since
// it read it and saves beside it, saying where in a box shown before its window goes; the other's
// layout stays.
TEST(RibbonDemoSettings, ALayoutChangedOnDiskSinceItWasReadIsNotSavedOver)
{
    testenv::TempDir dir;
    const std::string file = dir.path() + "/layout.ini", session = dir.path() + "/layout-new.ini";
    SaveALayout(dir.path());
    TRibbonDemoForm first(nullptr, TRibbonDemoOptions { dir.path() });
    TRibbonDemoForm second(nullptr, TRibbonDemoOptions { dir.path() });
    first.Show();
    second.Show();
    first.ToolBar("Formatting")->SetParent(first.DockPanel(TDockAlign::daLeft));
    second.ToolBar("Formatting")->SetParent(second.DockPanel(TDockAlign::daBottom));
    {
        Boxes boxes(&first);
        first.Close();
        EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.front();
    }
    const std::string firsts = plat::ReadWholeFile(file).value_or("");
    ASSERT_TRUE(HoldsFormatting(firsts, "Left")) << firsts;
    testenv::LogCapture log;
    Boxes boxes(&second);
    second.Close();
    EXPECT_EQ(plat::ReadWholeFile(file).value_or(""), firsts) << "the other session's layout stays";
    const std::string seconds = plat::ReadWholeFile(session).value_or("");
    EXPECT_TRUE(HoldsFormatting(seconds, "Bottom")) << seconds;
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(boxes.formShown.front()) << "shown before the window goes";
    EXPECT_NE(boxes.shown.front().find("saved as " + session), std::string::npos) << boxes.shown.front();
    const std::vector<std::string> said = log.lines("Ribbon demo: ");
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said.front(), "Ribbon demo: " + boxes.shown.front());
}
