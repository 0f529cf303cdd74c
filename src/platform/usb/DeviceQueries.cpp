/*
 * Answers questions about USB devices, serial ports and removable volumes by asking udev afresh on
 * each call; no result is kept between calls. A port or a disk is tied to its USB device by
 * climbing to its USB ancestor, whose identity is copied into the result, so a result does not
 * depend on the udev context that goes when the call returns. Without a context the device and
 * volume lists come back empty, while serial ports are still listed, as on-board ones.
 */
#include "platform/usb/DeviceQueries.h"

#include "platform/serial/SerialPorts.h"
#include "platform/usb/UdevSupport.h"

#include <sys/statvfs.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>

namespace plat {

using namespace udevsupport;

namespace {

// Calls visit for every device of the subsystem that udev lists, in sysfs order.
void ForEachDevice(udev* u, const char* subsystem, const std::function<void(udev_device*)>& visit)
{
    const TUdevEnumerate e(udev_enumerate_new(u));
    if (!e)
        return;
    udev_enumerate_add_match_subsystem(e.get(), subsystem);
    udev_enumerate_scan_devices(e.get());
    udev_list_entry* entry = nullptr;
    udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(e.get()))
    {
        // A device can vanish between the scan and this line, in which case udev gives null and
        // the entry is passed over. The device is released after visit returns, so a visitor must
        // not keep the pointer.
        const TUdevDevice dev(udev_device_new_from_syspath(u, udev_list_entry_get_name(entry)));
        if (dev)
            visit(dev.get());
    }
}

std::string BaseName(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// An rfcomm name settles the kind before udev is asked. Any other port without a tty record or
// without a USB ancestor counts as on-board, so an unknown name does too. The identity is written
// only for a USB port, and usb may be null when the caller wants just the kind.
TSerialPortKind KindOf(udev* u, const std::string& port, TUsbDeviceInfo* usb)
{
    const std::string name = BaseName(port);
    if (name.rfind("rfcomm", 0) == 0)
        return TSerialPortKind::Bluetooth;
    const TUdevDevice tty(udev_device_new_from_subsystem_sysname(u, "tty", name.c_str()));
    udev_device* usbDevice = tty ? UsbAncestor(tty.get()) : nullptr;
    if (!usbDevice)
        return TSerialPortKind::OnBoard;
    if (usb)
        *usb = UsbIdentity(usbDevice, true);
    return TSerialPortKind::Usb;
}

// Octal escapes of the mount table ("\040" for a blank) undone.
std::string Unescaped(const std::string& field)
{
    std::string text;
    for (size_t i = 0; i < field.size(); ++i) {
        // Three more characters must follow the backslash. In "a\040b" the digits "040" give
        // character 32, i moves from 1 to 4 and the loop steps on to the "b". A backslash without
        // three octal digits after it is copied as it stands.
        if (field[i] == '\\' && i + 3 < field.size()) {
            const std::string digits = field.substr(i + 1, 3);
            if (digits.find_first_not_of("01234567") == std::string::npos) {
                text += static_cast<char>(std::stoi(digits, nullptr, 8));
                i += 3;
                continue;
            }
        }
        text += field[i];
    }
    return text;
}

std::string MountPointOf(const std::string& devNode, const std::string& mountTable)
{
    std::ifstream in(mountTable);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string source, target;
        // The line is split first and unescaped afterwards; the other way round a blank inside a
        // path would cut the field short. The first matching line wins, and a device that is not
        // mounted gives an empty text.
        if (fields >> source >> target && Unescaped(source) == devNode)
            return Unescaped(target);
    }
    return "";
}

std::int64_t FreeSpaceOf(const std::string& mountPoint)
{
    struct statvfs st { };
    if (mountPoint.empty() || statvfs(mountPoint.c_str(), &st) != 0)
        return -1;
    // The block count is in units of f_frsize and is widened before the multiplication: 1000
    // blocks of 4096 bytes give 4096000.
    return static_cast<std::int64_t>(st.f_bavail) * static_cast<std::int64_t>(st.f_frsize);
}

std::int64_t SizeOf(udev_device* block)
{
    // The kernel counts this attribute in 512-byte sectors whatever the disk's own block size, so
    // "2048" means 1048576 bytes. Text that is not all digits gives -1, as does a number too long
    // for stoll, which throws.
    const std::string sectors = Attribute(block, "size");
    if (sectors.empty() || sectors.find_first_not_of("0123456789") != std::string::npos)
        return -1;
    try {
        return static_cast<std::int64_t>(std::stoll(sectors)) * 512;
    } catch (const std::exception&) {
        return -1;
    }
}

std::string Spaced(std::string text)
{
    std::replace(text.begin(), text.end(), '_', ' ');
    return text;
}

} // namespace

