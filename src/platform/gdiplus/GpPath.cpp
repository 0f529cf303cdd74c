// Paths: figures of lines and bezier curves as GDI+ keeps them (points with point types).
#include "platform/gdiplus/GpObjects.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace plat {

namespace {

using namespace gdip;

// Builds paths as two parallel vectors, a point and a type byte at each index, and converts them
// to and from Qt paths. Shapes are added through Connect, LineTo and BezierTo, which keep the
// vectors in step. Between calls startNewFigure carries the state: while it is set the next
// Connect starts a figure, otherwise it joins the open one. Polygons, pies and ellipses set it
// first and finish with Close, while lines, arcs and curves leave their figure open for the next
// call. Bounds and hit tests work on the Qt path that ToPainterPath makes.
constexpr GpStatus kOk = GpStatus::Ok;
constexpr GpStatus kBad = GpStatus::InvalidParameter;

// The tolerance absorbs rounding, so that an arc computed to start where the last line ended
// counts as meeting it.
bool Same(const QPointF& a, const QPointF& b)
{
    return std::abs(a.x() - b.x()) < 1e-6 && std::abs(a.y() - b.y()) < 1e-6;
}

// Starts a figure at pt, or joins pt to the open figure with a line.
void Connect(GpPath& path, const QPointF& pt)
{
    // The shape adders pass through here first, so whatever is added drops the mark of a lone
    // ellipse.
    path.ellipse.reset();
    if (path.startNewFigure || path.points.empty()) {
        path.points.push_back(pt);
        path.types.push_back(PathPointTypeStart);
        path.startNewFigure = false;
    } else if (!Same(path.points.back(), pt)) {
        // A point equal to the last one is left out. After a line from (0, 0) to (10, 0), a line
        // from (10, 0) to (10, 5) adds one point, making three in all.
        path.points.push_back(pt);
        path.types.push_back(PathPointTypeLine);
    }
}

// Needs a figure already begun by Connect. Unlike Connect it keeps a point that repeats the last
// one.
void LineTo(GpPath& path, const QPointF& pt)
{
    path.points.push_back(pt);
    path.types.push_back(PathPointTypeLine);
}

// The curve starts at the path's last point, so three points are stored for it, not four.
void BezierTo(GpPath& path, const QPointF& c1, const QPointF& c2, const QPointF& end)
{
    for (const QPointF& p : { c1, c2, end }) {
        path.points.push_back(p);
        path.types.push_back(PathPointTypeBezier);
    }
}

// The flag is added to the last point's type, which keeps its kind. With no figure open the types
// stay untouched, so a second call changes nothing.
void Close(GpPath& path)
{
    if (!path.types.empty() && !path.startNewFigure)
        path.types.back() |= PathPointTypeCloseSubpath;
    path.startNewFigure = true;
}

// Adds a Qt path's segments to the open figure (the first point joins it with a line).
void AppendSegments(GpPath& path, const QPainterPath& qpath)
{
    for (int i = 0; i < qpath.elementCount(); ++i) {
        const QPainterPath::Element e = qpath.elementAt(i);
        if (e.isMoveTo()) {
            // A move goes through Connect, so an arc added to an open figure continues it instead
            // of starting another.
            Connect(path, e);
        } else if (e.isLineTo()) {
            LineTo(path, e);
        } else if (e.isCurveTo()) {
            // Qt stores a cubic as three elements, the first marked as the curve and the next two
            // as its data, hence the skip.
            BezierTo(path, e, qpath.elementAt(i + 1), qpath.elementAt(i + 2));
            i += 2;
        }
    }
}

QPainterPath ArcPath(const QRectF& box, REAL start, REAL sweep)
{
    // Clamped before the search, so sweeps of 400 and 360 share one kept arc.
    sweep = std::clamp(sweep, -360.0f, 360.0f);
    // Faces add the same few corner arcs on every paint, and working out an arc's curves is most
    // of what adding it costs: the last ones are kept.
    struct TArc {
        QRectF box;
        REAL start = 0, sweep = 0;
        QPainterPath curves;
    };
    constexpr std::size_t kKept = 32;
    // One list per thread, so it needs no lock.
    thread_local std::vector<TArc> kept;
    thread_local std::size_t next = 0;
    // The box is compared number by number because QRectF's own comparison is approximate and
    // could match a slightly different box.
    for (const TArc& a : kept)
        if (a.start == start && a.sweep == sweep && a.box.x() == box.x() && a.box.y() == box.y()
            && a.box.width() == box.width() && a.box.height() == box.height())
            return a.curves;
    QPainterPath arc;
    // Angles here grow clockwise with y down and Qt's grow the other way, so both are negated.
    // Without the move first, arcTo would draw a line from the origin to the arc; GdipAddPathPie
    // also relies on element 0 being the arc's start.
    arc.arcMoveTo(box, -start);
    arc.arcTo(box, -start, -sweep);
    // Once the list is full the oldest entry is overwritten in turn: the 33rd arc goes to slot 0,
    // the 34th to slot 1.
    if (kept.size() < kKept)
        kept.push_back({ box, start, sweep, arc });
    else
        kept[next++ % kKept] = { box, start, sweep, arc };
    return arc;
}

// Bezier segments of a cardinal spline through the points.
void AddCardinal(GpPath& path, const std::vector<QPointF>& pts, REAL tension)
{
    // pts must not be empty; the callers refuse fewer than two points.
    Connect(path, pts.front());
    const size_t n = pts.size();
    // The tangent at a point is tension times the step between its neighbours, and a bezier's
    // control points lie a third of the tangent away. For (0, 0), (6, 0), (12, 6) at tension 0.5,
    // t is 1/6 and the first segment's control points are (1, 0) and (4, -1). Tension 0 gives
    // straight segments.
    const double t = tension / 3.0;
    for (size_t i = 0; i + 1 < n; ++i) {
        // At either end the missing neighbour is replaced by the end point itself.
        const QPointF p0 = pts[i == 0 ? 0 : i - 1];
        const QPointF p1 = pts[i];
        const QPointF p2 = pts[i + 1];
        const QPointF p3 = pts[i + 2 < n ? i + 2 : n - 1];
        BezierTo(path, p1 + (p2 - p0) * t, p2 - (p3 - p1) * t, p2);
    }
}

template <typename P> std::vector<QPointF> ToQPoints(const P* points, int count)
{
    std::vector<QPointF> pts;
    pts.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        pts.emplace_back(points[i].X, points[i].Y);
    return pts;
}

// Starts a figure of its own even when one is open. The close flag supplies the last side, so the
// first point is not repeated. pts must not be empty.
GpStatus AddPolygonPoints(GpPath* path, const std::vector<QPointF>& pts)
{
    path->startNewFigure = true;
    Connect(*path, pts.front());
    for (size_t i = 1; i < pts.size(); ++i)
        LineTo(*path, pts[i]);
    Close(*path);
    return kOk;
}

} // namespace

