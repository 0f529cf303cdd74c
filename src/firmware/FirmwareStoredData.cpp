/*
 * Passes the packed bytes to the storage as pointer and length.
 */
#include "firmware/FirmwareStoredData.h"

#include "firmware/bxStorage.h"

void LoadFirmwareStoredFiles(TbxStorage& storage)
{
    const std::span<const uint8_t> data = FirmwareStoredData();
    storage.ReadStoredData(data.data(), data.size());
}
