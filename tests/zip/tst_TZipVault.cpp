// The archive component: defaults, opening and closing, guards and the validity check.

#include "ArchiveFixture.h"
#include "NativeError.h"
#include "platform/fs/FileStream.h"
#include "platform/fs/FileSystem.h"
#include "zip/ZVException.h"

#include <sys/wait.h>
#include <unistd.h>

using namespace ziptest;

namespace {

// Takes a TZipVault through its states: newly made, refused while closed, open on a file, on a
// caller's stream or in memory, and closed again. The tests put small built archives in the
// fixture's dir, set a name or hand over a stream, open, and compare state, error codes and bytes
// with fixed values. NativeOf runs one call and yields the native code it failed with, so a guard
// takes one line. Name and modes are set before the open, because the open acts on them and a
// change of spanning mode is refused afterwards.
class TZipVaultTest : public ArchiveTest { };

TEST_F(TZipVaultTest, Defaults)
{
    Vault zv(new TZipVault(nullptr));
    EXPECT_EQ(zv->Zip64Mode(), TZip64Mode::zmAuto);
    EXPECT_EQ(zv->CompressionLevel(), TZVCompressionLevel::clFastest);
    EXPECT_EQ(zv->CompressionMode(), 1);
    EXPECT_EQ(zv->CompressionMethod(), 8);
    EXPECT_EQ(zv->EncryptionMethod(), TZVCryptoAlgorithm::caPkzipClassic);
    EXPECT_TRUE(zv->OpenCorruptedArchives());
    EXPECT_FALSE(zv->Active());
    EXPECT_FALSE(zv->UnicodeFilenames());
    EXPECT_FALSE(zv->ExtractCorruptedFiles());
    EXPECT_EQ(zv->SpanningMode(), TZVSpanningMode::smNone);
    EXPECT_EQ(zv->CurrentVersion(), "3.20 ");
    EXPECT_EQ(zv->Comment(), "");
}

// The mode is finer than the level, so the two do not round-trip: mode 5 reads as clNormal, and
// setting clNormal stores mode 6.
TEST_F(TZipVaultTest, CompressionModeAndLevel)
{
    Vault zv(new TZipVault(nullptr));
    EXPECT_EQ(NativeOf([&] { zv->SetCompressionMode(10); }), zneCompressionMode);
    // The refused 10 must leave the earlier value in place, here the default of 1.
    EXPECT_EQ(zv->CompressionMode(), 1);
    zv->SetCompressionMode(5);
    EXPECT_EQ(zv->CompressionLevel(), TZVCompressionLevel::clNormal);
    zv->SetCompressionLevel(zv->CompressionLevel());
    EXPECT_EQ(zv->CompressionMode(), 6);
    // Mode 0 also switches the method, from the default 8 (deflate) to 0 (stored).
    zv->SetCompressionMode(0);
    EXPECT_EQ(zv->CompressionMethod(), 0);
}

TEST_F(TZipVaultTest, OpeningAMissingFileReadOnly)
{
    Vault zv(new TZipVault(nullptr));
    zv->SetFileName(dir.file("missing.zip"));
    try {
        zv->OpenArchive(0);
        // Reached only when the open did not throw; without it a missing exception would pass
        // unnoticed.
        FAIL();
    } catch (const EZVException& e) {
        EXPECT_EQ(e.NativeError(), zneArchiveNotFound);
        EXPECT_NE(e.Message().find("missing.zip"), std::string::npos);
    }
    EXPECT_FALSE(zv->Active());
    // A failed read-only open must not leave an empty file behind under the missing name.
    EXPECT_FALSE(plat::FileExists(dir.file("missing.zip")));
    zv->SetFileName("");
    // The two overloads report a blank name with different codes, so callers can tell which kind
    // of open failed.
    EXPECT_EQ(NativeOf([&] { zv->OpenArchive(); }), zneBlankFileName);
    EXPECT_EQ(NativeOf([&] { zv->OpenArchive(0); }), zneBlankFileNameMode);
}

TEST_F(TZipVaultTest, GuardsOnAClosedArchive)
{
    Vault zv(new TZipVault(nullptr));
    TZVArchiveItem F;
    EXPECT_EQ(NativeOf([&] { zv->Size(); }), zneNotOpen);
    EXPECT_EQ(NativeOf([&] { zv->FileCount(); }), zneNotOpen);
    EXPECT_EQ(NativeOf([&] { zv->SetComment("x"); }), zneNotOpen);
    EXPECT_EQ(NativeOf([&] { zv->FindFirst("*", F, kAllAttributes, ""); }), zneNotOpen);
    EXPECT_EQ(NativeOf([&] { zv->ExtractFiles("*.*", kAllAttributes, ""); }), zneNotOpen);
    EXPECT_EQ(NativeOf([&] { zv->TestFiles(); }), zneNotOpen);
    plat::TMemoryStream m;
    EXPECT_EQ(NativeOf([&] { zv->ExtractToStream("a", m); }), zneNotOpen);
    EXPECT_EQ(NativeOf([&] { zv->IsFilePasswordValid("a", ""); }), zneNotOpen);
    // Closing is allowed in any state: neither call may throw, though nothing was ever opened.
    zv->CloseArchive();
    zv->CloseArchive();
}

TEST_F(TZipVaultTest, SpanningModeCannotChangeWhileOpen)
{
    auto zv = Open(Archive { { Entry { "a.txt", "a" } } });
    try {
        zv->SetSpanningMode(TZVSpanningMode::smSplitting);
        FAIL();
    } catch (const EZVException&) {
        // An EZVException ends in this first handler and fails the test; the refusal has to arrive
        // as a plain plat::Exception with the exact text below.
        FAIL() << "not an engine exception";
    } catch (const plat::Exception& e) {
        EXPECT_STREQ(e.what(), "Cannot set spanning mode on open archive");
    }
    zv->CloseArchive();
    // Once closed, the same change is accepted. The conflict then shows at the open, where
    // splitting onto a caller's stream fails with native code 51.
    zv->SetSpanningMode(TZVSpanningMode::smSplitting);
    EXPECT_EQ(NativeOf([&] {
        plat::TMemoryStream m;
        zv->OpenArchive(&m, true);
    }),
        51);
}

TEST_F(TZipVaultTest, ActiveAfterOpenSizeAndFileCount)
{
    // Three entries go in, but the folder "d/" (attribute 0x10, no data) is not counted, so
    // FileCount gives 2 while Size is that of the whole file.
    testenv::writeFile(dir.file("a.zip"),
        Build(Archive { { Entry { "a.txt", "a" }, Entry { "d/", "", 0, 0x10 }, Entry { "d/b", "b" } } }));
    Vault zv(new TZipVault(nullptr));
    int opened = 0;
    // The counter shows that SetActive(true) raises the event exactly once, and the sender must be
    // the component itself.
    zv->AfterOpen = [&](plat::TObject* sender) {
        EXPECT_EQ(sender, zv.get());
        ++opened;
    };
    zv->SetFileName(dir.file("a.zip"));
    zv->SetActive(true);
    EXPECT_TRUE(zv->Active());
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(zv->Size(), plat::FileSizeOf(dir.file("a.zip")));
    EXPECT_EQ(zv->FileCount(), 2);
    EXPECT_TRUE(zv->Exists());
    zv->SetActive(false);
    EXPECT_FALSE(zv->Active());
}

// Sharing is tested in two halves: with no other writer the open shuts writers out, and with a
// writer in another process it still succeeds but shuts nobody out.
TEST_F(TZipVaultTest, WriterElsewhereMakesTheOpenShareEverything)
{
    testenv::writeFile(dir.file("a.zip"), Build(Archive { { Entry { "a.txt", "a" } } }));
    {
        auto zv = OpenFile(dir.file("a.zip"), 0);
        zv->CloseArchive();
        Vault probe(new TZipVault(nullptr));
        probe->SetFileName(dir.file("a.zip"));
        probe->OpenArchive(); // nobody else writes: read-write, deny write
        // TryOpen gives nullptr instead of throwing, so a null writer is the proof that probe
        // denies writing. The block then ends probe, whose hold would otherwise stand in the way
        // of the child's open.
        std::unique_ptr<plat::TFileStream> writer(
            plat::TFileStream::TryOpen(dir.file("a.zip"), plat::fmOpenReadWrite | plat::fmShareDenyNone));
        EXPECT_EQ(writer, nullptr);
    }
    // The child reports on ready that it holds the file; the parent lets it go by closing its end
    // of release.
    int ready[2], release[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(release), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child must drop its own copy of the write end, or its read below would never see end
        // of file and waitpid would hang.
        close(release[1]);
        plat::TFileStream held(dir.file("a.zip"), plat::fmOpenReadWrite | plat::fmShareDenyNone);
        char c = 'r';
        (void)!write(ready[1], &c, 1);
        (void)!read(release[0], &c, 1);
        // _exit skips destructors and the test framework's shutdown, which belong to the parent;
        // the system closes the held file.
        _exit(0);
    }
    close(release[0]);
    char c;
    // Blocks until the child has the file open. Opening earlier could win the race and get the
    // deny-write access of the first half.
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    Vault zv(new TZipVault(nullptr));
    zv->SetFileName(dir.file("a.zip"));
    zv->OpenArchive(); // falls back to read access that shares everything
    std::unique_ptr<plat::TFileStream> writer(
        plat::TFileStream::TryOpen(dir.file("a.zip"), plat::fmOpenReadWrite | plat::fmShareDenyNone));
    EXPECT_NE(writer, nullptr);
    // This was the last write end, so the child's read returns and it exits; waitpid then reaps
    // it.
    close(release[1]);
    waitpid(child, nullptr, 0);
    close(ready[0]);
    close(ready[1]);
}

TEST_F(TZipVaultTest, CallersStreamAndMemoryArchives)
{
    plat::TMemoryStream m;
    m.LoadFromString(Build(Archive { { Entry { "a.txt", "from memory" } } }));
    Vault zv(new TZipVault(nullptr));
    // With false the stream's present content is opened; with true, further down, it is replaced
    // by a new archive.
    zv->OpenArchive(&m, false);
    std::string text;
    zv->ExtractToString("a.txt", text);
    EXPECT_EQ(text, "from memory");
    zv->CloseArchive();
    EXPECT_GT(m.Size(), 0) << "the caller's stream stays";
    zv->OpenArchive(&m, true);
    zv->CloseArchive();
    // A new archive closed without entries is just the end record, 22 bytes when it has no
    // comment.
    EXPECT_EQ(m.Size(), 22);

    zv->SetInMemory(true);
    zv->OpenArchive();
    // Leaving memory mode while open moves the archive to the named file, so it needs a name
    // first; after the refusal a second try with a name works and the archive stays open.
    EXPECT_EQ(NativeOf([&] { zv->SetInMemory(false); }), zneInMemoryNoFileName); // no file name yet
    zv->SetFileName(dir.file("from-memory.zip"));
    zv->SetInMemory(false);
    EXPECT_TRUE(zv->Active());
    zv->CloseArchive();
    EXPECT_EQ(testenv::readFile(dir.file("from-memory.zip")).size(), 22u);
    zv->SetInMemory(true);
    // Memory mode has no existing file to read, so an open with a mode is refused although a name
    // is set.
    EXPECT_EQ(NativeOf([&] { zv->OpenArchive(0); }), zneInMemoryCreateOnly);
}

TEST_F(TZipVaultTest, ValidArchiveCheck)
{
    Vault zv(new TZipVault(nullptr));
    zv->SetFileName(dir.file("missing.zip"));
    EXPECT_FALSE(zv->IsValidArchiveFile());
    testenv::writeFile(dir.file("good.zip"), Build(Archive { { Entry { "a.txt", Text(10) } } }));
    zv->SetFileName(dir.file("good.zip"));
    EXPECT_TRUE(zv->IsValidArchiveFile());
    EXPECT_FALSE(zv->Active());
    testenv::writeFile(dir.file("noise.zip"), std::string(3000, 'n'));
    zv->SetFileName(dir.file("noise.zip"));
    EXPECT_FALSE(zv->IsValidArchiveFile());
    // The CRC of 5 does not match the data, which makes this entry fail its test in the damaged
    // archive below.
    Entry bad { "b.txt", Text(10) };
    bad.crc = 5;
    std::string noEnd = Build(Archive { { Entry { "a.txt", Text(10) } } });
    // Cuts off the 22-byte end record; entries and directory stay whole, so the archive can be
    // rebuilt yet still does not count as valid.
    noEnd.resize(noEnd.size() - 22);
    testenv::writeFile(dir.file("noend.zip"), noEnd);
    zv->SetFileName(dir.file("noend.zip"));
    EXPECT_FALSE(zv->IsValidArchiveFile()) << "rebuilt: entries may be missing";
    std::string damaged = Build(Archive { { bad } });
    damaged.resize(damaged.size() - 22);
    testenv::writeFile(dir.file("damaged.zip"), damaged);
    zv->SetFileName(dir.file("damaged.zip"));
    EXPECT_FALSE(zv->IsValidArchiveFile()) << "an entry fails its test";
    // The checks must leave the component's own settings as they were, here still the defaults.
    EXPECT_TRUE(zv->OpenCorruptedArchives());
    EXPECT_EQ(zv->SpanningMode(), TZVSpanningMode::smNone);
}

TEST_F(TZipVaultTest, LoneLastVolumeOpensAndItsEntriesAskForTheirVolumes)
{
    std::string bytes = Build(Archive { { Entry { "a.txt", "a" } } });
    // Offset 4 of the end record is the number of this volume and offset 6 that of the volume
    // where the directory starts; both count from 0, so 2 means the third.
    bytes.replace(bytes.size() - 22 + 4, 2, LE16(2)); // the end record sits on the third volume
    bytes.replace(bytes.size() - 22 + 6, 2, LE16(2));
    testenv::writeFile(dir.file("part.zip"), bytes);
    Vault zv(new TZipVault(nullptr));
    zv->SetFileName(dir.file("part.zip"));
    // No volume files beside it: the other volumes are on other disks, which nobody inserts.
    zv->OpenArchive(0);
    // Nobody set this mode; the open derived it from the volume numbers in the end record.
    EXPECT_EQ(zv->SpanningMode(), TZVSpanningMode::smSpanning);
    int native = 0;
    zv->OnProcessFileFailure = [&](plat::TObject*, const std::string&, TZVProcessOperation, int n, int,
                                   const std::string&, TZVAction& action) {
        native = n;
        // Aborting ends the run at the first failure, so native keeps the code of the entry whose
        // volume could not be had.
        action = TZVAction::fxaAbort;
    };
    zv->TestFiles("*.*", kAllAttributes, "");
    EXPECT_EQ(native, zneVolumeCancelled);
}

} // namespace
