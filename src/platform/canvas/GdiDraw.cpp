// Shapes, fills, regions, clipping, pixels and block transfers of device contexts.
#include "platform/canvas/DeviceContext.h"
#include "platform/canvas/GdiScale.h"

#include <QPaintEngine>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <utility>
#include <vector>

namespace plat {

namespace {

// Stands for "no clipping" where a region must be subtracted from something.
const QRect kEverywhere(-(1 << 22), -(1 << 22), 1 << 23, 1 << 23);

// Sorts a region into the kinds the region calls answer: no pixels, a single rectangle, or
// several.
int RegionKind(const QRegion& region)
{
    if (region.isEmpty())
        return NULLREGION;
    return region.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

QPainter::CompositionMode Rop2Mode(int rop2)
{
    switch (rop2) {
    case R2_XORPEN:
        return QPainter::RasterOp_SourceXorDestination;
    case R2_NOTXORPEN:
        return QPainter::RasterOp_NotSourceXorDestination;
    case R2_NOT:
        return QPainter::RasterOp_NotDestination;
    // R2_BLACK and R2_WHITE also end here: MakePen swaps the pen's colour for them, so plain
    // painting gives the result.
    default:
        return QPainter::CompositionMode_SourceOver;
    }
}

// The context's pen as Qt draws it: one-pixel pens are cosmetic with flat ends, which leaves out
// the end point of a line as the device-context drawing does.
QPen MakePen(HDC dc)
{
    const TGdiPen* p = dc->state.pen;
    if (!p || p->style == PS_NULL)
        return Qt::NoPen;
    QColor color = ToQColor(p->color);
    if (dc->state.rop2 == R2_BLACK)
        color = Qt::black;
    else if (dc->state.rop2 == R2_WHITE)
        color = Qt::white;
    QPen pen(color);
    // Width 0 with the cosmetic flag keeps the line one pixel wide under any transform. Dash
    // patterns count in pen widths, so for these pens the numbers are pixels: PS_DASH draws 18 and
    // skips 6.
    if (p->width <= 1) {
        pen.setWidth(0);
        pen.setCosmetic(true);
        pen.setCapStyle(Qt::FlatCap);
        switch (p->style) {
        case PS_DASH:
            pen.setDashPattern({ 18, 6 });
            break;
        case PS_DOT:
            pen.setDashPattern({ 3, 3 });
            break;
        case PS_DASHDOT:
            pen.setDashPattern({ 9, 6, 3, 6 });
            break;
        case PS_DASHDOTDOT:
            pen.setDashPattern({ 9, 3, 3, 3, 3, 3 });
            break;
        default:
            break;
        }
    } else {
        // Dash styles are applied to thin pens only; a wider pen is drawn solid with round ends
        // and joins.
        pen.setWidth(p->width);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
    }
    return pen;
}

bool HasBrush(HDC dc, HBRUSH b)
{
    return b && b->style != BS_NULL;
}

void FillWithBrush(QPainter* p, HDC dc, HBRUSH b, const QPainterPath& path)
{
    if (!HasBrush(dc, b))
        return;
    if (b->style == BS_HATCHED) {
        // With an opaque background the gaps between the hatch lines take the background colour,
        // so it must be painted first; otherwise what lies below shows through.
        if (dc->state.bkMode == OPAQUE)
            p->fillPath(path, ToQColor(dc->state.bkColor));
        // Indexed by the hatch constant, so the order must follow HS_HORIZONTAL (0) to
        // HS_DIAGCROSS (5); index 2, HS_FDIAGONAL, picks Qt::BDiagPattern.
        static constexpr Qt::BrushStyle kHatch[] = { Qt::HorPattern, Qt::VerPattern, Qt::BDiagPattern,
            Qt::FDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern };
        p->fillPath(path, QBrush(ToQColor(b->color), kHatch[b->hatch]));
        return;
    }
    p->fillPath(path, ToQColor(b->color));
}

// Shape drawing common to rectangles, ellipses and polygons: the interior with the selected
// brush, then the outline with the selected pen, without anti-aliasing.
template <typename Outline> bool DrawShape(HDC dc, const QPainterPath& interior, Outline outline)
{
    TDCPaintScope scope(dc);
    if (!scope)
        return false;
    QPainter* p = scope.painter();
    p->setRenderHint(QPainter::Antialiasing, false);
    // Set before the fill, so the mix mode governs the interior as well as the outline.
    p->setCompositionMode(Rop2Mode(dc->state.rop2));
    FillWithBrush(p, dc, dc->state.brush, interior);
    const QPen pen = MakePen(dc);
    // The outline callback runs only when there is a pen, and finds it already set on the painter.
    // The painter's brush is cleared because Qt's shape calls would otherwise fill the interior a
    // second time.
    if (pen.style() != Qt::NoPen) {
        p->setPen(pen);
        p->setBrush(Qt::NoBrush);
        outline(p);
    }
    return true;
}

QPainterPath RectPath(const QRectF& r)
{
    QPainterPath path;
    path.addRect(r);
    return path;
}

// A context with no pen and one with a PS_NULL pen count the same, matching the test in MakePen.
bool NoPen(HDC dc)
{
    return !dc->state.pen || dc->state.pen->style == PS_NULL;
}

} // namespace

bool LineTo(HDC dc, int x, int y)
{
    if (!IsLiveDC(dc))
        return false;
    const TPoint from = dc->state.pos;
    // The current position moves before painting is tried, so it advances even when the context
    // has no painter and the call answers false.
    dc->state.pos = { x, y };
    TDCPaintScope scope(dc);
    if (!scope)
        return false;
    QPainter* p = scope.painter();
    p->setRenderHint(QPainter::Antialiasing, false);
    p->setCompositionMode(Rop2Mode(dc->state.rop2));
    const QPen pen = MakePen(dc);
    p->setPen(pen);
    // A thin line leaves out the far end of its major axis, which is the start for a line running
    // left or up; moving it one step along itself leaves out the end point instead.
    const int dx = x - from.X, dy = y - from.Y;
    const int major = std::max(std::abs(dx), std::abs(dy));
    const bool backwards = std::abs(dx) >= std::abs(dy) ? dx < 0 : dy < 0;
    // From (10,5) to (4,5), dx is -6 and major 6, so step is (1,0) and the line is drawn from 11
    // to 5. Its start at 11 is left out, which sets pixels 10 to 5 and leaves 4 free. The major >
    // 0 test also keeps a zero-length line from dividing by zero.
    if (pen.isCosmetic() && backwards && major > 0) {
        const QPointF step(-static_cast<double>(dx) / major, -static_cast<double>(dy) / major);
        p->drawLine(QPointF(from.X, from.Y) + step, QPointF(x, y) + step);
    } else {
        p->drawLine(from.X, from.Y, x, y);
    }
    return true;
}

// Draws an open line through the points. It neither reads nor moves the current position, and the
// brush plays no part.
bool Polyline(HDC dc, const std::vector<TPoint>& points)
{
    if (!IsLiveDC(dc) || points.size() < 2)
        return false;
    TDCPaintScope scope(dc);
    if (!scope)
        return false;
    QPainter* p = scope.painter();
    p->setRenderHint(QPainter::Antialiasing, false);
    p->setCompositionMode(Rop2Mode(dc->state.rop2));
    p->setPen(MakePen(dc));
    QPolygon polygon;
    for (const TPoint& pt : points)
        polygon << QPoint(pt.X, pt.Y);
    p->drawPolyline(polygon);
    return true;
}

bool Polygon(HDC dc, const std::vector<TPoint>& points)
{
    if (!IsLiveDC(dc) || points.size() < 2)
        return false;
    QPolygon polygon;
    for (const TPoint& pt : points)
        polygon << QPoint(pt.X, pt.Y);
    QPainterPath interior;
    // The interior is moved by half a pixel so that it lines up with the pixel centres, where the
    // outline of whole-numbered points runs. Odd-even filling leaves areas covered twice empty.
    interior.addPolygon(QPolygonF(polygon).translated(0.5, 0.5));
    interior.closeSubpath();
    interior.setFillRule(Qt::OddEvenFill);
    return DrawShape(dc, interior, [&](QPainter* p) { p->drawPolygon(polygon); });
}

namespace {

// An opaque colour over a rectangle (the painter's coordinates), stored pixel by pixel as the raster
// engine stores it, when nothing of the painter's state could make its fill differ: source-over at
// full opacity into a 32-bit image, no clip, a whole-pixel translation. Banded fills make dozens of
// these a paint, and the engine's own way costs more per call than the pixels do.
bool StoreOpaque(QPainter* p, const QRect& r, QRgb rgb)
{
    QPaintEngine* engine = p->paintEngine();
    // Each condition rules out a state in which the engine would blend, clip or write elsewhere.
    // On false nothing has been written, so the caller can still use the ordinary fill.
    if (!engine || engine->type() != QPaintEngine::Raster || p->hasClipping() || p->opacity() != 1.0
        || p->compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    QPaintDevice* device = engine->paintDevice();
    if (!device || device->devType() != QInternal::Image)
        return false;
    auto* image = static_cast<QImage*>(device);
    if (image->format() != QImage::Format_ARGB32_Premultiplied && image->format() != QImage::Format_RGB32)
        return false;
    // The rectangle is in the painter's coordinates and the pixels are in the image's; a
    // whole-pixel shift lets dx and dy be cut to integers without loss.
    const QTransform t = p->deviceTransform();
    if (!WholePixelShift(t))
        return false;
    // Cutting to the image keeps the writes below inside its memory. An empty result is a success,
    // as there is nothing to paint.
    const QRect area = r.translated(static_cast<int>(t.dx()), static_cast<int>(t.dy())) & image->rect();
    if (area.isEmpty())
        return true;
    // The system clip limits a paint event to the part being repainted. The area must lie wholly
    // inside it; if it only overlaps, the fill is left to the engine, which clips it. The
    // single-rectangle case avoids building regions.
    if (const QRegion system = engine->systemClip(); !system.isEmpty()) {
        const bool inside = system.rectCount() == 1 ? system.boundingRect().contains(area)
                                                    : system.intersected(area) == QRegion(area);
        if (!inside)
            return false;
    }
    // Written where the active painter writes: through the shared bits, never detaching them.
    auto* bits = const_cast<uchar*>(image->constBits());
    // The stride is in bytes and is added before the cast, while area.left() counts 32-bit pixels
    // and is added after it.
    const qsizetype stride = image->bytesPerLine();
    // The C library's wide-character fill is a vectorised 32-bit store loop, far faster than a
    // plain loop of single stores at this optimisation level.
    static_assert(sizeof(wchar_t) == sizeof(QRgb));
    // wmemset counts wide characters, which the assertion above ties to one pixel each, so the
    // width needs no scaling.
    const auto width = static_cast<std::size_t>(area.width());
    for (int y = area.top(); y <= area.bottom(); ++y)
        std::wmemset(
            reinterpret_cast<wchar_t*>(bits + y * stride) + area.left(), static_cast<wchar_t>(rgb), width);
    return true;
}

// Fills with an opaque colour, stored straight when it may be.
void FillOpaque(QPainter* p, const QRect& r, COLORREF color)
{
    // qRgb sets alpha to 255, and an opaque colour has the same bits premultiplied or not, so one
    // value serves both image formats that StoreOpaque accepts.
    if (!StoreOpaque(p, r, qRgb(GetRValue(color), GetGValue(color), GetBValue(color))))
        p->fillRect(r, ToQColor(color));
}

// A rectangle in a solid brush and a solid one-pixel pen (or none) in copy mode is five fills,
// straight into the painter as FillRect does.
bool PlainRectangle(HDC dc, int left, int top, int right, int bottom)
{
    const TGdiPen* pen = dc->state.pen;
    const TGdiBrush* brush = dc->state.brush;
    const bool noPen = NoPen(dc);
    // Anything but copy mode, a solid thin pen or none, and an unhatched brush is turned down
    // before painting, and so is a box under two pixels either way. Rectangle then takes the
    // general route through DrawShape.
    if (dc->state.rop2 != R2_COPYPEN || right - left < 2 || bottom - top < 2
        || (!noPen && (pen->style != PS_SOLID || pen->width > 1)) || (brush && brush->style == BS_HATCHED))
        return false;
    QPainter* p = dc->Painter();
    if (!p)
        return false;
    // The fills bypass TDCPaintScope, so the origins are added by hand. The result is in the units
    // of state.clip, which lets the two be intersected directly.
    const QPoint origin = dc->LogicalToDevice(0, 0);
    auto fill = [&](int x, int y, int w, int h, COLORREF color) {
        const QRect r = QRect(x, y, w, h).translated(origin);
        if (!dc->state.clip) {
            FillOpaque(p, r, color);
        } else {
            // The rectangles of a region do not overlap, so no pixel is filled twice.
            for (const QRect& piece : QRegion(r) & *dc->state.clip)
                FillOpaque(p, piece, color);
        }
    };
    const int w = right - left, h = bottom - top;
    if (noPen) {
        if (HasBrush(dc, dc->state.brush))
            fill(left, top, w - 1, h - 1, brush->color);
        return true;
    }
    if (HasBrush(dc, dc->state.brush) && brush->color == pen->color) {
        // Banded fills draw frame and inside in one colour: one fill covers the same pixels.
        fill(left, top, w, h, pen->color);
        return true;
    }
    // For a box of 5 x 4 the inside is 3 x 2, or 6 pixels. A box two pixels wide or high is all
    // frame and has no inside.
    if (HasBrush(dc, dc->state.brush) && w > 2 && h > 2)
        fill(left + 1, top + 1, w - 2, h - 2, brush->color);
    fill(left, top, w, 1, pen->color);
    fill(left, bottom - 1, w, 1, pen->color);
    // The sides start below the top row and stop above the bottom row, since those already hold
    // the corners. In the 5 x 4 box the frame is 5 + 5 + 2 + 2 = 14 pixels, which with the 6
    // inside make 20.
    fill(left, top + 1, 1, h - 2, pen->color);
    fill(right - 1, top + 1, 1, h - 2, pen->color);
    return true;
}

} // namespace

bool Rectangle(HDC dc, int left, int top, int right, int bottom)
{
    if (!IsLiveDC(dc))
        return false;
    // The edges are put in order first, because PlainRectangle and the sizes below count on right
    // and bottom being the larger.
    if (right < left)
        std::swap(left, right);
    if (bottom < top)
        std::swap(top, bottom);
    if (PlainRectangle(dc, left, top, right, bottom))
        return true;
    // Without a pen the filled area is one pixel smaller at the right and bottom.
    const int shrink = NoPen(dc) ? 1 : 0;
    const QRectF inner(left, top, right - left - shrink, bottom - top - shrink);
    return DrawShape(dc, RectPath(inner), [&](QPainter* p) {
        // A one-pixel outline in Qt covers one pixel more than the rectangle's size, so the size
        // is cut by one: edges 0 and 10 give a width of 9 and pixels 0 to 9.
        if (right - left >= 1 && bottom - top >= 1)
            p->drawRect(QRect(left, top, right - left - 1, bottom - top - 1));
    });
}

namespace {

// The pixels of a rounded rectangle w x h with corner ellipses cw x ch, row by row as [from, to)
// spans; worked out for one corner and mirrored, so all four corners are alike.
std::vector<std::pair<int, int>> RoundRectSpans(int w, int h, int cw, int ch)
{
    // The corner ellipses cannot be larger than the rectangle. Both sizes must be non-negative
    // here; RoundRect calls this only when both are above zero.
    cw = std::clamp(cw, 0, w);
    ch = std::clamp(ch, 0, h);
    const double a = cw / 2.0, b = ch / 2.0;
    std::vector<std::pair<int, int>> spans(static_cast<size_t>(h));
    for (int j = 0; j < h; ++j) {
        // Distance from the row's centre up to the centre line of the corner ellipse. Taking the
        // smaller of j and h - 1 - j measures from the nearer edge, which mirrors the top half
        // into the bottom half.
        const double dy = b - (std::min(j, h - 1 - j) + 0.5);
        int inset = 0;
        if (dy > 0 && b > 0) {
            const double dx = a * std::sqrt(std::max(0.0, 1 - (dy / b) * (dy / b)));
            // The inset is the first pixel whose centre lies within the ellipse. For 10 x 10 with
            // corners of 4 x 4, row 0 has dy 1.5 and dx 1.32, and the ceiling of 0.18 gives inset
            // 1; row 1 gives 0. The tiny subtraction keeps rounding noise from pushing a whole
            // number up to the next pixel.
            inset = std::max(0, static_cast<int>(std::ceil(a - dx - 0.5 - 1e-9)));
        }
        // At least one pixel stays in every row: with w = 5 the inset stops at 2 and leaves the
        // span [2, 3).
        inset = std::min(inset, (w - 1) / 2);
        spans[static_cast<size_t>(j)] = { inset, w - inset };
    }
    return spans;
}

} // namespace

bool RoundRect(HDC dc, int left, int top, int right, int bottom, int width, int height)
{
    if (!IsLiveDC(dc))
        return false;
    if (right < left)
        std::swap(left, right);
    if (bottom < top)
        std::swap(top, bottom);
    const TGdiPen* pen = dc->state.pen;
    const bool noPen = NoPen(dc);
    // Wide or patterned pens need a real stroke, so Qt draws them. A thin solid pen, or none,
    // takes the pixel-exact route below.
    if (!noPen && (pen->style != PS_SOLID || pen->width > 1)) {
        const QRectF box(left, top, right - left - 1, bottom - top - 1);
        QPainterPath interior;
        interior.addRoundedRect(box.adjusted(0.5, 0.5, 0.5, 0.5), width / 2.0, height / 2.0);
        return DrawShape(
            dc, interior, [&](QPainter* p) { p->drawRoundedRect(box, width / 2.0, height / 2.0); });
    }
    // Without a pen the filled area is one pixel smaller at the right and bottom.
    const int w = right - left - (noPen ? 1 : 0), h = bottom - top - (noPen ? 1 : 0);
    // Nothing is left to paint, but the empty shape still goes through DrawShape, so the answer
    // tells whether the context could be painted on.
    if (w <= 0 || h <= 0)
        return DrawShape(dc, QPainterPath(), [](QPainter*) {});
    const auto spans = RoundRectSpans(w, h, width, height);
    // Coordinates count from the rectangle's own corner. The row is checked first because it
    // indexes spans, and onEdge asks about rows -1 and h.
    auto inside = [&](int x, int y) {
        return y >= 0 && y < h && x >= spans[static_cast<size_t>(y)].first
            && x < spans[static_cast<size_t>(y)].second;
    };
    QRegion shape, outline;
    for (int y = 0; y < h; ++y) {
        const auto [from, to] = spans[static_cast<size_t>(y)];
        shape += QRect(left + from, top + y, to - from, 1);
        if (noPen)
            continue;
        // The pen takes every pixel of the shape that has a side outside it, added a run at a time.
        auto onEdge = [&](int x) {
            return !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
        };
        // Neighbouring edge pixels are joined into one rectangle. With 10 x 10 and corners of 4 x
        // 4, row 0 adds the single run 1 to 8, and row 1 adds pixels 0 and 9 separately.
        for (int x = from; x < to;) {
            if (!onEdge(x)) {
                ++x;
                continue;
            }
            int end = x + 1;
            while (end < to && onEdge(end))
                ++end;
            outline += QRect(left + x, top + y, end - x, 1);
            x = end;
        }
    }
    QPainterPath interior;
    // The outline is taken out of the interior so that no pixel gets both brush and pen; under an
    // XOR mix the second painting would act on the result of the first.
    interior.addRegion(shape - outline);
    QPainterPath edge;
    edge.addRegion(outline);
    // The edge is already a set of pixels, so it is filled, not stroked. The colour comes from the
    // pen that DrawShape has just set on the painter, including the black or white of R2_BLACK and
    // R2_WHITE.
    return DrawShape(dc, interior, [&](QPainter* p) { p->fillPath(edge, p->pen().color()); });
}

bool Ellipse(HDC dc, int left, int top, int right, int bottom)
{
    if (!IsLiveDC(dc))
        return false;
    // The box is one smaller than the given size because Qt's outline covers one pixel more than
    // its box. The interior is shifted by half a pixel to sit under that outline.
    const QRectF box(left, top, right - left - 1, bottom - top - 1);
    QPainterPath interior;
    interior.addEllipse(box.adjusted(0.5, 0.5, 0.5, 0.5));
    return DrawShape(dc, interior, [&](QPainter* p) { p->drawEllipse(box); });
}

bool Arc(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd)
{
    if (!IsLiveDC(dc))
        return false;
    const QRectF box(left, top, right - left - 1, bottom - top - 1);
    const QPointF c = box.center();
    // Angles are measured from the centre of the box, with y negated because it grows downwards
    // while Qt counts angles counter-clockwise.
    const double a1 = std::atan2(-(yStart - c.y()), xStart - c.x()) * 180.0 / M_PI;
    const double a2 = std::atan2(-(yEnd - c.y()), xEnd - c.x()) * 180.0 / M_PI;
    double span = a2 - a1;
    // The arc always runs counter-clockwise from start to end. From 0 to 90 degrees the span is
    // 90; from 90 to 0 it is -90, which becomes 270. Equal angles give the full ellipse.
    while (span <= 0)
        span += 360;
    return DrawShape(dc, QPainterPath(), [&](QPainter* p) {
        // Qt takes arc angles in sixteenths of a degree, so 90 degrees are passed as 1440.
        p->drawArc(box, static_cast<int>(std::lround(a1 * 16)), static_cast<int>(std::lround(span * 16)));
    });
}

// Puts the test that StoreOpaque relies on to the painter's device transform; a context without a
// painter answers false.
bool DrawsOneToOne(HDC dc)
{
    if (!IsLiveDC(dc))
        return false;
    QPainter* p = dc->Painter();
    if (!p)
        return false;
    return WholePixelShift(p->deviceTransform());
}

// Answers 1 when the call could be carried out, even if the rectangle is empty or the brush is
// BS_NULL and nothing is painted, and 0 when the context, brush or painter is missing.
int FillRect(HDC dc, const TRect& rect, HBRUSH brush)
{
    if (!IsLiveDC(dc) || !brush)
        return 0;
    if (brush->style == BS_SOLID && !rect.IsEmpty()) {
        // The commonest call of all (gradient bands, backgrounds): straight into the painter as
        // it stands, without a saved state, its clipping applied rectangle by rectangle.
        QPainter* p = dc->Painter();
        if (!p)
            return 0;
        const QRect r
            = QRect(rect.Left, rect.Top, rect.Width(), rect.Height()).translated(dc->LogicalToDevice(0, 0));
        if (!dc->state.clip) {
            FillOpaque(p, r, brush->color);
        } else {
            for (const QRect& piece : QRegion(r) & *dc->state.clip)
                FillOpaque(p, piece, brush->color);
        }
        return 1;
    }
    TDCPaintScope scope(dc);
    if (!scope)
        return 0;
    if (!rect.IsEmpty())
        FillWithBrush(
            scope.painter(), dc, brush, RectPath(QRectF(rect.Left, rect.Top, rect.Width(), rect.Height())));
    return 1;
}

int FrameRect(HDC dc, const TRect& rect, HBRUSH brush)
{
    if (!IsLiveDC(dc) || !brush)
        return 0;
    TDCPaintScope scope(dc);
    if (!scope)
        return 0;
    if (rect.IsEmpty())
        return 1;
    const QRect r(rect.Left, rect.Top, rect.Width(), rect.Height());
    if (brush->style == BS_SOLID) {
        // Four solid strips: much quicker than filling a path with a hole.
        const QColor c = ToQColor(brush->color);
        QPainter* p = scope.painter();
        p->fillRect(QRect(r.left(), r.top(), r.width(), 1), c);
        // Each check keeps a strip from falling on one already drawn: a frame one pixel high has
        // only its top row, and the sides exist only from three rows up.
        if (r.height() > 1)
            p->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), c);
        if (r.height() > 2) {
            p->fillRect(QRect(r.left(), r.top() + 1, 1, r.height() - 2), c);
            if (r.width() > 1)
                p->fillRect(QRect(r.right(), r.top() + 1, 1, r.height() - 2), c);
        }
        return 1;
    }
    // Under the odd-even rule the inner rectangle cuts a hole in the outer one, leaving a ring one
    // pixel wide for the hatched brush.
    QPainterPath frame;
    frame.addRect(r);
    frame.addRect(r.adjusted(1, 1, -1, -1));
    frame.setFillRule(Qt::OddEvenFill);
    FillWithBrush(scope.painter(), dc, brush, frame);
    return 1;
}

bool DrawFocusRect(HDC dc, const TRect& rect)
{
    TDCPaintScope scope(dc);
    if (!scope || rect.IsEmpty())
        return false;
    QPainter* p = scope.painter();
    // XOR with white flips each colour bit, so drawing the same points twice restores the image.
    p->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p->setPen(QPen(Qt::white, 0));
    // Every other pixel of the frame, inverted, so a second call takes it away again.
    for (int x = rect.Left; x < rect.Right; ++x) {
        // The parity of x + y picks the points, so the pattern depends on position, not on where
        // the frame starts: on row 1 the odd columns are inverted.
        if (((x + rect.Top) & 1) == 0)
            p->drawPoint(x, rect.Top);
        // In a frame one row high the top and bottom rows are the same, and inverting a point
        // twice would cancel it. The second test prevents that, as the matching one below does for
        // a single column.
        if (((x + rect.Bottom - 1) & 1) == 0 && rect.Bottom - 1 > rect.Top)
            p->drawPoint(x, rect.Bottom - 1);
    }
    // The first and last rows are left out because the loop above has already inverted the
    // corners.
    for (int y = rect.Top + 1; y < rect.Bottom - 1; ++y) {
        if (((rect.Left + y) & 1) == 0)
            p->drawPoint(rect.Left, y);
        if (((rect.Right - 1 + y) & 1) == 0 && rect.Right - 1 > rect.Left)
            p->drawPoint(rect.Right - 1, y);
    }
    return true;
}

bool FillRgn(HDC dc, HRGN region, HBRUSH brush)
{
    if (!IsLiveDC(dc) || !region || !brush)
        return false;
    TDCPaintScope scope(dc);
    if (!scope)
        return false;
    // The shift undone below is the viewport origin minus the window origin. With a window origin
    // of (10, 0) and a viewport origin of (0, 0), drawing is shifted by -10, so the painter is
    // moved by +10.
    QPainter* p = scope.painter();
    // Regions are in device units: undo the origins for this fill.
    p->translate(-(dc->state.viewportOrg.X - dc->state.windowOrg.X),
        -(dc->state.viewportOrg.Y - dc->state.windowOrg.Y));
    QPainterPath path;
    path.addRegion(region->region);
    FillWithBrush(p, dc, brush, path);
    return true;
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF color)
{
    TDCPaintScope scope(dc);
    if (!scope)
        return CLR_INVALID;
    scope.painter()->fillRect(QRect(x, y, 1, 1), ToQColor(color));
    // The top byte is cleared, so a successful answer can never equal CLR_INVALID.
    return color & 0xFFFFFF;
}

// Reads from the context's image, so a context without one answers CLR_INVALID, as does a point
// outside the image or the clipping. The point is converted first because both limits are in
// device units.
COLORREF GetPixel(HDC dc, int x, int y)
{
    if (!IsLiveDC(dc))
        return CLR_INVALID;
    QImage* image = dc->TargetImage();
    const QPoint d = dc->LogicalToDevice(x, y);
    if (!image || !image->valid(d))
        return CLR_INVALID;
    if (dc->state.clip && !dc->state.clip->contains(d))
        return CLR_INVALID;
    return FromQColor(image->pixelColor(d));
}

bool BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, std::uint32_t rop)
{
    return StretchBlt(dest, x, y, width, height, src, xSrc, ySrc, width, height, rop);
}

