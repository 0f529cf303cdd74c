// The drawing state of the metafile players and the operations their records map to.
#include "platform/gdiplus/MetafileDc.h"

#include "platform/gdiplus/Metafile.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainterPathStroker>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace plat::metafile {

namespace {

// Bounds the table whatever count SetTableSize is given, so a header cannot ask for an unlimited
// number of slots.
constexpr std::size_t kMaxObjects = 65535;
// The widest stroke drawn, in device pixels: the stroker's time grows with the width.
constexpr double kMaxPenPixels = 16384;

// How far a transform stretches a length at most (its larger singular value): a pen under a window
// extent of 180 x 1 reaches 180 times its width across, however thin it is the other way.
double LargerScale(const QTransform& t)
{
    // The larger eigenvalue of the matrix times its transpose is (sum + spread) / 2, and its root
    // is the stretch. For a scale of 180 x 1: sum 32401, det 180, spread 32399, so the root of
    // 32400, which is 180.
    const double a = t.m11(), b = t.m12(), c = t.m21(), d = t.m22();
    const double sum = a * a + b * b + c * c + d * d;
    const double det = a * d - b * c;
    // For an even scale the two terms are equal, and rounding can leave a tiny negative
    // difference; without the clamp the root would be NaN.
    const double spread = std::sqrt(std::max(0.0, sum * sum - 4 * det * det));
    return std::sqrt((sum + spread) / 2);
}

QPainterPath RectPath(const QRectF& r)
{
    QPainterPath p;
    p.addRect(r);
    return p;
}

// The pieces of a line inside a rectangle (each segment cut by its parameters on the four sides).
std::vector<QPolygonF> ClipPolyline(const QPolygonF& line, const QRectF& r)
{
    // Each segment is written a + t * d with t from 0 to 1, and the four sides narrow that range
    // to t0..t1. From (-10, 0) to (10, 0) in a rectangle whose left side is x = 0, the left side
    // gives t0 = -10 / -20 = 0.5, so the piece starts at (0, 0).
    std::vector<QPolygonF> pieces;
    QPolygonF piece;
    auto flush = [&] {
        // A piece of a single point has no length and is dropped.
        if (piece.size() >= 2)
            pieces.push_back(piece);
        piece.clear();
    };
    for (qsizetype i = 1; i < line.size(); ++i) {
        const QPointF a = line[i - 1], d = line[i] - a;
        double t0 = 0, t1 = 1;
        const double p[4] = { -d.x(), d.x(), -d.y(), d.y() };
        const double q[4] = { a.x() - r.left(), r.right() - a.x(), a.y() - r.top(), r.bottom() - a.y() };
        bool inside = true;
        for (int k = 0; k < 4 && inside; ++k) {
            // The segment runs parallel to this side, so no t crosses it: it is kept if it lies on
            // the inner side, and dividing by p[k] is avoided.
            if (p[k] == 0) {
                inside = q[k] >= 0;
            } else if (p[k] < 0) {
                t0 = std::max(t0, q[k] / p[k]);
            } else {
                t1 = std::min(t1, q[k] / p[k]);
            }
        }
        // t0 beyond t1 means the segment passes the rectangle by, entering one side's range after
        // leaving another's.
        if (!inside || t0 > t1) {
            flush();
            continue;
        }
        const QPointF from = a + t0 * d, to = a + t1 * d;
        // A segment that goes on from the last point extends the same piece, so the stroker still
        // draws a join there; otherwise a new piece starts.
        if (piece.isEmpty() || piece.last() != from) {
            flush();
            piece << from;
        }
        piece << to;
        // The segment left the rectangle before its end, so whatever comes back in must be a
        // separate piece.
        if (t1 < 1)
            flush();
    }
    flush();
    return pieces;
}

// The part of a polygon inside a rectangle, for filling: one edge of the rectangle at a time.
QPolygonF ClipPolygon(QPolygonF polygon, const QRectF& r)
{
    // The output of one edge's pass is the input of the next. A polygon cut into several parts
    // stays one polygon whose parts are linked along the rectangle's border; that adds no area to
    // a fill but would show as lines if it were stroked.
    for (int edge = 0; edge < 4 && !polygon.isEmpty(); ++edge) {
        auto inside = [&](QPointF p) {
            return edge == 0 ? p.x() >= r.left()
                : edge == 1  ? p.x() <= r.right()
                : edge == 2  ? p.y() >= r.top()
                             : p.y() <= r.bottom();
        };
        // Called for two points on different sides of the edge, so their coordinates across it
        // differ and the division is by a nonzero value.
        auto crossing = [&](QPointF a, QPointF b) {
            if (edge < 2) {
                const double x = edge == 0 ? r.left() : r.right();
                return QPointF(x, a.y() + (x - a.x()) / (b.x() - a.x()) * (b.y() - a.y()));
            }
            const double y = edge == 2 ? r.top() : r.bottom();
            return QPointF(a.x() + (y - a.y()) / (b.y() - a.y()) * (b.x() - a.x()), y);
        };
        QPolygonF out;
        // Starting from the last point handles the closing edge too, so the polygon need not
        // repeat its first point.
        QPointF previous = polygon.last();
        bool previousInside = inside(previous);
        for (QPointF point : polygon) {
            const bool pointInside = inside(point);
            if (pointInside != previousInside)
                out << crossing(previous, point);
            if (pointInside)
                out << point;
            previous = point;
            previousInside = pointInside;
        }
        polygon = out;
    }
    return polygon;
}

} // namespace

// A read past the end returns 0 and clears ok, which these readers do not set again. A caller can
// therefore read a run of fields and test ok once afterwards.
std::uint8_t Reader::U8(std::size_t offset)
{
    if (!Has(offset, 1)) {
        ok = false;
        return 0;
    }
    return data[offset];
}

std::uint16_t Reader::U16(std::size_t offset)
{
    if (!Has(offset, 2)) {
        ok = false;
        return 0;
    }
    // Low byte first, whatever the machine's own order: bytes 34 12 (hex) give 0x1234.
    return static_cast<std::uint16_t>(data[offset] | (data[offset + 1] << 8));
}

std::uint32_t Reader::U32(std::size_t offset)
{
    if (!Has(offset, 4)) {
        ok = false;
        return 0;
    }
    // The bytes are widened before shifting: as a signed int, a top byte of 0x80 or more would be
    // shifted into the sign bit.
    return static_cast<std::uint32_t>(data[offset]) | (static_cast<std::uint32_t>(data[offset + 1]) << 8)
        | (static_cast<std::uint32_t>(data[offset + 2]) << 16)
        | (static_cast<std::uint32_t>(data[offset + 3]) << 24);
}

