/*
 * Reads and rewrites the small HTML dialect of the controls, working on byte strings and returning
 * new ones. PrepareHTML readies a whole text, ClassifyHTMLTag splits a tag into kind and attribute
 * text, and the attribute functions pull values out of that text. ReplaceRunEntities belongs after
 * the tags are split off, since the "<" it produces would otherwise read as markup. The search
 * helpers use positions in the text without tags and map them back into the markup. Nothing is
 * shared between calls except constant tables.
 */
#include "ui/foundation/HTMLMarkup.h"

#include "platform/classes/SysUtils.h"

#include <array>
#include <utility>

namespace {

// Changes ASCII letters only, so the bytes of multi-byte characters pass through untouched and the
// locale has no say.
char UpChar(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// First occurrence of what (ASCII, any case) in s at or after from.
size_t FindNoCase(const std::string& s, const std::string& what, size_t from = 0)
{
    // An empty search text counts as not found. ReplaceAllNoCase depends on this: an empty match
    // would never move its position forward.
    if (what.empty() || s.size() < what.size())
        return std::string::npos;
    for (size_t i = from; i + what.size() <= s.size(); ++i) {
        size_t k = 0;
        while (k < what.size() && UpChar(s[i + k]) == UpChar(what[k]))
            ++k;
        if (k == what.size())
            return i;
    }
    return std::string::npos;
}

bool StartsNoCase(std::string_view s, std::string_view prefix)
{
    if (s.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (UpChar(s[i]) != UpChar(prefix[i]))
            return false;
    return true;
}

bool ReplaceFirstNoCase(std::string& s, const std::string& what, const std::string& with)
{
    const size_t at = FindNoCase(s, what);
    if (at == std::string::npos)
        return false;
    s.replace(at, what.size(), with);
    return true;
}

// Every occurrence, one left-to-right pass (replacements are not searched again).
std::string ReplaceAllNoCase(const std::string& s, const std::string& what, const std::string& with)
{
    std::string out;
    size_t from = 0;
    for (size_t at = FindNoCase(s, what); at != std::string::npos; at = FindNoCase(s, what, from)) {
        // Copies from the original s, so the offsets stay right whatever the length of the
        // replacement.
        out.append(s, from, at - from);
        out += with;
        from = at + what.size();
    }
    out.append(s, from, std::string::npos);
    return out;
}

// Any other character counts as 0, so a malformed colour still gives a value.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = UpChar(c);
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 0;
}

// A pair of hexadecimal digits at 0-based index of s; a pair cut short by the end gives 0.
int HexPair(const std::string& s, size_t index)
{
    if (index + 2 > s.size())
        return 0;
    return HexDigit(s[index]) * 16 + HexDigit(s[index + 1]);
}

// One row of the colour table; value keeps red in the lowest byte.
struct TNamedColor {
    const char* name;
    plat::TColor value;
};

// Names must be lower case because HTMLColor lowers its input before comparing. The size must
// equal the number of rows: spare rows would hold a null name, which the comparison there would
// read.
constexpr std::array<TNamedColor, 40> kColorNames { {
    { "clred", 0x000000FF },
    { "clblack", 0x00000000 },
    { "clblue", 0x00FF0000 },
    { "clgreen", 0x00008000 },
    { "claqua", 0x00FFFF00 },
    { "clyellow", 0x0000FFFF },
    { "clfuchsia", 0x00FF00FF },
    { "clwhite", 0x00FFFFFF },
    { "cllime", 0x0000FF00 },
    { "clsilver", 0x00C0C0C0 },
    { "clgray", 0x00808080 },
    { "clolive", 0x00008080 },
    { "clnavy", 0x00800000 },
    { "clpurple", 0x00800080 },
    { "clteal", 0x00808000 },
    { "clmaroon", 0x00000080 },
    { "clbackground", plat::clBackground },
    { "clactivecaption", plat::clActiveCaption },
    { "clinactivecaption", plat::clInactiveCaption },
    { "clmenu", plat::clMenu },
    { "clwindow", plat::clWindow },
    { "clwindowframe", plat::clWindowFrame },
    { "clmenutext", plat::clMenuText },
    { "clwindowtext", plat::clWindowText },
    { "clcaptiontext", plat::clCaptionText },
    { "clactiveborder", plat::clActiveBorder },
    { "clinactiveborder", plat::clInactiveBorder },
    { "clappworkspace", plat::clAppWorkSpace },
    { "clhighlight", plat::clHighlight },
    { "clhighlighttext", plat::clHighlightText },
    { "clbtnface", plat::clBtnFace },
    { "clbtnshadow", plat::clBtnShadow },
    { "clgraytext", plat::clGrayText },
    { "clbtntext", plat::clBtnText },
    { "clinactivecaptiontext", plat::clInactiveCaptionText },
    { "clbtnhighlight", plat::clBtnHighlight },
    { "cl3ddkshadow", plat::cl3DDkShadow },
    { "cl3dlight", plat::cl3DLight },
    { "clinfotext", plat::clInfoText },
    { "clinfobk", plat::clInfoBk },
} };

// Entities of the preparation, in the order one pass replaces them.
const std::array<std::pair<const char*, const char*>, 9> kEntities { {
    { "&amp;", "&&" },
    { "&quot;", "\"" },
    { "&sect;", "\u00A7" },
    { "&permil;", "\u2030" },
    { "&reg;", "\u00AE" },
    { "&copy;", "\u00A9" },
    { "&para;", "\u00B6" },
    { "&trade;", "\u2122" },
    { "&euro;", "\u20AC" },
} };

// Removes every section from open to close (both spelt exactly); an unclosed one runs to the end.
std::string RemoveSections(std::string s, const std::string& open, const std::string& close)
{
    // Searches again from the place of the cut, where the following text has moved up. In
    // "a<z>b</z>c" the opening is at 1 and the closing at 5, so 5 + 4 - 1 = 8 characters go and
    // "ac" is left.
    for (size_t at = s.find(open); at != std::string::npos; at = s.find(open, at)) {
        const size_t end = s.find(close, at + open.size());
        s.erase(at, end == std::string::npos ? std::string::npos : end + close.size() - at);
    }
    return s;
}

// The letters of a tag name as the classifier reads them, and how many of them name the tag.
struct TTagReader {
    std::string_view Text;
    size_t First; // the first letter, after "<" or "</"
    // Tags known by their first letter stay at 1; Two raises it when the second letter, or the ">"
    // in its place, took part.
    size_t Letters = 1;

    // Gives a zero character past the end, so the classifiers can look ahead in a short tag
    // without checking its length.
    char At(size_t i) const { return i < Text.size() ? UpChar(Text[i]) : '\0'; }
    THTMLTag Two(THTMLTag t)
    {
        Letters = 2;
        return t;
    }
};

// Tags whose first letter c (and second d) read the same in opening and closing tags.
THTMLTag SharedTag(TTagReader& r, char c, char d)
{
    switch (c) {
    case 'A':
        return THTMLTag::A;
    case 'E':
        return THTMLTag::E;
    case 'F':
        return THTMLTag::Font;
    case 'L':
        return THTMLTag::LI;
    case 'P':
        return THTMLTag::P;
    case 'R':
        return THTMLTag::R;
    case 'U':
        return r.Two(d == '>' ? THTMLTag::U : THTMLTag::UL);
    case 'Z':
        return THTMLTag::Z;
    default:
        return THTMLTag::Unknown;
    }
}

// Handles the letters that need a different reading in opening tags and leaves the rest to
// SharedTag.
THTMLTag OpeningTag(TTagReader& r, char c, char d)
{
    switch (c) {
    case 'B':
        return d == '>' ? r.Two(THTMLTag::B)
            : d == 'L'  ? r.Two(THTMLTag::Blink)
            : d == 'O'  ? r.Two(THTMLTag::Body)
            : d == 'R'  ? r.Two(THTMLTag::BR)
                        : THTMLTag::Unknown;
    case 'H':
        return d == 'I' ? r.Two(THTMLTag::HI) : d == 'R' ? r.Two(THTMLTag::HR) : THTMLTag::Unknown;
    case 'I':
        return d == '>' ? r.Two(THTMLTag::I)
            : d == 'N'  ? r.Two(THTMLTag::IN)
            : d == 'M'  ? r.Two(THTMLTag::Img)
                        : THTMLTag::Unknown;
    case 'O':
        return d == 'L' ? r.Two(THTMLTag::OL) : d == 'F' ? r.Two(THTMLTag::OF) : THTMLTag::Unknown;
    case 'S':
        if (d == '>')
            return r.Two(THTMLTag::S);
        if (d == 'T')
            return r.Two(r.At(4) == 'O' ? THTMLTag::Strong : THTMLTag::Strike);
        if (d == 'H')
            return r.Two(THTMLTag::Shad);
        if (d == 'P')
            return r.Two(THTMLTag::Span);
        // SUB and SUP differ in the third letter, so the tag is compared as a whole. The ">" is
        // part of it, which means a form with attributes is Unknown.
        if (StartsNoCase(r.Text, "<SUB>"))
            return r.Two(THTMLTag::Sub);
        if (StartsNoCase(r.Text, "<SUP>"))
            return r.Two(THTMLTag::Sup);
        return THTMLTag::Unknown;
    default:
        return SharedTag(r, c, d);
    }
}

// Closing tags read fewer letters than opening ones: any "</SU" is Sub, any other "</B" BOther.
THTMLTag ClosingTag(TTagReader& r, char c, char d)
{
    switch (c) {
    case 'B':
        return r.Two(d == '>' ? THTMLTag::B : THTMLTag::BOther);
    case 'H':
        return d == 'I' ? r.Two(THTMLTag::HI) : THTMLTag::Unknown;
    case 'I':
        return THTMLTag::I;
    case 'O':
        return r.Two(d == '>' ? THTMLTag::OF : THTMLTag::OL);
    case 'S':
        // The slash moves the letters up by one, so the deciding letter is at 5 rather than 4.
        if (d == 'T')
            return r.Two(r.At(5) == 'O' ? THTMLTag::Strong : THTMLTag::Strike);
        if (d == 'U')
            return r.Two(THTMLTag::Sub);
        if (d == 'P')
            return r.Two(THTMLTag::Span);
        if (d == 'H')
            return r.Two(THTMLTag::Shad);
        return THTMLTag::S;
    default:
        return SharedTag(r, c, d);
    }
}

} // namespace

// Text starts at the "<". The attribute text begins right after the letters used to name the tag,
// so it may still hold the rest of the name: <IMG src="a"> has First 1 and Letters 2, which leaves
// G src="a".
THTMLTagInfo ClassifyHTMLTag(std::string_view Text)
{
    THTMLTagInfo info;
    const size_t close = Text.find('>');
    info.HasClose = close != std::string::npos;
    // Without a ">" the attributes run to the end of Text.
    const size_t end = info.HasClose ? close : Text.size();
    // The length test protects the read of Text[1] and keeps "</>", which has no name, from
    // counting as a closing tag.
    info.Closing = Text.size() > 3 && Text[1] == '/';
    TTagReader reader { Text, info.Closing ? size_t(2) : size_t(1) };
    const char c = reader.At(reader.First), d = reader.At(reader.First + 1);
    info.Tag = info.Closing ? ClosingTag(reader, c, d) : OpeningTag(reader, c, d);
    const size_t from = reader.First + reader.Letters;
    // In "<B>" the ">" counts as the second letter, giving from 3 and end 2; without this test the
    // length would wrap round to a huge number.
    if (from < end)
        info.Attributes = std::string(Text.substr(from, end - from));
    return info;
}

// Finds the name in any case, then takes what lies between the next two quotes. From FACE="Arial"
// SIZE="9" the name SIZE gives 9. The name is matched as bare text, also inside a longer word, and
// an empty name gives the first quoted value. A missing name or quote gives an empty string, and
// the value is upper-cased unless KeepCase is set.
std::string HTMLAttribute(const std::string& Attributes, const std::string& Name, bool KeepCase)
{
    const size_t at = Name.empty() ? 0 : FindNoCase(Attributes, Name);
    if (at == std::string::npos)
        return {};
    const size_t open = Attributes.find('"', at + Name.size());
    if (open == std::string::npos)
        return {};
    const size_t close = Attributes.find('"', open + 1);
    if (close == std::string::npos)
        return {};
    const std::string value = Attributes.substr(open + 1, close - open - 1);
    return KeepCase ? value : plat::UpperCase(value);
}

// Looks for the name alone and needs no value; an empty name counts as present.
bool HasHTMLAttribute(const std::string& Attributes, const std::string& Name)
{
    return Name.empty() || FindNoCase(Attributes, Name) != std::string::npos;
}

// Reads a quoted number after a one-letter attribute: for Y, x="10" y="20" gives 20. The empty
// result means missing or not a number, which keeps it apart from a real 0.
std::optional<int> HTMLLetterValue(const std::string& Attributes, char Letter)
{
    const size_t at = FindNoCase(Attributes, std::string(1, Letter));
    if (at == std::string::npos)
        return std::nullopt;
    const size_t open = Attributes.find('"', at + 1);
    if (open == std::string::npos)
        return std::nullopt;
    const size_t close = Attributes.find('"', open + 1);
    // Unlike HTMLAttribute, a missing closing quote is accepted and the value runs to the end.
    const std::string value
        = Attributes.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
    const auto n = plat::TryStrToInt(value);
    if (!n)
        return std::nullopt;
    return static_cast<int>(*n);
}

plat::TColor HTMLColor(const std::string& Value)
{
    if (!Value.empty() && Value[0] == '#') {
        const int r = HexPair(Value, 1), g = HexPair(Value, 3), b = HexPair(Value, 5);
        // Red goes in the lowest byte, the reverse of the written order: "#FF8000" gives 255 + 128
        // * 256 + 0 = 33023. Missing digits count as 0, so "#FF" is 255, pure red.
        return r + g * 256 + b * 65536;
    }
    const std::string name = plat::LowerCase(Value);
    for (const auto& c : kColorNames)
        if (name == c.name)
            return c.value;
    // Unknown names and the empty string fall back to black.
    return plat::clBlack;
}

std::string PrepareHTML(const std::string& Text)
{
    std::string s = Text;
    if (s.find('&') != std::string::npos) {
        bool replaced = true;
        // Each pass replaces at most one occurrence of each entity, and passes repeat until one
        // changes nothing. This ends because every replacement is shorter than its entity. Text
        // made by one replacement is searched again.
        while (replaced) {
            replaced = false;
            for (const auto& [entity, with] : kEntities)
                replaced = ReplaceFirstNoCase(s, entity, with) || replaced;
        }
    }
    // Unwraps "<#name>" to "#name": the "<" goes, then the next ">" after it. The string gets
    // shorter each time, so starting again from the front comes to an end.
    for (size_t at = s.find("<#"); at != std::string::npos; at = s.find("<#")) {
        s.erase(at, 1);
        const size_t gt = s.find('>', at);
        if (gt != std::string::npos)
            s.erase(gt, 1);
    }
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        // The carriage return alone makes the break, so a CR LF pair gives one <BR>, while a lone
        // line feed vanishes and joins its neighbours.
        if (c == '\r')
            out += "<BR>";
        else if (c != '\n')
            out += c;
    }
    return out;
}

