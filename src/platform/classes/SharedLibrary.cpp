#include "platform/classes/SharedLibrary.h"

#include "platform/classes/Log.h"

#include <dlfcn.h>

namespace plat {

TSharedLibrary::TSharedLibrary(const char* SoName)
    : FSoName(SoName)
{
    // Its functions are bound by the wrapper right away; nothing of it is looked up later, and
    // nothing the program links is replaced by its symbols.
    FHandle = dlopen(SoName, RTLD_NOW | RTLD_LOCAL);
    if (!FHandle) {
        const char* why = dlerror();
        FError = why ? why : FSoName + ": cannot be opened";
    }
}

TSharedLibrary::~TSharedLibrary()
{
    // Kept loaded: a library's own threads (a name look-up that was left running) may still be in
    // its code when the program ends.
}

void* TSharedLibrary::Symbol(const char* Name)
{
    if (!FHandle)
        return nullptr;
    dlerror();
    void* address = dlsym(FHandle, Name);
    if (!address) {
        const char* why = dlerror();
        FError = FSoName + ": " + (why ? why : std::string(Name) + " is missing");
    }
    return address;
}

void TSharedLibrary::ReportMissing(const std::string& What)
{
    if (FReported)
        return;
    FReported = true;
    LogError(What + " is not available: " + FError);
}

} // namespace plat
