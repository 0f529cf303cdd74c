// Adding entries under new names through the archive component: disk scans, streams, buffers
// and strings into file, memory and caller-stream archives, the overwrite rule's answers that
// keep the old entry, and what a failed, aborted or cancelled commit leaves behind.

#include "ArchiveFixture.h"
#include "GeneratedStream.h"
#include "platform/fs/DosTime.h"
#include "platform/fs/FileStream.h"
#include "zip/ZVException.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/types.h>
#include <unistd.h>

using namespace ziptest;
namespace fs = std::filesystem;

namespace {

// Fixture for the adding tests. A test usually writes through a component in an inner block, whose
// end destroys the component and closes the archive, and then opens the file anew, so that the
// checks read what reached the disk and not the writer's own state.
class AddingTest : public ArchiveTest {
protected:
    // A component on a new or existing archive file, opened for writing.
    Vault Writable(const std::string& path, uint8_t mode = 6)
    {
        // The name has to be set before OpenArchive, which is called here without a stream and
        // takes the file from it.
        Vault zv(new TZipVault(nullptr));
        zv->SetFileName(path);
        zv->SetCompressionMode(mode);
        zv->OpenArchive();
        return zv;
    }
    // Extracts every entry of the archive into a fresh folder and answers it.
    std::string ExtractAll(const std::string& archive, const std::string& into)
    {
        // Files left from an earlier round would show up as differences in a tree comparison, or
        // hide an entry that was not extracted.
        fs::remove_all(into);
        fs::create_directories(into);
        Vault zv = OpenFile(archive);
        zv->SetBaseDir(into);
        zv->ExtractFiles("*", kAllAttributes, "");
        // Extraction can go on past a failed entry and count it, so the count is checked here. As
        // an EXPECT it still lets the caller compare what did come out.
        EXPECT_EQ(zv->FailedEntryCount(), 0);
        return into;
    }
    std::set<std::string> FolderListing(const std::string& folder)
    {
        // A set makes the comparison independent of the order in which the folder is read. Tests
        // use it to see whether a commit left another file beside the archive.
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(folder))
            names.insert(e.path().filename().string());
        return names;
    }
    std::string String(TZipVault& zv, const std::string& name)
    {
        std::string text;
        zv.ExtractToString(name, text);
        return text;
    }
};

// Round trip through four compression modes, each with its own archive but the same extraction
// folder, which ExtractAll empties first.
TEST_F(AddingTest, MixedTreeAddedFromDiskExtractsIdentical)
{
    MakeMixedTree(dir.file("tree"));
    for (uint8_t mode : { 0, 1, 6, 9 }) {
        SCOPED_TRACE(int(mode));
        const std::string zip = dir.file("m" + std::to_string(mode) + ".zip");
        {
            Vault zv = Writable(zip, mode);
            zv->SetBaseDir(dir.file("tree"));
            zv->AddFiles("*", kAllAttributes, "");
            zv->CloseArchive();
        }
        std::string report;
        EXPECT_TRUE(SameTree(dir.file("tree"), ExtractAll(zip, dir.file("x")), &report)) << report;
        Vault zv = OpenFile(zip);
        // The contents could still come out right if opening had to rebuild the directory, so the
        // flag is checked as well.
        EXPECT_FALSE(zv->DirectoryRebuilt());
    }
}

TEST_F(AddingTest, ArchiveInsideTheScannedFolderIsNotItsOwnSource)
{
    MakeMixedTree(dir.file("tree"));
    const std::string zip = dir.file("tree/self.zip");
    // The archive under a second name (a hard link) is the same file and stays out too.
    {
        Vault zv = Writable(zip);
        // Added outside a transaction, so it is committed at once and leaves a file on disk that
        // can be linked to.
        zv->AddFromString("first.txt", "x", plat::faArchive, 0);
    }
    // Linked after the first component has closed the archive, so both names lead to the same
    // inode when the scan below meets them.
    ASSERT_EQ(::link(zip.c_str(), dir.file("tree/sub/alias.zip").c_str()), 0);
    Vault zv = Writable(zip);
    zv->SetBaseDir(dir.file("tree"));
    zv->AddFiles("*", kAllAttributes, "");
    const std::vector<std::string> names = Names(*zv);
    for (const std::string& n : names)
        EXPECT_TRUE(n.find("self.zip") == std::string::npos && n.find("alias.zip") == std::string::npos) << n;
    // Guards the loop above, which would also pass if the scan had stored nothing at all.
    EXPECT_NE(std::find(names.begin(), names.end(), "sub/text.txt"), names.end());
}

