// The toolbar's Paint and the painting of its own elements; the tracking of its right handle and
// caption option indicator, with the indicator's glow; the hot button; the steps buttons call.

#include "ui/ribbon/toolbar/ToolBarPainting.h"

#include "ui/controls/StatusPanelDrawing.h"
#include "ui/foundation/GPColor.h"
#include "ui/menus_styles/DizMenuStyler.h"
#include "ui/ribbon/drawing/RibbonDrawing.h"
#include "ui/ribbon/drawing/RibbonText.h"
#include "ui/ribbon/drawing/VistaFace.h"
#include "ui/ribbon/toolbar/CaptionButtonFace.h"
#include "ui/ribbon/toolbar/CustomToolBar.h"
#include "ui/ribbon/toolbar/ToolBarButton.h"
#include "ui/ribbon/toolbar/ToolBarContainer.h"
#include "ui/ribbon/toolbar/ToolBarHoverGlow.h"
#include "ui/ribbon/unit/RibbonUnit.h"
#include "ui/ribbon/unit/ToolBarCalls.h"
#include "ui/support/DrawingPrimitives.h"
#include "ui/support/ToolBarMetrics.h"

#include "platform/canvas/CanvasText.h"
#include "platform/canvas/Gdi.h"
#include "platform/canvas/GdiScale.h"
#include "platform/classes/SysUtils.h"

#include <algorithm>
#include <array>
#include <cmath>

using plat::clNone;
using plat::TCanvas;
using plat::TColor;
using plat::TRect;

namespace {

// clNone stands for "no colour" throughout the painting here. The helpers below draw nothing for
// it, which is how a style leaves out a band, a frame or a single corner pixel.
bool IsSet(TColor C)
{
    return C != clNone;
}

// A band of two colours: both set a gradient, one set that colour alone, none nothing.
void FillBand(TCanvas& Canvas, TColor From, TColor To, int Steps, const TRect& R, bool Horizontal)
{
    if (IsSet(From) && IsSet(To)) {
        DrawSteppedGradient(Canvas, From, To, Steps, R, Horizontal);
        return;
    }
    // Whichever of the two is set is used. If neither is, this picks To, which is then clNone as
    // well, and the check below ends the call.
    const TColor only = IsSet(From) ? From : To;
    if (!IsSet(only))
        return;
    // Rectangle outlines with the pen as well as filling with the brush, so both take the colour;
    // otherwise the band would be edged in whatever colour the pen last had. Neither is put back
    // afterwards.
    Canvas.Brush()->SetStyle(plat::TBrushStyle::bsSolid);
    Canvas.Brush()->SetColor(only);
    Canvas.Pen()->SetColor(only);
    Canvas.Rectangle(R);
}

// Draws an outline only: the clear brush keeps Rectangle from filling over what is already painted
// inside. On return the brush is solid, whatever style it had before, and the pen keeps the new
// colour.
void FrameIn(TCanvas& Canvas, TColor Color, const TRect& R)
{
    if (!IsSet(Color))
        return;
    Canvas.Brush()->SetStyle(plat::TBrushStyle::bsClear);
    Canvas.Pen()->SetColor(Color);
    Canvas.Rectangle(R);
    Canvas.Brush()->SetStyle(plat::TBrushStyle::bsSolid);
}

// LineTo stops short of its end point, as in GDI: a line from x = 2 to x = 5 covers pixels 2, 3
// and 4. The grip and the chevron rely on this for their lengths.
void Line(TCanvas& Canvas, TColor Color, int X1, int Y1, int X2, int Y2)
{
    Canvas.Pen()->SetColor(Color);
    Canvas.MoveTo(X1, Y1);
    Canvas.LineTo(X2, Y2);
}

// Lets callers pass on a background pixel without testing it first: where the source gives clNone,
// the pixel already on the canvas stays.
void SetPixelIfSet(TCanvas& Canvas, int X, int Y, TColor Color)
{
    if (IsSet(Color))
        Canvas.SetPixel(X, Y, Color);
}

// For these styles PaintCornersAndBorder leaves the corner pixels alone. It is an explicit list,
// so a style added to the enumeration has its corners replaced unless it is named here too.
bool SquareCornerStyle(TKelStyle S)
{
    return S == TKelStyle::tsWindows7 || S == TKelStyle::tsOffice2010Blue
        || S == TKelStyle::tsOffice2010Silver || S == TKelStyle::tsOffice2010Black
        || S == TKelStyle::tsWindows8 || S == TKelStyle::tsWindows10;
}

// The other dock positions count as vertical, since callers treat a false result as a bar that
// runs downwards.
bool Horizontal(const TDizCustomToolBar& Bar)
{
    return Bar.Position() == TDockAlign::daTop || Bar.Position() == TDockAlign::daBottom;
}

// The second part is a range over the enumeration's numeric order, with both ends included.
// Reordering TKelStyle, or inserting a style between tsOffice2010Blue and tsOffice2016Black,
// changes which styles match.
bool ShortCaptionStyle(TKelStyle S)
{
    return S == TKelStyle::tsWindows7
        || (static_cast<int>(S) >= static_cast<int>(TKelStyle::tsOffice2010Blue)
            && static_cast<int>(S) <= static_cast<int>(TKelStyle::tsOffice2016Black));
}

} // namespace

// Keeps the last gradient as a bitmap and renders it again only when the rectangle, a colour, the
// step count or the direction differs. The position is part of the comparison, so a band that
// merely moved is rendered again too. A canvas that draws one to one bypasses the bitmap and is
// painted directly.
void TCachedGradient::Draw(
    TCanvas& Canvas, TColor From, TColor To, int Steps, const TRect& R, bool Horizontal)
{
    const int w = R.Right - R.Left, h = R.Bottom - R.Top;
    if (w <= 0 || h <= 0)
        return;
    if (plat::DrawsOneToOne(Canvas.Handle())) {
        DrawInPlace(Canvas, From, To, Steps, R, Horizontal);
        return;
    }
    if (!(FRect == R) || FFrom != From || FTo != To || FSteps != Steps || FHorizontal != Horizontal) {
        FBitmap.SetSize(w, h);
        // The bitmap has its own origin, so the gradient is rendered from (0, 0) to (w, h) and put
        // at R's corner only by the Draw below.
        DrawSteppedGradient(*FBitmap.Canvas(), From, To, Steps, { 0, 0, w, h }, Horizontal);
        FRect = R;
        FFrom = From;
        FTo = To;
        FSteps = Steps;
        FHorizontal = Horizontal;
    }
    Canvas.Draw(R.Left, R.Top, &FBitmap);
}

void TCachedGradient::DrawInPlace(
    TCanvas& Canvas, TColor From, TColor To, int Steps, const TRect& R, bool Horizontal)
{
    // What the picture would show: a white ground, the bands with a plain pen, nothing outside R;
    // the canvas's own pen and brush are left as they were.
    if (!FBitmap.Empty()) {
        // The bitmap is given up, so the stored key must not match any more: with the old step
        // count, a later Draw with the same arguments would skip rendering and copy an empty
        // bitmap. A step count of -1 forces it to render.
        FBitmap.SetSize(0, 0);
        FSteps = -1;
    }
    plat::TPen& pen = *Canvas.Pen();
    plat::TBrush& brush = *Canvas.Brush();
    // The pen and brush objects are saved property by property, apart from SaveDC, which covers
    // the device context. Whatever is changed below must also be saved here and put back at the
    // end.
    const TColor penColor = pen.Color(), brushColor = brush.Color();
    const int penWidth = pen.Width();
    const plat::TPenStyle penStyle = pen.Style();
    const plat::TPenMode penMode = pen.Mode();
    const plat::TBrushStyle brushStyle = brush.Style();
    pen.SetWidth(1);
    pen.SetStyle(plat::TPenStyle::psSolid);
    pen.SetMode(plat::TPenMode::pmCopy);
    brush.SetStyle(plat::TBrushStyle::bsSolid);
    plat::HDC dc = Canvas.Handle();
    // SaveDC and RestoreDC bracket the clipping. Without the restore, everything painted later on
    // this canvas would stay confined to R.
    const int saved = plat::SaveDC(dc);
    plat::IntersectClipRect(dc, R.Left, R.Top, R.Right, R.Bottom);
    brush.SetColor(plat::clWhite);
    Canvas.FillRect(R);
    DrawSteppedGradient(Canvas, From, To, Steps, R, Horizontal);
    plat::RestoreDC(dc, saved);
    pen.SetColor(penColor);
    pen.SetWidth(penWidth);
    pen.SetStyle(penStyle);
    pen.SetMode(penMode);
    brush.SetColor(brushColor);
    brush.SetStyle(brushStyle);
}

// Both pictures exist from here on, so DrawOptionIndicator can use them without a null check; "no
// picture" is expressed by an empty one. A change to either repaints the whole bar.
TToolBarParts::TToolBarParts(TDizCustomToolBar& Bar)
    : FBar(Bar)
{
    FState.FIOptionPicture = std::make_unique<TDizGPPicture>();
    FState.FIOptionDisabledPicture = std::make_unique<TDizGPPicture>();
    FState.FIOptionPicture->OnChange = [this](plat::TObject*) { FBar.Invalidate(); };
    FState.FIOptionDisabledPicture->OnChange = [this](plat::TObject*) { FBar.Invalidate(); };
}

