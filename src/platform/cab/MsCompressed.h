#pragma once
// Cabinet files and SZDD ("COMPRESS.EXE") files unpacked into a folder, the way the system's cabinet
// and LZ libraries would, with what a download from the network needs on top: no name leaves the
// target folder (not through "..", an absolute or drive name, nor a symbolic link), nothing is
// written before every name and the total size have passed, and entries appear only once all of
// them unpacked whole.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace plat {

struct TUnpackLimits {
    // Most bytes all entries of one file may unpack to.
    int64_t MaxTotalBytes = int64_t(4) << 30;
    // Most entries in one cabinet.
    int MaxEntries = 100000;
    // Why another cabinet of a set, found at a path, may not be read (the failure names it); empty
    // when it may. None: every one may.
    std::function<std::string(const std::string& path)> RefuseSetCabinet;
};

struct TUnpackResult {
    bool Ok = false;
    // Why it failed, for a person.
    std::string Error;
    // The paths written, in cabinet order (for an SZDD file the one expanded file).
    std::vector<std::string> Files;
    // The written files whose entry carries the execute attribute.
    std::vector<std::string> Executables;
    // A cabinet of a set: the other cabinets of the set that were read, in set order.
    std::vector<std::string> SetCabinets;
};

// The relative path (with '/') a stored entry name stands for inside the target folder: '\' is a
// separator, "." parts are dropped; nullopt for a name that would leave the folder or names no
// file (empty, absolute, a drive prefix, a ".." part, a control character, a trailing separator).
std::optional<std::string> SafeEntryPath(const std::string& storedName);

// Whether the file starts like a cabinet ("MSCF").
bool IsCabinetFile(const std::string& path);
// Unpacks every entry of a cabinet below targetFolder (made when missing), giving each entry its
// stored modification time. On failure nothing new is left in the folder except sub-folders.
// A cabinet of a set is read with the other cabinets its header names, each looked for beside it,
// then in setFolders (names compared without regard to case): every file that begins in it or in a
// later cabinet is unpacked, wherever its data lie. A cabinet whose set ID or number does not go on
// from the one before is refused, and so is a file whose folder begins in an earlier cabinet that is
// not there (the error names it); the files that begin in a cabinet continued from one not there are
// unpacked when they need none of its data.
TUnpackResult ExtractCabinetFile(const std::string& cabinet, const std::string& targetFolder,
    const TUnpackLimits& limits = {}, const std::vector<std::string>& setFolders = {});

// Whether the file starts like an SZDD file.
bool IsSzddFile(const std::string& path);
// The name an SZDD file expands to: a trailing '_' becomes the stored last character, or goes when
// none is stored ("nusetup.ex_" with 'e' gives "nusetup.exe", "data.txt_" gives "data.txt"); any
// other name stays. Empty when the file is not SZDD or the result is no plain name.
std::string SzddExpandedName(const std::string& path);
// Expands an SZDD file into targetFolder under SzddExpandedName; the input is left where it is.
// A file that is not SZDD fails with Ok false and NotCompressed set, nothing written.
struct TExpandResult : TUnpackResult {
    bool NotCompressed = false;
};
TExpandResult ExpandSzddFile(
    const std::string& file, const std::string& targetFolder, const TUnpackLimits& limits = {});

} // namespace plat
