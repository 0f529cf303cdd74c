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
    size_t i = 0;
    while (i < name.size()) {
        size_t j = name.find_first_of("/\\", i);
        if (j == std::string::npos)
            j = name.size();
        const std::string part = name.substr(i, j - i);
        i = j + 1;
        if (part == "..")
            return false;
        if (part.empty() || part == ".")
            continue;
        if (!relative.empty())
            relative += '/';
        relative += part;
    }
    return true;
}
