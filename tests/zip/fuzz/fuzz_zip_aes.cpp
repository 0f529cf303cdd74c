/*
 * Passes each libFuzzer input to FuzzAesEntry; 0 accepts it for the corpus.
 */
#include "FuzzAes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzAesEntry(data, size);
    return 0;
}
