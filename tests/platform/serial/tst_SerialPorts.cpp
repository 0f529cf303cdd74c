/*
 * Checks the listing of serial ports from a tty class folder, first on a made-up tree, then on a
 * missing folder and on the host itself. An entry is expected when its device has a driver or when
 * it is an rfcomm port.
 */
#include "platform/serial/SerialPorts.h"

#include "TestEnv.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

TEST(SerialPorts, ListsTtyEntriesWithADriverSorted)
{
    testenv::TempDir dir;
    const fs::path root = dir.path();
    fs::create_directories(root / "drivers" / "ftdi_sio");
    auto addPort = [&](const std::string& name, bool withDriver) {
        fs::create_directories(root / "tty" / name / "device");
        // Without this link the entry still has its device folder; ttyS5 is such a case and must
        // be left out.
        if (withDriver)
            fs::create_directory_symlink(
                root / "drivers" / "ftdi_sio", root / "tty" / name / "device" / "driver");
    };
    addPort("ttyUSB1", true);
    addPort("ttyACM0", true);
    addPort("ttyUSB0", true);
    addPort("ttyS5", false);
    fs::create_directories(root / "tty" / "tty0"); // a virtual console: no device at all
    fs::create_directories(root / "tty" / "ptmx");
    fs::create_directories(root / "tty" / "rfcomm0"); // a bound Bluetooth port: virtual, still a port

    EXPECT_EQ(plat::GetSerialPortNames((root / "tty").string()),
        (std::vector<std::string> { "/dev/rfcomm0", "/dev/ttyACM0", "/dev/ttyUSB0", "/dev/ttyUSB1" }));
}

TEST(SerialPorts, MissingFolderGivesAnEmptyList)
{
    EXPECT_TRUE(plat::GetSerialPortNames("/nonexistent/class/tty").empty());
}

TEST(SerialPorts, HostListHoldsOnlyDevicesThatExist)
{
    // A host without ports passes too, as the loop then checks nothing.
    for (const std::string& name : plat::GetSerialPortNames())
        EXPECT_TRUE(fs::exists(name)) << name;
}
