// Brushes: solid, hatch, linear gradient, path gradient and texture; making them and their
// settings. How each one paints is in GpFill.cpp.
#include "platform/gdiplus/GpObjects.h"

#include <QPainter>

#include <cmath>

namespace plat {

namespace {

// Builds brush objects and hands them out as raw handles, then reads and changes their settings
// through those handles. Creation calls check their input, fill a typed brush held by a unique_ptr
// and pass it to Make, which gives ownership to the caller until GdipDeleteBrush. Line gradients
// all end in NewLine, which stores a transform from a unit gradient, running along x from 0 to 1,
// to the brush's own space. Path gradients keep a flattened boundary with fractional point
// indices, from which SurroundAt later finds an edge colour. Textures keep their own copy of the
// pixels and a transform that TextureStep builds up.
constexpr GpStatus kOk = GpStatus::Ok;
constexpr GpStatus kBad = GpStatus::InvalidParameter;

// Last step of creating a brush. The out pointer must already be known to be non-null. On success
// the unique_ptr lets go and the caller owns the brush; if the library isn't started, the out
// value becomes null and the unique_ptr frees the brush on return.
template <typename B> GpStatus Make(GpBrush** out, std::unique_ptr<B> brush)
{
    if (!GdiplusStarted()) {
        *out = nullptr;
        return GpStatus::GdiplusNotInitialized;
    }
    *out = brush.release();
    return kOk;
}

bool ValidLineWrap(GpWrapMode mode)
{
    const int m = static_cast<int>(mode);
    return m >= 0 && m < static_cast<int>(GpWrapMode::WrapModeClamp); // clamping has no meaning here
}

bool ValidWrap(GpWrapMode mode)
{
    // Relies on clamp being the highest value of the enum, here as an inclusive bound and in
    // ValidLineWrap as an exclusive one. A mode added after it would be refused by both.
    const int m = static_cast<int>(mode);
    return m >= 0 && m <= static_cast<int>(GpWrapMode::WrapModeClamp);
}

// The unit gradient in a square of the rectangle, angle degrees clockwise from the x-axis; when
// scalable the angle is taken in the rectangle's own proportions.
QTransform AngleTransform(const QRectF& r, double angle, bool scalable)
{
    const double a = angle * M_PI / 180.0;
    const double c = std::cos(a), s = std::sin(a);
    // A scalable angle is worked out in a 1 by 1 square and stretched to the rectangle at the end,
    // so 45 degrees always runs from corner to corner whatever the proportions.
    const QRectF space = scalable ? QRectF(0, 0, 1, 1) : r;
    double lo = 1e300, hi = -1e300;
    // Project each corner on the gradient direction; the smallest and largest values are where the
    // gradient must start and end to cover the whole rectangle. For 100 by 50 at the origin, 0
    // degrees gives 0 to 100, and 45 degrees gives 0 to about 106.
    for (const QPointF& p : { space.topLeft(), space.topRight(), space.bottomLeft(), space.bottomRight() }) {
        const double d = p.x() * c + p.y() * s;
        lo = std::min(lo, d);
        hi = std::max(hi, d);
    }
    // The floor keeps the first axis from shrinking to nothing, which would leave a matrix that
    // can't be inverted.
    const double len = std::max(hi - lo, 1e-9);
    // QTransform takes the images of the x and y axes and then the offset. Unit x becomes the full
    // gradient length along the angle, unit y a perpendicular of length 1, and the origin lands at
    // the lowest projection. In the 45 degree example (1, 0) maps to (75, 75).
    const QTransform unit(len * c, len * s, -s, c, lo * c, lo * s);
    if (!scalable)
        return unit;
    // Qt multiplies row vectors, so the left matrix is applied first: gradient into the unit
    // square, then square into the rectangle. Swapping the factors would skew the result.
    return unit * QTransform(r.width(), 0, 0, r.height(), r.x(), r.y());
}

// Gives the transform for one of the four fixed directions, in which unit x runs from the first
// colour to the second. The default case is the horizontal one; LineFromRect has already refused
// values outside the enum.
QTransform ModeTransform(const QRectF& r, GpLinearGradientMode mode)
{
    const double x = r.x(), y = r.y(), w = r.width(), h = r.height();
    switch (mode) {
    case GpLinearGradientMode::LinearGradientModeVertical:
        return QTransform(0, h, w, 0, x, y);
    case GpLinearGradientMode::LinearGradientModeForwardDiagonal:
        // Unit x follows the diagonal from top left to bottom right, and unit y is parallel to the
        // other diagonal. The two remaining corners therefore both sit at 0.5 and get the middle
        // colour, even when the rectangle isn't square.
        return QTransform(w, h, -w, h, x, y);
    case GpLinearGradientMode::LinearGradientModeBackwardDiagonal:
        // The same idea mirrored: the origin is the top right corner, hence x + w, and the
        // gradient ends at the bottom left.
        return QTransform(-w, h, w, h, x + w, y);
    default:
        return QTransform(w, 0, 0, h, x, y);
    }
}

// Common end of the line gradient constructors. It clears the out value before the remaining
// checks, so a refusal here leaves null and not a stale handle.
GpStatus NewLine(
    const QRectF& rect, const QTransform& unit, ARGB c1, ARGB c2, GpWrapMode wrap, GpBrush** brush)
{
    if (!brush)
        return kBad;
    *brush = nullptr;
    // One side may be zero, because a horizontal or vertical pair of points gives a flat
    // rectangle. Written as a negated "greater than", the test also refuses a rectangle whose
    // sides are both NaN.
    if (!ValidLineWrap(wrap) || !(std::abs(rect.width()) > 0 || std::abs(rect.height()) > 0))
        return kBad;
    auto b = std::make_unique<GpLineGradient>();
    b->rect = rect;
    b->colors[0] = c1;
    b->colors[1] = c2;
    b->unitToWorld = unit;
    b->wrapMode = wrap;
    return Make(brush, std::move(b));
}

GpStatus LineFromPoints(QPointF p1, QPointF p2, ARGB c1, ARGB c2, GpWrapMode wrap, GpBrush** brush)
{
    if (p1 == p2)
        return kBad;
    // The unit x axis is the vector between the points, and unit y is that vector turned by 90
    // degrees with the same length. From (10, 10) to (40, 50) the axes are (30, 40) and (-40, 30),
    // both 50 long. The stored rectangle is the normalized box, so the points may come in either
    // order.
    const QPointF d = p2 - p1;
    return NewLine(QRectF(p1, p2).normalized(), QTransform(d.x(), d.y(), -d.y(), d.x(), p1.x(), p1.y()), c1,
        c2, wrap, brush);
}

GpStatus LineFromRect(
    const QRectF& r, ARGB c1, ARGB c2, GpLinearGradientMode mode, GpWrapMode wrap, GpBrush** brush)
{
    const int m = static_cast<int>(mode);
    if (m < 0 || m > static_cast<int>(GpLinearGradientMode::LinearGradientModeBackwardDiagonal)
        || r.width() == 0 || r.height() == 0) {
        // This return comes before NewLine, so the out value has to be cleared here, and it may
        // still be null at this point.
        if (brush)
            *brush = nullptr;
        return kBad;
    }
    return NewLine(r, ModeTransform(r, mode), c1, c2, wrap, brush);
}

GpStatus LineFromAngle(
    const QRectF& r, ARGB c1, ARGB c2, REAL angle, BOOL scalable, GpWrapMode wrap, GpBrush** brush)
{
    // Stricter than NewLine: either side being zero is refused, since a scalable angle would be
    // stretched by a zero factor.
    if (r.width() == 0 || r.height() == 0) {
        if (brush)
            *brush = nullptr;
        return kBad;
    }
    return NewLine(r, AngleTransform(r, angle, scalable != 0), c1, c2, wrap, brush);
}

// Point on a cubic curve at t, as a weighted sum whose weights add up to 1; t = 0 gives p0 and t =
// 1 gives p3.
QPointF Bezier(const QPointF& p0, const QPointF& p1, const QPointF& p2, const QPointF& p3, double t)
{
    const double u = 1 - t;
    return u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
}

// The boundary as a polygon whose vertices remember which path point (fractionally) they are.
void Flatten(GpPathGradient& b)
{
    const auto& pts = b.path.points;
    const auto& types = b.path.types;
    b.boundary.clear();
    b.boundaryIndex.clear();
    for (size_t i = 0; i < pts.size(); ++i) {
        const int kind = types[i] & gdip::PathPointTypePathTypeMask;
        // A curve takes three entries, two controls and an end, and starts at the point before
        // them. If the list is cut short or begins with a curve entry, the points fall to the
        // other branch and are added as plain vertices.
        if (kind == gdip::PathPointTypeBezier && i > 0 && i + 2 < pts.size()) {
            const QPointF p0 = pts[i - 1];
            constexpr int kSteps = 12;
            // Starts at 1 because the curve's first point was already added by the previous entry.
            for (int k = 1; k <= kSteps; ++k) {
                const double t = static_cast<double>(k) / kSteps;
                b.boundary.push_back(Bezier(p0, pts[i], pts[i + 1], pts[i + 2], t));
                // Point numbers grow evenly with t over the curve's three steps. For a curve from
                // point 0 to point 3, i is 1, so t = 1/3 gives index 1 and t = 1 gives index 3.
                b.boundaryIndex.push_back(static_cast<float>(i - 1 + 3 * t));
            }
            // Skips the second control and the end point; the loop's own increment covers the
            // third entry.
            i += 2;
        } else {
            b.boundary.push_back(pts[i]);
            b.boundaryIndex.push_back(static_cast<float>(i));
        }
    }
    // Close the loop back to the first point, which carries the first colour again.
    if (!b.boundary.empty()) {
        b.boundary.push_back(b.boundary.front());
        // The index is one past the last point, not 0, so that indices keep rising along the last
        // edge. SurroundAt wraps it back to point 0.
        b.boundaryIndex.push_back(static_cast<float>(pts.size()));
    }
}

// Area-weighted centre of a closed polygon; the last vertex must repeat the first, as Flatten
// leaves it, or the closing edge is missed.
QPointF Centroid(const std::vector<QPointF>& poly)
{
    double area = 0, cx = 0, cy = 0;
    for (size_t i = 0; i + 1 < poly.size(); ++i) {
        const double cross = poly[i].x() * poly[i + 1].y() - poly[i + 1].x() * poly[i].y();
        // This sums to twice the signed area, which is why the divisor below is 3 and not 6. For a
        // square from (0, 0) to (2, 2) area is 8 and cx is 24, giving 24 / 24 = 1. The sign of the
        // winding cancels in the division.
        area += cross;
        cx += (poly[i].x() + poly[i + 1].x()) * cross;
        cy += (poly[i].y() + poly[i + 1].y()) * cross;
    }
    if (std::abs(area) > 1e-9)
        return { cx / (3 * area), cy / (3 * area) };
    // A polygon with practically no area, such as a straight line, would divide by almost zero, so
    // the average of its vertices is used instead.
    QPointF mean;
    for (const QPointF& p : poly)
        mean += p;
    return poly.empty() ? mean : mean / static_cast<double>(poly.size());
}

} // namespace

// Edge colour at a fractional index from boundaryIndex, blended between the two neighbouring path
// points. surroundColors must not be empty.
ARGB GpPathGradient::SurroundAt(float index) const
{
    const int points = static_cast<int>(path.points.size());
    const int n = static_cast<int>(surroundColors.size());
    if (n == 1 || points == 0)
        return surroundColors.front();
    auto colorOf = [&](int i) {
        // The double remainder brings an index past the end, or a negative one, into range. Points
        // beyond the last given colour reuse it: with 5 points and 2 colours, points 1 to 4 take
        // the second colour, and index 4.5 is halfway from that back to the first.
        i = ((i % points) + points) % points;
        return surroundColors[static_cast<size_t>(std::min(i, n - 1))];
    };
    const int i0 = static_cast<int>(std::floor(index));
    const double f = index - i0;
    // On a whole index the neighbour has no weight, so the blend is skipped.
    return f < 1e-6 ? colorOf(i0) : LerpArgb(colorOf(i0), colorOf(i0 + 1), f, false);
}

ARGB LerpArgb(ARGB a, ARGB b, double t, bool gamma)
{
    // Values outside 0 to 1 are held at the nearer end, so the colours are never extrapolated.
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    ARGB out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const double x = (a >> shift) & 0xFF;
        const double y = (b >> shift) & 0xFF;
        double v;
        // Alpha, the top byte at shift 24, is coverage and not light, so it is mixed linearly even
        // with gamma on. Halfway between 0 and 255 a colour channel gives 128 without gamma and
        // 186 with it.
        if (gamma && shift < 24) {
            // Mix in linear light and go back to the display's gamma of 2.2.
            v = std::pow(std::pow(x / 255.0, 2.2) * (1 - t) + std::pow(y / 255.0, 2.2) * t, 1 / 2.2) * 255.0;
        } else {
            v = x + (y - x) * t;
        }
        // Channels are never negative here, so adding a half rounds to nearest.
        const int rounded = static_cast<int>(v + 0.5);
        out |= static_cast<ARGB>(rounded > 255 ? 255 : rounded) << shift;
    }
    return out;
}

