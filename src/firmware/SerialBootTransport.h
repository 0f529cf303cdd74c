#pragma once
// The bootloader line over a serial port.

#include "firmware/BootTransport.h"
#include "platform/serial/BlockSerial.h"

class TSerialBootTransport : public TBootTransport {
public:
    // The port with the write time limits and switches the upload needs (no exceptions, whole-read limits).
    TSerialBootTransport();

    // Opens and configures the port (8N1, no flow control); false with LastError set on failure.
    bool Open(const std::string& port, int baud);
    void SetDTR(bool value) { FSer.SetDTR(value); }
    void SetRTS(bool value) { FSer.SetRTS(value); }
    void SetDeadlockTimeout(int ms) { FSer.DeadlockTimeout = ms; }
    // Callable from any thread: ends the port's waits.
    void Abort() { FSer.Abort(); }
    void Close() { FSer.CloseSocket(); }

    void SendByte(uint8_t data) override { FSer.SendByte(data); }
    void SendString(const std::string& data) override { FSer.SendString(data); }
    bool CanRead(int timeout) override { return FSer.CanRead(timeout); }
    int RecvByte(int timeout) override;
    std::string RecvPacket(int timeout) override { return FSer.RecvPacket(timeout); }
    std::string RecvTerminated(int timeout, char terminator) override
    {
        return FSer.RecvTerminated(timeout, std::string(1, terminator));
    }
    bool PeerClosed() const override { return FSer.HungUp(); }
    int LastError() const override { return FSer.LastError(); }
    std::string LastErrorDesc() const override { return FSer.LastErrorDesc(); }

private:
    plat::TBlockSerial FSer;
};
