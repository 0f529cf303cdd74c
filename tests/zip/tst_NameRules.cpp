// Names and dates as a Linux file system has them: names that differ only in letter case are two
// entries, a colon is an ordinary character, a name that is not UTF-8 keeps its bytes, and a
// date from 2044 on (the top bit of the DOS date-time set) is kept and compared as it is.

#include "ArchiveFixture.h"
#include "platform/fs/DosTime.h"
#include "zip/ZVException.h"

#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <map>
#include <sys/stat.h>

using namespace ziptest;
namespace fs = std::filesystem;

namespace {

// The name bytes and general-purpose flags of every central header, in directory order.
std::vector<std::pair<std::string, uint16_t>> CentralNames(const std::string& zip)
{
    // Walks the raw bytes from one central header signature to the next, so the names and flags
    // come from the file itself and not from the engine under test. The fixed part of a central
    // header is 46 bytes: flags at offset 8, name length at 28, the name right behind. The loop
    // ends when fewer than 46 bytes remain after a signature.
    std::vector<std::pair<std::string, uint16_t>> out;
    // Little-endian read. The uint8_t casts keep bytes above 0x7F from being sign-extended: the
    // bytes 00 08 give 0x0800.
    auto le16
        = [&](size_t at) { return static_cast<uint16_t>(uint8_t(zip[at]) | uint8_t(zip[at + 1]) << 8); };
    for (size_t at = zip.find(std::string("PK\x01\x02", 4)); at != std::string::npos && at + 46 <= zip.size();
         at = zip.find(std::string("PK\x01\x02", 4), at + 46)) {
        const size_t nameLength = le16(at + 28);
        out.emplace_back(zip.substr(at + 46, nameLength), le16(at + 8));
    }
    return out;
}

// Creates missing parent folders first, so a test can write "src/sub/x:y.txt" without any setup.
void Write(const std::string& path, const std::string& data)
{
    fs::create_directories(fs::path(path).parent_path());
    testenv::writeFile(path, data);
}

time_t LocalTime(int year, int month, int day, int hour = 12)
{
    // Value-initialised, so minutes and seconds are zero. DOS times count in steps of two seconds,
    // and a time on the full hour survives the round trip exactly.
    struct tm tm { };
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    // Lets mktime decide whether daylight saving applies on that date; a fixed 0 would shift
    // summer dates by an hour in zones that have it.
    tm.tm_isdst = -1;
    return mktime(&tm);
}

// Call this after the file's last write, which would set the time anew. A failed assertion returns
// from this helper only; the calling test goes on, marked as failed.
void SetModified(const std::string& path, time_t t)
{
    // The first element is the access time, left as it is; the second is the modification time, in
    // whole seconds.
    struct timespec times[2] = { { 0, UTIME_OMIT }, { t, 0 } };
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

time_t Modified(const std::string& path)
{
    struct stat st { };
    // A missing file gives -1, so a comparison with an expected date fails without ending the
    // test.
    return stat(path.c_str(), &st) == 0 ? st.st_mtime : -1;
}

class NameRules : public ArchiveTest {
protected:
    // A writable archive holding both README and readme, as Info-ZIP stores them from Linux.
    Vault CaseTwins()
    {
        // The order matters: the listing test expects the names in just this sequence. Twins occur
        // both as file names and as folder names.
        return Writable(Archive { { Entry { "README", "upper\n" }, Entry { "readme", "lower\n" },
            Entry { "Docs/a.txt", "docs\n" }, Entry { "docs/a.txt", "other docs\n" } } });
    }
    // Reads each listed entry back by its own name. If a lookup ignored case, one twin would
    // return the other's text and the map would differ from the expected one.
    std::map<std::string, std::string> Contents(TZipVault& zv)
    {
        std::map<std::string, std::string> out;
        for (const std::string& name : Names(zv)) {
            std::string text;
            zv.ExtractToString(name, text);
            out[name] = text;
        }
        return out;
    }
};

TEST_F(NameRules, CaseTwinsReadListExtractAndTestEntryByEntry)
{
    Vault zv = CaseTwins();
    EXPECT_EQ(Names(*zv), (std::vector<std::string> { "README", "readme", "Docs/a.txt", "docs/a.txt" }));
    const std::map<std::string, std::string> expected { { "README", "upper\n" }, { "readme", "lower\n" },
        { "Docs/a.txt", "docs\n" }, { "docs/a.txt", "other docs\n" } };
    EXPECT_EQ(Contents(*zv), expected);
    TZVArchiveItem f;
    ASSERT_TRUE(zv->FindFirst("readme", f, kAllAttributes, ""));
    EXPECT_EQ(f.FileName, "readme");
    EXPECT_FALSE(zv->FindNext(f)) << "one name, one entry";
    // A third spelling matches neither twin, which shows that the search does not fall back to
    // ignoring case.
    EXPECT_FALSE(zv->FindFirst("ReadMe", f, kAllAttributes, ""));

    // Stays attached to the end of the test, so the empty log checked there covers both
    // extractions and the test run.
    FailureLog failures;
    failures.Attach(*zv);
    zv->ExtractFiles("readme", kAllAttributes, "");
    // Has to be checked before everything is extracted below: at this point README must not have
    // come along with readme.
    EXPECT_EQ(ListTree(dir.file("out")), (std::vector<std::string> { "readme" }));
    EXPECT_EQ(Out("readme"), "lower\n");
    zv->ExtractFiles("*", kAllAttributes, "");
    for (const auto& [name, text] : expected)
        EXPECT_EQ(Out(name), text) << name;
    zv->TestFiles("*", kAllAttributes, "");
    EXPECT_TRUE(failures.natives.empty());
    EXPECT_EQ(zv->FailedEntryCount(), 0);
}

struct TwinEdit {
    const char* name;
    std::function<void(TZipVault&)> edit;
    std::map<std::string, std::string> after; // every entry and its bytes, read back from the file
};

// Derives from NameRules to start each case from a fresh CaseTwins archive and to read the result
// with Contents.
class CaseTwinEdits : public NameRules, public ::testing::WithParamInterface<TwinEdit> { };

TEST_P(CaseTwinEdits, TouchOnlyTheEntryOfThatName)
{
    Vault zv = CaseTwins();
    GetParam().edit(*zv);
    // Closed and opened anew, so that the comparison sees what reached the file and not the state
    // held by the edited object.
    zv->CloseArchive();
    Vault again = OpenFile(dir.file("a.zip"));
    EXPECT_EQ(Contents(*again), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Table, CaseTwinEdits,
    ::testing::Values(
        TwinEdit { "Delete", [](TZipVault& zv) { zv.DeleteFiles("readme", kAllAttributes, ""); },
            { { "README", "upper\n" }, { "Docs/a.txt", "docs\n" }, { "docs/a.txt", "other docs\n" } } },
        TwinEdit { "DeleteFolder", [](TZipVault& zv) { zv.DeleteFiles("docs/*", kAllAttributes, ""); },
            { { "README", "upper\n" }, { "readme", "lower\n" }, { "Docs/a.txt", "docs\n" } } },
        TwinEdit { "Rename", [](TZipVault& zv) { zv.RenameFile("readme", "notes"); },
            { { "README", "upper\n" }, { "notes", "lower\n" }, { "Docs/a.txt", "docs\n" },
                { "docs/a.txt", "other docs\n" } } },
        TwinEdit { "RenameFolder", [](TZipVault& zv) { zv.RenameFile("docs", "lower"); },
            { { "README", "upper\n" }, { "readme", "lower\n" }, { "Docs/a.txt", "docs\n" },
                { "lower/a.txt", "other docs\n" } } },
        TwinEdit { "Replace",
            [](TZipVault& zv) {
                // The replacement needs this mode because the name exists already; AddThirdCase
                // sets none, since ReadMe is a new name there.
                zv.Options().SetOverwriteMode(TZVOverwriteMode::omAlways);
                zv.AddFromString("readme", "replaced\n", plat::faArchive, 0);
            },
            { { "README", "upper\n" }, { "readme", "replaced\n" }, { "Docs/a.txt", "docs\n" },
                { "docs/a.txt", "other docs\n" } } },
        TwinEdit { "AddThirdCase",
            [](TZipVault& zv) { zv.AddFromString("ReadMe", "third\n", plat::faArchive, 0); },
            { { "README", "upper\n" }, { "readme", "lower\n" }, { "ReadMe", "third\n" },
                { "Docs/a.txt", "docs\n" }, { "docs/a.txt", "other docs\n" } } }),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(NameRules, AddingATreeKeepsBothCaseTwins)
{
    Write(dir.file("src/README"), "upper\n");
    Write(dir.file("src/readme"), "lower\n");
    Vault zv(new TZipVault(nullptr));
    zv->SetFileName(dir.file("t.zip"));
    zv->OpenArchive();
    zv->SetBaseDir(dir.file("src"));
    zv->AddFiles("*", kAllAttributes, "");
    EXPECT_EQ(Contents(*zv),
        (std::map<std::string, std::string> { { "README", "upper\n" }, { "readme", "lower\n" } }));
}

// A colon is an ordinary character: such names are stored as they are and come back. A name
// that cannot be stored ("..\" reads back as a step out of the target) costs only its own entry.
TEST_F(NameRules, ColonNamesAreStoredAndAnUnstorableNameSkipsOnlyItself)
{
    const std::map<std::string, std::string> files { { "a.txt", "a\n" }, { "d:e.txt", "colon\n" },
        { "c:", "drive-like\n" }, { "sub/x:y.txt", "deeper\n" } };
    for (const auto& [name, text] : files)
        Write(dir.file("src/" + name), text);
    Write(dir.file("src/..\\up.txt"), "refused\n");
    Vault zv(new TZipVault(nullptr));
    zv->SetFileName(dir.file("t.zip"));
    zv->OpenArchive();
    zv->SetBaseDir(dir.file("src"));
    FailureLog failures;
    failures.Attach(*zv);
    zv->AddFiles("*", kAllAttributes, "");
    // Exactly one failure: the refused name neither stops the run nor brings down its neighbours.
    EXPECT_EQ(failures.natives, (std::vector<int> { zneCannotCreateFile }));
    ASSERT_EQ(failures.names.size(), 1u);
    EXPECT_NE(failures.names[0].find("..\\up.txt"), std::string::npos) << failures.names[0];
    zv->CloseArchive();

    std::map<std::string, std::string> stored;
    std::string listed;
    for (const auto& [name, flags] : CentralNames(testenv::readFile(dir.file("t.zip")))) {
        listed += name + ";";
        // Folder entries such as "sub/" end in a slash and are left out, so that the count below
        // compares files with files.
        if (name.back() != '/')
            stored[name] = "";
    }
    // The equal count and the lookup of each name together prove the two sets equal; with four
    // names found among four, there is no room for the refused one.
    EXPECT_EQ(stored.size(), files.size()) << listed;
    for (const auto& [name, text] : files)
        EXPECT_EQ(stored.count(name), 1u) << name;
    Vault again = OpenFile(dir.file("t.zip"));
    again->ExtractFiles("*", kAllAttributes, "");
    for (const auto& [name, text] : files)
        EXPECT_EQ(Out(name), text) << name;
}

// Names from old media that are not UTF-8 are stored with their bytes and without the UTF-8
// flag (readers would refuse or rename them), and come back as the same bytes; UTF-8 names
// carry the flag.
TEST_F(NameRules, NamesThatAreNotUtf8KeepTheirBytesWithoutTheFlag)
{
    // A lone E9 before a dot is not valid UTF-8, while C3 A9 is the two-byte form of the same
    // letter. The mixed name has such lone bytes in both its folder and its file part.
    const std::string latin1 = "caf\xE9.txt", utf8 = "caf\xC3\xA9.txt", mixed = "d\xFCr/\xE4.txt";
    // The content repeats the name, so files that changed places would be noticed on reading back.
    for (const std::string& name : { latin1, utf8, mixed, std::string("plain.txt") })
        Write(dir.file("src/" + name), "bytes of " + name);
    Vault zv(new TZipVault(nullptr));
    zv->SetFileName(dir.file("t.zip"));
    zv->OpenArchive();
    zv->SetBaseDir(dir.file("src"));
    zv->AddFiles("*", kAllAttributes, "");
    zv->CloseArchive();

    std::map<std::string, bool> flagged;
    // 0x0800 is bit 11 of the general-purpose flags, which marks the name as UTF-8.
    for (const auto& [name, flags] : CentralNames(testenv::readFile(dir.file("t.zip"))))
        flagged[name] = (flags & 0x0800) != 0;
    // The folder gets an entry of its own and follows the same rule as the files. A plain ASCII
    // name reads the same either way and is expected without the flag.
    const std::map<std::string, bool> expected { { latin1, false }, { utf8, true }, { "d\xFCr/", false },
        { mixed, false }, { "plain.txt", false } };
    EXPECT_EQ(flagged, expected);

    Vault again = OpenFile(dir.file("t.zip"));
    again->ExtractFiles("*", kAllAttributes, "");
    for (const std::string& name : { latin1, utf8, mixed, std::string("plain.txt") })
        EXPECT_EQ(Out(name), "bytes of " + name) << name;
    EXPECT_EQ(ListTree(dir.file("out")), ListTree(dir.file("src")));
}

// DOS date-times from 2044 on have the top bit set: they are dates like any other, stored,
// restored and compared without a sign.
TEST_F(NameRules, DatesFrom2044OnAreStoredRestoredAndCompared)
{
    // The DOS year is a seven-bit count from 1980 at the top of the date word. 2043 gives 63 and
    // the date word 0x7F9F; 2044 gives 64 and 0x8021, the first with the top bit set; 2107 gives
    // 127, the last year that fits.
    const std::pair<const char*, time_t> dates[]
        = { { "y2043.txt", LocalTime(2043, 12, 31) }, { "y2044.txt", LocalTime(2044, 1, 1) },
              { "y2050.txt", LocalTime(2050, 6, 15) }, { "y2107.txt", LocalTime(2107, 12, 31, 23) } };
    for (const auto& [name, t] : dates) {
        Write(dir.file(std::string("src/") + name), name);
        SetModified(dir.file(std::string("src/") + name), t);
    }
    Vault zv(new TZipVault(nullptr));
    zv->SetFileName(dir.file("t.zip"));
    zv->OpenArchive();
    zv->SetBaseDir(dir.file("src"));
    zv->AddFiles("*", kAllAttributes, "");
    for (const auto& [name, t] : dates) {
        TZVArchiveItem f;
        ASSERT_TRUE(zv->FindFirst(name, f, kAllAttributes, ""));
        // The date is the high word and the time the low one; the cast makes the shift unsigned,
        // so a date of 0x8021 does not turn negative.
        EXPECT_EQ(uint32_t(f.LastModFileDate) << 16 | f.LastModFileTime, plat::UnixToDosDateTime(t)) << name;
    }
    // The base folder is the source when adding and the target when extracting, so it has to be
    // moved before the files are extracted.
    zv->SetBaseDir(dir.file("out"));
    zv->ExtractFiles("*", kAllAttributes, "");
    for (const auto& [name, t] : dates)
        EXPECT_EQ(Modified(dir.file(std::string("out/") + name)), t) << name;
}

struct NewerCase {
    const char* name;
    TZVOverwriteMode mode;
    // The other year dates the file on disk in the extraction and the new data in the adding.
    int entryYear, otherYear;
    // Whether the entry's text wins on both ways. With omIfNewer, an entry of 2050 and another of
    // 2030, extracting overwrites the older file, but adding the older data leaves the entry
    // alone; so true means "entry" is read back in both checks.
    bool replaced;
};

class NewerAcross2044 : public NameRules, public ::testing::WithParamInterface<NewerCase> { };

// The newer/older choices of the overwrite modes across the top bit: adding over an entry, and
// extracting over a file.
TEST_P(NewerAcross2044, OverwriteModesCompareUnsigned)
{
    const NewerCase& c = GetParam();
    Entry e { "f.txt", "entry\n" };
    // March 2050 gives the date word 0x8C61 and March 2030 gives 0x6461. Read as signed numbers
    // the first would be negative, and 2050 would count as older than 2030.
    const uint32_t entryTime = plat::UnixToDosDateTime(LocalTime(c.entryYear, 3, 1));
    e.date = static_cast<uint16_t>(entryTime >> 16);
    e.time = static_cast<uint16_t>(entryTime);
    Vault zv = Writable(Archive { { e } });
    zv->Options().SetOverwriteMode(c.mode);

    Put("f.txt", "file\n");
    SetModified(dir.file("out/f.txt"), LocalTime(c.otherYear, 3, 1));
    // Extraction comes first, because the adding below may replace the entry whose text is
    // expected here.
    zv->ExtractFiles("f.txt", kAllAttributes, "");
    EXPECT_EQ(Out("f.txt"), c.replaced ? "entry\n" : "file\n") << "extracting over a file";

    zv->AddFromString("f.txt", "added\n", plat::faArchive, LocalTime(c.otherYear, 3, 1));
    std::string text;
    zv->ExtractToString("f.txt", text);
    EXPECT_EQ(text, c.replaced ? "entry\n" : "added\n") << "adding over an entry";
}

INSTANTIATE_TEST_SUITE_P(Table, NewerAcross2044,
    ::testing::Values(NewerCase { "IfNewerEntry2050File2030", TZVOverwriteMode::omIfNewer, 2050, 2030, true },
        NewerCase { "IfNewerEntry2030File2050", TZVOverwriteMode::omIfNewer, 2030, 2050, false },
        NewerCase { "IfOlderEntry2030File2050", TZVOverwriteMode::omIfOlder, 2030, 2050, true },
        NewerCase { "IfOlderEntry2050File2030", TZVOverwriteMode::omIfOlder, 2050, 2030, false },
        NewerCase { "IfNewerBothPast2044", TZVOverwriteMode::omIfNewer, 2100, 2045, true }),
    [](const auto& i) { return std::string(i.param.name); });

} // namespace
