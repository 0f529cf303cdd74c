// Entries whose data does not match what the directory says fail cleanly; nothing past an
// entry's declared size is ever written.

#include "ArchiveFixture.h"
#include "RawRecords.h"
#include "zip/ZVException.h"

#include <filesystem>
#include <zlib.h>

using namespace ziptest;

namespace {

// Builds small ZIP archives that each carry one deliberate defect, by overriding single fields of
// an otherwise consistent entry or by writing raw records, and checks the native error code the
// engine reports for it. TestNative is the short route: one entry goes into an archive, the
// archive is tested, and the first logged code comes back, with 0 standing for no failure. The log
// has to be attached before the operation runs, or its failures go unrecorded. Tests that care
// about output extract to a stream or to the output folder and check that nothing wrong was left
// there.
class DamagedEntries : public ArchiveTest {
protected:
    int TestNative(const Entry& e)
    {
        auto zv = Open(Archive { { e } });
        FailureLog failures;
        failures.Attach(*zv);
        zv->TestFiles("*.*", kAllAttributes, "");
        return failures.natives.empty() ? 0 : failures.natives[0];
    }
};

TEST_F(DamagedEntries, GoodEntriesPass)
{
    EXPECT_EQ(TestNative(Entry { "a", Text(1000) }), 0);
    EXPECT_EQ(TestNative(Entry { "s", Text(1000), 0 }), 0);
    EXPECT_EQ(TestNative(Entry { "empty", "", 0 }), 0);
    EXPECT_EQ(TestNative(Entry { "empty deflated", "" }), 0);
    // Method 8 with no compressed bytes at all, not even the final empty block a deflater emits
    // for empty input. With a declared size of zero this still has to pass.
    Entry noData { "deflate without bytes", "", 8 };
    noData.rawData = "";
    EXPECT_EQ(TestNative(noData), 0);
}

TEST_F(DamagedEntries, TruncatedDeflateStreamIsAnError)
{
    const std::string data = Text(2000);
    Entry cut { "cut.txt", data };
    std::string packed = Deflate(data);
    // Dropping the last 20 bytes removes the end of the deflate stream, while the entry still
    // declares the full size and CRC of the data.
    packed.resize(packed.size() - 20);
    cut.rawData = packed;
    EXPECT_EQ(TestNative(cut), zneEntryDamaged);
    // Even when the declared size and CRC fit what was produced before the cut.
    std::string produced(data.size(), '\0');
    z_stream z {};
    // Negative window bits select raw deflate without a zlib header, which is how ZIP stores it.
    inflateInit2(&z, -MAX_WBITS);
    z.next_in = reinterpret_cast<Bytef*>(packed.data());
    z.avail_in = static_cast<uInt>(packed.size());
    z.next_out = reinterpret_cast<Bytef*>(produced.data());
    // The whole stream inflates to data.size() bytes, so a cut one cannot need more room than
    // this.
    z.avail_out = static_cast<uInt>(produced.size());
    // The return value is not needed: the input runs out before the stream's end, and total_out
    // tells how much was produced until then.
    inflate(&z, Z_SYNC_FLUSH);
    produced.resize(z.total_out);
    inflateEnd(&z);
    // Size and CRC now come from the partial output, so neither can reveal the cut. Only the
    // missing end of the deflate stream is left to detect.
    Entry consistent { "consistent.txt", produced };
    consistent.rawData = packed;
    EXPECT_EQ(TestNative(consistent), zneEntryDamaged);
}

TEST_F(DamagedEntries, OutputStopsAtTheDeclaredSize)
{
    Entry bomb { "bomb.txt", std::string(1000000, 'z') };
    // The stream really inflates to 1,000,000 bytes, but the directory promises 1000.
    bomb.uncompSize = 1000;
    auto zv = Open(Archive { { bomb } });
    plat::TMemoryStream m;
    EXPECT_THROW(zv->ExtractToStream("bomb.txt", m), EZVException);
    // An upper bound, not an exact size: bytes written before the failure may stay in the stream,
    // but none beyond the declared 1000.
    EXPECT_LE(m.Size(), 1000);
    // Close this archive before TestNative builds and opens the next one.
    zv.reset();
    Entry storedLonger { "stored.txt", std::string(5000, 's'), 0 };
    // The same rule without compression: 5000 stored bytes against 100 declared.
    storedLonger.uncompSize = 100;
    EXPECT_EQ(TestNative(storedLonger), zneEntryDamaged);
}

TEST_F(DamagedEntries, CrcIsCheckedWhateverTheVersionSays)
{
    Entry e { "v.txt", "data" };
    e.crc = 99;
    // An unusual version-needed value must not switch the CRC check off.
    e.versionNeeded = 0x4114;
    EXPECT_EQ(TestNative(e), zneEntryDamaged);
}

TEST_F(DamagedEntries, UnknownMethodsAndDeflate64)
{
    Entry d64 { "d64", "x", 9 };
    // One arbitrary byte is enough, since the expected code depends on the method number and not
    // on the data.
    d64.rawData = "x";
    EXPECT_EQ(TestNative(d64), zneDeflate64);
    for (uint16_t method : { 12, 14, 98, 99 }) {
        Entry e { "m", "x", method };
        e.rawData = "x";
        EXPECT_EQ(TestNative(e), zneUnsupportedMethod) << method;
    }
}

// Entries of the methods other archivers write and this engine does not read fail as such, not
// as damage: in a test, an extraction and a read into a stream, whatever the options say.
TEST_F(DamagedEntries, OtherArchiversMethodsSayTheyAreUnsupported)
{
    struct Case {
        const char* what;
        const char* sevenZipMethod; // written by 7z; nullptr: built here byte by byte
        uint16_t method;
    };
    // Each method appears twice, so the rows built here still cover it on a machine without 7z.
    const Case cases[] = {
        { "bzip2 from 7z", "BZip2", 12 },
        { "LZMA from 7z", "LZMA", 14 },
        { "PPMd from 7z", "PPMd", 98 },
        { "bzip2 built", nullptr, 12 },
        { "LZMA built", nullptr, 14 },
        { "PPMd built", nullptr, 98 },
    };
    const std::string data = Text(3000);
    testenv::writeFile(dir.file("a.txt"), data);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string arc = dir.file(std::string(c.what) + ".zip");
        if (c.sevenZipMethod) {
            if (!testenv::haveProgram("7z"))
                continue;
            // Changing into the folder first makes 7z store the plain name a.txt, which the checks
            // below look for.
            ASSERT_EQ(Shell("cd " + Quote(dir.path()) + " && 7z a -bd -tzip -mm=" + c.sevenZipMethod + " "
                          + Quote(arc) + " a.txt >/dev/null"),
                0);
        } else {
            // The intact b.txt beside it must add no failure of its own to the log.
            Entry e { "a.txt", data, c.method };
            e.rawData = Text(200); // bytes no reader here makes sense of
            testenv::writeFile(arc, Build(Archive { { e, Entry { "b.txt", "fine" } } }));
        }
        const std::string expected = "Cannot decompress file: unsupported compression method "
            + std::to_string(c.method) + " - Native error: 00070";
        // Accepting corrupted files must not turn an unsupported method into garbage output, so
        // code, message and missing file are the same under both settings.
        for (const bool corruptedToo : { false, true }) {
            Vault zv = OpenFile(arc);
            zv->SetExtractCorruptedFiles(corruptedToo);
            FailureLog failures;
            failures.Attach(*zv);
            zv->TestFiles("*.*", kAllAttributes, "");
            zv->ExtractFiles("*.*", kAllAttributes, "");
            // One code from the test and one from the extraction. The parentheses keep the comma
            // inside the braces from splitting the macro's arguments.
            EXPECT_EQ(failures.natives, (std::vector<int> { zneUnsupportedMethod, zneUnsupportedMethod }));
            for (const std::string& m : failures.messages)
                EXPECT_EQ(m, expected);
            // This looks in the extraction target; the source a.txt written above is still in the
            // parent folder.
            EXPECT_FALSE(Exists("a.txt"));
            plat::TMemoryStream m;
            // Caught by hand instead of with EXPECT_THROW, because both the code and the message
            // are compared.
            try {
                zv->ExtractToStream("a.txt", m);
                ADD_FAILURE() << "read as if it were known";
            } catch (const EZVException& e) {
                EXPECT_EQ(e.NativeError(), zneUnsupportedMethod);
                EXPECT_EQ(e.Message(), expected);
            }
            // The method is refused before a single byte is written.
            EXPECT_EQ(m.Size(), 0);
        }
    }
}

