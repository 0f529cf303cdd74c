// The main window and the picker against a simulated clock, inside a private network: the test's
// namespace holds a veth pair with the PC's address 10.9.0.1 (it has the default route, so the
// program binds it) and the clock's 10.9.0.2. Nothing leaves the namespace.
#include "app/AppTexts.h"
#include "app/ClockProtocol.h"
#include "app/MainButtonLooks.h"
#include "app/Unit1.h"
#include "app/frmWiFiListU.h"
#include "components/device/QxFormSR.h"
#include "components/device/QxUDPS.h"
#include "firmware/QxBootLoad.h"
#include "firmware/QxBootloadGlobalsU.h"
#include "firmware/frmFirmwareUploadU.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/FontResolver.h"
#include "platform/classes/Thread.h"
#include "platform/forms/Application.h"
#include "platform/forms/Dialogs.h"
#include "platform/net/UDPBlockSocket.h"
#include "platform/win/Registry.h"
#include "ui/controls/DizGlassButton.h"
#include "ui/controls/DizOfficeStatusBar.h"
#include "ui/controls/DizWiiProgressBar.h"

#include "AccessibleTree.h"
#include "NetNamespace.h"
#include "TestEnv.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QTabBar>
#include <QTest>
#include <QTreeWidget>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <fstream>
#include <memory>
#include <regex>
#include <set>
#include <sstream>

using namespace plat;
using namespace std::chrono_literals;

