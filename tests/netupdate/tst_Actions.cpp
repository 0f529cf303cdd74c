// The control file's actions in their order, scripted: messages, dialogs, programs started
// without a shell, web pages, the question; and the one gate for programs by where the control
// file came from.

#include "NuInstallSupport.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace nutest;
namespace fs = std::filesystem;

namespace {

// Drives whole update runs against a scripted screen. Callbacks and screen actions append to one
// event list, so a test can compare their order across both sources.
class Actions : public testing::Test {
protected:
    void SetUp() override
    {
        app = world.home() + "/app";
        fs::create_directories(app);
        update().UpdateUpdate = nuuSilent;
        // Writes its arguments, one a line, to the file named by its first argument.
        tool = world.home() + "/tool.sh";
        // The script writes to a .part file and renames it at the end. A test that waits for the
        // output file to exist therefore finds it complete, never half written.
        writeScript(
            tool, "out=\"$1\"; shift; printf '%s\\n' \"$@\" > \"$out.part\"; mv \"$out.part\" \"$out\"\n");
        testenv::writeFile(world.source("a.txt"), "A");
        update().OnSetAppParamBefore
            = [&](plat::TObject*, std::string&) { screen.events().push_back("params before"); };
        update().OnSetAppParamAfter
            = [&](plat::TObject*, std::string&) { screen.events().push_back("params after"); };
        update().OnCustomProcess = [&](plat::TObject*, const std::string& msg, const std::string& param) {
            screen.events().push_back("custom:" + msg + "|" + param);
        };
        update().OnBeforePost = [&](plat::TObject*, bool&) { screen.events().push_back("post"); };
        update().PostUpdateInfo().Enabled = true;
    }
    TNetUpdate& update() { return world.update(); }
    // The wizard's order: control file, actions, files, closing actions; the step that stopped it.
    std::string RunUpdate()
    {
        // Each step runs only if the one before it succeeded, and the returned word names the step
        // that stopped the run, so a failed comparison shows where it ended.
        if (update().GetControlFile() != 0)
            return "control file";
        if (update().HandleActions() != 0)
            return "actions";
        // Zero file entries are no failure: the download is skipped and the closing actions still
        // run.
        if (update().GetFileDetails() > 0 && update().GetFileUpdates() != 0)
            return "files";
        return update().UpdateActions() == 0 ? "done" : "closing actions";
    }
    std::string ControlFile(const std::string& actions)
    {
        // The [custom] section comes last, so a test can append further sections to the returned
        // text.
        return ControlWithFiles({ { world.source("a.txt"), app } },
            "[action]\n" + actions + "\n[custom]\nprocessmsg=pm\nprocessparam=pp\n");
    }
    std::vector<std::string> Refusals()
    {
        std::vector<std::string> texts;
        // Id 980 is the report for a refused action or file. The reports keep their order, so
        // tests can compare the whole list.
        for (const auto& r : world.update().reports)
            if (r.id == 980)
                texts.push_back(r.text);
        return texts;
    }

