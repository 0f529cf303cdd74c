#pragma once
// Streams as the class library has them: an abstract byte stream with a position, and a
// stream held in memory. Read and Write answer the bytes moved; ReadBuffer and WriteBuffer
// raise when fewer bytes move than asked.

#include "platform/classes/SysUtils.h"

#include <cstdint>
#include <string>
#include <vector>

namespace plat {

class EStreamError : public Exception {
public:
    using Exception::Exception;
};
class EReadError : public EStreamError {
public:
    EReadError()
        : EStreamError("Stream read error")
    {
    }
};
class EWriteError : public EStreamError {
public:
    EWriteError()
        : EStreamError("Stream write error")
    {
    }
    // why: the system's reason, when the stream knows it ("No space left on device").
    explicit EWriteError(const std::string& why)
        : EStreamError(why.empty() ? "Stream write error" : "Stream write error: " + why)
    {
    }
};

enum class TSeekOrigin { soBeginning, soCurrent, soEnd };

class TStream {
public:
    virtual ~TStream() = default;
    TStream() = default;
    TStream(const TStream&) = delete;
    TStream& operator=(const TStream&) = delete;

    // Bytes actually moved; 0 at the end of the stream.
    virtual int64_t Read(void* buffer, int64_t count) = 0;
    virtual int64_t Write(const void* buffer, int64_t count) = 0;
    // Answers the new position.
    virtual int64_t Seek(int64_t offset, TSeekOrigin origin) = 0;
    virtual int64_t Size();
    virtual void SetSize(int64_t newSize) = 0;
    // Why the last Write moved fewer bytes than asked, when the stream knows; empty otherwise.
    virtual std::string WriteFailure() const { return {}; }

    int64_t Position() { return Seek(0, TSeekOrigin::soCurrent); }
    void SetPosition(int64_t pos) { Seek(pos, TSeekOrigin::soBeginning); }

    void ReadBuffer(void* buffer, int64_t count);
    void WriteBuffer(const void* buffer, int64_t count);
    // Copies count bytes from source's position (count 0: all of source from its start).
    int64_t CopyFrom(TStream& source, int64_t count);
};

// A stream in memory; grows on writes past its end.
class TMemoryStream : public TStream {
public:
    TMemoryStream() = default;
    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void* buffer, int64_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    int64_t Size() override { return static_cast<int64_t>(FData.size()); }
    void SetSize(int64_t newSize) override;

    void Clear();
    const uint8_t* Memory() const { return FData.data(); }
    std::string DataString() const { return std::string(FData.begin(), FData.end()); }
    void LoadFromString(const std::string& bytes);
    void LoadFromFile(const std::string& fileName);
    void SaveToFile(const std::string& fileName);

private:
    std::vector<uint8_t> FData;
    int64_t FPosition = 0;
};

} // namespace plat
