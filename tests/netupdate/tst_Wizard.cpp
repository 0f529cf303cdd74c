// The update wizard's pages driven against a local HTTP server as a person would click them: the
// version texts, what's new in its three forms, the licence, the component rows, the download
// with its cancel and failure, the done page and the automatic runs.

#include "netupdate/NUpdateLanguagesU.h"
#include "netupdate/NUpdateWiz.h"
#include "netupdate/NuWizForm.h"

#include "NuNetWorld.h"
#include "TimeFactor.h"

#include "platform/canvas/ShellOpen.h"
#include "platform/classes/Thread.h"
#include "platform/forms/Application.h"
#include "platform/forms/DateTimeFormat.h"
#include "platform/forms/Dialogs.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <optional>

using namespace nutest;
namespace fs = std::filesystem;

namespace {

// The code page and the font switches are there to be parsed: \'e8 under code page 1250 is the
// letter č, which the what's-new test expects as the UTF-8 bytes C4 8D.
const std::string kHandRtf
    = "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1 Courier New;}}"
      "{\\colortbl;\\red200\\green0\\blue0;}"
      "\\f0\\fs24 Clock {\\cf1\\b alarms}\\par {\\f1 \\'e8as}\\par}";

// Serves the window system until cond holds (or a generous deadline passes).
bool ServeUntil(const std::function<bool()>& cond)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20) * testenv::timeFactor();
    while (!cond() && std::chrono::steady_clock::now() < deadline) {
        plat::ProcessMessages();
        plat::Sleep(5);
    }
    return cond();
}

// Waits by giving ServeUntil a condition that is just the clock, so messages are served all the
// while. The wait is not stretched by the time factor, and ServeUntil's own deadline would cut a
// longer one short.
void ServeFor(int ms)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    ServeUntil([&] { return std::chrono::steady_clock::now() >= until; });
}

// Counts the reports with id 926, which the tests take as one for each read of the control file.
// The reports add up over a test, so a second check shows as a higher number.
int ControlFileReads(const RecordingUpdate& update)
{
    const std::vector<int> ids = update.Ids();
    return static_cast<int>(std::count(ids.begin(), ids.end(), 926));
}

// Holds the form under test and records what would otherwise stop a run: message boxes are noted
// and answered with OK, and a restart is counted and refused. Tests click by calling the form's
// handlers directly, so what a click does has run when the call returns.
class Wizard : public NetTest {
protected:
    void SetUp() override
    {
        NetTest::SetUp();
        // Files the update places in a folder come over HTTPS with the check on (the test's authority).
        caFile = std::make_unique<testenv::ScopedEnv>("TESSALY_CA_FILE", peers().cert);
        app = world.home() + "/app";
        fs::create_directories(app);
        oldBox = plat::SetMessageBoxHandler([this](const std::string& text, const std::string&, int) {
            boxes.push_back(text);
            return plat::IDOK;
        });
        // Refusing the restart keeps the test program running. A test that needs the restart to go
        // further sets a handler of its own.
        update().OnAppRestart = [this](plat::TObject*, bool& allow) {
            ++restarts;
            allow = false;
        };
        prefix = ::testing::UnitTest::GetInstance()->current_test_info()->name() + std::string("_");
    }
    void TearDown() override
    {
        // The form goes first, while the component it was given and the message box handler that
        // writes into this fixture are still there.
        form.reset();
        plat::SetMessageBoxHandler(oldBox);
        NetTest::TearDown();
    }
    // A served file's URL.
    std::string Serve(const std::string& name, const std::string& data)
    {
        peers().put(prefix + name, data);
        return urlOf(Transport::Https, prefix + name);
    }
    // The control file on the server, with entries fetched into the app folder.
    void Control(const std::string& text)
    {
        update().UpdateType = httpUpdate;
        update().URL = Serve("update.ini", text);
    }
    // The extra text is added to the end of the same section, so it has to be whole key lines,
    // each with its line end, such as "descr=Core\n".
    std::string Entry(int n, const std::string& name, const std::string& data, const std::string& more = "")
    {
        return "[file" + std::to_string(n) + "]\nurl=" + Serve(name, data) + "\ntargetdir=" + app + "\n"
            + more;
    }
    // Where a served file lands in the app folder.
    std::string Placed(const std::string& name) const { return app + "/" + prefix + name; }
    TWUWIZ& Form(const TNetUpdateWizardLanguage* language = nullptr)
    {
        // The new form is built before the assignment frees the one of the pass before, and the
        // old one is gone by the time the component is handed over below. References from an
        // earlier call are dead after this.
        form = std::make_unique<TWUWIZ>(nullptr);
        // Lives until this method returns and is used just for the call that fills in the texts. A
        // caller's own language takes its place when one is given.
        const TNetUpdateWizardLanguage english(nullptr);
        TNetUpdateWizard::InitLanguage(*form, language ? *language : english);
        form->SetNetUpdate(&update());
        form->Show();
        return *form;
    }
    // Stands for a person who opened the wizard and pressed Start. The check has ended when this
    // returns, and the callers read the version page or press its button straight away.
    TWUWIZ& Started()
    {
        TWUWIZ& f = Form();
        f.StartButtonClick(f.StartButton);
        return f;
    }
    // Puts each row's caption, tick and state into one string, so a whole list compares at once. A
    // ticked row that cannot be changed reads "Core [x] disabled".
    std::vector<std::string> Rows() const
    {
        std::vector<std::string> rows;
        for (int i = 0; i < form->CheckListBox1->Count(); ++i)
            rows.push_back(form->CheckListBox1->Items(i) + (form->CheckListBox1->Checked(i) ? " [x]" : " [ ]")
                + (form->CheckListBox1->ItemEnabled(i) ? "" : " disabled"));
        return rows;
    }

