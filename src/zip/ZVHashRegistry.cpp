#include "zip/ZVHashRegistry.h"

#include <cryptopp/hmac.h>
#include <cryptopp/pwdbased.h>
#include <cryptopp/sha.h>

#include <algorithm>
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
    CryptoPP::PKCS5_PBKDF2_HMAC<CryptoPP::SHA1> kdf;
    kdf.DeriveKey(Output, OutputLength, 0, Password, PasswordLength, Salt, SaltLength,
        static_cast<unsigned>(Iterations));
    return 0;
}

int Pbkdf2Sha1(const uint8_t* Password, uint16_t PasswordLength, uint8_t* Output, uint16_t OutputLength,
    int Iterations, uint16_t SaltLength, const uint8_t* Salt)
{
    return Pbkdf2Derive(FindHashById(kSha1HashId), Password, PasswordLength, Output, OutputLength, Iterations,
        SaltLength, Salt);
}
