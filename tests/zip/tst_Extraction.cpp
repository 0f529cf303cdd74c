// Extraction and testing: masks, options, events, ranges, damaged entries and the failure
// dialog, on archives built by the tests.

#include "ArchiveFixture.h"
#include "platform/fs/DosTime.h"
#include "platform/fs/FileSystem.h"
#include "zip/ZVException.h"
#include "zip/ZipVault.h"

#include "TestEnv.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

using namespace ziptest;

namespace {

// Builds small archives in memory through the shared fixture, opens them, and checks what
// extraction writes to the "out" folder, a stream, a buffer or a string. Most tests read one
// constant tree, so their expected names and counts depend on its entries. Mask selection and
// search records are driven by tables, where each row gives a mask, the recursion option and the
// exact joined result. The last test opens an entry with a wrong checksum to separate partial
// reads from full ones.
class Extraction : public ArchiveTest { };

// Six entries: five files and the folder sub/. The folder sub/deep has no entry of its own, and
// "readme" and "note." are there for the masks that look at extensions. Adding an entry changes
// the counts in SearchRecords and the expected strings of the Masks table.
const Archive kTree { { Entry { "a.txt", "root text" }, Entry { "readme", "no dot", 0 },
    Entry { "sub/", "", 0, 0x10 }, Entry { "sub/b.txt", Text(100) },
    Entry { "sub/deep/c.bin", std::string(5000, '\x7F'), 0 }, Entry { "note.", "trailing dot" } } };

TEST_F(Extraction, EverythingWithTheDefaultOptions)
{
    auto zv = Open(kTree);
    zv->ExtractFiles("*.*", kAllAttributes, "");
    EXPECT_EQ(Out("a.txt"), "root text");
    EXPECT_EQ(Out("readme"), "no dot");
    EXPECT_EQ(Out("sub/b.txt"), Text(100));
    // No entry names sub/deep, so extraction has to create that folder from the file's path.
    EXPECT_EQ(Out("sub/deep/c.bin"), std::string(5000, '\x7F'));
    EXPECT_TRUE(plat::DirectoryExists(dir.file("out/sub")));
    // The tree sets no times, so this is the DOS date and time the fixture gives an entry by
    // default.
    EXPECT_EQ(plat::FileAge(dir.file("out/a.txt")), 0x52A16000);
    EXPECT_EQ(zv->FailedEntryCount(), 0);
}

TEST_F(Extraction, AnEmptyArchiveDoesNothing)
{
    auto zv = Open(Archive {});
    zv->ExtractFiles("*.*", kAllAttributes, "");
    // Even the target folder is not created when there is nothing to write.
    EXPECT_FALSE(plat::DirectoryExists(dir.file("out")));
}

struct MaskCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    const char* mask;
    bool recurse;
    const char* exclusion;
    const char* expected; // files written, ";"-separated
};

class Masks : public Extraction, public ::testing::WithParamInterface<MaskCase> { };

