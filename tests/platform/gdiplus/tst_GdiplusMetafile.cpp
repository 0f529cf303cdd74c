// Metafile pictures: the same small scene as a placeable Windows metafile and as an enhanced
// metafile, loaded as GDI+ images and drawn at two sizes, compared with the scene drawn by hand;
// unknown records are passed over and damaged files draw what comes before the damage.
#include "CpuTime.h"
#include "GdiplusScene.h"
#include "MetafileBytes.h"
#include "TestEnv.h"
#include "TimeFactor.h"
#include "fuzz/MetafileFuzz.h"

#include "platform/gdiplus/GpObjects.h"
#include "platform/gdiplus/Metafile.h"

#include <array>
#include <chrono>
#include <filesystem>
#include <functional>

using namespace gptest;
using namespace mftest;

namespace {

const QColor kRed(255, 0, 0), kBlue(0, 0, 255), kGreen(0, 192, 0), kMagenta(255, 0, 255);

QByteArray Utf16(const QString& text)
{
    Le le;
    for (QChar c : text)
        le.u16(c.unicode());
    return le.b;
}

// The scene's records, one entry a record, so that a test can damage one of them. Indices:
// 0-3 red rectangle, 4-6 blue triangle, 7-9 green ellipse, 10-13 magenta line, 14-17 text, 18 bitmap.
QList<QByteArray> EmfScene()
{
    QList<QByteArray> r;
    r << EmfRecord(39, Le().u32(1).u32(0).u32(0x0000FF).u32(0).b) << EmfRecord(37, Le().u32(1).b)
      << EmfRecord(37, Le().u32(0x80000008).b) << EmfRecord(43, Le().rect(4, 4, 20, 16).b);
    r << EmfRecord(39, Le().u32(2).u32(0).u32(0xFF0000).u32(0).b) << EmfRecord(37, Le().u32(2).b)
      << EmfRecord(86, Le().rect(24, 4, 44, 20).u32(3).u16(24).u16(4).u16(44).u16(4).u16(34).u16(20).b);
    r << EmfRecord(39, Le().u32(3).u32(0).u32(0x00C000).u32(0).b) << EmfRecord(37, Le().u32(3).b)
      << EmfRecord(42, Le().rect(4, 22, 20, 36).b);
    r << EmfRecord(38, Le().u32(4).u32(0).u32(3).u32(0).u32(0xFF00FF).b) << EmfRecord(37, Le().u32(4).b)
      << EmfRecord(27, Le().u32(4).u32(42).b) << EmfRecord(54, Le().u32(30).u32(46).b);
    Le font;
    font.u32(5).u32(static_cast<std::uint32_t>(-12)).u32(0).u32(0).u32(0).u32(400).u32(0).u32(0);
    font.bytes(QByteArray(64, '\0'));
    Le text;
    text.rect(24, 24, 40, 38)
        .u32(1)
        .f32(1)
        .f32(1)
        .u32(24)
        .u32(24)
        .u32(2)
        .u32(76)
        .u32(0)
        .rect(0, 0, 0, 0)
        .u32(0);
    text.bytes(Utf16("Hi"));
    r << EmfRecord(18, Le().u32(1).b) << EmfRecord(82, font.b) << EmfRecord(37, Le().u32(5).b)
      << EmfRecord(84, text.b);
    Le dib;
    dib.rect(38, 38, 46, 46).u32(38).u32(38).u32(0).u32(0).u32(2).u32(2).u32(80).u32(40).u32(120).u32(16);
    dib.u32(0).u32(0x00CC0020).u32(8).u32(8).bytes(DibInfo()).bytes(DibBits());
    r << EmfRecord(81, dib.b);
    return r;
}

QList<QByteArray> WmfScene()
{
    QList<QByteArray> r;
    // Objects take the lowest free slot: red 0, hollow pen 1, blue 2, green 3, magenta pen 4, font 5.
    r << WmfRecord(0x02FC, { 0, 0x00FF, 0, 0 }) << WmfRecord(0x012D, { 0 })
      << WmfRecord(0x02FA, { 5, 0, 0, 0, 0 }) << WmfRecord(0x012D, { 1 })
      << WmfRecord(0x041B, { 16, 20, 4, 4 });
    r << WmfRecord(0x02FC, { 0, 0, 0xFF, 0 }) << WmfRecord(0x012D, { 2 })
      << WmfRecord(0x0324, { 3, 24, 4, 44, 4, 34, 20 });
    r << WmfRecord(0x02FC, { 0, 0xC000, 0, 0 }) << WmfRecord(0x012D, { 3 })
      << WmfRecord(0x0418, { 36, 20, 22, 4 });
    r << WmfRecord(0x02FA, { 0, 3, 0, 0x00FF, 0xFF }) << WmfRecord(0x012D, { 4 })
      << WmfRecord(0x0214, { 42, 4 }) << WmfRecord(0x0213, { 46, 30 });
    r << WmfRecord(0x0102, { 1 })
      << WmfRecord(0x02FB, { 0xFFF4, 0, 0, 0, 400, 0, 0, 0, 0 }, QByteArray(32, '\0'))
      << WmfRecord(0x012D, { 5 }) << WmfRecord(0x0A32, { 24, 24, 2, 0 }, "Hi");
    r << WmfRecord(0x0F43, { 0x0020, 0x00CC, 0, 2, 2, 0, 0, 8, 8, 38, 38 }, DibInfo() + DibBits());
    return r;
}

QImage Dib()
{
    QImage image(2, 2, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(255, 0, 0));
    image.setPixel(1, 0, qRgb(0, 255, 0));
    image.setPixel(0, 1, qRgb(0, 0, 255));
    image.setPixel(1, 1, qRgb(255, 255, 255));
    return image;
}

// The scene drawn by hand, logical units mapped onto the target.
void DrawByHand(QPainter& p, const QRectF& target)
{
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    QTransform t = QTransform::fromTranslate(target.x(), target.y());
    t.scale(target.width() / 48, target.height() / 48);
    p.setTransform(t);
    p.setPen(Qt::NoPen);
    p.setBrush(kRed);
    p.drawRect(QRectF(4, 4, 16, 12));
    p.setBrush(kBlue);
    p.drawPolygon(QPolygonF({ QPointF(24, 4), QPointF(44, 4), QPointF(34, 20) }));
    p.setBrush(kGreen);
    p.drawEllipse(QRectF(4, 22, 16, 14));
    p.setPen(QPen(kMagenta, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(4, 42), QPointF(30, 46));
    QFont font;
    font.setPixelSize(12);
    font.setWeight(QFont::Normal);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(QPointF(24, 24 + QFontMetricsF(font).ascent()), "Hi");
    p.drawImage(QRectF(38, 38, 8, 8), Dib(), QRectF(0, 0, 2, 2));
}

QImage Reference(QSize size, const QRectF& target)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    DrawByHand(p, target);
    return image;
}

// Through the layer: decoded from a stream, drawn scaled into the target on a white surface.
QImage ThroughImage(const QByteArray& bytes, QSize size, const QRectF& target, GUID* format = nullptr)
{
    auto stream = CreateStreamOnHGlobal();
    stream->Write(bytes.constData(), static_cast<std::uint32_t>(bytes.size()));
    stream->Seek(0, STREAM_SEEK_SET, nullptr);
    GpImage* image = nullptr;
    EXPECT_EQ(GdipLoadImageFromStream(stream.get(), &image), GpStatus::Ok);
    if (!image)
        return {};
    if (format)
        GdipGetImageRawFormat(image, format);
    Scene scene(size.width(), size.height());
    EXPECT_EQ(GdipDrawImageRect(scene.g, image, static_cast<REAL>(target.x()), static_cast<REAL>(target.y()),
                  static_cast<REAL>(target.width()), static_cast<REAL>(target.height())),
        GpStatus::Ok);
    GdipDisposeImage(image);
    return scene.finish().copy();
}

// Pixels that differ by more than an anti-aliased edge may.
int Differing(const QImage& a, const QImage& b)
{
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            count += !Near(a.pixel(x, y), b.pixel(x, y), 48);
    return count;
}

// The scene's parts where the picture puts them: logical point mapped onto the target.
QRgb At(const QImage& image, const QRectF& target, QPointF logical)
{
    return image.pixel(static_cast<int>(target.x() + logical.x() * target.width() / 48),
        static_cast<int>(target.y() + logical.y() * target.height() / 48));
}

int DarkPixels(const QImage& image, const QRectF& target, const QRectF& logical)
{
    int count = 0;
    for (double y = logical.top(); y < logical.bottom(); y += 0.5)
        for (double x = logical.left(); x < logical.right(); x += 0.5)
            count += qGray(At(image, target, QPointF(x, y))) < 100;
    return count;
}

// The scene as EMF+ records, one entry a record: a colour-filled rectangle, a polygon with a brush
// object, a colour-filled ellipse, a line with a pen object (round ends), text with a font object
// and a 2 x 2 bitmap object drawn into 8 x 8.
QList<QByteArray> PlusScene(bool dual)
{
    QList<QByteArray> r { PlusHeader(dual) };
    Le rect;
    RectF(rect.u32(0xFFFF0000).u32(1), 4, 4, 16, 12);
    r << PlusRecord(0x400A, 0x8000, rect.b);
    r << PlusSolidBrush(0, 0xFF0000FF)
      << PlusRecord(0x400C, 0, Le().u32(0).u32(3).f32(24).f32(4).f32(44).f32(4).f32(34).f32(20).b);
    Le ellipse;
    RectF(ellipse.u32(0xFF00C000), 4, 22, 16, 14);
    r << PlusRecord(0x400E, 0x8000, ellipse.b);
    // Pen: flags (start cap, end cap, join), unit, width, the three values, then its brush.
    r << PlusObject(2, 2,
        Le().u32(0).u32(0x0E).u32(2).f32(3).u32(2).u32(2).u32(2).u32(0xDBC01002).u32(0).u32(0xFFFF00FF).b)
      << PlusRecord(0x400D, 2, Le().u32(2).f32(4).f32(42).f32(30).f32(46).b);
    // Font: em size, unit (pixel), style, reserved, name length (none: the default face).
    r << PlusObject(6, 3, Le().f32(12).u32(2).u32(0).u32(0).u32(0).b);
    Le text;
    RectF(text.u32(0xFF000000).u32(0xFFFFFFFF).u32(2), 24, 24, 0, 0).u16('H').u16('i');
    r << PlusRecord(0x401C, 0x8000 | 3, text.b);
    // Bitmap: width, height, stride, 32-bit ARGB, pixel data; rows from the top.
    Le bitmap;
    bitmap.u32(1).u32(2).u32(2).u32(8).u32(0x0026200A).u32(0);
    bitmap.u32(0xFFFF0000).u32(0xFF00FF00).u32(0xFF0000FF).u32(0xFFFFFFFF);
    r << PlusObject(5, 4, bitmap.b);
    Le draw;
    RectF(RectF(draw.u32(0xFFFFFFFF).u32(2), 0, 0, 2, 2), 38, 38, 8, 8);
    r << PlusRecord(0x401A, 4, draw.b);
    return r;
}

// An EMF+ only picture, or a dual one whose plain records draw something else (a black square over
// everything), so that a player of the plain part is told apart.
QByteArray PlusFile(bool dual)
{
    QList<QByteArray> records { PlusComment(PlusScene(dual)) };
    if (dual) {
        records << EmfRecord(37, Le().u32(0x80000004).b) << EmfRecord(37, Le().u32(0x80000008).b)
                << EmfRecord(43, Le().rect(0, 0, 48, 48).b);
    }
    records << PlusComment({ PlusRecord(0x4002, 0) });
    return Emf(records);
}

struct Target {
    QSize size;
    QRectF rect;
};
const Target kTargets[]
    = { { QSize(48, 48), QRectF(0, 0, 48, 48) }, { QSize(110, 80), QRectF(6, 4, 96, 72) } };

} // namespace

