/*
 * Checks the two-half gradient faces pixel by pixel: where fills, halves and borders begin and
 * end, what clNone switches off, and how button position and hot state change the edges. The faces
 * are painted onto white surfaces larger than themselves, so a wrong extent shows up as a coloured
 * or a white pixel. Small helpers fix the geometry or compare colours with a tolerance where
 * gradients or smoothing blur them. The last test paints the same faces repeatedly and demands
 * identical images.
 */
#include "ui/ribbon/drawing/VistaFace.h"

#include "ui/foundation/DizGDIP.h"

#include <QImage>

#include <gtest/gtest.h>

#include "CanvasSurface.h"
#include "PixelProbe.h"

#include <cstdlib>
#include <functional>

using namespace plat;

namespace {

using Surface = testpaint::CanvasSurface;

// Drops the alpha byte, so that the result can be compared with the plain colour constants.
QRgb At(const QImage& img, int x, int y)
{
    return img.pixel(x, y) & 0xFFFFFF;
}

constexpr QRgb kBlack = 0x000000, kWhite = 0xFFFFFF, kRed = 0xFF0000, kBlue = 0x0000FF;

// The face of height 21 at (10, 10): H2 = 10, the upper gradient fills rows 11..19.
const TRect kFace = Rect(10, 10, 60, 31);

// Rectangle and gradient directions are fixed here, so the cases differ just in colours and corner
// style.
void Face(TCanvas& c, TColor Color, TColor ColorTo, TColor Mirror, TColor MirrorTo, TColor Border,
    bool Round = false)
{
    ribbon::DrawVistaGradient(c, kFace, Color, ColorTo, Mirror, MirrorTo, Border, TGDIPGradient::ggVertical,
        TGDIPGradient::ggVertical, Round);
}

// Every channel has to be within the tolerance by itself; a large error in one is not balanced by
// the others.
bool Near(QRgb got, int r, int g, int b, int tolerance)
{
    return std::abs(qRed(got) - r) <= tolerance && std::abs(qGreen(got) - g) <= tolerance
        && std::abs(qBlue(got) - b) <= tolerance;
}

} // namespace

