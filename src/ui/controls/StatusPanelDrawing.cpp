/*
 * Paints the contents of status bar panels on a canvas: banded gradients, progress gauges, fitted
 * text and the corner lines of a ribbon form. The gauge and the two-part panel gradient both come
 * down to DrawBandedGradient, which replays a cached picture where the canvas allows it and fills
 * runs or single bands otherwise. Text goes through GDI+ when anti-aliasing is asked for and the
 * canvas font is an installed outline font, else through DrawTextEx. The routines change the
 * canvas's pen, brush and font without restoring them, so a caller sets what it needs again
 * afterwards. The picture cache is held per thread.
 */
#include "ui/controls/StatusPanelDrawing.h"

#include "ui/controls/GlowDrawing.h"

#include "ui/foundation/GPBrush.h"
#include "ui/foundation/GPColor.h"
#include "ui/foundation/GPFont.h"
#include "ui/foundation/GPGraphics.h"
#include "ui/foundation/GPStringFormat.h"
#include "ui/support/DrawTextFlags.h"

#include "platform/canvas/Bitmap.h"
#include "platform/canvas/CanvasText.h"
#include "platform/canvas/FontResolver.h"
#include "platform/canvas/GdiScale.h"
#include "platform/classes/SysUtils.h"
#include "platform/classes/Utf8.h"

#include <memory>

#include <algorithm>
#include <map>
#include <vector>

using namespace plat;

