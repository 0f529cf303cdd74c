// The firmware window on its own: chip choice and version label, the modes, the edge cases of the
// upload button and the microcontroller check, the hardware-path triggers against the simulated
// bootloader on a pseudo-terminal, and the unpacking of the programmer tool.
#include "FirmwareWindowFixture.h"

#include "firmware/QxBootLoad.h"
#include "firmware/bxStorage.h"
#include "platform/forms/ExtCtrls.h"
#include "platform/forms/StdCtrls.h"
#include "platform/serial/BlockSerial.h"
#include "platform/serial/SerialPorts.h"
#include "ui/controls/DizGlassButton.h"
#include "ui/controls/DizProgressBar.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

using namespace plat;
using namespace std::chrono_literals;

TEST_F(FirmwareWindow, VersionLabelFollowsTheChosenChip)
{
    EXPECT_EQ(w->lbver->Caption(), "1.2"); // ATmega1284P is the chip at start
    const struct {
        TRadioButton* rb;
        const char* version;
    } cases[] = { { w->rbM644P, "1.1" }, { w->rbM328p, "1.0" }, { w->rbM1284p, "1.2" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rb->Caption());
        choose(c.rb);
        EXPECT_EQ(w->lbver->Caption(), c.version);
        for (TRadioButton* rb : { w->rbM1284p, w->rbM644P, w->rbM328p })
            EXPECT_EQ(rb->Font().Style().Contains(TFontStyle::fsBold), rb == c.rb);
        EXPECT_EQ(w->imgFish->Visible(), c.rb != w->rbM328p);
        EXPECT_EQ(w->imgFishDisabled->Visible(), c.rb == w->rbM328p);
    }
}

TEST_F(FirmwareWindow, ImageWithoutTheMarkerShowsNoVersion)
{
    const struct {
        std::string image;
        const char* version;
    } cases[] = {
        { std::string(300, '\x5A'), "-.-" }, { "0x55AA5" + std::string(10, '7'), "-.-" },
        { std::string(40, '\0') + "0x55AA5534" + "0x55AA5599", "3.4" },
        { std::string(8, '\1') + "0x55AA552", "2." }, // cut after one digit
    };
    for (const auto& c : cases) {
        TMemoryStream s;
        s.WriteBuffer(c.image.data(), static_cast<int64_t>(c.image.size()));
        w->bxStorage1->ItemByName("TESSALY_m644p.bin")->LoadFromStream(&s);
        choose(w->rbM644P);
        EXPECT_EQ(w->lbver->Caption(), c.version);
    }
}

