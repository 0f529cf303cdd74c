// Text, colour and look helpers: class-library fonts through GDI+, the DrawText measuring rules,
// colour conversions and the look flags.
#include "WrapperScene.h"

#include "platform/classes/SysUtils.h"

#include <gtest/gtest.h>

using namespace wraptest;
using plat::TFont;
using plat::TFontStyle;

// A TColor keeps red in its low byte and an ARGB value keeps blue there, so each conversion swaps
// the two: 0x00336699 with alpha 128 (0x80) becomes 0x80996633. Special colours do not pass
// through that swap as they stand: clNone turns into opaque white, and system colours are first
// looked up.
TEST(DizGDIPColour, ConversionsBetweenTColorAndArgb)
{
    struct Row {
        const char* name;
        ARGB got, expected;
    } rows[] = {
        { "red", ColorToArgb(plat::clRed), 0xFFFF0000 },
        { "none reads as opaque white", ColorToArgb(plat::clNone), 0xFFFFFFFF },
        { "system colour resolved", ColorToArgb(plat::clBtnFace), 0xFFF0F0F0 },
        { "highlight", ColorToArgb(plat::clHighlight), 0xFF3399FF },
        { "with alpha", AlphaColorToArgb(128, 0x00336699), 0x80996633 },
        { "from bytes", ArgbFromBytes(1, 2, 3, 4), 0x01020304 },
        { "opaque from bytes", OpaqueArgbFromBytes(0x10, 0x20, 0x30), 0xFF102030 },
    };
    for (const Row& r : rows)
        EXPECT_EQ(r.got, r.expected) << r.name;
    // The value built above, taken apart again: 0x99 is red, 0x66 green and 0x33 blue.
    EXPECT_EQ(ArgbRed(0x80996633), 0x99);
    EXPECT_EQ(ArgbGreen(0x80996633), 0x66);
    EXPECT_EQ(ArgbBlue(0x80996633), 0x33);
    const TGPRectF r = GPRectFFromXYWH(1, 2, 3, 4);
    EXPECT_FLOAT_EQ(r.Height, 4);
    EXPECT_EQ(GPPointFromXY(5, 6).Y, 6);
}

// The flags belong to no object, so a value left set here would still be seen by later tests in
// the same process. The checks are EXPECTs, which let the body run on to the resets even when one
// fails.
TEST(DizGDIPColour, LookFlagsStartFalseAndKeepWhatIsWritten)
{
    EXPECT_FALSE(GetScenicRibbonFlag());
    EXPECT_FALSE(GetWin8LookFlag());
    EXPECT_FALSE(GetGlassTabsFlag());
    SetScenicRibbonFlag(true);
    SetWin8LookFlag(true);
    SetWin10LookFlag(true);
    SetGlassTabsFlag(true);
    EXPECT_TRUE(GetScenicRibbonFlag());
    EXPECT_TRUE(GetWin8LookFlag());
    EXPECT_TRUE(GetGlassTabsFlag());
    SetScenicRibbonFlag(false);
    SetWin8LookFlag(false);
    SetWin10LookFlag(false);
    SetGlassTabsFlag(false);
}

namespace {

// The plain GDI+ width, unrounded and without the adjustment DrawText makes, which the tests below
// use as their reference. The layout box is wide enough to keep the short test strings on one
// line.
float MeasuredWidth(TGPGraphics& g, TFont& font, const std::string& text)
{
    auto gpFont = g.MakeFont(&font);
    TGPRectF box {};
    g.MeasureString(text, -1, gpFont.get(), TGPRectF { 0, 0, 1000, 100 }, box);
    return box.Width;
}

} // namespace

// A missing family cannot be seen from the status, which is Ok, so the fallback is shown by its
// width equalling that of bold Arial.
TEST(DizGDIPText, MakeFontFallsBackToArialWithTheSameSizeAndStyle)
{
    Scene s;
    TFont missing;
    missing.SetName("No Such Family 7");
    missing.SetSize(12);
    missing.SetStyle({ TFontStyle::fsBold });
    TFont arial;
    arial.SetName("Arial");
    arial.SetSize(12);
    arial.SetStyle({ TFontStyle::fsBold });
    auto font = s.graphics->MakeFont(&missing);
    EXPECT_EQ(font->GetLastStatus(), Status::Ok);
    EXPECT_FLOAT_EQ(
        MeasuredWidth(*s.graphics, missing, "Wide text"), MeasuredWidth(*s.graphics, arial, "Wide text"));
    TFont regular;
    regular.SetName("Arial");
    regular.SetSize(12);
    // Bold must measure wider than regular, or the equality above would also hold for a fallback
    // that lost the style.
    EXPECT_GT(
        MeasuredWidth(*s.graphics, arial, "Wide text"), MeasuredWidth(*s.graphics, regular, "Wide text"));
}

