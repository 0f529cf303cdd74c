// The protection framework: MD4 and RIPEMD-256 known answers, the Rijndael cipher's nine modes
// (CBC, ECB and CFB-8 against pycryptodome; OFB-8, CTS and the MAC modes against a reference
// written from the mode table, and by round trip), its counter, key sizes, and the exact texts.

#include "zip/ZVAesCrypt.h"
#include "zip/ZVCipher.h"

#include "TestEnv.h"
#include "ZipTestSupport.h"
#include "platform/fs/Stream.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

// Writes two lower-case digits per byte, high half first, so that results compare directly with
// the digests given as text.
std::string ToHex(const void* data, size_t n)
{
    static const char* d = "0123456789abcdef";
    const auto* p = static_cast<const uint8_t*>(data);
    std::string s;
    for (size_t i = 0; i < n; ++i)
        s += { d[p[i] >> 4], d[p[i] & 15] };
    return s;
}

std::string ToHex(const std::string& s)
{
    return ToHex(s.data(), s.size());
}

// Returns the text of the exception f raises. If f ends normally, the fixed text returned instead
// matches no expected message, so the comparison fails and shows the reason.
template <class F> std::string MessageOf(F f)
{
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(nothing raised)";
}

TEST(Hashes, Md4AndRipeMd256KnownAnswers)
{
    struct Case {
        THashClass cls;
        const char* text;
        const char* digest;
    };
    const Case cases[] = {
        { NewHash_MD4, "", "31d6cfe0d16ae931b73c59d7e0c089c0" },
        { NewHash_MD4, "abc", "a448017aaf21d8525fc10ae87aa6729d" },
        { NewHash_MD4, "message digest", "d9130a8164549fe818874806e1c7014b" },
        { NewHash_RipeMD256, "", "02ba4c4e5f8ecd1877fc52d64d30e37a2d9774fb1e5d026380ae0168e3c5522d" },
        { NewHash_RipeMD256, "abc", "afbd6e228b9d8cbbcef5ca2d03e6dba10ac0bc7dcbe4680e1e42d2e975459b65" },
    };
    for (const Case& c : cases) {
        std::unique_ptr<THash> h = c.cls(nullptr);
        // Init, Calc and Done must run in this order, and the digest is read after Done. The empty
        // text covers a calculation over zero bytes.
        h->Init();
        h->Calc(c.text, static_cast<int>(std::strlen(c.text)));
        h->Done();
        EXPECT_EQ(ToHex(h->DigestKey(), static_cast<size_t>(h->DigestKeySize())), c.digest) << c.text;
        EXPECT_EQ(ToHex(CalcString(c.cls, c.text, nullptr, 1)), c.digest);
    }
    plat::TMemoryStream m;
    m.LoadFromString("message digest");
    // A size of -1 hashes the whole stream, so the digest equals the one for the same text above.
    EXPECT_EQ(ToHex(CalcStream(NewHash_MD4, m, -1, nullptr, 1)), "d9130a8164549fe818874806e1c7014b");
}

