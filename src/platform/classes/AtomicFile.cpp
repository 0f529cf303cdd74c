#include "platform/classes/AtomicFile.h"

#include "platform/classes/LeftoverFiles.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

namespace {

std::string errnoText(const std::string& what, const std::string& path)
{
    return what + " " + path + ": " + std::strerror(errno);
}

std::string folderOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string baseName(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The draft's name is the target's with this and mkstemp's unique tail.
const char kDraftInfix[] = ".tmp-";

// The file a symbolic link names, so that replacing it keeps the link in place.
std::string followLink(const std::string& path)
{
    struct stat st { };
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
        return path;
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

bool writeAll(int fd, const std::string& data)
{
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

} // namespace

FileStamp StampOf(const std::string& path)
{
    struct stat st { };
    if (::stat(path.c_str(), &st) != 0)
        return {};
    return { true, static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino),
        static_cast<int64_t>(st.st_size),
        static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec };
}

std::optional<std::string> ReadWholeFile(
    const std::string& path, std::string* error, bool* missing, size_t maxBytes)
{
    if (missing)
        *missing = false;
    // Without blocking: a FIFO with no writer would hold the open until one came.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (missing)
            *missing = errno == ENOENT || errno == ENOTDIR; // no file, or no folder to hold one
        if (error)
            *error = errnoText("cannot open", path);
        return std::nullopt;
    }
    struct stat st { };
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (error)
            *error
                = S_ISDIR(st.st_mode) ? path + " is a folder, not a file" : path + " is not a regular file";
        ::close(fd);
        return std::nullopt;
    }
    // Refused from its size: reading a file of many megabytes only to drop it holds up whoever
    // waits for the answer (the program's start, its end). The loop below still stops at the cap
    // for a file that grows while it is read.
    if (static_cast<uint64_t>(st.st_size) > maxBytes) {
        if (error)
            *error = path + " is larger than " + std::to_string(maxBytes) + " bytes";
        ::close(fd);
        return std::nullopt;
    }
    std::string data;
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (error)
                *error = errnoText("cannot read", path);
            ::close(fd);
            return std::nullopt;
        }
        if (static_cast<size_t>(n) > maxBytes - data.size()) {
            if (error)
                *error = path + " is larger than " + std::to_string(maxBytes) + " bytes";
            ::close(fd);
            return std::nullopt;
        }
        data.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return data;
}

std::string WriteFileAtomically(const std::string& path, const std::string& data, unsigned newMode)
{
    const std::string target = followLink(path);
    const std::string folder = folderOf(target);
    std::string tmp = target + kDraftInfix + "XXXXXX";
    const int fd = mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0)
        return errnoText("cannot create a temporary file in", folder);
    // Held until the draft is renamed or removed, so that a sweep tells it from a killed save's.
    // It waits out a sweep that is looking at the new, empty draft.
    LockWriterByte(fd, F_WRLCK, true);

    struct stat old { };
    const mode_t mode
        = ::stat(target.c_str(), &old) == 0 ? (old.st_mode & 07777) : static_cast<mode_t>(newMode);
    std::string error;
    if (fchmod(fd, mode) != 0)
        error = errnoText("cannot set the permissions of", tmp);
    else if (!writeAll(fd, data))
        error = errnoText("cannot write", tmp);
    else if (fsync(fd) != 0)
        error = errnoText("cannot flush", tmp);
    else if (std::rename(tmp.c_str(), target.c_str()) != 0)
        error = errnoText("cannot rename the new content onto", target);
    if (!error.empty()) {
        ::unlink(tmp.c_str());
        ::close(fd);
        return error;
    }
    // Closed only after the rename: closing lets the lock go, and a draft without it is a leftover.
    ::close(fd);
    // The rename itself is durable only once the folder is flushed.
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        fsync(dirFd);
        ::close(dirFd);
    }
    // The drafts of saves killed before their rename; a live writer's holds its lock.
    const std::string draftPrefix = baseName(target) + kDraftInfix;
    RemoveLeftovers(
        folder, [&](const std::string& name) { return IsPrefixAndUniqueTail(name, draftPrefix); },
        std::nullopt);
    return {};
}

std::string MakeFolders(const std::string& path, unsigned mode)
{
    if (path.empty())
        return "no folder given";
    std::string partial;
    size_t pos = 0;
    while (pos != std::string::npos) {
        pos = path.find('/', pos + 1);
        partial = path.substr(0, pos);
        if (partial.empty() || partial == "/")
            continue;
        if (::mkdir(partial.c_str(), mode) != 0 && errno != EEXIST)
            return errnoText("cannot create the folder", partial);
    }
    struct stat st { };
    if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return "not a folder: " + path;
    return {};
}

FolderLock::FolderLock(const std::string& filePath)
{
    const std::string folder = folderOf(followLink(filePath));
    FFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (FFd < 0) {
        FError = errnoText("cannot open the folder", folder);
        return;
    }
    int rc;
    do
        rc = flock(FFd, LOCK_EX);
    while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        FError = errnoText("cannot lock the folder", folder);
        ::close(FFd);
        FFd = -1;
    }
}

FolderLock::~FolderLock()
{
    if (FFd >= 0)
        ::close(FFd); // closing releases the lock
}

} // namespace plat