TEST_F(FirmwareWindow, EdgeCasesOfTheButtonsAndTheCheck)
{
    struct Case {
        const char* name;
        std::function<void()> act;
        std::vector<std::pair<std::string, std::string>> boxes; // text, caption
        std::vector<std::string> log;
        bool wifiModeAfter;
        int passwordAsks;
    };
    bool stop = false;
    const std::vector<Case> cases = {
        { "first UPLOAD in WiFi mode only connects",
            [&] {
                click(w->btnUpload);
                EXPECT_EQ(w->btnWiFi->Caption(), "wait...");
                EXPECT_EQ(w->btnWiFi->BackColor(), 0x00FFFFu);
                EXPECT_EQ(w->QxBootload1->RemoteIP(), "127.0.0.1");
                // Nobody answers: the button turns red and the upload stays unavailable.
                EXPECT_TRUE(testenv::waitUntil([&] { return w->btnWiFi->Caption() == "Start WIFI"; }, 10s));
                EXPECT_EQ(w->btnWiFi->BackColor(), 0x0000FFu);
                EXPECT_EQ(w->btnUpload->BackColor(), TfrmFirmwareUpload::UploadIdleColor);
                EXPECT_EQ(w->btnUpload->Cursor(), crNo);
                EXPECT_TRUE(w->btnUpload->Enabled());
            },
            {}, {}, true, 0 },
        { "ATmega328P DEMO shows only its notice",
            [&] {
                choose(w->rbM328p);
                enterServiceMode();
                click(w->btnUpload);
            },
            { { "Firmware for ATmega328P DEMO - not ready yet", " INFORMACJA" } }, {}, false, 1 },
        { "a module reporting another chip",
            [&] {
                TBLSINFO info;
                info.Microcontroller = "atmega644p";
                w->QxBootload1InfoBLS(info, _upload, stop);
                EXPECT_TRUE(stop);
            },
            { { "Bad target microcontroller: ATmega644P", " BŁĄD !" } }, { "upload - ready" }, true, 0 },
        { "the same chip during an upload",
            [&] {
                TBLSINFO info;
                info.Microcontroller = "ATmega1284P";
                stop = false;
                w->QxBootload1InfoBLS(info, _upload, stop);
                EXPECT_FALSE(stop);
            },
            {}, { "upload ready" }, true, 0 },
        { "another chip in a check-only run logs nothing",
            [&] {
                TBLSINFO info;
                info.Microcontroller = "atmega328p";
                w->QxBootload1InfoBLS(info, _check_bls, stop);
                EXPECT_TRUE(stop);
            },
            { { "Bad target microcontroller: ATmega328P", " BŁĄD !" } }, {}, true, 0 },
        { "a nameless chip is stopped without a box",
            [&] {
                TBLSINFO info;
                info.Microcontroller = "  ";
                w->QxBootload1InfoBLS(info, _upload, stop);
                EXPECT_TRUE(stop);
            },
            {}, { "upload - ready" }, true, 0 },
        { "Ctrl + right-click in service mode returns without a password",
            [&] {
                enterServiceMode();
                EXPECT_FALSE(w->WiFiMode());
                EXPECT_EQ(w->btnUpload->BackColor(), 0x80FFFFu);
                EXPECT_EQ(w->btnUpload->Cursor(), crHandPoint);
                hotSpot(Qt::RightButton, Qt::ControlModifier);
                EXPECT_EQ(w->btnUpload->BackColor(), 0xC9C9C9u);
                EXPECT_EQ(w->btnUpload->Cursor(), crNo);
                EXPECT_EQ(w->btnUpload->InnerBorderColor(), clSilver);
                EXPECT_TRUE(w->QxBootload1->UseBRENVIK_WIFI());
            },
            {}, {}, true, 1 },
        { "a wrong password keeps the mode",
            [&] {
                password = "velvetorchid";
                hotSpot(Qt::RightButton, Qt::ControlModifier);
            },
            {}, {}, true, 1 },
        { "a right-click without Ctrl, or Ctrl with the left button, asks nothing",
            [&] {
                hotSpot(Qt::RightButton, Qt::NoModifier);
                hotSpot(Qt::LeftButton, Qt::ControlModifier);
            },
            {}, {}, true, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        c.act();
        EXPECT_EQ(boxes, c.boxes);
        EXPECT_EQ(logLines(), c.log);
        EXPECT_EQ(w->WiFiMode(), c.wifiModeAfter);
        EXPECT_EQ(asks, c.passwordAsks);
    }
}

TEST_F(FirmwareWindow, PasswordBoxHidesTheTextAndOffersCancel)
{
    SetInputQueryHandler({}); // the real box
    bool masked = false;
    QString cancelText;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        if (!box)
            return;
        auto* edit = box->findChild<QLineEdit*>();
        auto* cancel = box->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel);
        if (!edit || edit->echoMode() != QLineEdit::Password)
            return; // not masked yet
        masked = edit->styleSheet().contains("42");
        cancelText = cancel->text();
        EXPECT_EQ(box->windowTitle(), "Service only");
        EXPECT_EQ(box->labelText(), "Please Enter a Password");
        box->setTextValue("VelvetOrchid");
        box->accept();
    });
    poll.start(20);
    hotSpot(Qt::RightButton, Qt::ControlModifier);
    poll.stop();
    EXPECT_TRUE(masked);
    EXPECT_EQ(cancelText, "Cancel");
    EXPECT_FALSE(w->WiFiMode());
}

