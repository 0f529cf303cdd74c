// RenderHTML: layout sizes, plain text, links, hit tests and pixels of the drawn mark-up.
#include "HTMLPaper.h"

#include "platform/canvas/Bitmap.h"
#include "platform/canvas/ImageList.h"
#include "ui/foundation/HTMLRender.h"

#include <gtest/gtest.h>

using namespace plat;
using htmltest::CountPixels;
using htmltest::InkBox;
using htmltest::Paper;

namespace {

// Starts at the origin, so expected positions need no offset, and is wide enough that the short
// samples stay on one line unless they hold a break.
const TRect kRect { 0, 0, 300, 120 };

// Options for a call that lays out without drawing. Hit tests on text links need this mode: a
// drawing call reports only links around images.
THTMLRenderOptions Measuring()
{
    THTMLRenderOptions o;
    o.MeasureOnly = true;
    return o;
}

// Width of one run in the given style. Expected widths are added up run by run, each word with the
// blank behind it, because that is how the renderer adds them. The old style is put back since the
// tests go on using the same canvas font.
int Width(TCanvas& c, const std::string& s, TFontStyles style = {})
{
    const TFontStyles old = c.Font()->Style();
    c.Font()->SetStyle(style);
    const int w = c.TextWidth(s);
    c.Font()->SetStyle(old);
    return w;
}

// An image list of one picture, filled with a colour.
std::unique_ptr<TCustomImageList> SolidList(int w, int h, TColor color)
{
    // The options hold a list as a plain pointer taken with get(), so the caller has to keep the
    // returned owner alive until rendering is done.
    auto list = std::make_unique<TCustomImageList>(nullptr);
    list->SetSize(w, h);
    TBitmap b;
    b.SetSize(w, h);
    b.Canvas()->Brush()->SetColor(color);
    b.Canvas()->FillRect(Rect(0, 0, w, h));
    list->Add(b);
    return list;
}

} // namespace

TEST(HTMLRender, EmptyMarkupDrawsNothingAndIsOneTextLineHigh)
{
    Paper p;
    THTMLRenderResult r;
    // The return value tells whether the hit point met a link, not whether rendering worked, so
    // false is the normal answer here.
    EXPECT_FALSE(p.Render("", kRect, {}, r));
    EXPECT_EQ(r.ExtentX, 0);
    EXPECT_EQ(r.ExtentY, p.canvas.TextHeight("gh"));
    EXPECT_EQ(r.LinkCount, 0);
    EXPECT_EQ(r.HitLink, -1);
    EXPECT_EQ(r.PlainText, "");
    EXPECT_TRUE(InkBox(p.Finish()).isNull());
}

TEST(HTMLRender, ExtentsPlainTextAndLinkCountFollowTheRuns)
{
    Paper p;
    TCanvas& c = p.canvas;
    const int gh = c.TextHeight("gh");
    struct Row {
        const char* name;
        std::string html;
        // The width of the widest line plus a fixed 2 pixels. Blanks at the end of a line are not
        // counted: "ab " before a break is as wide as its text less one blank.
        int extentX;
        int extentY;
        // Not the same text as HTMLToPlainText gives: a break is a lone carriage return, and
        // hidden text is included although it takes no width. The ampersand stays doubled here
        // while only one is measured, because a doubled & shows as a single one.
        std::string plain;
        int links;
    } rows[] = {
        { "boldWord", "Hello <b>bold</b> world",
            Width(c, "Hello ") + Width(c, "bold", { TFontStyle::fsBold }) + Width(c, " ") + Width(c, "world")
                + 2,
            gh, "Hello bold world", 0 },
        { "lineBreak", "a<BR>bb", Width(c, "bb") + 2, 2 * gh, "a\rbb", 0 },
        { "trimmedBlanks", "   padded   ", Width(c, "padded") + 2, gh, "padded", 0 },
        { "trailingBlankBeforeBreak", "ab <BR>c", Width(c, "ab ") - Width(c, " ") + 2, 2 * gh, "ab \rc", 0 },
        { "twoLinks", "Go <a href=\"http://x\">here</a> or <a href=\"mailto:y\">there</a>",
            Width(c, "Go ") + Width(c, "here") + Width(c, " ") + Width(c, "or ") + Width(c, "there") + 2, gh,
            "Go here or there", 2 },
        { "entities", "a&nbsp;b &lt;c&gt;", Width(c, "a b ") + Width(c, "<c>") + 2, gh, "a b <c>", 0 },
        { "ampersand", "x &amp; y", Width(c, "x ") + Width(c, "& ") + Width(c, "y") + 2, gh, "x && y", 0 },
        { "hiddenText", "a<Z>hidden</Z>b", Width(c, "a") + Width(c, "b") + 2, gh, "ahiddenb", 0 },
        { "escape", "<#FF0000>", Width(c, "#FF0000") + 2, gh, "#FF0000", 0 },
    };
    for (const Row& row : rows) {
        THTMLRenderResult r;
        p.Render(row.html, kRect, Measuring(), r);
        EXPECT_EQ(r.ExtentX, row.extentX) << row.name;
        EXPECT_EQ(r.ExtentY, row.extentY) << row.name;
        EXPECT_EQ(r.PlainText, row.plain) << row.name;
        EXPECT_EQ(r.LinkCount, row.links) << row.name;
    }
}

