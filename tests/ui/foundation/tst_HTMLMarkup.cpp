/*
 * Checks the string functions behind the mark-up: telling tags apart, reading attributes and
 * colours, replacing entities, stripping tags, and finding or wrapping visible text. Tags, colours
 * and preparation are tables in which each row becomes a test of its own, named after the row's
 * first field, so those names must be unique within a table and hold only letters, digits and
 * underscores. The other tests call the functions directly and share no state. Positions in the
 * text count from 1, and 0 means nothing was found. Wrapping is also checked by undoing it with
 * RemoveTagPairs.
 */
#include "ui/foundation/HTMLMarkup.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>

namespace {

// The expected tag and the closing flag are separate, as <B> and </B> both answer THTMLTag::B and
// differ only in the flag.
struct TagCase {
    const char* name;
    const char* text;
    THTMLTag tag;
    bool closing;
};

// The row as its CTest name shows it (gtest would print the pointers' bytes).
void PrintTo(const TagCase& row, std::ostream* out)
{
    *out << row.name;
}

class ClassifyHTMLTagTest : public testing::TestWithParam<TagCase> { };

TEST_P(ClassifyHTMLTagTest, TellsTagApart)
{
    const TagCase& c = GetParam();
    const THTMLTagInfo info = ClassifyHTMLTag(c.text);
    EXPECT_EQ(info.Tag, c.tag) << c.text;
    EXPECT_EQ(info.Closing, c.closing) << c.text;
}

// Opening tags are matched without regard to case, and several longer spellings share a value:
// <IND> is IN, <OFS> is OF, and <ST> counts as Strike. Closing tags are told apart more coarsely
// than opening ones: </BLINK> and </body> both give BOther, </sup> gives Sub, and </SX> still
// gives S, although the opening <SUX> is Unknown. Code that pairs an opening tag with its end has
// to allow for these differences.
INSTANTIATE_TEST_SUITE_P(Tags, ClassifyHTMLTagTest,
    testing::Values(TagCase { "anchor", "<A HREF=\"x\">", THTMLTag::A, false },
        TagCase { "boldUpper", "<B>", THTMLTag::B, false },
        TagCase { "boldLower", "<b>", THTMLTag::B, false },
        TagCase { "bx_ignored", "<Bx>", THTMLTag::Unknown, false },
        TagCase { "blink", "<blink>", THTMLTag::Blink, false },
        TagCase { "body", "<BODY bgcolor=\"#fff\">", THTMLTag::Body, false },
        TagCase { "br", "<br>", THTMLTag::BR, false }, TagCase { "e", "<E>", THTMLTag::E, false },
        TagCase { "font", "<font color=\"clred\">", THTMLTag::Font, false },
        TagCase { "hi", "<hi>", THTMLTag::HI, false }, TagCase { "hr", "<HR>", THTMLTag::HR, false },
        TagCase { "h1_ignored", "<H1>", THTMLTag::Unknown, false },
        TagCase { "italic", "<i>", THTMLTag::I, false },
        TagCase { "ind", "<IND x=\"4\">", THTMLTag::IN, false },
        TagCase { "img", "<IMG src=\"a\">", THTMLTag::Img, false },
        TagCase { "li", "<li>", THTMLTag::LI, false }, TagCase { "ol", "<ol>", THTMLTag::OL, false },
        TagCase { "ofs", "<OFS x=\"3\">", THTMLTag::OF, false },
        TagCase { "p", "<P align=\"right\">", THTMLTag::P, false },
        TagCase { "r", "<R a=\"90\">", THTMLTag::R, false }, TagCase { "s", "<s>", THTMLTag::S, false },
        TagCase { "strong", "<strong>", THTMLTag::Strong, false },
        TagCase { "strike", "<STRIKE>", THTMLTag::Strike, false },
        TagCase { "st_short", "<ST>", THTMLTag::Strike, false },
        TagCase { "shad", "<SHAD>", THTMLTag::Shad, false },
        TagCase { "span", "<SPAN style=\"\">", THTMLTag::Span, false },
        TagCase { "sub", "<sub>", THTMLTag::Sub, false }, TagCase { "sup", "<SUP>", THTMLTag::Sup, false },
        TagCase { "su_other", "<SUX>", THTMLTag::Unknown, false }, TagCase { "u", "<u>", THTMLTag::U, false },
        TagCase { "ul", "<ul>", THTMLTag::UL, false }, TagCase { "z", "<Z>", THTMLTag::Z, false },
        TagCase { "unknownLetter", "<Q>", THTMLTag::Unknown, false },
        TagCase { "endA", "</A>", THTMLTag::A, true }, TagCase { "endB", "</B>", THTMLTag::B, true },
        TagCase { "endBlink", "</BLINK>", THTMLTag::BOther, true },
        TagCase { "endBody", "</body>", THTMLTag::BOther, true },
        TagCase { "endHi", "</HI>", THTMLTag::HI, true }, TagCase { "endO", "</O>", THTMLTag::OF, true },
        TagCase { "endOl", "</OL>", THTMLTag::OL, true }, TagCase { "endS", "</S>", THTMLTag::S, true },
        TagCase { "endSx", "</SX>", THTMLTag::S, true },
        TagCase { "endStrong", "</STRONG>", THTMLTag::Strong, true },
        TagCase { "endStrike", "</strike>", THTMLTag::Strike, true },
        TagCase { "endSub", "</SUB>", THTMLTag::Sub, true },
        TagCase { "endSup", "</sup>", THTMLTag::Sub, true },
        TagCase { "endSpan", "</SPAN>", THTMLTag::Span, true },
        TagCase { "endShad", "</SHAD>", THTMLTag::Shad, true }, TagCase { "endU", "</U>", THTMLTag::U, true },
        TagCase { "endUl", "</UL>", THTMLTag::UL, true }, TagCase { "endZ", "</z>", THTMLTag::Z, true },
        // "</>" is not longer than three characters, so it is not a closing tag.
        TagCase { "slashOnly", "</>", THTMLTag::Unknown, false }),
    [](const testing::TestParamInfo<TagCase>& i) { return std::string(i.param.name); });

TEST(HTMLMarkup, AttributeTextStopsAtTheFirstCloseAndKnowsWhetherOneCame)
{
    const THTMLTagInfo closed = ClassifyHTMLTag("<A HREF=\"x\">rest>");
    EXPECT_TRUE(closed.HasClose);
    // The attribute text starts two characters after the tag does, past the < and one letter, and
    // ends before the first >. For a one-letter tag that leaves just the attributes, with their
    // leading blank.
    EXPECT_EQ(closed.Attributes, " HREF=\"x\"");
    const THTMLTagInfo open = ClassifyHTMLTag("<FONT color=\"clred\"");
    EXPECT_FALSE(open.HasClose);
    // The same two characters are skipped for a longer name, so the rest of FONT stays in front of
    // the attributes. Without a closing > the text runs to the end of the input.
    EXPECT_EQ(open.Attributes, "ONT color=\"clred\"");
}

TEST(HTMLMarkup, AttributesAreFoundByFirstOccurrenceAndQuotedValues)
{
    const std::string a = " href=\"Http://Example/Page\" title=\"Go There\"";
    // The third argument keeps the value as it was written, which a link address needs; the
    // attribute name is still found in lower case.
    EXPECT_EQ(HTMLAttribute(a, "HREF", true), "Http://Example/Page");
    EXPECT_EQ(HTMLAttribute(a, "TITLE", true), "Go There");
    EXPECT_EQ(HTMLAttribute(a, "TITLE"), "GO THERE"); // from the upper-cased text
    // An absent attribute reads as an empty string, the same answer the badly quoted values below
    // give, so the result alone cannot tell the two apart.
    EXPECT_EQ(HTMLAttribute(a, "ALT"), "");
    // BGCOLOR is found inside BGCOLORTO when that comes first.
    EXPECT_EQ(HTMLAttribute(" bgcolorto=\"#0000ff\" bgcolor=\"#ff0000\"", "BGCOLOR"), "#0000FF");
    // Values must be quoted; a value without its closing quote is empty.
    EXPECT_EQ(HTMLAttribute(" color=red", "COLOR"), "");
    EXPECT_EQ(HTMLAttribute(" color=\"red", "COLOR"), "");
    EXPECT_TRUE(HasHTMLAttribute(" align=\"top\"", "ALIGN"));
    EXPECT_FALSE(HasHTMLAttribute(" float=\"left\"", "ALIGN"));
}

TEST(HTMLMarkup, LetterValuesAreIntegersInQuotes)
{
    EXPECT_EQ(HTMLLetterValue(" x=\"20\"", 'x'), 20);
    EXPECT_EQ(HTMLLetterValue(" X=\"-7\"", 'x'), -7);
    EXPECT_EQ(HTMLLetterValue(" a=\"45", 'a'), 45); // closing quote not needed
    // No value comes back as nullopt, not 0, so a caller can tell x="0" from an attribute that is
    // missing, unquoted or not a number.
    EXPECT_EQ(HTMLLetterValue(" x=\"ab\"", 'x'), std::nullopt);
    EXPECT_EQ(HTMLLetterValue(" x=20", 'x'), std::nullopt);
    EXPECT_EQ(HTMLLetterValue(" y=\"20\"", 'x'), std::nullopt);
    // The number does not fit a 32-bit int and is refused, neither wrapped nor cut to the largest
    // value.
    EXPECT_EQ(HTMLLetterValue(" x=\"99999999999\"", 'x'), std::nullopt);
}

struct ColorCase {
    const char* name;
    const char* value;
    plat::TColor expected;
};

class HTMLColorTest : public testing::TestWithParam<ColorCase> { };

TEST_P(HTMLColorTest, ReadsValue)
{
    EXPECT_EQ(HTMLColor(GetParam().value), GetParam().expected) << GetParam().value;
}

// Hex digits are read in pairs as red, green and blue, and red lands in the low byte, so #123456
// becomes 0x563412. A pair that is cut short or has bad digits counts as 0: #1234F gives 0x3412
// and #GGZZ10 keeps only its blue, 0x100000. Names need their cl prefix but may be in either case.
// System colours stay symbolic, 0xFF in the top byte with an index below, and are not resolved to
// a shade. Anything unknown gives 0, which is also black.
INSTANTIATE_TEST_SUITE_P(Colors, HTMLColorTest,
    testing::Values(ColorCase { "hexLower", "#00ff00", 0x00FF00 },
        ColorCase { "hexUpper", "#00FF00", 0x00FF00 }, ColorCase { "hexRedIsLowByte", "#FF0000", 0x0000FF },
        ColorCase { "hexBlue", "#0000ff", 0xFF0000 }, ColorCase { "hexMixed", "#123456", 0x563412 },
        ColorCase { "hexShort", "#12", 0x12 }, ColorCase { "hexOneCharPair", "#1234F", 0x3412 },
        ColorCase { "hexEmpty", "#", 0 }, ColorCase { "hexBadDigits", "#GGZZ10", 0x100000 },
        ColorCase { "nameUpper", "CLRED", 0x0000FF }, ColorCase { "nameLower", "clred", 0x0000FF },
        ColorCase { "nameWithoutPrefix", "red", 0 },
        ColorCase { "systemName", "cl3ddkshadow", static_cast<plat::TColor>(0xFF000015) },
        ColorCase { "window", "clWindow", static_cast<plat::TColor>(0xFF000005) },
        ColorCase { "infobk", "clinfobk", static_cast<plat::TColor>(0xFF000018) },
        ColorCase { "navy", "clnavy", 0x800000 }, ColorCase { "empty", "", 0 },
        ColorCase { "clnoneHasNoName", "clnone", 0 }),
    [](const testing::TestParamInfo<ColorCase>& i) { return std::string(i.param.name); });

struct PrepareCase {
    const char* name;
    const char* in;
    const char* out;
};

class PrepareHTMLTest : public testing::TestWithParam<PrepareCase> { };

TEST_P(PrepareHTMLTest, Prepares)
{
    EXPECT_EQ(PrepareHTML(GetParam().in), GetParam().out);
}

// An ampersand entity becomes a doubled &, and replacing goes on until no entity is left:
// &amp;amp; turns into &&amp;, whose second & starts a new entity, and ends as &&&. An escape <#
// loses its < and the first > after it, so <#a<#b>>c becomes #a<#b>c and then #a#bc. A carriage
// return turns into <BR> and a line feed is dropped, which makes one break out of the pair and
// none out of a lone line feed. The entities for blanks and angle brackets stay, since turning
// &lt; into < here would make it look like a tag.
INSTANTIATE_TEST_SUITE_P(Preparation, PrepareHTMLTest,
    testing::Values(PrepareCase { "ampCapitals", "a &AMP; b", "a && b" },
        PrepareCase { "ampLower", "a &amp; b", "a && b" },
        PrepareCase { "quoteAndSigns", "&quot;&sect;&permil;&reg;&copy;&para;&trade;&euro;",
            "\"\u00A7\u2030\u00AE\u00A9\u00B6\u2122\u20AC" },
        PrepareCase { "repeatedUntilNothingLeft", "&amp;&amp;&AMP;", "&&&&&&" },
        PrepareCase { "nestedAmp", "&amp;amp;", "&&&" },
        PrepareCase { "runEntitiesStay", "&nbsp;&lt;&gt;", "&nbsp;&lt;&gt;" },
        PrepareCase { "escape", "x <#FF0000> y", "x #FF0000 y" },
        PrepareCase { "escapeWithoutClose", "a<#b", "a#b" },
        PrepareCase { "escapeRemovesFirstCloseAfterIt", "<#a<#b>>c", "#a#bc" },
        PrepareCase { "lineBreaks", "a\r\nb\nc\rd", "a<BR>bc<BR>d" },
        PrepareCase { "unknownEntity", "&foo; &", "&foo; &" }),
    [](const testing::TestParamInfo<PrepareCase>& i) { return std::string(i.param.name); });

TEST(HTMLMarkup, RunEntitiesAreReplacedWhileTheLowerCaseFormRemains)
{
    EXPECT_EQ(ReplaceRunEntities("a&nbsp;b&lt;c&gt;"), "a b<c>");
    EXPECT_EQ(ReplaceRunEntities("&lt;&lt;"), "<<");
    // Capitals alone are not replaced; with a lower-case form after them both go, the first first.
    EXPECT_EQ(ReplaceRunEntities("&LT;"), "&LT;");
    EXPECT_EQ(ReplaceRunEntities("&LT;&lt;"), "<<");
    // The rule holds for each entity by itself: the lower-case &lt; does not help &GT;, which has
    // no lower-case form of its own in the text.
    EXPECT_EQ(ReplaceRunEntities("&GT;&lt;"), "&GT;<");
}

TEST(HTMLMarkup, PlainTextDropsHiddenSectionsAndTags)
{
    // A break becomes a carriage return and a line feed here, and the hidden section goes together
    // with its text.
    EXPECT_EQ(HTMLToPlainText("a<BR>b<z>hidden</z>c"), "a\r\nbc");
    EXPECT_EQ(HTMLToPlainText("<b>Hi</b><BR>there"), "Hi\r\nthere");
    // <hr> breaks the line as <BR> does. The last section opens in lower case and closes in upper
    // case, so it counts as unclosed and the w after it is lost too.
    EXPECT_EQ(HTMLToPlainText("x<hr>y<Z>h</Z>z<z>q</Z>w"), "x\r\nyz"); // <z> ... </Z> is not a pair
    // Tags go but entities are not decoded.
    EXPECT_EQ(HTMLToPlainText("<font color=\"clred\">red</font> &amp;"), "red &amp;");
    // Malformed: an unclosed hidden section and an unclosed tag hide the rest; a lone ">" shows.
    EXPECT_EQ(HTMLToPlainText("a<z>b"), "a");
    EXPECT_EQ(HTMLToPlainText("a<b c"), "a");
    EXPECT_EQ(HTMLToPlainText("a>b<i>c"), "a>bc");
}

TEST(HTMLMarkup, RemoveTagsKeepsTextBetweenTags)
{
    EXPECT_EQ(RemoveTags("<b>abc</b> abc"), "abc abc");
    EXPECT_EQ(RemoveTags("<BR>"), "");
    EXPECT_EQ(RemoveTags("no tags"), "no tags");
    // The tag runs from the first < to the first >, so the second < is part of what is removed.
    EXPECT_EQ(RemoveTags("a<<b>c"), "ac");
}

// n counts visible characters from 1, while expected is a position in the whole text, tags
// included, or 0 when there is none.
struct VisibleCase {
    const char* html;
    int n;
    int expected;
};

TEST(HTMLMarkup, VisibleCharPosFindsTheCharacterAfterNMinusOneVisibleOnes)
{
    // In <b>abc</b> the letters stand at 4, 5 and 6. For n = 2 the scan passes the a and answers
    // 5. For n = 1 it passes nothing and answers 1, in front of the tag rather than at the a. One
    // past the last visible character is still a position, so n = 4 gives 7, and an empty text
    // gives 1 for n = 1. INT_MIN is included because n - 1 does not fit an int there.
    const VisibleCase cases[] = {
        { "abc", 1, 1 },
        { "abc", 3, 3 },
        { "abc", 4, 4 },
        { "abc", 5, 0 },
        { "<b>abc</b>", 1, 1 },
        { "<b>abc</b>", 2, 5 },
        { "<b>abc</b>", 4, 7 },
        { "<b>abc</b>", 5, 0 },
        { "", 1, 1 },
        { "", 2, 0 },
        { "abc", 0, 0 },
        { "a<i", 2, 2 },
        { "abc", INT_MIN, 0 },
        { "abc", INT_MAX, 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(VisibleCharPos(c.html, c.n), c.expected) << c.html << " n=" << c.n;
}

TEST(HTMLMarkup, FindVisibleTextSearchesAfterTheOffset)
{
    EXPECT_EQ(FindVisibleText("abc", "xxabc abc", 0, false), 3);
    // The search begins behind the offset, so handing back the last result finds the next match: 3
    // leads to 7.
    EXPECT_EQ(FindVisibleText("abc", "xxabc abc", 3, false), 7);
    EXPECT_EQ(FindVisibleText("ABC", "xxabc", 0, false), 3);
    // The last argument asks for an exact match of case.
    EXPECT_EQ(FindVisibleText("ABC", "xxabc", 0, true), 0);
    EXPECT_EQ(FindVisibleText("", "abc", 0, false), 0);
    EXPECT_EQ(FindVisibleText("abc", "abc", 10, false), 0);
    // A negative offset searches from the start, and one past the end, as above, finds nothing.
    EXPECT_EQ(FindVisibleText("abc", "abc", -5, false), 1);
}

TEST(HTMLMarkup, WrapMatchesPutsTagsAroundVisibleMatches)
{
    const std::string wrapped = WrapMatchesInTag("<b>abc</b> abc", "abc", "hi", false);
    // The opening tag goes in front of <b>, as nothing visible precedes the match, and the closing
    // tag directly after the c. The two pairs therefore overlap instead of nesting.
    EXPECT_EQ(wrapped, "<hi><b>abc</hi></b> <hi>abc</hi>");
    EXPECT_EQ(RemoveTagPairs(wrapped, "HI"), "<b>abc</b> abc");
    // A match that follows the previous one with nothing in between is not wrapped.
    EXPECT_EQ(WrapMatchesInTag("abcabc", "abc", "hi", false), "<hi>abc</hi>abc");
    EXPECT_EQ(WrapMatchesInTag("ABC abc", "abc", "e", true), "ABC <e>abc</e>");
    EXPECT_EQ(WrapMatchesInTag("ABC abc", "abc", "e", false), "<e>ABC</e> <e>abc</e>");
    EXPECT_EQ(WrapMatchesInTag("abc", "", "hi", false), "abc");
    EXPECT_EQ(WrapMatchesInTag("abc", "x", "hi", false), "abc");
}

TEST(HTMLMarkup, RemoveTagPairsIgnoresCaseAndOtherTags)
{
    EXPECT_EQ(RemoveTagPairs("<E>a</e><b>b</b>", "e"), "a<b>b</b>");
    // The whole tag name has to match; hi at the start of a longer name is not enough.
    EXPECT_EQ(RemoveTagPairs("<hix>a", "hi"), "<hix>a");
}

TEST(HTMLMarkup, LineBreaksToBR)
{
    // Without the flag both line-end characters vanish and the lines join; with it the carriage
    // return becomes <BR> and the line feed still goes.
    EXPECT_EQ(LineBreaksToBR("a\r\nb\nc", false), "abc");
    EXPECT_EQ(LineBreaksToBR("a\r\nb\rc", true), "a<BR>b<BR>c");
}

} // namespace
