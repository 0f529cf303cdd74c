/*
 * These tests cover the path, file, folder and drive helpers, mostly against real entries in a
 * temporary folder. Path functions are checked as text alone, while the others are checked by
 * their effect on disk and by how they report failure: false, -1 or an empty string, depending on
 * the function. The drive queries can be replaced for the whole process, so the test that does so
 * puts the host's back before it ends.
 */
#include "platform/fs/FileSystem.h"

#include "platform/fs/DosTime.h"

#include "TestEnv.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace plat;

TEST(FileSystem, PathPieces)
{
    EXPECT_EQ(ExtractFileName("/a/b/c.txt"), "c.txt");
    EXPECT_EQ(ExtractFilePath("/a/b/c.txt"), "/a/b/");
    EXPECT_EQ(ExtractFileDir("/a/b/c.txt"), "/a/b");
    EXPECT_EQ(ExtractFileDir("/c"), "/");
    // The dot belongs to a folder name, so the file has no extension; only the last component
    // counts.
    EXPECT_EQ(ExtractFileExt("/a.d/b"), "");
    EXPECT_EQ(ExtractFileExt("b.tar.gz"), ".gz");
    EXPECT_EQ(IncludeTrailingPathDelimiter("/a"), "/a/");
    EXPECT_EQ(ExcludeTrailingPathDelimiter("/a/"), "/a");
    EXPECT_EQ(ExcludeTrailingPathDelimiter("/"), "/");
    EXPECT_EQ(ExpandFileName("/a/./b/../c"), "/a/c");
    // A trailing delimiter survives the expansion, and ".." at the root stays at the root.
    EXPECT_EQ(ExpandFileName("/a/b/"), "/a/b/");
    EXPECT_EQ(ExpandFileName("/.."), "/");
    EXPECT_EQ(ExtractRelativePath("/data/", "/data/sub/f.txt"), "sub/f.txt");
    // The base is a folder ending in a delimiter: one step up leaves "x", then the path goes down
    // into "other".
    EXPECT_EQ(ExtractRelativePath("/data/x/", "/data/other/f.txt"), "../other/f.txt");
}

TEST(FileSystem, FoldersFilesAndRenames)
{
    testenv::TempDir dir;
    const std::string deep = dir.file("a/b/c");
    EXPECT_TRUE(ForceDirectories(deep));
    EXPECT_TRUE(DirectoryExists(deep));
    EXPECT_FALSE(FileExists(deep));
    testenv::writeFile(dir.file("a/f"), "123");
    EXPECT_TRUE(FileExists(dir.file("a/f")));
    EXPECT_EQ(FileSizeOf(dir.file("a/f")), 3);
    EXPECT_TRUE(RenameFile(dir.file("a/f"), dir.file("a/g")));
    EXPECT_TRUE(CopyFile(dir.file("a/g"), dir.file("a/h"), true));
    // The last argument forbids overwriting, so the same copy that just succeeded now fails
    // because the target exists.
    EXPECT_FALSE(CopyFile(dir.file("a/g"), dir.file("a/h"), true));
    EXPECT_EQ(testenv::readFile(dir.file("a/h")), "123");
    EXPECT_TRUE(DeleteFile(dir.file("a/g")));
    EXPECT_FALSE(DeleteFile(dir.file("a/g")));
    EXPECT_FALSE(RemoveDir(dir.file("a"))); // not empty
    EXPECT_TRUE(RemoveDir(deep));
    // The link's target does not exist. IsSymLink and PathEntryExists look at the link itself,
    // whereas FileExists follows it and finds nothing.
    ASSERT_EQ(symlink("nowhere", dir.file("link").c_str()), 0);
    EXPECT_TRUE(IsSymLink(dir.file("link")));
    EXPECT_TRUE(PathEntryExists(dir.file("link")));
    EXPECT_FALSE(FileExists(dir.file("link")));
}

TEST(FileSystem, AttributesAndDates)
{
    testenv::TempDir dir;
    const std::string f = dir.file("f.txt");
    testenv::writeFile(f, "x");
    EXPECT_TRUE(FileSetAttr(f, faReadOnly | faArchive));
    EXPECT_EQ(FileGetAttr(f), faReadOnly | faArchive);
    // Clearing the read-only attribute has to make the file writable again, not just leave the bit
    // out of the answer.
    EXPECT_TRUE(FileSetAttr(f, faArchive));
    EXPECT_EQ(FileGetAttr(f), faArchive);
    EXPECT_EQ(FileGetAttr(dir.path()) & faDirectory, faDirectory);
    EXPECT_EQ(FileGetAttr(dir.file("missing")), -1);
    // 2003-02-01 10:20:10 in DOS form; the seconds field holds 5 because it counts in steps of
    // two. The even second lets FileAge return exactly the same value.
    const int32_t dos
        = static_cast<int32_t>((((2003 - 1980) << 9 | 2 << 5 | 1) << 16) | (10 << 11 | 20 << 5 | 5));
    EXPECT_TRUE(FileSetDate(f, dos));
    EXPECT_EQ(FileAge(f), dos);
    EXPECT_EQ(FileAge(dir.file("missing")), -1);
}

