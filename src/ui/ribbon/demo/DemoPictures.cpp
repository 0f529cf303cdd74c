/*
 * Draws the demo's pictures as shapes on a 16-unit grid and packs them into 32 bit image lists.
 * FillDemoImages walks the enumeration, clears a bitmap for each value and passes its canvas to
 * DrawDemoPicture, which wraps it in a Grid and lets Paint, then PaintMore, choose the shapes.
 * Shapes go down back to front, so the order of calls within a case decides what covers what.
 * OptionIndicatorBytes sets its small picture pixel by pixel instead, and DemoInk chooses between
 * the two inks for given ground colours.
 */
#include "ui/ribbon/demo/DemoPictures.h"

#include "platform/canvas/Bitmap.h"
#include "ui/support/DrawingPrimitives.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

using namespace plat;

namespace {

// Colours are written blue, green, red from the high byte down, the order OptionIndicatorBytes
// takes them apart in: Blue, 0xD77800, is red 0x00, green 0x78, blue 0xD7.
constexpr TColor Paper = 0xFFFFFF;
constexpr TColor Blue = 0xD77800;
constexpr TColor LightBlue = 0xF5D9B3;
constexpr TColor Yellow = 0x3CC8F5;
constexpr TColor DarkYellow = 0x1E8CC8;
constexpr TColor Red = 0x2828D0;
constexpr TColor Green = 0x3CA03C;
constexpr TColor Grey = 0x808080;
constexpr TColor Brown = 0x3C6496;

// A pen on the 16-unit grid scaled to the picture's size.
class Grid {
public:
    // The scale is a real number, so sizes between multiples of 16 work too: Size 24 gives 1.5
    // pixels a unit. The canvas is held by reference and must outlive the Grid.
    Grid(TCanvas& C, int Size, TColor Ink)
        : ink(Ink)
        , c(C)
        , s(Size / 16.0)
    {
    }
    // The strokes and outlines: what keeps every picture apart from the face behind it.
    const TColor ink;
    // Coordinates are rounded one by one, never widths, so two shapes that share a grid edge meet
    // on the same pixel. Halves round away from zero: 3.5 becomes 4 at size 16 and 7 at size 32.
    int P(double v) const { return static_cast<int>(std::lround(v * s)); }
    TPoint Pt(double x, double y) const { return { P(x), P(y) }; }
    void Box(double l, double t, double r, double b, TColor Fill, TColor Line = clDefault)
    {
        // Pen and brush stay on the canvas from one call to the next, so the drawing methods set
        // what they use beforehand. A Line of clDefault becomes the ink in Pen.
        Pen(Line, 1);
        c.Brush()->SetStyle(TBrushStyle::bsSolid);
        c.Brush()->SetColor(Fill);
        c.Rectangle(P(l), P(t), P(r), P(b));
    }
    void Fill(double l, double t, double r, double b, TColor Fill)
    {
        c.Brush()->SetStyle(TBrushStyle::bsSolid);
        c.Brush()->SetColor(Fill);
        c.FillRect({ P(l), P(t), P(r), P(b) });
    }
    void Round(double l, double t, double r, double b, TColor Fill, TColor Line = clDefault)
    {
        Pen(Line, 1);
        // A Fill of clNone draws the ring alone and leaves what is under it visible, as the
        // handles in Cut need.
        c.Brush()->SetStyle(Fill == clNone ? TBrushStyle::bsClear : TBrushStyle::bsSolid);
        if (Fill != clNone)
            c.Brush()->SetColor(Fill);
        c.Ellipse(P(l), P(t), P(r), P(b));
    }
    void Shape(std::vector<std::pair<double, double>> Points, TColor Fill, TColor Line = clDefault)
    {
        Pen(Line, 1);
        c.Brush()->SetStyle(TBrushStyle::bsSolid);
        c.Brush()->SetColor(Fill);
        std::vector<TPoint> pts;
        for (auto [x, y] : Points)
            pts.push_back(Pt(x, y));
        c.Polygon(pts);
    }
    void Line(std::vector<std::pair<double, double>> Points, TColor Colour, double Width = 1)
    {
        // Width is in grid units and scales with the picture: 1.5 gives 2 pixels at size 16 and 3
        // at size 32.
        Pen(Colour, Width);
        std::vector<TPoint> pts;
        for (auto [x, y] : Points)
            pts.push_back(Pt(x, y));
        c.Polyline(pts);
    }
    void Letter(const char* Text, double x, double y, TFontStyles Style, TColor Colour)
    {
        // A clear brush keeps the text from painting a box over what was drawn behind the letter.
        c.Brush()->SetStyle(TBrushStyle::bsClear);
        c.Font()->SetName("DejaVu Sans");
        c.Font()->SetHeight(P(13));
        c.Font()->SetStyle(Style);
        c.Font()->SetColor(Colour);
        c.TextOut(P(x), P(y), Text);
    }
    // A page with a folded corner.
    void Page(double l, double t, double r, double b)
    {
        // The outline cuts the top right corner 4 units in; the line after it adds the flap's two
        // inner edges. Page(3, 1, 13, 15) is cut from (9, 1) to (13, 5).
        Shape({ { l, t }, { r - 4, t }, { r, t + 4 }, { r, b }, { l, b } }, Paper);
        Line({ { r - 4, t }, { r - 4, t + 4 }, { r, t + 4 } }, ink);
    }
    void TextLines(double l, double t, double r, int n, TColor Colour = Grey)
    {
        // Bars are 1 unit high and start 2.5 units apart: from t = 9 the second runs from 11.5 to
        // 12.5.
        for (int i = 0; i < n; ++i)
            Fill(l, t + i * 2.5, r, t + i * 2.5 + 1, Colour);
    }

private:
    void Pen(TColor Colour, double Width)
    {
        c.Pen()->SetStyle(TPenStyle::psSolid);
        c.Pen()->SetColor(Colour == clDefault ? ink : Colour);
        // At least one pixel, or thin strokes would round to nothing on small pictures: 1 unit at
        // size 7 is 0.44 pixels.
        c.Pen()->SetWidth(std::max(1, static_cast<int>(std::lround(Width * s))));
    }
    TCanvas& c;
    double s;
};

void Arrow(Grid& g, bool Left)
{
    // x0 is the arrow's tip and d the direction from the tip back to the shaft. Left: tip at 3,
    // base of the head at 7; right: tip at 13, base at 9. The shaft ends 2 units behind the tip,
    // where the head, drawn after it, covers the end.
    const double d = Left ? 1 : -1, x0 = Left ? 3 : 13;
    g.Line({ { 13 - (Left ? 0 : 10), 12 }, { 13 - (Left ? 0 : 10), 7 }, { x0 + 2 * d, 7 } }, g.ink, 2);
    g.Shape({ { x0, 7 }, { x0 + 4 * d, 3 }, { x0 + 4 * d, 11 } }, g.ink);
}

void PaintMore(Grid& g, TDemoPicture P);

void Paint(Grid& g, TDemoPicture P)
{
    switch (P) {
    case TDemoPicture::New:
        g.Page(3, 1, 13, 15);
        g.Shape({ { 10, 9 }, { 15, 9 }, { 15, 11 }, { 10, 11 } }, Yellow, DarkYellow);
        break;
    case TDemoPicture::Open:
        g.Shape({ { 1, 3 }, { 6, 3 }, { 7, 5 }, { 14, 5 }, { 14, 13 }, { 1, 13 } }, DarkYellow);
        // The front of the folder goes over the back, leaving the tab and a strip of the back
        // showing.
        g.Shape({ { 3, 7 }, { 15, 7 }, { 13, 13 }, { 1, 13 } }, Yellow);
        break;
    case TDemoPicture::Save:
        g.Box(2, 2, 14, 14, Blue);
        g.Box(4, 2, 12, 7, Paper);
        g.Box(5, 10, 11, 14, LightBlue);
        break;
    case TDemoPicture::Undo:
        Arrow(g, true);
        break;
    case TDemoPicture::Redo:
        Arrow(g, false);
        break;
    case TDemoPicture::Cut:
        g.Line({ { 4, 1 }, { 11, 10 } }, g.ink, 1.5);
        g.Line({ { 12, 1 }, { 5, 10 } }, g.ink, 1.5);
        g.Round(1, 9, 7, 15, clNone, Red);
        g.Round(9, 9, 15, 15, clNone, Red);
        break;
    case TDemoPicture::Copy:
        g.Page(1, 1, 10, 11);
        // The second page is drawn later and hides the corner of the first.
        g.Page(6, 5, 15, 15);
        g.TextLines(8, 9, 13, 2);
        break;
    case TDemoPicture::Paste:
        g.Box(2, 2, 12, 15, Brown);
        g.Box(5, 1, 9, 4, Grey);
        g.Page(7, 6, 15, 15);
        g.TextLines(9, 10, 13, 2);
        break;
    default:
        // Values this switch does not name go on to PaintMore; one that neither names draws
        // nothing.
        PaintMore(g, P);
        break;
    }
}

// The pictures from Bold on.
void PaintMore(Grid& g, TDemoPicture P)
{
    switch (P) {
    case TDemoPicture::Bold:
        g.Letter("B", 3, 1, { TFontStyle::fsBold }, g.ink);
        break;
    case TDemoPicture::Italic:
        g.Letter("I", 5, 1, { TFontStyle::fsBold, TFontStyle::fsItalic }, g.ink);
        break;
    case TDemoPicture::Underline:
        g.Letter("U", 3, 0, { TFontStyle::fsBold }, g.ink);
        g.Fill(3, 14, 13, 15, g.ink);
        break;
    case TDemoPicture::AlignLeft:
        // Odd rows are the short ones. Tops are 2.6 units apart, so the fifth bar runs from 12.4
        // to 13.9 and stays inside the picture.
        for (int i = 0; i < 5; ++i)
            g.Fill(2, 2 + i * 2.6, i % 2 ? 10 : 14, 3.5 + i * 2.6, g.ink);
        break;
    case TDemoPicture::Center:
        // The short bars run from 5 to 11, 3 units in from both ends of the long ones, so they
        // share the centre at 8.
        for (int i = 0; i < 5; ++i)
            g.Fill(i % 2 ? 5 : 2, 2 + i * 2.6, i % 2 ? 11 : 14, 3.5 + i * 2.6, g.ink);
        break;
    case TDemoPicture::Bullets:
        for (int i = 0; i < 3; ++i) {
            g.Fill(2, 2.5 + i * 4.5, 4.5, 5 + i * 4.5, Blue);
            g.Fill(6, 3 + i * 4.5, 14, 4.5 + i * 4.5, g.ink);
        }
        break;
    case TDemoPicture::Find:
    case TDemoPicture::Zoom:
        // The handle starts inside the lens, at (9, 9), and is drawn first so that the lens covers
        // its inner end.
        g.Line({ { 9, 9 }, { 14.5, 14.5 } }, Brown, 2.5);
        g.Round(1, 1, 11, 11, LightBlue);
        // The plus is centred on (6, 6), the middle of the lens, and is all that tells Zoom from
        // Find.
        if (P == TDemoPicture::Zoom) {
            g.Fill(3.5, 5.5, 8.5, 6.5, g.ink);
            g.Fill(5.5, 3.5, 6.5, 8.5, g.ink);
        }
        break;
    case TDemoPicture::Replace:
        g.Letter("a", 0, 0, { TFontStyle::fsBold }, Red);
        g.Letter("b", 8, 4, { TFontStyle::fsBold }, Blue);
        g.Line({ { 3, 12 }, { 3, 14 }, { 7, 14 } }, g.ink);
        break;
    case TDemoPicture::Table:
        g.Box(1, 2, 15, 14, Paper);
        // The heading band goes over the box before the column lines, which therefore run through
        // it.
        g.Fill(1, 2, 15, 5, Blue);
        g.Line({ { 6, 2 }, { 6, 14 } }, g.ink);
        g.Line({ { 10, 2 }, { 10, 14 } }, g.ink);
        g.Line({ { 1, 9 }, { 15, 9 } }, g.ink);
        break;
    case TDemoPicture::Picture:
        g.Box(1, 2, 15, 14, LightBlue);
        g.Shape({ { 1.5, 13.5 }, { 6, 7 }, { 9, 11 }, { 11, 9 }, { 14.5, 13.5 } }, Green, Green);
        g.Round(10, 3.5, 13.5, 7, Yellow, DarkYellow);
        break;
    case TDemoPicture::Chart:
        g.Box(2, 9, 5, 15, Blue);
        g.Box(6.5, 4, 9.5, 15, Red);
        g.Box(11, 7, 14, 15, Green);
        break;
    case TDemoPicture::Shapes:
        g.Round(1, 1, 9, 9, Yellow);
        g.Box(7, 7, 15, 15, LightBlue);
        break;
    case TDemoPicture::Print:
        g.Page(4, 1, 12, 7);
        // The body covers the foot of the upper sheet, and the lower sheet then covers the front
        // of the body.
        g.Box(1, 6, 15, 12, Grey);
        g.Page(4, 10, 12, 15);
        g.Fill(12, 7.5, 13.5, 9, Green);
        break;
    case TDemoPicture::Help:
        g.Round(1, 1, 15, 15, Blue);
        // Paper instead of the ink, because the letter stands on the blue disc and not on the face
        // behind the picture.
        g.Letter("?", 4.5, 1, { TFontStyle::fsBold }, Paper);
        break;
    case TDemoPicture::Looks:
        g.Box(1, 1, 8, 8, Red);
        g.Box(8, 1, 15, 8, Yellow);
        g.Box(1, 8, 8, 15, Blue);
        g.Box(8, 8, 15, 15, Green);
        break;
    case TDemoPicture::Gridlines:
        g.Box(1, 1, 15, 15, Paper);
        // The lines cut the span from 1 to 15 into thirds: 1 + 14 / 3 is about 5.7 and 1 + 28 / 3
        // about 10.3.
        for (double v : { 5.7, 10.3 }) {
            g.Line({ { v, 1 }, { v, 15 } }, Grey);
            g.Line({ { 1, v }, { 15, v } }, Grey);
        }
        break;
    case TDemoPicture::Window:
        g.Box(1, 1, 11, 10, Paper);
        g.Fill(1, 1, 11, 3.5, Blue);
        g.Box(5, 6, 15, 15, Paper);
        g.Fill(5, 6, 15, 8.5, Blue);
        break;
    case TDemoPicture::TextColor:
        // Raised by a unit to leave room for the colour bar that starts at 12.5.
        g.Letter("A", 3, -1, { TFontStyle::fsBold }, g.ink);
        g.Fill(1, 12.5, 15, 15.5, Red);
        break;
    case TDemoPicture::Highlight:
        g.Shape({ { 4, 11 }, { 11, 2 }, { 14, 5 }, { 7, 14 } }, Yellow);
        g.Fill(1, 14, 8, 15.5, Yellow);
        break;
    default:
        break;
    }
}

} // namespace

