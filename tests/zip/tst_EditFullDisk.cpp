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
constexpr size_t kBig = 800000;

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
    // An archive whose large second entry must be copied when the first one goes, on a disk with
    // less room than that copy needs.
    void FillDisk()
    {
        for (const auto& e : fs::directory_iterator(disk))
            fs::remove(e.path());
        Vault zv(new TZipVault(nullptr));
        zv->SetFileName(disk + "/a.zip");
        zv->OpenArchive(plat::fmCreate);
        zv->BeginUpdate();
        zv->AddFromString("small.txt", Text(20), plat::faArchive, 1600000000);
        zv->AddFromString("big.bin", IncompressibleBytes(kBig, 7), plat::faArchive, 1600000000);
        zv->AddFromString("tail.txt", Text(30), plat::faArchive, 1600000000);
        zv->EndUpdate();
        zv->CloseArchive();
        oldBytes = testenv::readFile(disk + "/a.zip");
        testenv::writeFile(disk + "/filler", std::string(kDiskSize - oldBytes.size() - 400000, 'f'));
    }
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

TEST_F(EditFullDisk, AFullDiskInTheCommitsCopyAsksOnDiskFullOrRaisesCode65)
{
    enum class Answer { None, FreeAndRetry, Cancel };
    struct Row {
        const char* name;
        Answer answer;
        int native; // of the exception, 0 for none
        bool changed;
    };
    const Row rows[] = {
        { "without a handler", Answer::None, zneDiskFull, false },
        { "the handler makes room and retries", Answer::FreeAndRetry, 0, true },
        { "the handler cancels", Answer::Cancel, 0, false },
    };
    const std::vector<std::string> oldNames { "small.txt", "big.bin", "tail.txt" };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FillDisk();
        Vault zv = OpenFile(disk + "/a.zip", plat::fmOpenReadWrite | plat::fmShareDenyWrite);
        std::vector<std::pair<int, std::string>> asked;
        if (row.answer != Answer::None)
            zv->OnDiskFull = [&](plat::TObject*, int volume, const std::string& name, bool& cancel) {
                asked.emplace_back(volume, name);
                if (row.answer == Answer::FreeAndRetry)
                    fs::remove(disk + "/filler");
                cancel = row.answer == Answer::Cancel;
            };
        int native = 0;
        try {
            zv->DeleteFiles("small.txt", kAllAttributes, "");
        } catch (const EZVException& e) {
            native = e.NativeError();
        }
        EXPECT_EQ(native, row.native);
        if (row.answer != Answer::None) {
            ASSERT_EQ(asked.size(), 1u) << "asked once for the disk";
            EXPECT_EQ(asked[0], std::make_pair(0, disk + "/a.zip"));
        }
        if (!row.changed) {
            EXPECT_EQ(testenv::readFile(disk + "/a.zip"), oldBytes);
            EXPECT_EQ(Names(*zv), oldNames) << "the vault describes the old archive";
            EXPECT_EQ(OnDisk(), (std::set<std::string> { "a.zip", "filler" })) << "nothing is left beside it";
            continue;
        }
        EXPECT_EQ(Names(*zv), (std::vector<std::string> { "big.bin", "tail.txt" }));
        EXPECT_EQ(OnDisk(), std::set<std::string> { "a.zip" });
        zv->CloseArchive();
        Vault again = OpenFile(disk + "/a.zip");
        plat::TMemoryStream big;
        again->ExtractToStream("big.bin", big);
        EXPECT_TRUE(big.Size() == static_cast<int64_t>(kBig)
            && std::string(reinterpret_cast<const char*>(big.Memory()), kBig) == IncompressibleBytes(kBig, 7))
            << "the kept entry reads byte for byte";
        EXPECT_EQ(again->FailedEntryCount(), 0);
    }
}

} // namespace
