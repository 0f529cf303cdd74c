// Split archives (volume files side by side): their names, archives this engine splits as
// 7z and Info-ZIP read them, splits Info-ZIP and 7z make as this engine reads them, and the
// requests that end a read (code 45).

#include "ArchiveFixture.h"
#include "CallFaults.h"
#include "ZipTestSupport.h"
#include "platform/fs/FileStream.h"
#include "platform/fs/FileSystem.h"
#include "zip/ZVDirManager.h"
#include "zip/ZVEngineContext.h"
#include "zip/ZVException.h"
#include "zip/ZVVolumeNumberInfo.h"
#include "zip/ZipVault.h"

#include "TestEnv.h"

#include <csignal>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <sys/wait.h>
#include <unistd.h>

using namespace ziptest;

namespace {

// Wraps Quote so that paths can be put into the command lines handed to Shell.
std::string Q(const std::string& s)
{
    return Quote(s);
}

// Tests build a tree with MakeSource, split it with WriteSplit, then read the set back with
// ExtractAll or hand it to an outside program through Sh. The names passed in are relative to dir,
// the test's own folder.
class SplitTest : public ArchiveTest {
protected:
    // Writes files of these sizes (incompressible, so an entry of S bytes covers S bytes of the
    // volumes) and a text file into "src".
    void MakeSource(const std::vector<size_t>& sizes)
    {
        // Creating "src/sub" creates "src" as well, so this has to come before the writes below.
        plat::ForceDirectories(dir.file("src/sub"));
        // File i is named "r<i>.bin" and seeded with 7 + i, so contents differ between files and a
        // test can compute them again: r1.bin of 70000 bytes is IncompressibleBytes(70000, 8).
        for (size_t i = 0; i < sizes.size(); ++i)
            testenv::writeFile(
                dir.file("src/r" + std::to_string(i) + ".bin"), IncompressibleBytes(sizes[i], 7 + i));
        // The text file lies in a subfolder so that a set also holds a folder entry and a name
        // with a path.
        testenv::writeFile(dir.file("src/sub/notes.txt"), Text(2000));
    }
    // Splits "src" into volumes of VolumeSize bytes, behind the stub file when one is named.
    void WriteSplit(const std::string& name, int64_t VolumeSize, bool advanced = false,
        const std::string& password = "", const std::string& stub = "")
    {
        Vault zv(new TZipVault(nullptr));
        zv->SetPassword(password);
        zv->SetFileName(dir.file(name));
        zv->SetSFXStub(stub);
        // The mode, volume size and naming are set before OpenArchive creates the set. The custom
        // size is a limit in bytes for each volume file.
        zv->SetSpanningMode(TZVSpanningMode::smSplitting);
        zv->SpanningOptions().SetVolumeSize(TZVVolumeSize::vsCustom);
        zv->SpanningOptions().SetCustomVolumeSize(VolumeSize);
        zv->SpanningOptions().SetAdvancedNaming(advanced);
        zv->SetBaseDir(dir.file("src"));
        zv->OpenArchive(plat::fmCreate);
        zv->BeginUpdate();
        zv->AddFiles("*.*", kAllAttributes, "");
        zv->EndUpdate();
        // Closing here lets the tests read, delete or copy the volume files as soon as this
        // returns.
        zv->CloseArchive();
    }
    // Opens an archive and extracts it all to "out".
    void ExtractAll(const std::string& name)
    {
        Vault zv = OpenFile(dir.file(name));
        zv->ExtractFiles("*.*", kAllAttributes, "");
        EXPECT_EQ(zv->FailedEntryCount(), 0);
    }
    // Gives an empty string when the command succeeds, so tests compare with "" and a failing
    // comparison prints the exit code and output. The redirection applies to the last command of
    // the line; after a >/dev/null it sends the error text there too, and just the exit code
    // remains.
    std::string Sh(const std::string& command)
    {
        std::string out;
        const int rc = Shell("cd " + Q(dir.path()) + " && " + command + " 2>&1", &out);
        return rc == 0 ? std::string() : "exit " + std::to_string(rc) + ": " + out;
    }
};

struct NameCase {
    const char* label;
    TZVSpanningMode mode;
    const char* name;
    // Counted from zero, so index 1 gives ".z02"; -1 asks for the last volume.
    int index;
    bool advanced;
    const char* expected;
};

// The number in a name is index + 1, with at least two digits after ".z" (0 gives z01, 99 gives
// z100) and three digits in the advanced form (2 gives _003). A split named ".exe" keeps that name
// for its first volume and ends in ".zip". Capitals in the extension carry over to the made one.
const NameCase kNames[] = {
    { "split_first", TZVSpanningMode::smSplitting, "/d/data.zip", 0, false, "/d/data.z01" },
    { "split_follows_capitals", TZVSpanningMode::smSplitting, "/d/DATA.ZIP", 1, false, "/d/DATA.Z02" },
    { "split_hundredth", TZVSpanningMode::smSplitting, "/d/data.zip", 99, false, "/d/data.z100" },
    { "split_advanced", TZVSpanningMode::smSplitting, "/d/data.zip", 0, true, "/d/data_001.zip" },
    { "split_last_unchanged", TZVSpanningMode::smSplitting, "/d/data.zip", -1, false, "/d/data.zip" },
    { "sfx_split_first", TZVSpanningMode::smSplitting, "/d/data.exe", 0, false, "/d/data.exe" },
    { "sfx_split_last", TZVSpanningMode::smSplitting, "/d/data.exe", -1, false, "/d/data.zip" },
    { "sfx_split_last_capitals", TZVSpanningMode::smSplitting, "/d/DATA.EXE", -1, false, "/d/DATA.ZIP" },
    { "span_same_name", TZVSpanningMode::smSpanning, "/d/data.zip", 2, false, "/d/data.zip" },
    { "span_advanced", TZVSpanningMode::smSpanning, "/d/data.zip", 2, true, "/d/data_003.zip" },
    { "none_unchanged", TZVSpanningMode::smNone, "/d/data.zip", 3, false, "/d/data.zip" },
};

class VolumeNames : public ::testing::TestWithParam<NameCase> { };

// The last argument is false here, and the names come out by rule for a folder "/d" that the test
// does not create. The next test passes true, where a file on disk decides the case.
TEST_P(VolumeNames, FollowTheArchiveName)
{
    const NameCase& c = GetParam();
    TZipVault zv(nullptr);
    zv.SetSpanningMode(c.mode);
    zv.SpanningOptions().SetAdvancedNaming(c.advanced);
    EXPECT_EQ(zv.MakeVolumeFileName(c.name, c.index, false), c.expected);
}

// The label becomes part of the test's name, so labels must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Table, VolumeNames, ::testing::ValuesIn(kNames),
    [](const auto& p) { return std::string(p.param.label); });

