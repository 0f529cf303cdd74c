// Two processes on one archive: while one edits it, the other's plain opening is read-only and
// refuses a transaction; a reader keeps its whole view through another process's commit and
// sees the new archive once it opens it again.

#include "ArchiveFixture.h"
#include "platform/fs/DosTime.h"
#include "platform/fs/FileStream.h"
#include "zip/ZVException.h"

#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

using namespace ziptest;

namespace {

// A child process that opens the archive, starts a transaction that deletes "one.txt" and adds
// "new.txt", reports that it holds the archive, and commits when told to.
class EditorProcess {
public:
    // Only the parent returns from this constructor; the child runs the whole edit in here and
    // leaves through _exit. If a pipe or the fork fails, pid stays or becomes -1, which WaitReady
    // reports as false.
    explicit EditorProcess(const std::string& path)
    {
        if (pipe(ready) != 0 || pipe(release) != 0)
            return;
        pid = fork();
        if (pid != 0) {
            // Each side closes the ends it doesn't use. Otherwise a child that died early would
            // leave the parent waiting in read, and the parent's closing of release would never
            // reach the child as end of file.
            close(ready[1]);
            close(release[0]);
            return;
        }
        close(ready[0]);
        close(release[1]);
        int code = 0;
        try {
            Vault zv(new TZipVault(nullptr));
            zv->SetFileName(path);
            zv->OpenArchive();
            zv->BeginUpdate();
            zv->DeleteFiles("one.txt", kAllAttributes, "");
            zv->AddFromString("new.txt", "new", plat::faArchive, 1600000000);
            // The byte is sent with the transaction open and its changes pending. The child then
            // blocks until the parent closes its end of release; read returns 0 at that point, and
            // the value of c doesn't matter.
            char c = 'r';
            (void)!write(ready[1], &c, 1);
            (void)!read(release[0], &c, 1);
            zv->EndUpdate();
            zv->CloseArchive();
        } catch (const std::exception& e) {
            fprintf(stderr, "editor: %s\n", e.what());
            code = 1;
        }
        // _exit skips the exit handlers and buffered output copied from the parent, and keeps the
        // child from running on into the test program.
        _exit(code);
    }
    // Blocks until the child holds the archive. If the child ends before that, read returns 0 and
    // the result is false.
    bool WaitReady()
    {
        char c;
        return pid > 0 && read(ready[0], &c, 1) == 1;
    }
    // Closing release is the signal to commit. The result is the child's exit code, 0 for a
    // finished commit and 1 for an exception, or -1 if it was ended by a signal.
    int Finish()
    {
        close(release[1]);
        int status = 0;
        waitpid(pid, &status, 0);
        close(ready[0]);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t pid = -1;
    int ready[2] = { -1, -1 }, release[2] = { -1, -1 };
};

class TwoProcesses : public ArchiveTest {
protected:
    void SetUp() override
    {
        testenv::writeFile(dir.file("a.zip"),
            Build(Archive { { { "one.txt", Text(400) }, { "two.txt", Text(300) }, { "three.txt", "3" } } }));
    }
};

TEST_F(TwoProcesses, WhileOneEditsTheOthersOpeningIsReadOnlyAndRefusesATransaction)
{
    const std::string before = testenv::readFile(dir.file("a.zip"));
    EditorProcess editor(dir.file("a.zip"));
    ASSERT_TRUE(editor.WaitReady());
    Vault zv(new TZipVault(nullptr));
    zv->SetFileName(dir.file("a.zip"));
    zv->OpenArchive();
    // The first attempt starts a transaction outright, the second makes a change without one; both
    // must be refused with the same code.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            if (attempt == 0)
                zv->BeginUpdate();
            else
                zv->DeleteFiles("two.txt", kAllAttributes, "");
            ADD_FAILURE() << "a change was allowed";
        } catch (const EZVException& e) {
            EXPECT_EQ(e.NativeError(), zneReadOnlyUpdate);
        }
        EXPECT_FALSE(zv->InUpdate());
    }
    // The editor's transaction is still pending here, so neither its changes nor the refused ones
    // may show in the file.
    EXPECT_EQ(testenv::readFile(dir.file("a.zip")), before);
    zv->CloseArchive();
    EXPECT_EQ(editor.Finish(), 0);
    // Surviving entries keep their order and the added one comes last.
    EXPECT_EQ(Names(*OpenFile(dir.file("a.zip"))),
        (std::vector<std::string> { "two.txt", "three.txt", "new.txt" }));
}

TEST_F(TwoProcesses, AReaderKeepsItsWholeViewThroughACommitAndSeesTheNewArchiveAfterReopening)
{
    // Opened before the editor starts, and sharing fully so that it doesn't keep the editor from
    // writing.
    Vault reader = OpenFile(dir.file("a.zip"), plat::fmOpenRead | plat::fmShareDenyNone);
    EditorProcess editor(dir.file("a.zip"));
    ASSERT_TRUE(editor.WaitReady());
    ASSERT_EQ(editor.Finish(), 0);
    EXPECT_EQ(Names(*reader), (std::vector<std::string> { "one.txt", "two.txt", "three.txt" }));
    std::string text;
    // one.txt is gone from the new archive, so its text can come only from the old one.
    reader->ExtractToString("one.txt", text);
    EXPECT_EQ(text, Text(400));
    reader->TestFiles("*", kAllAttributes, "");
    EXPECT_EQ(reader->FailedEntryCount(), 0);
    reader->CloseArchive();
    reader->OpenArchive(plat::fmOpenRead | plat::fmShareDenyNone);
    EXPECT_EQ(Names(*reader), (std::vector<std::string> { "two.txt", "three.txt", "new.txt" }));
    reader->ExtractToString("new.txt", text);
    EXPECT_EQ(text, "new");
}

} // namespace
