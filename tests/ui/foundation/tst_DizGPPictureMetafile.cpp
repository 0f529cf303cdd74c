// Metafile pictures: kept as bytes like any other picture and drawn by the GDI+ layer from their
// records, scaled into the rectangle they are drawn into.
#include "../../platform/gdiplus/MetafileBytes.h"
#include "HTMLPaper.h"

#include "platform/gdiplus/Gdiplus.h"
#include "ui/foundation/DizGPPicture.h"

#include "TestEnv.h"

#include <gtest/gtest.h>

#include <functional>

using namespace plat;
using namespace mftest;
using htmltest::Paper;

TEST(DizGPPictureMetafile, BothKindsTakeTheirSizeAndDrawScaled)
{
    // A red rectangle at (4, 4)-(20, 16) of a 48 x 48 picture, and a blue one at (28, 28)-(44, 44).
    const QByteArray emf = Emf({ EmfRecord(39, Le().u32(1).u32(0).u32(0x0000FF).u32(0).b),
        EmfRecord(37, Le().u32(1).b), EmfRecord(37, Le().u32(0x80000008).b),
        EmfRecord(43, Le().rect(4, 4, 20, 16).b), EmfRecord(39, Le().u32(2).u32(0).u32(0xFF0000).u32(0).b),
        EmfRecord(37, Le().u32(2).b), EmfRecord(43, Le().rect(28, 28, 44, 44).b) });
    const QByteArray wmf = Wmf({ WmfRecord(0x02FC, { 0, 0x00FF, 0, 0 }), WmfRecord(0x012D, { 0 }),
        WmfRecord(0x02FA, { 5, 0, 0, 0, 0 }), WmfRecord(0x012D, { 1 }), WmfRecord(0x041B, { 16, 20, 4, 4 }),
        WmfRecord(0x02FC, { 0, 0, 0xFF, 0 }), WmfRecord(0x012D, { 2 }),
        WmfRecord(0x041B, { 44, 44, 28, 28 }) });
    for (const QByteArray& bytes : { emf, wmf }) {
        const std::uint64_t made = ImagePixelsMade();
        TDizGPPicture picture;
        picture.ReadData(bytes.toStdString());
        EXPECT_EQ(picture.PictureFormat(), TPictureFormat::pfMetaFile);
        ASSERT_TRUE(picture.GetImageSizes());
        EXPECT_EQ(picture.Width(), 48);
        EXPECT_EQ(picture.Height(), 48);
        Paper p(120, 100);
        p.canvas.StretchDraw(Rect(10, 5, 106, 101), &picture); // twice the natural size
        const QImage& img = p.Finish();
        EXPECT_EQ(img.pixel(10 + 24, 5 + 20), qRgb(255, 0, 0));
        EXPECT_EQ(img.pixel(10 + 72, 5 + 72), qRgb(0, 0, 255));
        EXPECT_EQ(img.pixel(10 + 50, 5 + 50), qRgb(255, 255, 255)); // between: the picture's clear ground
        EXPECT_EQ(img.pixel(10 + 6, 5 + 6), qRgb(255, 255, 255)); // left of the red one, inside the picture
        // Sized from its header and drawn from its records at the size drawn: no raster copy.
        EXPECT_EQ(ImagePixelsMade(), made);
    }
}

// A picture larger than the decoded picture budget (written by Inkscape, 2000 x 1500 mm) takes its
// natural size and draws scaled; an EMF+ only picture draws from its EMF+ records.
TEST(DizGPPictureMetafile, LargeAndEmfPlusPicturesTakeTheirSizeAndDraw)
{
    const char* source = std::getenv("TESSALY_SOURCE_DIR");
    const std::string large = testenv::readFile(
        std::string(source ? source : ".") + "/tests/platform/gdiplus/data/large_frame.emf");
    ASSERT_FALSE(large.empty());
    TDizGPPicture picture;
    picture.ReadData(large);
    ASSERT_TRUE(picture.GetImageSizes());
    EXPECT_NEAR(picture.Width(), 7560, 5);
    EXPECT_NEAR(picture.Height(), 5670, 5);
    Paper p(200, 150);
    p.canvas.StretchDraw(Rect(0, 0, 200, 150), &picture);
    const QImage& img = p.Finish();
    EXPECT_EQ(img.pixel(50, 35), qRgb(255, 0, 0));
    EXPECT_EQ(img.pixel(150, 110), qRgb(0, 0, 255));
    EXPECT_EQ(img.pixel(150, 35), qRgb(255, 255, 255));

    // A blue rectangle filled by an EMF+ record; the file has no plain drawing records.
    Le fill;
    RectF(fill.u32(0xFF0000FF).u32(1), 8, 8, 32, 32);
    const QByteArray plus = Emf({ PlusComment({ PlusHeader(), PlusRecord(0x400A, 0x8000, fill.b) }),
        PlusComment({ PlusRecord(0x4002, 0) }) });
    TDizGPPicture only;
    only.ReadData(plus.toStdString());
    ASSERT_TRUE(only.GetImageSizes());
    EXPECT_EQ(only.Width(), 48);
    Paper q(48, 48);
    q.canvas.StretchDraw(Rect(0, 0, 48, 48), &only);
    const QImage& drawn = q.Finish();
    EXPECT_EQ(drawn.pixel(24, 24), qRgb(0, 0, 255));
    EXPECT_EQ(drawn.pixel(4, 4), qRgb(255, 255, 255));
}

// A metafile picture is painted from what it decoded before until it takes other bytes, by any of
// the ways a picture takes them.
TEST(DizGPPictureMetafile, RepaintsShowTheBytesTakenLast)
{
    auto filled = [](std::uint32_t colorRef) {
        return Emf({ EmfRecord(39, Le().u32(1).u32(0).u32(colorRef).u32(0).b), EmfRecord(37, Le().u32(1).b),
                       EmfRecord(37, Le().u32(0x80000008).b), EmfRecord(43, Le().rect(0, 0, 48, 48).b) })
            .toStdString();
    };
    const std::string red = filled(0x0000FF), blue = filled(0xFF0000), green = filled(0x00FF00);
    TDizGPPicture other;
    other.ReadData(green);
    const struct {
        const char* name;
        std::function<void(TDizGPPicture&)> take;
        QRgb shown;
    } rows[] = {
        { "nothing new", [](TDizGPPicture&) {}, qRgb(255, 0, 0) },
        { "stored data", [&](TDizGPPicture& p) { p.ReadData(blue); }, qRgb(0, 0, 255) },
        { "a stream", [&](TDizGPPicture& p) { p.LoadFromStream(blue); }, qRgb(0, 0, 255) },
        { "another picture", [&](TDizGPPicture& p) { p.Assign(&other); }, qRgb(0, 255, 0) },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TDizGPPicture picture;
        picture.ReadData(red);
        for (int paint = 0; paint < 2; ++paint) {
            if (paint == 1)
                row.take(picture);
            Paper p(24, 24);
            p.canvas.StretchDraw(Rect(0, 0, 24, 24), &picture);
            EXPECT_EQ(p.Finish().pixel(12, 12), paint == 0 ? qRgb(255, 0, 0) : row.shown);
        }
    }
}
