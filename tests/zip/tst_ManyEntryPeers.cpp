// Archives of 65,535 and 65,536 small entries as Info-ZIP and Python write them (a plain end
// record counting 0xFFFF, no Zip64 records, for the first), with 7z and bsdtar beside: listing,
// testing, extraction, adding, deleting and repair keep every entry, and unzip, 7z and Python
// read every entry of what the engine wrote. One case for each writer and count, so that CTest
// runs them side by side, each within its own time-out.

#include "ArchiveFixture.h"
#include "platform/fs/DosTime.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <future>
#include <sstream>

using namespace ziptest;
namespace fs = std::filesystem;

namespace {

struct Maker {
    const char* name; // also the case's name
    const char* program;
    const char* command; // run in the source folder; %1$s the archive, %2$d the entry count
    bool required; // else the case is skipped where the program is missing
    bool fromFiles; // archives the source folder's files (else makes the entries itself)
};

const Maker kMakers[] = {
    { "InfoZIP", "zip", "zip -q -r -X %1$s .", true, true },
    { "Python", "python3",
        "python3 -c 'import sys, zipfile\n"
        "with zipfile.ZipFile(sys.argv[1], \"w\") as z:\n"
        "    for i in range(int(sys.argv[2])): z.writestr(\"f%%05d.txt\" %% i, \"x\\n\")' %1$s %2$d",
        true, false },
    { "7z", "7z", "7z a -bd -tzip %1$s . >/dev/null", false, true },
    { "bsdtar", "bsdtar", "bsdtar --format zip -cf %1$s .", false, true },
};

struct Run {
    const Maker* maker;
    int count;
};

std::vector<Run> Runs()
{
    std::vector<Run> runs;
    for (const int count : { 65535, 65536 })
        for (const Maker& m : kMakers)
            runs.push_back({ &m, count });
    return runs;
}

// The lines of unzip -t that say an entry tested sound ("    testing: NAME   OK").
int TestedSound(const std::string& log)
{
    int sound = 0;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);)
        sound += line.rfind("    testing: ", 0) == 0 && line.size() > 16 && line.ends_with(" OK");
    return sound;
}

// The entries 7z t counted: its summary's folders and files.
int SevenZipCounted(const std::string& log)
{
    int counted = 0;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);)
        for (const char* field : { "Folders: ", "Files: " })
            if (line.rfind(field, 0) == 0)
                counted += std::atoi(line.c_str() + std::strlen(field));
    return counted;
}

// How many entries each peer reads from arc, every one checked ("" when all agree on count). Each
// peer tests and counts in one pass over the archive.
std::string PeersRead(const std::string& arc, int count)
{
    std::string failed;
    const std::string q = Quote(arc);
    const std::string want = std::to_string(count);
    std::string out;
    if (Shell("python3 -c 'import sys, zipfile\n"
              "z = zipfile.ZipFile(sys.argv[1])\n"
              "assert z.testzip() is None\n"
              "print(len(z.namelist()))' "
                + q,
            &out)
            != 0
        || out != want + "\n")
        failed += " python: " + out;
    if (testenv::haveProgram("unzip")) {
        if (Shell("unzip -t " + q, &out) != 0)
            failed += " unzip -t fails;";
        if (const int sound = TestedSound(out); sound != count)
            failed += " unzip tests " + std::to_string(sound) + " sound;";
    }
    if (testenv::haveProgram("7z")) {
        if (Shell("7z t -bd " + q, &out) != 0)
            failed += " 7z t fails;";
        if (const int counted = SevenZipCounted(out); counted != count)
            failed += " 7z tests " + std::to_string(counted) + ";";
    }
    return failed;
}

size_t FilesBelow(const std::string& root)
{
    size_t n = 0;
    for (const auto& e : fs::recursive_directory_iterator(root))
        n += e.is_regular_file();
    return n;
}

class ManyEntryPeers : public ArchiveTest, public ::testing::WithParamInterface<Run> {
protected:
    static Vault Writable(const std::string& path)
    {
        Vault zv(new TZipVault(nullptr));
        zv->SetFileName(path);
        zv->OpenArchive();
        return zv;
    }
};

