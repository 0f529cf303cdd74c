/*
 * Draws a level-coloured progress gauge in two stages: a layout step turns a settings snapshot
 * into rectangles, and a drawing step paints them in a fixed order. The control keeps range,
 * position and marquee state; Paint takes a fresh snapshot from Settings and draws it through an
 * off-screen bitmap. The marquee timer moves FInfinitePos and repaints, and the layout then masks
 * a full bar down to a small window. The text comes from a printf-like formatter that parses the
 * user's pattern itself.
 */
#include "ui/controls/DizProgressBar.h"

#include "ui/controls/GlowDrawing.h"
#include "ui/controls/ProgressDrawing.h"

#include "platform/canvas/Bitmap.h"
#include "platform/classes/SysUtils.h"

#include <algorithm>
#include <cctype>

using namespace plat;

namespace {

// Filled in behind a rounded bar and made transparent by Paint, so the parent shows through at the
// corners. A level or background colour equal to this value would turn see-through as well when
// Rounded is on.
constexpr TColor kTransparentKey = 0xFF00FF;

// Rectangles that do not overlap give one with crossed edges, so the caller has to test the result
// for emptiness.
TRect Intersect(const TRect& a, const TRect& b)
{
    return Rect(std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
        std::min(a.Bottom, b.Bottom));
}

struct LevelPair {
    TColor color;
    TColor colorTo;
};

// Level 3 is the finished state and doubles as the fallback for an unlisted number.
LevelPair Level(const TGaugeSettings& s, int level)
{
    switch (level) {
    case 0:
        return { s.Level0Color, s.Level0ColorTo };
    case 1:
        return { s.Level1Color, s.Level1ColorTo };
    case 2:
        return { s.Level2Color, s.Level2ColorTo };
    default:
        return { s.Level3Color, s.Level3ColorTo };
    }
}

// The level background zones, laid end to end from the start of the bar.
void LayoutZones(TGaugeLayout& out, const TRect& R, const TGaugeSettings& s, int e, int l1, int l2)
{
    if (s.Level0BkColor == clNone && s.Level1BkColor == clNone && s.Level2BkColor == clNone)
        return;
    // The last zone takes what the first two leave, so the rounded lengths still add up to e. With
    // e = 126 and thresholds 70 and 90, b0 is 88, b1 is 25 and b2 is 13.
    const int b0 = RoundToInt(l1 / 100.0 * e);
    const int b1 = RoundToInt(e * ((l2 - l1) / 100.0));
    const int b2 = RoundToInt(double(e) - b0 - b1);
    TRect z[3];
    if (s.Orientation == TGaugeOrientation::goHorizontal) {
        z[0] = Rect(R.Left + 2, R.Top + 1, R.Left + b0, R.Bottom - 1);
        z[1] = Rect(z[0].Right, R.Top + 1, z[0].Right + b1, R.Bottom - 1);
        z[2] = Rect(z[1].Right, R.Top + 1, z[1].Right + b2, R.Bottom - 1);
    } else {
        // A vertical bar fills upward, so zone 0 lies at the bottom and each next zone is placed
        // above the one before.
        z[0] = Rect(R.Left + 1, R.Bottom - b0 + 1, R.Right - 1, R.Bottom - 2);
        z[1] = Rect(R.Left + 1, z[0].Top - b1, R.Right - 1, z[0].Top);
        z[2] = Rect(R.Left + 1, z[1].Top - b2 - 1, R.Right - 1, z[1].Top - 1);
    }
    const TColor colors[3] = { s.Level0BkColor, s.Level1BkColor, s.Level2BkColor };
    // Zones stay inside the frame: in marquee mode zone 0 would otherwise reach over it.
    const TRect inside = Rect(R.Left + 1, R.Top + 1, R.Right - 1, R.Bottom - 1);
    for (int i = 0; i < 3; ++i) {
        const TRect r = Intersect(z[i], inside);
        if (colors[i] != clNone && !r.IsEmpty())
            out.Zones.push_back({ r, colors[i] });
    }
}

// Splits the lit length at the thresholds and gives each part its own colour pair. With e = 126, p
// = 80 and thresholds 70 and 90, part 0 is 88 pixels and part 1 is 13, and the function stops
// before part 2. The level 3 colours have no role here, even at 100 percent.
void LayoutStacked(TGaugeLayout& out, const TRect& R, const TGaugeSettings& s, int e, int p, int l1, int l2)
{
    const bool horizontal = s.Orientation == TGaugeOrientation::goHorizontal;
    const int m0 = RoundToInt(std::min(p, l1) / 100.0 * e);
    const TRect part0 = horizontal ? Rect(R.Left + 1, R.Top + 1, R.Left + 1 + m0, R.Bottom - 1)
                                   : Rect(R.Left + 1, R.Bottom - m0 + 1, R.Right - 1, R.Bottom - 2);
    out.Pieces.push_back({ part0, s.Level0Color, s.Level0ColorTo });
    // The test is strict: at p = 70 with thresholds 70 and 90, part 1 is still added, with zero
    // length.
    if (p < l1)
        return;
    const int m1 = RoundToInt((std::min(p, l2) - l1) / 100.0 * e);
    const TRect part1 = horizontal ? Rect(part0.Right, R.Top + 1, part0.Right + m1, R.Bottom - 1)
                                   : Rect(R.Left + 1, part0.Top - m1, R.Right - 1, part0.Top);
    out.Pieces.push_back({ part1, s.Level1Color, s.Level1ColorTo });
    if (p < l2)
        return;
    // At 100 percent the last part takes the remainder, so rounding in the earlier parts cannot
    // leave the bar a pixel short or long.
    const int m2 = p == 100 ? RoundToInt(double(e) - m0 - m1) : RoundToInt((p - l2) / 100.0 * e);
    const TRect part2 = horizontal ? Rect(part1.Right, R.Top + 1, part1.Right + m2, R.Bottom - 1)
                                   : Rect(R.Left + 1, part1.Top - m2 - 1, R.Right - 1, part1.Top - 1);
    out.Pieces.push_back({ part2, s.Level2Color, s.Level2ColorTo });
}

// Blocks are 7 pixels long with a gap of 2, so each takes 9 pixels of the lit length n. With e =
// 126 and p = 55, n is 69: seven full blocks and a remainder of 6, drawn as a 4-pixel stub after
// the gap.
void LayoutBlocks(TGaugeLayout& out, const TRect& R, const TGaugeSettings& s, int e, int p, LevelPair pair)
{
    const bool horizontal = s.Orientation == TGaugeOrientation::goHorizontal;
    const int n = RoundToInt(double(p) * e / 100.0);
    // Up to 9 pixels there is at most one block, n - 1 long; a length of 0 or 1 draws nothing.
    if (n <= 9) {
        if (n > 1)
            out.Pieces.push_back(
                { horizontal ? Rect(R.Left + 2, R.Top + 2, R.Left + 2 + n - 1, R.Bottom - 2)
                             : Rect(R.Left + 2, R.Bottom - 2 - (n - 1), R.Right - 2, R.Bottom - 2),
                    pair.color, pair.colorTo });
        return;
    }
    TRect block = horizontal ? Rect(R.Left + 2, R.Top + 2, R.Left + 9, R.Bottom - 2)
                             : Rect(R.Left + 2, R.Bottom - 9, R.Right - 2, R.Bottom - 2);
    for (int i = 0; i < n / 9; ++i) {
        // Later blocks are set from the edge of the one before. The variable outlives the loop
        // because the stub below is placed from the last block.
        if (i > 0)
            block = horizontal ? Rect(block.Right + 2, R.Top + 2, block.Right + 9, R.Bottom - 2)
                               : Rect(R.Left + 2, block.Top - 9, R.Right - 2, block.Top - 2);
        out.Pieces.push_back({ block, pair.color, pair.colorTo });
    }
    const int r = n % 9;
    if (r > 1)
        out.Pieces.push_back(
            { horizontal ? Rect(block.Right + 2, R.Top + 2, block.Right + r, R.Bottom - 2)
                         : Rect(R.Left + 2, std::max(block.Top - r, R.Top + 2), R.Right - 2, block.Top - 2),
                pair.color, pair.colorTo });
}

// The pieces already fill the whole bar, so the window is made by covering both ends. For a bar
// 128 wide at InfinitePos 50, c is 62; the masks span 2 to 52 and 74 to 126, and 22 pixels stay
// lit. The max and min keep the masks inside the bar, so near either end one mask shrinks to
// nothing and the window is cut short.
void LayoutMarquee(TGaugeLayout& out, const TRect& R, const TGaugeSettings& s)
{
    if (s.Orientation == TGaugeOrientation::goHorizontal) {
        // A bar of 4 pixels or fewer has no room for travel, so c stays 0.
        const int c = R.Right - R.Left > 4 ? RoundToInt(s.InfinitePos / 100.0 * (R.Right - R.Left - 4)) : 0;
        out.Masks.push_back(
            Rect(R.Left + 2, R.Top + 1, std::max(R.Left + 2 + c - 12, R.Left + 2), R.Bottom - 1));
        out.Masks.push_back(
            Rect(std::min(R.Left + c + 12, R.Right - 2), R.Top + 2, R.Right - 2, R.Bottom - 2));
    } else {
        const int c = R.Bottom - R.Top > 4 ? RoundToInt(s.InfinitePos / 100.0 * (R.Bottom - R.Top - 4)) : 0;
        out.Masks.push_back(Rect(R.Left + 2, R.Top + 2, R.Right - 2, std::max(R.Top + c - 10, R.Top + 2)));
        out.Masks.push_back(
            Rect(R.Left + 2, std::min(R.Top + c + 12, R.Bottom - 2), R.Right - 2, R.Bottom - 2));
    }
}

// Paints one piece: two gradient halves across the bar, or one solid colour.
void FillPiece(TCanvas& canvas, const TGaugePiece& piece, const TGaugeSettings& s)
{
    if (!s.ShowGradient) {
        FillWith(canvas, piece.Color, piece.R);
        return;
    }
    // The halves mirror each other, with ColorTo at the outer edges and Color along the middle.
    // The split runs along the bar's length, so neighbouring pieces have their bands at the same
    // height; an odd pixel goes to the second half.
    const TRect& r = piece.R;
    if (s.Orientation == TGaugeOrientation::goHorizontal) {
        const int mid = r.Top + (r.Bottom - r.Top) / 2;
        DrawGaugeGradient(
            canvas, piece.ColorTo, piece.Color, s.Steps, Rect(r.Left, r.Top, r.Right, mid), false);
        DrawGaugeGradient(
            canvas, piece.Color, piece.ColorTo, s.Steps, Rect(r.Left, mid, r.Right, r.Bottom), false);
    } else {
        const int mid = r.Left + (r.Right - r.Left) / 2;
        DrawGaugeGradient(
            canvas, piece.ColorTo, piece.Color, s.Steps, Rect(r.Left, r.Top, mid, r.Bottom), true);
        DrawGaugeGradient(
            canvas, piece.Color, piece.ColorTo, s.Steps, Rect(mid, r.Top, r.Right, r.Bottom), true);
    }
}

void DrawGaugeText(TCanvas& canvas, const TRect& R, const TGaugeSettings& s)
{
    // A clear brush keeps TextOut from painting a box behind the text over the bar.
    canvas.Brush()->SetStyle(TBrushStyle::bsClear);
    if (s.Font)
        canvas.SetFont(*s.Font);
    const std::string text = GaugeText(s);
    const int tw = canvas.TextWidth(text);
    const int th = canvas.TextHeight(text);
    if (s.Orientation == TGaugeOrientation::goHorizontal) {
        canvas.TextOut(
            R.Left + (R.Right - R.Left) / 2 - tw / 2, R.Top + (R.Bottom - R.Top) / 2 - th / 2, text);
        return;
    }
    canvas.Font()->SetOrientation(900); // reading upward
    // Rotated text starts at its lower end, so the origin lies half the text width below the
    // centre and half the text height to its left.
    canvas.TextOut(R.Left + (R.Right - R.Left) / 2 - th / 2, R.Top + (R.Bottom - R.Top) / 2 + tw / 2, text);
    // Put back so that later text on this canvas is not turned.
    canvas.Font()->SetOrientation(0);
}

// One integer conversion of a user's pattern, or nothing when the text at i is not one.
struct Conversion {
    size_t end = 0; // index after the conversion
    // In the index, width and precision -1 stands for not given, since 0 is a real value for an
    // index or a precision.
    int argIndex = -1;
    std::string flags;
    int width = -1;
    int precision = -1;
    char type = 0;
};

// Reads the conversion that starts at the percent sign f[i], in the order index, flags, width,
// precision, type. On false the caller must ignore c, which may be partly filled; end is set only
// on success.
bool ParseConversion(const std::string& f, size_t i, Conversion& c)
{
    size_t j = i + 1;
    // Moves j past a run of digits; with none, value becomes -1 and the read still succeeds.
    // Reading stops once v reaches 1000, so 9999 passes, but a further digit, as in 12345, fails
    // long before v could overflow.
    auto digits = [&](int& value) {
        const size_t start = j;
        long long v = 0;
        while (j < f.size() && std::isdigit(static_cast<unsigned char>(f[j])) && v < 1000)
            v = v * 10 + (f[j++] - '0');
        if (j < f.size() && std::isdigit(static_cast<unsigned char>(f[j])))
            return false; // absurd widths are not conversions
        value = j > start ? static_cast<int>(v) : -1;
        return true;
    };
    // An argument index "n:".
    size_t k = j;
    // Looks ahead without moving j, because digits form an index only when a colon follows. In
    // "%08d" none does, so the 0 is then read as a flag and the 8 as the width.
    while (k < f.size() && std::isdigit(static_cast<unsigned char>(f[k])))
        ++k;
    if (k > j && k < f.size() && f[k] == ':') {
        int index = -1;
        if (!digits(index))
            return false;
        c.argIndex = index;
        ++j;
    }
    while (j < f.size() && (f[j] == '-' || f[j] == '+' || f[j] == ' ' || f[j] == '0' || f[j] == '#'))
        c.flags += f[j++];
    if (!digits(c.width))
        return false;
    if (j < f.size() && f[j] == '.') {
        ++j;
        if (!digits(c.precision))
            return false;
        // A point with no digits means precision 0, as in C.
        if (c.precision < 0)
            c.precision = 0;
    }
    if (j >= f.size())
        return false;
    // A star, a length prefix such as l, or a type such as s or f is refused here.
    const char t = f[j];
    if (t != 'd' && t != 'i' && t != 'u' && t != 'x' && t != 'X')
        return false;
    c.type = t;
    c.end = j + 1;
    return true;
}

// Builds the digits, then precision zeros, then sign or prefix, then padding, since each step
// depends on the length so far. For example, -5 with "%05d" becomes "-0005".
std::string Render(const Conversion& c, long long value)
{
    const bool hex = c.type == 'x' || c.type == 'X';
    const bool unsignedValue = hex || c.type == 'u';
    unsigned long long magnitude;
    bool negative = false;
    if (unsignedValue) {
        // Narrowing to int width first keeps the sign extension of long long out of the result: -1
        // with "%x" gives eight f digits where int has 32 bits, not sixteen.
        magnitude = static_cast<unsigned long long>(static_cast<unsigned>(static_cast<int>(value)));
    } else {
        negative = value < 0;
        // A long long can hold the negation of any int, the smallest included.
        magnitude
            = negative ? static_cast<unsigned long long>(-value) : static_cast<unsigned long long>(value);
    }
    std::string digits;
    // The body runs once even for 0, so a zero still prints one digit.
    do {
        const int d = static_cast<int>(magnitude % (hex ? 16 : 10));
        digits.insert(
            digits.begin(), static_cast<char>(d < 10 ? '0' + d : (c.type == 'x' ? 'a' : 'A') + d - 10));
        magnitude /= hex ? 16 : 10;
    } while (magnitude);
    if (c.precision >= 0 && static_cast<int>(digits.size()) < c.precision)
        digits.insert(0, static_cast<size_t>(c.precision) - digits.size(), '0');
    // A plus flag wins over a space flag, and the unsigned types ignore both.
    std::string sign = negative                                      ? "-"
        : (!unsignedValue && c.flags.find('+') != std::string::npos) ? "+"
        : (!unsignedValue && c.flags.find(' ') != std::string::npos) ? " "
                                                                     : "";
    if (hex && c.flags.find('#') != std::string::npos && value != 0)
        sign += c.type == 'x' ? "0x" : "0X";
    std::string body = sign + digits;
    if (c.width > static_cast<int>(body.size())) {
        const size_t pad = static_cast<size_t>(c.width) - body.size();
        // As in C, left alignment overrides zero padding, and a given precision switches zero
        // padding off. Zeros go after the sign or prefix, spaces before it.
        if (c.flags.find('-') != std::string::npos)
            body.append(pad, ' ');
        else if (c.flags.find('0') != std::string::npos && c.precision < 0)
            body.insert(sign.size(), pad, '0');
        else
            body.insert(0, pad, ' ');
    }
    return body;
}

} // namespace

