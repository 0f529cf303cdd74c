#pragma once
// The HTML fuzz harnesses, shared by the libFuzzer targets and the regression test that replays
// the inputs that once troubled them.

#include <cstddef>
#include <cstdint>

// Runs the mark-up through the text utilities and lays it out, measuring, hit testing and drawing.
void FuzzMarkup(const uint8_t* data, size_t size);
// Loads the bytes as both kinds of picture, reads their formats, sizes and GIF frames, and draws.
void FuzzPicture(const uint8_t* data, size_t size);
