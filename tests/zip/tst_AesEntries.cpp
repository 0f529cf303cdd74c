// Encrypted entries against the common archivers: AES and traditional archives that 7-Zip,
// bsdtar, libzip's ziptool and Info-ZIP made read back byte for byte; the ones we write pass
// their tests and an AE-2 reader of our own; wrong passwords and damaged data never leave a file.

#include "ArchiveFixture.h"
#include "FuzzAes.h"
#include "zip/ZVException.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>

using namespace ziptest;
namespace fs = std::filesystem;

namespace {

const std::string kPassword = "S3cret pass";

std::string Script()
{
    return std::string(std::getenv("TESSALY_SOURCE_DIR")) + "/tests/zip/support/ae2.py";
}

// The mixed tree and a text of some MiB, so that deflate and AES run over several chunks.
void MakeTree(const std::string& root)
{
    MakeMixedTree(root);
    std::string big;
    for (int i = 0; big.size() < 3'000'000; ++i)
        big += "line " + std::to_string(i * 7919 % 100003) + " of the large text\n";
    testenv::writeFile(root + "/large.txt", big);
}

// ziptool adds entries one by one: one add command (and encryption) per file of the tree.
std::string ZiptoolCommand(const std::string& root, const std::string& method)
{
    std::string cmd = "ziptool -n \"$ARC\"";
    int index = 0;
    for (const std::string& rel : ListTree(root)) {
        if (rel.back() == '/') {
            cmd += " add_dir " + Quote(rel.substr(0, rel.size() - 1));
        } else {
            cmd += " add_file " + Quote(rel) + " " + Quote(root + "/" + rel) + " 0 0";
            cmd += " set_file_encryption " + std::to_string(index) + " " + method + " \"$PW\"";
        }
        ++index;
    }
    return cmd;
}

// What one extraction of every entry met: password questions and failures.
struct Outcome {
    int asked = 0;
    std::vector<int> natives;
    std::vector<std::string> messages;
};

// Extracts every entry with Password; the password event skips the entry, or, with Answer, gives
// Answer(question number).
Outcome ExtractAll(TZipVault& zv, const std::string& Password, std::function<std::string(int)> Answer = {})
{
    Outcome o;
    zv.SetPassword(Password);
    zv.OnPassword = [&](plat::TObject*, const std::string&, std::string& password, bool& skip) {
        ++o.asked;
        if (Answer)
            password = Answer(o.asked);
        else
            skip = true;
    };
    FailureLog failures;
    failures.Attach(zv);
    zv.ExtractFiles("*.*", kAllAttributes, "");
    zv.OnPassword = nullptr;
    zv.OnProcessFileFailure = nullptr;
    o.natives = failures.natives;
    o.messages = failures.messages;
    return o;
}

// Whether every failure of an extraction was an entry skipped at the password prompt, one for
// each question.
bool OnlySkipped(const Outcome& o)
{
    return o.natives == std::vector<int>(static_cast<size_t>(o.asked), zneNoPassword);
}

struct PeerMaker {
    const char* name;
    const char* program;
    const char* command; // makes $ARC from the tree in the current folder, password $PW
};

const PeerMaker kMakers[] = {
    { "SevenZipAes128", "7z", "7z a -tzip -mem=AES128 -p\"$PW\" \"$ARC\" . >/dev/null" },
    { "SevenZipAes192", "7z", "7z a -tzip -mem=AES192 -p\"$PW\" \"$ARC\" . >/dev/null" },
    { "SevenZipAes256", "7z", "7z a -tzip -mem=AES256 -p\"$PW\" \"$ARC\" . >/dev/null" },
    { "SevenZipAes256Stored", "7z", "7z a -tzip -mx0 -mem=AES256 -p\"$PW\" \"$ARC\" . >/dev/null" },
    { "BsdtarAes128", "bsdtar",
        "bsdtar --format zip --options zip:encryption=aes128 --passphrase \"$PW\" -cf \"$ARC\" ." },
    { "BsdtarAes256", "bsdtar",
        "bsdtar --format zip --options zip:encryption=aes256 --passphrase \"$PW\" -cf \"$ARC\" ." },
    { "BsdtarZipcrypt", "bsdtar",
        "bsdtar --format zip --options zip:encryption=zipcrypt --passphrase \"$PW\" -cf \"$ARC\" ." },
    { "InfoZip", "zip", "zip -q -r -P \"$PW\" \"$ARC\" ." },
    { "ZiptoolAes128", "ziptool", "AES-128" },
    { "ZiptoolAes192", "ziptool", "AES-192" },
    { "ZiptoolAes256", "ziptool", "AES-256" },
};

class PeerEncrypted : public ArchiveTest, public ::testing::WithParamInterface<PeerMaker> {
protected:
    void SetUp() override
    {
        const PeerMaker& m = GetParam();
        if (!testenv::haveProgram(m.program))
            GTEST_SKIP() << m.program << " is not installed";
        MakeTree(dir.file("src"));
        const std::string cmd = std::string(m.program) == "ziptool"
            ? ZiptoolCommand(dir.file("src"), m.command)
            : std::string(m.command);
        // A wrong password passes a traditional entry's one check byte once in 256 tries: an
        // archive that lets one of the tests' wrong passwords through is made again (its salts
        // and headers are random), so that the tests see what every other archive gives.
        for (int attempt = 0; attempt < 20; ++attempt) {
            std::filesystem::remove(dir.file("enc.zip"));
            std::string log;
            ASSERT_EQ(Shell("cd " + Quote(dir.file("src")) + " && ARC=" + Quote(dir.file("enc.zip"))
                              + " PW=" + Quote(kPassword) + " && " + cmd,
                          &log),
                0)
                << log;
            auto zv = OpenFile(dir.file("enc.zip"));
            if (OnlySkipped(ExtractAll(*zv, "not it")) && OnlySkipped(ExtractAll(*zv, "still not it"))) {
                fs::remove_all(dir.file("out"));
                return;
            }
        }
        FAIL() << "every archive let a wrong password pass the check";
    }
};

TEST_P(PeerEncrypted, RightPasswordExtractsByteForByte)
{
    auto zv = OpenFile(dir.file("enc.zip"));
    const Outcome o = ExtractAll(*zv, kPassword);
    EXPECT_EQ(o.asked, 0);
    EXPECT_TRUE(o.natives.empty()) << o.messages.front();
    std::string report;
    EXPECT_TRUE(SameTree(dir.file("src"), dir.file("out"), &report)) << report;
    EXPECT_TRUE(zv->IsFilePasswordValid("large.txt", kPassword));
    EXPECT_FALSE(zv->IsFilePasswordValid("large.txt", "not it"));
}

TEST_P(PeerEncrypted, WrongPasswordAsksAgain)
{
    auto zv = OpenFile(dir.file("enc.zip"));
    const Outcome o = ExtractAll(
        *zv, "not it", [](int asked) { return asked == 1 ? std::string("still not it") : kPassword; });
    EXPECT_TRUE(o.natives.empty());
    EXPECT_EQ(o.asked, 2); // the right password, once given, serves every later entry
    std::string report;
    EXPECT_TRUE(SameTree(dir.file("src"), dir.file("out"), &report)) << report;
}

TEST_P(PeerEncrypted, SkipAtThePromptLeavesNoFile)
{
    auto zv = OpenFile(dir.file("enc.zip"));
    const Outcome o = ExtractAll(*zv, "not it");
    EXPECT_TRUE(OnlySkipped(o)) << "each skipped entry fails for its password";
    EXPECT_EQ(zv->FailedEntryCount(), o.asked);
    EXPECT_GT(o.asked, 0);
    // Only entries without data may be there (some archivers leave empty files unencrypted).
    for (const std::string& rel : ListTree(dir.file("out")))
        if (rel.back() != '/') {
            EXPECT_EQ(fs::file_size(dir.file("out/" + rel)), 0u) << rel;
        }
    EXPECT_FALSE(Exists("large.txt"));
}

INSTANTIATE_TEST_SUITE_P(Table, PeerEncrypted, ::testing::ValuesIn(kMakers),
    [](const auto& param) { return std::string(param.param.name); });

// A one-entry AE-2 archive written by the test's own writer with a fixed salt. "wrong33547"
// has the same two-byte verifier as kPassword under this salt (found once with "ae2.py collide").
const char* const kFixedSalt = "00112233445566778899aabbccddeeff";

class AesFixture : public ArchiveTest {
protected:
    void SetUp() override
    {
        if (!testenv::haveProgram("python3"))
            GTEST_SKIP();
        std::string data;
        for (int i = 0; i < 5000; ++i)
            data += "plain line " + std::to_string(i) + "\n";
        testenv::writeFile(dir.file("plain.txt"), data);
        std::string log;
        ASSERT_EQ(Shell("/usr/bin/python3 " + Quote(Script()) + " write " + Quote(dir.file("aes.zip"))
                          + " plain.txt " + Quote(dir.file("plain.txt")) + " " + Quote(kPassword) + " "
                          + kFixedSalt,
                      &log),
            0)
            << log;
    }