std::string FormatGaugeText(const std::string& Format, int Arg0, int Arg1)
{
    const long long args[2] = { Arg0, Arg1 };
    std::string out;
    int next = 0;
    for (size_t i = 0; i < Format.size();) {
        if (Format[i] != '%') {
            out += Format[i++];
            continue;
        }
        // A space is a flag, so "50% done" contains the conversion "% d"; a literal percent sign
        // in such text has to be doubled.
        if (i + 1 < Format.size() && Format[i + 1] == '%') {
            out += '%';
            i += 2;
            continue;
        }
        Conversion c;
        // Just the percent sign is copied, and scanning goes on with the next character, so a
        // later conversion is still found.
        if (!ParseConversion(Format, i, c)) {
            out += Format[i++];
            continue;
        }
        // An explicit index also moves the running counter: after "%1:d" a plain "%d" asks for
        // argument 2, which is out of range, and is copied as text.
        const int index = c.argIndex >= 0 ? c.argIndex : next;
        if (index < 0 || index > 1) {
            out.append(Format, i, c.end - i);
        } else {
            out += Render(c, args[index]);
            next = index + 1;
        }
        i = c.end;
    }
    return out;
}

std::string GaugeText(const TGaugeSettings& S)
{
    // A pattern takes precedence, so ShowPercentage and the marquee's 100 percent have no effect
    // on it.
    if (!S.Format.empty())
        return FormatGaugeText(S.Format, S.Value, S.Max);
    // The marquee draws a full bar, and says so.
    const int percent = S.Infinite ? 100 : S.Position;
    return S.ShowPercentage ? IntToStr(percent) + "%" : IntToStr(S.Value);
}

