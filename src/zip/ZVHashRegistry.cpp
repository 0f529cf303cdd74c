#include "zip/ZVHashRegistry.h"

#include <cryptopp/hmac.h>
#include <cryptopp/misc.h>
#include <cryptopp/sha.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace {

constexpr size_t kNameChars = 19;

void Sha1Init(THashContext& Context)
{
    Context.Hash = std::make_shared<CryptoPP::SHA1>();
}

void Sha1Update(THashContext& Context, const uint8_t* Data, size_t Length)
{
    if (Context.Hash)
        Context.Hash->Update(Data, Length);
}

void Sha1Final(THashContext& Context, uint8_t* Digest)
{
    if (Context.Hash)
        Context.Hash->Final(Digest);
    Context.Hash.reset();
}

const THashDesc& Sha1Descriptor()
{
    static const THashDesc desc = [] {
        THashDesc d;
        d.HBlockLen = 64;
        d.HDigestlen = 20;
        d.HInit = Sha1Init;
        d.HFinal = Sha1Final;
        d.HUpdateXL = Sha1Update;
        d.HAlgNum = kSha1HashId;
        d.HName = "SHA1";
        d.HPtrOID = { 1, 3, 14, 3, 2, 26 };
        d.HLenOID = 6;
        return d;
    }();
    return desc;
}

std::array<PHashDesc, kMaxHashId + 1>& Slots()
{
    static std::array<PHashDesc, kMaxHashId + 1> slots = [] {
        std::array<PHashDesc, kMaxHashId + 1> s {};
        s[kSha1HashId] = &Sha1Descriptor();
        return s;
    }();
    return slots;
}

bool Valid(PHashDesc Desc, int Id)
{
    return Desc && Desc->HSig == kHashDescSig && Desc->HAlgNum == static_cast<uint32_t>(Id);
}

std::string Upper(std::string s)
{
    s = s.substr(0, kNameChars);
    std::transform(
        s.begin(), s.end(), s.begin(), [](char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; });
    return s;
}

// Only SHA-1 has a library HMAC and PBKDF2 behind it.
bool IsSha1(PHashDesc Desc)
{
    return Desc == &Sha1Descriptor();
}

// PBKDF2-HMAC-SHA-1 on the library's one-block SHA-1 compression. The library's PBKDF2 starts
// every HMAC afresh, hashing both pads again in each round, and a copied and finalised hash
// object costs more than its compressions. Here the pads are compressed once per password; each
// round is then two compressions of one block (the 20 bytes to hash, padded as SHA-1 pads a
// message of 64 + 20 bytes) from copies of the pads' states, with the values kept as words.
using Sha1State = std::array<CryptoPP::word32, 5>;

// The state after the one block of the key XOR pad.
void PadState(const std::array<uint8_t, CryptoPP::SHA1::BLOCKSIZE>& key, uint8_t pad, Sha1State& state)
{
    alignas(16) CryptoPP::word32 block[16];
    alignas(16) CryptoPP::word32 words[5];
    for (size_t i = 0; i < 16; ++i)
        block[i] = CryptoPP::word32(key[4 * i] ^ pad) << 24 | CryptoPP::word32(key[4 * i + 1] ^ pad) << 16
            | CryptoPP::word32(key[4 * i + 2] ^ pad) << 8 | CryptoPP::word32(key[4 * i + 3] ^ pad);
    CryptoPP::SHA1::InitState(words);
    CryptoPP::SHA1::Transform(words, block);
    std::copy(words, words + 5, state.begin());
    CryptoPP::SecureWipeBuffer(block, 16);
}

// Replaces the 20 bytes in words 0..4 of block by their hash after the pad whose state is from.
void DigestAfterPad(const Sha1State& from, CryptoPP::word32* block)
{
    alignas(16) CryptoPP::word32 state[5];
    std::copy(from.begin(), from.end(), state);
    CryptoPP::SHA1::Transform(state, block);
    std::copy(state, state + 5, block);
}