TEST(HTMLRender, MeasuringGivesTheSameExtentsAsDrawing)
{
    const char* corpus[] = {
        "Hello <b>bold</b> and <i>italic</i> <u>under</u> <s>struck</s>",
        "<font size=\"3\" color=\"clred\">big red</font> small<BR>next line",
        "<P align=\"center\">centred words that wrap around the narrow rectangle again and again</P>tail",
        "<UL><LI>one<LI>two<OL><LI>first<LI>second</OL></UL>after",
        "x<SUB>sub</SUB> y<SUP>sup</SUP> <SHAD>shadow</SHAD> <E>wrong</E> <HI>high</HI>",
        "<a href=\"a\">one link that is long enough to wrap over the end of a line</a> done",
        "<IND x=\"40\">indented<BR><OFS x=\"20\">offset</O> back",
        "<P indent=\"10\">para<HR>rule<BR><font style=\"font-size:14pt\">styled</font>",
        "<BODY bgcolor=\"#ffff00\">body<P bgcolor=\"#00ff00\" bgcolorto=\"#0000ff\">band</P>",
        "<SPAN style=\"background-color:#ff8080\">span</SPAN> <R a=\"10\">turned</R> <blink>blink</blink>",
    };
    for (const char* html : corpus) {
        // The second rectangle is 115 pixels wide and does not start at the origin, so the long
        // samples wrap and the extents must not depend on where the rectangle lies.
        for (const TRect rect : { kRect, TRect { 5, 3, 120, 200 } }) {
            // Each mode gets its own paper, so that ink from the drawing pass cannot hide a
            // measuring pass that draws.
            Paper measured, drawn;
            THTMLRenderResult m, d;
            measured.Render(html, rect, Measuring(), m);
            drawn.Render(html, rect, {}, d);
            EXPECT_EQ(m.ExtentX, d.ExtentX) << html;
            EXPECT_EQ(m.ExtentY, d.ExtentY) << html;
            EXPECT_EQ(m.PlainText, d.PlainText) << html;
            EXPECT_EQ(m.LinkCount, d.LinkCount) << html;
            EXPECT_TRUE(InkBox(measured.Finish()).isNull()) << html;
            EXPECT_FALSE(InkBox(drawn.Finish()).isNull()) << html;
        }
    }
}

TEST(HTMLRender, HitTestOnALinkGivesItsReferenceTitleNumberAndRectangle)
{
    Paper p;
    TCanvas& c = p.canvas;
    const int gh = c.TextHeight("gh");
    const std::string html = "<a href=\"one\">A</a> Go <a href=\"Http://Two\" title=\"Second\">here</a> now";
    // The blank behind the first link is a run of its own, since the closing tag splits it from
    // the link's text. The sum must follow the same runs to land on the left edge of the second
    // link.
    const int left = Width(c, "A") + Width(c, " ") + Width(c, "Go ");
    THTMLRenderOptions o = Measuring();
    o.HitX = left + 3;
    o.HitY = gh / 2;
    THTMLRenderResult r;
    EXPECT_TRUE(p.Render(html, kRect, o, r));
    EXPECT_EQ(r.HitReference, "Http://Two");
    EXPECT_EQ(r.HitTitle, "Second");
    // Links are numbered from 1, and -1 stands for none.
    EXPECT_EQ(r.HitLink, 2);
    // The rectangle covers the link's text alone and the full height of its line.
    EXPECT_EQ(r.HitRect, Rect(left, 0, left + Width(c, "here"), gh));
    EXPECT_TRUE(InkBox(p.Finish()).isNull());

    o.HitX = 2; // the first link, which has no title
    THTMLRenderResult first;
    EXPECT_TRUE(p.Render(html, kRect, o, first));
    EXPECT_EQ(first.HitReference, "one");
    EXPECT_EQ(first.HitTitle, "");
    EXPECT_EQ(first.HitLink, 1);
}