GpStatus GdipDeleteBrush(GpBrush* brush)
{
    if (!brush)
        return kBad;
    // Takes back the ownership that creation or cloning gave away; the handle is dead after this.
    delete brush;
    return kOk;
}

// The copy belongs to the caller, who must delete it separately from the source brush.
GpStatus GdipCloneBrush(GpBrush* brush, GpBrush** clone)
{
    if (!brush || !clone)
        return kBad;
    *clone = brush->Clone().release();
    return kOk;
}

GpStatus GdipGetBrushType(GpBrush* brush, int* type)
{
    if (!brush || !type)
        return kBad;
    *type = brush->type;
    return kOk;
}

GpStatus GdipCreateSolidFill(ARGB color, GpBrush** brush)
{
    if (!brush)
        return kBad;
    auto b = std::make_unique<GpSolidFill>();
    b->color = color;
    return Make(brush, std::move(b));
}

GpStatus GdipGetSolidFillColor(GpBrush* handle, ARGB* color)
{
    // The cast gives null both for a null handle and for a brush of another kind, so one test
    // covers both. The other typed getters and setters here depend on the same behaviour.
    auto* brush = dynamic_cast<GpSolidFill*>(handle);
    if (!brush || !color)
        return kBad;
    *color = brush->color;
    return kOk;
}

