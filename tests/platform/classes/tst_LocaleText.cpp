// Locale-following text routines: case-blind comparison beyond ASCII and fixed-point numbers.
#include "platform/classes/LocaleText.h"

#include <gtest/gtest.h>

TEST(LocaleText, SameTextIgnoresCaseOfEveryLetter)
{
    EXPECT_TRUE(plat::AnsiSameText("BLSm644p.hex", "blsm644P.HEX"));
    EXPECT_TRUE(plat::AnsiSameText("Zählwerk.bin", "ZÄHLWERK.BIN"));
    EXPECT_TRUE(plat::AnsiSameText("", ""));
    EXPECT_FALSE(plat::AnsiSameText("Zählwerk.bin", "Zahlwerk.bin"));
    EXPECT_FALSE(plat::AnsiSameText("a.bin", "a.bin "));
}

TEST(LocaleText, FixedPointUsesTheSystemSeparator)
{
    const std::string sep = plat::DecimalSeparator();
    ASSERT_FALSE(sep.empty());
    EXPECT_EQ(plat::FormatFixed(46.5178), "46" + sep + "52");
    EXPECT_EQ(plat::FormatFixed(100.0), "100" + sep + "00");
    EXPECT_EQ(plat::FormatFixed(0.125, 1), "0" + sep + "1");
    EXPECT_EQ(plat::FormatFixed(7.0, 0), "7");
}
