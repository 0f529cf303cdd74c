/*
 * Prepares text for drawing: takes hot-key marks out, breaks a paragraph into lines and cuts a
 * line short with dots. Widths are judged through the caller's measure function alone, so width
 * must be in the unit that function answers. The functions work independently of one another and
 * keep no results between calls.
 */
#include "platform/canvas/TextSupport.h"

namespace plat {

TPrefixedText StripHotkeyPrefix(const QString& text, bool show)
{
    TPrefixedText result;
    if (!text.contains(QLatin1Char('&'))) {
        result.text = text; // shares the characters
        return result;
    }
    result.text.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('&')) {
            result.text += c;
            continue;
        }
        if (i + 1 >= text.size())
            break; // a trailing mark marks nothing
        // This also steps over the character, so the second mark of "a&&b" does not start a new
        // pair and the result is "a&b". For "&Save" the index is 0; with several marks the last
        // one sets it.
        const QChar next = text[++i];
        if (next != QLatin1Char('&') && show)
            result.underline = static_cast<int>(result.text.size());
        result.text += next;
    }
    return result;
}

QStringList WrapWords(const QString& paragraph, double width, const TTextMeasure& measure, bool breakWords)
{
    QStringList lines;
    QString line;
    qsizetype i = 0;
    const qsizetype n = paragraph.size();
    while (i < n) {
        // Next word with the blanks in front of it.
        qsizetype j = i;
        while (j < n && paragraph[j].isSpace())
            ++j;
        while (j < n && !paragraph[j].isSpace())
            ++j;
        const QString piece = paragraph.mid(i, j - i);
        const QString candidate = line + piece;
        // An empty line takes the word whatever its width, so the loop moves on.
        if (line.isEmpty() || measure(candidate) <= width) {
            line = candidate;
        } else {
            lines << line;
            // Blanks at the break are dropped; if the piece was only blanks, line becomes empty.
            line = piece.trimmed();
        }
        if (breakWords) {
            while (line.size() > 1 && measure(line) > width) {
                // At least one character is taken, so the loop ends even when one alone is too
                // wide.
                qsizetype fit = 1;
                while (fit < line.size() && measure(line.left(fit + 1)) <= width)
                    ++fit;
                lines << line.left(fit);
                line = line.mid(fit);
            }
        }
        i = j;
    }
    // An empty paragraph still yields one empty line.
    if (!line.isEmpty() || lines.isEmpty())
        lines << line;
    for (QString& l : lines) {
        while (l.endsWith(QLatin1Char(' ')))
            l.chop(1);
    }
    return lines;
}

QString Elide(const QString& line, double width, TEllipsis kind, const TTextMeasure& measure)
{
    static const QString dots = QStringLiteral("...");
    if (kind == TEllipsis::None || measure(line) <= width)
        return line;
    if (kind == TEllipsis::Path) {
        // Keep the last part of a path and take characters away in front of it.
        const qsizetype slash
            = std::max(line.lastIndexOf(QLatin1Char('\\')), line.lastIndexOf(QLatin1Char('/')));
        // The tail keeps its slash: "C:\dir\file.txt" is first tried as "C:\di...\file.txt".
        const QString tail = slash >= 0 ? line.mid(slash) : QString();
        QString head = slash >= 0 ? line.left(slash) : line;
        while (!head.isEmpty()) {
            head.chop(1);
            const QString candidate = head + dots + tail;
            if (measure(candidate) <= width)
                return candidate;
        }
        if (tail.isEmpty())
            return dots;
        // The head is used up, so the file name is cut from its end.
        return Elide(dots + tail, width, TEllipsis::End, measure);
    }
    QString head = line;
    while (!head.isEmpty()) {
        if (kind == TEllipsis::Word) {
            const qsizetype blank = head.lastIndexOf(QLatin1Char(' '));
            // A first word with no blank to cut at loses one character at a time.
            head = blank > 0 ? head.left(blank) : head.left(head.size() - 1);
        } else {
            head.chop(1);
        }
        // Only the blanks the cut leaves before the dots go; a leading blank stays, as it is
        // part of where the text begins (a run drawn after another keeps its gap).
        while (head.endsWith(QLatin1Char(' ')))
            head.chop(1);
        const QString candidate = head + dots;
        if (measure(candidate) <= width)
            return candidate;
    }
    return dots;
}

} // namespace plat
