#pragma once
// The line to the bootloader: a serial port, or UDP through a WiFi bridge module. The protocol code
// sees only this; a fake in the tests plays the device.

#include <cstdint>
#include <string>

class TBootTransport {
public:
    virtual ~TBootTransport() = default;

    // One send: over UDP each call is one datagram.
    virtual void SendByte(uint8_t data) = 0;
    virtual void SendString(const std::string& data) = 0;

    // True when a byte can be read within the limit (milliseconds).
    virtual bool CanRead(int timeout) = 0;
    // The next byte, or -1 when none came in time or the line failed.
    virtual int RecvByte(int timeout) = 0;
    // What arrived within the limit (empty when nothing did).
    virtual std::string RecvPacket(int timeout) = 0;
    // Bytes up to the terminator (not included) within the limit for the whole read; empty on a time-out.
    virtual std::string RecvTerminated(int timeout, char terminator) = 0;

    // The other end went away (a serial peer that hung up); nothing more will come.
    virtual bool PeerClosed() const { return false; }

    // Error of the last call (0 = none) and its description.
    virtual int LastError() const = 0;
    virtual std::string LastErrorDesc() const = 0;
};
