#pragma once
// Texts that more than one place of the program writes or reads: the program's registry values and
// the main window's link-state panel.

namespace app_texts {

// Values under the program's own registry key.
inline constexpr const char* RegIpAddr = "ip_addr";
inline constexpr const char* RegPort = "port";
inline constexpr const char* RegIpName = "ip_name";

// Status panel 0 of the main window.
inline constexpr const char* LinkConnected = "connected";
inline constexpr const char* LinkDisconnected = "disconnected";
// The link's port is held by another program: most likely this one, started twice.
inline constexpr const char* LinkPortInUse = "port 8899 in use: another instance running?";

} // namespace app_texts
