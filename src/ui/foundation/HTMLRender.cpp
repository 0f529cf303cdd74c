#include "ui/foundation/HTMLRender.h"

#include "platform/canvas/CanvasClip.h"
#include "platform/canvas/CanvasText.h"
#include "platform/canvas/ImageList.h"
#include "platform/canvas/ShellIcons.h"
#include "platform/classes/SysUtils.h"
#include "ui/foundation/DizImageBytes.h"
#include "ui/foundation/DizPictureContainer.h"
#include "ui/foundation/GPBrush.h"
#include "ui/foundation/GPGraphics.h"
#include "ui/foundation/HTMLMarkup.h"
#include "ui/support/DrawTextFlags.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

using namespace plat;

namespace {

constexpr unsigned kBaseFlags = kDrawTextHTMLRun;
constexpr int kListIndent = 12;
// Sizes the mark-up may ask for; larger ones are taken as these.
constexpr int kMaxFontPoints = 720;
constexpr int kMaxPictureSide = 32767;
constexpr int kMaxOffset = 1000000;

TColor BrushColorOf(TCanvas& c)
{
    return c.Brush()->Style() == TBrushStyle::bsClear ? clNone : c.Brush()->Color();
}

// clNone stands for a clear brush.
void SetBrushColor(TCanvas& c, TColor color)
{
    if (color == clNone) {
        c.Brush()->SetStyle(TBrushStyle::bsClear);
        return;
    }
    c.Brush()->SetColor(color);
    c.Brush()->SetStyle(TBrushStyle::bsSolid);
}

void SetStyle(TFont& font, TFontStyle style, bool on)
{
    TFontStyles s = font.Style();
    if (on)
        s.Include(style);
    else
        s.Exclude(style);
    font.SetStyle(s);
}

bool StartsNoCase(std::string_view s, std::string_view prefix)
{
    return s.size() >= prefix.size()
        && SameText(std::string(s.substr(0, prefix.size())), std::string(prefix));
}

std::string_view TrimView(std::string_view s)
{
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ')
        s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ')
        s.remove_suffix(1);
    return s;
}

int ClampInt(long long v, int lo, int hi)
{
    return static_cast<int>(std::clamp<long long>(v, lo, hi));
}

// An attribute value read as an integer, 0 when absent or not a number.
int IntAttribute(const std::string& attrs, const char* name)
{
    const auto n = TryStrToInt(HTMLAttribute(attrs, name));
    return n ? ClampInt(*n, 0, kMaxPictureSide) : 0;
}

// The text after "=" and the double quote that follow Name, up to the end of the attributes.
std::string ValueToEnd(const std::string& attrs, const char* name)
{
    const std::string upper = UpperCase(attrs);
    const size_t at = upper.find(name);
    if (at == std::string::npos)
        return {};
    const size_t eq = upper.find('=', at);
    if (eq == std::string::npos)
        return {};
    const size_t quote = upper.find('"', eq);
    if (quote == std::string::npos)
        return {};
    return upper.substr(quote + 1);
}

// A leading integer, as the SIZE attribute is read; nothing without digits.
std::optional<long long> LeadingInt(const std::string& s)
{
    size_t i = 0;
    while (i < s.size() && s[i] == ' ')
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+'))
        negative = s[i++] == '-';
    long long v = 0;
    size_t digits = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9' && digits < 12; ++i, ++digits)
        v = v * 10 + (s[i] - '0');
    if (digits == 0)
        return std::nullopt;
    return negative ? -v : v;
}

// Formatting state that flows through the mark-up (besides fonts and brush).
struct TFormat {
    bool inAnchor = false, hidden = false, sub = false, sup = false, shadow = false;
    bool errorMark = false, paraBackground = false;
    bool blinkSkipped = false; // inside BLINK text that the options leave undrawn
    int listDepth = 0;
    bool ordered = false;
    int olCounter = 1;
    int align = 0; // 0 left, 1 right, 2 centre
    int indent = 0;
    int leftOffset = 0;
    int floatMode = 0; // P FLOAT: 0 none, 1 left, 2 right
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

struct TImagePlace;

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
    void Rule(const TLine& L, const THTMLTagInfo& tag);
    void Rotate(TFont& font, const THTMLTagInfo& tag);
    void ListItem(TLine& L, const THTMLTagInfo& tag);
    void Body(TLine& L, const THTMLTagInfo& tag);
    void Image(TLine& L, const THTMLTagInfo& tag);
    bool PlaceListImage(TLine& L, const std::string& src, TImagePlace& p);
    bool PlaceShellIcon(TLine& L, const std::string& src, TImagePlace& p);
    bool PlacePicture(TLine& L, const std::string& src, TImagePlace& p);
    void PlaceTextBesideImage(TLine& L, const std::string& attrs, const TImagePlace& p);
    void DrawListImage(TCustomImageList& list, int index, int x, int y);
    void DrawPictureOnce(TLine& L, const std::string& src, int x, int y);
    void TilePicture(TGraphic* picture, bool fromRight);
    TGraphic* FindPicture(const std::string& src);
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
    TBrushStyle FStartBrushStyle;
    unsigned FFlags = kBaseFlags;
    int s = 0, r = 0, q = 0; // subscript descent, superscript rise, text raise of the line
    TRect FFocus;
    bool FFocusOpen = false;
    HFONT FRotated = nullptr;
    bool FResult = false;
};

THTMLRenderer::THTMLRenderer(
    TCanvas& canvas, const TRect& rect, const THTMLRenderOptions& o, THTMLRenderResult& res)
    : C(canvas)
    , FRect(rect)
    , O(o)
    , R(res)
    , FStartBrush(canvas.Brush()->Color())
    , FStartBrushStyle(canvas.Brush()->Style())
{
    FSavedFont.Assign(*C.Font());
    for (TCarry* c : { &FMeasure, &FDraw }) {
        c->font.Assign(*C.Font());
        c->saved.Assign(*C.Font());
    }
    SetBrushColor(C, clNone);
}

THTMLRenderer::~THTMLRenderer()
{
    if (FRotated)
        DeleteObject(FRotated);
    C.Brush()->SetColor(FStartBrush);
    C.Brush()->SetStyle(FStartBrushStyle);
    C.Font()->Assign(FSavedFont);
}

void THTMLRenderer::LoadCarry(TCarry& c)
{
    C.Font()->Assign(c.font);
    FSavedFont.Assign(c.saved);
    SetBrushColor(C, c.brush);
    F = c.fmt;
}

void THTMLRenderer::StoreCarry(TCarry& c)
{
    c.font.Assign(*C.Font());
    c.saved.Assign(FSavedFont);
    c.brush = BrushColorOf(C);
    c.fmt = F;
}

const THTMLRenderer::TFontMeasures& THTMLRenderer::Measures()
{
    // A font's measures do not change while the program runs; every draw of the same mark-up
    // asks for the same few.
    thread_local std::vector<TFontMeasures> known;
    TFont& f = *C.Font();
    for (const TFontMeasures& m : known)
        if (f.Height() == m.height && f.Style() == m.style && f.Orientation() == m.orientation
            && f.Name() == m.name)
            return m;
    if (known.size() >= 32)
        known.clear();
    return known.emplace_back(TFontMeasures {
        f.Name(), f.Height(), f.Style(), f.Orientation(), C.TextHeight("gh"), C.TextWidth(" ") });
}

// Changes made between the passes apply to the live state and to both carries.
template <typename Fn> void THTMLRenderer::ForEveryFormat(Fn fn)
{
    fn(F);
    fn(FMeasure.fmt);
    fn(FDraw.fmt);
}

bool THTMLRenderer::Run(const std::string& text)
{
    if (SysLocaleMiddleEast()) {
        // Right to left mirrors the horizontal alignment.
        if (O.BiDiMode == bdRightToLeft) {
            if (FFlags & DT_RIGHT)
                FFlags &= ~DT_RIGHT;
            else if (!(FFlags & DT_CENTER))
                FFlags |= DT_RIGHT;
        }
        if (O.BiDiMode != bdLeftToRight)
            FFlags |= DT_RTLREADING;
    }
    if (text.find(" & ") != std::string::npos)
        FFlags |= DT_NOPREFIX;
    if (!O.WrapWords)
        FFlags |= DT_END_ELLIPSIS;
    R.PlainText.clear();
    R.HitTitle.clear();
    R.ExtentX = R.ExtentY = R.LinkCount = 0;
    R.HitLink = -1;

    const std::string prepared = PrepareHTML(text);
    std::string_view rest = prepared;
    TRect running = FRect;
    int a = 0;
    while (!rest.empty())
        LayOutLine(rest, running, a);
    if (R.ExtentY == 0)
        R.ExtentY = TextHeightGH();
    return FResult;
}

void THTMLRenderer::LayOutLine(std::string_view& rest, TRect& running, int& a)
{
    LoadCarry(FMeasure);
    const int floatModeAtStart = F.floatMode;
    s = r = q = 0;
    F.sub = F.sup = false;
    const int h0 = TextHeightGH();
    rest = TrimView(rest);
    const size_t before = rest.size();

    TLine L1;
    L1.rect = running;
    L1.first = L1.measuring = true;
    L1.Hin = h0;
    L1.hitTest = false;
    Pass(L1, rest, a);
    if (rest.size() == before && !rest.empty())
        rest.remove_prefix(1); // nothing taken: never lay out the same text twice
    StoreCarry(FMeasure);

    int H = L1.H + O.LineSpacing;
    TRect pos = running;
    if (F.align == 1 && pos.Right - L1.W > pos.Left)
        pos.Left = pos.Right - L1.W;
    else if (F.align == 2 && pos.Right - pos.Left - L1.W > 0)
        pos.Left += (pos.Right - pos.Left - L1.W) / 2;
    pos.Left += F.indent;
    pos.Bottom = pos.Top + H + s + r;

    if (!O.FirstPassOnly) {
        LoadCarry(FDraw);
        F.sub = F.sup = false;
        std::string_view consumed = L1.M;
        TLine L2;
        L2.rect = pos;
        L2.measuring = O.MeasureOnly;
        L2.drawing = !O.MeasureOnly;
        L2.hitTest = O.MeasureOnly;
        L2.imageHitTest = true;
        L2.Hin = H;
        Pass(L2, consumed, a);
        H = L2.H;
        running.Left = FRect.Left + F.floatLeftW;
        running.Right = FRect.Right - F.floatRightW;
        if (F.floatSet && F.floatBottom < pos.Top) {
            F.floatSet = false;
            F.floatLeftW = F.floatRightW = F.floatBottom = 0;
            running.Left = FRect.Left;
        }
        StoreCarry(FDraw);
        FMeasure.fmt.floatSet = F.floatSet;
        FMeasure.fmt.floatLeftW = F.floatLeftW;
        FMeasure.fmt.floatRightW = F.floatRightW;
        FMeasure.fmt.floatBottom = F.floatBottom;

        const int gh = TextHeightGH();
        const bool onText
            = L2.textHit && L2.hit.found && O.HitY > pos.Bottom - q - gh && O.HitY < pos.Bottom - q;
        if (onText || L2.imageHit) {
            FResult = true;
            R.HitReference = L2.hit.ref;
            if (onText || !L2.hit.title.empty())
                R.HitTitle = L2.hit.title;
            R.HitLink = L2.hit.link;
            R.HitRect = L2.hit.rect;
        }
    }
    a = F.leftOffset;

    if (F.floatMode != 0 && F.floatMode != floatModeAtStart) {
        const TPoint back = F.floatReturn;
        running.Left = back.X;
        running.Top = back.Y;
        ForEveryFormat([](TFormat& f) { f.floatMode = 0; });
    } else {
        running.Top += H + s + r;
        R.ExtentY += H + s + r;
    }
    if (!O.FirstPassOnly && h0 + running.Top > running.Bottom)
        rest = {};
}

void THTMLRenderer::Pass(TLine& L, std::string_view& text, int a)
{
    L.a = a;
    L.textBottom = L.rect.Bottom - s;
    L.x = L.rect.Left + (L.drawing ? a : 0);
    L.hoverStart = { L.rect.Left + a, L.rect.Top };
    F.anchorTitle.clear();
    if (L.drawing && FFocusOpen)
        FFocus = { L.rect.Left + 1, L.rect.Top, 0, 0 };

    if (F.paraBackground && L.drawing && C.Brush()->Style() != TBrushStyle::bsClear) {
        const TColor pen = C.Pen()->Color();
        C.Pen()->SetColor(C.Brush()->Color());
        C.Rectangle(FRect.Left, L.rect.Top, FRect.Right, L.rect.Top + L.Hin);
        C.Pen()->SetColor(pen);
    }

    while (!text.empty() && !L.eol && !L.stop) {
        TakeRun(L, text, a);
        if (!text.empty() && text[0] == '<' && text.size() <= 2)
            text = {};
        if (L.eol || text.empty() || text[0] != '<' || text.size() < 3)
            continue;
        HandleTag(L, text);
        if (L.stop)
            break;
        const size_t gt = text.find('>');
        if (gt == std::string_view::npos) {
            text = {};
        } else {
            L.M.append(text.substr(0, gt + 1));
            text.remove_prefix(gt + 1);
        }
    }
    EndLine(L);
}

void THTMLRenderer::TakeRun(TLine& L, std::string_view& text, int a)
{
    const size_t blank = O.WrapWords ? text.find(' ') : std::string_view::npos;
    const size_t lt = text.find('<');
    size_t n;
    if (lt != std::string_view::npos && (blank == std::string_view::npos || blank > lt))
        n = lt;
    else if (blank != std::string_view::npos)
        n = blank + 1;
    else
        n = text.size();
    const std::string source(text.substr(0, n));
    const std::string run = ReplaceRunEntities(source);

    L.w = 0;
    if (n > 0) {
        if (L.H == 0)
            L.H = L.Hin;
        const int th = Measures().line;
        if (F.sub)
            s = std::max(s, th / 4);
        if (F.sup)
            r = std::max(r, th / 4);
        L.H = std::max(L.H, th);
        if (L.first)
            R.PlainText += run;
        if (F.hidden) {
            text.remove_prefix(n);
            return;
        }
        if (L.drawing)
            DrawRun(L, run);
        if (L.measuring)
            MeasureRun(L, run);
    }
    const int avail = L.rect.Right - L.rect.Left - a;
    // The second pass takes exactly what the first one cut for the line.
    const bool fits = !L.first || L.W < avail || L.w >= avail;
    if (fits || !O.WrapWords) {
        L.M.append(source);
        text.remove_prefix(n);
        L.trailing = (run.size() == n && !run.empty() && run.back() == ' ') ? Measures().blank : 0;
    } else {
        L.eol = true;
        L.W -= L.w;
    }
}

void THTMLRenderer::DrawRun(TLine& L, const std::string& run)
{
    TRect tr { L.x, L.rect.Top, L.rect.Right, L.textBottom };
    if (F.sup)
        tr.Bottom -= r;
    if (F.sub)
        tr.Bottom += s;
    tr.Bottom -= q;
    // Blink text in its off phase: only its place on the line counts (a colour set inside it
    // shows, as it would on any background).
    const bool skipped = F.blinkSkipped && C.Font()->Color() == FStartBrush;
    if (F.shadow && !skipped) {
        const TColor color = C.Font()->Color();
        C.Font()->SetColor(O.ShadowColor);
        TRect shadow { tr.Left + O.ShadowOffset, tr.Top + O.ShadowOffset, tr.Right + O.ShadowOffset,
            tr.Bottom + O.ShadowOffset };
        DrawTextEx(C, run, shadow, DrawFlags(), FRotated);
        C.Font()->SetColor(color);
    }
    TRect d = tr;
    if (C.Font()->Style().Contains(TFontStyle::fsItalic))
        d.Right += 2;
    DrawTextEx(C, run, tr, FFlags | DT_CALCRECT);
    if (!skipped && (O.WrapWords || tr.Left < L.rect.Right - C.TextWidth("l")))
        DrawTextEx(C, run, d, DrawFlags(), FRotated);
    if (F.inAnchor && F.linkCounter - 1 == O.FocusIndex)
        R.HitTitle = F.anchorRef;
    if (F.errorMark && !skipped)
        Zigzag(tr.Left, tr.Right, L.textBottom - 1);
    if (FFlags & DT_RTLREADING)
        L.rect.Right -= tr.Width();
    else
        L.x = tr.Right;
}

void THTMLRenderer::MeasureRun(TLine& L, const std::string& run)
{
    TRect mr = L.rect;
    DrawTextEx(C, run, mr, FFlags | DT_CALCRECT);
    L.w = mr.Width();
    L.W += L.w;
    // Runs are drawn from the line's left offset on, so that is where they are found.
    const int dx = O.HitX - L.rect.Left - L.a;
    if (L.hitTest && F.inAnchor && dx >= L.W - L.w && dx <= L.W) {
        L.textHit = true;
        if (O.HitY > L.rect.Top) {
            L.hit = THit { true, false, F.anchorRef, F.anchorTitle, F.linkCounter, {} };
            L.hit.rect.Left = L.hoverStart.X;
            L.hit.rect.Top = L.hoverStart.Y;
        }
    }
}

void THTMLRenderer::EndLine(TLine& L)
{
    L.W -= L.trailing;
    if (R.ExtentX < L.W)
        R.ExtentX = L.W + 2;
    if (L.hit.pending) {
        L.hit.rect.Right = L.rect.Left + L.a + L.W;
        L.hit.rect.Bottom = L.textBottom;
        L.hit.pending = false;
        L.hit.found = true;
    }
    if (L.drawing && FFocusOpen) {
        TRect f = FFocus;
        f.Right = L.x;
        f.Bottom = L.textBottom;
        DrawFocus(f);
    }
    R.LinkCount = std::max(R.LinkCount, F.linkCounter);
}

void THTMLRenderer::DrawFocus(TRect f)
{
    f.Left -= 1;
    f.Right += 1;
    C.DrawFocusRect(f);
}

void THTMLRenderer::Zigzag(int left, int right, int y)
{
    C.Pen()->SetColor(clRed);
    C.Pen()->SetWidth(1);
    const int x0 = left - (((left % 2) + 2) % 2);
    int down = (((x0 % 4) + 4) % 4 == 0) ? 2 : 0;
    C.MoveTo(x0, y + down);
    for (int x = x0 + 2; x <= right; x += 2) {
        down = 2 - down;
        C.LineTo(x, y + down);
    }
}

void THTMLRenderer::HandleTag(TLine& L, std::string_view text)
{
    const THTMLTagInfo tag = ClassifyHTMLTag(text);
    if (tag.Closing)
        CloseTag(L, tag);
    else
        OpenTag(L, tag);
}

void THTMLRenderer::OpenTag(TLine& L, const THTMLTagInfo& tag)
{
    TFont& font = *C.Font();
    switch (tag.Tag) {
    case THTMLTag::A:
        OpenAnchor(L, tag);
        break;
    case THTMLTag::B:
    case THTMLTag::Strong:
        SetStyle(font, TFontStyle::fsBold, true);
        break;
    case THTMLTag::Blink:
        if (!O.BlinkPhase) {
            font.SetColor(FStartBrush);
            F.blinkSkipped = O.SkipBlinkText;
        }
        break;
    case THTMLTag::Body:
        if (L.drawing && !O.SelectedMode)
            Body(L, tag);
        break;
    case THTMLTag::BR:
        L.eol = true;
        if (L.H == 0)
            L.H = L.Hin;
        if (L.first)
            R.PlainText += '\r';
        break;
    case THTMLTag::E:
        if (L.drawing)
            F.errorMark = true;
        break;
    case THTMLTag::Font:
        OpenFont(L, tag);
        break;
    case THTMLTag::HI:
        if (L.drawing) {
            F.hiFontColor = font.Color();
            F.hiStyle = font.Style();
            F.hiBrush = BrushColorOf(C);
            SetBrushColor(C, O.HighlightColor);
            font.SetColor(O.HighlightTextColor);
            font.SetStyle(O.HighlightStyle);
        }
        break;
    case THTMLTag::HR:
        L.eol = true;
        if (L.drawing)
            Rule(L, tag);
        break;
    case THTMLTag::I:
        SetStyle(font, TFontStyle::fsItalic, true);
        break;
    case THTMLTag::IN:
        if (const auto value = HTMLLetterValue(tag.Attributes, 'x')) {
            const int n = std::clamp(*value, -kMaxOffset, kMaxOffset);
            if (L.W < n) {
                L.W = n;
                L.x = FRect.Left + n;
            }
        }
        break;
    case THTMLTag::Img:
        Image(L, tag);
        break;
    case THTMLTag::LI:
        ListItem(L, tag);
        break;
    case THTMLTag::OL:
    case THTMLTag::UL:
        ++F.listDepth;
        F.ordered = tag.Tag == THTMLTag::OL;
        if (F.ordered)
            F.olCounter = 1;
        if (L.W > 0)
            L.eol = true;
        break;
    case THTMLTag::OF:
        if (const auto value = HTMLLetterValue(tag.Attributes, 'x')) {
            const int n = std::clamp(*value, -kMaxOffset, kMaxOffset);
            F.leftOffset = n;
            L.x = FRect.Left + n;
            L.W = n;
        }
        break;
    case THTMLTag::P:
        OpenParagraph(L, tag);
        break;
    case THTMLTag::R:
        if (L.drawing)
            Rotate(font, tag);
        break;
    case THTMLTag::S:
    case THTMLTag::Strike:
        SetStyle(font, TFontStyle::fsStrikeOut, true);
        break;
    case THTMLTag::Shad:
        F.shadow = true;
        break;
    case THTMLTag::Span:
        OpenSpan(tag);
        break;
    case THTMLTag::Sub:
        F.sub = true;
        break;
    case THTMLTag::Sup:
        F.sup = true;
        break;
    case THTMLTag::U:
        SetStyle(font, TFontStyle::fsUnderline, true);
        break;
    case THTMLTag::Z:
        F.hidden = true;
        break;
    default:
        break;
    }
}

// <HR>: a line across the text's bottom, in the tag's colour or black.
void THTMLRenderer::Rule(const TLine& L, const THTMLTagInfo& tag)
{
    const std::string value = HTMLAttribute(tag.Attributes, "COLOR", true);
    const TColor pen = C.Pen()->Color();
    C.Pen()->SetColor(value.empty() ? clBlack : HTMLColor(value));
    C.MoveTo(L.rect.Left, L.textBottom + 1);
    C.LineTo(L.rect.Right, L.textBottom + 1);
    C.Pen()->SetColor(pen);
}

// <R a=...>: the text that follows is drawn turned by a tenths of a degree.
void THTMLRenderer::Rotate(TFont& font, const THTMLTagInfo& tag)
{
    const auto angle = HTMLLetterValue(tag.Attributes, 'a');
    LOGFONT lf;
    if (!angle || !GetObject(font.Handle(), lf))
        return;
    lf.lfEscapement = lf.lfOrientation = static_cast<int>(std::clamp(*angle, -3600, 3600)) * 10;
    if (FRotated)
        DeleteObject(FRotated);
    FRotated = CreateFontIndirect(lf);
}

// <SPAN STYLE="BACKGROUND-COLOR:#...">: only the background colour is understood.
void THTMLRenderer::OpenSpan(const THTMLTagInfo& tag)
{
    std::string value = ValueToEnd(tag.Attributes, "STYLE");
    if (value.find("BACKGROUND-COLOR:") == std::string::npos)
        return;
    value.erase(0, 17);
    if (!value.empty() && value[0] == '#') {
        F.fontBrush = BrushColorOf(C);
        SetBrushColor(C, HTMLColor(value));
    }
}

void THTMLRenderer::CloseTag(TLine& L, const THTMLTagInfo& tag)
{
    TFont& font = *C.Font();
    switch (tag.Tag) {
    case THTMLTag::A:
        CloseAnchor(L);
        break;
    case THTMLTag::B:
    case THTMLTag::Strong:
        SetStyle(font, TFontStyle::fsBold, false);
        break;
    case THTMLTag::BOther:
        font.SetColor(FSavedFont.Color());
        F.blinkSkipped = false;
        break;
    case THTMLTag::E:
        if (L.drawing)
            F.errorMark = false;
        break;
    case THTMLTag::Font:
        font.SetName(FSavedFont.Name());
        font.SetSize(FSavedFont.Size());
        if (L.drawing && !O.SelectedMode) {
            font.SetColor(FSavedFont.Color());
            SetBrushColor(C, F.fontBrush);
        }
        break;
    case THTMLTag::HI:
        if (L.drawing) {
            font.SetColor(F.hiFontColor);
            font.SetStyle(F.hiStyle);
            SetBrushColor(C, F.hiBrush);
        }
        break;
    case THTMLTag::I:
        SetStyle(font, TFontStyle::fsItalic, false);
        break;
    case THTMLTag::LI:
        L.eol = true;
        break;
    case THTMLTag::OF:
        F.leftOffset = 0;
        break;
    case THTMLTag::OL:
        if (F.listDepth > 0) {
            --F.listDepth;
            if (L.drawing)
                F.ordered = false;
        } else {
            F.leftOffset = 0;
        }
        if (L.W > 0)
            L.eol = true;
        break;
    case THTMLTag::P:
        L.eol = true;
        if (L.drawing) {
            F.paraBackground = false;
            if (!O.SelectedMode)
                SetBrushColor(C, F.paraBrush);
        }
        break;
    case THTMLTag::R:
        if (FRotated) {
            DeleteObject(FRotated);
            FRotated = nullptr;
        }
        break;
    case THTMLTag::S:
    case THTMLTag::Strike:
        SetStyle(font, TFontStyle::fsStrikeOut, false);
        break;
    case THTMLTag::Sub:
        F.sub = F.sup = false;
        break;
    case THTMLTag::Span:
        SetBrushColor(C, clNone);
        break;
    case THTMLTag::Shad:
        F.shadow = false;
        break;
    case THTMLTag::U:
        SetStyle(font, TFontStyle::fsUnderline, false);
        break;
    case THTMLTag::UL:
        if (F.listDepth > 0)
            --F.listDepth;
        else
            SetStyle(font, TFontStyle::fsUnderline, false);
        if (L.W > 0)
            L.eol = true;
        break;
    case THTMLTag::Z:
        F.hidden = false;
        break;
    default:
        break;
    }
}

void THTMLRenderer::OpenAnchor(TLine& L, const THTMLTagInfo& tag)
{
    TFont& font = *C.Font();
    if (F.linkCounter == O.FocusIndex && L.drawing) {
        FFocus = { L.x, L.rect.Top, 0, 0 };
        FFocusOpen = true;
    }
    const int n = ++F.linkCounter;
    F.inAnchor = true;
    F.anchorRef = HTMLAttribute(tag.Attributes, "HREF", true);
    F.anchorTitle = HTMLAttribute(tag.Attributes, "TITLE", true);
    FSavedFont.SetColor(font.Color());
    if ((!O.HotOnly || O.HotLink == n) && L.drawing) {
        SetStyle(font, TFontStyle::fsUnderline, true);
        if (O.HoverColor != clNone) {
            F.anchorBrush = BrushColorOf(C);
            SetBrushColor(C, O.HoverColor);
        }
        if (O.HoverFontColor != clNone) {
            F.anchorFontColor = font.Color();
            font.SetColor(O.HoverFontColor);
        }
    }
    if (!O.SelectedMode && (O.HoverFontColor == clNone || O.HotLink != n || !O.HotOnly))
        font.SetColor(O.URLColor);
    L.hoverStart = { L.rect.Left + L.a + L.W, L.rect.Top };
}

void THTMLRenderer::CloseAnchor(TLine& L)
{
    TFont& font = *C.Font();
    F.inAnchor = false;
    if ((!O.HotOnly || O.HotLink == F.linkCounter) && L.drawing) {
        SetStyle(font, TFontStyle::fsUnderline, false);
        if (O.HoverColor != clNone)
            SetBrushColor(C, F.anchorBrush);
        if (O.HoverFontColor != clNone)
            font.SetColor(F.anchorFontColor);
    }
    if (!O.SelectedMode)
        font.SetColor(FSavedFont.Color());
    if (L.hit.pending) {
        L.hit.rect.Right = L.rect.Left + L.a + L.W;
        L.hit.rect.Bottom = L.textBottom;
        L.hit.pending = false;
        L.hit.found = true;
    }
    if (F.linkCounter - 1 == O.FocusIndex && FFocusOpen) {
        FFocus.Right = L.x;
        FFocus.Bottom = L.textBottom - q;
        FFocus.Top = FFocus.Bottom - TextHeightGH();
        if (L.drawing)
            DrawFocus(FFocus);
        FFocusOpen = false;
    }
}

void THTMLRenderer::OpenFont(TLine& L, const THTMLTagInfo& tag)
{
    if (!tag.HasClose)
        return;
    TFont& font = *C.Font();
    const std::string& attrs = tag.Attributes;
    F.fontBrush = BrushColorOf(C);
    const std::string face = HTMLAttribute(attrs, "FACE");
    if (!face.empty())
        font.SetName(face);
    if (!O.SelectedMode && L.drawing && HasHTMLAttribute(attrs, " COLOR")) {
        if (!F.inAnchor)
            FSavedFont.SetColor(font.Color());
        const std::string value = HTMLAttribute(attrs, " COLOR");
        if (!value.empty())
            font.SetColor(HTMLColor(value));
    }
    if (!O.SelectedMode && L.drawing) {
        const std::string value = HTMLAttribute(attrs, "BGCOLOR");
        if (!value.empty())
            SetBrushColor(C, HTMLColor(value));
    }
    if (HasHTMLAttribute(attrs, "STYLE")) {
        std::string value = ValueToEnd(attrs, "STYLE");
        if (value.find("FONT-SIZE:") != std::string::npos)
            value.erase(0, 10);
        const size_t pt = value.find("PT");
        if (pt != std::string::npos)
            if (const auto size = TryStrToInt(Trim(value.substr(0, pt))); size && *size > 0)
                font.SetSize(ClampInt(*size, 1, kMaxFontPoints));
    } else if (HasHTMLAttribute(attrs, "SIZE")) {
        if (const auto n = LeadingInt(ValueToEnd(attrs, "SIZE"))) {
            static constexpr int kSteps[] = { 0, 1, 2, 4, 6, 8 };
            const long long points = (*n >= 1 && *n <= 5) ? FSavedFont.Size() + kSteps[*n] : *n;
            if (points > 0)
                font.SetSize(ClampInt(points, 1, kMaxFontPoints));
        }
    }
}

void THTMLRenderer::OpenParagraph(TLine& L, const THTMLTagInfo& tag)
{
    if (!tag.HasClose)
        return;
    const std::string& attrs = tag.Attributes;
    const std::string align = HTMLAttribute(attrs, "ALIGN");
    if (align.find("RIGHT") != std::string::npos)
        F.align = 1;
    if (align.find("LEFT") != std::string::npos)
        F.align = 0;
    if (align.find("CENTER") != std::string::npos)
        F.align = 2;
    if (HasHTMLAttribute(attrs, "INDENT"))
        if (const auto indent = TryStrToInt(HTMLAttribute(attrs, "INDENT")))
            F.indent = ClampInt(*indent, -kMaxOffset, kMaxOffset);
    const std::string floating = HTMLAttribute(attrs, "FLOAT");
    if (floating == "LEFT" || floating == "RIGHT") {
        F.floatMode = floating == "LEFT" ? 1 : 2;
        F.floatReturn = { L.rect.Left, L.rect.Top };
    }
    const std::string bg = HTMLAttribute(attrs, "BGCOLOR");
    if (bg.empty() || O.SelectedMode || !L.drawing)
        return;
    const TColor color = HTMLColor(bg);
    const std::string to = HTMLAttribute(attrs, "BGCOLORTO");
    F.paraBackground = true;
    if (to.empty()) {
        F.paraBrush = BrushColorOf(C);
        SetBrushColor(C, color);
        C.Pen()->SetColor(color);
        C.Rectangle(FRect.Left, L.rect.Top, FRect.Right, L.textBottom);
    } else {
        FillGradient(C, color, HTMLColor(to), true, { FRect.Left, L.rect.Top, FRect.Right, L.textBottom + 2 },
            64, clNone);
        SetBrushColor(C, clNone);
    }
}

void THTMLRenderer::ListItem(TLine& L, const THTMLTagInfo& tag)
{
    L.W += F.listDepth * kListIndent;
    if (L.liSeen) {
        L.stop = true;
        return;
    }
    L.liSeen = true;
    L.x += F.listDepth * kListIndent - kListIndent;
    if (L.drawing && !F.hidden) {
        const std::string type = HTMLAttribute(tag.Attributes, "TYPE");
        const std::string colorValue = HTMLAttribute(tag.Attributes, "COLOR");
        if (!type.empty()) {
            const TColor color = HTMLColor(colorValue);
            const TColor brush = BrushColorOf(C);
            C.Pen()->SetColor(color);
            SetBrushColor(C, color);
            if (type == "SQUARE")
                C.Rectangle(L.x, L.rect.Top + 2, L.x + 8, L.rect.Top + 10);
            else if (type == "CIRCLE")
                C.Ellipse(L.x, L.rect.Top + 2, L.x + 8, L.rect.Top + 10);
            SetBrushColor(C, brush);
            C.Brush()->SetStyle(TBrushStyle::bsClear);
        } else {
            TFont& font = *C.Font();
            const TColor color = font.Color();
            if (!colorValue.empty())
                font.SetColor(HTMLColor(colorValue));
            std::string bullet;
            if (F.ordered) {
                bullet = IntToStr(F.olCounter++) + ". ";
            } else {
                // The bullet of the symbol font, written as its Unicode character in the text font.
                bullet = (F.listDepth % 2 == 1) ? "\u2022" : "o";
            }
            TRect br { L.x, L.rect.Top, L.rect.Right, L.textBottom - q };
            DrawTextEx(C, bullet, br, DrawFlags() | DT_NOPREFIX);
            if (F.ordered)
                L.x += C.TextWidth(bullet) - kListIndent;
            font.SetColor(color);
        }
    }
    L.x += kListIndent;
}

TGraphic* THTMLRenderer::FindPicture(const std::string& src)
{
    if (src.find("://") != std::string::npos) {
        if (!O.ImageCache)
            return nullptr;
        TDizHTMLPicture* picture = O.ImageCache->FindPicture(src);
        if (!picture) {
            picture = O.ImageCache->AddPicture();
            picture->SetAsynch(false);
            picture->LoadFromURL(src);
        }
        return picture;
    }
    if (src.find(':') == std::string::npos && O.Container)
        return O.Container->FindPicture(src);
    return nullptr;
}

void THTMLRenderer::DrawPictureOnce(TLine& L, const std::string& src, int x, int y)
{
    if (StartsNoCase(src, "IDX:")) {
        const auto index = TryStrToInt(src.substr(4));
        if (O.Images && index && *index >= 0 && *index < O.Images->Count())
            O.Images->Draw(C, x, y, static_cast<int>(*index));
        return;
    }
    const bool large = StartsNoCase(src, "LSYS:");
    const std::string path = src.substr(5);
    const auto index = TryStrToInt(path);
    const int icon = index ? static_cast<int>(*index) : (path.empty() ? -1 : ShellIconIndex(path));
    SystemImageList(large).Draw(C, x, y, icon);
}

void THTMLRenderer::TilePicture(TGraphic* picture, bool fromRight)
{
    const int w = picture->Width(), h = picture->Height();
    if (w <= 0 || h <= 0)
        return;
    TCanvasClip scope(C, FRect);
    const TRect area = fromRight ? TRect { FRect.Right - w, FRect.Top, FRect.Right, FRect.Bottom } : FRect;
    if (auto* html = dynamic_cast<TDizHTMLPicture*>(picture)) {
        // Decoded once and laid down as a tiled texture from the area's corner, rather than
        // decoded again for every tile.
        bool streamed = false;
        const std::unique_ptr<TGPImage> image = DecodeImageBytes(html->Data(), streamed);
        if (!image || image->GetLastStatus() != Status::Ok)
            return;
        TGPTextureBrush brush(image.get(), WrapMode::WrapModeTile);
        brush.TranslateTransform(static_cast<float>(area.Left), static_cast<float>(area.Top));
        TGPGraphics graphics(C.Handle());
        graphics.FillRectangle(&brush, static_cast<float>(area.Left), static_cast<float>(area.Top),
            static_cast<float>(area.Width()), static_cast<float>(area.Height()));
        return;
    }
    // Any other picture tile by tile, over the part of the area the canvas shows.
    const TRect clip = C.ClipRect();
    const TRect visible { std::max(area.Left, clip.Left), std::max(area.Top, clip.Top),
        std::min(area.Right, clip.Right), std::min(area.Bottom, clip.Bottom) };
    if (visible.IsEmpty())
        return;
    const long long firstRow = (static_cast<long long>(visible.Top) - area.Top) / h;
    const long long firstColumn = (static_cast<long long>(visible.Left) - area.Left) / w;
    for (long long y = area.Top + firstRow * h; y < visible.Bottom; y += h)
        for (long long x = area.Left + firstColumn * w; x < visible.Right; x += w)
            C.Draw(static_cast<int>(x), static_cast<int>(y), picture);
}

void THTMLRenderer::Body(TLine& L, const THTMLTagInfo& tag)
{
    const std::string& attrs = tag.Attributes;
    const std::string bg = HTMLAttribute(attrs, "BGCOLOR");
    if (!bg.empty()) {
        const TColor color = HTMLColor(bg);
        const std::string to = HTMLAttribute(attrs, "BGCOLORTO");
        if (to.empty()) {
            const TColor pen = C.Pen()->Color();
            SetBrushColor(C, color);
            C.Pen()->SetColor(color);
            C.Rectangle(FRect.Left - 2, FRect.Top, FRect.Right, FRect.Bottom);
            C.Pen()->SetColor(pen);
        } else {
            const std::string dir = HTMLAttribute(attrs, "DIR");
            FillGradient(C, color, HTMLColor(to), dir.empty() || dir == "H", FRect, 64, clNone);
            SetBrushColor(C, clNone);
        }
    }
    for (const char* name : { "BACKGROUND", "BGTOPLEFT", "BGTOPRIGHT" }) {
        const std::string src = HTMLAttribute(attrs, name, true);
        if (src.empty())
            continue;
        if (StartsNoCase(src, "IDX:") || StartsNoCase(src, "SSYS:") || StartsNoCase(src, "LSYS:")) {
            DrawPictureOnce(L, src, L.x, L.rect.Top);
            continue;
        }
        TGraphic* picture = FindPicture(src);
        if (picture && !picture->Empty())
            TilePicture(picture, std::string_view(name) == "BGTOPRIGHT");
    }
}

// Where a picture of an IMG tag goes and how much room it takes.
struct TImagePlace {
    TRect at; // left and top of the picture
    int drawnTop = 0; // where it shows, for the hit test
    int lw = 0, lh = 0; // room in the line
    int pw = 0, ph = 0; // drawn size
    int th = 0; // text height of the line's font
    int valign = 0; // 0 bottom, 1 middle, 2 top
    int floatKind = 0; // 0 none, 1 left, 2 right
    int width = 0, height = 0;
    // How far a picture lower than the text moves down.
    int Drop(int h) const { return h < th ? (valign == 0 ? th - h : valign == 1 ? (th - h) / 2 : 0) : 0; }
};

void THTMLRenderer::DrawListImage(TCustomImageList& list, int index, int x, int y)
{
    if (!O.PrintMode) {
        list.Draw(C, x, y, index);
        return;
    }
    // Printing: through a bitmap stretched by the print scale.
    TBitmap bitmap;
    if (list.GetBitmap(index, bitmap))
        C.StretchDraw({ x, y, x + static_cast<int>(Round(bitmap.Width() * O.PrintScale)),
                          y + static_cast<int>(Round(bitmap.Height() * O.PrintScale)) },
            &bitmap);
}

bool THTMLRenderer::PlaceListImage(TLine& L, const std::string& src, TImagePlace& p)
{
    const auto index = TryStrToInt(src.substr(4));
    if (!O.Images || !index || *index < 0 || *index >= O.Images->Count())
        return false;
    p.lw = p.pw = MulDiv(O.Images->Width(), TFont::PixelsPerInch, 96);
    p.lh = p.ph = MulDiv(O.Images->Height(), TFont::PixelsPerInch, 96);
    p.at.Top += p.Drop(O.Images->Height());
    p.drawnTop = p.at.Top;
    if (L.drawing)
        DrawListImage(*O.Images, static_cast<int>(*index), p.at.Left, p.at.Top);
    return true;
}

bool THTMLRenderer::PlaceShellIcon(TLine& L, const std::string& src, TImagePlace& p)
{
    TCustomImageList& list = SystemImageList(StartsNoCase(src, "LSYS:"));
    const std::string path = src.substr(5);
    const auto number = TryStrToInt(path);
    const int icon = number ? static_cast<int>(*number) : (path.empty() ? -1 : ShellIconIndex(path));
    p.lw = p.pw = list.Width();
    p.lh = p.ph = list.Height();
    if (L.drawing)
        DrawListImage(list, icon, p.at.Left, p.at.Top);
    return true;
}

bool THTMLRenderer::PlacePicture(TLine& L, const std::string& src, TImagePlace& p)
{
    TGraphic* picture = FindPicture(src);
    if (!picture || picture->Empty() || picture->Width() <= 0 || picture->Height() <= 0)
        return false;
    auto* html = dynamic_cast<TDizHTMLPicture*>(picture);
    const int w0 = picture->Width(), h0 = picture->Height();
    p.pw = p.width > 0 ? p.width : w0;
    p.ph = p.height > 0 ? p.height : h0;
    if (p.width > 0 && p.height <= 0)
        p.ph = ClampInt(Round(static_cast<double>(h0) * p.width / w0), 0, kMaxPictureSide);
    else if (p.height > 0 && p.width <= 0)
        p.pw = ClampInt(Round(static_cast<double>(w0) * p.height / h0), 0, kMaxPictureSide);
    if (p.floatKind == 2)
        p.at.Left = L.rect.Right - p.pw;
    const bool sized = p.width > 0 || p.height > 0;
    const int offset = sized ? 0 : p.Drop(h0);
    p.drawnTop = p.at.Top + offset;
    if (L.drawing && sized) {
        if (html)
            html->SetStretch(true);
        C.StretchDraw({ p.at.Left, p.at.Top, p.at.Left + p.pw, p.at.Top + p.ph }, picture);
    } else if (L.drawing && html && html->FrameCount() > 1) {
        // The frame's area is cleared with the starting brush, then the frame sits at its place.
        const TColor brush = BrushColorOf(C);
        SetBrushColor(C, FStartBrush);
        C.Pen()->SetColor(FStartBrush);
        C.Rectangle(p.at.Left, p.at.Top, p.at.Left + html->MaxWidth(), p.at.Top + html->MaxHeight());
        SetBrushColor(C, brush);
        html->DrawFrame(C, p.at.Left + html->FrameXPos(), p.at.Top + html->FrameYPos() + offset);
    } else if (L.drawing) {
        C.Draw(p.at.Left, p.at.Top + offset, picture);
    }
    if (sized) {
        p.lw = MulDiv(p.pw, TFont::PixelsPerInch, 96);
        p.lh = MulDiv(p.ph, TFont::PixelsPerInch, 96);
    } else {
        p.lw = html ? html->MaxWidth() : w0;
        p.lh = html ? html->MaxHeight() : h0;
    }
    return true;
}

void THTMLRenderer::Image(TLine& L, const THTMLTagInfo& tag)
{
    const std::string& attrs = tag.Attributes;
    TImagePlace p;
    p.th = TextHeightGH();
    const std::string alignValue = HTMLAttribute(attrs, "ALIGN");
    p.valign = alignValue == "MIDDLE" ? 1 : alignValue == "TOP" ? 2 : 0;
    const std::string floating = HTMLAttribute(attrs, "FLOAT");
    p.floatKind = floating == "LEFT" ? 1 : floating == "RIGHT" ? 2 : 0;
    p.width = IntAttribute(attrs, "WIDTH");
    p.height = IntAttribute(attrs, "HEIGHT");
    p.at = { p.floatKind == 1 ? FRect.Left : L.x, L.rect.Top, 0, 0 };
    p.drawnTop = p.at.Top;
    const std::string src = HTMLAttribute(attrs, "SRC", true);
    bool placed;
    if (StartsNoCase(src, "IDX:"))
        placed = PlaceListImage(L, src, p);
    else if (StartsNoCase(src, "SSYS:") || StartsNoCase(src, "LSYS:"))
        placed = PlaceShellIcon(L, src, p);
    else
        placed = PlacePicture(L, src, p);
    if (!placed || (p.lw <= 0 && p.lh <= 0))
        return;

    // Hit where the picture is drawn: measuring passes place it after the runs measured so far.
    const int imageLeft = p.floatKind != 0 ? p.at.Left : L.drawing ? L.x : L.rect.Left + L.a + L.W;
    if (L.imageHitTest && F.inAnchor && O.HitX > imageLeft && O.HitX < imageLeft + p.lw && O.HitY > p.drawnTop
        && O.HitY < p.drawnTop + p.lh) {
        L.imageHit = true;
        L.hit = THit { false, true, F.anchorRef, F.anchorTitle, F.linkCounter,
            { imageLeft, p.drawnTop, imageLeft + p.lw, p.drawnTop + p.lh } };
    }
    const int lineWidth = L.rect.Right - L.rect.Left;
    if (L.first && L.W + p.lw > lineWidth && p.lw < lineWidth) {
        L.stop = true;
        return;
    }
    L.W += p.lw + 2;
    L.x += p.lw + 2;
    L.H = std::max(L.H, p.lh);
    PlaceTextBesideImage(L, attrs, p);
}

void THTMLRenderer::PlaceTextBesideImage(TLine& L, const std::string& attrs, const TImagePlace& p)
{
    const int th2 = TextHeightGH();
    const std::string upper = UpperCase(attrs);
    if (HasHTMLAttribute(attrs, "ALIGN") && upper.find("\"TOP") != std::string::npos)
        q = L.H > th2 ? L.H - th2 : 0;
    else if (HasHTMLAttribute(attrs, "ALIGN") && upper.find("\"MIDDLE") != std::string::npos)
        q = L.H > th2 ? (L.H - th2) / 2 : 0;
    if (upper.find("WRAP") != std::string::npos) {
        L.H = th2;
        q = 0;
    }
    if (p.floatKind == 0)
        return;
    // Floats take the text height in the second pass whether it draws or measures, so measuring
    // and drawing lay the text out alike.
    q = p.floatKind == 1 || L.H > th2 ? L.H - th2 : 0;
    F.floatSet = true;
    if (p.floatKind == 1)
        F.floatLeftW = p.pw + 2;
    else
        F.floatRightW = p.pw + 2;
    F.floatBottom = L.rect.Top + p.ph;
    if (!L.first)
        L.H = th2;
    if (p.floatKind == 2)
        L.W = FRect.Right;
}

} // namespace

