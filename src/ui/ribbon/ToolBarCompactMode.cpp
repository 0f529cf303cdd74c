// The page's view of a toolbar's compact mode.
#include "ui/ribbon/ToolBarCompactMode.h"

#include "ui/ribbon/CustomToolBar.h"
#include "ui/ribbon/ToolBarSeams.h"
#include "ui/ribbon/ToolBarSizeSteps.h"

#include <algorithm>

bool TToolBarCompactMode::IsCompact(const TDizCustomToolBar& Bar)
{
    return Bar.FCompactState.FCompact;
}

bool TToolBarCompactMode::IsNotCompactMode(const TDizCustomToolBar& Bar)
{
    // Reads FCompactMode, not the FCompact flag that IsCompact answers, so a toolbar can be
    // compact now and still be one the page may expand.
    return !Bar.FCompactState.FCompactMode;
}

bool TToolBarCompactMode::PropertiesLoaded(const TDizCustomToolBar& Bar)
{
    return Bar.FPropertiesLoaded;
}

int TToolBarCompactMode::GetCompactWidth(const TDizCustomToolBar& Bar)
{
    const TToolBarCompactState& c = Bar.FCompactState;
    // Outside a ribbon page there is no separate compact width, so the current width is the
    // answer.
    if (!toolbarseam::IsRibbonPage(Bar.Parent()))
        return Bar.Width();
    if (!c.FCompactBtn || c.FCompactCaption.empty())
        return c.FCompactMinWidth;
    plat::TPoint size;
    c.FCompactBtn->GetButtonSizeForState(TButtonSizeState::bsLarge, size);
    // The minimum is a floor: a button 40 wide with a minimum of 60 gives 60, and one 75 wide
    // gives 75.
    return std::max(size.X, c.FCompactMinWidth);
}

int TToolBarCompactMode::GetExpandedWidth(TDizCustomToolBar& Bar)
{
    TToolBarCompactState& c = Bar.FCompactState;
    // An expanded toolbar is its own measure; the clone is needed just while the toolbar is
    // compact.
    if (!c.FCompact || !toolbarseam::IsRibbonPage(Bar.Parent()) || !c.FSelfClone)
        return Bar.Width();
    // Once per collapse: the clone measured at its smallest is the width the page must find.
    if (c.FOldAutoPosition && c.FOldAutoSize && !c.FCompactSmallest) {
        TToolBarSizeSteps::ShrinkAllButtons(*c.FSelfClone);
        // Set so that later calls skip the shrinking and just read the clone's width. MarkSmallest
        // sets the same flag, which skips it from the start.
        c.FCompactSmallest = true;
    }
    return c.FSelfClone->Width();
}

void TToolBarCompactMode::SetCompactState(TDizCustomToolBar& Bar, bool Value)
{
    // A repeated value, a parent that is not a ribbon page, unloaded properties or FCompactMode
    // each leave the request uncounted.
    if (Value == Bar.FCompactState.FCompact || !toolbarseam::IsRibbonPage(Bar.Parent())
        || !Bar.FPropertiesLoaded || Bar.FCompactState.FCompactMode)
        return;
    ++Bar.FSeamCalls.SetCompactState;
}

void TToolBarCompactMode::MarkSmallest(TDizCustomToolBar& Bar)
{
    Bar.FCompactState.FCompactSmallest = true;
}

void TToolBarCompactMode::SetCompactMinWidth(TDizCustomToolBar& Bar, int Value)
{
    Bar.FCompactState.FCompactMinWidth = Value;
}