TEST(HTMLRender, HitTestOffALinkFindsNothing)
{
    Paper p;
    const int gh = p.canvas.TextHeight("gh");
    const std::string html = "Go <a href=\"x\">here</a> now<BR>second line";
    struct Row {
        const char* name;
        int x, y;
    } rows[] = {
        { "before", 2, gh / 2 },
        { "after", Width(p.canvas, "Go here now") + 5, gh / 2 },
        { "belowOnNextLine", Width(p.canvas, "Go ") + 3, gh + gh / 2 },
        { "aboveTheText", Width(p.canvas, "Go ") + 3, -1 },
    };
    for (const Row& row : rows) {
        THTMLRenderOptions o = Measuring();
        o.HitX = row.x;
        o.HitY = row.y;
        THTMLRenderResult r;
        EXPECT_FALSE(p.Render(html, kRect, o, r)) << row.name;
        EXPECT_EQ(r.HitLink, -1) << row.name;
        EXPECT_EQ(r.HitReference, "") << row.name;
        // With no hit the rectangle is -1 on all sides, which cannot be confused with a link at
        // the origin.
        EXPECT_EQ(r.HitRect, Rect(-1, -1, -1, -1)) << row.name;
    }
}

TEST(HTMLRender, HitTestFollowsTheAlignedPosition)
{
    // Right-aligned: the link sits at the right edge; the left part of the line holds nothing.
    Paper p;
    const int gh = p.canvas.TextHeight("gh");
    const std::string html = "<P align=\"right\"><a href=\"r\">right</a></P>";
    THTMLRenderOptions o = Measuring();
    o.HitY = gh / 2;
    // Near the left edge, where the link would be if the alignment were ignored.
    o.HitX = 3;
    THTMLRenderResult off;
    EXPECT_FALSE(p.Render(html, kRect, o, off));
    EXPECT_EQ(off.HitReference, "");
    o.HitX = kRect.Right - 3;
    THTMLRenderResult on;
    EXPECT_TRUE(p.Render(html, kRect, o, on));
    EXPECT_EQ(on.HitReference, "r");
    EXPECT_EQ(on.HitRect.Right, kRect.Right);
}

TEST(HTMLRender, ADrawingCallReportsOnlyImageLinks)
{
    Paper p;
    const int gh = p.canvas.TextHeight("gh");
    auto list = SolidList(20, 10, clRed);
    THTMLRenderOptions o;
    o.Images = list.get();
    o.HitY = gh / 2;
    o.HitX = 3;
    THTMLRenderResult text;
    // The point lies on the text link, yet a drawing call does not report it.
    EXPECT_FALSE(p.Render("<a href=\"t\">text</a>", kRect, o, text));
    THTMLRenderResult image;
    // The picture is only 10 pixels high and stands on the bottom of the line, so the point has to
    // be moved down from the middle to be sure of meeting it.
    o.HitY = gh - 3;
    EXPECT_TRUE(p.Render("<a href=\"img\" title=\"pic\"><IMG src=\"IDX:0\"></a>", kRect, o, image));
    EXPECT_EQ(image.HitReference, "img");
    EXPECT_EQ(image.HitTitle, "pic");
}

TEST(HTMLRender, WordsWrapAtBlanksAndALongWordStaysWhole)
{
    Paper p;
    TCanvas& c = p.canvas;
    const int gh = c.TextHeight("gh");
    // Just wide enough for the first two words, so the third one has to wrap.
    const TRect narrow { 0, 0, Width(c, "aaa bbb ") + 2, 200 };
    THTMLRenderResult r;
    p.Render("aaa bbb ccc", narrow, Measuring(), r);
    EXPECT_EQ(r.ExtentY, 2 * gh);
    // The blank behind bbb ends the line, so it is measured with its word and then taken off
    // again.
    EXPECT_EQ(r.ExtentX, Width(c, "aaa ") + Width(c, "bbb ") - Width(c, " ") + 2);

    // A run wider than the whole line is taken anyway, even after another one.
    THTMLRenderResult longWords;
    p.Render("supercalifragilistic wordy a", TRect { 0, 0, 20, 200 }, Measuring(), longWords);
    // Both long words stay on the first line, and only the short a moves down.
    EXPECT_EQ(longWords.ExtentY, 2 * gh);
    EXPECT_EQ(longWords.ExtentX, Width(c, "supercalifragilistic ") + Width(c, "wordy ") - Width(c, " ") + 2);
}

