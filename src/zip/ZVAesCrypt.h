#pragma once
// AES entry encryption (the AE-1 and AE-2 formats): the password-based key generator TPBKDF2,
// the counter-mode keystream, and TAESCryptoTransform, which derives an entry's keys, encrypts or
// decrypts its data, and makes and checks the 10-byte authentication code behind it.

#include "zip/ZVTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plat {
class TStream;
}

constexpr uint16_t kMethodAes = 99;
constexpr uint16_t kAesVersionNeeded = 51;
constexpr int kAesIterations = 1000;
constexpr int kAesAuthCodeSize = 10;
constexpr int kAesPasswordVerifierSize = 2;

// Key bits of an AES algorithm (0 for the traditional cipher) and the field's strength byte.
int AesKeyBits(TZVCryptoAlgorithm Algorithm);
bool IsAesAlgorithm(TZVCryptoAlgorithm Algorithm);
// The AE version (1 or 2) in the entry's 0x9901 field; 2 when the entry has none.
uint16_t AesVersionOf(const TDirItem& Item);

// PBKDF2 over HMAC-SHA-1.
class TPBKDF2 {
public:
    // A fresh random salt of SaltSize bytes.
    TPBKDF2(const std::string& Password, int SaltSize, int Iterations);
    TPBKDF2(const std::string& Password, const uint8_t* Salt, int SaltLength, int Iterations);

    std::vector<uint8_t> GetKeyBytes(int Cb) const;
    int IterationCount() const { return FIterationNumber; }
    std::vector<uint8_t> GetSaltValue() const { return FSaltValue; }
    void Initialize() { }
    void Reset() { }

private:
    int FIterationNumber;
    std::vector<uint8_t> FSaltValue;
    std::string FPassword;
};

// The AES keystream of the zip format: a 64-bit little-endian counter starting at 1 in the first
// 8 bytes of the counter block, one block per 16 bytes, running on across calls.
class TZVAesCtr {
public:
    TZVAesCtr();
    ~TZVAesCtr();
    TZVAesCtr(const TZVAesCtr&) = delete;
    TZVAesCtr& operator=(const TZVAesCtr&) = delete;

    // A new key restarts the counter.
    void SetKey(const uint8_t* Key, size_t Length);
    // XORs the keystream into Count bytes at Data.
    void Process(uint8_t* Data, size_t Count);
    // Enciphers one 16-byte block in place (for ciphers built on the same key schedule).
    void EncryptBlock(uint8_t* Block) const;
    void DecryptBlock(uint8_t* Block) const;

    uint8_t* Counter() { return FCounter; }

private:
    struct TImpl;
    std::unique_ptr<TImpl> FImpl;
    uint8_t FCounter[16] {};
    uint8_t FKeystream[16] {};
    size_t FPosition = 16;
};

enum class TCryptoTransformMode : uint8_t { Encryption, Decryption };

// One entry's encryption as the entry pipeline drives it.
class TZVCryptoTransform {
public:
    virtual ~TZVCryptoTransform() = default;
    virtual void GenerateKey(const std::string& Password) = 0;
    virtual bool CheckPassword(const std::string& Password, const TDirItem& Item) = 0;
    virtual std::vector<uint8_t> GetKey() const = 0;
    virtual std::string GetPassword() const = 0;
    virtual void Initialize(TCryptoTransformMode Mode, const TDirItem& Item);
    virtual void Reset() = 0;
    virtual int64_t DecryptBuffer(const uint8_t* InputBuffer, int64_t InputOffset, int64_t InputCount,
        uint8_t* OutputBuffer, int64_t OutputOffset)
        = 0;
    virtual int64_t EncryptBuffer(const uint8_t* InputBuffer, int64_t InputOffset, int64_t InputCount,
        uint8_t* OutputBuffer, int64_t OutputOffset)
        = 0;
    virtual std::vector<uint8_t> GetFileStorageStartBlock() = 0;
    // False when the stream ends before the block does.
    virtual bool LoadFileStorageStartBlock(plat::TStream& Stream, int64_t Offset) = 0;
    virtual int GetFileStorageStartBlockSize() const = 0;
    virtual std::vector<uint8_t> GetFileStorageEndBlock() = 0;
    virtual bool LoadFileStorageEndBlock(plat::TStream& Stream, int64_t Offset) = 0;
    virtual int GetFileStorageEndBlockSize() const = 0;
    virtual bool IsDirItemCorrupted(const TDirItem& Item, uint32_t Crc32) = 0;
    virtual TZVExtraFieldDataBlock GetExtraFieldData() const = 0;

protected:
    TCryptoTransformMode FTransformMode = TCryptoTransformMode::Encryption;
};

