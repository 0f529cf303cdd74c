// Known answers for the AES entry crypto: FIPS-197 blocks, RFC 2202 HMAC-SHA-1, RFC 6070 PBKDF2
// (and openssl's kdf), the zip counter's edge cases, the hash registry and the transform's blocks.

#include "zip/ZVAesCrypt.h"
#include "zip/ZVHashRegistry.h"

#include "TestEnv.h"
#include "ZipTestSupport.h"

#include <cryptopp/pwdbased.h>
#include <cryptopp/sha.h>
#include <gtest/gtest.h>

namespace {

// Reads two digits per byte, so "69c4" gives 0x69, 0xC4. A single digit left at the end is
// ignored, and the i + 1 form keeps the bound right for an empty string, where size() - 1 would
// wrap around.
std::vector<uint8_t> Hex(const std::string& h)
{
    std::vector<uint8_t> v;
    for (size_t i = 0; i + 1 < h.size(); i += 2)
        v.push_back(static_cast<uint8_t>(std::stoi(h.substr(i, 2), nullptr, 16)));
    return v;
}

// Gives two lowercase digits per byte, high half first, so 0x9F becomes "9f". The expected strings
// in these tests have to be lowercase for that reason.
std::string ToHex(const uint8_t* p, size_t n)
{
    static const char* d = "0123456789abcdef";
    std::string s;
    for (size_t i = 0; i < n; ++i)
        s += { d[p[i] >> 4], d[p[i] & 15] };
    return s;
}

std::string ToHex(const std::vector<uint8_t>& v)
{
    return ToHex(v.data(), v.size());
}

// Takes the whole string by its length, so zero bytes inside it are kept.
std::vector<uint8_t> Bytes(const std::string& s)
{
    return { s.begin(), s.end() };
}

struct BlockCase {
    const char* key;
    const char* cipher;
};

// The same plaintext block is encrypted under a 16, 24 and 32 byte key, so the key length alone
// selects the AES variant. Both block calls work in place: the decryption starts from the
// ciphertext just checked and has to bring the plaintext back.
TEST(AesBlock, Fips197Vectors)
{
    for (const BlockCase& c :
        { BlockCase { "000102030405060708090a0b0c0d0e0f", "69c4e0d86a7b0430d8cdb78070b4c55a" },
            BlockCase {
                "000102030405060708090a0b0c0d0e0f1011121314151617", "dda97ca4864cdfe06eaf70a0ec0d7191" },
            BlockCase { "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
                "8ea2b7ca516745bfeafc49904b496089" } }) {
        TZVAesCtr aes;
        const std::vector<uint8_t> key = Hex(c.key);
        aes.SetKey(key.data(), key.size());
        std::vector<uint8_t> block = Hex("00112233445566778899aabbccddeeff");
        aes.EncryptBlock(block.data());
        EXPECT_EQ(ToHex(block), c.cipher) << c.key;
        aes.DecryptBlock(block.data());
        EXPECT_EQ(ToHex(block), "00112233445566778899aabbccddeeff");
    }
}

TEST(AesCounter, StartsAtOneLittleEndianAndCarriesIntoTheSecondByte)
{
    const std::vector<uint8_t> key = Hex("000102030405060708090a0b0c0d0e0f");
    TZVAesCtr ctr;
    ctr.SetKey(key.data(), key.size());
    // Encrypting zeros leaves the bare key stream in the buffer, which can then be compared with
    // single encrypted counter blocks. 257 blocks are the fewest that show both counter bytes in
    // use at once.
    std::vector<uint8_t> stream(257 * 16, 0);
    ctr.Process(stream.data(), stream.size());
    std::vector<uint8_t> first = Hex("01000000000000000000000000000000");
    // The counter starts at 1, so block 257 uses the value 257, which is 0x0101 and is stored low
    // byte first as 01 01. A counter that did not carry would be back at 01 00 here.
    std::vector<uint8_t> block257 = Hex("01010000000000000000000000000000");
    ctr.EncryptBlock(first.data());
    ctr.EncryptBlock(block257.data());
    EXPECT_EQ(ToHex(stream.data(), 16), ToHex(first));
    EXPECT_EQ(ToHex(stream.data() + 256 * 16, 16), ToHex(block257));

    // 20 bytes and then 12 give what 32 at once give.
    TZVAesCtr a, b;
    a.SetKey(key.data(), key.size());
    b.SetKey(key.data(), key.size());
    std::vector<uint8_t> x(32, 0x5A), y(32, 0x5A);
    // 20 bytes use up one block and 4 bytes of the second. The next call has to go on with the 12
    // key stream bytes left over, so the position inside a block must survive between calls;
    // starting a fresh block would make x differ from y.
    a.Process(x.data(), 20);
    a.Process(x.data() + 20, 12);
    b.Process(y.data(), 32);
    EXPECT_EQ(x, y);
}

struct MacCase {
    std::vector<uint8_t> key;
    std::string data;
    const char* mac;
};

TEST(HashRegistry, Rfc2202HmacSha1)
{
    // The first three keys are shorter than the 64 byte hash block and are used as they are. The
    // last has 80 bytes and takes the other branch.
    const MacCase cases[] = {
        { std::vector<uint8_t>(20, 0x0b), "Hi There", "b617318655057264e28bc0b6fb378c8ef146be00" },
        { Bytes("Jefe"), "what do ya want for nothing?", "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79" },
        { std::vector<uint8_t>(20, 0xaa), std::string(50, '\xdd'),
            "125d7342b9ac11cd91a39af48aa17b4f63f175d3" },
        // A key longer than the block is hashed first.
        { std::vector<uint8_t>(80, 0xaa), "Test Using Larger Than Block-Size Key - Hash Key First",
            "aa4ae5e15272d00e95705637ce8a3b55ed402112" },
    };
    for (const MacCase& c : cases) {
        THMAC_Context ctx;
        // The order is fixed: HmacInit sets up the key, HmacUpdate feeds the data, and HmacFinal
        // writes the full 20 byte SHA-1 digest, so the buffer must hold that many.
        HmacInit(ctx, FindHashByName("sha1"), c.key.data(), c.key.size());
        HmacUpdate(ctx, reinterpret_cast<const uint8_t*>(c.data.data()), c.data.size());
        uint8_t mac[20];
        HmacFinal(ctx, mac);
        EXPECT_EQ(ToHex(mac, 20), c.mac) << c.data;
    }
    // Without a descriptor nothing is computed and nothing fails.
    THMAC_Context none;
    HmacInit(none, nullptr, nullptr, 0);
    uint8_t untouched[20] = {};
    // The same buffer serves as input and as output, and it must still be all zeros after both
    // calls.
    HmacUpdate(none, untouched, 20);
    HmacFinal(none, untouched);
    EXPECT_EQ(ToHex(untouched, 20), std::string(40, '0'));
}

struct KdfCase {
    // std::string and not a C string, because one case has zero bytes inside its password and
    // salt.
    std::string password, salt;
    int iterations;
    int length;
    const char* key;
};

TEST(HashRegistry, Rfc6070Pbkdf2)
{
    // 25 bytes of output need a second 20 byte digest block, of which only 5 bytes are kept. The
    // explicit counts 9 and 5 keep the text behind the \0; without them the strings would end at
    // "pass" and "sa".
    const KdfCase cases[] = {
        { "password", "salt", 1, 20, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6" },
        { "password", "salt", 2, 20, "ea600e44311f192490414fa62d3027f05da0c066" },
        { "password", "salt", 4096, 20, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633" },
        { "passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 25,
            "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038" },
        { std::string("pass\0word", 9), std::string("sa\0lt", 5), 4096, 16,
            "56fa6aa75548099dcc37d7f03425e0c3" },
    };
    for (const KdfCase& c : cases) {
        const TPBKDF2 kdf(c.password, reinterpret_cast<const uint8_t*>(c.salt.data()),
            static_cast<int>(c.salt.size()), c.iterations);
        EXPECT_EQ(ToHex(kdf.GetKeyBytes(c.length)), c.key) << c.password << " " << c.iterations;
    }
    // Filled with ones so that the zeros expected afterwards show that the function wrote the
    // buffer.
    uint8_t out[8] = { 1, 1, 1, 1, 1, 1, 1, 1 };
    // The arguments are password and its length, output and its length, iterations, then salt
    // length and salt. Zero iterations still count as success, with result 0.
    EXPECT_EQ(Pbkdf2Sha1(nullptr, 0, out, 8, 0, 0, nullptr), 0);
    EXPECT_EQ(ToHex(out, 8), std::string(16, '0')) << "no iterations derive zeros";
    // Pbkdf2Derive takes one more leading argument. With null there it returns 1, where a
    // successful derivation returns 0.
    EXPECT_EQ(Pbkdf2Derive(nullptr, nullptr, 0, out, 8, 1, 0, nullptr), 1);
}

// Passwords and salts around the hash block (64 bytes: a longer password is hashed first), lengths
// around the digest (20 bytes per block of output) and small and real iteration counts.
TEST(HashRegistry, Pbkdf2AgreesWithTheLibraryDerivation)
{
    const std::string passwords[] = { "", "p", std::string("nul\0inside", 10), std::string(63, 'a'),
        std::string(64, 'b'), std::string(65, 'c'), std::string(200, '\xfe') };
    // PBKDF2 appends a four byte block index to the salt, so the 60 byte salt fills one 64 byte
    // hash block exactly, and the longer ones spill into further blocks.
    const std::string salts[] = { "", "s", std::string(16, '\x01'), std::string(60, 'x'),
        std::string(64, 'y'), std::string(130, '\x80') };
    // 19, 20 and 21 lie around one digest, 40 is exactly two, 66 is three and 6 bytes more, and
    // 101 is five and a single byte.
    const int lengths[] = { 1, 19, 20, 21, 40, 66, 101 };
    const int iterations[] = { 1, 2, 3, 1000 };
    int checked = 0;
    for (const std::string& password : passwords)
        for (const std::string& salt : salts)
            for (int length : lengths)
                for (int count : iterations) {
                    // The costly count only over the AES key lengths.
                    if (count == 1000 && length != 66 && length != 40)
                        continue;
                    // Our buffer is prefilled with 0xAA so that bytes the derivation leaves
                    // unwritten show up as a difference.
                    std::vector<uint8_t> ours(static_cast<size_t>(length), 0xAA),
                        library(static_cast<size_t>(length));
                    // The lengths are passed as 16 bit values, so table entries must stay below
                    // 65536; the longest now is the 200 byte password.
                    ASSERT_EQ(Pbkdf2Sha1(reinterpret_cast<const uint8_t*>(password.data()),
                                  static_cast<uint16_t>(password.size()), ours.data(),
                                  static_cast<uint16_t>(length), count, static_cast<uint16_t>(salt.size()),
                                  reinterpret_cast<const uint8_t*>(salt.data())),
                        0);
                    // The 0 is the library's purpose byte, which PBKDF2 does not use.
                    CryptoPP::PKCS5_PBKDF2_HMAC<CryptoPP::SHA1>().DeriveKey(library.data(), library.size(), 0,
                        reinterpret_cast<const CryptoPP::byte*>(password.data()), password.size(),
                        reinterpret_cast<const CryptoPP::byte*>(salt.data()), salt.size(),
                        static_cast<unsigned>(count));
                    EXPECT_EQ(ToHex(ours), ToHex(library))
                        << "password " << password.size() << " salt " << salt.size() << " length " << length
                        << " count " << count;
                    ++checked;
                }
    // 7 passwords times 6 salts times (7 lengths at 3 small counts plus 2 lengths at 1000) is 42 *
    // 23 = 966. The sum must follow any change to the tables or the skip, and it catches a skip
    // that drops too much.
    EXPECT_EQ(checked, 7 * 6 * (7 * 3 + 2));
}

TEST(HashRegistry, Pbkdf2AgreesWithOpenssl)
{
    if (!testenv::haveProgram("openssl"))
        GTEST_SKIP() << "openssl is not installed";
    std::string out;
    ASSERT_EQ(ziptest::Shell("openssl kdf -keylen 66 -kdfopt digest:SHA1 -kdfopt 'pass:S3cret pass' "
                             "-kdfopt hexsalt:00112233445566778899aabbccddeeff -kdfopt iter:1000 PBKDF2",
                  &out),
        0)
        << out;
    std::string hex;
    // openssl prints uppercase byte pairs separated by colons. Keeping just the hex digits in
    // lowercase brings the output into the form ToHex gives.
    for (char c : out)
        if (std::isxdigit(static_cast<unsigned char>(c)))
            hex += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::vector<uint8_t> salt = Hex("00112233445566778899aabbccddeeff");
    EXPECT_EQ(ToHex(TPBKDF2("S3cret pass", salt.data(), 16, 1000).GetKeyBytes(66)), hex);
}

TEST(HashRegistry, LooksUpSha1ByIdAndNameOnly)
{
    // An assertion, because the next two lines dereference the result.
    ASSERT_NE(FindHashById(kSha1HashId), nullptr);
    EXPECT_EQ(FindHashById(kSha1HashId)->HDigestlen, 20);
    EXPECT_EQ(FindHashById(kSha1HashId)->HBlockLen, 64);
    // Pointers are compared, so both lookups must return the same registered descriptor, and the
    // case of the name must not matter.
    EXPECT_EQ(FindHashByName("sha1"), FindHashById(kSha1HashId));
    EXPECT_EQ(FindHashByName("SHA1"), FindHashById(kSha1HashId));
    EXPECT_EQ(FindHashByName("SHA256"), nullptr);
    EXPECT_EQ(FindHashById(9), nullptr);
    EXPECT_EQ(FindHashById(0), nullptr);
    // A descriptor whose id does not match its slot is not stored.
    static THashDesc wrongId = *Sha1HashDesc();
    // The descriptor is static because the registry keeps its address and not a copy, as the
    // lookup of longName below shows. Here it claims id 4 but is offered for slot 5, which must
    // stay empty.
    wrongId.HAlgNum = 4;
    RegisterHashDesc(5, &wrongId);
    EXPECT_EQ(FindHashById(5), nullptr);
    // Only 19 characters of a name take part.
    static THashDesc longName = *Sha1HashDesc();
    // This id does match its slot. Nothing removes the descriptor again, so slot 6 stays taken for
    // later tests in the same process.
    longName.HAlgNum = 6;
    longName.HName = "ABCDEFGHIJKLMNOPQRS";
    RegisterHashDesc(6, &longName);
    // The name looked up has 26 characters, and its first 19, a to s, equal the registered name
    // apart from case.
    EXPECT_EQ(FindHashByName("abcdefghijklmnopqrsTUVWXYZ"), &longName);
    uint8_t digest[20];
    HashFullBuffer(FindHashById(kSha1HashId), digest, reinterpret_cast<const uint8_t*>("abc"), 3);
    EXPECT_EQ(ToHex(digest, 20), "a9993e364706816aba3e25717850c26c9cd0d89d");
}

struct StrengthCase {
    int bits;
    // Salt plus two verifier bytes. The salt is half as long as the key, so 128 bits give 8 + 2 =
    // 10 and 256 bits give 16 + 2 = 18.
    int startBlock;
    uint8_t strengthByte;
};

TEST(AESCryptoTransform, BlocksAndFieldPerStrength)
{
    for (const StrengthCase& c :
        { StrengthCase { 128, 10, 1 }, StrengthCase { 192, 14, 2 }, StrengthCase { 256, 18, 3 } }) {
        auto t = TAESCryptoTransform::CreateAESEncryption(c.bits, 2, 8);
        TDirItem item;
        // Initialize and GenerateKey have to come before the start block is read, since that block
        // carries the salt and the verifier derived from the password.
        t->Initialize(TCryptoTransformMode::Encryption, item);
        t->GenerateKey("pw");
        const std::vector<uint8_t> start = t->GetFileStorageStartBlock();
        EXPECT_EQ(static_cast<int>(start.size()), c.startBlock);
        EXPECT_EQ(t->GetFileStorageStartBlockSize(), c.startBlock);
        EXPECT_EQ(t->GetFileStorageEndBlockSize(), 10);
        const TZVExtraFieldDataBlock field = t->GetExtraFieldData();
        EXPECT_EQ(field.headerID, 0x9901);
        // The field's bytes in order: 0200 is version 2 with the low byte first, 4145 is "AE",
        // then the strength byte, and 0800 is compression method 8. The 2 and the 8 are the last
        // two arguments of CreateAESEncryption.
        EXPECT_EQ(
            ToHex(field.pData.data(), field.pData.size()), "02004145" + ToHex(&c.strengthByte, 1) + "0800");
        // The derived material: AES key, HMAC key, two verifier bytes.
        const std::vector<uint8_t> salt(start.begin(), start.end() - 2);
        // Two keys of bits / 8 bytes and the 2 verifier bytes: 34 bytes for 128 bits, 50 for 192
        // and 66 for 256. The salt is taken from the start block, so the derivation can be
        // repeated outside the transform.
        const std::vector<uint8_t> material
            = TPBKDF2("pw", salt.data(), static_cast<int>(salt.size()), 1000).GetKeyBytes(2 * c.bits / 8 + 2);
        EXPECT_EQ(material.size(), static_cast<size_t>(c.bits / 4 + 2));
        EXPECT_EQ(ToHex(start.data() + salt.size(), 2), ToHex(material.data() + material.size() - 2, 2));
        EXPECT_EQ(ToHex(t->GetKey()), ToHex(material.data(), static_cast<size_t>(c.bits / 8)));
        // An empty entry's code is the HMAC of nothing under the derived HMAC key.
        THMAC_Context ctx;
        // The HMAC key is the second half of the key material, right behind the AES key.
        // HmacUpdate is left out because the entry has no data.
        HmacInit(ctx, Sha1HashDesc(), material.data() + c.bits / 8, static_cast<size_t>(c.bits / 8));
        uint8_t mac[20];
        HmacFinal(ctx, mac);
        // The entry stores just the first 10 of the 20 digest bytes.
        EXPECT_EQ(ToHex(t->GetFileStorageEndBlock()), ToHex(mac, 10));
    }
}

TEST(AESCryptoTransform, SaltsDifferAndPasswordsAreChecked)
{
    auto a = TAESCryptoTransform::CreateAESEncryption(256, 2, 0);
    auto b = TAESCryptoTransform::CreateAESEncryption(256, 2, 0);
    TDirItem item;
    a->GenerateKey("pw");
    b->GenerateKey("pw");
    // Same strength and same password, so the difference can come only from a new salt for each
    // transform.
    EXPECT_NE(a->SaltValue(), b->SaltValue());
    EXPECT_TRUE(a->CheckPassword("pw", item));
    // Two verifier bytes let a wrong password pass once in 65536 tries, so demanding that a single
    // one be refused would fail now and then. All three passing together has a chance of about 1
    // in 2^48.
    EXPECT_FALSE(a->CheckPassword("pW", item) && a->CheckPassword("px", item) && a->CheckPassword("", item))
        << "three wrong passwords all passing the two-byte check";
}

} // namespace
