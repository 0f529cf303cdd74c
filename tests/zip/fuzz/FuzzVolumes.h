#pragma once
// The volume-set fuzz harness: a split archive's volumes as files beside each other, opened,
// listed and tested. Inputs are the volumes in order, each a 32-bit length and its bytes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Writes the volumes as data.z01, data.z02, ... and data.zip (the last) and reads them.
void FuzzVolumes(const uint8_t* data, size_t size);
// Splits a plain archive (no comment, stub or Zip64) into volumes of at most VolumeSize bytes,
// headers kept whole on one volume; empty when the archive is not of that kind.
std::vector<std::string> SplitIntoVolumes(const std::string& archive, size_t VolumeSize);
// The harness's input form of a volume set.
std::string EncodeVolumeSet(const std::vector<std::string>& volumes);
