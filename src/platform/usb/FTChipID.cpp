/*
 * Serves the chip-ID calls on top of the one shared TD2XX object. The getters by index ask it for
 * the device list on every call and pick one entry, so an index holds only while the list stays
 * the same. A chip ID is read by turning the index into a serial number and opening the device by
 * that.
 */
#include "platform/usb/FTChipID.h"

#include "platform/usb/D2XXUnit.h"

#include <vector>

namespace plat {

// Leaves node untouched when the index fits no entry, so callers check the status before using it.
FT_STATUS CFTChipID::Node(int index, TFtDeviceNode& node)
{
    std::vector<TFtDeviceNode> list;
    TD2XX::Instance().GetDeviceInfoList(list);
    if (index < 0 || static_cast<size_t>(index) >= list.size())
        return FT_DEVICE_NOT_FOUND;
    node = list[static_cast<size_t>(index)];
    return FT_OK;
}

FT_STATUS CFTChipID::GetNumDevices(unsigned long& pNumDevices)
{
    uint32_t count = 0;
    const FT_STATUS status = TD2XX::Instance().CreateDeviceInfoList(count);
    pNumDevices = count;
    return status;
}

FT_STATUS CFTChipID::GetDeviceSerialNumber(int SerialNumberIndex, std::string& pSerialNumberBuffer)
{
    TFtDeviceNode node;
    const FT_STATUS status = Node(SerialNumberIndex, node);
    // A serial number longer than 49 characters is cut; on failure the caller's old text is
    // cleared.
    pSerialNumberBuffer = status == FT_OK ? node.SerialNumber.substr(0, 49) : std::string();
    return status;
}

FT_STATUS CFTChipID::GetDeviceDescription(int DescriptionIndex, std::string& pDescriptionBuffer)
{
    TFtDeviceNode node;
    const FT_STATUS status = Node(DescriptionIndex, node);
    pDescriptionBuffer = status == FT_OK ? node.Description.substr(0, 255) : std::string();
    return status;
}

FT_STATUS CFTChipID::GetDeviceLocationID(int LocationIDIndex, unsigned long& pLocationIDBuffer)
{
    TFtDeviceNode node;
    const FT_STATUS status = Node(LocationIDIndex, node);
    pLocationIDBuffer = status == FT_OK ? node.LocId : 0;
    return status;
}

FT_STATUS CFTChipID::GetDeviceChipID(int ChipIDIndex, unsigned long& pChipIDBuffer)
{
    pChipIDBuffer = 0;
    TFtDeviceNode node;
    FT_STATUS status = Node(ChipIDIndex, node);
    if (status != FT_OK)
        return status;
    uint32_t id = 0;
    status = ReadChipIdBySerial(node.SerialNumber, id);
    pChipIDBuffer = id;
    return status;
}

FT_STATUS CFTChipID::ReadChipIdBySerial(const std::string& serial, uint32_t& chipId)
{
    TD2XX& d2xx = TD2XX::Instance();
    // Held until the return, so that closing, opening and reading form one group for everyone who
    // takes this lock.
    const auto hold = d2xx.Lock();
    chipId = 0;
    // A device that was already open is closed to free the handle and is not reopened afterwards;
    // its user has to open it again.
    if (d2xx.Handle() != 0)
        d2xx.Close();
    FT_STATUS status = d2xx.OpenBySerial(serial);
    if (status != FT_OK)
        return status;
    status = d2xx.ReadChipId(chipId);
    // Closes even after a failed read, and the caller gets the status of the read.
    d2xx.Close();
    return status;
}

FT_STATUS CFTChipID::GetDllVersion(std::string& DllVersionBuffer)
{
    DllVersionBuffer = "1.1.0";
    return FT_OK;
}

FT_STATUS CFTChipID::GetErrorCodeString(
    const std::string&, FT_STATUS StatusCode, std::string& pErrorMessageBuffer)
{
    pErrorMessageBuffer = StatusCode == FT_OK ? "Success" : FtStatusText(StatusCode);
    return FT_OK;
}

} // namespace plat
