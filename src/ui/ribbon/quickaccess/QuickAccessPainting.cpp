// The quick access toolbar's looks: the Office 2013 separator lines, the glass caption, the
// full-size strip below the ribbon and the capsule in the caption band. The toolbar lets the
// pager's own painting show beneath it (its parent background), so the capsule is drawn straight
// over the caption band.
#include "ui/ribbon/quickaccess/QuickAccessPainting.h"

#include "ui/ribbon/drawing/KeptObjects.h"
#include "ui/ribbon/drawing/RibbonDrawing.h"
#include "ui/ribbon/pager/RibbonPager.h"
#include "ui/ribbon/quickaccess/QuickAccessToolBar.h"
#include "ui/ribbon/quickaccess/VistaButton.h"

#include "ui/controls/StatusPanelDrawing.h"
#include "ui/foundation/DizGDIP.h"
#include "ui/foundation/GPColor.h"
#include "ui/menus_styles/ToolBarStyler.h"
#include "ui/support/DrawingPrimitives.h"
#include "ui/support/ToolBarMetrics.h"

#include <cmath>
#include <memory>

using namespace plat;

namespace {

float F(int V)
{
    return static_cast<float>(V);
}

void Line(TCanvas& Canvas, int X1, int Y1, int X2, int Y2)
{
    Canvas.MoveTo(X1, Y1);
    Canvas.LineTo(X2, Y2);
}

// An ellipse outline as the capsule's clip takes it: an arc over the whole turn, closed.
void AddEllipseArc(TGPGraphicsPath& Path, int X, int Y, int W, int H, float Start)
{
    Path.AddArc(F(X), F(Y), F(W), F(H), Start, 360);
    Path.CloseFigure();
}

} // namespace

TQuickAccessPainting::TQuickAccessPainting(TDizCustomQuickAccessToolBar& Bar)
    : FBar(Bar)
{
}

void TQuickAccessPainting::Paint(TCanvas& Canvas)
{
    // The order of the tests matters: the Office 2013 look wins over glass, and glass gives way to
    // the strip at full size. The last two looks read their colors from the styler, so they need a
    // pager that has one.
    if (FBar.IsOffice2013Look()) {
        Office2013(Canvas);
        return;
    }
    if (FBar.IsAeroVista() && !FBar.FullSize()) {
        Glass();
        return;
    }
    TZuzAdirAdoPager* pager = FBar.Pager();
    if (!pager || FBar.UpdateCount() >= 1 || !pager->CurrentToolBarStyler())
        return;
    TCustomZuzAdirAdoStyler& styler = *pager->CurrentToolBarStyler();
    if (FBar.FullSize())
        FullSize(Canvas, styler.QATAppearance());
    else
        Capsule(Canvas, styler);
}

void TQuickAccessPainting::Office2013(TCanvas& Canvas)
{
    Canvas.Brush()->SetColor(FBar.Color());
    Canvas.FillRect(FBar.ClientRect());
    TRect r = FBar.GetInnerRect();
    // The inner rectangle starts below the top edge to suit the controls; the separators are
    // measured from the toolbar's own top.
    r.Top = 0;
    r.Bottom -= 1;
    r.Right -= FBar.ButtonWidth() + 2;
    Canvas.Pen()->SetWidth(1);
    Canvas.Pen()->SetColor(0x808080);
    // The line falls between the application button and the first control. At scale 1, in the
    // caption band, it stands at -1 + 22 = 21, with the button ending at 16 and the first control
    // starting at 27.
    const int x = r.Left + static_cast<int>(std::nearbyint(22 * static_cast<double>(RibbonDPIScale())));
    Line(Canvas, x, r.Top + 7, x, r.Bottom - 4);
    // This counts all children, the toolbar's own buttons included, not just the controls in the
    // row.
    if (FBar.ControlCount() > 2) {
        Canvas.Pen()->SetColor(0xC0C0C0);
        Line(Canvas, r.Right - 3, r.Top + 7, r.Right - 3, r.Bottom - 4);
    }
}