    std::unique_ptr<TWUWIZ> form;
    std::string app;
    std::string prefix;
    std::vector<std::string> boxes;
    int restarts = 0;
    plat::TMessageBoxHandler oldBox;
};

// Each row is one way for a control file to announce a version: by date, date and time, program
// version, size, or without any condition. The label shows what is known, and the button offers
// the update or the way out.
TEST_F(Wizard, VersionPageTextsByCheckResult)
{
    const std::string local = world.home() + "/local.bin";
    // The rows that compare versions or sizes need a real program file on this machine. The labels
    // expect it to carry version 1.2.3.4.
    fs::copy_file(NU_VERSIONED_PROGRAM, local);
    const plat::TDateTime newDate = plat::EncodeDateTime(2031, 3, 4, 0, 0, 0, 0);
    const plat::TDateTime newTime = plat::EncodeDateTime(2031, 3, 4, 10, 30, 0, 0);
    // Formatted with the same short date format the platform reports, so the expected label does
    // not depend on the machine's settings. The control file's 04/03/2031 is day before month, 4
    // March.
    const std::string date = plat::FormatDateTime(plat::ShortDateFormat(), newDate);
    // In descr a line break is written as a backslash and an n, and the label shows it as a real
    // one. A short newversion is filled up to four parts, so 9.1 reads 9.1.0.0.
    const struct {
        const char* name;
        std::string control;
        std::string label;
        const char* button;
    } rows[] = {
        { "date newer, no date stored", "[update]\ndate=04/03/2031\ndescr=Fixes\\nand more\n",
            "New version found :\n\nNew version : " + date + "\n\nFixes\nand more", "Get update" },
        { "date and time newer", "[update]\ndate=04/03/2031\ntime=10:30\n",
            "New version found :\n\nNew version : " + date + " "
                + plat::FormatDateTime(plat::LongTimeFormat(), newTime) + "\n\n",
            "Get update" },
        { "no new version", "[update]\ndate=01/01/1970\n", "No new version available.", "Exit" },
        { "unconditional", "[update]\nunconditional=1\n", "New version available.", "Get update" },
        { "program version newer", "[update]\nnewversion=9.1\nlocalversion=" + local + "\ndescr=Big\n",
            "New version found :\nCurrent version : 1.2.3.4\nNew version : 9.1.0.0\n\nBig", "Get update" },
        { "program version newer, three lines of news",
            "[update]\nnewversion=9.1\nlocalversion=" + local + "\ndescr=One\\nTwo\\n\\nFour\n",
            "New version found :\nCurrent version : 1.2.3.4\nNew version : 9.1.0.0\n\nOne\nTwo\n\nFour",
            "Get update" },
        { "size differs", "[update]\nnewsize=3\nlocalversion=" + local + "\n", "New version available.",
            "Get update" },
    };
    for (const auto& r : rows) {
        Control(r.control);
        TWUWIZ& f = Started();
        EXPECT_EQ(f.PageControl1->ActivePage(), f.TabSheet2) << r.name;
        EXPECT_EQ(f.VersionInfoLabel->Caption(), r.label) << r.name;
        EXPECT_EQ(f.ControlButton->Caption(), r.button) << r.name;
        EXPECT_TRUE(f.ControlButton->Enabled()) << r.name;
    }
}

TEST_F(Wizard, ExitOnNoNewVersionAndOnAnUnreachableControlFile)
{
    for (const bool reachable : { true, false }) {
        Control("[update]\ndate=01/01/1970\n");
        // This name is never served. Control has already set a good address, so the replacement
        // has to come after it.
        if (!reachable)
            update().URL = urlOf(Transport::Http, prefix + "missing.ini");
        TWUWIZ& f = Started();
        if (!reachable) {
            EXPECT_EQ(f.VersionInfoLabel->Caption(),
                "Could not connect to update server or\nNo update found on server ...");
        }
        EXPECT_EQ(f.ControlButton->Caption(), "Exit");
        EXPECT_TRUE(f.Visible());
        // The same button fetches the update when there is one. Here its caption is Exit in both
        // passes, and pressing it has to close the form and let go of the control file.
        f.ControlButtonClick(f.ControlButton);
        EXPECT_FALSE(f.Visible()) << reachable;
        EXPECT_TRUE(update().FControlFileName.empty());
    }
}

