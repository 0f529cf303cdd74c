// The FT232 access component against a fake chip: scanning and its reports, device notices, the
// active device, CBUS pins, reset pulses, the EEPROM user area and clock output, and a component
// destroyed while its scan runs.
#include "FakeFtdiChip.h"

#include "firmware/QxFT232a.h"
#include "firmware/qxFT232LibA.h"

#include "TestEnv.h"
#include "TimeFactor.h"

#include <gtest/gtest.h>

#include <memory>

using namespace std::chrono_literals;
using plat::TFtDeviceNode;

namespace {

// One OnDetectUSB call, kept by value. The table is copied because the component goes on changing
// its own, and tests look at a report after later scans have run.
struct Report {
    bool inOut = false;
    int count = 0;
    std::string activeSerial;
    std::string newPort;
    TFTBrenvikDefListFlags list;
};

// Runs each test on a fresh fake chip and a fresh component whose reports are collected. The
// component starts inactive, so a test sets its devices first and then calls activate(). Tests
// that expect no report call SetActive themselves, since activate() would wait for one.
class QxFT232aTest : public ::testing::Test {
protected:
    void SetUp() override { make(); }
    // The handler appends to reports, which as the last member is destroyed first. Ending the
    // component here keeps a late report from reaching a vector that is gone.
    void TearDown() override { ft.reset(); }

    void make()
    {
        ft = std::make_unique<TQxFT232a>(nullptr);
        TQxFT232aTimings t;
        // Short, so that tests which count several rescans end quickly.
        t.RescanMs = 20;
        // How long after its own chip access the component ignores device notices. Long enough for
        // a test to send notices inside it, short enough to wait out.
        t.OwnAccessQuietMs = 300;
        ft->SetTimings(t);
        ft->OnDetectUSB = [this](plat::TObject*, bool inOut, TFTBrenvikDefListFlags& list, int& count,
                              std::string& active, const std::string& newPort) {
            reports.push_back({ inOut, count, active, newPort, list });
        };
    }
    // Scans from now on, and waits for the first report.
    bool activate()
    {
        ft->SetActive(true);
        // Holds only for the first report: once reports has an entry this returns at once. Use
        // changeAndReport() for later ones.
        return testenv::waitUntil([&] { return !reports.empty(); });
    }
    // A notice of some change, and the report it leads to.
    bool changeAndReport()
    {
        // Counted before the notice, so that a report already collected can't pass for the new
        // one. The notice is sent once; within the quiet time after the component's own chip
        // access it is dropped, and this returns false.
        const size_t before = reports.size();
        ft->DevicesChanged();
        return testenv::waitUntil([&] { return reports.size() > before; });
    }

