// The main window's start-up update check against a local HTTP peer: panel 2's announcement, the
// current-version text, "Update check failed" without a box when nothing answers, a check that
// runs once, and panel clicks that do nothing without an update.

#include "app/AppTexts.h"
#include "app/Unit1.h"
#include "app/frmWiFiListU.h"
#include "firmware/frmFirmwareUploadU.h"
#include "netupdate/NUpdateWiz.h"
#include "netupdate/NuFormDialogs.h"
#include "netupdate/NuWizForm.h"
#include "platform/classes/Log.h"
#include "platform/classes/Thread.h"
#include "platform/forms/Application.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Messages.h"
#include "ui/controls/DizOfficeStatusBar.h"

#include "LogCapture.h"
#include "NuNetPeers.h"
#include "PixelProbe.h"
#include "TestEnv.h"
#include "TimeFactor.h"

#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace plat;
using namespace std::chrono_literals;

namespace {

std::chrono::milliseconds Scaled(std::chrono::milliseconds bound)
{
    return std::chrono::milliseconds(static_cast<long long>(bound.count() * testenv::timeFactor()));
}

class UpdateNotice : public ::testing::Test {
protected:
    void SetUp() override
    {
        oldBox_ = SetMessageBoxHandler([this](const std::string& text, const std::string&, int) {
            boxes_.push_back(text);
            return IDOK;
        });
    }
    void TearDown() override
    {
        if (Form1)
            Form1->Close();
        app_.reset();
        Form1 = nullptr;
        frmFirmwareUpload = nullptr;
        frmWiFiList = nullptr;
        SetMessageBoxHandler(oldBox_);
    }
    void Serve(const std::string& control) { testenv::writeFile(root_.file("tessaly.ini"), control); }
    std::string ControlURL() const { return peer_.base("http") + "/files/tessaly.ini"; }
    // The program's windows, shown; waits until the check has written panel 2.
    void Start(const std::string& url, const std::function<void()>& afterShow = nullptr)
    {
        testenv::ScopedEnv env("TESSALY_UPDATE_URL", url);
        app_ = std::make_unique<TApplication>();
        app_->CreateForm(Form1);
        app_->CreateForm(frmFirmwareUpload);
        app_->CreateForm(frmWiFiList);
        Form1->Show();
        if (afterShow)
            afterShow();
        ASSERT_TRUE(testenv::waitUntil(
            [] {
                ProcessMessages();
                return !Panel2().empty();
            },
            20s));
    }
    static std::string Panel2() { return Form1->StatusBar1->Panels().Items(2)->Text(); }
    int ControlFetches() const
    {
        int n = 0;
        for (const auto& r : peer_.requests())
            n += r.path.find("tessaly.ini") != std::string::npos ? 1 : 0;
        return n;
    }

