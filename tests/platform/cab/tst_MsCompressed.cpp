// Cabinets from gcab and SZDD files from mscompress (or written here byte by byte) unpack like
// cabextract and msexpand unpack them; hostile ones are refused with nothing written outside.

#include "platform/cab/MsCompressed.h"

#include "CabinetSet.h"
#include "TestEnv.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// Every regular file below a folder with its content, by relative path.
std::map<std::string, std::string> Tree(const std::string& root)
{
    std::map<std::string, std::string> tree;
    if (!fs::exists(root))
        return tree;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file())
            tree[fs::relative(entry.path(), root).string()] = testenv::readFile(entry.path().string());
    return tree;
}

std::string Replaced(std::string data, const std::string& from, const std::string& to)
{
    const size_t at = data.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        data.replace(at, from.size(), to);
    return data;
}

// An SZDD file whose data are all literals: a flag byte 0xFF before each run of eight bytes.
std::string LiteralSzdd(const std::string& data, char missing, uint32_t declaredLength)
{
    std::string out("SZDD\x88\xF0\x27\x33", 8);
    out += 'A';
    out += missing;
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((declaredLength >> (8 * i)) & 0xFF);
    for (size_t i = 0; i < data.size(); i += 8) {
        out += '\xFF';
        out += data.substr(i, 8);
    }
    return out;
}

class MsCompressed : public testing::Test {
protected:
    void SetUp() override
    {
        if (!testenv::haveProgram("gcab") || !testenv::haveProgram("cabextract"))
            GTEST_SKIP() << "gcab and cabextract are needed";
        src = dir.file("src");
        target = dir.file("out/target");
        fs::create_directories(src + "/sub/deeper");
        fs::create_directories(target);
        testenv::writeFile(src + "/abcx", "first entry\n");
        testenv::writeFile(src + "/sub/b.txt", std::string(70000, 'b') + "tail");
        testenv::writeFile(src + "/sub/deeper/c.bin", std::string("\0\1\2\3binary", 10));
    }
    // A cabinet of the source folder's files, MSZIP-compressed, with the given names.
    std::string MakeCab(const std::string& name, const std::string& files = "abcx sub/b.txt sub/deeper/c.bin")
    {
        const std::string cab = dir.file(name);
        EXPECT_EQ(
            testenv::runCommand("cd '" + src + "' && gcab -c -z '" + cab + "' " + files + " >/dev/null"), 0);
        return cab;
    }
    // Nothing but the (empty) target folder exists below out/.
    void ExpectNothingWritten()
    {
        EXPECT_TRUE(Tree(dir.file("out")).empty());
        EXPECT_FALSE(fs::exists(dir.file("x")));
    }

    testenv::TempDir dir;
    std::string src, target;
};

TEST(SafeEntryPath, KeepsNamesInsideTheFolder)
{
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        { "a.txt", "a.txt" },
        { "sub\\b.txt", "sub/b.txt" },
        { "sub/./b.txt", "sub/b.txt" },
        { "a\\\\b", "a/b" },
        { "..\\x", std::nullopt },
        { "../x", std::nullopt },
        { "sub\\..\\..\\x", std::nullopt },
        { "sub\\..", std::nullopt },
        { "\\x", std::nullopt },
        { "/etc/x", std::nullopt },
        { "C:\\x", std::nullopt },
        { "c:x", std::nullopt },
        { "", std::nullopt },
        { ".", std::nullopt },
        { "sub\\", std::nullopt },
        { "a\nb", std::nullopt },
        { "...", "..." },
        { "a..b", "a..b" },
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(plat::SafeEntryPath(name), expected) << name;
}

TEST_F(MsCompressed, GivesCabextractsTreeAndTimes)
{
    const std::string cab = MakeCab("tree.cab");
    const std::string reference = dir.file("reference");
    ASSERT_EQ(testenv::runCommand("cabextract -q -d '" + reference + "' '" + cab + "'"), 0);
    const plat::TUnpackResult result = plat::ExtractCabinetFile(cab, target);
    ASSERT_TRUE(result.Ok) << result.Error;
    EXPECT_EQ(Tree(target), Tree(reference));
    EXPECT_EQ(result.Files.size(), 3u);
    for (const char* name : { "abcx", "sub/b.txt", "sub/deeper/c.bin" }) {
        struct stat ours {
        }, theirs {};
        ASSERT_EQ(::stat((target + "/" + name).c_str(), &ours), 0);
        ASSERT_EQ(::stat((reference + "/" + name).c_str(), &theirs), 0);
        EXPECT_EQ(ours.st_mtime, theirs.st_mtime) << name;
    }
    EXPECT_TRUE(plat::IsCabinetFile(cab));
    EXPECT_FALSE(plat::IsSzddFile(cab));
}

