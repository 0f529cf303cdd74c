#pragma once
// Dates and times of the control file and the registry, read with a pattern and separator given
// per call. Nothing process-wide is changed, so a parse on one thread cannot disturb formatting
// on another.

#include "platform/forms/DateTimeFormat.h"

#include <optional>
#include <string>

// A date written in the order the pattern's first letter gives (d: day month year, m: month day
// year, y: year month day), numbers separated by Separator; two numbers mean this year, two-digit
// years fall within fifty years of now. nullopt when the text is not such a date.
std::optional<plat::TDateTime> NuStrToDate(
    const std::string& Text, const std::string& Pattern, const std::string& Separator);
// "h", "h:n", "h:n:s" or "h:n:s.z" with Separator, optionally followed by AM/PM (or A/P); the
// time of day as a day fraction, nullopt when the text is not a time.
std::optional<plat::TDateTime> NuStrToTime(const std::string& Text, const std::string& Separator);
// The separators FormatDateTime puts for "/" and ":" (the user's locale).
std::string NuSystemDateSeparator();
std::string NuSystemTimeSeparator();
