#pragma once
// The glue between the archive engine and zlib: result checks and their exceptions, the
// compression mode and level steps, the zlib header bytes per mode and CRC-32.

#include "platform/classes/SysUtils.h"
#include "zip/ZVTypes.h"

#include <array>
#include <cstddef>
#include <cstdint>

class EZlibError : public plat::Exception {
public:
    using plat::Exception::Exception;
};
class ECompressionError : public EZlibError {
public:
    using EZlibError::EZlibError;
};
class EDecompressionError : public EZlibError {
public:
    using EZlibError::EZlibError;
};

// The code unchanged when it is 0 or positive; a negative one raises ECompressionError
// ("error " and the code) or EDecompressionError ("error").
int CheckCompressResult(int code);
int CheckDecompressResult(int code);

TZVCompressionLevel ModeToLevel(uint8_t mode);
uint8_t LevelToMode(TZVCompressionLevel level);
uint32_t BufferSizeForMode(uint8_t mode);
std::array<uint8_t, 2> ZlibHeaderForMode(uint8_t mode);

// The zip standard's CRC-32 register update, without presetting or inverting the register.
uint32_t UpdateCrc32(uint32_t crc, const void* buffer, size_t count);
void UpdateCrc32Ref(uint32_t& crc, const void* buffer, size_t count);
// One byte of the same update (the traditional cipher's key step).
uint32_t Crc32Step(uint32_t crc, uint8_t byte);
