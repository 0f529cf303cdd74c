// Enhanced metafiles: records of a 32-bit type and a 32-bit size (a multiple of four), the first
// one the header with the bounds in device pixels, the frame in hundredths of a millimetre and the
// reference device's size in pixels and millimetres.
#include "platform/gdiplus/MetafileDc.h"

#include <algorithm>
#include <cmath>

namespace plat::metafile {

namespace {

constexpr std::uint32_t kSignature = 0x464D4520; // " EMF"
constexpr std::size_t kHeaderSize = 88;
constexpr std::uint32_t kEmfPlusComment = 0x2B464D45; // "EMF+"

// Offsets here and below count from the start of the record, so its type is at 0, its size at 4
// and its first parameter at 8. A read past the end gives 0 and clears the reader's ok, which
// callers test before they use the values.
QPointF Point(Reader& r, std::size_t at)
{
    return QPointF(r.S32(at), r.S32(at + 4));
}

// The four numbers are left, top, right and bottom, not a width and height. Swapped corners give a
// negative width or height; callers that need an ordered box normalise it themselves.
QRectF Box(Reader& r, std::size_t at)
{
    return QRectF(QPointF(r.S32(at), r.S32(at + 4)), QPointF(r.S32(at + 8), r.S32(at + 12)));
}

// Points of 32 or 16 bits each coordinate; empty and ok cleared when they run past the record.
QPolygonF Points(Reader& r, std::size_t at, std::size_t count, bool small)
{
    QPolygonF points;
    const std::size_t each = small ? 4 : 8;
    // Dividing first keeps count * each from overflowing on a huge count, and the reserve below
    // never asks for more points than the record can hold. With 8-byte points, a 60-byte record is
    // refused at a count of 8 before any multiplication.
    if (count > r.size / each || !r.Has(at, count * each)) {
        r.ok = false;
        return points;
    }
    points.reserve(static_cast<qsizetype>(count));
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t p = at + i * each;
        points << (small ? QPointF(r.S16(p), r.S16(p + 2)) : QPointF(r.S32(p), r.S32(p + 4)));
    }
    return points;
}

// Draws the records that carry one run of points. The bounds box at 8 is not read; the count is at
// 24 and the points start at 28.
void Poly(Dc& dc, Reader& r, std::uint32_t type)
{
    const bool small = type >= 85;
    // Folds both number ranges onto 2 to 6, so the branches below need only one set of cases: 85
    // becomes 2 (curves), 87 becomes 4 (a polyline) and 89 becomes 6 (a polyline from the current
    // position).
    const std::uint32_t kind = small ? type - 83 : type; // the 16-bit records follow the same order
    QPolygonF points = Points(r, 28, r.U32(24), small);
    if (!r.ok)
        return;
    // The current position becomes the first point, so a curve record with three points has the
    // four that one curve needs. It then moves to the last point, where the next "to" record goes
    // on.
    if (kind == 5 || kind == 6) { // continue from the current position
        points.prepend(dc.s.current);
        if (!points.isEmpty())
            dc.s.current = points.last();
    }
    QPainterPath path;
    if (kind == 2 || kind == 5) { // Bézier curves: a start point, then three points a curve
        if (points.size() < 4)
            return;
        path.moveTo(points[0]);
        // Each curve starts where the one before ended, so seven points make two curves: 0 to 3
        // and 3 to 6. One or two points left over at the end are not drawn.
        for (qsizetype i = 1; i + 2 < points.size(); i += 3)
            path.cubicTo(points[i], points[i + 1], points[i + 2]);
        dc.Shape(path, false, true, kind == 5);
    } else if (kind == 3) {
        dc.Polygon(points);
    } else {
        dc.Polyline(points, kind == 6);
    }
}

// Several figures in one record: the number of figures at 24, the total of points at 28, then one
// count for each figure, then all the points together. They go into a single path, so that
// overlapping polygons are filled together under the fill rule and holes come out.
void PolyPoly(Dc& dc, Reader& r, bool polygon, bool small)
{
    const std::size_t polys = r.U32(24), total = r.U32(28);
    if (!r.ok || polys > r.size / 4 || !r.Has(32, polys * 4))
        return;
    const std::size_t pointsAt = 32 + polys * 4;
    const QPolygonF points = Points(r, pointsAt, total, small);
    if (!r.ok)
        return;
    QPainterPath path;
    std::size_t first = 0;
    for (std::size_t i = 0; i < polys; ++i) {
        const std::size_t count = r.U32(32 + i * 4);
        // first never passes total, so the subtraction cannot wrap. With a total of 7, counts of 3
        // and 4 fit; 3 and 5 do not, as 5 is more than the 4 left, and then the whole record draws
        // nothing.
        if (count > total - first)
            return;
        path.addPolygon(points.mid(static_cast<qsizetype>(first), static_cast<qsizetype>(count)));
        if (polygon)
            path.closeSubpath();
        first += count;
    }
    dc.Shape(path, polygon, true);
}

// The text and its advances lie anywhere in the record, at offsets counted from the record's
// start. The count is in characters, so wide text takes two bytes for each.
void Text(Dc& dc, Reader& r, bool wide)
{
    const QPointF at = Point(r, 36);
    const std::size_t count = r.U32(44), offset = r.U32(48), dxOffset = r.U32(72);
    const std::uint32_t options = r.U32(52);
    const QRectF rect = Box(r, 56);
    if (!r.ok || count > r.size || !r.Has(offset, count * (wide ? 2 : 1)))
        return;
    QString text;
    if (wide) {
        text.resize(static_cast<qsizetype>(count));
        for (std::size_t i = 0; i < count; ++i)
            text[static_cast<qsizetype>(i)] = QChar(r.U16(offset + i * 2));
    } else {
        text = QString::fromLatin1(
            reinterpret_cast<const char*>(r.data + offset), static_cast<qsizetype>(count));
    }
    std::vector<double> dx;
    // With that option each character has a pair of advances, and the loop reads just the
    // horizontal one, the first of the pair. If the array is absent or does not fit, dx stays
    // empty and the text is still drawn.
    const std::size_t step = (options & 0x2000) ? 8 : 4; // with vertical advances too
    if (dxOffset && r.Has(dxOffset, count * step))
        for (std::size_t i = 0; i < count; ++i)
            dx.push_back(r.S32(dxOffset + i * step));
    dc.Text(at, text, dx, options, rect);
}

// infoAt is where four numbers begin: offset and size of the header with its colour table, then
// offset and size of the pixels, both offsets from the record's start. A missing or misplaced part
// gives a null image without clearing ok, so callers test the image too.
QImage Dib(Reader& r, std::size_t infoAt, std::size_t usageAt)
{
    const std::size_t infoOffset = r.U32(infoAt), infoSize = r.U32(infoAt + 4);
    const std::size_t bitsOffset = r.U32(infoAt + 8), bitsSize = r.U32(infoAt + 12);
    if (!r.ok || !infoSize || !r.Has(infoOffset, infoSize) || !r.Has(bitsOffset, bitsSize))
        return {};
    // A usage of 1 means the colour table holds palette indices rather than colours.
    return DecodeDib(r.data + infoOffset, infoSize, r.data + bitsOffset, bitsSize, r.U32(usageAt) == 1);
}

void StretchDib(Dc& dc, Reader& r)
{
    // The destination's position and its size are apart in this record: the corner at 24 and the
    // extent at 72, after the source rectangle, the bitmap's offsets, the usage and the raster
    // operation.
    const QRectF destination(r.S32(24), r.S32(28), r.S32(72), r.S32(76));
    const double xSrc = r.S32(32), ySrc = r.S32(36), cxSrc = r.S32(40), cySrc = r.S32(44);
    const QImage image = Dib(r, 48, 64);
    if (!r.ok || image.isNull())
        return;
    // Source rows count from the bitmap's bottom.
    dc.Bitmap(destination, QRectF(xSrc, image.height() - ySrc - cySrc, cxSrc, cySrc), image, r.U32(68));
}

// Serves both block transfers, whose fields agree up to 100. Only the stretching record goes on
// with a source size of its own; the other copies an area as large as the destination.
void Blt(Dc& dc, Reader& r, bool stretch)
{
    const QRectF destination(r.S32(24), r.S32(28), r.S32(32), r.S32(36));
    const std::uint32_t rop = r.U32(40);
    if (!r.ok)
        return;
    // The field at 88 is the size of the bitmap header, so 0 there means that no bitmap came with
    // the record.
    if (r.U32(88) == 0 || !r.Has(84, 16)) { // no source bitmap: a pattern fill
        dc.PatBlt(destination, rop);
        return;
    }
    const QImage image = Dib(r, 84, 80);
    const double w = stretch ? r.S32(100) : destination.width(),
                 h = stretch ? r.S32(104) : destination.height();
    if (r.ok && !image.isNull())
        dc.Bitmap(destination, QRectF(r.S32(44), r.S32(48), w, h), image, rop);
}

void CreateObject(Dc& dc, Reader& r, std::uint32_t type)
{
    // Builds the object from the record's fields and puts it in the table slot the file names at
    // 8. Later select and delete records refer to it by that index.
    Object o;
    const std::uint32_t index = r.U32(8);
    if (type == 38) {
        o.kind = ObjectKind::Pen;
        o.pen = dc.MakePen(r.U32(12), r.S32(16), ColorRef(r.U32(24)));
    } else if (type == 95) {
        o.kind = ObjectKind::Pen;
        const std::uint32_t style = r.U32(28);
        // A brush style of 1 is the null brush, so such a pen draws no line whatever its style and
        // width say.
        o.pen = r.U32(36) == 1 ? QPen(Qt::NoPen) : dc.MakePen(style, r.U32(32), ColorRef(r.U32(40)));
    } else if (type == 39) {
        o.kind = ObjectKind::Brush;
        o.brush = Dc::MakeBrush(r.U32(12), ColorRef(r.U32(16)), r.U32(20));
    } else if (type == 94) {
        o.kind = ObjectKind::Brush;
        const QImage pattern = Dib(r, 16, 12);
        // A pattern that cannot be decoded still takes its slot, with a brush that paints nothing.
        // Otherwise a later select would find the slot free and go on with the brush chosen
        // before.
        o.brush = pattern.isNull() ? QBrush(Qt::NoBrush) : QBrush(pattern);
    } else if (type == 82) {
        o.kind = ObjectKind::Font;
        o.font.height = r.S32(12);
        o.font.escapement = r.S32(20);
        o.font.weight = r.S32(28);
        o.font.italic = r.U8(32) != 0;
        o.font.underline = r.U8(33) != 0;
        o.font.strikeOut = r.U8(34) != 0;
        // The face name is at most 32 UTF-16 units and ends early at a zero. Testing Has before
        // each read keeps a name cut off by the record's end from clearing ok and losing the font.
        for (std::size_t i = 0; i < 32 && r.Has(40 + i * 2, 2) && r.U16(40 + i * 2); ++i)
            o.font.face += QChar(r.U16(40 + i * 2));
    } else {
        o.kind = ObjectKind::Other; // palettes and monochrome brushes only hold their slot
    }
    // Slot 0 stands for the metafile itself, so no object may be created there.
    if (r.ok && index != 0)
        dc.Create(index, o);
}

void ClipRegion(Dc& dc, Reader& r)
{
    const std::size_t size = r.U32(8);
    const int mode = r.S32(12);
    if (!r.ok || !r.Has(16, size))
        return;
    QPainterPath region;
    // The region data starts at 16 and its 32-byte header ends at 48. With a size of 64 there is
    // room for two rectangles; a count of 3 would need 32 + 48 = 80 and is refused. Data shorter
    // than the header leaves the region empty, and it is still passed on with its mode.
    if (size >= 32) { // region header: size, type, rectangle count, ..., then the rectangles
        const std::size_t count = r.U32(16 + 8);
        if (count > size / 16 || !r.Has(48, count * 16) || 32 + count * 16 > size)
            return;
        for (std::size_t i = 0; i < count; ++i)
            region.addRect(Box(r, 48 + i * 16).normalized());
    }
    dc.ClipRegion(region, mode);
}

// Handles the records that change state and draw nothing. True means the type was recognised, even
// if its values were refused, so that Record looks no further.
bool StateRecord(Dc& dc, Reader& r, std::uint32_t type)
{
    switch (type) {
    case 9:
        dc.s.windowExt = QSizeF(r.S32(8), r.S32(12));
        return true;
    case 10:
        dc.s.windowOrg = Point(r, 8);
        return true;
    case 11:
        dc.s.viewportExt = QSizeF(r.S32(8), r.S32(12));
        return true;
    case 12:
        dc.s.viewportOrg = Point(r, 8);
        return true;
    case 31:
    case 32: { // x numerator, x denominator, y numerator, y denominator
        // Read as doubles, so the ratio keeps its fraction: an extent of 1000 scaled by 1/3
        // becomes 333.3, not 333 or 0. A zero denominator leaves both extents as they were.
        const double xn = r.S32(8), xd = r.S32(12), yn = r.S32(16), yd = r.S32(20);
        QSizeF& ext = type == 31 ? dc.s.viewportExt : dc.s.windowExt;
        if (xd != 0 && yd != 0)
            ext = QSizeF(ext.width() * xn / xd, ext.height() * yn / yd);
        return true;
    }
    case 17:
        dc.s.mapMode = r.S32(8);
        return true;
    case 18:
        dc.s.opaqueBk = r.U32(8) == 2;
        return true;
    case 19:
        dc.s.fillRule = r.U32(8) == 2 ? Qt::WindingFill : Qt::OddEvenFill;
        return true;
    case 22:
        dc.s.textAlign = static_cast<int>(r.U32(8) & 0xFFFF);
        return true;
    case 24:
        dc.s.textColor = ColorRef(r.U32(8));
        return true;
    case 25:
        dc.s.bkColor = ColorRef(r.U32(8));
        return true;
    case 57:
        dc.s.clockwiseArcs = r.U32(8) == 2;
        return true;
    case 33:
        dc.Save();
        return true;
    case 34:
        dc.Restore(r.S32(8));
        return true;
    case 35:
    case 36: {
        bool ok = true;
        const QTransform x = ReadMatrix(r, 8, ok);
        // Type 35 carries only a matrix and replaces the world transform, as mode 4 does. Type 36
        // has its mode after the six floats, at 8 + 24 = 32.
        const std::uint32_t mode = type == 35 ? 4 : r.U32(32);
        if (!ok || !r.ok)
            return true;
        // Qt applies the left factor of a product first. Mode 2 therefore runs a point through the
        // new matrix and then the old transform, and mode 3 the other way round; swapping the
        // factors would change, for instance, whether a shift is scaled.
        if (mode == 1)
            dc.s.world = QTransform();
        else if (mode == 2)
            dc.s.world = x * dc.s.world;
        else if (mode == 3)
            dc.s.world = dc.s.world * x;
        else if (mode == 4)
            dc.s.world = x;
        return true;
    }
    case 37: {
        const std::uint32_t index = r.U32(8);
        // The top bit marks a stock object, which has no slot in the table; the remaining bits are
        // its number.
        if (index & 0x80000000u)
            dc.SelectStock(index & 0x7FFFFFFFu);
        else
            dc.Select(index);
        return true;
    }
    case 40:
        dc.Delete(r.U32(8));
        return true;
    default:
        return false;
    }
}

void Record(Dc& dc, Reader& r, std::uint32_t type)
{
    // State records are tried first; what remains here draws, clips, builds paths or creates
    // objects. The caller has already checked the length against MinSize, so the fixed fields read
    // below lie within the record.
    if (StateRecord(dc, r, type))
        return;
    switch (type) {
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 85:
    case 86:
    case 87:
    case 88:
    case 89:
        Poly(dc, r, type);
        break;
    case 7:
    case 8:
    case 90:
    case 91:
        PolyPoly(dc, r, type == 8 || type == 91, type >= 90);
        break;
    case 27:
        dc.MoveTo(Point(r, 8));
        break;
    case 54:
        if (r.ok)
            dc.LineTo(Point(r, 8));
        break;
    case 42:
        dc.Ellipse(Box(r, 8));
        break;
    case 43:
        dc.Rectangle(Box(r, 8));
        break;
    case 44:
        dc.RoundRect(Box(r, 8), QSizeF(r.S32(24), r.S32(28)));
        break;
    case 45:
    case 46:
    case 47:
    case 55: {
        // Indexed by type - 45, so the order must stay arc, chord, pie. ArcTo has the separate
        // number 55 and is chosen before the table is used.
        static const ArcKind kinds[] = { ArcKind::Arc, ArcKind::Chord, ArcKind::Pie };
        dc.Arc(type == 55 ? ArcKind::ArcTo : kinds[type - 45], Box(r, 8), Point(r, 24), Point(r, 32));
        break;
    }
    case 29:
        dc.ExcludeClip(Box(r, 8));
        break;
    case 30:
        dc.IntersectClip(Box(r, 8));
        break;
    case 75:
        ClipRegion(dc, r);
        break;
    case 59:
        dc.BeginPath();
        break;
    case 60:
        dc.EndPath();
        break;
    case 61:
        dc.CloseFigure();
        break;
    case 62:
    case 63:
    case 64:
        // 62 only fills, 64 only strokes and 63 does both, which is why each flag excludes just
        // one type.
        dc.DrawPath(type != 64, type != 62);
        break;
    case 67:
        dc.ClipToPath(r.S32(8));
        break;
    case 68:
        dc.AbortPath();
        break;
    case 83:
    case 84:
        Text(dc, r, type == 84);
        break;
    case 81:
        StretchDib(dc, r);
        break;
    case 76:
    case 77:
        Blt(dc, r, type == 77);
        break;
    case 38:
    case 39:
    case 49:
    case 82:
    case 93:
    case 94:
    case 95:
        CreateObject(dc, r, type);
        break;
    default:
        break; // comments, palettes, colour adjustment and the rest draw nothing here
    }
}

// Bytes a record needs before it is read; a shorter one is skipped.
std::size_t MinSize(std::uint32_t type)
{
    // Each number is the end of the last fixed field the handler reads: the bitmap stretch reads
    // four bytes at 76, hence 80. Parts of variable length, such as points, text and pixels, are
    // checked by the handlers. When a handler reads a new field, raise its number here as well.
    switch (type) {
    case 9:
    case 10:
    case 11:
    case 12:
    case 27:
    case 54:
        return 16;
    case 31:
    case 32:
    case 29:
    case 30:
    case 42:
    case 43:
        return 24;
    case 44:
        return 32;
    case 45:
    case 46:
    case 47:
    case 55:
        return 40;
    case 35:
        return 32;
    case 36:
        return 36;
    case 38:
        return 28;
    case 39:
        return 24;
    case 95:
        return 52;
    case 82:
        return 104;
    case 94:
        return 32;
    case 81:
        return 80;
    case 76:
        return 100;
    case 77:
        return 108;
    case 83:
    case 84:
        return 76;
    case 75:
        return 16;
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 85:
    case 86:
    case 87:
    case 88:
    case 89:
        return 28;
    case 7:
    case 8:
    case 90:
    case 91:
        return 32;
    case 17:
    case 18:
    case 19:
    case 22:
    case 24:
    case 25:
    case 57:
    case 34:
    case 37:
    case 40:
    case 67:
        return 12;
    default:
        return 8; // no parameters (save, paths) or not read
    }
}

} // namespace

