/*
 * Supplies the file-system code with the process's umask, cached after the first call, with the
 * start of small files, and with time pairs for utimensat.
 */
#include "platform/fs/FileSystemShared.h"

#include "platform/fs/DosTime.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

namespace {

mode_t ReadUmask()
{
    // The kernel reports the mask in /proc; only where it does not is the mask set and put back,
    // and that only once.
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f)) {
            unsigned int mask = 0;
            // The value is octal, so "0022" is read as 18, the same as 022; lines with another
            // label do not convert and are passed over.
            if (std::sscanf(line, "Umask: %o", &mask) == 1) {
                std::fclose(f);
                return static_cast<mode_t>(mask & 0777);
            }
        }
        std::fclose(f);
    }
    const mode_t m = ::umask(022);
    ::umask(m);
    return m;
}

} // namespace

mode_t ProcessUmask()
{
    // Initialising a local static runs once even when threads arrive together.
    static const mode_t mask = ReadUmask();
    return mask;
}

std::string ReadSmallFile(const std::string& path, size_t limit)
{
    std::string out;
    if (FILE* f = std::fopen(path.c_str(), "r")) {
        out.resize(limit);
        // Shrinks the buffer to the bytes really read.
        out.resize(std::fread(out.data(), 1, limit, f));
        std::fclose(f);
    }
    return out;
}

bool ModificationTimes(uint32_t dosDateTime, struct timespec (&times)[2])
{
    const time_t t = DosDateTimeToUnix(dosDateTime);
    if (t == static_cast<time_t>(-1))
        return false;
    ModificationTimes(t, times);
    return true;
}

void ModificationTimes(time_t t, struct timespec (&times)[2])
{
    // UTIME_OMIT keeps the access time as it is.
    times[0] = { 0, UTIME_OMIT };
    times[1] = { t, 0 };
}

} // namespace plat
