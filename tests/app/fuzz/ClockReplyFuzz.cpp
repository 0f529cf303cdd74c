/*
 * Runs arbitrary bytes through line-end stripping and parsing, then checks two promises of a state
 * report: a field is present exactly when its index lies below the field count, and a byte read
 * stays within 0..255. Packets that yield no state end early.
 */
#include "ClockReplyFuzz.h"

#include "FuzzInputs.h"
#include "app/ClockProtocol.h"

#include <algorithm>
#include <string>

using testenv::fuzzRequire;

void FuzzClockReply(const uint8_t* data, size_t size)
{
    // Passing the length keeps zero bytes inside the packet.
    const std::string packet(reinterpret_cast<const char*>(data), size);
    const clock_protocol::Reply reply = clock_protocol::ParseReply(clock_protocol::StripLineEnds(packet));
    if (!reply.state)
        return;
    const clock_protocol::StateReport& state = *reply.state;
    const int count = static_cast<int>(state.fields.size());
    // Every named field and one past the report's end, whichever is further.
    for (int i = 0; i <= std::max(count, clock_protocol::GconfFieldCount); ++i) {
        const auto field = static_cast<clock_protocol::GconfField>(i);
        fuzzRequire(state.Has(field) == (i < count), "a field outside the report is present");
        // The result is dropped; the call only has to survive any text.
        state.Number(field, 0);
        const int byte = state.Byte(field, 0);
        fuzzRequire(byte >= 0 && byte <= 255, "a byte field outside 0..255");
        state.On(field);
    }
    state.SnoozeCountItem();
    state.SnoozeTimeItem();
}
