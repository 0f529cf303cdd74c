// The RTF reader against small documents: one written by pandoc, two by LibreOffice, the others byte by
// byte. Each run is described as "text|font|half points|styles|colour" so a case reads as what the
// viewer shows.

#include "platform/rtf/RtfReader.h"

#include "TestEnv.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Checks parsed documents by flattening them to text. Cases pairs RTF input with the expected
// strings; DescribeAll walks the paragraphs and calls this function for each run, so a whole
// document is compared as one nested list. A second test feeds damaged input, where mostly the
// absence of empty runs matters, and pins the plain text of a few inputs. The styles are appended
// in the fixed order b, i, u, and a run without a colour of its own reads "auto", so expected
// strings must follow the same spelling.
std::string Describe(const plat::TRtfRun& run)
{
    std::string styles;
    styles += run.Format.Bold ? "b" : "";
    styles += run.Format.Italic ? "i" : "";
    styles += run.Format.Underline ? "u" : "";
    std::string color = "auto";
    if (run.Format.Color) {
        // Seven characters such as "#ff0000" and the terminating zero fill the buffer exactly,
        // which holds while each component is at most 255.
        char hex[8];
        std::snprintf(hex, sizeof hex, "#%02x%02x%02x", run.Format.Color->Red, run.Format.Color->Green,
            run.Format.Color->Blue);
        color = hex;
    }
    // Empty fields keep their separators: plain text with no font at 12 points, which is 24 half
    // points, reads "a||24||auto".
    return run.Text + "|" + run.Format.FontName + "|" + std::to_string(run.Format.HalfPoints) + "|" + styles
        + "|" + color;
}

using Paragraphs = std::vector<std::vector<std::string>>;

Paragraphs DescribeAll(const plat::TRtfDocument& doc)
{
    Paragraphs out;
    for (const auto& paragraph : doc.Paragraphs) {
        // Added before the runs are looked at, so a paragraph without runs still shows up as {}
        // and a lost or extra paragraph break changes the result.
        out.emplace_back();
        for (const auto& run : paragraph.Runs)
            out.back().push_back(Describe(run));
    }
    return out;
}

// One row of the table, filled by position, so the order of the fields matters to every row in
// Cases.
struct Case {
    const char* name;
    std::string rtf;
    Paragraphs expected;
    // Defaults to true so that only rows whose braces do not match, an unclosed group or a stray
    // closing one, have to spell it out.
    bool balanced = true;
};

// TESSALY_SOURCE_DIR must be set before the first call: getenv returns null otherwise, and a
// std::string cannot be built from that.
std::string SourceFile(const std::string& relative)
{
    return std::string(std::getenv("TESSALY_SOURCE_DIR")) + "/" + relative;
}

