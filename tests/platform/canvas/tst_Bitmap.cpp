// Bitmaps: their canvas, size changes, file bytes, and drawing with a transparent colour.
#include "CanvasProbe.h"

#include "platform/canvas/Bitmap.h"
#include "platform/canvas/DeviceContext.h"
#include "platform/canvas/PictureFormat.h"

#include "TestEnv.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace plat;
using canvastest::InkBox;
using canvastest::Surface;

TEST(Bitmap, CanvasPaintsIntoTheBitmapAndResizeKeepsContent)
{
    TBitmap bmp;
    EXPECT_TRUE(bmp.Empty());
    bmp.Canvas()->FillRect(Rect(0, 0, 4, 4)); // nothing to paint on yet
    EXPECT_EQ(bmp.Canvas()->Pixel(0, 0), static_cast<TColor>(CLR_INVALID));
    bmp.SetSize(10, 10);
    bmp.Canvas()->Brush()->SetColor(clRed);
    bmp.Canvas()->FillRect(Rect(0, 0, 4, 4));
    EXPECT_EQ(bmp.Canvas()->Pixel(1, 1), clRed);
    EXPECT_EQ(bmp.Canvas()->Pixel(8, 8), clWhite);
    bmp.SetSize(20, 5);
    EXPECT_EQ(bmp.Width(), 20);
    EXPECT_EQ(bmp.Image().pixel(1, 1), qRgb(255, 0, 0));
    EXPECT_EQ(bmp.Image().pixel(15, 2), qRgb(255, 255, 255));
    bmp.Canvas()->Brush()->SetColor(clBlue);
    bmp.Canvas()->FillRect(Rect(15, 0, 20, 5)); // the canvas goes on after a resize
    EXPECT_EQ(bmp.Image().pixel(16, 2), qRgb(0, 0, 255));
    bmp.SetSize(-3, 4);
    EXPECT_TRUE(bmp.Empty());
}

TEST(Bitmap, FileBytesRoundTripAndGarbageIsRefused)
{
    TBitmap bmp;
    bmp.SetSize(6, 3);
    bmp.Canvas()->SetPixel(2, 1, clLime);
    const std::string bytes = bmp.SaveToBytes();
    ASSERT_GT(bytes.size(), 2u);
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    TBitmap copy;
    ASSERT_TRUE(copy.LoadFromBytes(bytes));
    EXPECT_EQ(copy.Width(), 6);
    EXPECT_EQ(copy.Canvas()->Pixel(2, 1), clLime);
    EXPECT_FALSE(copy.LoadFromBytes("not a picture"));
    EXPECT_EQ(copy.Width(), 6);
}

TEST(Bitmap, TransparentDrawLeavesTheKeyColourOut)
{
    TBitmap bmp;
    bmp.SetSize(8, 8);
    bmp.Canvas()->Brush()->SetColor(clFuchsia);
    bmp.Canvas()->FillRect(Rect(0, 0, 8, 8));
    bmp.Canvas()->Brush()->SetColor(clBlue);
    bmp.Canvas()->FillRect(Rect(2, 2, 6, 6));
    EXPECT_EQ(bmp.TransparentColor(), clFuchsia); // bottom-left pixel
    bmp.SetTransparent(true);

    Surface s(30, 30);
    s.canvas.Draw(1, 1, &bmp);
    s.canvas.StretchDraw(Rect(12, 12, 28, 28), &bmp);
    QImage& img = s.finish();
    EXPECT_EQ(InkBox(img, QRect(0, 0, 11, 11)), QRect(3, 3, 4, 4));
    EXPECT_EQ(InkBox(img, QRect(11, 11, 19, 19)), QRect(16, 16, 8, 8));
}

TEST(Bitmap, ChangeEventFiresOnResizeAndAssignCopiesPixels)
{
    TBitmap a;
    int changes = 0;
    a.OnChange = [&](TObject*) { ++changes; };
    a.SetSize(4, 4);
    a.SetSize(4, 4);
    EXPECT_EQ(changes, 1);
    a.Canvas()->SetPixel(0, 0, clRed);
    TBitmap b;
    b.Assign(a);
    a.Canvas()->SetPixel(0, 0, clBlue);
    EXPECT_EQ(b.Canvas()->Pixel(0, 0), clRed);
}

