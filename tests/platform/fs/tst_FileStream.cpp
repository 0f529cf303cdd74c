/*
 * These tests exercise file and memory streams through real reads, writes and seeks. Most of the
 * file is about share modes: a second open succeeds only when each side's access is permitted by
 * the other side's share mode. That rule is checked between two streams of one process through a
 * table, and between two processes through a fork. Temporary folders hold the files, and the
 * streams are closed by leaving their scope.
 */
#include "platform/fs/FileStream.h"

#include "TestEnv.h"

#include <gtest/gtest.h>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

using namespace plat;

TEST(TFileStream, WritesReadsSeeksAndTruncates)
{
    testenv::TempDir dir;
    const std::string name = dir.file("a.bin");
    {
        TFileStream f(name, fmCreate);
        f.WriteBuffer("hello world", 11);
        EXPECT_EQ(f.Size(), 11);
        // Five bytes back from the end of 11 is offset 6, where "world" begins.
        EXPECT_EQ(f.Seek(-5, TSeekOrigin::soEnd), 6);
        char buf[5];
        f.ReadBuffer(buf, 5);
        EXPECT_EQ(std::string(buf, 5), "world");
        f.SetSize(5);
        EXPECT_EQ(f.Size(), 5);
        // The read left the position at 11; shrinking the file to 5 must pull it back to the new
        // end.
        EXPECT_EQ(f.Position(), 5);
        char more;
        // At the end of the file Read reports 0 bytes, while ReadBuffer treats a short read as an
        // error.
        EXPECT_EQ(f.Read(&more, 1), 0);
        EXPECT_THROW(f.ReadBuffer(&more, 1), EReadError);
    }
    EXPECT_EQ(testenv::readFile(name), "hello");
}

TEST(TFileStream, CreateTruncatesAndMissingFileRaisesOpenError)
{
    testenv::TempDir dir;
    testenv::writeFile(dir.file("x"), "old content");
    {
        TFileStream f(dir.file("x"), fmCreate);
    }
    EXPECT_EQ(testenv::readFile(dir.file("x")), "");
    EXPECT_THROW(TFileStream(dir.file("missing"), fmOpenRead), EFOpenError);
    EXPECT_THROW(TFileStream(dir.file("no/such/folder"), fmCreate), EFCreateError);
    // Opening a folder must fail even for reading, although the system call itself would allow it.
    EXPECT_THROW(TFileStream(dir.path(), fmOpenRead), EFOpenError);
}

struct ShareCase {
    const char* name;
    uint16_t first;
    uint16_t second;
    bool secondOpens;
};

class ShareModes : public ::testing::TestWithParam<ShareCase> { };

// The first stream stays open throughout, so the second open is judged against it. TryOpen reports
// a refusal as null and the constructor reports the same refusal by throwing. The constructor is
// tried only when `second` is null, so the first stream is still the only holder.
TEST_P(ShareModes, SecondOpenerSeesTheFirstOnesShareMode)
{
    const ShareCase& c = GetParam();
    testenv::TempDir dir;
    const std::string name = dir.file("shared.bin");
    testenv::writeFile(name, "data");
    TFileStream first(name, c.first);
    std::unique_ptr<TFileStream> second(TFileStream::TryOpen(name, c.second));
    EXPECT_EQ(second != nullptr, c.secondOpens);
    if (!c.secondOpens) {
        EXPECT_THROW(TFileStream(name, c.second), EStreamError);
    }
}

