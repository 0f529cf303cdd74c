// EMF+ records: each a 16-bit type, 16-bit flags, a 32-bit size and a 32-bit data size, carried in
// the comments of an enhanced metafile. Objects (brushes, pens, paths, regions, images, fonts and
// string formats) sit in 64 slots; drawing goes through a world transform, a page transform and a
// clip of their own, onto the same device space as the file's plain records.
#include "platform/gdiplus/Metafile.h"
#include "platform/gdiplus/MetafileDc.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QImage>
#include <QImageReader>
#include <QLinearGradient>

#include <array>
#include <cmath>
#include <optional>

namespace plat::metafile {

namespace {

// The slot count doubles as the "no object" id: slots run from 0 to 63, so a pendingId of 64
// matches no record.
constexpr std::size_t kObjects = 64;
// Limit on the total that a continued object may announce, 64 MiB. A larger total is refused
// before any of its bytes are buffered.
constexpr std::size_t kMaxObjectBytes = std::size_t { 64 } << 20;
// ReadRegionNode counts this budget down over the whole tree, while the depth of a single branch
// has its own limit there.
constexpr int kMaxRegionNodes = 64; // each a path operation
// In UTF-16 units. A longer string is skipped whole, not cut short.
constexpr int kMaxTextLength = 4096;
// Pictures inside pictures: one level, and a budget of their bytes for each player.
constexpr std::size_t kNestedBytesBudget = std::size_t { 8 } << 20;
// Image raises this around PlayMetafile, and while it is above 0 draws no metafile images. It
// lives outside State because the nested picture may be played by another State, which could not
// see a member of this one.
thread_local int nestedDepth = 0;

// Record types.
enum : std::uint16_t {
    kHeader = 0x4001,
    // Record has no case for this type. Play looks for it and keeps the result in getDc.
    kGetDc = 0x4004,
    kObject = 0x4008,
    kClear = 0x4009,
    kFillRects = 0x400A,
    kDrawRects = 0x400B,
    kFillPolygon = 0x400C,
    kDrawLines = 0x400D,
    kFillEllipse = 0x400E,
    kDrawEllipse = 0x400F,
    kFillPie = 0x4010,
    kDrawPie = 0x4011,
    kDrawArc = 0x4012,
    kFillRegion = 0x4013,
    kFillPath = 0x4014,
    kDrawPath = 0x4015,
    kFillClosedCurve = 0x4016,
    kDrawClosedCurve = 0x4017,
    kDrawCurve = 0x4018,
    kDrawBeziers = 0x4019,
    kDrawImage = 0x401A,
    kDrawImagePoints = 0x401B,
    kDrawString = 0x401C,
    // Saves and containers share one stack, so Push and Pop serve all five of these records.
    kSave = 0x4025,
    kRestore = 0x4026,
    kBeginContainer = 0x4027,
    kBeginContainerNoParams = 0x4028,
    kEndContainer = 0x4029,
    kSetWorldTransform = 0x402A,
    kResetWorldTransform = 0x402B,
    kMultiplyWorldTransform = 0x402C,
    kTranslateWorldTransform = 0x402D,
    kScaleWorldTransform = 0x402E,
    kRotateWorldTransform = 0x402F,
    kSetPageTransform = 0x4030,
    kResetClip = 0x4031,
    kSetClipRect = 0x4032,
    kSetClipPath = 0x4033,
    kSetClipRegion = 0x4034,
    kOffsetClip = 0x4035,
    kDrawDriverString = 0x4036,
};

// Record flags.
constexpr std::uint16_t kSolidColor = 0x8000; // the brush field is a colour, not an object
// Rectangles then take 8 bytes instead of 16, and points 4 instead of 8.
constexpr std::uint16_t kCompressed = 0x4000; // 16-bit integer coordinates
// The same bit as kAppend: which meaning holds depends on the record type, so neither may be
// tested outside its own records.
constexpr std::uint16_t kClosed = 0x2000; // DrawLines: the last point joins the first
constexpr std::uint16_t kAppend = 0x2000; // world transform changes: applied after the present one
// Points tests this before kCompressed, so with both bits set the differences win.
constexpr std::uint16_t kRelative = 0x0800; // points as differences from the one before

// The tag says which fields of a PlusObject may be read. State::Get compares it, so a record that
// names a slot of the wrong kind gets nothing.
enum class Kind { Empty, Brush, Pen, Path, Region, Image, Font, Format };

// One flat struct for all kinds: only the fields that belong to the present kind carry a meaning.
// Regions have no field of their own and keep their outline in path.
struct PlusObject {
    Kind kind = Kind::Empty;
    QBrush brush;
    // Left invalid for the other brushes, which is how Fill knows that there is no background to
    // paint first.
    QColor back; // a hatch brush's background
    QPen pen;
    QPainterPath path;
    QImage image;
    QByteArray metafile; // an image that is itself a metafile
    QFont font;
    // Font size, counted in the unit below. ReadObject keeps a font only when this is finite and
    // above 0, and Text and DriverText turn it into world units.
    double em = 0;
    std::uint32_t unit = 0;
    int align = 0, lineAlign = 0; // string format: near, centre, far
};

QColor Argb(std::uint32_t v)
{
    // fromRgba keeps the alpha byte, which the QColor constructor taking a QRgb would replace with
    // full opacity.
    return QColor::fromRgba(v);
}

// Device pixels per unit of a page or a size.
double UnitPixels(std::uint32_t unit, double dpi)
{
    // At 96 dpi a point is 96 / 72 = 1.33 pixels and a millimetre 96 / 25.4 = 3.78. Unknown units
    // count as pixels, so the factor stays above 0 for a positive dpi.
    switch (unit) {
    case 3: // point
        return dpi / 72;
    case 4: // inch
        return dpi;
    case 5: // document: 1/300 inch
        return dpi / 300;
    case 6: // millimetre
        return dpi / 25.4;
    default: // world, display, pixel
        return 1;
    }
}

// A signed 7-bit or 15-bit difference; 0 and r.ok cleared past the end.
double RelativeCoordinate(Reader& r, std::size_t& at)
{
    // The top bit of the first byte picks the length: clear for one byte, set for two. The offset
    // moves on by as much, so calls can follow one another through a packed list.
    const std::uint8_t first = r.U8(at);
    if (!(first & 0x80)) {
        ++at;
        // Bit 0x40 is the sign of the 7-bit form: 0x3F gives 63, 0x7F gives 127 - 128 = -1.
        return (first & 0x40) ? static_cast<int>(first) - 0x80 : first;
    }
    // The first byte holds the high bits: 0x81 0x00 gives 256, and 0xFF 0xFF gives 0x7FFF - 0x8000
    // = -1.
    const int value = ((first & 0x7F) << 8) | r.U8(at + 1);
    at += 2;
    return (value & 0x4000) ? value - 0x8000 : value;
}

// Points in one of three forms; r.ok cleared when they run past the data.
QPolygonF Points(
    Reader& r, std::size_t at, std::size_t count, std::uint16_t flags, std::size_t* end = nullptr)
{
    QPolygonF points;
    // A point takes at least two bytes in any of the forms, so a count above the data size cannot
    // be true. Testing it here keeps a false count from reaching reserve.
    if (count > r.size || !r.Has(at, 0)) {
        r.ok = false;
        return points;
    }
    points.reserve(static_cast<qsizetype>(count));
    QPointF last;
    for (std::size_t i = 0; i < count && r.ok; ++i) {
        // The first difference counts from (0, 0): the pairs (5, 5) and (-2, 3) give the points
        // (5, 5) and (3, 8).
        if (flags & kRelative) {
            const double dx = RelativeCoordinate(r, at);
            const double dy = RelativeCoordinate(r, at);
            last += QPointF(dx, dy);
            points << last;
        } else if (flags & kCompressed) {
            points << QPointF(r.S16(at), r.S16(at + 2));
            at += 4;
        } else {
            const double x = r.F32(at), y = r.F32(at + 4);
            // A coordinate that is not finite becomes 0 rather than dropping the point, so that
            // the points still match their count and a path's type bytes.
            points << QPointF(Finite(x) ? x : 0, Finite(y) ? y : 0);
            at += 8;
        }
    }
    // All or nothing: callers never get the first part of a list that was cut off.
    if (!r.ok)
        points.clear();
    // Where the points stop depends on their form, and for differences on the bytes themselves, so
    // ReadPath needs this to find the type bytes behind them.
    if (end)
        *end = at;
    return points;
}

// Reads 8 bytes when compressed, else 16. Values that are not finite give an empty rectangle
// without clearing r.ok. Width and height may be negative, so callers that need a proper box
// normalise it.
QRectF Rect(Reader& r, std::size_t at, bool compressed)
{
    if (compressed)
        return QRectF(r.S16(at), r.S16(at + 2), r.S16(at + 4), r.S16(at + 6));
    const double v[4] = { r.F32(at), r.F32(at + 4), r.F32(at + 8), r.F32(at + 12) };
    for (double x : v)
        if (!Finite(x))
            return {};
    return QRectF(v[0], v[1], v[2], v[3]);
}

// Cardinal spline through the points as Bézier curves.
QPainterPath Curve(const QPolygonF& p, double tension, bool closed)
{
    QPainterPath path;
    const qsizetype n = p.size();
    if (n < 2)
        return path;
    // The tangent at a point is the tension times the distance between its neighbours, and a
    // Bézier control point lies a third of the tangent away. With tension 0.5 the factor is 1/6:
    // for the open points (0, 0), (30, 0), (60, 30) the first piece has the controls (5, 0) and
    // (20, -5).
    const double a = (Finite(tension) ? tension : 0.5) / 3;
    // Neighbours past the ends: a closed curve wraps round, with n added because -1 % n is
    // negative in C++, and an open one repeats its end point.
    auto at
        = [&](qsizetype i) { return closed ? p[(i % n + n) % n] : p[std::clamp<qsizetype>(i, 0, n - 1)]; };
    path.moveTo(p[0]);
    // A closed curve has one piece more, from the last point back to the first.
    for (qsizetype i = 0; i < (closed ? n : n - 1); ++i)
        path.cubicTo(at(i) + a * (at(i + 1) - at(i - 1)), at(i + 1) - a * (at(i + 2) - at(i)), at(i + 1));
    if (closed)
        path.closeSubpath();
    return path;
}

// Gives pixels as the result or a nested metafile through the last parameter. A null image with no
// metafile means that nothing could be read. The bytes of a metafile are copied, since the object
// outlives the record it came from.
QImage ReadImagePixels(Reader& r, std::size_t at, std::size_t& used, QByteArray& metafile)
{
    used = 0;
    const std::uint32_t type = r.U32(at + 4);
    if (type == 2) { // a metafile: its type, size and bytes
        const std::size_t size = r.U32(at + 12);
        if (r.ok && r.Has(at + 16, size))
            metafile
                = QByteArray(reinterpret_cast<const char*>(r.data + at + 16), static_cast<qsizetype>(size));
        used = 16 + size;
        return {};
    }
    if (type != 1)
        return {};
    // Held in 64 bits so that the products of width, height and stride below cannot overflow
    // before they are compared with their limits.
    const std::int64_t width = r.S32(at + 8), height = r.S32(at + 12), stride = r.S32(at + 16);
    const std::uint32_t format = r.U32(at + 20), kind = r.U32(at + 24);
    const std::size_t start = at + 28;
    if (!r.ok || !r.Has(start, 0))
        return {};
    used = r.size - at;
    // The bytes are borrowed, not copied, which holds because the reader is finished before this
    // returns.
    if (kind == 1) { // compressed: a file of a common format
        QByteArray bytes = QByteArray::fromRawData(
            reinterpret_cast<const char*>(r.data + start), static_cast<qsizetype>(r.size - start));
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        // Asked before decoding, so that a small file claiming a huge picture is turned away
        // before its pixels are unpacked.
        const QSize claimed = reader.size();
        if (claimed.isValid() && std::int64_t { claimed.width() } * claimed.height() > kMaxImagePixels)
            return {};
        return reader.read();
    }
    // A depth of 0 marks a format that is not read here.
    const int depth = format == 0x00021808
        ? 24
        : (format == 0x0026200A || format == 0x000E200B || format == 0x00022009 ? 32 : 0);
    // A row must hold its pixels: three pixels of 24 bits need a stride of at least 9. As width is
    // above 0, this also refuses negative strides, so the offset of each row stays inside the
    // range checked by Has.
    if (kind != 0 || depth == 0 || width <= 0 || height <= 0 || width * height > kMaxImagePixels
        || stride < width * depth / 8 || !r.Has(start, static_cast<std::size_t>(stride * height)))
        return {};
    QImage image(static_cast<int>(width), static_cast<int>(height),
        format == 0x000E200B
            ? QImage::Format_ARGB32_Premultiplied
            : (format == 0x00022009 || depth == 24 ? QImage::Format_RGB32 : QImage::Format_ARGB32));
    if (image.isNull())
        return {};
    for (std::int64_t y = 0; y < height; ++y) {
        const std::uint8_t* row = r.data + start + static_cast<std::size_t>(y * stride);
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(y)));
        for (std::int64_t x = 0; x < width; ++x) {
            // Bytes come as blue, green, red and, at 32 bits, a fourth that is taken as alpha
            // except in the format whose alpha is forced to 255. The colour values are stored as
            // they are, so the image format chosen above has to say whether they are
            // premultiplied.
            const std::uint8_t* px = row + x * depth / 8;
            out[x] = depth == 24 ? qRgb(px[2], px[1], px[0])
                                 : qRgba(px[2], px[1], px[0], format == 0x00022009 ? 255 : px[3]);
        }
    }
    return image;
}