// Index 1 has a file "data.Z02" on disk, and its spelling wins over the ".z02" that "data.zip"
// would give. Index 0 has no file in either case, so the made name "data.z01" comes back. This
// needs a file system that keeps the two cases apart.
TEST_F(SplitTest, ReadingFindsVolumesOfTheOtherCase)
{
    TZipVault zv(nullptr);
    zv.SetSpanningMode(TZVSpanningMode::smSplitting);
    testenv::writeFile(dir.file("data.Z02"), "x");
    EXPECT_EQ(zv.MakeVolumeFileName(dir.file("data.zip"), 1, true), dir.file("data.Z02"));
    EXPECT_EQ(zv.MakeVolumeFileName(dir.file("data.zip"), 0, true), dir.file("data.z01"));
}

// Volume sizes and files so that entries cover one, two and three volumes.
struct SplitCase {
    const char* label;
    // Upper limit in bytes for each volume file, the last one included.
    int64_t volume;
    // One file for each number, in order: the first becomes r0.bin.
    std::vector<size_t> sizes;
};

// In v64k, 70000 bytes exceed one volume of 65536, and 150000 exceed two (131072), so those
// entries cover at least two and three volumes. In v1m_large_entry, 17000000 / 1048576 is about
// 16.2, so a single entry runs through at least 17 volumes.
const SplitCase kSplits[] = {
    { "v64k", 65536, { 1000, 70000, 150000 } },
    { "v256k", 262144, { 300000, 600000, 5 } },
    { "v1m", 1048576, { 2500000, 1200000 } },
    // An entry too large to be made in memory goes through a temporary file.
    { "v1m_large_entry", 1048576, { 17000000 } },
};

// SplitTest is already a test fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second testing::Test base.
class SplitWriting : public SplitTest, public ::testing::WithParamInterface<SplitCase> { };

TEST_P(SplitWriting, SevenZipTestsAndExtractsByteExact)
{
    if (!testenv::haveProgram("7z"))
        GTEST_SKIP() << "7z not installed";
    const SplitCase& c = GetParam();
    MakeSource(c.sizes);
    // Creating the set must replace a file already standing under the last volume's name, which is
    // written only after other volumes exist.
    testenv::writeFile(dir.file("data.zip"), "a stale last volume, replaced by the new one");
    WriteSplit("data.zip", c.volume);
    EXPECT_TRUE(plat::FileExists(dir.file("data.z01")));
    // A volume must not stay behind under a temporary name once the set is closed.
    EXPECT_FALSE(plat::FileExists(dir.file("data.z01.tmp")));
    // The prefix "data." picks out the volumes and leaves the "src" tree out of the size check.
    for (const auto& name : ListTree(dir.path())) {
        if (name.rfind("data.", 0) == 0) {
            EXPECT_LE(plat::FileSizeOf(dir.file(name)), c.volume) << name;
        }
    }
    // 7z is given the last volume, which holds the directory, and finds data.z01 and the following
    // ones by name from there.
    EXPECT_EQ(Sh("7z t data.zip"), "");
    // -y answers 7z's questions, so the test cannot stop at a prompt.
    EXPECT_EQ(Sh("7z x -y -o7out data.zip"), "");
    std::string report;
    EXPECT_TRUE(SameTree(dir.file("src"), dir.file("7out"), &report)) << report;
    // And this engine reads its own split.
    ExtractAll("data.zip");
    EXPECT_TRUE(SameTree(dir.file("src"), dir.file("out"), &report)) << report;
}

INSTANTIATE_TEST_SUITE_P(Volumes, SplitWriting, ::testing::ValuesIn(kSplits),
    [](const auto& p) { return std::string(p.param.label); });

TEST_F(SplitTest, InfoZipJoinsOurSplitAndUnzipTestsIt)
{
    if (!testenv::haveProgram("zip") || !testenv::haveProgram("unzip"))
        GTEST_SKIP() << "Info-ZIP not installed";
    // Entries over at most two volumes: Info-ZIP 3.0's join cuts entries that cover three.
    MakeSource({ 30000, 60000, 50000 });
    // The three files make 140000 bytes, more than two volumes of 65536 (131072), so there are
    // three volumes and data.z02 must exist. Each file is smaller than a volume and so touches two
    // at most.
    WriteSplit("data.zip", 65536);
    EXPECT_TRUE(plat::FileExists(dir.file("data.z02")));
    // A split size of 0 tells zip to write the set as one undivided archive, which unzip can then
    // read.
    EXPECT_EQ(Sh("zip -s 0 data.zip --out joined.zip"), "");
    EXPECT_EQ(Sh("unzip -tq joined.zip"), "");
    EXPECT_EQ(Sh("unzip -q joined.zip -d uzout"), "");
    std::string report;
    EXPECT_TRUE(SameTree(dir.file("src"), dir.file("uzout"), &report)) << report;
}

