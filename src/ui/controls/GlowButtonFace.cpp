/*
 * Paints a glow button's face and answers how large its content is and where its caption lands.
 * Painting goes from back to front: fills, frame, focus marks, caption, glyph and finally the
 * drop-down arrow. The three public routines share MeasureContent, which sets up the text,
 * measures it with GDI or GDI+ and writes In.Size, so a measured size and a painted face come from
 * the same sums. Placement needs those measurements and drawing needs the placement, so that order
 * is fixed. The two routines that do not paint use a canvas kept for each thread.
 */
#include "ui/controls/GlowButtonFace.h"

#include "ui/controls/GlassButtonContent.h"
#include "ui/controls/GlowDrawing.h"
#include "ui/controls/GlowImageDrawing.h"

#include "ui/foundation/DizGDIP.h"
#include "ui/foundation/DizGPPicture.h"
#include "ui/foundation/DizStyleIF.h"

#include "platform/canvas/Bitmap.h"
#include "platform/classes/SysUtils.h"

#include <algorithm>
#include <map>
#include <memory>

using namespace plat;

namespace {

// Shared by all buttons in the process and read at each paint. Setting it repaints nothing.
bool gDrawSplitLineAlways = false;

int RoundI(double v)
{
    return static_cast<int>(Round(v));
}

// Translates the font's style set into GDI+ flags joined by OR; a font with none of the three
// gives 0, the regular style.
int GPStyle(const TFont& font)
{
    int style = 0;
    if (font.Style().Contains(TFontStyle::fsBold))
        style |= plat::gdip::FontStyleBold;
    if (font.Style().Contains(TFontStyle::fsItalic))
        style |= plat::gdip::FontStyleItalic;
    if (font.Style().Contains(TFontStyle::fsUnderline))
        style |= plat::gdip::FontStyleUnderline;
    return style;
}

// A GDI+ family of the font's name, "Arial" when GDI+ does not know it. Families are kept by name
// in each thread: resolving one is most of what measuring a caption costs, and the installed fonts
// stay as they are while the program runs.
std::shared_ptr<const TGPFontFamily> FamilyOf(const TFont& font)
{
    // One map for each thread, so lookups need no lock and no family is handed to another thread
    // through it.
    thread_local std::map<std::string, std::shared_ptr<const TGPFontFamily>> kept;
    constexpr size_t kMaxKept = 64;
    if (const auto it = kept.find(font.Name()); it != kept.end())
        return it->second;
    auto family = std::make_shared<TGPFontFamily>(font.Name());
    Status s = family->GetLastStatus();
    // The replacement is later stored under the name asked for, so an unknown font costs its
    // failed lookup once and not at each measure.
    if (s == Status::FontFamilyNotFound || s == Status::FontStyleNotFound) {
        family = std::make_shared<TGPFontFamily>("Arial");
        s = family->GetLastStatus();
    }
    // A family that failed is returned but not kept, so the next call tries again.
    if (s != Status::Ok)
        return family;
    // The map is emptied whole when it reaches 64 names. Text set-ups in use are unaffected, since
    // each shares ownership of its families.
    if (kept.size() >= kMaxKept)
        kept.clear();
    kept.emplace(font.Name(), family);
    return family;
}

// Selects whatever font the canvas holds now, so SetFont has to come before this call and a change
// of font needs a new call. The transparent mode keeps GDI from painting a box behind the letters
// over the gradient.
HDC PrepareText(TCanvas& canvas, TColor color)
{
    HDC dc = canvas.Handle();
    SelectObject(dc, canvas.Font()->Handle());
    SetTextColor(dc, static_cast<COLORREF>(ColorToRGB(color)));
    SetBkMode(dc, TRANSPARENT);
    return dc;
}

// For the notes "a" and "b" the result is "a\r\nb", or "a\r\nb\r\n" with trailingBreak. An empty
// list gives an empty string, which later steps take to mean no notes.
std::string JoinNotes(const std::vector<std::string>& notes, bool trailingBreak)
{
    std::string out;
    for (size_t i = 0; i < notes.size(); ++i) {
        out += notes[i];
        if (trailingBreak || i + 1 < notes.size())
            out += "\r\n";
    }
    return out;
}

void DrawFrame(TGPGraphics& g, const TGlowFaceInputs& In, int radius)
{
    const TRect& R = In.R;
    // Right and Bottom serve as width and height here, so the face is expected to start at (0, 0).
    // The one taken off puts the far edges on the last pixels: a 100 pixel wide face has its right
    // edge at x 99.
    const int x = R.Left, y = R.Top, w = R.Right - 1, h = R.Bottom - 1;
    const bool emphasised = In.MouseEnter || In.DownChecked;
    switch (In.Position) {
    case TButtonPosition::bpStandalone:
        DrawRoundRect(g, In.BorderColor, x, y, w, h, radius);
        break;
    case TButtonPosition::bpLeft:
        DrawLeftFrame(g, In.BorderColor, x, y, w, h, radius);
        break;
    case TButtonPosition::bpRight:
        DrawRightFrame(g, In.BorderColor, x, y, w, h, radius, emphasised);
        break;
    case TButtonPosition::bpMiddle:
        DrawMiddleFrame(g, In.BorderColor, x, y, w, h, radius, emphasised);
        break;
    }
}

// Everything the text steps share: the text, its engine, fonts and the format.
struct TTextSetup {
    std::string Text;
    bool GdiPlus = false;
    // The families are declared before the fonts built from them, so the fonts are destroyed
    // first.
    std::shared_ptr<const TGPFontFamily> Family, NotesFamily;
    std::unique_ptr<TGPFont> Font, NotesFont;
    std::unique_ptr<TGPStringFormat> Format;
    std::string NotesText; // GDI: lines joined; GDI+: each line ends with a break
    unsigned HidePrefix = 0;
    TBoxF Layout; // X, Y, W, H
};

// Measures with DT_CALCRECT, which draws nothing: DrawText returns the height and widens or
// lengthens the rectangle. Without notes nh and nw are left as they came in.
void MeasureGdi(TCanvas& canvas, const TGlowFaceInputs& In, const TTextSetup& t, int gw, TGlowTextMetrics& m)
{
    canvas.SetFont(*In.Font);
    const int x = RoundI(t.Layout.X), y = RoundI(t.Layout.Y);
    // The small starting width does not limit an unwrapped caption, because DT_CALCRECT stretches
    // the right edge to fit a single line. A wrapped one needs the real width set below, as that
    // decides where lines break.
    TRect r { x, y, x + 2, y };
    unsigned flags = DT_CALCRECT | t.HidePrefix;
    if (In.WordWrap) {
        r.Right = x + RoundI(t.Layout.W);
        flags |= DT_WORDBREAK;
    } else {
        flags |= DT_SINGLELINE;
    }
    m.th = static_cast<float>(DrawText(PrepareText(canvas, In.Font->Color()), t.Text, r, flags));
    m.tw = static_cast<float>(r.Right - r.Left);
    m.Xm = static_cast<float>(x);
    if (t.NotesText.empty())
        return;
    canvas.SetFont(*In.NotesFont);
    // Notes get the width left after the glyph and the margin: a layout of 200 with a glyph of 16
    // and a margin of 4 leaves 180.
    TRect n { x, y, x + RoundI(t.Layout.W) - gw - In.MarginHorz, y };
    // DT_SINGLELINE is left out even without wrapping, since it would make GDI ignore the breaks
    // between the notes.
    const unsigned nflags = DT_CALCRECT | (In.WordWrap ? DT_WORDBREAK : 0u);
    m.nh = static_cast<float>(DrawText(PrepareText(canvas, In.NotesFont->Color()), t.NotesText, n, nflags));
    m.nw = static_cast<float>(n.Right - n.Left);
}

// The GDI+ counterpart of MeasureGdi. It also takes Xm from the measured box, as the format's
// alignment decides where in the layout the text begins.
void MeasureGdiPlus(TGPGraphics& g, const TGlowFaceInputs& In, TTextSetup& t, int gw, TGlowTextMetrics& m)
{
    TBoxF lr = t.Layout;
    const bool side = In.Layout == TButtonLayout::blGlyphLeft || In.Layout == TButtonLayout::blGlyphRight
        || In.Layout == TButtonLayout::blGlyphLeftAdjusted
        || In.Layout == TButtonLayout::blGlyphRightAdjusted;
    if (side)
        lr.W -= float(In.Spacing);
    TGPRectF box {};
    g.MeasureString(t.Text, -1, t.Font.get(), GPRectFFromXYWH(lr.X, lr.Y, lr.W, lr.H), t.Format.get(), box);
    m.Xm = box.X;
    m.tw = box.Width;
    m.th = box.Height;
    // Comes after the caption is measured, so it narrows the notes only. With a width of 100, a
    // spacing of 2, a glyph of 16 and a side layout, the caption gets 98 and the notes 80.
    if (gw > 0)
        lr.W -= float(gw + In.Spacing);
    if (t.NotesText.empty())
        return;
    TGPRectF nbox {};
    g.MeasureString(
        t.NotesText, -1, t.NotesFont.get(), GPRectFFromXYWH(lr.X, lr.Y, lr.W, lr.H), t.Format.get(), nbox);
    m.nw = nbox.Width;
    m.nh = nbox.Height;
}

// GDI obeys DT_VCENTER and DT_BOTTOM only for a single line. Wrapped text and captions with notes
// therefore get their top computed in GdiTextBox, and these flags tell it which rule to use.
unsigned GdiLayoutFlags(TButtonLayout l, bool notes)
{
    switch (l) {
    case TButtonLayout::blGlyphLeft:
        return DT_CENTER | (notes ? 0u : DT_VCENTER);
    case TButtonLayout::blGlyphLeftAdjusted:
        return DT_LEFT | (notes ? 0u : DT_VCENTER);
    case TButtonLayout::blGlyphTop:
    case TButtonLayout::blGlyphTopAdjusted:
        return DT_CENTER;
    case TButtonLayout::blGlyphRight:
    case TButtonLayout::blGlyphBottom:
        return DT_VCENTER | DT_CENTER;
    case TButtonLayout::blGlyphRightAdjusted:
        return DT_VCENTER | DT_RIGHT;
    case TButtonLayout::blGlyphBottomAdjusted:
        return DT_BOTTOM | DT_CENTER;
    }
    return DT_CENTER;
}

// Where GDI draws the caption: the rectangle and flags of its DrawText.
struct TGdiTextBox {
    TRect R;
    unsigned Flags = 0;
};

// Both the painter and GlowCaptionRect take the caption's place from here, so the reported
// rectangle follows the drawn text.
TGdiTextBox GdiTextBox(TCanvas& canvas, const TGlowFaceInputs& In, const TTextSetup& t,
    const TGlowTextMetrics& m, const TGlowPlacement& place, int gh)
{
    const TBoxF& b = place.Text;
    TRect r { RoundI(b.X), RoundI(b.Y), RoundI(b.X) + RoundI(b.W), RoundI(b.Y) + RoundI(b.H) };
    canvas.Brush()->SetStyle(TBrushStyle::bsClear);
    const bool notes = !t.NotesText.empty();
    const TButtonLayout l = In.Layout;
    unsigned flags = (In.WordWrap ? DT_WORDBREAK : DT_SINGLELINE) | GdiLayoutFlags(l, notes) | t.HidePrefix;
    if (l == TButtonLayout::blGlyphLeftAdjusted) {
        r.Left += 2;
        if (notes)
            r.Top = (r.Bottom - r.Top - RoundI(m.th) - RoundI(m.nh)) / 2;
    }
    if (notes && !In.WordWrap) {
        // The caption with its notes under it is placed as one block, so neither lands on the other.
        const int block = RoundI(m.th) + RoundI(m.nh);
        // In a box 60 high, a caption of 16 and notes of 24 make a block of 40, so the top moves
        // down by 10.
        if (flags & DT_VCENTER)
            r.Top += (r.Bottom - r.Top - block) / 2;
        else if (flags & DT_BOTTOM)
            r.Top = r.Bottom - block;
        // The block's place is settled now; left in, these flags would make DrawText align the
        // caption a second time inside the moved rectangle.
        flags &= ~(DT_VCENTER | DT_BOTTOM);
    }
    canvas.SetFont(*In.Font);
    const TColor color = In.Enabled ? In.Font->Color() : TColor(0x808080);
    if (In.WordWrap) {
        // Measured on a copy, because DT_CALCRECT changes the rectangle it is given and r must
        // keep its width for drawing.
        TRect calc = r;
        int h = DrawText(PrepareText(canvas, color), t.Text, calc, flags | DT_CALCRECT);
        const bool left = l == TButtonLayout::blGlyphLeft || l == TButtonLayout::blGlyphLeftAdjusted;
        if (left && notes) {
            canvas.SetFont(*In.NotesFont);
            TRect ncalc = r;
            h += DrawText(
                PrepareText(canvas, In.NotesFont->Color()), t.NotesText, ncalc, flags | DT_CALCRECT);
            // The caption's font has to be current on return: both callers go straight on to
            // PrepareText, which selects the canvas's font.
            canvas.SetFont(*In.Font);
        }
        switch (l) {
        case TButtonLayout::blGlyphTop:
            // Text begins right under the glyph: a glyph at y 4 that is 16 high puts it at 20.
            r.Top = place.Glyph.Y + gh;
            break;
        case TButtonLayout::blGlyphBottomAdjusted:
            r.Top = r.Bottom - h;
            break;
        case TButtonLayout::blGlyphTopAdjusted:
            break;
        default:
            r.Top = (r.Bottom - r.Top - h) / 2;
            break;
        }
    }
    return { r, flags };
}

void DrawGdiText(TCanvas& canvas, const TGlowFaceInputs& In, const TTextSetup& t, const TGlowTextMetrics& m,
    const TGlowPlacement& place, int gh)
{
    auto [r, flags] = GdiTextBox(canvas, In, t, m, place, gh);
    const TColor color = In.Enabled ? In.Font->Color() : TColor(0x808080);
    DrawText(PrepareText(canvas, color), t.Text, r, flags);
    if (t.NotesText.empty())
        return;
    // The notes start where the measured caption ends: with a top of 10, a caption of 16 and notes
    // of 24 they take 26 to 50.
    TRect n { r.Left, r.Top + RoundI(m.th), r.Right, 0 };
    n.Bottom = n.Top + RoundI(m.nh);
    canvas.SetFont(*In.NotesFont);
    DrawText(PrepareText(canvas, In.NotesFont->Color()), t.NotesText, n, flags);
}

// The layout rectangle GDI+ draws the caption in (its format set for it).
TBoxF GdiPlusTextBox(
    const TGlowFaceInputs& In, TTextSetup& t, const TGlowTextMetrics& m, const TGlowPlacement& place, int gh)
{
    TBoxF b = place.Text;
    const bool notes = !t.NotesText.empty();
    if (notes) {
        // With notes the top is worked out by hand, so the format must align to the top or GDI+
        // would centre the caption again. This changes the shared format, so the box has to be
        // computed before anything is drawn with it.
        t.Format->SetLineAlignment(StringAlignment::StringAlignmentNear);
        b.Y += (b.H - RoundI(m.th) - RoundI(m.nh)) / 2;
        // Below a glyph on top; the bottom layouts' text rectangle already ends above theirs.
        const TButtonLayout l = In.Layout;
        if (l == TButtonLayout::blGlyphTop || l == TButtonLayout::blGlyphTopAdjusted)
            b.Y += float(gh);
    }
    b.X -= 1;
    return b;
}

// Caption and notes use the same format and differ only in font, brush and top. A disabled button
// greys the caption, while the notes keep their own font's colour.
void DrawGdiPlusText(TGPGraphics& g, const TGlowFaceInputs& In, TTextSetup& t, const TGlowTextMetrics& m,
    const TGlowPlacement& place, int gh)
{
    const TBoxF b = GdiPlusTextBox(In, t, m, place, gh);
    const bool notes = !t.NotesText.empty();
    TGPSolidBrush brush(ColorToArgb(In.Enabled ? In.Font->Color() : TColor(0x808080)));
    g.DrawString(t.Text, -1, t.Font.get(), GPRectFFromXYWH(b.X, b.Y, b.W, b.H), t.Format.get(), &brush);
    if (!notes)
        return;
    TGPSolidBrush notesBrush(ColorToArgb(In.NotesFont->Color()));
    g.DrawString(t.NotesText, -1, t.NotesFont.get(), GPRectFFromXYWH(b.X, b.Y + RoundI(m.th), b.W, b.H),
        t.Format.get(), &notesBrush);
}

// Takes the first source that is present: the bitmap, then the picture, then the image list. A
// glyph size with both sides above zero stretches a bitmap or picture to it; the image list
// ignores it.
void DrawGlyph(
    TCanvas& canvas, TGPGraphics& g, const TGlowFaceInputs& In, TPoint at, bool hasText, int BW, int BH)
{
    const bool forced = In.GlyphSize.X > 0 && In.GlyphSize.Y > 0;
    const TRect stretched { at.X, at.Y, at.X + In.GlyphSize.X, at.Y + In.GlyphSize.Y };
    // A bitmap one pixel wide or high counts as no bitmap, and the next source gets its turn.
    if (In.GlyphBitmap && In.GlyphBitmap->Width() > 1 && In.GlyphBitmap->Height() > 1) {
        if (forced) {
            In.GlyphBitmap->SetTransparent(true);
            canvas.StretchDraw(stretched, In.GlyphBitmap);
        } else {
            canvas.Draw(at.X, at.Y, In.GlyphBitmap);
        }
        return;
    }
    if (In.Picture && !In.Picture->Empty()) {
        if (forced) {
            DrawPictureStretched(g, canvas, stretched, *In.Picture);
        } else if (!hasText && In.Icon) {
            // The icon is used only without text, and is scaled to the size the layout worked with
            // so that it fills the place reserved for it.
            const TPoint size = GlowGlyphSize(In, false);
            canvas.StretchDraw(TRect { at.X, at.Y, at.X + size.X, at.Y + size.Y }, In.Icon);
        } else {
            DrawPictureClipped(g, at, *In.Picture, BW, BH);
        }
        return;
    }
    if (!In.Images || In.ImageIndex == -1)
        return;
    // The order of these cases matters. The toolbar case goes through GDI+ before the enabled
    // state is looked at; after it, a disabled button uses its own disabled list if there is one,
    // drawn as enabled because that list supplies the disabled look. Without such a list the
    // normal images are desaturated on Vista or newer, and older systems leave it to the list's
    // own disabled drawing.
    if (In.ParentIsQuickAccessToolBar && (In.IsOnGlassQAT || (GetGlassTabsFlag() && GetScenicRibbonFlag())))
        DrawImageListImageGDIP(&g, at, In.Images, In.ImageIndex, hasText || In.ImagesEnabled);
    else if (!In.ImagesEnabled && !In.DisabledImages && IsVistaOrNewer())
        DrawImageListSaturated(canvas.Handle(), In.Images, In.ImageIndex, at.X, at.Y);
    else if (!In.ImagesEnabled && In.DisabledImages)
        In.DisabledImages->Draw(canvas, at.X, at.Y, In.ImageIndex, true);
    else
        In.Images->Draw(canvas, at.X, at.Y, In.ImageIndex, In.ImagesEnabled);
}

void DrawDropDown(TCanvas& canvas, const TGlowFaceInputs& In, const TRect& DR)
{
    canvas.Brush()->SetStyle(TBrushStyle::bsClear);
    // The line lies on the side facing the main button: the left edge of DR when the arrow is on
    // the right, its top edge when it is below.
    if ((In.HotLook || gDrawSplitLineAlways) && In.DropDownSplit) {
        canvas.Pen()->SetColor(ColorToRGB(In.BorderColor));
        canvas.MoveTo(DR.Left, DR.Top);
        if (In.DropDownPosition == TDropDownPosition::dpRight)
            canvas.LineTo(DR.Left, DR.Bottom);
        else
            canvas.LineTo(DR.Right, DR.Top);
    }
    const TPoint p = GlowArrowPoint(DR, In.DropDownDirection);
    const TColor color = In.Enabled ? clBlack : TColor(0x808080);
    if (In.IsOnGlassQAT || (GetGlassTabsFlag() && GetScenicRibbonFlag()))
        DrawArrowGDIP(canvas, p, color);
    else
        DrawArrow(canvas, p, color, In.DropDownDirection);
}

// Steps 7 to 13: fonts, text, measuring. Returns false when no text is drawn.
bool SetUpText(TCanvas& canvas, TGPGraphics& g, const TGlowFaceInputs& In, TTextSetup& t, const TBoxF& layout)
{
    const bool glyphSizeSet = In.GlyphSize.X > 0 && In.GlyphSize.Y > 0;
    const std::string caption = GlowCaptionText(In.Caption, glyphSizeSet);
    t.Text = !caption.empty() ? caption : In.WideCaption;
    // A button without a caption is still measured as if it had one character, so its size
    // includes a line of text.
    if (t.Text.empty() && In.Measure)
        t.Text.assign(1, '!'); // not = "!": GCC 12 warns falsely of an overlapping copy
    if (t.Text.empty())
        return false;
    t.Layout = layout;
    t.HidePrefix = In.AlwaysShowAccel ? 0u : In.HidePrefixFlag;
    // Decided before the notes are joined, because the two engines need different line ends.
    t.GdiPlus = UsesGdiPlusText(canvas, *In.Font, In.AntiAlias);
    t.Family = FamilyOf(*In.Font);
    t.Font = std::make_unique<TGPFont>(
        t.Family.get(), static_cast<float>(In.Font->Size()), GPStyle(*In.Font), Unit_::UnitPoint);
    if (!In.Notes.empty() && In.NotesFont) {
        t.NotesText = JoinNotes(In.Notes, t.GdiPlus);
        t.NotesFamily = FamilyOf(*In.NotesFont);
        t.NotesFont = std::make_unique<TGPFont>(t.NotesFamily.get(), static_cast<float>(In.NotesFont->Size()),
            GPStyle(*In.NotesFont), Unit_::UnitPoint);
    }
    t.Format = std::make_unique<TGPStringFormat>(In.WordWrap ? 0 : plat::gdip::StringFormatFlagsNoWrap);
    t.Format->SetAlignment(LayoutHorizontal(In.Layout));
    t.Format->SetLineAlignment(LayoutVertical(In.Layout));
    // One flag value serves both engines: it is passed to DrawText as it is, and here any non-zero
    // value means that the accelerator mark is hidden.
    t.Format->SetHotkeyPrefix(t.HidePrefix ? HotkeyPrefix::HotkeyPrefixHide : HotkeyPrefix::HotkeyPrefixShow);
    t.Format->SetTrimming(In.Trimming);
    // Set before measuring, since GDI+ text widths depend on the hint. ClearType needs an opaque
    // background to blend its colours with, so on glass plain anti-aliasing takes its place. Other
    // modes keep the graphics object's own hint.
    if (In.AntiAlias == TAntiAlias::aaClearType)
        g.SetTextRenderingHint(In.IsOnGlassQAT ? TextRenderingHint::TextRenderingHintAntiAlias
                                               : TextRenderingHint::TextRenderingHintClearTypeGridFit);
    else if (In.AntiAlias == TAntiAlias::aaAntiAlias)
        g.SetTextRenderingHint(TextRenderingHint::TextRenderingHintAntiAlias);
    return true;
}

// The glyph's size, the text set up and measured, and In.Size: what painting and measuring share.
// Returns false when there is no text.
bool MeasureContent(TCanvas& canvas, TGPGraphics& g, TGlowFaceInputs& In, const TRect& R, int BW, int BH,
    TTextSetup& text, TGlowTextMetrics& m, TPoint& glyph)
{
    const bool hasText = !In.Caption.empty() || !In.WideCaption.empty();
    glyph = GlowGlyphSize(In, hasText);
    // Stored before the early return, so a face without text still reports the glyph's size.
    In.Size = glyph;
    TBoxF layout { float(R.Left), float(R.Top), float(BW), float(BH) };
    if (In.Measure) {
        // A missing limit becomes 4096, wide enough that an ordinary caption is not wrapped by it.
        // BW and BH play no part when measuring, which is why the measuring routine may pass
        // zeros.
        layout.W = float(In.MaxWidth > 0 ? In.MaxWidth : 4096);
        layout.H = float(In.MaxHeight > 0 ? In.MaxHeight : 4096);
    }
    if (!(hasText || In.Measure) || !In.Font || !SetUpText(canvas, g, In, text, layout))
        return false;
    if (text.GdiPlus)
        MeasureGdiPlus(g, In, text, glyph.X, m);
    else
        MeasureGdi(canvas, In, text, glyph.X, m);
    In.Size = GlowMeasuredSize(In.Layout, text.GdiPlus, m, glyph, In.Spacing);
    return true;
}

// Where the content goes inside the face: the adjusted layouts keep their margins.
TRect ContentRect(const TGlowFaceInputs& In)
{
    // Works on a copy; In.R stays the full face for the frame and the focus marks.
    TRect R = In.R;
    if (In.Layout == TButtonLayout::blGlyphLeftAdjusted)
        R.Left += In.MarginHorz;
    if (In.Layout == TButtonLayout::blGlyphTopAdjusted)
        R.Top += In.MarginVert;
    return R;
}

// The text's and glyph's places once measured; overlapped text takes the whole content rectangle.
TGlowPlacement PlaceText(const TGlowFaceInputs& In, const TRect& R, const TTextSetup& Text,
    const TGlowTextMetrics& M, TPoint Glyph, int BW, int BH)
{
    TGlowPlacement place = PlaceGlowContent(In, R, Text.GdiPlus, M, Glyph, BW, BH);
    if (In.OverlappedText)
        place.Text = { float(R.Left), float(R.Top), float(R.Right), float(R.Bottom) };
    return place;
}

// A canvas with fonts and no surface: text measures on it as on any other. One serves every
// measure of a thread (making a context is dear next to a measure); it is never freed, as the
// fonts it holds may outlive the application object.
class TMeasureCanvas : public TCanvas {
public:
    static TMeasureCanvas& Get()
    {
        thread_local auto* canvas = new TMeasureCanvas;
        return *canvas;
    }

protected:
    // A memory context made from null matches the screen, so text measures as it would there
    // without needing a window.
    void CreateHandle() override { SetOwnedHandle(CreateCompatibleDC(nullptr)); }
};

} // namespace