    // Extracts with Password (nobody asked again); the failures' native codes.
    std::vector<int> Extract(const std::string& password)
    {
        auto zv = OpenFile(dir.file("aes.zip"));
        return ExtractAll(*zv, password).natives;
    }
    bool NothingLeft() const { return !fs::exists(dir.file("out")) || fs::is_empty(dir.file("out")); }
    void Flip(int64_t fromEnd)
    {
        std::string a = testenv::readFile(dir.file("aes.zip"));
        const size_t cdStart = a.find("PK\x01\x02");
        a[cdStart - static_cast<size_t>(fromEnd)] ^= 0x20;
        testenv::writeFile(dir.file("aes.zip"), a);
    }
};

TEST_F(AesFixture, OurWriterFixtureReadsBack)
{
    EXPECT_TRUE(Extract(kPassword).empty());
    EXPECT_EQ(Out("plain.txt"), testenv::readFile(dir.file("plain.txt")));
}

TEST_F(AesFixture, CollidingPasswordFailsTheAuthenticationCode)
{
    auto zv = OpenFile(dir.file("aes.zip"));
    // It passes the quick check, so nobody is asked; the code then fails.
    const Outcome o = ExtractAll(*zv, "wrong33547");
    EXPECT_EQ(o.asked, 0);
    EXPECT_EQ(o.natives, (std::vector<int> { zneEntryDamaged }));
    EXPECT_TRUE(NothingLeft());
}

struct Damage {
    const char* name;
    int64_t fromEnd; // bytes before the central directory
};

class AesDamage : public AesFixture, public ::testing::WithParamInterface<Damage> { };

TEST_P(AesDamage, FlippedByteFailsWithCodeEightAndLeavesNoFile)
{
    Flip(GetParam().fromEnd);
    EXPECT_EQ(Extract(kPassword), (std::vector<int> { zneEntryDamaged }));
    EXPECT_TRUE(NothingLeft());
}

INSTANTIATE_TEST_SUITE_P(Table, AesDamage,
    ::testing::Values(Damage { "LastCodeByte", 1 }, Damage { "FirstCodeByte", 10 },
        Damage { "LastDataByte", 11 }, Damage { "MiddleDataByte", 20000 }),
    [](const auto& param) { return std::string(param.param.name); });

// Archives this engine writes, one per encryption method, checked by every peer that reads it.
struct Method {
    const char* name;
    TZVCryptoAlgorithm algorithm;
    int mode;
};

class WrittenEncrypted : public ::testing::TestWithParam<Method> {
protected:
    void SetUp() override
    {
        MakeTree(tree);
        Vault zv(new TZipVault(nullptr));
        zv->SetFileName(arc);
        zv->SetCompressionMode(static_cast<uint8_t>(GetParam().mode));
        zv->SetEncryptionMethod(GetParam().algorithm);
        zv->SetPassword(kPassword);
        zv->OpenArchive();
        zv->SetBaseDir(tree);
        zv->AddFiles("*", kAllAttributes, "");
    }
    // Runs the peer's command with $ARC, $PW and $OUT set, and compares $OUT with the tree.
    void Check(const char* program, const std::string& command, bool compare = true)
    {
        SCOPED_TRACE(program);
        if (!testenv::haveProgram(program))
            return;
        const std::string out = dir.file(std::string("out-") + program);
        fs::create_directories(out);
        std::string log;
        EXPECT_EQ(
            Shell("ARC=" + Quote(arc) + " PW=" + Quote(kPassword) + " OUT=" + Quote(out) + " && " + command,
                &log),
            0)
            << log;
        std::string report;
        if (compare) {
            EXPECT_TRUE(SameTree(tree, out, &report)) << report;
        }
    }
    bool Aes() const { return GetParam().algorithm != TZVCryptoAlgorithm::caPkzipClassic; }

