#pragma once
// How the run-time loaders reach the optional system libraries (the theming and the
// desktop-composition libraries). This platform has neither, so by default every load fails
// and the loaders take the paths meant for a system without them. Tests put a fake in place.

#include <cstdint>
#include <string>

using HMODULE = std::uintptr_t;

class TRuntimeLibraries {
public:
    virtual ~TRuntimeLibraries() = default;
    // 0 when the library is not there.
    virtual HMODULE LoadLibrary(const std::string& name) = 0;
    // Null when the library has no such function.
    virtual void* GetProcAddress(HMODULE module, const std::string& name) = 0;
    virtual void FreeLibrary(HMODULE module) = 0;
};

TRuntimeLibraries& RuntimeLibraries();
// Puts libraries in place of the system's (null restores them); answers the ones replaced.
TRuntimeLibraries* SetRuntimeLibraries(TRuntimeLibraries* libraries);
