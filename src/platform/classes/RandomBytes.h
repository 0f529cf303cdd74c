#pragma once
// Unpredictable bytes from the kernel's random source, for salts and encryption headers.

#include <cstddef>

namespace plat {

// Fills Count bytes at Buffer; raises std::system_error when the kernel gives none.
void RandomBytes(void* Buffer, size_t Count);

} // namespace plat
