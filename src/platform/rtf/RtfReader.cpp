/*
 * Turns RTF text into paragraphs made of runs, each run being UTF-8 text with one character
 * format. Run walks the input once and sends braces to the group methods, backslashes to
 * ReadControl and the rest to ReadText. Formatting and destination live in FState, which is saved
 * on '{' and restored on '}', so a change lasts until its group ends. Non-ASCII bytes wait in
 * FBytes until FlushBytes converts them with the code page they were stored under. This has to
 * happen before the state changes, or the text would land in the wrong format or destination.
 */
#include "platform/rtf/RtfReader.h"

#include "platform/classes/CodePageConverter.h"
#include "platform/classes/Utf8.h"

#include <algorithm>
#include <array>
#include <climits>
#include <map>
#include <memory>

namespace plat {

// Joins the runs with nothing between them, since a run boundary marks only a change of format.
std::string TRtfParagraph::Text() const
{
    std::string text;
    for (const TRtfRun& run : Runs)
        text += run.Text;
    return text;
}

std::string TRtfDocument::PlainText() const
{
    std::string text;
    // The newline goes between paragraphs, not after the last: three paragraphs give two
    // separators, and an empty paragraph in the middle shows as a blank line.
    for (size_t i = 0; i < Paragraphs.size(); ++i) {
        if (i > 0)
            text += '\n';
        text += Paragraphs[i].Text();
    }
    return text;
}

namespace {

// Where the text of the current group goes. It is part of the group state, so Skip ends by itself
// when the group that set it closes.
enum class TDest { Text, Skip, FontTable, ColorTable };

// Everything a '}' has to restore. The defaults for font, size, style and color are the same
// values that \plain sets.
struct TGroupState {
    TDest Dest = TDest::Text;
    int Font = -1; // -1: the document's default font
    int HalfPoints = 24;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    int ColorIndex = 0;
    int UnicodeSkip = 1;
};

struct TFontEntry {
    std::string Name;
    int CodePage = 0; // 0: the document's
};

// Groups nested deeper than this share the state of the deepest one kept; no real document
// comes near it, and a flood of '{' then costs no memory.
constexpr size_t kMaxDepth = 256;

// Longest font name kept, in bytes.
constexpr size_t kMaxFontName = 256;

// Destinations whose content is not text to show.
constexpr std::array kSkippedDestinations = { "annotation", "atnauthor", "atnid", "author", "bkmkend",
    "bkmkstart", "colorschememapping", "comment", "datastore", "doccomm", "falt", "fldinst", "fontemb",
    "fontfile", "footer", "footerf", "footerl", "footerr", "footnote", "generator", "header", "headerf",
    "headerl", "headerr", "info", "keywords", "latentstyles", "listoverridetable", "listtable", "nonshppict",
    "object", "operator", "panose", "pgdsctbl", "pict", "private", "revtbl", "rsidtbl", "shp", "shpinst",
    "shppict", "stylesheet", "subject", "themedata", "title", "txe", "userprops", "xe", "xmlnstbl" };

// Maps a \fcharset number to a code page, for example 128 to 932. An unlisted charset gives 0,
// which CurrentCodePage reads as "use the document's page".
int CharsetCodePage(int charset)
{
    switch (charset) {
    case 0:
    case 1:
    case 2:
        return 1252;
    case 77:
        return 10000;
    case 128:
        return 932;
    case 129:
        return 949;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    case 255:
        return 437;
    default:
        return 0;
    }
}

// Builds the converter's name for a page: 1252 gives "CP1252", while 10000 needs a name of its
// own.
std::string IconvName(int codePage)
{
    if (codePage == 10000)
        return "MACINTOSH";
    return "CP" + std::to_string(codePage);
}

bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Returns -1 for anything but a hex digit, which lets ReadControl spot a broken \' escape.
int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

class TRtfParser {
public:
    explicit TRtfParser(std::string_view data)
        : FData(data)
    {
    }
    TRtfDocument Run();

private:
    void OpenGroup();
    void CloseGroup();
    void ReadControl();
    void ControlWord(std::string_view word, bool hasParam, int param);
    bool Destination(std::string_view word, bool hasParam, int param);
    bool Formatting(std::string_view word, bool hasParam, int param);
    void ReadText();
    void AddByte(char byte);
    void FlushBytes();
    void AddText(std::string_view utf8);
    void AddCodePoint(char32_t cp);
    void AddUnicode(int value);
    void EndParagraph();
    int FontOf(int font) const;
    int CurrentCodePage() const;
    const TRtfCharFormat& CurrentFormat();
    bool SkipFallback();

