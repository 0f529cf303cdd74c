#pragma once
// The host's FTDI chips: the device list from udev (FTDI devices with serial number, description
// and serial port; listing opens nothing, so no tty goes away), the calls on a device through
// libftdi. Opening a device detaches the kernel's serial driver; closing it attaches the driver
// again, so the tty comes back.

#include "platform/usb/DeviceQueries.h"
#include "platform/usb/FtdiBackend.h"

#include <map>
#include <mutex>

struct ftdi_context;

namespace plat {

// The device type code of an FTDI product id and release ("6001", "0600" -> FT232R).
uint32_t FtdiTypeOf(const std::string& pid, const std::string& release);
// The D2XX location of a USB device from its sysfs name: "1-2.3" -> 0x123 (bus, then each port).
uint32_t FtdiLocationOf(const std::string& sysPath);
// The list entry of an FTDI USB device.
TFtDeviceNode FtdiNodeOf(const TUsbDeviceInfo& device);

class TLibFtdiBackend : public IFtdiBackend {
public:
    TLibFtdiBackend() = default;
    ~TLibFtdiBackend() override;
    TLibFtdiBackend(const TLibFtdiBackend&) = delete;
    TLibFtdiBackend& operator=(const TLibFtdiBackend&) = delete;

    std::vector<TFtDeviceNode> ListDevices() override;
    FT_STATUS OpenBySerial(const std::string& serial, FT_HANDLE& handle) override;
    FT_STATUS Close(FT_HANDLE handle) override;
    FT_STATUS Write(FT_HANDLE handle, const std::vector<uint8_t>& data, uint32_t& written) override;
    FT_STATUS ResetDevice(FT_HANDLE handle) override;
    FT_STATUS ResetPort(FT_HANDLE handle) override;
    FT_STATUS GetQueueStatus(FT_HANDLE handle, uint32_t& count) override;
    FT_STATUS SetBitMode(FT_HANDLE handle, uint8_t mask, uint8_t mode) override;
    FT_STATUS GetBitMode(FT_HANDLE handle, uint8_t& value) override;
    FT_STATUS SetLatencyTimer(FT_HANDLE handle, uint8_t milliseconds) override;
    FT_STATUS EERead(FT_HANDLE handle, TFtProgramData& data) override;
    FT_STATUS EEProgram(FT_HANDLE handle, const TFtProgramData& data) override;
    FT_STATUS EEUASize(FT_HANDLE handle, uint32_t& size) override;
    FT_STATUS EEUARead(FT_HANDLE handle, std::vector<uint8_t>& data, uint32_t maxBytes) override;
    FT_STATUS EEUAWrite(FT_HANDLE handle, const std::vector<uint8_t>& data) override;
    FT_STATUS ReadChipId(FT_HANDLE handle, uint32_t& chipId) override;

private:
    ftdi_context* Context(FT_HANDLE handle);

    std::mutex FLock;
    std::map<FT_HANDLE, ftdi_context*> FOpen;
    FT_HANDLE FNext = 1;
};

} // namespace plat