// Paints in layers, each over the one before: caption band, background, bevel, MDI buttons, grip,
// right handle, and last the corners and border. The order matters, because the background would
// cover the grip and handle, and the corner pixels must replace what the fills left there. Without
// a styler nothing is painted.
void TToolBarParts::Paint(TCanvas& Canvas)
{
    TCustomZuzAdirAdoStyler* styler = FBar.CurrentStyler();
    if (!styler)
        return;
    if (FState.FFirstRun && FBar.ToolBarState() == TToolBarState::tsDocked
        && FBar.Host().Policy().DocksInRows) {
        // Cleared before the timer is made, so further paints that arrive before the tick do not
        // queue a second check.
        FState.FFirstRun = false;
        // Re-parenting children while painting is not allowed: the check runs right after it.
        auto* later = new plat::TTimer(&FBar);
        // A one-shot timer: the first tick disables it before calling CheckRoomForHidden, so it
        // makes a single check. The bar is passed as its owner, and no other reference is kept.
        later->SetInterval(1);
        later->SetOnTimer([this, later](plat::TObject*) {
            later->SetEnabled(false);
            FBar.CheckRoomForHidden();
        });
    }
    const bool floating = FBar.ToolBarState() == TToolBarState::tsFloating;
    const TRect CR = FBar.GetCaptionRect();
    Canvas.Brush()->SetStyle(plat::TBrushStyle::bsSolid);

    // Caption band.
    TCaptionAppearance& ca = styler->CaptionAppearance();
    // A floating bar has its caption band painted without asking ShowCaption; only a docked bar
    // depends on that setting.
    if (floating) {
        FillBand(Canvas, ca.CaptionColor(), ca.CaptionColorTo(), 80, CR, false);
        FrameIn(Canvas, ca.CaptionBorderColor(), CR);
        // The toolbar's own caption comes first, and WideCaption is used only when that is empty.
        const std::string barCaption = FBar.ToolBarCaption();
        const std::string& text = barCaption.empty() ? FBar.WideCaption() : barCaption;
        if (!text.empty()) {
            Canvas.SetFont(FBar.ParentStyler() ? styler->CaptionFont() : FBar.CaptionFont());
            Canvas.Font()->SetColor(ca.CaptionTextColor());
            TRect t = CR;
            // The text starts 3 pixels in and stops at the customize button if there is one, else
            // at the close button, so a long caption does not run under them. With neither it may
            // use the whole band.
            t.Left += 3;
            if (FBar.ShowOptionIndicator())
                t.Right = FBar.GetCustomizeButtonRect().Left;
            else if (FBar.ShowClose())
                t.Right = FBar.GetCloseButtonRect().Left;
            // The clear brush lets the text stand on the gradient instead of on a filled box. It
            // is set back to solid because the buttons and background painted next expect to fill.
            Canvas.Brush()->SetStyle(plat::TBrushStyle::bsClear);
            plat::DrawTextEx(Canvas, text, t, plat::DT_SINGLELINE | plat::DT_VCENTER);
            Canvas.Brush()->SetStyle(plat::TBrushStyle::bsSolid);
        }
        DrawCustomizeButton(Canvas);
        DrawCloseButton(Canvas);
    } else if (FBar.ShowCaption()) {
        PaintCaptionBand(Canvas, *styler, CR);
    }

    PaintBackground(Canvas, *styler);

    // Bevel.
    if (styler->UseBevel() && !floating && styler->Bevel() != plat::TBevelCut::bvNone) {
        const int W = FBar.Width(), H = FBar.Height();
        // Lowered has the shadow at the left and top and white at the right and bottom, which
        // reads as sunken. Any other bevel swaps the two colours, and its left and top lines lie
        // on pixel 0 instead of 1.
        if (styler->Bevel() == plat::TBevelCut::bvLowered) {
            Canvas.Pen()->SetColor(plat::clBtnShadow);
            Canvas.MoveTo(1, H);
            Canvas.LineTo(1, 1);
            Canvas.LineTo(W, 1);
            Canvas.Pen()->SetColor(plat::clWhite);
            Canvas.MoveTo(W - 1, 1);
            Canvas.LineTo(W - 1, H - 1);
            Canvas.LineTo(1, H - 1);
        } else {
            Canvas.Pen()->SetColor(plat::clWhite);
            Canvas.MoveTo(0, H);
            Canvas.LineTo(0, 0);
            Canvas.LineTo(W, 0);
            Canvas.Pen()->SetColor(plat::clBtnShadow);
            Canvas.MoveTo(W - 1, 0);
            Canvas.LineTo(W - 1, H - 1);
            Canvas.LineTo(0, H - 1);
        }
    }
    if (FBar.Menu())
        FBar.MenuBar().PaintMDIButtons(Canvas);
    DrawDragGrip(Canvas);
    DrawRightHandle(Canvas);
    PaintCornersAndBorder(Canvas, *styler);
}

// Settles the colours first, in the order styler, colour tones, hover, then paints band and frame,
// then the text. The text rectangle is narrowed step by step so the caption keeps clear of the
// grip, the right handle and the option indicator.
void TToolBarParts::PaintCaptionBand(TCanvas& Canvas, TCustomZuzAdirAdoStyler& Styler, const TRect& CR)
{
    const TCaptionAppearance& ca = Styler.CaptionAppearance();
    TColor C = ca.CaptionColor(), CTo = ca.CaptionColorTo(), border = ca.CaptionBorderColor();
    TColor text = ca.CaptionTextColor();
    TColor hot = ca.CaptionColorHot(), hotTo = ca.CaptionColorHotTo(), hotBorder = ca.CaptionBorderColorHot();
    TColor hotText = ca.CaptionTextColorHot();
    // In the pager's colour tones the band is the tones' toolbar colour with the tones' caption
    // text, as the rest of the page: the styler's caption colours belong to another look.
    if (const TToolBarAppearance* tones
        = FBar.UsesColorTones() ? FBar.Host().HostToneBand(FBar, text) : nullptr) {
        // Normal and hot colours are made equal and both borders clNone, so the hover code below
        // has no other colour to move to and the band keeps the page's tone under the mouse.
        C = CTo = hot = hotTo = tones->Color().Color();
        border = hotBorder = plat::clNone;
        hotText = text;
    }
    const TToolBarHoverGlow& glow = FBar.HoverGlow();
    // While the glow timer runs, each colour lies between its normal and hot value; a higher step
    // is nearer to hot. Once the timer has stopped, a hot bar takes the hot colours outright in
    // the branch below.
    if (glow.Timer() && glow.Timer()->Running() && IsSet(hot)) {
        const int step = glow.StepHover();
        C = BlendColor(hot, C, step);
        CTo = BlendColor(hotTo, CTo, step);
        // A border or text colour is blended only if at least one of its two ends is set. With
        // both clNone the value stays clNone, and FrameIn then draws no border.
        if (IsSet(border) || IsSet(hotBorder))
            border = BlendColor(hotBorder, border, step);
        if (IsSet(text) || IsSet(hotText))
            text = BlendColor(hotText, text, step);
    } else if (glow.Hot()) {
        // A hot colour the style leaves unset does not erase the normal one: with only
        // CaptionColorHot set, the band changes its first colour and keeps the rest.
        auto take = [](TColor& Field, TColor Hot) {
            if (IsSet(Hot))
                Field = Hot;
        };
        take(C, hot);
        take(CTo, hotTo);
        take(border, hotBorder);
        take(text, hotText);
    }
    // Only a true two-colour gradient is worth caching. With one colour or none, FillBand does a
    // plain fill or nothing.
    if (IsSet(C) && IsSet(CTo))
        FPaintCache.Caption.Draw(Canvas, C, CTo, 80, CR, false);
    else
        FillBand(Canvas, C, CTo, 80, CR, false);
    FrameIn(Canvas, border, CR);
    const std::string barCaption = FBar.ToolBarCaption();
    const std::string& caption = barCaption.empty() ? FBar.WideCaption() : barCaption;
    if (caption.empty())
        return;
    const bool horizontal = Horizontal(FBar);
    TRect T = CR;
    // Space for the grip is left only where the host's policy asks for it and a grip style is set.
    // It is taken at the left of a horizontal bar and at the top of a vertical one, with 3 pixels
    // of air in either case.
    const bool grip
        = FBar.Host().Policy().IndentsCaptionForGrip && FBar.DragGripStyle() != TDragGripStyle::dsNone;
    (horizontal ? T.Left : T.Top) += grip ? ToolBarDragGripWidth + 3 : 3;
    if (FBar.ShowPopupIndicator() && FBar.ShowRightHandle() && !FBar.FullSize())
        (horizontal ? T.Right : T.Bottom) -= FBar.PopupIndicatorWidth() + 2;
    const float scale = RibbonDPIScale();
    Canvas.SetFont(Styler.CaptionFont());
    // The size is worked out from the styler's font and not from the canvas font, so repeated
    // paints do not scale it again and again. A size of 8 at scale 1.5 becomes 12.
    Canvas.Font()->SetSize(static_cast<int>(plat::Round(Styler.CaptionFont().Size() * scale)));
    Canvas.Font()->SetColor(text);
    Canvas.Brush()->SetStyle(plat::TBrushStyle::bsClear);
    if (horizontal) {
        // Raises the top of the text rectangle as the scale grows: no change at scale 1, 3 pixels
        // at scale 2. Since the text is centred vertically, it moves up by about half of that.
        T.Top -= static_cast<int>(plat::Round((scale - 1) * 3));
        // A negative Left is how GetCaptionOptionIndicatorRect says there is no indicator; the
        // same test is used by the painting and mouse code below. With an indicator the text ends
        // where it begins.
        const TRect indicator = FBar.GetCaptionOptionIndicatorRect();
        if (indicator.Left >= 0)
            T.Right = indicator.Left;
        else if (!FBar.ShowOptionIndicator() && ShortCaptionStyle(Styler.KelStyle()))
            T.Right -= 7;
        unsigned align = plat::DT_LEFT;
        if (FBar.CaptionAlignment() == plat::TAlignment::taRightJustify)
            align = plat::DT_RIGHT;
        else if (FBar.CaptionAlignment() == plat::TAlignment::taCenter)
            align = plat::DT_CENTER;
        plat::DrawTextEx(
            Canvas, caption, T, plat::DT_SINGLELINE | plat::DT_VCENTER | plat::DT_END_ELLIPSIS | align);
    } else if (!barCaption.empty()) {
        // Measured before the font is turned, and on the visible text only, so accelerator marks
        // do not add to the width. A vertical bar draws just its own caption; the WideCaption
        // fallback serves horizontal bars.
        const int W = Canvas.TextWidth(ribbon::ParseAccelText(barCaption).Visible);
        const bool left = FBar.Position() == TDockAlign::daLeft;
        // The orientation is in tenths of a degree, counted anticlockwise. On the left dock -2700
        // makes the text read upwards, elsewhere -900 makes it read downwards. That is why the
        // start point below is near the bottom in one case and near the top in the other.
        Canvas.Font()->SetOrientation(left ? -2700 : -900);
        plat::TPoint P;
        const int span = T.Bottom - T.Top;
        switch (FBar.CaptionAlignment()) {
        case plat::TAlignment::taLeftJustify:
            P = left ? plat::TPoint { T.Left, T.Bottom - 2 } : plat::TPoint { T.Right, T.Top };
            break;
        case plat::TAlignment::taRightJustify:
            // On the left dock the text runs upwards, so it starts its own width plus 2 below the
            // top: with W = 40 it begins at T.Top + 42 and ends 2 pixels from the top.
            P = left ? plat::TPoint { T.Left, T.Top + W + 2 } : plat::TPoint { T.Right, T.Bottom - W - 5 };
            break;
        default:
            // Centred: with a span of 100 and a text 40 long, 30 pixels stay free at each end. The
            // left dock starts at T.Bottom - 30 and runs up, the other at T.Top + 30 and runs
            // down.
            P = left ? plat::TPoint { T.Left, T.Bottom - (span - W) / 2 }
                     : plat::TPoint { T.Right, T.Top + (span - W) / 2 };
            break;
        }
        ribbon::DrawVerticalAccelText(Canvas, barCaption, P);
    }
    Canvas.Brush()->SetStyle(plat::TBrushStyle::bsSolid);
}

