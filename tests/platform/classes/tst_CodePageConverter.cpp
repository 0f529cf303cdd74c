/*
 * Checks how CodePageConverter handles text that the target set cannot hold or that is malformed
 * in the source set. Convert fills the output with a replacement for each such place and returns
 * whether none was needed.
 */
#include "platform/classes/CodePageConverter.h"

#include <gtest/gtest.h>

using plat::CodePageConverter;

TEST(CodePageConverter, BadUtf8IsSkippedWithoutSwallowingTheNextCharacter)
{
    // Two inputs are split into adjacent literals because a hex escape would otherwise take the
    // following b or A as another digit.
    struct Row {
        const char* name;
        std::string in;
        std::string out;
    } const rows[] = {
        { "valid text", "\xC5\x82\xC3\xB3", "\xB3\xF3" },
        { "no cp1250 byte",
            "a\xE6\x97\xA5"
            "b",
            "a?b" },
        { "lead byte before plain text",
            "\xC3"
            "AB",
            "?AB" },
        { "stray continuation byte", "a\x80z", "a?z" },
        { "overlong lead byte", "\xC0\x80z", "??z" },
        { "four-byte lead at the end", "x\xF0\x9F", "x?" },
        // A lead byte whose next byte cannot follow it stands alone: one mark per byte.
        { "overlong three-byte form", "\xE0\x80\xAFz", "???z" },
        { "surrogate", "\xED\xA0\x80z", "???z" },
        { "three-byte character cut short", "\xE2\x82z", "?z" },
    };
    // The target set comes first and the source second. One converter serves all rows, so a
    // cut-off character in one row must not affect the next.
    CodePageConverter whole("CP1250", "UTF-8");
    ASSERT_TRUE(whole.IsOpen());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::string out;
        const bool exact = row.in == "\xC5\x82\xC3\xB3";
        EXPECT_EQ(whole.Convert(row.in, "?", out), exact);
        EXPECT_EQ(out, row.out);
    }
}

TEST(CodePageConverter, ReplacementIsAnyTextAndSingleByteSourcesSkipOneByte)
{
    CodePageConverter conv("UTF-8", "CP1250");
    std::string out;
    EXPECT_FALSE(conv.Convert("a\x98\xC3z", "\xEF\xBF\xBD", out)); // 0x98 is not in windows-1250
    EXPECT_EQ(out, "a\xEF\xBF\xBD\xC4\x82z"); // 0xC3 is A with breve
    // The output is one byte longer than the input, since the last character grows from one byte
    // to two.
    EXPECT_TRUE(conv.Convert(std::string(3000, 'x') + "\xB3", "?", out));
    EXPECT_EQ(out, std::string(3000, 'x') + "\xC5\x82");
}

TEST(CodePageConverter, UnknownCharacterSetIsNotOpen)
{
    EXPECT_FALSE(CodePageConverter("CP1250", "NO-SUCH-SET").IsOpen());
    EXPECT_FALSE(CodePageConverter("NO-SUCH-SET", "UTF-8").IsOpen());
}
