/*
 * Keeps one process-wide choice of library loader: a replacement if one is set, else a built-in
 * one that finds nothing.
 */
#include "ui/foundation/RuntimeLibraries.h"

#include <utility>

namespace {

class NoOptionalLibraries : public TRuntimeLibraries {
public:
    HMODULE LoadLibrary(const std::string&) override { return 0; }
    void* GetProcAddress(HMODULE, const std::string&) override { return nullptr; }
    void FreeLibrary(HMODULE) override { }
};

// Reached from other units' start-up, so made on first use.
TRuntimeLibraries& System()
{
    static NoOptionalLibraries system;
    return system;
}

TRuntimeLibraries* gReplacement = nullptr;

} // namespace

TRuntimeLibraries& RuntimeLibraries()
{
    return gReplacement ? *gReplacement : System();
}

TRuntimeLibraries* SetRuntimeLibraries(TRuntimeLibraries* libraries)
{
    // The replaced pointer is null if the built-in loader was active, so passing it back restores
    // either case.
    return std::exchange(gReplacement, libraries);
}
