/*
 * Builds the registry path, adding a backslash only where Key lacks one.
 */
#include "netupdate/NUpdate/TLastURLEntry.h"

std::string TLastURLEntry::Path() const
{
    if (!Key.empty() && Key.back() == '\\')
        return Key + Section;
    return Key + "\\" + Section;
}
