// The FTDI device list as the D2XX layer takes it from udev, on umockdev's test bed, and the type
// and location codes it derives.
#include "platform/usb/D2XXUnit.h"
#include "platform/usb/FTChipID.h"
#include "platform/usb/LibFtdiBackend.h"

#include "UsbTestBed.h"

#include <gtest/gtest.h>

namespace {

// Gives each test a bed of its own with no devices in it. A skip in SetUp also keeps the test body
// from running.
class FtdiDeviceList : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!testenv::UsbTestBed::active())
            GTEST_SKIP() << "needs umockdev's preload library (run through ctest)";
    }
    testenv::UsbTestBed bed;
};

TEST_F(FtdiDeviceList, FtdiDevicesWithSerialDescriptionAndTty)
{
    bed.addUsbAsp("1-1");
    bed.addFt232("A50285BI", "ttyUSB0", "1-2");
    plat::TLibFtdiBackend backend;
    const std::vector<plat::TFtDeviceNode> nodes = backend.ListDevices();
    ASSERT_EQ(nodes.size(), 1u); // the USBasp is no FTDI device
    const plat::TFtDeviceNode& n = nodes[0];
    EXPECT_EQ(n.SerialNumber, "A50285BI");
    EXPECT_EQ(n.Description, "FT232R USB UART");
    EXPECT_EQ(n.Port, "/dev/ttyUSB0");
    EXPECT_EQ(n.Type, plat::FT_DEVICE_232R);
    // The vendor id fills the upper 16 bits and the product id the lower: 0403 and 6001 give
    // 0x04036001.
    EXPECT_EQ(n.ID, 0x04036001u);
    // The device sits at 1-2, and the two digits become the hex digits of 0x12.
    EXPECT_EQ(n.LocId, 0x12u);
}

TEST_F(FtdiDeviceList, ChipIdLibraryListsTheSameDevices)
{
    bed.addFt232("A50285BI", "ttyUSB0", "1-2");
    bed.addFt232("FT9Z0001", "ttyUSB1", "1-4");
    plat::CFTChipID chipId;
    unsigned long count = 0;
    ASSERT_EQ(chipId.GetNumDevices(count), plat::FT_OK);
    ASSERT_EQ(count, 2u);
    std::vector<std::string> serials(2);
    // Serial numbers are read by index and sorted afterwards, since the test assumes no order of
    // the two devices.
    ASSERT_EQ(chipId.GetDeviceSerialNumber(0, serials[0]), plat::FT_OK);
    ASSERT_EQ(chipId.GetDeviceSerialNumber(1, serials[1]), plat::FT_OK);
    std::sort(serials.begin(), serials.end());
    EXPECT_EQ(serials, (std::vector<std::string> { "A50285BI", "FT9Z0001" }));
    std::string text;
    // Valid indexes run from 0 to count - 1, so with two devices 2 is the first one past the end;
    // the text must stay empty.
    EXPECT_EQ(chipId.GetDeviceSerialNumber(2, text), plat::FT_DEVICE_NOT_FOUND);
    EXPECT_EQ(text, "");
}

TEST_F(FtdiDeviceList, UnpluggedTtyLeavesTheDeviceWithoutPort)
{
    const testenv::UsbTestBed::Device ft = bed.addFt232("A50285BI", "ttyUSB0", "1-2");
    bed.unplugPort(ft.port); // as while a program holds the chip with the serial driver detached
    plat::TLibFtdiBackend backend;
    const std::vector<plat::TFtDeviceNode> nodes = backend.ListDevices();
    // The device must stay in the list when its tty goes, with an empty port instead of a stale
    // name.
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(nodes[0].Port, "");
}

TEST(FtdiCodes, TypeOfProductAndRelease)
{
    // One product id and release with the type code they must give.
    struct Row {
        const char* pid;
        const char* release;
        uint32_t type;
    };
    // The product id alone does not settle the type: 6001 gives three types for releases 0600,
    // 0400 and 0200, and 6010 gives two. An id outside the table's known ones, 1234, gives the
    // unknown type.
    const Row rows[] = { { "6001", "0600", plat::FT_DEVICE_232R }, { "6001", "0400", plat::FT_DEVICE_BM },
        { "6001", "0200", plat::FT_DEVICE_AM }, { "6010", "0500", plat::FT_DEVICE_2232C },
        { "6010", "0700", plat::FT_DEVICE_2232H }, { "6011", "0800", plat::FT_DEVICE_4232H },
        { "6014", "0900", plat::FT_DEVICE_232H }, { "6015", "1000", 9 },
        { "1234", "0100", plat::FT_DEVICE_UNKNOWN } };
    for (const Row& row : rows)
        EXPECT_EQ(plat::FtdiTypeOf(row.pid, row.release), row.type) << row.pid << "/" << row.release;
    // The code 9 given for 6015 has no name of its own in ChipTypeName, so its text is the same as
    // for an unknown chip.
    EXPECT_EQ(plat::ChipTypeName(plat::FtdiTypeOf("6015", "1000")), "unknown");
}

TEST(FtdiCodes, LocationOfSysfsName)
{
    // The last path component counts, its digits read as hex digits in a row: 1-2 gives 0x12 and
    // 3-1.4 gives 0x314. A root hub such as usb1 has no port part and gives 0.
    EXPECT_EQ(plat::FtdiLocationOf("/sys/devices/pci0000:00/0000:00:14.0/usb1/1-2"), 0x12u);
    EXPECT_EQ(plat::FtdiLocationOf("/sys/devices/x/usb3/3-1.4"), 0x314u);
    EXPECT_EQ(plat::FtdiLocationOf("/sys/devices/x/usb1"), 0u);
}

} // namespace