GpStatus GdipSetSolidFillColor(GpBrush* handle, ARGB color)
{
    auto* brush = dynamic_cast<GpSolidFill*>(handle);
    if (!brush)
        return kBad;
    brush->color = color;
    return kOk;
}

GpStatus GdipCreateHatchBrush(GpHatchStyle style, ARGB foreColor, ARGB backColor, GpBrush** brush)
{
    if (!brush)
        return kBad;
    *brush = nullptr;
    const int s = static_cast<int>(style);
    // HatchStyleTotal is a count and not a style, so it is refused too.
    if (s < 0 || s >= static_cast<int>(GpHatchStyle::HatchStyleTotal))
        return kBad;
    auto b = std::make_unique<GpHatch>();
    b->style = style;
    b->foreColor = foreColor;
    b->backColor = backColor;
    return Make(brush, std::move(b));
}

GpStatus GdipGetHatchStyle(GpBrush* handle, GpHatchStyle* style)
{
    auto* brush = dynamic_cast<GpHatch*>(handle);
    if (!brush || !style)
        return kBad;
    *style = brush->style;
    return kOk;
}

GpStatus GdipGetHatchForegroundColor(GpBrush* handle, ARGB* color)
{
    auto* brush = dynamic_cast<GpHatch*>(handle);
    if (!brush || !color)
        return kBad;
    *color = brush->foreColor;
    return kOk;
}

