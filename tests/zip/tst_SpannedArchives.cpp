// Spanned archives, one volume per removable disk. Each disk is a small tmpfs; "inserting" one
// binds it onto the drive folder, so every volume has the same path, as on a real drive. The
// test runs in a mount namespace of its own (see tests/zip/support/in_mount_namespace.sh) and
// declares the drive removable through the platform's replaceable drive queries.

#include "ArchiveFixture.h"
#include "ZipTestSupport.h"
#include "platform/fs/FileStream.h"
#include "platform/fs/FileSystem.h"
#include "zip/ZVException.h"
#include "zip/ZipVault.h"

#include "TestEnv.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/mount.h>

using namespace ziptest;

namespace {

// The sources come to 553000 bytes, of which 550000 cannot be compressed: too much for two disks
// (524288 bytes), well within three. The two spare disks let a test pass over a nearly full disk 1
// and still have room for all volumes.
constexpr int kDisks = 5;
constexpr int64_t kDiskSize = 256 * 1024;

// The drive folder counts as removable; free space is the real one of the disk inserted.
struct RemovableDrive : plat::IDriveQueries {
    // Ends with a slash, so a sibling folder whose name merely starts like the drive's does not
    // count as removable. Neither do the disk folders and the temp folder, which lie outside it.
    std::string prefix;
    int64_t DiskFree(const std::string& path) override { return plat::HostDriveQueries().DiskFree(path); }
    bool IsRemovablePath(const std::string& path) override { return path.rfind(prefix, 0) == 0; }
};

// The drive folder is the only place where the archive meets the disks: a request from the
// component runs a handler, the handler calls Insert, and the same path then shows another disk.
// The tests judge the result through the separate disk folders, which stay readable whichever disk
// is inserted.
class SpanTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Never mount where the rest of the system would see it.
        const char* own = std::getenv("TESSALY_OWN_MOUNT_NAMESPACE");
        if (!own || std::string(own) != "1")
            GTEST_SKIP() << "not in a mount namespace of its own";
        drive = dir.file("drive");
        plat::ForceDirectories(drive);
        for (int k = 1; k <= kDisks; ++k) {
            const std::string disk = dir.file("disk" + std::to_string(k));
            plat::ForceDirectories(disk);
            const std::string size = "size=" + std::to_string(kDiskSize);
            if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, size.c_str()) != 0)
                GTEST_SKIP() << "no private mount namespace to make disks in";
            // Recorded only once mounted, so when a later mount fails and the test is skipped,
            // TearDown detaches just the disks that exist.
            mounted.push_back(disk);
        }
        queries.prefix = drive + "/";
        // The platform is handed a pointer to a member of this fixture, so the previous queries
        // must be back before the fixture is destroyed.
        previous = plat::SetDriveQueries(&queries);
        plat::ForceDirectories(dir.file("src"));
        testenv::writeFile(dir.file("src/a.bin"), IncompressibleBytes(300000, 1));
        testenv::writeFile(dir.file("src/b.bin"), IncompressibleBytes(250000, 2));
        testenv::writeFile(dir.file("src/c.txt"), Text(3000));
    }
    // Ejecting comes before the disks are detached: the drive folder is a second mount of one of
    // them and would stay mounted if only the disk folder were released. Both must be gone before
    // the temp folder is cleared away.
    void TearDown() override
    {
        plat::SetDriveQueries(previous);
        Eject();
        for (const std::string& disk : mounted)
            ::umount2(disk.c_str(), MNT_DETACH);
    }
    // Ejects first so that binds never pile up on the drive folder, where removing one would
    // uncover the disk before it. A number without a disk folder, such as 0 or 6, fails the mount
    // and so the test; the ASSERT leaves only this function, and the caller goes on.
    void Insert(int k)
    {
        Eject();
        inserted = k;
        ASSERT_EQ(
            ::mount(dir.file("disk" + std::to_string(k)).c_str(), drive.c_str(), nullptr, MS_BIND, nullptr),
            0);
    }
    // The lazy unmount works even while a file on the disk is still open, where a plain one would
    // report the drive as busy. With no disk in, the drive is just an empty folder of the temp
    // directory.
    void Eject()
    {
        if (inserted > 0)
            ::umount2(drive.c_str(), MNT_DETACH);
        inserted = 0;
    }
    Vault NewArchive()
    {
        Vault zv(new TZipVault(nullptr));
        zv->SetFileName(drive + "/data.zip");
        zv->SetSpanningMode(TZVSpanningMode::smSpanning);
        zv->SetBaseDir(dir.file("src"));
        zv->SetTempDir(dir.path());
        return zv;
    }
    // All files go in within one transaction, since a spanned archive accepts only one per
    // opening. The archive stays open afterwards, so the caller decides when to close it.
    void AddAll(TZipVault& zv)
    {
        zv.OpenArchive(plat::fmCreate);
        zv.BeginUpdate();
        zv.AddFiles("*.*", kAllAttributes, "");
        zv.EndUpdate();
    }
    // Answers every request by inserting the disk asked for.
    void InsertOnRequest(TZipVault& zv, int lastDisk)
    {
        zv.OnRequestBlankVolume = [this](plat::TObject*, int n, std::string&, bool&) {
            blank.push_back(n);
            Insert(n);
        };
        zv.OnRequestFirstVolume = [this](plat::TObject*, std::string&, bool&) { Insert(1); };
        // Tests that only write pass 0 as the last disk. There is no disk 0, so an unexpected
        // request for the last disk while writing fails the test in Insert.
        zv.OnRequestLastVolume = [this, lastDisk](plat::TObject*, std::string&, bool&) { Insert(lastDisk); };
        zv.OnRequestMiddleVolume = [this](plat::TObject*, int n, std::string&, bool&) { Insert(n); };
    }
    // Starts from the last disk because a ZIP archive's directory and end record stand at its end.
    // The handlers are attached before opening, so that a request made during the opening is
    // answered too.
    void ExtractAndCompare(int lastDisk)
    {
        Insert(lastDisk);
        Vault zv(new TZipVault(nullptr));
        InsertOnRequest(*zv, lastDisk);
        zv->SetFileName(drive + "/data.zip");
        zv->OpenArchive(plat::fmOpenRead | plat::fmShareDenyNone);
        // The mode was never set on this component, so it has to come from opening the archive.
        EXPECT_EQ(zv->SpanningMode(), TZVSpanningMode::smSpanning);
        zv->SetBaseDir(dir.file("out"));
        zv->ExtractFiles("*.*", kAllAttributes, "");
        EXPECT_EQ(zv->FailedEntryCount(), 0);
        std::string report;
        EXPECT_TRUE(SameTree(dir.file("src"), dir.file("out"), &report)) << report;
    }
    // How many disks hold a volume.
    int UsedDisks()
    {
        // Leaves the drive empty, so a caller that goes on with the archive has to insert a disk
        // again.
        Eject();
        int used = 0;
        for (int k = 1; k <= kDisks; ++k)
            used += plat::FileExists(dir.file("disk" + std::to_string(k) + "/data.zip")) ? 1 : 0;
        return used;
    }

    testenv::TempDir dir;
    std::string drive;
    std::vector<std::string> mounted;
    int inserted = 0;
    RemovableDrive queries;
    plat::IDriveQueries* previous = nullptr;
    // The volume numbers asked for, in order; a repeated number means that another disk was wanted
    // for the same volume.
    std::vector<int> blank;
};