TEST_F(FirmwareWindow, SerialPortStartsWithTheFirstListedOrEmpty)
{
    const std::vector<std::string> ports = GetSerialPortNames();
    EXPECT_EQ(w->cbComPort->Text(), ports.empty() ? "" : ports.front());
    EXPECT_NE(w->cbComPort->Text(), "COM1");
}

TEST_F(FirmwareWindow, ProgrammerListStartsEmptyAndRemovesTheFirstMatch)
{
    EXPECT_EQ(w->ProgrammerList->Count(), 0);
    EXPECT_EQ(w->ComboBox3->ItemCount(), 0);
    EXPECT_EQ(w->lbProgCNT->Caption(), "0");
    w->ProgrammerList->Add("BRV-USBASP 1");
    w->ProgrammerList->Add("BRV-FT232R");
    w->ProgrammerList->Add("BRV-USBASP 2");
    w->RemoveProgrammer("USBASP");
    EXPECT_EQ(w->lbProgCNT->Caption(), "2");
    ASSERT_EQ(w->ComboBox3->ItemCount(), 2);
    EXPECT_EQ(w->ComboBox3->Item(0), "BRV-FT232R");
    EXPECT_EQ(w->ComboBox3->ItemIndex(), 0);
    w->RemoveProgrammer("nothing like it");
    EXPECT_EQ(w->lbProgCNT->Caption(), "2");
    w->RemoveProgrammer("BRV");
    w->RemoveProgrammer("BRV");
    EXPECT_EQ(w->ComboBox3->ItemCount(), 0);
    EXPECT_EQ(w->ComboBox3->ItemIndex(), -1);
    EXPECT_EQ(w->lbProgCNT->Caption(), "0");
}

TEST_F(FirmwareWindow, NoStatusLeadsToTheHardwarePath)
{
    // A port error says nothing about the bootloader, before or after the upload start; a bad page
    // size comes from a bootloader that prompted, which a programmer would not help; no answer at
    // all is the action's end's to decide.
    struct {
        bool started;
        const char* text;
        int error;
        int hw;
        bool freed;
    } cases[] = {
        { false, "Port /dev/ttyX9 error # No such device or address", 6, 0, true },
        { false, "Port /dev/ttyX9 error # No such file or directory", 2, 0, true },
        { false, "Port /dev/ttyX9 error # Permission denied", 13, 0, true },
        { true, "Port /dev/ttyX9 error # No such device or address", 6, 0, true },
        { true, "Port /dev/ttyX9 error # Input/output error", 5, 0, true },
        { true, "ERROR - Bad PageSize from BLS []", -101, 0, true },
        { false, "x - no response from BLS", -100, 0, false },
        { false, "WiFi Connected Success", 0, 0, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        fresh();
        ASSERT_NO_FATAL_FAILURE(enterServiceMode());
        w->cbComPort->SetText("/dev/ttyX9");
        w->SetupBootloader();
        w->btnUpload->SetEnabled(false);
        w->Memo3->Clear();
        if (c.started)
            w->QxBootload1UploadStart(1024);
        w->QxBootload1Status(c.text, c.error);
        EXPECT_EQ(w->hw, c.hw);
        EXPECT_EQ(w->btnUpload->Enabled(), c.freed);
    }
}

namespace {

// A pseudo-terminal the test holds: its slave is the port the window is given.
class Pty {
public:
    Pty()
    {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ >= 0 && grantpt(master_) == 0 && unlockpt(master_) == 0)
            name_ = ptsname(master_);
    }
    ~Pty()
    {
        if (held_ >= 0)
            close(held_);
        if (master_ >= 0)
            close(master_);
    }
    const std::string& name() const { return name_; }
    // Another program holds the port: opened in exclusive mode, or locked as this program locks it.
    bool holdExclusive() { return hold() && ioctl(held_, TIOCEXCL) == 0; }
    bool holdLocked() { return hold() && flock(held_, LOCK_EX | LOCK_NB) == 0; }

private:
    bool hold()
    {
        held_ = open(name_.c_str(), O_RDWR | O_NOCTTY);
        return held_ >= 0;
    }
    int master_ = -1;
    int held_ = -1;
    std::string name_;
};

// File modes and exclusive mode deny nothing to root: as root, the process acts as nobody meanwhile
// (the saved id stays, so the end gives the privileges back).
class AsUnprivileged {
public:
    AsUnprivileged()
    {
        if (geteuid() == 0)
            dropped_ = setresuid(static_cast<uid_t>(-1), 65534, 0) == 0;
    }
    ~AsUnprivileged()
    {
        if (dropped_) {
            EXPECT_EQ(setresuid(static_cast<uid_t>(-1), 0, 0), 0);
        }
    }
    bool ok() const { return geteuid() != 0; }

private:
    bool dropped_ = false;
};

} // namespace

