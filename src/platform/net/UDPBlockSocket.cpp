/*
 * Wraps one IPv4 datagram socket with timed reads that another thread can cut short. The socket is
 * opened by the first call that needs it. The receive calls wait in WaitReadable, append a
 * datagram to FBuffer through ReadDatagram and take a packet, a line or a byte from there; what
 * one call leaves serves the next. FRemote is both the target of sends and the sender of the last
 * datagram, so a reply goes to whoever spoke last. Sending and receiving calls clear the last
 * error on entry and report failure through it.
 */
#include "platform/net/UDPBlockSocket.h"

#include "platform/classes/Log.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <netdb.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace plat {

namespace {

// More than the largest UDP payload over IPv4 (65507 bytes), so a read does not cut a datagram
// short.
constexpr size_t kMaxDatagram = 65536;

// The limit of five digits keeps stol from overflowing; "99999" passes it and is caught by the
// range check. Port 0 is accepted here, and Connect refuses it separately.
bool parsePort(const std::string& port, uint16_t& out)
{
    if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const long value = std::stol(port);
    if (value > 65535)
        return false;
    out = static_cast<uint16_t>(value);
    return true;
}

// Letters, digits, hyphens and dots with at least one letter: text worth asking the resolver about.
// Anything else (a bad dotted number, an error text) is no address at all.
bool looksLikeHostName(const std::string& text)
{
    bool letter = false;
    for (const char c : text) {
        const bool alpha = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!alpha && !(c >= '0' && c <= '9') && c != '-' && c != '.')
            return false;
        letter = letter || alpha;
    }
    return letter && text.size() <= 253;
}

// The address and port as a socket address: dotted IPv4 text as it is, a host name looked up (its
// first IPv4 address). Answers 0, EINVAL for a bad port or text that is neither, or kHostNotFound.
int resolveAddress(const std::string& ip, const std::string& port, sockaddr_in& out)
{
    out = sockaddr_in {};
    out.sin_family = AF_INET;
    uint16_t portNumber = 0;
    if (!parsePort(port, portNumber) || ip.empty())
        return EINVAL;
    out.sin_port = htons(portNumber);
    if (inet_pton(AF_INET, ip.c_str(), &out.sin_addr) == 1)
        return 0;
    if (!looksLikeHostName(ip))
        return EINVAL;
    addrinfo hints {};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    // getaddrinfo reports its own codes, not errno values, so a failed lookup is folded into
    // kHostNotFound, which SocketErrorText knows.
    if (getaddrinfo(ip.c_str(), nullptr, &hints, &found) != 0 || !found)
        return kHostNotFound;
    out.sin_addr = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr;
    freeaddrinfo(found);
    return 0;
}

using Clock = std::chrono::steady_clock;

// Rounds up: with 0.4 ms left it answers 1, so poll sleeps instead of spinning on a zero wait. A
// passed deadline gives 0.
int msLeft(Clock::time_point deadline)
{
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left <= 0 ? 0 : static_cast<int>(std::min<long long>(left, INT_MAX));
}

// "to 127.0.0.1:8899" for the wire trace.
void trace(const char* direction, const sockaddr_in& peer, const char* data, size_t size)
{
    if (!TraceOn(TTraceChannel::Udp))
        return;
    char ip[INET_ADDRSTRLEN] = "?";
    inet_ntop(AF_INET, &peer.sin_addr, ip, sizeof ip);
    TraceBytes(TTraceChannel::Udp,
        std::string(direction) + " " + ip + ":" + std::to_string(ntohs(peer.sin_port)), data, size);
}

} // namespace

bool IsDottedIPv4(const std::string& text)
{
    in_addr address {};
    return inet_pton(AF_INET, text.c_str(), &address) == 1;
}

std::string SocketErrorText(int error)
{
    if (error == 0)
        return {};
    if (error == kHostNotFound)
        return "Host not found";
    char buf[256];
    // The GNU strerror_r returns the text by pointer and may leave buf unused, so the result is
    // what counts.
    return strerror_r(error, buf, sizeof buf);
}

