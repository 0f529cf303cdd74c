#pragma once
// The fuzz harness of the INI reader, shared by the libFuzzer target and the test that replays its
// corpus and the inputs that once crashed it.

#include <cstddef>
#include <cstdint>

// Reads the bytes as an INI file, reads every section and key, then writes one key back and
// checks that the file still reads the same apart from that key.
void FuzzIniFile(const uint8_t* data, size_t size);
