// Repairing damaged archives, compared with Info-ZIP's "zip -FF" on the same damage: every entry
// zip -FF recovers intact is recovered here too, with its date and bytes, the result passes
// unzip -t, and every entry left out is reported, to the handler or in the list.

#include "ArchiveFixture.h"
#include "CallFaults.h"
#include "zip/ZVException.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <sys/stat.h>

using namespace ziptest;
namespace fs = std::filesystem;

namespace {

// Name to "date sha256" of every entry Python reads intact; entries that fail are left out.
std::map<std::string, std::string> IntactEntries(const std::string& arc)
{
    const char* script = R"(
import sys, zipfile, hashlib
try:
    z = zipfile.ZipFile(sys.argv[1])
    entries = z.infolist()
except Exception:
    entries = []
for i in entries:
    try:
        data = z.read(i)
    except Exception:
        continue
    print(i.filename + '\t' + '%04d%02d%02d%02d%02d%02d' % i.date_time + ' ' + hashlib.sha256(data).hexdigest())
)";
    std::string out;
    Shell("python3 -c " + Quote(script) + " " + Quote(arc), &out);
    std::map<std::string, std::string> entries;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        const size_t tab = line.find('\t');
        if (tab != std::string::npos)
            entries[line.substr(0, tab)] = line.substr(tab + 1);
    }
    return entries;
}

std::string Sha(const std::string& path)
{
    std::string out;
    Shell("sha256sum " + Quote(path), &out);
    return out.substr(0, 64);
}

// Offsets of every occurrence of a signature.
std::vector<size_t> Find(const std::string& bytes, const std::string& signature)
{
    std::vector<size_t> at;
    for (size_t p = bytes.find(signature); p != std::string::npos; p = bytes.find(signature, p + 1))
        at.push_back(p);
    return at;
}

const std::string kLocal("PK\x03\x04", 4), kCentral("PK\x01\x02", 4);

class RepairTest : public ArchiveTest {
protected:
    void SetUp() override
    {
        if (Shell("command -v zip unzip python3") != 0)
            GTEST_SKIP() << "zip, unzip or python3 missing";
        tree = dir.file("tree");
        fs::create_directories(tree + "/d/e");
        testenv::writeFile(tree + "/a.txt", Text(900));
        // Over a megabyte, so that the entries are checked on worker threads.
        std::string noise(1200000, '\0');
        uint32_t x = 7;
        for (char& c : noise)
            c = static_cast<char>((x = x * 1103515245 + 12345) >> 24);
        testenv::writeFile(tree + "/d/r.bin", noise);
        testenv::writeFile(tree + "/d/e/c.txt", Text(300));
        testenv::writeFile(tree + "/z.txt", Text(50));
        // Dates of their own, so a repair that dated entries anew would show.
        Shell("cd " + Quote(tree) + " && touch -d '2019-03-04 05:06:08' a.txt d/r.bin d/e/c.txt z.txt d/e d");
        ASSERT_EQ(Shell("cd " + Quote(tree) + " && zip -qrX ../plain.zip a.txt d z.txt"), 0);
        // A stored archive holding another archive, whose headers must not become entries.
        ASSERT_EQ(Shell("cd " + Quote(tree)
                      + " && zip -q0X ../inner.zip a.txt d/e/c.txt && cp ../inner.zip . "
                        "&& zip -q0X ../outer.zip inner.zip z.txt && rm inner.zip"),
            0);
    }
    std::string Damaged(const std::string& name, const std::string& bytes)
    {
        testenv::writeFile(dir.file(name), bytes);
        return dir.file(name);
    }
    // zip -FF's repair of arc; with its input closed it asks for ever, so it is answered "y".
    std::string InfoZipRepair(const std::string& arc)
    {
        const std::string out = arc + ".ff.zip";
        Shell("yes | timeout 20 zip -FF " + Quote(arc) + " --out " + Quote(out) + " >/dev/null 2>&1");
        return out;
    }
    Vault Closed(const std::string& arc)
    {
        Vault zv(new TZipVault(nullptr));
        zv->SetFileName(arc);
        return zv;
    }
    static std::vector<std::string> NoteNames(const TZipVault& zv)
    {
        std::vector<std::string> names;
        for (const TZVRepairNote& n : zv.RepairNotes())
            names.push_back(n.Name);
        return names;
    }
    std::string tree;
};