TEST_F(SpanTest, FillsEachDiskAndReadsBackAskingForDisks)
{
    Vault zv = NewArchive();
    InsertOnRequest(*zv, 0);
    AddAll(*zv);
    zv->CloseArchive();
    const int used = UsedDisks();
    ASSERT_EQ(used, 3);
    EXPECT_EQ(blank, (std::vector<int> { 1, 2, 3 }));
    ExtractAndCompare(used);

    // The volumes, named as split volumes side by side, are a split archive for 7z.
    if (testenv::haveProgram("7z")) {
        Eject();
        plat::ForceDirectories(dir.file("join"));
        // With three volumes, disk 1 becomes data.z01, disk 2 data.z02 and disk 3 data.zip,
        // because the last volume of a split archive carries the plain .zip name.
        for (int k = 1; k <= used; ++k)
            ASSERT_TRUE(plat::CopyFile(dir.file("disk" + std::to_string(k) + "/data.zip"),
                dir.file(k == used ? "join/data.zip" : "join/data.z0" + std::to_string(k)), false));
        std::string out;
        EXPECT_EQ(Shell("7z t " + Quote(dir.file("join/data.zip")), &out), 0) << out;
    }
}

TEST_F(SpanTest, AlmostFullDiskAsksForAnotherOne)
{
    // Disk 1 keeps only 64 KiB free: a volume of unknown size needs more.
    Insert(1);
    // The filler takes 262144 - 65536 = 196608 bytes and has a name of its own, so the disk lacks
    // space but holds no archive.
    testenv::writeFile(drive + "/other.dat", std::string(kDiskSize - 65536, 'x'));
    Eject();
    Vault zv = NewArchive();
    std::vector<std::pair<int, std::string>> full;
    // Counts disks apart from volume numbers: volume 1 is requested twice, first getting disk 1
    // and then disk 2, so from there on the disk number is one ahead of the volume number.
    int offered = 0;
    zv->OnRequestBlankVolume = [&](plat::TObject*, int n, std::string&, bool&) {
        blank.push_back(n);
        Insert(++offered); // disk 1 first, then the next one on each request
    };
    // Leaves the cancel flag alone, which lets the component go on and ask for another disk.
    zv->OnDiskFull
        = [&](plat::TObject*, int n, const std::string& name, bool&) { full.emplace_back(n, name); };
    AddAll(*zv);
    zv->CloseArchive();
    ASSERT_EQ(full.size(), 1u);
    EXPECT_EQ(full[0].first, 1);
    EXPECT_EQ(full[0].second, drive + "/data.zip");
    Eject();
    EXPECT_FALSE(plat::FileExists(dir.file("disk1/data.zip")));
    EXPECT_TRUE(plat::FileExists(dir.file("disk2/data.zip")));
}

