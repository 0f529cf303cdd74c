// Entries in methods this engine does not decode (bzip2, LZMA, PPMd, Deflate64), in archives
// 7-Zip, Python and Info-ZIP wrote: a repair, in place and into another file, keeps every whole
// one as it stands and says so, and so does a merge; 7-Zip reads each of them back.

#include "ArchiveFixture.h"
#include "RawRecords.h"
#include "platform/fs/FileStream.h"
#include "zip/ZVException.h"

#include <filesystem>
#include <map>

using namespace ziptest;
namespace fs = std::filesystem;

namespace {

// Checks that entries the engine cannot decode survive a repair and a merge unchanged. Each row of
// kWriters names an outside archiver, the command that makes its archive and the entries to expect
// as undecoded; a row whose program is missing is passed over. Made runs the command once and
// keeps the bytes, Parse finds where entries and directory lie, and the tests damage or merge
// those bytes. SevenZipReads then extracts the result, and its files are compared with the
// originals held in the fixture.
struct Writer {
    const char* what;
    const char* program;
    // Run in the source folder; %s is the archive. Each names the files it stores.
    const char* command;
    // The entries in a method this engine does not decode, and that method.
    std::map<std::string, int> undecoded;
    // Adds the runs with a password to the repair test and makes 7-Zip extract with it.
    bool encrypted = false;
};

// Must equal the password written into the AES row's command and into SevenZipReads, both as -ppw.
const char* const kPassword = "pw";

// The numbers are zip method codes: 9 Deflate64, 12 bzip2, 14 LZMA, 98 PPMd. Files a row stores or
// deflates are left out of its map, since no note is expected for them. The AES row lists 12, the
// method beneath the encryption. Each what also serves as the cache key in Made, so it must be
// unique.
const Writer kWriters[] = {
    { "7-Zip", "7z",
        "7z a -bd -tzip -mm=Deflate %s a.txt >/dev/null && 7z a -bd -tzip -mm=BZip2 %s b.bin >/dev/null"
        " && 7z a -bd -tzip -mm=LZMA %s c.txt >/dev/null && 7z a -bd -tzip -mm=PPMd %s d.txt >/dev/null"
        " && 7z a -bd -tzip -mm=Deflate64 %s e.txt >/dev/null",
        { { "b.bin", 12 }, { "c.txt", 14 }, { "d.txt", 98 }, { "e.txt", 9 } } },
    { "Python", "python3",
        "python3 -c 'import sys, zipfile as z\n"
        "with z.ZipFile(sys.argv[1], \"w\") as a:\n"
        "    for n, m in ((\"a.txt\", z.ZIP_DEFLATED), (\"b.bin\", z.ZIP_BZIP2), (\"c.txt\", z.ZIP_LZMA),"
        " (\"d.txt\", z.ZIP_STORED), (\"e.txt\", z.ZIP_BZIP2)): a.write(n, compress_type=m)' %s",
        { { "b.bin", 12 }, { "c.txt", 14 }, { "e.txt", 12 } } },
    { "Info-ZIP", "zip",
        "zip -qX -Z bzip2 %s b.bin c.txt && zip -qX %s a.txt d.txt && zip -qX -Z bzip2 %s e.txt",
        { { "b.bin", 12 }, { "c.txt", 12 }, { "e.txt", 12 } } },
    { "7-Zip Deflate64", "7z", "7z a -bd -tzip -mm=Deflate64 %s a.txt c.txt e.txt >/dev/null",
        { { "a.txt", 9 }, { "c.txt", 9 }, { "e.txt", 9 } } },
    { "7-Zip AES", "7z", "7z a -bd -tzip -mm=BZip2 -mem=AES256 -ppw %s a.txt b.bin c.txt >/dev/null",
        { { "a.txt", 12 }, { "b.bin", 12 }, { "c.txt", 12 } }, true },
};

// Replaces every %s with the quoted archive path and copies the rest as it is. A command may hold
// several, as the first 7-Zip row does with five; a % before another character has no special
// meaning.
std::string Command(const char* format, const std::string& archive)
{
    std::string out;
    for (const char* p = format; *p; ++p) {
        if (p[0] == '%' && p[1] == 's') {
            out += Quote(archive);
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

// The directory's place, and each entry's local header offset by name (end record at the end).
struct Layout {
    uint32_t directory = 0;
    // Keyed by offset, so a walk goes in the order of the data in the file, whatever the order of
    // the directory, and the last element is the entry nearest the directory.
    std::map<uint32_t, std::string> entries;
};

// Walks the central directory of an archive that has no comment: the end record must be exactly
// the last 22 bytes, so bytes may not be shorter than that.
Layout Parse(const std::string& bytes)
{
    Layout l;
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
    const size_t end = bytes.size() - 22;
    l.directory = GetLE32(p + end + 16);
    // Stops at the first record without the directory signature, or when fewer than the 46 fixed
    // bytes are left before the end record.
    for (size_t at = l.directory; at + 46 <= end && GetLE32(p + at) == 0x02014b50;) {
        // Lengths of the name, the extra field and the comment, which follow the fixed part in
        // that order. A record for "a.txt" with neither of the others takes 46 + 5 = 51 bytes.
        const uint16_t n = GetLE16(p + at + 28), m = GetLE16(p + at + 30), k = GetLE16(p + at + 32);
        l.entries[GetLE32(p + at + 42)] = bytes.substr(at + 46, n);
        at += 46 + n + m + k;
    }
    return l;
}

class UndecodedEntries : public ArchiveTest {
protected:
    void SetUp() override
    {
        // Every result is judged by what 7-Zip extracts, so nothing can be tested without it.
        if (!testenv::haveProgram("7z"))
            GTEST_SKIP() << "7z missing";
        src = dir.file("src");
        fs::create_directories(src);
        // Binary, and compressible all the same: every writer stores it in the method asked for.
        std::string binary;
        // The same 600-byte block eight times over: noise within a block, but repeats that a
        // compressor finds.
        for (int i = 0; i < 8; ++i)
            binary += IncompressibleBytes(600, 3);
        files = { { "a.txt", Text(120) }, { "b.bin", binary + Text(50) }, { "c.txt", Text(300) },
            { "d.txt", Text(40) }, { "e.txt", Text(70) } };
        for (const auto& [name, data] : files)
            testenv::writeFile(src + "/" + name, data);
    }
    // The archive w writes of the files, made once for all the tests (the writers cost more
    // than the rest).
    std::string Made(const Writer& w)
    {
        // Holds the bytes and not a path, because the file lies in the directory of one test's
        // fixture. A failed command is not cached, so the caller sees an empty string.
        static std::map<std::string, std::string> made;
        if (!made.count(w.what)) {
            const std::string archive = dir.file("made.zip");
            // The archivers add to an archive that exists, so one left by the previous writer
            // would mix its entries into this one.
            fs::remove(archive);
            // Running inside src gives the entries bare names such as "a.txt", the keys used in
            // files.
            if (Shell("cd " + Quote(src) + " && " + Command(w.command, archive)) != 0)
                return {};
            made[w.what] = testenv::readFile(archive);
        }
        return made[w.what];
    }
    // What 7-Zip extracts from archive, by name; "" when it fails.
    std::map<std::string, std::string> SevenZipReads(const std::string& archive, bool encrypted)
    {
        const std::string out = dir.file("7z-out");
        // Files from an earlier extraction would otherwise be read as part of this archive.
        fs::remove_all(out);
        std::string log;
        std::map<std::string, std::string> read;
        // A password is passed for plain archives too, so that 7-Zip fails instead of waiting at a
        // prompt if an entry turns out encrypted.
        if (Shell("7z x -bd -y " + std::string(encrypted ? "-ppw " : "-pnone ") + "-o" + Quote(out) + " "
                    + Quote(archive),
                &log)
            != 0) {
            ADD_FAILURE() << log;
            // The empty map also fails the caller's comparison, next to the log recorded here.
            return read;
        }
        for (const std::string& name : ListTree(out))
            read[name] = testenv::readFile(out + "/" + name);
        return read;
    }
    std::string src;
    std::map<std::string, std::string> files;
};

// Repairs each writer's archive in four states, into a new file and in place, with and without the
// password where there is one. All runs on one state must give the same bytes and the same notes.
TEST_F(UndecodedEntries, RepairKeepsEveryWholeEntryInPlaceAndIntoANewFile)
{
    int writers = 0;
    for (const Writer& w : kWriters) {
        if (!testenv::haveProgram(w.program))
            continue;
        SCOPED_TRACE(w.what);
        const std::string intact = Made(w);
        ASSERT_FALSE(intact.empty());
        ++writers;
        const Layout layout = Parse(intact);
        ASSERT_GE(layout.entries.size(), 3u);
        std::map<std::string, std::string> stored;
        for (const auto& [at, name] : layout.entries)
            stored[name] = files.at(name);
        // The entry with the highest offset is the one a cut at the tail destroys.
        const auto last = std::prev(layout.entries.end());
        std::map<std::string, std::string> lastLost = stored;
        lastLost.erase(last->second);
        struct Damage {
            const char* what;
            std::string bytes;
            // Refers to stored or lastLost above, which both outlive the damages array.
            const std::map<std::string, std::string>& kept;
        };
        // The last cut falls halfway between the last local header and the directory: with these
        // at 4000 and 5000, 4500 bytes remain and the last entry is incomplete. In the other
        // states all entry data is whole, and without a directory the entries must be found by
        // their local headers.
        const Damage damages[] = {
            { "intact", intact, stored },
            { "directory cut", intact.substr(0, layout.directory), stored },
            { "directory zeroed",
                intact.substr(0, layout.directory) + std::string(intact.size() - layout.directory, '\0'),
                stored },
            { "last entry cut", intact.substr(0, (last->first + layout.directory) / 2), lastLost },
        };
        for (const Damage& d : damages) {
            SCOPED_TRACE(d.what);
            // Into a new file, checked by 7-Zip; in place and with the password the same bytes.
            std::string first;
            // The new file has to come first: that run fills first, and it is the one that leaves
            // out for 7-Zip to read.
            for (const bool inPlace : { false, true })
                for (const bool password : { false, true }) {
                    if (password && !w.encrypted)
                        continue;
                    SCOPED_TRACE(std::string(inPlace ? "in place" : "to a new file")
                        + (password ? ", with the password" : ""));
                    const std::string damaged = dir.file("damaged.zip"), out = dir.file("repaired.zip");
                    // Written afresh each time, because a repair in place has replaced the damaged
                    // bytes.
                    testenv::writeFile(damaged, d.bytes);
                    fs::remove(out);
                    Vault zv(new TZipVault(nullptr));
                    zv->SetFileName(damaged);
                    if (password)
                        zv->SetPassword(kPassword);
                    try {
                        // An empty name means a repair in place.
                        zv->RepairArchive(inPlace ? "" : out);
                    } catch (const std::exception& e) {
                        ADD_FAILURE() << e.what();
                        continue;
                    }
                    const std::string result = testenv::readFile(inPlace ? damaged : out);
                    if (first.empty()) {
                        first = result;
                        EXPECT_EQ(SevenZipReads(out, w.encrypted), d.kept);
                    } else {
                        // Compared as a bool, so that a difference does not print whole archives.
                        EXPECT_TRUE(result == first) << "another archive than the first repair's";
                    }
                    // Each undecoded entry kept is told as kept unverified, by its method.
                    std::map<std::string, std::string> told;
                    for (const TZVRepairNote& n : zv->RepairNotes())
                        if (n.LostFrom < 0)
                            told[n.Name] = (n.Kept ? "kept: " : "lost: ") + n.Message;
                    std::map<std::string, std::string> expected;
                    for (const auto& [name, method] : w.undecoded)
                        if (d.kept.count(name))
                            expected[name] = "kept: kept, not verified: method " + std::to_string(method);
                    if (d.kept.size() < stored.size()) {
                        // The wording of the loss is left open and only its beginning is checked.
                        // A missing note reads as an empty string and fails here; the text is then
                        // copied over so that the full comparison covers the other entries.
                        EXPECT_EQ(told[last->second].rfind("lost: ", 0), 0u) << told[last->second];
                        expected[last->second] = told[last->second];
                    }
                    EXPECT_EQ(told, expected);
                    if (d.bytes == intact) {
                        EXPECT_EQ(zv->RepairNotes().size(), expected.size()) << "nothing is lost";
                    }
                }
        }
    }
    // With every program missing the loop would check nothing and still pass.
    EXPECT_GE(writers, 1);
}

TEST_F(UndecodedEntries, MergeCopiesThemAsTheyStand)
{
    int writers = 0;
    for (const Writer& w : kWriters) {
        if (!testenv::haveProgram(w.program))
            continue;
        SCOPED_TRACE(w.what);
        const std::string other = dir.file("other.zip"), mine = dir.file("mine.zip");
        const std::string made = Made(w);
        ASSERT_FALSE(made.empty());
        testenv::writeFile(other, made);
        ++writers;
        std::map<std::string, std::string> expected;
        // Files are looked up by the names in the archive, so an entry the writer was not asked
        // for throws here.
        for (const auto& [at, name] : Parse(testenv::readFile(other)).entries)
            expected[name] = files.at(name);
        // Its own entry has a name no writer uses, so the merge meets no clash and the count is
        // one more than the merged entries.
        testenv::writeFile(mine, Build(Archive { { Entry { "mine.txt", Text(20) } } }));
        FailureLog log;
        {
            // The scope closes the archive, so 7-Zip reads the finished file.
            Vault zv = OpenFile(mine, plat::fmOpenReadWrite | plat::fmShareDenyWrite);
            log.Attach(*zv);
            // No password is set, even for the AES row: the entries can be copied without being
            // decrypted.
            zv->MergeWith(other);
            EXPECT_EQ(zv->FileCount(), static_cast<int>(expected.size()) + 1);
        }
        for (size_t i = 0; i < log.names.size(); ++i)
            ADD_FAILURE() << log.names[i] << ": " << log.messages[i];
        expected["mine.txt"] = Text(20);
        EXPECT_EQ(SevenZipReads(mine, w.encrypted), expected);
    }
    EXPECT_GE(writers, 1);
}

} // namespace
