// How brushes paint: solid colours and textures through Qt brushes, linear gradients through
// Qt gradients with our blend, gamma and wrap rules, hatches as 8x8 patterns on the device
// grid, path gradients of an ellipse through Qt's radial gradient and others by our own pass
// over the pixels. Also the stroking of pens.
#include "platform/gdiplus/GpObjects.h"

#include <QPainter>
#include <QPainterPathStroker>
#include <QRadialGradient>

#include <cmath>

namespace plat {

namespace {

// ---- hatches ----------------------------------------------------------------------------

// Order in which cells of an 8x8 tile light up for the percentage patterns.
constexpr int kBayer[8][8] = {
    { 0, 32, 8, 40, 2, 34, 10, 42 },
    { 48, 16, 56, 24, 50, 18, 58, 26 },
    { 12, 44, 4, 36, 14, 46, 6, 38 },
    { 60, 28, 52, 20, 62, 30, 54, 22 },
    { 3, 35, 11, 43, 1, 33, 9, 41 },
    { 51, 19, 59, 27, 49, 17, 57, 25 },
    { 15, 47, 7, 39, 13, 45, 5, 37 },
    { 63, 31, 55, 23, 61, 29, 53, 21 },
};

using Rows = std::array<std::uint8_t, 8>;

// Turns a percentage into that share of the tile's 64 cells, rounded to the nearest whole cell,
// and lights the cells whose rank in the table is below that count. For 5 percent, (320 + 50) /
// 100 gives 3, so the cells ranked 0, 1 and 2 are set. A denser pattern therefore contains the
// cells of a sparser one.
Rows Percent(int percent)
{
    const int cells = (percent * 64 + 50) / 100;
    Rows rows {};
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            if (kBayer[y][x] < cells)
                rows[static_cast<size_t>(y)] |= static_cast<std::uint8_t>(0x80 >> x);
    return rows;
}

Rows Repeat4(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d)
{
    return { a, b, c, d, a, b, c, d };
}

// Each row's bits from the left: set bits take the foreground colour.
Rows HatchRows(GpHatchStyle style)
{
    using H = GpHatchStyle;
    // Read a row's hex value as eight pixels: 0xE0 is 11100000, the three leftmost pixels in the
    // foreground. The tile repeats in both directions, so a motif has to meet itself across the
    // opposite edges as well as inside the tile.
    switch (style) {
    case H::HatchStyleHorizontal:
        return { 0xFF, 0, 0, 0, 0, 0, 0, 0 };
    case H::HatchStyleVertical:
        return { 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80 };
    case H::HatchStyleForwardDiagonal:
        return { 0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01 };
    case H::HatchStyleBackwardDiagonal:
        return { 0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80 };
    case H::HatchStyleCross:
        return { 0xFF, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80 };
    case H::HatchStyleDiagonalCross:
        return { 0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81 };
    case H::HatchStyle05Percent:
        return Percent(5);
    case H::HatchStyle10Percent:
        return Percent(10);
    case H::HatchStyle20Percent:
        return Percent(20);
    case H::HatchStyle25Percent:
        return Percent(25);
    case H::HatchStyle30Percent:
        return Percent(30);
    case H::HatchStyle40Percent:
        return Percent(40);
    case H::HatchStyle50Percent:
        return Percent(50);
    case H::HatchStyle60Percent:
        return Percent(60);
    case H::HatchStyle70Percent:
        return Percent(70);
    case H::HatchStyle75Percent:
        return Percent(75);
    case H::HatchStyle80Percent:
        return Percent(80);
    case H::HatchStyle90Percent:
        return Percent(90);
    case H::HatchStyleLightDownwardDiagonal:
        return Repeat4(0x88, 0x44, 0x22, 0x11);
    case H::HatchStyleLightUpwardDiagonal:
        return Repeat4(0x11, 0x22, 0x44, 0x88);
    case H::HatchStyleDarkDownwardDiagonal:
        return Repeat4(0xCC, 0x66, 0x33, 0x99);
    case H::HatchStyleDarkUpwardDiagonal:
        return Repeat4(0x33, 0x66, 0xCC, 0x99);
    // The band moves one pixel right per row and wraps round the byte: 0x07 is followed by 0x83,
    // then 0xC1, and the next tile starts at 0xE0 again. Without the wrapped bits the diagonal
    // would break at each tile border.
    case H::HatchStyleWideDownwardDiagonal:
        return { 0xE0, 0x70, 0x38, 0x1C, 0x0E, 0x07, 0x83, 0xC1 };
    case H::HatchStyleWideUpwardDiagonal:
        return { 0x07, 0x0E, 0x1C, 0x38, 0x70, 0xE0, 0xC1, 0x83 };
    case H::HatchStyleLightVertical:
        return Repeat4(0x88, 0x88, 0x88, 0x88);
    case H::HatchStyleLightHorizontal:
        return Repeat4(0xFF, 0, 0, 0);
    case H::HatchStyleNarrowVertical:
        return Repeat4(0xAA, 0xAA, 0xAA, 0xAA);
    case H::HatchStyleNarrowHorizontal:
        return Repeat4(0xFF, 0, 0xFF, 0);
    case H::HatchStyleDarkVertical:
        return Repeat4(0xCC, 0xCC, 0xCC, 0xCC);
    case H::HatchStyleDarkHorizontal:
        return Repeat4(0xFF, 0xFF, 0, 0);
    case H::HatchStyleDashedDownwardDiagonal:
        return { 0, 0, 0x88, 0x44, 0x22, 0x11, 0, 0 };
    case H::HatchStyleDashedUpwardDiagonal:
        return { 0, 0, 0x11, 0x22, 0x44, 0x88, 0, 0 };
    case H::HatchStyleDashedHorizontal:
        return { 0xF0, 0, 0, 0, 0x0F, 0, 0, 0 };
    case H::HatchStyleDashedVertical:
        return { 0x80, 0x80, 0x80, 0x80, 0x08, 0x08, 0x08, 0x08 };
    case H::HatchStyleSmallConfetti:
        return { 0x80, 0x08, 0x40, 0x02, 0x10, 0x01, 0x20, 0x04 };
    case H::HatchStyleLargeConfetti:
        return { 0xB1, 0x30, 0x03, 0x1B, 0xD8, 0xC0, 0x0C, 0x8D };
    case H::HatchStyleZigZag:
        return { 0x81, 0x42, 0x24, 0x18, 0x81, 0x42, 0x24, 0x18 };
    case H::HatchStyleWave:
        return { 0x00, 0x18, 0xA4, 0x03, 0x00, 0x18, 0xA4, 0x03 };
    case H::HatchStyleDiagonalBrick:
        return { 0x01, 0x02, 0x04, 0x08, 0x18, 0x24, 0x42, 0x81 };
    case H::HatchStyleHorizontalBrick:
        return { 0xFF, 0x80, 0x80, 0x80, 0xFF, 0x08, 0x08, 0x08 };
    case H::HatchStyleWeave:
        return { 0x88, 0x54, 0x22, 0x45, 0x88, 0x14, 0x22, 0x51 };
    case H::HatchStylePlaid:
        return { 0xAA, 0x55, 0xAA, 0x55, 0xF0, 0xF0, 0xF0, 0xF0 };
    case H::HatchStyleDivot:
        return { 0x00, 0x20, 0x10, 0x20, 0x00, 0x04, 0x08, 0x04 };
    case H::HatchStyleDottedGrid:
        return { 0xAA, 0x00, 0x80, 0x00, 0x80, 0x00, 0x80, 0x00 };
    case H::HatchStyleDottedDiamond:
        return { 0x80, 0x00, 0x22, 0x00, 0x08, 0x00, 0x22, 0x00 };
    case H::HatchStyleShingle:
        return { 0x03, 0x84, 0x48, 0x30, 0x0C, 0x02, 0x01, 0x01 };
    case H::HatchStyleTrellis:
        return { 0xFF, 0x66, 0xFF, 0x99, 0xFF, 0x66, 0xFF, 0x99 };
    case H::HatchStyleSphere:
        return { 0x77, 0x89, 0x8F, 0x8F, 0x77, 0x98, 0xF8, 0xF8 };
    case H::HatchStyleSmallGrid:
        return { 0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88 };
    case H::HatchStyleSmallCheckerBoard:
        return { 0x99, 0x66, 0x66, 0x99, 0x99, 0x66, 0x66, 0x99 };
    case H::HatchStyleLargeCheckerBoard:
        return { 0xF0, 0xF0, 0xF0, 0xF0, 0x0F, 0x0F, 0x0F, 0x0F };
    case H::HatchStyleOutlinedDiamond:
        return { 0x82, 0x44, 0x28, 0x10, 0x28, 0x44, 0x82, 0x01 };
    case H::HatchStyleSolidDiamond:
        return { 0x10, 0x38, 0x7C, 0xFE, 0x7C, 0x38, 0x10, 0x00 };
    // A style without a pattern gives rows with no bit set, so the tile comes out entirely in the
    // background colour.
    default:
        return {};
    }
}

QImage HatchTile(const GpHatch& b)
{
    // setPixel on this format takes plain, unpremultiplied ARGB, which is how the brush's colours
    // are written here. The conversion to the premultiplied format comes last, so translucent
    // hatch colours are multiplied by their alpha exactly once.
    QImage tile(8, 8, QImage::Format_ARGB32);
    const Rows rows = HatchRows(b.style);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            tile.setPixel(x, y, (rows[static_cast<size_t>(y)] & (0x80 >> x)) ? b.foreColor : b.backColor);
    return tile.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Fills a shape with an image that lines up with the device's pixel grid (offset by origin);
// with only set, nothing outside that device rectangle is touched.
void FillInDeviceSpace(
    QPainter* p, const QPainterPath& shape, const QImage& image, QPoint origin, QRect only = {})
{
    // The shape is mapped with the world transform before that transform is reset, because
    // afterwards the painter works in device coordinates. The image is thus neither scaled nor
    // rotated with the shape, and two shapes filled from the same origin get patterns that join
    // without a seam.
    const QPainterPath devShape = p->worldTransform().map(shape);
    p->save();
    p->resetTransform();
    // The clip is set after the reset so that the rectangle is read in device coordinates, and it
    // is intersected so that a clip set by the caller still holds. It matters because an image
    // brush repeats: without it, a shape larger than the image would show further copies. The
    // restore below undoes both clip and transform.
    if (!only.isNull())
        p->setClipRect(only, Qt::IntersectClip);
    QBrush brush(image);
    brush.setTransform(QTransform::fromTranslate(origin.x(), origin.y()));
    p->fillPath(devShape, brush);
    p->restore();
}

// ---- linear gradients -------------------------------------------------------------------

double Interpolate(const std::vector<float>& positions, const std::vector<float>& values, double t)
{
    // Without positions the value is t itself, the straight blend. Otherwise positions must ascend
    // and values must have as many entries; t outside their range takes the first or last value.
    // With positions 0, 0.5, 1 and values 0, 1, 0, a t of 0.75 falls in the second span, f is 0.5
    // and the result is 0.5.
    if (positions.empty())
        return t;
    if (t <= positions.front())
        return values.front();
    for (size_t i = 1; i < positions.size(); ++i) {
        if (t <= positions[i]) {
            const double span = positions[i] - positions[i - 1];
            const double f = span > 0 ? (t - positions[i - 1]) / span : 1.0;
            return values[i - 1] + (values[i] - values[i - 1]) * f;
        }
    }
    return values.back();
}

// The same search as Interpolate, but mixing colours through LerpArgb. Both lists must be filled
// and equally long, since the first position is read at once and the positions' count indexes the
// colours; callers check that there are preset colours before coming here. Where two positions
// coincide, the earlier colour holds at that position and the later one just past it.
ARGB PresetAt(const std::vector<ARGB>& colors, const std::vector<float>& positions, double t, bool gamma)
{
    if (t <= positions.front())
        return colors.front();
    for (size_t i = 1; i < positions.size(); ++i) {
        if (t <= positions[i]) {
            const double span = positions[i] - positions[i - 1];
            return LerpArgb(colors[i - 1], colors[i], span > 0 ? (t - positions[i - 1]) / span : 1.0, gamma);
        }
    }
    return colors.back();
}

// Preset colours take precedence over the two end colours and their blend.
ARGB LineColorAt(const GpLineGradient& b, double t)
{
    if (!b.presetColors.empty())
        return PresetAt(b.presetColors, b.presetPositions, t, b.gamma);
    // A single factor scales t: with 0.6 the middle of the gradient gets 0.3, and the far end
    // stops at 60 percent of the way to the second colour. Interpolate could not do this, as with
    // one entry it would return a constant, or t unscaled if there were no positions.
    const double f = b.blendFactors.size() == 1 ? b.blendFactors[0] * t
                                                : Interpolate(b.blendPositions, b.blendFactors, t);
    return LerpArgb(b.colors[0], b.colors[1], f, b.gamma);
}

QBrush LineBrush(const GpLineGradient& b)
{
    // The gradient is laid along the unit interval of the x axis, and unitToWorld places it, with
    // its length and angle, in the shape's coordinates.
    QLinearGradient g(0, 0, 1, 0);
    const bool plain = b.presetColors.empty() && b.blendFactors.empty() && !b.gamma;
    // Two stops are enough when Qt's own straight interpolation is wanted. Blends, presets and
    // gamma are sampled at 65 evenly spaced stops instead, with Qt interpolating between
    // neighbours. A corner in the blend that falls between stops, such as 0.3 between 19/64 and
    // 20/64, is therefore slightly rounded.
    const int steps = plain ? 1 : 64;
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        g.setColorAt(t, ToQColor(LineColorAt(b, t)));
    }
    // The colour changes along the gradient's x axis alone, so a flip in x decides whether
    // neighbouring repeats are mirrored; a flip in y alone makes no difference and is repeated
    // plainly.
    switch (b.wrapMode) {
    case GpWrapMode::WrapModeTileFlipX:
    case GpWrapMode::WrapModeTileFlipXY:
        g.setSpread(QGradient::ReflectSpread);
        break;
    default:
        g.setSpread(QGradient::RepeatSpread);
        break;
    }
    QBrush brush(g);
    brush.setTransform(b.unitToWorld);
    return brush;
}

// ---- textures ---------------------------------------------------------------------------

QImage WrappedTile(const QImage& image, GpWrapMode mode)
{
    const bool flipX = mode == GpWrapMode::WrapModeTileFlipX || mode == GpWrapMode::WrapModeTileFlipXY;
    const bool flipY = mode == GpWrapMode::WrapModeTileFlipY || mode == GpWrapMode::WrapModeTileFlipXY;
    if (!flipX && !flipY)
        return image;
    const int w = image.width(), h = image.height();
    // Flipping is built into a larger tile, which the brush then merely repeats. A 10x6 picture
    // flipped both ways gives a 20x12 tile: the original at the top left, mirrored copies to the
    // right and below, and one mirrored both ways in the remaining corner.
    QImage tile(w * (flipX ? 2 : 1), h * (flipY ? 2 : 1), QImage::Format_ARGB32_Premultiplied);
    QPainter p(&tile);
    // A new QImage has undefined contents. Source mode overwrites them, whereas source-over would
    // let them show through the translucent parts of the picture.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(0, 0, image);
    if (flipX)
        p.drawImage(w, 0, image.mirrored(true, false));
    if (flipY)
        p.drawImage(0, h, image.mirrored(false, true));
    if (flipX && flipY)
        p.drawImage(w, h, image.mirrored(true, true));
    return tile;
}

void FillTexture(QPainter* p, const QPainterPath& shape, const GpTexture& b)
{
    QPainterPath area = shape;
    if (b.wrapMode == GpWrapMode::WrapModeClamp) {
        // Only the picture itself, once.
        QPainterPath picture;
        picture.addRect(QRectF(b.image.rect()));
        // The brush would go on repeating the picture, so clamping is done by cutting the shape
        // down to the picture's rectangle, mapped with the same transform as the brush.
        area = shape.intersected(b.transform.map(picture));
    }
    QBrush brush(WrappedTile(b.image, b.wrapMode));
    brush.setTransform(b.transform);
    p->fillPath(area, brush);
}

// ---- path gradients ---------------------------------------------------------------------

double Cross(const QPointF& a, const QPointF& b)
{
    return a.x() * b.y() - a.y() * b.x();
}

// Where the ray from the centre through p leaves the boundary: p's fraction of the way (0 at the
// centre, 1 on the boundary) and the boundary's colour position there.
struct RayHit {
    double fraction = 1;
    float index = 0;
};

// The ray test against an ellipse, with what does not change from pixel to pixel worked out once.
class EllipseRays {
public:
    // Stores 1/rx² and 1/ry² and the centre's offset from the ellipse's middle. FC is the ellipse
    // equation evaluated at the centre, less 1: negative when the centre lies inside, zero on the
    // boundary, positive outside.
    EllipseRays(const QRectF& e, const QPointF& centre)
        : FCentre(centre)
        , FInvRx2(4.0 / (e.width() * e.width()))
        , FInvRy2(4.0 / (e.height() * e.height()))
    {
        const QPointF o = centre - e.center();
        FOx = o.x();
        FOy = o.y();
        FC = FOx * FOx * FInvRx2 + FOy * FOy * FInvRy2 - 1;
    }

