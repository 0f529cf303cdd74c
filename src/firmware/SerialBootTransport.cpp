/*
 * Adapts a block serial port to the bootloader line. Exceptions are switched off, so Open and
 * RecvByte learn of a failure by checking LastError after the call.
 */
#include "firmware/SerialBootTransport.h"

TSerialBootTransport::TSerialBootTransport()
{
    FSer.DeadlockTimeout = 1000;
    FSer.RaiseExcept = false;
    FSer.InterPacketTimeout = false;
}

bool TSerialBootTransport::Open(const std::string& port, int baud)
{
    FSer.Connect(port);
    if (FSer.LastError() != 0)
        return false;
    FSer.Config(baud, 8, 'N', 1, false, false);
    return FSer.LastError() == 0;
}

int TSerialBootTransport::RecvByte(int timeout)
{
    const uint8_t b = FSer.RecvByte(timeout);
    // The failure value -1 lies outside 0..255, so a received zero byte stays distinguishable.
    return FSer.LastError() == 0 ? b : -1;
}
