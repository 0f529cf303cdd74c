// Raster pictures are decoded once for each change of their bytes and kept as they were last drawn:
// a repaint at the same size decodes and converts nothing. Pictures whose headers claim far more
// than they hold, or that decode far larger than their first frame, cost their first paint only.
#include "platform/canvas/Bitmap.h"
#include "platform/gdiplus/Gdiplus.h"
#include "ui/foundation/DizGPPicture.h"
#include "ui/foundation/DizPictureContainer.h"

#include "CpuTime.h"
#include "QtMessageGuard.h"
#include "TestEnv.h"
#include "TimeFactor.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

using namespace plat;

namespace {

std::string Regression(const std::string& name)
{
    const char* source = std::getenv("TESSALY_SOURCE_DIR");
    const std::string folder = source ? std::string(source) + "/tests/ui/foundation"
                                      : std::filesystem::path(__FILE__).parent_path().string();
    return testenv::readFile(folder + "/fuzz_regressions/fuzz_html_pictures/" + name);
}

void Put16(std::string& bytes, int value)
{
    bytes += static_cast<char>(value & 0xFF);
    bytes += static_cast<char>((value >> 8) & 0xFF);
}

// An animation on a screen of width x height: frame k (from 0) adds one red pixel at
// (k % width, k / width) to the white screen, each left in place for the next.
std::string RedPixelFrames(int width, int height, int frames)
{
    std::string gif = "GIF89a";
    Put16(gif, width);
    Put16(gif, height);
    gif += std::string("\x80\x00\x00\xFF\xFF\xFF\xFF\x00\x00", 9); // two colours: white, red
    for (int k = 0; k < frames; ++k) {
        gif += std::string("\x21\xF9\x04\x04\x0A\x00\x00\x00", 8); // left in place, 1/10 s
        gif += '\x2C';
        Put16(gif, k % width);
        Put16(gif, k / width);
        Put16(gif, 1);
        Put16(gif, 1);
        gif += std::string("\x00\x02\x02\x4C\x01\x00", 6); // one pixel of colour 1
    }
    return gif + ';';
}

// A PNG of 4096 x 1024 pixels at one bit a pixel: a few kilobytes that decode to a quarter of the
// budget.
std::string LargeOneBitPng()
{
    QImage image(4096, 1024, QImage::Format_Mono);
    image.fill(0);
    for (int i = 0; i < 1024; i += 64)
        image.setPixel(i * 4, i, 1);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

std::string OrdinaryBitmap()
{
    QImage image(1000, 800, QImage::Format_RGB32);
    image.fill(qRgb(0, 0, 255));
    for (int y = 100; y < 700; ++y)
        for (int x = 100; x < 900; ++x)
            image.setPixel(x, y, qRgb(x % 256, y % 256, 0));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes.toStdString();
}

int RedPixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += (image.pixel(x, y) & 0xFFFFFF) == 0xFF0000;
    return count;
}

} // namespace

