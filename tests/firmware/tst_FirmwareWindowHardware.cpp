// The firmware window's hardware programming path: the question, the bootloader file, the tool's
// command lines, the FT232 resets, and the upload started again after a good run.
#include "FakeAvrDude.h"
#include "FakeFtdiChip.h"
#include "FirmwareWindowFixture.h"

#include "components/device/QxTools.h"
#include "firmware/AvrDudeCommands.h"
#include "firmware/FT232Reset.h"
#include "firmware/QxAvrDude.h"
#include "firmware/QxBootLoad.h"
#include "firmware/QxFT232a.h"
#include "platform/win/ChildProcess.h"
#include "platform/win/Process.h"

#include "LogCapture.h"
#include "ui/controls/DizProgressBar.h"

#include <filesystem>
#include <set>

using namespace std::chrono_literals;
using Args = std::vector<std::string>;

namespace {

// Records what the path asks of the FT232 component; the pulse keeps the message loop running for
// 40 ms, as the real one does.
class FakeFT232 : public IFT232Reset {
public:
    explicit FakeFT232(std::vector<std::string>& events)
        : FEvents(events)
    {
    }
    void SetCbusPinVal(uint8_t pin, uint8_t val) override
    {
        calls.push_back("cbus " + std::to_string(pin) + " " + std::to_string(val));
    }
    void ResetPulse(const std::string& aSerial, bool onepulse, uint8_t line) override
    {
        calls.push_back("pulse '" + aSerial + "' " + (onepulse ? "1" : "0") + " " + std::to_string(line));
        FEvents.push_back("pulse begins");
        DelayWithMessages(40);
        FEvents.push_back("pulse ends");
    }
    std::vector<std::string> calls;

private:
    std::vector<std::string>& FEvents;
};

class HardwarePath : public FirmwareWindow {
protected:
    void SetUp() override
    {
        FirmwareWindow::SetUp();
        w->realHW = true;
    }
    void renew()
    {
        fresh();
        w->realHW = true;
    }
    void listProgrammer(const std::string& name)
    {
        w->ProgrammerList->Add(name);
        w->ComboBox3->SetItems({ name });
        w->ComboBox3->SetItemIndex(0);
    }
    std::set<std::string> folderNames() const
    {
        std::set<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(w->HardwarePath().avrdude_path))
            names.insert(e.path().filename().string());
        return names;
    }
};

struct LineCase {
    const char* name;
    const char* part;
    const char* programmer;
    Args programmerArgs;
    Args fuseClock;
    Args flashClock;
};

void PrintTo(const LineCase& c, std::ostream* os)
{
    *os << c.name;
}

class AvrDudeLines : public ::testing::TestWithParam<LineCase> { };

} // namespace

// The Part's command lines with two changes: no -u (the tool refuses it) and the bootloader file by
// its full path as one argument; every run also reads the board's definition.
TEST_P(AvrDudeLines, ArgumentVectorsForEachChipAndProgrammer)
{
    const LineCase& c = GetParam();
    const TAvrDudeCommands lines
        = AvrDudeCommandLines(c.part, c.programmer, "/t m p/BLS.hex", "/t m p/programmer.conf");
    Args base { "-C", "+/t m p/programmer.conf", "-p", c.part, "-c" };
    base.insert(base.end(), c.programmerArgs.begin(), c.programmerArgs.end());
    Args fuse = base;
    fuse.insert(fuse.end(), c.fuseClock.begin(), c.fuseClock.end());
    fuse.insert(fuse.end(), { "-V", "-U", "lfuse:w:0xF7:m", "-U", "hfuse:w:0xDE:m", "-U", "efuse:w:0xFD:m" });
    Args flash = base;
    flash.insert(flash.end(), c.flashClock.begin(), c.flashClock.end());
    flash.insert(flash.end(), { "-V", "-U", "flash:w:/t m p/BLS.hex:i" });
    Args lock = base;
    lock.insert(lock.end(), { "-V", "-U", "lock:w:0x3C:m" });
    EXPECT_EQ(lines.Fuse, fuse);
    EXPECT_EQ(lines.Flash, flash);
    EXPECT_EQ(lines.Lock, lock);
}

