#pragma once
// The traditional PKWARE entry cipher: three keys driven by the password and every plain byte,
// and a 12-byte encryption header whose last byte checks the password.

#include <cstddef>
#include <cstdint>
#include <string>

namespace plat {
class TStream;
}

struct TZVPkKeys {
    uint32_t key0 = 0x12345678;
    uint32_t key1 = 0x23456789;
    uint32_t key2 = 0x34567890;
};

void PkUpdateKeys(uint8_t plain, TZVPkKeys& keys);
uint8_t PkStreamByte(const TZVPkKeys& keys);
uint8_t PkEncryptByte(uint8_t plain, TZVPkKeys& keys);
void PkEncryptRange(size_t n, size_t start, uint8_t* buffer, TZVPkKeys& keys);
void PkDecryptBuffer(uint8_t* buffer, size_t count, TZVPkKeys& keys);
void PkInitKeys(const std::string& password, TZVPkKeys& keys);
void PkInitWithHeader(const std::string& password, TZVPkKeys& keys, uint8_t header[12]);
// Reads the 12-byte header from the stream and checks its last byte against the high byte of
// the time word (flag bit 3 set) or of the CRC-32; on True the keys are ready for the data.
bool CheckPkPassword(plat::TStream& stream, const std::string& password, TZVPkKeys& keys, uint32_t crc,
    uint16_t time, uint16_t flags);