bool StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int wSrc,
    int hSrc, std::uint32_t rop)
{
    if (!dest)
        return false;
    const QRect target(x, y, width, height);
    // These operations use no source pixels, so they are handled before src is looked at and it
    // may be null.
    if (rop == BLACKNESS || rop == WHITENESS || rop == PATCOPY || rop == DSTINVERT) {
        TDCPaintScope scope(dest);
        if (!scope)
            return false;
        QPainter* p = scope.painter();
        if (rop == PATCOPY) {
            FillWithBrush(p, dest, dest->state.brush, RectPath(QRectF(target)));
        } else if (rop == DSTINVERT) {
            p->setCompositionMode(QPainter::RasterOp_NotDestination);
            // The mode inverts what is already there, so the fill colour has no influence.
            p->fillRect(target, Qt::black);
        } else {
            p->setCompositionMode(QPainter::CompositionMode_Source);
            p->fillRect(target, rop == BLACKNESS ? Qt::black : Qt::white);
        }
        return true;
    }
    if (!src)
        return false;
    QImage* image = src->TargetImage();
    if (!image || image->isNull())
        return false;
    // A copy, so that a transfer within one image reads the pixels as they were.
    const QImage part = image->copy(QRect(src->LogicalToDevice(xSrc, ySrc), QSize(wSrc, hSrc)));
    TDCPaintScope scope(dest);
    if (!scope)
        return false;
    QPainter* p = scope.painter();
    switch (rop) {
    case SRCCOPY:
        p->setCompositionMode(QPainter::CompositionMode_Source);
        break;
    case SRCPAINT:
        p->setCompositionMode(QPainter::RasterOp_SourceOrDestination);
        break;
    case SRCAND:
        p->setCompositionMode(QPainter::RasterOp_SourceAndDestination);
        break;
    case SRCINVERT:
        p->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        break;
    // An operation not listed is refused with the destination unchanged.
    default:
        return false;
    }
    // Smoothing is off, so stretching repeats or drops whole pixels and mixes in no new colours.
    p->setRenderHint(QPainter::SmoothPixmapTransform, false);
    p->drawImage(QRectF(target), part, QRectF(0, 0, part.width(), part.height()));
    return true;
}

