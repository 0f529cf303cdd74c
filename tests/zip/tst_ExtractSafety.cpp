// Extraction never writes outside its target folder, and an existing file is replaced only by
// verified content.

#include "ArchiveFixture.h"
#include "ChildProcess.h"
#include "platform/fs/FileSizeSignal.h"
#include "platform/fs/FileSystem.h"
#include "zip/ZVException.h"

#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <unistd.h>

using namespace ziptest;

namespace {

// Looks at the whole test folder and not just at the target, so a file that climbs out of the
// target by a level is seen as well.
class ExtractSafety : public ArchiveTest {
protected:
    // Everything below the test's folder except the archive itself.
    std::vector<std::string> Written() const
    {
        std::vector<std::string> out;
        for (const auto& p : ListTree(dir.path()))
            if (p != "a.zip")
                out.push_back(p);
        return out;
    }
};

struct SlipCase {
    const char* name;
    const char* stored;
};

class ZipSlip : public ExtractSafety, public ::testing::WithParamInterface<SlipCase> { };

TEST_P(ZipSlip, RefusedWithNothingWrittenOutside)
{
    auto zv = Open(Archive { { Entry { GetParam().stored, "evil" }, Entry { "good.txt", "good" } } });
    // The target lies two levels down, so ../evil.txt would land in out/ and show in Written. The
    // deep case would end there too, since two of its three steps up merely undo a/b.
    zv->SetBaseDir(dir.file("out/inner"));
    FailureLog failures;
    failures.Attach(*zv);
    zv->ExtractFiles("*.*", kAllAttributes, "");
    // One failure and no more: the good entry after the refused one is still written. ASSERT is
    // needed because messages[0] is read next.
    ASSERT_EQ(failures.natives, (std::vector<int> { zneCannotCreateFile }));
    EXPECT_NE(failures.messages[0].find("Cannot create file"), std::string::npos) << failures.messages[0];
    EXPECT_EQ(Written(), (std::vector<std::string> { "out/", "out/inner/", "out/inner/good.txt" }));
}

// Unix takes a backslash or "c:" as ordinary characters of a name; the engine is expected to treat
// them as separators and roots all the same.
INSTANTIATE_TEST_SUITE_P(Table, ZipSlip,
    ::testing::Values(SlipCase { "DotDotSlash", "../evil.txt" },
        SlipCase { "DotDotBackslash", "..\\evil.txt" }, SlipCase { "DeepDotDot", "a/b/../../../evil.txt" },
        SlipCase { "MixedSeparators", "a\\..\\../evil.txt" }, SlipCase { "Absolute", "/tmp/evil.txt" },
        SlipCase { "AbsoluteBackslash", "\\evil.txt" }, SlipCase { "DriveRoot", "c:/evil.txt" },
        SlipCase { "DriveRootBackslash", "c:\\evil.txt" }),
    [](const auto& i) { return std::string(i.param.name); });

// Links stored by Unix tools (zip -y) come out as small files holding the link's target: a link
// is never created, so none can lead an extraction, or a later one, out of its folder.
TEST_F(ExtractSafety, StoredSymbolicLinksComeOutAsFilesHoldingTheTarget)
{
    if (!testenv::haveProgram("zip"))
        GTEST_SKIP() << "zip is not installed";
    std::filesystem::create_directories(dir.file("src"));
    testenv::writeFile(dir.file("src/target.txt"), "the target");
    ASSERT_EQ(symlink("target.txt", dir.file("src/near").c_str()), 0);
    ASSERT_EQ(symlink("/etc", dir.file("src/far").c_str()), 0);
    ASSERT_EQ(Shell("cd " + Quote(dir.file("src")) + " && zip -qry ../links.zip near far target.txt"), 0);
    auto zv = OpenFile(dir.file("links.zip"));
    zv->ExtractFiles("*.*", kAllAttributes, "");
    EXPECT_EQ(zv->FailedEntryCount(), 0);
    for (const auto& [name, target] : { std::pair { "near", "target.txt" }, std::pair { "far", "/etc" } }) {
        // symlink_status looks at the entry itself. Following it would let a link called near
        // pass, since its target is a regular file.
        EXPECT_TRUE(
            std::filesystem::is_regular_file(std::filesystem::symlink_status(dir.file("out/") + name)))
            << name;
        EXPECT_EQ(Out(name), target);
    }
    EXPECT_EQ(Out("target.txt"), "the target");
}

TEST_F(ExtractSafety, HandlerCannotSmuggleDotDot)
{
    auto zv = Open(Archive { { Entry { "a.txt", "x" } } });
    // A name given by a handler is held to the same rule as a stored one and fails with the same
    // code.
    zv->OnExtractFile
        = [](plat::TObject*, std::string& name, uint32_t&, const std::string&) { name = "../escaped.txt"; };
    FailureLog failures;
    failures.Attach(*zv);
    zv->ExtractFiles("*.*", kAllAttributes, "");
    EXPECT_EQ(failures.natives, (std::vector<int> { zneCannotCreateFile }));
    EXPECT_FALSE(plat::PathEntryExists(dir.file("escaped.txt")));
}

TEST_F(ExtractSafety, SymlinkInTheTargetIsNotFollowed)
{
    testenv::TempDir outside;
    std::filesystem::create_directories(dir.file("out"));
    ASSERT_EQ(symlink(outside.path().c_str(), dir.file("out/link").c_str()), 0);
    auto zv = Open(Archive { { Entry { "link/evil.txt", "evil" }, Entry { "link/sub/deeper.txt", "evil" },
        Entry { "ok.txt", "ok" } } });
    FailureLog failures;
    failures.Attach(*zv);
    zv->ExtractFiles("*.*", kAllAttributes, "");
    // Both entries below the link are refused when their folder is needed, and the one beside it
    // still comes out.
    EXPECT_EQ(failures.natives, (std::vector<int> { zneCannotCreateFolder, zneCannotCreateFolder }));
    EXPECT_NE(failures.messages[0].find(dir.file("out/link")), std::string::npos);
    EXPECT_TRUE(ListTree(outside.path()).empty());
    EXPECT_EQ(Out("ok.txt"), "ok");
}

TEST_F(ExtractSafety, SymlinkEntriesFromZipStayPlainFiles)
{
    if (!testenv::haveProgram("zip"))
        GTEST_SKIP() << "zip is not installed";
    testenv::TempDir outside, src;
    ASSERT_EQ(symlink(outside.path().c_str(), src.file("link").c_str()), 0);
    ASSERT_EQ(
        Shell("cd " + Quote(src.path()) + " && zip -q --symlinks " + Quote(dir.file("sym.zip")) + " link"),
        0);
    // A second archive adds a file below the link's name, as a crafted archive would.
    std::filesystem::remove(src.file("link"));
    std::filesystem::create_directories(src.file("link"));
    testenv::writeFile(src.file("link/evil.txt"), "evil");
    // zip adds to an archive that already exists, so sym.zip now has the link first and then a
    // file below the same name.
    ASSERT_EQ(
        Shell("cd " + Quote(src.path()) + " && zip -q " + Quote(dir.file("sym.zip")) + " link/evil.txt"), 0);
    auto zv = OpenFile(dir.file("sym.zip"));
    FailureLog failures;
    failures.Attach(*zv);
    zv->ExtractFiles("*.*", kAllAttributes, "");
    EXPECT_TRUE(ListTree(outside.path()).empty());
    EXPECT_FALSE(plat::IsSymLink(dir.file("out/link")));
    EXPECT_EQ(Out("link"), outside.path()) << "the link's target text, as a plain file";
    // The first entry has left a plain file named link, so no folder of that name can be made for
    // the second.
    EXPECT_EQ(failures.natives, (std::vector<int> { zneCannotCreateFolder }));
}

TEST_F(ExtractSafety, ExistingSymlinkAsTheFileIsReplacedNotFollowed)
{
    testenv::TempDir outside;
    testenv::writeFile(outside.file("victim"), "precious");
    std::filesystem::create_directories(dir.file("out"));
    // Opening out/f.txt for writing would go through the link and overwrite the file outside.
    // Replacing the name itself removes the link and leaves its target alone.
    ASSERT_EQ(symlink(outside.file("victim").c_str(), dir.file("out/f.txt").c_str()), 0);
    auto zv = Open(Archive { { Entry { "f.txt", "new" } } });
    zv->ExtractFiles("*.*", kAllAttributes, "");
    EXPECT_EQ(testenv::readFile(outside.file("victim")), "precious");
    EXPECT_FALSE(plat::IsSymLink(dir.file("out/f.txt")));
    EXPECT_EQ(Out("f.txt"), "new");
}

// Entries of one folder are written through the folder's handle kept from the first of them; a
// folder that goes away meanwhile is made again, and one swapped for a link is still refused.
TEST_F(ExtractSafety, KeptFolderRemovedBetweenEntriesIsMadeAgain)
{
    auto zv = Open(Archive { { Entry { "a/1.txt", "one" }, Entry { "a/2.txt", "two" } } });
    // The handler runs before its entry is written, so at a/2.txt the first file is already there
    // and goes with the folder. That is why 1.txt is missing from the list below.
    zv->OnExtractFile = [&](plat::TObject*, std::string& name, uint32_t&, const std::string&) {
        if (name == "a/2.txt")
            std::filesystem::remove_all(dir.file("out/a"));
    };
    zv->ExtractFiles("*.*", kAllAttributes, "");
    EXPECT_EQ(zv->FailedEntryCount(), 0);
    EXPECT_EQ(Written(), (std::vector<std::string> { "out/", "out/a/", "out/a/2.txt" }));
    EXPECT_EQ(Out("a/2.txt"), "two");
}

TEST_F(ExtractSafety, KeptFolderSwappedForALinkBetweenEntriesIsNotFollowed)
{
    testenv::TempDir outside;
    auto zv = Open(Archive { { Entry { "a/1.txt", "one" }, Entry { "a/2.txt", "two" } } });
    zv->OnExtractFile = [&](plat::TObject*, std::string& name, uint32_t&, const std::string&) {
        if (name != "a/2.txt")
            return;
        // The name is freed first, as symlink fails on one that exists.
        std::filesystem::remove_all(dir.file("out/a"));
        ASSERT_EQ(::symlink(outside.path().c_str(), dir.file("out/a").c_str()), 0);
    };
    FailureLog failures;
    failures.Attach(*zv);
    zv->ExtractFiles("*.*", kAllAttributes, "");
    EXPECT_EQ(failures.natives, (std::vector<int> { zneCannotCreateFolder }));
    EXPECT_TRUE(ListTree(outside.path()).empty());
}

TEST_F(ExtractSafety, CrcErrorKeepsTheOldFile)
{
    Entry bad { "f.txt", "replacement" };
    // With a wrong check sum the damage shows only after the content has been unpacked, so the old
    // file must stay untouched until then.
    bad.crc = 7;
    auto zv = Open(Archive { { bad } });
    Put("f.txt", "old content");
    FailureLog failures;
    failures.Attach(*zv);
    zv->ExtractFiles("*.*", kAllAttributes, "");
    EXPECT_EQ(failures.natives, (std::vector<int> { zneEntryDamaged }));
    EXPECT_EQ(Out("f.txt"), "old content");
    EXPECT_EQ(ListTree(dir.file("out")), (std::vector<std::string> { "f.txt" })) << "no temporary file left";
}

// Files of this process may not grow past a limit while it lives: a full disk for the test.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &FOld);
        // The signal is ignored before the limit is set: by default SIGXFSZ ends the process, and
        // when it is ignored the write fails with EFBIG instead.
        FOldHandler = signal(SIGXFSZ, SIG_IGN);
        rlimit r = FOld;
        // The soft limit alone is lowered. Raising a hard limit again takes privileges, so
        // lowering that one too could make the restore fail.
        r.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &r);
    }
    ~FileSizeLimit()
    {
        // The limit is restored first and the signal second, so at no moment does the lowered
        // limit act with the old handler in place.
        setrlimit(RLIMIT_FSIZE, &FOld);
        signal(SIGXFSZ, FOldHandler);
    }