    FakeChipScope scope;
    // Bound to the chip that scope owns, so scope must stay declared above it.
    FakeFtdiChip& chip = *scope.chip;
    std::unique_ptr<TQxFT232a> ft;
    std::vector<Report> reports;
};

TEST_F(QxFT232aTest, FirstScanMakesTheOnlyDeviceActiveAndReports)
{
    chip.setDevices({ FakeFtdiChip::ft232r("A50285BI", "/dev/ttyUSB0") });
    ASSERT_TRUE(activate());
    ASSERT_EQ(reports.size(), 1u);
    const Report& r = reports[0];
    EXPECT_FALSE(r.inOut);
    EXPECT_EQ(r.count, 1);
    EXPECT_EQ(r.activeSerial, "A50285BI");
    EXPECT_EQ(r.list[0].ComPort, "/dev/ttyUSB0");
    EXPECT_EQ(r.list[0].chip, "FT232R");
    EXPECT_EQ(r.list[0].Description, "FT232R USB UART");
    EXPECT_EQ(r.list[0].Active, 0);
    EXPECT_EQ(r.list[0].FTChipID, ""); // the scan opens nothing
    EXPECT_FALSE(ft->Waiting());
    EXPECT_TRUE(chip.callsNamed("open").empty());
    EXPECT_EQ(ft->GetActiveComPort(), "/dev/ttyUSB0");
    EXPECT_EQ(ft->GetActiveIDX(), 0);

    // After a notice the device stays active, and nothing more is scanned until the next one.
    ASSERT_TRUE(changeAndReport());
    EXPECT_EQ(reports.back().list[0].Active, 0);
    const int listings = chip.listings();
    // 200 ms is ten rescan intervals of 20 ms, so a component that still rescanned would have
    // listed the devices again by then.
    EXPECT_TRUE(testenv::staysQuiet([&] { return chip.listings() == listings; }, 200ms));
}

// A pass stops at the first device without a port and makes no report. With A1, B2 and C3 listed
// and B2 lacking its port, B2 is entered as unusable, C3 is never reached, and even A1 doesn't
// become active.
TEST_F(QxFT232aTest, DeviceWithoutPortIsUnusableAndRescannedUntilItHasOne)
{
    chip.setDevices({ FakeFtdiChip::ft232r("A1", "/dev/ttyUSB0"), FakeFtdiChip::ft232r("B2", ""),
        FakeFtdiChip::ft232r("C3", "/dev/ttyUSB2") });
    ft->SetActive(true);
    // No notice is sent here, so listings after the first come from the component's own rescans.
    ASSERT_TRUE(testenv::waitUntil([&] { return chip.listings() >= 3; }));
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(ft->List()[1].Active, 2);
    EXPECT_EQ(ft->List()[1].ComPort, "COM?");
    EXPECT_EQ(ft->List()[2].SerialNumber, ""); // not taken in that pass
    EXPECT_EQ(ft->ActiveSerial(), "");
    // The test may look while the rescan is pending or while the scan is running, so either state
    // counts.
    EXPECT_TRUE(ft->Waiting() || ft->Active()); // rescanning

    chip.setDevices({ FakeFtdiChip::ft232r("A1", "/dev/ttyUSB0"), FakeFtdiChip::ft232r("B2", "/dev/ttyUSB1"),
        FakeFtdiChip::ft232r("C3", "/dev/ttyUSB2") });
    // Again without a notice: the running rescans must find the port by themselves.
    ASSERT_TRUE(testenv::waitUntil([&] { return !reports.empty(); }));
    EXPECT_EQ(reports[0].count, 3);
    EXPECT_EQ(reports[0].list[2].SerialNumber, "C3");
    EXPECT_EQ(reports[0].activeSerial, "A1");
}

// A missing serial number holds back the report just as a missing port does, and the rescans go
// on.
TEST_F(QxFT232aTest, DeviceWithoutSerialNumberNeverReports)
{
    chip.setDevices({ FakeFtdiChip::ft232r("", "/dev/ttyUSB0") });
    ft->SetActive(true);
    ASSERT_TRUE(testenv::waitUntil([&] { return chip.listings() >= 3; }));
    EXPECT_TRUE(reports.empty());
    EXPECT_TRUE(ft->Waiting() || ft->Active()); // rescanning
}

// PortArrived only records the port. The next scan marks the entry with that port as
// JustDiscovered, and its report carries inOut and the port name.
TEST_F(QxFT232aTest, PortArrivalMarksTheNextReport)
{
    chip.setDevices({ FakeFtdiChip::ft232r("A1", "/dev/ttyUSB0") });
    ASSERT_TRUE(activate());
    chip.setDevices(
        { FakeFtdiChip::ft232r("A1", "/dev/ttyUSB0"), FakeFtdiChip::ft232r("B2", "/dev/ttyUSB1") });
    // Must come before the notice, so that the scan the notice starts already knows which port to
    // look for.
    ft->PortArrived("/dev/ttyUSB1");
    ASSERT_TRUE(changeAndReport());
    const Report& arrival = reports.back();
    EXPECT_TRUE(arrival.inOut);
    EXPECT_EQ(arrival.newPort, "/dev/ttyUSB1");
    EXPECT_EQ(arrival.count, 2);
    EXPECT_EQ(arrival.list[0].JustDiscovered, 0);
    EXPECT_EQ(arrival.list[1].JustDiscovered, 1);
    EXPECT_EQ(arrival.list[0].Active, 0); // the active device stays active

    // The mark lasts for one report: a second scan without a new arrival clears both inOut and
    // JustDiscovered.
    ASSERT_TRUE(changeAndReport());
    EXPECT_FALSE(reports.back().inOut);
    EXPECT_EQ(reports.back().list[1].JustDiscovered, 0);
}

// The comparison heeds case: ttyusb0 and ttyUSB0 are two different ports.
TEST_F(QxFT232aTest, AwaitedPortIsComparedAsTheHostNamesIt)
{
    chip.setDevices({ FakeFtdiChip::ft232r("A1", "/dev/ttyUSB0") });
    ASSERT_TRUE(activate());
    ft->PortArrived("/dev/ttyusb0"); // another name: not this device's port
    ASSERT_TRUE(changeAndReport());
    EXPECT_EQ(reports.back().list[0].JustDiscovered, 0);
}

TEST_F(QxFT232aTest, TableTakesTheFirst21Devices)
{
    std::vector<TFtDeviceNode> many;
    for (int i = 0; i < 25; ++i)
        many.push_back(FakeFtdiChip::ft232r("S" + std::to_string(i), "/dev/ttyUSB" + std::to_string(i)));
    chip.setDevices(many);
    ASSERT_TRUE(activate());
    // Of the 25 devices S0 to S24, entries 0 to 20 are filled and S21 to S24 are left out. The
    // report still comes, with the capped count.
    EXPECT_EQ(reports[0].count, kFTListSize);
    EXPECT_EQ(reports[0].list[20].SerialNumber, "S20");
}

// In the table, Active is 0 for the active device, 1 for a usable one that isn't active and 2 for
// an unusable one. An unknown serial number is refused and leaves these marks as they were.
TEST_F(QxFT232aTest, ActiveSerialEdgeCases)
{
    chip.setDevices(
        { FakeFtdiChip::ft232r("A1", "/dev/ttyUSB0"), FakeFtdiChip::ft232r("B2", "/dev/ttyUSB1") });
    ASSERT_TRUE(activate());
    const TFTBrenvikDefListFlags before = ft->List();
    EXPECT_FALSE(ft->SetActiveSerial("ZZ"));
    EXPECT_EQ(ft->List()[0].Active, before[0].Active);
    EXPECT_EQ(ft->List()[1].Active, before[1].Active);
    EXPECT_EQ(ft->ActiveSerial(), "A1");

    EXPECT_TRUE(ft->SetActiveSerial("B2"));
    EXPECT_EQ(ft->List()[0].Active, 1);
    EXPECT_EQ(ft->List()[1].Active, 0);
    EXPECT_EQ(ft->GetActiveIDX(), 1);
    EXPECT_EQ(ft->GetActiveComPort(), "/dev/ttyUSB1");
    EXPECT_EQ(ft->GetActiveLocation(), 0x12u);

    // Every device gone: the active serial is kept, but no entry carries it.
    chip.setDevices({});
    ASSERT_TRUE(changeAndReport());
    EXPECT_EQ(reports.back().count, 0);
    // Unlike a pass that meets a device without a port, which clears the active serial, an empty
    // list keeps it. Callers must therefore expect a serial number together with index -1 and port
    // "COM?".
    EXPECT_EQ(ft->ActiveSerial(), "B2");
    EXPECT_EQ(ft->GetActiveComPort(), "COM?");
    EXPECT_EQ(ft->GetActiveIDX(), -1);
    EXPECT_EQ(ft->GetActiveDescription(), "");
}

// The scan leaves the chip ID out because reading it means opening the device. The first request
// opens the chip, reads the ID as eight hex digits and closes it again; a second request is
// answered without another read.
TEST_F(QxFT232aTest, ChipIdIsReadOnDemand)
{
    chip.setDevices({ FakeFtdiChip::ft232r("A1", "/dev/ttyUSB0") });
    chip.chipIds["A1"] = 0x1A2B3C4D;
    ASSERT_TRUE(activate());
    EXPECT_EQ(ft->GetActiveChipID(), "1A2B3C4D");
    EXPECT_EQ(chip.callsNamed("chipId").size(), 1u);
    EXPECT_EQ(ft->GetActiveChipID(), "1A2B3C4D"); // kept until the next scan
    EXPECT_EQ(chip.callsNamed("chipId").size(), 1u);
    EXPECT_EQ(plat::TD2XX::Instance().Handle(), 0u);
}

TEST_F(QxFT232aTest, NoticesOfItsOwnAccessAreNotDeviceChanges)
{
    chip.setDevices({ FakeFtdiChip::ft232r("A1", "/dev/ttyUSB0") });
    ASSERT_TRUE(activate());
    // Starts the 300 ms quiet time. Both notices below must arrive within it, and neither may
    // start a scan or be remembered as a new port.
    ft->SetCbusPinVal(1, 1); // the tty leaves and comes back
    ft->PortArrived("/dev/ttyUSB0");
    ft->DevicesChanged();
    EXPECT_FALSE(ft->Waiting());
    EXPECT_EQ(ft->NewPort(), "");
    // Later notices count again.
    ASSERT_TRUE(testenv::waitUntil(
        [&] {
            // Sent again on each try, because a notice inside the quiet time is dropped and not
            // kept for later.
            ft->DevicesChanged();
            return ft->Waiting();
        },
        5s));
}

// Each bit-mode call as "mask/mode".
std::vector<std::pair<int, int>> bitModes(FakeFtdiChip& chip)
{
    std::vector<std::pair<int, int>> modes;
    for (const FakeFtdiChip::Call& c : chip.callsNamed("bitMode"))
        modes.emplace_back(c.bytes[0], c.bytes[1]);
    return modes;
}

// SetCbusPinVal works against the pin level: 0 drives the pin high, 1 drives it low. The other
// pins keep their cached levels, since each call sets all four at once.
TEST_F(QxFT232aTest, CbusPinValueOneDrivesLowAndKeepsTheOtherPins)
{
    chip.setDevices({ FakeFtdiChip::ft232r("A1", "/dev/ttyUSB0") });
    ASSERT_TRUE(activate());
    chip.pins = 0x0D; // cached by a user-area read: pins 0, 2 and 3 high
    // Fills the cache the next calls build on; a fresh component starts from 0, as the 0xF0 in
    // BoardResetSequence shows.
    ft->ReadFTUserData();
    chip.clearCalls();
    ft->SetCbusPinVal(1, 0);
    ft->SetCbusPinVal(1, 1);
    // The high nibble makes all four pins outputs, the low nibble holds their levels. From 0x0D,
    // pin 1 high gives 0x0F and so 0xFF; pin 1 low gives 0x0D again and so 0xFD. Mode 0x20 is CBUS
    // bit-bang.
    const std::vector<std::pair<int, int>> expected { { 0xFF, 0x20 }, { 0xFD, 0x20 } };
    EXPECT_EQ(bitModes(chip), expected);
    EXPECT_EQ(ft->CBusBitIO(), 0x0D);
    EXPECT_EQ(chip.callsNamed("open").size(), 2u);
    EXPECT_EQ(chip.callsNamed("close").size(), 2u);
}

// The free routines work on the chip that is already open, so the test opens it first and closes
// it at the end. Here value 1 means high, the opposite of SetCbusPinVal.
TEST_F(QxFT232aTest, CbusRoutineMasks)
{
    chip.setDevices({ FakeFtdiChip::ft232r("A1", "/dev/ttyUSB0") });
    ASSERT_EQ(plat::TD2XX::Instance().OpenBySerial("A1"), plat::FT_OK);
    struct Row {
        const char* name;
        uint8_t pin;
        uint8_t value;
        int mask;
    };
    // Only the named pin becomes an output, and any value but 1 counts as low. Pin 3 high gives
    // direction bit 0x80 plus level bit 0x08, so 0x88. A pin above 3 sets no bit at all.
    const Row rows[] = {
        { "pin 0 high", 0, 1, 0x11 },
        { "pin 1 low", 1, 0, 0x20 },
        { "pin 3 high", 3, 1, 0x88 },
        { "pin 2, value 2 is low", 2, 2, 0x40 },
        { "pin 4: all inputs", 4, 1, 0x00 },
    };
    for (const Row& row : rows) {
        chip.clearCalls();
        CbusDrivePin("A1", row.pin, row.value);
        ASSERT_EQ(bitModes(chip).size(), 1u) << row.name;
        EXPECT_EQ(bitModes(chip)[0], std::make_pair(row.mask, 0x20)) << row.name;
    }
    chip.clearCalls();
    CbusDrivePin(" ", 1, 1);
    EXPECT_TRUE(bitModes(chip).empty());
    // Low nibble 3 of the first argument becomes the directions and 5 of the second the levels:
    // 0x35.
    CbusSetBits(0xF3, 0xF5); // only the low nibbles count
    EXPECT_EQ(bitModes(chip).back(), std::make_pair(0x35, 0x20));
    uint8_t cache = 0xF0;
    CbusUpdatePin("", 2, 1, cache);
    // The cache keeps level bits only: the high nibble of 0xF0 is dropped and bit 2 set. The mask
    // sent is then 0xF0 for the outputs plus 0x04.
    EXPECT_EQ(cache, 0x04);
    EXPECT_EQ(bitModes(chip).back(), std::make_pair(0xF4, 0x20));
    chip.pins = 0xA6;
    EXPECT_EQ(CbusReadPins("A1"), 0x06);
    EXPECT_EQ(CbusReadPins(""), 0);
    plat::TD2XX::Instance().Close();
}

// Eleven pulses of a low and a high write each make 22 writes, low at even indexes and high at odd
// ones. Only lower bounds are checked, as a busy machine can stretch a phase but not shorten it.
TEST_F(QxFT232aTest, ElevenPulsesEachPhaseAtLeastThePause)
{
    chip.setDevices({ FakeFtdiChip::ft232r("A1", "/dev/ttyUSB0") });
    ASSERT_TRUE(activate());
    chip.clearCalls();
    ft->ResetPulse("", true, 128);
    const std::vector<FakeFtdiChip::Call> writes = chip.callsNamed("write");
    ASSERT_EQ(writes.size(), 22u);
    for (size_t i = 0; i < writes.size(); ++i)
        EXPECT_EQ(writes[i].bytes, std::vector<uint8_t> { static_cast<uint8_t>(i % 2 ? 128 : 0) }) << i;
    for (size_t i = 1; i < writes.size(); ++i)
        EXPECT_GE(writes[i].at - writes[i - 1].at, 40ms) << "phase " << i;
    const std::vector<FakeFtdiChip::Call> all = chip.calls();
    // No write follows the last high phase, so its length is taken up to the closing of the chip.
    EXPECT_GE(all.back().at - writes.back().at, 40ms); // the last high phase
    EXPECT_EQ(all.back().name, "close");
    const std::vector<std::pair<int, int>> modes = bitModes(chip);
    EXPECT_EQ(modes.front(), std::make_pair(128, 1));
    // Mode 0 ends bit-bang, which the serial port needs to work again.
    EXPECT_EQ(modes.back(), std::make_pair(0xFF, 0));
}

TEST_F(QxFT232aTest, BoardResetSequence)
{
    chip.setDevices({ FakeFtdiChip::ft232r("A1", "/dev/ttyUSB0") });
    ASSERT_TRUE(activate());
    chip.clearCalls();
    // The firmware window's reset around a run of the programmer board.
    IFT232Reset& reset = *ft;
    reset.SetCbusPinVal(1, 1);
    reset.ResetPulse("", false, 128);
    reset.SetCbusPinVal(1, 0);

    const std::vector<std::pair<int, int>> modes = bitModes(chip);
    // Pin low, bit-bang on, bit-bang off, pin high: four calls at least. Asserted so that the
    // indexing below stays in range.
    ASSERT_GE(modes.size(), 4u);
    EXPECT_EQ(modes.front(), std::make_pair(0xF0, 0x20)); // CBUS1 low, all four outputs
    EXPECT_EQ(modes[1], std::make_pair(128, 1)); // bit 7 as bit-bang output
    EXPECT_EQ(modes.back(), std::make_pair(0xF2, 0x20)); // CBUS1 high
    const std::vector<FakeFtdiChip::Call> writes = chip.callsNamed("write");
    // With false as second argument there is a single pulse, so one low and one high write.
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0].bytes, std::vector<uint8_t> { 0 });
    EXPECT_EQ(writes[1].bytes, std::vector<uint8_t> { 128 });
    EXPECT_GE(writes[1].at - writes[0].at, 40ms);
    EXPECT_EQ(plat::TD2XX::Instance().Handle(), 0u);
}

