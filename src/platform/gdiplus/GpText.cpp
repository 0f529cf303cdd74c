// Text laid out in a rectangle as GDI+ lays it out: a sixth of an em of padding at each end of a
// line, word wrapping unless the format forbids it, lines that fit the height, trimming of the
// last visible line, alignments, hot-key prefixes; drawn as glyph outlines filled with a brush.
// A string in a solid colour is kept as the pixels its fill gave and copied on the next draw.
#include "platform/gdiplus/GpObjects.h"

#include "platform/canvas/TextSupport.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>

#include <array>
#include <cmath>
#include <map>
#include <mutex>
#include <tuple>

namespace plat {

namespace {

constexpr GpStatus kOk = GpStatus::Ok;
constexpr GpStatus kBad = GpStatus::InvalidParameter;

// Text is measured on a device of 96 dots per inch, whatever the screen is.
QPaintDevice* LayoutDevice()
{
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        image.setDotsPerMeterX(3780);
        image.setDotsPerMeterY(3780);
        return image;
    }();
    return &device;
}

struct Line {
    QString text;
    qsizetype start = 0; // where the line begins in the text
    bool trimmed = false;
    double width = 0;
    int underline = -1;
    QPointF origin; // top left
};

struct Layout {
    QFont font;
    double lineHeight = 0;
    double pad = 0;
    std::vector<Line> lines;
    QRectF box;
    int fitted = 0;
    std::optional<QRectF> clip;
};

QString TextOf(const WCHAR* string, int length)
{
    if (length < 0)
        return QString::fromUtf16(string);
    int n = 0;
    while (n < length && string[n])
        ++n;
    return QString::fromUtf16(string, n);
}

TEllipsis EllipsisOf(GpStringTrimming t)
{
    switch (t) {
    case GpStringTrimming::StringTrimmingEllipsisCharacter:
        return TEllipsis::End;
    case GpStringTrimming::StringTrimmingEllipsisWord:
        return TEllipsis::Word;
    case GpStringTrimming::StringTrimmingEllipsisPath:
        return TEllipsis::Path;
    default:
        return TEllipsis::None;
    }
}

// Shortens a line to the width by the format's trimming.
QString Trim(const QString& line, double width, GpStringTrimming trimming, const TTextMeasure& measure)
{
    if (trimming == GpStringTrimming::StringTrimmingNone || measure(line) <= width)
        return line;
    if (const TEllipsis e = EllipsisOf(trimming); e != TEllipsis::None)
        return Elide(line, width, e, measure);
    QString head = line;
    while (!head.isEmpty() && measure(head) > width) {
        if (trimming == GpStringTrimming::StringTrimmingWord) {
            const qsizetype blank = head.lastIndexOf(QLatin1Char(' '));
            head = blank > 0 ? head.left(blank) : head.left(head.size() - 1);
        } else {
            head.chop(1);
        }
    }
    return head;
}

// The lines of body, each paragraph wrapped at width when wrap says so; underline is the position
// of the hot key's mark in body (-1: none).
std::vector<Line> BreakLines(
    const QString& body, qsizetype underline, bool wrap, double width, const TTextMeasure& measure)
{
    std::vector<Line> all;
    qsizetype start = 0;
    for (const QString& paragraph : body.split(QLatin1Char('\n'))) {
        const QStringList pieces
            = wrap ? WrapWords(paragraph, width, measure, true) : QStringList { paragraph };
        qsizetype at = start;
        for (const QString& piece : pieces) {
            const qsizetype found = body.indexOf(piece, at);
            const qsizetype pos = found >= 0 ? found : at;
            Line line;
            line.text = piece;
            line.start = pos;
            if (underline >= pos && underline < pos + piece.size())
                line.underline = static_cast<int>(underline - pos);
            all.push_back(line);
            at = pos + piece.size();
        }
        start += paragraph.size() + 1;
    }
    return all;
}

// How many of count lines fit the height; a partly visible last line stays unless the format
// limits lines.
size_t VisibleLines(size_t count, double height, double lineHeight, int flags)
{
    if (height <= 0 || lineHeight <= 0)
        return count;
    const bool lineLimit = (flags & gdip::StringFormatFlagsLineLimit) != 0;
    const double fit = height / lineHeight;
    size_t whole = static_cast<size_t>(std::floor(fit + 1e-9));
    if (!lineLimit && fit > static_cast<double>(whole))
        ++whole;
    return std::min(count, std::max<size_t>(whole, lineLimit ? 0 : 1));
}

// Lines wider than the width (without wrapping) and a last line with text after it (hidden, when
// lines were cut) trimmed as the format says.
void TrimLines(std::vector<Line>& all, const QString* hidden, bool noWrap, double width,
    GpStringTrimming trimming, const TTextMeasure& measure)
{
    for (size_t i = 0; i < all.size(); ++i) {
        const bool cutHere = hidden && i + 1 == all.size();
        if (!noWrap && !cutHere)
            continue;
        if (cutHere && trimming == GpStringTrimming::StringTrimmingNone)
            continue;
        const QString candidate = cutHere ? all[i].text + QLatin1Char(' ') + *hidden : all[i].text;
        const QString trimmed = Trim(candidate, width, trimming, measure);
        if (trimmed == all[i].text)
            continue;
        const int mark = all[i].underline;
        if (mark >= 0 && (mark >= trimmed.size() || trimmed.left(mark + 1) != all[i].text.left(mark + 1)))
            all[i].underline = -1;
        all[i].text = trimmed;
        all[i].trimmed = true;
    }
}

Layout LayoutText(const QString& raw, const QString& family, int style, double pixelSize, const QRectF& rect,
    const GpStringFormat* format)
{
    static const GpStringFormat kDefault;
    const GpStringFormat& f = format ? *format : kDefault;
    Layout out;
    GpFont described { family, static_cast<REAL>(pixelSize), style, GpUnit::UnitPixel };
    out.font = described.ToQFont(pixelSize);
    QFontMetricsF fm(out.font, LayoutDevice());
    const TTextMeasure measure = [&fm](const QString& s) { return fm.horizontalAdvance(s); };
    out.lineHeight = fm.lineSpacing();
    out.pad = pixelSize / 6.0;

    TPrefixedText text { raw, -1 };
    if (f.hotkeyPrefix != static_cast<int>(GpHotkeyPrefix::HotkeyPrefixNone))
        text = StripHotkeyPrefix(raw, f.hotkeyPrefix == static_cast<int>(GpHotkeyPrefix::HotkeyPrefixShow));

    const bool sized = rect.width() > 0;
    const bool noWrap = (f.flags & gdip::StringFormatFlagsNoWrap) || !sized;
    const double avail = sized ? std::max(0.0, rect.width() - 2 * out.pad) : 1e9;

    QString body = text.text;
    body.remove(QLatin1Char('\r'));
    std::vector<Line> all = BreakLines(body, text.underline, !noWrap, avail, measure);

    const size_t visible = VisibleLines(all.size(), rect.height(), out.lineHeight, f.flags);
    const bool cut = visible < all.size();
    const QString hidden = cut ? all[visible].text : QString();
    const qsizetype hiddenStart = cut ? all[visible].start : body.size();
    all.resize(visible);
    if (sized)
        TrimLines(all, cut ? &hidden : nullptr, noWrap, avail, f.trimming, measure);

    const double total = out.lineHeight * static_cast<double>(all.size());
    double y = rect.y();
    if (f.lineAlign == GpStringAlignment::StringAlignmentCenter)
        y = rect.height() > 0 ? rect.y() + (rect.height() - total) / 2 : rect.y() - total / 2;
    else if (f.lineAlign == GpStringAlignment::StringAlignmentFar)
        y = rect.height() > 0 ? rect.y() + rect.height() - total : rect.y() - total;
    double left = 1e300, right = -1e300;
    for (Line& line : all) {
        line.width = fm.horizontalAdvance(line.text);
        double x = rect.x() + out.pad;
        if (f.align == GpStringAlignment::StringAlignmentCenter)
            x = sized ? rect.x() + (rect.width() - line.width) / 2 : rect.x() - line.width / 2;
        else if (f.align == GpStringAlignment::StringAlignmentFar)
            x = sized ? rect.x() + rect.width() - out.pad - line.width : rect.x() - line.width - out.pad;
        line.origin = QPointF(x, y);
        y += out.lineHeight;
        left = std::min(left, x - out.pad);
        right = std::max(right, x + line.width + out.pad);
    }
    // Characters laid out: up to the first hidden line, or the part a trimmed last line kept.
    qsizetype fitted = hiddenStart;
    if (!all.empty() && all.back().trimmed) {
        const QString& kept = all.back().text;
        const qsizetype dots = kept.endsWith(QStringLiteral("...")) ? 3 : 0;
        fitted = all.back().start + kept.size() - dots;
    }
    out.fitted = static_cast<int>(fitted);
    const bool empty = all.empty() || (all.size() == 1 && all[0].text.isEmpty());
    if (empty) {
        out.box = QRectF(rect.x(), rect.y(), 0, 0);
        all.clear();
    } else {
        out.box = QRectF(left, all.front().origin.y(), right - left, total);
    }
    out.lines = std::move(all);
    if (!(f.flags & gdip::StringFormatFlagsNoClip) && sized && rect.height() > 0)
        out.clip = rect;
    return out;
}

// Glyph outlines by font and glyph: controls draw the same captions on every paint, and loading
// an outline runs the font's own instructions each time.
QPainterPath GlyphOutline(const QRawFont& raw, quint32 index)
{
    using Key = std::tuple<QString, QString, int, double, quint32>;
    static std::mutex lock;
    static std::map<Key, QPainterPath> cache;
    const Key key { raw.familyName(), raw.styleName(), raw.weight(), raw.pixelSize(), index };
    std::lock_guard<std::mutex> guard(lock);
    if (auto it = cache.find(key); it != cache.end())
        return it->second;
    if (cache.size() > 8192)
        cache.clear();
    return cache.emplace(key, raw.pathForGlyph(index)).first->second;
}

// The glyph outlines of the laid-out lines, with underlines for the marked characters.
QPainterPath GlyphPath(const Layout& layout)
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    QFontMetricsF fm(layout.font, LayoutDevice());
    for (const Line& line : layout.lines) {
        if (line.text.isEmpty())
            continue;
        QTextLayout tl(line.text, layout.font, LayoutDevice());
        tl.beginLayout();
        QTextLine tline = tl.createLine();
        tline.setLineWidth(1e6);
        tl.endLayout();
        for (const QGlyphRun& run : tl.glyphRuns()) {
            const QRawFont raw = run.rawFont();
            const QList<quint32> indexes = run.glyphIndexes();
            const QList<QPointF> positions = run.positions();
            for (qsizetype i = 0; i < indexes.size(); ++i)
                path.addPath(GlyphOutline(raw, indexes[i]).translated(line.origin + positions[i]));
            const double baseline = line.origin.y() + fm.ascent();
            if (run.underline())
                path.addRect(
                    QRectF(line.origin.x(), baseline + fm.underlinePos(), line.width, fm.lineWidth()));
            if (run.strikeOut())
                path.addRect(
                    QRectF(line.origin.x(), baseline - fm.strikeOutPos(), line.width, fm.lineWidth()));
        }
        if (line.underline >= 0 && line.underline < line.text.size()) {
            const double x = fm.horizontalAdvance(line.text.left(line.underline));
            const double w = fm.horizontalAdvance(line.text.mid(line.underline, 1));
            path.addRect(QRectF(line.origin.x() + x, line.origin.y() + fm.ascent() + fm.underlinePos(), w,
                std::max(1.0, fm.lineWidth())));
        }
    }
    return path;
}

