// Text output and measuring of device contexts with the selected font.
#include "platform/canvas/DeviceContext.h"
#include "platform/canvas/TextSupport.h"

#include <QFontMetrics>
#include <QRawFont>
#include <QTextLayout>
#include <QTextLine>

#include <algorithm>
#include <cmath>

namespace plat {

namespace {

const TGdiFont& DCGdiFont(HDC dc)
{
    return *(dc->state.font ? dc->state.font : StockFont());
}

const QFont& DCFont(HDC dc)
{
    return DCGdiFont(dc).font;
}

// Keeps a measure of a font description's, forgetting them all when there are many.
template <typename Map, typename Key, typename Value>
void Keep(TTextExtents& kept, Map& map, const Key& key, const Value& value)
{
    constexpr size_t kMaxKept = 2048;
    std::lock_guard<std::mutex> guard(kept.lock);
    if (map.size() >= kMaxKept)
        map.clear();
    map.insert_or_assign(key, value);
}

// A repaint measures the same words in the same fonts as the last one did, and shaping them is
// most of its cost: extents are kept with the font description.
TSize CachedExtent(HDC dc, const QString& text)
{
    const TGdiFont* font = dc->state.font ? dc->state.font : StockFont();
    TTextExtents* kept = font->extents.get();
    if (kept) {
        std::lock_guard<std::mutex> guard(kept->lock);
        if (const auto it = kept->sizes.find(text); it != kept->sizes.end())
            return it->second;
    }
    const QFontMetrics fm(font->font);
    const TSize size { fm.horizontalAdvance(text), fm.ascent() + fm.descent() };
    if (kept)
        Keep(*kept, kept->sizes, text, size);
    return size;
}

TEXTMETRIC MeasureFont(const QFont& font)
{
    QFontMetrics fm(font);
    TEXTMETRIC tm {};
    tm.tmAscent = fm.ascent();
    tm.tmDescent = fm.descent();
    tm.tmHeight = tm.tmAscent + tm.tmDescent;
    tm.tmInternalLeading = std::max(0, tm.tmHeight - font.pixelSize());
    tm.tmExternalLeading = std::max(0, fm.leading());
    tm.tmAveCharWidth = fm.averageCharWidth();
    tm.tmMaxCharWidth = fm.maxWidth();
    tm.tmWeight = font.bold() ? FW_BOLD : FW_NORMAL;
    tm.tmItalic = font.italic();
    tm.tmUnderlined = font.underline();
    tm.tmStruckOut = font.strikeOut();
    // Every font here is a scalable outline font. The "fixed pitch" bit, despite its name, is set
    // for proportional fonts.
    tm.tmPitchAndFamily = TMPF_VECTOR | TMPF_TRUETYPE;
    if (!QFontInfo(font).fixedPitch())
        tm.tmPitchAndFamily |= TMPF_FIXED_PITCH;
    return tm;
}

// The selected font's metrics, worked out once per font.
TEXTMETRIC Metrics(HDC dc)
{
    const TGdiFont* font = dc->state.font ? dc->state.font : StockFont();
    TTextExtents* kept = font->extents.get();
    if (!kept)
        return MeasureFont(font->font);
    std::lock_guard<std::mutex> guard(kept->lock);
    if (!kept->metrics)
        kept->metrics = MeasureFont(font->font);
    return *kept->metrics;
}

int Advance(HDC dc, const QString& text)
{
    return CachedExtent(dc, text).cx;
}

int Escapement(HDC dc)
{
    return dc->state.font ? dc->state.font->lf.lfEscapement : 0;
}

// Whether Qt's layout of the text is the one a single drawText call makes: nothing in it reads
// right to left, changes the direction, or is a tab or another control character (one of them
// ends the text Qt's metrics measure).
bool PlainLeftToRight(const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() < 0xA0))
            return false;
        switch (c.direction()) {
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirAN:
        case QChar::DirLRE:
        case QChar::DirLRO:
        case QChar::DirRLE:
        case QChar::DirRLO:
        case QChar::DirPDF:
        case QChar::DirLRI:
        case QChar::DirRLI:
        case QChar::DirFSI:
        case QChar::DirPDI:
            return false;
        default:
            break;
        }
    }
    return true;
}

