// Self-extracting copies with Debian's unzipsfx as the stub (checked by unzip, 7z and by running
// them), appending, and merging archives under every overwrite mode (checked by unzip, 7z and a
// streaming bsdtar); cancels and failures leave no partial file and the archive byte for byte.

#include "ArchiveFixture.h"
#include "EditPeers.h"
#include "NativeError.h"
#include "zip/ZVException.h"

#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace ziptest;
namespace fs = std::filesystem;

namespace {

constexpr const char* kStub = "/usr/bin/unzipsfx";

std::string Sha(const std::string& path)
{
    std::string out;
    Shell("sha256sum " + Quote(path), &out);
    return out.substr(0, 64);
}

// From here on, writes that would make a file larger than the limit fail (EFBIG), as on a full
// disk; the old limit and signal disposition come back at the end of the scope.
class FileSizeLimit {
public:
    explicit FileSizeLimit(int64_t limit)
    {
        ::getrlimit(RLIMIT_FSIZE, &FOld);
        FOldHandler = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit now { static_cast<rlim_t>(limit), FOld.rlim_max };
        EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &now), 0);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &FOld);
        std::signal(SIGXFSZ, FOldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit FOld {};
    void (*FOldHandler)(int) = nullptr;
};

class SfxTest : public ArchiveTest {
protected:
    void SetUp() override
    {
        if (!fs::exists(kStub) || Shell("command -v unzip 7z bsdtar zip") != 0)
            GTEST_SKIP() << "unzipsfx, unzip, 7z, bsdtar or zip missing";
        tree = dir.file("tree");
        MakeMixedTree(tree);
    }
    // Info-ZIP's archive of the tree, with folder entries; extra options such as -fz (Zip64).
    std::string ZipOfTree(const std::string& name, const std::string& options = "")
    {
        const std::string arc = dir.file(name);
        EXPECT_EQ(Shell("cd " + Quote(tree) + " && zip -qr " + options + " " + Quote(arc) + " ."), 0);
        return arc;
    }
    // A component for the archive, not yet open; with the stub named, a new archive would get
    // it in front at once.
    Vault Closed(const std::string& arc, bool withStub = true)
    {
        Vault zv(new TZipVault(nullptr));
        zv->SetFileName(arc);
        if (withStub)
            zv->SetSFXStub(kStub);
        return zv;
    }
    // unzip -t without the warning a stub with unmoved offsets gives, 7z t, and the program run
    // in an empty folder extracts the tree.
    void ExpectWorkingSfx(const std::string& sfx)
    {
        std::string log;
        EXPECT_EQ(Shell("unzip -t " + Quote(sfx), &log), 0) << log;
        for (const char* complaint : { "extra bytes", "prepended", "warning", "error:" })
            EXPECT_EQ(log.find(complaint), std::string::npos) << log;
        EXPECT_EQ(Shell("7z t " + Quote(sfx), &log), 0) << log;
        struct stat st { };
        ASSERT_EQ(::stat(sfx.c_str(), &st), 0);
        EXPECT_NE(st.st_mode & 0100, 0u) << "the self-extracting file is executable";
        const std::string run = dir.file("run");
        fs::remove_all(run);
        fs::create_directories(run);
        EXPECT_EQ(Shell("cd " + Quote(run) + " && " + Quote(sfx) + " -q", &log), 0) << log;
        std::string report;
        EXPECT_TRUE(SameTree(tree, run, &report)) << report;
    }
    std::string tree;
};

TEST_F(SfxTest, StubInFrontRunsAndPassesPeersTwiceOverOneArchive)
{
    const std::string arc = ZipOfTree("a.zip");
    const std::string before = Sha(arc);
    Vault zv = Closed(arc);
    zv->MakeSFX(dir.file("one.exe"));
    ExpectWorkingSfx(dir.file("one.exe"));
    // The archive itself gained no stub, so a second copy is made from it just the same.
    EXPECT_EQ(Sha(arc), before);
    zv->OpenArchive(0); // from an open archive too
    zv->MakeSFX(dir.file("two.exe"));
    EXPECT_EQ(Sha(dir.file("two.exe")), Sha(dir.file("one.exe")));
    ExpectWorkingSfx(dir.file("two.exe"));
}

