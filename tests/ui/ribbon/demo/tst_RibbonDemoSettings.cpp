// The demo's settings problems as its user meets them: each said once in the window's log panel as
// well as in the program's log, in whole sentences.
#include "LogCapture.h"
#include "TestEnv.h"

#include "ui/controls/DizGlowButton.h"
#include "ui/ribbon/demo/RibbonDemoForm.h"

#include "platform/classes/AtomicFile.h"
#include "platform/forms/ListBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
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
        form.Close();
        const std::vector<std::string> said = log.lines("Ribbon demo: ");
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
