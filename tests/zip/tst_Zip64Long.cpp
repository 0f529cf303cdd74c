// Zip64 archives made by 7-Zip: one entry past 4 GiB and one archive of 70,000 entries.
// Long tests (CTest label "long").

#include "ArchiveFixture.h"
#include "platform/fs/FileSystem.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

using namespace ziptest;

namespace {

class Zip64Long : public ArchiveTest {
protected:
    void SetUp() override
    {
        // A skip in SetUp also keeps the test body from running, so the tests can call 7z without
        // checking again.
        if (!testenv::haveProgram("7z"))
            GTEST_SKIP() << "7z is not installed";
    }
};

TEST_F(Zip64Long, EntryOf4_5GiBListsAndExtracts)
{
    // Past 4294967295, the largest value a 32-bit size field holds, so the real size has to come
    // from a Zip64 field.
    const int64_t size = 4831838208LL; // 4.5 GiB of zeros
    // The extracted copy takes real blocks (the source is sparse): leave room for it and a margin.
    const auto room = std::filesystem::space(dir.path()).available;
    if (room < static_cast<uintmax_t>(size) + (1ULL << 30))
        GTEST_SKIP() << "needs 5.5 GiB free in " << dir.path() << ", has " << (room >> 20) << " MiB";
    const std::string src = dir.file("src");
    std::filesystem::create_directories(src);
    std::ofstream(src + "/zeros.bin").close();
    // Growing the empty file sets its length without writing 4.5 GiB of zeros.
    std::filesystem::resize_file(std::filesystem::path(src) / "zeros.bin", static_cast<uintmax_t>(size));
    std::string log;
    ASSERT_EQ(
        Shell("cd " + Quote(src) + " && 7z a -tzip -mx1 -bd " + Quote(dir.file("big.zip")) + " zeros.bin",
            &log),
        0)
        << log;

    auto zv = OpenFile(dir.file("big.zip"));
    TZVArchiveItem F;
    ASSERT_TRUE(zv->FindFirst("*.*", F, kAllAttributes, ""));
    EXPECT_EQ(F.FileName, "zeros.bin");
    EXPECT_EQ(F.UncompressedSize, size);
    // Deflate shrinks zeros about a thousandfold, to a few MiB, so 64 MiB leaves ample room.
    EXPECT_LT(F.CompressedSize, 64LL << 20);
    EXPECT_FALSE(zv->FindNext(F));
    zv->ExtractFiles("*.*", kAllAttributes, "");
    EXPECT_EQ(zv->FailedEntryCount(), 0);
    EXPECT_EQ(plat::FileSizeOf(dir.file("out/zeros.bin")), size);
    EXPECT_EQ(Shell("cmp " + Quote(src + "/zeros.bin") + " " + Quote(dir.file("out/zeros.bin"))), 0);
}

TEST_F(Zip64Long, SeventyThousandEntriesListAndExtract)
{
    // Spread as 1000 files in each of 70 folders, and more than the 65535 entries a 16-bit count
    // can express.
    const int count = 70000;
    const std::string src = dir.file("src");
    for (int d = 0; d < 70; ++d) {
        const std::string folder = src + "/d" + std::to_string(d);
        std::filesystem::create_directories(folder);
        for (int f = 0; f < count / 70; ++f) {
            const std::string name = "f" + std::to_string(f) + ".txt";
            std::ofstream(folder + "/" + name) << "d" << d << "/" << name << "\n";
        }
    }
    const auto t0 = std::chrono::steady_clock::now();
    std::string log;
    ASSERT_EQ(Shell("cd " + Quote(src) + " && 7z a -tzip -mx1 -bd " + Quote(dir.file("many.zip"))
                      + " . > /dev/null",
                  &log),
        0)
        << log;

    const auto t1 = std::chrono::steady_clock::now();
    auto zv = OpenFile(dir.file("many.zip"));
    // Folders are not counted here: 7-Zip stores the 70 folders as entries too, which is why the
    // Python check below expects 70070 names.
    EXPECT_EQ(zv->FileCount(), count);
    TZVArchiveItem F;
    ASSERT_TRUE(zv->FindFirst("d69/f999.txt", F, kAllAttributes, ""));
    // Each file holds its own path and a newline, 13 bytes here, so a mixed-up entry would show in
    // the tree comparison.
    EXPECT_EQ(F.UncompressedSize, static_cast<int64_t>(std::string("d69/f999.txt\n").size()));
    zv->ExtractFiles("*.*", kAllAttributes, "");
    EXPECT_EQ(zv->FailedEntryCount(), 0);
    const auto t2 = std::chrono::steady_clock::now();
    std::string report;
    EXPECT_TRUE(SameTree(src, dir.file("out"), &report)) << report.substr(0, 2000);
    const auto t3 = std::chrono::steady_clock::now();
    auto ms = [](auto d) { return std::chrono::duration_cast<std::chrono::milliseconds>(d).count(); };
    // The times are only printed; no limit is checked.
    std::printf("7z %lld ms, open+extract %lld ms, compare %lld ms\n", (long long)ms(t1 - t0),
        (long long)ms(t2 - t1), (long long)ms(t3 - t2));

    // Writing the directory back keeps 65535+ entries readable: 0xFFFF counts and Zip64 records.
    zv.reset();
    zv = OpenFile(dir.file("many.zip"), 0x22);
    zv->SetComment("rewritten");
    // Closing comes before the file is read again below, so that the checks see the finished
    // archive.
    zv->CloseArchive();
    if (testenv::haveProgram("/usr/bin/python3")) {
        std::string out;
        ASSERT_EQ(Shell("/usr/bin/python3 -c 'import zipfile,sys; z=zipfile.ZipFile(sys.argv[1]); "
                        "print(len(z.namelist()), z.comment.decode())' "
                          + Quote(dir.file("many.zip")),
                      &out),
            0)
            << out;
        EXPECT_EQ(out, std::to_string(count + 70) + " rewritten\n");
    }
    const std::string bytes = testenv::readFile(dir.file("many.zip"));
    // The end record is 22 bytes and is followed by the comment, "rewritten", of 9 bytes, so it
    // starts 31 bytes before the end of the file.
    const std::string end = bytes.substr(bytes.size() - 22 - 9);
    EXPECT_EQ(end.substr(0, 4), std::string("PK\x05\x06", 4));
    // Offset 8 holds two 16-bit entry counts, for this disk and in total. 0xFFFF in both sends a
    // reader to the Zip64 record for the real number.
    EXPECT_EQ(end.substr(8, 4), std::string("\xFF\xFF\xFF\xFF", 4));
    // The Zip64 locator is 20 bytes long and must stand directly before the end record, where
    // readers look for it.
    EXPECT_EQ(bytes.substr(bytes.size() - 22 - 9 - 20, 4), std::string("PK\x06\x07", 4));
}

} // namespace
