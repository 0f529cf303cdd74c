/*
 * Hands each input from libFuzzer to the shared registry harness.
 */
#include "RegistryFileFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzRegistryFile(data, size);
    return 0;
}
