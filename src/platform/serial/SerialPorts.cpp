#include "platform/serial/SerialPorts.h"

#include <algorithm>
#include <filesystem>

namespace plat {

std::vector<std::string> GetSerialPortNames(const std::string& sysClassTty)
{
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    std::error_code ec;
    fs::directory_iterator it(sysClassTty, ec);
    if (ec)
        return names;
    for (const fs::directory_entry& entry : it) {
        // Virtual terminals and pseudo-terminals have no device/driver link; real ports have one.
        // A bound Bluetooth port is virtual too, and still a port.
        const std::string name = entry.path().filename().string();
        std::error_code linkEc;
        if (name.rfind("rfcomm", 0) != 0 && !fs::exists(entry.path() / "device" / "driver", linkEc))
            continue;
        names.push_back("/dev/" + name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace plat