// ---- drawn text kept as pixels ------------------------------------------------------------

// Everything that decides the pixels a solid-brush string leaves: the words, the font, the
// rectangle, the format, the device transform, smoothing and the colour.
using TextPixelsKey = std::tuple<QString, QString, int, double, std::array<double, 4>, std::array<int, 5>,
    std::array<double, 9>, bool, ARGB>;

// A string filled into transparent pixels: each pixel the brush colour times its coverage,
// premultiplied, which is exactly what the fill adds over any background.
struct TextPixels {
    QImage pixels;
    QPoint origin; // device position of the top-left pixel
};

// The same glyphs land on the same device pixels only when nothing but the world transform and
// the layout's own clip shapes the fill, on a device of one pixel per unit. A clip of whole pixels
// keeps or drops each pixel of the copy just as it would each pixel of the fill.
bool CopiesExactly(QPainter* p, bool wholePixelClip)
{
    return (!p->hasClipping() || wholePixelClip) && !p->viewTransformEnabled() && p->opacity() == 1.0
        && p->compositionMode() == QPainter::CompositionMode_SourceOver && p->device()
        && p->device()->devicePixelRatio() == 1.0;
}

TextPixels RenderText(const Layout& layout, const QTransform& t, const GpBrush& brush, bool smooth)
{
    TextPixels out;
    const QPainterPath glyphs = GlyphPath(layout);
    if (glyphs.isEmpty())
        return out;
    QRectF area = t.mapRect(glyphs.boundingRect());
    if (layout.clip)
        area &= t.mapRect(*layout.clip);
    if (area.isEmpty())
        return out;
    // One pixel more on each side for the smoothed edge.
    const QRect pixels = area.toAlignedRect().adjusted(-1, -1, 1, 1);
    out.origin = pixels.topLeft();
    out.pixels = QImage(pixels.size(), QImage::Format_ARGB32_Premultiplied);
    out.pixels.fill(0);
    QPainter p(&out.pixels);
    p.setRenderHint(QPainter::Antialiasing, smooth);
    p.setWorldTransform(t * QTransform::fromTranslate(-pixels.x(), -pixels.y()));
    if (layout.clip)
        p.setClipRect(*layout.clip);
    FillShape(&p, glyphs, brush, smooth);
    return out;
}