// ExtractAll passes just the archive's name and not the naming setting, so the reader has to find
// the "_001" form by itself. With 100000 bytes over volumes of 65536 there is at least one such
// earlier volume to find.
TEST_F(SplitTest, AdvancedNamesAreFoundWhenOpening)
{
    MakeSource({ 100000 });
    WriteSplit("data.zip", 65536, true);
    EXPECT_TRUE(plat::FileExists(dir.file("data_001.zip")));
    ExtractAll("data.zip");
    std::string report;
    EXPECT_TRUE(SameTree(dir.file("src"), dir.file("out"), &report)) << report;
}

TEST_F(SplitTest, ReadsInfoZipSplits)
{
    if (!testenv::haveProgram("zip"))
        GTEST_SKIP() << "zip not installed";
    MakeSource({ 200000, 3000000, 10 });
    // At 1m the 3200010 bytes of files exceed three volumes (3145728), so both sizes give sets
    // with several middle volumes.
    for (const char* size : { "64k", "1m" }) {
        const std::string name = std::string("iz") + size + ".zip";
        // zip runs inside "src" on ".", so the stored names are relative to "src" and the
        // extracted tree can be compared with it directly.
        ASSERT_EQ(Sh("cd src && zip -q -r -s " + std::string(size) + " ../" + name + " ."), "");
        ASSERT_TRUE(plat::FileExists(dir.file(std::string("iz") + size + ".z01")));
        // Info-ZIP starts the first volume with the split marker PK\7\8.
        EXPECT_EQ(testenv::readFile(dir.file(std::string("iz") + size + ".z01")).substr(0, 4), "PK\x07\x08");
        plat::ForceDirectories(dir.file("out"));
        // Empties "out" between the two sizes; files left from the first round would otherwise
        // hide entries the second failed to extract.
        Shell("rm -rf " + Q(dir.file("out")) + " && mkdir " + Q(dir.file("out")));
        ExtractAll(name);
        std::string report;
        EXPECT_TRUE(SameTree(dir.file("src"), dir.file("out"), &report)) << size << ": " << report;
    }
}

// With -v, 7z cuts the finished archive into plain byte pieces instead of writing numbered zip
// volumes. Putting the pieces together in order gives an ordinary archive, so this checks reading
// after the join and not volume handling.
TEST_F(SplitTest, ReadsSevenZipPiecesOnceJoined)
{
    if (!testenv::haveProgram("7z"))
        GTEST_SKIP() << "7z not installed";
    MakeSource({ 150000, 20 });
    ASSERT_EQ(Sh("cd src && 7z a -tzip -v64k ../p.zip . >/dev/null"), "");
    ASSERT_TRUE(plat::FileExists(dir.file("p.zip.002")));
    // The shell sorts the matches of the pattern, so piece 001 is joined before 002; any other
    // order would give a broken archive.
    ASSERT_EQ(Sh("cat p.zip.0* > joined.zip"), "");
    ExtractAll("joined.zip");
    std::string report;
    EXPECT_TRUE(SameTree(dir.file("src"), dir.file("out"), &report)) << report;
}

// What a read does when a volume is not there: each way the request ends gives code 45.
struct MissingCase {
    const char* label;
    int answer; // 0: no handler, the volume file deleted; 1: the handler cancels; 2: it answers ""
};

class MissingVolume : public SplitTest, public ::testing::WithParamInterface<MissingCase> { };

// The 200000 bytes of r0.bin exceed three volumes of 65536 (196608), so its data runs through
// data.z02 and extraction has to ask for that volume.
TEST_P(MissingVolume, EndsTheReadWithCode45)
{
    MakeSource({ 200000 });
    WriteSplit("data.zip", 65536);
    const int answer = GetParam().answer;
    if (answer == 0) {
        // The last volume with the directory stays in place, so opening still works and the
        // failure comes with the extraction.
        ASSERT_TRUE(plat::DeleteFile(dir.file("data.z02")));
    }
    Vault zv = OpenFile(dir.file("data.zip"));
    if (answer > 0)
        zv->OnRequestMiddleVolume = [answer](plat::TObject*, int, std::string& name, bool& cancel) {
            // For answer 1 this cancels the request. For answer 2 it stays false, and the cleared
            // name alone has to end it.
            cancel = answer == 1;
            name.clear();
        };
    FailureLog failures;
    failures.Attach(*zv);
    zv->ExtractFiles("r0.bin", kAllAttributes, "");
    // One entry is asked for, so exactly one failure is recorded, and no partly written file may
    // remain.
    ASSERT_EQ(failures.natives.size(), 1u);
    EXPECT_EQ(failures.natives[0], zneVolumeCancelled);
    EXPECT_FALSE(Exists("r0.bin"));
}

INSTANTIATE_TEST_SUITE_P(Requests, MissingVolume,
    ::testing::Values(
        MissingCase { "file_missing", 0 }, MissingCase { "cancelled", 1 }, MissingCase { "empty_name", 2 }),
    [](const auto& p) { return std::string(p.param.label); });

