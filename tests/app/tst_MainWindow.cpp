// The main window and the picker against a simulated clock, inside a private network: the test's
// namespace holds a veth pair with the PC's address 10.9.0.1 (it has the default route, so the
// program binds it) and the clock's 10.9.0.2. Nothing leaves the namespace.
#include "app/AppTexts.h"
#include "app/ClockProtocol.h"
#include "app/Unit1.h"
#include "app/frmWiFiListU.h"
#include "components/device/QxFormSR.h"
#include "components/device/QxUDPS.h"
#include "firmware/QxBootloadGlobalsU.h"
#include "firmware/frmFirmwareUploadU.h"
#include "platform/classes/Thread.h"
#include "platform/forms/Application.h"
#include "platform/forms/Dialogs.h"
#include "platform/win/Registry.h"
#include "ui/controls/DizGlassButton.h"
#include "ui/controls/DizOfficeStatusBar.h"
#include "ui/controls/DizWiiProgressBar.h"

#include "NetNamespace.h"
#include "TestEnv.h"

#include <QImage>
#include <QTabBar>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <regex>
#include <sstream>

using namespace plat;
using namespace std::chrono_literals;

namespace {

#define PRIVATE_CLOCK_NETWORK()                                                                              \
    TESSALY_REQUIRE_PRIVATE_NETWORK("ip link add v0 type veth peer name v1",                                 \
        "ip addr add 10.9.0.1/24 dev v0", "ip addr add 10.9.0.2/24 dev v1", "ip link set v0 up",             \
        "ip link set v1 up", "ip route add default via 10.9.0.254 dev v0")

const char* kReply = "+GCONF:0,200,1,0,21,85,128,171,213,1,50,6,30,3,600,1,2,0,21,5";

// One datagram the simulated clock received.
struct Received {
    std::string host;
    int port = 0;
    std::string text;
};

class FakeClock {
public:
    explicit FakeClock(const std::string& extra)
    {
        log_ = dir_.file("clock.log");
        const std::string pidFile = dir_.file("pid");
        const std::string script
            = std::string(std::getenv("TESSALY_SOURCE_DIR")) + "/tests/app/sim/fake_clock.py";
        testenv::runCommand("sh -c 'echo $$ > " + pidFile + "; exec /usr/bin/python3 " + script
            + " 10.9.0.2 8899 " + log_ + " " + extra + "' >/dev/null 2>&1 &");
        EXPECT_TRUE(testenv::waitUntil([&] { return testenv::readFile(log_).rfind("ready", 0) == 0; }, 10s));
        pid_ = std::atoi(testenv::readFile(pidFile).c_str());
    }
    ~FakeClock()
    {
        if (pid_ > 0)
            kill(pid_, SIGTERM);
    }
    std::vector<Received> received() const
    {
        std::vector<Received> out;
        std::istringstream lines(testenv::readFile(log_));
        std::string line;
        while (std::getline(lines, line)) {
            std::istringstream fields(line);
            Received r;
            std::string hex;
            if (!(fields >> r.host >> r.port >> hex))
                continue;
            for (size_t i = 0; i + 1 < hex.size(); i += 2)
                r.text += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
            out.push_back(r);
        }
        return out;
    }
    std::vector<std::string> texts() const
    {
        std::vector<std::string> out;
        for (const Received& r : received())
            out.push_back(r.text);
        return out;
    }

private:
    testenv::TempDir dir_;
    std::string log_;
    int pid_ = 0;
};

// The three windows as the program block makes them, with their own registry.
class Program {
public:
    Program()
    {
        app_ = std::make_unique<TApplication>();
        app_->CreateForm(Form1);
        app_->CreateForm(frmFirmwareUpload);
        app_->CreateForm(frmWiFiList);
        Form1->Show();
    }
    ~Program()
    {
        if (Form1)
            Form1->Close();
        app_.reset();
        Form1 = nullptr;
        frmFirmwareUpload = nullptr;
        frmWiFiList = nullptr;
    }

private:
    std::unique_ptr<TApplication> app_;
};

void storeAddress(const std::string& ip, const std::string& port)
{
    TForm form(nullptr);
    auto* store = new TQxFormSR(&form);
    store->SaveRegINI(app_texts::RegIpAddr, ip);
    store->SaveRegINI(app_texts::RegPort, port);
}

void click(TControl* control)
{
    QTest::mouseClick(control->Widget(), Qt::LeftButton, {}, QPoint(5, 5));
}

class MainWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // No box may wait for a user: each is noted and answered with its first button.
        oldBox_ = SetMessageBoxHandler([this](const std::string& text, const std::string&, int flags) {
            boxes_.push_back(text);
            return (flags & 0x0F) == MB_YESNO ? IDYES : IDOK;
        });
    }
    void TearDown() override { SetMessageBoxHandler(oldBox_); }

    testenv::TempDir config_;
    testenv::ScopedEnv xdg_ { "XDG_CONFIG_HOME", config_.path() };
    std::vector<std::string> boxes_;
    TMessageBoxHandler oldBox_;
};

} // namespace

