// Closing the program while the firmware window uploads, against the simulated bootloader on a
// pseudo-terminal (service mode): the close asks whether to stop the upload or to wait for its end,
// and a termination signal stops it the bootloader's way before the program ends.
#include "app/Unit1.h"
#include "app/frmWiFiListU.h"
#include "firmware/QxBootLoad.h"
#include "firmware/frmFirmwareUploadU.h"
#include "platform/classes/Log.h"
#include "platform/forms/Application.h"
#include "platform/forms/ComCtrls.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/ExtCtrls.h"
#include "platform/forms/StdCtrls.h"
#include "ui/controls/DizGlassButton.h"

#include "TestEnv.h"
#include "TimeFactor.h"

#include <QCoreApplication>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <sstream>

using namespace plat;
using namespace std::chrono_literals;

namespace {

// The clock's ATmega1284P bootloader on a pseudo-terminal; after its first page it holds the next
// page request for a while, unless the PC sends something first.
class Bootloader {
public:
    explicit Bootloader(const std::string& extra = "")
    {
        const std::string script
            = std::string(std::getenv("TESSALY_SOURCE_DIR")) + "/tests/firmware/sim/bootsim.py";
        const std::string ready = dir_.file("ready");
        testenv::runCommand("sh -c 'echo $$ > " + dir_.file("pid") + "; exec /usr/bin/python3 " + script
            + " --pty --mcu atmega1284p --dialect m1284p --page 256 --page-hold 2 " + extra + " --log "
            + dir_.file("sim.log") + "' >" + ready + " 2>&1 &");
        EXPECT_TRUE(testenv::waitUntil(
            [&] { return testenv::readFile(ready).find('\n') != std::string::npos; }, 10s));
        std::istringstream words(testenv::readFile(ready));
        std::string word;
        words >> word >> port;
        EXPECT_EQ(word, "READY");
        pid_ = std::atoi(testenv::readFile(dir_.file("pid")).c_str());
    }
    ~Bootloader()
    {
        if (pid_ > 0)
            kill(pid_, SIGTERM);
    }
    std::vector<std::string> log() const { return testenv::readLines(dir_.file("sim.log")); }
    bool logged(const std::string& event) const
    {
        const std::vector<std::string> l = log();
        return std::find(l.begin(), l.end(), event) != l.end();
    }
    std::string port;

private:
    testenv::TempDir dir_;
    int pid_ = 0;
};

class FirmwareClose : public ::testing::Test {
protected:
    void SetUp() override
    {
        oldBox = SetMessageBoxHandler([this](const std::string& text, const std::string&, int flags) {
            boxes.push_back(text);
            if (text != FirmwareWindowTexts::StopUploadQuestion)
                return (flags & 0x0F) == MB_YESNO ? IDNO : IDOK;
            questionFlags = flags;
            if (!holdQuestion)
                return stopAnswer;
            // Left open, as by an owner who walked away: only the program can end it.
            if (whileAsked)
                whileAsked();
            questionEnded = testenv::waitUntil([] { return MessageBoxEnded(); }, 30s);
            return IDYES; // not used once the box was ended
        });
        oldAsk = SetInputQueryHandler([](const std::string&, const std::string&, std::string& value) {
            value = "VelvetOrchid";
            return true;
        });
    }
    void TearDown() override
    {
        if (app) {
            app.reset();
            Form1 = nullptr;
            frmFirmwareUpload = nullptr;
            frmWiFiList = nullptr;
        }
        SetMessageBoxHandler(oldBox);
        SetInputQueryHandler(oldAsk);
    }
    // The program as it starts, its firmware window in service mode on the simulated port, an
    // upload under way with its first page written.
    void startUpload(Bootloader& bootloader, int promptWaitMs = 0)
    {
        app = std::make_unique<TApplication>();
        app->CreateForm(Form1);
        app->CreateForm(frmFirmwareUpload);
        app->CreateForm(frmWiFiList);
        Form1->Show();
        auto* bar = Form1->PageControl1->Widget()->findChild<QTabBar*>();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(4).center());
        fw = frmFirmwareUpload;
        QTest::mousePress(fw->Image1->Widget(), Qt::RightButton, Qt::ControlModifier, QPoint(5, 5));
        QTest::mouseRelease(fw->Image1->Widget(), Qt::RightButton, Qt::ControlModifier, QPoint(5, 5));
        ASSERT_FALSE(fw->WiFiMode());
        fw->cbComPort->SetText(bootloader.port);
        if (promptWaitMs) {
            TBootloadTimings t = fw->QxBootload1->Timings();
            t.Serial.PromptOverallMs = static_cast<uint32_t>(promptWaitMs);
            fw->QxBootload1->SetTimings(t);
        }
        boxes.clear();
        QTest::mouseClick(fw->btnUpload->Widget(), Qt::LeftButton, {}, QPoint(5, 5));
    }
    bool logHas(const std::string& line) const
    {
        for (int i = 0; i < fw->Memo3->LineCount(); ++i)
            if (fw->Memo3->Line(i) == line)
                return true;
        return false;
    }
    int questions() const
    {
        return static_cast<int>(
            std::count(boxes.begin(), boxes.end(), FirmwareWindowTexts::StopUploadQuestion));
    }

