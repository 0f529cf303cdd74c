#include "NativeError.h"
#include "zip/ZVDirArray.h"
#include "zip/ZVException.h"

#include <gtest/gtest.h>

namespace {

TDirItem Item(const std::string& name)
{
    TDirItem d;
    d.Name = name;
    d.ExtraFields.push_back({ 0x1234, 3, { 1, 2, 3 } });
    return d;
}

void Fill(TZVDirArray& a, const std::vector<std::string>& names)
{
    a.SetCount(static_cast<int>(names.size()));
    for (size_t i = 0; i < names.size(); ++i)
        a.SetItem(static_cast<int>(i), Item(names[i]));
}

TEST(TZVDirArray, GrowsGeometrically)
{
    TZVDirArray a;
    a.SetCount(1);
    EXPECT_EQ(a.AllocItemCount(), 1000);
    a.SetCount(1001);
    EXPECT_EQ(a.AllocItemCount(), 3000);
    a.SetCount(3001);
    EXPECT_EQ(a.AllocItemCount(), 7000);
    TZVDirArray b;
    b.SetCount(50000);
    EXPECT_EQ(b.AllocItemCount(), 50000);
    b.SetCount(10);
    EXPECT_EQ(b.AllocItemCount(), 50000);
    b.SetCount(0);
    EXPECT_EQ(b.AllocItemCount(), 0);
}

TEST(TZVDirArray, ShrinkingKeepsSlots)
{
    TZVDirArray a;
    Fill(a, { "a", "b", "c" });
    a.SetCount(1);
    a.SetCount(3);
    EXPECT_EQ(a.GetItem(2).Name, "c");
}

TEST(TZVDirArray, FindsNamesAfterDeletes)
{
    TZVDirArray a;
    Fill(a, { "A.txt", "b.txt", "Dup", "c.txt", "dup" });
    int no = -1;
    EXPECT_TRUE(a.FileExists("A.txt", no));
    EXPECT_EQ(no, 0);
    EXPECT_FALSE(a.FileExists("a.TXT", no));
    EXPECT_TRUE(a.FileExists("Dup", no));
    EXPECT_EQ(no, 2);
    EXPECT_TRUE(a.FileExists("dup", no));
    EXPECT_EQ(no, 4);
    a.DeleteItem(1);
    EXPECT_EQ(a.Count(), 4);
    EXPECT_TRUE(a.FileExists("c.txt", no));
    EXPECT_EQ(no, 2);
    a.DeleteItem(1); // "Dup"
    EXPECT_FALSE(a.FileExists("Dup", no));
    EXPECT_TRUE(a.FileExists("dup", no));
    EXPECT_EQ(no, 2);
    EXPECT_EQ(a.GetItem(2).Name, "dup");
}

TEST(TZVDirArray, ACopyAndABatchDeleteKeepTheNameIndex)
{
    TZVDirArray a;
    Fill(a, { "A.txt", "b.txt", "Dup", "c.txt", "dup", "Dup" });
    int no = -1;
    ASSERT_TRUE(a.FileExists("b.txt", no)); // the index is built before the copy
    TZVDirArray b;
    b.Assign(a);
    EXPECT_TRUE(b.FileExists("Dup", no));
    EXPECT_EQ(no, 2) << "of equal names the first is found";
    EXPECT_TRUE(b.FileExists("dup", no));
    EXPECT_EQ(no, 4);
    b.SetItemName(1, "B2.txt");
    EXPECT_FALSE(b.FileExists("b.txt", no));
    EXPECT_FALSE(b.FileExists("b2.txt", no));
    EXPECT_TRUE(a.FileExists("b.txt", no)) << "the original keeps its names";

    a.DeleteItems({ false, true, true, false, false, false });
    ASSERT_EQ(a.Count(), 4);
    EXPECT_EQ(a.GetItem(2).Name, "dup");
    EXPECT_FALSE(a.FileExists("b.txt", no));
    EXPECT_TRUE(a.FileExists("c.txt", no));
    EXPECT_EQ(no, 1);
    EXPECT_FALSE(a.FileExists("C.TXT", no));
    EXPECT_TRUE(a.FileExists("dup", no));
    EXPECT_EQ(no, 2);
    EXPECT_TRUE(a.FileExists("Dup", no));
    EXPECT_EQ(no, 3);
    a.SetItemName(2, "last"); // keys and entries stay aligned
    EXPECT_TRUE(a.FileExists("last", no));
    EXPECT_EQ(no, 2);
    EXPECT_FALSE(a.FileExists("LAST", no));
    a.SetCount(5);
    a.SetItem(4, Item("new"));
    EXPECT_TRUE(a.FileExists("new", no));
    EXPECT_EQ(no, 4);
}

// Names match as the file system's do: exactly, letter case included.
TEST(TZVDirArray, NamesDifferingInCaseAreDifferentEntries)
{
    TZVDirArray a;
    Fill(a, { "README", "readme", "ÉCOLE.txt", "école.txt" });
    int no = -1;
    const std::pair<const char*, int> lookups[] = { { "README", 0 }, { "readme", 1 }, { "ReadMe", -1 },
        { "ÉCOLE.txt", 2 }, { "école.txt", 3 }, { "ÉcOlE.TxT", -1 }, { "École.txt", -1 } };
    for (const auto& [name, index] : lookups) {
        EXPECT_EQ(a.FileExists(name, no), index >= 0) << name;
        EXPECT_EQ(no, index) << name;
    }
    // Renaming one twin to the other's name in another case is a free name.
    a.SetItemName(1, "ReadMe");
    EXPECT_TRUE(a.FileExists("ReadMe", no));
    EXPECT_EQ(no, 1);
    EXPECT_FALSE(a.FileExists("readme", no));
    EXPECT_TRUE(a.FileExists("README", no));
    EXPECT_EQ(no, 0);
}

TEST(TZVDirArray, RenamingRules)
{
    TZVDirArray a;
    Fill(a, { "one", "two" });
    a.SetItemName(1, "one"); // a name used by another entry is allowed
    int no = -1;
    EXPECT_TRUE(a.FileExists("one", no));
    EXPECT_EQ(no, 0);
    a.SetItemName(0, "first");
    EXPECT_TRUE(a.FileExists("one", no));
    EXPECT_EQ(no, 1);
    a.GetItemPtr(0).Name = "one"; // now entry 0's name belongs to index 1
    EXPECT_EQ(NativeOf([&] { a.SetItemName(0, "x"); }), zneNameTaken);
}

TEST(TZVDirArray, RangeErrors)
{
    TZVDirArray a;
    Fill(a, { "a" });
    EXPECT_EQ(NativeOf([&] { a.SetItem(1, Item("x")); }), zneSetItemIndex);
    EXPECT_EQ(NativeOf([&] { a.GetItem(-1); }), zneGetItemIndex);
    EXPECT_EQ(NativeOf([&] { a.GetItemPtr(1); }), zneGetItemPtrIndex);
    EXPECT_EQ(NativeOf([&] { a.DeleteItem(5); }), zneDeleteItemIndex);
    EXPECT_EQ(a.GetItem(0).Name, "a");
    a.SetCount(4);
    EXPECT_EQ(NativeOf([&] { a.SetItem(3, Item("x")); }), zneNameKeyGap);
}

TEST(TZVDirArray, AssignCopiesBuffers)
{
    TZVDirArray a;
    Fill(a, { "x", "y" });
    auto b = std::make_unique<TZVDirArray>();
    b->Assign(a);
    b->GetItemPtr(0).ExtraFields[0].pData[0] = 99;
    EXPECT_EQ(a.GetItem(0).ExtraFields[0].pData[0], 1);
    a.Clear();
    EXPECT_EQ(b->GetItem(1).ExtraFields[0].pData, (std::basic_string<uint8_t> { 1, 2, 3 }));
    int no = -1;
    EXPECT_TRUE(b->FileExists("y", no));
    TZVDirArray c;
    Fill(c, { "z" });
    c.Append(*b);
    EXPECT_TRUE(c.FileExists("y", no));
    EXPECT_EQ(no, 2);
    c.GetItemPtr(1).Tagged = true;
    c.ClearTags();
    EXPECT_FALSE(c.GetItem(1).Tagged);
}

} // namespace

