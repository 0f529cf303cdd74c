// Installing an update's files: plain files, gcab cabinets and mscompress files reach their
// folders; components stay in the working folder; hostile cabinets, failed checks, failed
// downloads and failed placements leave every old file as it was and place nothing.

#include "NuInstallSupport.h"

#include "CabinetSet.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace nutest;
namespace fs = std::filesystem;

namespace {

class Install : public testing::Test {
protected:
    void SetUp() override
    {
        app = world.home() + "/app";
        fs::create_directories(app);
        update().UpdateUpdate = nuuSilent;
        update().ExtractCAB = true;
    }
    TNetUpdate& update() { return world.update(); }
    // A source file for an entry's url.
    std::string Source(const std::string& name, const std::string& data)
    {
        testenv::writeFile(world.source(name), data);
        return world.source(name);
    }
    // A gcab cabinet (MSZIP) of files given as relative path and content.
    std::string Cabinet(const std::string& name, const std::map<std::string, std::string>& files)
    {
        const std::string folder = world.source(name + ".d");
        std::string list;
        for (const auto& [path, data] : files) {
            fs::create_directories(fs::path(folder + "/" + path).parent_path());
            testenv::writeFile(folder + "/" + path, data);
            list += " '" + path + "'";
        }
        EXPECT_EQ(
            testenv::runCommand("cd '" + folder + "' && gcab -c -z '" + world.source(name) + "'" + list), 0);
        return world.source(name);
    }
    int Run(const std::vector<FileEntry>& files, const std::string& more = "")
    {
        world.writeControl(ControlWithFiles(files, more));
        return InstallAll(update());
    }
    // Nothing of an update's staging is left in the working folder.
    void ExpectNoStaging()
    {
        for (const std::string& name : world.workListing())
            EXPECT_EQ(name.find("-stage-"), std::string::npos) << name;
    }
    bool Reported(int id)
    {
        for (const auto& r : world.update().reports)
            if (r.id == id)
                return true;
        return false;
    }

