/*
 * Starts and stops GDI+ for the process and supplies the memory for wrapper objects. A static
 * object runs start-up during static initialisation and shut-down at exit, and operator new starts
 * GDI+ itself if an earlier static object needs memory first. Both routes share one state record,
 * whose counter keeps the unit's start-up from running again.
 */
#include "ui/foundation/GdiplusBase.h"

#include <cstdint>
#include <new>

namespace {

// Windows major version of this platform: the Vista-and-later paths apply (no notification hook).
constexpr int kWindowsMajorVersion = 10;

struct GdiplusState {
    std::uintptr_t token = 0;
    plat::GdiplusStartupInput input;
    plat::GdiplusStartupOutput output;
    std::uintptr_t notificationToken = 0;
    int started = 0;
};

GdiplusState& State()
{
    // Built on first use, so it is ready even when another file's static initialiser allocates a
    // wrapper before this file's statics exist.
    static GdiplusState state;
    return state;
}

void Startup()
{
    GdiplusState& s = State();
    s.input.GdiplusVersion = 1;
    s.input.DebugEventCallback = nullptr;
    s.input.SuppressBackgroundThread = -1;
    s.input.SuppressExternalCodecs = 0;
    // Cleared first so that the hook pointers are null unless GDI+ fills them in.
    s.output = {};
    plat::GdiplusStartup(&s.token, &s.input, &s.output);
    if (kWindowsMajorVersion <= 5 && s.output.NotificationHook)
        s.output.NotificationHook(&s.notificationToken);
    ++s.started;
}

// The unit's initialisation and finalisation.
struct UnitLifetime {
    UnitLifetime() { GdiplusUnitStartup(); }
    ~UnitLifetime() { GdiplusUnitShutdown(); }
} gUnitLifetime;

} // namespace

void GdiplusUnitStartup()
{
    if (State().started == 0)
        Startup();
}

void GdiplusUnitShutdown()
{
    GdiplusState& s = State();
    // Makes a repeated shut-down, or one without a start, do nothing.
    if (s.started == 0)
        return;
    if (kWindowsMajorVersion <= 5 && s.output.NotificationUnhook)
        s.output.NotificationUnhook(s.notificationToken);
    plat::GdiplusShutdown(s.token);
    s.started = 0;
}

bool GdiplusUnitStarted()
{
    return State().started > 0;
}

void* TGdiplusBase::operator new(std::size_t size)
{
    void* p = plat::GdipAlloc(size);
    if (!p) {
        // GDI+ not running yet: start it (without the notification hook) and try once more.
        GdiplusState& s = State();
        s.output = {};
        plat::GdiplusStartup(&s.token, &s.input, &s.output);
        ++s.started;
        p = plat::GdipAlloc(size);
    }
    if (!p)
        throw std::bad_alloc();
    return p;
}

// Pairs with operator new above: memory from GdipAlloc must go back through GdipFree, not the
// ordinary heap.
void TGdiplusBase::operator delete(void* ptr) noexcept
{
    plat::GdipFree(ptr);
}