TEST_F(FirmwareWindow, APortThatCannotBeOpenedIsReportedWithItsReason)
{
    struct Case {
        const char* name;
        std::function<std::string(Pty&)> port; // answers the port's name; empty: the set-up failed
        bool unprivileged; // the program tries the port without root's privileges
        int code;
        const char* reason;
    };
    const std::vector<Case> cases = {
        { "missing", [&](Pty&) { return dir.file("no-such-tty"); }, false, ENOENT,
            "No such file or directory" },
        { "held in exclusive mode",
            [](Pty& pty) {
                chmod(pty.name().c_str(), 0666);
                return pty.holdExclusive() ? pty.name() : std::string();
            },
            true, EBUSY, "Device or resource busy" },
        { "locked by another instance",
            [](Pty& pty) { return pty.holdLocked() ? pty.name() : std::string(); }, false, ErrAlreadyOwned,
            "Port owned by other process" },
        { "without permission",
            [](Pty& pty) { return chmod(pty.name().c_str(), 0) == 0 ? pty.name() : std::string(); }, true,
            EACCES, "Permission denied" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        w->realHW = true;
        w->ProgrammerList->Add("BRV-USBASP"); // a programmer is there: still nothing is offered
        w->RemoveProgrammer("no such programmer");
        answer = IDNO;
        Pty pty;
        ASSERT_FALSE(pty.name().empty());
        const std::string port = c.port(pty);
        ASSERT_FALSE(port.empty()) << strerror(errno);
        ASSERT_NO_FATAL_FAILURE(enterServiceMode());
        w->cbComPort->SetText(port);
        {
            std::optional<AsUnprivileged> unprivileged;
            if (c.unprivileged) {
                unprivileged.emplace();
                ASSERT_TRUE(unprivileged->ok());
            }
            click(w->btnUpload);
            ASSERT_TRUE(testenv::waitUntil([&] { return hasLine("Upload ERROR"); }, 30s)) << joined();
        }
        const std::string expected
            = "err#" + std::to_string(c.code) + " Port " + port + " error # " + c.reason;
        EXPECT_TRUE(hasLine(expected)) << joined();
        EXPECT_EQ(w->hw, 0);
        EXPECT_TRUE(boxes.empty());
        EXPECT_TRUE(w->btnUpload->Enabled());
        EXPECT_EQ(w->lbUploadStat1->Caption(), "Upload ERROR");
    }

    // The same window with a port whose bootloader does not answer: the hardware path is offered.
    fresh();
    w->realHW = true;
    w->ProgrammerList->Add("BRV-USBASP");
    w->RemoveProgrammer("no such programmer");
    answer = IDNO;
    SimProcess sim("bootsim.py", { "--pty", "--mode", "silent" });
    ASSERT_TRUE(sim.Started());
    ASSERT_NO_FATAL_FAILURE(enterServiceMode());
    w->cbComPort->SetText(sim.Ready().at(1));
    click(w->btnUpload);
    ASSERT_TRUE(testenv::waitUntil([&] { return hasLine("Upload HW - user abort"); }, 30s)) << joined();
    EXPECT_EQ(w->hw, 1);
    EXPECT_EQ(boxes,
        (std::vector<std::pair<std::string, std::string>> {
            { "Would you like upload BLS with hardware programmer, and set Fusebits ?", "Question" } }));
    EXPECT_FALSE(hasLineStarting("err#")) << joined();
}

// A bad page size from the bootloader: one line in the log, the upload's end, and no programmer.
TEST_F(FirmwareWindow, ABadPageSizeIsLoggedOnceAndOffersNoProgrammer)
{
    w->realHW = true;
    w->ProgrammerList->Add("BRV-USBASP");
    w->RemoveProgrammer("no such programmer");
    choose(w->rbM644P);
    ASSERT_NO_FATAL_FAILURE(enterServiceMode());
    SimProcess sim("bootsim.py", { "--pty", "--mode", "bad-page" });
    ASSERT_TRUE(sim.Started());
    w->cbComPort->SetText(sim.Ready().at(1));
    click(w->btnUpload);
    ASSERT_TRUE(testenv::waitUntil([&] { return hasLine("Upload ERROR"); }, 30s)) << joined();
    const std::vector<std::string> lines = logLines();
    EXPECT_EQ(std::count_if(
                  lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("err#", 0) == 0; }),
        1);
    EXPECT_TRUE(hasLine("err#-101 ERROR - Bad PageSize from BLS [BLS&0,F800,atmega644p,20000000,1.0]"))
        << joined();
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(w->hw, 0);
    EXPECT_TRUE(w->btnUpload->Enabled());
}

