#include "zip/ZVDeflate.h"

#include <string>
#include <zlib.h>

int CheckCompressResult(int code)
{
    if (code < 0)
        throw ECompressionError("error " + std::to_string(code));
    return code;
}

int CheckDecompressResult(int code)
{
    if (code < 0)
        throw EDecompressionError("error");
    return code;
}

TZVCompressionLevel ModeToLevel(uint8_t mode)
{
    if (mode >= 1 && mode <= 3)
        return TZVCompressionLevel::clFastest;
    if (mode >= 4 && mode <= 6)
        return TZVCompressionLevel::clNormal;
    if (mode >= 7 && mode <= 9)
        return TZVCompressionLevel::clMax;
    return TZVCompressionLevel::clNone;
}

uint8_t LevelToMode(TZVCompressionLevel level)
{
    switch (level) {
    case TZVCompressionLevel::clFastest:
        return 1;
    case TZVCompressionLevel::clNormal:
        return 6;
    case TZVCompressionLevel::clMax:
        return 9;
    case TZVCompressionLevel::clNone:
        break;
    }
    return 0;
}

uint32_t BufferSizeForMode(uint8_t mode)
{
    if (mode >= 1 && mode <= 3)
        return 0x80000;
    if (mode >= 7 && mode <= 9)
        return 0x180000;
    return 0x100000;
}

std::array<uint8_t, 2> ZlibHeaderForMode(uint8_t mode)
{
    switch (mode) {
    case 1:
    case 2:
        return { 0x78, 0x01 };
    case 3:
    case 4:
        return { 0x78, 0x5E };
    case 5:
    case 6:
        return { 0x78, 0x9C };
    case 0:
    case 7:
    case 8:
    case 9:
        return { 0x78, 0xDA };
    default:
        return { 0, 0 };
    }
}

uint32_t UpdateCrc32(uint32_t crc, const void* buffer, size_t count)
{
    // zlib's crc32 inverts before and after; undo both to update the bare register.
    const auto* p = static_cast<const Bytef*>(buffer);
    uLong c = ~crc & 0xFFFFFFFFu;
    while (count > 0) {
        const uInt n = count > 0x40000000u ? 0x40000000u : static_cast<uInt>(count);
        c = crc32(c, p, n);
        p += n;
        count -= n;
    }
    return ~static_cast<uint32_t>(c);
}

void UpdateCrc32Ref(uint32_t& crc, const void* buffer, size_t count)
{
    crc = UpdateCrc32(crc, buffer, count);
}

uint32_t Crc32Step(uint32_t crc, uint8_t byte)
{
    static const z_crc_t* table = get_crc_table();
    return static_cast<uint32_t>(table[(crc ^ byte) & 0xFF]) ^ (crc >> 8);
}
