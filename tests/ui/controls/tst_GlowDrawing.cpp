/*
 * Checks the glow buttons' drawing helpers by painting on small in-memory canvases and reading
 * single pixels back. A drawing case makes a fresh surface, draws on it, calls finish() for the
 * image and compares pixels, exactly where the result is solid and within bounds where edges are
 * smoothed or colours blend. Cases that draw through GDI+ use a surface that releases its graphics
 * object before the image is read. The colour and size helpers need no surface and are checked as
 * plain values. The ribbon scale is global, so cases that change it set it back to 1 before they
 * compare.
 */
#include "ui/controls/GlowDrawing.h"

#include "ui/foundation/DizGDIP.h"
#include "ui/foundation/DizGPPicture.h"
#include "ui/support/ToolBarMetrics.h"

#include "platform/forms/CustomControl.h"
#include "platform/forms/Form.h"

#include <QImage>

#include <gtest/gtest.h>

#include "CanvasSurface.h"
#include "PixelProbe.h"

#include <cmath>
#include <memory>

using namespace plat;

namespace {

using Surface = testpaint::CanvasSurface;
using testpaint::ImageBytes;

// A surface with a GDI+ graphics object on its canvas.
struct GPSurface : Surface {
    // The base surface is built first, so its canvas already has a handle when the graphics object
    // is created on it.
    GPSurface(int w, int h)
        : Surface(w, h)
        , graphics(std::make_unique<TGPGraphics>(canvas.Handle()))
    {
    }
    // Stands in for the base's finish() and gives back its image by reference, so the surface must
    // stay alive while pixels are read.
    const QImage& finish()
    {
        // The graphics object goes first, so that nothing is still drawing on the canvas when the
        // image is taken. After this call graphics is null and the surface can't be drawn on
        // through it again.
        graphics.reset();
        return Surface::finish();
    }
    // Being a member of the derived struct, it is destroyed before the base's canvas, also when a
    // test ends without calling finish().
    std::unique_ptr<TGPGraphics> graphics;
};

// 4 x 4: magenta bottom-left corner pixel (the bitmap's transparent colour), red elsewhere, a
// blue right column.
QImage Swatch()
{
    // A format without alpha, so the magenta pixel is an ordinary colour. Only a colour key can
    // make it transparent.
    QImage img(4, 4, QImage::Format_RGB32);
    img.fill(QColor(255, 0, 0));
    for (int y = 0; y < 4; ++y)
        img.setPixelColor(3, y, QColor(0, 0, 255));
    img.setPixelColor(0, 3, QColor(255, 0, 255));
    return img;
}

} // namespace

// Results are rounded to whole components: white less 10 % is 229.5 and gives 0xE6 (230), and 25 %
// of white over black is 63.75 and gives 0x40 (64). In MixColors the percentage is the weight of
// the first colour, so 100 returns the first and 0 the second.
TEST(GlowDrawing, ColourScalingAndMixingTable)
{
    // The calls run while the table is built, so a row only compares two finished values. In the
    // ScaleColorComponents row the percentages go to red, green and blue in that order: red drops
    // from 0x80 to 0x40, green stays at 0, and blue stays at 0x80 because a positive percentage
    // lifts only zero components here.
    struct Row {
        const char* name;
        TColor got, expected;
    } rows[] = {
        { "ScaleColor white -10", ScaleColor(0xFFFFFF, -10), 0xE6E6E6 },
        { "ScaleColor dark red -50", ScaleColor(0x000080, -50), 0x000040 },
        { "ScaleColor +20 lifts zero components only", ScaleColor(0x000080, 20), 0x141480 },
        { "ScaleColor -5", ScaleColor(0x646464, -5), 0x5F5F5F },
        { "ScaleColor resolves system colours", ScaleColor(clWhite, 0), 0xFFFFFF },
        { "ScaleColor system colour", ScaleColor(clBtnFace, -10),
            ScaleColor(static_cast<TColor>(GetSysColor(COLOR_BTNFACE)), -10) },
        { "ScaleColorComponents", ScaleColorComponents(0x808080, -50, 0, 10), 0x808040 },
        { "MixColors half", MixColors(0xFF0000, 0x0000FF, 50), 0x800080 },
        { "MixColors 100", MixColors(0x123456, 0x654321, 100), 0x123456 },
        { "MixColors 0", MixColors(0x123456, 0x654321, 0), 0x654321 },
        { "MixColors 0 keeps clNone", MixColors(0x123456, clNone, 0), clNone },
        { "MixColors clNone first", MixColors(clNone, clNone, 50), clNone },
        { "MixColors clNone first gives second", MixColors(clNone, 0x654321, 50), 0x654321 },
        { "MixColors clNone second gives first", MixColors(0x123456, clNone, 50), 0x123456 },
        { "MixColors 25", MixColors(0xFFFFFF, 0x000000, 25), 0x404040 },
    };
    for (const Row& r : rows)
        EXPECT_EQ(r.got, r.expected) << r.name;
}