TEST(HTMLRender, WithoutWrappingALineIsCutWithAnEllipsisAtTheEdge)
{
    Paper p(300, 60);
    const int gh = p.canvas.TextHeight("gh");
    THTMLRenderOptions o;
    // The line is cut at the right edge instead of going on below, so the only second line is the
    // one the break makes.
    o.WrapWords = false;
    THTMLRenderResult r;
    p.Render("one two three four five six<BR>next", TRect { 0, 0, 80, 60 }, o, r);
    EXPECT_EQ(r.ExtentY, 2 * gh);
    // Only the rows of the first line are searched, as the short second line says nothing about
    // the cut.
    const QRect ink = InkBox(p.Finish(), QRect(0, 0, 300, gh));
    ASSERT_FALSE(ink.isNull());
    // The two bounds go together: nothing may pass the edge at 80, and the cut must not come so
    // early that much of the line stays empty.
    EXPECT_LE(ink.right(), 80);
    EXPECT_GT(ink.right(), 60);
}

TEST(HTMLRender, FirstPassOnlyMeasuresEverythingAndDrawsNothing)
{
    Paper p;
    const int gh = p.canvas.TextHeight("gh");
    THTMLRenderOptions o;
    o.FirstPassOnly = true;
    o.HitX = 2;
    o.HitY = 2;
    THTMLRenderResult r;
    // The rectangle is one line high, yet all four lines are measured; this mode does not stop at
    // the bottom as the other calls do. The hit point lies on the link and is still not reported.
    EXPECT_FALSE(p.Render("<a href=\"x\">a</a><BR>b<BR>c<BR>d", TRect { 0, 0, 100, gh }, o, r));
    EXPECT_EQ(r.ExtentY, 4 * gh);
    EXPECT_EQ(r.PlainText, "a\rb\rc\rd");
    EXPECT_TRUE(InkBox(p.Finish()).isNull());
}

TEST(HTMLRender, LinesThatDoNotFitTheRectangleAreLeftOut)
{
    Paper p;
    const int gh = p.canvas.TextHeight("gh");
    struct Row {
        int bottom;
        // A line counts only when it fits completely: one pixel short of two lines leaves just the
        // first. Room beyond the third line adds nothing.
        int extentY;
    } rows[] = { { 2 * gh - 1, gh }, { 2 * gh, 2 * gh }, { 3 * gh, 3 * gh }, { 1000, 3 * gh } };
    for (const Row& row : rows) {
        THTMLRenderResult r;
        p.Render("a<BR>b<BR>c", TRect { 0, 0, 100, row.bottom }, Measuring(), r);
        EXPECT_EQ(r.ExtentY, row.extentY) << row.bottom;
    }
}

TEST(HTMLRender, LineSpacingIsAddedToEveryLine)
{
    Paper p;
    THTMLRenderResult plain, spaced;
    THTMLRenderOptions o = Measuring();
    p.Render("a<BR>b<BR>c", kRect, o, plain);
    o.LineSpacing = 4;
    p.Render("a<BR>b<BR>c", kRect, o, spaced);
    // Three lines at 4 pixels each make 12, so the last line gets its spacing too although nothing
    // follows it.
    EXPECT_EQ(spaced.ExtentY, plain.ExtentY + 12);
}

TEST(HTMLRender, RightAlignmentAndIndentMoveTheLines)
{
    Paper p(300, 80);
    const int gh = p.canvas.TextHeight("gh");
    THTMLRenderResult r;
    // The closing paragraph tag ends its line, so this makes four lines: two at the right edge and
    // two with the indent.
    p.Render("<P align=\"right\">ab<BR>abcdef</P><P indent=\"30\" align=\"left\">x<BR>y", kRect, {}, r);
    QImage& img = p.Finish();
    for (int line = 0; line < 2; ++line) {
        const QRect ink = InkBox(img, QRect(0, line * gh, 300, gh));
        ASSERT_FALSE(ink.isNull()) << line;
        // The last pixel column is 299. Letters seldom fill their cell to the edge, so a few empty
        // columns are allowed.
        EXPECT_GE(ink.right(), 290) << line;
        EXPECT_LE(ink.right(), 299) << line;
    }
    for (int line = 2; line < 4; ++line) {
        const QRect ink = InkBox(img, QRect(0, line * gh, 300, gh));
        ASSERT_FALSE(ink.isNull()) << line;
        // The indent of 30 is a lower bound, with up to 3 pixels for the blank space at the left
        // of a letter.
        EXPECT_GE(ink.left(), 30) << line;
        EXPECT_LE(ink.left(), 33) << line;
    }
}

TEST(HTMLRender, ASecondListItemStartsTheNextLine)
{
    Paper p;
    const int gh = p.canvas.TextHeight("gh");
    THTMLRenderResult r;
    p.Render("<UL><LI>one<LI>two</UL>", kRect, Measuring(), r);
    EXPECT_EQ(r.ExtentY, 2 * gh);
    // The step to the second item leaves no break in the plain text, unlike <BR>, so the two words
    // run together.
    EXPECT_EQ(r.PlainText, "onetwo");
}

