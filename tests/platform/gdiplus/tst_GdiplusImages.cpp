// Pictures in the GDI+ layer: decoding from streams and files, pixel formats and pixels,
// saving, rotation, drawing with image attributes, and texture brushes with their wrap modes.
#include "CpuTime.h"
#include "GdiplusScene.h"
#include "QtMessageGuard.h"
#include "TimeFactor.h"

#include <QBuffer>
#include <QTemporaryDir>

#include <chrono>
#include <cmath>
#include <functional>

using namespace gptest;
using namespace std::chrono_literals;

namespace {

// A 4x2 picture: left half red, right half blue, with one green pixel at (3, 1).
QByteArray PictureBytes(const char* format, bool alpha = false)
{
    // The alpha flag chooses more than one pixel's look: RGB32 has no alpha channel to save, and
    // the format test expects such files to load as 24 bits per pixel and the ARGB32 ones as 32.
    QImage image(4, 2, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    image.fill(qRgb(255, 0, 0));
    for (int y = 0; y < 2; ++y)
        for (int x = 2; x < 4; ++x)
            image.setPixel(x, y, qRgb(0, 0, 255));
    // Comes after the blue loop, which also covers (3, 1) and would paint the green over. One
    // pixel out of line with the two halves lets the tests tell rotation, mirroring and scaling
    // apart.
    image.setPixel(3, 1, qRgb(0, 255, 0));
    // One wholly transparent pixel at the corner, so the alpha channel carries something that an
    // opaque picture would not.
    if (alpha)
        image.setPixel(0, 0, qRgba(255, 0, 0, 0));
    QByteArray bytes;
    // The buffer writes straight into bytes, so the encoded file is there as soon as the save has
    // returned.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Copies the bytes into a new memory stream that the caller owns, and hands it over ready to be
// read from the first byte.
std::unique_ptr<IStream> StreamOf(const QByteArray& bytes)
{
    auto stream = CreateStreamOnHGlobal();
    stream->Write(bytes.constData(), static_cast<std::uint32_t>(bytes.size()));
    // Writing leaves the position behind the last byte; without going back to the start a decoder
    // would find nothing left to read.
    stream->Seek(0, STREAM_SEEK_SET, nullptr);
    return stream;
}

// The caller owns the picture and frees it with GdipDisposeImage. The stream ends with this
// function, so the picture must live on without it. A failed decode is recorded but does not stop
// the test, which is why some callers assert that the result is not null.
GpImage* Decode(const QByteArray& bytes)
{
    auto stream = StreamOf(bytes);
    GpImage* bitmap = nullptr;
    EXPECT_EQ(GdipCreateBitmapFromStream(stream.get(), &bitmap), GpStatus::Ok);
    return bitmap;
}

} // namespace

// Each row saves the small picture in one format and loads it back through a stream. The container
// format, the size and the pixel format must all survive, and two loads that must fail follow,
// each with its own status.
TEST(GdiplusImage, FormatsSizesAndPixelFormatsOfDecodedPictures)
{
    struct Row {
        const char* format;
        bool alpha;
        // The container the picture came from, which the loaded image must still report after
        // decoding.
        GUID raw;
        int pixelFormat;
    } rows[] = {
        { "PNG", false, gdip::ImageFormatPNG, gdip::PixelFormat24bppRGB },
        { "PNG", true, gdip::ImageFormatPNG, gdip::PixelFormat32bppARGB },
        { "BMP", false, gdip::ImageFormatBMP, gdip::PixelFormat24bppRGB },
        { "JPEG", false, gdip::ImageFormatJPEG, gdip::PixelFormat24bppRGB },
        { "ICO", true, gdip::ImageFormatIcon, gdip::PixelFormat32bppARGB },
    };
    for (const Row& r : rows) {
        auto stream = StreamOf(PictureBytes(r.format, r.alpha));
        GpImage* image = nullptr;
        // An assertion, since every query after it in this round needs a real image.
        ASSERT_EQ(GdipLoadImageFromStream(stream.get(), &image), GpStatus::Ok) << r.format;
        GUID raw;
        GdipGetImageRawFormat(image, &raw);
        EXPECT_TRUE(raw == r.raw) << r.format;
        std::uint32_t w = 0, h = 0;
        GdipGetImageWidth(image, &w);
        GdipGetImageHeight(image, &h);
        EXPECT_EQ(w, 4u);
        EXPECT_EQ(h, 2u);
        int pf = 0;
        GdipGetImagePixelFormat(image, &pf);
        EXPECT_EQ(pf, r.pixelFormat) << r.format << r.alpha;
        GdipDisposeImage(image);
    }
    auto junk = StreamOf("not a picture at all");
    // Starts as a pointer that is neither null nor valid, so the null check below proves that a
    // failed load clears the caller's variable and does not merely leave it alone.
    GpImage* image = reinterpret_cast<GpImage*>(1);
    EXPECT_EQ(GdipLoadImageFromStream(junk.get(), &image), GpStatus::UnknownImageFormat);
    EXPECT_EQ(image, nullptr);
    const std::u16string missing = W("/nonexistent/picture.png");
    // A missing file has a status of its own, apart from the one for bytes that are no picture.
    EXPECT_EQ(GdipLoadImageFromFile(missing.c_str(), &image), GpStatus::FileNotFound);
}

// Bitmaps made from nothing, one per pixel format: the format number must describe itself rightly,
// and reading and writing single pixels must follow what the format can hold.
TEST(GdiplusImage, MadeBitmapsPixelsAndIndexedFormats)
{
    struct Row {
        int format;
        int depth;
        bool indexed, alpha;
    } rows[] = {
        { gdip::PixelFormat32bppARGB, 32, false, true },
        { gdip::PixelFormat32bppRGB, 32, false, false },
        { gdip::PixelFormat24bppRGB, 24, false, false },
        { gdip::PixelFormat8bppIndexed, 8, true, false },
    };
    for (const Row& r : rows) {
        GpImage* bmp = nullptr;
        // With no pixel memory passed in and a stride of 0, the library provides the 5 x 3 pixels
        // itself.
        ASSERT_EQ(GdipCreateBitmapFromScan0(5, 3, 0, r.format, nullptr, &bmp), GpStatus::Ok);
        int pf = 0;
        GdipGetImagePixelFormat(bmp, &pf);
        // The format number carries its own description: bits 8 to 15 hold the depth, bit 16 marks
        // a palette and bit 18 an alpha channel. For 32bppARGB, 0x26200A, the shift and mask give
        // 0x20, which is 32, with bit 18 set and bit 16 clear.
        EXPECT_EQ((pf >> 8) & 0xFF, r.depth);
        EXPECT_EQ((pf & 0x10000) != 0, r.indexed);
        EXPECT_EQ((pf & 0x40000) != 0, r.alpha);
        GUID raw;
        GdipGetImageRawFormat(bmp, &raw);
        EXPECT_TRUE(raw == gdip::ImageFormatMemoryBMP);
        const GpStatus set = GdipBitmapSetPixel(bmp, 1, 1, 0x80FF8040);
        // Pixels of an indexed bitmap are palette indices, so setting a colour is refused there,
        // while reading one as a colour still works.
        EXPECT_EQ(set, r.indexed ? GpStatus::InvalidParameter : GpStatus::Ok);
        ARGB got = 0;
        ASSERT_EQ(GdipBitmapGetPixel(bmp, 1, 1, &got), GpStatus::Ok);
        // Only a format with alpha can give back the half-transparent colour unchanged; the others
        // have no place for the 0x80, so their value is not compared.
        if (r.alpha) {
            EXPECT_EQ(got, 0x80FF8040u);
        }
        // Columns run from 0 to 4, so x = 5 is the first one outside.
        EXPECT_EQ(GdipBitmapGetPixel(bmp, 5, 0, &got), GpStatus::InvalidParameter);
        GdipDisposeImage(bmp);
    }
}

// One picture goes through saving, turning, shrinking to a thumbnail and conversion to a device
// bitmap. The steps share the same bitmap, and the rotation changes it in place, so their order
// matters.
TEST(GdiplusImage, SaveToStreamRotateThumbnailAndDeviceBitmap)
{
    GpImage* bmp = Decode(PictureBytes("PNG"));
    ASSERT_NE(bmp, nullptr);
    auto out = CreateStreamOnHGlobal();
    ASSERT_EQ(GdipSaveImageToStream(bmp, out.get(), &gdip::EncoderBMP, nullptr), GpStatus::Ok);
    // An identifier that belongs to no encoder. The refused save is aimed at the same stream, and
    // the reload below shows that the bitmap saved before it can still be read.
    const GUID unknown { 1, 2, 3, {} };
    EXPECT_EQ(GdipSaveImageToStream(bmp, out.get(), &unknown, nullptr), GpStatus::UnknownImageFormat);
    out->Seek(0, STREAM_SEEK_SET, nullptr);
    GpImage* again = nullptr;
    ASSERT_EQ(GdipLoadImageFromStream(out.get(), &again), GpStatus::Ok);
    GUID raw;
    GdipGetImageRawFormat(again, &raw);
    // The picture was decoded from PNG; reporting BMP now shows that the format comes from the
    // bytes loaded, not from the picture's past.
    EXPECT_TRUE(raw == gdip::ImageFormatBMP);
    GdipDisposeImage(again);

    // A quarter turn clockwise makes the 4 x 2 picture 2 x 4. A pixel (x, y) moves to (height - 1
    // - y, x), so (3, 1) lands at (2 - 1 - 1, 3) = (0, 3).
    ASSERT_EQ(GdipImageRotateFlip(bmp, GpRotateFlipType::Rotate90FlipNone), GpStatus::Ok);
    std::uint32_t w = 0;
    GdipGetImageWidth(bmp, &w);
    EXPECT_EQ(w, 2u);
    ARGB c = 0;
    GdipBitmapGetPixel(bmp, 0, 3, &c); // the green pixel at (3, 1) turns to (0, 3)
    EXPECT_EQ(c, 0xFF00FF00u);

    GpImage* thumb = nullptr;
    ASSERT_EQ(GdipGetImageThumbnail(bmp, 8, 6, &thumb, nullptr, nullptr), GpStatus::Ok);
    GdipGetImageWidth(thumb, &w);
    EXPECT_EQ(w, 8u);
    GdipDisposeImage(thumb);
    // A callback that returns nonzero asks for the work to stop, and the call must report that
    // instead of success.
    EXPECT_EQ(GdipGetImageThumbnail(
                  bmp, 8, 6, &thumb, [](void*) -> BOOL { return 1; }, nullptr),
        GpStatus::Aborted);

    GpImage* clear = nullptr;
    // Nothing is painted into this bitmap, so it stays transparent and the colour passed to the
    // conversion below is all that can show.
    GdipCreateBitmapFromScan0(2, 2, 0, gdip::PixelFormat32bppARGB, nullptr, &clear);
    HBITMAP hbm = nullptr;
    ASSERT_EQ(GdipCreateHBITMAPFromBitmap(clear, &hbm, 0xFF336699), GpStatus::Ok);
    HDC mem = CreateCompatibleDC(nullptr);
    // The bitmap selected before is kept, because GDI wants it back in the context before the new
    // one may be deleted.
    HBITMAP old = SelectObject(mem, hbm);
    // The device bitmap has the background 0xFF336699 where the picture was transparent; GetPixel
    // returns it as a COLORREF, hence the comparison with RGB.
    EXPECT_EQ(GetPixel(mem, 1, 1), RGB(0x33, 0x66, 0x99));
    SelectObject(mem, old);
    DeleteObject(hbm);
    DeleteDC(mem);
    GdipDisposeImage(clear);
    GdipDisposeImage(bmp);
}

TEST(GdiplusImage, DrawingAtNaturalSizeAndIntoRectangles)
{
    GpImage* bmp = Decode(PictureBytes("PNG"));
    Scene s(40, 20);
    // Natural size at (1, 1) covers x from 1 to 4 and y from 1 to 2.
    ASSERT_EQ(GdipDrawImageI(s.g, bmp, 1, 1), GpStatus::Ok);
    ASSERT_EQ(GdipDrawImageRectRect(
                  s.g, bmp, 10, 0, 8, 8, 2, 0, 2, 2, GpUnit::UnitPixel, nullptr, nullptr, nullptr),
        GpStatus::Ok);
    // A null picture is refused with a status and must not disturb what is already drawn.
    EXPECT_EQ(GdipDrawImageI(s.g, nullptr, 0, 0), GpStatus::InvalidParameter);
    // Disposed before any pixel is read, so the finished drawing must not need the picture any
    // more.
    GdipDisposeImage(bmp);
    // Surface pixels map back by subtracting (1, 1): this is the picture's red (0, 0), then (3, 1)
    // is its blue (2, 0), (4, 2) its green (3, 1), and (5, 1) lies just past the right edge on the
    // white ground.
    EXPECT_EQ(s.px(1, 1), 0xFFFF0000);
    EXPECT_EQ(s.px(3, 1), 0xFF0000FF);
    EXPECT_EQ(s.px(4, 2), 0xFF00FF00);
    EXPECT_EQ(s.px(5, 1), 0xFFFFFFFF);
    EXPECT_EQ(s.px(11, 1), 0xFF0000FF); // the right half, four times as large
    // Offset (6, 6) in the target divided by the scale of 4 gives 1 in each direction, so it shows
    // source pixel (2 + 1, 1), the green one. Enlarging may blend neighbours, hence the tolerance.
    EXPECT_TRUE(Near(s.px(16, 6), qRgb(0, 255, 0), 30));
}

// At its natural size a picture takes the room its resolution gives it on a 96-dpi surface.
TEST(GdiplusImage, NaturalSizeHonoursTheStatedResolution)
{
    struct Case {
        int dpi; // 0: the file states none
        // Pixels covered along each side: 30 x 96 / dpi. At 300 dpi that is 9.6, which must count
        // as 10; at 192 dpi it is 15.
        int drawn;
    };
    for (const Case k : { Case { 300, 10 }, Case { 192, 15 }, Case { 96, 30 }, Case { 0, 30 } }) {
        QImage picture(30, 30, QImage::Format_RGB32);
        picture.fill(qRgb(0, 0, 255));
        if (k.dpi) {
            // Qt keeps the resolution in whole dots per metre and an inch is 0.0254 m, so 300 dpi
            // becomes 11811 and 96 dpi becomes 3780, a hair above 96.
            picture.setDotsPerMeterX(static_cast<int>(std::lround(k.dpi / 0.0254)));
            picture.setDotsPerMeterY(static_cast<int>(std::lround(k.dpi / 0.0254)));
        }
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        GpImage* image = Decode(bytes);
        Scene s(40, 40);
        ASSERT_EQ(GdipDrawImageI(s.g, image, 0, 0), GpStatus::Ok);
        GdipDisposeImage(image);
        int wide = 0, high = 0;
        for (int i = 0; i < 40; ++i) {
            // White is fully blue as well, so the red value has to tell the picture from the
            // ground. An edge pixel covered six tenths would keep a red near 102 and still count,
            // which is how 9.6 gives 10.
            wide += qBlue(s.px(i, 0)) > 128 && qRed(s.px(i, 0)) < 128;
            high += qBlue(s.px(0, i)) > 128 && qRed(s.px(0, i)) < 128;
        }
        EXPECT_EQ(wide, k.drawn) << k.dpi << " dpi";
        EXPECT_EQ(high, k.drawn) << k.dpi << " dpi";
    }
}

// Each row sets up one adjustment, draws the picture through it and looks at the red pixel. Gamma,
// colour profiles and cloning are checked afterwards on a palette, without any drawing.
TEST(GdiplusImageAttributes, PerPixelAdjustments)
{
    // Colours multiply this matrix as row vectors with channels from 0 to 1. The diagonal of -1
    // and the 1 in the last row give 1 - value for each colour channel, so red (1, 0, 0) becomes
    // cyan (0, 1, 1).
    GpColorMatrix invert;
    for (int i = 0; i < 3; ++i) {
        invert.m[i][i] = -1;
        invert.m[4][i] = 1;
    }
    // Alpha passes through unchanged; inverted, it would make the opaque picture vanish.
    invert.m[3][3] = 1;
    invert.m[4][4] = 1;
    // The old colour comes first, the new one second: exact red turns into cyan.
    const GpColorMap remap { 0xFFFF0000, 0xFF00FFFF };
    struct Row {
        const char* name;
        std::function<void(GpImageAttributes*)> setup;
        QRgb redPixel; // what the red pixel becomes
    } rows[] = {
        { "colour key",
            [](GpImageAttributes* a) {
                // The key is a range per channel: red from F0 to FF, green and blue from 00 to 10.
                // The picture's pure red falls inside, turns transparent and lets the white
                // surface through.
                EXPECT_EQ(GdipSetImageAttributesColorKeys(
                              a, GpColorAdjustType::ColorAdjustTypeDefault, -1, 0xFFF00000, 0xFFFF1010),
                    GpStatus::Ok);
            },
            qRgb(255, 255, 255) },
        { "colour matrix",
            [&](GpImageAttributes* a) {
                EXPECT_EQ(GdipSetImageAttributesColorMatrix(a, GpColorAdjustType::ColorAdjustTypeDefault, -1,
                              &invert, nullptr, GpColorMatrixFlags::ColorMatrixFlagsDefault),
                    GpStatus::Ok);
            },
            qRgb(0, 255, 255) },
        { "remap",
            [&](GpImageAttributes* a) {
                // Set for the bitmap category, the one that drawing a picture uses, while the
                // other rows set the default category and rely on pictures falling back to it.
                EXPECT_EQ(GdipSetImageAttributesRemapTable(
                              a, GpColorAdjustType::ColorAdjustTypeBitmap, -1, 1, &remap),
                    GpStatus::Ok);
            },
            qRgb(0, 255, 255) },
        { "threshold",
            [](GpImageAttributes* a) {
                // Channels above one half go to full and those below go to zero, so pure red is
                // already at its end values and stays red.
                EXPECT_EQ(
                    GdipSetImageAttributesThreshold(a, GpColorAdjustType::ColorAdjustTypeDefault, -1, 0.5f),
                    GpStatus::Ok);
            },
            qRgb(255, 0, 0) },
        { "output channel cyan",
            [](GpImageAttributes* a) {
                // Red contains no cyan, as 255 - 255 = 0, so its place on the cyan separation is
                // empty and shows white.
                EXPECT_EQ(GdipSetImageAttributesOutputChannel(a, GpColorAdjustType::ColorAdjustTypeDefault,
                              -1, GpColorChannelFlags::ColorChannelFlagsC),
                    GpStatus::Ok);
            },
            qRgb(255, 255, 255) },
        { "no operation wins",
            [&](GpImageAttributes* a) {
                GdipSetImageAttributesColorMatrix(a, GpColorAdjustType::ColorAdjustTypeDefault, -1, &invert,
                    nullptr, GpColorMatrixFlags::ColorMatrixFlagsDefault);
                // The inverting matrix stays set but is passed over while this switch is on, so
                // red comes out unchanged.
                GdipSetImageAttributesNoOp(a, GpColorAdjustType::ColorAdjustTypeDefault, -1);
            },
            qRgb(255, 0, 0) },
        { "bitmap category hides the default one",
            [&](GpImageAttributes* a) {
                GdipSetImageAttributesColorMatrix(a, GpColorAdjustType::ColorAdjustTypeDefault, -1, &invert,
                    nullptr, GpColorMatrixFlags::ColorMatrixFlagsDefault);
                // Resetting the bitmap category gives it settings of its own, namely none.
                // Pictures then no longer fall back to the default category, and its matrix has no
                // effect.
                GdipSetImageAttributesToIdentity(a, GpColorAdjustType::ColorAdjustTypeBitmap);
            },
            qRgb(255, 0, 0) },
    };
    for (const Row& r : rows) {
        // A new picture and new attributes for each row, so no adjustment can carry over into the
        // next.
        GpImage* bmp = Decode(PictureBytes("PNG"));
        GpImageAttributes* attributes = nullptr;
        ASSERT_EQ(GdipCreateImageAttributes(&attributes), GpStatus::Ok);
        r.setup(attributes);
        Scene s(10, 4);
        // Source and target are both 4 x 2, so no scaling blends the colours and surface pixel (0,
        // 0) is exactly the picture's own.
        ASSERT_EQ(GdipDrawImageRectRect(
                      s.g, bmp, 0, 0, 4, 2, 0, 0, 4, 2, GpUnit::UnitPixel, attributes, nullptr, nullptr),
            GpStatus::Ok);
        EXPECT_EQ(s.px(0, 0), r.redPixel) << r.name;
        GdipDisposeImageAttributes(attributes);
        GdipDisposeImage(bmp);
    }
    GpImageAttributes* a = nullptr;
    GdipCreateImageAttributes(&a);
    // A gamma must be above zero, and the category named Any is not one that settings can be
    // stored under.
    EXPECT_EQ(GdipSetImageAttributesGamma(a, GpColorAdjustType::ColorAdjustTypeDefault, -1, 0),
        GpStatus::InvalidParameter);
    EXPECT_EQ(GdipSetImageAttributesGamma(a, GpColorAdjustType::ColorAdjustTypeAny, -1, 1),
        GpStatus::InvalidParameter);
    GdipSetImageAttributesGamma(a, GpColorAdjustType::ColorAdjustTypeDefault, -1, 2.0f);
    GpColorPalette palette;
    palette.Count = 1;
    palette.Entries[0] = 0xFF808080;
    // Gamma was set for the default category only, so asking for the bitmap category also checks
    // the fallback. The entry is rewritten in place: 0x80 is 128, and 255 x (128/255)^2 is about
    // 64, or 0x40, with the alpha kept.
    ASSERT_EQ(GdipGetImageAttributesAdjustedPalette(a, &palette, GpColorAdjustType::ColorAdjustTypeBitmap),
        GpStatus::Ok);
    EXPECT_EQ(palette.Entries[0], 0xFF404040u); // (128/255)^2
    const std::u16string profile = W("profile.icc");
    EXPECT_EQ(GdipSetImageAttributesOutputChannelColorProfile(
                  a, GpColorAdjustType::ColorAdjustTypeDefault, -1, profile.c_str()),
        GpStatus::NotImplemented);
    GpImageAttributes* copy = nullptr;
    ASSERT_EQ(GdipCloneImageAttributes(a, &copy), GpStatus::Ok);
    // The call above has overwritten the entry, so it goes back to the starting grey; otherwise
    // the gamma would be applied to 0x40 and the comparison would fail.
    palette.Entries[0] = 0xFF808080;
    GdipGetImageAttributesAdjustedPalette(copy, &palette, GpColorAdjustType::ColorAdjustTypeDefault);
    EXPECT_EQ(palette.Entries[0], 0xFF404040u);
    GdipDisposeImageAttributes(copy);
    GdipDisposeImageAttributes(a);
}

// Each mode fills an area three tiles wide and two high, so the samples fall in the first tile and
// in its neighbours to the right and below.
TEST(GdiplusTexture, WrapModesTileFlipAndClamp)
{
    // Texture: the 4x2 picture; painted over 12x4 from the origin.
    struct Row {
        GpWrapMode mode;
        // The first and last pixel of the second tile across, and the lower row of the second tile
        // down. Plain tiling maps x = 4 to 0 (red) and x = 7 to 3 (blue); a horizontal flip swaps
        // the two. Column 0 is red in both picture rows, so at0x3 is red with or without a
        // vertical flip.
        QRgb at4x0, at7x0, at0x3;
    } rows[] = {
        { GpWrapMode::WrapModeTile, 0xFFFF0000, 0xFF0000FF, 0xFFFF0000 },
        { GpWrapMode::WrapModeTileFlipX, 0xFF0000FF, 0xFFFF0000, 0xFFFF0000 },
        { GpWrapMode::WrapModeTileFlipY, 0xFFFF0000, 0xFF0000FF, 0xFFFF0000 },
        { GpWrapMode::WrapModeClamp, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF },
    };
    for (const Row& r : rows) {
        GpImage* bmp = Decode(PictureBytes("PNG"));
        GpBrush* brush = nullptr;
        ASSERT_EQ(GdipCreateTexture(bmp, r.mode, &brush), GpStatus::Ok);
        GpWrapMode back;
        GdipGetTextureWrapMode(brush, &back);
        EXPECT_EQ(back, r.mode);
        Scene s(12, 4, false);
        ASSERT_EQ(GdipFillRectangle(s.g, brush, 0, 0, 12, 4), GpStatus::Ok);
        // Inside the first tile every mode agrees, clamping included, which paints nothing beyond
        // it.
        EXPECT_EQ(s.px(0, 0), 0xFFFF0000) << static_cast<int>(r.mode);
        EXPECT_EQ(s.px(4, 0), r.at4x0) << static_cast<int>(r.mode);
        EXPECT_EQ(s.px(7, 0), r.at7x0) << static_cast<int>(r.mode);
        EXPECT_EQ(s.px(0, 3), r.at0x3) << static_cast<int>(r.mode);
        GdipDeleteBrush(brush);
        GdipDisposeImage(bmp);
    }
    GpImage* bmp = Decode(PictureBytes("PNG"));
    GpBrush* part = nullptr;
    // The texture is cut to the right 2 x 2 pixels, and the width of the image read back below
    // confirms the cut.
    EXPECT_EQ(GdipCreateTexture2I(bmp, GpWrapMode::WrapModeTile, 2, 0, 2, 2, &part), GpStatus::Ok);
    GpImage* image = nullptr;
    ASSERT_EQ(GdipGetTextureImage(part, &image), GpStatus::Ok);
    std::uint32_t w = 0;
    GdipGetImageWidth(image, &w);
    EXPECT_EQ(w, 2u);
    // The image handed out by the brush belongs to the caller and is freed apart from the brush.
    GdipDisposeImage(image);
    GdipDeleteBrush(part);
    // Starting at 3 and 4 wide, the part would reach 7 in a picture 4 wide. The status for this is
    // OutOfMemory, although no memory has run out.
    EXPECT_EQ(GdipCreateTexture2I(bmp, GpWrapMode::WrapModeTile, 3, 0, 4, 2, &part), GpStatus::OutOfMemory);
    GdipDisposeImage(bmp);
}

// Drawing on a surface made from a bitmap must change that bitmap's own pixels and leave the rest
// transparent.
TEST(GdiplusImage, SurfaceOnABitmapPaintsIntoIt)
{
    GpImage* bmp = nullptr;
    GdipCreateBitmapFromScan0(10, 10, 0, gdip::PixelFormat32bppARGB, nullptr, &bmp);
    GpGraphics* g = nullptr;
    ASSERT_EQ(GdipGetImageGraphicsContext(bmp, &g), GpStatus::Ok);
    GpBrush* brush = nullptr;
    GdipCreateSolidFill(0xFF00FF00, &brush);
    GdipFillRectangle(g, brush, 2, 2, 3, 3);
    GdipDeleteBrush(brush);
    // The surface is closed before the pixels are read and before its bitmap is disposed.
    GdipDeleteGraphics(g);
    ARGB c = 0;
    // The fill covers 2 to 4 in both directions, so (3, 3) lies inside and (6, 6) outside, where
    // alpha must still be 0.
    GdipBitmapGetPixel(bmp, 3, 3, &c);
    EXPECT_EQ(c, 0xFF00FF00u);
    GdipBitmapGetPixel(bmp, 6, 6, &c);
    EXPECT_EQ(c >> 24, 0u);
    GdipDisposeImage(bmp);
    GpImage* indexed = nullptr;
    GdipCreateBitmapFromScan0(4, 4, 0, gdip::PixelFormat8bppIndexed, nullptr, &indexed);
    // A palette bitmap cannot be painted on, and the refusal again comes as OutOfMemory.
    EXPECT_EQ(GdipGetImageGraphicsContext(indexed, &g), GpStatus::OutOfMemory);
    GdipDisposeImage(indexed);
}

// A header is a few bytes; the picture it claims can be gigabytes. Claims above 4096 x 4096 pixels
// are refused before any pixel is made, so such a file costs no time however often it is drawn
// (its processor time is the measure: the wall clock's stretches with the machine's load).
TEST(GdiplusImage, PicturesClaimingMoreThanTheBudgetAreRefusedAtOnce)
{
    // Takes the file by value and overwrites its stated width and height, lowest byte first,
    // leaving the pixel data as small as it was. A width of 4097, or 0x1001, becomes the bytes 01
    // 10 00 00 in a four-byte field.
    const auto withSize
        = [](QByteArray bytes, int widthAt, int heightAt, int width, int height, int fieldBytes) {
              for (int i = 0; i < fieldBytes; ++i) {
                  bytes[widthAt + i] = static_cast<char>((width >> (8 * i)) & 0xFF);
                  bytes[heightAt + i] = static_cast<char>((height >> (8 * i)) & 0xFF);
              }
              return bytes;
          };
    static const char gif[] = "GIF89a\x02\x00\x02\x00\x80\x00\x00\xff\x00\x00\x00\x00\x00"
                              "\x21\xf9\x04\x00\x0a\x00\x00\x00\x2c\x00\x00\x00\x00\x02\x00\x02"
                              "\x00\x00\x02\x02\x44\x01\x00\x3b";
    // The data contains zero bytes, so its length has to be given; the 1 taken off is the
    // terminator that the string literal adds.
    const QByteArray smallGif(gif, sizeof gif - 1);
    // The limit is 4096 x 4096 = 16,777,216 pixels. One more column is already refused, and 5 x
    // 4,000,004 = 20,000,020 shows that the area is weighed and not the longer side. The two
    // unchanged files prove that the patched sizes alone cause the refusals.
    struct Row {
        const char* what;
        QByteArray bytes;
        GpStatus status;
    } rows[] = {
        { "BMP as drawn", PictureBytes("BMP"), GpStatus::Ok },
        { "GIF as drawn", smallGif, GpStatus::Ok },
        { "BMP 5 x 4,000,004", withSize(PictureBytes("BMP"), 18, 22, 5, 4000004, 4), GpStatus::OutOfMemory },
        { "BMP 4097 x 4096", withSize(PictureBytes("BMP"), 18, 22, 4097, 4096, 4), GpStatus::OutOfMemory },
        // A GIF decodes to its logical screen, whatever its frames' sizes: measured by that.
        { "GIF screen 8458 x 3071", withSize(smallGif, 6, 8, 8458, 3071, 2), GpStatus::OutOfMemory },
    };
    const testenv::ScopedQtMessageAllowance allow(
        "exceeds the current allocation limit", "the GIF reader says why it stops");
    for (const Row& r : rows) {
        GpImage* image = nullptr;
        GpStatus status = GpStatus::Ok;
        // The measured time takes in making the stream, loading and disposing, and the process
        // clock also counts work done on other threads.
        const auto used = testenv::cpuTimeOf(
            [&] {
                auto stream = StreamOf(r.bytes);
                status = GdipLoadImageFromStream(stream.get(), &image);
                GdipDisposeImage(image);
            },
            testenv::CpuClock::Process);
        EXPECT_EQ(status, r.status) << r.what;
        // The image has been disposed by now, so the pointer may be compared with null but not
        // used.
        EXPECT_EQ(image != nullptr, r.status == GpStatus::Ok) << r.what;
        EXPECT_LT(used, 300ms * testenv::timeFactor()) << r.what << ": the refusal's CPU time";
    }
}

// An animation's frames in time: the count, and the chosen one decoded as it shows over the
// frames before it (here a 2 x 2 frame whose data gives only its first pixel, red, the rest
// black; then a red pixel at (1, 1)).
TEST(GdiplusImage, AnimationFramesAreCountedAndSelected)
{
    static const char gif[] = "GIF89a\x02\x00\x02\x00\x80\x00\x00\xff\x00\x00\x00\x00\x00"
                              "\x21\xf9\x04\x00\x0a\x00\x00\x00\x2c\x00\x00\x00\x00\x02\x00\x02"
                              "\x00\x00\x02\x02\x44\x01\x00"
                              "\x21\xf9\x04\x00\x14\x00\x00\x00\x2c\x01\x00\x01\x00\x01\x00\x01"
                              "\x00\x00\x02\x02\x44\x01\x00\x3b";
    GpImage* image = Decode(QByteArray(gif, sizeof gif - 1));
    ASSERT_NE(image, nullptr);
    const GUID time {};
    std::uint32_t count = 0;
    ASSERT_EQ(GdipImageGetFrameCount(image, &time, &count), GpStatus::Ok);
    EXPECT_EQ(count, 2u);
    ARGB at = 0;
    ASSERT_EQ(GdipBitmapGetPixel(image, 1, 1, &at), GpStatus::Ok);
    EXPECT_EQ(at, 0xFF000000u) << "the first frame at first";
    ASSERT_EQ(GdipImageSelectActiveFrame(image, &time, 1), GpStatus::Ok);
    ASSERT_EQ(GdipBitmapGetPixel(image, 1, 1, &at), GpStatus::Ok);
    EXPECT_EQ(at, 0xFFFF0000u);
    // The second frame covers only (1, 1), so the red at (0, 0) must come from the frame beneath
    // it.
    ASSERT_EQ(GdipBitmapGetPixel(image, 0, 0, &at), GpStatus::Ok);
    EXPECT_EQ(at, 0xFFFF0000u);
    // Going back must show the first frame without the later one's red pixel left on it.
    ASSERT_EQ(GdipImageSelectActiveFrame(image, &time, 0), GpStatus::Ok);
    ASSERT_EQ(GdipBitmapGetPixel(image, 1, 1, &at), GpStatus::Ok);
    EXPECT_EQ(at, 0xFF000000u);
    // With two frames the last index is 1, so 2 is the first one refused.
    EXPECT_EQ(GdipImageSelectActiveFrame(image, &time, 2), GpStatus::InvalidParameter);
    EXPECT_EQ(GdipImageSelectActiveFrame(image, nullptr, 0), GpStatus::InvalidParameter);
    GdipDisposeImage(image);

    GpImage* still = Decode(PictureBytes("BMP"));
    ASSERT_NE(still, nullptr);
    ASSERT_EQ(GdipImageGetFrameCount(still, &time, &count), GpStatus::Ok);
    // A picture without animation counts as one frame, and choosing that frame is allowed.
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(GdipImageSelectActiveFrame(still, &time, 0), GpStatus::Ok);
    GdipDisposeImage(still);
}

namespace {

// A 24-bit bitmap file of 5 x 3 pixels: rows of 15 bytes padded to 16, 102 bytes in all.
QByteArray FiveByThreeBitmap()
{
    // With the 54 bytes of headers, the three padded rows of 16 bytes give the 102 that the test
    // asserts before it cuts the file.
    QImage image(5, 3, QImage::Format_RGB32);
    image.fill(qRgb(0, 128, 255));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

QByteArray IndexedBitmap()
{
    // One byte per pixel makes rows of 7 bytes padded to 8, so dropping 8 bytes from the end
    // removes exactly one row.
    QImage image(7, 2, QImage::Format_Indexed8);
    image.setColorTable({ qRgb(255, 0, 0), qRgb(0, 0, 255) });
    // The 1 is an index into the colour table, not a colour: every pixel is blue.
    image.fill(1);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

} // namespace

// A bitmap file whose pixel rows end before its header says they do is refused as damaged, by the
// size query and the decode alike, before any pixel is made: the image reader would make the
// picture at the stated size and leave what the file lacks as it found it in memory. Only the
// padding of the last row may be missing.
TEST(GdiplusImage, BitmapsCutShortAreRefusedAsDamaged)
{
    const QByteArray whole = FiveByThreeBitmap();
    // The cuts below are counted from this size: 101 bytes lack only the last padding byte, 100
    // also lack the last byte of pixel data, and 54 end where the pixels would begin.
    ASSERT_EQ(whole.size(), 102);
    const QByteArray indexed = IndexedBitmap();
    struct Row {
        const char* what;
        QByteArray bytes;
        GpStatus status;
    } rows[] = {
        { "whole", whole, GpStatus::Ok },
        { "the last row's padding missing", whole.left(101), GpStatus::Ok },
        { "a byte of the last row missing", whole.left(100), GpStatus::InvalidParameter },
        { "its headers alone", whole.left(54), GpStatus::InvalidParameter },
        { "indexed, whole", indexed, GpStatus::Ok },
        { "indexed, a row missing", indexed.left(indexed.size() - 8), GpStatus::InvalidParameter },
        // Kept fuzzer finds: an old-style header claiming 2573 x 2586, and 7,012,354 x 2 in 71 bytes.
        { "27 bytes claiming 2573 x 2586",
            QByteArray("BMF\0\0\0bmp\0(\0\0\0\x89PNG\r\n\x1a\n\1\0\x18\0p", 27), GpStatus::InvalidParameter },
        { "71 bytes claiming 7012354 x 2",
            QByteArray(
                "BMF\0\0\0\0\0\0\0006\0\0\0(\0\0\0\2\0k\0\2\0\0\0\1\0\x18\0\0\0\0\0\x10\0\2\0\x13\x0b\0."
                "\0\x13\x0b\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0Z\0\0\0Z\0\0\0\xff\0\xff\0\0\0\0",
                71),
            GpStatus::InvalidParameter },
    };
    const testenv::ScopedQtMessageAllowance seek(
        "QBuffer::seek: Invalid pos", "Qt's BMP reader seeks past the end of a damaged file");
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // Read before the size query and the decode, so the difference below covers both: a
        // refused file makes no image at all, and a good one makes one, by the decode.
        const std::uint64_t made = ImagePixelsMade();
        GpImageHeader header;
        EXPECT_EQ(ReadImageHeader(r.bytes.constData(), static_cast<std::size_t>(r.bytes.size()), &header),
            r.status);
        auto stream = StreamOf(r.bytes);
        GpImage* image = nullptr;
        EXPECT_EQ(GdipLoadImageFromStream(stream.get(), &image), r.status);
        EXPECT_EQ(image != nullptr, r.status == GpStatus::Ok);
        EXPECT_EQ(ImagePixelsMade() - made, r.status == GpStatus::Ok ? 1u : 0u);
        if (image) {
            std::uint32_t width = 0;
            GdipGetImageWidth(image, &width);
            // The size query and the decoder must agree on what the file holds.
            EXPECT_EQ(width, header.width);
        }
        GdipDisposeImage(image);
    }
}

// A GIF decodes to its logical screen: that is its size and what the budget weighs, by the size
// query as by the decode, however small its frames. A screen that states no side takes it from
// the first frame's reach.
TEST(GdiplusImage, GifsAreSizedByTheirLogicalScreen)
{
    // Builds a one-frame GIF from the sizes given while the image data stays the same few bytes,
    // so a row can claim a large screen or frame at no cost.
    const auto gif = [](int screenW, int screenH, int left, int top, int w, int h) {
        QByteArray b("GIF89a");
        // Each number takes two bytes, the low one first: 2100, or 0x0834, is written as 34 08.
        for (int v : { screenW, screenH })
            b += static_cast<char>(v & 0xFF), b += static_cast<char>(v >> 8);
        // The length is passed because the bytes include zeros, at which a plain string would end.
        b += QByteArray("\x80\x00\x00\xFF\x00\x00\x00\x00\x00", 9);
        b += QByteArray("\x21\xF9\x04\x00\x0A\x00\x00\x00\x2C", 9);
        for (int v : { left, top, w, h })
            b += static_cast<char>(v & 0xFF), b += static_cast<char>(v >> 8);
        return b + QByteArray("\x00\x02\x02\x44\x01\x00\x3B", 7);
    };
    struct Row {
        const char* what;
        QByteArray bytes;
        GpStatus status;
        // What both queries must report. For the screen of no size it is the frame's far corner, 3
        // + 2 by 4 + 2; the refused row leaves it empty, as the loop moves on before comparing.
        QSize size;
    } rows[] = {
        // The reader's size query answers 1 x 1 here, the screen being more than ten times the frame.
        { "screen 2100 x 2000, frame 1 x 1", gif(2100, 2000, 0, 0, 1, 1), GpStatus::Ok, { 2100, 2000 } },
        { "screen 300 x 200, frame 2 x 2 at (7, 5)", gif(300, 200, 7, 5, 2, 2), GpStatus::Ok, { 300, 200 } },
        { "screen of no size, frame 2 x 2 at (3, 4)", gif(0, 0, 3, 4, 2, 2), GpStatus::Ok, { 5, 6 } },
        { "screen 4097 x 4096, frame 1 x 1", gif(4097, 4096, 0, 0, 1, 1), GpStatus::OutOfMemory, {} },
    };
    const testenv::ScopedQtMessageAllowance budget(
        "exceeds the current allocation limit", "the GIF reader says why it stops");
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        GpImageHeader header;
        ASSERT_EQ(ReadImageHeader(r.bytes.constData(), static_cast<std::size_t>(r.bytes.size()), &header),
            r.status);
        auto stream = StreamOf(r.bytes);
        GpImage* image = nullptr;
        ASSERT_EQ(GdipLoadImageFromStream(stream.get(), &image), r.status);
        if (r.status != GpStatus::Ok)
            continue;
        EXPECT_EQ(QSize(static_cast<int>(header.width), static_cast<int>(header.height)), r.size);
        std::uint32_t width = 0, height = 0;
        GdipGetImageWidth(image, &width);
        GdipGetImageHeight(image, &height);
        EXPECT_EQ(QSize(static_cast<int>(width), static_cast<int>(height)), r.size) << "as decoded";
        GdipDisposeImage(image);
    }
}

// A decoded picture drawn keeps its pixels as drawn at that size: drawn again there it makes no
// image and shows the same; drawn at another size, or once its pixels changed, it is made anew.
TEST(GdiplusImage, DecodedPicturesKeepWhatTheyDrewAtEachSize)
{
    // All rows draw this one image in turn, so each depends on what the earlier ones left kept;
    // reordering them changes the expected counts.
    GpImage* image = Decode(PictureBytes("PNG"));
    ASSERT_NE(image, nullptr);
    struct Row {
        const char* what;
        QRect target;
        // Runs ahead of the drawing. The row that changes a pixel uses it to make the kept 40 x 20
        // drawing out of date, so that size has to be made once more.
        std::function<void()> before;
        // How many images the draw call may make: 1 for a size not kept yet, 0 when kept or
        // decoded pixels serve.
        std::uint64_t images;
        // At 40 x 20 each picture pixel is 10 wide and high, so (3, 1) covers 30 to 39 by 10 to 19
        // and (35, 15) is its middle. After the pixel change the sample is (2, 2), inside the
        // newly green (0, 0).
        QPoint green; // a pixel of the green one at (3, 1), in the target
        bool mirrored = false; // drawn left to right reversed, into the target moved to x < 0
    } rows[] = {
        { "at 40 x 20", { 0, 0, 40, 20 }, [] {}, 1, { 35, 15 } },
        { "again at 40 x 20", { 0, 0, 40, 20 }, [] {}, 0, { 35, 15 } },
        { "moved, at 40 x 20", { 10, 10, 40, 20 }, [] {}, 0, { 45, 25 } },
        { "at 8 x 4", { 0, 0, 8, 4 }, [] {}, 1, { 7, 3 } },
        { "at its own size, drawn as decoded", { 0, 0, 4, 2 }, [] {}, 0, { 3, 1 } },
        { "after a pixel changed", { 0, 0, 40, 20 },
            [&] { EXPECT_EQ(GdipBitmapSetPixel(image, 0, 0, 0xFF00FF00u), GpStatus::Ok); }, 1, { 2, 2 } },
        { "mirrored, at 40 x 20, from its pixels as they are", { 0, 0, 40, 20 }, [] {}, 0, { 4, 15 }, true },
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        r.before();
        Scene scene(60, 40, false);
        // Mirroring turns x into -x, so the picture drawn from -40 to 0 lands on 0 to 40 of the
        // surface, inside the same target as the unmirrored rows.
        if (r.mirrored)
            GdipScaleWorldTransform(scene.g, -1, 1, GpMatrixOrder::MatrixOrderPrepend);
        // Taken after the pixel change and the making of the scene, so that only the drawing
        // itself is counted.
        const std::uint64_t made = ImagePixelsMade();
        EXPECT_EQ(GdipDrawImageRect(scene.g, image, static_cast<REAL>(r.mirrored ? -40 : r.target.x()),
                      static_cast<REAL>(r.target.y()), static_cast<REAL>(r.target.width()),
                      static_cast<REAL>(r.target.height())),
            GpStatus::Ok);
        EXPECT_EQ(ImagePixelsMade() - made, r.images);
        const QImage& drawn = scene.finish();
        EXPECT_EQ(drawn.pixel(r.green), qRgb(0, 255, 0));
        // The lower left corner is checked for red, not the upper one, which one row turns green.
        // For the target at 40 x 20 these points are (0, 19) and (39, 0).
        const QPoint left = r.target.topLeft() + QPoint(0, r.target.height() - 1),
                     right = r.target.topRight();
        // In the mirrored row the corners change sides: red is looked for at the lower right and
        // blue near the upper left.
        EXPECT_EQ(drawn.pixel(r.mirrored ? right + QPoint(0, r.target.height() - 1) : left), qRgb(255, 0, 0));
        EXPECT_EQ(drawn.pixel(r.mirrored ? r.target.topLeft() + QPoint(0, 1) : right), qRgb(0, 0, 255));
        // The column just past the target must still be white, so a kept drawing put back does not
        // spill over its edge.
        EXPECT_EQ(drawn.pixel(r.target.right() + 1, r.target.top()), qRgb(255, 255, 255)) << "outside";
    }
    GdipDisposeImage(image);
}
