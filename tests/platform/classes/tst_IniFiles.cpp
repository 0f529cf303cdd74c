/*
 * Checks reading, changing and saving of INI settings through TIniFile, TMemIniFile and TIniText,
 * both where they agree and where they differ. Tables of lookups run against one untidy fixture,
 * and a parameterised fixture repeats the same changes for the two file classes, calling
 * UpdateFile before it looks at the disk. The separate tests cover what sets the classes apart:
 * TIniFile goes to the file on each call, while TMemIniFile holds changes until UpdateFile. The
 * rest deal with concurrent writers, links and permissions, running time, and IniSectionValues,
 * which must agree with TIniFile.
 */
#include "platform/classes/IniFiles.h"

#include "CpuTime.h"
#include "TestEnv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace plat;

namespace {

// Spacing, case, comments, quotes and stray lines as people leave them in hand-edited files.
const char* const kFixture = "orphan=before any section\r\n"
                             "; a comment\r\n"
                             "[Main]\r\n"
                             "  Width  =  640  \r\n"
                             "Height=480\r\n"
                             "quoted=\"  spaced  \"\r\n"
                             "single='x'\r\n"
                             "half=\"open\r\n"
                             "empty=\r\n"
                             "no equals sign\r\n"
                             "width=999\r\n"
                             "[ Other ]\r\n"
                             "Name = a = b\r\n"
                             "[main]\r\n"
                             "Extra=1\r\n"
                             "[Empty]\r\n";

// Copies the list into a vector so that a whole listing, order included, can be compared in one
// expectation.
std::vector<std::string> lines(const TStringList& l)
{
    std::vector<std::string> out;
    for (int i = 0; i < l.Count(); ++i)
        out.push_back(l[i]);
    return out;
}

// One lookup in kFixture with the answer expected from each class. The two answers differ only
// where the value is wrapped in matching quotes, which TIniFile takes off and TMemIniFile keeps.
struct ReadCase {
    const char* name;
    const char* section;
    const char* ident;
    const char* iniFile; // TIniFile's answer
    const char* memIniFile; // TMemIniFile's answer
};

// The answer "<default>" stands for a key that was not found, which keeps it apart from a key
// found with an empty value. Extra is in the file, but under the second [main], and a lookup stops
// at the first section of that name.
const ReadCase kReadCases[] = {
    { "TrimmedAroundEquals", "Main", "Width", "640", "640" },
    { "CaseOfSectionAndKey", "MAIN", "WIDTH", "640", "640" },
    { "SectionNameTrimmed", "other", "name", "a = b", "a = b" },
    { "FirstDuplicateWins", "Main", "width", "640", "640" },
    { "DuplicateSectionNotMerged", "Main", "Extra", "<default>", "<default>" },
    { "QuotesDroppedByProfileOnly", "Main", "quoted", "  spaced  ", "\"  spaced  \"" },
    { "SingleQuotes", "Main", "single", "x", "'x'" },
    { "UnmatchedQuoteKept", "Main", "half", "\"open", "\"open" },
    { "EmptyValueIsNotDefault", "Main", "empty", "", "" },
    { "LineWithoutEquals", "Main", "no equals sign", "<default>", "<default>" },
    { "EntryBeforeSections", "", "orphan", "<default>", "<default>" },
    { "CommentNotAKey", "Main", "; a comment", "<default>", "<default>" },
    { "MissingSection", "Nope", "Width", "<default>", "<default>" },
};

class IniReadTest : public ::testing::TestWithParam<ReadCase> { };

TEST_P(IniReadTest, ReadsLikeTheClassLibrary)
{
    testenv::TempDir dir;
    const std::string file = dir.file("a.ini");
    testenv::writeFile(file, kFixture);
    const ReadCase& c = GetParam();
    TIniFile ini(file);
    TMemIniFile mem(file);
    EXPECT_EQ(ini.ReadString(c.section, c.ident, "<default>"), c.iniFile);
    EXPECT_EQ(mem.ReadString(c.section, c.ident, "<default>"), c.memIniFile);
    // A text held in memory reads as the file holding it does.
    EXPECT_EQ(TIniText(kFixture).ReadString(c.section, c.ident, "<default>"), c.iniFile);
}

// Changes to a text in memory come back in its text, every other line as it was, and no file is
// made, not even in the current folder.
TEST(IniText, ChangesComeBackInItsTextWithoutAFile)
{
    testenv::TempDir dir;
    const std::filesystem::path before = std::filesystem::current_path();
    // The text is given only a bare file name, so a file made by mistake would land in the current
    // folder. Moving into an empty folder lets the last check catch it.
    std::filesystem::current_path(dir.path());
    TIniText ini(kFixture, "layout.ini");
    ini.WriteInteger("Main", "Height", 500);
    ini.WriteValues("New", { { "A", "1" }, { "B", "two" } });
    ini.DeleteKey("Main", "single");
    ini.UpdateFile();
    // The line break in the value would split the entry in two, so the write is refused; the text
    // is taken after this and must still be intact.
    EXPECT_THROW(ini.WriteString("Main", "x", "a\nb"), EIniFileException);
    const std::string text = ini.Text();
    // The current folder belongs to the whole process, so it is put back before the temporary
    // folder is removed and before later tests run.
    std::filesystem::current_path(before);
    EXPECT_NE(text.find("Height=500\r\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("single="), std::string::npos) << text;
    // The new section gets the \r\n breaks of the text around it, and its keys stand in the order
    // they were given.
    EXPECT_NE(text.find("[New]\r\nA=1\r\nB=two\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("; a comment\r\n"), std::string::npos) << text;
    EXPECT_EQ(TIniText(text).ReadString("Main", "quoted", ""), "  spaced  ");
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

INSTANTIATE_TEST_SUITE_P(Cases, IniReadTest, ::testing::ValuesIn(kReadCases),
    [](const auto& i) { return std::string(i.param.name); });

// One value text and the number expected from it. The default -5 is not the true value of any row,
// so a result of -5 shows that the text was rejected or the key was absent.
struct IntCase {
    const char* name;
    const char* text; // nullptr: key absent
    int expected; // with default -5
};

// The smallest int is written as -2147483647 - 1 because 2147483648 does not fit an int before the
// minus is applied. The same number as text is one above the largest int and gives the default,
// not a wrapped value.
const IntCase kIntCases[] = {
    { "Decimal", "42", 42 },
    { "Negative", "-7", -7 },
    { "Blanks", "   12   ", 12 },
    { "HexC", "0x1F", 31 },
    { "HexCUpper", "0X1f", 31 },
    { "HexPascal", "$10", 16 },
    { "IntMax", "2147483647", 2147483647 },
    { "IntMin", "-2147483648", -2147483647 - 1 },
    { "Overflow", "2147483648", -5 },
    { "Text", "abc", -5 },
    { "Trailing", "12abc", -5 },
    { "Empty", "", -5 },
    { "Missing", nullptr, -5 },
};

class IniIntegerTest : public ::testing::TestWithParam<IntCase> { };

TEST_P(IniIntegerTest, ReadInteger)
{
    testenv::TempDir dir;
    const std::string file = dir.file("n.ini");
    const IntCase& c = GetParam();
    // A null text writes the section header alone, which keeps a missing key apart from "k=" with
    // nothing after it.
    testenv::writeFile(file, c.text ? std::string("[S]\nk=") + c.text + "\n" : "[S]\n");
    EXPECT_EQ(TIniFile(file).ReadInteger("S", "k", -5), c.expected);
    EXPECT_EQ(TMemIniFile(file).ReadInteger("S", "k", -5), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, IniIntegerTest, ::testing::ValuesIn(kIntCases),
    [](const auto& i) { return std::string(i.param.name); });

TEST(IniFiles, ReadBoolIsIntegerNotZero)
{
    testenv::TempDir dir;
    const std::string file = dir.file("b.ini");
    testenv::writeFile(file, "[S]\none=1\nzero=0\nminus=-1\nword=true\n");
    TIniFile ini(file);
    // In these first three reads the default is the opposite of the expected answer, so falling
    // back to it would fail the test.
    EXPECT_TRUE(ini.ReadBool("S", "one", false));
    EXPECT_FALSE(ini.ReadBool("S", "zero", true));
    EXPECT_TRUE(ini.ReadBool("S", "minus", false));
    EXPECT_TRUE(ini.ReadBool("S", "word", true)); // not a number: the default
    EXPECT_FALSE(ini.ReadBool("S", "word", false));
    EXPECT_TRUE(ini.ReadBool("S", "missing", true));
}

// Behaviour both classes share, the memory image checked after UpdateFile.
using IniFactory = std::function<std::unique_ptr<TCustomIniFile>(const std::string&)>;

// Runs each test below once for TIniFile and once for TMemIniFile. The file path is built from
// dir, so dir must stay declared before it.
class IniCommonTest : public ::testing::TestWithParam<IniFactory> {
protected:
    testenv::TempDir dir;
    std::string file = dir.file("c.ini");
    // Each call makes a new object on the current value of file, so opening again after a save
    // reads what reached the disk, and a test may change the path first.
    std::unique_ptr<TCustomIniFile> open() { return GetParam()(file); }
};

TEST_P(IniCommonTest, SectionsKeysAndValues)
{
    testenv::writeFile(file, kFixture);
    auto ini = open();
    TStringList l;
    ini->ReadSections(l);
    // The second [main] is not listed again, "[ Other ]" loses its blanks, and the section without
    // keys is still listed.
    EXPECT_EQ(lines(l), (std::vector<std::string> { "Main", "Other", "Empty" }));
    ini->ReadSection("main", l);
    // The later width=999 repeats Width and is left out, as is the line without an equals sign.
    // Extra belongs to the second [main], which is not merged in.
    EXPECT_EQ(
        lines(l), (std::vector<std::string> { "Width", "Height", "quoted", "single", "half", "empty" }));
    ini->ReadSectionValues("Other", l);
    // Only the first equals sign divides the line: "Name = a = b" gives the key Name and the value
    // "a = b", trimmed around that sign.
    EXPECT_EQ(lines(l), (std::vector<std::string> { "Name=a = b" }));
    ini->ReadSection("Nope", l);
    // The list still held the entry read just before, so a count of 0 also shows that a missing
    // section empties it.
    EXPECT_EQ(l.Count(), 0);

    EXPECT_TRUE(ini->SectionExists("MAIN"));
    EXPECT_FALSE(ini->SectionExists("Empty")); // a section without keys does not count
    EXPECT_FALSE(ini->SectionExists("Nope"));
    EXPECT_TRUE(ini->ValueExists("Main", "EMPTY"));
    EXPECT_FALSE(ini->ValueExists("Main", "no equals sign"));
    EXPECT_FALSE(ini->ValueExists("Other", "Width"));
}

TEST_P(IniCommonTest, WriteUpdatesTheExistingLineWhateverItsCase)
{
    testenv::writeFile(file, "; keep me\n[Main]\nWidth=1\n; trailing note\n\n[Other]\nx=1\n");
    auto ini = open();
    ini->WriteInteger("MAIN", "width", 2);
    ini->WriteBool("Main", "Flag", true);
    ini->WriteString("New", "k", "v");
    ini->UpdateFile();
    // The rewritten line takes the key's new spelling while the header keeps its own. Flag goes in
    // after the last key and before the trailing note, and the new section follows a blank line at
    // the end.
    EXPECT_EQ(testenv::readFile(file),
        "; keep me\n[Main]\nwidth=2\nFlag=1\n; trailing note\n\n[Other]\nx=1\n\n[New]\nk=v\n");
    auto again = open();
    EXPECT_EQ(again->ReadInteger("Main", "Width", 0), 2);
    EXPECT_TRUE(again->ReadBool("main", "flag", false));
    EXPECT_EQ(again->ReadString("new", "K", ""), "v");
}

TEST_P(IniCommonTest, WriteValuesGivesWhatWriteStringInTurnGives)
{
    const std::string start = "; keep me\n[Main]\nWidth=1\n; trailing note\n\n[Other]\nx=1\n";
    // The pairs repeat keys in other case and with blanks around them, so the batch has to apply
    // its own earlier entries: Flag=1 is followed by " flag " with 0, which must end as the single
    // line flag=0.
    const std::vector<std::pair<std::string, std::string>> values
        = { { "width", "2" }, { "Flag", "1" }, { " flag ", "0" }, { "Width", "2" }, { "Tail", "" } };
    std::string oneByOne;
    // MAIN matches a section already in the file and New has to be created, so both ways of
    // placing the lines are compared.
    for (const std::string section : { "MAIN", "New" }) {
        testenv::writeFile(file, start);
        auto ini = open();
        for (const auto& [key, value] : values)
            ini->WriteString(section, key, value);
        ini->UpdateFile();
        oneByOne = testenv::readFile(file);
        // The starting text is put back before the second object is opened; otherwise WriteValues
        // would work on the result of the single writes.
        testenv::writeFile(file, start);
        auto together = open();
        together->WriteValues(section, values);
        together->UpdateFile();
        EXPECT_EQ(testenv::readFile(file), oneByOne) << section;
    }
    // The variable still holds the result of the last round, section New. There "width" became
    // "Width" on its second write, and an empty value is kept as "Tail=".
    EXPECT_EQ(oneByOne, start + "\n[New]\nWidth=2\nflag=0\nTail=\n");
    auto ini = open();
    // The valid pair comes first, so a version that wrote pairs as it checked them would leave
    // "ok" behind.
    EXPECT_THROW(ini->WriteValues("Main", { { "ok", "1" }, { "bad=key", "1" } }), EIniFileException);
    EXPECT_FALSE(ini->ValueExists("Main", "ok")); // checked whole before anything changes
}

TEST_P(IniCommonTest, EraseSectionAndDeleteKey)
{
    // [A] and [a] are the same name to a lookup. DeleteKey takes x from the first of them, while
    // EraseSection below removes every one. Deleting or erasing what is not there changes nothing
    // and raises nothing.
    testenv::writeFile(file, "[A]\nx=1\ny=2\n[B]\nz=3\n[a]\nw=4\n");
    auto ini = open();
    ini->DeleteKey("a", "X");
    ini->DeleteKey("A", "missing");
    ini->DeleteKey("Missing", "x");
    ini->EraseSection("b");
    ini->EraseSection("Missing");
    ini->UpdateFile();
    EXPECT_EQ(testenv::readFile(file), "[A]\ny=2\n[a]\nw=4\n");
    ini->EraseSection("A"); // every section of that name goes
    ini->UpdateFile();
    EXPECT_EQ(testenv::readFile(file), "");
}

// Every change that adds or takes lines moves the sections after it: a lookup after it finds each
// section where it now stands.
TEST_P(IniCommonTest, LookupsAfterAChangeFindTheSectionsWhereTheyNowStand)
{
    testenv::writeFile(file, "[A]\nx=1\ny=2\n[B]\nz=3\n[C]\nw=4\n");
    auto ini = open();
    TStringList l;
    // Taking out this line moves B and C up by one, and the write of v further down moves them
    // back. A remembered position that was not renewed would miss in one of the two reads.
    ini->DeleteKey("A", "x");
    EXPECT_EQ(ini->ReadString("B", "z", "-"), "3");
    ini->WriteString("A", "v", "5");
    EXPECT_EQ(ini->ReadString("C", "w", "-"), "4");
    ini->EraseSection("B");
    EXPECT_EQ(ini->ReadString("B", "z", "-"), "-");
    EXPECT_EQ(ini->ReadString("c", "W", "-"), "4");
    ini->WriteValues("D", { { "d", "6" } });
    // B was erased above, so this creates it again at the end under its new spelling, which is why
    // the listing closes with b after D.
    ini->WriteString("b", "z", "7");
    EXPECT_EQ(ini->ReadString("B", "z", "-"), "7");
    EXPECT_EQ(ini->ReadString("D", "d", "-"), "6");
    ini->ReadSections(l);
    EXPECT_EQ(lines(l), (std::vector<std::string> { "A", "C", "D", "b" }));
}

TEST_P(IniCommonTest, KeepsLineBreaksOfTheFile)
{
    // The file uses \r\n, so the added line must end in it too and not in a bare \n.
    testenv::writeFile(file, "[S]\r\na=1\r\n");
    auto ini = open();
    ini->WriteString("S", "b", "2");
    ini->UpdateFile();
    EXPECT_EQ(testenv::readFile(file), "[S]\r\na=1\r\nb=2\r\n");
}

TEST_P(IniCommonTest, WritesThatWouldBreakTheFileAreRefused)
{
    testenv::writeFile(file, "[S]\na=1\n");
    auto ini = open();
    // Each row would read back as something else: a line break starts a new line, "=" in a key
    // moves the split, "]" ends the header early, "[k" looks like a header and ";k" like a
    // comment. A key of blanks is empty once trimmed.
    struct Bad {
        const char* section;
        const char* ident;
        const char* value;
    };
    for (const Bad& b : { Bad { "S", "k", "line\n[Injected]" }, Bad { "S", "k", "cr\r" },
             Bad { "S", "a=b", "v" }, Bad { "S", "", "v" }, Bad { "S", "  ", "v" }, Bad { "S]x", "k", "v" },
             Bad { "S\n", "k", "v" }, Bad { "S", "[k", "v" }, Bad { "S", ";k", "v" } }) {
        EXPECT_THROW(ini->WriteString(b.section, b.ident, b.value), EIniFileException)
            << b.section << "/" << b.ident;
    }
    // Saving here shows that the refused writes left no change waiting in the memory image either.
    ini->UpdateFile();
    EXPECT_EQ(testenv::readFile(file), "[S]\na=1\n");
}

TEST_P(IniCommonTest, UnwritableFileRaises)
{
    // The folder does not exist, so opening and reading act as on an empty file and only the write
    // can fail.
    file = dir.file("no-such-folder/c.ini");
    auto ini = open();
    EXPECT_EQ(ini->ReadString("S", "k", "def"), "def");
    // Both calls stand inside the try because the classes fail at different points: TIniFile
    // writes during WriteString, TMemIniFile only in UpdateFile.
    try {
        ini->WriteString("S", "k", "v");
        ini->UpdateFile();
        FAIL() << "no exception";
    } catch (const EIniFileException& e) {
        EXPECT_NE(std::string(e.what()).find("Unable to write to " + file), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Classes, IniCommonTest,
    ::testing::Values(IniFactory([](const std::string& f) { return std::make_unique<TIniFile>(f); }),
        IniFactory([](const std::string& f) { return std::make_unique<TMemIniFile>(f); })),
    [](const auto& i) { return i.index == 0 ? std::string("TIniFile") : std::string("TMemIniFile"); });

// A file of many sections or of one long one is read, listed and looked up in time that grows with
// its length: a lookup costs no more than its own section. Files of 64 and 256 KiB, every section
// looked up: the larger costs about four times the smaller, sixteen times if a lookup walked the
// sections before it. Both sizes stay within the processor's caches: at 1 and 4 MiB, linear work
// grew 7 to 9 times on a virtual machine, too near the bound.
TEST(IniFiles, ManySectionsOrKeysAreReadInTimeLinearInTheFilesLength)
{
    testenv::TempDir dir;
    for (const int scale : { 1, 4 }) {
        std::string sections, keys = "[Only]\n";
        // Shifting by 16 gives the 64 KiB step: scale 1 stops at 65536 bytes and scale 4 at
        // 262144.
        for (int n = 0; sections.size() < (size_t(scale) << 16); ++n)
            sections += "[s" + std::to_string(n) + "]\nkey=" + std::to_string(n) + "\n";
        for (int n = 0; keys.size() < (size_t(scale) << 16); ++n)
            keys += "k" + std::to_string(n) + "=" + std::to_string(n) + "\n";
        // The added [S1] repeats s1 in other case. It must neither appear in the listing nor lend
        // its key "again" to the first s1.
        testenv::writeFile(
            dir.file("sections" + std::to_string(scale) + ".ini"), sections + "[S1]\nagain=1\n");
        testenv::writeFile(dir.file("keys" + std::to_string(scale) + ".ini"), keys);
    }
    int largest = 0;
    // The files are made before this point, so the measured function covers loading and looking up
    // but not building the texts.
    const testenv::CpuGrowth growth = testenv::cpuGrowth(
        [&](int scale) {
            TMemIniFile many(dir.file("sections" + std::to_string(scale) + ".ini"));
            TStringList names;
            many.ReadSections(names);
            int found = 0;
            for (int i = 0; i < names.Count(); ++i)
                found += many.ReadString(names[i], "key", "").empty() ? 0 : 1;
            EXPECT_EQ(found, names.Count());
            EXPECT_EQ(names[names.Count() - 1], "s" + std::to_string(names.Count() - 1)); // "S1" listed once
            EXPECT_EQ(many.ReadString("s1", "again", "-"), "-"); // the first section of a name holds
            TMemIniFile one(dir.file("keys" + std::to_string(scale) + ".ini"));
            TStringList idents;
            one.ReadSection("only", idents);
            // Keys are numbered from 0 with their number as value, so the last value plus one is
            // the count: a list ending in k9=9 has 10 keys.
            EXPECT_EQ(idents.Count(), one.ReadInteger("Only", idents[idents.Count() - 1], -1) + 1);
            largest = std::max(largest, names.Count());
        },
        5);
    // Guards the measurement itself: 256 KiB of these short sections comes to nearly 15000, so a
    // much smaller number means that the listing lost some.
    EXPECT_GT(largest, 12000);
    RecordProperty("cpu_growth", growth.text());
    EXPECT_LT(growth.ratio(), testenv::kLinearGrowthBound) << growth.text();
}

TEST(IniFiles, IniFileWritesAtOnceAndSeesOtherWriters)
{
    testenv::TempDir dir;
    const std::string file = dir.file("w.ini");
    // Both objects are made before the file exists. That b then answers "none" and later "one"
    // shows that it does not keep its first view of the file.
    TIniFile a(file);
    TIniFile b(file);
    EXPECT_EQ(b.ReadString("S", "k", "none"), "none");
    a.WriteString("S", "k", "one");
    EXPECT_EQ(testenv::readFile(file), "[S]\nk=one\n");
    EXPECT_EQ(b.ReadString("S", "k", "none"), "one");
    testenv::writeFile(file, "[S]\nk=edited by hand\n");
    EXPECT_EQ(a.ReadString("S", "k", ""), "edited by hand");
    b.WriteString("S", "other", "2"); // based on the file as it is now
    EXPECT_EQ(testenv::readFile(file), "[S]\nk=edited by hand\nother=2\n");
}

TEST(IniFiles, MemIniFileKeepsChangesUntilUpdateFile)
{
    testenv::TempDir dir;
    const std::string file = dir.file("m.ini");
    testenv::writeFile(file, "[S]\nk=old\n");
    TMemIniFile mem(file);
    // The image holds the value with its blanks. They go to disk in the line, and trimming when
    // the file is read gives "new".
    mem.WriteString("S", "k", "  new  ");
    mem.DeleteKey("S", "nothing");
    EXPECT_EQ(mem.ReadString("S", "k", ""), "  new  "); // as written, until it is read back from disk
    EXPECT_EQ(testenv::readFile(file), "[S]\nk=old\n");
    // An edit by someone else does not reach the image, and UpdateFile then replaces that edit
    // with the image's own value.
    testenv::writeFile(file, "[S]\nk=changed meanwhile\n");
    EXPECT_EQ(mem.ReadString("S", "k", ""), "  new  ");
    mem.UpdateFile();
    EXPECT_EQ(TMemIniFile(file).ReadString("S", "k", ""), "new");
    EXPECT_EQ(TIniFile(file).ReadString("S", "k", ""), "new");
}

TEST(IniFiles, ConcurrentWritersLoseNothing)
{
    testenv::TempDir dir;
    const std::string file = dir.file("race.ini");
    constexpr int kPerWriter = 40;
    // Each thread has its own TIniFile, so the objects share nothing but the file. Every write
    // reads the file, adds a key and replaces it; if two writers overlapped in that, one key would
    // be lost and the count would fall below 120.
    auto writer = [&](const std::string& prefix) {
        TIniFile ini(file);
        for (int i = 0; i < kPerWriter; ++i)
            ini.WriteInteger("S", prefix + std::to_string(i), i);
    };
    std::thread t1(writer, "a"), t2(writer, "b"), t3(writer, "c");
    t1.join();
    t2.join();
    t3.join();
    TMemIniFile check(file);
    TStringList keys;
    check.ReadSection("S", keys);
    EXPECT_EQ(keys.Count(), 3 * kPerWriter);
    EXPECT_EQ(check.ReadInteger("S", "b39", -1), 39);
}

TEST(IniFiles, ReplacingKeepsLinkAndPermissions)
{
    testenv::TempDir dir;
    const std::string real = dir.file("real.ini");
    const std::string link = dir.file("link.ini");
    testenv::writeFile(real, "[S]\n");
    // Setting the mode explicitly makes it independent of the umask, so the later comparison with
    // 0640 is exact.
    ASSERT_EQ(chmod(real.c_str(), 0640), 0);
    ASSERT_EQ(symlink(real.c_str(), link.c_str()), 0);
    // Saving through the link must change the file it names. Replacing the link's own name would
    // leave a plain file there and real.ini unchanged.
    TIniFile(link).WriteString("S", "k", "v");
    struct stat st { };
    // lstat looks at the link itself, while the stat below follows it to the real file.
    ASSERT_EQ(lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(stat(real.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(testenv::readFile(real), "[S]\nk=v\n");
}

} // namespace

// A text checked before it is used reads as the same file read by TIniFile: the first section of the
// name, trimmed, quotes off, stray lines and later sections of the same name left out.
TEST(IniSectionValues, GivesWhatTIniFileReadsFromTheSameText)
{
    testenv::TempDir dir;
    const std::string file = dir.file("fixture.ini");
    testenv::writeFile(file, kFixture);
    TIniFile ini(file);
    // "other" differs from the header in case and blanks. Empty has no keys and Nope does not
    // exist, and both must give an empty result without an error.
    for (const char* section : { "Main", "other", "Empty", "Nope" }) {
        SCOPED_TRACE(section);
        TStringList l;
        ini.ReadSectionValues(section, l);
        std::vector<std::string> fromText;
        for (const auto& [name, value] : IniSectionValues(kFixture, section))
            fromText.push_back(name + "=" + value);
        EXPECT_EQ(fromText, lines(l));
    }
    // Index 2 is the third entry of the first Main section, after Width and Height. The outer
    // quotes go but the blanks inside them stay.
    EXPECT_EQ(IniSectionValues(kFixture, "main").at(2),
        (std::pair<std::string, std::string> { "quoted", "  spaced  " }));
}
