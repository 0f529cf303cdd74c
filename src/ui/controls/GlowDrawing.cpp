/*
 * Does the colour arithmetic and painting for glow buttons on two surfaces, GDI through TCanvas
 * and GDI+ through TGPGraphics. The colour helpers split a colour into its channels, work on each
 * one and rebuild a plain RGB value; the gradient and edge routines build on them. Full rounded
 * outlines share one path builder, while the frames of a joined row leave their inner edges to two
 * helpers that shade them separately. The picture routines decode the bytes on each call and treat
 * bitmaps apart from other formats, because only bitmaps get a transparent colour.
 */
#include "ui/controls/GlowDrawing.h"

#include "ui/foundation/DizGDIP.h"
#include "ui/foundation/DizGPPicture.h"
#include "ui/foundation/DizImageBytes.h"
#include "ui/support/ToolBarMetrics.h"

#include "platform/canvas/Bitmap.h"
#include "platform/gdiplus/ComStream.h"

#include "platform/classes/SysUtils.h"
#include "platform/forms/CustomControl.h"

#include <algorithm>

using namespace plat;

namespace {

// Positive percentages never brighten a non-zero component, because the factor is capped at 100:
// 200 at -10 gives 180, and 200 at +10 stays 200. Zero cannot be scaled, so it takes the
// percentage itself as its value when that is positive.
int ScaleComponent(int c, int percent)
{
    if (c == 0)
        return std::max(percent, 0);
    return static_cast<int>(Round(c * std::min(100 + percent, 100) / 100.0));
}

int ToInt(double v)
{
    return static_cast<int>(Round(v));
}

} // namespace

// The state is asked of the parent form, so controls on one form get the same answer. The result
// is a DrawText format bit, ready to be ORed into the other flags.
unsigned GetHidePrefixFlag(TControl* Control)
{
    return (QueryUIState(GetParentForm(Control)) & UISF_HIDEACCEL) ? DT_HIDEPREFIX : 0;
}

float GetDPIScale()
{
    return RibbonDPIScale();
}

TColor GradientStepColor(TColor FromColor, TColor ToColor, int n, int Steps)
{
    const auto from = static_cast<COLORREF>(ColorToRGB(FromColor));
    const auto to = static_cast<COLORREF>(ColorToRGB(ToColor));
    // The division is done in double, since integer division would lose small differences: from 0
    // to 100 in 8 steps, band 3 is 37.5 before rounding, not 36.
    auto channel = [n, Steps](int f, int t) { return f + ToInt(n * (double(t - f) / Steps)); };
    return static_cast<TColor>(RGB(channel(GetRValue(from), GetRValue(to)),
        channel(GetGValue(from), GetGValue(to)), channel(GetBValue(from), GetBValue(to))));
}

void FillSteppedGradient(
    TCanvas& Canvas, TColor FromColor, TColor ToColor, int Steps, const TRect& R, bool Horizontal)
{
    // Keeps Steps from dividing by zero, both in the band width below and in GradientStepColor.
    if (Steps <= 0)
        Steps = 1;
    const double band = double(Horizontal ? R.Right - R.Left : R.Bottom - R.Top) / Steps;
    // Offsets are rounded from the exact band width, so they do not drift, but neighbours can then
    // lie a pixel further apart than bandSize. With 100 pixels in 3 steps the bands start at 0, 33
    // and 67 and bandSize is 33; the extra pixel added below takes the second band to 67 instead
    // of 66 and closes the gap.
    const int bandSize = ToInt(band);
    for (int i = 0; i < Steps; ++i) {
        const TColor color = GradientStepColor(FromColor, ToColor, i, Steps);
        // Rectangle outlines with the pen and fills with the brush, so both need the band's colour
        // or each band would show a border.
        Canvas.Pen()->SetColor(color);
        Canvas.Brush()->SetColor(color);
        const int offset = ToInt(i * band);
        if (Horizontal)
            Canvas.Rectangle(R.Left + offset, R.Top, R.Left + offset + bandSize + 1, R.Bottom);
        else
            Canvas.Rectangle(R.Left, R.Top + offset, R.Right, R.Top + offset + bandSize + 1);
    }
}

