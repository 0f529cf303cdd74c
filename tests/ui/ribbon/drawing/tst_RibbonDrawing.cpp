/*
 * Paints the ribbon's drawing primitives onto small off-screen surfaces and checks the resulting
 * pixels, mostly at the edge rows and columns where an off-by-one would show. The colour functions
 * are compared directly, by value. Unsmoothed glyphs are compared as complete pixel maps built
 * from line segments, while anti-aliased shapes are checked with ink thresholds and bounding
 * boxes. In each drawing test all painting comes before finish(), whose image the expectations
 * then read. Table-driven tests make a new surface per case, so one case cannot leave pixels
 * behind for the next.
 */
#include "RibbonSettingsGuard.h"
#include "ui/ribbon/drawing/RibbonDrawing.h"

#include "ui/controls/GlowButtonAppearance.h"
#include "ui/controls/GlowDrawing.h"
#include "ui/controls/StatusPanelDrawing.h"
#include "ui/foundation/DizGDIP.h"
#include "ui/foundation/DizGPPicture.h"
#include "ui/foundation/DizStyleIF.h"

#include "platform/canvas/Bitmap.h"
#include "platform/canvas/ImageList.h"

#include <QImage>

#include <gtest/gtest.h>

#include "CanvasSurface.h"
#include "PixelProbe.h"

#include <map>
#include <utility>

using namespace plat;
using testpaint::ImageBytes;
using testpaint::IsInk;

namespace {

using Surface = testpaint::CanvasSurface;
using Pixels = std::map<std::pair<int, int>, QRgb>;

// A horizontal or vertical pen line as GDI draws it: without its end point; later lines paint
// over earlier ones.
void Segment(Pixels& p, QRgb c, int x1, int y1, int x2, int y2)
{
    // Each step is the sign of the distance, so lines may run backwards: (6, 12) to (6, 3) gives
    // dx 0 and dy -1.
    const int dx = (x2 > x1) - (x2 < x1), dy = (y2 > y1) - (y2 < y1);
    // The loop ends only when both coordinates meet the end point, so the line must be horizontal
    // or vertical; a slanted one with unequal sides would run past it. Equal points paint nothing.
    for (int x = x1, y = y1; x != x2 || y != y2; x += dx, y += dy)
        p[{ x, y }] = c;
}

// Every pixel that differs from Background, with its colour.
Pixels Painted(const QImage& img, QRgb Background)
{
    // Both sides of the comparison are masked to 24 bits, so the alpha byte of the image format
    // cannot make a pixel count as painted. Comparing the returned map with an expected one
    // catches missing, extra and wrongly coloured pixels alike.
    Pixels p;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if ((img.pixel(x, y) & 0xFFFFFF) != (Background & 0xFFFFFF))
                p[{ x, y }] = img.pixel(x, y) & 0xFFFFFF;
    return p;
}

// 4 x 4 red with a blue top-left and a magenta bottom-left pixel.
QImage Swatch()
{
    // The two left corners differ from the red body and from each other, so a drawn copy shows
    // which corner, if either, was taken as the transparent key.
    QImage img(4, 4, QImage::Format_RGB32);
    img.fill(QColor(255, 0, 0));
    img.setPixelColor(0, 0, QColor(0, 0, 255));
    img.setPixelColor(0, 3, QColor(255, 0, 255));
    return img;
}

// These have a zero alpha byte, so pixels read from an image must be masked with 0xFFFFFF before
// they are compared with them.
constexpr QRgb kBlack = 0x000000;
constexpr QRgb kWhite = 0xFFFFFF;

// Resolves system colours such as clBtnShadow to real ones first, then rebuilds the value channel
// by channel, because TColor and QRgb store red and blue in opposite positions.
QRgb Rgb(TColor c)
{
    const TColor r = ColorToRGB(c);
    return qRgb(GetRValue(r), GetGValue(r), GetBValue(r)) & 0xFFFFFF;
}

} // namespace

