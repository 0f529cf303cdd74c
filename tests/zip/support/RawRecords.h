#pragma once
// Zip records written field by field, for fixtures whose every byte the test decides: stored
// entries of a Unix host, without extra fields.

#include "ZipBuilder.h"

#include <string>

namespace ziptest::raw {

constexpr uint32_t kSameSize = 0xFFFFFFFE; // the size of the data given

// A local header with name and data; compSize and nameLength may claim more than is given.
inline std::string Local(const std::string& name, const std::string& data, uint32_t compSize = kSameSize,
    uint16_t nameLength = 0xFFFF)
{
    const uint32_t size = compSize == kSameSize ? static_cast<uint32_t>(data.size()) : compSize;
    return LE32(0x04034b50) + LE16(10) + LE16(0) + LE16(0) + LE16(0x6000) + LE16(0x5A21) + LE32(Crc32(data))
        + LE32(size) + LE32(size)
        + LE16(nameLength == 0xFFFF ? static_cast<uint16_t>(name.size()) : nameLength) + LE16(0) + name
        + data;
}

// The central header of a stored entry of that name and data, its local header at offset.
inline std::string Central(
    const std::string& name, const std::string& data, uint32_t offset, const std::string& comment = "")
{
    const auto size = static_cast<uint32_t>(data.size());
    return LE32(0x02014b50) + LE16(0x031E) + LE16(10) + LE16(0) + LE16(0) + LE16(0x6000) + LE16(0x5A21)
        + LE32(Crc32(data)) + LE32(size) + LE32(size) + LE16(static_cast<uint16_t>(name.size())) + LE16(0)
        + LE16(static_cast<uint16_t>(comment.size())) + LE16(0) + LE16(0) + LE32(0x81A40000) + LE32(offset)
        + name + comment;
}

inline std::string End(uint16_t count, uint32_t dirSize, uint32_t dirOffset)
{
    return LE32(0x06054b50) + LE16(0) + LE16(0) + LE16(count) + LE16(count) + LE32(dirSize) + LE32(dirOffset)
        + LE16(0);
}

} // namespace ziptest::raw