    testenv::TempDir config_;
    testenv::ScopedEnv xdg_ { "XDG_CONFIG_HOME", config_.path() };
    testenv::ScopedEnv state_ { "XDG_STATE_HOME", config_.file("state") };
    testenv::TempDir root_;
    nutest::NoProxyEnvironment noProxy_;
    nutest::Peer peer_ { "http", { "--root", root_.path() } };
    std::unique_ptr<TApplication> app_;
    std::vector<std::string> boxes_;
    TMessageBoxHandler oldBox_;
};

TEST_F(UpdateNotice, NewerVersionIsAnnouncedOnADarkButtonPanel)
{
    ASSERT_TRUE(peer_.started());
    Serve("[update]\nnewversion=9.1\nlocalversion=" + std::string(std::getenv("TESSALY_BINARY_DIR"))
        + "/src/app/tessaly\n");
    Start(ControlURL());
    EXPECT_TRUE(Form1->UpdateAvailable);
    EXPECT_EQ(Form1->NewVersionText, "9.1.0.0");
    EXPECT_EQ(
        Panel2(), "<FONT color=\"#0a1f99\"><B><blink>Click && get update: ver.9.1.0.0</blink></B></font>");
    TDizOfficeStatusPanel* panel = Form1->StatusBar1->Panels().Items(2);
    EXPECT_EQ(panel->AppearanceStyle(), TPanelAppearanceStyle::psDark);
    EXPECT_TRUE(panel->Button());
    EXPECT_TRUE(boxes_.empty());
    // A click on the panel runs the wizard, which starts its check by itself.
    std::string version;
    Form1->NetUpdateWizard1->OnFormCreated = [&](TWUWIZ& f) {
        TThread::Queue([&] {
            testenv::waitUntil(
                [&] {
                    ProcessMessages();
                    return f.ControlButton->Enabled();
                },
                20s);
            version = f.VersionInfoLabel->Caption();
            f.Close();
        });
    };
    Form1->StatusBar1PanelClick(2);
    EXPECT_NE(version.find("New version : 9.1.0.0"), std::string::npos) << version;
    // The notice blinks: in one of two looks half a second apart its text shows on the panel.
    const QRect area(230, 2, 290, 20);
    bool ink = false;
    for (int look = 0; look < 2; ++look) {
        const QImage image = Form1->StatusBar1->Widget()->grab().toImage();
        ink = ink || !testpaint::InkBox(image, area).isNull();
        if (const char* dir = std::getenv("TESSALY_SCREENSHOT_DIR"))
            image.save(QString::fromStdString(std::string(dir) + "/panel2_" + std::to_string(look) + ".png"));
        testenv::staysQuiet(
            [] {
                ProcessMessages();
                return true;
            },
            600ms);
    }
    EXPECT_TRUE(ink);
}

TEST_F(UpdateNotice, TheAnnouncedVersionIsShownAsTextNotMarkUp)
{
    ASSERT_TRUE(peer_.started());
    // A size check keeps the control file's version text as it stands.
    Serve("[update]\nnewsize=1\nnewversion=<a href=\"http://127.0.0.1:1/\">9.2</a>&\n"
          "localversion="
        + std::string(std::getenv("TESSALY_BINARY_DIR")) + "/src/app/tessaly\n");
    Start(ControlURL());
    ASSERT_TRUE(Form1->UpdateAvailable);
    EXPECT_EQ(Panel2(),
        "<FONT color=\"#0a1f99\"><B><blink>Click && get update: ver.&lt;a href=\"http://127.0.0.1:1/\"&gt;9.2"
        "&lt;/a&gt;&&</blink></B></font>");
    // Nothing on the panel is a link.
    const TRect r = Form1->StatusBar1->GetPanelRect(2);
    for (int x = r.Left; x < r.Right; ++x) {
        std::string anchor, title;
        Form1->StatusBar1->GetAnchorAt(x, (r.Top + r.Bottom) / 2, anchor, title);
        ASSERT_EQ(anchor, "") << "at x " << x;
    }
}

TEST_F(UpdateNotice, NothingNewerShowsTheCurrentVersionTextAndChecksOnce)
{
    ASSERT_TRUE(peer_.started());
    Serve("[update]\ndate=01/01/1970\n");
    Start(ControlURL());
    EXPECT_FALSE(Form1->UpdateAvailable);
    EXPECT_EQ(Panel2(), "It's current ver. of Tessaly");
    EXPECT_EQ(ControlFetches(), 1);
    // Shown again: nothing is checked a second time.
    PostMessage(Form1->Handle(), WM_USER + 100, 0, 0);
    EXPECT_TRUE(testenv::staysQuiet(
        [&] {
            ProcessMessages();
            return ControlFetches() == 1;
        },
        500ms));
    // Without an update no panel starts anything.
    bool wizard = false;
    Form1->NetUpdateWizard1->OnFormCreated = [&](TWUWIZ&) { wizard = true; };
    for (int panel : { 0, 1, 2 })
        Form1->StatusBar1PanelClick(panel);
    EXPECT_FALSE(wizard);
    EXPECT_TRUE(boxes_.empty());
}

// Started again by a restarter that had to put the old files back: the check says so once, in one
// sentence with the restarter's reason, and takes the note out of the hand-over file.
TEST_F(UpdateNotice, ARolledBackUpdateIsToldOnceAtTheCheck)
{
    ASSERT_TRUE(peer_.started());
    testenv::ScopedEnv home("HOME", config_.path());
    std::filesystem::create_directories(config_.file("Documents"));
    const std::string handOver = config_.file("Documents/NUPDATE.INI");
    testenv::writeFile(handOver,
        "[CONFIG]\r\nLOGFILENAME=upd.log\r\n\r\n[RESULT]\r\nROLLEDBACK=Cannot keep the old "
        "/a/tessaly.dat\r\n");
    Serve("[update]\ndate=01/01/1970\n");
    Start(ControlURL());
    EXPECT_EQ(boxes_,
        std::vector<std::string>({ "The update was not installed (Cannot keep the old /a/tessaly.dat); the "
                                   "previous version runs." }));
    EXPECT_EQ(Panel2(), "It's current ver. of Tessaly");
    EXPECT_EQ(testenv::readFile(handOver).find("RESULT"), std::string::npos) << testenv::readFile(handOver);
    EXPECT_NE(testenv::readFile(handOver).find("LOGFILENAME=upd.log"), std::string::npos);
}

TEST_F(UpdateNotice, UnreachableServerFailsQuietlyOnStandardError)
{
    // A closed loopback port: nothing answers.
    testing::internal::CaptureStderr();
    Start("http://127.0.0.1:1/tessaly.ini");
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Panel2(), "Update check failed");
    EXPECT_FALSE(Form1->UpdateAvailable);
    EXPECT_TRUE(boxes_.empty());
    EXPECT_NE(errors.find("tessaly: update:"), std::string::npos) << errors;
}

