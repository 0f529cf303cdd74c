#pragma once
// The bootloader line over UDP through a WiFi-to-UART bridge module: every send is one datagram,
// received datagrams are read byte by byte.

#include "firmware/BootTransport.h"
#include "platform/net/UDPBlockSocket.h"

class TUdpBootTransport : public TBootTransport {
public:
    // Creates the socket bound to localIP (blank: every interface) on a port the system chooses,
    // with broadcasts allowed; false with LastError set on failure.
    bool Open(const std::string& localIP);
    // Sets the bridge module (or broadcast) address that the following sends go to.
    bool Connect(const std::string& ip, const std::string& port);
    void Abort() { FSock.Abort(); }
    void Close() { FSock.CloseSocket(); }
    plat::TUDPBlockSocket& Socket() { return FSock; }

    void SendByte(uint8_t data) override { FSock.SendByte(data); }
    void SendString(const std::string& data) override { FSock.SendString(data); }
    bool CanRead(int timeout) override { return FSock.CanRead(timeout); }
    int RecvByte(int timeout) override;
    std::string RecvPacket(int timeout) override { return FSock.RecvPacket(timeout); }
    std::string RecvTerminated(int timeout, char terminator) override
    {
        return FSock.RecvTerminated(timeout, std::string(1, terminator));
    }
    int LastError() const override { return FSock.LastError(); }
    std::string LastErrorDesc() const override { return FSock.LastErrorDesc(); }

private:
    plat::TUDPBlockSocket FSock;
};
