// Archives this engine writes are read by every common archiver: each one tests them, extracts
// them identical to the source tree (names, bytes, executable bits), also when we added to an
// archive the peer made, and sees the version fields and name flags we mean to write.

#include "ZipTestSupport.h"
#include "platform/fs/DosTime.h"
#include "zip/ZipVault.h"

#include "TestEnv.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>

using namespace ziptest;
namespace fs = std::filesystem;

namespace {

using Vault = std::unique_ptr<TZipVault, plat::ComponentDeleter>;

// The script sits in single quotes inside a shell line, so its Python text must hold no single
// quote. The string ends in a blank, so a quoted archive path appended to it becomes sys.argv[1].
// testzip returns the first member whose data fails its check, or None, and this becomes exit code
// 1 or 0.
const char* const kPythonTest = R"(/usr/bin/python3 -c '
import sys, zipfile
z = zipfile.ZipFile(sys.argv[1])
bad = z.testzip()
sys.exit(1 if bad else 0)
' )";

// Takes two appended arguments, the archive and then the target folder. extractall writes names
// and bytes but does not restore Unix permissions, which is why the python peer has keepsModes
// false.
const char* const kPythonExtract = R"(/usr/bin/python3 -c '
import sys, zipfile
zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])
' )";

// Each entry's "version made by", host, version needed, UTF-8 flag, Unix mode and whether its
// central extra field holds the engine's Unicode name field, one line per entry.
const char* const kPythonFields = R"(/usr/bin/python3 -c '
import sys, zipfile
for i in zipfile.ZipFile(sys.argv[1]).infolist():
    print(i.filename, i.create_system, i.create_version, i.extract_version, (i.flag_bits >> 11) & 1,
          oct(i.external_attr >> 16), int(b"NU" in i.extra and b"NUCX" in i.extra), sep="|")
' )";

// How each peer tests an archive and extracts it into $OUT.
struct Peer {
    const char* name;
    const char* program;
    // Null here selects the kPythonTest and kPythonExtract scripts instead, and extract is then
    // not read.
    const char* test; // $ARC
    const char* extract; // $ARC into $OUT
    // True where the extraction restores Unix permissions, so that the mode of tool.sh can be
    // checked.
    bool keepsModes;
};

// bsdtar gets the archive on standard input. In its extract command the redirection is opened
// after the cd, so $ARC has to be an absolute path.
const Peer kPeers[] = {
    { "unzip", "unzip", "unzip -tq \"$ARC\"", "unzip -q \"$ARC\" -d \"$OUT\"", true },
    { "7z", "7z", "7z t \"$ARC\"", "7z x -y -o\"$OUT\" \"$ARC\"", true },
    { "bsdtar", "bsdtar", "bsdtar -tf - < \"$ARC\"",
        "mkdir -p \"$OUT\" && cd \"$OUT\" && bsdtar -xf - < \"$ARC\"", true },
    { "python", "python3", nullptr, nullptr, false },
};

// The && matters: the assignments must finish before the shell expands $ARC and $OUT in the
// command. Written as a plain prefix, ARC=x unzip "$ARC", the old value would be expanded. Returns
// what Shell returns, with 0 taken as success by the callers.
int Run(const std::string& command, const std::string& arc, const std::string& out, std::string* log)
{
    return Shell("ARC=" + Quote(arc) + " OUT=" + Quote(out) + " && " + command, log);
}

// Tests and extracts the archive with every installed peer and compares with the tree.
void CheckWithEveryPeer(const std::string& arc, const std::string& tree, const std::string& work)
{
    for (const Peer& p : kPeers) {
        SCOPED_TRACE(p.name);
        // A peer that is not installed is passed over without a failure, so the result speaks only
        // for the programs found on this machine.
        if (!testenv::haveProgram(p.program))
            continue;
        const std::string out = work + "/" + p.name;
        // Files of an earlier run must not stand in for ones this peer failed to extract. Only the
        // parent folder is made again here; the peer or its command creates its own output folder.
        fs::remove_all(out);
        fs::create_directories(work);
        std::string log;
        if (p.test) {
            EXPECT_EQ(Run(p.test, arc, out, &log), 0) << log;
            EXPECT_EQ(Run(p.extract, arc, out, &log), 0) << log;
        } else {
            EXPECT_EQ(Shell(std::string(kPythonTest) + Quote(arc), &log), 0) << log;
            EXPECT_EQ(Shell(std::string(kPythonExtract) + Quote(arc) + " " + Quote(out), &log), 0) << log;
        }
        std::string report;
        EXPECT_TRUE(SameTree(tree, out, &report)) << report;
        if (p.keepsModes) {
            // The struct starts zeroed, so if stat fails the mode reads as 0 and the comparison
            // with 0755 fails too. The mask drops the file type bits.
            struct stat st { };
            ::stat((out + "/tool.sh").c_str(), &st);
            EXPECT_EQ(st.st_mode & 0777, 0755u) << "the executable keeps its bit";
        }
    }
}