TEST_F(SpanTest, CancelledDiskFullRequestGivesCode45)
{
    Insert(1);
    testenv::writeFile(drive + "/other.dat", std::string(kDiskSize - 65536, 'x'));
    Vault zv = NewArchive();
    // Changes nothing, so the nearly full disk 1 stays in the drive and the disk-full request must
    // follow. The error is expected from OpenArchive itself, before any file is added.
    zv->OnRequestBlankVolume = [](plat::TObject*, int, std::string&, bool&) {};
    zv->OnDiskFull = [](plat::TObject*, int, const std::string&, bool& cancel) { cancel = true; };
    try {
        zv->OpenArchive(plat::fmCreate);
        FAIL() << "a cancelled disk request opened the archive";
    } catch (const EZVException& e) {
        EXPECT_EQ(e.NativeError(), zneVolumeCancelled);
    }
}

// Answers every box with OK, inserting the disk that the text asks for.
class DiskDialogs : public ScriptedDialogs {
public:
    // Must be set before the first box appears, since calling an empty std::function throws. It
    // runs before the box is answered, so the disk is already in the drive when the component gets
    // its OK.
    std::function<void(const std::string&)> onMessage;
    TZVModalResult MessageDlg(const std::string& Msg, const std::vector<TZVModalResult>& Buttons) override
    {
        onMessage(Msg);
        // Called for the message list the tests compare; its own answer is dropped.
        ScriptedDialogs::MessageDlg(Msg, Buttons);
        return TZVModalResult::mrOk;
    }
};

