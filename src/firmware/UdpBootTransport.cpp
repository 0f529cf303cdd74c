/*
 * Prepares a UDP socket as a bootloader line. Open creates, binds and configures it, with
 * broadcast enabled for the module search, and has to succeed before Connect sets the peer.
 */
#include "firmware/UdpBootTransport.h"

#include "platform/classes/SysUtils.h"

bool TUdpBootTransport::Open(const std::string& localIP)
{
    FSock.CreateSocket();
    if (FSock.LastError() != 0)
        return false;
    const std::string ip = plat::Trim(localIP).empty() ? "0.0.0.0" : localIP;
    FSock.Bind(ip, "0");
    if (FSock.LastError() != 0)
        return false;
    FSock.SetTimeout(20000);
    FSock.SetMulticastTTL(64);
    FSock.EnableBroadcast(true);
    return FSock.LastError() == 0;
}

bool TUdpBootTransport::Connect(const std::string& ip, const std::string& port)
{
    FSock.Connect(ip, port);
    return FSock.LastError() == 0;
}

int TUdpBootTransport::RecvByte(int timeout)
{
    const uint8_t b = FSock.RecvByte(timeout);
    return FSock.LastError() == 0 ? b : -1;
}
