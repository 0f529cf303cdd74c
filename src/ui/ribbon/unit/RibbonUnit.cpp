/*
 * Keeps the ribbon's process-wide state in two function-local statics, each built on first use:
 * one holds the tone records and message numbers, the other the settings and metrics. Callers get
 * references, so what one writes to a tone record or setting the others read. InitDPIMetrics takes
 * its scale from GetDPIScaleFactor, which reads DPIScalingEnabled, so that setting must be in
 * place before the call. The other functions answer system queries or walk up a control's parents.
 */
#include "ui/ribbon/unit/RibbonUnit.h"

#include "ui/foundation/DizDWM.h"
#include "ui/foundation/GPColor.h"
#include "ui/support/ToolBarMetrics.h"

#include "platform/canvas/Bitmap.h"
#include "platform/forms/Application.h"
#include "platform/forms/CustomControl.h"
#include "platform/forms/Form.h"
#include "platform/forms/KeyWatch.h"

#include <cmath>

using namespace plat;

namespace {

// Everything the unit sets up when the program starts, in that order: the tone records first,
// then the messages.
struct TUnitStart {
    TColorTones Metro;
    TColorTones Office2013;
    TRibbonMessages Messages;

    TUnitStart()
    {
        ClearColorTones(Metro);
        ClearColorTones(Office2013);
        Messages.TBCompactWinHide = Register("TBCompactWinHide");
        Messages.TBSetAeroVista = Register("TBSetAeroVista");
        Messages.TBPSetIgnoreALT = Register("TBPSetIgnoreALT");
        Messages.TBFUpdateContextMenu = Register("TBFUpdateContextMenu");
        Messages.TBSetMetro = Register("TBSetMetro");
        Messages.TBRevertMetro = Register("TBRevertMetro");
        Messages.TBSetOffice2013 = Register("TBSetOffice2013");
        Messages.TBShowShortCutHint = Register("TBShowShortCutHint");
    }

    static std::uint16_t Register(const char* Name)
    {
        return static_cast<std::uint16_t>(RegisterWindowMessage(Name));
    }
};

TUnitStart& UnitStart()
{
    static TUnitStart start;
    return start;
}

} // namespace

const TRibbonMessages& RibbonMessages()
{
    return UnitStart().Messages;
}

bool IsRibbonMessage(UINT Msg, std::uint16_t Kept)
{
    // Narrowing Msg drops its high bits, so 0x1C123 matches a kept 0xC123.
    return static_cast<std::uint16_t>(Msg) == Kept;
}

TColorTones& MetroTones()
{
    return UnitStart().Metro;
}

TColorTones& Office2013Tones()
{
    return UnitStart().Office2013;
}

TToolBarUnitVars& ToolBarUnit()
{
    static TToolBarUnitVars vars;
    return vars;
}

int TextHeightAtPPI(int PPI, int Size)
{
    // The canvas font is laid out for 96 pixels per inch, so the height is given in pixels.
    static TBitmap bitmap;
    TCanvas& canvas = *bitmap.Canvas();
    // The bitmap outlives the call, so the font is reset first and nothing set for an earlier size
    // carries over.
    canvas.SetFont(TFont());
    // A negative height sets the character height without internal leading: 9 points give -12 at
    // 96 PPI and -18 at 144.
    canvas.Font()->SetHeight(-MulDiv(Size, PPI, 72));
    return canvas.TextHeight("0");
}

float GetDPIScaleFactor(int PPI)
{
    if (!ToolBarUnit().DPIScalingEnabled || PPI == 96)
        return 1.0f;
    // Measured heights are whole pixels, so the factor follows the font and need not equal PPI /
    // 96.
    return static_cast<float>(TextHeightAtPPI(PPI, 9)) / static_cast<float>(TextHeightAtPPI(96, 9));
}

void InitDPIMetrics(int PPI)
{
    TToolBarUnitVars& vars = ToolBarUnit();
    SetToolBarPixelsPerInch(PPI);
    vars.ScreenPixelsPerInch = Screen().PixelsPerInch();
    const float scale = GetDPIScaleFactor(PPI);
    SetRibbonDPIScale(scale);
    vars.DPIMetricsReady = true;
    // lrint rounds halves to even in the default rounding mode.
    vars.DefaultToolBarCaptionHeight = static_cast<int>(std::lrint(16.0 * scale));
    // At a scale of 1.25 this is 32.5 and becomes 32, while the 16 above gives exactly 20.
    vars.RibbonCaptionHeight = static_cast<int>(std::lrint(26.0 * scale));
}

void GetRtlOSVersion(int& Major, int& Minor)
{
    Major = WindowsMajorVersion();
    Minor = 0;
}

bool IsActiveStyleEnabled()
{
    return true;
}

int GetFrameCornerRadius()
{
    return GetScenicRibbonFlag() ? 0 : 3;
}

bool IsCompositionEnabled()
{
    bool enabled = false;
    return DwmIsCompositionEnabled(enabled) == S_OK && enabled;
}

bool IsTaskbarAutoHide()
{
    return false;
}

bool IsControlChainVisible(const TControl* Control)
{
    if (!Control)
        return false;
    // The walk starts at the control itself and ends at the first hidden one.
    for (const TControl* c = Control; c; c = c->Parent())
        if (!c->Visible())
            return false;
    return true;
}

bool IsFocusInsidePager(const TControl* Pager)
{
    if (!Pager || !Pager->Enabled() || !Pager->Widget())
        return false;
    const TControl* focused = FocusedControl();
    if (!focused)
        return false;
    const TControl* c = focused->Parent();
    // Level 0 tests the focused control's parent and level 49 the last one, so a pager 51 parents
    // up gives false.
    for (int level = 0; c && level < 50; ++level, c = c->Parent())
        if (c == Pager)
            return true;
    return false;
}