TEST(FileSystem, FreeSpaceAndRemovableAndUniqueFiles)
{
    testenv::TempDir dir;
    EXPECT_GT(DiskFree(dir.path()), 0);
    EXPECT_GT(DiskFree(dir.file("not/yet/there.zip")), 0); // asks the nearest existing folder
    EXPECT_FALSE(IsRemovablePath(dir.path()));
    // The file is created by the call, not just named, which is why a second call with the same
    // prefix must pick another name.
    const std::string a = CreateUniqueFile(dir.path(), "ZV");
    const std::string b = CreateUniqueFile(dir.path(), "ZV");
    EXPECT_NE(a, b);
    EXPECT_TRUE(FileExists(a));
    EXPECT_EQ(ExtractFileName(a).substr(0, 2), "ZV");
    EXPECT_EQ(CreateUniqueFile(dir.file("missing"), "ZV"), "");
}

TEST(FileSystem, InstalledDriveQueriesAnswerUntilRemoved)
{
    // Answers with values the host would not give, so a result shows which implementation was
    // asked.
    struct Fake : IDriveQueries {
        int64_t DiskFree(const std::string& path) override { return path == "/media/disk/a.zip" ? 1234 : 0; }
        bool IsRemovablePath(const std::string& path) override { return path.rfind("/media/", 0) == 0; }
    } fake;
    testenv::TempDir dir;
    const int64_t hostFree = HostDriveQueries().DiskFree(dir.path());
    // Returns the previously installed queries; null means that none were, so the host's were
    // answering.
    EXPECT_EQ(SetDriveQueries(&fake), nullptr);
    EXPECT_EQ(DiskFree("/media/disk/a.zip"), 1234);
    EXPECT_TRUE(IsRemovablePath("/media/disk/a.zip"));
    EXPECT_FALSE(IsRemovablePath(dir.path()));
    EXPECT_GT(HostDriveQueries().DiskFree(dir.path()), 0); // the host's stay reachable
    // The fake lives on this test's stack, so it must be uninstalled before the test returns, or
    // later queries would go through a dangling pointer.
    EXPECT_EQ(SetDriveQueries(nullptr), &fake);
    EXPECT_FALSE(IsRemovablePath("/media/disk/a.zip"));
    EXPECT_GT(DiskFree(dir.path()), 0);
    EXPECT_GT(hostFree, 0);
}

TEST(FileSystem, ListFolderFiltersByMaskAndAttributes)
{
    testenv::TempDir dir;
    testenv::writeFile(dir.file("a.txt"), "");
    testenv::writeFile(dir.file(".h.txt"), "");
    ForceDirectories(dir.file("sub"));
    // Joins the names into one string after sorting them, since a folder's listing order is not
    // fixed.
    auto names = [&](const std::string& mask, int attr) {
        std::string out;
        auto list = ListFolder(dir.path(), mask, attr);
        std::sort(list.begin(), list.end(), [](auto& x, auto& y) { return x.Name < y.Name; });
        for (auto& r : list)
            out += r.Name + ";";
        return out;
    };
    EXPECT_EQ(names("*", 0x3F), ".h.txt;a.txt;sub;");
    // Hidden entries and folders appear only when their bits are asked for. The bits add to the
    // plain files rather than filter them out, so faHidden below still lists a.txt.
    EXPECT_EQ(names("*", 0), "a.txt;");
    EXPECT_EQ(names("*.txt", faHidden), ".h.txt;a.txt;");
}

TEST(FileSystem, UniqueFoldersArePrivate)
{
    testenv::TempDir dir;
    const std::string a = CreateUniqueFolder(dir.path(), "stage-");
    const std::string b = CreateUniqueFolder(dir.path(), "stage-");
    ASSERT_FALSE(a.empty());
    EXPECT_NE(a, b);
    EXPECT_EQ(ExtractFileName(a).rfind("stage-", 0), 0u);
    struct stat st { };
    ASSERT_EQ(::stat(a.c_str(), &st), 0);
    // Only the owner may enter, so other users cannot see or alter what is staged there.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(CreateUniqueFolder(dir.file("missing/deeper"), "x"), "");
}

// A rename cannot cross file systems, so with a writable /dev/shm the move has to copy the content
// and mode and then remove the source.
TEST(FileSystem, MovesReplaceAcrossFileSystems)
{
    testenv::TempDir dir;
    const std::string target = dir.file("target.bin");
    testenv::writeFile(target, "old");
    // /dev/shm is a tmpfs where there is one; the test folder sits on the disk.
    const std::string shm = ::access("/dev/shm", W_OK) == 0 ? CreateUniqueFolder("/dev/shm", "move-") : "";
    // Without a usable /dev/shm the source sits beside the target, and only replacement within one
    // folder is exercised.
    const std::string source = (shm.empty() ? dir.path() : shm) + "/source.bin";
    testenv::writeFile(source, std::string(100000, 's'));
    ::chmod(source.c_str(), 0750);
    ASSERT_TRUE(MoveFileReplacing(source, target));
    EXPECT_EQ(testenv::readFile(target), std::string(100000, 's'));
    EXPECT_FALSE(PathEntryExists(source));
    struct stat st { };
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    // 0750 is unlike the mode a newly created file would normally get, so this shows that the
    // source's mode came along.
    EXPECT_EQ(st.st_mode & 0777, 0750u);
    // The source is gone by now; a failed move must leave the existing target untouched.
    EXPECT_FALSE(MoveFileReplacing(source, target));
    EXPECT_EQ(testenv::readFile(target), std::string(100000, 's'));
    if (!shm.empty())
        RemoveDir(shm);
}