GpStatus GdipGetHatchBackgroundColor(GpBrush* handle, ARGB* color)
{
    auto* brush = dynamic_cast<GpHatch*>(handle);
    if (!brush || !color)
        return kBad;
    *color = brush->backColor;
    return kOk;
}

GpStatus GdipCreateLineBrush(const GpPointF* point1, const GpPointF* point2, ARGB color1, ARGB color2,
    GpWrapMode wrapMode, GpBrush** brush)
{
    if (!point1 || !point2 || !brush)
        return kBad;
    return LineFromPoints(
        { point1->X, point1->Y }, { point2->X, point2->Y }, color1, color2, wrapMode, brush);
}

GpStatus GdipCreateLineBrushI(const GpPoint* point1, const GpPoint* point2, ARGB color1, ARGB color2,
    GpWrapMode wrapMode, GpBrush** brush)
{
    if (!point1 || !point2 || !brush)
        return kBad;
    // QPointF is spelled out because int to floating point is a narrowing conversion, which a
    // braced list doesn't allow; the REAL version above can use braces.
    return LineFromPoints(
        QPointF(point1->X, point1->Y), QPointF(point2->X, point2->Y), color1, color2, wrapMode, brush);
}

GpStatus GdipCreateLineBrushFromRect(const GpRectF* rect, ARGB color1, ARGB color2, GpLinearGradientMode mode,
    GpWrapMode wrapMode, GpBrush** brush)
{
    if (!rect || !brush)
        return kBad;
    return LineFromRect(
        QRectF(rect->X, rect->Y, rect->Width, rect->Height), color1, color2, mode, wrapMode, brush);
}

