/*
 * Encrypts, decrypts and authenticates one AES zip entry. TAESCryptoTransform has TPBKDF2 turn
 * password and salt into a cipher key, an HMAC key and a two-byte verifier; DeriveKeys builds from
 * them the HMAC and the TZVAesCtr that Crypt runs side by side. The order of calls is fixed:
 * Initialize, GenerateKey, the start block, the data from first byte to last, then the end block.
 * Counter and HMAC carry their state from call to call, so no data may be skipped or repeated.
 */
#include "zip/ZVAesCrypt.h"

#include "platform/classes/RandomBytes.h"
#include "platform/fs/Stream.h"
#include "zip/ZVHashRegistry.h"

#include <cryptopp/aes.h>
#include <cryptopp/misc.h>
#include <cryptopp/sha.h>

#include <algorithm>
#include <cstring>

namespace {
constexpr size_t kBlock = 16;
constexpr size_t kBatchBlocks = 256; // counter blocks enciphered per call of the block cipher
} // namespace

int AesKeyBits(TZVCryptoAlgorithm Algorithm)
{
    switch (Algorithm) {
    case TZVCryptoAlgorithm::caAES_128:
        return 128;
    case TZVCryptoAlgorithm::caAES_192:
        return 192;
    case TZVCryptoAlgorithm::caAES_256:
        return 256;
    default:
        return 0;
    }
}

bool IsAesAlgorithm(TZVCryptoAlgorithm Algorithm)
{
    return AesKeyBits(Algorithm) != 0;
}

uint16_t AesVersionOf(const TDirItem& Item)
{
    // A block too short for the two version bytes is passed over and the search goes on. The
    // fallback of 2 means that IsDirItemCorrupted does not look at the CRC-32.
    for (const TZVExtraFieldDataBlock& b : Item.ExtraFields)
        if (b.headerID == kExtraAes && b.pData.size() >= 2)
            return GetLE16(b.pData.data());
    return 2;
}

TPBKDF2::TPBKDF2(const std::string& Password, int SaltSize, int Iterations)
    : FIterationNumber(Iterations)
    , FSaltValue(static_cast<size_t>(std::max(SaltSize, 0)))
    , FPassword(Password)
{
    plat::RandomBytes(FSaltValue.data(), FSaltValue.size());
}

TPBKDF2::TPBKDF2(const std::string& Password, const uint8_t* Salt, int SaltLength, int Iterations)
    : FIterationNumber(Iterations)
    , FSaltValue(Salt, Salt + std::max(SaltLength, 0))
    , FPassword(Password)
{
}

std::vector<uint8_t> TPBKDF2::GetKeyBytes(int Cb) const
{
    // A negative Cb gives an empty vector and one above 65535 just 65535 bytes, so a caller that
    // slices the result must ask for a length in range.
    std::vector<uint8_t> key(static_cast<size_t>(std::clamp(Cb, 0, 0xFFFF)));
    // The lengths travel as 16-bit values.
    Pbkdf2Sha1(reinterpret_cast<const uint8_t*>(FPassword.data()),
        static_cast<uint16_t>(std::min<size_t>(FPassword.size(), 0xFFFF)), key.data(),
        static_cast<uint16_t>(key.size()), FIterationNumber,
        static_cast<uint16_t>(std::min<size_t>(FSaltValue.size(), 0xFFFF)), FSaltValue.data());
    return key;
}

struct TZVAesCtr::TImpl {
    CryptoPP::AES::Encryption enc;
    CryptoPP::AES::Decryption dec;
    alignas(16) uint8_t counters[kBatchBlocks * kBlock];
};

TZVAesCtr::TZVAesCtr()
    : FImpl(std::make_unique<TImpl>())
{
}

TZVAesCtr::~TZVAesCtr()
{
    CryptoPP::SecureWipeBuffer(FKeystream, sizeof FKeystream);
}

void TZVAesCtr::SetKey(const uint8_t* Key, size_t Length)
{
    FImpl->enc.SetKey(Key, Length);
    FImpl->dec.SetKey(Key, Length);
    // Process increments the counter before use, so starting from zero makes 1 the first value
    // enciphered. FPosition at kBlock marks the keystream buffer as used up; otherwise bytes left
    // from the old key would go into the new data.
    std::memset(FCounter, 0, sizeof FCounter);
    FPosition = kBlock;
}

