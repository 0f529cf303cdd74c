/*
 * Encrypts and decrypts by XOR with a byte drawn from three keys that every plain byte moves on.
 * PkInitKeys starts them from the password, the 12 header bytes go through next, then the data, so
 * one key set must see all bytes once and in order.
 */
#include "zip/ZVPkCrypt.h"

#include "platform/fs/Stream.h"
#include "zip/ZVDeflate.h"
#include "zip/ZVTypes.h"

void PkUpdateKeys(uint8_t plain, TZVPkKeys& keys)
{
    keys.key0 = Crc32Step(keys.key0, plain);
    keys.key1 = (keys.key1 + (keys.key0 & 0xFF)) * 134775813u + 1;
    keys.key2 = Crc32Step(keys.key2, static_cast<uint8_t>(keys.key1 >> 24));
}

uint8_t PkStreamByte(const TZVPkKeys& keys)
{
    // Both factors stay below 65536, so the product fits in 32 bits. From the starting key2
    // 0x34567890, t is 0x7892 and the result 0xAB.
    const uint32_t t = (keys.key2 | 2) & 0xFFFF;
    return static_cast<uint8_t>((t * (t ^ 1)) >> 8);
}

uint8_t PkEncryptByte(uint8_t plain, TZVPkKeys& keys)
{
    const uint8_t cipher = plain ^ PkStreamByte(keys);
    PkUpdateKeys(plain, keys);
    return cipher;
}

void PkEncryptRange(size_t n, size_t start, uint8_t* buffer, TZVPkKeys& keys)
{
    for (size_t i = start; i < start + n; ++i)
        buffer[i] = PkEncryptByte(buffer[i], keys);
}

void PkDecryptBuffer(uint8_t* buffer, size_t count, TZVPkKeys& keys)
{
    for (size_t i = 0; i < count; ++i) {
        const uint8_t plain = buffer[i] ^ PkStreamByte(keys);
        // The keys advance on the plain byte in both directions, which keeps decryption in step
        // with encryption.
        PkUpdateKeys(plain, keys);
        buffer[i] = plain;
    }
}

void PkInitKeys(const std::string& password, TZVPkKeys& keys)
{
    keys = TZVPkKeys();
    for (char c : password)
        PkUpdateKeys(static_cast<uint8_t>(c), keys);
}

void PkInitWithHeader(const std::string& password, TZVPkKeys& keys, uint8_t header[kPkEncryptionHeaderSize])
{
    PkInitKeys(password, keys);
    PkDecryptBuffer(header, kPkEncryptionHeaderSize, keys);
}

bool CheckPkPassword(plat::TStream& stream, const std::string& password, TZVPkKeys& keys, uint32_t crc,
    uint16_t time, uint16_t flags)
{
    uint8_t header[kPkEncryptionHeaderSize];
    if (stream.Read(header, kPkEncryptionHeaderSize) != kPkEncryptionHeaderSize)
        return false;
    PkInitWithHeader(password, keys, header);
    // A time of 0x5A3C gives 0x5A; a CRC-32 of 0x12345678 gives 0x12.
    const uint8_t check
        = (flags & kFlagDataDescriptor) ? static_cast<uint8_t>(time >> 8) : static_cast<uint8_t>(crc >> 24);
    return header[11] == check;
}
