#include "platform/win/FileUtils.h"

#include "platform/win/ProcessInfo.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <elf.h>
#include <fcntl.h>
#include <mutex>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

namespace {

void putLE32(unsigned char* at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<unsigned char>(v >> (8 * i));
}

uint32_t getLE32(const unsigned char* at)
{
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8
        | static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24;
}

// A folder that only this user can enter: ours, a real folder (not a link), no group or other rights.
bool isPrivateFolder(const std::string& path)
{
    struct stat st { };
    if (lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid())
        return false;
    if ((st.st_mode & 077) != 0 && chmod(path.c_str(), 0700) != 0)
        return false;
    return true;
}

std::string tempBase()
{
    const char* tmp = std::getenv("TMPDIR");
    std::string base = tmp && tmp[0] == '/' ? tmp : "/tmp";
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    return base;
}

} // namespace

std::string ChangeFileExt(const std::string& path, const std::string& ext)
{
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return path + ext;
    return path.substr(0, dot) + ext;
}

namespace {

constexpr const char* kVersionSection = ".tessaly_version";

TFileVersion fromRecord(const unsigned char* at)
{
    return { getLE32(at + 8), getLE32(at + 12) };
}

bool isRecord(const unsigned char* at)
{
    return getLE32(at) == kFixedVersionSignature && getLE32(at + 4) == kFixedVersionStrucVersion;
}

bool readAt(int fd, void* buf, size_t size, uint64_t offset)
{
    return pread(fd, buf, size, static_cast<off_t>(offset)) == static_cast<ssize_t>(size);
}

// Our executables keep the record in a section of their own: found by name, never by a scan
// that could hit the same bytes in code or data.
template <class Ehdr, class Shdr> std::optional<TFileVersion> versionFromElf(int fd)
{
    Ehdr eh {};
    if (!readAt(fd, &eh, sizeof eh, 0) || eh.e_shentsize != sizeof(Shdr) || eh.e_shstrndx >= eh.e_shnum)
        return std::nullopt;
    Shdr names {};
    if (!readAt(fd, &names, sizeof names, eh.e_shoff + uint64_t(eh.e_shstrndx) * sizeof(Shdr)))
        return std::nullopt;
    const size_t wanted = std::strlen(kVersionSection) + 1;
    for (unsigned i = 0; i < eh.e_shnum; ++i) {
        Shdr sh {};
        char name[32] = {};
        if (!readAt(fd, &sh, sizeof sh, eh.e_shoff + uint64_t(i) * sizeof(Shdr))
            || sh.sh_name >= names.sh_size
            || !readAt(fd, name, std::min<uint64_t>(wanted, names.sh_size - sh.sh_name),
                names.sh_offset + sh.sh_name)
            || std::strcmp(name, kVersionSection) != 0)
            continue;
        unsigned char record[16];
        if (sh.sh_size >= sizeof record && readAt(fd, record, sizeof record, sh.sh_offset)
            && isRecord(record))
            return fromRecord(record);
        return std::nullopt;
    }
    return std::nullopt;
}

// Other files (Windows programs) carry the record inside their version resource: scanned for.
std::optional<TFileVersion> versionByScan(int fd)
{
    // Built through volatile words so that the optimiser cannot fold the marker into a constant
    // of this function's code.
    volatile uint32_t words[2] = { kFixedVersionSignature, kFixedVersionStrucVersion };
    unsigned char marker[8];
    putLE32(marker, words[0]);
    putLE32(marker + 4, words[1]);
    constexpr size_t kRecord = 16;
    constexpr size_t kChunk = 1 << 20;
    std::string buf; // the last kRecord - 1 bytes of the previous chunk, then the new chunk
    for (;;) {
        const size_t keep = buf.size();
        buf.resize(keep + kChunk);
        const ssize_t n = read(fd, buf.data() + keep, kChunk);
        if (n < 0 && errno == EINTR) {
            buf.resize(keep);
            continue;
        }
        if (n <= 0)
            return std::nullopt;
        buf.resize(keep + static_cast<size_t>(n));
        const auto* data = reinterpret_cast<const unsigned char*>(buf.data());
        if (const void* hit = memmem(data, buf.size(), marker, sizeof marker)) {
            const auto* at = static_cast<const unsigned char*>(hit);
            if (static_cast<size_t>(at - data) + kRecord <= buf.size())
                return fromRecord(at);
            // else the record is completed by the next chunk
        }
        const size_t tail = std::min(buf.size(), kRecord - 1);
        buf.erase(0, buf.size() - tail);
    }
}

} // namespace

std::optional<TFileVersion> GetFileVersion(const std::string& fileName)
{
    const int fd = open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    unsigned char ident[EI_NIDENT] = {};
    std::optional<TFileVersion> found;
    if (readAt(fd, ident, sizeof ident, 0) && std::memcmp(ident, ELFMAG, SELFMAG) == 0) {
        if (ident[EI_CLASS] == ELFCLASS64)
            found = versionFromElf<Elf64_Ehdr, Elf64_Shdr>(fd);
        else if (ident[EI_CLASS] == ELFCLASS32)
            found = versionFromElf<Elf32_Ehdr, Elf32_Shdr>(fd);
    } else {
        found = versionByScan(fd);
    }
    close(fd);
    return found;
}

std::optional<std::string> GetShortPathName(const std::string& path)
{
    struct stat st { };
    if (path.empty() || stat(path.c_str(), &st) != 0)
        return std::nullopt;
    return path;
}

std::string GetTempPath(std::string* why)
{
    const std::string base = tempBase();
    const std::string mine = base + "/" + ProgramName() + "-" + std::to_string(getuid());
    if (mkdir(mine.c_str(), 0700) == 0 || errno == EEXIST) {
        if (isPrivateFolder(mine))
            return mine + "/";
    }
    // The usual name belongs to someone else (or is not a folder): make a fresh one, once per run.
    static std::mutex lock;
    static std::string fresh;
    std::lock_guard guard(lock);
    if (fresh.empty() || fresh.compare(0, base.size() + 1, base + "/") != 0 || !isPrivateFolder(fresh)) {
        std::string tmpl = mine + "-XXXXXX";
        fresh = mkdtemp(tmpl.data()) ? tmpl : std::string();
        if (fresh.empty() && why)
            *why = mine + "-XXXXXX: " + std::strerror(errno);
    }
    return fresh.empty() ? std::string() : fresh + "/";
}

std::string UserConfigFolder()
{
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/')
        return xdg;
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return std::string(home) + "/.config";
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir)
        return std::string(pw->pw_dir) + "/.config";
    return {};
}

} // namespace plat