TEST(GdiplusMetafile, BothKindsDrawTheSceneAsDrawnByHandAtTwoSizes)
{
    struct Row {
        const char* name;
        QByteArray bytes;
        GUID format;
    };
    const Row rows[] = { { "emf", Emf(EmfScene()), gdip::ImageFormatEMF },
        { "wmf", Wmf(WmfScene()), gdip::ImageFormatWMF } };
    for (const Row& row : rows) {
        for (const Target& t : kTargets) {
            SCOPED_TRACE(std::string(row.name) + " at " + std::to_string(t.rect.width()));
            GUID format {};
            const QImage drawn = ThroughImage(row.bytes, t.size, t.rect, &format);
            ASSERT_FALSE(drawn.isNull());
            EXPECT_TRUE(format == row.format);
            const QImage expected = Reference(t.size, t.rect);
            EXPECT_LE(Differing(drawn, expected), t.size.width() * t.size.height() / 100);
            EXPECT_TRUE(Near(At(drawn, t.rect, { 12, 10 }), kRed.rgb(), 4));
            EXPECT_TRUE(Near(At(drawn, t.rect, { 34, 9 }), kBlue.rgb(), 4));
            EXPECT_TRUE(Near(At(drawn, t.rect, { 12, 29 }), kGreen.rgb(), 4));
            EXPECT_TRUE(Near(At(drawn, t.rect, { 17, 44 }), kMagenta.rgb(), 40));
            EXPECT_TRUE(Near(At(drawn, t.rect, { 39, 39 }), qRgb(255, 0, 0), 40));
            EXPECT_TRUE(Near(At(drawn, t.rect, { 45, 45 }), qRgb(255, 255, 255), 40));
            EXPECT_TRUE(Near(At(drawn, t.rect, { 39, 45 }), qRgb(0, 0, 255), 40));
            EXPECT_GT(DarkPixels(drawn, t.rect, QRectF(24, 24, 14, 12)), 4); // the text's ink
            EXPECT_TRUE(Near(At(drawn, t.rect, { 22, 20 }), qRgb(255, 255, 255), 4)); // nothing between
        }
    }
}