TEST(Texts, NotImplementedAndFormatMessagesExactly)
{
    THash_RipeMD256 rmd;
    rmd.Init();
    rmd.Done();
    THash_MD4 md4;
    TCipher_Rijndael cipher("key");
    const char one = 'x';
    // Each pair holds the text raised and the text wanted. The calls run while the table is being
    // built, so the objects they use are prepared before it.
    const std::pair<std::string, std::string> cases[] = {
        { MessageOf([&] { BytesToText(&one, 1, 16); }), "Not Implemented 2" },
        { MessageOf([&] { BytesToText(&one, 1, 1016); }), "Not implemented 3" },
        { MessageOf([&] { rmd.DigestStr(-1); }), "Not Implemented 4" },
        { MessageOf([&] { BytesToText(&one, 1, 21845); }), "Not implemented 5" },
        { MessageOf([&] { TextToBytes(&one, 1, 22616); }), "Not implemented 6" },
        { MessageOf([&] { SwapFormsFor(kProcessorLevel).SwapBuffer(&one, nullptr, 1); }),
            "Not implemented 8" },
        { MessageOf([] { SwapFormsFor(3).Swap(1); }), "Not implemented: SwapInt" },
        { MessageOf([&] { SwapFormsFor(3).SwapBuffer(&one, nullptr, 1); }), "Not implemented 7" },
        { MessageOf([&] { cipher.CodeBuffer(nullptr, 0, TPAction::paWipe); }), "Not implemented 12" },
        { MessageOf([&] { TProtection::Identity(); }), "Not implemented 13" },
        { MessageOf([&] { THash::SelfTest(); }), "Not implemented 14" },
        { MessageOf([&] { TCipher::SelfTest(); }), "Not implemented 14" },
        { MessageOf([&] { cipher.KnownAnswer(); }), "Not implemented 20" },
        { MessageOf([&] { md4.KnownAnswer(); }), "Not implemented 28" },
        { MessageOf([&] { rmd.KnownAnswer(); }), "Not implemented 31" },
        { MessageOf([&] { BytesToText(&one, 1, 99); }), "String Format \"99\" not exists." },
        { MessageOf([] { TCipher_Rijndael().EncodeBuffer("a", nullptr, 1); }),
            "TCipher_Rijndael is not initialized call Init() or InitKey() before." },
    };
    for (const auto& [got, want] : cases)
        EXPECT_EQ(got, want);
    EXPECT_EQ(BytesToText("ab\0c", 4, 1), std::string("ab\0c", 4)) << "format 1 copies";
    // A length of -1 means the length of the zero-ended text, here 3. The line before needs its
    // explicit 4 because of the zero byte inside.
    EXPECT_EQ(BytesToText("abc", -1, 1), "abc");
    EXPECT_EQ(BytesToText(&one, 1, 0), "");
    // The processor level selects the swap routines: kProcessorLevel gets a working Swap, whereas
    // level 3 raised an error in the table above.
    EXPECT_EQ(SwapFormsFor(kProcessorLevel).Swap(0x11223344), 0x44332211u);
    // The exception is caught here and not through MessageOf because its type and error code are
    // checked, not its text.
    try {
        TCipher_Rijndael().DecodeBuffer("a", nullptr, 1);
        ADD_FAILURE();
    } catch (const ECipherException& e) {
        EXPECT_EQ(e.ErrorCode, 3);
    }
}

// A format that refuses every input, to reach the conversion messages.
class TRefusingFormat : public TStringFormat {
public:
    explicit TRefusingFormat(std::string name)
        : FName(std::move(name))
    {
    }
    std::string Name() const override { return FName; }
    int Format() const override { return 777; }
    bool IsValid(const char*, int, bool) const override { return false; }

private:
    std::string FName;
};

TEST(Texts, RefusedInputNamesTheFormatAndRegistrationReplacesById)
{
    RegisterStringFormats({ std::make_shared<TRefusingFormat>("First") });
    // The same id 777 is registered again, so "Custom" takes the place of "First", and the null
    // entry is passed over.
    RegisterStringFormats({ std::make_shared<TRefusingFormat>("Custom"), nullptr });
    EXPECT_EQ(FindStringFormat(777)->Name(), "Custom");
    EXPECT_EQ(MessageOf([] { BytesToText("a", 1, 777); }), "Input can not be convert to Custom Format.");
    EXPECT_EQ(MessageOf([] { TextToBytes("a", 1, 777); }), "Input is not an valid Custom Format.");
    // The id -1 selects the default format.
    EXPECT_EQ(FindStringFormat(-1)->Name(), "MIME Base 64");
}

TEST(Protection, CircularChainIsRefusedAndTheOldChainStays)
{
    auto* a = new THash_MD4();
    auto* b = new THash_MD4(a);
    // The objects are reference counted. This reference belongs to the test and is given back by
    // the Release at the end; a is held by b and needs no release of its own.
    b->AddRef();
    // b already leads to a, so letting a lead to b would close a loop. The refusal must leave both
    // links as they were.
    EXPECT_EQ(MessageOf([&] { a->SetProtection(b); }),
        "Circular Protection detected, Protection Object is invalid.");
    EXPECT_EQ(a->Protection(), nullptr);
    EXPECT_EQ(b->Protection(), a);
    b->Release(); // frees b, which releases a
}