TEST_F(RepairTest, KeepsEveryEntryInfoZipRecoversWithItsDateAndBytes)
{
    const std::string plain = testenv::readFile(dir.file("plain.zip"));
    const std::vector<size_t> locals = Find(plain, kLocal);
    const size_t central = Find(plain, kCentral).front();
    const size_t cPos = plain.find("d/e/c.txt");
    const std::string outer = testenv::readFile(dir.file("outer.zip"));
    // The outer directory starts behind the last local header (the inner archive has its own).
    const size_t outerCentral = outer.find(kCentral, Find(outer, kLocal).back());
    struct Case {
        const char* what;
        std::string bytes;
        std::string original; // the undamaged archive
        bool cut = false; // no central header behind the entries: what followed them is lost
    };
    std::string overwritten = plain;
    overwritten.replace(cPos + 40, 12, "overwritten!");
    std::string zeroedEnd = plain;
    zeroedEnd.replace(zeroedEnd.size() - 22, 22, std::string(22, '\0'));
    const Case cases[] = {
        { "directory cut off", plain.substr(0, central), plain, true },
        { "last entry cut", plain.substr(0, (locals.back() + central) / 2), plain, true },
        { "bytes overwritten in one entry", overwritten, plain },
        { "garbage between entries",
            plain.substr(0, locals[2]) + std::string(333, 'G') + plain.substr(locals[2]), plain },
        { "zeroed end record", zeroedEnd, plain },
        { "stored archive inside, directory cut off", outer.substr(0, outerCentral), outer, true },
    };
    testenv::writeFile(dir.file("original.zip"), plain);
    DialogScope dialogs;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string damaged = Damaged("damaged.zip", c.bytes);
        testenv::writeFile(dir.file("original.zip"), c.original);
        const std::map<std::string, std::string> original = IntactEntries(dir.file("original.zip"));
        const std::map<std::string, std::string> infoZip = IntactEntries(InfoZipRepair(damaged));
        fs::remove(dir.file("repaired.zip"));
        Vault zv = Closed(damaged);
        try {
            zv->RepairArchive(dir.file("repaired.zip"));
        } catch (const std::exception& e) {
            std::string notes;
            for (const TZVRepairNote& n : zv->RepairNotes())
                notes += "\n" + n.Name + ": " + n.Message;
            ADD_FAILURE() << e.what() << notes;
            continue;
        }
        std::string log;
        EXPECT_EQ(Shell("unzip -t " + Quote(dir.file("repaired.zip")), &log), 0) << log;
        const std::map<std::string, std::string> ours = IntactEntries(dir.file("repaired.zip"));
        // zip -FF's entries that are entries of the archive (not headers found inside one).
        for (const auto& [name, dateAndSha] : infoZip)
            if (original.count(name)) {
                EXPECT_TRUE(ours.count(name)) << name << " is recovered by zip -FF";
                EXPECT_EQ(dateAndSha, original.at(name)) << name;
            }
        // Nothing here but the archive's own entries, unchanged; the rest is reported.
        std::vector<std::string> missing;
        for (const auto& [name, dateAndSha] : original) {
            if (ours.count(name))
                EXPECT_EQ(ours.at(name), dateAndSha) << name;
            else
                missing.push_back(name);
        }
        for (const auto& [name, dateAndSha] : ours)
            EXPECT_TRUE(original.count(name)) << name << " is no entry of the archive";
        // The end cut off is a loss of its own, told by the archive's name.
        if (c.cut)
            missing.push_back(damaged);
        EXPECT_EQ(NoteNames(*zv), missing);
        EXPECT_EQ(testenv::readFile(damaged), c.bytes) << "the damaged archive is only read";
    }
    EXPECT_TRUE(dialogs->messages.empty()) << "without a handler nothing is shown";
}

