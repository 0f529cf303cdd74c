// Entries that must not reach an archive we write: names that step out of the target folder,
// taken from another archive by a merge or found by a repair, and merged data that fails its
// check. Each is left out and reported; everything else arrives whole.

#include "ArchiveFixture.h"
#include "zip/ZVException.h"

#include <map>

using namespace ziptest;

namespace {

const char* const kTraversals[] = { "../evil.txt", "/abs.txt", "a/../../b.txt", "..\\bs.txt" };

class HostileEntries : public ArchiveTest {
protected:
    // The four traversal names, a sound entry, and (when wanted) entries whose data fails its CRC.
    static Archive Other(bool withBadCrc)
    {
        Archive a;
        for (const char* name : kTraversals)
            a.entries.push_back(Entry { name, "hostile\n" });
        a.entries.push_back(Entry { "good.txt", Text(30) });
        if (withBadCrc) {
            Entry bad { "bad-crc.txt", Text(40) }, badTwin { "mine.txt", "theirs, damaged\n", 0 };
            bad.crc = Crc32(Text(40)) ^ 1;
            badTwin.crc = Crc32("theirs, damaged\n") ^ 0x100;
            a.entries.push_back(bad);
            a.entries.push_back(badTwin);
        }
        return a;
    }
    std::map<std::string, std::string> Contents(const std::string& arc)
    {
        Vault zv = OpenFile(arc);
        std::map<std::string, std::string> out;
        for (const std::string& name : Names(*zv)) {
            std::string text;
            zv->ExtractToString(name, text);
            out[name] = text;
        }
        zv->TestFiles("*", kAllAttributes, "");
        EXPECT_EQ(zv->FailedEntryCount(), 0);
        return out;
    }
};

TEST_F(HostileEntries, MergeSkipsAndReportsTraversalNamesAndDataThatFailsItsCheck)
{
    testenv::writeFile(dir.file("mine.zip"), Build(Archive { { Entry { "mine.txt", "mine\n" } } }));
    testenv::writeFile(dir.file("other.zip"), Build(Other(true)));
    Vault zv(new TZipVault(nullptr));
    zv->SetFileName(dir.file("mine.zip"));
    zv->Options().SetOverwriteMode(TZVOverwriteMode::omAlways);
    zv->OpenArchive();
    FailureLog failures;
    failures.Attach(*zv);
    zv->MergeWith(dir.file("other.zip"));
    EXPECT_EQ(failures.natives,
        (std::vector<int> { zneCannotCreateFile, zneCannotCreateFile, zneCannotCreateFile,
            zneCannotCreateFile, zneEntryDamaged, zneEntryDamaged }));
    // Each named as it is listed: a stored "\" is a separator.
    EXPECT_EQ(failures.names,
        (std::vector<std::string> {
            "../evil.txt", "/abs.txt", "a/../../b.txt", "../bs.txt", "mine.txt", "bad-crc.txt" }));
    zv->CloseArchive();
    // The damaged twin of an entry of ours leaves ours as it was.
    EXPECT_EQ(Contents(dir.file("mine.zip")),
        (std::map<std::string, std::string> { { "mine.txt", "mine\n" }, { "good.txt", Text(30) } }));
    std::string log;
    EXPECT_EQ(Shell("unzip -tq " + Quote(dir.file("mine.zip")), &log), 0) << log;
}

TEST_F(HostileEntries, RepairLeavesTraversalNamesOutAndNotesThem)
{
    const std::string whole = Build(Other(false));
    // An intact directory, and one whose end record is gone (the local headers are scanned).
    const std::pair<const char*, std::string> forms[]
        = { { "intact", whole }, { "end record cut", whole.substr(0, whole.size() - 10) } };
    for (const auto& [what, bytes] : forms) {
        SCOPED_TRACE(what);
        testenv::writeFile(dir.file("damaged.zip"), bytes);
        Vault zv(new TZipVault(nullptr));
        zv->SetFileName(dir.file("damaged.zip"));
        zv->RepairArchive(dir.file("repaired.zip"));
        std::vector<std::pair<std::string, int>> notes;
        for (const TZVRepairNote& n : zv->RepairNotes()) {
            notes.emplace_back(n.Name, n.NativeError);
            EXPECT_FALSE(n.Kept) << n.Name;
        }
        EXPECT_EQ(notes,
            (std::vector<std::pair<std::string, int>> { { "../evil.txt", zneCannotCreateFile },
                { "/abs.txt", zneCannotCreateFile }, { "a/../../b.txt", zneCannotCreateFile },
                { "../bs.txt", zneCannotCreateFile } }));
        EXPECT_EQ(Contents(dir.file("repaired.zip")),
            (std::map<std::string, std::string> { { "good.txt", Text(30) } }));
    }
}

} // namespace