// The glyphs of one left-to-right line as Qt shapes it for drawText.
TShapedText Shape(const QFont& font, const QString& text)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    TShapedText shaped { line.glyphRuns(), line.cursorToX(static_cast<int>(text.size())), {}, {} };
    if (font.underline() || font.strikeOut() || font.overline()) {
        // drawText's geometry: the underline a whole pixel below its design place, but inside
        // the descent when that has room.
        const QFontMetricsF fm(font);
        const qreal offset = fm.underlinePos();
        qreal below = std::ceil(offset) + 0.5;
        if (offset <= fm.descent())
            below = std::min(below, fm.descent() - 0.5);
        shaped.lines = { fm.lineWidth(), below, -fm.ascent() / 3.0, -fm.ascent() };
    }
    const qreal ascent = line.ascent();
    for (QGlyphRun& run : shaped.runs) {
        QList<QPointF> positions = run.positions();
        for (QPointF& at : positions)
            at.ry() -= ascent;
        run.setPositions(positions);
        run.setUnderline(false);
        run.setStrikeOut(false);
        run.setOverline(false);
        const QRawFont raw = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i)
            shaped.ink |= raw.boundingRect(glyphs[i]).translated(positions[i]);
    }
    return shaped;
}

// A text as one line in the context's font, measured once per text and font description and, when
// it is to be drawn, shaped once: shaping is most of what measuring or drawing a short text costs.
// text, when given, is utf8 already converted.
TKeptLine KeptLine(HDC dc, const std::string& utf8, const QString* text, bool shape)
{
    const TGdiFont& font = DCGdiFont(dc);
    TTextExtents* kept = font.extents.get();
    if (kept) {
        std::lock_guard<std::mutex> guard(kept->lock);
        if (const auto it = kept->lines.find(utf8);
            it != kept->lines.end() && (!shape || it->second.shapeTried))
            return it->second;
    }
    const QString converted = text ? QString() : QString::fromStdString(utf8);
    const QString& characters = text ? *text : converted;
    const QFontMetrics fm(font.font);
    TKeptLine line { { fm.horizontalAdvance(characters), fm.ascent() + fm.descent() }, shape, std::nullopt };
    if (shape && PlainLeftToRight(characters))
        line.shaped = Shape(font.font, characters);
    if (kept)
        Keep(*kept, kept->lines, utf8, line);
    return line;
}

// The lines drawText puts under, through and over a text in a decorated font, with whole-pixel
// ends.
void DrawDecorations(QPainter* p, const QFont& font, QPointF baseline, const TShapedText& shaped)
{
    const QPen old = p->pen();
    QPen pen = old;
    pen.setStyle(Qt::SolidLine);
    pen.setWidthF(shaped.lines.width);
    pen.setCapStyle(Qt::FlatCap);
    p->setPen(pen);
    const qreal left = std::floor(baseline.x());
    const qreal right = std::floor(baseline.x() + shaped.advance);
    const auto line = [&](qreal y) { p->drawLine(QLineF(left, baseline.y() + y, right, baseline.y() + y)); };
    if (font.underline())
        line(shaped.lines.under);
    if (font.strikeOut())
        line(shaped.lines.strike);
    if (font.overline())
        line(shaped.lines.over);
    p->setPen(old);
}

// Glyphs drawn from their kept shaping land on the same pixels as drawText's, as long as the
// painter only moves them.
bool CanDrawShaped(const QPainter* p)
{
    return p->worldTransform().type() <= QTransform::TxTranslate && p->layoutDirection() != Qt::RightToLeft;
}

