#pragma once
// Small string and number routines with the class library's semantics (1-based positions,
// case-insensitive comparison in ASCII, Round taking halves to the even neighbour).

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace plat {

// The class library's base exception: a message the default exception box shows.
class Exception : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    std::string Message() const { return what(); }
};

std::string UpperCase(const std::string& s);
std::string LowerCase(const std::string& s);
bool SameText(const std::string& a, const std::string& b);
int CompareText(const std::string& a, const std::string& b);
std::string Trim(const std::string& s);

// 1-based position of sub in s, 0 when absent.
int Pos(const std::string& sub, const std::string& s);
// 1-based copy of up to count characters; out-of-range arguments are clamped as the class library does.
std::string Copy(const std::string& s, int index, int count);

// Cuts text at every occurrence of the delimiter, keeping empty pieces and blanks; an empty text
// gives one empty piece, an empty delimiter the whole text.
std::vector<std::string> SplitString(const std::string& text, const std::string& delimiter);

std::string IntToStr(long long value);
std::string IntToHex(unsigned long long value, int digits);
// Whole-text decimal (or $hex / 0x hex) integer with optional sign and surrounding blanks.
std::optional<long long> TryStrToInt(const std::string& s);
long long StrToIntDef(const std::string& s, long long def);

// Halves go to the even neighbour.
long long Round(double value);

} // namespace plat
