/*
 * Puts time-limited sends and receives on top of a non-blocking terminal descriptor. Connect opens
 * and locks the device and Config sets up the line; after that sends go through WriteAll and
 * receives through FillBuffer, and both wait in WaitFor. Received bytes collect in FBuffer, so a
 * receive looks there before it touches the port. Receives clear the last error first, so
 * FillBuffer answering false with the error still 0 means only that nothing has arrived yet. Abort
 * may come from another thread and ends waits through a flag and an event descriptor.
 */
#include "platform/serial/BlockSerial.h"

#include "platform/classes/Log.h"
#include "platform/classes/SysUtils.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace plat {

namespace {

using Clock = std::chrono::steady_clock;

// The class's own numbers run from 9991 to 9999, clear of the system's errno values, so one int
// can carry either kind. Whatever is not listed here is looked up as an errno.
std::string describe(int code)
{
    switch (code) {
    case ErrAlreadyOwned:
        return "Port owned by other process";
    case ErrAlreadyInUse:
        return "Instance already in use";
    case ErrWrongParameter:
        return "Wrong parameter at call";
    case ErrPortNotOpen:
        return "Instance not yet connected";
    case ErrNoDeviceAnswer:
        return "No device answer detected";
    case ErrMaxBuffer:
        return "Maximal buffer length exceeded";
    case ErrTimeout:
        return "Timeout during operation";
    case ErrNotRead:
        return "Reading of data failed";
    case ErrFrame:
        return "Receive framing error";
    default:
        return std::strerror(code);
    }
}

// Translates a plain rate into its termios constant by exact match; there is no rounding to a near
// rate. For 9600 it stores B9600, for 9700 it answers false and leaves speed unset, so the result
// must be checked before speed is used.
bool speedOf(int baud, speed_t& speed)
{
    struct Rate {
        int baud;
        speed_t speed;
    };
    static const Rate rates[] = {
        { 50, B50 },
        { 75, B75 },
        { 110, B110 },
        { 134, B134 },
        { 150, B150 },
        { 200, B200 },
        { 300, B300 },
        { 600, B600 },
        { 1200, B1200 },
        { 1800, B1800 },
        { 2400, B2400 },
        { 4800, B4800 },
        { 9600, B9600 },
        { 19200, B19200 },
        { 38400, B38400 },
        { 57600, B57600 },
        { 115200, B115200 },
        { 230400, B230400 },
        { 460800, B460800 },
        { 500000, B500000 },
        { 576000, B576000 },
        { 921600, B921600 },
        { 1000000, B1000000 },
        { 1152000, B1152000 },
        { 1500000, B1500000 },
        { 2000000, B2000000 },
        { 2500000, B2500000 },
        { 3000000, B3000000 },
        { 3500000, B3500000 },
        { 4000000, B4000000 },
    };
    for (const Rate& r : rates) {
        if (r.baud == baud) {
            speed = r.speed;
            return true;
        }
    }
    return false;
}

// Milliseconds are cut off, not rounded: 1.9 ms left gives 1, and 0.9 ms left or a deadline
// already past gives 0. Callers take 0 as expired.
int remainingMs(Clock::time_point deadline)
{
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

} // namespace

// The event's counter starts at 0, so poll does not see it as readable until Abort adds to it. If
// it cannot be created the descriptor is negative and WaitFor polls the port alone.
TBlockSerial::TBlockSerial()
    : FAbortEvent(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
}

TBlockSerial::~TBlockSerial()
{
    CloseSocket();
    if (FAbortEvent >= 0)
        ::close(FAbortEvent);
}

void TBlockSerial::Abort()
{
    // The flag has to be set before the event is written: a wait woken by the event looks at the
    // flag to learn why it woke. Nothing resets the flag or drains the event, so the abort
    // outlasts a later Connect.
    FAborted = true;
    if (FAbortEvent >= 0) {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(FAbortEvent, &one, sizeof one);
    }
}

// Answers above 0 when the port is ready or has a condition to report, 0 when the time ran out,
// and -1 with errno set. A negative timeout counts as 0, so it never turns into poll's endless
// wait.
int TBlockSerial::WaitFor(short events, int timeout)
{
    if (FAborted) {
        errno = ECANCELED;
        return -1;
    }
    pollfd p[2] = { { FHandle, events, 0 }, { FAbortEvent, POLLIN, 0 } };
    int r;
    do {
        r = ::poll(p, FAbortEvent >= 0 ? 2 : 1, timeout < 0 ? 0 : timeout);
    } while (r < 0 && errno == EINTR);
    // Checked again because poll also counts the abort event as ready; without this, an abort
    // would look like readiness of the port.
    if (FAborted) {
        errno = ECANCELED;
        return -1;
    }
    return r;
}

void TBlockSerial::ClearError()
{
    FLastError = 0;
    FLastErrorDesc.clear();
}

void TBlockSerial::SetError(int code)
{
    SetError(code, describe(code));
}

void TBlockSerial::SetError(int code, const std::string& desc)
{
    // Number and text are stored before the throw, so a handler that catches the exception can
    // still read them from the instance.
    FLastError = code;
    FLastErrorDesc = desc;
    if (RaiseExcept && code != 0)
        throw Exception("Communication error " + std::to_string(code) + ": " + desc);
}

bool TBlockSerial::CheckOpen()
{
    if (FHandle >= 0)
        return true;
    SetError(ErrPortNotOpen);
    return false;
}

void TBlockSerial::Connect(const std::string& port)
{
    // Closing first also gives up this instance's own lock; otherwise connecting again to the same
    // device would end in ErrAlreadyOwned.
    CloseSocket();
    ClearError();
    if (port.empty()) {
        SetError(ENOENT);
        return;
    }
    FDevice = port.find('/') == std::string::npos ? "/dev/" + port : port;
    // O_NONBLOCK keeps the open from waiting for a carrier and makes later reads and writes return
    // at once, leaving the waiting to WaitFor. O_NOCTTY keeps the port from becoming the
    // controlling terminal of the process.
    int fd = ::open(FDevice.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        SetError(errno);
        return;
    }
    if (!isatty(fd)) {
        ::close(fd);
        SetError(ENOTTY);
        return;
    }
    // Two instances must not share a port, as on hosts where opening a port is exclusive.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        SetError(ErrAlreadyOwned);
        return;
    }
    FHandle = fd;
    // Bytes from before this connection, in our buffer or in the driver's queues, must not be
    // taken for answers to the first request.
    FBuffer.clear();
    tcflush(FHandle, TCIOFLUSH);
}

