// The USB detector against umockdev's test bed: the USBasp check, arrival and removal of USB devices,
// the deferred look-ups of new ports and volumes, and the port and volume lists.
#include "firmware/qx_usb_detector.h"

#include "TestEnv.h"
#include "UsbTestBed.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

using UsbEvent = std::tuple<std::string, std::string, std::string, int>;

// Every detector callback is recorded in a vector, which the tests poll with waitUntil or compare
// at the end. The order of steps in a test matters: devices put on the bed before create() count
// as attached at start, those added later as arrivals.
class UsbDetector : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip in SetUp keeps the test body from running, but TearDown still runs; resetting the
        // null detector there does nothing.
        if (!testenv::UsbTestBed::active())
            GTEST_SKIP() << "needs umockdev's preload library (run through ctest)";
    }
    // Made once the test bed holds what is attached at start.
    void create()
    {
        detector = std::make_unique<TQxUsbDetector>(nullptr);
        detector->OnUsbDetect
            = [this](plat::TObject*, const std::string& name, const std::string& vid, const std::string& pid,
                  int inout) { usb.emplace_back(name, vid, pid, inout); };
        detector->OnComDetect
            = [this](plat::TObject*, const std::string& port, int inout) { ports.emplace_back(port, inout); };
        detector->OnVolumeDetect
            = [this](plat::TObject*, const std::string& v, int inout) { volumes.emplace_back(v, inout); };
        detector->OnNewComInfo = [this](plat::TObject*, const std::vector<TQxComInfo>& info, int count) {
            // ASSERT_EQ returns from this lambda only, so a wrong count fails the test and the
            // list is not recorded.
            ASSERT_EQ(static_cast<size_t>(count), info.size());
            comInfo.push_back(info);
        };
        detector->OnNewVolInfo = [this](plat::TObject*, const std::vector<TQxVolInfo>& info, int count) {
            ASSERT_EQ(static_cast<size_t>(count), info.size());
            volInfo.push_back(info);
        };
    }
    // The detector must go before the fixture's members are destroyed. The vectors are declared
    // after it and so die first, and a late callback would write into a dead vector.
    void TearDown() override { detector.reset(); }

    testenv::UsbTestBed bed;
    std::unique_ptr<TQxUsbDetector> detector;
    std::vector<UsbEvent> usb;
    std::vector<std::pair<std::string, int>> ports;
    std::vector<std::pair<std::string, int>> volumes;
    std::vector<std::vector<TQxComInfo>> comInfo;
    std::vector<std::vector<TQxVolInfo>> volInfo;
};

TEST_F(UsbDetector, CheckUSBaspAnswersOnlyForAUsbAsp)
{
    const struct {
        const char* name;
        std::string vid, pid, product;
        bool found;
    } cases[] = {
        { "the USBasp ids", "16c0", "05dc", "USBasp", true },
        { "a product naming it", "1781", "0c9f", "my usbASP clone", true },
        { "another device", "0403", "6001", "FT232R USB UART", false },
    };
    int port = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const testenv::UsbTestBed::Device d
            = bed.addUsbDevice("1-" + std::to_string(port++), c.vid, c.pid, c.product);
        create();
        detector->CheckUSBasp();
        // The start-up check reports the fixed ids 16C0 and 05DC even for the clone with ids 1781
        // and 0c9f. An arrival event carries the device's own ids instead.
        if (c.found)
            EXPECT_EQ(usb, (std::vector<UsbEvent> { { "BRV-USBASP", "VID_16C0", "PID_05DC", 1 } }));
        else
            EXPECT_TRUE(usb.empty());
        // The detector is dropped before the unplugging, so the removal adds no event, and the
        // cleared vector lets the next case start from nothing.
        detector.reset();
        bed.unplug(d);
        usb.clear();
    }
    create();
    detector->CheckUSBasp();
    EXPECT_TRUE(usb.empty()); // nothing attached
}