    UpdateWorld world;
    std::string app;
};

TEST_F(Install, PlainFilesReachTheirFolders)
{
    testenv::writeFile(app + "/readme.txt", "old readme");
    std::vector<std::string> arrived;
    update().OnFileDownloaded = [&](plat::TObject*, const std::string& path) {
        EXPECT_TRUE(fs::exists(path)) << path;
        arrived.push_back(path);
    };
    const std::string nested = app + "/doc/en";
    ASSERT_EQ(
        Run({ { Source("readme.txt", "new readme"), app }, { Source("guide.txt", "guide"), nested } }), 0);
    EXPECT_EQ(tree(app),
        (std::map<std::string, std::string>(
            { { "readme.txt", "new readme" }, { "doc/en/guide.txt", "guide" } })));
    // The control file arrived first; each update file arrives in the staging folder.
    ASSERT_EQ(arrived.size(), 3u);
    for (size_t i = 1; i < arrived.size(); ++i)
        EXPECT_TRUE(arrived[i].rfind(world.workDir() + "/NUPD", 0) == 0
            && arrived[i].find("-stage-") != std::string::npos)
            << arrived[i];
    ExpectNoStaging();
}

// A replaced file keeps its mode; a new one gets the mode a new file gets under the umask, whatever
// mode the download or the source had.
TEST_F(Install, APlacedFileKeepsTheModeOfTheFileItReplacesOrGetsTheUmasksMode)
{
    struct Case {
        const char* name;
        unsigned oldMode; // 0: no old file
        unsigned umask;
        unsigned expected;
    };
    const std::vector<Case> cases = {
        { "replaces a 0644 file", 0644, 077, 0644 },
        { "replaces a 0755 file", 0755, 022, 0755 },
        { "replaces a 0600 file", 0600, 0, 0600 },
        { "new, umask 022", 0, 022, 0644 },
        { "new, umask 077", 0, 077, 0600 },
        { "new, umask 002", 0, 002, 0664 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(app);
        fs::create_directories(app);
        if (c.oldMode != 0) {
            testenv::writeFile(app + "/data.txt", "old");
            fs::permissions(app + "/data.txt", static_cast<fs::perms>(c.oldMode));
        }
        const std::string source = Source("data.txt", "new");
        fs::permissions(source, static_cast<fs::perms>(0700));
        const mode_t before = ::umask(c.umask);
        const int result = Run({ { source, app } });
        ::umask(before);
        ASSERT_EQ(result, 0);
        EXPECT_EQ(testenv::readFile(app + "/data.txt"), "new");
        EXPECT_EQ(static_cast<unsigned>(fs::status(app + "/data.txt").permissions()) & 07777, c.expected);
    }
}

TEST_F(Install, CabinetGivesCabextractsTree)
{
    if (!testenv::haveProgram("gcab") || !testenv::haveProgram("cabextract"))
        GTEST_SKIP() << "gcab and cabextract are needed";
    const std::map<std::string, std::string> files
        = { { "top.txt", "top" }, { "sub/mid.txt", std::string(50000, 'm') }, { "sub/deep/low.bin", "low" } };
    const std::string cab = Cabinet("pack.cab", files);
    ASSERT_EQ(testenv::runCommand("cabextract -q -d '" + world.home() + "/ref' '" + cab + "'"), 0);
    ASSERT_EQ(Run({ { cab, app, "compressed=1" } }), 0);
    EXPECT_EQ(tree(app), tree(world.home() + "/ref"));
    EXPECT_EQ(tree(app), files);

    // KeepIntermediateFiles keeps the cabinet in its download folder (here the target folder).
    fs::remove_all(app);
    update().KeepIntermediateFiles = true;
    ASSERT_EQ(InstallAll(update()), 0);
    EXPECT_EQ(testenv::readFile(app + "/pack.cab"), testenv::readFile(cab));
    ExpectNoStaging();
}

// A cabinet entry with the execute attribute arrives as a program: executable wherever it may be read,
// also in place of a file that was not; the other entries keep the modes of plain files.
TEST_F(Install, ACabinetEntrysExecuteAttributeSurvivesPlacement)
{
    if (!testenv::haveProgram("gcab"))
        GTEST_SKIP() << "gcab is needed";
    struct Case {
        const char* name;
        unsigned oldMode; // of the replaced file; 0: none
        unsigned umask;
        unsigned expected;
    };
    const std::vector<Case> cases = {
        { "new, umask 022", 0, 022, 0755 },
        { "new, umask 077", 0, 077, 0700 },
        { "replaces a 0644 file", 0644, 022, 0755 },
        { "replaces a 0640 file", 0640, 077, 0750 },
        { "replaces a 0755 file", 0755, 022, 0755 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(app);
        fs::create_directories(app);
        if (c.oldMode != 0) {
            testenv::writeFile(app + "/tool", "old tool");
            fs::permissions(app + "/tool", static_cast<fs::perms>(c.oldMode));
        }
        std::string cab
            = testenv::readFile(Cabinet("tools.cab", { { "tool", "#!/bin/sh\n" }, { "notes.txt", "n" } }));
        // gcab stores no execute attribute: the entry's attributes (before its name) get it.
        const size_t name = cab.find(std::string("tool\0", 5));
        ASSERT_NE(name, std::string::npos);
        cab[name - 2] = static_cast<char>(cab[name - 2] | 0x40);
        testenv::writeFile(world.source("tools.cab"), cab);
        const mode_t before = ::umask(c.umask);
        const int result = Run({ { world.source("tools.cab"), app, "compressed=1" } });
        ::umask(before);
        ASSERT_EQ(result, 0);
        EXPECT_EQ(testenv::readFile(app + "/tool"), "#!/bin/sh\n");
        EXPECT_EQ(static_cast<unsigned>(fs::status(app + "/tool").permissions()) & 07777, c.expected);
        EXPECT_EQ(
            static_cast<unsigned>(fs::status(app + "/notes.txt").permissions()) & 07777, 0666u & ~c.umask);
    }
}

// A set of two cabinets (written from the cabinet format: gcab writes no sets) is installed whole: its
// second cabinet comes as an entry of the same update, listed first as a plain file, as it had to lie
// beside the first one when that is unpacked; the first, compressed, unpacks the whole set into its
// target folder. Without its second cabinet nothing is placed.
TEST_F(Install, ATwoCabinetSetIsInstalledWhole)
{
    const std::vector<testenv::CabFile> first = { { "readme.txt", "read me" } };
    const testenv::CabFile spanning { "bin\\tool", std::string(30000, 't'), 0x60 };
    const std::vector<testenv::CabFile> second = { { "doc\\notes.txt", "notes" } };
    const auto [cab1, cab2] = testenv::TwoCabinetSet(first, spanning, second, "disk1.cab", "disk2.cab");
    testenv::writeFile(world.source("disk1.cab"), cab1);
    testenv::writeFile(world.source("disk2.cab"), cab2);
    testenv::writeFile(app + "/readme.txt", "old readme");
    const std::string parts = world.home() + "/parts";

    EXPECT_EQ(Run({ { world.source("disk1.cab"), app, "compressed=1" } }), -1);
    EXPECT_TRUE(Reported(947));
    EXPECT_EQ(tree(app), (std::map<std::string, std::string>({ { "readme.txt", "old readme" } })));

    ASSERT_EQ(
        Run({ { world.source("disk2.cab"), parts }, { world.source("disk1.cab"), app, "compressed=1" } }), 0);
    EXPECT_EQ(tree(app),
        (std::map<std::string, std::string>(
            { { "readme.txt", "read me" }, { "bin/tool", spanning.Data }, { "doc/notes.txt", "notes" } })));
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(static_cast<unsigned>(fs::status(app + "/bin/tool").permissions()) & 0111, 0111u & ~mask);
    EXPECT_EQ(testenv::readFile(parts + "/disk2.cab"), cab2);
    ExpectNoStaging();
}

// Every file of a set is placed wherever its data lie, here one that begins in the second cabinet
// inside the folder continued from the first, past the second cabinet's own first block; where a file
// cannot be placed, or a cabinet does not go on from the one before, the update fails with a status
// that names it and places nothing.
TEST_F(Install, EveryFileOfACabinetSetIsPlacedOrTheUpdateFailsNamingIt)
{
    const testenv::CabFile a { "a.txt", std::string(3000, 'a') }, s { "s.dat", std::string(6000, 's') },
        b { "b.txt", std::string(9000, 'b') }, c { "c.txt", "c" };
    const std::vector<testenv::SetFolder> folders = { { { a, s, b }, { 6000 } }, { { c }, {} } };
    testenv::SetOptions otherId;
    otherId.OtherSetId = { { 1, 0x1234 } };
    const std::string parts = world.home() + "/parts";
    struct Case {
        const char* name;
        testenv::SetOptions options;
        bool firstToo; // the first cabinet is an entry (compressed), the second a plain entry before it
        std::string named; // in the failure's status; "" when the update places every file
    };
    const std::vector<Case> cases = {
        { "the whole set", {}, true, "" },
        { "the second cabinet alone", {}, false, "its entry \"b.txt\" needs the start of its folder" },
        { "a second cabinet of another set", otherId, true, "disk2.cab does not continue its set" },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        fs::remove_all(app);
        fs::create_directories(app);
        testenv::writeFile(app + "/a.txt", "old a");
        world.update().ClearReports();
        const std::vector<std::string> cabinets
            = testenv::CabinetSetOf(folders, { "disk1.cab", "disk2.cab" }, row.options);
        testenv::writeFile(world.source("disk1.cab"), cabinets[0]);
        testenv::writeFile(world.source("disk2.cab"), cabinets[1]);
        const int result = row.firstToo ? Run({ { world.source("disk2.cab"), parts },
                               { world.source("disk1.cab"), app, "compressed=1" } })
                                        : Run({ { world.source("disk2.cab"), app, "compressed=1" } });
        if (row.named.empty()) {
            ASSERT_EQ(result, 0);
            EXPECT_EQ(tree(app),
                (std::map<std::string, std::string>(
                    { { "a.txt", a.Data }, { "s.dat", s.Data }, { "b.txt", b.Data }, { "c.txt", c.Data } })));
            continue;
        }
        EXPECT_EQ(result, -1);
        EXPECT_EQ(tree(app), (std::map<std::string, std::string>({ { "a.txt", "old a" } })));
        std::string failure;
        for (const auto& r : world.update().reports)
            if (r.id == 947)
                failure = r.text;
        EXPECT_NE(failure.find(row.named), std::string::npos) << failure;
        ExpectNoStaging();
    }
}

TEST_F(Install, CompressedFileExpandsLikeMsexpand)
{
    if (!testenv::haveProgram("mscompress") || !testenv::haveProgram("msexpand"))
        GTEST_SKIP() << "mscompress is needed";
    std::string data;
    for (int i = 0; i < 3000; ++i)
        data += "setting " + std::to_string(i % 17) + "\n";
    Source("tool.ini", data);
    ASSERT_EQ(testenv::runCommand("cd '" + world.sourceDir() + "' && mscompress tool.ini"), 0);
    ASSERT_EQ(testenv::runCommand(
                  "msexpand < '" + world.source("tool.ini_") + "' > '" + world.home() + "/expanded'"),
        0);
    ASSERT_EQ(Run({ { world.source("tool.ini_"), app, "compressed=1" } }), 0);
    EXPECT_EQ(tree(app),
        (std::map<std::string, std::string>(
            { { "tool.ini", testenv::readFile(world.home() + "/expanded") } })));

    fs::remove_all(app);
    update().KeepIntermediateFiles = true;
    ASSERT_EQ(InstallAll(update()), 0);
    EXPECT_EQ(testenv::readFile(app + "/tool.ini"), data);
    EXPECT_EQ(testenv::readFile(app + "/tool.ini_"), testenv::readFile(world.source("tool.ini_")));
}

TEST_F(Install, AFileThatIsNotSzddStaysAsItIs)
{
    ASSERT_EQ(Run({ { Source("notes.tx_", "plain text, not compressed"), app, "compressed=1" } }), 0);
    EXPECT_EQ(
        tree(app), (std::map<std::string, std::string>({ { "notes.tx_", "plain text, not compressed" } })));
}

TEST_F(Install, PromptModes)
{
    struct Case {
        const char* name;
        TNetUpdateUpdate mode;
        std::deque<bool> answers;
        std::vector<std::string> placed;
        size_t questions;
    };
    const std::vector<Case> cases = {
        { "once, yes", nuuPromptOnce, { true }, { "a.txt", "b.txt" }, 1 },
        { "once, no", nuuPromptOnce, { false }, {}, 1 },
        { "each, yes then no", nuuPromptAll, { true, false }, { "a.txt" }, 2 },
        { "silent", nuuSilent, {}, { "a.txt", "b.txt" }, 0 },
    };
    for (const Case& c : cases) {
        fs::remove_all(app);
        ScriptedScreen screen;
        screen.dialogs().answers = c.answers;
        update().UpdateUpdate = c.mode;
        EXPECT_EQ(Run({ { Source("a.txt", "A"), app }, { Source("b.txt", "B"), app } }), 0) << c.name;
        std::vector<std::string> placed;
        for (const auto& [name, data] : tree(app))
            placed.push_back(name);
        EXPECT_EQ(placed, c.placed) << c.name;
        EXPECT_EQ(screen.events().size(), c.questions) << c.name;
        if (c.mode == nuuPromptAll) {
            EXPECT_EQ(screen.events().front(), "query:Download update file : a.txt");
        }
        if (c.mode == nuuPromptOnce) {
            EXPECT_EQ(screen.events().front(), "query:Download update files ?");
        }
    }
}

TEST_F(Install, ApplicationComponentsStayInTheWorkingFolder)
{
    const std::string more
        = "[application]\nappupdate=1\nappname=" + app + "/a.exe\nappcomps=tool.dll, a.exe;x.bin\n";
    ASSERT_EQ(
        Run({ { Source("a.exe", "new program"), app, "newsize=11" }, { Source("data.exe", "data"), app } },
            more),
        0);
    EXPECT_EQ(testenv::readFile(world.work("a.exe")), "new program");
    EXPECT_EQ(tree(app), (std::map<std::string, std::string>({ { "data.exe", "data" } })));
    EXPECT_TRUE(update().FAppCompsIncluded);
    EXPECT_TRUE(update().AppNeedsRestart());
    std::vector<std::string> components;
    for (const auto& r : world.update().reports)
        if (r.id == 962)
            components.push_back(r.text);
    EXPECT_EQ(components, std::vector<std::string>({ "Found application component : a.exe" }));
}

TEST_F(Install, StagingOnTmpfsPlacesIntoADiskFolder)
{
    if (!fs::is_directory("/dev/shm"))
        GTEST_SKIP() << "no tmpfs at /dev/shm";
    testenv::TempDir shmParent;
    const std::string shm = "/dev/shm/" + fs::path(shmParent.path()).filename().string();
    fs::create_directories(shm);
    update().TempDirectory = shm;
    testenv::writeFile(app + "/big.bin", "old");
    const std::string data(300000, 'z');
    ASSERT_EQ(Run({ { Source("big.bin", data), app } }), 0);
    EXPECT_EQ(testenv::readFile(app + "/big.bin"), data);
    EXPECT_EQ(tree(app).size(), 1u);
    fs::remove_all(shm);
}

// ---- Nothing is replaced unless everything passed

class InstallFailure : public Install {
protected:
    void SetUp() override
    {
        Install::SetUp();
        testenv::writeFile(app + "/one.txt", "old one");
        testenv::writeFile(app + "/two.txt", "old two");
        before = tree(app);
    }
    // Runs an update of one.txt, the faulty entry, and two.txt; everything stays as it was.
    void ExpectRefused(const FileEntry& faulty, int reportId)
    {
        const std::string first = Source("one.txt", "new one");
        const std::string last = Source("two.txt", "new two");
        world.writeControl(ControlWithFiles({ { first, app }, faulty, { last, app } },
            "[application]\nappupdate=1\nappname=" + app + "/one.txt\n"));
        ASSERT_EQ(update().GetControlFile(), 0);
        EXPECT_TRUE(update().FAppClose);
        ASSERT_EQ(update().GetFileDetails(), 3);
        EXPECT_EQ(update().GetFileUpdates(), -1);
        EXPECT_EQ(tree(app), before);
        EXPECT_FALSE(update().FAppClose);
        EXPECT_TRUE(Reported(reportId)) << reportId;
        // The entry after the faulty one was still fetched.
        int fetched = 0;
        for (const auto& r : world.update().reports)
            fetched += r.id == 915 && r.text.find("two.txt") != std::string::npos;
        EXPECT_EQ(fetched, 1);
        ExpectNoStaging();
    }
    std::map<std::string, std::string> before;
};

TEST_F(InstallFailure, SizeMismatch)
{
    ExpectRefused({ Source("three.txt", "12345"), app, "newsize=6" }, 946);
}

TEST_F(InstallFailure, ChecksumMismatch)
{
    const std::string good = Source("three.txt", "abc");
    ExpectRefused({ good, app, "newchecksum=1821220160" }, 946);
    std::string refusal;
    for (const auto& r : world.update().reports)
        if (r.id == 946)
            refusal = r.text;
    EXPECT_NE(refusal.find("checksum 293 where 1821220160 was announced"), std::string::npos) << refusal;
}

// An entry whose place, source or local version lies in {WIN} or {SYS}, which name no folder here,
// is refused with a status, and with it the whole update: nothing lands in "." instead.
TEST_F(InstallFailure, AnEntryNamingWinOrSysIsRefused)
{
    const std::vector<std::pair<const char*, FileEntry>> rows = {
        { "targetdir", { Source("three.txt", "three"), "{SYS}\\drivers" } },
        { "url", { "{WIN}\\three.txt", app } },
        { "localversion", { Source("three.txt", "three"), app, "localversion={win}\\three.txt\nnewsize=5" } },
    };
    for (const auto& [key, entry] : rows) {
        SCOPED_TRACE(key);
        world.update().ClearReports();
        ExpectRefused(entry, kNuRefusedId);
        int refused = 0;
        for (const auto& r : world.update().reports)
            refused
                += r.id == kNuRefusedId && r.text.find("names no folder on this system") != std::string::npos;
        EXPECT_EQ(refused, 2) << "once as the value is read, once as its entry is refused";
        EXPECT_FALSE(fs::exists(world.workDir() + "/three.txt"));
        EXPECT_FALSE(fs::exists("drivers"));
    }
}

TEST_F(InstallFailure, ChecksumOfTheUnpackedLocalVersion)
{
    const std::string cab = Cabinet("pack.cab", { { "three.txt", "abc" } });
    // "abc" has the byte sum 293; the cabinet's own bytes do not.
    update().UseCRC32 = false;
    ExpectRefused({ cab, app, "compressed=1\nlocalversion=" + app + "/three.txt\nnewchecksum=294" }, 946);
    fs::remove_all(app);
    fs::create_directories(app);
    world.update().ClearReports();
    ASSERT_EQ(Run({ { cab, app, "compressed=1\nlocalversion=" + app + "/three.txt\nnewchecksum=293" } }), 0);
    EXPECT_EQ(testenv::readFile(app + "/three.txt"), "abc");
}

TEST_F(InstallFailure, FailedDownload)
{
    ExpectRefused({ world.source("missing.txt"), app }, 946);
}

TEST_F(InstallFailure, CutCabinet)
{
    const std::string cab
        = testenv::readFile(Cabinet("pack.cab", { { "three.txt", std::string(40000, 't') } }));
    testenv::writeFile(world.source("cut.cab"), cab.substr(0, cab.size() / 2));
    ExpectRefused({ world.source("cut.cab"), app, "compressed=1" }, 947);
}

TEST_F(InstallFailure, HostileCabinetNames)
{
    const std::string cab
        = testenv::readFile(Cabinet("pack.cab", { { "abcx", "payload" }, { "ok.txt", "ok" } }));
    for (const std::string& name : { std::string("..\\x"), std::string("C:\\x") }) {
        std::string bad = cab;
        bad.replace(bad.find("abcx"), 4, name);
        testenv::writeFile(world.source("bad.cab"), bad);
        world.update().ClearReports();
        ExpectRefused({ world.source("bad.cab"), app, "compressed=1" }, 947);
        EXPECT_FALSE(fs::exists(world.home() + "/x"));
    }
    const std::string shortCab = testenv::readFile(Cabinet("short.cab", { { "ax", "payload" } }));
    std::string bad = shortCab;
    bad.replace(bad.find(std::string("ax\0", 3)), 2, "\\x");
    testenv::writeFile(world.source("bad.cab"), bad);
    world.update().ClearReports();
    ExpectRefused({ world.source("bad.cab"), app, "compressed=1" }, 947);
}

TEST_F(InstallFailure, SymlinkInTheTarget)
{
    const std::string outside = world.home() + "/outside";
    fs::create_directories(outside);
    fs::create_directory_symlink(outside, app + "/sub");
    before = tree(app);
    const std::string cab = Cabinet("pack.cab", { { "sub/evil.txt", "evil" } });
    ExpectRefused({ cab, app, "compressed=1" }, 947);
    EXPECT_TRUE(tree(outside).empty());
}

// The placement's journal cannot be written (the documents folder's name holds a file): 976, and
// nothing is placed, as a kill would have found nothing to finish it with.
TEST_F(InstallFailure, APlacementWithoutItsJournalPlacesNothing)
{
    fs::remove_all(world.home() + "/Docs");
    testenv::writeFile(world.home() + "/Docs", "not a folder");
    ExpectRefused({ Source("three.txt", "three"), app }, 976);
}

// A placement leaves no journal, new file or backup behind.
TEST_F(Install, APlacementLeavesNothingBeside)
{
    testenv::writeFile(app + "/readme.txt", "old readme");
    ASSERT_EQ(Run({ { Source("readme.txt", "new readme"), app }, { Source("more.txt", "more"), app } }), 0);
    EXPECT_EQ(tree(app),
        (std::map<std::string, std::string>({ { "readme.txt", "new readme" }, { "more.txt", "more" } })));
    for (const auto& entry : fs::directory_iterator(world.home() + "/Docs"))
        EXPECT_NE(entry.path().filename().string().rfind(".nupdate-journal", 0), 0u) << entry.path();
}

TEST_F(InstallFailure, APlacementThatFails)
{
    // A folder where the new file should go cannot be set aside: 972, the files before it go back.
    fs::create_directories(app + "/three.txt/inside");
    before = tree(app);
    ExpectRefused({ Source("three.txt", "three"), app }, 972);
    // A target folder blocked by a file: the move fails, 973.
    world.update().ClearReports();
    testenv::writeFile(app + "/blocker", "a file, not a folder");
    before = tree(app);
    ExpectRefused({ Source("four.txt", "four"), app + "/blocker/sub" }, 973);
}

} // namespace

// The system's temporary folder gives no private working folder (TMPDIR names a folder that is not
// there): the update fails with a status saying so, whether that shows when the control file is
// fetched or when the files are, and nothing is written into the current folder in its place.
TEST_F(Install, WithoutAPrivateWorkingFolderTheUpdateFailsWithAStatus)
{
    testenv::writeFile(app + "/readme.txt", "old readme");
    world.writeControl(ControlWithFiles({ { Source("readme.txt", "new readme"), app } }));
    const std::string current = world.home() + "/current";
    fs::create_directories(current);
    const ScopedCurrentFolder cwd(current);
    for (const bool atTheControlFile : { true, false }) {
        SCOPED_TRACE(atTheControlFile ? "at the control file" : "at the files");
        world.update().ClearReports();
        update().UseWinTempDir = false;
        int result = 0;
        {
            testenv::ScopedEnv tmp("TMPDIR", world.home() + "/no-such-folder/tmp");
            update().UseWinTempDir = atTheControlFile;
            result = update().GetControlFile();
            if (!atTheControlFile) {
                ASSERT_EQ(result, 0);
                ASSERT_EQ(update().GetFileDetails(), 1);
                update().UseWinTempDir = true;
                result = update().GetFileUpdates();
            }
        }
        EXPECT_EQ(result, atTheControlFile ? 4 : -1);
        std::string said;
        for (const auto& r : world.update().reports)
            if (r.id == 976)
                said = r.text;
        EXPECT_NE(said.find("There is no private working folder"), std::string::npos) << said;
        EXPECT_TRUE(fs::is_empty(current)) << fs::directory_iterator(current)->path();
        EXPECT_EQ(tree(app), (std::map<std::string, std::string>({ { "readme.txt", "old readme" } })));
    }
}