// Later sources override earlier ones: the styler's colours, the dock colours of a full-size bar,
// the host's group appearance, the hover colours, and last the colour tones. Only then is the area
// filled, with the picture on top. A transparent styler skips the picture along with the fill.
void TToolBarParts::PaintBackground(TCanvas& Canvas, TCustomZuzAdirAdoStyler& Styler)
{
    if (Styler.Transparent())
        return;
    const bool floating = FBar.ToolBarState() == TToolBarState::tsFloating;
    // PaintCornersAndBorder widens the controls area by the same pixel at the right and bottom.
    // Change both together, or the fill and the border no longer meet.
    TRect BR = FBar.GetControlsAreaRect();
    ++BR.Right;
    ++BR.Bottom;
    const TVistaGradientBackground& color = Styler.Color();
    const TVistaGradientBackground& hot = Styler.ColorHot();
    bool HG = color.Direction() == TGradientDirection::gdHorizontal;
    // A vertical bar with its own styler turns the gradient, so it keeps its relation to the bar's
    // length. A bar that uses the parent's styler takes the direction as given.
    if (!Horizontal(FBar) && !FBar.ParentStyler())
        HG = !HG;
    int steps = color.Steps();
    const bool pageParent = FBar.Host().Policy().PaintsMirrorFace;
    TColor C = pageParent ? color.Mirror().Color() : color.Color();
    TColor CTo = pageParent ? color.Mirror().ColorTo() : color.ColorTo();
    TColor hotC = pageParent ? hot.Mirror().Color() : hot.Color();
    TColor hotCTo = pageParent ? hot.Mirror().ColorTo() : hot.ColorTo();
    TColor CM = color.Mirror().ColorMirror(), CMTo = color.Mirror().ColorMirrorTo();
    if (FBar.FullSize()) {
        // A full-size bar blends with the dock, using the dock colours in 256 steps. When
        // floating, both ends get the same colour, which gives a flat area.
        steps = 256;
        C = Styler.DockColor().Color();
        CTo = floating ? C : Styler.DockColor().ColorTo();
        HG = Styler.DockColor().Direction() == TGradientDirection::gdHorizontal;
    }
    // A group appearance replaces the colours, normal and hot, and the step count, but not the
    // gradient direction. A floating bar does not ask the host for one.
    if (TGroupAppearance* group = floating ? nullptr : FBar.Host().HostGroupAppearance(FBar)) {
        const TToolBarAppearance& a = group->ToolBarAppearance();
        steps = a.Color().Steps();
        C = a.Color().Color();
        CTo = a.Color().ColorTo();
        hotC = a.ColorHot().Color();
        hotCTo = a.ColorHot().ColorTo();
    }
    const TToolBarHoverGlow& glow = FBar.HoverGlow();
    if (glow.Timer() && glow.Timer()->Running() && IsSet(hotC)) {
        C = BlendColor(hotC, C, glow.StepHover());
        CTo = BlendColor(hotCTo, CTo, glow.StepHover());
        CM = BlendColor(hot.Mirror().ColorMirror(), CM, glow.StepHover());
        CMTo = BlendColor(hot.Mirror().ColorMirrorTo(), CMTo, glow.StepHover());
        steps = hot.Steps();
    } else if (glow.Hot()) {
        if (IsSet(hotC))
            C = hotC;
        if (IsSet(hotCTo))
            CTo = hotCTo;
        steps = hot.Steps();
    }
    // Applied after the hover step, so the tones win over any hot colour. The mirror colours are
    // cleared, leaving just the two tone colours for the fill.
    if (const TToolBarAppearance* tones = floating ? nullptr : FBar.Host().HostToneAppearance(FBar)) {
        C = tones->Color().Color();
        CTo = tones->Color().ColorTo();
        CM = CMTo = clNone;
    }
    // Without an end colour this is a plain fill in C, and if C is clNone too, FillBand paints
    // nothing.
    if (!IsSet(CTo)) {
        FillBand(Canvas, C, clNone, 1, BR, HG);
    } else if (!floating || FBar.FloatingState().FFloatingRows <= 1) {
        const bool pageHost = FBar.Host().PaintsForPage(FBar);
        if (pageParent && pageHost && !FBar.Host().HostGroupAppearance(FBar)) {
            // Only a caption at the bottom moves the split, and it depends on where the bar
            // stands: with Top at 4 it is 18, and from Top 22 onwards it is 0.
            const int split
                = FBar.CaptionPosition() == TCaptionPosition::cpBottom ? std::max(22 - FBar.Top(), 0) : 0;
            ribbon::DrawFramedBackground(Canvas, BR, split, C, CTo, CM, CMTo, clNone, GetFrameCornerRadius());
        } else {
            FPaintCache.Background.Draw(Canvas, C, CTo, steps, BR, HG);
        }
    } else {
        // Each row of a floating bar gets a complete gradient of its own, so it looks like a
        // docked bar: with a SizeAtDock of 26 the rows start at BR.Top, BR.Top + 26 and so on. The
        // cache is not used, since it holds one rectangle and would be rendered anew for each row.
        for (int row = 0; row < FBar.FloatingState().FFloatingRows; ++row) {
            const int top = BR.Top + row * FBar.SizeAtDock();
            DrawSteppedGradient(
                Canvas, C, CTo, steps, { BR.Left, top, BR.Right, top + FBar.SizeAtDock() }, HG);
        }
    }
    // The background picture.
    const plat::TBitmap& picture = Styler.BackGround();
    if (picture.Empty())
        return;
    // Draw and StretchDraw are given a non-const pointer, hence the cast on the styler's picture.
    auto* graphic = const_cast<plat::TBitmap*>(&picture);
    // Tiling and centring use the size of the whole bar, caption band included, while stretching
    // keeps to the controls area, 2 pixels in on each side.
    const int W = FBar.Width(), H = FBar.Height(), pw = picture.Width(), ph = picture.Height();
    switch (Styler.BackGroundDisplay()) {
    case TBackGroundDisplay::bdTile:
        // The loops advance by the picture's own height and width, so both must be above zero for
        // them to end.
        for (int y = 0, row = 0; y < H - 1; y += ph, ++row)
            for (int x = row > 0 ? 1 : 0; x < W - 1; x += pw)
                Canvas.Draw(x, y, graphic);
        break;
    case TBackGroundDisplay::bdCenter:
        Canvas.Draw((W - pw) / 2, (H - ph) / 2, graphic);
        break;
    case TBackGroundDisplay::bdStretch:
        Canvas.StretchDraw({ BR.Left + 2, BR.Top + 2, BR.Right - 2, BR.Bottom - 2 }, graphic);
        break;
    }
}