TEST_F(SpanTest, WithoutHandlersTheDefaultBoxesAskForDisks)
{
    auto dialogs = std::make_shared<DiskDialogs>();
    int next = 0, lastDisk = 0;
    // The texts are tried in this order, and the numbered form must match from the first
    // character. Its prefix is 20 characters long, so "Please insert disk #2" leaves "2" to be
    // read as the disk.
    dialogs->onMessage = [&](const std::string& text) {
        if (text.find("blank disk") != std::string::npos)
            Insert(++next);
        else if (text.find("last disk") != std::string::npos)
            Insert(lastDisk);
        else if (text.find("first disk") != std::string::npos)
            Insert(1);
        else if (text.rfind("Please insert disk #", 0) == 0)
            Insert(std::stoi(text.substr(20)));
    };
    std::shared_ptr<IZVDialogs> old = ZVDialogs();
    SetZVDialogs(dialogs);
    {
        Vault zv = NewArchive();
        AddAll(*zv);
    }
    // Known only after writing, when next has reached 3; the handler holds a reference and so sees
    // the new value.
    lastDisk = next;
    {
        Vault zv(new TZipVault(nullptr));
        zv->SetFileName(drive + "/data.zip");
        // An empty drive forces the opening to ask for the last disk.
        Eject();
        zv->OpenArchive(plat::fmOpenRead | plat::fmShareDenyNone);
        zv->SetBaseDir(dir.file("out"));
        zv->ExtractFiles("*.*", kAllAttributes, "");
        EXPECT_EQ(zv->FailedEntryCount(), 0);
    }
    SetZVDialogs(old);
    // Three boxes for writing, one for opening, three for extracting. Leaving headers aside, a.bin
    // fills disk 1 and puts 37856 bytes on disk 2; b.bin then fills disk 2 and ends on disk 3, so
    // extraction needs the disks in the order 1, 2, 3.
    const std::vector<std::string> expected { "Please insert a blank disk #1",
        "Please insert a blank disk #2", "Please insert a blank disk #3", "Please insert the last disk",
        "Please insert the first disk", "Please insert disk #2", "Please insert the last disk" };
    EXPECT_EQ(dialogs->messages, expected);
    std::string report;
    EXPECT_TRUE(SameTree(dir.file("src"), dir.file("out"), &report)) << report;
}

TEST_F(SpanTest, DefaultDiskFullBoxNamesSizesAndWrongDiskIsAskedAgain)
{
    auto dialogs = std::make_shared<DiskDialogs>();
    int next = 0;
    dialogs->onMessage = [&](const std::string& text) {
        // The disk-full text also contains "blank disk", so that box moves on to the next disk as
        // well: the first box inserts the nearly full disk 1, the second disk 2.
        if (text.find("blank disk") != std::string::npos)
            Insert(++next);
    };
    Insert(1);
    testenv::writeFile(drive + "/other.dat", std::string(kDiskSize - 65536, 'x'));
    Eject();
    std::shared_ptr<IZVDialogs> old = ZVDialogs();
    SetZVDialogs(dialogs);
    {
        Vault zv = NewArchive();
        zv->SpanningOptions().SetVolumeSize(TZVVolumeSize::vsCustom);
        zv->SpanningOptions().SetCustomVolumeSize(200000);
        AddAll(*zv);
    }
    ASSERT_GE(dialogs->messages.size(), 3u);
    EXPECT_EQ(dialogs->messages[1],
        "Disk is full. Required free space: 200000 bytes, but available only: 65536 bytes. Clean the disk or "
        "find another blank disk");
    // Reading: the disk inserted first for the last one lacks the file, so the box asks again.
    const int lastDisk = next;
    // Cleared so that the reading boxes can be compared on their own. The first request gets disk
    // 1, which holds only the filler; the "not found" box then gets the right one.
    dialogs->messages.clear();
    dialogs->onMessage = [&](const std::string& text) {
        Insert(text.find("not found") != std::string::npos ? lastDisk : 1);
    };
    {
        Eject();
        Vault zv(new TZipVault(nullptr));
        zv->SetFileName(drive + "/data.zip");
        zv->OpenArchive(plat::fmOpenRead | plat::fmShareDenyNone);
        EXPECT_EQ(zv->SpanningMode(), TZVSpanningMode::smSpanning);
    }
    SetZVDialogs(old);
    const std::vector<std::string> expected { "Please insert the last disk",
        "File '" + drive
            + "/data.zip' not found on inserted disk. Please insert last disk with required file" };
    EXPECT_EQ(dialogs->messages, expected);
}

// The 100000-byte stub would fit on an empty disk of 262144 bytes; it is the volume size of 65536
// that rules it out, and already at opening.
TEST_F(SpanTest, StubLargerThanTheFirstVolumeGivesCode47)
{
    testenv::writeFile(dir.file("stub.bin"), std::string(100000, 's'));
    Vault zv = NewArchive();
    InsertOnRequest(*zv, 0);
    zv->SetSFXStub(dir.file("stub.bin"));
    zv->SpanningOptions().SetVolumeSize(TZVVolumeSize::vsCustom);
    zv->SpanningOptions().SetCustomVolumeSize(65536);
    try {
        zv->OpenArchive(plat::fmCreate);
        FAIL() << "the stub went onto a volume too small for it";
    } catch (const EZVException& e) {
        EXPECT_EQ(e.NativeError(), zneStubTooLarge);
    }
}

