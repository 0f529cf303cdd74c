// The shape calls of drawing surfaces: outlines with pens, interiors with brushes.
#include "platform/gdiplus/GpObjects.h"

#include <QPainter>

#include <cmath>

namespace plat {

namespace {

// Turns each shape call into a QPainterPath and sends it through Stroke for pens or Fill for
// brushes. Those two check the surface and the tool, open a GpPaintScope on the surface, paint if
// the scope has a painter, and return the scope's status. The public calls only check what is
// needed to build their shape, so a null surface or pen is found after the path is made.
constexpr GpStatus kOk = GpStatus::Ok;
constexpr GpStatus kBad = GpStatus::InvalidParameter;

// Brushes whose fill changes nothing of the painter's state but the pixels (a path gradient's own
// pass over the pixels saves and restores what it changes).
bool FillsStatelessly(const GpBrush* brush)
{
    // Hatch and texture brushes give false, and so does a null brush, which Stroke may pass for a
    // pen without one.
    return brush
        && (brush->type == gdip::BrushTypeSolidColor || brush->type == gdip::BrushTypeLinearGradient
            || brush->type == gdip::BrushTypePathGradient);
}

GpStatus Stroke(GpGraphics* g, GpPen* pen, const QPainterPath& path)
{
    if (!g || !pen)
        return kBad;
    // The scope supplies the painter and must stay alive until painting is done. An empty path
    // paints nothing but still returns the scope's status, so it isn't an error in itself.
    GpPaintScope scope(g, true, FillsStatelessly(pen->brush.get()));
    if (scope.painter && !path.isEmpty())
        StrokePath(scope.painter, path, *pen, g->Antialiased(), &scope);
    return scope.status;
}

GpStatus Fill(GpGraphics* g, GpBrush* brush, const QPainterPath& shape)
{
    if (!g || !brush)
        return kBad;
    GpPaintScope scope(g, true, FillsStatelessly(brush));
    // ReplayFill gets the first try; when it returns true the shape is done, and FillShape must
    // not run or a translucent brush would be laid down twice.
    if (scope.painter && !shape.isEmpty()
        && !ReplayFill(scope.painter, shape, *brush, g->Antialiased(), &scope))
        FillShape(scope.painter, shape, *brush, g->Antialiased());
    return scope.status;
}

QPainterPath RectShape(REAL x, REAL y, REAL w, REAL h)
{
    QPainterPath path;
    if (w > 0 && h > 0) // a rectangle with a negative size is empty
        path.addRect(QRectF(x, y, w, h));
    return path;
}

QPainterPath EllipseShape(REAL x, REAL y, REAL w, REAL h)
{
    QPainterPath path;
    // Same rule as for rectangles: a zero or negative size gives an empty path, and the call then
    // paints nothing.
    if (w > 0 && h > 0)
        path.addEllipse(QRectF(x, y, w, h));
    return path;
}

// Serves both the REAL and the integer point types. The caller must have checked the pointer and
// the count.
template <typename P> QPainterPath PolygonShape(const P* points, int count, GpFillMode mode)
{
    QPolygonF poly;
    for (int i = 0; i < count; ++i)
        poly << QPointF(points[i].X, points[i].Y);
    QPainterPath path;
    path.addPolygon(poly);
    path.closeSubpath();
    // Matters when edges cross or overlap: a five-pointed star drawn in one stroke has a filled
    // middle with winding and a hole with odd-even. Values other than winding count as odd-even.
    path.setFillRule(mode == GpFillMode::FillModeWinding ? Qt::WindingFill : Qt::OddEvenFill);
    return path;
}

} // namespace

GpStatus GdipDrawLine(GpGraphics* graphics, GpPen* pen, REAL x1, REAL y1, REAL x2, REAL y2)
{
    QPainterPath path(QPointF(x1, y1));
    path.lineTo(x2, y2);
    return Stroke(graphics, pen, path);
}

GpStatus GdipDrawArc(GpGraphics* graphics, GpPen* pen, REAL x, REAL y, REAL width, REAL height,
    REAL startAngle, REAL sweepAngle)
{
    // Unlike rectangles and ellipses, an arc without a positive size is an error and not an empty
    // shape.
    if (!(width > 0) || !(height > 0))
        return kBad;
    GpPath arc;
    // The arc is built in a temporary path object, so it shares its angle handling with arcs added
    // to paths.
    if (GpStatus s = GdipAddPathArc(&arc, x, y, width, height, startAngle, sweepAngle); s != kOk)
        return s;
    return Stroke(graphics, pen, arc.ToPainterPath());
}

GpStatus GdipDrawBezier(
    GpGraphics* graphics, GpPen* pen, REAL x1, REAL y1, REAL x2, REAL y2, REAL x3, REAL y3, REAL x4, REAL y4)
{
    QPainterPath path(QPointF(x1, y1));
    path.cubicTo(x2, y2, x3, y3, x4, y4);
    return Stroke(graphics, pen, path);
}

GpStatus GdipDrawBeziers(GpGraphics* graphics, GpPen* pen, const GpPointF* points, int count)
{
    // One start point plus three for each curve: 4, 7, 10 and so on. With 7 points the loop runs
    // at i = 1 and i = 4, and the second curve starts where the first ended.
    if (!points || count < 4 || (count - 1) % 3 != 0)
        return kBad;
    QPainterPath path(QPointF(points[0].X, points[0].Y));
    for (int i = 1; i + 2 < count; i += 3)
        path.cubicTo(
            points[i].X, points[i].Y, points[i + 1].X, points[i + 1].Y, points[i + 2].X, points[i + 2].Y);
    return Stroke(graphics, pen, path);
}

GpStatus GdipDrawRectangle(GpGraphics* graphics, GpPen* pen, REAL x, REAL y, REAL width, REAL height)
{
    return Stroke(graphics, pen, RectShape(x, y, width, height));
}

GpStatus GdipDrawEllipse(GpGraphics* graphics, GpPen* pen, REAL x, REAL y, REAL width, REAL height)
{
    return Stroke(graphics, pen, EllipseShape(x, y, width, height));
}

GpStatus GdipDrawEllipseI(GpGraphics* graphics, GpPen* pen, int x, int y, int width, int height)
{
    return GdipDrawEllipse(graphics, pen, static_cast<REAL>(x), static_cast<REAL>(y),
        static_cast<REAL>(width), static_cast<REAL>(height));
}

GpStatus GdipDrawPath(GpGraphics* graphics, GpPen* pen, GpPath* path)
{
    if (!path)
        return kBad;
    // An open figure stays open here, while filling treats it as closed.
    return Stroke(graphics, pen, path->ToPainterPath());
}

GpStatus GdipFillRectangle(GpGraphics* graphics, GpBrush* brush, REAL x, REAL y, REAL width, REAL height)
{
    return Fill(graphics, brush, RectShape(x, y, width, height));
}

GpStatus GdipFillEllipse(GpGraphics* graphics, GpBrush* brush, REAL x, REAL y, REAL width, REAL height)
{
    return Fill(graphics, brush, EllipseShape(x, y, width, height));
}

GpStatus GdipFillEllipseI(GpGraphics* graphics, GpBrush* brush, int x, int y, int width, int height)
{
    return GdipFillEllipse(graphics, brush, static_cast<REAL>(x), static_cast<REAL>(y),
        static_cast<REAL>(width), static_cast<REAL>(height));
}

GpStatus GdipFillPolygon(
    GpGraphics* graphics, GpBrush* brush, const GpPointF* points, int count, GpFillMode mode)
{
    // Fewer than three points can't enclose an area, so this is refused before the array is read.
    if (!points || count < 3)
        return kBad;
    return Fill(graphics, brush, PolygonShape(points, count, mode));
}

GpStatus GdipFillPolygonI(
    GpGraphics* graphics, GpBrush* brush, const GpPoint* points, int count, GpFillMode mode)
{
    if (!points || count < 3)
        return kBad;
    return Fill(graphics, brush, PolygonShape(points, count, mode));
}

GpStatus GdipFillPath(GpGraphics* graphics, GpBrush* brush, GpPath* path)
{
    if (!path)
        return kBad;
    return Fill(graphics, brush, path->ToPainterPath());
}

GpStatus GdipFillRegion(GpGraphics* graphics, GpBrush* brush, GpRegion* region)
{
    if (!region)
        return kBad;
    // The region is reduced to the path of its area and then filled like any other shape.
    return Fill(graphics, brush, region->Area());
}

} // namespace plat