namespace {

#define PRIVATE_CLOCK_NETWORK()                                                                              \
    TESSALY_REQUIRE_PRIVATE_NETWORK("ip link add v0 type veth peer name v1",                                 \
        "ip addr add 10.9.0.1/24 dev v0", "ip addr add 10.9.0.2/24 dev v1", "ip link set v0 up",             \
        "ip link set v1 up", "ip route add default via 10.9.0.254 dev v0")

// The same pair without a default route: the PC has no address with a gateway, as on the bridge
// module's own access point.
#define CLOCK_NETWORK_WITHOUT_GATEWAY(...)                                                                   \
    TESSALY_REQUIRE_PRIVATE_NETWORK("ip link add v0 type veth peer name v1",                                 \
        "ip addr add 10.9.0.1/24 dev v0", "ip addr add 10.9.0.2/24 dev v1", "ip link set v0 up",             \
        "ip link set v1 up" __VA_OPT__(, ) __VA_ARGS__)

// Names the clock "clock.example" in a hosts file of the test's own mount namespace.
const char* kHostsEntry = "sh -c 'f=$(mktemp) && echo \"10.9.0.2 clock.example\" >$f"
                          " && mount --bind $f /etc/hosts && rm $f'";

const char* kReply = "+GCONF:0,200,1,0,21,85,128,171,213,1,50,6,30,3,600,1,2,0,21,5";

// One datagram the simulated clock received.
struct Received {
    std::string host;
    int port = 0;
    std::string text;
};

class FakeClock {
public:
    // The port: a clock on the PC's own port 8899 would hold it against a link listening on all
    // addresses of the same namespace, which a clock on its own network never does.
    explicit FakeClock(const std::string& extra, const std::string& port = "8899")
    {
        log_ = dir_.file("clock.log");
        const std::string pidFile = dir_.file("pid");
        const std::string script
            = std::string(std::getenv("TESSALY_SOURCE_DIR")) + "/tests/app/sim/fake_clock.py";
        testenv::runCommand("sh -c 'echo $$ > " + pidFile + "; exec /usr/bin/python3 " + script + " 10.9.0.2 "
            + port + " " + log_ + " " + extra + "' >/dev/null 2>&1 &");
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
    // The start-up update check asks a closed loopback port: nothing leaves the machine.
    testenv::ScopedEnv updateUrl_ { "TESSALY_UPDATE_URL", "http://127.0.0.1:1/tessaly.ini" };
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

TEST_F(MainWindow, StatusPanelsAndTheSecondPanelsRichHint)
{
    PRIVATE_CLOCK_NETWORK();
    Program program;
    const struct {
        int width;
        const char* notes;
        bool button;
    } rows[] = { { 85, "", false }, { 140, "STOP receiving file\r\n", false }, { 50, "", true } };
    ASSERT_EQ(Form1->StatusBar1->Panels().Count(), 3);
    for (int i = 0; i < 3; ++i) {
        TDizOfficeStatusPanel* panel = Form1->StatusBar1->Panels().Items(i);
        EXPECT_EQ(panel->Width(), rows[i].width) << i;
        EXPECT_EQ(panel->OfficeHint().Notes().Text(), rows[i].notes) << i;
        EXPECT_EQ(panel->Button(), rows[i].button) << i;
        EXPECT_EQ(panel->Alignment(), TAlignment::taCenter) << i;
    }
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

// Settings that cannot be saved: the picker's choice says so in status panel 1 once, the chosen
// clock stays in use, and the session writes one line about it on stderr.
TEST_F(MainWindow, SettingsThatCannotBeSavedAreSaidOnceAndTheChoiceStays)
{
    PRIVATE_CLOCK_NETWORK();
    testenv::writeFile(config_.file("blocked"), "");
    testenv::ScopedEnv blocked("XDG_CONFIG_HOME", config_.file("blocked"));
    testing::internal::CaptureStderr();
    {
        Program program;
        EXPECT_EQ(Form1->StatusBar1->Panels().Items(1)->Text(), "");
        frmWiFiList->ListView1->AddItem("10.9.0.2", { "8899", "clock-room", "115200" }, 0);
        frmWiFiList->ListView1->SetSelectedIndex(0);
        frmWiFiList->ListView1DblClick();
        EXPECT_EQ(Form1->StatusBar1->Panels().Items(1)->Text(), app_texts::SettingsNotSaved);
        EXPECT_EQ(Form1->edIP->Text(), "10.9.0.2");
        EXPECT_EQ(Form1->QxFormSR1->ReadRegINI(app_texts::RegIpAddr, ""), "10.9.0.2");
        EXPECT_EQ(Form1->QxFormSR1->ReadRegINI(app_texts::RegIpName, ""), "clock-room");
        // Said once: a later failure of the session does not say it again.
        Form1->StatusBar1->Panels().Items(1)->SetText("");
        Form1->QxFormSR1->SaveRegINI(app_texts::RegPort, "8898");
        EXPECT_EQ(Form1->StatusBar1->Panels().Items(1)->Text(), "");
    }
    const std::string err = testing::internal::GetCapturedStderr();
    size_t lines = 0;
    for (size_t at = err.find("settings cannot be saved"); at != std::string::npos;
         at = err.find("settings cannot be saved", at + 1))
        ++lines;
    EXPECT_EQ(lines, 1u) << err;
}

// Every button and field of the main window, on every tab, has a name that assistive technology
// reads: the glass buttons their captions, the search key and the fields their own.
TEST_F(MainWindow, EveryButtonAndFieldHasAnAccessibleName)
{
    PRIVATE_CLOCK_NETWORK();
    Program program;
    int seen = 0;
    const std::vector<std::string> unnamed = accessible::UnnamedButtonsAndFields(Form1->Widget(), &seen);
    EXPECT_TRUE(unnamed.empty()) << ::testing::PrintToString(unnamed);
    EXPECT_GE(seen, 20) << "the ten glass buttons, the search key and the fields are all met";
    const auto name = [](TControl* c) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(c->Widget());
        return a ? std::make_pair(a->role(), a->text(QAccessible::Name).toStdString())
                 : std::make_pair(QAccessible::NoRole, std::string());
    };
    EXPECT_EQ(name(Form1->DizGlassButton1), std::make_pair(QAccessible::Button, std::string("GET DATA")));
    EXPECT_EQ(name(Form1->DizGlassButton3), std::make_pair(QAccessible::Button, std::string("RST")));
    EXPECT_EQ(name(Form1->SearchKey), std::make_pair(QAccessible::Button, std::string("Search WiFi")));
    EXPECT_EQ(name(Form1->edIP), std::make_pair(QAccessible::EditableText, std::string("IP address")));
    EXPECT_EQ(name(Form1->edPort), std::make_pair(QAccessible::EditableText, std::string("Port")));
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
    // The busy indicator's steps run only while a search goes on: they would wake the program.
    EXPECT_FALSE(frmWiFiList->pbar->StepTimer().Running());
    Form1->imgLupaClick();
    EXPECT_TRUE(frmWiFiList->Visible());
    EXPECT_EQ(frmWiFiList->Label1->Caption(), "WiFi searching\r\nwait...");
    EXPECT_TRUE(frmWiFiList->pbar->Visible());
    EXPECT_TRUE(frmWiFiList->pbar->StepTimer().Running());
    EXPECT_EQ(Screen().Cursor(), crHourGlass);
    ASSERT_TRUE(
        testenv::waitUntil([] { return frmWiFiList->Label1->Caption() == "WiFi\r\nnot found !"; }, 15s));
    EXPECT_EQ(frmWiFiList->Label1->Font().Color(), clRed);
    EXPECT_FALSE(frmWiFiList->pbar->Visible());
    EXPECT_FALSE(frmWiFiList->pbar->StepTimer().Running());
    EXPECT_FALSE(frmWiFiList->ListView1->Visible());
    EXPECT_EQ(Screen().Cursor(), crDefault);
}

// While the program ends, another window's end may run the loop after the picker window has gone: a
// search's answer then finds no window to fill instead of a freed one.
TEST_F(MainWindow, ASearchAnsweringAfterThePickerWentIsDropped)
{
    PRIVATE_CLOCK_NETWORK();
    Program program;
    Form1->imgLupaClick();
    Free(frmWiFiList);
    ASSERT_EQ(frmWiFiList, nullptr);
    Form1->QxBootload1Status("Error", -1);
    EXPECT_EQ(Screen().Cursor(), crDefault);
    std::vector<TWIFIitem> modules(1);
    modules[0].IP = "10.9.0.5";
    Form1->QxBootload1GetWiFiList(modules, 1);
    EXPECT_EQ(Screen().Cursor(), crDefault);
    Form1->imgLupaClick(); // no window to search into: nothing starts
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
    frmWiFiList->ListView1->SetSelectedIndex(-1);
    frmWiFiList->ListView1DblClick();
    EXPECT_EQ(Form1->edIP->Text(), "10.9.0.2");
    frmWiFiList->ListView1->SetSelectedIndex(1);
    frmWiFiList->ListView1DblClick();
    EXPECT_EQ(Form1->edIP->Text(), "10.9.0.7");
    EXPECT_EQ(Form1->edPort->Text(), "8898");
    EXPECT_EQ(Form1->lbIpName->Caption(), "kitchen");
}

namespace {

// The ten glass buttons of the window with the caption each shows.
std::vector<TDizGlassButton*> windowButtons()
{
    return { Form1->DizGlassButton1, Form1->DizGlassButton2, Form1->DizGlassButton3, Form1->DizGlassButton4,
        Form1->DizGlassButton5, Form1->DizGlassButton6, Form1->DizGlassButton7, Form1->DizGlassButton8,
        Form1->DizGlassButton9, Form1->DizGlassButton10 };
}

QColor rgbOf(TColor c)
{
    return QColor(
        static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF));
}

// A colour at alpha 127 over another, as the glass body lays its BackColor over the parent.
QColor halfOver(QColor top, QColor under)
{
    auto mix = [](int t, int u) { return (t * 127 + u * 128) / 255; };
    return QColor(
        mix(top.red(), under.red()), mix(top.green(), under.green()), mix(top.blue(), under.blue()));
}

int distance(QColor a, QColor b)
{
    return std::max(
        { std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue()) });
}

// Counts the link's status reports while passing them on to the window. The reports live as long
// as the link's handler, which still runs when the window closes after the spy has gone.
struct StatusSpy {
    struct Report {
        bool active;
        int error;
        std::string desc;
    };
    std::shared_ptr<std::vector<Report>> seen = std::make_shared<std::vector<Report>>();
    explicit StatusSpy(TQxUDPS* link)
    {
        auto window = link->OnUDPStatus;
        link->OnUDPStatus
            = [seen = seen, window](TObject* sender, bool active, int error, const std::string& desc) {
                  seen->push_back({ active, error, desc });
                  window(sender, active, error, desc);
              };
    }
    const std::vector<Report>& reports() const { return *seen; }
    int errors() const
    {
        return static_cast<int>(
            std::count_if(seen->begin(), seen->end(), [](const Report& r) { return r.error != 0; }));
    }
};

} // namespace

TEST_F(MainWindow, TenButtonsCarryTheLooksOfTheTable)
{
    PRIVATE_CLOCK_NETWORK();
    Program program;
    ASSERT_TRUE(testenv::waitUntil([] { return Form1->QxUDPS1->UDPActive(); })); // not closed while binding
    std::set<std::string> captions;
    for (TDizGlassButton* b : windowButtons()) {
        SCOPED_TRACE(b->Caption());
        const TGlassButtonLook* look = FindMainWindowButtonLook(b->Caption());
        ASSERT_NE(look, nullptr);
        captions.insert(b->Caption());
        EXPECT_EQ(b->BackColor(), look->backColor);
        EXPECT_EQ(b->GlowColor(), 0xFFBD8Du);
        EXPECT_EQ(b->InnerBorderColor(), clBlack);
        EXPECT_EQ(b->OuterBorderColor(), clWhite);
        EXPECT_EQ(b->ShineColor(), clWhite);
        EXPECT_EQ(b->ForeColor(), clWhite);
        EXPECT_FALSE(b->ParentFont());
        EXPECT_EQ(b->Font()->Name(), "Tahoma");
        EXPECT_EQ(b->Font()->Height(), look->height == 48 ? -13 : -11);
        EXPECT_EQ(b->Font()->Color(), clWindowText);
        EXPECT_EQ(b->BackgroundColor(), GlassButtonBase) << "the same body whatever the palette";
        EXPECT_EQ(b->Width(), look->width);
        EXPECT_EQ(b->Height(), look->height);
        EXPECT_GE(b->Width(), 34);
        EXPECT_LE(b->Width(), 105);
        // Whole inside its parent, so nothing of it is cut off.
        EXPECT_LE(b->Left() + b->Width(), b->Parent()->Width());
    }
    EXPECT_EQ(captions.size(), MainWindowButtonLooks().size()) << "every button of the table is placed once";
}

TEST_F(MainWindow, ShownButtonsShowTheirTintNotTheGreyOfBlack)
{
    PRIVATE_CLOCK_NETWORK();
    Program program;
    ASSERT_TRUE(testenv::waitUntil([] { return Form1->QxUDPS1->UDPActive(); })); // not closed while binding
    testenv::pumpFor(100ms);
    for (TDizGlassButton* b : { Form1->DizGlassButton1, Form1->DizGlassButton3, Form1->DizGlassButton9 }) {
        SCOPED_TRACE(b->Caption());
        QWidget* parent = b->Widget()->parentWidget();
        const QImage shot = parent->grab().toImage();
        const QPoint origin = b->Widget()->pos();
        // Beside the caption and below the shine: the body laid over what the parent shows.
        const QColor body = shot.pixelColor(origin + QPoint(5, b->Height() - 6));
        const QColor under = shot.pixelColor(origin + QPoint(-3, b->Height() - 6));
        EXPECT_LE(distance(body, halfOver(rgbOf(b->BackColor()), under)), 4)
            << body.name().toStdString() << " over " << under.name().toStdString();
        EXPECT_GT(distance(body, halfOver(QColor(0, 0, 0), under)), 60) << "not the default black";
    }
}

TEST_F(MainWindow, WithoutAGatewayTheLinkListensOnAllAddressesAndReachesTheClock)
{
    CLOCK_NETWORK_WITHOUT_GATEWAY();
    FakeClock clock(std::string("--answer-after 2 --gconf ") + kReply, "8898");
    storeAddress("10.9.0.2", "8898");
    Program program;
    EXPECT_FALSE(IsDottedIPv4(Form1->QxUDPS1->pcIP())) << Form1->QxUDPS1->pcIP();
    EXPECT_EQ(Form1->QxUDPS1->UDPLocalIP(), "0.0.0.0");
    ASSERT_TRUE(
        testenv::waitUntil([] { return Form1->StatusBar1->Panels().Items(0)->Text() == "connected"; }, 6s));
    EXPECT_NE(Form1->pnlSrv->Color(), 0x0000FFu) << "no red lamp";
    const auto polls = clock.received();
    ASSERT_EQ(polls.size(), 2u);
    for (const Received& r : polls) {
        EXPECT_EQ(r.text, "AT+GCONF=?\r");
        // From the listening socket; an unbound socket takes the source address the kernel picks,
        // which for a peer in the same namespace may be the peer's own.
        EXPECT_TRUE(r.host == "10.9.0.1" || r.host == "10.9.0.2") << r.host;
        EXPECT_EQ(r.port, 8899);
    }
    EXPECT_EQ(Form1->TrackBar1->Position(), 200);
    EXPECT_EQ(Form1->edHH->Text(), "6");
}

TEST_F(MainWindow, ListenAddressIsThePCAddressOrAllAddresses)
{
    const struct {
        const char* pcIP;
        const char* bound;
    } rows[] = {
        { "10.9.0.1", "10.9.0.1" },
        { "", "0.0.0.0" },
        { "No network adapter on the local computer.", "0.0.0.0" },
        { "GetAdaptersInfo failed with error #5", "0.0.0.0" },
        { "300.1.1.1", "0.0.0.0" },
        { "fe80::1", "0.0.0.0" },
    };
    for (const auto& row : rows)
        EXPECT_EQ(TForm1::ListenAddress(row.pcIP), row.bound) << row.pcIP;
}

TEST_F(MainWindow, ARealBindFailureStillTurnsTheLampRed)
{
    CLOCK_NETWORK_WITHOUT_GATEWAY();
    TUDPBlockSocket holder;
    holder.Bind("0.0.0.0", "8899");
    ASSERT_EQ(holder.LastError(), 0);
    Program program;
    StatusSpy spy(Form1->QxUDPS1);
    ASSERT_TRUE(testenv::waitUntil([&] { return spy.errors() > 0; }, 5s));
    EXPECT_EQ(spy.reports().front().error, EADDRINUSE);
    EXPECT_EQ(spy.reports().front().desc, "Address already in use");
    EXPECT_FALSE(spy.reports().front().active);
    EXPECT_EQ(Form1->pnlSrv->Color(), 0x0000FFu);
}

TEST_F(MainWindow, AClockNamedInTheHostsFileIsReached)
{
    CLOCK_NETWORK_WITHOUT_GATEWAY(kHostsEntry);
    FakeClock clock(std::string("--gconf ") + kReply, "8898");
    storeAddress("clock.example", "8898");
    Program program;
    ASSERT_TRUE(
        testenv::waitUntil([] { return Form1->StatusBar1->Panels().Items(0)->Text() == "connected"; }, 6s));
    ASSERT_FALSE(clock.received().empty());
    EXPECT_EQ(clock.received()[0].text, "AT+GCONF=?\r");
    EXPECT_EQ(clock.received()[0].port, 8899);
    EXPECT_EQ(Form1->TrackBar1->Position(), 200);
}

TEST_F(MainWindow, AnUnresolvableClockNameIsReportedOnce)
{
    CLOCK_NETWORK_WITHOUT_GATEWAY(kHostsEntry);
    storeAddress("nowhere.example", "8898");
    Program program;
    StatusSpy spy(Form1->QxUDPS1);
    ASSERT_TRUE(testenv::waitUntil([&] { return spy.errors() > 0; }, 5s));
    testenv::pumpFor(2500ms); // two more polls to the same name
    EXPECT_EQ(spy.errors(), 1);
    const auto& report = spy.reports().back();
    EXPECT_TRUE(report.active) << "the link stays up";
    EXPECT_EQ(report.error, kHostNotFound);
    EXPECT_EQ(report.desc, "Host not found: nowhere.example");
    EXPECT_EQ(Form1->pnlSrv->Color(), 0x0000FFu);
    EXPECT_TRUE(Form1->QxUDPS1->UDPActive());
    EXPECT_TRUE(Form1->Timer2->Running()) << "the poll goes on";

    // Fixed by hand: the next poll goes out and the clock answers.
    FakeClock clock(std::string("--gconf ") + kReply, "8898");
    Form1->edPort->SetText("8898");
    Form1->edIP->SetText("clock.example");
    ASSERT_TRUE(
        testenv::waitUntil([] { return Form1->StatusBar1->Panels().Items(0)->Text() == "connected"; }, 6s));
    EXPECT_EQ(spy.errors(), 1);
}

TEST_F(MainWindow, ATypedDestinationThatIsNoAddressTurnsTheLampRed)
{
    CLOCK_NETWORK_WITHOUT_GATEWAY();
    storeAddress("10.9.0.2", "8898");
    FakeClock clock(std::string("--gconf ") + kReply, "8898");
    Program program;
    StatusSpy spy(Form1->QxUDPS1);
    const auto connected = [] { return Form1->pnlSrv->Color() == 0xFFFF00u; };
    ASSERT_TRUE(testenv::waitUntil(connected, 6s));
    const struct {
        const char* name;
        const char* ip;
        const char* port;
    } rows[] = {
        { "address out of range", "999.1.1.1", "8898" },
        { "letters in the port", "10.9.0.2", "88a8" },
        { "port zero", "10.9.0.2", "0" },
        { "port above 65535", "10.9.0.2", "70000" },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const int errors = spy.errors();
        Form1->edIP->SetText(row.ip);
        Form1->edPort->SetText(row.port);
        ASSERT_TRUE(testenv::waitUntil([] { return Form1->pnlSrv->Color() == 0x0000FFu; }, 5s));
        testenv::pumpFor(1500ms); // the next poll to the same destination is not told again
        EXPECT_EQ(spy.errors(), errors + 1);
        EXPECT_EQ(spy.reports().back().error, EINVAL);
        EXPECT_EQ(spy.reports().back().desc, std::string("Invalid argument: ") + row.ip + ":" + row.port);
        EXPECT_TRUE(Form1->QxUDPS1->UDPActive()) << "the link stays up";
        EXPECT_TRUE(Form1->Timer2->Running()) << "the poll goes on";

        // Put right by hand: the clock answers again.
        Form1->edIP->SetText("10.9.0.2");
        Form1->edPort->SetText("8898");
        ASSERT_TRUE(testenv::waitUntil(connected, 6s));
    }
    for (const std::string& text : clock.texts())
        EXPECT_EQ(text, "AT+GCONF=?\r") << "only the polls to the right address arrived";
}

TEST_F(MainWindow, SearchEndsOnEveryFailureButBusy)
{
    PRIVATE_CLOCK_NETWORK();
    Program program;
    ASSERT_TRUE(testenv::waitUntil([] { return Form1->QxUDPS1->UDPActive(); })); // not closed while binding
    const struct {
        const char* description;
        int error;
        bool ends;
    } rows[] = {
        { "WiFi error # Network is unreachable", ENETUNREACH, true },
        { "WIFI Get Modules List Thread exception error: boom", -201, true },
        { "Get WiFi modules list - Timeout", -200, true },
        { "Thread is Active, try again", -250, false },
        { "WiFi Connected Success", 0, false },
    };
    // The component is free again only once its end handler has run, a little after the search's
    // last report: a click in between is refused as busy.
    auto ended = std::make_shared<int>(0);
    Form1->QxBootload1->OnActionEnd = [ended](TObject*, TMBaction, int) { ++*ended; };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.description);
        Form1->imgLupaClick();
        Form1->QxBootload1Status(row.description, row.error);
        if (row.ends) {
            EXPECT_EQ(frmWiFiList->Label1->Caption(), "WiFi\r\nnot found !");
            EXPECT_EQ(frmWiFiList->Label1->Font().Color(), clRed);
            EXPECT_FALSE(frmWiFiList->pbar->Visible());
        } else {
            EXPECT_EQ(frmWiFiList->Label1->Caption(), "WiFi searching\r\nwait...");
            EXPECT_EQ(frmWiFiList->Label1->Font().Color(), 0xFF8000u);
            EXPECT_TRUE(frmWiFiList->pbar->Visible());
        }
        EXPECT_EQ(Screen().Cursor(), crDefault);
    }

    // A second click while the search runs is refused as busy by the component: the search goes on
    // and still ends when its own time is up.
    ASSERT_TRUE(
        testenv::waitUntil([] { return frmWiFiList->Label1->Caption() == "WiFi\r\nnot found !"; }, 15s));
    ASSERT_TRUE(testenv::waitUntil([&ended] { return *ended == 1; }));
    Form1->imgLupaClick();
    Form1->imgLupaClick();
    EXPECT_EQ(frmWiFiList->Label1->Caption(), "WiFi searching\r\nwait...");
    EXPECT_TRUE(frmWiFiList->pbar->Visible());
    ASSERT_TRUE(
        testenv::waitUntil([] { return frmWiFiList->Label1->Caption() == "WiFi\r\nnot found !"; }, 15s));
}

