#pragma once
// The layout state behind RenderHTML, shared by its three parts: lines and runs (HTMLRender.cpp),
// tags (HTMLRenderTags.cpp) and pictures (HTMLRenderImages.cpp). Used by nothing else.

#include "ui/foundation/HTMLMarkup.h"
#include "ui/foundation/HTMLRender.h"
#include "ui/support/DrawTextFlags.h"

#include <optional>
#include <string>
#include <string_view>

namespace plat {
class TGraphic;
}

namespace htmlrender {

// Private to the renderer's parts: the platform's names as its sources use them.
using namespace plat;

constexpr unsigned kBaseFlags = kDrawTextHTMLRun;
constexpr int kListIndent = 12;
// Sizes the mark-up may ask for; larger ones are taken as these.
constexpr int kMaxFontPoints = 720;
constexpr int kMaxPictureSide = 32767;
constexpr int kMaxOffset = 1000000;

// Where a paragraph's lines sit across the text.
enum class TParaAlign { Left, Right, Center };
// Which side a floating paragraph or picture keeps to.
enum class TFloatSide { None, Left, Right };
// Where a picture lower than the text sits on the line.
enum class TPictureAlign { Bottom, Middle, Top };

TColor BrushColorOf(TCanvas& c);
// clNone stands for a clear brush.
void SetBrushColor(TCanvas& c, TColor color);
void SetStyle(TFont& font, TFontStyle style, bool on);
bool StartsNoCase(std::string_view s, std::string_view prefix);
std::string_view TrimView(std::string_view s);
int ClampInt(long long v, int lo, int hi);
// An attribute value read as an integer, 0 when absent or not a number.
int IntAttribute(const std::string& attrs, const char* name);
// The text after "=" and the double quote that follow Name, up to the end of the attributes.
std::string ValueToEnd(const std::string& attrs, const char* name);
// A leading integer, as the SIZE attribute is read; nothing without digits.
std::optional<long long> LeadingInt(const std::string& s);

// Formatting state that flows through the mark-up (besides fonts and brush).
struct TFormat {
    bool inAnchor = false, hidden = false, sub = false, sup = false, shadow = false;
    bool errorMark = false, paraBackground = false;
    bool blinkSkipped = false; // inside BLINK text that the options leave undrawn
    int listDepth = 0;
    bool ordered = false;
    int olCounter = 1;
    TParaAlign align = TParaAlign::Left;
    int indent = 0;
    int leftOffset = 0;
    TFloatSide floatMode = TFloatSide::None; // P FLOAT
    TPoint floatReturn;
    bool floatSet = false; // an IMG FLOAT is active
    int floatLeftW = 0, floatRightW = 0, floatBottom = 0;
    std::string anchorRef, anchorTitle;
    int linkCounter = 0;
    // Colours saved by tags and put back by their closing tags (clNone = clear brush).
    TColor fontBrush = clNone, paraBrush = clNone, anchorBrush = clNone, anchorFontColor = clNone;
    TColor hiFontColor = clNone, hiBrush = clNone;
    TFontStyles hiStyle;
};

// What one pass of a line starts from and leaves for the next line's pass of the same kind.
struct TCarry {
    TFont font, saved;
    TColor brush = clNone;
    TFormat fmt;
};

// The link found under the point on the line being laid out.
struct THit {
    bool pending = false, found = false;
    std::string ref, title;
    int link = -1;
    TRect rect;
};

// One pass over one line.
struct TLine {
    TRect rect; // the line's rectangle (running or positioned)
    bool first = false; // the measuring pass that cuts the line
    bool measuring = false;
    bool drawing = false;
    bool hitTest = false; // the pass at the final positions of a measuring call
    bool imageHitTest = false;
    int Hin = 0;
    int a = 0; // left offset the line starts with (drawing and hit testing start there)
    int H = 0, W = 0, x = 0, textBottom = 0, trailing = 0, w = 0;
    bool eol = false, stop = false, liSeen = false;
    bool textHit = false, imageHit = false;
    TPoint hoverStart;
    std::string M;
    THit hit;
};

// Where a picture of an IMG tag goes and how much room it takes.
struct TImagePlace {
    TRect at; // left and top of the picture
    int drawnTop = 0; // where it shows, for the hit test
    int lw = 0, lh = 0; // room in the line
    int pw = 0, ph = 0; // drawn size
    int th = 0; // text height of the line's font
    TPictureAlign valign = TPictureAlign::Bottom;
    TFloatSide floatKind = TFloatSide::None;
    int width = 0, height = 0;
    // How far a picture lower than the text moves down.
    int Drop(int h) const
    {
        return h < th ? (valign == TPictureAlign::Bottom ? th - h
                       : valign == TPictureAlign::Middle ? (th - h) / 2
                                                         : 0)
                      : 0;
    }
};

class THTMLRenderer {
public:
    THTMLRenderer(TCanvas& canvas, const TRect& rect, const THTMLRenderOptions& o, THTMLRenderResult& r);
    ~THTMLRenderer();
    THTMLRenderer(const THTMLRenderer&) = delete;
    THTMLRenderer& operator=(const THTMLRenderer&) = delete;