TEST(HTMLRender, AnImageMovesToTheNextLineUnlessItIsWiderThanTheLine)
{
    Paper p;
    TCanvas& c = p.canvas;
    const int gh = c.TextHeight("gh");
    // Leaves 20 pixels behind the text: too few for the 40-pixel picture, which moves down, while
    // the 500-pixel one would not fit on a line of its own either.
    const TRect rect { 0, 0, Width(c, "abc ") + 20, 200 };
    auto narrow = SolidList(40, 10, clRed);
    auto wide = SolidList(500, 10, clRed);
    THTMLRenderOptions o = Measuring();
    o.Images = narrow.get();
    THTMLRenderResult moved;
    p.Render("abc <IMG src=\"IDX:0\">", rect, o, moved);
    // The picture's line is as high as the picture, 10 pixels, and not a whole text line.
    EXPECT_EQ(moved.ExtentY, gh + 10);
    o.Images = wide.get();
    THTMLRenderResult kept;
    p.Render("abc <IMG src=\"IDX:0\">", rect, o, kept);
    // The wide picture stays beside the text and is lower than it, so the height is that of one
    // text line.
    EXPECT_EQ(kept.ExtentY, gh);
    // The blank before the picture still counts as the line's trailing blank.
    EXPECT_EQ(kept.ExtentX, Width(c, "abc ") - Width(c, " ") + 500 + 2 + 2);
}

TEST(HTMLRender, ImageListPicturesAreDrawnAtTheTextBottom)
{
    Paper p;
    const int gh = p.canvas.TextHeight("gh");
    auto list = SolidList(8, 6, clRed);
    THTMLRenderOptions o;
    o.Images = list.get();
    THTMLRenderResult r;
    p.Render("<IMG src=\"IDX:0\">x<IMG src=\"IDX:7\">", kRect, o, r);
    const QRect red = InkBox(p.Finish(), QRect(0, 0, 8, gh));
    // The 6 rows of the picture end with the last row of the line, so it starts at gh - 6.
    EXPECT_EQ(red, QRect(0, gh - 6, 8, 6));
    // A picture takes its own width and 2 pixels more, here 8 + 2, in addition to the 2 that each
    // extent gets.
    EXPECT_EQ(r.ExtentX, 8 + 2 + Width(p.canvas, "x") + 2); // an index out of range takes no room
}

TEST(HTMLRender, LinksAreDrawnUnderlinedInTheLinkColourOrTheHoverColours)
{
    const std::string html = "<a href=\"1\">MMMM</a> <a href=\"2\">MMMM</a>";
    struct Row {
        const char* name;
        // With HotOnly set, a link is underlined only while it is the hovered one, but the others
        // still show the link colour. HotLink counts from 1 like HitLink, and -1 means that no
        // link is hovered.
        bool hotOnly;
        int hotLink;
        bool firstRed, firstGreen, secondRed;
    } rows[] = {
        { "allLinks", false, -1, true, false, true },
        { "onlyHovered", true, 1, false, true, true },
    };
    for (const Row& row : rows) {
        Paper p;
        const int gh = p.canvas.TextHeight("gh");
        const int w = Width(p.canvas, "MMMM");
        THTMLRenderOptions o;
        o.URLColor = clRed;
        o.HoverFontColor = clLime;
        o.HotOnly = row.hotOnly;
        o.HotLink = row.hotLink;
        THTMLRenderResult r;
        p.Render(html, kRect, o, r);
        QImage& img = p.Finish();
        // The second link starts one blank behind the first, and both are equally wide because
        // their text is the same.
        const QRect first(0, 0, w, gh), second(w + Width(p.canvas, " "), 0, w, gh);
        // Smoothed letter edges blend towards the paper, so colours are judged by limits and not
        // by equality.
        auto green = [](QRgb c) { return qGreen(c) > 150 && qRed(c) < 110 && qBlue(c) < 110; };
        EXPECT_EQ(CountPixels(img, first, htmltest::IsReddish) > 10, row.firstRed) << row.name;
        EXPECT_EQ(CountPixels(img, first, green) > 10, row.firstGreen) << row.name;
        EXPECT_EQ(CountPixels(img, second, htmltest::IsReddish) > 10, row.secondRed) << row.name;
        // An underline is a run of ink under the letters as wide as the link.
        int widest = 0;
        // The rows from the middle of the line to just below it are searched, as the exact row of
        // the underline depends on the font.
        for (int y = gh / 2; y < gh + 2; ++y)
            widest = std::max(widest, CountPixels(img, QRect(0, y, w, 1), htmltest::IsInk));
        // The feet of the letters leave gaps, so only an underline can fill nearly the whole width
        // of a row.
        EXPECT_GE(widest, w - 2) << row.name;
        int secondWidest = 0;
        for (int y = gh / 2; y < gh + 2; ++y)
            secondWidest
                = std::max(secondWidest, CountPixels(img, QRect(second.left(), y, w, 1), htmltest::IsInk));
        // The second link is not the hovered one, so it has an underline only in the row without
        // HotOnly.
        EXPECT_EQ(secondWidest >= w - 2, !row.hotOnly) << row.name;
    }
}