// The plain form is padded with zeros to the area's size and read up to the first zero. The WLEN
// form puts the length in byte 0, the text from byte 1 and a zero after it, so "abcde" fills bytes
// 1 to 5 and byte 6 is zero.
TEST_F(QxFT232aTest, UserAreaBothForms)
{
    chip.setDevices({ FakeFtdiChip::ft232r("A1", "/dev/ttyUSB0") });
    ASSERT_TRUE(activate());
    chip.userAreaSize = 20;
    ASSERT_TRUE(ft->WriteFTUserData("clock-7"));
    std::vector<uint8_t> expected(20, 0);
    std::copy_n("clock-7", 7, expected.begin());
    EXPECT_EQ(chip.userArea["A1"], expected);
    EXPECT_EQ(ft->ReadFTUserData(), "clock-7");

    // Longer than the area: cut so the closing zero fits.
    ASSERT_TRUE(ft->WriteFTUserData(std::string(30, 'x')));
    EXPECT_EQ(ft->ReadFTUserData(), std::string(19, 'x'));

    ASSERT_TRUE(ft->WriteFTUserDataWLEN(5, "abcdefgh"));
    EXPECT_EQ(chip.userArea["A1"][0], 5);
    EXPECT_EQ(chip.userArea["A1"][6], 0);
    EXPECT_EQ(ft->ReadFTUserDataWLEN(), "abcde");

    // A length byte beyond what was read: the bytes there are.
    chip.userArea["A1"] = { 50, 'p', 'q', 'r' };
    EXPECT_EQ(ft->ReadFTUserDataWLEN(), "pqr");
    chip.userArea["A1"] = {};
    EXPECT_EQ(ft->ReadFTUserDataWLEN(), "");
}

