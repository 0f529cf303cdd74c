/*
 * Reads dates and times with a given separator and finds the system's own separators by formatting
 * a sample. Both parsers trim the text, let Numbers cut it into runs of digits, and check the
 * ranges before they compute anything. Text that does not fit gives nullopt, never a partial
 * value. A date comes back as midnight of its day, a time as a fraction of a day.
 */
#include "netupdate/NUpdate/NuDateParse.h"

#include "platform/classes/SysUtils.h"

#include <cctype>
#include <ctime>
#include <vector>

namespace {

// Splits Text at every Separator into runs of decimal digits; nullopt when a part is not one.
std::optional<std::vector<int>> Numbers(
    const std::string& Text, const std::string& Separator, size_t maxParts)
{
    std::vector<int> out;
    if (Separator.empty())
        return std::nullopt;
    size_t i = 0;
    for (;;) {
        size_t digits = 0;
        long long value = 0;
        // Stopping at nine digits keeps the value within an int. A tenth digit then stands where
        // the separator should be, and the text is refused.
        while (i + digits < Text.size() && std::isdigit(static_cast<unsigned char>(Text[i + digits]))
            && digits < 9) {
            value = value * 10 + (Text[i + digits] - '0');
            ++digits;
        }
        // A leading, doubled or trailing separator leaves a part without digits: "1/2/" fails here
        // on the third pass. So does one part more than maxParts.
        if (digits == 0 || out.size() == maxParts)
            return std::nullopt;
        out.push_back(static_cast<int>(value));
        i += digits;
        if (i == Text.size())
            return out;
        if (Text.compare(i, Separator.size(), Separator) != 0)
            return std::nullopt;
        i += Separator.size();
    }
}

int CurrentYear()
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    return local.tm_year + 1900;
}

bool IsLeap(int y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// m indexes the table and must be 1 to 12; NuStrToDate tests that before it calls.
int DaysIn(int y, int m)
{
    static const int days[] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

// The first d, m or y in the pattern decides, in either case: "yyyy-mm-dd" gives 'y'. A pattern
// with none of them counts as month first.
char DateOrder(const std::string& Pattern)
{
    for (char c : Pattern) {
        const char l = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (l == 'd' || l == 'm' || l == 'y')
            return l;
    }
    return 'm';
}

// The characters between the first two runs of digits of a formatted text.
std::string SeparatorOf(const std::string& formatted, const std::string& fallback)
{
    size_t i = 0;
    while (i < formatted.size() && std::isdigit(static_cast<unsigned char>(formatted[i])))
        ++i;
    size_t j = i;
    while (j < formatted.size() && !std::isdigit(static_cast<unsigned char>(formatted[j])))
        ++j;
    return j > i && j < formatted.size() ? formatted.substr(i, j - i) : fallback;
}

} // namespace

std::optional<plat::TDateTime> NuStrToDate(
    const std::string& Text, const std::string& Pattern, const std::string& Separator)
{
    const auto parts = Numbers(plat::Trim(Text), Separator, 3);
    if (!parts || parts->size() < 2)
        return std::nullopt;
    const auto& p = *parts;
    const char order = DateOrder(Pattern);
    int y = 0, m = 0, d = 0;
    bool twoDigitYear = false;
    // Two parts are a day and a month of the current year. A pattern that starts with the year
    // reads them as month, then day.
    if (p.size() == 2) {
        y = CurrentYear();
        if (order == 'd') {
            d = p[0];
            m = p[1];
        } else {
            m = p[0];
            d = p[1];
        }
    } else {
        if (order == 'd') {
            d = p[0];
            m = p[1];
            y = p[2];
        } else if (order == 'y') {
            y = p[0];
            m = p[1];
            d = p[2];
        } else {
            m = p[0];
            d = p[1];
            y = p[2];
        }
        twoDigitYear = y < 100;
    }
    if (twoDigitYear) {
        // Moves the year to within 50 years of the current one. In 2024, 30 becomes 2030, while 80
        // first becomes 2080, which is above 2074, and ends as 1980.
        const int now = CurrentYear();
        y += now / 100 * 100;
        if (y < now - 50)
            y += 100;
        else if (y > now + 50)
            y -= 100;
    }
    if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1 || d > DaysIn(y, m))
        return std::nullopt;
    return plat::EncodeDateTime(y, m, d, 0, 0, 0, 0);
}

std::optional<plat::TDateTime> NuStrToTime(const std::string& Text, const std::string& Separator)
{
    std::string s = plat::Trim(Text);
    int pm = -1; // -1 no marker, 0 AM, 1 PM
    const std::string upper = plat::UpperCase(s);
    static const std::pair<const char*, int> kMarkers[]
        = { { "AM", 0 }, { "PM", 1 }, { "A", 0 }, { "P", 1 } };
    for (const auto& [marker, isPm] : kMarkers) {
        const std::string m = marker;
        // A marker needs text before it, so a bare "PM" keeps its letters and fails in Numbers.
        if (upper.size() > m.size() && upper.compare(upper.size() - m.size(), m.size(), m) == 0) {
            pm = isPm;
            s = plat::Trim(s.substr(0, s.size() - m.size()));
            break;
        }
    }
    int ms = 0;
    // When the separator is itself a point, no milliseconds can be split off. Otherwise the digits
    // after the point are a count of milliseconds, so ".5" means 5 ms.
    const size_t dot = Separator == "." ? std::string::npos : s.find('.');
    if (dot != std::string::npos) {
        const auto z = Numbers(s.substr(dot + 1), ".", 1);
        if (!z || (*z)[0] > 999)
            return std::nullopt;
        ms = (*z)[0];
        s = s.substr(0, dot);
    }
    const auto parts = Numbers(s, Separator, 3);
    if (!parts)
        return std::nullopt;
    int h = (*parts)[0];
    const int n = parts->size() > 1 ? (*parts)[1] : 0;
    const int sec = parts->size() > 2 ? (*parts)[2] : 0;
    if (pm >= 0) {
        if (h < 1 || h > 12)
            return std::nullopt;
        // The remainder turns 12 into 0 before the afternoon is added: 12 AM gives 0, 12 PM gives
        // 12 and 3 PM gives 15.
        h = h % 12 + (pm == 1 ? 12 : 0);
    }
    if (h > 23 || n > 59 || sec > 59)
        return std::nullopt;
    // "6 PM" has h 18 and zero for the missing parts, which gives 64800 / 86400 = 0.75.
    return ((h * 60.0 + n) * 60.0 + sec + ms / 1000.0) / 86400.0;
}

std::string NuSystemDateSeparator()
{
    // The "/" in the format stands for the system's date separator. Where that is a point, the
    // sample reads "02.01.2000" and the answer is ".".
    return SeparatorOf(plat::FormatDateTime("dd/mm/yyyy", plat::EncodeDateTime(2000, 1, 2, 0, 0, 0, 0)), "/");
}

std::string NuSystemTimeSeparator()
{
    return SeparatorOf(plat::FormatDateTime("hh:nn", plat::EncodeDateTime(2000, 1, 2, 10, 20, 0, 0)), ":");
}
