// The entry writer driven through a fake engine context: the local header and data of one
// entry, read back by zlib and by the engine's own directory, the Zip64 decisions, names,
// attributes, cancel and refusals.

#include "ZipTestSupport.h"
#include "platform/fs/DosTime.h"
#include "platform/fs/FileStream.h"
#include "platform/fs/Stream.h"
#include "zip/ZVEngineContext.h"
#include "zip/ZVEntryWriter.h"
#include "zip/ZVException.h"
#include "zip/ZVVolumeNumberInfo.h"

#include "TestEnv.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <zlib.h>

namespace {

// The engine context as the writer sees it, with no component behind it. A test sets the plain
// fields before storing an entry; the overrides answer from them and record what the writer
// reports. The field cancelled is also set from within, by RetryAfterDiskFull and EntryPhase,
// after which Cancelled answers true.
class WriterContext : public TZVEngineContext {
public:
    const plat::TComponent* ErrorSource() const override { return nullptr; }
    void EntryProgress(const std::string&, TZVProcessOperation, double Share) override
    {
        shares.push_back(Share);
    }
    bool Cancelled() const override { return cancelled; }
    std::string EntryPassword() const override { return {}; }
    TZVPasswordAnswer AskPassword(const std::string&, std::string&) override
    {
        return TZVPasswordAnswer::paSkip;
    }
    bool RetryAfterDiskFull(int) override
    {
        ++diskFullAsked;
        // The counter is tested before it drops, so 2 gives the answers yes, yes, no. After that
        // it is below zero and further questions are refused too.
        if (diskFullRetries-- > 0)
            return true;
        cancelled = true; // as the component does when the policy gives up
        return false;
    }
    TZVVolumeNumberInfo& VolumeNumbers() override { return volume; }
    plat::TStream* OpenVolume(const TZVVolumeNumberInfo&) override { return nullptr; }
    plat::TStream* NextReadVolume() override { return nullptr; }
    int64_t VolumeSizeLimit(const TZVVolumeNumberInfo&) const override { return -1; }
    TZVEntryPolicy Policy() const override
    {
        return { .Zip64 = zip64, .UnicodeNameField = unicode, .OEMFileNames = true, .OpenCorrupted = true };
    }
    void EntryPhase(const std::string& Name, TZVProcessOperation, TZVProgressPhase Phase) override
    {
        phases.push_back(Phase);
        names.push_back(Name);
        if (cancelAtStart && Phase == TZVProgressPhase::ppStart)
            cancelled = true;
    }

    TZip64Mode zip64 = TZip64Mode::zmAuto;
    bool unicode = false;
    bool cancelled = false;
    bool cancelAtStart = false;
    int diskFullRetries = 0;
    int diskFullAsked = 0;
    std::vector<double> shares;
    std::vector<TZVProgressPhase> phases;
    std::vector<std::string> names;
    TZVVolumeNumberInfo volume;
};

// Mode 0 asks for stored data and other modes for deflate. The method goes into the item and its
// central header alike; the writer may still change it, as it does for an empty source.
TDirItem NewItem(const std::string& name, uint8_t mode)
{
    TDirItem item;
    item.Name = name;
    item.CompressionMode = mode;
    item.CompressionMethod = mode == 0 ? kMethodStored : kMethodDeflate;
    item.CentralDir.compMethod = item.CompressionMethod;
    item.CentralDir.signature = kCentralHeaderSignature;
    item.Modified = true;
    return item;
}

// Local header, name, extra field and data of the entry written at offset 0.
struct LocalEntry {
    TZVLocalHeader lh;
    std::string name, extra, data;
};

// Splits the bytes by the lengths in the header itself, so a wrong nameLength or extraLength
// shifts what follows and shows up in the checks. The entry has to start at offset 0; a caller
// with bytes in front of it cuts them off first.
LocalEntry ReadLocal(const std::string& bytes)
{
    LocalEntry e;
    e.lh.Load(reinterpret_cast<const uint8_t*>(bytes.data()));
    size_t at = TZVLocalHeader::kSize;
    e.name = bytes.substr(at, e.lh.nameLength);
    at += e.lh.nameLength;
    e.extra = bytes.substr(at, e.lh.extraLength);
    at += e.lh.extraLength;
    // Data takes the rest of the stream, so comparing its size with compSize also proves that
    // nothing follows the entry's data.
    e.data = bytes.substr(at);
    return e;
}

std::string RawInflate(const std::string& data)
{
    z_stream zs {};
    // Negative window bits make zlib expect raw deflate without its own header and trailer, which
    // is how a ZIP entry holds it.
    inflateInit2(&zs, -MAX_WBITS);
    std::string out;
    std::vector<uint8_t> buf(1 << 16);
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    zs.avail_in = static_cast<uInt>(data.size());
    int rc = Z_OK;
    // Complete data ends the loop with Z_STREAM_END. Data cut short ends it with Z_BUF_ERROR once
    // no input is left, so the loop can't hang and the check below reports it.
    while (rc == Z_OK) {
        zs.next_out = buf.data();
        zs.avail_out = static_cast<uInt>(buf.size());
        rc = inflate(&zs, Z_NO_FLUSH);
        out.append(reinterpret_cast<char*>(buf.data()), buf.size() - zs.avail_out);
    }
    EXPECT_EQ(rc, Z_STREAM_END);
    EXPECT_EQ(zs.avail_in, 0u) << "bytes after the end of the deflate stream";
    inflateEnd(&zs);
    return out;
}

uint32_t Crc(const std::string& s)
{
    return static_cast<uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(s.data()), static_cast<uInt>(s.size())));
}

