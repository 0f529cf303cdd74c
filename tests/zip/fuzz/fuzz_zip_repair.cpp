/*
 * Passes each libFuzzer input to FuzzRepair; 0 accepts it for the corpus.
 */
#include "FuzzHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzRepair(data, size);
    return 0;
}
