// The update component's own flows against the local HTTP peer: the what's-new text of an
// announced update, the whole update unattended, and that update on a worker thread whose
// questions run on the GUI thread, freed while it runs.

#include "netupdate/NuFormDialogs.h"

#include "NuNetWorld.h"
#include "TimeFactor.h"

#include "platform/classes/Thread.h"
#include "platform/forms/Application.h"
#include "platform/forms/Dialogs.h"
#include "platform/fs/FileSystem.h"
#include "platform/win/ProcessInfo.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>

using namespace nutest;
namespace fs = std::filesystem;

namespace {

// Shows nothing: records the dialogs asked for and answers from the test.
class TextDialogs : public INUDialogs {
public:
    void ProcessMessages() override { }
    // The tag before the text tells the two kinds of question apart in one list, so a test that
    // compares the list checks the order of the questions too.
    bool ShowWhatsNewDialog(const TNuTextDialog& dialog) override
    {
        shown.push_back("whatsnew:" + dialog.Text);
        return answer;
    }
    bool ShowEULADialog(const TNuTextDialog& dialog) override
    {
        shown.push_back("eula:" + dialog.Text);
        return answer;
    }
    std::vector<std::string> shown;
    // Both dialogs return this one value, so a test accepts or declines the what's-new text and
    // the licence alike. The entries in shown then tell at which question a flow stopped.
    bool answer = true;
};

// Plays the main thread's loop while a worker runs: each turn serves window messages, then the
// calls that other threads have handed to this one. A worker waiting for an answer from here could
// not go on without it. The condition runs on the calling thread.
bool ServeUntil(const std::function<bool()>& cond, std::chrono::seconds limit = std::chrono::seconds(20))
{
    const auto deadline = std::chrono::steady_clock::now() + limit * testenv::timeFactor();
    while (!cond() && std::chrono::steady_clock::now() < deadline) {
        plat::ProcessMessages();
        plat::CheckSynchronize();
        plat::Sleep(5);
    }
    // Asked once more because the condition may have come true in the last turn, just as the
    // deadline passed. A false result therefore means a real time-out.
    return cond();
}

class Flows : public NetTest {
protected:
    void SetUp() override
    {
        NetTest::SetUp();
        // Files the update places in a folder come over HTTPS with the check on (the test's authority).
        caFile = std::make_unique<testenv::ScopedEnv>("TESSALY_CA_FILE", peers().cert);
        // Set again for every test, because ThreadedUpdateAsksOnTheGuiThreadAndEndsThere installs
        // a different set of dialogs.
        SetNUDialogs(texts);
        app = world.home() + "/app";
        fs::create_directories(app);
        // The running test's name goes into each served and placed file, for example
        // InitPathEntersTheProgramsFolder_update.ini, so tests do not meet each other's files.
        // Serve and Placed build names from it, so it has to be set before either is used.
        prefix = ::testing::UnitTest::GetInstance()->current_test_info()->name() + std::string("_");
    }
    std::string Serve(const std::string& name, const std::string& data)
    {
        peers().put(prefix + name, data);
        return urlOf(Transport::Https, prefix + name);
    }
    // The text is an argument, so the Serve and Entry calls inside it have run by the time the
    // control file itself is put on the server: the files it names are there before anything can
    // read it.
    void Control(TNetUpdate& u, const std::string& text)
    {
        u.UpdateType = httpUpdate;
        u.UpdateUpdate = nuuSilent;
        u.URL = Serve("update.ini", text);
    }
    // The number has to fit the count that the caller writes under [files], starting from 1.
    // Entry(1, "a.txt", "A") serves the file and gives a [file1] section with its url and the app
    // folder as targetdir.
    std::string Entry(int n, const std::string& name, const std::string& data)
    {
        return "[file" + std::to_string(n) + "]\nurl=" + Serve(name, data) + "\ntargetdir=" + app + "\n";
    }
    std::string Placed(const std::string& name) const { return app + "/" + prefix + name; }