TColor ScaleColor(TColor Color, int Percent)
{
    return ScaleColorComponents(Color, Percent, Percent, Percent);
}

TColor ScaleColorComponents(TColor Color, int PercentR, int PercentG, int PercentB)
{
    const auto c = static_cast<COLORREF>(ColorToRGB(Color));
    return static_cast<TColor>(RGB(ScaleComponent(GetRValue(c), PercentR),
        ScaleComponent(GetGValue(c), PercentG), ScaleComponent(GetBValue(c), PercentB)));
}

TColor MixColors(TColor Color1, TColor Color2, int Percent)
{
    // The end percentages are answered before the clNone tests, so at 100 a clNone Color1 comes
    // back as clNone. These early returns also hand back the colour as given, with system colours
    // unresolved.
    if (Percent >= 100)
        return Color1;
    if (Percent <= 0)
        return Color2;
    if (Color1 == clNone)
        return Color2;
    if (Color2 == clNone)
        return Color1;
    const auto c1 = static_cast<COLORREF>(ColorToRGB(Color1));
    const auto c2 = static_cast<COLORREF>(ColorToRGB(Color2));
    const double f = Percent / 100.0;
    // Weighted mean per channel: 25 percent of 200 over 100 gives 50 + 75 = 125.
    auto mix = [f](int a, int b) { return std::min(ToInt(f * a + (1 - f) * b), 255); };
    return static_cast<TColor>(RGB(mix(GetRValue(c1), GetRValue(c2)), mix(GetGValue(c1), GetGValue(c2)),
        mix(GetBValue(c1), GetBValue(c2))));
}

int LimitSize(int Limit, int Size)
{
    return (Limit > 0 && Limit < Size) ? Limit : Size;
}

void DrawArrow(TCanvas& Canvas, TPoint P, TColor Color, TDropDownDirection Direction)
{
    // n is the number of lines in the arrow, 3 at scale 1.0 and 6 at 2.0. The base is 2n - 1
    // pixels long, and d moves larger arrows up and left, by 1 pixel at scale 2.0, to offset part
    // of their growth.
    const int n = ToInt(GetDPIScale() * 3);
    const int d = (n - 3) / 2;
    const int x0 = P.X - d;
    const int y0 = P.Y - d;
    Canvas.Pen()->SetColor(Color);
    for (int i = 0; i < n; ++i) {
        switch (Direction) {
        case TDropDownDirection::ddDown:
            // LineTo leaves out its end pixel, so at n = 3 the rows are 5, 3 and 1 pixels long,
            // each starting one pixel further in.
            Canvas.MoveTo(x0 + i, y0 + i);
            Canvas.LineTo(x0 + 2 * n - i - 1, y0 + i);
            break;
        case TDropDownDirection::ddRight:
            Canvas.MoveTo(x0 + i, y0 + i);
            Canvas.LineTo(x0 + i, y0 + 2 * n - i - 1);
            break;
        case TDropDownDirection::ddUp: {
            // Counts the inset backwards, so the one-pixel tip comes first and the full base last.
            const int e = n - 1 - i;
            Canvas.MoveTo(x0 + e, y0 + i);
            Canvas.LineTo(x0 + 2 * n - e - 1, y0 + i);
            break;
        }
        }
    }
}

void DrawArrowGDIP(TCanvas& Canvas, TPoint P, TColor Color)
{
    // Rows of 2n - 1, 2n - 3, ... 1 pixels, as the GDI arrow has them: a path of the rows joined
    // end to start would zigzag between them and leave a dash and a dot.
    const int n = ToInt(GetDPIScale() * 3);
    // Moves the start left and up by the growth over n = 3: nothing at scale 1.0, 3 pixels at 2.0.
    const int x0 = P.X - n + 3;
    const int y0 = P.Y - n + 3;
    TGPGraphics graphics(Canvas.Handle());
    // ColorToRGB is not applied here, so the caller has to pass a real RGB value rather than a
    // system colour constant.
    const auto raw = static_cast<COLORREF>(Color);
    TGPSolidBrush brush(ArgbFromBytes(200, static_cast<Byte>(GetRValue(raw)),
        static_cast<Byte>(GetGValue(raw)), static_cast<Byte>(GetBValue(raw))));
    for (int i = 0; i < n; ++i)
        graphics.FillRectangle(&brush,
            GPRectFFromXYWH(static_cast<float>(x0 + i), static_cast<float>(y0 + i),
                static_cast<float>(2 * n - 1 - 2 * i), 1.0f));
}

