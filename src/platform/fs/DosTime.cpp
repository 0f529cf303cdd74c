/*
 * Translates packed DOS date-times to and from Unix times, and DOS attributes to and from POSIX
 * modes. The functions keep no state of their own, but both time conversions depend on the
 * process's local time zone.
 */
#include "platform/fs/DosTime.h"

#include <sys/stat.h>

namespace plat {

time_t DosDateTimeToUnix(uint32_t dosDateTime)
{
    const uint32_t date = dosDateTime >> 16, time = dosDateTime & 0xFFFF;
    struct tm tm { };
    tm.tm_year = static_cast<int>((date >> 9) & 0x7F) + 80;
    tm.tm_mon = static_cast<int>((date >> 5) & 0x0F) - 1;
    tm.tm_mday = static_cast<int>(date & 0x1F);
    tm.tm_hour = static_cast<int>((time >> 11) & 0x1F);
    tm.tm_min = static_cast<int>((time >> 5) & 0x3F);
    tm.tm_sec = static_cast<int>(time & 0x1F) * 2;
    // The seconds field counts pairs, so its values 30 and 31 give 60 and 62 and are refused here.
    if (tm.tm_mon < 0 || tm.tm_mon > 11 || tm.tm_mday < 1 || tm.tm_hour > 23 || tm.tm_min > 59
        || tm.tm_sec > 59)
        return -1;
    // Lets mktime work out whether summer time applied on that date.
    tm.tm_isdst = -1;
    return mktime(&tm);
}

uint32_t UnixToDosDateTime(time_t t)
{
    struct tm tm { };
    localtime_r(&t, &tm);
    // The year field has seven bits counted from 1980: 2108 would be 128, whose bit is shifted out
    // below and leaves 1980.
    if (tm.tm_year > 207)
        return 0xFF9FBF7D; // 2107-12-31 23:59:58, the last DOS date-time
    if (tm.tm_year < 80)
        return 0x00210000; // 1980-01-01 00:00:00
    // 2024-03-15 12:34:57 packs to date 0x586F and time 0x645C; the odd second is lost, so it
    // reads back as 12:34:56.
    const uint32_t date = (static_cast<uint32_t>(tm.tm_year - 80) << 9)
        | (static_cast<uint32_t>(tm.tm_mon + 1) << 5) | static_cast<uint32_t>(tm.tm_mday);
    const uint32_t time = (static_cast<uint32_t>(tm.tm_hour) << 11) | (static_cast<uint32_t>(tm.tm_min) << 5)
        | static_cast<uint32_t>(tm.tm_sec / 2);
    return (date << 16) | time;
}

mode_t PermissionsForAttributes(uint32_t attr, bool isFolder, mode_t umask)
{
    const mode_t unixMode = static_cast<mode_t>(attr >> 16);
    const mode_t type = unixMode & S_IFMT;
    mode_t mode;
    // Bits without a type are permissions all the same (written so by some writers).
    if (type == S_IFREG || type == S_IFDIR || (type == 0 && (unixMode & 0777) != 0))
        mode = unixMode & 0777;
    else
        mode = (isFolder ? 0777 : 0666) & ~umask;
    // Applies to a stored Unix mode too: 0x81A40001 holds 0644 and ends as 0444.
    if (attr & faReadOnly)
        mode &= ~static_cast<mode_t>(0222);
    return mode;
}

int AttributesForMode(const char* baseName, mode_t mode)
{
    int attr = S_ISDIR(mode) ? faDirectory : faArchive;
    if (!(mode & S_IWUSR))
        attr |= faReadOnly;
    // ".profile" is hidden; "." and ".." are not.
    if (baseName && baseName[0] == '.' && baseName[1] != '\0' && !(baseName[1] == '.' && baseName[2] == '\0'))
        attr |= faHidden;
    return attr;
}

} // namespace plat
