// The drawing state both metafile players share: objects, pens, brushes, fonts, the mapping from
// logical units to the target, clipping, paths and bitmaps.
#pragma once

#include <QBrush>
#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QTransform>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

namespace plat::metafile {

// Bounds-checked little-endian reads from one record: a read past the end gives 0 and clears ok.
struct Reader {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    bool ok = true;

    bool Has(std::size_t offset, std::size_t count) const { return offset <= size && count <= size - offset; }
    std::uint8_t U8(std::size_t offset);
    std::uint16_t U16(std::size_t offset);
    std::int16_t S16(std::size_t offset) { return static_cast<std::int16_t>(U16(offset)); }
    std::uint32_t U32(std::size_t offset);
    std::int32_t S32(std::size_t offset) { return static_cast<std::int32_t>(U32(offset)); }
    float F32(std::size_t offset);
};

QColor ColorRef(std::uint32_t value);

// Limits both players keep.
constexpr std::int64_t kMaxImagePixels = std::int64_t { 4096 } * 4096; // as for decoded pictures
constexpr int kMaxClipElements = 4096; // each clip operation costs in the outline's size
constexpr std::size_t kMaxSavedStates = 1024;

// A number a record may carry into the geometry: finite and far from overflowing it.
inline bool Finite(double v)
{
    return std::isfinite(v) && std::abs(v) < 1e9;
}

// A 2x3 matrix of six floats; a number that is not Finite clears ok.
QTransform ReadMatrix(Reader& r, std::size_t at, bool& ok);

// How a region goes with the clip so far (in the order EMF+ numbers them).
enum class ClipCombine { Replace, Intersect, Union, Xor, Exclude, Complement };
// frame, when given, cuts what the operation could put outside the clip so far.
QPainterPath CombineClip(
    const QPainterPath& current, const QPainterPath& region, ClipCombine how, const QPainterPath* frame);

// A device-independent bitmap: header, colour table and pixels; null when damaged or too large.
QImage DecodeDib(const std::uint8_t* info, std::size_t infoSize, const std::uint8_t* bits,
    std::size_t bitsSize, bool paletteIndices);
// The same with the pixels right after the header and colour table.
QImage DecodePackedDib(const std::uint8_t* data, std::size_t size, bool paletteIndices);

struct FontSpec {
    int height = 0; // logical units; negative: character height, positive: cell height
    int weight = 400;
    bool italic = false, underline = false, strikeOut = false;
    int escapement = 0; // tenths of a degree, counter-clockwise
    QString face;
};

enum class ObjectKind { Empty, Pen, Brush, Font, Other };

struct Object {
    ObjectKind kind = ObjectKind::Empty;
    QPen pen;
    QBrush brush;
    FontSpec font;
};

struct DcState {
    QPen pen { QColor(Qt::black), 0 };
    QBrush brush { Qt::white };
    FontSpec font;
    QColor textColor { Qt::black };
    QColor bkColor { Qt::white };
    bool opaqueBk = true;
    int textAlign = 0;
    Qt::FillRule fillRule = Qt::OddEvenFill;
    bool clockwiseArcs = false;
    int mapMode = 1;
    QPointF windowOrg, viewportOrg;
    QSizeF windowExt { 1, 1 }, viewportExt { 1, 1 };
    QTransform world;
    QPainterPath clip; // in target coordinates
    QPointF current; // logical
};

enum class ArcKind { Arc, ArcTo, Chord, Pie };

class Dc {
public:
    // deviceToTarget maps the metafile's device units onto the target rectangle.
    Dc(QPainter& surface, const QTransform& toTarget, const QRectF& target, bool enhancedFile);
    ~Dc();
    Dc(const Dc&) = delete;
    Dc& operator=(const Dc&) = delete;

    DcState s;
    bool enhanced;
    double devicePixelsPerMm = 96 / 25.4;

    // Objects: the table has a fixed size; an index outside it or a free slot is ignored.
    void SetTableSize(std::size_t count);
    void Create(std::size_t index, const Object& object);
    int CreateInFreeSlot(const Object& object); // the Windows-metafile rule: lowest free slot
    void Select(std::size_t index);
    void SelectStock(std::uint32_t stock);
    void Delete(std::size_t index);
    QPen MakePen(std::uint32_t style, double width, QColor color) const;
    static QBrush MakeBrush(std::uint32_t style, QColor color, std::uint32_t hatch);

