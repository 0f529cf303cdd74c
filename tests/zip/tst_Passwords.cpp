// Traditionally encrypted entries: Info-ZIP "zip -P" archives and built ones.

#include "ArchiveFixture.h"
#include "zip/ZVException.h"
#include "zip/ZVPkCrypt.h"

#include <cstdio>
#include <filesystem>

using namespace ziptest;

namespace {

class Passwords : public ArchiveTest {
protected:
    void SetUp() override
    {
        if (!testenv::haveProgram("zip"))
            GTEST_SKIP() << "zip is not installed";
        MakeMixedTree(dir.file("src"));
        // zip draws each entry's encryption header at random, and a wrong password passes its one
        // check byte once in 256 tries: an archive that lets one of the tests' wrong passwords through
        // is made again, so that the tests see the outcome every other archive gives.
        for (int attempt = 0; attempt < 20; ++attempt) {
            std::remove(dir.file("enc.zip").c_str());
            ASSERT_EQ(
                Shell("cd " + Quote(dir.file("src")) + " && zip -q -r -P 'pa55 w\xF6rd' ../enc.zip ."), 0);
            if (WrongPasswordsFailTheCheck())
                return;
        }
        FAIL() << "every archive zip made let a wrong password pass the check";
    }

    // Extraction and testing take a password that passes the check byte without asking and then
    // fail on the CRC, so the check is judged the way they see it: every encrypted entry must ask.
    bool WrongPasswordsFailTheCheck()
    {
        for (const char* wrong : { "wrong", "still wrong" }) {
            auto zv = OpenFile(dir.file("enc.zip"));
            FailureLog failures;
            failures.Attach(*zv);
            zv->SetPassword(wrong);
            size_t asked = 0;
            zv->OnPassword = [&](plat::TObject*, const std::string&, std::string&, bool& skip) {
                ++asked;
                skip = true;
            };
            zv->TestFiles("*.*", kAllAttributes, "");
            // Each entry skipped at the prompt fails for its password, and for nothing else.
            if (asked != EncryptedFiles(*zv) || failures.natives != std::vector<int>(asked, zneNoPassword))
                return false;
        }
        return true;
    }