    testenv::TempDir dir;
    const std::string tree = dir.file("tree"), arc = dir.file("ours.zip");
};

TEST_P(WrittenEncrypted, PeersTestAndExtractThem)
{
    Check("7z", "7z t -p\"$PW\" \"$ARC\" >/dev/null && 7z x -y -p\"$PW\" -o\"$OUT\" \"$ARC\" >/dev/null");
    Check("bsdtar", "cd \"$OUT\" && bsdtar --passphrase \"$PW\" -xf \"$ARC\"");
    // ziptool prints each file's bytes: compared entry by entry with the tree.
    Check("ziptool",
        "i=0; /usr/bin/python3 -c 'import zipfile,sys; [print(n) for n in "
        "zipfile.ZipFile(sys.argv[1]).namelist()]' "
        "\"$ARC\" | while IFS= read -r name; do case \"$name\" in */) ;; *) "
        "ziptool \"$ARC\" set_password \"$PW\" cat $i | cmp - \""
            + tree + "/$name\" || exit 1;; esac; i=$((i+1)); done",
        false);
    if (Aes()) {
        Check("python3", "/usr/bin/python3 " + Quote(Script()) + " read \"$ARC\" \"$PW\" \"$OUT\"");
    } else {
        Check("unzip", "unzip -tq -P \"$PW\" \"$ARC\" && unzip -q -P \"$PW\" \"$ARC\" -d \"$OUT\"");
        Check("python3",
            "/usr/bin/python3 -c 'import sys,zipfile; z=zipfile.ZipFile(sys.argv[1]); "
            "z.setpassword(sys.argv[2].encode()); "
            "assert z.testzip() is None; z.extractall(sys.argv[3])' \"$ARC\" \"$PW\" \"$OUT\"");
    }
}

TEST_P(WrittenEncrypted, ReadsBackAndRefusesAWrongPassword)
{
    Vault zv(new TZipVault(nullptr));
    zv->SetFileName(arc);
    zv->OpenArchive();
    EXPECT_TRUE(zv->IsFilePasswordValid("large.txt", kPassword));
    EXPECT_FALSE(zv->IsFilePasswordValid("large.txt", "S3cret pasS"));
    zv->SetPassword(kPassword);
    zv->SetBaseDir(dir.file("back"));
    zv->ExtractFiles("*.*", kAllAttributes, "");
    std::string report;
    EXPECT_TRUE(SameTree(tree, dir.file("back"), &report)) << report;
}

INSTANTIATE_TEST_SUITE_P(Table, WrittenEncrypted,
    ::testing::Values(Method { "Aes128", TZVCryptoAlgorithm::caAES_128, 6 },
        Method { "Aes192", TZVCryptoAlgorithm::caAES_192, 1 },
        Method { "Aes256", TZVCryptoAlgorithm::caAES_256, 6 },
        Method { "Aes256Stored", TZVCryptoAlgorithm::caAES_256, 0 },
        Method { "Traditional", TZVCryptoAlgorithm::caPkzipClassic, 6 },
        Method { "TraditionalStored", TZVCryptoAlgorithm::caPkzipClassic, 0 }),
    [](const auto& param) { return std::string(param.param.name); });

// Salts and traditional headers come from the kernel's random source: a burst of entries
// written in the same instant all get their own.
TEST(EncryptedBurst, ThousandEntriesHaveDistinctSaltsAndHeaders)
{
    testenv::TempDir dir;
    for (const TZVCryptoAlgorithm algorithm :
        { TZVCryptoAlgorithm::caAES_256, TZVCryptoAlgorithm::caPkzipClassic }) {
        const std::string arc = dir.file("burst.zip");
        fs::remove(arc);
        {
            Vault zv(new TZipVault(nullptr));
            zv->SetFileName(arc);
            zv->SetEncryptionMethod(algorithm);
            zv->SetPassword(kPassword);
            zv->OpenArchive();
            zv->BeginUpdate();
            for (int i = 0; i < 1000; ++i)
                zv->AddFromString("f" + std::to_string(i), "same text", 0, 0);
            zv->EndUpdate();
        }
        // The first 16 bytes of each entry's data: the AES-256 salt, or the encrypted header.
        std::string out;
        ASSERT_EQ(Shell("/usr/bin/python3 -c 'import sys,zipfile,struct\n"
                        "raw=open(sys.argv[1],\"rb\").read()\n"
                        "for i in zipfile.ZipFile(sys.argv[1]).infolist():\n"
                        "  o=i.header_offset; n,x=struct.unpack_from(\"<HH\",raw,o+26)\n"
                        "  print(raw[o+30+n+x:o+30+n+x+(16 if i.compress_type==99 else 12)].hex())' "
                          + Quote(arc),
                      &out),
            0)
            << out;
        std::set<std::string> seen;
        int lines = 0;
        for (size_t at = 0, end; (end = out.find('\n', at)) != std::string::npos; at = end + 1, ++lines)
            seen.insert(out.substr(at, end - at));
        EXPECT_EQ(lines, 1000);
        EXPECT_EQ(seen.size(), 1000u);
    }
}

// The AES fuzz harness's own checks (a true entry reads back, a damaged one never passes) over
// its seed corpus, so the plain build runs them too.
TEST(AesFuzzHarness, SeedsPassItsChecks)
{
    const fs::path corpus
        = fs::path(std::getenv("TESSALY_SOURCE_DIR")) / "tests/zip/fuzz/corpus/fuzz_zip_aes";
    int seeds = 0;
    for (const auto& e : fs::directory_iterator(corpus)) {
        const std::string bytes = testenv::readFile(e.path().string());
        FuzzAesEntry(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        ++seeds;
    }
    EXPECT_GE(seeds, 8);
}

// A source whose first byte changes once it has been read from the start (a file rewritten
// while it is stored).
class TShiftingStream : public plat::TMemoryStream {
public:
    int64_t Read(void* buffer, int64_t count) override
    {
        if (Position() == 0 && ++FStarts == 2) {
            const uint8_t changed = 'Z';
            Write(&changed, 1);
            SetPosition(0);
        }
        return plat::TMemoryStream::Read(buffer, count);
    }

private:
    int FStarts = 0;
};

// The traditional header's check byte comes from a first pass over the source; a source that
// changes before the second pass fails the entry instead of storing a wrong CRC.
TEST(EncryptedWriting, ASourceThatChangesBetweenThePassesFailsTheEntry)
{
    testenv::TempDir dir;
    Vault zv(new TZipVault(nullptr));
    zv->SetFileName(dir.file("t.zip"));
    zv->SetEncryptionMethod(TZVCryptoAlgorithm::caPkzipClassic);
    zv->SetPassword(kPassword);
    zv->OpenArchive();
    FailureLog failures;
    failures.Attach(*zv);
    TShiftingStream source;
    source.LoadFromString(Text(2000));
    zv->BeginUpdate();
    zv->AddFromStream("moving.txt", source, false, 0, 0, 0, 0);
    zv->AddFromString("steady.txt", "steady", 0, 0);
    zv->EndUpdate();
    EXPECT_EQ(failures.natives, (std::vector<int> { zneEntryDamaged }));
    zv->OnProcessFileFailure = nullptr;
    std::string text;
    zv->ExtractToString("steady.txt", text);
    EXPECT_EQ(text, "steady");
    EXPECT_EQ(zv->FileCount(), 1);
}

} // namespace

// AE-2 entries hide the CRC only under 20 bytes, where it would give a short plain text away;
// from 20 bytes on they carry the real one, which libzip checks. Each is read back by ziptool
// byte for byte, and by us.
TEST(EncryptedWriting, Ae2CarriesTheRealCrcFromTwentyBytesOn)
{
    testenv::TempDir dir;
    const size_t sizes[] = { 1, 19, 20, 21, 70000 };
    Vault zv(new TZipVault(nullptr));
    zv->SetFileName(dir.file("t.zip"));
    zv->SetEncryptionMethod(TZVCryptoAlgorithm::caAES_256);
    zv->SetPassword(kPassword);
    zv->OpenArchive();
    zv->BeginUpdate();
    for (const size_t n : sizes)
        zv->AddFromString("e" + std::to_string(n), IncompressibleBytes(n, static_cast<unsigned>(n)), 0, 0);
    zv->EndUpdate();
    for (const size_t n : sizes) {
        const std::string name = "e" + std::to_string(n),
                          data = IncompressibleBytes(n, static_cast<unsigned>(n));
        SCOPED_TRACE(name);
        TZVArchiveItem f;
        ASSERT_TRUE(zv->FindFirst(name, f, kAllAttributes, ""));
        EXPECT_EQ(f.CRC, n < 20 ? 0u : Crc32(data));
        plat::TMemoryStream back;
        zv->ExtractToStream(name, back);
        EXPECT_TRUE(back.DataString() == data);
    }
    zv->CloseArchive();
    if (!testenv::haveProgram("ziptool"))
        GTEST_SKIP() << "ziptool is not installed";
    for (size_t i = 0; i < std::size(sizes); ++i) {
        SCOPED_TRACE(sizes[i]);
        testenv::writeFile(dir.file("want"), IncompressibleBytes(sizes[i], static_cast<unsigned>(sizes[i])));
        std::string log;
        EXPECT_EQ(Shell("ziptool " + Quote(dir.file("t.zip")) + " set_password " + Quote(kPassword) + " cat "
                          + std::to_string(i) + " > " + Quote(dir.file("got")) + " && cmp "
                          + Quote(dir.file("got")) + " " + Quote(dir.file("want")),
                      &log),
            0)
            << log;
    }
}
