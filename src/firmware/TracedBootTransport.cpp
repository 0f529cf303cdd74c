/*
 * Passes each bootloader send and read on to the wrapped line and copies the bytes to the Boot
 * trace channel. Sends are traced after the forwarded call without regard to its outcome, while a
 * read is traced only if it returned something, so a timeout leaves no entry.
 */
#include "firmware/TracedBootTransport.h"

#include "platform/classes/Log.h"

using plat::TraceBytes;
using plat::TTraceChannel;

namespace {

void traceText(const char* what, const std::string& data)
{
    TraceBytes(TTraceChannel::Boot, what, data.data(), data.size());
}

} // namespace

void TTracedBootTransport::SendByte(uint8_t data)
{
    FLine.SendByte(data);
    const char c = static_cast<char>(data);
    TraceBytes(TTraceChannel::Boot, "sent", &c, 1);
}

void TTracedBootTransport::SendString(const std::string& data)
{
    FLine.SendString(data);
    traceText("sent", data);
}

int TTracedBootTransport::RecvByte(int timeout)
{
    const int got = FLine.RecvByte(timeout);
    // Zero is a valid byte and is traced; only a negative answer means that nothing was received.
    if (got >= 0) {
        const char c = static_cast<char>(got);
        TraceBytes(TTraceChannel::Boot, "received", &c, 1);
    }
    return got;
}

std::string TTracedBootTransport::RecvPacket(int timeout)
{
    std::string got = FLine.RecvPacket(timeout);
    if (!got.empty())
        traceText("received", got);
    return got;
}

std::string TTracedBootTransport::RecvTerminated(int timeout, char terminator)
{
    std::string got = FLine.RecvTerminated(timeout, terminator);
    if (!got.empty())
        traceText("received line", got);
    return got;
}