TEST_F(MainWindow, FirstStartHasNoAddressAndPollsAnyway)
{
    PRIVATE_CLOCK_NETWORK();
    Program program;
    EXPECT_EQ(Form1->edIP->Text(), "");
    EXPECT_EQ(Form1->edPort->Text(), "");
    EXPECT_EQ(Form1->lbIpName->Caption(), "IP address");
    EXPECT_EQ(Form1->QxUDPS1->UDPLocalIP(), "10.9.0.1");
    ASSERT_TRUE(testenv::waitUntil([] { return Form1->QxUDPS1->UDPActive(); }));
    EXPECT_TRUE(Form1->Timer2->Running());
    EXPECT_EQ(Form1->StatusBar1->Panels().Items(0)->Text(), app_texts::LinkDisconnected);
    EXPECT_EQ(Form1->PageControl1->ActivePageIndex(), 0);
    EXPECT_EQ(frmFirmwareUpload->Parent(), nullptr) << "a page set by code docks nothing";
}

TEST_F(MainWindow, PollsUntilTheClockAnswersThenShowsItsState)
{
    PRIVATE_CLOCK_NETWORK();
    FakeClock clock(std::string("--answer-after 2 --gconf ") + kReply);
    storeAddress("10.9.0.2", "8899");
    Program program;
    ASSERT_TRUE(testenv::waitUntil(
        [] { return Form1->StatusBar1->Panels().Items(0)->Text() == app_texts::LinkConnected; }, 6s));

    const auto polls = clock.received();
    ASSERT_EQ(polls.size(), 2u);
    for (const Received& r : polls) {
        EXPECT_EQ(r.text, std::string(clock_protocol::StateQuery) + "\r");
        EXPECT_EQ(r.host, "10.9.0.1");
        EXPECT_EQ(r.port, 8899);
    }
    EXPECT_FALSE(Form1->cbxAbri->Checked());
    EXPECT_EQ(Form1->TrackBar1->Position(), 200);
    EXPECT_TRUE(Form1->cbxRainbow->Checked());
    EXPECT_TRUE(Form1->cbxRainbowDate->Checked());
    EXPECT_EQ(Form1->ElementHues, (std::array<int, 6> { 0, 21, 171, 85, 128, 213 }));
    EXPECT_EQ(Form1->sbHsv->Position(), 0) << "Time is checked: its hue 0";
    EXPECT_EQ(Form1->sbSpeed->Position(), 50);
    EXPECT_EQ(Form1->lbSpeed->Caption(), "50 ms");
    EXPECT_EQ(Form1->edHH->Text(), "6");
    EXPECT_EQ(Form1->edMM->Text(), "30");
    EXPECT_EQ(Form1->cbSnoozeCnt->Text(), "3x");
    EXPECT_EQ(Form1->cbSnoozeTime->Text(), "10 min");
    EXPECT_TRUE(Form1->cbxAlarmOn->Checked());
    EXPECT_TRUE(Form1->cbxTimeVoice->Checked());
    EXPECT_TRUE(Form1->rbEvery15min->Checked());
    EXPECT_NE(Form1->Caption().find("[ +21.5 \u00BAC ]  ver: "), std::string::npos) << Form1->Caption();
    EXPECT_FALSE(Form1->Timer2->Running());

    // Longer than the poll's period, so a poll that went on would show.
    EXPECT_TRUE(testenv::staysQuiet([&] { return clock.received().size() == 2u; }, 1500ms))
        << "the reply must not be echoed as commands, nor the poll go on";
}

