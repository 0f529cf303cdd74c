// Colour tones, colour arithmetic, style interfaces and version tests.
#include "ui/foundation/DizStyleIF.h"

#include "platform/classes/SysUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using plat::TColor;

TEST(DizStyleIF, ClearedTonesLookOnlyAtTheBackground)
{
    TColorTones tones = MakeFlatColorTones(true, 0x123456, 0);
    EXPECT_FALSE(IsColorTonesCleared(tones));
    ClearColorTones(tones);
    EXPECT_TRUE(IsColorTonesCleared(tones));
    // Clearing writes clNone rather than 0, because 0 is a real colour here, black.
    EXPECT_EQ(tones.Disabled.TextColor, plat::clNone);
    tones.Hover.BrushColor = plat::clRed;
    EXPECT_TRUE(IsColorTonesCleared(tones));
    tones.Background.TextColor = plat::clRed;
    EXPECT_FALSE(IsColorTonesCleared(tones));
}

TEST(DizStyleIF, FlatTonesFromOneColour)
{
    // The third argument runs over black, a plain colour and clNone with the same expectations
    // each time, so none of the tones checked here may depend on it.
    for (TColor other : { TColor(0), TColor(0x00FF00), plat::clNone }) {
        const TColorTones t = MakeFlatColorTones(false, 0xFF0000, other);
        EXPECT_EQ(t.Background.BrushColor, 0);
        EXPECT_EQ(t.Background.TextColor, 0xFFFFFF);
        // A TColor keeps red in its low byte, so 0xFF0000 is pure blue.
        EXPECT_EQ(t.Background.BorderColor, 0xFF0000);
        EXPECT_EQ(t.Selected.BrushColor, 0xFF0000);
        EXPECT_EQ(t.Selected.TextColor, 0xFFFFFF);
        // Hover is the given colour darkened by 20 per cent: 255 * 0.8 = 204, which is 0xCC.
        EXPECT_EQ(t.Hover.BrushColor, 0xCC0000);
        EXPECT_EQ(t.Foreground.BorderColor, 0xC0C0C0);
        EXPECT_EQ(t.Disabled.BorderColor, 0x808080);
    }
    const TColorTones light = MakeFlatColorTones(true, 0x00FF00, 0);
    EXPECT_EQ(light.Background.BrushColor, 0xFFFFFF);
    EXPECT_EQ(light.Background.TextColor, 0);
}

TEST(DizStyleIF, DarkenAndBrightenTable)
{
    // Darkening scales each channel by (100 - percent) / 100: 255 * 0.8 = 204 (0xCC), 5 * 0.5 =
    // 2.5 goes to the even 2, and 128 * 2 = 256 is capped at 255. The system colour is resolved
    // first, here to 240 a channel, which halves to 120 (0x78). Brightening raises the value, 128
    // * 1.2 = 153.6 giving 0x9A. Once the value is full it raises the saturation instead, so
    // 0x6666FF goes from 0.6 to 0.66 and its weaker channels drop from 102 to 87.
    struct Row {
        const char* name;
        TColor got, expected;
    } rows[] = {
        { "darken white by 20", DarkenColor(0xFFFFFF, 20), 0xCCCCCC },
        { "darken by 0 keeps", DarkenColor(0x123456, 0), 0x123456 },
        { "darken grey by -100 caps", DarkenColor(0x808080, -100), 0xFFFFFF },
        { "darken a system colour", DarkenColor(plat::clBtnFace, 50), 0x787878 },
        { "darken halves go even", DarkenColor(0x000005, 50), 0x000002 },
        { "brighten grey by 20", BrightenColor(0x808080, 20), 0x9A9A9A },
        { "brighten C8 by 50 caps at 255", BrightenColor(0xC8C8C8, 50), 0xFFFFFF },
        { "brighten none reads white", BrightenColor(plat::clNone, 20), 0xFFFFFF },
        { "brighten a full value raises saturation", BrightenColor(0x6666FF, 10), 0x5757FF },
    };
    for (const Row& r : rows)
        EXPECT_EQ(r.got, r.expected) << r.name;
    const TColor darker = BrightenColor(0x406080, -10);
    EXPECT_LT(darker & 0xFF, 0x80);
    EXPECT_LT((darker >> 16) & 0xFF, 0x40);
}

