#include "ClockReplyFuzz.h"

#include "FuzzInputs.h"
#include "app/ClockProtocol.h"

#include <string>

using testenv::fuzzRequire;

void FuzzClockReply(const uint8_t* data, size_t size)
{
    const std::string packet(reinterpret_cast<const char*>(data), size);
    const clock_protocol::Reply reply = clock_protocol::ParseReply(clock_protocol::StripLineEnds(packet));
    if (!reply.state)
        return;
    const clock_protocol::StateReport& state = *reply.state;
    const int count = static_cast<int>(state.fields.size());
    for (int i = -1; i <= count; ++i) {
        fuzzRequire(state.Has(i) == (i >= 0 && i < count), "a field outside the report is present");
        state.Number(i, 0);
        const int byte = state.Byte(i, 0);
        fuzzRequire(byte >= 0 && byte <= 255, "a byte field outside 0..255");
        state.On(i);
    }
    state.SnoozeCountItem();
    state.SnoozeTimeItem();
}
