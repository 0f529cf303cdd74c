// What edits leave when things go wrong, on archive files, on memory archives and on caller
// streams: kept entries with data descriptors in every form are copied whole; Retry, Ignore and
// Abort on a failing replacement or move; a cancel at the start; a failure at any one write,
// read or rename of a commit. Each leaves the expected archive or the old one byte for byte,
// and moved sources stay unless the new archive holds them.

#include "ArchiveFixture.h"
#include "CallFaults.h"
#include "ChildProcess.h"
#include "EditPeers.h"
#include "NativeError.h"
#include "RawRecords.h"
#include "platform/fs/DosTime.h"
#include "platform/fs/FileStream.h"
#include "zip/ZVException.h"

#include <csignal>
#include <filesystem>
#include <functional>
#include <set>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

using namespace ziptest;
namespace fs = std::filesystem;

namespace {

// One fixed time for added strings and for source files, so that repeating an edit gives the same
// bytes and whole archives can be compared.
constexpr time_t kStamp = 1600000000;

// A caller's stream that refuses the Nth write or read (counted from the last reset), or every
// write from the Nth on.
class FlakyStream : public plat::TMemoryStream {
public:
    // A refused write returns 0 and leaves the stream's content and position alone, since the base
    // class is not called. The call is counted either way, so the numbering does not depend on
    // which calls fail.
    int64_t Write(const void* buffer, int64_t count) override
    {
        ++writes;
        // The two conditions differ in how long they last: failWrite = 3 refuses the third write
        // and takes the fourth, failWritesFrom = 3 refuses the third and all later ones.
        if (writes == failWrite || (failWritesFrom > 0 && writes >= failWritesFrom))
            return 0;
        return plat::TMemoryStream::Write(buffer, count);
    }
    int64_t Read(void* buffer, int64_t count) override
    {
        // The counter is raised before the comparison, so calls are numbered from 1 and the
        // default of -1 never matches.
        if (++reads == failRead)
            return 0;
        return plat::TMemoryStream::Read(buffer, count);
    }
    // Starts counting afresh and sets the faults in one step; without arguments it makes the
    // stream reliable again. The tests call it after opening the archive, so that the numbers
    // count the calls of the edit and not those of the opening.
    void Reset(int write = -1, int read = -1, int writesFrom = -1)
    {
        writes = reads = 0;
        failWrite = write;
        failRead = read;
        failWritesFrom = writesFrom;
    }
    int writes = 0, reads = 0, failWrite = -1, failRead = -1, failWritesFrom = -1;
};

using Contents = std::vector<std::pair<std::string, std::string>>;

// An archive the engine makes in memory, in one commit.
Vault MemoryArchive(const Contents& entries)
{
    Vault zv(new TZipVault(nullptr));
    zv->SetInMemory(true);
    zv->OpenArchive();
    zv->BeginUpdate();
    for (const auto& [name, data] : entries)
        zv->AddFromString(name, data, plat::faArchive, kStamp);
    zv->EndUpdate();
    return zv;
}

// A memory archive's bytes, written out to path; the archive is that file's from then on.
std::string SavedBytes(TZipVault& zv, const std::string& path)
{
    // The name has to be set before memory mode is left, because leaving it is what writes the
    // archive to that path. The vault is changed by this call: later edits go to the file.
    zv.SetFileName(path);
    zv.SetInMemory(false);
    return testenv::readFile(path);
}

// Answers every failure of an entry with Abort, so that a failed commit leaves the old archive.
void AbortOnFailure(TZipVault& zv)
{
    // Without an answer of Abort a commit could go on without the failed entry, and the result
    // would be neither the old archive nor the complete new one.
    zv.OnProcessFileFailure = [](plat::TObject*, const std::string&, TZVProcessOperation, int, int,
                                  const std::string&, TZVAction& action) { action = TZVAction::fxaAbort; };
}

// Gives the bare names of one folder level as a set, so that a comparison does not depend on the
// order in which the system lists them.
std::set<std::string> FolderNames(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.insert(e.path().filename().string());
    return names;
}

// ---- Data descriptors of kept entries ----

struct DescriptorForm {
    const char* name;
    bool zip64;
    bool signature;
    std::string data;
};

// Builds the descriptor bytes by hand: optional signature, CRC of the unpacked data, packed size,
// unpacked size. The signed 32-bit form takes 4 + 4 + 4 + 4 = 16 bytes, the unsigned 64-bit form 4
// + 8 + 8 = 20. For method 8 the data is deflated here just to learn the packed size.
std::string Descriptor(const Entry& e, const DescriptorForm& f)
{
    const std::string payload = e.method == 8 ? Deflate(e.data) : e.data;
    std::string d = f.signature ? LE32(0x08074b50) : "";
    d += LE32(Crc32(e.data));
    if (f.zip64)
        return d + LE64(payload.size()) + LE64(e.data.size());
    return d + LE32(static_cast<uint32_t>(payload.size())) + LE32(static_cast<uint32_t>(e.data.size()));
}

// The four plain rows cover both choices of signature and size width. The last one has the
// signature's bytes inside the data itself, so a descriptor located by searching for the first
// signature would cut the entry short.
const DescriptorForm kForms[] = {
    { "Signed32", false, true, "signed, 32-bit sizes" },
    { "Unsigned32", false, false, "no signature, 32-bit sizes" },
    { "Signed64", true, true, "signed, 64-bit sizes" },
    { "Unsigned64", true, false, "no signature, 64-bit sizes" },
    { "StraySignatureInData", false, true, std::string("before PK\x07\x08 after PK\x07\x08", 23) },
};

class DescriptorForms : public ArchiveTest, public ::testing::WithParamInterface<DescriptorForm> {
protected:
    // The archive: an entry in front (deleted by the edit), the entry with the descriptor under
    // test, stored so that the stray signature lies in its raw bytes, and one more behind it.
    std::pair<std::string, std::string> Make()
    {
        const DescriptorForm& f = GetParam();
        Entry kept { "kept.txt", f.data, 0 };
        kept.dataDescriptor = true;
        kept.zip64 = f.zip64;
        kept.descriptor = Descriptor(kept, f);
        Archive a { { { "first.txt", "first entry" }, kept, { "last.txt", "last entry" } } };
        const std::string bytes = Build(a);
        // A ZIP local header has 30 fixed bytes in front of the name, and the first match of the
        // name is the one in the local header, so stepping back 30 finds where the record starts.
        const size_t at = bytes.find("kept.txt") - 30;
        // The search starts 4 bytes on to step over the record's own signature. It stops at the
        // header of last.txt, so the record spans header, data and descriptor.
        const size_t to = bytes.find(std::string("PK\x03\x04", 4), at + 4);
        return { bytes, bytes.substr(at, to - at) };
    }
};

TEST_P(DescriptorForms, AKeptEntryIsCopiedWholeWithItsDescriptor)
{
    const auto [bytes, record] = Make();
    // Checks the setup first: the record must really hold a descriptor, recognised by its
    // signature or, in the forms without one, by the CRC. Otherwise the copy checks below would
    // prove nothing about descriptors.
    ASSERT_NE(record.find(GetParam().signature ? std::string("PK\x07\x08", 4) : LE32(Crc32(GetParam().data))),
        std::string::npos);
    // On a file and on a caller's stream: delete the first entry, so the kept one moves.
    testenv::writeFile(dir.file("a.zip"), bytes);
    {
        // The vault lives in a block of its own, so it is closed and gone before the file is read
        // back.
        Vault zv(new TZipVault(nullptr));
        zv->SetFileName(dir.file("a.zip"));
        zv->OpenArchive();
        zv->DeleteFiles("first.txt", kAllAttributes, "");
    }
    const std::string edited = testenv::readFile(dir.file("a.zip"));
    EXPECT_NE(edited.find(record), std::string::npos) << "header, data and descriptor as they were";
    EXPECT_EQ(CheckWithPeers(dir.file("a.zip"), dir.file("check"),
                  { { "kept.txt", GetParam().data }, { "last.txt", "last entry" } }),
        "");
    plat::TMemoryStream stream;
    stream.LoadFromString(bytes);
    Vault zv(new TZipVault(nullptr));
    zv->OpenArchive(&stream, false);
    zv->DeleteFiles("first.txt", kAllAttributes, "");
    // The same edit must give the same bytes on a stream as on a file, so the checks made on the
    // file's result hold for the stream too.
    EXPECT_EQ(stream.DataString(), edited);
    // Renamed, it gets a new local header and keeps its data and descriptor.
    zv->RenameFile("kept.txt", "renamed.txt");
    zv->CloseArchive();
    testenv::writeFile(dir.file("b.zip"), stream.DataString());
    // Skips the 30 fixed header bytes and the 8 letters of kept.txt. What followed the name in the
    // old record must still be there unchanged, although the header in front of it is new.
    EXPECT_NE(stream.DataString().find(record.substr(30 + 8)), std::string::npos);
    EXPECT_EQ(CheckWithPeers(dir.file("b.zip"), dir.file("check"),
                  { { "renamed.txt", GetParam().data }, { "last.txt", "last entry" } }),
        "");
}

// The row's name becomes part of the test name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Table, DescriptorForms, ::testing::ValuesIn(kForms),
    [](const ::testing::TestParamInfo<DescriptorForm>& p) { return std::string(p.param.name); });

