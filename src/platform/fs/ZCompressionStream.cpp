/*
 * Feeds written bytes to zlib's deflate and passes its output to the stream below in chunks. Write
 * and Finish set the input, and Pump drains the output, so input is fully consumed before the next
 * part is set. Finish must run while the stream below still exists.
 */
#include "platform/fs/ZCompressionStream.h"

#include <zlib.h>

#include <algorithm>

#include <cstring>

namespace plat {

namespace {
constexpr size_t ChunkSize = 16384;
}

struct TZCompressionStream::ZState {
    z_stream z {};
    unsigned char out[ChunkSize];
};

TZCompressionStream::TZCompressionStream(TStream& dest, int level)
    : FDest(dest)
    , FZ(std::make_unique<ZState>())
{
    if (deflateInit(&FZ->z, level) != Z_OK)
        throw EZCompressionError("zlib compressor cannot start");
}

TZCompressionStream::~TZCompressionStream()
{
    try {
        Finish();
    } catch (...) {
        // A destructor cannot report it; callers that care call Finish themselves.
    }
    deflateEnd(&FZ->z);
}

void TZCompressionStream::Pump(int flush)
{
    int rc;
    do {
        FZ->z.next_out = FZ->out;
        FZ->z.avail_out = ChunkSize;
        rc = deflate(&FZ->z, flush);
        if (rc == Z_STREAM_ERROR)
            throw EZCompressionError("zlib compression error");
        // Raises when the stream below refuses bytes; a count of 0 writes nothing.
        FDest.WriteBuffer(FZ->out, static_cast<int64_t>(ChunkSize - FZ->z.avail_out));
    } while (FZ->z.avail_out == 0 || (flush == Z_FINISH && rc != Z_STREAM_END));
}

int64_t TZCompressionStream::Write(const void* buffer, int64_t count)
{
    if (FFinished || count <= 0)
        return 0;
    const auto* in = static_cast<const unsigned char*>(buffer);
    int64_t left = count;
    while (left > 0) {
        // zlib counts input in a uInt, so large writes are split: 2.5 GiB goes in as 1, 1 and 0.5
        // GiB.
        const uInt part = static_cast<uInt>(std::min<int64_t>(left, 1 << 30));
        FZ->z.next_in = const_cast<unsigned char*>(in);
        FZ->z.avail_in = part;
        Pump(Z_NO_FLUSH);
        in += part;
        left -= part;
    }
    FTotalIn += count;
    return count;
}

void TZCompressionStream::Finish()
{
    if (FFinished)
        return;
    // Set before pumping, so that the destructor does not try again after a failure here.
    FFinished = true;
    FZ->z.next_in = nullptr;
    FZ->z.avail_in = 0;
    Pump(Z_FINISH);
}

int64_t TZCompressionStream::Seek(int64_t offset, TSeekOrigin origin)
{
    if (offset == 0 && origin != TSeekOrigin::soBeginning)
        return FTotalIn;
    throw EZCompressionError("Invalid stream operation");
}

void TZCompressionStream::SetSize(int64_t)
{
    throw EZCompressionError("Invalid stream operation");
}

} // namespace plat