TEST_F(SplitTest, MissingFirstVolumeOnOpenGivesCode45)
{
    // The directory of a small archive lies in its last volume, which names the volume before it.
    MakeSource({ 200000 });
    WriteSplit("data.zip", 65536);
    Vault zv(new TZipVault(nullptr));
    zv->SetFileName(dir.file("data.zip"));
    // The handlers are attached after this call: opening reads the last volume and must not need
    // the earlier ones.
    zv->OpenArchive(plat::fmOpenRead | plat::fmShareDenyNone);
    // Both handlers cancel, so the outcome is the same whether the reader asks for the first
    // volume or a middle one.
    zv->OnRequestFirstVolume = [](plat::TObject*, std::string&, bool& cancel) { cancel = true; };
    zv->OnRequestMiddleVolume = [](plat::TObject*, int, std::string&, bool& cancel) { cancel = true; };
    FailureLog failures;
    failures.Attach(*zv);
    zv->TestFiles("*.*", kAllAttributes, "");
    // The pattern matches several entries, so more than one failure may be logged; just the first
    // is checked.
    ASSERT_FALSE(failures.natives.empty());
    EXPECT_EQ(failures.natives[0], zneVolumeCancelled);
}

TEST_F(SplitTest, SelfExtractingSplitOpensFromItsFirstVolume)
{
    // The stub and the first entries in data.exe, the directory in data.zip.
    MakeSource({ 150000 });
    testenv::writeFile(dir.file("stub.bin"), std::string(500, 'S'));
    {
        // The block ends the writer's life without a CloseArchive call, so destroying the vault
        // has to leave a complete set for the checks below.
        Vault zv(new TZipVault(nullptr));
        zv->SetFileName(dir.file("data.exe"));
        zv->SetSFXStub(dir.file("stub.bin"));
        zv->SetSpanningMode(TZVSpanningMode::smSplitting);
        zv->SpanningOptions().SetVolumeSize(TZVVolumeSize::vsCustom);
        zv->SpanningOptions().SetCustomVolumeSize(65536);
        zv->SetBaseDir(dir.file("src"));
        zv->OpenArchive(plat::fmCreate);
        zv->BeginUpdate();
        zv->AddFiles("*.*", kAllAttributes, "");
        zv->EndUpdate();
    }
    EXPECT_EQ(testenv::readFile(dir.file("data.exe")).substr(0, 500), std::string(500, 'S'));
    // data.exe takes the place of volume one, so the next volume is numbered 02. The stub and
    // 150000 bytes exceed two volumes of 65536, which makes data.z02 a middle volume.
    EXPECT_TRUE(plat::FileExists(dir.file("data.z02")));
    ASSERT_TRUE(plat::FileExists(dir.file("data.zip")));
    // Opened by the volume with the stub, the reader has to go on to data.zip for the directory.
    // The mode checked next is found by the engine; the test does not set it on this vault.
    Vault zv = OpenFile(dir.file("data.exe"));
    EXPECT_EQ(zv->SpanningMode(), TZVSpanningMode::smSplitting);
    zv->ExtractFiles("*.*", kAllAttributes, "");
    EXPECT_EQ(zv->FailedEntryCount(), 0);
    std::string report;
    EXPECT_TRUE(SameTree(dir.file("src"), dir.file("out"), &report)) << report;
}

// A context whose volume in use is a given number, for the directory writer alone.
class VolumeContext : public TZVEngineContext {
public:
    const plat::TComponent* ErrorSource() const override { return nullptr; }
    void EntryProgress(const std::string&, TZVProcessOperation, double) override { }
    bool Cancelled() const override { return false; }
    std::string EntryPassword() const override { return ""; }
    TZVPasswordAnswer AskPassword(const std::string&, std::string&) override
    {
        return TZVPasswordAnswer::paSkip;
    }
    bool RetryAfterDiskFull(int) override { return false; }
    // Returns a reference to the member, so a number the test sets after building the directory
    // manager is seen when the directory is saved.
    TZVVolumeNumberInfo& VolumeNumbers() override { return volume; }
    // The directory goes to the stream handed to the manager, so this context has no volume
    // streams to give.
    plat::TStream* OpenVolume(const TZVVolumeNumberInfo&) override { return nullptr; }
    plat::TStream* NextReadVolume() override { return nullptr; }
    int64_t VolumeSizeLimit(const TZVVolumeNumberInfo&) const override { return -1; }
    TZVEntryPolicy Policy() const override { return {}; }
    TZVVolumeNumberInfo volume;
};

// The end record keeps disk numbers in 16 bits, where 0xFFFF means that the value is in the Zip64
// records. So 65534 is the largest number that fits, and 65535 needs the Zip64 records although
// its bits would fit.
TEST(VolumeNumbers, From65535OnTheZip64EndRecordsHoldThem)
{
    for (const int32_t number : { 65534, 65535, 70000 }) {
        SCOPED_TRACE(number);
        plat::TMemoryStream m;
        VolumeContext context;
        {
            TZVDirManager dm(&m, context, true, true); // starts on the first volume
            // Set after construction and before SaveDir, so the directory is written as if the
            // archive had reached this volume.
            context.volume.SetVolumeNumber(number);
            dm.SaveDir(true, nullptr);
        }
        const std::string bytes = m.DataString();
        const bool zip64 = number >= 65535;
        // An empty directory is the 22-byte end record alone. With Zip64 the 56-byte end record
        // and the 20-byte locator come before it, 98 bytes in all.
        ASSERT_EQ(bytes.size(), zip64 ? 22u + 56u + 20u : 22u);
        const std::string end = bytes.substr(bytes.size() - 22);
        // Reads two bytes, low one first: FE FF gives 0xFE | 0xFF << 8 = 65534. The casts to
        // uint8_t matter because a signed char would spread its sign bit over the result.
        const auto le16 = [](const std::string& s, size_t at) {
            return static_cast<int>(static_cast<uint8_t>(s[at]) | static_cast<uint8_t>(s[at + 1]) << 8);
        };
        EXPECT_EQ(le16(end, 4), zip64 ? 0xFFFF : number); // the disk of the end record
        EXPECT_EQ(le16(end, 6), zip64 ? 0xFFFF : number); // the disk where the directory starts
        // Reading the same bytes back has to give the full number; for 70000 the end record holds
        // just 0xFFFF, so it must come from the Zip64 records.
        TZVDirManager reader(&m, context, false, true);
        ASSERT_TRUE(reader.HasCentralDirEnd());
        EXPECT_EQ(reader.LastVolumeNumber(), number);
    }
}