void DrawDemoPicture(TCanvas& Canvas, TDemoPicture P, int Size, TColor Ink)
{
    Grid g(Canvas, Size, Ink);
    Paint(g, P);
}

std::string OptionIndicatorBytes(TColor Ink)
{
    // A corner at the top left and an arrow to the bottom right, as the library's own.
    static const char* const rows[]
        = { "XXXX...", "X......", "X..X...", "X...X.X", ".....XX", "...XXXX", "......." };
    TBitmap b;
    b.SetPixelFormat(TPixelFormat::pf32bit);
    b.SetSize(7, 7);
    const TColor rgb = ColorToRGB(Ink);
    for (int y = 0; y < 7; ++y) {
        std::uint8_t* line = b.ScanLine(y);
        for (int x = 0; x < 7; ++x) {
            const bool on = rows[y][x] == 'X';
            // Blue, green, red, alpha.
            line[4 * x] = on ? static_cast<std::uint8_t>((rgb >> 16) & 0xFF) : 0;
            line[4 * x + 1] = on ? static_cast<std::uint8_t>((rgb >> 8) & 0xFF) : 0;
            line[4 * x + 2] = on ? static_cast<std::uint8_t>(rgb & 0xFF) : 0;
            // Pixels are either fully opaque or zero in all four channels, so the bytes are the
            // same whether or not colour is multiplied by alpha.
            line[4 * x + 3] = on ? 0xFF : 0;
        }
    }
    // A list without an owner, local to this call, serves only to turn the bitmap into bytes.
    TCustomImageList list(nullptr);
    list.SetSize(7, 7);
    list.Add(b);
    return list.GetIconBytes(0);
}

