/*
 * Matches names against wildcard masks, turns disk paths into stored names, and converts names
 * between UTF-8 and the ANSI code page. A stored name is made in two steps: ExpandAgainstFolder
 * sets the path against its base folder, then MakeStoredName cuts it to suit the path mode. The
 * routines keep no state of their own, but some results depend on the current folder and on what
 * exists on disk.
 */
#include "zip/ZVUtils.h"

#include "platform/fs/CodePage.h"
#include "platform/fs/DosTime.h"
#include "platform/fs/FileSystem.h"
#include "zip/ZVText.h"

#include <vector>

namespace {

template <typename Char> Char Lower(Char c)
{
    // Folds A to Z only, so ignoreCase still tells apart non-ASCII letters that differ in case.
    return c >= 'A' && c <= 'Z' ? static_cast<Char>(c - 'A' + 'a') : c;
}

bool IsAscii(std::string_view s)
{
    for (const char c : s)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// A mask longer than this is refused: it matches nothing.
constexpr size_t kMaxMaskLength = 259;

// Glob matching with '*' and '?' in time name x mask and constant memory: the last '*' seen is
// the only point to come back to, since a later '*' can take whatever an earlier one would.
// One quirk is kept: a run of two or more '*' ending the mask needs a character, so it is
// matched as "?*".
// Code points, or bytes when both strings are ASCII (the common case, without conversions).
template <typename Name, typename String> bool GlobMatch(const Name& name, String mask, bool ignoreCase)
{
    using Char = typename String::value_type;
    if (mask.size() >= 2 && mask[mask.size() - 1] == Char('*') && mask[mask.size() - 2] == Char('*')) {
        size_t run = mask.size();
        while (run > 0 && mask[run - 1] == Char('*'))
            --run;
        mask.resize(run);
        mask += Char('?');
        mask += Char('*');
    }
    auto same = [ignoreCase](Char a, Char b) { return ignoreCase ? Lower(a) == Lower(b) : a == b; };
    size_t i = 0, j = 0;
    size_t starJ = String::npos, starI = 0;
    while (i < name.size()) {
        // A '*' first takes nothing, and each return to it makes it take one character more. For
        // the name "abcb" and the mask "a*b", the first 'b' matches but leaves "cb" over, so the
        // '*' takes "b", then "bc", and the last 'b' ends both.
        if (j < mask.size() && mask[j] == Char('*')) {
            starJ = j++;
            starI = i;
        } else if (j < mask.size() && (mask[j] == Char('?') || same(name[i], mask[j]))) {
            ++i;
            ++j;
        } else if (starJ != String::npos) {
            j = starJ + 1;
            i = ++starI;
        } else {
            return false;
        }
    }
    while (j < mask.size() && mask[j] == Char('*'))
        ++j;
    return j == mask.size();
}

bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}

} // namespace

bool MatchWildcard(std::string_view name, const std::string& mask, bool ignoreCase)
{
    if (mask == "*.*")
        return true;
    // In ASCII a byte is a code point, so the length limit means the same on both paths. Otherwise
    // '?' must take a whole character and not one byte of it, hence the conversion.
    if (IsAscii(mask) && IsAscii(name))
        return mask.size() <= kMaxMaskLength && GlobMatch(name, mask, ignoreCase);
    const std::u32string m = Utf8ToCodePoints(mask);
    if (m.size() > kMaxMaskLength)
        return false;
    return GlobMatch(Utf8ToCodePoints(std::string(name)), m, ignoreCase);
}

std::string ExpandAgainstFolder(
    const std::string& folder, const std::string& name, const std::string& fallback)
{
    const std::string fb = fallback.empty() ? plat::GetCurrentDir() : fallback;
    const std::string base = plat::IncludeTrailingPathDelimiter(folder.empty() ? fb : folder);
    // An absolute name is returned as it stands, neither expanded nor set against the base.
    if (!name.empty() && name[0] == '/')
        return name;
    if (!name.empty())
        return plat::ExpandFileName(base + name);
    // Without a name, a given folder that does not exist comes back exactly as it was passed.
    if (!plat::DirectoryExists(base) && !folder.empty())
        return folder;
    return plat::ExpandFileName(base);
}

std::string ResolveBaseFolder(const std::string& folder, const std::string& fallback)
{
    std::string out;
    ResolveBaseFolderInto(folder, fallback, out);
    return out;
}

void ResolveBaseFolderInto(const std::string& folder, const std::string& fallback, std::string& out)
{
    // With both arguments empty the result is a lone delimiter; unlike in ExpandAgainstFolder, the
    // current folder is not looked up.
    out.assign(folder.empty() ? fallback : folder);
    if (out.empty() || out.back() != plat::PathDelim)
        out += plat::PathDelim;
}

