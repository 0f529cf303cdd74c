/*
 * Encrypts written bytes in a private copy and passes them on, after a header that goes out before
 * the first data or, with no data, from Finish.
 */
#include "zip/ZVPkEncryptStream.h"

#include "platform/classes/RandomBytes.h"
#include "zip/ZVTypes.h"

#include <cstring>

TZVPkEncryptStream::TZVPkEncryptStream(plat::TStream& dest, const std::string& Password, uint32_t PlainCrc)
    : TWriteFilterStream(dest)
    , FHeader(kPkEncryptionHeaderSize)
{
    plat::RandomBytes(FHeader.data(), 10);
    FHeader[10] = static_cast<uint8_t>(PlainCrc >> 16);
    // The top CRC byte is the one CheckPkPassword compares when the data descriptor flag is clear.
    FHeader[11] = static_cast<uint8_t>(PlainCrc >> 24);
    PkInitKeys(Password, FKeys);
    // Encrypting the header moves FKeys on, so the data continues from the state a reader reaches
    // after decrypting it.
    PkEncryptRange(FHeader.size(), 0, FHeader.data(), FKeys);
}

bool TZVPkEncryptStream::WriteHeader()
{
    if (FHeader.empty())
        return true;
    const bool ok = Pass(FHeader.data(), static_cast<int64_t>(FHeader.size()));
    FHeader.clear();
    return ok;
}

bool TZVPkEncryptStream::Put(const void* buffer, int64_t count)
{
    if (!WriteHeader())
        return false;
    FBuffer.resize(static_cast<size_t>(count));
    std::memcpy(FBuffer.data(), buffer, FBuffer.size());
    PkEncryptRange(FBuffer.size(), 0, FBuffer.data(), FKeys);
    return Pass(FBuffer.data(), count);
}