TEST(RibbonColours, BlendDarkenAndScaleByTheTable)
{
    // The percentage of BlendColor is the weight of the first colour: 25 of (200, 0, 100) and (0,
    // 200, 100) gives 50 + 0, 0 + 150 and 25 + 75. DarkenColor takes the percentage away, so 35
    // leaves 200 * 0.65 = 130, and -50 turns 200 into 300, which is capped at 255. ScaleColor has
    // the opposite sign: -10 leaves 90 percent. White at -10 is 229.5 and must come out as 230, so
    // truncating would fail.
    const struct {
        const char* what;
        TColor got, want;
    } cases[] = {
        { "blend black over white 50", BlendColor(clBlack, clWhite, 50), RGB(128, 128, 128) },
        { "blend 100 keeps C1 unresolved", BlendColor(clBtnFace, clWhite, 100), clBtnFace },
        { "blend 0 keeps C2 unresolved", BlendColor(clWhite, clBtnShadow, 0), clBtnShadow },
        { "blend 25", BlendColor(RGB(200, 0, 100), RGB(0, 200, 100), 25), RGB(50, 150, 100) },
        { "darken 35", DarkenColor(RGB(200, 100, 0), 35), RGB(130, 65, 0) },
        { "darken -50 lightens up to 255", DarkenColor(RGB(200, 100, 0), -50), RGB(255, 150, 0) },
        { "scale -10", ScaleColor(RGB(200, 100, 0), -10), RGB(180, 90, 0) },
        { "scale -5 of white", ScaleColor(clWhite, -5), RGB(242, 242, 242) },
        { "scale -10 of white", ScaleColor(clWhite, -10), RGB(230, 230, 230) },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.want) << c.what;
}

TEST(RibbonColours, ClearGlowButtonColorsEmptiesEveryFaceAndBorderColour)
{
    // A null appearance must be accepted without a crash; there is nothing to check afterwards.
    ribbon::ClearGlowButtonColors(nullptr);
    TGlowButtonAppearance a;
    // These two properties get recognisable values before the clearing, so the last two
    // expectations can tell that they were left alone.
    a.SetTextColor(clRed);
    a.SetBorderColorDisabled(clGreen);
    ribbon::ClearGlowButtonColors(&a);
    for (const TColor c : { a.BorderColor(), a.BorderColorHot(), a.BorderColorDown(), a.Color(), a.ColorTo(),
             a.ColorDown(), a.ColorDownTo(), a.ColorHot(), a.ColorHotTo(), a.ColorMirror(), a.ColorMirrorTo(),
             a.ColorMirrorHot(), a.ColorMirrorHotTo(), a.ColorMirrorDown(), a.ColorMirrorDownTo(),
             a.ColorDisabled(), a.ColorDisabledTo() })
        EXPECT_EQ(c, clNone);
    EXPECT_EQ(a.TextColor(), clRed) << "text colours are not face colours";
    EXPECT_EQ(a.BorderColorDisabled(), clGreen) << "nor is the disabled border";
}

TEST(RibbonGradients, FadeRightStripsLoseTenAndTwelvePerStripAndLeaveTheLastFourPixels)
{
    // Black over white: a pixel's red is 255 minus the alpha that painted it.
    Surface s(100, 110);
    // The surface is ten rows higher than the rectangle, which leaves room to see both the extra
    // row 100 and the untouched row 101.
    ribbon::FillAlphaGradientFadeRight(s.canvas.Handle(), Rect(0, 0, 100, 100), clBlack, 100, 200);
    const QImage& img = s.finish();
    auto alphaAt = [&](int x, int y) { return 255 - qRed(img.pixel(x, y)); };
    const int tolerance = 3; // the gradient moves about one alpha step per row
    // Column 30 lies left of the fading strips, so it shows the plain vertical run from alpha 100
    // down to alpha 200.
    EXPECT_NEAR(alphaAt(30, 0), 100, tolerance);
    EXPECT_NEAR(alphaAt(30, 100), 200, tolerance) << "one row more than R";
    EXPECT_EQ(alphaAt(30, 101), 0);
    // Eighteen strips of two pixels cover x 60 to 95. Strip 3, for example, is x 66 and 67 and
    // runs from alpha 70 at the top to 164 at the bottom. The top alpha reaches 0 at strip 10 and
    // is held there; the bottom one is 8 at strip 16, and the last strip is 0 where the formula
    // would give -4.
    for (int i = 0; i < 18; ++i) {
        const int top = std::max(100 - 10 * i, 0);
        const int bottom = i < 17 ? 200 - 12 * i : 0;
        for (const int x : { 60 + 2 * i, 61 + 2 * i }) {
            SCOPED_TRACE("strip " + std::to_string(i) + " x " + std::to_string(x));
            EXPECT_NEAR(alphaAt(x, 0), top, tolerance);
            EXPECT_NEAR(alphaAt(x, 100), bottom, tolerance);
        }
    }
    // The strips end at x 95, so the remaining columns up to the right edge must keep the white
    // background at the top, middle and bottom.
    for (int x = 96; x < 100; ++x)
        for (const int y : { 0, 50, 100 })
            EXPECT_EQ(alphaAt(x, y), 0) << x << "," << y;
}