namespace {

int R(double v)
{
    // Band offsets in BandLines and in DrawBandedGradient must be rounded alike, or the cached
    // picture and the bands drawn one by one would differ by a line.
    return static_cast<int>(Round(v));
}

// A broken byte is drawn as one mark, so it counts as one character when text is shortened.
std::string FirstChars(const std::string& text, int n)
{
    // The test for zero and below comes before the cast, as a negative count would turn into a
    // huge size_t and keep the whole text.
    return n <= 0 ? std::string() : plat::Utf8Prefix(text, static_cast<size_t>(n), TBrokenUtf8::KeepByte);
}

int CharCount(const std::string& text)
{
    // Has to count broken bytes the way FirstChars does; otherwise cutting to CharCount - 1 might
    // remove nothing or too much.
    return static_cast<int>(plat::Utf8Length(text, TBrokenUtf8::KeepByte));
}

// Paths written with "\" (as stored) keep it; others use "/".
char PathDelimiter(const std::string& path)
{
    // A backslash wins in a mixed path, and a bare name such as "readme.txt" with neither
    // delimiter also answers a backslash.
    return path.find('\\') != std::string::npos || path.find('/') == std::string::npos ? '\\' : '/';
}

// Gives pen and brush the same colour, so that Rectangle paints outline and inside as one solid
// band.
void SetPenAndBrush(TCanvas& canvas, TColor color)
{
    canvas.Pen()->SetColor(color);
    canvas.Pen()->SetStyle(TPenStyle::psSolid);
    canvas.Pen()->SetWidth(1);
    canvas.Brush()->SetColor(color);
    canvas.Brush()->SetStyle(TBrushStyle::bsSolid);
}

// A gauge piece: two-half gradient or a flat fill.
void FillPiece(
    TCanvas& canvas, const TRect& piece, TColor color, TColor colorTo, const TStatusGaugeSettings& s)
{
    // A stacked level that has just been reached gives a part of zero width, which ends here.
    if (piece.IsEmpty())
        return;
    if (!s.ShowGradient) {
        FillColorRect(canvas, piece, color);
        return;
    }
    // The upper half runs from colorTo to color and the lower half back again, so color lies along
    // the middle. A piece 15 high splits into 7 and 8 rows. The lower half is drawn second because
    // the upper one reaches one row into it.
    const int middle = piece.Top + (piece.Bottom - piece.Top) / 2;
    DrawBandedGradient(
        canvas, colorTo, color, s.Steps, Rect(piece.Left, piece.Top, piece.Right, middle), false);
    DrawBandedGradient(
        canvas, color, colorTo, s.Steps, Rect(piece.Left, middle, piece.Right, piece.Bottom), false);
}

// The colour pair of the level a percentage falls in.
void LevelColors(int percent, const TStatusGaugeSettings& s, TColor& color, TColor& colorTo)
{
    // A threshold belongs to the level above it, and the tests rely on Level1Perc not exceeding
    // Level2Perc. With 70 and 90, a value of 69 takes level 0, 70 takes level 1, 90 takes level 2
    // and 100 takes level 3.
    if (percent < s.Level1Perc) {
        color = s.Level0Color;
        colorTo = s.Level0ColorTo;
    } else if (percent < s.Level2Perc) {
        color = s.Level1Color;
        colorTo = s.Level1ColorTo;
    } else if (percent < 100) {
        color = s.Level2Color;
        colorTo = s.Level2ColorTo;
    } else {
        color = s.Level3Color;
        colorTo = s.Level3ColorTo;
    }
}

void GapsAfterPart(TCanvas& canvas, const TRect& part, int percent, TBitmap& snapshot, const TRect& gauge,
    const TStatusGaugeSettings& s)
{
    if (s.CompletionSmooth)
        return;
    // FillPiece leaves its own colour in the brush, and DrawGaugeGaps fills with whatever brush it
    // finds, so the background colour is set again first.
    canvas.Brush()->SetColor(s.BackgroundColor);
    DrawGaugeGaps(
        canvas, Rect(part.Left, part.Top + 1, part.Right, part.Bottom - 1), percent, snapshot, gauge, s);
}

// Lays the levels side by side, each part starting where the previous one ended; q is the length
// that stands for 100 %. With levels at 50 and 70, q = 200 and 80 %, the parts are 100, 40 and 20
// pixels long. The gap rhythm starts afresh at the left edge of each part.
void DrawStackedParts(TCanvas& canvas, const TRect& r, int percent, int q, TBitmap& snapshot,
    const TRect& gauge, const TStatusGaugeSettings& s)
{
    const int a = R(std::min(percent, s.Level1Perc) / 100.0 * q);
    const TRect part0 = Rect(r.Left + 1, r.Top + 1, r.Left + 1 + a, r.Bottom - 2);
    FillPiece(canvas, part0, s.Level0Color, s.Level0ColorTo, s);
    GapsAfterPart(canvas, part0, percent, snapshot, gauge, s);
    if (percent < s.Level1Perc)
        return;
    const int b = R((std::min(percent, s.Level2Perc) - s.Level1Perc) / 100.0 * q);
    const TRect part1 = Rect(part0.Right, r.Top + 1, part0.Right + b, r.Bottom - 2);
    FillPiece(canvas, part1, s.Level1Color, s.Level1ColorTo, s);
    GapsAfterPart(canvas, part1, percent, snapshot, gauge, s);
    if (percent < s.Level2Perc)
        return;
    // At exactly 100 % the last part ends at the usable length whatever the rounding before.
    const int c = percent == 100 ? q - a - b : R((percent - s.Level2Perc) / 100.0 * q);
    // Taking the remainder at 100 % keeps the bar inside its frame: with q = 99 and levels at 33
    // and 66, the first two parts round to 33 each, and rounding 33.66 to 34 would end one pixel
    // too far, while the remainder is 33.
    const TRect part2 = Rect(part1.Right, r.Top + 1, part1.Right + c, r.Bottom - 2);
    FillPiece(canvas, part2, s.Level2Color, s.Level2ColorTo, s);
    GapsAfterPart(canvas, part2, percent, snapshot, gauge, s);
}

void DrawGaugeText(TCanvas& canvas, const TRect& r, int percent, const TStatusGaugeSettings& s)
{
    std::string text;
    if (s.ShowPercentage)
        text = s.Prefix + (s.IsPercent ? IntToStr(percent) + "%" : IntToStr(s.Position)) + s.Suffix;
    else
        text = s.Text;
    if (text.empty())
        return;
    // A clear brush lets the bar show between the letters instead of a filled text background.
    canvas.Brush()->SetStyle(TBrushStyle::bsClear);
    // The font must be in place before TextExtent, since the centring below depends on the
    // measured size.
    if (s.Font)
        canvas.Font()->Assign(*s.Font);
    const TSize size = canvas.TextExtent(text);
    const int x = r.Left + (r.Right - r.Left) / 2 - size.cx / 2;
    const int y = r.Top + (r.Bottom - r.Top) / 2 - size.cy / 2;
    canvas.TextOut(x, y, text);
}

} // namespace

// Percent is the share of Color1: 25 % of a channel value 200 over 100 gives 125. At 0 or below
// and at 100 or above one argument is returned as it came, so a system colour stays unresolved
// there.
TColor BlendColor(TColor Color1, TColor Color2, int Percent)
{
    if (Percent >= 100)
        return Color1;
    if (Percent <= 0)
        return Color2;
    const double p = Percent / 100.0;
    // System colours are indexes rather than channel values, so both are resolved before their
    // channels are mixed.
    const auto c1 = static_cast<COLORREF>(ColorToRGB(Color1));
    const auto c2 = static_cast<COLORREF>(ColorToRGB(Color2));
    const int r = R(p * GetRValue(c1) + (1 - p) * GetRValue(c2));
    const int g = R(p * GetGValue(c1) + (1 - p) * GetGValue(c2));
    const int b = R(p * GetBValue(c1) + (1 - p) * GetBValue(c2));
    return static_cast<TColor>(RGB(r, g, b));
}