TEST_F(AddingTest, OnlyRegularFilesAndRealFoldersAreStored)
{
    const std::string tree = dir.file("tree");
    fs::create_directories(tree + "/real");
    fs::create_directories(dir.file("elsewhere/inner"));
    testenv::writeFile(tree + "/real/file.txt", "data");
    testenv::writeFile(dir.file("elsewhere/inner/secret.txt"), "outside");
    testenv::writeFile(dir.file("target.txt"), "linked content");
    // Followed, this link would bring in inner/secret.txt from outside the tree. The link to a
    // file is treated differently: its target's content is stored under the link's name.
    fs::create_directory_symlink(dir.file("elsewhere"), tree + "/linked_folder");
    fs::create_symlink(dir.file("target.txt"), tree + "/linked_file");
    fs::create_symlink(dir.file("nowhere"), tree + "/dangling");
    // Opening a fifo for reading blocks until a writer appears, so a scan that tried to read this
    // one would hang the test.
    ASSERT_EQ(::mkfifo((tree + "/fifo").c_str(), 0644), 0);
    const std::string zip = dir.file("a.zip");
    {
        Vault zv = Writable(zip);
        zv->SetBaseDir(tree);
        zv->AddFiles("*", kAllAttributes, "");
    }
    Vault zv = OpenFile(zip);
    const std::vector<std::string> names = Names(*zv);
    // The exact list leaves no room for the folder link, the dangling link or the fifo, and fixes
    // the order with the folder in front of its file.
    EXPECT_EQ(names, (std::vector<std::string> { "linked_file", "real", "real/file.txt" }));
    EXPECT_EQ(String(*zv, "linked_file"), "linked content");
}

TEST_F(AddingTest, ExclusionAndNoCompressionMasks)
{
    MakeMixedTree(dir.file("tree"));
    const std::string zip = dir.file("a.zip");
    {
        Vault zv = Writable(zip);
        zv->SetBaseDir(dir.file("tree"));
        zv->ExclusionMasks().Add("*.bin");
        // A mask with a full path limits the exclusion to one folder, while "*.bin" above applies
        // by name wherever the file lies.
        zv->ExclusionMasks().Add(dir.file("tree/Příliš žluťoučký/*.*"));
        zv->NoCompressionMasks().Add("*.txt");
        zv->FileMasks().Add("*");
        // Without arguments the call works from the FileMasks list, so the mask has to be added
        // first.
        zv->AddFiles();
    }
    Vault zv = OpenFile(zip);
    TZVArchiveItem F;
    std::vector<std::string> names;
    for (bool found = zv->FindFirst("*", F, kAllAttributes, ""); found; found = zv->FindNext(F)) {
        names.push_back(F.StoredPath + F.FileName);
        // Empty files are left out, because their two sizes are equal whatever the method. For the
        // repetitive sub/text.txt equal sizes do show that it was stored.
        if (F.FileName.ends_with(".txt") && F.UncompressedSize > 0) {
            EXPECT_EQ(F.CompressedSize, F.UncompressedSize) << F.FileName << " is stored";
        }
    }
    for (const std::string& n : names) {
        EXPECT_FALSE(n.ends_with(".bin")) << n;
        // Looks for the folder's name anywhere in the path, so the folder's own entry must be
        // absent as well as the file in it.
        EXPECT_EQ(n.find("Příliš"), std::string::npos) << n;
    }
    EXPECT_NE(std::find(names.begin(), names.end(), "sub/text.txt"), names.end())
        << testing::PrintToString(names);
}

// Runs three events over one scan: one refuses a file, one renames another and gives it a comment,
// and one counts the starts and ends of the progress reports.
TEST_F(AddingTest, EventsSeeEveryFileAndMayRenameOrSkip)
{
    MakeMixedTree(dir.file("tree"));
    const std::string zip = dir.file("a.zip");
    std::vector<std::string> confirmed;
    int starts = 0, ends = 0;
    {
        Vault zv = Writable(zip);
        zv->SetBaseDir(dir.file("tree"));
        zv->OnConfirmProcessFile
            = [&](plat::TObject*, const std::string& name, TZVProcessOperation, bool& ok) {
                  confirmed.push_back(name);
                  // Refuses readme after noting its name, so the file is in the confirmed list but
                  // not in the archive.
                  ok = name.find("readme") == std::string::npos;
              };
        zv->OnStoreFile
            = [](plat::TObject*, std::string& name, int&, std::string& comment, const std::string&) {
                  if (name == "sub/text.txt") {
                      // The name is passed by reference, and what the handler leaves in it becomes
                      // the entry's name.
                      name = "renamed/text.txt";
                      comment = "moved";
                  }
              };
        zv->OnFileProgress = [&](plat::TObject*, const std::string&, double, TZVProcessOperation op,
                                 TZVProgressPhase phase, bool&) {
            EXPECT_EQ(op, TZVProcessOperation::poAdd);
            // The comparison adds 1 for a start report and 0 for the other phases.
            starts += phase == TZVProgressPhase::ppStart;
            ends += phase == TZVProgressPhase::ppEnd;
        };
        zv->AddFiles("*", kAllAttributes, "");
    }
    Vault zv = OpenFile(zip);
    const std::vector<std::string> names = Names(*zv);
    // Folder entries are in names too, so they must have raised a start and an end like the files.
    EXPECT_EQ(static_cast<size_t>(starts), names.size());
    EXPECT_EQ(starts, ends);
    EXPECT_EQ(std::find(names.begin(), names.end(), "readme"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "renamed/text.txt"), names.end());
    // The one extra confirmation is readme, which was asked about and then refused.
    EXPECT_EQ(confirmed.size(), names.size() + 1);
}