TEST_F(MainWindow, EveryControlSendsItsCommand)
{
    PRIVATE_CLOCK_NETWORK();
    FakeClock clock(std::string("--gconf ") + kReply);
    storeAddress("10.9.0.2", "8899");
    Program program;
    ASSERT_TRUE(testenv::waitUntil(
        [] { return Form1->StatusBar1->Panels().Items(0)->Text() == app_texts::LinkConnected; }, 6s));
    size_t seen = clock.received().size();

    struct Step {
        std::function<void()> act;
        std::string expected; // without the CR
    };
    const std::vector<Step> steps = {
        { [] { click(Form1->DizGlassButton1); }, clock_protocol::StateQuery },
        { [] { click(Form1->DizGlassButton6); }, "AT+NTP" },
        { [] { click(Form1->DizGlassButton3); }, "AT+RST?" }, { [] { click(Form1->cbxAbri); }, "AT+ABRI=1" },
        { [] { click(Form1->cbxAbri); }, "AT+ABRI=0" }, { [] { click(Form1->cbxRainbow); }, "AT+RAINBOW=0" },
        { [] { click(Form1->cbxRainbowDate); }, "AT+DRAIN=0" },
        { [] { click(Form1->DizGlassButton9); }, "AT+SAVEAL=1,6,30,3,600" },
        { [] {
             Form1->rbTemp->SetChecked(true);
             click(Form1->DizGlassButton4);
         },
            "AT+COLORS=3,85" },
        { [] { click(Form1->DizGlassButton5); }, "AT+COLRST" },
        { [] {
             Form1->sbSpeed->SetPosition(75);
             click(Form1->DizGlassButton7);
         },
            "AT+SPEED=75" },
        { [] {
             Form1->edTEXT->SetText("Dzie\u0144 dobry");
             Form1->sbHsvTXT->SetPosition(360);
             click(Form1->DizGlassButton8);
         },
            "AT+TEXT=255,Dzie\xF1 dobry" }, // windows-1250 on the wire
    };
    for (const Step& step : steps) {
        step.act();
        ASSERT_TRUE(testenv::waitUntil([&] { return clock.received().size() > seen; }, 3s)) << step.expected;
        const Received r = clock.received()[seen];
        EXPECT_EQ(r.text, step.expected + "\r");
        EXPECT_EQ(r.port, 8899);
        seen = clock.received().size();
    }

    // The voice command alone leaves from a socket of its own.
    click(Form1->DizGlassButton10);
    ASSERT_TRUE(testenv::waitUntil([&] { return clock.received().size() > seen; }, 3s));
    EXPECT_EQ(clock.received()[seen].text, "AT+TIMEVOICE=2\r");
    EXPECT_NE(clock.received()[seen].port, 8899);
    seen = clock.received().size();

    click(Form1->DizGlassButton2);
    ASSERT_TRUE(testenv::waitUntil([&] { return clock.received().size() > seen; }, 3s));
    EXPECT_TRUE(std::regex_match(
        clock.received()[seen].text, std::regex("AT\\+TIME=\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}\r")))
        << clock.received()[seen].text;
}

TEST_F(MainWindow, BrightnessDragSendsAtMostOneCommandPer50msEndingWithTheLatest)
{
    PRIVATE_CLOCK_NETWORK();
    FakeClock clock("");
    storeAddress("10.9.0.2", "8899");
    Program program;
    ASSERT_TRUE(testenv::waitUntil([] { return Form1->QxUDPS1->UDPActive(); }));
    const uint32_t start = GetTickCount();
    for (int pos = 10; pos <= 250; pos += 4) {
        Form1->TrackBar1->SetPosition(pos);
        testenv::pumpFor(5ms); // the pace of the user's drag, not a wait
    }
    const uint32_t elapsed = GetTickCount() - start;
    auto briCommands = [&] {
        std::vector<std::string> bri;
        for (const std::string& t : clock.texts())
            if (t.rfind("AT+BRI=", 0) == 0)
                bri.push_back(t);
        return bri;
    };
    ASSERT_TRUE(testenv::waitUntil([&] {
        const auto sent = briCommands();
        return !sent.empty() && sent.back() == "AT+BRI=250\r";
    }));
    const std::vector<std::string> bri = briCommands();
    EXPECT_LE(bri.size(), elapsed / 50 + 2);
    EXPECT_EQ(bri.back(), "AT+BRI=250\r");
}