void FillGlowGradient(TGPGraphics& Graphics, const TRect& R, TColor FromColor, TColor ToColor,
    TGDIPGradient Kind, bool UpperHalf)
{
    const int w = R.Right - R.Left;
    const int h = R.Bottom - R.Top;
    // One missing colour turns the gradient into a plain fill of the other. If both are clNone,
    // both stay so.
    if (ToColor == clNone)
        ToColor = FromColor;
    else if (FromColor == clNone)
        FromColor = ToColor;
    const ARGB from = ColorToArgb(FromColor);
    const ARGB to = ColorToArgb(ToColor);
    const TGPRectF box = GPRectFFromXYWH(
        static_cast<float>(R.Left), static_cast<float>(R.Top), static_cast<float>(w), static_cast<float>(h));
    // The radial brush paints nothing outside its ellipse, so the corners of the box need this
    // solid fill. It uses the same colour as the ellipse's rim, which lets the glow fade out
    // without a visible edge.
    TGPSolidBrush solid(UpperHalf ? from : to);
    Graphics.FillRectangle(&solid, box);
    std::unique_ptr<TGPBrush> brush;
    if (Kind == TGDIPGradient::ggRadial) {
        TGPGraphicsPath path;
        // The upper ellipse is raised by half its height less 2, so only its lower part falls
        // inside the box and the glow seems to hang from the top edge. For h = 20 it starts at
        // R.Top - 8.
        if (UpperHalf)
            path.AddEllipse(static_cast<float>(R.Left), static_cast<float>(R.Top - h / 2 + 2),
                static_cast<float>(w), static_cast<float>(h));
        else
            path.AddEllipse(box);
        auto radial = std::make_unique<TGPPathGradientBrush>(&path);
        radial->SetCenterPoint(TGPPoint { R.Left + w / 2, UpperHalf ? R.Top : R.Bottom });
        radial->SetCenterColor(UpperHalf ? to : from);
        ARGB surround = UpperHalf ? from : to;
        int count = 1;
        radial->SetSurroundColors(&surround, count);
        brush = std::move(radial);
    } else {
        // Linear kinds run from FromColor to ToColor in both halves; UpperHalf no longer matters
        // here. Any kind not named falls to the backward diagonal.
        const LinearGradientMode mode = Kind == TGDIPGradient::ggVertical
            ? LinearGradientMode::LinearGradientModeVertical
            : Kind == TGDIPGradient::ggDiagonalForward
            ? LinearGradientMode::LinearGradientModeForwardDiagonal
            : LinearGradientMode::LinearGradientModeBackwardDiagonal;
        brush = std::make_unique<TGPLinearGradientBrush>(box, from, to, mode);
    }
    Graphics.FillRectangle(brush.get(), box);
}