// Used for brush objects and for the brush at the end of a pen. Failed reads show in r.ok, which
// ReadObject tests afterwards; an unknown type or an unreadable texture gives Qt::NoBrush.
QBrush ReadBrush(Reader& r, std::size_t at, QColor& back)
{
    back = QColor();
    switch (r.U32(at + 4)) {
    case 0:
        return QBrush(Argb(r.U32(at + 8)));
    case 1: { // hatch: style, fore colour, back colour
        static const Qt::BrushStyle styles[] = { Qt::HorPattern, Qt::VerPattern, Qt::FDiagPattern,
            Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern };
        // Six styles have a line pattern in the table; higher numbers fall back to a dense dot
        // pattern.
        const std::uint32_t style = r.U32(at + 8);
        back = Argb(r.U32(at + 16));
        return QBrush(Argb(r.U32(at + 12)), style < 6 ? styles[style] : Qt::Dense4Pattern);
    }
    case 2: { // texture: flags, wrap mode, [transform], image
        const std::uint32_t flags = r.U32(at + 8);
        std::size_t image = at + 16;
        QTransform transform;
        bool ok = true;
        // The matrix is optional and sits before the image, so its 24 bytes must be stepped over
        // for the image to be found.
        if (flags & 0x02) {
            transform = ReadMatrix(r, image, ok);
            image += 24;
        }
        std::size_t used = 0;
        QByteArray nested;
        QImage pixels = ReadImagePixels(r, image, used, nested);
        if (pixels.isNull())
            return Qt::NoBrush;
        QBrush brush(pixels);
        // A matrix that cannot be used leaves the texture in place, only without a transform.
        if (ok)
            brush.setTransform(transform);
        return brush;
    }
    case 3: // path gradient: its centre colour
        // The brush is reduced to one flat colour; its change of shade towards the edge is not
        // drawn.
        return QBrush(Argb(r.U32(at + 16)));
    case 4: { // linear gradient: flags, wrap mode, rectangle, start and end colours
        const QRectF box = Rect(r, at + 16, false);
        // The colours run across the box from its left edge to its right edge.
        QLinearGradient gradient(box.topLeft(), box.topRight());
        gradient.setColorAt(0, Argb(r.U32(at + 32)));
        gradient.setColorAt(1, Argb(r.U32(at + 36)));
        gradient.setSpread(r.U32(at + 12) == 4 ? QGradient::PadSpread : QGradient::RepeatSpread);
        return QBrush(gradient);
    }
    default:
        return Qt::NoBrush;
    }
}

