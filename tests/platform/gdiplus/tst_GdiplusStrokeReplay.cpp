// Pen strokes redrawn from kept coverage give the very pixels the outline fill gives. The reference
// surface carries a painter clip (around the whole image, or the case's clip where the other has
// it as the context's region): a painter clipped before the context is always drawn the usual way.
#include "GdiplusScene.h"

#include <QPainter>

#include <functional>
#include <ostream>
#include <string>

using namespace gptest;

namespace {

constexpr int kW = 96, kH = 72;

struct StrokeCase {
    std::string name;
    QImage::Format format;
    qreal ratio; // device pixels per logical pixel
    int smoothing;
    ARGB color;
    REAL width;
    GpDashStyle dash;
    int startCap, endCap;
    std::function<void(GpGraphics*)> world; // extra world transform, or empty
    std::function<void(GpPath*)> shape;
    QRect clip = {}; // the context's clip region, or none
};

void RoundFrame(GpPath* path)
{
    // The faces' frame: straight sides joined by quarter arcs of radius 3.
    const float x = 4, y = 5, w = 60, h = 30, d = 6;
    GdipAddPathLine(path, x + 3, y, x + w - d, y);
    GdipAddPathArc(path, x + w - d, y, d, d, 270, 90);
    GdipAddPathLine(path, x + w, y + 3, x + w, y + h - d);
    GdipAddPathArc(path, x + w - d, y + h - d, d, d, 0, 90);
    GdipAddPathLine(path, x + w - d, y + h, x + 3, y + h);
    GdipAddPathArc(path, x, y + h - d, d, d, 90, 90);
    GdipAddPathLine(path, x, y + h - d, x, y + 3);
    GdipAddPathArc(path, x, y, d, d, 180, 90);
    GdipClosePathFigure(path);
}

void Ellipse(GpPath* path)
{
    GdipAddPathEllipse(path, 6.5f, 4.25f, 50, 33);
}

void OpenZigzag(GpPath* path)
{
    GdipAddPathLine(path, 8, 30, 25, 8);
    GdipAddPathLine(path, 25, 8, 40, 34);
    GdipAddPathBezier(path, 40, 34, 50, 2, 60, 40, 70, 12);
}

const StrokeCase kCases[] = {
    { "FaceFrameOpaque", QImage::Format_ARGB32_Premultiplied, 1, gdip::SmoothingModeAntiAlias, 0xFFC6A585, 1,
        GpDashStyle::DashStyleSolid, gdip::LineCapFlat, gdip::LineCapFlat, {}, RoundFrame },
    { "FaceFrameTranslucentOnRgb32", QImage::Format_RGB32, 1, gdip::SmoothingModeAntiAlias, 0x80204080, 1,
        GpDashStyle::DashStyleSolid, gdip::LineCapFlat, gdip::LineCapFlat, {}, RoundFrame },
    { "FaceFrameFaintOnDoubleDensity", QImage::Format_ARGB32_Premultiplied, 2, gdip::SmoothingModeAntiAlias,
        0x1AFF0000, 1, GpDashStyle::DashStyleSolid, gdip::LineCapFlat, gdip::LineCapFlat, {}, RoundFrame },
    { "RotatedWideEllipse", QImage::Format_ARGB32_Premultiplied, 1, gdip::SmoothingModeAntiAlias, 0xC0008000,
        2.5f, GpDashStyle::DashStyleSolid, gdip::LineCapFlat, gdip::LineCapFlat,
        [](GpGraphics* g) {
            GdipTranslateWorldTransform(g, 10.25f, 3.5f, GpMatrixOrder::MatrixOrderPrepend);
            GdipRotateWorldTransform(g, 20, GpMatrixOrder::MatrixOrderPrepend);
        },
        Ellipse },
    { "ScaledDashesWithRoundCaps", QImage::Format_ARGB32_Premultiplied, 1, gdip::SmoothingModeAntiAlias,
        0xFF000000, 3, GpDashStyle::DashStyleDashDot, gdip::LineCapRound, gdip::LineCapArrowAnchor,
        [](GpGraphics* g) { GdipScaleWorldTransform(g, 1.5f, 1.25f, GpMatrixOrder::MatrixOrderPrepend); },
        OpenZigzag },
    { "AliasedCurve", QImage::Format_RGB32, 1, gdip::SmoothingModeNone, 0xFF3060FF, 1,
        GpDashStyle::DashStyleSolid, gdip::LineCapFlat, gdip::LineCapFlat, {}, OpenZigzag },
    { "FaceFrameInsideTheContextClip", QImage::Format_ARGB32_Premultiplied, 1, gdip::SmoothingModeAntiAlias,
        0xA0C6A585, 1, GpDashStyle::DashStyleSolid, gdip::LineCapFlat, gdip::LineCapFlat, {}, RoundFrame,
        QRect(2, 3, 90, 66) },
    { "FaceFrameCutByTheContextClip", QImage::Format_ARGB32_Premultiplied, 1, gdip::SmoothingModeAntiAlias,
        0xFFC6A585, 1, GpDashStyle::DashStyleSolid, gdip::LineCapFlat, gdip::LineCapFlat, {}, RoundFrame,
        QRect(10, 0, 40, 50) },
};

void PrintTo(const StrokeCase& c, std::ostream* os)
{
    *os << c.name;
}

// A background every blend shows on: varying colours and, where the image has them, alphas.
QImage Background(const StrokeCase& c)
{
    const int w = static_cast<int>(kW * c.ratio), h = static_cast<int>(kH * c.ratio);
    QImage image(w, h, c.format);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int a = c.format == QImage::Format_RGB32 ? 255 : 96 + (x * 7 + y * 3) % 160;
            image.setPixel(x, y,
                qPremultiply(
                    qRgba((x * 37 + y * 11) & 255, (x * 5 + y * 29) & 255, (x * 13 ^ y * 7) & 255, a)));
        }
    image.setDevicePixelRatio(c.ratio);
    return image;
}

