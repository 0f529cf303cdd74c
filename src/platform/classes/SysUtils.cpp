/*
 * ASCII text helpers and number conversions that do not throw on malformed input: the parser
 * returns an empty optional, and StrToIntDef turns that into a default. Comparison folds both
 * sides through UpperCase, and bytes outside a to z pass unchanged, so UTF-8 sequences stay
 * intact.
 */
#include "platform/classes/SysUtils.h"

#include <cctype>
#include <cmath>
#include <cstdio>

namespace plat {

std::string UpperCase(const std::string& s)
{
    std::string out = s;
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::string LowerCase(const std::string& s)
{
    std::string out = s;
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

int CompareText(const std::string& a, const std::string& b)
{
    const std::string ua = UpperCase(a), ub = UpperCase(b);
    // Folding to upper case decides where punctuation sorts: '_' lies above 'Z', so "ab" comes
    // before "a_".
    return ua.compare(ub) < 0 ? -1 : (ua == ub ? 0 : 1);
}

bool SameText(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && CompareText(a, b) == 0;
}

std::string Trim(const std::string& s)
{
    size_t first = 0, last = s.size();
    // The unsigned cast keeps bytes from 0x80 up, which would be negative as signed char and be
    // trimmed as blanks.
    while (first < last && static_cast<unsigned char>(s[first]) <= ' ')
        ++first;
    while (last > first && static_cast<unsigned char>(s[last - 1]) <= ' ')
        --last;
    return s.substr(first, last - first);
}

int Pos(const std::string& sub, const std::string& s)
{
    // An empty sub counts as absent, whereas find would report it at the start.
    if (sub.empty())
        return 0;
    size_t at = s.find(sub);
    return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
}

std::vector<std::string> SplitString(const std::string& text, const std::string& delimiter)
{
    if (delimiter.empty())
        return { text };
    std::vector<std::string> pieces;
    size_t from = 0;
    for (;;) {
        const size_t at = text.find(delimiter, from);
        if (at == std::string::npos) {
            // After a delimiter at the very end, from equals the text's size and this adds an
            // empty piece: "a," gives "a" and "".
            pieces.push_back(text.substr(from));
            return pieces;
        }
        pieces.push_back(text.substr(from, at - from));
        from = at + delimiter.size();
    }
}

std::string Copy(const std::string& s, int index, int count)
{
    // An index below 1 moves to 1 without shortening count: Copy("hello", 0, 2) gives "he". A
    // count past the end stops at the end.
    if (index < 1)
        index = 1;
    if (count <= 0 || index > static_cast<int>(s.size()))
        return {};
    return s.substr(static_cast<size_t>(index - 1), static_cast<size_t>(count));
}

std::string IntToStr(long long value)
{
    return std::to_string(value);
}

std::string IntToHex(unsigned long long value, int digits)
{
    char buf[32];
    // digits is a minimum width filled with zeros: 10 with 4 digits gives "000A".
    std::snprintf(buf, sizeof buf, "%0*llX", digits, value);
    return buf;
}

std::optional<long long> TryStrToInt(const std::string& text)
{
    const std::string s = Trim(text);
    if (s.empty())
        return std::nullopt;
    size_t i = 0;
    bool negative = false;
    if (s[i] == '+' || s[i] == '-') {
        negative = s[i] == '-';
        ++i;
    }
    int base = 10;
    if (i < s.size() && s[i] == '$') {
        base = 16;
        ++i;
    } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // A sign or prefix with no digits after it is refused.
    if (i >= s.size())
        return std::nullopt;
    unsigned long long value = 0;
    for (; i < s.size(); ++i) {
        const int c = static_cast<unsigned char>(s[i]);
        int digit;
        if (std::isdigit(c))
            digit = c - '0';
        else if (base == 16 && std::isxdigit(c))
            digit = std::tolower(c) - 'a' + 10;
        else
            return std::nullopt;
        // The limits below are checked after every digit, so value is at most 0xFFFFFFFF here and
        // the 64-bit product cannot overflow.
        value = value * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
        // The extra one admits -2147483648, whose magnitude is one above the largest positive
        // value.
        if (value > 0x7fffffffULL + (negative ? 1 : 0) && base == 10)
            return std::nullopt; // outside a 32-bit Integer, as the class library refuses it
        if (value > 0xffffffffULL)
            return std::nullopt;
    }
    long long result = static_cast<long long>(value);
    // Hex names a 32-bit pattern, so a set top bit makes it negative: $FFFFFFFF gives -1.
    if (base == 16 && value > 0x7fffffffULL)
        result = static_cast<long long>(static_cast<int32_t>(static_cast<uint32_t>(value)));
    return negative ? -result : result;
}

long long StrToIntDef(const std::string& s, long long def)
{
    return TryStrToInt(s).value_or(def);
}

long long Round(double value)
{
    // nearbyint follows the current rounding mode, by default half to even: 2.5 gives 2 and 3.5
    // gives 4.
    return static_cast<long long>(std::nearbyint(value));
}

} // namespace plat