TEST(HTMLRender, BackgroundsRulesBulletsAndMarksArePaintedWhereTheyBelong)
{
    Paper p(300, 120);
    const int gh = p.canvas.TextHeight("gh");
    THTMLRenderResult r;
    // The closing paragraph tag, the rule and the end of the list each finish a line, so the four
    // pieces lie at 0, gh, 2 * gh and 3 * gh. The positions below count on that order.
    p.Render("<P bgcolor=\"#00FF00\">band</P>"
             "rule<HR color=\"#0000FF\">"
             "<UL><LI type=\"square\" color=\"#FF0000\">item</UL>"
             "<E>wrnog</E>",
        kRect, {}, r);
    QImage& img = p.Finish();
    // Paragraph band across the whole width of the first line.
    EXPECT_EQ(img.pixel(290, 2), qRgb(0, 255, 0));
    // The rule under the second line, one pixel below its text bottom.
    EXPECT_EQ(img.pixel(150, 2 * gh + 1), qRgb(0, 0, 255));
    // The square bullet of the list item on the third line.
    EXPECT_EQ(img.pixel(4, 2 * gh + 6), qRgb(255, 0, 0));
    // The zigzag under the misspelt word on the fourth line.
    EXPECT_GT(CountPixels(img, QRect(0, 4 * gh - 2, 40, 4), htmltest::IsReddish), 8);
}

TEST(HTMLRender, BodyColourFillsTheRectangleAndShadowFallsBelowRight)
{
    Paper p(200, 60);
    THTMLRenderOptions o;
    o.ShadowColor = clRed;
    o.ShadowOffset = 3;
    THTMLRenderResult r;
    // The rectangle is set 10 pixels in from the paper's edges, so that colour spilling outside it
    // would be seen.
    p.Render("<BODY bgcolor=\"#FFFF00\"><SHAD>MMM</SHAD>", TRect { 10, 10, 190, 50 }, o, r);
    QImage& img = p.Finish();
    EXPECT_EQ(img.pixel(180, 45), qRgb(255, 255, 0));
    EXPECT_EQ(img.pixel(5, 5), qRgb(255, 255, 255));
    // The red shadow shows right of and below the black letters.
    const QRect black = [&] {
        // Collects the smallest box around all letter pixels. The yellow ground and the red shadow
        // both have a strong red channel, so a low red and green leave only the black.
        QRect box;
        for (int y = 10; y < 50; ++y)
            for (int x = 10; x < 190; ++x)
                if (qRed(img.pixel(x, y)) < 100 && qGreen(img.pixel(x, y)) < 100)
                    box |= QRect(x, y, 1, 1);
        return box;
    }();
    // Comes before the boxes are compared, so a missing shadow is reported as such.
    EXPECT_GT(CountPixels(img, QRect(10, 10, 180, 40), htmltest::IsReddish), 10);
    const QRect shadow = [&] {
        QRect box;
        for (int y = 10; y < 50; ++y)
            for (int x = 10; x < 190; ++x)
                if (htmltest::IsReddish(img.pixel(x, y)))
                    box |= QRect(x, y, 1, 1);
        return box;
    }();
    // The letters cover part of the shadow, so only its right and bottom edges can be relied on;
    // both lie exactly ShadowOffset further out.
    EXPECT_EQ(shadow.right(), black.right() + 3);
    EXPECT_EQ(shadow.bottom(), black.bottom() + 3);
}

TEST(HTMLRender, BlinkTextInTheOffPhaseTakesTheStartingBrushColour)
{
    Paper p(200, 40);
    THTMLRenderOptions o;
    o.BlinkPhase = false;
    THTMLRenderResult r;
    p.Render("<blink>MMMM</blink>", TRect { 0, 0, 200, 40 }, o, r);
    EXPECT_TRUE(InkBox(p.Finish()).isNull());
    // The text is invisible but still takes its room, so the extent is more than the fixed 2
    // pixels.
    EXPECT_GT(r.ExtentX, 2);
}

