// Colour tones: the flat look from one tone record, the Office looks from the Office styler's
// tone records, the switch into and out of the flat look and the tone look of a glow button.
#include "ui/ribbon/pager/PagerTones.h"
#include "ui/ribbon/pager/PagerFormSidePart.h"
#include "ui/ribbon/pager/PagerFormTones.h"
#include "ui/ribbon/pager/PagerQuickAccess.h"
#include "ui/ribbon/pager/PagerTonesSite.h"
#include "ui/ribbon/pager/RibbonPager.h"

#include "ui/foundation/GPColor.h"
#include "ui/ribbon/drawing/RibbonDrawing.h"
#include "ui/ribbon/pager/RibbonPage.h"
#include "ui/ribbon/unit/RibbonUnit.h"
#include "ui/support/DrawingPrimitives.h"

#include "ui/controls/DizGlowButton.h"

#include "platform/classes/ScopedRestore.h"

#include <algorithm>
#include <cmath>

namespace {

// Turns colour records into the appearance objects and look flags of the pager's tone state. The
// pager's tone members forward to TPagerToneSteps, whose setters go through the same stages: pass
// the guard, mark the state busy, enter or leave the flat look, make missing appearances, write
// their colours, and only then arrange pages, refresh buttons and hand the tones on, with the
// relayout last. The free functions each write one appearance or settle one readable colour. The
// clearing members reset flags and tell the buttons, but leave the appearance objects in place
// with their last colours.
void SendToShapeButton(const TZuzAdirAdoPager& P, std::uint16_t Msg, int WParam)
{
    if (IRibbonShapeButton* shape = P.FindShapeButton())
        shape->RibbonMessage(Msg, WParam, 0);
}

// Gives the relative luminance that contrast ratios are built on, from 0 for black to 1 for white.
// Each channel is made linear before weighting, so a middle grey of 0x80 comes out near 0.216, not
// 0.5.
double Luminance(plat::TColor C)
{
    // System colours are indexes rather than channels, so they are resolved first. Red is then in
    // the lowest byte, which is why it takes the first weight.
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
    // Near 0.18 black and white contrast equally with the band, as 1.05 / 0.23 and 0.23 / 0.05 are
    // both about 4.6. Above it only darkening gains enough, below it only lightening.
    const bool light = band > 0.18;
    // Walks from the middle grey in steps of 8 and stops at the first one reaching 5.5. On a white
    // band 0x80 gives about 3.9, 0x78 4.4, 0x70 5.0 and 0x68 5.6, so 0x686868 is returned.
    for (int v = 0x80; v >= 0 && v <= 0xFF; v += light ? -8 : 8) {
        // The multiplication repeats the value in all three channels, giving a neutral grey.
        const plat::TColor grey = static_cast<plat::TColor>(v * 0x010101);
        const double g = Luminance(grey);
        if ((std::max(g, band) + 0.05) / (std::min(g, band) + 0.05) >= 5.5)
            return grey;
    }
    // Bands near the turning point end here: at luminance 0.2 even black reaches only 0.25 / 0.05
    // = 5, below the 5.5 asked for. The extreme is then the best there is.
    return light ? 0x000000 : 0xFFFFFF;
}

// Accent text where it reads on Face (4.5:1), else whichever of it and the tone's own text reads
// better there.
plat::TColor AccentOr(plat::TColor Accent, plat::TColor ToneText, plat::TColor Face)
{
    // The second test keeps the accent when both colours miss 4.5 and the tone's text is no
    // better. With the accent at 3, a tone text at 2 leaves the accent, and one at 8 replaces it.
    if (ContrastRatio(Accent, Face) >= 4.5 || ContrastRatio(ToneText, Face) <= ContrastRatio(Accent, Face))
        return Accent;
    return ToneText;
}

// The tab row's tones: hot and selected text as the routine decides them.
void WriteTabTones(TTabAppearance& Tab, const TColorTones& Row, const TColorTones& Tabs, plat::TColor HotText,
    plat::TColor SelectedText, plat::TColor SelectedBorder)
{
    // Has to come before the writes below, so that nothing of an earlier look stays in a colour
    // they leave out.
    Tab.ClearColors();
    // Row supplies just this colour, the row behind the tabs; the other tab colours come from
    // Tabs. The flat look passes one record for both, the Office looks a copy with the pager's
    // background put in here.
    Tab.BackGround().SetColor(Row.Selected.BrushColor);
    Tab.BackGround().SetColorTo(plat::clNone);
    Tab.SetColor(Tab.BackGround().Color());
    Tab.SetTextColor(Tabs.Background.TextColor);
    // The selected tab takes the Background brush, the same colour both setters give the page
    // appearance, so tab and page share one face.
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

// Writes a flat button look: each pair of gradient colours gets its second one set to none. Face
// is separate from the record because the Office looks take it from the tab tones and the button
// states from another record. Checked colours are not written here; the Office path adds them
// afterwards.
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

// Reduces the page background to one colour and a border. The three further gradient colours are
// emptied, since the same object is reused from look to look.
void WritePageTones(TVistaBackground& Page, plat::TColor Color, plat::TColor Border)
{
    Page.SetColor(Color);
    Page.SetBorderColor(Border);
    Page.SetColorTo(plat::clNone);
    Page.SetColorMirror(plat::clNone);
    Page.SetColorMirrorTo(plat::clNone);
}

// The hot pair is emptied too, so a toolbar has no separate hover colours under tones.
void WriteToolBarTones(TToolBarAppearance& Bar, plat::TColor Color, plat::TColor Border)
{
    Bar.Color().SetColor(Color);
    Bar.Color().SetColorTo(plat::clNone);
    Bar.ColorHot().SetColor(plat::clNone);
    Bar.ColorHot().SetColorTo(plat::clNone);
    Bar.SetBorderColor(Border);
}

} // namespace

// ---- The pager's members

void TZuzAdirAdoPager::SetColorTones(const TColorTones& ATones)
{
    FTones.SetColorTones(ATones);
}

// Maps the public style to the internal one: everything but gsOffice2013 becomes gsWindows8. The
// gsOffice2016 style can therefore be had only through the overload taking a TGroupStyle.
void TZuzAdirAdoPager::SetOfficeTones(const TOfficeTones& Tones, TOfficeGroupStyle GroupStyle)
{
    SetOfficeTones(Tones,
        GroupStyle == TOfficeGroupStyle::gsOffice2013 ? TGroupStyle::gsOffice2013 : TGroupStyle::gsWindows8);
}

void TZuzAdirAdoPager::SetOfficeTones(const TOfficeTones& ATones, TGroupStyle GroupStyle)
{
    FTones.SetOfficeTones(ATones, GroupStyle);
}

void TZuzAdirAdoPager::SetMetro()
{
    FTones.SetMetro();
}

void TZuzAdirAdoPager::ClearMetro()
{
    FTones.ClearMetro();
}

void TZuzAdirAdoPager::ClearOfficeTones()
{
    FTones.ClearOfficeTones();
}

void TZuzAdirAdoPager::ApplyTonesToButton(TDizCustomGlowButton* Button)
{
    FTones.ApplyTonesToButton(Button);
}

void TZuzAdirAdoPager::UpdateAppearance()
{
    FTones.UpdateAppearance();
}

// ---- The tone steps

TPagerToneSteps::TPagerToneSteps(IPagerTonesSite& Site, TZuzAdirAdoPager& Pager)
    : FSite(Site)
    , FPager(Pager)
{
}

// The flag and csParentBackground change together here, as they do in SetMetro and in ClearMetro
// when glass returns; keep them in step.
void TPagerToneSteps::LeaveAeroVista()
{
    FState.FIsAeroVista = false;
    FPager.SetControlStyle(FPager.ControlStyle() & ~plat::csParentBackground);
}

bool TPagerToneSteps::ToneGuard() const
{
    // The cast gives null for a missing parent and for one that is no ribbon form; both count as
    // having no tones pending. A setter refused by this guard returns without storing its record,
    // so the caller must set the tones again later.
    const auto* form = dynamic_cast<const IPagerFormTones*>(FPager.Parent());
    return FState.FItonesBeingSet || FPager.ComponentState().csLoading || (form && form->TonesPending());
}

// Creates what is missing and keeps what exists, so later looks write into the same objects. A
// null appearance thus means no tones were ever set, which ApplyTonesToButton and UpdateAppearance
// test for.
void TPagerToneSteps::MakeToneAppearances()
{
    if (!FState.FPageAppearance)
        FState.FPageAppearance = std::make_unique<TVistaBackground>();
    if (!FState.FCaptionAppearance)
        FState.FCaptionAppearance = std::make_unique<TCaptionAppearance>();
    if (!FState.FTabAppearance)
        FState.FTabAppearance = std::make_unique<TTabAppearance>();
    if (!FState.FToolBarAppearance)
        FState.FToolBarAppearance = std::make_unique<TToolBarAppearance>();
    if (!FState.FGlowButtonAppearance)
        FState.FGlowButtonAppearance = std::make_unique<TGlowButtonAppearance>();
    if (!FState.FGroupAppearance)
        FState.FGroupAppearance = std::make_unique<TGroupAppearance>();
}

void TPagerToneSteps::SetColorTones(const TColorTones& ATones)
{
    if (ToneGuard())
        return;
    // Makes ToneGuard refuse calls that come back from the form or the pages during the work
    // below. The old value returns on leaving the scope, also when something throws.
    plat::TScopedRestore<bool> busy(FState.FItonesBeingSet, true);
    SetMetro();
    MakeToneAppearances();
    // Removes the accent line that the Office 2013 style may have left on the caption band.
    FState.FCaptionAppearance->SetCaptionBorderColor(plat::clNone);
    const TColorTone& b = ATones.Background;
    WritePageTones(*FState.FPageAppearance, b.BrushColor, ATones.Foreground.BorderColor);
    FPager.SetColor(b.BrushColor);
    if (IPagerQuickAccess* qat = FPager.QuickAccessToolBar())
        qat->TakeTones(b.BrushColor, ATones);
    FState.FCaptionAppearance->SetCaptionColor(b.BrushColor);
    FState.FCaptionAppearance->SetCaptionTextColor(b.TextColor);
    // The selected tab's border is given its own face colour, so no outline shows around it.
    WriteTabTones(*FState.FTabAppearance, ATones, ATones, ATones.Hover.TextColor, b.TextColor, b.BrushColor);
    WriteToolBarTones(*FState.FToolBarAppearance, b.BrushColor, ATones.Foreground.BorderColor);
    FState.FToolBarCaptionTextColor = b.TextColor;
    WriteGlowTones(*FState.FGlowButtonAppearance, b.BrushColor, ATones);
    // Only this look writes the group appearance; SetOfficeTones leaves its colours alone.
    FState.FGroupAppearance->SetColor(ATones.Selected.BrushColor);
    FState.FGroupAppearance->SetColorTo(plat::clNone);
    FState.FGroupAppearance->SetColorMirror(plat::clNone);
    FState.FGroupAppearance->SetColorMirrorTo(plat::clNone);
    FState.FGroupAppearance->SetTextColor(ATones.Selected.TextColor);
    FPager.ArrangePages();
    FPager.UpdateCaptionButtons(true);
    FPager.FormSide().UpdateMDIButtons(true);
    FPager.UpdateHelpButton();
    FPager.FormSide().UpdateExpandCollapseButton();
    // A ribbon form parent takes them too, unless it is the one handing them down.
    if (auto* form = dynamic_cast<IPagerFormTones*>(FPager.Parent()); form && !form->TonesBeingSet())
        form->TakePagerTones(ATones);
    for (int i = 0; i < FPager.DizPageCount(); ++i)
        FPager.GetDizPages(i)->ApplyColorTonesToToolBars();
    SendToShapeButton(FPager, RibbonMessages().TBSetMetro, 1);
    if (TDizPage* page = FPager.ActivePage())
        page->Invalidate();
    FSite.RelayoutForTones();
}

void TPagerToneSteps::SetOfficeTones(const TOfficeTones& ATones, TGroupStyle GroupStyle)
{
    if (ToneGuard())
        return;
    plat::TScopedRestore<bool> busy(FState.FItonesBeingSet, true);
    // Stands in for a record without application colours, so the reads below need no null test.
    static const TAppColor noApp;
    const TAppColor& app = ATones.App ? *ATones.App : noApp;
    // A working copy: hover and selected are replaced by the application's colours while
    // background, foreground and disabled stay the buttons' own. The caller's record is not
    // changed.
    TColorTones t = ATones.Buttons;
    t.Hover = { app.HoverColor(), app.HoverBorderColor(), app.HoverTextColor() };
    t.Selected = { app.SelectedColor(), app.SelectedBorderColor(), app.SelectedTextColor() };
    const TColorTones& tb = ATones.Tab;
    const TColorTones& p = ATones.Pager;
    FState.FOffice2013 = true;
    FState.FGroupStyle = GroupStyle;
    if (GroupStyle == TGroupStyle::gsOffice2013) {
        // SetMetro returns at once while the flag is set, so it is dropped first to make the whole
        // switch run again.
        FState.FMetro = false;
        SetMetro();
    } else {
        // Comes first because it turns FItones off and 3D and shadow on when leaving the flat
        // look; the lines after it then set what this style wants. FItones on with FMetro off is
        // how ClearOfficeTones later recognises this state.
        ClearMetro();
        FState.FItones = true;
        FPager.SetWin7ScenicRibbon(true);
        FState.FShow3D = false;
        FState.FShadow = false;
    }
    MakeToneAppearances();
    WritePageTones(*FState.FPageAppearance, tb.Background.BrushColor, t.Foreground.BorderColor);
    FPager.SetColor(t.Background.BrushColor);
    if (IPagerQuickAccess* qat = FPager.QuickAccessToolBar())
        qat->TakeTones(p.Background.BrushColor, t);
    FState.FCaptionAppearance->SetCaptionColor(p.Background.BrushColor);
    FState.FCaptionAppearance->SetCaptionTextColor(p.Background.TextColor);
    // ClearMetro may just have switched the round corners on again, so this has to follow the
    // branches above.
    FState.FTabRoundEdges = false;
    // The Office 2013 style marks the hot and selected tabs in the application button's colour,
    // where that reads on their faces (not on the dark faces of the Office 2016 Gray and Black looks).
    const bool accent = GroupStyle == TGroupStyle::gsOffice2013;
    // The band's top line keeps the accent, whatever the tabs' text takes.
    FState.FCaptionAppearance->SetCaptionBorderColor(accent ? app.AppButtonColor() : plat::clNone);
    // The accent is tested against the hover face, because that is what the hot text is painted
    // on.
    const plat::TColor hotText = accent
        ? AccentOr(app.AppButtonColor(), tb.Hover.TextColor, tb.Hover.BrushColor)
        : tb.Hover.TextColor;
    // The accent is tested here against the Background brush, which WriteTabTones makes the
    // selected tab's face. Office 2016 keeps its own selected text, and the remaining styles reuse
    // the hot text, which for them is the plain hover text.
    const plat::TColor selectedText = GroupStyle == TGroupStyle::gsOffice2016 ? tb.Selected.TextColor
        : accent ? AccentOr(app.AppButtonColor(), tb.Selected.TextColor, tb.Background.BrushColor)
                 : hotText;
    TColorTones row = tb;
    row.Selected.BrushColor = p.Background.BrushColor;
    WriteTabTones(*FState.FTabAppearance, row, tb, hotText, selectedText, tb.Selected.BorderColor);
    FState.FTabAppearance->SetColorHotTo(plat::clNone);
    WriteToolBarTones(*FState.FToolBarAppearance, tb.Background.BrushColor, t.Foreground.BorderColor);
    FState.FToolBarCaptionTextColor = ReadableCaptionGrey(tb.Background.BrushColor);
    TGlowButtonAppearance& g = *FState.FGlowButtonAppearance;
    WriteGlowTones(g, tb.Background.BrushColor, t);
    // Checked buttons look like selected ones. These writes must follow WriteGlowTones, which
    // begins by clearing the button's colours.
    g.SetColorChecked(t.Selected.BrushColor);
    g.SetColorCheckedTo(plat::clNone);
    g.SetColorMirrorChecked(plat::clNone);
    g.SetColorMirrorCheckedTo(plat::clNone);
    g.SetBorderColorChecked(t.Selected.BorderColor);
    FPager.ArrangePages();
    FPager.UpdateCaptionButtons(true);
    FPager.FormSide().UpdateMDIButtons(true);
    FPager.UpdateHelpButton();
    FPager.FormSide().UpdateExpandCollapseButton();
    const bool office = GroupStyle == TGroupStyle::gsOffice2013 || GroupStyle == TGroupStyle::gsOffice2016;
    if (office) {
        // This reference is to the shared record itself. It is filled before the form and the
        // toolbars are called, so they meet the new colours and not those of the previous look.
        TColorTones& metro = MetroTones();
        metro.Background = { tb.Background.BrushColor, tb.Background.BrushColor, 0 };
        metro.Hover = t.Hover;
        metro.Selected = t.Selected;
        if (auto* form = dynamic_cast<IPagerFormTones*>(FPager.Parent()); form && !form->TonesBeingSet())
            form->TakePagerOfficeTones(metro, app.AppButtonColor());
    }
    // MetroTones are the Office styles' own: under the Windows 8 style they would be another
    // look's, left over from before.
    if (office)
        for (int i = 0; i < FPager.DizPageCount(); ++i)
            FPager.GetDizPages(i)->ApplyColorTonesToToolBars();
    // Filled under every group style, and before the message below, so a shape button reading the
    // record in response finds the new colours.
    TColorTones& o = Office2013Tones();
    o.Background.BrushColor = app.AppButtonColor();
    o.Background.TextColor = app.TextColor();
    o.Hover.BrushColor = app.AppButtonHoverColor();
    o.Hover.BorderColor = app.HoverBorderColor();
    o.Selected.BrushColor = app.AppButtonColor();
    o.Selected.TextColor = app.SelectedTextColor();
    o.Selected.BorderColor = app.SelectedBorderColor();
    SendToShapeButton(FPager, RibbonMessages().TBSetOffice2013, 1);
    if (TDizPage* page = FPager.ActivePage())
        page->Invalidate();
    FSite.RelayoutForTones();
}

void TPagerToneSteps::SetMetro()
{
    // A second call must not reach the next line: it would save the glass flag already switched
    // off, and ClearMetro could no longer bring glass back.
    if (FState.FMetro)
        return;
    FState.FOldAeroVista = FState.FIsAeroVista;
    FState.FIsAeroVista = false;
    FState.FMetro = true;
    FState.FItones = true;
    FState.FTabRoundEdges = FState.FShow3D = FState.FShadow = false;
    FState.FUseCaptionLayer = false;
    FPager.SetControlStyle(FPager.ControlStyle() & ~plat::csParentBackground);
}

// Undoes SetMetro, and does nothing when the flat look is off. Only the glass flag is remembered
// from before; caption layer, corners, 3D and shadow are simply switched on. All flags are set
// before the buttons, form and toolbars are called.
void TPagerToneSteps::ClearMetro()
{
    if (!FState.FMetro)
        return;
    FState.FIsAeroVista = FState.FOldAeroVista;
    FState.FUseCaptionLayer = true;
    FState.FItones = false;
    FState.FMetro = false;
    FState.FTabRoundEdges = FState.FShow3D = FState.FShadow = true;
    if (FState.FIsAeroVista)
        FPager.SetControlStyle(FPager.ControlStyle() | plat::csParentBackground);
    FPager.UpdateCaptionButtons(true);
    FPager.FormSide().UpdateMDIButtons(false);
    FPager.UpdateHelpButton();
    FPager.FormSide().UpdateExpandCollapseButton();
    if (auto* form = dynamic_cast<IPagerFormTones*>(FPager.Parent()))
        form->LeaveTonesMode();
    for (int i = 0; i < FPager.DizPageCount(); ++i)
        FPager.GetDizPages(i)->SetToolBarGlowButtonsTransparent();
    SendToShapeButton(FPager, RibbonMessages().TBSetMetro, 0);
    FSite.RelayoutForTones();
}

void TPagerToneSteps::ClearOfficeTones()
{
    // The Windows 8 style took the tones without the flat look, so ClearMetro gives nothing back
    // for it: the tab corners, 3D and shadow and the buttons' tone text come back here.
    const bool windows8 = FState.FItones && !FState.FMetro;
    // Read before the flags are reset below. FOffice2013 alone is enough, since a ClearMetro
    // called earlier has already turned FItones off.
    const bool wasOn = FState.FOffice2013 || FState.FItones;
    FState.FOffice2013 = false;
    FState.FGroupStyle = TGroupStyle::gsClassic;
    FState.FItones = false;
    SendToShapeButton(FPager, RibbonMessages().TBSetOffice2013, 0);
    if (windows8) {
        FState.FTabRoundEdges = FState.FShow3D = FState.FShadow = true;
        for (int i = 0; i < FPager.DizPageCount(); ++i)
            FPager.GetDizPages(i)->SetToolBarGlowButtonsTransparent();
    }
    // The caption row's quick access toolbar and the tabs have their places of a look without tones.
    if (wasOn)
        FSite.RelayoutForTones();
}

void TPagerToneSteps::ApplyTonesToButton(TDizCustomGlowButton* Button) const
{
    // Does nothing until a look has been set once, as the appearance does not exist before that.
    if (!Button || !FState.FGlowButtonAppearance)
        return;
    Button->Appearance().Assign(FState.FGlowButtonAppearance.get());
    Button->SetRounded(false);
    Button->Font()->SetName(GetDefaultFontName());
}

void TPagerToneSteps::UpdateAppearance()
{
    // Without a styler the appearances keep their last colours. With one, just the page and tab
    // appearances are taken over; the other four keep what the tones wrote.
    if (!FPager.CurrentToolBarStyler())
        return;
    if (FState.FPageAppearance)
        FState.FPageAppearance->Assign(&FPager.CurrentToolBarStyler()->PageAppearance());
    if (FState.FTabAppearance)
        FState.FTabAppearance->Assign(&FPager.CurrentToolBarStyler()->TabAppearance());
}