HRGN CreateRectRgn(int left, int top, int right, int bottom)
{
    // Right and bottom are exclusive here, but QRect's corner points are inclusive, hence the
    // minus one: (0, 0, 10, 5) covers 10 x 5 pixels. The caller owns the new region and frees it
    // with DeleteObject.
    return new TGdiRegion { QRegion(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)).normalized()) };
}

HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int widthEllipse, int heightEllipse)
{
    QPainterPath path;
    // The ellipse sizes are full widths and heights, and Qt takes radii, so they are halved. The
    // curves are then flattened into a polygon with whole-numbered points to form the region.
    path.addRoundedRect(
        QRectF(left, top, right - left, bottom - top), widthEllipse / 2.0, heightEllipse / 2.0);
    return new TGdiRegion { QRegion(path.toFillPolygon().toPolygon(), Qt::WindingFill) };
}

HRGN CreateEllipticRgn(int left, int top, int right, int bottom)
{
    return new TGdiRegion { QRegion(QRect(left, top, right - left, bottom - top), QRegion::Ellipse) };
}

HRGN CreatePolygonRgn(const std::vector<TPoint>& points)
{
    QPolygon polygon;
    for (const TPoint& pt : points)
        polygon << QPoint(pt.X, pt.Y);
    // Uses the same odd-even rule as Polygon, so areas covered twice lie outside the region.
    return new TGdiRegion { QRegion(polygon, Qt::OddEvenFill) };
}

int CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode)
{
    // The destination must already exist, and it may also be one of the sources, since each result
    // is complete before it is assigned. Only RGN_COPY does without src2.
    if (!dest || !src1 || (mode != RGN_COPY && !src2))
        return ERROR;
    switch (mode) {
    case RGN_AND:
        dest->region = src1->region.intersected(src2->region);
        break;
    case RGN_OR:
        dest->region = src1->region.united(src2->region);
        break;
    case RGN_XOR:
        dest->region = src1->region.xored(src2->region);
        break;
    case RGN_DIFF:
        dest->region = src1->region.subtracted(src2->region);
        break;
    case RGN_COPY:
        dest->region = src1->region;
        break;
    default:
        return ERROR;
    }
    return RegionKind(dest->region);
}

int OffsetRgn(HRGN region, int dx, int dy)
{
    if (!region)
        return ERROR;
    region->region.translate(dx, dy);
    return RegionKind(region->region);
}

bool PtInRegion(HRGN region, int x, int y)
{
    return region && region->region.contains(QPoint(x, y));
}

int GetRgnBox(HRGN region, TRect& box)
{
    if (!region)
        return ERROR;
    const QRect r = region->region.boundingRect();
    // QRect's right() and bottom() name the last pixel inside, so one is added for the exclusive
    // edges of TRect: columns 0 to 9 give Right = 10.
    box = r.isEmpty() ? TRect {} : TRect { r.left(), r.top(), r.right() + 1, r.bottom() + 1 };
    return RegionKind(region->region);
}

