#pragma once
// TNullStream: a stream that keeps nothing; testing an entry decompresses into it.

#include "platform/fs/Stream.h"

class TNullStream : public plat::TStream {
public:
    int64_t Read(void*, int64_t count) override { return count; }
    int64_t Write(const void*, int64_t count) override { return count; }
    int64_t Seek(int64_t, plat::TSeekOrigin) override { return 0; }
    int64_t Size() override { return 0; }
    void SetSize(int64_t) override { }
};
