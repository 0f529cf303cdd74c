// The GDI+ wrapper classes: statuses kept and returned by the rules of the wrapper family,
// adopted handles, and the operations that the controls rely on.
#include "WrapperScene.h"

#include "platform/gdiplus/ComStream.h"

#include <QBuffer>
#include <gtest/gtest.h>

using namespace wraptest;

// A failed call's status is kept while later calls succeed and return their own Ok. GetLastStatus
// hands over the kept error and clears it, which is why the second read gives Ok. The brush and
// the surface are both held to this rule.
TEST(DizGDIP, KeptErrorSurvivesSuccessAndGetLastStatusResetsIt)
{
    TGPLinearGradientBrush brush(
        TGPRectF { 0, 0, 10, 10 }, 0xFF000000, 0xFFFFFFFF, LinearGradientMode::LinearGradientModeHorizontal);
    ASSERT_EQ(brush.GetLastStatus(), Status::Ok);
    EXPECT_EQ(brush.SetInterpolationColors(nullptr, nullptr, 0), Status::InvalidParameter);
    EXPECT_EQ(brush.SetGammaCorrection(true), Status::Ok);
    EXPECT_EQ(brush.GetLastStatus(), Status::InvalidParameter);
    EXPECT_EQ(brush.GetLastStatus(), Status::Ok);

    Scene s;
    TGPPen pen(0xFF000000, 1);
    EXPECT_EQ(s.graphics->DrawPath(&pen, nullptr), Status::InvalidParameter);
    EXPECT_EQ(s.graphics->DrawLine(&pen, 0, 0, 5, 5), Status::Ok);
    EXPECT_EQ(s.graphics->GetLastStatus(), Status::InvalidParameter);
    EXPECT_EQ(s.graphics->GetLastStatus(), Status::Ok);
}

// Each row's function builds an object, reads its status and destroys it on return, so the failed
// ones go through their destructors too. Note the contrast between two rows: a missing name fails
// for a font family, but a font made by such a name falls back and reports Ok.
TEST(DizGDIP, ConstructorStatusesAndFailedObjectsDestroyQuietly)
{
    struct Row {
        const char* name;
        std::function<Status()> make;
        Status expected;
    } rows[] = {
        { "unknown family", [] { return TGPFontFamily("No Such Family 7").GetLastStatus(); },
            Status::FontFamilyNotFound },
        { "installed family", [] { return TGPFontFamily("Arial").GetLastStatus(); }, Status::Ok },
        { "font of no family",
            [] { return TGPFont(static_cast<const TGPFontFamily*>(nullptr), 10.0f).GetLastStatus(); },
            Status::InvalidParameter },
        { "font by a missing name falls back",
            [] { return TGPFont("No Such Family 7", 10.0f).GetLastStatus(); }, Status::Ok },
        { "bitmap of negative size", [] { return TGPBitmap(-4, 4).GetLastStatus(); },
            Status::InvalidParameter },
        { "region of no path",
            [] { return TGPRegion(static_cast<const TGPGraphicsPath*>(nullptr)).GetLastStatus(); },
            Status::InvalidParameter },
        { "gradient of an empty path",
            [] {
                TGPGraphicsPath p;
                return TGPPathGradientBrush(&p).GetLastStatus();
            },
            Status::InvalidParameter },
        { "missing picture file", [] { return TGPImage("/nonexistent/x.png").GetLastStatus(); },
            Status::FileNotFound },
        { "pen with a negative width", [] { return TGPPen(0xFF000000, -2.0f).GetLastStatus(); },
            Status::InvalidParameter },
        { "bare brush", [] { return TGPBrush().GetLastStatus(); }, Status::NotImplemented },
        { "bare solid brush", [] { return TGPSolidBrush().GetLastStatus(); }, Status::Ok },
    };
    for (const Row& r : rows)
        EXPECT_EQ(r.make(), r.expected) << r.name;

    TGPFontFamily missing("No Such Family 7");
    EXPECT_EQ(missing.Native(), nullptr);
    // A refused bitmap can still be asked for its width: it answers 0, and the error is there to
    // read afterwards.
    TGPBitmap none(0, 0);
    EXPECT_EQ(none.GetWidth(), 0u);
    EXPECT_EQ(none.GetLastStatus(), Status::InvalidParameter);
}