// Both directions matter. A reader that denies nothing lets a writer with deny-write in, but a
// writer that denies nothing blocks it, because the newcomer refuses a write access that is
// already held. The compat mode and fmCreate behave as exclusive in these rows, whichever side
// uses fmCreate.
INSTANTIATE_TEST_SUITE_P(Table, ShareModes,
    ::testing::Values(ShareCase { "ReadDenyNone_ReadWriteDenyWrite", fmOpenRead | fmShareDenyNone,
                          fmOpenReadWrite | fmShareDenyWrite, true },
        ShareCase { "ReadWriteDenyNone_ReadWriteDenyWrite", fmOpenReadWrite | fmShareDenyNone,
            fmOpenReadWrite | fmShareDenyWrite, false },
        ShareCase { "ReadWriteDenyNone_ReadDenyNone", fmOpenReadWrite | fmShareDenyNone,
            fmOpenRead | fmShareDenyNone, true },
        ShareCase { "ReadDenyWrite_ReadDenyWrite", fmOpenRead | fmShareDenyWrite,
            fmOpenRead | fmShareDenyWrite, true },
        ShareCase { "ReadDenyWrite_WriteDenyNone", fmOpenRead | fmShareDenyWrite,
            fmOpenReadWrite | fmShareDenyNone, false },
        ShareCase {
            "Exclusive_ReadDenyNone", fmOpenRead | fmShareExclusive, fmOpenRead | fmShareDenyNone, false },
        ShareCase { "Compat_ReadDenyNone", fmOpenRead | fmShareCompat, fmOpenRead | fmShareDenyNone, false },
        ShareCase { "DenyRead_Read", fmOpenWrite | fmShareDenyRead, fmOpenRead | fmShareDenyNone, false },
        ShareCase {
            "DenyRead_Write", fmOpenReadWrite | fmShareDenyRead, fmOpenWrite | fmShareDenyNone, true },
        ShareCase { "Create_ReadDenyNone", fmCreate, fmOpenRead | fmShareDenyNone, false },
        ShareCase { "ReadDenyNone_Create", fmOpenRead | fmShareDenyNone, fmCreate, false }),
    [](const auto& i) { return std::string(i.param.name); });

TEST(TFileStream, ClosingReleasesTheShareLocks)
{
    testenv::TempDir dir;
    const std::string name = dir.file("f");
    testenv::writeFile(name, "x");
    {
        TFileStream f(name, fmOpenRead | fmShareExclusive);
    }
    // This open asks for write access and denies other writers, so it would fail if the exclusive
    // hold had outlived the stream.
    EXPECT_NO_THROW(TFileStream(name, fmOpenReadWrite | fmShareDenyWrite));
}

// The child holds the file while the parent tries to open it. One pipe tells the parent that the
// file is open, the other keeps the child alive until both attempts are made.
TEST(TFileStream, ShareModeBindsAnotherProcess)
{
    testenv::TempDir dir;
    const std::string name = dir.file("f");
    testenv::writeFile(name, "x");
    int ready[2], release[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(release), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child must drop its own copy of the write end, or its read below would never see the
        // end of the pipe.
        close(release[1]);
        TFileStream held(name, fmOpenReadWrite | fmShareDenyNone);
        char c = 'r';
        (void)!write(ready[1], &c, 1);
        (void)!read(release[0], &c, 1);
        // Leaves without running the test program's exit handlers or flushing the stdio buffers
        // copied by the fork.
        _exit(0);
    }
    char c;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    std::unique_ptr<TFileStream> denyWrite(TFileStream::TryOpen(name, fmOpenReadWrite | fmShareDenyWrite));
    std::unique_ptr<TFileStream> denyNone(TFileStream::TryOpen(name, fmOpenRead | fmShareDenyNone));
    // Closing the last write end makes the child's read return, which ends the child and its hold
    // on the file. Both attempts above must come before this.
    close(release[1]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_EQ(denyWrite, nullptr);
    EXPECT_NE(denyNone, nullptr);
    close(ready[0]);
    close(ready[1]);
    close(release[0]);
}

TEST(TMemoryStream, GrowsOnWritePastEndAndCopies)
{
    TMemoryStream m;
    // Moving past the end does not grow the stream; the write does, filling the gap with zeros, so
    // the size becomes 4 + 2 = 6.
    m.SetPosition(4);
    m.WriteBuffer("ab", 2);
    EXPECT_EQ(m.Size(), 6);
    EXPECT_EQ(m.DataString(), std::string("\0\0\0\0ab", 6));
    TMemoryStream copy;
    // A count of 0 copies the whole source, even though its position is already at the end.
    copy.CopyFrom(m, 0);
    EXPECT_EQ(copy.DataString(), m.DataString());
    m.SetSize(1);
    EXPECT_EQ(m.Position(), 1);
    // From position 1 this would land at -9; it stops at 0 instead.
    EXPECT_EQ(m.Seek(-10, TSeekOrigin::soCurrent), 0);
}
