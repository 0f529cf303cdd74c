/*
 * Turns a udev record into a TUsbDeviceInfo, with missing values as empty strings instead of null
 * pointers. UsbIdentity reads the properties first and then, when asked, lets sysfs attributes
 * replace them. Ids pass through HexId on both routes, so they always compare as four upper-case
 * digits or are empty. UsbAncestor finds the usb_device record for a caller that holds one of its
 * children.
 */
#include "platform/usb/UdevSupport.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace plat::udevsupport {

std::string Property(udev_device* dev, const char* name)
{
    const char* value = udev_device_get_property_value(dev, name);
    return value ? value : "";
}

std::string Attribute(udev_device* dev, const char* name)
{
    const char* value = udev_device_get_sysattr_value(dev, name);
    std::string text = value ? value : "";
    // sysfs values usually end in a newline, which would stay in serial numbers and make HexId
    // refuse the ids.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.pop_back();
    return text;
}

std::string HexId(const std::string& text)
{
    if (text.empty() || text.size() > 4)
        return "";
    std::string id;
    for (const char c : text) {
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return "";
        id += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    // Pads on the left: "5dc" has three digits, so one '0' goes in front.
    return std::string(4 - id.size(), '0') + id;
}

namespace {

// The property's text with udev's '_' for blanks undone.
std::string Spaced(std::string text)
{
    std::replace(text.begin(), text.end(), '_', ' ');
    return text;
}

// A later source that lacks an entry, or whose id HexId refused, leaves the earlier value
// standing.
void Prefer(std::string& field, const std::string& value)
{
    if (!value.empty())
        field = value;
}

} // namespace

TUsbDeviceInfo UsbIdentity(udev_device* usbDevice, bool readAttributes)
{
    TUsbDeviceInfo info;
    if (const char* path = udev_device_get_syspath(usbDevice))
        info.SysPath = path;
    // PRODUCT is "vendor/product/release" in hex without leading zeros.
    const std::string product = Property(usbDevice, "PRODUCT");
    const size_t slash = product.find('/');
    if (slash != std::string::npos) {
        info.Vid = HexId(product.substr(0, slash));
        const size_t next = product.find('/', slash + 1);
        // For "403/6001/600" slash is 3 and next is 8, so four characters are taken; without a
        // second slash, npos takes the rest.
        info.Pid = HexId(product.substr(slash + 1, next == std::string::npos ? next : next - slash - 1));
        if (next != std::string::npos)
            info.Release = HexId(product.substr(next + 1));
    }
    Prefer(info.Vid, HexId(Property(usbDevice, "ID_VENDOR_ID")));
    Prefer(info.Pid, HexId(Property(usbDevice, "ID_MODEL_ID")));
    info.Serial = Property(usbDevice, "ID_SERIAL_SHORT");
    info.Product = Spaced(Property(usbDevice, "ID_MODEL"));
    info.Manufacturer = Spaced(Property(usbDevice, "ID_VENDOR"));
    if (info.Manufacturer.empty())
        info.Manufacturer = Property(usbDevice, "ID_VENDOR_FROM_DATABASE");
    if (!readAttributes)
        return info;
    Prefer(info.Vid, HexId(Attribute(usbDevice, "idVendor")));
    Prefer(info.Pid, HexId(Attribute(usbDevice, "idProduct")));
    Prefer(info.Release, HexId(Attribute(usbDevice, "bcdDevice")));
    Prefer(info.Serial, Attribute(usbDevice, "serial"));
    Prefer(info.Product, Attribute(usbDevice, "product"));
    Prefer(info.Manufacturer, Attribute(usbDevice, "manufacturer"));
    return info;
}

udev_device* UsbAncestor(udev_device* dev)
{
    const char* subsystem = udev_device_get_subsystem(dev);
    const char* type = udev_device_get_devtype(dev);
    // dev itself is tested first because the parent search begins above it.
    if (subsystem && type && std::strcmp(subsystem, "usb") == 0 && std::strcmp(type, "usb_device") == 0)
        return dev;
    return udev_device_get_parent_with_subsystem_devtype(dev, "usb", "usb_device");
}

} // namespace plat::udevsupport
