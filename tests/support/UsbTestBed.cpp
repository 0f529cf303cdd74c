/*
 * Builds fake devices by composing umockdev's text descriptions and feeding them to one test bed,
 * held from constructor to destructor. In a description each device is a block that starts with
 * its "P:" path, an empty line parts the blocks, and parents stand before children. Paths come in
 * two forms: descriptions use "/devices/...", while callers get them with "/sys" in front and hand
 * them back in that form to unplug or change a device.
 */
#include "UsbTestBed.h"

#include <umockdev.h>

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace testenv {

namespace {

// The slash at the end lets a bus port follow directly: "1-1" gives ".../usb1/1-1".
const std::string kHub = "/devices/pci0000:00/0000:00:14.0/usb1/";

// "05dc" -> "5dc", as the PRODUCT property writes ids.
std::string trimmed(const std::string& id)
{
    // An id of zeros only becomes "0", not an empty string.
    const size_t first = id.find_first_not_of('0');
    return first == std::string::npos ? "0" : id.substr(first);
}

} // namespace

UsbTestBed::UsbTestBed()
    : bed_(umockdev_testbed_new())
{
    // The "driver" links in the descriptions below point into these folders, so they are made
    // before a device can be added.
    fs::create_directories(sysDir() + "/bus/usb-serial/drivers/ftdi_sio");
    fs::create_directories(sysDir() + "/bus/platform/drivers/serial8250");
}

UsbTestBed::~UsbTestBed()
{
    g_object_unref(bed_);
}

bool UsbTestBed::active()
{
    return umockdev_in_mock_environment();
}

std::string UsbTestBed::sysDir() const
{
    // The string belongs to the caller, so it is copied and then freed.
    gchar* dir = umockdev_testbed_get_sys_dir(bed_);
    std::string path = dir;
    g_free(dir);
    return path;
}

void UsbTestBed::add(const std::string& description)
{
    GError* error = nullptr;
    if (!umockdev_testbed_add_from_string(bed_, description.c_str(), &error)) {
        // The failure is recorded but does not stop the test: the add methods still return the
        // paths of the device that was refused.
        ADD_FAILURE() << "test bed refused a device: " << error->message;
        g_error_free(error);
    }
}

void UsbTestBed::announce(const std::vector<std::string>& syspaths, const char* action)
{
    for (const std::string& path : syspaths)
        umockdev_testbed_uevent(bed_, path.c_str(), action);
}

UsbTestBed::Device UsbTestBed::addUsbAsp(const std::string& busPort)
{
    return addUsbDevice(busPort, "16c0", "05dc", "USBasp");
}

UsbTestBed::Device UsbTestBed::addUsbDevice(
    const std::string& busPort, const std::string& vid, const std::string& pid, const std::string& product)
{
    Device d;
    d.usb = "/sys" + kHub + busPort;
    // The ids are written in two forms: "05dc" becomes "5dc" in PRODUCT, giving "16c0/5dc/102",
    // but keeps its four digits in idProduct. The other paths of d stay empty, which unplug takes
    // as "has none".
    add("P: " + kHub + busPort + "\nE: SUBSYSTEM=usb\nE: DEVTYPE=usb_device\nE: PRODUCT=" + trimmed(vid) + "/"
        + trimmed(pid) + "/102\nE: ID_VENDOR=www.fischl.de\nE: ID_MODEL=" + product + "\nA: idVendor=" + vid
        + "\nA: idProduct=" + pid + "\nA: manufacturer=www.fischl.de\nA: product=" + product + "\n");
    return d;
}

UsbTestBed::Device UsbTestBed::addFt232(
    const std::string& serial, const std::string& tty, const std::string& busPort)
{
    const std::string usb = kHub + busPort;
    const std::string intf = usb + "/" + busPort + ":1.0";
    const std::string serialPort = intf + "/" + tty;
    const std::string port = serialPort + "/tty/" + tty;
    // Four nested devices: the USB device, its interface, the usb-serial port and the tty. Links
    // are relative to the folder of the device that has them: seven steps up from the usb-serial
    // port reach the sysfs root, and three up from the tty reach the interface, where the port's
    // folder lies. A change in the nesting must change the number of steps too.
    add("P: " + usb
        + "\nE: SUBSYSTEM=usb\nE: DEVTYPE=usb_device\nE: PRODUCT=403/6001/600\nE: ID_SERIAL_SHORT=" + serial
        + "\nE: ID_VENDOR=FTDI\nE: ID_MODEL=FT232R_USB_UART\nA: idVendor=0403\nA: idProduct=6001\nA: serial="
        + serial + "\nA: manufacturer=FTDI\nA: product=FT232R USB UART\n\n" + "P: " + intf
        + "\nE: SUBSYSTEM=usb\nE: DEVTYPE=usb_interface\n\n" + "P: " + serialPort
        + "\nE: SUBSYSTEM=usb-serial\nE: DRIVER=ftdi_sio\nL: "
          "driver=../../../../../../../bus/usb-serial/drivers/ftdi_sio\n\n"
        + "P: " + port + "\nN: " + tty + "\nE: SUBSYSTEM=tty\nE: DEVNAME=/dev/" + tty
        + "\nA: dev=188:0\nL: device=../../../" + tty + "\n");
    Device d { "/sys" + usb, "/sys" + port, "", "" };
    return d;
}

UsbTestBed::Device UsbTestBed::addUsbStick(
    const std::string& serial, const std::string& disk, const std::string& busPort)
{
    const std::string usb = kHub + busPort;
    const std::string block = usb + "/" + busPort + ":1.0/host6/target6:0:0/6:0:0:0/block/" + disk;
    // The partition lies inside its disk's folder and adds "1" to its name: "sdb" gives
    // ".../block/sdb/sdb1".
    const std::string part = block + "/" + disk + "1";
    // Only the stick, the disk and the partition get blocks of their own; the interface and host
    // folders between them are just parts of the path.
    add("P: " + usb
        + "\nE: SUBSYSTEM=usb\nE: DEVTYPE=usb_device\nE: PRODUCT=781/5567/100\nE: ID_SERIAL_SHORT=" + serial
        + "\nA: idVendor=0781\nA: idProduct=5567\nA: serial=" + serial
        + "\nA: manufacturer=SanDisk\nA: product=Cruzer Blade\n\n" + "P: " + block + "\nN: " + disk
        + "\nE: SUBSYSTEM=block\nE: DEVTYPE=disk\nE: DEVNAME=/dev/" + disk
        + "\nE: ID_VENDOR=SanDisk\nE: ID_MODEL=Cruzer_Blade\nA: removable=1\nA: size=31266816\nA: "
          "dev=8:16\n\n"
        + "P: " + part + "\nN: " + disk + "1\nE: SUBSYSTEM=block\nE: DEVTYPE=partition\nE: DEVNAME=/dev/"
        + disk
        + "1\nE: ID_FS_USAGE=filesystem\nE: ID_FS_TYPE=vfat\nE: ID_FS_LABEL=STICK\nE: ID_FS_UUID=1234-ABCD\n"
          "A: size=31264768\nA: dev=8:17\n");
    Device d { "/sys" + usb, "", "/sys" + block, "/sys" + part };
    return d;
}

std::string UsbTestBed::addOnBoardPort(const std::string& tty)
{
    const std::string uart = "/devices/platform/serial8250";
    const std::string port = uart + "/tty/" + tty;
    // No USB device stands above this port; its device link leads to the platform device, three
    // steps up and down again into serial8250.
    add("P: " + uart
        + "\nE: SUBSYSTEM=platform\nE: DRIVER=serial8250\nL: "
          "driver=../../../bus/platform/drivers/serial8250\n\n"
        + "P: " + port + "\nN: " + tty + "\nE: SUBSYSTEM=tty\nE: DEVNAME=/dev/" + tty
        + "\nA: dev=4:64\nL: device=../../../serial8250\n");
    return "/sys" + port;
}

std::string UsbTestBed::addBluetoothPort(const std::string& tty)
{
    const std::string port = "/devices/virtual/tty/" + tty;
    // Has neither a device link nor a driver, unlike the on-board port.
    add("P: " + port + "\nN: " + tty + "\nE: SUBSYSTEM=tty\nE: DEVNAME=/dev/" + tty + "\nA: dev=216:0\n");
    return "/sys" + port;
}

void UsbTestBed::dropAttributes(const std::string& syspath)
{
    // Cuts off "/sys", so the path must start with it: "/sys/devices/x" becomes "/devices/x" below
    // the bed's own folder.
    const fs::path dir = sysDir() + syspath.substr(4);
    std::error_code ec;
    // Most devices have just some of these files; removing an absent one is no error.
    for (const char* name : { "idVendor", "idProduct", "serial", "manufacturer", "product", "size" })
        fs::remove(dir / name, ec);
}

void UsbTestBed::unplug(const Device& device)
{
    std::vector<std::string> gone;
    // Deepest first, so the "remove" events go out for children before their parents. Empty paths
    // are parts this device does not have.
    for (const std::string* path : { &device.partition, &device.disk, &device.port, &device.usb })
        if (!path->empty())
            gone.push_back(*path);
    // A loop of its own, so that all attributes are gone before the first event is sent and a
    // listener cannot still read them from a parent.
    for (const std::string& path : gone)
        dropAttributes(path);
    announce(gone, "remove");
    // Removing the USB device takes the children below it along.
    umockdev_testbed_remove_device(bed_, device.usb.c_str());
}

void UsbTestBed::unplugPort(const std::string& syspath)
{
    // The event goes out while the port is still in the bed. Its attributes are left in place
    // until the removal, unlike in unplug.
    announce({ syspath }, "remove");
    umockdev_testbed_remove_device(bed_, syspath.c_str());
}

void UsbTestBed::clearProperty(const std::string& syspath, const std::string& name)
{
    // The property gets an empty value; its name is not taken out.
    umockdev_testbed_set_property(bed_, syspath.c_str(), name.c_str(), "");
}

} // namespace testenv
