/*
 * Passes each input from libFuzzer to the shared harness, which aborts on failure.
 */
#include "HandOverListFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzHandOverList(data, size);
    return 0;
}