// Skipping blink text in the off phase: over a background that is not the brush colour the blink
// part leaves nothing, while the rest is drawn where the on phase draws it.
TEST(HTMLRender, SkippedBlinkTextLeavesNoTraceAndKeepsItsPlace)
{
    const std::string markup = "<b>Clock</b> <blink>MMMM</blink> after <font color=\"#0000ff\">x</font>";
    const TRect area { 0, 0, 300, 40 };
    // Renders one variant on fresh stripes and returns its picture. An empty mark stands for the
    // common markup, so the bare stripes are asked for with a single blank, which leaves no ink.
    auto draw = [&](bool phase, bool skip, std::string mark) {
        Paper p(300, 40);
        // Stripes no brush colour matches, as a gradient panel would be.
        for (int x = 0; x < 300; x += 2) {
            // Stripes are 2 pixels wide, so x % 4 is 0 for every other one and the two colours
            // take turns.
            p.canvas.Brush()->SetColor(x % 4 ? 0x30C030 : 0xC03030);
            p.canvas.FillRect(TRect { x, 0, x + 2, 40 });
        }
        // The stripes need the same brush, so its white is set only after them. Blink text painted
        // over in the brush colour would leave white marks on the stripes.
        p.canvas.Brush()->SetColor(plat::clWhite);
        p.canvas.Brush()->SetStyle(plat::TBrushStyle::bsClear);
        THTMLRenderOptions o;
        o.BlinkPhase = phase;
        o.SkipBlinkText = skip;
        THTMLRenderResult r;
        p.Render(mark.empty() ? markup : mark, area, o, r);
        // The picture belongs to the Paper, which goes at the end of the lambda, so its pixels are
        // copied out first.
        return p.Finish().copy();
    };
    const QImage on = draw(true, true, {});
    const QImage off = draw(false, true, {});
    const QImage background = draw(true, true, " ");
    // The same words with the blink part in plain coloured text: the layout is equal, and a
    // difference from the on phase marks exactly the pixels that the blink letters touch.
    const QImage without = draw(true, true,
        "<b>Clock</b> <font color=\"#00ff00\">MMMM</font> after <font color=\"#0000ff\">x</font>");
    int changed = 0, differsFromRest = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 300; ++x) {
            // Where the on phase draws blink text (and nothing else), the off phase shows the stripes.
            const bool blinkInk = on.pixel(x, y) != without.pixel(x, y);
            if (blinkInk)
                changed += off.pixel(x, y) != background.pixel(x, y);
            else
                differsFromRest += off.pixel(x, y) != on.pixel(x, y);
        }
    EXPECT_EQ(changed, 0) << "blink text left a trace";
    EXPECT_EQ(differsFromRest, 0) << "the rest of the line moved or changed";
    // Makes sure the blink text showed in the on phase at all; otherwise both counts could be 0
    // for no good reason.
    EXPECT_NE(on, off);
    // Without skipping, the off phase paints the blink text in the brush colour (white here).
    EXPECT_NE(draw(false, false, {}), off);
}

TEST(HTMLRender, MalformedMarkupRendersWhatItCan)
{
    const char* inputs[] = {
        "<",
        "<<",
        "<a",
        "<b>unclosed bold",
        "</",
        "</>",
        "text <",
        "a <z> b",
        "<FONT size=\"99999\">huge</FONT>",
        "<FONT size=\"-5\">neg</FONT>",
        "<FONT color=\"#GG\">bad</FONT>",
        "<FONT style=\"font-size:xpt\">x</FONT>",
        "<IMG src=\"nothing\" width=\"-5\" height=\"99999999\">",
        "<IMG src=\"IDX:99\">",
        "<R a=\"99999\">r</R>",
        "<OL><OL><OL></UL></UL></UL></OL></OL>",
        "<IND x=\"2147483647\">x",
        "<OFS x=\"-2147483648\">y",
        "<P indent=\"-999999\">p</P>",
        "</A></A></FONT></HI></SPAN>",
        "&amp;amp;amp;&#;&;",
        "<#<#<#>>>",
        "<a href=\"x\"><a href=\"y\">nested</a>",
        "<LI><LI><LI><LI>",
        "<SUB><SUB><SUP>deep",
        "<BODY background=\"FILE:///nonexistent\" bgcolor=\"clwindow\" bgcolorto=\"\">",
        "<P float=\"left\">f<P float=\"right\">g",
        "<HI><E><SHAD><Z>hidden",
    };
    for (const char* html : inputs) {
        for (bool measure : { true, false }) {
            Paper p(200, 80);
            THTMLRenderOptions o;
            o.MeasureOnly = measure;
            // The hit point lies inside the text area, so the search for a link also runs over the
            // broken tags.
            o.HitX = 5;
            o.HitY = 5;
            THTMLRenderResult r;
            p.Render(html, TRect { 0, 0, 200, 80 }, o, r);
            // Even mark-up without any visible text has the height of a line, and the huge or
            // negative offsets among the inputs must not push either extent below 0.
            EXPECT_GT(r.ExtentY, 0) << html;
            EXPECT_GE(r.ExtentX, 0) << html;
        }
    }
}