bool ReadEmfInfo(const QByteArray& bytes, QRectF& frame, QRectF& deviceFrame)
{
    Reader r { reinterpret_cast<const std::uint8_t*>(bytes.constData()),
        static_cast<std::size_t>(bytes.size()) };
    // The file must open with the header record. Requiring 88 bytes, all inside the file, also
    // covers the fields read below, the last of which ends at 84 + 4.
    if (r.U32(0) != 1 || r.U32(40) != kSignature || r.U32(4) < kHeaderSize || r.U32(4) > r.size)
        return false;
    frame = Box(r, 24).normalized();
    const QRectF bounds = Box(r, 8).normalized();
    const double devW = r.S32(72), devH = r.S32(76), mmW = r.S32(80), mmH = r.S32(84);
    if (devW > 0 && devH > 0 && mmW > 0 && mmH > 0) { // frame in pixels of the reference device
        // Hundredths of a millimetre to pixels: on a device 1920 pixels and 480 mm wide, a frame
        // width of 10000 is 100 mm, or 10000 * 1920 / 480 / 100 = 400 pixels.
        deviceFrame = QRectF(frame.x() * devW / mmW / 100, frame.y() * devH / mmH / 100,
            frame.width() * devW / mmW / 100, frame.height() * devH / mmH / 100);
    } else {
        // The bounds include their last pixel, so 0 to 99 is 100 pixels wide and the far edges
        // move out by one.
        deviceFrame = bounds.adjusted(0, 0, 1, 1);
    }
    // This comes after the conversion above because it replaces both results: an empty frame would
    // have given an empty device frame. Bounds 96 pixels wide become a frame of 2540, one inch.
    if (frame.isEmpty()) { // no frame: the bounds at 96 pixels an inch
        deviceFrame = bounds.adjusted(0, 0, 1, 1);
        frame = QRectF(deviceFrame.topLeft() * 2540 / 96, deviceFrame.size() * 2540 / 96);
    }
    return r.ok && !frame.isEmpty() && !deviceFrame.isEmpty();
}

