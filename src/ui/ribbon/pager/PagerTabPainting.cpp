// The tab row: its background and every tab in the colours of its state (selected, hot, pressed,
// focused, normal, disabled or plain), faded by the page's glow, with the group's colours, the
// squeeze separators, the 3D and shadow lines and the caption. Nothing is allocated per paint:
// a tab cut by the strip's ends is clipped, and its rounded corners keep the pixels painted
// before it (the row or group background) instead of sampling them into a buffer.

#include "ui/ribbon/pager/PagerTabs.h"

#include "ui/ribbon/drawing/RibbonText.h"
#include "ui/ribbon/drawing/VistaFace.h"
#include "ui/ribbon/pager/PagerFormSidePart.h"
#include "ui/ribbon/pager/RibbonPage.h"
#include "ui/ribbon/pager/RibbonPager.h"

#include "ui/controls/StatusPanelDrawing.h"
#include "ui/support/DrawingPrimitives.h"
#include "ui/support/ToolBarMetrics.h"

#include "platform/canvas/CanvasClip.h"
#include "platform/canvas/ImageList.h"

#include <algorithm>
#include <cmath>
#include <vector>

using plat::clNone;
using plat::TColor;
using plat::TRect;

namespace {

// The face of one tab as its state and glow leave it.
struct TTabFace {
    TColor Color = clNone, ColorTo = clNone, ColorMirror = clNone, ColorMirrorTo = clNone;
    TColor Border = clNone, Text = clNone, HighLight = clNone;
    TGDIPGradient Gradient = TGDIPGradient::ggRadial, GradientMirror = TGDIPGradient::ggRadial;
    bool Face = true;
    bool Focus = false;
    bool HoverGlow = false;
};

// Working colours a tab group may change: hot face and border, selected and hot text, selected
// and selected-hot border.
struct TTabWorking {
    TColor HC, HB, ST, HT, SB, SHB;
};

void SetFace(TTabFace& F, TColor C, TColor CTo, TColor CM, TColor CMTo, TColor Border, TGDIPGradient G,
    TGDIPGradient GM, TColor Text, TColor H)
{
    F.Color = C, F.ColorTo = CTo, F.ColorMirror = CM, F.ColorMirrorTo = CMTo, F.Border = Border;
    F.Gradient = G, F.GradientMirror = GM, F.Text = Text, F.HighLight = H;
}

// The hover fade between the hot colours and the normal ones.
void BlendHotNormal(TTabFace& F, const TCustomTabAppearance& TA, int Step)
{
    F.Color = BlendColor(TA.ColorHot(), TA.Color(), Step);
    F.ColorTo = BlendColor(TA.ColorHotTo(), TA.ColorTo(), Step);
    F.ColorMirror = BlendColor(TA.ColorMirrorHot(), TA.ColorMirror(), Step);
    F.ColorMirrorTo = BlendColor(TA.ColorMirrorHotTo(), TA.ColorMirrorTo(), Step);
    F.Border = BlendColor(TA.BorderColorHot(), TA.BorderColor(), Step);
}

// The hover fade between the hot colours and the row background B.
void BlendHotBackground(TTabFace& F, const TCustomTabAppearance& TA, const TGradientBackground& B, int Step)
{
    F.Color = BlendColor(TA.ColorHot(), B.Color(), Step);
    F.ColorTo = BlendColor(TA.ColorHotTo(), B.ColorTo() == clNone ? B.Color() : B.ColorTo(), Step);
    F.ColorMirror = BlendColor(TA.ColorMirrorHot(), B.Color(), Step);
    F.ColorMirrorTo = BlendColor(TA.ColorMirrorHotTo(), B.Color(), Step);
    F.Border = BlendColor(TA.BorderColorHot(), B.Color(), Step);
}

void Line(plat::TCanvas& C, TColor Color, int X1, int Y1, int X2, int Y2)
{
    C.Pen()->SetColor(Color);
    C.MoveTo(X1, Y1);
    C.LineTo(X2, Y2);
}

} // namespace

void TPagerTabs::SetShowNonSelectedTabs(bool Value)
{
    if (FState.FShowNonSelectedTabs == Value)
        return;
    FState.FShowNonSelectedTabs = Value;
    FPager.InvalidateTab(-1);
}

const TCustomTabAppearance& TPagerTabs::TabRowAppearance() const
{
    if (FPager.TabAppearance() && FPager.ColorTonesMode())
        return *FPager.TabAppearance();
    return FPager.CurrentToolBarStyler()->TabAppearance();
}

int TPagerTabs::FirstVisibleTab() const
{
    for (int i = 0; i < FPager.DizPageCount(); ++i)
        if (FPager.GetDizPages(i)->TabVisible())
            return i;
    return -1;
}