QPen ReadPen(Reader& r, std::size_t at)
{
    // The flags say which optional fields follow the fixed 20 bytes. They come in the order of
    // their bits, and the brush stands after the last one, so p must move past every field
    // present, even those not used. With flags 0x22 there are a cap and a dash style, and the
    // brush starts at 20 + 4 + 4 = 28.
    const std::uint32_t flags = r.U32(at + 8);
    // A width that is negative or not finite becomes 0, which in Qt is a cosmetic pen, one pixel
    // wide under any transform.
    const double width = r.F32(at + 16);
    // Made with its width: setWidthF refuses widths from 32768 on.
    QPen pen(Qt::black, Finite(width) && width > 0 ? width : 0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    std::size_t p = at + 20;
    auto cap = [](std::uint32_t v) { return v == 1 ? Qt::SquareCap : (v == 2 ? Qt::RoundCap : Qt::FlatCap); };
    if (flags & 0x01)
        p += 24; // the pen's own transform is not followed
    if (flags & 0x02)
        pen.setCapStyle(cap(r.U32(p))), p += 4;
    if (flags & 0x04)
        p += 4; // one cap style for both ends
    if (flags & 0x08) {
        const std::uint32_t join = r.U32(p);
        pen.setJoinStyle(join == 1 ? Qt::BevelJoin : (join == 2 ? Qt::RoundJoin : Qt::MiterJoin));
        p += 4;
    }
    if (flags & 0x10) {
        const double limit = r.F32(p);
        if (Finite(limit) && limit > 0)
            pen.setMiterLimit(std::min(limit, 100.0));
        p += 4;
    }
    if (flags & 0x20) {
        static const Qt::PenStyle styles[] = { Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
            Qt::DashDotDotLine, Qt::CustomDashLine };
        // Numbers above 5 are treated as the last entry, the custom dash, which takes its lengths
        // from the list read below.
        pen.setStyle(styles[std::min<std::uint32_t>(r.U32(p), 5)]);
        p += 4;
    }
    if (flags & 0x40)
        p += 4;
    if (flags & 0x80)
        p += 4;
    if (flags & 0x100) { // dash lengths, in pen widths
        const std::size_t count = r.U32(p);
        QList<qreal> dashes;
        // At most 64 lengths are kept. Each is raised to at least 0.01, so the pattern has a
        // positive length.
        for (std::size_t i = 0; i < count && i < 64 && r.Has(p + 4 + i * 4, 4); ++i) {
            const double v = r.F32(p + 4 + i * 4);
            dashes << (Finite(v) && v > 0.01 ? v : 0.01);
        }
        // Qt takes dash patterns as pairs of a dash and a gap, so a single length or an odd number
        // of them is not set.
        if (dashes.size() >= 2 && dashes.size() % 2 == 0)
            pen.setDashPattern(dashes);
        // Steps over all the lengths announced, not just those kept, because the next field starts
        // behind them. Capping the count at the data size keeps the offset small, while a false
        // count still ends past the data and so leads to the black brush below.
        p += 4 + (count < r.size ? count : r.size) * 4;
    } else if (pen.style() == Qt::CustomDashLine) {
        // A custom dash without a list of lengths has nothing to repeat and becomes a solid line.
        pen.setStyle(Qt::SolidLine);
    }
    if (flags & 0x200)
        p += 4;
    // This list counts 4-byte values, whereas the two fields after it give their size in bytes.
    if (flags & 0x400)
        p += 4 + std::min<std::size_t>(r.U32(p), r.size) * 4;
    if (flags & 0x800)
        p += 4 + std::min<std::size_t>(r.U32(p), r.size);
    if (flags & 0x1000)
        p += 4 + std::min<std::size_t>(r.U32(p), r.size);
    QColor back;
    // Without room for even the smallest brush the pen turns black. A hatch background is dropped
    // here, as strokes do not use one.
    pen.setBrush(r.Has(p, 12) ? ReadBrush(r, p, back) : QBrush(Qt::black));
    return pen;
}

// A path object: point count, flags, points, then a type byte each (or runs of them).
QPainterPath ReadPath(Reader& r, std::size_t at)
{
    const std::size_t count = r.U32(at + 4);
    const std::uint32_t flags = r.U32(at + 8);
    std::size_t typesAt = 0;
    // The path's own flag word is turned into record flags, the form that Points understands.
    const std::uint16_t pointFlags = static_cast<std::uint16_t>(
        ((flags & 0x4000) ? kCompressed : 0) | ((flags & 0x0800) ? kRelative : 0));
    const QPolygonF points = Points(r, at + 12, count, pointFlags, &typesAt);
    QPainterPath path;
    if (!r.ok)
        return path;
    std::vector<std::uint8_t> types;
    types.reserve(points.size());
    // Stops when each point has its type or the bytes run out. Points left without a type are not
    // drawn, because the loop below goes by the number of types.
    for (std::size_t t = typesAt; types.size() < static_cast<std::size_t>(points.size()) && r.Has(t, 1);) {
        if (flags & 0x1000) { // runs: a count, then the type
            // The low six bits are the run's length: the bytes 0x03 0x01 mark three points as line
            // ends. A run may not go beyond the number of points.
            const std::size_t run = r.U8(t) & 0x3F;
            for (std::size_t i = 0; i < run && types.size() < static_cast<std::size_t>(points.size()); ++i)
                types.push_back(r.U8(t + 1));
            t += 2;
        } else {
            types.push_back(r.U8(t++));
        }
    }
    for (qsizetype i = 0; i < static_cast<qsizetype>(types.size()); ++i) {
        const std::uint8_t type = types[static_cast<std::size_t>(i)];
        // The low three bits are the kind of point and 0x80 closes the figure. The types 0, 3, 3,
        // 3 give a move and one curve that uses up the last three points. A type other than 0 or 3
        // draws a line.
        switch (type & 0x07) {
        case 0:
            path.moveTo(points[i]);
            break;
        case 3:
            // A curve needs three points; with fewer left, it adds nothing.
            if (i + 2 < static_cast<qsizetype>(types.size())) {
                path.cubicTo(points[i], points[i + 1], points[i + 2]);
                i += 2;
            }
            break;
        default:
            path.lineTo(points[i]);
            break;
        }
        // Read after a curve has moved i to its end point, because the mark that closes a figure
        // sits on the figure's last point.
        if (types[static_cast<std::size_t>(std::min<qsizetype>(i, static_cast<qsizetype>(types.size()) - 1))]
            & 0x80)
            path.closeSubpath();
    }
    return path;
}

// A region node and the nodes under it; nodes counts down what the region may still use.
QPainterPath ReadRegionNode(Reader& r, std::size_t& at, int& nodes, int depth)
{
    QPainterPath result;
    // The node budget is shared by the whole tree through the reference, while depth follows one
    // branch and bounds the recursion. Clearing r.ok makes ReadObject empty the slot, so a damaged
    // region is not used in part.
    if (--nodes < 0 || depth > 32 || !r.Has(at, 4)) {
        r.ok = false;
        return result;
    }
    const std::uint32_t type = r.U32(at);
    at += 4;
    switch (type) {
    case 0x10000000: // a rectangle
        result.addRect(Rect(r, at, false).normalized());
        at += 16;
        return result;
    case 0x10000001: { // a path: its size, then a path object
        const std::size_t size = r.U32(at);
        // The path gets a reader of its own that ends at the stated size, so it cannot run on into
        // the nodes behind it. Its failure stays in that reader and gives an empty outline.
        Reader inner { r.data + at + 4, r.Has(at + 4, size) ? size : 0 };
        result = ReadPath(inner, 0);
        at += 4 + size;
        return result;
    }
    case 0x10000002: // empty
        return result;
    case 0x10000003: // everywhere
        // A square reaching 2^22 = 4194304 units to each side of the origin stands for the endless
        // plane, since a path needs finite edges.
        result.addRect(QRectF(-4194304, -4194304, 8388608, 8388608));
        return result;
    default:
        break;
    }
    // The length of an unknown node is unknown too, so nothing after it could be found.
    if (type < 1 || type > 5) {
        r.ok = false;
        return result;
    }
    // An operation is followed by its left operand, then its right one. The first call moves the
    // offset to where the second begins, so these two lines must keep their order.
    const QPainterPath left = ReadRegionNode(r, at, nodes, depth + 1);
    const QPainterPath right = ReadRegionNode(r, at, nodes, depth + 1);
    // Path operations grow costly with the number of elements, so a pair that is too large gives
    // an empty outline instead.
    if (!r.ok || left.elementCount() + right.elementCount() > kMaxClipElements)
        return result;
    // Types 1 to 5: intersect, union, exclusive or, exclude, complement.
    return CombineClip(left, right, static_cast<ClipCombine>(type), nullptr);
}

} // namespace