// Brightening moves a colour along its own hue: saturation and value never fall as the
// percentage grows, the hue stays, and no channel wraps past 255 or below 0.
TEST(DizStyleIF, BrighteningIsMonotoneAndKeepsTheHue)
{
    const TColor colours[] = { 0x0000FF, 0x00A5FF, 0x6666FF, 0xFAFAFF, 0x406080, 0x13C2E8, 0xFFFFFF };
    for (TColor colour : colours) {
        double h0, s0, v0;
        RGBtoHSV(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF, h0, s0, v0);
        // Both start below any real saturation or value, so the first percentage of each colour
        // has nothing to fall from.
        double lastS = -1, lastV = -1;
        for (int percent = -150; percent <= 150; percent += 10) {
            const TColor got = BrightenColor(colour, percent);
            double h, s, v;
            RGBtoHSV(got & 0xFF, (got >> 8) & 0xFF, (got >> 16) & 0xFF, h, s, v);
            const std::string at = "colour " + std::to_string(colour) + " by " + std::to_string(percent);
            // At a full value only the saturation can still move, so that is what must not fall;
            // the 0.01 allows for channels rounded to whole numbers.
            if (v0 >= 255) {
                EXPECT_GE(s, lastS - 0.01) << at;
                EXPECT_EQ(v, 255) << at;
            } else {
                EXPECT_GE(v, lastV - 1) << at;
            }
            // s * v is the largest channel minus the smallest, so results with a spread of 40 or
            // less are passed over. A NaN h0 means the starting colour has no hue to keep, as with
            // white.
            if (s * v > 40 && !std::isnan(h0)) { // rounding moves the hue of very dim colours
                // remainder folds the difference into -180..180, so hues of 359 and 1 count as 2
                // degrees apart.
                EXPECT_LT(std::abs(std::remainder(h - h0, 360.0)), 3.0) << at;
            }
            lastS = s;
            lastV = v;
        }
    }
    EXPECT_EQ(BrightenColor(0x0000FF, 20), 0x0000FF);
    EXPECT_EQ(BrightenColor(0x0000FF, 50), 0x0000FF);
    // Minus 100 per cent takes the saturation to 0, which at full value is white.
    EXPECT_EQ(BrightenColor(0xFAFAFF, -100), 0xFFFFFF);
    EXPECT_EQ(DarkenColor(0x80FF40, 150), 0);
}

TEST(DizStyleIF, HsvConversionsBothWays)
{
    double h, s, v;
    RGBtoHSV(255, 0, 0, h, s, v);
    EXPECT_DOUBLE_EQ(h, 0);
    EXPECT_DOUBLE_EQ(s, 1);
    EXPECT_DOUBLE_EQ(v, 255);
    RGBtoHSV(0, 0, 255, h, s, v);
    EXPECT_DOUBLE_EQ(h, 240);
    RGBtoHSV(255, 0, 128, h, s, v);
    // Blue is the second strongest channel, so the hue stops short of 360 by 60 * 128 / 255 =
    // 30.12 degrees.
    EXPECT_NEAR(h, 329.88, 0.01);
    RGBtoHSV(128, 128, 128, h, s, v);
    // A grey has no hue and NaN says so; HSVtoRGB accepts that NaN together with a saturation of
    // 0, but throws when a real hue comes with it.
    EXPECT_TRUE(std::isnan(h));
    EXPECT_DOUBLE_EQ(s, 0);
    EXPECT_DOUBLE_EQ(v, 128);

    double r = -1, g = -1, b = -1;
    HSVtoRGB(360, 1, 255, r, g, b);
    EXPECT_DOUBLE_EQ(r, 255);
    EXPECT_DOUBLE_EQ(g, 0);
    EXPECT_DOUBLE_EQ(b, 0);
    HSVtoRGB(std::nan(""), 0, 50, r, g, b);
    EXPECT_DOUBLE_EQ(r, 50);
    EXPECT_DOUBLE_EQ(b, 50);
    try {
        HSVtoRGB(120, 0, 50, r, g, b);
        FAIL() << "no exception";
    } catch (const plat::Exception& e) {
        EXPECT_STREQ(e.what(), "HSVtoRGB: S = 0 and H has a value");
    }
    r = g = b = 7;
    HSVtoRGB(400, 1, 100, r, g, b); // a hue beyond 360 leaves the outputs
    EXPECT_DOUBLE_EQ(r, 7);
}

TEST(DizStyleIF, DefaultFontAndVersionsOfThisDesktop)
{
    EXPECT_TRUE(IsVistaOrNewer());
    EXPECT_EQ(GetDefaultFontName(), "Segoe UI");
    EXPECT_TRUE(IsWinXPOrNewer());
    EXPECT_TRUE(IsComCtl6OrNewer());
    EXPECT_GE(WindowsMajorVersion(), 6);
}

namespace {

// Records what a styler hands over. IKelStyle is not among the bases named here, yet the test
// below reaches it, by way of IKelStyleEx.
class ToneTaker : public plat::TComponent, public IKelTones, public IKelStyleEx {
public:
    ToneTaker()
        : plat::TComponent(nullptr)
    {
    }
    void SetColorTones(const TColorTones& ATones) override { tones = ATones; }
    void SetComponentStyle(TKelStyle AStyle) override { style = AStyle; }
    void SetComponentStyleAndAppColor(TKelStyle AStyle, TColor AAppColor) override
    {
        style = AStyle;
        appColor = AAppColor;
    }
    TColorTones tones;
    TKelStyle style = TKelStyle::tsCustom;
    TColor appColor = 0;
};

} // namespace

TEST(DizStyleIF, StylersFindTheInterfacesAControlOffers)
{
    ToneTaker taker;
    plat::TComponent plain(nullptr);
    EXPECT_EQ(Supports<IKelTones>(&plain), nullptr);
    IKelStyleEx* ex = Supports<IKelStyleEx>(&taker);
    ASSERT_NE(ex, nullptr);
    ex->SetComponentStyleAndAppColor(TKelStyle::tsOffice2016Black, plat::clNone);
    // The number behind the style is pinned, so an enumerator inserted ahead of it would fail
    // here.
    EXPECT_EQ(static_cast<int>(taker.style), 23);
    Supports<IKelStyle>(&taker)->SetComponentStyle(TKelStyle::tsWindows7);
    EXPECT_EQ(static_cast<int>(taker.style), 11);
    Supports<IKelTones>(&taker)->SetColorTones(MakeFlatColorTones(true, 0x0000FF, 0));
    EXPECT_EQ(taker.tones.Selected.BrushColor, 0x0000FF);
}
