#pragma once
// The hash-descriptor registry (nine slots by algorithm id, SHA-1 registered as id 3) and the
// routines built on a descriptor: whole-buffer hashing, HMAC and PBKDF2. The algorithms are the
// crypto library's; the descriptors only name and select them.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace CryptoPP {
class HashTransformation;
class MessageAuthenticationCode;
} // namespace CryptoPP

constexpr uint16_t kHashDescSig = 0x3D7A;
constexpr uint16_t kHashDescSize = 80;
constexpr uint32_t kHashDescVersion = 0x00010003;
constexpr int kMaxHashId = 8;
constexpr int kSha1HashId = 3;

// The running state of one hash.
struct THashContext {
    std::shared_ptr<CryptoPP::HashTransformation> Hash;
};

struct THashDesc {
    uint16_t HSig = kHashDescSig;
    uint16_t HDSize = kHashDescSize;
    uint32_t HDVersion = kHashDescVersion;
    uint16_t HBlockLen = 0;
    uint16_t HDigestlen = 0;
    void (*HInit)(THashContext& Context) = nullptr;
    void (*HFinal)(THashContext& Context, uint8_t* Digest) = nullptr;
    void (*HUpdateXL)(THashContext& Context, const uint8_t* Data, size_t Length) = nullptr;
    uint32_t HAlgNum = 0;
    std::string HName; // at most 19 characters
    std::vector<uint32_t> HPtrOID;
    uint16_t HLenOID = 0;
    uint32_t HReserved = 0;
};
using PHashDesc = const THashDesc*;

// Stores Desc in slot Id when it is a valid descriptor of that id; otherwise nothing.
void RegisterHashDesc(int Id, PHashDesc Desc);
PHashDesc FindHashById(int Id);
// Compares the first 19 characters of Name without regard to ASCII case.
PHashDesc FindHashByName(const std::string& Name);
// The SHA-1 descriptor (registered as id 3 before first use of the registry).
PHashDesc Sha1HashDesc();

void HashFullBuffer(PHashDesc Desc, uint8_t* Digest, const uint8_t* Data, size_t Length);

struct THMAC_Context {
    std::shared_ptr<CryptoPP::MessageAuthenticationCode> hashctx;
    PHashDesc phashd = nullptr;
};
// HMAC over the descriptor's hash; a context without a descriptor does nothing.
void HmacInit(THMAC_Context& Ctx, PHashDesc Desc, const uint8_t* Key, size_t KeyLength);
void HmacUpdate(THMAC_Context& Ctx, const uint8_t* Data, size_t Length);
void HmacFinal(THMAC_Context& Ctx, uint8_t* Mac);

// PBKDF2 with HMAC over the descriptor's hash: 0, or 1 for no descriptor, 2 for a digest length
// of 0. With Iterations <= 0 every output byte is 0.
int Pbkdf2Derive(PHashDesc Desc, const uint8_t* Password, uint16_t PasswordLength, uint8_t* Output,
    uint16_t OutputLength, int Iterations, uint16_t SaltLength, const uint8_t* Salt);
int Pbkdf2Sha1(const uint8_t* Password, uint16_t PasswordLength, uint8_t* Output, uint16_t OutputLength,
    int Iterations, uint16_t SaltLength, const uint8_t* Salt);
