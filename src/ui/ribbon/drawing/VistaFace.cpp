/*
 * Paints button faces as two stacked gradient halves with a border on top. DrawVistaGradient fills
 * both halves and draws the outline itself, while PaintVistaButtonFace calls FillHalfGradient for
 * each half and then picks a border routine by the button's position. Both routes lay a plain
 * colour first and the gradient over it; a half whose base colour is clNone stays unpainted. In
 * both, fills come before borders, and anti-aliasing is turned on just for the border. The radial
 * brushes kept by RadialBrush are the state that outlives a call.
 */
#include "ui/ribbon/drawing/VistaFace.h"

#include "ui/ribbon/drawing/KeptObjects.h"
#include "ui/ribbon/drawing/RibbonDrawing.h"

#include "ui/controls/GlowDrawing.h"
#include "ui/foundation/DizGDIP.h"

#include <memory>

using namespace plat;

namespace ribbon {

namespace {

float F(int v)
{
    return static_cast<float>(v);
}

LinearGradientMode ModeOf(TGDIPGradient Kind)
{
    switch (Kind) {
    case TGDIPGradient::ggDiagonalForward:
        return LinearGradientMode::LinearGradientModeForwardDiagonal;
    case TGDIPGradient::ggDiagonalBackward:
        return LinearGradientMode::LinearGradientModeBackwardDiagonal;
    // Radial faces do not get here, as the callers branch off before; the remaining kinds run
    // vertically.
    default:
        return LinearGradientMode::LinearGradientModeVertical;
    }
}

// A path gradient on the ellipse in the box X, Y, W, H from Centre (CentreColor) out to Surround;
// a face repaints with the same few, so they are kept.
const TGPBrush& RadialBrush(int X, int Y, int W, int H, TGPPoint Centre, ARGB CentreColor, ARGB Surround)
{
    // The key below holds each value the brush is built from. A new parameter has to join it, or a
    // brush made for other values would be returned. The store owns the brushes and exists once
    // per thread, so callers need no lock and must not free the result.
    thread_local TKeptObjects<TGPPathGradientBrush, 8, 8> kept;
    return kept.Get(
        { X, Y, W, H, Centre.X, Centre.Y, CentreColor, Surround },
        [&] {
            TGPGraphicsPath ellipse;
            ellipse.AddEllipse(F(X), F(Y), F(W), F(H));
            auto brush = std::make_unique<TGPPathGradientBrush>(&ellipse);
            brush->SetCenterPoint(Centre);
            brush->SetCenterColor(CentreColor);
            int count = 1;
            // One surround colour serves the whole edge. Outside the ellipse the brush paints
            // nothing, which is why the callers lay a plain colour beneath it.
            brush->SetSurroundColors(&Surround, count);
            return brush;
        },
        [](const TGPPathGradientBrush& b) { return b.Native() != nullptr; });
}

// Canvas fill of Part in Color; nothing for clNone.
void Underlay(TCanvas& Canvas, const TRect& Part, TColor Color)
{
    if (Color == clNone)
        return;
    Canvas.Brush()->SetColor(Color);
    Canvas.FillRect(Part);
}

void OneSegment(TGPGraphics& Graphics, TColor Color, int X1, int Y1, int X2, int Y2)
{
    TGPPen pen(ColorToArgb(Color), 1.0f);
    TGPGraphicsPath path;
    path.AddLine(F(X1), F(Y1), F(X2), F(Y2));
    Graphics.DrawPath(&pen, &path);
}

// The inner left edge of a joined button: full and darker when hot, else short and pale.
void InnerLeftEdge(TGPGraphics& Graphics, TColor Color, int X, int Y, int H, bool Hot)
{
    if (Hot)
        OneSegment(Graphics, ScaleColor(Color, -5), X, Y, X, Y + H);
    else
        OneSegment(Graphics, ScaleColor(clWhite, -10), X, Y + 2, X, Y + H - 2);
}

// The face's outline unless Color is clNone: radius 3, or square moved by SquareShift and widened
// by SquareGrow.
void FaceBorder(
    TGPGraphics& Graphics, const TRect& R, TColor Color, bool Round, int SquareShift, int SquareGrow)
{
    if (Color == clNone)
        return;
    Graphics.SetSmoothingMode(gdip::SmoothingModeAntiAlias);
    const TGPPen pen(ColorToArgb(Color), 1.0f);
    // The far lines fall on the last column and row inside R. For columns 10 to 50 a shift of -2
    // with a growth of 2 starts at 8 and is 41 wide, so the right line stays at 49.
    const int w = R.Right - R.Left, h = R.Bottom - R.Top;
    if (Round)
        DrawRoundRectPath(Graphics, pen, R.Left, R.Top, w - 1, h - 1, 3);
    else
        DrawRectPath(Graphics, pen, R.Left + SquareShift, R.Top, w - 1 + SquareGrow, h - 1);
}

} // namespace

void DrawVistaGradient(TCanvas& Canvas, const TRect& R, TColor Color, TColor ColorTo, TColor ColorMirror,
    TColor ColorMirrorTo, TColor BorderColor, TGDIPGradient Gradient, TGDIPGradient GradientMirror,
    bool RoundEdges)
{
    const int w = R.Right - R.Left, h = R.Bottom - R.Top, w2 = w / 2;
    int h2 = h / 2;
    TGPGraphics graphics(Canvas.Handle());
    // Such a face is flat: ColorMirrorTo and both gradient kinds are ignored.
    if (ColorTo == clNone && ColorMirror == clNone) {
        if (Color != clNone) {
            TGPSolidBrush solid(ColorToArgb(Color));
            graphics.FillRectangle(&solid, F(R.Left - 1), F(R.Top), F(w), F(h));
        }
        // The flat face's square border starts two pixels left of R.
        FaceBorder(graphics, R, BorderColor, RoundEdges, -2, 2);
        return;
    }
    // Lower half.
    Underlay(Canvas, { R.Left, R.Top + h2, R.Right, R.Bottom }, ColorMirror);
    // With ColorMirror alone, the underlay is the whole lower half; with ColorMirrorTo alone,
    // nothing is painted here.
    if (ColorMirror != clNone && ColorMirrorTo != clNone) {
        if (GradientMirror == TGDIPGradient::ggRadial) {
            // The ellipse is as tall as the whole face and starts at its middle, so its centre
            // lies on the bottom edge: for rows 0 to 20 it spans 10 to 30 around 20. Its upper
            // half shows, from ColorMirrorTo at the bottom centre out to ColorMirror, and the
            // corners it misses show the underlay in that same colour.
            const TGPBrush& brush = RadialBrush(R.Left, R.Top + h2, w, h, { R.Left + w2, R.Bottom },
                ColorToArgb(ColorMirrorTo), ColorToArgb(ColorMirror));
            graphics.FillRectangle(&brush, F(R.Left + 1), F(R.Top + h2), F(w - 1), F(h2 + 1));
        } else {
            TGPLinearGradientBrush brush(GPRectFFromXYWH(F(R.Left), F(R.Top + h2), F(w), F(h2)),
                ColorToArgb(ColorMirror), ColorToArgb(ColorMirrorTo), ModeOf(GradientMirror));
            // The first row and column of the half keep the underlay's plain ColorMirror.
            graphics.FillRectangle(&brush, F(R.Left + 1), F(R.Top + h2 + 1), F(w - 1), F(h2 + 1));
        }
    }
    // Upper half; an odd row goes to the lower half.
    Underlay(Canvas, { R.Left, R.Top, R.Right, R.Top + h2 }, Color);
    if (Color != clNone && ColorTo != clNone) {
        const int upperH2 = h2; // the ellipse's offset, before the odd row is counted
        // Must follow the lower half, which needs h2 rounded down. With h = 21, h2 goes from 10 to
        // 11 and the fill takes 21 - 11 - 1 = 9 rows from R.Top + 1, ending at R.Top + 10, where
        // the lower half begins.
        if (h % 2 != 0)
            ++h2;
        const float x = F(R.Left + 1), y = F(R.Top + 1), fw = F(w - 1), fh = F(h - h2 - 1);
        if (Gradient == TGDIPGradient::ggRadial) {
            // The counterpart of the lower ellipse: moved up by half the height, it has its centre
            // on the top edge and shows its lower half.
            const TGPBrush& brush = RadialBrush(R.Left, R.Top - upperH2, w, h, { R.Left + w2, R.Top },
                ColorToArgb(ColorTo), ColorToArgb(Color));
            graphics.FillRectangle(&brush, x, y, fw, fh);
        } else {
            // A vertical gradient completes its change within the upper half. The other kinds are
            // laid over the full height, so just a part of their change shows.
            const TGPLinearGradientBrush brush(
                GPRectFFromXYWH(F(R.Left), F(R.Top), F(w), F(Gradient == TGDIPGradient::ggVertical ? h2 : h)),
                ColorToArgb(Color), ColorToArgb(ColorTo), ModeOf(Gradient));
            graphics.FillRectangle(&brush, x, y, fw, fh);
        }
    }
    FaceBorder(graphics, R, BorderColor, RoundEdges, 0, 0);
}

void FillHalfGradient(TCanvas* Canvas, TGPGraphics* Graphics, const TRect& R, TColor Color1, TColor Color2,
    TGDIPGradient Kind, bool UpperHalf)
{
    // The base colour is the first one for an upper half and the second one for a lower half.
    // Without it nothing is painted; without the other colour the half is a plain fill.
    const TColor base = UpperHalf ? Color1 : Color2;
    if (base == clNone || (!Graphics && !Canvas))
        return;
    // Declared outside the block so that a graphics object made here lives until the fills are
    // done.
    std::unique_ptr<TGPGraphics> own;
    if (!Graphics) {
        own = std::make_unique<TGPGraphics>(Canvas->Handle());
        Graphics = own.get();
    }
    const TGPRectF box = GPRectFFromXYWH(F(R.Left), F(R.Top), F(R.Right), F(R.Bottom));
    TGPSolidBrush underlay(ColorToArgb(base));
    Graphics->FillRectangle(&underlay, box);
    if (Color1 == clNone || Color2 == clNone)
        return;
    if (Kind == TGDIPGradient::ggRadial) {
        const int y = UpperHalf ? R.Top - (R.Bottom - R.Top) / 2 + 2 : R.Top;
        // The centre colour sits in the middle of the half's outer edge, the top for the upper
        // half and the bottom for the lower. The outer colour equals the underlay, so the
        // ellipse's rim shows no seam.
        const TGPBrush& brush = RadialBrush(R.Left, y, R.Right, R.Bottom,
            { R.Left + (R.Right - R.Left) / 2, UpperHalf ? R.Top : R.Bottom },
            ColorToArgb(UpperHalf ? Color2 : Color1), ColorToArgb(UpperHalf ? Color1 : Color2));
        Graphics->FillRectangle(&brush, box);
    } else {
        const TGPLinearGradientBrush brush(
            GPRectFFromXYWH(F(R.Left), F(R.Top), F(R.Right - R.Left), F(R.Bottom - R.Top)),
            ColorToArgb(Color1), ColorToArgb(Color2), ModeOf(Kind));
        Graphics->FillRectangle(&brush, box);
    }
}

void FillVerticalGradientGP(
    TGPGraphics* Graphics, TCanvas* Canvas, TColor ColorFrom, TColor ColorTo, const TRect& R)
{
    if (!Graphics && !Canvas)
        return;
    std::unique_ptr<TGPGraphics> own;
    if (!Graphics) {
        // Canvas cannot be null here, since the check above has returned when both are.
        own = std::make_unique<TGPGraphics>(Canvas->Handle());
        own->SetSmoothingMode(gdip::SmoothingModeAntiAlias);
        Graphics = own.get();
    }
    // Passed as an upper half, which makes ColorFrom the base: clNone there paints nothing, and
    // clNone as ColorTo gives a plain fill.
    FillHalfGradient(Canvas, Graphics, R, ColorFrom, ColorTo, TGDIPGradient::ggVertical, true);
}

void DrawButtonBorderPath(TGPGraphics& Graphics, TColor Color, int X, int Y, int W, int H, int Radius)
{
    const TGPPen pen(ColorToArgb(Color), 1.0f);
    DrawRoundRectPath(Graphics, pen, X, Y, W, H, Radius);
}

void DrawLeftButtonBorder(TGPGraphics& Graphics, TColor Color, int X, int Y, int W, int H, int Radius)
{
    const int d = 2 * Radius;
    TGPPen pen(ColorToArgb(Color), 1.0f);
    TGPGraphicsPath path;
    // The path stays open on the right, where the next button joins. GDI+ links each piece to the
    // next with a straight line: with H 21 and Radius 3 the first arc ends at Y + 18 and the side
    // line starts at Y + 15, and the gap is closed for us.
    path.AddLine(F(X + W), F(Y + H), F(X + Radius), F(Y + H));
    path.AddArc(F(X), F(Y + H - d), F(d), F(d), 90, 90);
    path.AddLine(F(X), F(Y + H - d), F(X), F(Y + Radius));
    path.AddArc(F(X), F(Y), F(d), F(d), 180, 90);
    path.AddLine(F(X + Radius), F(Y), F(X + W), F(Y));
    Graphics.DrawPath(&pen, &path);
    // The shared edge is a segment of its own because it takes a darker shade than the outline.
    OneSegment(Graphics, ScaleColor(Color, -5), X + W, Y, X + W, Y + H);
}

void DrawMiddleButtonBorder(TGPGraphics& Graphics, TColor Color, int X, int Y, int W, int H, bool Hot)
{
    // The top and bottom lines begin one column left of X, so that they run on from the button on
    // that side. A middle button has no outer corners and therefore takes no radius.
    OneSegment(Graphics, Color, X - 1, Y + H, X + W, Y + H);
    OneSegment(Graphics, Color, X - 1, Y, X + W, Y);
    OneSegment(Graphics, ScaleColor(Color, -5), X + W, Y, X + W, Y + H);
    InnerLeftEdge(Graphics, Color, X, Y, H, Hot);
}

void DrawRightButtonBorder(
    TGPGraphics& Graphics, TColor Color, int X, int Y, int W, int H, int Radius, bool Hot)
{
    const int d = 2 * Radius;
    TGPPen pen(ColorToArgb(Color), 1.0f);
    TGPGraphicsPath path;
    // The path runs along the top, down the right side and back along the bottom. It stays open on
    // the left, where InnerLeftEdge draws the joint in a shade that depends on Hot.
    path.AddLine(F(X), F(Y), F(X + W - d), F(Y));
    path.AddArc(F(X + W - d), F(Y), F(d), F(d), 270, 90);
    path.AddLine(F(X + W), F(Y + Radius), F(X + W), F(Y + H - d));
    path.AddArc(F(X + W - d), F(Y + H - d), F(d), F(d), 0, 90);
    path.AddLine(F(X + W), F(Y + H), F(X), F(Y + H));
    Graphics.DrawPath(&pen, &path);
    InnerLeftEdge(Graphics, Color, X, Y, H, Hot);
}

void PaintVistaButtonFace(TCanvas& Canvas, const TRect& R, TColor Color, TColor ColorTo, TColor ColorMirror,
    TColor ColorMirrorTo, TColor BorderColor, TGDIPGradient Gradient, TGDIPGradient GradientMirror,
    bool Transparent, bool Hot, TButtonPosition Position, bool DrawBorder, bool Rounded)
{
    // Leaves out the border as well as the fills.
    if (Transparent)
        return;
    const int h2 = (R.Bottom - R.Top) / 2;
    TGPGraphics graphics(Canvas.Handle());
    // The lower half starts one row above the middle and is painted first; the upper half then
    // covers the overlap, so no gap opens between them. For rows 0 to 21, h2 is 10: the lower
    // rectangle starts at 9 and the upper one ends at 11. ColorMirror goes second because that is
    // the base of a lower half, so a vertical gradient ends in it at the bottom.
    FillHalfGradient(&Canvas, &graphics, { R.Left, R.Top + h2 - 1, R.Right, R.Bottom }, ColorMirrorTo,
        ColorMirror, GradientMirror, false);
    FillHalfGradient(
        &Canvas, &graphics, { R.Left, R.Top, R.Right, R.Bottom - h2 }, Color, ColorTo, Gradient, true);
    if (!DrawBorder || BorderColor == clNone)
        return;
    // Turned on after the fills, so that their straight edges are not softened.
    graphics.SetSmoothingMode(gdip::SmoothingModeAntiAlias);
    const int radius = Rounded ? 3 : 0;
    const int x = R.Left, y = R.Top, w = R.Right - 1, h = R.Bottom - 1;
    // Hot matters just for middle and right buttons, whose borders have an inner left edge. A
    // position outside these four gets no border.
    switch (Position) {
    case TButtonPosition::bpStandalone:
        DrawButtonBorderPath(graphics, BorderColor, x, y, w, h, radius);
        break;
    case TButtonPosition::bpLeft:
        DrawLeftButtonBorder(graphics, BorderColor, x, y, w, h, radius);
        break;
    case TButtonPosition::bpMiddle:
        DrawMiddleButtonBorder(graphics, BorderColor, x, y, w, h, Hot);
        break;
    case TButtonPosition::bpRight:
        DrawRightButtonBorder(graphics, BorderColor, x, y, w, h, radius, Hot);
        break;
    }
}

} // namespace ribbon
