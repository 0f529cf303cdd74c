// The caption band: its close, maximize and minimize buttons (made, sized and placed; their
// looks, pictures and clicks are the form side's, form/PagerButtons.cpp), its height and the
// scenic look's switch.
#include "ui/ribbon/pager/PagerFormSidePart.h"
#include "ui/ribbon/pager/RibbonPager.h"

#include "ui/foundation/GPColor.h"
#include "ui/ribbon/unit/RibbonUnit.h"
#include "ui/support/ToolBarMetrics.h"

#include "ui/controls/DizGlowButton.h"

#include "platform/classes/Component.h"

#include <algorithm>
#include <cmath>

namespace {

// The button starts at the corner with only its size set; UpdateCaptionButtons moves it into place
// and decides whether it shows.
TDizGlowButton* MakeCaptionButton(TZuzAdirAdoPager* Pager, int Size, const std::string& Hint)
{
    auto* button = new TDizGlowButton(Pager);
    button->SetParent(Pager);
    button->SetBounds(0, 0, Size, Size);
    // The glyph lies on the caption band itself: a face shows only while hot or pressed.
    button->SetTransparent(true);
    button->SetHint(Hint);
    button->ShowHint = true;
    return button;
}

} // namespace

// Brings the three buttons in line with the caption's visibility and the chosen set: frees them
// when none is wanted, otherwise makes the missing ones, places them from the right edge and sets
// their state. It can be called repeatedly, since existing buttons are kept.
void TZuzAdirAdoPager::UpdateCaptionButtons(bool Redraw)
{
    TPagerCaptionState& c = FCaptionState;
    if (!FCaption->Visible() || c.FCaptionButtons == 0) {
        // The saved indent is put back only if buttons existed, because it is saved only when the
        // close button is made. Without the test, an indent that was never saved would overwrite
        // the caption's setting.
        if (c.FCaptionCloseBtn || c.FCaptionMinBtn || c.FCaptionMaxBtn)
            FCaption->SetRightIndent(c.FOldCapRightIndent);
        plat::FreeAndNil(c.FCaptionCloseBtn);
        plat::FreeAndNil(c.FCaptionMaxBtn);
        plat::FreeAndNil(c.FCaptionMinBtn);
        return;
    }
    // The size grows at half the rate of the DPI scale and never drops below 16: scale 1.0 gives
    // 16, 1.5 gives 16 + 8 / 2 = 20, and 2.0 gives 24.
    const int size = std::max(16, 16 + static_cast<int>(std::lround((RibbonDPIScale() - 1.0) * 16)) / 2);
    if (!c.FCaptionCloseBtn) {
        // The indent must be saved before it is widened further down, or the original could not be
        // restored when the buttons go.
        c.FOldCapRightIndent = FCaption->RightIndent();
        c.FCaptionCloseBtn = MakeCaptionButton(this, size, FHints->MDICloseBtnHint());
    }
    if (!c.FCaptionMinBtn)
        c.FCaptionMinBtn = MakeCaptionButton(this, size, FHints->MDIMinimizeBtnHint());
    if (!c.FCaptionMaxBtn)
        c.FCaptionMaxBtn = MakeCaptionButton(this, size, FHints->MDIMaximizeBtnHint());
    TDizGlowButton* close = c.FCaptionCloseBtn;
    TDizGlowButton* max = c.FCaptionMaxBtn;
    TDizGlowButton* min = c.FCaptionMinBtn;
    const int border = GetBorderMargin();
    const int top = GetCaptionRect().Top + border + (ColorTonesMode() ? 4 : 0);
    // With a width of 800, a border of 4 and buttons 16 wide, close starts at 778, maximize at 760
    // and minimize at 742.
    const int closeLeft = Width() - border - close->Width() - 2;
    const int maxLeft = closeLeft - max->Width() - 2;
    const int minLeft = maxLeft - min->Width() - 2;
    close->SetBounds(closeLeft, top, close->Width(), close->Height());
    max->SetBounds(maxLeft, top, max->Width(), max->Height());
    min->SetBounds(minLeft, top, min->Width(), min->Height());
    // The indent keeps the caption text clear of the buttons, 800 - 742 = 58 in that case; a
    // larger indent already set is kept.
    FCaption->SetRightIndent(std::max(Width() - minLeft, FCaption->RightIndent()));
    FFormSide->UpdateCaptionButtonLooks(Redraw);
    close->SetVisible(HasCaptionButton(c.FCaptionButtons, TCaptionButton::cbClose));
    min->SetVisible(HasCaptionButton(c.FCaptionButtons, TCaptionButton::cbMinimize));
    // Maximize also shows beside minimize when it is not in the set, but is then disabled below.
    // This reads the minimize button's visibility, so that must be set first.
    max->SetVisible(HasCaptionButton(c.FCaptionButtons, TCaptionButton::cbMaximize) || min->Visible());
    close->SetEnabled(HasCaptionButton(c.FCaptionButtons, TCaptionButton::cbClose));
    min->SetEnabled(HasCaptionButton(c.FCaptionButtons, TCaptionButton::cbMinimize));
    max->SetEnabled(HasCaptionButton(c.FCaptionButtons, TCaptionButton::cbMaximize));
    if (!ComponentState().csDesigning) {
        close->BringToFront();
        max->BringToFront();
        min->BringToFront();
    }
}

void TZuzAdirAdoPager::SetCaptionButtons(TCaptionButtons Value)
{
    // Bits outside the known buttons are dropped before comparing, so they cannot cause a needless
    // update.
    Value &= AllCaptionButtons;
    if (Value == FCaptionState.FCaptionButtons)
        return;
    FCaptionState.FCaptionButtons = Value;
    UpdateCaptionButtons(true);
    Invalidate();
}

void TZuzAdirAdoPager::UpdateCaptionHeight()
{
    // The height set at design time is not replaced by the toolbar unit's.
    if (ComponentState().csDesigning)
        return;
    const int height = ToolBarUnit().RibbonCaptionHeight;
    if (FCaption->Height() != height)
        FCaption->SetHeight(height);
}

bool TZuzAdirAdoPager::Win7ScenicRibbon() const
{
    return GetScenicRibbonFlag();
}

void TZuzAdirAdoPager::SetWin7ScenicRibbon(bool Value)
{
    // The flag changes first, so that the children and the restyling that follow read the new
    // look.
    SetScenicRibbonFlag(Value);
    // Children receive -1 as the style when the pager has no styler assigned.
    const int style = FToolBarStyler ? static_cast<int>(FToolBarStyler->KelStyle()) : -1;
    // Only direct child controls that implement IRibbonChildNotify are told.
    for (int i = 0; i < ControlCount(); ++i)
        if (auto* child = dynamic_cast<IRibbonChildNotify*>(Controls(i)))
            child->ScenicLookChanged(Value, style);
    StylerChanged(11);
    Relayout();
}

void TZuzAdirAdoPager::UpdateHelpButton()
{
    FFormSide->UpdateHelpButton();
}

void TZuzAdirAdoPager::ReloadHelpButtonPicture()
{
    FFormSide->ReloadHelpButtonPicture();
}