TEST(Bitmap, ScanLineGivesTheRowsOfA32BitBitmapBetweenCanvasPaints)
{
    TBitmap bmp;
    bmp.SetSize(4, 3);
    EXPECT_EQ(bmp.ScanLine(0), nullptr); // not 32-bit
    bmp.SetPixelFormat(TPixelFormat::pf32bit);
    bmp.Canvas()->Brush()->SetColor(clRed);
    bmp.Canvas()->FillRect(Rect(0, 0, 4, 3));
    std::uint8_t* row = bmp.ScanLine(1);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row[0], 0); // blue, green, red, opacity: the canvas's red is there
    EXPECT_EQ(row[2], 255);
    row[4 * 2 + 0] = 0x30; // pixel (2, 1) becomes $102030
    row[4 * 2 + 1] = 0x20;
    row[4 * 2 + 2] = 0x10;
    row[4 * 2 + 3] = 0xFF;
    EXPECT_EQ(bmp.Canvas()->Pixel(2, 1), static_cast<TColor>(0x302010));
    EXPECT_EQ(bmp.Canvas()->Pixel(1, 1), clRed);
    EXPECT_EQ(bmp.ScanLine(3), nullptr);
    EXPECT_EQ(bmp.ScanLine(-1), nullptr);
}

TEST(Bitmap, ThinFramesKeepTheirSides)
{
    TBitmap bmp;
    bmp.SetSize(8, 8);
    bmp.Canvas()->Brush()->SetColor(clBlue);
    bmp.Canvas()->FrameRect(Rect(1, 1, 6, 2)); // one row
    bmp.Canvas()->FrameRect(Rect(1, 4, 2, 8)); // one column
    for (int x = 1; x < 6; ++x)
        EXPECT_EQ(bmp.Canvas()->Pixel(x, 1), clBlue) << x;
    EXPECT_EQ(bmp.Canvas()->Pixel(1, 2), clWhite);
    for (int y = 4; y < 8; ++y)
        EXPECT_EQ(bmp.Canvas()->Pixel(1, y), clBlue) << y;
    EXPECT_EQ(bmp.Canvas()->Pixel(2, 5), clWhite);
}

