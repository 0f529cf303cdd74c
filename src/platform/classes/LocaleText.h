#pragma once
// Text routines that follow the user's locale, as the class library's Ansi* routines and its
// "%f" format with the system decimal separator do.

#include <string>

namespace plat {

// Equal ignoring case, for every letter of the UTF-8 texts (not only ASCII).
bool AnsiSameText(const std::string& a, const std::string& b);
// The system's decimal separator ("." or "," ...).
std::string DecimalSeparator();
// value with digits decimals and the system decimal separator ("%f" gives two).
std::string FormatFixed(double value, int digits = 2);

} // namespace plat