class TAESCryptoTransform : public TZVCryptoTransform {
public:
    // Strength in bits (128, 192, 256), AE version (1 or 2), the entry's real method.
    TAESCryptoTransform(int Strength, uint16_t Crypt_version, uint16_t ActualCompMethod);
    ~TAESCryptoTransform() override;
    static std::unique_ptr<TAESCryptoTransform> CreateAESEncryption(
        int KeyLengthBits, uint16_t VersionNumber, uint16_t CompressionMethod);

    // Encryption: a new random salt and the keys over it. Decryption: the password is kept and
    // the keys follow once the start block gives the salt.
    void GenerateKey(const std::string& Password) override;
    bool CheckPassword(const std::string& Password, const TDirItem& Item) override;
    std::vector<uint8_t> GetKey() const override { return FEncryptionKey; }
    std::string GetPassword() const override { return FPassword; }
    void Reset() override;
    int64_t DecryptBuffer(const uint8_t* InputBuffer, int64_t InputOffset, int64_t InputCount,
        uint8_t* OutputBuffer, int64_t OutputOffset) override;
    int64_t EncryptBuffer(const uint8_t* InputBuffer, int64_t InputOffset, int64_t InputCount,
        uint8_t* OutputBuffer, int64_t OutputOffset) override;
    // Salt, then the two password verification bytes.
    std::vector<uint8_t> GetFileStorageStartBlock() override;
    bool LoadFileStorageStartBlock(plat::TStream& Stream, int64_t Offset) override;
    int GetFileStorageStartBlockSize() const override
    {
        return FKeyLengthBytes / 2 + kAesPasswordVerifierSize;
    }
    // The authentication code: the first 10 bytes of HMAC-SHA-1 over the encrypted data. Both
    // AE versions carry it.
    std::vector<uint8_t> GetFileStorageEndBlock() override;
    bool LoadFileStorageEndBlock(plat::TStream& Stream, int64_t Offset) override;
    int GetFileStorageEndBlockSize() const override { return FAuthenticationCodeSize; }
    // True when the stored code differs from the computed one (compared in constant time) or,
    // for AE-1, when the entry's CRC-32 differs from Crc32.
    bool IsDirItemCorrupted(const TDirItem& Item, uint32_t Crc32) override;
    TZVExtraFieldDataBlock GetExtraFieldData() const override;

    uint16_t Version() const { return FVersion; }
    const std::vector<uint8_t>& SaltValue() const { return FSaltValue; }
    const std::vector<uint8_t>& PasswordVerificationValue() const { return FPasswordVerificationValue; }

private:
    void DeriveKeys();
    int64_t Crypt(const uint8_t* Input, int64_t InputCount, uint8_t* Output, bool Encrypt);
    std::vector<uint8_t> Derive(const std::string& Password) const;

    struct THmac;
    std::unique_ptr<TPBKDF2> FKeyGenerator;
    std::unique_ptr<THmac> FHMAC_Context;
    std::unique_ptr<TZVAesCtr> FCryptor;
    uint16_t FKeyLengthBytes;
    std::vector<uint8_t> FHashKey, FEncryptionKey, FPasswordVerificationValue, FSaltValue,
        FAuthenticationCode;
    std::vector<uint8_t> FDerivedVerifier; // what FPassword gives over FSaltValue
    std::string FPassword;
    uint16_t FVersion;
    uint16_t FActualCompressionMethod;
    int FAuthenticationCodeSize = kAesAuthCodeSize;
    bool FKeysReady = false;
};

// Checks Password against an AES entry whose data starts at Data's position (salt and verifier).
bool CheckAesPassword(plat::TStream& Data, const TDirItem& Item, const std::string& Password);