TEST(HTMLRender, FontSizesFollowTheSizeAndStyleAttributes)
{
    Paper p;
    TCanvas& c = p.canvas;
    const int gh = c.TextHeight("gh");
    // A line is never lower than the text height it starts with.
    auto heightAt = [&](int points) {
        c.Font()->SetSize(points);
        const int h = c.TextHeight("gh");
        Paper::UseFont(c);
        return std::max(h, gh);
    };
    // The small sizes 1 and 3 are steps that stand for point sizes, 11 and 14, while 12 and 40 are
    // taken as points. A font-size in the style wins over the size attribute, and 99999 is held
    // down to 720 points.
    struct Row {
        const char* html;
        int points;
    } rows[] = {
        { "<font size=\"3\">x</font>", 14 },
        { "<font size=\"1\">x</font>", 11 },
        { "<font size=\"12\">x</font>", 12 },
        { "<font style=\"font-size:9pt\">x</font>", 9 },
        { "<font size=\"40\">x</font>small", 40 },
        { "<font size=\"5\" style=\"font-size:20pt\">x</font>", 20 },
        { "<font size=\"99999\">x</font>", 720 },
    };
    for (const Row& row : rows) {
        THTMLRenderResult r;
        // The rectangle is very high because a line that does not fit is left out, and a 720-point
        // line is far higher than the usual rectangle.
        p.Render(row.html, TRect { 0, 0, 300, 100000 }, Measuring(), r);
        EXPECT_EQ(r.ExtentY, heightAt(row.points)) << row.html;
    }
}

TEST(HTMLRender, SubscriptAndSuperscriptAddAQuarterOfTheTextHeight)
{
    Paper p;
    const int gh = p.canvas.TextHeight("gh");
    THTMLRenderResult sub, both;
    p.Render("a<SUB>2</SUB>", kRect, Measuring(), sub);
    // The quarter is a whole-number division, so a height of 15 adds 3 pixels.
    EXPECT_EQ(sub.ExtentY, gh + gh / 4);
    p.Render("a<SUB>2</SUB><SUP>3</SUP>", kRect, Measuring(), both);
    // Each of the two adds its own rounded quarter: with a height of 15 that is 2 * 3 = 6, where
    // half the height would be 7.
    EXPECT_EQ(both.ExtentY, gh + 2 * (gh / 4));
}

TEST(HTMLRender, TheFocusedLinkHandsItsReferenceBackWhenDrawn)
{
    Paper p;
    THTMLRenderOptions o;
    // The focus index counts from 0, unlike HitLink and HotLink, so 1 is the second link.
    o.FocusIndex = 1;
    THTMLRenderResult r;
    p.Render("<a href=\"first\">a</a> <a href=\"second\">b</a>", kRect, o, r);
    // The reference comes back in HitTitle, although the link has no title and no hit point was
    // set.
    EXPECT_EQ(r.HitTitle, "second");
}

TEST(HTMLRender, WideGradientBandsStayInsideTheRectangle)
{
    // A 65,535-pixel auto-size rectangle: every band lies where it belongs and nothing wraps back.
    Paper p(200, 20);
    // 70000 pixels in 64 bands make each band about 1093 wide, so the 200 pixels of paper show the
    // first one only, and both ends must have the plain starting colour.
    FillGradient(p.canvas, clRed, clBlue, true, TRect { 0, 0, 70000, 20 }, 64, clNone);
    QImage& img = p.Finish();
    EXPECT_EQ(img.pixel(5, 5), qRgb(255, 0, 0));
    EXPECT_EQ(img.pixel(199, 5), qRgb(255, 0, 0));
}

TEST(HTMLRender, GradientBandsStepTheColours)
{
    Paper p(64, 10);
    // Four bands of 16 pixels, side by side, with the sampled columns each inside a different
    // band.
    FillGradient(p.canvas, clBlack, clWhite, true, TRect { 0, 0, 64, 10 }, 4, clNone);
    QImage& img = p.Finish();
    EXPECT_EQ(img.pixel(2, 5), qRgb(0, 0, 0));
    // Band number i takes i quarters of the way to white: 63.75, 127.5 and 191.25 round to 64, 128
    // and 191. The last band therefore stops short of the end colour.
    EXPECT_EQ(img.pixel(20, 5), qRgb(64, 64, 64));
    EXPECT_EQ(img.pixel(36, 5), qRgb(128, 128, 128));
    EXPECT_EQ(img.pixel(52, 5), qRgb(191, 191, 191));
}