// Runs after all other painting. First the pixels at each rounded corner are replaced with what
// lies behind the bar, then the border is drawn, so the outline is not overwritten by corner
// pixels.
void TToolBarParts::PaintCornersAndBorder(TCanvas& Canvas, TCustomZuzAdirAdoStyler& Styler)
{
    const bool floating = FBar.ToolBarState() == TToolBarState::tsFloating;
    TRect BR = FBar.GetControlsAreaRect();
    ++BR.Right;
    ++BR.Bottom;
    TColor B = Styler.BorderColor();
    const TToolBarHoverGlow& glow = FBar.HoverGlow();
    if (glow.Timer() && glow.Timer()->Running() && (IsSet(B) || IsSet(Styler.BorderColorHot())))
        B = BlendColor(Styler.BorderColorHot(), B, glow.StepHover());
    else if (glow.Hot() && (IsSet(B) || IsSet(Styler.BorderColorHot())))
        B = Styler.BorderColorHot();
    const bool rounded = Styler.RoundEdges() && !FBar.FullSize();
    // A docked full-size bar has no border, whatever the styler or the hover says. One that floats
    // keeps it, though without rounding.
    if (FBar.FullSize() && !floating)
        B = clNone;
    // A bevel rules out rounding: with one in use, neither the corner pixels nor the rounded
    // outline below apply.
    const bool bevelNone = !Styler.UseBevel() || Styler.Bevel() == plat::TBevelCut::bvNone;

    // Corners: the parent's pixels just outside each corner, so the rounded border shows on it. The
    // corner area takes in the caption band.
    TRect K = BR;
    if (FBar.ShowCaption() && !floating) {
        const bool top = FBar.CaptionPosition() == TCaptionPosition::cpTop;
        if (Horizontal(FBar) && top)
            K.Top = 0;
        else if (Horizontal(FBar))
            K.Bottom = FBar.ClientHeight() + 1;
        else if (top)
            K.Left = 0;
        else
            K.Right = FBar.ClientWidth() + 1;
    }
    if (rounded && bevelNone && !SquareCornerStyle(Styler.KelStyle()) && FBar.DizDockPanel()) {
        // Two coordinate systems meet here. K is in the bar's own coordinates, while L and T place
        // the bar in its parent, where the background is read. For a bar at (10, 5) the top left
        // pixel takes the parent's pixel (9, 4).
        const int L = FBar.Left(), T = FBar.Top(), W = FBar.Width(), H = FBar.Height();
        // The panel's canvas shows its background as last painted: both read the same pixels.
        const IToolBarHost& dock = FBar.Docking().DockHost();
        auto outside = [&](plat::TPoint P) { return dock.HostBackgroundPixel(P); };
        auto image = [&](plat::TPoint P) { return dock.HostBackgroundPixel(P); };
        // Three pixels make up each corner: the corner itself, its neighbour along the edge and
        // the one next to it down the side.
        SetPixelIfSet(Canvas, K.Left, K.Top, outside({ L - 1, T - 1 }));
        SetPixelIfSet(Canvas, K.Left + 1, K.Top, outside({ L + 1, T - 1 }));
        SetPixelIfSet(Canvas, K.Left, K.Top + 1, outside({ L - 1, T }));
        // With a right handle the bar's far end belongs to the handle, and DrawRightHandle fills
        // those corners itself, so they are skipped here.
        const bool handle = FBar.ShowPopupIndicator() && FBar.ShowRightHandle();
        if (Horizontal(FBar)) {
            const TColor bl = outside({ L - 1, T + H });
            SetPixelIfSet(Canvas, K.Left, K.Bottom - 2, bl);
            SetPixelIfSet(Canvas, K.Left + 1, K.Bottom - 2, bl);
            SetPixelIfSet(Canvas, K.Left, K.Bottom - 3, bl);
            if (!handle && !FBar.FullSize())
                for (int y : { K.Top, K.Bottom - 2 }) {
                    // One pass for the top corner and one for the bottom, and the third pixel goes
                    // inwards from either. With K.Top = 0 and K.Bottom = 27 the rows are 0 and 25,
                    // and the third pixels lie in rows 1 and 24.
                    const int sy = y == K.Top ? T : T + H;
                    SetPixelIfSet(Canvas, K.Right - 2, y, image({ L + W - 1, sy }));
                    SetPixelIfSet(Canvas, K.Right - 3, y, image({ L + W - 2, sy }));
                    SetPixelIfSet(Canvas, K.Right - 2, y == K.Top ? y + 1 : y - 1, image({ L + W - 1, sy }));
                }
        } else {
            SetPixelIfSet(Canvas, K.Right - 1, K.Top, image({ L + W, T }));
            SetPixelIfSet(Canvas, K.Right - 2, K.Top, image({ L + W - 1, T }));
            SetPixelIfSet(Canvas, K.Right - 1, K.Top + 1, image({ L + W, T + 1 }));
            if (!handle && !FBar.FullSize()) {
                SetPixelIfSet(Canvas, K.Left, K.Bottom - 2, image({ L + 1, T + H }));
                SetPixelIfSet(Canvas, K.Left + 1, K.Bottom - 2, image({ L + 2, T + H }));
                SetPixelIfSet(Canvas, K.Left, K.Bottom - 3, image({ L + 1, T + H }));
                SetPixelIfSet(Canvas, K.Right - 2, K.Bottom - 2, image({ L + W - 1, T + H }));
                SetPixelIfSet(Canvas, K.Right - 3, K.Bottom - 2, image({ L + W - 2, T + H }));
                SetPixelIfSet(Canvas, K.Right - 2, K.Bottom - 3, image({ L + W - 1, T + H }));
            }
        }
    }
    const bool cornersOwn = rounded && bevelNone && !SquareCornerStyle(Styler.KelStyle());
    if (cornersOwn && FBar.Host().PaintsForPage(FBar)) {
        // A page's pixels just outside (the right side one further out), or a compact window's
        // background colour; both come with those hosts.
        const bool compact = FBar.Host().Policy().HoldsGroupClone;
        const int L = FBar.Left(), T = FBar.Top(), W = FBar.Width(), H = FBar.Height();
        auto outside = [&](int X, int Y) {
            return compact ? Styler.Color().Color() : FBar.Host().HostBackgroundPixel({ X, Y });
        };
        // Each entry holds a pixel of the bar followed by the parent's pixel it copies. There are
        // twelve, three for each corner, in the same pattern as for the dock panel above.
        for (const auto& [x, y, ox, oy] :
            { std::array { K.Left, K.Top, L - 1, T - 1 }, std::array { K.Left + 1, K.Top, L + 1, T - 1 },
                std::array { K.Left, K.Top + 1, L - 1, T }, std::array { K.Left, K.Bottom - 2, L - 1, T + H },
                std::array { K.Left + 1, K.Bottom - 2, L - 1, T + H },
                std::array { K.Left, K.Bottom - 3, L - 1, T + H },
                std::array { K.Right - 2, K.Top, L + W + 1, T }, std::array { K.Right - 3, K.Top, L + W, T },
                std::array { K.Right - 2, K.Top + 1, L + W + 1, T },
                std::array { K.Right - 2, K.Bottom - 2, L + W + 1, T + H },
                std::array { K.Right - 3, K.Bottom - 2, L + W, T + H },
                std::array { K.Right - 2, K.Bottom - 3, L + W + 1, T + H } })
            SetPixelIfSet(Canvas, x, y, outside(ox, oy));
    }
    // The group separator of a page's toolbar.
    if (!IsSet(B) || floating || GetScenicRibbonFlag() || FBar.UsesColorTones())
        return;
    // The clear brush keeps the outline from filling over everything painted so far. The outline
    // is rounded whenever RoundEdges applies without a bevel, also for the styles whose corner
    // pixels were left alone.
    Canvas.Pen()->SetColor(B);
    Canvas.Brush()->SetStyle(plat::TBrushStyle::bsClear);
    if (rounded && bevelNone)
        Canvas.RoundRect(BR.Left, BR.Top, BR.Right - 1, BR.Bottom - 1, 6, 6);
    else
        Canvas.Rectangle(BR);
    Canvas.Brush()->SetStyle(plat::TBrushStyle::bsSolid);
}