TGaugeLayout LayoutProgressGauge(const TRect& Rect0, const TGaugeSettings& S)
{
    TGaugeLayout out;
    TRect R = Rect0;
    const bool horizontal = S.Orientation == TGaugeOrientation::goHorizontal;
    // The length is measured before R grows for a borderless bar, so it does not depend on
    // ShowBorder.
    const int e = (horizontal ? R.Right - R.Left : R.Bottom - R.Top) - 2;
    int p = S.Position, l1 = S.Level1Perc, l2 = S.Level2Perc;
    if (S.Infinite) {
        p = 100;
        // A threshold of 100 would count as reached; 101 stays above p both in the level test and
        // in LayoutStacked.
        l1 = l2 = 101; // the whole bar in level 0 colours
    }
    out.Frame = R;
    // The parts are inset from R to leave room for the frame. Without a frame R grows by a pixel
    // on each side, which moves them a pixel nearer the edge, while Frame keeps the original size.
    if (!S.ShowBorder)
        R = Rect(R.Left - 1, R.Top - 1, R.Right + 1, R.Bottom + 1);
    out.Bar = R;
    LayoutZones(out, R, S, e, l1, l2);
    if (p > 0) {
        if (S.Stacked) {
            LayoutStacked(out, R, S, e, p, l1, l2);
        } else {
            // A threshold belongs to the level above it: with 70 and 90, 69 gives level 0, 70
            // gives 1, 90 gives 2 and 100 gives 3.
            const int level = p < l1 ? 0 : p < l2 ? 1 : p < 100 ? 2 : 3;
            const LevelPair pair = Level(S, level);
            if (S.CompletionSmooth) {
                // The length counts from the bar's edge, inset included: e = 126 and p = 50 give
                // 63, so pixels 2 to 63 are lit.
                const int len = RoundToInt(p / 100.0 * e);
                out.Pieces.push_back(
                    { horizontal ? Rect(R.Left + 2, R.Top + 2, R.Left + len, R.Bottom - 2)
                                 : Rect(R.Left + 2, R.Bottom - len, R.Right - 2, R.Bottom - 2),
                        pair.color, pair.colorTo });
            } else {
                LayoutBlocks(out, R, S, e, p, pair);
            }
        }
    }
    if (S.Infinite)
        LayoutMarquee(out, R, S);
    return out;
}