// A set of two cabinets (see CabinetSet.h) unpacks whole from its first cabinet, as cabextract unpacks
// it: the next cabinet is taken beside the first, else from the folders given, by its name in any
// case. A set that cannot be completed is refused with nothing written.
TEST_F(MsCompressed, ACabinetSetUnpacksWholeFromItsFirstCabinet)
{
    const std::vector<testenv::CabFile> first
        = { { "one.txt", "one" }, { "sub\\two.bin", std::string(9000, '2') } };
    const testenv::CabFile spanning { "sub\\span.dat", std::string(20000, 's') + "end", 0x60 };
    const std::vector<testenv::CabFile> second = { { "three.txt", std::string(5000, '3') } };
    const auto [cab1, cab2] = testenv::TwoCabinetSet(first, spanning, second, "set1.cab", "set2.cab");
    const std::map<std::string, std::string> whole
        = { { "one.txt", "one" }, { "sub/two.bin", std::string(9000, '2') },
              { "sub/span.dat", spanning.Data }, { "three.txt", std::string(5000, '3') } };

    struct Case {
        const char* name;
        std::string secondAt; // where the second cabinet lies, relative to the test's folder; "" for nowhere
        std::string secondBytes;
        std::string unpacked; // the cabinet unpacked
        std::string error; // "" when the set unpacks whole
    };
    const std::string gcabSingle = testenv::readFile(MakeCab("single.cab", "abcx"));
    const std::vector<Case> cases = {
        { "beside the first", "set/set2.cab", cab2, "set/set1.cab", "" },
        { "in a folder given", "parts/set2.cab", cab2, "set/set1.cab", "" },
        { "named in another case", "set/SET2.CAB", cab2, "set/set1.cab", "" },
        { "missing", "", cab2, "set/set1.cab",
            "cannot be unpacked: the next cabinet of its set, \"set2.cab\", is not there" },
        { "not its continuation", "set/set2.cab", gcabSingle, "set/set1.cab",
            "cannot be unpacked: <dir>set/set2.cab does not continue its set (set ID 0, number 0 where set "
            "ID 1511, number 1 was expected)" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* folder : { "set", "parts", "out", "reference" })
            fs::remove_all(dir.file(folder));
        fs::create_directories(dir.file("set"));
        fs::create_directories(dir.file("parts"));
        testenv::writeFile(dir.file("set/set1.cab"), cab1);
        if (!c.secondAt.empty())
            testenv::writeFile(dir.file(c.secondAt), c.secondBytes);
        const plat::TUnpackResult result
            = plat::ExtractCabinetFile(dir.file(c.unpacked), target, {}, { dir.file("parts") });
        if (!c.error.empty()) {
            std::string error = "The cabinet " + dir.file(c.unpacked) + " " + c.error;
            if (const size_t at = error.find("<dir>"); at != std::string::npos)
                error.replace(at, 5, dir.file(""));
            EXPECT_FALSE(result.Ok);
            EXPECT_EQ(result.Error, error);
            ExpectNothingWritten();
            continue;
        }
        ASSERT_TRUE(result.Ok) << result.Error;
        EXPECT_EQ(Tree(target), whole);
        EXPECT_EQ(result.Executables, std::vector<std::string>({ target + "/sub/span.dat" }));
        if (c.secondAt == "set/set2.cab") {
            const std::string reference = dir.file("reference");
            ASSERT_EQ(testenv::runCommand(
                          "cabextract -q -d '" + reference + "' '" + dir.file("set/set1.cab") + "'"),
                0);
            EXPECT_EQ(Tree(reference), whole);
        }
    }
}

// A tree by name, each file as its size and a hash of its bytes: a failure prints short.
std::map<std::string, std::string> Summary(const std::map<std::string, std::string>& tree)
{
    std::map<std::string, std::string> summary;
    for (const auto& [name, data] : tree)
        summary[name]
            = std::to_string(data.size()) + " bytes, hash " + std::to_string(std::hash<std::string>()(data));
    return summary;
}