TEST(VistaGradient, GeometryOfTheFlatAndTheTwoHalfFace)
{
    // With both ColorTo and ColorMirror at clNone the face is flat and shifted: 50 wide from x 9,
    // so it ends at 58, with its border at x 8 and 59. Otherwise it has two halves that meet at
    // row 10 + 10 = 20, and the border sits on the rectangle itself, at 10 and 59. The solid
    // underlay covers a half from its first row and column, while the upper gradient begins one
    // pixel further in. That is why (30, 10) and (10, 15) are still pure Color.
    const struct {
        const char* what;
        std::function<void(TCanvas&)> draw;
        int x, y;
        QRgb want;
    } cases[] = {
        { "flat fill starts one pixel left of R",
            [](TCanvas& c) { Face(c, clRed, clNone, clNone, clBlue, clNone); }, 9, 20, kRed },
        { "flat fill is W wide from there",
            [](TCanvas& c) { Face(c, clRed, clNone, clNone, clBlue, clNone); }, 58, 20, kRed },
        { "flat fill stops before the right edge",
            [](TCanvas& c) { Face(c, clRed, clNone, clNone, clBlue, clNone); }, 59, 20, kWhite },
        { "square flat border two pixels left of R",
            [](TCanvas& c) { Face(c, clRed, clNone, clNone, clNone, clBlack); }, 8, 20, kBlack },
        { "square flat border's right edge",
            [](TCanvas& c) { Face(c, clRed, clNone, clNone, clNone, clBlack); }, 59, 20, kBlack },
        { "upper underlay in Color at the top row",
            [](TCanvas& c) { Face(c, clBlack, clWhite, clRed, clBlue, clNone); }, 30, 10, kBlack },
        { "upper gradient starts a pixel in",
            [](TCanvas& c) { Face(c, clBlack, clWhite, clRed, clBlue, clNone); }, 10, 15, kBlack },
        { "lower half starts at Top + 10 in ColorMirror",
            [](TCanvas& c) { Face(c, clBlack, clWhite, clRed, clBlue, clNone); }, 30, 20, kRed },
        { "ColorTo clNone with ColorMirror set: flat upper half",
            [](TCanvas& c) { Face(c, clBlack, clNone, clRed, clBlue, clNone); }, 30, 19, kBlack },
        { "a clNone Color paints no upper half",
            [](TCanvas& c) { Face(c, clNone, clWhite, clRed, clBlue, clNone); }, 30, 15, kWhite },
        { "a clNone ColorMirror paints no lower half",
            [](TCanvas& c) { Face(c, clBlack, clWhite, clNone, clBlue, clNone); }, 30, 25, kWhite },
        { "a clNone ColorMirrorTo leaves a plain lower half",
            [](TCanvas& c) { Face(c, clBlack, clWhite, clRed, clNone, clNone); }, 30, 29, kRed },
        { "square border at R", [](TCanvas& c) { Face(c, clWhite, clWhite, clWhite, clWhite, clBlack); }, 10,
            10, kBlack },
        { "square border's far corner",
            [](TCanvas& c) { Face(c, clWhite, clWhite, clWhite, clWhite, clBlack); }, 59, 30, kBlack },
        { "rounded border spares the corner",
            [](TCanvas& c) { Face(c, clRed, clRed, clRed, clRed, clBlack, true); }, 10, 10, kRed },
        { "no border with clNone", [](TCanvas& c) { Face(c, clRed, clRed, clRed, clRed, clNone); }, 10, 20,
            kRed },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The face spans x 10 to 59 and y 10 to 30, so a white margin remains around it to show
        // fills that start too early or end too late.
        Surface s(70, 40);
        c.draw(s.canvas);
        EXPECT_EQ(At(s.finish(), c.x, c.y), c.want);
    }
}

TEST(VistaGradient, OddHeightGivesNineUpperGradientRows)
{
    Surface s(70, 40);
    Face(s.canvas, clBlack, clWhite, clRed, clBlue, clNone);
    const QImage& img = s.finish();
    // Rows 11..19 run from black towards white (the brush spans 11 rows); row 20 is the lower half.
    EXPECT_LT(qRed(img.pixel(30, 11)), 60);
    EXPECT_GT(qRed(img.pixel(30, 19)), 200);
    // Comparing neighbouring rows catches a gradient that repeats or turns back inside the half,
    // which its two end rows alone would not reveal.
    for (int y = 12; y <= 19; ++y)
        EXPECT_GE(qRed(img.pixel(30, y)), qRed(img.pixel(30, y - 1))) << y;
    // Row 20 is exactly the plain underlay colour, one row before the lower gradient sets in.
    EXPECT_EQ(At(img, 30, 20), kRed);
    // The lower gradient starts a row below the middle and runs towards blue over ten rows.
    EXPECT_GT(qRed(img.pixel(30, 21)), 200);
    EXPECT_LT(qRed(img.pixel(30, 29)), 60);
    EXPECT_GT(qBlue(img.pixel(30, 29)), 200);
}

