// What extraction gives the files and folders besides their bytes, and what it leaves behind:
// modes stored without a file type, entries that say "folder" but hold data, folder times, the
// exact times of extended timestamp fields, and the partial files of a killed extraction.

#include "ArchiveFixture.h"
#include "platform/fs/DosTime.h"
#include "platform/fs/SafeFolder.h"
#include "zip/ZVFileExtraction.h"

#include <filesystem>
#include <sys/stat.h>

using namespace ziptest;
namespace fs = std::filesystem;

namespace {

class ExtractedMetadata : public ArchiveTest {
protected:
    time_t MTime(const std::string& name) const
    {
        struct stat st { };
        EXPECT_EQ(::lstat(dir.file("out/" + name).c_str(), &st), 0) << name;
        return st.st_mtime;
    }
    mode_t Mode(const std::string& name) const
    {
        struct stat st { };
        EXPECT_EQ(::lstat(dir.file("out/" + name).c_str(), &st), 0) << name;
        return st.st_mode;
    }
};

// Python's writestr stores 0600 without S_IFREG: unzip keeps it, and so must we.
TEST_F(ExtractedMetadata, PermissionsWithoutAFileTypeAreKept)
{
    auto zv = Open(Archive { { Entry { "private.txt", "secret", 8, 0600u << 16 },
        Entry { "typed.sh", "#!/bin/sh\n", 8, (S_IFREG | 0750u) << 16 | 0x20 },
        Entry { "dos.txt", "plain", 8, 0x20 } } });
    zv->ExtractFiles("*.*", kAllAttributes, "");
    EXPECT_EQ(Mode("private.txt") & 07777, 0600u);
    EXPECT_EQ(Mode("typed.sh") & 07777, 0750u);
    EXPECT_EQ(Mode("dos.txt") & 0600, 0600u); // whatever the umask leaves, but writable
    if (testenv::haveProgram("python3")) {
        ASSERT_EQ(Shell("python3 -c 'import sys, zipfile\n"
                        "with zipfile.ZipFile(sys.argv[1], \"w\") as z: z.writestr(\"py.txt\", \"x\")' "
                      + Quote(dir.file("py.zip"))),
            0);
        auto py = OpenFile(dir.file("py.zip"));
        py->ExtractFiles("*.*", kAllAttributes, "");
        EXPECT_EQ(Mode("py.txt") & 07777, 0600u);
    }
}

// The folder attribute on an entry with data does not make a folder of it (unzip and 7z write
// the file); on an empty entry it still does.
TEST_F(ExtractedMetadata, AnEntryWithDataIsAFileWhateverItsAttribute)
{
    auto zv = Open(Archive { { Entry { "data.bin", Text(20), 8, 0x10 }, Entry { "empty", "", 0, 0x10 } } });
    zv->ExtractFiles("*.*", kAllAttributes, "");
    EXPECT_EQ(Out("data.bin"), Text(20));
    EXPECT_TRUE(S_ISDIR(Mode("empty")));
    zv->TestFiles("*.*", kAllAttributes, "");
    EXPECT_EQ(zv->FailedEntryCount(), 0);
    // Its data is tested too: damaged, it fails.
    Entry bad { "data.bin", Text(20), 8, 0x10 };
    bad.crc = 1234;
    auto damaged = Open(Archive { { bad } }, "bad.zip");
    damaged->TestFiles("*.*", kAllAttributes, "");
    EXPECT_EQ(damaged->FailedEntryCount(), 1);
}

std::string UnixTimes(uint32_t t)
{
    return LE16(0x5455) + LE16(5) + std::string(1, '\x01') + LE32(t);
}

std::string NtfsTimes(time_t t)
{
    const uint64_t ticks = (static_cast<uint64_t>(t) + 11644473600ULL) * 10000000ULL;
    return LE16(0x000A) + LE16(32) + LE32(0) + LE16(1) + LE16(24) + LE64(ticks) + LE64(ticks) + LE64(ticks);
}

// Folders get their entries' times once their files are written; an extended timestamp field
// gives the exact time (the DOS time is local and moves with the time zone), else the DOS time.
TEST_F(ExtractedMetadata, FolderTimesAndExtendedTimestampsAreRestored)
{
    constexpr time_t kUnix = 1431000001; // 2015-05-07, an odd second no DOS time holds
    constexpr time_t kNtfs = 1262304003; // 2010-01-01
    Entry folder { "d/", "", 0, 0x10 };
    folder.centralExtra = UnixTimes(static_cast<uint32_t>(kUnix));
    Entry inner { "d/e/", "", 0, 0x10 };
    Entry unixFile { "d/u.txt", "u" };
    unixFile.centralExtra = UnixTimes(static_cast<uint32_t>(kUnix));
    Entry ntfsFile { "d/e/n.txt", "n" };
    ntfsFile.centralExtra = NtfsTimes(kNtfs);
    Entry dosFile { "d/dos.txt", "dos" };
    auto zv = Open(Archive { { folder, inner, unixFile, ntfsFile, dosFile } });
    zv->ExtractFiles("*.*", kAllAttributes, "");
    EXPECT_EQ(MTime("d"), kUnix);
    EXPECT_EQ(MTime("d/u.txt"), kUnix);
    EXPECT_EQ(MTime("d/e/n.txt"), kNtfs);
    const time_t dos = plat::DosDateTimeToUnix(0x52A16000);
    EXPECT_EQ(MTime("d/dos.txt"), dos);
    EXPECT_EQ(MTime("d/e"), dos) << "a folder entry without extended times has its DOS time";
}

// A killed extraction leaves its entry's partial file (".ZV" and a random tail) beside the
// target; the next extraction into that folder removes it, and the program's start removes those
// below its temporary folder. A partial file whose writer is alive stays, as do other names.
TEST_F(ExtractedMetadata, PartialFilesOfAKilledExtractionAreRemoved)
{
    fs::create_directories(dir.file("out/sub"));
    const std::string killed = dir.file("out/sub/.ZVa1B2c3D4"), other = dir.file("out/sub/.ZVmine");
    testenv::writeFile(killed, "half an entry");
    testenv::writeFile(other, "not a partial file");
    const std::unique_ptr<plat::TSafeFolder> sub = plat::TSafeFolder::Open(dir.file("out/sub"));
    std::string live;
    const std::unique_ptr<plat::TFileStream> writing = sub->CreateTempFile(".ZV", live);
    ASSERT_TRUE(writing);
    writing->WriteBuffer("being written", 13);
    auto zv = Open(Archive { { Entry { "sub/new.txt", "new" } } });
    zv->ExtractFiles("*.*", kAllAttributes, "");
    EXPECT_EQ(Out("sub/new.txt"), "new");
    EXPECT_FALSE(fs::exists(killed));
    EXPECT_TRUE(fs::exists(other));
    EXPECT_TRUE(fs::exists(dir.file("out/sub/" + live))) << "its writer is alive";

    // At the start: below the folder, a few levels deep.
    fs::create_directories(dir.file("tmp/run/a/b"));
    const std::string deep = dir.file("tmp/run/a/b/.ZVzzzzzzzz");
    testenv::writeFile(deep, "left by a killed run");
    RemoveLeftoverExtractionFiles(dir.file("tmp"), 8);
    EXPECT_FALSE(fs::exists(deep));
}

} // namespace
