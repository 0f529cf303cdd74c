#pragma once
// The mini-HTML mark-up of the UI library: preparation of a mark-up string before layout, how tags
// and attributes are told apart, colour values, and the string utilities that work on mark-up.
// Nothing here rejects input: unknown tags are skipped and missing values fall back to defaults.
// Positions are 1-based, as the rest of the library counts them.

#include "platform/canvas/Colors.h"

#include <optional>
#include <string>
#include <string_view>

// The tags the renderer acts on. Closing tags map onto the same values; `BOther` is any closing
// </B...> but </B> (</BLINK>, </BODY>), `OF` a closing </O>, `OL` any other closing </O...>.
enum class THTMLTag {
    Unknown,
    A,
    B,
    BOther,
    Blink,
    Body,
    BR,
    E,
    Font,
    HI,
    HR,
    I,
    IN,
    Img,
    LI,
    OL,
    OF,
    P,
    R,
    S,
    Strong,
    Strike,
    Shad,
    Span,
    Sub,
    Sup,
    U,
    UL,
    Z
};

struct THTMLTagInfo {
    THTMLTag Tag = THTMLTag::Unknown;
    bool Closing = false;
    // The text after the letters that named the tag up to (not including) the first ">", or to
    // the end of the text when there is no ">".
    std::string Attributes;
    bool HasClose = false; // a ">" ends the tag
};

// Tells the tag at the front of Text (which begins with "<") apart.
THTMLTagInfo ClassifyHTMLTag(std::string_view Text);

// The value of an attribute: Name is looked up in the upper-cased attribute text, the value is
// what stands between the first double quote after it and the next one. KeepCase takes the
// value from the text as written instead of the upper-cased text. Empty when absent.
std::string HTMLAttribute(const std::string& Attributes, const std::string& Name, bool KeepCase = false);
// True when the upper-cased attribute text holds Name.
bool HasHTMLAttribute(const std::string& Attributes, const std::string& Name);
// The integer read from the double quote after the letter Letter (found case-insensitively),
// as <IN x="..">, <OF x=".."> and <R a=".."> carry it; nothing when absent or not an integer.
std::optional<int> HTMLLetterValue(const std::string& Attributes, char Letter);

// A colour value: "#RRGGBB" or a colour name of the table ("clred", "clwindow" ...); an unknown
// name is black.
plat::TColor HTMLColor(const std::string& Value);

// Preparation once per render: entities, the "<#" escape, line breaks to <BR>.
std::string PrepareHTML(const std::string& Text);
// The entities a text run replaces after it has been cut from the mark-up (&nbsp; &lt; &gt;).
std::string ReplaceRunEntities(const std::string& Run);

// Text utilities.
std::string HTMLToPlainText(const std::string& HTML);
std::string RemoveTags(const std::string& HTML);
int VisibleCharPos(const std::string& HTML, int N);
int FindVisibleText(
    const std::string& FindText, const std::string& PlainText, int Offset, bool CaseSensitive);
std::string WrapMatchesInTag(
    const std::string& HTML, const std::string& FindText, const std::string& Tag, bool CaseSensitive);
std::string RemoveTagPairs(const std::string& HTML, const std::string& Tag);
std::string LineBreaksToBR(const std::string& Text, bool MakeBR);
