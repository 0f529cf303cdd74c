/*
 * Checks plat::TSafeFolder against real temporary directories. Each test opens its own directory
 * as a root; through it the tests reach subfolders and create, date, rename or remove entries by
 * relative name. Results are mostly read back through plain paths with stat, FileAge or readFile,
 * so they do not rest on the class under test alone. The cases also cover what must be refused,
 * such as links and dot-dot steps, and that writing leaves the process-wide umask alone.
 */
#include "platform/fs/SafeFolder.h"

#include "platform/fs/DosTime.h"
#include "platform/fs/FileSystem.h"

#include "TestEnv.h"

#include <atomic>
#include <cstdio>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace plat;

TEST(TSafeFolder, CreatesSubFoldersAndReplacesFilesByRename)
{
    testenv::TempDir dir;
    auto root = TSafeFolder::Open(dir.path());
    ASSERT_TRUE(root);
    std::string failed;
    auto sub = root->OpenSub("x/y", true, failed);
    ASSERT_TRUE(sub);
    EXPECT_EQ(sub->Path(), dir.path() + "/x/y/");
    testenv::writeFile(dir.file("x/y/f"), "old");
    std::string temp;
    // The temporary file is made in the same folder as f, so Rename can put it over f in one step;
    // until then f keeps its old content.
    auto file = sub->CreateTempFile(".f.", temp);
    ASSERT_TRUE(file);
    file->WriteBuffer("new", 3);
    file.reset();
    EXPECT_EQ(testenv::readFile(dir.file("x/y/f")), "old");
    // Date and attributes go on while the file still has its temporary name; the checks at the end
    // show that the rename keeps both.
    EXPECT_TRUE(sub->SetFileDate(temp, 0x52A16000));
    EXPECT_TRUE(sub->SetFileAttr(temp, 0x21));
    EXPECT_TRUE(sub->Rename(temp, "f"));
    EXPECT_EQ(testenv::readFile(dir.file("x/y/f")), "new");
    EXPECT_EQ(FileGetAttr(dir.file("x/y/f")) & 1, 1);
    EXPECT_EQ(FileAge(dir.file("x/y/f")), 0x52A16000);
}

TEST(TSafeFolder, TempFilesAreMadeWithTheirAttributesPermissions)
{
    testenv::TempDir dir;
    auto root = TSafeFolder::Open(dir.path());
    ASSERT_TRUE(root);
    // The upper 16 bits of attr carry a Unix mode, the lower ones DOS attributes. 0666 has to come
    // out whole, though a usual umask of 022 would cut it to 0644; faReadOnly takes the write bits
    // away, so 0644 becomes 0444.
    const struct {
        uint32_t attr;
        mode_t mode;
    } cases[] = { { (S_IFREG | 0666u) << 16, 0666 }, { (S_IFREG | 0750u) << 16, 0750 },
        { (S_IFREG | 0644u) << 16 | faReadOnly, 0444 } };
    for (const auto& c : cases) {
        std::string temp;
        auto file = root->CreateTempFile(".m.", temp, &c.attr);
        ASSERT_TRUE(file);
        EXPECT_EQ(file->Write("x", 1), 1) << "writable whatever its mode";
        // Set after the write, because a later write would move the modification time again.
        EXPECT_TRUE(file->SetFileDate(0x52A16000));
        file.reset();
        struct stat st { };
        ASSERT_EQ(::stat(dir.file(temp).c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.mode) << std::oct << c.attr;
        EXPECT_EQ(FileAge(dir.file(temp)), 0x52A16000);
    }
}

TEST(TSafeFolder, RefusesSymbolicLinksAndDotDot)
{
    testenv::TempDir dir, outside;
    ForceDirectories(dir.file("real"));
    ASSERT_EQ(symlink(outside.path().c_str(), dir.file("real/link").c_str()), 0);
    auto root = TSafeFolder::Open(dir.path());
    std::string failed;
    EXPECT_FALSE(root->OpenSub("real/link/deeper", true, failed));
    // The failure names the component that was refused, not the whole path asked for.
    EXPECT_EQ(failed, dir.path() + "/real/link");
    EXPECT_FALSE(DirectoryExists(outside.file("deeper")));
    EXPECT_FALSE(root->OpenSub("real/../..", true, failed));
    testenv::writeFile(dir.file("file"), "");
    EXPECT_FALSE(root->OpenSub("file/x", true, failed));
    EXPECT_FALSE(TSafeFolder::Open(dir.file("missing")));
}

// The folders an opening made are told, outermost first, and can be removed again: only while
// empty, and never through a link.
TEST(TSafeFolder, TellsTheFoldersItMadeAndRemovesEmptyOnes)
{
    testenv::TempDir dir, outside;
    ForceDirectories(dir.file("a"));
    auto root = TSafeFolder::Open(dir.path());
    std::string failed;
    // Folder a exists beforehand, so it must not be listed among those made.
    std::vector<std::string> made;
    ASSERT_TRUE(root->OpenSub("a/b/c", true, failed, &made));
    EXPECT_EQ(made, (std::vector<std::string> { "a/b", "a/b/c" }));
    made.clear();
    ASSERT_TRUE(root->OpenSub("a/b/c", true, failed, &made));
    EXPECT_TRUE(made.empty()) << "nothing new";
    testenv::writeFile(dir.file("a/b/c/f"), "x");
    EXPECT_FALSE(root->RemoveSub("a/b/c")) << "not empty";
    std::remove(dir.file("a/b/c/f").c_str());
    // Innermost first: a/b is not empty until c is gone.
    EXPECT_TRUE(root->RemoveSub("a/b/c"));
    EXPECT_TRUE(root->RemoveSub("a/b"));
    EXPECT_FALSE(DirectoryExists(dir.file("a/b")));
    EXPECT_TRUE(DirectoryExists(dir.file("a")));
    ForceDirectories(outside.file("empty"));
    ASSERT_EQ(symlink(outside.path().c_str(), dir.file("a/link").c_str()), 0);
    // The target is an empty folder, so the refusal has to come from the link on the way to it.
    EXPECT_FALSE(root->RemoveSub("a/link/empty"));
    EXPECT_TRUE(DirectoryExists(outside.file("empty")));
}

TEST(TSafeFolder, WritingFilesNeverChangesTheUmaskOtherThreadsCreateWith)
{
    // Another thread creates plain files while extraction-style writes run; each of its files
    // must get the mask in force, which would not hold if the mask were set to read it.
    testenv::TempDir dir;
    // Under this mask a file asked for as 0666 gets 0664; a mask cleared for a moment by the other
    // thread would show up as 0666.
    const mode_t saved = ::umask(002);
    auto root = TSafeFolder::Open(dir.path());
    ASSERT_TRUE(root);
    std::atomic<bool> stop { false };
    std::thread writer([&] {
        for (int i = 0; i < 3000 && !stop; ++i) {
            std::string temp;
            auto file = root->CreateTempFile(".w.", temp);
            file.reset();
            root->SetFileAttr(temp, 0x20);
            root->Remove(temp);
        }
    });
    int wrongModes = 0;
    for (int i = 0; i < 2000; ++i) {
        const std::string path = dir.file("plain" + std::to_string(i));
        const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_EXCL, 0666);
        ASSERT_GE(fd, 0);
        struct stat st { };
        ::fstat(fd, &st);
        ::close(fd);
        wrongModes += (st.st_mode & 0777) != 0664;
    }
    stop = true;
    // The writer uses root, so it has to end before root goes out of scope.
    writer.join();
    ::umask(saved);
    EXPECT_EQ(wrongModes, 0);
}
