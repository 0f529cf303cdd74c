/*
 * Hands each fuzzer input unchanged to the ribbon state's record reader.
 */
#include "SavedRecordFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzRibbonStateRecord(data, size);
    return 0;
}
