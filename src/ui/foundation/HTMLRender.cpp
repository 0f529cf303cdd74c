/*
 * Lays a mark-up string out on a canvas line by line and paints, measures or hit-tests it on the
 * way. Run prepares the text and calls LayOutLine until nothing is left. LayOutLine runs Pass once
 * to find where the line ends and, unless FirstPassOnly is set, again over the same mark-up at its
 * aligned place. Each pass resumes from its own carry of font, brush and format, because the first
 * has already changed the canvas when the second starts. The heights s and r and the lift q are
 * shared by both passes of a line.
 */
#include "ui/foundation/HTMLRenderer.h"

#include "platform/canvas/CanvasText.h"
#include "platform/classes/SysUtils.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

using namespace plat;

namespace htmlrender {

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
    // Tabs and line ends go too. The cast keeps bytes from 0x80 up, as in UTF-8 text, from
    // counting as negative and being cut off.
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
    // The result is upper-cased and keeps the closing quote and what follows it: SIZE looked up in
    // size="12" face="x" returns 12" FACE="X". The caller has to stop at the quote itself.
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
    // Text starts without a background of its own. FStartBrush keeps the earlier colour, which
    // DrawRun compares with blink text and PlacePicture clears frames with.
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

// Lets a pass go on where the same pass left off on the line before. A LoadCarry needs its
// StoreCarry before the other carry is loaded, or the changes made in between are lost.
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
    // Clearing the list, or letting it grow, invalidates references handed out earlier, so callers
    // read the field they need at once instead of keeping the reference.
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
        if (O.BiDiMode == TBiDiMode::bdRightToLeft) {
            if (FFlags & DT_RIGHT)
                FFlags &= ~DT_RIGHT;
            else if (!(FFlags & DT_CENTER))
                FFlags |= DT_RIGHT;
        }
        if (O.BiDiMode != TBiDiMode::bdLeftToRight)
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
    // LayOutLine shortens rest on each call, if need be by one character, so the loop ends. The
    // rectangle running is the space for the next line and a its left offset.
    while (!rest.empty())
        LayOutLine(rest, running, a);
    if (R.ExtentY == 0)
        R.ExtentY = TextHeightGH();
    return FResult;
}

void THTMLRenderer::LayOutLine(std::string_view& rest, TRect& running, int& a)
{
    LoadCarry(FMeasure);
    const TFloatSide floatModeAtStart = F.floatMode;
    // s and r grow in the first pass and stay for the second, which therefore knows the room for
    // sub- and superscript before it draws the first run.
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
    if (F.align == TParaAlign::Right && pos.Right - L1.W > pos.Left)
        pos.Left = pos.Right - L1.W;
    else if (F.align == TParaAlign::Center && pos.Right - pos.Left - L1.W > 0)
        pos.Left += (pos.Right - pos.Left - L1.W) / 2;
    pos.Left += F.indent;
    pos.Bottom = pos.Top + H + s + r;

    if (!O.FirstPassOnly) {
        // The first pass has left the canvas in the format of the line's end, so the second goes
        // back to the format its own previous line ended with.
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
        // Both passes of the next line must see the same floats, or the words measured would not
        // match the space they are drawn in.
        FMeasure.fmt.floatSet = F.floatSet;
        FMeasure.fmt.floatLeftW = F.floatLeftW;
        FMeasure.fmt.floatRightW = F.floatRightW;
        FMeasure.fmt.floatBottom = F.floatBottom;

        const int gh = TextHeightGH();
        // Text is hit within its own height above the lift q: with Bottom 40, q 0 and gh 16, that
        // is HitY from 25 to 39.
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

    if (F.floatMode != TFloatSide::None && F.floatMode != floatModeAtStart) {
        // The layout returns to the saved point instead of moving down, so this line adds nothing
        // to ExtentY.
        const TPoint back = F.floatReturn;
        running.Left = back.X;
        running.Top = back.Y;
        ForEveryFormat([](TFormat& f) { f.floatMode = TFloatSide::None; });
    } else {
        running.Top += H + s + r;
        R.ExtentY += H + s + r;
    }
    // Stops when a line of the starting height no longer fits: with Bottom 100 and h0 16, a Top of
    // 84 still gets a line and 85 does not. FirstPassOnly goes on regardless and measures the text
    // to its end.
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
        // A tag that stops the line stays in text and out of L.M, so it opens the next line. Image
        // does this with a picture that does not fit.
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
    // A run ends at the next tag or just after the next blank, whichever comes first: "one two"
    // before a tag gives "one " and then "two". Without word wrap, blanks do not cut.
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
        // EndLine takes this blank off the width, so that it does not shift a right-aligned or
        // centred line.
        L.trailing = (run.size() == n && !run.empty() && run.back() == ' ') ? Measures().blank : 0;
    } else {
        L.eol = true;
        L.W -= L.w;
    }
}

void THTMLRenderer::DrawRun(TLine& L, const std::string& run)
{
    // With Top 0, H 16 and both s and r 4, the line's Bottom is 24: plain text ends at 20,
    // superscript at 16 and subscript at 24, each less the lift q.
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
    // d keeps the full width for the drawing, because the measuring call below shrinks tr to the
    // run. The extra 2 pixels leave room for the slant of an italic.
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
    // Right-to-left text fills the line from the right, so the right edge moves in instead of x
    // moving on.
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
            // The right and bottom edges are not known yet; a hit still pending at the end of the
            // line gets them from EndLine.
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
    // The phase follows the position, not the run, so the marks of neighbouring runs join: points
    // at multiples of 4 lie low. A left of 7 starts at 6, high, and goes on to 8, low.
    int down = (((x0 % 4) + 4) % 4 == 0) ? 2 : 0;
    C.MoveTo(x0, y + down);
    for (int x = x0 + 2; x <= right; x += 2) {
        down = 2 - down;
        C.LineTo(x, y + down);
    }
}
} // namespace htmlrender

using namespace htmlrender;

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
            // Band n takes n/Count of the way, so C2 itself is not reached: 0 to 100 in 4 bands
            // gives 0, 25, 50 and 75.
            return from + static_cast<int>(Round(static_cast<double>(n) * (to - from) / Count));
        };
        const TColor color = static_cast<TColor>(RGB(channel(GetRValue(a), GetRValue(b)),
            channel(GetGValue(a), GetGValue(b)), channel(GetBValue(a), GetBValue(b))));
        Canvas.Pen()->SetColor(color);
        SetBrushColor(Canvas, color);
        // Offsets stay full-width integers, so wide rectangles get every band where it belongs.
        const long long start = origin + Round(n * step);
        // One pixel more than the whole part of step, so that rounding leaves no gap; the next
        // band paints over the excess. For 10 pixels in 4 bands, step is 2.5 and the first band
        // runs from 0 to 3.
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