// Paints in layers, and the order matters: the key colour must lie under the rounded outline, the
// masks must follow the pieces they cover, and the text comes last so that the masks do not wipe
// it out.
void DrawProgressGauge(TCanvas& Canvas, const TRect& R, const TGaugeSettings& S)
{
    const TGaugeLayout layout = LayoutProgressGauge(R, S);
    if (S.Rounded)
        FillWith(Canvas, kTransparentKey, R);
    Canvas.Brush()->SetStyle(TBrushStyle::bsSolid);
    Canvas.Brush()->SetColor(S.BackgroundColor);
    // Without a border the outline is still drawn, in the background colour, so the shape keeps
    // its size.
    Canvas.Pen()->SetColor(S.ShowBorder ? S.BorderColor : S.BackgroundColor);
    if (S.Rounded)
        Canvas.RoundRect(R.Left, R.Top, R.Right, R.Bottom, 6, 6);
    else
        Canvas.Rectangle(R);
    for (const TGaugeZone& z : layout.Zones)
        FillWith(Canvas, z.Color, z.R);
    for (const TGaugePiece& piece : layout.Pieces)
        FillPiece(Canvas, piece, S);
    for (const TRect& m : layout.Masks)
        FillWith(Canvas, S.BackgroundColor, m);
    Canvas.Brush()->SetStyle(TBrushStyle::bsClear);
    if (S.ShowPosition)
        DrawGaugeText(Canvas, layout.Bar, S);
}