TEST_F(SplitTest, CopyProgressIsReportedAndItsCancelLeavesAnEmptyArchive)
{
    MakeSource({ 150000, 150000 });
    Vault zv(new TZipVault(nullptr));
    zv->SetFileName(dir.file("data.zip"));
    zv->SetSpanningMode(TZVSpanningMode::smSplitting);
    zv->SpanningOptions().SetVolumeSize(TZVVolumeSize::vsCustom);
    zv->SpanningOptions().SetCustomVolumeSize(65536);
    zv->SetBaseDir(dir.file("src"));
    std::vector<TZVProgressPhase> phases;
    // The phase is stored before it is judged, so the count includes the current call. The first
    // entry sees a count of 1 and passes; the second entry's ppStart raises it to 2 but is not
    // ppProcess, so the cancel comes with the next ppProcess.
    zv->OnCopyTempFileProgress = [&](plat::TObject*, double, TZVProgressPhase phase, bool& cancel) {
        phases.push_back(phase);
        // The second entry's copy is cancelled once it began.
        cancel = phase == TZVProgressPhase::ppProcess
            && std::count(phases.begin(), phases.end(), TZVProgressPhase::ppStart) == 2;
    };
    zv->OpenArchive(plat::fmCreate);
    zv->BeginUpdate();
    // "*.bin" leaves out the text file, so there are exactly two entries to copy.
    zv->AddFiles("*.bin", kAllAttributes, "");
    zv->EndUpdate();
    zv->CloseArchive();
    // The least that can arrive is start, process and end for the first entry, then the second
    // one's start.
    ASSERT_GE(phases.size(), 4u);
    EXPECT_EQ(phases[0], TZVProgressPhase::ppStart);
    EXPECT_EQ(phases[1], TZVProgressPhase::ppProcess);
    EXPECT_EQ(phases[2], TZVProgressPhase::ppEnd);
    // Nothing of the stopped write is left: one volume with an empty directory.
    EXPECT_FALSE(plat::FileExists(dir.file("data.z01")));
    EXPECT_FALSE(plat::FileExists(dir.file("data.z02")));
    ASSERT_TRUE(plat::FileExists(dir.file("data.zip")));
    Vault again = OpenFile(dir.file("data.zip"));
    // A lone volume is an ordinary archive, so reading it reports no spanning.
    EXPECT_EQ(again->SpanningMode(), TZVSpanningMode::smNone);
    EXPECT_EQ(again->FileCount(), 0);
}

TEST_F(SplitTest, PasswordsOfEntriesOnLaterVolumesAreChecked)
{
    MakeSource({ 100000, 100000 });
    // r1.bin starts past 100000 bytes, in the second volume, and notes.txt past 200000, beyond
    // three volumes (196608). Checking a password needs bytes stored with the entry, so the engine
    // has to reach the right volume for each name.
    WriteSplit("data.zip", 65536, false, "pw");
    Vault zv = OpenFile(dir.file("data.zip"));
    for (const char* name : { "r0.bin", "r1.bin", "sub/notes.txt" }) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(zv->IsFilePasswordValid(name, "pw"));
        EXPECT_FALSE(zv->IsFilePasswordValid(name, "wrong"));
    }
}

