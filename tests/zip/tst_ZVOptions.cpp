/*
 * Fixes the defaults and copying of the options, the byte sizes behind the volume settings, and
 * how a volume number counts as first or last. The size lookup takes a volume number object
 * because the first volume can have a size of its own, so the tests set a number on such an object
 * before asking.
 */
#include "zip/ZVOptions.h"
#include "zip/ZVSpanningOptions.h"
#include "zip/ZVVolumeNumberInfo.h"

#include <gtest/gtest.h>

TEST(TZVOptions, DefaultsAndAssign)
{
    TZVOptions o;
    EXPECT_EQ(o.StorePath(), TZVStorePathMode::spRelativePath);
    EXPECT_TRUE(o.Recurse());
    EXPECT_EQ(o.ShareMode(), TZVFileShareMode::smShareDenyNone);
    EXPECT_EQ(o.OverwriteMode(), TZVOverwriteMode::omAlways);
    EXPECT_TRUE(
        o.CreateDirs() && o.ReplaceReadOnly() && o.SetAttributes() && o.FlushBuffers() && o.OEMFileNames());
    EXPECT_EQ(o.SearchAttr(), kAllAttributes);
    TZVOptions other;
    other.SetShareMode(TZVFileShareMode::smShareExclusive);
    other.SetSearchAttr(16);
    o.Assign(other);
    EXPECT_EQ(o.ShareMode(), TZVFileShareMode::smShareExclusive);
    EXPECT_EQ(o.SearchAttr(), 16);
}

TEST(TZVSpanningOptions, CustomSizeHasAFloorOnlyWhenSet)
{
    TZVSpanningOptions s;
    EXPECT_EQ(s.CustomVolumeSize(), 0);
    s.SetVolumeSize(TZVVolumeSize::vsCustom);
    TZVVolumeNumberInfo v;
    v.SetVolumeNumber(3);
    EXPECT_EQ(s.GetVolumeSize(v), 0);
    // 1000 is raised to the floor of 65536, the floor itself is kept, and the last value needs
    // more than 32 bits.
    for (auto [set, got] :
        { std::pair<int64_t, int64_t> { 1000, 65536 }, { 65536, 65536 }, { 4928307200LL, 4928307200LL } }) {
        s.SetCustomVolumeSize(set);
        EXPECT_EQ(s.CustomVolumeSize(), got);
    }
}

TEST(TZVSpanningOptions, VolumeSizes)
{
    TZVSpanningOptions s;
    TZVVolumeNumberInfo first, second;
    first.SetVolumeNumber(0);
    second.SetVolumeNumber(1);
    EXPECT_EQ(s.GetVolumeSize(first), -1);
    // From 100MB upwards the sizes count 1048576 bytes to the megabyte, so 4700MB gives
    // 4928307200; the first is 2847 sectors of 512 bytes.
    const std::pair<TZVVolumeSize, int64_t> table[]
        = { { TZVVolumeSize::vs1_44MB, 1457664 }, { TZVVolumeSize::vs100MB, 104857600 },
              { TZVVolumeSize::vs200MB, 209715200 }, { TZVVolumeSize::vs250MB, 262144000 },
              { TZVVolumeSize::vs600MB, 629145600 }, { TZVVolumeSize::vs650MB, 681574400 },
              { TZVVolumeSize::vs700MB, 734003200 }, { TZVVolumeSize::vs4700MB, 4928307200LL } };
    for (auto [size, bytes] : table) {
        s.SetVolumeSize(size);
        EXPECT_EQ(s.GetVolumeSize(second), bytes);
    }
    s.SetVolumeSize(TZVVolumeSize::vs1_44MB);
    EXPECT_EQ(s.GetVolumeSize(first), 1457664);
    // This size applies to volume 0 alone and has no floor: 1000 stays 1000, while volume 1 keeps
    // the general size.
    s.SetFirstVolumeSize(1000);
    EXPECT_EQ(s.GetVolumeSize(first), 1000);
    EXPECT_EQ(s.GetVolumeSize(second), 1457664);
}

TEST(TZVVolumeNumberInfo, FirstLastAndEquality)
{
    TZVVolumeNumberInfo v;
    EXPECT_FALSE(v.FirstVolume());
    EXPECT_FALSE(v.LastVolume());
    v.SetVolumeNumber(0);
    EXPECT_TRUE(v.FirstVolume());
    v.SetLastVolumeNumber(3);
    v.SetVolumeNumber(3);
    EXPECT_TRUE(v.LastVolume());
    TZVVolumeNumberInfo last;
    last.SetLastVolume(true);
    EXPECT_TRUE(last.LastVolume());
    // One object was given number 3 of 3 and the other just the flag, yet they are equal, both
    // being last volumes.
    EXPECT_TRUE(v.IsEqualTo(last));
    TZVVolumeNumberInfo a, b;
    a.SetVolumeNumber(2);
    b.SetVolumeNumber(2);
    EXPECT_TRUE(a.IsEqualTo(b));
    b.SetVolumeNumber(1);
    EXPECT_FALSE(a.IsEqualTo(b));
    a.Init();
    EXPECT_EQ(a.VolumeNumber(), -1);
    EXPECT_EQ(a.VolumeKind(), TZVVolumeNumberKind::vnkUnknown);
}
