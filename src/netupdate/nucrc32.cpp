/*
 * Builds a 256-entry table at compile time, then folds a file's chunks through it, carrying one
 * running value across them.
 */
#include "netupdate/nucrc32.h"

#include "netupdate/NUpdate/NuFileReader.h"

#include <array>

namespace {

constexpr std::array<uint32_t, 256> MakeTable()
{
    std::array<uint32_t, 256> table {};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
        table[i] = c;
    }
    return table;
}

constexpr std::array<uint32_t, 256> kTable = MakeTable();

} // namespace

uint32_t NuCRC32Update(uint32_t running, const uint8_t* data, size_t size)
{
    uint32_t v = running;
    // Unsigned addition wraps at 32 bits: from 0xFFFFFFFF, a zero byte picks entry 255.
    for (size_t i = 0; i < size; ++i)
        v += kTable[(v ^ data[i]) & 0xFF] ^ (v >> 8);
    return v;
}

int32_t FileCRC32(const std::string& FileName)
{
    uint32_t v = 0xFFFFFFFFu;
    // A failed read discards the partial value.
    if (!NuReadRegularFile(
            FileName, [&v](const uint8_t* data, size_t size) { v = NuCRC32Update(v, data, size); }))
        return 0;
    // With no bytes, v is still 0xFFFFFFFF, giving 0.
    return static_cast<int32_t>(v ^ 0xFFFFFFFFu);
}