void PlayEmf(QPainter& painter, const QByteArray& bytes, const QRectF& target)
{
    QRectF frame, device;
    if (!ReadEmfInfo(bytes, frame, device))
        return;
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData());
    const std::size_t size = static_cast<std::size_t>(bytes.size());
    Reader header { data, size };
    // Qt puts each new step before the earlier ones, so a point is first taken relative to the
    // device frame, then scaled, then moved to the target. With a device frame at 100, 400 wide,
    // and a target at 10, 200 wide, x = 300 goes to 200, 100 and at last 110.
    QTransform toTarget = QTransform::fromTranslate(target.x(), target.y());
    toTarget.scale(target.width() / device.width(), target.height() / device.height());
    toTarget.translate(-device.x(), -device.y());
    Dc dc(painter, toTarget, target, true);
    // The header states how many handles the file uses, and the table must have its size before
    // the first create record is played.
    dc.SetTableSize(header.U16(56));
    if (header.S32(80) > 0 && header.S32(72) > 0)
        dc.devicePixelsPerMm = static_cast<double>(header.S32(72)) / header.S32(80);
    // Declared after dc, which it draws through, and so destroyed before it.
    EmfPlus plus(dc, toTarget);
    // Starts behind the header record, whose size may be more than 88. The 8 bytes asked for are
    // the type and size that the loop reads first.
    for (std::size_t pos = header.U32(4); pos + 8 <= size;) {
        Reader r { data + pos, size - pos };
        const std::uint32_t type = r.U32(0), length = r.U32(4);
        // A length of at least 8 also guarantees that pos moves on, so the loop ends. Type 14 is
        // the end-of-file record; anything after it is not read.
        if (length < 8 || length % 4 != 0 || length > size - pos || type == 14)
            break; // a damaged record: the rest cannot be found
        // Narrows the reader from the rest of the file to this record, so no handler can read into
        // the next one. Each record gets a fresh reader, so a failed read in one does not affect
        // those after it.
        r.size = length;
        if (type == 70 && length >= 16 && r.U32(12) == kEmfPlusComment) {
            // Its data size counts the identifier; the EMF+ records follow it.
            const std::size_t records = std::min<std::size_t>(r.U32(8), length - 12);
            if (records >= 4)
                plus.Play(r.data + 16, records - 4);
        } else if (length >= MinSize(type) && (!plus.Active() || plus.PlainRecordsDraw())) {
            // A file with EMF+ records draws from them; its plain records are for other readers.
            Record(dc, r, type);
        }
        pos += length;
    }
}

} // namespace plat::metafile