GpStatus GdipCreateLineBrushFromRectI(const GpRect* rect, ARGB color1, ARGB color2, GpLinearGradientMode mode,
    GpWrapMode wrapMode, GpBrush** brush)
{
    if (!rect || !brush)
        return kBad;
    return LineFromRect(
        QRectF(rect->X, rect->Y, rect->Width, rect->Height), color1, color2, mode, wrapMode, brush);
}

GpStatus GdipCreateLineBrushFromRectWithAngle(const GpRectF* rect, ARGB color1, ARGB color2, REAL angle,
    BOOL isAngleScalable, GpWrapMode wrapMode, GpBrush** brush)
{
    if (!rect || !brush)
        return kBad;
    return LineFromAngle(QRectF(rect->X, rect->Y, rect->Width, rect->Height), color1, color2, angle,
        isAngleScalable, wrapMode, brush);
}

GpStatus GdipCreateLineBrushFromRectWithAngleI(const GpRect* rect, ARGB color1, ARGB color2, REAL angle,
    BOOL isAngleScalable, GpWrapMode wrapMode, GpBrush** brush)
{
    if (!rect || !brush)
        return kBad;
    return LineFromAngle(QRectF(rect->X, rect->Y, rect->Width, rect->Height), color1, color2, angle,
        isAngleScalable, wrapMode, brush);
}

GpStatus GdipGetLineColors(GpBrush* handle, ARGB* colors)
{
    auto* brush = dynamic_cast<GpLineGradient*>(handle);
    if (!brush || !colors)
        return kBad;
    // Writes two entries, so the caller's array must have room for both.
    colors[0] = brush->colors[0];
    colors[1] = brush->colors[1];
    return kOk;
}

// For a brush made from two points this is their bounding box, which doesn't tell which point came
// first.
GpStatus GdipGetLineRect(GpBrush* handle, GpRectF* rect)
{
    auto* brush = dynamic_cast<GpLineGradient*>(handle);
    if (!brush || !rect)
        return kBad;
    *rect = { static_cast<REAL>(brush->rect.x()), static_cast<REAL>(brush->rect.y()),
        static_cast<REAL>(brush->rect.width()), static_cast<REAL>(brush->rect.height()) };
    return kOk;
}

GpStatus GdipSetLineGammaCorrection(GpBrush* handle, BOOL useGammaCorrection)
{
    auto* brush = dynamic_cast<GpLineGradient*>(handle);
    if (!brush)
        return kBad;
    brush->gamma = useGammaCorrection != 0;
    return kOk;
}

GpStatus GdipGetLineGammaCorrection(GpBrush* handle, BOOL* useGammaCorrection)
{
    auto* brush = dynamic_cast<GpLineGradient*>(handle);
    if (!brush || !useGammaCorrection)
        return kBad;
    *useGammaCorrection = brush->gamma ? 1 : 0;
    return kOk;
}

namespace {

// Positions run from 0 to 1, the first at 0 and the last at 1, never going back.
bool ValidPositions(const REAL* positions, int count)
{
    // The count is tested first, so the two array reads are in range. Equal neighbours pass, as in
    // 0, 0.5, 0.5, 1.
    if (count < 2 || positions[0] != 0.0f || positions[count - 1] != 1.0f)
        return false;
    for (int i = 1; i < count; ++i)
        if (positions[i] < positions[i - 1])
            return false;
    return true;
}

} // namespace

GpStatus GdipSetLineBlend(GpBrush* handle, const REAL* factors, const REAL* positions, int count)
{
    auto* brush = dynamic_cast<GpLineGradient*>(handle);
    if (!brush || !factors || !positions || count <= 0)
        return kBad;
    // A single factor is accepted with any position, because the 0 to 1 rule needs at least two
    // entries.
    if (count > 1 && !ValidPositions(positions, count))
        return kBad;
    brush->blendFactors.assign(factors, factors + count);
    brush->blendPositions.assign(positions, positions + count);
    // A line gradient holds either factors or preset colours. Each setter empties the other's
    // list, so the latest call wins. The arrays are copied and the caller keeps its own.
    brush->presetColors.clear();
    return kOk;
}