    size_t EncryptedFiles(TZipVault& zv)
    {
        size_t count = 0;
        for (const std::string& name : Names(zv))
            count += !std::filesystem::is_directory(dir.file("src/" + name));
        return count;
    }
};

TEST_F(Passwords, RightPasswordExtractsByteForByte)
{
    auto zv = OpenFile(dir.file("enc.zip"));
    zv->SetPassword("pa55 w\xF6rd");
    int asked = 0;
    zv->OnPassword = [&](plat::TObject*, const std::string&, std::string&, bool& skip) {
        ++asked;
        skip = true;
    };
    zv->ExtractFiles("*.*", kAllAttributes, "");
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(zv->FailedEntryCount(), 0);
    std::string report;
    EXPECT_TRUE(SameTree(dir.file("src"), dir.file("out"), &report)) << report;
}

TEST_F(Passwords, WrongPasswordAsksThenSkipsAndWritesNoFile)
{
    auto zv = OpenFile(dir.file("enc.zip"));
    zv->SetPassword("wrong");
    FailureLog failures; // each skipped entry is reported; the loop goes on to the next
    failures.Attach(*zv);
    std::vector<std::string> asked;
    zv->OnPassword = [&](plat::TObject*, const std::string& name, std::string& pw, bool& skip) {
        asked.push_back(name + "|" + pw);
        skip = true;
    };
    zv->ExtractFiles("*.*", kAllAttributes, "");
    EXPECT_GE(asked.size(), 5u);
    EXPECT_EQ(asked[0].substr(asked[0].find('|')), "|wrong");
    for (const auto& p : ListTree(dir.file("out")))
        EXPECT_EQ(p.back(), '/') << p << " was written";
    EXPECT_EQ(zv->FailedEntryCount(), static_cast<int>(asked.size())) << "a skipped entry is a failed one";
}

TEST_F(Passwords, PasswordDialogAnswerServesTheFollowingEntries)
{
    DialogScope dialogs;
    dialogs->passwords = { "still wrong", "pa55 w\xF6rd" };
    auto zv = OpenFile(dir.file("enc.zip"));
    zv->ExtractFiles("*.*", kAllAttributes, "");
    ASSERT_EQ(dialogs->captions.size(), 2u) << "asked until it fits, then kept";
    EXPECT_NE(dialogs->captions[0].find("Password for \""), std::string::npos);
    EXPECT_NE(dialogs->captions[0].find("|Enter password: "), std::string::npos);
    EXPECT_EQ(zv->Password(), "pa55 w\xF6rd");
    std::string report;
    EXPECT_TRUE(SameTree(dir.file("src"), dir.file("out"), &report)) << report;
}

TEST_F(Passwords, CheckingPasswords)
{
    auto zv = OpenFile(dir.file("enc.zip"));
    EXPECT_TRUE(zv->IsFilePasswordValid("sub/text.txt", "pa55 w\xF6rd"));
    EXPECT_FALSE(zv->IsFilePasswordValid("sub/text.txt", "pa55 word"));
    EXPECT_FALSE(zv->IsFilePasswordValid("sub/text.txt", ""));
    EXPECT_TRUE(zv->IsFilePasswordValid("sub", "anything")) << "folders are not encrypted";
    try {
        zv->IsFilePasswordValid("nope.txt", "x");
        FAIL();
    } catch (const EZVException& e) {
        EXPECT_EQ(e.NativeError(), zneFileNotFound);
    }
    EXPECT_EQ(zv->Password(), "");
}

TEST_F(Passwords, TestingWithSuppressedEventFailsCleanly)
{
    auto zv = OpenFile(dir.file("enc.zip"));
    FailureLog failures;
    failures.Attach(*zv);
    zv->SetPassword("wrong");
    zv->OnPassword = [](plat::TObject*, const std::string&, std::string&, bool& skip) { skip = true; };
    zv->TestFiles("*.*", kAllAttributes, "");
    const auto encrypted = EncryptedFiles(*zv);
    EXPECT_EQ(failures.natives, std::vector<int>(encrypted, zneNoPassword));
    EXPECT_EQ(zv->FailedEntryCount(), static_cast<int>(encrypted));
    failures.natives.clear();
    zv->SetPassword("pa55 w\xF6rd");
    zv->TestFiles("*.*", kAllAttributes, "");
    EXPECT_TRUE(failures.natives.empty());
    EXPECT_EQ(zv->FailedEntryCount(), 0);
}

TEST_F(Passwords, EmptyPasswordAsksAtOnceAndTimeCheckWithDataDescriptor)
{
    Entry e { "t.txt", Text(20) };
    e.password = "k";
    e.dataDescriptor = true; // the check byte is the time's high byte
    Entry crcChecked { "c.txt", Text(30) };
    crcChecked.password = "k";
    auto zv = Open(Archive { { e, crcChecked } });
    int asked = 0;
    zv->OnPassword = [&](plat::TObject*, const std::string&, std::string& pw, bool&) {
        ++asked;
        pw = "k";
    };
    plat::TMemoryStream m;
    zv->ExtractToStream("t.txt", m);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(m.DataString(), Text(20));
    EXPECT_TRUE(zv->IsFilePasswordValid("c.txt", "k"));
    EXPECT_TRUE(zv->IsFilePasswordValid("t.txt", "k"));
    EXPECT_FALSE(zv->IsFilePasswordValid("t.txt", "x"));
}

// A caller without a password handler and without dialogs: every encrypted entry the password
// does not open fails, is counted and is reported, and nothing of it is written.
struct NoHandlerCase {
    const char* name;
    const char* password;
    bool test; // TestFiles, else ExtractFiles
};

class PasswordsWithoutHandler : public ArchiveTest, public ::testing::WithParamInterface<NoHandlerCase> { };

TEST_P(PasswordsWithoutHandler, EachSkippedEntryFailsAndNothingIsWritten)
{
    Entry one { "one.txt", Text(40) }, two { "dir/two.txt", Text(50), 0 };
    one.password = two.password = "right";
    auto zv = Open(Archive { { one, Entry { "plain.txt", "plain\n" }, two } });
    zv->SetPassword(GetParam().password);
    FailureLog failures;
    failures.Attach(*zv);
    if (GetParam().test)
        zv->TestFiles("*.*", kAllAttributes, "");
    else
        zv->ExtractFiles("*.*", kAllAttributes, "");
    EXPECT_EQ(failures.natives, (std::vector<int> { zneNoPassword, zneNoPassword }));
    EXPECT_EQ(failures.names, (std::vector<std::string> { "one.txt", "dir/two.txt" }));
    EXPECT_EQ(zv->FailedEntryCount(), 2);
    // Not even the folder of the skipped dir/two.txt.
    const std::vector<std::string> written
        = GetParam().test ? std::vector<std::string> {} : std::vector<std::string> { "plain.txt" };
    EXPECT_EQ(
        std::filesystem::exists(dir.file("out")) ? ListTree(dir.file("out")) : std::vector<std::string> {},
        written);
    // Sound entries that no password opens still make a usable archive.
    zv->CloseArchive();
    Vault check(new TZipVault(nullptr));
    check->SetFileName(dir.file("a.zip"));
    check->SetPassword(GetParam().password);
    EXPECT_TRUE(check->IsValidArchiveFile());
}

INSTANTIATE_TEST_SUITE_P(Table, PasswordsWithoutHandler,
    ::testing::Values(NoHandlerCase { "ExtractWrong", "wrong", false },
        NoHandlerCase { "ExtractMissing", "", false }, NoHandlerCase { "TestWrong", "wrong", true },
        NoHandlerCase { "TestMissing", "", true }),
    [](const auto& i) { return std::string(i.param.name); });

// A wrong password that passes the one check byte: the entry's bytes fail their check, and the
// entry fails for its password, not as damage, in a test and an extraction; nothing is written.
TEST_F(Passwords, WrongPasswordPassingTheCheckByteFailsAsAWrongPassword)
{
    Entry stored { "stored.txt", Text(30), 0 };
    Entry deflated { "deflated.txt", Text(300) };
    Entry streamed { "streamed.txt", Text(200) };
    streamed.dataDescriptor = true; // checked against the time instead of the CRC
    for (Entry* e : { &stored, &deflated, &streamed })
        e->password = "right";
    for (const Entry& e : { stored, deflated, streamed }) {
        SCOPED_TRACE(e.name);
        const std::string bytes = Build(Archive { { e } });
        const auto* lh = reinterpret_cast<const uint8_t*>(bytes.data());
        std::string wrong;
        for (int i = 0; wrong.empty() && i < 100000; ++i) {
            plat::TMemoryStream header;
            header.WriteBuffer(bytes.data() + 30 + e.name.size(), 12);
            header.SetPosition(0);
            TZVPkKeys keys;
            if (CheckPkPassword(header, "w" + std::to_string(i), keys, GetLE32(lh + 14), GetLE16(lh + 10),
                    GetLE16(lh + 6)))
                wrong = "w" + std::to_string(i);
        }
        ASSERT_FALSE(wrong.empty());
        testenv::writeFile(dir.file("check.zip"), bytes);
        auto zv = OpenFile(dir.file("check.zip"));
        zv->SetPassword(wrong);
        int asked = 0;
        zv->OnPassword = [&](plat::TObject*, const std::string&, std::string&, bool& skip) {
            ++asked;
            skip = true;
        };
        for (const bool extract : { false, true }) {
            FailureLog failures;
            failures.Attach(*zv);
            if (extract)
                zv->ExtractFiles("*.*", kAllAttributes, "");
            else
                zv->TestFiles("*.*", kAllAttributes, "");
            EXPECT_EQ(failures.natives, std::vector<int> { zneNoPassword }) << (extract ? "extract" : "test");
        }
        EXPECT_EQ(asked, 0) << "the check byte passed";
        EXPECT_FALSE(Exists(e.name));
    }
}

} // namespace