// Draws the grip only on a bar that is not floating and whose host policy shows one. An image set
// by the styler replaces the drawn form, but the grip style must still be other than dsNone for it
// to appear.
void TToolBarParts::DrawDragGrip(TCanvas& Canvas)
{
    TCustomZuzAdirAdoStyler* styler = FBar.CurrentStyler();
    if (!styler || FBar.ToolBarState() == TToolBarState::tsFloating)
        return;
    const TDragGripStyle style
        = FBar.Host().Policy().ShowsGrip ? styler->DragGripStyle() : TDragGripStyle::dsNone;
    if (style == TDragGripStyle::dsNone)
        return;
    const bool horizontal = Horizontal(FBar);
    // The grip is a strip across the bar's thickness: at the left end of a horizontal bar, at the
    // top of a vertical one.
    const TRect G = horizontal ? TRect { 1, 1, ToolBarDragGripWidth, FBar.Height() }
                               : TRect { 1, 1, FBar.Width(), ToolBarDragGripWidth };
    if (!styler->DragGripImage().Empty()) {
        Canvas.StretchDraw(G, const_cast<plat::TBitmap*>(&styler->DragGripImage()));
        return;
    }
    switch (style) {
    case TDragGripStyle::dsDots: {
        // Dots stand 4 pixels apart with 8 pixels kept free in all. A horizontal bar 26 high gets
        // (26 - 8) / 4 = 4 dots, at y = 5, 9, 13 and 17.
        const int n = ((horizontal ? G.Bottom : G.Right) - 8) / 4;
        int x = horizontal ? G.Left + 3 : G.Left + 4;
        int y = horizontal ? G.Top + 4 : G.Top + 3;
        for (int i = 0; i < n; ++i) {
            // The white square lies one pixel down and right of the shadow one and they share a
            // pixel. White goes first, so the shadow square stays whole and white shows only as a
            // highlight.
            Canvas.Brush()->SetColor(plat::clWhite);
            Canvas.FillRect({ x + 1, y + 1, x + 3, y + 3 });
            Canvas.Brush()->SetColor(plat::clBtnShadow);
            Canvas.FillRect({ x, y, x + 2, y + 2 });
            (horizontal ? y : x) += 4;
        }
        break;
    }
    case TDragGripStyle::dsSingleLine:
    case TDragGripStyle::dsDoubleLine: {
        const std::vector<int> offsets
            = style == TDragGripStyle::dsSingleLine ? std::vector<int> { 4 } : std::vector<int> { 2, 5 };
        for (int o : offsets) {
            if (horizontal)
                ribbon::DrawGripBar(Canvas, { G.Left + o, G.Bottom - 4 }, { G.Left + o, G.Top + 3 }, true);
            else
                ribbon::DrawGripBar(Canvas, { G.Left + 3, G.Top + o }, { G.Right - 5, G.Top + o }, false);
        }
        break;
    }
    case TDragGripStyle::dsFlatDots: {
        // Short dashes 3 pixels long on every second pixel: a horizontal bar 26 high gets (26 - 8)
        // / 2 = 9 of them, from y = 5 to y = 21.
        const int n = ((horizontal ? G.Bottom : G.Right) - 8) / 2;
        for (int i = 0; i < n; ++i) {
            if (horizontal)
                Line(Canvas, 0xA5A5A5, G.Left + 2, G.Top + 4 + 2 * i, G.Left + 5, G.Top + 4 + 2 * i);
            else
                Line(Canvas, 0xA5A5A5, G.Left + 4 + 2 * i, G.Top + 2, G.Left + 4 + 2 * i, G.Top + 5);
        }
        break;
    }
    case TDragGripStyle::dsNone:
        break;
    }
    Canvas.Brush()->SetColor(plat::clBtnFace);
}

// A docked bar that is not full-size and shows its handle gets it painted here, glyphs included.
// In the other cases only the caption's option indicator is drawn, and that method decides for
// itself whether there is one.
void TToolBarParts::DrawRightHandle(TCanvas& Canvas)
{
    TCustomZuzAdirAdoStyler* styler = FBar.CurrentStyler();
    if (!styler)
        return;
    const bool floating = FBar.ToolBarState() == TToolBarState::tsFloating;
    if (!(FBar.ShowPopupIndicator() && FBar.ShowRightHandle()) || floating || FBar.FullSize()) {
        DrawOptionIndicator(Canvas, *styler);
        return;
    }
    const bool horizontal = Horizontal(FBar);
    const bool round = styler->RoundEdges();
    const int W = FBar.Width(), Ht = FBar.Height(), piw = FBar.PopupIndicatorWidth();
    // The rectangle is made from the indicator width and then trimmed by edge style. For a
    // horizontal bar 200 by 26 with a width of 12 it starts as (188, 1, 201, 27) and becomes (187,
    // 2, 199, 24) when rounded, or (187, 2, 201, 25) when square.
    TRect H = horizontal ? TRect { W - piw, 1, W + 1, Ht + 1 } : TRect { 0, Ht - piw, W, Ht };
    if (round)
        H = { H.Left - 1, H.Top + 1, H.Right - 2, H.Bottom - 3 };
    else if (horizontal)
        H = { H.Left - 1, H.Top + 1, H.Right, H.Bottom - 2 };
    else
        H = { H.Left + 1, H.Top, H.Right - 1, H.Bottom - 1 };
    // A repaint of a button elsewhere on the bar leaves the handle's pixels as they are.
    if (!plat::RectVisible(Canvas.Handle(), H))
        return;
    const TButtonAppearance& ba = styler->ButtonAppearance();
    TColor c1, c2, border, arrow;
    // Pressed comes before hot, and an open option window counts as pressed, so the handle keeps
    // its pressed look after the mouse button is released.
    if (FState.FDownPopupIndicator || FBar.DropDown().OptionWindowVisible()) {
        c1 = styler->RightHandleColorDown();
        c2 = styler->RightHandleColorDownTo();
        border = ba.BorderDownColor();
        arrow = ba.CaptionTextColorDown();
    } else if (FState.FHotPopupIndicator) {
        c1 = styler->RightHandleColorHot();
        c2 = styler->RightHandleColorHotTo();
        border = ba.BorderHotColor();
        arrow = ba.CaptionTextColorHot();
    } else {
        c1 = styler->RightHandleColor();
        c2 = styler->RightHandleColorTo();
        border = ba.BorderColor();
        arrow = ba.CaptionTextColor();
    }
    if (!styler->RightHandleImage().Empty()) {
        // A handle image stands for the whole handle: no fill, frame or glyphs are drawn with it.
        Canvas.StretchDraw(H, const_cast<plat::TBitmap*>(&styler->RightHandleImage()));
        return;
    }
    // The fill leaves the first 3 pixels towards the buttons to the bar's background. For rounded
    // handles a few of them are coloured below, which gives the inner edge its curve.
    const TRect fill = horizontal ? TRect { H.Left + 3, H.Top, H.Right, H.Bottom }
                                  : TRect { H.Left, H.Top + 3, H.Right, H.Bottom };
    FillBand(Canvas, c1, c2, 16, fill, !horizontal);
    if (round) {
        // If only one of the colours is set, both ends use it, matching the plain fill made by
        // FillBand. If neither is, both are clNone and the curve pixels are skipped.
        const TColor first = IsSet(c1) ? c1 : c2;
        const TColor second = IsSet(c2) ? c2 : first;
        if (FBar.DizDockPanel()) {
            // The outer corners take the dock panel's background; see PaintCornersAndBorder.
            const int L = FBar.Left(), T = FBar.Top();
            auto image = [&](int X, int Y) {
                return FBar.Docking().DockHost().HostBackgroundPixel({ X, Y });
            };
            if (horizontal) {
                SetPixelIfSet(Canvas, H.Right - 2, H.Top, image(L + W - 1, T));
                SetPixelIfSet(Canvas, H.Right - 3, H.Top, image(L + W - 2, T));
                SetPixelIfSet(Canvas, H.Right - 2, H.Top + 1, image(L + W - 1, T));
                SetPixelIfSet(Canvas, H.Right - 2, H.Bottom - 2, image(L + W - 1, T + Ht));
                SetPixelIfSet(Canvas, H.Right - 3, H.Bottom - 2, image(L + W - 2, T + Ht));
                SetPixelIfSet(Canvas, H.Right - 2, H.Bottom - 3, image(L + W - 1, T + Ht));
            } else {
                SetPixelIfSet(Canvas, H.Left, H.Bottom - 2, image(L, T + Ht - 1));
                SetPixelIfSet(Canvas, H.Right - 1, H.Bottom - 2, image(L + W - 1, T + Ht - 1));
            }
        }
        // These pixels fill the inner corners beside the 3-pixel gap. They take the gradient's
        // first colour at its starting side and the second at its far side, so they run on from
        // the fill without a seam.
        if (horizontal) {
            SetPixelIfSet(Canvas, H.Left + 1, H.Bottom - 2, second);
            SetPixelIfSet(Canvas, H.Left + 2, H.Bottom - 2, second);
            SetPixelIfSet(Canvas, H.Left + 2, H.Bottom - 3, second);
            SetPixelIfSet(Canvas, H.Left + 1, H.Top, first);
            SetPixelIfSet(Canvas, H.Left + 2, H.Top, first);
            SetPixelIfSet(Canvas, H.Left + 2, H.Top + 1, first);
        } else {
            SetPixelIfSet(Canvas, H.Left, H.Top + 2, first);
            SetPixelIfSet(Canvas, H.Left + 1, H.Top + 2, first);
            SetPixelIfSet(Canvas, H.Left, H.Top + 1, first);
            SetPixelIfSet(Canvas, H.Right - 1, H.Top + 2, second);
            SetPixelIfSet(Canvas, H.Right - 2, H.Top + 2, second);
            SetPixelIfSet(Canvas, H.Right - 1, H.Top + 1, second);
        }
        DrawHandleGlyphs(Canvas, H, true, arrow);
        return;
    }
    if (IsSet(border))
        FrameIn(Canvas, border,
            horizontal ? TRect { H.Left + 3, H.Top, H.Right - 1, H.Bottom - 1 }
                       : TRect { H.Left, H.Top + 3, H.Right, H.Bottom });
    DrawHandleGlyphs(Canvas, H, false, arrow);
}

