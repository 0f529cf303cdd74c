/*
 * Counts the bytes written to a filter and runs the closing of a stack from top to bottom, while
 * derived classes transform the data in Put and Finish and send it on through Pass.
 */
#include "platform/fs/WriteFilterStream.h"

namespace plat {

TWriteFilterStream::TWriteFilterStream(TStream& dest)
    : FDest(dest)
    , FBelow(dynamic_cast<TWriteFilterStream*>(&dest))
{
}

int64_t TWriteFilterStream::Write(const void* buffer, int64_t count)
{
    if (count <= 0)
        return 0;
    if (FClosed || !Put(buffer, count))
        return 0;
    // Counted only after Put took everything, so the position excludes a refused write.
    FTotalIn += count;
    return count;
}

int64_t TWriteFilterStream::Seek(int64_t offset, TSeekOrigin origin)
{
    // After 100 bytes, SetPosition(100) is accepted and SetPosition(99) raises.
    const bool stays = (origin == TSeekOrigin::soCurrent && offset == 0)
        || (origin == TSeekOrigin::soBeginning && offset == FTotalIn);
    if (!stays)
        throw EStreamError("A write filter stream cannot seek");
    return FTotalIn;
}

void TWriteFilterStream::SetSize(int64_t)
{
    throw EStreamError("A write filter stream cannot change its size");
}

bool TWriteFilterStream::Close()
{
    if (FClosed)
        return FCloseResult;
    FClosed = true;
    FCloseResult = Finish();
    // Closed after Finish, whose last bytes it must still accept, and called before the && so that
    // a failed Finish does not skip it.
    if (FBelow)
        FCloseResult = FBelow->Close() && FCloseResult;
    return FCloseResult;
}

bool TWriteFilterStream::Pass(const void* buffer, int64_t count)
{
    const auto* p = static_cast<const uint8_t*>(buffer);
    while (count > 0) {
        const int64_t n = FDest.Write(p, count);
        if (n <= 0)
            return false;
        p += n;
        count -= n;
    }
    return true;
}

} // namespace plat
