#pragma once
// The desktop-composition library, loaded on first use: glass frames and the composition test.
// Each wrapper resolves its function on first use and answers "absent" (false, E_NOTIMPL) when
// the library or the function is missing, trying again on its next call.

#include "platform/forms/Messages.h"

#include <cstdint>

using HRESULT = std::int32_t;
constexpr HRESULT S_OK = 0;
constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);

struct MARGINS {
    int cxLeftWidth = 0;
    int cxRightWidth = 0;
    int cyTopHeight = 0;
    int cyBottomHeight = 0;
};

// The library's functions as the wrappers call them.
using DwmDefWindowProcFunc
    = std::int32_t (*)(plat::HWND, plat::UINT, plat::WPARAM, plat::LPARAM, plat::LRESULT*);
using DwmExtendFrameIntoClientAreaFunc = HRESULT (*)(plat::HWND, const MARGINS*);
using DwmIsCompositionEnabledFunc = HRESULT (*)(std::int32_t*);

void LoadDwmApi();
bool DwmDefWindowProc(
    plat::HWND hWnd, plat::UINT Msg, plat::WPARAM wParam, plat::LPARAM lParam, plat::LRESULT& plResult);
HRESULT DwmExtendFrameIntoClientArea(plat::HWND hWnd, const MARGINS& pMarInset);
HRESULT DwmIsCompositionEnabled(bool& pfEnabled); // pfEnabled untouched when absent
bool IsDwmCompositionOn();
// The unit's finalisation: frees the library when it was loaded and forgets the entry points.
void FreeDwmApi();
