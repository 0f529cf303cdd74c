#pragma once
// TZVPkDecryptStream: decrypts an entry's data with the traditional PKWARE cipher as it is read
// from the stream below. The password is checked against the 12-byte header first.

#include "platform/fs/Stream.h"
#include "zip/ZVPkCrypt.h"

class TZVPkDecryptStream : public plat::TStream {
public:
    explicit TZVPkDecryptStream(plat::TStream& source)
        : FSource(source)
    {
    }

    // Reads the header from the source's position; True when the password fits (the keys are
    // then ready for the data behind it).
    bool CheckPassword(const std::string& password, uint32_t crc, uint16_t time, uint16_t flags);

    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void*, int64_t) override { return 0; }
    int64_t Seek(int64_t offset, plat::TSeekOrigin origin) override;
    void SetSize(int64_t) override;

private:
    plat::TStream& FSource;
    TZVPkKeys FKeys;
};