namespace {

// The closed rounded outline shared by the solid and the dotted frame.
std::unique_ptr<TGPGraphicsPath> RoundRectPath(int X, int Y, int W, int H, int Radius)
{
    const float x = static_cast<float>(X), y = static_cast<float>(Y), w = static_cast<float>(W),
                h = static_cast<float>(H);
    const float r = static_cast<float>(Radius), d = 2 * r;
    auto path = std::make_unique<TGPGraphicsPath>();
    // Each edge stops at the far arc's box, and AddArc bridges the rest with a straight line. With
    // W = 20 and Radius = 3 the top edge runs from x + 3 to x + 14 and the arc starts at x + 17.
    path->AddLine(x + r, y, x + w - d, y);
    path->AddArc(x + w - d, y, d, d, 270, 90);
    path->AddLine(x + w, y + r, x + w, y + h - d);
    path->AddArc(x + w - d, y + h - d, d, d, 0, 90);
    path->AddLine(x + w - d, y + h, x + r, y + h);
    path->AddArc(x, y + h - d, d, d, 90, 90);
    path->AddLine(x, y + h - d, x, y + r);
    path->AddArc(x, y, d, d, 180, 90);
    path->CloseFigure();
    return path;
}

void Segment(TGPGraphics& g, TColor color, float x1, float y1, float x2, float y2)
{
    TGPPen pen(ColorToArgb(color), 1.0f);
    g.DrawLine(&pen, x1, y1, x2, y2);
}

// The right edge of a left or inner button: 5 % darker, inset by 2 under the scenic ribbon.
void RightEdge(TGPGraphics& g, TColor color, float x, float y, float h)
{
    if (GetScenicRibbonFlag())
        Segment(g, ScaleColor(color, -5), x, y + 2, x, y + h - 2);
    else
        Segment(g, ScaleColor(color, -5), x, y, x, y + h);
}

// The left edge of a right or inner button: emphasised 5 % darker over the full height, else a
// light line inset by 2.
void LeftEdge(TGPGraphics& g, TColor color, float x, float y, float h, bool emphasised)
{
    // The light line does not depend on the button's colour: white less 10 percent is a pale grey
    // of about 230 per channel.
    if (emphasised)
        Segment(g, ScaleColor(color, -5), x, y, x, y + h);
    else
        Segment(g, ScaleColor(0xFFFFFF, -10), x, y + 2, x, y + h - 2);
}

} // namespace

void DrawRoundRect(TGPGraphics& Graphics, TColor Color, int X, int Y, int W, int H, int Radius)
{
    TGPPen pen(ColorToArgb(Color), 1.0f);
    // An arc needs a box with some size, so a zero radius cannot go through the path.
    if (Radius == 0) {
        Graphics.DrawRectangle(
            &pen, static_cast<float>(X), static_cast<float>(Y), static_cast<float>(W), static_cast<float>(H));
        return;
    }
    const auto path = RoundRectPath(X, Y, W, H, Radius);
    Graphics.DrawPath(&pen, path.get());
}

void DrawDottedRoundRect(TGPGraphics& Graphics, TColor Color, int X, int Y, int W, int H, int Radius)
{
    TGPPen pen(ColorToArgb(Color), 1.0f);
    pen.SetDashStyle(DashStyle::DashStyleDot);
    const auto path = RoundRectPath(X, Y, W, H, Radius);
    Graphics.DrawPath(&pen, path.get());
}

void DrawLeftFrame(TGPGraphics& Graphics, TColor Color, int X, int Y, int W, int H, int Radius)
{
    const float x = static_cast<float>(X), y = static_cast<float>(Y), w = static_cast<float>(W),
                h = static_cast<float>(H);
    const float r = static_cast<float>(Radius), d = 2 * r;
    TGPGraphicsPath path;
    // The path runs from the bottom right round the left side to the top right and is left open.
    // Closing it would draw the right side in the full frame colour, where RightEdge is to put its
    // darker line.
    path.AddLine(x + w, y + h, x + r, y + h);
    path.AddArc(x, y + h - d, d, d, 90, 90);
    path.AddLine(x, y + h - d, x, y + r);
    path.AddArc(x, y, d, d, 180, 90);
    path.AddLine(x + r, y, x + w, y);
    TGPPen pen(ColorToArgb(Color), 1.0f);
    Graphics.DrawPath(&pen, &path);
    RightEdge(Graphics, Color, x + w, y, h);
}

void DrawRightFrame(
    TGPGraphics& Graphics, TColor Color, int X, int Y, int W, int H, int Radius, bool Emphasised)
{
    const float x = static_cast<float>(X), y = static_cast<float>(Y), w = static_cast<float>(W),
                h = static_cast<float>(H);
    const float d = 2.0f * Radius;
    TGPGraphicsPath path;
    // Mirror image of the left frame: the path stays open on the left, and LeftEdge draws that
    // side.
    path.AddLine(x, y, x + w - d, y);
    path.AddArc(x + w - d, y, d, d, 270, 90);
    path.AddLine(x + w, y + Radius, x + w, y + h - d);
    path.AddArc(x + w - d, y + h - d, d, d, 0, 90);
    path.AddLine(x + w, y + h, x, y + h);
    TGPPen pen(ColorToArgb(Color), 1.0f);
    Graphics.DrawPath(&pen, &path);
    LeftEdge(Graphics, Color, x, y, h, Emphasised);
}

