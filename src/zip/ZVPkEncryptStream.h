#pragma once
// TZVPkEncryptStream: encrypts what is written with the traditional PKWARE cipher onto the
// stream below, after the 12-byte encryption header. The header's check byte comes from the
// CRC-32 of the plain data, which the writer needs before the data.

#include "platform/fs/WriteFilterStream.h"
#include "zip/ZVPkCrypt.h"

#include <string>
#include <vector>

class TZVPkEncryptStream : public plat::TWriteFilterStream {
public:
    TZVPkEncryptStream(plat::TStream& dest, const std::string& Password, uint32_t PlainCrc);

protected:
    bool Put(const void* buffer, int64_t count) override;
    bool Finish() override { return WriteHeader(); }

private:
    bool WriteHeader();

    TZVPkKeys FKeys;
    std::vector<uint8_t> FHeader; // empty once written
    std::vector<uint8_t> FBuffer;
};