void Pbkdf2HmacSha1(const uint8_t* Password, size_t PasswordLength, const uint8_t* Salt, size_t SaltLength,
    unsigned Iterations, uint8_t* Output, size_t OutputLength)
{
    using CryptoPP::SHA1;
    using CryptoPP::word32;
    std::array<uint8_t, SHA1::BLOCKSIZE> key {};
    if (PasswordLength > key.size())
        SHA1().CalculateDigest(key.data(), Password, PasswordLength);
    else if (PasswordLength > 0)
        std::memcpy(key.data(), Password, PasswordLength);
    Sha1State inner, outer;
    PadState(key, 0x36, inner);
    PadState(key, 0x5c, outer);
    // The first value of each block, over the salt and the block's number, through the
    // library's HMAC; the pads' states serve the rounds.
    CryptoPP::HMAC<SHA1> first(key.data(), key.size());
    CryptoPP::SecureWipeBuffer(key.data(), key.size());
    // One block holding 20 bytes of message: the bytes, the 0x80 that ends them, zeros, and the
    // length in bits of the whole message (the pad's 64 bytes and these 20).
    alignas(16) word32 block[16] = {};
    block[5] = 0x80000000;
    block[15] = (word32(SHA1::BLOCKSIZE) + word32(SHA1::DIGESTSIZE)) * 8;
    alignas(16) word32 sum[5];
    std::array<uint8_t, SHA1::DIGESTSIZE> u;
    for (uint32_t number = 1; OutputLength > 0; ++number) {
        const uint8_t index[4] = { static_cast<uint8_t>(number >> 24), static_cast<uint8_t>(number >> 16),
            static_cast<uint8_t>(number >> 8), static_cast<uint8_t>(number) };
        first.Update(Salt, SaltLength);
        first.Update(index, sizeof index);
        first.Final(u.data());
        for (size_t i = 0; i < 5; ++i)
            sum[i] = block[i] = word32(u[4 * i]) << 24 | word32(u[4 * i + 1]) << 16
                | word32(u[4 * i + 2]) << 8 | word32(u[4 * i + 3]);
        for (unsigned round = 1; round < Iterations; ++round) {
            DigestAfterPad(inner, block);
            DigestAfterPad(outer, block);
            for (size_t i = 0; i < 5; ++i)
                sum[i] ^= block[i];
        }
        const size_t n = std::min(OutputLength, u.size());
        for (size_t i = 0; i < n; ++i)
            Output[i] = static_cast<uint8_t>(sum[i / 4] >> (24 - 8 * (i % 4)));
        Output += n;
        OutputLength -= n;
    }
    CryptoPP::SecureWipeBuffer(u.data(), u.size());
    CryptoPP::SecureWipeBuffer(sum, 5);
    CryptoPP::SecureWipeBuffer(block, 16);
    CryptoPP::SecureWipeBuffer(inner.data(), inner.size());
    CryptoPP::SecureWipeBuffer(outer.data(), outer.size());
}

} // namespace

void RegisterHashDesc(int Id, PHashDesc Desc)
{
    if (Id < 0 || Id > kMaxHashId || !Valid(Desc, Id) || Desc->HDVersion != kHashDescVersion
        || Desc->HDSize != kHashDescSize)
        return;
    Slots()[static_cast<size_t>(Id)] = Desc;
}

PHashDesc FindHashById(int Id)
{
    if (Id < 0 || Id > kMaxHashId)
        return nullptr;
    const PHashDesc d = Slots()[static_cast<size_t>(Id)];
    return Valid(d, Id) ? d : nullptr;
}

PHashDesc FindHashByName(const std::string& Name)
{
    const std::string wanted = Upper(Name);
    for (int id = 0; id <= kMaxHashId; ++id)
        if (const PHashDesc d = FindHashById(id); d && Upper(d->HName) == wanted)
            return d;
    return nullptr;
}

PHashDesc Sha1HashDesc()
{
    return &Sha1Descriptor();
}

void HashFullBuffer(PHashDesc Desc, uint8_t* Digest, const uint8_t* Data, size_t Length)
{
    if (!Desc || Desc->HSig != kHashDescSig)
        return;
    THashContext ctx;
    Desc->HInit(ctx);
    Desc->HUpdateXL(ctx, Data, Length);
    Desc->HFinal(ctx, Digest);
}

void HmacInit(THMAC_Context& Ctx, PHashDesc Desc, const uint8_t* Key, size_t KeyLength)
{
    Ctx = THMAC_Context();
    if (!IsSha1(Desc))
        return;
    Ctx.phashd = Desc;
    Ctx.hashctx = std::make_shared<CryptoPP::HMAC<CryptoPP::SHA1>>(Key, KeyLength);
}

void HmacUpdate(THMAC_Context& Ctx, const uint8_t* Data, size_t Length)
{
    if (Ctx.phashd)
        Ctx.hashctx->Update(Data, Length);
}

void HmacFinal(THMAC_Context& Ctx, uint8_t* Mac)
{
    if (Ctx.phashd)
        Ctx.hashctx->Final(Mac);
}

int Pbkdf2Derive(PHashDesc Desc, const uint8_t* Password, uint16_t PasswordLength, uint8_t* Output,
    uint16_t OutputLength, int Iterations, uint16_t SaltLength, const uint8_t* Salt)
{
    if (!Desc)
        return 1;
    if (Desc->HDigestlen == 0)
        return 2;
    if (OutputLength == 0)
        return 0;
    std::memset(Output, 0, OutputLength);
    if (Iterations <= 0 || !IsSha1(Desc))
        return 0;
    Pbkdf2HmacSha1(
        Password, PasswordLength, Salt, SaltLength, static_cast<unsigned>(Iterations), Output, OutputLength);
    return 0;
}

int Pbkdf2Sha1(const uint8_t* Password, uint16_t PasswordLength, uint8_t* Output, uint16_t OutputLength,
    int Iterations, uint16_t SaltLength, const uint8_t* Salt)
{
    return Pbkdf2Derive(FindHashById(kSha1HashId), Password, PasswordLength, Output, OutputLength, Iterations,
        SaltLength, Salt);
}
