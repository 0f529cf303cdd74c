/*
 * Passes each libFuzzer input to FuzzVolumes; 0 accepts it for the corpus.
 */
#include "FuzzVolumes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzVolumes(data, size);
    return 0;
}