bool TPagerTabs::IsTabSeparatorNeeded(int Index) const
{
    return FState.FCurrentTabSpacing <= FPager.TabSettings().MinSpacing()
        && FState.FCurrentTabLeftMargin <= FPager.TabSettings().LeftMargin()
        && FState.FCurrentTabRightMargin <= FPager.TabSettings().RightMargin() && Index >= 0
        && Index < FPager.DizPageCount() && Index != FirstVisibleTab();
}

void TPagerTabs::DrawTabs(plat::TCanvas& Canvas)
{
    TRect r = GetTabsArea();
    r.Bottom = FPager.ClientRect().Bottom;
    const TCustomTabAppearance& ta0 = TabRowAppearance();
    const TGradientBackground& bg = ta0.BackGround();
    if (bg.Color() != clNone && bg.ColorTo() != clNone) {
        DrawSteppedGradient(Canvas, bg.Color(), bg.ColorTo(), bg.Steps(), r,
            bg.Direction() == TGradientDirection::gdHorizontal);
    } else if (bg.Color() != clNone) {
        Canvas.Brush()->SetColor(bg.Color());
        Canvas.FillRect(plat::Rect(r.Left, r.Top + (FPager.ColorTonesMode() ? 1 : 0), r.Right, r.Bottom));
    }
    const TDockAlign align = FPager.DockAlign();
    if (!FPager.ColorTonesMode() && FPager.Caption().Visible()
        && (align == TDockAlign::daTop || align == TDockAlign::daBottom))
        Line(Canvas, BlendColor(plat::clWhite, bg.Color(), 70), r.Left, r.Top + 1, r.Right, r.Top + 1);
    DrawTabGroups(Canvas);
    for (int i = 0; i < FPager.DizPageCount(); ++i)
        DrawTab(Canvas, i);
}