bool GetDrawSplitLineAlways()
{
    return gDrawSplitLineAlways;
}

void SetDrawSplitLineAlways(bool Value)
{
    gDrawSplitLineAlways = Value;
}

// With In.Measure set it stops once In.Size is known. Turning off default caption or picture
// drawing skips only the drawing; the measuring still runs and In.Size is still filled.
void PaintGlowButtonFace(TCanvas& Canvas, TGlowFaceInputs& In)
{
    const float scale = GetDPIScale();
    const int radius = In.Rounded ? 3 : 0;
    const TGlowParts parts = GlowFaceParts(In, scale);
    auto graphics = std::make_unique<TGPGraphics>(Canvas.Handle());
    const std::vector<TGlowFill> fills = GlowFaceFills(In, scale);
    for (const TGlowFill& f : fills)
        FillGlowGradient(*graphics, f.R, f.From, f.To, f.Kind, f.UpperHalf);
    // Switched on only after the fills, for the curved frames that follow.
    graphics->SetSmoothingMode(plat::gdip::SmoothingModeAntiAlias);
    // No fill means no frame either. With NoBorderDefault the frame appears only under the mouse
    // or while the menu is dropped down.
    if (!fills.empty() && In.HasBorder && (!In.NoBorderDefault || In.MouseEnter || In.DroppedDown))
        DrawFrame(*graphics, In, radius);
    const TRect& R0 = In.R;
    // Each ring lies one pixel inside the one before. On a face 100 wide the frame's right edge is
    // at 99, the focus line's at 1 + 97 = 98 and the dotted line's at 2 + 95 = 97.
    if (In.FocusBorder) {
        DrawRoundRect(
            *graphics, In.BorderColorFocused, R0.Left + 1, R0.Top + 1, R0.Right - 3, R0.Bottom - 3, radius);
        DrawDottedRoundRect(
            *graphics, 0x808080, R0.Left + 2, R0.Top + 2, R0.Right - 5, R0.Bottom - 5, radius);
    }
    const TRect R = In.Measure ? In.R : ContentRect(In);
    const int BW = parts.Button.Right - parts.Button.Left, BH = parts.Button.Bottom - parts.Button.Top;
    TTextSetup text;
    TGlowTextMetrics m;
    TPoint glyph;
    const bool drawsText = MeasureContent(Canvas, *graphics, In, R, BW, BH, text, m, glyph);
    if (In.Measure)
        return;
    TGlowPlacement place;
    // Without text there is no placement, so the glyph is centred further down instead of using
    // place.
    bool centred = true;
    if (drawsText) {
        place = PlaceText(In, R, text, m, glyph, BW, BH);
        centred = false;
        // Overlapped text lies on top of the bitmap, so the bitmap goes first; the later glyph
        // step is skipped for this case.
        if (In.OverlappedText) {
            if (In.DefaultPicDrawing && In.GlyphBitmap && In.GlyphBitmap->Width() > 1
                && In.GlyphBitmap->Height() > 1)
                Canvas.Draw(place.Glyph.X, place.Glyph.Y, In.GlyphBitmap);
        }
        if (In.DefaultCaptionDrawing) {
            if (text.GdiPlus)
                DrawGdiPlusText(*graphics, In, text, m, place, glyph.Y);
            else
                DrawGdiText(Canvas, In, text, m, place, glyph.Y);
        }
    }
    if (In.DefaultPicDrawing && !In.OverlappedText) {
        TPoint at = place.Glyph;
        if (centred) {
            // The arrow's strip is taken off before centring: a width of 60 with the arrow on the
            // right and a glyph of 16 gives (60 - 12 - 16) / 2 = 16.
            int w = R.Right - R.Left, h = R.Bottom - R.Top;
            if (In.DropDownButton) {
                if (In.DropDownPosition == TDropDownPosition::dpRight)
                    w -= 12;
                else
                    h -= 8;
            }
            // A glyph larger than the room would give a negative offset; the clamp starts it at
            // the corner of the content rectangle.
            at = { R.Left + std::max((w - glyph.X) / 2, 0), R.Top + std::max((h - glyph.Y) / 2, 0) };
        }
        DrawGlyph(Canvas, *graphics, In, at, drawsText, BW, BH);
    }
    // GDI+ may still hold output back; ending the graphics object first gets it onto the canvas
    // before the arrow is drawn over it.
    graphics.reset();
    if (In.DropDownButton)
        DrawDropDown(Canvas, In, parts.DropDown);
}

