/*
 * Puts an AES entry together in file order: start block, encrypted data, code. The start block
 * goes out with the first Put, or in Finish when nothing was written, so an empty entry has both
 * blocks too.
 */
#include "zip/ZVAesEncryptStream.h"

#include "zip/ZVAesCrypt.h"

TZVAesEncryptStream::TZVAesEncryptStream(plat::TStream& dest, TAESCryptoTransform& Transform)
    : TWriteFilterStream(dest)
    , FTransform(Transform)
{
}

bool TZVAesEncryptStream::WriteStartBlock()
{
    if (FStarted)
        return true;
    FStarted = true;
    const std::vector<uint8_t> start = FTransform.GetFileStorageStartBlock();
    return Pass(start.data(), static_cast<int64_t>(start.size()));
}

bool TZVAesEncryptStream::Put(const void* buffer, int64_t count)
{
    if (!WriteStartBlock())
        return false;
    // The caller's bytes are const, so the encrypted ones go to a buffer kept between calls.
    FBuffer.resize(static_cast<size_t>(count));
    FTransform.EncryptBuffer(static_cast<const uint8_t*>(buffer), 0, count, FBuffer.data(), 0);
    return Pass(FBuffer.data(), count);
}

bool TZVAesEncryptStream::Finish()
{
    if (!WriteStartBlock())
        return false;
    const std::vector<uint8_t> code = FTransform.GetFileStorageEndBlock();
    return Pass(code.data(), static_cast<int64_t>(code.size()));
}
