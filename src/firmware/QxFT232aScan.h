#pragma once
// The FT232 device table and one scan pass over the host's FTDI device list: what the FT232 access
// component and its scan thread share.

#include "platform/usb/FtdiBackend.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// One attached FTDI device.
struct TRFTBrenvikDefListFlags {
    uint32_t DeviceType = 0;
    uint32_t LocID = 0;
    std::string SerialNumber;
    std::string chip;
    int32_t clkout = 0;
    // The device's tty ("/dev/ttyUSB0"), or "COM?" while the host has none for it.
    std::string ComPort;
    std::string Description;
    int32_t Active = 1; // 0 active, 1 present, 2 unusable
    std::string FTChipID;
    int32_t JustDiscovered = 0;
};

inline constexpr int kFTListSize = 21;
// The port of a device the host has given no tty yet.
inline constexpr const char* kFTUnknownPort = "COM?";
using TFTBrenvikDefListFlags = std::array<TRFTBrenvikDefListFlags, kFTListSize>;

// What a scan pass starts from and what it finds; the pass works on copies, so it never touches the
// component.
struct TFT232aScanInput {
    std::string ActiveSerial;
    std::string SeekPort;
    TFTBrenvikDefListFlags Table;
};
struct TFT232aScanResult {
    TFTBrenvikDefListFlags Table;
    int ListCount = 0;
    std::string ActiveSerial;
    bool DiscoverError = false;
    bool SeekPortSeen = false;
    // Set when the pass met the awaited port (true) or a device without port (false).
    int SeekPortOK = -1;
};

// One scan pass over a device list (the thread's work, callable alone).
TFT232aScanResult ScanFT232Devices(
    const std::vector<plat::TFtDeviceNode>& nodes, const TFT232aScanInput& input);
