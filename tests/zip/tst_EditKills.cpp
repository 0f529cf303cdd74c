// A kill -9 at any moment of an editing commit, for every kind of edit, leaves the old or the
// new archive, which opens without a rebuild and passes unzip's test; a moved source is gone only
// when the archive on disk holds it.

#include "ChildProcess.h"
#include "CommitCrashFixture.h"
#include "zip/ZVException.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <utime.h>

using namespace ziptest;
namespace fs = std::filesystem;

namespace {

// Runs archive edits in a child process, kills the child after a random delay, and compares the
// file left on disk with two known byte strings: the archive before the edit and the archive an
// undisturbed run produces. Both tests first let the work finish three times, which gives the
// expected new bytes and the length of the window to kill in, then repeat it with kills. The
// comparison is byte for byte, so every input has fixed contents and fixed times, and the starting
// files are written afresh before each run.
struct KillEdit {
    const char* name;
    std::function<void(TZipVault&)> apply;
    // Compared in order, not as a set: a renamed or replaced entry keeps its old position and
    // moved files come after the existing ones.
    std::vector<std::string> after; // the entries of the new archive
};

class EditKills : public CommitCrashes {
protected:
    void SetUp() override
    {
        folder = dir.file("arc");
        source = dir.file("src");
        fs::create_directories(folder);
        zip = folder + "/a.zip";
        Vault zv = Writable();
        zv->BeginUpdate();
        zv->AddFromString("a.bin", RandomData(400000, 1), plat::faArchive, kStamp);
        zv->AddFromString("dir/b.bin", RandomData(400000, 2), plat::faArchive, kStamp);
        zv->AddFromString("dir/c.txt", "c", plat::faArchive, kStamp);
        zv->AddFromString("z.bin", RandomData(400000, 3), plat::faArchive, kStamp);
        zv->EndUpdate();
        zv->CloseArchive();
        // Read only after the vault is closed, so these are the bytes of a finished archive; the
        // runs below restore them instead of building the archive again.
        oldBytes = testenv::readFile(zip);
    }
    // Needed before every run of a moving edit, because a completed move takes the files and their
    // folder away.
    void WriteSources() const
    {
        fs::create_directories(source + "/m");
        for (const char* n : { "m/one.bin", "m/two.bin" }) {
            testenv::writeFile(source + "/" + n, RandomData(300000, 9));
            const struct utimbuf t {
                kStamp + 100, kStamp + 100
            };
            ::utime((source + "/" + n).c_str(), &t);
        }
        // Must come after the loop: creating files in a folder updates its modification time,
        // which would overwrite a stamp set earlier.
        const struct utimbuf t {
            kStamp + 100, kStamp + 100
        };
        ::utime((source + "/m").c_str(), &t); // the folder entry's time, the same every run
    }
    bool SourcesGone() const
    {
        return !fs::exists(source + "/m/one.bin") && !fs::exists(source + "/m/two.bin");
    }
    // Not the opposite of SourcesGone: with one file of the two missing both return false, so a
    // half-finished removal fails this check too.
    bool SourcesThere() const
    {
        return fs::exists(source + "/m/one.bin") && fs::exists(source + "/m/two.bin");
    }