bool IsAddressInUse(int error)
{
    return error == EADDRINUSE;
}

TUDPBlockSocket::TUDPBlockSocket()
{
    // Non-blocking, so neither signalling nor draining an event can hang. A failed eventfd leaves
    // a negative descriptor, which the code using it tests for.
    FAbortEvent = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    FWakeEvent = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
}

TUDPBlockSocket::~TUDPBlockSocket()
{
    CloseSocket();
    if (FAbortEvent >= 0)
        ::close(FAbortEvent);
    if (FWakeEvent >= 0)
        ::close(FWakeEvent);
}

// True only for error 0, so "return SetError(errno)" records a failure and answers false in one
// step.
bool TUDPBlockSocket::SetError(int error)
{
    FLastError = error;
    FLastErrorDesc = SocketErrorText(error);
    return error == 0;
}

// Opens the socket when there is none, and records an error only if that fails. After CloseSocket
// the next call that needs a socket gets a fresh one here.
bool TUDPBlockSocket::EnsureSocket()
{
    if (FSocket >= 0)
        return true;
    FSocket = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    return FSocket >= 0 || SetError(errno);
}

void TUDPBlockSocket::CreateSocket()
{
    ResetError();
    EnsureSocket();
}

void TUDPBlockSocket::Bind(const std::string& IP, const std::string& Port)
{
    ResetError();
    sockaddr_in local;
    // The address is resolved before a socket is made, so a bad address leaves no new socket
    // behind.
    if (const int error = resolveAddress(IP, Port, local); error != 0) {
        SetError(error);
        return;
    }
    if (!EnsureSocket())
        return;
    if (::bind(FSocket, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0)
        SetError(errno);
}

void TUDPBlockSocket::SetTimeout(int Timeout)
{
    ResetError();
    if (!EnsureSocket())
        return;
    // A zero timeval means no limit, so a Timeout of 0 or less switches the limit off. 1500
    // becomes 1 s and 500000 us. It applies to sends; the receive calls carry their own time-out.
    timeval tv {};
    if (Timeout > 0) {
        tv.tv_sec = Timeout / 1000;
        tv.tv_usec = (Timeout % 1000) * 1000;
    }
    if (setsockopt(FSocket, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv) != 0)
        SetError(errno);
}

void TUDPBlockSocket::EnableBroadcast(bool Value)
{
    ResetError();
    if (!EnsureSocket())
        return;
    const int on = Value ? 1 : 0;
    if (setsockopt(FSocket, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0)
        SetError(errno);
}

void TUDPBlockSocket::SetMulticastTTL(int TTL)
{
    ResetError();
    if (!EnsureSocket())
        return;
    const int ttl = TTL;
    if (setsockopt(FSocket, IPPROTO_IP, IP_MULTICAST_TTL, &ttl, sizeof ttl) != 0)
        SetError(errno);
}

// Stores the target without connecting the socket in the kernel. Datagrams from other senders are
// therefore still received, and the next one read replaces the target.
void TUDPBlockSocket::Connect(const std::string& IP, const std::string& Port)
{
    ResetError();
    sockaddr_in remote;
    if (const int error = resolveAddress(IP, Port, remote); error != 0) {
        SetError(error);
        return;
    }
    // Port 0 picks a free port when binding, but no datagram can be sent to it.
    if (remote.sin_port == 0) {
        SetError(EINVAL);
        return;
    }
    if (!EnsureSocket())
        return;
    FRemote = remote;
    FHaveRemote = true;
}

void TUDPBlockSocket::SendString(const std::string& Data)
{
    ResetError();
    if (!EnsureSocket())
        return;
    if (!FHaveRemote) {
        SetError(EDESTADDRREQ);
        return;
    }
    // An empty string goes out as an empty datagram, which UDP allows.
    const ssize_t sent = ::sendto(FSocket, Data.data(), Data.size(), MSG_NOSIGNAL,
        reinterpret_cast<const sockaddr*>(&FRemote), sizeof FRemote);
    if (sent < 0)
        SetError(errno);
    else
        trace("to", FRemote, Data.data(), static_cast<size_t>(sent));
}

void TUDPBlockSocket::SendByte(uint8_t Data)
{
    SendString(std::string(1, static_cast<char>(Data)));
}

// True means a read will find a datagram or a pending socket error. False has two meanings: with
// the last error at 0 the time ran out or Wake was called, otherwise the wait failed or was
// aborted. The receive calls turn the first case into ETIMEDOUT themselves.
bool TUDPBlockSocket::WaitReadable(int timeoutMs, bool wakeable)
{
    if (FAborted)
        return SetError(ECANCELED);
    if (!EnsureSocket())
        return false;
    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    for (;;) {
        pollfd fds[3] = { { FSocket, POLLIN, 0 }, { FAbortEvent, POLLIN, 0 }, { FWakeEvent, POLLIN, 0 } };
        // Poll looks at the first count entries: the socket, then the abort event, then the wake
        // event. The last joins in only for a wakeable wait.
        const nfds_t count = FAbortEvent < 0 ? 1 : (wakeable && FWakeEvent >= 0 ? 3 : 2);
        // The remaining time is worked out anew on each pass, so signals that interrupt poll do
        // not lengthen the wait.
        const int n = ::poll(fds, count, timeoutMs == kNoLimit ? -1 : msLeft(deadline));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return SetError(errno);
        }
        // Checked ahead of the time-out and the socket, so an abort wins even when data has
        // arrived too.
        if (FAborted)
            return SetError(ECANCELED);
        if (n == 0)
            return false;
        // A pending socket error counts as readable so that recvfrom can fetch and report it. Data
        // is also tested before the wake event, which then stays signalled for a later wakeable
        // wait.
        if (fds[0].revents & (POLLIN | POLLERR))
            return true;
        if (count == 3 && (fds[2].revents & POLLIN)) {
            // Reading sets the event's counter back to zero, so several Wake calls made before
            // this point end one wait, not several.
            uint64_t wakes = 0;
            [[maybe_unused]] const ssize_t got = ::read(FWakeEvent, &wakes, sizeof wakes);
            return false;
        }
    }
}

bool TUDPBlockSocket::ReadDatagram()
{
    std::string datagram(kMaxDatagram, '\0');
    sockaddr_in from {};
    socklen_t fromLen = sizeof from;
    // MSG_DONTWAIT because Linux may report a socket readable and then discard the datagram, for
    // example over a bad checksum. A blocking call would then hang past the time-out.
    const ssize_t got = ::recvfrom(FSocket, datagram.data(), datagram.size(), MSG_DONTWAIT,
        reinterpret_cast<sockaddr*>(&from), &fromLen);
    if (got < 0)
        return SetError(errno);
    datagram.resize(static_cast<size_t>(got));
    trace("from", from, datagram.data(), datagram.size());
    // Appended, not assigned: RecvTerminated may be holding the start of a line from earlier
    // datagrams. An empty datagram adds nothing but still counts as success.
    FBuffer += datagram;
    FRemote = from;
    FHaveRemote = true;
    return true;
}

bool TUDPBlockSocket::CanRead(int Timeout)
{
    ResetError();
    if (!FBuffer.empty())
        return true;
    // This is the wait that Wake can end early; the answer is then false with no error set, just
    // as on a time-out.
    return WaitReadable(Timeout, true);
}

// Bytes left over by RecvByte or RecvTerminated are handed out at once, without waiting, so the
// result can be the rest of a datagram. An empty result with no error is an empty datagram.
std::string TUDPBlockSocket::RecvPacket(int Timeout)
{
    ResetError();
    if (FBuffer.empty()) {
        if (!WaitReadable(Timeout)) {
            if (FLastError == 0)
                SetError(ETIMEDOUT);
            return {};
        }
        if (!ReadDatagram())
            return {};
    }
    std::string result;
    result.swap(FBuffer);
    return result;
}

// With ConvertLineEnd, a CR LF terminator also accepts a lone CR or LF. "ab\r\ncd" gives pos 2 and
// length 2, "ab\ncd" gives pos 2 and length 1. The length tells the caller how much to remove
// along with the line.
bool TUDPBlockSocket::FindLineEnd(const std::string& terminator, size_t& pos, size_t& length) const
{
    if (ConvertLineEnd && terminator == "\r\n") {
        pos = FBuffer.find_first_of("\r\n");
        if (pos == std::string::npos)
            return false;
        length = (FBuffer[pos] == '\r' && pos + 1 < FBuffer.size() && FBuffer[pos + 1] == '\n') ? 2 : 1;
        return true;
    }
    pos = FBuffer.find(terminator);
    length = terminator.size();
    return pos != std::string::npos;
}

std::string TUDPBlockSocket::RecvTerminated(int Timeout, const std::string& Terminator)
{
    ResetError();
    if (Terminator.empty())
        return RecvPacket(Timeout);
    // One deadline covers the whole line, however many datagrams it takes, so a slow sender cannot
    // restart the clock with every piece.
    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(Timeout, 0));
    for (;;) {
        size_t pos = 0;
        size_t length = 0;
        if (FindLineEnd(Terminator, pos, length)) {
            std::string line = FBuffer.substr(0, pos);
            FBuffer.erase(0, pos + length);
            return line;
        }
        if (!WaitReadable(msLeft(deadline))) {
            if (FLastError == 0)
                SetError(ETIMEDOUT);
            // A time-out or an abort discards the unfinished line, so the next receive call starts
            // with an empty buffer.
            FBuffer.clear();
            return {};
        }
        if (!ReadDatagram())
            return {};
    }
}

