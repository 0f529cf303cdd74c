/*
 * Passes each libFuzzer input to the URL harness; 0 reports it as handled.
 */
#include "NuFuzzHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzUrlRoutines(data, size);
    return 0;
}
