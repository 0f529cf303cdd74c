#pragma once
// The list of serial ports on this host: the tty devices that a driver has claimed.

#include <string>
#include <vector>

namespace plat {

// Device paths ("/dev/ttyUSB0", ...) of the entries under sysClassTty whose device has a driver,
// and of bound Bluetooth ports (rfcomm), sorted by name. A missing or unreadable folder gives an empty list.
std::vector<std::string> GetSerialPortNames(const std::string& sysClassTty = "/sys/class/tty");

} // namespace plat