// A loaded directory keys its entries by their names only when a name is first looked up: every
// lookup, copy, rename, resize and delete answers as with keys given entry by entry.
TEST(TZVDirArray, NamesKeyedAtOnceAnswerAsNamesKeyedOneByOne)
{
    const std::vector<std::string> names { "A.txt", "b.txt", "Dup", "c.txt", "dup", "Dup" };
    for (const bool atOnce : { false, true }) {
        SCOPED_TRACE(atOnce ? "keyed at once" : "keyed one by one");
        auto load = [&](TZVDirArray& a) {
            a.SetCount(static_cast<int>(names.size()));
            for (size_t i = 0; i < names.size(); ++i) {
                a.GetItemPtr(static_cast<int>(i)).Name = names[i];
                if (!atOnce)
                    a.SetNameKey(static_cast<int>(i), names[i]);
            }
            if (atOnce)
                a.KeyItemNames();
        };
        auto found = [](TZVDirArray& a, const std::string& name) {
            int no = -1;
            return a.FileExists(name, no) ? no : -1;
        };
        TZVDirArray a;
        load(a);
        EXPECT_EQ(found(a, "Dup"), 2) << "of equal names the first is found";
        EXPECT_EQ(found(a, "dup"), 4);
        EXPECT_EQ(found(a, "DUP"), -1);

        // A copy taken before any lookup, then a batch delete and a rename in it.
        TZVDirArray b;
        load(b);
        TZVDirArray c;
        c.Assign(b);
        c.DeleteItems({ false, true, true, false, false, false });
        ASSERT_EQ(c.Count(), 4);
        EXPECT_EQ(found(c, "b.txt"), -1);
        EXPECT_EQ(found(c, "c.txt"), 1);
        EXPECT_EQ(found(c, "dup"), 2);
        EXPECT_EQ(found(c, "Dup"), 3);
        c.SetItemName(2, "last");
        EXPECT_EQ(found(c, "last"), 2);
        EXPECT_EQ(found(c, "dup"), -1);
        EXPECT_EQ(found(b, "b.txt"), 1) << "the original keeps its names";

        // A batch delete before any lookup, then a resize and a new entry.
        TZVDirArray d;
        load(d);
        d.DeleteItems({ true, false, false, false, false, false });
        EXPECT_EQ(found(d, "A.txt"), -1);
        EXPECT_EQ(found(d, "b.txt"), 0);
        d.SetCount(d.Count() + 1);
        d.SetItem(d.Count() - 1, Item("new"));
        EXPECT_EQ(found(d, "new"), 5);
        d.SetItemName(5, "newer");
        EXPECT_EQ(found(d, "newer"), 5);
        EXPECT_EQ(found(d, "new"), -1);

        // A single delete, and a resize that leaves a gap in the keys.
        TZVDirArray e;
        load(e);
        e.DeleteItem(0);
        EXPECT_EQ(found(e, "Dup"), 1);
        e.SetCount(e.Count() + 2);
        EXPECT_EQ(NativeOf([&] { e.SetItem(e.Count() - 1, Item("x")); }), zneNameKeyGap);
    }
}