float Reader::F32(std::size_t offset)
{
    // The bits are copied instead of cast through a pointer, which the aliasing rules forbid. A
    // failed read gives zero bits and so 0.0.
    const std::uint32_t bits = U32(offset);
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Red is in the lowest byte and the top byte is ignored: 0x00FF8000 gives red 0, green 128, blue
// 255.
QColor ColorRef(std::uint32_t value)
{
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
        static_cast<int>((value >> 16) & 0xFF));
}

// Turns a bitmap header with its palette and a separate block of pixels into a 32-bit image; a
// null image stands for whatever cannot be read. Sizes, depth, palette and the length of the pixel
// block are settled before the pixel loop, which then reads bits without further checks, so a new
// depth or format has to be covered by those tests too.
QImage DecodeDib(const std::uint8_t* info, std::size_t infoSize, const std::uint8_t* bits,
    std::size_t bitsSize, bool paletteIndices)
{
    Reader r { info, infoSize };
    const std::uint32_t headerSize = r.U32(0);
    std::int64_t width = 0, height = 0;
    int depth = 0;
    std::uint32_t compression = 0, colorsUsed = 0;
    bool core = headerSize == 12;
    // The 12-byte header has 16-bit sizes and no compression or colour count, so those two stay 0;
    // its palette entries take 3 bytes instead of 4.
    if (core) {
        width = r.U16(4);
        height = r.S16(6);
        depth = r.U16(10);
    } else if (headerSize >= 40 && r.Has(0, headerSize)) {
        width = r.S32(4);
        height = r.S32(8);
        depth = r.U16(14);
        compression = r.U32(16);
        colorsUsed = r.U32(32);
    } else {
        return {};
    }
    // A negative height marks rows stored from the top down. The sign has to be noted before it is
    // dropped on the next line.
    const bool topDown = height < 0;
    height = std::abs(height);
    // Both factors come from fields of at most 32 bits, so the 64-bit product cannot overflow
    // before it is compared.
    if (!r.ok || width <= 0 || height <= 0 || width * height > kMaxImagePixels)
        return {};
    if (compression != 0 && !(compression == 3 && (depth == 16 || depth == 32)))
        return {}; // run-length and embedded JPEG or PNG pixels are not read
    std::size_t offset = headerSize;
    std::uint32_t masks[3] = { 0xFF0000, 0xFF00, 0xFF };
    // Uncompressed 16-bit pixels hold five bits for each colour; the masks set above serve 32-bit
    // pixels.
    if (depth == 16 && compression == 0) {
        masks[0] = 0x7C00;
        masks[1] = 0x3E0;
        masks[2] = 0x1F;
    }
    if (compression == 3) {
        // The masks are at byte 40 in both cases: just behind a 40-byte header, or as fields
        // inside a longer one. What differs is the start of the data that follows, which moves by
        // 12 bytes in the first case alone.
        for (int i = 0; i < 3; ++i)
            masks[i] = r.U32((headerSize == 40 ? offset : 40) + static_cast<std::size_t>(i) * 4);
        if (headerSize == 40)
            offset += 12;
    }
    QList<QRgb> palette;
    // Has to come before the palette: the shifts by depth there are undefined for a depth of 32 or
    // more.
    if (depth != 1 && depth != 4 && depth != 8 && depth != 16 && depth != 24 && depth != 32)
        return {};
    if (depth <= 8) {
        // A count of 0, or one too large for the depth, means the full palette. With 8 bits and a
        // count of 16, 16 entries are read, and pixels with an index from 16 up come out black in
        // the loop below.
        const std::size_t count = colorsUsed && colorsUsed < (1u << depth) ? colorsUsed : (1u << depth);
        const std::size_t entry = paletteIndices ? 2 : (core ? 3 : 4);
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t at = offset + i * entry;
            if (paletteIndices) // indices into a palette the file does not carry: shades of grey
                palette << qRgb(r.U16(at) & 0xFF, r.U16(at) & 0xFF, r.U16(at) & 0xFF);
            else
                palette << qRgb(r.U8(at + 2), r.U8(at + 1), r.U8(at));
        }
    }
    if (!r.ok)
        return {};
    // Rows are padded to whole groups of 4 bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) /
    // 32 = 4 groups, 16 bytes for 15 used.
    const std::int64_t stride = (width * depth + 31) / 32 * 4;
    // This comparison covers the reads of the whole pixel loop, as no pixel lies beyond its row's
    // stride.
    if (!bits || static_cast<std::uint64_t>(stride * height) > bitsSize)
        return {};
    QImage image(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGB32);
    if (image.isNull())
        return {};
    // Spreads a masked field over 0 to 255. With mask 0x7C00 the shift is 10 and top is 31, so a
    // field of 16 gives 16 * 255 / 31 = 131. A zero mask returns early, since the search for its
    // lowest set bit would not end.
    auto channel = [](std::uint32_t v, std::uint32_t mask) {
        if (!mask)
            return 0;
        int shift = 0;
        while (!((mask >> shift) & 1))
            ++shift;
        const std::uint32_t top = mask >> shift;
        return static_cast<int>(((v & mask) >> shift) * 255 / top);
    };
    for (std::int64_t y = 0; y < height; ++y) {
        // Without topDown the last stored row is the top of the picture.
        const std::uint8_t* row = bits + (topDown ? y : height - 1 - y) * stride;
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(y)));
        for (std::int64_t x = 0; x < width; ++x) {
            if (depth <= 8) {
                // The leftmost pixel takes the highest bits of a byte. At depth 4, x = 1 gives bit
                // 4 and a shift of 8 - 4 - 4 = 0, the low half of the first byte.
                const std::int64_t bit = x * depth;
                const int index = (row[bit / 8] >> (8 - depth - bit % 8)) & ((1 << depth) - 1);
                out[x] = index < palette.size() ? palette[index] : qRgb(0, 0, 0);
            } else if (depth == 24) {
                // Pixels are stored blue first.
                out[x] = qRgb(row[x * 3 + 2], row[x * 3 + 1], row[x * 3]);
            } else {
                const std::uint32_t v = depth == 16
                    ? static_cast<std::uint32_t>(row[x * 2] | (row[x * 2 + 1] << 8))
                    : static_cast<std::uint32_t>(
                        row[x * 4] | (row[x * 4 + 1] << 8) | (row[x * 4 + 2] << 16) | (row[x * 4 + 3] << 24));
                out[x] = qRgb(channel(v, masks[0]), channel(v, masks[1]), channel(v, masks[2]));
            }
        }
    }
    return image;
}