TEST_P(ManyEntryPeers, EveryEntryIsKeptByEveryOperation)
{
    const Maker& m = *GetParam().maker;
    const int count = GetParam().count;
    if (!testenv::haveProgram("python3"))
        GTEST_SKIP() << "python3 is the reference reader";
    if (!testenv::haveProgram(m.program)) {
        if (m.required)
            FAIL() << m.program << " is missing: Python and Info-ZIP are the peers every machine has";
        GTEST_SKIP() << m.program << " is missing";
    }
    // The source files are names of a few files, 4,096 each (the peers archive each name as a file
    // of its own): no block of the disk is written or freed for each, which on a busy disk took
    // minutes.
    const std::string src = dir.file("src");
    fs::create_directories(src);
    std::string first;
    for (int i = 0; m.fromFiles && i < count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "/f%05d.txt", i);
        if (i % 4096 == 0) {
            first = src + name;
            testenv::writeFile(first, "x\n");
        } else {
            fs::create_hard_link(first, src + name);
        }
    }
    const std::string arc = dir.file("peer.zip");
    char command[1024];
    std::snprintf(command, sizeof command, m.command, Quote(arc).c_str(), count);
    ASSERT_EQ(Shell("cd " + Quote(src) + " && " + command), 0) << command;
    // Python's reading is the measure (bsdtar adds an entry for the folder itself).
    std::string out;
    ASSERT_EQ(Shell("python3 -c 'import sys, zipfile; print(len(zipfile.ZipFile(sys.argv[1]).namelist()))' "
                      + Quote(arc),
                  &out),
        0);
    const int entries = std::stoi(out);
    ASSERT_GE(entries, count);
    const std::string bytes = testenv::readFile(arc);
    const bool zip64 = bytes.find(std::string("PK\x06\x06", 4)) != std::string::npos;
    std::printf("  %s, %d entries: %s\n", m.name, entries, zip64 ? "Zip64 end records" : "plain end record");

    {
        Vault zv = OpenFile(arc);
        EXPECT_FALSE(zv->DirectoryRebuilt());
        EXPECT_EQ(zv->FileCount(), entries);
        zv->TestFiles("*.*", kAllAttributes, "");
        EXPECT_EQ(zv->FailedEntryCount(), 0);
        zv->ExtractFiles("*.*", kAllAttributes, "");
        EXPECT_EQ(zv->FailedEntryCount(), 0);
        EXPECT_EQ(FilesBelow(dir.file("out")), static_cast<size_t>(count));
    }
    const std::string added = dir.file("added.zip");
    fs::copy_file(arc, added);
    {
        Vault zv = Writable(added);
        zv->AddFromString("added.txt", "added\n", plat::faArchive, 1600000000);
        EXPECT_EQ(zv->FileCount(), entries + 1);
    }
    const std::string deleted = dir.file("deleted.zip");
    fs::copy_file(arc, deleted);
    {
        Vault zv = Writable(deleted);
        zv->DeleteFiles("f00000.txt", kAllAttributes, "");
        EXPECT_EQ(zv->FileCount(), entries - 1);
    }
    const std::string repaired = dir.file("repaired.zip");
    {
        Vault zv(new TZipVault(nullptr));
        zv->SetFileName(arc);
        zv->RepairArchive(repaired);
        EXPECT_TRUE(zv->RepairNotes().empty());
    }
    EXPECT_EQ(OpenFile(repaired)->FileCount(), entries);

    // The peers read the three archives side by side.
    auto afterAdding = std::async(std::launch::async, PeersRead, added, entries + 1);
    auto afterDeleting = std::async(std::launch::async, PeersRead, deleted, entries - 1);
    auto afterRepair = std::async(std::launch::async, PeersRead, repaired, entries);
    EXPECT_EQ(afterAdding.get(), "") << "after adding";
    EXPECT_EQ(afterDeleting.get(), "") << "after deleting";
    EXPECT_EQ(afterRepair.get(), "") << "after repair";
}

INSTANTIATE_TEST_SUITE_P(
    Peers, ManyEntryPeers, ::testing::ValuesIn(Runs()), [](const ::testing::TestParamInfo<Run>& run) {
        return std::string(run.param.maker->name) + "_" + std::to_string(run.param.count);
    });

} // namespace
