// The firmware window over WiFi, docked in the main window, against the simulated bridge module and
// bootloader, inside a private network: the PC is 10.9.0.1 (it has the default route, so the window
// binds it) and the bridge 10.9.0.2. Nothing leaves the namespace.
#include "app/AppTexts.h"
#include "app/Unit1.h"
#include "app/frmWiFiListU.h"
#include "components/device/QxFormSR.h"
#include "firmware/QxBootLoad.h"
#include "firmware/bxStorage.h"
#include "firmware/frmFirmwareUploadU.h"
#include "platform/forms/Application.h"
#include "platform/forms/ComCtrls.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/StdCtrls.h"
#include "ui/controls/DizGlassButton.h"
#include "ui/controls/DizOfficeStatusBar.h"
#include "ui/controls/DizProgressBar.h"

#include "NetNamespace.h"
#include "TestEnv.h"

#include <QImage>
#include <QTabBar>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <csignal>
#include <sstream>

using namespace plat;
using namespace std::chrono_literals;

namespace {

// The simulated bridge module with the clock's bootloader behind it; every datagram to its data
// port is written down with its source port.
class Bridge {
public:
    explicit Bridge(const std::string& extra = "")
    {
        const std::string script
            = std::string(std::getenv("TESSALY_SOURCE_DIR")) + "/tests/firmware/sim/bootsim.py";
        const std::string ready = dir_.file("ready");
        testenv::runCommand("sh -c 'echo $$ > " + dir_.file("pid") + "; exec /usr/bin/python3 " + script
            + " --udp 10.9.0.2:0 --mcu atmega1284p --dialect m1284p --page 256 --out " + image() + " --log "
            + dir_.file("sim.log") + " --dump " + dir_.file("dump") + " " + extra + "' >" + ready
            + " 2>&1 &");
        EXPECT_TRUE(testenv::waitUntil(
            [&] { return testenv::readFile(ready).find('\n') != std::string::npos; }, 10s));
        std::istringstream words(testenv::readFile(ready));
        std::string word, ip;
        words >> word >> ip >> port;
        EXPECT_EQ(word, "READY");
        pid_ = std::atoi(testenv::readFile(dir_.file("pid")).c_str());
    }
    ~Bridge()
    {
        if (pid_ > 0)
            kill(pid_, SIGTERM);
    }
    std::string image() const { return dir_.file("image.bin"); }
    // Texts of the datagrams that came in, in order.
    std::vector<std::string> received() const
    {
        std::vector<std::string> out;
        std::istringstream lines(testenv::readFile(dir_.file("dump")));
        std::string line;
        while (std::getline(lines, line)) {
            const std::string hex = line.substr(line.find(' ') + 1);
            std::string text;
            for (size_t i = 0; i + 1 < hex.size(); i += 2)
                text += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
            out.push_back(text);
        }
        return out;
    }
    int count(const std::string& prefix) const
    {
        int n = 0;
        for (const std::string& t : received())
            n += t.rfind(prefix, 0) == 0;
        return n;
    }
    // Index of the first datagram at or after from that is text, or the end of the list.
    size_t find(const std::string& text, size_t from = 0) const
    {
        const std::vector<std::string> all = received();
        for (size_t i = from; i < all.size(); ++i)
            if (all[i] == text)
                return i;
        return all.size();
    }
    std::vector<std::string> log() const { return testenv::readLines(dir_.file("sim.log")); }
    std::string port;

private:
    testenv::TempDir dir_;
    int pid_ = 0;
};

std::vector<std::string> logLines()
{
    std::vector<std::string> out;
    for (int i = 0; i < frmFirmwareUpload->Memo3->LineCount(); ++i)
        if (!frmFirmwareUpload->Memo3->Line(i).empty())
            out.push_back(frmFirmwareUpload->Memo3->Line(i));
    return out;
}

void click(TControl* control)
{
    QTest::mouseClick(control->Widget(), Qt::LeftButton, {}, QPoint(5, 5));
}

// Commands the user gives in the main window: Rainbow Clock, GET DATA and SAVE Voice (on a tab not
// shown, so clicked in code).
void giveCommands()
{
    click(Form1->cbxRainbow);
    click(Form1->DizGlassButton1);
    Form1->DizGlassButton10->OnClick(Form1->DizGlassButton10);
}

// While the firmware window's WiFi link is up a double click in the picker does nothing, with or
// without a row: the fields, the stored choice and the module name stay, and no message comes.
void expectPickerIgnoresDoubleClicks(const std::string& port, const std::vector<std::string>& boxes)
{
    const struct {
        const char* name;
        bool filled;
        int selected;
    } doubleClicks[] = {
        { "empty list", false, -1 },
        { "no row selected", true, -1 },
        { "a row selected", true, 0 },
    };
    for (const auto& row : doubleClicks) {
        SCOPED_TRACE(row.name);
        frmWiFiList->ListView1->Clear();
        if (row.filled)
            frmWiFiList->ListView1->AddItem("10.9.0.7", { "8898", "kitchen", "9600" }, 0);
        frmWiFiList->ListView1->SetSelectedIndex(row.selected);
        frmWiFiList->ListView1DblClick();
        EXPECT_EQ(Form1->edIP->Text(), "10.9.0.2");
        EXPECT_EQ(Form1->edPort->Text(), port);
        EXPECT_EQ(Form1->lbIpName->Caption(), "IP address");
        EXPECT_EQ(Form1->QxFormSR1->ReadRegINI("ip_addr", ""), "10.9.0.2");
        EXPECT_EQ(Form1->QxFormSR1->ReadRegINI("ip_name", "none"), "none");
        EXPECT_TRUE(boxes.empty());
        EXPECT_TRUE(frmFirmwareUpload->WiFiActive());
    }
}

} // namespace

