#pragma once
// Where the last control-file URL and the last update date are kept in the registry.

#include "netupdate/NUpdate/NUpdateTypes.h"

#include <string>

class TLastURLEntry {
public:
    bool Save = false;
    std::string Key; // registry key path ("\Software\..."), empty by default
    std::string Section; // subkey below Key
    // Only the user's registry exists here: with lurLOCALMACHINE nothing is read or written.
    TLastURLReg RegRoot = lurLOCALUSER;

    // Key and section are set and the root is one this program has.
    bool HasPlace() const { return !Key.empty() && !Section.empty() && RegRoot == lurLOCALUSER; }
    // Key and Section joined by one '\'.
    std::string Path() const;
};
