// Intel HEX reading, checked against objcopy on files the test writes, and the rejections.
#include "firmware/IntelHexReader.h"

#include "TestEnv.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// One record line with its checksum.
std::string record(int type, uint32_t address, const std::vector<uint8_t>& data, bool lower = false)
{
    static const char upper[] = "0123456789ABCDEF";
    static const char low[] = "0123456789abcdef";
    const char* digits = lower ? low : upper;
    // The count is one byte, so data may hold at most 255 bytes, and the address keeps its low 16
    // bits; anything higher needs an extended address record in front.
    std::vector<uint8_t> bytes { static_cast<uint8_t>(data.size()), static_cast<uint8_t>(address >> 8),
        static_cast<uint8_t>(address), static_cast<uint8_t>(type) };
    bytes.insert(bytes.end(), data.begin(), data.end());
    unsigned sum = 0;
    for (uint8_t b : bytes)
        sum += b;
    // The two's complement of the sum makes a whole record add up to 0 modulo 256. For 03 00 00 00
    // 02 33 7A the sum is 0xB2 and the checksum 0x4E.
    bytes.push_back(static_cast<uint8_t>(-sum));
    std::string line = ":";
    for (uint8_t b : bytes) {
        line.push_back(digits[b >> 4]);
        line.push_back(digits[b & 15]);
    }
    return line + "\r\n";
}

// Steps by 7 modulo 256, which repeats only after 256 values, so a byte that lands in the wrong
// place shows up. From 0xA0 it runs A0, A7, AE.
std::vector<uint8_t> ramp(size_t n, uint8_t start)
{
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = static_cast<uint8_t>(start + i * 7);
    return v;
}

// Data records of up to 16 bytes covering data from address (within one 64 KiB segment).
std::string dataRecords(uint32_t address, const std::vector<uint8_t>& data, bool lower = false)
{
    std::string text;
    // Twenty bytes at 0 become a record of 16 at address 0 and one of 4 at 0x10; empty data gives
    // no record at all.
    for (size_t at = 0; at < data.size(); at += 16) {
        std::vector<uint8_t> chunk(data.begin() + static_cast<long>(at),
            data.begin() + static_cast<long>(std::min(data.size(), at + 16)));
        text += record(0, static_cast<uint32_t>(address + at), chunk, lower);
    }
    return text;
}

// Count 0, address 0, type 1: the sum is 1, hence the checksum FF.
const std::string kEnd = ":00000001FF\r\n";

std::string viaObjcopy(const std::string& hexText)
{
    testenv::TempDir dir;
    testenv::writeFile(dir.file("in.hex"), hexText);
    // Holes are filled with 0xFF because the reader fills them so; another value would make the
    // gapped cases differ.
    const int rc = testenv::runCommand("objcopy -I ihex -O binary --gap-fill 0xff '" + dir.file("in.hex")
        + "' '" + dir.file("out.bin") + "' 2>/dev/null");
    // The marker keeps a failed run from looking like an empty image.
    if (rc != 0)
        return "<objcopy failed>";
    return testenv::readFile(dir.file("out.bin"));
}

std::string reduceToBytes(const std::string& text)
{
    const auto r = TIntelHexReader::Reduce(text);
    EXPECT_TRUE(r.Ok()) << r.Error;
    return TIntelHexReader::DigitsToBytes(r.Digits);
}

} // namespace

TEST(IntelHexReader, SmallFileGivesItsDigitPairs)
{
    const auto r = TIntelHexReader::Reduce(":0300000002337A4E\r\n:00000001FF\r\n");
    ASSERT_TRUE(r.Ok()) << r.Error;
    EXPECT_EQ(r.Digits, "02337A");
}

TEST(IntelHexReader, LowerCaseDigitsAreKeptAndGiveTheSameBytes)
{
    const auto upper = TIntelHexReader::Reduce(dataRecords(0, ramp(40, 0xA0)) + kEnd);
    const auto lower = TIntelHexReader::Reduce(dataRecords(0, ramp(40, 0xA0), true) + kEnd);
    ASSERT_TRUE(lower.Ok()) << lower.Error;
    EXPECT_NE(lower.Digits, upper.Digits);
    // 0xA0 and 0xA7 are the first two ramp bytes. Reduce passes digits on in the case it read
    // them; only DigitsToBytes makes both spellings equal.
    EXPECT_NE(lower.Digits.find("a0a7"), std::string::npos);
    EXPECT_EQ(TIntelHexReader::DigitsToBytes(lower.Digits), TIntelHexReader::DigitsToBytes(upper.Digits));
}