TEST_F(Wizard, WhatsNewAsPlainTextRtfAndThroughTheEvent)
{
    const std::string pandocRtf = world.source("news.rtf");
    testenv::writeFile(world.source("news.md"), "# What is new\n\nThe clock shows the **date**.\n");
    // Needs pandoc on the machine. It is asserted, not just expected, because the rows below read
    // the file it writes.
    ASSERT_EQ(
        testenv::runCommand("pandoc -s '" + world.source("news.md") + "' -t rtf -o '" + pandocRtf + "'"), 0);
    const struct {
        const char* name;
        std::string text;
        bool rtf;
        // The literal in the last row is split after \x8D because a hex escape takes every hex
        // digit that follows, and the a of "as" is one. Joined up, it would be read as part of the
        // escape.
        std::string shown;
    } rows[] = {
        { "plain", "line one\r\nline two\r\n", false, "line one\nline two" },
        { "pandoc rtf", testenv::readFile(pandocRtf), true, "What is new\nThe clock shows the date." },
        { "hand-written rtf", kHandRtf, true,
            "Clock alarms\n\xC4\x8D"
            "as" },
    };
    for (const auto& r : rows) {
        Control("[update]\nunconditional=1\n[whatsnew]\nfile=" + Serve("news.txt", r.text)
            + "\n[files]\ncount=1\n" + Entry(1, "a.txt", "A"));
        TWUWIZ& f = Started();
        f.ControlButtonClick(f.ControlButton);
        ASSERT_EQ(f.PageControl1->ActivePage(), f.TabSheet3) << r.name;
        // Exactly one of the two views may show: the rich one for text that is RTF, the plain memo
        // otherwise.
        EXPECT_EQ(f.WhatsNewRichEdit->Visible(), r.rtf) << r.name;
        EXPECT_EQ(f.WhatsNewMemo->Visible(), !r.rtf) << r.name;
        std::string shown = r.rtf ? f.WhatsNewRichEdit->Text() : f.WhatsNewMemo->Text();
        // The views may end their text with line breaks that the rows do not list, so these are
        // cut from the end before comparing. Breaks inside the text still count.
        while (!shown.empty() && shown.back() == '\n')
            shown.pop_back();
        EXPECT_EQ(shown, r.shown) << r.name;
        EXPECT_TRUE(f.NewButton->Enabled());
    }
    // The event rewrites the text, or takes it over (any other answer than 1).
    for (const int answer : { 1, 0 }) {
        Control("[update]\nunconditional=1\n[whatsnew]\nfile=" + Serve("news.txt", "old")
            + "\n[files]\ncount=1\n" + Entry(1, "a.txt", "A"));
        // The handler replaces the served lines in place and sets the answer. With 1 the page
        // opens and shows the new lines, with 0 the page is skipped and the component rows come
        // next.
        update().OnDownloadedWhatsNew = [answer](plat::TObject*, plat::TStringList& lines, int& res) {
            lines.Clear();
            lines.Add("rewritten");
            res = answer;
        };
        TWUWIZ& f = Started();
        f.ControlButtonClick(f.ControlButton);
        if (answer == 1) {
            EXPECT_EQ(f.PageControl1->ActivePage(), f.TabSheet3);
            EXPECT_EQ(f.WhatsNewMemo->Text(), "rewritten");
        } else {
            EXPECT_EQ(f.PageControl1->ActivePage(), f.TabSheet5);
        }
    }
}

// The single entry has a descr, so the accepting pass can also check the row that the licence
// leads to. The declining pass has to close without fetching.
TEST_F(Wizard, LicenceAcceptedLeadsOnDeclinedCloses)
{
    for (const bool accept : { true, false }) {
        Control("[update]\nunconditional=1\n[eula]\nfile=" + Serve("eula.txt", "Terms\r\n")
            + "\n[files]\ncount=1\n" + Entry(1, "a.txt", "A", "descr=Core\n"));
        TWUWIZ& f = Started();
        f.ControlButtonClick(f.ControlButton);
        ASSERT_EQ(f.PageControl1->ActivePage(), f.TabSheet4);
        EXPECT_EQ(f.EULAMemo->Text(), "Terms");
        // Neither choice is made yet, so the page cannot be left by this button. Choosing either
        // one enables it and decides whether it leads on or out.
        EXPECT_FALSE(f.EULAButton->Enabled());
        (accept ? f.RAccept : f.RNoAccept)->SetChecked(true);
        EXPECT_TRUE(f.EULAButton->Enabled());
        EXPECT_EQ(f.EULAButton->Caption(), accept ? "Next" : "Exit");
        f.EULAButtonClick(f.EULAButton);
        if (accept) {
            EXPECT_EQ(f.PageControl1->ActivePage(), f.TabSheet5);
            EXPECT_EQ(Rows(), std::vector<std::string>({ "Core [x]" }));
        } else {
            EXPECT_FALSE(f.Visible());
            EXPECT_FALSE(fs::exists(Placed("a.txt")));
        }
    }
}

