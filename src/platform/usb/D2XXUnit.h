#pragma once
// The D2XX layer: one open device shared by the whole program and one wrapper per driver call, each
// answering the driver's status unchanged. Failures go to an error box only while the error switch
// is on (the program keeps it off). The handle is guarded: a caller that makes several calls on one
// device (open ... close) holds Lock() for the group, so the scan thread and the GUI thread never
// interleave on it.

#include "platform/usb/FtdiBackend.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace plat {

// " - Invalid handle..." for 1 up to " - Other error ..." for 17; empty for 0 and unknown codes.
std::string FtStatusText(FT_STATUS status);
// "FT232R" for type 5; "unknown" for 3 and for codes without a name (9 and above).
std::string ChipTypeName(uint32_t type);

class TD2XX {
public:
    // The program's one instance, on the host's chips through libftdi.
    static TD2XX& Instance();

    // Replaces the chip access (tests); null goes back to the host's. Closes the open device first.
    void SetBackend(std::shared_ptr<IFtdiBackend> backend);

    // Held across a group of calls on one device. Recursive: the wrappers take it too.
    std::unique_lock<std::recursive_mutex> Lock();
    FT_HANDLE Handle();

    // "Open_USB_Device_By_Serial_Number": at most 49 characters of the serial number count.
    FT_STATUS OpenBySerial(const std::string& serial);
    // Clears the handle.
    FT_STATUS Close();
    // Answers the number of bytes written; the status is kept in LastWriteStatus.
    uint32_t Write(const std::vector<uint8_t>& data);
    FT_STATUS LastWriteStatus();
    FT_STATUS ResetDevice();
    FT_STATUS ResetPort();
    FT_STATUS GetQueueStatus(uint32_t& count);
    FT_STATUS CreateDeviceInfoList(uint32_t& count);
    // The list taken by CreateDeviceInfoList.
    FT_STATUS GetDeviceInfoList(std::vector<TFtDeviceNode>& list);
    FT_STATUS EERead(TFtProgramData& data);
    FT_STATUS EEProgram(const TFtProgramData& data);
    // The user area: at most 64 bytes are read.
    FT_STATUS UARead(std::vector<uint8_t>& data);
    FT_STATUS UAWrite(const std::vector<uint8_t>& data);
    FT_STATUS UASize(uint32_t& size);
    FT_STATUS SetLatencyTimer(uint8_t milliseconds);
    FT_STATUS GetBitMode(uint8_t& value);
    FT_STATUS SetBitMode(uint8_t mask, uint8_t mode);
    FT_STATUS ReadChipId(uint32_t& chipId);

    void SetErrorSwitch(bool on);
    bool ErrorSwitch();

    static constexpr size_t kUserAreaMax = 64;
    static constexpr size_t kSerialMax = 49;

private:
    TD2XX();
    FT_STATUS Report(const char* caption, FT_STATUS status);
    IFtdiBackend& Backend();

    std::recursive_mutex FLock;
    std::shared_ptr<IFtdiBackend> FBackend;
    FT_HANDLE FHandle = 0;
    FT_STATUS FLastWriteStatus = FT_OK;
    bool FErrorSwitch = false;
    // The device list has a lock of its own: listing never waits for a device group to end. The back
    // end is replaced under both locks, so either one is enough to read it.
    std::mutex FListLock;
    std::vector<TFtDeviceNode> FDeviceList;
};

} // namespace plat