void DrawMiddleFrame(
    TGPGraphics& Graphics, TColor Color, int X, int Y, int W, int H, int Radius, bool Emphasised)
{
    const float x = static_cast<float>(X), y = static_cast<float>(Y), w = static_cast<float>(W),
                h = static_cast<float>(H);
    // Both lines start one pixel left of X, so they reach into the neighbouring button's column
    // and the row's outline has no break at the joint.
    Segment(Graphics, Color, x - 1, y + h, x + w, y + h);
    Segment(Graphics, Color, x - 1, y, x + w, y);
    RightEdge(Graphics, Color, x + w, y, h);
    LeftEdge(Graphics, Color, x, y, h, Emphasised);
}

namespace {

// The picture's bytes in a fresh memory stream, positioned at the start; null when the bytes
// did not all arrive.
std::unique_ptr<IStream> PictureStream(const std::string& bytes)
{
    auto stream = CreateStreamOnHGlobal();
    if (!stream)
        return nullptr;
    if (stream->Write(bytes.data(), static_cast<std::uint32_t>(bytes.size())) != bytes.size())
        return nullptr;
    // Writing leaves the position at the end, where a decoder would find nothing to read.
    stream->Seek(0, STREAM_SEEK_SET, nullptr);
    return stream;
}

} // namespace

void DrawPictureStretched(TGPGraphics& Graphics, TCanvas& Canvas, const TRect& R, TDizGPPicture& Picture)
{
    bool streamed = false;
    const std::string& bytes = Picture.Data();
    std::unique_ptr<TGPImage> image = DecodeImageBytes(bytes, streamed);
    if (!image || !streamed)
        return;
    // The decoded image only tells the format here; a bitmap is loaded again into a TBitmap, which
    // can mask a colour while stretching. As the format decides whether Canvas or Graphics is
    // painted on, both should belong to the same surface.
    if (image->GetFormat() == TGPImageFormat::ifBMP) {
        TBitmap bitmap;
        if (!bitmap.LoadFromBytes(bytes))
            return;
        bitmap.SetTransparentMode(TTransparentMode::tmAuto);
        bitmap.SetTransparent(true);
        Canvas.StretchDraw(R, &bitmap);
        return;
    }
    Graphics.DrawImageRect(image.get(), R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top);
}

void DrawPictureClipped(TGPGraphics& Graphics, TPoint P, TDizGPPicture& Picture, int MaxWidth, int MaxHeight)
{
    bool streamed = false;
    const std::string& bytes = Picture.Data();
    std::unique_ptr<TGPImage> image = DecodeImageBytes(bytes, streamed);
    if (!image || !streamed)
        return;
    const int w = static_cast<int>(image->GetWidth());
    const int h = static_cast<int>(image->GetHeight());
    if (image->GetFormat() != TGPImageFormat::ifBMP) {
        Graphics.DrawImageRect(image.get(), P.X, P.Y, LimitSize(MaxWidth, w), LimitSize(MaxHeight, h));
        return;
    }
    // A bitmap's bottom-left pixel is its transparent colour.
    auto stream = PictureStream(bytes);
    if (!stream)
        return;
    // Decoded a second time as a bitmap, because GetPixel is not offered by a general image. The
    // stream is declared first and so outlives the bitmap, which GDI+ requires.
    TGPBitmap bitmap(stream.get());
    ARGB key = 0;
    bitmap.GetPixel(0, h - 1, key);
    TGPImageAttributes attributes;
    // Equal low and high keys make exactly one colour transparent; near shades stay visible.
    attributes.SetColorKey(key, key);
    Graphics.DrawImage(image.get(),
        GPRectFFromXYWH(
            static_cast<float>(P.X), static_cast<float>(P.Y), static_cast<float>(w), static_cast<float>(h)),
        0, 0, static_cast<float>(LimitSize(MaxWidth, w)), static_cast<float>(LimitSize(MaxHeight, h)),
        Unit_::UnitPixel, &attributes);
}