// The first argument is the limit and the second the size. A limit of zero or less means no limit,
// and a limit above the size doesn't enlarge it: 50 on 40 stays 40.
TEST(GlowDrawing, LimitSize)
{
    EXPECT_EQ(LimitSize(0, 40), 40);
    EXPECT_EQ(LimitSize(50, 40), 40);
    EXPECT_EQ(LimitSize(30, 40), 30);
    EXPECT_EQ(LimitSize(-5, 40), 40);
}

TEST(GlowDrawing, SteppedGradientBands)
{
    {
        Surface s(10, 20);
        // Two steps over 20 rows give two bands of 10 rows. Band i has the start colour plus i/2
        // of the way to the end colour, so the bands are 0 and 127.5. Rows 9 and 10 lie on either
        // side of the boundary.
        FillSteppedGradient(s.canvas, clBlack, clWhite, 2, Rect(0, 0, 10, 20), false);
        const QImage& img = s.finish();
        EXPECT_EQ(img.pixelColor(5, 0), QColor(0, 0, 0));
        EXPECT_EQ(img.pixelColor(5, 9), QColor(0, 0, 0));
        EXPECT_EQ(img.pixelColor(5, 10), QColor(128, 128, 128))
            << "127.5 rounds to 128; white is never reached";
        EXPECT_EQ(img.pixelColor(5, 19), QColor(128, 128, 128));
    }
    {
        Surface s(20, 6);
        // With the last argument true the bands run from left to right, so the two ends of a row
        // are compared. The surface stays red up to column 19, which shows that a step count of 0
        // is handled as one band.
        FillSteppedGradient(s.canvas, clRed, clBlue, 0, Rect(0, 0, 20, 6), true);
        const QImage& img = s.finish();
        EXPECT_EQ(img.pixelColor(0, 3), QColor(255, 0, 0));
        EXPECT_EQ(img.pixelColor(19, 3), QColor(255, 0, 0)) << "0 steps: one band of the start colour";
    }
}

TEST(GlowDrawing, ArrowPixelsAtScaleOne)
{
    // Each rectangle is one line of the triangle, given as x, y, width and height. The lines are
    // 5, 3 and 1 pixels long, and the direction decides where the longest one lies.
    struct Row {
        TDropDownDirection dir;
        std::vector<QRect> rows; // the set pixels
    } rows[] = {
        { TDropDownDirection::ddDown, { QRect(10, 10, 5, 1), QRect(11, 11, 3, 1), QRect(12, 12, 1, 1) } },
        { TDropDownDirection::ddUp, { QRect(12, 10, 1, 1), QRect(11, 11, 3, 1), QRect(10, 12, 5, 1) } },
        { TDropDownDirection::ddRight, { QRect(10, 10, 1, 5), QRect(11, 11, 1, 3), QRect(12, 12, 1, 1) } },
    };
    for (const Row& r : rows) {
        Surface s(30, 30);
        DrawArrow(s.canvas, { 10, 10 }, clBlack, r.dir);
        const QImage& img = s.finish();
        int expectedInk = 0;
        for (const QRect& q : r.rows) {
            // The rectangles of a row don't overlap, so their areas add up to the number of black
            // pixels: 5 + 3 + 1 = 9.
            expectedInk += q.width() * q.height();
            for (int y = q.top(); y <= q.bottom(); ++y)
                for (int x = q.left(); x <= q.right(); ++x)
                    EXPECT_EQ(img.pixelColor(x, y), QColor(0, 0, 0)) << int(r.dir) << " " << x << "," << y;
        }
        // Counting ink over the whole surface catches pixels outside the triangle, which the loop
        // above can't see.
        int ink = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 30; ++x)
                ink += img.pixelColor(x, y) == QColor(0, 0, 0);
        EXPECT_EQ(ink, expectedInk) << int(r.dir);
    }
}

