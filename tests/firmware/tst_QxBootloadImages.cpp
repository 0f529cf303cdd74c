// Image loading of the bootloader component: streams, binary files and Intel HEX files.
#include "firmware/QxBootLoad.h"
#include "platform/fs/Stream.h"

#include "TestEnv.h"

#include <gtest/gtest.h>

namespace {

// The set holds the zero byte and both line end characters, so a loader that stops at a null or
// converts line ends fails the comparison.
std::string allBytes()
{
    std::string s;
    for (int i = 0; i < 256; ++i)
        s.push_back(static_cast<char>(i));
    return s;
}

// First record: 3 data bytes at 0x0030, type 00. 03+00+30+00+02+33+7A is 0xE2, and the checksum 1E
// brings the sum to 0x100. The second record ends the file.
const std::string kHex = ":0300300002337A1E\r\n:00000001FF\r\n";
// The three data bytes sit at 0x30: the image holds 0xFF up to there.
const std::string kHexDigits = std::string(2 * 0x30, 'F') + "02337A";

} // namespace

TEST(QxBootloadImages, StreamToStringTakesTheWholeStreamWhateverItsPosition)
{
    TQxBootload bl(nullptr);
    EXPECT_EQ(bl.StreamToString(nullptr), "");
    plat::TMemoryStream stream;
    stream.LoadFromString(allBytes());
    // At the end of the stream, a read from the current position would give nothing.
    stream.Seek(0, plat::TSeekOrigin::soEnd);
    EXPECT_EQ(bl.StreamToString(&stream), allBytes());
}

TEST(QxBootloadImages, BinaryFromAStreamEmptiesTheHexForm)
{
    TQxBootload bl(nullptr);
    // The other form is filled first, since an empty one could not show that loading clears it.
    bl.SetWsadHEX("0102");
    plat::TMemoryStream stream;
    stream.LoadFromString(allBytes());
    // Reading on from here would lose the first 100 of the 256 bytes.
    stream.SetPosition(100);
    bl.LoadBINfromStream(stream);
    EXPECT_EQ(bl.WsadBIN(), allBytes());
    EXPECT_EQ(bl.WsadHEX(), "");
}

TEST(QxBootloadImages, HexFromAStreamEmptiesTheBinaryForm)
{
    TQxBootload bl(nullptr);
    bl.SetWsadBIN("abc");
    plat::TMemoryStream stream;
    stream.LoadFromString(kHex);
    bl.LoadHEXfromStream(stream);
    EXPECT_EQ(bl.WsadHEX(), kHexDigits);
    EXPECT_EQ(bl.WsadBIN(), "");
    EXPECT_EQ(bl.HexError(), "");
}

TEST(QxBootloadImages, MissingFilesChangeNothing)
{
    testenv::TempDir dir;
    TQxBootload bl(nullptr);
    bl.SetWsadBIN("keep");
    bl.SetWsadHEX("00");
    EXPECT_FALSE(bl.ReadBinFromFile(dir.file("none.bin")));
    EXPECT_FALSE(bl.ReadHexFromFile(dir.file("none.hex")));
    EXPECT_FALSE(bl.ReadHexFromFile(dir.path())); // a folder is no file
    EXPECT_EQ(bl.WsadBIN(), "keep");
    EXPECT_EQ(bl.WsadHEX(), "00");
}

TEST(QxBootloadImages, BinaryFileGivesItsBytes)
{
    testenv::TempDir dir;
    testenv::writeFile(dir.file("fw.bin"), allBytes());
    TQxBootload bl(nullptr);
    bl.SetWsadHEX("00");
    EXPECT_TRUE(bl.ReadBinFromFile(dir.file("fw.bin")));
    EXPECT_EQ(bl.WsadBIN(), allBytes());
    EXPECT_EQ(bl.WsadHEX(), "");
}

TEST(QxBootloadImages, HexFilesInEveryEncodingTheListReads)
{
    testenv::TempDir dir;
    // In UTF-16 with the low byte first, each of these ASCII characters is its own byte followed
    // by a zero byte.
    std::string utf16;
    for (char c : kHex) {
        utf16.push_back(c);
        utf16.push_back('\0');
    }
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        { "plain", kHex },
        { "utf-8 with mark", "\xEF\xBB\xBF" + kHex },
        { "utf-16 with mark", "\xFF\xFE" + utf16 },
        { "line feeds only", ":0300300002337A1E\n:00000001FF\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testenv::writeFile(dir.file("fw.hex"), c.bytes);
        // A new component for each case, so that digits left from the case before cannot pass for
        // a result.
        TQxBootload bl(nullptr);
        bl.SetWsadBIN("abc");
        EXPECT_TRUE(bl.ReadHexFromFile(dir.file("fw.hex")));
        EXPECT_EQ(bl.WsadHEX(), kHexDigits);
        EXPECT_EQ(bl.WsadBIN(), "");
    }
}

TEST(QxBootloadImages, RejectedHexFileEmptiesBothFormsAndSaysWhy)
{
    testenv::TempDir dir;
    testenv::writeFile(dir.file("bad.hex"), ":0300300002337A1F\r\n:00000001FF\r\n");
    TQxBootload bl(nullptr);
    bl.SetWsadBIN("abc");
    bl.SetWsadHEX("00");
    // True means only that the file was read; whether its records were accepted is told by
    // HexError. The checksum here is 1F where 1E is due.
    EXPECT_TRUE(bl.ReadHexFromFile(dir.file("bad.hex")));
    EXPECT_EQ(bl.WsadHEX(), "");
    EXPECT_EQ(bl.WsadBIN(), "");
    // rfind with position 0 matches only at the start, so the test fixes the beginning of the
    // message and leaves its remainder open.
    EXPECT_EQ(bl.HexError().rfind("line 1: checksum mismatch", 0), 0u) << bl.HexError();

    // A good file afterwards clears the reason.
    testenv::writeFile(dir.file("good.hex"), kHex);
    EXPECT_TRUE(bl.ReadHexFromFile(dir.file("good.hex")));
    EXPECT_EQ(bl.HexError(), "");
}