namespace {
void Increment(uint8_t* counter)
{
    // Adds one, lowest byte first, and goes on only while a byte wraps to 0: FF 00 becomes 00 01.
    // A carry out of the eighth byte is dropped, so the upper half of the block stays as it is.
    for (int i = 0; i < 8 && ++counter[i] == 0; ++i) { }
}
} // namespace

void TZVAesCtr::Process(uint8_t* Data, size_t Count)
{
    // Uses up the keystream left by a call that ended inside a block. After a call with 20 bytes
    // (one block and 4), a call with 30 takes the remaining 12 here, then one whole block and 2
    // bytes of the next.
    while (Count > 0 && FPosition < kBlock) {
        *Data++ ^= FKeystream[FPosition++];
        --Count;
    }
    while (Count >= kBlock) {
        const size_t blocks = std::min(Count / kBlock, kBatchBlocks);
        for (size_t i = 0; i < blocks; ++i) {
            Increment(FCounter);
            std::memcpy(FImpl->counters + i * kBlock, FCounter, kBlock);
        }
        // Out = E(counter) xor data, a batch at a time.
        FImpl->enc.AdvancedProcessBlocks(FImpl->counters, Data, Data, blocks * kBlock, 0);
        Data += blocks * kBlock;
        Count -= blocks * kBlock;
    }
    // The keystream block for a short tail is made in full and kept, and FPosition tells the next
    // call where to go on.
    if (Count > 0) {
        Increment(FCounter);
        FImpl->enc.ProcessBlock(FCounter, FKeystream);
        FPosition = 0;
        while (Count-- > 0)
            *Data++ ^= FKeystream[FPosition++];
    }
}

void TZVAesCtr::EncryptBlock(uint8_t* Block) const
{
    FImpl->enc.ProcessBlock(Block);
}

void TZVAesCtr::DecryptBlock(uint8_t* Block) const
{
    FImpl->dec.ProcessBlock(Block);
}

void TZVCryptoTransform::Initialize(TCryptoTransformMode Mode, const TDirItem& Item)
{
    (void)Item;
    FTransformMode = Mode;
}

struct TAESCryptoTransform::THmac {
    THMAC_Context ctx;
};

TAESCryptoTransform::TAESCryptoTransform(int Strength, uint16_t Crypt_version, uint16_t ActualCompMethod)
    : FKeyLengthBytes(static_cast<uint16_t>((Strength + 7) / 8))
    , FVersion(Crypt_version)
    , FActualCompressionMethod(ActualCompMethod)
{
}

TAESCryptoTransform::~TAESCryptoTransform()
{
    // A vector frees its memory without clearing it, so the derived bytes are overwritten first.
    // SecureWipeBuffer does it because a compiler may drop a plain memset before a free.
    for (std::vector<uint8_t>* v :
        { &FHashKey, &FEncryptionKey, &FPasswordVerificationValue, &FDerivedVerifier })
        CryptoPP::SecureWipeBuffer(v->data(), v->size());
}

std::unique_ptr<TAESCryptoTransform> TAESCryptoTransform::CreateAESEncryption(
    int KeyLengthBits, uint16_t VersionNumber, uint16_t CompressionMethod)
{
    return std::make_unique<TAESCryptoTransform>(KeyLengthBits, VersionNumber, CompressionMethod);
}

std::vector<uint8_t> TAESCryptoTransform::Derive(const std::string& Password) const
{
    // Derives for a password on trial over the present salt and leaves the keys in force
    // untouched.
    const TPBKDF2 generator(Password, FSaltValue.data(), static_cast<int>(FSaltValue.size()), kAesIterations);
    return generator.GetKeyBytes(2 * FKeyLengthBytes + kAesPasswordVerifierSize);
}

void TAESCryptoTransform::GenerateKey(const std::string& Password)
{
    FPassword = Password;
    FKeysReady = false;
    // Without a salt there is nothing to derive from yet, so the password waits in FPassword for
    // LoadFileStorageStartBlock. A salt loaded earlier is used at once.
    if (FTransformMode == TCryptoTransformMode::Decryption) {
        if (!FSaltValue.empty())
            DeriveKeys();
        return;
    }
    // The salt is half as long as the key: 8 bytes for AES-128, 12 for AES-192, 16 for AES-256.
    // This generator only supplies the random salt; DeriveKeys replaces it with one over the same
    // bytes.
    FKeyGenerator = std::make_unique<TPBKDF2>(Password, FKeyLengthBytes / 2, kAesIterations);
    FSaltValue = FKeyGenerator->GetSaltValue();
    DeriveKeys();
    FPasswordVerificationValue = FDerivedVerifier;
}

