#pragma once
// Text helpers shared by the device-context text calls and the GDI+ text calls: hot-key
// prefixes, word wrapping and the three ways of shortening a line with an ellipsis.

#include <QString>
#include <QStringList>

#include <functional>

namespace plat {

using TTextMeasure = std::function<double(const QString&)>;

struct TPrefixedText {
    QString text; // without the prefix characters
    int underline = -1; // index in text of the character to underline, -1 for none
};

// "&x" marks x, "&&" stands for one "&". With show false the marks are only removed.
TPrefixedText StripHotkeyPrefix(const QString& text, bool show);

// Breaks a paragraph at blanks so that each line fits width where it can; a word wider than
// the width stays whole on its own line unless breakWords is set, in which case it is split.
QStringList WrapWords(const QString& paragraph, double width, const TTextMeasure& measure, bool breakWords);

enum class TEllipsis { None, End, Word, Path };
// Shortens line to fit width with "..." as the kind says; a line that fits comes back unchanged.
QString Elide(const QString& line, double width, TEllipsis kind, const TTextMeasure& measure);

} // namespace plat
