#pragma once
// The one walk over UTF-8 text. A broken sequence (a stray continuation byte, a lead byte without
// its continuation bytes, an overlong form, a surrogate, a value past U+10FFFF) is cut as Unicode
// recommends: the longest start of a valid sequence, else one byte. Each caller names what
// happens to it.

#include <string>
#include <string_view>

namespace plat {

enum class TBrokenUtf8 {
    Reject, // the walk stops there and reports failure
    Replace, // the broken sequence reads as one U+FFFD
    KeepByte, // each byte of it reads as the character of that value (as Latin-1 would)
};

// One character of a walk: where it starts in the text, its bytes, its code point.
struct TUtf8Char {
    size_t Offset = 0;
    size_t Length = 0;
    char32_t CodePoint = 0;
    bool Broken = false; // read from a broken sequence under the walk's policy
};

class TUtf8Reader {
public:
    TUtf8Reader(std::string_view Text, TBrokenUtf8 Policy);
    // The next character; false at the end, and under Reject at the first broken sequence.
    bool Next(TUtf8Char& Char);
    // A Reject walk met a broken sequence.
    bool Failed() const { return FFailed; }

private:
    std::string_view FText;
    TBrokenUtf8 FPolicy;
    size_t FAt = 0;
    bool FFailed = false;
};

constexpr char32_t kReplacementCharacter = 0xFFFD;

// Every byte belongs to a valid sequence.
bool IsValidUtf8(std::string_view Text);
// Characters in Text under Policy (Reject counts up to the first broken sequence).
size_t Utf8Length(std::string_view Text, TBrokenUtf8 Policy);
// The bytes of the first Count characters of Text under Policy.
std::string Utf8Prefix(std::string_view Text, size_t Count, TBrokenUtf8 Policy);
// Appends the UTF-8 form of CodePoint; a surrogate or a value past U+10FFFF appends U+FFFD.
void AppendUtf8(std::string& Out, char32_t CodePoint);
// Text fit for one line of a caption: a tab becomes a blank and every other control character
// (C0 with the line ends, DEL, C1) is dropped; broken sequences are kept byte for byte.
std::string SingleLineText(std::string_view Text);

} // namespace plat