// Decodes what PrepareHTML leaves alone, namely the entities that would create angle brackets,
// plus the non-breaking space.
std::string ReplaceRunEntities(const std::string& Run)
{
    std::string s = Run;
    static const std::array<std::pair<const char*, const char*>, 3> entities { { { "&nbsp;", " " },
        { "&lt;", "<" }, { "&gt;", ">" } } };
    if (s.find('&') == std::string::npos)
        return s;
    for (const auto& [entity, with] : entities)
        while (s.find(entity) != std::string::npos)
            ReplaceFirstNoCase(s, entity, with);
    return s;
}

// Order matters: breaks become line ends while their tags still exist, and z sections go with
// their content before RemoveTags, which would strip just the tags and leave that content visible.
std::string HTMLToPlainText(const std::string& HTML)
{
    std::string s = ReplaceAllNoCase(HTML, "<BR>", "\r\n");
    s = ReplaceAllNoCase(s, "<HR>", "\r\n");
    s = RemoveSections(s, "<z>", "</z>");
    // The two spellings are handled apart because RemoveSections compares exactly; an opening
    // "<z>" is not ended by "</Z>".
    s = RemoveSections(s, "<Z>", "</Z>");
    return RemoveTags(s);
}

std::string RemoveTags(const std::string& HTML)
{
    std::string out;
    out.reserve(HTML.size());
    size_t from = 0;
    while (from < HTML.size()) {
        const size_t lt = HTML.find('<', from);
        if (lt == std::string::npos) {
            out.append(HTML, from, std::string::npos);
            break;
        }
        out.append(HTML, from, lt - from);
        const size_t gt = HTML.find('>', lt);
        if (gt == std::string::npos)
            break; // a "<" that never closes hides the rest
        from = gt + 1;
    }
    return out;
}