// Leaves the brush solid and in Color; callers that go on filling must set their own colour again.
void FillColorRect(TCanvas& Canvas, const TRect& Rect, TColor Color)
{
    Canvas.Brush()->SetStyle(TBrushStyle::bsSolid);
    Canvas.Brush()->SetColor(Color);
    Canvas.FillRect(Rect);
}

namespace {

// A banded gradient whose bands overlap and outnumber the pixels: colours, steps, length and
// breadth decide its pixels.
struct TBandKey {
    TColor from, to;
    // extent is the length in the direction of the colour change, across the breadth at right
    // angles to it.
    int steps, extent, across;
    bool alongX;
    bool opaque = false; // a picture drawn one to one: no opacity channel to convert on the way
    // Orders the keys of the picture cache. A new setting that influences the pixels must become a
    // member here, or two different gradients would share one picture.
    auto operator<=>(const TBandKey&) const = default;
};

// Each line takes the colour of the last band over it (clNone where none is).
std::vector<TColor> BandLines(const TBandKey& k)
{
    const double d = static_cast<double>(k.extent) / k.steps;
    const int band = R(d) + 1;
    const int lines = R((k.steps - 1) * d) + band;
    // Bands are visited in drawing order and overwrite each other's entries, so the highest band
    // number remains; -1 marks a line no band reached.
    std::vector<int> last(static_cast<size_t>(lines), -1);
    for (int n = 0; n < k.steps; ++n) {
        const int o = R(n * d);
        for (int i = std::max(o, 0); i < std::min(o + band, lines); ++i)
            last[static_cast<size_t>(i)] = n;
    }
    std::vector<TColor> owner(static_cast<size_t>(lines), clNone);
    for (size_t i = 0; i < owner.size(); ++i) {
        const int n = last[i];
        // Lines of the same band lie next to each other, so the colour is computed once per band
        // and then taken from the line before.
        if (n >= 0)
            owner[i] = i > 0 && last[i - 1] == n ? owner[i - 1] : GradientStepColor(k.from, k.to, n, k.steps);
    }
    return owner;
}

// One fill per run of equal lines paints what the bands would, pixel for pixel.
void FillBandRuns(
    TCanvas& canvas, const std::vector<TColor>& owner, bool alongX, int origin, int crossFrom, int crossTo)
{
    // Runs are half-open, from i up to but not including j. Neighbouring bands that come out in
    // the same colour merge into one fill, and clNone lines leave the canvas untouched.
    const int lines = static_cast<int>(owner.size());
    for (int i = 0; i < lines;) {
        int j = i + 1;
        while (j < lines && owner[static_cast<size_t>(j)] == owner[static_cast<size_t>(i)])
            ++j;
        if (owner[static_cast<size_t>(i)] != clNone) {
            SetPenAndBrush(canvas, owner[static_cast<size_t>(i)]);
            canvas.FillRect(alongX ? plat::Rect(origin + i, crossFrom, origin + j, crossTo)
                                   : plat::Rect(crossFrom, origin + i, crossTo, origin + j));
        }
        i = j;
    }
}

// The runs drawn once into a picture and copied on every paint after; null when some line has
// no band over it (the copy would paint it).
TBitmap* BandedPicture(const TBandKey& k)
{
    // Each thread draws with its own pictures, so no lock is needed and no bitmap canvas is shared
    // between threads.
    thread_local std::map<TBandKey, std::unique_ptr<TBitmap>> cache;
    if (auto it = cache.find(k); it != cache.end())
        return it->second.get();
    const std::vector<TColor> owner = BandLines(k);
    if (owner.empty() || std::find(owner.begin(), owner.end(), clNone) != owner.end())
        return nullptr;
    // At 32 pictures the whole cache is dropped, which also destroys pictures handed out earlier.
    // A returned pointer is therefore good only until the next call and must not be stored.
    if (cache.size() >= 32)
        cache.clear();
    auto picture = std::make_unique<TBitmap>();
    if (!k.opaque)
        picture->SetPixelFormat(TPixelFormat::pf32bit);
    const int lines = static_cast<int>(owner.size());
    // The picture takes its length from the computed lines, not from the extent, so the overhang
    // of the last band is part of it.
    picture->SetSize(k.alongX ? lines : k.across, k.alongX ? k.across : lines);
    FillBandRuns(*picture->Canvas(), owner, k.alongX, 0, 0, k.across);
    return cache.emplace(k, std::move(picture)).first->second.get();
}

} // namespace

