#pragma once
// Reads a regular file from start to end in large blocks. Devices, pipes and folders are not
// files here: a checksum over them would never end or mean nothing. Also the whole of a stream.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace plat {
class TStream;
}

// Calls sink for every block; false when the path is not a regular file or a read fails.
bool NuReadRegularFile(const std::string& path, const std::function<void(const uint8_t*, size_t)>& sink);

// Every byte of the stream from its start; the stream is left at position 0.
std::string NuReadAll(plat::TStream& Stream);
