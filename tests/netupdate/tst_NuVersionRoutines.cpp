// Version values from texts and files.

#include "NuTestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace {

struct Row {
    const char* text;
    const char* expected;
    const char* name; // of the CTest case
};

// The row as its CTest name shows it (gtest would print the pointers' bytes).
void PrintTo(const Row& row, std::ostream* out)
{
    *out << '"' << row.text << '"';
}

class StrToVersionRows : public testing::TestWithParam<Row> { };

TEST_P(StrToVersionRows, ReadsAsDotted)
{
    EXPECT_EQ(VersionToStr(StrToVersion(GetParam().text)), GetParam().expected) << GetParam().text;
}

// Each part holds 16 bits, so 70000 wraps to 70000 - 65536 = 4464. Missing parts read as 0 and a
// fifth is dropped. A letter does not cost just its own part: "1.2.3.x" loses the 3 as well, and
// "x.2.3.4" keeps the 2 alone. Texts without a number read the same as the largest version.
INSTANTIATE_TEST_SUITE_P(Rows, StrToVersionRows,
    testing::Values(Row { "1.2.3.4", "1.2.3.4", "Dotted" }, Row { "1,2,3,4", "1.2.3.4", "Commas" },
        Row { "5", "5.0.0.0", "MajorOnly" }, Row { "1.2", "1.2.0.0", "TwoParts" },
        Row { "1.2.3", "1.2.3.0", "ThreeParts" }, Row { "1.2.3.x", "1.2.65535.65535", "LetterInBuild" },
        Row { "65535.65535.65535.65535", "65535.65535.65535.65535", "Largest" },
        Row { "1.70000", "1.4464.0.0", "PartOver16Bits" }, Row { "", "65535.65535.65535.65535", "Empty" },
        Row { "abc", "65535.65535.65535.65535", "Letters" }, Row { "1.2.3.4.5", "1.2.3.4", "FiveParts" },
        Row { "x.2.3.4", "0.2.0.0", "LetterInMajor" }, Row { "1.x.3.4", "1.0.3.0", "LetterInMinor" }),
    [](const testing::TestParamInfo<Row>& row) { return std::string(row.param.name); });

TEST(FileVersions, RecordOfABuiltProgramAndOfAFileWithout)
{
    testenv::TempDir dir;
    EXPECT_EQ(VersionToStr(NuGetFileVersion(NU_VERSIONED_PROGRAM)), "1.2.3.4");
    testenv::writeFile(dir.file("plain"), "no record");
    // A file without a record, a missing path and a folder must each come back as an invalid
    // version, not as an exception.
    EXPECT_FALSE(IsValidVersion(NuGetFileVersion(dir.file("plain"))));
    EXPECT_FALSE(IsValidVersion(NuGetFileVersion(dir.file("absent"))));
    EXPECT_FALSE(IsValidVersion(NuGetFileVersion(dir.path())));
}

} // namespace