    std::string source;
};

TEST_F(EditKills, AKillAtAnyMomentOfAnyEditLeavesTheOldOrTheNewArchive)
{
    const std::vector<std::string> oldSet { "a.bin", "dir/b.bin", "dir/c.txt", "z.bin" };
    const std::string src = source;
    auto settings = [src](TZipVault& zv) {
        zv.Options().SetOverwriteMode(TZVOverwriteMode::omAlways);
        zv.Options().SetRecurse(true);
        zv.SetBaseDir(src);
    };
    // Some edits keep the same entry names, so only the bytes tell old from new there. "mixed"
    // puts five changes in one commit: dir/c.txt goes, a.bin becomes first.bin in place, z.bin
    // gets new data in place, the three moved entries follow, and the comment changes.
    const std::vector<KillEdit> edits = {
        { "delete first", [](TZipVault& zv) { zv.DeleteFiles("a.bin", kAllAttributes, ""); },
            { "dir/b.bin", "dir/c.txt", "z.bin" } },
        { "delete middle", [](TZipVault& zv) { zv.DeleteFiles("dir/b.bin", kAllAttributes, ""); },
            { "a.bin", "dir/c.txt", "z.bin" } },
        { "rename file", [](TZipVault& zv) { zv.RenameFile("a.bin", "first.bin"); },
            { "first.bin", "dir/b.bin", "dir/c.txt", "z.bin" } },
        { "rename folder", [](TZipVault& zv) { zv.RenameFile("dir", "folder"); },
            { "a.bin", "folder/b.bin", "folder/c.txt", "z.bin" } },
        { "replace",
            [](TZipVault& zv) {
                zv.Options().SetOverwriteMode(TZVOverwriteMode::omAlways);
                zv.AddFromString("a.bin", RandomData(500000, 4), plat::faArchive, kStamp);
            },
            oldSet },
        { "move files and a folder",
            [settings](TZipVault& zv) {
                settings(zv);
                zv.MoveFiles("*", kAllAttributes, "");
            },
            { "a.bin", "dir/b.bin", "dir/c.txt", "z.bin", "m", "m/one.bin", "m/two.bin" } },
        { "attributes",
            [](TZipVault& zv) { zv.ChangeFilesAttr("a.bin", plat::faArchive | plat::faReadOnly); }, oldSet },
        { "comments",
            [](TZipVault& zv) {
                zv.BeginUpdate();
                zv.ChangeFilesComment("z.bin", "note");
                zv.SetComment("archive note");
                zv.EndUpdate();
            },
            oldSet },
        { "mixed",
            [settings](TZipVault& zv) {
                settings(zv);
                zv.BeginUpdate();
                zv.DeleteFiles("dir/c.txt", kAllAttributes, "");
                zv.RenameFile("a.bin", "first.bin");
                zv.AddFromString("z.bin", RandomData(300000, 5), plat::faArchive, kStamp);
                zv.MoveFiles("*", kAllAttributes, "");
                zv.SetComment("mixed");
                zv.EndUpdate();
            },
            { "first.bin", "dir/b.bin", "z.bin", "m", "m/one.bin", "m/two.bin" } },
    };
    const bool unzip = testenv::haveProgram("unzip");
    // The seed repeats the generator's draws, but the delays also scale with the measured span, so
    // two test runs do not kill at identical moments.
    std::mt19937 rng(20261212);
    int runs = 0;
    for (const KillEdit& edit : edits) {
        SCOPED_TRACE(edit.name);
        auto work = [&] {
            Vault zv = Writable();
            edit.apply(*zv);
            zv->CloseArchive();
            return 0;
        };
        std::chrono::microseconds span { 0 };
        std::string newBytes;
        // The longest of three complete runs is kept, so that one quick run does not shrink the
        // window and leave the end of the commit untried.
        for (int i = 0; i < 3; ++i) {
            testenv::writeFile(zip, oldBytes);
            WriteSources();
            const auto start = std::chrono::steady_clock::now();
            ASSERT_EQ(RunChild(work).exitCode, 0);
            span = std::max(span,
                std::chrono::duration_cast<std::chrono::microseconds>(
                    std::chrono::steady_clock::now() - start));
            newBytes = testenv::readFile(zip);
        }
        ASSERT_EQ(Entries(), edit.after);
        // With equal bytes the loop below could not tell the outcomes apart and would count every
        // run as new.
        ASSERT_NE(newBytes, oldBytes);
        // Every kill below leaves these very bytes, the old or the new: unzip tests each once.
        for (const std::string* bytes : { &oldBytes, &newBytes }) {
            if (!unzip)
                break;
            testenv::writeFile(zip, *bytes);
            std::string log;
            ASSERT_EQ(Shell("unzip -tq " + Quote(zip), &log), 0)
                << (bytes == &oldBytes ? "old: " : "new: ") << log;
        }
        // The range reaches a quarter past the longest run: a span of 8000 microseconds gives
        // delays from 0 to 10000, so some children finish before the kill is due. Multiplying
        // before dividing keeps the integer arithmetic from rounding 5/4 down to 1.
        std::uniform_int_distribution<int64_t> moment(0, span.count() * 5 / 4);
        int olds = 0, news = 0;
        for (int run = 0; run < 120; ++run, ++runs) {
            SCOPED_TRACE(run);
            // A killed child may leave a file beside the archive; clearing the folder keeps one
            // run from affecting the next.
            for (const std::string& name : Listing())
                fs::remove(folder + "/" + name);
            testenv::writeFile(zip, oldBytes);
            WriteSources();
            // The exit status is ignored on purpose, as the child may be killed or may finish
            // first.
            RunChild(work, std::chrono::microseconds(moment(rng)));
            const std::string now = testenv::readFile(zip);
            ASSERT_TRUE(now == oldBytes || now == newBytes);
            const bool isNew = now == newBytes;
            (isNew ? news : olds)++;
            ASSERT_EQ(Entries(), isNew ? edit.after : oldSet);
            // Nothing is asked of the sources when the new archive is in place, since the kill may
            // fall before, between or after their removal.
            if (!isNew) {
                ASSERT_TRUE(SourcesThere()) << "a source goes only once the archive holds it";
            }
        }
        // Both outcomes must occur, otherwise the delays missed the moment of the switch and the
        // run proved little.
        EXPECT_GT(olds, 0);
        EXPECT_GT(news, 0);
        RecordProperty(std::string(edit.name) + " old", olds);
        RecordProperty(std::string(edit.name) + " new", news);
    }
    // Nine edits of 120 kills each make 1080.
    EXPECT_GE(runs, 1000);
}

// The paths a damaged or very large archive takes: a repair in place of an archive cut behind
// its entries (which tells the lost end), a commit onto a directory of 65,535 entries that a
// plain end record counts, and a commit refused on the cut archive. A kill at any moment leaves
// the old or the new archive, and nothing beside it but, rarely, a file named and not yet
// renamed.
TEST_F(EditKills, AKillDuringARepairOrALargeCommitLeavesTheOldOrTheNewArchive)
{
    // Cuts at the first central directory header signature, which drops the directory and the end
    // record and keeps the entries' data.
    const std::string cut = oldBytes.substr(0, oldBytes.find(std::string("PK\x01\x02", 4)));
    Archive many;
    // 65,535 is the largest value the end record's 16-bit count can hold, so adding one entry
    // takes the archive past it.
    for (int i = 0; i < 65535; ++i)
        many.entries.push_back(Entry { "n" + std::to_string(i), "x", 0 });
    const std::string large = Build(many); // a plain end record counting 0xFFFF
    struct Path {
        const char* name;
        std::string before;
        std::function<void(TZipVault&)> apply;
        bool changes;
    };
    const Path paths[] = {
        { "repair in place", cut, [](TZipVault& zv) { zv.RepairArchive(""); }, true },
        { "add to 65,535 entries", large,
            [](TZipVault& zv) {
                zv.OpenArchive();
                zv.AddFromString("added.bin", RandomData(300000, 6), plat::faArchive, kStamp);
            },
            true },
        { "commit refused", cut,
            [](TZipVault& zv) {
                zv.OpenArchive();
                // The refusal is swallowed so that the child still exits with 0; the check of
                // path.changes then proves that the archive was left untouched.
                try {
                    zv.AddFromString("added.bin", RandomData(300000, 6), plat::faArchive, kStamp);
                } catch (const EZVException&) {
                }
            },
            false },
    };
    std::mt19937 rng(20261215);
    int leftovers = 0;
    for (const Path& path : paths) {
        SCOPED_TRACE(path.name);
        auto work = [&] {
            Vault zv(new TZipVault(nullptr));
            zv->SetFileName(zip);
            path.apply(*zv);
            zv->CloseArchive();
            return 0;
        };
        std::chrono::microseconds span { 0 };
        std::string newBytes;
        for (int i = 0; i < 3; ++i) {
            testenv::writeFile(zip, path.before);
            const auto start = std::chrono::steady_clock::now();
            ASSERT_EQ(RunChild(work).exitCode, 0);
            span = std::max(span,
                std::chrono::duration_cast<std::chrono::microseconds>(
                    std::chrono::steady_clock::now() - start));
            newBytes = testenv::readFile(zip);
        }
        ASSERT_EQ(newBytes != path.before, path.changes);
        ASSERT_EQ(Listing(), (std::set<std::string> { "a.zip" }));
        std::uniform_int_distribution<int64_t> moment(0, span.count() * 5 / 4);
        int olds = 0, news = 0;
        for (int run = 0; run < 100; ++run) {
            SCOPED_TRACE(run);
            for (const std::string& name : Listing())
                fs::remove(folder + "/" + name);
            testenv::writeFile(zip, path.before);
            RunChild(work, std::chrono::microseconds(moment(rng)));
            const std::string now = testenv::readFile(zip);
            // For the refused commit newBytes equals the starting bytes, so path.changes is needed
            // to count those runs as old.
            ASSERT_TRUE(now == path.before || now == newBytes);
            (now == newBytes && path.changes ? news : olds)++;
            // Everything in the folder except a.zip itself counts as left over.
            leftovers += static_cast<int>(Listing().size()) - 1;
        }
        EXPECT_GT(olds, 0);
        if (path.changes) {
            EXPECT_GT(news, 0);
        }
        RecordProperty(std::string(path.name) + " old", olds);
        RecordProperty(std::string(path.name) + " new", news);
    }
    RecordProperty("leftovers", leftovers);
    // The limit covers all three paths together, 3 files in 300 kills.
    EXPECT_LE(leftovers, 3);
}

} // namespace
