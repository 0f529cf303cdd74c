/*
 * Checks the compression helpers from the bottom up: the mode tables and zlib header bytes, the
 * CRC-32 routines, the result checks and the inflating stream. The CRC functions work on the raw
 * register, so callers start it at all ones and invert it at the end, and splitting the data must
 * not change the result. For the stream, Read is called until it returns zero or less, and Status
 * then tells a proper end from a cut or damaged input. Restart puts the same object on a new
 * source, which must clear the state the last one left.
 */
#include "zip/ZVDeflate.h"
#include "zip/ZVInflateStream.h"

#include "ZipBuilder.h"

#include <gtest/gtest.h>

#include <vector>

TEST(ZVDeflate, ModesAndLevels)
{
    // Indexed by mode: 0 is none, 1 to 3 fastest, 4 to 6 normal and 7 to 9 maximum.
    const TZVCompressionLevel levels[] = { TZVCompressionLevel::clNone, TZVCompressionLevel::clFastest,
        TZVCompressionLevel::clFastest, TZVCompressionLevel::clFastest, TZVCompressionLevel::clNormal,
        TZVCompressionLevel::clNormal, TZVCompressionLevel::clNormal, TZVCompressionLevel::clMax,
        TZVCompressionLevel::clMax, TZVCompressionLevel::clMax };
    for (uint8_t m = 0; m <= 9; ++m)
        EXPECT_EQ(ModeToLevel(m), levels[m]) << int(m);
    // A mode past 9 falls back to no compression and raises no error.
    EXPECT_EQ(ModeToLevel(10), TZVCompressionLevel::clNone);
    // The way back is not exact, since a level stands for several modes: 5 becomes clNormal, which
    // returns as 6.
    EXPECT_EQ(LevelToMode(ModeToLevel(5)), 6);
    EXPECT_EQ(LevelToMode(TZVCompressionLevel::clNone), 0);
    EXPECT_EQ(LevelToMode(TZVCompressionLevel::clFastest), 1);
    EXPECT_EQ(LevelToMode(TZVCompressionLevel::clMax), 9);
    const uint32_t sizes[]
        = { 0x100000, 0x80000, 0x80000, 0x80000, 0x100000, 0x100000, 0x100000, 0x180000, 0x180000, 0x180000 };
    for (uint8_t m = 0; m <= 9; ++m)
        EXPECT_EQ(BufferSizeForMode(m), sizes[m]) << int(m);
    // An unknown mode gets the 1 MiB buffer, the same size as mode 0.
    EXPECT_EQ(BufferSizeForMode(11), 0x100000u);
}

TEST(ZVDeflate, ZlibHeadersAreValidForEveryMode)
{
    const uint8_t second[] = { 0xDA, 0x01, 0x01, 0x5E, 0x5E, 0x9C, 0x9C, 0xDA, 0xDA, 0xDA };
    for (uint8_t m = 0; m <= 9; ++m) {
        const auto h = ZlibHeaderForMode(m);
        EXPECT_EQ(h[0], 0x78);
        EXPECT_EQ(h[1], second[m]);
        // The two bytes read as a big-endian number must divide by 31, as the zlib format demands.
        // For mode 6 that is 0x789C = 30876 = 31 * 996.
        EXPECT_EQ((h[0] * 256 + h[1]) % 31, 0);
    }
    // A mode out of range gives two zero bytes and not a default header.
    EXPECT_EQ(ZlibHeaderForMode(10), (std::array<uint8_t, 2> { 0, 0 }));
}

TEST(ZVDeflate, Crc32CheckValueAndSplitUpdates)
{
    EXPECT_EQ(~UpdateCrc32(0xFFFFFFFF, "123456789", 9), 0xCBF43926u);
    uint32_t reg = 0xFFFFFFFF;
    UpdateCrc32Ref(reg, "1234", 4);
    UpdateCrc32Ref(reg, "56789", 5);
    EXPECT_EQ(~reg, 0xCBF43926u);
    uint32_t bytewise = 0xFFFFFFFF;
    for (char c : std::string("123456789"))
        bytewise = Crc32Step(bytewise, static_cast<uint8_t>(c));
    EXPECT_EQ(~bytewise, 0xCBF43926u);
}

// Long buffers take the folding path where the processor has it, short ones eight bytes a step:
// every length about their block sizes, at odd addresses and from any register, agrees with the
// byte-by-byte table.
TEST(ZVDeflate, Crc32OfLongBuffersAgreesWithTheTable)
{
    std::vector<uint8_t> bytes((1 << 20) + 100);
    uint32_t x = 12345;
    // A fixed seed gives the same bytes on each run. The unsigned arithmetic wraps on purpose, and
    // the shift takes higher bits because the low bits of such a generator repeat quickly.
    for (uint8_t& b : bytes)
        b = static_cast<uint8_t>((x = x * 1103515245 + 12345) >> 23);
    // The longest length stops 3 bytes short of the buffer, so that it still fits at the largest
    // offset, 3.
    std::vector<size_t> lengths { 0, 1, 15, 16, 63, 64, 65, 255, 256, 257, 1000, bytes.size() - 3 };
    for (size_t n = 256; n < 600; n += 7)
        lengths.push_back(n);
    for (size_t n = 2; n < 40; ++n)
        lengths.push_back(n);
    for (const size_t n : lengths)
        for (const size_t offset : { 0, 1, 3 }) {
            // Moves the generator on and uses its value as the register, so the routines are
            // compared from arbitrary states and not just from all ones.
            const uint32_t start = x = x * 1103515245 + 12345;
            uint32_t table = start;
            for (size_t i = 0; i < n; ++i)
                table = Crc32Step(table, bytes[offset + i]);
            EXPECT_EQ(UpdateCrc32(start, bytes.data() + offset, n), table) << n << " bytes at +" << offset;
        }
}