TEST_F(ArchiveTest, KeptEntriesOfEverySizeKeepTheirBytesInTheirNewPlaces)
{
    // Large entries are copied as runs and small ones gathered; a run takes the small entries
    // behind it, and a gap (a deleted entry) ends it.
    std::string big(100000, '\0');
    // Fills the block by a fixed formula instead of one repeated byte, so that a run copied from a
    // shifted offset shows up as a difference. The other two big entries start 7 and 11 bytes
    // further in, which makes them differ from this one and from each other.
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>((i * 2654435761u) >> 13);
    // The order matters: small1 comes before a big entry, small2 sits between two big ones,
    // gone.txt opens a gap right behind big2, and small3 and small4 stand on either side of big3.
    // Moving a row changes which copying paths are met.
    const std::vector<Entry> entries { { "first.txt", "first", 0 }, { "small1.txt", "small one", 0 },
        { "big1.bin", big, 0 }, { "small2.txt", "small two", 0 }, { "big2.bin", big.substr(7), 0 },
        { "gone.txt", "deleted", 0 }, { "small3.txt", "small three", 0 }, { "big3.bin", big.substr(11), 0 },
        { "small4.txt", "small four", 0 } };
    const std::string bytes = Build(Archive { entries });
    // Each kept entry's record: from its local header to the next one.
    std::vector<std::string> records;
    for (size_t i = 0; i < entries.size(); ++i) {
        const size_t at = bytes.find(entries[i].name) - 30;
        const size_t to = bytes.find(std::string("PK\x03\x04", 4), at + 4);
        // Nothing follows the last entry but the central directory, so its record ends at the
        // first directory header instead of at another local header.
        const std::string record = bytes.substr(
            at, (to == std::string::npos ? bytes.find(std::string("PK\x01\x02", 4)) : to) - at);
        if (entries[i].name != "first.txt" && entries[i].name != "gone.txt")
            records.push_back(record);
    }
    plat::TMemoryStream stream;
    stream.LoadFromString(bytes);
    testenv::writeFile(dir.file("a.zip"), bytes);
    // The file and the stream both start from the same bytes; the stream is edited in the second
    // round only, so one load before the loop is enough.
    for (const bool onStream : { false, true }) {
        SCOPED_TRACE(onStream);
        Vault zv(new TZipVault(nullptr));
        if (onStream) {
            zv->OpenArchive(&stream, false);
        } else {
            zv->SetFileName(dir.file("a.zip"));
            zv->OpenArchive();
        }
        // Both deletions go into one commit, so the remaining entries have to close two gaps of
        // different widths in a single rewrite.
        zv->BeginUpdate();
        zv->DeleteFiles("first.txt", kAllAttributes, "");
        zv->DeleteFiles("gone.txt", kAllAttributes, "");
        zv->EndUpdate();
        zv->CloseArchive();
        const std::string edited = onStream ? stream.DataString() : testenv::readFile(dir.file("a.zip"));
        std::string expected;
        for (const std::string& r : records)
            expected += r;
        // Compares just the front of the archive. The directory behind the records has new offsets
        // and is left to the peer check below.
        EXPECT_EQ(edited.substr(0, expected.size()), expected) << "every kept record, in order, without gaps";
        testenv::writeFile(dir.file("check.zip"), edited);
        EXPECT_EQ(CheckWithPeers(dir.file("check.zip"), dir.file("check"),
                      { { "small1.txt", "small one" }, { "big1.bin", big }, { "small2.txt", "small two" },
                          { "big2.bin", big.substr(7) }, { "small3.txt", "small three" },
                          { "big3.bin", big.substr(11) }, { "small4.txt", "small four" } }),
            "");
    }
}

