#pragma once
// The FTDI chips as the D2XX layer reaches them: the attached devices and the calls on one open
// device. The program uses the libftdi back end; tests put a fake chip in its place.

#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// FTDI's driver status: 0 is success, 1..17 the failures the status texts name.
using FT_STATUS = uint32_t;
using FT_HANDLE = uint32_t; // 0: no device open

inline constexpr FT_STATUS FT_OK = 0;
inline constexpr FT_STATUS FT_INVALID_HANDLE = 1;
inline constexpr FT_STATUS FT_DEVICE_NOT_FOUND = 2;
inline constexpr FT_STATUS FT_DEVICE_NOT_OPENED = 3;
inline constexpr FT_STATUS FT_IO_ERROR = 4;
inline constexpr FT_STATUS FT_INVALID_PARAMETER = 6;
inline constexpr FT_STATUS FT_FAILED_TO_WRITE_DEVICE = 10;
inline constexpr FT_STATUS FT_EEPROM_READ_FAILED = 11;
inline constexpr FT_STATUS FT_EEPROM_WRITE_FAILED = 12;
inline constexpr FT_STATUS FT_EEPROM_NOT_PRESENT = 14;
inline constexpr FT_STATUS FT_INVALID_ARGS = 16;
inline constexpr FT_STATUS FT_OTHER_ERROR = 17;

// Device type codes of the device list.
inline constexpr uint32_t FT_DEVICE_BM = 0;
inline constexpr uint32_t FT_DEVICE_AM = 1;
inline constexpr uint32_t FT_DEVICE_UNKNOWN = 3;
inline constexpr uint32_t FT_DEVICE_2232C = 4;
inline constexpr uint32_t FT_DEVICE_232R = 5;
inline constexpr uint32_t FT_DEVICE_2232H = 6;
inline constexpr uint32_t FT_DEVICE_4232H = 7;
inline constexpr uint32_t FT_DEVICE_232H = 8;

// Bit modes.
inline constexpr uint8_t FT_BITMODE_RESET = 0x00;
inline constexpr uint8_t FT_BITMODE_ASYNC_BITBANG = 0x01;
inline constexpr uint8_t FT_BITMODE_CBUS_BITBANG = 0x20;

// One attached device, as the host's device list gives it.
struct TFtDeviceNode {
    uint32_t Flags = 0;
    uint32_t Type = FT_DEVICE_UNKNOWN;
    uint32_t ID = 0; // vendor << 16 | product
    uint32_t LocId = 0;
    std::string SerialNumber;
    std::string Description;
    // Its serial port ("/dev/ttyUSB0"); empty while the host has none for it.
    std::string Port;
};

// The EEPROM fields this program reads and programs (FT232R).
struct TFtProgramData {
    uint32_t Signature1 = 0;
    uint32_t Signature2 = 0xFFFFFFFF;
    uint32_t Version = 2;
    uint16_t VendorId = 0;
    uint16_t ProductId = 0;
    std::string Manufacturer;
    std::string ManufacturerId;
    std::string Description;
    std::string SerialNumber;
    uint16_t MaxPower = 0; // mA
    uint8_t HighDriveIOs = 0;
    uint8_t Cbus0 = 0;
    uint8_t Cbus1 = 0;
    uint8_t Cbus2 = 0;
    uint8_t Cbus3 = 0;
    uint8_t Cbus4 = 0;
};

class IFtdiBackend {
public:
    virtual ~IFtdiBackend() = default;

    // The attached FTDI devices, from the host's device records: listing opens nothing.
    virtual std::vector<TFtDeviceNode> ListDevices() = 0;

    virtual FT_STATUS OpenBySerial(const std::string& serial, FT_HANDLE& handle) = 0;
    virtual FT_STATUS Close(FT_HANDLE handle) = 0;
    virtual FT_STATUS Write(FT_HANDLE handle, const std::vector<uint8_t>& data, uint32_t& written) = 0;
    virtual FT_STATUS ResetDevice(FT_HANDLE handle) = 0;
    virtual FT_STATUS ResetPort(FT_HANDLE handle) = 0;
    virtual FT_STATUS GetQueueStatus(FT_HANDLE handle, uint32_t& count) = 0;
    virtual FT_STATUS SetBitMode(FT_HANDLE handle, uint8_t mask, uint8_t mode) = 0;
    virtual FT_STATUS GetBitMode(FT_HANDLE handle, uint8_t& value) = 0;
    virtual FT_STATUS SetLatencyTimer(FT_HANDLE handle, uint8_t milliseconds) = 0;
    virtual FT_STATUS EERead(FT_HANDLE handle, TFtProgramData& data) = 0;
    virtual FT_STATUS EEProgram(FT_HANDLE handle, const TFtProgramData& data) = 0;
    virtual FT_STATUS EEUASize(FT_HANDLE handle, uint32_t& size) = 0;
    virtual FT_STATUS EEUARead(FT_HANDLE handle, std::vector<uint8_t>& data, uint32_t maxBytes) = 0;
    virtual FT_STATUS EEUAWrite(FT_HANDLE handle, const std::vector<uint8_t>& data) = 0;
    virtual FT_STATUS ReadChipId(FT_HANDLE handle, uint32_t& chipId) = 0;
};

} // namespace plat
