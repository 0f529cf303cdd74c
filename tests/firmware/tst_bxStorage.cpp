// The stored-file component: item format, names, extraction, ratios and damaged length fields.
#include "firmware/bxStorage.h"

#include "platform/classes/LocaleText.h"
#include "platform/fs/FileSystem.h"
#include "platform/fs/ZCompressionStream.h"
#include "platform/fs/ZDecompressionStream.h"

#include "TestEnv.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <random>
#include <sys/stat.h>

namespace {

// The same n and seed give the same content again, so tests rebuild the expected bytes instead of
// keeping a copy. Another seed gives different content of the same kind.
std::string bytes(size_t n, unsigned seed = 7)
{
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (char& c : s)
        c = static_cast<char>(rng() % 7); // compressible, every run the same
    return s;
}

// Reading goes through SaveToStream, so it fires the item's save events and throws when the stored
// data is damaged.
std::string contentOf(TbxStoredItem& item)
{
    plat::TMemoryStream out;
    item.SaveToStream(out);
    return out.DataString();
}

// The file name is accepted only while the storage is loading, hence the BeginLoading and
// EndLoading pair around it. The file size needs no such step, since LoadFromStream sets it. The
// storage keeps the item, so the pointer must not outlive the storage.
TbxStoredItem* addItem(TbxStorage& storage, const std::string& name, const std::string& content)
{
    TbxStoredItem* item = storage.StoredItems().Add();
    item->SetName(name);
    plat::TMemoryStream in;
    in.LoadFromString(content);
    item->LoadFromStream(&in);
    storage.BeginLoading();
    item->SetFileName(name);
    storage.EndLoading();
    return item;
}

// A zlib stream of the 32-bit size field n followed by content, as a "StoredItem" would hold it.
std::string zlibItem(int32_t n, const std::string& content)
{
    plat::TMemoryStream out;
    {
        // The inner block ends the compressor before the output is read. The size field n is
        // written as given and need not match the content, which is how the damaged cases are
        // made.
        plat::TZCompressionStream z(out, -1);
        const uint32_t u = static_cast<uint32_t>(n);
        // Shifting writes the lowest byte first on any host: 2000 is 0x7D0 and becomes D0 07 00
        // 00, and -1 becomes four FF bytes.
        const char head[4] = { static_cast<char>(u), static_cast<char>(u >> 8), static_cast<char>(u >> 16),
            static_cast<char>(u >> 24) };
        z.WriteBuffer(head, 4);
        z.WriteBuffer(content.data(), static_cast<int64_t>(content.size()));
        z.Finish();
    }
    return out.DataString();
}

// Puts raw stored bytes into an item through its "StoredItem" property.
void setStoredBytes(TbxStoredItem& item, const std::string& stored)
{
    plat::TMemoryStream prop;
    const uint32_t m = static_cast<uint32_t>(stored.size());
    const char head[4] = { static_cast<char>(m), static_cast<char>(m >> 8), static_cast<char>(m >> 16),
        static_cast<char>(m >> 24) };
    prop.WriteBuffer(head, 4);
    prop.WriteBuffer(stored.data(), static_cast<int64_t>(stored.size()));
    // Writing leaves the position at the end, so the stream is rewound before the item reads the
    // length and the bytes.
    prop.SetPosition(0);
    item.ReadStoredItem(prop, prop.Size());
}

std::string packed(TbxStorage& storage)
{
    plat::TMemoryStream out;
    storage.WriteStoredData(out);
    return out.DataString();
}

// Offset of the M field of the first "StoredItem" in packed data.
size_t firstMOffset(const std::string& data)
{
    // The data must hold a stored item with content, since an empty one writes no such property. A
    // match at offset 40 gives 55, which is 15 bytes further on.
    const size_t at = data.find("StoredItem");
    return at + 10 + 1 + 4; // name, type byte, property length
}

void expectThrowsWith(const std::function<void()>& f, const std::string& text)
{
    try {
        f();
        // This is reached only when f returns normally. ADD_FAILURE records the failure without
        // throwing, so the handler below does not see it.
        ADD_FAILURE() << "no exception; expected one with: " << text;
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find(text), std::string::npos) << e.what();
    }
}

struct EdgeCase {
    const char* name;
    std::function<void(testenv::TempDir& dir)> check;
};

