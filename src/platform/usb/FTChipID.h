#pragma once
// The chip-ID calls: the FTDI devices by index, and the unique ID that an FT232R carries in its
// EEPROM. Reading an ID opens the device (its tty goes away and comes back); the rest only lists.
// Every method answers a status, 0 on success (FTDI's codes, FT_STATUS).

#include "platform/usb/FtdiBackend.h"

#include <cstdint>
#include <string>

namespace plat {

class CFTChipID {
public:
    FT_STATUS GetNumDevices(unsigned long& pNumDevices);
    FT_STATUS GetDeviceSerialNumber(int SerialNumberIndex, std::string& pSerialNumberBuffer);
    FT_STATUS GetDeviceDescription(int DescriptionIndex, std::string& pDescriptionBuffer);
    FT_STATUS GetDeviceLocationID(int LocationIDIndex, unsigned long& pLocationIDBuffer);
    FT_STATUS GetDeviceChipID(int ChipIDIndex, unsigned long& pChipIDBuffer);
    FT_STATUS GetDllVersion(std::string& DllVersionBuffer);
    FT_STATUS GetErrorCodeString(
        const std::string& Language, FT_STATUS StatusCode, std::string& pErrorMessageBuffer);

    // The chip ID of the device with this serial number, read with the device opened and closed
    // again; the D2XX handle is held for the whole group.
    static FT_STATUS ReadChipIdBySerial(const std::string& serial, uint32_t& chipId);

private:
    FT_STATUS Node(int index, TFtDeviceNode& node);
};

} // namespace plat