// The case's stroke drawn twice at each of three places (one a fractional step away).
QImage Draw(const StrokeCase& c, bool reference)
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
        GpPen* pen = nullptr;
        EXPECT_EQ(GdipCreatePen1(c.color, c.width, GpUnit::UnitPixel, &pen), GpStatus::Ok);
        GdipSetPenDashStyle(pen, c.dash);
        GdipSetPenStartCap(pen, c.startCap);
        GdipSetPenEndCap(pen, c.endCap);
        GpPath* path = nullptr;
        EXPECT_EQ(GdipCreatePath(GpFillMode::FillModeAlternate, &path), GpStatus::Ok);
        c.shape(path);
        const REAL steps[][2] = { { 0, 0 }, { 13, 21 }, { 0.25f, 0.5f } };
        for (const auto& step : steps) {
            GdipTranslateWorldTransform(g, step[0], step[1], GpMatrixOrder::MatrixOrderAppend);
            for (int i = 0; i < 2; ++i)
                EXPECT_EQ(GdipDrawPath(g, pen, path), GpStatus::Ok);
        }
        GdipDeletePath(path);
        GdipDeletePen(pen);
        GdipDeleteGraphics(g);
        DeleteDC(dc);
    }
    return image;
}

class GdiplusStrokeReplay : public ::testing::TestWithParam<StrokeCase> { };

TEST_P(GdiplusStrokeReplay, GivesTheOutlineFillsPixels)
{
    const StrokeCase& c = GetParam();
    // Twice over: the first round takes the coverage, the second finds it kept.
    for (int round = 0; round < 2; ++round) {
        const QImage fast = Draw(c, false), reference = Draw(c, true);
        ASSERT_EQ(fast.size(), reference.size());
        int differing = 0;
        QPoint first(-1, -1);
        for (int y = 0; y < fast.height(); ++y)
            for (int x = 0; x < fast.width(); ++x)
                if (fast.pixel(x, y) != reference.pixel(x, y) && differing++ == 0)
                    first = { x, y };
        EXPECT_EQ(differing, 0) << "round " << round << ", first at " << first.x() << "," << first.y();
        EXPECT_NE(fast, Background(c)) << "the stroke drew nothing";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, GdiplusStrokeReplay, ::testing::ValuesIn(kCases),
    [](const ::testing::TestParamInfo<StrokeCase>& param) { return param.param.name; });

} // namespace

namespace {

// Draws a solid fill, a gradient fill and a frame over the whole surface with the context's clip
// set to Clip (empty: none), and gives the picture; the painter must come back as it went in.
QImage FillAndFrame(const QRect& Clip)
{
    QImage image(40, 30, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.translate(1, 2);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    const QTransform transform = painter.worldTransform();
    const QPainter::RenderHints hints = painter.renderHints();
    HDC dc = CreatePainterDC(&painter);
    if (!Clip.isEmpty())
        IntersectClipRect(dc, Clip.left(), Clip.top(), Clip.right() + 1, Clip.bottom() + 1);
    GpGraphics* g = nullptr;
    EXPECT_EQ(GdipCreateFromHDC(dc, &g), GpStatus::Ok);
    GdipSetSmoothingMode(g, gdip::SmoothingModeAntiAlias);
    GpBrush* solid = nullptr;
    GpBrush* gradient = nullptr;
    GpPen* pen = nullptr;
    const GpRectF box { 0, 0, 40, 15 };
    GdipCreateSolidFill(0x8000FF00, &solid);
    GdipCreateLineBrushFromRect(&box, 0xFFFF0000, 0xFF0000FF,
        GpLinearGradientMode::LinearGradientModeVertical, GpWrapMode::WrapModeTile, &gradient);
    GdipCreatePen1(0xFF000000, 1, GpUnit::UnitPixel, &pen);
    EXPECT_EQ(GdipFillRectangle(g, solid, -5, -5, 50, 20), GpStatus::Ok);
    EXPECT_EQ(GdipFillRectangle(g, gradient, -5, 12, 50, 30), GpStatus::Ok);
    EXPECT_EQ(GdipDrawRectangle(g, pen, 2.5f, 3, 30, 20), GpStatus::Ok);
    EXPECT_EQ(painter.worldTransform(), transform);
    EXPECT_EQ(painter.renderHints(), hints);
    EXPECT_FALSE(painter.hasClipping());
    GdipDeletePen(pen);
    GdipDeleteBrush(gradient);
    GdipDeleteBrush(solid);
    GdipDeleteGraphics(g);
    DeleteDC(dc);
    painter.end();
    return image;
}

} // namespace

// A context clip that holds the whole image changes no pixel; a smaller one keeps every pixel
// outside it (moved with the painter) white; either way the painter is left as it was.
TEST(GdiplusScope, ContextClipCutsOnlyWhereItMeansToAndThePainterComesBackUnchanged)
{
    const QImage unclipped = FillAndFrame({});
    EXPECT_EQ(FillAndFrame(QRect(-10, -10, 100, 100)), unclipped);
    const QRect part(5, 4, 20, 12);
    const QImage clipped = FillAndFrame(part);
    int wrong = 0;
    for (int y = 0; y < clipped.height(); ++y)
        for (int x = 0; x < clipped.width(); ++x)
            wrong += clipped.pixel(x, y)
                != (part.translated(1, 2).contains(x, y) ? unclipped.pixel(x, y) : qRgb(255, 255, 255));
    EXPECT_EQ(wrong, 0);
}