    UpdateWorld world;
    ScriptedScreen screen;
    std::string app, tool;
};

TEST_F(Actions, RunInThePartsOrder)
{
    const std::string before = world.home() + "/before.txt";
    const std::string after = world.home() + "/after.txt";
    // The first word of runbeforeparam names the output file. The quoted pair must arrive as one
    // argument, and $HOME;x must arrive unchanged, which a shell would have expanded and split at
    // the semicolon.
    world.writeControl(ControlFile("msg=Line one\\nLine two\nhtmldlg=https://updates.example/news.html\n"
                                   "runbefore="
        + tool + "\nrunbeforeparam=" + before + " \"two words\" $HOME;x\n"
        + "showURL=http://updates.example/page\nquery=Go on?\nupdateURL=https://updates.example/next.ini\n"
        + "runafter=" + tool + "\nrunafterparam=" + after + " done\n"));
    EXPECT_EQ(RunUpdate(), "done");
    // The two programs leave no screen event of their own; only their parameter callbacks do. The
    // backslash n in the message arrives as a carriage return.
    EXPECT_EQ(screen.events(),
        std::vector<std::string>({ "msg:Line one\rLine two", "htmldlg:https://updates.example/news.html",
            "params before", "custom:pm|pp", "open:http://updates.example/page", "query:Go on?", "post",
            "params after" }));
    // The run does not wait for the programs it starts, so their output may appear after RunUpdate
    // has returned.
    ASSERT_TRUE(testenv::waitUntil([&] { return fs::exists(before) && fs::exists(after); }));
    // The tool drops its first argument, the output path, and prints the rest one a line: two
    // arguments make two lines.
    EXPECT_EQ(testenv::readFile(before), "two words\n$HOME;x\n");
    EXPECT_EQ(testenv::readFile(after), "done\n");
    EXPECT_EQ(testenv::readFile(app + "/a.txt"), "A");
    const auto ids = world.update().Ids();
    for (const int id : { 934, 935, 942, 936, 941, 948 })
        EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
    EXPECT_TRUE(Refusals().empty());
}

TEST_F(Actions, NoToTheQueryStopsBeforeAnyFile)
{
    // Questions are answered with No from here on, so HandleActions fails and the file step is not
    // reached.
    screen.dialogs().defaultAnswer = false;
    world.writeControl(ControlFile("query=Go on?\n") + "[application]\nappupdate=1\nappname=x.exe\n");
    EXPECT_EQ(RunUpdate(), "actions");
    // An appupdate section with a name normally sets FAppClose when the control file is read, so
    // false here means that the No withdrew it.
    EXPECT_FALSE(update().FAppClose);
    EXPECT_FALSE(fs::exists(app + "/a.txt"));
}

TEST_F(Actions, ADocumentOpensThroughTheShell)
{
    testenv::writeFile(world.home() + "/readme.txt", "read me");
    // A text file is no program, so runbefore hands it to the desktop's opener and the screen
    // records an open event.
    world.writeControl(ControlFile("runbefore=" + world.home() + "/readme.txt\n"));
    EXPECT_EQ(RunUpdate(), "done");
    EXPECT_NE(
        std::find(screen.events().begin(), screen.events().end(), "open:" + world.home() + "/readme.txt"),
        screen.events().end());
}

TEST_F(Actions, PagesTakeWebAddressesOnly)
{
    world.writeControl(ControlFile("htmldlg=file:///etc/passwd\nshowURL=javascript:alert(1)\n"));
    EXPECT_EQ(RunUpdate(), "done");
    // rfind with position 0 matches only at the start, so this is a prefix test: no page may have
    // been shown or opened.
    for (const std::string& event : screen.events())
        EXPECT_TRUE(event.rfind("htmldlg:", 0) != 0 && event.rfind("open:", 0) != 0) << event;
    // A refused address does not stop the run, which still ends as done; the refusals show only in
    // the reports.
    EXPECT_EQ(Refusals(),
        std::vector<std::string>({ "Refused: htmldlg takes http and https addresses only",
            "Refused: showURL takes http and https addresses only" }));
}

// ---- The gate

TEST_F(Actions, ProgramsOnlyFromATrustedControlFile)
{
    struct Case {
        const char* name;
        TNetUpdateType type;
        std::string url;
        TNetUpdateCertCheck certCheck;
        bool byHandler;
        bool allowed;
    };
    // Only the local folder passes. A handler that delivers the file takes away the standing of an
    // https address, whichever certificate setting is in force.
    const std::vector<Case> cases = {
        { "local folder", fileUpdate, "", ccEnable, false, true },
        { "plain http, delivered by a handler", httpUpdate, "http://127.0.0.1:9/update.ini", ccEnable, true,
            false },
        { "https with ccEnable, delivered by a handler", httpUpdate, "https://127.0.0.1:9/update.ini",
            ccEnable, true, false },
        { "https with ccDisable, delivered by a handler", httpUpdate, "https://127.0.0.1:9/update.ini",
            ccDisable, true, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture. Files left by the allowed case would make the later checks
        // for absence fail, so targets, reports and the mark are cleared first.
        fs::remove_all(app);
        fs::remove_all(world.work("a.exe"));
        world.update().ClearReports();
        const std::string mark = world.home() + "/ran.txt";
        fs::remove(mark);
        // newsize=11 is the length of "new program", the content written to a.exe below. Naming
        // a.exe in appcomps makes it a component of the running application.
        const std::string control = world.writeControl(
            ControlWithFiles({ { world.source("a.txt"), app }, { world.source("a.exe"), app, "newsize=11" } },
                "[action]\nrunbefore=" + tool + "\nrunbeforeparam=" + mark
                    + " yes\n[application]\nappupdate=1\n"
                      "appname="
                    + app + "/a.exe\nappcomps=a.exe\n"));
        testenv::writeFile(world.source("a.exe"), "new program");
        update().UpdateType = c.type;
        update().CertCheck = c.certCheck;
        update().OnBeforeUrlToFile = nullptr;
        if (c.byHandler) {
            // This must follow writeControl, which sets URL to the local path.
            update().URL = c.url;
            update().OnBeforeUrlToFile = [&](void*, const std::string& url, const std::string& tgt, bool&,
                                             bool& handled, bool& success) {
                const std::string name = url.substr(url.find_last_of("/\\") + 1);
                const std::string from = name == "update.ini" ? control : world.source(name);
                fs::copy_file(from, tgt + name, fs::copy_options::overwrite_existing);
                handled = success = true;
            };
        }
        // The refused runbefore is passed over without failing HandleActions, so a run that is not
        // allowed gets as far as the files and stops there.
        EXPECT_EQ(RunUpdate(), c.allowed ? "done" : "files");
        if (c.allowed) {
            // The file is placed; the component waits in the working folder.
            EXPECT_EQ(testenv::readFile(app + "/a.txt"), "A");
            EXPECT_EQ(testenv::readFile(world.work("a.exe")), "new program");
        } else {
            // Neither the file for the program's folder nor the program is taken.
            EXPECT_FALSE(fs::exists(app + "/a.txt"));
            EXPECT_FALSE(fs::exists(world.work("a.exe")));
        }
        EXPECT_EQ(update().AppNeedsRestart(), c.allowed);
        if (c.allowed) {
            EXPECT_TRUE(testenv::waitUntil([&] { return fs::exists(mark); }));
            EXPECT_TRUE(Refusals().empty());
        } else {
            // The order follows the run: appupdate is refused while the control file is read,
            // runbefore during the actions, and the two files last.
            EXPECT_EQ(Refusals(),
                std::vector<std::string>(
                    { "Refused: appupdate needs a control file from a local folder or HTTPS",
                        "Refused: runbefore needs a control file from a local folder or HTTPS",
                        "Refused: a.txt needs a control file from a local folder or HTTPS",
                        "Refused: a.exe needs a control file from a local folder or HTTPS" }));
            // A program would start in the background, so checking once could miss it; the mark
            // has to stay absent for a while.
            EXPECT_TRUE(testenv::staysQuiet([&] { return !fs::exists(mark); }));
        }
    }
}

} // namespace