class EntryWriterTest : public ::testing::Test {
protected:
    // Writes item from source data into out; answers StoreEntry's result.
    bool Store(TDirItem& item, const std::string& source, plat::TStream& out)
    {
        src.Clear();
        src.LoadFromString(source);
        item.MakeSource().Stream = &src;
        item.MakeSource().Position = 0;
        // The caller declares the size; it is not read from the stream. The Zip64 refusal further
        // down relies on this to claim a size that its stream does not have.
        item.CentralDir.unCompSize = static_cast<uint32_t>(source.size());
        TZVEntryWriter writer(ctx);
        return writer.StoreEntry(item, out);
    }
    WriterContext ctx;
    plat::TMemoryStream src;
};

TEST_F(EntryWriterTest, DataOfEveryModeInflatesBackWithTheHeaderDescribingIt)
{
    // Larger than one chunk at every mode, so sync-flushed chunks join into one raw stream.
    const std::string text = [] {
        std::string t;
        for (int i = 0; t.size() < 1700000; ++i)
            t += "line " + std::to_string(i) + " of some compressible text\n";
        return t;
    }();
    for (uint8_t mode : { 0, 1, 6, 9 }) {
        SCOPED_TRACE(int(mode));
        plat::TMemoryStream out;
        TDirItem item = NewItem("dir/text.txt", mode);
        ASSERT_TRUE(Store(item, text, out));
        const LocalEntry e = ReadLocal(out.DataString());
        EXPECT_EQ(e.lh.signature, kLocalHeaderSignature);
        EXPECT_EQ(e.name, "dir/text.txt");
        EXPECT_EQ(e.lh.versionNeeded, 20);
        EXPECT_EQ(e.lh.crc32, Crc(text));
        EXPECT_EQ(e.lh.unCompSize, text.size());
        EXPECT_EQ(e.lh.compSize, e.data.size());
        EXPECT_EQ(e.lh.compMethod, mode == 0 ? 0 : 8);
        EXPECT_EQ(mode == 0 ? e.data : RawInflate(e.data), text);
        // The directory entry says the same as the local header.
        EXPECT_EQ(item.CentralDir.crc32, e.lh.crc32);
        EXPECT_EQ(item.CentralDir.compSize, e.lh.compSize);
        EXPECT_EQ(item.CentralDir.unCompSize, e.lh.unCompSize);
        EXPECT_EQ(item.CentralDir.relOffsetLH, 0u);
        // In the ZIP format the high byte 3 names Unix as the host, which tells readers that the
        // upper half of the external attributes is a Unix mode. The low byte 0x1E is 30, for
        // version 3.0.
        EXPECT_EQ(item.CentralDir.versionMadeBy, 0x031E);
        EXPECT_EQ(item.CentralDir.extractVersion, 20);
        EXPECT_FALSE(item.bHugeFile);
    }
}

