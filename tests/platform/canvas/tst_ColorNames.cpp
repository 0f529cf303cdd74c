/*
 * Checks that colour values and their text forms convert into each other without loss. A fixed
 * table of names drives the first test, which reads and writes each entry; the later tests cover
 * numeric text, the hexadecimal form given to values without a name, and text that has to throw.
 * The tests share only this constant table, so they can run in any order.
 */
#include "platform/canvas/ColorNames.h"
#include "platform/classes/Persistent.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

using namespace plat;

namespace {

struct Named {
    const char* ident;
    // Red is the lowest byte and blue the highest of the three, so 0x0000FF is clRed and 0xFF0000
    // is clBlue.
    TColor color;
};

// The table as the class library gives it, in its order.
const std::vector<Named> kAll {
    { "clBlack", 0x000000 },
    { "clMaroon", 0x000080 },
    { "clGreen", 0x008000 },
    { "clOlive", 0x008080 },
    { "clNavy", 0x800000 },
    { "clPurple", 0x800080 },
    { "clTeal", 0x808000 },
    { "clGray", 0x808080 },
    { "clSilver", 0xC0C0C0 },
    { "clRed", 0x0000FF },
    { "clLime", 0x00FF00 },
    { "clYellow", 0x00FFFF },
    { "clBlue", 0xFF0000 },
    { "clFuchsia", 0xFF00FF },
    { "clAqua", 0xFFFF00 },
    { "clWhite", 0xFFFFFF },
    { "clMoneyGreen", 0xC0DCC0 },
    { "clSkyBlue", 0xF0CAA6 },
    { "clCream", 0xF0FBFF },
    { "clMedGray", 0xA4A0A0 },
    { "clActiveBorder", SystemColor(10) },
    { "clActiveCaption", SystemColor(2) },
    { "clAppWorkSpace", SystemColor(12) },
    { "clBackground", SystemColor(1) },
    { "clBtnFace", SystemColor(15) },
    { "clBtnHighlight", SystemColor(20) },
    { "clBtnShadow", SystemColor(16) },
    { "clBtnText", SystemColor(18) },
    { "clCaptionText", SystemColor(9) },
    { "clDefault", 0x20000000 },
    { "clGradientActiveCaption", SystemColor(27) },
    { "clGradientInactiveCaption", SystemColor(28) },
    { "clGrayText", SystemColor(17) },
    { "clHighlight", SystemColor(13) },
    { "clHighlightText", SystemColor(14) },
    { "clHotLight", SystemColor(26) },
    { "clInactiveBorder", SystemColor(11) },
    { "clInactiveCaption", SystemColor(3) },
    { "clInactiveCaptionText", SystemColor(19) },
    { "clInfoBk", SystemColor(24) },
    { "clInfoText", SystemColor(23) },
    { "clMenu", SystemColor(4) },
    { "clMenuBar", SystemColor(30) },
    { "clMenuHighlight", SystemColor(29) },
    { "clMenuText", SystemColor(7) },
    { "clNone", 0x1FFFFFFF },
    { "clScrollBar", SystemColor(0) },
    { "cl3DDkShadow", SystemColor(21) },
    { "cl3DLight", SystemColor(22) },
    { "clWindow", SystemColor(5) },
    { "clWindowFrame", SystemColor(6) },
    { "clWindowText", SystemColor(8) },
};

TEST(ColorNames, AllIdentifiersBothWays)
{
    // An entry added or dropped stops the test here, before the loop; the count at the end has to
    // change with it.
    ASSERT_EQ(kAll.size(), 52u);
    // Collects the values to show that no two names share one. With a shared value, ColorToString
    // could give back only one of the two names.
    std::set<TColor> distinct;
    for (const auto& n : kAll) {
        SCOPED_TRACE(n.ident);
        distinct.insert(n.color);
        EXPECT_EQ(ColorToString(n.color), n.ident);
        EXPECT_EQ(StringToColor(n.ident), n.color);
        // Reading ignores case: "clBtnFace" is tried again as "CLBTNFACE" and has to give the same
        // value.
        std::string upper = n.ident;
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_EQ(StringToColor(upper), n.color);
    }
    EXPECT_EQ(distinct.size(), 52u);
}

struct TextCase {
    const char* text;
    TColor color;
};

TEST(ColorNames, NumbersReadBackAndOtherValuesWriteAsHex)
{
    // Decimal and $-prefixed hexadecimal text both read, with or without leading zeros: 1193046 is
    // 0x123456. Eight F digits fill all 32 bits, which as a signed value is -1.
    for (const TextCase k :
        { TextCase { "255", clRed }, TextCase { "$FF", clRed }, TextCase { "$0000FF", clRed },
            TextCase { "$000000FF", clRed }, TextCase { "clred", clRed }, TextCase { "$abc", 0xABC },
            TextCase { "1193046", 0x123456 }, TextCase { "$FFFFFFFF", -1 }, TextCase { "-1", -1 } }) {
        SCOPED_TRACE(k.text);
        EXPECT_EQ(StringToColor(k.text), k.color);
    }
    EXPECT_EQ(ColorToString(0x123456), "$00123456");
    EXPECT_EQ(ColorToString(0xABCDEF), "$00ABCDEF");
    // A negative value is written as its 32-bit pattern, with no minus sign.
    EXPECT_EQ(ColorToString(-1), "$FFFFFFFF");
    EXPECT_EQ(StringToColor(ColorToString(0x0A0B0C)), 0x0A0B0C);
}

TEST(ColorNames, TextThatIsNoColourIsAnError)
{
    // Each text breaks a different rule: a letter too many, the "cl" prefix missing, no digit
    // after the $, a digit that is not hexadecimal, a space inside, and nine digits that need 33
    // bits.
    for (const char* bad : { "", "clRedd", "red", "$", "$G1", "12 34", "$1FFFFFFFF" }) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(StringToColor(bad), EConvertError);
    }
}

} // namespace
