#include "ui/support/DrawingPrimitives.h"

#include "platform/classes/SysUtils.h"

using namespace plat;

void DrawSteppedGradient(
    TCanvas& Canvas, TColor FromColor, TColor ToColor, int Steps, const TRect& R, bool Horizontal)
{
    if (Steps <= 0)
        Steps = 1;
    const auto from = static_cast<COLORREF>(ColorToRGB(FromColor));
    const auto to = static_cast<COLORREF>(ColorToRGB(ToColor));
    const double extent = Horizontal ? R.Right - 1 - R.Left : R.Bottom - 1 - R.Top;
    const double band = extent / Steps;
    const double dr = double(GetRValue(to) - GetRValue(from)) / Steps;
    const double dg = double(GetGValue(to) - GetGValue(from)) / Steps;
    const double db = double(GetBValue(to) - GetBValue(from)) / Steps;
    const int bandSize = static_cast<int>(Round(band));
    for (int i = 0; i < Steps; ++i) {
        const auto color = static_cast<TColor>(RGB(GetRValue(from) + static_cast<int>(Round(i * dr)),
            GetGValue(from) + static_cast<int>(Round(i * dg)),
            GetBValue(from) + static_cast<int>(Round(i * db))));
        Canvas.Pen()->SetColor(color);
        Canvas.Brush()->SetColor(color);
        const int o = static_cast<int>(Round(i * band));
        if (Horizontal)
            Canvas.Rectangle(R.Left + o, R.Top, R.Left + o + bandSize + 1, R.Bottom);
        else
            Canvas.Rectangle(R.Left, R.Top + o, R.Right, R.Top + o + bandSize + 1);
    }
}
