/*
 * Measures captions and paints them with GDI+ or with the canvas, and splits accelerator marks out
 * of a text. The three caption painters answer an empty rectangle for an empty text, measure,
 * return that measurement when RealDraw is off, and otherwise go on to draw. The glass and shadow
 * painters get everything up to the measurement from TMeasuredText, and MeasureTextWidth is a
 * measuring call of the shadow painter. What a painter changes in the canvas's font, brush or pen
 * is not undone. ParseAccelText feeds the vertical painter, whose underline is placed by
 * characters, not bytes.
 */
#include "ui/ribbon/drawing/RibbonText.h"

#include "ui/ribbon/drawing/RibbonDrawing.h"

#include "ui/controls/StatusPanelDrawing.h"
#include "ui/foundation/DizGDIP.h"
#include "ui/foundation/DizStyleIF.h"
#include "ui/support/ToolBarMetrics.h"

#include "platform/canvas/Bitmap.h"
#include "platform/canvas/CanvasText.h"
#include "platform/classes/SysUtils.h"
#include "platform/classes/Utf8.h"

#include <memory>
#include <vector>

using namespace plat;

namespace ribbon {

namespace {

float F(int v)
{
    return static_cast<float>(v);
}

int R0(float v)
{
    return static_cast<int>(Round(v));
}

TRect RectOfBox(const TGPRectF& b)
{
    // The far edges are rounded from the sums, not from a rounded width: X 0.4 and Width 10.3 give
    // Left 0 and Right 11 (from 10.7), where 0 + 10 would give 10.
    return { R0(b.X), R0(b.Y), R0(b.X + b.Width), R0(b.Y + b.Height) };
}

// Width is passed apart from R so that a caption can also be measured in a box wider than the one
// it is drawn in.
TGPRectF BoxOf(const TRect& R, float Width)
{
    return GPRectFFromXYWH(F(R.Left), F(R.Top), Width, F(R.Bottom - R.Top));
}

// Byte offsets where each character of Text starts.
std::vector<size_t> CharStarts(const std::string& Text)
{
    // For "aéb" the answer is 0, 1, 3, as é takes two bytes.
    std::vector<size_t> starts;
    TUtf8Reader reader(Text, TBrokenUtf8::KeepByte);
    TUtf8Char c;
    while (reader.Next(c))
        starts.push_back(c.Offset);
    return starts;
}

// The GDI+ font of Font: its family, or "Arial" when GDI+ has no such family or style.
struct TGPTextFont {
    // Declared before Font, so that it is destroyed after the font that was created from it.
    std::unique_ptr<TGPFontFamily> Family;
    std::unique_ptr<TGPFont> Font;
    int Style = 0;
    TGPTextFont(TFont& Source, bool KeepStrikeOut)
    {
        const TFontStyles s = Source.Style();
        // The sum of the GDI+ style bits: bold and underlined gives 1 + 4 = 5. Strike-out counts
        // only when the caller asks to keep it.
        Style = (s.Contains(TFontStyle::fsBold) ? 1 : 0) | (s.Contains(TFontStyle::fsItalic) ? 2 : 0)
            | (s.Contains(TFontStyle::fsUnderline) ? 4 : 0)
            | (KeepStrikeOut && s.Contains(TFontStyle::fsStrikeOut) ? 8 : 0);
        Family = std::make_unique<TGPFontFamily>(Source.Name());
        // Read before the font is made, because the font is built on whichever family results from
        // this check.
        const Status status = Family->GetLastStatus();
        if (status == Status::FontFamilyNotFound || status == Status::FontStyleNotFound)
            Family = std::make_unique<TGPFontFamily>("Arial");
        Font = std::make_unique<TGPFont>(Family.get(), F(Source.Size()), Style, Unit_::UnitPoint);
    }
};

StringAlignment AlignmentOf(TAlignment Alignment)
{
    switch (Alignment) {
    case TAlignment::taRightJustify:
        return StringAlignment::StringAlignmentFar;
    case TAlignment::taCenter:
        return StringAlignment::StringAlignmentCenter;
    default:
        return StringAlignment::StringAlignmentNear;
    }
}

unsigned DrawTextAlignment(TAlignment Alignment)
{
    return Alignment == TAlignment::taRightJustify ? DT_RIGHT
        : Alignment == TAlignment::taCenter        ? DT_CENTER
                                                   : DT_LEFT;
}

void SetHint(TGPGraphics& Graphics, TAntiAlias AntiAlias)
{
    // With aaNone the graphics object keeps the hint it has.
    if (AntiAlias == TAntiAlias::aaClearType)
        Graphics.SetTextRenderingHint(TextRenderingHint::TextRenderingHintClearTypeGridFit);
    else if (AntiAlias == TAntiAlias::aaAntiAlias)
        Graphics.SetTextRenderingHint(TextRenderingHint::TextRenderingHintAntiAlias);
}

void PrepareFormat(TGPStringFormat& Format, TAlignment Alignment, bool NoTrimming)
{
    Format.SetAlignment(AlignmentOf(Alignment));
    // The line alignment is the vertical one: the text sits in the middle of the box's height.
    Format.SetLineAlignment(StringAlignment::StringAlignmentCenter);
    // GDI+ then takes "&" as a prefix: it is left out and the next character is underlined, in
    // measuring as in drawing.
    Format.SetHotkeyPrefix(HotkeyPrefix::HotkeyPrefixShow);
    if (NoTrimming)
        Format.SetTrimming(StringTrimming::StringTrimmingNone);
}

TColor TextColor(TFont& Font, bool Enabled)
{
    return Enabled ? Font.Color() : clGray;
}

// The measurement shared by the glass and the shadow text: GDI+ in the layout box, or the canvas
// word by word from a 2-pixel-wide start (Bottom then being the text height itself).
TGPRectF MeasureGlassOrShadow(TCanvas& Canvas, TGPGraphics& Graphics, const std::string& T,
    const TGPTextFont& Font, const TGPRectF& Layout, const TGPStringFormat& Format, TAntiAlias AntiAlias)
{
    TGPRectF box {};
    if (AntiAlias != TAntiAlias::aaNone) {
        Graphics.MeasureString(T, -1, Font.Font.get(), Layout, &Format, box);
        return box;
    }
    // DT_CALCRECT draws nothing and resizes rc. With DT_WORDBREAK the narrow start grows only to
    // the widest word, so "File menu" is measured on two lines. The returned height is assigned
    // after the call and so replaces the Bottom that the call wrote.
    TRect rc { R0(Layout.X), R0(Layout.Y), R0(Layout.X) + 2, R0(Layout.Y) };
    rc.Bottom = DrawTextEx(Canvas, T, rc, DT_CALCRECT | DT_WORDBREAK);
    return GPRectFFromXYWH(F(rc.Left), F(rc.Top), F(rc.Right - rc.Left), F(rc.Bottom - rc.Top));
}

// What the glass and the shadow text share: the graphics object, font, layout box and format,
// and the text measured in them.
struct TMeasuredText {
    TGPGraphics Graphics;
    TGPTextFont Font;
    TGPRectF Layout;
    TGPStringFormat Format { 0, 0 };
    TGPRectF Box {};
    TMeasuredText(TCanvas& Canvas, TAlignment Alignment, const TRect& R, const std::string& T, TFont& AFont,
        TAntiAlias AntiAlias, bool Smooth)
        : Graphics(Canvas.Handle())
        , Font(AFont, false)
        , Layout(BoxOf(R, F(R.Right - R.Left)))
    {
        // Callers switch Smooth off for drawing on glass or with a shadow; the outline fills there
        // set the high-quality mode themselves.
        if (Smooth)
            Graphics.SetSmoothingMode(gdip::SmoothingModeAntiAlias);
        // Format and hint have to be set before the measuring below, which depends on both.
        PrepareFormat(Format, Alignment, true);
        SetHint(Graphics, AntiAlias);
        Box = MeasureGlassOrShadow(Canvas, Graphics, T, Font, Layout, Format, AntiAlias);
    }
};

// A text outline in the layout box filled with Color.
void FillTextPath(TGPGraphics& Graphics, const std::string& T, const TGPTextFont& Font, int Style,
    float EmSize, const TGPRectF& Layout, const TGPStringFormat& Format, ARGB Color)
{
    // AddString takes a family, a style and an em size in the graphics object's units. The style
    // and point size held in Font have no effect here, so callers pass both.
    TGPGraphicsPath path;
    path.AddString(T, -1, Font.Family.get(), Style, EmSize, Layout, &Format);
    TGPSolidBrush brush(Color);
    Graphics.FillPath(&brush, &path);
}

} // namespace

TRect DrawCaptionText(TCanvas& Canvas, TAlignment Alignment, unsigned DTFormat, const TRect& R,
    const std::string& Caption, TFont& Font, bool Enabled, bool RealDraw, TAntiAlias AntiAlias, bool Ellipsis)
{
    if (Caption.empty())
        return {};
    // The name must be on the canvas before the outline font test, which is given only the canvas.
    // Nothing else is taken over from Font, so the canvas path below writes in the canvas's own
    // size and style.
    Canvas.Font()->SetName(Font.Name());
    if (AntiAlias == TAntiAlias::aaNone || !IsOutlineFontInstalled(&Canvas)) {
        TRect result { 0, 0, 1000, 100 };
        DrawTextEx(Canvas, Caption, result, DT_CALCRECT | DT_SINGLELINE);
        if (RealDraw) {
            TRect r = R;
            DrawTextEx(Canvas, Caption, r, DTFormat);
        }
        return result;
    }
    TGPGraphics graphics(Canvas.Handle());
    graphics.SetSmoothingMode(gdip::SmoothingModeAntiAlias);
    const TGPTextFont font(Font, true);
    TGPStringFormat format(0, 0);
    PrepareFormat(format, Alignment, false);
    SetHint(graphics, AntiAlias);
    const TGPRectF layout = BoxOf(R, F(R.Right - R.Left));
    const TGPRectF wide = BoxOf(R, 1000.0f);
    TGPRectF box {};
    // When drawing, the wide box keeps a caption longer than R from being wrapped at R's width, so
    // that its width can be compared with R below. The answer is fixed by this measurement, before
    // any shortening.
    graphics.MeasureString(Caption, -1, font.Font.get(), RealDraw ? wide : layout, &format, box);
    const TRect result = RectOfBox(box);
    if (!RealDraw)
        return result;
    std::string text = Caption;
    if (box.Width > F(R.Right - R.Left)) {
        const std::string suffix = Ellipsis ? "..." : "";
        std::vector<size_t> starts = CharStarts(text);
        for (size_t step = 0; step <= starts.size(); ++step) {
            // The suffix is measured together with the text, so the dots count towards the width.
            graphics.MeasureString(text + suffix, -1, font.Font.get(), wide, &format, box);
            // Leaving on an empty text also keeps starts.back() below from being called on an
            // empty list.
            if (box.Width <= F(R.Right - R.Left) || text.empty())
                break;
            // Cutting at the start of the last character removes it whole: "aé" has the starts 0
            // and 1, so resize(1) leaves "a".
            text.resize(starts.back());
            starts.pop_back();
        }
        text += suffix;
    }
    TGPSolidBrush brush(ColorToArgb(TextColor(Font, Enabled)));
    // Drawn in the box of R, not in the wide one, so that the alignment refers to R.
    graphics.DrawString(text, -1, font.Font.get(), layout, &format, &brush);
    return result;
}

TRect DrawGlassText(TCanvas& Canvas, TAlignment Alignment, const TRect& R, const std::string& Caption,
    const std::string& WideCaption, TFont& Font, bool Enabled, bool RealDraw, TAntiAlias AntiAlias,
    bool Opaque, TColor BackColor, bool OnGlass)
{
    const std::string& t = Caption.empty() ? WideCaption : Caption;
    if (t.empty())
        return {};
    TMeasuredText m(Canvas, Alignment, R, t, Font, AntiAlias, !(OnGlass && RealDraw));
    TGPGraphics& graphics = m.Graphics;
    const TGPTextFont& font = m.Font;
    const TGPRectF& layout = m.Layout;
    const TGPStringFormat& format = m.Format;
    const TGPRectF& box = m.Box;
    const TColor color = TextColor(Font, Enabled);
    const TRect result = RectOfBox(box);
    if (!RealDraw)
        return result;
    if (OnGlass && Opaque) {
        // GDI writes the text on a bitmap as large as the measured box. DrawGraphicGP then leaves
        // out the colour of the top-left pixel, normally BackColor when one is given, so that the
        // text and its blended edges are what reaches the canvas.
        TBitmap bitmap;
        bitmap.SetSize(R0(box.Width), R0(box.Height));
        TCanvas& bc = *bitmap.Canvas();
        if (BackColor != clNone) {
            bc.Brush()->SetColor(BackColor);
            bc.FillRect({ 0, 0, bitmap.Width(), bitmap.Height() });
        }
        bc.SetFont(Font);
        // Set after the font, so that the grey of a disabled caption replaces the font's own
        // colour.
        bc.Font()->SetColor(color);
        bc.Brush()->SetStyle(TBrushStyle::bsClear);
        TRect r { 0, 0, bitmap.Width(), bitmap.Height() };
        DrawTextEx(bc, t, r, DrawTextAlignment(Alignment) | DT_SINGLELINE | DT_VCENTER);
        DrawGraphicGP(&graphics, &Canvas, { R0(box.X) + 2, R0(box.Y) + 1 }, &bitmap, true);
    } else if (OnGlass) {
        graphics.SetSmoothingMode(gdip::SmoothingModeHighQuality);
        const float scale = RibbonDPIScale();
        // The em size for the outline: font size 9 gives 12 at scale 1 and (9 + 2) * 1.5 = 16.5 at
        // scale 1.5.
        const float em = scale == 1.0f ? F(Font.Size() + 3) : F(Font.Size() + 2) * scale;
        // Both fills use the same box, so the second covers the first except in partly covered
        // edge pixels, which keep some of the paler colour. Style 0 gives the regular face
        // whatever the font's style.
        FillTextPath(graphics, t, font, 0, em, layout, format, ColorToArgb(BlendColor(color, clWhite, 60)));
        FillTextPath(graphics, t, font, 0, em, layout, format, ColorToArgb(color));
    } else if (AntiAlias != TAntiAlias::aaNone) {
        TGPSolidBrush brush(ColorToArgb(color));
        graphics.DrawString(t, -1, font.Font.get(), layout, &format, &brush);
    } else {
        // This branch writes with the canvas's font as it stands, not with Font, so the caller
        // must have set it.
        TRect rc { R0(layout.X), R0(layout.Y), R0(layout.X + layout.Width), R0(layout.Y + layout.Height) };
        Canvas.Brush()->SetStyle(TBrushStyle::bsClear);
        DrawTextEx(Canvas, t, rc, DrawTextAlignment(Alignment) | DT_SINGLELINE | DT_VCENTER);
    }
    return result;
}

TRect DrawShadowText(TCanvas& Canvas, TAlignment Alignment, const TRect& R, const std::string& Caption,
    const std::string& WideCaption, TFont& Font, bool Enabled, bool RealDraw, TAntiAlias AntiAlias,
    TColor ShadowColor, bool Shadowed)
{
    const std::string& t = Caption.empty() ? WideCaption : Caption;
    if (t.empty())
        return {};
    TMeasuredText m(Canvas, Alignment, R, t, Font, AntiAlias, !(Shadowed && RealDraw));
    TGPGraphics& graphics = m.Graphics;
    const TGPTextFont& font = m.Font;
    const TGPRectF& layout = m.Layout;
    const TGPStringFormat& format = m.Format;
    const TRect result = RectOfBox(m.Box);
    if (!RealDraw)
        return result;
    const TColor color = TextColor(Font, Enabled);
    if (Shadowed) {
        // Both outlines from the shown text, so that a caption given only wide is drawn too.
        graphics.SetSmoothingMode(gdip::SmoothingModeHighQuality);
        // Font size 9 gives 11 at scale 1 and 16.5 at scale 1.5; scale 1 has no case of its own
        // here.
        const float em = F(Font.Size() + 2) * RibbonDPIScale();
        const TGPRectF lower = GPRectFFromXYWH(layout.X, layout.Y + 1, layout.Width, layout.Height);
        // The darker copy has to be filled first, so that the text lies over it and only the lower
        // rim shows.
        FillTextPath(graphics, t, font, gdip::FontStyleBold, em, lower, format,
            ColorToArgb(DarkenColor(ShadowColor, 35)));
        FillTextPath(graphics, t, font, gdip::FontStyleBold, em, layout, format, ColorToArgb(color));
    } else {
        TGPSolidBrush brush(ColorToArgb(color));
        graphics.DrawString(t, -1, font.Font.get(), layout, &format, &brush);
    }
    return result;
}

int MeasureTextWidth(TCanvas& Canvas, const std::string& Caption, const std::string& WideCaption, TFont& Font,
    TAntiAlias AntiAlias)
{
    // With RealDraw off the shadow arguments have no effect. GDI+ wraps at the box's 1000 pixels,
    // so a longer caption is not measured at its full length; an empty one gives 0.
    const TRect r = DrawShadowText(Canvas, TAlignment::taLeftJustify, { 0, 0, 1000, 100 }, Caption,
        WideCaption, Font, true, false, AntiAlias, clNone, false);
    return r.Right - r.Left;
}

TAccelText ParseAccelText(const std::string& Text)
{
    TAccelText result;
    TUtf8Reader reader(Text, TBrokenUtf8::KeepByte);
    TUtf8Char c;
    int visible = 0;
    bool prefix = false;
    while (reader.Next(c)) {
        const std::string bytes = Text.substr(c.Offset, c.Length);
        // An "&" only arms the prefix and the next character decides. In "A&&B&C" the second "&"
        // becomes text and the C is marked, which gives "A&BC" with Index 4. An "&" at the very
        // end is dropped.
        if (!prefix && bytes == "&") {
            prefix = true;
            continue;
        }
        ++visible;
        // The first marked character wins; later marks are stripped but not recorded.
        if (prefix && bytes != "&" && result.Index == 0)
            result.Index = visible;
        prefix = false;
        result.Visible += bytes;
    }
    return result;
}

void DrawVerticalAccelText(TCanvas& Canvas, const std::string& Text, TPoint P)
{
    const TAccelText accel = ParseAccelText(Text);
    Canvas.TextOut(P.X, P.Y, accel.Visible);
    if (accel.Index == 0)
        return;
    const std::vector<size_t> starts = CharStarts(accel.Visible);
    // The index is at least 1 here, so starts[k - 1] is the first byte of the marked character. It
    // ends where the next one starts, or at the end of the text when it is the last.
    const size_t k = static_cast<size_t>(accel.Index);
    const size_t markEnd = k < starts.size() ? starts[k] : accel.Visible.size();
    const std::string before = accel.Visible.substr(0, starts[k - 1]);
    const std::string mark = accel.Visible.substr(starts[k - 1], markEnd - starts[k - 1]);
    const int h = Canvas.TextHeight(accel.Visible);
    // The text runs down from P with its height to the left, so the underline stands at its left
    // side. With P (20, 5), height 13 and widths 6 and 7, the line is at x = 8 from y = 11 to 18;
    // GDI leaves out the end point, so the last pixel is 17.
    const int x = P.X - h + 1;
    const int y1 = P.Y + Canvas.TextWidth(before);
    const int y2 = y1 + Canvas.TextWidth(mark);
    Canvas.Pen()->SetColor(Canvas.Font()->Color());
    Canvas.MoveTo(x, y1);
    Canvas.LineTo(x, y2);
}

} // namespace ribbon
