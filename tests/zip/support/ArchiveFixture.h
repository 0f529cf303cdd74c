#pragma once
// A test fixture that writes a built archive to a private folder and opens it read-only, with
// the extraction target "out" beside it.

#include "ZipBuilder.h"
#include "ZipTestSupport.h"
#include "zip/ZipVault.h"

#include "TestEnv.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace ziptest {

using Vault = std::unique_ptr<TZipVault, plat::ComponentDeleter>;

inline std::string Text(int lines)
{
    std::string t;
    for (int i = 0; i < lines; ++i)
        t += "text line " + std::to_string(i) + "\n";
    return t;
}

class ArchiveTest : public ::testing::Test {
protected:
    Vault OpenFile(const std::string& path, uint16_t mode = 0)
    {
        Vault zv(new TZipVault(nullptr));
        zv->SetFileName(path);
        zv->OpenArchive(mode);
        zv->SetBaseDir(dir.file("out"));
        return zv;
    }
    Vault Open(const Archive& a, const std::string& name = "a.zip")
    {
        testenv::writeFile(dir.file(name), Build(a));
        return OpenFile(dir.file(name));
    }
    // The archive written to "a.zip" and opened for changes.
    Vault Writable(const Archive& a)
    {
        testenv::writeFile(dir.file("a.zip"), Build(a));
        Vault zv(new TZipVault(nullptr));
        zv->SetFileName(dir.file("a.zip"));
        zv->OpenArchive();
        zv->SetBaseDir(dir.file("out"));
        return zv;
    }
    std::string Out(const std::string& name) const { return testenv::readFile(dir.file("out/" + name)); }
    bool Exists(const std::string& name) const;
    // Every entry's stored path and name, in directory order.
    static std::vector<std::string> Names(TZipVault& zv);
    // Writes a file below the target folder, making its folders.
    void Put(const std::string& name, const std::string& data) const;

    testenv::TempDir dir;
};

// Records the failures handed to OnProcessFileFailure and answers them from a script.
struct FailureLog {
    std::vector<int> natives;
    std::vector<std::string> names, messages;
    std::vector<TZVAction> answers; // fxaIgnore when used up
    void Attach(TZipVault& zv);
};

} // namespace ziptest
