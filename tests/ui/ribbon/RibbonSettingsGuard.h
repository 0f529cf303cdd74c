/*
 * Constructing a TRibbonSettings takes the reading, since its member initialisers call the
 * getters, and Apply writes that reading back through the matching references and setters.
 * TRibbonSettingsGuard owns one reading, taken when the guard is made and applied by its
 * destructor. Differences compares two readings and names what changed, so a test can report a
 * setting left altered. A setting added here needs a member, a line in Apply and a note in
 * Differences, or it goes unrestored or unreported.
 */
#pragma once
// The ribbon's process-wide settings as a test found them, put back when the guard ends, also when an
// assertion leaves the test early: a test that changes one declares a guard first and leaves no
// trace for the tests after it.

#include "ui/controls/DizGlowButton.h"
#include "ui/controls/GlowButtonFace.h"
#include "ui/foundation/DizStyleIF.h"
#include "ui/foundation/GPColor.h"
#include "ui/ribbon/unit/RibbonUnit.h"
#include "ui/support/ToolBarMetrics.h"

#include <string>

// One reading of every process-wide ribbon setting.
struct TRibbonSettings {
    // Held by value, so later writes to the shared variables do not reach a reading already taken.
    TToolBarUnitVars Unit = ToolBarUnit();
    TColorTones Metro = MetroTones();
    TColorTones Office2013 = Office2013Tones();
    float Scale = RibbonDPIScale();
    int PixelsPerInch = ToolBarPixelsPerInch();
    bool Scenic = GetScenicRibbonFlag();
    bool GlassTabs = GetGlassTabsFlag();
    bool Win8 = GetWin8LookFlag();
    bool Win10 = GetWin10LookFlag();
    int GlowInterval = GlowTimerInterval();
    bool SplitLine = GetDrawSplitLineAlways();

    // The first three go back by assignment through the references their functions return, the
    // rest through setters.
    void Apply() const
    {
        ToolBarUnit() = Unit;
        MetroTones() = Metro;
        Office2013Tones() = Office2013;
        SetRibbonDPIScale(Scale);
        SetToolBarPixelsPerInch(PixelsPerInch);
        SetScenicRibbonFlag(Scenic);
        SetGlassTabsFlag(GlassTabs);
        SetWin8LookFlag(Win8);
        SetWin10LookFlag(Win10);
        SetGlowTimerInterval(GlowInterval);
        SetDrawSplitLineAlways(SplitLine);
    }

    // The names of the settings that differ from Other's, empty when none does.
    std::string Differences(const TRibbonSettings& Other) const
    {
        std::string names;
        // Joins names with a comma from the second on: if only the scale and the Windows 8 flag
        // differ, the result is "RibbonDPIScale, Win8Look".
        const auto note = [&](bool Differs, const char* Name) {
            if (Differs)
                names += names.empty() ? Name : std::string(", ") + Name;
        };
        // Compared field by field so that the result names the field. Apply copies the whole
        // struct, so a field added to it is restored without further work but needs its own note
        // here.
        const TToolBarUnitVars& u = Other.Unit;
        note(Unit.DPIScalingEnabled != u.DPIScalingEnabled, "DPIScalingEnabled");
        note(Unit.ScreenPixelsPerInch != u.ScreenPixelsPerInch, "ScreenPixelsPerInch");
        note(Unit.DPIMetricsReady != u.DPIMetricsReady, "DPIMetricsReady");
        note(
            Unit.DefaultToolBarCaptionHeight != u.DefaultToolBarCaptionHeight, "DefaultToolBarCaptionHeight");
        note(Unit.RibbonCaptionHeight != u.RibbonCaptionHeight, "RibbonCaptionHeight");
        note(Unit.NoFormDropShadow != u.NoFormDropShadow, "NoFormDropShadow");
        note(Unit.AeroFramesAllowed != u.AeroFramesAllowed, "AeroFramesAllowed");
        note(Unit.ShortCutHintHoldTime != u.ShortCutHintHoldTime, "ShortCutHintHoldTime");
        note(Unit.CaptureOnShortCutHints != u.CaptureOnShortCutHints, "CaptureOnShortCutHints");
        note(!SameTones(Metro, Other.Metro), "MetroTones");
        note(!SameTones(Office2013, Other.Office2013), "Office2013Tones");
        // Compared exactly, without a tolerance: even a tiny change of the scale counts as a
        // difference.
        note(Scale != Other.Scale, "RibbonDPIScale");
        note(PixelsPerInch != Other.PixelsPerInch, "ToolBarPixelsPerInch");
        note(Scenic != Other.Scenic, "ScenicRibbon");
        note(GlassTabs != Other.GlassTabs, "GlassTabs");
        note(Win8 != Other.Win8, "Win8Look");
        note(Win10 != Other.Win10, "Win10Look");
        note(GlowInterval != Other.GlowInterval, "GlowTimerInterval");
        note(SplitLine != Other.SplitLine, "DrawSplitLineAlways");
        return names;
    }

private:
    // Equal when brush, border and text colour match in all five tones.
    static bool SameTones(const TColorTones& A, const TColorTones& B)
    {
        const auto same = [](const TColorTone& X, const TColorTone& Y) {
            return X.BrushColor == Y.BrushColor && X.BorderColor == Y.BorderColor
                && X.TextColor == Y.TextColor;
        };
        return same(A.Background, B.Background) && same(A.Foreground, B.Foreground)
            && same(A.Selected, B.Selected) && same(A.Hover, B.Hover) && same(A.Disabled, B.Disabled);
    }
};

class TRibbonSettingsGuard {
public:
    TRibbonSettingsGuard() = default;
    // Locals end in reverse order, so a form declared after the guard is destroyed before the
    // settings go back.
    ~TRibbonSettingsGuard() { FFound.Apply(); }
    // Not copyable: a copy would apply the same reading a second time, when it ends.
    TRibbonSettingsGuard(const TRibbonSettingsGuard&) = delete;
    TRibbonSettingsGuard& operator=(const TRibbonSettingsGuard&) = delete;

private:
    TRibbonSettings FFound;
};