// Everything that lasts from one record to the next and from one call of Play to the next. Push
// and Pop save and restore the transforms and the clip; objects and a half-collected object stay
// outside that stack.
struct EmfPlus::State {
    State(Dc& player, const QTransform& toTarget)
        : dc(player)
        , deviceToTarget(toTarget)
    {
    }
    // Held by reference, so the Dc must outlive this state.
    Dc& dc;
    QTransform deviceToTarget;
    bool header = false, getDc = false;
    // Used until a header record brings plausible values.
    double dpiX = 96, dpiY = 96;
    std::array<PlusObject, kObjects> objects;
    QByteArray pending; // an object that continues in the next record
    // An id of kObjects means that no object is being collected.
    std::size_t pendingId = kObjects, pendingTotal = 0;
    QTransform world;
    std::uint32_t pageUnit = 1;
    double pageScale = 1;
    // Kept in target coordinates so that later changes of the world or page transform leave it
    // where it was set.
    std::optional<QPainterPath> clip; // target coordinates; none: the whole target
    struct Saved {
        // A number chosen by the file to name this entry, not its position in the stack.
        std::uint32_t index;
        QTransform world;
        std::uint32_t pageUnit;
        double pageScale;
        std::optional<QPainterPath> clip;
    };
    std::vector<Saved> saved;
    // Grows with each nested picture drawn and is not lowered again, so drawing the same one many
    // times uses up the budget as well.
    std::size_t nestedBytes = 0;

    // With millimetres and a page scale of 2 at 96 dpi, one page unit is 2 * 96 / 25.4 = 7.56
    // device pixels. The axes may differ, as each has its own dpi.
    QTransform Page() const
    {
        return QTransform::fromScale(
            pageScale * UnitPixels(pageUnit, dpiX), pageScale * UnitPixels(pageUnit, dpiY));
    }
    // Qt applies the left factor first: world, then page, then device to target.
    QTransform ToTarget() const { return world * Page() * deviceToTarget; }

    // All drawing goes through here, so that each record starts from the painter's own state and
    // leaves it as it was. The callback runs before this returns, which is why callers may capture
    // by reference.
    template <typename Draw> void Paint(Draw draw)
    {
        QPainter& painter = dc.Painter();
        painter.save();
        // Qt maps a clip path through the transform in force when it is set. The clip is already
        // in target coordinates, so it must be set under the outer transform alone, before the
        // world and page transforms are added.
        painter.setTransform(dc.Outer());
        // Intersecting keeps whatever clip the painter already had.
        if (clip)
            painter.setClipPath(*clip, Qt::IntersectClip);
        painter.setTransform(ToTarget() * dc.Outer());
        draw(painter);
        painter.restore();
    }