TEST(RibbonGradients, AlphaFillsTakeOneRowMoreAndTheFramedOneAnOutlineARowHigher)
{
    Surface s(40, 40);
    // Both alphas are 255, so the fills are opaque and row 20 can be compared exactly. The three
    // shapes stand side by side and are probed in their middle columns, away from their
    // neighbours.
    ribbon::FillAlphaGradient(s.canvas.Handle(), Rect(0, 0, 10, 20), clBlack, 255, 255);
    ribbon::FillTwoColorAlphaGradient(s.canvas.Handle(), Rect(10, 0, 20, 20), clRed, clRed, 255, 255);
    ribbon::FillAlphaGradientFramed(s.canvas.Handle(), Rect(25, 10, 35, 20), clWhite, clBlack);
    const QImage& img = s.finish();
    EXPECT_EQ(img.pixel(5, 20) & 0xFFFFFF, kBlack);
    EXPECT_EQ(img.pixel(5, 21) & 0xFFFFFF, kWhite);
    EXPECT_EQ(img.pixel(15, 20) & 0xFFFFFF, 0xFF0000u);
    EXPECT_TRUE(IsInk(img.pixel(30, 9), 100)) << "outline top one row above R";
    EXPECT_FALSE(IsInk(img.pixel(30, 15), 250));
}

TEST(RibbonGlyphs, OnePixelGlyphsPaintExactlyTheirLines)
{
    // The background is grey and not white because the grip bars have white lines, which Painted()
    // would otherwise take for background.
    const QRgb grey = qRgb(128, 128, 128) & 0xFFFFFF, shadow = Rgb(clBtnShadow);
    // R = (0, 0, 16, 16): S = 10, Y0 = 3.
    const TRect r = Rect(0, 0, 16, 16);
    // Since Segment() leaves out its end point, the corners depend on the next line starting
    // there. In the maximize glyph the bottom line stops at x 11, and pixel (12, 12) comes from
    // the right side that starts in it and runs up to row 6.
    Pixels maximize, restore, minimize, vertical, horizontal;
    for (int row = 3; row <= 5; ++row)
        Segment(maximize, kBlack, 3, row, 13, row);
    Segment(maximize, kBlack, 3, 5, 3, 12);
    Segment(maximize, kBlack, 3, 12, 12, 12);
    Segment(maximize, kBlack, 12, 12, 12, 5);

    // Two overlapping windows: the rear one shows its two-row top and its right side, the front
    // one is a complete frame. The rear right side stops at row 10 and the front right side, drawn
    // upwards, at row 8, because end points are left out.
    Segment(restore, kBlack, 5, 3, 13, 3);
    Segment(restore, kBlack, 5, 4, 13, 4);
    Segment(restore, kBlack, 13, 3, 13, 11);
    Segment(restore, kBlack, 3, 6, 12, 6);
    Segment(restore, kBlack, 3, 7, 12, 7);
    Segment(restore, kBlack, 3, 7, 3, 13);
    Segment(restore, kBlack, 3, 13, 11, 13);
    Segment(restore, kBlack, 11, 13, 11, 7);

    Segment(minimize, kBlack, 3, 10, 13, 10);
    Segment(minimize, kBlack, 3, 11, 13, 11);

    // P1 = (5, 3), P2 = (5, 12) upright; P1 = (3, 5), P2 = (12, 5) lying.
    Segment(vertical, kWhite, 4, 2, 4, 12);
    // White covers the left and bottom sides, the shadow colour the right and top. The order and
    // direction decide the corners: (4, 12) is white, (6, 12) is shadow, and (4, 3) stays white
    // because the last line stops before it.
    Segment(vertical, kWhite, 4, 12, 6, 12);
    Segment(vertical, shadow, 6, 12, 6, 3);
    Segment(vertical, shadow, 6, 3, 4, 3);
    // Lying down, white takes the left and top and shadow the right and bottom. The last line
    // stops at x 4, so (3, 6) keeps the background colour.
    Segment(horizontal, kWhite, 2, 6, 2, 4);
    Segment(horizontal, kWhite, 2, 4, 13, 4);
    Segment(horizontal, shadow, 13, 4, 13, 6);
    Segment(horizontal, shadow, 13, 6, 3, 6);

    const struct {
        const char* what;
        std::function<void(TCanvas&)> draw;
        // Held by reference, so the maps have to be complete before drawing is compared and must
        // outlive the table.
        const Pixels& want;
    } cases[] = {
        { "maximize", [&](TCanvas& c) { ribbon::DrawMaximizeGlyph(c, r, clBlack); }, maximize },
        { "restore", [&](TCanvas& c) { ribbon::DrawRestoreGlyph(c, r, clBlack); }, restore },
        { "minimize", [&](TCanvas& c) { ribbon::DrawMinimizeGlyph(c, r, clBlack); }, minimize },
        { "grip upright",
            [&](TCanvas& c) {
                ribbon::DrawGripBar(c, { 5, 3 }, { 5, 12 }, true);
            },
            vertical },
        { "grip lying",
            [&](TCanvas& c) {
                ribbon::DrawGripBar(c, { 3, 5 }, { 12, 5 }, false);
            },
            horizontal },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Surface s(20, 20);
        // The fill has to come before the drawing and use the same grey that is passed to
        // Painted(), or the whole surface would count as painted.
        s.image.fill(QColor(grey));
        c.draw(s.canvas);
        EXPECT_EQ(Painted(s.finish(), grey), c.want);
    }
}