// Handles a header, palette and pixels that lie in one block: it works out where the pixels start
// and passes both parts to DecodeDib. The sizes of masks and palette must be computed here by the
// same rules as there, or the pixels are read from the wrong place.
QImage DecodePackedDib(const std::uint8_t* data, std::size_t size, bool paletteIndices)
{
    Reader r { data, size };
    const std::uint32_t headerSize = r.U32(0);
    if (!r.ok || (headerSize != 12 && headerSize < 40) || !r.Has(0, headerSize))
        return {};
    int depth = headerSize == 12 ? r.U16(10) : r.U16(14);
    std::size_t colors = headerSize == 12 ? 0 : r.U32(32);
    const std::uint32_t compression = headerSize == 12 ? 0 : r.U32(16);
    std::size_t offset = headerSize;
    if (compression == 3 && headerSize == 40)
        offset += 12;
    // For 8 bits, a 40-byte header and a colour count of 0, the pixels start at 40 + 256 * 4 =
    // 1064.
    if (depth <= 8 && depth > 0) {
        const std::size_t full = std::size_t { 1 } << depth;
        colors = colors && colors < full ? colors : full;
        offset += colors * (paletteIndices ? 2 : (headerSize == 12 ? 3 : 4));
    }
    if (offset > size)
        return {};
    return DecodeDib(data, size, data + offset, size - offset, paletteIndices);
}

QTransform ReadMatrix(Reader& r, std::size_t at, bool& ok)
{
    double m[6];
    for (int i = 0; i < 6; ++i) {
        m[i] = r.F32(at + static_cast<std::size_t>(i) * 4);
        ok = ok && Finite(m[i]);
    }
    return QTransform(m[0], m[1], m[2], m[3], m[4], m[5]);
}

// Combines two clip outlines given in the same coordinates. Intersect and Exclude skip the cut to
// the frame, since they cannot reach beyond current; the other operations can take in parts of
// region outside the frame. A null frame means no cut.
QPainterPath CombineClip(
    const QPainterPath& current, const QPainterPath& region, ClipCombine how, const QPainterPath* frame)
{
    const auto cut = [frame](const QPainterPath& p) { return frame ? p.intersected(*frame) : p; };
    switch (how) {
    case ClipCombine::Replace:
        return cut(region);
    case ClipCombine::Intersect:
        return current.intersected(region);
    case ClipCombine::Union:
        return cut(current.united(region));
    case ClipCombine::Xor:
        // What lies in either outline, less what lies in both.
        return cut(current.united(region).subtracted(current.intersected(region)));
    case ClipCombine::Exclude:
        return current.subtracted(region);
    case ClipCombine::Complement:
        return cut(region.subtracted(current));
    }
    return current;
}

// Takes over the caller's painter until the destructor: the state saved here is put back there, so
// the painter must outlive this object, and saves made in between must be balanced. The caller's
// transform and clip are kept as the outermost layer that drawing is placed in.
Dc::Dc(QPainter& surface, const QTransform& toTarget, const QRectF& target, bool enhancedFile)
    : enhanced(enhancedFile)
    , painter(surface)
    , outer(surface.transform())
    , deviceToTarget(toTarget)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    outerClipped = painter.hasClipping();
    // Read while the caller's transform is still set, as the path comes back in those coordinates;
    // ApplyClip sets it again under that same transform.
    if (outerClipped)
        outerClip = painter.clipPath();
    frame = RectPath(target);
    // The part of the target that can show, in device pixels: narrowed by the caller's clip and by
    // the device's size where it states one. The cutting of huge shapes and the limit on pen
    // widths are measured against it.
    shown = outer.mapRect(target);
    if (outerClipped)
        shown &= outer.mapRect(outerClip.boundingRect());
    if (const QPaintDevice* device = painter.device(); device && device->width() > 0 && device->height() > 0)
        shown &= QRectF(0, 0, device->width(), device->height());
    // The state's clip is held in target coordinates and starts as the whole frame. ApplyClip uses
    // frame, outerClip and outerClipped, so it comes last.
    s.clip = frame;
    ApplyClip();
}

Dc::~Dc()
{
    painter.restore();
}

void Dc::SetTableSize(std::size_t count)
{
    // Both containers are emptied together because freeSlots holds indices into objects.
    tableSize = std::min(count, kMaxObjects);
    objects.clear();
    freeSlots.clear();
}

// Stores an object at an index the file chooses, replacing what was there. Slots passed over while
// growing are recorded as free: index 5 in an empty table makes slots 0 to 5 and leaves 0 to 4
// free.
void Dc::Create(std::size_t index, const Object& object)
{
    if (index >= tableSize)
        return;
    // The table grows as far as the file uses it, never past the size its header states.
    while (objects.size() <= index) {
        freeSlots.insert(objects.size());
        objects.emplace_back();
    }
    objects[index] = object;
    freeSlots.erase(index);
}

int Dc::CreateInFreeSlot(const Object& object)
{
    // With no free slot the object goes just past the end, where Create grows the table by one. A
    // full table gives -1.
    const std::size_t slot = freeSlots.empty() ? objects.size() : *freeSlots.begin();
    if (slot >= tableSize)
        return -1;
    Create(slot, object);
    return static_cast<int>(slot);
}

// Copies the object's value into the drawing state, so deleting or replacing the object later
// leaves the selected pen, brush or font as it is. An index past the table changes nothing.
void Dc::Select(std::size_t index)
{
    if (index >= objects.size())
        return;
    const Object& o = objects[index];
    if (o.kind == ObjectKind::Pen)
        s.pen = o.pen;
    else if (o.kind == ObjectKind::Brush)
        s.brush = o.brush;
    else if (o.kind == ObjectKind::Font)
        s.font = o.font;
}

void Dc::SelectStock(std::uint32_t stock)
{
    // Numbers 0 to 4 are solid brushes from white to black, 5 is no brush, 6 and 7 are white and
    // black pens of width 0, 8 is no pen, and the fonts from 10 on share the default font. Other
    // numbers, 15 among them, leave the state alone.
    static const int greys[] = { 255, 192, 128, 64, 0 };
    if (stock <= 4)
        s.brush = QBrush(QColor(greys[stock], greys[stock], greys[stock]));
    else if (stock == 5)
        s.brush = Qt::NoBrush;
    else if (stock == 6 || stock == 7)
        s.pen = QPen(stock == 6 ? Qt::white : Qt::black, 0);
    else if (stock == 8)
        s.pen = Qt::NoPen;
    else if (stock >= 10 && stock <= 17 && stock != 15)
        s.font = FontSpec {};
}

void Dc::Delete(std::size_t index)
{
    if (index < objects.size()) {
        // The slot is emptied and not removed, so the indices of later objects stay valid and
        // CreateInFreeSlot can use it again.
        objects[index] = Object {};
        freeSlots.insert(index);
    }
}

