#pragma once
// The hand-over list's fuzz harness, shared by the libFuzzer target and the test that replays its
// corpus and the inputs that once crashed it.

#include <cstddef>
#include <cstdint>

// Reads the bytes as a hand-over list; one that reads must give every file as many piece digests as
// its size has pieces, and read back the same from the text written of it.
void FuzzHandOverList(const uint8_t* data, size_t size);