TEST(RibbonGlyphs, CloseGlyphCrossesTwoPixelDiagonalsBetweenItsEnds)
{
    // R = (0, 0, 16, 16): S = 10, OY = 2; diagonals (2, 12)-(12, 2) and (2, 2)-(12, 12).
    Surface s(20, 20);
    ribbon::DrawCloseGlyph(s.canvas, Rect(0, 0, 16, 16), clBlack, 2);
    const QImage& img = s.finish();
    // Ten steps follow both diagonals from their left ends, up to (11, 11) and (11, 3). The
    // right-hand end points themselves are not required to be inked.
    for (int k = 0; k < 10; ++k) {
        EXPECT_TRUE(IsInk(img.pixel(2 + k, 2 + k))) << k;
        EXPECT_TRUE(IsInk(img.pixel(2 + k, 12 - k))) << k;
    }
    // Nothing more than a pixel and a half beyond the ends or the lines (the 2-pixel pen).
    const QRect box = testpaint::InkBox(img);
    EXPECT_GE(box.left(), 1);
    EXPECT_GE(box.top(), 1);
    EXPECT_LE(box.right(), 13);
    EXPECT_LE(box.bottom(), 13);
    // The middles of the four sides must be empty, which tells a cross from a box or a filled
    // square.
    for (const QPoint p : { QPoint(7, 2), QPoint(2, 7), QPoint(12, 7), QPoint(7, 12) })
        EXPECT_FALSE(IsInk(img.pixel(p))) << p.x() << "," << p.y();
}

TEST(RibbonGlyphs, DropDownArrowOutlinesFiveThreeAndOnePixelRows)
{
    Surface s(30, 30);
    // Without a graphics object the arrow is drawn through the canvas. The point given is its
    // upper left: the rows start at y 10 and narrow down to the tip at (12, 12).
    ribbon::DrawDropDownArrowGP(nullptr, &s.canvas, clBlack, { 10, 10 });
    ribbon::DrawDropDownArrowGP(nullptr, nullptr, clBlack, { 0, 0 }); // nothing to draw on
    const QImage& img = s.finish();
    // Anti-aliased: counted as covered when some channel is below 230. The path's sharp turns
    // are mitred, so the outline may reach three pixels past its points.
    for (int x = 10; x <= 15; ++x)
        EXPECT_TRUE(IsInk(img.pixel(x, 10), 230)) << x;
    for (int x = 11; x <= 14; ++x)
        EXPECT_TRUE(IsInk(img.pixel(x, 11), 230)) << x;
    EXPECT_TRUE(IsInk(img.pixel(12, 12), 230));
    const QRect box = testpaint::InkBox(img, {}, 230);
    EXPECT_GE(box.left(), 7);
    EXPECT_GE(box.top(), 7);
    EXPECT_LE(box.right(), 18);
    EXPECT_LE(box.bottom(), 15);
    EXPECT_TRUE(testpaint::InkBox(img, QRect(0, 0, 8, 8), 250).isNull());
}

