// Font names, sizes and metrics.
#include "CanvasProbe.h"

#include "platform/canvas/DeviceContext.h"
#include "platform/canvas/FontResolver.h"

#include <gtest/gtest.h>

using namespace plat;

TEST(Fonts, StandardNamesResolveThroughSubstitutesAndUnknownNamesDoNot)
{
    // The fallback to "" turns a failed lookup into a plain mismatch, where reading the empty
    // optional directly would not give a usable message.
    EXPECT_EQ(ResolveFontFamily("Arial").value_or(""), "Liberation Sans");
    EXPECT_EQ(ResolveFontFamily("arial").value_or(""), "Liberation Sans");
    EXPECT_TRUE(ResolveFontFamily("Segoe UI").has_value());
    EXPECT_TRUE(ResolveFontFamily("Tahoma").has_value());
    EXPECT_EQ(ResolveFontFamily("DejaVu Sans").value_or(""), "DejaVu Sans");
    EXPECT_FALSE(ResolveFontFamily("No Such Typeface").has_value());
    EXPECT_FALSE(ResolveFontFamily("").has_value());
    EXPECT_FALSE(GenericFontFamily(TGenericFamily::Serif).empty());
}

TEST(Fonts, SizeAndHeightConvertAtNinetySixDots)
{
    // A point is 1/72 inch, so the height is -size * 96 / 72, rounded: 8 gives 10.67 and so -11,
    // 14 gives 18.67 and so -19. Back again, 11 * 72 / 96 is 8.25, which rounds to 8.
    struct Row {
        int size;
        int height;
    } rows[] = { { 8, -11 }, { 9, -12 }, { 10, -13 }, { 12, -16 }, { 14, -19 } };
    for (const Row& r : rows) {
        TFont f;
        f.SetSize(r.size);
        EXPECT_EQ(f.Height(), r.height) << r.size;
        EXPECT_EQ(f.Size(), r.size) << r.size;
    }
}

TEST(Fonts, MetricsOfAnOutlineFont)
{
    TFont f;
    f.SetName("Arial");
    // A negative height sets the em height without internal leading, here 20 pixels, so the ascent
    // is about 0.905 * 20 = 18.1.
    f.SetHeight(-20);
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT old = SelectObject(dc, f.Handle());
    TEXTMETRIC tm;
    ASSERT_TRUE(GetTextMetrics(dc, tm));
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
    EXPECT_NEAR(tm.tmAscent, 18, 1); // the metric-compatible face: 0.905 em
    EXPECT_TRUE(tm.tmPitchAndFamily & TMPF_TRUETYPE);
    EXPECT_TRUE(tm.tmPitchAndFamily & TMPF_FIXED_PITCH); // set for proportional faces
    SelectObject(dc, old);
    DeleteDC(dc);
}

TEST(Fonts, ChangingTheFontRefreshesItsHandle)
{
    TFont f;
    int changes = 0;
    f.OnChange = [&](TObject*) { ++changes; };
    HFONT first = f.Handle();
    LOGFONT lf;
    ASSERT_TRUE(GetObject(first, lf));
    // The handle records the name that was asked for, not the family that stands in for it.
    EXPECT_EQ(lf.lfFaceName, "Tahoma");
    f.SetStyle({ TFontStyle::fsBold });
    ASSERT_TRUE(GetObject(f.Handle(), lf));
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    // Counted before SetHandle below, so it covers the style change alone.
    EXPECT_EQ(changes, 1);

    LOGFONT other;
    other.lfFaceName = "Arial";
    other.lfHeight = -30;
    other.lfEscapement = 900;
    // Taking over a handle copies its description back into the font's properties. The escapement
    // is in tenths of a degree, so 900 is a quarter turn.
    f.SetHandle(CreateFontIndirect(other));
    EXPECT_EQ(f.Name(), "Arial");
    EXPECT_EQ(f.Height(), -30);
    EXPECT_EQ(f.Orientation(), 900);
}
