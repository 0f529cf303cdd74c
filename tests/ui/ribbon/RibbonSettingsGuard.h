#pragma once
// The ribbon's process-wide settings as a test found them, put back when the guard ends, also when an
// assertion leaves the test early: a test that changes one declares a guard first and leaves no
// trace for the tests after it.

#include "ui/controls/DizGlowButton.h"
#include "ui/controls/GlowButtonFace.h"
#include "ui/foundation/GPColor.h"
#include "ui/ribbon/unit/RibbonUnit.h"
#include "ui/support/ToolBarMetrics.h"

class TRibbonSettingsGuard {
public:
    TRibbonSettingsGuard() = default;
    ~TRibbonSettingsGuard()
    {
        ToolBarUnit() = FUnit;
        MetroTones() = FMetro;
        Office2013Tones() = FOffice2013;
        SetRibbonDPIScale(FScale);
        SetToolBarPixelsPerInch(FPixelsPerInch);
        SetScenicRibbonFlag(FScenic);
        SetGlassTabsFlag(FGlassTabs);
        SetWin8LookFlag(FWin8);
        SetWin10LookFlag(FWin10);
        SetGlowTimerInterval(FGlowInterval);
        SetDrawSplitLineAlways(FSplitLine);
    }
    TRibbonSettingsGuard(const TRibbonSettingsGuard&) = delete;
    TRibbonSettingsGuard& operator=(const TRibbonSettingsGuard&) = delete;

private:
    TToolBarUnitVars FUnit = ToolBarUnit();
    TColorTones FMetro = MetroTones();
    TColorTones FOffice2013 = Office2013Tones();
    float FScale = RibbonDPIScale();
    int FPixelsPerInch = ToolBarPixelsPerInch();
    bool FScenic = GetScenicRibbonFlag();
    bool FGlassTabs = GetGlassTabsFlag();
    bool FWin8 = GetWin8LookFlag();
    bool FWin10 = GetWin10LookFlag();
    int FGlowInterval = GlowTimerInterval();
    bool FSplitLine = GetDrawSplitLineAlways();
};
