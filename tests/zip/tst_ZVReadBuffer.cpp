/*
 * Runs the read buffer over an in-memory stream and checks both the bytes it returns and how often
 * it goes to its source. The table-driven reads compare the result with a slice of generated data,
 * each starting from a buffer already filled elsewhere. The later tests use the stream's counters
 * to hold the buffer to few source calls, then check seek limits and the refusal to write or
 * resize.
 */
#include "zip/ZVReadBuffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A stream on bytes in memory that counts what the buffer asks of it.
class CountingStream : public plat::TStream {
public:
    void LoadFromString(const std::string& bytes) { FData.LoadFromString(bytes); }
    int64_t Read(void* buffer, int64_t count) override
    {
        ++reads;
        return FData.Read(buffer, count);
    }
    int64_t Write(const void* buffer, int64_t count) override { return FData.Write(buffer, count); }
    int64_t Seek(int64_t offset, plat::TSeekOrigin origin) override { return FData.Seek(offset, origin); }
    int64_t Size() override
    {
        ++sizes;
        return FData.Size();
    }
    void SetSize(int64_t n) override { FData.SetSize(n); }
    int reads = 0;
    int sizes = 0;

private:
    plat::TMemoryStream FData;
};

// The factor 7 is odd, so 256 neighbouring bytes all differ, and i / 251 shifts later stretches:
// index 0 gives 0 and index 256 gives 1. A read from the wrong place therefore shows as different
// bytes.
std::string Pattern(size_t n)
{
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>(i * 7 + i / 251);
    return s;
}

struct ReadCase {
    const char* name;
    int64_t at;
    int64_t count;
};

class ReadBufferReads : public ::testing::TestWithParam<ReadCase> { };

TEST_P(ReadBufferReads, GiveTheSourceBytes)
{
    const std::string data = Pattern(1000);
    CountingStream source;
    source.LoadFromString(data);
    TZVReadBuffer buffer(source, 64);
    // A first read elsewhere fills the buffer, so the case starts with a buffer in another place.
    char scratch[8];
    buffer.SetPosition(500);
    buffer.Read(scratch, sizeof scratch);
    const ReadCase c = GetParam();
    buffer.SetPosition(c.at);
    std::string got(static_cast<size_t>(c.count), '\0');
    const int64_t n = buffer.Read(got.data(), c.count);
    // At 980 with count 100 this gives 20; at 5000 the difference is -4000 and clamps to 0.
    const int64_t expected = std::clamp<int64_t>(1000 - c.at, 0, c.count);
    ASSERT_EQ(n, expected);
    // substr throws when its start is past the end, so 5000 is cut to 1000, which yields an empty
    // string.
    EXPECT_EQ(got.substr(0, static_cast<size_t>(n)),
        data.substr(static_cast<size_t>(std::min<int64_t>(c.at, 1000)), static_cast<size_t>(n)));
    EXPECT_EQ(buffer.Position(), c.at + n);
}

INSTANTIATE_TEST_SUITE_P(Table, ReadBufferReads,
    ::testing::Values(ReadCase { "InsideTheFilledBuffer", 502, 20 },
        ReadCase { "AcrossTheBufferEnd", 550, 40 }, ReadCase { "BeforeTheBuffer", 10, 30 },
        ReadCase { "LargerThanTheBuffer", 100, 300 }, ReadCase { "StartInBufferThenLarge", 520, 200 },
        ReadCase { "PastTheEnd", 980, 100 }, ReadCase { "AtTheEnd", 1000, 10 },
        ReadCase { "FarBeyondTheEnd", 5000, 10 }, ReadCase { "Nothing", 3, 0 }),
    [](const auto& row) { return std::string(row.param.name); });

TEST(TZVReadBuffer, NearbySmallReadsCostOneSourceReadAndTheSizeIsAskedOnce)
{
    CountingStream source;
    source.LoadFromString(Pattern(4096));
    source.SetPosition(0);
    TZVReadBuffer buffer(source, 1024);
    uint8_t header[30];
    // The last round starts at 960 and its read ends at 990, so all 25 rounds stay within the
    // first 1024 bytes.
    for (int64_t at = 0; at + 40 <= 1024; at += 40) {
        buffer.SetPosition(at);
        ASSERT_EQ(buffer.Read(header, sizeof header), 30);
        buffer.Seek(5, plat::TSeekOrigin::soCurrent);
        EXPECT_EQ(buffer.Size(), 4096);
    }
    EXPECT_EQ(source.reads, 1);
    EXPECT_EQ(source.sizes, 1);
    // A read of the buffer's size or more goes straight through, in one source read.
    std::vector<uint8_t> big(2048);
    // Position 1024 lies just after the bytes read so far, so none of these 2048 can come from the
    // buffer.
    buffer.SetPosition(1024);
    EXPECT_EQ(buffer.Read(big.data(), 2048), 2048);
    EXPECT_EQ(source.reads, 2);
}

TEST(TZVReadBuffer, SeeksAreCheckedAndWritesRefused)
{
    CountingStream source;
    source.LoadFromString(Pattern(100));
    TZVReadBuffer buffer(source);
    EXPECT_EQ(buffer.Seek(-10, plat::TSeekOrigin::soEnd), 90);
    EXPECT_THROW(buffer.Seek(-1, plat::TSeekOrigin::soBeginning), plat::EStreamError);
    // Added to a position of 90 the offset would overflow int64_t; the expected result stops at
    // the largest value.
    EXPECT_EQ(buffer.Seek(INT64_MAX, plat::TSeekOrigin::soCurrent), INT64_MAX);
    uint8_t b;
    EXPECT_EQ(buffer.Read(&b, 1), 0);
    EXPECT_THROW(buffer.Write(&b, 1), plat::EStreamError);
    EXPECT_THROW(buffer.SetSize(1), plat::EStreamError);
}

} // namespace