// Four entries give three rows, since the hidden one is not listed. The mandatory row is ticked
// and locked although it says preselect=0, while the tick of the optional row depends on the page
// the list is reached from.
TEST_F(Wizard, RowsByPageWithMandatoryRowsCheckedAndDisabled)
{
    const std::string entries = "[files]\ncount=4\n" + Entry(1, "a.txt", "A")
        + Entry(2, "b.txt", "B", "descr=Extra\npreselect=0\n")
        + Entry(3, "c.txt", "C", "descr=Core\nmandatory=1\npreselect=0\n")
        + Entry(4, "d.txt", "D", "hidden=1\n");
    const struct {
        const char* name;
        std::string sections;
        std::vector<std::string> rows;
    } cases[] = {
        { "from the version page", "", { "Application [x]", "Extra [x]", "Core [x] disabled" } },
        { "after what's new", "[whatsnew]\nfile=" + Serve("n.txt", "N") + "\n",
            { " [x]", "Extra [x]", "Core [x] disabled" } },
        { "after the licence", "[eula]\nfile=" + Serve("e.txt", "E") + "\n",
            { " [x]", "Extra [ ]", "Core [x] disabled" } },
    };
    for (const auto& c : cases) {
        Control("[update]\nunconditional=1\n" + c.sections + entries);
        TWUWIZ& f = Started();
        f.ControlButtonClick(f.ControlButton);
        // The case decides which pages come between, so each is passed only if it is the one
        // showing. A case without either text goes straight to the rows.
        if (f.PageControl1->ActivePage() == f.TabSheet3)
            f.NewButtonClick(f.NewButton);
        if (f.PageControl1->ActivePage() == f.TabSheet4) {
            f.RAccept->SetChecked(true);
            f.EULAButtonClick(f.EULAButton);
        }
        ASSERT_EQ(f.PageControl1->ActivePage(), f.TabSheet5) << c.name;
        std::vector<std::string> rows = Rows();
        // A row without a descr is called Application when reached from the version page and has
        // another caption after the other pages. For such a row the text before the first blank is
        // dropped, so "x [x]" is compared as " [x]", and the caption itself goes unchecked.
        for (auto& row : rows)
            if (row.rfind("Application", 0) != 0 && row.rfind("Extra", 0) != 0 && row.rfind("Core", 0) != 0)
                row = row.substr(row.find(' '));
        EXPECT_EQ(rows, c.rows) << c.name;
    }
    // Fetches the checked rows, the hidden entry and the mandatory one; the unchecked stay away.
    form->FilesButtonClick(form->FilesButton);
    EXPECT_EQ(form->PageControl1->ActivePage(), form->TabSheet7);
    EXPECT_EQ(testenv::readFile(Placed("a.txt")), "A");
    EXPECT_FALSE(fs::exists(Placed("b.txt")));
    EXPECT_EQ(testenv::readFile(Placed("c.txt")), "C");
    EXPECT_EQ(testenv::readFile(Placed("d.txt")), "D");
    // No application update was announced, so there is nothing to restart: the button closes, and
    // the label beside it stays empty.
    EXPECT_EQ(form->RestartButton->Caption(), "Exit");
    EXPECT_EQ(form->Label8->Caption(), "");
}

// With no row to choose from, one press on the version page runs the whole download and returns on
// the done page, so the files and the counts can be checked at once.
TEST_F(Wizard, AllHiddenGoesStraightToTheDownloadAndDone)
{
    Control("[update]\nunconditional=1\n[files]\ncount=2\n" + Entry(1, "a.txt", "A", "hidden=1\n")
        + Entry(2, "b.txt", "B", "hidden=1\n"));
    int successes = 0;
    update().OnSuccess = [&](plat::TObject*) { ++successes; };
    TWUWIZ& f = Started();
    f.ControlButtonClick(f.ControlButton);
    EXPECT_EQ(f.PageControl1->ActivePage(), f.TabSheet7);
    EXPECT_EQ(f.CheckListBox1->Count(), 0);
    EXPECT_EQ(testenv::readFile(Placed("a.txt")), "A");
    EXPECT_EQ(testenv::readFile(Placed("b.txt")), "B");
    EXPECT_EQ(successes, 1);
    // The file bar still shows the last file, whose content "B" is a single byte.
    EXPECT_EQ(f.FileProgress->Position(), 1);
    EXPECT_EQ(f.FileLabel->Caption(), prefix + "b.txt");
    f.RestartButtonClick(f.RestartButton);
    EXPECT_FALSE(f.Visible());
    EXPECT_EQ(restarts, 0);
}

TEST_F(Wizard, CancelAndFailedDownloadShowTheFailureAndClose)
{
    // Both passes end the download early, one by the Cancel button and one by a second file that
    // is not on the server. In either case the first file must not be placed, as the update is put
    // in place whole or not at all.
    for (const bool cancel : { true, false }) {
        boxes.clear();
        const std::string big(4 << 20, 'x');
        Control("[update]\nunconditional=1\n[files]\ncount=2\n" + Entry(1, "big.bin", big, "hidden=1\n")
            + (cancel ? Entry(2, "b.txt", "B", "hidden=1\n")
                      : "[file2]\nurl=" + urlOf(Transport::Https, prefix + "gone.txt") + "\ntargetdir=" + app
                        + "\nhidden=1\n"));
        TWUWIZ& f = Form();
        f.StartButtonClick(f.StartButton);
        if (cancel) {
            // The form's own handler is kept and called first, so the bars move as usual. It has
            // to be read after the form took the component, or the wrapper would replace it
            // without passing the progress on.
            const auto shown = update().OnFileProgress;
            update().OnFileProgress
                = [&f, shown](plat::TObject* s, const std::string& n, int64_t p, int64_t size) {
                      shown(s, n, p, size);
                      f.CancelButtonClick(f.CancelButton);
                  };
        }
        f.ControlButtonClick(f.ControlButton);
        EXPECT_EQ(boxes, std::vector<std::string>({ "Failed to download updates" })) << cancel;
        EXPECT_FALSE(f.Visible()) << cancel;
        EXPECT_FALSE(fs::exists(Placed("big.bin"))) << cancel;
        EXPECT_FALSE(fs::exists(Placed("b.txt"))) << cancel;
    }
}