void DrawBandedGradient(
    TCanvas& Canvas, TColor FromColor, TColor ToColor, int Steps, const TRect& Rect, bool AlongX)
{
    // Guards the divisions by Steps below and in BandLines.
    if (Steps <= 0)
        Steps = 1;
    const double extent = AlongX ? Rect.Right - Rect.Left : Rect.Bottom - Rect.Top;
    const double d = extent / Steps;
    const int band = R(d) + 1;
    const int across = AlongX ? Rect.Bottom - Rect.Top : Rect.Right - Rect.Left;
    // These cases are drawn band by band. With a pen mode other than copy, a pixel under two
    // overlapping bands is combined twice, which merged runs would not reproduce. An extent of 0
    // still paints one line, as band is then 1.
    if (extent <= 0 || (AlongX && across < 2) || Canvas.Pen()->Mode() != TPenMode::pmCopy) {
        for (int n = 0; n < Steps; ++n) {
            const TColor c = GradientStepColor(FromColor, ToColor, n, Steps);
            const int o = R(n * d);
            SetPenAndBrush(Canvas, c);
            if (AlongX)
                Canvas.Rectangle(Rect.Left + o, Rect.Top, Rect.Left + o + band, Rect.Bottom);
            else if (across >= 2)
                Canvas.Rectangle(Rect.Left, Rect.Top + o, Rect.Right, Rect.Top + o + band);
            else
                Canvas.FillRect(plat::Rect(Rect.Left, Rect.Top + o, Rect.Left + 1, Rect.Top + o + band));
        }
        return;
    }
    const int crossFrom = AlongX ? Rect.Top : Rect.Left;
    const int crossTo = AlongX ? Rect.Bottom : (across >= 2 ? Rect.Right : Rect.Left + 1);
    // A vertical gradient less than two pixels wide is painted as one column, matching the
    // FillRect case of the loop above.
    const bool oneToOne = DrawsOneToOne(Canvas.Handle());
    // oneToOne belongs to the key because it decides the pixel format of the cached picture.
    const TBandKey key { FromColor, ToColor, Steps, static_cast<int>(extent), crossTo - crossFrom, AlongX,
        oneToOne };
    const int origin = AlongX ? Rect.Left : Rect.Top;
    // Copying equals painting only with SRCCOPY; with another copy mode, or when no picture can be
    // made, the runs are filled directly on the canvas.
    if (TBitmap* picture = Canvas.CopyMode == SRCCOPY ? BandedPicture(key) : nullptr) {
        const int w = picture->Width(), h = picture->Height();
        const int x = AlongX ? origin : crossFrom, y = AlongX ? crossFrom : origin;
        if (oneToOne)
            Canvas.Draw(x, y, picture); // no copy of the picture's pixels on the way
        else
            Canvas.CopyRect(plat::Rect(x, y, x + w, y + h), picture->Canvas(), plat::Rect(0, 0, w, h));
    } else {
        FillBandRuns(Canvas, BandLines(key), AlongX, origin, crossFrom, crossTo);
    }
    // Leaves pen and brush in the colour of the last step, just as the band loop does, so the
    // canvas ends in the same state whichever way was taken.
    SetPenAndBrush(Canvas, GradientStepColor(FromColor, ToColor, Steps - 1, Steps));
}