    // Mapping.
    QTransform Page() const;
    QTransform ToTarget() const; // logical to target
    void Save();
    void Restore(int which);

    // Drawing in logical coordinates.
    // fromCurrent: the shape goes on from the current position (the "to" records), so inside a path
    // bracket it continues the figure rather than starting one.
    void Shape(QPainterPath path, bool fill, bool stroke, bool fromCurrent = false);
    void Polyline(const QPolygonF& points, bool fromCurrent = false);
    void Polygon(const QPolygonF& points);
    void LineTo(QPointF to);
    void MoveTo(QPointF to);
    void Rectangle(const QRectF& box);
    void RoundRect(const QRectF& box, QSizeF corner);
    void Ellipse(const QRectF& box);
    void Arc(ArcKind kind, const QRectF& box, QPointF start, QPointF end);
    void Text(QPointF at, const QString& text, const std::vector<double>& dx, std::uint32_t options,
        const QRectF& rect);
    void Bitmap(const QRectF& destination, const QRectF& source, const QImage& image, std::uint32_t rop);
    void PatBlt(const QRectF& box, std::uint32_t rop);

    // Paths.
    void BeginPath();
    void EndPath() { inPath = false; }
    void CloseFigure();
    void AbortPath();
    void DrawPath(bool fill, bool stroke);
    void ClipToPath(int mode);

    // Clipping.
    void IntersectClip(const QRectF& logical);
    void ExcludeClip(const QRectF& logical);
    void ClipRegion(const QPainterPath& device, int mode);

    // For the EMF+ records, which keep a state of their own and draw through the same painter.
    QPainter& Painter() { return painter; }
    const QTransform& Outer() const { return outer; }
    const QPainterPath& Frame() const { return frame; }
    QPen Bounded(QPen pen, const QPainterPath& shape) const; // in the painter's present transform
    // Drawing in the painter's present transform; shapes far larger than the target are cut to it.
    void Stroke(const QPainterPath& shape, const QPen& pen); // with the pen bounded
    void Fill(const QPainterPath& shape, const QBrush& brush);

private:
    QPainter& painter;
    QTransform outer, deviceToTarget;
    QPainterPath frame; // the target rectangle: nothing is drawn outside it
    bool outerClipped = false;
    QPainterPath outerClip;
    // Where anything drawn can show, in device pixels: the target within the clip the painter came
    // with and within the surface (a picture drawn far larger than the surface shows a small part).
    QRectF shown;
    std::size_t tableSize = 0;
    std::vector<Object> objects;
    std::set<std::size_t> freeSlots; // empty slots below objects.size()
    std::vector<DcState> saved;
    bool inPath = false;
    QPainterPath path; // target coordinates
    void ApplyClip();
    void SetClip(const QPainterPath& clip);
    void Use(const QTransform& logical);
    bool Huge(const QPainterPath& shape) const;
    // Strokes in the painter's present transform, a pen far wider than the target by its outline
    // cut to what shows.
    void StrokeShown(const QPainterPath& shape, const QPen& pen);
    void FillCut(const QPainterPath& device, Qt::FillRule rule, QBrush brush);
};

// The EMF+ records an enhanced metafile carries in its comments. Once an EMF+ header is read they
// draw, and the plain records only where an EMF+ GetDC record hands the drawing to them.
class EmfPlus {
public:
    EmfPlus(Dc& dc, const QTransform& deviceToTarget);
    ~EmfPlus();
    EmfPlus(const EmfPlus&) = delete;
    EmfPlus& operator=(const EmfPlus&) = delete;

    // The records of one comment, after its "EMF+" identifier.
    void Play(const std::uint8_t* data, std::size_t size);
    bool Active() const; // an EMF+ header was read
    bool PlainRecordsDraw() const; // the last EMF+ record was a GetDC

private:
    struct State;
    std::unique_ptr<State> d;
};

void PlayWmf(QPainter& painter, const QByteArray& bytes, const QRectF& target);
void PlayEmf(QPainter& painter, const QByteArray& bytes, const QRectF& target);
bool ReadWmfInfo(const QByteArray& bytes, QRectF& box, int& unitsPerInch);
bool ReadEmfInfo(const QByteArray& bytes, QRectF& frame, QRectF& deviceFrame);

} // namespace plat::metafile
