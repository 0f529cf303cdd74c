/*
 * Turns the host's device notices into events for the owner and answers direct queries for ports
 * and volumes. A USB arrival puts the device's name on FLastArrivalAName. A port or volume notice
 * that finds this list filled posts a text to the hidden window, whose WndProc runs the matching
 * look-up and fires the event with the details. The order matters: a port notice that comes while
 * the list is empty is reported but starts no look-up. An event handler or a processed message may
 * destroy the detector, so code that needs members afterwards tests an alive token first.
 */
#include "firmware/qx_usb_detector.h"

#include "platform/classes/SysUtils.h"
#include "platform/forms/Application.h"
#include "platform/forms/Dialogs.h"
#include "platform/serial/SerialPorts.h"
#include "platform/usb/DeviceQueries.h"

#include <algorithm>
#include <exception>
#include <memory>

using namespace plat;

namespace {

// The ids are compared as text, so they match only in this upper-case form without a prefix.
// CheckUSBasp adds "VID_" and "PID_" for the event.
const char* const kUsbAspVid = "16C0";
const char* const kUsbAspPid = "05DC";

// The number a port name ends in ("/dev/ttyUSB12" -> 12); 0 when it ends in none.
int PortNumber(const std::string& port)
{
    // start ends up just behind the last character that is not a digit. Without trailing digits it
    // stays at the end, and StrToIntDef gets an empty text and takes its default.
    size_t start = port.size();
    while (start > 0 && port[start - 1] >= '0' && port[start - 1] <= '9')
        --start;
    return static_cast<int>(StrToIntDef(port.substr(start), 0));
}

std::string KindText(TSerialPortKind kind)
{
    switch (kind) {
    case TSerialPortKind::Usb:
        return "Virtual com port";
    case TSerialPortKind::Bluetooth:
        return "Bluetooth com port";
    case TSerialPortKind::OnBoard:
        break;
    }
    return "Serial com port";
}

bool IsUsbAsp(const TUsbDeviceInfo& device)
{
    return (device.Vid == kUsbAspVid && device.Pid == kUsbAspPid)
        || LowerCase(device.Product).find("usbasp") != std::string::npos;
}

TQxComInfo ComInfoOf(const TSerialPortInfo& port)
{
    TQxComInfo info;
    info.sPort = port.Port;
    info.iPort = PortNumber(port.Port);
    if (port.Kind == TSerialPortKind::Bluetooth) {
        info.PortType = "Bluetooth";
        return info;
    }
    // Only a USB port goes past this point, so VID, PID, Serial, Manufacturer and Chip stay empty
    // for the other kinds.
    if (port.Kind != TSerialPortKind::Usb) {
        info.PortType = KindText(port.Kind);
        return info;
    }
    info.PortType = port.Usb.Product.empty() ? KindText(port.Kind) : port.Usb.Product;
    info.VID = "VID_" + port.Usb.Vid;
    info.PID = "PID_" + port.Usb.Pid;
    info.Serial = port.Usb.Serial;
    info.Manufacturer = port.Usb.Manufacturer;
    if (info.VID == "VID_0403" && info.PID == "PID_6001")
        info.Chip = "FT232R";
    return info;
}

TQxVolInfo VolInfoOf(const TVolumeInfo& volume, const std::string& pnpDeviceId)
{
    TQxVolInfo info;
    info.DeviceID = volume.DevNode;
    info.FreeSpace = volume.FreeSpace;
    info.FileSystem = volume.FileSystem;
    info.Size = volume.Size;
    info.VolName = volume.Label;
    info.VolSerial = volume.Uuid;
    info.FulName = volume.DiskCaption;
    // DoNewVolInfo passes the name it searched for. GetAvailableVolumens passes an empty text, and
    // the serial then comes from the volume itself.
    info.PNPDeviceID = pnpDeviceId.empty() ? volume.Usb.Serial : pnpDeviceId;
    return info;
}

} // namespace

TQxUsbDetector::TQxUsbDetector(TComponent* AOwner)
    : TComponent(AOwner)
{
    // The window has to exist before the subscription starts, because a notice may post to its
    // handle.
    FWindowHandle = AllocateHWnd([this](TMessage& m) { WndProc(m); });
    FDeviceNotices = TDeviceMonitor::Subscribe(
        [this](const TDeviceNotice& notice) { HandleHookException([&] { DeviceChange(notice); }); });
}

