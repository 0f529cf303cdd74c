#include "platform/fs/CodePage.h"

#include <gtest/gtest.h>

using namespace plat;

TEST(CodePage, AnsiRoundTripAndUnmappableCharacters)
{
    std::string ansi;
    EXPECT_TRUE(Utf8ToAnsi("P\xC5\x99\xC3\xADli\xC5\xA1", ansi)); // "Příliš" fits windows-1250
    EXPECT_EQ(ansi, "P\xF8\xEDli\x9A");
    EXPECT_EQ(AnsiToUtf8(ansi), "P\xC5\x99\xC3\xADli\xC5\xA1");
    EXPECT_FALSE(Utf8ToAnsi("\xE6\x97\xA5", ansi)); // a CJK character does not
    EXPECT_EQ(ansi, "?");
    EXPECT_TRUE(Utf8ToAnsi("plain", ansi));
    EXPECT_EQ(ansi, "plain");
    EXPECT_FALSE(Utf8ToAnsi("\xC3"
                            "A.txt",
        ansi)); // a cut sequence must not take the next letter
    EXPECT_EQ(ansi.substr(1), "A.txt");
}

TEST(CodePage, OemConversionsAreInverse)
{
    const std::string ansi = "\xF8\xED\x9A"; // ř í š in windows-1250
    const std::string oem = AnsiToOem(ansi);
    EXPECT_EQ(oem, "\xFD\xA1\xE7"); // the same letters in CP852
    EXPECT_EQ(OemToAnsi(oem), ansi);
}

TEST(CodePage, Utf8Validation)
{
    EXPECT_TRUE(IsValidUtf8("abc"));
    EXPECT_TRUE(IsValidUtf8("\xC3\xA9"));
    EXPECT_FALSE(IsValidUtf8("\xC3"));
    EXPECT_FALSE(IsValidUtf8("\xC0\x80")); // overlong
    EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80")); // surrogate
    EXPECT_FALSE(IsValidUtf8("\xE9t\xE9")); // Latin-1 bytes
}