// A finished split archive of three volumes, changed in one transaction: an entry added, one
// deleted, one renamed.
class SplitChange : public SplitTest {
protected:
    // Two files of 70000 bytes exceed two volumes of 65536 (131072), so the set has three. oldSet
    // keeps their bytes in memory, so PutBack can restore the set as often as needed.
    void SetUp() override
    {
        MakeSource({ 70000, 70000 });
        WriteSplit("data.zip", 65536);
        oldSet = Volumes();
    }
    static void Change(TZipVault& zv)
    {
        zv.BeginUpdate();
        // The last two arguments are fixed, so each run of Change writes the same entry;
        // KillAtEachCall compares whole volumes byte for byte.
        zv.AddFromString("new.txt", Text(300), 0x20, 1600000000);
        zv.DeleteFiles("r0.bin", kAllAttributes, "");
        zv.RenameFile("sub/notes.txt", "sub/renamed.txt");
        zv.EndUpdate();
    }
    // Kept entries hold their order, the renamed one stays in its place, and the added one goes to
    // the end.
    static std::vector<std::string> NewNames() { return { "r1.bin", "sub", "sub/renamed.txt", "new.txt" }; }
    // The archive's files in the folder, by name, and anything else beside them.
    std::map<std::string, std::string> Volumes() const
    {
        std::map<std::string, std::string> v;
        for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
            const std::string name = e.path().filename().string();
            // The test's own inputs and outputs are skipped. Whatever else appears, such as a
            // temporary file or a journal, lands in the map and makes a comparison with an
            // expected set fail.
            if (name != "src" && name != "out" && name != "stub.bin" && name != "peer")
                v[name] = e.is_directory() ? std::string("(folder)") : testenv::readFile(e.path().string());
        }
        return v;
    }
    void PutBack(const std::map<std::string, std::string>& set) const
    {
        // Removes leftovers and volumes that the wanted set lacks before writing. Volumes() has
        // finished its walk of the folder by then, so deleting does not disturb it.
        for (const auto& [name, bytes] : Volumes())
            std::filesystem::remove(dir.file(name));
        for (const auto& [name, bytes] : set)
            testenv::writeFile(dir.file(name), bytes);
    }
    Vault OpenForChange(const std::string& name = "data.zip")
    {
        return OpenFile(dir.file(name), plat::fmOpenReadWrite | plat::fmShareDenyWrite);
    }
    // Kills the change, opened by one name of the set, at each call of a kind in turn; the next
    // opening, by the other name, must find the old set or the new one.
    void KillAtEachCall(callfaults::Kind kind, const std::string& changed, const std::string& next)
    {
        PutBack(oldSet);
        Vault reference = OpenForChange(changed);
        // This run goes through undisturbed; it counts the calls of the kind and leaves the new
        // set to compare with. The archive is opened before the count starts, just as the child
        // opens it before arming the signal, so call n means the same in both.
        const callfaults::TOutcome run = callfaults::Run(kind, -1, [&] { Change(*reference); });
        // The vault is released first, so that Volumes() reads the finished files.
        reference.reset();
        ASSERT_FALSE(run.threw);
        const std::map<std::string, std::string> newSet = Volumes();
        // If both sets were equal, the comparison after a kill could not tell them apart.
        ASSERT_NE(newSet, oldSet);
        ASSERT_GE(run.calls, kind == callfaults::Kind::Rename ? 3 : 1)
            << "renames: the last volume's name, the journal and the volumes; unlinks: an old volume";
        int oldOnes = 0, newOnes = 0;
        for (int n = 1; n <= run.calls; ++n) {
            SCOPED_TRACE("call " + std::to_string(n));
            PutBack(oldSet);
            // The kill has to end a whole process with no cleanup, so the change runs in a child
            // while the parent lives on to inspect the files.
            const pid_t child = ::fork();
            if (child == 0) {
                Vault zv = OpenForChange(changed);
                callfaults::ArmSignal(kind, n, SIGKILL);
                // If the signal never comes, _exit ends the child without running destructors or
                // the rest of the tests. The parent then sees a normal exit, and the WIFSIGNALED
                // check fails.
                Change(*zv);
                ::_exit(3);
            }
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFSIGNALED(status)) << status;
            // The next opening finishes or drops what the kill left.
            Vault opened = OpenFile(dir.file(next));
            const std::vector<std::string> names = Names(*opened);
            // Closed before the files are listed, so the comparison sees what the opening left on
            // disk.
            opened.reset();
            const std::map<std::string, std::string> now = Volumes();
            // The maps compare names and bytes, so a mixture of old and new volumes, or a stray
            // file, matches neither set.
            if (now == newSet) {
                ++newOnes;
                EXPECT_EQ(names, NewNames());
            } else {
                EXPECT_TRUE(now == oldSet) << "neither the old set nor the new one";
                ++oldOnes;
            }
        }
        // An old outcome is required for renames alone: the unlinks counted are of old volumes,
        // which may go when the new set already stands.
        if (kind == callfaults::Kind::Rename) {
            EXPECT_GT(oldOnes, 0);
        }
        EXPECT_GT(newOnes, 0) << "a kill after the journal still ends in the new set";
    }

    std::map<std::string, std::string> oldSet;
};

TEST_F(SplitChange, OneChangeIsWrittenBesideAndRenamedIntoPlaceThenASecondTransactionGives62)
{
    ASSERT_EQ(oldSet.size(), 3u) << "three volumes";
    Vault zv = OpenForChange();
    Change(*zv);
    EXPECT_EQ(Names(*zv), NewNames());
    try {
        // The refusal has to come from BeginUpdate itself; the check after the block makes sure
        // that no half-begun transaction stays open.
        zv->BeginUpdate();
        FAIL() << "a second transaction began on a split archive";
    } catch (const EZVException& e) {
        EXPECT_EQ(e.NativeError(), zneMultipleTransactions);
    }
    EXPECT_FALSE(zv->InUpdate());
    zv->CloseArchive();
    const std::map<std::string, std::string> now = Volumes();
    std::vector<std::string> names;
    // The map is ordered by name, so data.z01 comes before data.zip. What remains, 70000 + 2000 +
    // 300 bytes at most, fits two volumes of 65536, and data.z02 has to be gone.
    for (const auto& [name, bytes] : now)
        names.push_back(name);
    // Volumes of the old size; the third is no longer needed.
    EXPECT_EQ(names, (std::vector<std::string> { "data.z01", "data.zip" })) << "nothing is left beside";
    EXPECT_EQ(now.at("data.z01").size(), oldSet.at("data.z01").size());
    if (testenv::haveProgram("7z")) {
        EXPECT_EQ(Sh("7z t data.zip"), "");
    }
    Vault again = OpenFile(dir.file("data.zip"));
    EXPECT_EQ(again->SpanningMode(), TZVSpanningMode::smSplitting);
    again->ExtractFiles("*.*", kAllAttributes, "");
    EXPECT_EQ(again->FailedEntryCount(), 0);
    // r1.bin was written with seed 7 + 1 = 8. Comparing inside EXPECT_TRUE keeps 70000 raw bytes
    // out of a failure message.
    EXPECT_TRUE(Out("r1.bin") == IncompressibleBytes(70000, 8)) << "a kept entry reads byte for byte";
    EXPECT_EQ(Out("sub/renamed.txt"), Text(2000));
    EXPECT_EQ(Out("new.txt"), Text(300));
    EXPECT_FALSE(Exists("r0.bin"));
}