bool RenderHTML(TCanvas& Canvas, const std::string& Text, const TRect& Rect,
    const THTMLRenderOptions& Options, THTMLRenderResult& Result)
{
    THTMLRenderer renderer(Canvas, Rect, Options, Result);
    return renderer.Run(Text);
}

void FillGradient(
    TCanvas& Canvas, TColor C1, TColor C2, bool Horizontal, const TRect& R, int Count, TColor FrameColor)
{
    if (Count <= 0)
        Count = 1;
    const auto a = static_cast<COLORREF>(ColorToRGB(C1)), b = static_cast<COLORREF>(ColorToRGB(C2));
    const int extent = Horizontal ? R.Width() : R.Height();
    const double step = static_cast<double>(extent) / Count;
    const long long origin = Horizontal ? R.Left : R.Top;
    const long long limit = Horizontal ? R.Right : R.Bottom;
    for (int n = 0; n < Count; ++n) {
        auto channel = [&](int from, int to) {
            return from + static_cast<int>(Round(static_cast<double>(n) * (to - from) / Count));
        };
        const TColor color = static_cast<TColor>(RGB(channel(GetRValue(a), GetRValue(b)),
            channel(GetGValue(a), GetGValue(b)), channel(GetBValue(a), GetBValue(b))));
        Canvas.Pen()->SetColor(color);
        SetBrushColor(Canvas, color);
        // Offsets stay full-width integers, so wide rectangles get every band where it belongs.
        const long long start = origin + Round(n * step);
        const long long end = std::min(start + static_cast<long long>(std::trunc(step)) + 1, limit);
        if (start >= end)
            continue;
        if (Horizontal)
            Canvas.Rectangle(static_cast<int>(start), R.Top, static_cast<int>(end), R.Bottom);
        else
            Canvas.Rectangle(R.Left, static_cast<int>(start), R.Right, static_cast<int>(end));
    }
    if (FrameColor != clNone) {
        Canvas.Pen()->SetColor(FrameColor);
        Canvas.Brush()->SetStyle(TBrushStyle::bsClear);
        Canvas.Rectangle(R);
    }
}