TEST_F(RepairTest, HandlerHearsEachLossAndAbortLeavesTheOriginal)
{
    std::string bytes = testenv::readFile(dir.file("plain.zip"));
    for (const std::string name : { "a.txt", "d/e/c.txt" }) {
        // The first occurrence of a name is in its local header.
        const size_t local = bytes.find(name) - 30;
        const size_t extra
            = static_cast<uint8_t>(bytes[local + 28]) | static_cast<uint8_t>(bytes[local + 29]) << 8;
        bytes.replace(local + 30 + name.size() + extra + 100, 8, "DAMAGED!");
    }
    const std::string arc = Damaged("two.zip", bytes);
    const std::string before = Sha(arc);
    FailureLog log;
    log.answers = { TZVAction::fxaIgnore, TZVAction::fxaIgnore };
    {
        Vault zv = Closed(arc);
        log.Attach(*zv);
        zv->RepairArchive(dir.file("kept.zip"));
        EXPECT_EQ(log.names, (std::vector<std::string> { "a.txt", "d/e/c.txt" }));
        EXPECT_EQ(log.natives, (std::vector<int> { zneEntryDamaged, zneEntryDamaged }));
        EXPECT_EQ(NoteNames(*zv), log.names);
    }
    std::map<std::string, std::string> kept = IntactEntries(dir.file("kept.zip"));
    EXPECT_EQ(kept.size(), 4u); // d/, d/e/, d/r.bin, z.txt

    // Abort at the first loss, in place and into another file: nothing is written.
    FailureLog aborting;
    for (const std::string& target : { std::string(), dir.file("never.zip") }) {
        aborting.names.clear();
        aborting.answers = { TZVAction::fxaAbort };
        Vault zv = Closed(arc);
        aborting.Attach(*zv);
        zv->RepairArchive(target);
        EXPECT_EQ(aborting.names.size(), 1u);
        EXPECT_EQ(Sha(arc), before);
        EXPECT_FALSE(fs::exists(dir.file("never.zip")));
    }
    // In place without a handler: the archive is replaced by the repaired one.
    Vault zv = Closed(arc);
    zv->RepairArchive("");
    EXPECT_EQ(IntactEntries(arc), kept);
    EXPECT_EQ(NoteNames(*zv).size(), 2u);
}

// A repair tells its progress as a test does: the start, each entry checked with how far
// through the file the checks are, the end. A cancel at any of them leaves the damaged archive
// and the target as they were.
TEST_F(RepairTest, ProgressIsToldAndACancelLeavesArchiveAndTarget)
{
    std::string bytes = testenv::readFile(dir.file("plain.zip"));
    bytes.replace(bytes.find("a.txt") + 200, 8, "DAMAGED!");
    const std::string arc = Damaged("p.zip", bytes);
    const std::string before = Sha(arc);
    struct Told {
        std::vector<TZVProgressPhase> phases;
        std::vector<double> percents;
        std::vector<std::string> files;
    };
    auto attach = [](TZipVault& zv, Told& told, size_t cancelAt) {
        zv.OnOverallProgress = [&told, cancelAt](plat::TObject*, double percent, TZVProcessOperation op,
                                   TZVProgressPhase phase, bool& cancel) {
            EXPECT_EQ(op, TZVProcessOperation::poTest);
            told.phases.push_back(phase);
            told.percents.push_back(percent);
            cancel = told.phases.size() == cancelAt;
        };
        zv.OnFileProgress = [&told](plat::TObject*, const std::string& name, double, TZVProcessOperation,
                                TZVProgressPhase, bool&) { told.files.push_back(name); };
    };
    Told whole;
    {
        Vault zv = Closed(arc);
        attach(*zv, whole, 0);
        zv->RepairArchive(dir.file("whole.zip"));
    }
    ASSERT_GE(whole.phases.size(), 8u); // the start, the six entries, the end
    EXPECT_EQ(whole.phases.front(), TZVProgressPhase::ppStart);
    EXPECT_EQ(whole.phases.back(), TZVProgressPhase::ppEnd);
    EXPECT_EQ(whole.percents.back(), 100.0);
    EXPECT_TRUE(std::is_sorted(whole.percents.begin(), whole.percents.end()));
    EXPECT_EQ(std::count(whole.phases.begin(), whole.phases.end(), TZVProgressPhase::ppProcess),
        static_cast<long>(whole.files.size()));
    for (const char* name : { "a.txt", "d/r.bin", "z.txt" })
        EXPECT_NE(std::find(whole.files.begin(), whole.files.end(), name), whole.files.end()) << name;
    EXPECT_EQ(IntactEntries(dir.file("whole.zip")).size(), 5u);

    // Cancelled at the start, at the first entry checked and at the end: in place, and into a
    // target that holds a file of its own.
    for (const size_t cancelAt : { size_t(1), size_t(2), whole.phases.size() }) {
        for (const std::string& target : { std::string(), dir.file("target.zip") }) {
            SCOPED_TRACE(std::to_string(cancelAt) + " " + target);
            testenv::writeFile(dir.file("target.zip"), "not an archive");
            Told told;
            Vault zv = Closed(arc);
            attach(*zv, told, cancelAt);
            zv->RepairArchive(target);
            EXPECT_EQ(told.phases.size(), cancelAt) << "nothing is told after the cancel";
            EXPECT_EQ(Sha(arc), before);
            EXPECT_EQ(testenv::readFile(dir.file("target.zip")), "not an archive");
        }
    }
}