// Turns the 1-based position N in the visible text into a 1-based position in HTML, or 0 when
// there is none. In "<B>ab</B>" N = 1 gives 1, before the tag, N = 2 gives 5, the "b", and N = 3
// gives 6, just before "</B>"; N = 4 gives 0. Bytes are counted, not characters.
int VisibleCharPos(const std::string& HTML, int N)
{
    // Widened first so that subtracting 1 from the smallest int cannot overflow.
    const long long wanted = static_cast<long long>(N) - 1;
    long long visible = 0;
    bool inTag = false;
    for (size_t i = 0; i < HTML.size(); ++i) {
        // Tested before the current character is looked at, so a position next to a tag falls in
        // front of that tag and never inside it.
        if (visible == wanted)
            return static_cast<int>(i) + 1;
        if (inTag) {
            inTag = HTML[i] != '>';
        } else if (HTML[i] == '<') {
            inTag = true;
        } else {
            ++visible;
        }
    }
    // Covers the place just after the last character, which a match ending the text needs for its
    // closing tag.
    return visible == wanted ? static_cast<int>(HTML.size()) + 1 : 0;
}

// Offset is 0-based but the result is 1-based, leaving 0 free to mean not found. A negative offset
// counts as 0, and one at or past the end finds nothing.
int FindVisibleText(const std::string& FindText, const std::string& PlainText, int Offset, bool CaseSensitive)
{
    if (Offset < 0)
        Offset = 0;
    if (FindText.empty() || static_cast<size_t>(Offset) >= PlainText.size())
        return 0;
    const size_t at = CaseSensitive ? PlainText.find(FindText, static_cast<size_t>(Offset))
                                    : FindNoCase(PlainText, FindText, static_cast<size_t>(Offset));
    return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
}