TEST(RibbonGlyphs, RectOutlineRunsThroughRightAndBottom)
{
    Surface s(20, 20);
    ribbon::DrawRectOutlineGP(nullptr, &s.canvas, clBlack, Rect(2, 2, 12, 10));
    const QImage& img = s.finish();
    // A QRect made from two points includes both, so this demands ink on column 12 and row 10,
    // where a GDI rectangle would stop one pixel earlier.
    EXPECT_EQ(testpaint::InkBox(img, {}, 128), QRect(QPoint(2, 2), QPoint(12, 10)));
}

TEST(RibbonBackgrounds, FramedBackgroundSplitBorderAndRadius)
{
    const QRgb red = 0xFF0000, blue = 0x0000FF;
    // The split is at row 10, so rows 9 and 10 are the last upper and the first lower row. The
    // rectangle is 40 by 30 and the border lies inside it, at column 39 and row 29. With radius 3
    // the corner pixel shows the fill again, while the straight left edge is still border.
    const struct {
        const char* what;
        TColor bottom, border;
        int radius;
        QPoint probe;
        QRgb want;
    } cases[] = {
        { "upper part ends above the split row", clBlue, clNone, 0, { 20, 9 }, red },
        { "lower part starts at the split row", clBlue, clNone, 0, { 20, 10 }, blue },
        { "only the top colour fills all", clNone, clNone, 0, { 20, 25 }, red },
        { "no border", clNone, clNone, 0, { 0, 15 }, red },
        { "square border corner", clBlue, clBlack, 0, { 0, 0 }, kBlack },
        { "square border right edge", clBlue, clBlack, 0, { 39, 15 }, kBlack },
        { "square border bottom edge", clBlue, clBlack, 0, { 20, 29 }, kBlack },
        { "rounded border spares the corner", clBlue, clBlack, 3, { 0, 0 }, red },
        { "rounded border straight edge", clBlue, clBlack, 3, { 0, 15 }, kBlack },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Surface s(50, 40);
        ribbon::DrawFramedBackground(
            s.canvas, Rect(0, 0, 40, 30), 10, clRed, clNone, c.bottom, clNone, c.border, c.radius);
        EXPECT_EQ(s.finish().pixel(c.probe) & 0xFFFFFF, c.want);
    }
    // Here both halves are real gradients that mirror each other: black to white over rows 0 to
    // 49, then white to black over rows 50 to 99. Column 45 lies outside the rectangle and must
    // stay white.
    Surface g(50, 110);
    ribbon::DrawFramedBackground(
        g.canvas, Rect(0, 0, 40, 100), 50, clBlack, clWhite, clWhite, clBlack, clNone, 0);
    const QImage& img = g.finish();
    EXPECT_EQ(qRed(img.pixel(20, 0)), 0) << "banded gradients from the first colours";
    EXPECT_GT(qRed(img.pixel(20, 49)), 200);
    EXPECT_GT(qRed(img.pixel(20, 51)), 200);
    EXPECT_LT(qRed(img.pixel(20, 99)), 40);
    EXPECT_EQ(img.pixel(45, 20) & 0xFFFFFF, kWhite);
}

TEST(RibbonBackgrounds, QuickAccessFrameIsACapsuleOrTwoScenicSeparators)
{
    TRibbonSettingsGuard settings;
    const TRect r = Rect(10, 10, 110, 40);
    {
        // The flag is set without any object, so it is shared state. Both blocks set it themselves
        // before drawing, and neither depends on what the other left.
        SetScenicRibbonFlag(false);
        Surface s(130, 60);
        ribbon::DrawQATFrame(s.canvas.Handle(), r);
        const QImage& img = s.finish();
        EXPECT_TRUE(IsInk(img.pixel(50, 10), 240)) << "top edge";
        EXPECT_TRUE(IsInk(img.pixel(50, 40), 240)) << "bottom edge";
        EXPECT_FALSE(IsInk(img.pixel(60, 25), 250)) << "inside stays";
        EXPECT_FALSE(testpaint::InkBox(img, QRect(105, 20, 10, 10), 240).isNull())
            << "right curve near the middle";
        // The curve through (R.Right, M).
        EXPECT_FALSE(testpaint::InkBox(img, QRect(108, 23, 5, 5), 240).isNull());
    }
    {
        SetScenicRibbonFlag(true);
        Surface s(130, 60);
        // Translucent white would be invisible on a white surface. Over black, alpha 100 gives a
        // red of about 100, well above the limit of 60 used below.
        s.image.fill(QColor(0, 0, 0));
        ribbon::DrawQATFrame(s.canvas.Handle(), r);
        const QImage& img = s.finish();
        // White at alpha 100, three pixels wide, over black; the separators at x 32 and 107.
        for (const int x : { 32, 107 }) {
            EXPECT_GT(qRed(img.pixel(x - 1, 20)), 60) << x;
            EXPECT_GT(qRed(img.pixel(x + 1, 20)), 60) << x;
            // Equal values at rows 20 and 30 mean that the separator has one strength along its
            // length and does not fade.
            EXPECT_EQ(qRed(img.pixel(x, 20)), qRed(img.pixel(x, 30))) << x;
            EXPECT_EQ(qRed(img.pixel(x, 15)), 0) << "starts at R.Top + 7";
        }
        EXPECT_EQ(qRed(img.pixel(70, 20)), 0);
    }
}

