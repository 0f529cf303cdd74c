// Pen strokes drawn again from the coverage Qt's rasterizer gave the same outline on the same
// device. Building a stroke's outline and filling it anti-aliased is most of what a face's frame
// costs, and a control draws the same frame at the same place on every repaint. The coverage is
// taken by filling the outline on a scratch image of the target's size under the target's device
// transform, so it is the rasterizer's own; it is blended back with the raster engine's solid-colour
// arithmetic, so the pixels are the ones the fill would give.
#include "platform/gdiplus/GpObjects.h"

#include <QPaintEngine>
#include <QPainter>
#include <QRgba64>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace plat {

namespace {

struct TPathPoint {
    double x = 0, y = 0;
    int type = 0;
};

// Everything the covered pixels depend on; the colour is not part of it.
struct TStrokeKey {
    std::vector<TPathPoint> points; // kept by a cache entry only
    double width = 0;
    int dash = 0, startCap = 0, endCap = 0, fillRule = 0;
    double matrix[9] = {};
    int hints = 0;
    QSize device;
    std::uint64_t hash = 0;

    // Same settings; the path is compared apart.
    bool SameSettings(const TStrokeKey& o) const
    {
        return hash == o.hash && width == o.width && dash == o.dash && startCap == o.startCap
            && endCap == o.endCap && fillRule == o.fillRule && hints == o.hints && device == o.device
            && std::equal(std::begin(matrix), std::end(matrix), std::begin(o.matrix));
    }
    bool SamePath(const QPainterPath& path) const
    {
        if (points.size() != static_cast<std::size_t>(path.elementCount()))
            return false;
        for (std::size_t i = 0; i < points.size(); ++i) {
            const QPainterPath::Element e = path.elementAt(static_cast<int>(i));
            if (e.x != points[i].x || e.y != points[i].y || static_cast<int>(e.type) != points[i].type)
                return false;
        }
        return true;
    }
};

struct TCovered {
    int x = 0, y = 0;
    unsigned value = 0; // 1..255
};

struct TStrokeEntry {
    TStrokeKey key;
    std::vector<TCovered> pixels;
    QRect box; // of the pixels
    std::uint64_t lastUse = 0;
    // The colour last drawn and, per pixel, its share at the pixel's coverage: a frame is
    // redrawn in the same colour far more often than not.
    std::uint32_t shadedColor = 0;
    std::vector<std::uint32_t> shaded;
};

constexpr std::size_t kEntries = 64;
// A stroke covering more is drawn the usual way rather than kept.
constexpr std::size_t kMostPixels = 8192;

struct TStrokeCache {
    std::vector<TStrokeEntry> entries;
    std::uint64_t clock = 0;
};

TStrokeCache& Cache()
{
    // Painting on images happens on worker threads too; each keeps its own.
    thread_local TStrokeCache cache;
    return cache;
}

void Mix(std::uint64_t& h, std::uint64_t v)
{
    h ^= v + 0x9E3779B97F4A7C15ULL + (h << 6) + (h >> 2);
}

void MixDouble(std::uint64_t& h, double d)
{
    std::uint64_t bits = 0;
    d = d == 0 ? 0.0 : d; // -0 and +0 compare equal
    std::memcpy(&bits, &d, sizeof bits);
    Mix(h, bits);
}

// The key without its copy of the path.
TStrokeKey KeyOf(const QPainter& p, const QPainterPath& path, const GpPen& pen, double width, QSize device)
{
    TStrokeKey k;
    const QTransform t = p.deviceTransform();
    const double m[9] = { t.m11(), t.m12(), t.m13(), t.m21(), t.m22(), t.m23(), t.m31(), t.m32(), t.m33() };
    std::copy(std::begin(m), std::end(m), std::begin(k.matrix));
    k.width = width;
    k.dash = static_cast<int>(pen.dashStyle);
    k.startCap = pen.startCap;
    k.endCap = pen.endCap;
    k.fillRule = static_cast<int>(path.fillRule());
    k.hints = static_cast<int>(p.renderHints());
    k.device = device;
    std::uint64_t h = 0;
    const int count = path.elementCount();
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        MixDouble(h, e.x);
        MixDouble(h, e.y);
        Mix(h, static_cast<std::uint64_t>(e.type));
    }
    for (double v : k.matrix)
        MixDouble(h, v);
    MixDouble(h, width);
    Mix(h, static_cast<std::uint64_t>(k.dash) << 32 | static_cast<std::uint32_t>(k.startCap));
    Mix(h, static_cast<std::uint64_t>(k.endCap) << 32 | static_cast<std::uint32_t>(k.hints));
    Mix(h, static_cast<std::uint64_t>(k.fillRule));
    Mix(h, static_cast<std::uint64_t>(device.width()) << 32 | static_cast<std::uint32_t>(device.height()));
    k.hash = h;
    return k;
}

void KeepPath(TStrokeKey& k, const QPainterPath& path)
{
    const int count = path.elementCount();
    k.points.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        k.points.push_back({ e.x, e.y, static_cast<int>(e.type) });
    }
}

