// Text output and measuring of device contexts with the selected font.
#include "platform/canvas/DeviceContext.h"
#include "platform/canvas/TextSupport.h"

#include <QFontMetrics>
#include <QTextLayout>

#include <algorithm>

namespace plat {

namespace {

const QFont& DCFont(HDC dc)
{
    return (dc->state.font ? dc->state.font : StockFont())->font;
}

// A repaint measures the same words in the same fonts as the last one did, and shaping them is
// most of its cost: extents are kept with the font description.
TSize CachedExtent(HDC dc, const QString& text)
{
    constexpr size_t kMaxKept = 2048;
    const TGdiFont* font = dc->state.font ? dc->state.font : StockFont();
    TTextExtents* kept = font->extents.get();
    if (kept) {
        std::lock_guard<std::mutex> guard(kept->lock);
        if (const auto it = kept->sizes.find(text); it != kept->sizes.end())
            return it->second;
    }
    const QFontMetrics fm(font->font);
    const TSize size { fm.horizontalAdvance(text), fm.ascent() + fm.descent() };
    if (kept) {
        std::lock_guard<std::mutex> guard(kept->lock);
        if (kept->sizes.size() >= kMaxKept)
            kept->sizes.clear();
        kept->sizes.emplace(text, size);
    }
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

// One line at (x, y) (top left of its cell) with the context's font and text colour; the
// character at underline gets a line under it. Called inside a paint scope.
void PaintLine(QPainter* p, HDC dc, int x, int y, const QString& text, int underline)
{
    const QFont& font = DCFont(dc);
    const TEXTMETRIC tm = Metrics(dc);
    const int width = Advance(dc, text);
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
        p->fillRect(QRect(x, y, width, tm.tmHeight), ToQColor(dc->state.bkColor));
    p->setFont(font);
    p->setPen(ToQColor(dc->state.textColor));
    p->drawText(QPointF(x, y + tm.tmAscent), text);
    if (underline >= 0 && underline < text.size()) {
        QFontMetrics fm(font);
        const int ux = fm.horizontalAdvance(text.left(underline));
        const int uw = fm.horizontalAdvance(text.mid(underline, 1));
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
    PaintLine(p, dc, x, y, QString::fromStdString(text), -1);
    return true;
}

bool GetTextExtentPoint32(HDC dc, const std::string& text, TSize& size)
{
    if (!IsLiveDC(dc))
        return false;
    size = CachedExtent(dc, QString::fromStdString(text));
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

    int y = rect.Top;
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            y = rect.Top + (rect.Height() - lineHeight) / 2;
        else if (format & DT_BOTTOM)
            y = rect.Bottom - lineHeight;
    }
    TDCPaintScope scope(dc);
    if (!scope)
        return 0;
    QPainter* p = scope.painter();
    if (!(format & DT_NOCLIP))
        p->setClipRect(QRect(rect.Left, rect.Top, rect.Width(), rect.Height()), Qt::IntersectClip);
    int lineTop = y;
    for (const Line& line : lines) {
        const int w = Advance(dc, line.text);
        int x = rect.Left;
        if (format & DT_CENTER)
            x = rect.Left + (width - w) / 2;
        else if (format & DT_RIGHT)
            x = rect.Right - w;
        PaintLine(p, dc, x, lineTop, line.text, line.underline);
        lineTop += lineHeight;
    }
    if ((format & DT_SINGLELINE) && (format & (DT_VCENTER | DT_BOTTOM)))
        return y - rect.Top + textHeight;
    return textHeight;
}

} // namespace plat
