// Zip64 archives this engine writes: an entry past 4 GiB from a generated stream, 70,000
// entries, and an incompressible entry just under 4 GiB whose compressed size passes it. Every
// peer tests them. Long tests (CTest label "long").

#include "ArchiveFixture.h"
#include "GeneratedStream.h"
#include "platform/fs/DosTime.h"

#include <filesystem>
#include <future>
#include <utility>
#include <vector>

using namespace ziptest;

namespace {

class Zip64WriteLong : public ArchiveTest {
protected:
    Vault Writable(const std::string& path)
    {
        Vault zv(new TZipVault(nullptr));
        zv->SetFileName(path);
        zv->SetZip64Mode(TZip64Mode::zmAuto);
        zv->SetCompressionMode(1);
        zv->OpenArchive();
        return zv;
    }
    bool Room(uint64_t bytes) { return std::filesystem::space(dir.path()).available > bytes + (1ULL << 30); }
    // unzip, 7z and Python all pass the archive, each reading its gigabytes beside the others.
    static void PeersPass(const std::string& arc)
    {
        std::vector<std::string> commands { "/usr/bin/python3 -c 'import sys, zipfile; sys.exit(1 if "
                                            "zipfile.ZipFile(sys.argv[1]).testzip() else 0)' "
            + Quote(arc) };
        if (testenv::haveProgram("unzip"))
            commands.push_back("unzip -tq " + Quote(arc));
        if (testenv::haveProgram("7z"))
            commands.push_back("7z t " + Quote(arc));
        std::vector<std::future<std::pair<int, std::string>>> runs;
        for (const std::string& command : commands)
            runs.push_back(std::async(std::launch::async, [command] {
                std::string log;
                const int status = Shell(command, &log);
                return std::make_pair(status, log);
            }));
        for (size_t i = 0; i < runs.size(); ++i) {
            const auto [status, log] = runs[i].get();
            EXPECT_EQ(status, 0) << commands[i] << "\n" << log;
        }
    }
};

TEST_F(Zip64WriteLong, EntryOver4GiBFromAGeneratedStream)
{
    const int64_t size = 4831838208LL; // 4.5 GiB
    if (!Room(1ULL << 30))
        GTEST_SKIP() << "not enough free space";
    GeneratedStream source(size, false);
    const std::string arc = dir.file("big.zip");
    {
        Vault zv = Writable(arc);
        zv->AddFromString("before.txt", "before", plat::faArchive, 0);
        zv->AddFromStream("big.txt", source, false, 0, 0, plat::faArchive, 0);
        zv->AddFromString("after.txt", "after", plat::faArchive, 0); // its offset needs no Zip64
    }
    auto zv = OpenFile(arc);
    EXPECT_FALSE(zv->DirectoryRebuilt());
    TZVArchiveItem F;
    ASSERT_TRUE(zv->FindFirst("big.txt", F, kAllAttributes, ""));
    EXPECT_EQ(F.UncompressedSize, size);
    PeersPass(arc);
}

// A sparse file of zeros past 4 GiB, added by a component left at its default Zip64 mode, gets
// Zip64 records in both headers (the archive itself is a few MiB).
TEST_F(Zip64WriteLong, FileOver4GiBWithTheDefaultMode)
{
    const int64_t size = 4831838208LL + 12345;
    if (!Room(1ULL << 30))
        GTEST_SKIP() << "not enough free space";
    const std::string source = dir.file("zeros.bin");
    testenv::writeFile(source, "");
    std::filesystem::resize_file(source, static_cast<uintmax_t>(size)); // sparse: no disk taken
    const std::string arc = dir.file("zeros.zip");
    {
        Vault zv(new TZipVault(nullptr));
        zv->SetFileName(arc);
        zv->SetBaseDir(dir.path());
        zv->OpenArchive();
        FailureLog failures;
        failures.Attach(*zv);
        zv->AddFiles("zeros.bin", kAllAttributes, "");
        EXPECT_TRUE(failures.natives.empty()) << failures.messages.front();
    }
    std::filesystem::remove(source);
    ASSERT_TRUE(std::filesystem::exists(arc));
    EXPECT_LT(std::filesystem::file_size(arc), 64u << 20);
    auto zv = OpenFile(arc);
    EXPECT_FALSE(zv->DirectoryRebuilt());
    TZVArchiveItem F;
    ASSERT_TRUE(zv->FindFirst("zeros.bin", F, kAllAttributes, ""));
    EXPECT_EQ(F.UncompressedSize, size);
    // Both headers hold the marker and the real size in a Zip64 field, and need version 45.
    std::string out;
    const char* script = R"(
import sys, struct, zipfile
i = zipfile.ZipFile(sys.argv[1]).getinfo("zeros.bin")
local = struct.unpack("<4s5H3I2H", open(sys.argv[1], "rb").read(30))
ids, e = [], i.extra
while len(e) >= 4:
    h, n = struct.unpack("<2H", e[:4])
    ids.append(h)
    e = e[4 + n:]
print(i.file_size, i.extract_version, local[8], local[1], 1 in ids)
)";
    EXPECT_EQ(Shell("/usr/bin/python3 -c " + Quote(script) + " " + Quote(arc), &out), 0) << out;
    EXPECT_EQ(out, std::to_string(size) + " 45 4294967295 45 True\n");
    PeersPass(arc);
}

TEST_F(Zip64WriteLong, SeventyThousandEntries)
{
    const std::string arc = dir.file("many.zip");
    {
        Vault zv = Writable(arc);
        zv->BeginUpdate();
        for (int i = 0; i < 70000; ++i)
            zv->AddFromString("d" + std::to_string(i / 1000) + "/f" + std::to_string(i) + ".txt",
                "entry " + std::to_string(i), plat::faArchive, 0);
        zv->EndUpdate();
    }
    auto zv = OpenFile(arc);
    EXPECT_FALSE(zv->DirectoryRebuilt());
    EXPECT_EQ(zv->FileCount(), 70000);
    std::string text;
    zv->ExtractToString("d69/f69999.txt", text);
    EXPECT_EQ(text, "entry 69999");
    PeersPass(arc);
}

TEST_F(Zip64WriteLong, IncompressibleSourceJustUnder4GiBGrowsPastIt)
{
    const int64_t size = 0xFFFFFFFFLL - 1024;
    if (!Room(static_cast<uint64_t>(size) + (1ULL << 28)))
        GTEST_SKIP() << "not enough free space";
    GeneratedStream source(size, true);
    const std::string arc = dir.file("noise.zip");
    {
        Vault zv = Writable(arc);
        zv->AddFromStream("noise.bin", source, false, 0, 0, plat::faArchive, 0);
    }
    auto zv = OpenFile(arc);
    TZVArchiveItem F;
    ASSERT_TRUE(zv->FindFirst("noise.bin", F, kAllAttributes, ""));
    EXPECT_EQ(F.UncompressedSize, size);
    EXPECT_GT(F.CompressedSize, 0xFFFFFFFFLL) << "deflate made noise larger, past the 32-bit sizes";
    PeersPass(arc);
}

} // namespace
