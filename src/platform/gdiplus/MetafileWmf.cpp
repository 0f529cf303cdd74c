// Placeable Windows metafiles: a 22-byte placement header (key, bounding box in logical units,
// units per inch), an 18-byte metafile header, then records of 16-bit words whose parameters come
// in reverse order of the drawing call's arguments.
#include "platform/gdiplus/MetafileDc.h"

#include <cmath>

namespace plat::metafile {

namespace {

// Plays a placeable metafile through a Dc, which holds the drawing state and the object table
// between records. PlayWmf has ReadWmfInfo check the headers, maps the bounding box onto the
// target and then walks the records in file order. Record drops those that are too short, offers
// the rest to State and passes what State declines to the drawing helpers or to Create. Order
// matters, since each record draws with the state and the object slots that earlier ones left
// behind. Reads go through a Reader whose ok flag the helpers test before they draw.
constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr std::size_t kRecordsStart = 22 + 18;

// S, Point and Box count in 16-bit words, while calls made directly on r count in bytes: word 3
// and byte 6 are the same place.
struct Params {
    Reader r;
    int S(std::size_t word) { return r.S16(word * 2); }
    QPointF Point(std::size_t word) { return QPointF(S(word + 1), S(word)); } // y first
    // Bottom, right, top, left.
    QRectF Box(std::size_t word)
    {
        const int bottom = S(word), right = S(word + 1), top = S(word + 2), left = S(word + 3);
        return QRectF(QPointF(left, top), QPointF(right, bottom));
    }
};

// Reads count points from the given word, x before y, unlike Params::Point. The whole run is
// checked before anything is reserved or read; if it does not fit, ok is cleared and the result is
// empty, so callers must test ok to tell this from a count of zero.
QPolygonF Points(Params& p, std::size_t word, std::size_t count)
{
    QPolygonF points;
    if (!p.r.Has(word * 2, count * 4)) {
        p.r.ok = false;
        return points;
    }
    points.reserve(static_cast<qsizetype>(count));
    for (std::size_t i = 0; i < count; ++i)
        points << QPointF(p.S(word + i * 2), p.S(word + i * 2 + 1));
    return points;
}

Object Font(Params& p)
{
    Object o;
    o.kind = ObjectKind::Font;
    o.font.height = p.S(0);
    o.font.escapement = p.S(2);
    o.font.weight = p.S(4);
    o.font.italic = p.r.U8(10) != 0;
    o.font.underline = p.r.U8(11) != 0;
    o.font.strikeOut = p.r.U8(12) != 0;
    QByteArray face;
    // The face name starts at byte 18 and ends at a zero byte, after 32 bytes or at the end of the
    // record, whichever comes first. A record of just the nine required words therefore gives an
    // empty name.
    for (std::size_t i = 18; i < 18 + 32 && p.r.Has(i, 1) && p.r.data[i]; ++i)
        face += static_cast<char>(p.r.data[i]);
    o.font.face = QString::fromLatin1(face);
    return o;
}

// The two layouts differ in order: the extended one has point, count, options, an optional
// rectangle and then the string, while the plain one has count, string and then the point. Both
// branches leave the string's byte offset in at.
void Text(Dc& dc, Params& p, bool extended)
{
    std::size_t count, at;
    QPointF point;
    std::uint32_t options = 0;
    QRectF rect;
    if (extended) {
        point = p.Point(0);
        count = static_cast<std::uint16_t>(p.S(2));
        options = static_cast<std::uint16_t>(p.S(3));
        at = 8;
        // The rectangle is present only when one of these option bits is set, and then moves the
        // string from byte 8 to byte 16. Its corners are stored left, top, right, bottom, so Box
        // would read them wrongly.
        if (options & 6) {
            rect = QRectF(QPointF(p.S(4), p.S(5)), QPointF(p.S(6), p.S(7)));
            at += 8;
        }
    } else {
        count = static_cast<std::uint16_t>(p.S(0));
        at = 2;
        // The string is padded to a whole word before the point. With count 5 it fills bytes 2 to
        // 6, byte 7 is padding, and the point starts at word (2 + 5 + 1) / 2 = 4.
        const std::size_t after = (at + count + 1) / 2;
        point = p.Point(after);
    }
    if (!p.r.ok || !p.r.Has(at, count))
        return;
    const QString text
        = QString::fromLatin1(reinterpret_cast<const char*>(p.r.data + at), static_cast<qsizetype>(count));
    std::vector<double> dx;
    // Character advances follow the padded string: 5 characters at byte 8 put them at byte 14.
    // They are optional, and dx stays empty unless there is one for every character.
    const std::size_t dxAt = at + (count + 1) / 2 * 2;
    if (extended && p.r.Has(dxAt, count * 2))
        for (std::size_t i = 0; i < count; ++i)
            dx.push_back(p.r.S16(dxAt + i * 2));
    dc.Text(point, text, dx, options, rect);
}

// Word 0 is the number of polygons, followed by one point count for each and then all the points
// together. Every outline goes into a single path, so they are filled as one shape. If one runs
// past the record, nothing is drawn.
void PolyPolygon(Dc& dc, Params& p)
{
    const std::size_t polygons = static_cast<std::uint16_t>(p.S(0));
    if (!p.r.Has(2, polygons * 2))
        return;
    QPainterPath shape;
    // First word of the points, moved on by two words a point. For polygons of 4 and 3 points they
    // start at words 3 and 11.
    std::size_t word = 1 + polygons;
    for (std::size_t i = 0; i < polygons && p.r.ok; ++i) {
        const std::size_t count = static_cast<std::uint16_t>(p.S(1 + i));
        const QPolygonF points = Points(p, word, count);
        word += count * 2;
        if (!p.r.ok)
            return;
        shape.addPolygon(points);
        shape.closeSubpath();
    }
    dc.Shape(shape, true, true);
}

// Bitmap records carry the source and destination rectangles in reverse order before the bitmap.
void Dib(Dc& dc, Params& p, std::uint16_t function)
{
    const std::uint32_t rop = p.r.U32(0);
    std::size_t word = 2;
    bool usage = false;
    if (function == 0x0F43) {
        usage = p.S(2) == 1;
        word = 3;
    }
    const bool stretch = function != 0x0940;
    // 0x0940 has no source size, so its fields start directly with ySrc. Each declarator is
    // evaluated completely before the next, which keeps the word++ steps in file order; as
    // arguments of one call they would have no fixed order. The bitmap ends up at word 11 for
    // 0x0F43, 10 for 0x0B41 and 8 for 0x0940.
    const double srcH = stretch ? p.S(word++) : 0, srcW = stretch ? p.S(word++) : 0;
    const double ySrc = p.S(word++), xSrc = p.S(word++);
    const double dstH = p.S(word++), dstW = p.S(word++);
    const double yDst = p.S(word++), xDst = p.S(word++);
    if (!p.r.ok || !p.r.Has(word * 2, 4))
        return;
    const QImage image = DecodePackedDib(p.r.data + word * 2, p.r.size - word * 2, usage);
    if (image.isNull())
        return;
    // Without a source size the copy is unscaled and uses the destination's. For an image of 100
    // rows, ySrc 10 and h 30 give a source top of 60.
    const double w = stretch ? srcW : dstW, h = stretch ? srcH : dstH;
    // Source rows count from the bitmap's bottom.
    const QRectF source(xSrc, image.height() - ySrc - h, w, h);
    dc.Bitmap(QRectF(xDst, yDst, dstW, dstH), source, image, rop);
}

// Every call ends in CreateInFreeSlot, whatever could be read, because later records refer to
// objects by slot number.
void Create(Dc& dc, Params& p, std::uint16_t function)
{
    Object o;
    o.kind = ObjectKind::Other; // palettes, regions and old bitmaps only hold their slot
    if (function == 0x02FA) {
        o.kind = ObjectKind::Pen;
        o.pen = dc.MakePen(p.r.U16(0), p.S(1), ColorRef(p.r.U32(6)));
    } else if (function == 0x02FC) {
        o.kind = ObjectKind::Brush;
        o.brush = Dc::MakeBrush(p.r.U16(0), ColorRef(p.r.U32(2)), p.r.U16(6));
    } else if (function == 0x02FB) {
        o = Font(p);
    } else if (function == 0x0142) {
        o.kind = ObjectKind::Brush;
        const QImage pattern
            = p.r.Has(4, 4) ? DecodePackedDib(p.r.data + 4, p.r.size - 4, p.r.U16(2) == 1) : QImage();
        // A pattern that cannot be decoded still becomes a brush, one that paints nothing.
        o.brush = pattern.isNull() ? QBrush(Qt::NoBrush) : QBrush(pattern);
    }
    // Drops a half-read pen, brush or font but keeps its place in the table.
    if (!p.r.ok)
        o = Object { ObjectKind::Other, {}, {}, {} };
    dc.CreateInFreeSlot(o);
}

// Records that change the state; false when the function is none of them.
bool State(Dc& dc, Params& p, std::uint16_t function)
{
    switch (function) {
    case 0x0201:
        dc.s.bkColor = ColorRef(p.r.U32(0));
        return true;
    case 0x0102:
        dc.s.opaqueBk = p.S(0) == 2;
        return true;
    case 0x0103:
        dc.s.mapMode = p.S(0);
        return true;
    case 0x0106:
        dc.s.fillRule = p.S(0) == 2 ? Qt::WindingFill : Qt::OddEvenFill;
        return true;
    case 0x0209:
        dc.s.textColor = ColorRef(p.r.U32(0));
        return true;
    case 0x012E:
        dc.s.textAlign = static_cast<std::uint16_t>(p.S(0));
        return true;
    case 0x020B:
        dc.s.windowOrg = p.Point(0);
        return true;
    case 0x020C:
        dc.s.windowExt = QSizeF(p.S(1), p.S(0));
        return true;
    case 0x020F:
        dc.s.windowOrg += p.Point(0);
        return true;
    case 0x0410: { // y denominator, y numerator, x denominator, x numerator
        const int yd = p.S(0), yn = p.S(1), xd = p.S(2), xn = p.S(3);
        // A zero denominator leaves the extent unchanged. The arithmetic is in floating point, so
        // a width of 5 scaled by 1/2 becomes 2.5.
        if (xd && yd)
            dc.s.windowExt = QSizeF(dc.s.windowExt.width() * xn / xd, dc.s.windowExt.height() * yn / yd);
        return true;
    }
    case 0x001E:
        dc.Save();
        return true;
    case 0x0127:
        dc.Restore(p.S(0));
        return true;
    case 0x012D:
        dc.Select(static_cast<std::uint16_t>(p.S(0)));
        return true;
    case 0x01F0:
        dc.Delete(static_cast<std::uint16_t>(p.S(0)));
        return true;
    case 0x0415:
        dc.ExcludeClip(p.Box(0));
        return true;
    case 0x0416:
        dc.IntersectClip(p.Box(0));
        return true;
    default:
        return false;
    }
}

// Parameter words a record needs before it is drawn; a shorter one is skipped.
std::size_t MinWords(std::uint16_t function)
{
    switch (function) {
    case 0x0102:
    case 0x0103:
    case 0x0106:
    case 0x012E:
    case 0x0127:
    case 0x012D:
    case 0x01F0:
    case 0x0324:
    case 0x0325:
    case 0x0538:
    case 0x0521:
        return 1;
    case 0x0201:
    case 0x0209:
    case 0x020B:
    case 0x020C:
    case 0x020F:
    case 0x0213:
    case 0x0214:
        return 2;
    case 0x0410:
    case 0x0415:
    case 0x0416:
    case 0x041B:
    case 0x0418:
    case 0x0A32:
    case 0x02FC:
        return 4;
    case 0x02FA:
        return 5;
    case 0x061C:
    case 0x061D:
        return 6;
    case 0x0817:
    case 0x081A:
    case 0x0830:
        return 8;
    case 0x02FB:
        return 9;
    default:
        return 0;
    }
}

// The length check must come first, since State applies values without looking at ok.
void Record(Dc& dc, Params& p, std::uint16_t function)
{
    if (p.r.size < MinWords(function) * 2) {
        if (function == 0x02FA || function == 0x02FC || function == 0x02FB)
            Create(dc, p, function); // still takes its slot, so later indices stay right
        return;
    }
    if (State(dc, p, function))
        return;
    switch (function) {
    case 0x0213:
        dc.LineTo(p.Point(0));
        break;
    case 0x0214:
        dc.MoveTo(p.Point(0));
        break;
    case 0x0324:
    case 0x0325: {
        const QPolygonF points = Points(p, 1, static_cast<std::uint16_t>(p.S(0)));
        if (p.r.ok)
            function == 0x0324 ? dc.Polygon(points) : dc.Polyline(points);
        break;
    }
    case 0x0538:
        PolyPolygon(dc, p);
        break;
    case 0x041B:
        dc.Rectangle(p.Box(0));
        break;
    case 0x061C: // corner height, corner width, then the box
        dc.RoundRect(p.Box(2), QSizeF(p.S(1), p.S(0)));
        break;
    case 0x0418:
        dc.Ellipse(p.Box(0));
        break;
    case 0x0817:
    case 0x081A:
    case 0x0830: // end point, start point, box
        dc.Arc(function == 0x0817 ? ArcKind::Arc : (function == 0x081A ? ArcKind::Pie : ArcKind::Chord),
            p.Box(4), p.Point(2), p.Point(0));
        break;
    case 0x0521:
    case 0x0A32:
        Text(dc, p, function == 0x0A32);
        return;
    case 0x061D: // raster operation, height, width, y, x
        dc.PatBlt(QRectF(p.S(5), p.S(4), p.S(3), p.S(2)), p.r.U32(0));
        break;
    case 0x0F43:
    case 0x0B41:
    case 0x0940:
        Dib(dc, p, function);
        return;
    // Create has no branch for the last three of these, but they must still reach it to occupy a
    // slot.
    case 0x02FA:
    case 0x02FC:
    case 0x02FB:
    case 0x0142:
    case 0x01F9:
    case 0x00F7:
    case 0x06FF:
        Create(dc, p, function);
        return;
    default:
        return; // not drawn: the viewport (the target decides it), palettes, escapes and the rest
    }
}

} // namespace

// Returns false without the key or when the metafile header does not give its own size as 9 words,
// the 18 bytes expected. Swapped corners are accepted and normalized, but an empty box is refused,
// which keeps PlayWmf from dividing by zero. The outputs may already be written when the result is
// false.
bool ReadWmfInfo(const QByteArray& bytes, QRectF& box, int& unitsPerInch)
{
    Reader r { reinterpret_cast<const std::uint8_t*>(bytes.constData()),
        static_cast<std::size_t>(bytes.size()) };
    if (r.U32(0) != kPlaceableKey || r.U16(22 + 2) != 9)
        return false;
    const int left = r.S16(6), top = r.S16(8), right = r.S16(10), bottom = r.S16(12);
    unitsPerInch = r.U16(14) ? r.U16(14) : 1440;
    box = QRectF(QPointF(left, top), QPointF(right, bottom)).normalized();
    return r.ok && !box.isEmpty();
}

void PlayWmf(QPainter& painter, const QByteArray& bytes, const QRectF& target)
{
    QRectF box;
    int unitsPerInch = 0;
    if (!ReadWmfInfo(bytes, box, unitsPerInch))
        return;
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData());
    const std::size_t size = static_cast<std::size_t>(bytes.size());
    // The subtraction relies on ReadWmfInfo having read beyond byte 22.
    Reader header { data + 22, size - 22 };
    // The device is the box at one unit a pixel; the viewport records are left to the target.
    QTransform toTarget = QTransform::fromTranslate(target.x(), target.y());
    // Points are scaled first and then moved: with a box 2000 wide and a target 500 wide, device x
    // 1000 lands 250 to the right of the target's left edge.
    toTarget.scale(target.width() / box.width(), target.height() / box.height());
    Dc dc(painter, toTarget, target, false);
    dc.SetTableSize(header.U16(12));
    dc.s.windowOrg = box.topLeft();
    dc.s.windowExt = dc.s.viewportExt = box.size();
    for (std::size_t pos = kRecordsStart; pos + 6 <= size;) {
        Reader r { data + pos, size - pos };
        // The size counts words and includes the six bytes of size and function, so 5 means 4
        // bytes of parameters and a step of 10. Sizes below 3 would make the parameter length
        // wrap, and zero would never advance. The 64-bit type keeps words * 2 from overflowing.
        const std::uint64_t words = r.U32(0);
        const std::uint16_t function = r.U16(4);
        if (words < 3 || words * 2 > size - pos || function == 0)
            break; // a damaged record: the rest cannot be found
        Params p { Reader { data + pos + 6, static_cast<std::size_t>(words * 2 - 6) } };
        Record(dc, p, function);
        pos += static_cast<std::size_t>(words * 2);
    }
}

} // namespace plat::metafile