    std::string_view FData;
    size_t FPos = 0;
    // States of the enclosing groups; the innermost one is in FState, not here.
    std::vector<TGroupState> FStack;
    // Open groups beyond kMaxDepth. They are only counted, so that their closing braces don't pop
    // states belonging to outer groups.
    size_t FExtraDepth = 0;
    TGroupState FState;
    // Set by \* and used up by the next control word; a brace clears it as well.
    bool FIgnorable = false;
    int FSkipChars = 0;
    char16_t FHighSurrogate = 0;

    int FDocCodePage = 1252;
    int FDefaultFont = -1;
    std::map<int, TFontEntry> FFonts;
    int FFontEntry = -1;
    std::string FFontName;
    // Indexed by \cf. An entry without a value is one whose ';' came before any color channel.
    std::vector<std::optional<TRtfColor>> FColors;
    TRtfColor FColor;
    bool FColorSet = false;

    // Undecoded bytes, all in FBytesCodePage. They are gathered because a multi-byte character can
    // arrive as several \' escapes.
    std::string FBytes;
    int FBytesCodePage = 0;
    // One converter per code page, opened at first use and kept for the whole parse.
    std::map<int, std::unique_ptr<CodePageConverter>> FConverters;

    TRtfCharFormat FFormat;
    // Tells whether FFormat still matches FState. CloseGroup and the formatting words clear it;
    // OpenGroup needn't, as the new group starts with the same state.
    bool FFormatValid = false;
    TRtfParagraph FParagraph;
    TRtfDocument FDoc;
};

TRtfDocument TRtfParser::Run()
{
    // Every branch moves FPos forward by at least one, since ReadText is entered only on a
    // character it consumes, so the loop ends on any input.
    while (FPos < FData.size()) {
        const char c = FData[FPos];
        if (c == '{') {
            ++FPos;
            OpenGroup();
        } else if (c == '}') {
            ++FPos;
            CloseGroup();
        } else if (c == '\\') {
            ReadControl();
        } else {
            ReadText();
        }
    }
    // Must come before the last paragraph is stored, as pending bytes may still add text to it.
    FlushBytes();
    if (!FStack.empty() || FExtraDepth > 0)
        FDoc.Balanced = false;
    // Text after the last \par still forms a paragraph, but a final \par doesn't leave an extra
    // empty one.
    if (!FParagraph.Runs.empty())
        FDoc.Paragraphs.push_back(std::move(FParagraph));
    // A member isn't moved implicitly on return, hence the explicit move. It empties the parser's
    // result, so Run is good for one call per object.
    return std::move(FDoc);
}

// Saves the current state and goes on with the same values, which is how a group inherits
// formatting from its parent.
void TRtfParser::OpenGroup()
{
    FlushBytes();
    FSkipChars = 0;
    if (FStack.size() >= kMaxDepth)
        ++FExtraDepth;
    else
        FStack.push_back(FState);
    FIgnorable = false;
}

void TRtfParser::CloseGroup()
{
    FlushBytes();
    FSkipChars = 0;
    FIgnorable = false;
    // A group past the depth limit saved no state, so closing it restores nothing and changes made
    // inside it stay in force.
    if (FExtraDepth > 0) {
        --FExtraDepth;
        return;
    }
    if (FStack.empty()) {
        FDoc.Balanced = false; // a stray '}'
        return;
    }
    // Must run before the state is restored, while Dest still says FontTable. A name already ended
    // by ';' has been cleared, so it isn't stored twice.
    if (FState.Dest == TDest::FontTable && FFontEntry >= 0 && !FFontName.empty()) {
        FFonts[FFontEntry].Name = FFontName; // an entry without its ';'
        FFontName.clear();
    }
    FState = FStack.back();
    FStack.pop_back();
    FFormatValid = false;
}

// Handles one backslash sequence: a control word with an optional number, a \' hex byte, the \*
// mark or a single-character symbol.
void TRtfParser::ReadControl()
{
    ++FPos; // the backslash
    if (FPos >= FData.size())
        return;
    const char c = FData[FPos];
    if (IsLetter(c)) {
        const size_t start = FPos;
        while (FPos < FData.size() && IsLetter(FData[FPos]))
            ++FPos;
        const std::string_view word = FData.substr(start, FPos - start);
        bool hasParam = false;
        bool negative = false;
        long long param = 0;
        // A '-' belongs to the number only when a digit follows; otherwise it is left in place as
        // text.
        if (FPos < FData.size() && FData[FPos] == '-' && FPos + 1 < FData.size() && FData[FPos + 1] >= '0'
            && FData[FPos + 1] <= '9') {
            negative = true;
            ++FPos;
        }
        while (FPos < FData.size() && FData[FPos] >= '0' && FData[FPos] <= '9') {
            hasParam = true;
            // Capped at each digit, so a long number can't overflow, and the negated value still
            // fits an int.
            param = std::min<long long>(param * 10 + (FData[FPos] - '0'), INT_MAX);
            ++FPos;
        }
        // One space after a control word is its delimiter and not text; a second space would be
        // shown.
        if (FPos < FData.size() && FData[FPos] == ' ')
            ++FPos;
        ControlWord(word, hasParam, static_cast<int>(negative ? -param : param));
        return;
    }
    ++FPos;
    if (c == '\'') {
        const int hi = FPos < FData.size() ? HexValue(FData[FPos]) : -1;
        const int lo = FPos + 1 < FData.size() ? HexValue(FData[FPos + 1]) : -1;
        // Without two hex digits only the \' is dropped, and what follows is read as ordinary
        // input.
        if (hi < 0 || lo < 0)
            return;
        FPos += 2;
        // Takes the two digits as one byte: \'e9 gives 14 * 16 + 9 = 233. An escape counts as one
        // fallback character, and AddByte may hold the byte back until its character is complete.
        if (!SkipFallback())
            AddByte(static_cast<char>(hi * 16 + lo));
        return;
    }
    if (c == '*') {
        FIgnorable = true;
        return;
    }
    if (SkipFallback())
        return;
    switch (c) {
    case '\\':
    case '{':
    case '}':
        AddByte(c);
        break;
    case '~':
        AddCodePoint(0xA0);
        break;
    case '_':
        AddCodePoint(0x2011);
        break;
    case '\r':
    case '\n':
        // A backslash before a line break acts as \par. A CR LF pair gives just one paragraph, as
        // the LF is then dropped by ReadText.
        ControlWord("par", false, 0);
        break;
    default:
        break; // \- (optional hyphen), \|, \: and the unknown
    }
}

// Uses up one pending fallback character, if there is one. True means the caller must drop its
// item, so call it once per item.
bool TRtfParser::SkipFallback()
{
    if (FSkipChars <= 0)
        return false;
    --FSkipChars;
    return true;
}

void TRtfParser::ControlWord(std::string_view word, bool hasParam, int param)
{
    // Bytes read so far belong to the state before this word, so they are converted first.
    FlushBytes();
    const bool ignorable = FIgnorable;
    FIgnorable = false;
    if (FState.Dest == TDest::Skip) {
        // \bin is obeyed even in skipped groups, because its raw data may hold braces that would
        // upset the group count. The length is cut to what is left of the input.
        if (word == "bin" && hasParam && param > 0)
            FPos += std::min<size_t>(static_cast<size_t>(param), FData.size() - FPos);
        return;
    }
    // Tried before the \* check, so a destination known here works with or without that mark. Any
    // other word after \* makes the rest of its group skipped.
    if (Destination(word, hasParam, param))
        return;
    if (ignorable) {
        FState.Dest = TDest::Skip;
        return;
    }
    if (SkipFallback())
        return;
    Formatting(word, hasParam, param);
}

// Handles words that switch the destination or fill the font and color tables. True means the word
// is used up and must not reach Formatting.
bool TRtfParser::Destination(std::string_view word, bool hasParam, int param)
{
    if (word == "fonttbl") {
        FState.Dest = TDest::FontTable;
        FFontEntry = -1;
        FFontName.clear();
        return true;
    }
    if (word == "colortbl") {
        FState.Dest = TDest::ColorTable;
        FColors.clear();
        FColorSet = false;
        FColor = {};
        return true;
    }
    if (word == "bin") {
        if (hasParam && param > 0)
            FPos += std::min<size_t>(static_cast<size_t>(param), FData.size() - FPos);
        return true;
    }
    // The word is a string_view, so each entry is compared by content, not by pointer.
    if (std::find(kSkippedDestinations.begin(), kSkippedDestinations.end(), word)
        != kSkippedDestinations.end()) {
        FState.Dest = TDest::Skip;
        return true;
    }
    if (FState.Dest == TDest::FontTable) {
        if (word == "f" && hasParam) {
            // Starts a new font entry; the \fcharset, \cpg and name that follow belong to it.
            FFontEntry = param;
            FFontName.clear();
        } else if (word == "fcharset" && hasParam && FFontEntry >= 0) {
            FFonts[FFontEntry].CodePage = CharsetCodePage(param);
        } else if (word == "cpg" && hasParam && FFontEntry >= 0 && param > 0) {
            FFonts[FFontEntry].CodePage = param;
        }
        // All words in a font table end here, so they can't change the formatting of the text.
        return true;
    }
    if (FState.Dest == TDest::ColorTable) {
        // Out-of-range channels are clamped, so 300 becomes 255; a missing number counts as 0.
        const auto channel = static_cast<uint8_t>(std::clamp(param, 0, 255));
        if (word == "red")
            FColor.Red = channel;
        else if (word == "green")
            FColor.Green = channel;
        else if (word == "blue")
            FColor.Blue = channel;
        else
            return true;
        FColorSet = true;
        return true;
    }
    return false;
}

bool TRtfParser::Formatting(std::string_view word, bool hasParam, int param)
{
    // Toggle words switch on without a number or with a nonzero one: \b and \b1 are on, \b0 is
    // off.
    const bool on = !hasParam || param != 0;
    // Table rows become paragraphs, with a tab after each cell, so a row of a and b reads "a",
    // tab, "b", tab.
    if (word == "par" || word == "row" || word == "page" || word == "sect") {
        EndParagraph();
    } else if (word == "line") {
        AddText("\n");
    } else if (word == "tab" || word == "cell") {
        AddText("\t");
    } else if (word == "u" && hasParam) {
        AddUnicode(param);
        FSkipChars = FState.UnicodeSkip;
    } else if (word == "uc" && hasParam) {
        FState.UnicodeSkip = std::clamp(param, 0, 10);
    } else if (word == "emdash") {
        AddCodePoint(0x2014);
    } else if (word == "endash") {
        AddCodePoint(0x2013);
    } else if (word == "bullet") {
        AddCodePoint(0x2022);
    } else if (word == "lquote") {
        AddCodePoint(0x2018);
    } else if (word == "rquote") {
        AddCodePoint(0x2019);
    } else if (word == "ldblquote") {
        AddCodePoint(0x201C);
    } else if (word == "rdblquote") {
        AddCodePoint(0x201D);
    } else if (word == "emspace" || word == "enspace" || word == "qmspace") {
        AddCodePoint(0x20);
    } else if (word == "ansi") {
        FDocCodePage = 1252;
    } else if (word == "mac") {
        FDocCodePage = 10000;
    } else if (word == "pc") {
        FDocCodePage = 437;
    } else if (word == "pca") {
        FDocCodePage = 850;
    } else if (word == "ansicpg" && hasParam && param > 0) {
        FDocCodePage = param;
    } else if (word == "deff" && hasParam) {
        FDefaultFont = param;
    } else {
        // The words from here on change the character format, so the cached one is dropped first.
        FFormatValid = false;
        if (word == "plain") {
            FState.Font = -1;
            FState.HalfPoints = 24;
            FState.Bold = FState.Italic = FState.Underline = false;
            FState.ColorIndex = 0;
        } else if (word == "b") {
            FState.Bold = on;
        } else if (word == "i") {
            FState.Italic = on;
        } else if (word == "ulnone") {
            FState.Underline = false;
        } else if (word == "ul" || word == "uld" || word == "uldb" || word == "ulw" || word == "uldash"
            || word == "ulth" || word == "ulwave") {
            FState.Underline = on;
        } else if (word == "f" && hasParam) {
            FState.Font = param;
        } else if (word == "fs" && hasParam) {
            // Zero or negative sizes fall back to 24, and large ones are cut: \fs5000 gives 3276.
            FState.HalfPoints = param > 0 ? std::min(param, 3276) : 24;
        } else if (word == "cf" && hasParam) {
            FState.ColorIndex = param;
        } else {
            return false; // unknown words are ignored
        }
    }
    return true;
}

void TRtfParser::ReadText()
{
    const size_t start = FPos;
    while (FPos < FData.size()) {
        const char c = FData[FPos];
        if (c == '{' || c == '}' || c == '\\')
            break;
        ++FPos;
    }
    const std::string_view chunk = FData.substr(start, FPos - start);
    size_t from = 0;
    // Runs one step past the end, so the last plain stretch is sent out by the same code as the
    // others.
    for (size_t i = 0; i <= chunk.size(); ++i) {
        const bool end = i == chunk.size();
        const char c = end ? '\0' : chunk[i];
        // Stops at line breaks, at ';', at non-ASCII bytes and, while fallback is pending, at
        // every character, so that each can be dropped singly.
        if (!end && c != '\r' && c != '\n' && c != ';' && static_cast<unsigned char>(c) < 0x80
            && FSkipChars == 0)
            continue;
        // A plain ASCII stretch goes out at once; the byte that stopped it is looked at alone.
        if (i > from) {
            FlushBytes();
            AddText(chunk.substr(from, i - from));
        }
        from = i + 1;
        // Line breaks are tested before SkipFallback, so they don't use up a fallback character.
        // They don't flush FBytes either, so a multi-byte character may be split across lines.
        if (end || c == '\r' || c == '\n' || SkipFallback())
            continue;
        // In the tables ';' ends an entry; in document text it is an ordinary character and goes
        // on to AddByte.
        if (c == ';' && FState.Dest != TDest::Text) {
            FlushBytes();
            if (FState.Dest == TDest::FontTable && FFontEntry >= 0) {
                FFonts[FFontEntry].Name = FFontName;
                FFontName.clear();
            } else if (FState.Dest == TDest::ColorTable) {
                // Entries are stored by position: in {\colortbl;\red255;} the first ';' stores an
                // empty entry 0 and the second stores red as entry 1, which \cf1 selects.
                FColors.push_back(FColorSet ? std::optional(FColor) : std::nullopt);
                FColor = {};
                FColorSet = false;
            }
            continue;
        }
        AddByte(c);
    }
}

void TRtfParser::AddByte(char byte)
{
    if (FState.Dest == TDest::Skip || FState.Dest == TDest::ColorTable)
        return;
    const int codePage = CurrentCodePage();
    // A buffer holds bytes of one code page only, so a change of page converts the old ones first.
    if (!FBytes.empty() && codePage != FBytesCodePage)
        FlushBytes();
    // ASCII goes straight out only when nothing is pending. Otherwise it may be the second half of
    // a character: in page 932, 0x83 0x5C is one character although 0x5C alone is a backslash.
    if (static_cast<unsigned char>(byte) < 0x80 && FBytes.empty()) {
        AddText(std::string_view(&byte, 1));
        return;
    }
    FBytesCodePage = codePage;
    FBytes += byte;
}

void TRtfParser::FlushBytes()
{
    if (FBytes.empty())
        return;
    std::string bytes;
    // Empties FBytes at once, so nothing is converted twice, whichever way the method ends.
    bytes.swap(FBytes);
    std::string out;
    // 65001 is UTF-8, so the bytes need no conversion.
    if (FBytesCodePage == 65001) {
        out = bytes;
    } else {
        auto& converter = FConverters[FBytesCodePage];
        if (!converter)
            converter = std::make_unique<CodePageConverter>("UTF-8", IconvName(FBytesCodePage));
        if (!converter->IsOpen()) {
            // The CP1252 fallback takes the slot of the page that couldn't be opened, so that page
            // isn't tried again for each piece of text.
            converter = std::make_unique<CodePageConverter>("UTF-8", "CP1252");
            if (!converter->IsOpen())
                return;
        }
        // The literal is U+FFFD, the replacement character, in UTF-8.
        converter->Convert(bytes, "\xEF\xBF\xBD", out);
    }
    AddText(out);
}

void TRtfParser::AddUnicode(int value)
{
    const auto unit = static_cast<char16_t>(value < 0 ? value + 65536 : value);
    if (unit >= 0xD800 && unit <= 0xDBFF) {
        FHighSurrogate = unit;
        return;
    }
    if (unit >= 0xDC00 && unit <= 0xDFFF) {
        // Joins the halves: 0xD83D and 0xDE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A
        // second half with no first becomes U+FFFD.
        if (FHighSurrogate != 0)
            AddCodePoint(0x10000 + ((char32_t(FHighSurrogate) - 0xD800) << 10) + (unit - 0xDC00));
        else
            AddCodePoint(0xFFFD);
        FHighSurrogate = 0;
        return;
    }
    FHighSurrogate = 0;
    if (unit != 0)
        AddCodePoint(unit);
}

void TRtfParser::AddCodePoint(char32_t cp)
{
    // Bytes that came earlier must be added first, or the text would come out of order.
    FlushBytes();
    std::string utf8;
    AppendUtf8(utf8, cp);
    AddText(utf8);
}

// The common end of all text, already in UTF-8. Depending on the destination it extends the font
// name, is dropped, or goes into the paragraph.
void TRtfParser::AddText(std::string_view utf8)
{
    if (utf8.empty())
        return;
    switch (FState.Dest) {
    case TDest::Skip:
    case TDest::ColorTable:
        return;
    case TDest::FontTable:
        if (FFontEntry >= 0 && FFontName.size() < kMaxFontName) {
            // Cut at a character's start, so the name stays valid UTF-8.
            size_t take = std::min(utf8.size(), kMaxFontName - FFontName.size());
            // Backs up while the first byte left out is a continuation byte. With 255 bytes kept
            // and a two-byte character arriving, take goes from 1 to 0.
            while (take < utf8.size() && take > 0 && (static_cast<unsigned char>(utf8[take]) & 0xC0) == 0x80)
                --take;
            FFontName.append(utf8.substr(0, take));
        }
        return;
    case TDest::Text:
        break;
    }
    const TRtfCharFormat& format = CurrentFormat();
    // Text in an unchanged format extends the last run, so neighboring runs differ in format even
    // if the input came in many pieces.
    if (!FParagraph.Runs.empty() && FParagraph.Runs.back().Format == format)
        FParagraph.Runs.back().Text.append(utf8);
    else
        FParagraph.Runs.push_back({ std::string(utf8), format });
}

// Stores the paragraph even when it has no runs, which keeps blank lines. Outside document text
// the word has no effect.
void TRtfParser::EndParagraph()
{
    if (FState.Dest != TDest::Text)
        return;
    FDoc.Paragraphs.push_back(std::move(FParagraph));
    // A moved-from object has no guaranteed content, so the next paragraph starts from a fresh
    // one.
    FParagraph = {};
}

// Can still return -1 when no \deff was given. Font entries are stored only under numbers from 0
// up, so the lookups then find nothing.
int TRtfParser::FontOf(int font) const
{
    return font >= 0 ? font : FDefaultFont;
}

// In the font table the entry being read decides, so a name is decoded in its own charset;
// elsewhere the current font does. A missing entry or page 0 falls back to the document's page.
int TRtfParser::CurrentCodePage() const
{
    if (FState.Dest == TDest::FontTable && FFontEntry >= 0) {
        const auto entry = FFonts.find(FFontEntry);
        if (entry != FFonts.end() && entry->second.CodePage != 0)
            return entry->second.CodePage;
        return FDocCodePage;
    }
    const auto entry = FFonts.find(FontOf(FState.Font));
    if (entry != FFonts.end() && entry->second.CodePage != 0)
        return entry->second.CodePage;
    return FDocCodePage;
}

// Builds the format from FState when the cached one is stale. The reference points to FFormat,
// which the next rebuild overwrites, so a caller must copy what it keeps.
const TRtfCharFormat& TRtfParser::CurrentFormat()
{
    if (FFormatValid)
        return FFormat;
    FFormat = {};
    const auto font = FFonts.find(FontOf(FState.Font));
    if (font != FFonts.end())
        FFormat.FontName = font->second.Name;
    FFormat.HalfPoints = FState.HalfPoints;
    FFormat.Bold = FState.Bold;
    FFormat.Italic = FState.Italic;
    FFormat.Underline = FState.Underline;
    // Index 0 and indexes past the table leave the color at its default.
    if (FState.ColorIndex > 0 && static_cast<size_t>(FState.ColorIndex) < FColors.size())
        FFormat.Color = FColors[static_cast<size_t>(FState.ColorIndex)];
    FFormatValid = true;
    return FFormat;
}

} // namespace

// Uses a new parser for each call, so fonts, colors and code pages don't carry over from one
// document to the next.
TRtfDocument ReadRtf(std::string_view Data)
{
    return TRtfParser(Data).Run();
}

} // namespace plat