    std::shared_ptr<TextDialogs> texts = std::make_shared<TextDialogs>();
    std::string app;
    std::string prefix;
};

// Each row pairs a kind of text with the two ways of showing it. The expected results say that a
// set event gets the lines and no dialog is asked, and that RTF reaches the dialog unchanged while
// the caller gets no lines.
TEST_F(Flows, NewWhatsNewWithAndWithoutTheDialog)
{
    const struct {
        const char* name;
        std::string update;
        std::string text;
        bool dialog;
        bool event;
        std::vector<std::string> lines; // empty: none returned
        std::vector<std::string> shown;
        std::vector<std::string> eventLines;
    } rows[] = {
        { "plain, no dialog, event", "unconditional=1", "one\r\ntwo\r\n", false, true, { "one", "two" }, {},
            { "one", "two" } },
        { "plain, dialog", "unconditional=1", "one\r\ntwo\r\n", true, false, { "one", "two" },
            { "whatsnew:one\r\ntwo\r\n" }, {} },
        { "plain, dialog, the event takes it", "unconditional=1", "one\r\n", true, true, { "one" }, {},
            { "one" } },
        { "rtf, dialog", "unconditional=1", "{\\rtf1 News\\par}", true, false, {},
            { "whatsnew:{\\rtf1 News\\par}" }, {} },
        { "no new version", "date=01/01/1970", "one\r\n", true, true, {}, {}, {} },
    };
    for (const auto& r : rows) {
        texts->shown.clear();
        Control(update(), "[update]\n" + r.update + "\n[whatsnew]\nfile=" + Serve("news.txt", r.text) + "\n");
        std::vector<std::string> seen;
        // The rows share one component, and the handler holds a reference to that row's own list.
        // It has to go before a row without an event runs, or the call would reach a list that no
        // longer exists.
        update().OnDownloadedWhatsNew = nullptr;
        if (r.event)
            update().OnDownloadedWhatsNew = [&](plat::TObject*, plat::TStringList& lines, int&) {
                for (int i = 0; i < lines.Count(); ++i)
                    seen.push_back(lines[i]);
            };
        const auto lines = update().NewWhatsNew(r.dialog);
        std::vector<std::string> got;
        // A null result is expected for RTF and when nothing is newer. The test on the pointer
        // keeps the loop from touching it and leaves the list empty for the comparison.
        for (int i = 0; lines && i < lines->Count(); ++i)
            got.push_back((*lines)[i]);
        EXPECT_EQ(got, r.lines) << r.name;
        EXPECT_EQ(lines == nullptr, r.lines.empty()) << r.name;
        EXPECT_EQ(texts->shown, r.shown) << r.name;
        EXPECT_EQ(seen, r.eventLines) << r.name;
        EXPECT_TRUE(update().FControlFileName.empty()) << r.name;
    }
}

// The accepting pass shows both questions in order and the file in place. The declining pass stops
// at the first question, so neither the file nor a success may follow.
TEST_F(Flows, DoUpdateUnattendedFetchesOnlyWhenBothTextsAreAccepted)
{
    for (const bool accept : { true, false }) {
        texts->shown.clear();
        texts->answer = accept;
        Control(update(),
            "[update]\nunconditional=1\n[whatsnew]\nfile=" + Serve("n.txt", "News") + "\n[eula]\nfile="
                + Serve("e.txt", "Terms") + "\n[files]\ncount=1\n" + Entry(1, "a.txt", "A"));
        int successes = 0;
        update().OnSuccess = [&](plat::TObject*) { ++successes; };
        update().DoUpdate(false);
        EXPECT_EQ(fs::exists(Placed("a.txt")), accept);
        EXPECT_EQ(successes, accept ? 1 : 0);
        // The licence is not asked once what's new was declined.
        EXPECT_EQ(texts->shown,
            accept ? std::vector<std::string>({ "whatsnew:News", "eula:Terms" })
                   : std::vector<std::string>({ "whatsnew:News" }));
        EXPECT_TRUE(update().FControlFileName.empty());
        // Without this the declining pass would find the file that the accepting pass had placed,
        // and its check that nothing was fetched would fail.
        fs::remove(Placed("a.txt"));
    }
    // The reports are not cleared between the passes, so each of these ids may come from either
    // one.
    const std::vector<int> ids = update().Ids();
    EXPECT_NE(std::find(ids.begin(), ids.end(), 968), ids.end());
    EXPECT_NE(std::find(ids.begin(), ids.end(), 963), ids.end());
}

TEST_F(Flows, DoUpdateWithNothingNewerFetchesNothing)
{
    Control(update(), "[update]\ndate=01/01/1970\n[files]\ncount=1\n" + Entry(1, "a.txt", "A"));
    update().DoUpdate(false);
    EXPECT_FALSE(fs::exists(Placed("a.txt")));
    // The same control file, whose 1970 date has just led to no download, is now enough: the flag
    // overrides the comparison.
    update().ForceUpdate = true;
    update().DoUpdate(false);
    EXPECT_EQ(testenv::readFile(Placed("a.txt")), "A");
}

// InitPath makes the program's own folder the current one before a flow starts; without it the
// current folder stays.
TEST_F(Flows, InitPathEntersTheProgramsFolder)
{
    const fs::path before = fs::current_path();
    // A shared pointer built with a deleter calls it even when the pointer is null, so the folder
    // is put back however the test is left. The error code form is used because a throw from here
    // would come out of a destructor.
    const std::shared_ptr<void> back(nullptr, [before](void*) {
        std::error_code ec;
        fs::current_path(before, ec);
    });
    // Both folders are resolved to their canonical form, because the current folder may be
    // reported without the symbolic links that led to it, and the comparison below is by path.
    const fs::path program = fs::canonical(plat::ExtractFilePath(plat::ApplicationExeName()));
    const fs::path elsewhere = fs::canonical(world.home());
    const struct {
        const char* name;
        std::function<void(TNetUpdate&, bool)> run;
    } rows[] = {
        { "NewVersionAvailable", [](TNetUpdate& u, bool initPath) { u.NewVersionAvailable(initPath); } },
        { "DoUpdate", [](TNetUpdate& u, bool initPath) { u.DoUpdate(initPath); } },
    };
    for (const auto& r : rows)
        for (const bool initPath : { false, true }) {
            // Entered again on each pass, since a pass with initPath set leaves the program's
            // folder current.
            fs::current_path(elsewhere);
            Control(update(), "[update]\ndate=01/01/1970\n");
            r.run(update(), initPath);
            EXPECT_EQ(fs::current_path(), initPath ? program : elsewhere) << r.name << " " << initPath;
        }
}

// The unattended update's outcome: a refused application update fails with the refusal's text
// before anything is fetched, a download that fails is no success, a whole one is.
TEST_F(Flows, DoUpdateEndsInRefusalFailureOrSuccess)
{
    struct Failure {
        int id;
        std::string text;
        int status;
        int error;
    };
    // Written by hand rather than with Entry, which would put the file on the server. This name is
    // never served, and that gives the 404.
    const std::string missing = "[files]\ncount=1\n[file1]\nurl="
        + urlOf(Transport::Https, prefix + "gone.txt") + "\ntargetdir=" + app + "\n";
    const struct {
        const char* name;
        std::string control;
        Transport controlOver;
        bool placed;
        int successes;
        std::vector<Failure> failures; // the reports with an error code, in order
    } rows[] = {
        { "refused: plain HTTP may not replace the program",
            "[update]\nunconditional=1\n[application]\nappupdate=1\nappname=" + app
                + "/prog\nappcomps=" + prefix + "a.txt\n[files]\ncount=1\n" + Entry(1, "a.txt", "A"),
            Transport::Http, false, 0,
            { { 980, "Refused: appupdate needs a control file from a local folder or HTTPS", 0, 980 },
                { 980, "Refused: appupdate needs a control file from a local folder or HTTPS", 2, 11 } } },
        { "failed: the file is not on the server", "[update]\nunconditional=1\n" + missing, Transport::Https,
            false, 0,
            { { 916, "Http status : 404", 6, 404 },
                { 946, "Cannot download update file : " + urlOf(Transport::Https, prefix + "gone.txt"), 2,
                    9 } } },
        { "succeeded", "[update]\nunconditional=1\n[files]\ncount=1\n" + Entry(1, "a.txt", "A"),
            Transport::Https, true, 1, {} },
    };
    for (const auto& r : rows) {
        Control(update(), r.control);
        // Control has just served the text and set its HTTPS address. Here the address is replaced
        // by one for the same name over the row's own transport, which is what makes the first row
        // a refusal.
        update().URL = urlOf(r.controlOver, prefix + "update.ini");
        update().ClearReports();
        int successes = 0;
        update().OnSuccess = [&](plat::TObject*) { ++successes; };
        update().DoUpdate(false);
        std::vector<Failure> failures;
        // Reports without an error code are progress news and are left out, the rest keep their
        // order. The refusal gives two: one with status 0 and error 980, then one with status 2
        // and error 11.
        for (const auto& report : update().reports)
            if (report.error != 0)
                failures.push_back({ report.id, report.text, report.status, report.error });
        EXPECT_EQ(fs::exists(Placed("a.txt")), r.placed) << r.name;
        EXPECT_EQ(successes, r.successes) << r.name;
        EXPECT_EQ(failures.size(), r.failures.size()) << r.name;
        // Bounded by the shorter list so that a wrong number of reports, already noted by the size
        // check, does not lead to reading past an end.
        for (size_t i = 0; i < std::min(failures.size(), r.failures.size()); ++i) {
            EXPECT_EQ(failures[i].id, r.failures[i].id) << r.name;
            EXPECT_EQ(failures[i].text, r.failures[i].text) << r.name;
            EXPECT_EQ(failures[i].status, r.failures[i].status) << r.name;
            EXPECT_EQ(failures[i].error, r.failures[i].error) << r.name;
        }
        EXPECT_FALSE(update().AppNeedsRestart()) << r.name;
        fs::remove(Placed("a.txt"));
    }
}

TEST_F(Flows, ThreadedUpdateAsksOnTheGuiThreadAndEndsThere)
{
    // The recording dialogs are replaced because this test needs the question to come through the
    // message box handler, where the thread it runs on can be seen.
    SetNUDialogs(std::make_shared<TNuFormDialogs>());
    std::vector<bool> askedOnGui;
    const auto oldBox = plat::SetMessageBoxHandler([&](const std::string&, const std::string&, int) {
        askedOnGui.push_back(plat::IsMainThread());
        return plat::IDYES;
    });
    Control(update(),
        "[update]\nunconditional=1\n[action]\nquery=Go on?\n[files]\ncount=1\n" + Entry(1, "a.txt", "A"));
    bool doneOnGui = false;
    int done = 0;
    update().OnThreadUpdateDone = [&](plat::TObject*) {
        ++done;
        doneOnGui = plat::IsMainThread();
    };
    update().DoThreadUpdate(false);
    EXPECT_TRUE(update().FThreaded);
    // The worker's question and its end both have to be served from this loop. The done handler is
    // expected on this thread as well, so the plain variables it sets need no lock.
    ASSERT_TRUE(ServeUntil([&] { return done > 0; }));
    plat::SetMessageBoxHandler(oldBox);
    EXPECT_EQ(askedOnGui, std::vector<bool>({ true }));
    EXPECT_TRUE(doneOnGui);
    EXPECT_FALSE(update().FThreaded);
    EXPECT_EQ(testenv::readFile(Placed("a.txt")), "A");
    const std::vector<int> ids = update().Ids();
    EXPECT_NE(std::find(ids.begin(), ids.end(), 960), ids.end());
}

TEST_F(Flows, FreeingTheComponentMidRunCancelsAndWaits)
{
    // A component of its own, because the test frees it while its worker is still running.
    auto u = std::make_unique<RecordingUpdate>(nullptr);
    u->UseWinTempDir = false;
    u->TempDirectory = world.workDir();
    // 2 << 20 is 2 MiB, or 128 blocks of 16 KiB. At 1.9 s a block the whole download would take
    // about 243 s, so the free below surely falls in the middle of it.
    peers().put(prefix + "slow.bin", std::string(2 << 20, 's'));
    Control(*u,
        "[update]\nunconditional=1\n[files]\ncount=1\n[file1]\nurl=" + peers().https->base("https")
            + "/blocks/" + prefix + "slow.bin\ntargetdir=" + app + "\n");
    // Atomic because the count may be raised on the worker while this thread reads it.
    std::atomic<int> blocks { 0 };
    u->OnFileProgress = [&](plat::TObject*, const std::string&, int64_t, int64_t) { ++blocks; };
    bool done = false;
    u->OnThreadUpdateDone = [&](plat::TObject*) { done = true; };
    u->DoThreadUpdate(false);
    ASSERT_TRUE(ServeUntil([&] { return blocks.load() > 2; }));
    const auto started = std::chrono::steady_clock::now();
    u.reset();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // The file comes 16 KiB every 1.9 s, a minute at least whatever the machine's load: the bound is
    // a hang guard, still well short of what a free that waited for the download would take.
    EXPECT_LT(seconds, 15.0 * testenv::timeFactor());
    // The handler would have set a local of this test. A component freed in mid-run is expected
    // not to report its end.
    EXPECT_FALSE(done);
    EXPECT_FALSE(fs::exists(app + "/" + prefix + "slow.bin"));
}

} // namespace