    bool Run(const std::string& text);

private:
    void LoadCarry(TCarry& c);
    void StoreCarry(TCarry& c);
    template <typename Fn> void ForEveryFormat(Fn fn);
    void LayOutLine(std::string_view& rest, TRect& running, int& a);
    void Pass(TLine& L, std::string_view& text, int a);
    void TakeRun(TLine& L, std::string_view& text, int a);
    void DrawRun(TLine& L, const std::string& run);
    void MeasureRun(TLine& L, const std::string& run);
    void HandleTag(TLine& L, std::string_view text);
    void OpenTag(TLine& L, const THTMLTagInfo& tag);
    void CloseTag(TLine& L, const THTMLTagInfo& tag);
    void OpenAnchor(TLine& L, const THTMLTagInfo& tag);
    void CloseAnchor(TLine& L);
    void OpenFont(TLine& L, const THTMLTagInfo& tag);
    void OpenParagraph(TLine& L, const THTMLTagInfo& tag);
    void OpenSpan(const THTMLTagInfo& tag);
    void Highlight(TFont& font);
    void Indent(TLine& L, const THTMLTagInfo& tag);
    void Offset(TLine& L, const THTMLTagInfo& tag);
    void OpenList(TLine& L, const THTMLTagInfo& tag);
    void Rule(const TLine& L, const THTMLTagInfo& tag);
    void Rotate(TFont& font, const THTMLTagInfo& tag);
    void ListItem(TLine& L, const THTMLTagInfo& tag);
    void Body(TLine& L, const THTMLTagInfo& tag);
    void Image(TLine& L, const THTMLTagInfo& tag);
    bool PlaceListImage(TLine& L, const std::string& src, TImagePlace& p);
    bool PlaceShellIcon(TLine& L, const std::string& src, TImagePlace& p);
    bool PlacePicture(TLine& L, const std::string& src, TImagePlace& p);
    void PlaceTextBesideImage(TLine& L, const std::string& attrs, const TImagePlace& p);
    void DrawListImage(plat::TCustomImageList& list, int index, int x, int y);
    void DrawPictureOnce(TLine& L, const std::string& src, int x, int y);
    void TilePicture(plat::TGraphic* picture, bool fromRight);
    plat::TGraphic* FindPicture(const std::string& src);
    void Zigzag(int left, int right, int y);
    void DrawFocus(TRect r);
    void EndLine(TLine& L);
    unsigned DrawFlags() const { return FFlags & ~DT_EXTERNALLEADING; }
    // The current font's line height and blank width, measured once for each font: every run
    // asks, and a text's height is its font's.
    struct TFontMeasures {
        std::string name;
        int height = 0;
        TFontStyles style;
        int orientation = 0;
        int line = 0;
        int blank = 0;
    };
    const TFontMeasures& Measures();
    int TextHeightGH() { return Measures().line; }

    TCanvas& C;
    const TRect FRect;
    const THTMLRenderOptions& O;
    THTMLRenderResult& R;
    TFormat F;
    TFont FSavedFont;
    TCarry FMeasure, FDraw;
    TColor FStartBrush;
    plat::TBrushStyle FStartBrushStyle;
    unsigned FFlags = kBaseFlags;
    int s = 0, r = 0, q = 0; // subscript descent, superscript rise, text raise of the line
    TRect FFocus;
    bool FFocusOpen = false;
    plat::HFONT FRotated = nullptr;
    bool FResult = false;
};

} // namespace htmlrender