QPainterPath GpPath::ToPainterPath() const
{
    // Frames are drawn from kept paths on every repaint; big paths are not worth a second copy.
    constexpr std::size_t kMostKept = 128;
    // The fields are public and can change without notice, so the kept result carries a copy of
    // what it was made from and is used only while that still matches.
    if (made && made->fillMode == fillMode && made->points == points && made->types == types)
        return made->path;
    QPainterPath out;
    out.setFillRule(fillMode == GpFillMode::FillModeWinding ? Qt::WindingFill : Qt::OddEvenFill);
    for (size_t i = 0; i < points.size(); ++i) {
        // The kind shares its byte with the close flag, so it has to be masked out before
        // comparing.
        const std::uint8_t kind = types[i] & PathPointTypePathTypeMask;
        if (kind == PathPointTypeStart) {
            out.moveTo(points[i]);
        } else if (kind == PathPointTypeBezier && i + 2 < points.size()) {
            out.cubicTo(points[i], points[i + 1], points[i + 2]);
            // Moves on to the curve's end point, whose type is the one that carries the close flag
            // tested below.
            i += 2;
        } else {
            out.lineTo(points[i]);
        }
        if (types[i] & PathPointTypeCloseSubpath)
            out.closeSubpath();
    }
    // The kept result is replaced, not altered, so a cloned path can share it.
    if (points.size() <= kMostKept)
        made = std::make_shared<const Made>(Made { points, types, fillMode, out });
    return out;
}

void GpPath::AppendPainterPath(const QPainterPath& path)
{
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo()) {
            // Each move closes the figure before it, so open Qt subpaths arrive closed, unlike in
            // AppendSegments, where a move joins the open figure.
            Close(*this);
            Connect(*this, e);
        } else if (e.isLineTo()) {
            LineTo(*this, e);
        } else if (e.isCurveTo()) {
            BezierTo(*this, e, path.elementAt(i + 1), path.elementAt(i + 2));
            i += 2;
        }
    }
    Close(*this);
    ellipse.reset();
}

GpStatus GdipCreatePath(GpFillMode mode, GpPath** path)
{
    if (!path)
        return kBad;
    *path = nullptr;
    if (!GdiplusStarted())
        return GpStatus::GdiplusNotInitialized;
    if (mode != GpFillMode::FillModeAlternate && mode != GpFillMode::FillModeWinding)
        return kBad;
    *path = new GpPath;
    (*path)->fillMode = mode;
    return kOk;
}