TEST_F(SpanTest, AFinishedSpannedArchiveRefusesAChangeWith52AndKeepsItsDisks)
{
    // Disks already written may be anywhere: they are neither taken back nor rewritten.
    Vault zv = NewArchive();
    InsertOnRequest(*zv, 0);
    AddAll(*zv);
    zv->CloseArchive();
    const int used = UsedDisks();
    ASSERT_GE(used, 2);
    std::vector<std::string> before;
    // Read through the disk folders while no disk is inserted, to be compared byte for byte after
    // the refusal.
    for (int k = 1; k <= used; ++k)
        before.push_back(testenv::readFile(dir.file("disk" + std::to_string(k) + "/data.zip")));
    Insert(used);
    Vault again(new TZipVault(nullptr));
    InsertOnRequest(*again, used);
    again->SetFileName(drive + "/data.zip");
    // Opening for writing has to succeed; only the change itself is refused.
    again->OpenArchive(plat::fmOpenReadWrite | plat::fmShareDenyWrite);
    ASSERT_EQ(again->SpanningMode(), TZVSpanningMode::smSpanning);
    const int entries = again->FileCount();
    try {
        again->DeleteFiles("c.txt", kAllAttributes, "");
        FAIL() << "a finished spanned archive took a change";
    } catch (const EZVException& e) {
        EXPECT_EQ(e.NativeError(), zneMultiVolumeModify);
    }
    EXPECT_EQ(again->FileCount(), entries);
    again->CloseArchive();
    Eject();
    for (int k = 1; k <= used; ++k)
        EXPECT_EQ(testenv::readFile(dir.file("disk" + std::to_string(k) + "/data.zip")), before[k - 1]) << k;
}

TEST_F(SpanTest, OneTransactionPerOpeningThenCode62)
{
    Vault zv = NewArchive();
    InsertOnRequest(*zv, 0);
    AddAll(*zv);
    // The archive is still open after AddAll, so this is a second transaction within the same
    // opening. The refusal must leave no transaction begun, as InUpdate shows afterwards.
    try {
        zv->BeginUpdate();
        FAIL() << "a second transaction began on a spanned archive";
    } catch (const EZVException& e) {
        EXPECT_EQ(e.NativeError(), zneMultipleTransactions);
    }
    EXPECT_FALSE(zv->InUpdate());
}

TEST_F(SpanTest, SplittingOntoAFullDiskGivesCode46AndTakesItsVolumesBack)
{
    // Split volumes side by side on one small disk: it fills before the archive is written.
    Insert(1);
    Vault zv(new TZipVault(nullptr));
    zv->SetFileName(drive + "/data.zip");
    zv->SetSpanningMode(TZVSpanningMode::smSplitting);
    zv->SpanningOptions().SetVolumeSize(TZVVolumeSize::vsCustom);
    // Four volumes of 65536 bytes already fill the disk's 262144, while the sources need about
    // nine, so a write must fail partway.
    zv->SpanningOptions().SetCustomVolumeSize(65536);
    zv->SetBaseDir(dir.file("src"));
    zv->SetTempDir(dir.path());
    FailureLog failures;
    // Answers the failure with an abort, after which AddAll and CloseArchive are expected to
    // return without an exception; the log keeps the code.
    failures.answers = { TZVAction::fxaAbort };
    failures.Attach(*zv);
    AddAll(*zv);
    zv->CloseArchive();
    ASSERT_FALSE(failures.natives.empty());
    EXPECT_EQ(failures.natives[0], zneWriteError);
    // What is left is the empty archive the write began with.
    EXPECT_EQ(ListTree(drive), std::vector<std::string> { "data.zip" });
    // Opening it again shows that the remaining file is a readable archive without entries, not a
    // torn volume.
    Vault again(new TZipVault(nullptr));
    again->SetFileName(drive + "/data.zip");
    again->OpenArchive(plat::fmOpenRead | plat::fmShareDenyNone);
    EXPECT_EQ(again->FileCount(), 0);
}

} // namespace
