#pragma once
// What the host knows about its USB devices, serial ports and removable volumes, read from udev and
// sysfs. Vendor and product ids are four upper-case hex digits ("16C0"); a missing text is empty.

#include <cstdint>
#include <string>
#include <vector>

namespace plat {

struct TUsbDeviceInfo {
    std::string SysPath;
    std::string Vid;
    std::string Pid;
    // The device's release number (bcdDevice), four hex digits ("0600"); tells chip generations apart.
    std::string Release;
    // The device's own serial number: the instance name it goes by.
    std::string Serial;
    std::string Product;
    std::string Manufacturer;
    // The device's first serial port ("/dev/ttyUSB0"); empty when it has none. Filled by ListUsbDevices.
    std::string Port;
};

enum class TSerialPortKind { OnBoard, Usb, Bluetooth };

struct TSerialPortInfo {
    std::string Port; // "/dev/ttyUSB0"
    TSerialPortKind Kind = TSerialPortKind::OnBoard;
    // The USB device the port belongs to; empty unless Kind is Usb.
    TUsbDeviceInfo Usb;
};

struct TVolumeInfo {
    std::string DevNode; // "/dev/sdb1"
    std::string FileSystem;
    std::string Label;
    std::string Uuid;
    std::int64_t Size = -1; // bytes
    // Bytes free for an ordinary user; -1 unless the volume is mounted.
    std::int64_t FreeSpace = -1;
    std::string MountPoint;
    // Vendor and model of the disk that holds the volume.
    std::string DiskCaption;
    // The USB device the disk belongs to; empty when it is not on USB.
    TUsbDeviceInfo Usb;
};

// The attached USB devices (not their interfaces), in sysfs order, each with its serial port.
std::vector<TUsbDeviceInfo> ListUsbDevices();

// The ports of GetSerialPortNames with their kind and, for USB ports, their device.
std::vector<TSerialPortInfo> ListSerialPorts();
TSerialPortKind SerialPortKindOf(const std::string& port);

// Volumes with a file system on removable disks or disks attached by USB. Mount points come from
// the given mount table.
std::vector<TVolumeInfo> ListRemovableVolumes(const std::string& mountTable = "/proc/self/mounts");

} // namespace plat