// Two limits act differently on the plain form: text beyond the 64-byte buffer is refused
// outright, while text that only exceeds the chip's area is cut.
TEST_F(QxFT232aTest, UserAreaBounds)
{
    chip.setDevices({ FakeFtdiChip::ft232r("A1", "/dev/ttyUSB0") });
    ASSERT_TRUE(activate());
    chip.userAreaSize = 100; // more than the 64-byte buffer
    ASSERT_TRUE(ft->WriteFTUserData(std::string(64, 'y')));
    EXPECT_EQ(chip.userArea["A1"].size(), 64u);
    chip.clearCalls();
    EXPECT_FALSE(ft->WriteFTUserData(std::string(65, 'y')));
    chip.userAreaSize = 20;
    // The WLEN form refuses instead of cutting. It needs the length byte and the closing zero
    // besides the text: 19 characters take 21 bytes and fail in an area of 20, 18 take exactly 20
    // and pass.
    EXPECT_FALSE(ft->WriteFTUserDataWLEN(19, std::string(19, 'z')));
    EXPECT_TRUE(chip.callsNamed("uaWrite").empty());
    EXPECT_TRUE(ft->WriteFTUserDataWLEN(18, std::string(18, 'z')));

    // Without an active device nothing is read or written: a pass that met a device without
    // port clears it.
    chip.setDevices({ FakeFtdiChip::ft232r("A1", "") });
    ASSERT_TRUE(testenv::waitUntil([&] {
        ft->DevicesChanged(); // taken once the notices of the writes above have passed
        return ft->ActiveSerial().empty();
    }));
    chip.clearCalls();
    EXPECT_EQ(ft->ReadFTUserData(), "");
    EXPECT_FALSE(ft->WriteFTUserData("a"));
    EXPECT_TRUE(chip.callsNamed("open").empty());
}

