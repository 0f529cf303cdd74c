// Stored names counted in UTF-16 units and code points: valid UTF-8 converts exactly, and each
// byte of a malformed sequence is one unit of its own value (never a NUL, never a bogus pair).

#include "zip/ZVText.h"

#include <gtest/gtest.h>

TEST(ZVText, MalformedBytesCountAsOneUnitEach)
{
    struct Row {
        const char* name;
        std::string utf8;
        std::u16string utf16;
        std::u32string points;
    } rows[] = {
        { "valid, with a pair", "a\xC3\xA9\xF0\x9F\x98\x80", u"a\u00E9\U0001F600", U"a\u00E9\U0001F600" },
        { "stray continuation byte", "a\x80", u"a\u0080", U"a\u0080" },
        { "lead byte cut short", "\xE2\x82z", u"\u00E2\u0082z", U"\u00E2\u0082z" },
        { "overlong NUL stays two bytes", std::string("\xC0\x80", 2), u"\u00C0\u0080", U"\u00C0\u0080" },
        { "surrogate encoded in UTF-8", "\xED\xA0\x80", u"\u00ED\u00A0\u0080", U"\u00ED\u00A0\u0080" },
        { "four-byte form past U+10FFFF", "\xF7\xBF\xBF\xBF", u"\u00F7\u00BF\u00BF\u00BF",
            U"\u00F7\u00BF\u00BF\u00BF" },
    };
    for (const Row& r : rows) {
        EXPECT_EQ(Utf8ToUtf16(r.utf8), r.utf16) << r.name;
        EXPECT_EQ(Utf8ToCodePoints(r.utf8), r.points) << r.name;
    }
}

TEST(ZVText, Utf16BackToUtf8)
{
    EXPECT_EQ(Utf16ToUtf8(u"a\u00E9\U0001F600"), "a\xC3\xA9\xF0\x9F\x98\x80");
    EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD") << "a lone surrogate";
}