// Each band starts at the rounded n * d and is trunc + 1 long, which reaches at least to the next
// start, so rounding leaves no gap; an overlap is painted over by the next band. With 30 pixels
// and 8 steps, d is 3.75 and bands of 4 start at 0, 4, 8 and so on. The min stops a band from
// running past R.
void DrawGaugeGradient(
    TCanvas& Canvas, TColor FromColor, TColor ToColor, int Steps, const TRect& R, bool AlongX)
{
    if (Steps <= 0)
        Steps = 1;
    const double d = double(AlongX ? R.Right - R.Left : R.Bottom - R.Top) / Steps;
    const int trunc = static_cast<int>(d);
    for (int n = 0; n < Steps; ++n) {
        const int o = RoundToInt(n * d);
        FillWith(Canvas, GradientStepColor(FromColor, ToColor, n, Steps),
            AlongX ? Rect(R.Left + o, R.Top, std::min(R.Right, R.Left + o + trunc + 1), R.Bottom)
                   : Rect(R.Left, R.Top + o, R.Right, std::min(R.Bottom, R.Top + o + trunc + 1)));
    }
}

TDizProgressBar::TDizProgressBar(TComponent* AOwner)
    : TGraphicControl(AOwner)
    , FTimer(new TTimer(this))
{
    FFontPercentage.SetName("Verdana");
    FFontPercentage.SetSize(10);
    // Hooked up after the name and size are set, so those first changes do not call Invalidate.
    FFontPercentage.OnChange = [this](TObject*) { Invalidate(); };
    FTimer->SetEnabled(false);
    FTimer->SetInterval(static_cast<unsigned>(FInfiniteInterval));
    FTimer->SetOnTimer([this](TObject*) { MarqueeTimerTick(); });
    SetBounds(Left(), Top(), 128, 18);
}