// The device is named by its serial number, so this works without a scan or an active device.
TEST_F(QxFT232aTest, ClockOutputProgramming)
{
    chip.setDevices({ FakeFtdiChip::ft232r("A1", "/dev/ttyUSB0") });
    // Set to values the programming must replace, so the checks below can't pass on fields that
    // were left alone.
    chip.eeprom["A1"].HighDriveIOs = 1;
    chip.eeprom["A1"].MaxPower = 90;
    ft->ProgramFTclkOUT(2, "A1", "  ");
    const plat::TFtProgramData& d = chip.eeprom["A1"];
    // The clock choice is taken off 9: choice 2 gives 7 here, and choice 0 gives 9 further down.
    EXPECT_EQ(d.Cbus0, 7);
    EXPECT_EQ(d.Cbus1, 10);
    EXPECT_EQ(d.Cbus2, 0);
    EXPECT_EQ(d.Cbus3, 2);
    EXPECT_EQ(d.Cbus4, 3);
    EXPECT_EQ(d.MaxPower, 450);
    EXPECT_EQ(d.HighDriveIOs, 0);
    EXPECT_EQ(d.Manufacturer, "BRENVIK");
    // The description passed in was blank, so the default one is written.
    EXPECT_EQ(d.Description, "BRV USB <->\xA0Serial");
    ft->ProgramFTclkOUT(0, "A1", "Clock board");
    EXPECT_EQ(chip.eeprom["A1"].Cbus0, 9);
    EXPECT_EQ(chip.eeprom["A1"].Description, "Clock board");

    chip.clearCalls();
    ft->ProgramFTclkOUT(7, "A1", "x"); // 9 - 7 names no clock output
    EXPECT_TRUE(chip.callsNamed("eeProgram").empty());
    EXPECT_EQ(plat::TD2XX::Instance().Handle(), 0u);
}