    const PlusObject* Get(std::uint32_t id, Kind kind) const
    {
        // Ids come straight from the file and may be any number. The pointer leads into the slot
        // itself, so its content changes when an object record fills that slot again.
        return id < kObjects && objects[id].kind == kind ? &objects[id] : nullptr;
    }

    // The brush field of a record: a colour or a brush object.
    bool Fill(const QPainterPath& shape, std::uint16_t flags, std::uint32_t brush)
    {
        QBrush fill;
        QColor back;
        if (flags & kSolidColor) {
            fill = QBrush(Argb(brush));
        } else if (const PlusObject* o = Get(brush, Kind::Brush)) {
            fill = o->brush;
            back = o->back;
        } else {
            return false;
        }
        // The background goes down first, as a hatch pattern leaves gaps between its lines.
        Paint([&](QPainter&) {
            if (back.isValid())
                dc.Fill(shape, back);
            dc.Fill(shape, fill);
        });
        return true;
    }

    void Stroke(const QPainterPath& shape, std::uint32_t penId)
    {
        const PlusObject* o = Get(penId, Kind::Pen);
        if (!o)
            return;
        Paint([&](QPainter&) { dc.Stroke(shape, o->pen); });
    }

    void Combine(const QPainterPath& shape, std::uint32_t mode)
    {
        // With no clip set, the whole frame stands in for it, so that operations such as exclude
        // have a finite area to start from.
        const QPainterPath frame = dc.Frame();
        if (shape.elementCount() > kMaxClipElements)
            return; // each clip operation costs in the outline's size
        if (mode > static_cast<std::uint32_t>(ClipCombine::Complement))
            return;
        // The shape is mapped now, with the transforms in force at this record.
        const QPainterPath next = CombineClip(
            clip ? *clip : frame, ToTarget().map(shape), static_cast<ClipCombine>(mode), &frame);
        // A result with too many elements is dropped and the clip before it stays in force.
        if (next.elementCount() <= kMaxClipElements)
            clip = next;
    }

    void Push(std::uint32_t index)
    {
        // At the limit the state is not saved; a Pop for that index then finds no entry of its
        // own.
        if (saved.size() < kMaxSavedStates)
            saved.push_back({ index, world, pageUnit, pageScale, clip });
    }

    void Pop(std::uint32_t index)
    {
        // Searches from the newest entry, then drops the match and all entries above it: with 1, 2
        // and 3 saved, Pop(2) restores the state of 2 and leaves just 1. An unknown index changes
        // nothing.
        for (std::size_t i = saved.size(); i-- > 0;) {
            if (saved[i].index != index)
                continue;
            world = saved[i].world;
            pageUnit = saved[i].pageUnit;
            pageScale = saved[i].pageScale;
            clip = saved[i].clip;
            saved.resize(i);
            return;
        }
    }

    void Transform(const QTransform& change, std::uint16_t flags)
    {
        // By default the change acts on points before the present transform. With a world scale of
        // 2 and a move by 10, x = 1 becomes (1 + 10) * 2 = 22; appended, it becomes 1 * 2 + 10 =
        // 12.
        const QTransform next = (flags & kAppend) ? world * change : change * world;
        // A change that would give infinite or undefined entries is ignored, so world stays usable
        // for all later records.
        if (Finite(next.m11()) && Finite(next.m12()) && Finite(next.m21()) && Finite(next.m22())
            && Finite(next.dx()) && Finite(next.dy()))
            world = next;
    }

    void DefineObject(std::uint16_t flags, Reader& r);
    void ReadObject(std::size_t id, std::uint32_t type, Reader r);
    void Image(std::uint16_t flags, Reader& r, bool points);
    void Text(std::uint16_t flags, Reader& r);
    void DriverText(std::uint16_t flags, Reader& r);
    bool Setting(std::uint16_t type, std::uint16_t flags, Reader& r); // transforms, states, clips
    void Ellipse(std::uint16_t type, std::uint16_t flags, Reader& r); // ellipses, pies and arcs
    void Record(std::uint16_t type, std::uint16_t flags, Reader& r);
};

void EmfPlus::State::DefineObject(std::uint16_t flags, Reader& r)
{
    // The low byte is the slot, the next seven bits the type, and the top bit means that more
    // follows: 0x8105 is a part of a brush for slot 5.
    const std::size_t id = flags & 0xFF;
    const std::uint32_t type = (flags >> 8) & 0x7F;
    if (id >= kObjects)
        return;
    if (flags & 0x8000) { // continues: the whole object's size, then this part
        const std::size_t total = r.U32(0);
        if (!r.ok || total > kMaxObjectBytes)
            return;
        // Another slot or another total means a new object, so parts left from an unfinished one
        // are thrown away.
        if (pendingId != id || pendingTotal != total) {
            pending.clear();
            pendingId = id;
            pendingTotal = total;
        }
        // The 4 bytes of the total come before each of these parts and do not belong to the
        // object. The r.ok test above ensures that they are there, so the subtraction cannot wrap.
        pending.append(reinterpret_cast<const char*>(r.data + 4), static_cast<qsizetype>(r.size - 4));
        if (static_cast<std::size_t>(pending.size()) < total)
            return;
    } else if (pendingId == id) { // the last part
        // The closing part has no total in front, so all of its bytes belong to the object.
        pending.append(reinterpret_cast<const char*>(r.data), static_cast<qsizetype>(r.size));
    } else {
        // An object that fits in one record is read at once and leaves parts collected for another
        // slot alone.
        ReadObject(id, type, r);
        return;
    }
    // This copy shares the buffer and keeps it alive after pending is cleared, as the reader below
    // only points into it.
    const QByteArray whole = pending;
    pending.clear();
    pendingId = kObjects;
    ReadObject(id, type,
        Reader { reinterpret_cast<const std::uint8_t*>(whole.constData()),
            static_cast<std::size_t>(whole.size()) });
}