// Draws up to two glyphs: a chevron while GetGrowableLength is above zero, and a bar with a
// triangle when the option indicator is shown. Embossed glyphs are black with a white shadow and
// ignore Arrow; flat ones use it.
void TToolBarParts::DrawHandleGlyphs(TCanvas& Canvas, const TRect& H, bool Embossed, TColor Arrow)
{
    const bool horizontal = Horizontal(FBar);
    const TColor arrow = Arrow;
    // The glyphs are laid out for a horizontal toolbar's handle (N across, M along the thickness)
    // and turned for a vertical one.
    const int N = horizontal ? H.Width() : H.Height();
    const int M = horizontal ? H.Height() : H.Width();
    // Turns a glyph pixel for a vertical bar by swapping its two coordinates, so each glyph is
    // written down once, as for a horizontal bar.
    auto px = [&](int u, int v, TColor C) {
        if (horizontal)
            Canvas.SetPixel(H.Left + u, H.Top + v, C);
        else
            Canvas.SetPixel(H.Left + v, H.Top + u, C);
    };
    auto line = [&](int u1, int v1, int u2, int v2, TColor C) {
        Canvas.Pen()->SetColor(C);
        if (horizontal) {
            Canvas.MoveTo(H.Left + u1, H.Top + v1);
            Canvas.LineTo(H.Left + u2, H.Top + v2);
        } else {
            Canvas.MoveTo(H.Left + v1, H.Top + u1);
            Canvas.LineTo(H.Left + v2, H.Top + u2);
        }
    };
    const bool chevron = FBar.GetGrowableLength() > 0;
    const float scale = RibbonDPIScale();
    // The pixel positions below hold for scale 1 only; any other scale goes to the cell-based
    // version.
    if (scale != 1.0f) {
        DrawScaledHandleGlyphs(Canvas, H, Embossed, arrow, chevron, scale);
        return;
    }
    if (Embossed) {
        if (chevron)
            for (int x : { N - 6, N - 10 })
                for (TColor c : { plat::clWhite, plat::clBlack }) {
                    // White is drawn first, one pixel down and right, then black over it. In the
                    // other order the highlight would wipe out parts of the glyph.
                    const int d = c == plat::clWhite ? 1 : 0;
                    for (int v = 5; v <= 7; ++v)
                        px(x + d, v + d, c);
                    // Together with the column above this makes a small arrowhead: three pixels in
                    // rows 5 to 7, then two more in row 6. For a handle 12 wide the two arrowheads
                    // start at 6 and 2.
                    px(x + 1 + d, 6 + d, c);
                    px(x + 2 + d, 6 + d, c);
                }
        if (FBar.ShowOptionIndicator()) {
            const int x0 = N - 9;
            for (TColor c : { plat::clWhite, plat::clBlack }) {
                const int d = c == plat::clWhite ? 1 : 0;
                // Measured from the far edge, so the glyph stays at the bottom whatever the
                // thickness. With M = 22 the bar is in row 11 and the triangle in rows 14, 15 and
                // 16, with 5, 3 and 1 pixels.
                for (int i = 0; i < 5; ++i) {
                    px(x0 + i + d, M - 11 + d, c);
                    px(x0 + i + d, M - 8 + d, c);
                }
                for (int i = 1; i < 4; ++i)
                    px(x0 + i + d, M - 7 + d, c);
                px(x0 + 2 + d, M - 6 + d, c);
            }
        }
        return;
    }
    if (chevron) {
        // Two arrowheads, 2 pixels apart, of two strokes each. The first stroke stops before its
        // end point, so the tip at (11, 6) comes from the second stroke, which begins there.
        // DrawScaledHandleGlyphs holds the same shape as a pixel table; keep them alike.
        line(8, 3, 11, 6, arrow);
        line(11, 6, 7, 10, arrow);
        line(6, 3, 9, 6, arrow);
        line(9, 6, 5, 10, arrow);
    }
    if (FBar.ShowOptionIndicator()) {
        const int x0 = N - 9;
        for (int i = 0; i < 5; ++i) {
            px(x0 + i, M - 9, arrow);
            px(x0 + i, M - 7, arrow);
        }
        for (int i = 1; i < 4; ++i)
            px(x0 + i, M - 6, arrow);
        px(x0 + 2, M - 5, arrow);
    }
}

// The handle's glyphs at another scale: each pixel of the 1x glyph a cell of the scale's size, so
// the chevron and the option triangle grow as the buttons do and stay sharp.
void TToolBarParts::DrawScaledHandleGlyphs(
    TCanvas& Canvas, const TRect& H, bool Embossed, TColor Arrow, bool Chevron, float Scale)
{
    const bool horizontal = Horizontal(FBar);
    const int N = horizontal ? H.Width() : H.Height();
    const int M = horizontal ? H.Height() : H.Width();
    const auto sc
        = [Scale](int Pixels) { return static_cast<int>(std::lround(Scale * static_cast<float>(Pixels))); };
    Canvas.Brush()->SetStyle(plat::TBrushStyle::bsSolid);
    // Pixel (u, v) of a glyph whose 1x cell (0, 0) stands at (U0, V0) of the handle.
    const auto dot = [&](int U0, int V0, int u, int v, TColor C) {
        // Both edges of a cell are rounded from its own coordinates, so neighbouring cells share
        // an edge, with no gap or overlap. At scale 1.5 the edges fall at 0, 2, 3 and 5, giving
        // cells 2, 1 and 2 pixels wide.
        const int a = U0 + sc(u), b = V0 + sc(v), a2 = U0 + sc(u + 1), b2 = V0 + sc(v + 1);
        Canvas.Brush()->SetColor(C);
        Canvas.FillRect(horizontal ? TRect { H.Left + a, H.Top + b, H.Left + a2, H.Top + b2 }
                                   : TRect { H.Left + b, H.Top + a, H.Left + b2, H.Top + a2 });
    };
    // The 1x glyphs as pixels: the chevron's two arrows, 6 x 7 from (6, 3); the option triangle
    // under its bar, 5 x 5.
    static const int chevronPixels[][2] = { { 3, 0 }, { 4, 1 }, { 5, 2 }, { 6, 3 }, { 5, 4 }, { 4, 5 },
        { 3, 6 }, { 1, 0 }, { 2, 1 }, { 3, 2 }, { 4, 3 }, { 3, 4 }, { 2, 5 }, { 1, 6 } };
    static const int trianglePixels[][2] = { { 0, 0 }, { 1, 0 }, { 2, 0 }, { 3, 0 }, { 4, 0 }, { 0, 2 },
        { 1, 2 }, { 2, 2 }, { 3, 2 }, { 4, 2 }, { 1, 3 }, { 2, 3 }, { 3, 3 }, { 2, 4 } };
    // The white copy of the whole glyph goes down before any of its face, so no highlight covers a
    // neighbouring cell. The highlight's shift stays at one device pixel at any scale.
    const auto draw = [&](const auto& Pixels, int U0, int V0) {
        if (Embossed)
            for (const auto& p : Pixels)
                dot(U0 + 1, V0 + 1, p[0], p[1], plat::clWhite);
        for (const auto& p : Pixels)
            dot(U0, V0, p[0], p[1], Embossed ? plat::clBlack : Arrow);
    };
    // Across the handle, each in its middle: the handle keeps its 1x width.
    if (Chevron)
        draw(chevronPixels, std::max(0, (N - sc(7)) / 2 - sc(1)), sc(3));
    // A glyph wider than the handle is held at the handle's start by the max with 0. At scale 2 in
    // a handle 12 wide, the triangle is 10 wide and starts at 1, with its bar 18 pixels above the
    // far edge.
    if (FBar.ShowOptionIndicator())
        draw(trianglePixels, std::max(0, (N - sc(5)) / 2), M - sc(9));
}

