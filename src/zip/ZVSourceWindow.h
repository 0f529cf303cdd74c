#pragma once
// TZVSourceWindow: the compressed bytes of one entry as a read-only stream. It reads from the
// archive stream's position and never more than the entry's size; when a volume ends early it
// asks for the next volume and goes on there.

#include "platform/fs/Stream.h"

#include <functional>

class TZVSourceWindow : public plat::TStream {
public:
    // Answers the next volume positioned at its start, or nullptr when there is none.
    using TNextVolume = std::function<plat::TStream*()>;

    TZVSourceWindow(plat::TStream* source, int64_t limit, TNextVolume nextVolume = nullptr);

    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void*, int64_t) override { return 0; }
    // Only the start (soBeginning 0, while on the first volume) and the current position.
    int64_t Seek(int64_t offset, plat::TSeekOrigin origin) override;
    int64_t Size() override { return FLimit; }
    void SetSize(int64_t) override;

    int64_t Consumed() const { return FDone; }

private:
    plat::TStream* FSource;
    plat::TStream* FFirst;
    int64_t FStart;
    int64_t FLimit;
    int64_t FDone = 0;
    TNextVolume FNextVolume;
};