TEST_F(MainWindow, PickerColumnsIconsAndCaptionButtons)
{
    PRIVATE_CLOCK_NETWORK();
    Program program;
    ASSERT_TRUE(testenv::waitUntil([] { return Form1->QxUDPS1->UDPActive(); })); // not closed while binding
    Form1->imgLupaClick();
    std::vector<TWIFIitem> modules(1);
    modules[0].IP = "10.9.0.5";
    modules[0].Port = "8899";
    modules[0].Name = "hall";
    modules[0].Baudrate = "115200";
    Form1->QxBootload1GetWiFiList(modules, 1);
    frmWiFiList->ListView1->SetSelectedIndex(-1); // the row as it shows unselected
    testenv::pumpFor(100ms);

    auto* tree = qobject_cast<QTreeWidget*>(frmWiFiList->ListView1->Widget());
    ASSERT_NE(tree, nullptr);
    const int widths[] = { 120, 60, 154 };
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(tree->columnWidth(c), widths[c]) << c;
    EXPECT_EQ(tree->columnWidth(3), tree->viewport()->width() - 334) << "Baud fills the rest of the row";
    QTreeWidgetItem* row = tree->topLevelItem(0);
    for (int c = 0; c < 4; ++c) {
        const bool right = c >= 2;
        EXPECT_EQ(bool(row->textAlignment(c) & Qt::AlignRight), right) << c;
        EXPECT_EQ(bool(tree->headerItem()->textAlignment(c) & Qt::AlignRight), right) << c;
    }
    EXPECT_EQ(frmWiFiList->ListView1->ImageIndex(0), 0);

    // The icon as the row shows it: the blue fan's dot, transparent corners.
    const QRect cell = tree->visualItemRect(row);
    const QImage shot = tree->viewport()->grab().toImage();
    const QColor background = rgbOf(0xF4FFFF);
    int blue = 0;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x < cell.left() + 24; ++x)
            if (distance(shot.pixelColor(x, y), QColor(0, 128, 255)) < 40)
                ++blue;
    EXPECT_GT(blue, 20) << "the icon is drawn in the row";
    const QImage icon = row->icon(0).pixmap(16, 16).toImage();
    EXPECT_EQ(icon.pixelColor(7, 13), QColor(0, 128, 255));
    EXPECT_EQ(icon.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(shot.pixelColor(cell.right() - 2, cell.center().y() - 6), background) << "row background";

    const std::string dir = std::string(std::getenv("TESSALY_BINARY_DIR"));
    ASSERT_TRUE(frmWiFiList->Widget()->grab().toImage().save(
        QString::fromStdString(dir + "/wifi_picker_filled.png")));

    const Qt::WindowFlags flags = frmWiFiList->Widget()->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(flags & Qt::CustomizeWindowHint) << "only the buttons asked for";
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(frmWiFiList->Caption(), "WIFI List");
}