TEST(VistaButtonFace, HalvesBordersAndTransparency)
{
    const TRect r = Rect(0, 0, 30, 20);
    // Both second colours are clNone, so the halves are solid red and blue and exact comparisons
    // work in spite of the radial style. The fixed true before the last argument turns the border
    // on.
    auto face = [&](TCanvas& c, bool transparent, bool hot, TButtonPosition pos, bool rounded) {
        ribbon::PaintVistaButtonFace(c, r, clRed, clNone, clBlue, clNone, clBlack, TGDIPGradient::ggRadial,
            TGDIPGradient::ggRadial, transparent, hot, pos, true, rounded);
    };
    {
        // This block calls the painter directly because it needs the border off; with it on, rows
        // 0 and 19 would be black and hide the extent of the halves.
        Surface s(40, 30);
        ribbon::PaintVistaButtonFace(s.canvas, r, clRed, clNone, clBlue, clNone, clBlack,
            TGDIPGradient::ggRadial, TGDIPGradient::ggRadial, false, false, TButtonPosition::bpStandalone,
            false, true);
        const QImage& img = s.finish();
        EXPECT_EQ(At(img, 15, 0), kRed);
        EXPECT_EQ(At(img, 15, 9), kRed) << "the upper half ends at row 10, over the lower one";
        EXPECT_EQ(At(img, 15, 10), kBlue);
        EXPECT_EQ(At(img, 15, 19), kBlue);
    }
    {
        Surface s(40, 30);
        face(s.canvas, true, false, TButtonPosition::bpStandalone, true);
        // The limit of 255 counts anything short of pure white, so neither the fills nor the
        // border may leave a trace.
        EXPECT_TRUE(testpaint::InkBox(s.finish(), {}, 255).isNull()) << "transparent paints nothing";
    }
    {
        Surface s(40, 30);
        face(s.canvas, false, false, TButtonPosition::bpStandalone, false);
        const QImage& img = s.finish();
        // The 30 x 20 rectangle has its last pixel at (29, 19), so a square border must reach both
        // opposite corners.
        EXPECT_EQ(At(img, 0, 0), kBlack) << "square corner";
        EXPECT_EQ(At(img, 29, 19), kBlack);
        EXPECT_EQ(At(img, 0, 10), kBlack);
    }
    {
        Surface s(40, 30);
        face(s.canvas, false, false, TButtonPosition::bpStandalone, true);
        const QImage& img = s.finish();
        // Just the corner gives way to the rounding; the straight part of the left side is as
        // black as before.
        EXPECT_NE(At(img, 0, 0), kBlack) << "rounded corner";
        EXPECT_EQ(At(img, 0, 10), kBlack);
    }
    {
        Surface s(40, 30);
        face(s.canvas, false, false, TButtonPosition::bpMiddle, true);
        const QImage& img = s.finish();
        // The inner left edge runs from row 2 to row 17, two rows short of the top and bottom edges,
        // in (230, 230, 230); its anti-aliased ends (rows 2 and 17) are blended with the face.
        for (int y = 3; y <= 16; ++y)
            EXPECT_TRUE(Near(img.pixel(0, y), 230, 230, 230, 2)) << y;
        // Next to the shortened inner edge the plain halves show in column 0: red at row 1 above
        // it, blue at row 18 below it.
        EXPECT_EQ(At(img, 0, 1), kRed);
        EXPECT_EQ(At(img, 0, 18), kBlue);
        EXPECT_EQ(At(img, 15, 0), kBlack) << "top edge";
        EXPECT_EQ(At(img, 15, 19), kBlack) << "bottom edge";
    }
    {
        Surface s(40, 30);
        face(s.canvas, false, true, TButtonPosition::bpMiddle, true);
        const QImage& img = s.finish();
        // Hot replaces the short light edge with one in the border colour that also covers rows 1
        // and 18. Darkening black leaves it black, so the exact comparison still holds.
        EXPECT_EQ(At(img, 0, 1), kBlack) << "hot: the full edge, 5% darker than black";
        EXPECT_EQ(At(img, 0, 18), kBlack);
    }
}

