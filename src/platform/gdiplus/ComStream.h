#pragma once
// The COM stream through which picture bytes reach GDI+, with a memory-backed implementation
// standing in for CreateStreamOnHGlobal.

#include <cstdint>
#include <memory>
#include <string>

namespace plat {

constexpr int STREAM_SEEK_SET = 0, STREAM_SEEK_CUR = 1, STREAM_SEEK_END = 2;

class IStream {
public:
    virtual ~IStream() = default;
    // Answers the number of bytes read or written.
    virtual std::uint32_t Read(void* buffer, std::uint32_t count) = 0;
    virtual std::uint32_t Write(const void* data, std::uint32_t count) = 0;
    // False for an unknown origin or a position before the start.
    virtual bool Seek(std::int64_t move, int origin, std::uint64_t* newPosition) = 0;
    virtual std::uint64_t Size() const = 0;
};

// A growing memory stream positioned at its start.
std::unique_ptr<IStream> CreateStreamOnHGlobal();

// Everything from the current position to the end (the position moves to the end).
std::string ReadRemaining(IStream& stream);

} // namespace plat