template <typename Make> TextPixels CachedTextPixels(const TextPixelsKey& key, Make make)
{
    static std::mutex lock;
    static std::map<TextPixelsKey, TextPixels> cache;
    {
        std::lock_guard<std::mutex> guard(lock);
        if (auto it = cache.find(key); it != cache.end())
            return it->second;
    }
    TextPixels made = make();
    std::lock_guard<std::mutex> guard(lock);
    if (cache.size() > 512)
        cache.clear();
    cache.emplace(key, made);
    return made;
}

QRectF ToQRect(const GpRectF& r)
{
    return QRectF(r.X, r.Y, r.Width, r.Height);
}

// Everything that decides a string's layout: the words, the font, the rectangle and the format.
using MeasureKey = std::tuple<QString, QString, int, double, std::array<double, 4>, std::array<int, 5>>;

struct Measured {
    QRectF box;
    int fitted = 0;
    int lines = 0;
};

// Buttons measure their caption on every paint; the answer for one description never changes.
Measured CachedMeasure(const QString& text, const QString& family, int style, double pixelSize,
    const QRectF& rect, const GpStringFormat* format)
{
    static const GpStringFormat kDefault;
    const GpStringFormat& f = format ? *format : kDefault;
    MeasureKey key { text, family, style, pixelSize, { rect.x(), rect.y(), rect.width(), rect.height() },
        { f.flags, static_cast<int>(f.align), static_cast<int>(f.lineAlign), static_cast<int>(f.trimming),
            f.hotkeyPrefix } };
    static std::mutex lock;
    static std::map<MeasureKey, Measured> cache;
    {
        std::lock_guard<std::mutex> guard(lock);
        if (auto it = cache.find(key); it != cache.end())
            return it->second;
    }
    const Layout layout = LayoutText(text, family, style, pixelSize, rect, format);
    const Measured made { layout.box, layout.fitted, static_cast<int>(layout.lines.size()) };
    std::lock_guard<std::mutex> guard(lock);
    if (cache.size() > 1024)
        cache.clear();
    cache.emplace(std::move(key), made);
    return made;
}

} // namespace