// Picks one face from the pressed and hot flags and the running animation, paints it if there is
// one, and puts the picture on top. The flags and steps are set by the mouse methods and
// OptionGlowTimer; this method only reads them.
void TToolBarParts::DrawOptionIndicator(TCanvas& Canvas, TCustomZuzAdirAdoStyler& Styler)
{
    const TRect R = FBar.GetCaptionOptionIndicatorRect();
    if (R.Left < 0)
        return;
    const TToolBarPaintingState& g = FState;
    const TGlowButtonAppearance& A = Styler.GlowButtonAppearance();
    const bool animating = g.FOptionTimer && g.FOptionTimer->Running();
    const bool hoverAnim = animating && g.FOptionGlowState == TGlowState::gsHover;
    const bool pushAnim = animating && g.FOptionGlowState == TGlowState::gsPush;
    struct Face {
        TColor c, cTo, m, mTo, border;
        TGDIPGradient grad, gradMirror;
    };
    const Face hot { A.ColorHot(), A.ColorHotTo(), A.ColorMirrorHot(), A.ColorMirrorHotTo(),
        A.BorderColorHot(), A.GradientHot(), A.GradientMirrorHot() };
    Face down { A.ColorDown(), A.ColorDownTo(), A.ColorMirrorDown(), A.ColorMirrorDownTo(),
        A.BorderColorDown(), A.GradientDown(), A.GradientMirrorDown() };
    if (pushAnim) {
        // The press deepens from the hot face to the pressed one as the push runs.
        const int s = g.FOptionStepPush;
        // Only the colours move with the step. The gradient directions come from the pressed face
        // from the start, as there is nothing between two directions.
        down = { BlendColor(down.c, hot.c, s), BlendColor(down.cTo, hot.cTo, s), BlendColor(down.m, hot.m, s),
            BlendColor(down.mTo, hot.mTo, s), BlendColor(down.border, hot.border, s), down.grad,
            down.gradMirror };
    }
    Face face = hot;
    // Blends from the caption band's own colours, so the face seems to rise out of the band and
    // sink back into it. If the band has no second colour, its first serves for both ends.
    auto hoverBlend = [&] {
        const TCaptionAppearance& ca = Styler.CaptionAppearance();
        const TColor base = ca.CaptionColor();
        const TColor baseTo = IsSet(ca.CaptionColorTo()) ? ca.CaptionColorTo() : base;
        const int s = g.FOptionStepHover;
        face.c = BlendColor(hot.c, base, s);
        face.cTo = BlendColor(hot.cTo, baseTo, s);
        face.m = BlendColor(hot.m, base, s);
        face.mTo = BlendColor(hot.mTo, baseTo, s);
        face.border = BlendColor(hot.border, A.BorderColor(), s);
    };
    bool showFace = true;
    // A press, or a push animation in either direction, wins over hover. After that a hot
    // indicator shows its full hot face or the current blend, and one that is no longer hot shows
    // the blend only while it fades out.
    if (g.FCapOptIndicatorDown || pushAnim) {
        face = down;
    } else if (g.FCapOptIndicatorHot) {
        if (hoverAnim)
            hoverBlend();
    } else if (hoverAnim) {
        hoverBlend();
    } else {
        showFace = false;
    }
    if (FBar.UsesColorTones()) {
        // With only the first colour left, the face is flat, in keeping with the colour tones.
        face.cTo = face.m = face.mTo = clNone;
    }
    // The face shows only while hot, pressed or fading; the picture always.
    if (showFace)
        ribbon::DrawVistaGradient(
            Canvas, R, face.c, face.cTo, face.m, face.mTo, face.border, face.grad, face.gradMirror, true);
    // The host's picture is used only when FParentOptionPicture is set and the host has one.
    // Otherwise the bar's own is taken: the disabled picture for a disabled bar if it is not
    // empty, else the normal one.
    TDizGPPicture* picture = FBar.Host().HostOptionPicture(FBar, !FBar.Enabled());
    if (!picture || !g.FParentOptionPicture)
        picture = !FBar.Enabled() && !g.FIOptionDisabledPicture->Empty() ? g.FIOptionDisabledPicture.get()
                                                                         : g.FIOptionPicture.get();
    // The picture is centred in the indicator; one larger than it starts at the top left corner
    // instead of at a negative offset.
    if (picture && !picture->Empty())
        Canvas.Draw(R.Left + std::max(0, (R.Width() - picture->Width()) / 2),
            R.Top + std::max(0, (R.Height() - picture->Height()) / 2), picture);
}

void TToolBarParts::DrawCloseButton(TCanvas& Canvas)
{
    TCustomZuzAdirAdoStyler* styler = FBar.CurrentStyler();
    const TRect K = FBar.GetCloseButtonRect();
    if (!styler || !FBar.ShowClose() || K.Width() <= 0)
        return;
    const TToolBarFloatingState& f = FBar.FloatingState();
    const TCaptionButtonFace face = CaptionButtonFace(*styler, f.FDownCloseBtn, f.FHotCloseBtn);
    DrawCaptionButtonFrame(Canvas, K, face);
    // A cross of two diagonals 2 pixels wide over 8 x 8, 4 pixels in, grown with the scale.
    const double scale = static_cast<double>(RibbonDPIScale());
    // Limited to the button's width, so the cross does not stick out sideways at large scales.
    // Further down, y0 is limited in the same way against the button's bottom.
    const int size = std::min(static_cast<int>(std::lround(8 * scale)), K.Width());
    const int pen = std::max(2, static_cast<int>(std::lround(2 * scale)));
    const int x0 = K.Left + (K.Width() - size) / 2;
    const int y0 = std::min(K.Top + static_cast<int>(std::lround(4 * scale)), K.Bottom - size);
    Canvas.Brush()->SetStyle(plat::TBrushStyle::bsSolid);
    Canvas.Brush()->SetColor(face.Glyph);
    for (int row = 0; row < size; ++row) {
        // The lower half mirrors the upper one, so the cross is the same seen from any side.
        const int d = std::min(row, size - 1 - row);
        // At scale 1 the size is 8 and the pen 2: row 0 paints columns 0-1 and 6-7, while rows 3
        // and 4 have d = 3 and both strokes meet in columns 3-4.
        Canvas.FillRect({ x0 + d, y0 + row, x0 + std::min(d + pen, size), y0 + row + 1 });
        Canvas.FillRect({ x0 + std::max(size - d - pen, 0), y0 + row, x0 + size - d, y0 + row + 1 });
    }
}

// Whether the button exists is read from its rectangle alone: a width of zero or less means there
// is none. The pressed and hot flags come from the floating state, not from this class's own.
void TToolBarParts::DrawCustomizeButton(TCanvas& Canvas)
{
    TCustomZuzAdirAdoStyler* styler = FBar.CurrentStyler();
    const TRect K = FBar.GetCustomizeButtonRect();
    if (!styler || K.Width() <= 0)
        return;
    const TToolBarFloatingState& f = FBar.FloatingState();
    const TCaptionButtonFace face = CaptionButtonFace(*styler, f.FDownCustomizedBtn, f.FHotCustomizedBtn);
    DrawCaptionButtonFrame(Canvas, K, face);
    // A downward triangle 7 x 4, 5 pixels in and 10 above the bottom, grown with the scale as the
    // close cross is.
    const double scale = static_cast<double>(RibbonDPIScale());
    const int rows = std::max(4, static_cast<int>(std::lround(4 * scale)));
    const int x0 = K.Left + static_cast<int>(std::lround(5 * scale));
    const int y0 = K.Bottom - static_cast<int>(std::lround(10 * scale));
    // Each row loses one pixel at either end. With 4 rows they hold 7, 5, 3 and 1 pixels; at scale
    // 2 there are 8 rows and the top one holds 15.
    for (int row = 0; row < rows; ++row)
        for (int i = row; i < 2 * rows - 1 - row; ++i)
            Canvas.SetPixel(x0 + i, y0 + row, face.Glyph);
}

// Invalidates just the strip at the bar's end, or the caption's indicator when there is no right
// handle. The 2 extra pixels cover the handle's shifted start: on a bar 200 wide with an indicator
// width of 12 the strip begins at 186 and the handle at 187.
void TToolBarParts::RepaintRightHandle()
{
    const int piw = FBar.PopupIndicatorWidth();
    if (FBar.ShowRightHandle())
        FBar.InvalidateRect(Horizontal(FBar)
                ? TRect { FBar.Width() - piw - 2, 0, FBar.Width(), FBar.Height() }
                : TRect { 0, FBar.Height() - piw - 2, FBar.Width(), FBar.Height() });
    else
        FBar.InvalidateRect(FBar.GetCaptionOptionIndicatorRect());
}

// One timer serves both the hover and the push animation; it is made on first use and afterwards
// only switched on and off. Callers set FOptionTimeInc and FOptionGlowState before calling, since
// the tick reads both to know which step to move and which way.
void TToolBarParts::EnsureOptionTimer()
{
    std::unique_ptr<plat::TTimer>& timer = FState.FOptionTimer;
    if (!timer) {
        timer = std::make_unique<plat::TTimer>(nullptr);
        timer->SetInterval(static_cast<unsigned>(GlowTimerInterval()));
        timer->SetOnTimer([this](plat::TObject*) { OptionGlowTimer(); });
    }
    timer->SetEnabled(true);
}

// Handles the right handle first, then the caption's indicator. Both calls that open something may
// end with the bar destroyed, so a guard is checked after each before any member is touched again.
void TToolBarParts::MouseDown(int X, int Y)
{
    if (FBar.FloatingState().FDragging || FBar.ToolBarState() == TToolBarState::tsFloating)
        return;
    plat::TAliveGuard alive(&FBar);
    if (FBar.PtOnRightHandle({ X, Y })) {
        // Set and repainted before the click is passed on, so that the handle is already marked as
        // pressed while the option window is opened.
        FState.FDownPopupIndicator = true;
        RepaintRightHandle();
        FBar.DropDown().OptionIndicatorClick();
        if (!alive.Alive())
            return;
    }
    const TRect R = FBar.GetCaptionOptionIndicatorRect();
    if (R.Left < 0 || !R.Contains(X, Y))
        return;
    if (!FBar.UsesColorTones()) {
        // Steps run from 0 to 100, so 20 for each tick takes five ticks from one end to the other.
        // Bars in colour tones start no animation and change through the flag alone.
        FState.FOptionTimeInc = 20;
        FState.FOptionGlowState = TGlowState::gsPush;
        EnsureOptionTimer();
    }
    FState.FCapOptIndicatorDown = true;
    RepaintRightHandle();
    FBar.DropDown().ShowOptionMenu();
    if (alive.Alive())
        FBar.InvalidateRect(R);
}