    testenv::TempDir config;
    testenv::ScopedEnv xdg { "XDG_CONFIG_HOME", config.path() };
    testenv::TempDir tmp;
    testenv::ScopedEnv tmpdir { "TMPDIR", tmp.path() };
    testenv::ScopedEnv updateUrl { "TESSALY_UPDATE_URL", "http://127.0.0.1:1/tessaly.ini" };
    std::unique_ptr<TApplication> app;
    TfrmFirmwareUpload* fw = nullptr;
    std::vector<std::string> boxes;
    int stopAnswer = IDYES;
    bool holdQuestion = false;
    std::function<void()> whileAsked;
    bool questionEnded = false;
    int questionFlags = 0;
    TMessageBoxHandler oldBox;
    TInputQueryHandler oldAsk;
};

} // namespace

TEST_F(FirmwareClose, ACloseDuringAnUploadAsksToStopOrToWait)
{
    struct Case {
        const char* name;
        std::function<void()> close;
        int answer;
        bool mainWindow; // the close ends the program
    };
    const std::vector<Case> cases = {
        { "main window, stop", [] { Form1->Close(); }, IDYES, true },
        { "main window, wait", [] { Form1->Close(); }, IDNO, true },
        // What a window manager's close (its button, Alt+F4) sends the window.
        { "window manager close, stop", [] { Form1->Widget()->close(); }, IDYES, true },
        { "firmware window, stop", [] { frmFirmwareUpload->Close(); }, IDYES, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bootloader bootloader;
        ASSERT_FALSE(bootloader.port.empty());
        ASSERT_NO_FATAL_FAILURE(startUpload(bootloader));
        ASSERT_TRUE(testenv::waitUntil([&] { return bootloader.logged("page 1"); }, 20s));
        stopAnswer = c.answer;
        c.close();
        EXPECT_EQ(questions(), 1);
        // Nothing closes while the upload runs.
        EXPECT_FALSE(app->Terminated());
        ASSERT_TRUE(testenv::waitUntil([&] { return !fw->QxBootload1->Busy(); }, 30s));
        ASSERT_TRUE(testenv::waitUntil([&] { return bootloader.logged("end"); }, 5s));
        if (c.answer == IDYES) {
            // The session ends after the first of the two pages; the clock needs a new upload.
            EXPECT_FALSE(bootloader.logged("page 2"));
            EXPECT_TRUE(logHas(FirmwareWindowTexts::NeedsNewUploadText));
            EXPECT_EQ(fw->lbUploadStat1->Caption(), FirmwareWindowTexts::NeedsNewUploadText);
        } else {
            EXPECT_TRUE(bootloader.logged("page 2"));
            EXPECT_EQ(fw->lbUploadStat1->Caption(), "Upload OK");
        }
        if (c.mainWindow)
            EXPECT_TRUE(testenv::waitUntil([&] { return app->Terminated(); }, 5s));
        else
            EXPECT_TRUE(testenv::waitUntil([&] { return !fw->Visible(); }, 5s));
        EXPECT_EQ(questions(), 1);
        app.reset();
        Form1 = nullptr;
        frmFirmwareUpload = nullptr;
        frmWiFiList = nullptr;
    }
}

// A termination signal stops the upload the bootloader's way and ends the program once the upload
// has ended: without a question, or with the close's question standing open, which then goes.
TEST_F(FirmwareClose, ATerminationSignalStopsTheUploadThenEndsTheProgram)
{
    struct Case {
        const char* name;
        std::function<void()> atFirstPage;
        bool questionOpen; // the signal comes while the close's question stands open
    };
    const std::vector<Case> cases = {
        { "no question", [] { std::raise(SIGTERM); }, false },
        { "question open", [] { Form1->Close(); }, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bootloader bootloader;
        ASSERT_FALSE(bootloader.port.empty());
        ASSERT_NO_FATAL_FAILURE(startUpload(bootloader));
        holdQuestion = c.questionOpen;
        whileAsked = [] { std::raise(SIGTERM); };
        questionEnded = false;
        bool acted = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (!acted && bootloader.logged("page 1")) {
                acted = true;
                c.atFirstPage();
            }
        });
        poll.start(10);
        bool hung = false;
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [&] {
            hung = true;
            QCoreApplication::exit(1);
        });
        guard.start(static_cast<int>(60000 * testenv::timeFactor()));
        EXPECT_EQ(app->Run(), 0);
        ASSERT_FALSE(hung);
        EXPECT_TRUE(acted);
        EXPECT_EQ(questionEnded, c.questionOpen);
        EXPECT_EQ(questions(), c.questionOpen ? 1 : 0);
        // The program ends only after the upload's end, which ended the bootloader's session.
        EXPECT_FALSE(fw->QxBootload1->Busy());
        EXPECT_TRUE(logHas(FirmwareWindowTexts::NeedsNewUploadText));
        ASSERT_TRUE(testenv::waitUntil([&] { return bootloader.logged("end"); }, 5s));
        EXPECT_FALSE(bootloader.logged("page 2"));
        app.reset();
        Form1 = nullptr;
        frmFirmwareUpload = nullptr;
        frmWiFiList = nullptr;
        boxes.clear();
    }
}

