// The tab-group headers: each group's band in the caption area above its tabs, in the group's
// colours and shape for the pager's group style, its edge strips down the tab row and its caption.
// While the tabs are scrolled the headers would not line up with their tabs, so only the lower
// edge strips of the classic shapes are painted then.

#include "ui/ribbon/pager/PagerTabs.h"

#include "ui/ribbon/drawing/RibbonDrawing.h"
#include "ui/ribbon/drawing/RibbonText.h"
#include "ui/ribbon/drawing/VistaFace.h"
#include "ui/ribbon/pager/RibbonPager.h"

#include "ui/controls/StatusPanelDrawing.h"
#include "ui/support/DrawingPrimitives.h"

#include "platform/canvas/ImageList.h"

#include <algorithm>

using plat::clNone;
using plat::TColor;
using plat::TRect;

namespace {

// Paints the tab-group headers in one pass over the groups. For each group DrawTabGroups picks an
// appearance, copies its colours, and lets DrawTabGroupFace and then DrawTabGroupEdges paint the
// band before the picture and caption go on top. Two rectangles travel through these steps: G, the
// group's whole area, and R, the part above the tabs, which the face step narrows for those after
// it.
constexpr unsigned kGroupCaptionFormat = 16420; // single line, vertically centred, path ellipsis
constexpr int kEdgeBands = 40;

} // namespace

// A working copy of one group's colours, so that DrawTabGroups can replace some of them for the
// Office and Windows 8 styles without changing an appearance other groups may share.
struct TTabGroupColours {
    TColor C1, C2, C3, C4, Text;
};

namespace {

// Upper stands in for C1, which lets the Office styles paint two bands in different colours from
// the same set.
void FaceIn(
    plat::TCanvas& Canvas, const TRect& R, const TTabGroupColours& C, TColor Upper, const TGroupAppearance& P)
{
    ribbon::DrawVistaGradient(
        Canvas, R, Upper, C.C2, C.C3, C.C4, clNone, P.Gradient(), P.GradientMirror(), false);
}

// One pixel wide. The height check matters because callers subtract a fixed amount from the
// bottom, which can leave nothing to fill in a low tab row.
void AlphaStrip(plat::TCanvas& Canvas, int X, int Top, int Bottom, TColor Color, int AlphaBottom)
{
    if (Bottom > Top)
        ribbon::FillAlphaGradient(
            Canvas.Handle(), plat::Rect(X, Top, X + 1, Bottom), Color, 255, AlphaBottom);
}

} // namespace

// A group with its own appearance keeps it in every style. A default one takes the pager's in
// tones mode, except in the two Office styles, and otherwise the styler's, so a styler must be
// present; DrawTabGroups checks that before it calls.
TGroupAppearance& TPagerTabs::TabGroupPaintAppearance(TTabGroupItem& Group)
{
    if (!Group.DefaultAppearance())
        return Group.GroupAppearance();
    const TGroupStyle style = FPager.GroupStyle();
    if (FPager.ColorTonesMode() && style != TGroupStyle::gsOffice2013 && style != TGroupStyle::gsOffice2016
        && FPager.GroupAppearance())
        return *FPager.GroupAppearance();
    return FPager.CurrentToolBarStyler()->GroupAppearance();
}

