// Damaged archives as they come from cut downloads and careless writers: each fails as the
// entries it damaged, nothing unverified is written, the rebuild is reported, and the peer
// archivers object to each as well.

#include "ArchiveFixture.h"
#include "RawRecords.h"
#include "platform/fs/DosTime.h"
#include "zip/ZVException.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>

using namespace ziptest;
namespace fs = std::filesystem;

namespace {

std::string Bytes(int n, uint32_t seed = 1)
{
    std::string s(static_cast<size_t>(n), '\0');
    for (char& c : s) {
        seed = seed * 1103515245 + 12345;
        c = static_cast<char>(seed >> 24);
    }
    return s;
}

// Position just behind the local header and name of the named entry.
size_t DataStart(const std::string& bytes, const std::string& name)
{
    return bytes.find(name) + name.size();
}

// The archive without its central directory and end record.
std::string WithoutDirectory(const std::string& bytes)
{
    return bytes.substr(
        0, bytes.rfind(std::string("PK\x01\x02", 4), bytes.find(std::string("PK\x05\x06", 4))));
}

// A streamed stored entry whose data holds, 100 bytes in, a descriptor forged to fit those 100
// bytes; with RealCrcDamaged the entry's own descriptor does not fit its data either.
Entry ForgedDescriptor(bool RealCrcDamaged)
{
    const std::string prefix = Bytes(100, 3);
    const std::string forged = LE32(0x08074b50) + LE32(Crc32(prefix)) + LE32(100) + LE32(100);
    Entry s { "s.bin", prefix + forged + Bytes(300, 5), 0 };
    s.dataDescriptor = true;
    if (RealCrcDamaged) {
        const auto size = static_cast<uint32_t>(s.data.size());
        s.descriptor = LE32(0x08074b50) + LE32(Crc32(s.data) ^ 1) + LE32(size) + LE32(size);
    }
    return s;
}

struct DamagedCase {
    const char* name;
    std::string (*make)();
    std::vector<std::string> listed; // the entries the archive shows
    std::vector<int> failures; // native codes of the test run, in order
    bool rebuilt;
    std::vector<std::string> written; // the files an extraction writes
};

const DamagedCase kCases[] = {
    { "one entry cut in half",
        [] {
            std::string b = Build(Archive { { Entry { "half.bin", Bytes(2000), 0 } } });
            return b.substr(0, DataStart(b, "half.bin") + 1000);
        },
        { "half.bin" }, { zneEntryDamaged, zneArchiveDamaged }, true, {} },
    { "streamed archive cut inside its last entry",
        [] {
            Entry a { "a.txt", Text(40) }, b { "b.txt", Text(400) };
            a.dataDescriptor = b.dataDescriptor = true;
            const std::string bytes = Build(Archive { { a, b } });
            return bytes.substr(0, DataStart(bytes, "b.txt") + 100);
        },
        { "a.txt", "b.txt" }, { zneEntryDamaged, zneArchiveDamaged }, true, { "a.txt" } },
    { "stray descriptor signature inside stored data",
        [] {
            Entry s { "s.bin", Bytes(100) + std::string("PK\x07\x08", 4) + Bytes(300, 7), 0 };
            s.dataDescriptor = true;
            return WithoutDirectory(Build(Archive { { s } }));
        },
        { "s.bin" }, { zneArchiveDamaged }, true, { "s.bin" } },
    { "forged descriptor inside stored data, directory cut",
        [] {
            return WithoutDirectory(
                Build(Archive { { ForgedDescriptor(false), Entry { "t.txt", Text(5) } } }));
        },
        { "s.bin", "t.txt" }, { zneArchiveDamaged }, true, { "s.bin", "t.txt" } },
    { "forged descriptor and a damaged real one, directory cut",
        [] {
            return WithoutDirectory(
                Build(Archive { { ForgedDescriptor(true), Entry { "t.txt", Text(5) } } }));
        },
        { "s.bin", "t.txt" }, { zneEntryDamaged, zneArchiveDamaged }, true, { "t.txt" } },
    { "size marker without a Zip64 value",
        [] {
            Entry m { "m.txt", Text(30) };
            m.compSize = 0xFFFFFFFF;
            return Build(Archive { { m } });
        },
        { "m.txt" }, { zneEntryDamaged }, false, {} },
    { "end record counting one of three entries",
        [] {
            Archive a { { Entry { "1.txt", "one" }, Entry { "2.txt", "two" }, Entry { "3.txt", "three" } } };
            a.endCount = 1;
            return Build(a);
        },
        { "1.txt", "2.txt", "3.txt" }, {}, true, { "1.txt", "2.txt", "3.txt" } },
    { "stored inner archive in a cut archive",
        [] {
            const std::string inner
                = Build(Archive { { Entry { "i1.txt", Text(20) }, Entry { "i2.txt", Text(20) } } });
            const std::string outer
                = Build(Archive { { Entry { "inner.zip", inner, 0 }, Entry { "after.txt", Text(5) } } });
            return outer.substr(0, DataStart(outer, "inner.zip") + inner.size() - 30);
        },
        { "inner.zip" }, { zneEntryDamaged, zneArchiveDamaged }, true, {} },
    { "archive cut where its second entry starts",
        [] {
            const std::string b
                = Build(Archive { { Entry { "a.txt", Text(5) }, Entry { "b.txt", Text(6) } } });
            return b.substr(0, b.find("b.txt") - 30);
        },
        { "a.txt" }, { zneArchiveDamaged }, true, { "a.txt" } },
};

class DamagedArchives : public ArchiveTest, public ::testing::WithParamInterface<DamagedCase> { };

TEST_P(DamagedArchives, FailAsTheDamagedEntriesAndWriteNothingUnverified)
{
    const DamagedCase& c = GetParam();
    const std::string bytes = c.make();
    testenv::writeFile(dir.file("d.zip"), bytes);
    auto zv = OpenFile(dir.file("d.zip"));
    EXPECT_EQ(Names(*zv), c.listed);
    EXPECT_EQ(zv->DirectoryRebuilt(), c.rebuilt);
    FailureLog tested;
    tested.Attach(*zv);
    zv->TestFiles("*.*", kAllAttributes, "");
    EXPECT_EQ(tested.natives, c.failures);

    FailureLog extracted;
    extracted.Attach(*zv);
    zv->ExtractFiles("*.*", kAllAttributes, "");
    EXPECT_EQ(extracted.natives, c.failures);
    EXPECT_EQ(ListTree(dir.file("out")), c.written);
    zv->CloseArchive();

    Vault check(new TZipVault(nullptr));
    check->SetFileName(dir.file("d.zip"));
    EXPECT_FALSE(check->IsValidArchiveFile());

    // The careful archivers object too.
    const std::string arc = Quote(dir.file("d.zip"));
    int peers = 0, objections = 0;
    for (const auto& [program, command] : { std::pair { "unzip", "unzip -tqq " + arc },
             std::pair { "7z", "7z t -bd " + arc }, std::pair { "bsdtar", "bsdtar -xOf " + arc } }) {
        if (!testenv::haveProgram(program))
            continue;
        ++peers;
        objections += Shell(command + " >/dev/null 2>&1") != 0;
    }
    if (peers > 0) {
        EXPECT_GT(objections, 0) << "no peer archiver objects";
    }
}

INSTANTIATE_TEST_SUITE_P(Table, DamagedArchives, ::testing::ValuesIn(kCases), [](const auto& row) {
    std::string n = row.param.name;
    std::replace_if(
        n.begin(), n.end(), [](char ch) { return !isalnum(static_cast<unsigned char>(ch)); }, '_');
    return n;
});

TEST_F(DamagedArchives, TheStrayDescriptorDoesNotCutTheEntry)
{
    Entry s { "s.bin", Bytes(100) + std::string("PK\x07\x08", 4) + Bytes(300, 7), 0 };
    s.dataDescriptor = true;
    testenv::writeFile(dir.file("s.zip"), WithoutDirectory(Build(Archive { { s } })));
    auto zv = OpenFile(dir.file("s.zip"));
    zv->ExtractFiles("*.*", kAllAttributes, "");
    EXPECT_EQ(Out("s.bin"), s.data);
}

// A descriptor counts only where its sizes and CRC fit the bytes before it and the next header
// follows: the forged one inside the data does not cut the entry short.
TEST_F(DamagedArchives, AForgedDescriptorDoesNotCutTheEntry)
{
    const Entry s = ForgedDescriptor(false);
    testenv::writeFile(
        dir.file("s.zip"), WithoutDirectory(Build(Archive { { s, Entry { "t.txt", Text(5) } } })));
    auto zv = OpenFile(dir.file("s.zip"));
    ASSERT_TRUE(zv->DirectoryRebuilt());
    zv->ExtractFiles("*.*", kAllAttributes, "");
    EXPECT_TRUE(Out("s.bin") == s.data) << Out("s.bin").size() << " bytes";
    EXPECT_EQ(Out("t.txt"), Text(5));
}

// Archives written field by field whose rebuild loses entries: those recovered whole come out,
// and the reading fails as damaged all the same. What unzip and 7z answer is printed beside.
struct LossCase {
    const char* name;
    std::string (*make)();
    std::vector<std::string> listed;
    std::vector<int> failures;
    std::vector<std::string> written;
    std::vector<std::string> told; // the names failures are told with ("" the archive's)
};

const LossCase kLosses[] = {
    { "fragment whose data runs past the end", [] { return raw::Local("frag.txt", "0123456789", 1000); },
        { "frag.txt" }, { zneEntryDamaged, zneArchiveDamaged }, {}, { "frag.txt", "" } },
    { "fragment whose name runs past the end", [] { return raw::Local("fragment", "", raw::kSameSize, 20); },
        {}, { zneArchiveDamaged }, {}, { "" } },
    { "directory naming more entries than the rebuild finds", raw::SixNamedFourFound,
        { "a.txt", "c.txt", "x.txt", "d.txt", "f.txt" }, { zneArchiveDamaged, zneArchiveDamaged },
        { "a.txt", "c.txt", "d.txt", "f.txt", "x.txt" }, { "b.txt", "e.txt" } },
    { "directory naming fewer entries than the rebuild finds", raw::TwoNamedThreeFound,
        { "a.txt", "b.txt", "c.txt" }, { zneArchiveDamaged }, { "a.txt", "b.txt", "c.txt" }, { "" } },
    { "end record counting more entries than there are", raw::FiveCountedTwoThere, { "a.txt", "b.txt" },
        { zneArchiveDamaged }, { "a.txt", "b.txt" }, { "" } },
};

class RebuildLosses : public ArchiveTest, public ::testing::WithParamInterface<LossCase> { };

TEST_P(RebuildLosses, FailAsDamagedAndWriteWhatWasRecoveredWhole)
{
    const LossCase& c = GetParam();
    testenv::writeFile(dir.file("d.zip"), c.make());
    auto zv = OpenFile(dir.file("d.zip"));
    EXPECT_TRUE(zv->DirectoryRebuilt());
    EXPECT_EQ(Names(*zv), c.listed);
    FailureLog tested;
    tested.Attach(*zv);
    zv->TestFiles("*.*", kAllAttributes, "");
    EXPECT_EQ(tested.natives, c.failures);
    std::vector<std::string> told = c.told;
    std::replace(told.begin(), told.end(), std::string(), dir.file("d.zip"));
    EXPECT_EQ(tested.names, told);
    EXPECT_EQ(zv->FailedEntryCount(), static_cast<int>(c.failures.size()));
    FailureLog extracted;
    extracted.Attach(*zv);
    std::filesystem::create_directories(dir.file("out"));
    zv->ExtractFiles("*.*", kAllAttributes, "");
    EXPECT_EQ(extracted.natives, c.failures);
    EXPECT_EQ(ListTree(dir.file("out")), c.written);
    zv->CloseArchive();
    const std::string arc = Quote(dir.file("d.zip"));
    for (const auto& [program, command] :
        { std::pair { "unzip", "unzip -tqq " + arc }, std::pair { "7z", "7z t -bd " + arc } })
        if (testenv::haveProgram(program))
            std::printf("    %s: %s exits %d\n", c.name, program, Shell(command + " >/dev/null 2>&1"));
}

INSTANTIATE_TEST_SUITE_P(Table, RebuildLosses, ::testing::ValuesIn(kLosses), [](const auto& row) {
    std::string n = row.param.name;
    std::replace_if(
        n.begin(), n.end(), [](char ch) { return !isalnum(static_cast<unsigned char>(ch)); }, '_');
    return n;
});

// Many small stored entries named n00000, n00001, ...; the first carries a comment that only
// the central directory holds.
Archive SmallEntries(int count)
{
    Archive a;
    a.entries.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "n%05d", i);
        a.entries.push_back(Entry { name, "x", 0 });
    }
    a.entries.front().comment = "from the directory";
    return a;
}

