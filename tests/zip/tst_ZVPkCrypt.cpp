/*
 * Tests the traditional ZIP encryption, whose three keys are set from the password and advance
 * with each byte processed. Every independent pass therefore needs freshly initialised keys, while
 * a pass split over several calls must keep the same ones. The password check runs on headers
 * built here with the same byte routine.
 */
#include "zip/ZVPkCrypt.h"

#include "platform/fs/Stream.h"

#include <gtest/gtest.h>

TEST(ZVPkCrypt, EmptyPasswordKeepsTheInitialKeys)
{
    TZVPkKeys k;
    k.key0 = 1;
    PkInitKeys("", k);
    EXPECT_EQ(k.key0, 0x12345678u);
    EXPECT_EQ(k.key1, 0x23456789u);
    EXPECT_EQ(k.key2, 0x34567890u);
}

TEST(ZVPkCrypt, EncryptThenDecryptRestoresAndSplitsAgree)
{
    std::string plain;
    for (int i = 0; i < 1000; ++i)
        plain += static_cast<char>(i * 31);
    for (const std::string password : { "secret", "p\xE4ssw\xF6rd", "" }) {
        TZVPkKeys enc, dec, split;
        PkInitKeys(password, enc);
        PkInitKeys(password, split);
        std::string a = plain, b = plain;
        PkEncryptRange(a.size(), 0, reinterpret_cast<uint8_t*>(a.data()), enc);
        PkEncryptRange(300, 0, reinterpret_cast<uint8_t*>(b.data()), split);
        // The second argument is the offset into the buffer; the keys carry on from the first 300
        // bytes, so both calls together equal one call over 1000.
        PkEncryptRange(700, 300, reinterpret_cast<uint8_t*>(b.data()), split);
        EXPECT_EQ(a, b);
        EXPECT_NE(a, plain);
        PkInitKeys(password, dec);
        PkDecryptBuffer(reinterpret_cast<uint8_t*>(a.data()), a.size(), dec);
        EXPECT_EQ(a, plain);
    }
}

TEST(ZVPkCrypt, PasswordBytesAreUsedAsStored)
{
    TZVPkKeys latin, utf8;
    PkInitKeys("\xE9", latin);
    PkInitKeys("\xC3\xA9", utf8);
    EXPECT_NE(latin.key0, utf8.key0);
}

namespace {

std::string Header(const std::string& password, uint8_t check)
{
    TZVPkKeys k;
    PkInitKeys(password, k);
    // Ten filler bytes, a zero and the check byte make the 12-byte header, with the check byte
    // enciphered last.
    std::string h = "abcdefghij";
    h += '\0';
    h += static_cast<char>(check);
    for (char& c : h)
        c = static_cast<char>(PkEncryptByte(static_cast<uint8_t>(c), k));
    return h;
}

bool Check(
    const std::string& header, const std::string& password, uint32_t crc, uint16_t time, uint16_t flags)
{
    plat::TMemoryStream m;
    m.LoadFromString(header);
    TZVPkKeys k;
    return CheckPkPassword(m, password, k, crc, time, flags);
}

} // namespace

TEST(ZVPkCrypt, CheckByteComesFromCrcOrFromTimeWithDataDescriptor)
{
    const std::string byCrc = Header("pw", 0xAB);
    EXPECT_TRUE(Check(byCrc, "pw", 0xAB000000, 0x1234, 0));
    EXPECT_FALSE(Check(byCrc, "wrong", 0xAB000000, 0x1234, 0));
    const std::string byTime = Header("pw", 0x12);
    EXPECT_TRUE(Check(byTime, "pw", 0xAB000000, 0x1234, 8));
    // Without flag 8 the top byte of the CRC, 0xAB, is expected, so a header holding the time's
    // top byte, 0x12, fails.
    EXPECT_FALSE(Check(byTime, "pw", 0xAB000000, 0x1234, 0));
    EXPECT_FALSE(Check(byTime.substr(0, 11), "pw", 0, 0x1234, 8)); // a short header never passes
}