namespace {

// A caption of the main window, the font it is drawn in, and the width its control leaves for it.
struct CaptionRoom {
    std::string where;
    std::string text;
    const TFont* font = nullptr;
    int room = 0;
};

void collectCaptions(TComponent* owner, std::vector<CaptionRoom>& out)
{
    for (int i = 0; i < owner->ComponentCount(); ++i) {
        auto* c = dynamic_cast<TControl*>(owner->Components(i));
        if (!c || c->Caption().empty())
            continue;
        if (auto* glass = dynamic_cast<TDizGlassButton*>(c))
            // The face's two frames and a pixel of air on either side.
            out.push_back({ "button", c->Caption(), glass->Font(), c->Width() - 8 });
        else if (dynamic_cast<TCheckBox*>(c) || dynamic_cast<TRadioButton*>(c))
            // The box, the gap after it and the focus frame around the text.
            out.push_back({ "box", c->Caption(), &c->Font(), c->Width() - 20 });
        else if (dynamic_cast<TLabel*>(c))
            out.push_back({ "label", c->Caption(), &c->Font(), c->Width() });
        else if (dynamic_cast<TTabSheet*>(c))
            // The tab's own padding.
            out.push_back({ "tab", c->Caption(), &c->Font(), 100 - 12 });
    }
}

// Every caption of the filled main window, with the link texts of status panel 0: the panel's
// frame takes 2 pixels a side, and a text that comes closer than 4 more to it touches the splitter.
std::vector<CaptionRoom> windowCaptions()
{
    std::vector<CaptionRoom> captions;
    collectCaptions(Form1, captions);
    const int panel = Form1->StatusBar1->Panels().Items(0)->Width();
    for (const char* text : { app_texts::LinkConnected, app_texts::LinkDisconnected })
        captions.push_back({ "status panel", text, Form1->StatusBar1->Font(), panel - 12 });
    return captions;
}

// Width of text in font, or in family at font's size and style.
int captionWidth(const CaptionRoom& c, const std::string& family = {})
{
    TCanvas canvas; // no surface: measured in a context of its own
    canvas.Font()->Assign(*c.font);
    if (!family.empty())
        canvas.Font()->SetName(family);
    return canvas.TextWidth(c.text);
}

} // namespace

