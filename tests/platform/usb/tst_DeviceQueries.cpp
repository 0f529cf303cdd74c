/*
 * Checks the queries that list USB devices, serial ports and removable volumes, with the devices
 * simulated by a umockdev test bed. Each test plugs in what it needs and then asks, so the answers
 * reflect the bed at that moment. The volume query also reads a mount table, which the test
 * supplies as a file. An empty bed must give empty lists.
 */
#include "platform/usb/DeviceQueries.h"

#include "TestEnv.h"
#include "UsbTestBed.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

using plat::TSerialPortKind;

namespace {

class DeviceQueries : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!testenv::UsbTestBed::active())
            GTEST_SKIP() << "needs umockdev's preload library (run through ctest)";
    }
    testenv::UsbTestBed bed;
};

TEST_F(DeviceQueries, UsbDevicesWithTheirIdentityAndPort)
{
    bed.addUsbAsp();
    bed.addFt232();
    bed.addOnBoardPort("ttyS0");
    std::vector<plat::TUsbDeviceInfo> devices = plat::ListUsbDevices();
    ASSERT_EQ(devices.size(), 2u); // interfaces are no devices
    // No order is assumed for the USB list, so it is sorted by vendor id: 0403 comes before 16C0,
    // which fixes the indexes below.
    std::sort(devices.begin(), devices.end(), [](auto& a, auto& b) { return a.Vid < b.Vid; });
    EXPECT_EQ(devices[0].Vid, "0403");
    EXPECT_EQ(devices[0].Pid, "6001");
    EXPECT_EQ(devices[0].Serial, "A50285BI");
    EXPECT_EQ(devices[0].Manufacturer, "FTDI");
    EXPECT_EQ(devices[0].Product, "FT232R USB UART");
    EXPECT_EQ(devices[0].Port, "/dev/ttyUSB0");
    EXPECT_EQ(devices[1].Vid, "16C0");
    EXPECT_EQ(devices[1].Pid, "05DC");
    EXPECT_EQ(devices[1].Product, "USBasp");
    EXPECT_EQ(devices[1].Serial, "");
    EXPECT_EQ(devices[1].Port, "");
}

TEST_F(DeviceQueries, SerialPortsWithTheirKinds)
{
    bed.addFt232();
    bed.addOnBoardPort("ttyS0");
    bed.addBluetoothPort("rfcomm0");
    const std::vector<plat::TSerialPortInfo> ports = plat::ListSerialPorts();
    ASSERT_EQ(ports.size(), 3u);
    // The ports were added as ttyUSB0, ttyS0, rfcomm0 but are expected sorted by name, so no
    // sorting is done here.
    EXPECT_EQ(ports[0].Port, "/dev/rfcomm0");
    EXPECT_EQ(ports[0].Kind, TSerialPortKind::Bluetooth);
    EXPECT_EQ(ports[1].Port, "/dev/ttyS0");
    EXPECT_EQ(ports[1].Kind, TSerialPortKind::OnBoard);
    EXPECT_TRUE(ports[1].Usb.Vid.empty());
    EXPECT_EQ(ports[2].Port, "/dev/ttyUSB0");
    EXPECT_EQ(ports[2].Kind, TSerialPortKind::Usb);
    EXPECT_EQ(ports[2].Usb.Vid, "0403");
    EXPECT_EQ(ports[2].Usb.Serial, "A50285BI");
    EXPECT_EQ(plat::SerialPortKindOf("/dev/ttyUSB0"), TSerialPortKind::Usb);
    EXPECT_EQ(plat::SerialPortKindOf("/dev/ttyS0"), TSerialPortKind::OnBoard);
}

TEST_F(DeviceQueries, RemovableVolumesWithSizeAndFreeSpaceWhereMounted)
{
    bed.addUsbStick("4C530001", "sdb");
    testenv::TempDir mountPoint;
    testenv::TempDir tables;
    {
        // Each stream is a temporary that closes at the end of its statement, so the tables are on
        // disk before the query reads them. The first mounts sdb1 on a real folder, for which free
        // space can be measured; the second leaves it out.
        std::ofstream(tables.file("mounts"))
            << "/dev/sda1 / ext4 rw 0 0\n/dev/sdb1 " << mountPoint.path() << " vfat rw 0 0\n";
        std::ofstream(tables.file("none")) << "/dev/sda1 / ext4 rw 0 0\n";
    }
    std::vector<plat::TVolumeInfo> volumes = plat::ListRemovableVolumes(tables.file("mounts"));
    ASSERT_EQ(volumes.size(), 1u);
    const plat::TVolumeInfo& v = volumes[0];
    EXPECT_EQ(v.DevNode, "/dev/sdb1");
    EXPECT_EQ(v.FileSystem, "vfat");
    EXPECT_EQ(v.Label, "STICK");
    EXPECT_EQ(v.Uuid, "1234-ABCD");
    // The LL suffix makes the product 64 bits wide: 16007561216 does not fit a 32-bit int.
    EXPECT_EQ(v.Size, 31264768LL * 512);
    EXPECT_EQ(v.DiskCaption, "SanDisk Cruzer Blade");
    EXPECT_EQ(v.Usb.Serial, "4C530001");
    EXPECT_EQ(v.MountPoint, mountPoint.path());
    EXPECT_GT(v.FreeSpace, 0);

    volumes = plat::ListRemovableVolumes(tables.file("none"));
    ASSERT_EQ(volumes.size(), 1u);
    EXPECT_EQ(volumes[0].MountPoint, "");
    // An unmounted volume is still listed; -1 keeps its unknown free space apart from a full
    // volume's 0.
    EXPECT_EQ(volumes[0].FreeSpace, -1);
}

TEST_F(DeviceQueries, EmptyWorldListsNothing)
{
    EXPECT_TRUE(plat::ListUsbDevices().empty());
    EXPECT_TRUE(plat::ListSerialPorts().empty());
    EXPECT_TRUE(plat::ListRemovableVolumes().empty());
}

} // namespace
