#include "ui/controls/GlowDrawing.h"

#include "ui/ribbon/ToolBarMetrics.h"

#include "platform/classes/SysUtils.h"
#include "platform/forms/CustomControl.h"

#include <algorithm>

using namespace plat;

namespace {

int ScaleComponent(int c, int percent)
{
    if (c == 0)
        return std::max(percent, 0);
    return static_cast<int>(Round(c * std::min(100 + percent, 100) / 100.0));
}

int ToInt(double v) { return static_cast<int>(Round(v)); }

} // namespace

unsigned GetHidePrefixFlag(TControl* Control)
{
    return (QueryUIState(GetParentForm(Control)) & UISF_HIDEACCEL) ? DT_HIDEPREFIX : 0;
}

float GetDPIScale()
{
    return RibbonDPIScale();
}

void FillSteppedGradient(TCanvas& Canvas, TColor FromColor, TColor ToColor, int Steps, const TRect& R,
                         bool Horizontal)
{
    if (Steps <= 0)
        Steps = 1;
    const auto from = static_cast<COLORREF>(ColorToRGB(FromColor));
    const auto to = static_cast<COLORREF>(ColorToRGB(ToColor));
    const double stepR = double(GetRValue(to) - GetRValue(from)) / Steps;
    const double stepG = double(GetGValue(to) - GetGValue(from)) / Steps;
    const double stepB = double(GetBValue(to) - GetBValue(from)) / Steps;
    const double band = double(Horizontal ? R.Right - R.Left : R.Bottom - R.Top) / Steps;
    const int bandSize = ToInt(band);
    for (int i = 0; i < Steps; ++i) {
        const auto color = static_cast<TColor>(RGB(GetRValue(from) + ToInt(i * stepR), GetGValue(from) + ToInt(i * stepG),
                                                   GetBValue(from) + ToInt(i * stepB)));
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
    return static_cast<TColor>(RGB(ScaleComponent(GetRValue(c), PercentR), ScaleComponent(GetGValue(c), PercentG),
                                   ScaleComponent(GetBValue(c), PercentB)));
}

TColor MixColors(TColor Color1, TColor Color2, int Percent)
{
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
    const int n = ToInt(GetDPIScale() * 3);
    const int d = (n - 3) / 2;
    const int x0 = P.X - d;
    const int y0 = P.Y - d;
    Canvas.Pen()->SetColor(Color);
    for (int i = 0; i < n; ++i) {
        switch (Direction) {
        case TDropDownDirection::ddDown:
            Canvas.MoveTo(x0 + i, y0 + i);
            Canvas.LineTo(x0 + 2 * n - i - 1, y0 + i);
            break;
        case TDropDownDirection::ddRight:
            Canvas.MoveTo(x0 + i, y0 + i);
            Canvas.LineTo(x0 + i, y0 + 2 * n - i - 1);
            break;
        case TDropDownDirection::ddUp: {
            const int e = n - 1 - i;
            Canvas.MoveTo(x0 + e, y0 + i);
            Canvas.LineTo(x0 + 2 * n - e - 1, y0 + i);
            break;
        }
        }
    }
}
