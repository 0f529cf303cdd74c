// The write side's stream stack (encryption under deflate, over the archive stream): every
// cipher and method written through it reads back identical, with our reader and with a peer
// archiver, and a stream below that takes too little is never reported as written.

#include "ZipBuilder.h"
#include "ZipTestSupport.h"
#include "zip/ZVAesCrypt.h"
#include "zip/ZVAesEncryptStream.h"
#include "zip/ZVDeflateStream.h"
#include "zip/ZVPkEncryptStream.h"
#include "zip/ZipVault.h"

#include "TestEnv.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <random>

using namespace ziptest;

namespace {

using Vault = std::unique_ptr<TZipVault, plat::ComponentDeleter>;

// Writes data through a stack of streams, deflate over a cipher over the archive stream, and
// checks both outcomes. Stack builds the layers a case asks for and top is where plain bytes go
// in; Close then finishes the layers, and only after it is the output complete. ArchiveOf wraps
// that output in an archive, which the engine's reader and a peer archiver must extract to the
// same data. The second suite puts a stream with limited room at the bottom and expects a short
// write or a failed Close. The password has spaces, so commands must quote it.
constexpr const char* kPassword = "Stack of 5 streams";

enum class Cipher { None, Pkware, Aes128, Aes192, Aes256 };

struct StackCase {
    const char* name;
    Cipher cipher;
    bool deflate;
    size_t size;
};

// Text that compresses and random bytes that do not, in several writes.
std::string Payload(size_t size)
{
    std::string s;
    // The fixed seed gives the same bytes on every run and for every case of one size.
    std::mt19937 rng(7);
    while (s.size() < size) {
        s += "line " + std::to_string(s.size()) + " of the entry that compresses well\n";
        for (int i = 0; i < 300; ++i)
            s += static_cast<char>(rng());
    }
    // The loop overshoots by up to one round, so the result is trimmed; a size of 0 skips the loop
    // and gives an empty string.
    s.resize(size);
    return s;
}

// The stack over Out for one case; Close of the top completes all of it.
struct Stack {
    // Members are destroyed from the last to the first, so deflate goes before the cipher stream
    // it writes to, and the AES stream before the transform it was given.
    std::unique_ptr<TAESCryptoTransform> aes;
    std::optional<TZVAesEncryptStream> aesStream;
    std::optional<TZVPkEncryptStream> pkStream;
    std::optional<TZVDeflateStream> deflate;
    // Points at the caller's stream or into this object's own members, so a Stack must stay where
    // it was built.
    plat::TStream* top = nullptr;

