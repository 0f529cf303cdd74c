// The local transport: copies in 32 KiB blocks with progress and cancel, refused sources and
// names, the delivery event, and targets that stay byte-identical whenever a copy fails.

#include "NuTestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace nutest;

namespace {

// Byte i is the low eight bits of (i * 131) ^ (i >> 7), so the content depends on the index alone
// and a test can build the expected bytes again. Byte 1 is 131; byte 128 is 128 ^ 1 = 129.
std::string Pattern(size_t size)
{
    std::string data(size, '\0');
    for (size_t i = 0; i < size; ++i)
        data[i] = static_cast<char>((i * 131) ^ (i >> 7));
    return data;
}

// The source and the target share one file name in two folders. A download of the source into the
// work folder therefore lands on the existing target, which the URLGetFile tests below rely on.
class LocalCopy : public testing::Test {
protected:
    void SetUp() override
    {
        source = world.source("payload.bin");
        target = world.work("payload.bin");
        testenv::writeFile(source, Pattern(100000));
        // The old content is short and unlike the pattern, so a target that was truncated or
        // partly overwritten can't pass for the old one.
        testenv::writeFile(target, "old target");
    }
    // The target still holds its old bytes and no temporary file is left beside it.
    void ExpectTargetUntouched()
    {
        EXPECT_EQ(testenv::readFile(target), "old target");
        // The whole folder is compared, so a leftover of any name fails here. A test that puts
        // more files into the work folder has to compare the listing itself.
        EXPECT_EQ(world.workListing(), std::vector<std::string>({ "payload.bin" }));
    }

    UpdateWorld world;
    std::string source, target;
};

TEST_F(LocalCopy, ReportsProgressEvery32KiBAndReplacesTheTarget)
{
    std::vector<std::pair<int64_t, int64_t>> progress;
    world.update().OnFileProgress = [&](plat::TObject*, const std::string& name, int64_t pos, int64_t size) {
        // The handler is given the source path, not the target's.
        EXPECT_EQ(name, source);
        progress.emplace_back(pos, size);
    };
    ASSERT_TRUE(world.update().CopyLocalFile(source, target));
    // 100000 is three blocks of 32768 plus 1696 bytes. The position is the running total after
    // each block, so the fourth call reports 100000 and equals the size.
    EXPECT_EQ(progress,
        (std::vector<std::pair<int64_t, int64_t>>(
            { { 32768, 100000 }, { 65536, 100000 }, { 98304, 100000 }, { 100000, 100000 } })));
    EXPECT_EQ(testenv::readFile(target), Pattern(100000));
    EXPECT_EQ(world.workListing(), std::vector<std::string>({ "payload.bin" }));
}

// 0751 has execute bits and differs for user, group and others, so a plainly created file would
// not get it by chance. The mask 0777 drops the file type bits that stat returns in the same
// field.
TEST_F(LocalCopy, KeepsTheSourcesPermissions)
{
    ::chmod(source.c_str(), 0751);
    ASSERT_TRUE(world.update().CopyLocalFile(source, target));
    struct stat st { };
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0751u);
}

TEST_F(LocalCopy, CancelLeavesTheTarget)
{
    int blocks = 0;
    // The question comes once per block. The handler writes false for the first block and true for
    // the second, so the copy stops with data still to come.
    world.update().OnProgressCancel = [&](plat::TObject*, bool& cancel) { cancel = ++blocks == 2; };
    EXPECT_FALSE(world.update().CopyLocalFile(source, target));
    // A count of 2 shows that nothing was asked after the answer was yes.
    EXPECT_EQ(blocks, 2);
    EXPECT_TRUE(world.update().FCancelled);
    EXPECT_EQ(world.update().reports.back().id, 964);
    ExpectTargetUntouched();
}

TEST_F(LocalCopy, CancelByTheComponentFlag)
{
    // Cancel() is called from inside the progress handler while CopyLocalFile is still running; no
    // OnProgressCancel handler is set, so the flag alone has to stop the copy.
    world.update().OnFileProgress
        = [&](plat::TObject*, const std::string&, int64_t, int64_t) { world.update().Cancel(); };
    EXPECT_FALSE(world.update().CopyLocalFile(source, target));
    ExpectTargetUntouched();
}

