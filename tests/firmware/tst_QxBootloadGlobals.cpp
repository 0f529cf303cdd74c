// Text routines shared by the bootloader component and its threads.
#include "firmware/QxBootloadGlobalsU.h"

#include <gtest/gtest.h>

TEST(QxBootloadGlobals, OwnerHeaderGivesTheDialect)
{
    // The fields come in the order info, start, stop, page size, address. Page size and address
    // stay text here, so "0x1FC00" is compared as a string.
    const TBootDialect m1284 = ParseOwnerHeader("!,*,&,256,0x1FC00");
    EXPECT_EQ(m1284.hinfo, "!");
    EXPECT_EQ(m1284.hstart, "*");
    EXPECT_EQ(m1284.hstop, "&");
    EXPECT_EQ(m1284.hpage, "256");
    EXPECT_EQ(m1284.hadr, "0x1FC00");
    EXPECT_TRUE(m1284.bOwnHeader);

    // Blanks around a field are cut off; a blank kept in hinfo, for example, would be sent along
    // in the info request.
    const TBootDialect blanks = ParseOwnerHeader(" ! , * ,&, 256 , 0x1FC00 ");
    EXPECT_EQ(blanks.hinfo, "!");
    EXPECT_EQ(blanks.hpage, "256");
    EXPECT_EQ(blanks.hadr, "0x1FC00");

    // An empty header gives the default dialect, whose start and stop characters are the reverse
    // of those above: a swap of the two shows here.
    const TBootDialect none = ParseOwnerHeader("");
    EXPECT_EQ(none.hinfo, "i");
    EXPECT_EQ(none.hstart, "&");
    EXPECT_EQ(none.hstop, "*");
    EXPECT_FALSE(none.bOwnHeader);
}

TEST(QxBootloadGlobals, InformationReplyFields)
{
    // Text before the start character is skipped. The last argument is the page size to return
    // when the reply gives no usable one.
    const TBLSINFO info = ParseInfoFields("xyz&128,7C00,atmega644p,20000000,1.0", "&", -1);
    EXPECT_EQ(info.PageSize, 128);
    EXPECT_EQ(info.BLSAddress, "7C00");
    EXPECT_EQ(info.Microcontroller, "atmega644p");
    EXPECT_EQ(info.F_CPU, "20000000");
    EXPECT_EQ(info.BLSVer, "1.0");

    EXPECT_EQ(ParseInfoFields("xyz128,7C00", "&", -1).PageSize, -1); // no start character
    EXPECT_EQ(ParseInfoFields("&abc,7C00", "&", 128).PageSize, 128); // page size not a number
    const TBLSINFO dialect = ParseInfoFields("BLS*256,0x1FC00,atmega1284p,20000000,1.1", "*", -1);
    EXPECT_EQ(dialect.PageSize, 256);
    EXPECT_EQ(dialect.Microcontroller, "atmega1284p");
    EXPECT_EQ(dialect.BLSVer, "1.1");
}

TEST(QxBootloadGlobals, ElapsedTextDropsHoursAndPadsFields)
{
    EXPECT_EQ(ElapsedText(65030), "01 m 05 s 030 ms");
    EXPECT_EQ(ElapsedText(0), "00 m 00 s 000 ms");
    EXPECT_EQ(ElapsedText(7), "00 m 00 s 007 ms");
    // One hour is 3600000 ms and falls away; 59 * 60000 + 59999 is left, which gives 59 m 59 s 999
    // ms.
    EXPECT_EQ(ElapsedText(3600000 + 59 * 60000 + 59999), "59 m 59 s 999 ms");
    EXPECT_EQ(ElapsedText(3600000 + 12), "00 m 00 s 012 ms");
}

TEST(QxBootloadGlobals, WhiteSpaceAndTrimming)
{
    EXPECT_EQ(RemoveWhiteSpace(" +o k\r\n\t\v\f\xA0"), "+ok");
    EXPECT_EQ(RemoveWhiteSpace("+ok=UDP, Server,8899\r\n\r\n"), "+ok=UDP,Server,8899");
    // Only the two ends are cut, control characters such as \x01 included.
    EXPECT_EQ(TrimReply("\r\n BLS&1,2,3 \r\n\x01"), "BLS&1,2,3");
    EXPECT_EQ(TrimReply(" \r\n"), "");
}

TEST(QxBootloadGlobals, BootloaderAddressIsHexadecimal)
{
    // Zero is the answer for text that is no address: a prefix without digits, letters beyond F,
    // or nine digits, as 0x123456789 needs 33 bits.
    struct Case {
        const char* text;
        uint32_t value;
    } cases[] = {
        { "0x1FC00", 0x1FC00 },
        { "1FC00", 0x1FC00 },
        { "$F800", 0xF800 },
        { "7c00", 0x7C00 },
        { " F800 ", 0xF800 },
        { "", 0 },
        { "0x", 0 },
        { "boot", 0 },
        { "123456789", 0 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseBootloaderAddress(c.text), c.value) << c.text;
}