// The table is built on the first call, so the sample files are read while a test runs and not
// during static initialisation; later calls share the same rows.
const std::vector<Case>& Cases()
{
    static const std::vector<Case> cases = {
        { "pandoc", testenv::readFile(SourceFile("tests/platform/rtf/data/pandoc_small.rtf")),
            { { "Title|Helvetica|36|b|auto" },
                { "Plain |Helvetica|24||auto", "bold|Helvetica|24|b|auto", " |Helvetica|24||auto",
                    "italic|Helvetica|24|i|auto",
                    " caf\u00e9 \u0159\u00ed\u017e \u20ac.|Helvetica|24||auto" },
                { "Second para.|Helvetica|24||auto" } } },
        // Written by LibreOffice from the HTML and text beside them (data/make_libreoffice.sh).
        { "LibreOffice, styles",
            testenv::readFile(SourceFile("tests/platform/rtf/data/libreoffice_styles.rtf")),
            { { "Clock notes|Liberation Sans Unicode MS|48|b|auto" },
                { "Plain |Liberation Serif|24||auto", "bold|Liberation Serif|24|b|auto",
                    " |Liberation Serif|24||auto", "italic|Liberation Serif|24|i|auto",
                    " |Liberation Serif|24||auto", "underlined|Liberation Serif|24|u|auto",
                    " |Liberation Serif|24||auto", "red|Liberation Serif|24||#ff0000",
                    " text.|Liberation Serif|24||auto" },
                { "Accents: caf\u00e9 \u0159\u00ed\u017eek \u20ac \u00df.|Liberation Serif|24||auto" },
                { "Mono 14|Liberation Mono|28||auto" } } },
        { "LibreOffice, text", testenv::readFile(SourceFile("tests/platform/rtf/data/libreoffice_text.rtf")),
            { { "Hello from the peer|Liberation Mono|20||auto" },
                { "Second line, with \u00e9|Liberation Mono|20||auto" } } },
        { "font and colour tables, \\'xx in the font's code page",
            "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 "
            "Arial;}{\\f1\\fnil\\fcharset238 "
            "Times New Roman CE;}}\n{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green128\\blue0;}\n"
            "\\f0\\fs20 caf\\'e9 \\f1\\'e8\\'ed\\cf1 red\\cf2 green\\cf0 auto\\par}",
            { { "caf\u00e9 |Arial|20||auto", "\u010d\u00ed|Times New Roman CE|20||auto",
                "red|Times New Roman CE|20||#ff0000", "green|Times New Roman CE|20||#008000",
                "auto|Times New Roman CE|20||auto" } } },
        { "document code page 1250", "{\\rtf1\\ansi\\ansicpg1250 \\'9a\\'e8 \\'8a}",
            { { "\u0161\u010d \u0160||24||auto" } } },
        { "raw 8-bit bytes in code page 1252", "{\\rtf1\\ansi \x80 \xe9}",
            { { "\u20ac \u00e9||24||auto" } } },
        { "font table without groups, charset 238",
            "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl\\f0\\fswiss\\fcharset0 Helvetica;\\f1\\fnil\\fcharset238 "
            "Menlo;}\\f1\\fs28 \\'8a\\f0\\'8a}",
            { { "\u0160|Menlo|28||auto", "\u0160|Helvetica|28||auto" } } },
        { "\\uN with its fallback skipped, \\ucN per group, surrogate pairs",
            "{\\rtf1 a\\u8364?b{\\uc2\\u8212\\'97\\'97c}\\u-10179?\\u-8704?d\\u233\\'e9e}",
            { { "a\u20acb\u2014c\U0001F600d\u00e9e||24||auto" } } },
        { "\\uc0 skips nothing", "{\\rtf1\\uc0\\u269 x}", { { "\u010dx||24||auto" } } },
        { "nested groups", "{\\rtf1 a{\\b b{\\i c}d}e}",
            { { "a||24||auto", "b||24|b|auto", "c||24|bi|auto", "d||24|b|auto", "e||24||auto" } } },
        { "\\plain resets to the default font",
            "{\\rtf1\\deff0{\\fonttbl{\\f0 Arial;}{\\f1 Courier;}}\\f1\\b\\i\\ul\\fs40 A\\plain B\\b0 C}",
            { { "A|Courier|40|biu|auto", "BC|Arial|24||auto" } } },
        { "underline variants and off switches", "{\\rtf1\\uldb a\\ulnone b\\ul c\\ul0 d\\i1 e\\i0 f}",
            { { "a||24|u|auto", "b||24||auto", "c||24|u|auto", "d||24||auto", "e||24|i|auto",
                "f||24||auto" } } },
        { "unclosed group", "{\\rtf1 a{\\b b", { { "a||24||auto", "b||24|b|auto" } }, false },
        { "stray closing brace", "{\\rtf1 a}}b", { { "ab||24||auto" } }, false },
        { "skipped and unknown destinations",
            "{\\rtf1{\\*\\generator x;}{\\*\\unknown yy{\\b zz}}{\\info{\\title t}}{\\stylesheet{\\s0 "
            "Normal;}}a"
            "{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt link}}\\unknownword b}",
            { { "alinkb||24||auto" } } },
        { "binary data is skipped by count", "{\\rtf1 a{\\*\\blob\\bin3 {}}}b}", { { "ab||24||auto" } } },
        { "escapes, tab, line and paragraph breaks",
            "{\\rtf1 x\\\\y\\{z\\}\\~\\tab q\\line r\\par\r\ns\\\nt}",
            { { "x\\y{z}\u00a0\tq\nr||24||auto" }, { "s||24||auto" }, { "t||24||auto" } } },
        { "empty paragraphs are kept", "{\\rtf1 a\\par\\par b\\par}",
            { { "a||24||auto" }, {}, { "b||24||auto" } } },
        { "colour index outside the table is automatic",
            "{\\rtf1{\\colortbl;\\red1\\green2\\blue3;}\\cf1 a\\cf7 b}",
            { { "a||24||#010203", "b||24||auto" } } },
    };
    return cases;
}

TEST(RtfReader, DocumentsGiveTheirRunsAndAttributes)
{
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        const plat::TRtfDocument doc = plat::ReadRtf(c.rtf);
        // Comparing the nested lists whole also catches a run that is split or merged differently,
        // even where the text is the same.
        EXPECT_EQ(DescribeAll(doc), c.expected);
        // Checked apart from the text because a document with mismatched braces must still give
        // its runs.
        EXPECT_EQ(doc.Balanced, c.balanced);
    }
}

TEST(RtfReader, BadInputEndsCleanly)
{
    // The last input passes its length, 11, explicitly; without it the string would stop at the
    // embedded zero byte.
    const std::vector<std::string> inputs = { "", "{", "}", "\\", "\\'", "\\'4", "\\'zz", "{\\rtf1\\u",
        "{\\rtf1\\u-", "{\\rtf1\\fs99999999999999999 a}", "{\\rtf1\\bin999999999 ab}", "{\\rtf1\\bin-5 ab}",
        std::string(100000, '{') + "x" + std::string(100000, '}'), "{\\rtf1\\ansicpg99999 \\'e9}",
        "{\\rtf1\\u55357?}", std::string("{\\rtf1 a\0b}", 11) };
    for (const std::string& input : inputs) {
        // Cut to 40 characters because the nested-brace input is 200001 bytes long and would flood
        // a failure message.
        SCOPED_TRACE(input.substr(0, 40));
        const plat::TRtfDocument doc = plat::ReadRtf(input);
        // Input that gives no paragraphs passes here; what is ruled out is a run with nothing in
        // it.
        for (const auto& p : doc.Paragraphs)
            for (const auto& r : p.Runs)
                EXPECT_FALSE(r.Text.empty());
    }
    // Text inside 100000 open groups must survive, so nesting depth may neither exhaust the stack
    // nor cut the content off.
    EXPECT_EQ(plat::ReadRtf(std::string(100000, '{') + "x" + std::string(100000, '}')).PlainText(), "x");
    // With an unknown code page, byte e9 still has to decode to the letter it stands for in code
    // page 1252.
    EXPECT_EQ(plat::ReadRtf("{\\rtf1\\ansicpg99999 \\'e9}").PlainText(), "\u00e9");
    // A count larger than the remaining input consumes everything to the end, so "ab" is taken as
    // binary data and never becomes text.
    EXPECT_EQ(plat::ReadRtf("{\\rtf1\\bin999999999 ab}").PlainText(), "");
    // No \rtf header is required: input without one comes through as plain text.
    EXPECT_EQ(plat::ReadRtf("not rtf at all").PlainText(), "not rtf at all");
}

} // namespace