class ManyEntries : public ArchiveTest { };

// A plain end record whose count holds 0xFFFF, with no Zip64 records (how Info-ZIP and Python
// write 65,535 entries, and how a writer that cannot count further writes more): the directory
// is read where the end record puts it, every entry from it.
TEST_F(ManyEntries, ACountOf0xFFFFWithoutZip64IsReadFromTheDirectory)
{
    for (const int count : { 65535, 65536 }) {
        SCOPED_TRACE(count);
        Archive a = SmallEntries(count);
        a.endCount = 0xFFFF;
        auto zv = Open(a);
        EXPECT_FALSE(zv->DirectoryRebuilt());
        EXPECT_EQ(zv->FileCount(), count);
        TZVArchiveItem f;
        ASSERT_TRUE(zv->FindFirst("n00000", f, kAllAttributes, ""));
        EXPECT_EQ(f.Comment, "from the directory");
        FailureLog tested;
        tested.Attach(*zv);
        zv->TestFiles("*.*", kAllAttributes, "");
        EXPECT_TRUE(tested.natives.empty());
    }
}

// When that directory does not hold together, the rebuild finds every local header: no cap
// stops it short of the entries there are.
TEST_F(ManyEntries, ARebuildKeepsEveryEntryOfALargeArchive)
{
    Archive a = SmallEntries(65535);
    a.endCount = 0xFFFF;
    std::string bytes = Build(a);
    const size_t central = bytes.find(std::string("PK\x01\x02", 4));
    bytes.replace(central + 1, 1, "Q"); // the first central header is no header
    testenv::writeFile(dir.file("a.zip"), bytes);
    auto zv = OpenFile(dir.file("a.zip"));
    EXPECT_TRUE(zv->DirectoryRebuilt());
    EXPECT_EQ(zv->FileCount(), 65535);
    // With its end cut off as well, every entry is still found, and the reading fails as damaged.
    testenv::writeFile(dir.file("cut.zip"), bytes.substr(0, central));
    auto cut = OpenFile(dir.file("cut.zip"));
    EXPECT_EQ(cut->FileCount(), 65535);
    FailureLog tested;
    tested.Attach(*cut);
    cut->TestFiles("*.*", kAllAttributes, "");
    EXPECT_EQ(tested.natives, (std::vector<int> { zneArchiveDamaged }));
}

