/*
 * Passes each libFuzzer input to the shared harness, returning 0.
 */
#include "IniFileFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzIniFile(data, size);
    return 0;
}