void DrawVistaGradient(TCanvas& Canvas, const TRect& Rect, TColor Color, TColor ColorTo, TColor MirrorColor,
    TColor MirrorColorTo, bool Vertical, TColor FrameColor, bool DoFill)
{
    constexpr int kBands = 128;
    // clNone for Color suppresses the fill and clNone for MirrorColor gives a single gradient over
    // the whole rectangle. The frame below does not depend on either.
    if (DoFill && Color != clNone) {
        if (MirrorColor == clNone) {
            DrawBandedGradient(Canvas, Color, ColorTo, kBands, Rect, !Vertical);
        } else if (Vertical) {
            // The first half reaches one line beyond the middle, so the mirror half has to come
            // second to cover it. For a height of 20 the first half paints rows 0 to 10 and the
            // second starts again at row 10.
            const int middle = Rect.Top + (Rect.Bottom - Rect.Top) / 2;
            DrawBandedGradient(
                Canvas, Color, ColorTo, kBands, plat::Rect(Rect.Left, Rect.Top, Rect.Right, middle), false);
            DrawBandedGradient(Canvas, MirrorColor, MirrorColorTo, kBands,
                plat::Rect(Rect.Left, middle, Rect.Right, Rect.Bottom), false);
        } else {
            const int middle = Rect.Left + (Rect.Right - Rect.Left) / 2;
            DrawBandedGradient(
                Canvas, Color, ColorTo, kBands, plat::Rect(Rect.Left, Rect.Top, middle, Rect.Bottom), true);
            DrawBandedGradient(Canvas, MirrorColor, MirrorColorTo, kBands,
                plat::Rect(middle, Rect.Top, Rect.Right, Rect.Bottom), true);
        }
    }
    // Drawn after the fill, which would otherwise cover the frame.
    if (FrameColor != clNone) {
        Canvas.Brush()->SetStyle(TBrushStyle::bsSolid);
        Canvas.Brush()->SetColor(FrameColor);
        Canvas.FrameRect(Rect);
    }
}

// Cuts the bar into blocks with gaps two pixels wide. From a left edge of 0 the gaps cover columns
// 8-9, 17-18 and 26-27, so the first block is 8 wide and later ones 7. A gap is cut only if some
// of the piece remains to its right. Unless the background is clNone, the caller must have set the
// brush to the background colour.
void DrawGaugeGaps(TCanvas& Canvas, const TRect& PieceRect, int Percent, TBitmap& Snapshot,
    const TRect& GaugeRect, const TStatusGaugeSettings& Settings)
{
    for (int x = PieceRect.Left + 8; x + 2 < PieceRect.Right; x += 9) {
        // Reaches one row below PieceRect; both callers pass a rectangle whose bottom allows for
        // that.
        const TRect gap = Rect(x, PieceRect.Top, x + 2, PieceRect.Bottom + 1);
        if (Settings.BackgroundColor == clNone) {
            // The snapshot starts at the corner of the gauge, so canvas coordinates are shifted by
            // that corner before copying.
            const TRect source = Rect(gap.Left - GaugeRect.Left, gap.Top - GaugeRect.Top,
                gap.Right - GaugeRect.Left, gap.Bottom - GaugeRect.Top);
            Canvas.CopyRect(gap, Snapshot.Canvas(), source);
        } else {
            Canvas.FillRect(gap);
        }
    }
}

void DrawStatusGauge(TCanvas& Canvas, const TRect& Rect, int Percent, const TStatusGaugeSettings& Settings)
{
    if (Rect.IsEmpty())
        return;
    const TStatusGaugeSettings& s = Settings;
    // What the panel looks like under the gauge, for gaps that let it show through.
    TBitmap snapshot;
    snapshot.SetSize(Rect.Width(), Rect.Height());
    // Has to happen before the background is painted, or the gaps would show the gauge instead of
    // the panel.
    snapshot.Canvas()->CopyRect(plat::Rect(0, 0, Rect.Width(), Rect.Height()), &Canvas, Rect);

    TRect r = Rect;
    const int w = r.Right - r.Left;
    Canvas.Brush()->SetStyle(TBrushStyle::bsSolid);
    Canvas.Brush()->SetColor(s.BackgroundColor);
    Canvas.Pen()->SetWidth(1);
    Canvas.Pen()->SetStyle(TPenStyle::psSolid);
    if (s.ShowBorder) {
        Canvas.Pen()->SetColor(s.BorderColor);
        r = plat::Rect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
    } else {
        Canvas.Pen()->SetColor(s.BackgroundColor);
    }
    // With clNone nothing is filled: a border is drawn as an outline with a clear brush, and
    // without a border the panel stays as it is.
    if (s.BackgroundColor != clNone) {
        Canvas.Rectangle(r);
    } else if (s.ShowBorder) {
        Canvas.Brush()->SetStyle(TBrushStyle::bsClear);
        Canvas.Rectangle(r);
    }
    // w is still the outer width. With a border, each side loses one pixel to the inset of r and
    // one to the border line, so a width of 104 leaves 100; without one, a single pixel is kept
    // free on each side, leaving 102.
    const int q = s.ShowBorder ? w - 4 : w - 2;

    if (Percent > 0) {
        if (s.Stacked) {
            DrawStackedParts(Canvas, r, Percent, q, snapshot, Rect, s);
        } else {
            TColor color, colorTo;
            LevelColors(Percent, s, color, colorTo);
            if (s.CompletionSmooth) {
                FillPiece(Canvas,
                    plat::Rect(r.Left + 1, r.Top + 1, r.Left + 1 + R(Percent / 100.0 * q), r.Bottom - 2),
                    color, colorTo, s);
            } else {
                // The block bar sits one pixel further in than the smooth one, while its right end
                // is counted from r.Left. With q = 100, 1 % gives a right edge left of the start
                // and nothing is filled; 3 % gives one column.
                const TRect piece
                    = plat::Rect(r.Left + 2, r.Top + 2, r.Left + R(Percent * q / 100.0), r.Bottom - 3);
                FillPiece(Canvas, piece, color, colorTo, s);
                // FillPiece has changed the brush, and the gaps need the background colour.
                Canvas.Brush()->SetStyle(TBrushStyle::bsSolid);
                Canvas.Brush()->SetColor(s.BackgroundColor);
                DrawGaugeGaps(Canvas, piece, Percent, snapshot, Rect, s);
            }
        }
    }
    // Comes last so that the bar cannot cover the text, and also runs at 0 %, where no bar is
    // drawn.
    DrawGaugeText(Canvas, r, Percent, s);
}