// Gives a repeatable key: byte i is i * 7 + 1 cut to eight bits, so 1, 8, 15 and so on. The Python
// script below repeats this formula, so both must change together.
std::vector<uint8_t> Key(size_t n)
{
    std::vector<uint8_t> k(n);
    for (size_t i = 0; i < n; ++i)
        k[i] = static_cast<uint8_t>(i * 7 + 1);
    return k;
}

// The starting feedback, one block long, is shared by the helpers, the Python script and the
// reference forms.
const uint8_t kIv[16]
    = { 0xf0, 0xe1, 0xd2, 0xc3, 0xb4, 0xa5, 0x96, 0x87, 0x78, 0x69, 0x5a, 0x4b, 0x3c, 0x2d, 0x1e, 0x0f };

// Byte i is i * 13 + 5 cut to eight bits; the Python script relies on the same formula.
std::string Plain(size_t n)
{
    std::string s;
    for (size_t i = 0; i < n; ++i)
        s.push_back(static_cast<char>(i * 13 + 5));
    return s;
}

std::string Encode(TCipherMode mode, const std::string& plain, size_t keyBytes = 16)
{
    // A new cipher for each call makes every result start from kIv and not from feedback left by
    // an earlier one.
    TCipher_Rijndael c;
    const std::vector<uint8_t> k = Key(keyBytes);
    c.Init(k.data(), static_cast<int>(k.size()), kIv);
    c.SetMode(mode);
    std::string out(plain.size(), '\0');
    c.EncodeBuffer(plain.data(), out.data(), static_cast<int>(plain.size()));
    return out;
}

std::string Decode(TCipherMode mode, const std::string& coded)
{
    TCipher_Rijndael c;
    // The key is fixed at 16 bytes, so this reverses Encode only when that was called with its
    // default key size.
    const std::vector<uint8_t> k = Key(16);
    c.Init(k.data(), 16, kIv);
    c.SetMode(mode);
    std::string out(coded.size(), '\0');
    c.DecodeBuffer(coded.data(), out.data(), static_cast<int>(coded.size()));
    return out;
}

TEST(Rijndael, CbcEcbAndCfb8AgreeWithPycryptodome)
{
    if (!testenv::haveProgram("python3"))
        GTEST_SKIP();
    std::string out;
    // CBC and ECB get 48 bytes, three whole blocks, because the Python library adds no padding.
    // CFB with 8-bit segments works byte by byte, so 37 bytes test a length that is not a multiple
    // of 16.
    ASSERT_EQ(ziptest::Shell("/usr/bin/python3 -c '\n"
                             "from Cryptodome.Cipher import AES\n"
                             "k=bytes((i*7+1)&255 for i in range(16)); iv=bytes.fromhex(\""
                      + ToHex(kIv, 16)
                      + "\")\n"
                        "p=bytes((i*13+5)&255 for i in range(48))\n"
                        "print(AES.new(k,AES.MODE_CBC,iv).encrypt(p).hex())\n"
                        "print(AES.new(k,AES.MODE_ECB).encrypt(p).hex())\n"
                        "print(AES.new(k,AES.MODE_CFB,iv,segment_size=8).encrypt(p[:37]).hex())'",
                  &out),
        0)
        << out;
    // Every hex string ends in a newline to match the three print calls.
    EXPECT_EQ(ToHex(Encode(TCipherMode::cmCBC, Plain(48))) + "\n"
            + ToHex(Encode(TCipherMode::cmECB, Plain(48))) + "\n"
            + ToHex(Encode(TCipherMode::cmCFB, Plain(37))) + "\n",
        out);
}

// Reference forms written from the mode table, on the library's block.
struct Reference {
    TZVAesCtr aes;
    uint8_t F[16];
    // Starts from the same key and feedback as Encode. The tests then advance F by hand, as each
    // mode requires.
    Reference()
    {
        const std::vector<uint8_t> k = Key(16);
        aes.SetKey(k.data(), 16);
        std::memcpy(F, kIv, 16);
    }
    void E(uint8_t* b) { aes.EncryptBlock(b); }
};

