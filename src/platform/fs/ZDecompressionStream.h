#pragma once
// A read-only stream of the bytes inflated from a zlib stream (header and Adler-32 trailer) read
// from the stream below. Damaged data raises EZDecompressionError; Read answers 0 at the end of
// the zlib stream, and also when the input ends before it (Finished tells which).

#include "platform/fs/Stream.h"

#include <memory>

namespace plat {

class EZDecompressionError : public EStreamError {
public:
    using EStreamError::EStreamError;
};

class TZDecompressionStream : public TStream {
public:
    explicit TZDecompressionStream(TStream& source);
    ~TZDecompressionStream() override;

    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void*, int64_t) override { return 0; }
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    void SetSize(int64_t newSize) override;

    // The zlib stream has ended whole, its checksum verified.
    bool Finished() const { return FFinished; }

private:
    struct ZState;
    TStream& FSource;
    std::unique_ptr<ZState> FZ;
    bool FFinished = false;
    bool FSourceEnded = false;
    int64_t FTotalOut = 0;
};

} // namespace plat
