// The caption band's set of buttons (the form side makes, places, paints and clicks them,
// form/PagerCaptionButtons.cpp), its height and a press on it.
#include "ui/ribbon/pager/PagerCaptionBand.h"

#include "ui/ribbon/pager/PagerFormSidePart.h"
#include "ui/ribbon/pager/RibbonPager.h"

#include "ui/ribbon/unit/RibbonUnit.h"
#include "ui/support/ToolBarMetrics.h"

TPagerCaptionBand::TPagerCaptionBand(TZuzAdirAdoPager& Pager)
    : FPager(Pager)
{
}

void TPagerCaptionBand::SetCaptionButtons(TCaptionButtons Value)
{
    Value &= AllCaptionButtons;
    if (Value == FState.FCaptionButtons)
        return;
    FState.FCaptionButtons = Value;
    FPager.UpdateCaptionButtons(true);
    FPager.Invalidate();
}

// The buttons themselves are the form side's; the form side goes first as the pager goes.

void TZuzAdirAdoPager::UpdateCaptionButtons(bool Redraw)
{
    if (FFormSide)
        FFormSide->UpdateCaptionButtons(Redraw);
}

plat::TRect TZuzAdirAdoPager::GetSystemButtonsRect()
{
    return FFormSide ? FFormSide->CaptionButtonsRect() : NoRect;
}

TDizGlowButton* TZuzAdirAdoPager::CaptionCloseButton() const
{
    return FFormSide ? FFormSide->CaptionButton(TCaptionButton::cbClose) : nullptr;
}

TDizGlowButton* TZuzAdirAdoPager::CaptionMinButton() const
{
    return FFormSide ? FFormSide->CaptionButton(TCaptionButton::cbMinimize) : nullptr;
}

TDizGlowButton* TZuzAdirAdoPager::CaptionMaxButton() const
{
    return FFormSide ? FFormSide->CaptionButton(TCaptionButton::cbMaximize) : nullptr;
}

void TPagerCaptionBand::UpdateCaptionHeight()
{
    if (FPager.ComponentState().csDesigning)
        return;
    const int height = ToolBarUnit().RibbonCaptionHeight;
    if (FPager.Caption().Height() != height)
        FPager.Caption().SetHeight(height);
}

bool TPagerCaptionBand::CaptionPress(plat::TMouseButton Button, plat::TShiftState Shift, int X, int Y)
{
    IPagerCaptionActions& actions = FPager.FormSide().CaptionActions();
    int group = FPager.TabGroupAtPos(X, Y);
    plat::TRect band = FPager.GetCaptionRect();
    if (Button == plat::TMouseButton::mbRight && FPager.Caption().Visible()
        && actions.SystemMenu(X, Y, group, band))
        return true;
    if (FPager.UseGlassTabs(true) && group < 0) {
        // A tab on glass is not part of the draggable band.
        band.Bottom += FPager.TabSettings().Height();
        group = FPager.TabAtPos(X, Y);
    }
    return actions.CaptionDrag(Shift, X, Y, group, band);
}