TEST_F(ArchiveTest, AKeptEntryWhoseDescriptorDisagreesGoesToTheFailureEvent)
{
    Entry odd { "odd.txt", "odd data", 0 };
    odd.dataDescriptor = true;
    // The sizes are right, as "odd data" is 8 bytes stored, and the CRC alone is wrong. The entry
    // therefore fails on its checksum and not because its end could not be found.
    odd.descriptor = LE32(0x08074b50) + LE32(0x12345678) + LE32(8) + LE32(8);
    const std::string bytes = Build(Archive { { { "first.txt", "first" }, odd, { "last.txt", "last" } } });
    testenv::writeFile(dir.file("a.zip"), bytes);
    FailureLog log;
    {
        Vault zv(new TZipVault(nullptr));
        zv->SetFileName(dir.file("a.zip"));
        zv->OpenArchive();
        log.Attach(*zv);
        log.answers = { TZVAction::fxaAbort };
        // Deleting first.txt makes odd.txt move to a new place, and it is this copying of a kept
        // entry that meets the bad descriptor.
        zv->DeleteFiles("first.txt", kAllAttributes, "");
        // The vault's own list must be rolled back as well: first.txt is in it again although its
        // deletion had been asked for.
        EXPECT_EQ(Names(*zv), (std::vector<std::string> { "first.txt", "odd.txt", "last.txt" }));
    }
    ASSERT_EQ(log.natives, std::vector<int> { zneEntryDamaged });
    EXPECT_EQ(log.names, std::vector<std::string> { "odd.txt" });
    EXPECT_EQ(testenv::readFile(dir.file("a.zip")), bytes) << "Abort keeps the old archive";
    // Ignore leaves the entry that cannot be copied whole out, and keeps the rest.
    Vault zv(new TZipVault(nullptr));
    zv->SetFileName(dir.file("a.zip"));
    zv->OpenArchive();
    log.Attach(*zv);
    log.answers = { TZVAction::fxaIgnore };
    zv->DeleteFiles("first.txt", kAllAttributes, "");
    // Two entries are gone for different reasons: first.txt was deleted on request, odd.txt was
    // left out by the Ignore answer.
    EXPECT_EQ(Names(*zv), std::vector<std::string> { "last.txt" });
    zv->CloseArchive();
    EXPECT_EQ(CheckWithPeers(dir.file("a.zip"), dir.file("check"), { { "last.txt", "last" } }), "");
}

TEST_F(ArchiveTest, AnAbortWhileMovedSourcesAreDeletedKeepsTheWrittenArchive)
{
    // The folder cannot go: a file excluded from the move is still in it (code 60).
    testenv::writeFile(dir.file("a.zip"), Build(Archive { { { "old.txt", "old" } } }));
    const std::string src = dir.file("src");
    fs::create_directories(src + "/folder");
    testenv::writeFile(src + "/folder/moved.txt", "moved");
    testenv::writeFile(src + "/folder/stays.log", "stays");
    Vault zv(new TZipVault(nullptr));
    zv->SetFileName(dir.file("a.zip"));
    zv->OpenArchive();
    FailureLog log;
    log.Attach(*zv);
    // Sources are deleted after the archive has been written, so Abort at this point can stop the
    // deleting but no longer brings the old archive back.
    log.answers = { TZVAction::fxaAbort };
    zv->SetBaseDir(src);
    zv->Options().SetRecurse(true);
    // The third argument excludes the log file from the move. It stays in the folder on disk, and
    // that is what makes removing the folder fail.
    zv->MoveFiles("*", kAllAttributes, "*.log");
    ASSERT_EQ(log.natives, std::vector<int> { zneCannotDeleteSourceFolder });
    EXPECT_EQ(Names(*zv), (std::vector<std::string> { "old.txt", "folder", "folder/moved.txt" }));
    zv->CloseArchive();
    // Opens the file afresh, so the result is shown to be on disk and not just in the directory
    // the first vault holds.
    EXPECT_EQ(Names(*OpenFile(dir.file("a.zip"))),
        (std::vector<std::string> { "old.txt", "folder", "folder/moved.txt" }));
    EXPECT_FALSE(fs::exists(src + "/folder/moved.txt")) << "the stored file's source went";
    EXPECT_TRUE(fs::exists(src + "/folder/stays.log"));
}

// ---- A directory that places an entry outside the archive ----

// An edit rewrites the archive from the first entry it changes: where the directory puts that
// entry's local header past the end (a little, or beyond any signed 64-bit offset), the edit is
// refused as damage and the archive, a file or a caller's stream, stays byte for byte.
TEST_F(ArchiveTest, AnEditFromALocalHeaderPlacedPastTheEndIsRefusedAndChangesNothing)
{
    const std::string a = raw::Local("a.txt", "alpha"), b = raw::Local("b.txt", "bravo");
    const std::string body = a + b;
    // Four distances past the end: one that fits the 32-bit field, the first that needs 64 bits,
    // one that turns negative when read as signed, and all bits set, which reads as -1. The last
    // two would slip past a check that compares signed numbers with the archive's size.
    for (const uint64_t offset : { uint64_t { body.size() + 100 }, uint64_t { 0x100000000 },
             uint64_t { 0x8000000000000015 }, ~uint64_t { 0 } }) {
        // A Zip64 extra field by hand: id 1, a length of 8, then the 64-bit offset as its sole
        // value.
        const std::string zip64 = LE16(1) + LE16(8) + LE64(offset);
        // 0xFFFFFFFF in the 32-bit field is the marker that sends the reader to the Zip64 field,
        // so a direct offset may go up to 0xFFFFFFFE. The entry a.txt keeps its true offset of 0,
        // so only b.txt is misplaced.
        const std::string central = raw::Central("a.txt", "alpha", 0)
            + (offset > 0xFFFFFFFE ? raw::Central("b.txt", "bravo", 0xFFFFFFFF, "", zip64)
                                   : raw::Central("b.txt", "bravo", static_cast<uint32_t>(offset)));
        const std::string bytes = body + central
            + raw::End(2, static_cast<uint32_t>(central.size()), static_cast<uint32_t>(body.size()));
        for (const bool inFile : { true, false }) {
            SCOPED_TRACE(testing::Message() << std::hex << offset << (inFile ? " file" : " stream"));
            testenv::writeFile(dir.file("a.zip"), bytes);
            plat::TMemoryStream stream;
            stream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
            Vault zv(new TZipVault(nullptr));
            if (inFile) {
                zv->SetFileName(dir.file("a.zip"));
                zv->OpenArchive();
            } else {
                zv->OpenArchive(&stream, false);
            }
            zv->BeginUpdate();
            zv->DeleteFiles("b.txt", kAllAttributes, "");
            // The lambda holds just EndUpdate, so the opening and the deletion must pass and the
            // refusal has to come from the commit.
            EXPECT_EQ(NativeOf([&] { zv->EndUpdate(); }), zneArchiveDamaged);
            // The vault is destroyed before the comparison, so that closing it is shown to write
            // nothing either.
            zv.reset();
            EXPECT_EQ(inFile ? testenv::readFile(dir.file("a.zip")) : stream.DataString(), bytes);
            // A refused edit must not leave a temporary file beside the archive.
            EXPECT_EQ(FolderNames(dir.path()), (std::set<std::string> { "a.zip" }));
        }
    }
}