std::u16string GdipWideText(const std::string& utf8)
{
    return QString::fromStdString(utf8).toStdU16String();
}

std::string GdipUtf8Text(const WCHAR* text)
{
    return text ? QString::fromUtf16(text).toStdString() : std::string();
}

GpStatus GdipDrawString(GpGraphics* graphics, const WCHAR* string, int length, const GpFont* font,
    const GpRectF* layoutRect, const GpStringFormat* format, const GpBrush* brush)
{
    if (!graphics || !string || !font || !layoutRect || !brush || length < -1)
        return kBad;
    GpPaintScope scope(graphics, false);
    if (!scope.painter)
        return scope.status;
    QPainter* p = scope.painter;
    const QString text = TextOf(string, length);
    const QRectF rect = ToQRect(*layoutRect);
    const bool smooth = graphics->textHint != GpTextRenderingHint::TextRenderingHintSingleBitPerPixel
        && graphics->textHint != GpTextRenderingHint::TextRenderingHintSingleBitPerPixelGridFit;
    p->setRenderHint(QPainter::Antialiasing, smooth);
    auto layout
        = [&] { return LayoutText(text, font->family, font->style, font->PixelSize(), rect, format); };
    if (brush->type == gdip::BrushTypeSolidColor && CopiesExactly(p, scope.wholePixelClip)) {
        static const GpStringFormat kDefault;
        const GpStringFormat& f = format ? *format : kDefault;
        const QTransform& t = p->worldTransform();
        const TextPixelsKey key { text, font->family, font->style, font->PixelSize(),
            { rect.x(), rect.y(), rect.width(), rect.height() },
            { f.flags, static_cast<int>(f.align), static_cast<int>(f.lineAlign), static_cast<int>(f.trimming),
                f.hotkeyPrefix },
            { t.m11(), t.m12(), t.m13(), t.m21(), t.m22(), t.m23(), t.m31(), t.m32(), t.m33() }, smooth,
            static_cast<const GpSolidFill*>(brush)->color };
        const TextPixels drawn
            = CachedTextPixels(key, [&] { return RenderText(layout(), t, *brush, smooth); });
        if (!drawn.pixels.isNull()) {
            const QTransform world = t;
            p->setWorldTransform(QTransform());
            p->drawImage(drawn.origin, drawn.pixels);
            p->setWorldTransform(world);
        }
        return kOk;
    }
    const Layout laid = layout();
    if (laid.clip)
        p->setClipRect(*laid.clip, Qt::IntersectClip);
    const QPainterPath glyphs = GlyphPath(laid);
    if (!glyphs.isEmpty())
        FillShape(p, glyphs, *brush, smooth);
    return kOk;
}

