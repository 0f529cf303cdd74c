#pragma once
// The seven files the firmware window keeps (the programmer tool's archive, three firmware images
// and three bootloaders), packed at build time in TbxStorage's stored-data format.

#include <cstdint>
#include <span>

class TbxStorage;

// Item names, in their stored order.
inline constexpr const char* FirmwareStoredNames[] = { "avrdude.zip", "TESSALY_m644p.bin", "BLSm644p.hex",
    "TESSALY_m1284p.bin", "BLSm1284p.hex", "TESSALY.bin", "BLSm328P.hex" };

std::span<const uint8_t> FirmwareStoredData();
// Replaces the storage's items with the packed files.
void LoadFirmwareStoredFiles(TbxStorage& storage);
