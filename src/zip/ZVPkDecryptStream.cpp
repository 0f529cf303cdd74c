/*
 * Reads from the source and decrypts in place in the caller's buffer. CheckPassword must succeed
 * before the first Read, since it sets FKeys and moves the source past the header.
 */
#include "zip/ZVPkDecryptStream.h"

bool TZVPkDecryptStream::CheckPassword(
    const std::string& password, uint32_t crc, uint16_t time, uint16_t flags)
{
    return CheckPkPassword(FSource, password, FKeys, crc, time, flags);
}

int64_t TZVPkDecryptStream::Read(void* buffer, int64_t count)
{
    const int64_t n = FSource.Read(buffer, count);
    if (n > 0)
        PkDecryptBuffer(static_cast<uint8_t*>(buffer), static_cast<size_t>(n), FKeys);
    return n;
}

int64_t TZVPkDecryptStream::Seek(int64_t offset, plat::TSeekOrigin origin)
{
    // The position reported is the source's own, not one counted from the start of the entry's
    // data.
    if (origin == plat::TSeekOrigin::soCurrent && offset == 0)
        return FSource.Position();
    throw plat::EStreamError("Encrypted data can only be read in order");
}

void TZVPkDecryptStream::SetSize(int64_t)
{
    throw plat::EStreamError("Encrypted data is read-only");
}
