// The pager's small glow buttons: their looks and hints, and the help and expand/collapse buttons
// with our own pictures (rcdata), chosen by the scale and the group style. The caption band's
// buttons are PagerCaptionButtons.cpp, the MDI child's PagerMDIButtons.cpp.
#include "ui/ribbon/form/PagerFormSide.h"

#include "ui/ribbon/pager/RibbonPager.h"
#include "ui/ribbon/unit/Persistence.h"
#include "ui/support/ToolBarMetrics.h"

#include "ui/controls/DizGlowButton.h"

#include "platform/canvas/ImageList.h"

#include <cmath>

namespace {

int RibbonSide()
{
    return static_cast<int>(std::lround(RibbonDPIScale() * 20));
}

} // namespace

void TPagerFormSide::ApplyButtonLooks()
{
    for (TDizGlowButton* b :
        { FButtons.FHelpBtn, FButtons.FExpCollapsBtn, FMDI.FMDICloseBtn, FMDI.FMDIMinBtn, FMDI.FMDIMaxBtn })
        ApplyPagerButtonLook(P, b);
    // The close button's red look: never on glass, from Windows 7 on.
    FCaptionButtons.ApplyLooks(!P.IsAeroVista() && FIsWin7);
}

void TPagerFormSide::HintsChanged()
{
    TPagerHints& h = P.Hints();
    SetPagerButtonHint(FMDI.FMDICloseBtn, h.MDICloseBtnHint());
    SetPagerButtonHint(FMDI.FMDIMinBtn, h.MDIMinimizeBtnHint());
    SetPagerButtonHint(FMDI.FMDIMaxBtn, h.MDIMaximizeBtnHint());
    SetPagerButtonHint(FButtons.FHelpBtn, h.HelpBtnHint());
    FCaptionButtons.HintsChanged();
}

// Help and expand/collapse.

void TPagerFormSide::SetShowHelpButton(bool Value)
{
    if (Value == FButtons.FShowHelpButton)
        return;
    FButtons.FShowHelpButton = Value;
    UpdateHelpButton();
    if (FButtons.FShowExpandCollapsButton)
        UpdateExpandCollapseButton();
}

void TPagerFormSide::SetShowExpandCollapsButton(bool Value)
{
    if (Value == FButtons.FShowExpandCollapsButton)
        return;
    FButtons.FShowExpandCollapsButton = Value;
    UpdateExpandCollapseButton();
}

plat::TRect TPagerFormSide::HelpButtonRect() const
{
    if (!FButtons.FShowHelpButton)
        return plat::Rect(-1, -1, -1, -1);
    const int a = RibbonSide();
    const plat::TRect area = P.GetTabsArea();
    const int top = area.Top + (area.Height() - a) / 2 + 1;
    int right = area.Right - P.GetBorderMargin() - 2;
    if (FMDI.FAutoMDIButtons && FMDI.FMDIButtonsVisible)
        right = MDIButtonsRect().Left - 2;
    return plat::Rect(right - a, top, right, top + a);
}

plat::TRect TPagerFormSide::ExpandCollapseButtonRect() const
{
    if (!FButtons.FShowExpandCollapsButton)
        return plat::Rect(-1, -1, -1, -1);
    const int a = RibbonSide();
    const plat::TRect area = P.GetTabsArea();
    const int top = area.Top + (area.Height() - a) / 2 + 1;
    int right = area.Right - P.GetBorderMargin() - 2;
    if (FButtons.FShowHelpButton)
        right = HelpButtonRect().Left - 1;
    else if (FMDI.FAutoMDIButtons && FMDI.FMDIButtonsVisible)
        right = MDIButtonsRect().Left - 2;
    return plat::Rect(right - a, top, right, top + a);
}