// Repaints only when the pointer enters or leaves an element, not on every move. The indicator's
// flag changes at once in both directions; the timer then brings the colours after it.
void TToolBarParts::MouseMove(int X, int Y)
{
    if (FBar.FloatingState().FDragging || FBar.ToolBarState() == TToolBarState::tsFloating)
        return;
    const bool onHandle = FBar.PtOnRightHandle({ X, Y });
    if (onHandle != FState.FHotPopupIndicator) {
        FState.FHotPopupIndicator = onHandle;
        RepaintRightHandle();
    }
    const TRect R = FBar.GetCaptionOptionIndicatorRect();
    if (R.Left < 0)
        return;
    TToolBarPaintingState& g = FState;
    const bool inside = R.Contains(X, Y);
    if (inside && !g.FCapOptIndicatorHot) {
        if (!FBar.UsesColorTones()) {
            g.FOptionTimeInc = 20;
            g.FOptionGlowState = TGlowState::gsHover;
            EnsureOptionTimer();
        }
        g.FCapOptIndicatorHot = true;
        FBar.InvalidateRect(R);
    } else if (!inside && g.FCapOptIndicatorHot) {
        // The negative increment runs the hover steps backwards. The hot flag is cleared right
        // away, and DrawOptionIndicator goes on showing the face for as long as the timer runs.
        g.FOptionTimeInc = -20;
        g.FOptionGlowState = TGlowState::gsHover;
        if (!FBar.UsesColorTones())
            EnsureOptionTimer();
        g.FCapOptIndicatorHot = false;
        FBar.InvalidateRect(R);
    }
}

// Acts on the pressed flags alone, without looking at where the button was released; with neither
// flag set it does nothing.
void TToolBarParts::MouseUp()
{
    if (FState.FDownPopupIndicator) {
        FState.FDownPopupIndicator = false;
        RepaintRightHandle();
    }
    TToolBarPaintingState& g = FState;
    if (!g.FCapOptIndicatorDown || FBar.GetCaptionOptionIndicatorRect().Left < 0)
        return;
    if (!FBar.UsesColorTones()) {
        // Runs the push steps backwards, so the face returns from the pressed colours to the hot
        // ones.
        g.FOptionTimeInc = -20;
        g.FOptionGlowState = TGlowState::gsPush;
        EnsureOptionTimer();
    }
    g.FCapOptIndicatorDown = false;
    RepaintRightHandle();
}

// Drops the hot and pressed flags at once and starts no fade of its own. During a drag nothing
// changes.
void TToolBarParts::MouseLeave()
{
    if (FBar.FloatingState().FDragging)
        return;
    TToolBarPaintingState& f = FState;
    if (f.FHotPopupIndicator || f.FDownPopupIndicator) {
        f.FHotPopupIndicator = f.FDownPopupIndicator = false;
        RepaintRightHandle();
    }
    TToolBarPaintingState& g = FState;
    if (FBar.ToolBarState() != TToolBarState::tsFloating
        && (g.FCapOptIndicatorHot || g.FCapOptIndicatorDown)) {
        g.FCapOptIndicatorHot = g.FCapOptIndicatorDown = false;
        FBar.InvalidateRect(FBar.GetCaptionOptionIndicatorRect());
    }
    // The floating caption buttons and the MDI buttons are the docking's and the menu bar's; the
    // page toolbar's hover fade-out is TToolBarHoverGlow's.
}

// Moves the step of the current animation by one increment and repaints the indicator. Once the
// step has passed either end, it stops the timer and sets the state to gsNone, so a tick that
// still arrives returns at once.
void TToolBarParts::OptionGlowTimer()
{
    TToolBarPaintingState& g = FState;
    if (g.FOptionGlowState == TGlowState::gsNone)
        return;
    const bool hover = g.FOptionGlowState == TGlowState::gsHover;
    // A reference, so the changes below go straight into the field of whichever animation is
    // running.
    int& step = hover ? g.FOptionStepHover : g.FOptionStepPush;
    step += g.FOptionTimeInc;
    // 0 and 100 themselves still count as part of the run and are painted; only a step beyond them
    // ends it.
    const bool past = (g.FOptionTimeInc > 0 && step > 100) || (g.FOptionTimeInc < 0 && step < 0);
    if (!past) {
        FBar.InvalidateRect(FBar.GetCaptionOptionIndicatorRect());
        return;
    }
    // Stopped, not freed: this runs inside the timer's own tick.
    if (g.FOptionTimer)
        g.FOptionTimer->SetEnabled(false);
    g.FOptionGlowState = TGlowState::gsNone;
    if (step < 0) {
        (hover ? g.FCapOptIndicatorHot : g.FCapOptIndicatorDown) = false;
        if (hover)
            FBar.InvalidateRect(FBar.GetCaptionOptionIndicatorRect());
    }
    FBar.InvalidateRect(FBar.GetCaptionRect());
    // When a hover animation ends, the push step starts over, so the next press deepens from the
    // plain hot face.
    if (hover)
        g.FOptionStepPush = 0;
    // The step is parked one increment outside the range, so the reverse run starts exactly at the
    // end: from 120 the first tick of a fade-out gives 100, and from -20 the first tick of a
    // fade-in gives 0.
    step = step > 100 ? 120 : (step < 0 ? -20 : step);
}

// Returns a copy of the current flags and steps, so a caller can read them without reaching the
// state itself. GlowRunning is false as long as no timer has been made.
TToolBarParts::TElementStates TToolBarParts::ElementStates() const
{
    TElementStates s;
    s.HandleHot = FState.FHotPopupIndicator;
    s.HandleDown = FState.FDownPopupIndicator;
    s.IndicatorHot = FState.FCapOptIndicatorHot;
    s.IndicatorDown = FState.FCapOptIndicatorDown;
    s.HoverStep = FState.FOptionStepHover;
    s.PushStep = FState.FOptionStepPush;
    s.GlowRunning = FState.FOptionTimer && FState.FOptionTimer->Running();
    return s;
}

// Clears the handle's flags from outside the mouse handling. The early return spares a repaint of
// the whole bar when neither flag was set.
void TToolBarParts::ReleaseRightHandle()
{
    if (!FState.FHotPopupIndicator && !FState.FDownPopupIndicator)
        return;
    FState.FHotPopupIndicator = false;
    FState.FDownPopupIndicator = false;
    FBar.Invalidate();
}

// The flag is consulted at the next paint by DrawOptionIndicator, hence the repaint. Setting it
// does not guarantee the host's picture: if the host has none, the bar's own is still used.
void TToolBarParts::SetParentOptionPicture(bool Value)
{
    FState.FParentOptionPicture = Value;
    FBar.Invalidate();
}

// The controls are arranged first, so the overflow is worked out from their new places and not the
// old ones.
void TDizCustomToolBar::ArrangeAfterClick()
{
    ArrangeControls(false);
    UpdateOverflow();
}

void TDizCustomToolBar::Paint()
{
    // Between BeginUpdate and EndUpdate nothing paints.
    if (FUpdateCount == 0)
        FPainting.Paint(*Canvas());
}

// The inherited handler runs first and may end with the bar destroyed, hence the guard before
// FPainting is touched. Only the left button presses the handle or the indicator.
void TDizCustomToolBar::MouseDown(plat::TMouseButton Button, plat::TShiftState Shift, int X, int Y)
{
    plat::TAliveGuard alive(this);
    plat::TCustomControl::MouseDown(Button, Shift, X, Y);
    if (alive.Alive() && Button == plat::TMouseButton::mbLeft)
        FPainting.MouseDown(X, Y);
}

void TDizCustomToolBar::MouseMove(plat::TShiftState Shift, int X, int Y)
{
    plat::TAliveGuard alive(this);
    plat::TCustomControl::MouseMove(Shift, X, Y);
    if (alive.Alive())
        FPainting.MouseMove(X, Y);
}

// Passes on the release of any button, unlike MouseDown. TToolBarParts::MouseUp looks only at the
// pressed flags, so a right button released while nothing is pressed has no effect.
void TDizCustomToolBar::MouseUp(plat::TMouseButton Button, plat::TShiftState Shift, int X, int Y)
{
    plat::TAliveGuard alive(this);
    plat::TCustomControl::MouseUp(Button, Shift, X, Y);
    if (alive.Alive())
        FPainting.MouseUp();
}

// Applies the styler to each container's children before repainting the container, so they are
// drawn with the current look. Controls that are not containers fail the cast and are passed over.
void TDizCustomToolBar::InvalidateContainers()
{
    NoteToolBarCall(this, TToolBarCall::InvalidateContainers);
    for (int i = 0; i < GetToolBarControlCount(); ++i)
        if (auto* container = dynamic_cast<TZuzAdirAdoContainer*>((*FZADControls)[i])) {
            container->ApplyStylerToChildren();
            container->Invalidate();
        }
}