TEST(FirmwareWiFi, FirstUploadConnectsSecondUploadsTheStoredImageAndTheMainWindowKeepsQuiet)
{
    TESSALY_REQUIRE_PRIVATE_NETWORK("ip link add v0 type veth peer name v1", "ip addr add 10.9.0.1/24 dev v0",
        "ip addr add 10.9.0.2/24 dev v1", "ip link set v0 up", "ip link set v1 up",
        "ip route add default via 10.9.0.254 dev v0");
    testenv::TempDir config;
    testenv::ScopedEnv xdg("XDG_CONFIG_HOME", config.path());
    testenv::TempDir tmp;
    testenv::ScopedEnv tmpdir("TMPDIR", tmp.path());
    std::vector<std::string> boxes;
    const TMessageBoxHandler oldBox
        = SetMessageBoxHandler([&](const std::string& text, const std::string&, int) {
              boxes.push_back(text);
              return IDOK;
          });
    Bridge bridge;
    ASSERT_FALSE(bridge.port.empty());
    {
        TForm form(nullptr);
        auto* store = new TQxFormSR(&form);
        store->SaveRegINI("ip_addr", "10.9.0.2");
        store->SaveRegINI("port", bridge.port);
    }
    auto app = std::make_unique<TApplication>();
    app->CreateForm(Form1);
    app->CreateForm(frmFirmwareUpload);
    app->CreateForm(frmWiFiList);
    Form1->Show();
    boxes.clear(); // the alarm notice of a first start
    auto* bar = Form1->PageControl1->Widget()->findChild<QTabBar*>();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(4).center());
    TfrmFirmwareUpload* fw = frmFirmwareUpload;
    EXPECT_EQ(fw->QxBootload1->LocalIP(), "10.9.0.1");

    // Without the link the main window polls the bridge's address.
    ASSERT_TRUE(testenv::waitUntil([&] { return bridge.count("AT+GCONF=?") >= 1; }, 5s));

    // The first press only connects.
    click(fw->btnUpload);
    EXPECT_EQ(fw->btnWiFi->Caption(), "wait...");
    ASSERT_TRUE(testenv::waitUntil([&] { return fw->btnWiFi->Caption() == "WIFI Active"; }, 10s));
    EXPECT_EQ(fw->btnWiFi->BackColor(), 0xFFFF00u);
    EXPECT_EQ(fw->btnUpload->BackColor(), TfrmFirmwareUpload::UploadReadyColor);
    EXPECT_TRUE(logLines().empty());
    EXPECT_TRUE(bridge.log().empty()) << "the bootloader was reset by a connect";
    // The main window's timers stay silent while the link is up, a slider move included.
    const int polls = bridge.count("AT+GCONF=?");
    Form1->TrackBar1->SetPosition(123);
    EXPECT_TRUE(Form1->Timer1->Enabled()); // the position waits to go out
    // Nor do the user's commands go out: the bridge answers whoever sent last, so one sent during
    // an upload takes the bootloader's page requests from it. The status bar says they were not sent.
    const auto linkPanel = [] { return Form1->StatusBar1->Panels().Items(0)->Text(); };
    giveCommands();
    EXPECT_EQ(linkPanel(), app_texts::CommandNotSent);
    testenv::pumpFor(1500ms);
    EXPECT_EQ(bridge.count("AT+GCONF=?"), polls);
    EXPECT_EQ(bridge.count("AT+BRI="), 0);
    EXPECT_EQ(bridge.count("AT+RAINBOW="), 0);
    EXPECT_EQ(bridge.count("AT+TIMEVOICE="), 0);

    // The second press uploads the chosen chip's stored image.
    click(fw->btnUpload);
    EXPECT_EQ(fw->pbarUpload->Level0Color(), 0xFF0000u);
    EXPECT_FALSE(fw->btnUpload->Enabled());
    int uploadingColour = -1;
    ASSERT_TRUE(testenv::waitUntil(
        [&] {
            if (fw->lbUploadStat1->Caption() == "uploading...")
                uploadingColour = static_cast<int>(fw->pbarUpload->Level0Color());
            return fw->lbUploadStat1->Caption() == "Upload OK"
                || fw->lbUploadStat1->Caption() == "Upload ERROR";
        },
        30s));
    EXPECT_EQ(logLines(),
        (std::vector<std::string> { "Serial port disconnected", "prepare upload 10.9.0.2:" + bridge.port,
            "upload ready", "uploading...", "Upload OK" }));
    EXPECT_EQ(fw->pbarUpload->Level0Color(), 0x84FFC1u);
    if (uploadingColour != -1) {
        EXPECT_EQ(uploadingColour, 0x84FFC1);
    }
    EXPECT_EQ(fw->pbarUpload->Position(), 100);
    EXPECT_TRUE(fw->btnUpload->Enabled());
    EXPECT_TRUE(boxes.empty());
    const std::string image
        = fw->QxBootload1->StreamToString(&fw->bxStorage1->ItemByName("TESSALY_m1284p.bin")->AsStream());
    // The end byte, then the reset whose prompt showed the session over.
    ASSERT_TRUE(testenv::waitUntil(
        [&] {
            const auto log = bridge.log();
            return log.size() >= 2 && log[log.size() - 2] == "end" && log.back() == "reset";
        },
        5s));
    const size_t padded = (image.size() + 255) / 256 * 256;
    EXPECT_TRUE(testenv::readFile(bridge.image()) == image + std::string(padded - image.size(), '\xFF'))
        << "the bytes received differ from the padded image";

    EXPECT_TRUE(fw->WiFiActive());
    EXPECT_EQ(bridge.count("AT+GCONF=?"), polls);
    EXPECT_EQ(bridge.count("AT+BRI="), 0);

    expectPickerIgnoresDoubleClicks(bridge.port, boxes);

    // The Firmware tab as a person sees it after the upload.
    const std::string out = std::string(std::getenv("TESSALY_BINARY_DIR"));
    ASSERT_TRUE(Form1->Widget()->grab().toImage().save(QString::fromStdString(out + "/firmware_tab.png")));

    click(fw->btnWiFi);
    EXPECT_EQ(fw->btnWiFi->Caption(), "Start WIFI");
    EXPECT_FALSE(fw->WiFiActive());
    // The clock is the main window's again: a command goes out and the notice goes.
    click(Form1->cbxRainbow);
    EXPECT_TRUE(testenv::waitUntil([&] { return bridge.count("AT+RAINBOW=0") == 1; }, 5s));
    EXPECT_EQ(linkPanel(), app_texts::LinkDisconnected);

    Form1->Close();
    app.reset();
    Form1 = nullptr;
    frmFirmwareUpload = nullptr;
    frmWiFiList = nullptr;
    SetMessageBoxHandler(oldBox);
}

