#pragma once
// TZVReadBuffer: the archive stream seen through a read buffer for one reading operation. Local
// headers, names, extra fields and small entries that lie close together come from one read of
// the file; reads of a buffer's size or more go straight through. The size is taken once and
// positions are kept here, so moving about costs no system call. The archive must not change
// while the buffer is in use.

#include "platform/fs/Stream.h"

#include <cstdint>
#include <memory>

class TZVReadBuffer : public plat::TStream {
public:
    static constexpr int64_t kDefaultCapacity = 0x10000;

    explicit TZVReadBuffer(plat::TStream& Source, int64_t Capacity = kDefaultCapacity);

    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void*, int64_t) override;
    int64_t Seek(int64_t offset, plat::TSeekOrigin origin) override;
    int64_t Size() override { return FSize; }
    void SetSize(int64_t) override;

private:
    // Reads from the source at FPos; the source's own position is never trusted.
    int64_t ReadSource(uint8_t* out, int64_t count);

    plat::TStream& FSource;
    int64_t FSize;
    int64_t FCapacity;
    std::unique_ptr<uint8_t[]> FBuffer; // made on first use, never zero-filled
    int64_t FStart = 0; // source position of FBuffer[0]
    int64_t FLength = 0; // valid bytes in FBuffer
    int64_t FPos = 0;
};
