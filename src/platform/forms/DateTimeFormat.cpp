/*
 * Converts between calendar dates and day counts, and renders a TDateTime through a pattern of
 * letters. FormatDateTime decodes the value into its parts once, then Format walks the pattern in
 * runs of equal letters and appends text for each run. Letters that stand for a whole locale
 * format make Format call itself with that format, which is read from the system locale and
 * translated by LocalePatternToFormat. That translation writes minutes as "n" and months as "m",
 * so its output doesn't depend on the rule that reads "m" after an hour as minutes.
 */
#include "platform/forms/DateTimeFormat.h"

#include <QDateTime>
#include <QLocale>

#include <cctype>
#include <cmath>
#include <cstdio>

namespace plat {

namespace {

constexpr long long kMsPerDay = 86400000LL;
// Days from 0000-03-01 (proleptic Gregorian) to 1899-12-30.
constexpr long long kEpochShift = 693899;

// Civil date from days since 0000-03-01, and back (Howard Hinnant's algorithms).
void CivilFromDays(long long z, int& y, int& m, int& d)
{
    // Division truncates toward zero, so negative counts are shifted first to round down; doe then
    // stays within 0 to 146096.
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
}

long long DaysFromCivil(int y, int m, int d)
{
    // January and February belong to the year that began the previous March.
    y -= m <= 2 ? 1 : 0;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe;
}

// The width is a minimum: 5 gives "05" at width 2, while 12 at width 1 is still "12".
std::string Pad(int value, int width)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%0*d", width, value);
    return buf;
}

// Only s is lowered, so word must be given in lower case. A text that ends before the word does is
// no match.
bool StartsWithNoCase(const std::string& s, size_t at, const char* word)
{
    for (size_t i = 0; word[i]; ++i)
        if (at + i >= s.size() || std::tolower(static_cast<unsigned char>(s[at + i])) != word[i])
            return false;
    return true;
}

// True when the pattern asks for a 12-hour clock anywhere.
bool HasAmPm(const std::string& f)
{
    for (size_t i = 0; i < f.size(); ++i)
        if (StartsWithNoCase(f, i, "am/pm") || StartsWithNoCase(f, i, "a/p")
            || StartsWithNoCase(f, i, "ampm"))
            return true;
    return false;
}

// Takes the first character of the locale's short date pattern that is neither a letter nor a
// quote: "dd.MM.yyyy" gives ".".
std::string DateSeparator()
{
    const QString p = QLocale::system().dateFormat(QLocale::ShortFormat);
    for (QChar c : p)
        if (!c.isLetter() && c != QLatin1Char('\''))
            return QString(c).toStdString();
    return "/";
}

std::string TimeSeparator()
{
    const QString p = QLocale::system().timeFormat(QLocale::LongFormat);
    for (QChar c : p)
        if (!c.isLetter() && !c.isSpace() && c != QLatin1Char('\''))
            return QString(c).toStdString();
    return ":";
}

struct TParts {
    // Monday as 1 matches the numbering QLocale::dayName expects.
    int Year, Month, Day, Hour, Minute, Second, MilliSecond, DayOfWeek; // DayOfWeek 1 = Monday
};

// The morning or afternoon marker that starts at f[i] ("am/pm", "a/p" in the case written, "ampm"
// in the locale's words; a lone "a" stands for itself); the number of characters of f it took.
size_t AmPmMarker(std::string& out, const std::string& f, size_t i, int hour, const QLocale& locale)
{
    // The first letter alone decides the case: "Am/pm" produces "AM" or "PM".
    const bool upper = std::isupper(static_cast<unsigned char>(f[i]));
    if (StartsWithNoCase(f, i, "am/pm")) {
        out += hour < 12 ? (upper ? "AM" : "am") : (upper ? "PM" : "pm");
        return 5;
    }
    if (StartsWithNoCase(f, i, "a/p")) {
        out += hour < 12 ? (upper ? "A" : "a") : (upper ? "P" : "p");
        return 3;
    }
    if (StartsWithNoCase(f, i, "ampm")) {
        out += (hour < 12 ? locale.amText() : locale.pmText()).toStdString();
        return 4;
    }
    out += f[i];
    return 1;
}

void Format(std::string& out, const std::string& f, const TParts& t, int depth)
{
    if (depth > 2)
        return; // a locale format never nests deeper; guards against a pattern naming itself
    const QLocale locale = QLocale::system();
    const bool twelveHour = HasAmPm(f);
    bool afterHour = false;
    size_t i = 0;
    while (i < f.size()) {
        const char c = f[i];
        const char lc = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // Counts the run of the same letter in either case, so "Dd" is a run of two.
        size_t n = 1;
        while (i + n < f.size() && std::tolower(static_cast<unsigned char>(f[i + n])) == lc)
            ++n;
        bool wasHour = false;
        switch (lc) {
        case '\'':
        case '"': {
            // A quoted text ends at the same kind of quote that opened it, so the other kind can
            // appear inside. Without a closing quote, the rest of the pattern is copied.
            const size_t end = f.find(c, i + 1);
            out += f.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
            i = end == std::string::npos ? f.size() : end + 1;
            continue;
        }
        case 'a':
            i += AmPmMarker(out, f, i, t.Hour, locale);
            continue;
        case 'c':
            Format(out, ShortDateFormat(), t, depth + 1);
            // At exactly midnight the date stands alone.
            if (t.Hour || t.Minute || t.Second || t.MilliSecond) {
                out += ' ';
                Format(out, LongTimeFormat(), t, depth + 1);
            }
            break;
        case 'd':
            // Up to four letters show the day itself; five insert the short date format, and six
            // or more the long one.
            if (n == 1 || n == 2)
                out += Pad(t.Day, static_cast<int>(n));
            else if (n == 3)
                out += locale.dayName(t.DayOfWeek, QLocale::ShortFormat).toStdString();
            else if (n == 4)
                out += locale.dayName(t.DayOfWeek, QLocale::LongFormat).toStdString();
            else
                Format(out, n == 5 ? ShortDateFormat() : LongDateFormat(), t, depth + 1);
            break;
        case 'm':
            // In "dd/mm hh:mm" the first "mm" is the month and the second the minute. Three or
            // more letters always give a month name, even after an hour.
            if (afterHour && n <= 2)
                out += Pad(t.Minute, static_cast<int>(n));
            else if (n <= 2)
                out += Pad(t.Month, static_cast<int>(n));
            else
                out += locale.monthName(t.Month, n == 3 ? QLocale::ShortFormat : QLocale::LongFormat)
                           .toStdString();
            break;
        case 'y':
            // 2005 gives "05" for one or two letters and "2005" for three or more.
            out += n <= 2 ? Pad(t.Year % 100, 2) : Pad(t.Year, 4);
            break;
        case 'h': {
            int h = t.Hour;
            if (twelveHour) {
                // Hours 0 and 12 both show as 12, and 13 shows as 1.
                h %= 12;
                if (h == 0)
                    h = 12;
            }
            out += Pad(h, n >= 2 ? 2 : 1);
            wasHour = true;
            break;
        }
        case 'n':
            out += Pad(t.Minute, n >= 2 ? 2 : 1);
            break;
        case 's':
            out += Pad(t.Second, n >= 2 ? 2 : 1);
            break;
        case 'z':
            out += Pad(t.MilliSecond, n >= 2 ? 3 : 1);
            break;
        case 't':
            Format(out, n == 1 ? ShortTimeFormat() : LongTimeFormat(), t, depth + 1);
            break;
        case '/':
            out += DateSeparator();
            // Taken singly, so a doubled separator in the pattern is written twice.
            n = 1;
            break;
        case ':':
            out += TimeSeparator();
            n = 1;
            break;
        default:
            out += c;
            n = 1;
            break;
        }
        // An "m" right after an hour (blanks and separators between them allowed) means minutes.
        if (wasHour)
            afterHour = true;
        else if (std::isalpha(static_cast<unsigned char>(lc)))
            afterHour = false;
        i += n;
    }
}

// The local time of day and date of the system clock as a TDateTime.
TDateTime FromQDateTime(const QDateTime& dt)
{
    const QDate d = dt.date();
    const QTime t = dt.time();
    return EncodeDateTime(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second(), t.msec());
}

} // namespace

