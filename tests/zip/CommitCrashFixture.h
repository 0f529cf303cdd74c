#pragma once
// The archive that the commit crash tests start from, and the commit they interrupt.

#include "ArchiveFixture.h"
#include "platform/fs/DosTime.h"

#include <filesystem>
#include <random>
#include <set>

namespace ziptest {

constexpr time_t kStamp = 1600000000; // fixed times make every run's archive the same bytes

inline std::string RandomData(size_t n, unsigned seed)
{
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>(i % 7 == 0 ? rng() : 'a' + i % 13); // compressible, not trivially
    return s;
}

class CommitCrashes : public ArchiveTest {
protected:
    void SetUp() override
    {
        folder = dir.file("arc");
        std::filesystem::create_directories(folder);
        zip = folder + "/a.zip";
        Vault zv = Writable();
        zv->BeginUpdate();
        zv->AddFromString("old/one.txt", RandomData(3000, 1), plat::faArchive, kStamp);
        zv->AddFromString("old/two.txt", "two", plat::faArchive, kStamp);
        zv->EndUpdate();
        zv->CloseArchive();
        oldBytes = testenv::readFile(zip);
    }
    Vault Writable()
    {
        Vault zv(new TZipVault(nullptr));
        zv->SetFileName(zip);
        zv->OpenArchive();
        return zv;
    }
    // The commit under test: new entries added to the archive in one transaction.
    int AddNewEntries(int count, size_t size)
    {
        Vault zv = Writable();
        zv->BeginUpdate();
        for (int i = 0; i < count; ++i)
            zv->AddFromString(
                "new/" + std::to_string(i) + ".bin", RandomData(size, 10 + i), plat::faArchive, kStamp);
        zv->EndUpdate();
        zv->CloseArchive();
        return 0;
    }
    std::set<std::string> Listing() const
    {
        std::set<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(folder))
            names.insert(e.path().filename().string());
        return names;
    }
    std::vector<std::string> Entries()
    {
        Vault zv = OpenFile(zip);
        EXPECT_FALSE(zv->DirectoryRebuilt());
        return Names(*zv);
    }

    std::string folder, zip, oldBytes;
};

} // namespace ziptest