TEST(Rijndael, Ofb8CtsAndMacModesMatchTheTableAndRoundTrip)
{
    const std::string p = Plain(45); // two blocks and a 13-byte tail
    {
        Reference r;
        std::string c = p;
        // Every byte costs one block operation: a copy of the register is enciphered, its first
        // byte masks the data, and that byte enters the register at the end.
        for (char& ch : c) {
            uint8_t T[16];
            std::memcpy(T, r.F, 16);
            r.E(T);
            ch = static_cast<char>(ch ^ T[0]);
            // The source and target overlap, which memmove allows and memcpy does not.
            std::memmove(r.F, r.F + 1, 15);
            r.F[15] = T[0];
        }
        EXPECT_EQ(ToHex(Encode(TCipherMode::cmOFB, p)), ToHex(c)) << "OFB-8";
    }
    std::string ctsMac;
    {
        Reference r;
        std::string c = p;
        // For 45 bytes this runs at offsets 0 and 16, since 32 + 16 passes the end. The cipher
        // block is XORed into the register, where CBC would replace the register with it.
        for (size_t at = 0; at + 16 <= p.size(); at += 16) {
            uint8_t b[16];
            for (int i = 0; i < 16; ++i)
                b[i] = static_cast<uint8_t>(p[at + i] ^ r.F[i]);
            r.E(b);
            for (int i = 0; i < 16; ++i) {
                c[at + i] = static_cast<char>(b[i]);
                r.F[i] ^= b[i];
            }
        }
        // The 13-byte tail is masked with the enciphered register, so the output keeps the input's
        // length.
        uint8_t T[16];
        std::memcpy(T, r.F, 16);
        r.E(T);
        for (size_t i = 32; i < p.size(); ++i)
            c[i] = static_cast<char>(p[i] ^ T[i - 32]);
        // The register takes in all 16 mask bytes although the tail used 13. The CTS-MAC
        // comparison further down depends on this.
        for (int i = 0; i < 16; ++i)
            r.F[i] ^= T[i];
        ctsMac = ToHex(r.F, 16);
        EXPECT_EQ(ToHex(Encode(TCipherMode::cmCTS, p)), ToHex(c)) << "CTS";
    }
    for (TCipherMode m : { TCipherMode::cmCTS, TCipherMode::cmCBC, TCipherMode::cmCFB, TCipherMode::cmOFB,
             TCipherMode::cmCTR })
        EXPECT_EQ(Decode(m, Encode(m, p)), p) << static_cast<int>(m);
    // ECB's tail is enciphered in both directions, so only whole blocks come back.
    EXPECT_EQ(Decode(TCipherMode::cmECB, Encode(TCipherMode::cmECB, p)).substr(0, 32), p.substr(0, 32));

    // MAC modes leave the data and keep the code in the feedback register; CTS-MAC's is the
    // feedback the CTS reference ends with.
    TCipher_Rijndael c;
    const std::vector<uint8_t> k = Key(16);
    c.Init(k.data(), 16, kIv);
    c.SetMode(TCipherMode::cmCTSMAC);
    std::string data = p;
    c.CodeBuffer(data.data(), static_cast<int>(data.size()), TPAction::paCalc);
    EXPECT_EQ(data, p);
    EXPECT_EQ(ToHex(c.Feedback().data(), 16), ctsMac);
    // CBC-MAC over whole blocks is the last CBC block.
    c.Init(k.data(), 16, kIv);
    // The Init just before puts kIv back into the register; without it this code would continue
    // from the CTS-MAC result.
    c.SetMode(TCipherMode::cmCBCMAC);
    data = Plain(48);
    c.CodeBuffer(data.data(), 48, TPAction::paCalc);
    EXPECT_EQ(data, Plain(48));
    // Offset 32 is where the last of the three blocks begins.
    EXPECT_EQ(ToHex(c.Feedback().data(), 16), ToHex(Encode(TCipherMode::cmCBC, Plain(48)).substr(32)));
    // CFB-MAC feeds the CFB-8 output bytes back.
    c.Init(k.data(), 16, kIv);
    c.SetMode(TCipherMode::cmCFBMAC);
    data = Plain(37);
    c.CodeBuffer(data.data(), 37, TPAction::paCalc);
    // After 37 bytes the register holds the latest 16 output bytes, those at positions 21 to 36.
    EXPECT_EQ(ToHex(c.Feedback().data(), 16), ToHex(Encode(TCipherMode::cmCFB, Plain(37)).substr(21)));
}

