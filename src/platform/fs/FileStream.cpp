/*
 * Implements a file stream over a POSIX descriptor, with share modes kept as locks on four marker
 * bytes. An open turns the numeric mode into a ShareWish, opens the file, takes the share locks
 * and only then cuts a created file to nothing. The locks belong to the open file description, so
 * two streams in one process exclude each other just as two processes do. Reads and writes loop
 * until the count is met, or stop short and return what was moved.
 */
#include "platform/fs/FileStream.h"

#include "platform/fs/FileSystemShared.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

namespace {

// Lock bytes far beyond any real file size; a lock there never hides data from anyone.
constexpr off_t kLockBase = 0x7FFFFFFFFFFF0000LL;
// Each byte states one fact about its holder: it reads, it writes, it denies reading, it denies
// writing. An opener locks the bytes that are true of it and probes the opposite ones.
enum LockByte : off_t { kHasRead = 0, kHasWrite = 1, kDeniesRead = 2, kDeniesWrite = 3 };

struct ShareWish {
    bool read = false;
    bool write = false;
    bool denyRead = false;
    bool denyWrite = false;
};

ShareWish WishFor(uint16_t mode)
{
    ShareWish w;
    // Must come before the switches: the low byte of fmCreate is zero, which they would take for a
    // plain read.
    if (mode == fmCreate) {
        w.read = w.write = true;
        w.denyRead = w.denyWrite = true; // a created file is the creator's alone
        return w;
    }
    switch (mode & 0x3) {
    case fmOpenWrite:
        w.write = true;
        break;
    case fmOpenReadWrite:
        w.read = w.write = true;
        break;
    default:
        w.read = true;
        break;
    }
    switch (mode & 0xF0) {
    case fmShareDenyWrite:
        w.denyWrite = true;
        break;
    case fmShareDenyRead:
        w.denyRead = true;
        break;
    case fmShareDenyNone:
        break;
    default:
        w.denyRead = w.denyWrite = true;
        break; // compat and exclusive share nothing
    }
    return w;
}

bool OtherHolds(int fd, off_t byte)
{
    // A write lock conflicts with any lock, so asking about one finds the shared locks of other
    // holders too. Nothing is taken, and locks of this same description are not reported. A query
    // that fails counts as nobody holding the byte.
    struct flock fl { };
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = kLockBase + byte;
    fl.l_len = 1;
    if (fcntl(fd, F_OFD_GETLK, &fl) != 0)
        return false;
    return fl.l_type != F_UNLCK;
}

bool Hold(int fd, off_t byte, short type)
{
    struct flock fl { };
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = kLockBase + byte;
    fl.l_len = 1;
    return fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

bool Conflicts(int fd, const ShareWish& w)
{
    // With fmOpenRead | fmShareDenyWrite two readers coexist: each probes kDeniesRead and
    // kHasWrite, which neither locks. An opener that wants to write is then refused at
    // kDeniesWrite.
    return (w.read && OtherHolds(fd, kDeniesRead)) || (w.write && OtherHolds(fd, kDeniesWrite))
        || (w.denyRead && OtherHolds(fd, kHasRead)) || (w.denyWrite && OtherHolds(fd, kHasWrite));
}

// Takes the share locks, then looks again so that two openers racing each other cannot both win.
bool TakeShareLocks(int fd, const ShareWish& w)
{
    if (Conflicts(fd, w))
        return false;
    const off_t bytes[] = { kHasRead, kHasWrite, kDeniesRead, kDeniesWrite };
    const bool wanted[] = { w.read, w.write, w.denyRead, w.denyWrite };
    // Read locks are shared, so several openers can hold the same byte at once; a write lock here
    // would make two compatible readers collide.
    for (int i = 0; i < 4; ++i)
        if (wanted[i])
            Hold(fd, bytes[i], F_RDLCK);
    // Of two racing openers, the one that looks last sees the other's locks. Both may see each
    // other and both give up. Unlocking a byte that was never locked does no harm.
    if (Conflicts(fd, w)) {
        for (off_t b : bytes)
            Hold(fd, b, F_UNLCK);
        return false;
    }
    return true;
}

} // namespace

int TFileStream::OpenHandle(const std::string& fileName, uint16_t mode, std::string& error)
{
    const ShareWish wish = WishFor(mode);
    // Read access is always asked for, because a share lock needs a readable handle.
    int flags = O_CLOEXEC | (wish.write ? O_RDWR : O_RDONLY);
    // O_TRUNC is left out on purpose: it would empty the file before the share locks show whether
    // somebody else has it open. The cut is made by ftruncate below, once the locks are held.
    if (mode == fmCreate)
        flags |= O_CREAT;
    int fd = ::open(fileName.c_str(), flags, 0666);
    if (fd < 0 && wish.write && !wish.read && errno == EACCES)
        fd = ::open(fileName.c_str(), O_CLOEXEC | O_WRONLY, 0666);
    if (fd < 0) {
        error = std::strerror(errno);
        return -1;
    }
    struct stat st { };
    const bool known = fstat(fd, &st) == 0;
    // Opening a folder read-only succeeds, so it has to be refused here.
    if (known && S_ISDIR(st.st_mode)) {
        ::close(fd);
        error = std::strerror(EISDIR);
        return -1;
    }
    if (!TakeShareLocks(fd, wish)) {
        ::close(fd);
        error = "The process cannot access the file because it is being used by another process";
        return -1;
    }
    // A device (a terminal, /dev/full) has no length to cut.
    if (mode == fmCreate && (!known || S_ISREG(st.st_mode)) && ftruncate(fd, 0) != 0) {
        // Taken before close, which may change errno.
        error = std::strerror(errno);
        ::close(fd);
        return -1;
    }
    return fd;
}

TFileStream::TFileStream(int handle, std::string fileName)
    : FHandle(handle)
    , FFileName(std::move(fileName))
{
}

TFileStream::TFileStream(const std::string& fileName, uint16_t mode)
    : FFileName(fileName)
{
    std::string error;
    FHandle = OpenHandle(fileName, mode, error);
    // The destructor does not run when a constructor throws, so OpenHandle closes the descriptor
    // itself on each failure after the open.
    if (FHandle < 0) {
        if (mode == fmCreate)
            throw EFCreateError("Cannot create file \"" + fileName + "\". " + error);
        throw EFOpenError("Cannot open file \"" + fileName + "\". " + error);
    }
}

// The caller owns the returned stream. The error string is written only on failure.
TFileStream* TFileStream::TryOpen(const std::string& fileName, uint16_t mode, std::string* error)
{
    std::string why;
    const int fd = OpenHandle(fileName, mode, why);
    if (fd < 0) {
        if (error)
            *error = why;
        return nullptr;
    }
    return new TFileStream(fd, fileName);
}

TFileStream::~TFileStream()
{
    if (FHandle >= 0)
        ::close(FHandle); // closing the description drops its share locks
}

int64_t TFileStream::Read(void* buffer, int64_t count)
{
    auto* p = static_cast<uint8_t*>(buffer);
    int64_t done = 0;
    // One read may deliver less than asked, as from a pipe, so it goes on until end of file or an
    // error. Both end in a short count, and the result does not tell them apart.
    while (done < count) {
        const ssize_t n = ::read(FHandle, p + done, static_cast<size_t>(count - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += n;
    }
    return done;
}

int64_t TFileStream::Write(const void* buffer, int64_t count)
{
    const auto* p = static_cast<const uint8_t*>(buffer);
    int64_t done = 0;
    while (done < count) {
        const ssize_t n = ::write(FHandle, p + done, static_cast<size_t>(count - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // Kept for WriteFailure, since the short count alone gives no reason. Later successful
            // writes do not clear it.
            FWriteErrno = n < 0 ? errno : ENOSPC; // a write of nothing: no room left
            break;
        }
        done += n;
    }
    return done;
}

std::string TFileStream::WriteFailure() const
{
    return FWriteErrno ? std::strerror(FWriteErrno) : std::string();
}

int64_t TFileStream::Seek(int64_t offset, TSeekOrigin origin)
{
    const int whence = origin == TSeekOrigin::soBeginning ? SEEK_SET
        : origin == TSeekOrigin::soCurrent                ? SEEK_CUR
                                                          : SEEK_END;
    const off_t pos = ::lseek(FHandle, offset, whence);
    return pos < 0 ? -1 : pos;
}

int64_t TFileStream::Size()
{
    // Asks the descriptor, so the stream position is not disturbed.
    struct stat st { };
    if (fstat(FHandle, &st) != 0)
        return TStream::Size();
    return st.st_size;
}

void TFileStream::SetSize(int64_t newSize)
{
    if (ftruncate(FHandle, newSize) != 0)
        throw EStreamError("Cannot set the size of \"" + FFileName + "\". " + std::strerror(errno));
    // ftruncate leaves the position alone. Cut to 40 bytes with the position at 70, the next write
    // would leave a gap of zeros from 40 to 70.
    if (Position() > newSize)
        Seek(newSize, TSeekOrigin::soBeginning);
}

bool TFileStream::FlushBuffers()
{
    return ::fsync(FHandle) == 0;
}

void TFileStream::StartWriteBack(int64_t offset, int64_t count)
{
    // The guard matters for zero: sync_file_range takes a count of 0 as everything up to the end
    // of the file.
    if (count > 0)
        ::sync_file_range(FHandle, offset, count, SYNC_FILE_RANGE_WRITE);
}

bool TFileStream::SetFileDate(uint32_t dosDateTime)
{
    struct timespec times[2];
    // The order matters: times is not initialised here, so futimens may run only after the
    // conversion has succeeded.
    return ModificationTimes(dosDateTime, times) && ::futimens(FHandle, times) == 0;
}

bool TFileStream::SetModificationTime(time_t t)
{
    struct timespec times[2];
    ModificationTimes(t, times);
    return ::futimens(FHandle, times) == 0;
}

bool TFileStream::LockShare(uint16_t mode)
{
    // Only locks are taken: even with fmCreate nothing is opened or cut.
    return TakeShareLocks(FHandle, WishFor(mode));
}

} // namespace plat