void FillDemoImages(TCustomImageList& List, int Size, TColor Ink)
{
    List.Clear();
    List.SetSize(Size, Size);
    // A picture's index in the list is its enumeration value, which the form relies on when it
    // casts a TDemoPicture to an image index. A value without a case in Paint or PaintMore still
    // adds a blank picture, so the ones after it keep their places.
    for (int i = 0; i < static_cast<int>(TDemoPicture::Count); ++i) {
        // A transparent ground: the smoothed edges of letters and circles blend into the face
        // the picture is drawn on, not into a key colour.
        TBitmap b;
        b.SetPixelFormat(TPixelFormat::pf32bit);
        b.SetSize(Size, Size);
        // Cleared before drawing, row by row at 4 bytes a pixel, so nothing is assumed about how
        // the rows lie in memory.
        for (int y = 0; y < Size; ++y)
            std::memset(b.ScanLine(y), 0, static_cast<size_t>(Size) * 4);
        DrawDemoPicture(*b.Canvas(), static_cast<TDemoPicture>(i), Size, Ink);
        List.Add(b);
    }
}

TColor DemoInk(const std::vector<TColor>& Grounds)
{
    // Whichever of the two inks stands out more from the face's least favourable colour, by the
    // ratio of luminances; colours not set (clNone) are not looked at.
    const auto least = [&](TColor Ink) {
        // 21 is the ratio of black to white, the highest there is, so a colour that is looked at
        // can only lower it.
        double out = 21;
        for (TColor c : Grounds)
            if (c != clNone)
                out = std::min(out, ContrastRatio(Ink, c));
        return out;
    };
    // A tie goes to the dark ink, as when Grounds is empty or holds only clNone and both sides
    // stay at 21.
    return least(DarkDemoInk) >= least(LightDemoInk) ? DarkDemoInk : LightDemoInk;
}
