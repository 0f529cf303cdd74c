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
    EXPECT_TRUE(a.FileExists("a.TXT", no));
    EXPECT_EQ(no, 0);
    EXPECT_TRUE(a.FileExists("DUP", no));
    EXPECT_EQ(no, 2);
    a.DeleteItem(1);
    EXPECT_EQ(a.Count(), 4);
    EXPECT_TRUE(a.FileExists("c.txt", no));
    EXPECT_EQ(no, 2);
    a.DeleteItem(1); // the first "Dup"
    EXPECT_TRUE(a.FileExists("dup", no));
    EXPECT_EQ(no, 2);
    EXPECT_EQ(a.GetItem(2).Name, "dup");
}

TEST(TZVDirArray, ACopyAndABatchDeleteKeepTheNameIndex)
{
    TZVDirArray a;
    Fill(a, { "A.txt", "b.txt", "Dup", "c.txt", "dup" });
    int no = -1;
    ASSERT_TRUE(a.FileExists("b.txt", no)); // the index is built before the copy
    TZVDirArray b;
    b.Assign(a);
    EXPECT_TRUE(b.FileExists("DUP", no));
    EXPECT_EQ(no, 2) << "of equal names the first is found";
    b.SetItemName(1, "B2.txt");
    EXPECT_FALSE(b.FileExists("b.txt", no));
    EXPECT_TRUE(a.FileExists("b.txt", no)) << "the original keeps its names";

    a.DeleteItems({ false, true, true, false, false });
    ASSERT_EQ(a.Count(), 3);
    EXPECT_EQ(a.GetItem(2).Name, "dup");
    EXPECT_FALSE(a.FileExists("b.txt", no));
    EXPECT_TRUE(a.FileExists("C.TXT", no));
    EXPECT_EQ(no, 1);
    EXPECT_TRUE(a.FileExists("dup", no));
    EXPECT_EQ(no, 2);
    a.SetItemName(2, "last"); // keys and entries stay aligned
    EXPECT_TRUE(a.FileExists("LAST", no));
    EXPECT_EQ(no, 2);
    a.SetCount(4);
    a.SetItem(3, Item("new"));
    EXPECT_TRUE(a.FileExists("new", no));
    EXPECT_EQ(no, 3);
}

TEST(TZVDirArray, OnlyAsciiLettersIgnoreCase)
{
    TZVDirArray a;
    Fill(a, { "ÉCOLE.txt" });
    int no = -1;
    EXPECT_TRUE(a.FileExists("ÉcOlE.TxT", no));
    EXPECT_EQ(no, 0);
    EXPECT_FALSE(a.FileExists("écOLE.txt", no)); // é and É differ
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
    EXPECT_EQ(b->GetItem(1).ExtraFields[0].pData, (std::vector<uint8_t> { 1, 2, 3 }));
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