namespace {

// What the state of a tab depends on.
struct TTabStateInputs {
    const TCustomTabAppearance* TA;
    const TGradientBackground* B; // the row background the hover fades toward
    TTabWorking W;
    bool Enabled, ShowNonSelected, Selected, Hot, Pressed, Focused;
    bool Glow;
    TGlowState GlowState;
    int StepHover, StepPush;
};

TTabFace SelectedFace(const TTabStateInputs& In)
{
    const TCustomTabAppearance& ta = *In.TA;
    TTabFace f;
    SetFace(f, ta.ColorSelected(), ta.ColorSelectedTo(), ta.ColorMirrorSelected(), ta.ColorMirrorSelectedTo(),
        In.Hot ? In.W.SHB : In.W.SB, ta.GradientSelected(), ta.GradientMirrorSelected(), In.W.ST,
        In.Hot ? ta.HighLightColorSelectedHot() : ta.HighLightColor());
    if (In.Glow && In.GlowState == TGlowState::gsPush) {
        f.Color = BlendColor(f.Color, ta.ColorHot(), In.StepPush);
        f.ColorTo = BlendColor(f.ColorTo, ta.ColorHotTo(), In.StepPush);
        f.ColorMirror = BlendColor(f.ColorMirror, ta.ColorMirrorHot(), In.StepPush);
        f.ColorMirrorTo = BlendColor(f.ColorMirrorTo, ta.ColorMirrorHotTo(), In.StepPush);
        f.Border = BlendColor(f.Border, ta.BorderColorHot(), In.StepPush);
    } else if (In.Glow && In.GlowState == TGlowState::gsHover) {
        f.Border = BlendColor(ta.BorderColorSelectedHot(), ta.BorderColorSelected(), In.StepHover);
    }
    if (In.Pressed) {
        f.Border = ta.BorderColorDown();
        f.HighLight = ta.HighLightColorDown();
    }
    return f;
}

TTabFace TabStateFace(const TTabStateInputs& In)
{
    const TCustomTabAppearance& ta = *In.TA;
    const bool hoverGlow = In.Glow && In.GlowState == TGlowState::gsHover;
    TTabFace f;
    f.HighLight = ta.HighLightColor();
    if (In.Enabled || !In.ShowNonSelected) {
        if (In.Selected) {
            f = SelectedFace(In);
        } else if (In.Hot) {
            SetFace(f, In.W.HC, ta.ColorHotTo(), ta.ColorMirrorHot(), ta.ColorMirrorHotTo(), In.W.HB,
                ta.GradientHot(), ta.GradientMirrorHot(), In.W.HT, ta.HighLightColorHot());
            if (hoverGlow && In.ShowNonSelected)
                BlendHotNormal(f, ta, In.StepHover);
            else if (hoverGlow)
                BlendHotBackground(f, ta, *In.B, In.StepHover);
        } else if (In.ShowNonSelected) {
            SetFace(f, ta.Color(), ta.ColorTo(), ta.ColorMirror(), ta.ColorMirrorTo(), ta.BorderColor(),
                ta.Gradient(), ta.GradientMirror(), ta.TextColor(), ta.HighLightColor());
            if (hoverGlow)
                BlendHotNormal(f, ta, In.StepHover);
        } else {
            // No face, only the caption, unless the hover is fading out.
            f.Face = hoverGlow;
            f.Gradient = ta.GradientHot(), f.GradientMirror = ta.GradientMirrorHot();
            f.Text = In.Enabled ? ta.TextColor() : ta.TextColorDisabled();
            if (hoverGlow)
                BlendHotBackground(f, ta, *In.B, In.StepHover);
        }
    } else {
        SetFace(f, ta.ColorDisabled(), ta.ColorDisabledTo(), ta.ColorMirrorDisabled(),
            ta.ColorMirrorDisabledTo(), ta.BorderColorDisabled(), ta.GradientDisabled(),
            ta.GradientMirrorDisabled(), ta.TextColorDisabled(), ta.HighLightColor());
    }
    if (In.Focused) {
        SetFace(f, ta.ColorHot(), ta.ColorHotTo(), ta.ColorMirrorHot(), ta.ColorMirrorHotTo(),
            ta.BorderColorSelectedHot(), ta.GradientHot(), ta.GradientMirrorHot(), ta.TextColorHot(),
            ta.HighLightColorSelected());
        f.Face = true;
        f.Focus = true;
    }
    f.HoverGlow = hoverGlow;
    return f;
}

// The face, its rounded top corners keeping what lies under them, and the 3D and shadow lines.
struct TTabLines {
    bool RoundEdges, Show3D, Shadow;
    TColor ShadowColor, RowColor;
    bool OuterShadow; // not the last tab of its group
};

void PaintTabFace(plat::TCanvas& C, const TRect& T, const TTabFace& F, const TTabLines& L)
{
    const int l = T.Left, y = T.Top, r = T.Right, b = T.Bottom;
    {
        std::vector<plat::TPoint> corners;
        if (L.RoundEdges)
            corners = { { l, y }, { l + 1, y }, { l, y + 1 }, { r - 1, y }, { r - 2, y }, { r - 1, y + 1 } };
        plat::TCanvasKeptPixels kept(C, corners);
        ribbon::DrawVistaGradient(C, T, F.Color, F.ColorTo, F.ColorMirror, F.ColorMirrorTo, F.Border,
            F.Gradient, F.GradientMirror, L.RoundEdges);
    }
    if (L.Show3D)
        Line(C, BlendColor(plat::clWhite, F.Color, F.Focus || F.HoverGlow ? 20 : 50), l + 3, y + 3, r - 3,
            y + 3);
    if (L.ShadowColor != clNone && L.Shadow) {
        Line(C, L.ShadowColor, r, y + 3, r, b - 4);
        if (L.OuterShadow)
            Line(C, BlendColor(L.ShadowColor, L.RowColor, 40), r + 1, y + 4, r + 1, b - 4);
    }
    if (L.Show3D && F.HighLight != clNone) {
        Line(C, BlendColor(F.Color, F.Border, 80), l + 3, y + 1, r - 3, y + 1);
        Line(C, F.HighLight, l + 1, y + 3, l + 1, b - 5);
        Line(C, F.HighLight, r - 2, y + 3, r - 2, b - 5);
    }
}

} // namespace