TEST(GlowDrawing, ArrowGrowsWithTheRibbonScale)
{
    SetRibbonDPIScale(2.0f); // n = 6, d = 1: the first row is 11 pixels, one up and left of P
    Surface s(30, 30);
    DrawArrow(s.canvas, { 10, 10 }, clBlack, TDropDownDirection::ddDown);
    const QImage& img = s.finish();
    // Reset as soon as the image is finished, as the scale is global and the other tests draw at
    // 1.
    SetRibbonDPIScale(1.0f);
    EXPECT_EQ(img.pixelColor(9, 9), QColor(0, 0, 0));
    EXPECT_EQ(img.pixelColor(19, 9), QColor(0, 0, 0));
    EXPECT_NE(img.pixelColor(20, 9), QColor(0, 0, 0));
    // The tip: the sixth row is five pixels in and five down from (9, 9), and 11 - 2 * 5 leaves
    // one pixel.
    EXPECT_EQ(img.pixelColor(14, 14), QColor(0, 0, 0));
}

TEST(GlowDrawing, HidePrefixFlagFollowsTheWindowsKeyboardCues)
{
    TForm form(nullptr);
    TCustomControl inner(nullptr);
    inner.SetParent(&form);
    EXPECT_EQ(GetHidePrefixFlag(&inner), 0u);
    // Sent to the inner control, yet the form reports the hidden cue as well, so the state is not
    // kept by the control alone.
    inner.Perform(WM_UPDATEUISTATE, MakeWParam(UIS_SET, UISF_HIDEACCEL), 0);
    EXPECT_EQ(GetHidePrefixFlag(&inner), DT_HIDEPREFIX);
    EXPECT_EQ(GetHidePrefixFlag(&form), DT_HIDEPREFIX);
    // Hides the focus cue and then shows the accelerators again. One hidden cue remains, so a
    // check for any hidden cue at all would wrongly give DT_HIDEPREFIX.
    inner.Perform(WM_UPDATEUISTATE, MakeWParam(UIS_SET, UISF_HIDEFOCUS), 0);
    inner.Perform(WM_UPDATEUISTATE, MakeWParam(UIS_CLEAR, UISF_HIDEACCEL), 0);
    EXPECT_EQ(GetHidePrefixFlag(&inner), 0u) << "only the accelerator cue counts";
}

TEST(GlowDrawing, GlowHalvesRadialAndLinear)
{
    {
        GPSurface s(40, 20);
        // The ellipse is centred on the top edge. Blue and white differ in red and green but not
        // in blue, so the red component alone tells how far the colour has moved from FromColor
        // (0) to ToColor (255).
        FillGlowGradient(*s.graphics, Rect(0, 0, 40, 20), clBlue, clWhite, TGDIPGradient::ggRadial, true);
        const QImage& img = s.finish();
        EXPECT_EQ(img.pixelColor(0, 19), QColor(0, 0, 255)) << "outside the ellipse: the solid FromColor";
        EXPECT_GT(qRed(img.pixel(20, 0)), 200) << "the centre at the top middle is ToColor";
        EXPECT_LT(qRed(img.pixel(20, 11)), qRed(img.pixel(20, 1))) << "fading towards the ellipse's edge";
    }
    {
        GPSurface s(40, 20);
        FillGlowGradient(*s.graphics, Rect(0, 0, 40, 20), clBlack, clNone, TGDIPGradient::ggVertical, false);
        const QImage& img = s.finish();
        EXPECT_EQ(img.pixelColor(20, 0), QColor(0, 0, 0)) << "clNone takes the other colour: a flat fill";
        EXPECT_EQ(img.pixelColor(20, 19), QColor(0, 0, 0));
    }
    {
        GPSurface s(40, 20);
        // Over 20 rows a ramp from 0 to 255 moves about 13 a row, so the first and last rows are
        // checked against bounds and not against pure black and white.
        FillGlowGradient(*s.graphics, Rect(0, 0, 40, 20), clBlack, clWhite, TGDIPGradient::ggVertical, false);
        const QImage& img = s.finish();
        EXPECT_LT(qRed(img.pixel(20, 0)), 20);
        EXPECT_GT(qRed(img.pixel(20, 19)), 230);
    }
}