TEST_F(SfxTest, Zip64ArchiveAndOwnArchiveWithFoldersBecomeSelfExtracting)
{
    const std::string z64 = ZipOfTree("z64.zip", "-fz");
    Closed(z64)->MakeSFX(dir.file("z64.exe"));
    ExpectWorkingSfx(dir.file("z64.exe"));

    // An archive this engine wrote, with folder entries, and opened through the component.
    Vault own = Closed(dir.file("own.zip"), false);
    own->Options().SetRecurse(true);
    own->SetBaseDir(tree);
    own->OpenArchive();
    own->AddFiles(tree + "/*.*", kAllAttributes, "");
    own->SetSFXStub(kStub);
    own->MakeSFX(dir.file("own.exe"));
    ExpectWorkingSfx(dir.file("own.exe"));
}

TEST_F(SfxTest, RefusalsCarryTheirCodes)
{
    const std::string arc = ZipOfTree("a.zip");
    Closed(arc)->MakeSFX(dir.file("s.exe"));
    // A multi-volume archive: its end record names the second disk.
    std::string split = testenv::readFile(arc);
    const size_t end = split.rfind("PK\x05\x06");
    split[end + 4] = 1;
    split[end + 6] = 1;
    testenv::writeFile(dir.file("split.zip"), split);

    struct Case {
        const char* what;
        std::string stub, archive;
        int native;
    };
    const Case cases[] = {
        { "no stub named", "", arc, zneNoSFXStub },
        { "stub missing", dir.file("nothing.bin"), arc, zneStubNotFound },
        { "multi-volume", kStub, dir.file("split.zip"), zneSFXMultiVolume },
        { "already self-extracting", kStub, dir.file("s.exe"), zneAlreadySFX },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Vault zv = Closed(c.archive);
        zv->SetSFXStub(c.stub);
        EXPECT_EQ(NativeOf([&] { zv->MakeSFX(dir.file("out.exe")); }), c.native);
        EXPECT_FALSE(fs::exists(dir.file("out.exe")));
    }
    try {
        Vault zv = Closed(arc);
        zv->SetSFXStub(dir.file("nothing.bin"));
        zv->MakeSFX(dir.file("out.exe"));
    } catch (const EZVException& e) {
        EXPECT_NE(std::string(e.what()).find("nothing.bin"), std::string::npos) << e.what();
    }
}

TEST_F(SfxTest, CancelOrFailedAppendLeavesNoPartialFile)
{
    // More than one block of archive, so the cancel comes in the middle of the copy.
    fs::create_directories(dir.file("big"));
    std::string noise(3 << 20, '\0');
    uint32_t x = 1;
    for (char& c : noise)
        c = static_cast<char>((x = x * 1103515245 + 12345) >> 24);
    testenv::writeFile(tree + "/noise.bin", noise);
    const std::string arc = ZipOfTree("a.zip");
    testenv::writeFile(dir.file("old.exe"), "an older file of that name");
    const std::string old = Sha(dir.file("old.exe"));
    for (const bool overall : { false, true }) {
        SCOPED_TRACE(overall ? "overall progress" : "file progress");
        Vault zv = Closed(arc);
        int calls = 0;
        auto cancelSecond = [&](TZVProgressPhase phase, bool& cancel) {
            if (phase == TZVProgressPhase::ppProcess && ++calls == 2)
                cancel = true;
        };
        if (overall)
            zv->OnOverallProgress
                = [&](plat::TObject*, double, TZVProcessOperation op, TZVProgressPhase phase, bool& cancel) {
                      EXPECT_EQ(op, TZVProcessOperation::poMakeSFX);
                      cancelSecond(phase, cancel);
                  };
        else
            zv->OnFileProgress = [&](plat::TObject*, const std::string&, double, TZVProcessOperation,
                                     TZVProgressPhase phase, bool& cancel) { cancelSecond(phase, cancel); };
        EXPECT_EQ(NativeOf([&] { zv->MakeSFX(dir.file("old.exe")); }), zneSFXAppend);
        EXPECT_EQ(Sha(dir.file("old.exe")), old);
        calls = 0;
        EXPECT_EQ(NativeOf([&] { zv->MakeSFX(dir.file("new.exe")); }), zneSFXAppend);
        EXPECT_FALSE(fs::exists(dir.file("new.exe")));
    }
    // A write that fails in the middle of the archive, as on a full disk.
    {
        Vault zv = Closed(arc);
        const FileSizeLimit limit(fs::file_size(kStub) + (1 << 20));
        EXPECT_EQ(NativeOf([&] { zv->MakeSFX(dir.file("old.exe")); }), zneSFXAppend);
    }
    EXPECT_EQ(Sha(dir.file("old.exe")), old);
    // Nothing half-written stays beside the targets either.
    for (const auto& e : fs::directory_iterator(dir.path()))
        EXPECT_EQ(e.path().filename().string().rfind('.', 0), std::string::npos) << e.path();
}