// Each check gets a fresh temporary folder, so files written by one case cannot affect the next.
const EdgeCase edgeCases[] = {
    { "empty stream leaves the item empty, keeps FileSize and writes no StoredItem",
        [](testenv::TempDir&) {
            TbxStorage s(nullptr);
            TbxStoredItem* item = addItem(s, "a", "hello");
            plat::TMemoryStream empty;
            item->LoadFromStream(&empty);
            EXPECT_EQ(item->Size(), 0);
            // The empty stream clears the stored bytes but not the size remembered from "hello",
            // which is 5.
            EXPECT_EQ(item->FileSize(), 5);
            EXPECT_EQ(contentOf(*item), "");
            EXPECT_EQ(packed(s).find("StoredItem"), std::string::npos);
            // A null stream is accepted and acts like an empty one.
            item->LoadFromStream(nullptr);
            EXPECT_EQ(item->Size(), 0);
        } },
    { "N = 0 writes nothing",
        [](testenv::TempDir&) {
            TbxStorage s(nullptr);
            TbxStoredItem* item = s.StoredItems().Add();
            setStoredBytes(*item, zlibItem(0, ""));
            plat::TMemoryStream out;
            out.LoadFromString("keep");
            // The position is put after "keep", so any byte the item wrote would lengthen the
            // text.
            out.SetPosition(4);
            item->SaveToStream(out);
            EXPECT_EQ(out.DataString(), "keep");
        } },
    { "AsStream twice: the same stream at 0, Size equals FileSize",
        [](testenv::TempDir&) {
            TbxStorage s(nullptr);
            TbxStoredItem* item = addItem(s, "a", bytes(3000));
            // Content of only seven different byte values compresses well, so the stored size
            // starts below the file size. AsStream then turns the item into its uncompressed form,
            // where the two are equal.
            EXPECT_LT(item->Size(), item->FileSize());
            plat::TStream& first = item->AsStream();
            char c[10];
            // Reading ten bytes moves the position, so the later check for 0 proves that the
            // second call rewinds.
            first.ReadBuffer(c, 10);
            plat::TStream& second = item->AsStream();
            EXPECT_EQ(&first, &second);
            EXPECT_EQ(second.Position(), 0);
            EXPECT_EQ(item->Compression(), TCompressionLevel::clNone);
            EXPECT_EQ(item->Size(), item->FileSize());
            EXPECT_EQ(contentOf(*item), bytes(3000));
        } },
    { "ItemByName ignores letter case",
        [](testenv::TempDir&) {
            TbxStorage s(nullptr);
            TbxStoredItem* item = addItem(s, "BLSm644p.hex", "x");
            addItem(s, "BLSm1284p.hex", "y");
            EXPECT_EQ(s.ItemByName("blsm644P.HEX"), item);
            EXPECT_EQ(s.ItemByFileName("BLSM644P.hex"), item);
            EXPECT_EQ(s.ItemByName("BLSm328P.hex"), nullptr);
            TbxStoredItem* accented = addItem(s, "Zählwerk.bin", "z");
            // The comparison folds letters beyond ASCII too, here ä and Ä.
            EXPECT_EQ(s.ItemByName("ZÄHLWERK.BIN"), accented);
            // Four items are not present: the failed look-ups add nothing, so the storage holds
            // three and index 3 is the first one past the end. A bad index answers null here,
            // while Items() throws.
            EXPECT_EQ(s.ItemByIndex(3), nullptr);
            EXPECT_EQ(s.ItemByIndex(-1), nullptr);
        } },
    { "a rename in another letter case keeps the old spelling",
        [](testenv::TempDir&) {
            TbxStorage s(nullptr);
            TbxStoredItem* item = addItem(s, "TESSALY.bin", "x");
            item->SetName("tessaly.BIN");
            EXPECT_EQ(item->Name(), "TESSALY.bin");
        } },
    { "Duplicated stored item name",
        [](testenv::TempDir&) {
            TbxStorage s(nullptr);
            addItem(s, "Firmware.bin", "x");
            TbxStoredItem* other = addItem(s, "other", "y");
            // The comparison ignores letter case here as well. The refused rename must leave the
            // old name in place.
            expectThrowsWith([&] { other->SetName("FIRMWARE.BIN"); }, "Duplicated stored item name");
            EXPECT_EQ(other->Name(), "other");
        } },
    { "ExtractTo with one CanExtract False writes the others and answers True",
        [](testenv::TempDir& dir) {
            TbxStorage s(nullptr);
            addItem(s, "one.bin", "1");
            addItem(s, "two.bin", "22");
            addItem(s, "three.bin", "333");
            std::vector<std::string> after;
            // The handler answers through the reference can, once for each item; a refused item
            // counts as skipped, not as failed.
            s.OnBeforeExtract
                = [](plat::TObject*, std::string&, std::string& name, bool& can) { can = name != "two.bin"; };
            s.OnAfterExtract
                = [&](plat::TObject*, const std::string&, const std::string& name) { after.push_back(name); };
            // Neither folder exists yet, so ExtractTo has to create both levels.
            const std::string out = dir.file("new/sub");
            EXPECT_TRUE(s.ExtractTo(out));
            EXPECT_EQ(after, (std::vector<std::string> { "one.bin", "three.bin" }));
            EXPECT_EQ(testenv::readFile(out + "/one.bin"), "1");
            EXPECT_EQ(testenv::readFile(out + "/three.bin"), "333");
            EXPECT_FALSE(plat::FileExists(out + "/two.bin"));
        } },
    { "ExtractTo into a folder that cannot be created fails each item",
        [](testenv::TempDir& dir) {
            TbxStorage s(nullptr);
            addItem(s, "one.bin", "1");
            addItem(s, "two.bin", "22");
            // A plain file stands where the parent folder would have to be, so creating the folder
            // fails whatever the user's rights are.
            testenv::writeFile(dir.file("plain"), "a file, not a folder");
            std::vector<std::string> errors;
            s.OnExtractError = [&](plat::TObject*, const std::string& path, const std::string& name) {
                errors.push_back(path + "|" + name);
            };
            const std::string out = dir.file("plain/sub");
            EXPECT_FALSE(s.ExtractTo(out));
            // The first failure does not end the run: each item reports its own error, with the
            // target folder and the item's name.
            EXPECT_EQ(errors, (std::vector<std::string> { out + "|one.bin", out + "|two.bin" }));
        } },
    { "ratio texts",
        [](testenv::TempDir&) {
            TbxStorage s(nullptr);
            // With no items there is no original size to divide by, and the text is a plain 100%
            // without decimals.
            EXPECT_EQ(s.Ratio(), "100%");
            TbxStoredItem* empty = s.StoredItems().Add();
            EXPECT_EQ(empty->Ratio(), "100%");
            TbxStoredItem* a = addItem(s, "a", bytes(1000));
            TbxStoredItem* b = addItem(s, "b", bytes(3000, 9));
            char text[32];
            // The ratio is the stored size as a percentage of the original: 250 stored bytes of
            // 1000 would give 25.00. The decimal point is then replaced by the platform's
            // separator.
            std::snprintf(text, sizeof text, "%.2f", a->Size() * 100.0 / 1000);
            std::string want = text;
            want.replace(want.find('.'), 1, plat::DecimalSeparator());
            EXPECT_EQ(a->Ratio(), want + "%");
            // The storage's ratio comes from the summed sizes, not from the mean of the item
            // ratios. With 250 of 1000 and 1500 of 3000 it would be 43.75, while the mean would be
            // 37.50.
            std::snprintf(text, sizeof text, "%.2f", (a->Size() + b->Size()) * 100.0 / 4000);
            want = text;
            want.replace(want.find('.'), 1, plat::DecimalSeparator());
            EXPECT_EQ(s.Ratio(), want + "%");
            EXPECT_EQ(s.OriginalSize(), 4000);
            EXPECT_EQ(s.Size(), a->Size() + b->Size());
            b->SetCompression(TCompressionLevel::clNone);
            // Uncompressed, the item takes exactly its 3000 bytes, and the decimals stay because
            // there is a size to divide by.
            EXPECT_EQ(b->Ratio(), "100" + plat::DecimalSeparator() + "00%");
        } },
    { "M too large or too small is refused and the items stay",
        [](testenv::TempDir&) {
            TbxStorage src(nullptr);
            addItem(src, "a", bytes(500));
            const std::string good = packed(src);
            const size_t at = firstMOffset(good);
            const uint32_t real = static_cast<uint32_t>(src.ItemByIndex(0)->Size());
            // The values are one too many, one too few, the largest signed 32-bit number, and a
            // pattern that reads as -1 when signed.
            for (uint32_t m : { real + 1, real - 1, 0x7FFFFFFFu, 0xFFFFFFFFu }) {
                SCOPED_TRACE(m);
                std::string bad = good;
                for (int i = 0; i < 4; ++i)
                    bad[at + static_cast<size_t>(i)] = static_cast<char>(m >> (8 * i));
                TbxStorage s(nullptr);
                // The storage already holds an item, so a refused read that cleared the list first
                // would be noticed.
                addItem(s, "kept", "still here");
                expectThrowsWith(
                    [&] { s.ReadStoredData(reinterpret_cast<const uint8_t*>(bad.data()), bad.size()); },
                    "length field");
                ASSERT_EQ(s.StoredItems().Count(), 1);
                EXPECT_EQ(contentOf(*s.ItemByIndex(0)), "still here");
            }
            // The undamaged data goes through the same call, which shows that the changed length
            // alone caused the refusals.
            TbxStorage ok(nullptr);
            ok.ReadStoredData(reinterpret_cast<const uint8_t*>(good.data()), good.size());
            EXPECT_EQ(contentOf(*ok.ItemByName("a")), bytes(500));
        } },
    { "N too large or too small is refused and the file is not touched",
        [](testenv::TempDir& dir) {
            // The content is ten bytes long, so 11 claims one too many, 9 one too few, and -1 is
            // no valid size.
            for (int32_t n : { 11, 9, -1 }) {
                SCOPED_TRACE(n);
                TbxStorage s(nullptr);
                TbxStoredItem* item = s.StoredItems().Add();
                setStoredBytes(*item, zlibItem(n, "0123456789"));
                expectThrowsWith([&] { contentOf(*item); }, "size field");
                testenv::writeFile(dir.file("old.bin"), "old content");
                // The size must be checked before the target file is changed, or the old content
                // would be lost to a failed save.
                EXPECT_THROW(item->SaveToFile(dir.file("old.bin")), EbxStorageError);
                EXPECT_EQ(testenv::readFile(dir.file("old.bin")), "old content");
            }
        } },
    { "damaged or cut zlib data raises the decompression error",
        [](testenv::TempDir&) {
            TbxStorage s(nullptr);
            TbxStoredItem* item = s.StoredItems().Add();
            const std::string whole = zlibItem(2000, bytes(2000));
            // Half of the stream still begins with a valid header, so the error appears only when
            // the data runs out.
            setStoredBytes(*item, whole.substr(0, whole.size() / 2));
            EXPECT_THROW(contentOf(*item), plat::EZDecompressionError);
            // 78 9C is a valid zlib header. The low bits of the following FF select the reserved
            // deflate block type, so decompression fails at the first block.
            setStoredBytes(*item, std::string("\x78\x9C\xFF\xFF\xFF\xFF", 6));
            EXPECT_THROW(contentOf(*item), plat::EZDecompressionError);
        } },
};

} // namespace