// Each raster as both kinds of picture at its natural size, painted twice: the first paint decodes
// and scales it once within a bound, the second makes no image and costs next to nothing. The
// damaged bitmaps are refused, which makes no image at all.
TEST(PicturePaints, ARepaintMakesNoImageAndEachPaintStaysWithinItsBound)
{
    const testenv::ScopedQtMessageAllowance seek("QBuffer::seek: Invalid pos",
        "Qt's BMP reader seeks past the end of a damaged file when asked its size");
    struct Row {
        const char* name;
        std::string bytes;
        int width, height; // the picture's size: 0 x 0 when it is refused
    };
    const Row rows[] = {
        { "BMP of 27 bytes claiming 2573 x 2586", Regression("picture_bmp_27_bytes_claiming_2573x2586.bmp"),
            0, 0 },
        { "BMP of 71 bytes claiming 7012354 x 2", Regression("picture_bmp_71_bytes_claiming_7012354x2.bmp"),
            0, 0 },
        { "PNG of 4096 x 1024 at one bit", LargeOneBitPng(), 4096, 1024 },
        { "GIF, screen 2100 x 2000, frame 1 x 1", RedPixelFrames(2100, 2000, 1), 2100, 2000 },
        { "animation, screen 1500 x 1000, frames 1 x 1", RedPixelFrames(1500, 1000, 3), 1500, 1000 },
        { "BMP of 1000 x 800, drawn with its transparent colour", OrdinaryBitmap(), 1000, 800 },
    };
    struct Kind {
        const char* name;
        std::function<std::unique_ptr<TGraphic>(const std::string&)> load;
    };
    const Kind kinds[] = {
        { "GDI+ picture",
            [](const std::string& bytes) {
                auto picture = std::make_unique<TDizGPPicture>();
                picture->LoadFromStream(bytes);
                return std::unique_ptr<TGraphic>(std::move(picture));
            } },
        { "HTML picture",
            [](const std::string& bytes) {
                auto picture = std::make_unique<TDizHTMLPicture>();
                picture->LoadFromStream(bytes);
                return std::unique_ptr<TGraphic>(std::move(picture));
            } },
    };
    for (const Row& row : rows) {
        ASSERT_FALSE(row.bytes.empty()) << row.name;
        for (const Kind& kind : kinds) {
            SCOPED_TRACE(std::string(row.name) + " as the " + kind.name);
            TBitmap surface;
            surface.SetSize(200, 120);
            TCanvas& canvas = *surface.Canvas();
            const std::unique_ptr<TGraphic> picture = kind.load(row.bytes);
            EXPECT_EQ(picture->Width(), row.width);
            EXPECT_EQ(picture->Height(), row.height);
            for (const bool first : { true, false }) {
                const std::uint64_t made = ImagePixelsMade();
                const double start = testenv::threadCpuSeconds();
                canvas.Draw(0, 0, picture.get());
                surface.Image(); // the paint finished
                const double used = testenv::threadCpuSeconds() - start;
                const std::uint64_t images = ImagePixelsMade() - made;
                if (first) {
                    // The decode and its drawable copy at most, most of whose cost is the kernel's
                    // first touch of their fresh pages.
                    EXPECT_LE(images, row.width > 0 ? 2u : 0u) << "images made by the first paint";
                    EXPECT_LT(used, 0.5 * testenv::timeFactor()) << "s of CPU for the first paint";
                } else {
                    EXPECT_EQ(images, 0u) << "images made by the second paint";
                    EXPECT_LT(used, 0.02 * testenv::timeFactor()) << "s of CPU for the second paint";
                }
            }
        }
    }
}

// An animation's frames drawn one after the other, as its timer shows them: each frame is composed
// on from the one drawn before, not from the first frame again. 200 frames draw within a bound
// that composing each from the first (20,100 frames in all) exceeds many times; each frame shows
// the pixels of all frames up to it. Going back to an earlier frame starts again from the first.
TEST(PicturePaints, AnimationFramesAreComposedOnFromTheLastOneDrawn)
{
    constexpr int kFrames = 200;
    TDizHTMLPicture picture;
    picture.LoadFromStream(RedPixelFrames(100, 100, kFrames));
    ASSERT_EQ(picture.FrameCount(), kFrames);
    TBitmap surface;
    surface.SetSize(100, 100);
    TCanvas& canvas = *surface.Canvas();
    canvas.Brush()->SetColor(clWhite);
    const auto drawFrame = [&](int frame) {
        picture.SetFrame(frame);
        canvas.FillRect(TRect { 0, 0, 100, 100 });
        canvas.Draw(0, 0, &picture);
    };
    drawFrame(1);
    EXPECT_EQ(RedPixels(surface.Image()), 1);
    const double start = testenv::threadCpuSeconds();
    for (int frame = 2; frame <= kFrames; ++frame)
        drawFrame(frame);
    const double used = testenv::threadCpuSeconds() - start;
    EXPECT_EQ(RedPixels(surface.Image()), kFrames);
    // Read forward this takes a few ms; decoding from frame 1 for each frame took 0.19 s.
    EXPECT_LT(used, 0.08 * testenv::timeFactor()) << "s of CPU for frames 2 to " << kFrames;
    for (const int frame : { 57, 3, 120 }) {
        drawFrame(frame);
        EXPECT_EQ(RedPixels(surface.Image()), frame) << "frame " << frame;
    }
}
