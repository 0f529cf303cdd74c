#pragma once
// A stream on a disk file, opened with the class library's numeric file modes. Share modes are
// kept as advisory open-file-description locks, so they bind every opener that goes through
// this class (in this process or another one) and no other program.

#include "platform/fs/Stream.h"

#include <cstdint>
#include <ctime>
#include <string>

namespace plat {

// File-open modes: one access value or-ed with one share value, or fmCreate.
constexpr uint16_t fmCreate = 0xFF00;
constexpr uint16_t fmOpenRead = 0x0000;
constexpr uint16_t fmOpenWrite = 0x0001;
constexpr uint16_t fmOpenReadWrite = 0x0002;
constexpr uint16_t fmShareCompat = 0x0000;
constexpr uint16_t fmShareExclusive = 0x0010;
constexpr uint16_t fmShareDenyWrite = 0x0020;
constexpr uint16_t fmShareDenyRead = 0x0030;
constexpr uint16_t fmShareDenyNone = 0x0040;

class EFOpenError : public EStreamError {
public:
    using EStreamError::EStreamError;
};
class EFCreateError : public EStreamError {
public:
    using EStreamError::EStreamError;
};

class TFileStream : public TStream {
public:
    // Raises EFCreateError (fmCreate) or EFOpenError when the file cannot be opened, including
    // a sharing conflict with an opener that holds the file.
    TFileStream(const std::string& fileName, uint16_t mode);
    ~TFileStream() override;

    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void* buffer, int64_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    int64_t Size() override;
    void SetSize(int64_t newSize) override;
    std::string WriteFailure() const override;

    const std::string& FileName() const { return FFileName; }
    int Handle() const { return FHandle; }
    // Writes the file's buffers through to the device.
    bool FlushBuffers();
    // Sets the device writing these bytes without waiting for it, so that a long write's closing
    // FlushBuffers finds little left to do. A hint: a failure shows at FlushBuffers.
    void StartWriteBack(int64_t offset, int64_t count);
    // Sets the file's modification time to a DOS date-time (the access time stays); false when
    // the value is not a valid date or the time cannot be set.
    bool SetFileDate(uint32_t dosDateTime);
    bool SetModificationTime(time_t t);
    // Takes the share locks that opening with mode would take; false on a conflict.
    bool LockShare(uint16_t mode);

    // Takes over an open handle (closed with the stream).
    static TFileStream* Adopt(int handle, const std::string& fileName)
    {
        return new TFileStream(handle, fileName);
    }
    // Tries an open without raising; answers nullptr and the reason when it fails.
    static TFileStream* TryOpen(const std::string& fileName, uint16_t mode, std::string* error = nullptr);

private:
    TFileStream(int handle, std::string fileName);
    static int OpenHandle(const std::string& fileName, uint16_t mode, std::string& error);

    int FHandle = -1;
    std::string FFileName;
    int FWriteErrno = 0; // of the last write that moved fewer bytes than asked
};

} // namespace plat