int SelectClipRgn(HDC dc, HRGN region)
{
    if (!IsLiveDC(dc))
        return ERROR;
    // A null region lifts the clipping altogether, whereas an empty region is stored as a clip and
    // hides everything.
    if (!region) {
        dc->state.clip.reset();
        return SIMPLEREGION;
    }
    dc->state.clip = region->region;
    return RegionKind(region->region);
}

int IntersectClipRect(HDC dc, int left, int top, int right, int bottom)
{
    if (!IsLiveDC(dc))
        return ERROR;
    // Both corners are converted to device units, then one is taken off the far corner because
    // QRect includes it. With an origin shift of 5, the edges 0 and 10 become pixels 5 to 14.
    const QRect r = QRect(dc->LogicalToDevice(left, top), dc->LogicalToDevice(right, bottom) - QPoint(1, 1));
    // An unset clip means no limit, so the first rectangle becomes the clip as it is.
    dc->state.clip = dc->state.clip ? dc->state.clip->intersected(r) : QRegion(r);
    return RegionKind(*dc->state.clip);
}

int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom)
{
    if (!IsLiveDC(dc))
        return ERROR;
    const QRect r = QRect(dc->LogicalToDevice(left, top), dc->LogicalToDevice(right, bottom) - QPoint(1, 1));
    // With no clip set there is no region to subtract from, so the huge rectangle takes its place.
    // Cutting a small box out of its middle leaves several rectangles, hence COMPLEXREGION.
    dc->state.clip = (dc->state.clip ? *dc->state.clip : QRegion(kEverywhere)).subtracted(r);
    return RegionKind(*dc->state.clip);
}