GpStatus GdipCreatePath2(
    const GpPointF* points, const std::uint8_t* types, int count, GpFillMode mode, GpPath** path)
{
    if (!path || !points || !types || count < 0)
        return kBad;
    // Checks the start state and fill mode and clears the handle, so nothing is copied into a path
    // that was not made.
    if (GpStatus s = GdipCreatePath(mode, path); s != kOk)
        return s;
    // The types are taken as given. Afterwards the last figure stays open for further additions
    // unless its last point carries the close flag or there were no points.
    for (int i = 0; i < count; ++i) {
        (*path)->points.emplace_back(points[i].X, points[i].Y);
        (*path)->types.push_back(types[i]);
    }
    (*path)->startNewFigure = count == 0 || (types[count - 1] & PathPointTypeCloseSubpath);
    return kOk;
}

GpStatus GdipClonePath(GpPath* path, GpPath** clone)
{
    if (!path || !clone)
        return kBad;
    *clone = new GpPath(*path);
    return kOk;
}

GpStatus GdipDeletePath(GpPath* path)
{
    if (!path)
        return kBad;
    delete path;
    return kOk;
}

GpStatus GdipResetPath(GpPath* path)
{
    if (!path)
        return kBad;
    // The fill mode is the one setting that survives a reset.
    const GpFillMode mode = path->fillMode;
    *path = GpPath {};
    path->fillMode = mode;
    return kOk;
}

GpStatus GdipGetPathFillMode(GpPath* path, GpFillMode* mode)
{
    if (!path || !mode)
        return kBad;
    *mode = path->fillMode;
    return kOk;
}

GpStatus GdipClosePathFigure(GpPath* path)
{
    if (!path)
        return kBad;
    Close(*path);
    return kOk;
}

GpStatus GdipAddPathLine(GpPath* path, REAL x1, REAL y1, REAL x2, REAL y2)
{
    if (!path)
        return kBad;
    Connect(*path, QPointF(x1, y1));
    LineTo(*path, QPointF(x2, y2));
    return kOk;
}

GpStatus GdipAddPathLine2I(GpPath* path, const GpPoint* points, int count)
{
    if (!path || !points || count < 1)
        return kBad;
    const auto pts = ToQPoints(points, count);
    Connect(*path, pts.front());
    for (size_t i = 1; i < pts.size(); ++i)
        LineTo(*path, pts[i]);
    return kOk;
}

GpStatus GdipAddPathRectangle(GpPath* path, REAL x, REAL y, REAL width, REAL height)
{
    if (!path)
        return kBad;
    if (width == 0 || height == 0)
        return kOk; // an empty rectangle adds nothing
    return AddPolygonPoints(
        path, { { x, y }, { x + width, y }, { x + width, y + height }, { x, y + height } });
}

GpStatus GdipAddPathRectangleI(GpPath* path, int x, int y, int width, int height)
{
    return GdipAddPathRectangle(path, static_cast<REAL>(x), static_cast<REAL>(y), static_cast<REAL>(width),
        static_cast<REAL>(height));
}

GpStatus GdipAddPathArc(
    GpPath* path, REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle)
{
    // Written as a negated comparison so that NaN is refused along with zero and negative sizes.
    if (!path || !(width > 0) || !(height > 0))
        return kBad;
    AppendSegments(*path, ArcPath(QRectF(x, y, width, height), startAngle, sweepAngle));
    return kOk;
}

GpStatus GdipAddPathPie(
    GpPath* path, REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle)
{
    if (!path || !(width > 0) || !(height > 0))
        return kBad;
    const QRectF box(x, y, width, height);
    path->startNewFigure = true;
    Connect(*path, box.center());
    QPainterPath arc = ArcPath(box, startAngle, sweepAngle);
    // The arc's opening move becomes the line from the centre to its start; Close then supplies
    // the line back.
    LineTo(*path, arc.elementAt(0));
    for (int i = 1; i < arc.elementCount(); ++i) {
        const QPainterPath::Element e = arc.elementAt(i);
        if (e.isCurveTo()) {
            BezierTo(*path, e, arc.elementAt(i + 1), arc.elementAt(i + 2));
            i += 2;
        } else {
            LineTo(*path, e);
        }
    }
    Close(*path);
    return kOk;
}

