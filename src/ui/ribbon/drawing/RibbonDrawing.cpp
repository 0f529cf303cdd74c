/*
 * Draws the small parts of the ribbon: translucent gradients, outlines, caption glyphs, keyed
 * images and framed backgrounds. Some functions paint with GDI through a canvas and its pen,
 * others with GDI+ on a device context or a graphics object. Those that accept both a graphics
 * object and a canvas go through WithGraphics, which prefers the former. Images are first turned
 * into file bytes and then drawn by DrawBytesKeyed. Rounded outlines are the one thing kept
 * between calls, per thread; the rest is built anew for each call.
 */
#include "ui/ribbon/drawing/RibbonDrawing.h"

#include "ui/ribbon/drawing/KeptObjects.h"

#include "ui/ribbon/unit/RibbonUnit.h"

#include "ui/controls/GlowButtonAppearance.h"
#include "ui/foundation/DizGDIP.h"
#include "ui/foundation/DizImageBytes.h"
#include "ui/foundation/DizTBXPVS.h"
#include "ui/support/DrawingPrimitives.h"
#include "ui/support/ToolBarMetrics.h"

#include "platform/canvas/Bitmap.h"
#include "platform/canvas/ImageList.h"
#include "platform/forms/Form.h"

#include <cmath>
#include <functional>
#include <memory>

using namespace plat;