// What is not a whole control file is a failed check, never the current version: random bytes, a
// file cut before its first section, and a newer version's control file cut short of its length,
// longer than it announced, or longer than any control file.
struct GarbageRow {
    const char* name;
    const char* route; // how the server sends it
    const char* said; // the one line of the program's log
};

class GarbageControl : public UpdateNotice, public ::testing::WithParamInterface<GarbageRow> { };

TEST_P(GarbageControl, FailsTheCheck)
{
    ASSERT_TRUE(peer_.started());
    const std::string kind = GetParam().name;
    std::string text
        = "[update]\nnewversion=9.1\nlocalversion=" + std::string(std::getenv("TESSALY_BINARY_DIR"))
        + "/src/app/tessaly\n;" + std::string(4000, 'x') + "\n";
    if (kind == "random")
        text = nutest::pattern(4096, 3);
    else if (kind == "cut_in_its_first_section")
        text = "[upd";
    else if (kind == "larger_than_any_control_file")
        text += std::string(5 << 20, ';');
    else if (kind == "none_of_its_announced_length")
        text.clear();
    Serve(text);
    const testenv::LogCapture log;
    Start(peer_.base("http") + GetParam().route + "tessaly.ini");
    EXPECT_EQ(Panel2(), "Update check failed");
    EXPECT_FALSE(Form1->UpdateAvailable);
    EXPECT_TRUE(boxes_.empty());
    // One line on the program's log says what was wrong, as for every other failure of the check.
    EXPECT_EQ(log.lines("tessaly: update: "),
        std::vector<std::string> { "tessaly: update: " + std::string(GetParam().said) });
}