// One line at (x, y) (top left of its cell) with the context's font and text colour; the
// character at underline gets a line under it. Called inside a paint scope. text, when given, is
// utf8 already converted.
void PaintLine(QPainter* p, HDC dc, int x, int y, const TKeptLine& line, const std::string& utf8,
    const QString* text, int underline)
{
    const QFont& font = DCFont(dc);
    const TEXTMETRIC tm = Metrics(dc);
    // Turned text draws in its own frame; level text at the cell's place, with no painter state
    // to keep (the caller's paint scope restores it).
    const int esc = Escapement(dc);
    if (esc) {
        p->save();
        p->translate(x, y);
        p->rotate(-esc / 10.0);
        x = y = 0;
    }
    if (dc->state.bkMode == OPAQUE)
        p->fillRect(QRect(x, y, line.size.cx, tm.tmHeight), ToQColor(dc->state.bkColor));
    p->setPen(ToQColor(dc->state.textColor));
    const QPointF baseline(x, y + tm.tmAscent);
    // A right-to-left painter takes the characters even where the shaping is kept.
    const bool shaped = line.shaped && !esc && CanDrawShaped(p);
    const QString converted = text || (shaped && underline < 0) ? QString() : QString::fromStdString(utf8);
    const QString& characters = text ? *text : converted;
    if (shaped) {
        for (const QGlyphRun& run : line.shaped->runs)
            p->drawGlyphRun(baseline, run);
        if (font.underline() || font.strikeOut() || font.overline())
            DrawDecorations(p, font, baseline, *line.shaped);
    } else {
        // A line reads left to right unless asked otherwise, whichever way the window is laid out.
        const Qt::LayoutDirection direction = p->layoutDirection();
        p->setLayoutDirection(Qt::LeftToRight);
        p->setFont(font);
        p->drawText(baseline, characters);
        p->setLayoutDirection(direction);
    }
    if (underline >= 0 && underline < characters.size()) {
        // Measured once per text and font, as the line itself is.
        const QFontMetrics fm(font);
        const int ux = Advance(dc, characters.left(underline));
        const int uw = Advance(dc, characters.mid(underline, 1));
        const int uy = fm.ascent() + std::max(1, fm.underlinePos());
        p->fillRect(QRect(x + ux, y + uy, uw, std::max(1, fm.lineWidth())), ToQColor(dc->state.textColor));
    }
    if (esc)
        p->restore();
}

struct TParagraph {
    QString text;
    qsizetype start; // where it begins in the whole text
};

// Cuts the text at its line breaks: CR LF, LF CR, a lone CR and a lone LF each end one line.
std::vector<TParagraph> SplitParagraphs(const QString& text)
{
    std::vector<TParagraph> out;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            continue;
        out.push_back({ text.mid(start, i - start), start });
        const QChar pair = c == QLatin1Char('\n') ? QLatin1Char('\r') : QLatin1Char('\n');
        if (i + 1 < text.size() && text[i + 1] == pair)
            ++i;
        start = i + 1;
    }
    out.push_back({ text.mid(start), start });
    return out;
}

// Where something of size starts between start and end: centred, at the end, or at the start.
int Place(int start, int end, int size, bool centre, bool atEnd)
{
    if (centre)
        return start + (end - start - size) / 2;
    return atEnd ? end - size : start;
}

// Where a single line of lineHeight starts in rect, as the format places it.
int LineTop(const TRect& rect, unsigned format, int lineHeight)
{
    return Place(rect.Top, rect.Bottom, lineHeight, format & DT_VCENTER, format & DT_BOTTOM);
}

// Where a line of width starts in rect, as the format aligns it.
int LineLeft(const TRect& rect, unsigned format, int width)
{
    return Place(rect.Left, rect.Right, width, format & DT_CENTER, format & DT_RIGHT);
}

// DrawText keeps to its rectangle unless the format says DT_NOCLIP.
void ClipToRect(QPainter* p, const TRect& rect, unsigned format)
{
    if (!(format & DT_NOCLIP))
        p->setClipRect(QRect(rect.Left, rect.Top, rect.Width(), rect.Height()), Qt::IntersectClip);
}

constexpr unsigned kEllipses = DT_END_ELLIPSIS | DT_WORD_ELLIPSIS | DT_PATH_ELLIPSIS;

// A single line drawn as it stands: no hot-key marks to take out, no tabs to expand, no breaks.
bool AsItStands(const std::string& utf8, unsigned format)
{
    if (!(format & DT_SINGLELINE))
        return false;
    for (const char c : utf8) {
        if (c == '\r' || c == '\n' || (c == '&' && !(format & DT_NOPREFIX))
            || (c == '\t' && (format & DT_EXPANDTABS)))
            return false;
    }
    return true;
}