int GetClipBox(HDC dc, TRect& box)
{
    if (!IsLiveDC(dc))
        return ERROR;
    QRect r;
    // Without a clip the box is the whole area of the painter's device.
    if (dc->state.clip) {
        r = dc->state.clip->boundingRect();
    } else if (QPainter* p = dc->Painter()) {
        r = QRect(QPoint(0, 0), QSize(p->device()->width(), p->device()->height()));
    }
    const QPoint origin = dc->LogicalToDevice(0, 0);
    // The box goes back to logical coordinates by taking the origin off, and the far edges become
    // exclusive: device columns 20 to 29 with an origin of 5 give Left 15 and Right 25.
    box = r.isEmpty() ? TRect {}
                      : TRect { r.left() - origin.x(), r.top() - origin.y(), r.right() + 1 - origin.x(),
                            r.bottom() + 1 - origin.y() };
    if (!dc->state.clip)
        return SIMPLEREGION;
    return RegionKind(*dc->state.clip);
}

bool RectVisible(HDC dc, const TRect& rect)
{
    if (!IsLiveDC(dc) || rect.Right <= rect.Left || rect.Bottom <= rect.Top)
        return false;
    const QRect box = dc->LogicalToDevice().mapRect(QRect(rect.Left, rect.Top, rect.Width(), rect.Height()));
    if (dc->state.clip && !dc->state.clip->intersects(box))
        return false;
    // Only an active borrowed painter can narrow the answer further; for other contexts the clip
    // test above is all there is to go by.
    QPainter* p = dc->borrowed && dc->borrowed->isActive() ? dc->borrowed : nullptr;
    if (!p)
        return true;
    if (p->hasClipping() && !p->clipBoundingRect().intersects(QRectF(box)))
        return false;
    // The region a paint event repaints is the engine's system clip, in the device's pixels.
    const QPaintEngine* engine = p->paintEngine();
    const QRegion system = engine ? engine->systemClip() : QRegion();
    const QTransform t = p->deviceTransform();
    // An empty system clip means no limit is known, and under scaling or rotation the test is not
    // tried. Answering true costs at most some needless drawing, while a wrong false would leave a
    // gap.
    if (system.isEmpty() || t.type() > QTransform::TxTranslate)
        return true;
    return system.intersects(t.mapRect(box));
}

} // namespace plat
