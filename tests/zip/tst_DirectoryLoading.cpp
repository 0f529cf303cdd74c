// Loading the central directory: end records, Zip64, comments, stubs, names, and the rebuild
// from local headers when the directory cannot be read.

#include "ArchiveFixture.h"
#include "RawRecords.h"
#include "platform/fs/CodePage.h"
#include "platform/fs/FileSystem.h"
#include "zip/ZVException.h"

#include <cstdio>
#include <filesystem>

using namespace ziptest;

namespace {

// Opens archives with varied end records, Zip64 structures, comments, stubs and names, and checks
// which entries are found, what they extract to, or which native code the opening fails with. Two
// routes are exercised: reading the central directory, and rebuilding it from local headers when
// that is impossible. OpenNative writes raw bytes to x.zip and turns the outcome into a code; its
// flag decides whether the rebuild may be tried or the first fault is reported. Many tests patch
// bytes at distances counted from the end of the file, which relies on a 22-byte end record with
// no comment behind it.
uint32_t GetLE32Of(const std::string& s, size_t at)
{
    return static_cast<uint8_t>(s[at]) | static_cast<uint8_t>(s[at + 1]) << 8
        | static_cast<uint8_t>(s[at + 2]) << 16
        | static_cast<uint32_t>(static_cast<uint8_t>(s[at + 3])) << 24;
}

class DirectoryLoading : public ArchiveTest {
protected:
    // Returns 0 when the archive opens, otherwise the code of the exception. The written x.zip
    // stays in the folder, so a caller can open it again for closer checks.
    int OpenNative(const std::string& bytes, bool openCorrupted = true)
    {
        testenv::writeFile(dir.file("x.zip"), bytes);
        Vault zv(new TZipVault(nullptr));
        zv->SetFileName(dir.file("x.zip"));
        // Set before opening, because it governs what OpenArchive does about a damaged directory.
        zv->SetOpenCorruptedArchives(openCorrupted);
        try {
            zv->OpenArchive(0);
        } catch (const EZVException& e) {
            // A failed opening must not leave the vault half open.
            EXPECT_FALSE(zv->Active());
            return e.NativeError();
        }
        return 0;
    }
};

TEST_F(DirectoryLoading, NewEmptyArchiveIsTheEndRecordAlone)
{
    Vault zv(new TZipVault(nullptr));
    zv->SetFileName(dir.file("new.zip"));
    zv->OpenArchive();
    EXPECT_TRUE(zv->Active());
    zv->CloseArchive();
    // Four signature bytes and 18 zeros make the 22-byte end record: no entries, no directory, no
    // comment.
    EXPECT_EQ(testenv::readFile(dir.file("new.zip")), std::string("PK\x05\x06", 4) + std::string(18, '\0'));
    if (testenv::haveProgram("/usr/bin/python3")) {
        // The script exits with the number of names, so 0 means Python both accepted the file and
        // found it empty; an exception would also give a nonzero exit.
        EXPECT_EQ(Shell("/usr/bin/python3 -c 'import zipfile,sys; "
                        "sys.exit(len(zipfile.ZipFile(sys.argv[1]).namelist()))' "
                      + Quote(dir.file("new.zip"))),
            0);
    }
}

TEST_F(DirectoryLoading, NewArchiveBehindAStub)
{
    testenv::writeFile(dir.file("stub.bin"), std::string(1000, 'S'));
    Vault zv(new TZipVault(nullptr));
    zv->SetFileName(dir.file("sfx.zip"));
    // The stub has to be named before opening, as that is when the new file is created.
    zv->SetSFXStub(dir.file("stub.bin"));
    zv->OpenArchive();
    zv->CloseArchive();
    const std::string bytes = testenv::readFile(dir.file("sfx.zip"));
    // 1000 bytes of stub and a 22-byte end record.
    ASSERT_EQ(bytes.size(), 1022u);
    EXPECT_EQ(bytes.substr(0, 1000), std::string(1000, 'S'));
    // The directory offset sits 16 bytes into the end record, at 1000 + 16. It counts the stub,
    // although the directory itself is empty.
    EXPECT_EQ(bytes.substr(1016, 4), LE32(1000)); // offsetStartDir
}

TEST_F(DirectoryLoading, LongestCommentIsReadWhole)
{
    // 65535 is the largest length the 16-bit comment field can hold, which puts the real end
    // record 65557 bytes before the end of the file.
    std::string comment(65535, 'c');
    // The false signature lies nearer to the end than the real one, so a backward search meets it
    // first and must reject it. Replacing four bytes by four keeps the length at its maximum.
    comment.replace(100, 4, std::string("PK\x05\x06", 4)); // a false end record inside the comment
    auto zv = Open(Archive { { Entry { "a.txt", "x" } }, comment });
    EXPECT_EQ(zv->Comment(), comment);
    EXPECT_EQ(Names(*zv), (std::vector<std::string> { "a.txt" }));
}

TEST_F(DirectoryLoading, TinyOrForeignStreamsHaveNoLocalHeader)
{
    EXPECT_EQ(OpenNative(""), zneNoLocalHeader);
    // The signature is right, but ten bytes cannot hold an end record.
    EXPECT_EQ(OpenNative("PK\x05\x06 short"), zneNoLocalHeader);
    EXPECT_EQ(OpenNative(std::string(5000, 'z')), zneNoLocalHeader);
    // The same bytes as above give another code: without permission to rebuild, the missing end
    // record is the final answer, while with it the search goes on and finds no local header
    // either.
    EXPECT_EQ(OpenNative(std::string(5000, 'z'), false), zneNoEndRecord);
}

TEST_F(DirectoryLoading, CountMarkerWithoutZip64IsRebuilt)
{
    Entry e { "a.txt", "aaa" };
    // Entry comments exist only in the central directory, which makes this one a marker for how
    // the entry was loaded.
    e.comment = "entry comment";
    Archive a { { e, Entry { "b.txt", "bbb" } } };
    // 0xFFFF says that the real count is in a Zip64 record, and this archive has none.
    a.endCount = 0xFFFF;
    auto zv = Open(a);
    EXPECT_EQ(Names(*zv), (std::vector<std::string> { "a.txt", "b.txt" }));
    TZVArchiveItem F;
    ASSERT_TRUE(zv->FindFirst("a.txt", F, kAllAttributes, ""));
    EXPECT_EQ(F.Comment, "") << "rebuilt from the local header, which has no comment";
}

TEST_F(DirectoryLoading, Zip64EndRecordsAndFields)
{
    Entry big { "z.txt", Text(100) };
    big.zip64 = true;
    Entry onlyComp { "c.txt", Text(50) };
    onlyComp.compSize = 0xFFFFFFFF;
    // A Zip64 field (id 1) holds values only for sizes marked 0xFFFFFFFF. Here that is the
    // compressed size alone, so its 8 bytes must not be taken for the uncompressed size, which
    // stays in its 32-bit field.
    onlyComp.centralExtra = LE16(1) + LE16(8) + LE64(Deflate(Text(50)).size());
    Archive a { { big, onlyComp } };
    a.zip64End = true;
    auto zv = Open(a);
    EXPECT_EQ(Names(*zv), (std::vector<std::string> { "z.txt", "c.txt" }));
    TZVArchiveItem F;
    ASSERT_TRUE(zv->FindFirst("c.txt", F, kAllAttributes, ""));
    EXPECT_EQ(F.CompressedSize, static_cast<int64_t>(Deflate(Text(50)).size()));
    EXPECT_EQ(F.UncompressedSize, static_cast<int64_t>(Text(50).size()));
    zv->ExtractFiles("*.*", kAllAttributes, "");
    EXPECT_EQ(Out("z.txt"), Text(100));
    EXPECT_EQ(Out("c.txt"), Text(50));
}

TEST_F(DirectoryLoading, Zip64LocatorWithoutRecord)
{
    Archive a { { Entry { "a.txt", "x" } } };
    a.zip64End = true;
    std::string bytes = Build(a);
    // Counted back from the end: 22 bytes of end record, 20 of locator and 56 of Zip64 end record,
    // so the record starts 98 bytes before the end.
    const size_t record = bytes.size() - 22 - 20 - 56;
    // Breaks the record's signature while the locator still points at it.
    bytes[record] = 'X';
    EXPECT_EQ(OpenNative(bytes), zneNoZip64EndRecord);
    std::string farAway = Build(a);
    // The record's offset is the 8-byte value at position 8 of the locator.
    farAway.replace(
        farAway.size() - 22 - 20 + 8, 8, LE64(0x7FFFFFFFFFFFull)); // the locator points past the end
    EXPECT_EQ(OpenNative(farAway), 0) << "the record right before the locator is taken";
    // With the record before the locator broken too, neither way of finding it is left.
    farAway[record] = 'X';
    EXPECT_EQ(OpenNative(farAway), zneNoZip64EndRecord);
}

// The last central header's name ends in the Zip64 locator's signature, and its comment fills
// the 16 bytes up to the end record: the bytes before the end record look like a locator. Only a
// locator whose fields make sense and that leads to a Zip64 end record counts; otherwise an end
// record that needs no Zip64 value is read alone. Written field by field; what unzip, 7z and
// Python's zipfile answer is printed beside.
struct StrayLocatorCase {
    const char* name;
    std::string fields; // the 16 bytes behind the signature: its volume, the record's offset, volumes
    uint16_t endCount; // 0xFFFF: the end record needs the Zip64 record
    int native; // of the opening
};

// The second and third rows share the same locator fields and differ only in the count. A stray
// locator is ignored when the end record is complete by itself, and is an error when the end
// record depends on Zip64.
const StrayLocatorCase kStrayLocators[] = {
    { "unsound fields", LE32(0xCAFE) + LE64(0x1234) + LE32(0), 1, 0 },
    { "sound fields leading to no record", LE32(0) + LE64(0x10) + LE32(1), 1, 0 },
    { "no record where the end record needs one", LE32(0) + LE64(0x10) + LE32(1), 0xFFFF,
        zneNoZip64EndRecord },
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second test base
// class beside the one DirectoryLoading already has.
class StrayLocator : public DirectoryLoading, public ::testing::WithParamInterface<StrayLocatorCase> { };

TEST_P(StrayLocator, IsTakenOnlyWhenItLeadsToARecord)
{
    const StrayLocatorCase& c = GetParam();
    const std::string name = std::string("stray-PK\x06\x07", 10), data = "behind a stray locator";
    const std::string bytes = raw::StrayLocator(c.fields, c.endCount);
    // Makes sure the built bytes really have a locator signature 22 + 20 bytes before the end;
    // otherwise the cases would prove nothing.
    ASSERT_EQ(bytes.substr(bytes.size() - 22 - 20, 4), LE32(0x07064b50));
    EXPECT_EQ(OpenNative(bytes), c.native);
    if (c.native == 0) {
        // Opens the x.zip that OpenNative has just left behind.
        auto zv = OpenFile(dir.file("x.zip"));
        // The right names alone would not do, as a rebuild could find them too; the directory
        // itself must have been read.
        EXPECT_FALSE(zv->DirectoryRebuilt());
        EXPECT_EQ(Names(*zv), (std::vector<std::string> { name }));
        zv->ExtractFiles("*.*", kAllAttributes, "");
        EXPECT_EQ(zv->FailedEntryCount(), 0);
        EXPECT_EQ(Out(name), data);
    }
    const std::string arc = Quote(dir.file("x.zip"));
    // For information only: the exit codes of other programs are printed and never fail the test.
    for (const auto& [program, command] :
        { std::pair { "unzip", "unzip -tqq " + arc }, std::pair { "7z", "7z t -bd " + arc },
            std::pair { "/usr/bin/python3",
                "/usr/bin/python3 -c 'import zipfile,sys; zipfile.ZipFile(sys.argv[1]).testzip()' " + arc } })
        if (testenv::haveProgram(program))
            std::printf("    %s: %s exits %d\n", c.name, program, Shell(command + " >/dev/null 2>&1"));
}

INSTANTIATE_TEST_SUITE_P(Table, StrayLocator, ::testing::ValuesIn(kStrayLocators), [](const auto& row) {
    // Test names may hold only letters, digits and underscores, so "unsound fields" becomes
    // "unsound_fields". The cast matters because isalnum is undefined for negative values.
    std::string n = row.param.name;
    std::replace_if(
        n.begin(), n.end(), [](char ch) { return !isalnum(static_cast<unsigned char>(ch)); }, '_');
    return n;
});

TEST_F(DirectoryLoading, RewritingTheDirectoryLeavesNothingOfTheOld)
{
    Archive a { { Entry { "a.txt", Text(10) }, Entry { "b/", "", 0, 0x10 } } };
    a.zip64End = true;
    testenv::writeFile(dir.file("rw.zip"), Build(a));
    auto zv = OpenFile(dir.file("rw.zip"), 0x22);
    zv->SetComment("new comment");
    zv->CloseArchive();
    Archive expected = a;
    // The rewritten directory needs no Zip64 records, so 56 + 20 bytes go and 11 bytes of comment
    // come: the file must end up 65 bytes shorter. Comparing whole files shows any old bytes left
    // at the end.
    expected.zip64End = false;
    expected.comment = "new comment";
    EXPECT_EQ(testenv::readFile(dir.file("rw.zip")), Build(expected));
}

TEST_F(DirectoryLoading, DamagedCountsAndSizes)
{
    Entry huge { "h.txt", "x" };
    // The compressed size claims far more data than the file has. Strict opening refuses the
    // archive, tolerant opening accepts it.
    huge.compSize = 0x7FFFFFFF;
    EXPECT_EQ(OpenNative(Build(Archive { { huge } }), false), zneArchiveDamaged);
    EXPECT_EQ(OpenNative(Build(Archive { { huge } }), true), 0);
    Archive many { { Entry { "a.txt", "x" } } };
    std::string bytes = Build(many);
    // Replaces both 16-bit counts, at 8 and 10 in the end record. A central header takes at least
    // 46 bytes, so 60000 of them would need 2760000.
    bytes.replace(bytes.size() - 22 + 8, 4, LE16(60000) + LE16(60000)); // more entries than bytes for them
    EXPECT_EQ(OpenNative(bytes, false), zneArchiveDamaged);
    testenv::writeFile(dir.file("many.zip"), bytes);
    auto zv = OpenFile(dir.file("many.zip"));
    EXPECT_EQ(Names(*zv), (std::vector<std::string> { "a.txt" })) << "rebuilt";
}

TEST_F(DirectoryLoading, NameForms)
{
    std::string oem = plat::AnsiToOem("\xF8\xED\x9A"); // "říš" as an old DOS archiver stores it
    Entry dos { "dos-" + oem + ".txt", "d" };
    Entry utf8 { "utf8-kůň.txt", "u" };
    // Bit 0x800 declares the name to be UTF-8.
    utf8.flags = 0x800;
    // UTF-8 bytes without the flag must still come through unchanged, although the equally
    // unflagged name in dos is read as OEM.
    Entry unflagged { "unix-日本.txt", "n" };
    Entry unicode { "stored.txt", "x" };
    // The field's 12 bytes are the 4 of "NUCX", a 4-byte count of 2, and two UTF-16 units, 0x00E9
    // and 0x0041. They give "éA", which replaces the stored name.
    unicode.centralExtra = LE16(0x554E) + LE16(12) + "NUCX" + LE32(2) + LE16(0x00E9) + LE16(0x0041);
    Entry tooLong { "kept.txt", "y" };
    // The count claims 50 units where the field has room for two, so the field is ignored and the
    // stored name stays.
    tooLong.centralExtra = LE16(0x554E) + LE16(12) + "NUCX" + LE32(50) + LE16(0x00E9) + LE16(0x0041);
    auto zv = Open(Archive { { dos, utf8, unflagged, unicode, tooLong } });
    EXPECT_EQ(Names(*zv),
        (std::vector<std::string> { "dos-říš.txt", "utf8-kůň.txt", "unix-日本.txt", "éA", "kept.txt" }));
    // Closes the archive before a second vault opens the same a.zip.
    zv.reset();
    Vault ansi(new TZipVault(nullptr));
    // Set before opening; the same stored bytes are now decoded as ANSI, which gives a different
    // name from the one above.
    ansi->Options().SetOEMFileNames(false);
    ansi->SetFileName(dir.file("a.zip"));
    ansi->OpenArchive(0);
    EXPECT_EQ(Names(*ansi)[0], "dos-" + plat::AnsiToUtf8(oem) + ".txt");
}

TEST_F(DirectoryLoading, SelfExtractingLayoutsBuilt)
{
    const std::string stub(3000, '\x90');
    for (bool absolute : { true, false }) {
        // Both layouts are tried under both extensions, so finding the stub cannot hinge on the
        // name ending in .exe.
        for (const char* name : { "sfx.exe", "sfx.bin" }) {
            Archive a { { Entry { "a.txt", Text(5) }, Entry { "b.txt", Text(7), 0 } }, "", stub, absolute };
            auto zv = Open(a, name);
            // A fresh target for each combination keeps files of an earlier one from hiding a
            // failure.
            testenv::TempDir out;
            zv->SetBaseDir(out.path());
            zv->ExtractFiles("*.*", kAllAttributes, "");
            EXPECT_EQ(testenv::readFile(out.file("a.txt")), Text(5)) << name << absolute;
            EXPECT_EQ(testenv::readFile(out.file("b.txt")), Text(7)) << name << absolute;
        }
    }
}

// Zip64 offsets behind a stub (as "zip -fz" writes them and "cat stub" puts them) move past the
// stub as the 32-bit ones do.
TEST_F(DirectoryLoading, Zip64LayoutsBehindAStub)
{
    const std::string stub(4096, 'S');
    for (bool absolute : { true, false }) {
        SCOPED_TRACE(absolute ? "offsets count the stub" : "offsets count from the archive");
        Entry a { "a.txt", Text(5) }, b { "b.bin", std::string(3000, 'b'), 0 };
        // Both entries carry Zip64 fields, so the second one's offset, which is not zero within
        // the archive, is tested too.
        a.zip64 = b.zip64 = true;
        Archive arc { { a, b }, "", stub, absolute };
        arc.zip64End = true;
        auto zv = Open(arc, "z64.exe");
        FailureLog failures;
        failures.Attach(*zv);
        zv->TestFiles("*.*", kAllAttributes, "");
        EXPECT_TRUE(failures.natives.empty());
        testenv::TempDir out;
        zv->SetBaseDir(out.path());
        zv->ExtractFiles("*.*", kAllAttributes, "");
        EXPECT_EQ(testenv::readFile(out.file("a.txt")), Text(5));
        EXPECT_EQ(testenv::readFile(out.file("b.bin")), std::string(3000, 'b'));
    }
}

TEST_F(DirectoryLoading, SelfExtractingLayoutsWithInfoZip)
{
    if (!testenv::haveProgram("zip"))
        GTEST_SKIP() << "zip is not installed";
    MakeMixedTree(dir.file("src"));
    ASSERT_EQ(
        Shell("cd " + Quote(dir.file("src")) + " && zip -q -r ../plain.zip . && zip -q -r -fz ../z64.zip ."),
        0);
    std::string stub(20000, '\0');
    for (size_t i = 0; i < stub.size(); ++i)
        stub[i] = static_cast<char>(i * 7);
    // A search for the first local header must not stop at this signature at 5000, since the
    // archive starts at 20000.
    stub.replace(5000, 4, std::string("PK\x03\x04", 4)); // a stub may hold the signature itself
    testenv::writeFile(dir.file("stub"), stub);
    // cat.exe keeps offsets that count from the archive, zip -A rewrites those of adjusted.exe to
    // count the stub, and cat64.exe has unadjusted offsets with Zip64 records.
    ASSERT_EQ(Shell("cd " + Quote(dir.path())
                  + " && cat stub plain.zip > cat.exe && cp cat.exe adjusted.exe && zip -q -A adjusted.exe"
                    " && cat stub z64.zip > cat64.exe"),
        0);
    for (const char* name : { "cat.exe", "adjusted.exe", "cat64.exe" }) {
        auto zv = OpenFile(dir.file(name));
        testenv::TempDir out;
        zv->SetBaseDir(out.path());
        zv->ExtractFiles("*.*", kAllAttributes, "");
        std::string report;
        EXPECT_TRUE(SameTree(dir.file("src"), out.path(), &report)) << name << "\n" << report;
    }
}

TEST_F(DirectoryLoading, TruncatedArchiveIsRebuiltAndExtractsWhatIsIntact)
{
    if (!testenv::haveProgram("zip"))
        GTEST_SKIP() << "zip is not installed";
    MakeMixedTree(dir.file("src"));
    ASSERT_EQ(
        Shell("cd " + Quote(dir.file("src")) + " && zip -q -r -D ../whole.zip . -x 'sub/deeper/zero.bin'"),
        0);
    const std::string whole = testenv::readFile(dir.file("whole.zip"));
    // The directory offset is at 16 in the end record, which is the last 22 bytes because the
    // archive has no comment.
    const size_t dirStart = GetLE32Of(whole, whole.size() - 22 + 16);
    // Cut inside the central directory: every entry is intact and comes out, but nothing says
    // that they are all there, so the archive fails as damaged.
    testenv::writeFile(dir.file("cut.zip"), whole.substr(0, dirStart + 30));
    auto zv = OpenFile(dir.file("cut.zip"));
    FailureLog failures;
    failures.Attach(*zv);
    zv->ExtractFiles("*.*", kAllAttributes, "");
    // No entry fails; the single code is for the archive as a whole.
    EXPECT_EQ(failures.natives, (std::vector<int> { zneArchiveDamaged }));
    // zero.bin was left out of the archive, so it must leave the source tree before the two are
    // compared.
    std::filesystem::remove(dir.file("src/sub/deeper/zero.bin"));
    for (const char* folder : { "empty_folder" })
        std::filesystem::remove(dir.file(std::string("src/") + folder)); // no folder entries with -D
    std::string report;
    EXPECT_TRUE(SameTree(dir.file("src"), dir.file("out"), &report)) << report;
    zv.reset();
    // Cut inside the last entry's data: that entry fails, the others come out.
    testenv::writeFile(dir.file("cut2.zip"), whole.substr(0, dirStart - 10));
    auto zv2 = OpenFile(dir.file("cut2.zip"));
    FailureLog failures2;
    failures2.Attach(*zv2);
    testenv::TempDir out2;
    zv2->SetBaseDir(out2.path());
    zv2->ExtractFiles("*.*", kAllAttributes, "");
    // The cut entry is reported first, then the archive as a whole.
    EXPECT_EQ(failures2.natives, (std::vector<int> { zneEntryDamaged, zneArchiveDamaged }));
    // One item fewer than in the first extraction, which is the entry that was cut.
    EXPECT_EQ(ListTree(out2.path()).size() + 1, ListTree(dir.file("out")).size());
}

TEST_F(DirectoryLoading, RebuildTakesDataDescriptorsAndTellsFoldersFromEmptyFiles)
{
    // A data descriptor puts sizes and CRC behind the data, so the rebuild cannot count on the
    // local header for them.
    Entry dd { "dd.txt", Text(40), 8, 0x20, 0, 0x6000, 0x52A1, 20, "", true };
    // Both have no data, and attributes such as 0x10 are kept only in the central directory. The
    // trailing slash is what tells the folder from the empty file in a local header.
    Archive a { { dd, Entry { "empty.txt", "", 0 }, Entry { "folder/", "", 0, 0x10 } } };
    std::string bytes = Build(a);
    // The central directory is still in the file, but without the end record nothing points to it.
    bytes.resize(bytes.size() - 22); // no end record: rebuilt
    testenv::writeFile(dir.file("r.zip"), bytes);
    auto zv = OpenFile(dir.file("r.zip"));
    zv->ExtractFiles("*.*", kAllAttributes, "");
    EXPECT_EQ(Out("dd.txt"), Text(40));
    EXPECT_TRUE(plat::FileExists(dir.file("out/empty.txt")));
    EXPECT_TRUE(plat::DirectoryExists(dir.file("out/folder")));
}

TEST_F(DirectoryLoading, RebuildSkipsUnusableLocalHeaders)
{
    Entry longExtra { "x.txt", "x" };
    longExtra.localExtra = LE16(0x7777) + LE16(257) + std::string(257, 'e'); // 261 bytes
    Entry tooBig { "y.txt", "y", 0 };
    // 0x10000000 is 268435456 bytes, far past the end of this small file.
    tooBig.compSize = 0x10000000;
    // The order matters: ok.txt has to come after y.txt to fall inside the data y.txt claims.
    Archive a { { longExtra, tooBig, Entry { "ok.txt", "ok" } } };
    std::string bytes = Build(a);
    bytes.resize(bytes.size() - 22);
    testenv::writeFile(dir.file("r.zip"), bytes);
    auto zv = OpenFile(dir.file("r.zip"));
    // y.txt claims data past the end: it stays as a cut entry that fails, and the bytes behind
    // its header count as its data, so ok.txt's header inside them is no entry. x.txt's header
    // passed over is an entry lost: the archive fails as damaged too.
    EXPECT_EQ(Names(*zv), (std::vector<std::string> { "y.txt" }));
    FailureLog failures;
    failures.Attach(*zv);
    zv->TestFiles("*.*", kAllAttributes, "");
    EXPECT_EQ(failures.natives, (std::vector<int> { zneEntryDamaged, zneArchiveDamaged }));
}

} // namespace