void TBlockSerial::Config(int baud, int bits, char parity, int stop, bool softflow, bool hardflow)
{
    ClearError();
    if (!CheckOpen())
        return;
    speed_t speed;
    // All parameters but parity are checked here, before any setting is read or changed, so a
    // rejected call leaves the line as it was.
    if (!speedOf(baud, speed) || bits < 5 || bits > 8 || (stop != 1 && stop != 2)) {
        SetError(ErrWrongParameter);
        return;
    }
    termios tio {};
    if (tcgetattr(FHandle, &tio) != 0) {
        SetError(errno);
        return;
    }
    // This must precede the settings below: cfmakeraw itself selects 8 data bits, no parity and no
    // IXON, and would undo them.
    cfmakeraw(&tio);
    tio.c_cflag |= CLOCAL | CREAD;
    tio.c_cflag &= ~CSIZE;
    tio.c_cflag |= bits == 5 ? CS5 : bits == 6 ? CS6 : bits == 7 ? CS7 : CS8;
    tio.c_cflag &= ~(PARENB | PARODD);
    // Both parity bits were cleared above, so a letter other than E or O, in either case, leaves
    // parity off.
    if (parity == 'E' || parity == 'e')
        tio.c_cflag |= PARENB;
    else if (parity == 'O' || parity == 'o')
        tio.c_cflag |= PARENB | PARODD;
    if (stop == 2)
        tio.c_cflag |= CSTOPB;
    else
        tio.c_cflag &= ~CSTOPB;
    if (hardflow)
        tio.c_cflag |= CRTSCTS;
    else
        tio.c_cflag &= ~CRTSCTS;
    if (softflow)
        tio.c_iflag |= IXON | IXOFF;
    else
        tio.c_iflag &= ~(IXON | IXOFF | IXANY);
    // With both at 0 the driver adds no waiting of its own to a read; the time limits are kept by
    // poll alone.
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    cfsetispeed(&tio, speed);
    cfsetospeed(&tio, speed);
    if (tcsetattr(FHandle, TCSANOW, &tio) != 0)
        SetError(errno);
}