bool IsOutlineFontInstalled(TCanvas* Canvas)
{
    if (!Canvas)
        return false;
    TEXTMETRIC tm;
    HDC dc = Canvas->Handle();
    if (!dc)
        return false;
    // GetTextMetrics reports on the font selected into the device context, so the canvas font is
    // selected for the call and the former one put back afterwards.
    HFONT old = SelectObject(dc, Canvas->Font()->Handle());
    const bool measured = GetTextMetrics(dc, tm);
    if (old)
        SelectObject(dc, old);
    // Only scalable fonts pass: the vector bit must be set and the device bit clear.
    if (!measured || !(tm.tmPitchAndFamily & TMPF_VECTOR) || (tm.tmPitchAndFamily & TMPF_DEVICE))
        return false;
    // Metrics alone prove little, since GDI substitutes another font for a name it does not know;
    // the name itself is checked too.
    return IsFontInstalled(Canvas->Font()->Name());
}

namespace {

TGPRectF LayoutRect(const TRect& r, float width)
{
    return TGPRectF { static_cast<float>(r.Left), static_cast<float>(r.Top), width,
        static_cast<float>(r.Height()) };
}

// The text through GDI+, anti-aliased; answers the measured box.
void DrawGdiplusText(TCanvas& Canvas, TAlignment Alignment, unsigned Format, const TRect& R, std::string Text,
    TFont& Font, bool Enabled, bool DoDraw, TAntiAlias AntiAlias, bool EndEllipsis, bool WordWrap,
    TRect& CalcRect)
{
    // The path is shortened first and with the widths of the canvas font. Text is a copy, so the
    // caller's string stays whole.
    if (Format & DT_PATH_ELLIPSIS) {
        std::string shortened;
        EllipsisText(true, Text, Canvas, R.Width(), shortened);
        Text = shortened;
    }
    TGPGraphics graphics(Canvas.Handle());
    auto family = std::make_unique<TGPFontFamily>(Font.Name());
    // A family GDI+ cannot supply is replaced by Arial so that the text still appears.
    const Status familyStatus = family->GetLastStatus();
    if (familyStatus == Status::FontFamilyNotFound || familyStatus == Status::FontStyleNotFound)
        family = std::make_unique<TGPFontFamily>("Arial");
    TGPFont font(family.get(), static_cast<float>(Font.Size()), gdip::FontStyleRegular, Unit_::UnitPoint);
    graphics.SetSmoothingMode(gdip::SmoothingModeAntiAlias);
    TGPStringFormat format(0, 0);
    format.SetAlignment(Alignment == TAlignment::taRightJustify ? StringAlignment::StringAlignmentFar
            : Alignment == TAlignment::taCenter                 ? StringAlignment::StringAlignmentCenter
                                                                : StringAlignment::StringAlignmentNear);
    format.SetLineAlignment(StringAlignment::StringAlignmentCenter);
    // Keeps an ampersand in the text as a plain character instead of an underline mark.
    format.SetHotkeyPrefix(HotkeyPrefix::HotkeyPrefixNone);
    TGPSolidBrush brush(ColorToArgb(Enabled ? Font.Color() : clGray));
    graphics.SetTextRenderingHint(AntiAlias == TAntiAlias::aaClearType
            ? TextRenderingHint::TextRenderingHintClearTypeGridFit
            : TextRenderingHint::TextRenderingHintAntiAlias);

    const TGPRectF layout = LayoutRect(R, static_cast<float>(R.Width()));
    // A layout 1000 pixels wide lets an overlong line show its real width; measured within R it
    // would be wrapped instead.
    const TGPRectF wide = LayoutRect(R, 1000.0f);
    TGPRectF box {};
    graphics.MeasureString(
        Text, -1, &font, !DoDraw || (!EndEllipsis && WordWrap) ? layout : wide, &format, box);
    // Taken before any end cut, so when drawing a shortened text the answer is still the box of
    // the longer one.
    CalcRect = Rect(static_cast<int>(Round(box.X)), static_cast<int>(Round(box.Y)),
        static_cast<int>(Round(box.X + box.Width)), static_cast<int>(Round(box.Y + box.Height)));
    if (!DoDraw)
        return;
    // Drops one character per pass until text and suffix fit or the text is used up. Without
    // EndEllipsis the suffix is empty and the text simply breaks off.
    if (box.Width > R.Width() && (EndEllipsis || !WordWrap)) {
        const std::string suffix = EndEllipsis ? "..." : "";
        for (;;) {
            graphics.MeasureString(Text + suffix, -1, &font, wide, &format, box);
            if (box.Width <= R.Width() || Text.empty())
                break;
            Text = FirstChars(Text, CharCount(Text) - 1);
        }
        Text += suffix;
    }
    graphics.DrawString(Text, -1, &font, layout, &format, &brush);
}

} // namespace

