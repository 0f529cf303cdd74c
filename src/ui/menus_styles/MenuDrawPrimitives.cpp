/*
 * Paints the filled shapes of the menus: gradients, frames, fading lines and picture backgrounds,
 * together with the colour and rectangle arithmetic they share. The slice, frame, mirror and line
 * painters reduce their fills to calls of DrawMenuGradient with smaller rectangles, and borders
 * come from Frame. DrawMenuGradient writes pixel rows directly when it is given a bitmap; on a
 * canvas it fills a solid rectangle in one call or renders a real gradient into a scratch bitmap
 * first. A ColorTo of clNone stands for Color, which turns the gradient into a solid fill.
 */
#include "ui/menus_styles/MenuDrawPrimitives.h"

#include "ui/menus_styles/MenuAppearance.h"

#include "platform/canvas/Font.h"

#include <algorithm>
#include <cstring>

using namespace plat;

namespace {

struct Rgb {
    int R = 0, G = 0, B = 0;
};

// Goes through SplitColor, so a system colour arrives as real channel values that Mix can
// interpolate.
Rgb Split(TColor c)
{
    Rgb v;
    SplitColor(c, v.R, v.G, v.B);
    return v;
}

// From + (To - From) x Pos / Span per channel, truncating towards zero.
Rgb Mix(const Rgb& from, const Rgb& to, int pos, int span)
{
    // While pixels are filled, pos runs from 0 to span - 1, so the last one stops short of To: 0
    // to 100 over 4 pixels gives 0, 25, 50, 75. span must not be 0; the callers get here with a
    // non-empty rectangle.
    return { from.R + (to.R - from.R) * pos / span, from.G + (to.G - from.G) * pos / span,
        from.B + (to.B - from.B) * pos / span };
}

TColor ToColor(const Rgb& c)
{
    return ComposeColor(c.R, c.G, c.B, 0);
}

// The fourth byte is opacity on this platform, so rows are written opaque.
void PutPixels(std::uint8_t* row, int from, int to, const Rgb& c)
{
    for (int x = from; x < to; ++x) {
        // The cast widens x before the multiplication. A pixel takes 4 bytes in the order blue,
        // green, red, opacity.
        std::uint8_t* p = row + static_cast<std::ptrdiff_t>(x) * 4;
        p[0] = static_cast<std::uint8_t>(c.B);
        p[1] = static_cast<std::uint8_t>(c.G);
        p[2] = static_cast<std::uint8_t>(c.R);
        p[3] = 0xFF;
    }
}

// R may stick out of the bitmap on any side. Writing is clipped, but colours are still measured
// from R's own edges: for a gradient 10 wide that starts at column -2, column 0 gets position 2 of
// 10.
void GradientIntoBitmap(TBitmap& bitmap, const TRect& R, const Rgb& from, const Rgb& to, bool solid,
    TMenuGradientDirection direction)
{
    // Has to come before ScanLine, because PutPixels and the row copy both count on 4 bytes per
    // pixel.
    bitmap.SetPixelFormat(TPixelFormat::pf32bit);
    const int W = RectWidth(R), H = RectHeight(R);
    // Only the part inside the bitmap is written: a row or column outside ends the drawing.
    const int left = std::max(R.Left, 0), right = std::min(R.Right, bitmap.Width());
    const int top = std::max(R.Top, 0), bottom = std::min(R.Bottom, bitmap.Height());
    // Getting past this test also means that W and H are at least 1, so Mix cannot divide by zero.
    if (left >= right || top >= bottom)
        return;
    // All rows are identical in a solid or horizontal fill, so the first is computed and then
    // copied to the rest. A vertical gradient needs a new colour for each row instead.
    if (solid || direction == TMenuGradientDirection::gdHorizontal) {
        std::uint8_t* first = bitmap.ScanLine(top);
        if (!first)
            return;
        if (solid)
            PutPixels(first, left, right, from);
        else
            for (int x = left; x < right; ++x)
                PutPixels(first, x, x + 1, Mix(from, to, x - R.Left, W));
        for (int y = top + 1; y < bottom; ++y) {
            std::uint8_t* row = bitmap.ScanLine(y);
            if (!row)
                return;
            std::memcpy(row + static_cast<std::ptrdiff_t>(left) * 4,
                first + static_cast<std::ptrdiff_t>(left) * 4, static_cast<std::size_t>(right - left) * 4);
        }
        return;
    }
    for (int y = top; y < bottom; ++y) {
        std::uint8_t* row = bitmap.ScanLine(y);
        if (!row)
            return;
        PutPixels(row, left, right, Mix(from, to, y - R.Top, H));
    }
}

} // namespace