TEST_F(LocalCopy, RefusedSources)
{
    struct Row {
        std::string source, target;
        int id, status, error;
    };
    // The rows are a source that is its own target, a missing file, a folder and a device.
    // /dev/zero never reaches an end, so it has to be refused before a read loop starts. The first
    // row has its own id and codes, the others share theirs.
    const std::vector<Row> rows = {
        { target, target, 912, 10, 3 },
        { world.source("absent"), target, 913, 2, 1 },
        { world.sourceDir(), target, 913, 2, 1 },
        { "/dev/zero", target, 913, 2, 1 },
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.source);
        // Without this the reports of earlier rows would still be there, and the size check and
        // index 0 would speak of the wrong row.
        world.update().ClearReports();
        EXPECT_FALSE(world.update().CopyLocalFile(r.source, r.target));
        ASSERT_EQ(world.update().reports.size(), 1u);
        EXPECT_EQ(world.update().reports[0].id, r.id);
        // The text names the refused source, in the first row as well, where source and target are
        // the same path.
        EXPECT_EQ(world.update().reports[0].text, NuFormatStatus(r.id, r.source));
        EXPECT_EQ(world.update().reports[0].status, r.status);
        EXPECT_EQ(world.update().reports[0].error, r.error);
        ExpectTargetUntouched();
    }
}