TEST_F(FirmwareWindow, HardwarePathTriggersOnTheSimulatedBootloader)
{
    struct Case {
        const char* name;
        std::vector<std::string> simArgs; // empty: no port at all
        int hw;
        std::string lastStep;
        std::string errPrefix; // a log line that starts so; empty for none
    };
    const std::vector<Case> cases = {
        { "a port that cannot be opened", {}, 0, "Upload ERROR", "err#2 Port " },
        { "-101 from the bootloader", { "--mode", "bad-page" }, 0, "Upload ERROR", "err#-101 " },
        { "no response from BLS", { "--mode", "silent" }, 1, "BLS error", "" },
        // The bootloader stops reading while the pages fill the line; then the line goes away under
        // a page send. The same port error text as above, but after the upload start; with the line
        // gone nothing can end the bootloader's session.
        { "a terminal closed during the page transfer", { "--mode", "hangup", "--noise", "400" }, 0,
            kSessionNotEndedStatus, "err#5 Port " },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        choose(w->rbM644P);
        ASSERT_NO_FATAL_FAILURE(enterServiceMode());
        std::unique_ptr<SimProcess> sim;
        std::string port = dir.file("no-such-tty");
        if (!c.simArgs.empty()) {
            std::vector<std::string> args { "--pty" }; // an ATmega644P in the default dialect
            args.insert(args.end(), c.simArgs.begin(), c.simArgs.end());
            sim = std::make_unique<SimProcess>("bootsim.py", args);
            ASSERT_TRUE(sim->Started());
            port = sim->Ready().at(1);
        }
        w->cbComPort->SetText(port);
        if (c.simArgs.size() > 1 && c.simArgs[1] == "hangup") {
            // More than the line holds while nobody reads it, and still short of the boot section.
            const std::string big(60000, '\x42');
            plat::TMemoryStream s;
            s.WriteBuffer(big.data(), static_cast<int64_t>(big.size()));
            w->bxStorage1->ItemByName("TESSALY_m644p.bin")->LoadFromStream(&s);
        }
        const auto t0 = std::chrono::steady_clock::now();
        click(w->btnUpload);
        ASSERT_TRUE(testenv::waitUntil([&] { return hasLine(c.lastStep); }, 30s)) << joined();
        EXPECT_EQ(w->hw, c.hw) << joined();
        EXPECT_EQ(w->lbUploadStat1->Caption(), c.lastStep);
        if (c.simArgs.empty()) {
            EXPECT_GE(std::chrono::steady_clock::now() - t0, 1000ms); // three attempts, 500 ms apart
        }
        if (!c.errPrefix.empty()) {
            EXPECT_TRUE(hasLineStarting(c.errPrefix)) << joined();
        } else {
            EXPECT_FALSE(hasLineStarting("err#")) << joined();
        }
        // After no answer at all the hardware path owns the button; every error status frees it.
        EXPECT_EQ(w->btnUpload->Enabled(), c.lastStep != "BLS error");
    }
}