// The upload ends while the close's question is open, or after it was answered "wait": the question
// goes, no other question comes (no programmer for a clock that never prompted) and the program
// ends. Return on the question waits.
TEST_F(FirmwareClose, TheUploadsEndClosesTheQuestionAndTheCloseGoesOn)
{
    struct Case {
        const char* name;
        const char* mode; // of the simulated bootloader
        bool hold; // the question stays open, else it is answered "wait"
        const char* lastStep;
        const char* warned; // what the program's log says once the window has gone
    };
    const std::vector<Case> cases = {
        { "upload completes under the open question", "", true, "Upload OK", nullptr },
        { "no prompt, question open", "--mode silent", true, "BLS error",
            FirmwareWindowTexts::NoProgrammerWhileClosingText },
        { "no prompt, answered wait", "--mode silent", false, "BLS error",
            FirmwareWindowTexts::NoProgrammerWhileClosingText },
        // The window goes with the failed upload: the log says what the clock needs.
        { "last page lost, question open", "--lose page:2", true,
            FirmwareWindowTexts::FailedNeedsNewUploadText, FirmwareWindowTexts::FailedNeedsNewUploadText },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bootloader bootloader(c.mode);
        ASSERT_FALSE(bootloader.port.empty());
        ASSERT_NO_FATAL_FAILURE(startUpload(bootloader, 1000));
        const bool prompts = std::string(c.mode).find("silent") == std::string::npos;
        if (prompts) {
            ASSERT_TRUE(testenv::waitUntil([&] { return bootloader.logged("page 1"); }, 20s));
        }
        std::vector<std::string> warnings;
        SetLogSink([&warnings](TLogLevel level, const std::string& line) {
            if (level >= TLogLevel::Warning && line.rfind("tessaly: firmware: ", 0) == 0)
                warnings.push_back(line);
        });
        holdQuestion = c.hold;
        questionEnded = false;
        stopAnswer = IDNO;
        Form1->Close();
        EXPECT_TRUE(testenv::waitUntil([&] { return app->Terminated(); }, 30s));
        EXPECT_EQ(questionEnded, c.hold);
        EXPECT_TRUE(questionFlags & MB_DEFBUTTON2) << "Return would stop the upload";
        EXPECT_EQ(boxes, std::vector<std::string> { FirmwareWindowTexts::StopUploadQuestion });
        EXPECT_EQ(fw->lbUploadStat1->Caption(), c.lastStep);
        EXPECT_FALSE(fw->QxAvrDude1->Running());
        if (prompts) {
            EXPECT_TRUE(bootloader.logged("end"));
        } else {
            EXPECT_TRUE(logHas(FirmwareWindowTexts::NoProgrammerWhileClosingText));
        }
        SetLogSink({});
        if (c.warned)
            EXPECT_EQ(warnings, std::vector<std::string> { std::string("tessaly: firmware: ") + c.warned });
        else
            EXPECT_TRUE(warnings.empty());
        app.reset();
        Form1 = nullptr;
        frmFirmwareUpload = nullptr;
        frmWiFiList = nullptr;
        boxes.clear();
    }
}
