/*
 * Hands each libFuzzer input unchanged to the harness the regression test shares.
 */
#include "MsCompressedFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzMsCompressed(data, size);
    return 0;
}
