// The caption band's buttons (made, sized and placed; their looks, pictures and clicks are the
// form side's, form/PagerButtons.cpp), its height and a press on it.
#include "ui/ribbon/pager/PagerCaptionBand.h"

#include "ui/ribbon/pager/PagerFormSidePart.h"
#include "ui/ribbon/pager/RibbonPager.h"

#include "ui/ribbon/unit/RibbonUnit.h"
#include "ui/support/ToolBarMetrics.h"

#include "ui/controls/DizGlowButton.h"

#include "platform/classes/Component.h"

#include <algorithm>
#include <cmath>

namespace {

TDizGlowButton* MakeCaptionButton(TZuzAdirAdoPager& Pager, int Size, const std::string& Hint)
{
    auto* button = new TDizGlowButton(&Pager);
    button->SetParent(&Pager);
    button->SetBounds(0, 0, Size, Size);
    // The glyph lies on the caption band itself: a face shows only while hot or pressed.
    button->SetTransparent(true);
    button->SetHint(Hint);
    button->ShowHint = true;
    return button;
}

} // namespace

TPagerCaptionBand::TPagerCaptionBand(TZuzAdirAdoPager& Pager)
    : FPager(Pager)
{
}

void TPagerCaptionBand::UpdateCaptionButtons(bool Redraw)
{
    TPagerCaptionState& c = FState;
    TDizPageCaption& caption = FPager.Caption();
    if (!caption.Visible() || c.FCaptionButtons == 0) {
        if (c.FCaptionCloseBtn || c.FCaptionMinBtn || c.FCaptionMaxBtn)
            caption.SetRightIndent(c.FOldCapRightIndent);
        plat::FreeAndNil(c.FCaptionCloseBtn);
        plat::FreeAndNil(c.FCaptionMaxBtn);
        plat::FreeAndNil(c.FCaptionMinBtn);
        return;
    }
    const int size = std::max(16, 16 + static_cast<int>(std::lround((RibbonDPIScale() - 1.0) * 16)) / 2);
    const TPagerHints& hints = FPager.Hints();
    if (!c.FCaptionCloseBtn) {
        c.FOldCapRightIndent = caption.RightIndent();
        c.FCaptionCloseBtn = MakeCaptionButton(FPager, size, hints.MDICloseBtnHint());
    }
    if (!c.FCaptionMinBtn)
        c.FCaptionMinBtn = MakeCaptionButton(FPager, size, hints.MDIMinimizeBtnHint());
    if (!c.FCaptionMaxBtn)
        c.FCaptionMaxBtn = MakeCaptionButton(FPager, size, hints.MDIMaximizeBtnHint());
    TDizGlowButton* close = c.FCaptionCloseBtn;
    TDizGlowButton* max = c.FCaptionMaxBtn;
    TDizGlowButton* min = c.FCaptionMinBtn;
    const int border = FPager.GetBorderMargin();
    const int top = FPager.GetCaptionRect().Top + border + (FPager.ColorTonesMode() ? 4 : 0);
    const int closeLeft = FPager.Width() - border - close->Width() - 2;
    const int maxLeft = closeLeft - max->Width() - 2;
    const int minLeft = maxLeft - min->Width() - 2;
    close->SetBounds(closeLeft, top, close->Width(), close->Height());
    max->SetBounds(maxLeft, top, max->Width(), max->Height());
    min->SetBounds(minLeft, top, min->Width(), min->Height());
    caption.SetRightIndent(std::max(FPager.Width() - minLeft, caption.RightIndent()));
    FPager.FormSide().UpdateCaptionButtonLooks(Redraw);
    close->SetVisible(HasCaptionButton(c.FCaptionButtons, TCaptionButton::cbClose));
    min->SetVisible(HasCaptionButton(c.FCaptionButtons, TCaptionButton::cbMinimize));
    max->SetVisible(HasCaptionButton(c.FCaptionButtons, TCaptionButton::cbMaximize) || min->Visible());
    close->SetEnabled(HasCaptionButton(c.FCaptionButtons, TCaptionButton::cbClose));
    min->SetEnabled(HasCaptionButton(c.FCaptionButtons, TCaptionButton::cbMinimize));
    max->SetEnabled(HasCaptionButton(c.FCaptionButtons, TCaptionButton::cbMaximize));
    if (!FPager.ComponentState().csDesigning) {
        close->BringToFront();
        max->BringToFront();
        min->BringToFront();
    }
}

void TPagerCaptionBand::SetCaptionButtons(TCaptionButtons Value)
{
    Value &= AllCaptionButtons;
    if (Value == FState.FCaptionButtons)
        return;
    FState.FCaptionButtons = Value;
    UpdateCaptionButtons(true);
    FPager.Invalidate();
}

plat::TRect TPagerCaptionBand::SystemButtonsRect()
{
    if (!FPager.Caption().Visible() || FState.FCaptionButtons == 0)
        return NoRect;
    if (!FState.FCaptionCloseBtn || !FState.FCaptionMinBtn || !FState.FCaptionMaxBtn)
        UpdateCaptionButtons(false);
    const TDizGlowButton* close = FState.FCaptionCloseBtn;
    const TDizGlowButton* min = FState.FCaptionMinBtn;
    const TDizGlowButton* max = FState.FCaptionMaxBtn;
    if (!close || !min || !max)
        return NoRect;
    return plat::Rect(min->Left(), max->Top(), close->Left() + close->Width(), max->Top() + max->Height());
}

void TPagerCaptionBand::FollowFormWindowState()
{
    const plat::TWindowState state = FPager.GetParentFormWindowState();
    if (FPager.Caption().Visible() && FState.FCaptionButtons != 0
        && dynamic_cast<plat::TForm*>(FPager.Parent()) && state != FState.FFormWindowState) {
        FState.FFormWindowState = state;
        UpdateCaptionButtons(true);
    }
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