void DrawPanelText(TCanvas& Canvas, TAlignment Alignment, unsigned Format, const TRect& R,
    const std::string& Text, TFont* Font, bool Enabled, bool DoDraw, TAntiAlias AntiAlias, bool EndEllipsis,
    bool WordWrap, TRect& CalcRect)
{
    CalcRect = Rect(0, 0, 0, 0);
    if (Text.empty())
        return;
    TFont& font = Font ? *Font : *Canvas.Font();
    // Must precede the outline font test, which examines the font of the canvas. Only the name is
    // carried over.
    Canvas.Font()->SetName(font.Name());
    if (AntiAlias != TAntiAlias::aaNone && IsOutlineFontInstalled(&Canvas)) {
        DrawGdiplusText(Canvas, Alignment, Format, R, Text, font, Enabled, DoDraw, AntiAlias, EndEllipsis,
            WordWrap, CalcRect);
        return;
    }
    // This branch measures from the origin in a box of 1000 by 100, so CalcRect is not placed at R
    // as it is in the GDI+ branch.
    CalcRect = Rect(0, 0, 1000, 100);
    DrawTextEx(Canvas, Text, CalcRect, kDrawTextMeasureLine);
    if (!DoDraw)
        return;
    TRect r = R;
    DrawTextEx(Canvas, Text, r, Format);
}

// Removes one folder from the front and marks the place with dots, keeping a leading delimiter.
// "\a\b\" becomes "\...\b\" and then "\...\"; a lone delimiter becomes empty, so repeated calls
// come to an end.
void TrimPathFolder(std::string& Path)
{
    if (Path.empty())
        return;
    const char sep = PathDelimiter(Path);
    if (Path == std::string(1, sep)) {
        Path.clear();
        return;
    }
    const bool leading = Path.front() == sep;
    if (leading)
        Path.erase(0, 1);
    if (!Path.empty() && Path.front() == '.')
        Path.erase(0, std::min<size_t>(4, Path.size())); // the "...\" of an earlier step
    const size_t at = Path.find(sep);
    if (at != std::string::npos)
        Path = std::string("...") + sep + Path.substr(at + 1);
    else
        Path.clear();
    if (leading)
        Path.insert(Path.begin(), sep);
}

// Shortens the folder part and leaves the file name whole, even if that alone is wider than
// MaxWidth. "C:\a\b\f.txt" goes through "C:\...\b\f.txt", "C:\...\f.txt" and "...\f.txt" to
// "f.txt", stopping at the first that fits.
void FitFilePath(const std::string& Text, TCanvas& Canvas, int MaxWidth, std::string& Result)
{
    Result = Text;
    const char sep = PathDelimiter(Text);
    // A colon also ends the folder part, so "C:f.txt" splits into "C:" and "f.txt".
    const size_t cut = Text.find_last_of(std::string(1, sep) + ":");
    std::string folder = cut == std::string::npos ? std::string() : Text.substr(0, cut + 1);
    const std::string name = cut == std::string::npos ? Text : Text.substr(cut + 1);
    std::string drive;
    if (folder.size() >= 2 && folder[1] == ':') {
        drive = folder.substr(0, 2);
        folder.erase(0, 2);
    }
    const std::string trimmedRoot = std::string(1, sep) + "..." + sep;
    while ((!folder.empty() || !drive.empty()) && Canvas.TextWidth(Result) > MaxWidth) {
        // Once only the dots are left between drive and name, the drive goes next, together with
        // the leading delimiter.
        if (folder == trimmedRoot) {
            drive.clear();
            folder = std::string("...") + sep;
        } else if (folder.empty()) {
            drive.clear();
        } else {
            TrimPathFolder(folder);
        }
        Result = drive + folder + name;
    }
}