// A server that stops sending mid-file: the download dialog's Cancel, pressed while it waits, ends
// the transfer at once (long before the receive time-out's minute), leaves no partial file and says
// the download failed.
TEST_F(Wizard, CancelEndsAStalledDownloadAtOnce)
{
    peers().put(prefix + "stall.bin", pattern(200000));
    Control("[update]\nunconditional=1\n[files]\ncount=1\n[file1]\nurl=" + peers().https->base("https")
        + "/silent-body/" + prefix + "stall.bin\ntargetdir=" + app + "\nhidden=1\n");
    TWUWIZ& f = Started();
    using Clock = std::chrono::steady_clock;
    // Stays empty if the transfer ends before the timer fires. The test asserts on it before using
    // the time, since there would be nothing to measure from.
    std::optional<Clock::time_point> pressed;
    bool armed = false;
    const auto shown = update().OnFileProgress;
    update().OnFileProgress = [&](plat::TObject* s, const std::string& n, int64_t p, int64_t size) {
        shown(s, n, p, size);
        // Progress can be reported many times, and one timer is enough: a second would move the
        // time of the press and shorten the wait that is measured.
        if (armed)
            return;
        armed = true;
        // Pressed from the loop the stalled transfer keeps running, well after the server went quiet.
        QTimer::singleShot(500, [&] {
            pressed = Clock::now();
            f.CancelButtonClick(f.CancelButton);
        });
    };
    // Does not return until the download has ended. The timer can fire meanwhile only because the
    // waiting transfer keeps the message loop going.
    f.ControlButtonClick(f.ControlButton);
    const Clock::time_point ended = Clock::now();
    ASSERT_TRUE(pressed.has_value()) << "the transfer ended before the cancel";
    EXPECT_LT(ended - *pressed, std::chrono::seconds(10) * testenv::timeFactor()); // a hang guard
    EXPECT_EQ(boxes, std::vector<std::string>({ "Failed to download updates" }));
    EXPECT_FALSE(fs::exists(Placed("stall.bin")));
    // Names beginning with NUPD in the working folder are what a broken-off download would leave
    // behind.
    for (const std::string& name : world.workListing())
        EXPECT_EQ(name.rfind("NUPD", 0), std::string::npos) << name;
}

// A download that fails after a first file arrived: the total bar starts again from nothing (no
// file of the update was put in place) and never draws a full or busy bar; the file bar shows what
// really arrived of the file that failed.
TEST_F(Wizard, AFailedDownloadNeverShowsAFullTotalBar)
{
    // 256 << 10 is 262144 bytes. The server that stops halfway delivers 131072 of them, and that
    // is where the file bar has to stand.
    const std::string data = pattern(256 << 10);
    peers().put(prefix + "f.bin", data);
    struct Case {
        const char* name;
        std::string url;
        int64_t arrived; // of f.bin; -1: no progress of it
    };
    const std::string https = peers().https->base("https") + "/";
    // The second case delivers the whole file and still fails, so a full file bar is right there.
    // The last one gets no connection, so no progress of its file is expected and the file bar is
    // not checked.
    const std::vector<Case> cases {
        { "server stopping mid-answer", https + "cut/" + prefix + "f.bin", int64_t(data.size() / 2) },
        { "wrong size", https + "clhigh/" + prefix + "f.bin", int64_t(data.size()) },
        { "connection refused", "https://127.0.0.1:" + std::to_string(closedPort()) + "/f.bin", -1 },
    };
    for (const Case& c : cases) {
        for (const bool sized : { false, true }) {
            const std::string at = std::string(c.name) + (sized ? " (sizes announced)" : "");
            boxes.clear();
            // Gives the filesize line for the pass with announced sizes and nothing for the other,
            // so both passes share one control text.
            const auto size = [&](size_t n) { return sized ? "filesize=" + std::to_string(n) + "\n" : ""; };
            Control("[update]\nunconditional=1\n[files]\ncount=2\n"
                + Entry(1, "a.txt", "AAAA", "hidden=1\n" + size(4)) + "[file2]\nurl=" + c.url
                + "\ntargetdir=" + app + "\nhidden=1\n" + size(data.size()));
            TWUWIZ& f = Started();
            f.ControlButtonClick(f.ControlButton);
            EXPECT_EQ(boxes, std::vector<std::string>({ "Failed to download updates" })) << at;
            EXPECT_FALSE(f.Visible()) << at;
            // With equal ends the bar would have no range to show a part of, so a position of 0
            // would say nothing. The two checks together mean a bar that is really empty.
            EXPECT_GT(f.TotalProgress->Max(), f.TotalProgress->Min()) << at;
            EXPECT_EQ(f.TotalProgress->Position(), 0) << at;
            if (c.arrived >= 0) {
                EXPECT_EQ(f.FileLabel->Caption(), prefix + "f.bin") << at;
                EXPECT_EQ(f.FileProgress->Position(), c.arrived) << at;
            }
            // This file did arrive before the second one failed, yet it must not be in the app
            // folder.
            EXPECT_FALSE(fs::exists(Placed("a.txt"))) << at;
        }
    }
}

