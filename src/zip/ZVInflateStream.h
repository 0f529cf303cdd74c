#pragma once
// TZVInflateStream: the uncompressed bytes of a raw deflate stream read from the stream below.
// Read answers 0 once the deflate stream has ended, its input ran out before its end, or its
// data is damaged; Status tells which.

#include "platform/fs/Stream.h"

#include <memory>
#include <vector>

class TZVInflateStream : public plat::TStream {
public:
    enum class TStatus { Running, Finished, Truncated, DataError };

    explicit TZVInflateStream(plat::TStream& source, size_t inputBufferSize = 0x100000);
    ~TZVInflateStream() override;
    // Starts over on a new deflate stream: the inflater's state and buffers are kept, so that
    // one serves many small entries without setting up zlib for each.
    void Restart(plat::TStream& source, size_t inputBufferSize);

    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void*, int64_t) override { return 0; }
    int64_t Seek(int64_t offset, plat::TSeekOrigin origin) override;
    void SetSize(int64_t) override;

    TStatus Status() const { return FStatus; }
    int64_t TotalOut() const { return FTotalOut; }

private:
    struct ZState;
    plat::TStream* FSource;
    std::unique_ptr<ZState> FZ;
    std::unique_ptr<uint8_t[]> FInput; // never zero-filled
    size_t FInputSize;
    bool FSourceEnded = false;
    TStatus FStatus = TStatus::Running;
    int64_t FTotalOut = 0;
};