// The scan thread is held inside its listing, the component is destroyed, and only then may the
// thread go on. Its result must find no component to report to.
TEST_F(QxFT232aTest, DestroyedWhileItsScanRunsIsNeverTouched)
{
    // A scan left over from an earlier test would list this test's chip too.
    ASSERT_TRUE(
        plat::FinishThreads(std::chrono::milliseconds(static_cast<int>(5000 * testenv::timeFactor()))));
    chip.setDevices({ FakeFtdiChip::ft232r("A1", "/dev/ttyUSB0") });
    auto gate = std::make_shared<testenv::Latch>();
    // Shared with the fake chip, so the latch stays alive for whichever side lets go of it last.
    chip.holdListing = gate;
    ft->SetActive(true);
    ASSERT_TRUE(testenv::waitUntil([&] { return chip.listingHeld.load(); }));
    EXPECT_TRUE(ft->Active());
    ft.reset();
    gate->release();
    ASSERT_TRUE(testenv::waitUntil([&] { return chip.listingDone.load(); }));
    EXPECT_TRUE(
        plat::FinishThreads(std::chrono::milliseconds(static_cast<int>(5000 * testenv::timeFactor()))));
    // Lets anything the scan posted to this thread be delivered; without this, an empty reports
    // would prove nothing.
    testenv::pumpFor(50ms);
    EXPECT_TRUE(reports.empty());
}