void TQuickAccessPainting::Glass()
{
    TRect r = FBar.GetInnerRect();
    r.Top = 0;
    r.Bottom -= 1;
    // Without the scenic flag, GetInnerRect has already left the button's width out.
    if (GetScenicRibbonFlag())
        r.Right -= FBar.ButtonWidth() + 2;
    ribbon::DrawGlowCaptionText(&FBar, "", FBar.ClientRect(), FBar.CtrlList().Count() > 0, r, clNone,
        GetGlassTabsFlag() && GetScenicRibbonFlag());
    // The small buttons and the toolbar buttons paint themselves as children here; the
    // reference child that refreshes the glass exists only with a glass frame.
    FRef = !FRef;
}

void TQuickAccessPainting::FullSize(TCanvas& Canvas, const TQATAppearance& Q)
{
    const TRect r = FBar.GetInnerRect();
    Canvas.Brush()->SetColor(Q.FullSizeColor());
    Canvas.Pen()->SetWidth(1);
    Canvas.Pen()->SetColor(Q.BorderColor());
    // With no second color the strip is a plain filled rectangle framed in BorderColor, and the
    // finer border below is skipped.
    if (Q.FullSizeColorTo() == clNone) {
        Canvas.Rectangle(r);
        return;
    }
    DrawSteppedGradient(Canvas, Q.FullSizeColor(), Q.FullSizeColorTo(), 80, r, false);
    const int L = r.Left, T = r.Top, Rt = r.Right, B = r.Bottom;
    const bool scenic = GetScenicRibbonFlag();
    Canvas.Pen()->SetColor(Q.FullSizeBorderColor());
    if (scenic) {
        Line(Canvas, L, T, Rt, T);
        Line(Canvas, Rt, T + 1, Rt, B - 2);
        Line(Canvas, L, B - 2, Rt, B - 2);
    } else {
        // The top and bottom lines start one pixel in and stop one short, which leaves the corners
        // out and makes the strip look slightly rounded.
        Line(Canvas, L + 1, T, Rt - 1, T);
        Line(Canvas, Rt - 1, T + 1, Rt - 1, B - 2);
        Line(Canvas, L + 1, B - 2, Rt - 1, B - 2);
    }
    Line(Canvas, L, T + 1, L, B - 2);
    // A lighter line goes with the border: one pixel below it at the top, and below it again at
    // the bottom. For a strip from 0 to 30 the bottom border is at 28 and the light line at 29.
    Canvas.Pen()->SetColor(BlendColor(clWhite, Q.FullSizeColor(), 50));
    if (scenic) {
        Line(Canvas, L, T + 1, Rt, T + 1);
        Line(Canvas, Rt, T, Rt, B - 1);
        Line(Canvas, L, B - 1, Rt, B - 1);
        Line(Canvas, L, T + 1, L, B - 2);
    } else {
        Line(Canvas, L + 1, T + 1, Rt - 1, T + 1);
        Line(Canvas, Rt, T, Rt, B - 1);
        Line(Canvas, L + 1, B - 1, Rt, B - 1);
        Line(Canvas, L + 1, T + 1, L + 1, B - 2);
    }
}