// The tree needs a file with the executable bit, because CheckWithEveryPeer looks for tool.sh in
// the output by name. chmod sets the mode exactly, whatever the umask is.
void MakeTree(const std::string& root)
{
    MakeMixedTree(root);
    testenv::writeFile(root + "/tool.sh", "#!/bin/sh\necho hi\n");
    ::chmod((root + "/tool.sh").c_str(), 0755);
}

// Adds every file below tree into the archive, from disk or through streams.
void AddTree(TZipVault& zv, const std::string& tree, bool fromStreams)
{
    // The disk route lets the vault find the files and read their attributes itself. The base
    // folder is set first because the "*" mask is relative to it.
    if (!fromStreams) {
        zv.SetBaseDir(tree);
        zv.AddFiles("*", kAllAttributes, "");
        return;
    }
    // The stream route adds entries one by one between BeginUpdate and EndUpdate, and must supply
    // names, folders and modes itself.
    zv.BeginUpdate();
    for (auto it = fs::recursive_directory_iterator(tree); it != fs::recursive_directory_iterator(); ++it) {
        const std::string rel = fs::relative(it->path(), tree).string();
        const auto perms = static_cast<uint32_t>(fs::status(it->path()).permissions());
        if (it->is_directory()) {
            // A folder is an empty entry whose name ends in a slash. The shift binds tighter than
            // the |, so the DOS attribute stays in the low half and the Unix mode goes to the high
            // half: 0040000 | 0755 is 0x41ED, giving 0x41ED0000.
            zv.AddFromString(rel + "/", "", plat::faDirectory | (0040000u | perms) << 16, 0);
        } else {
            plat::TMemoryStream data;
            data.LoadFromString(testenv::readFile(it->path().string()));
            // For a regular file with mode 0755 the high half is 0x81ED, which sets bit 31. The
            // value is therefore built as unsigned and cast to int only at the end.
            zv.AddFromStream(
                rel, data, true, 0, 0, static_cast<int>(plat::faArchive | (0100000u | perms) << 16), 0);
        }
    }
    zv.EndUpdate();
}

struct Way {
    const char* name;
    int mode;
    bool fromStreams;
};

class WrittenArchives : public ::testing::TestWithParam<Way> { };

TEST_P(WrittenArchives, EveryPeerTestsAndExtractsThemIdentical)
{
    const Way& w = GetParam();
    testenv::TempDir dir;
    const std::string tree = dir.file("tree"), arc = dir.file("ours.zip");
    MakeTree(tree);
    {
        // The vault lives in its own block so that it is destroyed before the peers open the file
        // it wrote.
        Vault zv(new TZipVault(nullptr));
        zv->SetFileName(arc);
        zv->SetCompressionMode(static_cast<uint8_t>(w.mode));
        zv->OpenArchive();
        AddTree(*zv, tree, w.fromStreams);
    }
    CheckWithEveryPeer(arc, tree, dir.file("out"));
}

// FromStreams uses the same mode 6 as Normal, so a failure in just one of them points at the way
// entries are added and not at the compression. The lambda turns the name into the test's suffix.
INSTANTIATE_TEST_SUITE_P(Table, WrittenArchives,
    ::testing::Values(Way { "Stored", 0, false }, Way { "Fastest", 1, false }, Way { "Normal", 6, false },
        Way { "Max", 9, false }, Way { "FromStreams", 6, true }),
    [](const auto& param) { return std::string(param.param.name); });

struct PeerMaker {
    const char* name;
    const char* program;
    const char* command; // makes $ARC from the current folder
};

class AddedToPeerArchives : public ::testing::TestWithParam<PeerMaker> { };

