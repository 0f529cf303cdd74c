/*
 * Binds the visual-styles library at run time, so that the program also runs where it is absent. A
 * static object loads it at start-up and lets go of it at exit; in between, the wrappers look up
 * their entry point by name and call through it, or return 0 or E_NOTIMPL when it is null. The
 * library handle, the reference count and the resolved addresses live in one shared record, which
 * loading and releasing change under one lock.
 */
#include "ui/foundation/DizTBXPVS.h"

#include "platform/classes/SysUtils.h"
#include "platform/classes/Thread.h"
#include "platform/gdiplus/Gdiplus.h"
#include "ui/foundation/RuntimeLibraries.h"

#include <mutex>

// A name's index here is also the index of its address in UxTheme::entries, so both arrays must
// keep the same length.
const std::array<const char*, 45> kUxThemeFunctionNames = {
    "OpenThemeData",
    "CloseThemeData",
    "DrawThemeBackground",
    "DrawThemeText",
    "GetThemeBackgroundContentRect",
    "GetThemeBackgroundExtent",
    "GetThemeTextExtent",
    "GetThemeTextMetrics",
    "GetThemeBackgroundRegion",
    "HitTestThemeBackground",
    "DrawThemeEdge",
    "DrawThemeIcon",
    "IsThemePartDefined",
    "IsThemeBackgroundPartiallyTransparent",
    "GetThemeColor",
    "GetThemeMetric",
    "GetThemeString",
    "GetThemeBool",
    "GetThemeInt",
    "GetThemeEnumValue",
    "GetThemePosition",
    "GetThemeFont",
    "GetThemeRect",
    "GetThemeMargins",
    "GetThemeIntList",
    "SetWindowTheme",
    "GetThemeFilename",
    "GetThemeSysColor",
    "GetThemeSysColorBrush",
    "GetThemeSysBool",
    "GetThemeSysSize",
    "GetThemeSysFont",
    "GetThemeSysString",
    "GetThemeSysInt",
    "IsThemeActive",
    "IsAppThemed",
    "GetWindowTheme",
    "EnableThemeDialogTexture",
    "IsThemeDialogTextureEnabled",
    "GetThemeAppProperties",
    "SetThemeAppProperties",
    "GetCurrentThemeName",
    "GetThemeDocumentationProperty",
    "DrawThemeParentBackground",
    "EnableTheming",
};

namespace {

struct UxTheme {
    HMODULE library = 0;
    bool loaded = false;
    int references = 0;
    std::array<void*, 45> entries {};
    // Kept apart from entries because a missing name in the table makes loading throw, while this
    // function may be absent.
    void* drawThemeTextEx = nullptr;
};

// Built on first use, at the latest inside gUnitLifetime's constructor, so it is destroyed after
// gUnitLifetime and is still valid in that destructor.
UxTheme& State()
{
    static UxTheme state;
    return state;
}

plat::TCriticalSection& Lock()
{
    static plat::TCriticalSection lock;
    return lock;
}

void* Entry(const char* name)
{
    return UxThemeEntryPoint(name);
}

// The unit's start-up loads the library; its finalisation lets go of every reference.
struct UnitLifetime {
    UnitLifetime() { LoadUxTheme(); }
    ~UnitLifetime()
    {
        // Ends because each release lowers the count by one; when the library never loaded, the
        // count is 0 and nothing is called.
        while (State().references > 0)
            ReleaseUxTheme();
    }
} gUnitLifetime;

} // namespace

void LoadUxTheme()
{
    UxTheme& s = State();
    // A call while the library is loaded does not raise the count.
    if (s.loaded)
        return;
    std::lock_guard<plat::TCriticalSection> guard(Lock());
    const HMODULE library = RuntimeLibraries().LoadLibrary("UXTHEME.DLL");
    // By the old Windows convention, handles below 32 are error codes. The entries then stay null
    // and the wrappers answer as absent.
    if (library < 32)
        return;
    // Recorded before the names are resolved, so if one is missing and the loop throws,
    // ReleaseUxTheme can still free the library.
    s.library = library;
    ++s.references;
    s.loaded = true;
    for (size_t i = 0; i < kUxThemeFunctionNames.size(); ++i) {
        s.entries[i] = RuntimeLibraries().GetProcAddress(library, kUxThemeFunctionNames[i]);
        if (!s.entries[i])
            throw plat::Exception(
                std::string("Assertion failed: ") + kUxThemeFunctionNames[i] + " not found");
    }
}

void ReleaseUxTheme()
{
    std::lock_guard<plat::TCriticalSection> guard(Lock());
    UxTheme& s = State();
    if (s.references > 0)
        --s.references;
    if (s.loaded) {
        RuntimeLibraries().FreeLibrary(s.library);
        s.library = 0;
        s.loaded = false;
        // Addresses into a freed library must not be called; cleared, they make the wrappers
        // answer as absent until the next load.
        s.entries.fill(nullptr);
        s.drawThemeTextEx = nullptr;
    }
}

bool UxThemeLoaded()
{
    return State().loaded;
}

int UxThemeReferenceCount()
{
    return State().references;
}

// A name outside the table gives null as well, DrawThemeTextEx among them.
void* UxThemeEntryPoint(const std::string& name)
{
    for (size_t i = 0; i < kUxThemeFunctionNames.size(); ++i)
        if (name == kUxThemeFunctionNames[i])
            return State().entries[i];
    return nullptr;
}

HTHEME OpenThemeData(plat::HWND hwnd, const std::string& classList)
{
    auto fn = reinterpret_cast<OpenThemeDataFunc>(Entry("OpenThemeData"));
    if (!fn)
        return 0;
    // A named local keeps the UTF-16 text alive until the call returns.
    const std::u16string list = plat::GdipWideText(classList);
    return fn(hwnd, list.c_str());
}

HRESULT CloseThemeData(HTHEME theme)
{
    auto fn = reinterpret_cast<CloseThemeDataFunc>(Entry("CloseThemeData"));
    return fn ? fn(theme) : E_NOTIMPL;
}

HRESULT GetThemeSysFont(HTHEME theme, int fontId, LOGFONTW& font)
{
    auto fn = reinterpret_cast<GetThemeSysFontFunc>(Entry("GetThemeSysFont"));
    return fn ? fn(theme, fontId, &font) : E_NOTIMPL;
}

HRESULT DrawThemeTextEx(HTHEME hTheme, plat::HDC hdc, int iPartId, int iStateId, const char16_t* pszText,
    int cchText, std::uint32_t dwTextFlags, plat::TRect* pRect, DTTOPTS& pOptions)
{
    UxTheme& s = State();
    if (s.library == 0)
        return E_NOTIMPL;
    // A failed lookup leaves null, so it is tried again at the next call.
    if (!s.drawThemeTextEx)
        s.drawThemeTextEx = RuntimeLibraries().GetProcAddress(s.library, "DrawThemeTextEx");
    auto fn = reinterpret_cast<DrawThemeTextExFunc>(s.drawThemeTextEx);
    return fn ? fn(hTheme, hdc, iPartId, iStateId, pszText, cchText, dwTextFlags, pRect, &pOptions)
              : E_NOTIMPL;
}
