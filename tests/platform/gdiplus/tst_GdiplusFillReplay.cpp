// Gradient fills copied back from kept pixels give the very pixels the painter's fill gives. The
// reference surface carries a painter clip around the whole image, so every fill on it is drawn the
// usual way; the other surface draws each fill three times (seen, taken, copied).
#include "GdiplusScene.h"

#include "platform/gdiplus/GpObjects.h"

#include <QPainter>

#include <functional>
#include <ostream>
#include <string>

using namespace gptest;

namespace {

constexpr int kW = 90, kH = 60;

struct FillCase {
    std::string name;
    QImage::Format format;
    int smoothing;
    std::function<GpBrush*()> brush;
    std::function<void(GpGraphics*)> world = {}; // extra world transform, or empty
    QRect clip = {}; // the context's clip region, or none
    bool copied = true; // whether the fill is one that is copied back
};

GpBrush* RadialHalf(ARGB centre, ARGB surround)
{
    // The lower half of a ribbon face: an ellipse one face high from the middle, centre at the bottom.
    GpPath* path = nullptr;
    GdipCreatePath(GpFillMode::FillModeAlternate, &path);
    GdipAddPathEllipse(path, 4, 30, 80, 60);
    GpBrush* brush = nullptr;
    GdipCreatePathGradientFromPath(path, &brush);
    GpPointF c { 44, 60 };
    GdipSetPathGradientCenterPoint(brush, &c);
    GdipSetPathGradientCenterColor(brush, centre);
    int count = 1;
    GdipSetPathGradientSurroundColorsWithCount(brush, &surround, &count);
    GdipDeletePath(path);
    return brush;
}

GpBrush* Triangle()
{
    GpPath* path = nullptr;
    GdipCreatePath(GpFillMode::FillModeAlternate, &path);
    const GpPointF points[] = { { 10, 8 }, { 80, 20 }, { 30, 55 } };
    GdipAddPathPolygon(path, points, 3);
    GpBrush* brush = nullptr;
    GdipCreatePathGradientFromPath(path, &brush);
    GdipSetPathGradientCenterColor(brush, 0xFF2080C0);
    GdipDeletePath(path);
    return brush;
}

GpBrush* Vertical(ARGB from, ARGB to)
{
    const GpRectF box { 4, 30, 80, 29 };
    GpBrush* brush = nullptr;
    GdipCreateLineBrushFromRect(
        &box, from, to, GpLinearGradientMode::LinearGradientModeVertical, GpWrapMode::WrapModeTile, &brush);
    return brush;
}

GpBrush* DiagonalWithGamma()
{
    GpBrush* brush = Vertical(0xFFFCF3EB, 0xFF603010);
    const GpRectF box { 4, 30, 50, 20 };
    GdipDeleteBrush(brush);
    GdipCreateLineBrushFromRect(&box, 0xFFFCF3EB, 0xFF603010,
        GpLinearGradientMode::LinearGradientModeForwardDiagonal, GpWrapMode::WrapModeTileFlipX, &brush);
    GdipSetLineGammaCorrection(brush, 1);
    return brush;
}

void Rotated(GpGraphics* g)
{
    GdipTranslateWorldTransform(g, 6.25f, -3.5f, GpMatrixOrder::MatrixOrderPrepend);
    GdipRotateWorldTransform(g, 12, GpMatrixOrder::MatrixOrderPrepend);
}

const FillCase kCases[] = {
    { "RadialHalf", QImage::Format_ARGB32_Premultiplied, gdip::SmoothingModeNone,
        [] { return RadialHalf(0xFFFBEFE3, 0xFFEFD6BF); } },
    { "RadialHalfOnRgb32", QImage::Format_RGB32, gdip::SmoothingModeNone,
        [] { return RadialHalf(0xFFFBEFE3, 0xFFEFD6BF); } },
    { "VerticalHalf", QImage::Format_ARGB32_Premultiplied, gdip::SmoothingModeNone,
        [] { return Vertical(0xFFEFD6BF, 0xFFFBEFE3); } },
    { "DiagonalFlippedWithGamma", QImage::Format_RGB32, gdip::SmoothingModeNone, DiagonalWithGamma },
    { "TrianglePassOverPixels", QImage::Format_ARGB32_Premultiplied, gdip::SmoothingModeNone, Triangle },
    { "RotatedRadial", QImage::Format_ARGB32_Premultiplied, gdip::SmoothingModeNone,
        [] { return RadialHalf(0xFF3060FF, 0xFFFFFFFF); }, Rotated },
    { "InsideTheContextClip", QImage::Format_ARGB32_Premultiplied, gdip::SmoothingModeNone,
        [] { return RadialHalf(0xFFFBEFE3, 0xFFEFD6BF); }, {}, QRect(1, 2, 88, 57) },
    { "CutByTheContextClip", QImage::Format_ARGB32_Premultiplied, gdip::SmoothingModeNone,
        [] { return Vertical(0xFFEFD6BF, 0xFFFBEFE3); }, {}, QRect(10, 0, 40, 45), false },
    { "SmoothedEdgesBlend", QImage::Format_ARGB32_Premultiplied, gdip::SmoothingModeAntiAlias,
        [] { return RadialHalf(0xFFFBEFE3, 0xFFEFD6BF); }, {}, {}, false },
    { "TranslucentColoursBlend", QImage::Format_RGB32, gdip::SmoothingModeNone,
        [] { return Vertical(0x80EFD6BF, 0xFFFBEFE3); }, {}, {}, false },
};

void PrintTo(const FillCase& c, std::ostream* os)
{
    *os << c.name;
}

// A background every blend shows on.
QImage Background(const FillCase& c)
{
    QImage image(kW, kH, c.format);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const int a = c.format == QImage::Format_RGB32 ? 255 : 96 + (x * 7 + y * 3) % 160;
            image.setPixel(x, y,
                qPremultiply(
                    qRgba((x * 37 + y * 11) & 255, (x * 5 + y * 29) & 255, (x * 13 ^ y * 7) & 255, a)));
        }
    return image;
}

