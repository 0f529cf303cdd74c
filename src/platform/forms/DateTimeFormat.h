#pragma once
// Date and time values and their formatting as the class library does it: a TDateTime counts
// days since 30 December 1899 with the time of day as the fraction, FormatDateTime reads the
// library's pattern letters (d m y h n s z, am/pm, quoted literals, "/" and ":" separators),
// and the user's long time and short date formats come from the host's locale.

#include <string>

namespace plat {

using TDateTime = double;

// The local time now.
TDateTime Now();
TDateTime EncodeDateTime(int Year, int Month, int Day, int Hour, int Minute, int Second, int MilliSecond);
void DecodeDateTime(
    TDateTime Value, int& Year, int& Month, int& Day, int& Hour, int& Minute, int& Second, int& MilliSecond);

// Pattern letters, case-insensitive: c (short date and long time), d dd ddd dddd ddddd dddddd,
// m mm mmm mmmm (minutes right after an hour), yy yyyy, h hh, n nn, s ss, z zzz, t tt, am/pm, a/p,
// ampm; "/" and ":" become the separators; text in quotes is copied; other characters stay.
std::string FormatDateTime(const std::string& Format, TDateTime Value);

// The user's formats, in pattern letters ("hh:nn:ss", "dd/mm/yyyy" ...).
std::string LongTimeFormat();
std::string ShortTimeFormat();
std::string ShortDateFormat();
std::string LongDateFormat();

// A pattern of the host's locale ("HH:mm:ss AP") in the class library's letters ("hh:nn:ss ampm").
std::string LocalePatternToFormat(const std::string& LocalePattern);

} // namespace plat
