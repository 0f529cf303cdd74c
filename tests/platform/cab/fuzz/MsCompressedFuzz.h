#pragma once
// One fuzz input unpacked as a cabinet and expanded as an SZDD file into a private folder; stops
// the process when anything is written outside the target folder.

#include <cstddef>
#include <cstdint>

void FuzzMsCompressed(const uint8_t* data, size_t size);