// Repeated calls return the same pointer, so the family is shared and the test does not delete it.
// The serif family is a separate object.
TEST(DizGDIP, GenericFamiliesAreMadeOnce)
{
    TGPFontFamily* first = TGPFontFamily::GenericSansSerif();
    EXPECT_EQ(TGPFontFamily::GenericSansSerif(), first);
    EXPECT_NE(first->Native(), nullptr);
    EXPECT_NE(TGPFontFamily::GenericSerif(), first);
    TGPFont font(first, 12);
    EXPECT_EQ(font.GetLastStatus(), Status::Ok);
}

TEST(DizGDIP, SurroundColourRulesOfThePathGradientWrapper)
{
    TGPGraphicsPath path;
    path.AddRectangle(TGPRectF { 0, 0, 10, 10 });
    TGPPathGradientBrush brush(&path);
    // The rectangle's four points set the upper limit on surround colours: three are accepted
    // below, five are refused and the count is left as it was.
    ASSERT_EQ(brush.GetPointCount(), 4);
    const ARGB three[] = { 0xFF000001, 0xFF000002, 0xFF000003 };
    int count = 3;
    EXPECT_EQ(brush.SetSurroundColors(three, count), Status::Ok);
    EXPECT_EQ(count, 3);
    const ARGB five[5] = {};
    count = 5;
    EXPECT_EQ(brush.SetSurroundColors(five, count), Status::InvalidParameter);
    EXPECT_EQ(count, 5);
    EXPECT_EQ(brush.GetLastStatus(), Status::InvalidParameter);

    ARGB out[4] = {};
    // On entry room is the capacity of the array, on success it becomes the number of colours
    // written. Two places are too few for the three stored colours; four are enough, and room
    // comes back as 3.
    int room = 2;
    EXPECT_EQ(brush.GetSurroundColors(out, room), Status::InsufficientBuffer);
    // Clears the kept error, so that the checks after it start from Ok.
    brush.GetLastStatus();
    room = 4;
    EXPECT_EQ(brush.GetSurroundColors(out, room), Status::Ok);
    EXPECT_EQ(room, 3);
    EXPECT_EQ(out[2], 0xFF000003u);
    EXPECT_EQ(brush.GetSurroundColors(nullptr, room), Status::InvalidParameter);
    brush.GetLastStatus();

    // Centre colour calls answer the kept status rather than their own.
    EXPECT_EQ(brush.SetInterpolationColors(nullptr, nullptr, 2), Status::InvalidParameter);
    EXPECT_EQ(brush.SetCenterColor(0xFF112233), Status::InvalidParameter);
    ARGB centre = 0;
    // Without this read GetCenterColor would answer the old error as well. The colour it then
    // returns shows that SetCenterColor had taken effect, although it answered InvalidParameter.
    brush.GetLastStatus();
    EXPECT_EQ(brush.GetCenterColor(centre), Status::Ok);
    EXPECT_EQ(centre, 0xFF112233u);
    brush.SetCenterPoint(TGPPoint { 3, 4 });
    TGPPointF p {};
    brush.GetCenterPoint(p);
    EXPECT_FLOAT_EQ(p.X, 3);
    EXPECT_FLOAT_EQ(p.Y, 4);
}

