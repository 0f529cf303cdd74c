/*
 * Inflates zlib data pulled from a source stream, 16384 bytes at a time, straight into the
 * caller's buffer. Unused input and the zlib state are kept between calls, so one Read may stop in
 * mid-chunk and the next resumes there. The source is held by reference and must outlive this
 * object; output moves only forward.
 */
#include "platform/fs/ZDecompressionStream.h"

#include <zlib.h>

#include <algorithm>

namespace plat {

namespace {
constexpr size_t ChunkSize = 16384;
}

struct TZDecompressionStream::ZState {
    // The zeroed fields make inflateInit use zlib's own allocator and see no input yet.
    z_stream z {};
    unsigned char in[ChunkSize];
};

TZDecompressionStream::TZDecompressionStream(TStream& source)
    : FSource(source)
    , FZ(std::make_unique<ZState>())
{
    if (inflateInit(&FZ->z) != Z_OK)
        throw EZDecompressionError("zlib decompressor cannot start");
}

TZDecompressionStream::~TZDecompressionStream()
{
    inflateEnd(&FZ->z);
}

int64_t TZDecompressionStream::Read(void* buffer, int64_t count)
{
    if (FFinished || count <= 0)
        return 0;
    FZ->z.next_out = static_cast<unsigned char*>(buffer);
    // Caps one call at 1 GiB to fit the uInt field, so a 3 GiB request needs a loop.
    FZ->z.avail_out = static_cast<uInt>(std::min<int64_t>(count, 1 << 30));
    const uInt wanted = FZ->z.avail_out;
    while (FZ->z.avail_out > 0 && !FFinished) {
        if (FZ->z.avail_in == 0) {
            if (FSourceEnded)
                break;
            const int64_t n = FSource.Read(FZ->in, ChunkSize);
            if (n <= 0) {
                FSourceEnded = true;
                break;
            }
            FZ->z.next_in = FZ->in;
            FZ->z.avail_in = static_cast<uInt>(n);
        }
        // Z_BUF_ERROR with no input left only means more is needed, so the loop refills.
        const int rc = inflate(&FZ->z, Z_NO_FLUSH);
        if (rc == Z_STREAM_END)
            FFinished = true;
        else if (rc == Z_NEED_DICT || rc == Z_DATA_ERROR || rc == Z_MEM_ERROR || rc == Z_STREAM_ERROR)
            throw EZDecompressionError("zlib data error");
        else if (rc == Z_BUF_ERROR && FZ->z.avail_in != 0)
            throw EZDecompressionError("zlib data error");
    }
    const int64_t got = wanted - FZ->z.avail_out;
    FTotalOut += got;
    return got;
}

int64_t TZDecompressionStream::Seek(int64_t offset, TSeekOrigin origin)
{
    if (offset == 0 && origin != TSeekOrigin::soBeginning)
        return FTotalOut;
    throw EZDecompressionError("Invalid stream operation");
}

void TZDecompressionStream::SetSize(int64_t)
{
    throw EZDecompressionError("Invalid stream operation");
}

} // namespace plat
