#include "zip/ZVPathResolver.h"

bool ResolveEntryPath(const std::string& name, std::string& relative)
{
    relative.clear();
    if (!name.empty() && (name[0] == '/' || name[0] == '\\'))
        return false;
    // A drive's root ("c:/", "c:\\") points outside; "d:e.txt" is an ordinary name here.
    if (name.size() >= 3 && name[1] == ':' && (name[2] == '/' || name[2] == '\\')
        && ((name[0] | 0x20) >= 'a' && (name[0] | 0x20) <= 'z'))
        return false;
    if (name.find('\0') != std::string::npos)
        return false;
    // Parts are appended straight from the name: one name costs one copy at most.
    relative.reserve(name.size());
    const char* const s = name.data();
    const size_t n = name.size();
    size_t i = 0;
    while (i < n) {
        size_t j = i;
        while (j < n && s[j] != '/' && s[j] != '\\')
            ++j;
        const size_t len = j - i;
        const char* part = s + i;
        i = j + 1;
        if (len == 2 && part[0] == '.' && part[1] == '.')
            return false;
        if (len == 0 || (len == 1 && part[0] == '.'))
            continue;
        if (!relative.empty())
            relative += '/';
        relative.append(part, len);
    }
    return true;
}