TDizProgressBar::~TDizProgressBar()
{
    // The timer is owned as a component and not deleted here; stopping it first keeps a tick from
    // reaching a bar whose members are gone.
    FTimer->SetEnabled(false);
}

void TDizProgressBar::SetFormat(const std::string& Value)
{
    FFormat = Value;
    Invalidate();
}

void TDizProgressBar::SetMin(int Value)
{
    FMin = Value;
    // One percent of the range, cut to a whole number, which SetPosition uses to decide on
    // repaints; a range under 100 gives 0. The subtraction is done in long long because Max minus
    // Min can exceed an int.
    FMaxIncrement = static_cast<int>((static_cast<long long>(FMax) - FMin) / 100);
    Invalidate();
}

void TDizProgressBar::SetMax(int Value)
{
    FMax = Value;
    FMaxIncrement = static_cast<int>((static_cast<long long>(FMax) - FMin) / 100);
    Invalidate();
}

int TDizProgressBar::Percent() const
{
    // An empty range would divide by zero below, so it counts as 0 percent.
    if (FMax == FMin)
        return 0;
    return RoundToInt((static_cast<double>(FPosition) - FMin) / (static_cast<double>(FMax) - FMin) * 100);
}

void TDizProgressBar::SetPosition(int Value)
{
    // A value outside the range is clamped and then shown like any other, so the bar never
    // keeps showing a stale position.
    FPosition = Value;
    if (Value < FMin)
        FPosition = FMin;
    else if (Value > FMax)
        FPosition = FMax;
    const int p = Percent();
    // Must run before the old values are overwritten, and the zero test comes first because it
    // guards the divisions. For a range of 0 to 1000 the increment is 10: going from 503 to 504
    // keeps 50 percent and block 50, so nothing is painted. For 0 to 100 it is 1, and each call
    // paints.
    const bool paint = FMaxIncrement == 0 || FPosition % FMaxIncrement == 0
        || FPosition / FMaxIncrement != FOldBlockPos || p != FOldPos;
    FOldPos = p;
    if (FMaxIncrement != 0)
        FOldBlockPos = FPosition / FMaxIncrement;
    if (paint)
        Repaint();
}

