/*
 * Pins down what an engine error carries for a native code: the message number it maps to, the
 * text, and the code itself. The text is put together from an optional component name, the message
 * with its arguments filled in, and the native code padded with zeros. One test walks the
 * code-to-message table, the next two compare whole texts with and without arguments, and the last
 * passes arguments that do not match the placeholders. The tests share no state.
 */
#include "zip/ZVException.h"

#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {

// The component is created without an owner, so the caller must free it; the tests hand it to a
// unique_ptr with ComponentDeleter.
plat::TComponent* Named(const std::string& name)
{
    auto* c = new plat::TComponent(nullptr);
    c->SetName(name);
    return c;
}

TEST(EZVException, NativeCodesMapToTheirMessages)
{
    // The map as the message side lists it: every native code 0..71 occurs exactly once.
    const std::map<int, std::vector<int>> byMessage = { { 0, { 0 } }, { 1, { 1, 2, 3, 4, 7, 16, 21, 24 } },
        { 2, { 5 } }, { 3, { 6 } }, { 4, { 8 } }, { 5, { 9, 10, 29 } },
        { 6, { 11, 12, 15, 18, 30, 31, 38, 42, 53, 54 } }, { 7, { 13, 14 } }, { 8, { 17 } },
        { 9, { 19, 23 } }, { 10, { 20 } }, { 11, { 22, 25 } }, { 12, { 33 } }, { 13, { 26 } }, { 14, { 27 } },
        { 15, { 28 } }, { 16, { 32 } }, { 17, { 34 } }, { 18, { 35 } }, { 19, { 36 } }, { 20, { 37 } },
        { 21, { 39 } }, { 22, { 40 } }, { 23, { 41, 43 } }, { 24, { 44, 45 } }, { 25, { 46 } },
        { 26, { 47 } }, { 27, { 48, 57 } }, { 28, { 49 } }, { 29, { 50 } }, { 30, { 51 } }, { 31, { 52 } },
        { 32, { 55 } }, { 33, { 56 } }, { 34, { 58, 59 } }, { 35, { 60 } }, { 36, { 61 } }, { 37, { 62 } },
        { 38, { 63, 64 } }, { 39, { 65, 66 } }, { 40, { 67 } }, { 41, { 68 } }, { 42, { 69 } },
        { 43, { 70 } }, { 44, { 71 } } };
    // The insert fails on a native code listed twice, and the final count of 72 catches a row that
    // was dropped. Adding a code to the table means raising that count too.
    std::set<int> seen;
    for (const auto& [message, natives] : byMessage)
        for (int native : natives) {
            EXPECT_EQ(ZVErrorCodeOf(native), message) << "native code " << native;
            EXPECT_TRUE(seen.insert(native).second);
            EXPECT_EQ(EZVException(native, nullptr).ErrorCode(), message);
        }
    EXPECT_EQ(seen.size(), 72u);
}

TEST(EZVException, TextCarriesNameAndZeroPaddedCode)
{
    std::unique_ptr<plat::TComponent, plat::ComponentDeleter> named(Named("N"));
    // An empty name must give the same text as no component at all, without a leading colon.
    std::unique_ptr<plat::TComponent, plat::ComponentDeleter> unnamed(Named(""));
    EXPECT_EQ(EZVException(0, nullptr).Message(), "Unknown error - Native error: 00000");
    EXPECT_EQ(EZVException(67, nullptr).Message(),
        "Invalid password. Cannot decompress encrypted file. - Native error: 00067");
    EXPECT_EQ(EZVException(55, named.get()).Message(),
        "N: Deflate64 compression method is not supported - Native error: 00055");
    EXPECT_EQ(EZVException(55, unnamed.get()).Message(),
        "Deflate64 compression method is not supported - Native error: 00055");
    // 72 is one past the last code in the table above. It falls back to message 0, yet
    // NativeError() and the text keep the number as it was given.
    const EZVException unknown(72, nullptr);
    EXPECT_EQ(unknown.ErrorCode(), 0);
    EXPECT_EQ(unknown.NativeError(), 72);
    EXPECT_EQ(unknown.Message(), "Unknown error - Native error: 00072");
    EXPECT_EQ(EZVException(71, { "a.txt" }, nullptr).Message(),
        "The local header of \"a.txt\" names another file - Native error: 00071");
    EXPECT_EQ(EZVException(70, { 12 }, nullptr).Message(),
        "Cannot decompress file: unsupported compression method 12 - Native error: 00070");
    EXPECT_EQ(EZVException(69, { "b.zip" }, nullptr).Message(),
        "Merging \"b.zip\" did not complete. The archive is unchanged - Native error: 00069");
    // Five digits are a minimum width: 67 becomes 00067, while the six digits of 123456 are not
    // cut.
    EXPECT_EQ(EZVException(123456, nullptr).Message(), "Unknown error - Native error: 123456");
}

// The name in the last check is built with an explicit length of 7, because it holds a NUL at
// which a plain C string would end.
TEST(EZVException, OnlyTheSecondConstructorFormats)
{
    EXPECT_EQ(EZVException(9, nullptr).Message(),
        "File name is blank. Specify appropriate file name - Native error: 00009");
    EXPECT_EQ(EZVException(12, nullptr).Message(), "File \"%s\" not found - Native error: 00012");
    const EZVException formatted(12, { std::string("a.zip") }, nullptr);
    EXPECT_EQ(formatted.Message(), "File \"a.zip\" not found - Native error: 00012");
    EXPECT_EQ(formatted.ErrorCode(), EZVException(12, nullptr).ErrorCode());
    EXPECT_EQ(formatted.NativeError(), 12);
    EXPECT_EQ(EZVException(34, { int64_t(10), int64_t(7) }, nullptr).Message(),
        "Invalid compressed size, rfs.size = 10, count = 7 - Native error: 00034");
    EXPECT_EQ(EZVException(61, { std::string("x") }, nullptr).Message(),
        "File name is too long: \r\n\"x\" - Native error: 00061");
    // Control bytes and NUL of a name from an archive are escaped; the table's own line break stays.
    EXPECT_EQ(EZVException(zneNameTooLong, { std::string("a\0b\r\nc\x7f", 7) }, nullptr).Message(),
        "File name is too long: \r\n\"a\\x00b\\x0D\\x0Ac\\x7F\" - Native error: 00061");
}

TEST(EZVException, ArgumentsThatDoNotFitRaiseTheFormatError)
{
    // Handlers are tried in order, so the EZVException one stands first; behind the
    // plat::Exception one it could not tell the two errors apart.
    try {
        EZVException e(12, { int64_t(5) }, nullptr);
        FAIL() << "no exception";
    } catch (const EZVException&) {
        FAIL() << "an EZVException instead of the format error";
    } catch (const plat::Exception& e) {
        EXPECT_NE(std::string(e.what()).find("invalid or incompatible"), std::string::npos);
    }
    // Too few arguments count as a mismatch as well: message 17 has two placeholders and gets one
    // value.
    EXPECT_THROW(EZVException(34, { int64_t(1) }, nullptr), plat::Exception);
}

} // namespace