// ---- Failing stores: Retry, Ignore, Abort ----

enum class Kind { Replacement, MovedNew, MovedReplacement };
// StoreCases turns loop indices into these values, so their order has to match the name tables
// there; the same goes for Kind.
enum class Where { File, Stream, Memory };

struct StoreCase {
    // Borrowed, not owned: it points into the static list of names that StoreCases fills.
    const char* name;
    Kind kind;
    TZVAction answer;
    Where where;
};

class StoreFailures : public ArchiveTest, public ::testing::WithParamInterface<StoreCase> {
protected:
    void SetUp() override
    {
        source = dir.file("src");
        fs::create_directories(source);
        oldBytes = Build(Archive { { { "one.txt", "old one" }, { "two.txt", "old two" } } });
        // The memory case compares with bytes the engine wrote itself, because the memory archive
        // is built by the engine and not by Build. A second archive made the same way serves as
        // the reference.
        if (GetParam().where == Where::Memory)
            oldBytes = SavedBytes(*MemoryArchive(kOld), dir.file("reference.zip"));
    }
    // new.txt is not in the old archive and two.txt is, so the name alone decides whether the
    // store adds an entry or replaces one.
    std::string Name() const { return GetParam().kind == Kind::MovedNew ? "new.txt" : "two.txt"; }
    // The source file; while another holder denies reading it, its store fails (code 33) and
    // the file stays.
    void WriteSource() const
    {
        testenv::writeFile(source + "/" + Name(), "fresh data of the source");
        const struct utimbuf t {
            kStamp, kStamp
        };
        ::utime((source + "/" + Name()).c_str(), &t);
    }
    void Hold()
    {
        // An exclusive open keeps the file in place but unreadable to others, and resetting the
        // holder releases it. It thus fails the store without changing the source.
        holder.reset(new plat::TFileStream(source + "/" + Name(), plat::fmOpenRead | plat::fmShareExclusive));
    }

    inline static const Contents kOld { { "one.txt", "old one" }, { "two.txt", "old two" } };
    std::unique_ptr<plat::TFileStream> holder;
    std::string source, oldBytes;
};

TEST_P(StoreFailures, LeaveTheExpectedArchiveOrTheOldOne)
{
    const StoreCase& c = GetParam();
    testenv::writeFile(dir.file("a.zip"), oldBytes);
    plat::TMemoryStream stream;
    stream.LoadFromString(oldBytes);
    Vault zv(new TZipVault(nullptr));
    if (c.where == Where::File) {
        zv->SetFileName(dir.file("a.zip"));
        zv->OpenArchive();
    } else if (c.where == Where::Stream) {
        zv->OpenArchive(&stream, false);
    } else {
        zv = MemoryArchive(kOld);
    }
    // For a memory archive this call has a side effect: it saves the archive to a.zip and takes
    // the vault out of memory mode. It is therefore called after the commit, never before.
    auto bytes = [&] {
        if (c.where == Where::Memory)
            return SavedBytes(*zv, dir.file("a.zip"));
        return c.where == Where::File ? testenv::readFile(dir.file("a.zip")) : stream.DataString();
    };
    WriteSource();
    FailureLog log;
    log.Attach(*zv);
    bool fixed = false;
    // Assigned after Attach, so this is the handler that runs. It fills the log itself and adds
    // what a fixed list of answers cannot do, freeing the source in the middle of the commit.
    zv->OnProcessFileFailure = [&](plat::TObject*, const std::string& name, TZVProcessOperation, int native,
                                   int, const std::string&, TZVAction& action) {
        log.natives.push_back(native);
        log.names.push_back(name);
        action = c.answer;
        if (c.answer == TZVAction::fxaRetry && !fixed) {
            holder.reset(); // the retry finds the file free
            fixed = true;
        }
    };
    zv->Options().SetOverwriteMode(TZVOverwriteMode::omAlways);
    zv->SetBaseDir(source);
    zv->BeginUpdate();
    if (c.kind == Kind::Replacement)
        zv->AddFiles(Name(), kAllAttributes, "");
    else
        zv->MoveFiles(Name(), kAllAttributes, "");
    // The source is blocked after it has been queued and before the commit, so the queueing finds
    // a normal file and the store inside EndUpdate is what fails.
    Hold();
    zv->EndUpdate();
    holder.reset();
    // Exactly one failure is expected for each answer. For Retry this also shows that the second
    // attempt succeeded, since another failure would add a second code.
    ASSERT_EQ(log.natives, std::vector<int> { zneCannotOpenSource });
    const bool moved = c.kind != Kind::Replacement;
    const std::string path = source + "/" + Name();
    if (c.answer == TZVAction::fxaAbort) {
        EXPECT_EQ(bytes(), oldBytes) << "Abort leaves the old archive";
        EXPECT_EQ(Names(*zv), (std::vector<std::string> { "one.txt", "two.txt" }));
        EXPECT_TRUE(fs::exists(path));
        return;
    }
    std::string text;
    // After Ignore a new entry does not exist, so there is nothing to extract under new.txt.
    // Reading two.txt instead lets one check for "old two" serve all three kinds.
    zv->ExtractToString(Name() == "new.txt" && c.answer == TZVAction::fxaIgnore ? "two.txt" : Name(), text);
    if (c.answer == TZVAction::fxaRetry) {
        EXPECT_EQ(text, "fresh data of the source");
        // A plain replacement keeps its source and a move removes it: with Retry, two.txt stays
        // after AddFiles and is gone after MoveFiles.
        EXPECT_EQ(fs::exists(path), !moved) << "a stored move loses its source";
        return;
    }
    // Ignore: a replacement keeps its old entry, a new entry is left out; the source stays.
    EXPECT_EQ(text, "old two");
    EXPECT_EQ(Names(*zv), (std::vector<std::string> { "one.txt", "two.txt" }));
    EXPECT_TRUE(fs::exists(path));
    // Called for its side effect: it writes the memory archive to a.zip, which the second vault
    // opens below.
    if (c.where == Where::Memory)
        bytes();
    zv->CloseArchive();
    Vault again(new TZipVault(nullptr));
    if (c.where == Where::Stream) {
        again->OpenArchive(&stream, false);
    } else {
        again->SetFileName(dir.file("a.zip"));
        again->OpenArchive(0);
    }
    // Tests the data of all entries through a fresh vault, because a matching list of names does
    // not show that the contents survived.
    again->TestFiles("*", kAllAttributes, "");
    EXPECT_EQ(again->FailedEntryCount(), 0);
}