// The style packs several fields: the line style in the lowest four bits, the cap in 0x0F00, the
// join in 0xF000, and 0x10000 for a geometric pen. For example 0x10201 is a geometric dashed pen
// with flat caps and round joins.
QPen Dc::MakePen(std::uint32_t style, double width, QColor color) const
{
    if ((style & 0x0F) == 5)
        return Qt::NoPen;
    // Width 0 makes a cosmetic pen, one pixel wide at any scale. A plain pen of width 1 or less
    // becomes one; a geometric pen keeps its width and scales with the picture.
    QPen pen(color, width <= 1 && !(style & 0x10000) ? 0 : width);
    static const Qt::PenStyle styles[] = { Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
        Qt::DashDotDotLine, Qt::NoPen, Qt::SolidLine, Qt::SolidLine, Qt::SolidLine };
    // Line styles above 8 use the last entry and are drawn solid.
    pen.setStyle(styles[std::min<std::uint32_t>(style & 0x0F, 8)]);
    const std::uint32_t cap = style & 0x0F00, join = style & 0xF000;
    pen.setCapStyle(cap == 0x100 ? Qt::SquareCap : (cap == 0x200 ? Qt::FlatCap : Qt::RoundCap));
    pen.setJoinStyle(join == 0x1000 ? Qt::BevelJoin : (join == 0x2000 ? Qt::MiterJoin : Qt::RoundJoin));
    return pen;
}

QBrush Dc::MakeBrush(std::uint32_t style, QColor color, std::uint32_t hatch)
{
    if (style == 1)
        return Qt::NoBrush;
    if (style == 2) {
        static const Qt::BrushStyle hatches[] = { Qt::HorPattern, Qt::VerPattern, Qt::FDiagPattern,
            Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern };
        // A hatch number outside the six patterns falls back to a solid fill.
        return QBrush(color, hatch < 6 ? hatches[hatch] : Qt::SolidPattern);
    }
    return QBrush(color);
}

// Maps page units to device units from the window and viewport: x becomes (x - window origin) *
// scale + viewport origin. With origins 100 and 10 and a scale of 2, x = 150 gives 110.
QTransform Dc::Page() const
{
    // A window extent of 0 counts as scale 1, which avoids a division by zero.
    const double sx = s.windowExt.width() ? s.viewportExt.width() / s.windowExt.width() : 1;
    const double sy = s.windowExt.height() ? s.viewportExt.height() / s.windowExt.height() : 1;
    double scaleX = 1, scaleY = 1;
    // Metric modes: millimetres and inches with the y axis upwards.
    static const double unitsMm[] = { 0, 0, 0.1, 0.01, 0.254, 0.0254, 25.4 / 1440 };
    // A Windows metafile takes its scale from the extents whatever its mode; mode 7 is then evened
    // out further down.
    if (!enhanced || s.mapMode == 8) {
        scaleX = sx;
        scaleY = sy;
    } else if (s.mapMode == 7) {
        // Mode 7 keeps proportions: both axes take the smaller scale but keep their own direction,
        // so 2 and -3 become 2 and -2.
        const double m = std::min(std::abs(sx), std::abs(sy));
        scaleX = std::copysign(m, sx);
        scaleY = std::copysign(m, sy);
    } else if (s.mapMode >= 2 && s.mapMode <= 6) {
        scaleX = unitsMm[s.mapMode] * devicePixelsPerMm;
        scaleY = -scaleX;
    } else {
        // The remaining modes, 1 among them, map one unit to one pixel and ignore the extents.
        return QTransform::fromTranslate(
            s.viewportOrg.x() - s.windowOrg.x(), s.viewportOrg.y() - s.windowOrg.y());
    }
    if (!enhanced && s.mapMode == 7) {
        const double m = std::min(std::abs(sx), std::abs(sy));
        scaleX = std::copysign(m, sx);
        scaleY = std::copysign(m, sy);
    }
    return QTransform(scaleX, 0, 0, scaleY, s.viewportOrg.x() - s.windowOrg.x() * scaleX,
        s.viewportOrg.y() - s.windowOrg.y() * scaleY);
}

QTransform Dc::ToTarget() const
{
    // The leftmost transform applies first: world, then page, then device to target. The caller's
    // own transform is not part of it; Use adds that.
    return s.world * Page() * deviceToTarget;
}

void Dc::Save()
{
    // Saves beyond the limit are ignored, so a file cannot make the stack grow without end. The
    // state holds the clip as well as the pen, brush, font and mapping.
    if (saved.size() < kMaxSavedStates)
        saved.push_back(s);
}

void Dc::Restore(int which)
{
    // Negative: that many levels back; positive: the state the which-th save kept.
    std::size_t keep;
    // With three states saved, -1 gives keep = 2, the newest, -3 gives 0, the oldest, and 2 gives
    // 1, the second. Zero and numbers beyond the stack change nothing.
    if (which < 0) {
        // Widened before the sign is changed, since the smallest int has no positive counterpart.
        if (static_cast<std::size_t>(-static_cast<std::int64_t>(which)) > saved.size())
            return;
        keep = saved.size() - static_cast<std::size_t>(-static_cast<std::int64_t>(which));
    } else {
        if (which == 0 || static_cast<std::size_t>(which) > saved.size())
            return;
        keep = static_cast<std::size_t>(which) - 1;
    }
    // The restored state and those saved after it leave the stack. The clip must be applied again
    // because the painter still holds the former one; the other settings are read from s when
    // something is drawn.
    s = saved[keep];
    saved.resize(keep);
    ApplyClip();
}

// Replaces the painter's transform instead of adding to it, so calls do not accumulate. Drawing
// methods call it before Fill or Stroke, which measure in the transform set here.
void Dc::Use(const QTransform& logical)
{
    painter.setTransform(logical * outer);
}

QPen Dc::Bounded(QPen pen, const QPainterPath& shape) const
{
    // A pen far wider than what it can reach makes one stroke take seconds. Past twice the farthest
    // distance from the centre of the target's shown part to that part's corners and to the shape's,
    // a wider pen covers the same target pixels; dashes keep their length.
    if (pen.style() == Qt::NoPen || pen.isCosmetic())
        return pen;
    const QTransform device = painter.combinedTransform();
    // The root of the sum of squares is at least the larger stretch of the transform, so a pen
    // held to kMaxPenPixels / stretch stays within that many device pixels in each direction.
    const double stretch
        = std::hypot(std::hypot(device.m11(), device.m12()), std::hypot(device.m21(), device.m22()));
    double limit = stretch > 0 ? kMaxPenPixels / stretch : pen.widthF();
    bool invertible = false;
    const QTransform back = painter.transform().inverted(&invertible);
    if (invertible) {
        // The visible part is mapped back into the pen's own coordinates, since the pen's width
        // and the shape are given there.
        const QPolygonF area = back.map(QPolygonF(shown));
        const QPointF centre = area.boundingRect().center();
        const QRectF box = shape.boundingRect();
        double reach = 0;
        for (QPointF corner : area)
            reach = std::max(reach, QLineF(centre, corner).length());
        double farthest = 0;
        for (QPointF corner : { box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight() })
            farthest = std::max(farthest, QLineF(centre, corner).length());
        limit = std::min(limit, 2 * (reach + farthest));
    }
    // Written as negations so that a NaN width or limit, for which comparisons are false, leaves
    // the pen as it came.
    if (!(pen.widthF() > limit) || !(limit > 0))
        return pen;
    // Made anew: setWidthF refuses widths from 32768 on, which a scaled-down world can need.
    QPen bounded(pen.brush(), limit, pen.style(), pen.capStyle(), pen.joinStyle());
    bounded.setMiterLimit(pen.miterLimit());
    // Qt measures dashes in pen widths, so a narrower pen would shorten them. From 1000 down to
    // 250 the ratio is 4: a dash of 3 becomes 12, and 12 * 250 is the 3000 units it was before.
    if (pen.style() != Qt::SolidLine) {
        const double ratio = pen.widthF() / limit;
        QList<qreal> dashes = pen.dashPattern();
        for (qreal& dash : dashes)
            dash *= ratio;
        bounded.setDashPattern(dashes);
        bounded.setDashOffset(pen.dashOffset() * ratio);
    }
    return bounded;
}

