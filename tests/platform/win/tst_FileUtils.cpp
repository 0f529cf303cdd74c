/*
 * Checks the file helpers: splitting names, reading version records, resolving paths, and choosing
 * the temporary and configuration folders. Version files are built byte by byte with a record at a
 * chosen offset. The temporary folder tests point TMPDIR at a fresh folder, put something under
 * the expected name and look at what GetTempPath makes of it. Environment changes last for the
 * scope of their ScopedEnv object, so a test sees just its own values.
 */
#include "platform/win/FileUtils.h"
#include "platform/win/ProcessInfo.h"

#include "TestEnv.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

using namespace plat;

namespace {

// A file carrying a fixed version record at the given offset.
std::string withVersionRecord(size_t offset, uint32_t ms, uint32_t ls, size_t total)
{
    // The record takes 16 bytes and nothing here checks the bounds, so offset + 16 must not exceed
    // total. The end case uses this up exactly: 100 + 16 = 116.
    std::string data(total, 'x');
    const uint32_t words[] = { kFixedVersionSignature, kFixedVersionStrucVersion, ms, ls };
    for (size_t w = 0; w < 4; ++w)
        for (size_t b = 0; b < 4; ++b)
            data[offset + w * 4 + b] = static_cast<char>(words[w] >> (8 * b));
    return data;
}

struct NameCase {
    const char* path;
    const char* name;
    const char* folder;
    const char* ini;
};

TEST(FileUtils, FileNameParts)
{
    // The folder keeps its trailing slash, so folder and name join back to the path. A dot in a
    // folder, as in /a.b/tessaly, starts no extension, while .hidden counts as all extension and
    // is replaced whole.
    const NameCase cases[] = {
        { "/usr/bin/tessaly", "tessaly", "/usr/bin/", "/usr/bin/tessaly.ini" },
        { "/opt/t/Tessaly.exe", "Tessaly.exe", "/opt/t/", "/opt/t/Tessaly.ini" },
        { "tessaly", "tessaly", "", "tessaly.ini" },
        { "/a.b/tessaly", "tessaly", "/a.b/", "/a.b/tessaly.ini" },
        { "/a/.hidden", ".hidden", "/a/", "/a/.ini" },
        { "/", "", "/", "/.ini" },
    };
    for (const NameCase& c : cases) {
        EXPECT_EQ(ExtractFileName(c.path), c.name) << c.path;
        EXPECT_EQ(ExtractFilePath(c.path), c.folder) << c.path;
        EXPECT_EQ(ChangeFileExt(c.path, ".ini"), c.ini) << c.path;
    }
}

TEST(FileUtils, FileVersionFromTheFixedRecord)
{
    testenv::TempDir dir;
    struct Case {
        const char* name;
        size_t offset;
        size_t total;
    };
    // Chunks of the scan are 1 MiB: a record across the boundary must still be found.
    for (const Case& c : { Case { "start", 0, 64 }, Case { "middle", 1001, 4096 },
             Case { "across", (1u << 20) - 6, (1u << 20) + 64 }, Case { "end", 100, 116 } }) {
        const std::string file = dir.file(c.name);
        // Each word holds two numbers, upper half first, so these two read as 2.3 and 4.5. The
        // record named across starts 6 bytes before the chunk boundary, which splits its second
        // word.
        testenv::writeFile(file, withVersionRecord(c.offset, 0x00020003, 0x00040005, c.total));
        const auto v = GetFileVersion(file);
        ASSERT_TRUE(v) << c.name;
        EXPECT_EQ(v->Major(), 2);
        EXPECT_EQ(v->Minor(), 3);
        EXPECT_EQ(v->Release(), 4);
        EXPECT_EQ(v->Build(), 5);
    }
    const std::string cut = dir.file("cut");
    // The cut leaves 12 of the 16 bytes: the signature is there, but the last version word is
    // missing, so no version may be reported.
    testenv::writeFile(cut, withVersionRecord(0, 1, 2, 16).substr(0, 12));
    EXPECT_FALSE(GetFileVersion(cut));
    testenv::writeFile(dir.file("plain"), "no version here");
    EXPECT_FALSE(GetFileVersion(dir.file("plain")));
    EXPECT_FALSE(GetFileVersion(dir.file("missing")));
    EXPECT_FALSE(GetFileVersion("/bin/sh"));
}

TEST(FileUtils, OurExecutableCarriesTheBuildVersion)
{
    const auto v = GetFileVersion(ApplicationExeName());
    ASSERT_TRUE(v);
    EXPECT_EQ(*v, ApplicationFileVersion());
    // These numbers repeat the version built into the test executable and must change together
    // with it.
    EXPECT_EQ(v->Major(), 1);
    EXPECT_EQ(v->Minor(), 0);
    EXPECT_EQ(v->Release(), 0);
    EXPECT_EQ(v->Build(), 1);
}

TEST(FileUtils, ShortPathIsTheExistingPathItself)
{
    testenv::TempDir dir;
    const std::string file = dir.file("a file with blanks.bin");
    testenv::writeFile(file, "x");
    EXPECT_EQ(GetShortPathName(file), file);
    EXPECT_EQ(GetShortPathName(dir.path()), dir.path());
    EXPECT_FALSE(GetShortPathName(dir.file("missing")));
    EXPECT_FALSE(GetShortPathName(""));
    // Longer than the 259 characters a Windows buffer holds: Linux has no such limit.
    std::string deep = dir.path();
    // Each round adds 27 characters, so the path passes 300 while each folder name stays short
    // enough for the file system.
    while (deep.size() < 300)
        deep += "/abcdefghijklmnopqrstuvwxyz";
    std::filesystem::create_directories(deep);
    EXPECT_EQ(GetShortPathName(deep), deep);
}

class TempPathTest : public ::testing::Test {
protected:
    testenv::TempDir dir;
    // Declared after dir, because its value comes from dir and must be set while that folder
    // exists.
    testenv::ScopedEnv tmp { "TMPDIR", dir.path() };
    std::string usual() const { return dir.path() + "/" + ProgramName() + "-" + std::to_string(getuid()); }
};

// Uses lstat, so a symbolic link shows up as a link and not as the folder it points to; 0 means
// nothing is there.
mode_t modeOf(const std::string& path)
{
    struct stat st { };
    return lstat(path.c_str(), &st) == 0 ? st.st_mode : 0;
}

TEST_F(TempPathTest, PrivateFolderOfTheProgram)
{
    const std::string t = GetTempPath();
    EXPECT_EQ(t, usual() + "/");
    EXPECT_TRUE(S_ISDIR(modeOf(usual())));
    EXPECT_EQ(modeOf(usual()) & 0777, 0700u);
    EXPECT_EQ(GetTempPath(), t); // the same folder every time
}

TEST_F(TempPathTest, LooseRightsOfOurOwnFolderAreTightened)
{
    ASSERT_EQ(mkdir(usual().c_str(), 0700), 0);
    // The umask may clear bits of the mode given to mkdir, so the loose rights are set by a
    // separate chmod.
    ASSERT_EQ(chmod(usual().c_str(), 0777), 0);
    EXPECT_EQ(GetTempPath(), usual() + "/");
    EXPECT_EQ(modeOf(usual()) & 0777, 0700u);
}

TEST_F(TempPathTest, APlantedNameIsNotUsed)
{
    // The link's target is a private folder of our own, so a check that followed the link would
    // find nothing wrong with it.
    const std::string elsewhere = dir.file("elsewhere");
    ASSERT_EQ(mkdir(elsewhere.c_str(), 0700), 0);
    struct Plant {
        const char* name;
        std::function<void()> plant;
    };
    const Plant plants[] = {
        { "link", [&] { ASSERT_EQ(symlink(elsewhere.c_str(), usual().c_str()), 0); } },
        { "file", [&] { testenv::writeFile(usual(), "x"); } },
        { "other owner",
            [&] {
                if (geteuid() != 0)
                    GTEST_SKIP() << "only the superuser can make a folder for another user";
                ASSERT_EQ(mkdir(usual().c_str(), 0700), 0);
                ASSERT_EQ(chown(usual().c_str(), 65534, 65534), 0);
            } },
    };
    for (const Plant& p : plants) {
        // Clears the previous plant. For a symbolic link this removes the link and leaves its
        // target alone.
        std::filesystem::remove_all(usual());
        p.plant();
        const std::string t = GetTempPath();
        ASSERT_FALSE(t.empty()) << p.name;
        EXPECT_NE(t, usual() + "/") << p.name;
        // The replacement's name is the usual one followed by a dash and more, so the text must
        // begin with that prefix.
        EXPECT_EQ(t.rfind(usual() + "-", 0), 0u) << p.name << ": " << t;
        // The trailing slash has to go: with it, lstat would follow a link to a folder and hide
        // that it is one.
        const std::string folder = t.substr(0, t.size() - 1);
        EXPECT_TRUE(S_ISDIR(modeOf(folder))) << p.name;
        EXPECT_EQ(modeOf(folder) & 0777, 0700u) << p.name;
    }
}

TEST_F(TempPathTest, RelativeTmpDirFallsBackToTmp)
{
    // Overrides the fixture's TMPDIR for this test, so the folder is really made under /tmp.
    testenv::ScopedEnv relative("TMPDIR", "relative/dir");
    EXPECT_EQ(GetTempPath().rfind("/tmp/" + ProgramName() + "-", 0), 0u);
}

TEST(FileUtils, UserConfigFolder)
{
    // A fixed HOME makes the expected fallback independent of the account that runs the test.
    testenv::ScopedEnv home("HOME", "/home/someone");
    {
        testenv::ScopedEnv xdg("XDG_CONFIG_HOME", "/srv/conf");
        EXPECT_EQ(UserConfigFolder(), "/srv/conf");
    }
    {
        testenv::ScopedEnv xdg("XDG_CONFIG_HOME", "relative"); // not absolute: ignored
        EXPECT_EQ(UserConfigFolder(), "/home/someone/.config");
    }
    {
        // An empty value must act like an unset one and lead to the folder under HOME.
        testenv::ScopedEnv xdg("XDG_CONFIG_HOME", "");
        EXPECT_EQ(UserConfigFolder(), "/home/someone/.config");
    }
}

} // namespace