    // Puts centre + s * (p - centre) into the ellipse equation and solves the quadratic for s, the
    // larger root being where the ray leaves. The fraction is 1/s. For a circle of radius 10
    // centred on its middle and p five units away, a is 0.25, b is 0 and FC is -1, so s is 2 and
    // the fraction 0.5. A ray that misses, or leaves behind the centre, counts as on the boundary.
    // The index stays 0, which suits a single surround colour.
    RayHit Hit(const QPointF& p) const
    {
        const double dx = p.x() - FCentre.x(), dy = p.y() - FCentre.y();
        if (std::abs(dx) < 1e-12 && std::abs(dy) < 1e-12)
            return { 0, 0 };
        const double a = dx * dx * FInvRx2 + dy * dy * FInvRy2;
        const double b = 2 * (FOx * dx * FInvRx2 + FOy * dy * FInvRy2);
        const double disc = b * b - 4 * a * FC;
        if (disc < 0)
            return { 1, 0 };
        const double s = (-b + std::sqrt(disc)) / (2 * a);
        return { s > 1e-12 ? 1.0 / s : 1.0, 0 };
    }

private:
    QPointF FCentre;
    double FInvRx2, FInvRy2, FOx = 0, FOy = 0, FC = 0;
};

// Solves c + s * d = a + u * e for each boundary edge, where s measures along the ray and u along
// the edge. Edges parallel to the ray are skipped. Of the rest, the smallest s not below 1 wins,
// that is the first edge at or beyond p. An s of 4 means p is a quarter of the way out.
RayHit HitPolygon(const GpPathGradient& b, const QPointF& c, const QPointF& p)
{
    const QPointF d = p - c;
    if (std::abs(d.x()) < 1e-12 && std::abs(d.y()) < 1e-12)
        return { 0, 0 };
    double best = 1e300;
    float index = 0;
    for (size_t i = 0; i + 1 < b.boundary.size(); ++i) {
        const QPointF a = b.boundary[i];
        const QPointF e = b.boundary[i + 1] - a;
        const double denom = Cross(d, e);
        if (std::abs(denom) < 1e-12)
            continue;
        const QPointF ac = a - c;
        const double s = Cross(ac, e) / denom;
        const double u = Cross(ac, d) / denom;
        if (u < -1e-9 || u > 1 + 1e-9 || s < 1 - 1e-9 || s >= best)
            continue;
        best = s;
        // The colour position is interpolated along the edge: with indices 2 and 3 at its ends and
        // u at 0.25, it is 2.25. This needs boundaryIndex to run parallel to boundary, entry for
        // entry.
        index = static_cast<float>(b.boundaryIndex[i] + (b.boundaryIndex[i + 1] - b.boundaryIndex[i]) * u);
    }
    // No edge lies at or beyond p, so the point is treated as being on the boundary at colour
    // position 0.
    if (best == 1e300)
        return { 1, 0 };
    return { 1.0 / best, index };
}

ARGB PathColorAt(const GpPathGradient& b, const QPointF& p, const EllipseRays* ellipse)
{
    // The index matters for the surround colours only; presets depend on the distance alone. A
    // fraction of 0.25 becomes position 0.75, three quarters of the way from the surround colour
    // to the centre colour.
    const RayHit hit = ellipse ? ellipse->Hit(p) : HitPolygon(b, b.center, p);
    // Blend positions run from the boundary (0) to the centre (1).
    const double position = 1.0 - std::clamp(hit.fraction, 0.0, 1.0);
    if (!b.presetColors.empty())
        return PresetAt(b.presetColors, b.presetPositions, position, b.gamma);
    return LerpArgb(b.SurroundAt(hit.index), b.centerColor, position, b.gamma);
}

// Coverage from 0 to 255 scales the alpha first, and the channels are then multiplied by that
// reduced alpha, so no channel can exceed it. Adding 127 rounds to nearest. Half transparent red,
// 0x80FF0000, at coverage 128 gives alpha 64 and red 64.
QRgb Premultiply(ARGB c, int coverage)
{
    const int a = ((c >> 24) * coverage + 127) / 255;
    auto ch = [&](int shift) { return ((static_cast<int>((c >> shift) & 0xFF)) * a + 127) / 255; };
    return qRgba(ch(16), ch(8), ch(0), a);
}

// An ellipse with one surround colour is a focal radial gradient of the unit circle under the
// map that takes the circle onto the ellipse: the colour at p is set by p's share of the way
// from the centre along the ray to the boundary, which is how Qt's gradient with a zero focal
// radius places its circles. Qt then fills it; false when the brush is not of that kind.
bool FillEllipseGradient(QPainter* p, const QPainterPath& shape, const GpPathGradient& b)
{
    // Several surround colours vary around the edge, which a radial gradient cannot express, and
    // gamma blending is left to LerpArgb. Such brushes go back to the caller for the pass over the
    // pixels, as do flat ellipses and centres outside the ellipse.
    if (!b.path.ellipse || b.surroundColors.size() != 1 || b.gamma)
        return false;
    const QRectF e = *b.path.ellipse;
    const double rx = e.width() / 2, ry = e.height() / 2;
    if (!(rx > 0) || !(ry > 0))
        return false;
    // The centre expressed in the unit circle's coordinates. For a 200x100 ellipse at the origin
    // with its centre point at (150, 50), the focal point is (0.5, 0).
    QPointF focal((b.center.x() - e.center().x()) / rx, (b.center.y() - e.center().y()) / ry);
    const double reach = std::hypot(focal.x(), focal.y());
    if (reach > 1.0 + 1e-9)
        return false;
    // A centre on the boundary leaves Qt's circles without a solution; a thousandth of the
    // radius inwards changes no colour by a whole step.
    constexpr double kInside = 0.999;
    if (reach > kInside)
        focal *= kInside / reach;
    QRadialGradient g(QPointF(0, 0), 1, focal, 0);
    // Alpha and colour channels are interpolated independently here; Qt's default would
    // interpolate premultiplied colours and give other mixtures between stops of differing alpha.
    g.setInterpolationMode(QGradient::ComponentInterpolation);
    // Gradient positions run from the centre (0) to the boundary (1), blend positions the other way.
    if (b.presetColors.empty()) {
        g.setColorAt(0, ToQColor(b.centerColor));
        g.setColorAt(1, ToQColor(b.surroundColors.front()));
    } else {
        // Walking the presets backwards adds the stops in ascending order. The test decrements
        // after comparing, so the unsigned index ends cleanly after entry 0.
        for (size_t i = b.presetColors.size(); i-- > 0;)
            g.setColorAt(1.0 - std::clamp<double>(b.presetPositions[i], 0, 1), ToQColor(b.presetColors[i]));
    }
    QBrush brush(g);
    // Qt applies the left factor first: the unit circle is stretched by the radii and moved to the
    // ellipse's middle, and only then does the brush's own transform act.
    brush.setTransform(QTransform(rx, 0, 0, ry, e.center().x(), e.center().y()) * b.transform);
    const QPainterPath outline = b.transform.map(b.outline);
    // Qt continues the last colour beyond the circle, so the shape must be cut to the brush's
    // outline. When the shape already is that outline, the costly intersection of curves is
    // skipped.
    p->fillPath(shape == outline ? shape : shape.intersected(outline), brush);
    return true;
}

void FillPathGradient(QPainter* p, const QPainterPath& shape, const GpPathGradient& b, bool antialias)
{
    if (FillEllipseGradient(p, shape, b))
        return;
    const QTransform dev = p->worldTransform();
    const QPainterPath devShape = dev.map(shape);
    const QTransform brushToDev = b.transform * dev;
    const QPainterPath devOutline = brushToDev.map(b.outline);
    const QRect deviceRect(0, 0, p->device()->width(), p->device()->height());
    // Pixels are worked out only where the shape, the brush's outline and the device overlap,
    // which also bounds the size of the two images below.
    const QRect area = devShape.boundingRect()
                           .intersected(devOutline.boundingRect())
                           .toAlignedRect()
                           .intersected(deviceRect);
    if (area.isEmpty())
        return;
    bool invertible = false;
    const QTransform devToBrush = brushToDev.inverted(&invertible);
    if (!invertible)
        return;

    // How much of each pixel the brush's own boundary covers; the gradient stops there.
    QImage mask(area.size(), QImage::Format_Alpha8);
    mask.fill(0);
    {
        // The inner block ends this painter before the mask is read. The translation moves the
        // area's corner to the mask's origin, so that mask pixel (0, 0) is the area's first pixel.
        QPainter mp(&mask);
        mp.setRenderHint(QPainter::Antialiasing, antialias);
        mp.translate(-area.topLeft());
        mp.fillPath(devOutline, Qt::black);
    }
    // Filling the brush's own path: its edge is smoothed once, by the fill.
    const bool sameEdge = devShape == devOutline;
    std::optional<EllipseRays> ellipse;
    // EllipseRays reports no colour position, so with several surround colours the polygon test is
    // used even for an ellipse.
    if (b.path.ellipse && b.surroundColors.size() == 1)
        ellipse.emplace(*b.path.ellipse, b.center);

    // Not cleared, because the loop writes each pixel, including transparent zero where the mask
    // is empty.
    QImage pixels(area.size(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < area.height(); ++y) {
        const uchar* cover = mask.constScanLine(y);
        auto* out = reinterpret_cast<QRgb*>(pixels.scanLine(y));
        for (int x = 0; x < area.width(); ++x) {
            int coverage = cover[x];
            if (coverage == 0) {
                out[x] = 0;
                continue;
            }
            // The mask still decides whether a pixel is painted, but its partial coverage is
            // dropped. Otherwise an edge pixel covered by half would be halved here and again by
            // the fill, ending at about a quarter.
            if (sameEdge)
                coverage = 255;
            // Half a pixel is added so that the colour is taken at the pixel's middle.
            const QPointF at = devToBrush.map(QPointF(area.x() + x + 0.5, area.y() + y + 0.5));
            out[x] = Premultiply(PathColorAt(b, at, ellipse ? &*ellipse : nullptr), coverage);
        }
    }
    FillInDeviceSpace(p, shape, pixels, area.topLeft(), area);
}

// ---- pens -------------------------------------------------------------------------------

QVector<qreal> DashPattern(GpDashStyle style)
{
    switch (style) {
    case GpDashStyle::DashStyleDash:
        return { 3, 1 };
    case GpDashStyle::DashStyleDot:
        return { 1, 1 };
    case GpDashStyle::DashStyleDashDot:
        return { 3, 1, 1, 1 };
    case GpDashStyle::DashStyleDashDotDot:
        return { 3, 1, 1, 1, 1, 1 };
    default:
        return {};
    }
}

// The shape of a cap at point end of a line running in direction dir (unit, pointing outwards).
QPainterPath CapShape(int cap, const QPointF& end, const QPointF& dir, double width, double minAnchor)
{
    const QPointF n(-dir.y(), dir.x());
    const double h = width / 2;
    const double anchor = std::max(width, minAnchor);
    QPainterPath s;
    switch (cap) {
    case gdip::LineCapSquare:
        s.addPolygon(QPolygonF({ end + n * h, end + n * h + dir * h, end - n * h + dir * h, end - n * h }));
        break;
    case gdip::LineCapRound:
        s.addEllipse(end, h, h);
        break;
    case gdip::LineCapTriangle:
        s.addPolygon(QPolygonF({ end + n * h, end + dir * h, end - n * h }));
        break;
    case gdip::LineCapSquareAnchor:
        s.addPolygon(QPolygonF({ end + (n + dir) * anchor, end + (dir - n) * anchor, end - (n + dir) * anchor,
            end + (n - dir) * anchor }));
        break;
    case gdip::LineCapRoundAnchor:
        s.addEllipse(end, anchor, anchor);
        break;
    case gdip::LineCapDiamondAnchor:
        s.addPolygon(
            QPolygonF({ end + dir * anchor, end + n * anchor, end - dir * anchor, end - n * anchor }));
        break;
    case gdip::LineCapArrowAnchor: {
        // An equilateral triangle two pen widths high, as far along the line as the other
        // anchors reach across it, its tip on the end point.
        const double back = 2 * anchor, half = back / std::sqrt(3.0);
        s.addPolygon(QPolygonF({ end, end - dir * back + n * half, end - dir * back - n * half }));
        break;
    }
    default:
        return s;
    }
    s.closeSubpath();
    return s;
}

// The fallback direction avoids a division by zero for a vector without length.
QPointF Unit(const QPointF& v)
{
    const double len = std::hypot(v.x(), v.y());
    return len > 0 ? v / len : QPointF(1, 0);
}

// Caps at the two ends of every open figure.
QPainterPath Caps(const QPainterPath& path, const GpPen& pen, double width, double minAnchor)
{
    QPainterPath caps;
    if (pen.startCap == gdip::LineCapFlat && pen.endCap == gdip::LineCapFlat)
        return caps;
    // The polygons are flattened curves, so a cap follows the direction of the curve's last short
    // segment. Closed figures have no ends and are left out, as are single points.
    for (const QPolygonF& poly : path.toSubpathPolygons()) {
        if (poly.size() < 2 || poly.isClosed())
            continue;
        int i = 1;
        // Points repeated at the start are stepped over, since they give no direction; the loop at
        // the other end does the same going backwards.
        while (i < poly.size() - 1 && poly[i] == poly[0])
            ++i;
        caps.addPath(CapShape(pen.startCap, poly[0], Unit(poly[0] - poly[i]), width, minAnchor));
        int j = static_cast<int>(poly.size()) - 2;
        while (j > 0 && poly[j] == poly.last())
            --j;
        caps.addPath(CapShape(pen.endCap, poly.last(), Unit(poly.last() - poly[j]), width, minAnchor));
    }
    return caps;
}

} // namespace

// The type field decides the static_cast, so it must match the brush's real class. A type not
// listed draws nothing. The antialias flag reaches path gradients alone, for their mask; the other
// fills follow the painter's render hints.
void FillShape(QPainter* p, const QPainterPath& shape, const GpBrush& brush, bool antialias)
{
    switch (brush.type) {
    case gdip::BrushTypeSolidColor:
        p->fillPath(shape, ToQColor(static_cast<const GpSolidFill&>(brush).color));
        break;
    case gdip::BrushTypeHatchFill:
        FillInDeviceSpace(p, shape, HatchTile(static_cast<const GpHatch&>(brush)), QPoint(0, 0));
        break;
    case gdip::BrushTypeLinearGradient:
        p->fillPath(shape, LineBrush(static_cast<const GpLineGradient&>(brush)));
        break;
    case gdip::BrushTypeTextureFill:
        FillTexture(p, shape, static_cast<const GpTexture&>(brush));
        break;
    case gdip::BrushTypePathGradient:
        FillPathGradient(p, shape, static_cast<const GpPathGradient&>(brush), antialias);
        break;
    default:
        break;
    }
}

// Returns the area a stroke covers, in the path's own coordinates, so that any brush can fill it.
// The stroker uses flat caps, which keeps dashes at their exact length; the pen's caps are added
// only at the ends of the open figures, with anchors reaching at least two device pixels.
QPainterPath StrokeOutline(const QPainterPath& path, const GpPen& pen, double width, double pixel)
{
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::FlatCap);
    stroker.setJoinStyle(Qt::MiterJoin);
    stroker.setMiterLimit(10);
    const QVector<qreal> dashes = DashPattern(pen.dashStyle);
    if (!dashes.isEmpty())
        stroker.setDashPattern(dashes);
    QPainterPath outline = stroker.createStroke(path);
    const QPainterPath caps = Caps(path, pen, width, 2 * pixel);
    if (!caps.isEmpty())
        outline = outline.united(caps);
    // With winding fill, a stroke that crosses or overlaps itself stays solid there; odd-even
    // would leave holes.
    outline.setFillRule(Qt::WindingFill);
    return outline;
}

void StrokePath(
    QPainter* p, const QPainterPath& path, const GpPen& pen, bool antialias, const GpPaintScope* scope)
{
    // A pen never gets thinner than one device pixel.
    const QTransform dev = p->worldTransform();
    // The square root of the determinant is the mean scale of the transform. At a scale of 2 in
    // both directions it is 2, a device pixel is 0.5 units, and a pen of width 0.1 is widened to
    // 0.5. A collapsed transform falls back to 1, avoiding a division by zero.
    const double scale = std::sqrt(std::abs(dev.determinant()));
    const double pixel = scale > 0 ? 1.0 / scale : 1.0;
    double width = UnitToPixels(pen.width, pen.unit == GpUnit::UnitWorld ? GpUnit::UnitPixel : pen.unit);
    width = std::max(width, pixel);
    // This comes after the width is settled, because the replay gets the final width and pixel
    // size. When it returns true the stroke is finished and nothing more is drawn. The ordinary
    // route below needs the pen to have a brush.
    if (ReplayStroke(p, path, pen, width, pixel, scope))
        return;
    FillShape(p, StrokeOutline(path, pen, width, pixel), *pen.brush, antialias);
}

} // namespace plat
