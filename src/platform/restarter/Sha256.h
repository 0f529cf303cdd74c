#pragma once
// SHA-256 of a file, as lower-case hex, through Crypto++ (the processor's SHA instructions where it
// has them). The restarter, a program of its own, checks the files it is handed with it, and the
// update computes what it hands over with the same code.

#include <cstdint>
#include <string>

namespace plat {

// The digest of the file's bytes and its size; false when it cannot be read through.
bool FileSha256(const std::string& Path, std::string& Hex, int64_t& Size);
// The digest of bytes in memory.
std::string Sha256Hex(const std::string& Bytes);

} // namespace plat
