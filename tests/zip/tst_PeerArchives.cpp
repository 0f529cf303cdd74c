// Archives made by other archivers from generated trees extract byte for byte.

#include "ZipTestSupport.h"
#include "zip/ZipVault.h"

#include "TestEnv.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

using namespace ziptest;

namespace {

// One row gives one run of the test: the name becomes the test's suffix, so it must be unique and
// hold only letters, digits or underscores, and the program decides whether the run is skipped.
struct Peer {
    const char* name;
    const char* program;
    // Makes $ARC from the tree in $SRC (run inside $SRC).
    const char* command;
};

// Folders get entries of their own, with a trailing slash, so that empty ones survive the round
// trip. The script sits in single quotes for the shell and so can't contain one itself.
const char* const kPythonZip = R"(/usr/bin/python3 -c '
import os, sys, zipfile
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED) as z:
    for root, dirs, files in os.walk("."):
        for d in dirs:
            z.write(os.path.join(root, d), os.path.relpath(os.path.join(root, d), ".") + "/")
        for f in files:
            p = os.path.join(root, f)
            z.write(p, os.path.relpath(p, "."))
' "$ARC")";

class PeerArchives : public ::testing::TestWithParam<Peer> { };

TEST_P(PeerArchives, ExtractByteForByte)
{
    const Peer& p = GetParam();
    if (!testenv::haveProgram(p.program))
        GTEST_SKIP() << p.program << " is not installed";
    testenv::TempDir dir;
    const std::string src = dir.file("src"), out = dir.file("out"), arc = dir.file("peer.zip");
    MakeMixedTree(src);
    std::string log;
    // ARC is set in a step of its own: written as a prefix of the command, "$ARC" would be
    // expanded before the assignment took effect.
    ASSERT_EQ(Shell("cd " + Quote(src) + " && ARC=" + Quote(arc) + " && " + p.command, &log), 0) << log;

    std::unique_ptr<TZipVault, plat::ComponentDeleter> zv(new TZipVault(nullptr));
    zv->SetFileName(arc);
    zv->OpenArchive(0);
    // Nothing has created this folder yet, so the extraction has to.
    zv->SetBaseDir(out);
    zv->ExtractFiles("*.*", kAllAttributes, "");
    EXPECT_EQ(zv->FailedEntryCount(), 0);
    zv->CloseArchive();
    std::string report;
    EXPECT_TRUE(SameTree(src, out, &report)) << report;
}

INSTANTIATE_TEST_SUITE_P(Table, PeerArchives,
    ::testing::Values(Peer { "InfoZip", "zip", "zip -q -r \"$ARC\" ." },
        Peer { "InfoZipStoredOnly", "zip", "zip -q -0 -r \"$ARC\" ." },
        Peer { "SevenZip", "7z", "7z a -tzip -bd \"$ARC\" . >/dev/null" },
        Peer { "SevenZipMaximum", "7z", "7z a -tzip -mx9 -bd \"$ARC\" . >/dev/null" },
        Peer { "PythonZipfile", "/usr/bin/python3", kPythonZip },
        Peer { "Bsdtar", "bsdtar", "bsdtar --format zip -cf \"$ARC\" ." }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PeerArchives, FirmwareWindowRoad)
{
    // Create without owner, name the archive, open read-only, extract everything, close.
    if (!testenv::haveProgram("zip"))
        GTEST_SKIP() << "zip is not installed";
    testenv::TempDir dir;
    const std::string src = dir.file("avrdude"), out = dir.file("tmp");
    std::filesystem::create_directories(src);
    std::filesystem::create_directories(out);
    testenv::writeFile(dir.file("avrdude/avrdude"), std::string(100000, 'A') + "binary");
    testenv::writeFile(dir.file("avrdude/avrdude.conf"), "# configuration\n");
    // The mode must be set before zip runs, since the last check looks for it on the extracted
    // file.
    ASSERT_EQ(Shell("chmod 755 " + Quote(src + "/avrdude")), 0);
    ASSERT_EQ(Shell("cd " + Quote(src) + " && zip -q -r ../avrdude.zip ."), 0);
    // This file is already in the way when the extraction starts; unless it is overwritten, the
    // tree comparison fails.
    testenv::writeFile(dir.file("tmp/avrdude.conf"), "stale content from an earlier run");

    auto* zv = new TZipVault(nullptr);
    zv->SetFileName(dir.file("avrdude.zip"));
    zv->OpenArchive(0);
    zv->SetBaseDir(out);
    // The mask has to match names without a dot too: "avrdude" is one of the two files expected in
    // the output.
    zv->ExtractFiles("*.*", kAllAttributes, "");
    zv->CloseArchive();
    plat::Free(zv);

    std::string report;
    EXPECT_TRUE(SameTree(src, out, &report)) << report;
    EXPECT_EQ(Shell("test -x " + Quote(out + "/avrdude")), 0) << "the stored permission bits are restored";
}

} // namespace
