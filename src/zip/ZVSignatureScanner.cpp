/*
 * Searches a stream for four-byte signatures and copies bytes out of one shared buffer. Find and
 * Peek both go through Cover, which refills the buffer when it lacks the range asked for, so a
 * pointer into the buffer holds only until the next call. A refill puts the stream's own position
 * back afterwards.
 */
#include "zip/ZVSignatureScanner.h"

#include "platform/fs/Stream.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr int64_t kWindow = 0x40000;
// A jump over an entry's data needs its header and name, seldom more.
constexpr int64_t kFirstRead = 0x1000;
} // namespace

TZVSignatureScanner::TZVSignatureScanner(plat::TStream& Stream)
    : FStream(Stream)
    , FSize(Stream.Size())
    , FBuffer(static_cast<size_t>(std::clamp<int64_t>(FSize, 0, kWindow))) // small streams, small buffer
{
}

bool TZVSignatureScanner::Cover(int64_t At, int64_t Count)
{
    // FSize - Count is compared rather than At + Count, which could overflow for an offset taken
    // from a damaged record.
    if (At < 0 || Count > static_cast<int64_t>(FBuffer.size()) || At > FSize - Count)
        return false;
    if (At >= FStart && At + Count <= FStart + FLength)
        return true;
    const int64_t keep = FStream.Position();
    // A start in the last three buffered bytes or right behind them means a search is going on, so
    // reads double from 4096 to 8192 and up to 262144; any other start drops back to 4096.
    const bool onward = FLength > 0 && At >= FStart + FLength - 3 && At <= FStart + FLength;
    FChunk = onward ? std::min(FChunk * 2, kWindow) : kFirstRead;
    const int64_t want = std::min<int64_t>(std::max(FChunk, Count), static_cast<int64_t>(FBuffer.size()));
    FStart = At;
    FStream.SetPosition(At);
    FLength = std::max<int64_t>(FStream.Read(FBuffer.data(), std::min(want, FSize - At)), 0);
    FStream.SetPosition(keep);
    return At + Count <= FStart + FLength;
}

bool TZVSignatureScanner::Peek(int64_t At, uint8_t* Out, int Count)
{
    if (Count == 0)
        return At >= 0 && At <= FSize;
    if (!Cover(At, Count))
        return false;
    std::memcpy(Out, FBuffer.data() + (At - FStart), static_cast<size_t>(Count));
    return true;
}

int64_t TZVSignatureScanner::Find(int64_t From, uint32_t Signature)
{
    const uint8_t first = static_cast<uint8_t>(Signature & 0xFF);
    int64_t at = std::max<int64_t>(From, 0);
    while (at <= FSize - 4) {
        if (!Cover(at, 4))
            return -1;
        const uint8_t* base = FBuffer.data();
        const uint8_t* p = base + (at - FStart);
        const uint8_t* last = base + FLength - 4; // the last start with four bytes behind it
        while (p <= last) {
            p = static_cast<const uint8_t*>(std::memchr(p, first, static_cast<size_t>(last - p + 1)));
            if (!p)
                break;
            if (p[0] == first && p[1] == static_cast<uint8_t>(Signature >> 8)
                && p[2] == static_cast<uint8_t>(Signature >> 16)
                && p[3] == static_cast<uint8_t>(Signature >> 24))
                return FStart + (p - base);
            ++p;
        }
        // After 4096 bytes read from 0, starts 0 to 4092 are done and the search goes on at 4093,
        // so a signature across the edge is still found.
        at = FStart + FLength - 3; // the next window starts with the last three bytes unsearched
    }
    return -1;
}