// Draws a shaped line at (x, y) when everything it puts down (its glyphs' pixels, the lines of a
// decorated font, the background box) falls inside rect, so that clipping to rect would change nothing: then
// no painter state needs keeping but the pen. False when it drew nothing.
bool DrawInside(HDC dc, int x, int y, const TKeptLine& line, const TRect& rect, const TEXTMETRIC& tm)
{
    if (!line.shaped || dc->state.clip || Escapement(dc))
        return false;
    QPainter* p = dc->Painter();
    if (!p || !CanDrawShaped(p))
        return false;
    const QFont& font = DCFont(dc);
    const QRect box(rect.Left, rect.Top, rect.Width(), rect.Height());
    const QPointF baseline(x, y + tm.tmAscent);
    const QRect cell(x, y, line.size.cx, tm.tmHeight);
    const bool opaque = dc->state.bkMode == OPAQUE;
    if (opaque && !box.contains(cell))
        return false;
    if (const QRectF ink = line.shaped->ink.translated(baseline); !ink.isEmpty()) {
        // The glyph boxes are whole pixels around the outlines; a glyph shifted right by a
        // fraction of a pixel may reach into the pixel its box ends at. One more row is spare.
        const QRect pixels(
            QPoint(static_cast<int>(std::floor(ink.left())), static_cast<int>(std::floor(ink.top()))),
            QPoint(static_cast<int>(std::ceil(ink.right())), static_cast<int>(std::ceil(ink.bottom()))));
        if (!box.contains(pixels))
            return false;
    }
    const bool decorated = font.underline() || font.strikeOut() || font.overline();
    if (decorated) {
        // From the overline to the underline.
        const TShapedText::TLines& d = line.shaped->lines;
        const qreal thick = std::ceil(d.width) + 1;
        const QRect lines(QPoint(static_cast<int>(std::floor(baseline.x())),
                              static_cast<int>(std::floor(baseline.y() + d.over - thick))),
            QPoint(static_cast<int>(std::floor(baseline.x() + line.shaped->advance)),
                static_cast<int>(std::ceil(baseline.y() + d.under + thick))));
        if (!box.contains(lines))
            return false;
    }
    const QPoint origin(
        dc->state.viewportOrg.X - dc->state.windowOrg.X, dc->state.viewportOrg.Y - dc->state.windowOrg.Y);
    if (opaque)
        p->fillRect(cell.translated(origin), ToQColor(dc->state.bkColor));
    const QPen old = p->pen();
    p->setPen(ToQColor(dc->state.textColor));
    for (const QGlyphRun& run : line.shaped->runs)
        p->drawGlyphRun(baseline + origin, run);
    if (decorated)
        DrawDecorations(p, font, baseline + origin, *line.shaped);
    p->setPen(old);
    return true;
}

// DrawText of a line as it stands that fits (or needs no ellipsis), without splitting or
// shortening it.
int DrawOneLine(HDC dc, const std::string& utf8, const TKeptLine& line, TRect& rect, unsigned format)
{
    const TEXTMETRIC tm = Metrics(dc);
    const int lineHeight = tm.tmHeight;
    if (format & DT_CALCRECT) {
        rect.Right = rect.Left + line.size.cx;
        rect.Bottom = rect.Top + lineHeight;
        return lineHeight;
    }
    const int y = LineTop(rect, format, lineHeight);
    const int x = LineLeft(rect, format, line.size.cx);
    if (DrawInside(dc, x, y, line, rect, tm))
        return y - rect.Top + lineHeight;
    TDCPaintScope scope(dc);
    if (!scope)
        return 0;
    QPainter* p = scope.painter();
    ClipToRect(p, rect, format);
    PaintLine(p, dc, x, y, line, utf8, nullptr, -1);
    return y - rect.Top + lineHeight;
}

} // namespace

bool TextOut(HDC dc, int x, int y, const std::string& text)
{
    return ExtTextOut(dc, x, y, 0, nullptr, text);
}

bool ExtTextOut(HDC dc, int x, int y, unsigned options, const TRect* rect, const std::string& text)
{
    TDCPaintScope scope(dc);
    if (!scope)
        return false;
    QPainter* p = scope.painter();
    if (rect && (options & ETO_OPAQUE))
        p->fillRect(QRect(rect->Left, rect->Top, rect->Width(), rect->Height()), ToQColor(dc->state.bkColor));
    if (rect && (options & ETO_CLIPPED))
        p->setClipRect(QRect(rect->Left, rect->Top, rect->Width(), rect->Height()), Qt::IntersectClip);
    PaintLine(p, dc, x, y, KeptLine(dc, text, nullptr, true), text, nullptr, -1);
    return true;
}