TEST_F(RepairTest, EncryptedEntriesAreCheckedWithThePasswordOrKeptAndReported)
{
    Entry secret { "secret.txt", Text(40) };
    secret.password = "pw";
    Entry streamed = secret;
    streamed.name = "streamed.txt";
    streamed.dataDescriptor = true;
    const std::string full = Build(Archive { { secret, streamed, Entry { "open.txt", "plain" } } });
    const std::string cut = full.substr(0, Find(full, kCentral).front());
    for (const std::string& password : { std::string(), std::string("pw") }) {
        SCOPED_TRACE(password.empty() ? "no password" : "password");
        Vault zv = Closed(Damaged("enc.zip", cut));
        zv->SetPassword(password);
        zv->RepairArchive(dir.file("enc-out.zip"));
        Vault back = OpenFile(dir.file("enc-out.zip"));
        EXPECT_EQ(Names(*back), (std::vector<std::string> { "secret.txt", "streamed.txt", "open.txt" }));
        // The archive is cut behind its last entry: that end is told as lost whatever the password.
        std::vector<TZVRepairNote> notes = zv->RepairNotes();
        ASSERT_FALSE(notes.empty());
        EXPECT_EQ(notes.back().Name, dir.file("enc.zip"));
        EXPECT_EQ(notes.back().NativeError, zneArchiveDamaged);
        EXPECT_EQ(notes.back().LostFrom, static_cast<int64_t>(cut.size()));
        notes.pop_back();
        if (password.empty()) {
            ASSERT_EQ(notes.size(), 2u);
            for (const TZVRepairNote& n : notes) {
                EXPECT_TRUE(n.Kept) << n.Name;
                EXPECT_EQ(n.NativeError, zneNoPassword);
            }
        } else {
            EXPECT_TRUE(notes.empty());
        }
        std::string log;
        EXPECT_EQ(Shell("unzip -t -P pw " + Quote(dir.file("enc-out.zip")), &log), 0) << log;
    }
}

TEST_F(RepairTest, SelfExtractingArchiveKeepsItsStub)
{
    const std::string stub = "/usr/bin/unzipsfx";
    if (!fs::exists(stub))
        GTEST_SKIP() << "unzipsfx missing";
    Vault plain = Closed(dir.file("plain.zip"));
    plain->SetSFXStub(stub);
    plain->MakeSFX(dir.file("s.exe"));
    std::string bytes = testenv::readFile(dir.file("s.exe"));
    const size_t name = bytes.find("d/r.bin");
    bytes.replace(name + 200, 9, "damaged!!");
    const std::string arc = Damaged("s.exe", bytes);
    Vault zv = Closed(arc);
    zv->RepairArchive(dir.file("r.exe"));
    EXPECT_EQ(NoteNames(*zv), std::vector<std::string> { "d/r.bin" });
    const std::string repaired = testenv::readFile(dir.file("r.exe"));
    EXPECT_EQ(repaired.substr(0, fs::file_size(stub)), testenv::readFile(stub));
    std::string log;
    EXPECT_EQ(Shell("unzip -t " + Quote(dir.file("r.exe")), &log), 0) << log;
    EXPECT_EQ(log.find("warning"), std::string::npos) << log;
    EXPECT_EQ(IntactEntries(dir.file("r.exe")).size(), 5u); // all but d/r.bin
}

TEST_F(RepairTest, RefusalsCarryTheirCodesAndLeaveTheArchive)
{
    const std::string arc = dir.file("plain.zip");
    const std::string before = Sha(arc);
    auto native = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const EZVException& e) {
            return e.NativeError();
        }
        return -1;
    };
    Vault open = OpenFile(arc);
    EXPECT_EQ(native([&] { open->RepairArchive(dir.file("x.zip")); }), zneRepairOpenArchive);
    EXPECT_EQ(native([&] { Closed(arc)->RepairArchive(dir.file("no/such/folder/x.zip")); }), zneRepairTarget);
    EXPECT_EQ(
        native([&] { Closed(dir.file("missing.zip"))->RepairArchive(dir.file("x.zip")); }), zneRepairTarget);
    // Not an archive at all: nothing to rebuild from, and nothing is written.
    const std::string text = Damaged("text.zip", Text(100));
    EXPECT_EQ(native([&] { Closed(text)->RepairArchive(""); }), zneNoLocalHeader);
    EXPECT_EQ(testenv::readFile(text), Text(100));
    EXPECT_FALSE(fs::exists(dir.file("x.zip")));
    EXPECT_EQ(Sha(arc), before);
}

