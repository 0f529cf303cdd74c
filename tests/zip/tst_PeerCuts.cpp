// Archives of the common archivers cut at every record boundary and inside every record: the
// end record is gone each time, so no reading ends as a success, no commit writes the rebuilt
// directory out, and a repair tells what it lost. The table printed beside says what was found.

#include "ArchiveFixture.h"
#include "EditPeers.h"
#include "platform/fs/DosTime.h"
#include "zip/ZVException.h"

#include <cstdio>
#include <filesystem>
#include <map>

using namespace ziptest;
namespace fs = std::filesystem;

namespace {

struct Maker {
    const char* name;
    const char* program;
    const char* command; // run in the source folder, %s the archive
};

const Maker kMakers[] = {
    { "Info-ZIP", "zip", "zip -q -r -X %s ." },
    { "Python", "python3",
        "python3 -c 'import sys, zipfile, os\n"
        "with zipfile.ZipFile(sys.argv[1], \"w\", zipfile.ZIP_DEFLATED) as z:\n"
        "    for n in sorted(os.listdir(\".\")): z.write(n)' %s" },
    { "7z", "7z", "7z a -bd -tzip %s . >/dev/null" },
    { "bsdtar", "bsdtar", "bsdtar --format zip -cf %s ." },
};

// The signatures of the records a cut can fall at or into.
const std::pair<const char*, std::string> kRecords[] = {
    { "local header", std::string("PK\x03\x04", 4) },
    { "data descriptor", std::string("PK\x07\x08", 4) },
    { "central header", std::string("PK\x01\x02", 4) },
    { "Zip64 end record", std::string("PK\x06\x06", 4) },
    { "Zip64 locator", std::string("PK\x06\x07", 4) },
    { "end record", std::string("PK\x05\x06", 4) },
};

class PeerCuts : public ArchiveTest { };

TEST_F(PeerCuts, NoCutArchiveReadsAsWholeOrIsWrittenOut)
{
    const std::string src = dir.file("src");
    fs::create_directories(src);
    testenv::writeFile(src + "/a.txt", Text(30));
    testenv::writeFile(src + "/b.txt", "bbbbbbbbbb");
    testenv::writeFile(src + "/c.txt", Text(200));
    testenv::writeFile(src + "/empty.txt", "");
    int makers = 0;
    for (const Maker& m : kMakers) {
        if (!testenv::haveProgram(m.program))
            continue;
        SCOPED_TRACE(m.name);
        const std::string made = dir.file(std::string(m.name) + ".zip");
        char command[512];
        std::snprintf(command, sizeof command, m.command, Quote(made).c_str());
        ASSERT_EQ(Shell("cd " + Quote(src) + " && " + command), 0) << command;
        ++makers;
        const std::string whole = testenv::readFile(made);
        // Entries, folders included: a folder known as one only by the attributes its central
        // header gives is still the same entry when a repair takes it from its local header.
        const int entries = static_cast<int>(Names(*OpenFile(made)).size());
        // Cuts: where each record starts, a few bytes into it, and halfway to the next record.
        std::map<size_t, std::string> cuts;
        std::vector<size_t> starts;
        for (const auto& [kind, signature] : kRecords)
            for (size_t at = whole.find(signature); at != std::string::npos;
                 at = whole.find(signature, at + 1)) {
                starts.push_back(at);
                cuts.emplace(at, std::string("at ") + kind);
                cuts.emplace(at + 10, std::string("into ") + kind);
            }
        std::sort(starts.begin(), starts.end());
        for (size_t i = 0; i + 1 < starts.size(); ++i)
            cuts.emplace((starts[i] + starts[i + 1]) / 2, "halfway behind");
        cuts.emplace(whole.size() - 1, "last byte");
        std::printf("  %s, %zu bytes:\n", m.name, whole.size());
        for (const auto& [at, kind] : cuts) {
            if (at == 0 || at >= whole.size())
                continue;
            SCOPED_TRACE(kind + " " + std::to_string(at));
            const std::string bytes = whole.substr(0, at);
            // A file of its own each time: the last one may still be closing in the background.
            const std::string arc = dir.file(std::string(m.name) + "-" + std::to_string(at) + ".zip");
            testenv::writeFile(arc, bytes);
            // Reading: an open that fails is no success either.
            int listed = -1, tested = -1, extracted = -1;
            try {
                Vault zv = OpenFile(arc);
                listed = zv->FileCount();
                zv->TestFiles("*.*", kAllAttributes, "");
                tested = zv->FailedEntryCount();
                fs::remove_all(dir.file("out"));
                zv->ExtractFiles("*.*", kAllAttributes, "");
                extracted = zv->FailedEntryCount();
            } catch (const EZVException&) {
                tested = extracted = 1;
            }
            EXPECT_GT(tested, 0) << "the test ends as a success";
            EXPECT_GT(extracted, 0) << "the extraction ends as a success";
            // A commit is refused, leaving the file as it was.
            int refused = 0;
            try {
                Vault zv(new TZipVault(nullptr));
                zv->SetFileName(arc);
                zv->OpenArchive();
                zv->AddFromString("added.txt", "added", plat::faArchive, 0);
            } catch (const EZVException& e) {
                refused = e.NativeError();
            }
            EXPECT_NE(refused, 0) << "the commit goes through";
            EXPECT_EQ(testenv::readFile(arc), bytes);
            // A repair writes what it finds whole and tells every entry it could not keep, or
            // finds nothing to write.
            size_t notes = 0;
            int kept = -1;
            try {
                Vault zv(new TZipVault(nullptr));
                zv->SetFileName(arc);
                zv->RepairArchive(arc + ".repaired");
                notes = zv->RepairNotes().size();
                kept = static_cast<int>(Names(*OpenFile(arc + ".repaired")).size());
            } catch (const EZVException&) {
            } catch (const std::exception& e) {
                ADD_FAILURE() << e.what();
            }
            if (kept >= 0) {
                EXPECT_TRUE(kept == entries || notes > 0) << "the repair tells no loss";
            }
            std::printf("    %7zu %-22s listed %d, commit refused %d, repair keeps %d of %d, %zu notes\n", at,
                kind.c_str(), listed, refused, kept, entries, notes);
        }
    }
    if (makers == 0)
        GTEST_SKIP() << "no peer archiver installed";
    EXPECT_GE(makers, 3);
}

// Streamed archives (every entry followed by a data descriptor) cut in the first bytes of their
// directory: the descriptor of the last entry is followed by the start of a central header
// signature, or by nothing. Every entry is listed with its size, tested, extracted and kept by
// a repair, at each of the six cuts.
TEST_F(PeerCuts, StreamedArchiveCutAtItsDirectoryKeepsEveryEntry)
{
    const Maker streamers[] = {
        { "bsdtar", "bsdtar", "bsdtar --format zip -cf - a.txt b.txt c.txt | cat > %s" },
        { "Info-ZIP", "zip", "zip -q - a.txt b.txt c.txt | cat > %s" },
        { "Python", "python3",
            "python3 -c 'import sys, zipfile\n"
            "with zipfile.ZipFile(sys.stdout.buffer, \"w\", zipfile.ZIP_DEFLATED) as z:\n"
            "    for n in (\"a.txt\", \"b.txt\", \"c.txt\"): z.write(n)' | cat > %s" },
    };
    const std::string src = dir.file("src");
    fs::create_directories(src);
    const std::map<std::string, std::string> files
        = { { "a.txt", Text(30) }, { "b.txt", "bbbbbbbbbb" }, { "c.txt", Text(200) } };
    for (const auto& [name, data] : files)
        testenv::writeFile(src + "/" + name, data);
    int makers = 0;
    for (const Maker& m : streamers) {
        if (!testenv::haveProgram(m.program))
            continue;
        SCOPED_TRACE(m.name);
        const std::string made = dir.file(std::string(m.name) + ".zip");
        char command[512];
        std::snprintf(command, sizeof command, m.command, Quote(made).c_str());
        ASSERT_EQ(Shell("cd " + Quote(src) + " && " + command), 0) << command;
        ++makers;
        const std::string whole = testenv::readFile(made);
        const size_t directory = whole.find(std::string("PK\x01\x02", 4));
        ASSERT_NE(directory, std::string::npos);
        ASSERT_EQ(whole.substr(directory - 16, 4), std::string("PK\x07\x08", 4)) << "streamed";
        std::string firstRepaired;
        for (size_t cut = 0; cut <= 5; ++cut) {
            SCOPED_TRACE("cut " + std::to_string(cut) + " bytes into the directory");
            const std::string arc = dir.file(std::string(m.name) + "-" + std::to_string(cut) + ".zip");
            testenv::writeFile(arc, whole.substr(0, directory + cut));
            std::map<std::string, int64_t> listed;
            FailureLog log;
            {
                Vault zv = OpenFile(arc);
                log.Attach(*zv);
                TZVArchiveItem F;
                for (bool found = zv->FindFirst("*", F, kAllAttributes, ""); found; found = zv->FindNext(F))
                    listed[F.StoredPath + F.FileName] = F.UncompressedSize;
                zv->TestFiles("*.*", kAllAttributes, "");
                fs::remove_all(dir.file("out"));
                zv->ExtractFiles("*.*", kAllAttributes, "");
            }
            std::map<std::string, int64_t> sizes;
            for (const auto& [name, data] : files) {
                sizes[name] = static_cast<int64_t>(data.size());
                EXPECT_EQ(Exists(name) ? Out(name) : "(not extracted)", data) << name;
            }
            EXPECT_EQ(listed, sizes);
            for (size_t i = 0; i < log.names.size(); ++i)
                EXPECT_EQ(files.count(log.names[i]), 0u) << log.names[i] << ": " << log.messages[i];
            Vault zv(new TZipVault(nullptr));
            zv->SetFileName(arc);
            zv->RepairArchive(arc + ".repaired");
            for (const TZVRepairNote& n : zv->RepairNotes())
                EXPECT_EQ(files.count(n.Name), 0u) << n.Name << ": " << n.Message;
            // No cut leaves a central header whole: every repair writes the same archive, which
            // Python reads whole.
            const std::string repaired = testenv::readFile(arc + ".repaired");
            if (cut > 0) {
                EXPECT_TRUE(repaired == firstRepaired) << "another archive than the first cut's repair";
                continue;
            }
            firstRepaired = repaired;
            const PeerView python = ReadWithPython(arc + ".repaired");
            EXPECT_EQ(python.error, "");
            std::map<std::string, std::string> read;
            for (const auto& [name, entry] : python.entries)
                read[name] = entry.data;
            EXPECT_EQ(read, files);
        }
    }
    if (makers == 0)
        GTEST_SKIP() << "no streaming archiver installed";
}

} // namespace