TEST(GdiplusMetafile, EmfPlusOnlyAndDualFilesDrawTheSceneFromTheirEmfPlusRecords)
{
    for (bool dual : { false, true }) {
        for (const Target& t : kTargets) {
            SCOPED_TRACE(std::string(dual ? "dual" : "EMF+ only") + " at " + std::to_string(t.rect.width()));
            const QImage drawn = ThroughImage(PlusFile(dual), t.size, t.rect);
            ASSERT_FALSE(drawn.isNull());
            EXPECT_LE(Differing(drawn, Reference(t.size, t.rect)), t.size.width() * t.size.height() / 100);
            EXPECT_TRUE(Near(At(drawn, t.rect, { 12, 10 }), kRed.rgb(), 4));
            EXPECT_TRUE(Near(At(drawn, t.rect, { 34, 9 }), kBlue.rgb(), 4));
            EXPECT_TRUE(Near(At(drawn, t.rect, { 12, 29 }), kGreen.rgb(), 4));
            EXPECT_TRUE(Near(At(drawn, t.rect, { 17, 44 }), kMagenta.rgb(), 40));
            EXPECT_TRUE(Near(At(drawn, t.rect, { 39, 39 }), qRgb(255, 0, 0), 40));
            EXPECT_TRUE(Near(At(drawn, t.rect, { 45, 45 }), qRgb(255, 255, 255), 40));
            EXPECT_TRUE(Near(At(drawn, t.rect, { 39, 45 }), qRgb(0, 0, 255), 40));
            EXPECT_GT(DarkPixels(drawn, t.rect, QRectF(24, 24, 14, 12)), 4);
            EXPECT_TRUE(Near(At(drawn, t.rect, { 22, 20 }), qRgb(255, 255, 255), 4));
        }
    }
}