// May be called on a closed port. Unread bytes are dropped, while the last error and the device
// name stay readable.
void TBlockSerial::CloseSocket()
{
    if (FHandle >= 0) {
        ::close(FHandle);
        FHandle = -1;
    }
    FHungUp = false;
    FBuffer.clear();
}

namespace {

// Pseudo-terminals and some adapters have no modem lines; that is no failure of the port.
bool noModemLines(int err)
{
    return err == ENOTTY || err == EINVAL || err == ENOTSUP || err == EOPNOTSUPP;
}

} // namespace

void TBlockSerial::SetDTR(bool value)
{
    ClearError();
    if (!CheckOpen())
        return;
    int bit = TIOCM_DTR;
    // These requests set or clear just the bits named in the argument, so the other modem lines
    // keep their state.
    if (ioctl(FHandle, value ? TIOCMBIS : TIOCMBIC, &bit) != 0 && !noModemLines(errno))
        SetError(errno);
}

void TBlockSerial::SetRTS(bool value)
{
    ClearError();
    if (!CheckOpen())
        return;
    int bit = TIOCM_RTS;
    if (ioctl(FHandle, value ? TIOCMBIS : TIOCMBIC, &bit) != 0 && !noModemLines(errno))
        SetError(errno);
}

// One deadline covers the whole block, however many partial writes it takes. With 100 bytes to
// send and 60 accepted, data moves on by 60 and the loop goes round for the other 40. The port
// must be open, which the callers check.
void TBlockSerial::WriteAll(const char* data, size_t size)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(DeadlockTimeout);
    while (size > 0) {
        ssize_t n = ::write(FHandle, data, size);
        if (n > 0) {
            if (TraceOn(TTraceChannel::Serial))
                TraceBytes(TTraceChannel::Serial, "to " + FDevice, data, static_cast<size_t>(n));
            data += n;
            size -= static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            SetError(errno);
            return;
        }
        // Reached when the driver's queue is full. An expired deadline skips the poll and counts
        // as its time-out result, so both end in ErrTimeout.
        const int left = remainingMs(deadline);
        const int r = left == 0 ? 0 : WaitFor(POLLOUT, left);
        if (r < 0) {
            SetError(errno);
            return;
        }
        if (r == 0) {
            SetError(ErrTimeout);
            return;
        }
    }
}

void TBlockSerial::SendByte(uint8_t data)
{
    ClearError();
    if (!CheckOpen())
        return;
    const char c = static_cast<char>(data);
    WriteAll(&c, 1);
}

void TBlockSerial::SendString(const std::string& data)
{
    ClearError();
    if (!CheckOpen())
        return;
    WriteAll(data.data(), data.size());
}