void TPagerTabs::DrawTabGroups(plat::TCanvas& Canvas)
{
    if (FPager.HideState() || !FPager.CurrentToolBarStyler())
        return;
    const TCustomTabAppearance& a = TabRowAppearance();
    const TGroupStyle style = FPager.GroupStyle();
    const bool office = style == TGroupStyle::gsOffice2013 || style == TGroupStyle::gsOffice2016;
    const bool win8 = style == TGroupStyle::gsWindows8;
    const bool scrolled = FPager.TabScroller().Position() > 0;
    const int tabsTop = GetTabsArea().Top;
    TTabGroups& groups = FPager.TabGroups();
    plat::TCustomImageList* const normalImages = FPager.Images();
    plat::TCustomImageList* const disabledImages = FPager.DisabledImages();
    const bool enabled = FPager.Enabled();
    for (int g = 0; g < groups.Count(); ++g) {
        TTabGroupItem& item = *groups.Items(g);
        bool captionShown = true, wholeShown = true;
        TRect G;
        GetTabGroupRect(g, captionShown, G, wholeShown);
        if (win8)
            G.Left -= 1;
        if (G.Left == -1 || G.Right == -1)
            continue;
        const TGroupAppearance& P = TabGroupPaintAppearance(item);
        TTabGroupColours c { P.Color(), P.ColorTo(), P.ColorMirror(), P.ColorMirrorTo(), P.TextColor() };
        // With these three set to none, only C1 and the appearance's background colour the Office
        // bands. A default group also writes its caption in the accent colour.
        if (office) {
            c.C2 = c.C3 = c.C4 = clNone;
            if (item.DefaultAppearance())
                c.Text = P.Color();
        } else if (win8) {
            c.Text = plat::clBlack;
        }
        TRect R = G;
        R.Bottom = tabsTop + (win8 ? 2 : 0);
        // The face must come before the edges and the caption: it moves R's top, and in the Office
        // styles its bottom too, and both later steps measure from the result.
        DrawTabGroupFace(Canvas, G, R, c, P, scrolled);
        DrawTabGroupEdges(Canvas, G, R, c, P, a.BackGround().Color(), scrolled, wholeShown);
        if (FPager.IsAeroVista() || scrolled)
            continue;
        TRect T = R;
        T.Left = R.Left + 3;
        plat::TAlignment align = item.CaptionAlignment();
        // The caption colour is set on this font after the copy, so the appearance's own font
        // keeps its colour.
        plat::TFont& font = FGroupFont;
        font.Assign(P.Font());
        font.SetColor(c.Text);
        const std::string& caption = item.WideCaption().empty() ? item.Caption() : item.WideCaption();
        if (item.ImageIndex() >= 0 && (normalImages || disabledImages)) {
            // A disabled pager falls back to the normal images when it has no disabled ones. An
            // enabled pager with only disabled images gets no picture, and the caption keeps its
            // alignment.
            plat::TCustomImageList* images
                = enabled ? normalImages : (disabledImages ? disabledImages : normalImages);
            if (images) {
                Canvas.Font()->Assign(font);
                // One pixel per byte of the caption is added to the measured width as slack.
                const int textW = Canvas.TextWidth(caption) + static_cast<int>(caption.size());
                const int iw = images->Width();
                // Picture and text are placed as one block. With R from 100 to 300, a picture 16
                // wide and a text width of 80, centring gives x = 100 + (200 - 99) / 2 = 150 and
                // the text starts at 169; right alignment gives 198 and 217. The clamp below keeps
                // a block too wide for the band from starting left of it.
                int x = align == plat::TAlignment::taLeftJustify ? T.Left
                    : align == plat::TAlignment::taRightJustify
                    ? R.Right - iw - textW - 6
                    : R.Left + (R.Right - R.Left - (iw + textW + 3)) / 2;
                x = std::max(x, static_cast<int>(T.Left));
                // Pictures from the disabled list are drawn as enabled, since they already carry
                // that look; normal ones standing in for them are drawn disabled.
                images->Draw(Canvas, x, R.Top + (R.Bottom - R.Top - images->Height()) / 2, item.ImageIndex(),
                    enabled || disabledImages);
                T.Left = x + iw + 3;
                align = plat::TAlignment::taLeftJustify;
            }
        }
        Canvas.Brush()->SetStyle(plat::TBrushStyle::bsClear);
        ribbon::DrawCaptionText(
            Canvas, align, kGroupCaptionFormat, T, caption, font, enabled, true, FPager.AntiAlias(), false);
    }
}