// A dashed line costs the stroker an outline for each dash. Dashes far shorter than a device pixel
// (a thin pen along a huge ellipse drawn small: thousands of them) cover the pixels along the line
// evenly, each pixel the share of the line the dashes take: such a line is stroked solid at that
// share of its opacity.
constexpr double kDashesAPixel = 2;

// The share of the line a dash pattern far finer than the pixels covers; 0 when its dashes show.
double FineDashCover(const QPen& pen, const QPainterPath& shape, const QTransform& device)
{
    // Solid, cosmetic and zero-width pens return 0, which tells StrokeDashed to stroke as usual.
    if (pen.style() == Qt::SolidLine || pen.style() == Qt::NoPen || pen.isCosmetic() || !(pen.widthF() > 0))
        return 0;
    const QList<qreal> pattern = pen.dashPattern();
    double period = 0, dashes = 0;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        period += pattern[i];
        // Even entries are dashes and odd ones gaps. A pattern of 1 and 3 covers 1/4 of the line
        // with flat caps; with other caps the dash counts as 2, and the share is 1/2.
        if (i % 2 == 0) // a dash, with its caps half a width long at each end
            dashes += pattern[i] + (pen.capStyle() == Qt::FlatCap ? 0 : 1);
    }
    const double periods = shape.length() / (period * pen.widthF());
    if (!std::isfinite(periods) || !(periods > kDashesAPixel * device.map(shape).length()))
        return 0;
    // Caps can make neighbouring dashes overlap, which would push the share above 1.
    return std::min(1.0, dashes / period);
}

// Strokes in the painter's present transform.
void StrokeDashed(QPainter& painter, const QPainterPath& shape, QPen pen)
{
    const double cover = FineDashCover(pen, shape, painter.combinedTransform());
    if (!(cover > 0)) {
        painter.strokePath(shape, pen);
        return;
    }
    pen.setStyle(Qt::SolidLine);
    // The share multiplies the opacity already set, 0.5 at a share of 0.25 giving 0.125, and the
    // former opacity is put back for later drawing.
    const double opacity = painter.opacity();
    painter.setOpacity(opacity * cover);
    painter.strokePath(shape, pen);
    painter.setOpacity(opacity);
}

// Outlines far larger than the target take the rasterizer seconds (it walks all of them): such a
// shape is flattened in device pixels and cut to the target before it is filled.
constexpr double kHugeShape = 16384; // device pixels
// FillCut fills a cut shape up to this height in one go, and a taller one in bands of this height.
constexpr double kFillBand = 256; // device pixel rows
// StrokeShown turns a pen wider than this into an outline and cuts it before filling.
constexpr double kWideStroke = 1024; // device pixels across

// Measures in the painter's present transform, so the shape must be in the coordinates last set by
// Use.
bool Dc::Huge(const QPainterPath& shape) const
{
    const QRectF extent = painter.combinedTransform().mapRect(shape.boundingRect());
    return extent.width() > kHugeShape || extent.height() > kHugeShape;
}

// Fills a shape given in device pixels with a brush still given in the painter's present
// coordinates. The shape is flattened, cut to what shows and filled with the painter's transform
// reset.
void Dc::FillCut(const QPainterPath& device, Qt::FillRule rule, QBrush brush)
{
    // The margin of two pixels puts the edges made by the cut, and their antialiasing, outside the
    // visible part.
    const QRectF visible = shown.adjusted(-2, -2, 2, 2);
    std::vector<QPolygonF> polygons;
    QPainterPath cut;
    cut.setFillRule(rule);
    for (const QPolygonF& polygon : device.toSubpathPolygons())
        if (QPolygonF inside = ClipPolygon(polygon, visible); inside.size() >= 3) {
            cut.addPolygon(inside);
            polygons.push_back(std::move(inside));
        }
    // Must come before the transform is reset: it moves the painter's scaling into the brush, so
    // that a hatch or texture keeps its size and place.
    brush.setTransform(brush.transform() * painter.combinedTransform());
    painter.save();
    painter.resetTransform();
    const QRectF extent = cut.boundingRect();
    if (extent.height() <= kFillBand) {
        painter.fillPath(cut, brush);
    } else {
        // The rasterizer's time grows with the square of a shape's height: in a tall target (a
        // narrow, very long picture) it is filled in bands of whole pixel rows.
        for (double top = std::floor(extent.top()); top < extent.bottom(); top += kFillBand) {
            const QRectF band(visible.left(), top, visible.width(), kFillBand);
            QPainterPath piece;
            piece.setFillRule(rule);
            for (const QPolygonF& polygon : polygons)
                if (const QPolygonF inside = ClipPolygon(polygon, band); inside.size() >= 3)
                    piece.addPolygon(inside);
            painter.fillPath(piece, brush);
        }
    }
    painter.restore();
}

void Dc::Fill(const QPainterPath& shape, const QBrush& brush)
{
    // The painter's transform must be set already: Huge measures by it, and FillCut wants the
    // shape mapped through it.
    if (!Huge(shape))
        painter.fillPath(shape, brush);
    else
        FillCut(painter.combinedTransform().map(shape), shape.fillRule(), brush);
}

void Dc::StrokeShown(const QPainterPath& shape, const QPen& pen)
{
    // The wide case is judged by the larger stretch: a pen of 2 under a scale of 600 is 1200
    // pixels across and is filled as an outline.
    const QTransform device = painter.combinedTransform();
    if (!pen.isCosmetic() && pen.widthF() * LargerScale(device) > kWideStroke) {
        // Its outline reaches far past the shape: made here and cut to what shows before it is
        // filled, since the rasterizer walks all of it.
        FillCut(device.map(QPainterPathStroker(pen).createStroke(shape)), Qt::WindingFill, pen.brush());
        return;
    }
    StrokeDashed(painter, shape, pen);
}

