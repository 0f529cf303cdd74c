// Time to draw one 100x30 glass-button-like face (rounded body with a vertical gradient, a
// radial glow clipped to the body, a border and a caption) through the GDI+ wrappers on a
// bitmap's canvas, against the same face drawn with a bare QPainter in the same run.
#include "platform/canvas/Bitmap.h"
#include "ui/foundation/DizGDIP.h"

#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

constexpr int W = 100, H = 30;
constexpr float R = 4;

// Traces the outline clockwise from the left edge, joining quarter circles of diameter d with
// straight edges. Arc angles count clockwise from the positive x axis, so the corners start at
// 180, 270, 0 and 90 degrees. For the body (width 99, r 4) d is 8, the top edge runs from x = 4 to
// 95, and the top-right arc's box starts at x = 91.
void RoundRect(TGPGraphicsPath& p, float x, float y, float w, float h, float r)
{
    const float d = 2 * r;
    p.AddArc(x, y, d, d, 180, 90);
    p.AddLine(x + r, y, x + w - r, y);
    p.AddArc(x + w - d, y, d, d, 270, 90);
    p.AddLine(x + w, y + r, x + w, y + h - r);
    p.AddArc(x + w - d, y + h - d, d, d, 0, 90);
    p.AddLine(x + w - r, y + h, x + r, y + h);
    p.AddArc(x, y + h - d, d, d, 90, 90);
    // Joins the last arc to the first, so the stroked border has a join there rather than two
    // loose ends.
    p.CloseFigure();
}

// Every GDI+ object is made and destroyed within the call, so the measured time includes their
// set-up as well as the drawing.
void GdiplusFace(plat::HDC dc)
{
    TGPGraphics g(dc);
    g.SetSmoothingMode(plat::gdip::SmoothingModeAntiAlias);
    g.SetTextRenderingHint(TextRenderingHint::TextRenderingHintAntiAlias);
    TGPGraphicsPath body;
    RoundRect(body, 0, 0, W - 1, H - 1, R);
    TGPLinearGradientBrush fill(
        TGPRectF { 0, 0, W, H }, 0xFF4A7EBB, 0xFF1C3F6E, LinearGradientMode::LinearGradientModeVertical);
    g.FillPath(&fill, &body);

    // The clip holds for the glow alone; it is reset before the border and caption are drawn.
    TGPRegion clip(&body);
    g.SetClip(&clip);
    TGPGraphicsPath glowShape;
    // With W - 4 = 96 and H - 4 = 26 the ellipse starts at (-32.6, -2.9) and is 163.2 by 59.8, far
    // larger than the body, hence the clip.
    glowShape.AddEllipse(1 - 0.35f * (W - 4), 1 - 0.15f * (H - 4), 1.7f * (W - 4), 2.3f * (H - 4));
    TGPPathGradientBrush glow(&glowShape);
    glow.SetCenterPoint(TGPPoint { W / 2, H });
    glow.SetCenterColor(0xC08DD6FF);
    int one = 1;
    // The centre's colour with zero alpha, so the glow fades in opacity without shifting in hue.
    const ARGB edge = 0x008DD6FF;
    glow.SetSurroundColors(&edge, one);
    g.FillPath(&glow, &glowShape);
    g.ResetClip();

    TGPPen border(0xFF0B1F3A, 1);
    g.DrawPath(&border, &body);
    TGPFont font("Segoe UI", 9, {}, Unit_::UnitPoint);
    TGPStringFormat format;
    format.SetAlignment(StringAlignment::StringAlignmentCenter);
    format.SetLineAlignment(StringAlignment::StringAlignmentCenter);
    TGPSolidBrush text(0xFFFFFFFF);
    g.DrawString("Upload", -1, &font, TGPRectF { 0, 0, W, H }, &format, &text);
}

void QPainterFace(QImage& image, const QFont& font)
{
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath body;
    // The half-pixel offset centres the one-pixel border on whole pixels.
    body.addRoundedRect(QRectF(0.5, 0.5, W - 1, H - 1), R, R);
    QLinearGradient fill(0, 0, 0, H);
    fill.setColorAt(0, QColor(0x4A, 0x7E, 0xBB));
    fill.setColorAt(1, QColor(0x1C, 0x3F, 0x6E));
    p.fillPath(body, fill);
    p.setClipPath(body);
    const QRectF e(1 - 0.35 * (W - 4), 1 - 0.15 * (H - 4), 1.7 * (W - 4), 2.3 * (H - 4));
    QRadialGradient glow(QPointF(W / 2.0, H), e.width() / 2, QPointF(W / 2.0, H));
    glow.setColorAt(0, QColor(0x8D, 0xD6, 0xFF, 0xC0));
    glow.setColorAt(1, QColor(0x8D, 0xD6, 0xFF, 0));
    QPainterPath ellipse;
    ellipse.addEllipse(e);
    p.fillPath(ellipse, glow);
    // The border straddles the body's outline, so a clip still in force would cut off its outer
    // half.
    p.setClipping(false);
    p.setPen(QPen(QColor(0x0B, 0x1F, 0x3A), 1));
    p.drawPath(body);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, W, H), Qt::AlignCenter, QStringLiteral("Upload"));
}

void BM_GlassFaceGdiplusWrappers(benchmark::State& state)
{
    plat::TBitmap bitmap;
    bitmap.SetPixelFormat(plat::TPixelFormat::pf32bit);
    bitmap.SetSize(W, H);
    plat::HDC dc = bitmap.Canvas()->Handle();
    for (auto _ : state) {
        GdiplusFace(dc);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GlassFaceGdiplusWrappers)->Unit(benchmark::kMicrosecond);

void BM_GlassFacePlainQPainter(benchmark::State& state)
{
    QImage image(W, H, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so it needs a fill before anything is blended onto it.
    image.fill(Qt::white);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(9);
    for (auto _ : state) {
        QPainterFace(image, font);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GlassFacePlainQPainter)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // Must come before the QGuiApplication, which picks its platform plugin when constructed; a
    // value already set is kept.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
