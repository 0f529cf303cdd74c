/*
 * Keeps lines in a vector, each with an optional object, and converts the whole list to and from
 * two text forms: one with line ends and one with commas. Both readers replace the present
 * contents, dropping the list's hold on its objects. Searching, name look-up and sorting ignore
 * ASCII case through SameText and CompareText.
 */
#include "platform/classes/StringList.h"

#include "platform/classes/SysUtils.h"

#include <algorithm>

namespace plat {

// Texts are copied, but both lists then share the same objects, which live until the last holder
// lets go.
TStringList::TStringList(const TStringList& other) = default;
TStringList& TStringList::operator=(const TStringList& other) = default;

int TStringList::Add(const std::string& s)
{
    FItems.push_back({ s, nullptr });
    return Count() - 1;
}

int TStringList::AddObject(const std::string& s, std::unique_ptr<TObject> object)
{
    FItems.push_back({ s, std::shared_ptr<TObject>(std::move(object)) });
    return Count() - 1;
}

void TStringList::Insert(int index, const std::string& s)
{
    // Clamping puts a negative index at the front and one past the end after the last line.
    FItems.insert(FItems.begin() + std::clamp(index, 0, Count()), Item { s, nullptr });
}

// The index must lie in 0 to Count() - 1: erase does not check it, unlike the at() behind
// operator[].
void TStringList::Delete(int index)
{
    FItems.erase(FItems.begin() + index);
}

int TStringList::IndexOf(const std::string& s) const
{
    for (int i = 0; i < Count(); ++i)
        if (SameText(FItems[static_cast<size_t>(i)].text, s))
            return i;
    return -1;
}

std::string TStringList::Text() const
{
    std::string out;
    for (const auto& item : FItems)
        out += item.text + "\r\n";
    return out;
}

void TStringList::SetText(const std::string& text)
{
    FItems.clear();
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            Add(text.substr(start));
            break;
        }
        Add(text.substr(start, end - start));
        // CR LF is skipped as one break, while two breaks in a row give an empty line: "a\r\n\nb"
        // becomes "a", "", "b". A break at the very end adds no line, so the output of Text()
        // reads back with the same count.
        start = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
    }
}

std::string TStringList::Names(int index) const
{
    const std::string& s = (*this)[index];
    size_t eq = s.find('=');
    return eq == std::string::npos ? std::string() : s.substr(0, eq);
}

// The first line with the name wins, and only its first '=' divides it: "Path=a=b" gives "a=b". An
// absent name and an empty value both return an empty string.
std::string TStringList::Values(const std::string& name) const
{
    for (const auto& item : FItems) {
        size_t eq = item.text.find('=');
        if (eq != std::string::npos && SameText(item.text.substr(0, eq), name))
            return item.text.substr(eq + 1);
    }
    return {};
}

void TStringList::Sort()
{
    // Stable, so lines differing only in case keep their relative order.
    std::stable_sort(FItems.begin(), FItems.end(),
        [](const Item& a, const Item& b) { return CompareText(a.text, b.text) < 0; });
}

} // namespace plat

namespace plat {

namespace {

// NUL is left out because SetCommaText ends at it instead of skipping it.
bool IsSeparatorByte(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return u >= 1 && u <= ' ';
}

bool NeedsQuotes(const std::string& s)
{
    for (char c : s) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= ' ' || c == '"' || c == ',')
            return true;
    }
    return false;
}

std::string Quoted(const std::string& s)
{
    std::string out = "\"";
    for (char c : s) {
        out += c;
        if (c == '"')
            out += '"';
    }
    return out + '"';
}

// Reads a quoted part starting at Text[Pos] (the opening quote); Pos ends past the closing quote.
std::string ExtractQuoted(const std::string& Text, size_t& Pos)
{
    std::string out;
    ++Pos;
    while (Pos < Text.size()) {
        const char c = Text[Pos++];
        if (c != '"') {
            out += c;
            continue;
        }
        // A doubled quote stands for one and reading goes on; a single one closes the part.
        if (Pos < Text.size() && Text[Pos] == '"') {
            out += '"';
            ++Pos;
            continue;
        }
        break;
    }
    return out;
}

} // namespace

std::string TStringList::CommaText() const
{
    // Without this, a list of one empty line would give the same text as an empty list.
    if (Count() == 1 && FItems[0].text.empty())
        return "\"\"";
    std::string out;
    for (size_t i = 0; i < FItems.size(); ++i) {
        if (i > 0)
            out += ',';
        const std::string& s = FItems[i].text;
        out += NeedsQuotes(s) ? Quoted(s) : s;
    }
    return out;
}

void TStringList::SetCommaText(const std::string& Text)
{
    Clear();
    size_t pos = 0;
    const auto skipBlanks = [&] {
        while (pos < Text.size() && IsSeparatorByte(Text[pos]))
            ++pos;
    };
    skipBlanks();
    // Each round takes one part, then at most one comma: a b,"c,d" gives "a", "b" and "c,d". In
    // "a,,b" the second comma is met where a part should start, so an empty line is added between
    // the two.
    while (pos < Text.size() && Text[pos] != '\0') {
        if (Text[pos] == '"') {
            Add(ExtractQuoted(Text, pos));
        } else {
            const size_t start = pos;
            while (pos < Text.size() && static_cast<unsigned char>(Text[pos]) > ' ' && Text[pos] != ',')
                ++pos;
            Add(Text.substr(start, pos - start));
        }
        skipBlanks();
        if (pos < Text.size() && Text[pos] == ',') {
            // The loop ends after this comma, so the empty line behind it is added here: "a,"
            // gives "a" and "".
            if (pos + 1 == Text.size())
                Add("");
            ++pos;
            skipBlanks();
        }
    }
}

} // namespace plat