// The link stopped under an upload: the upload ends at once with one line, the bootloader's session
// is ended with its end byte before the main window polls again, and the next upload goes through.
TEST(FirmwareWiFi, StoppingTheLinkMidUploadEndsTheBootloaderSessionAndTheNextUploadWorks)
{
    TESSALY_REQUIRE_PRIVATE_NETWORK("ip link add v0 type veth peer name v1", "ip addr add 10.9.0.1/24 dev v0",
        "ip addr add 10.9.0.2/24 dev v1", "ip link set v0 up", "ip link set v1 up",
        "ip route add default via 10.9.0.254 dev v0");
    testenv::TempDir config;
    testenv::ScopedEnv xdg("XDG_CONFIG_HOME", config.path());
    testenv::TempDir tmp;
    testenv::ScopedEnv tmpdir("TMPDIR", tmp.path());
    testenv::ScopedEnv updateUrl("TESSALY_UPDATE_URL", "http://127.0.0.1:1/tessaly.ini");
    std::vector<std::string> boxes;
    const TMessageBoxHandler oldBox
        = SetMessageBoxHandler([&](const std::string& text, const std::string&, int flags) {
              boxes.push_back(text);
              return (flags & 0x0F) == MB_YESNO ? IDNO : IDOK;
          });
    // The second page request waits (up to a minute) for whatever the PC sends next.
    Bridge bridge("--sessions 2 --page-hold 60");
    ASSERT_FALSE(bridge.port.empty());
    {
        TForm form(nullptr);
        auto* store = new TQxFormSR(&form);
        store->SaveRegINI("ip_addr", "10.9.0.2");
        store->SaveRegINI("port", bridge.port);
    }
    auto app = std::make_unique<TApplication>();
    app->CreateForm(Form1);
    app->CreateForm(frmFirmwareUpload);
    app->CreateForm(frmWiFiList);
    Form1->Show();
    boxes.clear(); // the alarm notice of a first start
    auto* bar = Form1->PageControl1->Widget()->findChild<QTabBar*>();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(4).center());
    TfrmFirmwareUpload* fw = frmFirmwareUpload;
    // An earlier service session over a serial port left its port behind: the uploads here go over WiFi.
    fw->QxBootload1->SetComPort("/dev/ttyUSB7");
    const std::vector<std::string> uploaded = { "Serial port disconnected",
        "prepare upload 10.9.0.2:" + bridge.port, "upload ready", "uploading...", "Upload OK" };

    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round == 1 ? "stopped upload" : "next upload");
        click(fw->btnUpload);
        ASSERT_TRUE(testenv::waitUntil([&] { return fw->btnWiFi->Caption() == "WIFI Active"; }, 10s));
        click(fw->btnUpload);
        if (round == 2)
            break;
        const auto log = [&] { return bridge.log(); };
        ASSERT_TRUE(testenv::waitUntil(
            [&] {
                const auto l = log();
                return !l.empty() && l.back() == "page 1" && fw->lbUploadStat1->Caption() == "uploading...";
            },
            10s));

        click(fw->btnWiFi);
        EXPECT_EQ(fw->btnWiFi->Caption(), "Start WIFI");
        EXPECT_EQ(fw->lbUploadStat1->Caption(), FirmwareWindowTexts::NeedsNewUploadText);
        // The session ends with the stop, not with the upload's time limits.
        ASSERT_TRUE(testenv::waitUntil([&] { return !fw->HoldsClock(); }, 2s));
        ASSERT_TRUE(testenv::waitUntil(
            [&] {
                const auto l = log();
                return !l.empty() && l.back() == "end";
            },
            2s));
        EXPECT_EQ(logLines(),
            (std::vector<std::string> { "Serial port disconnected", "prepare upload 10.9.0.2:" + bridge.port,
                "upload ready", "uploading...", FirmwareWindowTexts::NeedsNewUploadText }));
        EXPECT_TRUE(fw->btnUpload->Enabled());

        // The main window polls again, and not before the end byte.
        const size_t write = bridge.find("w");
        const size_t end = bridge.find(std::string(1, '\0'), write);
        ASSERT_LT(end, bridge.received().size()) << "no end byte";
        ASSERT_TRUE(testenv::waitUntil(
            [&] { return bridge.find("AT+GCONF=?\r", write) < bridge.received().size(); }, 5s));
        EXPECT_GT(bridge.find("AT+GCONF=?\r", write), end);
    }
    ASSERT_TRUE(testenv::waitUntil(
        [&] {
            return fw->lbUploadStat1->Caption() == "Upload OK"
                || fw->lbUploadStat1->Caption() == "Upload ERROR"
                || fw->lbUploadStat1->Caption() == "BLS error";
        },
        30s));
    EXPECT_EQ(logLines(), uploaded);
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    const std::string image
        = fw->QxBootload1->StreamToString(&fw->bxStorage1->ItemByName("TESSALY_m1284p.bin")->AsStream());
    // The end byte, then the reset whose prompt showed the session over.
    ASSERT_TRUE(testenv::waitUntil(
        [&] {
            const auto log = bridge.log();
            return log.size() >= 2 && log[log.size() - 2] == "end" && log.back() == "reset";
        },
        5s));
    EXPECT_EQ(testenv::readFile(bridge.image()), image + std::string(512 - image.size(), '\xFF'));
    int ends = 0;
    for (const std::string& event : bridge.log())
        ends += event == "end";
    EXPECT_EQ(ends, 2);

    Form1->Close();
    app.reset();
    Form1 = nullptr;
    frmFirmwareUpload = nullptr;
    frmWiFiList = nullptr;
    SetMessageBoxHandler(oldBox);
}
