// What a commit leaves when it cannot finish: a write that fails at any point (a file-size
// limit standing in for a full disk, or a stream that refuses one write) leaves the archive
// byte for byte as it was and no file beside it.

#include "ChildProcess.h"
#include "CommitCrashFixture.h"

#include <gtest/gtest.h>

using namespace ziptest;

namespace {

TEST_F(CommitCrashes, AFullDiskAtAnyPointLeavesTheOldArchiveAndNothingBeside)
{
    ASSERT_EQ(RunChild([&] { return AddNewEntries(3, 4000); }).exitCode, 0);
    const std::string newBytes = testenv::readFile(zip);
    ASSERT_NE(newBytes, oldBytes);
    const int64_t newSize = static_cast<int64_t>(newBytes.size());
    std::vector<int64_t> limits;
    for (int64_t limit = 0; limit < newSize; limit += std::max<int64_t>(1, newSize / 120))
        limits.push_back(limit);
    limits.push_back(newSize - 1);
    for (int64_t limit : limits) {
        SCOPED_TRACE(limit);
        testenv::writeFile(zip, oldBytes);
        const ChildResult r = RunChildWithFileSizeLimit([&] { return AddNewEntries(3, 4000); }, limit);
        ASSERT_FALSE(r.killed);
        ASSERT_EQ(testenv::readFile(zip), oldBytes);
        ASSERT_EQ(Listing(), std::set<std::string> { "a.zip" });
    }
    testenv::writeFile(zip, oldBytes);
    RunChildWithFileSizeLimit([&] { return AddNewEntries(3, 4000); }, newSize);
    EXPECT_EQ(testenv::readFile(zip), newBytes) << "room for exactly the new archive is enough";
}

// A caller's stream that refuses one chosen write, as a stream on a failing device may.
class FlakyStream : public plat::TMemoryStream {
public:
    int64_t Write(const void* buffer, int64_t count) override
    {
        if (++writes == failAt)
            return 0;
        return plat::TMemoryStream::Write(buffer, count);
    }
    int writes = 0;
    int failAt = -1;
};

TEST_F(CommitCrashes, ACallerStreamRefusingAnyOneWriteIsPutBackByteForByte)
{
    FlakyStream stream;
    auto commit = [&](TZipVault& zv) {
        zv.BeginUpdate();
        zv.AddFromString("b.bin", RandomData(3000000, 3), plat::faArchive, kStamp);
        zv.AddFromString("c.txt", "c", plat::faArchive, kStamp);
        zv.EndUpdate();
    };
    Vault zv(new TZipVault(nullptr));
    zv->OpenArchive(&stream, true);
    zv->AddFromString("a.txt", "alpha", plat::faArchive, kStamp);
    const std::string before = stream.DataString();
    stream.writes = 0;
    commit(*zv);
    const int total = stream.writes;
    ASSERT_GT(total, 3);
    for (int k = 1; k <= total; ++k) {
        SCOPED_TRACE(k);
        zv->CloseArchive();
        stream.Clear();
        stream.LoadFromString(before);
        zv->OpenArchive(&stream, false);
        stream.writes = 0;
        stream.failAt = k;
        try {
            commit(*zv);
        } catch (const std::exception&) {
            // A failed write outside an entry's data ends the commit with an exception.
        }
        stream.failAt = -1;
        ASSERT_EQ(stream.DataString(), before);
        ASSERT_EQ(Names(*zv), std::vector<std::string> { "a.txt" });
    }
}

} // namespace