namespace {

// 2 x 2 pictures of RGB (10, 200, 30), written by hand: the image writer would load the plugins.
const std::string kPng(
    "\x89\x50\x4E\x47\x0D\x0A\x1A\x0A\x00\x00\x00\x0D\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00\x00\x02\x08"
    "\x02\x00\x00\x00\xFD\xD4\x9A\x73\x00\x00\x00\x10\x49\x44\x41\x54\x78\x9C\x63\xE0\x3A\x21\x07\x44\x0C"
    "\x10\x0A\x00\x19\xFE\x03\xC1\xAB\x30\x1F\x52\x00\x00\x00\x00\x49\x45\x4E\x44\xAE\x42\x60\x82",
    73);

std::string Bmp()
{
    std::string b;
    const auto put = [&b](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            b += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    b += "BM";
    put(14 + 40 + 16, 4);
    put(0, 4);
    put(14 + 40, 4);
    for (uint32_t v : { 40u, 2u, 2u })
        put(v, 4);
    put(1, 2);
    put(24, 2);
    for (int i = 0; i < 6; ++i)
        put(0, 4);
    for (int row = 0; row < 2; ++row) {
        for (int px = 0; px < 2; ++px)
            b += std::string("\x1E\xC8\x0A", 3); // blue, green, red
        b += std::string(2, '\0');
    }
    return b;
}

// Whether any image-format plugin is loaded into this process.
bool ImagePluginsLoaded()
{
    return testenv::readFile("/proc/self/maps").find("plugins/imageformats/") != std::string::npos;
}

} // namespace

// A picture the program carries (PNG, BMP) is decoded without loading the image plugins; the
// formats the first bytes name, and none for other bytes.
TEST(PictureFormat, KnownPicturesDecodeWithoutLoadingEveryImagePlugin)
{
    if (ImagePluginsLoaded())
        GTEST_SKIP() << "an earlier test of this process loaded the image plugins";
    for (const std::string& bytes : { kPng, Bmp() }) {
        SCOPED_TRACE(bytes.substr(0, 2));
        TBitmap bitmap;
        ASSERT_TRUE(bitmap.LoadFromBytes(bytes));
        EXPECT_EQ(bitmap.Width(), 2);
        EXPECT_EQ(bitmap.Canvas()->Pixel(1, 1), TColor(RGB(10, 200, 30)));
    }
    EXPECT_FALSE(ImagePluginsLoaded());

    struct Row {
        std::string bytes;
        const char* format;
    };
    const Row rows[] = {
        { kPng, "png" },
        { Bmp(), "bmp" },
        { std::string("\xFF\xD8\xFF\xE0", 4), "jpeg" },
        { "GIF89a\x06\x00", "gif" },
        { "GIF87a", "gif" },
        { std::string("\0\0\1\0\1\0", 6), "ico" },
        { std::string("\0\0\2\0", 4), nullptr }, // a cursor file: the reader decides
        { "<svg/>", nullptr },
        { "", nullptr },
        { "B", nullptr },
    };
    for (const Row& r : rows) {
        const char* got = PictureFormatOf(r.bytes.data(), r.bytes.size());
        EXPECT_EQ(got ? std::string(got) : "(none)", r.format ? std::string(r.format) : "(none)") << r.bytes;
    }
    EXPECT_EQ(PictureFormatOf(nullptr, 8), nullptr);
}

// A bitmap saves as the file Qt's own writer makes, byte for byte, without loading the image plugins.
TEST(PictureFormat, BitmapFilesMatchQtsWriterAndLoadNoPlugin)
{
    if (ImagePluginsLoaded())
        GTEST_SKIP() << "an earlier test of this process loaded the image plugins";
    struct Row {
        const char* name;
        int width, height;
        QImage::Format format;
        int dotsPerMeter; // 0: the image's own
    };
    const Row rows[] = {
        { "one pixel", 1, 1, QImage::Format_RGB32, 0 },
        { "rows padded by 3", 3, 2, QImage::Format_RGB32, 0 },
        { "rows padded by 2", 2, 3, QImage::Format_RGB32, 0 },
        { "rows padded by 1", 5, 4, QImage::Format_RGB32, 0 },
        { "no padding", 4, 3, QImage::Format_RGB32, 0 },
        { "premultiplied alpha", 7, 5, QImage::Format_ARGB32_Premultiplied, 0 },
        { "stated resolution", 6, 2, QImage::Format_RGB32, 5905 },
        { "wide", 333, 17, QImage::Format_ARGB32_Premultiplied, 0 },
    };
    std::vector<std::pair<std::string, QImage>> images;
    for (const Row& r : rows) {
        QImage image(r.width, r.height, r.format);
        for (int y = 0; y < r.height; ++y)
            for (int x = 0; x < r.width; ++x)
                image.setPixel(x, y,
                    qPremultiply(
                        qRgba(x * 37 % 256, y * 53 % 256, (x + y) * 11 % 256, 40 + (x * 7 + y) % 216)));
        if (r.dotsPerMeter) {
            image.setDotsPerMeterX(r.dotsPerMeter);
            image.setDotsPerMeterY(r.dotsPerMeter);
        }
        TBitmap bitmap;
        bitmap.SetImage(image);
        images.emplace_back(bitmap.SaveToBytes(), bitmap.Image());
    }
    EXPECT_FALSE(ImagePluginsLoaded());
    EXPECT_EQ(EncodeBitmapFile(QImage()), "");
    // Qt's writer, the peer, last: it loads the plugins.
    for (size_t i = 0; i < images.size(); ++i) {
        SCOPED_TRACE(rows[i].name);
        QByteArray expected;
        QBuffer buffer(&expected);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(images[i].second.save(&buffer, "BMP"));
        EXPECT_EQ(images[i].first, expected.toStdString());
    }
}

// A bitmap kept in a function's static, painted on before the first context ever existed, ends
// with the program: its context goes after the list of live contexts has been torn down.
TEST(BitmapDeathTest, StaticBitmapEndsCleanlyWithTheProgram)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe"); // a fresh program, no context made before
    EXPECT_EXIT(
        {
            static TBitmap bitmap;
            bitmap.SetPixelFormat(TPixelFormat::pf32bit);
            bitmap.SetSize(8, 8);
            bitmap.Canvas()->FillRect(Rect(0, 0, 8, 8));
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}
