// The rule adding, updating, extracting and merging share for whether an incoming version
// replaces the one in place.

#include "zip/ZVReplaceRule.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

// DOS stamps hold the year in the highest bits, then month, day and time, so comparing them as
// unsigned numbers orders them by time.
constexpr uint32_t k2021 = 0x52A16000; // 2021-05-01 12:00:00
// The lowest field counts steps of two seconds, so this is 12:00:02.
constexpr uint32_t k2021Later = 0x52A16001;
// As a signed 32-bit number this would be negative and sort before k2021; the two 2044 rows catch
// such a comparison.
constexpr uint32_t k2050 = 0xC8A16000; // top bit set: newer than anything before 2044

struct ReplaceCase {
    const char* name;
    TZVOverwriteMode mode;
    uint32_t incoming;
    // Empty when the age of the version in place is unknown: omIfNewer then replaces it and
    // omIfOlder keeps it.
    std::optional<uint32_t> existing;
    bool confirm; // the user's answer when asked
    bool replaces;
};

void PrintTo(const ReplaceCase& c, std::ostream* os)
{
    *os << c.name;
}

class ReplaceRule : public ::testing::TestWithParam<ReplaceCase> { };

TEST_P(ReplaceRule, DecidesByModeAndTimesAndAsksOnlyWhenPrompting)
{
    const ReplaceCase& c = GetParam();
    int asked = 0;
    const bool replaces = IncomingReplaces(c.mode, c.incoming, c.existing, [&] {
        ++asked;
        return c.confirm;
    });
    EXPECT_EQ(replaces, c.replaces);
    // The callback must run exactly once when prompting and not at all in the other modes, even
    // where its answer would agree with the result.
    EXPECT_EQ(asked, c.mode == TZVOverwriteMode::omPrompt ? 1 : 0);
}

using M = TZVOverwriteMode;
// The prompt rows set the answer against the times: yes for an older incoming version, no for a
// newer one, so only the answer can explain the result.
INSTANTIATE_TEST_SUITE_P(Table, ReplaceRule,
    ::testing::Values(ReplaceCase { "PromptYes", M::omPrompt, k2021, k2021Later, true, true },
        ReplaceCase { "PromptNo", M::omPrompt, k2021Later, k2021, false, false },
        ReplaceCase { "AlwaysOlder", M::omAlways, k2021, k2021Later, false, true },
        ReplaceCase { "NeverNewer", M::omNever, k2021Later, k2021, true, false },
        ReplaceCase { "IfNewerNewer", M::omIfNewer, k2021Later, k2021, false, true },
        ReplaceCase { "IfNewerSame", M::omIfNewer, k2021, k2021, false, false },
        ReplaceCase { "IfNewerOlder", M::omIfNewer, k2021, k2021Later, false, false },
        ReplaceCase { "IfNewerAfter2044", M::omIfNewer, k2050, k2021, false, true },
        ReplaceCase { "IfNewerBefore2044", M::omIfNewer, k2021, k2050, false, false },
        ReplaceCase { "IfNewerUnknownAge", M::omIfNewer, k2021, std::nullopt, false, true },
        ReplaceCase { "IfOlderOlder", M::omIfOlder, k2021, k2021Later, false, true },
        ReplaceCase { "IfOlderSame", M::omIfOlder, k2021, k2021, false, false },
        ReplaceCase { "IfOlderNewer", M::omIfOlder, k2050, k2021, false, false },
        ReplaceCase { "IfOlderUnknownAge", M::omIfOlder, k2021, std::nullopt, false, false }),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