void Dc::Stroke(const QPainterPath& shape, const QPen& wide)
{
    // The width is limited first, so the reach computed below and the outline made by StrokeShown
    // stay within bounds.
    const QPen pen = Bounded(wide, shape);
    if (!Huge(shape)) {
        StrokeShown(shape, pen);
        return;
    }
    // The line itself is cut, in device pixels, where it leaves the target by more than the pen
    // reaches; each piece inside is stroked (a dashed line's pattern starts again in each).
    const QTransform device = painter.combinedTransform();
    // A round pen in device pixels needs one width, so the mean scale is taken. Under 180 x 1 that
    // is about 13.4, while across uses the full 180 so that no part of the line is cut too early.
    const double scale = std::sqrt(std::abs(device.determinant()));
    const double width = pen.isCosmetic() ? std::max(pen.widthF(), 1.0) : pen.widthF() * scale;
    // The pen is drawn round in device pixels, but it reaches as far as the transform stretches it.
    const double across = pen.isCosmetic() ? width : pen.widthF() * LargerScale(device);
    // A width that is infinite or NaN would make the cutting area meaningless, so nothing is
    // drawn.
    if (!std::isfinite(width) || !std::isfinite(across))
        return;
    // Half the width, enlarged for the points of miter joins, with two pixels for antialiasing. A
    // width of 10 with a miter limit of 2 gives 12.
    const double reach = across / 2 * std::max(pen.miterLimit(), 1.0) + 2;
    const QRectF area = shown.adjusted(-reach, -reach, reach, reach);
    QPen inDevice(
        pen.brush(), pen.isCosmetic() ? pen.widthF() : width, pen.style(), pen.capStyle(), pen.joinStyle());
    inDevice.setCosmetic(pen.isCosmetic());
    inDevice.setMiterLimit(pen.miterLimit());
    // The named dash styles came over with the pen's style; a custom pattern has to be copied. Its
    // lengths are in pen widths and so follow the new width.
    if (pen.style() == Qt::CustomDashLine)
        inDevice.setDashPattern(pen.dashPattern());
    QBrush brush = pen.brush();
    // As in FillCut, the brush takes over the scaling that the painter is about to lose.
    brush.setTransform(brush.transform() * device);
    inDevice.setBrush(brush);
    QPainterPath pieces;
    // Mapping and flattening happen together, so curves become short lines that ClipPolyline can
    // cut.
    for (const QPolygonF& line : shape.toSubpathPolygons(device))
        for (const QPolygonF& piece : ClipPolyline(line, area))
            pieces.addPolygon(piece);
    painter.save();
    painter.resetTransform();
    // The pieces are already cut, so they go to StrokeShown and not back through Stroke.
    StrokeShown(pieces, inDevice);
    painter.restore();
}

// The common end of the line, polygon, box and arc methods. While a path is being collected, the
// outline joins it and pen and brush play no part; otherwise the shape is filled and then stroked,
// so that the line lies over the fill.
void Dc::Shape(QPainterPath shape, bool fill, bool stroke, bool fromCurrent)
{
    shape.setFillRule(s.fillRule);
    const QTransform t = ToTarget();
    if (inPath) {
        // Points enter the path in target coordinates, so later changes to the window or world
        // transform do not move them. With fromCurrent the shape is linked to the end of the path
        // instead of starting a figure of its own.
        if (fromCurrent && path.elementCount() > 0)
            path.connectPath(t.map(shape));
        else
            path.addPath(t.map(shape));
        return;
    }
    Use(t);
    if (fill && s.brush.style() != Qt::NoBrush) {
        // With an opaque background the gaps of a hatch are painted first in the background
        // colour; solid and texture brushes skip this.
        if (s.opaqueBk && s.brush.style() != Qt::SolidPattern && s.brush.style() != Qt::TexturePattern)
            Fill(shape, s.bkColor);
        Fill(shape, s.brush);
    }
    if (stroke && s.pen.style() != Qt::NoPen)
        Stroke(shape, s.pen);
}

// Does not move s.current: a caller whose record ends at a new position has to set it.
void Dc::Polyline(const QPolygonF& points, bool fromCurrent)
{
    if (points.size() < 2)
        return;
    QPainterPath p;
    p.addPolygon(points);
    Shape(p, false, true, fromCurrent);
}

void Dc::Polygon(const QPolygonF& points)
{
    if (points.size() < 2)
        return;
    QPainterPath p;
    p.addPolygon(points);
    p.closeSubpath();
    Shape(p, true, true);
}

void Dc::LineTo(QPointF to)
{
    // The old position is captured in p before s.current moves on, and the path branch below reads
    // it from there.
    QPainterPath p(s.current);
    p.lineTo(to);
    s.current = to;
    if (inPath) {
        const QPointF from = ToTarget().map(p.elementAt(0));
        // A new figure starts only if the path is not already at this point. Consecutive lines
        // thus form one figure, which CloseFigure can close as a whole.
        if (path.elementCount() == 0 || path.currentPosition() != from)
            path.moveTo(from);
        path.lineTo(ToTarget().map(to));
        return;
    }
    Shape(p, false, true);
}

void Dc::MoveTo(QPointF to)
{
    s.current = to;
    if (inPath)
        path.moveTo(ToTarget().map(to));
}

void Dc::Rectangle(const QRectF& box)
{
    QPainterPath p;
    // Corners may come in either order, so the box is normalized; the ellipse and the rounded
    // rectangle do the same.
    p.addRect(box.normalized());
    Shape(p, true, true);
}

void Dc::RoundRect(const QRectF& box, QSizeF corner)
{
    QPainterPath p;
    // The corner is the full size of the corner ellipse, so it is halved into radii: 20 x 10 gives
    // 10 and 5.
    p.addRoundedRect(box.normalized(), std::abs(corner.width()) / 2, std::abs(corner.height()) / 2);
    Shape(p, true, true);
}

void Dc::Ellipse(const QRectF& box)
{
    QPainterPath p;
    p.addEllipse(box.normalized());
    Shape(p, true, true);
}

void Dc::Arc(ArcKind kind, const QRectF& raw, QPointF start, QPointF end)
{
    const QRectF box = raw.normalized();
    // An empty box has no arc, and its zero width or height would be a divisor below.
    if (box.isEmpty())
        return;
    const QPointF c = box.center();
    // Angles of the radials through the two points, in the box's circle (y axis upwards).
    auto angle = [&](QPointF p) {
        // Dividing by the box's size turns the ellipse into a circle, which is how arcTo counts
        // its angles. In a box of 200 x 100, the point 100 right of and 50 above the centre is at
        // 45 degrees.
        return std::atan2(-(p.y() - c.y()) / box.height(), (p.x() - c.x()) / box.width()) * 180 / M_PI;
    };
    const double a0 = angle(start), a1 = angle(end);
    // The sweep is brought above 0 and up to 360, then given its sign, negative being clockwise
    // for arcTo. From 90 to 0 degrees it is 270 counterclockwise or -90 clockwise. Equal angles
    // give the whole ellipse.
    double sweep = s.clockwiseArcs ? a0 - a1 : a1 - a0;
    while (sweep <= 0)
        sweep += 360;
    if (sweep > 360)
        sweep = 360;
    if (s.clockwiseArcs)
        sweep = -sweep;
    QPainterPath p;
    if (kind == ArcKind::Pie) {
        p.moveTo(c);
        p.arcTo(box, a0, sweep);
        p.closeSubpath();
    } else {
        p.arcMoveTo(box, a0);
        if (kind == ArcKind::ArcTo) {
            // This kind starts with a line from the current position to the arc's first point, and
            // leaves the current position at the arc's end.
            QPainterPath line(s.current);
            line.lineTo(p.currentPosition());
            p = line;
        }
        p.arcTo(box, a0, sweep);
        if (kind == ArcKind::Chord)
            p.closeSubpath();
    }
    if (kind == ArcKind::ArcTo)
        s.current = p.currentPosition();
    Shape(p, kind == ArcKind::Chord || kind == ArcKind::Pie, true, kind == ArcKind::ArcTo);
}

