/*
 * Turns one D2XX device list into the updated device table, working only on its arguments. Each
 * device fills one entry, which is then compared with the active serial and the awaited port; a
 * device without a port ends the loop early. Only after the loop is the active serial kept,
 * replaced or cleared.
 */
#include "firmware/QxFT232aScan.h"

#include "platform/classes/SysUtils.h"
#include "platform/usb/D2XXUnit.h"

#include <algorithm>

using namespace plat;

namespace {

constexpr size_t kSerialBytes = 16;
constexpr size_t kDescriptionBytes = 64;

std::string Cut(const std::string& text, size_t bytes)
{
    // Without a zero byte find gives npos, and substr then keeps the whole text.
    const std::string upToZero = text.substr(0, text.find('\0'));
    return upToZero.substr(0, bytes);
}

} // namespace

TFT232aScanResult ScanFT232Devices(const std::vector<TFtDeviceNode>& nodes, const TFT232aScanInput& input)
{
    TFT232aScanResult r;
    r.Table = input.Table;
    r.ActiveSerial = input.ActiveSerial;
    r.ListCount = static_cast<int>(std::min<size_t>(nodes.size(), kFTListSize));
    r.SeekPortSeen = input.SeekPort == "*";
    bool previousFound = false;
    bool allPorts = true;
    bool allSerials = true;
    for (int i = 0; i < r.ListCount; ++i) {
        const TFtDeviceNode& node = nodes[static_cast<size_t>(i)];
        TRFTBrenvikDefListFlags& e = r.Table[static_cast<size_t>(i)];
        e.Active = 1;
        e.JustDiscovered = 0;
        e.FTChipID.clear();
        e.DeviceType = node.Type;
        e.LocID = node.LocId;
        e.SerialNumber = Cut(node.SerialNumber, kSerialBytes);
        if (Trim(e.SerialNumber).empty()) {
            allSerials = false;
            r.DiscoverError = true;
        } else if (!previousFound && e.SerialNumber == input.ActiveSerial) {
            // Only the first device with the active serial gets 0; a second one with the same
            // serial stays at 1.
            e.Active = 0;
            previousFound = true;
        }
        e.chip = ChipTypeName(node.Type);
        e.Description = Cut(node.Description, kDescriptionBytes);
        if (node.Port.empty()) {
            e.ComPort = kFTUnknownPort;
            allPorts = false;
        } else {
            e.ComPort = node.Port;
        }
        // For "*" SeekPortSeen is true from the start, so no entry is marked as just discovered.
        if (!r.SeekPortSeen && e.ComPort == input.SeekPort) {
            r.SeekPortSeen = true;
            r.SeekPortOK = 1;
            // The active device keeps its mark when its own port is the one awaited.
            if (e.Active != 0)
                e.Active = 1;
            e.JustDiscovered = 1;
        }
        if (e.ComPort == kFTUnknownPort) {
            // This also withdraws an awaited port met earlier in the same pass.
            r.SeekPortSeen = false;
            r.SeekPortOK = 0;
            e.Active = 2;
            break;
        }
    }
    // If "A" was active and the list now holds "B" and "C", entry 0 becomes active and "B" is
    // returned. An empty list leaves the active serial as it came in.
    if (r.ListCount > 0 && allPorts && allSerials) {
        if (!previousFound) {
            r.Table[0].Active = 0;
            r.ActiveSerial = r.Table[0].SerialNumber;
        }
    } else if (r.ListCount > 0) {
        r.ActiveSerial.clear();
    }
    return r;
}