// r1.bin is queued for replacement, but its source is gone when EndUpdate reads it. The handler
// answers "ignore", so the entry must keep its old data while new.txt is still added.
TEST_F(SplitChange, AnIgnoredReplacementKeepsItsOldVersionWhileTheRestChanges)
{
    Vault zv = OpenForChange();
    zv->Options().SetOverwriteMode(TZVOverwriteMode::omAlways);
    zv->SetBaseDir(dir.file("src"));
    std::vector<std::string> failed;
    zv->OnProcessFileFailure = [&](plat::TObject*, const std::string& name, TZVProcessOperation, int, int,
                                   const std::string&, TZVAction& action) {
        failed.push_back(name);
        action = TZVAction::fxaIgnore;
    };
    testenv::writeFile(dir.file("src/r1.bin"), "replacement");
    zv->BeginUpdate();
    zv->AddFiles("r1.bin", kAllAttributes, "");
    zv->AddFromString("new.txt", Text(300), 0x20, 1600000000);
    std::filesystem::remove(dir.file("src/r1.bin")); // the replacement's source is gone by the commit
    zv->EndUpdate();
    EXPECT_EQ(failed.size(), 1u);
    // The failed replacement leaves r1.bin in its old place and not at the end.
    EXPECT_EQ(
        Names(*zv), (std::vector<std::string> { "r0.bin", "r1.bin", "sub", "sub/notes.txt", "new.txt" }));
    zv->CloseArchive();
    Vault again = OpenFile(dir.file("data.zip"));
    again->ExtractFiles("*.*", kAllAttributes, "");
    EXPECT_EQ(again->FailedEntryCount(), 0);
    EXPECT_TRUE(Out("r1.bin") == IncompressibleBytes(70000, 8)) << "the old version is kept";
    EXPECT_EQ(Out("new.txt"), Text(300));
}

TEST_F(SplitChange, AKillAtAnyRenameOfTheChangeLeavesTheOldSetOrTheNewOne)
{
    KillAtEachCall(callfaults::Kind::Rename, "data.zip", "data.zip");
}

TEST_F(SplitChange, AKillAtAnyUnlinkOfTheChangeLeavesTheOldSetOrTheNewOne)
{
    KillAtEachCall(callfaults::Kind::Unlink, "data.zip", "data.zip");
}

// A self-extracting split set: the stub and the first entries in "data.exe", the directory in
// "data.zip". Either name opens it, and it is changed like a plain one.
class SfxSplitChange : public SplitChange {
protected:
    // Does not call SplitChange::SetUp, which would write a plain data.zip set under the same
    // names. Here the volumes are data.exe, data.z02 and data.zip.
    void SetUp() override
    {
        MakeSource({ 70000, 70000 });
        testenv::writeFile(dir.file("stub.bin"), kStub);
        WriteSplit("data.exe", 65536, false, "", dir.file("stub.bin"));
        oldSet = Volumes();
    }
    // The set as 7z and Info-ZIP name a split set's volumes ("data.z01" first), in "peer".
    void CopyForPeers() const
    {
        // Starts from an empty folder, so volumes or a joined file of an earlier round cannot mix
        // with this set.
        std::filesystem::remove_all(dir.file("peer"));
        std::filesystem::create_directories(dir.file("peer"));
        for (const auto& [name, bytes] : Volumes())
            testenv::writeFile(
                dir.file("peer/" + (name == "data.exe" ? std::string("data.z01") : name)), bytes);
    }
    // Reads the set with 7z, and with unzip once Info-ZIP has joined it; both must find Expected.
    void CheckWithPeers(const std::map<std::string, std::string>& Expected)
    {
        CopyForPeers();
        // Collects the extracted files by name. Names ending in '/' are folders and are skipped,
        // since Expected lists files alone.
        const auto same = [&](const std::string& folder) {
            std::map<std::string, std::string> found;
            for (const std::string& name : ListTree(dir.file(folder)))
                if (name.back() != '/')
                    found[name] = testenv::readFile(dir.file(folder + "/" + name));
            EXPECT_EQ(found, Expected) << folder;
        };
        if (testenv::haveProgram("7z")) {
            EXPECT_EQ(Sh("cd peer && 7z t data.zip >/dev/null"), "");
            EXPECT_EQ(Sh("cd peer && 7z x -y -o../7out data.zip >/dev/null"), "");
            same("7out");
        }
        if (testenv::haveProgram("zip") && testenv::haveProgram("unzip")) {
            // Info-ZIP joins the copied set first, because unzip is given a single file.
            EXPECT_EQ(Sh("cd peer && zip -q -s 0 data.zip --out joined.zip"), "");
            EXPECT_EQ(Sh("unzip -tq peer/joined.zip"), "");
            EXPECT_EQ(Sh("unzip -q peer/joined.zip -d uzout"), "");
            same("uzout");
        }
        // These folders must go: Volumes() would list them as leftovers, and PutBack could not
        // remove them while they hold files.
        std::filesystem::remove_all(dir.file("7out"));
        std::filesystem::remove_all(dir.file("uzout"));
    }
    static inline const std::string kStub = std::string(500, 'S');
};

TEST_F(SfxSplitChange, EitherNameOpensTheSetAndTestsEveryEntry)
{
    // There is no data.z01 in this set, since data.exe stands for volume one.
    ASSERT_TRUE(oldSet.count("data.exe") && oldSet.count("data.z02") && oldSet.count("data.zip"));
    for (const std::string name : { "data.exe", "data.zip" }) {
        SCOPED_TRACE(name);
        Vault zv = OpenFile(dir.file(name));
        EXPECT_EQ(zv->SpanningMode(), TZVSpanningMode::smSplitting);
        EXPECT_EQ(Names(*zv), (std::vector<std::string> { "r0.bin", "r1.bin", "sub", "sub/notes.txt" }));
        FailureLog failures;
        failures.Attach(*zv);
        zv->TestFiles("*.*", kAllAttributes, "");
        EXPECT_TRUE(failures.natives.empty());
        std::string text;
        zv->ExtractToString("sub/notes.txt", text);
        EXPECT_EQ(text, Text(2000));
    }
}