// GetBrush answers with a wrapper whose class matches the pen's fill, which the dynamic casts
// check. The solid brush reports Ok; the gradient one has a native handle but reports
// NotImplemented, and that status stays on the brush without reaching the pen.
TEST(DizGDIP, PenBrushesByFillKind)
{
    TGPPen solid(0xFF336699, 1);
    auto a = solid.GetBrush();
    ASSERT_NE(a, nullptr);
    EXPECT_NE(dynamic_cast<TGPSolidBrush*>(a.get()), nullptr);
    EXPECT_EQ(a->GetLastStatus(), Status::Ok);
    ARGB color = 0;
    static_cast<TGPSolidBrush*>(a.get())->GetColor(color);
    EXPECT_EQ(color, 0xFF336699u);

    TGPLinearGradientBrush gradient(
        TGPRectF { 0, 0, 4, 4 }, 0xFF000000, 0xFFFFFFFF, LinearGradientMode::LinearGradientModeVertical);
    TGPPen pen(&gradient, 2);
    EXPECT_EQ(pen.GetPenType(), plat::gdip::PenTypeLinearGradient);
    auto b = pen.GetBrush();
    ASSERT_NE(b, nullptr);
    EXPECT_NE(dynamic_cast<TGPLinearGradientBrush*>(b.get()), nullptr);
    EXPECT_NE(b->Native(), nullptr);
    EXPECT_EQ(b->GetLastStatus(), Status::NotImplemented);
    EXPECT_EQ(pen.GetLastStatus(), Status::Ok);
}

// The scale applies to the pen's width too: at a factor of 3 the one-unit line is 3 pixels high.
// The scaled line ends at x = 36, y = 15, well inside the 60 x 30 image, so its ink is not cut
// off.
TEST(DizGDIP, PenOfWidthOneScalesWithTheTransform)
{
    Scene s(60, 30);
    TGPPen pen(0xFF000000, 1);
    s.graphics->ScaleTransform(3, 3);
    s.graphics->DrawLine(&pen, 2, 5, 12, 5);
    EXPECT_EQ(InkBox(s.finish()).height(), 3);
}

// Between GetHDC and ReleaseHDC the surface refuses to draw and keeps ObjectBusy. Releasing the
// context lifts the refusal but not the kept status, which is read and cleared separately before
// the fill that succeeds.
TEST(DizGDIP, BusySurfaceRefusesDrawingUntilItsContextReturns)
{
    Scene s;
    TGPSolidBrush brush(0xFF0000FF);
    plat::HDC dc = s.graphics->GetHDC();
    EXPECT_EQ(dc, s.canvas.Handle());
    EXPECT_EQ(s.graphics->FillRectangle(&brush, 0, 0, 5, 5), Status::ObjectBusy);
    s.graphics->ReleaseHDC(dc);
    EXPECT_EQ(s.graphics->GetLastStatus(), Status::ObjectBusy);
    EXPECT_EQ(s.graphics->FillRectangle(&brush, 0, 0, 5, 5), Status::Ok);
    EXPECT_EQ(s.finish().pixel(2, 2), 0xFF0000FFu);
}

// Construction from a null image reports Ok although there is no handle; the failure shows only on
// use, as InvalidParameter from a drawing call and as -1 from the smoothing mode getter.
TEST(DizGDIP, SurfaceOfNoImageHasNoHandle)
{
    TGPGraphics g(static_cast<TGPImage*>(nullptr));
    EXPECT_EQ(g.Native(), nullptr);
    EXPECT_EQ(g.GetLastStatus(), Status::Ok);
    TGPSolidBrush brush(0xFF000000);
    EXPECT_EQ(g.FillRectangle(&brush, 0, 0, 1, 1), Status::InvalidParameter);
    EXPECT_EQ(g.GetSmoothingMode(), -1);

    TGPBitmap bitmap(8, 8);
    auto onBitmap = TGPGraphics::FromImage(&bitmap);
    EXPECT_EQ(onBitmap->FillRectangle(&brush, 0, 0, 4, 4), Status::Ok);
    // Ends the surface before the bitmap's pixel is read.
    onBitmap.reset();
    ARGB c = 0;
    bitmap.GetPixel(1, 1, c);
    EXPECT_EQ(c, 0xFF000000u);
}