TEST_F(MainWindow, EveryCaptionFitsItsControlInTheFontItResolvesTo)
{
    PRIVATE_CLOCK_NETWORK();
    Program program;
    ASSERT_TRUE(testenv::waitUntil([] { return Form1->QxUDPS1->UDPActive(); })); // not closed while binding
    const std::vector<CaptionRoom> captions = windowCaptions();
    ASSERT_GE(captions.size(), 30u);
    for (const CaptionRoom& c : captions) {
        SCOPED_TRACE(c.where + " \"" + c.text + "\" in " + c.font->Name() + " resolved to "
            + ResolveFontFamily(c.font->Name()).value_or("nothing"));
        EXPECT_LE(captionWidth(c), c.room);
    }
    EXPECT_EQ(ResolveFontFamily("Tahoma"), ResolveFontFamily("Segoe UI"));
}

// The design's UI fonts are not on the machine; the one drawn in their place is the installed
// family whose widths on the window's own captions come closest to them: DejaVu Sans less the
// 10-20 % (taken as 15 %) by which it is wider, caption by caption.
TEST_F(MainWindow, TheDesignFontsResolveToTheFamilyClosestInWidth)
{
    PRIVATE_CLOCK_NETWORK();
    Program program;
    ASSERT_TRUE(testenv::waitUntil([] { return Form1->QxUDPS1->UDPActive(); })); // not closed while binding
    std::vector<CaptionRoom> captions;
    for (const CaptionRoom& c : windowCaptions())
        if (c.font->Name() == "Tahoma" || c.font->Name() == "Segoe UI")
            captions.push_back(c);
    ASSERT_GE(captions.size(), 20u);
    const char* families[]
        = { "DejaVu Sans", "DejaVu Sans Condensed", "Liberation Sans", "Liberation Sans Narrow", "Arimo",
              "FreeSans", "Open Sans", "Noto Sans", "Cantarell", "Roboto", "Lato" };
    std::string best;
    double bestScore = 1e9;
    std::ostringstream table;
    for (const char* family : families) {
        if (ResolveFontFamily(family) != std::string(family))
            continue; // not installed
        double score = 0;
        for (const CaptionRoom& c : captions) {
            const double target = captionWidth(c, "DejaVu Sans") / 1.15;
            score += std::abs(std::log(captionWidth(c, family) / target));
        }
        score /= static_cast<double>(captions.size());
        table << family << ": " << score << "\n";
        if (score < bestScore) {
            bestScore = score;
            best = family;
        }
    }
    SCOPED_TRACE(table.str());
    EXPECT_EQ(ResolveFontFamily("Tahoma"), best);
    EXPECT_EQ(ResolveFontFamily("Segoe UI"), best);
}