void TPagerFormSide::UpdateHelpButton()
{
    TPagerButtonState& c = FButtons;
    const bool reload = c.FUpdateHelpButtonRes;
    c.FUpdateHelpButtonRes = false;
    if (!c.FShowHelpButton) {
        plat::FreeAndNil(c.FHelpBtn);
        FHelpPictureName.clear();
        return;
    }
    if (!c.FHelpBtn) {
        c.FHelpBtn = new TDizGlowButton(&P);
        c.FHelpBtn->SetParent(&P);
        c.FHelpBtn->OnClick = [this](plat::TObject*) {
            if (OnHelpClick)
                OnHelpClick(&P);
        };
        c.FHelpBtn->SetHint(P.Hints().HelpBtnHint());
        c.FHelpBtn->ShowHint = !P.Hints().HelpBtnHint().empty();
    }
    // Every layout comes here: a picture is loaded again only when another one is due (its name
    // follows the look and the scale) or the one given changed.
    TDizGPPicture& picture = *c.FHelpBtn->Picture();
    if (FHelpButtonPicture->Empty()) {
        const char* name = "ZADHELP_BTN";
        if (RibbonDPIScale() >= 2)
            name = "ZADHELPHD_BTN";
        else if ((P.Win7ScenicRibbon() && P.UseGlassTabs(true)) || P.GroupStyle() != TGroupStyle::gsClassic)
            name = "ZADHELP_BTN2";
        if (reload || picture.Empty() || FHelpPictureName != name) {
            FHelpPictureName = name;
            picture.LoadFromResourceName(FHelpPictureName);
        }
    } else {
        FHelpPictureName.clear();
        if (reload || picture.Empty() || picture.Data() != FHelpButtonPicture->Data())
            picture.Assign(FHelpButtonPicture.get());
    }
    ApplyButtonLooks();
    const plat::TRect r = HelpButtonRect();
    c.FHelpBtn->SetBounds(r.Left, r.Top, r.Width(), r.Height());
    c.FHelpBtn->BringToFront();
}

void TPagerFormSide::UpdateExpandCollapseButton()
{
    TPagerButtonState& c = FButtons;
    if (!c.FShowExpandCollapsButton) {
        plat::FreeAndNil(c.FExpCollapsBtn);
        FExpandPictureName.clear();
        return;
    }
    if (!c.FExpCollapsBtn) {
        c.FExpCollapsBtn = new TDizGlowButton(&P);
        c.FExpCollapsBtn->SetParent(&P);
        c.FExpCollapsBtn->OnMouseUp
            = [this](plat::TObject*, plat::TMouseButton, plat::TShiftState, int, int) { ExpandButtonUp(); };
    }
    ApplyButtonLooks();
    UpdateExpandCollapseGlyph();
    const plat::TRect r = ExpandCollapseButtonRect();
    c.FExpCollapsBtn->SetBounds(r.Left, r.Top, r.Width(), r.Height());
    c.FExpCollapsBtn->BringToFront();
}

void TPagerFormSide::UpdateExpandCollapseGlyph()
{
    TDizGlowButton* b = FButtons.FExpCollapsBtn;
    if (!b || !FButtons.FShowExpandCollapsButton)
        return;
    const char* set = RibbonDPIScale() >= 2 ? "HD" : (P.GroupStyle() != TGroupStyle::gsClassic ? "F" : "");
    const char* kind = P.Expanded() ? "UP" : (IsFloatingRibbonShowing() ? "NCH" : "DOWN");
    const std::string name = std::string("ZADEC") + kind + set + "_BTN";
    if (name == FExpandPictureName && !b->Picture()->Empty())
        return;
    FExpandPictureName = name;
    b->Picture()->LoadFromResourceName(FExpandPictureName);
    b->Invalidate();
}

void TPagerFormSide::ExpandButtonUp()
{
    // Over an open floating ribbon the button shows a pin: it keeps the ribbon open, expanding
    // it, and the floating ribbon goes with that.
    SetExpanded(!P.Expanded());
}

void TPagerFormSide::SetBrandingPicture(const TDizGPPicture& Value)
{
    P.BrandingPicture().Assign(&Value);
    P.Invalidate();
}

void TPagerFormSide::SetOptionPicture(const TDizGPPicture& Value)
{
    P.OptionPicture().Assign(&Value);
}

void TPagerFormSide::SetOptionDisabledPicture(const TDizGPPicture& Value)
{
    P.OptionDisabledPicture().Assign(&Value);
}

void TPagerFormSide::SetHelpButtonPicture(const TDizGPPicture& Value)
{
    FHelpButtonPicture->Assign(&Value);
    UpdateHelpButton();
}

void TPagerFormSide::SetOfficeHint(const TDizHintInfo& Value)
{
    P.OfficeHint().Assign(&Value);
}

void TPagerFormSide::SetPersistence(const TPersistence& Value)
{
    FPersistence->Assign(&Value);
}
