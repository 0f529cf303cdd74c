/*
 * Checks the helpers that match names against masks, turn disk paths into stored names and turn
 * stored names back into relative paths. Most rules sit in tables whose rows are a name, an input
 * and the expected outcome, so a new case needs only a new row. The other tests cover matching
 * time, name encodings, drive letters, folder removal and file attributes, with temporary folders
 * where real files are needed.
 */
#include "zip/ZVPathResolver.h"
#include "zip/ZVUtils.h"

#include "platform/fs/FileSystem.h"

#include "CpuTime.h"
#include "TestEnv.h"
#include "TimeFactor.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

struct WildcardCase {
    const char* name;
    const char* text;
    const char* mask;
    bool ignoreCase;
    bool matches;
};

class Wildcards : public ::testing::TestWithParam<WildcardCase> { };

TEST_P(Wildcards, Match)
{
    const auto& c = GetParam();
    EXPECT_EQ(MatchWildcard(c.text, c.mask, c.ignoreCase), c.matches);
}

// These rules differ from common glob matching, so a library matcher can't simply take over. "*.*"
// accepts a name with no dot, and one star accepts an empty name, but two stars together need at
// least one character: "a**" refuses "a" and accepts "abc".
INSTANTIATE_TEST_SUITE_P(Table, Wildcards,
    ::testing::Values(WildcardCase { "StarDotStarMatchesNameWithoutDot", "readme", "*.*", false, true },
        WildcardCase { "EmptyNameMatchesStar", "", "*", false, true },
        WildcardCase { "EmptyNameDoesNotMatchQuestionMark", "", "?", false, false },
        WildcardCase { "EmptyNameDoesNotMatchTwoStars", "", "**", false, false },
        WildcardCase { "TwoStarsNeedACharacter", "a", "a**", false, false },
        WildcardCase { "TwoStarsTakeTheRest", "abc", "a**", false, true },
        WildcardCase { "IgnoreCase", "ABC.TXT", "*.txt", true, true },
        WildcardCase { "CaseCounts", "ABC.TXT", "*.txt", false, false },
        WildcardCase { "QuestionMarkIsOneCharacterNotOneByte", "kůň", "k?ň", false, true },
        WildcardCase { "StarInTheMiddle", "sub/deep/file.txt", "sub*.txt", false, true },
        WildcardCase { "StarNeverTakesEverythingBeforeMore", "ab", "ab*x", false, false },
        WildcardCase { "PlainMismatch", "abc", "abd", false, false },
        WildcardCase { "MaskLongerThanName", "ab", "abc", false, false }),
    [](const auto& i) { return std::string(i.param.name); });

TEST(Wildcards, ManyStarsStayFast)
{
    // Backtracking over every star would take years; the processor time, which a busy machine
    // does not stretch as it stretches the time on the wall, stays far from seconds.
    const std::string name(4000, 'a');
    // The name holds no b, so the final part of the mask can't match, and a matcher that retries
    // each star would try every way of placing them before giving up.
    const auto used
        = testenv::cpuTimeOf([&] { EXPECT_FALSE(MatchWildcard(name, "*a*a*a*a*a*a*a*a*a*a*b", false)); });
    EXPECT_LT(used, std::chrono::seconds(5) * testenv::timeFactor());
}

TEST(Wildcards, MasksOverTheLimitMatchNothingAndLongNamesStayLinear)
{
    // The first check fails by length alone, one character short. The next two have names as long
    // as their masks, so they place the limit exactly: a mask of 259 works and one of 260 matches
    // nothing.
    EXPECT_FALSE(MatchWildcard(std::string(258, 'a'), std::string(259, '?'), false));
    EXPECT_TRUE(MatchWildcard(std::string(259, 'a'), std::string(259, '?'), false));
    EXPECT_FALSE(MatchWildcard(std::string(260, 'a'), std::string(260, '?'), false)) << "260 characters";
    // A 60 KB name against a 30 KB mask, and against the longest mask that backtracks most.
    const std::string name(60000, 'a');
    std::string worst;
    // The loop stops at 256 characters, because two more would make 258. The "*b" added after it
    // brings the mask to 258, still under the limit, so it is really matched and not turned away
    // for its length.
    while (worst.size() + 2 <= 257)
        worst += "*a";
    worst += "*b";
    const auto used = testenv::cpuTimeOf([&] {
        EXPECT_FALSE(MatchWildcard(name, std::string(30000, '*') + "b", false));
        EXPECT_FALSE(MatchWildcard(name, worst, false));
    });
    EXPECT_LT(used, std::chrono::seconds(1) * testenv::timeFactor());
}