void TAESCryptoTransform::DeriveKeys()
{
    FKeyGenerator = std::make_unique<TPBKDF2>(
        FPassword, FSaltValue.data(), static_cast<int>(FSaltValue.size()), kAesIterations);
    std::vector<uint8_t> material
        = FKeyGenerator->GetKeyBytes(2 * FKeyLengthBytes + kAesPasswordVerifierSize);
    // The material is cut in the order the format lays down: cipher key, HMAC key, verifier. For
    // AES-256 the 66 bytes split into 0 to 31, 32 to 63 and 64 to 65.
    const auto k = static_cast<std::ptrdiff_t>(FKeyLengthBytes);
    FEncryptionKey.assign(material.begin(), material.begin() + k);
    FHashKey.assign(material.begin() + k, material.begin() + 2 * k);
    FDerivedVerifier.assign(material.begin() + 2 * k, material.end());
    CryptoPP::SecureWipeBuffer(material.data(), material.size());
    // HMAC and counter start anew with each derivation, so the entry's data must then be processed
    // from its first byte.
    FHMAC_Context = std::make_unique<THmac>();
    HmacInit(FHMAC_Context->ctx, FindHashByName("SHA1"), FHashKey.data(), FHashKey.size());
    FCryptor = std::make_unique<TZVAesCtr>();
    FCryptor->SetKey(FEncryptionKey.data(), FEncryptionKey.size());
    FKeysReady = true;
}

// Only two bytes are compared, so about one wrong password in 65536 passes; the authentication
// code has to settle it. False until a start block was made or loaded.
bool TAESCryptoTransform::CheckPassword(const std::string& Password, const TDirItem& Item)
{
    (void)Item;
    if (FPasswordVerificationValue.size() != kAesPasswordVerifierSize)
        return false;
    // The keys in force already answer for their own password.
    std::vector<uint8_t> derived = FDerivedVerifier;
    // Any other password costs a full derivation of kAesIterations rounds, of which only the last
    // two bytes are needed.
    if (!FKeysReady || Password != FPassword) {
        const std::vector<uint8_t> material = Derive(Password);
        derived.assign(material.end() - kAesPasswordVerifierSize, material.end());
    }
    return derived == FPasswordVerificationValue;
}

void TAESCryptoTransform::Reset()
{
    // Crypt does nothing after this, as FKeysReady is false. The key length goes too, and only the
    // constructor sets it, so another entry takes a new object.
    FPassword.clear();
    FKeyLengthBytes = 0;
    FKeyGenerator.reset();
    FHMAC_Context.reset();
    FCryptor.reset();
    FHashKey.clear();
    FEncryptionKey.clear();
    FPasswordVerificationValue.clear();
    FSaltValue.clear();
    FKeysReady = false;
}

int64_t TAESCryptoTransform::Crypt(const uint8_t* Input, int64_t InputCount, uint8_t* Output, bool Encrypt)
{
    if (InputCount <= 0 || !FKeysReady)
        return 0;
    const auto n = static_cast<size_t>(InputCount);
    // The code covers the encrypted bytes: taken before decryption, after encryption.
    if (!Encrypt)
        HmacUpdate(FHMAC_Context->ctx, Input, n);
    // The cipher works in place on Output, so the input is moved there first; memmove allows the
    // two ranges to overlap.
    if (Input != Output)
        std::memmove(Output, Input, n);
    FCryptor->Process(Output, n);
    if (Encrypt)
        HmacUpdate(FHMAC_Context->ctx, Output, n);
    return InputCount;
}

int64_t TAESCryptoTransform::DecryptBuffer(const uint8_t* InputBuffer, int64_t InputOffset,
    int64_t InputCount, uint8_t* OutputBuffer, int64_t OutputOffset)
{
    return Crypt(InputBuffer + InputOffset, InputCount, OutputBuffer + OutputOffset, false);
}

int64_t TAESCryptoTransform::EncryptBuffer(const uint8_t* InputBuffer, int64_t InputOffset,
    int64_t InputCount, uint8_t* OutputBuffer, int64_t OutputOffset)
{
    return Crypt(InputBuffer + InputOffset, InputCount, OutputBuffer + OutputOffset, true);
}

