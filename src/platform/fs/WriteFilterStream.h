#pragma once
// A write-only stream that changes what is written (compresses, encrypts) and hands the result to
// the stream below. Filters stack: Close ends this filter's output (a trailer, the last
// compressed bytes) and then closes the filter below, so closing the top of a stack completes
// all of it. A short write below ends the stack's use: Write answers 0 and Close false.

#include "platform/fs/Stream.h"

namespace plat {

class TWriteFilterStream : public TStream {
public:
    explicit TWriteFilterStream(TStream& dest);

    int64_t Read(void*, int64_t) override { return 0; }
    // All of count, or 0 when the stream below took less.
    int64_t Write(const void* buffer, int64_t count) final;
    // The position is the number of bytes written; it cannot be moved.
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    void SetSize(int64_t newSize) override;

    // False when the filter's last bytes did not fit below. Later calls answer the first result.
    bool Close();

protected:
    // This filter's share of Write and Close.
    virtual bool Put(const void* buffer, int64_t count) = 0;
    virtual bool Finish() { return true; }
    // Writes all of count to the stream below; false when it took less.
    bool Pass(const void* buffer, int64_t count);

private:
    TStream& FDest;
    TWriteFilterStream* FBelow;
    int64_t FTotalIn = 0;
    bool FClosed = false;
    bool FCloseResult = true;
};

} // namespace plat