// The pixels the outline covers, filled in opaque white on a cleared scratch image: each channel
// then holds the coverage.
bool Capture(const QPainter& p, const QPainterPath& outline, QSize device, TStrokeEntry& entry)
{
    const QTransform t = p.deviceTransform();
    const QRect box = t.mapRect(outline.controlPointRect()).toAlignedRect().adjusted(-2, -2, 2, 2)
        & QRect(QPoint(0, 0), device);
    if (box.isEmpty())
        return true;
    if (static_cast<std::size_t>(box.width()) * static_cast<std::size_t>(box.height()) > 64 * kMostPixels)
        return false;
    QImage& scratch = ReplayScratch(device);
    if (scratch.isNull())
        return false;
    scratch.setDevicePixelRatio(1);
    for (int y = box.top(); y <= box.bottom(); ++y)
        std::memset(scratch.scanLine(y) + box.left() * 4, 0, static_cast<std::size_t>(box.width()) * 4);
    QPainter m(&scratch);
    m.setRenderHints(p.renderHints());
    m.setTransform(t);
    m.fillPath(outline, Qt::white);
    m.end();
    std::vector<TCovered>& pixels = entry.pixels;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(scratch.constScanLine(y));
        for (int x = box.left(); x <= box.right(); ++x)
            if (const unsigned v = qAlpha(line[x]); v != 0) {
                pixels.push_back({ x, y, v });
                entry.box |= QRect(x, y, 1, 1);
            }
        if (pixels.size() > kMostPixels)
            return false;
    }
    return true;
}

// The raster engine's product of a premultiplied pixel and an 8-bit factor, all four channels at
// once: (c * a + (c * a >> 8) + 0x80) >> 8 each.
std::uint32_t ByteMul(std::uint32_t x, std::uint32_t a)
{
    constexpr std::uint64_t kLanes = 0x00FF00FF00FF00FFULL;
    std::uint64_t t = ((std::uint64_t { x } | (std::uint64_t { x } << 24)) & kLanes) * a;
    t = ((t + ((t >> 8) & kLanes) + 0x0080008000800080ULL) >> 8) & kLanes;
    return static_cast<std::uint32_t>(t) | static_cast<std::uint32_t>(t >> 24);
}

void Blend(QImage& image, TStrokeEntry& entry, std::uint32_t color)
{
    const std::vector<TCovered>& pixels = entry.pixels;
    if (entry.shaded.size() != pixels.size() || entry.shadedColor != color) {
        entry.shaded.resize(pixels.size());
        for (std::size_t i = 0; i < pixels.size(); ++i)
            entry.shaded[i] = ByteMul(color, pixels[i].value);
        entry.shadedColor = color;
    }
    // Written where the active painter writes: through the shared bits, never detaching them.
    auto* bits = const_cast<uchar*>(image.constBits());
    const qsizetype stride = image.bytesPerLine();
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const TCovered& c = pixels[i];
        auto* px = reinterpret_cast<std::uint32_t*>(bits + c.y * stride) + c.x;
        const std::uint32_t s = entry.shaded[i];
        if (const unsigned a = qAlpha(s); a == 255)
            *px = s;
        else
            *px = s + ByteMul(*px, 255 - a);
    }
}

} // namespace

QImage& ReplayScratch(QSize size)
{
    thread_local QImage scratch;
    if (scratch.size() != size)
        scratch = QImage(size, QImage::Format_ARGB32_Premultiplied);
    return scratch;
}

QImage* ReplayTarget(QPainter& p)
{
    QPaintEngine* engine = p.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || p.opacity() != 1.0
        || p.compositionMode() != QPainter::CompositionMode_SourceOver)
        return nullptr;
    QPaintDevice* device = engine->paintDevice();
    if (!device || device->devType() != QInternal::Image)
        return nullptr;
    auto* image = static_cast<QImage*>(device);
    if (image->format() != QImage::Format_ARGB32_Premultiplied && image->format() != QImage::Format_RGB32)
        return nullptr;
    return image;
}

bool InsideSystemClip(QPainter& p, const QRect& box)
{
    const QRegion clip = p.paintEngine()->systemClip();
    return clip.isEmpty() || box.isEmpty() || clip.intersected(box) == QRegion(box);
}

bool ReplayStroke(QPainter* p, const QPainterPath& path, const GpPen& pen, double width, double pixel,
    const GpPaintScope* scope)
{
    if (!pen.brush || pen.brush->type != gdip::BrushTypeSolidColor)
        return false;
    QImage* image = path.isEmpty() ? nullptr : ReplayTarget(*p);
    if (!image || (p->hasClipping() && !scope))
        return false;
    TStrokeCache& cache = Cache();
    TStrokeKey key = KeyOf(*p, path, pen, width, image->size());
    auto found = std::find_if(cache.entries.begin(), cache.entries.end(),
        [&](const TStrokeEntry& e) { return e.key.SameSettings(key) && e.key.SamePath(path); });
    if (found == cache.entries.end()) {
        TStrokeEntry entry;
        if (!Capture(*p, StrokeOutline(path, pen, width, pixel), image->size(), entry))
            return false;
        KeepPath(key, path);
        entry.key = std::move(key);
        if (cache.entries.size() < kEntries) {
            cache.entries.push_back(std::move(entry));
            found = cache.entries.end() - 1;
        } else {
            found = std::min_element(cache.entries.begin(), cache.entries.end(),
                [](const TStrokeEntry& a, const TStrokeEntry& b) { return a.lastUse < b.lastUse; });
            *found = std::move(entry);
        }
    }
    found->lastUse = ++cache.clock;
    // Kept or not, the stroke is drawn the usual way when a clip would cut it.
    if (!InsideSystemClip(*p, found->box) || (p->hasClipping() && !scope->ClipCovers(found->box)))
        return false;
    const GpSolidFill& solid = static_cast<const GpSolidFill&>(*pen.brush);
    Blend(*image, *found, ToQColor(solid.color).rgba64().premultiplied().toArgb32());
    return true;
}

} // namespace plat