std::vector<StoreCase> StoreCases()
{
    static const char* const kinds[] = { "Replacement", "MovedNew", "MovedReplacement" };
    static const char* const answers[] = { "Retry", "Ignore", "Abort" };
    static const char* const wheres[] = { "OnFile", "OnStream", "OnMemory" };
    // Static, because the cases keep pointers into these strings and the test framework uses them
    // long after this function has returned.
    static std::vector<std::string> names;
    std::vector<StoreCase> cases;
    // Room for all 3 x 3 x 3 names up front. If the vector grew while being filled, the strings
    // would move and the pointers already stored in earlier cases would dangle.
    names.reserve(27);
    for (int w = 0; w < 3; ++w)
        for (int k = 0; k < 3; ++k)
            for (int a = 0; a < 3; ++a) {
                // With w = 0, k = 1 and a = 2 the name is MovedNewAbortOnFile, and the casts below
                // give Kind::MovedNew and Where::File to go with it.
                names.push_back(std::string(kinds[k]) + answers[a] + wheres[w]);
                const TZVAction action = a == 0 ? TZVAction::fxaRetry
                    : a == 1                    ? TZVAction::fxaIgnore
                                                : TZVAction::fxaAbort;
                cases.push_back(
                    { names.back().c_str(), static_cast<Kind>(k), action, static_cast<Where>(w) });
            }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Table, StoreFailures, ::testing::ValuesIn(StoreCases()),
    [](const ::testing::TestParamInfo<StoreCase>& p) { return std::string(p.param.name); });

// ---- A mixed edit interrupted anywhere ----

class InterruptedEdits : public ArchiveTest {
protected:
    void SetUp() override
    {
        // Just the path is set here. WriteSources creates the folder and its files, and does so
        // before each run, since a successful edit takes them away.
        source = dir.file("src");
        Archive a;
        for (const auto& [name, data] : OldContents())
            a.entries.push_back(Entry { name, data });
        oldBytes = Build(a);
    }
    // The one list of old entries, used for the built archive and for memory archives. OldNames
    // repeats its names and must be kept in the same order.
    static const Contents& OldContents()
    {
        static const Contents c { { "one.txt", Text(300) }, { "two.txt", "two" }, { "three.txt", Text(50) },
            { "four.txt", "four" } };
        return c;
    }
    void WriteSources() const
    {
        // Can be called again at any time: it brings back files and folders that an earlier edit
        // moved away and sets the fixed time again, so later runs store the same entries.
        fs::create_directories(source + "/folder");
        for (const char* n : { "moved.txt", "folder/inner.txt" }) {
            testenv::writeFile(source + "/" + n, std::string("moved ") + n);
            const struct utimbuf t {
                kStamp, kStamp
            };
            ::utime((source + "/" + n).c_str(), &t);
        }
    }
    bool SourcesThere() const
    {
        // True only while both files exist. A false result therefore means that at least one is
        // gone, not that both are.
        return fs::exists(source + "/moved.txt") && fs::exists(source + "/folder/inner.txt");
    }
    // Deletes, renames, replaces, moves files and a folder in, and sets the comment.
    void Edit(TZipVault& zv) const
    {
        // The caller decides how the edit ends: an exception from the commit passes through, and
        // nothing is caught here. All changes are queued inside one update, so EndUpdate is the
        // place where an armed fault strikes.
        zv.Options().SetOverwriteMode(TZVOverwriteMode::omAlways);
        zv.Options().SetRecurse(true);
        zv.SetBaseDir(source);
        zv.BeginUpdate();
        // Deleting the very first entry makes the commit rewrite the archive from its start, so no
        // old record stays in place.
        zv.DeleteFiles("one.txt", kAllAttributes, "");
        zv.RenameFile("two.txt", "deux.txt");
        zv.AddFromString("three.txt", Text(70), plat::faArchive, kStamp);
        zv.MoveFiles("*", kAllAttributes, "");
        zv.SetComment("edited");
        zv.EndUpdate();
    }
    // The old archive as a file beside fresh sources, opened, a failing entry aborting the commit.
    Vault OpenOldFile()
    {
        WriteSources();
        testenv::writeFile(dir.file("a.zip"), oldBytes);
        Vault zv(new TZipVault(nullptr));
        zv->SetFileName(dir.file("a.zip"));
        zv->OpenArchive();
        AbortOnFailure(*zv);
        return zv;
    }
    static const std::vector<std::string>& OldNames()
    {
        static const std::vector<std::string> n { "one.txt", "two.txt", "three.txt", "four.txt" };
        return n;
    }

    std::string source, oldBytes;
};

TEST_F(InterruptedEdits, ACancelAtTheStartChangesNothing)
{
    // Taken from a separate vault, because saving a memory archive ends its memory mode and would
    // spoil it for the test.
    const std::string memoryBytes = SavedBytes(*MemoryArchive(OldContents()), dir.file("reference.zip"));
    for (const Where where : { Where::File, Where::Stream, Where::Memory }) {
        SCOPED_TRACE(static_cast<int>(where));
        WriteSources();
        testenv::writeFile(dir.file("a.zip"), oldBytes);
        plat::TMemoryStream stream;
        stream.LoadFromString(oldBytes);
        Vault zv(new TZipVault(nullptr));
        if (where == Where::Stream) {
            zv->OpenArchive(&stream, false);
        } else if (where == Where::File) {
            zv->SetFileName(dir.file("a.zip"));
            zv->OpenArchive();
        } else {
            zv = MemoryArchive(OldContents());
        }
        // The flag is set from the phase on each call, so the cancel is asked for at the start
        // phase and withdrawn in any other.
        zv->OnOverallProgress = [](plat::TObject*, double, TZVProcessOperation, TZVProgressPhase p,
                                    bool& cancel) { cancel = p == TZVProgressPhase::ppStart; };
        // Not wrapped in a try block: a cancelled update has to end without an exception.
        Edit(*zv);
        EXPECT_EQ(Names(*zv), OldNames());
        // The edit had set the comment to "edited", so an empty one shows that this change was
        // taken back along with the entries.
        EXPECT_EQ(zv->Comment(), "");
        if (where == Where::Memory)
            EXPECT_EQ(SavedBytes(*zv, dir.file("memory.zip")), memoryBytes);
        else
            EXPECT_EQ(where == Where::Stream ? stream.DataString() : testenv::readFile(dir.file("a.zip")),
                oldBytes);
        EXPECT_TRUE(SourcesThere());
    }
}