TEST_P(AddedToPeerArchives, TheMergedTreeComesOutOfEveryPeer)
{
    const PeerMaker& m = GetParam();
    if (!testenv::haveProgram(m.program))
        GTEST_SKIP() << m.program << " is not installed";
    testenv::TempDir dir;
    const std::string theirs = dir.file("theirs"), ours = dir.file("ours"), merged = dir.file("merged");
    const std::string arc = dir.file("peer.zip");
    fs::create_directories(theirs + "/peer_folder");
    testenv::writeFile(theirs + "/peer_folder/made_by_peer.txt", "from the other archiver\n");
    testenv::writeFile(theirs + "/top.txt", "top\n");
    MakeTree(ours);
    std::string log;
    // An assertion, since without the peer's archive there is nothing to add to. The command runs
    // inside the peer's tree, so its "." stores names relative to that folder.
    ASSERT_EQ(Shell("cd " + Quote(theirs) + " && ARC=" + Quote(arc) + " && " + m.command, &log), 0) << log;
    {
        Vault zv(new TZipVault(nullptr));
        zv->SetFileName(arc);
        zv->OpenArchive();
        AddTree(*zv, ours, false);
    }
    // The expected result is the peer's tree with ours laid over it. Where both hold the same path
    // our file wins, and overwrite_existing is needed because the second copy would otherwise
    // throw on such a file.
    fs::copy(theirs, merged, fs::copy_options::recursive);
    fs::copy(ours, merged, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    CheckWithEveryPeer(arc, merged, dir.file("out"));
}

// make_archive appends ".zip" by itself, so the Python command cuts the last four characters
// first: peer.zip is passed as peer and comes out as peer.zip.
INSTANTIATE_TEST_SUITE_P(Table, AddedToPeerArchives,
    ::testing::Values(PeerMaker { "InfoZip", "zip", "zip -q -r \"$ARC\" ." },
        PeerMaker { "SevenZip", "7z", "7z a -tzip -bd \"$ARC\" . > /dev/null" },
        PeerMaker { "Bsdtar", "bsdtar", "bsdtar --format zip -cf \"$ARC\" ." },
        PeerMaker { "Python", "python3",
            "/usr/bin/python3 -c 'import shutil, sys; shutil.make_archive(sys.argv[1][:-4], \"zip\", \".\")' "
            "\"$ARC\"" }),
    [](const auto& param) { return std::string(param.param.name); });

TEST(WriterFields, VersionsFlagsModesAndTheUnicodeFieldAsPeersReadThem)
{
    if (!testenv::haveProgram("python3"))
        GTEST_SKIP();
    testenv::TempDir dir;
    const std::string arc = dir.file("a.zip");
    {
        Vault zv(new TZipVault(nullptr));
        zv->SetFileName(arc);
        zv->OpenArchive();
        zv->SetUnicodeFilenames(true);
        zv->BeginUpdate();
        // No Unix mode is passed for this entry or for the folder, so the modes expected below,
        // 0644 and 0755, are the ones the vault fills in.
        zv->AddFromString("ascii.txt", "a", plat::faArchive, 0);
        zv->AddFromString("žluť.txt", "b", static_cast<int>(plat::faArchive | 0100755u << 16), 0);
        zv->AddFromString("dir/", "", plat::faDirectory, 0);
        zv->EndUpdate();
    }
    std::string out;
    ASSERT_EQ(Shell(std::string(kPythonFields) + Quote(arc), &out), 0) << out;
    // Host 3 is Unix, 30 means version 3.0 and 20 means 2.0. Although Unicode names are switched
    // on for the whole archive, the UTF-8 flag is expected just for the name that is not plain
    // ASCII, while the Unicode name field is expected on all three entries.
    EXPECT_EQ(out,
        "ascii.txt|3|30|20|0|0o100644|1\n"
        "žluť.txt|3|30|20|1|0o100755|1\n"
        "dir/|3|30|20|0|0o40755|1\n");
    // Zip64 on small entries: version 45, and every peer still reads it.
    const std::string z64 = dir.file("z64.zip");
    {
        Vault zv(new TZipVault(nullptr));
        zv->SetFileName(z64);
        zv->SetZip64Mode(TZip64Mode::zmAlways);
        zv->OpenArchive();
        zv->AddFromString("small.txt", "small", plat::faArchive, 0);
    }
    ASSERT_EQ(Shell(std::string(kPythonFields) + Quote(z64), &out), 0) << out;
    // Only the version needed rises to 45; the version made by stays 30. The last column is 0
    // because SetUnicodeFilenames was not called on this vault. The exact comparison also relies
    // on Shell replacing the earlier text in out.
    EXPECT_EQ(out, "small.txt|3|30|45|0|0o100644|0\n");
    EXPECT_EQ(Shell(std::string(kPythonTest) + Quote(z64), &out), 0) << out;
    if (testenv::haveProgram("unzip")) {
        EXPECT_EQ(Shell("unzip -tq " + Quote(z64), &out), 0) << out;
    }
    if (testenv::haveProgram("7z")) {
        EXPECT_EQ(Shell("7z t " + Quote(z64), &out), 0) << out;
    }
}

} // namespace
