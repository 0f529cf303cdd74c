#pragma once
// The fuzz harness of the clock's reply reader, shared by the libFuzzer target and the test that
// replays its corpus and the inputs that once crashed it.

#include <cstddef>
#include <cstdint>

// Reads the bytes as one reply packet of the clock and asks every field of a state report.
void FuzzClockReply(const uint8_t* data, size_t size);
