// A full disk during an editing commit: the commit asks OnDiskFull (or raises code 65 without a
// handler) like every other write, and leaves the old archive when it cannot go on. The disk is a
// small tmpfs mounted in the test's own mount namespace (see support/in_mount_namespace.sh).

#include "ArchiveFixture.h"
#include "ZipTestSupport.h"
#include "platform/fs/DosTime.h"
#include "platform/fs/FileStream.h"
#include "platform/fs/FileSystem.h"
#include "platform/fs/Stream.h"
#include "zip/ZVException.h"
#include "zip/ZipVault.h"

#include "TestEnv.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <sys/mount.h>

using namespace ziptest;
namespace fs = std::filesystem;

namespace {

constexpr int64_t kDiskSize = 2 << 20;
constexpr size_t kBig = 200000;
constexpr int kNotes = 300;

class EditFullDisk : public ArchiveTest {
protected:
    void SetUp() override
    {
        const char* own = std::getenv("TESSALY_OWN_MOUNT_NAMESPACE");
        if (!own || std::string(own) != "1")
            GTEST_SKIP() << "not in a mount namespace of its own";
        disk = dir.file("disk");
        plat::ForceDirectories(disk);
        const std::string size = "size=" + std::to_string(kDiskSize);
        if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, size.c_str()) != 0)
            GTEST_SKIP() << "no private mount namespace to make a small disk in";
        mounted = true;
    }
    void TearDown() override
    {
        if (mounted)
            ::umount2(disk.c_str(), MNT_DETACH);
    }
    // An archive whose commit, when "b.bin" goes, copies the first entry, gathers the small third,
    // copies the large fourth and the notes behind it in the kernel and writes the directory; the disk
    // keeps Free bytes.
    void FillDisk(int64_t Free)
    {
        for (const auto& e : fs::directory_iterator(disk))
            fs::remove(e.path());
        Vault zv(new TZipVault(nullptr));
        zv->SetFileName(disk + "/a.zip");
        zv->OpenArchive(plat::fmCreate);
        zv->BeginUpdate();
        zv->AddFromString("a.txt", Text(20), plat::faArchive, 1600000000);
        zv->AddFromString("b.bin", IncompressibleBytes(300000, 6), plat::faArchive, 1600000000);
        zv->AddFromString("c.txt", Text(3000), plat::faArchive, 1600000000);
        zv->AddFromString("d.bin", IncompressibleBytes(kBig, 7), plat::faArchive, 1600000000);
        // A directory of several pages, so that the disk may fill while it is written.
        for (int i = 0; i < kNotes; ++i)
            zv->AddFromString("notes/a-long-name-for-a-short-note-" + std::to_string(i) + ".txt", "note",
                plat::faArchive, 1600000000);
        zv->EndUpdate();
        zv->CloseArchive();
        oldBytes = testenv::readFile(disk + "/a.zip");
        testenv::writeFile(disk + "/filler", std::string(static_cast<size_t>(FreeNow() - Free), 'f'));
    }
    int64_t FreeNow() const { return static_cast<int64_t>(fs::space(disk).available); }
    std::set<std::string> OnDisk() const
    {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(disk))
            names.insert(e.path().filename().string());
        return names;
    }

    std::string disk, oldBytes;
    bool mounted = false;
};