std::string WrapMatchesInTag(
    const std::string& HTML, const std::string& FindText, const std::string& Tag, bool CaseSensitive)
{
    // The search runs on this stripped copy while tags go into s. Inserted tags are not visible
    // text, so positions found in plain still hold for s after each insertion.
    const std::string plain = RemoveTags(HTML);
    const std::string open = "<" + Tag + ">", close = "</" + Tag + ">";
    const int k = static_cast<int>(FindText.size());
    std::string s = HTML;
    for (int p = FindVisibleText(FindText, plain, 0, CaseSensitive); p > 0;
         p = FindVisibleText(FindText, plain, p + k, CaseSensitive)) {
        const int a = VisibleCharPos(s, p);
        if (a > 0)
            s.insert(static_cast<size_t>(a - 1), open);
        // Worked out after the opening tag is in, so it already allows for the shift. For "b" in
        // "<I>abc</I>" with tag HI, p is 2, a is 5 and b is 10, giving "<I>a<HI>b</HI>c</I>".
        const int b = VisibleCharPos(s, p + k);
        if (b > 0)
            s.insert(static_cast<size_t>(b - 1), close);
    }
    return s;
}

// Removes the bare tags in any case and keeps the text between them. Opening and closing tags go
// independently, so an unpaired one disappears too, but a tag with attributes stays.
std::string RemoveTagPairs(const std::string& HTML, const std::string& Tag)
{
    return ReplaceAllNoCase(ReplaceAllNoCase(HTML, "<" + Tag + ">", ""), "</" + Tag + ">", "");
}

// Turns "a\r\nb" into "a<BR>b", or into "ab" when MakeBR is false. The break hangs on the carriage
// return, and line feeds are dropped either way.
std::string LineBreaksToBR(const std::string& Text, bool MakeBR)
{
    std::string out;
    out.reserve(Text.size());
    for (char c : Text) {
        if (c == '\r') {
            if (MakeBR)
                out += "<BR>";
        } else if (c != '\n') {
            out += c;
        }
    }
    return out;
}