TEST(RibbonImages, KeyedPixelsAndUnkeyedPictures)
{
    TCustomImageList list(nullptr);
    list.SetSize(4, 4);
    TBitmap swatch;
    ASSERT_TRUE(swatch.LoadFromBytes(ImageBytes(Swatch(), "BMP")));
    list.Add(swatch);
    // Both pictures hold the same pixels in different formats, so a difference in the results
    // comes from how the format is treated.
    TDizGPPicture bmp, png;
    ASSERT_TRUE(bmp.LoadFromBytes(ImageBytes(Swatch(), "BMP")));
    ASSERT_TRUE(png.LoadFromBytes(ImageBytes(Swatch(), "PNG")));
    const QRgb red = 0xFF0000, blue = 0x0000FF, magenta = 0xFF00FF;
    // The picture is drawn at (2, 2), so its corner pixels (0, 0) and (0, 3) land on (2, 2) and
    // (2, 5), and its red pixel (2, 1) on (4, 3). White in the table means that the background
    // shows through, either because that pixel was keyed out or because nothing was drawn.
    const struct {
        const char* what;
        std::function<void(TCanvas&)> draw;
        QRgb topLeft, bottomLeft, middle;
    } cases[] = {
        { "image list keyed by its bottom-left pixel",
            [&](TCanvas& c) {
                ribbon::DrawImageListImageGP(nullptr, &c, { 2, 2 }, &list, 0, true);
            },
            blue, kWhite, red },
        { "index -1 draws nothing",
            [&](TCanvas& c) {
                ribbon::DrawImageListImageGP(nullptr, &c, { 2, 2 }, &list, -1, true);
            },
            kWhite, kWhite, kWhite },
        { "no image list draws nothing",
            [&](TCanvas& c) {
                ribbon::DrawImageListImageGP(nullptr, &c, { 2, 2 }, nullptr, 0, true);
            },
            kWhite, kWhite, kWhite },
        { "a bitmap graphic keyed by its top-left pixel",
            [&](TCanvas& c) {
                ribbon::DrawGraphicGP(nullptr, &c, { 2, 2 }, &bmp, true);
            },
            kWhite, magenta, red },
        { "not transparent: unkeyed",
            [&](TCanvas& c) {
                ribbon::DrawGraphicGP(nullptr, &c, { 2, 2 }, &bmp, false);
            },
            blue, magenta, red },
        { "a PNG stays unkeyed",
            [&](TCanvas& c) {
                ribbon::DrawGraphicGP(nullptr, &c, { 2, 2 }, &png, true);
            },
            blue, magenta, red },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Surface s(10, 10);
        c.draw(s.canvas);
        const QImage& img = s.finish();
        EXPECT_EQ(img.pixel(2, 2) & 0xFFFFFF, c.topLeft);
        EXPECT_EQ(img.pixel(2, 5) & 0xFFFFFF, c.bottomLeft);
        EXPECT_EQ(img.pixel(4, 3) & 0xFFFFFF, c.middle);
        // The 4 x 4 picture covers pixels 2 to 5, so (6, 6) is the first one beyond it on the
        // diagonal.
        EXPECT_EQ(img.pixel(6, 6) & 0xFFFFFF, kWhite) << "drawn in its own size";
    }
}

TEST(RibbonCaption, GlowCaptionTextDrawsNothingWithoutTheThemingLibrary)
{
    Surface s(20, 20);
    ribbon::DrawGlowCaptionText(
        nullptr, "Caption", Rect(0, 0, 20, 20), true, Rect(0, 0, 10, 10), clRed, true);
    // The limit of 255 counts a pixel as ink as soon as one channel is below full white, so even
    // the faintest trace of drawing would fail.
    EXPECT_TRUE(testpaint::InkBox(s.finish(), {}, 255).isNull());
}
