/*
 * Pins the string and number helpers by tables of input and expected result, where each test
 * stands alone and shares no state. Positions count from 1, a failed parse comes back as an empty
 * optional, and out-of-range arguments give a defined result.
 */
#include "platform/classes/SysUtils.h"

#include <gtest/gtest.h>

#include <climits>

using namespace plat;

TEST(SysUtils, RoundTakesHalvesToTheEvenNeighbour)
{
    // 2.4999 and 254.99 are no ties and go to the nearest integer; only exact halves look at
    // evenness.
    struct Row {
        double in;
        long long out;
    } rows[] = { { 0.5, 0 }, { 1.5, 2 }, { 2.5, 2 }, { -0.5, 0 }, { -1.5, -2 }, { 2.4999, 2 },
        { 254.99, 255 }, { 127.5, 128 } };
    for (const Row& r : rows)
        EXPECT_EQ(Round(r.in), r.out) << r.in;
}

TEST(SysUtils, TryStrToIntAcceptsWhatTheClassLibraryAccepts)
{
    struct Row {
        const char* in;
        // Empty means that the text is no number, which keeps a failure apart from a parsed 0.
        std::optional<long long> out;
    } rows[] = {
        { "8899", 8899 },
        { " 42 ", 42 },
        { "-7", -7 },
        { "+7", 7 },
        { "$1F", 31 },
        { "0x10", 16 },
        { "", std::nullopt },
        { "abc", std::nullopt },
        { "12a", std::nullopt },
        { "-", std::nullopt },
        { "2147483647", INT_MAX },
        { "-2147483648", INT_MIN },
        { "2147483648", std::nullopt },
    };
    for (const Row& r : rows)
        EXPECT_EQ(TryStrToInt(r.in), r.out) << r.in;
    EXPECT_EQ(StrToIntDef("x", 5), 5);
}

TEST(SysUtils, OneBasedPosAndCopy)
{
    EXPECT_EQ(Pos("GCONF", "+GCONF:1"), 2);
    EXPECT_EQ(Pos("x", "abc"), 0);
    EXPECT_EQ(Pos("", "abc"), 0);
    // Character 8 is the "1" after the colon; the count of 100 is cut to the three characters
    // left.
    EXPECT_EQ(Copy("+GCONF:1,2", 8, 100), "1,2");
    EXPECT_EQ(Copy("abc", 0, 2), "ab");
    EXPECT_EQ(Copy("abc", 4, 1), "");
    EXPECT_EQ(Copy("abc", 2, -1), "");
}

TEST(SysUtils, CaseRulesAndTrim)
{
    EXPECT_TRUE(SameText("CrLf", "CRLF"));
    EXPECT_FALSE(SameText("CR", "CRLF"));
    EXPECT_EQ(Trim("\t a b \r\n"), "a b");
    EXPECT_EQ(IntToHex(0x41, 2), "41");
    // The second argument is a least width: 0xABC keeps its three digits.
    EXPECT_EQ(IntToHex(0xABC, 2), "ABC");
}

TEST(SysUtils, SplitStringCutsAtEveryDelimiter)
{
    // N cuts give N + 1 pieces, so the four commas of ",a,,b," make five. An empty delimiter cuts
    // nothing.
    struct Case {
        const char* text;
        const char* delimiter;
        std::vector<std::string> pieces;
    } cases[] = {
        { "", ",", { "" } },
        { "a", ",", { "a" } },
        { "a,b", ",", { "a", "b" } },
        { ",a,,b,", ",", { "", "a", "", "b", "" } },
        { " a , b", ",", { " a ", " b" } },
        { "+ok=UDP,Server", "=", { "+ok", "UDP,Server" } },
        { "a<>b<>", "<>", { "a", "b", "" } },
        { "a,b", "", { "a,b" } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(plat::SplitString(c.text, c.delimiter), c.pieces) << c.text << " at " << c.delimiter;
}