std::string MakeStoredName(const std::string& fileName, const std::string& baseFolder, TZVStorePathMode mode,
    const std::string& fallback)
{
    const std::string base = ExpandAgainstFolder(baseFolder, std::string(), fallback);
    std::string full = ExpandAgainstFolder(base, fileName, fallback);
    if (!full.empty() && IsSeparator(full.back()))
        full.pop_back();
    if (!full.empty() && full.back() == '.')
        full.pop_back();
    switch (mode) {
    case TZVStorePathMode::spNoPath:
        full = plat::ExtractFileName(full);
        break;
    case TZVStorePathMode::spRelativePath: {
        // A file outside the base gives a path with ".." steps, so full then keeps the absolute
        // path. With the base /data/, /data/docs/a.txt becomes docs/a.txt, while /etc/b.txt ends
        // up as etc/b.txt once its leading separator is dropped below.
        const std::string rel = plat::ExtractRelativePath(ResolveBaseFolder(base, fallback), full);
        if (rel.find("..\\") == std::string::npos && rel.find("../") == std::string::npos)
            full = rel;
        break;
    }
    case TZVStorePathMode::spFullPath:
        break;
    case TZVStorePathMode::spFullPathWithDrive:
        full = plat::ExpandFileName(full);
        break;
    }
    // p counts the leading characters to drop. In //srv/share/f the double separator is at 0, so p
    // goes to 2, past "srv" to 5 and past the next separator to 6, leaving share/f.
    size_t p = 0;
    if (mode != TZVStorePathMode::spFullPathWithDrive) {
        for (size_t i = 0; i + 1 < full.size(); ++i) {
            if (IsSeparator(full[i]) && IsSeparator(full[i + 1])) {
                // A network path: skip the server name.
                p = i + 2;
                while (p < full.size() && !IsSeparator(full[p]))
                    ++p;
                if (p < full.size())
                    ++p;
                break;
            }
        }
        if (p < full.size() && IsSeparator(full[p]))
            ++p;
    }
    std::string out = full.substr(std::min(p, full.size()));
    for (char& c : out)
        if (c == '\\')
            c = '/';
    return out;
}

bool DeleteFolderTree(const std::string& folder)
{
    const std::string dir = plat::IncludeTrailingPathDelimiter(folder);
    for (const auto& rec : plat::ListFolder(dir, "*", 503 & ~plat::faVolumeID)) {
        // The recursion does not follow links to folders out of the tree. Files are passed over,
        // not deleted, so a folder that still holds one stays and the call fails.
        if (!(rec.Attr & plat::faDirectory) || plat::IsSymLink(dir + rec.Name))
            continue;
        if (!DeleteFolderTree(dir + rec.Name + "/"))
            return false;
    }
    if (plat::RemoveDir(dir))
        return true;
    // A folder that is already gone counts as removed.
    return !plat::DirectoryExists(dir);
}

bool IsFloppyDrive(const std::string& path)
{
    if (path.size() < 2 || path[1] != ':')
        return false;
    // Clearing bit 0x20 turns 'a' (0x61) into 'A' (0x41), so either case of the letter is
    // accepted.
    const char d = static_cast<char>(path[0] & ~0x20);
    return d == 'A' || d == 'B';
}

bool IsRemovableDrive(const std::string& path)
{
    return IsFloppyDrive(path) || plat::IsRemovablePath(path);
}

std::string NameToAnsiOrUtf8(const std::string& name, bool& isUtf8)
{
    std::string ansi;
    isUtf8 = !plat::Utf8ToAnsi(name, ansi);
    return isUtf8 ? name : ansi;
}

std::string NameFromAnsiOrUtf8(const std::string& bytes, bool& isUtf8)
{
    bool high = false;
    for (unsigned char c : bytes)
        if (c >= 0x80) {
            high = true;
            break;
        }
    // Plain ASCII leaves isUtf8 false and takes the ANSI route, although it is valid UTF-8 too.
    isUtf8 = high && plat::IsValidUtf8(bytes);
    return isUtf8 ? bytes : plat::AnsiToUtf8(bytes);
}

int ReadFileAttributes(const std::string& path)
{
    const int attr = plat::FileGetAttr(path);
    if (attr == -1 && plat::PathEntryExists(path))
        return plat::faSysFile;
    return attr;
}

std::string ToNative(std::string name)
{
    ToNativeInPlace(name);
    return name;
}

void ToNativeInPlace(std::string& name)
{
    // Most names have no "\\": found at memchr's pace, not a character at a time.
    for (size_t at = name.find('\\'); at != std::string::npos; at = name.find('\\', at + 1))
        name[at] = '/';
}
