/*
 * Builds the exact-count operations of a stream on the virtual Read, Write and Seek, and
 * implements these over a byte vector. ReadBuffer and WriteBuffer repeat partial transfers until
 * the count is met or raise, and CopyFrom and the file loading and saving rest on them. The memory
 * stream's position may lie past its data but never below 0.
 */
#include "platform/fs/Stream.h"

#include "platform/fs/FileStream.h"

#include <algorithm>
#include <cstring>

namespace plat {

// Finds the size by seeking to the end and back, so it needs a stream that can seek.
int64_t TStream::Size()
{
    const int64_t pos = Seek(0, TSeekOrigin::soCurrent);
    const int64_t size = Seek(0, TSeekOrigin::soEnd);
    Seek(pos, TSeekOrigin::soBeginning);
    return size;
}

void TStream::ReadBuffer(void* buffer, int64_t count)
{
    auto* p = static_cast<uint8_t*>(buffer);
    while (count > 0) {
        const int64_t n = Read(p, count);
        // No progress ends the loop; bytes already read stay in the buffer and the position has
        // moved past them.
        if (n <= 0)
            throw EReadError();
        p += n;
        count -= n;
    }
}

void TStream::WriteBuffer(const void* buffer, int64_t count)
{
    const auto* p = static_cast<const uint8_t*>(buffer);
    while (count > 0) {
        const int64_t n = Write(p, count);
        if (n <= 0)
            throw EWriteError(WriteFailure());
        p += n;
        count -= n;
    }
}

int64_t TStream::CopyFrom(TStream& source, int64_t count)
{
    if (count == 0) {
        source.SetPosition(0);
        count = source.Size();
    }
    // At most 1 MiB is held at a time: a copy of 2.5 MiB takes rounds of 1, 1 and 0.5 MiB.
    std::vector<uint8_t> buffer(static_cast<size_t>(std::min<int64_t>(count, 1 << 20)));
    int64_t done = 0;
    while (done < count) {
        const int64_t n = std::min<int64_t>(count - done, static_cast<int64_t>(buffer.size()));
        source.ReadBuffer(buffer.data(), n);
        WriteBuffer(buffer.data(), n);
        done += n;
    }
    return done;
}

int64_t TMemoryStream::Read(void* buffer, int64_t count)
{
    // Stops a position past the end before the subtraction below could turn negative.
    if (count <= 0 || FPosition >= Size())
        return 0;
    const int64_t n = std::min(count, Size() - FPosition);
    std::memcpy(buffer, FData.data() + FPosition, static_cast<size_t>(n));
    FPosition += n;
    return n;
}

int64_t TMemoryStream::Write(const void* buffer, int64_t count)
{
    if (count <= 0)
        return 0;
    // Growing also fills a gap with zeros: 2 bytes written at position 10 of a 4-byte stream make
    // it 12 long, with bytes 4 to 9 zero.
    if (FPosition + count > Size())
        FData.resize(static_cast<size_t>(FPosition + count));
    std::memcpy(FData.data() + FPosition, buffer, static_cast<size_t>(count));
    FPosition += count;
    return count;
}

int64_t TMemoryStream::Seek(int64_t offset, TSeekOrigin origin)
{
    int64_t pos = offset;
    if (origin == TSeekOrigin::soCurrent)
        pos = FPosition + offset;
    else if (origin == TSeekOrigin::soEnd)
        pos = Size() + offset;
    // Seeking before the start lands on 0 and raises nothing.
    FPosition = std::max<int64_t>(pos, 0);
    return FPosition;
}

void TMemoryStream::SetSize(int64_t newSize)
{
    FData.resize(static_cast<size_t>(std::max<int64_t>(newSize, 0)));
    // Shrinking pulls the position back to the new end; growing adds zero bytes and leaves it.
    FPosition = std::min(FPosition, Size());
}

void TMemoryStream::Clear()
{
    FData.clear();
    FData.shrink_to_fit();
    FPosition = 0;
}

void TMemoryStream::LoadFromString(const std::string& bytes)
{
    FData.assign(bytes.begin(), bytes.end());
    FPosition = 0;
}

void TMemoryStream::LoadFromFile(const std::string& fileName)
{
    TFileStream file(fileName, fmOpenRead | fmShareDenyWrite);
    const int64_t size = file.Size();
    FData.resize(static_cast<size_t>(size));
    // Raises EReadError when the file yields fewer bytes than its size promised; the old content
    // is gone by then.
    file.ReadBuffer(FData.data(), size);
    FPosition = 0;
}

// Writes the whole content whatever the position is, and does not move it.
void TMemoryStream::SaveToFile(const std::string& fileName)
{
    TFileStream file(fileName, fmCreate);
    file.WriteBuffer(FData.data(), Size());
}

} // namespace plat