INSTANTIATE_TEST_SUITE_P(HardwarePath, AvrDudeLines,
    ::testing::Values(
        LineCase { "M644pUsbasp", "atmega644p", "BRV-USBASP", { "USBASP" }, { "-B", "93" }, {} },
        LineCase {
            "M644pBoard", "atmega644p", "BRV-FT232R", { "BRV-FT232R", "-P", "ft0" }, { "-B", "2400" }, {} },
        LineCase { "M644pOther", "atmega644p", "Other", {}, { "-B", "93" }, {} },
        LineCase {
            "M1284pUsbasp", "atmega1284p", "BRV-USBASP", { "USBASP" }, { "-B", "93" }, { "-B", "0.5" } },
        LineCase { "M1284pBoard", "atmega1284p", "BRV-FT232R", { "BRV-FT232R", "-P", "ft0" },
            { "-B", "2400" }, { "-B", "0.5" } },
        LineCase { "M1284pOther", "atmega1284p", "Other", {}, { "-B", "93" }, { "-B", "0.5" } },
        LineCase { "M328pUsbasp", "atmega328p", "BRV-USBASP", { "USBASP" }, { "-B", "93" }, {} },
        LineCase {
            "M328pBoard", "atmega328p", "BRV-FT232R", { "BRV-FT232R", "-P", "ft0" }, { "-B", "2400" }, {} },
        LineCase { "M328pOther", "atmega328p", "Other", {}, { "-B", "93" }, {} },
        LineCase {
            "BothNamesIsAUsbasp", "atmega644p", "usbasp on ft232r", { "USBASP" }, { "-B", "93" }, {} }),
    [](const auto& row) { return std::string(row.param.name); });

// "BLS error" on a serial port, the board listed: the tool runs three times with its resets, then
// the upload starts again and goes through the bootloader simulator.
TEST_F(HardwarePath, AGoodRunOfTheBoardUploadsAgainThroughTheBootloader)
{
    FakeAvrDude fake;
    std::vector<std::string> events;
    FakeFT232 ft232(events);
    w->HardwarePath().FT232Reset = &ft232;
    const TOnAvrDudeActionEnd windowEnd = w->QxAvrDude1->OnActionEnd;
    w->QxAvrDude1->OnActionEnd = [&](plat::TObject* sender, TADaction act, int status) {
        events.push_back("end " + std::to_string(status));
        windowEnd(sender, act, status);
    };
    SimProcess sim("bootsim.py", { "--pty" }); // an ATmega644P
    ASSERT_TRUE(sim.Started());
    const std::string pty = sim.Ready().at(1);
    choose(w->rbM644P);
    ASSERT_NO_FATAL_FAILURE(enterServiceMode());
    w->cbComPort->SetText(pty);
    listProgrammer("BRV-FT232R");
    answer = plat::IDYES;
    w->btnUpload->SetEnabled(false); // as "BLS error" leaves it
    w->ProgramBootloaderHW();
    EXPECT_EQ(boxes,
        (std::vector<std::pair<std::string, std::string>> {
            { "Would you like upload BLS with hardware programmer, and set Fusebits ?", "Question" } }));
    EXPECT_EQ(logLines(), (Args { "Prepare BLS HW BRV-FT232R", "Upload BLS HW BRV-FT232R" }));
    EXPECT_EQ(w->pbarUpload->Level0Color(), 0xFF80FFu);

    ASSERT_TRUE(testenv::waitUntil([&] { return hasLine("Upload OK") || hasLine("Upload ERROR"); }, 60s))
        << joined();
    EXPECT_EQ(logLines(),
        (Args { "Serial port disconnected", "prepare upload " + pty, "upload ready", "uploading...",
            "Upload OK" }));
    EXPECT_EQ(w->hw, 1);
    EXPECT_TRUE(w->btnUpload->Enabled());

    const std::string hex = w->HardwarePath().avrdude_path + "BLSm644P.hex";
    const std::string conf = w->HardwarePath().avrdude_path + "programmer.conf";
    ASSERT_EQ(fake.count(), 3);
    const Args board { "-C", "+" + conf, "-p", "atmega644p", "-c", "BRV-FT232R", "-P", "ft0" };
    Args fuse = board;
    fuse.insert(fuse.end(),
        { "-B", "2400", "-V", "-U", "lfuse:w:0xF7:m", "-U", "hfuse:w:0xDE:m", "-U", "efuse:w:0xFD:m" });
    Args flash = board;
    flash.insert(flash.end(), { "-V", "-U", "flash:w:" + hex + ":i" });
    Args lock = board;
    lock.insert(lock.end(), { "-V", "-U", "lock:w:0x3C:m" });
    EXPECT_EQ(fake.args(1), fuse);
    EXPECT_EQ(fake.args(2), flash);
    EXPECT_EQ(fake.args(3), lock);

    // The file the tool was given is the stored bootloader, byte for byte.
    const std::string stored = testenv::readFile(std::string(FIRMWARE_STORED_DIR) + "/BLSm644p.hex");
    ASSERT_FALSE(stored.empty());
    EXPECT_TRUE(fake.hex(2) == stored);
    EXPECT_TRUE(testenv::readFile(hex) == stored);
    EXPECT_EQ(folderNames(), (std::set<std::string> { "programmer.conf", "BLSm644P.hex" }));

    // Four resets, each CBUS1 low, one 40 ms pulse on bit 7 of the active device, CBUS1 high; the
    // end of the run comes after the last one.
    std::vector<std::string> expectedCalls;
    std::vector<std::string> expectedEvents;
    for (int i = 0; i < 4; ++i) {
        expectedCalls.insert(expectedCalls.end(), { "cbus 1 1", "pulse '' 0 128", "cbus 1 0" });
        expectedEvents.insert(expectedEvents.end(), { "pulse begins", "pulse ends" });
    }
    expectedEvents.push_back("end 0");
    EXPECT_EQ(ft232.calls, expectedCalls);
    EXPECT_EQ(events, expectedEvents);
    w->HardwarePath().FT232Reset = w->QxFT232a;
}

