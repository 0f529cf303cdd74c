/*
 * Turns raw deflate bytes pulled from a source stream into plain bytes, handed out strictly in
 * order. Read refills FInput from FSource when zlib has used it up, lets inflate write straight
 * into the caller's buffer and records in FStatus why output stopped. Any status other than
 * Running makes later reads return 0 until Restart.
 */
#include "zip/ZVInflateStream.h"

#include "zip/ZVDeflate.h"

#include <algorithm>
#include <climits>
#include <zlib.h>

struct TZVInflateStream::ZState {
    z_stream z {};
};

TZVInflateStream::TZVInflateStream(plat::TStream& source, size_t inputBufferSize)
    : FSource(&source)
    , FZ(std::make_unique<ZState>())
    , FInput(new uint8_t[std::max<size_t>(inputBufferSize, 1)])
    , FInputSize(std::max<size_t>(inputBufferSize, 1))
{
    // Raw deflate: zip entries carry neither the zlib header nor its Adler-32 trailer.
    CheckDecompressResult(inflateInit2(&FZ->z, -MAX_WBITS));
}

TZVInflateStream::~TZVInflateStream()
{
    inflateEnd(&FZ->z);
}

void TZVInflateStream::Restart(plat::TStream& source, size_t inputBufferSize)
{
    CheckDecompressResult(inflateReset(&FZ->z));
    FSource = &source;
    // The buffer grows but does not shrink: after 64 KB, a request for 4 KB keeps the 64 KB and
    // goes on reading that much at a time.
    if (inputBufferSize > FInputSize) {
        FInput.reset(new uint8_t[inputBufferSize]);
        FInputSize = inputBufferSize;
    }
    // Drops input left over from the old source; kept, it would be decoded as the start of the new
    // one.
    FZ->z.next_in = nullptr;
    FZ->z.avail_in = 0;
    FSourceEnded = false;
    FStatus = TStatus::Running;
    FTotalOut = 0;
}

int64_t TZVInflateStream::Read(void* buffer, int64_t count)
{
    z_stream& z = FZ->z;
    int64_t produced = 0;
    while (FStatus == TStatus::Running && produced < count) {
        if (z.avail_in == 0 && !FSourceEnded) {
            const int64_t n = FSource->Read(FInput.get(), static_cast<int64_t>(FInputSize));
            if (n <= 0)
                FSourceEnded = true;
            z.next_in = FInput.get();
            z.avail_in = static_cast<uInt>(std::max<int64_t>(n, 0));
        }
        z.next_out = static_cast<Bytef*>(buffer) + produced;
        // zlib counts in 32 bits here, so a larger request is filled over several turns.
        z.avail_out = static_cast<uInt>(std::min<int64_t>(count - produced, UINT_MAX));
        const uInt before = z.avail_out;
        // Runs even when no input is left, as zlib may still hold output that did not fit in an
        // earlier buffer.
        const int r = inflate(&z, Z_NO_FLUSH);
        produced += before - z.avail_out;
        if (r == Z_STREAM_END) {
            FStatus = TStatus::Finished;
        } else if (r == Z_BUF_ERROR || (r == Z_OK && before == z.avail_out && z.avail_in == 0)) {
            // No progress: either the output is full (loop ends) or the input has run out.
            if (z.avail_in == 0 && FSourceEnded)
                FStatus = TStatus::Truncated;
        } else if (r != Z_OK) {
            FStatus = TStatus::DataError;
        }
    }
    FTotalOut += produced;
    return produced;
}

int64_t TZVInflateStream::Seek(int64_t offset, plat::TSeekOrigin origin)
{
    if (origin == plat::TSeekOrigin::soCurrent && offset == 0)
        return FTotalOut;
    throw plat::EStreamError("Inflated data can only be read in order");
}

void TZVInflateStream::SetSize(int64_t)
{
    throw plat::EStreamError("Inflated data is read-only");
}