void DrawMenuGradient(
    TBitmap* Bitmap, TCanvas* Canvas, TRect R, TColor Color, TColor ColorTo, TMenuGradientDirection Direction)
{
    if (ColorTo == clNone)
        ColorTo = Color;
    const int W = RectWidth(R), H = RectHeight(R);
    const Rgb from = Split(Color), to = Split(ColorTo);
    // Compares the values as given: a system colour and the RGB value it resolves to count as
    // different and take the gradient path, where equal channels still give one even colour.
    const bool solid = ColorTo == Color;
    if (!solid && H <= 0)
        return;
    if (Bitmap) {
        if (!solid && Direction == TMenuGradientDirection::gdHorizontal && W <= 0)
            return;
        GradientIntoBitmap(*Bitmap, R, from, to, solid, Direction);
        return;
    }
    if (!Canvas)
        return;
    if (solid) {
        Canvas->Brush()->SetStyle(TBrushStyle::bsSolid);
        Canvas->Brush()->SetColor(ToColor(from));
        Canvas->FillRect(R);
        return;
    }
    if (W <= 0)
        return;
    // The same lines, written as pixel rows into a scratch bitmap and copied over at once: one
    // canvas call instead of one per line. The bitmap lives as long as the program.
    static TBitmap* scratch = new TBitmap;
    scratch->SetPixelFormat(TPixelFormat::pf32bit);
    // Grows but never shrinks, so changing shapes do not reallocate on each call: after 200 x 20
    // and then 50 x 300 it stays at 200 x 300. What lies beyond W x H is left from earlier calls,
    // which is why the copy below takes just that part.
    if (scratch->Width() < W || scratch->Height() < H)
        scratch->SetSize(std::max(W, scratch->Width()), std::max(H, scratch->Height()));
    // Drawn at (0, 0) instead of at R, which gives the same colours because positions count from
    // the rectangle's own edges.
    GradientIntoBitmap(*scratch, { 0, 0, W, H }, from, to, false, Direction);
    Canvas->CopyRect(R, scratch->Canvas(), { 0, 0, W, H });
}

void DrawMenuGradientPart(TBitmap* Bitmap, TCanvas* Canvas, const TRect& Full, const TRect& Clip,
    TColor Color, TColor ColorTo, TMenuGradientDirection Direction)
{
    const TRect R { std::max(Clip.Left, Full.Left), std::max(Clip.Top, Full.Top),
        std::min(Clip.Right, Full.Right), std::min(Clip.Bottom, Full.Bottom) };
    // Besides skipping empty work this keeps D positive, since a non-empty overlap lies inside
    // Full.
    if (RectWidth(R) <= 0 || RectHeight(R) <= 0)
        return;
    if (ColorTo == clNone)
        ColorTo = Color;
    const bool horizontal = Direction == TMenuGradientDirection::gdHorizontal;
    const int D = horizontal ? RectWidth(Full) : RectHeight(Full);
    // Offsets of the slice's edges within Full, from which its own end colours are mixed. With
    // Full 100 wide and a channel going from 0 to 200, a slice from 25 to 75 is drawn as 50 to
    // 150, and a neighbour that starts at 75 begins with the same 150.
    const int p1 = horizontal ? R.Left - Full.Left : R.Top - Full.Top;
    const int p2 = horizontal ? R.Right - Full.Left : R.Bottom - Full.Top;
    const Rgb from = Split(Color), to = Split(ColorTo);
    DrawMenuGradient(
        Bitmap, Canvas, R, ToColor(Mix(from, to, p1, D)), ToColor(Mix(from, to, p2, D)), Direction);
}