TEST(IntelHexReader, LineEndingsOfEveryKindAndTrailingBlanks)
{
    for (const char* eol : { "\r\n", "\n", "\r" }) {
        const std::string text = std::string(":0300000002337A4E  ") + eol + ":00000001FF" + eol;
        const auto r = TIntelHexReader::Reduce(text);
        EXPECT_TRUE(r.Ok()) << r.Error;
        EXPECT_EQ(r.Digits, "02337A");
    }
    // No line end after the last record.
    EXPECT_EQ(TIntelHexReader::Reduce(":0300000002337A4E\n:00000001FF").Digits, "02337A");
}

TEST(IntelHexReader, MatchesObjcopyOnGeneratedFiles)
{
    if (!testenv::haveProgram("objcopy"))
        GTEST_SKIP() << "objcopy (binutils) is not installed";
    // Every case has data at address 0, because objcopy's binary output begins at the lowest
    // address that holds data. In the linear case the type 4 record 00 01 sets the base to
    // 0x10000, so the 100 bytes land from 0x10010, and the second one returns the base to 0 for
    // 0xFFE0. In the segment case 0x1000 times 16 is also 0x10000, so the data goes to 0x10020.
    // Records of type 3 and 5 carry start addresses and add nothing to the image.
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        { "contiguous", dataRecords(0, ramp(1000, 1)) + kEnd },
        { "gapped", dataRecords(0, ramp(0x30, 2)) + dataRecords(0x100, ramp(0x41, 3)) + kEnd },
        { "records out of order", dataRecords(0x100, ramp(32, 4)) + dataRecords(0, ramp(32, 5)) + kEnd },
        { "extended linear address",
            dataRecords(0, ramp(64, 6)) + record(4, 0, { 0x00, 0x01 }) + dataRecords(0x0010, ramp(100, 7))
                + record(4, 0, { 0x00, 0x00 }) + dataRecords(0xFFE0, ramp(32, 8)) + kEnd },
        { "extended segment address",
            dataRecords(0, ramp(16, 9)) + record(2, 0, { 0x10, 0x00 }) + dataRecords(0x20, ramp(48, 10))
                + kEnd },
        { "start addresses",
            dataRecords(0, ramp(20, 11)) + record(3, 0, { 0, 0, 1, 2 }) + record(5, 0, { 0, 0, 0, 4 })
                + kEnd },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string ours = reduceToBytes(c.text);
        EXPECT_EQ(ours, viaObjcopy(c.text));
        // Two empty results would pass the comparison above.
        EXPECT_FALSE(ours.empty());
    }
}

TEST(IntelHexReader, GapsAreFilledAndExtendedAddressesPlaceData)
{
    const std::string bytes = reduceToBytes(
        dataRecords(0, { 0x11, 0x22 }) + record(4, 0, { 0x00, 0x01 }) + dataRecords(0x0004, { 0x33 }) + kEnd);
    // The last byte sits at 0x10000 + 4, so the size is 0x10005. The checks below index into the
    // image, hence ASSERT.
    ASSERT_EQ(bytes.size(), 0x10005u);
    EXPECT_EQ(bytes.substr(0, 2), "\x11\x22");
    // The hole runs from 2 to 0x10003, which is 0x10004 - 2 = 0x10002 bytes.
    EXPECT_EQ(bytes.substr(2, 0x10002), std::string(0x10002, '\xFF'));
    EXPECT_EQ(bytes[0x10004], '\x33');
}

TEST(IntelHexReader, OnlyAnEndRecordGivesAnEmptyImage)
{
    const auto r = TIntelHexReader::Reduce(kEnd);
    EXPECT_TRUE(r.Ok());
    EXPECT_EQ(r.Digits, "");
}

