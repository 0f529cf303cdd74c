// The server's checksum variants over files.

#include "NuTestSupport.h"

#include "netupdate/NUpdate/NuFileReader.h"
#include "platform/fs/Stream.h"

#include <gtest/gtest.h>

namespace {

TEST(FileChecksums, KnownValues)
{
    testenv::TempDir dir;
    struct Row {
        const char* name;
        std::string data;
        int32_t crc, sum;
    };
    // The byte sum starts at 0xFFFFFFFF, which is -1 as a signed number, so it reads one below the
    // plain total: "abc" gives 97 + 98 + 99 - 1 = 293 and three 0xFF bytes give 3 * 255 - 1 = 764.
    const std::vector<Row> rows = {
        { "abc", "abc", 0x6C8D9D41, 293 },
        { "empty", "", 0, -1 },
        { "one zero byte", std::string(1, '\0'), static_cast<int32_t>(0xD202EF8EU), -1 },
        { "high bytes", std::string(3, '\xFF'), static_cast<int32_t>(0x894C13DFU), 764 },
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const std::string path = dir.file("f");
        testenv::writeFile(path, r.data);
        EXPECT_EQ(FileCRC32(path), r.crc);
        EXPECT_EQ(FileByteSum(path), r.sum);
    }
}

TEST(FileChecksums, LargeFileMatchesTheBufferRecurrence)
{
    testenv::TempDir dir;
    // The 17 bytes past 3 MiB make the last block a short one. Adding i >> 9 shifts the pattern
    // every 512 bytes, where i * 7 alone would repeat every 256.
    std::string data(3 * (1 << 20) + 17, '\0');
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>(i * 7 + (i >> 9));
    testenv::writeFile(dir.file("big"), data);
    const auto* bytes = reinterpret_cast<const uint8_t*>(data.data());
    EXPECT_EQ(FileCRC32(dir.file("big")),
        static_cast<int32_t>(NuCRC32Update(0xFFFFFFFFu, bytes, data.size()) ^ 0xFFFFFFFFu));
    uint32_t sum = 0xFFFFFFFFu;
    // Unsigned, since a signed char would subtract bytes from 0x80 up.
    for (unsigned char c : data)
        sum += c;
    EXPECT_EQ(FileByteSum(dir.file("big")), static_cast<int32_t>(sum));
    EXPECT_EQ(NuFileSize32(dir.file("big")), static_cast<int32_t>(data.size()));
}

TEST(FileChecksums, WhatCannotBeReadGivesTheMarkers)
{
    testenv::TempDir dir;
    // /dev/zero never ends, so a read until end of file would hang. An empty file has the same 0
    // and -1 as checksum and sum, so those two values alone do not prove a failure.
    for (const std::string& path : { dir.file("absent"), dir.path(), std::string("/dev/zero") }) {
        SCOPED_TRACE(path);
        EXPECT_EQ(FileCRC32(path), 0);
        EXPECT_EQ(FileByteSum(path), -1);
        EXPECT_EQ(NuFileSize32(path), -1);
    }
}

TEST(StreamBytes, ReadAllTakesEveryByteFromTheStartAndRewinds)
{
    // The explicit length 9 keeps the NUL and the text after it.
    const std::string bytes = std::string("head\0tail", 9) + std::string(70000, 'x');
    for (const std::string& data : { std::string(), bytes }) {
        plat::TMemoryStream stream;
        stream.LoadFromString(data);
        // Starting midway shows that the result does not depend on the current position.
        stream.SetPosition(static_cast<int64_t>(data.size() / 2));
        EXPECT_EQ(NuReadAll(stream), data) << data.size();
        EXPECT_EQ(stream.Position(), 0) << data.size();
    }
}

} // namespace
