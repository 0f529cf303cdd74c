#include "platform/fs/FileSystemShared.h"

#include "platform/fs/DosTime.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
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
    static const mode_t mask = ReadUmask();
    return mask;
}

std::string ReadSmallFile(const std::string& path, size_t limit)
{
    std::string out;
    if (FILE* f = std::fopen(path.c_str(), "r")) {
        out.resize(limit);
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
    times[0] = { 0, UTIME_OMIT };
    times[1] = { t, 0 };
}

bool LockWriterByte(int fd, short type, bool wait)
{
    constexpr off_t kWriterLock = 0x7FFFFFFFFFFF0000LL + 16;
    struct flock fl { };
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = kWriterLock;
    fl.l_len = 1;
    while (::fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &fl) != 0)
        if (errno != EINTR)
            return false;
    return true;
}

void RemoveIfWriterGone(int folderFd, const std::string& name, std::optional<time_t> emptyAfterSeconds)
{
    const int fd = ::openat(folderFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat st { };
    struct stat again { };
    const auto oldEnough
        = [&] { return emptyAfterSeconds && ::time(nullptr) - st.st_mtime > *emptyAfterSeconds; };
    if (LockWriterByte(fd, F_RDLCK, false) && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)
        && st.st_uid == ::geteuid() && st.st_nlink == 1 && (st.st_size > 0 || oldEnough())
        && ::fstatat(folderFd, name.c_str(), &again, AT_SYMLINK_NOFOLLOW) == 0 && again.st_ino == st.st_ino
        && again.st_dev == st.st_dev)
        ::unlinkat(folderFd, name.c_str(), 0);
    ::close(fd);
}

} // namespace plat