std::vector<uint8_t> TAESCryptoTransform::GetFileStorageStartBlock()
{
    std::vector<uint8_t> block = FSaltValue;
    block.insert(block.end(), FPasswordVerificationValue.begin(), FPasswordVerificationValue.end());
    return block;
}

bool TAESCryptoTransform::LoadFileStorageStartBlock(plat::TStream& Stream, int64_t Offset)
{
    // Offset is a step from the stream's current position, not from its start.
    if (Offset != 0)
        Stream.Seek(Offset, plat::TSeekOrigin::soCurrent);
    FSaltValue.assign(FKeyLengthBytes / 2, 0);
    FPasswordVerificationValue.assign(kAesPasswordVerifierSize, 0);
    const auto saltSize = static_cast<int64_t>(FSaltValue.size());
    if (Stream.Read(FSaltValue.data(), saltSize) != saltSize
        || Stream.Read(FPasswordVerificationValue.data(), kAesPasswordVerifierSize)
            != kAesPasswordVerifierSize)
        return false;
    // Uses the password that GenerateKey stored, so that call must come first. A short read has
    // returned before this point, without deriving anything.
    DeriveKeys();
    return true;
}

std::vector<uint8_t> TAESCryptoTransform::GetFileStorageEndBlock()
{
    uint8_t digest[CryptoPP::SHA1::DIGESTSIZE];
    // Ends the running HMAC, so this follows the last EncryptBuffer; the first 10 of the 20 digest
    // bytes are kept.
    HmacFinal(FHMAC_Context->ctx, digest);
    FAuthenticationCode.assign(digest, digest + FAuthenticationCodeSize);
    return FAuthenticationCode;
}

bool TAESCryptoTransform::LoadFileStorageEndBlock(plat::TStream& Stream, int64_t Offset)
{
    if (Offset != 0)
        Stream.Seek(Offset, plat::TSeekOrigin::soCurrent);
    FAuthenticationCode.assign(static_cast<size_t>(FAuthenticationCodeSize), 0);
    return Stream.Read(FAuthenticationCode.data(), FAuthenticationCodeSize) == FAuthenticationCodeSize;
}

bool TAESCryptoTransform::IsDirItemCorrupted(const TDirItem& Item, uint32_t Crc32)
{
    // With no keys or no stored code nothing can be checked, and that counts as corrupted.
    if (!FKeysReady || FAuthenticationCode.size() != static_cast<size_t>(FAuthenticationCodeSize))
        return true;
    uint8_t digest[CryptoPP::SHA1::DIGESTSIZE];
    HmacFinal(FHMAC_Context->ctx, digest);
    const bool codeFits
        = CryptoPP::VerifyBufsEqual(digest, FAuthenticationCode.data(), FAuthenticationCode.size());
    // AE-1 carries the CRC-32 of the plain data as well; AE-2 leaves it 0.
    const bool crcFits = FVersion != 1 || Item.CentralDir.crc32 == Crc32;
    return !(codeFits && crcFits);
}

TZVExtraFieldDataBlock TAESCryptoTransform::GetExtraFieldData() const
{
    TZVExtraFieldDataBlock block;
    block.headerID = kExtraAes;
    block.dataSize = 7;
    block.pData.resize(7);
    // Seven bytes: version, the letters AE, strength, real method, with the numbers low byte
    // first. AE-2 with AES-256 and method 8 gives 02 00 41 45 03 08 00.
    PutLE16(block.pData.data(), FVersion);
    block.pData[2] = 'A';
    block.pData[3] = 'E';
    block.pData[4] = static_cast<uint8_t>(FKeyLengthBytes == 16 ? 1 : FKeyLengthBytes == 24 ? 2 : 3);
    PutLE16(block.pData.data() + 5, FActualCompressionMethod);
    return block;
}

bool CheckAesPassword(plat::TStream& Data, const TDirItem& Item, const std::string& Password)
{
    TAESCryptoTransform t(AesKeyBits(Item.ZVEncryptionAlgorithm), AesVersionOf(Item), Item.CompressionMethod);
    t.Initialize(TCryptoTransformMode::Decryption, Item);
    // Only stores the password, as no salt is known yet. Loading the start block derives the keys,
    // and CheckPassword then compares without a second derivation.
    t.GenerateKey(Password);
    return t.LoadFileStorageStartBlock(Data, 0) && t.CheckPassword(Password, Item);
}
