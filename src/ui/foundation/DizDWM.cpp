/*
 * Wraps three functions of the desktop-composition library behind one shared module handle and one
 * remembered pointer per function. Each wrapper passes its pointer through Resolve, which loads
 * the library when needed and looks the name up. FreeDwmApi resets this state, so a later call
 * starts afresh.
 */
#include "ui/foundation/DizDWM.h"

#include "ui/foundation/DizStyleIF.h"
#include "ui/foundation/RuntimeLibraries.h"

namespace {

HMODULE gDwmLibrary = 0;
void* gDefWindowProc = nullptr;
void* gExtendFrame = nullptr;
void* gCompositionEnabled = nullptr;

// The remembered entry point, resolved now when it is still unknown.
void* Resolve(void*& entry, const char* name)
{
    if (!entry) {
        LoadDwmApi();
        if (gDwmLibrary)
            entry = RuntimeLibraries().GetProcAddress(gDwmLibrary, name);
    }
    return entry;
}

struct UnitLifetime {
    ~UnitLifetime() { FreeDwmApi(); }
} gUnitLifetime;

} // namespace

void LoadDwmApi()
{
    if (gDwmLibrary == 0)
        gDwmLibrary = RuntimeLibraries().LoadLibrary("DWMAPI.DLL");
}

bool DwmDefWindowProc(
    plat::HWND hWnd, plat::UINT Msg, plat::WPARAM wParam, plat::LPARAM lParam, plat::LRESULT& plResult)
{
    auto fn = reinterpret_cast<DwmDefWindowProcFunc>(Resolve(gDefWindowProc, "DwmDefWindowProc"));
    return fn ? fn(hWnd, Msg, wParam, lParam, &plResult) != 0 : false;
}

HRESULT DwmExtendFrameIntoClientArea(plat::HWND hWnd, const MARGINS& pMarInset)
{
    auto fn = reinterpret_cast<DwmExtendFrameIntoClientAreaFunc>(
        Resolve(gExtendFrame, "DwmExtendFrameIntoClientArea"));
    return fn ? fn(hWnd, &pMarInset) : E_NOTIMPL;
}

HRESULT DwmIsCompositionEnabled(bool& pfEnabled)
{
    auto fn = reinterpret_cast<DwmIsCompositionEnabledFunc>(
        Resolve(gCompositionEnabled, "DwmIsCompositionEnabled"));
    if (!fn)
        return E_NOTIMPL;
    // The function writes a 32-bit flag, so a local integer receives it and any nonzero value
    // becomes true.
    std::int32_t enabled = 0;
    const HRESULT result = fn(&enabled);
    pfEnabled = enabled != 0;
    return result;
}

bool IsDwmCompositionOn()
{
    // Composition arrived with version 6, so older systems never load the library here.
    if (WindowsMajorVersion() < 6)
        return false;
    bool enabled = false;
    return DwmIsCompositionEnabled(enabled) == S_OK && enabled;
}

void FreeDwmApi()
{
    if (gDwmLibrary)
        RuntimeLibraries().FreeLibrary(gDwmLibrary);
    gDwmLibrary = 0;
    // These addresses point into the freed module and must go with its handle, or Resolve would
    // return them.
    gDefWindowProc = gExtendFrame = gCompositionEnabled = nullptr;
}