bool GetTextExtentPoint32(HDC dc, const std::string& text, TSize& size)
{
    if (!IsLiveDC(dc))
        return false;
    size = KeptLine(dc, text, nullptr, false).size;
    return true;
}

bool GetTextMetrics(HDC dc, TEXTMETRIC& tm)
{
    if (!IsLiveDC(dc))
        return false;
    tm = Metrics(dc);
    return true;
}

int DrawText(HDC dc, const std::string& utf8, TRect& rect, unsigned format)
{
    if (!IsLiveDC(dc))
        return 0;
    if (AsItStands(utf8, format)) {
        const TKeptLine line = KeptLine(dc, utf8, nullptr, !(format & DT_CALCRECT));
        if (!(format & kEllipses) || line.size.cx <= rect.Width())
            return DrawOneLine(dc, utf8, line, rect, format);
    }
    const TTextMeasure measure = [dc](const QString& s) { return static_cast<double>(Advance(dc, s)); };
    const int lineHeight = Metrics(dc).tmHeight;
    const int width = rect.Width();

    QString text = QString::fromStdString(utf8);
    if (format & DT_EXPANDTABS)
        text.replace(QLatin1Char('\t'), QString(8, QLatin1Char(' ')));
    TPrefixedText prefixed { text, -1 };
    if (!(format & DT_NOPREFIX))
        prefixed = StripHotkeyPrefix(text, !(format & DT_HIDEPREFIX));

    // Lines with the index in the whole text where each starts, so the hot-key mark finds its line.
    struct Line {
        QString text;
        int underline = -1;
    };
    std::vector<Line> lines;
    if (format & DT_SINGLELINE) {
        QString one = prefixed.text;
        one.remove(QLatin1Char('\r'));
        one.replace(QLatin1Char('\n'), QLatin1Char(' '));
        lines.push_back({ one, prefixed.underline });
    } else {
        for (const TParagraph& paragraph : SplitParagraphs(prefixed.text)) {
            const QStringList wrapped = (format & DT_WORDBREAK)
                ? WrapWords(paragraph.text, width, measure, (format & DT_EDITCONTROL) != 0)
                : QStringList { paragraph.text };
            qsizetype start = paragraph.start;
            for (const QString& piece : wrapped) {
                const int mark = prefixed.underline >= start && prefixed.underline < start + piece.size()
                    ? static_cast<int>(prefixed.underline - start)
                    : -1;
                lines.push_back({ piece, mark });
                start += piece.size();
            }
        }
    }

    TEllipsis ellipsis = TEllipsis::None;
    if (format & DT_END_ELLIPSIS)
        ellipsis = TEllipsis::End;
    else if (format & DT_WORD_ELLIPSIS)
        ellipsis = TEllipsis::Word;
    else if (format & DT_PATH_ELLIPSIS)
        ellipsis = TEllipsis::Path;
    int widest = 0;
    for (Line& line : lines) {
        if (ellipsis != TEllipsis::None) {
            const QString shortened = Elide(line.text, width, ellipsis, measure);
            if (shortened != line.text) {
                line.text = shortened;
                line.underline = -1;
            }
        }
        widest = std::max(widest, Advance(dc, line.text));
    }
    const int textHeight = lineHeight * static_cast<int>(lines.size());

    if (format & DT_CALCRECT) {
        rect.Right = rect.Left + widest;
        rect.Bottom = rect.Top + textHeight;
        return textHeight;
    }

    const int y = (format & DT_SINGLELINE) ? LineTop(rect, format, lineHeight) : rect.Top;
    TDCPaintScope scope(dc);
    if (!scope)
        return 0;
    QPainter* p = scope.painter();
    ClipToRect(p, rect, format);
    int lineTop = y;
    for (const Line& line : lines) {
        const int x = LineLeft(rect, format, Advance(dc, line.text));
        const std::string lineUtf8 = line.text.toStdString();
        PaintLine(p, dc, x, lineTop, KeptLine(dc, lineUtf8, &line.text, true), lineUtf8, &line.text,
            line.underline);
        lineTop += lineHeight;
    }
    if ((format & DT_SINGLELINE) && (format & (DT_VCENTER | DT_BOTTOM)))
        return y - rect.Top + textHeight;
    return textHeight;
}

} // namespace plat