private:
    rlimit FOld {};
    sighandler_t FOldHandler;
};

TEST_F(ExtractSafety, FullDiskKeepsTheOldFileAndReportsIt)
{
    auto zv
        = Open(Archive { { Entry { "f.txt", std::string(200000, 'n') }, Entry { "small.txt", "fits" } } });
    Put("f.txt", "old content");
    FailureLog failures;
    failures.Attach(*zv);
    {
        // The limit ends with this block, so the checks after it run without one.
        FileSizeLimit limit(100000);
        zv->ExtractFiles("*.*", kAllAttributes, "");
    }
    ASSERT_EQ(failures.natives, (std::vector<int> { zneDiskFull }));
    EXPECT_EQ(
        failures.messages[0], "Disk is full. There is not enough free space on disk. - Native error: 00065");
    EXPECT_EQ(Out("f.txt"), "old content");
    EXPECT_EQ(Out("small.txt"), "fits");
    // These are f.txt and small.txt; a third would be a leftover temporary file.
    EXPECT_EQ(ListTree(dir.file("out")).size(), 2u);
}

TEST_F(ExtractSafety, DiskFullHandlerMayRetryOrCancel)
{
    auto zv = Open(Archive { { Entry { "f.txt", std::string(200000, 'n') } } });
    int asked = 0;
    // Held by pointer so that the handler can lift the limit in the middle of the extraction.
    std::unique_ptr<FileSizeLimit> limit = std::make_unique<FileSizeLimit>(100000);
    zv->OnDiskFull = [&](plat::TObject*, int volume, const std::string&, bool& cancel) {
        EXPECT_EQ(volume, 0);
        // At the first question cancel is left as it came, which means try again. Cancelling at a
        // second one keeps a retry that goes on failing from asking for ever.
        if (++asked == 1)
            limit.reset(); // space was freed: write again
        else
            cancel = true;
    };
    zv->ExtractFiles("*.*", kAllAttributes, "");
    // Lifts the limit if the handler was never asked; otherwise it does nothing.
    limit.reset();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Out("f.txt"), std::string(200000, 'n'));
}