// An archive taken apart, in directory order: each entry's local record (header, data,
// descriptor) and its central record. Archives without a comment only.
struct Records {
    std::vector<std::string> local, central;
};

size_t U16(const std::string& b, size_t at)
{
    return static_cast<uint8_t>(b[at]) | static_cast<size_t>(static_cast<uint8_t>(b[at + 1])) << 8;
}

size_t U32(const std::string& b, size_t at)
{
    return U16(b, at) | U16(b, at + 2) << 16;
}

Records Split(const std::string& arc)
{
    const size_t end = arc.size() - 22, count = U16(arc, end + 10), dirAt = U32(arc, end + 16);
    Records r;
    std::vector<size_t> offsets;
    for (size_t i = 0, at = dirAt; i < count; ++i) {
        const size_t length = 46 + U16(arc, at + 28) + U16(arc, at + 30) + U16(arc, at + 32);
        r.central.push_back(arc.substr(at, length));
        offsets.push_back(U32(arc, at + 42));
        at += length;
    }
    for (size_t i = 0; i < count; ++i)
        r.local.push_back(arc.substr(offsets[i], (i + 1 < count ? offsets[i + 1] : dirAt) - offsets[i]));
    return r;
}

// Where an entry's data starts in its local record.
size_t DataStart(const std::string& local)
{
    return 30 + U16(local, 26) + U16(local, 28);
}

// The body followed by a directory of central records, each pointing at the offset given.
std::string Assemble(const std::string& body, const std::vector<std::pair<std::string, size_t>>& directory)
{
    std::string central;
    for (const auto& [record, at] : directory)
        central += record.substr(0, 42) + LE32(static_cast<uint32_t>(at)) + record.substr(46);
    const auto n = static_cast<uint16_t>(directory.size());
    return body + central + std::string("PK\x05\x06", 4) + LE16(0) + LE16(0) + LE16(n) + LE16(n)
        + LE32(static_cast<uint32_t>(central.size())) + LE32(static_cast<uint32_t>(body.size())) + LE16(0);
}

// A central record with its offset left out, to compare records wherever they stand.
std::string Unplaced(const std::string& record)
{
    return record.substr(0, 42) + record.substr(46);
}

Entry Dated(const std::string& name, const std::string& data, uint16_t method, uint16_t date)
{
    Entry e { name, data };
    e.method = method;
    e.date = date;
    return e;
}