namespace {

// Whether a title has any control character (C0 or DEL) in it.
bool hasControl(const QString& title)
{
    return std::any_of(
        title.begin(), title.end(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
}

} // namespace

// What the clock sends reaches the window's title as one line: its line end cut, a tab a blank,
// any other control byte dropped.
TEST_F(MainWindow, TheTitleNeverCarriesAControlCharacter)
{
    PRIVATE_CLOCK_NETWORK();
    storeAddress("10.9.0.2", "8898");
    Program program;
    // Replies count once the window has asked the clock.
    ASSERT_TRUE(testenv::waitUntil([] { return !Form1->QxUDPS1->SentTo("10.9.0.2", "8898").empty(); }));
    TUDPBlockSocket clock;
    clock.Bind("10.9.0.2", "8898");
    ASSERT_EQ(clock.LastError(), 0);
    clock.Connect("10.9.0.1", "8899");
    const std::string state = "+GCONF:0,200,1,0,21,85,128,171,213,1,50,6,30,3,600,1,2,";
    const struct {
        const char* name;
        std::string reply;
        std::string shown; // between the brackets of the title
    } rows[] = {
        { "CR LF", state + "0,21,5\r\n", "+21.5 \u00BAC" },
        { "ESC", state + "0,21,5\x1b[0m", "+21.5[0m \u00BAC" },
        { "BEL", state + "0,2\a1,4", "+21.4 \u00BAC" },
        { "TAB", state + "0,21,\t3", "+21. 3 \u00BAC" },
        { "NUL", state + std::string("0,21,2\0", 7), "+21.2 \u00BAC" },
        { "temperature report with CR LF", "AT+USMS=1,3,5\r\n", "-3.5 \u00BAC" },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        clock.SendString(row.reply);
        const std::string expected = "[ " + row.shown + " ]";
        ASSERT_TRUE(
            testenv::waitUntil([&] { return Form1->Caption().find(expected) != std::string::npos; }, 5s))
            << Form1->Caption();
        const QString title = Form1->Widget()->windowTitle();
        EXPECT_FALSE(hasControl(title)) << title.toStdString();
        EXPECT_TRUE(title.contains(QString::fromStdString(expected))) << title.toStdString();
        EXPECT_FALSE(hasControl(QString::fromStdString(Form1->Caption())));
    }
    // A title set with control characters by any other way still shows one clean line.
    Form1->SetCaption("Tessaly\r\n\t[ x\x07 ]\x1b");
    EXPECT_EQ(Form1->Widget()->windowTitle().toStdString(), "Tessaly [ x ]");
}

// A module name too long for the room left of "Port" is cut with "…" and shown whole as the hint;
// the label never reaches under "Port", in the plain font or the picker's bold one.
TEST_F(MainWindow, LongModuleNamesStopShortOfPort)
{
    PRIVATE_CLOCK_NETWORK();
    Program program;
    ASSERT_TRUE(testenv::waitUntil([] { return Form1->QxUDPS1->UDPActive(); }));
    TLabel* port = nullptr;
    for (int i = 0; i < Form1->ComponentCount(); ++i)
        if (auto* l = dynamic_cast<TLabel*>(Form1->Components(i)); l && l->Caption() == "Port")
            port = l;
    ASSERT_NE(port, nullptr);
    TLabel* name = Form1->lbIpName;
    EXPECT_LT(name->Left() + name->Width(), port->Left()) << "the label's box ends before \"Port\"";
    const struct {
        const char* name;
        std::string module;
        bool bold;
        bool cut; // too long for any face
    } rows[] = {
        { "short", "clock-room", false, false },
        { "short, bold", "clock-bathroom", true, false },
        { "18 letters", "clock-living-room2", false, false },
        { "18 letters, bold", "clock-living-room2", true, false },
        { "long", "the-clock-in-the-upstairs-bedroom", false, true },
        { "long, bold", "the-clock-in-the-upstairs-bedroom", true, true },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        name->Font().SetStyle(row.bold ? TFontStyles { TFontStyle::fsBold } : TFontStyles {});
        Form1->ShowModuleName(row.module);
        const std::string shown = name->ShownCaption();
        EXPECT_EQ(name->Caption(), row.module);
        EXPECT_EQ(name->Hint(), row.module);
        // Cut exactly when the whole name does not fit (18 letters may, in a narrow face).
        const QFontMetrics whole(name->Widget()->font());
        const bool cut = shown != row.module;
        EXPECT_EQ(cut, whole.horizontalAdvance(QString::fromStdString(row.module)) > name->Width()) << shown;
        if (row.cut) {
            EXPECT_TRUE(cut) << shown;
        }
        if (cut) {
            EXPECT_EQ(shown.substr(shown.size() - 3), "\u2026") << shown;
            EXPECT_EQ(row.module.rfind(shown.substr(0, shown.size() - 3), 0), 0u) << shown;
        }
        const QFontMetrics metrics(name->Widget()->font());
        EXPECT_LE(metrics.horizontalAdvance(QString::fromStdString(shown)), name->Width()) << shown;
    }
    // As the picker shows a choice: its colour and bold set after the name.
    frmWiFiList->ListView1->AddItem("10.9.0.2", { "8899", "the-clock-in-the-upstairs-bedroom", "115200" }, 0);
    name->Font().SetStyle(TFontStyles {});
    frmWiFiList->ListView1->SetSelectedIndex(0);
    frmWiFiList->ListView1DblClick();
    const QFontMetrics bold(name->Widget()->font());
    EXPECT_TRUE(name->Widget()->font().bold());
    EXPECT_LE(bold.horizontalAdvance(QString::fromStdString(name->ShownCaption())), name->Width());
    EXPECT_EQ(name->Hint(), "the-clock-in-the-upstairs-bedroom");
    const std::string dir = std::string(std::getenv("TESSALY_BINARY_DIR"));
    ASSERT_TRUE(Form1->Widget()
                    ->grab(QRect(0, 73, 533, 56))
                    .save(QString::fromStdString(dir + "/main_window_long_module_name.png")));
}

// A second copy of the program finds the link's port taken: panel 0 says so instead of leaving the
// window without a word; once the port is free and the link starts again, it says "disconnected".
TEST_F(MainWindow, APortInUseIsSaidInThePanel)
{
    CLOCK_NETWORK_WITHOUT_GATEWAY();
    auto holder = std::make_unique<TUDPBlockSocket>();
    holder->Bind("0.0.0.0", "8899");
    ASSERT_EQ(holder->LastError(), 0);
    Program program;
    TDizOfficeStatusPanel* panel = Form1->StatusBar1->Panels().Items(0);
    ASSERT_TRUE(testenv::waitUntil([&] { return panel->Text() == app_texts::LinkPortInUse; }, 5s));
    EXPECT_EQ(Form1->pnlSrv->Color(), 0x0000FFu);
    TCanvas canvas;
    canvas.Font()->Assign(*Form1->StatusBar1->Font());
    EXPECT_GE(panel->Width(), canvas.TextWidth(app_texts::LinkPortInUse)) << "the sentence has its room";

    holder.reset();
    Form1->QxUDPS1->SetUDPActive(false);
    Form1->QxUDPS1->SetUDPActive(true);
    ASSERT_TRUE(testenv::waitUntil([&] { return Form1->QxUDPS1->UDPActive(); }, 5s));
    EXPECT_EQ(panel->Text(), app_texts::LinkDisconnected);
    EXPECT_EQ(panel->Width(), 85);
}

// Anyone on the network can send to the link's port; only the clock's address and port fill the
// window. The strays come from another host of the network and from the clock's host on other ports,
// and each would change the window if it were taken.
TEST_F(MainWindow, OnlyTheClocksAddressAndPortAreAnswers)
{
    TESSALY_REQUIRE_PRIVATE_NETWORK("ip link add v0 type veth peer name v1", "ip addr add 10.9.0.1/24 dev v0",
        "ip addr add 10.9.0.2/24 dev v1", "ip addr add 10.9.0.3/24 dev v1", "ip link set v0 up",
        "ip link set v1 up", "ip route add default via 10.9.0.254 dev v0");
    storeAddress("10.9.0.2", "8898");
    Program program;
    ASSERT_TRUE(testenv::waitUntil([] { return Form1->QxUDPS1->UDPActive(); }));
    ASSERT_TRUE(
        testenv::waitUntil([] { return Form1->QxUDPS1->SentTo("10.9.0.2", "8898") == "10.9.0.2:8898"; }));
    const std::string caption = Form1->Caption();
    const struct {
        const char* name;
        const char* ip;
        const char* port;
    } strays[] = {
        { "another host, the clock's port", "10.9.0.3", "8898" },
        { "another host, the link's port", "10.9.0.3", "8899" },
        { "the clock's host, another port", "10.9.0.2", "8897" },
    };
    const char* stray[] = { "+GCONF:1,17,1,40,40,40,40,40,40,1,90,23,59,8,1800,1,3,1,40,0", "AT+USMS=1,40,0",
        "+error:txt_buf_busy" };
    for (const auto& from : strays) {
        TUDPBlockSocket host;
        host.Bind(from.ip, from.port);
        ASSERT_EQ(host.LastError(), 0) << from.name;
        host.Connect("10.9.0.1", "8899");
        for (const char* text : stray)
            host.SendString(text);
        ASSERT_EQ(host.LastError(), 0) << from.name;
    }
    // The clock's own answer, after the strays: once it shows, the link has handed on all of them.
    TUDPBlockSocket clock;
    clock.Bind("10.9.0.2", "8898");
    clock.Connect("10.9.0.1", "8899");
    clock.SendString("+GCONF:0,200");
    ASSERT_TRUE(testenv::waitUntil([] { return Form1->TrackBar1->Position() == 200; }));
    EXPECT_EQ(Form1->StatusBar1->Panels().Items(0)->Text(), app_texts::LinkConnected);
    EXPECT_EQ(Form1->Caption(), caption) << "no stray temperature";
    EXPECT_FALSE(Form1->cbxRainbow->Checked());
    EXPECT_EQ(Form1->edHH->Text(), "");
    EXPECT_FALSE(Form1->lberrorTXT->Visible());
    EXPECT_FALSE(Form1->cbxAbri->Checked());

    // An address typed afresh: the old clock's answers no longer count until the new one is asked.
    Form1->edIP->SetText("10.9.0.3");
    clock.SendString("+GCONF:0,201");
    EXPECT_TRUE(testenv::staysQuiet([] { return Form1->TrackBar1->Position() == 200; }, 500ms));
}

// A module's name comes from its answer to the search or from the settings file; control characters
// in it reach neither the picker, nor the name label, nor the settings file.
TEST_F(MainWindow, ModuleNamesReachPickerLabelAndSettingsAsOneCleanLine)
{
    PRIVATE_CLOCK_NETWORK();
    {
        TForm form(nullptr);
        auto* store = new TQxFormSR(&form);
        store->SaveRegINI(app_texts::RegIpName, "loft\x1b[31m\r\nclock\a");
    }
    Program program;
    EXPECT_EQ(Form1->lbIpName->Caption(), "loft[31mclock");
    EXPECT_EQ(Form1->lbIpName->Hint(), "loft[31mclock");

    Form1->imgLupaClick();
    std::vector<TWIFIitem> modules(1);
    modules[0].IP = "10.9.0.5\r";
    modules[0].Port = "\x1b"
                      "8899";
    modules[0].Name = "hall\r\n\x1b]0;owned\a\x7f\xc2\x9b";
    modules[0].Baudrate = "115200\n";
    Form1->QxBootload1GetWiFiList(modules, 1);
    ASSERT_EQ(frmWiFiList->ListView1->ItemCount(), 1);
    EXPECT_EQ(frmWiFiList->ListView1->ItemCaption(0), "10.9.0.5");
    EXPECT_EQ(frmWiFiList->ListView1->SubItem(0, 0), "8899");
    EXPECT_EQ(frmWiFiList->ListView1->SubItem(0, 1), "hall]0;owned");
    EXPECT_EQ(frmWiFiList->ListView1->SubItem(0, 2), "115200");

    frmWiFiList->ListView1->SetSelectedIndex(0);
    frmWiFiList->ListView1DblClick();
    EXPECT_EQ(Form1->lbIpName->Caption(), "hall]0;owned");
    EXPECT_EQ(Form1->lbIpName->Hint(), "hall]0;owned");
    EXPECT_EQ(Form1->edIP->Text(), "10.9.0.5");
    EXPECT_EQ(Form1->edPort->Text(), "8899");
    EXPECT_EQ(Form1->QxFormSR1->ReadRegINI(app_texts::RegIpName, ""), "hall]0;owned");
    EXPECT_EQ(Form1->QxFormSR1->ReadRegINI(app_texts::RegIpAddr, ""), "10.9.0.5");
    EXPECT_EQ(Form1->QxFormSR1->ReadRegINI(app_texts::RegPort, ""), "8899");
}

// From the keyboard: Tab reaches every glass button, which then shows a focus mark, and the
// magnifier's place, where Enter starts the WiFi search.
TEST_F(MainWindow, TheKeyboardShowsWhereItIsAndStartsTheSearch)
{
    PRIVATE_CLOCK_NETWORK();
    Program program;
    auto* tabs = Form1->PageControl1->Widget()->findChild<QTabBar*>();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(4).center()); // docks the firmware window
    std::vector<TDizGlassButton*> buttons = windowButtons();
    buttons.push_back(frmFirmwareUpload->btnWiFi);
    buttons.push_back(frmFirmwareUpload->btnUpload);
    for (TDizGlassButton* b : buttons) {
        SCOPED_TRACE(b->Caption());
        EXPECT_TRUE(b->TabStop());
        EXPECT_TRUE(b->ShowFocusRect());
    }
    // The mark as drawn: GET DATA's face changes when it takes the focus, and back when it leaves.
    TDizGlassButton* getData = Form1->DizGlassButton1;
    const QImage before = getData->Widget()->grab().toImage();
    getData->SetFocus();
    ASSERT_TRUE(testenv::waitUntil([&] { return getData->Focused(); }));
    const QImage focused = getData->Widget()->grab().toImage();
    EXPECT_NE(before, focused) << "no focus mark";
    Form1->edPort->SetFocus();
    ASSERT_TRUE(testenv::waitUntil([&] { return Form1->edPort->Focused(); }));
    EXPECT_EQ(getData->Widget()->grab().toImage(), before);

    // The magnifier: in the tab order after the address, marked when focused, Enter searches.
    TCustomControl* key = Form1->SearchKey;
    ASSERT_NE(key, nullptr);
    EXPECT_TRUE(key->TabStop());
    EXPECT_TRUE(key->CanFocus());
    const QImage idle = key->Widget()->grab().toImage();
    key->SetFocus();
    ASSERT_TRUE(testenv::waitUntil([&] { return key->Focused(); }));
    EXPECT_NE(key->Widget()->grab().toImage(), idle) << "no focus mark";
    Form1->edPort->SetFocus();
    ASSERT_TRUE(testenv::waitUntil([] { return Form1->edPort->Focused(); }));
    QTest::keyClick(Form1->edPort->Widget(), Qt::Key_Tab);
    EXPECT_TRUE(testenv::waitUntil([&] { return key->Focused(); })) << "Tab from the port reaches it";
    QTest::keyClick(key->Widget(), Qt::Key_Tab);
    EXPECT_TRUE(testenv::waitUntil([] { return Form1->DizGlassButton1->Focused(); })) << "and goes on";
    key->SetFocus();
    ASSERT_TRUE(testenv::waitUntil([&] { return key->Focused(); }));
    EXPECT_FALSE(frmWiFiList->Visible());
    QTest::keyClick(key->Widget(), Qt::Key_Return);
    EXPECT_TRUE(frmWiFiList->Visible());
    EXPECT_EQ(frmWiFiList->Label1->Caption(), "WiFi searching\r\nwait...");
}
