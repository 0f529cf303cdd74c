#include "SavedRecordFuzz.h"

// The layout reader without widgets; the dock panels that apply what it reads go through the same
// corpus in tst_DockLayoutFuzzReplay.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzDockLayoutRecord(data, size);
    return 0;
}