void EllipsisText(bool PathStyle, const std::string& Text, TCanvas& Canvas, int MaxWidth, std::string& Result)
{
    if (PathStyle) {
        FitFilePath(Text, Canvas, MaxWidth, Result);
        return;
    }
    std::string s = Text;
    if (!s.empty() && Canvas.TextWidth(s) > MaxWidth) {
        TEXTMETRIC tm;
        HDC dc = Canvas.Handle();
        HFONT old = dc ? SelectObject(dc, Canvas.Font()->Handle()) : nullptr;
        const bool measured = dc && GetTextMetrics(dc, tm);
        if (dc && old)
            SelectObject(dc, old);
        const int a = measured ? tm.tmAveCharWidth : 0;
        if (a <= 0) {
            Result.clear(); // no metrics: nothing sensible to cut to
            return;
        }
        // With no room for three average characters, a single dot stands for the whole text.
        if (3 * a >= MaxWidth) {
            s = ".";
        } else {
            const int length = CharCount(Text);
            // A first guess from the average width, corrected by measuring: a width of 100 and an
            // average of 6 start at 15 characters. The test above guarantees a start of at least
            // 2.
            int i = MaxWidth / a - 1;
            s = FirstChars(Text, i);
            if (Canvas.TextWidth(s + "...") > MaxWidth) {
                // Shrinks until the text with its dots is narrower than the limit; if nothing
                // fits, i reaches 0 and the dots remain alone.
                do {
                    --i;
                    s = FirstChars(Text, i);
                } while (!(Canvas.TextWidth(s + "...") < MaxWidth || i < 1));
            } else {
                // Grows until the text is too wide or complete, then steps back by one character,
                // the last length found to fit.
                do {
                    ++i;
                    s = FirstChars(Text, i);
                } while (!(Canvas.TextWidth(s + "...") > MaxWidth || i >= length));
                s = FirstChars(Text, i - 1);
            }
            s += "...";
        }
    }
    Result = s;
}

TColor RibbonFormCornerColor(const IRibbonForm& Form, TColor StylerBorder)
{
    // The styler's border colour outranks the caption colour, which outranks this grey. White from
    // either source is turned into black.
    TColor color = 0x808080;
    if (const std::optional<TColor> caption = Form.PagerCaptionTextColor())
        color = *caption;
    if (StylerBorder != clNone)
        color = StylerBorder;
    return color == 0xFFFFFF ? TColor(0x000000) : color;
}

void DrawRibbonFormCorners(TCanvas& Canvas, TColor Color, int Width, int Height)
{
    const int w = Width, h = Height;
    // Each row holds x1, y1, x2, y2 of a line: two for each side of the bottom left corner, then
    // their mirror images at the right.
    const int lines[][4] = {
        { 0, h - 7, 0, h },
        { 1, h - 4, 1, h },
        { 0, h - 1, 7, h - 1 },
        { 1, h - 2, 4, h - 2 },
        { w - 1, h - 7, w - 1, h },
        { w - 2, h - 4, w - 2, h },
        { w - 1, h - 1, w - 8, h - 1 },
        { w - 2, h - 2, w - 5, h - 2 },
    };
    // Filled as rectangles so that every line stops one pixel short of its end, as GDI draws it.
    for (const auto& l : lines) {
        // Equal x values mean a vertical line. The min and max also handle lines running
        // leftwards: from w - 1 to w - 8 the columns w - 7 to w - 1 are filled, seven pixels like
        // the line from 0 to 7.
        const TRect r = l[0] == l[2]
            ? Rect(l[0], std::min(l[1], l[3] + 1), l[0] + 1, std::max(l[1] + 1, l[3]))
            : Rect(std::min(l[0], l[2] + 1), l[1], std::max(l[0] + 1, l[2]), l[1] + 1);
        FillColorRect(Canvas, r, Color);
    }
}