TEST(bxStorage, EdgeCases)
{
    for (const EdgeCase& c : edgeCases) {
        // The trace adds the case's name to a failure. An ASSERT inside a check leaves only that
        // check, so the remaining cases still run.
        SCOPED_TRACE(c.name);
        testenv::TempDir dir;
        c.check(dir);
    }
}

TEST(bxStorage, ItemFormatAndEvents)
{
    TbxStorage s(nullptr);
    EXPECT_EQ(s.Version(), "1.21");
    TbxStoredItem* item = s.StoredItems().Add();
    EXPECT_EQ(item->Name(), "bxStoredItem1");
    EXPECT_EQ(s.StoredItems().Add()->Name(), "bxStoredItem2");
    s.StoredItems().Delete(0);
    // A new item takes the lowest free number: deleting the first item frees 1, so the next name
    // is bxStoredItem1 although 2 is still in use.
    EXPECT_EQ(s.StoredItems().Add()->Name(), "bxStoredItem1");
    // The old pointer belonged to the deleted item, so it is fetched again; index 0 now holds
    // bxStoredItem2.
    item = s.StoredItems().Items(0);

    std::vector<std::string> events;
    item->OnBeforeLoad = [&](plat::TObject*, plat::TStream* st) {
        events.push_back("beforeLoad@" + std::to_string(st->Position()));
    };
    item->OnAfterLoad = [&](plat::TObject*) { events.push_back("afterLoad"); };
    item->OnBeforeSave = [&](plat::TObject*, plat::TStream*) { events.push_back("beforeSave"); };
    item->OnAfterSave = [&](plat::TObject*) { events.push_back("afterSave"); };
    plat::TMemoryStream in;
    in.LoadFromString(bytes(777));
    // Loading must rewind the source: the event reports position 0 instead of 100, and all 777
    // bytes arrive.
    in.SetPosition(100);
    item->LoadFromStream(&in);
    EXPECT_EQ(contentOf(*item), bytes(777));
    EXPECT_EQ(events, (std::vector<std::string> { "beforeLoad@0", "afterLoad", "beforeSave", "afterSave" }));

    // Stored bytes: one zlib stream of N (little-endian) and the file bytes.
    plat::TMemoryStream stored;
    item->WriteStoredItem(stored);
    const std::string prop = stored.DataString();
    ASSERT_GT(prop.size(), 4u);
    // Two bytes of the length field are enough here, because the stored size of 777 source bytes
    // stays far below 65536.
    EXPECT_EQ(static_cast<uint8_t>(prop[0]) | static_cast<uint8_t>(prop[1]) << 8, item->Size());
    // The first four bytes are the length; the zlib stream begins right after them.
    stored.SetPosition(4);
    plat::TZDecompressionStream z(stored);
    // The buffer is larger than the expected 781 bytes, four for the size and 777 of content, so
    // surplus output would show up.
    std::string inflated(800, '\0');
    inflated.resize(static_cast<size_t>(z.Read(inflated.data(), 800)));
    // 777 is 0x309, stored lowest byte first as 09 03 00 00.
    EXPECT_EQ(inflated.substr(0, 4), std::string("\x09\x03\x00\x00", 4));
    EXPECT_EQ(inflated.substr(4), bytes(777));

    // Each level reads back its own content; clNone keeps the bytes as they are.
    for (TCompressionLevel level : { TCompressionLevel::clNone, TCompressionLevel::clFastest,
             TCompressionLevel::clMax, TCompressionLevel::clDefault }) {
        // Each change converts what the previous level left, so the content has to survive going
        // from raw to packed and between packed levels.
        item->SetCompression(level);
        EXPECT_EQ(contentOf(*item), bytes(777));
    }
    item->SetCompression(TCompressionLevel::clNone);
    // The raw form has no size field in front, so the size is 777 and not 781.
    EXPECT_EQ(item->Size(), 777);

    // FileName and FileSize take values only while loading.
    item->SetFileName("ignored.bin");
    item->SetFileSize(5);
    EXPECT_EQ(item->FileName(), "");
    EXPECT_EQ(item->FileSize(), 777);
}