// A commit would write the rebuilt directory as the archive's: with entries lost, or none to
// tell that they are all there, it is refused, and the archive and its folder stay as they were.
// Repair writes what it recovers and tells each stretch of bytes it lost.
class LossyCommits : public ArchiveTest { };

TEST_F(LossyCommits, AreRefusedAndRepairTellsEveryLostRange)
{
    Entry skipped { "b.txt", Text(8) };
    skipped.localExtra = LE16(0x7777) + LE16(257) + std::string(257, 'e'); // 261 bytes: passed over
    const std::string whole
        = Build(Archive { { Entry { "a.txt", Text(5) }, skipped, Entry { "c.txt", Text(7) } } });
    const size_t b = whole.find("b.txt") - 30, c = whole.find("c.txt") - 30;
    const std::string cut = whole.substr(0, whole.find(std::string("PK\x01\x02", 4)));
    struct Damage {
        const char* what;
        std::string bytes;
        std::vector<std::pair<int64_t, int64_t>> lost; // the ranges repair tells
    };
    const Damage damages[] = {
        { "cut at the end of the last entry", cut,
            { { b, c }, { static_cast<int64_t>(cut.size()), static_cast<int64_t>(cut.size()) } } },
        { "cut inside the last entry", cut.substr(0, cut.size() - 20),
            { { b, c }, { static_cast<int64_t>(cut.size() - 20), static_cast<int64_t>(cut.size() - 20) } } },
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        fs::remove_all(dir.file("arc"));
        fs::create_directories(dir.file("arc"));
        const std::string arc = dir.file("arc/d.zip");
        testenv::writeFile(arc, d.bytes);
        for (const auto& edit : std::vector<std::function<void(TZipVault&)>> {
                 [](TZipVault& zv) { zv.AddFromString("new.txt", "new", plat::faArchive, 0); },
                 [](TZipVault& zv) { zv.DeleteFiles("a.txt", kAllAttributes, ""); },
             }) {
            Vault zv(new TZipVault(nullptr));
            zv->SetFileName(arc);
            zv->OpenArchive();
            ASSERT_TRUE(zv->DirectoryRebuilt());
            int native = 0;
            try {
                edit(*zv);
            } catch (const EZVException& e) {
                native = e.NativeError();
            }
            EXPECT_EQ(native, zneArchiveDamaged);
            EXPECT_EQ(Names(*zv), (std::vector<std::string> { "a.txt", "c.txt" }))
                << "the refused change is gone";
            zv->CloseArchive();
            EXPECT_EQ(testenv::readFile(arc), d.bytes) << "byte for byte";
            EXPECT_EQ(ListTree(dir.file("arc")), (std::vector<std::string> { "d.zip" }));
        }
        Vault zv(new TZipVault(nullptr));
        zv->SetFileName(arc);
        zv->RepairArchive(dir.file("arc/repaired.zip"));
        std::vector<std::pair<int64_t, int64_t>> ranges;
        for (const TZVRepairNote& n : zv->RepairNotes())
            if (n.LostFrom >= 0) {
                EXPECT_EQ(n.Name, arc);
                EXPECT_EQ(n.NativeError, zneArchiveDamaged);
                ranges.emplace_back(n.LostFrom, n.LostTo);
            }
        EXPECT_EQ(ranges, d.lost);
        Vault back = OpenFile(dir.file("arc/repaired.zip"));
        EXPECT_FALSE(back->DirectoryRebuilt());
        EXPECT_EQ(Names(*back).front(), "a.txt");
    }
    // The sound archive takes the same changes.
    testenv::writeFile(dir.file("arc/d.zip"), whole);
    Vault zv(new TZipVault(nullptr));
    zv->SetFileName(dir.file("arc/d.zip"));
    zv->OpenArchive();
    zv->AddFromString("new.txt", "new", plat::faArchive, 0);
    EXPECT_EQ(zv->FileCount(), 4);
}

} // namespace
