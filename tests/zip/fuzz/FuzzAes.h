#pragma once
// The AES entry harness: the input is an entry's plain (compressed) data and a few choices
// about it; the harness encrypts it with the right keys, wraps it in an archive and reads it
// back with the right password.

#include <cstddef>
#include <cstdint>

void FuzzAesEntry(const uint8_t* data, size_t size);
