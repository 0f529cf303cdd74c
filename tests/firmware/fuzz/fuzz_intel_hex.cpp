/*
 * Hands each libFuzzer input to the Intel HEX harness unchanged.
 */
#include "FirmwareFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzIntelHex(data, size);
    return 0;
}
