#include "platform/fs/OwnedName.h"

#include "TestEnv.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <vector>

using namespace plat;
namespace fs = std::filesystem;

namespace {

std::vector<std::string> listing(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string nameOf(const TOwnedName& owned)
{
    return fs::path(owned.Path()).filename().string();
}

} // namespace

TEST(TOwnedName, NamesShareTheirOwnersMarkWhichGoesWithTheLastOfThem)
{
    testenv::TempDir dir;
    auto file = TOwnedName::MakeFile(dir.path(), "NUPD");
    auto folder = TOwnedName::MakeFolder(dir.path(), "NUPD", "-stage-");
    ASSERT_TRUE(file && folder);
    EXPECT_TRUE(fs::is_regular_file(file->Path()));
    EXPECT_TRUE(fs::is_directory(folder->Path()));
    const std::string mark = nameOf(*file).substr(0, 10);
    EXPECT_EQ(nameOf(*file).substr(10, 1), "-");
    EXPECT_EQ(nameOf(*folder).substr(0, 17), mark + "-stage-");
    std::vector<std::string> expected { mark, nameOf(*file), nameOf(*folder) };
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(listing(dir.path()), expected);
    // A live owner's names stay, whoever cleans.
    RemoveOrphanedNames(dir.path(), "NUPD");
    EXPECT_EQ(listing(dir.path()).size(), 3u);
    fs::remove(file->Path());
    file.reset();
    EXPECT_EQ(listing(dir.path()), std::vector<std::string>({ mark, nameOf(*folder) }));
    fs::remove(folder->Path());
    folder.reset();
    EXPECT_TRUE(listing(dir.path()).empty());
}

TEST(TOwnedName, WhatAGoneOwnerLeftGoesAndNothingElse)
{
    testenv::TempDir dir;
    testenv::TempDir outside;
    testenv::writeFile(outside.file("keep.txt"), "kept");
    // What a killed run leaves: its mark (no longer held), a file, a staging folder with a partial
    // file, a link; and a run's names whose mark file is gone already.
    testenv::writeFile(dir.file("NUPDab12CD"), "");
    testenv::writeFile(dir.file("NUPDab12CD-x1y2z3"), "control file");
    fs::create_directories(dir.file("NUPDab12CD-stage-q1w2e3/1"));
    testenv::writeFile(dir.file("NUPDab12CD-stage-q1w2e3/1/NUPDab12CD-p0o9i8"), "partial");
    fs::create_directory_symlink(outside.path(), dir.file("NUPDab12CD-link00"));
    testenv::writeFile(dir.file("NUPDzz99zz-a1b2c3"), "orphan");
    // Not names of this scheme.
    for (const char* name : { "NUPDATE.INI", "NUPD-stage-abcdef", "NUPD12", "other.bin", "nusetup.exe" })
        testenv::writeFile(dir.file(name), "x");
    RemoveOrphanedNames(dir.path(), "NUPD");
    EXPECT_EQ(listing(dir.path()),
        std::vector<std::string>(
            { "NUPD-stage-abcdef", "NUPD12", "NUPDATE.INI", "nusetup.exe", "other.bin" }));
    EXPECT_EQ(testenv::readFile(outside.file("keep.txt")), "kept");
}

TEST(TOwnedName, AMarkAnotherProcessHoldsKeepsItsNames)
{
    testenv::TempDir dir;
    testenv::writeFile(dir.file("NUPDlive01"), "");
    testenv::writeFile(dir.file("NUPDlive01-a1b2c3"), "in use");
    const std::string started = dir.file("started");
    // flock(1) holds the mark while its shell lives; the shell ends when the stop file appears.
    ASSERT_EQ(
        testenv::runCommand("flock -n '" + dir.file("NUPDlive01") + "' sh -c 'touch \"" + started
            + "\"; while [ ! -e \"" + dir.file("stop") + "\" ]; do sleep 0.05; done' >/dev/null 2>&1 &"),
        0);
    ASSERT_TRUE(testenv::waitUntil([&] { return fs::exists(started); }));
    RemoveOrphanedNames(dir.path(), "NUPD");
    EXPECT_TRUE(fs::exists(dir.file("NUPDlive01-a1b2c3")));
    EXPECT_TRUE(fs::exists(dir.file("NUPDlive01")));
    testenv::writeFile(dir.file("stop"), "");
    // Once the holder is gone its names go at the next clean-up.
    EXPECT_TRUE(testenv::waitUntil([&] {
        RemoveOrphanedNames(dir.path(), "NUPD");
        return !fs::exists(dir.file("NUPDlive01-a1b2c3")) && !fs::exists(dir.file("NUPDlive01"));
    }));
}

// What this process owns now is told by its live marks, not by the prefix: a name of a mark it holds
// in that folder is its own while the mark lives; a name of another mark (one another run left, or a
// mark made up to look like one), a name of its mark in another folder and any other name are not.
TEST(TOwnedName, OwnedNowAnswersOnlyForALiveMarkOfThisProcessInThatFolder)
{
    testenv::TempDir dir;
    testenv::TempDir other;
    auto file = TOwnedName::MakeFile(dir.path(), "NUPD");
    auto folder = TOwnedName::MakeFolder(dir.path(), "NUPD", "-stage-");
    ASSERT_TRUE(file && folder);
    const std::string mark = nameOf(*file).substr(0, 10);
    testenv::writeFile(dir.file("NUPDzz99zz-a1b2c3"), "another run's");
    const std::vector<std::pair<std::string, bool>> cases = {
        { nameOf(*file), true },
        { nameOf(*folder), true },
        { mark, true },
        { mark + "-anything", true },
        { "NUPDzz99zz-a1b2c3", false },
        { "NUPDevil.sh", false },
        { mark + "x", false },
        { "other.bin", false },
    };
    for (const auto& [name, owned] : cases)
        EXPECT_EQ(OwnedNow(dir.path(), "NUPD", name), owned) << name;
    EXPECT_FALSE(OwnedNow(other.path(), "NUPD", nameOf(*file)));
    fs::remove(file->Path());
    fs::remove(folder->Path());
    file.reset();
    folder.reset();
    EXPECT_FALSE(OwnedNow(dir.path(), "NUPD", mark + "-anything"));
}