// Codes at the edges matter most: 0 and 18 give an empty text, and a chip type past the last known
// one gives "unknown" rather than reading beyond the names.
TEST(D2XXUnit, StatusTextsAndChipNames)
{
    EXPECT_EQ(plat::FtStatusText(0), "");
    EXPECT_EQ(plat::FtStatusText(1), " - Invalid handle...");
    EXPECT_EQ(plat::FtStatusText(8), " Device not opened for erase...");
    EXPECT_EQ(plat::FtStatusText(17), " - Other error ...");
    EXPECT_EQ(plat::FtStatusText(18), "");
    EXPECT_EQ(plat::ChipTypeName(0), "FTU232BM");
    EXPECT_EQ(plat::ChipTypeName(5), "FT232R");
    EXPECT_EQ(plat::ChipTypeName(8), "FT232H");
    EXPECT_EQ(plat::ChipTypeName(9), "unknown");
}

TEST(D2XXUnit, HandleIsClearedWhenClosedAndClosedHandlesFail)
{
    FakeChipScope scope;
    plat::TD2XX& d2xx = plat::TD2XX::Instance();
    const std::string longSerial(60, 'L');
    scope.chip->setDevices({ FakeFtdiChip::ft232r(std::string(49, 'L'), "/dev/ttyUSB0") });
    // The 60 characters asked for are cut to 49 and so match the device, whose serial number is
    // exactly that long.
    ASSERT_EQ(d2xx.OpenBySerial(longSerial), plat::FT_OK); // 49 characters count
    EXPECT_NE(d2xx.Handle(), 0u);
    EXPECT_EQ(d2xx.Close(), plat::FT_OK);
    EXPECT_EQ(d2xx.Handle(), 0u);
    uint8_t mode = 0;
    // With no open handle the calls fail in the wrapper itself; the check at the end shows that no
    // bit-mode call reached the chip.
    EXPECT_EQ(d2xx.SetBitMode(1, 1), plat::FT_INVALID_HANDLE);
    EXPECT_EQ(d2xx.GetBitMode(mode), plat::FT_INVALID_HANDLE);
    EXPECT_EQ(d2xx.Write({ 1 }), 0u);
    // Write returns the number of bytes written, so 0 alone doesn't tell why; the reason is kept
    // here.
    EXPECT_EQ(d2xx.LastWriteStatus(), plat::FT_INVALID_HANDLE);
    EXPECT_EQ(d2xx.Close(), plat::FT_INVALID_HANDLE);
    EXPECT_EQ(d2xx.OpenBySerial("nope"), plat::FT_DEVICE_NOT_FOUND);
    EXPECT_EQ(scope.chip->callsNamed("bitMode").size(), 0u);
}

} // namespace