TEST_F(InterruptedEdits, AFailureAtAnyWriteOrReadOfAStreamLeavesTheOldOrTheNewArchive)
{
    FlakyStream stream;
    // Runs the whole edit once from a fresh state with at most one failing call and reports
    // whether it threw, the names left, and the numbers of writes and reads. The resulting bytes
    // stay in the shared stream for the caller.
    auto run = [&](int failWrite, int failRead) {
        WriteSources();
        stream.Clear();
        stream.LoadFromString(oldBytes);
        Vault zv(new TZipVault(nullptr));
        zv->OpenArchive(&stream, false);
        // Armed after the archive has been loaded and opened, so call 1 is the first one the edit
        // makes.
        stream.Reset(failWrite, failRead);
        bool threw = false;
        try {
            Edit(*zv);
        } catch (const std::exception&) {
            threw = true;
        }
        // The counts are copied before the reset clears them. The reset then lets the vault close
        // on a stream that works again.
        const int writes = stream.writes, reads = stream.reads;
        stream.Reset();
        return std::make_tuple(threw, Names(*zv), writes, reads);
    };
    // A run without faults gives the new archive for comparison and tells how many calls there are
    // to fail.
    const auto [threw, names, writes, reads] = run(-1, -1);
    ASSERT_FALSE(threw);
    const std::string newBytes = stream.DataString();
    ASSERT_NE(newBytes, oldBytes);
    ASSERT_GT(writes, 5);
    ASSERT_GE(reads, 1); // the old tail is read once into its backup
    // One loop serves both kinds: numbers up to writes fail that write, the rest fail a read. With
    // 10 writes and 2 reads, round 11 fails read 1.
    for (int w = 1; w <= writes + reads; ++w) {
        const bool failWrite = w <= writes;
        const int n = failWrite ? w : w - writes;
        SCOPED_TRACE((failWrite ? "write " : "read ") + std::to_string(n));
        const auto [failed, after, _w, _r] = run(failWrite ? n : -1, failWrite ? -1 : n);
        // Either outcome is accepted for a single fault, but the sources must agree with it: gone
        // with the new archive, present with the old one. Any third content fails the comparison
        // below.
        if (stream.DataString() == newBytes) {
            EXPECT_FALSE(SourcesThere());
            continue;
        }
        ASSERT_EQ(stream.DataString(), oldBytes);
        EXPECT_EQ(after, OldNames()) << "CDir is the old directory again";
        EXPECT_TRUE(SourcesThere());
    }
}

TEST_F(InterruptedEdits, AFailedTailRestoreIsReportedWithTheKeptBackup)
{
    // Declared before the vault, so it outlives the vault that works on it.
    FlakyStream stream;
    WriteSources();
    stream.LoadFromString(oldBytes);
    Vault zv(new TZipVault(nullptr));
    zv->SetTempDir(dir.path());
    zv->OpenArchive(&stream, false);
    stream.Reset(-1, -1, 3); // the stream takes no more writes, the restore's neither
    try {
        Edit(*zv);
        FAIL() << "the commit cannot have succeeded";
    } catch (const plat::Exception& e) {
        const std::string text = e.Message();
        const size_t open = text.find("kept in \"");
        ASSERT_NE(open, std::string::npos) << text;
        // The 9 characters of the searched text end with the opening quote, so the path starts at
        // open + 9 and runs to the next quote. With open = 20 and the closing quote at 50 it is 50
        // - 20 - 9 = 21 characters long.
        const std::string kept = text.substr(open + 9, text.find('"', open + 9) - open - 9);
        ASSERT_TRUE(fs::exists(kept)) << kept;
        const std::string backup = testenv::readFile(kept);
        // The backup holds the end of the archive, so it is compared with as many bytes from the
        // end of the old one.
        EXPECT_EQ(oldBytes.substr(oldBytes.size() - backup.size()), backup) << "the old tail, whole";
        EXPECT_EQ(backup.size(), oldBytes.size()) << "the first entry changed: everything is kept";
    }
    // Lets the stream work again before the vault is destroyed at the end of the test.
    stream.Reset();
    EXPECT_TRUE(SourcesThere());
}

TEST_F(InterruptedEdits, AFullDiskAtAnyPointOfAFileCommitLeavesTheOldOrTheNewArchive)
{
    WriteSources();
    testenv::writeFile(dir.file("a.zip"), oldBytes);
    // Meant for a child process, so that the file size limit does not touch the test itself. It
    // catches nothing, and its return value of 0 becomes the exit code that the run without a
    // limit is checked for.
    auto edit = [&] {
        Vault zv(new TZipVault(nullptr));
        zv->SetFileName(dir.file("a.zip"));
        zv->OpenArchive();
        Edit(*zv);
        return 0;
    };
    ASSERT_EQ(RunChild(edit).exitCode, 0);
    const std::string newBytes = testenv::readFile(dir.file("a.zip"));
    ASSERT_FALSE(SourcesThere());
    // Steps of 97 bytes sample limits from nothing up to about the size of the new archive,
    // without starting a child process for each byte.
    for (int64_t limit = 0; limit <= static_cast<int64_t>(newBytes.size()); limit += 97) {
        SCOPED_TRACE(limit);
        WriteSources();
        testenv::writeFile(dir.file("a.zip"), oldBytes);
        // The exit code is left unchecked on purpose of the rule tested: whatever the child
        // reports, the files on disk must be wholly old or wholly new.
        RunChildWithFileSizeLimit(edit, limit);
        const std::string now = testenv::readFile(dir.file("a.zip"));
        if (now == newBytes) {
            EXPECT_FALSE(SourcesThere());
            continue;
        }
        ASSERT_EQ(now, oldBytes);
        EXPECT_TRUE(SourcesThere());
        std::set<std::string> beside;
        for (const auto& e : fs::directory_iterator(dir.path()))
            beside.insert(e.path().filename().string());
        EXPECT_EQ(beside, (std::set<std::string> { "a.zip", "src" })) << "nothing is left beside the archive";
    }
}