// Builds a new object and then replaces the slot, whether or not reading went well, so a damaged
// record cannot leave the earlier object in use. The reader is a local copy that the helpers take
// by reference, so their failures show in its ok flag here.
void EmfPlus::State::ReadObject(std::size_t id, std::uint32_t type, Reader r)
{
    PlusObject o;
    switch (type) {
    case 1:
        o.kind = Kind::Brush;
        o.brush = ReadBrush(r, 0, o.back);
        break;
    case 2:
        o.kind = Kind::Pen;
        o.pen = ReadPen(r, 0);
        break;
    case 3:
        o.kind = Kind::Path;
        o.path = ReadPath(r, 0);
        break;
    case 4: {
        o.kind = Kind::Region;
        std::size_t at = 8;
        // The record counts the nodes below the root, hence the 1 added: a count of 2 allows 3
        // nodes. The outer limit keeps the sum at 64 at most.
        int nodes = std::min<int>(
            static_cast<int>(std::min<std::uint32_t>(r.U32(4), kMaxRegionNodes)) + 1, kMaxRegionNodes);
        o.path = ReadRegionNode(r, at, nodes, 0);
        break;
    }
    case 5: {
        o.kind = Kind::Image;
        std::size_t used = 0;
        o.image = ReadImagePixels(r, 0, used, o.metafile);
        break;
    }
    case 6: { // size, its unit, style, reserved, name length, name
        o.kind = Kind::Font;
        o.em = r.F32(4);
        o.unit = r.U32(8);
        const std::uint32_t style = r.U32(12);
        const std::size_t length = std::min<std::size_t>(r.U32(20), 64);
        QString family;
        for (std::size_t i = 0; i < length && r.Has(24 + i * 2, 2); ++i)
            family += QChar(r.U16(24 + i * 2));
        // Without a name the font keeps Qt's default family.
        if (!family.isEmpty())
            o.font.setFamily(family);
        // Style bits add up: 5 is bold with underline.
        o.font.setBold(style & 1);
        o.font.setItalic(style & 2);
        o.font.setUnderline(style & 4);
        o.font.setStrikeOut(style & 8);
        if (!Finite(o.em) || o.em <= 0)
            o.kind = Kind::Empty;
        break;
    }
    case 7:
        o.kind = Kind::Format;
        // Alignments above 2 are read as far.
        o.align = static_cast<int>(std::min<std::uint32_t>(r.U32(12), 2));
        o.lineAlign = static_cast<int>(std::min<std::uint32_t>(r.U32(16), 2));
        break;
    default:
        break; // image attributes and custom caps only hold their slot
    }
    // An image keeps its kind even when the read failed; with neither pixels nor a metafile, Image
    // then draws nothing.
    if (!r.ok && o.kind != Kind::Image)
        o.kind = Kind::Empty;
    objects[id] = o;
}

// Works out one transform from source coordinates to world coordinates, from three corners or from
// a rectangle, and uses it for pixels and nested metafiles alike.
void EmfPlus::State::Image(std::uint16_t flags, Reader& r, bool points)
{
    const PlusObject* o = Get(flags & 0xFF, Kind::Image);
    if (!o)
        return;
    const QRectF source = Rect(r, 8, false);
    QTransform place;
    if (points) { // three corners: upper-left, upper-right, lower-left
        if (r.U32(24) != 3)
            return;
        const QPolygonF p = Points(r, 28, 3, flags & (kCompressed | kRelative));
        // The source size is a divisor below, so sizes close to 0 are refused.
        if (!r.ok || p.size() != 3 || std::abs(source.width()) < 1e-3 || std::abs(source.height()) < 1e-3)
            return;
        // Each edge of the source is stretched onto the line between two corners. A 100 by 50
        // source with the corners (10, 10), (210, 10) and (10, 110) gives a scale of 2 both ways
        // and an offset of 10. The fourth corner follows from the other three, so the picture may
        // be turned or skewed.
        place = QTransform((p[1].x() - p[0].x()) / source.width(), (p[1].y() - p[0].y()) / source.width(),
            (p[2].x() - p[0].x()) / source.height(), (p[2].y() - p[0].y()) / source.height(), p[0].x(),
            p[0].y());
    } else {
        const QRectF destination = Rect(r, 24, flags & kCompressed);
        if (!r.ok || std::abs(source.width()) < 1e-3 || std::abs(source.height()) < 1e-3
            || destination.isNull())
            return;
        // QTransform::scale acts before the translation already there, so the size changes about
        // the origin first and the result is then moved.
        place = QTransform::fromTranslate(destination.x(), destination.y());
        place.scale(destination.width() / source.width(), destination.height() / source.height());
    }
    if (!r.ok)
        return;
    // The source's upper-left corner is first moved to the origin, because both forms of place
    // above start from there.
    place = QTransform::fromTranslate(-source.x(), -source.y()) * place;
    if (!o->image.isNull()) {
        Paint([&](QPainter& p) {
            // Combines with the transform that Paint set, so that place acts first. The picture is
            // then drawn at its own source coordinates.
            p.setTransform(place, true);
            p.drawImage(source.topLeft(), o->image, source);
        });
    } else if (!o->metafile.isEmpty() && nestedDepth == 0
        && nestedBytes + static_cast<std::size_t>(o->metafile.size()) <= kNestedBytesBudget) {
        // Counted before the picture is examined. A metafile of 3 MiB is played twice, but a third
        // time would make 9 MiB, over the budget of 8.
        nestedBytes += static_cast<std::size_t>(o->metafile.size());
        MetafileInfo info;
        if (!ReadMetafileInfo(o->metafile, info))
            return;
        Paint([&](QPainter& p) {
            p.setTransform(place, true);
            ++nestedDepth;
            PlayMetafile(p, o->metafile, QRectF(QPointF(0, 0), QSizeF(info.size)));
            --nestedDepth;
        });
    }
}

// Draws the string as one line of glyph outlines, filled like any other shape, so world transform,
// clip and all brushes apply to it.
void EmfPlus::State::Text(std::uint16_t flags, Reader& r)
{
    const PlusObject* font = Get(flags & 0xFF, Kind::Font);
    const std::uint32_t brush = r.U32(0), formatId = r.U32(4);
    const std::size_t length = r.U32(8);
    const QRectF layout = Rect(r, 12, false);
    if (!font || !r.ok || length == 0 || length > kMaxTextLength || !r.Has(28, length * 2))
        return;
    QString text;
    for (std::size_t i = 0; i < length; ++i)
        text += QChar(r.U16(28 + i * 2));
    const PlusObject* format = Get(formatId, Kind::Format);
    // The em in world units; the glyphs are laid out at 100 pixels and scaled to it.
    const QTransform page = Page();
    // Fill applies the page transform later, so its vertical scale is divided out here. A 12 point
    // font at 96 dpi is 16 pixels, which is an em of 8 on a pixel page with scale 2. Unit 0 is
    // already in world units.
    const double em
        = font->unit == 0 ? font->em : font->em * UnitPixels(font->unit, dpiY) / std::abs(page.m22());
    if (!Finite(em) || em <= 0)
        return;
    QFont face = font->font;
    // Pixel sizes are whole numbers in Qt, so a fixed size scaled by k keeps fractions: an em of
    // 12.5 gives k = 0.125.
    face.setPixelSize(100);
    const QFontMetricsF metrics(face);
    const double k = em / 100;
    const double width = metrics.horizontalAdvance(text) * k, height = metrics.height() * k;
    double x = layout.x(), y = layout.y();
    const int align = format ? format->align : 0, lineAlign = format ? format->lineAlign : 0;
    // A layout without width is just a point, and the text starts there whatever the alignment. In
    // a width of 200, text 80 wide moves by 60 when centred and by 120 when far.
    if (layout.width() > 0)
        x += align == 1 ? (layout.width() - width) / 2 : (align == 2 ? layout.width() - width : 0);
    if (layout.height() > 0)
        y += lineAlign == 1 ? (layout.height() - height) / 2
                            : (lineAlign == 2 ? layout.height() - height : 0);
    QPainterPath glyphs;
    // addText takes the baseline, so the ascent puts the top of the line at 0, where the alignment
    // above counts from.
    glyphs.addText(0, metrics.ascent(), face, text);
    QTransform place = QTransform::fromScale(k, k);
    // The translation acts before the scale, so it is divided by k to end up as x and y.
    place.translate(x / k, y / k);
    Fill(place.map(glyphs), flags, brush);
}