TEST_F(EntryWriterTest, EmptySourceAndFolderAreStoredWithoutData)
{
    plat::TMemoryStream out;
    TDirItem empty = NewItem("empty.txt", 6);
    ASSERT_TRUE(Store(empty, "", out));
    LocalEntry e = ReadLocal(out.DataString());
    // Mode 6 asked for deflate, yet an empty source falls back to method 0 in both headers. A
    // deflate stream of no bytes would still take room, and compSize would not be 0.
    EXPECT_EQ(e.lh.compMethod, 0);
    EXPECT_EQ(e.lh.crc32, 0u);
    EXPECT_EQ(e.lh.compSize, 0u);
    EXPECT_EQ(e.data, "");
    EXPECT_EQ(empty.CentralDir.compMethod, 0);

    plat::TMemoryStream out2;
    TDirItem folder = NewItem("folder/", 0);
    folder.CentralDir.externalAttr = plat::faDirectory;
    // The folder goes to StoreEntry directly, since Store would attach a source to it.
    TZVEntryWriter writer(ctx);
    ASSERT_TRUE(writer.StoreEntry(folder, out2));
    e = ReadLocal(out2.DataString());
    EXPECT_EQ(e.name, "folder/");
    EXPECT_EQ(e.data, "");
    EXPECT_EQ(e.lh.unCompSize, 0u);
}

TEST_F(EntryWriterTest, AlwaysZip64MarksSmallEntriesAndFillsTheLocalField)
{
    ctx.zip64 = TZip64Mode::zmAlways;
    plat::TMemoryStream out;
    // Four bytes in front move the entry to offset 4, so the offset checked below can't be
    // mistaken for a zero that was never filled in.
    out.WriteBuffer("stub", 4);
    TDirItem item = NewItem("a.bin", 1);
    const std::string data = ziptest::IncompressibleBytes(5000, 1);
    ASSERT_TRUE(Store(item, data, out));
    const LocalEntry e = ReadLocal(out.DataString().substr(4));
    EXPECT_EQ(e.lh.versionNeeded, 45);
    EXPECT_EQ(e.lh.compSize, kMarker32);
    EXPECT_EQ(e.lh.unCompSize, kMarker32);
    // Two bytes of identifier, two of length and two 8-byte sizes make 20, and the length counts
    // the 16 after it. The uncompressed size comes first. The offset is not here but in the
    // directory's Zip64 data.
    ASSERT_EQ(e.extra.size(), 20u);
    const auto* x = reinterpret_cast<const uint8_t*>(e.extra.data());
    EXPECT_EQ(GetLE16(x), kExtraZip64);
    EXPECT_EQ(GetLE16(x + 2), 16);
    EXPECT_EQ(GetLE64(x + 4), data.size());
    EXPECT_EQ(GetLE64(x + 12), e.data.size());
    EXPECT_TRUE(item.bHugeFile);
    // The offset 4 would fit in 32 bits, but in this mode it moves to the Zip64 data as well.
    EXPECT_EQ(item.CentralDir.relOffsetLH, kMarker32);
    EXPECT_EQ(item.Zip64ExtInfo.relOffsetLH, 4u);
    EXPECT_EQ(item.UncompressedSize(), data.size());
    EXPECT_EQ(item.CompressedSize(), e.data.size());
    EXPECT_EQ(RawInflate(e.data), data);
}

TEST_F(EntryWriterTest, DisabledZip64RefusesAHugeSourceBeforeWriting)
{
    ctx.zip64 = TZip64Mode::zmDisabled;
    plat::TMemoryStream out;
    TDirItem item = NewItem("huge.bin", 1);
    item.MakeSource().Stream = &src;
    // The size is only claimed, as the stream is empty. 0x100000000 is one more than 32 bits can
    // hold, so the 32-bit field carries the marker and the value sits in Zip64ExtInfo.
    item.CentralDir.unCompSize = kMarker32;
    item.Zip64ExtInfo.uncompSize = 0x100000000ULL;
    TZVEntryWriter writer(ctx);
    try {
        writer.StoreEntry(item, out);
        // FAIL records the failure and returns instead of throwing, so the catch below does not
        // swallow it.
        FAIL() << "no refusal";
    } catch (const EZVException& e) {
        EXPECT_EQ(e.NativeError(), zneZip64NeededBefore);
    }
    EXPECT_EQ(out.Size(), 0);
}