void TDizProgressBar::StepUp()
{
    // The test comes before the addition, so FPosition + 1 cannot overflow even when Max is the
    // largest int.
    SetPosition(FPosition >= FMax ? FMin : FPosition + 1);
}

void TDizProgressBar::StepDown()
{
    if (FPosition > FMin)
        SetPosition(FPosition - 1);
}

void TDizProgressBar::UpdateTimer()
{
    // An infinite bar that is not animated shows its window standing still.
    FTimer->SetEnabled(FInfinite && FAnimated);
}

void TDizProgressBar::SetInfinite(bool Value)
{
    FInfinite = Value;
    UpdateTimer();
    // The window restarts at 0 but FInfiniteInc keeps its direction; if that is downward, as in a
    // new bar, the first tick only turns it round.
    if (Value)
        FInfinitePos = 0;
    Invalidate();
}

void TDizProgressBar::SetAnimated(bool Value)
{
    FAnimated = Value;
    UpdateTimer();
    Invalidate();
}

void TDizProgressBar::SetInfiniteInterval(int Value)
{
    FInfiniteInterval = Value;
    // A negative interval would become a huge unsigned number, so the timer gets 0 instead, while
    // the field keeps the value as given.
    FTimer->SetInterval(static_cast<unsigned>(std::max(Value, 0)));
}

