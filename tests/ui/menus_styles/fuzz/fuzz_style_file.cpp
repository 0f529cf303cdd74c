/*
 * Passes each libFuzzer input straight to FuzzStyleFile and returns 0.
 */
#include "StyleFileFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzStyleFile(data, size);
    return 0;
}
