#pragma once
// The update server's 32-bit file checksum: a CRC-32 table walk whose steps are added rather than
// replaced, so it differs from the standard CRC-32 ("abc" gives 0x6C8D9D41, not 0x352441C2).

#include <cstddef>
#include <cstdint>
#include <string>

// Checksum of all bytes of a regular file; 0 for an empty file and for one that cannot be read.
int32_t FileCRC32(const std::string& FileName);
// The same recurrence over a buffer, continuing from a running value (start 0xFFFFFFFF; the
// final value is the running value xor 0xFFFFFFFF).
uint32_t NuCRC32Update(uint32_t running, const uint8_t* data, size_t size);
