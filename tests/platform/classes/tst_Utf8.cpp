// The one UTF-8 walk: valid text reads the same under every policy; each broken sequence is cut
// as Unicode recommends and then rejected, replaced or kept byte by byte as the caller names.

#include "platform/classes/Utf8.h"

#include <gtest/gtest.h>

#include <string>

using namespace plat;

namespace {

// The code points a whole walk reads; "!" marks where a Reject walk failed.
std::u32string Walk(const std::string& text, TBrokenUtf8 policy)
{
    TUtf8Reader reader(text, policy);
    TUtf8Char c;
    std::u32string out;
    // Where the next character must begin. For "a\xC3\xA9" the offsets are 0 and 1, and the
    // lengths 1 and 2 add up to the 3 bytes of the text.
    size_t expectedOffset = 0;
    while (reader.Next(c)) {
        EXPECT_EQ(c.Offset, expectedOffset) << "characters follow each other without gaps";
        expectedOffset += c.Length;
        out += c.CodePoint;
    }
    // A rejected walk stops at the broken byte, so only a walk that did not fail is held to cover
    // the whole text.
    if (reader.Failed())
        out += U'!';
    else
        EXPECT_EQ(expectedOffset, text.size()) << "a finished walk covers every byte";
    return out;
}

} // namespace

TEST(Utf8, BrokenSequencesPerPolicy)
{
    constexpr char32_t R = kReplacementCharacter;
    struct Row {
        const char* name;
        std::string bytes;
        // What each policy yields for the same bytes. Replace gives one R for each cut piece: E2
        // 82 could begin a character and counts as one piece, while 80 can never follow E0, so E0
        // 80 AF falls into three. KeepByte turns each broken byte into the code point of the same
        // number, C3 into U+00C3.
        std::u32string reject, replace, keepByte;
    } rows[] = {
        { "valid, one to four bytes", "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", U"a\u00E9\u20AC\U0001F600",
            U"a\u00E9\u20AC\U0001F600", U"a\u00E9\u20AC\U0001F600" },
        { "stray continuation byte",
            "a\x80"
            "b",
            U"a!", { U'a', R, U'b' }, U"a\u0080b" },
        { "lead byte cut by the end", "a\xC3", U"a!", { U'a', R }, U"a\u00C3" },
        { "three-byte lead with one continuation, then ASCII", "\xE2\x82z", U"!", { R, U'z' },
            U"\u00E2\u0082z" },
        { "lead byte followed by a new lead", "\xC3\xC3\xA9", U"!", { R, U'\u00E9' }, U"\u00C3\u00E9" },
        { "overlong NUL", std::string("\xC0\x80", 2), U"!", { R, R }, U"\u00C0\u0080" },
        { "overlong three-byte form", "\xE0\x80\xAF", U"!", { R, R, R }, U"\u00E0\u0080\u00AF" },
        { "surrogate", "\xED\xA0\x80", U"!", { R, R, R }, U"\u00ED\u00A0\u0080" },
        { "past U+10FFFF", "\xF4\x90\x80\x80", U"!", { R, R, R, R }, U"\u00F4\u0090\u0080\u0080" },
        { "five-byte lead", "\xF8\x88\x80\x80\x80", U"!", { R, R, R, R, R },
            U"\u00F8\u0088\u0080\u0080\u0080" },
        { "four-byte sequence cut after three",
            "\xF0\x9F\x98"
            "a",
            U"!", { R, U'a' }, U"\u00F0\u009F\u0098a" },
        { "0xFF byte", "x\xFF", U"x!", { U'x', R }, U"x\u00FF" },
    };
    for (const Row& r : rows) {
        EXPECT_EQ(Walk(r.bytes, TBrokenUtf8::Reject), r.reject) << r.name;
        EXPECT_EQ(Walk(r.bytes, TBrokenUtf8::Replace), r.replace) << r.name;
        EXPECT_EQ(Walk(r.bytes, TBrokenUtf8::KeepByte), r.keepByte) << r.name;
        // The quick check must agree with the Reject walk: text is valid exactly where the
        // expected result has no failure mark. No row contains a real "!".
        EXPECT_EQ(IsValidUtf8(r.bytes), r.reject.find(U'!') == std::u32string::npos) << r.name;
    }
}