namespace {

void Frame(TBitmap* Bitmap, TCanvas* Canvas, const TRect& R, TColor BorderColor)
{
    if (BorderColor == clNone)
        return;
    // Bitmap wins when both are given, as in DrawMenuGradient, so the border lands on the same
    // surface as the fill.
    TCanvas* canvas = Bitmap ? Bitmap->Canvas() : Canvas;
    if (!canvas)
        return;
    canvas->Brush()->SetStyle(TBrushStyle::bsSolid);
    canvas->Brush()->SetColor(BorderColor);
    canvas->FrameRect(R);
}

} // namespace

void DrawMenuGradientFrame(TBitmap* Bitmap, TCanvas* Canvas, const TRect& R, TColor Color, TColor ColorTo,
    TMenuGradientDirection Direction, TColor BorderColor, bool Fill)
{
    // The fill covers all of R including its edge, so the border has to follow it. Without a fill
    // the border is still drawn.
    if (Fill && Color != clNone)
        DrawMenuGradient(Bitmap, Canvas, R, Color, ColorTo, Direction);
    Frame(Bitmap, Canvas, R, BorderColor);
}

void DrawMenuMirrorFrame(TBitmap* Bitmap, TCanvas* Canvas, const TRect& R, TColor Color, TColor ColorTo,
    TColor Mirror, TColor MirrorTo, TMenuGradientDirection Direction, TColor BorderColor, bool Fill)
{
    if (Fill && Color != clNone) {
        if (Mirror == clNone) {
            DrawMenuGradient(Bitmap, Canvas, R, Color, ColorTo, Direction);
        } else {
            // An odd height gives the lower half the extra row: Top 0 and Bottom 21 make M = 10,
            // so 10 rows above and 11 below.
            const int M = R.Top + (R.Bottom - R.Top) / 2;
            DrawMenuGradient(Bitmap, Canvas, { R.Left, R.Top, R.Right, M }, Color, ColorTo, Direction);
            DrawMenuGradient(Bitmap, Canvas, { R.Left, M, R.Right, R.Bottom }, Mirror, MirrorTo, Direction);
        }
    }
    Frame(Bitmap, Canvas, R, BorderColor);
}

