#pragma once
// The visual-styles (theming) library, loaded at start-up under a lock and reference counted:
// its 45 functions are resolved in a fixed order into entry points (null while the library is
// absent); "DrawThemeTextEx" exists only on newer systems and is resolved on first use.

#include "platform/canvas/Gdi.h"
#include "platform/forms/Messages.h"
#include "ui/foundation/DizDWM.h"

#include <array>
#include <cstdint>
#include <string>

using HTHEME = std::uintptr_t;

// The functions in the order they are resolved.
extern const std::array<const char*, 45> kUxThemeFunctionNames;

struct DTTOPTS {
    std::uint32_t dwSize = sizeof(DTTOPTS);
    std::uint32_t dwFlags = 0;
    plat::COLORREF crText = 0;
    plat::COLORREF crBorder = 0;
    plat::COLORREF crShadow = 0;
    int iTextShadowType = 0;
    plat::TPoint ptShadowOffset;
    int iBorderSize = 0;
    int iFontPropId = 0;
    int iColorPropId = 0;
    int iStateId = 0;
    std::int32_t fApplyOverlay = 0;
    int iGlowSize = 0;
    void* pfnDrawTextCallback = nullptr;
    std::intptr_t lParam = 0;
};

// The font record the theming library answers for system fonts (face name in UTF-16).
struct LOGFONTW {
    plat::LOGFONT font;
};

using OpenThemeDataFunc = HTHEME (*)(plat::HWND, const char16_t*);
using CloseThemeDataFunc = HRESULT (*)(HTHEME);
using GetThemeSysFontFunc = HRESULT (*)(HTHEME, int, LOGFONTW*);
using IsThemeActiveFunc = std::int32_t (*)();
using GetCurrentThemeNameFunc = HRESULT (*)(char16_t*, int, char16_t*, int, char16_t*, int);
using DrawThemeTextExFunc
    = HRESULT (*)(HTHEME, plat::HDC, int, int, const char16_t*, int, std::uint32_t, plat::TRect*, DTTOPTS*);

void LoadUxTheme();
void ReleaseUxTheme();
bool UxThemeLoaded();
int UxThemeReferenceCount();
// The entry point of one of the 45 functions, null while unresolved.
void* UxThemeEntryPoint(const std::string& name);

// Wrappers of the entry points the controls call; each answers "absent" while its entry is null.
HTHEME OpenThemeData(plat::HWND hwnd, const std::string& classList); // 0 when absent
HRESULT CloseThemeData(HTHEME theme);
HRESULT GetThemeSysFont(HTHEME theme, int fontId, LOGFONTW& font);
HRESULT DrawThemeTextEx(HTHEME hTheme, plat::HDC hdc, int iPartId, int iStateId, const char16_t* pszText,
    int cchText, std::uint32_t dwTextFlags, plat::TRect* pRect, DTTOPTS& pOptions);