// Data that shows a misplaced byte: no run repeats within a file, and each file differs.
std::string Pattern(int seed, size_t size)
{
    std::string data(size, '\0');
    for (size_t i = 0; i < size; ++i)
        data[i] = static_cast<char>((i * 7 + i / 251 + static_cast<size_t>(seed) * 13) % 256);
    return data;
}

// Sets of every shape the format allows, written byte by byte: each file is placed wherever its data
// lie (a folder going on across two or three cabinets, a file beginning in a later cabinet inside a
// continued folder or in a folder of its own, a file across three cabinets), checked against the files
// written and against cabextract, whose library leaves out the files that begin in a later cabinet
// inside a continued folder. A cabinet of the set unpacks the files that begin in it and after it; one
// whose folder needs an earlier cabinet that is not there, or whose set ID or number does not go on,
// is refused naming what is wrong, with nothing written.
TEST_F(MsCompressed, EveryFileOfASetIsPlacedWhereverItsDataLie)
{
    using testenv::CabFile;
    using testenv::SetFolder;
    const CabFile a { "a.txt", Pattern(1, 3000) }, s { "sub\\s.dat", Pattern(2, 6000), 0x60 },
        b { "b.txt", Pattern(3, 9000) }, c { "c.txt", Pattern(4, 100) }, m { "m.txt", Pattern(5, 3000) },
        t { "t.txt", Pattern(6, 6000) }, z { "z.txt", Pattern(7, 1000) },
        big { "big.bin", Pattern(8, 20000) };
    // The cut inside s.dat: the second cabinet begins with the rest of its block.
    const std::vector<SetFolder> spanning = { { { a, s }, { 6000 } }, { { c }, {} } };
    // b.txt begins in the second cabinet, in the folder continued from the first, past its first block.
    const std::vector<SetFolder> continuedFolder = { { { a, s, b }, { 6000 } }, { { c }, {} } };
    const std::vector<SetFolder> folderOfItsOwn = { { { a, s }, {} }, { { b, c }, { 0 } } };
    // One folder across three cabinets: s.dat at the first cut, t.txt at the second, m.txt between.
    const std::vector<SetFolder> threeCabinets = { { { a, s, m, t, z }, { 6000, 14000 } } };
    const std::vector<SetFolder> fileAcrossThree = { { { z, big, c }, { 6000, 15000 } } };
    testenv::SetOptions otherId, otherNumber;
    otherId.OtherSetId = { { 1, 0x1234 } };
    otherNumber.OtherNumber = { { 1, 2 } };
    struct Case {
        const char* name;
        std::vector<SetFolder> folders;
        testenv::SetOptions options;
        size_t from; // the cabinet unpacked
        std::vector<size_t> absent; // cabinets not written
        std::vector<std::string> expected; // the files placed
        std::string error; // "" when it unpacks
        std::vector<std::string> cabextractLeavesOut;
    };
    const std::vector<Case> cases = {
        { "a file across the cut", spanning, {}, 0, {}, { "a.txt", "sub/s.dat", "c.txt" }, "", {} },
        { "a file in the continued folder past the second cabinet's first block", continuedFolder, {}, 0, {},
            { "a.txt", "sub/s.dat", "b.txt", "c.txt" }, "", { "b.txt" } },
        { "a folder that begins the second cabinet", folderOfItsOwn, {}, 0, {},
            { "a.txt", "sub/s.dat", "b.txt", "c.txt" }, "", {} },
        { "one folder across three cabinets", threeCabinets, {}, 0, {},
            { "a.txt", "sub/s.dat", "m.txt", "t.txt", "z.txt" }, "", { "m.txt", "t.txt", "z.txt" } },
        { "a file across three cabinets", fileAcrossThree, {}, 0, {}, { "z.txt", "big.bin", "c.txt" }, "",
            { "c.txt" } },
        { "from the second cabinet, the first beside it", spanning, {}, 1, {}, { "c.txt" }, "", {} },
        { "from the second cabinet, the first not there", spanning, {}, 1, { 0 }, { "c.txt" }, "", {} },
        { "from the second, a file of the continued folder", continuedFolder, {}, 1, {}, { "b.txt", "c.txt" },
            "", {} },
        { "from the second, a file of the continued folder, the first not there", continuedFolder, {}, 1,
            { 0 }, {},
            "cannot be unpacked: its entry \"b.txt\" needs the start of its folder, in the earlier cabinet "
            "\"s1.cab\", which is not there",
            {} },
        { "from the middle of three", threeCabinets, {}, 1, {}, { "m.txt", "t.txt", "z.txt" }, "", {} },
        { "another set ID", spanning, otherId, 0, {}, {},
            "cannot be unpacked: <dir>s2.cab does not continue its set (set ID 4660, number 1 where set ID "
            "1511, number 1 was expected)",
            {} },
        { "another number", spanning, otherNumber, 0, {}, {},
            "cannot be unpacked: <dir>s2.cab does not continue its set (set ID 1511, number 2 where set ID "
            "1511, number 1 was expected)",
            {} },
        { "the third not there", threeCabinets, {}, 0, { 2 }, {},
            "cannot be unpacked: the next cabinet of its set, \"s3.cab\", is not there", {} },
        // The cabinet missing is the first: the second is there and is not the one to name.
        { "from the third, the first not there", threeCabinets, {}, 2, { 0 }, {},
            "cannot be unpacked: its entry \"z.txt\" needs the start of its folder, in the earlier cabinet "
            "\"s1.cab\", which is not there",
            {} },
    };
    const std::vector<std::string> names = { "s1.cab", "s2.cab", "s3.cab" };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        for (const char* folder : { "set", "out", "reference" })
            fs::remove_all(dir.file(folder));
        fs::create_directories(dir.file("set"));
        const std::vector<std::string> cabinets = testenv::CabinetSetOf(row.folders, names, row.options);
        for (size_t k = 0; k < cabinets.size(); ++k)
            if (std::find(row.absent.begin(), row.absent.end(), k) == row.absent.end())
                testenv::writeFile(dir.file("set/" + names[k]), cabinets[k]);
        std::map<std::string, std::string> expected;
        for (const SetFolder& folder : row.folders)
            for (const CabFile& file : folder.Files) {
                std::string name = file.Name;
                std::replace(name.begin(), name.end(), '\\', '/');
                if (std::find(row.expected.begin(), row.expected.end(), name) != row.expected.end())
                    expected[name] = file.Data;
            }
        ASSERT_EQ(expected.size(), row.expected.size());
        const std::string cabinet = dir.file("set/" + names[row.from]);
        const plat::TUnpackResult result = plat::ExtractCabinetFile(cabinet, target);
        if (!row.error.empty()) {
            std::string error = "The cabinet " + cabinet + " " + row.error;
            if (const size_t at = error.find("<dir>"); at != std::string::npos)
                error.replace(at, 5, dir.file("set/"));
            EXPECT_FALSE(result.Ok);
            EXPECT_EQ(result.Error, error);
            ExpectNothingWritten();
            continue;
        }
        ASSERT_TRUE(result.Ok) << result.Error;
        EXPECT_EQ(Summary(Tree(target)), Summary(expected));
        EXPECT_EQ(result.Files.size(), expected.size());
        if (row.from != 0)
            continue;
        const std::string reference = dir.file("reference");
        testenv::runCommand("cabextract -q -d '" + reference + "' '" + cabinet + "' 2>/dev/null");
        for (const std::string& name : row.cabextractLeavesOut)
            expected.erase(name);
        EXPECT_EQ(Summary(Tree(reference)), Summary(expected));
    }
}

