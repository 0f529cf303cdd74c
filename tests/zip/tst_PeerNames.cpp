// What other archivers write and read: a Zip64 archive behind a stub, the Unicode path field,
// and names from Unix and DOS hosts, each read as unzip and bsdtar read them.

#include "ArchiveFixture.h"

#include <filesystem>

using namespace ziptest;

namespace {

class PeerNames : public ArchiveTest { };

TEST_F(PeerNames, AZip64ArchiveBehindAStubExtractsWhole)
{
    if (!testenv::haveProgram("zip"))
        GTEST_SKIP() << "zip is not installed";
    MakeMixedTree(dir.file("src"));
    ASSERT_EQ(Shell("cd " + Quote(dir.file("src")) + " && zip -q -r -fz ../z64.zip ."), 0);
    testenv::writeFile(dir.file("stub"), "#!/bin/sh\necho self-extractor\nexit 0\n" + std::string(3000, 's'));
    ASSERT_EQ(Shell("cd " + Quote(dir.path()) + " && cat stub z64.zip > stubbed.zip"), 0);
    auto zv = OpenFile(dir.file("stubbed.zip"));
    FailureLog failures;
    failures.Attach(*zv);
    zv->ExtractFiles("*.*", kAllAttributes, "");
    EXPECT_TRUE(failures.natives.empty());
    std::string report;
    EXPECT_TRUE(SameTree(dir.file("src"), dir.file("out"), &report)) << report;
}

std::string UnicodePathField(const std::string& storedName, const std::string& utf8)
{
    return LE16(0x7075) + LE16(static_cast<uint16_t>(5 + utf8.size())) + "\x01" + LE32(Crc32(storedName))
        + utf8;
}

TEST_F(PeerNames, TheUnicodePathFieldNamesTheEntryWhileItsCrcMatches)
{
    const std::string oem = "\x82t\x82.txt"; // "été.txt" in code page 437
    Entry e { oem, "summer" };
    e.centralExtra = UnicodePathField(oem, "\xC3\xA9t\xC3\xA9-utf8.txt");
    Entry stale { "x\x82.txt", "old" };
    stale.centralExtra = UnicodePathField("renamed.txt", "stale.txt"); // belongs to another name
    const std::string bytes = Build(Archive { { e, stale } });
    testenv::writeFile(dir.file("u.zip"), bytes);
    auto zv = OpenFile(dir.file("u.zip"));
    EXPECT_EQ(Names(*zv), (std::vector<std::string> { "\xC3\xA9t\xC3\xA9-utf8.txt", "x\xC3\xA9.txt" }));
    if (testenv::haveProgram("unzip")) {
        std::string listing;
        ASSERT_EQ(Shell("unzip -Z1 " + Quote(dir.file("u.zip")), &listing), 0);
        EXPECT_NE(listing.find("\xC3\xA9t\xC3\xA9-utf8.txt"), std::string::npos) << listing;
    }
}

TEST_F(PeerNames, UnixNamesKeepTheirBytesAndDosNamesGoThroughTheOemPage)
{
    Entry unixName { "caf\xE9.txt", "latin-1 from a Unix host" };
    unixName.versionNeeded = 0x0314; // made by Unix (host 3)
    Entry dosName { "caf\x82.txt", "code page 437 from DOS" };
    dosName.versionNeeded = 0x0014; // made by MS-DOS (host 0)
    testenv::writeFile(dir.file("h.zip"), Build(Archive { { unixName, dosName } }));
    auto zv = OpenFile(dir.file("h.zip"));
    EXPECT_EQ(Names(*zv), (std::vector<std::string> { "caf\xE9.txt", "caf\xC3\xA9.txt" }));
    zv->ExtractFiles("*.*", kAllAttributes, "");
    EXPECT_EQ(Out("caf\xE9.txt"), unixName.data);
    EXPECT_EQ(Out("caf\xC3\xA9.txt"), dosName.data);
    if (testenv::haveProgram("unzip")) {
        std::string listing;
        ASSERT_EQ(Shell("unzip -Z1 " + Quote(dir.file("h.zip")), &listing), 0);
        EXPECT_NE(listing.find("caf\xE9.txt"), std::string::npos) << "unzip keeps the Unix bytes";
    }
}

} // namespace