// Cuts the line into a solid body and fading pieces. With gtLeft or gtRight the body has ColorTo
// and one end fades to Color; otherwise the body has Color and both ends fade to ColorTo. R is a
// copy, so taking Margin off it stays local.
void DrawMenuLineGradient(TBitmap* Bitmap, TCanvas* Canvas, TRect R, TColor Color, TColor ColorTo,
    TMenuGradientDirection Direction, TMenuGradientType GradientType, int GradientWidth, int Margin)
{
    if (ColorTo == clNone)
        ColorTo = Color;
    int G = GradientWidth;
    auto paint = [&](const TRect& r, TColor from, TColor to, TMenuGradientDirection d) {
        DrawMenuGradient(Bitmap, Canvas, r, from, to, d);
    };
    if (Direction == TMenuGradientDirection::gdVertical) {
        R.Top += Margin;
        R.Bottom -= Margin;
        // G covers both fades together, so doubling it gives each end the full GradientWidth: 10
        // makes G 20, and each fade takes G / 2 = 10 rows.
        if (GradientType == TMenuGradientType::gtBoth)
            G = 2 * G;
        // Holds a direction. The body comes out solid because its two colours are equal.
        const auto solid = TMenuGradientDirection::gdVertical;
        // When the fades need the whole line, the body is dropped and G shrinks to the length
        // there is. Margins that use up the line bring G to 0 or below, which ends the drawing
        // before the fades.
        if (G >= RectHeight(R)) {
            G = RectHeight(R);
        } else if (GradientType == TMenuGradientType::gtLeft) {
            paint({ R.Left, R.Top, R.Right, R.Bottom - G }, ColorTo, ColorTo, solid);
        } else if (GradientType == TMenuGradientType::gtRight) {
            paint({ R.Left, R.Top + G, R.Right, R.Bottom }, ColorTo, ColorTo, solid);
        } else {
            paint({ R.Left, R.Top + G / 2, R.Right, R.Bottom - G / 2 }, Color, Color, solid);
        }
        if (G <= 0)
            return;
        // On an upright line gtLeft fades at the bottom and gtRight at the top.
        if (GradientType == TMenuGradientType::gtLeft) {
            paint({ R.Left, R.Bottom - G, R.Right, R.Bottom }, ColorTo, Color, solid);
        } else if (GradientType == TMenuGradientType::gtRight) {
            paint({ R.Left, R.Top, R.Right, R.Top + G }, Color, ColorTo, solid);
        } else {
            paint({ R.Left, R.Top, R.Right, R.Top + G / 2 }, ColorTo, Color, solid);
            paint({ R.Left, R.Bottom - G / 2, R.Right, R.Bottom }, Color, ColorTo, solid);
        }
        return;
    }
    R.Left += Margin;
    R.Right -= Margin;
    const auto across = TMenuGradientDirection::gdHorizontal;
    if (G >= RectWidth(R)) {
        G = RectWidth(R);
    } else if (GradientType == TMenuGradientType::gtLeft) {
        paint({ R.Left + G, R.Top, R.Right, R.Bottom }, ColorTo, ColorTo, across);
    } else if (GradientType == TMenuGradientType::gtRight) {
        paint({ R.Left, R.Top, R.Right - G, R.Bottom }, ColorTo, ColorTo, across);
    } else {
        paint({ R.Left + G / 2, R.Top, R.Right - G / 2, R.Bottom }, Color, Color, across);
    }
    // With a GradientWidth of 0 the body painted above is the whole line.
    if (G <= 0)
        return;
    if (GradientType == TMenuGradientType::gtLeft) {
        paint({ R.Left, R.Top, R.Left + G, R.Bottom }, Color, ColorTo, across);
    } else if (GradientType == TMenuGradientType::gtRight) {
        paint({ R.Right - G, R.Top, R.Right, R.Bottom }, ColorTo, Color, across);
    } else {
        paint({ R.Left, R.Top, R.Left + G / 2, R.Bottom }, ColorTo, Color, across);
        paint({ R.Right - G / 2, R.Top, R.Right, R.Bottom }, Color, ColorTo, across);
    }
}