// A data block cut between two cabinets carries a checksum in each; both halves are checked while
// the set is joined (the joined block can carry neither). A damaged byte in either half fails the
// unpacking naming the cabinet that holds it, with nothing written, and cabextract finds the same
// damage; so does one in a block within one cabinet, whose checksum the joined cabinet keeps. The
// intact set (checksums as cabextract -t checks them) unpacks whole.
TEST_F(MsCompressed, EachHalfOfABlockCutBetweenCabinetsIsCheckedAgainstItsOwnChecksum)
{
    const testenv::CabFile a { "a.txt", Pattern(11, 3000) }, s { "s.dat", Pattern(12, 6000) },
        c { "c.txt", Pattern(13, 5000) };
    // The cut at 6000 lies inside the block from 4096 to 8192: its halves end s1.cab and begin s2.cab.
    const std::vector<testenv::SetFolder> folders = { { { a, s }, { 6000 } }, { { c }, {} } };
    testenv::SetOptions options;
    options.Checksums = true;
    const std::vector<std::string> names = { "s1.cab", "s2.cab" };
    const std::vector<std::string> cabinets = testenv::CabinetSetOf(folders, names, options);
    const std::string stream = a.Data + s.Data;
    // Where each half's data lie in its cabinet: the first half ends s1.cab (its only folder).
    const size_t firstHalf = cabinets[0].size() - (6000 - 4096);
    const size_t secondHalf = cabinets[1].find(stream.substr(6000, 64));
    ASSERT_EQ(cabinets[0].substr(firstHalf), stream.substr(4096, 6000 - 4096));
    ASSERT_NE(secondHalf, std::string::npos);
    ASSERT_EQ(secondHalf, cabinets[1].rfind(stream.substr(6000, 64)));
    struct Case {
        const char* name;
        size_t cabinet; // the one damaged
        size_t at; // the byte damaged; npos: none
        std::string error;
    };
    const std::vector<Case> cases = {
        { "intact", 0, std::string::npos, "" },
        { "the first half damaged", 0, firstHalf + 100,
            "<dir>s1.cab is damaged: its part of a block cut between two cabinets fails its checksum" },
        { "the first half's last byte damaged", 0, cabinets[0].size() - 1,
            "<dir>s1.cab is damaged: its part of a block cut between two cabinets fails its checksum" },
        { "the second half damaged", 1, secondHalf + 7,
            "<dir>s2.cab is damaged: its part of a block cut between two cabinets fails its checksum" },
        // A block within one cabinet keeps its own checksum in the joined cabinet, for the library to check.
        { "a whole block damaged", 1, cabinets[1].rfind(c.Data.substr(4500, 64)) + 5,
            "the entry \"c.txt\" fails its checksum" },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        for (const char* folder : { "set", "out", "reference" })
            fs::remove_all(dir.file(folder));
        fs::create_directories(dir.file("set"));
        for (size_t k = 0; k < cabinets.size(); ++k) {
            std::string bytes = cabinets[k];
            if (k == row.cabinet && row.at != std::string::npos)
                bytes[row.at] = static_cast<char>(bytes[row.at] ^ 0x20);
            testenv::writeFile(dir.file("set/" + names[k]), bytes);
        }
        const std::string first = dir.file("set/s1.cab");
        const int checked = testenv::runCommand("cabextract -q -t '" + first + "' >/dev/null 2>&1");
        const plat::TUnpackResult result = plat::ExtractCabinetFile(first, target);
        if (row.error.empty()) {
            EXPECT_EQ(checked, 0) << "cabextract finds the set damaged";
            ASSERT_TRUE(result.Ok) << result.Error;
            EXPECT_EQ(Tree(target),
                (std::map<std::string, std::string>(
                    { { "a.txt", a.Data }, { "s.dat", s.Data }, { "c.txt", c.Data } })));
            EXPECT_EQ(result.SetCabinets, std::vector<std::string>({ dir.file("set/s2.cab") }));
            continue;
        }
        EXPECT_NE(checked, 0) << "cabextract finds no damage";
        std::string error = "The cabinet " + first + " cannot be unpacked: " + row.error;
        if (const size_t at = error.find("<dir>"); at != std::string::npos)
            error.replace(at, 5, dir.file("set/"));
        EXPECT_FALSE(result.Ok);
        EXPECT_EQ(result.Error, error);
        ExpectNothingWritten();
    }
}

