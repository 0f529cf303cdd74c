/*
 * Plugs simulated devices in and out of a umockdev test bed and checks the notices the device
 * monitor sends for them. The fixture subscribes in SetUp, and its callback appends each notice to
 * one shared vector. A test changes the bed, then waits until enough notices of a kind have come,
 * and reads them by index in order of arrival. That vector is not cleared between steps, so later
 * waits ask for running totals.
 */
#include "platform/usb/DeviceMonitor.h"

#include "TestEnv.h"
#include "UsbTestBed.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using plat::TDeviceMonitor;
using plat::TDeviceNotice;
using plat::TDeviceNoticeKind;

namespace {

class DeviceMonitor : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!testenv::UsbTestBed::active())
            GTEST_SKIP() << "needs umockdev's preload library (run through ctest)";
        subscription = TDeviceMonitor::Subscribe([this](const TDeviceNotice& n) { notices.push_back(n); });
        ASSERT_TRUE(TDeviceMonitor::Watching());
    }

    // The notices of one kind, once at least count of them came.
    std::vector<TDeviceNotice> waitFor(TDeviceNoticeKind kind, size_t count)
    {
        std::vector<TDeviceNotice> found;
        // Each poll rebuilds found from the start, so no notice is counted twice. If the wait
        // gives up, the short list is returned and the size check in the caller fails.
        testenv::waitUntil([&] {
            found.clear();
            for (const TDeviceNotice& n : notices)
                if (n.Kind == kind)
                    found.push_back(n);
            return found.size() >= count;
        });
        return found;
    }

    testenv::UsbTestBed bed; // made before the monitor opens, gone after it closes
    std::vector<TDeviceNotice> notices;
    // Declared last, so it is destroyed first: its callback writes to notices through this, and
    // notices must still exist while the subscription lives.
    plat::TDeviceSubscription subscription;
};

// One device of the test bed with the identity its notices must carry; name becomes the suffix of
// the test's name.
struct UsbCase {
    const char* name;
    std::string vid, pid, serial, product;
};

// WithParamInterface adds just the parameter, because the fixture already derives from
// ::testing::Test and TestWithParam would bring in a second copy.
class DeviceMonitorUsb : public DeviceMonitor, public ::testing::WithParamInterface<UsbCase> { };

TEST_P(DeviceMonitorUsb, ArrivalAndRemovalCarryTheDevicesIdentity)
{
    const UsbCase& c = GetParam();
    // The vendor id picks the device to plug in. A case with another id than 16C0 gets the FT232,
    // so a third device needs a branch here.
    const testenv::UsbTestBed::Device d = c.vid == "16C0" ? bed.addUsbAsp() : bed.addFt232();
    std::vector<TDeviceNotice> usb = waitFor(TDeviceNoticeKind::UsbDevice, 1);
    ASSERT_EQ(usb.size(), 1u);
    EXPECT_TRUE(usb[0].Arrival);
    EXPECT_EQ(usb[0].Usb.SysPath, d.usb);
    EXPECT_EQ(usb[0].Usb.Vid, c.vid);
    EXPECT_EQ(usb[0].Usb.Pid, c.pid);
    EXPECT_EQ(usb[0].Usb.Serial, c.serial);
    EXPECT_EQ(usb[0].Usb.Product, c.product);

    bed.unplug(d); // the attributes are gone before the event, as on a real removal
    // The total includes the arrival, so 2 means one arrival and one removal, and the removal is
    // usb[1].
    usb = waitFor(TDeviceNoticeKind::UsbDevice, 2);
    ASSERT_EQ(usb.size(), 2u);
    EXPECT_FALSE(usb[1].Arrival);
    EXPECT_EQ(usb[1].Usb.Vid, c.vid);
    EXPECT_EQ(usb[1].Usb.Pid, c.pid);
    EXPECT_EQ(usb[1].Usb.Serial, c.serial);
}

INSTANTIATE_TEST_SUITE_P(Devices, DeviceMonitorUsb,
    ::testing::Values(UsbCase { "UsbAsp", "16C0", "05DC", "", "USBasp" },
        UsbCase { "Ft232r", "0403", "6001", "A50285BI", "FT232R USB UART" }),
    [](const ::testing::TestParamInfo<UsbCase>& p) { return std::string(p.param.name); });

