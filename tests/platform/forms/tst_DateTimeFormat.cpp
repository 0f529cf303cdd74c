/*
 * Tests for encoding, decoding and formatting date-times, and for turning locale patterns into the
 * library's own format letters. Nearly everything formats one sample, kSample, so an expected
 * string can be checked against 2024-03-05 14:07:09.045. The pattern table runs through a
 * parameterized fixture. The tests on the user's own formats look just for single fields, since
 * the full text depends on the machine.
 */
#include "platform/forms/DateTimeFormat.h"

#include <gtest/gtest.h>

#include <array>

using namespace plat;

namespace {

struct FormatCase {
    const char* name;
    const char* format;
    const char* expected;
};

// GoogleTest finds this overload through the argument's namespace and prints the case name instead
// of the struct's raw bytes.
void PrintTo(const FormatCase& c, std::ostream* os)
{
    *os << c.name;
}

// 2024-03-05 (a Tuesday) 14:07:09.045.
const TDateTime kSample = EncodeDateTime(2024, 3, 5, 14, 7, 9, 45);

class FormatDateTimeTable : public ::testing::TestWithParam<FormatCase> { };

} // namespace

TEST(DateTime, EncodeCountsDaysFromTheLibraryEpoch)
{
    EXPECT_DOUBLE_EQ(EncodeDateTime(1899, 12, 30, 0, 0, 0, 0), 0.0);
    // 1 January 1900 lies two days after the epoch of 30 December 1899, and noon adds half a day:
    // 2.5.
    EXPECT_DOUBLE_EQ(EncodeDateTime(1900, 1, 1, 12, 0, 0, 0), 2.5);
    EXPECT_DOUBLE_EQ(EncodeDateTime(2000, 1, 1, 0, 0, 0, 0), 36526.0);
    int y, m, d, h, n, s, z;
    DecodeDateTime(kSample, y, m, d, h, n, s, z);
    EXPECT_EQ((std::array { y, m, d, h, n, s, z }), (std::array { 2024, 3, 5, 14, 7, 9, 45 }));
    // Just before midnight stays on its day.
    DecodeDateTime(EncodeDateTime(2024, 2, 29, 23, 59, 59, 999), y, m, d, h, n, s, z);
    EXPECT_EQ((std::array { y, m, d, h, n, s, z }), (std::array { 2024, 2, 29, 23, 59, 59, 999 }));
}

TEST_P(FormatDateTimeTable, Formats)
{
    EXPECT_EQ(FormatDateTime(GetParam().format, kSample), GetParam().expected) << GetParam().format;
}

// The letters mm are read by context: after dd they give the month ("05.03.2024"), right after hh
// they give the minutes ("14 07"). The letters nn mean minutes wherever they stand. Quoted text is
// copied unchanged, so the h in 'h' is not taken as an hour.
INSTANTIATE_TEST_SUITE_P(Patterns, FormatDateTimeTable,
    ::testing::Values(FormatCase { "Time24", "hh\":\"nn\":\"ss", "14:07:09" },
        FormatCase { "ShortFields", "h.n.s", "14.7.9" }, FormatCase { "Twelve", "h:nn am/pm", "2:07 pm" },
        FormatCase { "TwelveUpper", "hh:nn AM/PM", "02:07 PM" }, FormatCase { "AP", "h A/P", "2 P" },
        FormatCase { "Date", "dd\".\"mm\".\"yyyy", "05.03.2024" },
        FormatCase { "ShortYear", "d-m-yy", "5-3-24" }, FormatCase { "MinuteAfterHour", "hh mm", "14 07" },
        FormatCase { "Millis", "ss.zzz", "09.045" }, FormatCase { "Quoted", "'at' hh'h'", "at 14h" },
        FormatCase { "CaseInsensitive", "HH\":\"NN", "14:07" }),
    [](const auto& i) { return std::string(i.param.name); });

TEST(DateTime, DayAndMonthNamesComeFromTheLocale)
{
    // The tests run in the C locale: English names.
    EXPECT_EQ(FormatDateTime("ddd dddd", kSample), "Tue Tuesday");
    EXPECT_EQ(FormatDateTime("mmm mmmm", kSample), "Mar March");
}

TEST(DateTime, LocalePatternsBecomeLibraryLetters)
{
    // The time zone letter t goes away together with the space before it.
    EXPECT_EQ(LocalePatternToFormat("HH:mm:ss t"), "hh:nn:ss");
    EXPECT_EQ(LocalePatternToFormat("h:mm:ss AP"), "h:nn:ss ampm");
    EXPECT_EQ(LocalePatternToFormat("dd.MM.yyyy"), "dd.mm.yyyy");
    EXPECT_EQ(LocalePatternToFormat("d/M/yy"), "d/m/yy");
    // Single quotes of the locale pattern become double quotes; the quoted letters are not
    // translated, while MMMM outside them turns into mmmm.
    EXPECT_EQ(LocalePatternToFormat("d 'de' MMMM"), "d \"de\" mmmm");
}

TEST(DateTime, UserFormatsFormatTheirOwnFields)
{
    const std::string time = FormatDateTime(LongTimeFormat(), kSample);
    EXPECT_NE(time.find("07"), std::string::npos) << LongTimeFormat() << " -> " << time;
    EXPECT_NE(time.find("09"), std::string::npos) << LongTimeFormat() << " -> " << time;
    const std::string date = FormatDateTime(ShortDateFormat(), kSample);
    EXPECT_NE(date.find('5'), std::string::npos) << ShortDateFormat() << " -> " << date;
    // Looking for "24" accepts a two-digit year as well as 2024.
    EXPECT_NE(date.find("24"), std::string::npos) << ShortDateFormat() << " -> " << date;
}