TEST_P(Masks, SelectEntries)
{
    const auto& c = GetParam();
    auto zv = Open(kTree);
    zv->Options().SetRecurse(c.recurse);
    zv->ExtractFiles(c.mask, kAllAttributes, c.exclusion);
    std::string got;
    // A mask that selects nothing may leave no folder to list, and the result then stays empty.
    // Names come in the order of ListTree, not of the archive: "note." is the last entry but is
    // expected before "readme".
    if (plat::DirectoryExists(dir.file("out")))
        for (const auto& p : ListTree(dir.file("out")))
            if (p.back() != '/')
                got += p + ";";
    EXPECT_EQ(got, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, Masks,
    ::testing::Values(
        MaskCase { "StarDotStarTakesAll", "*.*", true, "", "a.txt;note.;readme;sub/b.txt;sub/deep/c.bin;" },
        MaskCase { "StarDotOnlyNamesWithoutExtension", "*.", true, "", "note.;readme;" },
        MaskCase { "TxtWithRecursion", "*.txt", true, "", "a.txt;sub/b.txt;" },
        MaskCase { "TxtAtTheRootOnly", "*.txt", false, "", "a.txt;" },
        MaskCase { "FolderMaskWithoutRecursion", "sub/*.txt", false, "", "sub/b.txt;" },
        MaskCase { "Exclusion", "*.*", true, "sub/*", "a.txt;note.;readme;" },
        MaskCase { "PlainNameWithoutRecursion", "sub/b.txt", false, "", "sub/b.txt;" },
        MaskCase { "MissingPlainNameDoesNothing", "nothing.txt", false, "", "" },
        MaskCase { "MissingPlainNameScanned", "nothing.txt", true, "", "" },
        MaskCase { "BackslashMask", "sub\\deep\\*", true, "", "sub/deep/c.bin;" }),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(Extraction, PropertyMasks)
{
    auto zv = Open(kTree);
    zv->FileMasks().Add("*.txt");
    zv->FileMasks().Add("readme");
    // Exclusion wins over selection: sub/b.txt matches "*.txt" and is still left out.
    zv->ExclusionMasks().Add("sub/*");
    zv->ExtractFiles();
    EXPECT_TRUE(Exists("a.txt"));
    EXPECT_TRUE(Exists("readme"));
    EXPECT_FALSE(Exists("sub/b.txt"));
    zv->FileMasks().Clear();
    // A fresh folder is needed, since "out" already holds the files of the first run.
    testenv::TempDir other;
    zv->SetBaseDir(other.path());
    zv->ExtractFiles();
    EXPECT_TRUE(ListTree(other.path()).empty()) << "an empty mask list selects nothing";
}

TEST_F(Extraction, SearchRecords)
{
    auto zv = Open(kTree);
    TZVArchiveItem F;
    ASSERT_TRUE(zv->FindFirst("sub/b.txt", F, kAllAttributes, ""));
    EXPECT_EQ(F.FileName, "b.txt");
    EXPECT_EQ(F.StoredPath, "sub/");
    EXPECT_EQ(F.UncompressedSize, static_cast<int64_t>(Text(100).size()));
    EXPECT_GT(F.CompressionRate, 50.0);
    EXPECT_FALSE(F.Encrypted);
    EXPECT_EQ(F.CRC, Crc32(Text(100)));
    // The folder entry "sub/" is found without its slash, and its stored path is empty because it
    // lies at the root.
    ASSERT_TRUE(zv->FindFirst("sub", F, 16, ""));
    EXPECT_EQ(F.FileName, "sub");
    EXPECT_EQ(F.StoredPath, "");
    int all = 0;
    for (bool found = zv->FindFirst("*", F, kAllAttributes, ""); found; found = zv->FindNext(F))
        ++all;
    EXPECT_EQ(all, 6);
    int withoutFolders = 0;
    // With no attributes asked for, the folder entry is passed over: six records become five.
    for (bool found = zv->FindFirst("*", F, 0, ""); found; found = zv->FindNext(F))
        ++withoutFolders;
    EXPECT_EQ(withoutFolders, 5);
    EXPECT_EQ(zv->FileCount(), 5);
    auto empty = Open(Archive {}, "empty.zip");
    EXPECT_FALSE(empty->FindFirst("*.*", F, kAllAttributes, ""));
}

// Names written on DOS hosts use backslashes: the search records give them with "/". Masks match
// names and folders with their case, as the file system does.
struct SearchRecordCase {
    const char* name;
    const char* mask;
    bool recurse;
    const char* expected; // StoredPath|FileName of each record found, ";"-separated
};

class SearchRecordNames : public Extraction, public ::testing::WithParamInterface<SearchRecordCase> { };

TEST_P(SearchRecordNames, PathAndName)
{
    const Archive mixed { { Entry { "Dos\\Path\\File.TXT", "one" }, Entry { "Dos\\Folder\\", "", 0, 0x10 },
        Entry { "Unix/Sub/y.TXT", "two" }, Entry { "Unix/Sub/", "", 0, 0x10 },
        Entry { "top.txt", "three" } } };
    const auto& c = GetParam();
    auto zv = Open(mixed);
    zv->Options().SetRecurse(c.recurse);
    TZVArchiveItem F;
    std::string got;
    // Records come in archive order, so the expected strings follow the entries as listed above.
    for (bool found = zv->FindFirst(c.mask, F, kAllAttributes, ""); found; found = zv->FindNext(F))
        got += F.StoredPath + "|" + F.FileName + ";";
    EXPECT_EQ(got, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, SearchRecordNames,
    ::testing::Values(SearchRecordCase { "Everything", "*", true,
                          "Dos/Path/|File.TXT;Dos/|Folder;Unix/Sub/|y.TXT;Unix/|Sub;|top.txt;" },
        SearchRecordCase { "LastPartOfABackslashName", "File.*", true, "Dos/Path/|File.TXT;" },
        SearchRecordCase { "NameInOtherCase", "file.*", true, "" },
        SearchRecordCase { "FolderWithoutRecursion", "Unix/Sub/*.TXT", false, "Unix/Sub/|y.TXT;" },
        SearchRecordCase { "FolderInOtherCase", "unix/SUB/*.TXT", false, "" },
        SearchRecordCase { "ExtensionInOtherCase", "Unix/Sub/*.txt", false, "" },
        SearchRecordCase { "FolderEntryByItsParent", "Unix/*", false, "Unix/|Sub;" },
        SearchRecordCase { "RootOnly", "*.txt", false, "|top.txt;" }),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(Extraction, ToStreamBufferAndString)
{
    auto zv = Open(kTree);
    plat::TMemoryStream m;
    zv->ExtractToStream("sub\\b.txt", m);
    EXPECT_EQ(m.DataString(), Text(100));
    char buf[10];
    // The last two arguments are the number of bytes and the offset in the unpacked data.
    zv->ExtractToBuffer("sub/b.txt", buf, 10, 100);
    EXPECT_EQ(std::string(buf, 10), Text(100).substr(100, 10));
    zv->ExtractToBuffer("sub/deep/c.bin", buf, 10, 4990); // a stored entry
    EXPECT_EQ(std::string(buf, 10), std::string(10, '\x7F'));
    // "root text" has 9 bytes, so only 4 remain from offset 5 when 10 are asked for.
    EXPECT_THROW(zv->ExtractToBuffer("a.txt", buf, 10, 5), plat::EReadError); // fewer bytes than asked
    std::string text;
    zv->ExtractToString("a.txt", text);
    EXPECT_EQ(text, "root text");
    // Caught by hand because the error code and the name in the message are checked, not just the
    // type.
    try {
        zv->ExtractToStream("missing.txt", m);
        FAIL();
    } catch (const EZVException& e) {
        EXPECT_EQ(e.NativeError(), zneEntryNotFound);
        EXPECT_NE(e.Message().find("missing.txt"), std::string::npos);
    }
}

TEST_F(Extraction, RangeRequestSkipsChecks)
{
    Entry bad { "bad.txt", Text(50) };
    // Only the recorded checksum is wrong; the data itself is intact, so the range below can be
    // compared with the real text.
    bad.crc = 12345;
    auto zv = Open(Archive { { bad } });
    char buf[10];
    // A checksum covers the whole entry, so ten bytes from its middle cannot be held against it.
    // The full extraction below does compare it, and throws.
    zv->ExtractToBuffer("bad.txt", buf, 10, 100);
    EXPECT_EQ(std::string(buf, 10), Text(50).substr(100, 10));
    plat::TMemoryStream m;
    EXPECT_THROW(zv->ExtractToStream("bad.txt", m), EZVException);
}

} // namespace
