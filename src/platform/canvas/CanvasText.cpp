/*
 * Draws or measures text with the canvas's font and colours. DrawTextEx finds a context, loads it
 * with that state and passes the text to DrawText, or to DrawRightToLeft for a single
 * right-to-left line that is really drawn. A canvas without a context can still measure, through a
 * context kept per thread.
 */
#include "platform/canvas/CanvasText.h"

#include "platform/canvas/DeviceContext.h"
#include "platform/canvas/TextSupport.h"

#include <QFontMetrics>
#include <QLocale>
#include <QTextOption>

namespace plat {

namespace {

// One line read right to left, placed in rect as the format says.
int DrawRightToLeft(HDC dc, const std::string& utf8, const TRect& rect, unsigned format)
{
    // Read from the context, so the caller must have selected the font already.
    const QFont& font = (dc->state.font ? dc->state.font : StockFont())->font;
    QFontMetrics fm(font);
    QString text = QString::fromStdString(utf8);
    // A tab becomes eight spaces wherever it stands, not a jump to the next tab stop.
    if (format & DT_EXPANDTABS)
        text.replace(QLatin1Char('\t'), QString(8, QLatin1Char(' ')));
    if (!(format & DT_NOPREFIX))
        text = StripHotkeyPrefix(text, false).text;
    // Line breaks collapse to keep one line: "a\r\nb" becomes "a b".
    text.remove(QLatin1Char('\r'));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // Shortened last, so the width is measured on the text as it will appear.
    if (format & DT_END_ELLIPSIS)
        text = fm.elidedText(text, Qt::ElideRight, rect.Width());
    const int height = fm.ascent() + fm.descent();
    TDCPaintScope scope(dc);
    QPainter* p = scope.painter();
    if (!p)
        return 0;
    const QRect box(rect.Left, rect.Top, rect.Width(), rect.Height());
    if (!(format & DT_NOCLIP))
        p->setClipRect(box, Qt::IntersectClip);
    // Without AlignAbsolute, Qt mirrors left and right for right-to-left text, and DT_RIGHT would
    // land on the left.
    Qt::Alignment align = Qt::AlignAbsolute;
    align |= (format & DT_RIGHT) ? Qt::AlignRight : (format & DT_CENTER) ? Qt::AlignHCenter : Qt::AlignLeft;
    align |= (format & DT_BOTTOM) ? Qt::AlignBottom : (format & DT_VCENTER) ? Qt::AlignVCenter : Qt::AlignTop;
    QTextOption option(align);
    option.setTextDirection(Qt::RightToLeft);
    option.setWrapMode(QTextOption::NoWrap);
    if (dc->state.bkMode == OPAQUE) {
        // The bounding rectangle gives the aligned position; the advance gives the full width,
        // including spaces at the ends.
        const QRect drawn = fm.boundingRect(box, static_cast<int>(align), text);
        p->fillRect(QRect(drawn.left(), drawn.top(), fm.horizontalAdvance(text), height),
            ToQColor(dc->state.bkColor));
    }
    p->setFont(font);
    p->setPen(ToQColor(dc->state.textColor));
    p->drawText(QRectF(box), text, option);
    return height;
}

// Measuring needs no surface: one context per thread serves every measure on a canvas without one,
// each setting what it uses and putting the font back.
HDC MeasuringContext()
{
    struct Kept {
        HDC dc = CreateCompatibleDC(nullptr);
        ~Kept() { DeleteDC(dc); }
        Kept() = default;
        // A copy would delete the same context twice.
        Kept(const Kept&) = delete;
        Kept& operator=(const Kept&) = delete;
    };
    thread_local Kept kept;
    return kept.dc;
}

} // namespace

int DrawTextEx(TCanvas& canvas, const std::string& text, TRect& rect, unsigned format, HFONT font)
{
    HDC dc = canvas.Handle();
    if (!dc) {
        // Drawing with no context returns 0 and leaves rect alone; only measuring goes on.
        if (!(format & DT_CALCRECT))
            return 0;
        dc = MeasuringContext();
    }
    // A given font replaces the canvas's font, but the text colour still comes from the canvas.
    HFONT old = SelectObject(dc, font ? font : canvas.Font()->Handle());
    SetTextColor(dc, static_cast<COLORREF>(ColorToRGB(canvas.Font()->Color())));
    TBrush* brush = canvas.Brush();
    SetBkColor(dc, static_cast<COLORREF>(ColorToRGB(brush->Color())));
    SetBkMode(dc, brush->Style() == TBrushStyle::bsClear ? TRANSPARENT : OPAQUE);

    const bool leading = (format & DT_EXTERNALLEADING) != 0;
    format &= ~DT_EXTERNALLEADING;
    int height;
    // Measuring and multi-line text take the ordinary path with the reading-order flag removed.
    if ((format & DT_RTLREADING) && (format & DT_SINGLELINE) && !(format & DT_CALCRECT)) {
        height = DrawRightToLeft(dc, text, rect, format);
    } else {
        height = DrawText(dc, text, rect, format & ~DT_RTLREADING);
        if (leading && (format & DT_CALCRECT)) {
            TEXTMETRIC tm;
            GetTextMetrics(dc, tm);
            // DrawText is not given the leading flag, so it is added here per line: ascent 12,
            // descent 3 and height 45 make 3 lines, and a leading of 1 raises the height to 48.
            const int lineHeight = tm.tmAscent + tm.tmDescent;
            const int lines = lineHeight > 0 ? height / lineHeight : 0;
            height += lines * tm.tmExternalLeading;
            rect.Bottom = rect.Top + height;
        }
    }
    // Releases the font so that its owner can delete it; the colours and background mode stay set.
    SelectObject(dc, old);
    return height;
}

bool SysLocaleMiddleEast()
{
    return QLocale::system().textDirection() == Qt::RightToLeft;
}

} // namespace plat
