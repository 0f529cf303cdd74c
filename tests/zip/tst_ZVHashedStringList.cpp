/*
 * Checks the string hash and the string list that finds its entries through such a hash. The hash
 * tests fix exact key values and the newest-first handling of equal keys. The list tests mix adds,
 * updates and deletes with lookups, because a lookup creates the hash and later changes must still
 * give current positions.
 */
#include "zip/ZVHashedStringList.h"
#include "zip/ZVStringHash.h"

#include <gtest/gtest.h>

TEST(TZVStringHash, KeyHashRotatesAndMixesUtf16Units)
{
    TZVStringHash h(1000);
    EXPECT_EQ(h.KeyHash(""), 0u);
    EXPECT_EQ(h.KeyHash("a"), 0x61u);
    EXPECT_EQ(h.KeyHash("ab"), (0x61u << 2) ^ 0x62u);
    EXPECT_EQ(h.KeyHash("\xC3\xA9"), 0xE9u); // é is one unit
    uint32_t expect = 0;
    // This character lies outside the 16-bit range, so it adds two surrogate units, each mixed in
    // after a rotation by two bits.
    for (char16_t u : std::u16string(u"\U0001F600"))
        expect = ((expect << 2) | (expect >> 30)) ^ u;
    EXPECT_EQ(h.KeyHash("\xF0\x9F\x98\x80"), expect);
    // The first of forty characters is moved by 39 * 2 = 78 bits, so bits leaving the top must
    // come back at the bottom.
    uint32_t longKey = 0;
    for (int i = 0; i < 40; ++i)
        longKey = ((longKey << 2) | (longKey >> 30)) ^ 'z';
    EXPECT_EQ(h.KeyHash(std::string(40, 'z')), longKey);
}

TEST(TZVStringHash, NewestOfEqualKeysWins)
{
    TZVStringHash h(1000);
    h.Add("k", 1);
    h.Add("k", 2);
    EXPECT_EQ(h.ValueOf("k"), 2);
    EXPECT_TRUE(h.Modify("k", 5));
    EXPECT_EQ(h.ValueOf("k"), 5);
    h.Remove("k");
    EXPECT_EQ(h.ValueOf("k"), 1); // only the newest item was modified and removed
    EXPECT_FALSE(h.Modify("absent", 1));
    h.Remove("absent");
    h.Clear();
    EXPECT_EQ(h.ValueOf("k"), -1);
    EXPECT_EQ(h.Size(), 1000u);
}

TEST(TZVHashedStringList, IndexOfFollowsDeletesAndCase)
{
    TZVHashedStringList l;
    for (int i = 0; i < 10; ++i)
        l.Add("Name" + std::to_string(i));
    EXPECT_EQ(l.IndexOf("name3"), 3); // strings added before the first lookup are found too
    l.Add("Late");
    EXPECT_EQ(l.IndexOf("LATE"), 10);
    l.Delete(2);
    EXPECT_EQ(l.IndexOf("name3"), 2);
    EXPECT_EQ(l.IndexOf("late"), 9);
    EXPECT_EQ(l.IndexOf("name2"), -1);
    l.SetCaseSensitive(true);
    EXPECT_EQ(l.IndexOf("late"), -1);
    EXPECT_EQ(l.IndexOf("Late"), 9);
}

TEST(TZVHashedStringList, RepeatedKeysAreFoundAtTheFirstIndex)
{
    TZVHashedStringList l;
    l.IndexOf("x"); // the index exists from here on
    l.Add("dup");
    l.Add("other");
    l.Add("dup");
    EXPECT_EQ(l.IndexOf("dup"), 0);
    // Entry 0 gives up the key, so the lookup moves on to its other holder at index 2, which the
    // later delete shifts to 1.
    l.Update(0, "renamed");
    EXPECT_EQ(l.IndexOf("dup"), 2);
    EXPECT_EQ(l.IndexOf("renamed"), 0);
    l.Delete(0);
    EXPECT_EQ(l.IndexOf("dup"), 1);
}

TEST(TZVHashedStringList, GrowsPastFiveKeysPerBucketAndRebuilds)
{
    TZVHashedStringList l;
    l.IndexOf("warm");
    ASSERT_NE(l.ValueHash(), nullptr);
    for (int i = 0; i <= 5000; ++i)
        l.Add("k" + std::to_string(i));
    EXPECT_EQ(l.ValueHash(), nullptr); // 5001 keys in 1000 buckets: dropped
    EXPECT_EQ(l.IndexOf("k4321"), 4321);
    // The lookup rebuilt the hash with one bucket for each of the 5001 strings.
    EXPECT_EQ(l.ValueHash()->Size(), 5001u);
}

TEST(TZVHashedStringList, NamesBeforeEquals)
{
    TZVHashedStringList l;
    l.Add("Key=1");
    l.Add("plain");
    l.Add("other=2");
    EXPECT_EQ(l.IndexOfName("KEY"), 0);
    EXPECT_EQ(l.IndexOfName("other"), 2);
    EXPECT_EQ(l.IndexOfName("plain"), -1);
    l.Clear();
    EXPECT_EQ(l.Count(), 0);
    EXPECT_EQ(l.IndexOf("plain"), -1);
}