// A set is read only through the cabinets the caller lets it have: one it refuses is named in the
// failure and not read at all, and nothing is written.
TEST_F(MsCompressed, ACabinetOfTheSetTheCallerRefusesIsNamedAndNothingIsWritten)
{
    const testenv::CabFile a { "a.txt", Pattern(21, 3000) }, s { "s.dat", Pattern(22, 20000) },
        z { "z.txt", Pattern(23, 100) };
    const std::vector<testenv::SetFolder> folders = { { { a, s, z }, { 6000, 15000 } } };
    const std::vector<std::string> names = { "s1.cab", "s2.cab", "s3.cab" };
    const std::vector<std::string> cabinets = testenv::CabinetSetOf(folders, names);
    for (const std::string& refused : { std::string("s2.cab"), std::string("s3.cab"), std::string() }) {
        SCOPED_TRACE(refused);
        fs::remove_all(dir.file("out"));
        fs::remove_all(dir.file("set"));
        fs::create_directories(dir.file("set"));
        for (size_t k = 0; k < cabinets.size(); ++k)
            testenv::writeFile(dir.file("set/" + names[k]), cabinets[k]);
        std::vector<std::string> asked;
        plat::TUnpackLimits limits;
        limits.RefuseSetCabinet = [&](const std::string& path) {
            asked.push_back(fs::path(path).filename().string());
            return asked.back() == refused ? "it came the wrong way" : "";
        };
        const plat::TUnpackResult result = plat::ExtractCabinetFile(dir.file("set/s1.cab"), target, limits);
        if (refused.empty()) {
            ASSERT_TRUE(result.Ok) << result.Error;
            EXPECT_EQ(asked, std::vector<std::string>({ "s2.cab", "s3.cab" }));
            EXPECT_EQ(Tree(target).size(), 3u);
            continue;
        }
        EXPECT_FALSE(result.Ok);
        EXPECT_EQ(result.Error,
            "The cabinet " + dir.file("set/s1.cab") + " cannot be unpacked: it came the wrong way");
        EXPECT_EQ(asked.back(), refused) << "asked past the refused cabinet";
        ExpectNothingWritten();
    }
}