TEST_F(EntryWriterTest, NamesAreAsciiAsTheyAreElseUtf8WithTheFlag)
{
    struct Case {
        std::string name;
        bool utf8;
    } cases[] = { { "plain/name.txt", false }, { "Příliš žluťoučký kůň.txt", true }, { "日本語/€.txt", true },
        { "quote’s–dash", true } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plat::TMemoryStream out;
        TDirItem item = NewItem(c.name, 1);
        ASSERT_TRUE(Store(item, "x", out));
        const LocalEntry e = ReadLocal(out.DataString());
        EXPECT_EQ(e.name, c.name);
        EXPECT_EQ((e.lh.genPurposeFlag & kFlagUtf8) != 0, c.utf8);
        EXPECT_EQ((item.CentralDir.genPurposeFlag & kFlagUtf8) != 0, c.utf8);
    }
}

TEST_F(EntryWriterTest, UnicodeNameFieldGoesIntoBothHeadersOnce)
{
    ctx.unicode = true;
    plat::TMemoryStream out;
    TDirItem item = NewItem("žluť.txt", 1);
    ASSERT_TRUE(Store(item, "abc", out));
    // A retry of the same entry does not add a second field.
    plat::TMemoryStream again;
    ASSERT_TRUE(Store(item, "abc", again));
    const LocalEntry e = ReadLocal(again.DataString());
    // Four bytes of field header, four of signature, four of count and two for each UTF-16 unit: 4
    // + 8 + 16 = 28. The count at offset 8 is in units, not bytes, and the first unit follows at
    // offset 12.
    ASSERT_EQ(e.extra.size(), 4u + 8 + 2 * 8); // eight UTF-16 units
    const auto* x = reinterpret_cast<const uint8_t*>(e.extra.data());
    EXPECT_EQ(GetLE16(x), kExtraUnicodeName);
    EXPECT_EQ(e.extra.substr(4, 4), "NUCX");
    EXPECT_EQ(GetLE32(x + 8), 8u);
    EXPECT_EQ(GetLE16(x + 12), u'ž');
    ASSERT_EQ(item.ExtraFields.size(), 1u);
    EXPECT_EQ(item.ExtraFields[0].headerID, kExtraUnicodeName);
}

TEST_F(EntryWriterTest, CancelAtTheStartWritesNothing)
{
    ctx.cancelAtStart = true;
    plat::TMemoryStream out;
    TDirItem item = NewItem("a.txt", 1);
    EXPECT_FALSE(Store(item, "data", out));
    EXPECT_EQ(out.Size(), 0);
    EXPECT_EQ(src.Position(), 0) << "the source stream goes back where it was";
}

TEST_F(EntryWriterTest, FullDiskAsksThePolicyAndStopsWhenItGivesUp)
{
    // Data that does not shrink still gives about 100000 bytes at mode 1 and runs past the 50000
    // set for the disk. Compressible text might fit and never raise the question.
    const std::string data = ziptest::IncompressibleBytes(100000, 2);
    ziptest::LimitedDisk out(50000);
    ctx.diskFullRetries = 2;
    TDirItem item = NewItem("a.bin", 1);
    EXPECT_FALSE(Store(item, data, out));
    EXPECT_EQ(ctx.diskFullAsked, 3);
    EXPECT_TRUE(ctx.cancelled);
}

TEST_F(EntryWriterTest, MissingSourceFileAndOverlongPathAreRefused)
{
    testenv::TempDir dir;
    plat::TMemoryStream out;
    TDirItem item = NewItem("a.txt", 1);
    item.MakeSource().SrcFileName = dir.file("missing");
    // One writer serves both refusals and the final success, so a refusal must leave nothing in it
    // that spoils the next entry.
    TZVEntryWriter writer(ctx);
    try {
        writer.StoreEntry(item, out);
        FAIL();
    } catch (const EZVException& e) {
        EXPECT_EQ(e.NativeError(), zneCannotOpenSource);
    }
    // 5001 bytes is beyond the 4096 Linux allows for a path. It gets a code of its own instead of
    // failing as a file that can't be opened.
    item.MakeSource().SrcFileName = "/" + std::string(5000, 'a');
    try {
        writer.StoreEntry(item, out);
        FAIL();
    } catch (const EZVException& e) {
        EXPECT_EQ(e.NativeError(), zneNameTooLong);
    }
    // A path of 300 characters (over the old 260 limit) is fine.
    const std::string longer = dir.file(std::string(200, 'b')) + "/" + std::string(90, 'c');
    // The parts stay at 200 and 90 characters because common file systems limit a single name to
    // 255 bytes.
    std::filesystem::create_directories(dir.file(std::string(200, 'b')));
    testenv::writeFile(longer, "content");
    item.MakeSource().SrcFileName = longer;
    plat::TMemoryStream out2;
    ASSERT_TRUE(writer.StoreEntry(item, out2));
    // No size was declared for this item; 7 is the length of "content", found by the writer.
    EXPECT_EQ(ReadLocal(out2.DataString()).lh.unCompSize, 7u);
}