// While the files come, the total bar follows them: by the announced sizes, or by file when the
// control file gives none.
TEST_F(Wizard, TotalBarFollowsTheFilesWithAndWithoutSizes)
{
    for (const bool sized : { false, true }) {
        const std::string more = sized ? "hidden=1\nfilesize=4\n" : "hidden=1\n";
        Control("[update]\nunconditional=1\n[files]\ncount=2\n" + Entry(1, "a.txt", "AAAA", more)
            + Entry(2, "b.txt", "BBBB", more));
        // Holds the bar's position and maximum, read just after the form's own handler has moved
        // it. Two entries are expected, one for each of the two small files.
        std::vector<std::pair<int, int>> totals;
        TWUWIZ& f = Started();
        const auto shown = update().OnFileProgress;
        update().OnFileProgress
            = [&f, &totals, shown](plat::TObject* s, const std::string& n, int64_t p, int64_t size) {
                  shown(s, n, p, size);
                  totals.emplace_back(f.TotalProgress->Position(), f.TotalProgress->Max());
              };
        f.ControlButtonClick(f.ControlButton);
        ASSERT_EQ(totals.size(), 2U) << sized;
        // Checked as a share, since the unit differs between the passes: 4 of 8 and 1 of 2 both
        // pass as half.
        EXPECT_EQ(totals[0].first * 2, totals[0].second) << sized;
        EXPECT_EQ(totals[1].first, totals[1].second) << sized;
        EXPECT_GT(totals[1].second, 0) << sized;
    }
}

// An update is announced but lists no file. The wizard has to say so in a box and close, and not
// stand on an empty list.
TEST_F(Wizard, NoEntriesTellsSoAndCloses)
{
    Control("[update]\nunconditional=1\n[files]\ncount=0\n");
    TWUWIZ& f = Started();
    f.ControlButtonClick(f.ControlButton);
    EXPECT_EQ(boxes, std::vector<std::string>({ "No files found for update" }));
    EXPECT_FALSE(f.Visible());
}

// Right-clicks the text view as a person does and picks the first item of the menu that opens;
// that item's caption, empty when no menu opened.
std::string PickFromContextMenu(plat::TMemo& memo, plat::TPopupMenu& menu)
{
    std::string caption;
    // Queued before the event is sent, because sending it does not return until the menu closes:
    // the queued call runs from the loop of the open menu. It writes to locals of this function,
    // so it has to run before the function returns.
    plat::TThread::Queue([&] {
        auto* open = qobject_cast<QMenu*>(menu.MenuWidget());
        // With no menu open there is nothing to click. The caption stays empty, and the caller's
        // comparison fails.
        if (!open || open->actions().empty())
            return;
        QAction* first = open->actions().front();
        caption = first->text().toStdString();
        QTest::mouseClick(open, Qt::LeftButton, {}, open->actionGeometry(first).center());
    });
    // In a Qt scroll area the text is drawn in the viewport, and that is the widget a mouse would
    // hit. Other widgets take the event themselves.
    auto* area = qobject_cast<QAbstractScrollArea*>(memo.Widget());
    QWidget* target = area ? area->viewport() : memo.Widget();
    // The event carries both positions, and they have to agree: the global one is worked out from
    // the same point in the target.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 20), target->mapToGlobal(QPoint(20, 20)));
    QApplication::sendEvent(target, &event);
    return caption;
}

TEST_F(Wizard, ViewInNotepadSavesTheTextsInTheWorkingFolderAndOpensThem)
{
    std::vector<std::string> opened;
    // Notes what would be opened and reports success, so no editor starts. The handler holds a
    // reference to the local list and is put back before the test ends.
    const auto oldShell = plat::SetShellOpenHandler([&](const std::string& target) {
        opened.push_back(target);
        return true;
    });
    Control("[update]\nunconditional=1\n[whatsnew]\nfile=" + Serve("n.txt", "news 1\r\nnews 2")
        + "\n[eula]\nfile=" + Serve("e.txt", "terms") + "\n[files]\ncount=1\n" + Entry(1, "a.txt", "A"));
    TWUWIZ& f = Started();
    f.ControlButtonClick(f.ControlButton);
    ASSERT_EQ(f.PageControl1->ActivePage(), f.TabSheet3);
    EXPECT_EQ(PickFromContextMenu(*f.WhatsNewMemo, *f.PopupMenu1), "View in Notepad");
    EXPECT_EQ(f.PopupMenu1->PopupComponent(), f.WhatsNewMemo);
    f.NewButtonClick(f.NewButton);
    ASSERT_EQ(f.PageControl1->ActivePage(), f.TabSheet4);
    EXPECT_EQ(PickFromContextMenu(*f.EULAMemo, *f.PopupMenu2), "View in Notepad");
    // The saved text has plain line ends and one after the last line, although the server sent CR
    // LF and no final break.
    EXPECT_EQ(testenv::readFile(world.work("whatsnew.txt")), "news 1\nnews 2\n");
    EXPECT_EQ(testenv::readFile(world.work("eula.txt")), "terms\n");
    plat::SetShellOpenHandler(oldShell);
    EXPECT_EQ(opened, std::vector<std::string>({ world.work("whatsnew.txt"), world.work("eula.txt") }));
}

class WizardRestart : public Wizard {
protected:
    // An application component needs a control file from a local folder (or HTTPS).
    void LocalControl(const std::string& more)
    {
        // "new program" is 11 bytes long, and this is the newsize that the control file gives
        // below.
        testenv::writeFile(world.source("a.exe"), "new program");
        world.writeControl("[update]\nunconditional=1\n[application]\nappupdate=1\nappname=" + app
            + "/a.exe\nappcomps=a.exe\n" + more + "[files]\ncount=1\n[file1]\nurl=" + world.source("a.exe")
            + "\ntargetdir=" + app + "\nhidden=1\nnewsize=11\n");
        update().UpdateType = fileUpdate;
    }
};

