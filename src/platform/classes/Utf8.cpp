/*
 * Walks UTF-8 text one character at a time and builds validation, counting, prefix cutting and
 * caption text on that walk. LeadOf gives the shape a lead byte demands, DecodeAt checks the text
 * against it, and TUtf8Reader::Next applies the caller's policy to a broken result before moving
 * on. AppendUtf8 goes the other way, from code point to bytes.
 */
#include "platform/classes/Utf8.h"

namespace plat {

namespace {

struct TLead {
    size_t Continuations; // 0: not a lead byte of a multi-byte sequence
    unsigned char Low, High; // the range of the first continuation byte
};

// The second byte's range rules out overlong forms, surrogates and values past U+10FFFF.
TLead LeadOf(unsigned char c)
{
    // C0 and C1 could start only overlong forms, so they fall through to the last return along
    // with stray continuation bytes.
    if (c >= 0xC2 && c <= 0xDF)
        return { 1, 0x80, 0xBF };
    if (c == 0xE0)
        return { 2, 0xA0, 0xBF };
    // Tested before the wider E1 to EF range, which contains ED and would let surrogates through.
    if (c == 0xED)
        return { 2, 0x80, 0x9F };
    if (c >= 0xE1 && c <= 0xEF)
        return { 2, 0x80, 0xBF };
    if (c == 0xF0)
        return { 3, 0x90, 0xBF };
    if (c >= 0xF1 && c <= 0xF3)
        return { 3, 0x80, 0xBF };
    // F4 8F BF BF is U+10FFFF, so a second byte above 8F would pass the end of Unicode.
    if (c == 0xF4)
        return { 3, 0x80, 0x8F };
    return { 0, 0, 0 };
}

// Decodes at `at`; a broken sequence answers its length with Broken set.
TUtf8Char DecodeAt(std::string_view text, size_t at)
{
    const auto c = static_cast<unsigned char>(text[at]);
    if (c < 0x80)
        return { at, 1, c, false };
    const TLead lead = LeadOf(c);
    if (lead.Continuations == 0)
        return { at, 1, c, true };
    // The mask keeps the lead's payload bits: 1F, 0F or 07 for one, two or three continuations. E2
    // 82 AC gives 2, then 0x82, then 0x20AC.
    char32_t cp = c & (0x3F >> lead.Continuations);
    for (size_t k = 1; k <= lead.Continuations; ++k) {
        if (at + k >= text.size())
            return { at, k, c, true };
        const auto cc = static_cast<unsigned char>(text[at + k]);
        const unsigned char low = k == 1 ? lead.Low : 0x80, high = k == 1 ? lead.High : 0xBF;
        // The offending byte is left out of the length, so the next step starts on it: E2 41 reads
        // as one broken byte, then the letter A.
        if (cc < low || cc > high)
            return { at, k, c, true };
        cp = (cp << 6) | (cc & 0x3F);
    }
    return { at, lead.Continuations + 1, cp, false };
}

} // namespace

TUtf8Reader::TUtf8Reader(std::string_view Text, TBrokenUtf8 Policy)
    : FText(Text)
    , FPolicy(Policy)
{
}

bool TUtf8Reader::Next(TUtf8Char& Char)
{
    if (FFailed || FAt >= FText.size())
        return false;
    Char = DecodeAt(FText, FAt);
    if (Char.Broken) {
        switch (FPolicy) {
        // FAt stays on the broken sequence, and FFailed makes each later call answer false too.
        case TBrokenUtf8::Reject:
            FFailed = true;
            return false;
        case TBrokenUtf8::Replace:
            Char.CodePoint = kReplacementCharacter;
            break;
        // Only one byte is consumed, so the rest is decoded afresh: a truncated E2 82 comes out as
        // two characters, E2 and then 82.
        case TBrokenUtf8::KeepByte:
            Char.Length = 1;
            Char.CodePoint = static_cast<unsigned char>(FText[FAt]);
            break;
        }
    }
    FAt += Char.Length;
    return true;
}

bool IsValidUtf8(std::string_view Text)
{
    TUtf8Reader reader(Text, TBrokenUtf8::Reject);
    TUtf8Char c;
    while (reader.Next(c)) { }
    return !reader.Failed();
}

size_t Utf8Length(std::string_view Text, TBrokenUtf8 Policy)
{
    TUtf8Reader reader(Text, Policy);
    TUtf8Char c;
    size_t n = 0;
    while (reader.Next(c))
        ++n;
    return n;
}

std::string Utf8Prefix(std::string_view Text, size_t Count, TBrokenUtf8 Policy)
{
    TUtf8Reader reader(Text, Policy);
    TUtf8Char c;
    size_t end = 0;
    // The count is tested before reading, so a Count of 0 gives an empty string; under Reject the
    // prefix ends before the broken sequence.
    for (size_t n = 0; n < Count && reader.Next(c); ++n)
        end = c.Offset + c.Length;
    return std::string(Text.substr(0, end));
}

void AppendUtf8(std::string& Out, char32_t CodePoint)
{
    char32_t cp = CodePoint;
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        cp = kReplacementCharacter;
    if (cp < 0x80) {
        Out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        Out += static_cast<char>(0xC0 | (cp >> 6));
        Out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        Out += static_cast<char>(0xE0 | (cp >> 12));
        Out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        Out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        Out += static_cast<char>(0xF0 | (cp >> 18));
        Out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        Out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        Out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string SingleLineText(std::string_view Text)
{
    std::string out;
    out.reserve(Text.size());
    TUtf8Reader reader(Text, TBrokenUtf8::KeepByte);
    TUtf8Char c;
    while (reader.Next(c)) {
        const char32_t cp = c.CodePoint;
        const bool control = cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp <= 0x9F);
        // Broken is tested first because a kept stray byte such as 85 has a code point in the C1
        // range; the valid pair C2 85 is dropped.
        if (c.Broken || !control)
            out.append(Text.substr(c.Offset, c.Length));
        else if (cp == '\t')
            out += ' ';
    }
    return out;
}

} // namespace plat
