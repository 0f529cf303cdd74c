#include "ui/menus_styles/MenuDrawPrimitives.h"

#include "ui/menus_styles/MenuAppearance.h"

#include <gtest/gtest.h>

#include "MenuFixture.h"

#include <vector>

using namespace plat;
using menutest::At;

namespace {

constexpr auto gdV = TMenuGradientDirection::gdVertical;
constexpr auto gdH = TMenuGradientDirection::gdHorizontal;

// Bitmap pixels as TColor values (the bytes blue, green, red of each pixel).
TColor BitmapAt(TBitmap& b, int x, int y)
{
    const std::uint8_t* row = b.ScanLine(y);
    return static_cast<TColor>(RGB(row[x * 4 + 2], row[x * 4 + 1], row[x * 4]));
}

TBitmap& Blank(TBitmap& b, int w, int h)
{
    b.SetPixelFormat(TPixelFormat::pf32bit);
    b.SetSize(w, h);
    DrawMenuGradient(&b, nullptr, { 0, 0, w, h }, clWhite, clWhite, gdV);
    return b;
}

std::vector<TColor> Column(TBitmap& b, int x, int from, int to)
{
    std::vector<TColor> out;
    for (int y = from; y < to; ++y)
        out.push_back(BitmapAt(b, x, y));
    return out;
}

std::vector<TColor> Row(TBitmap& b, int y, int from, int to)
{
    std::vector<TColor> out;
    for (int x = from; x < to; ++x)
        out.push_back(BitmapAt(b, x, y));
    return out;
}

TEST(MenuGradient, FourRowsStopOneStepShortOfTheEndColourOnBitmapAndCanvas)
{
    TBitmap b;
    Blank(b, 3, 4);
    DrawMenuGradient(&b, nullptr, { 0, 0, 3, 4 }, 0x000000, 0x0000FF, gdV);
    const std::vector<TColor> rows { 0x000000, 0x00003F, 0x00007F, 0x0000BF };
    EXPECT_EQ(Column(b, 0, 0, 4), rows);
    EXPECT_EQ(Column(b, 2, 0, 4), rows);

    testpaint::CanvasSurface s(3, 4);
    DrawMenuGradient(nullptr, &s.canvas, { 0, 0, 3, 4 }, 0x000000, 0x0000FF, gdV);
    s.finish();
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(At(s.image, x, y), rows[static_cast<size_t>(y)]) << x << "," << y;
}

TEST(MenuGradient, LeftToRightBitmapRowsAreAllTheFirstRow)
{
    TBitmap b;
    Blank(b, 4, 3);
    DrawMenuGradient(&b, nullptr, { 0, 0, 4, 3 }, 0x000000, 0xFF0000, gdH);
    const std::vector<TColor> row { 0x000000, 0x3F0000, 0x7F0000, 0xBF0000 };
    for (int y = 0; y < 3; ++y)
        EXPECT_EQ(Row(b, y, 0, 4), row) << y;
}

TEST(MenuGradient, NoneAsEndColourIsSolidAndAnEmptyRectangleDrawsNothing)
{
    TBitmap b;
    Blank(b, 4, 4);
    DrawMenuGradient(&b, nullptr, { 1, 1, 3, 3 }, 0x123456, clNone, gdV);
    EXPECT_EQ(BitmapAt(b, 1, 1), 0x123456);
    EXPECT_EQ(BitmapAt(b, 2, 2), 0x123456);
    EXPECT_EQ(BitmapAt(b, 0, 0), clWhite);
    DrawMenuGradient(&b, nullptr, { 0, 2, 4, 2 }, 0x000000, 0x0000FF, gdV);
    DrawMenuGradient(&b, nullptr, { 2, 0, 2, 4 }, 0x000000, 0x0000FF, gdH);
    EXPECT_EQ(BitmapAt(b, 0, 2), clWhite);
    // A rectangle reaching out of the bitmap paints the part inside.
    DrawMenuGradient(&b, nullptr, { -2, 3, 10, 9 }, 0x00FF00, 0x00FF00, gdV);
    EXPECT_EQ(BitmapAt(b, 0, 3), 0x00FF00);
    EXPECT_EQ(BitmapAt(b, 3, 3), 0x00FF00);
}

TEST(MenuGradient, TwoSlicesJoinIntoOneGradient)
{
    TBitmap whole, halves;
    Blank(whole, 1, 100);
    Blank(halves, 1, 100);
    const TRect full { 0, 0, 1, 100 };
    DrawMenuGradientPart(&halves, nullptr, full, { 0, 50, 1, 100 }, 0x000000, 0x0000C8, gdV);
    DrawMenuGradient(&whole, nullptr, { 0, 50, 1, 100 }, 0x000064, 0x0000C8, gdV);
    EXPECT_EQ(Column(halves, 0, 50, 100), Column(whole, 0, 50, 100));
    EXPECT_EQ(BitmapAt(halves, 0, 49), clWhite);

    DrawMenuGradientPart(&halves, nullptr, full, { 0, 0, 1, 50 }, 0x000000, 0x0000C8, gdV);
    DrawMenuGradient(&whole, nullptr, { 0, 0, 1, 50 }, 0x000000, 0x000064, gdV);
    EXPECT_EQ(Column(halves, 0, 0, 50), Column(whole, 0, 0, 50));
    EXPECT_EQ(BitmapAt(halves, 0, 49), 0x000062);
    EXPECT_EQ(BitmapAt(halves, 0, 50), 0x000064);

    // A clip outside the full rectangle draws nothing.
    TBitmap none;
    Blank(none, 4, 4);
    DrawMenuGradientPart(&none, nullptr, { 0, 0, 2, 2 }, { 2, 2, 4, 4 }, 0, 0xFF, gdV);
    EXPECT_EQ(BitmapAt(none, 3, 3), clWhite);
}

TEST(MenuGradient, FrameWithNoneColourPaintsOnlyTheFrame)
{
    testpaint::CanvasSurface s(8, 8);
    DrawMenuGradientFrame(nullptr, &s.canvas, { 1, 1, 7, 7 }, clNone, 0x00FF00, gdV, 0x0000FF, true);
    s.finish();
    EXPECT_EQ(At(s.image, 1, 1), 0x0000FF);
    EXPECT_EQ(At(s.image, 6, 6), 0x0000FF);
    EXPECT_EQ(At(s.image, 3, 3), clWhite);
    EXPECT_EQ(At(s.image, 0, 0), clWhite);
}

TEST(MenuGradient, MirrorFrameSplitsElevenRowsAtRowFive)
{
    TBitmap b;
    Blank(b, 3, 11);
    DrawMenuMirrorFrame(&b, nullptr, { 0, 0, 3, 11 }, 0x0000FF, clNone, 0x00FF00, clNone, gdV, clNone, true);
    for (int y = 0; y < 5; ++y)
        EXPECT_EQ(BitmapAt(b, 1, y), 0x0000FF) << y;
    for (int y = 5; y < 11; ++y)
        EXPECT_EQ(BitmapAt(b, 1, y), 0x00FF00) << y;
    // Without a mirror colour one gradient covers it all; with a border the frame is on top.
    DrawMenuMirrorFrame(&b, nullptr, { 0, 0, 3, 11 }, 0x0000FF, clNone, clNone, clNone, gdV, 0xFF0000, true);
    EXPECT_EQ(BitmapAt(b, 1, 8), 0x0000FF);
    EXPECT_EQ(BitmapAt(b, 0, 8), 0xFF0000);
}

struct LineCase {
    const char* name;
    TMenuGradientDirection direction;
    TMenuGradientType type;
    int width, margin;
    int length; // pixels along the line
    int fadeStart; // pixels fading at the start (left or top)
    int fadeEnd; // pixels fading at the end
    bool solidMiddle; // the middle pixel is the solid colour
};

class MenuLineGradient : public ::testing::TestWithParam<LineCase> { };

// Fades paint between the two colours; the solid part is one colour; margins stay untouched.
TEST_P(MenuLineGradient, FadesAndSolidBody)
{
    const LineCase& c = GetParam();
    const bool vertical = c.direction == gdV;
    TBitmap b;
    Blank(b, vertical ? 1 : c.length, vertical ? c.length : 1);
    const TColor from = 0x000000, to = 0x0000F0;
    DrawMenuLineGradient(
        &b, nullptr, { 0, 0, b.Width(), b.Height() }, from, to, c.direction, c.type, c.width, c.margin);
    const std::vector<TColor> px = vertical ? Column(b, 0, 0, c.length) : Row(b, 0, 0, c.length);
    for (int i = 0; i < c.margin; ++i) {
        EXPECT_EQ(px[static_cast<size_t>(i)], clWhite) << c.name;
        EXPECT_EQ(px[static_cast<size_t>(c.length - 1 - i)], clWhite) << c.name;
    }
    const int first = c.margin, last = c.length - c.margin; // painted range
    // A fade is a run that changes every pixel; count how many distinct steps each end has.
    auto isFade = [&](int i) {
        const TColor v = px[static_cast<size_t>(i)];
        return v != clWhite && v != (c.type == TMenuGradientType::gtBoth ? from : to);
    };
    int startRun = 0;
    while (first + startRun < last && isFade(first + startRun))
        ++startRun;
    int endRun = 0;
    while (last - 1 - endRun >= first && isFade(last - 1 - endRun))
        ++endRun;
    // The first pixel of a fade that starts from the body's colour equals that colour, so one
    // less pixel differs from it than the fade is long.
    EXPECT_EQ(startRun, c.fadeStart) << c.name;
    EXPECT_EQ(endRun, c.fadeEnd) << c.name;
    if (c.solidMiddle) {
        EXPECT_EQ(px[static_cast<size_t>(c.length / 2)], c.type == TMenuGradientType::gtBoth ? from : to)
            << c.name;
    }
}

// gtBoth fades from ColorTo into Color at the start (so its first pixel is ColorTo, a fade pixel)
// and from Color to ColorTo at the end (its first pixel equals the body).
INSTANTIATE_TEST_SUITE_P(Lines, MenuLineGradient,
    ::testing::Values(LineCase { "vertical both 10", gdV, TMenuGradientType::gtBoth, 10, 0, 60, 10, 9, true },
        LineCase { "horizontal both 10", gdH, TMenuGradientType::gtBoth, 10, 0, 60, 5, 4, true },
        LineCase { "horizontal both margin 2", gdH, TMenuGradientType::gtBoth, 10, 2, 60, 5, 4, true },
        LineCase { "vertical left 6", gdV, TMenuGradientType::gtLeft, 6, 0, 40, 0, 5, true },
        LineCase { "horizontal right 6", gdH, TMenuGradientType::gtRight, 6, 0, 40, 0, 5, true }),
    [](const ::testing::TestParamInfo<LineCase>& param) {
        std::string n = param.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return n;
    });

TEST(MenuLineGradient, LeftFadeAsLongAsTheLineIsOneFadeWithNoSolidPart)
{
    TBitmap b;
    Blank(b, 1, 12);
    // 12 rows, margins of 1: 10 rows painted, width 10 covers them all.
    DrawMenuLineGradient(
        &b, nullptr, { 0, 0, 1, 12 }, 0x000000, 0x0000A0, gdV, TMenuGradientType::gtLeft, 30, 1);
    EXPECT_EQ(BitmapAt(b, 0, 0), clWhite);
    EXPECT_EQ(BitmapAt(b, 0, 11), clWhite);
    // ColorTo at the top falling to Color, one step of $10 per row.
    for (int y = 1; y < 11; ++y)
        EXPECT_EQ(BitmapAt(b, 0, y), static_cast<TColor>(0xA0 - (y - 1) * 0x10)) << y;
}

TEST(MenuHelpers, CenterRectComposeAndSplit)
{
    TRect r { 0, 0, 10, 10 };
    CenterRect(r, 4, 2);
    EXPECT_EQ(r, (TRect { 3, 4, 7, 6 }));
    EXPECT_EQ(static_cast<std::uint32_t>(ComposeColor(1, 2, 3, 4)), 0x04030201u);
    int R = 0, G = 0, B = 0;
    SplitColor(0x112233, R, G, B);
    EXPECT_EQ((std::vector<int> { R, G, B }), (std::vector<int> { 0x33, 0x22, 0x11 }));
    const COLORREF sys = GetSysColor(COLOR_BTNSHADOW);
    SplitColor(clBtnShadow, R, G, B);
    EXPECT_EQ((std::vector<int> { R, G, B }),
        (std::vector<int> { GetRValue(sys), GetGValue(sys), GetBValue(sys) }));
    EXPECT_TRUE(BitmapRect(nullptr).IsEmpty());
    TBitmap b;
    b.SetSize(5, 3);
    EXPECT_EQ(BitmapRect(&b), (TRect { 0, 0, 5, 3 }));
}

TEST(MenuHelpers, RotatedFontCarriesAngleWeightAndName)
{
    TFont f;
    f.SetName("Tahoma");
    f.SetSize(14);
    f.SetStyle({ TFontStyle::fsBold, TFontStyle::fsItalic });
    HFONT h = CreateRotatedFont(f, 90);
    LOGFONT lf;
    ASSERT_TRUE(GetObject(h, lf));
    EXPECT_EQ(lf.lfEscapement, 900);
    EXPECT_EQ(lf.lfWeight, 700);
    EXPECT_TRUE(lf.lfItalic);
    EXPECT_EQ(lf.lfFaceName, "Tahoma");
    EXPECT_EQ(lf.lfHeight, f.Height());
    DeleteObject(h);
}

struct PlaceCase {
    TBackgroundPosition position;
    int x, y;
};

// A 10 x 6 picture in a 40 x 30 rectangle at (100, 200) with offsets (1, 2).
TEST(MenuBackground, PicturePlacementTable)
{
    TBackground back(nullptr);
    TBitmap pic;
    pic.SetSize(10, 6);
    back.SetImage(&pic);
    back.SetOffsetX(1);
    back.SetOffsetY(2);
    const std::vector<PlaceCase> cases {
        { TBackgroundPosition::bpTopLeft, 101, 202 },
        { TBackgroundPosition::bpTopRight, 131, 202 },
        { TBackgroundPosition::bpBottomLeft, 101, 226 },
        { TBackgroundPosition::bpBottomRight, 131, 226 },
        { TBackgroundPosition::bpTopCenter, 116, 202 },
        { TBackgroundPosition::bpBottomCenter, 116, 226 },
        { TBackgroundPosition::bpCenter, 116, 214 },
        { TBackgroundPosition::bpTiled, 100, 200 },
        { TBackgroundPosition::bpXY, 100, 200 },
    };
    for (const PlaceCase& c : cases) {
        back.SetPosition(c.position);
        int X = -1, Y = -1;
        back.CalcPicturePosition({ 100, 200, 140, 230 }, X, Y);
        EXPECT_EQ(X, c.x) << static_cast<int>(c.position);
        EXPECT_EQ(Y, c.y) << static_cast<int>(c.position);
    }
}

TEST(MenuBackground, RendersGradientInsideMarginsAndThePictureAtItsPlace)
{
    TBackground back(nullptr);
    back.SetColor(0x00FF00);
    back.SetMarginX(2);
    back.SetMarginY(1);
    TBitmap pic;
    pic.SetSize(4, 4);
    pic.Canvas()->Brush()->SetColor(0x0000FF);
    pic.Canvas()->FillRect({ 0, 0, 4, 4 });
    pic.Canvas()->Brush()->SetColor(0x00FFFF); // bottom-left pixel: the transparent colour
    pic.Canvas()->FillRect({ 0, 3, 1, 4 });
    back.SetImage(&pic);
    EXPECT_FALSE(back.Picture()->Transparent());
    back.SetPosition(TBackgroundPosition::bpTopLeft);
    testpaint::CanvasSurface s(20, 10);
    DrawMenuBackground(s.canvas, { 0, 0, 20, 10 }, back, true);
    s.finish();
    EXPECT_EQ(At(s.image, 1, 5), clWhite); // margin
    EXPECT_EQ(At(s.image, 10, 0), clWhite); // margin
    EXPECT_EQ(At(s.image, 10, 5), 0x00FF00);
    EXPECT_EQ(At(s.image, 3, 2), 0x0000FF); // picture at the inner rectangle's corner
    EXPECT_EQ(At(s.image, 2, 4), 0x00FF00); // its bottom-left colour is transparent and shows the gradient
    EXPECT_EQ(back.Bitmap().Width(), 16);
    EXPECT_EQ(back.Bitmap().Height(), 8);
}

} // namespace