INSTANTIATE_TEST_SUITE_P(UpdateNotice, GarbageControl,
    ::testing::Values(GarbageRow { "random", "/files/", app_texts::NotAControlFile },
        GarbageRow { "cut_in_its_first_section", "/files/", app_texts::NotAControlFile },
        GarbageRow { "cut_short_of_its_length", "/cut/", app_texts::ControlFileCut },
        GarbageRow { "larger_than_any_control_file", "/files/", app_texts::ControlFileTooLarge },
        // The announced length within the bound, the body ten bytes longer or shorter.
        GarbageRow { "longer_than_it_announced", "/cllow/", app_texts::ControlFileTooLarge },
        GarbageRow { "shorter_than_it_announced", "/clhigh/", app_texts::ControlFileCut },
        // Ten bytes announced, none sent.
        GarbageRow { "none_of_its_announced_length", "/clhigh/", app_texts::ControlFileCut }),
    [](const ::testing::TestParamInfo<GarbageRow>& row) { return std::string(row.param.name); });

TEST_F(UpdateNotice, UpdateFailuresAreWarningsOfTheProgramsLog)
{
    std::mutex lock;
    std::vector<plat::TLogLevel> levels;
    plat::SetLogSink([&](plat::TLogLevel level, const std::string& line) {
        if (line.rfind("tessaly: update: ", 0) == 0) {
            const std::lock_guard<std::mutex> hold(lock);
            levels.push_back(level);
        }
    });
    const std::shared_ptr<void> restore(nullptr, [](void*) { plat::SetLogSink(nullptr); });
    Start("http://127.0.0.1:1/tessaly.ini");
    EXPECT_EQ(Panel2(), "Update check failed");
    const std::lock_guard<std::mutex> hold(lock);
    ASSERT_FALSE(levels.empty());
    for (plat::TLogLevel level : levels)
        EXPECT_EQ(level, plat::TLogLevel::Warning);
}

// An address with a user and password in TESSALY_UPDATE_URL: the lines the failed check writes, to
// standard error and to the update log, show the address with its user information masked.
TEST_F(UpdateNotice, URLsAreLoggedWithoutTheirCredentials)
{
    ASSERT_TRUE(peer_.started());
    const std::string peer = peer_.base("http").substr(std::string("http://").size());
    const struct {
        const char* name;
        std::string url;
        std::string logged; // the address as the lines show it ("": they do not name it)
    } rows[] = {
        { "user and password, closed port", "http://ann:s3cret@127.0.0.1:1/tessaly.ini",
            "http://***@127.0.0.1:1/tessaly.ini" },
        // The server's answer (404) is told without the address.
        { "user and password, missing file", "http://ann:s3cret@" + peer + "/files/none.ini", "" },
        { "user only", "http://s3cret@127.0.0.1:1/tessaly.ini", "http://***@127.0.0.1:1/tessaly.ini" },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::mutex lock;
        std::vector<std::string> lines;
        plat::SetLogSink([&](plat::TLogLevel, const std::string& line) {
            const std::lock_guard<std::mutex> hold(lock);
            lines.push_back(line);
        });
        const std::shared_ptr<void> restore(nullptr, [](void*) { plat::SetLogSink(nullptr); });
        Start(row.url);
        EXPECT_EQ(Panel2(), "Update check failed");
        Form1->Close();
        app_.reset();
        Form1 = nullptr;
        frmFirmwareUpload = nullptr;
        frmWiFiList = nullptr;
        const std::lock_guard<std::mutex> hold(lock);
        int naming = 0;
        std::string all;
        for (const std::string& line : lines) {
            EXPECT_EQ(line.find("s3cret"), std::string::npos) << line;
            naming += !row.logged.empty() && line.find(row.logged) != std::string::npos;
            all += line + "\n";
        }
        EXPECT_EQ(naming >= 1, !row.logged.empty()) << "the failure names its address:\n" << all;
        EXPECT_FALSE(lines.empty());
        const std::string log = testenv::readFile(TForm1::UpdateLogFileName());
        EXPECT_EQ(log.find("s3cret"), std::string::npos) << log;
    }
}