TEST(bxStorage, AssignCopiesTagAndReadableBytes)
{
    TbxStorage a(nullptr), b(nullptr);
    TbxStoredItem* src = addItem(a, "src", bytes(400));
    src->Tag = 42;
    // The second item is stored raw, so the copy is tested from both a compressed and an
    // uncompressed source.
    addItem(a, "raw", "plain")->SetCompression(TCompressionLevel::clNone);
    b.SetStoredItems(a.StoredItems());
    ASSERT_EQ(b.StoredItems().Count(), 2);
    EXPECT_EQ(b.ItemByIndex(0)->Name(), "bxStoredItem1"); // names are not copied
    EXPECT_EQ(b.ItemByIndex(0)->Tag, 42);
    EXPECT_EQ(contentOf(*b.ItemByIndex(0)), bytes(400));
    EXPECT_EQ(contentOf(*b.ItemByIndex(1)), "plain");
    plat::TObject notAnItem;
    EXPECT_THROW(b.ItemByIndex(0)->Assign(&notAnItem), plat::Exception);
    // Only indexes 0 and 1 exist. Items() throws for a bad index, so callers that want null must
    // use ItemByIndex.
    EXPECT_THROW(b.StoredItems().Items(5), plat::Exception);
    EXPECT_EQ(b.StoredItems().GetAttr(0), "Name");
    EXPECT_EQ(b.StoredItems().GetItemAttr(0, 1), "bxStoredItem2");
}

TEST(bxStorage, FilesRoundTrip)
{
    testenv::TempDir dir;
    const std::string original = bytes(10000, 3);
    testenv::writeFile(dir.file("source.dat"), original);
    TbxStorage s(nullptr);
    TbxStoredItem* item = s.StoredItems().Add();
    item->LoadFromFile(dir.file("source.dat"));
    // Only the last part of the path is kept, without the folder.
    EXPECT_EQ(item->FileName(), "source.dat");
    EXPECT_EQ(item->FileSize(), 10000);
    item->SaveToFile(dir.file("copy.dat"));
    EXPECT_EQ(testenv::readFile(dir.file("copy.dat")), original);
    EXPECT_THROW(item->LoadFromFile(dir.file("missing.dat")), plat::EStreamError);
    // Saving a single item does not create missing folders, unlike ExtractTo.
    EXPECT_THROW(item->SaveToFile(dir.file("no/such/folder/x")), plat::EStreamError);
}
