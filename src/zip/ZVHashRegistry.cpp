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

// The library's PBKDF2 starts every HMAC afresh and so hashes both pads again in each round. The pads
// never change: absorbed once, their hash states are copied per round, which halves the compressions.
void Pbkdf2HmacSha1(const uint8_t* Password, size_t PasswordLength, const uint8_t* Salt, size_t SaltLength,
    unsigned Iterations, uint8_t* Output, size_t OutputLength)
{
    using CryptoPP::SHA1;
    std::array<uint8_t, SHA1::BLOCKSIZE> key {};
    if (PasswordLength > key.size())
        SHA1().CalculateDigest(key.data(), Password, PasswordLength);
    else if (PasswordLength > 0)
        std::memcpy(key.data(), Password, PasswordLength);
    SHA1 inner, outer;
    std::array<uint8_t, SHA1::BLOCKSIZE> pad;
    for (size_t i = 0; i < pad.size(); ++i)
        pad[i] = static_cast<uint8_t>(key[i] ^ 0x36);
    inner.Update(pad.data(), pad.size());
    for (size_t i = 0; i < pad.size(); ++i)
        pad[i] = static_cast<uint8_t>(key[i] ^ 0x5c);
    outer.Update(pad.data(), pad.size());
    CryptoPP::SecureWipeBuffer(key.data(), key.size());
    CryptoPP::SecureWipeBuffer(pad.data(), pad.size());
    std::array<uint8_t, SHA1::DIGESTSIZE> u, sum;
    SHA1 h;
    for (uint32_t block = 1; OutputLength > 0; ++block) {
        const uint8_t index[4] = { static_cast<uint8_t>(block >> 24), static_cast<uint8_t>(block >> 16),
            static_cast<uint8_t>(block >> 8), static_cast<uint8_t>(block) };
        h = inner;
        h.Update(Salt, SaltLength);
        h.Update(index, sizeof index);
        h.Final(u.data());
        h = outer;
        h.Update(u.data(), u.size());
        h.Final(u.data());
        sum = u;
        for (unsigned round = 1; round < Iterations; ++round) {
            h = inner;
            h.Update(u.data(), u.size());
            h.Final(u.data());
            h = outer;
            h.Update(u.data(), u.size());
            h.Final(u.data());
            CryptoPP::xorbuf(sum.data(), u.data(), sum.size());
        }
        const size_t n = std::min(OutputLength, sum.size());
        std::memcpy(Output, sum.data(), n);
        Output += n;
        OutputLength -= n;
    }
    CryptoPP::SecureWipeBuffer(u.data(), u.size());
    CryptoPP::SecureWipeBuffer(sum.data(), sum.size());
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