GpStatus GdipSetLinePresetBlend(GpBrush* handle, const ARGB* colors, const REAL* positions, int count)
{
    auto* brush = dynamic_cast<GpLineGradient*>(handle);
    // ValidPositions comes last because it reads the array, and it also refuses counts below two.
    // A refused call leaves the earlier blend in place.
    if (!brush || !colors || !positions || !ValidPositions(positions, count))
        return kBad;
    brush->presetColors.assign(colors, colors + count);
    brush->presetPositions.assign(positions, positions + count);
    brush->blendFactors.clear();
    return kOk;
}

GpStatus GdipSetLineWrapMode(GpBrush* handle, GpWrapMode wrapMode)
{
    auto* brush = dynamic_cast<GpLineGradient*>(handle);
    if (!brush || !ValidLineWrap(wrapMode))
        return kBad;
    brush->wrapMode = wrapMode;
    return kOk;
}

GpStatus GdipGetLineWrapMode(GpBrush* handle, GpWrapMode* wrapMode)
{
    auto* brush = dynamic_cast<GpLineGradient*>(handle);
    if (!brush || !wrapMode)
        return kBad;
    *wrapMode = brush->wrapMode;
    return kOk;
}

GpStatus GdipCreatePathGradientFromPath(const GpPath* path, GpBrush** brush)
{
    if (!path || !brush)
        return kBad;
    *brush = nullptr;
    if (path->points.size() < 2)
        return kBad;
    auto b = std::make_unique<GpPathGradient>();
    b->path = *path;
    b->outline = path->ToPainterPath();
    // Must run before the centre is found, as Centroid works on the flattened boundary. A path
    // that carries an ellipse gives its centre directly.
    Flatten(*b);
    b->center = path->ellipse ? path->ellipse->center() : Centroid(b->boundary);
    return Make(brush, std::move(b));
}

GpStatus GdipGetPathGradientCenterColor(GpBrush* handle, ARGB* color)
{
    auto* brush = dynamic_cast<GpPathGradient*>(handle);
    if (!brush || !color)
        return kBad;
    *color = brush->centerColor;
    return kOk;
}

GpStatus GdipSetPathGradientCenterColor(GpBrush* handle, ARGB color)
{
    auto* brush = dynamic_cast<GpPathGradient*>(handle);
    if (!brush)
        return kBad;
    brush->centerColor = color;
    return kOk;
}

GpStatus GdipGetPathGradientPointCount(GpBrush* handle, int* count)
{
    auto* brush = dynamic_cast<GpPathGradient*>(handle);
    if (!brush || !count)
        return kBad;
    *count = static_cast<int>(brush->path.points.size());
    return kOk;
}

// Counts the colours stored, which can be fewer than the points; GdipGetPathGradientPointCount
// gives the upper limit for setting them.
GpStatus GdipGetPathGradientSurroundColorCount(GpBrush* handle, int* count)
{
    auto* brush = dynamic_cast<GpPathGradient*>(handle);
    if (!brush || !count)
        return kBad;
    *count = static_cast<int>(brush->surroundColors.size());
    return kOk;
}

GpStatus GdipGetPathGradientSurroundColorsWithCount(GpBrush* handle, ARGB* colors, int* count)
{
    auto* brush = dynamic_cast<GpPathGradient*>(handle);
    if (!brush || !colors || !count)
        return kBad;
    const int n = static_cast<int>(brush->surroundColors.size());
    // On entry count is the room in the caller's array, on success the number written. If the room
    // is too small, neither the array nor count is changed.
    if (*count < n)
        return GpStatus::InsufficientBuffer;
    std::copy(brush->surroundColors.begin(), brush->surroundColors.end(), colors);
    *count = n;
    return kOk;
}

GpStatus GdipSetPathGradientSurroundColorsWithCount(GpBrush* handle, const ARGB* colors, int* count)
{
    auto* brush = dynamic_cast<GpPathGradient*>(handle);
    if (!brush || !colors || !count)
        return kBad;
    const int points = static_cast<int>(brush->path.points.size());
    // Fewer colours than points are fine, as SurroundAt repeats the last one. At least one is
    // required, because SurroundAt reads the first without checking.
    if (*count <= 0 || *count > points)
        return kBad;
    brush->surroundColors.assign(colors, colors + *count);
    return kOk;
}