TEST_F(UsbDetector, ArrivalAndRemovalNameTheDevices)
{
    create();
    const testenv::UsbTestBed::Device asp = bed.addUsbAsp();
    const testenv::UsbTestBed::Device ft = bed.addFt232();
    // Waiting for both events before indexing keeps usb[0] and usb[1] valid; they come in the
    // order of plugging.
    ASSERT_TRUE(testenv::waitUntil([&] { return usb.size() == 2; }));
    EXPECT_EQ(usb[0], UsbEvent("BRV-USBASP", "VID_16C0", "PID_05DC", 1));
    EXPECT_EQ(usb[1], UsbEvent("A50285BI", "VID_0403", "PID_6001", 1));
    ASSERT_EQ(detector->LastArrivals().Count(), 2);
    EXPECT_EQ(detector->LastArrivals()[0], "BRV-USBASP");
    EXPECT_EQ(detector->LastArrivals()[1], "A50285BI");

    bed.unplug(asp);
    ASSERT_TRUE(testenv::waitUntil([&] { return usb.size() == 3; }));
    EXPECT_EQ(usb[2], UsbEvent("BRV-USBASP", "VID_16C0", "PID_05DC", 0));
    bed.unplug(ft);
    ASSERT_TRUE(testenv::waitUntil([&] { return usb.size() == 4; }));
    EXPECT_EQ(usb[3], UsbEvent("A50285BI", "VID_0403", "PID_6001", 0));
    // Each removal took its own name out of the arrivals, so two arrivals and two removals leave
    // none.
    EXPECT_EQ(detector->LastArrivals().Count(), 0);
    // Only the FT232 brings a serial port; the USBasp adds no entry here.
    EXPECT_EQ(
        ports, (std::vector<std::pair<std::string, int>> { { "/dev/ttyUSB0", 1 }, { "/dev/ttyUSB0", 0 } }));
}

TEST_F(UsbDetector, AnArrivingCloneIsMatchedAsAtStart)
{
    create();
    const testenv::UsbTestBed::Device clone = bed.addUsbDevice("1-5", "1781", "0c9f", "my usbASP clone");
    ASSERT_TRUE(testenv::waitUntil([&] { return usb.size() == 1; }));
    // The name comes from the product text, matched without regard to letter case, while the ids
    // stay the clone's own, in upper case with a prefix: 0c9f becomes PID_0C9F.
    EXPECT_EQ(usb[0], UsbEvent("BRV-USBASP", "VID_1781", "PID_0C9F", 1));
    EXPECT_TRUE(detector->UsbAspAttached());
    bed.unplug(clone);
    ASSERT_TRUE(testenv::waitUntil([&] { return usb.size() == 2; }));
    EXPECT_EQ(usb[1], UsbEvent("BRV-USBASP", "VID_1781", "PID_0C9F", 0));
    EXPECT_FALSE(detector->UsbAspAttached());
}

TEST_F(UsbDetector, NewPortLookUpDescribesTheFt232)
{
    create();
    bed.addFt232();
    // The look-up is deferred, so its result is awaited by itself; by then the port event has been
    // recorded too.
    ASSERT_TRUE(testenv::waitUntil([&] { return comInfo.size() == 1; }));
    EXPECT_EQ(ports, (std::vector<std::pair<std::string, int>> { { "/dev/ttyUSB0", 1 } }));
    EXPECT_EQ(detector->ComPort, "/dev/ttyUSB0");
    ASSERT_EQ(comInfo[0].size(), 1u);
    const TQxComInfo& c = comInfo[0][0];
    EXPECT_EQ(c.sPort, "/dev/ttyUSB0");
    EXPECT_EQ(c.iPort, 0);
    EXPECT_EQ(c.PortType, "FT232R USB UART");
    EXPECT_EQ(c.VID, "VID_0403");
    EXPECT_EQ(c.PID, "PID_6001");
    EXPECT_EQ(c.Serial, "A50285BI");
    EXPECT_EQ(c.Manufacturer, "FTDI");
    EXPECT_EQ(c.Chip, "FT232R");
    // One arrival must lead to one look-up, so the count has to stay at 1 for a while.
    EXPECT_TRUE(testenv::staysQuiet([&] { return comInfo.size() == 1; }));
}

TEST_F(UsbDetector, PortArrivalWithNoUsbArrivalRememberedPostsNoLookUp)
{
    const testenv::UsbTestBed::Device early = bed.addFt232(); // attached before the detector
    create();
    // This port has no USB device behind it, and the FT232 was there before the detector, so no
    // arrival is remembered. The port event still comes, but no look-up follows.
    bed.addOnBoardPort("ttyS1");
    ASSERT_TRUE(testenv::waitUntil([&] { return ports.size() == 1; }));
    EXPECT_EQ(ports[0], std::make_pair(std::string("/dev/ttyS1"), 1));
    EXPECT_EQ(detector->LastArrivals().Count(), 0);
    EXPECT_TRUE(testenv::staysQuiet([&] { return comInfo.empty(); }));
    // A removal of a device that arrived before the detector takes nothing from the list.
    bed.unplug(early);
    ASSERT_TRUE(testenv::waitUntil([&] { return usb.size() == 1; }));
    EXPECT_EQ(usb[0], UsbEvent("A50285BI", "VID_0403", "PID_6001", 0));
}