TQxUsbDetector::~TQxUsbDetector()
{
    // The subscription goes first, so that no notice can reach PostLookUp once the window is
    // freed.
    FDeviceNotices = TDeviceSubscription();
    DeallocateHWnd(FWindowHandle);
}

void TQxUsbDetector::WndProc(TMessage& Message)
{
    if (Message.Msg != WM_DEFERRED_LOOKUP)
        return;
    try {
        // Only the first colon splits, so the argument may contain more of them.
        // "DoNewComInfo:/dev/ttyUSB0" gives the action "DoNewComInfo" and the argument
        // "/dev/ttyUSB0"; without a colon the whole text is the action.
        const size_t colon = Message.Text.find(':');
        const std::string action = Message.Text.substr(0, colon);
        const std::string argument = colon == std::string::npos ? "" : Message.Text.substr(colon + 1);
        if (action == "DoNewVolInfo")
            DoNewVolInfo(argument);
        else if (action == "DoNewComInfo")
            DoNewComInfo(argument);
    } catch (const std::exception&) {
        MessageBox("Debug ERR #133", "", MB_OK);
    }
}

void TQxUsbDetector::PostLookUp(const std::string& text)
{
    PostMessageText(FWindowHandle, WM_DEFERRED_LOOKUP, 0, text);
}

void TQxUsbDetector::DeviceChange(const TDeviceNotice& notice)
{
    const int inout = notice.Arrival ? 1 : 0;
    // Taken before an event handler runs, since afterwards the object may no longer exist to be
    // asked.
    const TAliveToken alive = AliveToken();
    switch (notice.Kind) {
    case TDeviceNoticeKind::Port:
        ComPort = notice.Name;
        if (OnComDetect)
            OnComDetect(this, notice.Name, inout);
        // alive is tested first because the handler may have destroyed the detector, and the list
        // is a member. A port that leaves needs no look-up.
        if (alive && notice.Arrival && !FLastArrivalAName.Empty())
            PostLookUp("DoNewComInfo:" + notice.Name);
        break;
    case TDeviceNoticeKind::Volume:
        if (OnVolumeDetect)
            OnVolumeDetect(this, notice.Name, inout);
        if (alive && !FLastArrivalAName.Empty())
            PostLookUp("DoNewVolInfo:" + FLastArrivalAName[0]);
        break;
    case TDeviceNoticeKind::UsbDevice:
        UsbDeviceChange(notice);
        break;
    }
}

void TQxUsbDetector::UsbDeviceChange(const TDeviceNotice& notice)
{
    const std::string vid = "VID_" + notice.Usb.Vid;
    const std::string pid = "PID_" + notice.Usb.Pid;
    // Arrival and departure build the name in the same way, so a departure finds the entry its
    // arrival added. Every USBasp shares one name: with two attached the list holds it twice, and
    // unplugging one deletes a single entry.
    const std::string name = IsUsbAsp(notice.Usb) ? UsbAspName : notice.Usb.Serial;
    if (notice.Arrival) {
        FLastArrivalAName.Add(name);
    } else {
        const int at = FLastArrivalAName.IndexOf(name);
        // A device that was attached before the subscription began has no entry, and its departure
        // leaves the list alone.
        if (at >= 0)
            FLastArrivalAName.Delete(at);
    }
    // The event comes last, so no member is used after a handler that may destroy the detector.
    if (OnUsbDetect)
        OnUsbDetect(this, name, vid, pid, notice.Arrival ? 1 : 0);
}

bool TQxUsbDetector::UsbAspAttached() const
{
    try {
        const std::vector<TUsbDeviceInfo> devices = ListUsbDevices();
        return std::any_of(devices.begin(), devices.end(), IsUsbAsp);
    } catch (const std::exception&) {
        return false; // a failed query means no programmer found, as at start-up without one
    }
}

void TQxUsbDetector::CheckUSBasp()
{
    // The ids reported are the fixed ones, even for a clone that was recognised by its product
    // name and has others. The name does not go on FLastArrivalAName, so this call by itself
    // enables no look-ups.
    if (UsbAspAttached() && OnUsbDetect)
        OnUsbDetect(this, UsbAspName, std::string("VID_") + kUsbAspVid, std::string("PID_") + kUsbAspPid, 1);
}