TEST_F(AddingTest, StreamBufferAndStringIntoMemoryFileAndCallerStreams)
{
    plat::TMemoryStream source;
    source.LoadFromString("0123456789");
    // Neither the start nor the end of the stream, so an add that forgets to put the position back
    // is noticed in either case.
    source.SetPosition(7);
    auto fill = [&](TZipVault& zv) {
        zv.BeginUpdate();
        zv.AddFromStream("whole.txt", source, true, 0, 0, plat::faArchive, 0);
        // Position 2 and count 5 select "23456". A count of 0 means up to the end, so position 4
        // below gives "456789". The backslash in the name is stored as a slash.
        zv.AddFromStream("part\\of.txt", source, true, 2, 5, plat::faArchive, 0);
        zv.AddFromStream("direct.txt", source, false, 4, 0, plat::faArchive, 0);
        zv.AddFromBuffer("buffer.bin", "\x01\x02\x03", 3, plat::faArchive, 0);
        zv.AddFromString("empty.txt", "", plat::faArchive, 0);
        // Added with a trailing slash and the directory attribute; the listing shows it as
        // "folder".
        zv.AddFromString("folder/", "", plat::faDirectory, 0);
        zv.EndUpdate();
        // Checked after EndUpdate, so both the adds and the commit must have restored the
        // position.
        EXPECT_EQ(source.Position(), 7) << "the caller's stream keeps its position";
    };
    auto check = [&](TZipVault& zv) {
        EXPECT_EQ(Names(zv),
            (std::vector<std::string> {
                "whole.txt", "part/of.txt", "direct.txt", "buffer.bin", "empty.txt", "folder" }));
        EXPECT_EQ(String(zv, "whole.txt"), "0123456789");
        EXPECT_EQ(String(zv, "part/of.txt"), "23456");
        EXPECT_EQ(String(zv, "direct.txt"), "456789");
        EXPECT_EQ(String(zv, "buffer.bin"), "\x01\x02\x03");
        EXPECT_EQ(String(zv, "empty.txt"), "");
    };
    {
        Vault zv(new TZipVault(nullptr));
        zv->SetInMemory(true);
        zv->OpenArchive();
        fill(*zv);
        // Checked on the same component, as an archive in memory has no file that a second one
        // could open.
        check(*zv);
    }
    {
        Vault zv = Writable(dir.file("f.zip"));
        fill(*zv);
        check(*zv);
        zv->CloseArchive();
        Vault again = OpenFile(dir.file("f.zip"));
        check(*again);
    }
    {
        // Declared before the component, so it is destroyed after it and the component does not
        // outlive its stream.
        plat::TMemoryStream caller;
        Vault zv(new TZipVault(nullptr));
        zv->OpenArchive(&caller, true);
        fill(*zv);
        zv->CloseArchive();
        // The flag was true for the new archive and is false now, so the entries are read back
        // from the bytes the first commit left in the stream.
        zv->OpenArchive(&caller, false);
        check(*zv);
        // A second transaction appends to the first one's entries.
        zv->AddFromString("later.txt", "later", plat::faArchive, 0);
        EXPECT_EQ(String(*zv, "later.txt"), "later");
        // An entry of the first commit is read again, because the second one has since rewritten
        // what follows it.
        EXPECT_EQ(String(*zv, "whole.txt"), "0123456789");
    }
}

