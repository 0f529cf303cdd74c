#pragma once
// TZVAesDecryptStream: decrypts an AES entry's data as it is read from the stream below, and
// afterwards checks the authentication code that follows the data.

#include "platform/fs/Stream.h"
#include "zip/ZVAesCrypt.h"

#include <memory>

class TZVAesDecryptStream : public plat::TStream {
public:
    // Source stands at the entry's data (start block first) and holds exactly the entry's bytes.
    TZVAesDecryptStream(plat::TStream& source, const TDirItem& item);

    // Reads the start block from the source's start; True when the password fits.
    bool CheckPassword(const std::string& password);
    // Bytes of encrypted data between the start block and the code; -1 when the entry is too
    // small to hold both.
    int64_t DataSize() const { return FDataSize; }
    // Reads whatever data the consumer left, then the code behind it; True when code (and, for
    // AE-1, the CRC-32 of the plain data) fit.
    bool Verify(const TDirItem& item, uint32_t crc);

    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void*, int64_t) override { return 0; }
    int64_t Seek(int64_t offset, plat::TSeekOrigin origin) override;
    int64_t Size() override { return FDataSize; }
    void SetSize(int64_t) override;

private:
    plat::TStream& FSource;
    const TDirItem& FItem;
    std::unique_ptr<TAESCryptoTransform> FTransform;
    int64_t FDataSize;
    int64_t FDone = 0;
};