// Under a file-size limit (ulimit -f) a write past it ends the process by SIGXFSZ, unless the
// program ignores the signal as it does at its start: then the write fails and is reported like
// a full disk, and the process goes on.
TEST_F(ExtractSafety, AFileSizeLimitIsAFullDiskNotAKill)
{
    auto zv
        = Open(Archive { { Entry { "f.txt", std::string(200000, 'n'), 0 }, Entry { "small.txt", "fits" } } });
    // Builds the function that a child runs. Its result is the exit code: 0 without failures, else
    // the code of the first one. An exit code keeps 8 bits, and the disk-full code, 65, fits.
    auto extract = [&](bool ignore) {
        return [&zv, ignore] {
            if (ignore)
                plat::IgnoreFileSizeSignal();
            FailureLog failures;
            failures.Attach(*zv);
            zv->ExtractFiles("*.*", kAllAttributes, "");
            return failures.natives.empty() ? 0 : failures.natives[0];
        };
    };
    const ChildResult killed = RunChildUnderFileSizeLimit(extract(false), 100000);
    EXPECT_EQ(killed.signal, SIGXFSZ) << "without the program's setting the limit kills";
    // A killed process can't clean up after itself, so what it left has to go before the second
    // run.
    std::filesystem::remove_all(dir.file("out"));
    const ChildResult reported = RunChildUnderFileSizeLimit(extract(true), 100000);
    EXPECT_EQ(reported.signal, 0);
    EXPECT_EQ(reported.exitCode, zneDiskFull);
    EXPECT_FALSE(Exists("f.txt"));
    // The second child outlives the failed write and goes on to the next entry.
    EXPECT_EQ(Out("small.txt"), "fits");
}

} // namespace