// A stream that delivers its first bytes and then comes up short, like a file cut under us.
class ShortStream : public plat::TMemoryStream {
public:
    int64_t Read(void* buffer, int64_t count) override
    {
        return plat::TMemoryStream::Read(buffer, std::min<int64_t>(count, 10));
    }
};

TEST_F(SfxTest, FastFileAppendAddsTheWholeFileOrAnswersFalse)
{
    Vault zv = Closed(dir.file("a.zip"));
    plat::TMemoryStream out, in;
    out.WriteBuffer("head", 4);
    out.SetPosition(0);
    in.WriteBuffer("appended bytes", 14);
    EXPECT_TRUE(zv->FastFileAppend(out, in, "in"));
    EXPECT_EQ(out.DataString(), "headappended bytes");
    ShortStream cut;
    cut.WriteBuffer(std::string(100, 'x').data(), 100);
    EXPECT_FALSE(zv->FastFileAppend(out, cut, "cut"));
}

// Two archives with overlapping names: "both.txt" is newer in the other, "older.txt" older there.
class MergeTest : public SfxTest {
protected:
    void SetUp() override
    {
        SfxTest::SetUp();
        if (IsSkipped())
            return;
        Vault mine = Closed(Mine(), false);
        mine->OpenArchive();
        mine->BeginUpdate();
        mine->AddFromString("both.txt", "mine, old", 0x20, kOld);
        mine->AddFromString("older.txt", "mine, new", 0x20, kNew);
        mine->AddFromString("only-mine.txt", "only here", 0x20, kOld);
        mine->EndUpdate();
        Vault other = Closed(dir.file("other.zip"), false);
        other->OpenArchive();
        other->BeginUpdate();
        other->AddFromString("both.txt", "theirs, new", 0x20, kNew);
        other->AddFromString("older.txt", "theirs, old", 0x20, kOld);
        other->AddFromString("dir/only-theirs.txt", std::string(50000, 't'), 0x20, kNew);
        other->EndUpdate();
    }
    std::string Mine() const { return dir.file("mine.zip"); }
    Vault OpenMine(TZVOverwriteMode mode)
    {
        Vault zv = Closed(Mine(), false);
        zv->Options().SetOverwriteMode(mode);
        zv->OpenArchive();
        return zv;
    }
    std::map<std::string, std::string> Expected(bool takeBoth, bool takeOlder) const
    {
        return { { "both.txt", takeBoth ? "theirs, new" : "mine, old" },
            { "older.txt", takeOlder ? "theirs, old" : "mine, new" }, { "only-mine.txt", "only here" },
            { "dir/only-theirs.txt", std::string(50000, 't') } };
    }
    static constexpr time_t kOld = 1500000000, kNew = 1600000000;
};

TEST_F(MergeTest, EveryOverwriteModePassesPeersAndStreamsOnlyTakenEntries)
{
    struct Case {
        const char* what;
        TZVOverwriteMode mode;
        bool both, older;
    };
    const Case cases[] = {
        { "always", TZVOverwriteMode::omAlways, true, true },
        { "never", TZVOverwriteMode::omNever, false, false },
        { "if newer", TZVOverwriteMode::omIfNewer, true, false },
        { "if older", TZVOverwriteMode::omIfOlder, false, true },
        { "prompt", TZVOverwriteMode::omPrompt, true, false },
    };
    const std::string pristine = testenv::readFile(Mine());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testenv::writeFile(Mine(), pristine);
        std::vector<std::string> asked;
        {
            Vault zv = OpenMine(c.mode);
            zv->OnConfirmOverwrite
                = [&](plat::TObject*, const std::string& source, std::string& dest, bool& confirm) {
                      asked.push_back(source + " -> " + dest);
                      confirm = source.find("both.txt") != std::string::npos;
                  };
            zv->MergeWith(dir.file("other.zip"));
        }
        if (c.mode == TZVOverwriteMode::omPrompt)
            EXPECT_EQ(asked,
                (std::vector<std::string> { dir.file("other.zip") + "/both.txt -> " + Mine() + "/both.txt",
                    dir.file("other.zip") + "/older.txt -> " + Mine() + "/older.txt" }));
        else
            EXPECT_TRUE(asked.empty());
        const std::string report = CheckWithPeers(Mine(), dir.path(), Expected(c.both, c.older));
        EXPECT_EQ(report, "");
        const PeerView python = ReadWithPython(Mine());
        EXPECT_EQ(python.error, "");
        std::map<std::string, std::string> read;
        for (const auto& [name, entry] : python.entries)
            read[name] = entry.data;
        EXPECT_EQ(read, Expected(c.both, c.older));
    }
}