// Takes one byte and leaves the rest: a datagram "AB" answers 0x41 and keeps "B" for the next
// call. Since 0 is also a valid byte, the last error tells it from a failure.
uint8_t TUDPBlockSocket::RecvByte(int Timeout)
{
    ResetError();
    if (FBuffer.empty()) {
        if (!WaitReadable(Timeout)) {
            if (FLastError == 0)
                SetError(ETIMEDOUT);
            return 0;
        }
        if (!ReadDatagram())
            return 0;
        if (FBuffer.empty()) { // an empty datagram carries no byte
            SetError(ETIMEDOUT);
            return 0;
        }
    }
    const auto b = static_cast<uint8_t>(FBuffer.front());
    FBuffer.erase(0, 1);
    return b;
}

std::string TUDPBlockSocket::GetRemoteSinIP() const
{
    char text[INET_ADDRSTRLEN] = "0.0.0.0";
    if (FHaveRemote)
        inet_ntop(AF_INET, &FRemote.sin_addr, text, sizeof text);
    return text;
}

int TUDPBlockSocket::GetRemoteSinPort() const
{
    return FHaveRemote ? ntohs(FRemote.sin_port) : 0;
}

// Options set on the old socket and unread bytes are lost, but FRemote stays, so a later
// SendString opens a new socket and still has its target.
void TUDPBlockSocket::CloseSocket()
{
    if (FSocket >= 0)
        ::close(FSocket);
    FSocket = -1;
    FBuffer.clear();
}

void TUDPBlockSocket::Abort()
{
    // The flag is set before the event is written, so a thread woken by the event finds it set.
    // The waits do not drain this event, unlike the wake event.
    FAborted = true;
    if (FAbortEvent >= 0) {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(FAbortEvent, &one, sizeof one);
    }
}

// A call made while nobody waits is not lost: the event stays signalled until a wakeable wait
// reads it.
void TUDPBlockSocket::Wake()
{
    if (FWakeEvent >= 0) {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(FWakeEvent, &one, sizeof one);
    }
}

std::string TUDPBlockSocket::LocalName()
{
    // gethostname may leave a cut-off name unterminated; the zeroed buffer with its last byte held
    // back ends it in any case.
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0)
        return {};
    return name;
}

} // namespace plat