TEST(GlowDrawing, RoundRectFramesAndEdges)
{
    {
        GPSurface s(30, 30);
        // The lines run through x + width and y + height, so the frame covers columns 5 to 15 and
        // rows 5 to 13, one more than the size in each direction. Radius 0 keeps the corner
        // pixels.
        DrawRoundRect(*s.graphics, clBlack, 5, 5, 10, 8, 0);
        const QImage& img = s.finish();
        for (auto [x, y] : { std::pair { 5, 5 }, { 15, 5 }, { 5, 13 }, { 15, 13 }, { 10, 5 }, { 5, 9 } })
            EXPECT_EQ(img.pixelColor(x, y), QColor(0, 0, 0)) << x << "," << y;
        EXPECT_EQ(img.pixelColor(10, 9), QColor(255, 255, 255));
    }
    {
        GPSurface s(40, 30);
        DrawRoundRect(*s.graphics, clBlack, 2, 2, 30, 20, 4);
        const QImage& img = s.finish();
        EXPECT_LT(qRed(img.pixel(17, 2)), 100) << "top edge";
        EXPECT_GT(qRed(img.pixel(2, 2)), 200) << "the corner is rounded off";
    }
    {
        GPSurface s(40, 30);
        DrawDottedRoundRect(*s.graphics, clBlack, 2, 2, 30, 20, 3);
        const QImage& img = s.finish();
        // Looks at 14 pixels of the top edge, clear of the corners. Each one adds to either ink or
        // gaps, so a solid line would give 14 and 0 and fail the second check.
        int ink = 0, gaps = 0;
        for (int x = 10; x < 24; ++x)
            (qRed(img.pixel(x, 2)) < 128 ? ink : gaps)++;
        EXPECT_GT(ink, 3);
        EXPECT_GT(gaps, 3) << "a dotted line";
    }
    {
        GPSurface s(40, 30);
        // The left frame ends at 2 + 20 = 22, where the right one starts, so they share column 22.
        // The right frame must be drawn second for its light edge to lie on top. Near the top the
        // left frame's own edge still shows: 0x80 less 5 % is 121.6, which rounds to 0x7A.
        DrawLeftFrame(*s.graphics, 0x808080, 2, 2, 20, 20, 3);
        DrawRightFrame(*s.graphics, 0x808080, 22, 2, 10, 20, 3, false);
        const QImage& img = s.finish();
        EXPECT_EQ(img.pixelColor(22, 12), QColor(0xE6, 0xE6, 0xE6))
            << "a light left edge overdraws the shared one";
        EXPECT_EQ(img.pixelColor(22, 3), QColor(0x7A, 0x7A, 0x7A))
            << "above the inset: the 5 % darker right edge";
    }
}

TEST(GlowDrawing, GDIPlusArrowIsTranslucent)
{
    Surface s(20, 20);
    // The triangle's tip is in row 7, so the pixel checked in row 8 lies just below it. The opaque
    // GDI arrow would give 0 where this one gives 55.
    DrawArrowGDIP(s.canvas, { 5, 5 }, clBlack);
    const QImage& img = s.finish();
    // Alpha 200 over white: 255 - 200 = 55 left of the white.
    EXPECT_NEAR(qRed(img.pixel(5, 5)), 55, 2);
    EXPECT_NEAR(qRed(img.pixel(7, 6)), 55, 2);
    EXPECT_EQ(img.pixelColor(5, 8), QColor(255, 255, 255));
}