std::vector<TUsbDeviceInfo> ListUsbDevices()
{
    std::vector<TUsbDeviceInfo> devices;
    const TUdev u(udev_new());
    if (!u)
        return devices;
    ForEachDevice(u.get(), "usb", [&](udev_device* dev) {
        // The usb subsystem lists interfaces as well as devices; only an entry that is its own USB
        // ancestor is taken.
        if (UsbAncestor(dev) == dev)
            devices.push_back(UsbIdentity(dev, true));
    });
    const std::vector<std::string> ports = GetSerialPortNames();
    // A later match overwrites an earlier one, so for a device with ttyUSB0 and ttyUSB1 the
    // backward walk sets ttyUSB1 first and leaves ttyUSB0.
    for (auto port = ports.rbegin(); port != ports.rend(); ++port) {
        const TUdevDevice tty(
            udev_device_new_from_subsystem_sysname(u.get(), "tty", BaseName(*port).c_str()));
        udev_device* owner = tty ? UsbAncestor(tty.get()) : nullptr;
        const char* ownerPath = owner ? udev_device_get_syspath(owner) : nullptr;
        for (TUsbDeviceInfo& device : devices)
            if (ownerPath && device.SysPath == ownerPath)
                device.Port = *port; // walked backwards: the first port by name stays
    }
    return devices;
}

TSerialPortKind SerialPortKindOf(const std::string& port)
{
    const TUdev u(udev_new());
    return u ? KindOf(u.get(), port, nullptr) : TSerialPortKind::OnBoard;
}

std::vector<TSerialPortInfo> ListSerialPorts()
{
    std::vector<TSerialPortInfo> ports;
    const TUdev u(udev_new());
    for (const std::string& name : GetSerialPortNames()) {
        TSerialPortInfo info;
        info.Port = name;
        if (u)
            info.Kind = KindOf(u.get(), name, &info.Usb);
        ports.push_back(info);
    }
    return ports;
}

std::vector<TVolumeInfo> ListRemovableVolumes(const std::string& mountTable)
{
    std::vector<TVolumeInfo> volumes;
    const TUdev u(udev_new());
    if (!u)
        return volumes;
    ForEachDevice(u.get(), "block", [&](udev_device* block) {
        // This passes over block devices without a file system of their own, such as a partitioned
        // disk or swap space.
        if (Property(block, "ID_FS_USAGE") != "filesystem")
            return;
        const std::string type = udev_device_get_devtype(block) ? udev_device_get_devtype(block) : "";
        // The removable flag, vendor and model are read from the whole disk, so a partition climbs
        // to it; a file system written straight onto a disk uses the disk itself. The parent
        // belongs to block and is not released here.
        udev_device* disk = type == "partition"
            ? udev_device_get_parent_with_subsystem_devtype(block, "block", "disk")
            : block;
        if (!disk)
            return;
        udev_device* usbDevice = UsbAncestor(disk);
        // USB hard disks usually report themselves as not removable, so being on USB is enough on
        // its own.
        if (Attribute(disk, "removable") != "1" && !usbDevice)
            return;
        TVolumeInfo v;
        v.DevNode = udev_device_get_devnode(block) ? udev_device_get_devnode(block) : "";
        v.FileSystem = Property(block, "ID_FS_TYPE");
        v.Label = Property(block, "ID_FS_LABEL");
        v.Uuid = Property(block, "ID_FS_UUID");
        v.Size = SizeOf(block);
        v.MountPoint = MountPointOf(v.DevNode, mountTable);
        v.FreeSpace = FreeSpaceOf(v.MountPoint);
        const std::string vendor = Spaced(Property(disk, "ID_VENDOR"));
        const std::string model = Spaced(Property(disk, "ID_MODEL"));
        // With only one of the two present, the plain concatenation yields it without a stray
        // blank.
        v.DiskCaption = vendor.empty() || model.empty() ? vendor + model : vendor + " " + model;
        if (usbDevice)
            v.Usb = UsbIdentity(usbDevice, true);
        volumes.push_back(v);
    });
    return volumes;
}

} // namespace plat
