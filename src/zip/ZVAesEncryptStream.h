#pragma once
// TZVAesEncryptStream: encrypts what is written with an entry's AES transform onto the stream
// below: the start block (salt and password check) first, the authentication code at Close.

#include "platform/fs/WriteFilterStream.h"

#include <vector>

class TAESCryptoTransform;

class TZVAesEncryptStream : public plat::TWriteFilterStream {
public:
    // Transform: initialized for encryption, its key made from the password; it outlives the stream.
    TZVAesEncryptStream(plat::TStream& dest, TAESCryptoTransform& Transform);

protected:
    bool Put(const void* buffer, int64_t count) override;
    bool Finish() override;

private:
    bool WriteStartBlock();

    TAESCryptoTransform& FTransform;
    bool FStarted = false;
    std::vector<uint8_t> FBuffer;
};