TEST(EntryWriterUnits, ShareModeFlags)
{
    // The modes are numbers, not separate bits: 0x30 is also 0x10 | 0x20, so they have to be
    // compared whole.
    EXPECT_EQ(ShareModeFlags(TZVFileShareMode::smShareExclusive), 0x10);
    EXPECT_EQ(ShareModeFlags(TZVFileShareMode::smShareDenyWrite), 0x20);
    EXPECT_EQ(ShareModeFlags(TZVFileShareMode::smShareDenyRead), 0x30);
    EXPECT_EQ(ShareModeFlags(TZVFileShareMode::smShareDenyNone), 0x40);
    EXPECT_EQ(ShareModeFlags(TZVFileShareMode::smShareCompat), 0);
}

TEST(EntryWriterUnits, AttributesCarryAUnixModeWithoutSpecialBits)
{
    struct Case {
        // The low 16 bits of attr hold DOS attributes, the high 16 a Unix mode. Without a mode one
        // is built: 0644 for a file, 0755 for a folder, less the write bits when read-only. A
        // given mode keeps its permission bits, so 0104755 becomes 0100755.
        uint32_t attr;
        bool folder;
        uint32_t mode;
    } cases[] = {
        { plat::faArchive, false, 0100644 }, { plat::faArchive | plat::faReadOnly, false, 0100444 },
        { plat::faDirectory, true, 0040755 }, { plat::faDirectory | plat::faReadOnly, true, 0040555 },
        { plat::faArchive | 0104755u << 16, false, 0100755 }, // setuid dropped
        { plat::faDirectory | 0041777u << 16, true, 0040777 }, // sticky dropped
        { 0000700u << 16, false, 0100700 }, // no type: a regular file
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attr);
        const uint32_t a = EntryAttributes(c.attr, c.folder);
        EXPECT_EQ(a >> 16, c.mode);
        EXPECT_EQ(a & 0xFFFF, c.attr & 0xFFFF);
    }
}

TEST(EntryWriterUnits, StoredNamesThatExtractionWouldRefuseAreRefused)
{
    // Two dots matter as a whole path part, not inside a longer one, so "..a/b" and "x/.../y"
    // pass. "c:" passes because no separator follows it. 65535 is the most a 16-bit name length
    // can hold.
    const std::string good[]
        = { "a", "a/b/c.txt", "a..b", "..a/b", "x/.../y", "d:e.txt", "c:", "a/b:c", std::string(65535, 'n') };
    for (const std::string& n : good)
        EXPECT_NO_THROW(CheckStoredName(n, nullptr)) << n.substr(0, 40);
    // The name with a zero byte is built with its length, 3, because a string made from the
    // literal alone would end at that byte.
    struct Bad {
        std::string name;
        int code;
    } bad[] = { { "", zneCannotCreateFile }, { "/etc/passwd", zneCannotCreateFile },
        { "../up", zneCannotCreateFile }, { "a/../../b", zneCannotCreateFile },
        { "a/..", zneCannotCreateFile }, { "C:/x", zneCannotCreateFile }, { "..\\x", zneCannotCreateFile },
        { std::string("a\0b", 3), zneCannotCreateFile }, { std::string(65536, 'n'), zneNameTooLong } };
    for (const Bad& b : bad) {
        try {
            CheckStoredName(b.name, nullptr);
            // ADD_FAILURE does not leave the loop, so the remaining names are still checked.
            ADD_FAILURE() << b.name.substr(0, 40);
        } catch (const EZVException& e) {
            EXPECT_EQ(e.NativeError(), b.code) << b.name.substr(0, 40);
        }
    }
}

} // namespace