TEST_F(UsbDetector, SerialPortListWithAndWithoutKinds)
{
    // The three port numbers differ, so a number attached to the wrong entry shows. The ports are
    // added in another order than the expected one, which is by name: rfcomm2, ttyS4, ttyUSB3.
    bed.addFt232("A50285BI", "ttyUSB3");
    bed.addOnBoardPort("ttyS4");
    bed.addBluetoothPort("rfcomm2");
    create();
    const struct {
        bool withNames;
        std::vector<std::string> texts;
    } cases[] = {
        { false, { "/dev/rfcomm2", "/dev/ttyS4", "/dev/ttyUSB3" } },
        { true,
            { "/dev/rfcomm2 Bluetooth com port", "/dev/ttyS4   Serial com port",
                "/dev/ttyUSB3 Virtual com port" } },
    };
    for (const auto& c : cases) {
        plat::TStringList list;
        // The count of 3 below holds only if the call empties the list first.
        list.Add("stale entry");
        detector->GetAvailableComPorts(list, c.withNames);
        ASSERT_EQ(list.Count(), 3);
        const int numbers[] = { 2, 4, 3 };
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(list[i], c.texts[static_cast<size_t>(i)]);
            // The port number travels as the entry's object; the cast gives null if the object is
            // missing or of another type.
            const auto* number = dynamic_cast<const TQxComPortNumber*>(list.Objects(i));
            ASSERT_NE(number, nullptr);
            EXPECT_EQ(number->Number, numbers[i]);
        }
    }
}

TEST_F(UsbDetector, AllPortsAndVolumes)
{
    bed.addFt232();
    bed.addOnBoardPort("ttyS0");
    bed.addBluetoothPort("rfcomm0");
    bed.addUsbStick("4C530001", "sdb");
    create();
    ASSERT_EQ(detector->GetAvailableComPortsEx(), 3);
    // The entries are in name order, not in the order of plugging: rfcomm0, ttyS0, ttyUSB0.
    EXPECT_EQ(detector->QxComInfo[0].PortType, "Bluetooth");
    EXPECT_EQ(detector->QxComInfo[1].PortType, "Serial com port");
    EXPECT_EQ(detector->QxComInfo[1].VID, "");
    EXPECT_EQ(detector->QxComInfo[2].sPort, "/dev/ttyUSB0");
    EXPECT_EQ(detector->QxComInfo[2].Chip, "FT232R");

    ASSERT_EQ(detector->GetAvailableVolumens(), 1);
    const TQxVolInfo& v = detector->QxAllVolInfo[0];
    EXPECT_EQ(v.DeviceID, "/dev/sdb1");
    EXPECT_EQ(v.FileSystem, "vfat");
    EXPECT_EQ(v.VolName, "STICK");
    EXPECT_EQ(v.VolSerial, "1234-ABCD");
    EXPECT_EQ(v.FulName, "SanDisk Cruzer Blade");
    EXPECT_EQ(v.PNPDeviceID, "4C530001");
    // The product is 16007561216, too large for a 32-bit int, so the LL suffix is needed.
    EXPECT_EQ(v.Size, 31264768LL * 512);
    EXPECT_EQ(v.FreeSpace, -1); // not mounted
}

TEST_F(UsbDetector, VolumeArrivalLooksUpItsDisk)
{
    create();
    bed.addUsbStick("4C530001", "sdc");
    ASSERT_TRUE(testenv::waitUntil([&] { return volInfo.size() == 1; }));
    // The event names the partition sdc1, not the disk sdc that was plugged in.
    EXPECT_EQ(volumes, (std::vector<std::pair<std::string, int>> { { "/dev/sdc1", 1 } }));
    ASSERT_EQ(volInfo[0].size(), 1u);
    EXPECT_EQ(volInfo[0][0].DeviceID, "/dev/sdc1");
    EXPECT_EQ(volInfo[0][0].PNPDeviceID, "4C530001");
}

TEST_F(UsbDetector, HandlerMayFreeTheDetector)
{
    create();
    // The handler destroys the detector while the detector is still calling it, so nothing that
    // runs after the call may touch the object. This assignment replaces the recording handler
    // from create(), so ports stays empty here.
    detector->OnComDetect = [this](plat::TObject*, const std::string&, int) { detector.reset(); };
    bed.addFt232();
    ASSERT_TRUE(testenv::waitUntil([&] { return !detector; }));
    // The look-up that would normally follow this arrival must die with the detector.
    EXPECT_TRUE(testenv::staysQuiet([&] { return comInfo.empty(); }));
}

} // namespace