TEST_F(DamagedEntries, ShortStoredDataAndWrongOffsets)
{
    Entry shortStored { "short", "0123456789", 0 };
    // Ten bytes are declared uncompressed but only five stored; for method 0 the two sizes have to
    // agree.
    shortStored.compSize = 5;
    EXPECT_EQ(TestNative(shortStored), zneEntryDamaged);
    Archive a { { Entry { "a.txt", "aaaa" } } };
    std::string bytes = Build(a);
    // The directory is untouched, so the archive opens normally and the fault shows only when the
    // entry is read.
    bytes[0] = 'X'; // the local header's signature is gone
    testenv::writeFile(dir.file("b.zip"), bytes);
    auto zv = OpenFile(dir.file("b.zip"));
    FailureLog failures;
    failures.Attach(*zv);
    zv->TestFiles("*.*", kAllAttributes, "");
    EXPECT_EQ(failures.natives, (std::vector<int> { zneEntryDamaged }));
}

TEST_F(DamagedEntries, CompressedSizeRunningIntoTheDirectoryIsCut)
{
    const std::string data = Text(300);
    Entry e { "a.txt", data, 0 };
    // The claim reaches far past the end of the file. Clipped at the start of the directory, what
    // remains is exactly the stored data, so size and CRC match and the read succeeds.
    e.compSize = 1000000;
    e.uncompSize = static_cast<uint32_t>(data.size());
    auto zv = Open(Archive { { e } });
    plat::TMemoryStream m;
    zv->ExtractToStream("a.txt", m); // read up to the directory, not into it
    EXPECT_EQ(m.DataString(), data);
}

