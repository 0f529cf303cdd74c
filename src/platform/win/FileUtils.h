#pragma once
// File services the program takes from the system: file names, file versions, the short form of
// a path, the temporary folder and the user's configuration folder.

#include "platform/fs/FileSystem.h"

#include <cstdint>
#include <optional>
#include <string>

namespace plat {

// A fixed file version: major.minor in MS, release.build in LS, 16 bits each.
struct TFileVersion {
    uint32_t MS = 0;
    uint32_t LS = 0;
    int Major() const { return static_cast<int>(MS >> 16); }
    int Minor() const { return static_cast<int>(MS & 0xFFFF); }
    int Release() const { return static_cast<int>(LS >> 16); }
    int Build() const { return static_cast<int>(LS & 0xFFFF); }
    bool operator==(const TFileVersion&) const = default;
};

// Marker that opens a fixed version record inside a file; the record holds, as little-endian
// 32-bit words: the marker, the record version 0x00010000, then MS and LS of the file version.
// Windows programs carry it in their version resource; our executables carry one too.
inline constexpr uint32_t kFixedVersionSignature = 0xFEEF04BD;
inline constexpr uint32_t kFixedVersionStrucVersion = 0x00010000;

// ExtractFileName and ExtractFilePath come from the file-system unit.
// Replaces (or adds) the extension of the file name; ext includes its dot.
std::string ChangeFileExt(const std::string& path, const std::string& ext);

// The file version recorded in a file; nullopt when the file has none or cannot be read.
std::optional<TFileVersion> GetFileVersion(const std::string& fileName);

// Short form of an existing path. Linux has no short names, so this is the path itself;
// nullopt when the path does not exist.
std::optional<std::string> GetShortPathName(const std::string& path);

// The running program's private temporary folder with a trailing '/': "<program>-<uid>" under
// $TMPDIR (or /tmp), mode 0700 and owned by the user. When that name is taken by someone else, a
// fresh folder is made instead. Empty when no folder could be made; why then names the folder
// tried and the system's reason.
std::string GetTempPath(std::string* why = nullptr);

// $XDG_CONFIG_HOME when it is an absolute path, else $HOME/.config.
std::string UserConfigFolder();

} // namespace plat