// Moves the window by 4 percent a tick and turns at 0 and 100, where the position is clamped. A
// sweep from 0 to 100 takes 25 ticks, or 1.25 seconds at 50 ms.
void TDizProgressBar::MarqueeTimerTick()
{
    if (FInfiniteInc) {
        FInfinitePos += 4;
        if (FInfinitePos >= 100) {
            FInfinitePos = 100;
            FInfiniteInc = false;
        }
    } else {
        FInfinitePos -= 4;
        if (FInfinitePos <= 0) {
            FInfinitePos = 0;
            FInfiniteInc = true;
        }
    }
    Repaint();
}

TGaugeSettings TDizProgressBar::Settings() const
{
    TGaugeSettings s;
    s.Level0Color = FLevel0Color;
    s.Level0ColorTo = FLevel0ColorTo;
    s.Level1Color = FLevel1Color;
    s.Level1ColorTo = FLevel1ColorTo;
    s.Level2Color = FLevel2Color;
    s.Level2ColorTo = FLevel2ColorTo;
    s.Level3Color = FLevel3Color;
    s.Level3ColorTo = FLevel3ColorTo;
    s.Level1Perc = FLevel1Perc;
    s.Level2Perc = FLevel2Perc;
    s.BorderColor = FBorderColor;
    s.Level0BkColor = FLevel0BkColor;
    s.Level1BkColor = FLevel1BkColor;
    s.Level2BkColor = FLevel2BkColor;
    s.ShowBorder = FShowBorder;
    s.Stacked = FStacked;
    s.ShowPercentage = FShowPercentage;
    s.ShowPosition = FShowPosition;
    // A pointer into the control, unlike the other settings, so the snapshot must not outlive the
    // bar.
    s.Font = &FFontPercentage;
    s.CompletionSmooth = FCompletionSmooth;
    s.ShowGradient = FShowGradient;
    s.Steps = FSteps;
    s.Position = Percent();
    s.Value = FPosition;
    s.Max = FMax;
    s.BackgroundColor = FBackgroundColor;
    s.Orientation = FOrientation;
    s.Rounded = FRounded;
    s.Format = FFormat;
    s.Infinite = FInfinite;
    s.InfinitePos = FInfinitePos;
    return s;
}

void TDizProgressBar::Paint()
{
    if (!Parent() || !Visible())
        return;
    // Drawing works from a local copy of the font, as a change to FFontPercentage itself would
    // call Invalidate.
    TFont font;
    font.Assign(FFontPercentage);
    TGaugeSettings s = Settings();
    s.Font = &font;
    // The layers are composed off screen and copied in one go, so they do not flicker.
    TBitmap bitmap;
    bitmap.SetSize(Width(), Height());
    DrawProgressGauge(*bitmap.Canvas(), Rect(0, 0, Width(), Height()), s);
    if (FRounded) {
        // Fixed mode makes the key set here the transparent colour, rather than one taken from the
        // bitmap's own pixels.
        bitmap.SetTransparentMode(TTransparentMode::tmFixed);
        bitmap.SetTransparentColor(kTransparentKey);
        bitmap.SetTransparent(true);
    }
    Canvas()->Draw(0, 0, &bitmap);
}
