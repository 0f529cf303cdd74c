/*
 * Passes each input from libFuzzer to the shared harness and returns 0.
 */
#include "ClockReplyFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzClockReply(data, size);
    return 0;
}
