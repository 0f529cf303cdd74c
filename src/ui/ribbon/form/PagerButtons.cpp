// The pager's small glow buttons: the caption buttons' looks, glyphs and clicks, the MDI child's
// buttons at the end of the tab row, and the help and expand/collapse buttons with our own
// pictures (rcdata), chosen by the scale and the group style.
#include "ui/ribbon/form/PagerFormSide.h"

#include "ui/ribbon/drawing/RibbonDrawing.h"
#include "ui/ribbon/pager/RibbonPager.h"
#include "ui/ribbon/unit/Persistence.h"
#include "ui/support/ToolBarMetrics.h"

#include "ui/controls/DizGlowButton.h"

#include "platform/canvas/Bitmap.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/ImageList.h"
#include "platform/forms/Application.h"

#include <cmath>

namespace {

constexpr plat::TColor Magenta = 0xFF00FF;

// A glyph drawn on a magenta ground into a picture, as the pictures of the other buttons are kept.
template <class Draw> void DrawIntoPicture(TDizGPPicture& Picture, int Size, Draw&& draw)
{
    plat::TBitmap bmp;
    bmp.SetSize(Size, Size);
    plat::TCanvas& c = *bmp.Canvas();
    c.Brush()->SetColor(Magenta);
    c.FillRect(plat::Rect(0, 0, Size + 2, Size + 2));
    draw(c, plat::Rect(0, 0, Size, Size));
    Picture.Assign(&bmp);
}

int RibbonSide()
{
    return static_cast<int>(std::lround(RibbonDPIScale() * 20));
}

} // namespace

void TPagerFormSide::ApplyButtonLooks()
{
    TCustomZuzAdirAdoStyler* styler = P.CurrentToolBarStyler();
    auto look = [&](TDizGlowButton* b) {
        if (!b)
            return;
        if (P.ColorTonesMode() && P.GlowButtonAppearance())
            P.ApplyTonesToButton(b);
        else if (styler) {
            b->Appearance().Assign(&styler->GlowButtonAppearance());
            // The tones square the corners (ApplyTonesToButton): a styler look rounds them again.
            b->SetRounded(true);
        }
        b->Invalidate();
    };
    TDizGlowButton* close = P.CaptionCloseButton();
    for (TDizGlowButton* b : { close, P.CaptionMaxButton(), P.CaptionMinButton(), FButtons.FHelpBtn,
             FButtons.FExpCollapsBtn, FMDI.FMDICloseBtn, FMDI.FMDIMinBtn, FMDI.FMDIMaxBtn })
        look(b);
    // The close button's red look: never on glass, from Windows 7 on.
    if (close && !P.IsAeroVista() && FIsWin7) {
        TGlowButtonAppearance& a = close->Appearance();
        a.SetColorHot(0x8384FF);
        a.SetColorHotTo(0x8384FF);
        a.SetColorMirrorHot(0x7373F1);
        a.SetColorMirrorHotTo(0x6261E3);
        a.SetBorderColorHot(0x3D3D9B);
        a.SetColorDown(0x6666FF);
        a.SetColorDownTo(0x6666FF);
        a.SetColorMirrorDown(0x6666FF);
        a.SetColorMirrorDownTo(0x6666FF);
        a.SetBorderColorDown(0x363689);
    }
}