// Draws in logical coordinates: background rectangle, font, alignment, then glyphs. The dx values,
// if given, replace the font's own advances. Text inside a path bracket adds nothing to the path.
void Dc::Text(
    QPointF at, const QString& text, const std::vector<double>& dx, std::uint32_t options, const QRectF& rect)
{
    if (inPath || text.isEmpty())
        return;
    Use(ToTarget());
    // A background far larger than the target (a string spread by its advances) is cut to what
    // shows, as any shape is.
    const auto background = [this](const QRectF& box) {
        QPainterPath area;
        area.addRect(box);
        if (Huge(area))
            Fill(area, s.bkColor);
        else
            painter.fillRect(box, s.bkColor);
    };
    if (options & 2) // the rectangle is filled with the background colour
        background(rect.normalized());
    // The clip, font, pen, shift and rotation set below end at the matching restore.
    painter.save();
    if (options & 4)
        painter.setClipRect(rect.normalized(), Qt::IntersectClip);
    QFont font;
    if (!s.font.face.isEmpty())
        font.setFamily(s.font.face);
    // A negative height is the em size, a positive one the cell height, and 0 means 16 pixels.
    const int height = std::clamp(std::abs(s.font.height), 1, 10000);
    font.setPixelSize(s.font.height ? height : 16);
    if (s.font.height > 0) { // a cell height: the em is what is left after the internal leading
        const QFontMetricsF cell(font);
        // The font is measured at the wanted cell height and scaled down by the result: at 20
        // pixels, a cell measuring 25 gives 20 * 20 / 25 = 16.
        if (cell.height() > 0)
            font.setPixelSize(std::max(1, static_cast<int>(std::lround(height * height / cell.height()))));
    }
    font.setWeight(static_cast<QFont::Weight>(std::clamp(s.font.weight ? s.font.weight : 400, 1, 1000)));
    font.setItalic(s.font.italic);
    font.setUnderline(s.font.underline);
    font.setStrikeOut(s.font.strikeOut);
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    // With this flag the text starts at the current position and the given point is ignored.
    if (s.textAlign & 1)
        at = s.current;
    double width = 0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(text.size()); ++i)
        width += i < dx.size() ? dx[i] : metrics.horizontalAdvance(text[static_cast<qsizetype>(i)]);
    // The string is measured as a whole here, since kerning and shaping can make it differ from
    // the sum of single characters.
    if (dx.empty())
        width = metrics.horizontalAdvance(text);
    // Shifting before rotating makes the text turn about its reference point. The escapement is in
    // tenths of a degree counterclockwise, while the painter turns clockwise, hence the minus: 900
    // becomes -90 degrees.
    painter.translate(at);
    painter.rotate(-static_cast<double>(s.font.escapement) / 10.0);
    // The reference point is now the origin. Horizontally 6 centres the text on it and 2 ends it
    // there; vertically 24 puts the baseline on it, 8 the bottom, and anything else the top.
    double x = (s.textAlign & 6) == 6 ? -width / 2 : ((s.textAlign & 6) == 2 ? -width : 0);
    const int vertical = s.textAlign & 24;
    const double baseline = vertical == 24 ? 0 : (vertical == 8 ? -metrics.descent() : metrics.ascent());
    if (s.opaqueBk)
        background(QRectF(x, baseline - metrics.ascent(), width, metrics.height()));
    painter.setPen(s.textColor);
    // Glyphs far from a readable size on the device, or squeezed flat, are filled as outlines:
    // the glyph cache fails on them.
    const QTransform m = painter.combinedTransform();
    // The em's size in device pixels along the text and across it; taking lengths keeps rotation
    // from affecting them.
    const double across = std::hypot(m.m11(), m.m12()) * font.pixelSize();
    const double down = std::hypot(m.m21(), m.m22()) * font.pixelSize();
    // Stated as what is readable and then negated, so that NaN sizes also take the outline route.
    // A 16 pixel font at scale 0.05 is 0.8 pixels and is filled as an outline.
    const bool outline = !(across >= 1 && across <= 1024 && down >= 1 && down <= 1024 && across <= down * 16
        && down <= across * 16);
    auto draw = [&](QPointF point, const QString& part) {
        if (!outline) {
            painter.drawText(point, part);
            return;
        }
        QPainterPath glyphs;
        glyphs.addText(point, font, part);
        painter.fillPath(glyphs, s.textColor);
    };
    if (dx.empty()) {
        draw(QPointF(x, baseline), text);
    } else {
        for (qsizetype i = 0; i < text.size(); ++i) {
            // Characters are drawn singly so that the file's advances, not the font's, place them.
            draw(QPointF(x, baseline), QString(text[i]));
            x += static_cast<std::size_t>(i) < dx.size() ? dx[static_cast<std::size_t>(i)] : 0;
        }
    }
    painter.restore();
    // The current position moves on only for left-aligned text that started from it, so the next
    // such string follows on.
    if ((s.textAlign & 1) && (s.textAlign & 6) == 0)
        s.current.rx() += width;
}

void Dc::Bitmap(const QRectF& destination, const QRectF& source, const QImage& image, std::uint32_t rop)
{
    // The source's size is a divisor below, so an empty source is turned away here.
    if (inPath || image.isNull() || source.width() == 0 || source.height() == 0)
        return;
    QPainter::CompositionMode mode;
    switch (rop) {
    case 0x00CC0020: // source copy
        mode = QPainter::CompositionMode_SourceOver;
        break;
    case 0x008800C6: // source and destination: the mask of a transparent picture
        mode = QPainter::RasterOp_SourceAndDestination;
        break;
    case 0x00EE0086:
        mode = QPainter::RasterOp_SourceOrDestination;
        break;
    case 0x00660046:
        mode = QPainter::RasterOp_SourceXorDestination;
        break;
    // Other raster operations are not drawn.
    default:
        return;
    }
    // Calls on a QTransform apply last to first: the source's corner moves to the origin, is
    // scaled, then moves to the destination. With the source at 10, 50 wide, and the destination
    // at 100, 100 wide, x = 10 lands on 100 and x = 60 on 200.
    QTransform place = QTransform::fromTranslate(destination.x(), destination.y());
    place.scale(destination.width() / source.width(), destination.height() / source.height());
    place.translate(-source.x(), -source.y());
    Use(place * ToTarget());
    painter.save();
    painter.setCompositionMode(mode);
    painter.drawImage(source.topLeft(), image, source);
    painter.restore();
}