// Every way out of the path that does not upload again hands "UPLOAD" back; of the tool's own words
// only its first error line is shown, as the cause.
TEST_F(HardwarePath, EachExitWithoutANewUploadFreesTheUploadButton)
{
    struct Case {
        const char* name;
        const char* programmer;
        int answer;
        const char* play;
        const char* box;
        const char* lastStep;
        int calls;
        const char* cause;
    };
    const Case cases[] = {
        { "no programmer", "", plat::IDYES, nullptr, "No available BRENVIK programmer", "status", 0,
            nullptr },
        { "user abort", "BRV-USBASP", plat::IDNO, nullptr,
            "Would you like upload BLS with hardware programmer, and set Fusebits ?",
            "Upload HW - user abort", 0, nullptr },
        { "tool failure", "BRV-USBASP", plat::IDYES,
            "echo 'avrdude: TOOLTEXT' >&2; echo 'avrdude error: cannot find USB device' >&2; exit 1\n",
            "Would you like upload BLS with hardware programmer, and set Fusebits ?",
            "BRV-USBASP upload error", 1, "programmer tool said: avrdude error: cannot find USB device" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        renew();
        FakeAvrDude fake;
        if (c.play)
            fake.play(1, c.play);
        if (*c.programmer)
            listProgrammer(c.programmer);
        answer = c.answer;
        bool marqueeWhileAsking = false;
        const plat::TMessageBoxHandler recording
            = plat::SetMessageBoxHandler([&](const std::string& text, const std::string& caption, int) {
                  boxes.emplace_back(text, caption);
                  marqueeWhileAsking = w->pbarUpload->Infinite() && w->pbarUpload->Animated();
                  return answer;
              });
        w->btnUpload->SetEnabled(false);
        w->ProgramBootloaderHW();
        ASSERT_TRUE(testenv::waitUntil([&] { return w->btnUpload->Enabled(); }, 30s)) << joined();
        plat::SetMessageBoxHandler(recording);
        ASSERT_FALSE(boxes.empty());
        EXPECT_EQ(boxes.front().first, c.box);
        EXPECT_EQ(w->lbUploadStat1->Caption(), c.lastStep);
        if (std::string(c.lastStep) != "status") {
            EXPECT_TRUE(hasLine(c.lastStep)) << joined();
            EXPECT_TRUE(marqueeWhileAsking);
        }
        EXPECT_FALSE(w->pbarUpload->Infinite());
        EXPECT_TRUE(w->pbarUpload->Stacked());
        EXPECT_EQ(joined().find("TOOLTEXT"), std::string::npos);
        if (c.cause) {
            // The cause, then what the chip was left with.
            const Args lines = logLines();
            ASSERT_GE(lines.size(), 2u);
            EXPECT_EQ(lines[lines.size() - 2], c.cause) << joined();
            EXPECT_EQ(lines.back(), FirmwareWindowTexts::ProgrammerWrittenText(0)) << joined();
        }
        EXPECT_TRUE(testenv::staysQuiet([&] { return !w->QxAvrDude1->Running(); }));
        EXPECT_EQ(fake.count(), c.calls);
    }
}

// While the tool the path started holds the chip, "UPLOAD" stays off: an upload then would reset the
// chip under the programmer and clear the log. (Only a bootloader that never answered leads there.)
TEST_F(HardwarePath, UploadStaysOffWhileTheToolRuns)
{
    const struct {
        const char* mode;
        const char* step; // what the bootloader's answer leaves on the status line
    } cases[] = { { "silent", "BLS error" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        renew();
        FakeAvrDude fake;
        fake.play(1, "wait_for go\nexit 1\n");
        SimProcess sim("bootsim.py", { "--pty", "--mode", c.mode });
        ASSERT_TRUE(sim.Started());
        choose(w->rbM644P);
        ASSERT_NO_FATAL_FAILURE(enterServiceMode());
        w->cbComPort->SetText(sim.Ready().at(1));
        listProgrammer("BRV-USBASP");
        answer = plat::IDYES;
        click(w->btnUpload);
        ASSERT_TRUE(testenv::waitUntil([&] { return fake.count() == 1 && hasLine(c.step); }, 30s))
            << joined();
        EXPECT_TRUE(testenv::staysQuiet([&] { return !w->btnUpload->Enabled(); }));
        fake.open("go");
        ASSERT_TRUE(testenv::waitUntil([&] { return hasLine("BRV-USBASP upload error"); }, 30s)) << joined();
        EXPECT_TRUE(w->btnUpload->Enabled());
        EXPECT_EQ(fake.count(), 1);
    }
}

// Why the path failed is the log's line after its step: the tool not found (with the path tried),
// or the bootloader file that could not be written, with the system's reason.
TEST_F(HardwarePath, TheCauseOfAFailureIsLogged)
{
    namespace fs = std::filesystem;
    const std::string plainFile = dir.file("plain");
    testenv::writeFile(plainFile, "");
    const struct {
        const char* name;
        std::string tool; // $TESSALY_AVRDUDE, when set
        std::string folder; // the tool's folder, when not the window's own
        bool diskFull; // the bootloader file leads to /dev/full
        std::string cause;
    } cases[] = {
        { "tool missing", dir.file("no-avrdude"), "", false,
            "programmer tool not found: " + dir.file("no-avrdude") },
        { "folder missing", "", dir.file("gone") + "/", false,
            "bootloader file " + dir.file("gone") + "/BLSm644P.hex cannot be written: Cannot create file \""
                + dir.file("gone") + "/BLSm644P.hex\". No such file or directory" },
        { "folder is a file", "", plainFile + "/", false,
            "bootloader file " + plainFile + "/BLSm644P.hex cannot be written: Cannot create file \""
                + plainFile + "/BLSm644P.hex\". Not a directory" },
        { "disk full", "", "", true,
            "bootloader file {folder}BLSm644P.hex cannot be written: Stream write error: No space left on "
            "device" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        renew();
        FakeAvrDude fake;
        std::unique_ptr<testenv::ScopedEnv> tool;
        if (!c.tool.empty())
            tool = std::make_unique<testenv::ScopedEnv>("TESSALY_AVRDUDE", c.tool);
        if (!c.folder.empty())
            w->HardwarePath().avrdude_path = c.folder;
        std::string cause = c.cause;
        if (c.diskFull) {
            fs::create_symlink("/dev/full", w->HardwarePath().avrdude_path + "BLSm644P.hex");
            cause.replace(cause.find("{folder}"), 8, w->HardwarePath().avrdude_path);
        }
        choose(w->rbM644P);
        listProgrammer("BRV-USBASP");
        answer = plat::IDYES;
        w->btnUpload->SetEnabled(false);
        w->ProgramBootloaderHW();
        ASSERT_TRUE(testenv::waitUntil([&] { return w->btnUpload->Enabled(); }, 30s)) << joined();
        const Args lines = logLines();
        const auto error = std::find(lines.begin(), lines.end(), "BRV-USBASP upload error");
        ASSERT_NE(error, lines.end()) << joined();
        ASSERT_NE(error + 1, lines.end()) << joined();
        EXPECT_EQ(*(error + 1), cause);
        EXPECT_EQ(fake.count(), 0);
    }
}

// "Cancel" shows beside "UPLOAD" while the tool runs; it asks first (Return lets the tool go on),
// then ends a tool that hangs, and the path ends as failed with "UPLOAD" back, no process left and
// the log saying what the chip holds.
TEST_F(HardwarePath, CancelAsksThenStopsAHangingToolAndSaysWhatWasWritten)
{
    const struct {
        const char* name;
        int hangingCall; // 1 the fuses, 2 the flash
        std::string written;
    } cases[] = {
        { "in the fuse step", 1, "nothing written for certain: run the hardware path again" },
        { "in the flash step", 2, "fuses written, bootloader not: run the hardware path again" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        renew();
        FakeAvrDude fake;
        fake.play(c.hangingCall, "exec sleep 1000\n");
        choose(w->rbM644P);
        listProgrammer("BRV-USBASP");
        answer = plat::IDYES;
        EXPECT_FALSE(w->btnCancelTool->Visible());
        w->btnUpload->SetEnabled(false);
        w->ProgramBootloaderHW();
        ASSERT_TRUE(testenv::waitUntil([&] { return fake.pid(c.hangingCall) > 0; }, 30s));
        EXPECT_TRUE(w->btnCancelTool->Visible());
        EXPECT_FALSE(w->btnUpload->Enabled());
        boxes.clear();
        answer = plat::IDNO;
        click(w->btnCancelTool);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].first, FirmwareWindowTexts::StopToolQuestion);
        EXPECT_TRUE(testenv::staysQuiet([&] { return w->QxAvrDude1->Running(); }));
        answer = plat::IDYES;
        click(w->btnCancelTool);
        ASSERT_TRUE(testenv::waitUntil([&] { return w->btnUpload->Enabled(); }, 30s)) << joined();
        EXPECT_TRUE(FakeAvrDude::gone(fake.pid(c.hangingCall)));
        EXPECT_FALSE(w->btnCancelTool->Visible());
        EXPECT_FALSE(w->QxAvrDude1->Running());
        const Args lines = logLines();
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(lines[lines.size() - 3], "BRV-USBASP upload error");
        EXPECT_EQ(lines[lines.size() - 2], "programmer tool stopped by the user");
        EXPECT_EQ(lines.back(), c.written);
        EXPECT_EQ(fake.count(), c.hangingCall);
    }
}

// A close while the programmer writes asks first; Return waits for the run, and the program closes
// after it without starting an upload; Yes stops it and the log says what the chip holds.
TEST_F(HardwarePath, ACloseDuringTheRunAsksAndNeverCutsItUnasked)
{
    const struct {
        const char* name;
        int answer;
        std::string last;
    } cases[] = {
        { "wait", plat::IDNO, "Bootloader written - upload the firmware at the next start" },
        { "stop", plat::IDYES, "fuses written, bootloader not: run the hardware path again" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        renew();
        FakeAvrDude fake;
        fake.play(2, "wait_for go\n");
        choose(w->rbM644P);
        listProgrammer("BRV-USBASP");
        answer = plat::IDYES;
        w->ProgramBootloaderHW();
        ASSERT_TRUE(testenv::waitUntil([&] { return fake.pid(2) > 0; }, 30s));
        boxes.clear();
        answer = c.answer;
        bool closed = false;
        w->OnClose = [&](plat::TObject*, plat::TCloseAction&) { closed = true; };
        w->Close();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].first, FirmwareWindowTexts::StopToolOnCloseQuestion);
        EXPECT_FALSE(closed);
        if (c.answer == plat::IDNO) {
            EXPECT_TRUE(testenv::staysQuiet([&] { return w->QxAvrDude1->Running() && !closed; }));
            fake.open("go");
        }
        ASSERT_TRUE(testenv::waitUntil([&] { return closed; }, 30s)) << joined();
        EXPECT_FALSE(w->QxAvrDude1->Running());
        EXPECT_EQ(logLines().back(), c.last) << joined();
        EXPECT_EQ(fake.count(), c.answer == plat::IDNO ? 3 : 2);
        EXPECT_EQ(boxes.size(), 1u) << "no second question";
        EXPECT_FALSE(w->QxBootload1->Busy()) << "no upload after a close";
    }
}

// A temporary folder that cannot be made: the start says so in the log (no box), and goes on.
TEST(FirmwareWindowUnpacking, AFolderThatCannotBeMadeIsNamedWithItsReason)
{
    testenv::TempDir tmp;
    testenv::writeFile(tmp.file("plain"), "");
    testenv::ScopedEnv tmpdir("TMPDIR", tmp.file("plain") + "/sub");
    int boxes = 0;
    const plat::TMessageBoxHandler old
        = plat::SetMessageBoxHandler([&](const std::string&, const std::string&, int) {
              ++boxes;
              return plat::IDOK;
          });
    {
        TfrmFirmwareUpload w(nullptr);
        w.AfterConstruction();
        const std::string log = w.Memo3->Text();
        EXPECT_EQ(log.rfind("programmer tool not unpacked: no temporary folder can be made: "
                          + tmp.file("plain") + "/sub/",
                      0),
            0u)
            << log;
        EXPECT_NE(log.find("Not a directory"), std::string::npos) << log;
    }
    EXPECT_EQ(boxes, 0);
    plat::SetMessageBoxHandler(old);
}

// Debian's avrdude reads the stored definition of the board: a run fails for the missing device,
// never for an unknown programmer id.
TEST_F(HardwarePath, TheStoredDefinitionGivesTheRealToolTheBoardsProgrammerId)
{
    const std::string tool = plat::FindOnPath("avrdude");
    if (tool.empty())
        GTEST_SKIP() << "avrdude is not installed";
    TQxAvrDude dude(nullptr);
    std::string console;
    int status = 1;
    dude.OnConsole = [&](plat::TObject*, const std::string& text) { console += text; };
    dude.OnActionEnd = [&](plat::TObject*, TADaction, int s) { status = s; };
    dude.AvrDudePathName = tool;
    dude.AvrFuseBits = { "-C", "+" + w->HardwarePath().avrdude_path + "programmer.conf", "-p", "atmega644p",
        "-c", "BRV-FT232R", "-P", "usb:TESSALY-NO-SUCH-SERIAL", "-B", "2400", "-V", "-U", "lfuse:w:0xF7:m" };
    dude.AVRDUDE_START("", {});
    ASSERT_TRUE(testenv::waitUntil([&] { return status != 1; }, 60s));
    EXPECT_EQ(status, -1);
    EXPECT_NE(console.find("avrdude error: "), std::string::npos) << console;
    EXPECT_NE(console.find("BRV-FT232R"), std::string::npos) << console;
    EXPECT_EQ(console.find("cannot find programmer id"), std::string::npos) << console;
}

// The reset the runner asks for, through the window's own FT232 component on a fake chip: CBUS1
// low, bit 7 low for the pause and then high, CBUS1 high again.
namespace {

class BoardReset : public FirmwareWindow { };

TEST_F(BoardReset, WindowResetDrivesTheBoardThroughTheFt232Component)
{
    FakeChipScope scope;
    FakeFtdiChip& chip = *scope.chip;
    chip.setDevices({ FakeFtdiChip::ft232r("A1", "/dev/ttyUSB0") });
    ASSERT_EQ(w->HardwarePath().FT232Reset, w->QxFT232a);
    ASSERT_TRUE(testenv::waitUntil([&] {
        w->QxFT232a->DevicesChanged();
        return w->QxFT232a->ActiveSerial() == "A1";
    }));
    ASSERT_TRUE(testenv::waitUntil([&] { return w->ComboBox3->ItemCount() == 1; }));
    EXPECT_EQ(w->ComboBox3->Item(0), "BRV-FT232R");
    chip.clearCalls();

    w->HardwarePath().ResetBoard();

    std::vector<std::pair<int, int>> modes;
    for (const FakeFtdiChip::Call& c : chip.callsNamed("bitMode"))
        modes.emplace_back(c.bytes[0], c.bytes[1]);
    ASSERT_GE(modes.size(), 4u);
    EXPECT_EQ(modes.front(), std::make_pair(0xF0, 0x20));
    EXPECT_EQ(modes[1], std::make_pair(128, 1));
    EXPECT_EQ(modes.back(), std::make_pair(0xF2, 0x20));
    const std::vector<FakeFtdiChip::Call> writes = chip.callsNamed("write");
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0].bytes, std::vector<uint8_t> { 0 });
    EXPECT_EQ(writes[1].bytes, std::vector<uint8_t> { 128 });
    EXPECT_GE(writes[1].at - writes[0].at, 40ms);
}

} // namespace

