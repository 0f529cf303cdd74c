// Start-up and shut-down of the layer and the allocator of wrapper objects.
#include "platform/gdiplus/GpObjects.h"

#include <atomic>
#include <cstdlib>

namespace plat {

namespace {

// Counts start-ups so that nested users can share the layer: it is running while the count is
// above 0, and each shutdown takes one off. The token is the count after the start, so a second
// start gives 2, and shutdown ignores it.
std::atomic<int> gStarted { 0 };

GpStatus Hook(std::uintptr_t* token)
{
    if (token)
        *token = 1;
    return GpStatus::Ok;
}

void Unhook(std::uintptr_t) { }

} // namespace

bool GdiplusStarted()
{
    return gStarted.load() > 0;
}

GpStatus GdiplusStartup(std::uintptr_t* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output)
{
    if (!token || !input)
        return GpStatus::InvalidParameter;
    if (input->GdiplusVersion != 1)
        return GpStatus::UnsupportedGdiplusVersion;
    if (output) {
        output->NotificationHook = &Hook;
        output->NotificationUnhook = &Unhook;
    }
    *token = static_cast<std::uintptr_t>(++gStarted);
    return GpStatus::Ok;
}

void GdiplusShutdown(std::uintptr_t)
{
    if (gStarted.load() > 0)
        --gStarted;
}

void* GdipAlloc(std::size_t size)
{
    if (!GdiplusStarted())
        return nullptr;
    // Asks for at least one byte, so null is not an ordinary answer to size 0.
    return std::malloc(size ? size : 1);
}

void GdipFree(void* ptr)
{
    std::free(ptr);
}

} // namespace plat