// Draws characters at positions given by the record. Unlike in Text, a position is a point on the
// baseline, and there is no layout box or string format.
void EmfPlus::State::DriverText(std::uint16_t flags, Reader& r)
{
    const PlusObject* font = Get(flags & 0xFF, Kind::Font);
    const std::uint32_t brush = r.U32(0), options = r.U32(4);
    const std::size_t count = r.U32(12);
    // Only glyphs given as characters can be drawn without the font's glyph table.
    if (!font || !r.ok || !(options & 1) || count == 0 || count > kMaxTextLength || !r.Has(16, count * 10))
        return;
    const double em
        = font->unit == 0 ? font->em : font->em * UnitPixels(font->unit, dpiY) / std::abs(Page().m22());
    if (!Finite(em) || em <= 0)
        return;
    QFont face = font->font;
    face.setPixelSize(100);
    const double k = em / 100;
    const QFontMetricsF metrics(face);
    // The positions follow the 2-byte characters: for 5 characters they begin at 16 + 10 = 26.
    // With option 4 there is one starting point and the font's own advances place the rest.
    const QPolygonF positions = Points(r, 16 + count * 2, (options & 4) ? 1 : count, 0);
    if (!r.ok || positions.isEmpty())
        return;
    QPainterPath glyphs;
    double advance = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const QString glyph(QChar(r.U16(16 + i * 2)));
        const QPointF at
            = (options & 4) ? positions[0] + QPointF(advance, 0) : positions[static_cast<qsizetype>(i)];
        // Each glyph is laid out at the origin, then scaled by k and moved to its position.
        glyphs.addPath(QTransform(k, 0, 0, k, at.x(), at.y()).map([&] {
            QPainterPath one;
            one.addText(0, 0, face, glyph);
            return one;
        }()));
        advance += metrics.horizontalAdvance(glyph) * k;
    }
    Fill(glyphs, flags, brush);
}

void EmfPlus::State::Ellipse(std::uint16_t type, std::uint16_t flags, Reader& r)
{
    const bool compressed = flags & kCompressed;
    const bool fill = type == kFillEllipse || type == kFillPie;
    const bool angles = type == kFillPie || type == kDrawPie || type == kDrawArc;
    // A fill has a 4-byte brush in front, and pies and arcs have two 4-byte angles before the box.
    // So the box is at 12 for a filled pie, 8 for an outlined pie or an arc, 4 for a filled
    // ellipse and 0 for an outlined one.
    const std::size_t at = (fill ? 4 : 0) + (angles ? 8 : 0);
    const QRectF box = Rect(r, at, compressed);
    const double start = angles ? r.F32(fill ? 4 : 0) : 0, sweep = angles ? r.F32(fill ? 8 : 4) : 360;
    if (!r.ok || !Finite(start) || !Finite(sweep))
        return;
    QPainterPath shape;
    if (!angles) {
        shape.addEllipse(box);
    } else { // angles clockwise on the page, in degrees
        // A pie starts at its centre, so arcTo adds the first straight side. An arc must first
        // move to its own start, or arcTo would join it to the origin with a line.
        if (type != kDrawArc)
            shape.moveTo(box.center());
        else
            shape.arcMoveTo(box, -start);
        // Qt counts angles counter-clockwise, hence the signs: a start of 0 with a sweep of 90
        // runs from the right-hand side down to the bottom. More than a full turn adds nothing.
        shape.arcTo(box, -start, -std::clamp(sweep, -360.0, 360.0));
        if (type != kDrawArc)
            shape.closeSubpath();
    }
    if (fill)
        Fill(shape, flags, r.U32(0));
    else
        Stroke(shape, flags & 0xFF);
}

// True means that the record's type belongs here, even if its data was refused and nothing
// changed. False tells Record to go on to the drawing types.
bool EmfPlus::State::Setting(std::uint16_t type, std::uint16_t flags, Reader& r)
{
    switch (type) {
    case kSetWorldTransform:
    case kMultiplyWorldTransform: {
        bool ok = r.ok;
        const QTransform m = ReadMatrix(r, 0, ok);
        if (ok && r.ok) {
            if (type == kSetWorldTransform)
                world = m;
            else
                Transform(m, flags);
        }
        return true;
    }
    case kResetWorldTransform:
        world = QTransform();
        return true;
    case kTranslateWorldTransform:
        Transform(QTransform::fromTranslate(r.F32(0), r.F32(4)), flags);
        return true;
    case kScaleWorldTransform:
        Transform(QTransform::fromScale(r.F32(0), r.F32(4)), flags);
        return true;
    case kRotateWorldTransform:
        if (Finite(r.F32(0)))
            Transform(QTransform().rotate(r.F32(0)), flags);
        return true;
    case kSetPageTransform:
        // The scale must be above 0 because Text and DriverText divide by the page's vertical
        // scale. Unit and scale change together or not at all.
        if (Finite(r.F32(0)) && r.F32(0) > 0 && r.ok) {
            pageUnit = flags & 0xFF;
            pageScale = r.F32(0);
        }
        return true;
    case kSave:
    case kBeginContainerNoParams:
        Push(r.U32(0));
        return true;
    case kBeginContainer: { // destination and source rectangles, then the stack index
        const QRectF destination = Rect(r, 0, false), source = Rect(r, 16, false);
        // Saved before the container's mapping is applied, and also when the rectangles are
        // unusable, so that the matching end record finds its entry.
        Push(r.U32(32));
        if (r.ok && source.width() != 0 && source.height() != 0 && !destination.isNull()) {
            // Moves the source to the origin, scales it and moves it to the destination. A source
            // of 100 by 100 at (0, 0) shown in 50 by 50 at (10, 10) takes x = 100 to 60. Applied
            // with flags 0, it acts before the outer world transform.
            QTransform map = QTransform::fromTranslate(-source.x(), -source.y());
            map *= QTransform::fromScale(
                destination.width() / source.width(), destination.height() / source.height());
            map *= QTransform::fromTranslate(destination.x(), destination.y());
            Transform(map, 0);
        }
        return true;
    }
    case kRestore:
    case kEndContainer:
        Pop(r.U32(0));
        return true;
    case kResetClip:
        clip.reset();
        return true;
    case kSetClipRect: {
        QPainterPath box;
        // Negative sizes are turned round so that the outline is a proper box.
        box.addRect(Rect(r, 0, false).normalized());
        if (r.ok)
            Combine(box, (flags >> 8) & 0x0F);
        return true;
    }
    case kSetClipPath:
    case kSetClipRegion:
        if (const PlusObject* o = Get(flags & 0xFF, type == kSetClipPath ? Kind::Path : Kind::Region))
            Combine(o->path, (flags >> 8) & 0x0F);
        return true;
    case kOffsetClip: {
        const QTransform t = ToTarget();
        // The difference of two mapped points drops the translation, leaving the offset as a pure
        // direction in target coordinates, where the clip is kept.
        const QPointF by = t.map(QPointF(r.F32(0), r.F32(4))) - t.map(QPointF(0, 0));
        // With no clip set there is nothing to move. Cutting to the frame keeps the moved outline
        // within the target.
        if (clip && r.ok && Finite(by.x()) && Finite(by.y()))
            clip = clip->translated(by).intersected(dc.Frame());
        return true;
    }
    default:
        return false;
    }
}