TEST(DizGDIPText, CalcRectNarrowsByTheSizeAdjustment)
{
    // The adjustment is taken off the measured width before rounding: at size 10, a width of 70.4
    // gives Round(70.4 - 3) = 67.
    struct Row {
        int size;
        int adj;
    } rows[] = { { 8, 2 }, { 7, 2 }, { 9, 3 }, { 10, 3 }, { 11, 4 }, { 12, 5 }, { 14, 6 } };
    for (const Row& r : rows) {
        Scene s;
        TFont font;
        font.SetName("Arial");
        font.SetSize(r.size);
        // The rectangle starts with no extent away from the origin; DrawText with 0x400 sets its
        // size, so only differences of its edges are compared.
        plat::TRect rect = plat::Rect(5, 6, 5, 6);
        const int height = s.graphics->DrawText("Measure me", -1, rect, &font, 0x400, plat::clNone);
        const float w = MeasuredWidth(*s.graphics, font, "Measure me");
        EXPECT_EQ(rect.Right - rect.Left, plat::Round(w - r.adj)) << r.size;
        EXPECT_EQ(height, rect.Bottom - rect.Top) << r.size;
        EXPECT_GT(height, 0);
        EXPECT_TRUE(InkBox(s.finish()).isNull()) << "measuring draws nothing";
    }
}

// GDI+ leaves trailing blanks out of a measured width by default; DrawText makes up for it by
// giving the last blank the width of an "i".
TEST(DizGDIPText, TrailingBlankIsMeasuredAsAnI)
{
    Scene s;
    TFont font;
    font.SetName("Arial");
    font.SetSize(10);
    auto width = [&](const char* text) {
        plat::TRect rect = plat::Rect(0, 0, 0, 0);
        s.graphics->DrawText(text, -1, rect, &font, 0x400, plat::clNone);
        return rect.Right - rect.Left;
    };
    EXPECT_EQ(width("ab "), width("abi"));
    EXPECT_GT(width("ab "), width("ab"));
    // A text that is nothing but a blank does not get this treatment.
    EXPECT_NE(width(" "), width("i"));
}

TEST(DizGDIPText, DrawTextPaintsBackgroundAndTextInTheFontColour)
{
    Scene s(120, 40);
    TFont font;
    font.SetName("Arial");
    font.SetSize(14);
    font.SetColor(plat::clBlue);
    plat::TRect rect = plat::Rect(10, 5, 10, 5);
    s.graphics->DrawText("Text", -1, rect, &font, 0, plat::clYellow);
    QImage& img = s.finish();
    EXPECT_GT(rect.Right, rect.Left);
    EXPECT_EQ(img.pixel(rect.Left + 1, rect.Top), 0xFFFFFF00u); // the background starts one pixel in
    bool blue = false;
    // The rectangle now has the size DrawText gave it. Smoothed glyph edges mix blue with yellow,
    // so one nearly pure blue pixel is enough; the yellow ground has no blue and cannot pass.
    for (int y = rect.Top; y < rect.Bottom; ++y)
        for (int x = rect.Left; x < rect.Right; ++x)
            blue = blue || (qBlue(img.pixel(x, y)) > 200 && qRed(img.pixel(x, y)) < 60);
    EXPECT_TRUE(blue);
}

// A length of 2 would leave "Lo" if it were obeyed; the ink box must be the same as for -1.
TEST(DizGDIPText, DrawStringDrawsTheWholeTextWhateverTheLength)
{
    TFont font;
    font.SetName("Arial");
    font.SetSize(12);
    QRect whole, shortened;
    for (int length : { -1, 2 }) {
        Scene s(200, 40);
        auto gpFont = s.graphics->MakeFont(&font);
        TGPSolidBrush brush(0xFF000000);
        s.graphics->DrawString(
            "Longer text", length, gpFont.get(), TGPRectF { 2, 2, 190, 30 }, nullptr, &brush);
        (length < 0 ? whole : shortened) = InkBox(s.finish());
    }
    EXPECT_EQ(whole, shortened);
    // Equal boxes could also both be empty or both be cut, so the width must be that of the long
    // text.
    EXPECT_GT(whole.width(), 60);
}

TEST(DizGDIPText, TextWidthAndHeightRoundTheMeasuredBox)
{
    Scene s;
    TFont font;
    font.SetName("Arial");
    font.SetSize(10);
    const int w = s.graphics->TextWidth("Hello", &font);
    // TextWidth rounds the plain measured width and takes no size adjustment off, unlike DrawText
    // with 0x400.
    EXPECT_EQ(w, plat::Round(MeasuredWidth(*s.graphics, font, "Hello")));
    EXPECT_GT(s.graphics->TextHeight("Hello", &font), 10);
    EXPECT_EQ(s.graphics->TextWidth("", &font), 0);
}
