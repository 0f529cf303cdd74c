// Image-list images through GDI+ and in the saturated look.
#include "ui/controls/GlowImageDrawing.h"

#include "ui/foundation/DizGDIP.h"

#include "GlowFaceFixture.h"

#include <gtest/gtest.h>

using namespace plat;
using namespace glowtest;

namespace {

// Draws image 0 of the list at (2, 2) on a black 20 x 20 surface.
QImage ThroughGdiPlus(TCustomImageList* list, int index, bool enabled)
{
    testpaint::CanvasSurface s(20, 20);
    s.image.fill(Qt::black);
    {
        // The inner block destroys the graphics before finish() is called, so drawing through the
        // handle is over when the pixels are taken.
        TGPGraphics g(s.canvas.Handle());
        DrawImageListImageGDIP(&g, TPoint { 2, 2 }, list, index, enabled);
    }
    // RGB32 has no alpha, so pixels compare equal to the opaque colours the tests expect.
    return s.finish().convertToFormat(QImage::Format_RGB32);
}

} // namespace

TEST(GlowImageDrawing, ImageListThroughGdiPlus)
{
    const QColor black(0, 0, 0), red(200, 0, 0);
    // qGray weighs red by 11/32: 200 * 11 / 32 is 68 in whole numbers, so the saturated body is
    // (68, 68, 68).
    const int g = qGray(qRgb(200, 0, 0));
    struct Row {
        const char* name;
        TColorDepth depth;
        bool enabled;
        QColor body; // inside the square
        bool halfShows; // the half-transparent centre pixel blends in
    } rows[] = {
        { "32-bit, its own alpha", TColorDepth::cd32Bit, true, red, true },
        { "32-bit draws enabled whatever the flag says", TColorDepth::cd32Bit, false, red, true },
        { "24-bit through a bitmap", TColorDepth::cd24Bit, true, red, false },
        { "24-bit, not enabled: saturated", TColorDepth::cd24Bit, false, QColor(g, g, g), false },
    };
    for (const Row& r : rows) {
        auto list = SquareList(r.depth, red);
        const QImage img = ThroughGdiPlus(list.get(), 0, r.enabled);
        // The image lies at (2, 2), so its pixel (5, 5) is found at (7, 7).
        EXPECT_EQ(img.pixelColor(2 + 5, 2 + 5), r.body) << r.name;
        // This is the image's own corner pixel; (1, 1) below lies just outside the image.
        EXPECT_EQ(img.pixelColor(2, 2), black) << r.name << ": the clear rim stays clear";
        EXPECT_EQ(img.pixelColor(1, 1), black) << r.name;
        const QColor centre = img.pixelColor(2 + 8, 2 + 8);
        // Rows without the blend leave the centre pixel unchecked.
        if (r.halfShows) {
            // Neither pure black nor pure red may show: the pixel has to be a mix of both.
            EXPECT_TRUE(centre != black && centre != red) << r.name;
        }
    }
}

TEST(GlowImageDrawing, NothingWithoutListGraphicsOrIndex)
{
    auto list = SquareList(TColorDepth::cd32Bit, Qt::red);
    const QColor black(0, 0, 0);
    // (7, 7) would be red if an image were drawn, so black proves that a null list, a negative
    // index and one past the end draw nothing.
    EXPECT_EQ(ThroughGdiPlus(nullptr, 0, true).pixelColor(7, 7), black);
    EXPECT_EQ(ThroughGdiPlus(list.get(), -1, true).pixelColor(7, 7), black);
    EXPECT_EQ(ThroughGdiPlus(list.get(), 5, true).pixelColor(7, 7), black);
    DrawImageListImageGDIP(nullptr, TPoint { 0, 0 }, list.get(), 0, true); // no graphics: nothing, no crash
}

TEST(GlowImageDrawing, GlassQuickAccessToolBarDrawsThroughGdiPlus)
{
    Fonts f;
    auto list = SquareList(TColorDepth::cd24Bit, QColor(200, 0, 0));
    TGlowFaceInputs in = SolidFace(&f.font);
    // One flat white background without a border leaves the image as the only source of red or
    // grey.
    in.Color = in.ColorTo = in.ColorMirror = in.ColorMirrorTo = clWhite;
    in.HasBorder = false;
    in.Images = list.get();
    in.ImageIndex = 0;
    in.ImagesEnabled = false;
    in.DisabledImages = list.get(); // would win on an ordinary parent
    in.ParentIsQuickAccessToolBar = true;
    in.IsOnGlassQAT = true;
    const int g = qGray(qRgb(200, 0, 0));
    EXPECT_EQ(Render(in).pixelColor(47, 17), QColor(g, g, g)) << "not enabled, no text: saturated";
    // ImagesEnabled stays false, so the caption is what switches the image from grey to its own
    // red.
    in.Caption = "Go";
    in.Layout = TButtonLayout::blGlyphTop;
    const QImage img = Render(in);
    // Counting over the whole face makes the check independent of where the layout puts the image.
    // The 143 expected are the 12 x 12 square less its centre pixel.
    int reds = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            reds += img.pixelColor(x, y) == QColor(200, 0, 0);
    EXPECT_EQ(reds, 12 * 12 - 1) << "with text always enabled";
}
