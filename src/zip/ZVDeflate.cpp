#include "zip/ZVDeflate.h"

#include "zip/ZVTypes.h"

#include <array>
#include <string>
#include <zlib.h>
#if defined(__x86_64__)
#include <immintrin.h>
#endif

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

namespace {

// The byte table and the seven tables that take a byte's contribution one to seven bytes
// further, for reading eight bytes a step.
constexpr std::array<std::array<uint32_t, 256>, 8> MakeCrcTables()
{
    std::array<std::array<uint32_t, 256>, 8> t {};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
        t[0][i] = c;
    }
    for (size_t s = 1; s < 8; ++s)
        for (size_t i = 0; i < 256; ++i)
            t[s][i] = (t[s - 1][i] >> 8) ^ t[0][t[s - 1][i] & 0xFF];
    return t;
}

constexpr auto kCrcTables = MakeCrcTables();

// Short buffers (the data of small entries, names): eight bytes a step, without zlib's set-up
// for each call, which costs more than the bytes of a small entry.
uint32_t SlicedCrc32(uint32_t crc, const uint8_t* p, size_t count)
{
    const auto& t = kCrcTables;
    for (; count >= 8; p += 8, count -= 8) {
        const uint32_t lo = crc ^ GetLE32(p), hi = GetLE32(p + 4);
        crc = t[7][lo & 0xFF] ^ t[6][(lo >> 8) & 0xFF] ^ t[5][(lo >> 16) & 0xFF] ^ t[4][lo >> 24]
            ^ t[3][hi & 0xFF] ^ t[2][(hi >> 8) & 0xFF] ^ t[1][(hi >> 16) & 0xFF] ^ t[0][hi >> 24];
    }
    for (; count > 0; --count)
        crc = t[0][(crc ^ *p++) & 0xFF] ^ (crc >> 8);
    return crc;
}

// zlib's crc32 inverts before and after; undo both to update the bare register.
uint32_t ZlibCrc32(uint32_t crc, const uint8_t* p, size_t count)
{
    uLong c = ~crc & 0xFFFFFFFFu;
    while (count > 0) {
        const uInt n = count > 0x40000000u ? 0x40000000u : static_cast<uInt>(count);
        c = crc32(c, p, n);
        p += n;
        count -= n;
    }
    return ~static_cast<uint32_t>(c);
}

#if defined(__x86_64__)
// Carry-less multiplication folds 64-byte blocks into four 128-bit lanes, then the lanes into
// one, whose CRC from a zero register is the CRC of everything folded (the constants are
// x^n mod P for the folding distances, bit-reflected). Several times zlib's table speed, which
// matters where whole archives are checked.
__attribute__((target("pclmul"))) __m128i Fold(__m128i x, __m128i k, __m128i next)
{
    return _mm_xor_si128(
        _mm_xor_si128(_mm_clmulepi64_si128(x, k, 0x00), _mm_clmulepi64_si128(x, k, 0x11)), next);
}

__attribute__((target("pclmul"))) uint32_t FoldedCrc32(uint32_t crc, const uint8_t* p, size_t count)
{
    auto load = [](const uint8_t* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); };
    __m128i x0 = _mm_xor_si128(load(p), _mm_cvtsi32_si128(static_cast<int>(crc)));
    __m128i x1 = load(p + 16), x2 = load(p + 32), x3 = load(p + 48);
    p += 64;
    count -= 64;
    const __m128i by64 = _mm_set_epi64x(0x1c6e41596, 0x154442bd4);
    for (; count >= 64; p += 64, count -= 64) {
        x0 = Fold(x0, by64, load(p));
        x1 = Fold(x1, by64, load(p + 16));
        x2 = Fold(x2, by64, load(p + 32));
        x3 = Fold(x3, by64, load(p + 48));
    }
    const __m128i by16 = _mm_set_epi64x(0x0ccaa009e, 0x1751997d0);
    __m128i x = Fold(Fold(Fold(x0, by16, x1), by16, x2), by16, x3);
    for (; count >= 16; p += 16, count -= 16)
        x = Fold(x, by16, load(p));
    uint8_t folded[16];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(folded), x);
    return ZlibCrc32(ZlibCrc32(0, folded, sizeof folded), p, count);
}

const bool kFolding = __builtin_cpu_supports("pclmul");
#endif

} // namespace

uint32_t UpdateCrc32(uint32_t crc, const void* buffer, size_t count)
{
    const auto* p = static_cast<const uint8_t*>(buffer);
#if defined(__x86_64__)
    if (count >= 256 && kFolding)
        return FoldedCrc32(crc, p, count);
#endif
    if (count < 256)
        return SlicedCrc32(crc, p, count);
    return ZlibCrc32(crc, p, count);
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
