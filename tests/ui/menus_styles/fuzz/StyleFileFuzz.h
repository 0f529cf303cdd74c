#pragma once
// One style file through a fresh styler: it loads or fails with "Corrupt file at line N", and what
// loaded saves, loads and saves again to the same bytes.

#include <cstddef>
#include <cstdint>

void FuzzStyleFile(const uint8_t* data, size_t size);
