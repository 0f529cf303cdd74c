/*
 * Shows RTF and HTML text in Qt text widgets. LoadRtf turns the parsed paragraphs and runs into a
 * fresh text document and swaps it into the edit, and the query methods read the answers back out
 * of that document, so no second copy of the text is kept. Paragraphs map to Qt blocks and line
 * breaks within them to line separators, and the counting and text methods rely on this mapping.
 * The HTML view hands its page to a browser widget that loads nothing and passes clicked links on
 * to a handler.
 */
#include "platform/forms/RichEdit.h"

#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace plat {

namespace {

QTextEdit* Edit(const TControl* control)
{
    return static_cast<QTextEdit*>(control->Widget());
}

// Sizes come in half points, so 21 becomes 10.5 pt; CharFormatAt does the reverse.
QTextCharFormat ToQt(const TRtfCharFormat& format)
{
    QTextCharFormat qt;
    if (!format.FontName.empty())
        qt.setFontFamilies({ QString::fromStdString(format.FontName) });
    qt.setFontPointSize(format.HalfPoints / 2.0);
    qt.setFontWeight(format.Bold ? QFont::Bold : QFont::Normal);
    qt.setFontItalic(format.Italic);
    qt.setFontUnderline(format.Underline);
    // Without a colour the foreground property stays unset: the text takes the widget's own text
    // colour, and CharFormatAt can tell the two cases apart.
    if (format.Color)
        qt.setForeground(QColor(format.Color->Red, format.Color->Green, format.Color->Blue));
    return qt;
}

// Pages are shown as they came: nothing they refer to is loaded.
class HtmlBrowser : public QTextBrowser {
public:
    QVariant loadResource(int, const QUrl&) override { return {}; }
};

} // namespace

TRichEdit::TRichEdit(TComponent* AOwner)
    : TControl(AOwner, new QTextEdit)
{
    Edit(this)->setAcceptRichText(false);
    Edit(this)->setUndoRedoEnabled(false);
}

bool TRichEdit::LoadRtf(std::string_view Rtf)
{
    const TRtfDocument doc = ReadRtf(Rtf);
    auto* document = new QTextDocument(Edit(this));
    // The undo setting belongs to the document, so the one made in the constructor does not carry
    // over to this one.
    document->setUndoRedoEnabled(false);
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    bool first = true;
    for (const TRtfParagraph& paragraph : doc.Paragraphs) {
        // A new document already holds one empty block, which takes the first paragraph; inserting
        // a block for that one too would leave an empty paragraph on top.
        if (!first)
            cursor.insertBlock();
        first = false;
        for (const TRtfRun& run : paragraph.Runs) {
            QString text = QString::fromUtf8(run.Text.data(), static_cast<qsizetype>(run.Text.size()));
            // insertText would start a new block at '\n', and ParagraphCount would then count a
            // line break as a paragraph.
            text.replace(QChar('\n'), QChar::LineSeparator);
            cursor.insertText(text, ToQt(run.Format));
        }
    }
    cursor.endEditBlock();
    // The edit's first document is its own to free; the ones loaded here are this control's.
    QTextDocument* old = Edit(this)->document();
    // Asked before setDocument, which may free the edit's first document and leave old dangling.
    const bool ours = old && old->parent() == Edit(this);
    Edit(this)->setDocument(document);
    if (ours)
        delete old;
    return doc.Balanced;
}

std::string TRichEdit::Text() const
{
    QString text = Edit(this)->document()->toPlainText();
    text.replace(QChar::LineSeparator, QChar('\n'));
    return text.toStdString();
}

int TRichEdit::ParagraphCount() const
{
    const QTextDocument* document = Edit(this)->document();
    // Even an empty document has one block, hence the separate test for 0.
    return document->isEmpty() ? 0 : document->blockCount();
}

TRtfCharFormat TRichEdit::CharFormatAt(int Paragraph, int Offset) const
{
    const QTextBlock block = Edit(this)->document()->findBlockByNumber(Paragraph);
    TRtfCharFormat format;
    if (!block.isValid())
        return format;
    QTextCursor cursor(block);
    // For a block at position 10 and Offset 0 the cursor goes to 11 and reports the character at
    // 10. Offset must lie within the paragraph.
    cursor.setPosition(block.position() + Offset + 1); // the format left of the cursor
    const QTextCharFormat qt = cursor.charFormat();
    const QStringList families = qt.fontFamilies().toStringList();
    format.FontName = families.isEmpty() ? std::string() : families.front().toStdString();
    format.HalfPoints = static_cast<int>(qt.fontPointSize() * 2 + 0.5);
    format.Bold = qt.fontWeight() >= QFont::Bold;
    format.Italic = qt.fontItalic();
    format.Underline = qt.fontUnderline();
    // foreground() returns a brush even when none was set, so without this test uncoloured text
    // would be reported as coloured.
    if (qt.hasProperty(QTextFormat::ForegroundBrush)) {
        const QColor c = qt.foreground().color();
        format.Color = TRtfColor { static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()),
            static_cast<uint8_t>(c.blue()) };
    }
    return format;
}

void TRichEdit::SetReadOnly(bool value)
{
    Edit(this)->setReadOnly(value);
}

bool TRichEdit::ReadOnly() const
{
    return Edit(this)->isReadOnly();
}

void TRichEdit::SetWordWrap(bool value)
{
    Edit(this)->setLineWrapMode(value ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
}

bool TRichEdit::WordWrap() const
{
    return Edit(this)->lineWrapMode() != QTextEdit::NoWrap;
}

void TRichEdit::SetScrollBars(TScrollStyle value)
{
    ApplyScrollStyle(Edit(this), value);
}

THtmlView::THtmlView(TComponent* AOwner)
    : TControl(AOwner, new HtmlBrowser)
{
    auto* browser = static_cast<QTextBrowser*>(Widget());
    // The browser would otherwise try to go to the clicked page itself and replace the one shown;
    // anchorClicked is still emitted.
    browser->setOpenLinks(false);
    browser->setOpenExternalLinks(false);
    QObject::connect(browser, &QTextBrowser::anchorClicked, [this](const QUrl& url) {
        // The base is read at the click, so SetBaseUrl may come before or after SetHtml. With a
        // base path of /help/ the link page.html becomes /help/page.html; with no base the link
        // goes out as written.
        const QUrl base(QString::fromStdString(FBaseUrl));
        if (OnLinkClick)
            OnLinkClick(this, (base.isEmpty() ? url : base.resolved(url)).toString().toStdString());
    });
}

void THtmlView::SetHtml(const std::string& Html)
{
    static_cast<QTextBrowser*>(Widget())->setHtml(QString::fromStdString(Html));
}

void THtmlView::SetBaseUrl(const std::string& Url)
{
    FBaseUrl = Url;
}

std::string THtmlView::Text() const
{
    return static_cast<QTextBrowser*>(Widget())->toPlainText().toStdString();
}

} // namespace plat