struct StoredNameCase {
    const char* name;
    const char* file;
    TZVStorePathMode mode;
    const char* expected;
};

class StoredNames : public ::testing::TestWithParam<StoredNameCase> { };

TEST_P(StoredNames, FromDiskPaths)
{
    const auto& c = GetParam();
    EXPECT_EQ(MakeStoredName(c.file, "/data", c.mode, "/fallback"), c.expected);
}

// The full path loses its leading slash unless the mode keeps the drive, and a share path also
// loses its server name. A file outside the base folder can't be made relative, so it gets the
// full form: "/other/f.txt" becomes "other/f.txt". A path that is already relative is taken as
// lying under the base.
INSTANTIATE_TEST_SUITE_P(Table, StoredNames,
    ::testing::Values(
        StoredNameCase { "Relative", "/data/sub/f.txt", TZVStorePathMode::spRelativePath, "sub/f.txt" },
        StoredNameCase { "FullPath", "/data/sub/f.txt", TZVStorePathMode::spFullPath, "data/sub/f.txt" },
        StoredNameCase {
            "FullPathWithRoot", "/data/sub/f.txt", TZVStorePathMode::spFullPathWithDrive, "/data/sub/f.txt" },
        StoredNameCase { "NoPath", "/data/sub/f.txt", TZVStorePathMode::spNoPath, "f.txt" },
        StoredNameCase {
            "OutsideBaseStaysFull", "/other/f.txt", TZVStorePathMode::spRelativePath, "other/f.txt" },
        StoredNameCase { "FolderLosesItsSeparator", "/data/sub/", TZVStorePathMode::spRelativePath, "sub" },
        StoredNameCase { "RelativeToBase", "sub/g.txt", TZVStorePathMode::spRelativePath, "sub/g.txt" },
        StoredNameCase {
            "NetworkShare", "//server/share/f.txt", TZVStorePathMode::spFullPath, "share/f.txt" }),
    [](const auto& i) { return std::string(i.param.name); });

struct ResolveCase {
    const char* name;
    const char* stored;
    bool accepted;
    const char* relative;
};

class EntryPaths : public ::testing::TestWithParam<ResolveCase> { };

TEST_P(EntryPaths, StayInsideTheTarget)
{
    const auto& c = GetParam();
    std::string rel;
    EXPECT_EQ(ResolveEntryPath(c.stored, rel), c.accepted);
    // For a refused name only the return value is checked, so callers should not count on what the
    // output string holds then.
    if (c.accepted) {
        EXPECT_EQ(rel, c.relative);
    }
}

// Both slashes separate parts. Empty and "." parts are dropped, but a ".." part refuses the whole
// name, even in "a/..", which would lead back to the target itself. Dots within a longer part are
// plain characters. A colon is too, as in "C:evil", except where a drive letter and colon are
// followed by a separator, as in "c:/evil".
INSTANTIATE_TEST_SUITE_P(Table, EntryPaths,
    ::testing::Values(ResolveCase { "Plain", "a/b.txt", true, "a/b.txt" },
        ResolveCase { "Backslashes", "a\\b.txt", true, "a/b.txt" },
        ResolveCase { "DotAndEmptyParts", "./a//b/./c", true, "a/b/c" },
        ResolveCase { "FolderEntry", "a/b/", true, "a/b" },
        ResolveCase { "DotsInsideNames", "a..b/..c", true, "a..b/..c" },
        ResolveCase { "ColonInsideName", "ab:c", true, "ab:c" },
        ResolveCase { "ParentSlash", "../../a", false, "" },
        ResolveCase { "ParentBackslash", "..\\..\\a", false, "" },
        ResolveCase { "ParentInside", "a/../../b", false, "" },
        ResolveCase { "ParentAtEnd", "a/..", false, "" },
        ResolveCase { "LeadingSlash", "/etc/passwd", false, "" },
        ResolveCase { "LeadingBackslash", "\\windows\\x", false, "" },
        ResolveCase { "ColonIsAnOrdinaryCharacter", "C:evil", true, "C:evil" },
        ResolveCase { "ColonInAFolder", "d:e/f:g.txt", true, "d:e/f:g.txt" },
        ResolveCase { "DriveRootSlash", "c:/evil", false, "" },
        ResolveCase { "DriveRoot", "c:\\evil", false, "" }),
    [](const auto& i) { return std::string(i.param.name); });