TEST_F(MergeTest, OtherArchiveBehindAStubOrInZip64Form)
{
    // unzipsfx in front of the other archive, and Info-ZIP's Zip64 form of the tree.
    Closed(dir.file("other.zip"))->MakeSFX(dir.file("other.exe"));
    const std::string z64 = ZipOfTree("z64.zip", "-fz");
    {
        Vault zv = OpenMine(TZVOverwriteMode::omAlways);
        zv->MergeWith(dir.file("other.exe"));
        zv->MergeWith(z64);
    }
    std::map<std::string, std::string> expected = Expected(true, true);
    for (const std::string& rel : ListTree(tree))
        if (rel.back() != '/')
            expected[rel] = testenv::readFile(tree + "/" + rel);
    EXPECT_EQ(CheckWithPeers(Mine(), dir.path(), expected), "");
}

TEST_F(MergeTest, CancelOrAbortLeavesThisArchiveByteForByte)
{
    // The other archive's large entry is damaged in its local header.
    std::string damaged = testenv::readFile(dir.file("other.zip"));
    const size_t at = damaged.find("PK\x03\x04", damaged.find("older.txt"));
    damaged[at] = 'X';
    testenv::writeFile(dir.file("damaged.zip"), damaged);
    const std::string before = Sha(Mine());
    struct Case {
        const char* what;
        std::string other;
        std::function<void(TZipVault&)> attach;
    };
    const Case cases[] = {
        { "cancel at the start", dir.file("other.zip"),
            [](TZipVault& zv) {
                zv.OnOverallProgress = [](plat::TObject*, double, TZVProcessOperation, TZVProgressPhase,
                                           bool& cancel) { cancel = true; };
            } },
        { "cancel at the second entry", dir.file("other.zip"),
            [](TZipVault& zv) {
                auto n = std::make_shared<int>(0);
                zv.OnFileProgress = [n](plat::TObject*, const std::string&, double, TZVProcessOperation,
                                        TZVProgressPhase phase, bool& cancel) {
                    cancel = phase == TZVProgressPhase::ppStart && ++*n == 2;
                };
            } },
        { "abort on a full disk", "",
            [](TZipVault& zv) {
                zv.OnProcessFileFailure
                    = [](plat::TObject*, const std::string&, TZVProcessOperation, int, int,
                          const std::string&, TZVAction& action) { action = TZVAction::fxaAbort; };
            } },
        { "abort on a damaged entry", dir.file("damaged.zip"),
            [](TZipVault& zv) {
                zv.OnProcessFileFailure
                    = [](plat::TObject*, const std::string&, TZVProcessOperation, int, int,
                          const std::string&, TZVAction& action) { action = TZVAction::fxaAbort; };
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            Vault zv = OpenMine(TZVOverwriteMode::omAlways);
            c.attach(*zv);
            // The disk fills up while the taken entries are written.
            std::unique_ptr<FileSizeLimit> full;
            if (c.other.empty())
                full = std::make_unique<FileSizeLimit>(fs::file_size(Mine()) + 10);
            EXPECT_EQ(NativeOf([&] { zv->MergeWith(c.other.empty() ? dir.file("other.zip") : c.other); }),
                zneMergeStopped);
            full.reset();
            EXPECT_EQ(Names(*zv), (std::vector<std::string> { "both.txt", "older.txt", "only-mine.txt" }));
        }
        EXPECT_EQ(Sha(Mine()), before);
    }
    // Refused outright: a transaction still open.
    Vault zv = OpenMine(TZVOverwriteMode::omAlways);
    zv->BeginUpdate();
    EXPECT_EQ(NativeOf([&] { zv->MergeWith(dir.file("other.zip")); }), zneUpdateNotEnded);
    zv->CancelUpdate();
}

} // namespace