TEST_F(DeviceMonitor, RemovalWithoutIdentityTakesItFromTheArrival)
{
    const testenv::UsbTestBed::Device d = bed.addFt232();
    ASSERT_EQ(waitFor(TDeviceNoticeKind::UsbDevice, 1).size(), 1u);
    // With these properties cleared and the attributes gone at the unplug, the removal event names
    // no vendor, product or serial number. The values expected below must then have been kept from
    // the arrival.
    for (const char* property : { "PRODUCT", "ID_SERIAL_SHORT", "ID_VENDOR", "ID_MODEL" })
        bed.clearProperty(d.usb, property);
    bed.unplug(d);
    const std::vector<TDeviceNotice> usb = waitFor(TDeviceNoticeKind::UsbDevice, 2);
    ASSERT_EQ(usb.size(), 2u);
    EXPECT_FALSE(usb[1].Arrival);
    EXPECT_EQ(usb[1].Usb.Vid, "0403");
    EXPECT_EQ(usb[1].Usb.Pid, "6001");
    EXPECT_EQ(usb[1].Usb.Serial, "A50285BI");
}

TEST_F(DeviceMonitor, PortsAndVolumesComeAndGoByTheirDeviceNodes)
{
    const testenv::UsbTestBed::Device ft = bed.addFt232();
    const std::string uart = bed.addOnBoardPort("ttyS4");
    const testenv::UsbTestBed::Device stick = bed.addUsbStick("4C530001", "sdb");
    // Two ports are expected from three devices: the FT232 brings ttyUSB0, the on-board port is
    // ttyS4, and the stick brings a volume instead.
    std::vector<TDeviceNotice> ports = waitFor(TDeviceNoticeKind::Port, 2);
    std::vector<TDeviceNotice> volumes = waitFor(TDeviceNoticeKind::Volume, 1);
    ASSERT_EQ(ports.size(), 2u);
    EXPECT_EQ(ports[0].Name, "/dev/ttyUSB0");
    EXPECT_EQ(ports[1].Name, "/dev/ttyS4");
    EXPECT_TRUE(ports[0].Arrival && ports[1].Arrival);
    ASSERT_EQ(volumes.size(), 1u); // the partition with a file system, not the disk
    EXPECT_EQ(volumes[0].Name, "/dev/sdb1");
    EXPECT_TRUE(volumes[0].Arrival);

    bed.unplug(ft);
    bed.unplug(stick);
    // Two arrivals and one removal make 3 port notices; ttyS4 stays plugged in. The volume has one
    // of each, which makes 2.
    ports = waitFor(TDeviceNoticeKind::Port, 3);
    volumes = waitFor(TDeviceNoticeKind::Volume, 2);
    ASSERT_EQ(ports.size(), 3u);
    EXPECT_EQ(ports[2].Name, "/dev/ttyUSB0");
    EXPECT_FALSE(ports[2].Arrival);
    ASSERT_EQ(volumes.size(), 2u);
    EXPECT_EQ(volumes[1].Name, "/dev/sdb1");
    EXPECT_FALSE(volumes[1].Arrival);
}

class RecordingSink : public plat::IDeviceChangeSink {
public:
    void PortArrived(const std::string& port) override { ports.push_back(port); }
    void DevicesChanged() override { ++changes; }
    std::vector<std::string> ports;
    int changes = 0;
};

TEST_F(DeviceMonitor, SinkHearsEachPortArrivalAndEveryChange)
{
    RecordingSink sink;
    // A second subscriber beside the fixture's own, so both hear the same events.
    plat::TDeviceSubscription fed = TDeviceMonitor::Subscribe(sink);
    const testenv::UsbTestBed::Device ft = bed.addFt232();
    ASSERT_TRUE(testenv::waitUntil([&] { return sink.changes == 2; })); // the device and its port
    EXPECT_EQ(sink.ports, std::vector<std::string> { "/dev/ttyUSB0" });

    bed.unplug(ft);
    ASSERT_TRUE(testenv::waitUntil([&] { return sink.changes == 4; }));
    EXPECT_EQ(sink.ports.size(), 1u); // a removal is a change, not an arrival

    // Assigning an empty subscription ends the old one, while the fixture's subscription keeps the
    // monitor open.
    fed = plat::TDeviceSubscription();
    bed.addUsbAsp();
    // The FT232 gave four notices, device and port each coming and going, and the USBasp adds one
    // as it has no port. Waiting on the fixture's list shows that the event was delivered before
    // the sink's count is checked.
    ASSERT_TRUE(testenv::waitUntil([&] { return notices.size() == 5; }));
    EXPECT_EQ(sink.changes, 4); // unsubscribed: it hears no more
}

TEST_F(DeviceMonitor, MonitorClosesWithItsLastSubscriber)
{
    // The fixture holds the sole subscription here, so dropping it must close the monitor, and a
    // new one must open it again.
    subscription = plat::TDeviceSubscription();
    EXPECT_FALSE(TDeviceMonitor::Watching());
    subscription = TDeviceMonitor::Subscribe([this](const TDeviceNotice& n) { notices.push_back(n); });
    EXPECT_TRUE(TDeviceMonitor::Watching());
}

} // namespace
