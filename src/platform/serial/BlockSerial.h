#pragma once
// Blocking serial port in the manner of the socket library's serial class: every call blocks at
// most for its time limit, failures are kept as a last-error number with its description (or
// raised when RaiseExcept is on). Works on real ports and on pseudo-terminals.

#include <atomic>
#include <cstdint>
#include <string>

namespace plat {

// Error numbers of the serial class that are not operating-system error numbers.
constexpr int ErrAlreadyOwned = 9991;
constexpr int ErrAlreadyInUse = 9992;
constexpr int ErrWrongParameter = 9993;
constexpr int ErrPortNotOpen = 9994;
constexpr int ErrNoDeviceAnswer = 9995;
constexpr int ErrMaxBuffer = 9996;
constexpr int ErrTimeout = 9997;
constexpr int ErrNotRead = 9998;
constexpr int ErrFrame = 9999;

class TBlockSerial {
public:
    TBlockSerial();
    ~TBlockSerial();
    TBlockSerial(const TBlockSerial&) = delete;
    TBlockSerial& operator=(const TBlockSerial&) = delete;

    // Opens the device (a name without a slash is looked up under /dev). Closes a port already open.
    void Connect(const std::string& port);
    // Raw 8-bit line: rate, data bits (5..8), parity 'N', 'E' or 'O', stop bits 1 or 2, flow control.
    void Config(int baud, int bits, char parity, int stop, bool softflow, bool hardflow);
    void CloseSocket();
    bool InstanceActive() const { return FHandle >= 0; }
    const std::string& Device() const { return FDevice; }

    // Modem lines. Lines without modem control (pseudo-terminals) ignore the call.
    void SetDTR(bool value);
    void SetRTS(bool value);

    void SendByte(uint8_t data);
    void SendString(const std::string& data);

    // True when a byte can be read within the time limit (milliseconds).
    bool CanRead(int timeout);
    // One byte; 0 with LastError ErrTimeout when none came in time.
    uint8_t RecvByte(int timeout);
    // What arrives: waits up to the limit for the first byte, then takes everything buffered.
    std::string RecvPacket(int timeout);
    // Bytes up to the terminator (not included). On a time-out answers empty; the bytes read so far
    // stay buffered for the next receive.
    std::string RecvTerminated(int timeout, const std::string& terminator);

    // Callable from any thread: every wait in progress or to come ends at once with ECANCELED, so the
    // owner of a worker can stop it without waiting for a receive limit to run out.
    void Abort();

    int LastError() const { return FLastError; }
    const std::string& LastErrorDesc() const { return FLastErrorDesc; }
    // A read found the other end gone (end of file, or EIO on a pseudo-terminal whose master closed).
    bool HungUp() const { return FHungUp; }

    // Write time limit in milliseconds.
    int DeadlockTimeout = 30000;
    // Raise plat::Exception on failures instead of only keeping the last error.
    bool RaiseExcept = false;
    // True: the receive limits restart with every byte; False: a limit covers the whole read.
    bool InterPacketTimeout = true;

private:
    bool CheckOpen();
    void SetError(int code);
    void SetError(int code, const std::string& desc);
    void ClearError();
    // Fills the buffer with what the line holds, waiting at most timeout ms for the first byte.
    bool FillBuffer(int timeout);
    void WriteAll(const char* data, size_t size);
    // poll() on the port and the abort event; answers poll's result (or -1 with errno ECANCELED).
    int WaitFor(short events, int timeout);

    int FHandle = -1;
    int FAbortEvent = -1;
    std::atomic<bool> FAborted { false };
    std::string FDevice;
    std::string FBuffer;
    int FLastError = 0;
    std::string FLastErrorDesc;
    bool FHungUp = false;
};

} // namespace plat
