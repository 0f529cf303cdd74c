#pragma once
// A bootloader line that writes the exchange to the wire trace ("boot" channel) as the protocol
// sees it: each send and each read, whichever line carries them.

#include "firmware/BootTransport.h"

class TTracedBootTransport : public TBootTransport {
public:
    explicit TTracedBootTransport(TBootTransport& line)
        : FLine(line)
    {
    }

    void SendByte(uint8_t data) override;
    void SendString(const std::string& data) override;
    bool CanRead(int timeout) override { return FLine.CanRead(timeout); }
    int RecvByte(int timeout) override;
    std::string RecvPacket(int timeout) override;
    std::string RecvTerminated(int timeout, char terminator) override;
    bool PeerClosed() const override { return FLine.PeerClosed(); }
    int LastError() const override { return FLine.LastError(); }
    std::string LastErrorDesc() const override { return FLine.LastErrorDesc(); }

private:
    TBootTransport& FLine;
};