TEST_F(FirmwareWindow, ProgrammerToolIsUnpackedIntoThePrivateFolder)
{
    namespace fs = std::filesystem;
    // A folder of the window's own inside the program's temporary folder.
    EXPECT_EQ(fs::path(w->HardwarePath().avrdude_path).parent_path().parent_path().parent_path(),
        fs::path(tmp.path()));
    EXPECT_EQ(
        fs::status(w->HardwarePath().avrdude_path).permissions() & fs::perms::all, fs::perms::owner_all);
    const std::string conf = testenv::readFile(w->HardwarePath().avrdude_path + "programmer.conf");
    EXPECT_NE(conf.find("programmer"), std::string::npos);
    EXPECT_EQ(conf.size(), 674u);
    EXPECT_FALSE(fs::exists(w->HardwarePath().avrdude_path + "avrdude.unpack"));
    // Only what the tool reads stays: the archive is gone once unpacked.
    EXPECT_FALSE(fs::exists(w->HardwarePath().avrdude_path + "avrdude.zip"));
    EXPECT_TRUE(boxes.empty());

    // A second window unpacks into a folder of its own; each folder goes with its window, with what
    // the hardware path wrote there.
    const std::string first = w->HardwarePath().avrdude_path;
    TestWindow second(nullptr);
    second.AfterConstruction();
    EXPECT_NE(second.HardwarePath().avrdude_path, first);
    EXPECT_EQ(testenv::readFile(second.HardwarePath().avrdude_path + "programmer.conf"), conf);
    testenv::writeFile(first + "BLSm644P.hex", ":00000001FF\n");
    w.reset();
    EXPECT_FALSE(fs::exists(first));
    EXPECT_TRUE(fs::exists(second.HardwarePath().avrdude_path + "programmer.conf"));
}

// With no programmer listed the hardware path says so and hands "UPLOAD" back, instead of leaving
// the user with a disabled button after "BLS error".
TEST_F(FirmwareWindow, HardwarePathWithoutAProgrammerSaysSoAndFreesTheUploadButton)
{
    class PlainHw : public TfrmFirmwareUpload {
    public:
        using TfrmFirmwareUpload::ProgramBootloaderHW;
        using TfrmFirmwareUpload::TfrmFirmwareUpload;
    };
    w.reset();
    auto plain = std::make_unique<PlainHw>(nullptr);
    plain->AfterConstruction();
    boxes.clear();
    ASSERT_EQ(plain->ComboBox3->ItemCount(), 0);
    plain->btnUpload->SetEnabled(false);
    plain->ProgramBootloaderHW();
    const std::vector<std::pair<std::string, std::string>> expected { { "No available BRENVIK programmer",
        " BŁĄD !" } };
    EXPECT_EQ(boxes, expected);
    EXPECT_TRUE(plain->btnUpload->Enabled());
}