TEST_F(WizardRestart, DonePageWaitsForRestartUnlessSilent)
{
    for (const bool silent : { false, true }) {
        // The count belongs to the fixture and would carry over from the first pass.
        restarts = 0;
        LocalControl(silent ? "silentrestart=1\n" : "");
        TWUWIZ& f = Started();
        f.ControlButtonClick(f.ControlButton);
        EXPECT_TRUE(update().AppNeedsRestart());
        // With silentrestart the restart is asked for during the button press itself, so the done
        // page does not come up. Without it, nothing happens until the button on that page is
        // pressed.
        if (silent) {
            EXPECT_EQ(restarts, 1);
            EXPECT_NE(f.PageControl1->ActivePage(), f.TabSheet7);
        } else {
            EXPECT_EQ(restarts, 0);
            EXPECT_EQ(f.PageControl1->ActivePage(), f.TabSheet7);
            EXPECT_EQ(f.RestartButton->Caption(), "Restart");
            EXPECT_EQ(f.Label8->Caption(), "Press restart to start the updated application.");
            f.RestartButtonClick(f.RestartButton);
            EXPECT_EQ(restarts, 1);
        }
    }
}

// A restart that cannot go on tells why; the program and the wizard stay.
TEST_F(WizardRestart, ARestartThatCannotReplaceTheProgramIsShown)
{
    LocalControl("");
    update().OnAppRestart = [this](plat::TObject*, bool& allow) {
        ++restarts;
        // Allowing it takes the restart on to the step that replaces the program, where it has to
        // fail.
        allow = true;
    };
    // Puts a folder with something inside where the program should be, so the new file cannot take
    // its name.
    fs::create_directories(app + "/a.exe/inside");
    TWUWIZ& f = Started();
    f.ControlButtonClick(f.ControlButton);
    ASSERT_EQ(f.PageControl1->ActivePage(), f.TabSheet7);
    boxes.clear();
    f.RestartButtonClick(f.RestartButton);
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(boxes,
        std::vector<std::string>({ "The update cannot replace " + app + "/a.exe: a folder has its name." }));
    EXPECT_TRUE(f.Visible());
    EXPECT_TRUE(fs::is_directory(app + "/a.exe/inside"));
    // The fetched program is still in the working folder after the failure, and the folder in its
    // way is untouched.
    EXPECT_EQ(testenv::readFile(world.work("a.exe")), "new program");
}

// An application update needs its control file from HTTPS (or a local folder): over plain HTTP the
// wizard says why it fails on the download page, fetches nothing and closes; the program stays.
TEST_F(WizardRestart, AnApplicationUpdateOverPlainHttpIsRefusedWithTheReason)
{
    testenv::writeFile(app + "/a.exe", "old program");
    for (const Transport transport : { Transport::Http, Transport::Https }) {
        const bool plain = transport == Transport::Http;
        boxes.clear();
        testenv::ScopedEnv ca("TESSALY_CA_FILE", peers().cert);
        peers().put(prefix + "a.exe", "new program");
        // Put on the server directly, because Control gives an HTTPS address in every case. Here
        // the control file and the program both use the transport of the pass.
        peers().put(prefix + "update.ini",
            "[update]\nunconditional=1\n[application]\nappupdate=1\nappname=" + app + "/a.exe\nappcomps="
                + prefix + "a.exe\n[files]\ncount=1\n[file1]\nurl=" + urlOf(transport, prefix + "a.exe")
                + "\ntargetdir=" + app + "\nhidden=1\nnewsize=11\n");
        update().UpdateType = httpUpdate;
        update().URL = urlOf(transport, prefix + "update.ini");
        TWUWIZ& f = Started();
        f.ControlButtonClick(f.ControlButton);
        if (plain) {
            EXPECT_EQ(boxes,
                std::vector<std::string>({ "Failed to download updates\nRefused: appupdate needs a control "
                                           "file from a local folder or HTTPS" }));
            // The refusal comes once the download page is showing, and the form closes from there.
            EXPECT_EQ(f.PageControl1->ActivePage(), f.TabSheet6);
            EXPECT_FALSE(f.Visible());
            EXPECT_FALSE(fs::exists(world.work(prefix + "a.exe")));
        } else {
            EXPECT_TRUE(boxes.empty());
            EXPECT_EQ(f.PageControl1->ActivePage(), f.TabSheet7);
            EXPECT_TRUE(update().AppNeedsRestart());
            // Over HTTPS the new program waits in the working folder. The one in the app folder is
            // still the old one, since the restart that would replace it is not pressed.
            EXPECT_EQ(testenv::readFile(world.work(prefix + "a.exe")), "new program");
        }
        EXPECT_EQ(restarts, 0);
        EXPECT_EQ(testenv::readFile(app + "/a.exe"), "old program");
        form.reset();
    }
}

// Runs the whole wizard modally, as the main window does.
class WizardRun : public Wizard {
protected:
    // Does not return until the wizard has closed, so whatever has to happen meanwhile must be set
    // up or queued beforehand. The time it took is kept for the caller.
    void Execute(TNetUpdateWizard& wizard)
    {
        wizard.SetNetUpdate(&update());
        const auto started = std::chrono::steady_clock::now();
        wizard.Execute(false);
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    }
    double seconds = 0;
};

