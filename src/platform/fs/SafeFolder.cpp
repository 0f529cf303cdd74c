/*
 * Works on files and folders through an open folder handle and the kernel's *at calls, so later
 * changes to the folder's path do not redirect the work. OpenSub walks a relative path one part at
 * a time and answers a new object with its own handle; RemoveSub and the leftover scan reuse it to
 * reach deeper levels. New files start under a random name from CreateTempFile and get their final
 * name through Rename. Names that a killed run left behind are found by the same prefix and suffix
 * length.
 */
#include "platform/fs/SafeFolder.h"

#include "platform/classes/LeftoverFiles.h"
#include "platform/fs/DosTime.h"
#include "platform/fs/FileSystem.h"
#include "platform/fs/FileSystemShared.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

namespace {

constexpr size_t kSuffixLength = 8;

// Answers eight letters or digits that differ between calls: the counter separates calls in one
// process, the process id separates forked children that share the seed. A clash is still
// possible, so CreateTempFile relies on O_EXCL and tries again.
std::string RandomSuffix()
{
    static std::atomic<uint64_t> counter { 0 };
    static const uint64_t seed = std::random_device {}();
    uint64_t x = seed ^ (counter.fetch_add(1) * 0x9E3779B97F4A7C15ULL) ^ static_cast<uint64_t>(::getpid());
    static const char alphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string s;
    for (size_t i = 0; i < kSuffixLength; ++i) {
        x ^= x >> 33;
        x *= 0xFF51AFD7ED558CCDULL;
        x ^= x >> 29;
        // The 62 is 26 + 26 + 10 characters, which leaves out the array's closing NUL.
        s += alphabet[x % 62];
    }
    return s;
}

// Must accept what RandomSuffix makes: with the prefix "tmp" a name has 3 + 8 = 11 characters, the
// last eight alphanumeric. Changing the suffix's length or alphabet changes which old files are
// recognised.
bool IsTempFileName(const std::string& name, const std::string& prefix)
{
    return name.size() == prefix.size() + kSuffixLength && name.compare(0, prefix.size(), prefix) == 0
        && std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
            [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

} // namespace

// Takes over the handle, which the destructor closes. The path must end with a separator, as
// CreateTempFile appends names to it directly.
TSafeFolder::TSafeFolder(int handle, std::string path)
    : FHandle(handle)
    , FPath(std::move(path))
{
}

TSafeFolder::~TSafeFolder()
{
    ::close(FHandle);
}

std::unique_ptr<TSafeFolder> TSafeFolder::Open(const std::string& path)
{
    const int fd = ::open(path.empty() ? "." : path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    // Plain new, since make_unique cannot reach the private constructor.
    return std::unique_ptr<TSafeFolder>(new TSafeFolder(fd, IncludeTrailingPathDelimiter(path)));
}

// Empty parts and "." are skipped, so "a//b" and "a/./b" open the same folder as "a/b". An empty
// relative path answers a second object for this folder.
std::unique_ptr<TSafeFolder> TSafeFolder::OpenSub(
    const std::string& relative, bool create, std::string& failedPath, std::vector<std::string>* made) const
{
    // A duplicate, so that the loop can close each level as it goes down while FHandle stays open.
    int current = ::dup(FHandle);
    std::string path = FPath;
    std::string below; // the relative path so far
    size_t i = 0;
    while (current >= 0 && i < relative.size()) {
        size_t j = relative.find('/', i);
        if (j == std::string::npos)
            j = relative.size();
        const std::string part = relative.substr(i, j - i);
        i = j + 1;
        if (part.empty() || part == ".")
            continue;
        path += part;
        below += below.empty() ? part : "/" + part;
        // ".." would climb out of the folder, and c_str() would cut a name at an embedded NUL and
        // open another one than asked.
        if (part == ".." || part.find('\0') != std::string::npos) {
            ::close(current);
            // Marks the failure; the handle was closed just above because break skips the close at
            // the loop's end.
            current = -1;
            break;
        }
        // Most folders exist already: open first, make only what is missing.
        const int flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
        int next = ::openat(current, part.c_str(), flags);
        if (next < 0 && errno == ENOENT && create) {
            const bool madeHere = ::mkdirat(current, part.c_str(), 0777) == 0;
            if (madeHere && made)
                made->push_back(below);
            // EEXIST means that someone else made the folder in between. It is opened but not
            // listed in made, and the second open still refuses a link.
            if (madeHere || errno == EEXIST)
                next = ::openat(current, part.c_str(), flags);
        }
        ::close(current);
        current = next;
        path += '/';
    }
    if (current < 0) {
        // For "a/b/c" below "/data/", when b is a link, path has become "/data/a/b/" and
        // failedPath "/data/a/b".
        failedPath = ExcludeTrailingPathDelimiter(path);
        return nullptr;
    }
    return std::unique_ptr<TSafeFolder>(new TSafeFolder(current, path));
}

// Makes up to 100 names, but repeats only when a name is taken; another error, such as a full
// disk, ends the attempts at once. On failure name is empty and the answer is nullptr.
std::unique_ptr<TFileStream> TSafeFolder::CreateTempFile(
    const std::string& prefix, std::string& name, const uint32_t* attr) const
{
    // Created with its final permissions: no second call to set them, unless the umask took
    // away bits the attributes ask for.
    const mode_t mode = attr ? PermissionsForAttributes(*attr, false, ProcessUmask()) : 0666;
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = prefix + RandomSuffix();
        const int fd
            = ::openat(FHandle, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0) {
            // With umask 022 and mode 0664 the kernel creates the file as 0644; 0664 & 022 is 020,
            // so fchmod restores the lost bit.
            if (attr && (mode & ProcessUmask()) != 0)
                ::fchmod(fd, mode);
            // Held while the file lives: a cleaner tells it from one whose writer was killed.
            LockWriterByte(fd, F_WRLCK, false);
            return std::unique_ptr<TFileStream>(TFileStream::Adopt(fd, FPath + name));
        }
        if (errno != EEXIST)
            break;
    }
    name.clear();
    return nullptr;
}

// For "a/b/c" it opens "a/b" without creating anything and removes "c" relative to that handle.
bool TSafeFolder::RemoveSub(const std::string& relative) const
{
    const size_t slash = relative.rfind('/');
    std::unique_ptr<TSafeFolder> parent;
    if (slash != std::string::npos) {
        std::string failed;
        parent = OpenSub(relative.substr(0, slash), false, failed);
        if (!parent)
            return false;
    }
    const std::string name = slash == std::string::npos ? relative : relative.substr(slash + 1);
    return ::unlinkat(parent ? parent->FHandle : FHandle, name.c_str(), AT_REMOVEDIR) == 0;
}

// Both names are taken relative to this folder; an existing file named to is replaced in one step.
bool TSafeFolder::Rename(const std::string& from, const std::string& to) const
{
    return ::renameat(FHandle, from.c_str(), FHandle, to.c_str()) == 0;
}

bool TSafeFolder::Remove(const std::string& name) const
{
    // Flag 0 unlinks files and links; a folder needs AT_REMOVEDIR, as in RemoveSub.
    return ::unlinkat(FHandle, name.c_str(), 0) == 0;
}

bool TSafeFolder::SetFileDate(const std::string& name, uint32_t dosDateTime) const
{
    struct timespec times[2];
    if (!ModificationTimes(dosDateTime, times))
        return false;
    // With AT_SYMLINK_NOFOLLOW a link gets the time itself and its target keeps its own.
    return ::utimensat(FHandle, name.c_str(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

bool TSafeFolder::SetModificationTime(const std::string& name, time_t t) const
{
    struct timespec times[2];
    ModificationTimes(t, times);
    return ::utimensat(FHandle, name.c_str(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

// Looks at the entry first because fchmodat with flags 0 would follow a link, and because the
// permission mapping takes whether it is a folder.
bool TSafeFolder::SetFileAttr(const std::string& name, uint32_t attr) const
{
    struct stat st { };
    if (::fstatat(FHandle, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || S_ISLNK(st.st_mode))
        return false;
    return ::fchmodat(
               FHandle, name.c_str(), PermissionsForAttributes(attr, S_ISDIR(st.st_mode), ProcessUmask()), 0)
        == 0;
}

// Collects the names first and removes after the listing is closed, so that deletions do not
// disturb readdir. Depth 0 stays in this folder; depth 1 also covers its direct sub-folders, which
// are called with 0.
void TSafeFolder::RemoveLeftoverTempFiles(const std::string& prefix, int depth) const
{
    const int listed = ::dup(FHandle);
    DIR* d = listed >= 0 ? ::fdopendir(listed) : nullptr;
    if (!d) {
        if (listed >= 0)
            ::close(listed);
        return;
    }
    std::vector<std::string> files, folders;
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (IsTempFileName(name, prefix))
            files.push_back(name);
        else if (depth > 0 && e->d_type == DT_DIR && name != "." && name != "..")
            folders.push_back(name);
    }
    ::closedir(d);
    // An empty one may be a new file whose writer has not locked it yet: it goes once it is old.
    for (const std::string& name : files)
        RemoveIfWriterGone(FHandle, name, 60);
    // A folder that vanished or became a link since the listing fails to open and is passed over.
    for (const std::string& name : folders) {
        std::string failed;
        if (const std::unique_ptr<TSafeFolder> sub = OpenSub(name, false, failed))
            sub->RemoveLeftoverTempFiles(prefix, depth - 1);
    }
}

} // namespace plat