TEST_F(MsCompressed, RefusesNamesThatLeaveTheFolder)
{
    const std::string cab = testenv::readFile(MakeCab("good.cab"));
    for (const std::string& name : { std::string("..\\x"), std::string("C:\\x"), std::string("/tmp") }) {
        const std::string bad = dir.file("bad.cab");
        testenv::writeFile(bad, Replaced(cab, "abcx", name));
        const plat::TUnpackResult result = plat::ExtractCabinetFile(bad, target);
        EXPECT_FALSE(result.Ok) << name;
        EXPECT_NE(result.Error.find("would leave the target folder"), std::string::npos) << result.Error;
        ExpectNothingWritten();
    }
    // A shorter name: "\x" in place of "ax".
    testenv::writeFile(src + "/ax", "short");
    const std::string shortCab = testenv::readFile(MakeCab("short.cab", "ax sub/b.txt"));
    testenv::writeFile(
        dir.file("bad.cab"), Replaced(shortCab, std::string("ax\0", 3), std::string("\\x\0", 3)));
    EXPECT_FALSE(plat::ExtractCabinetFile(dir.file("bad.cab"), target).Ok);
    ExpectNothingWritten();
}

TEST_F(MsCompressed, RefusesAPathThroughALink)
{
    const std::string outside = dir.file("outside");
    fs::create_directories(outside);
    fs::create_directory_symlink(outside, target + "/sub");
    const plat::TUnpackResult result = plat::ExtractCabinetFile(MakeCab("tree.cab"), target);
    EXPECT_FALSE(result.Ok);
    EXPECT_NE(result.Error.find("link or not a folder"), std::string::npos) << result.Error;
    EXPECT_TRUE(Tree(outside).empty());
    // Entries before the refused one are not left behind either.
    EXPECT_TRUE(Tree(target).empty());
}

TEST_F(MsCompressed, RefusesCutAndDamagedCabinets)
{
    const std::string cab = testenv::readFile(MakeCab("tree.cab"));
    for (const size_t keep : { size_t(20), size_t(60), cab.size() / 2, cab.size() - 3 }) {
        testenv::writeFile(dir.file("cut.cab"), cab.substr(0, keep));
        const plat::TUnpackResult result = plat::ExtractCabinetFile(dir.file("cut.cab"), target);
        EXPECT_FALSE(result.Ok) << keep;
        EXPECT_FALSE(result.Error.empty());
        EXPECT_TRUE(Tree(target).empty()) << keep;
    }
    std::string damaged = cab;
    damaged[damaged.size() - 40] ^= 0x5A;
    testenv::writeFile(dir.file("damaged.cab"), damaged);
    EXPECT_FALSE(plat::ExtractCabinetFile(dir.file("damaged.cab"), target).Ok);
    EXPECT_TRUE(Tree(target).empty());
    EXPECT_FALSE(plat::ExtractCabinetFile(dir.file("missing.cab"), target).Ok);
}

