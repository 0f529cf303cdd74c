#pragma once
// Process-wide services of the toolbar unit that every ribbon class uses: the eight registered
// messages by which pager, form, toolbars, compact windows and the quick access toolbar signal
// each other, the two colour-tone records a scheme set on one form or pager leaves for windows
// made later, the unit's DPI metrics and settings, the system queries (answered for this
// platform's fixed profile) and the focus and visibility routines. GUI thread only.
//
// The scale factor and the pixels per inch of the metrics are ui_support's RibbonDPIScale and
// ToolBarPixelsPerInch (ToolBarMetrics.h), which the controls below the ribbon read too.

#include "ui/foundation/DizStyleIF.h"
#include "ui/support/DbgList.h"

#include "platform/forms/Messages.h"

#include <cstdint>

namespace plat {
class TControl;
}

// Registered numbers (0xC000..0xFFFF) kept as 16 bits; 0 when registering failed.
struct TRibbonMessages {
    std::uint16_t TBCompactWinHide = 0;
    std::uint16_t TBSetAeroVista = 0;
    std::uint16_t TBPSetIgnoreALT = 0;
    std::uint16_t TBFUpdateContextMenu = 0;
    std::uint16_t TBSetMetro = 0;
    std::uint16_t TBRevertMetro = 0;
    std::uint16_t TBSetOffice2013 = 0;
    std::uint16_t TBShowShortCutHint = 0;
};

// Registered once per process, in the order of the fields.
const TRibbonMessages& RibbonMessages();
// A received message number against a kept one, both taken as 16 bits.
bool IsRibbonMessage(plat::UINT Msg, std::uint16_t Kept);

// Cleared at start; a form's or pager's colour scheme is copied here for the windows made later.
TColorTones& MetroTones();
TColorTones& Office2013Tones();

// The unit's settings and the sizes computed with its DPI metrics.
struct TToolBarUnitVars {
    bool DPIScalingEnabled = true; // the parent form's Scaled, set just before the first metrics
    int ScreenPixelsPerInch = 96; // the screen's when the metrics were computed
    bool DPIMetricsReady = false;
    int DefaultToolBarCaptionHeight = 16;
    int RibbonCaptionHeight = 26;
    // Settings an application may change before it makes ribbon windows.
    bool NoFormDropShadow = false;
    bool AeroFramesAllowed = true;
    unsigned ShortCutHintHoldTime = 700; // ms ALT is held before the pager shows its key tips
    bool CaptureOnShortCutHints = true;
};

TToolBarUnitVars& ToolBarUnit();

// Height of "0" in the default font of Size points drawn for PPI.
int TextHeightAtPPI(int PPI, int Size);
// 1.0 when scaling is off or PPI is 96, else the ratio of 9-point text heights.
float GetDPIScaleFactor(int PPI);
// Computes the scale factor and the scaled caption sizes for PPI and marks the metrics ready.
void InitDPIMetrics(int PPI);

// The platform presents a desktop of WindowsMajorVersion() (minor version 0).
void GetRtlOSVersion(int& Major, int& Minor);
// Themed drawing is always available here.
bool IsActiveStyleEnabled();
// 0 with the scenic-ribbon look, else 3.
int GetFrameCornerRadius();
// Desktop composition; False when the query fails.
bool IsCompositionEnabled();
// The platform's task bar never hides itself.
bool IsTaskbarAutoHide();

// False for null; True when the control and every parent up to the top are Visible.
bool IsControlChainVisible(const plat::TControl* Control);
// Whether a control nested inside Pager (not Pager itself) has the focus, looking at most 50
// parents up from the focused control's parent.
bool IsFocusInsidePager(const plat::TControl* Pager);
