/*
 * Stores gauge settings and decides when a change of range or position is worth a repaint. The
 * three range setters skip equal values, store, then call CheckPercentage, which compares the new
 * whole percentage with the one remembered in FOldPerc.
 */
#include "ui/controls/ProgressStyle.h"

#include "ui/controls/DizOfficeStatusPanel.h"

#include "platform/classes/SysUtils.h"

using namespace plat;

TProgressStyle::TProgressStyle(TDizOfficeStatusPanel* Owner)
    : FOwner(Owner)
{
}

void TProgressStyle::Assign(const TProgressStyle& Source)
{
    if (&Source == this)
        return;
    // FOwner and FOldPerc stay as they are: the target keeps its own panel, and its next check
    // still compares with its own last percentage.
    FBackground = Source.FBackground;
    FIndication = Source.FIndication;
    FMin = Source.FMin;
    FMax = Source.FMax;
    FPosition = Source.FPosition;
    FShowPercentage = Source.FShowPercentage;
    FShowGradient = Source.FShowGradient;
    FStacked = Source.FStacked;
    FShowBorder = Source.FShowBorder;
    FBorderColor = Source.FBorderColor;
    FCompletionSmooth = Source.FCompletionSmooth;
    FLevel0Color = Source.FLevel0Color;
    FLevel0ColorTo = Source.FLevel0ColorTo;
    FLevel1Color = Source.FLevel1Color;
    FLevel1ColorTo = Source.FLevel1ColorTo;
    FLevel2Color = Source.FLevel2Color;
    FLevel2ColorTo = Source.FLevel2ColorTo;
    FLevel3Color = Source.FLevel3Color;
    FLevel3ColorTo = Source.FLevel3ColorTo;
    FLevel1Perc = Source.FLevel1Perc;
    FLevel2Perc = Source.FLevel2Perc;
    FPrefix = Source.FPrefix;
    FSuffix = Source.FSuffix;
}

void TProgressStyle::SetMin(int Value)
{
    if (FMin == Value)
        return;
    FMin = Value;
    CheckPercentage();
}

void TProgressStyle::SetMax(int Value)
{
    if (FMax == Value)
        return;
    FMax = Value;
    CheckPercentage();
}

void TProgressStyle::SetPosition(int Value)
{
    if (FPosition == Value)
        return;
    FPosition = Value;
    CheckPercentage();
}

void TProgressStyle::CheckPercentage()
{
    // Widened before subtracting, so extreme limits cannot overflow an int.
    const long long range = static_cast<long long>(FMax) - FMin;
    // An empty or reversed range has no percentage; FOldPerc waits for the next usable range.
    if (range <= 0)
        return;
    // With Min 0 and Max 200, moving from 44 to 45 gives 22 both times (22.5 rounds to even), so
    // nothing repaints; 46 gives 23 and does.
    const int p
        = static_cast<int>(Round(static_cast<double>(FPosition) / static_cast<double>(range) * 100.0));
    if (p != FOldPerc)
        InvalidateOwner();
    FOldPerc = p;
}

void TProgressStyle::InvalidateOwner()
{
    if (FOwner)
        FOwner->InvalidateRect();
}