TEST_F(MsCompressed, RefusesABombBeforeWriting)
{
    testenv::writeFile(src + "/zeros", std::string(8 << 20, '\0'));
    const std::string cab = MakeCab("bomb.cab", "zeros abcx");
    EXPECT_LT(fs::file_size(cab), 100000u);
    plat::TUnpackLimits limits;
    limits.MaxTotalBytes = 1 << 20;
    const plat::TUnpackResult result = plat::ExtractCabinetFile(cab, target, limits);
    EXPECT_FALSE(result.Ok);
    EXPECT_NE(result.Error.find("more than the allowed"), std::string::npos) << result.Error;
    EXPECT_TRUE(Tree(target).empty());
    limits = {};
    limits.MaxEntries = 1;
    EXPECT_FALSE(plat::ExtractCabinetFile(cab, target, limits).Ok);
    EXPECT_TRUE(plat::ExtractCabinetFile(cab, target).Ok);
}

// ---- SZDD

TEST_F(MsCompressed, ExpandsLikeMsexpand)
{
    if (!testenv::haveProgram("mscompress") || !testenv::haveProgram("msexpand"))
        GTEST_SKIP() << "mscompress is needed";
    std::string data;
    for (int i = 0; i < 5000; ++i)
        data += "line " + std::to_string(i % 37) + " of the text\n";
    testenv::writeFile(dir.file("data.txt"), data);
    ASSERT_EQ(testenv::runCommand("cd '" + dir.path() + "' && mscompress data.txt"), 0);
    const std::string packed = dir.file("data.txt_");
    ASSERT_TRUE(plat::IsSzddFile(packed));
    EXPECT_LT(fs::file_size(packed), data.size() / 2);
    ASSERT_EQ(testenv::runCommand("msexpand < '" + packed + "' > '" + dir.file("reference") + "'"), 0);
    EXPECT_EQ(plat::SzddExpandedName(packed), "data.txt");
    const plat::TExpandResult result = plat::ExpandSzddFile(packed, target);
    ASSERT_TRUE(result.Ok) << result.Error;
    EXPECT_EQ(result.Files, std::vector<std::string>({ target + "/data.txt" }));
    EXPECT_EQ(testenv::readFile(target + "/data.txt"), testenv::readFile(dir.file("reference")));
    EXPECT_TRUE(fs::exists(packed)) << "the input stays for the caller to remove";
}

TEST_F(MsCompressed, TakesTheStoredLastCharacter)
{
    const std::string data = "MZ this stands for a program of 37 bytes";
    testenv::writeFile(dir.file("nusetup.ex_"), LiteralSzdd(data, 'e', static_cast<uint32_t>(data.size())));
    EXPECT_EQ(plat::SzddExpandedName(dir.file("nusetup.ex_")), "nusetup.exe");
    const plat::TExpandResult result = plat::ExpandSzddFile(dir.file("nusetup.ex_"), target);
    ASSERT_TRUE(result.Ok) << result.Error;
    EXPECT_EQ(Tree(target), (std::map<std::string, std::string>({ { "nusetup.exe", data } })));
}

TEST_F(MsCompressed, LeavesOtherFilesAndRefusesHostileOnes)
{
    const std::string plain = dir.file("plain.ex_");
    testenv::writeFile(plain, "not compressed at all");
    plat::TExpandResult result = plat::ExpandSzddFile(plain, target);
    EXPECT_FALSE(result.Ok);
    EXPECT_TRUE(result.NotCompressed);
    EXPECT_EQ(testenv::readFile(plain), "not compressed at all");
    EXPECT_TRUE(Tree(target).empty());

    const std::string data(4000, 'q');
    const std::vector<std::pair<std::string, std::string>> hostile = {
        { "slash.ex_", LiteralSzdd(data, '/', 4000) },
        { "bomb.ex_", LiteralSzdd(data, 'e', 0xFFFFFFF0u) },
        { "cut.ex_", LiteralSzdd(data, 'e', 4000).substr(0, 2000) },
        { "long.ex_", LiteralSzdd(data, 'e', 8000) },
        { "header.ex_", LiteralSzdd(data, 'e', 4000).substr(0, 11) },
    };
    plat::TUnpackLimits limits;
    limits.MaxTotalBytes = 1 << 20;
    for (const auto& [name, bytes] : hostile) {
        testenv::writeFile(dir.file(name), bytes);
        result = plat::ExpandSzddFile(dir.file(name), target, limits);
        EXPECT_FALSE(result.Ok) << name;
        EXPECT_FALSE(result.NotCompressed) << name;
        EXPECT_FALSE(result.Error.empty()) << name;
        EXPECT_TRUE(Tree(target).empty()) << name;
    }
}

} // namespace
