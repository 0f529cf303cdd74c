#pragma once
// The two fuzz harnesses, shared by the libFuzzer targets and the regression test that replays
// the inputs that once crashed them.

#include <cstddef>
#include <cstdint>

// Loads the directory of an archive held in memory and walks every entry.
void FuzzDirectory(const uint8_t* data, size_t size);
// Loads the archive and reads, tests and password-checks its entries.
void FuzzEntries(const uint8_t* data, size_t size);
// Writes entries decoded from the input (names, data, attributes, compression and Zip64 modes)
// into a memory archive, reads it back and aborts when anything differs.
void FuzzRoundTrip(const uint8_t* data, size_t size);
// Opens the archive on a caller's stream (the first two bytes choose the edits and an entry),
// edits it in one transaction and aborts when a failed commit did not put the stream back.
void FuzzEdit(const uint8_t* data, size_t size);
// Repairs the input as an archive file and aborts when the damaged file changed, a failed repair
// left output behind, or a kept entry that was not reported as unchecked fails its test.
void FuzzRepair(const uint8_t* data, size_t size);