TEST_F(UpdateNotice, ClosingDuringTheCheckCancelsItAndCloses)
{
    ASSERT_TRUE(peer_.started());
    // A control file that takes a minute to arrive (16 KiB every 1.9 s, whatever the machine's load).
    Serve("[update]\ndate=01/01/1970\n;" + std::string(2 << 20, 'x') + "\n");
    SetNUDialogs(std::make_shared<TNuFormDialogs>());
    const auto started = std::chrono::steady_clock::now();
    Start(peer_.base("http") + "/blocks/tessaly.ini", [] {
        // Runs from the message loop the transfer keeps going.
        TThread::Queue([] { Form1->Close(); });
    });
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    SetNUDialogs(nullptr);
    EXPECT_EQ(Panel2(), "Update check failed");
    EXPECT_FALSE(Form1->Visible());
    EXPECT_TRUE(app_->Terminated());
    // A hang guard, still well short of the minute a close that waited for the file would take.
    EXPECT_LT(seconds, 15.0 * testenv::timeFactor());
    EXPECT_TRUE(boxes_.empty());
}

// A server that takes the connection and never answers: the check waits on its worker, the window
// goes on serving its queue, and a close ends the wait at once.
TEST_F(UpdateNotice, AServerThatNeverAnswersHoldsNeitherTheWindowNorItsClose)
{
    const int server = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(server, 4), 0);
    ASSERT_EQ(getsockname(server, reinterpret_cast<sockaddr*>(&address), &length), 0);
    struct Closer {
        int fd;
        ~Closer() { close(fd); }
    } closer { server };
    testenv::ScopedEnv env(
        "TESSALY_UPDATE_URL", "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/tessaly.ini");
    app_ = std::make_unique<TApplication>();
    app_->CreateForm(Form1);
    app_->CreateForm(frmFirmwareUpload);
    app_->CreateForm(frmWiFiList);
    Form1->Show();
    const auto connected = [&] {
        pollfd p { server, POLLIN, 0 };
        return poll(&p, 1, 0) == 1;
    };
    ASSERT_TRUE(testenv::waitUntil(
        [&] {
            ProcessMessages();
            return connected();
        },
        Scaled(10s)));
    // Each pass of the loop comes back while the check waits for its answer, which never comes: the
    // bounds below only tell a pass that waits for the answer (until the minute's time-out) from
    // one that does not, on a busy machine too.
    for (int pass = 0; pass < 20; ++pass) {
        bool served = false;
        const auto queued = std::chrono::steady_clock::now();
        TThread::Queue([&] { served = true; });
        ProcessMessages();
        EXPECT_TRUE(served);
        EXPECT_LT(std::chrono::steady_clock::now() - queued, Scaled(2s));
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_TRUE(Panel2().empty());
    const auto closing = std::chrono::steady_clock::now();
    Form1->Close();
    EXPECT_TRUE(testenv::waitUntil(
        [] {
            ProcessMessages();
            return !Form1->Visible();
        },
        Scaled(5s)));
    EXPECT_LT(std::chrono::steady_clock::now() - closing, Scaled(5s));
    EXPECT_EQ(Panel2(), "Update check failed");
    EXPECT_TRUE(app_->Terminated());
    EXPECT_TRUE(boxes_.empty());
}

TEST_F(UpdateNotice, DefaultAddressAndLogPlace)
{
    {
        testenv::ScopedEnv none("TESSALY_UPDATE_URL", "");
        EXPECT_EQ(TForm1::UpdateControlURL(), "https://update.tessaly.example/tessaly.ini");
    }
    testenv::ScopedEnv set("TESSALY_UPDATE_URL", "http://127.0.0.1:5/x.ini");
    EXPECT_EQ(TForm1::UpdateControlURL(), "http://127.0.0.1:5/x.ini");
    EXPECT_EQ(TForm1::UpdateLogFileName(), config_.file("state") + "/tessaly/update.log");
    testenv::ScopedEnv noState("XDG_STATE_HOME", "");
    testenv::ScopedEnv home("HOME", config_.path());
    EXPECT_EQ(TForm1::UpdateLogFileName(), config_.path() + "/.local/state/tessaly/update.log");
}

} // namespace