TDateTime Now()
{
    return FromQDateTime(QDateTime::currentDateTime());
}

TDateTime EncodeDateTime(int Year, int Month, int Day, int Hour, int Minute, int Second, int MilliSecond)
{
    const long long days = DaysFromCivil(Year, Month, Day) - kEpochShift;
    // The time as a fraction of a day: 06:00 is 21600 seconds of 86400, or 0.25. On the day before
    // the epoch it is stored as -1.25, not -0.75.
    const double fraction = ((Hour * 60.0 + Minute) * 60.0 + Second + MilliSecond / 1000.0) / 86400.0;
    // Before the epoch the class library keeps the time as a positive fraction below the day.
    return days >= 0 ? days + fraction : days - fraction;
}

void DecodeDateTime(
    TDateTime Value, int& Year, int& Month, int& Day, int& Hour, int& Minute, int& Second, int& MilliSecond)
{
    const double whole = std::trunc(Value);
    // Rounds to the nearest millisecond, because most times have no exact binary fraction and
    // truncation could show one millisecond too few. Taking the distance from the whole part keeps
    // the time positive on both sides of the epoch.
    long long ms = std::llround(std::fabs(Value - whole) * kMsPerDay);
    long long days = static_cast<long long>(whole);
    // Rounding can reach a full day: 1.999999999999 yields 86400000 ms, which becomes day 2 at
    // 00:00 and not hour 24.
    if (ms >= kMsPerDay) {
        ms -= kMsPerDay;
        days += Value < 0 ? -1 : 1;
    }
    CivilFromDays(days + kEpochShift, Year, Month, Day);
    Hour = static_cast<int>(ms / 3600000);
    Minute = static_cast<int>(ms / 60000 % 60);
    Second = static_cast<int>(ms / 1000 % 60);
    MilliSecond = static_cast<int>(ms % 1000);
}

