#pragma once
// TZVDeflateStream: raw deflate (no zlib header or trailer) of what is written, onto the stream
// below. Each write is one chunk that ends flushed, so a reader's memory stays bounded by the
// chunk; the write that reaches the expected size ends the deflate stream, else Close does.

#include "platform/fs/WriteFilterStream.h"

#include <cstdint>
#include <memory>
#include <vector>

// The most raw deflate makes of Size bytes written in chunks of ChunkSize: zlib's own bound plus
// the empty stored block that ends each flushed chunk.
uint64_t DeflateChunkBound(uint64_t Size, uint64_t ChunkSize);

class TZVDeflateStream : public plat::TWriteFilterStream {
public:
    // Level: zlib's 1..9. ExpectedSize: the bytes to come, -1 when unknown.
    TZVDeflateStream(plat::TStream& dest, int Level, int64_t ExpectedSize);
    ~TZVDeflateStream() override;

protected:
    bool Put(const void* buffer, int64_t count) override;
    bool Finish() override;

private:
    bool Deflate(const void* buffer, int64_t count, bool last);

    struct ZState;
    std::unique_ptr<ZState> FZ;
    std::vector<uint8_t> FOut;
    int64_t FExpected;
    int64_t FTaken = 0;
    bool FEnded = false;
};
