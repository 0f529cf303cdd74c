// Gradient fills drawn again from the pixels the same fill gave before. A face paints the same
// gradients into the same rectangles on every repaint, and a radial gradient cut to a rectangle
// costs an intersection of curved paths and a square root per pixel each time. What a fill writes
// is a function of the shape, the brush and the painter's transform and hints alone as long as
// every pixel it touches becomes opaque: source-over then replaces the pixel, whatever was there.
// Such fills are taken once on a scratch image by the very fill the target would get and copied
// back afterwards; fills that blend (translucent colours, smoothed edges) are left to the painter.
#include "platform/gdiplus/GpObjects.h"

#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace plat {

namespace {

// A key is the list of numbers everything the pixels depend on comes down to.
struct TFillKey {
    std::vector<double> words;
    std::uint64_t hash = 0;

    void Add(double v) { words.push_back(v == 0 ? 0.0 : v); } // -0 and +0 give the same pixels
    void Add(const QTransform& t)
    {
        for (double v : { t.m11(), t.m12(), t.m13(), t.m21(), t.m22(), t.m23(), t.m31(), t.m32(), t.m33() })
            Add(v);
    }
    void Add(const QPointF& p)
    {
        Add(p.x());
        Add(p.y());
    }
    void Add(const QRectF& r)
    {
        Add(r.topLeft());
        Add(r.bottomRight());
    }
    template <typename T> void AddAll(const std::vector<T>& values)
    {
        Add(static_cast<double>(values.size()));
        for (const T& v : values)
            Add(static_cast<double>(v));
    }
    void Finish()
    {
        std::uint64_t h = 0xCBF29CE484222325ULL;
        for (double v : words) {
            std::uint64_t bits = 0;
            std::memcpy(&bits, &v, sizeof bits);
            h = (h ^ bits) * 0x100000001B3ULL;
            h ^= h >> 29;
        }
        hash = h;
    }
    bool operator==(const TFillKey& o) const { return hash == o.hash && words == o.words; }
};

void AddLinear(TFillKey& k, const GpLineGradient& b)
{
    k.Add(b.rect);
    k.Add(b.colors[0]);
    k.Add(b.colors[1]);
    k.Add(b.unitToWorld);
    k.Add(static_cast<int>(b.wrapMode));
    k.Add(b.gamma ? 1 : 0);
    k.AddAll(b.blendFactors);
    k.AddAll(b.blendPositions);
    k.AddAll(b.presetColors);
    k.AddAll(b.presetPositions);
}

// The outline and boundary polygon are made from the path when the brush is made and never change.
void AddPathGradient(TFillKey& k, const GpPathGradient& b)
{
    k.Add(static_cast<double>(b.path.points.size()));
    for (const QPointF& p : b.path.points)
        k.Add(p);
    k.AddAll(b.path.types);
    k.Add(static_cast<int>(b.path.fillMode));
    k.Add(b.path.ellipse ? 1 : 0);
    if (b.path.ellipse)
        k.Add(*b.path.ellipse);
    k.Add(b.center);
    k.Add(b.centerColor);
    k.AddAll(b.surroundColors);
    k.Add(static_cast<int>(b.wrapMode));
    k.Add(b.gamma ? 1 : 0);
    k.AddAll(b.presetColors);
    k.AddAll(b.presetPositions);
    k.Add(b.transform);
}

// The key of a fill, made in a buffer the thread keeps so that looking one up allocates nothing.
const TFillKey& KeyOf(
    const QPainter& p, const QPainterPath& shape, const GpBrush& brush, bool antialias, const QImage& target)
{
    const QSize device = target.size();
    thread_local TFillKey k;
    k.words.clear();
    k.Add(p.worldTransform());
    k.Add(p.deviceTransform());
    k.Add(static_cast<int>(p.renderHints()));
    k.Add(antialias ? 1 : 0);
    k.Add(device.width());
    k.Add(device.height());
    k.Add(static_cast<int>(target.format()));
    k.Add(static_cast<int>(shape.fillRule()));
    const int count = shape.elementCount();
    k.Add(count);
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element e = shape.elementAt(i);
        k.Add(e.x);
        k.Add(e.y);
        k.Add(static_cast<int>(e.type));
    }
    k.Add(brush.type);
    if (brush.type == gdip::BrushTypeLinearGradient)
        AddLinear(k, static_cast<const GpLineGradient&>(brush));
    else
        AddPathGradient(k, static_cast<const GpPathGradient&>(brush));
    k.Finish();
    return k;
}

