#pragma once
// The firmware fuzz harnesses, shared by the libFuzzer targets and the test that replays their
// corpora and the inputs that once crashed them.

#include <cstddef>
#include <cstdint>

// Reads the bytes as an Intel HEX file and converts the image it describes.
void FuzzIntelHex(const uint8_t* data, size_t size);
// The first line is an owner header, the rest a bootloader's information reply.
void FuzzBootReply(const uint8_t* data, size_t size);
