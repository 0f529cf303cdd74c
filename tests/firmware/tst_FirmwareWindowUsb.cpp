// The firmware window's USB wiring against umockdev's test bed: the USBasp check at creation, the
// programmer list as USBasps come and go, and the serial-port list of the service mode.
#include "FirmwareWindowFixture.h"

#include "UsbTestBed.h"

#include "firmware/QxFT232a.h"
#include "firmware/qx_usb_detector.h"

#include <functional>

namespace {

// Runs the firmware window on a simulated USB bus: the tests plug devices into bed or pull them
// out, then read back the programmer box, its count label, the log and the FT232 component's list.
// A plug or unplug reaches a living window through its event loop, so a test waits with waitUntil
// for the expected state before it checks the rest. A device meant to be there from the start
// takes another order: add it to bed first, then call fresh(), so that the new window finds it at
// creation.
class FirmwareWindowUsb : public FirmwareWindow {
protected:
    void SetUp() override
    {
        // GTEST_SKIP returns from SetUp at once, so the base set-up is not run and GoogleTest
        // leaves out the test body.
        if (!testenv::UsbTestBed::active())
            GTEST_SKIP() << "needs umockdev's preload library (run through ctest)";
        FirmwareWindow::SetUp();
    }
    // Keeps the order of the box, since the tests compare positions as well as names.
    std::vector<std::string> programmers() const
    {
        std::vector<std::string> items;
        for (int i = 0; i < w->ComboBox3->ItemCount(); ++i)
            items.push_back(w->ComboBox3->Item(i));
        return items;
    }
    // As a member it is built with the fixture, so the bed is up before SetUp runs.
    testenv::UsbTestBed bed;
};

TEST_F(FirmwareWindowUsb, UsbAspAttachedAtStartIsListed)
{
    EXPECT_TRUE(programmers().empty());
    bed.addUsbAsp();
    // The window from SetUp was made on an empty bus; only a new one meets the USBasp in its check
    // at creation.
    fresh();
    EXPECT_EQ(programmers(), std::vector<std::string> { "BRV-USBASP" });
    EXPECT_EQ(w->ComboBox3->ItemIndex(), 0);
    EXPECT_EQ(w->lbProgCNT->Caption(), "1");
    EXPECT_EQ(w->LastUsbAspName, "BRV-USBASP");
}

TEST_F(FirmwareWindowUsb, ArrivingUsbAspGoesFirstAndItsRemovalSelectsTheBoard)
{
    w->ProgrammerList->Add("BRV-FT232R"); // the board's entry, as the FT232 component puts it
    w->RemoveProgrammer("no such programmer");
    // No wait is needed: a change to ProgrammerList shows in the box at once, and removing an
    // unknown name changes nothing.
    ASSERT_EQ(programmers(), std::vector<std::string> { "BRV-FT232R" });

    const testenv::UsbTestBed::Device asp = bed.addUsbAsp();
    ASSERT_TRUE(testenv::waitUntil([&] { return w->ComboBox3->ItemCount() == 2; }));
    EXPECT_EQ(programmers(), (std::vector<std::string> { "BRV-USBASP", "BRV-FT232R" }));
    EXPECT_EQ(w->ComboBox3->ItemIndex(), 0);
    EXPECT_EQ(w->lbProgCNT->Caption(), "2");
    EXPECT_TRUE(hasLine("BRV-USBASP - connected"));

    bed.addFt232(); // not a USBasp: the list stays
    bed.unplug(asp);
    ASSERT_TRUE(testenv::waitUntil([&] { return w->ComboBox3->ItemCount() == 1; }));
    EXPECT_EQ(programmers(), std::vector<std::string> { "BRV-FT232R" });
    EXPECT_EQ(w->ComboBox3->ItemIndex(), 0);
    EXPECT_EQ(w->lbProgCNT->Caption(), "1");
    EXPECT_TRUE(hasLine("BRV-USBASP - disconnected"));
    // A50285BI is the serial number of the bed's FT232, so the log has no line that opens with
    // that chip.
    EXPECT_FALSE(hasLineStarting("A50285BI"));
}

TEST_F(FirmwareWindowUsb, UsbAspEntryFollowsTheDevicesAttached)
{
    // Each step: what is plugged or unplugged, then the list and the count it leaves and the memo
    // line it writes ("" for none: a USBasp that leaves while another stays takes nothing away).
    std::vector<testenv::UsbTestBed::Device> asps;
    // The steps build on each other: asps keeps unplugged devices too, so 0 and 1 are the two
    // USBasps and 2 is the clone. Moving a step shifts these indexes.
    const struct {
        const char* name;
        std::function<void()> act;
        std::vector<std::string> listed;
        std::string memo;
    } steps[] = {
        { "a first USBasp", [&] { asps.push_back(bed.addUsbAsp("1-1")); }, { "BRV-USBASP" },
            "BRV-USBASP - connected" },
        { "a second USBasp", [&] { asps.push_back(bed.addUsbAsp("1-4")); }, { "BRV-USBASP" },
            "BRV-USBASP - connected" },
        { "one of two unplugged", [&] { bed.unplug(asps[0]); }, { "BRV-USBASP" }, "" },
        { "the last one unplugged", [&] { bed.unplug(asps[1]); }, {}, "BRV-USBASP - disconnected" },
        { "a clone known by its product name",
            [&] { asps.push_back(bed.addUsbDevice("1-5", "1781", "0c9f", "my usbASP clone")); },
            { "BRV-USBASP" }, "BRV-USBASP - connected" },
        { "the clone unplugged", [&] { bed.unplug(asps[2]); }, {}, "BRV-USBASP - disconnected" },
    };
    size_t events = 0;
    // The window's own handler is kept and called from a counting wrapper. Unplugging one of two
    // USBasps changes neither the list nor the log, so the event count is the only thing a step
    // can wait for.
    const TOnUSBDetect windowHandler = w->QxUsbDetector1->OnUsbDetect;
    w->QxUsbDetector1->OnUsbDetect = [&](plat::TObject* sender, const std::string& name,
                                         const std::string& vid, const std::string& pid, int inout) {
        ++events;
        windowHandler(sender, name, vid, pid, inout);
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        // Both snapshots must come before act(), or what the step causes could be counted as old.
        const size_t before = events;
        const std::vector<std::string> memoBefore = logLines();
        step.act();
        ASSERT_TRUE(testenv::waitUntil([&] { return events > before; }));
        EXPECT_EQ(programmers(), step.listed);
        EXPECT_EQ(w->lbProgCNT->Caption(), std::to_string(step.listed.size()));
        std::vector<std::string> added = logLines();
        // Drops the lines that were there before the step: with 3 lines before and 4 after, only
        // the fourth is left to compare.
        added.erase(added.begin(), added.begin() + static_cast<std::ptrdiff_t>(memoBefore.size()));
        // An empty memo expects no new line at all, not one blank line.
        EXPECT_EQ(
            added, step.memo.empty() ? std::vector<std::string> {} : std::vector<std::string> { step.memo });
    }
}

TEST_F(FirmwareWindowUsb, UsbAspCloneAttachedAtStartIsListedAndLeaves)
{
    const testenv::UsbTestBed::Device clone = bed.addUsbDevice("1-5", "1781", "0c9f", "my usbASP clone");
    fresh();
    EXPECT_EQ(programmers(), std::vector<std::string> { "BRV-USBASP" });
    // This window met the clone at creation, not as an arrival, and must still recognise it as a
    // USBasp when it leaves.
    bed.unplug(clone);
    ASSERT_TRUE(testenv::waitUntil([&] { return w->ComboBox3->ItemCount() == 0; }));
    EXPECT_EQ(w->lbProgCNT->Caption(), "0");
}

TEST_F(FirmwareWindowUsb, Ft232BoardIsListedLastOnceItsPortIsKnownAndLeavesWithIt)
{
    bed.addUsbAsp();
    fresh();
    // Set after fresh(), because the timings belong to the component of the window then in use.
    // The short rescan keeps the waits below short.
    TQxFT232aTimings quick;
    quick.RescanMs = 50;
    w->QxFT232a->SetTimings(quick);
    ASSERT_EQ(programmers(), std::vector<std::string> { "BRV-USBASP" });

    const testenv::UsbTestBed::Device ft = bed.addFt232();
    ASSERT_TRUE(testenv::waitUntil([&] { return w->ComboBox3->ItemCount() == 2; }));
    // The board came second and stands second; in the test where it was there first, the USBasp
    // still went ahead of it. The order does not depend on which arrives first.
    EXPECT_EQ(programmers(), (std::vector<std::string> { "BRV-USBASP", "BRV-FT232R" }));
    EXPECT_EQ(w->ComboBox3->ItemIndex(), 0);
    EXPECT_EQ(w->lbProgCNT->Caption(), "2");
    EXPECT_EQ(w->QxFT232a->ActiveSerial(), "A50285BI");
    EXPECT_EQ(w->QxFT232a->GetActiveComPort(), "/dev/ttyUSB0");

    bed.unplug(ft);
    ASSERT_TRUE(testenv::waitUntil([&] { return w->ComboBox3->ItemCount() == 1; }));
    EXPECT_EQ(programmers(), std::vector<std::string> { "BRV-USBASP" });
    EXPECT_EQ(w->lbProgCNT->Caption(), "1");
}

TEST_F(FirmwareWindowUsb, Ft232WhoseTtyIsMissingIsNotListed)
{
    TQxFT232aTimings quick;
    quick.RescanMs = 50;
    w->QxFT232a->SetTimings(quick);
    const testenv::UsbTestBed::Device ft = bed.addFt232();
    // The board must be listed with its port before the port is taken away, or the empty serial
    // awaited below would already be true at the start.
    ASSERT_TRUE(testenv::waitUntil([&] { return w->ComboBox3->ItemCount() == 1; }));
    bed.unplugPort(ft.port); // the serial driver let go of the chip
    ASSERT_TRUE(testenv::waitUntil([&] { return w->QxFT232a->ActiveSerial().empty(); }));
    // Only the tty is gone, so the chip keeps its place in List(), with "COM?" for its port and 2
    // in Active.
    EXPECT_EQ(w->QxFT232a->List()[0].ComPort, "COM?");
    EXPECT_EQ(w->QxFT232a->List()[0].Active, 2);
    EXPECT_EQ(programmers(), std::vector<std::string> { "BRV-FT232R" }); // no report until the port is back
}

TEST_F(FirmwareWindowUsb, PortListOpensWithTheSerialPorts)
{
    bed.addFt232();
    bed.addOnBoardPort("ttyS0");
    // A text that matches neither port, so that filling the list cannot leave it in place by
    // chance.
    w->cbComPort->SetText("/dev/ttyX9");
    // The devices were added after the window was made, so the ports must be read when the list
    // opens.
    w->cbComPortDropDown();
    ASSERT_EQ(w->cbComPort->ItemCount(), 2);
    // ttyS0 comes first although the FT232 was plugged in before it.
    EXPECT_EQ(w->cbComPort->Item(0), "/dev/ttyS0");
    EXPECT_EQ(w->cbComPort->Item(1), "/dev/ttyUSB0");
    EXPECT_EQ(w->cbComPort->Text(), "/dev/ttyX9"); // what the user typed stays
}

} // namespace
