/*
 * Stores the pager's settings and reports changes to its owner. Most setters pass through a Write
 * helper that drops an equal value, stores a new one and then calls OnChange, so a handler already
 * reads the new state. The scroller only guards its range and notifies nobody.
 */
#include "ui/ribbon/pager/PagerSettings.h"

#include "ui/foundation/GPColor.h"
#include "ui/support/ToolBarMetrics.h"

#include <cmath>

void TZADTabSettings::Assign(const plat::TPersistent* Source)
{
    const auto* s = dynamic_cast<const TZADTabSettings*>(Source);
    if (!s) {
        plat::TPersistent::Assign(Source);
        return;
    }
    // Each margin or height that differs fires its own OnChange, so one Assign can notify up to
    // five times, with the later fields still old.
    SetLeftMargin(s->FLeftMargin);
    SetRightMargin(s->FRightMargin);
    SetHeight(s->FHeight);
    SetStartMargin(s->FStartMargin);
    SetEndMargin(s->FEndMargin);
}

void TZADTabSettings::Write(int& Field, int Value)
{
    if (Field == Value)
        return;
    Field = Value;
    if (OnChange)
        OnChange(this);
}

bool TZADTabSettings::Glass() const
{
    return GetGlassTabsFlag();
}

void TZADTabSettings::SetGlass(bool Value)
{
    if (Value == GetGlassTabsFlag())
        return;
    // The flag is shared, but only this object's OnGlassChange fires.
    SetGlassTabsFlag(Value);
    if (OnGlassChange)
        OnGlassChange(this);
}

// Order matters when moving the range up: from 0..0 to 5..10, SetMin(5) first is ignored, so
// SetMax(10) must precede it.
void TZADTabScroller::SetMin(int V)
{
    if (V <= FMax)
        FMin = V;
}

void TZADTabScroller::SetMax(int V)
{
    if (V >= FMin)
        FMax = V;
}

// Halves round away from zero: a scale of 1.25 gives 32.5, stored as 33.
TDizPageCaption::TDizPageCaption()
    : FHeight(static_cast<int>(std::lround(26.0 * RibbonDPIScale())))
{
}

void TDizPageCaption::Assign(const plat::TPersistent* Source)
{
    const auto* s = dynamic_cast<const TDizPageCaption*>(Source);
    if (!s) {
        plat::TPersistent::Assign(Source);
        return;
    }
    FCaption = s->FCaption;
    FHeight = s->FHeight;
    SetVisible(s->FVisible);
    SetIndent(s->FIndent);
    SetMinWidth(s->FMinWidth);
}

void TDizPageCaption::SetHeight(int V)
{
    FHeight = V;
    Changed();
}

void TDizPageCaption::Changed()
{
    if (OnChange)
        OnChange(this);
}

void TPagerHints::Assign(const plat::TPersistent* Source)
{
    const auto* s = dynamic_cast<const TPagerHints*>(Source);
    if (!s)
        return;
    FHelpBtnHint = s->FHelpBtnHint;
    FMDICloseBtnHint = s->FMDICloseBtnHint;
    FMDIMaximizeBtnHint = s->FMDIMaximizeBtnHint;
    FMDIMinimizeBtnHint = s->FMDIMinimizeBtnHint;
}

void TPagerHints::Write(std::string& Field, const std::string& Value)
{
    if (Field == Value)
        return;
    Field = Value;
    if (OnChange)
        OnChange(this);
}