// Does one wait and one read of at most 4096 bytes, appended to FBuffer. True means bytes were
// added. False with the last error at 0 means a time-out or a wake-up without data, and false with
// an error set means a failure; the receive methods depend on that difference.
bool TBlockSerial::FillBuffer(int timeout)
{
    const int r = WaitFor(POLLIN, timeout);
    if (r < 0) {
        SetError(errno);
        return false;
    }
    if (r == 0)
        return false;
    char chunk[4096];
    ssize_t n = ::read(FHandle, chunk, sizeof chunk);
    if (n > 0) {
        if (TraceOn(TTraceChannel::Serial))
            TraceBytes(TTraceChannel::Serial, "from " + FDevice, chunk, static_cast<size_t>(n));
        FBuffer.append(chunk, static_cast<size_t>(n));
        return true;
    }
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
        return false;
    // A hang-up (end of file, or EIO when the other end of a pseudo-terminal went away).
    FHungUp = n == 0 || errno == EIO;
    SetError(n == 0 ? EIO : errno);
    return false;
}

bool TBlockSerial::CanRead(int timeout)
{
    ClearError();
    if (!CheckOpen())
        return false;
    if (!FBuffer.empty())
        return true;
    // The result can be ignored since the buffer tells whether bytes came; a failure answers false
    // as well but leaves its number in the last error.
    FillBuffer(timeout);
    return !FBuffer.empty();
}

uint8_t TBlockSerial::RecvByte(int timeout)
{
    ClearError();
    if (!CheckOpen())
        return 0;
    if (FBuffer.empty() && !FillBuffer(timeout)) {
        // Only a silent line becomes ErrTimeout; a read failure or an abort has already stored its
        // own number, which must not be overwritten.
        if (FLastError == 0)
            SetError(ErrTimeout);
        return 0;
    }
    const uint8_t b = static_cast<uint8_t>(FBuffer.front());
    FBuffer.erase(0, 1);
    return b;
}

std::string TBlockSerial::RecvPacket(int timeout)
{
    ClearError();
    if (!CheckOpen())
        return {};
    if (FBuffer.empty() && !FillBuffer(timeout)) {
        if (FLastError == 0)
            SetError(ErrTimeout);
        return {};
    }
    // Polls without waiting until nothing more is ready, so an answer longer than one 4096-byte
    // read is still returned in one piece.
    while (FillBuffer(0)) { }
    std::string out;
    out.swap(FBuffer);
    return out;
}

std::string TBlockSerial::RecvTerminated(int timeout, const std::string& terminator)
{
    ClearError();
    if (!CheckOpen())
        return {};
    if (terminator.empty()) {
        SetError(ErrWrongParameter);
        return {};
    }
    // The buffer is searched before the time is checked, so a message already buffered is found
    // even with a timeout of 0. With "OK\r\nX" buffered and "\r\n" as terminator, "OK" is returned
    // and "X" stays for the next receive.
    auto deadline = Clock::now() + std::chrono::milliseconds(timeout);
    size_t searched = 0;
    for (;;) {
        const size_t at = FBuffer.find(terminator, searched);
        if (at != std::string::npos) {
            std::string out = FBuffer.substr(0, at);
            FBuffer.erase(0, at + terminator.size());
            return out;
        }
        // Skips what was already searched but goes back far enough for a terminator split between
        // two reads. With "abc\r" buffered and "\r\n" awaited, 4 - 2 + 1 = 3, so the next search
        // starts at the "\r".
        searched = FBuffer.size() >= terminator.size() ? FBuffer.size() - terminator.size() + 1 : 0;
        const int left = remainingMs(deadline);
        if (left == 0 || !FillBuffer(left)) {
            // FillBuffer can come back empty-handed before the deadline, after a wake-up without
            // data for instance; then no error is set and the loop waits for the time that is
            // left.
            if (FLastError == 0 && (left == 0 || remainingMs(deadline) == 0))
                SetError(ErrTimeout);
            if (FLastError != 0)
                return {};
            continue;
        }
        if (InterPacketTimeout)
            deadline = Clock::now() + std::chrono::milliseconds(timeout);
    }
}

} // namespace plat