void EmfPlus::State::Record(std::uint16_t type, std::uint16_t flags, Reader& r)
{
    const bool compressed = flags & kCompressed;
    const std::size_t rectSize = compressed ? 8 : 16;
    // State changes are tried first, so the switch below deals with the header, object definitions
    // and drawing.
    if (Setting(type, flags, r))
        return;
    switch (type) {
    case kHeader:
        header = true;
        // A resolution of 0 would shrink inches and millimetres to nothing, so values outside 1 to
        // 99999 leave the default.
        if (r.U32(8) > 0 && r.U32(8) < 100000)
            dpiX = r.U32(8);
        if (r.U32(12) > 0 && r.U32(12) < 100000)
            dpiY = r.U32(12);
        return;
    case kObject:
        DefineObject(flags, r);
        return;
    case kClear:
        Paint([&](QPainter& p) {
            // The frame is mapped through the outer transform by hand, so the painter's transform
            // must be reset or it would be applied as well. The clip set by Paint still holds.
            p.resetTransform();
            p.fillPath(dc.Outer().map(dc.Frame()), Argb(r.U32(0)));
        });
        return;
    case kFillRects:
    case kDrawRects: {
        // Fills have a brush before the count: count at 4 and rectangles at 8, against 0 and 4 for
        // outlines.
        const std::size_t at = type == kFillRects ? 8 : 4;
        const std::size_t count = r.U32(at - 4);
        // Dividing the size first bounds the count, so that the product in the second test cannot
        // overflow.
        if (!r.ok || count > r.size / rectSize || !r.Has(at, count * rectSize))
            return;
        QPainterPath shape;
        for (std::size_t i = 0; i < count; ++i)
            shape.addRect(Rect(r, at + i * rectSize, compressed));
        if (type == kFillRects)
            Fill(shape, flags, r.U32(0));
        else
            Stroke(shape, flags & 0xFF);
        return;
    }
    case kFillPolygon:
    case kDrawLines:
    case kDrawBeziers: {
        const std::size_t at = type == kFillPolygon ? 8 : 4;
        const QPolygonF points = Points(r, at, r.U32(at - 4), flags);
        if (!r.ok || points.size() < 2)
            return;
        QPainterPath shape;
        if (type == kDrawBeziers) {
            shape.moveTo(points[0]);
            // The first point starts the chain and each curve takes three more: 7 points make two
            // curves. Points left over are ignored.
            for (qsizetype i = 1; i + 2 < points.size(); i += 3)
                shape.cubicTo(points[i], points[i + 1], points[i + 2]);
        } else {
            shape.addPolygon(points);
            // Outlines stay open unless the flag closes them; a polygon to be filled is closed in
            // any case.
            if (type == kFillPolygon || (flags & kClosed))
                shape.closeSubpath();
        }
        if (type == kFillPolygon)
            Fill(shape, flags, r.U32(0));
        else
            Stroke(shape, flags & 0xFF);
        return;
    }
    case kFillClosedCurve:
    case kDrawClosedCurve:
    case kDrawCurve: {
        // Fill: brush, tension, count; closed outline: tension, count; open: tension, offset,
        // segments, count.
        const std::size_t countAt = type == kFillClosedCurve ? 8 : (type == kDrawClosedCurve ? 4 : 12);
        const double tension = r.F32(type == kFillClosedCurve ? 4 : 0);
        const QPolygonF points = Points(r, countAt + 4, r.U32(countAt), flags);
        if (!r.ok)
            return;
        // Fewer than two points give an empty path.
        const QPainterPath shape = Curve(points, tension, type != kDrawCurve);
        if (type == kFillClosedCurve)
            Fill(shape, flags, r.U32(0));
        else
            Stroke(shape, flags & 0xFF);
        return;
    }
    case kFillEllipse:
    case kDrawEllipse:
    case kFillPie:
    case kDrawPie:
    case kDrawArc:
        Ellipse(type, flags, r);
        return;
    case kFillPath:
    case kFillRegion:
        if (const PlusObject* o = Get(flags & 0xFF, type == kFillPath ? Kind::Path : Kind::Region))
            Fill(o->path, flags, r.U32(0));
        return;
    case kDrawPath:
        // The flags name the path here, so the pen id comes from the data. The other outline
        // records have no object to name and carry the pen in the flags.
        if (const PlusObject* o = Get(flags & 0xFF, Kind::Path))
            Stroke(o->path, r.U32(0));
        return;
    case kDrawImage:
    case kDrawImagePoints:
        Image(flags, r, type == kDrawImagePoints);
        return;
    case kDrawString:
        Text(flags, r);
        return;
    case kDrawDriverString:
        DriverText(flags, r);
        return;
    default:
        return; // rendering hints, comments, multi-format sections and the rest draw nothing here
    }
}

EmfPlus::EmfPlus(Dc& dc, const QTransform& deviceToTarget)
    : d(new State(dc, deviceToTarget))
{
}

EmfPlus::~EmfPlus() = default;

// Turns true at the first header record and stays so for the life of this object.
bool EmfPlus::Active() const
{
    return d->header;
}

// True only while the last record played was a kGetDc; the next record of another type ends it.
bool EmfPlus::PlainRecordsDraw() const
{
    return d->getDc;
}

// Plays the records of one comment in turn. State carries over to the next call, so a drawing may
// be spread over many comments.
void EmfPlus::Play(const std::uint8_t* data, std::size_t size)
{
    for (std::size_t pos = 0; pos + 12 <= size;) {
        Reader head { data + pos, size - pos };
        const std::uint16_t type = head.U16(0), flags = head.U16(2);
        const std::size_t length = head.U32(4), dataSize = head.U32(8);
        // The tests build on each other: a length of at least 12 keeps the subtraction from
        // wrapping and makes the loop move on with each record. Records already played stay in
        // effect.
        if (length < 12 || length > size - pos || dataSize > length - 12)
            break; // a damaged record: the rest of the comment cannot be found
        d->getDc = type == kGetDc;
        // Nothing is played before the header, as objects and drawing without it have no known
        // file around them.
        if (d->header || type == kHeader) {
            // The reader ends at the data size, while the step below uses the full length, so
            // padding is passed over unread. With a length of 28 and 14 bytes of data, 2 bytes are
            // skipped after the 12-byte head and the data.
            Reader r { data + pos + 12, dataSize };
            d->Record(type, flags, r);
        }
        pos += length;
    }
}

} // namespace plat::metafile