// A row's run of written pixels; its colours start at offset in the entry's pixels.
struct TRun {
    int y = 0, x = 0, length = 0;
    std::size_t offset = 0;
};

enum class TFillState { Seen, Kept, Refused };

struct TFillEntry {
    TFillKey key;
    TFillState state = TFillState::Seen;
    std::vector<TRun> runs;
    std::vector<std::uint32_t> pixels;
    QRect box;
    std::uint64_t lastUse = 0;
};

struct TFillCache {
    std::vector<TFillEntry> entries;
    std::uint64_t clock = 0;
    std::size_t bytes = 0; // of the kept pixels
    std::uint64_t copied = 0; // fills drawn from kept pixels
};

TFillCache& Cache()
{
    // Painting on images happens on worker threads too; each keeps its own.
    thread_local TFillCache cache;
    return cache;
}

// The box the fill may write, in device pixels, inside the device.
QRect BoxOf(const QPainter& p, const QPainterPath& shape, QSize device)
{
    return p.deviceTransform().mapRect(shape.controlPointRect()).toAlignedRect().adjusted(-2, -2, 2, 2)
        & QRect(QPoint(0, 0), device);
}

// The fill as the target would get it, on a cleared scratch image of the target's size: a pixel
// it writes becomes opaque, one it leaves stays clear. False when a pixel came out translucent.
bool Capture(const QPainter& p, const QPainterPath& shape, const GpBrush& brush, bool antialias,
    const QImage& target, TFillEntry& entry)
{
    const QRect box = BoxOf(p, shape, target.size());
    if (box.isEmpty())
        return false;
    if (static_cast<std::size_t>(box.width()) * static_cast<std::size_t>(box.height()) > kMostFillPixels)
        return false;
    QImage& scratch = ReplayScratch(target.size());
    if (scratch.isNull())
        return false;
    // The device transform is world, then the offset of a child painted through its parent's
    // painter, then the device's pixel ratio. The scratch painter takes the same ratio and the
    // offset into its world transform, so the fill lands on the very pixels, drawn the same way.
    const qreal ratio = target.devicePixelRatio();
    scratch.setDevicePixelRatio(ratio);
    for (int y = box.top(); y <= box.bottom(); ++y)
        std::memset(scratch.scanLine(y) + box.left() * 4, 0, static_cast<std::size_t>(box.width()) * 4);
    {
        QPainter m(&scratch);
        m.setRenderHints(p.renderHints());
        m.setWorldTransform(p.deviceTransform() * QTransform::fromScale(1 / ratio, 1 / ratio));
        FillShape(&m, shape, brush, antialias);
    }
    for (int y = box.top(); y <= box.bottom(); ++y) {
        const auto* line = reinterpret_cast<const std::uint32_t*>(scratch.constScanLine(y));
        for (int x = box.left(); x <= box.right();) {
            if (qAlpha(line[x]) == 0) {
                ++x;
                continue;
            }
            TRun run { y, x, 0, entry.pixels.size() };
            for (; x <= box.right() && qAlpha(line[x]) != 0; ++x) {
                if (qAlpha(line[x]) != 255)
                    return false;
                entry.pixels.push_back(line[x]);
            }
            run.length = x - run.x;
            entry.box |= QRect(run.x, y, run.length, 1);
            entry.runs.push_back(run);
        }
    }
    // A fill that wrote nothing here is not one to stand in for: keep drawing it.
    return !entry.runs.empty();
}