// The glass and scenic looks' arrow (the Office 2010 looks) is the GDI arrow's triangle, translucent:
// row i of 2n - 1 - 2i pixels from (X0 + i, Y0 + i), n = 3 at 1x and growing with the scale, and no
// other pixel.
TEST(GlowDrawing, GDIPlusArrowIsATriangleAtEveryScale)
{
    for (const float scale : { 1.0f, 1.5f, 2.0f }) {
        SCOPED_TRACE(scale);
        SetRibbonDPIScale(scale);
        Surface s(40, 40);
        DrawArrowGDIP(s.canvas, { 15, 15 }, clBlack);
        const QImage& img = s.finish();
        SetRibbonDPIScale(1.0f);
        // Must round as the drawing code does. At 1.5x the product is 4.5, and rounding it up to 5
        // would expect a larger triangle than is drawn.
        const int n = static_cast<int>(std::nearbyint(scale * 3)); // halves to even: 4 at 1.5x
        // A bigger arrow moves up and left by as much as n grows beyond 3: at 2x n is 6 and the
        // triangle starts at 12, not 15.
        const int x0 = 15 - n + 3, y0 = 15 - n + 3;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) {
                const int i = y - y0;
                // Row i starts i pixels in and ends i pixels early. With n = 4 the rows have 7, 5,
                // 3 and 1 pixels. Pixels outside must be exactly white, so an edge smoothed into
                // its neighbours fails.
                const bool inRow = i >= 0 && i < n && x >= x0 + i && x < x0 + 2 * n - 1 - i;
                if (inRow)
                    EXPECT_NEAR(qRed(img.pixel(x, y)), 55, 2) << x << "," << y;
                else
                    EXPECT_EQ(img.pixelColor(x, y), QColor(255, 255, 255)) << x << "," << y;
            }
    }
}

TEST(GlowDrawing, PicturesClippedAndStretched)
{
    // Both pictures hold the same swatch, so any difference in how they are drawn comes from the
    // file format.
    TDizGPPicture bmp;
    ASSERT_TRUE(bmp.LoadFromBytes(ImageBytes(Swatch(), "BMP")));
    TDizGPPicture png;
    ASSERT_TRUE(png.LoadFromBytes(ImageBytes(Swatch(), "PNG")));
    {
        GPSurface s(20, 20);
        // Limits of 0 leave the 4 x 4 size alone. Pixel (5, 2) is then the swatch's blue column,
        // and (2, 5) its magenta corner, where the white surface must show through.
        DrawPictureClipped(*s.graphics, { 2, 2 }, bmp, 0, 0);
        const QImage& img = s.finish();
        EXPECT_EQ(img.pixelColor(2, 2), QColor(255, 0, 0));
        EXPECT_EQ(img.pixelColor(5, 2), QColor(0, 0, 255));
        EXPECT_EQ(img.pixelColor(2, 5), QColor(255, 255, 255)) << "the bottom-left colour is keyed out";
    }
    {
        GPSurface s(20, 20);
        // The picture is squeezed into columns 2 to 4. Scaling may blend neighbouring colours, so
        // the checks ask only whether a pixel was painted.
        DrawPictureClipped(*s.graphics, { 2, 2 }, png, 3, 0);
        const QImage& img = s.finish();
        // Other formats are drawn whole into the limited size (3 columns) and keep every colour.
        EXPECT_NE(img.pixelColor(4, 2), QColor(255, 255, 255));
        EXPECT_EQ(img.pixelColor(5, 2), QColor(255, 255, 255)) << "limited to 3 columns";
        EXPECT_NE(img.pixelColor(2, 5), QColor(255, 255, 255)) << "no colour key for other formats";
    }
    {
        GPSurface s(20, 20);
        // Each source pixel becomes a 2 x 2 block: (1, 1) still belongs to the first red pixel,
        // (7, 0) to the blue column and (0, 7) to the keyed corner.
        DrawPictureStretched(*s.graphics, s.canvas, Rect(0, 0, 8, 8), bmp);
        const QImage& img = s.finish();
        EXPECT_EQ(img.pixelColor(1, 1), QColor(255, 0, 0));
        EXPECT_EQ(img.pixelColor(7, 0), QColor(0, 0, 255)) << "stretched twice";
        EXPECT_EQ(img.pixelColor(0, 7), QColor(255, 255, 255)) << "transparent bottom-left colour";
        EXPECT_EQ(img.pixelColor(9, 9), QColor(255, 255, 255));
    }
    {
        // A picture that was never loaded. Both draw functions must accept it and leave the
        // surface white.
        TDizGPPicture empty;
        GPSurface s(10, 10);
        DrawPictureStretched(*s.graphics, s.canvas, Rect(0, 0, 8, 8), empty);
        DrawPictureClipped(*s.graphics, { 0, 0 }, empty, 0, 0);
        EXPECT_EQ(s.finish().pixelColor(3, 3), QColor(255, 255, 255)) << "nothing drawn, nothing raised";
    }
}
