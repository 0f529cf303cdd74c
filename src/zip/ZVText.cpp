/*
 * Converts text one character at a time: DecodeAt reads a character and moves the index past it,
 * and both UTF-8 conversions loop on that. Malformed bytes do not survive a round trip, as a stray
 * 0xFF becomes U+00FF and returns as two bytes.
 */
#include "zip/ZVText.h"

#include "platform/classes/Utf8.h"

#include <cstdint>

namespace {

// A malformed byte counts as one unit of its own value.
char32_t DecodeAt(const std::string& s, size_t& i)
{
    plat::TUtf8Reader reader(std::string_view(s).substr(i), plat::TBrokenUtf8::KeepByte);
    plat::TUtf8Char c;
    reader.Next(c);
    i += c.Length;
    return c.CodePoint;
}

} // namespace

std::u16string Utf8ToUtf16(const std::string& utf8)
{
    std::u16string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const char32_t cp = DecodeAt(utf8, i);
        if (cp >= 0x10000) {
            // U+1F600 leaves 0xF600 after the subtraction; its upper bits 0x3D give 0xD83D and its
            // low ten bits 0x200 give 0xDE00.
            out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

std::string Utf16ToUtf8(const std::u16string& utf16)
{
    std::string out;
    out.reserve(utf16.size());
    for (size_t i = 0; i < utf16.size(); ++i) {
        char32_t cp = utf16[i];
        // The bound on i + 1 comes before the look at the next unit, so a high surrogate at the
        // end of the text falls through to the lone case.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00
            && utf16[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            // The pair used two units, and the low one must not be met again as a lone surrogate.
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD; // a lone surrogate has no UTF-8 form
        }
        plat::AppendUtf8(out, cp);
    }
    return out;
}

std::u32string Utf8ToCodePoints(const std::string& utf8)
{
    std::u32string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();)
        out += DecodeAt(utf8, i);
    return out;
}