// Counts the writes an extraction makes.
class RecordingStream : public plat::TMemoryStream {
public:
    int64_t Write(const void* buffer, int64_t count) override
    {
        // Recorded before delegating, so the size counted is the one requested by the engine.
        largest = std::max(largest, count);
        ++writes;
        return plat::TMemoryStream::Write(buffer, count);
    }
    int64_t largest = 0;
    int writes = 0;
};

TEST_F(DamagedEntries, StoredEntriesGoOutIn65535BytePieces)
{
    // 200000 bytes are three pieces of 65535 (196605) and a last one of 3395, hence four writes.
    // The pattern repeats every 256 bytes, which does not divide 65535, so swapped pieces would
    // show in the comparison.
    std::string data(200000, '\0');
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>(i * 13);
    auto zv = Open(Archive { { Entry { "s.bin", data, 0 }, Entry { "d.bin", std::string(3 << 20, 'q') } } });
    RecordingStream m;
    zv->ExtractToStream("s.bin", m);
    EXPECT_EQ(m.DataString(), data);
    EXPECT_EQ(m.largest, 65535);
    EXPECT_EQ(m.writes, 4);
    RecordingStream d;
    zv->ExtractToStream("d.bin", d); // several 1 MiB chunks
    EXPECT_EQ(d.Size(), 3 << 20);
    EXPECT_EQ(d.largest, 1 << 20);
}

// Three stored entries whose middle one's local header holds another name than the directory:
// that entry alone fails, with a code and message of its own, in a test and an extraction;
// nothing is written under either name, and the others come out.
TEST_F(DamagedEntries, LocalNameOtherThanTheDirectorysFailsThatEntryAlone)
{
    struct Case {
        const char* what;
        // The name in the local header; the directory says b.txt in every case.
        std::string local;
    };
    const Case cases[] = {
        { "shorter", "b.tx" },
        { "longer", "b.txt.exe" },
        { "same length", "B.TXT" },
        { "outside the target", "../b.txt" },
        { "none", "" },
    };
    const std::string first = Text(20), middle = Text(30), last = Text(40);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string a = raw::Local("a.txt", first), b = raw::Local(c.local, middle),
                          z = raw::Local("z.txt", last);
        // Offsets are computed per case, because the length of the local name shifts everything
        // behind it.
        const auto bAt = static_cast<uint32_t>(a.size()), zAt = static_cast<uint32_t>(a.size() + b.size());
        const std::string directory = raw::Central("a.txt", first, 0) + raw::Central("b.txt", middle, bAt)
            + raw::Central("z.txt", last, zAt);
        testenv::writeFile(dir.file("names.zip"),
            a + b + z + directory
                + raw::End(
                    3, static_cast<uint32_t>(directory.size()), static_cast<uint32_t>(zAt + z.size())));
        // Start from an empty target, so files of the previous case cannot satisfy the checks.
        std::filesystem::remove_all(dir.file("out"));
        std::filesystem::create_directories(dir.file("out"));
        Vault zv = OpenFile(dir.file("names.zip"));
        // Both operations run on the same open archive, and the failed count is 1 after each, so
        // it does not add up across operations.
        for (const bool extract : { false, true }) {
            FailureLog log;
            log.Attach(*zv);
            if (extract)
                zv->ExtractFiles("*.*", kAllAttributes, "");
            else
                zv->TestFiles("*.*", kAllAttributes, "");
            EXPECT_EQ(log.names, std::vector<std::string> { "b.txt" });
            EXPECT_EQ(log.natives, std::vector<int> { zneLocalNameMismatch });
            // Stops here if the count is wrong, since the next check indexes the first message.
            ASSERT_EQ(log.messages.size(), 1u);
            EXPECT_NE(
                log.messages[0].find("The local header of \"b.txt\" names another file"), std::string::npos)
                << log.messages[0];
            EXPECT_EQ(zv->FailedEntryCount(), 1);
        }
        EXPECT_EQ(Out("a.txt"), first);
        EXPECT_EQ(Out("z.txt"), last);
        // Listing the parent folder, not just the target, also catches a file written through
        // "../b.txt".
        EXPECT_EQ(ListTree(dir.path()),
            (std::vector<std::string> { "names.zip", "out/", "out/a.txt", "out/z.txt" }));
    }
}

} // namespace
