#pragma once
// A write-only stream that deflates what is written into a zlib stream (header and Adler-32
// trailer) on the stream below; the stream is complete once Finish has run (the destructor runs
// it when it has not).

#include "platform/fs/Stream.h"

#include <memory>

namespace plat {

class EZCompressionError : public EStreamError {
public:
    using EStreamError::EStreamError;
};

class TZCompressionStream : public TStream {
public:
    // level: zlib's 0..9, or -1 for its default.
    TZCompressionStream(TStream& dest, int level);
    ~TZCompressionStream() override;

    int64_t Read(void*, int64_t) override { return 0; }
    int64_t Write(const void* buffer, int64_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    void SetSize(int64_t newSize) override;

    void Finish();

private:
    void Pump(int flush);

    struct ZState;
    TStream& FDest;
    std::unique_ptr<ZState> FZ;
    bool FFinished = false;
    int64_t FTotalIn = 0;
};

} // namespace plat
