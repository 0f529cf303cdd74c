#pragma once
// Shared by the device queries and the device monitor: udev handles that release themselves and the
// identity of a USB device as its udev record gives it.

#include "platform/usb/DeviceQueries.h"

#include <libudev.h>

#include <memory>
#include <string>

namespace plat::udevsupport {

struct Unref {
    void operator()(udev* p) const { udev_unref(p); }
    void operator()(udev_device* p) const { udev_device_unref(p); }
    void operator()(udev_enumerate* p) const { udev_enumerate_unref(p); }
    void operator()(udev_monitor* p) const { udev_monitor_unref(p); }
};
using TUdev = std::unique_ptr<udev, Unref>;
using TUdevDevice = std::unique_ptr<udev_device, Unref>;
using TUdevEnumerate = std::unique_ptr<udev_enumerate, Unref>;
using TUdevMonitor = std::unique_ptr<udev_monitor, Unref>;

std::string Property(udev_device* dev, const char* name);
std::string Attribute(udev_device* dev, const char* name);

// "16c0" or "5dc" as four upper-case hex digits ("16C0", "05DC"); empty unless 1 to 4 hex digits.
std::string HexId(const std::string& text);

// A usb_device's identity. The properties (PRODUCT, ID_SERIAL_SHORT, ID_VENDOR, ID_MODEL) travel in
// every event, a removal's too; sysfs attributes exist only while the device does, and win when asked for.
TUsbDeviceInfo UsbIdentity(udev_device* usbDevice, bool readAttributes);

// The usb_device that holds dev (dev itself when it is one); null when there is none. Owned by dev.
udev_device* UsbAncestor(udev_device* dev);

} // namespace plat::udevsupport
