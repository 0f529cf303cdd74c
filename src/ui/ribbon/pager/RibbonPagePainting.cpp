// A ribbon page's painting: its framed background in the pager's or the styler's page colours
// (a tab group's own colours on its active page), the shadow and highlight lines, the join with
// the active tab, the rounded corners that show the pager, and the branding picture. The
// background goes through a bitmap the page keeps, so its toolbars can read the page's pixels
// for their own rounded corners.

#include "ui/ribbon/drawing/RibbonDrawing.h"
#include "ui/ribbon/drawing/VistaFace.h"
#include "ui/ribbon/pager/RibbonPage.h"
#include "ui/ribbon/pager/RibbonPager.h"
#include "ui/ribbon/toolbar/CustomToolBar.h"
#include "ui/ribbon/unit/RibbonUnit.h"

#include "ui/controls/StatusPanelDrawing.h"
#include "ui/foundation/DizGDIP.h"
#include "ui/menus_styles/RibbonAppearance.h"
#include "ui/menus_styles/ToolBarStyler.h"

#include "platform/canvas/CanvasClip.h"

#include <vector>

using plat::clNone;
using plat::TColor;
using plat::TRect;

// The colours the page's painting steps share.
struct TPageColours {
    // PaintPageBackground sets Color0 on every paint and replaces BorderC and ShadowC on a group
    // page, so steps that read these three run after it.
    TColor Color0 = clNone, BorderC = clNone, ShadowC = clNone;
    // Borrowed from the pager or the styler for the length of one paint.
    const TVistaBackground* P = nullptr;
    TColor HighLight = clNone;
    // Null for a page in no tab group. GroupPage is true only when this is set, so group painting
    // uses it unchecked.
    TGroupAppearance* GA = nullptr; // the group's look on its active page
    bool GroupPage = false;
};

namespace {

void Line(plat::TCanvas& C, TColor Color, int X1, int Y1, int X2, int Y2)
{
    C.Pen()->SetColor(Color);
    C.MoveTo(X1, Y1);
    C.LineTo(X2, Y2);
}

} // namespace

// Reads the kept bitmap, which holds only what PaintPageBackground drew: the page lines, the tab
// join and the branding picture go straight to the page's canvas and don't show here. The bounds
// are the bitmap's, which Paint sizes.
plat::TColor TDizPage::BackgroundPixel(plat::TPoint P)
{
    if (P.X < 0 || P.Y < 0 || P.X >= FBackground.Width() || P.Y >= FBackground.Height())
        return clNone;
    return FBackground.Canvas()->Pixel(P.X, P.Y);
}

