#pragma once
// The fuzz harness of the registry file reader, shared by the libFuzzer target and the test that
// replays its corpus and the inputs that once crashed it.

#include <cstddef>
#include <cstdint>

// Reads the bytes as a registry file; a text taken must write back to a text that reads the same.
void FuzzRegistryFile(const uint8_t* data, size_t size);
