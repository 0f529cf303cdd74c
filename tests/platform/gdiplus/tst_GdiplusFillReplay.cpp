// Gradient fills copied back from kept pixels give the very pixels the painter's fill gives. The
// reference surface carries a painter clip around the whole image, so every fill on it is drawn the
// usual way; the other surface draws each fill three times (seen, taken, copied).
#include "GdiplusScene.h"

#include "platform/gdiplus/GpObjects.h"

#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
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

// A widget that fills through GDI+ on its own painter, as a control's paint does. Rendered as the
// child of another widget, its painter is the parent's, carrying the child's offset in its device
// transform only.
class FillingChild : public QWidget {
public:
    FillingChild(QWidget* parent, std::function<GpBrush*()> brush)
        : QWidget(parent)
        , brush_(std::move(brush))
    {
        resize(kW, kH);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        HDC dc = CreatePainterDC(&painter);
        GpGraphics* g = nullptr;
        ASSERT_EQ(GdipCreateFromHDC(dc, &g), GpStatus::Ok);
        GpBrush* brush = brush_();
        EXPECT_EQ(GdipFillRectangle(g, brush, 5, 31, 79, 28), GpStatus::Ok);
        GdipDeleteBrush(brush);
        GdipDeleteGraphics(g);
        DeleteDC(dc);
    }

private:
    std::function<GpBrush*()> brush_;
};

struct ChildCase {
    std::string name;
    QImage::Format format;
    QPoint offset;
    std::function<GpBrush*()> brush;
};

const ChildCase kChildCases[] = {
    { "OpaqueAtTheOrigin", QImage::Format_RGB32, { 0, 0 },
        [] { return RadialHalf(0xFFFBEFE3, 0xFFEFD6BF); } },
    { "OpaqueDown", QImage::Format_RGB32, { 0, 20 }, [] { return RadialHalf(0xFFFBEFE3, 0xFFEFD6BF); } },
    { "OpaqueAcrossAndDown", QImage::Format_RGB32, { 20, 20 },
        [] { return RadialHalf(0xFFFBEFE3, 0xFFEFD6BF); } },
    { "OpaqueOddPlace", QImage::Format_RGB32, { 13, 37 }, [] { return Vertical(0xFFEFD6BF, 0xFF603010); } },
    { "OpaqueOddPlacePremultiplied", QImage::Format_ARGB32_Premultiplied, { 13, 37 },
        [] { return RadialHalf(0xFF3060FF, 0xFFFFFFFF); } },
    // A glass button's shine: translucent, so the painter's own fill each time.
    { "TranslucentShineAcrossAndDown", QImage::Format_RGB32, { 20, 20 },
        [] { return Vertical(0x99FFFFFF, 0x33FFFFFF); } },
    { "TranslucentShineOddPlace", QImage::Format_ARGB32_Premultiplied, { 13, 37 },
        [] { return Vertical(0x99FFFFFF, 0x33FFFFFF); } },
};

void PrintTo(const ChildCase& c, std::ostream* os)
{
    *os << c.name;
}

class GdiplusFillReplayInAParent : public ::testing::TestWithParam<ChildCase> { };

// The parent rendered again and again shows the child's fill as the child alone gives it (into a
// format the replay never writes, so the painter's own fill), within a level or two of rounding.
TEST_P(GdiplusFillReplayInAParent, ShowsTheFillTheChildGivesAlone)
{
    const ChildCase& c = GetParam();
    const QColor back(0, 128, 128);
    QWidget parent;
    parent.resize(kW + 40, kH + 60);
    QPalette palette = parent.palette();
    palette.setColor(QPalette::Window, back);
    parent.setPalette(palette);
    parent.setAutoFillBackground(true);
    auto* child = new FillingChild(&parent, c.brush);
    child->move(c.offset);

    QImage alone(kW, kH, QImage::Format_ARGB32);
    alone.fill(back);
    child->render(&alone);
    const QRect place(c.offset, QSize(kW, kH));
    for (int times = 1; times <= 3; ++times) {
        QImage whole(parent.size(), c.format);
        whole.fill(Qt::black);
        parent.render(&whole);
        const QImage shown = whole.copy(place).convertToFormat(QImage::Format_ARGB32);
        // Blends round a level apart from one format to another.
        int worst = 0;
        QPoint at(-1, -1);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const QRgb p = shown.pixel(x, y), q = alone.pixel(x, y);
                const int d = std::max({ std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                    std::abs(qBlue(p) - qBlue(q)) });
                if (d > worst) {
                    worst = d;
                    at = { x, y };
                }
            }
        EXPECT_LE(worst, 2) << times << " times, worst at " << at.x() << "," << at.y();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, GdiplusFillReplayInAParent, ::testing::ValuesIn(kChildCases),
    [](const ::testing::TestParamInfo<ChildCase>& param) { return param.param.name; });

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
