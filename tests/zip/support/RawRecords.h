#pragma once
// Zip records written field by field, for fixtures whose every byte the test decides: stored
// entries of a Unix host, without extra fields unless given.

#include "ZipBuilder.h"

#include <string>
#include <utility>

namespace ziptest::raw {

constexpr uint32_t kSameSize = 0xFFFFFFFE; // the size of the data given

// A local header with name and data; compSize and nameLength may claim more than is given.
inline std::string Local(const std::string& name, const std::string& data, uint32_t compSize = kSameSize,
    uint16_t nameLength = 0xFFFF)
{
    const uint32_t size = compSize == kSameSize ? static_cast<uint32_t>(data.size()) : compSize;
    return LE32(0x04034b50) + LE16(10) + LE16(0) + LE16(0) + LE16(0x6000) + LE16(0x5A21) + LE32(Crc32(data))
        + LE32(size) + LE32(size)
        + LE16(nameLength == 0xFFFF ? static_cast<uint16_t>(name.size()) : nameLength) + LE16(0) + name
        + data;
}

// The central header of a stored entry of that name and data, its local header at offset.
inline std::string Central(const std::string& name, const std::string& data, uint32_t offset,
    const std::string& comment = "", const std::string& extra = "")
{
    const auto size = static_cast<uint32_t>(data.size());
    return LE32(0x02014b50) + LE16(0x031E) + LE16(10) + LE16(0) + LE16(0) + LE16(0x6000) + LE16(0x5A21)
        + LE32(Crc32(data)) + LE32(size) + LE32(size) + LE16(static_cast<uint16_t>(name.size()))
        + LE16(static_cast<uint16_t>(extra.size())) + LE16(static_cast<uint16_t>(comment.size())) + LE16(0)
        + LE16(0) + LE32(0x81A40000) + LE32(offset) + name + extra + comment;
}

inline std::string End(uint16_t count, uint32_t dirSize, uint32_t dirOffset)
{
    return LE32(0x06054b50) + LE16(0) + LE16(0) + LE16(count) + LE16(count) + LE32(dirSize) + LE32(dirOffset)
        + LE16(0);
}

// Six entries named by a directory whose end record puts it past the end of the file: two
// local headers have lost their signature, and a header the directory does not name stands
// between the others.
inline std::string SixNamedFourFound()
{
    const std::pair<const char*, const char*> entries[] = { { "a.txt", "alpha" }, { "b.txt", "bravo" },
        { "c.txt", "charlie" }, { "d.txt", "delta" }, { "e.txt", "echo" }, { "f.txt", "foxtrot" } };
    std::string body, dir;
    for (const auto& [name, data] : entries) {
        const auto at = static_cast<uint32_t>(body.size());
        std::string local = Local(name, data);
        if (name[0] == 'b' || name[0] == 'e')
            local.replace(0, 2, "XX");
        body += local;
        if (name[0] == 'c')
            body += Local("x.txt", "unnamed");
        dir += Central(name, data, at);
    }
    return body + dir + End(6, static_cast<uint32_t>(dir.size()), 0x7FFFFFF0);
}

// Three entries, a directory naming two, an end record whose directory size is one byte off.
inline std::string TwoNamedThreeFound()
{
    std::string body = Local("a.txt", "alpha");
    const auto b = static_cast<uint32_t>(body.size());
    body += Local("b.txt", "bravo");
    body += Local("c.txt", "charlie");
    const std::string dir = Central("a.txt", "alpha", 0) + Central("b.txt", "bravo", b);
    return body + dir + End(2, static_cast<uint32_t>(dir.size()) + 1, static_cast<uint32_t>(body.size()));
}

// Two entries and their directory, whose end record counts five.
inline std::string FiveCountedTwoThere()
{
    std::string body = Local("a.txt", "alpha");
    const auto b = static_cast<uint32_t>(body.size());
    body += Local("b.txt", "bravo");
    const std::string dir = Central("a.txt", "alpha", 0) + Central("b.txt", "bravo", b);
    return body + dir + End(5, static_cast<uint32_t>(dir.size()), static_cast<uint32_t>(body.size()));
}

// One stored entry whose name ends in the Zip64 locator's signature and whose comment holds the
// 16 bytes up to the end record (fields: what a locator would hold behind its signature).
inline std::string StrayLocator(const std::string& fields, uint16_t endCount = 1)
{
    const std::string name("stray-PK\x06\x07", 10), data = "behind a stray locator";
    const std::string local = Local(name, data);
    const std::string central = Central(name, data, 0, fields);
    return local + central
        + End(endCount, static_cast<uint32_t>(central.size()), static_cast<uint32_t>(local.size()));
}

} // namespace ziptest::raw
