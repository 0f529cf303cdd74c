#pragma once
// One fuzz input played as a metafile picture; shared by fuzz_metafile and the corpus replay test.
#include <cstddef>
#include <cstdint>

void FuzzMetafile(const std::uint8_t* data, std::size_t size);