TEST(IntelHexReader, MalformedFilesAreRejectedWithAClearError)
{
    const std::string good = dataRecords(0, ramp(20, 1));
    std::string badSum = good;
    // The first record's checksum is 98, and flipping the low bit of '8' gives '9', still a
    // hexadecimal digit, so the checksum is what fails. A last digit of 'A' or 'F' would turn into
    // '@' or 'G' and bring a different error; mind this when changing the ramp.
    badSum[badSum.find("\r\n") - 1] ^= 1; // last checksum digit of the first record
    // The record with count 04 also breaks its checksum (its bytes add up to 0x101), so its
    // expected message needs the length to be judged first. The type 4 record 01 00 sets the base
    // to 0x1000000, which is 16 MiB.
    struct Case {
        const char* name;
        std::string text;
        const char* error;
    } cases[] = {
        { "bad checksum", badSum + kEnd, "line 1: checksum mismatch" },
        { "garbage line", good + "hello\r\n" + kEnd, "line 3: does not start with ':'" },
        { "data after the end record", good + kEnd + record(0, 0x40, { 1, 2 }),
            "line 4: text after the end-of-file record" },
        { "second end record", good + kEnd + kEnd, "line 4: second end-of-file record" },
        { "missing end record", good, "missing end-of-file record" },
        { "empty text", "", "missing end-of-file record" },
        { "blank line", good + "\r\n" + kEnd, "line 3: empty line" },
        { "not a digit", ":0300000002337X4E\r\n" + kEnd, "line 1: character 'X' is not a hexadecimal digit" },
        { "too short", ":0300\r\n" + kEnd, "line 1: record too short" },
        { "count and length differ", ":0400000002337A4E\r\n" + kEnd, "line 1: record length does not match" },
        { "unknown type", record(6, 0, { 1 }) + kEnd, "line 1: unknown record type 6" },
        { "address record of wrong size", record(4, 0, { 1 }) + kEnd,
            "line 1: record type 4 needs 2 data bytes" },
        { "end record with data", record(1, 0, { 1 }), "line 1: record type 1 needs 0 data bytes" },
        { "overlapping data", dataRecords(0, ramp(16, 1)) + dataRecords(8, ramp(4, 2)) + kEnd,
            "line 2: data overlaps earlier data at 0x8" },
        { "beyond the largest image", record(4, 0, { 0x01, 0x00 }) + dataRecords(0, { 1 }) + kEnd,
            "line 2: data at 0x1000000 lies beyond the largest image" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = TIntelHexReader::Reduce(c.text);
        EXPECT_FALSE(r.Ok());
        EXPECT_EQ(r.Digits, "");
        // Searching backwards from position 0 tests for a prefix, so a message may go on after the
        // expected text.
        EXPECT_EQ(r.Error.rfind(c.error, 0), 0u) << r.Error;
    }
}

TEST(IntelHexReader, ObjcopyAcceptsSomeFilesWeReject)
{
    // objcopy is lenient where this reader is strict: it is no reference for these.
    if (!testenv::haveProgram("objcopy"))
        GTEST_SKIP() << "objcopy (binutils) is not installed";
    const std::string twoEnds = dataRecords(0, ramp(16, 1)) + kEnd + kEnd;
    EXPECT_NE(viaObjcopy(twoEnds), "<objcopy failed>");
    EXPECT_FALSE(TIntelHexReader::Reduce(twoEnds).Ok());
}

TEST(IntelHexReader, DigitsToBytesStopsAtTheFirstBadPair)
{
    // The explicit length is needed because the leading zero byte would end a plain C string.
    EXPECT_EQ(TIntelHexReader::DigitsToBytes("00FFa5"), std::string("\x00\xFF\xA5", 3));
    // The result is simply what came before the bad pair, with no error given; a lone last digit,
    // as in the next check, is dropped the same way.
    EXPECT_EQ(TIntelHexReader::DigitsToBytes("0102x3"), std::string("\x01\x02", 2));
    EXPECT_EQ(TIntelHexReader::DigitsToBytes("010"), std::string("\x01", 1));
    EXPECT_EQ(TIntelHexReader::DigitsToBytes(""), "");
}