void DrawMenuBackground(TCanvas& Canvas, TRect R, TBackground& Background, bool Fill)
{
    R.Left += Background.MarginX();
    R.Right -= Background.MarginX();
    R.Top += Background.MarginY();
    R.Bottom -= Background.MarginY();
    TBitmap& work = Background.Bitmap();
    // The margins are already taken off, so they stay untouched on Canvas and picture positions
    // count from the inner rectangle.
    work.SetSize(RectWidth(R), RectHeight(R));
    if (work.Empty())
        return;
    // Read as the Image property reads it, which makes a bitmap transparent.
    TBitmap* picture = Background.Picture() ? Background.Image() : nullptr;
    const bool hasPicture = picture && !picture->Empty();
    const TBackgroundPosition pos = Background.Position();
    // The gradient can be left out just where an opaque picture covers the whole area, tiled or
    // stretched. In other positions it shows around the picture, and through a transparent one.
    if (Fill
        && (!hasPicture || (pos != TBackgroundPosition::bpTiled && pos != TBackgroundPosition::bpStretched)
            || picture->Transparent()))
        DrawMenuGradient(&work, nullptr, BitmapRect(&work), Background.Color(), Background.ColorTo(),
            Background.GradientDirection());
    if (hasPicture) {
        TCanvas& c = *work.Canvas();
        // An empty picture is already ruled out here; its zero size would keep the tiling loops
        // from advancing.
        const int PW = picture->Width(), PH = picture->Height();
        switch (pos) {
        case TBackgroundPosition::bpTiled:
            for (int y = 0; y < work.Height(); y += PH)
                for (int x = 0; x < work.Width(); x += PW)
                    c.Draw(x, y, picture);
            break;
        case TBackgroundPosition::bpStretched:
            c.StretchDraw(BitmapRect(&work), picture);
            break;
        case TBackgroundPosition::bpXY:
            c.Draw(Background.OffsetX(), Background.OffsetY(), picture);
            break;
        default: {
            int X = 0, Y = 0;
            Background.CalcPicturePosition(BitmapRect(&work), X, Y);
            c.Draw(X, Y, picture);
        }
        }
    }
    Canvas.Draw(R.Left, R.Top, &work);
}

HFONT CreateRotatedFont(TFont& Font, int Angle)
{
    LOGFONT lf;
    lf.lfHeight = Font.Height();
    lf.lfWidth = 0;
    // LOGFONT counts escapement in tenths of a degree, so 90 degrees become 900.
    lf.lfEscapement = Angle * 10;
    lf.lfOrientation = 0;
    lf.lfWeight = Font.Style().Contains(TFontStyle::fsBold) ? 700 : 400;
    lf.lfItalic = Font.Style().Contains(TFontStyle::fsItalic);
    lf.lfUnderline = Font.Style().Contains(TFontStyle::fsUnderline);
    lf.lfStrikeOut = Font.Style().Contains(TFontStyle::fsStrikeOut);
    lf.lfCharSet = 1;
    lf.lfFaceName = Font.Name();
    lf.lfPitchAndFamily
        = Font.Pitch() == TFontPitch::fpVariable ? 2 : (Font.Pitch() == TFontPitch::fpFixed ? 1 : 0);
    return CreateFontIndirect(lf);
}

void CenterRect(TRect& R, int W, int H)
{
    // Right and Bottom are set while Left and Top still hold the old edges; Left and Top then
    // follow from the size, so rounding may shift the result but leaves W x H exact. Edges 10 and
    // 30 with W = 8 give (10 + 30 + 8) / 2 = 24, hence 16 to 24. A size larger than R sticks out
    // on both sides.
    R.Right = (R.Left + R.Right + W) / 2;
    R.Bottom = (R.Top + R.Bottom + H) / 2;
    R.Left = R.Right - W;
    R.Top = R.Bottom - H;
}

TRect BitmapRect(const TBitmap* Bitmap)
{
    if (!Bitmap)
        return {};
    return { 0, 0, Bitmap->Width(), Bitmap->Height() };
}

void SplitColor(TColor Color, int& R, int& G, int& B)
{
    // Resolving comes first because the bytes of a system colour's own value are not its channels.
    const auto c = static_cast<COLORREF>(ColorToRGB(Color));
    R = GetRValue(c);
    G = GetGValue(c);
    B = GetBValue(c);
}

TColor ComposeColor(int R, int G, int B, int A)
{
    // Red sits in the lowest byte and A in the highest. Masking keeps a channel past 255 from
    // spilling into its neighbour. 255, 128, 0 with A = 0 gives 0x000080FF.
    return static_cast<TColor>((static_cast<std::uint32_t>(A) << 24)
        | (static_cast<std::uint32_t>(B & 0xFF) << 16) | (static_cast<std::uint32_t>(G & 0xFF) << 8)
        | static_cast<std::uint32_t>(R & 0xFF));
}