void TDizPage::Paint()
{
    TZuzAdirAdoPager* pager = FZuzAdirAdoPager;
    // The painting steps below use the pager and its styler without checking them again, so this
    // test guards them all. Nothing is painted between BeginUpdate and EndUpdate.
    if (!pager || !pager->CurrentToolBarStyler() || FUpdateCount > 0)
        return;
    TCustomZuzAdirAdoStyler& styler = *pager->CurrentToolBarStyler();
    const bool tones = pager->ColorTonesMode();
    TPageColours c;
    TVistaPageBackground& stylerPage = styler.PageAppearance();
    // Both appearances are required, because the background comes from one and the border colour
    // from the other.
    const bool own = tones && pager->PageAppearance() && pager->TabAppearance();
    c.P = own ? static_cast<const TVistaBackground*>(pager->PageAppearance()) : &stylerPage;
    // A plain TVistaBackground has no shadow or highlight colours; clNone then makes
    // PaintPageLines leave those lines out.
    const auto* pageBackground = dynamic_cast<const TVistaPageBackground*>(c.P);
    c.ShadowC = pageBackground ? pageBackground->ShadowColor() : clNone;
    c.HighLight = pageBackground ? pageBackground->HighLightColor() : clNone;
    c.BorderC = own ? pager->TabAppearance()->BorderColor() : styler.TabAppearance().BorderColor();
    if (c.P->Color() != Color())
        SetColor(c.P->Color());
    const int index = pager->IndexOfPage(this);
    const int group = pager->TabGroupOfTab(index);
    // The index test keeps an unlisted page, with a negative index, from matching a negative
    // ActivePageIndex.
    const bool active = index >= 0 && index == pager->ActivePageIndex();
    if (group >= 0) {
        TTabGroupItem& item = *pager->TabGroups().Items(group);
        c.GA = item.DefaultAppearance() ? &styler.GroupAppearance() : &item.GroupAppearance();
        // Only the classic style recolours the whole page; with gsWindows8 the active page keeps
        // its normal background and gets one line in the group's colour at the top.
        c.GroupPage = active && pager->GroupStyle() == TGroupStyle::gsClassic;
    }
    const TRect r = ClientRect();
    if (FBackground.Width() != r.Right || FBackground.Height() != r.Bottom)
        FBackground.SetSize(r.Right, r.Bottom);
    plat::TCanvas& canvas = *Canvas();
    const bool corners = active && styler.RoundEdges() && !tones && !pager->Win7ScenicRibbon();
    const int w = r.Right, h = r.Bottom;
    // Three pixels at each corner, in an L shape. For a 200 x 90 page the bottom right ones are
    // (199,89), (198,89) and (199,88).
    const std::vector<plat::TPoint> kept = corners
        ? std::vector<plat::TPoint> { { 0, 0 }, { 1, 0 }, { 0, 1 }, { 0, h - 1 }, { 1, h - 1 }, { 0, h - 2 },
              { w - 1, 0 }, { w - 2, 0 }, { w - 1, 1 }, { w - 1, h - 1 }, { w - 2, h - 1 }, { w - 1, h - 2 } }
        : std::vector<plat::TPoint> {};
    {
        // Lives to the end of this block, so it spans the background, the lines and the tab join,
        // but not the branding picture.
        plat::TCanvasKeptPixels keep(canvas, kept);
        // Goes first: it fills in the colours in c that the following steps draw with.
        PaintPageBackground(*FBackground.Canvas(), c, active && group >= 0);
        canvas.Draw(0, 0, &FBackground);
        if (!c.GroupPage && !tones)
            PaintPageLines(canvas, c);
        if (active)
            PaintTabJoin(canvas, c);
        if (pager->Win7ScenicRibbon() && pager->UseGlassTabs(false) && pager->IsAeroVista()) {
            // The three bottom rows, 87 to 89 on a page 90 high, are drawn over the finished
            // background.
            Line(canvas, c.BorderC, 0, h - 3, w, h - 3);
            Line(canvas, BlendColor(c.ShadowC, c.Color0, 70), 0, h - 2, w, h - 2);
            Line(canvas, BlendColor(c.ShadowC, c.Color0, 50), 0, h - 1, w, h - 1);
        }
    }
    PaintBrandingPicture(canvas);
}

void TDizPage::PaintPageBackground(plat::TCanvas& Canvas, TPageColours& C, bool ActiveInGroup)
{
    TZuzAdirAdoPager& pager = *FZuzAdirAdoPager;
    TCustomZuzAdirAdoStyler& styler = *pager.CurrentToolBarStyler();
    const TRect b = plat::Rect(0, 0, FBackground.Width(), FBackground.Height());
    if (C.GroupPage) {
        const TVistaPageBackground& pb = C.GA->PageAppearance();
        C.Color0 = pb.Color();
        C.BorderC = C.GA->BorderColor();
        C.ShadowC = pb.ShadowColor();
        const bool scenic = pager.Win7ScenicRibbon();
        Canvas.Brush()->SetColor(pager.Color());
        Canvas.FillRect(b);
        // The pager's colour filled in above remains visible wherever the rounded shape leaves the
        // corners open.
        ribbon::DrawVistaGradient(Canvas, b, pb.Color(), pb.ColorTo(), pb.ColorMirror(), pb.ColorMirrorTo(),
            pb.BorderColor(), pb.Gradient(), pb.GradientMirror(), !scenic && styler.RoundEdges());
        if (scenic)
            Line(Canvas, C.GA->BorderColor(), 0, 0, b.Right, 0);
        return;
    }
    const TVistaBackground& p = *C.P;
    C.Color0 = p.Color();
    if (pager.ColorTonesMode()) {
        // Drawn with no border and square corners; the two pen lines below then edge only the top
        // and bottom, leaving the sides open.
        ribbon::DrawFramedBackground(
            Canvas, b, 22, p.Color(), p.ColorTo(), p.ColorMirror(), p.ColorMirrorTo(), clNone, 0);
        TGPGraphics graphics(Canvas.Handle());
        graphics.SetSmoothingMode(plat::gdip::SmoothingModeAntiAlias);
        TGPPen pen(ColorToArgb(p.BorderColor()), 1.0f);
        graphics.DrawLine(&pen, 0, b.Bottom - 1, b.Right, b.Bottom - 1);
        graphics.DrawLine(&pen, 0, 0, b.Right, 0);
    } else {
        // The frame's rounded corners leave the pager's ground, which the page's own corner
        // pixels show anyway.
        Canvas.Brush()->SetColor(pager.Color());
        Canvas.FillRect(b);
        ribbon::DrawFramedBackground(Canvas, b, 22, p.Color(), p.ColorTo(), p.ColorMirror(),
            p.ColorMirrorTo(), p.BorderColor(), GetFrameCornerRadius());
    }
    if (ActiveInGroup && pager.GroupStyle() == TGroupStyle::gsWindows8 && C.GA)
        Line(Canvas, C.GA->BorderColor(), 0, 0, b.Right, 0);
}