GpStatus GdipGetPathGradientCenterPoint(GpBrush* handle, GpPointF* point)
{
    auto* brush = dynamic_cast<GpPathGradient*>(handle);
    if (!brush || !point)
        return kBad;
    *point = { static_cast<REAL>(brush->center.x()), static_cast<REAL>(brush->center.y()) };
    return kOk;
}

GpStatus GdipGetPathGradientCenterPointI(GpBrush* handle, GpPoint* point)
{
    auto* brush = dynamic_cast<GpPathGradient*>(handle);
    if (!brush || !point)
        return kBad;
    *point = { static_cast<int>(std::lround(brush->center.x())),
        static_cast<int>(std::lround(brush->center.y())) };
    return kOk;
}

GpStatus GdipSetPathGradientCenterPoint(GpBrush* handle, const GpPointF* point)
{
    auto* brush = dynamic_cast<GpPathGradient*>(handle);
    if (!brush || !point)
        return kBad;
    // Replaces the centre found at creation. The point isn't tested against the path, so it may
    // lie outside it.
    brush->center = QPointF(point->X, point->Y);
    return kOk;
}

GpStatus GdipSetPathGradientCenterPointI(GpBrush* handle, const GpPoint* point)
{
    auto* brush = dynamic_cast<GpPathGradient*>(handle);
    if (!brush || !point)
        return kBad;
    brush->center = QPointF(point->X, point->Y);
    return kOk;
}

GpStatus GdipSetPathGradientWrapMode(GpBrush* handle, GpWrapMode wrapMode)
{
    auto* brush = dynamic_cast<GpPathGradient*>(handle);
    // Clamp is allowed here, unlike for line gradients.
    if (!brush || !ValidWrap(wrapMode))
        return kBad;
    brush->wrapMode = wrapMode;
    return kOk;
}

GpStatus GdipSetPathGradientGammaCorrection(GpBrush* handle, BOOL useGammaCorrection)
{
    auto* brush = dynamic_cast<GpPathGradient*>(handle);
    if (!brush)
        return kBad;
    brush->gamma = useGammaCorrection != 0;
    return kOk;
}

GpStatus GdipSetPathGradientPresetBlend(GpBrush* handle, const ARGB* colors, const REAL* positions, int count)
{
    auto* brush = dynamic_cast<GpPathGradient*>(handle);
    if (!brush || !colors || !positions || !ValidPositions(positions, count))
        return kBad;
    brush->presetColors.assign(colors, colors + count);
    brush->presetPositions.assign(positions, positions + count);
    return kOk;
}

namespace {

// Common body of the texture constructors: cuts a part out of the image, applies the attributes if
// given, and stores the result.
GpStatus NewTexture(GpImage* image, GpWrapMode wrap, const QRectF& part, const GpImageAttributes* attributes,
    GpBrush** texture)
{
    if (!texture)
        return kBad;
    *texture = nullptr;
    if (!image || !ValidWrap(wrap))
        return kBad;
    const QImage& whole = image->Pixels();
    const QRect bounds = whole.rect();
    // A null part, one with both sizes zero, means the whole image. Fractional edges grow outwards
    // to whole pixels: x 1.5 with width 2 covers pixels 1 to 3, so the part is 3 wide.
    const QRect r = part.isNull() ? bounds : part.toAlignedRect();
    // The part must lie fully inside the image after that growth. A part outside it, an empty one
    // or one with a negative size is reported as OutOfMemory, not InvalidParameter.
    if (r.width() <= 0 || r.height() <= 0 || !bounds.contains(r))
        return GpStatus::OutOfMemory;
    auto b = std::make_unique<GpTexture>();
    // The copy detaches the brush from the source image. Attributes are applied to straight alpha;
    // premultiplying comes after, since it would already have scaled the colours by their alpha.
    QImage pixels = whole.copy(r).convertToFormat(QImage::Format_ARGB32);
    if (attributes)
        pixels = attributes->ApplyTo(pixels);
    b->image = pixels.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    b->wrapMode = wrap;
    return Make(texture, std::move(b));
}

} // namespace

GpStatus GdipCreateTexture(GpImage* image, GpWrapMode wrapMode, GpBrush** texture)
{
    return NewTexture(image, wrapMode, QRectF(), nullptr, texture);
}

