#pragma once
// The pager's colour tones: the flat look from one tone record, the Office looks from the Office
// styler's tone records, the switch into and out of the flat look and the tone look of a glow
// button. The pager owns one TPagerToneSteps, hands its tone members (RibbonPager.h) to it and
// reads the tone state through it; the part reaches the pager through its public API and
// IPagerTonesSite.

#include "ui/ribbon/pager/PagerState.h"

struct TColorTones;
struct TOfficeTones;
class TDizCustomGlowButton;
class TZuzAdirAdoPager;
class IPagerTonesSite;

class TPagerToneSteps {
public:
    TPagerToneSteps(IPagerTonesSite& Site, TZuzAdirAdoPager& Pager);
    TPagerToneSteps(const TPagerToneSteps&) = delete;
    TPagerToneSteps& operator=(const TPagerToneSteps&) = delete;

    const TPagerToneState& State() const { return FState; }

    // The looks, as the pager's members of the same names.
    void SetColorTones(const TColorTones& ATones);
    void SetOfficeTones(const TOfficeTones& ATones, TGroupStyle GroupStyle);
    void SetMetro();
    void ClearMetro();
    void ClearOfficeTones();
    void ApplyTonesToButton(TDizCustomGlowButton* Button) const;
    // The page and tab appearances take the current styler's (once tones made them).
    void UpdateAppearance();
    void SetTabBackgroundShaded(bool Value) { FState.FTabBackGroundShaded = Value; }
    // A parent that is no ribbon form composes no glass: the glass mode ends.
    void LeaveAeroVista();

private:
    // A look being set, a pager loading or a ribbon form handing tones down takes no new tones.
    bool ToneGuard() const;
    void MakeToneAppearances();

    IPagerTonesSite& FSite;
    TZuzAdirAdoPager& FPager;
    TPagerToneState FState;
};