void TDizPage::PaintPageLines(plat::TCanvas& Canvas, const TPageColours& C)
{
    TZuzAdirAdoPager& pager = *FZuzAdirAdoPager;
    const TRect r = ClientRect();
    // On a 200 x 90 page the shadow takes row 89 between x 2 and 198, and the bottom highlight
    // further down runs just above it on row 88.
    if (!(pager.IsAeroVista() && pager.UseGlassTabs(true)) && C.ShadowC != clNone)
        Line(Canvas, C.ShadowC, r.Left + 2, r.Bottom - 1, r.Right - 2, r.Bottom - 1);
    if (pager.Win7ScenicRibbon() || C.HighLight == clNone)
        return;
    // The side highlights start 10 pixels down, one pixel in from each edge.
    Line(Canvas, C.HighLight, r.Left + 1, r.Top + 10, r.Left + 1, r.Bottom - 2);
    Line(Canvas, C.HighLight, r.Right - 2, r.Top + 10, r.Right - 2, r.Bottom - 2);
    Line(Canvas, C.HighLight, r.Left + 3, r.Bottom - 2, r.Right - 2, r.Bottom - 2);
}

void TDizPage::PaintTabJoin(plat::TCanvas& Canvas, const TPageColours& C)
{
    TZuzAdirAdoPager& pager = *FZuzAdirAdoPager;
    TRect tr = pager.GetVisibleTabRect(pager.IndexOfPage(this));
    if ((pager.DockAlign() != TDockAlign::daTop && pager.DockAlign() != TDockAlign::daBottom) || tr.Left <= 0
        || tr.Right <= 0)
        return;
    // The application menu's frame, when shown, keeps the border under the tab.
    if (pager.TabSettings().Height() > 0) {
        // The tab's rectangle is in pager pixels, so it is shifted into the page's. A tab from 60
        // to 130 with a border margin of 2 and a left margin of 3 gives a line from 55 to 125 on
        // the page's top row, in the page's own colour, which opens the border towards the tab.
        const int shift = GetBorderMargin() + pager.PageLeftMargin();
        Line(Canvas, C.Color0, tr.Left - shift, 0, tr.Right - shift, 0);
    }
}

void TDizPage::PaintBrandingPicture(plat::TCanvas& Canvas)
{
    TDizGPPicture& picture = FZuzAdirAdoPager->BrandingPicture();
    if (picture.Empty())
        return;
    const TRect r = ClientRect();
    // The space above the picture is also used to its right. A 100 x 50 picture on a 600 x 90 page
    // gets y = 20 and x = 600 - 100 - 20 = 480.
    const int y = (r.Bottom - picture.Height()) / 2;
    const int x = r.Right - picture.Width() - y;
    // The last toolbar in list order marks where the groups end. With the picture at x = 480, an
    // end of 479 still shows it and 480 drops it; a page without toolbars counts as ending at 0.
    TDizCustomToolBar* last = FZuzAdirAdos->Count() > 0 ? ZuzAdirAdos(FZuzAdirAdos->Count() - 1) : nullptr;
    const int barsEnd = last ? last->Left() + last->Width() : 0;
    if (barsEnd >= x)
        return;
    TGPGraphics graphics(Canvas.Handle());
    picture.DrawImage(&graphics, x, y);
}
