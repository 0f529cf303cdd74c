/*
 * Compresses each write to raw deflate and hands the output to the stream below. Put and Finish
 * both go through Deflate, sharing one zlib state and a buffer that only grows. Once the stream
 * has ended, Put refuses more data and Finish does nothing.
 */
#include "zip/ZVDeflateStream.h"

#include "zip/ZVDeflate.h"

#include <algorithm>
#include <zlib.h>

uint64_t DeflateChunkBound(uint64_t Size, uint64_t ChunkSize)
{
    const uint64_t chunks = Size / ChunkSize + 1;
    // For 100 bytes in chunks of 100, chunks is 2 and the bound is 100 + 13 + 10 = 123.
    return Size + (Size >> 12) + (Size >> 14) + (Size >> 25) + 13 + 5 * chunks;
}

struct TZVDeflateStream::ZState {
    z_stream zs {};
};

TZVDeflateStream::TZVDeflateStream(plat::TStream& dest, int Level, int64_t ExpectedSize)
    : TWriteFilterStream(dest)
    , FZ(std::make_unique<ZState>())
    , FExpected(ExpectedSize)
{
    CheckCompressResult(deflateInit2(&FZ->zs, Level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY));
}

TZVDeflateStream::~TZVDeflateStream()
{
    deflateEnd(&FZ->zs);
}

bool TZVDeflateStream::Put(const void* buffer, int64_t count)
{
    if (FEnded)
        return false;
    FTaken += count;
    // With 100 expected, writes of 60 and 40 end the stream on the second; -1 never matches.
    return Deflate(buffer, count, FTaken == FExpected);
}

bool TZVDeflateStream::Finish()
{
    return FEnded || Deflate(nullptr, 0, true);
}

bool TZVDeflateStream::Deflate(const void* buffer, int64_t count, bool last)
{
    const auto chunk = static_cast<uint64_t>(std::max<int64_t>(count, 1));
    if (FOut.size() < DeflateChunkBound(chunk, chunk))
        FOut.resize(static_cast<size_t>(DeflateChunkBound(chunk, chunk)));
    z_stream& zs = FZ->zs;
    zs.next_in = static_cast<Bytef*>(const_cast<void*>(buffer));
    zs.avail_in = static_cast<uInt>(count);
    int rc;
    // A flush is complete once deflate leaves output space unused; finishing repeats until
    // Z_STREAM_END.
    do {
        zs.next_out = FOut.data();
        zs.avail_out = static_cast<uInt>(FOut.size());
        rc = CheckCompressResult(deflate(&zs, last ? Z_FINISH : Z_SYNC_FLUSH));
        if (!Pass(FOut.data(), static_cast<int64_t>(FOut.size() - zs.avail_out)))
            return false;
    } while (last ? rc != Z_STREAM_END : zs.avail_out == 0);
    FEnded = last;
    return true;
}