void Forget(TFillCache& cache, TFillEntry& entry)
{
    cache.bytes -= entry.pixels.size() * sizeof(std::uint32_t);
    entry.pixels = {};
    entry.runs = {};
}

// Room for one more entry and Bytes more pixel bytes, the least recently used going first.
void MakeRoom(TFillCache& cache, std::size_t Bytes)
{
    auto oldest = [&] {
        return std::min_element(cache.entries.begin(), cache.entries.end(),
            [](const TFillEntry& a, const TFillEntry& b) { return a.lastUse < b.lastUse; });
    };
    while (!cache.entries.empty()
        && (cache.bytes + Bytes > kMostFillBytes || cache.entries.size() >= kFillEntries)) {
        auto victim = oldest();
        Forget(cache, *victim);
        cache.entries.erase(victim);
    }
}

void Copy(QImage& image, const TFillEntry& entry)
{
    // Written where the active painter writes: through the shared bits, never detaching them.
    auto* bits = const_cast<uchar*>(image.constBits());
    const qsizetype stride = image.bytesPerLine();
    for (const TRun& run : entry.runs)
        std::memcpy(reinterpret_cast<std::uint32_t*>(bits + run.y * stride) + run.x,
            &entry.pixels[run.offset], static_cast<std::size_t>(run.length) * sizeof(std::uint32_t));
}

} // namespace

bool ReplayFill(
    QPainter* p, const QPainterPath& shape, const GpBrush& brush, bool antialias, const GpPaintScope* scope)
{
    if (brush.type != gdip::BrushTypeLinearGradient && brush.type != gdip::BrushTypePathGradient)
        return false;
    QImage* image = ReplayTarget(*p);
    if (!image || (p->hasClipping() && !scope))
        return false;
    TFillCache& cache = Cache();
    const TFillKey& key = KeyOf(*p, shape, brush, antialias, *image);
    auto found = std::find_if(
        cache.entries.begin(), cache.entries.end(), [&](const TFillEntry& e) { return e.key == key; });
    if (found == cache.entries.end()) {
        // Seen once: drawn the usual way; a fill seen again is worth taking.
        MakeRoom(cache, 0);
        cache.entries.push_back({ key, TFillState::Seen, {}, {}, {}, ++cache.clock });
        return false;
    }
    found->lastUse = ++cache.clock;
    if (found->state == TFillState::Refused)
        return false;
    if (found->state == TFillState::Seen) {
        TFillEntry taken;
        taken.key = std::move(found->key);
        cache.entries.erase(found);
        if (!Capture(*p, shape, brush, antialias, *image, taken)) {
            MakeRoom(cache, 0);
            cache.entries.push_back({ std::move(taken.key), TFillState::Refused, {}, {}, {}, ++cache.clock });
            return false;
        }
        const std::size_t bytes = taken.pixels.size() * sizeof(std::uint32_t);
        MakeRoom(cache, bytes);
        taken.state = TFillState::Kept;
        taken.lastUse = ++cache.clock;
        cache.bytes += bytes;
        cache.entries.push_back(std::move(taken));
        found = cache.entries.end() - 1;
    }
    // Kept or not, the fill is drawn the usual way when a clip would cut it.
    if (!InsideSystemClip(*p, found->box) || (p->hasClipping() && !scope->ClipCovers(found->box)))
        return false;
    Copy(*image, *found);
    ++cache.copied;
    return true;
}

std::size_t KeptFillBytes()
{
    return Cache().bytes;
}

std::uint64_t CopiedFillCount()
{
    return Cache().copied;
}

std::size_t KeptFillCount()
{
    return static_cast<std::size_t>(std::count_if(Cache().entries.begin(), Cache().entries.end(),
        [](const TFillEntry& e) { return e.state == TFillState::Kept; }));
}

} // namespace plat