// The case's brush filling a rectangle across the ellipse's edge, at two places (one a fractional
// step away), Times times at each.
QImage Draw(const FillCase& c, bool reference, int times)
{
    QImage image = Background(c);
    {
        QPainter painter(&image);
        if (reference)
            painter.setClipRect(c.clip.isEmpty() ? QRect(0, 0, kW, kH) : c.clip);
        HDC dc = CreatePainterDC(&painter);
        if (!reference && !c.clip.isEmpty())
            IntersectClipRect(dc, c.clip.left(), c.clip.top(), c.clip.right() + 1, c.clip.bottom() + 1);
        GpGraphics* g = nullptr;
        EXPECT_EQ(GdipCreateFromHDC(dc, &g), GpStatus::Ok);
        GdipSetSmoothingMode(g, c.smoothing);
        if (c.world)
            c.world(g);
        GpBrush* brush = c.brush();
        const REAL steps[][2] = { { 0, 0 }, { 0.25f, 0.5f } };
        for (const auto& step : steps) {
            GdipTranslateWorldTransform(g, step[0], step[1], GpMatrixOrder::MatrixOrderAppend);
            for (int i = 0; i < times; ++i)
                EXPECT_EQ(GdipFillRectangle(g, brush, 5, 31, 79, 28), GpStatus::Ok);
        }
        GdipDeleteBrush(brush);
        GdipDeleteGraphics(g);
        DeleteDC(dc);
    }
    return image;
}

int Differing(const QImage& a, const QImage& b, QPoint& first)
{
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y) && differing++ == 0)
                first = { x, y };
    return differing;
}

class GdiplusFillReplay : public ::testing::TestWithParam<FillCase> { };

