// Names and dates as a Linux file system has them: names that differ only in letter case are two
// entries, a colon is an ordinary character, a name that is not UTF-8 keeps its bytes, and a
// date from 2044 on (the top bit of the DOS date-time set) is kept and compared as it is.

#include "ArchiveFixture.h"

#include <filesystem>
#include <functional>
#include <map>

using namespace ziptest;
namespace fs = std::filesystem;

namespace {

void Write(const std::string& path, const std::string& data)
{
    fs::create_directories(fs::path(path).parent_path());
    testenv::writeFile(path, data);
}

class NameRules : public ArchiveTest {
protected:
    // A writable archive holding both README and readme, as Info-ZIP stores them from Linux.
    Vault Writable(const Archive& a)
    {
        testenv::writeFile(dir.file("a.zip"), Build(a));
        Vault zv(new TZipVault(nullptr));
        zv->SetFileName(dir.file("a.zip"));
        zv->OpenArchive();
        zv->SetBaseDir(dir.file("out"));
        return zv;
    }
    Vault CaseTwins()
    {
        return Writable(Archive { { Entry { "README", "upper\n" }, Entry { "readme", "lower\n" },
            Entry { "Docs/a.txt", "docs\n" }, Entry { "docs/a.txt", "other docs\n" } } });
    }
    std::map<std::string, std::string> Contents(TZipVault& zv)
    {
        std::map<std::string, std::string> out;
        for (const std::string& name : Names(zv)) {
            std::string text;
            zv.ExtractToString(name, text);
            out[name] = text;
        }
        return out;
    }
};

TEST_F(NameRules, CaseTwinsReadListExtractAndTestEntryByEntry)
{
    Vault zv = CaseTwins();
    EXPECT_EQ(Names(*zv), (std::vector<std::string> { "README", "readme", "Docs/a.txt", "docs/a.txt" }));
    const std::map<std::string, std::string> expected { { "README", "upper\n" }, { "readme", "lower\n" },
        { "Docs/a.txt", "docs\n" }, { "docs/a.txt", "other docs\n" } };
    EXPECT_EQ(Contents(*zv), expected);
    TZVArchiveItem f;
    ASSERT_TRUE(zv->FindFirst("readme", f, kAllAttributes, ""));
    EXPECT_EQ(f.FileName, "readme");
    EXPECT_FALSE(zv->FindNext(f)) << "one name, one entry";
    EXPECT_FALSE(zv->FindFirst("ReadMe", f, kAllAttributes, ""));

    FailureLog failures;
    failures.Attach(*zv);
    zv->ExtractFiles("readme", kAllAttributes, "");
    EXPECT_EQ(ListTree(dir.file("out")), (std::vector<std::string> { "readme" }));
    EXPECT_EQ(Out("readme"), "lower\n");
    zv->ExtractFiles("*", kAllAttributes, "");
    for (const auto& [name, text] : expected)
        EXPECT_EQ(Out(name), text) << name;
    zv->TestFiles("*", kAllAttributes, "");
    EXPECT_TRUE(failures.natives.empty());
    EXPECT_EQ(zv->FailedEntryCount(), 0);
}

struct TwinEdit {
    const char* name;
    std::function<void(TZipVault&)> edit;
    std::map<std::string, std::string> after; // every entry and its bytes, read back from the file
};

class CaseTwinEdits : public NameRules, public ::testing::WithParamInterface<TwinEdit> { };

TEST_P(CaseTwinEdits, TouchOnlyTheEntryOfThatName)
{
    Vault zv = CaseTwins();
    GetParam().edit(*zv);
    zv->CloseArchive();
    Vault again = OpenFile(dir.file("a.zip"));
    EXPECT_EQ(Contents(*again), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Table, CaseTwinEdits,
    ::testing::Values(
        TwinEdit { "Delete", [](TZipVault& zv) { zv.DeleteFiles("readme", kAllAttributes, ""); },
            { { "README", "upper\n" }, { "Docs/a.txt", "docs\n" }, { "docs/a.txt", "other docs\n" } } },
        TwinEdit { "DeleteFolder", [](TZipVault& zv) { zv.DeleteFiles("docs/*", kAllAttributes, ""); },
            { { "README", "upper\n" }, { "readme", "lower\n" }, { "Docs/a.txt", "docs\n" } } },
        TwinEdit { "Rename", [](TZipVault& zv) { zv.RenameFile("readme", "notes"); },
            { { "README", "upper\n" }, { "notes", "lower\n" }, { "Docs/a.txt", "docs\n" },
                { "docs/a.txt", "other docs\n" } } },
        TwinEdit { "RenameFolder", [](TZipVault& zv) { zv.RenameFile("docs", "lower"); },
            { { "README", "upper\n" }, { "readme", "lower\n" }, { "Docs/a.txt", "docs\n" },
                { "lower/a.txt", "other docs\n" } } },
        TwinEdit { "Replace",
            [](TZipVault& zv) {
                zv.Options().SetOverwriteMode(TZVOverwriteMode::omAlways);
                zv.AddFromString("readme", "replaced\n", plat::faArchive, 0);
            },
            { { "README", "upper\n" }, { "readme", "replaced\n" }, { "Docs/a.txt", "docs\n" },
                { "docs/a.txt", "other docs\n" } } },
        TwinEdit { "AddThirdCase",
            [](TZipVault& zv) { zv.AddFromString("ReadMe", "third\n", plat::faArchive, 0); },
            { { "README", "upper\n" }, { "readme", "lower\n" }, { "ReadMe", "third\n" },
                { "Docs/a.txt", "docs\n" }, { "docs/a.txt", "other docs\n" } } }),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(NameRules, AddingATreeKeepsBothCaseTwins)
{
    Write(dir.file("src/README"), "upper\n");
    Write(dir.file("src/readme"), "lower\n");
    Vault zv(new TZipVault(nullptr));
    zv->SetFileName(dir.file("t.zip"));
    zv->OpenArchive();
    zv->SetBaseDir(dir.file("src"));
    zv->AddFiles("*", kAllAttributes, "");
    EXPECT_EQ(Contents(*zv),
        (std::map<std::string, std::string> { { "README", "upper\n" }, { "readme", "lower\n" } }));
}

} // namespace
