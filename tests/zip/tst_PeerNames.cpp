// What other archivers write and read: a Zip64 archive behind a stub, the Unicode path field,
// names from Unix and DOS hosts, each read as unzip and bsdtar read them, and names stored with
// "\" separators reached by every operation under the name they are listed under.

#include "ArchiveFixture.h"
#include "zip/ZVException.h"

#include <filesystem>
#include <functional>
#include <map>

using namespace ziptest;

namespace {

// The tests make an archive with a real archiver or byte by byte from Entry records, work on it
// through the vault, and compare the outcome with the source tree, with fixed names or with what
// unzip or Python reads.
class PeerNames : public ArchiveTest { };

TEST_F(PeerNames, AZip64ArchiveBehindAStubExtractsWhole)
{
    if (!testenv::haveProgram("zip"))
        GTEST_SKIP() << "zip is not installed";
    MakeMixedTree(dir.file("src"));
    // -fz forces Zip64 records although the files are small. The archive goes one level up so that
    // it doesn't become part of the tree being packed.
    ASSERT_EQ(Shell("cd " + Quote(dir.file("src")) + " && zip -q -r -fz ../z64.zip ."), 0);
    // The script is 37 bytes long and the filler 3000, so the archive starts at byte 3037 of the
    // joined file.
    testenv::writeFile(dir.file("stub"), "#!/bin/sh\necho self-extractor\nexit 0\n" + std::string(3000, 's'));
    // Plain joining leaves the offsets inside the archive as they were: each is 3037 too small for
    // the new file, and the reader has to find that shift itself.
    ASSERT_EQ(Shell("cd " + Quote(dir.path()) + " && cat stub z64.zip > stubbed.zip"), 0);
    auto zv = OpenFile(dir.file("stubbed.zip"));
    FailureLog failures;
    // The log must be attached before the extraction, or the empty list checked afterwards would
    // prove nothing.
    failures.Attach(*zv);
    zv->ExtractFiles("*.*", kAllAttributes, "");
    EXPECT_TRUE(failures.natives.empty());
    std::string report;
    EXPECT_TRUE(SameTree(dir.file("src"), dir.file("out"), &report)) << report;
}

// An empty archive as Info-ZIP writes one with Zip64 records: the plain end record holds the
// marker for the directory's offset, which the Zip64 end record holds.
std::string EmptyZip64Archive()
{
    // The size field leaves out the signature and itself: the record is 56 bytes long, and 56 - 4
    // - 8 = 44. Counts, directory size and directory offset are all zero, so the record itself
    // stands at offset 0.
    const std::string zip64End = LE32(0x06064b50) + LE64(44) + LE16(45) + LE16(45) + LE32(0) + LE32(0)
        + LE64(0) + LE64(0) + LE64(0) + LE64(0);
    // The 64-bit zero is the offset of the Zip64 end record, which is right only while nothing
    // stands in front of the archive. Behind a stub of 4096 bytes the record is really at 4096.
    const std::string locator = LE32(0x07064b50) + LE32(0) + LE64(0) + LE32(1);
    // The entry counts and the directory size are plain zeros; the offset alone sends a reader to
    // the Zip64 record.
    const std::string end
        = LE32(0x06054b50) + LE16(0) + LE16(0) + LE16(0) + LE16(0) + LE32(0) + LE32(0xFFFFFFFF) + LE16(0);
    return zip64End + locator + end;
}

TEST_F(PeerNames, ZipFzArchivesBehindStubsOfAnySizeExtractAsUnzipExtractsThem)
{
    if (!testenv::haveProgram("zip") || !testenv::haveProgram("unzip"))
        GTEST_SKIP() << "Info-ZIP is not installed";
    std::filesystem::create_directories(dir.file("src/d/sub"));
    std::filesystem::create_directories(dir.file("src/d/empty"));
    testenv::writeFile(dir.file("src/d/sub/f.txt"), Text(300));
    testenv::writeFile(dir.file("src/top.txt"), "top\n");
    // Info-ZIP puts version 45 into a Zip64 folder's local header and 10 into its central one.
    ASSERT_EQ(Shell("cd " + Quote(dir.file("src")) + " && zip -q -r -fz ../folder.zip d top.txt"), 0);
    // The same tree with the arguments swapped, so that the first record is a file's here and a
    // folder's in the other archive.
    ASSERT_EQ(Shell("cd " + Quote(dir.file("src")) + " && zip -q -r -fz ../file.zip top.txt d"), 0);
    testenv::writeFile(dir.file("empty.zip"), EmptyZip64Archive());
    // Beside each archive stands the name expected first in its listing. A folder is listed
    // without a trailing slash, and the empty string means that no entry is expected.
    const std::vector<std::pair<std::string, std::string>> archives { { "folder.zip", "d" },
        { "file.zip", "top.txt" }, { "empty.zip", "" } };
    for (const auto& [archive, first] : archives) {
        // Zero is the control without a stub, one byte is the smallest possible shift, and 4096
        // moves every record far from its stated offset.
        for (const size_t stub : { 0u, 1u, 4096u }) {
            const std::string label = archive + "+" + std::to_string(stub);
            SCOPED_TRACE(label);
            testenv::writeFile(
                dir.file(label), std::string(stub, 'S') + testenv::readFile(dir.file(archive)));
            // unzip warns of the bytes in front (exit 1) and reads on.
            std::filesystem::create_directories(dir.file("uz/" + label));
            const int rc
                = Shell("unzip -q -o " + Quote(dir.file(label)) + " -d " + Quote(dir.file("uz/" + label)));
            EXPECT_LE(rc, 1);
            Vault zv = OpenFile(dir.file(label));
            // Each combination extracts into a folder of its own, so files left by an earlier one
            // can't hide a missing file.
            zv->SetBaseDir(dir.file("zv/" + label));
            const std::vector<std::string> names = Names(*zv);
            EXPECT_EQ(names.empty() ? std::string() : names.front(), first);
            FailureLog failures;
            failures.Attach(*zv);
            zv->ExtractFiles("*.*", kAllAttributes, "");
            EXPECT_TRUE(failures.natives.empty()) << (failures.messages.empty() ? "" : failures.messages[0]);
            // The empty archive extracts nothing, so the folder may not exist yet, and the
            // comparison needs one on both sides.
            std::filesystem::create_directories(dir.file("zv/" + label));
            std::string report;
            EXPECT_TRUE(SameTree(dir.file("uz/" + label), dir.file("zv/" + label), &report)) << report;
            // Agreeing with unzip isn't enough where there is a source: the output must match that
            // too. The empty archive was not made from the tree, so it is left out.
            if (!first.empty()) {
                EXPECT_TRUE(SameTree(dir.file("src"), dir.file("zv/" + label), &report)) << report;
            }
        }
    }
}

std::string UnicodePathField(const std::string& storedName, const std::string& utf8)
{
    // The size counts what follows it: one version byte, four bytes of CRC and the name. For
    // "stale.txt" that is 5 + 9 = 14. The CRC is taken over the name stored in the header, which
    // ties the field to that name.
    return LE16(0x7075) + LE16(static_cast<uint16_t>(5 + utf8.size())) + "\x01" + LE32(Crc32(storedName))
        + utf8;
}

TEST_F(PeerNames, TheUnicodePathFieldNamesTheEntryWhileItsCrcMatches)
{
    const std::string oem = "\x82t\x82.txt"; // "été.txt" in code page 437
    Entry e { oem, "summer" };
    // The "-utf8" part is absent from the stored name, so the listing shows which of the two names
    // was used.
    e.centralExtra = UnicodePathField(oem, "\xC3\xA9t\xC3\xA9-utf8.txt");
    Entry stale { "x\x82.txt", "old" };
    // The CRC is that of "renamed.txt" while the header says "x\x82.txt". The field must be
    // ignored and the stored name decoded instead, where byte 82 in code page 437 becomes C3 A9 in
    // UTF-8.
    stale.centralExtra = UnicodePathField("renamed.txt", "stale.txt"); // belongs to another name
    const std::string bytes = Build(Archive { { e, stale } });
    testenv::writeFile(dir.file("u.zip"), bytes);
    auto zv = OpenFile(dir.file("u.zip"));
    EXPECT_EQ(Names(*zv), (std::vector<std::string> { "\xC3\xA9t\xC3\xA9-utf8.txt", "x\xC3\xA9.txt" }));
    if (testenv::haveProgram("unzip")) {
        std::string listing;
        ASSERT_EQ(Shell("unzip -Z1 " + Quote(dir.file("u.zip")), &listing), 0);
        EXPECT_NE(listing.find("\xC3\xA9t\xC3\xA9-utf8.txt"), std::string::npos) << listing;
    }
}

TEST_F(PeerNames, UnixNamesKeepTheirBytesAndDosNamesGoThroughTheOemPage)
{
    // A lone E9 byte is not valid UTF-8, so a reader that converted or checked the name would
    // change it.
    Entry unixName { "caf\xE9.txt", "latin-1 from a Unix host" };
    // The high byte is the host and the low byte the version: 0x14 is 20, meaning 2.0. The two
    // entries differ in the host byte only, so that alone decides how their names are read.
    unixName.versionNeeded = 0x0314; // made by Unix (host 3)
    Entry dosName { "caf\x82.txt", "code page 437 from DOS" };
    dosName.versionNeeded = 0x0014; // made by MS-DOS (host 0)
    testenv::writeFile(dir.file("h.zip"), Build(Archive { { unixName, dosName } }));
    auto zv = OpenFile(dir.file("h.zip"));
    EXPECT_EQ(Names(*zv), (std::vector<std::string> { "caf\xE9.txt", "caf\xC3\xA9.txt" }));
    zv->ExtractFiles("*.*", kAllAttributes, "");
    // The file is looked up on disk under the raw byte as well, so the name must survive
    // extraction and not just listing.
    EXPECT_EQ(Out("caf\xE9.txt"), unixName.data);
    EXPECT_EQ(Out("caf\xC3\xA9.txt"), dosName.data);
    if (testenv::haveProgram("unzip")) {
        std::string listing;
        ASSERT_EQ(Shell("unzip -Z1 " + Quote(dir.file("h.zip")), &listing), 0);
        EXPECT_NE(listing.find("caf\xE9.txt"), std::string::npos) << "unzip keeps the Unix bytes";
    }
}

// Every entry with its bytes as Python's zipfile reads them: stored name (its separators as
// the archive holds them), "=", data; one a line, sorted.
std::map<std::string, std::string> PythonEntries(const std::string& archive)
{
    std::string out;
    const int rc = Shell("/usr/bin/python3 -c 'import sys, zipfile\n"
                         "z = zipfile.ZipFile(sys.argv[1])\n"
                         "assert z.testzip() is None\n"
                         "for i in z.infolist(): print(i.filename + \"=\" + z.read(i).decode())' "
            + Quote(archive),
        &out);
    std::map<std::string, std::string> entries;
    if (rc != 0) {
        // A failed run comes back as one entry that no test expects, so the caller's comparison
        // fails and prints the output with it.
        entries["python failed"] = out;
        return entries;
    }
    size_t at = 0;
    // Only text ended by a newline is taken, which suffices because print ends each line with one.
    // Names and data must not contain newlines themselves.
    for (size_t nl; (nl = out.find('\n', at)) != std::string::npos; at = nl + 1) {
        const std::string line = out.substr(at, nl - at);
        const size_t eq = line.find('=');
        // The first "=" splits the line, so data may contain more of them but a name may not. Two
        // entries of the same name would collapse into one, the later winning.
        entries[line.substr(0, eq)] = eq == std::string::npos ? std::string() : line.substr(eq + 1);
    }
    return entries;
}

// One stored spelling of an entry's name and the name the engine lists it under.
struct StoredSpelling {
    // The two differ in separators only: "dir\\sub/a.txt" in the archive is listed as
    // "dir/sub/a.txt".
    std::string stored, listed;
};

// An operation reaching the entry by its listed name; it changes the expected entries.
struct NamedOperation {
    std::string what;
    // Receives the base folder as its last argument, for operations that read or write files on
    // disk.
    std::function<void(TZipVault&, const StoredSpelling&, const std::string& out)> run;
    // Works on a map keyed by stored names, as PythonEntries returns them, and is not called when
    // the operation throws.
    std::function<void(std::map<std::string, std::string>&, const StoredSpelling&)> expect;
};

std::string FolderOf(const std::string& listed)
{
    // "dir/sub/a.txt" gives "dir/sub". A name without a slash would come back whole, so callers
    // must pass one that lies in a folder.
    return listed.substr(0, listed.rfind('/'));
}

void EraseTarget(std::map<std::string, std::string>& m, const StoredSpelling& s)
{
    // The stored spelling is the key here; erasing by the listed one would miss "dir\\a.txt".
    m.erase(s.stored);
}

// List, read, test, extract, rename (the entry and its folder), delete (by the listed and the
// stored name, by mask, by folder) and replace (from a string and from a newer disk file).
std::vector<NamedOperation> NamedOperations()
{
    return {
        { "list",
            [](TZipVault& zv, const StoredSpelling& s, const std::string&) {
                TZVArchiveItem F;
                bool listed = false;
                for (bool found = zv.FindFirst("*", F, kAllAttributes, ""); found; found = zv.FindNext(F))
                    listed = listed || F.StoredPath + F.FileName == s.listed;
                EXPECT_TRUE(listed);
            },
            [](auto&, const auto&) {} },
        { "cat",
            [](TZipVault& zv, const StoredSpelling& s, const std::string&) {
                // Both spellings must lead to the same entry, not just the listed one.
                for (const std::string& name : { s.listed, s.stored }) {
                    std::string text;
                    zv.ExtractToString(name, text);
                    EXPECT_EQ(text, "entry data") << name;
                }
            },
            [](auto&, const auto&) {} },
        { "test",
            [](TZipVault& zv, const StoredSpelling& s, const std::string&) {
                std::vector<std::string> asked;
                // The failure count would also be zero if the mask matched nothing. Counting the
                // names asked about shows that exactly one entry was reached.
                zv.OnConfirmProcessFile = [&](plat::TObject*, const std::string& name, TZVProcessOperation,
                                              bool&) { asked.push_back(name); };
                zv.TestFiles(s.listed, kAllAttributes, "");
                EXPECT_EQ(asked.size(), 1u);
                EXPECT_EQ(zv.FailedEntryCount(), 0);
            },
            [](auto&, const auto&) {} },
        { "extract",
            [](TZipVault& zv, const StoredSpelling& s, const std::string& out) {
                zv.ExtractFiles(s.listed, kAllAttributes, "");
                // On disk the separators are always "/", so a stored "dir\\a.txt" must end up in a
                // folder "dir" and not in a file with a backslash in its name.
                EXPECT_EQ(testenv::readFile(out + "/" + s.listed), "entry data");
            },
            [](auto&, const auto&) {} },
        { "rename",
            [](TZipVault& zv, const StoredSpelling& s, const std::string&) {
                zv.RenameFile(s.listed, "moved/b.txt");
            },
            [](auto& m, const auto& s) {
                EraseTarget(m, s);
                m["moved/b.txt"] = "entry data";
            } },
        { "rename folder",
            [](TZipVault& zv, const StoredSpelling& s, const std::string&) {
                // The whole folder path is replaced, not its last part: "dir/sub" becomes "new",
                // which puts the entry at "new/a.txt" and not at "dir/new/a.txt".
                zv.RenameFile(FolderOf(s.listed), "new");
            },
            [](auto& m, const auto& s) {
                EraseTarget(m, s);
                m["new/a.txt"] = "entry data";
            } },
        { "delete by name",
            [](TZipVault& zv, const StoredSpelling& s, const std::string&) {
                zv.DeleteFiles(s.listed, kAllAttributes, "");
            },
            EraseTarget },
        { "delete by stored name",
            [](TZipVault& zv, const StoredSpelling& s, const std::string&) {
                zv.DeleteFiles(s.stored, kAllAttributes, "");
            },
            EraseTarget },
        { "delete by mask",
            [](TZipVault& zv, const StoredSpelling&, const std::string&) {
                // For "dir/sub/a.txt" one of the stars has to run across a separator. Neither
                // "other\\z.txt" nor "keep.txt" fits the mask, so both must remain.
                zv.DeleteFiles("d*/*a.t?t", kAllAttributes, "");
            },
            EraseTarget },
        { "delete by folder",
            [](TZipVault& zv, const StoredSpelling& s, const std::string&) {
                // Without recursion the mask has to match in the entry's own folder, which is why
                // the deepest one is named.
                zv.Options().SetRecurse(false);
                zv.DeleteFiles(FolderOf(s.listed) + "/*.*", kAllAttributes, "");
            },
            EraseTarget },
        { "replace",
            [](TZipVault& zv, const StoredSpelling& s, const std::string&) {
                // The new entry takes the listed spelling. If the old "dir\\a.txt" were not
                // recognised as the same entry, it would show up as an extra key.
                zv.AddFromString(s.listed, "replaced", 0x20, 1600000000);
            },
            [](auto& m, const auto& s) {
                // Erase before inserting: for "dir/a.txt" both keys are equal, and the other order
                // would remove the new value.
                EraseTarget(m, s);
                m[s.listed] = "replaced";
            } },
        { "update from disk",
            [](TZipVault& zv, const StoredSpelling& s, const std::string& out) {
                // The update looks for the file under the base folder, at the path of the listed
                // name, so the folders must exist before the file is written.
                std::filesystem::create_directories(out + "/" + FolderOf(s.listed));
                testenv::writeFile(out + "/" + s.listed, "newer on disk");
                zv.UpdateFiles(s.listed, kAllAttributes, "");
            },
            [](auto& m, const auto& s) {
                EraseTarget(m, s);
                m[s.listed] = "newer on disk";
            } },
    };
}

TEST_F(PeerNames, AnEntryIsReachedByTheNameItIsListedUnderWhateverItsSeparators)
{
    if (!testenv::haveProgram("/usr/bin/python3"))
        GTEST_SKIP() << "python3 is not installed";
    // Backslash only, slash only as the control, and both mixed in one name.
    const std::vector<StoredSpelling> spellings {
        { "dir\\a.txt", "dir/a.txt" },
        { "dir/a.txt", "dir/a.txt" },
        { "dir\\sub/a.txt", "dir/sub/a.txt" },
    };
    const std::vector<NamedOperation> operations = NamedOperations();
    for (const StoredSpelling& s : spellings) {
        for (const NamedOperation& op : operations) {
            SCOPED_TRACE(s.stored + " through " + op.what);
            Entry target { s.stored, "entry data" };
            // The bystander has a backslash too: rewriting the archive must leave its spelling
            // alone.
            Entry other { "other\\z.txt", "other data" };
            Entry top { "keep.txt", "kept" };
            // Each operation starts from a fresh archive, so none sees the changes of the one
            // before.
            Vault zv = Writable(Archive { { top, target, other } });
            zv->SetBaseDir(dir.file("out"));
            std::map<std::string, std::string> expected { { s.stored, "entry data" },
                { "other\\z.txt", "other data" }, { "keep.txt", "kept" } };
            try {
                op.run(*zv, s, dir.file("out"));
                op.expect(expected, s);
            } catch (const EZVException& e) {
                ADD_FAILURE() << e.what();
                // The failure is already recorded; the pending update is dropped so that the close
                // below and the remaining operations can still run.
                zv->CancelUpdate();
            }
            // Python reads the file from disk, so the vault has to be closed first.
            zv->CloseArchive();
            EXPECT_EQ(PythonEntries(dir.file("a.zip")), expected);
            // Otherwise the next operation could find files extracted or written by this one.
            std::filesystem::remove_all(dir.file("out"));
        }
    }
}

TEST_F(PeerNames, ADeleteThatMatchesNothingSaysSoAndChangesNothing)
{
    Vault zv = Writable(Archive { { Entry { "dir\\a.txt", "entry data" } } });
    const std::string before = testenv::readFile(dir.file("a.zip"));
    // One mask names a missing file in a folder that exists, the other uses a wildcard in a folder
    // that doesn't.
    for (const std::string& mask : { std::string("dir/b.txt"), std::string("nothing/*") }) {
        SCOPED_TRACE(mask);
        try {
            zv->DeleteFiles(mask, kAllAttributes, "");
            ADD_FAILURE() << "a delete that removed nothing passed";
        } catch (const EZVException& e) {
            EXPECT_EQ(e.NativeError(), zneDeleteNotFound);
            EXPECT_NE(std::string(e.what()).find(mask), std::string::npos) << e.what();
        }
    }
    // Called without arguments, DeleteFiles takes its masks from this list. The only entry is a
    // .txt file, so "*.bin" matches nothing.
    zv->FileMasks().Clear();
    zv->FileMasks().Add("*.bin");
    try {
        zv->DeleteFiles();
        ADD_FAILURE() << "a delete by the mask properties that removed nothing passed";
    } catch (const EZVException& e) {
        EXPECT_EQ(e.NativeError(), zneDeleteNotFound);
    }
    // A refused delete must not leave an update open, or the close could still write the archive.
    EXPECT_FALSE(zv->InUpdate());
    zv->CloseArchive();
    EXPECT_EQ(testenv::readFile(dir.file("a.zip")), before);
}

} // namespace
