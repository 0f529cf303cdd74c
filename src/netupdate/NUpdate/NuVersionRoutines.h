#pragma once
// The update's file comparisons: byte sums, sizes and version values.

#include "platform/win/FileUtils.h"

#include <cstdint>
#include <string>

// Both halves 0xFFFFFFFF: no version.
inline constexpr plat::TFileVersion kInvalidVersion { 0xFFFFFFFFu, 0xFFFFFFFFu };

inline bool IsValidVersion(const plat::TFileVersion& v)
{
    return !(v == kInvalidVersion);
}

// -1 plus the sum of all bytes, modulo 2^32; -1 for a file that cannot be read.
int32_t FileByteSum(const std::string& FileName);
// The low 32 bits of the file's size; -1 for a file that cannot be read.
int32_t NuFileSize32(const std::string& FileName);
// The version recorded in the file, the invalid value when it has none.
plat::TFileVersion NuGetFileVersion(const std::string& FileName);
// Up to four numbers separated by points or commas ("1.2.3.4", "1,2,3,4", "5").
plat::TFileVersion StrToVersion(const std::string& Text);
// "major.minor.release.build"; the invalid value gives four times 65535.
std::string VersionToStr(const plat::TFileVersion& Version);
// Bytes summed as the byte sum does, continuing from a running value.
uint32_t NuByteSumUpdate(uint32_t running, const uint8_t* data, size_t size);