// The vault first opens a set whose first volume is an ".exe" and is then used again for a new
// one. That naming must not carry over: the first new volume is plain.z01 and not plain.exe.
TEST_F(SfxSplitChange, ASetWrittenAfterOpeningOneIsPlain)
{
    Vault zv = OpenFile(dir.file("data.zip"));
    zv->CloseArchive();
    zv->SetFileName(dir.file("plain.zip"));
    zv->SetSpanningMode(TZVSpanningMode::smSplitting);
    zv->SpanningOptions().SetVolumeSize(TZVVolumeSize::vsCustom);
    zv->SpanningOptions().SetCustomVolumeSize(65536);
    zv->SetBaseDir(dir.file("src"));
    zv->OpenArchive(plat::fmCreate);
    zv->BeginUpdate();
    zv->AddFiles("*.*", kAllAttributes, "");
    zv->EndUpdate();
    zv->CloseArchive();
    EXPECT_TRUE(plat::FileExists(dir.file("plain.z01")));
    EXPECT_FALSE(plat::FileExists(dir.file("plain.exe")));
}

// Pairs a change to the archive with the same change to a map of expected file contents, so one
// loop can check each kind of edit.
struct SfxEdit {
    const char* what;
    std::function<void(TZipVault&)> edit;
    std::function<void(std::map<std::string, std::string>&)> expect;
};

TEST_F(SfxSplitChange, DeleteRenameAndAddAreWrittenWithTheStubAndReadBackByPeers)
{
    const std::vector<SfxEdit> edits {
        { "delete", [](TZipVault& zv) { zv.DeleteFiles("r0.bin", kAllAttributes, ""); },
            [](auto& m) { m.erase("r0.bin"); } },
        { "rename", [](TZipVault& zv) { zv.RenameFile("sub/notes.txt", "sub/renamed.txt"); },
            [](auto& m) {
                // The contents are copied to the new name before the old key is erased.
                m["sub/renamed.txt"] = m["sub/notes.txt"];
                m.erase("sub/notes.txt");
            } },
        { "add", [](TZipVault& zv) { zv.AddFromString("new.txt", Text(300), 0x20, 1600000000); },
            [](auto& m) { m["new.txt"] = Text(300); } },
    };
    for (const SfxEdit& e : edits) {
        for (const std::string name : { "data.exe", "data.zip" }) {
            SCOPED_TRACE(std::string(e.what) + " through " + name);
            // Each edit and each opening name starts from the untouched set, so rounds do not
            // build on one another.
            PutBack(oldSet);
            std::map<std::string, std::string> expected { { "r0.bin", IncompressibleBytes(70000, 7) },
                { "r1.bin", IncompressibleBytes(70000, 8) }, { "sub/notes.txt", Text(2000) } };
            e.expect(expected);
            Vault zv = OpenForChange(name);
            zv->BeginUpdate();
            e.edit(*zv);
            zv->EndUpdate();
            try {
                zv->BeginUpdate();
                // ADD_FAILURE records the fault and lets the round go on, where FAIL would leave
                // the test.
                ADD_FAILURE() << "a second transaction began on a split archive";
            } catch (const EZVException& ex) {
                EXPECT_EQ(ex.NativeError(), zneMultipleTransactions);
            }
            zv->CloseArchive();
            const std::map<std::string, std::string> now = Volumes();
            ASSERT_TRUE(now.count("data.exe") && now.count("data.zip")) << "nothing is left beside";
            EXPECT_EQ(now.at("data.exe").substr(0, kStub.size()), kStub) << "the stub leads the first volume";
            // A name starting with ".data" counts as a working file of the change that should have
            // been renamed or removed.
            for (const auto& [file, bytes] : now)
                EXPECT_EQ(file.rfind(".data", 0), std::string::npos) << file << " is left beside";
            // Reopens by the name that was not used for the change, so both names must lead to the
            // same new set.
            Vault again = OpenFile(dir.file(name == "data.exe" ? "data.zip" : "data.exe"));
            again->ExtractFiles("*.*", kAllAttributes, "");
            EXPECT_EQ(again->FailedEntryCount(), 0);
            again.reset();
            std::map<std::string, std::string> extracted;
            for (const std::string& file : ListTree(dir.file("out")))
                if (file.back() != '/')
                    extracted[file] = Out(file);
            EXPECT_EQ(extracted, expected);
            // Cleared for the next round; otherwise a deleted or renamed file from this one would
            // still be found there.
            std::filesystem::remove_all(dir.file("out"));
            CheckWithPeers(expected);
        }
    }
}

// Each kill is made through one name and the next opening uses the other, in both directions, so
// recovery must not depend on the name that began the change.
TEST_F(SfxSplitChange, AKillAtAnyRenameOrUnlinkOfTheChangeLeavesTheOldSetOrTheNewOne)
{
    for (const callfaults::Kind kind : { callfaults::Kind::Rename, callfaults::Kind::Unlink }) {
        SCOPED_TRACE(kind == callfaults::Kind::Rename ? "renames" : "unlinks");
        KillAtEachCall(kind, "data.exe", "data.zip");
        KillAtEachCall(kind, "data.zip", "data.exe");
    }
}

} // namespace