void TPagerFormSide::UpdateCaptionButtonLooks(bool Redraw)
{
    TDizGlowButton* close = P.CaptionCloseButton();
    TDizGlowButton* max = P.CaptionMaxButton();
    TDizGlowButton* min = P.CaptionMinButton();
    if (!close || !max || !min)
        return;
    close->OnClick = [this](plat::TObject* Sender) { CaptionCloseClick(Sender); };
    max->OnClick = [this](plat::TObject* Sender) { CaptionMaxClick(Sender); };
    min->OnClick = [this](plat::TObject* Sender) { CaptionMinClick(Sender); };
    ApplyButtonLooks();
    TCustomZuzAdirAdoStyler* styler = P.CurrentToolBarStyler();
    if (!styler || !Redraw)
        return;
    plat::TColor g = styler->SysButtonColor();
    if (P.ColorTonesMode() && P.TabAppearance())
        g = P.TabAppearance()->TextColor();
    const plat::TColor hot = close->Appearance().TextColorHot();
    const int s = close->Width() - 2;
    DrawIntoPicture(*close->Picture(), s,
        [&](plat::TCanvas& k, const plat::TRect& r) { ribbon::DrawCloseGlyph(k, r, g, 2); });
    DrawIntoPicture(*close->HotPicture(), s,
        [&](plat::TCanvas& k, const plat::TRect& r) { ribbon::DrawCloseGlyph(k, r, hot, 2); });
    if (plat::TForm* form = ParentForm()) {
        const bool maximized = form->WindowState() == plat::TWindowState::wsMaximized;
        auto glyph = [maximized](plat::TCanvas& k, const plat::TRect& r, plat::TColor col) {
            if (maximized)
                ribbon::DrawRestoreGlyph(k, r, col);
            else
                ribbon::DrawMaximizeGlyph(k, r, col);
        };
        DrawIntoPicture(*max->Picture(), s, [&](plat::TCanvas& k, const plat::TRect& r) { glyph(k, r, g); });
        DrawIntoPicture(
            *max->HotPicture(), s, [&](plat::TCanvas& k, const plat::TRect& r) { glyph(k, r, hot); });
        FMaxGlyphIsRestore = maximized;
    }
    DrawIntoPicture(*min->Picture(), s,
        [&](plat::TCanvas& k, const plat::TRect& r) { ribbon::DrawMinimizeGlyph(k, r, g); });
    DrawIntoPicture(*min->HotPicture(), s,
        [&](plat::TCanvas& k, const plat::TRect& r) { ribbon::DrawMinimizeGlyph(k, r, hot); });
}

void TPagerFormSide::CaptionCloseClick(plat::TObject* Sender)
{
    if (OnCloseButtonClick) {
        OnCloseButtonClick(Sender);
        return;
    }
    // The form may free itself (and the pager with it): nothing of the pager is touched after.
    if (plat::TForm* form = ParentForm())
        form->Close();
}

void TPagerFormSide::CaptionMaxClick(plat::TObject* Sender)
{
    if (OnMaxButtonClick) {
        OnMaxButtonClick(Sender);
        return;
    }
    plat::TForm* form = ParentForm();
    if (!form)
        return;
    const plat::TAliveToken alive = P.AliveToken();
    if (form->WindowState() != plat::TWindowState::wsNormal) {
        form->SetWindowState(plat::TWindowState::wsNormal);
    } else {
        FCaptionActions.ForgetDragOut();
        form->SetWindowState(plat::TWindowState::wsMaximized);
    }
    if (alive)
        P.UpdateCaptionButtons(true);
}

void TPagerFormSide::CaptionMinClick(plat::TObject* Sender)
{
    if (OnMinButtonClick) {
        OnMinButtonClick(Sender);
        return;
    }
    if (FButtons.FMinimizeApp && plat::Application)
        plat::Application->Minimize();
    else if (plat::TForm* form = ParentForm())
        form->SetWindowState(plat::TWindowState::wsMinimized);
}

void TPagerFormSide::HintsChanged()
{
    TPagerHints& h = P.Hints();
    auto hint = [](TDizGlowButton* b, const std::string& text) {
        if (!b)
            return;
        b->SetHint(text);
        b->ShowHint = !text.empty();
    };
    hint(FMDI.FMDICloseBtn, h.MDICloseBtnHint());
    hint(P.CaptionCloseButton(), h.MDICloseBtnHint());
    hint(FMDI.FMDIMinBtn, h.MDIMinimizeBtnHint());
    hint(P.CaptionMinButton(), h.MDIMinimizeBtnHint());
    hint(FMDI.FMDIMaxBtn, h.MDIMaximizeBtnHint());
    hint(P.CaptionMaxButton(), h.MDIMaximizeBtnHint());
    hint(FButtons.FHelpBtn, h.HelpBtnHint());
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