TEST_F(MainWindow, BusyReplyShowsTheNoticeForOneSecond)
{
    PRIVATE_CLOCK_NETWORK();
    FakeClock clock("--busy-on AT+TEXT=");
    storeAddress("10.9.0.2", "8899");
    Program program;
    ASSERT_TRUE(testenv::waitUntil([] { return Form1->QxUDPS1->UDPActive(); }));
    click(Form1->DizGlassButton8);
    ASSERT_TRUE(testenv::waitUntil([] { return Form1->lberrorTXT->Visible(); }, 3s));
    EXPECT_EQ(Form1->lberrorTXT->Caption(), "Matrix BUSY, try again");
    const uint32_t shown = GetTickCount();
    ASSERT_TRUE(testenv::waitUntil([] { return !Form1->lberrorTXT->Visible(); }, 3s));
    EXPECT_GE(GetTickCount() - shown, 900u);
}

TEST_F(MainWindow, AlarmOutOfRangeIsRefusedWithAMessage)
{
    PRIVATE_CLOCK_NETWORK();
    FakeClock clock("");
    storeAddress("10.9.0.2", "8899");
    Program program;
    Form1->edHH->SetText("24");
    Form1->edMM->SetText("00");
    click(Form1->DizGlassButton9);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_NE(boxes_[0].find("0-23"), std::string::npos);
    EXPECT_TRUE(testenv::staysQuiet([&] {
        for (const std::string& t : clock.texts())
            if (t.rfind("AT+SAVEAL", 0) == 0)
                return false;
        return true;
    })) << "a refused alarm sends nothing";
}

TEST_F(MainWindow, FirstUserTabChangeDocksTheFirmwareWindow)
{
    PRIVATE_CLOCK_NETWORK();
    Program program;
    auto* bar = Form1->PageControl1->Widget()->findChild<QTabBar*>();
    ASSERT_NE(bar, nullptr);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    EXPECT_EQ(frmFirmwareUpload->Parent(), Form1->TabSheet4);
    EXPECT_EQ(frmFirmwareUpload->Align(), TAlign::alClient);
}

TEST_F(MainWindow, PickerChoiceIsStoredAndRestoredAfterARestart)
{
    PRIVATE_CLOCK_NETWORK();
    FakeClock clock(std::string("--gconf ") + kReply);
    {
        Program program;
        frmWiFiList->ListView1->AddItem("10.9.0.2", { "8899", "clock-room", "115200" }, 0);
        frmWiFiList->ListView1->SetSelectedIndex(0);
        frmWiFiList->ListView1DblClick();
        EXPECT_EQ(Form1->edIP->Text(), "10.9.0.2");
        EXPECT_EQ(Form1->lbIpName->Caption(), "clock-room");
        ASSERT_TRUE(testenv::waitUntil(
            [] { return Form1->StatusBar1->Panels().Items(0)->Text() == app_texts::LinkConnected; }, 6s));
        Form1->SetBounds(40, 50, 533, 600);
        frmWiFiList->Show();
        frmWiFiList->SetBounds(70, 80, 434, 300);
    }
    Program again;
    EXPECT_EQ(Form1->edIP->Text(), "10.9.0.2");
    EXPECT_EQ(Form1->edPort->Text(), "8899");
    EXPECT_EQ(Form1->lbIpName->Caption(), "clock-room");
    EXPECT_EQ(Form1->Height(), 600);
    EXPECT_EQ(Form1->Left(), 40);
    frmWiFiList->Show();
    EXPECT_EQ(frmWiFiList->Top(), 80);
    EXPECT_EQ(frmWiFiList->Height(), 300);
}