    Stack(plat::TStream& Out, const StackCase& c, const std::string& data)
    {
        top = &Out;
        if (c.cipher == Cipher::Pkware) {
            // The cipher's header carries a check value from the CRC of the plain data, which is
            // why the whole data is needed before the first write.
            top = &pkStream.emplace(*top, kPassword, Crc32(data));
        } else if (c.cipher != Cipher::None) {
            const int bits = c.cipher == Cipher::Aes128 ? 128 : c.cipher == Cipher::Aes192 ? 192 : 256;
            // The last argument is the entry's real method, 8 or 0; it travels in the extra field,
            // because the entry itself will say 99.
            aes = TAESCryptoTransform::CreateAESEncryption(bits, 2, c.deflate ? 8 : 0);
            aes->Initialize(TCryptoTransformMode::Encryption, TDirItem());
            // The key is made before the stream is put on the transform, so the first write finds
            // it ready.
            aes->GenerateKey(kPassword);
            top = &aesStream.emplace(*top, *aes);
        }
        // Deflate goes on last and so sees the data first; encrypted bytes would no longer
        // compress.
        if (c.deflate)
            top = &deflate.emplace(*top, 6, static_cast<int64_t>(data.size()));
    }
    // Valid only when a layer was added. For a plain stored case top is the caller's stream and no
    // filter, so the tests do not call Close there.
    bool Close() { return top == nullptr || static_cast<plat::TWriteFilterStream*>(top)->Close(); }
};

// One entry whose data went through the stack, in an archive built around it.
std::string ArchiveOf(const StackCase& c, const std::string& data, const std::string& written, Stack& s)
{
    Entry e { .name = "entry.bin", .data = data };
    e.method = c.deflate ? 8 : 0;
    // The bytes are already compressed and encrypted, so they go in as they are, while data still
    // describes the plain content.
    e.rawData = written;
    if (c.cipher != Cipher::None)
        e.flags = 1;
    if (s.aes) {
        // The AES block is written out as id, length and content, the same in the local header and
        // the directory. Readers take key strength and real method from it, since method 99 says
        // only that the entry is AES encrypted; 51 stands for version 5.1.
        const TZVExtraFieldDataBlock block = s.aes->GetExtraFieldData();
        e.localExtra = LE16(block.headerID) + LE16(block.dataSize)
            + std::string(block.pData.begin(), block.pData.end());
        e.centralExtra = e.localExtra;
        e.method = 99;
        e.versionNeeded = 51;
    }
    return Build(Archive { .entries = { e } });
}

void PrintTo(const StackCase& c, std::ostream* os)
{
    *os << c.name;
}

class StreamStack : public ::testing::TestWithParam<StackCase> { };

TEST_P(StreamStack, WhatIsWrittenReadsBackIdenticalHereAndInAPeer)
{
    const StackCase& c = GetParam();
    const std::string data = Payload(c.size);
    plat::TMemoryStream out;
    Stack stack(out, c, data);
    if (c.cipher != Cipher::None || c.deflate) {
        // Several writes make the layers carry state from one to the next: 300000 bytes go as four
        // of 65536 and one of 37856. An empty case writes nothing and relies on Close for its
        // headers and trailers.
        for (size_t at = 0; at < data.size(); at += 65536) {
            const auto n = static_cast<int64_t>(std::min<size_t>(65536, data.size() - at));
            ASSERT_EQ(stack.top->Write(data.data() + at, n), n);
        }
        ASSERT_TRUE(stack.Close());
        EXPECT_EQ(stack.top->Position(), static_cast<int64_t>(data.size())) << "the top counts plain bytes";
    } else {
        out.WriteBuffer(data.data(), static_cast<int64_t>(data.size()));
    }
    // Taken after Close, which adds what the layers still hold and their trailers.
    const std::string written = out.DataString();
    // Empty input is left out because deflate still writes a few bytes for it.
    if (c.deflate && c.size > 0) {
        EXPECT_LT(written.size(), data.size()) << "deflate compressed";
    }
    if (c.cipher == Cipher::None && !c.deflate) {
        EXPECT_EQ(written, data);
    }

    testenv::TempDir dir;
    const std::string arc = dir.file("stack.zip");
    testenv::writeFile(arc, ArchiveOf(c, data, written, stack));
    {
        Vault zv(new TZipVault(nullptr));
        zv->SetFileName(arc);
        zv->SetPassword(c.cipher == Cipher::None ? "" : kPassword);
        zv->OpenArchive();
        plat::TMemoryStream back;
        zv->ExtractToStream("entry.bin", back);
        // Compared as a bool, so a mismatch reports sizes and not 300000 bytes of data.
        EXPECT_TRUE(back.DataString() == data)
            << "our reader: " << back.Size() << " of " << data.size() << " bytes";
        EXPECT_EQ(zv->FailedEntryCount(), 0);
    }
    // 7z reads every cipher; Info-ZIP's unzip all but AES.
    const bool aes = c.cipher != Cipher::None && c.cipher != Cipher::Pkware;
    std::string log, command;
    // 7z comes first because it reads all the ciphers; the skip is reached only after the engine's
    // own reader has been checked.
    if (testenv::haveProgram("7z"))
        command = "7z x -y -p" + Quote(kPassword) + " -o" + Quote(dir.file("out")) + " " + Quote(arc);
    else if (testenv::haveProgram("unzip") && !aes)
        command = "unzip -q -P " + Quote(kPassword) + " -d " + Quote(dir.file("out")) + " " + Quote(arc);
    else
        GTEST_SKIP() << "no peer archiver reads this cipher";
    ASSERT_EQ(Shell(command, &log), 0) << log;
    EXPECT_TRUE(testenv::readFile(dir.file("out/entry.bin")) == data) << "the peer's extraction differs";
}

// Each row's name becomes part of the test's name, so it may hold only letters and digits and must
// be unique.
INSTANTIATE_TEST_SUITE_P(Table, StreamStack,
    ::testing::Values(StackCase { "Stored", Cipher::None, false, 300000 },
        StackCase { "Deflated", Cipher::None, true, 300000 },
        StackCase { "DeflatedEmpty", Cipher::None, true, 0 },
        StackCase { "PkwareStored", Cipher::Pkware, false, 300000 },
        StackCase { "PkwareDeflated", Cipher::Pkware, true, 300000 },
        StackCase { "PkwareEmpty", Cipher::Pkware, false, 0 },
        StackCase { "Aes128Stored", Cipher::Aes128, false, 300000 },
        StackCase { "Aes128Deflated", Cipher::Aes128, true, 300000 },
        StackCase { "Aes192Stored", Cipher::Aes192, false, 300000 },
        StackCase { "Aes192Deflated", Cipher::Aes192, true, 300000 },
        StackCase { "Aes256Stored", Cipher::Aes256, false, 300000 },
        StackCase { "Aes256Deflated", Cipher::Aes256, true, 300000 },
        StackCase { "Aes256DeflatedEmpty", Cipher::Aes256, true, 0 }),
    [](const auto& row) { return std::string(row.param.name); });

struct ShortCase {
    const char* name;
    Cipher cipher;
    bool deflate;
    int64_t room; // bytes the stream below takes
};

void PrintTo(const ShortCase& c, std::ostream* os)
{
    *os << c.name;
}

class ShortBelow : public ::testing::TestWithParam<ShortCase> { };

// Whether the room runs out in a header, the data or a trailer, the stack never claims the
// entry was written in full.
TEST_P(ShortBelow, ASpaceTooSmallFailsAWriteOrTheClose)
{
    const ShortCase& c = GetParam();
    const std::string data = Payload(100000);
    LimitedDisk out(c.room);
    Stack stack(out, { c.name, c.cipher, c.deflate, data.size() }, data);
    bool all = true;
    // Ten writes of 10000, ended by the first one that is not taken in full.
    for (size_t at = 0; at < data.size() && all; at += 10000)
        all = stack.top->Write(data.data() + at, 10000) == 10000;
    // Close stands on the left so that it runs even after a failed write; the other way round &&
    // would skip it.
    all = stack.Close() && all;
    EXPECT_FALSE(all);
    EXPECT_LE(out.Size(), c.room);
}

// The rooms are chosen by layout. 5 is less than the 12-byte PKWARE header, and 10 less than the
// 18 bytes of salt and check value that open an AES-256 entry. 18 + 100000 + 4 takes all the data
// but only 4 of the 10 bytes of the closing code, so the failure must come from Close.
INSTANTIATE_TEST_SUITE_P(Table, ShortBelow,
    ::testing::Values(ShortCase { "PkwareHeader", Cipher::Pkware, false, 5 },
        ShortCase { "PkwareData", Cipher::Pkware, false, 50000 },
        ShortCase { "AesStartBlock", Cipher::Aes256, false, 10 },
        ShortCase { "AesCode", Cipher::Aes256, false, 18 + 100000 + 4 },
        ShortCase { "DeflateData", Cipher::None, true, 1000 },
        ShortCase { "DeflateUnderAes", Cipher::Aes128, true, 2000 }),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
