#include "platform/classes/RegExpr.h"

#include <gtest/gtest.h>

using namespace plat;

struct CountCase {
    const char* name;
    const char* pattern;
    std::string subject;
    int count;
};

void PrintTo(const CountCase& c, std::ostream* os)
{
    *os << c.name;
}

class RegExprCount : public ::testing::TestWithParam<CountCase> { };

TEST_P(RegExprCount, CountsNonOverlappingMatches)
{
    const TRegExpr re(GetParam().pattern);
    ASSERT_TRUE(re.Valid()) << re.Error();
    EXPECT_EQ(re.CountMatches(GetParam().subject), GetParam().count);
    EXPECT_EQ(re.Matches(GetParam().subject), GetParam().count > 0);
}

INSTANTIATE_TEST_SUITE_P(RegExpr, RegExprCount,
    ::testing::Values(CountCase { "NoSubject", "#", "", 0 },
        CountCase { "ProgressBar", "#", "Writing | #### |", 4 },
        CountCase { "FullBar", "#", std::string(50, '#'), 50 },
        CountCase { "NotOverlapping", "aa", "aaaaa", 2 },
        CountCase { "BytesAfterZero", "#", std::string("#\0#", 3), 2 },
        // An empty match moves on one character: one before each character and one at the end.
        CountCase { "EmptyMatches", "x*", "ab", 3 }),
    [](const auto& row) { return std::string(row.param.name); });

TEST(RegExpr, APatternThatDoesNotCompileMatchesNothing)
{
    const TRegExpr re("(#");
    EXPECT_FALSE(re.Valid());
    EXPECT_FALSE(re.Error().empty());
    EXPECT_FALSE(re.Matches("(#"));
    EXPECT_EQ(re.CountMatches("(#"), 0);
}