TEST(EntryPaths, NulByteIsRefused)
{
    // The explicit length of 7 is needed: without it the string would end at the NUL and become
    // "a", an acceptable name.
    std::string rel;
    EXPECT_FALSE(ResolveEntryPath(std::string("a\0/../b", 7), rel));
}

TEST(NameForms, AnsiOrUtf8)
{
    // Starts as true so that the first check proves the function clears the flag and doesn't just
    // leave it alone.
    bool utf8 = true;
    EXPECT_EQ(NameToAnsiOrUtf8("plain/name.txt", utf8), "plain/name.txt");
    EXPECT_FALSE(utf8);
    EXPECT_EQ(NameToAnsiOrUtf8("kůň.txt", utf8), "k\xF9\xF2.txt"); // windows-1250 holds it
    EXPECT_FALSE(utf8);
    // The code page has no such characters, so the name stays in UTF-8 and the flag tells the
    // caller so.
    EXPECT_EQ(NameToAnsiOrUtf8("日本.txt", utf8), "日本.txt");
    EXPECT_TRUE(utf8);
    // These bytes are not valid UTF-8, so they are read as windows-1250. Pure ASCII reads the same
    // either way and leaves the flag false.
    EXPECT_EQ(NameFromAnsiOrUtf8("k\xF9\xF2.txt", utf8), "kůň.txt");
    EXPECT_FALSE(utf8);
    EXPECT_EQ(NameFromAnsiOrUtf8("日本.txt", utf8), "日本.txt");
    EXPECT_TRUE(utf8);
    EXPECT_EQ(NameFromAnsiOrUtf8("ascii", utf8), "ascii");
    EXPECT_FALSE(utf8);
}

TEST(Drives, FloppyAndRemovable)
{
    EXPECT_TRUE(IsFloppyDrive("b:\\x.zip"));
    EXPECT_TRUE(IsFloppyDrive("A:/x.zip"));
    EXPECT_FALSE(IsFloppyDrive("c:\\x.zip"));
    EXPECT_FALSE(IsFloppyDrive("/tmp/x.zip"));
    EXPECT_FALSE(IsRemovableDrive(testenv::TempDir().path()));
}

TEST(Folders, DeleteFolderTreeKeepsFoldersWithFiles)
{
    testenv::TempDir dir;
    std::filesystem::create_directories(dir.file("a/b/c"));
    std::filesystem::create_directories(dir.file("a/d"));
    EXPECT_TRUE(DeleteFolderTree(dir.file("a/")));
    EXPECT_FALSE(plat::DirectoryExists(dir.file("a")));
    std::filesystem::create_directories(dir.file("k/l"));
    testenv::writeFile(dir.file("k/l/file"), "x");
    // A tree of empty folders goes away completely, but one file is enough to make the call return
    // false, and the file must survive.
    EXPECT_FALSE(DeleteFolderTree(dir.file("k/")));
    EXPECT_TRUE(plat::FileExists(dir.file("k/l/file")));
}

TEST(Folders, ExpandAndResolve)
{
    EXPECT_EQ(ExpandAgainstFolder("/data", "x/../y.txt", "/fb"), "/data/y.txt");
    EXPECT_EQ(ExpandAgainstFolder("", "y.txt", "/fb"), "/fb/y.txt");
    EXPECT_EQ(ExpandAgainstFolder("/data", "/abs/z", "/fb"), "/abs/z");
    // An empty name gives the folder itself, which doesn't have to exist.
    EXPECT_EQ(ExpandAgainstFolder("/no/such/folder", "", "/fb"), "/no/such/folder");
    EXPECT_EQ(ResolveBaseFolder("", "/fb"), "/fb/");
    EXPECT_EQ(ResolveBaseFolder("/d", "/fb"), "/d/");
}

TEST(Attributes, UnreadableButExistingCountsAsSystem)
{
    testenv::TempDir dir;
    EXPECT_EQ(ReadFileAttributes(dir.file("missing")), -1);
    // A link to a missing target is present in its folder, yet following it fails. That separates
    // the two results: -1 for nothing there, 4 (the DOS system bit) for something that can't be
    // read.
    ASSERT_EQ(symlink("nowhere", dir.file("dangling").c_str()), 0);
    EXPECT_EQ(ReadFileAttributes(dir.file("dangling")), 4);
}

} // namespace
