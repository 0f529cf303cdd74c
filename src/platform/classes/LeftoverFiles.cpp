/*
 * Sweeps a folder for files whose writer died before finishing. RemoveLeftovers gathers the
 * matching names, and RemoveIfWriterGone opens each one and probes the writer's lock through
 * LockWriterByte: getting the lock means no live writer holds it. The checks and the unlink go
 * through the folder's descriptor, so they stay in the same folder even if its path is renamed
 * meanwhile.
 */
#include "platform/classes/LeftoverFiles.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace plat {

bool LockWriterByte(int fd, short type, bool wait)
{
    constexpr off_t kWriterLock = 0x7FFFFFFFFFFF0000LL + 16;
    struct flock fl { };
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = kWriterLock;
    fl.l_len = 1;
    // The lock belongs to the open file description, so closing another descriptor of the file
    // does not drop it. A signal only restarts the call.
    while (::fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &fl) != 0)
        if (errno != EINTR)
            return false;
    return true;
}

void RemoveIfWriterGone(int folderFd, const std::string& name, std::optional<time_t> emptyAfterSeconds)
{
    // O_NONBLOCK keeps a FIFO with a matching name from hanging the open.
    const int fd = ::openat(folderFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat st { };
    struct stat again { };
    const auto oldEnough
        = [&] { return emptyAfterSeconds && ::time(nullptr) - st.st_mtime > *emptyAfterSeconds; };
    // The lock comes first, so size and age are read while no writer holds the file. The last
    // check confirms the name still leads to the opened inode and not to a file put there since.
    if (LockWriterByte(fd, F_RDLCK, false) && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)
        && st.st_uid == ::geteuid() && st.st_nlink == 1 && (st.st_size > 0 || oldEnough())
        && ::fstatat(folderFd, name.c_str(), &again, AT_SYMLINK_NOFOLLOW) == 0 && again.st_ino == st.st_ino
        && again.st_dev == st.st_dev)
        ::unlinkat(folderFd, name.c_str(), 0);
    ::close(fd);
}

bool IsPrefixAndUniqueTail(const std::string& name, const std::string& prefix)
{
    constexpr size_t kUniqueChars = 6;
    if (name.size() != prefix.size() + kUniqueChars || name.compare(0, prefix.size(), prefix) != 0)
        return false;
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
        [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

void RemoveLeftovers(const std::string& folder, const std::function<bool(const std::string&)>& isLeftover,
    std::optional<time_t> emptyAfterSeconds)
{
    DIR* d = ::opendir(folder.c_str());
    if (!d)
        return;
    const int dirFd = ::dirfd(d);
    std::vector<std::string> names;
    while (const dirent* e = ::readdir(d))
        if (isLeftover(e->d_name))
            names.emplace_back(e->d_name);
    // Deletion waits until the listing is complete, so it cannot disturb readdir. closedir also
    // closes dirFd.
    for (const std::string& name : names)
        RemoveIfWriterGone(dirFd, name, emptyAfterSeconds);
    ::closedir(d);
}

} // namespace plat