TEST(AvrDudeCommandLine, TheLoggedLineQuotesEachArgumentAndReadsBack)
{
    const struct {
        const char* name;
        Args args;
        const char* line;
    } cases[] = {
        { "plain", { "-p", "atmega644p" }, R"("/usr/bin/avrdude" "-p" "atmega644p")" },
        { "blanks", { "-C", "+/t m p/programmer.conf" },
            R"("/usr/bin/avrdude" "-C" "+/t m p/programmer.conf")" },
        { "quotes", { "flash:w:/a\"b/\"\"c.hex:i" }, R"("/usr/bin/avrdude" "flash:w:/a""b/""""c.hex:i")" },
        { "backslashes", { "C:\\x\\", "\\\"" }, R"("/usr/bin/avrdude" "C:\x\" "\""")" },
        { "empty", { "", " " }, R"("/usr/bin/avrdude" "" " ")" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string line = QuotedCommandLine("/usr/bin/avrdude", c.args);
        EXPECT_EQ(line, c.line);
        Args whole { "/usr/bin/avrdude" };
        whole.insert(whole.end(), c.args.begin(), c.args.end());
        EXPECT_EQ(plat::SplitCommandLine(line), whole);
    }
}

// The private folder's name reaches the tool whole, whatever it holds: each argument the fake tool
// receives is the one the path built, and the log shows each argument quoted.
TEST_F(HardwarePath, AFolderWithBlanksQuotesAndBackslashesReachesTheToolWhole)
{
    namespace fs = std::filesystem;
    const char* const folders[] = { "with blanks", "a\"quote", "back\\slash\\", "all \" \\ of \"\" them" };
    for (const char* name : folders) {
        SCOPED_TRACE(name);
        renew();
        FakeAvrDude fake;
        fake.play(3, "exit 1\n"); // the lock step fails: the path ends without a new upload
        const std::string folder = (fs::path(dir.path()) / name).string() + "/";
        fs::create_directories(folder);
        w->HardwarePath().avrdude_path = folder;
        choose(w->rbM644P);
        listProgrammer("BRV-USBASP");
        answer = plat::IDYES;
        testenv::LogCapture log;
        w->ProgramBootloaderHW();
        ASSERT_TRUE(testenv::waitUntil([&] { return hasLine("BRV-USBASP upload error"); }, 30s)) << joined();
        ASSERT_EQ(fake.count(), 3);
        const Args base { "-C", "+" + folder + "programmer.conf", "-p", "atmega644p", "-c", "USBASP" };
        const auto with = [&base](const Args& step) {
            Args all = base;
            all.insert(all.end(), step.begin(), step.end());
            return all;
        };
        const Args expected[] = {
            with(
                { "-B", "93", "-V", "-U", "lfuse:w:0xF7:m", "-U", "hfuse:w:0xDE:m", "-U", "efuse:w:0xFD:m" }),
            with({ "-V", "-U", "flash:w:" + folder + "BLSm644P.hex:i" }),
            with({ "-V", "-U", "lock:w:0x3C:m" }),
        };
        const std::vector<std::string> logged = log.lines("programmer tool: ");
        ASSERT_EQ(logged.size(), 3u);
        for (int call = 1; call <= 3; ++call) {
            SCOPED_TRACE(call);
            const Args& want = expected[call - 1];
            const Args got = fake.args(call);
            ASSERT_EQ(got.size(), want.size());
            for (size_t i = 0; i < want.size(); ++i)
                EXPECT_EQ(got[i], want[i]) << "argument " << i;
            Args line { fake.program() };
            line.insert(line.end(), want.begin(), want.end());
            EXPECT_EQ(plat::SplitCommandLine(logged[static_cast<size_t>(call) - 1].substr(17)), line);
        }
        EXPECT_TRUE(fake.hex(2) == testenv::readFile(folder + "BLSm644P.hex"));
    }
}
