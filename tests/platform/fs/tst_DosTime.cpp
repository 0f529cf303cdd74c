/*
 * These tests pin the conversion between packed DOS date-times and Unix time, and the mapping
 * between archived attributes and file modes. The permission checks are table-driven: each row
 * becomes its own named test, run with a umask of 022.
 */
#include "platform/fs/DosTime.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace plat;

TEST(DosTime, RoundTripsThroughLocalTime)
{
    // 2021-06-15 13:45:30 in DOS form
    const uint32_t dos = (((2021 - 1980) << 9 | 6 << 5 | 15) << 16) | (13 << 11 | 45 << 5 | 15);
    // Seconds are stored halved, so 15 stands for 30 here; an odd second could not survive the
    // round trip.
    const time_t t = DosDateTimeToUnix(dos);
    struct tm tm { };
    localtime_r(&t, &tm);
    EXPECT_EQ(tm.tm_year, 121);
    EXPECT_EQ(tm.tm_mon, 5);
    EXPECT_EQ(tm.tm_mday, 15);
    EXPECT_EQ(tm.tm_hour, 13);
    EXPECT_EQ(tm.tm_min, 45);
    EXPECT_EQ(tm.tm_sec, 30);
    EXPECT_EQ(UnixToDosDateTime(t), dos);
}

TEST(DosTime, InvalidAndOutOfRangeValues)
{
    EXPECT_EQ(DosDateTimeToUnix(0), -1); // month 0
    // The high word 0x0021 is year 0, month 1, day 1, and the low word is midnight.
    EXPECT_EQ(UnixToDosDateTime(0), 0x00210000u); // 1970 clamps to 1980-01-01
}

struct AttrCase {
    const char* name;
    uint32_t attr;
    bool folder;
    mode_t expected;
};

class Permissions : public ::testing::TestWithParam<AttrCase> { };

TEST_P(Permissions, FollowTheArchivedAttributes)
{
    EXPECT_EQ(PermissionsForAttributes(GetParam().attr, GetParam().folder, 022), GetParam().expected);
}

// A mode in the high 16 bits is kept without applying the umask, hence 0777 for the sticky folder,
// while DOS-only rows start from defaults masked by 022. The read-only bit then removes write
// permission, turning 0666 into 0444.
INSTANTIATE_TEST_SUITE_P(Table, Permissions,
    ::testing::Values(AttrCase { "DosArchive", 0x20, false, 0644 },
        AttrCase { "DosReadOnly", 0x21, false, 0444 }, AttrCase { "DosFolder", 0x10, true, 0755 },
        AttrCase { "UnixExecutable", (S_IFREG | 0755u) << 16 | 0x20, false, 0755 },
        AttrCase { "UnixSetuidDropped", (S_IFREG | 04755u) << 16, false, 0755 },
        AttrCase { "UnixStickyFolderDropped", (S_IFDIR | 01777u) << 16 | 0x10, true, 0777 },
        AttrCase { "UnixModeWithReadOnlyBit", (S_IFREG | 0666u) << 16 | 0x01, false, 0444 },
        AttrCase { "UnixSymlinkTypeIgnored", (S_IFLNK | 0777u) << 16, false, 0644 },
        // Permission bits without a file type (Python's writestr stores 0600 so): kept, so that a
        // private file stays private.
        AttrCase { "BitsWithoutTypeKept", 0600u << 16, false, 0600 },
        AttrCase { "BitsWithoutTypeOnAFolderKept", 0700u << 16 | 0x10, true, 0700 }),
    [](const auto& i) { return std::string(i.param.name); });

TEST(DosAttributes, FromMode)
{
    EXPECT_EQ(AttributesForMode("a.txt", S_IFREG | 0644), faArchive);
    EXPECT_EQ(AttributesForMode("a.txt", S_IFREG | 0444), faArchive | faReadOnly);
    EXPECT_EQ(AttributesForMode(".hidden", S_IFREG | 0644), faArchive | faHidden);
    EXPECT_EQ(AttributesForMode("sub", S_IFDIR | 0755), faDirectory);
}