TEST(ZVDeflate, ResultChecksRaiseTheirExceptions)
{
    // Codes that are not negative are handed back unchanged.
    EXPECT_EQ(CheckCompressResult(1), 1);
    EXPECT_EQ(CheckDecompressResult(0), 0);
    try {
        CheckCompressResult(-2);
        FAIL();
    } catch (const ECompressionError& e) {
        // The compression message carries the code, while the decompression message below is the
        // bare word.
        EXPECT_STREQ(e.what(), "error -2");
    }
    try {
        CheckDecompressResult(-3);
        FAIL();
    } catch (const EDecompressionError& e) {
        EXPECT_STREQ(e.what(), "error");
    }
}

namespace {

struct InflateResult {
    std::string out;
    TZVInflateStream::TStatus status;
};

// The input buffer of 7 bytes makes the stream refill many times, often in the middle of a code.
// The status is taken after the loop, because Read's last result alone does not tell why the data
// ended.
InflateResult InflateAll(const std::string& compressed, size_t inputBuffer = 7)
{
    plat::TMemoryStream source;
    source.LoadFromString(compressed);
    TZVInflateStream z(source, inputBuffer);
    InflateResult r;
    char buf[1000];
    for (int64_t n; (n = z.Read(buf, sizeof buf)) > 0;)
        r.out.append(buf, static_cast<size_t>(n));
    r.status = z.Status();
    return r;
}

} // namespace

TEST(TZVInflateStream, EndsTruncatedAndDamagedStreams)
{
    std::string data;
    for (int i = 0; i < 5000; ++i)
        data += std::to_string(i * 7919 % 1000);
    const std::string packed = ziptest::Deflate(data);
    const auto whole = InflateAll(packed);
    EXPECT_EQ(whole.status, TZVInflateStream::TStatus::Finished);
    EXPECT_EQ(whole.out, data);
    const auto trailing = InflateAll(packed + "garbage after the end");
    EXPECT_EQ(trailing.status, TZVInflateStream::TStatus::Finished);
    EXPECT_EQ(trailing.out, data);
    const auto cut = InflateAll(packed.substr(0, packed.size() / 2));
    EXPECT_EQ(cut.status, TZVInflateStream::TStatus::Truncated);
    EXPECT_LT(cut.out.size(), data.size());
    // Empty input counts as truncated and not as damaged, since no wrong byte was seen.
    EXPECT_EQ(InflateAll("").status, TZVInflateStream::TStatus::Truncated);
    // These bytes cannot start a stream: read as raw deflate, the first one announces the reserved
    // block type 3.
    EXPECT_EQ(InflateAll("\xFF\xFF\xFF\xFF").status, TZVInflateStream::TStatus::DataError);
}

// One inflater serves entry after entry: whatever the last stream left (an end, a cut, damage,
// unread input), the next is read from its own start.
TEST(TZVInflateStream, RestartsOnTheNextStream)
{
    const std::string a = "first entry, first entry, first entry", b = "the second one";
    const std::string packedA = ziptest::Deflate(a), packedB = ziptest::Deflate(b);
    // Each entry pairs with the status at the same index in ends. The good stream comes last, so
    // it has to work right after a data error.
    const std::string streams[]
        = { packedA + "unread tail", packedA.substr(0, 5), "\xFF\xFF\xFF\xFF", packedB };
    const TZVInflateStream::TStatus ends[]
        = { TZVInflateStream::TStatus::Finished, TZVInflateStream::TStatus::Truncated,
              TZVInflateStream::TStatus::DataError, TZVInflateStream::TStatus::Finished };
    plat::TMemoryStream first;
    TZVInflateStream z(first, 3);
    for (size_t i = 0; i < std::size(streams); ++i) {
        SCOPED_TRACE(i);
        // The source lives for one pass only, so z must be restarted on the next one before it is
        // read again.
        plat::TMemoryStream source;
        source.LoadFromString(streams[i]);
        // The input buffer size changes as well, from 4 to 7 bytes over the four passes.
        z.Restart(source, 4 + i);
        std::string out;
        char buf[1000];
        for (int64_t n; (n = z.Read(buf, sizeof buf)) > 0;)
            out.append(buf, static_cast<size_t>(n));
        EXPECT_EQ(z.Status(), ends[i]);
        // The count must begin at zero with each restart, or the second pass would still include
        // the bytes of the first.
        EXPECT_EQ(z.TotalOut(), static_cast<int64_t>(out.size()));
        if (i == 0) {
            EXPECT_EQ(out, a);
        }
        if (i == 3) {
            EXPECT_EQ(out, b);
        }
    }
}