std::string FormatDateTime(const std::string& Format_, TDateTime Value)
{
    TParts t {};
    DecodeDateTime(Value, t.Year, t.Month, t.Day, t.Hour, t.Minute, t.Second, t.MilliSecond);
    // Counted from the decoded date, so the weekday agrees with any carry made there. Adding 7
    // keeps the remainder from going negative for dates before the starting point.
    const long long days = DaysFromCivil(t.Year, t.Month, t.Day);
    // 0000-03-01 was a Wednesday (3).
    t.DayOfWeek = static_cast<int>(((days % 7) + 7 + 2) % 7) + 1;
    std::string out;
    Format(out, Format_.empty() ? "c" : Format_, t, 0);
    return out;
}

// Case matters on the way in, where "M" is a month and "m" a minute, but not in the result. For
// example, "d 'de' MMMM" becomes d "de" mmmm, and "h:mm AP" becomes "h:nn ampm".
std::string LocalePatternToFormat(const std::string& LocalePattern)
{
    const QString p = QString::fromStdString(LocalePattern);
    std::string out;
    for (qsizetype i = 0; i < p.size();) {
        const QChar c = p[i];
        qsizetype n = 1;
        while (i + n < p.size() && p[i + n] == c)
            ++n;
        const char l = c.toLatin1();
        if (c == QLatin1Char('\'')) {
            const qsizetype end = p.indexOf(QLatin1Char('\''), i + 1);
            const QString literal = p.mid(i + 1, end < 0 ? -1 : end - i - 1);
            if (!literal.isEmpty())
                out += '"' + literal.toStdString() + '"';
            i = end < 0 ? p.size() : end + 1;
            continue;
        }
        switch (l) {
        case 'H':
        case 'h':
            out += std::string(n >= 2 ? 2 : 1, 'h');
            break;
        case 'm':
            out += std::string(n >= 2 ? 2 : 1, 'n');
            break;
        case 's':
            out += std::string(n >= 2 ? 2 : 1, 's');
            break;
        case 'z':
            out += n >= 3 ? "zzz" : "z";
            break;
        case 'A':
        case 'a':
            out += "ampm";
            // "AP" (or "ap") is one marker.
            if (i + n < p.size() && p[i + n].toLower() == QLatin1Char('p'))
                ++n;
            break;
        case 't':
            break; // the time zone has no letter here
        case 'd':
            // Capped at four, since Format reads five or more as a complete date format.
            out += std::string(std::min<qsizetype>(n, 4), 'd');
            break;
        case 'M':
            out += std::string(std::min<qsizetype>(n, 4), 'm');
            break;
        case 'y':
            out += n >= 3 ? "yyyy" : "yy";
            break;
        default:
            // Separators and unknown characters are kept with their full run length.
            out += QString(n, c).toStdString();
            break;
        }
        i += n;
    }
    // A dropped time zone leaves a trailing blank behind.
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

// The locale is queried on each call and nothing is cached here.
std::string LongTimeFormat()
{
    return LocalePatternToFormat(QLocale::system().timeFormat(QLocale::LongFormat).toStdString());
}

std::string ShortTimeFormat()
{
    return LocalePatternToFormat(QLocale::system().timeFormat(QLocale::ShortFormat).toStdString());
}

std::string ShortDateFormat()
{
    return LocalePatternToFormat(QLocale::system().dateFormat(QLocale::ShortFormat).toStdString());
}

std::string LongDateFormat()
{
    return LocalePatternToFormat(QLocale::system().dateFormat(QLocale::LongFormat).toStdString());
}

} // namespace plat