void TQxUsbDetector::GetAvailableComPorts(TStringList& Ports, bool WithNames)
{
    try {
        const std::vector<std::string> names = GetSerialPortNames();
        // The kinds line up one blank after the longest name.
        size_t width = 0;
        for (const std::string& port : names)
            width = std::max(width, port.size() + 1);
        // Filled apart from Ports, so an exception while listing leaves the caller's list as it
        // was.
        TStringList list;
        for (const std::string& port : names) {
            std::string text = port;
            // For "/dev/ttyS0" (10 characters) and "/dev/ttyUSB0" (12) width is 13, so they get 3
            // blanks and 1 blank before the kind.
            if (WithNames)
                text += std::string(width - port.size(), ' ') + KindText(SerialPortKindOf(port));
            list.AddObject(text, std::make_unique<TQxComPortNumber>(PortNumber(port)));
        }
        list.Sort();
        Ports = list;
    } catch (const std::exception&) {
        MessageBox("#err43 - GetAvailableComPorts Exception", "", MB_OK);
    }
}

int TQxUsbDetector::GetAvailableComPortsEx()
{
    FdiskCounter = 0;
    try {
        QxComInfo.clear();
        for (const TSerialPortInfo& port : ListSerialPorts())
            QxComInfo.push_back(ComInfoOf(port));
        // Processing messages may destroy the detector. The answer is then 0, and QxComInfo is not
        // touched again.
        const TAliveToken alive = AliveToken();
        ProcessMessages();
        if (!alive)
            return 0;
    } catch (const std::exception&) {
        MessageBox("#error in: GetAvailableComPortsEx()", "", MB_OK);
    }
    return static_cast<int>(QxComInfo.size());
}

int TQxUsbDetector::GetAvailableVolumens()
{
    // Stays 0 until the whole listing has succeeded, so a failure answers 0 even if some volumes
    // are already in QxAllVolInfo.
    FdiskCounter = 0;
    try {
        QxAllVolInfo.clear();
        for (const TVolumeInfo& volume : ListRemovableVolumes())
            QxAllVolInfo.push_back(VolInfoOf(volume, ""));
        FdiskCounter = static_cast<int>(QxAllVolInfo.size());
    } catch (const std::exception&) {
        MessageBox("Debug ERR #155", "", MB_OK);
    }
    return FdiskCounter;
}

// Tries the arrived names from the oldest on and looks for a USB port called port whose device
// serial equals the name. The ports are listed afresh for each name, and messages are processed in
// between. The event fires at most once per call; when no name fits, the call ends without one.
void TQxUsbDetector::DoNewComInfo(const std::string& port)
{
    try {
        const TAliveToken alive = AliveToken();
        // The list may change while messages are processed between names.
        for (int i = 0; i < FLastArrivalAName.Count(); ++i) {
            const std::string name = FLastArrivalAName[i];
            std::vector<TQxComInfo> entries;
            for (const TSerialPortInfo& candidate : ListSerialPorts())
                if (candidate.Port == port && candidate.Kind == TSerialPortKind::Usb
                    && candidate.Usb.Serial == name)
                    entries.push_back(ComInfoOf(candidate));
            // A match without a manufacturer does not count, and the search goes on with the next
            // name. A full match ends the search even when no handler is set.
            if (!entries.empty() && !entries.back().Manufacturer.empty()) {
                if (OnNewComInfo)
                    OnNewComInfo(this, entries, static_cast<int>(entries.size()));
                return;
            }
            // The token must be tested before the loop condition reads FLastArrivalAName again.
            ProcessMessages();
            if (!alive)
                return;
        }
    } catch (const std::exception&) {
        MessageBox("#err0041 GetNewComInfo Exception", "", MB_OK);
    }
}

void TQxUsbDetector::DoNewVolInfo(const std::string& name)
{
    try {
        FQxVolInfo.clear();
        // A device without a serial arrives under an empty name. The test for an empty serial
        // keeps that name from matching every volume that has no USB serial. A disk with two
        // matching volumes gives two entries in one event.
        for (const TVolumeInfo& volume : ListRemovableVolumes())
            if (!volume.Usb.Serial.empty() && volume.Usb.Serial == name)
                FQxVolInfo.push_back(VolInfoOf(volume, name));
        if (!FQxVolInfo.empty() && OnNewVolInfo)
            OnNewVolInfo(this, FQxVolInfo, static_cast<int>(FQxVolInfo.size()));
    } catch (const std::exception&) {
        MessageBox("Debug Err #166", "", MB_OK);
    }
}