TEST(Rijndael, CounterModeIsTheZipKeystream)
{
    std::vector<uint8_t> key = Key(16);
    // The copy must be taken before the cipher is constructed, because the constructor overwrites
    // the vector and the comparison needs the original key.
    const std::vector<uint8_t> original = key;
    TCipher_Rijndael c(key);
    EXPECT_NE(key, original) << "the caller's key comes back enciphered";
    EXPECT_EQ(key.size(), original.size());
    c.SetMode(TCipherMode::cmCTR);
    // 257 blocks take the block counter past 255, so its carry into the next byte is covered, and
    // five more bytes leave a partial block. With zeros as input, the output is the keystream
    // itself.
    std::string a(257 * 16 + 5, '\0');
    // The first call stops four bytes into the second block, so the next must go on with the rest
    // of that block's keystream.
    c.EncodeBuffer(a.data(), a.data(), 20);
    c.EncodeBuffer(a.data() + 20, a.data() + 20, static_cast<int>(a.size()) - 20);
    TZVAesCtr zip;
    zip.SetKey(original.data(), 16);
    std::string b(a.size(), '\0');
    zip.Process(reinterpret_cast<uint8_t*>(b.data()), b.size());
    EXPECT_EQ(ToHex(a), ToHex(b));
}

TEST(Rijndael, KeysArePaddedAndCut)
{
    struct Case {
        size_t keyBytes;
        int rounds;
        size_t libraryKey;
    };
    // Short keys are filled with zeros to 16, 24 or 32 bytes and longer ones are cut at 32: 5
    // bytes become 16 with 10 rounds, 20 become 24 with 12, and 40 keep their first 32 with 14.
    for (const Case& k :
        { Case { 5, 10, 16 }, Case { 20, 12, 24 }, Case { 32, 14, 32 }, Case { 40, 14, 32 } }) {
        TCipher_Rijndael c;
        const std::vector<uint8_t> key = Key(k.keyBytes);
        c.Init(key.data(), static_cast<int>(key.size()), kIv);
        EXPECT_EQ(c.Rounds(), k.rounds) << k.keyBytes;
        std::vector<uint8_t> padded = key;
        // This one call covers both cases: it appends zeros to a short key and drops the end of a
        // long one.
        padded.resize(k.libraryKey, 0);
        TZVAesCtr ref;
        ref.SetKey(padded.data(), padded.size());
        uint8_t x[16] = {}, y[16] = {};
        // ECB uses no feedback, so kIv has no influence and the two blocks can differ only through
        // the key.
        c.SetMode(TCipherMode::cmECB);
        c.EncodeBuffer(x, x, 16);
        ref.EncryptBlock(y);
        EXPECT_EQ(ToHex(x, 16), ToHex(y, 16)) << k.keyBytes;
    }
}

TEST(Rijndael, TextKeysAndStringsRoundTripAndTheListNamesIt)
{
    // With separate objects, decoding depends on the shared pass phrase alone and not on state
    // left by encoding.
    TCipher_Rijndael enc("pass phrase"), dec("pass phrase");
    // 29 bytes are one whole block and a 13-byte tail, so the partial block is covered too.
    const std::string text = "some text of 29 bytes length.";
    const std::string coded = enc.CodeString(text, TPAction::paEncode, 1);
    EXPECT_NE(coded, text);
    EXPECT_EQ(dec.CodeString(coded, TPAction::paDecode, 1), text);
    EXPECT_EQ(CipherList().front(), "Rijndael=");
    RegisterCipher("TCipher_Blowfish", " ", "a comment");
    RegisterCipher("TCipher_Blowfish", "", "replaced");
    // The listed name drops the TCipher_ prefix, and the later registration's text replaces the
    // earlier one.
    EXPECT_EQ(CipherList().back(), "Blowfish=replaced");
}

} // namespace