void TQuickAccessPainting::Capsule(TCanvas& Canvas, TCustomZuzAdirAdoStyler& Styler)
{
    const TQATAppearance& q = Styler.QATAppearance();
    const int H = FBar.Height(), H3 = H / 3;
    TRect r = FBar.GetInnerRect();
    r.Bottom -= 1;
    TGPGraphics g(Canvas.Handle());
    g.SetSmoothingMode(gdip::SmoothingModeAntiAlias);
    // The scenic look has a ready-made frame, drawn only around an actual row of controls; the
    // curves below belong to the older capsule.
    if (GetScenicRibbonFlag()) {
        r.Right -= FBar.ButtonWidth() + 2;
        if (FBar.CtrlList().Count() > 0)
            ribbon::DrawQATFrame(Canvas.Handle(), r);
        return;
    }
    const int w = r.Right - r.Left, h = r.Bottom - r.Top;
    // The sharp curve makes the ellipse cut from the left end one pixel wider, so it bites deeper.
    const int w0 = Styler.QatSharpCurve() ? H + 2 : H + 1;
    // The capsule's clip comes back with the same numbers on every repaint.
    thread_local ribbon::TKeptObjects<TGPRegion, 6, 4> kept;
    // The numbers in braces are the key under which the region is kept. Whatever the builder uses
    // must be among them or follow from them, as H3 does from H; otherwise a region built for
    // other values could come back.
    TGPRegion& clip = kept.Get(
        { r.Left, r.Top, r.Right, r.Bottom, H, w0 },
        [&] {
            // The shape is a rectangle with an ellipse added on the right and another cut out on
            // the left. With H at 22 and a right edge of 100, the rectangle ends at 89 and the
            // right ellipse spans 72 to 98. The left one spans -13 to 10, so the controls, which
            // start at 13, stay clear of the cut.
            auto made = std::make_unique<TGPRegion>(
                GPRectFFromXYWH(F(r.Left), F(r.Top - 1), F(r.Right - H / 2), F(r.Bottom + 1)));
            TGPGraphicsPath right;
            AddEllipseArc(right, r.Right - H - 6, r.Top - 2, H + 4, H - 1, 30);
            TGPRegion rightRegion(&right);
            made->Union(&rightRegion);
            TGPGraphicsPath left;
            AddEllipseArc(left, r.Left - (H - H3 - 2), r.Top, w0, H + H3 + 3, 20);
            made->Exclude(&left);
            return made;
        },
        [](const TGPRegion&) { return true; });
    g.SetClip(&clip);

    // The brush begins one pixel above the filled area and ends with it. A linear gradient repeats
    // beyond its own rectangle, and this keeps the fill inside it.
    TGPLinearGradientBrush fill(GPRectFFromXYWH(F(r.Left), F(r.Top - 1), F(w), F(h)), ColorToArgb(q.Color()),
        ColorToArgb(q.ColorTo()), LinearGradientMode::LinearGradientModeVertical);
    g.FillRectangle(&fill, F(r.Left + 1), F(r.Top), F(w - 1), F(h - 1));

    // The two end curves only: the outline inside the straight part stays the fill's.
    const TRect d { FBar.GetLeftMargin() - 1, r.Top, r.Right - H / 2, r.Bottom };
    // The ellipses are drawn as whole outlines; leaving out the middle keeps their inner halves
    // from showing across the controls.
    g.ExcludeClip(GPRectFFromXYWH(F(d.Left), F(d.Top), F(d.Right - d.Left), F(d.Bottom - d.Top)));
    TGPPen border(ColorToArgb(q.BorderColor()), 1);
    ribbon::DrawArcPath(g, border, r.Right - H - 6, r.Top - 2, H + 3, H - 1, 30, 360, true);
    ribbon::DrawArcPath(g, border, r.Left - (H - H3 - 2), r.Top, H + 2, H + H3 + 4, 20, 360, true);
    // Setting the clip again replaces the one with the middle cut out, so the two lines below can
    // run the capsule's length. The region reaches from one row above r.Top to beyond r.Bottom,
    // which lets both lines show.
    g.SetClip(&clip);

    const TVistaTextBackground& caption = Styler.PagerCaption();
    TGPPen top(ColorToArgb(BlendColor(caption.Color(), q.BorderColor(), 60)), 1);
    // The edge lines mix the caption's color with the border's, so that the capsule blends into
    // the band around it.
    ribbon::DrawPathLine(g, top, r.Left, r.Top - 1, w - 10, 0);
    TGPPen bottom(ColorToArgb(BlendColor(caption.ColorMirror(), q.BorderColor(), 40)), 1);
    ribbon::DrawPathLine(g, bottom, r.Left + H3 + 4, r.Bottom, w - 20, 0);
}

void TDizCustomQuickAccessToolBar::Paint()
{
    FPainting.Paint(*Canvas());
}
