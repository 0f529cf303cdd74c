/*
 * Serves reads from one movable window of the source's bytes. Read copies what the window holds at
 * the current position, then either fetches the rest straight into the caller's memory or refills
 * the window and goes round again. Seeking moves only the position, so buffered bytes stay usable
 * afterwards. Writing and resizing throw.
 */
#include "zip/ZVReadBuffer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

TZVReadBuffer::TZVReadBuffer(plat::TStream& Source, int64_t Capacity)
    : FSource(Source)
    , FSize(Source.Size())
    , FCapacity(std::clamp<int64_t>(Capacity, 1, std::max<int64_t>(FSize, 1))) // a small archive needs less
    , FPos(Source.Position())
{
}

// Leaves FPos alone: a direct read advances it afterwards, while a refill needs it unmoved so that
// the next pass copies from the window.
int64_t TZVReadBuffer::ReadSource(uint8_t* out, int64_t count)
{
    FSource.SetPosition(FPos);
    return FSource.Read(out, count);
}

int64_t TZVReadBuffer::Read(void* buffer, int64_t count)
{
    auto* out = static_cast<uint8_t*>(buffer);
    int64_t done = 0;
    while (done < count && FPos < FSize) {
        if (FPos >= FStart && FPos < FStart + FLength) {
            const int64_t n = std::min(count - done, FStart + FLength - FPos);
            std::memcpy(out + done, FBuffer.get() + (FPos - FStart), static_cast<size_t>(n));
            done += n;
            FPos += n;
            continue;
        }
        // What is still missing counts, not the whole request: with a capacity of 65536, a
        // 70000-byte read that finds 5000 bytes buffered refills for the other 65000.
        if (count - done >= FCapacity) {
            // A large read gains nothing from the buffer.
            const int64_t n = ReadSource(out + done, count - done);
            if (n <= 0)
                break;
            done += n;
            FPos += n;
            continue;
        }
        if (!FBuffer)
            FBuffer.reset(new uint8_t[static_cast<size_t>(FCapacity)]);
        FStart = FPos;
        // A negative result becomes length 0, which empties the window and ends the read with the
        // bytes gathered so far.
        FLength = std::max<int64_t>(ReadSource(FBuffer.get(), std::min(FCapacity, FSize - FPos)), 0);
        if (FLength == 0)
            break;
    }
    return done;
}

int64_t TZVReadBuffer::Write(const void*, int64_t)
{
    throw plat::EStreamError("The archive is read through a read buffer");
}

int64_t TZVReadBuffer::Seek(int64_t offset, plat::TSeekOrigin origin)
{
    const int64_t base = origin == plat::TSeekOrigin::soBeginning ? 0
        : origin == plat::TSeekOrigin::soCurrent                  ? FPos
                                                                  : FSize;
    // With base 100, offset -100 lands on 0 and -101 throws, leaving FPos unchanged.
    if (offset < -base)
        throw plat::EStreamError("Seek before the start of the archive");
    // Far past the end is as good as the end: nothing is read there.
    FPos = offset > INT64_MAX - base ? INT64_MAX : base + offset;
    return FPos;
}

void TZVReadBuffer::SetSize(int64_t)
{
    throw plat::EStreamError("The archive is read through a read buffer");
}
