#pragma once
// DOS date-times and file attributes as zip archives carry them, mapped to local time and to
// POSIX permission bits.

#include <cstdint>
#include <ctime>
#include <sys/types.h>

namespace plat {

constexpr int faReadOnly = 0x01;
constexpr int faHidden = 0x02;
constexpr int faSysFile = 0x04;
constexpr int faVolumeID = 0x08;
constexpr int faDirectory = 0x10;
constexpr int faArchive = 0x20;
constexpr int faNormal = 0x80;

// Local time of a DOS date-time (date in the high 16 bits, time in the low 16); -1 when the
// value is not a valid date.
time_t DosDateTimeToUnix(uint32_t dosDateTime);
// DOS date-time of a local time (two-second steps; years before 1980 give 1980-01-01).
uint32_t UnixToDosDateTime(time_t t);

// The permission bits to give a file or folder with these external attributes: the Unix mode
// in the upper 16 bits when an archiver stored one, else read-only or writable for everyone the
// umask allows. Set-user-id, set-group-id and sticky bits are never given.
mode_t PermissionsForAttributes(uint32_t attr, bool isFolder, mode_t umask);
// DOS attributes of a file from its name and mode.
int AttributesForMode(const char* baseName, mode_t mode);

} // namespace plat