GpStatus GdipAddPathEllipse(GpPath* path, REAL x, REAL y, REAL width, REAL height)
{
    if (!path)
        return kBad;
    // Has to be read before the segments go in, and the ellipse mark set after them, because
    // Connect clears it.
    const bool alone = path->points.empty();
    const QRectF box(x, y, width, height);
    QPainterPath e;
    e.addEllipse(box);
    path->startNewFigure = true;
    AppendSegments(*path, e);
    Close(*path);
    if (alone && width > 0 && height > 0)
        path->ellipse = box;
    return kOk;
}

GpStatus GdipAddPathPolygon(GpPath* path, const GpPointF* points, int count)
{
    if (!path || !points || count < 3)
        return kBad;
    return AddPolygonPoints(path, ToQPoints(points, count));
}

GpStatus GdipAddPathPolygonI(GpPath* path, const GpPoint* points, int count)
{
    if (!path || !points || count < 3)
        return kBad;
    return AddPolygonPoints(path, ToQPoints(points, count));
}

GpStatus GdipAddPathCurve(GpPath* path, const GpPointF* points, int count)
{
    return GdipAddPathCurve2(path, points, count, 0.5f);
}

GpStatus GdipAddPathCurveI(GpPath* path, const GpPoint* points, int count)
{
    return GdipAddPathCurve2I(path, points, count, 0.5f);
}

GpStatus GdipAddPathCurve2(GpPath* path, const GpPointF* points, int count, REAL tension)
{
    // A curve needs two points to have a segment; a single one is refused.
    if (!path || !points || count < 2 || tension < 0)
        return kBad;
    AddCardinal(*path, ToQPoints(points, count), tension);
    return kOk;
}

GpStatus GdipAddPathCurve2I(GpPath* path, const GpPoint* points, int count, REAL tension)
{
    if (!path || !points || count < 2 || tension < 0)
        return kBad;
    AddCardinal(*path, ToQPoints(points, count), tension);
    return kOk;
}

GpStatus GdipAddPathBezier(
    GpPath* path, REAL x1, REAL y1, REAL x2, REAL y2, REAL x3, REAL y3, REAL x4, REAL y4)
{
    if (!path)
        return kBad;
    Connect(*path, QPointF(x1, y1));
    BezierTo(*path, QPointF(x2, y2), QPointF(x3, y3), QPointF(x4, y4));
    return kOk;
}

GpStatus GdipGetPathWorldBounds(GpPath* path, GpRectF* bounds, const GpMatrix* matrix, const GpPen* pen)
{
    if (!path || !bounds)
        return kBad;
    QPainterPath p = path->ToPainterPath();
    if (matrix)
        p = matrix->m.map(p);
    QRectF r = path->points.empty() ? QRectF() : p.boundingRect();
    // Half the pen's width is added on each side: a width of 4 turns (0, 0, 10, 10) into (-2, -2,
    // 14, 14). An empty path stays an empty rectangle whatever the pen.
    if (pen && !path->points.empty()) {
        const double half = pen->width / 2.0;
        r.adjust(-half, -half, half, half);
    }
    *bounds = { static_cast<REAL>(r.x()), static_cast<REAL>(r.y()), static_cast<REAL>(r.width()),
        static_cast<REAL>(r.height()) };
    return kOk;
}

GpStatus GdipGetPointCount(GpPath* path, int* count)
{
    if (!path || !count)
        return kBad;
    *count = static_cast<int>(path->points.size());
    return kOk;
}

GpStatus GdipGetPathPoints(GpPath* path, GpPointF* points, int count)
{
    if (!path || !points || count <= 0)
        return kBad;
    // Refused before anything is written, so a short buffer is never partly filled.
    // GdipGetPointCount gives the size needed here and for the types.
    if (count < static_cast<int>(path->points.size()))
        return GpStatus::InsufficientBuffer;
    for (size_t i = 0; i < path->points.size(); ++i)
        points[i] = { static_cast<REAL>(path->points[i].x()), static_cast<REAL>(path->points[i].y()) };
    return kOk;
}

GpStatus GdipGetPathTypes(GpPath* path, std::uint8_t* types, int count)
{
    if (!path || !types || count <= 0)
        return kBad;
    if (count < static_cast<int>(path->types.size()))
        return GpStatus::InsufficientBuffer;
    std::copy(path->types.begin(), path->types.end(), types);
    return kOk;
}

// The path's fill mode decides where figures overlap: with one rectangle inside another, a point
// in the inner one is outside in alternate mode.
GpStatus GdipIsVisiblePathPoint(GpPath* path, REAL x, REAL y, GpGraphics*, BOOL* result)
{
    if (!path || !result)
        return kBad;
    *result = path->ToPainterPath().contains(QPointF(x, y)) ? 1 : 0;
    return kOk;
}

} // namespace plat
