/*
 * Wraps POSIX file and folder calls and handles path text, reporting failure as false, -1 or an
 * empty result. Sizes, types and times come from stat or lstat and are turned into DOS attributes
 * and dates. The path functions work on text alone, except that a relative path is expanded
 * against the current folder. Questions about disk space and removable disks go through one atomic
 * pointer, which can divert them from the host's answers to an installed object.
 */
#include "platform/fs/FileSystem.h"

#include "platform/fs/DosTime.h"
#include "platform/fs/FileStream.h"
#include "platform/fs/FileSystemShared.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <sys/time.h>
#include <unistd.h>

namespace plat {

bool FileExists(const std::string& path)
{
    struct stat st { };
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool DirectoryExists(const std::string& path)
{
    struct stat st { };
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool PathEntryExists(const std::string& path)
{
    struct stat st { };
    return !path.empty() && ::lstat(path.c_str(), &st) == 0;
}

bool IsSymLink(const std::string& path)
{
    struct stat st { };
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool CreateDir(const std::string& path)
{
    return ::mkdir(path.c_str(), 0777) == 0;
}

// Recurses upwards: for "a/b/c" it ensures "a", then "a/b", then makes the last folder. An empty
// path counts as success.
bool ForceDirectories(const std::string& path)
{
    const std::string dir = ExcludeTrailingPathDelimiter(path);
    if (dir.empty() || DirectoryExists(dir))
        return true;
    const std::string parent = ExtractFileDir(dir);
    if (!parent.empty() && parent != dir && !ForceDirectories(parent))
        return false;
    // mkdir also fails when another process made the folder since the check above; the second look
    // counts that as success.
    return CreateDir(dir) || DirectoryExists(dir);
}

bool RemoveDir(const std::string& path)
{
    return ::rmdir(ExcludeTrailingPathDelimiter(path).c_str()) == 0;
}

bool DeleteFile(const std::string& path)
{
    return ::unlink(path.c_str()) == 0;
}

bool RenameFile(const std::string& oldName, const std::string& newName)
{
    return ::rename(oldName.c_str(), newName.c_str()) == 0;
}

bool CopyFile(const std::string& source, const std::string& dest, bool failIfExists)
{
    if (failIfExists && PathEntryExists(dest))
        return false;
    try {
        TFileStream in(source, fmOpenRead | fmShareDenyWrite);
        TFileStream out(dest, fmCreate);
        if (in.Size() > 0)
            out.CopyFrom(in, in.Size());
        return true;
    } catch (const EStreamError&) {
        return false;
    }
}

bool HardLinkFile(const std::string& existing, const std::string& newName)
{
    return ::link(existing.c_str(), newName.c_str()) == 0;
}

bool SyncFile(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    const bool ok = ::fdatasync(fd) == 0;
    // close comes first so that the descriptor is released even when the flush failed.
    return ::close(fd) == 0 && ok;
}

bool SetFileMode(const std::string& path, unsigned mode)
{
    return ::chmod(path.c_str(), static_cast<mode_t>(mode & 07777)) == 0;
}

int64_t FileSizeOf(const std::string& path)
{
    struct stat st { };
    return ::stat(path.c_str(), &st) == 0 ? st.st_size : -1;
}

int FileGetAttr(const std::string& path)
{
    struct stat st { };
    if (::stat(path.c_str(), &st) != 0)
        return -1;
    // Without the trim, "dir/" would give an empty name and the attributes that depend on the name
    // would be lost.
    const std::string name = ExtractFileName(ExcludeTrailingPathDelimiter(path));
    return AttributesForMode(name.c_str(), st.st_mode);
}

bool FileSetAttr(const std::string& path, uint32_t attr)
{
    struct stat st { };
    if (::stat(path.c_str(), &st) != 0)
        return false;
    return ::chmod(path.c_str(), PermissionsForAttributes(attr, S_ISDIR(st.st_mode), ProcessUmask())) == 0;
}

int32_t FileAge(const std::string& path)
{
    struct stat st { };
    if (::stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode))
        return -1;
    // The DOS year counts from 1980 in the top seven bits, so from 2044 (64) on the result is
    // negative; compare with -1 rather than testing for a negative value.
    return static_cast<int32_t>(UnixToDosDateTime(st.st_mtime));
}

bool FileSetDate(const std::string& path, uint32_t dosDateTime)
{
    struct timespec times[2];
    if (!ModificationTimes(dosDateTime, times))
        return false;
    return ::utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
}

std::string GetCurrentDir()
{
    char buf[PATH_MAX];
    return ::getcwd(buf, sizeof buf) ? std::string(buf) : std::string();
}

// Folds the path as text, without resolving symlinks: "/a/./b/../c/" collects a and b, drops b at
// "..", adds c and gives "/a/c/". A ".." at the root is ignored, and a trailing separator is kept.
std::string ExpandFileName(const std::string& path)
{
    std::string full = path;
    if (full.empty() || full[0] != PathDelim)
        full = IncludeTrailingPathDelimiter(GetCurrentDir()) + full;
    std::vector<std::string> parts;
    size_t i = 0;
    while (i <= full.size()) {
        size_t j = full.find(PathDelim, i);
        if (j == std::string::npos)
            j = full.size();
        const std::string part = full.substr(i, j - i);
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        i = j + 1;
    }
    std::string out;
    for (const auto& p : parts)
        out += PathDelim + p;
    if (out.empty() || (full.size() > 1 && full.back() == PathDelim))
        out += PathDelim;
    return out;
}

std::string ExtractFileName(const std::string& path)
{
    const size_t p = path.rfind(PathDelim);
    return p == std::string::npos ? path : path.substr(p + 1);
}

std::string ExtractFilePath(const std::string& path)
{
    const size_t p = path.rfind(PathDelim);
    return p == std::string::npos ? std::string() : path.substr(0, p + 1);
}

std::string ExtractFileDir(const std::string& path)
{
    const size_t p = path.rfind(PathDelim);
    if (p == std::string::npos)
        return std::string();
    // The parent of "/a" is "/", not "", so loops that climb an absolute path end at the root.
    return p == 0 ? std::string(1, PathDelim) : path.substr(0, p);
}

std::string ExtractFileExt(const std::string& path)
{
    const size_t dot = path.rfind('.');
    const size_t slash = path.rfind(PathDelim);
    // A dot in a folder name does not count: in "/a.b/c" the dot is at 2 and the last separator at
    // 4, so there is no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return std::string();
    return path.substr(dot);
}

std::string IncludeTrailingPathDelimiter(const std::string& path)
{
    if (!path.empty() && path.back() == PathDelim)
        return path;
    return path + PathDelim;
}

std::string ExcludeTrailingPathDelimiter(const std::string& path)
{
    // The size test keeps "/" whole, as trimming it would leave an empty path.
    if (path.size() > 1 && path.back() == PathDelim)
        return path.substr(0, path.size() - 1);
    return path;
}

std::string ExtractRelativePath(const std::string& baseFolder, const std::string& fileName)
{
    const std::string base = ExpandFileName(IncludeTrailingPathDelimiter(baseFolder));
    const std::string full = ExpandFileName(fileName);
    size_t common = 0; // length of the common folder prefix, up to and including a separator
    // Only whole folders count as common. For base "/a/b/" and file "/a/c/d" the match stops at
    // index 3 with common at 3; the one separator left in base gives "../", and the result is
    // "../c/d".
    for (size_t i = 0; i < base.size() && i < full.size() && base[i] == full[i]; ++i)
        if (base[i] == PathDelim)
            common = i + 1;
    std::string out;
    for (size_t i = common; i < base.size(); ++i)
        if (base[i] == PathDelim)
            out += "../";
    return out + full.substr(common);
}

namespace {

int64_t HostDiskFree(const std::string& path)
{
    std::string probe = path.empty() ? std::string(".") : path;
    // Climbs to the nearest existing entry, so space can be asked for a folder not made yet. A
    // relative path with no existing part ends empty and is then taken as the current folder.
    while (!PathEntryExists(probe) && probe != "/" && !probe.empty())
        probe = ExtractFileDir(ExcludeTrailingPathDelimiter(probe));
    if (probe.empty())
        probe = ".";
    struct statvfs vfs { };
    if (::statvfs(probe.c_str(), &vfs) != 0)
        return -1;
    // f_bavail leaves out blocks reserved for root and counts in units of f_frsize; both are
    // widened first so that the product is formed in 64 bits.
    return static_cast<int64_t>(vfs.f_bavail) * static_cast<int64_t>(vfs.f_frsize);
}

bool HostIsRemovablePath(const std::string& path)
{
    std::string probe = path;
    while (!probe.empty() && !PathEntryExists(probe) && probe != "/")
        probe = ExtractFileDir(ExcludeTrailingPathDelimiter(probe));
    struct stat st { };
    // Major number 0 marks file systems without a block device of their own, such as tmpfs, which
    // have no entry under /sys/dev/block.
    if (probe.empty() || ::stat(probe.c_str(), &st) != 0 || major(st.st_dev) == 0)
        return false;
    const std::string dev
        = "/sys/dev/block/" + std::to_string(major(st.st_dev)) + ":" + std::to_string(minor(st.st_dev));
    std::string flag = ReadSmallFile(dev + "/removable");
    if (flag.empty())
        flag = ReadSmallFile(dev + "/../removable"); // a partition: ask its disk
    return !flag.empty() && flag[0] == '1';
}

class THostDriveQueries : public IDriveQueries {
public:
    int64_t DiskFree(const std::string& path) override { return HostDiskFree(path); }
    bool IsRemovablePath(const std::string& path) override { return HostIsRemovablePath(path); }
};

// Null means the host's answers. The pointer does not own its object, so whoever installs one must
// keep it alive until it is replaced and no call is still using it.
std::atomic<IDriveQueries*> gDriveQueries { nullptr };

} // namespace

IDriveQueries& HostDriveQueries()
{
    static THostDriveQueries host;
    return host;
}

IDriveQueries* SetDriveQueries(IDriveQueries* queries)
{
    return gDriveQueries.exchange(queries);
}

int64_t DiskFree(const std::string& path)
{
    // Loaded once, so that the null test and the call see the same pointer even if another thread
    // swaps it in between.
    IDriveQueries* q = gDriveQueries.load();
    return (q ? *q : HostDriveQueries()).DiskFree(path);
}

bool IsRemovablePath(const std::string& path)
{
    IDriveQueries* q = gDriveQueries.load();
    return (q ? *q : HostDriveQueries()).IsRemovablePath(path);
}

bool CanWriteInFolder(const std::string& folder)
{
    // Adding or removing entries needs both write and search permission on the folder.
    return DirectoryExists(folder) && ::access(folder.c_str(), W_OK | X_OK) == 0;
}

std::string GetTempDir()
{
    const char* env = std::getenv("TMPDIR");
    return IncludeTrailingPathDelimiter(env && *env ? env : "/tmp");
}

std::string CreateUniqueFile(const std::string& folder, const std::string& prefix)
{
    std::string templ = IncludeTrailingPathDelimiter(folder) + prefix + "XXXXXX";
    // mkostemp writes the unique characters over the six X's, so it needs a writable buffer that
    // ends in a zero.
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back('\0');
    const int fd = ::mkostemp(buf.data(), O_CLOEXEC);
    if (fd < 0)
        return std::string();
    ::close(fd);
    return std::string(buf.data());
}

TPathInfo PathInfo(const std::string& path)
{
    TPathInfo info;
    struct stat st { };
    if (::lstat(path.c_str(), &st) != 0)
        return info;
    info.link = S_ISLNK(st.st_mode);
    // The second stat overwrites st with the link's target. For a dangling link it fails, and the
    // result has link set but exists false and the other fields at their defaults.
    if (info.link && ::stat(path.c_str(), &st) != 0)
        return info;
    info.exists = true;
    info.regular = S_ISREG(st.st_mode);
    info.folder = S_ISDIR(st.st_mode);
    info.device = st.st_dev;
    info.inode = st.st_ino;
    info.mode = st.st_mode;
    info.size = st.st_size;
    info.time = UnixToDosDateTime(st.st_mtime);
    const std::string name = ExtractFileName(ExcludeTrailingPathDelimiter(path));
    info.attr = AttributesForMode(name.c_str(), st.st_mode);
    return info;
}

std::string CreateUniqueFolder(const std::string& folder, const std::string& prefix)
{
    std::string templ = IncludeTrailingPathDelimiter(folder) + prefix + "XXXXXX";
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back('\0');
    if (!::mkdtemp(buf.data()))
        return std::string();
    return std::string(buf.data());
}

bool MoveFileReplacing(const std::string& oldName, const std::string& newName)
{
    if (::rename(oldName.c_str(), newName.c_str()) == 0)
        return true;
    // Only a move between file systems is worth copying; other errors are final.
    if (errno != EXDEV)
        return false;
    // The copy is made in the target's folder so that the last rename stays within one file system
    // and replaces newName in one step.
    const std::string part = CreateUniqueFile(ExtractFilePath(newName), ".move-");
    if (part.empty())
        return false;
    struct stat st { };
    // The unique file already exists, so the copy must be allowed to overwrite it. It was created
    // with mode 0600, hence the chmod; the mask drops set-user-ID, set-group-ID and sticky bits.
    if (!CopyFile(oldName, part, false) || ::stat(oldName.c_str(), &st) != 0
        || ::chmod(part.c_str(), st.st_mode & 0777) != 0) {
        ::unlink(part.c_str());
        return false;
    }
    // Set after the copy, because writing the content changes the modification time.
    const struct timespec times[2] = { st.st_atim, st.st_mtim };
    ::utimensat(AT_FDCWD, part.c_str(), times, 0);
    // The old file is removed only once the new one is in place, so a failure up to here leaves it
    // untouched.
    if (::rename(part.c_str(), newName.c_str()) != 0) {
        ::unlink(part.c_str());
        return false;
    }
    ::unlink(oldName.c_str());
    return true;
}

std::vector<TSearchRec> ListFolder(const std::string& folder, const std::string& mask, int attr)
{
    std::vector<TSearchRec> out;
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return out;
    while (dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..")
            continue;
        if (mask != "*" && ::fnmatch(mask.c_str(), name.c_str(), 0) != 0)
            continue;
        struct stat st { };
        // lstat describes a link itself, not its target. An entry that vanished since readdir is
        // skipped.
        if (::lstat((IncludeTrailingPathDelimiter(folder) + name).c_str(), &st) != 0)
            continue;
        TSearchRec rec;
        rec.Name = name;
        rec.Attr = AttributesForMode(name.c_str(), st.st_mode);
        // Hidden, system and folder bits must each be allowed: with attr set to faDirectory alone,
        // a plain folder passes but a hidden one is left out. Other attributes never exclude an
        // entry.
        if ((rec.Attr & (faHidden | faSysFile | faDirectory)) & ~attr)
            continue;
        rec.Size = st.st_size;
        rec.Time = UnixToDosDateTime(st.st_mtime);
        out.push_back(rec);
    }
    ::closedir(dir);
    return out;
}

} // namespace plat