// Five ways in which the overwrite rule keeps the old entry. Each must leave the text, the number
// of questions and the bytes of the file as expected.
TEST_F(AddingTest, ExistingNameIsKeptWhenTheOverwriteRuleSaysSo)
{
    const std::string zip = dir.file("a.zip");
    const time_t stored = 1600000000; // the entry's time; the sources are an hour older or newer
    {
        Vault zv = Writable(zip);
        zv->AddFromString("name.txt", "old", plat::faArchive, stored);
    }
    const std::string before = testenv::readFile(zip);
    struct Case {
        const char* what;
        TZVOverwriteMode mode;
        time_t sourceTime;
        // True in the rows that should not ask: a question raised there by mistake would let the
        // new text in, and the test would notice.
        bool promptAnswer;
    } cases[] = {
        { "never", TZVOverwriteMode::omNever, stored + 3600, true },
        { "if newer, source older", TZVOverwriteMode::omIfNewer, stored - 3600, true },
        { "if newer, same time", TZVOverwriteMode::omIfNewer, stored, true },
        { "if older, source newer", TZVOverwriteMode::omIfOlder, stored + 3600, true },
        { "prompt refused", TZVOverwriteMode::omPrompt, stored + 3600, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Vault zv = Writable(zip);
        zv->Options().SetOverwriteMode(c.mode);
        int asked = 0;
        zv->OnConfirmOverwrite = [&](plat::TObject*, const std::string&, std::string&, bool& confirm) {
            ++asked;
            confirm = c.promptAnswer;
        };
        // The last argument is the source's time. For "if newer" a source at stored - 3600 or
        // exactly at stored loses, since an equal time is not newer.
        zv->AddFromString("name.txt", "new", plat::faArchive, c.sourceTime);
        EXPECT_EQ(String(*zv, "name.txt"), "old");
        EXPECT_EQ(asked, c.mode == TZVOverwriteMode::omPrompt ? 1 : 0);
        zv->CloseArchive();
        // The same entries written again could still differ in bytes, so the whole file is
        // compared and not just its listing.
        EXPECT_EQ(testenv::readFile(zip), before);
    }
}

TEST_F(AddingTest, AbortLeavesTheArchiveByteIdenticalAndNoFileBehind)
{
    // The archive has a folder of its own, so that a listing shows it and whatever a commit might
    // leave beside it, without the source file.
    const std::string folder = dir.file("arc");
    fs::create_directories(folder);
    const std::string zip = folder + "/a.zip";
    {
        Vault zv = Writable(zip);
        zv->AddFromString("kept.txt", "kept", plat::faArchive, 0);
    }
    const std::string before = testenv::readFile(zip);
    testenv::writeFile(dir.file("gone.txt"), "soon gone");
    // Abort has to come first: it leaves the archive as it was, while the ignore round adds
    // new.txt to it.
    for (TZVAction answer : { TZVAction::fxaAbort, TZVAction::fxaIgnore }) {
        Vault zv = Writable(zip);
        FailureLog log;
        log.answers = { answer };
        log.Attach(*zv);
        zv->SetBaseDir(dir.path());
        zv->BeginUpdate();
        zv->AddFromString("new.txt", "new", plat::faArchive, 0);
        zv->AddFiles(dir.file("gone.txt"), kAllAttributes, "");
        // The scan has already taken the file into the transaction, but its content is read at the
        // commit. Removing it in between makes EndUpdate fail on opening the source.
        fs::remove(dir.file("gone.txt"));
        zv->EndUpdate();
        // Exactly one failure must be reported: new.txt has no source file to open, and the answer
        // must not lead to a second try.
        ASSERT_EQ(log.natives, std::vector<int> { zneCannotOpenSource });
        if (answer == TZVAction::fxaAbort) {
            EXPECT_EQ(Names(*zv), std::vector<std::string> { "kept.txt" });
            zv->CloseArchive();
            EXPECT_EQ(testenv::readFile(zip), before);
        } else {
            // The failed entry is left out, the rest is written.
            EXPECT_EQ(Names(*zv), (std::vector<std::string> { "kept.txt", "new.txt" }));
            EXPECT_EQ(String(*zv, "new.txt"), "new");
        }
        EXPECT_EQ(FolderListing(folder), std::set<std::string> { "a.zip" });
        // The next round's scan needs the file again, as AddFiles would find nothing to fail on.
        testenv::writeFile(dir.file("gone.txt"), "soon gone");
    }
}

// A caller's stream cannot be swapped for a new file as an archive on disk can, so a cancelled
// commit has to restore its bytes in place.
TEST_F(AddingTest, CallerStreamIsPutBackByteForByteOnAbort)
{
    plat::TMemoryStream caller;
    Vault zv(new TZipVault(nullptr));
    zv->OpenArchive(&caller, true);
    zv->AddFromString("a.txt", "alpha", plat::faArchive, 0);
    const std::string before = caller.DataString();
    // Sets cancel on each report, and to true for c.txt alone. b.txt comes first in the
    // transaction, so the commit is already under way when the cancel arrives.
    zv->OnFileProgress = [](plat::TObject*, const std::string& name, double, TZVProcessOperation,
                             TZVProgressPhase, bool& cancel) { cancel = name == "c.txt"; };
    zv->BeginUpdate();
    zv->AddFromString("b.txt", std::string(100000, 'b'), plat::faArchive, 0);
    zv->AddFromString("c.txt", "c", plat::faArchive, 0);
    zv->EndUpdate();
    EXPECT_EQ(caller.DataString(), before);
    EXPECT_EQ(Names(*zv), std::vector<std::string> { "a.txt" });
}

// Each refused name is tried twice, once given directly and once put in by a handler, and
// afterwards the listing and the file must be as before.
TEST_F(AddingTest, UnsafeOrOverlongNamesAreRefusedAndChangeNothing)
{
    const std::string zip = dir.file("a.zip");
    {
        Vault zv = Writable(zip);
        zv->AddFromString("kept.txt", "kept", plat::faArchive, 0);
    }
    const std::string before = testenv::readFile(zip);
    struct Case {
        std::string name;
        // The third row climbs out in the middle: in a/../../b the first ".." cancels a and the
        // second leaves the root. The last is one byte more than 65535, the most a 16-bit name
        // length can hold.
        int code;
    } cases[] = { { "../up.txt", zneCannotCreateFile }, { "/abs.txt", zneCannotCreateFile },
        { "a/../../b", zneCannotCreateFile }, { std::string(65536, 'n'), zneNameTooLong } };
    for (const Case& c : cases) {
        Vault zv = Writable(zip);
        try {
            zv->AddFromString(c.name, "x", plat::faArchive, 0);
            // Reached when no exception came. The name is cut to 30 characters to keep the
            // 65536-byte one out of the log.
            ADD_FAILURE() << c.name.substr(0, 30);
        } catch (const EZVException& e) {
            EXPECT_EQ(e.NativeError(), c.code);
        }
        // A handler that makes a safe name unsafe is refused the same way.
        zv->OnStoreFile = [&](plat::TObject*, std::string& name, int&, std::string&, const std::string&) {
            // The name passed to the add is harmless, so a refusal shows that the name is checked
            // after the handler has run.
            name = c.name;
        };
        EXPECT_THROW(zv->AddFromString("fine.txt", "x", plat::faArchive, 0), EZVException);
        EXPECT_EQ(Names(*zv), std::vector<std::string> { "kept.txt" });
        zv->CloseArchive();
        EXPECT_EQ(testenv::readFile(zip), before);
    }
}

TEST_F(AddingTest, LongestNameRoundTripsWhole)
{
    std::string name;
    while (name.size() < 65535)
        name += "folder/";
    // The loop stops at 9363 times 7, or 65541 bytes. Cut to 65531, the name ends in "fold", and
    // the extension makes it 65535 with "fold.txt" as its last part.
    name.resize(65535 - 4);
    name += ".txt";
    ASSERT_EQ(name.size(), 65535u);
    const std::string zip = dir.file("a.zip");
    {
        Vault zv = Writable(zip);
        zv->AddFromString(name, "deep", plat::faArchive, 0);
    }
    Vault zv = OpenFile(zip);
    EXPECT_EQ(Names(*zv), std::vector<std::string> { name });
    EXPECT_EQ(String(*zv, name), "deep");
}

TEST_F(AddingTest, ModesAndTimesComeBackThroughExtraction)
{
    // One time zone with summer time on both sides, and a summer date: DOS times are local.
    struct Zone {
        // Set by the member's initializer, so the variable is in place before the constructor's
        // body calls tzset.
        std::unique_ptr<testenv::ScopedEnv> env = std::make_unique<testenv::ScopedEnv>("TZ", "Europe/Prague");
        Zone() { tzset(); }
        ~Zone()
        {
            // Ends the setting before tzset reads the variable again. Left to the member's own
            // destruction, it would come after the body and the C library would keep the test's
            // zone.
            env.reset();
            tzset();
        }
    } zone;
    const std::string tree = dir.file("tree");
    fs::create_directories(tree + "/ro_folder");
    testenv::writeFile(tree + "/tool.sh", "#!/bin/sh\n");
    testenv::writeFile(tree + "/readonly.txt", "r");
    testenv::writeFile(tree + "/setuid", "s");
    ::chmod((tree + "/tool.sh").c_str(), 0755);
    ::chmod((tree + "/readonly.txt").c_str(), 0444);
    ::chmod((tree + "/setuid").c_str(), 04755);
    // DOS times count in steps of two seconds, so an odd second cannot be stored exactly. This is
    // why the checks below allow a difference of 2.
    const struct timeval summer[2] = { { 1593600001, 0 }, { 1593600001, 0 } }; // 2020-07-01, odd second
    ::utimes((tree + "/tool.sh").c_str(), summer);
    const std::string zip = dir.file("a.zip");
    {
        Vault zv = Writable(zip);
        zv->SetBaseDir(tree);
        zv->AddFiles("*", kAllAttributes, "");
        // This entry has no file to take a mode from; its read-only attribute must come back as
        // mode 0444.
        zv->AddFromString("from_string.txt", "s", plat::faArchive | plat::faReadOnly, 1600000000);
    }
    const std::string out = ExtractAll(zip, dir.file("x"));
    auto mode = [](const std::string& p) {
        struct stat st { };
        ::stat(p.c_str(), &st);
        // The mask keeps the set-user-id bit as well as the permissions, so a restored 04755 would
        // not pass for 0755.
        return st.st_mode & 07777;
    };
    EXPECT_EQ(mode(out + "/tool.sh"), 0755u);
    EXPECT_EQ(mode(out + "/readonly.txt"), 0444u);
    EXPECT_EQ(mode(out + "/setuid"), 0755u) << "set-user-id is neither stored nor restored";
    EXPECT_EQ(mode(out + "/from_string.txt"), 0444u);
    struct stat a {
    }, b {};
    ::stat((tree + "/tool.sh").c_str(), &a);
    ::stat((out + "/tool.sh").c_str(), &b);
    // A wrong summer time rule on either side would shift the time by 3600 seconds, far outside
    // the tolerance.
    EXPECT_LE(std::abs(static_cast<long>(a.st_mtime - b.st_mtime)), 2);
    ::stat((out + "/from_string.txt").c_str(), &b);
    EXPECT_LE(std::abs(static_cast<long>(b.st_mtime - 1600000000)), 2);
}

TEST_F(AddingTest, CommitReplacesTheFileWhoseLockNeverLapses)
{
    const std::string zip = dir.file("a.zip");
    Vault zv = Writable(zip);
    zv->AddFromString("a.txt", "a", plat::faArchive, 0);
    // The archive is held for writing, deny write: nobody else may open it for writing.
    std::unique_ptr<plat::TFileStream> other(
        plat::TFileStream::TryOpen(zip, plat::fmOpenReadWrite | plat::fmShareDenyNone));
    EXPECT_EQ(other, nullptr);
    zv->AddFromString("b.txt", "b", plat::faArchive, 0);
    // Tried again after a second commit, which replaces the file: the new file must be held just
    // as the first one was.
    other.reset(plat::TFileStream::TryOpen(zip, plat::fmOpenReadWrite | plat::fmShareDenyNone));
    EXPECT_EQ(other, nullptr);
    zv->CloseArchive();
    other.reset(plat::TFileStream::TryOpen(zip, plat::fmOpenReadWrite | plat::fmShareDenyNone));
    // Once the archive is closed the same call succeeds, which shows that the refusals above came
    // from the lock and not from the path or the mode.
    EXPECT_NE(other, nullptr);
}

TEST_F(AddingTest, CommitKeepsPermissionsAndFollowsASymlinkedArchive)
{
    const std::string real = dir.file("real.zip");
    {
        Vault zv = Writable(real);
        zv->AddFromString("a.txt", "a", plat::faArchive, 0);
    }
    ::chmod(real.c_str(), 0640);
    fs::create_symlink(real, dir.file("link.zip"));
    {
        Vault zv = Writable(dir.file("link.zip"));
        // Written through the link. If the commit put its new file in the place of the link,
        // link.zip would become a regular file and real.zip would lack b.txt.
        zv->AddFromString("b.txt", "b", plat::faArchive, 0);
    }
    EXPECT_TRUE(fs::is_symlink(dir.file("link.zip")));
    struct stat st { };
    ::stat(real.c_str(), &st);
    // 0640 was set by hand after the first commit, so the second one has to carry it over to the
    // file it writes.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    Vault zv = OpenFile(real);
    EXPECT_EQ(Names(*zv), (std::vector<std::string> { "a.txt", "b.txt" }));
}

TEST_F(AddingTest, CloseRaisesAFailedCommitAfterClosing)
{
    const std::string folder = dir.file("vanishing");
    fs::create_directories(folder);
    Vault zv = Writable(folder + "/a.zip");
    zv->AddFromString("a.txt", "a", plat::faArchive, 0);
    // Keeps b.txt pending, so the commit that fails is the one CloseArchive makes. a.txt was
    // committed while the folder still existed.
    zv->BeginUpdate();
    zv->AddFromString("b.txt", "b", plat::faArchive, 0);
    fs::remove_all(folder); // nowhere to write the new file
    EXPECT_ANY_THROW(zv->CloseArchive());
    // The exception must not leave the component half open: the archive counts as closed although
    // its commit failed.
    EXPECT_FALSE(zv->Active());
}

TEST_F(AddingTest, DisabledZip64RefusesAHugeStreamBeforeWritingAnything)
{
    const std::string zip = dir.file("a.zip");
    {
        Vault zv = Writable(zip);
        zv->AddFromString("kept.txt", "kept", plat::faArchive, 0);
    }
    const std::string before = testenv::readFile(zip);
    // 5 GiB is 5368709120 bytes, above the 4294967295 that a 32-bit size field can hold, so the
    // entry cannot be written without Zip64.
    GeneratedStream huge(5LL << 30, false);
    Vault zv = Writable(zip);
    zv->SetZip64Mode(TZip64Mode::zmDisabled);
    FailureLog log;
    log.answers = { TZVAction::fxaAbort };
    log.Attach(*zv);
    zv->AddFromStream("huge.txt", huge, false, 0, 0, plat::faArchive, 0);
    EXPECT_EQ(log.natives, std::vector<int> { zneZip64NeededBefore });
    // The size alone decides. If the stream were read first, the failure would come after
    // gigabytes of work and with part of the entry written.
    EXPECT_EQ(huge.Position(), 0) << "not a byte read";
    zv->CloseArchive();
    EXPECT_EQ(testenv::readFile(zip), before);
}

// A new archive whose first entries all fail, or are cancelled, is not left behind as an empty
// archive; one made on purpose empty, or holding a later entry, stays.
TEST_F(AddingTest, NewArchiveWithoutAnEntryIsNotLeftBehind)
{
    struct Case {
        const char* what;
        std::function<void(TZipVault&)> run;
        std::vector<std::string> left; // the entries of the archive left; none: no file at all
        // Tells apart the two meanings of an empty list: false expects no file at all, true an
        // archive without entries.
        bool emptyArchiveLeft = false;
    };
    const std::string missing = dir.file("gone.txt");
    const auto failHuge = [](TZVAction answer) {
        // The answer is captured by value, because the returned function runs after the call to
        // failHuge has ended.
        return [answer](TZipVault& zv) {
            GeneratedStream huge(5LL << 30, false);
            zv.SetZip64Mode(TZip64Mode::zmDisabled);
            FailureLog log;
            log.answers = { answer };
            log.Attach(zv);
            zv.AddFromStream("huge.txt", huge, false, 0, 0, plat::faArchive, 0);
            EXPECT_EQ(log.natives, std::vector<int> { zneZip64NeededBefore });
        };
    };
    const Case cases[] = {
        { "an entry that needs Zip64 while it is disabled, aborted", failHuge(TZVAction::fxaAbort), {} },
        { "the same, ignored", failHuge(TZVAction::fxaIgnore), {} },
        { "a source gone before the commit",
            [&](TZipVault& zv) {
                testenv::writeFile(missing, "soon gone");
                FailureLog log;
                log.answers = { TZVAction::fxaAbort };
                log.Attach(zv);
                zv.BeginUpdate();
                zv.AddFiles(missing, kAllAttributes, "");
                // Removed between the scan and the commit, so the first entry of a new archive
                // fails when its source is opened.
                fs::remove(missing);
                zv.EndUpdate();
                EXPECT_EQ(log.natives, std::vector<int> { zneCannotOpenSource });
            },
            {} },
        { "a commit cancelled at its start",
            [](TZipVault& zv) {
                zv.OnOverallProgress = [](plat::TObject*, double, TZVProcessOperation, TZVProgressPhase phase,
                                           bool& cancel) { cancel = phase == TZVProgressPhase::ppStart; };
                zv.AddFromString("a.txt", "a", plat::faArchive, 0);
            },
            {} },
        { "a failed entry, then one that goes in",
            [&](TZipVault& zv) {
                // The first add fails and leaves no file, yet the same open component must still
                // be able to create the archive for the second.
                failHuge(TZVAction::fxaAbort)(zv);
                zv.AddFromString("b.txt", "b", plat::faArchive, 0);
            },
            { "b.txt" } },
        { "a mask that matches nothing",
            [&](TZipVault& zv) { zv.AddFiles(dir.file("none-*.txt"), kAllAttributes, ""); }, {} },
        { "an empty folder's files",
            [&](TZipVault& zv) {
                fs::create_directories(dir.file("empty"));
                zv.AddFiles(dir.file("empty/*"), kAllAttributes, "");
            },
            {} },
        { "a mask that matches nothing, then an entry",
            [&](TZipVault& zv) {
                zv.AddFiles(dir.file("none-*.txt"), kAllAttributes, "");
                zv.AddFromString("b.txt", "b", plat::faArchive, 0);
            },
            { "b.txt" } },
        { "nothing added: an empty archive asked for", [](TZipVault&) {}, {}, true },
        { "an entry added, then deleted",
            [](TZipVault& zv) {
                zv.AddFromString("a.txt", "a", plat::faArchive, 0);
                // The add has already been committed when the delete runs. The archive has held an
                // entry by then, so it stays, now empty.
                zv.DeleteFiles("a.txt", kAllAttributes, "");
            },
            {}, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string zip = dir.file("new.zip");
        fs::remove(zip);
        {
            Vault zv = Writable(zip);
            c.run(*zv);
            // Closed explicitly, so that an exception from closing fails the test here, and before
            // the check whether the file exists.
            zv->CloseArchive();
        }
        if (c.left.empty() && !c.emptyArchiveLeft) {
            EXPECT_FALSE(fs::exists(zip));
            // exists follows links and would miss a dangling one, so the folder's own listing is
            // checked too.
            EXPECT_EQ(FolderListing(dir.path()).count("new.zip"), 0u);
            continue;
        }
        ASSERT_TRUE(fs::exists(zip));
        Vault back = OpenFile(zip);
        EXPECT_FALSE(back->DirectoryRebuilt());
        EXPECT_EQ(Names(*back), c.left);
    }
}

// The transaction edge cases, each on a fresh archive holding one entry.
TEST_F(AddingTest, TransactionEdgeCases)
{
    struct Case {
        const char* what;
        std::function<void(TZipVault&, const std::string& zip)> run;
    };
    const Case cases[] = {
        { "a cancel at the commit's start leaves the file and the listing",
            [&](TZipVault& zv, const std::string& zip) {
                const std::string before = testenv::readFile(zip);
                zv.OnOverallProgress = [](plat::TObject*, double, TZVProcessOperation, TZVProgressPhase phase,
                                           bool& cancel) { cancel = phase == TZVProgressPhase::ppStart; };
                zv.AddFromString("new.txt", "new", plat::faArchive, 0);
                // The cancelled entry must be gone from the open component's listing, not just
                // from the file.
                EXPECT_EQ(Names(zv), std::vector<std::string> { "kept.txt" });
                zv.CloseArchive();
                EXPECT_EQ(testenv::readFile(zip), before);
            } },
        { "EndUpdate and CancelUpdate without a transaction do nothing",
            [&](TZipVault& zv, const std::string& zip) {
                const std::string before = testenv::readFile(zip);
                zv.EndUpdate();
                zv.CancelUpdate();
                EXPECT_FALSE(zv.InUpdate());
                zv.CloseArchive();
                EXPECT_EQ(testenv::readFile(zip), before);
            } },
        { "CancelUpdate drops what was added",
            [&](TZipVault& zv, const std::string&) {
                zv.BeginUpdate();
                zv.AddFromString("dropped.txt", "x", plat::faArchive, 0);
                // An entry still pending is listed already, so the count is 2 before the cancel
                // and 1 after it.
                EXPECT_EQ(Names(zv).size(), 2u);
                zv.CancelUpdate();
                EXPECT_EQ(Names(zv), std::vector<std::string> { "kept.txt" });
            } },
        { "nested transactions commit once, at the outermost EndUpdate",
            [&](TZipVault& zv, const std::string&) {
                int commits = 0;
                zv.OnOverallProgress
                    = [&](plat::TObject*, double, TZVProcessOperation, TZVProgressPhase phase, bool&) {
                          // One start of the overall progress is counted as one commit.
                          commits += phase == TZVProgressPhase::ppStart;
                      };
                zv.BeginUpdate();
                zv.AddFromString("a.txt", "a", plat::faArchive, 0);
                zv.AddFromString("b.txt", "b", plat::faArchive, 0);
                // An add outside a transaction commits by itself. Inside this one the two adds
                // leave the count at 0, and EndUpdate raises it to 1.
                EXPECT_EQ(commits, 0);
                zv.EndUpdate();
                EXPECT_EQ(commits, 1);
                EXPECT_EQ(Names(zv), (std::vector<std::string> { "kept.txt", "a.txt", "b.txt" }));
            } },
        { "an empty text makes an entry of size 0",
            [&](TZipVault& zv, const std::string&) {
                zv.AddFromString("empty.txt", "", plat::faArchive, 0);
                TZVArchiveItem F;
                ASSERT_TRUE(zv.FindFirst("empty.txt", F, kAllAttributes, ""));
                EXPECT_EQ(F.UncompressedSize, 0);
                EXPECT_EQ(F.CompressedSize, 0);
            } },
        { "adding keeps every byte in front of the old directory",
            [&](TZipVault& zv, const std::string& zip) {
                const std::string before = testenv::readFile(zip);
                zv.AddFromString("new.txt", "new", plat::faArchive, 0);
                const std::string after = testenv::readFile(zip);
                // 22 bytes are the end record without a comment, 46 the fixed part of a central
                // header and 8 the name kept.txt. What remains in front is the local header and
                // the data.
                const size_t entries = before.size() - 22 - 46 - 8; // the end record and kept.txt's header
                EXPECT_EQ(after.substr(0, entries), before.substr(0, entries));
            } },
        { "a transaction on an archive opened for reading is refused",
            [&](TZipVault& zv, const std::string& zip) {
                zv.CloseArchive();
                zv.OpenArchive(0);
                try {
                    zv.BeginUpdate();
                    ADD_FAILURE();
                } catch (const EZVException& e) {
                    EXPECT_EQ(e.NativeError(), zneReadOnlyUpdate);
                }
                // The refused BeginUpdate must not count as begun, or a later EndUpdate would find
                // a transaction to commit.
                EXPECT_FALSE(zv.InUpdate());
                (void)zip;
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string zip = dir.file("edge.zip");
        std::filesystem::remove(zip);
        {
            Vault zv = Writable(zip);
            zv->AddFromString("kept.txt", "kept", plat::faArchive, 0);
        }
        // The first component is gone by now; it held the archive against other writers, so this
        // one could not have opened it earlier.
        Vault zv = Writable(zip);
        c.run(*zv, zip);
    }
}

TEST_F(AddingTest, ANewArchiveClosedAtOnceIsAnEmptyDirectory)
{
    const std::string zip = dir.file("new.zip");
    Writable(zip)->CloseArchive();
    // An end record is 22 bytes: the 4-byte signature and 18 bytes of counts, directory size,
    // offset and comment length, which are all zero here.
    EXPECT_EQ(testenv::readFile(zip), std::string("PK\x05\x06", 4) + std::string(18, '\0'));
}

TEST_F(AddingTest, AddingToAStubArchiveKeepsItsFolderEntriesInPlace)
{
    // Offsets counted from the stub's end, as "cat stub a.zip" leaves them.
    Entry folder { "dir/", "", 0, 0x10 };
    Entry file { "dir/a.txt", Text(50) };
    // The last value, false, makes Build count from the end of the stub, so the folder's local
    // header stands at byte 300 of the file but has offset 0.
    testenv::writeFile(
        dir.file("sfx.zip"), Build(Archive { { folder, file }, "", std::string(300, 'S'), false }));
    {
        Vault zv = Writable(dir.file("sfx.zip"));
        zv->AddFromString("b.txt", "b", plat::faArchive, 0);
    }
    if (testenv::haveProgram("unzip")) {
        std::string log;
        // An independent reader checks the offsets too, where the program is installed; the checks
        // below run in any case.
        EXPECT_EQ(Shell("unzip -tq " + Quote(dir.file("sfx.zip")), &log), 0) << log;
    }
    Vault zv = OpenFile(dir.file("sfx.zip"));
    EXPECT_EQ(Names(*zv), (std::vector<std::string> { "dir", "dir/a.txt", "b.txt" }));
    // Reads an old entry through its offset, which would fail if the commit had mixed offsets
    // counted from the file's start with those counted from the stub's end.
    EXPECT_EQ(String(*zv, "dir/a.txt"), Text(50));
    EXPECT_EQ(testenv::readFile(dir.file("sfx.zip")).substr(0, 300), std::string(300, 'S'));
}

TEST_F(AddingTest, StorePathModesNeverStoreALeadingSeparator)
{
    fs::create_directories(dir.file("tree/sub"));
    testenv::writeFile(dir.file("tree/sub/f.txt"), "f");
    // canonical resolves links on the way to the temporary folder, and substr drops the leading
    // slash that must not be stored. For a file at /tmp/x/f.txt the name is tmp/x/f.txt.
    const std::string full = fs::canonical(dir.file("tree/sub/f.txt")).string().substr(1);
    struct Case {
        TZVStorePathMode mode;
        std::string name;
    } cases[] = { { TZVStorePathMode::spNoPath, "f.txt" }, { TZVStorePathMode::spRelativePath, "sub/f.txt" },
        { TZVStorePathMode::spFullPath, full }, { TZVStorePathMode::spFullPathWithDrive, full } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string zip = dir.file("p.zip");
        // Starts each mode with a new archive, as the entry of the previous one would otherwise
        // still be listed.
        fs::remove(zip);
        Vault zv = Writable(zip);
        zv->Options().SetStorePath(c.mode);
        zv->SetBaseDir(dir.file("tree"));
        // Folders are masked out, so the list holds the file's name alone. The mask still reaches
        // into sub, below the base folder.
        zv->AddFiles("*.txt", kAllAttributes & ~plat::faDirectory, "");
        EXPECT_EQ(Names(*zv), std::vector<std::string> { c.name });
    }
}

} // namespace
