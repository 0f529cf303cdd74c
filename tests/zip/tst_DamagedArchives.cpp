// Damaged archives as they come from cut downloads and careless writers: each fails as the
// entries it damaged, nothing unverified is written, the rebuild is reported, and the peer
// archivers object to each as well.

#include "ArchiveFixture.h"
#include "RawRecords.h"
#include "zip/ZVException.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

using namespace ziptest;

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
        { "half.bin" }, { zneEntryDamaged }, true, {} },
    { "streamed archive cut inside its last entry",
        [] {
            Entry a { "a.txt", Text(40) }, b { "b.txt", Text(400) };
            a.dataDescriptor = b.dataDescriptor = true;
            const std::string bytes = Build(Archive { { a, b } });
            return bytes.substr(0, DataStart(bytes, "b.txt") + 100);
        },
        { "a.txt", "b.txt" }, { zneEntryDamaged }, true, { "a.txt" } },
    { "stray descriptor signature inside stored data",
        [] {
            Entry s { "s.bin", Bytes(100) + std::string("PK\x07\x08", 4) + Bytes(300, 7), 0 };
            s.dataDescriptor = true;
            return WithoutDirectory(Build(Archive { { s } }));
        },
        { "s.bin" }, {}, true, { "s.bin" } },
    { "forged descriptor inside stored data, directory cut",
        [] {
            return WithoutDirectory(
                Build(Archive { { ForgedDescriptor(false), Entry { "t.txt", Text(5) } } }));
        },
        { "s.bin", "t.txt" }, {}, true, { "s.bin", "t.txt" } },
    { "forged descriptor and a damaged real one, directory cut",
        [] {
            return WithoutDirectory(
                Build(Archive { { ForgedDescriptor(true), Entry { "t.txt", Text(5) } } }));
        },
        { "s.bin", "t.txt" }, { zneEntryDamaged }, true, { "t.txt" } },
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
        { "inner.zip" }, { zneEntryDamaged }, true, {} },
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
        { "frag.txt" }, { zneEntryDamaged }, {}, { "frag.txt" } },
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

} // namespace
