#pragma once
// Builds zip archives byte by byte for the tests, with every field under the test's control, so
// that damaged, hostile and unusual archives can be made without binary fixtures.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ziptest {

struct Entry {
    std::string name;
    std::string data;
    uint16_t method = 8; // 0 stored, 8 deflate, anything else as given
    uint32_t externalAttr = 0x20;
    uint16_t flags = 0;
    uint16_t time = 0x6000; // 12:00:00
    uint16_t date = 0x52A1; // 2021-05-01
    uint16_t versionNeeded = 20;
    std::string password; // traditional encryption when not empty
    bool dataDescriptor = false; // sizes and CRC behind the data (flag bit 3)
    bool zip64 = false; // markers and a Zip64 field in both headers
    std::string localExtra, centralExtra;
    std::string comment;
    std::optional<uint32_t> crc, compSize, uncompSize; // override what is written
    std::optional<std::string> rawData; // written instead of compressing data
    std::optional<std::string> descriptor; // written behind the data instead of the signed 32-bit form
};

struct Archive {
    std::vector<Entry> entries;
    std::string comment;
    std::string stub; // bytes in front of the archive
    bool offsetsIncludeStub = true; // false: offsets count from the end of the stub ("cat stub a.zip")
    bool zip64End = false; // write Zip64 end record and locator
    std::optional<uint16_t> endCount; // override the end record's entry counts
};

// Raw deflate of data at the given level.
std::string Deflate(const std::string& data, int level = 6);
uint32_t Crc32(const std::string& data);
std::string Build(const Archive& a);

// Little-endian pieces for hand-made records.
std::string LE16(uint16_t v);
std::string LE32(uint32_t v);
std::string LE64(uint64_t v);

} // namespace ziptest
