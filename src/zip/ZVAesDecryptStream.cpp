/*
 * Decrypts an entry in one forward pass over its source. CheckPassword comes first and also starts
 * over: it goes back to the source's start, derives the keys and, when the start block is
 * complete, leaves the source at the first data byte. Read then follows, and Verify ends the pass
 * with the authentication code.
 */
#include "zip/ZVAesDecryptStream.h"

#include <algorithm>
#include <vector>

TZVAesDecryptStream::TZVAesDecryptStream(plat::TStream& source, const TDirItem& item)
    : FSource(source)
    , FItem(item)
{
    FTransform = TAESCryptoTransform::CreateAESEncryption(
        AesKeyBits(item.ZVEncryptionAlgorithm), AesVersionOf(item), item.CompressionMethod);
    FTransform->Initialize(TCryptoTransformMode::Decryption, item);
    // A 128-byte AES-256 entry has an 18-byte start block and a 10-byte code, which leaves 100
    // bytes of data.
    FDataSize = source.Size() - FTransform->GetFileStorageStartBlockSize()
        - FTransform->GetFileStorageEndBlockSize();
    if (FDataSize < 0)
        FDataSize = -1;
}

bool TZVAesDecryptStream::CheckPassword(const std::string& password)
{
    FDone = 0;
    FSource.SetPosition(0);
    FTransform->GenerateKey(password);
    return FDataSize >= 0 && FTransform->LoadFileStorageStartBlock(FSource, 0)
        && FTransform->CheckPassword(password, FItem);
}

int64_t TZVAesDecryptStream::Read(void* buffer, int64_t count)
{
    // Stops where the data ends, so the code behind it is not handed out as content.
    count = std::min(count, FDataSize - FDone);
    if (count <= 0)
        return 0;
    const int64_t n = FSource.Read(buffer, count);
    if (n <= 0)
        return n;
    auto* p = static_cast<uint8_t*>(buffer);
    FTransform->DecryptBuffer(p, 0, n, p, 0);
    FDone += n;
    return n;
}

bool TZVAesDecryptStream::Verify(const TDirItem& item, uint32_t crc)
{
    // The code covers all the encrypted bytes, also those the inflater did not need.
    std::vector<uint8_t> rest(FDone < FDataSize ? 65536 : 0);
    // Going through Read feeds the rest to the HMAC and leaves the source at the code.
    while (FDone < FDataSize)
        if (Read(rest.data(), static_cast<int64_t>(rest.size())) <= 0)
            return false;
    return FTransform->LoadFileStorageEndBlock(FSource, 0) && !FTransform->IsDirItemCorrupted(item, crc);
}

int64_t TZVAesDecryptStream::Seek(int64_t offset, plat::TSeekOrigin origin)
{
    if (origin == plat::TSeekOrigin::soCurrent && offset == 0)
        return FDone;
    throw plat::EStreamError("Encrypted data can only be read in order");
}

void TZVAesDecryptStream::SetSize(int64_t)
{
    throw plat::EStreamError("Encrypted data is read-only");
}
