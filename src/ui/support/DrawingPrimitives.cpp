#include "ui/support/DrawingPrimitives.h"

#include "platform/canvas/GdiScale.h"
#include "platform/classes/SysUtils.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace plat;

namespace {

struct TSteppedBands {
    COLORREF from;
    double band, dr, dg, db;
    int bandSize;

    TColor Color(int i) const
    {
        return static_cast<TColor>(RGB(GetRValue(from) + static_cast<int>(Round(i * dr)),
            GetGValue(from) + static_cast<int>(Round(i * dg)),
            GetBValue(from) + static_cast<int>(Round(i * db))));
    }
    int Offset(int i) const { return static_cast<int>(Round(i * band)); }
};

// A pen and brush of one colour fill a band exactly as a brush alone fills it only for a solid
// one-pixel pen in copy mode, a brush that turns solid with its first colour and a context drawn
// one to one (scaled, a thin band's outline takes device pixels its fill does not); anything else
// is drawn band by band as it always was.
bool RunsPaintAlike(TCanvas& Canvas, TColor First, int Extent, int Across)
{
    const TPen& pen = *Canvas.Pen();
    const TBrush& brush = *Canvas.Brush();
    const bool solidBrush = brush.Style() == TBrushStyle::bsSolid
        || (brush.Style() == TBrushStyle::bsClear && brush.Color() != First);
    return Extent >= 0 && Across > 0 && pen.Style() == TPenStyle::psSolid && pen.Width() <= 1
        && pen.Mode() == TPenMode::pmCopy && solidBrush && DrawsOneToOne(Canvas.Handle());
}

} // namespace

void DrawSteppedGradient(
    TCanvas& Canvas, TColor FromColor, TColor ToColor, int Steps, const TRect& R, bool Horizontal)
{
    if (Steps <= 0)
        Steps = 1;
    const auto from = static_cast<COLORREF>(ColorToRGB(FromColor));
    const auto to = static_cast<COLORREF>(ColorToRGB(ToColor));
    const double extent = Horizontal ? R.Right - 1 - R.Left : R.Bottom - 1 - R.Top;
    const double band = extent / Steps;
    const TSteppedBands b { from, band, double(GetRValue(to) - GetRValue(from)) / Steps,
        double(GetGValue(to) - GetGValue(from)) / Steps, double(GetBValue(to) - GetBValue(from)) / Steps,
        static_cast<int>(Round(band)) };
    const int across = Horizontal ? R.Bottom - R.Top : R.Right - R.Left;
    if (!RunsPaintAlike(Canvas, b.Color(0), static_cast<int>(extent), across)) {
        for (int i = 0; i < Steps; ++i) {
            const TColor color = b.Color(i);
            Canvas.Pen()->SetColor(color);
            Canvas.Brush()->SetColor(color);
            const int o = b.Offset(i);
            if (Horizontal)
                Canvas.Rectangle(R.Left + o, R.Top, R.Left + o + b.bandSize + 1, R.Bottom);
            else
                Canvas.Rectangle(R.Left, R.Top + o, R.Right, R.Top + o + b.bandSize + 1);
        }
        return;
    }
    // Bands outnumber the pixels of most gradients and overlap their neighbours: each line takes
    // the band drawn last over it, and each run of lines of one colour is one fill.
    const int lines = b.Offset(Steps - 1) + b.bandSize + 1;
    std::vector<int> owner(static_cast<size_t>(lines), -1);
    for (int i = 0; i < Steps; ++i) {
        const int o = b.Offset(i);
        std::fill(owner.begin() + std::min(o, lines), owner.begin() + std::min(o + b.bandSize + 1, lines), i);
    }
    int line = 0;
    while (line < lines) {
        const TColor color
            = owner[static_cast<size_t>(line)] < 0 ? clNone : b.Color(owner[static_cast<size_t>(line)]);
        int end = line + 1;
        while (end < lines
            && (owner[static_cast<size_t>(end)] == owner[static_cast<size_t>(line)]
                || (color != clNone && owner[static_cast<size_t>(end)] >= 0
                    && b.Color(owner[static_cast<size_t>(end)]) == color)))
            ++end;
        if (color != clNone) {
            Canvas.Brush()->SetColor(color);
            Canvas.FillRect(Horizontal ? Rect(R.Left + line, R.Top, R.Left + end, R.Bottom)
                                       : Rect(R.Left, R.Top + line, R.Right, R.Top + end));
        }
        line = end;
    }
    // The canvas is left as the last band leaves it.
    const TColor last = b.Color(Steps - 1);
    Canvas.Pen()->SetColor(last);
    Canvas.Brush()->SetColor(last);
}

double ContrastRatio(TColor A, TColor B)
{
    const auto luminance = [](TColor C) {
        const TColor rgb = ColorToRGB(C);
        const auto lin = [](unsigned v) {
            const double s = v / 255.0;
            return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * lin(rgb & 0xFF) + 0.7152 * lin((rgb >> 8) & 0xFF) + 0.0722 * lin((rgb >> 16) & 0xFF);
    };
    const double a = luminance(A), b = luminance(B);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}