TEST_P(GdiplusFillReplay, GivesThePaintersFillPixels)
{
    const FillCase& c = GetParam();
    const std::uint64_t copiedBefore = CopiedFillCount();
    // Once, twice and three times: the usual fill, the fill taken, the fill copied back.
    for (int times = 1; times <= 3; ++times) {
        const QImage fast = Draw(c, false, times), reference = Draw(c, true, times);
        QPoint first(-1, -1);
        EXPECT_EQ(Differing(fast, reference, first), 0)
            << times << " times, first at " << first.x() << "," << first.y();
        EXPECT_NE(fast, Background(c)) << "the fill drew nothing";
    }
    EXPECT_EQ(CopiedFillCount() > copiedBefore, c.copied);
}

INSTANTIATE_TEST_SUITE_P(Cases, GdiplusFillReplay, ::testing::ValuesIn(kCases),
    [](const ::testing::TestParamInfo<FillCase>& param) { return param.param.name; });

// A brush of other colours at the same place is another fill: copying never hands back the first.
TEST(GdiplusFillReplayKeys, OtherColoursOrPlacesAreOtherFills)
{
    const FillCase warm { "Warm", QImage::Format_ARGB32_Premultiplied, gdip::SmoothingModeNone,
        [] { return RadialHalf(0xFFFBEFE3, 0xFFEFD6BF); } };
    const FillCase cold { "Cold", QImage::Format_ARGB32_Premultiplied, gdip::SmoothingModeNone,
        [] { return RadialHalf(0xFFE3EFFB, 0xFFBFD6EF); } };
    const FillCase moved { "Moved", QImage::Format_ARGB32_Premultiplied, gdip::SmoothingModeNone,
        [] { return RadialHalf(0xFFFBEFE3, 0xFFEFD6BF); },
        [](GpGraphics* g) { GdipTranslateWorldTransform(g, 3, 0, GpMatrixOrder::MatrixOrderPrepend); } };
    const QImage warmKept = Draw(warm, false, 3);
    QPoint first;
    for (const FillCase* other : { &cold, &moved }) {
        const QImage kept = Draw(*other, false, 3), reference = Draw(*other, true, 1);
        EXPECT_EQ(Differing(kept, reference, first), 0) << other->name;
        EXPECT_GT(Differing(kept, warmKept, first), 100) << other->name;
    }
}

// However many fills pass, what is kept stays within its bounds; a fill too large is never kept.
TEST(GdiplusFillReplayKeys, KeptPixelsStayBounded)
{
    QImage image(640, 480, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    HDC dc = CreatePainterDC(&painter);
    GpGraphics* g = nullptr;
    ASSERT_EQ(GdipCreateFromHDC(dc, &g), GpStatus::Ok);
    for (int i = 0; i < 2 * static_cast<int>(kFillEntries); ++i) {
        GpBrush* brush = Vertical(0xFF000000 | static_cast<ARGB>(i * 0x010203), 0xFFFFFFFF);
        for (int n = 0; n < 3; ++n)
            GdipFillRectangle(g, brush, 0, 0, 300, 200 + i);
        GdipDeleteBrush(brush);
        EXPECT_LE(KeptFillBytes(), kMostFillBytes);
        EXPECT_LE(KeptFillCount(), kFillEntries);
    }
    EXPECT_GE(KeptFillCount(), kMostFillBytes / (300 * 300 * 4)); // the bytes, not the count, bound these
    const std::size_t keptBefore = KeptFillCount();
    GpBrush* brush = Vertical(0xFF102030, 0xFFFFFFFF);
    for (int n = 0; n < 3; ++n)
        GdipFillRectangle(g, brush, 0, 0, 640, 480); // more pixels than one fill may keep
    GdipDeleteBrush(brush);
    EXPECT_LE(KeptFillCount(), keptBefore);
    GdipDeleteGraphics(g);
    DeleteDC(dc);
}

} // namespace