TEST_F(InterruptedEdits, AFailureAtAnyRenameOfAFileCommitLeavesTheOldOrTheNewArchive)
{
    // The new file is named beside the archive and renamed over it; either step may fail.
    auto run = [&](int failAt) {
        Vault zv = OpenOldFile();
        // Faults are armed just around the edit. A value of -1 fails nothing and merely counts the
        // renames, which the first run uses to learn how many rounds are needed.
        const auto [threw, renames] = callfaults::Run(callfaults::Kind::Rename, failAt, [&] { Edit(*zv); });
        const std::vector<std::string> names = Names(*zv);
        std::string two;
        // The entry is called two.txt after a failed commit and deux.txt after a successful one,
        // with the same data either way. Reading it shows that the vault's directory fits the
        // archive it now has open.
        zv->ExtractToString(names == OldNames() ? "two.txt" : "deux.txt", two);
        EXPECT_EQ(two, "two") << "the archive the vault holds still reads";
        return std::make_tuple(threw, names, renames);
    };
    const auto [threw, names, renames] = run(-1);
    ASSERT_FALSE(threw);
    const std::string newBytes = testenv::readFile(dir.file("a.zip"));
    ASSERT_NE(newBytes, oldBytes);
    ASSERT_FALSE(SourcesThere());
    ASSERT_GE(renames, 1);
    int failedCommits = 0;
    for (int n = 1; n <= renames; ++n) {
        SCOPED_TRACE("rename " + std::to_string(n));
        const auto [failed, after, _] = run(n);
        const std::string now = testenv::readFile(dir.file("a.zip"));
        // The loop passes over a round that still ends in the new archive, but the count after it
        // does not: failedCommits stays below renames and the last check fails.
        if (now == newBytes) {
            EXPECT_FALSE(SourcesThere());
            continue;
        }
        ASSERT_EQ(now, oldBytes);
        ++failedCommits;
        EXPECT_TRUE(failed);
        EXPECT_EQ(after, OldNames()) << "CDir is the old directory again";
        EXPECT_TRUE(SourcesThere());
        EXPECT_EQ(FolderNames(dir.path()), (std::set<std::string> { "a.zip", "src" }))
            << "nothing is left beside the archive";
    }
    EXPECT_EQ(failedCommits, renames) << "every rename of the commit is needed";
}

TEST_F(InterruptedEdits, ANewFileLeftByAKilledWriterGoesWithTheNextOpenOrCommitButNotWhileItsWriterLives)
{
    // A file commit names its nameless new file (the first rename-like call) and renames it over
    // the archive (the second): a writer stopped or killed between the two leaves a whole archive
    // beside the old one.
    struct Row {
        const char* name;
        int signal;
        bool commitClears; // the next commit, of a vault opened before the kill, clears it
    };
    const Row rows[] = {
        { "killed, then the archive is opened", SIGKILL, false },
        { "killed while another vault has it open, then that vault commits", SIGKILL, true },
        { "stopped: kept while it lives, cleared once it is killed", SIGSTOP, false },
    };
    // Lets several vaults have the same archive open for writing at once, as the writer, the early
    // vault and the other one do here.
    const uint16_t shared = plat::fmOpenReadWrite | plat::fmShareDenyNone;
    // What lies in the folder besides the archive and the sources, which is where a writer's
    // unfinished new file would show.
    auto leftovers = [&] {
        std::set<std::string> left;
        for (const std::string& name : FolderNames(dir.path()))
            if (name != "a.zip" && name != "src")
                left.insert(name);
        return left;
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        WriteSources();
        testenv::writeFile(dir.file("a.zip"), oldBytes);
        // Declared outside the branch, because in the second row this vault has to stay open
        // across the writer's death.
        Vault early;
        if (row.commitClears) {
            early.reset(new TZipVault(nullptr));
            early->SetFileName(dir.file("a.zip"));
            early->OpenArchive(shared);
        }
        // The writer is a separate process, so the signal can stop or kill it in mid-commit while
        // the test goes on. The child must never return into the test framework, hence the _exit
        // at its end, whose code 3 fails the status check below.
        const pid_t writer = ::fork();
        if (writer == 0) {
            Vault zv(new TZipVault(nullptr));
            zv->SetFileName(dir.file("a.zip"));
            zv->OpenArchive(shared);
            // Armed for the second call, so the new file already has its name beside the archive
            // but has not yet replaced it.
            callfaults::ArmSignal(callfaults::Kind::Rename, 2, row.signal);
            zv->DeleteFiles("one.txt", kAllAttributes, "");
            ::_exit(3); // the signal never came
        }
        int status = 0;
        // WUNTRACED makes the wait return for a stopped child too; without it the SIGSTOP row
        // would wait forever.
        ASSERT_EQ(::waitpid(writer, &status, WUNTRACED), writer);
        ASSERT_TRUE(row.signal == SIGSTOP ? WIFSTOPPED(status) : WIFSIGNALED(status)) << status;
        ASSERT_EQ(testenv::readFile(dir.file("a.zip")), oldBytes);
        const std::set<std::string> left = leftovers();
        ASSERT_EQ(left.size(), 1u) << "the writer's new file is beside the archive";
        // rfind with position 0 can match at the start only, so a result of 0 means that the name
        // begins with this prefix.
        ASSERT_EQ(left.begin()->rfind(".zv-new-", 0), 0u) << *left.begin();
        if (row.signal == SIGSTOP) {
            Vault other(new TZipVault(nullptr));
            other->SetFileName(dir.file("a.zip"));
            other->OpenArchive(shared);
            // A stopped process still exists, so opening the archive must not take its file for an
            // abandoned one.
            EXPECT_EQ(leftovers(), left) << "a live writer keeps its file";
            ::kill(writer, SIGKILL);
            // Waits until the killed writer has really ended; before that the next open could
            // still find it alive.
            ASSERT_EQ(::waitpid(writer, &status, 0), writer);
        }
        if (row.commitClears) {
            // This vault was opened before the leftover existed, so its opening cannot have
            // cleared it and the commit has to.
            early->DeleteFiles("four.txt", kAllAttributes, "");
            EXPECT_EQ(Names(*early), (std::vector<std::string> { "one.txt", "two.txt", "three.txt" }));
        } else {
            Vault next(new TZipVault(nullptr));
            next->SetFileName(dir.file("a.zip"));
            next->OpenArchive();
            EXPECT_EQ(Names(*next), OldNames());
        }
        EXPECT_EQ(leftovers(), std::set<std::string> {}) << "nothing is left beside the archive";
        early.reset();
    }
}

