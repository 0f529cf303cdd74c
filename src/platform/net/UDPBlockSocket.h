#pragma once
// Blocking UDP socket in the style of a synchronous socket library: every call reports through
// LastError (an errno value, 0 = none) and LastErrorDesc instead of throwing.
//
// Receiving works on whole datagrams. RecvPacket hands out one datagram (or what is left of one);
// RecvTerminated reads up to a terminator and keeps the rest of the datagram buffered for the next
// read, so CanRead answers true while such a rest is waiting.
//
// Addresses are dotted IPv4 text ("127.0.0.1", "0.0.0.0") or host names, which the system's resolver
// turns into their first IPv4 address each time they are used; a name it cannot resolve sets
// LastError to kHostNotFound. Other text (empty, "300.1.1.1", an error message) is EINVAL.

#include <atomic>
#include <cstdint>
#include <string>

#include <netinet/in.h>

namespace plat {

class TUDPBlockSocket {
public:
    TUDPBlockSocket();
    ~TUDPBlockSocket();
    TUDPBlockSocket(const TUDPBlockSocket&) = delete;
    TUDPBlockSocket& operator=(const TUDPBlockSocket&) = delete;

    // Makes the socket; every other call does this itself when needed.
    void CreateSocket();
    void Bind(const std::string& IP, const std::string& Port);
    // Time limit in ms for sending (0 = none); receives take their own limit.
    void SetTimeout(int Timeout);
    void EnableBroadcast(bool Value);
    void SetMulticastTTL(int TTL);
    // Sets the destination of the following sends; no datagram leaves here.
    void Connect(const std::string& IP, const std::string& Port);
    void SendString(const std::string& Data);
    void SendByte(uint8_t Data);

    // True when a datagram (or a buffered rest of one) can be read within Timeout ms (kNoLimit:
    // however long it takes). A Wake ends the wait early with false and no error.
    bool CanRead(int Timeout);
    static constexpr int kNoLimit = -1;
    // One datagram, or the buffered rest of the last one. Empty with ETIMEDOUT when none came.
    std::string RecvPacket(int Timeout);
    // Text up to (without) Terminator; the terminator is consumed, the rest stays buffered. A line may
    // span datagrams that arrive within the limit; on time-out the unterminated part is dropped so it
    // cannot prefix a later datagram.
    std::string RecvTerminated(int Timeout, const std::string& Terminator);
    // One byte; the rest of its datagram stays buffered. 0 with LastError set on failure.
    uint8_t RecvByte(int Timeout);

    // With the terminator CR LF, a lone CR or LF ends a line too (CR LF still counts as one).
    bool ConvertLineEnd = false;

    // Sender of the last datagram read; after a receive the next send goes back to it.
    std::string GetRemoteSinIP() const;
    int GetRemoteSinPort() const;

    int LastError() const { return FLastError; }
    const std::string& LastErrorDesc() const { return FLastErrorDesc; }

    void CloseSocket();
    // Callable from any thread: every wait in progress or to come ends at once with ECANCELED.
    // Lets the owner of a worker stop it without waiting for a receive limit to run out.
    void Abort();
    // Callable from any thread: the CanRead wait in progress, or the next one, ends at once. Lets a
    // worker wait on its socket and on new work together instead of polling; receives ignore it.
    void Wake();

    // This computer's host name.
    static std::string LocalName();

private:
    bool EnsureSocket();
    bool SetError(int error);
    void ResetError() { SetError(0); }
    // Waits until a datagram is readable; false on time-out (no error), abort or failure (error set).
    bool WaitReadable(int timeoutMs, bool wakeable = false);
    // Reads one datagram into the buffer (the wait already said it is there).
    bool ReadDatagram();
    bool FindLineEnd(const std::string& terminator, size_t& pos, size_t& length) const;

    int FSocket = -1;
    int FAbortEvent = -1;
    int FWakeEvent = -1;
    std::atomic<bool> FAborted { false };
    std::string FBuffer;
    sockaddr_in FRemote {};
    bool FHaveRemote = false;
    int FLastError = 0;
    std::string FLastErrorDesc;
};

// LastError of an address that is no dotted IPv4 text and that the resolver cannot find; above every
// errno value.
constexpr int kHostNotFound = 11001;

// True for four dotted decimal numbers 0..255 ("10.9.0.1"); names and empty text are not.
bool IsDottedIPv4(const std::string& text);

// Text of an errno value (or kHostNotFound) as LastErrorDesc gives it.
std::string SocketErrorText(int error);
// A bind refused because another socket holds the address and port.
bool IsAddressInUse(int error);

} // namespace plat