TEST_F(WizardRun, AutoRunGoesToTheEndAndCloses)
{
    Control("[update]\nunconditional=1\n[whatsnew]\nfile=" + Serve("n.txt", "N")
        + "\n[eula]\nfile=" + Serve("e.txt", "E") + "\n[files]\ncount=2\n"
        + Entry(1, "a.txt", "A", "descr=Core\n") + Entry(2, "b.txt", "B", "descr=Extra\n"));
    TNetUpdateWizard wizard(nullptr);
    // With both flags set the wizard needs no clicks: it starts the check, passes the texts and
    // rows, and closes itself. If it waited on a page, Execute would not come back.
    wizard.AutoStart = true;
    wizard.AutoRun = true;
    Execute(wizard);
    EXPECT_EQ(testenv::readFile(Placed("a.txt")), "A");
    EXPECT_EQ(testenv::readFile(Placed("b.txt")), "B");
    EXPECT_EQ(wizard.Form(), nullptr);
    EXPECT_TRUE(boxes.empty());
    EXPECT_LT(seconds, 30 * testenv::timeFactor());
    // The handlers the wizard borrowed are back.
    EXPECT_FALSE(update().OnProgressCancel);
    EXPECT_TRUE(update().OnFileProgress);
}

TEST_F(WizardRun, AutoStartChecksOncePerShowing)
{
    Control("[update]\ndate=01/01/1970\n");
    // Declared before the wizard and so destroyed after it, which keeps the language alive for as
    // long as the wizard may refer to it.
    TNetUpdateWizardPolish polish(nullptr);
    TNetUpdateWizard wizard(nullptr);
    wizard.AutoStart = true;
    wizard.SetLanguage(&polish);
    int first = 0, second = 0;
    std::string label, button;
    // Runs while Execute is still setting up. The steps are queued so that they take place once
    // the modal loop is serving messages.
    wizard.OnFormCreated = [&](TWUWIZ& f) {
        plat::TThread::Queue([&] {
            // The button is enabled when the check has ended, so the texts and the first count are
            // read after it and not in the middle.
            ServeUntil([&] { return f.ControlButton->Enabled(); });
            label = f.VersionInfoLabel->Caption();
            button = f.ControlButton->Caption();
            first = ControlFileReads(update());
            // A message box closing activates the window again: no second check.
            f.FormActivate(&f);
            // A second check would need time to show up in the reports, so messages are served for
            // a while before counting again.
            ServeFor(600);
            second = ControlFileReads(update());
            // The wizard found nothing newer, so this closes it, and that lets Execute return.
            f.ControlButton->Click();
        });
    };
    Execute(wizard);
    EXPECT_EQ(label, "Nie znaleziono nowszej wersji");
    EXPECT_EQ(button, "Wyjście");
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

// A termination signal while the wizard, run modally from a program's message loop, fetches a file
// from a server gone quiet: the wizard stops as its close button stops it (the transfer cancelled,
// nothing kept, no box) and the program's loop ends at once after the signal, long before the
// download's own time-out (a minute) would have ended it.
TEST_F(WizardRun, ATerminationSignalEndsTheProgramAsClosingTheWizardWould)
{
    peers().put(prefix + "stall.bin", pattern(200000));
    Control("[update]\nunconditional=1\n[files]\ncount=1\n[file1]\nurl=" + peers().https->base("https")
        + "/silent-body/" + prefix + "stall.bin\ntargetdir=" + app + "\nhidden=1\n");
    // The time-out is a minute, so an end within the bound below can only come from the signal.
    update().TimeOut = 60000;
    plat::TApplication program;
    plat::TForm* mainForm = nullptr;
    program.CreateForm(mainForm);
    TNetUpdateWizard wizard(nullptr);
    wizard.SetNetUpdate(&update());
    using Clock = std::chrono::steady_clock;
    std::optional<Clock::time_point> signalled;
    bool armed = false;
    wizard.OnFormCreated = [&](TWUWIZ& f) {
        const auto shown = update().OnFileProgress;
        update().OnFileProgress
            = [&, shown](plat::TObject* s, const std::string& n, int64_t p, int64_t size) {
                  shown(s, n, p, size);
                  // Just the first progress report starts the timer, so the signal is raised once.
                  if (armed)
                      return;
                  armed = true;
                  // As a session's end sends it, while the transfer waits for the server.
                  QTimer::singleShot(300, [&] {
                      signalled = Clock::now();
                      std::raise(SIGTERM);
                  });
              };
        // Queued for the wizard's own modal loop. The second press runs the download and returns
        // only when it has ended, which would hold up the form's creation if it were called here.
        plat::TThread::Queue([&f] {
            f.StartButtonClick(f.StartButton);
            f.ControlButtonClick(f.ControlButton);
        });
    };
    // Queued before the loop starts, so the wizard opens from inside the program's loop, and the
    // signal has to end both.
    plat::TThread::Queue([&] { wizard.Execute(false); });
    program.Run();
    const Clock::time_point ended = Clock::now();
    ASSERT_TRUE(signalled.has_value()) << "the download never began";
    EXPECT_LT(ended - *signalled, std::chrono::seconds(10) * testenv::timeFactor()); // a hang guard
    EXPECT_TRUE(program.Terminated());
    EXPECT_EQ(wizard.Form(), nullptr);
    EXPECT_TRUE(update().FCancelled);
    // Pressing Cancel on the download page shows a box about the failure. A program that is being
    // ended must not wait for an answer, so none may appear here.
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(fs::exists(Placed("stall.bin")));
    for (const std::string& name : world.workListing())
        EXPECT_EQ(name.rfind("NUPD", 0), std::string::npos) << name;
}

} // namespace