void TPagerTabs::DrawTabGroupFace(plat::TCanvas& Canvas, const TRect& G, TRect& R, const TTabGroupColours& C,
    const TGroupAppearance& P, bool Scrolled)
{
    const TGroupStyle style = FPager.GroupStyle();
    if (style == TGroupStyle::gsOffice2013 || style == TGroupStyle::gsOffice2016) {
        // The accent fills rows 1 to 3 and the background runs from row 4 down through the tab
        // row. R then becomes the caption's area: with the tabs at 30 it spans 4 to 32.
        FaceIn(Canvas, plat::Rect(G.Left, 1, G.Right, 4), C, C.C1, P);
        FaceIn(Canvas, plat::Rect(G.Left, 4, G.Right, G.Bottom), C, P.Background(), P);
        R.Top = 4;
        R.Bottom = GetTabsArea().Top + 2;
    } else if (FPager.IsAeroVista()) {
        R.Top += 8;
    } else {
        R.Top += style == TGroupStyle::gsWindows8 ? 4 : 8;
        if (!Scrolled)
            FaceIn(Canvas, R, C, C.C1, P);
    }
}

void TPagerTabs::DrawTabGroupEdges(plat::TCanvas& Canvas, const TRect& G, const TRect& R,
    const TTabGroupColours& C, const TGroupAppearance& P, TColor RowColor, bool Scrolled, bool WholeShown)
{
    const TGroupStyle style = FPager.GroupStyle();
    const bool win8 = style == TGroupStyle::gsWindows8;
    if ((FPager.UseGlassTabs(false) && FPager.IsAeroVista()) || win8) {
        if (Scrolled)
            return;
        if (!win8)
            ribbon::FillAlphaGradient(
                Canvas.Handle(), plat::Rect(G.Left, R.Bottom, G.Right, G.Bottom - 20), C.C4, 90, 1);
        // Each side gets a pale outer column and a border-coloured one just inside it. The right
        // pale column stands at G.Right, one pixel beyond the group's area.
        const TColor pale = BlendColor(C.C4, plat::clWhite, 20);
        AlphaStrip(Canvas, G.Left, R.Bottom, G.Bottom - 8, pale, 1);
        AlphaStrip(Canvas, G.Left + 1, R.Bottom, G.Bottom - 8, P.BorderColor(), 50);
        AlphaStrip(Canvas, G.Right, R.Bottom, G.Bottom - 8, pale, 1);
        AlphaStrip(Canvas, G.Right - 1, R.Bottom, G.Bottom - 8, P.BorderColor(), 50);
        return;
    }
    if (!Scrolled) {
        Canvas.Pen()->SetColor(BlendColor(C.C4, plat::clBlack, 80));
        if (style == TGroupStyle::gsClassic) {
            Canvas.MoveTo(G.Left, R.Bottom);
            Canvas.LineTo(G.Right, R.Bottom);
            const TColor from = FPager.CurrentToolBarStyler()->PagerCaption().Color();
            DrawSteppedGradient(Canvas, from, P.BorderColor(), kEdgeBands,
                plat::Rect(G.Left, G.Top + 6, G.Left + 1, R.Bottom + 1), false);
            DrawSteppedGradient(Canvas, from, P.BorderColor(), kEdgeBands,
                plat::Rect(G.Right - 1, G.Top + 6, G.Right, R.Bottom + 2), false);
        }
    }
    // These strips run down beside the tabs, fading from the border colour into the row's, and are
    // also painted while scrolled. The right one is left out when the group is not wholly shown,
    // as its end is then not the group's real edge.
    if ((!FPager.Win7ScenicRibbon() || FPager.TabScroller().Max() < 1) && !FPager.Office2013()) {
        DrawSteppedGradient(Canvas, P.BorderColor(), RowColor, kEdgeBands,
            plat::Rect(G.Left, R.Bottom, G.Left + 1, G.Bottom), false);
        if (WholeShown)
            DrawSteppedGradient(Canvas, P.BorderColor(), RowColor, kEdgeBands,
                plat::Rect(G.Right - 1, R.Bottom, G.Right, G.Bottom), false);
    }
}
