/*
 * Derives the tone sets and hover or pressed shades of flat controls, and answers font and system
 * version questions from fixed constants. Colours are split into channels by Channels, changed,
 * and packed again with red in the lowest byte. DarkenColor scales the channels directly, while
 * BrightenColor goes through RGBtoHSV and back through HSVtoRGB, a pair that agrees on
 * not-a-number as the hue of a grey. No state is kept between calls.
 */
#include "ui/foundation/DizStyleIF.h"

#include "platform/classes/SysUtils.h"

#include <algorithm>
#include <cmath>
#include <limits>

using plat::TColor;

namespace {

// The desktop this platform stands in for: a current one (version 10.0, common controls 6),
// which also has the Vista-era locale functions.
constexpr int kMajorVersion = 10;
constexpr int kMinorVersion = 0;
constexpr int kComCtlMajorVersion = 6;
constexpr bool kHasGetLocaleInfoEx = true;

constexpr TColor kWhite = 0xFFFFFF, kBlack = 0, kSilver = 0xC0C0C0, kGrey = 0x808080;

// ColorToRGB comes first because a system colour's own bits are not channel values. 0xFF8000
// splits into r = 0, g = 128, b = 255.
void Channels(TColor color, int& r, int& g, int& b)
{
    const auto rgb = static_cast<std::uint32_t>(plat::ColorToRGB(color));
    r = static_cast<int>(rgb & 0xFF);
    g = static_cast<int>((rgb >> 8) & 0xFF);
    b = static_cast<int>((rgb >> 16) & 0xFF);
}

} // namespace

TColorTones MakeFlatColorTones(bool Light, TColor Color, TColor)
{
    TColorTones t;
    t.Background = { Light ? kWhite : kBlack, Color, Light ? kBlack : kWhite };
    t.Foreground = { kSilver, kSilver, kBlack };
    t.Selected = { Color, Color, kWhite };
    t.Hover = { DarkenColor(Color, 20), DarkenColor(Color, 20), kWhite };
    t.Disabled = { kSilver, kGrey, kGrey };
    return t;
}

void ClearColorTones(TColorTones& Tones)
{
    Tones = TColorTones {};
}

bool IsColorTonesCleared(const TColorTones& Tones)
{
    // Background alone decides: tones set only in the other four groups still count as cleared.
    return Tones.Background.BrushColor == plat::clNone && Tones.Background.BorderColor == plat::clNone
        && Tones.Background.TextColor == plat::clNone;
}

// At 20 percent a channel of 200 becomes 160. The clamp matters for a Percent outside 0..100: at
// -50 the same channel would reach 300 and is held at 255.
TColor DarkenColor(TColor Color, int Percent)
{
    int c[3];
    Channels(Color, c[0], c[1], c[2]);
    for (int& v : c) {
        const long long scaled = plat::Round(static_cast<double>(v * (100 - Percent)) / 100.0);
        v = static_cast<int>(std::clamp<long long>(scaled, 0, 255));
    }
    return c[2] << 16 | c[1] << 8 | c[0];
}

void RGBtoHSV(double R, double G, double B, double& H, double& S, double& V)
{
    V = std::max({ R, G, B });
    const double m = std::min({ R, G, B });
    const double delta = V - m;
    S = V == 0 ? 0 : delta / V;
    if (S == 0) {
        H = std::numeric_limits<double>::quiet_NaN();
        return;
    }
    if (R == V)
        H = (G - B) * 60 / delta;
    else if (G == V)
        H = (B - R) * 60 / delta + 120;
    else
        H = (R - G) * 60 / delta + 240;
    // Happens when red is largest and blue exceeds green: (255, 0, 128) gives about -30, which
    // becomes 330.
    if (H < 0)
        H += 360;
}

void HSVtoRGB(double H, double S, double V, double& R, double& G, double& B)
{
    if (S == 0) {
        if (!std::isnan(H))
            throw plat::Exception("HSVtoRGB: S = 0 and H has a value");
        R = G = B = V;
        return;
    }
    // 360 is the same hue as 0; unchanged, it would make sector 6 and fall into the default case.
    if (H == 360)
        H = 0;
    const double h = H / 60;
    const int i = static_cast<int>(std::trunc(h));
    const double f = h - i;
    const double p = V * (1 - S);
    const double q = V * (1 - S * f);
    const double t = V * (1 - S * (1 - f));
    switch (i) {
    case 0:
        R = V;
        G = t;
        B = p;
        break;
    case 1:
        R = q;
        G = V;
        B = p;
        break;
    case 2:
        R = p;
        G = V;
        B = t;
        break;
    case 3:
        R = p;
        G = q;
        B = V;
        break;
    case 4:
        R = t;
        G = p;
        B = V;
        break;
    case 5:
        R = V;
        G = p;
        B = q;
        break;
    default:
        break; // a hue outside 0..360 leaves the outputs as they were
    }
}

// Raises V while there is room and changes S once V is at 255. (100, 50, 0) at 20 percent has H =
// 30 and S = 1; V goes from 100 to 120, giving (120, 60, 0).
TColor BrightenColor(TColor Color, int Percent)
{
    int r, g, b;
    Channels(Color, r, g, b);
    double H, S, V;
    RGBtoHSV(r, g, b, H, S, V);
    // Saturation past 1 or below 0 would push channels out of 0..255, and wrapping them
    // changes the hue; a fully desaturated colour has no hue left to convert back.
    if (V >= 255) {
        S = std::clamp(S + Percent * S / 100, 0.0, 1.0);
        // A Percent of -100 or less ends here, and HSVtoRGB throws if S is 0 while the hue is
        // still a number.
        if (S == 0)
            H = std::numeric_limits<double>::quiet_NaN();
    } else {
        V = std::clamp(V + V * Percent / 100, 0.0, 255.0);
    }
    double R = r, G = g, B = b;
    HSVtoRGB(H, S, V, R, G, B);
    auto channel = [](double x) { return static_cast<int>(std::clamp<long long>(plat::Round(x), 0, 255)); };
    return channel(B) << 16 | channel(G) << 8 | channel(R);
}

std::string GetDefaultFontName()
{
    return IsVistaOrNewer() ? "Segoe UI" : "Tahoma";
}

bool IsVistaOrNewer()
{
    return kHasGetLocaleInfoEx;
}

bool IsWinXPOrNewer()
{
    return kMajorVersion > 5 || (kMajorVersion == 5 && kMinorVersion >= 1);
}

bool IsComCtl6OrNewer()
{
    return (kComCtlMajorVersion & 0xFF) > 5;
}

int WindowsMajorVersion()
{
    return kMajorVersion;
}