// A loaded entry whose name reads as its bytes keeps them once; renamed, or its name replaced
// by one from its extra fields, it still answers the bytes the archive holds.
TEST(TZVDirArray, BytesKeptOnceStayTheArchivesAfterARename)
{
    TZVDirArray a;
    a.SetCount(2);
    for (int i = 0; i < 2; ++i) {
        TDirItem& item = a.GetItemPtr(i);
        item.Name = i == 0 ? "plain.txt" : "other.txt";
        item.StoredAsName = true;
    }
    a.KeyItemNames();
    EXPECT_EQ(a.GetItemPtr(0).StoredBytes(), "plain.txt");
    a.SetItemName(0, "renamed.txt");
    EXPECT_EQ(a.GetItemPtr(0).Name, "renamed.txt");
    EXPECT_EQ(a.GetItemPtr(0).StoredBytes(), "plain.txt");
    // A copy keeps them too.
    TZVDirArray b;
    b.Assign(a);
    EXPECT_EQ(b.GetItemPtr(0).StoredBytes(), "plain.txt");
    EXPECT_EQ(b.GetItemPtr(1).StoredBytes(), "other.txt");
    int no = -1;
    EXPECT_TRUE(b.FileExists("renamed.txt", no));
    EXPECT_EQ(no, 0);
}