// EMF+ transforms, clips, paths, regions and units, and when the plain records draw. Each case fills
// red; the probes say where red must and must not be.
TEST(GdiplusMetafile, EmfPlusTransformsClipsPathsAndRegionsPlaceTheFill)
{
    auto fill = [](float x, float y, float w, float h) {
        Le le;
        RectF(le.u32(0xFFFF0000).u32(1), x, y, w, h);
        return PlusRecord(0x400A, 0x8000, le.b);
    };
    auto clipRect = [](int mode, float x, float y, float w, float h) {
        Le le;
        RectF(le, x, y, w, h);
        return PlusRecord(0x4032, mode << 8, le.b);
    };
    // Paths: point count, flags, points, types (start, line, line and close).
    const QByteArray triangle = PlusObject(
        3, 1, Le().u32(3).u32(0).f32(0).f32(0).f32(48).f32(0).f32(0).f32(48).u16(0x0100).u16(0x81).b);
    const QByteArray square = PlusObject(3, 2,
        Le().u32(4)
            .u32(0x4000)
            .u16(0)
            .u16(0)
            .u16(24)
            .u16(0)
            .u16(24)
            .u16(24)
            .u16(0)
            .u16(24)
            .u16(0x0100)
            .u16(0x8101)
            .b);
    Le regionRect;
    RectF(regionRect.u32(1).u32(0x10000000), 0, 0, 24, 48);
    // A region of two rectangles combined by type (1 intersect ... 5 complement), filled in red.
    auto combinedRegion = [](int type, std::array<float, 4> left, std::array<float, 4> right) {
        Le le;
        le.u32(2).u32(static_cast<std::uint32_t>(type));
        RectF(le.u32(0x10000000), left[0], left[1], left[2], left[3]);
        RectF(le.u32(0x10000000), right[0], right[1], right[2], right[3]);
        return QList<QByteArray> { PlusObject(4, 5, le.b),
            PlusRecord(0x4013, 0x8000 | 5, Le().u32(0xFFFF0000).b) };
    };
    const QByteArray redBrushPlain = EmfRecord(39, Le().u32(1).u32(0).u32(0x0000FF).u32(0).b);
    struct Row {
        const char* name;
        QList<QByteArray> plus; // after the header
        QList<QByteArray> plain; // plain records after the comment
        QPoint red, white;
    };
    const Row rows[] = {
        { "translated", { PlusRecord(0x402D, 0, Le().f32(24).f32(0).b), fill(0, 0, 10, 10) }, {}, { 29, 5 },
            { 5, 5 } },
        { "scaled before the translation",
            { PlusRecord(0x402D, 0, Le().f32(24).f32(0).b), PlusRecord(0x402E, 0, Le().f32(2).f32(2).b),
                fill(0, 0, 10, 10) },
            {}, { 42, 18 }, { 5, 5 } },
        { "scaled after the translation",
            { PlusRecord(0x402D, 0, Le().f32(12).f32(0).b), PlusRecord(0x402E, 0x2000, Le().f32(2).f32(2).b),
                fill(0, 0, 10, 10) },
            {}, { 30, 10 }, { 10, 10 } },
        { "page in millimetres", { PlusRecord(0x4030, 6, Le().f32(1).b), fill(0, 0, 5, 5) }, {}, { 9, 9 },
            { 30, 30 } },
        { "clip intersected", { clipRect(1, 0, 0, 24, 48), fill(0, 0, 48, 48) }, {}, { 12, 24 }, { 36, 24 } },
        { "clip excluded", { clipRect(4, 0, 0, 24, 48), fill(0, 0, 48, 48) }, {}, { 36, 24 }, { 12, 24 } },
        { "clip replaced", { clipRect(1, 0, 0, 24, 48), clipRect(0, 24, 0, 24, 48), fill(0, 0, 48, 48) }, {},
            { 36, 24 }, { 12, 24 } },
        { "clip united", { clipRect(1, 0, 0, 24, 24), clipRect(2, 24, 24, 24, 24), fill(0, 0, 48, 48) }, {},
            { 36, 36 }, { 12, 36 } },
        { "clip exclusive or", { clipRect(1, 0, 0, 36, 48), clipRect(3, 12, 0, 36, 48), fill(0, 0, 48, 48) },
            {}, { 42, 24 }, { 24, 24 } },
        { "clip complemented", { clipRect(1, 0, 0, 24, 48), clipRect(5, 0, 0, 48, 48), fill(0, 0, 48, 48) },
            {}, { 36, 24 }, { 12, 24 } },
        { "region of an exclusive or", combinedRegion(3, { 0, 0, 36, 48 }, { 12, 0, 36, 48 }), {}, { 42, 24 },
            { 24, 24 } },
        { "region of a difference", combinedRegion(4, { 0, 0, 48, 48 }, { 24, 0, 24, 48 }), {}, { 12, 24 },
            { 36, 24 } },
        { "region of a complement", combinedRegion(5, { 0, 0, 24, 48 }, { 0, 0, 48, 48 }), {}, { 36, 24 },
            { 12, 24 } },
        { "restore lifts the clip",
            { PlusRecord(0x4025, 0, Le().u32(7).b), clipRect(1, 0, 0, 24, 48),
                PlusRecord(0x4026, 0, Le().u32(7).b), fill(0, 0, 48, 48) },
            {}, { 36, 24 }, { -1, -1 } },
        { "filled path", { triangle, PlusRecord(0x4014, 0x8000 | 1, Le().u32(0xFFFF0000).b) }, {}, { 8, 8 },
            { 40, 40 } },
        { "clip to a path", { square, PlusRecord(0x4033, 2, {}), fill(0, 0, 48, 48) }, {}, { 12, 12 },
            { 36, 36 } },
        { "filled region",
            { PlusObject(4, 5, regionRect.b), PlusRecord(0x4013, 0x8000 | 5, Le().u32(0xFFFF0000).b) }, {},
            { 12, 24 }, { 36, 24 } },
        { "unknown record passed over", { PlusRecord(0x40EE, 0, Le().u32(1).u32(2).b), fill(0, 0, 48, 48) },
            {}, { 24, 24 }, { -1, -1 } },
        { "plain records after GetDC draw", { PlusRecord(0x4004, 0) },
            { redBrushPlain, EmfRecord(37, Le().u32(1).b), EmfRecord(37, Le().u32(0x80000008).b),
                EmfRecord(43, Le().rect(0, 0, 24, 48).b) },
            { 12, 24 }, { 36, 24 } },
        { "plain records without GetDC do not", { fill(24, 0, 24, 48) },
            { redBrushPlain, EmfRecord(37, Le().u32(1).b), EmfRecord(43, Le().rect(0, 0, 24, 48).b) },
            { 36, 24 }, { 12, 24 } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QList<QByteArray> plus { PlusHeader() };
        plus += row.plus;
        QList<QByteArray> records { PlusComment(plus) };
        records += row.plain;
        QImage drawn(48, 48, QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::white);
        {
            QPainter p(&drawn);
            PlayMetafile(p, Emf(records), QRectF(0, 0, 48, 48));
        }
        EXPECT_TRUE(Near(drawn.pixel(row.red), kRed.rgb(), 4));
        if (row.white.x() >= 0) {
            EXPECT_TRUE(Near(drawn.pixel(row.white), qRgb(255, 255, 255), 4));
        }
    }
}

TEST(GdiplusMetafile, NaturalSizeComesFromTheHeader)
{
    std::uint32_t width = 0, height = 0;
    for (const QByteArray& bytes : { Emf(EmfScene()), Wmf(WmfScene()) }) {
        MetafileInfo info;
        ASSERT_TRUE(ReadMetafileInfo(bytes, info));
        EXPECT_EQ(info.size, QSize(48, 48));
        auto stream = CreateStreamOnHGlobal();
        stream->Write(bytes.constData(), static_cast<std::uint32_t>(bytes.size()));
        stream->Seek(0, STREAM_SEEK_SET, nullptr);
        GpImage* image = nullptr;
        ASSERT_EQ(GdipLoadImageFromStream(stream.get(), &image), GpStatus::Ok);
        GdipGetImageWidth(image, &width);
        GdipGetImageHeight(image, &height);
        EXPECT_EQ(width, 48u);
        EXPECT_EQ(height, 48u);
        GdipDisposeImage(image);
    }
    MetafileInfo info;
    EXPECT_FALSE(ReadMetafileInfo(Emf(EmfScene()).left(60), info)); // the header cut short
}

TEST(GdiplusMetafile, UnknownRecordsArePassedOver)
{
    QList<QByteArray> emf = EmfScene();
    emf.insert(0, EmfRecord(0x7777, Le().u32(1).u32(2).b));
    emf.insert(10, EmfRecord(70, Le().u32(4).u32(0x12345678).b)); // a comment
    QList<QByteArray> wmf = WmfScene();
    wmf.insert(0, WmfRecord(0x0999, { 1, 2 }));
    wmf.insert(9, WmfRecord(0x0626, { 15, 4, 1, 2 })); // an escape
    for (const QByteArray& bytes : { Emf(emf), Wmf(wmf) }) {
        const Target& t = kTargets[1];
        const QImage drawn = ThroughImage(bytes, t.size, t.rect);
        EXPECT_LE(Differing(drawn, Reference(t.size, t.rect)), t.size.width() * t.size.height() / 100);
        EXPECT_TRUE(Near(At(drawn, t.rect, { 12, 29 }), kGreen.rgb(), 4));
    }
}

TEST(GdiplusMetafile, DamagedFilesDrawWhatTheyCan)
{
    // Which of red rectangle, blue triangle and green ellipse stay drawn after the damage; the
    // triangle is record 6 of the enhanced file and 7 of the other.
    struct Row {
        const char* name;
        std::function<void(QList<QByteArray>&, int triangle, bool enhanced)> damage;
        bool truncate; // the file ends half way into the triangle's record
        bool red, blue, green;
    };
    auto setU32 = [](QByteArray& record, int at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            record[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    const Row rows[] = {
        { "truncated_record", [](QList<QByteArray>&, int, bool) {}, true, true, false, false },
        { "size_zero", [&](QList<QByteArray>& r, int i, bool e) { setU32(r[i], e ? 4 : 0, 0); }, false, true,
            false, false },
        { "size_past_end", [&](QList<QByteArray>& r, int i, bool e) { setU32(r[i], e ? 4 : 0, 0x7FFFFFF0u); },
            false, true, false, false },
        { "huge_count",
            [&](QList<QByteArray>& r, int i, bool e) {
                if (e)
                    setU32(r[i], 24, 0x7FFFFFFFu);
                else
                    r[i] = WmfRecord(0x0324, { 0x7FFF, 24, 4, 44, 4, 34, 20 });
            },
            false, true, false, true },
        { "object_index_out_of_range",
            [](QList<QByteArray>& r, int i, bool e) {
                // The blue brush goes to a slot past the table or its selection misses: red stays.
                if (e) {
                    r[i - 2] = EmfRecord(39, Le().u32(60000).u32(0).u32(0xFF0000).u32(0).b);
                    r[i - 1] = EmfRecord(37, Le().u32(60000).b);
                } else {
                    r[i - 1] = WmfRecord(0x012D, { 9999 });
                }
            },
            false, true, false, true },
    };
    for (const Row& row : rows) {
        for (bool enhanced : { true, false }) {
            SCOPED_TRACE(std::string(row.name) + (enhanced ? " emf" : " wmf"));
            QList<QByteArray> records = enhanced ? EmfScene() : WmfScene();
            const int triangle = enhanced ? 6 : 7;
            row.damage(records, triangle, enhanced);
            QByteArray bytes = enhanced ? Emf(records) : Wmf(records);
            if (row.truncate) {
                qsizetype keep = enhanced ? 88 : 40;
                for (int i = 0; i < triangle; ++i)
                    keep += records[i].size();
                bytes = bytes.left(keep + records[triangle].size() / 2);
            }
            QImage drawn(48, 48, QImage::Format_ARGB32_Premultiplied);
            drawn.fill(Qt::white);
            {
                QPainter p(&drawn);
                PlayMetafile(p, bytes, QRectF(0, 0, 48, 48));
            }
            const QRectF t(0, 0, 48, 48);
            EXPECT_EQ(Near(At(drawn, t, { 12, 10 }), kRed.rgb(), 4), row.red);
            const QRgb third = At(drawn, t, { 34, 9 });
            EXPECT_EQ(Near(third, kBlue.rgb(), 4), row.blue);
            if (std::string(row.name) == "object_index_out_of_range") {
                EXPECT_TRUE(Near(third, kRed.rgb(), 4)); // drawn with the brush still selected
            }
            EXPECT_EQ(Near(At(drawn, t, { 12, 29 }), kGreen.rgb(), 4), row.green);
        }
    }
}

// The fuzzer's seeds (the scene damaged in each way a file can be) and the inputs that once
// troubled it, replayed: each finishes without a fault.
TEST(GdiplusMetafile, FuzzSeedsAndRegressionsPlayWithoutFault)
{
    const std::string here = std::getenv("TESSALY_SOURCE_DIR")
        ? std::string(std::getenv("TESSALY_SOURCE_DIR")) + "/tests/platform/gdiplus"
        : std::filesystem::path(__FILE__).parent_path().string();
    int replayed = 0;
    for (const char* folder : { "/fuzz/corpus/fuzz_metafile", "/fuzz_regressions/fuzz_metafile" }) {
        if (!std::filesystem::exists(here + folder))
            continue;
        for (const auto& entry : std::filesystem::directory_iterator(here + folder)) {
            SCOPED_TRACE(entry.path().filename().string());
            const std::string bytes = testenv::readFile(entry.path().string());
            FuzzMetafile(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
            ++replayed;
        }
    }
    EXPECT_GE(replayed, 14) << "seeds not found under " << here;
}

std::string Here()
{
    const char* source = std::getenv("TESSALY_SOURCE_DIR");
    return source ? std::string(source) + "/tests/platform/gdiplus"
                  : std::filesystem::path(__FILE__).parent_path().string();
}

// A picture of 2000 x 1500 mm written by Inkscape (about 7560 x 5670 pixels, over the decoded
// picture budget): its natural size is reported and it is drawn from its records at any size,
// as its drawing shows; only its raster copy is smaller.
TEST(GdiplusMetafile, LargeFrameFromAnotherWriterDrawsScaled)
{
    const std::string file = testenv::readFile(Here() + "/data/large_frame.emf");
    ASSERT_FALSE(file.empty());
    const QByteArray bytes = QByteArray::fromStdString(file);
    MetafileInfo info;
    ASSERT_TRUE(ReadMetafileInfo(bytes, info));
    EXPECT_NEAR(info.size.width(), 2000 * 96 / 25.4, 5); // the frame counts its last 0.01 mm
    EXPECT_NEAR(info.size.height(), 1500 * 96 / 25.4, 5);
    auto stream = CreateStreamOnHGlobal();
    stream->Write(bytes.constData(), static_cast<std::uint32_t>(bytes.size()));
    stream->Seek(0, STREAM_SEEK_SET, nullptr);
    GpImage* image = nullptr;
    ASSERT_EQ(GdipLoadImageFromStream(stream.get(), &image), GpStatus::Ok);
    std::uint32_t width = 0, height = 0;
    GdipGetImageWidth(image, &width);
    GdipGetImageHeight(image, &height);
    EXPECT_EQ(QSize(static_cast<int>(width), static_cast<int>(height)), info.size);
    // Drawn whole at 200 x 150 and as its left half at 100 x 150 (through the raster copy).
    const QSize size(200, 150);
    Scene scene(size.width(), size.height());
    EXPECT_EQ(GdipDrawImageRect(scene.g, image, 0, 0, 200, 150), GpStatus::Ok);
    const QImage drawn = scene.finish().copy();
    Scene half(100, 150);
    EXPECT_EQ(GdipDrawImageRectRect(half.g, image, 0, 0, 100, 150, 0, 0, static_cast<REAL>(width) / 2,
                  static_cast<REAL>(height), GpUnit::UnitPixel, nullptr, nullptr, nullptr),
        GpStatus::Ok);
    const QImage left = half.finish().copy();
    GdipDisposeImage(image);
    // The drawing of the file's source, one unit a tenth of a pixel.
    QImage expected(size, QImage::Format_ARGB32_Premultiplied);
    expected.fill(Qt::white);
    {
        QPainter p(&expected);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(0.1, 0.1);
        p.fillRect(QRectF(100, 100, 800, 500), kRed);
        p.setPen(Qt::NoPen);
        p.setBrush(kBlue);
        p.drawEllipse(QPointF(1500, 1100), 400, 300);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(kGreen, 40, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p.drawRect(QRectF(1100, 100, 800, 500));
    }
    EXPECT_LE(Differing(drawn, expected), size.width() * size.height() / 50);
    EXPECT_TRUE(Near(drawn.pixel(50, 35), kRed.rgb(), 4));
    EXPECT_TRUE(Near(drawn.pixel(150, 110), kBlue.rgb(), 4));
    EXPECT_TRUE(Near(drawn.pixel(110, 35), kGreen.rgb(), 40));
    EXPECT_TRUE(Near(drawn.pixel(150, 35), qRgb(255, 255, 255), 4));
    EXPECT_LE(Differing(left, expected.copy(0, 0, 100, 150)), 100 * 150 / 25);
    EXPECT_TRUE(Near(left.pixel(50, 35), kRed.rgb(), 8));
}

// Pens millions of pixels wide with miter joins, dashed, on a pie, and arcs of ellipses millions of
// pixels tall in a path, solid and dashed: each once took seconds for one paint. Both plays of the
// harness (two targets) take well under a second of CPU.
TEST(GdiplusMetafile, SlowInputsDrawWithinABound)
{
    const std::string here = std::getenv("TESSALY_SOURCE_DIR")
        ? std::string(std::getenv("TESSALY_SOURCE_DIR")) + "/tests/platform/gdiplus"
        : std::filesystem::path(__FILE__).parent_path().string();
    for (const char* name :
        { "emf_wide_dashed_miter_pen_pie.emf", "emf_wide_dashed_miter_pen_scaled_world.emf",
            "wmf_wide_dashed_miter_pen_pie.wmf", "wmf_window_ext_180x1_wide_dashed_pen_pie.wmf",
            "emf_huge_arc_in_path_clipped.emf", "emf_huge_dashed_arc_in_path.emf" }) {
        SCOPED_TRACE(name);
        const std::string bytes = testenv::readFile(here + "/fuzz_regressions/fuzz_metafile/" + name);
        ASSERT_FALSE(bytes.empty());
        const std::chrono::duration<double> took = testenv::cpuTimeOf(
            [&] { FuzzMetafile(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()); },
            testenv::CpuClock::Process);
        EXPECT_LT(took.count(), 1.0 * testenv::timeFactor()) << "s of CPU";
    }
}

// A pen bounded for the stroker's sake still covers what the wide pen covers: a short line, solid or
// dashed (its first dash), with a pen far wider than the picture paints all of it; beyond the
// pen's reach the picture stays white.
TEST(GdiplusMetafile, BoundedWidePensCoverWhatTheyWouldCover)
{
    struct Row {
        const char* name;
        std::uint32_t style; // geometric, square caps, miter joins, and the dash style
        std::uint32_t width;
        QLine line;
        bool covered;
    };
    const Row rows[] = {
        { "solid", 0x00012100, 1000000, QLine(20, 24, 28, 24), true },
        { "dashed", 0x00012101, 1000000, QLine(20, 24, 28, 24), true },
        { "dash dot dot", 0x00012104, 3000000, QLine(20, 20, 26, 30), true },
        { "out of reach", 0x00012100, 60, QLine(-500, -200, -400, -200), false },
        // Far out and scaled down by the world transform: bounded to what a pen can be set to.
        { "widest", 0x00012100, 0xFFFFFFF6, QLine(-2000000000, 24000000, 2000000000, 24000000), true },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QList<QByteArray> records { EmfRecord(95,
                                              Le().u32(1)
                                                  .u32(0)
                                                  .u32(0)
                                                  .u32(0)
                                                  .u32(0)
                                                  .u32(row.style)
                                                  .u32(row.width)
                                                  .u32(0)
                                                  .u32(0x0000FF)
                                                  .u32(0)
                                                  .u32(0)
                                                  .b),
            EmfRecord(35,
                std::string(row.name) == "widest" ? Le().f32(1e-6f).f32(0).f32(0).f32(1e-6f).f32(0).f32(0).b
                                                  : Le().f32(1).f32(0).f32(0).f32(1).f32(0).f32(0).b),
            EmfRecord(37, Le().u32(1).b), EmfRecord(27, Le().u32(row.line.x1()).u32(row.line.y1()).b),
            EmfRecord(54, Le().u32(row.line.x2()).u32(row.line.y2()).b) };
        QImage drawn(48, 48, QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::white);
        {
            QPainter p(&drawn);
            PlayMetafile(p, Emf(records), QRectF(0, 0, 48, 48));
        }
        for (QPoint probe : { QPoint(0, 0), QPoint(47, 0), QPoint(0, 47), QPoint(47, 47), QPoint(24, 24) }) {
            EXPECT_TRUE(Near(drawn.pixel(probe), row.covered ? kRed.rgb() : qRgb(255, 255, 255), 4))
                << probe.x() << "," << probe.y();
        }
    }
}

// Shapes millions of pixels across are stroked only where they show (their whole outline once took
// the rasterizer seconds): a line through the picture, thick and hair-thin, and the top of a huge
// ellipse, drawn counter-clockwise from its right end to its left.
// Clipping to a sheared rectangle twice: the second cut, along edges that nearly coincide with the
// first, once gave an outline reaching far past the target, and the fill after it drew outside.
// Cutting again to the same rectangle draws what the first cut draws, and only inside the target.
TEST(GdiplusMetafile, ARepeatedShearedClipStaysInsideTheTarget)
{
    const auto sheared = [](int times) {
        QList<QByteArray> records { EmfRecord(17, Le().u32(8).b), EmfRecord(9, Le().u32(100).u32(100).b),
            EmfRecord(11, Le().u32(0x200030).u32(8).b) };
        for (int i = 0; i < times; ++i) {
            records << EmfRecord(35, Le().f32(1).f32(0.2f).f32(-0.2f).f32(1).f32(2).f32(1).b)
                    << EmfRecord(36, Le().f32(0.9f).f32(0).f32(0).f32(0.9f).f32(0).f32(0).u32(2).b)
                    << EmfRecord(30, Le().rect(5, 5, 90, 90).b);
        }
        records << EmfRecord(37, Le().u32(0x80000004).b) // black brush
                << EmfRecord(43, Le().rect(-1000, -1000, 1000, 1000).b);
        QImage drawn(40, 30, QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::white);
        {
            QPainter p(&drawn);
            PlayMetafile(p, Emf(records), QRectF(1, 2, 37, 25));
        }
        return drawn;
    };
    const QImage once = sheared(1), twice = sheared(2);
    int outside = 0, dark = 0;
    for (int y = 0; y < twice.height(); ++y)
        for (int x = 0; x < twice.width(); ++x) {
            outside += (x < 1 || x >= 38 || y < 2 || y >= 27) && twice.pixel(x, y) != qRgb(255, 255, 255);
            dark += qGray(once.pixel(x, y)) < 100;
        }
    EXPECT_EQ(outside, 0);
    EXPECT_GT(dark, 0); // the clip lets some of the fill through
    EXPECT_EQ(Differing(once, twice), 0);
}

TEST(GdiplusMetafile, HugeShapesAreStrokedWhereTheyShow)
{
    struct Row {
        const char* name;
        std::uint32_t style, width;
        QByteArray shape;
    };
    const Row rows[] = {
        { "thick line", 0x00012200, 6,
            EmfRecord(27, Le().u32(static_cast<std::uint32_t>(-3000000)).u32(24).b)
                + EmfRecord(54, Le().u32(3000000).u32(24).b) },
        { "hair line", 0, 0,
            EmfRecord(27, Le().u32(static_cast<std::uint32_t>(-3000000)).u32(24).b)
                + EmfRecord(54, Le().u32(3000000).u32(24).b) },
        { "arc", 0x00012200, 6,
            EmfRecord(45,
                Le().rect(-3000000, 24, 3000000, 6000024)
                    .u32(3000000)
                    .u32(24)
                    .u32(static_cast<std::uint32_t>(-3000000))
                    .u32(24)
                    .b) },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QByteArray pen = EmfRecord(95,
            Le().u32(1)
                .u32(0)
                .u32(0)
                .u32(0)
                .u32(0)
                .u32(row.style)
                .u32(row.width)
                .u32(0)
                .u32(0x0000FF)
                .u32(0)
                .u32(0)
                .b);
        QImage drawn(48, 48, QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::white);
        const std::chrono::duration<double> took = testenv::cpuTimeOf(
            [&] {
                QPainter p(&drawn);
                PlayMetafile(p, Emf({ pen, EmfRecord(37, Le().u32(1).b), row.shape }), QRectF(0, 0, 48, 48));
            },
            testenv::CpuClock::Process);
        EXPECT_LT(took.count(), 1.0 * testenv::timeFactor()) << "s of CPU";
        for (int x : { 2, 24, 45 }) {
            EXPECT_LT(qGreen(drawn.pixel(x, 24)), 160) << x; // the stroke's ink
            EXPECT_TRUE(Near(drawn.pixel(x, 10), qRgb(255, 255, 255), 4)) << x;
            EXPECT_TRUE(Near(drawn.pixel(x, 40), qRgb(255, 255, 255), 4)) << x;
        }
    }
}

TEST(GdiplusMetafile, MappingWorldTransformClipsAndPathsPlaceTheFill)
{
    // Each case fills with red and no outline; the probes say where red must and must not be.
    struct Row {
        const char* name;
        QList<QByteArray> records;
        QPoint red, white;
    };
    auto fx = [](float a, float b, float c, float d, float e, float f) {
        return Le().f32(a).f32(b).f32(c).f32(d).f32(e).f32(f).b;
    };
    const QByteArray whole = EmfRecord(43, Le().rect(0, 0, 48, 48).b);
    // Region data: header (size, type, one rectangle, data size, bounds), then the rectangle.
    auto clipRegion = [](int mode, int left, int top, int right, int bottom) {
        return EmfRecord(75,
            Le().u32(48)
                .u32(static_cast<std::uint32_t>(mode))
                .u32(32)
                .u32(1)
                .u32(1)
                .u32(16)
                .rect(left, top, right, bottom)
                .rect(left, top, right, bottom)
                .b);
    };
    const Row rows[] = {
        { "anisotropic window onto viewport",
            { EmfRecord(17, Le().u32(8).b), EmfRecord(9, Le().u32(100).u32(100).b),
                EmfRecord(11, Le().u32(48).u32(48).b), EmfRecord(43, Le().rect(50, 50, 100, 100).b) },
            { 36, 36 }, { 12, 12 } },
        { "isotropic keeps the aspect",
            { EmfRecord(17, Le().u32(7).b), EmfRecord(9, Le().u32(100).u32(50).b),
                EmfRecord(11, Le().u32(48).u32(48).b), EmfRecord(43, Le().rect(0, 0, 100, 50).b) },
            { 24, 12 }, { 24, 36 } },
        { "world transform",
            { EmfRecord(35, fx(1, 0, 0, 1, 24, 0)), EmfRecord(43, Le().rect(0, 0, 10, 10).b) }, { 29, 5 },
            { 5, 5 } },
        { "modified world transform",
            { EmfRecord(35, fx(1, 0, 0, 1, 24, 0)), EmfRecord(36, fx(2, 0, 0, 2, 0, 0) + Le().u32(2).b),
                EmfRecord(43, Le().rect(0, 0, 10, 10).b) },
            { 42, 18 }, { 5, 5 } },
        { "intersected clip", { EmfRecord(30, Le().rect(0, 0, 24, 48).b), whole }, { 12, 24 }, { 36, 24 } },
        { "region clip or",
            { EmfRecord(30, Le().rect(0, 0, 24, 24).b), clipRegion(2, 24, 24, 48, 48), whole }, { 36, 36 },
            { 12, 36 } },
        { "region clip exclusive or",
            { EmfRecord(30, Le().rect(0, 0, 36, 48).b), clipRegion(3, 12, 0, 48, 48), whole }, { 42, 24 },
            { 24, 24 } },
        { "region clip difference", { clipRegion(4, 0, 0, 24, 48), whole }, { 36, 24 }, { 12, 24 } },
        { "region clip copy",
            { EmfRecord(30, Le().rect(0, 0, 24, 48).b), clipRegion(5, 24, 0, 48, 48), whole }, { 36, 24 },
            { 12, 24 } },
        { "empty region copy lifts the clip",
            { EmfRecord(30, Le().rect(0, 0, 24, 48).b), EmfRecord(75, Le().u32(0).u32(5).b), whole },
            { 36, 24 }, { -1, -1 } },
        { "restore lifts the clip",
            { EmfRecord(33, {}), EmfRecord(30, Le().rect(0, 0, 24, 48).b),
                EmfRecord(34, Le().u32(0xFFFFFFFF).b), whole },
            { 36, 24 }, { -1, -1 } },
        { "filled path",
            { EmfRecord(59, {}), EmfRecord(27, Le().u32(0).u32(0).b), EmfRecord(54, Le().u32(48).u32(0).b),
                EmfRecord(54, Le().u32(0).u32(48).b), EmfRecord(61, {}), EmfRecord(60, {}),
                EmfRecord(62, Le().rect(0, 0, 48, 48).b) },
            { 8, 8 }, { 40, 40 } },
        { "polyline-to goes on with the figure of the path",
            { EmfRecord(59, {}), EmfRecord(27, Le().u32(0).u32(0).b), EmfRecord(54, Le().u32(48).u32(0).b),
                EmfRecord(6, Le().rect(0, 0, 48, 48).u32(1).u32(0).u32(48).b), EmfRecord(61, {}),
                EmfRecord(60, {}), EmfRecord(62, Le().rect(0, 0, 48, 48).b) },
            { 8, 8 }, { 40, 40 } },
        { "clip to a path",
            { EmfRecord(59, {}), EmfRecord(43, Le().rect(0, 0, 24, 24).b), EmfRecord(60, {}),
                EmfRecord(67, Le().u32(5).b), whole },
            { 12, 12 }, { 36, 36 } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QList<QByteArray> records { EmfRecord(39, Le().u32(1).u32(0).u32(0x0000FF).u32(0).b),
            EmfRecord(37, Le().u32(1).b), EmfRecord(37, Le().u32(0x80000008).b) };
        records += row.records;
        QImage drawn(48, 48, QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::white);
        {
            QPainter p(&drawn);
            PlayMetafile(p, Emf(records), QRectF(0, 0, 48, 48));
        }
        EXPECT_TRUE(Near(drawn.pixel(row.red), kRed.rgb(), 4));
        if (row.white.x() >= 0) {
            EXPECT_TRUE(Near(drawn.pixel(row.white), qRgb(255, 255, 255), 4));
        }
    }
}

// A metafile image is drawn from its records at the size it is drawn, whole or a part: loading,
// measuring and drawing it make no pixels. A call that wants pixels gets a raster copy no larger
// than it asks for (here smaller than the picture), made once however often it asks.
TEST(GdiplusMetafile, AnImageMakesPixelsOnlyWhenAskedAtTheSizeAskedAndOnce)
{
    // 48 x 48: the left half red, the right half blue.
    const QByteArray bytes = Emf({ EmfRecord(39, Le().u32(1).u32(0).u32(0x0000FF).u32(0).b),
        EmfRecord(37, Le().u32(1).b), EmfRecord(37, Le().u32(0x80000008).b),
        EmfRecord(43, Le().rect(0, 0, 24, 48).b), EmfRecord(39, Le().u32(2).u32(0).u32(0xFF0000).u32(0).b),
        EmfRecord(37, Le().u32(2).b), EmfRecord(43, Le().rect(24, 0, 48, 48).b) });
    const std::uint64_t before = ImagePixelsMade();
    auto stream = CreateStreamOnHGlobal();
    stream->Write(bytes.constData(), static_cast<std::uint32_t>(bytes.size()));
    stream->Seek(0, STREAM_SEEK_SET, nullptr);
    GpImage* image = nullptr;
    ASSERT_EQ(GdipLoadImageFromStream(stream.get(), &image), GpStatus::Ok);
    std::uint32_t width = 0, height = 0;
    GdipGetImageWidth(image, &width);
    GdipGetImageHeight(image, &height);
    EXPECT_EQ(width, 48u);
    EXPECT_EQ(height, 48u);
    Scene whole(96, 48), part(40, 40);
    EXPECT_EQ(GdipDrawImageRect(whole.g, image, 0, 0, 96, 48), GpStatus::Ok);
    EXPECT_EQ(GdipDrawImageRectRect(
                  part.g, image, 0, 0, 40, 40, 24, 0, 24, 48, GpUnit::UnitPixel, nullptr, nullptr, nullptr),
        GpStatus::Ok); // the blue half
    EXPECT_TRUE(Near(whole.px(20, 24), kRed.rgb(), 4));
    EXPECT_TRUE(Near(whole.px(76, 24), kBlue.rgb(), 4));
    EXPECT_TRUE(Near(part.px(2, 20), kBlue.rgb(), 4));
    EXPECT_TRUE(Near(part.px(37, 20), kBlue.rgb(), 4));
    EXPECT_EQ(ImagePixelsMade(), before);
    EXPECT_TRUE(image->image.isNull());
    EXPECT_TRUE(image->raster.isNull());

    // Colours adjusted pixel by pixel: played at the 30 x 20 pixels shown, twice from one copy.
    GpImageAttributes* attributes = nullptr;
    ASSERT_EQ(GdipCreateImageAttributes(&attributes), GpStatus::Ok);
    for (int paint = 0; paint < 2; ++paint) {
        Scene adjusted(30, 20);
        EXPECT_EQ(GdipDrawImageRectRect(adjusted.g, image, 0, 0, 30, 20, 0, 0, 48, 48, GpUnit::UnitPixel,
                      attributes, nullptr, nullptr),
            GpStatus::Ok);
        EXPECT_TRUE(Near(adjusted.px(5, 10), kRed.rgb(), 4));
        EXPECT_TRUE(Near(adjusted.px(25, 10), kBlue.rgb(), 4));
        EXPECT_EQ(image->raster.size(), QSize(30, 20));
        EXPECT_EQ(ImagePixelsMade(), before + 1);
    }
    GdipDisposeImageAttributes(attributes);
    // The whole picture's pixels (a texture's) at its natural size, once for two brushes.
    for (int brush = 0; brush < 2; ++brush) {
        GpBrush* texture = nullptr;
        EXPECT_EQ(GdipCreateTexture(image, GpWrapMode::WrapModeTile, &texture), GpStatus::Ok);
        GdipDeleteBrush(texture);
        EXPECT_EQ(image->image.size(), QSize(48, 48));
        EXPECT_EQ(ImagePixelsMade(), before + 2);
    }
    GdipDisposeImage(image);
}

// A dashed pen along an arc of an ellipse millions of units across drawn a few pixels wide: its
// dashes are far shorter than a pixel, thousands of them. Each paint once took the stroker a tenth
// of a second and more; the three plays of the harness now take a few milliseconds.
TEST(GdiplusMetafile, DashedPensAlongHugeArcsDrawWithinABound)
{
    for (const char* name : { "emf_dashed_pen_arc_of_huge_ellipse.emf",
             "emf_dash_dot_dot_pen_arc_of_huge_ellipse.emf", "emf_dashed_pen_arc_timeout_original.emf" }) {
        SCOPED_TRACE(name);
        const std::string bytes = testenv::readFile(Here() + "/fuzz_regressions/fuzz_metafile/" + name);
        ASSERT_FALSE(bytes.empty());
        const double start = testenv::threadCpuSeconds();
        FuzzMetafile(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        EXPECT_LT(testenv::threadCpuSeconds() - start, 0.1 * testenv::timeFactor());
    }
}

// Dashes far shorter than a pixel, spared the stroker, still cover the line as their pattern does:
// evenly, in the proportion the dashes take of it. The world squeezes a line of 480,000 units into
// 48 pixels and leaves the pen 6 pixels thick.
TEST(GdiplusMetafile, SubPixelDashesCoverTheLineInTheirProportion)
{
    struct Row {
        const char* name;
        std::uint32_t style; // geometric, flat caps, and the dash style
        double covered; // the dashes' share of their pattern
    };
    const Row rows[] = {
        { "dashed", 0x00010201, 4.0 / 6 },
        { "dotted", 0x00010202, 1.0 / 3 },
        { "dash dot dot", 0x00010204, 6.0 / 12 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QByteArray bytes = Emf({ EmfRecord(95,
                                           Le().u32(1)
                                               .u32(0)
                                               .u32(0)
                                               .u32(0)
                                               .u32(0)
                                               .u32(row.style)
                                               .u32(6)
                                               .u32(0)
                                               .u32(0x0000FF)
                                               .u32(0)
                                               .u32(0)
                                               .b),
            EmfRecord(35, Le().f32(1e-4f).f32(0).f32(0).f32(1).f32(0).f32(0).b), EmfRecord(37, Le().u32(1).b),
            EmfRecord(27, Le().u32(0).u32(24).b), EmfRecord(54, Le().u32(480000).u32(24).b) });
        QImage drawn(48, 48, QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::white);
        const double start = testenv::threadCpuSeconds();
        {
            QPainter p(&drawn);
            PlayMetafile(p, bytes, QRectF(0, 0, 48, 48));
        }
        EXPECT_LT(testenv::threadCpuSeconds() - start, 0.05 * testenv::timeFactor());
        const int expected = static_cast<int>(std::lround(255 * (1 - row.covered)));
        for (int x = 4; x < 44; x += 3) {
            const QRgb pixel = drawn.pixel(x, 24);
            EXPECT_EQ(qRed(pixel), 255) << x;
            EXPECT_NEAR(qGreen(pixel), expected, 24) << x;
            EXPECT_NEAR(qBlue(pixel), expected, 24) << x;
        }
        EXPECT_EQ(drawn.pixel(24, 10), qRgb(255, 255, 255)); // beyond the pen's thickness
    }
}

// A wide dashed pen on a pie under window extents that stretch one way far more than the other: the
// pen reaches as far as the larger stretch takes it, and is measured so. Each play of every extent
// and width costs about what it costs under an even extent (at 180 x 1 and wider a play once took
// the stroker a fifth of a second and more).
TEST(GdiplusMetafile, WidePensUnderUnevenWindowExtentsPlayWithinABound)
{
    const QSize extents[] = { { 1, 1 }, { 180, 1 }, { 1, 180 }, { 600, 1 }, { 2000, 1 } };
    const int widths[] = { 40, 1000, 32767 };
    for (const QSize extent : extents) {
        for (const int width : widths) {
            SCOPED_TRACE(std::to_string(extent.width()) + " x " + std::to_string(extent.height())
                + " window, pen " + std::to_string(width) + " units wide");
            const QByteArray bytes = Wmf({ WmfRecord(0x020C, { extent.height(), extent.width() }),
                WmfRecord(0x02FA, { 0x2201, width, 0, 0x00FF, 0 }), WmfRecord(0x012D, { 0 }),
                WmfRecord(0x081A, { 0x170A, 25, 25, 40, 40, 40, 10, 10 }) });
            QImage image(40, 30, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            QPainter painter(&image);
            const double start = testenv::threadCpuSeconds();
            PlayMetafile(painter, bytes, QRectF(1, 2, 37, 25));
            EXPECT_LT(testenv::threadCpuSeconds() - start, 0.04 * testenv::timeFactor()) << "s of CPU";
        }
    }
}
