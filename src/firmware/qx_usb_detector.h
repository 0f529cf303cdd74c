#pragma once
// The USB detector: tells its owner when USB devices, serial ports and volumes come and go,
// recognises an attached USBasp programmer, lists the serial ports, and looks up the details of a
// new serial port or removable disk once the USB device behind it has arrived. The slow look-ups
// run later, from a message the detector posts to its own hidden window.

#include "platform/classes/Component.h"
#include "platform/classes/StringList.h"
#include "platform/forms/Messages.h"
#include "platform/usb/DeviceMonitor.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// One serial port.
struct TQxComInfo {
    std::string sPort; // "/dev/ttyUSB0"
    std::int32_t iPort = 0; // the number the port name ends in
    std::string PortType;
    std::string VID; // "VID_0403"
    std::string PID; // "PID_6001"
    std::string Serial;
    std::string Manufacturer;
    std::string Chip; // "FT232R" for VID_0403 with PID_6001
};

// One volume.
struct TQxVolInfo {
    std::string DeviceID; // "/dev/sdb1"
    std::int64_t FreeSpace = -1;
    std::string FileSystem;
    std::int64_t Size = -1;
    std::string VolName;
    std::string VolSerial;
    std::string FulName; // the disk's caption
    std::string PNPDeviceID; // the serial number of the USB device that holds the disk
};

// The port number that an entry of GetAvailableComPorts carries as its object.
class TQxComPortNumber : public plat::TObject {
public:
    explicit TQxComPortNumber(int number)
        : Number(number)
    {
    }
    int Number;
};

using TOnComDetect = std::function<void(plat::TObject* Sender, const std::string& ComPort, int inout)>;
using TOnVolumeDetect = std::function<void(plat::TObject* Sender, const std::string& Volume, int inout)>;
using TOnUSBDetect = std::function<void(plat::TObject* Sender, const std::string& UsbName,
    const std::string& vid, const std::string& pid, int inout)>;
using TOnNewVolInfo
    = std::function<void(plat::TObject* Sender, const std::vector<TQxVolInfo>& QxVolInfo, int count)>;
using TOnNewComInfo
    = std::function<void(plat::TObject* Sender, const std::vector<TQxComInfo>& QxComInfo, int count)>;

class TQxUsbDetector : public plat::TComponent {
public:
    // The deferred look-ups: the message's text is "DoNewComInfo:<port>" or "DoNewVolInfo:<name>".
    static constexpr plat::UINT WM_DEFERRED_LOOKUP = 11025;
    // The name an attached USBasp programmer goes by.
    static constexpr const char* UsbAspName = "BRV-USBASP";

    explicit TQxUsbDetector(plat::TComponent* AOwner);
    ~TQxUsbDetector() override;

    const std::string& Version() const { return FVersion; }

    // Fires OnUsbDetect(UsbAspName, "VID_16C0", "PID_05DC", 1) when a USBasp is attached.
    void CheckUSBasp();
    // Asks the host now whether a USBasp (by its ids, or a clone by its product name) is attached;
    // the same matching names an arriving device UsbAspName.
    bool UsbAspAttached() const;
    // The serial ports, sorted; WithNames adds each port's kind. Each entry carries a TQxComPortNumber.
    void GetAvailableComPorts(plat::TStringList& Ports, bool WithNames);
    // Every serial port into QxComInfo; answers their number.
    int GetAvailableComPortsEx();
    // Every removable volume into QxAllVolInfo; answers their number.
    int GetAvailableVolumens();

    // What a device notice of the host does (the monitor calls it; so may a test).
    void DeviceChange(const plat::TDeviceNotice& notice);
    // Names of the USB devices that arrived and have not left, oldest first.
    const plat::TStringList& LastArrivals() const { return FLastArrivalAName; }
    plat::HWND WindowHandle() const { return FWindowHandle; }

    // Name of the last port notice.
    std::string ComPort;
    std::vector<TQxVolInfo> QxAllVolInfo;
    std::vector<TQxComInfo> QxComInfo;

    TOnComDetect OnComDetect;
    TOnVolumeDetect OnVolumeDetect;
    TOnUSBDetect OnUsbDetect;
    TOnNewVolInfo OnNewVolInfo;
    TOnNewComInfo OnNewComInfo;

private:
    void WndProc(plat::TMessage& Message);
    void UsbDeviceChange(const plat::TDeviceNotice& notice);
    void DoNewComInfo(const std::string& port);
    void DoNewVolInfo(const std::string& name);
    void PostLookUp(const std::string& text);

    plat::HWND FWindowHandle = 0;
    std::string FVersion = "1.6";
    plat::TStringList FLastArrivalAName;
    std::vector<TQxVolInfo> FQxVolInfo;
    int FdiskCounter = 0;
    plat::TDeviceSubscription FDeviceNotices;
};
