#pragma once
// Texts that more than one place of the program writes or reads: the program's registry values,
// the main window's link-state panel and its log lines about the update's control file.

namespace app_texts {

// Values under the program's own registry key.
inline constexpr const char* RegIpAddr = "ip_addr";
inline constexpr const char* RegPort = "port";
inline constexpr const char* RegIpName = "ip_name";

// Status panel 0 of the main window.
inline constexpr const char* LinkConnected = "connected";
inline constexpr const char* LinkDisconnected = "disconnected";
// Status panel 1 once a settings save has failed in this session.
inline constexpr const char* SettingsNotSaved = "Settings not saved";
// The link's port is held by another program: most likely this one, started twice.
inline constexpr const char* LinkPortInUse = "port 8899 in use: another instance running?";
// A command the user gave while the Firmware tab holds the clock.
inline constexpr const char* CommandNotSent = "Not sent: the Firmware tab holds the clock";

// What was wrong with a control file the update check fetched, on the program's log.
inline constexpr const char* NotAControlFile = "not a control file";
inline constexpr const char* ControlFileTooLarge = "control file too large";
inline constexpr const char* ControlFileCut = "control file cut short";

} // namespace app_texts