namespace ribbon {

namespace {

float F(int v)
{
    return static_cast<float>(v);
}

// Keeps the low eight bits without clamping, so callers must stay within 0 to 255: -1 would become
// 255, fully opaque.
Byte Alpha(int v)
{
    return static_cast<Byte>(v);
}

// The caller's graphics object, or one made on the canvas for the call.
void WithGraphics(TGPGraphics* Graphics, TCanvas* Canvas, const std::function<void(TGPGraphics&)>& Draw)
{
    // A graphics object from the caller keeps its own smoothing mode; only the one made here is
    // set to antialias. Draw runs before the function returns, so callers may capture locals by
    // reference.
    if (Graphics) {
        Draw(*Graphics);
        return;
    }
    if (!Canvas)
        return;
    TGPGraphics own(Canvas->Handle());
    own.SetSmoothingMode(gdip::SmoothingModeAntiAlias);
    Draw(own);
}

// The brush and the fill use the same box, so the gradient runs from Top to Bottom exactly once
// over it.
void FillVertical(HDC DC, const TGPRectF& Box, ARGB Top, ARGB Bottom)
{
    TGPGraphics graphics(DC);
    TGPLinearGradientBrush brush(Box, Top, Bottom, LinearGradientMode::LinearGradientModeVertical);
    graphics.FillRectangle(&brush, Box);
}

// One pixel taller than R: a rectangle from 10 to 30 gives a height of 21.
TGPRectF AlphaBox(const TRect& R)
{
    return GPRectFFromXYWH(F(R.Left), F(R.Top), F(R.Right - R.Left), F(R.Bottom - R.Top + 1));
}

// A line from (X1, Y1) to (X2, Y2) leaving out the end point, as GDI draws it.
void Line(TCanvas& Canvas, int X1, int Y1, int X2, int Y2)
{
    Canvas.MoveTo(X1, Y1);
    Canvas.LineTo(X2, Y2);
}

// Needs at least one point, since the first is read without a check. As with a single line, the
// last point itself is not painted.
void Polyline(TCanvas& Canvas, std::initializer_list<TPoint> Points)
{
    auto p = Points.begin();
    Canvas.MoveTo(p->X, p->Y);
    for (++p; p != Points.end(); ++p)
        Canvas.LineTo(p->X, p->Y);
}

// The pen stays this way after the drawing; the glyph functions do not put the former colour and
// width back.
void SetPen(TCanvas& Canvas, TColor Color, int Width)
{
    Canvas.Pen()->SetColor(Color);
    Canvas.Pen()->SetWidth(Width);
}

// Image-file bytes at P in their own size; the pixel at (KeyX, KeyY from the bottom when
// KeyFromBottom) is left out when given.
void DrawBytesKeyed(TGPGraphics& Graphics, const std::string& Bytes, TPoint P, bool Keyed, bool KeyFromBottom)
{
    bool streamed = false;
    std::unique_ptr<TGPImage> image = DecodeImageBytes(Bytes, streamed);
    if (!image || !streamed)
        return;
    // Source and destination have the same size, so the image is drawn without scaling.
    const float w = F(static_cast<int>(image->GetWidth())), h = F(static_cast<int>(image->GetHeight()));
    const TGPRectF dest = GPRectFFromXYWH(F(P.X), F(P.Y), w, h);
    if (!Keyed) {
        Graphics.DrawImage(image.get(), dest, 0, 0, w, h, Unit_::UnitPixel);
        return;
    }
    // The key is the colour at the left end of the first or last row. With both limits equal, just
    // that exact colour turns transparent, but wherever it occurs in the image. If the pixel
    // cannot be read, nothing is drawn.
    ARGB key = 0;
    if (!ImageBytesPixel(Bytes, 0, KeyFromBottom ? static_cast<int>(image->GetHeight()) - 1 : 0, key))
        return;
    TGPImageAttributes attributes;
    attributes.SetColorKey(key, key);
    Graphics.DrawImage(image.get(), dest, 0, 0, w, h, Unit_::UnitPixel, &attributes);
}

} // namespace

// Sets the listed colours to clNone, the value DrawFramedBackground takes as "do not paint". A
// null Appearance is accepted.
void ClearGlowButtonColors(TGlowButtonAppearance* Appearance)
{
    if (!Appearance)
        return;
    TGlowButtonAppearance& a = *Appearance;
    a.SetBorderColor(clNone);
    a.SetBorderColorHot(clNone);
    a.SetBorderColorDown(clNone);
    a.SetColor(clNone);
    a.SetColorTo(clNone);
    a.SetColorDown(clNone);
    a.SetColorDownTo(clNone);
    a.SetColorHot(clNone);
    a.SetColorHotTo(clNone);
    a.SetColorMirror(clNone);
    a.SetColorMirrorTo(clNone);
    a.SetColorMirrorHot(clNone);
    a.SetColorMirrorHotTo(clNone);
    a.SetColorMirrorDown(clNone);
    a.SetColorMirrorDownTo(clNone);
    a.SetColorDisabled(clNone);
    a.SetColorDisabledTo(clNone);
}

void FillAlphaGradient(HDC DC, const TRect& R, TColor Color, int AlphaTop, int AlphaBottom)
{
    FillTwoColorAlphaGradient(DC, R, Color, Color, AlphaTop, AlphaBottom);
}

// Both alphas go through Alpha unclamped, so they must lie within 0 to 255.
void FillTwoColorAlphaGradient(
    HDC DC, const TRect& R, TColor ColorTop, TColor ColorBottom, int AlphaTop, int AlphaBottom)
{
    FillVertical(DC, AlphaBox(R), AlphaColorToArgb(Alpha(AlphaTop), ColorTop),
        AlphaColorToArgb(Alpha(AlphaBottom), ColorBottom));
}

void FillAlphaGradientFramed(HDC DC, const TRect& R, TColor Color, TColor BorderColor)
{
    const TGPRectF box = AlphaBox(R);
    TGPGraphics graphics(DC);
    TGPLinearGradientBrush brush(box, AlphaColorToArgb(150, Color), AlphaColorToArgb(200, Color),
        LinearGradientMode::LinearGradientModeVertical);
    graphics.FillRectangle(&brush, box);
    TGPPen pen(AlphaColorToArgb(255, BorderColor), 1.0f);
    // Moved up by one because the box is a pixel taller than R. For R from 10 to 30 the outline
    // runs from 9 to 30, which puts its lower edge on the last filled row.
    graphics.DrawRectangle(&pen, box.X, box.Y - 1, box.Width, box.Height);
}

void FillFadeGradient(HDC DC, const TRect& R, TColor Color)
{
    // System colours are resolved first, as in every other fill.
    const TColor c = ColorToRGB(Color);
    // A TColor holds red in its lowest byte, then green, then blue: 0x706A63 is red 0x63, green
    // 0x6A, blue 0x70.
    const Byte r = static_cast<Byte>(c), g = static_cast<Byte>(c >> 8), b = static_cast<Byte>(c >> 16);
    // From almost clear at the top to about half opaque at the bottom, over the exact height of R,
    // without the extra row of AlphaBox.
    FillVertical(DC, GPRectFFromXYWH(F(R.Left), F(R.Top), F(R.Right - R.Left), F(R.Bottom - R.Top)),
        ArgbFromBytes(5, r, g, b), ArgbFromBytes(130, r, g, b));
}

void FillGlowGradient(HDC DC, const TRect& R)
{
    FillVertical(DC, GPRectFFromXYWH(F(R.Left), F(R.Top), F(R.Right - R.Left), F(R.Bottom - R.Top)),
        ArgbFromBytes(8, 255, 255, 100), ArgbFromBytes(128, 255, 255, 100));
}

// Fills all but the last 40 pixels evenly, then adds 18 strips of 2 pixels whose alphas fall step
// by step. The strips end 4 pixels before the right edge, which stay unpainted. R has to be wider
// than 40 for the even part to have a width.
void FillAlphaGradientFadeRight(HDC DC, const TRect& R, TColor Color, int AlphaTop, int AlphaBottom)
{
    const float top = F(R.Top), height = F(R.Bottom - R.Top + 1);
    TGPGraphics graphics(DC);
    auto strip = [&](float x, float w, int a1, int a2) {
        const TGPRectF box = GPRectFFromXYWH(x, top, w, height);
        TGPLinearGradientBrush brush(box, AlphaColorToArgb(Alpha(a1), Color),
            AlphaColorToArgb(Alpha(a2), Color), LinearGradientMode::LinearGradientModeVertical);
        graphics.FillRectangle(&brush, box);
    };
    strip(F(R.Left), F(R.Right - R.Left - 40), AlphaTop, AlphaBottom);
    for (int i = 0; i < 18; ++i) {
        strip(F(R.Right - 40 + 2 * i), 2.0f, AlphaTop, AlphaBottom);
        // Stops at 0, because a negative alpha would wrap to a nearly opaque one in Alpha. From
        // 100 the top alpha goes 100, 90, 80 and reaches 0 at the eleventh strip.
        AlphaTop = AlphaTop > 9 ? AlphaTop - 10 : 0;
        AlphaBottom = AlphaBottom > 11 ? AlphaBottom - 12 : 0;
    }
}

// The edges run through X + W and Y + H themselves, so a caller that wants the outline inside a
// rectangle passes its size less 1, as DrawFramedBackground does.
void DrawRectPath(TGPGraphics& Graphics, const TGPPen& Pen, int X, int Y, int W, int H)
{
    TGPGraphicsPath path;
    path.AddLine(F(X), F(Y), F(X + W), F(Y));
    path.AddLine(F(X + W), F(Y), F(X + W), F(Y + H));
    path.AddLine(F(X + W), F(Y + H), F(X), F(Y + H));
    path.AddLine(F(X), F(Y + H), F(X), F(Y));
    path.CloseFigure();
    Graphics.DrawPath(&Pen, &path);
}

void DrawRoundRectPath(TGPGraphics& Graphics, const TGPPen& Pen, int X, int Y, int W, int H, int Radius)
{
    // Frames of faces and buttons come back at the same places on every repaint.
    thread_local TKeptObjects<TGPGraphicsPath, 5, 16> kept;
    // The path holds absolute coordinates, so the place belongs to the key along with size and
    // radius; the pen does not shape the path and is left out. A kept path without a native object
    // is made again.
    const TGPGraphicsPath& path = kept.Get(
        { X, Y, W, H, Radius },
        [&] {
            // Each corner is a quarter of a circle of diameter d, and GDI+ joins the pieces with
            // straight lines where their ends differ. With X 0, W 100 and Radius 3 the top line
            // runs from 3 to 94, and the corner arc starts at 97.
            const int d = 2 * Radius;
            auto made = std::make_unique<TGPGraphicsPath>();
            made->AddLine(F(X + Radius), F(Y), F(X + W - d), F(Y));
            made->AddArc(F(X + W - d), F(Y), F(d), F(d), 270, 90);
            made->AddLine(F(X + W), F(Y + Radius), F(X + W), F(Y + H - d));
            made->AddArc(F(X + W - d), F(Y + H - d), F(d), F(d), 0, 90);
            made->AddLine(F(X + W - d), F(Y + H), F(X + Radius), F(Y + H));
            made->AddArc(F(X), F(Y + H - d), F(d), F(d), 90, 90);
            made->AddLine(F(X), F(Y + H - d), F(X), F(Y + Radius));
            made->AddArc(F(X), F(Y), F(d), F(d), 180, 90);
            made->CloseFigure();
            return made;
        },
        [](const TGPGraphicsPath& p) { return p.Native() != nullptr; });
    // Drawn at once, since a later Get with a new key may replace the object behind the reference.
    Graphics.DrawPath(&Pen, &path);
}

// X, Y, W and H are the box of the whole ellipse, and the angles are degrees clockwise from the x
// axis. Close joins the arc's two ends with a straight line.
void DrawArcPath(TGPGraphics& Graphics, const TGPPen& Pen, int X, int Y, int W, int H, float StartAngle,
    float SweepAngle, bool Close)
{
    TGPGraphicsPath path;
    path.AddArc(F(X), F(Y), F(W), F(H), StartAngle, SweepAngle);
    if (Close)
        path.CloseFigure();
    Graphics.DrawPath(&Pen, &path);
}

// DX and DY are distances from the start, not an end point. Closing the figure leads back along
// the same line.
void DrawPathLine(TGPGraphics& Graphics, const TGPPen& Pen, int X, int Y, int DX, int DY)
{
    TGPGraphicsPath path;
    path.AddLine(F(X), F(Y), F(X + DX), F(Y + DY));
    path.CloseFigure();
    Graphics.DrawPath(&Pen, &path);
}

void DrawColorLine(HDC DC, TColor Color, float X, float Y, float DX, float DY)
{
    TGPGraphics graphics(DC);
    TGPPen pen(ColorToArgb(Color), 1.0f);
    graphics.DrawLine(&pen, X, Y, X + DX, Y + DY);
}

// The right and bottom edges lie on R.Right and R.Bottom, one past the pixels a fill of R would
// cover.
void DrawRectOutlineGP(TGPGraphics* Graphics, TCanvas* Canvas, TColor Color, const TRect& R)
{
    WithGraphics(Graphics, Canvas, [&](TGPGraphics& g) {
        TGPPen pen(ColorToArgb(Color), 1.0f);
        DrawRectPath(g, pen, R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top);
    });
}

void DrawDropDownArrowGP(TGPGraphics* Graphics, TCanvas* Canvas, TColor Color, TPoint P)
{
    WithGraphics(Graphics, Canvas, [&](TGPGraphics& g) {
        TGPPen pen(ColorToArgb(Color), 1.0f);
        TGPGraphicsPath path;
        // Three ever shorter lines form one figure pointing down. For P at (10, 10) they run from
        // 10 to 15, from 11 to 14 one row lower, and end in the tip at (12, 12).
        path.AddLine(F(P.X), F(P.Y), F(P.X + 5), F(P.Y));
        path.AddLine(F(P.X + 1), F(P.Y + 1), F(P.X + 4), F(P.Y + 1));
        path.AddLine(F(P.X + 2), F(P.Y + 2), F(P.X + 2), F(P.Y + 2));
        path.CloseFigure();
        g.DrawPath(&pen, &path);
    });
}

void DrawGripBar(TCanvas& Canvas, TPoint P1, TPoint P2, bool Vertical)
{
    // The light sides come first, with the pen's present width. The shadow then starts at the
    // corner where the light line ended, which paints the end point that line had left out.
    SetPen(Canvas, clWhite, Canvas.Pen()->Width());
    if (Vertical) {
        Polyline(Canvas, { { P1.X - 1, P1.Y - 1 }, { P2.X - 1, P2.Y }, { P2.X + 1, P2.Y } });
        Canvas.Pen()->SetColor(clBtnShadow);
        Polyline(Canvas, { { P2.X + 1, P2.Y }, { P2.X + 1, P1.Y }, { P2.X - 1, P1.Y } });
    } else {
        Polyline(Canvas, { { P1.X - 1, P1.Y + 1 }, { P1.X - 1, P1.Y - 1 }, { P2.X + 1, P2.Y - 1 } });
        Canvas.Pen()->SetColor(clBtnShadow);
        Polyline(Canvas, { { P2.X + 1, P2.Y - 1 }, { P2.X + 1, P2.Y + 1 }, { P1.X, P1.Y + 1 } });
    }
}

void DrawCloseGlyph(TCanvas& Canvas, const TRect& R, TColor Color, int PenWidth)
{
    SetPen(Canvas, Color, PenWidth);
    // The cross is a square 6 pixels narrower than R, with a third of the spare height above it.
    // In a 20 by 20 rectangle it is 14 wide and starts 2 pixels down.
    const int s = R.Right - R.Left - 6;
    const int oy = (R.Bottom - R.Top - s) / 3;
    Line(Canvas, R.Left + 2, R.Top + oy + s, R.Left + 2 + s, R.Top + oy);
    Line(Canvas, R.Left + 2, R.Top + oy, R.Left + 2 + s, R.Top + oy + s);
}

namespace {

// The side of the square a glyph is drawn in, taken from the width alone: 3 pixels stay free left
// and right.
int GlyphSize(const TRect& R)
{
    return R.Right - R.Left - 6;
}

// Centres that square by height: in a rectangle 20 wide and 24 high the glyph is 14 and starts 5
// pixels down.
int GlyphTop(const TRect& R)
{
    return R.Top + (R.Bottom - R.Top - GlyphSize(R)) / 2;
}

} // namespace

void DrawMaximizeGlyph(TCanvas& Canvas, const TRect& R, TColor Color)
{
    SetPen(Canvas, Color, 1);
    const int s = GlyphSize(R), y0 = GlyphTop(R);
    // Three full rows form the window's title bar.
    for (int row = 0; row < 3; ++row)
        Line(Canvas, R.Left + 3, y0 + row, R.Right - 3, y0 + row);
    // The sides and the bottom below the title bar. The right side is at R.Right - 4 because the
    // rows above leave out their end point at R.Right - 3.
    Polyline(Canvas,
        { { R.Left + 3, y0 + 2 }, { R.Left + 3, y0 + s - 1 }, { R.Right - 4, y0 + s - 1 },
            { R.Right - 4, y0 + 2 } });
}

void DrawRestoreGlyph(TCanvas& Canvas, const TRect& R, TColor Color)
{
    SetPen(Canvas, Color, 1);
    const int s = GlyphSize(R), y0 = GlyphTop(R);
    // The window behind: a title bar two rows thick, then its right side, which fills the column
    // that the rows stop short of.
    Line(Canvas, R.Left + 5, y0, R.Right - 3, y0);
    Line(Canvas, R.Left + 5, y0 + 1, R.Right - 3, y0 + 1);
    Line(Canvas, R.Right - 3, y0, R.Right - 3, y0 + s - 2);
    // The window in front, shifted left and down. Its frame's right side at R.Right - 5 meets the
    // last painted pixel of its title rows.
    Line(Canvas, R.Left + 3, y0 + 3, R.Right - 4, y0 + 3);
    Line(Canvas, R.Left + 3, y0 + 4, R.Right - 4, y0 + 4);
    Polyline(Canvas,
        { { R.Left + 3, y0 + 4 }, { R.Left + 3, y0 + s }, { R.Right - 5, y0 + s }, { R.Right - 5, y0 + 4 } });
}

void DrawMinimizeGlyph(TCanvas& Canvas, const TRect& R, TColor Color)
{
    SetPen(Canvas, Color, 1);
    const int s = GlyphSize(R), y0 = GlyphTop(R);
    // A bar two rows thick near the bottom of the glyph's square: with a size of 14, rows 11 and
    // 12 counted from its top.
    Line(Canvas, R.Left + 3, y0 + s - 3, R.Right - 3, y0 + s - 3);
    Line(Canvas, R.Left + 3, y0 + s - 2, R.Right - 3, y0 + s - 2);
}

void DrawImageListImageGP(
    TGPGraphics* Graphics, TCanvas* Canvas, TPoint P, TCustomImageList* ImageList, int Index, bool Enabled)
{
    if (!ImageList || Index < 0 || (!Graphics && !Canvas))
        return;
    // The list paints into a bitmap of one image's size, which is then drawn with the colour of
    // its bottom left pixel left out. An image whose own colour reaches that corner loses this
    // colour everywhere.
    TBitmap bitmap;
    bitmap.SetSize(ImageList->Width(), ImageList->Height());
    ImageList->Draw(*bitmap.Canvas(), 0, 0, Index, Enabled);
    const std::string bytes = bitmap.SaveToBytes();
    WithGraphics(Graphics, Canvas, [&](TGPGraphics& g) { DrawBytesKeyed(g, bytes, P, true, true); });
}

void DrawGraphicGP(TGPGraphics* Graphics, TCanvas* Canvas, TPoint P, TGraphic* Graphic, bool Transparent)
{
    if (!Graphic || (!Graphics && !Canvas))
        return;
    const std::string bytes = Graphic->SaveToBytes();
    // A PNG can carry its own transparency, so it is never keyed. Other formats lose the colour of
    // their top left pixel when Transparent is set.
    const bool png = ImageBytesInfo(bytes).Format == TImageBytesFormat::Png;
    WithGraphics(
        Graphics, Canvas, [&](TGPGraphics& g) { DrawBytesKeyed(g, bytes, P, Transparent && !png, false); });
}

void DrawFramedBackground(TCanvas& Canvas, const TRect& R, int SplitY, TColor TopColor, TColor TopColorTo,
    TColor BottomColor, TColor BottomColorTo, TColor BorderColor, int Radius)
{
    // The two parts share the row at SplitY so that no gap opens between them; the lower part is
    // painted second and covers it. With R.Top 0 and SplitY 10 the upper part has rows 0 to 10 and
    // the lower one starts at row 10.
    TRect upper { R.Left, R.Top, R.Right, R.Top + SplitY + 1 };
    const TRect lower { R.Left, R.Top + SplitY, R.Right, R.Bottom };
    // With a top colour alone, the upper part takes the whole rectangle.
    if (TopColor != clNone && BottomColor == clNone && BottomColorTo == clNone)
        upper = R;
    // Without From the part is not painted at all; without To it is filled with the one colour.
    auto part = [&](const TRect& Part, TColor From, TColor To) {
        if (From == clNone)
            return;
        if (To != clNone) {
            DrawSteppedGradient(Canvas, From, To, 40, Part, false);
            return;
        }
        Canvas.Brush()->SetColor(From);
        Canvas.FillRect(Part);
    };
    part(upper, TopColor, TopColorTo);
    part(lower, BottomColor, BottomColorTo);
    if (BorderColor == clNone)
        return;
    TGPGraphics graphics(Canvas.Handle());
    graphics.SetSmoothingMode(gdip::SmoothingModeAntiAlias);
    TGPPen pen(ColorToArgb(BorderColor), 1.0f);
    // The size less 1 puts the outline on the last pixels inside R. Radius shapes only this
    // outline, while the fills above stay rectangular.
    const int w = R.Right - R.Left, h = R.Bottom - R.Top;
    if (Radius > 0)
        DrawRoundRectPath(graphics, pen, R.Left, R.Top, w - 1, h - 1, Radius);
    else
        DrawRectPath(graphics, pen, R.Left, R.Top, w - 1, h - 1);
}

void DrawQATFrame(HDC DC, const TRect& R)
{
    TGPGraphics graphics(DC);
    if (GetScenicRibbonFlag()) {
        // The two separators' places: the left one moves with the DPI scale, 22 pixels at 1.0 and
        // 33 at 1.5, while the right one stays 3 pixels from the edge.
        const int xs[] = { R.Left + static_cast<int>(std::lrint(22.0 * RibbonDPIScale())), R.Right - 3 };
        // The wide translucent white lines go first so that the thin darker ones lie on top of
        // them.
        TGPPen wide(AlphaColorToArgb(100, clWhite), 3.0f);
        for (const int x : xs)
            graphics.DrawLine(&wide, F(x), F(R.Top + 7), F(x), F(R.Bottom - 4));
        TGPPen thin(AlphaColorToArgb(150, 0x706A63), 1.0f);
        for (const int x : xs)
            graphics.DrawLine(&thin, F(x), F(R.Top + 7), F(x), F(R.Bottom - 6));
        return;
    }
    graphics.SetSmoothingMode(gdip::SmoothingModeAntiAlias);
    TGPPen pen(ArgbFromBytes(200, 128, 128, 128), 1.5f);
    const int m = R.Top + (R.Bottom - R.Top) / 2;
    TGPGraphicsPath path;
    path.AddLine(F(R.Left), F(R.Top), F(R.Right - 10), F(R.Top));
    // The curve passes through all three points: it bulges to R.Right at mid height and reaches 4
    // pixels above and below R, so the drawing needs room there.
    const TGPPoint right[] = { { R.Right - 15, R.Top - 4 }, { R.Right, m }, { R.Right - 15, R.Bottom + 4 } };
    path.AddCurve(right, 3, 1.0f);
    path.AddLine(F(R.Left + 12), F(R.Bottom), F(R.Right - 10), F(R.Bottom));
    const TGPPoint left[] = { { R.Left + 12, R.Bottom }, { R.Left + 10, m - 2 }, { R.Left + 2, R.Top } };
    path.AddCurve(left, 3, 1.0f);
    path.CloseFigure();
    graphics.DrawPath(&pen, &path);
}

void DrawGlowCaptionText(TControl* Control, const std::string& /*Text*/, const TRect& /*Area*/,
    bool /*DrawQATOutline*/, const TRect& /*QATRect*/, TColor /*BackColor*/, bool /*Shine*/)
{
    // A control that is not a form, or a null one, asks for the theme with window handle 0.
    const auto* form = dynamic_cast<const TForm*>(Control);
    const HTHEME theme = OpenThemeData(form ? form->Handle() : 0, "CompositedWindow::Window");
    if (!theme)
        return;
    // A theming library would draw the glowing text here; none is bound on this platform.
    CloseThemeData(theme);
}

} // namespace ribbon