void TPagerTabs::DrawTab(plat::TCanvas& Canvas, int Index)
{
    if (Index < 0 || Index >= FPager.DizPageCount() || FPager.TabSettings().Height() <= 0
        || !FPager.CurrentToolBarStyler())
        return;
    const TRect t = GetTabRect(Index), tr = GetTabsRect();
    if ((t.Left == -1 && t.Right == -1) || t.Right < tr.Left || t.Left > tr.Right)
        return;
    const int g = TabGroupOfTab(Index);
    TTabGroupItem* group = g >= 0 ? FPager.TabGroups().Items(g) : nullptr;
    TDizPage* page = FPager.GetDizPages(Index);
    TCustomZuzAdirAdoStyler& styler = *FPager.CurrentToolBarStyler();
    TCustomTabAppearance& styled = styler.TabAppearance();
    const bool tones = FPager.ColorTonesMode();
    const bool own = FPager.TabAppearance() && tones && styled.SystemFont();
    const TCustomTabAppearance* ta = own ? FPager.TabAppearance() : &styled;
    // A tab cut by either end of the strip is painted only inside it.
    const bool cut = t.Left < tr.Left || t.Right > tr.Right;
    plat::TCanvasClip clip(Canvas,
        cut ? plat::Rect(std::max(t.Left, tr.Left), t.Top, std::min(t.Right, tr.Right), t.Bottom)
            : FPager.ClientRect());

    TTabWorking w { ta->ColorHot(), ta->BorderColorHot(), ta->TextColorSelected(), ta->TextColorHot(),
        ta->BorderColorSelected(), ta->BorderColorSelectedHot() };
    // A grouped tab of the Office styles stands on its group's face: its caption takes the group's
    // colour where that reads better there than the tab row's text colour.
    TColor groupText = clNone;
    if (group) {
        TGroupAppearance& ga
            = group->DefaultAppearance() ? styler.GroupAppearance() : group->GroupAppearance();
        switch (FPager.GroupStyle()) {
        case TGroupStyle::gsClassic:
            ta = &ga.TabAppearance();
            break;
        case TGroupStyle::gsWindows8:
            w.SB = w.SHB = ga.Color();
            break;
        case TGroupStyle::gsOffice2013:
        case TGroupStyle::gsOffice2016:
            w.ST = w.HT = ga.Color();
            w.HC = w.HB = ga.Background();
            if (ContrastRatio(ga.Color(), ga.Background()) > ContrastRatio(ta->TextColor(), ga.Background()))
                groupText = ga.Color();
            break;
        }
    }
    if (IsTabSeparatorNeeded(Index) && !cut) {
        const TCustomTabAppearance& sa = FPager.TabAppearance() && tones ? *ta : styled;
        DrawSteppedGradient(Canvas, BlendColor(sa.BackGround().Color(), sa.BorderColorSelected(), 60),
            sa.BorderColorSelected(), 40, plat::Rect(t.Left - 2, t.Top + 1, t.Left - 1, t.Bottom), false);
    }
    // A collapsed ribbon's active tab shows selected only while its floating ribbon shows.
    const bool floatingRibbon = FPager.FormSide().IsFloatingRibbonShowing();
    const TTabStateInputs in { ta, &TabRowAppearance().BackGround(), w, page->TabEnabled(),
        FState.FShowNonSelectedTabs,
        Index == FState.FActivePageIndex && (FPager.Expanded() || floatingRibbon),
        FState.FHotPageIndex == Index, FState.FDownPageIndex == Index && !FPager.ComponentState().csDesigning,
        FPager.Focused() && Index == FState.FActivePageIndex, page->GlowTimer() != nullptr, page->GlowState(),
        page->StepHover(), page->StepPush() };
    TTabFace f = TabStateFace(in);
    if (groupText != clNone && in.Enabled && !in.Selected && !in.Hot && !in.Focused)
        f.Text = groupText;
    if (f.Face) {
        const TTabLines lines { FPager.TabRoundEdges(), FPager.Show3D(), FPager.ShowShadow(),
            styled.ShadowColor(), styled.BackGround().Color(), !(group && group->TabIndexEnd() <= Index) };
        PaintTabFace(Canvas, t, f, lines);
    }
    TRect x = plat::Rect(t.Left + FState.FCurrentTabLeftMargin, t.Top, t.Right - 2, t.Bottom);
    if (group)
        x.Left = t.Left + FState.FCurrentGroupTabLeftMargin + group->FTabCurrentExtraXMargin;
    bool grey = false;
    if (plat::TCustomImageList* images = TabImageList(page, grey)) {
        plat::TCanvasClip imageClip(
            Canvas, plat::Rect(std::max(t.Left, tr.Left), t.Top, std::min(t.Right, tr.Right), t.Bottom));
        images->Draw(
            Canvas, x.Left, t.Top + (t.Bottom - t.Top - images->Height()) / 2, page->ImageIndex(), !grey);
        x.Left += images->Width() + 2;
    }
    // The font: the tones' own tab font at its design size, else the styler's; both scaled.
    plat::TFont& font = FTabFont;
    font.Assign(own ? ta->Font() : styled.Font());
    font.SetSize(static_cast<int>(std::lround(font.Size() * static_cast<double>(RibbonDPIScale()))));
    font.SetColor(f.Text);
    // The caption is laid out at its measured width and cut at the tab's end (and the strip's):
    // a squeezed tab shows the start of its caption, never a wrapped one.
    const TRect text = plat::Rect(x.Left, x.Top,
        std::max(x.Right, x.Left + page->TabRealClientWidth() + FState.FCurrentTabRightMargin), x.Bottom);
    plat::TCanvasClip textClip(Canvas,
        plat::Rect(std::max(x.Left, cut ? tr.Left : x.Left), x.Top,
            std::min(x.Right, cut ? tr.Right : x.Right), x.Bottom));
    ribbon::DrawGlassText(Canvas, plat::TAlignment::taLeftJustify, text, page->Caption(), page->WideCaption(),
        font, page->Enabled(), true, FPager.AntiAlias(), Index == FState.FActivePageIndex, clNone, false);
}