void Dc::PatBlt(const QRectF& box, std::uint32_t rop)
{
    // Stays invalid for the operation that uses the selected brush, which is how the end of the
    // method tells it from black and white.
    QColor fill;
    if (rop == 0x00000042)
        fill = Qt::black;
    else if (rop == 0x00FF0062)
        fill = Qt::white;
    else if (rop != 0x00F00021)
        return;
    if (inPath)
        return;
    Use(ToTarget());
    if (fill.isValid())
        painter.fillRect(box.normalized(), fill);
    else if (s.brush.style() != Qt::NoBrush)
        painter.fillRect(box.normalized(), s.brush);
}

// Starts a new path and discards one left from before. Until inPath is cleared, shapes are
// collected and not drawn, while text, bitmaps and pattern fills do nothing.
void Dc::BeginPath()
{
    inPath = true;
    path = QPainterPath();
}

void Dc::CloseFigure()
{
    if (inPath)
        path.closeSubpath();
}

void Dc::AbortPath()
{
    inPath = false;
    path = QPainterPath();
}

void Dc::DrawPath(bool fill, bool stroke)
{
    // The path must be finished first: while it is still being collected, this call does nothing
    // and the path stays.
    if (inPath)
        return;
    const QTransform t = ToTarget();
    bool invertible = false;
    // The path is held in target coordinates and is mapped back to logical ones, so that pen width
    // and brush scale as for other shapes. A transform without an inverse draws nothing.
    const QTransform back = t.inverted(&invertible);
    if (invertible) {
        QPainterPath logical = back.map(path);
        logical.setFillRule(s.fillRule);
        Use(t);
        if (fill && s.brush.style() != Qt::NoBrush)
            Fill(logical, s.brush);
        if (stroke && s.pen.style() != Qt::NoPen)
            Stroke(logical, s.pen);
    }
    // Drawing uses the path up, even when nothing could be drawn.
    path = QPainterPath();
}

void Dc::ClipToPath(int mode)
{
    if (inPath)
        return;
    QPainterPath region = path;
    region.setFillRule(s.fillRule);
    // ClipRegion expects device coordinates and maps them to the target itself, so the path is
    // first taken back from target to device.
    ClipRegion(deviceToTarget.inverted().map(region), mode);
    path = QPainterPath();
}

void Dc::IntersectClip(const QRectF& logical)
{
    // The box is mapped as a path because the world transform may turn or shear it. Intersecting,
    // like the subtraction in ExcludeClip, cannot enlarge the clip, so no cut to the frame is
    // needed.
    SetClip(s.clip.intersected(ToTarget().map(RectPath(logical.normalized()))));
}

void Dc::ExcludeClip(const QRectF& logical)
{
    SetClip(s.clip.subtracted(ToTarget().map(RectPath(logical.normalized()))));
}

void Dc::ClipRegion(const QPainterPath& device, int mode)
{
    static constexpr ClipCombine kModes[] = { ClipCombine::Intersect, ClipCombine::Union, ClipCombine::Xor,
        ClipCombine::Exclude, ClipCombine::Replace }; // and, or, exclusive or, difference, copy
    // Modes count from 1 and index kModes less one; other values leave the clip unchanged.
    if (mode < 1 || mode > 5)
        return;
    if (mode == 5 && device.isEmpty()) // a copy of an empty region is no clip at all
        SetClip(frame);
    else
        SetClip(CombineClip(s.clip, deviceToTarget.map(device), kModes[mode - 1], &frame));
}

void Dc::SetClip(const QPainterPath& clip)
{
    // One that grows past the limit is not followed.
    if (clip.elementCount() > kMaxClipElements)
        return;
    s.clip = clip;
    ApplyClip();
}

void Dc::ApplyClip()
{
    // The painter reads a clip path in its present transform, and both clips are in the caller's
    // coordinates. This leaves the logical transform unset, so drawing has to call Use again.
    painter.setTransform(outer);
    if (outerClipped) {
        // The caller's clip goes in first and the picture's is intersected with it, so the picture
        // cannot draw outside what the caller allowed.
        painter.setClipPath(outerClip, Qt::ReplaceClip);
        painter.setClipPath(s.clip, Qt::IntersectClip);
    } else {
        painter.setClipPath(s.clip, Qt::ReplaceClip);
    }
    // Every clip is cut to the frame, but combining outlines whose edges nearly coincide can give a
    // path reaching far outside both: the painter then cuts it to the frame itself.
    if (!frame.boundingRect().contains(s.clip.boundingRect()))
        painter.setClipPath(frame, Qt::IntersectClip);
}

} // namespace plat::metafile

namespace plat {

bool ReadMetafileInfo(const QByteArray& bytes, MetafileInfo& info)
{
    QRectF box, frame;
    int unitsPerInch = 0;
    QSizeF size;
    if (metafile::ReadWmfInfo(bytes, box, unitsPerInch)) {
        info.enhanced = false;
        // Units over units per inch are inches, at 96 pixels each: 2880 units at 1440 to the inch
        // give 192 pixels.
        size = QSizeF(box.width() * 96 / unitsPerInch, box.height() * 96 / unitsPerInch);
    } else if (metafile::ReadEmfInfo(bytes, frame, box)) {
        info.enhanced = true;
        // An inch is 2540 hundredths of a millimetre, so a frame 5080 wide gives 192 pixels.
        size = QSizeF(frame.width() * 96 / 2540, frame.height() * 96 / 2540); // frame in 0.01 mm
    } else {
        return false;
    }
    info.size
        = QSize(static_cast<int>(std::lround(size.width())), static_cast<int>(std::lround(size.height())));
    // A picture that rounds to 0 pixels either way counts as empty; info has been filled in by
    // then all the same.
    return info.size.width() > 0 && info.size.height() > 0;
}

void PlayMetafile(QPainter& painter, const QByteArray& bytes, const QRectF& target)
{
    // Tests the kinds in the same order as ReadMetafileInfo, so both take the same bytes for the
    // same kind. The sizes read here are not passed on, since the players get the bytes
    // themselves; bytes of neither kind draw nothing.
    QRectF box, frame;
    int unitsPerInch = 0;
    if (metafile::ReadWmfInfo(bytes, box, unitsPerInch))
        metafile::PlayWmf(painter, bytes, target);
    else if (metafile::ReadEmfInfo(bytes, frame, box))
        metafile::PlayEmf(painter, bytes, target);
}

} // namespace plat