TEST_F(LocalCopy, TargetThatCannotBeReplacedIsReportedAndLogged)
{
    // The log gets a folder of its own, so that it can be removed in one step before the work
    // folder is listed.
    world.update().SetLogFileName(world.work("log/update.log"));
    const std::string folderTarget = world.work("dir");
    // A file can't be renamed over a folder, so the copy itself succeeds and the last step,
    // putting the temporary file in place, fails.
    std::filesystem::create_directories(folderTarget + "/inside");
    EXPECT_FALSE(world.update().CopyLocalFile(source, folderTarget));
    EXPECT_EQ(world.update().reports.back().id, 973);
    EXPECT_EQ(world.update().reports.back().status, 19);
    EXPECT_EQ(world.update().reports.back().error, 7);
    const std::string log = testenv::readFile(world.work("log/update.log"));
    // rfind with position 0 matches at the start only, so this is a "begins with" test. It also
    // shows that the temporary file is made in the target's own folder with a name starting with
    // NUPD; the rest of the name is left open.
    EXPECT_EQ(log.rfind("Unable to rename file " + world.workDir() + "/NUPD", 0), 0u);
    EXPECT_NE(log.find(" to " + folderTarget + "\r\n"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(folderTarget + "/inside"));
    std::filesystem::remove_all(world.work("log"));
    // No NUPD name may remain: the temporary file has to go even when the rename fails.
    EXPECT_EQ(world.workListing(), std::vector<std::string>({ "dir", "payload.bin" }));
}

TEST_F(LocalCopy, URLGetFileCopiesIntoTheFolderOrOntoANamedFile)
{
    std::vector<std::string> arrived;
    world.update().OnFileDownloaded
        = [&](plat::TObject*, const std::string& name) { arrived.push_back(name); };
    std::filesystem::create_directories(world.work("into"));
    // The trailing slash marks the target as a folder, and the source's file name is appended. The
    // null handle is enough because a local copy uses no connection.
    ASSERT_TRUE(world.update().URLGetFile(nullptr, "file://" + source, world.work("into/"), false));
    EXPECT_EQ(testenv::readFile(world.work("into/payload.bin")), Pattern(100000));
    std::string backslashed = source;
    std::replace(backslashed.begin(), backslashed.end(), '/', '\\');
    ASSERT_TRUE(world.update().URLGetFile(nullptr, backslashed, world.work("named.bin"), false));
    EXPECT_EQ(testenv::readFile(world.work("named.bin")), Pattern(100000));
    // The event gets the final path of the file, not the folder that was passed in.
    EXPECT_EQ(arrived, std::vector<std::string>({ world.work("into/payload.bin"), world.work("named.bin") }));
    // The reports are not cleared between the two calls, so index 0 belongs to the first one. Its
    // text repeats the URL as given, prefix included.
    EXPECT_EQ(world.update().reports[0].id, 915);
    EXPECT_EQ(world.update().reports[0].text, "Download : file://" + source);
}

TEST_F(LocalCopy, RefusedLocalNames)
{
    // None of these yields a usable file name: nothing after the last slash, the two dot names,
    // and a name with a question mark.
    const std::vector<std::string> urls
        = { world.sourceDir() + "/", world.sourceDir() + "/.", world.sourceDir() + "/..", "x?" };
    for (const std::string& url : urls) {
        SCOPED_TRACE(url);
        world.update().ClearReports();
        EXPECT_FALSE(world.update().URLGetFile(nullptr, url, world.workDir() + "/", false));
        EXPECT_EQ(world.update().Ids(), std::vector<int>({ 915, 913 }));
        ExpectTargetUntouched();
    }
    // A name supplied by the handler is checked like one taken from the URL: "../up" would put the
    // file outside the target folder, so it is refused with the same ids.
    world.update().OnFileNameFromURL
        = [](plat::TObject*, const std::string&, std::string& name) { name = "../up"; };
    world.update().ClearReports();
    EXPECT_FALSE(world.update().URLGetFile(nullptr, source, world.workDir() + "/", false));
    EXPECT_EQ(world.update().Ids(), std::vector<int>({ 915, 913 }));
    // With the type switched to httpUpdate the refusal ends in 917 instead of 913. The handler set
    // above is still installed.
    world.update().UpdateType = httpUpdate;
    world.update().ClearReports();
    EXPECT_FALSE(world.update().URLGetFile(nullptr, "http://h.example/", world.workDir() + "/", false));
    EXPECT_EQ(world.update().Ids(), std::vector<int>({ 915, 917 }));
    EXPECT_EQ(world.update().reports[1].status, 2);
    EXPECT_EQ(world.update().reports[1].error, 1);
    ExpectTargetUntouched();
}

TEST_F(LocalCopy, DeliveryEventHandledWithAndWithoutSuccess)
{
    // Both passes let the handler write the file and set handled; they differ in the success flag,
    // which becomes the result of URLGetFile.
    for (const bool ok : { true, false }) {
        SCOPED_TRACE(ok);
        std::string seenTarget;
        world.update().OnBeforeUrlToFile
            = [&](void*, const std::string&, const std::string& tgt, bool&, bool& handled, bool& success) {
                  seenTarget = tgt;
                  // The handler sees the target as the caller passed it, a folder with its slash,
                  // and has to add the file name itself. The test writes no such file in the
                  // source folder, so the content read later can only be the handler's.
                  testenv::writeFile(tgt + "delivered.bin", "by the handler");
                  handled = true;
                  success = ok;
              };
        std::vector<std::string> arrived;
        world.update().OnFileDownloaded
            = [&](plat::TObject*, const std::string& name) { arrived.push_back(name); };
        EXPECT_EQ(
            world.update().URLGetFile(nullptr, world.source("delivered.bin"), world.workDir() + "/", false),
            ok);
        EXPECT_EQ(seenTarget, world.workDir() + "/");
        // The arrival is announced in both passes, even when the handler reports no success.
        EXPECT_EQ(arrived, std::vector<std::string>({ world.work("delivered.bin") }));
        EXPECT_EQ(testenv::readFile(world.work("delivered.bin")), "by the handler");
        // Removed so that the second pass has to deliver the file again.
        std::filesystem::remove(world.work("delivered.bin"));
        EXPECT_EQ(testenv::readFile(target), "old target");
    }
}

TEST_F(LocalCopy, DeliveryEventNotHandledFallsBackToTheCopy)
{
    // The handler is called but leaves handled as it was, so the normal copy still has to run.
    world.update().OnBeforeUrlToFile
        = [](void*, const std::string&, const std::string&, bool&, bool&, bool&) {};
    EXPECT_TRUE(world.update().URLGetFile(nullptr, source, world.workDir() + "/", false));
    EXPECT_EQ(testenv::readFile(target), Pattern(100000));
}

TEST_F(LocalCopy, MessagesAreServedAfterEveryBlock)
{
    struct Pump : INUDialogs {
        int calls = 0;
        void ProcessMessages() override { ++calls; }
    };
    auto pump = std::make_shared<Pump>();
    SetNUDialogs(pump);
    // EXPECT rather than ASSERT, because a failure must not skip the reset below and leave the
    // pump installed for later tests.
    EXPECT_TRUE(world.update().CopyLocalFile(source, target));
    SetNUDialogs(nullptr);
    // Four calls for 100000 bytes: three full blocks and the short last one. The test's own shared
    // pointer keeps the pump readable after the reset.
    EXPECT_EQ(pump->calls, 4);
}

} // namespace