TEST_F(MainWindow, ScreenshotOfTheFilledWindow)
{
    PRIVATE_CLOCK_NETWORK();
    FakeClock clock(std::string("--gconf ") + kReply);
    storeAddress("10.9.0.2", "8899");
    Program program;
    ASSERT_TRUE(testenv::waitUntil(
        [] { return Form1->StatusBar1->Panels().Items(0)->Text() == app_texts::LinkConnected; }, 6s));
    const std::string dir = std::string(std::getenv("TESSALY_BINARY_DIR"));
    const QImage shot = Form1->Widget()->grab().toImage();
    ASSERT_TRUE(shot.save(QString::fromStdString(dir + "/main_window.png")));
    EXPECT_EQ(shot.width(), 533);
    // Each tab, as a person flips through them.
    for (int page = 1; page < 4; ++page) {
        Form1->PageControl1->SetActivePageIndex(page);
        ASSERT_TRUE(testenv::waitUntil([&] { return Form1->PageControl1->ActivePageIndex() == page; }));
        const QImage tab = Form1->PageControl1->Widget()->grab().toImage();
        ASSERT_TRUE(
            tab.save(QString::fromStdString(dir + "/main_window_tab" + std::to_string(page) + ".png")));
    }
    Form1->imgLupaClick();
    ASSERT_TRUE(testenv::waitUntil([] { return frmWiFiList->Visible() && frmWiFiList->pbar->Visible(); }));
    ASSERT_TRUE(
        frmWiFiList->Widget()->grab().toImage().save(QString::fromStdString(dir + "/wifi_picker.png")));
}

TEST_F(MainWindow, SearchWithoutModulesEndsInNotFound)
{
    PRIVATE_CLOCK_NETWORK();
    Program program;
    Form1->imgLupaClick();
    EXPECT_TRUE(frmWiFiList->Visible());
    EXPECT_EQ(frmWiFiList->Label1->Caption(), "WiFi searching\r\nwait...");
    EXPECT_TRUE(frmWiFiList->pbar->Visible());
    EXPECT_EQ(Screen().Cursor(), crHourGlass);
    ASSERT_TRUE(
        testenv::waitUntil([] { return frmWiFiList->Label1->Caption() == "WiFi\r\nnot found !"; }, 15s));
    EXPECT_EQ(frmWiFiList->Label1->Font().Color(), clRed);
    EXPECT_FALSE(frmWiFiList->pbar->Visible());
    EXPECT_FALSE(frmWiFiList->ListView1->Visible());
    EXPECT_EQ(Screen().Cursor(), crDefault);
}

TEST_F(MainWindow, FoundModulesFillThePickerInOrder)
{
    PRIVATE_CLOCK_NETWORK();
    Program program;
    Form1->imgLupaClick();
    std::vector<TWIFIitem> modules(2);
    modules[0].IP = "10.9.0.5";
    modules[0].Port = "8899";
    modules[0].Name = "hall";
    modules[0].Baudrate = "115200";
    modules[1].IP = "10.9.0.7";
    modules[1].Port = "8898";
    modules[1].Name = "kitchen";
    modules[1].Baudrate = "9600";
    Form1->QxBootload1GetWiFiList(modules, 2);
    EXPECT_FALSE(frmWiFiList->pbar->Visible());
    EXPECT_TRUE(frmWiFiList->ListView1->Visible());
    ASSERT_EQ(frmWiFiList->ListView1->ItemCount(), 2);
    EXPECT_EQ(frmWiFiList->ListView1->ItemCaption(1), "10.9.0.7");
    EXPECT_EQ(frmWiFiList->ListView1->SubItem(1, 0), "8898");
    EXPECT_EQ(frmWiFiList->ListView1->SubItem(1, 1), "kitchen");
    EXPECT_EQ(frmWiFiList->ListView1->SubItem(1, 2), "9600");

    // Other statuses, or the timeout text without an error, only put the cursor back.
    Form1->QxBootload1Status(kWiFiSearchTimeoutStatus, 0);
    Form1->QxBootload1Status("Connecting...", -200);
    EXPECT_TRUE(frmWiFiList->ListView1->Visible());
    EXPECT_NE(frmWiFiList->Label1->Caption(), "WiFi\r\nnot found !");

    // Without a selected row a double-click changes nothing.
    Form1->edIP->SetText("10.9.0.2");
    frmWiFiList->ListView1DblClick();
    EXPECT_EQ(Form1->edIP->Text(), "10.9.0.2");
    frmWiFiList->ListView1->SetSelectedIndex(1);
    frmWiFiList->ListView1DblClick();
    EXPECT_EQ(Form1->edIP->Text(), "10.9.0.7");
    EXPECT_EQ(Form1->edPort->Text(), "8898");
    EXPECT_EQ(Form1->lbIpName->Caption(), "kitchen");
}
