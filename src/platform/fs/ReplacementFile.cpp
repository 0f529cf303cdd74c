#include "platform/fs/ReplacementFile.h"

#include "platform/classes/LeftoverFiles.h"
#include "platform/classes/RandomBytes.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace plat {

namespace {

std::string RealTarget(const std::string& path)
{
    char buf[PATH_MAX];
    // A missing target is replaced under its own name.
    return ::realpath(path.c_str(), buf) ? std::string(buf) : path;
}

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string ErrnoText(const std::string& what, const std::string& path)
{
    return what + " \"" + path + "\". " + std::strerror(errno);
}

constexpr int64_t kWritebackPiece = 8 << 20;

void SyncFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

const char kNamelessPrefix[] = ".zv-new-";
constexpr size_t kRandomChars = 6;

std::string BaseName(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The name a writer of target gives its new file when the folder takes no nameless files.
std::string NamedPrefix(const std::string& target)
{
    return "." + BaseName(target) + ".new-";
}

bool IsNewFileName(const std::string& name, const std::string& namedPrefix)
{
    return IsPrefixAndUniqueTail(name, kNamelessPrefix) || IsPrefixAndUniqueTail(name, namedPrefix);
}

} // namespace

void TReplacementFile::RemoveLeftovers(const std::string& target)
{
    const std::string real = RealTarget(target);
    const std::string namedPrefix = NamedPrefix(real);
    // Empty, a named file is only between its creation and its writer's lock: never a leftover.
    plat::RemoveLeftovers(
        FolderOf(real), [&](const std::string& name) { return IsNewFileName(name, namedPrefix); },
        std::nullopt);
}

TReplacementFile::TReplacementFile(const std::string& target)
    : FTarget(RealTarget(target))
    , FFolder(FolderOf(FTarget))
{
    struct stat old { };
    const bool exists = ::stat(FTarget.c_str(), &old) == 0;
    const mode_t mode = exists ? (old.st_mode & 07777) : 0644;
    int fd = ::open(FFolder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
    if (fd < 0) {
        // No nameless files here: a hidden unique name beside the target.
        std::string name = FFolder + "/" + NamedPrefix(FTarget) + "XXXXXX";
        fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd < 0)
            throw EFCreateError(ErrnoText("Cannot create a new file beside", FTarget));
        FNamed = name;
    }
    // Held until the file is closed, by this writer or by whoever takes its stream after the rename.
    LockWriterByte(fd, F_WRLCK, true);
    // The new file keeps the old one's permissions and, where allowed, its owner.
    if (exists) {
        if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
            // Not allowed to give the file away: it stays the writer's.
        }
        ::fchmod(fd, mode);
    }
    struct stat st { };
    ::fstat(fd, &st);
    FDevice = st.st_dev;
    FInode = st.st_ino;
    FStream.reset(TFileStream::Adopt(fd, FNamed.empty() ? FTarget : FNamed));
}

TReplacementFile::~TReplacementFile()
{
    Discard();
}

void TReplacementFile::Discard()
{
    FStream.reset();
    if (!FNamed.empty()) {
        ::unlink(FNamed.c_str());
        FNamed.clear();
    }
}

void TReplacementFile::CopyFront(TFileStream& source, int64_t count)
{
    FStream->SetPosition(0);
    CopyRange(source, 0, count);
}

void TReplacementFile::CopyRange(TFileStream& source, int64_t from, int64_t count)
{
    const int out = FStream->Handle();
    off_t inPos = from, outPos = FStream->Position();
    const int64_t end = from + count;
    bool buffered = false;
    std::vector<uint8_t> buf;
    while (inPos < end) {
        const off_t at = outPos;
        ssize_t n = 0;
        if (!buffered) {
            // In pieces, each sent on its way to the disk at once, so that the flush before the
            // rename finds little left to write.
            n = ::copy_file_range(source.Handle(), &inPos, out, &outPos,
                static_cast<size_t>(std::min(end - inPos, kWritebackPiece)), 0);
            if (n > 0) {
                if (FDurable)
                    ::sync_file_range(out, at, n, SYNC_FILE_RANGE_WRITE);
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            if (n == 0)
                throw EReadError();
            // The kernel cannot copy between these files: copy through a buffer.
            buffered = errno == EXDEV || errno == ENOSYS || errno == EOPNOTSUPP || errno == EINVAL;
            if (buffered) {
                buf.resize(1 << 20);
                continue;
            }
        } else {
            const int64_t want = std::min<int64_t>(static_cast<int64_t>(buf.size()), end - inPos);
            source.SetPosition(inPos);
            source.ReadBuffer(buf.data(), want);
            FStream->SetPosition(outPos);
            const int64_t done = FStream->Write(buf.data(), want);
            inPos += done;
            outPos += done;
            if (done == want)
                continue;
        }
        const bool full = errno == ENOSPC || errno == EDQUOT || errno == EFBIG;
        if (!full || !FDiskFull || !FDiskFull())
            throw EWriteError();
    }
    FStream->SetPosition(outPos);
}

void TReplacementFile::SetPermissions(uint32_t mode)
{
    if (::fchmod(FStream->Handle(), static_cast<mode_t>(mode & 07777)) != 0)
        throw EStreamError(ErrnoText("Cannot set the permissions of the new file for", FTarget));
}

std::unique_ptr<TFileStream> TReplacementFile::Commit(uint16_t shareMode)
{
    if (FDurable && !FStream->FlushBuffers())
        throw EStreamError(ErrnoText("Cannot flush the new content of", FTarget));
    if (!FStream->LockShare(shareMode))
        throw EStreamError("Cannot lock the new content of \"" + FTarget + "\"");
    if (FNamed.empty()) {
        // A nameless file gets a name first; rename then puts it in place in one step. The name is
        // made up rather than created, so a kill can leave a file beside the target only between
        // the link and the rename.
        const std::string self = "/proc/self/fd/" + std::to_string(FStream->Handle());
        std::string name;
        for (int attempt = 0;; ++attempt) {
            uint8_t random[kRandomChars];
            RandomBytes(random, sizeof random);
            static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
            name = FFolder + "/" + kNamelessPrefix;
            for (uint8_t b : random)
                name += digits[b % 62];
            if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
                break;
            if (errno != EEXIST || attempt == 100)
                throw EStreamError(ErrnoText("Cannot name the new content of", FTarget));
        }
        FNamed = name;
    }
    if (std::rename(FNamed.c_str(), FTarget.c_str()) != 0)
        throw EStreamError(ErrnoText("Cannot put the new content in place of", FTarget));
    FNamed.clear();
    if (FDurable)
        SyncFolder(FFolder);
    return std::move(FStream);
}

} // namespace plat