TEST_F(EditFullDisk, AFullDiskAtAnyPointOfTheCommitsWritesAsksOnDiskFullOrRaisesCode65)
{
    enum class Answer { None, FreeAndRetry, Cancel };
    std::vector<std::string> oldNames { "a.txt", "b.bin", "c.txt", "d.bin" };
    for (int i = 0; i < kNotes; ++i)
        oldNames.push_back("notes/a-long-name-for-a-short-note-" + std::to_string(i) + ".txt");
    std::vector<std::string> newNames = oldNames;
    newNames.erase(newNames.begin() + 1);
    int fullRuns = 0;
    // From no room at all to room for the whole new archive, a page at a time.
    for (int64_t free = 0; free <= static_cast<int64_t>(kBig) + 131072; free += 4096) {
        SCOPED_TRACE("free " + std::to_string(free));
        bool fullWithout = false; // whether the run without a handler found the disk full
        for (const Answer answer : { Answer::None, Answer::FreeAndRetry, Answer::Cancel }) {
            FillDisk(free);
            Vault zv = OpenFile(disk + "/a.zip", plat::fmOpenReadWrite | plat::fmShareDenyWrite);
            std::vector<std::pair<int, std::string>> asked;
            if (answer != Answer::None)
                zv->OnDiskFull = [&](plat::TObject*, int volume, const std::string& name, bool& cancel) {
                    asked.emplace_back(volume, name);
                    if (answer == Answer::FreeAndRetry)
                        fs::remove(disk + "/filler");
                    cancel = answer == Answer::Cancel;
                };
            // A kept entry that cannot be copied is reported with its code; Abort keeps the old archive.
            std::vector<int> failures;
            zv->OnProcessFileFailure = [&](plat::TObject*, const std::string&, TZVProcessOperation,
                                           int native, int, const std::string&, TZVAction& action) {
                failures.push_back(native);
                action = TZVAction::fxaAbort;
            };
            int code = 0;
            try {
                zv->DeleteFiles("b.bin", kAllAttributes, "");
            } catch (const EZVException& e) {
                code = e.NativeError();
            } catch (const std::exception& e) {
                ADD_FAILURE() << "not the engine's failure: " << e.what();
                code = -2;
            }
            bool changed = true;
            if (answer == Answer::None) {
                // Code 65, raised or handed to the failure event.
                fullWithout = code == zneDiskFull || failures == std::vector<int> { zneDiskFull };
                EXPECT_TRUE(fullWithout || (code == 0 && failures.empty())) << code << " " << failures.size();
                changed = !fullWithout;
                fullRuns += fullWithout ? 1 : 0;
            } else {
                EXPECT_EQ(code, 0);
                EXPECT_EQ(failures, std::vector<int> {});
                // Asked exactly where the handler-less run found the disk full, once.
                EXPECT_EQ(asked.size(), fullWithout ? 1u : 0u);
                if (!asked.empty()) {
                    EXPECT_EQ(asked[0], std::make_pair(0, disk + "/a.zip"));
                }
                changed = answer == Answer::FreeAndRetry || asked.empty();
            }
            if (!changed) {
                EXPECT_EQ(testenv::readFile(disk + "/a.zip"), oldBytes);
                EXPECT_EQ(Names(*zv), oldNames) << "the vault describes the old archive";
                EXPECT_EQ(OnDisk(), (std::set<std::string> { "a.zip", "filler" }))
                    << "nothing is left beside it";
                continue;
            }
            EXPECT_EQ(Names(*zv), newNames);
            zv->CloseArchive();
            Vault again = OpenFile(disk + "/a.zip");
            plat::TMemoryStream big;
            again->ExtractToStream("d.bin", big);
            EXPECT_TRUE(big.Size() == static_cast<int64_t>(kBig)
                && std::string(reinterpret_cast<const char*>(big.Memory()), kBig)
                    == IncompressibleBytes(kBig, 7))
                << "the kept entry reads byte for byte";
            again->TestFiles("*.*", kAllAttributes, "");
            EXPECT_EQ(again->FailedEntryCount(), 0);
        }
    }
    EXPECT_GT(fullRuns, 10) << "most of the sweep finds the disk full";
}

// A repair in place onto a full disk (the archive's directory cut off): it asks OnDiskFull, or
// raises code 65 without a handler, as a commit does; the damaged archive stays as it was and
// nothing is left beside it, unless the retried repair went through.
TEST_F(EditFullDisk, ARepairOntoAFullDiskAsksOnDiskFullOrRaisesCode65)
{
    enum class Answer { None, FreeAndRetry, Cancel };
    int fullRuns = 0;
    for (int64_t free = 0; free <= static_cast<int64_t>(kBig) + 131072; free += 65536) {
        SCOPED_TRACE("free " + std::to_string(free));
        for (const Answer answer : { Answer::None, Answer::FreeAndRetry, Answer::Cancel }) {
            FillDisk(free);
            const std::string arc = disk + "/a.zip";
            const auto* end = reinterpret_cast<const uint8_t*>(oldBytes.data() + oldBytes.size() - 22);
            const std::string damaged = oldBytes.substr(0, GetLE32(end + 16));
            testenv::writeFile(arc, damaged);
            Vault zv(new TZipVault(nullptr));
            zv->SetFileName(arc);
            int asked = 0;
            if (answer != Answer::None)
                zv->OnDiskFull = [&](plat::TObject*, int, const std::string&, bool& cancel) {
                    ++asked;
                    if (answer == Answer::FreeAndRetry)
                        fs::remove(disk + "/filler");
                    cancel = answer == Answer::Cancel;
                };
            int code = 0;
            try {
                zv->RepairArchive("");
            } catch (const EZVException& e) {
                code = e.NativeError();
            } catch (const std::exception& e) {
                ADD_FAILURE() << "not the engine's failure: " << e.what();
                code = -2;
            }
            const bool full = answer == Answer::None ? code == zneDiskFull : asked > 0;
            fullRuns += full && answer == Answer::None ? 1 : 0;
            if (answer != Answer::None) {
                EXPECT_EQ(code, 0);
                EXPECT_LE(asked, 1);
            } else {
                EXPECT_TRUE(code == 0 || code == zneDiskFull) << code;
            }
            const bool repaired = !full || answer == Answer::FreeAndRetry;
            if (!repaired) {
                EXPECT_EQ(testenv::readFile(arc), damaged);
                std::set<std::string> left = OnDisk();
                left.erase("filler");
                EXPECT_EQ(left, std::set<std::string> { "a.zip" }) << "nothing is left beside it";
                continue;
            }
            Vault back = OpenFile(arc);
            EXPECT_FALSE(back->DirectoryRebuilt());
            EXPECT_EQ(back->FileCount(), 4 + kNotes);
            back->TestFiles("*.*", kAllAttributes, "");
            EXPECT_EQ(back->FailedEntryCount(), 0);
        }
    }
    EXPECT_GT(fullRuns, 1) << "some of the sweep finds the disk full";
}

} // namespace
