/*
 * Keeps stream bytes in a string that grows on writing, with a single position shared by Read,
 * Write and Seek. Bytes just written are therefore read back only after a Seek to the start.
 */
#include "platform/gdiplus/ComStream.h"

#include <algorithm>
#include <cstring>

namespace plat {

namespace {

class MemoryStream : public IStream {
public:
    std::uint32_t Read(void* buffer, std::uint32_t count) override
    {
        // Seek may leave the position past the end; nothing is then available and the subtraction
        // must not wrap.
        const std::uint64_t available = FPos < FData.size() ? FData.size() - FPos : 0;
        const auto n = static_cast<std::uint32_t>(std::min<std::uint64_t>(count, available));
        if (n)
            std::memcpy(buffer, FData.data() + FPos, n);
        FPos += n;
        return n;
    }

    std::uint32_t Write(const void* data, std::uint32_t count) override
    {
        // Writing past the end zero-fills the gap: 3 bytes held, position 5 and 2 written give
        // size 7, with bytes 3 and 4 zero.
        if (FData.size() < FPos + count)
            FData.resize(FPos + count);
        if (count)
            std::memcpy(FData.data() + FPos, data, count);
        FPos += count;
        return count;
    }

    bool Seek(std::int64_t move, int origin, std::uint64_t* newPosition) override
    {
        std::int64_t base = 0;
        switch (origin) {
        case STREAM_SEEK_SET:
            base = 0;
            break;
        case STREAM_SEEK_CUR:
            base = static_cast<std::int64_t>(FPos);
            break;
        case STREAM_SEEK_END:
            base = static_cast<std::int64_t>(FData.size());
            break;
        default:
            return false;
        }
        if (base + move < 0)
            return false;
        FPos = static_cast<std::uint64_t>(base + move);
        if (newPosition)
            *newPosition = FPos;
        return true;
    }

    std::uint64_t Size() const override { return FData.size(); }

private:
    std::string FData;
    std::uint64_t FPos = 0;
};

} // namespace

std::unique_ptr<IStream> CreateStreamOnHGlobal()
{
    return std::make_unique<MemoryStream>();
}

std::string ReadRemaining(IStream& stream)
{
    std::string data;
    char buffer[65536];
    // A short read does not end the loop, only a read of 0 bytes.
    while (const std::uint32_t n = stream.Read(buffer, sizeof buffer))
        data.append(buffer, n);
    return data;
}

} // namespace plat