// The answer is left in In.Size, whether or not there was text, so the return value of
// MeasureContent is not needed. In.Measure stays true afterwards, and a caller that reuses the
// inputs for painting must clear it.
void MeasureGlowButtonFace(TGlowFaceInputs& In)
{
    In.Measure = true;
    TMeasureCanvas& canvas = TMeasureCanvas::Get();
    TGPGraphics graphics(canvas.Handle());
    TTextSetup text;
    TGlowTextMetrics m;
    TPoint glyph;
    MeasureContent(canvas, graphics, In, In.R, 0, 0, text, m, glyph);
}

// Repeats the painter's measuring and placing without drawing, and covers the caption only, not
// the notes. The result is empty when the caption is not drawn by default or there is none.
// In.Size is updated on the way.
TRect GlowCaptionRect(TGlowFaceInputs& In)
{
    In.Measure = false;
    if (!In.DefaultCaptionDrawing)
        return {};
    TMeasureCanvas& canvas = TMeasureCanvas::Get();
    TGPGraphics graphics(canvas.Handle());
    const TGlowParts parts = GlowFaceParts(In, GetDPIScale());
    const TRect R = ContentRect(In);
    const int BW = parts.Button.Right - parts.Button.Left, BH = parts.Button.Bottom - parts.Button.Top;
    TTextSetup text;
    TGlowTextMetrics m;
    TPoint glyph;
    if (!MeasureContent(canvas, graphics, In, R, BW, BH, text, m, glyph))
        return {};
    const TGlowPlacement place = PlaceText(In, R, text, m, glyph, BW, BH);
    if (text.GdiPlus) {
        const TBoxF b = GdiPlusTextBox(In, text, m, place, glyph.Y);
        TGPRectF box {};
        // Uses the same box and format as the drawing call, so the alignment is already part of
        // the answer.
        graphics.MeasureString(
            text.Text, -1, text.Font.get(), GPRectFFromXYWH(b.X, b.Y, b.W, b.H), text.Format.get(), box);
        return { RoundI(box.X), RoundI(box.Y), RoundI(box.X + box.Width), RoundI(box.Y + box.Height) };
    }
    const auto [r, flags] = GdiTextBox(canvas, In, text, m, place, glyph.Y);
    TRect calc = r;
    DrawText(PrepareText(canvas, In.Font->Color()), text.Text, calc, flags | DT_CALCRECT);
    const int w = calc.Right - calc.Left, h = calc.Bottom - calc.Top;
    // DT_CALCRECT gives the size but keeps the rectangle's top left corner, so the alignment is
    // applied here by hand. A caption 40 wide, centred between 0 and 100, is reported from 30 to
    // 70.
    int x = r.Left, y = r.Top;
    if (flags & DT_CENTER)
        x = r.Left + (r.Right - r.Left - w) / 2;
    else if (flags & DT_RIGHT)
        x = r.Right - w;
    // Mirrors DrawText, which ignores the vertical flags unless DT_SINGLELINE is set; for other
    // text the top from GdiTextBox already holds.
    if ((flags & DT_VCENTER) && (flags & DT_SINGLELINE))
        y = r.Top + (r.Bottom - r.Top - h) / 2;
    else if ((flags & DT_BOTTOM) && (flags & DT_SINGLELINE))
        y = r.Bottom - h;
    return { x, y, x + w, y + h };
}
