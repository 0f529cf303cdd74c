#pragma once
// A fake device world for the device tests: umockdev's sysfs, device nodes and udev events. The test
// program runs under umockdev's preload library (tests labelled umockdev get umockdev-wrapper);
// outside it nothing is redirected and active() is false.

#include <string>
#include <vector>

struct _UMockdevTestbed;

namespace testenv {

class UsbTestBed {
public:
    UsbTestBed();
    ~UsbTestBed();
    UsbTestBed(const UsbTestBed&) = delete;
    UsbTestBed& operator=(const UsbTestBed&) = delete;

    // Running under the preload library: what the program reads is the test bed.
    static bool active();

    struct Device {
        std::string usb; // the usb_device's sysfs path
        std::string port; // its tty ("/sys/.../tty/ttyUSB0"), if any
        std::string disk; // its block devices, if any
        std::string partition;
    };

    // Each add announces the new devices: umockdev sends an "add" event per device, parents first.
    Device addUsbAsp(const std::string& busPort = "1-1");
    // Any USB device without a serial number; ids as sysfs writes them ("16c0").
    Device addUsbDevice(const std::string& busPort, const std::string& vid, const std::string& pid,
        const std::string& product);
    Device addFt232(const std::string& serial = "A50285BI", const std::string& tty = "ttyUSB0",
        const std::string& busPort = "1-2");
    // A USB memory stick with one vfat partition.
    Device addUsbStick(
        const std::string& serial, const std::string& disk, const std::string& busPort = "1-3");
    // An on-board UART (a platform device with the serial driver) and a bound Bluetooth port.
    std::string addOnBoardPort(const std::string& tty = "ttyS0");
    std::string addBluetoothPort(const std::string& tty = "rfcomm0");

    // Unplugs: the sysfs attributes go first, as they do on a real removal, then "remove" events come
    // children first, then the devices leave the test bed.
    void unplug(const Device& device);
    void unplugPort(const std::string& syspath);
    // Clears a udev property before an event, as a device that never had it.
    void clearProperty(const std::string& syspath, const std::string& name);

private:
    void add(const std::string& description);
    void announce(const std::vector<std::string>& syspaths, const char* action);
    void dropAttributes(const std::string& syspath);
    std::string sysDir() const;

    _UMockdevTestbed* bed_ = nullptr;
};

} // namespace testenv