TEST_F(InterruptedEdits, TheNewArchiveReachesTheDiskBeforeItsRenameWhenFlushingOrMoving)
{
    // Without FlushBuffers a commit is as safe as the program (a kill leaves the old or the new
    // archive) but not flushed; moved sources are deleted only once the archive is flushed.
    struct Case {
        const char* what;
        bool flush, move;
        // Whether any sync call is expected: true when flushing is on or something is moved, false
        // for a plain edit without flushing.
        bool syncs;
    };
    for (const Case& c : { Case { "flush", true, false, true }, Case { "no flush", false, false, false },
             Case { "no flush, a move", false, true, true } }) {
        SCOPED_TRACE(c.what);
        // Builds everything anew for each round and counts sync calls, failing the one numbered
        // failAt. The edit without a move is a single deletion, which leaves the sources out of
        // it.
        auto run = [&](int failAt) {
            Vault zv = OpenOldFile();
            zv->Options().SetFlushBuffers(c.flush);
            const auto [threw, syncs] = callfaults::Run(callfaults::Kind::Sync, failAt, [&] {
                if (c.move)
                    Edit(*zv);
                else
                    zv->DeleteFiles("one.txt", kAllAttributes, "");
            });
            return std::make_tuple(threw, Names(*zv), syncs);
        };
        const auto [threw, names, syncs] = run(-1);
        ASSERT_FALSE(threw);
        // Makes sure that the edit took effect, so that a sync count of 0 cannot come from a
        // commit that did nothing.
        ASSERT_NE(names, OldNames());
        const std::string newBytes = testenv::readFile(dir.file("a.zip"));
        ASSERT_NE(newBytes, oldBytes);
        if (!c.syncs) {
            EXPECT_EQ(syncs, 0);
            continue;
        }
        ASSERT_GE(syncs, 1);
        // A flush that fails keeps the old archive and the sources.
        const auto [failed, after, _] = run(1);
        EXPECT_TRUE(failed);
        EXPECT_EQ(after, OldNames());
        EXPECT_EQ(testenv::readFile(dir.file("a.zip")), oldBytes);
        // This matters for the move: its sources would be lost if they were deleted before the
        // failed flush was noticed.
        EXPECT_TRUE(SourcesThere());
        EXPECT_EQ(FolderNames(dir.path()), (std::set<std::string> { "a.zip", "src" }));
    }
}

TEST_F(InterruptedEdits, TheReplacedArchiveIsClosedSoonAfterTheCommit)
{
    // The old file's last close (which frees its blocks) happens after the commit has returned,
    // but it does happen: no descriptor is left on the replaced archive.
    auto replacedOpen = [] {
        for (const auto& fd : fs::directory_iterator("/proc/self/fd")) {
            // A descriptor may vanish between the listing and the look at its link. With the error
            // code the call then gives an empty path instead of throwing, and the loop goes on.
            std::error_code ec;
            const std::string target = fs::read_symlink(fd.path(), ec).string();
            // Linux adds " (deleted)" to the link target of an open file whose name is gone, and
            // that is how the replaced archive is told from the current one.
            if (target.find("a.zip (deleted)") != std::string::npos)
                return true;
        }
        return false;
    };
    testenv::writeFile(dir.file("a.zip"), oldBytes);
    Vault zv(new TZipVault(nullptr));
    zv->SetFileName(dir.file("a.zip"));
    zv->OpenArchive();
    // Two commits in a row: the second one replaces the file that the first one made, so both the
    // original and a file of the vault's own making are covered.
    for (const char* name : { "one.txt", "two.txt" }) {
        zv->DeleteFiles(name, kAllAttributes, "");
        EXPECT_TRUE(testenv::waitUntil([&] { return !replacedOpen(); }, std::chrono::seconds(10)));
    }
    EXPECT_EQ(Names(*zv), (std::vector<std::string> { "three.txt", "four.txt" }));
}

TEST_F(InterruptedEdits, AFailureAtAnyWriteOrReadOfAMemoryCommitLeavesTheOldOrTheNewArchive)
{
    // A commit in memory writes the old tail to a backup file and reads it back, and reads the
    // moved sources: each of those calls may fail.
    const std::string memOld = SavedBytes(*MemoryArchive(OldContents()), dir.file("old.zip"));
    // The rounds below compare whole archives made by separate vaults, which makes sense only if
    // equal input gives equal bytes.
    ASSERT_EQ(SavedBytes(*MemoryArchive(OldContents()), dir.file("old.zip")), memOld)
        << "made alike each time";
    // Backups get a folder of their own, apart from the saved archives, so that an empty folder is
    // proof that none was left.
    const std::string temp = dir.file("tmp");
    fs::create_directories(temp);
    for (const auto kind : { callfaults::Kind::Write, callfaults::Kind::Read }) {
        SCOPED_TRACE(kind == callfaults::Kind::Write ? "write" : "read");
        // The archive is saved after the faults have been taken off again, so the writes of saving
        // it are neither counted nor failed.
        auto run = [&](int failAt) {
            WriteSources();
            Vault zv = MemoryArchive(OldContents());
            zv->SetTempDir(temp);
            AbortOnFailure(*zv);
            const auto [threw, calls] = callfaults::Run(kind, failAt, [&] { Edit(*zv); });
            return std::make_tuple(threw, Names(*zv), calls, SavedBytes(*zv, dir.file("edited.zip")));
        };
        const auto [threw, names, calls, newBytes] = run(-1);
        ASSERT_FALSE(threw);
        ASSERT_NE(newBytes, memOld);
        ASSERT_FALSE(SourcesThere());
        ASSERT_GE(calls, 1);
        int failedCommits = 0;
        for (int n = 1; n <= calls; ++n) {
            SCOPED_TRACE(n);
            const auto [failed, after, _, bytes] = run(n);
            // Checked before the outcome is looked at, because the backup has to go after a
            // success as well as after a failure.
            EXPECT_TRUE(FolderNames(temp).empty()) << "no backup is left";
            if (bytes == newBytes) {
                EXPECT_FALSE(SourcesThere());
                continue;
            }
            ASSERT_EQ(bytes, memOld);
            ++failedCommits;
            EXPECT_EQ(after, OldNames()) << "CDir is the old directory again";
            EXPECT_TRUE(SourcesThere());
        }
        // At least one fault must have failed a commit, or the rounds would have proved nothing
        // about restoring. Unlike the rename test, this one does not ask it of each call.
        EXPECT_GT(failedCommits, 0);
    }
}

} // namespace
