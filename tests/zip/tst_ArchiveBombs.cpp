// Hostile archives within budgets: overlapping entries are refused, signature floods take time
// linear in the input (a quarter of the input takes about a quarter of the processor time, not a
// sixteenth), stub scans stay far from seconds, floods of headers stay bounded, deep names are
// refused.

#include "ArchiveFixture.h"
#include "platform/fs/FileSystem.h"
#include "zip/ZVException.h"

#include "CpuTime.h"
#include "TimeFactor.h"

#include <chrono>
#include <sys/resource.h>

using namespace ziptest;

namespace {

// A rebuilt entry takes at least 31 bytes of the archive and some 400 bytes of memory (twice that
// with the address sanitizer's red zones, four times with the thread sanitizer's shadow).
#if defined(__SANITIZE_THREAD__)
constexpr long kBytesPerArchiveByte = 64;
#elif defined(__SANITIZE_ADDRESS__)
constexpr long kBytesPerArchiveByte = 32;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
constexpr long kBytesPerArchiveByte = 64;
#elif __has_feature(address_sanitizer)
constexpr long kBytesPerArchiveByte = 32;
#else
constexpr long kBytesPerArchiveByte = 16;
#endif
#else
constexpr long kBytesPerArchiveByte = 16;
#endif

long PeakRssKb()
{
    rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

std::string LocalHeader(
    const std::string& name, uint16_t method, uint32_t crc, uint32_t comp, uint32_t uncomp)
{
    return LE32(0x04034b50) + LE16(20) + LE16(0) + LE16(method) + LE16(0) + LE16(0x52A1) + LE32(crc)
        + LE32(comp) + LE32(uncomp) + LE16(static_cast<uint16_t>(name.size())) + LE16(0) + name;
}

std::string CentralHeader(
    const std::string& name, uint16_t method, uint32_t crc, uint32_t comp, uint32_t uncomp, uint32_t offset)
{
    return LE32(0x02014b50) + LE16(20) + LE16(20) + LE16(0) + LE16(method) + LE16(0) + LE16(0x52A1)
        + LE32(crc) + LE32(comp) + LE32(uncomp) + LE16(static_cast<uint16_t>(name.size())) + LE16(0) + LE16(0)
        + LE16(0) + LE16(0) + LE32(0x20) + LE32(offset) + name;
}

std::string EndRecord(uint16_t count, uint32_t dirSize, uint32_t dirStart)
{
    return LE32(0x06054b50) + LE16(0) + LE16(0) + LE16(count) + LE16(count) + LE32(dirSize) + LE32(dirStart)
        + LE16(0);
}

class ArchiveBombs : public ArchiveTest {
protected:
    int OpenNative(const std::string& bytes)
    {
        testenv::writeFile(dir.file("bomb.zip"), bytes);
        try {
            OpenFile(dir.file("bomb.zip"));
        } catch (const EZVException& e) {
            return e.NativeError();
        }
        return 0;
    }
};

TEST_F(ArchiveBombs, EntriesSharingOneKernelAreRefused)
{
    // Fifty entries inflating the same deflated megabyte.
    const std::string data(1 << 20, '\0'), kernel = Deflate(data);
    const uint32_t crc = Crc32(data), size = static_cast<uint32_t>(kernel.size());
    std::string bytes = LocalHeader("k", 8, crc, size, 1 << 20) + kernel, central;
    for (int i = 0; i < 50; ++i)
        central += CentralHeader("k" + std::to_string(i), 8, crc, size, 1 << 20, 0);
    const uint32_t start = static_cast<uint32_t>(bytes.size());
    bytes += central + EndRecord(50, static_cast<uint32_t>(central.size()), start);
    EXPECT_EQ(OpenNative(bytes), zneArchiveDamaged);
}

TEST_F(ArchiveBombs, AnEntryWhoseDataQuotesTheNextHeaderIsRefused)
{
    // Stored entry a's data holds b's local header: b's bytes count twice.
    const std::string inner = Text(50);
    const std::string b = LocalHeader("b", 0, Crc32(inner), static_cast<uint32_t>(inner.size()),
                              static_cast<uint32_t>(inner.size()))
        + inner;
    const std::string aLocal
        = LocalHeader("a", 0, Crc32(b), static_cast<uint32_t>(b.size()), static_cast<uint32_t>(b.size()));
    const uint32_t bAt = static_cast<uint32_t>(aLocal.size());
    std::string bytes = aLocal + b;
    const std::string central
        = CentralHeader("a", 0, Crc32(b), static_cast<uint32_t>(b.size()), static_cast<uint32_t>(b.size()), 0)
        + CentralHeader("b", 0, Crc32(inner), static_cast<uint32_t>(inner.size()),
            static_cast<uint32_t>(inner.size()), bAt);
    const uint32_t start = static_cast<uint32_t>(bytes.size());
    bytes += central + EndRecord(2, static_cast<uint32_t>(central.size()), start);
    EXPECT_EQ(OpenNative(bytes), zneArchiveDamaged);
}

TEST_F(ArchiveBombs, FourMegabytesOfSignaturesOpenInTime)
{
    std::string flood;
    for (int i = 0; i < (1 << 18); ++i)
        flood += std::string("PK\x03\x04", 4);
    testenv::writeFile(dir.file("flood1.zip"), flood);
    testenv::writeFile(dir.file("flood4.zip"), flood + flood + flood + flood);
    const testenv::CpuGrowth growth = testenv::cpuGrowth([&](int scale) {
        try {
            OpenFile(dir.file("flood" + std::to_string(scale) + ".zip"));
        } catch (const EZVException& e) {
            ADD_FAILURE() << e.what();
        }
    });
    RecordProperty("cpu_growth", growth.text());
    EXPECT_LT(growth.ratio(), testenv::kLinearGrowthBound) << growth.text();
}

TEST_F(ArchiveBombs, AStubFullOfSignaturesIsScannedInTime)
{
    std::string stub = "MZ"; // not a header at offset 0, which would be taken as the start
    for (int i = 0; i < (1 << 20); ++i)
        stub += std::string("PK\x03\x04", 4);
    Archive a { { Entry { "a.txt", Text(20) } } };
    a.stub = stub;
    a.offsetsIncludeStub = false; // "cat stub a.zip": the engine has to find where the archive starts
    testenv::writeFile(dir.file("stub.zip"), Build(a));
    // A scan that tried every signature as a start would take minutes; a linear one takes
    // milliseconds, too few to compare two sizes by.
    const auto used = testenv::cpuTimeOf([&] {
        auto zv = OpenFile(dir.file("stub.zip"));
        zv->ExtractFiles("*.*", kAllAttributes, "");
    });
    EXPECT_LT(used, std::chrono::seconds(1) * testenv::timeFactor());
    EXPECT_EQ(Out("a.txt"), Text(20));
}

TEST_F(ArchiveBombs, AFloodOfMinimalHeadersStaysBounded)
{
    // 30 MiB of empty stored entries and no directory: every one of them is an entry (none may
    // be dropped unsaid), and the memory and the time they take grow with the archive's size, no
    // faster (a quarter of it takes about a quarter of the time).
    const std::string one = LocalHeader("a", 0, 0, 0, 0);
    const size_t quarterHeaders = (30u << 20) / 4 / one.size();
    std::string flood;
    flood.reserve(4 * quarterHeaders * one.size());
    for (size_t i = 0; i < quarterHeaders; ++i)
        flood += one;
    testenv::writeFile(dir.file("flood1.zip"), flood);
    flood += flood;
    flood += flood;
    const auto headers = static_cast<int>(flood.size() / one.size());
    const auto archiveKb = static_cast<long>(flood.size() / 1024);
    testenv::writeFile(dir.file("flood4.zip"), flood);
    flood.clear();
    flood.shrink_to_fit();
    const long before = PeakRssKb();
    const testenv::CpuGrowth growth = testenv::cpuGrowth(
        [&](int scale) {
            auto zv = OpenFile(dir.file("flood" + std::to_string(scale) + ".zip"));
            EXPECT_TRUE(zv->DirectoryRebuilt());
            EXPECT_EQ(zv->FileCount(), headers / 4 * scale);
        },
        2);
    RecordProperty("cpu_growth", growth.text());
    EXPECT_LT(growth.ratio(), testenv::kLinearGrowthBound) << growth.text();
    EXPECT_LT(PeakRssKb() - before, kBytesPerArchiveByte * archiveKb);
}

TEST_F(ArchiveBombs, ANameDeeperThanThePathLimitIsRefusedBeforeAnyFolderIsMade)
{
    std::string deep;
    for (int i = 0; i < 20000; ++i)
        deep += "d/";
    auto zv = Open(Archive { { Entry { deep + "f.txt", "x" } } });
    FailureLog failures;
    failures.Attach(*zv);
    zv->ExtractFiles("*.*", kAllAttributes, "");
    EXPECT_EQ(failures.natives, (std::vector<int> { zneNameTooLong }));
    EXPECT_FALSE(plat::DirectoryExists(dir.file("out/d")));
}

} // namespace
