#include "platform/fs/OwnedName.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace plat {

namespace {

constexpr size_t kMarkChars = 6;
constexpr int kMarkAttempts = 16;

std::string WithSlash(const std::string& folder)
{
    const std::string f = folder.empty() ? std::string(".") : folder;
    return f.back() == '/' ? f : f + "/";
}

bool SameFile(int fd, const std::string& path)
{
    struct stat held { };
    struct stat named { };
    return ::fstat(fd, &held) == 0 && ::lstat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev
        && held.st_ino == named.st_ino;
}

// The process's marks, one per folder and prefix, each held while names use it.
struct TMark {
    std::string Path;
    std::string Id;
    int Fd = -1;
    int Users = 0;
};

std::mutex& MarksLock()
{
    static std::mutex lock;
    return lock;
}

std::map<std::string, TMark>& Marks()
{
    static std::map<std::string, TMark> marks;
    return marks;
}

// The mark of key (folder + prefix), made and locked when this process has none there yet; its
// id, empty when it cannot be made.
std::string TakeMark(const std::string& Key)
{
    std::lock_guard guard(MarksLock());
    TMark& mark = Marks()[Key];
    if (mark.Users > 0) {
        ++mark.Users;
        return mark.Id;
    }
    for (int attempt = 0; attempt < kMarkAttempts; ++attempt) {
        std::string name = Key + std::string(kMarkChars, 'X');
        const int fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd < 0)
            break;
        // A cleaner that took the lock first found the file unheld and removes it: it is then
        // gone, or another file, once the lock is ours.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            if (SameFile(fd, name)) {
                mark = TMark { name, name.substr(Key.size()), fd, 1 };
                return mark.Id;
            }
        } else if (errno != EWOULDBLOCK) {
            // No locks here: no mark either.
            ::unlink(name.c_str());
            ::close(fd);
            break;
        }
        ::close(fd);
    }
    Marks().erase(Key);
    return std::string();
}

void DropMark(const std::string& Key)
{
    std::lock_guard guard(MarksLock());
    const auto it = Marks().find(Key);
    if (it == Marks().end() || --it->second.Users > 0)
        return;
    // Removed while still held, so no cleaner takes a fresh mark of that name for an orphan.
    ::unlink(it->second.Path.c_str());
    ::close(it->second.Fd);
    Marks().erase(it);
}

bool IsMarkChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) != 0;
}

// The mark id in an entry name of prefix, empty when the name is none of ours.
std::string MarkOf(const std::string& Name, const std::string& Prefix, bool& IsMark)
{
    if (Name.size() < Prefix.size() + kMarkChars || Name.compare(0, Prefix.size(), Prefix) != 0)
        return std::string();
    const std::string id = Name.substr(Prefix.size(), kMarkChars);
    if (!std::all_of(id.begin(), id.end(), IsMarkChar))
        return std::string();
    IsMark = Name.size() == Prefix.size() + kMarkChars;
    if (!IsMark && Name[Prefix.size() + kMarkChars] != '-')
        return std::string();
    return id;
}

void RemoveEntry(const std::string& Path)
{
    struct stat st { };
    if (::lstat(Path.c_str(), &st) != 0 || st.st_uid != ::geteuid())
        return;
    std::error_code ec;
    // Links themselves go; what they point to stays.
    std::filesystem::remove_all(Path, ec);
}

} // namespace

bool OwnedNow(const std::string& Folder, const std::string& Prefix, const std::string& Name)
{
    bool isMark = false;
    const std::string id = MarkOf(Name, Prefix, isMark);
    if (id.empty())
        return false;
    std::lock_guard guard(MarksLock());
    const auto it = Marks().find(WithSlash(Folder) + Prefix);
    return it != Marks().end() && it->second.Users > 0 && it->second.Id == id;
}

TOwnedName::TOwnedName(std::string Key, std::string Path)
    : FKey(std::move(Key))
    , FPath(std::move(Path))
{
}

TOwnedName::~TOwnedName()
{
    if (!FKey.empty())
        DropMark(FKey);
}

std::unique_ptr<TOwnedName> TOwnedName::Make(
    const std::string& Folder, const std::string& Prefix, const std::string& Tag, bool AsFolder)
{
    const std::string key = WithSlash(Folder) + Prefix;
    // Without a mark (a file system without locks) the name is one no cleaner takes for its own.
    const std::string id = TakeMark(key);
    std::string name = key + id + Tag + std::string(kMarkChars, 'X');
    bool made = false;
    if (AsFolder) {
        made = ::mkdtemp(name.data()) != nullptr;
    } else if (const int fd = ::mkostemp(name.data(), O_CLOEXEC); fd >= 0) {
        ::close(fd);
        made = true;
    }
    if (!made) {
        if (!id.empty())
            DropMark(key);
        return nullptr;
    }
    return std::unique_ptr<TOwnedName>(new TOwnedName(id.empty() ? std::string() : key, name));
}

std::unique_ptr<TOwnedName> TOwnedName::MakeFile(
    const std::string& Folder, const std::string& Prefix, const std::string& Tag)
{
    return Make(Folder, Prefix, Tag, false);
}

std::unique_ptr<TOwnedName> TOwnedName::MakeFolder(
    const std::string& Folder, const std::string& Prefix, const std::string& Tag)
{
    return Make(Folder, Prefix, Tag, true);
}

void RemoveOrphanedNames(const std::string& Folder, const std::string& Prefix)
{
    const std::string folder = WithSlash(Folder);
    std::map<std::string, std::vector<std::string>> owned; // by mark id
    std::set<std::string> marks;
    if (DIR* d = ::opendir(folder.c_str())) {
        while (const dirent* e = ::readdir(d)) {
            bool isMark = false;
            const std::string name = e->d_name;
            const std::string id = MarkOf(name, Prefix, isMark);
            if (id.empty())
                continue;
            if (isMark)
                marks.insert(id);
            else
                owned[id].push_back(name);
        }
        ::closedir(d);
    }
    for (const auto& [id, names] : owned)
        marks.insert(id);
    for (const std::string& id : marks) {
        const std::string markPath = folder + Prefix + id;
        const int fd = ::open(markPath.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        // Held: its owner lives. Taken here: its owner is gone, and nobody takes it while this
        // holds it.
        if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            continue;
        }
        if (const auto it = owned.find(id); it != owned.end())
            for (const std::string& name : it->second)
                RemoveEntry(folder + name);
        if (fd >= 0) {
            struct stat st { };
            if (SameFile(fd, markPath) && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)
                && st.st_uid == ::geteuid())
                ::unlink(markPath.c_str());
            ::close(fd);
        }
    }
}

} // namespace plat
