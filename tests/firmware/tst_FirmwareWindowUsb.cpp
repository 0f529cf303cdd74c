// The firmware window's USB wiring against umockdev's test bed: the USBasp check at creation, the
// programmer list as USBasps come and go, and the serial-port list of the service mode.
#include "FirmwareWindowFixture.h"

#include "UsbTestBed.h"

#include "firmware/QxFT232a.h"

namespace {

class FirmwareWindowUsb : public FirmwareWindow {
protected:
    void SetUp() override
    {
        if (!testenv::UsbTestBed::active())
            GTEST_SKIP() << "needs umockdev's preload library (run through ctest)";
        FirmwareWindow::SetUp();
    }
    std::vector<std::string> programmers() const
    {
        std::vector<std::string> items;
        for (int i = 0; i < w->ComboBox3->ItemCount(); ++i)
            items.push_back(w->ComboBox3->Item(i));
        return items;
    }
    testenv::UsbTestBed bed;
};

TEST_F(FirmwareWindowUsb, UsbAspAttachedAtStartIsListed)
{
    EXPECT_TRUE(programmers().empty());
    bed.addUsbAsp();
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
    EXPECT_FALSE(hasLineStarting("A50285BI"));
}

TEST_F(FirmwareWindowUsb, Ft232BoardIsListedLastOnceItsPortIsKnownAndLeavesWithIt)
{
    bed.addUsbAsp();
    fresh();
    TQxFT232aTimings quick;
    quick.RescanMs = 50;
    w->QxFT232a->SetTimings(quick);
    ASSERT_EQ(programmers(), std::vector<std::string> { "BRV-USBASP" });

    const testenv::UsbTestBed::Device ft = bed.addFt232();
    ASSERT_TRUE(testenv::waitUntil([&] { return w->ComboBox3->ItemCount() == 2; }));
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
    ASSERT_TRUE(testenv::waitUntil([&] { return w->ComboBox3->ItemCount() == 1; }));
    bed.unplugPort(ft.port); // the serial driver let go of the chip
    ASSERT_TRUE(testenv::waitUntil([&] { return w->QxFT232a->ActiveSerial().empty(); }));
    EXPECT_EQ(w->QxFT232a->List()[0].ComPort, "COM?");
    EXPECT_EQ(w->QxFT232a->List()[0].Active, 2);
    EXPECT_EQ(programmers(), std::vector<std::string> { "BRV-FT232R" }); // no report until the port is back
}

TEST_F(FirmwareWindowUsb, PortListOpensWithTheSerialPorts)
{
    bed.addFt232();
    bed.addOnBoardPort("ttyS0");
    w->cbComPort->SetText("/dev/ttyX9");
    w->cbComPortDropDown();
    ASSERT_EQ(w->cbComPort->ItemCount(), 2);
    EXPECT_EQ(w->cbComPort->Item(0), "/dev/ttyS0");
    EXPECT_EQ(w->cbComPort->Item(1), "/dev/ttyUSB0");
    EXPECT_EQ(w->cbComPort->Text(), "/dev/ttyX9"); // what the user typed stays
}

} // namespace
