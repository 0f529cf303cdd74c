// The pager's small glow buttons: their looks and hints, and the help and expand/collapse buttons
// with our own pictures (rcdata), chosen by the scale and the group style. The caption band's
// buttons are PagerCaptionButtons.cpp, the MDI child's PagerMDIButtons.cpp.
#include "ui/ribbon/form/PagerFormSide.h"

#include "ui/menus_styles/TabAppearance.h"
#include "ui/menus_styles/ToolBarStyler.h"
#include "ui/ribbon/pager/RibbonPager.h"
#include "ui/ribbon/unit/Persistence.h"
#include "ui/support/DrawingPrimitives.h"
#include "ui/support/ToolBarMetrics.h"

#include "ui/controls/DizGlowButton.h"

#include "platform/canvas/Bitmap.h"
#include "platform/canvas/ImageList.h"
#include "platform/canvas/ProgramResources.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

namespace {

int RibbonSide()
{
    return static_cast<int>(std::lround(RibbonDPIScale() * 20));
}

// The ink of our expand and collapse pictures.
constexpr plat::TColor kPictureInk = 0x3C3C3C;

// The weaker contrast of Ink against either end of the ground's gradient.
double ContrastOnGround(plat::TColor Ink, const TGradientBackground& Ground)
{
    const plat::TColor from = Ground.Color(), to = Ground.ColorTo();
    const double a = ContrastRatio(Ink, from);
    return to == plat::clNone ? a : std::min(a, ContrastRatio(Ink, to));
}

// A colour that reads at 3:1 on the tab row where the button lies: the pictures' own while it
// does, else the tabs' caption colour, else black or white, whichever reads better.
plat::TColor InkOnTabRow(TZuzAdirAdoPager& P)
{
    const TCustomTabAppearance* row = P.TabAppearance() && P.ColorTonesMode()
        ? P.TabAppearance()
        : (P.CurrentToolBarStyler() ? &P.CurrentToolBarStyler()->TabAppearance() : nullptr);
    if (!row || row->BackGround().Color() == plat::clNone)
        return kPictureInk;
    const TGradientBackground& ground = row->BackGround();
    for (const plat::TColor ink : { kPictureInk, row->TextColor() })
        if (ContrastOnGround(ink, ground) >= 3.0)
            return ink;
    return ContrastOnGround(plat::clBlack, ground) >= ContrastOnGround(plat::clWhite, ground) ? plat::clBlack
                                                                                              : plat::clWhite;
}

// The picture of the named resource with its ink (every opaque pixel) in Ink.
void LoadInInk(TDizGPPicture& Picture, const std::string& Name, plat::TColor Ink)
{
    Picture.LoadFromResourceName(Name);
    if (Ink == kPictureInk)
        return;
    const std::optional<std::string> bytes = plat::FindRCData(Name);
    plat::TBitmap source;
    if (!bytes || !source.LoadFromBytes(*bytes))
        return;
    source.SetPixelFormat(plat::TPixelFormat::pf32bit);
    constexpr plat::TColor key = 0xFF00FF;
    plat::TBitmap inked;
    inked.SetSize(source.Width(), source.Height());
    plat::TCanvas& c = *inked.Canvas();
    c.Brush()->SetStyle(plat::TBrushStyle::bsSolid);
    c.Brush()->SetColor(key);
    c.FillRect(plat::Rect(0, 0, source.Width(), source.Height()));
    c.Brush()->SetColor(Ink);
    for (int y = 0; y < source.Height(); ++y) {
        const std::uint8_t* row = source.ScanLine(y);
        for (int x = 0; row && x < source.Width(); ++x)
            if (row[4 * x + 3] >= 128)
                c.FillRect(plat::Rect(x, y, x + 1, y + 1));
    }
    Picture.Assign(&inked);
}

} // namespace

void TPagerFormSide::ApplyButtonLooks()
{
    for (TDizGlowButton* b :
        { FButtons.FHelpBtn, FButtons.FExpCollapsBtn, FMDI.FMDICloseBtn, FMDI.FMDIMinBtn, FMDI.FMDIMaxBtn })
        ApplyPagerButtonLook(P, b);
    // The close button's red look: never on glass, from Windows 7 on.
    FCaptionButtons.ApplyLooks(!P.IsAeroVista() && FIsWin7);
    // The expand picture's ink follows the tab row's colours.
    UpdateExpandCollapseGlyph();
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
        // On the tab row itself, as the caption band's buttons lie on theirs: a face only while hot
        // or pressed.
        c.FHelpBtn->SetTransparent(true);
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
        c.FExpCollapsBtn->SetTransparent(true);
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
    const plat::TColor ink = InkOnTabRow(P);
    if (name == FExpandPictureName && ink == FExpandInk && !b->Picture()->Empty())
        return;
    FExpandPictureName = name;
    FExpandInk = ink;
    LoadInInk(*b->Picture(), FExpandPictureName, ink);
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