TEST(DizGDIP, MatricesRotateAboutAPointResetAndClone)
{
    // The matrix starts as the identity, so both orders must give the same result. The point (20,
    // 10) lies 10 to the right of the centre (10, 10); with y pointing down, a turn of 90 degrees
    // moves it 10 below the centre, to (10, 20).
    for (MatrixOrder order : { MatrixOrder::MatrixOrderPrepend, MatrixOrder::MatrixOrderAppend }) {
        TGPMatrix m;
        ASSERT_EQ(m.RotateAt(90, TGPPointF { 10, 10 }, order), Status::Ok);
        TGPPointF p { 20, 10 };
        m.TransformPoints(&p);
        EXPECT_NEAR(p.X, 10, 1e-4);
        EXPECT_NEAR(p.Y, 20, 1e-4);
        EXPECT_FALSE(m.IsIdentity());
        m.Reset();
        EXPECT_TRUE(m.IsIdentity());
    }
    // The last two arguments are the translation, so they come back as the offsets.
    TGPMatrix shifted(1, 0, 0, 1, 7, 9);
    EXPECT_FLOAT_EQ(shifted.OffsetX(), 7);
    EXPECT_FLOAT_EQ(shifted.OffsetY(), 9);
    auto copy = shifted.Clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_FLOAT_EQ(copy->OffsetX(), 7);
    TGPMatrix singular(0, 0, 0, 0, 0, 0);
    EXPECT_FALSE(singular.IsInvertible());
    // An all-zero matrix has determinant 0 and no inverse. This failure leaves the kept error that
    // makes Clone answer null on the next line.
    EXPECT_EQ(singular.Invert(), Status::InvalidParameter);
    EXPECT_EQ(singular.Clone(), nullptr); // an error is kept
}