GpStatus GdipMeasureString(GpGraphics* graphics, const WCHAR* string, int length, const GpFont* font,
    const GpRectF* layoutRect, const GpStringFormat* format, GpRectF* boundingBox, int* codepointsFitted,
    int* linesFilled)
{
    if (!graphics || !string || !font || !layoutRect || !boundingBox || length < -1)
        return kBad;
    if (graphics->busy)
        return GpStatus::ObjectBusy;
    const Measured m = CachedMeasure(
        TextOf(string, length), font->family, font->style, font->PixelSize(), ToQRect(*layoutRect), format);
    *boundingBox = { static_cast<REAL>(m.box.x()), static_cast<REAL>(m.box.y()),
        static_cast<REAL>(m.box.width()), static_cast<REAL>(m.box.height()) };
    if (codepointsFitted)
        *codepointsFitted = m.fitted;
    if (linesFilled)
        *linesFilled = m.lines;
    return kOk;
}

GpStatus GdipAddPathString(GpPath* path, const WCHAR* string, int length, const GpFontFamily* family,
    int style, REAL emSize, const GpRectF* layoutRect, const GpStringFormat* format)
{
    if (!path || !string || !family || !layoutRect || !(emSize > 0) || length < -1)
        return kBad;
    const Layout layout
        = LayoutText(TextOf(string, length), family->name, style, emSize, ToQRect(*layoutRect), format);
    const QPainterPath glyphs = GlyphPath(layout);
    if (!glyphs.isEmpty())
        path->AppendPainterPath(glyphs);
    return kOk;
}

} // namespace plat