TEST(VistaButtonFace, HalfFillsPaintOnlyWhatIsSet)
{
    // The flag selects which colour is the base: the first for an upper half, the second for a
    // lower one. A base of clNone paints nothing at all, whereas clNone for the other colour
    // leaves the solid base without a gradient.
    const struct {
        const char* what;
        TColor c1, c2;
        bool upper;
        QRgb top, bottom;
    } cases[] = {
        { "second colour clNone: the underlay alone", clRed, clNone, true, kRed, kRed },
        { "base clNone: nothing", clNone, clRed, true, kWhite, kWhite },
        { "lower half's base is the second colour", clNone, clBlue, false, kBlue, kBlue },
        { "both set: a gradient over the underlay", clBlack, clWhite, true, kBlack, kWhite },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Surface s(20, 20);
        ribbon::FillHalfGradient(
            &s.canvas, nullptr, Rect(0, 0, 10, 10), c.c1, c.c2, TGDIPGradient::ggVertical, c.upper);
        const QImage& img = s.finish();
        // The outermost rows of a gradient need not have its exact end colours, so 16 per channel
        // is allowed. Solid fills pass with the same limit.
        EXPECT_TRUE(Near(img.pixel(5, 0), qRed(c.top), qGreen(c.top), qBlue(c.top), 16));
        EXPECT_TRUE(Near(img.pixel(5, 9), qRed(c.bottom), qGreen(c.bottom), qBlue(c.bottom), 16));
        // Two rows below the rectangle the surface must be untouched.
        EXPECT_EQ(At(img, 5, 12), kWhite);
    }
    Surface s(20, 20);
    // With neither a graphics object nor a canvas there is no target, and the call must simply
    // return. The second call has clNone as its end colour and must fill solid red, so the bottom
    // row 9 is still pure red.
    ribbon::FillVerticalGradientGP(nullptr, nullptr, clRed, clBlue, Rect(0, 0, 10, 10));
    ribbon::FillVerticalGradientGP(nullptr, &s.canvas, clRed, clNone, Rect(0, 0, 10, 10));
    EXPECT_EQ(At(s.finish(), 5, 9), kRed);
}

// Faces repaint from kept brushes, paths and fill pixels: every repaint of a face gives the pixels
// of its first paint (sizes no other test paints, so the first paint is drawn the usual way).
TEST(VistaFaces, RepaintsGiveTheFirstPaintsPixels)
{
    using G = TGDIPGradient;
    // The kinds mix gradient styles and corner shapes, so repaints are compared for radial,
    // vertical and diagonal fills, with rounded and with square outlines.
    const struct {
        const char* what;
        G upper, lower;
        bool round;
    } kinds[] = {
        { "radial halves, round", G::ggRadial, G::ggRadial, true },
        { "vertical halves, square", G::ggVertical, G::ggVertical, false },
        { "diagonal over radial, round", G::ggDiagonalForward, G::ggRadial, true },
    };
    // One large face of 173 x 57 and one small of 37 x 23, both away from the origin, so that a
    // position kept from an earlier paint would show.
    const TRect places[] = { Rect(3, 2, 176, 59), Rect(5, 4, 42, 27) };
    for (const auto& kind : kinds)
        for (const TRect& r : places) {
            auto paint = [&] {
                // Each call starts with a new surface, so nothing can carry over through the image
                // itself. The result is copied because the surface ends with the call.
                Surface s(180, 64);
                ribbon::DrawVistaGradient(s.canvas, r, 0xFCF3EB, 0xF7E4D2, 0xEFD6BF, 0xFBEFE3, 0xC6A585,
                    kind.upper, kind.lower, kind.round);
                // The button face has the same size and colours at both places. Its real first
                // paint for a kind therefore happens at the first place; at the second one just
                // the gradient face is new.
                ribbon::PaintVistaButtonFace(s.canvas, Rect(0, 0, 37, 23), 0xE3EFFB, 0xD2E4F7, 0xBFD6EF,
                    0xE3EFFB, 0x85A5C6, kind.upper, kind.lower, false, true, TButtonPosition::bpLeft, true,
                    kind.round);
                return s.finish().copy();
            };
            // This has to run before the loop, as it is the reference. The three repaints after it
            // must equal it in every pixel, without any tolerance.
            const QImage first = paint();
            for (int again = 1; again <= 3; ++again)
                EXPECT_EQ(paint(), first)
                    << kind.what << " at " << r.Left << "," << r.Top << ", repaint " << again;
        }
}