TEST(Utf8, LengthAndPrefixNeverCutACharacter)
{
    // The literal is split because a hex escape takes in every hex digit that follows: "\xA9a"
    // would be read as one escape.
    const std::string text = "\xC3\xA9"
                             "a\x80\xE2\x82\xAC"; // é a <broken> €
    // The seven bytes hold four characters, of 2, 1, 1 and 3 bytes; the broken byte counts as one
    // under both policies.
    EXPECT_EQ(Utf8Length(text, TBrokenUtf8::KeepByte), 4u);
    EXPECT_EQ(Utf8Length(text, TBrokenUtf8::Replace), 4u);
    EXPECT_EQ(Utf8Length(text, TBrokenUtf8::Reject), 2u) << "counts up to the broken byte";
    EXPECT_EQ(Utf8Prefix(text, 0, TBrokenUtf8::KeepByte), "");
    // The limit counts characters, not bytes: one character is the two bytes of é, and three are
    // four bytes.
    EXPECT_EQ(Utf8Prefix(text, 1, TBrokenUtf8::KeepByte), "\xC3\xA9");
    EXPECT_EQ(Utf8Prefix(text, 3, TBrokenUtf8::KeepByte),
        "\xC3\xA9"
        "a\x80");
    EXPECT_EQ(Utf8Prefix(text, 99, TBrokenUtf8::KeepByte), text);
    // Under Reject the prefix ends before the broken byte, however large the limit.
    EXPECT_EQ(Utf8Prefix(text, 99, TBrokenUtf8::Reject),
        "\xC3\xA9"
        "a");
}

TEST(Utf8, AppendWritesEveryLengthAndReplacesWhatHasNoForm)
{
    // 0x7FF and 0x800, then 0xFFFF and 0x10000, lie on both sides of a step in length, from two to
    // three and from three to four bytes. A surrogate and a value past 0x10FFFF have no UTF-8 form
    // and come out as EF BF BD, which is U+FFFD.
    struct Row {
        char32_t cp;
        std::string bytes;
    } rows[] = {
        { U'A', "A" },
        { 0x7FF, "\xDF\xBF" },
        { 0x800, "\xE0\xA0\x80" },
        { 0xFFFF, "\xEF\xBF\xBF" },
        { 0x10000, "\xF0\x90\x80\x80" },
        { 0x10FFFF, "\xF4\x8F\xBF\xBF" },
        { 0xD800, "\xEF\xBF\xBD" },
        { 0x110000, "\xEF\xBF\xBD" },
    };
    for (const Row& r : rows) {
        std::string out;
        AppendUtf8(out, r.cp);
        EXPECT_EQ(out, r.bytes) << std::hex << static_cast<unsigned>(r.cp);
        EXPECT_TRUE(IsValidUtf8(out));
    }
}

TEST(Utf8, SingleLineTextKeepsNoControlCharacter)
{
    // Only the control characters themselves go: of an escape sequence the printable "[31m" stays,
    // and a tab becomes a space so that words stay apart. C2 85 is one control character, U+0085,
    // and goes as a whole. The lone byte 9A is no valid UTF-8 and is kept, not taken for U+009A.
    // The NUL row gives its length because a plain literal would end at the NUL.
    struct Row {
        const char* name;
        std::string text;
        std::string line;
    } rows[] = {
        { "line end", "21.5\r\n", "21.5" },
        { "escape", "5\x1b[31m", "5[31m" },
        { "bell", "\a5", "5" },
        { "tab", "a\tb", "a b" },
        { "NUL",
            std::string("2\0"
                        "1",
                3),
            "21" },
        { "DEL and C1",
            "a\x7F"
            "b\xC2\x85"
            "c",
            "abc" },
        { "printable UTF-8 stays",
            "+21.5 \xC2\xBA"
            "C",
            "+21.5 \xC2\xBA"
            "C" },
        { "8-bit device text stays byte for byte", "\x9A\xE8", "\x9A\xE8" },
    };
    for (const Row& r : rows)
        EXPECT_EQ(SingleLineText(r.text), r.line) << r.name;
}