GpStatus GdipCreateTexture2(
    GpImage* image, GpWrapMode wrapMode, REAL x, REAL y, REAL width, REAL height, GpBrush** texture)
{
    return NewTexture(image, wrapMode, QRectF(x, y, width, height), nullptr, texture);
}

GpStatus GdipCreateTexture2I(
    GpImage* image, GpWrapMode wrapMode, int x, int y, int width, int height, GpBrush** texture)
{
    return NewTexture(image, wrapMode, QRectF(x, y, width, height), nullptr, texture);
}

GpStatus GdipCreateTextureIA(GpImage* image, const GpImageAttributes* imageAttributes, REAL x, REAL y,
    REAL width, REAL height, GpBrush** texture)
{
    // The wrap mode comes from the attributes here, with plain tiling when there are none.
    const GpWrapMode wrap = imageAttributes ? imageAttributes->wrapMode : GpWrapMode::WrapModeTile;
    return NewTexture(image, wrap, QRectF(x, y, width, height), imageAttributes, texture);
}

GpStatus GdipCreateTextureIAI(GpImage* image, const GpImageAttributes* imageAttributes, int x, int y,
    int width, int height, GpBrush** texture)
{
    return GdipCreateTextureIA(image, imageAttributes, static_cast<REAL>(x), static_cast<REAL>(y),
        static_cast<REAL>(width), static_cast<REAL>(height), texture);
}

namespace {

// Combines one more step with the texture's transform. It also does the null test for its callers,
// which pass on the cast's result unchecked. An unknown order changes nothing.
GpStatus TextureStep(GpTexture* brush, const QTransform& step, GpMatrixOrder order)
{
    if (!brush)
        return kBad;
    // With row vectors the left factor acts first. If the transform scales by 2 and the step moves
    // by 10, x = 1 becomes 22 when prepended and 12 when appended.
    if (order == GpMatrixOrder::MatrixOrderPrepend)
        brush->transform = step * brush->transform;
    else if (order == GpMatrixOrder::MatrixOrderAppend)
        brush->transform = brush->transform * step;
    else
        return kBad;
    return kOk;
}

} // namespace

GpStatus GdipResetTextureTransform(GpBrush* handle)
{
    auto* brush = dynamic_cast<GpTexture*>(handle);
    if (!brush)
        return kBad;
    brush->transform.reset();
    return kOk;
}

GpStatus GdipTranslateTextureTransform(GpBrush* handle, REAL dx, REAL dy, GpMatrixOrder order)
{
    auto* brush = dynamic_cast<GpTexture*>(handle);
    return TextureStep(brush, QTransform::fromTranslate(dx, dy), order);
}

GpStatus GdipScaleTextureTransform(GpBrush* handle, REAL sx, REAL sy, GpMatrixOrder order)
{
    auto* brush = dynamic_cast<GpTexture*>(handle);
    return TextureStep(brush, QTransform::fromScale(sx, sy), order);
}

GpStatus GdipRotateTextureTransform(GpBrush* handle, REAL angle, GpMatrixOrder order)
{
    auto* brush = dynamic_cast<GpTexture*>(handle);
    // The angle is in degrees, and the rotation is about the origin of the texture's space, not
    // the image's centre.
    return TextureStep(brush, QTransform().rotate(angle), order);
}

GpStatus GdipSetTextureWrapMode(GpBrush* handle, GpWrapMode wrapMode)
{
    auto* brush = dynamic_cast<GpTexture*>(handle);
    if (!brush || !ValidWrap(wrapMode))
        return kBad;
    brush->wrapMode = wrapMode;
    return kOk;
}

GpStatus GdipGetTextureWrapMode(GpBrush* handle, GpWrapMode* wrapMode)
{
    auto* brush = dynamic_cast<GpTexture*>(handle);
    if (!brush || !wrapMode)
        return kBad;
    *wrapMode = brush->wrapMode;
    return kOk;
}

GpStatus GdipGetTextureImage(GpBrush* handle, GpImage** image)
{
    auto* brush = dynamic_cast<GpTexture*>(handle);
    if (!brush || !image)
        return kBad;
    // The caller owns this new bitmap. Its pixels are turned back to straight alpha, so
    // translucent colours may differ slightly from the source after the round trip.
    auto* bitmap = new GpBitmap;
    bitmap->bitmap = true;
    bitmap->image = brush->image.convertToFormat(QImage::Format_ARGB32);
    *image = bitmap;
    return kOk;
}

} // namespace plat