namespace {

// Encodes a 6 x 4 image with Qt and returns it in a memory stream owned by the caller. The image
// contents matter only for the indexed case, where the palette has to survive encoding.
std::unique_ptr<plat::IStream> PictureStream(
    const char* format, QImage::Format pixels = QImage::Format_ARGB32)
{
    QImage image(6, 4, pixels);
    if (pixels == QImage::Format_Indexed8) {
        QList<QRgb> palette;
        for (int i = 0; i < 40; ++i)
            palette << qRgb(i * 6, 0, 0);
        image.setColorTable(palette);
        image.fill(1);
        // Index 39 does not fit in four bits, so the picture needs the 8-bit depth its row
        // expects.
        image.setPixel(0, 0, 39);
    } else {
        image.fill(qRgb(0, 128, 255));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    auto stream = plat::CreateStreamOnHGlobal();
    stream->Write(bytes.constData(), static_cast<std::uint32_t>(bytes.size()));
    // Writing leaves the position at the end; a reader starting there would find no data.
    stream->Seek(0, plat::STREAM_SEEK_SET, nullptr);
    return stream;
}

} // namespace

// Each row makes its image on demand and lists the format, depth, alpha and palette it must
// report. In the stream rows the local stream pointer is gone once the function returns, so the
// image is queried without the test still holding its source.
TEST(DizGDIP, PictureFormatsDepthsAndPalettes)
{
    struct Row {
        const char* name;
        std::function<std::unique_ptr<TGPImage>()> make;
        TGPImageFormat format;
        int depth;
        bool alpha, palette;
    } rows[] = {
        { "png",
            [] {
                auto s = PictureStream("PNG");
                return std::make_unique<TGPImage>(s.get());
            },
            TGPImageFormat::ifPNG, 32, true, false },
        { "indexed png",
            [] {
                auto s = PictureStream("PNG", QImage::Format_Indexed8);
                return std::make_unique<TGPImage>(s.get());
            },
            TGPImageFormat::ifPNG, 8, false, true },
        { "icon",
            [] {
                auto s = PictureStream("ICO");
                return std::make_unique<TGPImage>(s.get());
            },
            TGPImageFormat::ifIcon, 32, true, false },
        { "bmp bitmap",
            [] {
                auto s = PictureStream("BMP", QImage::Format_RGB32);
                // Ownership passes from the bitmap pointer to a base-class pointer, so one row
                // type serves both classes.
                return std::unique_ptr<TGPImage>(TGPBitmap::FromStream(s.get()).release());
            },
            TGPImageFormat::ifBMP, 24, false, false },
        { "made bitmap", [] { return std::unique_ptr<TGPImage>(new TGPBitmap(3, 3)); },
            TGPImageFormat::ifMemoryBMP, 32, true, false },
        { "made indexed bitmap",
            [] { return std::unique_ptr<TGPImage>(new TGPBitmap(3, 3, plat::gdip::PixelFormat8bppIndexed)); },
            TGPImageFormat::ifMemoryBMP, 8, false, true },
    };
    for (const Row& r : rows) {
        auto image = r.make();
        // Stops the test here, as the properties of an image that failed to load would say
        // nothing.
        ASSERT_EQ(image->GetLastStatus(), Status::Ok) << r.name;
        EXPECT_EQ(image->GetFormat(), r.format) << r.name;
        EXPECT_EQ(image->GetPixelDepth(), r.depth) << r.name;
        EXPECT_EQ(image->HasAlphaChannel(), r.alpha) << r.name;
        EXPECT_EQ(image->HasPalette(), r.palette) << r.name;
    }
    TGPBitmap bitmap(2, 2);
    EXPECT_EQ(bitmap.SaveAdd(nullptr, nullptr), Status::InvalidParameter);
    EXPECT_EQ(bitmap.GetLastStatus(), Status::InvalidParameter);
}

// The four values of the rectangle are rounded separately, with halves going to the even number:
// 0.5 becomes 0, 1.5 becomes 2, 10.5 becomes 10 and 11.5 becomes 12. The ink box therefore starts
// at (0, 2) and measures 10 by 12.
TEST(DizGDIP, DrawImageRectRoundsToWholePixels)
{
    TGPBitmap bitmap(4, 4);
    {
        // The inner block destroys this surface before the bitmap is used as a source.
        TGPGraphics g(&bitmap);
        g.Clear(0xFF000000);
    }
    Scene s(30, 30);
    ASSERT_EQ(s.graphics->DrawImageRect(&bitmap, TGPRectF { 0.5f, 1.5f, 10.5f, 11.5f }), Status::Ok);
    EXPECT_EQ(InkBox(s.finish()), QRect(0, 2, 10, 12));
}

TEST(DizGDIP, ColourKeyAttributesMakeTheKeyTransparent)
{
    TGPBitmap bitmap(4, 1);
    bitmap.SetPixel(0, 0, 0xFFFF00FF);
    bitmap.SetPixel(1, 0, 0xFF000000);
    bitmap.SetPixel(2, 0, 0xFFFF00FF);
    bitmap.SetPixel(3, 0, 0xFF000000);
    TGPImageAttributes attributes;
    // Equal low and high bounds make the key match one exact colour.
    ASSERT_EQ(attributes.SetColorKey(0xFFFF00FF, 0xFFFF00FF), Status::Ok);
    Scene s(10, 4);
    // Source and destination are both 4 x 1, so no scaling blends keyed pixels with their
    // neighbours. Pixel 0 then shows the white background, while pixel 1 stays black.
    ASSERT_EQ(
        s.graphics->DrawImage(&bitmap, TGPRectF { 0, 0, 4, 1 }, 0, 0, 4, 1, Unit_::UnitPixel, &attributes),
        Status::Ok);
    QImage& img = s.finish();
    EXPECT_EQ(img.pixel(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(img.pixel(1, 0), 0xFF000000u);
    auto copy = attributes.Clone();
    EXPECT_EQ(copy->GetLastStatus(), Status::Ok);
    // A negative gamma is refused, and the attributes keep the error like the other wrappers do.
    EXPECT_EQ(attributes.SetGamma(-1), Status::InvalidParameter);
    EXPECT_EQ(attributes.GetLastStatus(), Status::InvalidParameter);
}

TEST(DizGDIP, ObjectsComeFromGdiplusMemoryAndRestartIt)
{
    // With GDI+ taken down, the next wrapper's allocation starts it again.
    GdiplusUnitShutdown();
    EXPECT_FALSE(GdiplusUnitStarted());
    // A bare GdipAlloc does not bring GDI+ back; it answers null while GDI+ is down. This check
    // must precede the matrix, whose creation starts GDI+ again and leaves it running.
    EXPECT_EQ(plat::GdipAlloc(8), nullptr);
    auto matrix = std::make_unique<TGPMatrix>();
    EXPECT_TRUE(GdiplusUnitStarted());
    EXPECT_EQ(matrix->GetLastStatus(), Status::Ok);
}
