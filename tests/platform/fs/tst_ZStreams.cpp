// zlib compression and decompression streams: whole zlib streams in and out, damage and truncation.
#include "platform/fs/ZCompressionStream.h"
#include "platform/fs/ZDecompressionStream.h"

#include <gtest/gtest.h>

#include <random>
#include <zlib.h>

namespace {

// The fixed seed gives the same text on each run, and five letters in random order compress well
// without collapsing to almost nothing.
std::string sample(size_t n)
{
    std::mt19937 rng(5);
    std::string s(n, '\0');
    for (char& c : s)
        c = static_cast<char>('a' + rng() % 5);
    return s;
}

std::string deflated(const std::string& text, int level)
{
    plat::TMemoryStream out;
    plat::TZCompressionStream z(out, level);
    // Written in uneven parts, so the compressor's buffers fill and drain more than once.
    for (size_t at = 0; at < text.size(); at += 7777)
        z.WriteBuffer(text.data() + at, static_cast<int64_t>(std::min<size_t>(7777, text.size() - at)));
    // Finish has to come before the output is read: it flushes what the compressor still holds and
    // writes the trailer.
    z.Finish();
    return out.DataString();
}

// Reads in 1000-byte pieces until Read returns nothing more. That alone does not tell a whole
// stream from a cut one, so finished reports whether the stream's end was reached.
std::string inflated(const std::string& data, bool* finished = nullptr)
{
    plat::TMemoryStream in;
    in.LoadFromString(data);
    plat::TZDecompressionStream z(in);
    std::string out;
    char buf[1000];
    for (int64_t n; (n = z.Read(buf, sizeof buf)) > 0;)
        out.append(buf, static_cast<size_t>(n));
    if (finished)
        *finished = z.Finished();
    return out;
}

} // namespace

TEST(ZStreams, RoundTripAtEveryLevelAndReadByZlibItself)
{
    for (size_t size : { size_t(0), size_t(1), size_t(100000) }) {
        for (int level : { -1, 0, 1, 9 }) {
            SCOPED_TRACE(std::to_string(size) + " bytes, level " + std::to_string(level));
            const std::string text = sample(size);
            const std::string packed = deflated(text, level);
            ASSERT_GE(packed.size(), 2u);
            EXPECT_EQ(static_cast<uint8_t>(packed[0]), 0x78); // a zlib header, not raw deflate
            bool finished = false;
            EXPECT_EQ(inflated(packed, &finished), text);
            EXPECT_TRUE(finished);
            // uncompress needs the full output size up front; zlib's own decoder shows that the
            // data is not merely readable by our reader.
            std::string back(size, '\0');
            uLongf backSize = static_cast<uLongf>(size);
            EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(back.data()), &backSize,
                          reinterpret_cast<const Bytef*>(packed.data()), packed.size()),
                Z_OK);
            EXPECT_EQ(back, text);
        }
    }
}

TEST(ZStreams, TruncatedInputEndsUnfinished)
{
    const std::string packed = deflated(sample(50000), -1);
    // Starts as true, so a false afterwards can only come from the call.
    bool finished = true;
    const std::string part = inflated(packed.substr(0, packed.size() / 2), &finished);
    EXPECT_FALSE(finished);
    EXPECT_LT(part.size(), 50000u);
    // Without its checksum trailer the stream is not whole either.
    inflated(packed.substr(0, packed.size() - 2), &finished);
    EXPECT_FALSE(finished);
}

TEST(ZStreams, DamagedInputRaises)
{
    std::string packed = deflated(sample(50000), -1);
    // The compressed data itself stays intact, so the error has to come from comparing the
    // checksum.
    packed[packed.size() - 1] ^= 0x55; // Adler-32 trailer
    EXPECT_THROW(inflated(packed), plat::EZDecompressionError);
    // A valid two-byte header, then a block whose type bits are the reserved value 3.
    EXPECT_THROW(inflated("\x78\x9C\xFF\xFF\xFF"), plat::EZDecompressionError);
    // The low four bits of 'n' (0x6E) are 14, not the 8 that stands for deflate, so the header is
    // refused.
    EXPECT_THROW(inflated("not zlib"), plat::EZDecompressionError);
}

TEST(ZStreams, SeekOnlyTellsThePosition)
{
    plat::TMemoryStream out;
    plat::TZCompressionStream z(out, -1);
    z.WriteBuffer("abc", 3);
    // The position counts bytes before compression: three went in.
    EXPECT_EQ(z.Position(), 3);
    EXPECT_THROW(z.SetPosition(0), plat::EZCompressionError);
}
