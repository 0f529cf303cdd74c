// Colour tones: the flat look from one tone record, the Office looks from the Office styler's
// tone records, the switch into and out of the flat look and the tone look of a glow button.
#include "ui/ribbon/pager/PagerFormSidePart.h"
#include "ui/ribbon/pager/PagerFormTones.h"
#include "ui/ribbon/pager/RibbonPager.h"
#include "ui/ribbon/quickaccess/QuickAccessToolBar.h"

#include "ui/foundation/GPColor.h"
#include "ui/ribbon/drawing/RibbonDrawing.h"
#include "ui/ribbon/pager/RibbonPage.h"
#include "ui/ribbon/unit/RibbonUnit.h"

#include "ui/controls/DizGlowButton.h"

#include "platform/classes/ScopedRestore.h"

#include <algorithm>
#include <cmath>

namespace {

void SendToShapeButton(const TZuzAdirAdoPager& P, std::uint16_t Msg, int WParam)
{
    if (IRibbonShapeButton* shape = P.FindShapeButton())
        shape->RibbonMessage(Msg, WParam, 0);
}

double Luminance(plat::TColor C)
{
    const plat::TColor rgb = plat::ColorToRGB(C);
    const auto lin = [](unsigned v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(rgb & 0xFF) + 0.7152 * lin((rgb >> 8) & 0xFF) + 0.0722 * lin((rgb >> 16) & 0xFF);
}

// The Office tones' grey group captions, darkened on a light band and lightened on a dark one
// until they read (4.5:1, with room for the smoothed edges of small text): a mid grey alone reads
// on no band of these looks.
plat::TColor ReadableCaptionGrey(plat::TColor Band)
{
    const double band = Luminance(Band);
    const bool light = band > 0.18;
    for (int v = 0x80; v >= 0 && v <= 0xFF; v += light ? -8 : 8) {
        const plat::TColor grey = static_cast<plat::TColor>(v * 0x010101);
        const double g = Luminance(grey);
        if ((std::max(g, band) + 0.05) / (std::min(g, band) + 0.05) >= 5.5)
            return grey;
    }
    return light ? 0x000000 : 0xFFFFFF;
}

// The tab row's tones: hot and selected text as the routine decides them.
void WriteTabTones(TTabAppearance& Tab, const TColorTones& Row, const TColorTones& Tabs, plat::TColor HotText,
    plat::TColor SelectedText, plat::TColor SelectedBorder)
{
    Tab.ClearColors();
    Tab.BackGround().SetColor(Row.Selected.BrushColor);
    Tab.BackGround().SetColorTo(plat::clNone);
    Tab.SetColor(Tab.BackGround().Color());
    Tab.SetTextColor(Tabs.Background.TextColor);
    Tab.SetColorSelected(Tabs.Background.BrushColor);
    Tab.SetBorderColorSelected(SelectedBorder);
    Tab.SetColorHot(Tabs.Hover.BrushColor);
    Tab.SetBorderColorHot(Tabs.Hover.BorderColor);
    Tab.SetTextColorHot(HotText);
    Tab.SetTextColorSelected(SelectedText);
    Tab.SetColorDisabled(Tabs.Disabled.BrushColor);
    Tab.SetBorderColorDisabled(Tabs.Disabled.BorderColor);
    Tab.SetTextColorDisabled(Tabs.Disabled.TextColor);
    Tab.SetBorderColorSelectedHot(Tab.BorderColorSelected());
}

void WriteGlowTones(TGlowButtonAppearance& G, plat::TColor Face, const TColorTones& T)
{
    ribbon::ClearGlowButtonColors(&G);
    G.SetColor(Face);
    G.SetColorTo(plat::clNone);
    G.SetBorderColor(plat::clNone);
    G.SetColorMirror(T.Background.BrushColor);
    G.SetColorMirrorTo(plat::clNone);
    G.SetColorHot(T.Hover.BrushColor);
    G.SetColorHotTo(plat::clNone);
    G.SetColorMirrorHot(T.Hover.BrushColor);
    G.SetColorMirrorHotTo(plat::clNone);
    G.SetBorderColorHot(T.Hover.BorderColor);
    G.SetTextColorHot(T.Hover.TextColor);
    G.SetTextColorDown(T.Selected.TextColor);
    G.SetColorDown(T.Selected.BrushColor);
    G.SetColorDownTo(plat::clNone);
    G.SetColorMirrorDown(T.Selected.BrushColor);
    G.SetColorMirrorDownTo(plat::clNone);
    G.SetBorderColorDown(T.Selected.BorderColor);
}

void WritePageTones(TVistaBackground& Page, plat::TColor Color, plat::TColor Border)
{
    Page.SetColor(Color);
    Page.SetBorderColor(Border);
    Page.SetColorTo(plat::clNone);
    Page.SetColorMirror(plat::clNone);
    Page.SetColorMirrorTo(plat::clNone);
}

void WriteToolBarTones(TToolBarAppearance& Bar, plat::TColor Color, plat::TColor Border)
{
    Bar.Color().SetColor(Color);
    Bar.Color().SetColorTo(plat::clNone);
    Bar.ColorHot().SetColor(plat::clNone);
    Bar.ColorHot().SetColorTo(plat::clNone);
    Bar.SetBorderColor(Border);
}

} // namespace

bool TZuzAdirAdoPager::ToneGuard() const
{
    const auto* form = dynamic_cast<const IPagerFormTones*>(Parent());
    return FTones.FItonesBeingSet || ComponentState().csLoading || (form && form->TonesPending());
}

void TZuzAdirAdoPager::MakeToneAppearances()
{
    if (!FTones.FPageAppearance)
        FTones.FPageAppearance = std::make_unique<TVistaBackground>();
    if (!FTones.FCaptionAppearance)
        FTones.FCaptionAppearance = std::make_unique<TCaptionAppearance>();
    if (!FTones.FTabAppearance)
        FTones.FTabAppearance = std::make_unique<TTabAppearance>();
    if (!FTones.FToolBarAppearance)
        FTones.FToolBarAppearance = std::make_unique<TToolBarAppearance>();
    if (!FTones.FGlowButtonAppearance)
        FTones.FGlowButtonAppearance = std::make_unique<TGlowButtonAppearance>();
    if (!FTones.FGroupAppearance)
        FTones.FGroupAppearance = std::make_unique<TGroupAppearance>();
}

namespace {

// The toolbar takes the tone colour, gives the tones to its buttons and lays out again.
void ToneQuickAccessToolBar(TDizQuickAccessToolBar* Bar, plat::TColor Color, const TColorTones& Tones)
{
    if (!Bar)
        return;
    Bar->SetColor(Color);
    Bar->ApplyColorTones(Tones);
    Bar->UpdateAppButton();
    Bar->UpdateSize();
    Bar->ArrangeControls(false);
    Bar->UpdateOverflow();
}

} // namespace

void TZuzAdirAdoPager::SetColorTones(const TColorTones& ATones)
{
    if (ToneGuard())
        return;
    plat::TScopedRestore<bool> busy(FTones.FItonesBeingSet, true);
    SetMetro();
    MakeToneAppearances();
    const TColorTone& b = ATones.Background;
    WritePageTones(*FTones.FPageAppearance, b.BrushColor, ATones.Foreground.BorderColor);
    SetColor(b.BrushColor);
    ToneQuickAccessToolBar(FCollapse.FQuickAccessToolBar, b.BrushColor, ATones);
    FTones.FCaptionAppearance->SetCaptionColor(b.BrushColor);
    FTones.FCaptionAppearance->SetCaptionTextColor(b.TextColor);
    WriteTabTones(*FTones.FTabAppearance, ATones, ATones, ATones.Hover.TextColor, b.TextColor, b.BrushColor);
    WriteToolBarTones(*FTones.FToolBarAppearance, b.BrushColor, ATones.Foreground.BorderColor);
    FTones.FToolBarCaptionTextColor = b.TextColor;
    WriteGlowTones(*FTones.FGlowButtonAppearance, b.BrushColor, ATones);
    FTones.FGroupAppearance->SetColor(ATones.Selected.BrushColor);
    FTones.FGroupAppearance->SetColorTo(plat::clNone);
    FTones.FGroupAppearance->SetColorMirror(plat::clNone);
    FTones.FGroupAppearance->SetColorMirrorTo(plat::clNone);
    FTones.FGroupAppearance->SetTextColor(ATones.Selected.TextColor);
    ArrangePages();
    UpdateCaptionButtons(true);
    FFormSide->UpdateMDIButtons(true);
    UpdateHelpButton();
    FFormSide->UpdateExpandCollapseButton();
    // A ribbon form parent takes them too, unless it is the one handing them down.
    if (auto* form = dynamic_cast<IPagerFormTones*>(Parent()); form && !form->TonesBeingSet())
        form->TakePagerTones(ATones);
    for (int i = 0; i < FDizPages->Count(); ++i)
        FDizPages->GetItemsEx(i)->ApplyColorTonesToToolBars();
    SendToShapeButton(*this, RibbonMessages().TBSetMetro, 1);
    if (TDizPage* page = ActivePage())
        page->Invalidate();
    Relayout();
}

void TZuzAdirAdoPager::SetOfficeTones(const TOfficeTones& Tones, TOfficeGroupStyle GroupStyle)
{
    SetOfficeTones(Tones,
        GroupStyle == TOfficeGroupStyle::gsOffice2013 ? TGroupStyle::gsOffice2013 : TGroupStyle::gsWindows8);
}

void TZuzAdirAdoPager::SetOfficeTones(const TOfficeTones& ATones, TGroupStyle GroupStyle)
{
    if (ToneGuard())
        return;
    plat::TScopedRestore<bool> busy(FTones.FItonesBeingSet, true);
    static const TAppColor noApp;
    const TAppColor& app = ATones.App ? *ATones.App : noApp;
    TColorTones t = ATones.Buttons;
    t.Hover = { app.HoverColor(), app.HoverBorderColor(), app.HoverTextColor() };
    t.Selected = { app.SelectedColor(), app.SelectedBorderColor(), app.SelectedTextColor() };
    const TColorTones& tb = ATones.Tab;
    const TColorTones& p = ATones.Pager;
    FTones.FOffice2013 = true;
    FTones.FGroupStyle = GroupStyle;
    if (GroupStyle == TGroupStyle::gsOffice2013) {
        FTones.FMetro = false;
        SetMetro();
    } else {
        ClearMetro();
        FTones.FItones = true;
        SetWin7ScenicRibbon(true);
        FTones.FShow3D = false;
        FTones.FShadow = false;
    }
    MakeToneAppearances();
    WritePageTones(*FTones.FPageAppearance, tb.Background.BrushColor, t.Foreground.BorderColor);
    SetColor(t.Background.BrushColor);
    ToneQuickAccessToolBar(FCollapse.FQuickAccessToolBar, p.Background.BrushColor, t);
    FTones.FCaptionAppearance->SetCaptionColor(p.Background.BrushColor);
    FTones.FCaptionAppearance->SetCaptionTextColor(p.Background.TextColor);
    FTones.FTabRoundEdges = false;
    const plat::TColor hotText
        = GroupStyle == TGroupStyle::gsOffice2013 ? app.AppButtonColor() : tb.Hover.TextColor;
    const plat::TColor selectedText
        = GroupStyle == TGroupStyle::gsOffice2016 ? tb.Selected.TextColor : hotText;
    TColorTones row = tb;
    row.Selected.BrushColor = p.Background.BrushColor;
    WriteTabTones(*FTones.FTabAppearance, row, tb, hotText, selectedText, tb.Selected.BorderColor);
    FTones.FTabAppearance->SetColorHotTo(plat::clNone);
    WriteToolBarTones(*FTones.FToolBarAppearance, tb.Background.BrushColor, t.Foreground.BorderColor);
    FTones.FToolBarCaptionTextColor = ReadableCaptionGrey(tb.Background.BrushColor);
    TGlowButtonAppearance& g = *FTones.FGlowButtonAppearance;
    WriteGlowTones(g, tb.Background.BrushColor, t);
    g.SetColorChecked(t.Selected.BrushColor);
    g.SetColorCheckedTo(plat::clNone);
    g.SetColorMirrorChecked(plat::clNone);
    g.SetColorMirrorCheckedTo(plat::clNone);
    g.SetBorderColorChecked(t.Selected.BorderColor);
    ArrangePages();
    UpdateCaptionButtons(true);
    FFormSide->UpdateMDIButtons(true);
    UpdateHelpButton();
    FFormSide->UpdateExpandCollapseButton();
    const bool office = GroupStyle == TGroupStyle::gsOffice2013 || GroupStyle == TGroupStyle::gsOffice2016;
    if (office) {
        TColorTones& metro = MetroTones();
        metro.Background = { tb.Background.BrushColor, tb.Background.BrushColor, 0 };
        metro.Hover = t.Hover;
        metro.Selected = t.Selected;
        if (auto* form = dynamic_cast<IPagerFormTones*>(Parent()); form && !form->TonesBeingSet())
            form->TakePagerOfficeTones(metro, app.AppButtonColor());
    }
    // MetroTones are the Office styles' own: under the Windows 8 style they would be another
    // look's, left over from before.
    if (office)
        for (int i = 0; i < FDizPages->Count(); ++i)
            FDizPages->GetItemsEx(i)->ApplyColorTonesToToolBars();
    TColorTones& o = Office2013Tones();
    o.Background.BrushColor = app.AppButtonColor();
    o.Background.TextColor = app.TextColor();
    o.Hover.BrushColor = app.AppButtonHoverColor();
    o.Hover.BorderColor = app.HoverBorderColor();
    o.Selected.BrushColor = app.AppButtonColor();
    o.Selected.TextColor = app.SelectedTextColor();
    o.Selected.BorderColor = app.SelectedBorderColor();
    SendToShapeButton(*this, RibbonMessages().TBSetOffice2013, 1);
    if (TDizPage* page = ActivePage())
        page->Invalidate();
    Relayout();
}

void TZuzAdirAdoPager::SetMetro()
{
    if (FTones.FMetro)
        return;
    FTones.FOldAeroVista = FTones.FIsAeroVista;
    FTones.FIsAeroVista = false;
    FTones.FMetro = true;
    FTones.FItones = true;
    FTones.FTabRoundEdges = FTones.FShow3D = FTones.FShadow = false;
    FTones.FUseCaptionLayer = false;
    SetControlStyle(ControlStyle() & ~plat::csParentBackground);
}

void TZuzAdirAdoPager::ClearMetro()
{
    if (!FTones.FMetro)
        return;
    FTones.FIsAeroVista = FTones.FOldAeroVista;
    FTones.FUseCaptionLayer = true;
    FTones.FItones = false;
    FTones.FMetro = false;
    FTones.FTabRoundEdges = FTones.FShow3D = FTones.FShadow = true;
    if (FTones.FIsAeroVista)
        SetControlStyle(ControlStyle() | plat::csParentBackground);
    UpdateCaptionButtons(true);
    FFormSide->UpdateMDIButtons(false);
    UpdateHelpButton();
    FFormSide->UpdateExpandCollapseButton();
    if (auto* form = dynamic_cast<IPagerFormTones*>(Parent()))
        form->LeaveTonesMode();
    for (int i = 0; i < FDizPages->Count(); ++i)
        FDizPages->GetItemsEx(i)->SetToolBarGlowButtonsTransparent();
    SendToShapeButton(*this, RibbonMessages().TBSetMetro, 0);
    Relayout();
}

void TZuzAdirAdoPager::ClearOfficeTones()
{
    // The Windows 8 style took the tones without the flat look, so ClearMetro gives nothing back
    // for it: the tab corners, 3D and shadow and the buttons' tone text come back here.
    const bool windows8 = FTones.FItones && !FTones.FMetro;
    const bool wasOn = FTones.FOffice2013 || FTones.FItones;
    FTones.FOffice2013 = false;
    FTones.FGroupStyle = TGroupStyle::gsClassic;
    FTones.FItones = false;
    SendToShapeButton(*this, RibbonMessages().TBSetOffice2013, 0);
    if (windows8) {
        FTones.FTabRoundEdges = FTones.FShow3D = FTones.FShadow = true;
        for (int i = 0; i < FDizPages->Count(); ++i)
            FDizPages->GetItemsEx(i)->SetToolBarGlowButtonsTransparent();
    }
    // The caption row's quick access toolbar and the tabs have their places of a look without tones.
    if (wasOn)
        Relayout();
}

void TZuzAdirAdoPager::ApplyTonesToButton(TDizCustomGlowButton* Button)
{
    if (!Button || !FTones.FGlowButtonAppearance)
        return;
    Button->Appearance().Assign(FTones.FGlowButtonAppearance.get());
    Button->SetRounded(false);
    Button->Font()->SetName(GetDefaultFontName());
}

void TZuzAdirAdoPager::UpdateAppearance()
{
    if (!FCurrentToolBarStyler)
        return;
    if (FTones.FPageAppearance)
        FTones.FPageAppearance->Assign(&FCurrentToolBarStyler->PageAppearance());
    if (FTones.FTabAppearance)
        FTones.FTabAppearance->Assign(&FCurrentToolBarStyler->TabAppearance());
}