// Repair keeps what it copied ahead of its decisions only when the kept entries are exactly
// those. In the archives marked recopied the decisions differ from the copy, so the new file is
// emptied and the kept entries copied again; the others show the copy kept. Each result is
// compared byte for byte with the entries the repair must keep, as they stood in the damaged file.
TEST_F(RepairTest, RecopiesTheKeptEntriesWhenTheyDifferFromTheCopyAhead)
{
    // Over a megabyte in one entry, so that worker threads check while the copy runs ahead.
    const std::string big = IncompressibleBytes(1100000, 3);
    const Entry inner = Dated("inner.txt", Text(120), 8, 0x4E21); // 2019-01-01
    const Entry last = Dated("z.txt", Text(30), 8, 0x5A81); // 2025-04-01
    const Records b = Split(Build(Archive { { inner } }));
    const std::string& lb = b.local[0];
    // An entry whose stored data holds inner.txt's whole record.
    const Records around
        = Split(Build(Archive { { Dated("outer.bin", "pre" + lb + big, 0, 0x5021), last } }));
    const size_t inside = DataStart(around.local[0]) + 3;
    // An entry whose stored data ends in the middle of inner.txt's header.
    const Records head = Split(Build(Archive { { Dated("head.bin", "pre" + lb.substr(0, 20), 0, 0x5021) } }));
    const size_t overlap = head.local[0].size() - 20;
    const Records z = Split(Build(Archive { { last } }));
    // An entry written again further on, its old copy still in the file.
    const Entry oldA = Dated("a.txt", big, 0, 0x4A21), newA = Dated("a.txt", Text(80), 8, 0x5B21);
    const Entry other = Dated("b.txt", Text(60), 8, 0x5321);
    const Records rewritten = Split(Build(Archive { { oldA, other, newA } }));
    const std::string stub = "#!/bin/sh\nexit 0\n" + std::string(3000, '#');
    // Lost from the directory: an entry whose data holds inner.txt's record.
    const Records lost = Split(Build(Archive { { Dated("lost.bin", lb + big, 0, 0x5021), last } }));
    // zip's stored archive holding another: a directory may name the inner entries.
    const Records outerZip = Split(testenv::readFile(dir.file("outer.zip")));
    const Records innerZip = Split(testenv::readFile(dir.file("inner.zip")));
    const size_t innerAt = DataStart(outerZip.local[0]);

    struct Case {
        const char* what;
        std::string bytes;
        std::string body; // what the repaired file holds in front of its directory
        std::vector<std::string> central; // the kept entries' central records, in the file's order
        std::vector<std::string> dropped;
        bool recopied;
    };
    const Case cases[] = {
        // Overlapping entries in the directory make it no guide: the scan decides, and the
        // entries it does not bring back are reported.
        { "directory naming an entry inside another's data",
            Assemble(around.local[0] + around.local[1],
                { { b.central[0], inside }, { around.central[0], 0 },
                    { around.central[1], around.local[0].size() } }),
            around.local[0] + around.local[1], { around.central[0], around.central[1] }, { "inner.txt" },
            false },
        { "directory naming entries that overlap part way",
            Assemble(head.local[0] + lb.substr(20) + z.local[0],
                { { b.central[0], overlap }, { head.central[0], 0 }, { z.central[0], overlap + lb.size() } }),
            head.local[0] + z.local[0], { head.central[0], z.central[0] }, { "inner.txt" }, false },
        // The old copy does not verify as the entry the directory names; it is no stub either.
        { "old copy of a rewritten entry in front",
            Assemble(rewritten.local[0] + rewritten.local[1] + rewritten.local[2],
                { { rewritten.central[1], rewritten.local[0].size() },
                    { rewritten.central[2], rewritten.local[0].size() + rewritten.local[1].size() } }),
            rewritten.local[1] + rewritten.local[2], { rewritten.central[1], rewritten.central[2] }, {},
            false },
        // An entry the scan finds, copied ahead and then left out for the one the directory names.
        { "lost entry around one the directory names",
            Assemble(lost.local[0] + lost.local[1],
                { { b.central[0], DataStart(lost.local[0]) }, { lost.central[1], lost.local[0].size() } }),
            lb + lost.local[1], { b.central[0], lost.central[1] }, { "lost.bin" }, true },
        { "lost entry around one the directory names, behind a stub",
            Assemble(stub + lost.local[0] + lost.local[1],
                { { b.central[0], stub.size() + DataStart(lost.local[0]) },
                    { lost.central[1], stub.size() + lost.local[0].size() } }),
            stub + lb + lost.local[1], { b.central[0], lost.central[1] }, { "lost.bin" }, true },
        { "lost entry ending inside the header of one the directory names",
            Assemble(head.local[0] + lb.substr(20) + z.local[0],
                { { b.central[0], overlap }, { z.central[0], overlap + lb.size() } }),
            lb + z.local[0], { b.central[0], z.central[0] }, { "head.bin" }, true },
        { "zip's stored archive lost, the directory naming the entries inside it",
            Assemble(outerZip.local[0] + outerZip.local[1],
                { { innerZip.central[0], innerAt + U32(innerZip.central[0], 42) },
                    { innerZip.central[1], innerAt + U32(innerZip.central[1], 42) },
                    { outerZip.central[1], outerZip.local[0].size() } }),
            innerZip.local[0] + innerZip.local[1] + outerZip.local[1],
            { innerZip.central[0], innerZip.central[1], outerZip.central[1] }, { "inner.zip" }, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string damaged = Damaged("fallback.zip", c.bytes);
        const std::string out = dir.file("recopied.zip");
        fs::remove(out);
        Vault zv = Closed(damaged);
        callfaults::Arm(callfaults::Kind::Truncate, -1);
        try {
            zv->RepairArchive(out);
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
        // The only file emptied after it held bytes is the new one, by the fallback.
        EXPECT_EQ(callfaults::Disarm(), c.recopied ? 1 : 0);
        EXPECT_EQ(NoteNames(*zv), c.dropped);
        EXPECT_EQ(testenv::readFile(damaged), c.bytes) << "the damaged archive is only read";
        const std::string repaired = testenv::readFile(out);
        EXPECT_TRUE(repaired.compare(0, c.body.size(), c.body) == 0) << "the kept entries' bytes";
        EXPECT_EQ(repaired.substr(std::min(c.body.size(), repaired.size()), 4), kCentral)
            << "nothing between them and the directory";
        const Records written = Split(repaired);
        EXPECT_EQ(written.central.size(), c.central.size());
        for (size_t i = 0; i < std::min(c.central.size(), written.central.size()); ++i)
            EXPECT_EQ(Unplaced(written.central[i]), Unplaced(c.central[i])) << "dates, attributes, sizes";
        std::string log;
        EXPECT_EQ(Shell("unzip -t " + Quote(out), &log), 0) << log;
        if (Shell("command -v 7z") == 0) {
            EXPECT_EQ(Shell("7z t " + Quote(out), &log), 0) << log;
        }
    }
}

// The fallback empties the new file before it copies again; when that fails, nothing is put in
// place and the archive is left as it was.
TEST_F(RepairTest, FailedRecopyLeavesTheArchive)
{
    const Records inner = Split(Build(Archive { { Entry { "inner.txt", Text(50) } } }));
    const Records around = Split(Build(Archive { { Dated("outer.bin", inner.local[0], 0, 0x5021) } }));
    const std::string bytes = Assemble(around.local[0], { { inner.central[0], DataStart(around.local[0]) } });
    const std::string arc = Damaged("inplace.zip", bytes);
    const std::vector<std::string> before = ListTree(dir.path());
    Vault zv = Closed(arc);
    callfaults::Arm(callfaults::Kind::Truncate, 1);
    EXPECT_THROW(zv->RepairArchive(""), std::exception);
    EXPECT_EQ(callfaults::Disarm(), 1);
    EXPECT_EQ(testenv::readFile(arc), bytes);
    EXPECT_EQ(ListTree(dir.path()), before) << "no partial file beside it";
    // Unhindered, the same repair keeps the entry the directory names.
    Vault again = Closed(arc);
    again->RepairArchive("");
    EXPECT_EQ(Names(*OpenFile(arc)), std::vector<std::string> { "inner.txt" });
}

// The repaired archive is flushed before it takes the damaged one's place unless FlushBuffers is
// off; a flush that fails leaves the damaged archive as it was.
TEST_F(RepairTest, FlushBuffersDecidesWhetherTheRepairIsFlushed)
{
    const std::string whole = testenv::readFile(dir.file("plain.zip"));
    const std::string cut = whole.substr(0, whole.rfind(std::string("PK\x01\x02", 4)));
    for (const bool flush : { true, false }) {
        SCOPED_TRACE(flush ? "flush" : "no flush");
        const std::string arc = Damaged("cut.zip", cut);
        Vault zv = Closed(arc);
        zv->Options().SetFlushBuffers(flush);
        callfaults::Arm(callfaults::Kind::Sync, -1);
        zv->RepairArchive("");
        const int syncs = callfaults::Disarm();
        EXPECT_EQ(Names(*OpenFile(arc)).size(), 6u);
        if (!flush) {
            EXPECT_EQ(syncs, 0);
            continue;
        }
        EXPECT_GE(syncs, 1);
        Damaged("cut.zip", cut);
        const std::vector<std::string> before = ListTree(dir.path());
        Vault failing = Closed(arc);
        callfaults::Arm(callfaults::Kind::Sync, 1);
        EXPECT_THROW(failing->RepairArchive(""), std::exception);
        callfaults::Disarm();
        EXPECT_EQ(testenv::readFile(arc), cut);
        EXPECT_EQ(ListTree(dir.path()), before) << "no partial file beside it";
    }
}

// An archive cut inside its directory still holds every entry in front of the cut: the repair
// gets them all back and tells no loss, in place and into a new file. Cut where an entry ends,
// nothing shows whether more entries followed, and a cut entry is lost: both are still told.
class RepairCutDirectory : public ArchiveTest { };

TEST_F(RepairCutDirectory, WholeResultTellsNoLoss)
{
    const Entry a { "a.txt", Text(500) }, b { "d/b.txt", Text(300), 0 }, c { "c.txt", Text(700) };
    const std::string whole = Build(Archive { { a, b, c } });
    const size_t central = whole.find(std::string("PK\x01\x02", 4));
    const size_t end = whole.rfind(std::string("PK\x05\x06", 4));
    const size_t lastLocal = whole.rfind(std::string("PK\x03\x04", 4), central);
    struct Case {
        const char* what;
        size_t cut;
        std::vector<std::string> kept;
        bool archiveNoted; // a note by the archive's name: what followed the cut may be lost
        std::vector<std::string> entriesNoted;
    };
    const std::vector<std::string> all { "a.txt", "d/b.txt", "c.txt" };
    const Case cases[] = {
        { "inside the first central header's signature", central + 2, all, false, {} },
        { "inside the first central header", central + 20, all, false, {} },
        { "inside the first central header's name", central + 48, all, false, {} },
        { "inside the second central header", whole.find(std::string("PK\x01\x02", 4), central + 4) + 10, all,
            false, {} },
        { "inside the end record", end + 10, all, false, {} },
        { "where the last entry ends", central, all, true, {} },
        { "inside the last entry", lastLocal + 40, { "a.txt", "d/b.txt" }, true, { "c.txt" } },
    };
    for (const Case& k : cases) {
        for (const bool inPlace : { false, true }) {
            SCOPED_TRACE(std::string(k.what) + (inPlace ? ", in place" : ", into a new file"));
            const std::string damaged = dir.file("damaged.zip"),
                              target = inPlace ? damaged : dir.file("new.zip");
            testenv::writeFile(damaged, whole.substr(0, k.cut));
            std::filesystem::remove(dir.file("new.zip"));
            Vault zv(new TZipVault(nullptr));
            zv->SetFileName(damaged);
            FailureLog told;
            told.Attach(*zv);
            zv->RepairArchive(inPlace ? std::string() : target);
            std::vector<std::string> expected = k.entriesNoted;
            if (k.archiveNoted)
                expected.push_back(damaged);
            EXPECT_EQ(told.names, expected);
            EXPECT_EQ(zv->RepairNotes().size(), expected.size());
            Vault back = OpenFile(target);
            EXPECT_FALSE(back->DirectoryRebuilt());
            EXPECT_EQ(Names(*back), k.kept);
            FailureLog failures;
            failures.Attach(*back);
            back->TestFiles("*.*", kAllAttributes, "");
            EXPECT_TRUE(failures.natives.empty());
        }
    }
}

// With only the end record destroyed, the central headers are still there: the repair takes
// each entry's attributes, comment and name from the one that agrees with its local header.
class RepairKeepsDirectory : public ArchiveTest { };

TEST_F(RepairKeepsDirectory, AttributesCommentsAndNamesComeFromTheCentralHeaders)
{
    Entry tool { "bin/tool", Text(20) }, data { "data.txt", Text(30), 0 }, folder { "bin/", "", 0 };
    tool.externalAttr = 0100755u << 16 | 0x20;
    tool.comment = "the tool";
    data.externalAttr = 0100600u << 16 | 0x20;
    data.comment = "kept private";
    folder.externalAttr = 040750u << 16 | 0x10;
    // A name the central header alone gives in UTF-8 (an Info-ZIP Unicode path field).
    const std::string utf8 = "r\xC3\xA9sum\xC3\xA9.txt";
    Entry named { "resume.txt", Text(3) };
    named.centralExtra = LE16(0x7075) + LE16(static_cast<uint16_t>(5 + utf8.size())) + std::string(1, '\x01')
        + LE32(Crc32("resume.txt")) + utf8;
    const std::string whole = Build(Archive { { folder, tool, data, named } });
    const size_t end = whole.rfind(std::string("PK\x05\x06", 4));
    const std::pair<const char*, std::string> damages[] = {
        { "end record zeroed", whole.substr(0, end) + std::string(whole.size() - end, '\0') },
        { "end record cut", whole.substr(0, end) },
    };
    for (const auto& [what, bytes] : damages) {
        SCOPED_TRACE(what);
        testenv::writeFile(dir.file("damaged.zip"), bytes);
        Vault zv(new TZipVault(nullptr));
        zv->SetFileName(dir.file("damaged.zip"));
        zv->RepairArchive(dir.file("repaired.zip"));
        EXPECT_TRUE(zv->RepairNotes().empty());
        Vault back = OpenFile(dir.file("repaired.zip"));
        std::map<std::string, std::pair<uint32_t, std::string>> got;
        TZVArchiveItem f;
        for (bool found = back->FindFirst("*", f, kAllAttributes, ""); found; found = back->FindNext(f))
            got[f.StoredPath + f.FileName] = { f.ExternalFileAttributes, f.Comment };
        EXPECT_EQ(got,
            (std::map<std::string, std::pair<uint32_t, std::string>> { { "bin", { folder.externalAttr, "" } },
                { "bin/tool", { tool.externalAttr, "the tool" } },
                { "data.txt", { data.externalAttr, "kept private" } }, { utf8, { 0x20, "" } } }));
        back->ExtractFiles("*", kAllAttributes, "");
        struct stat st { };
        ASSERT_EQ(::stat(dir.file("out/bin/tool").c_str(), &st), 0);
        EXPECT_NE(st.st_mode & 0100, 0u) << "still executable";
    }
}

} // namespace
