// How the status bar paints: panels over the geometry of StatusBarGeometry, then the size grip,
// the outer frame and the styler's top line.

#include "ui/controls/DizOfficeStatusBar.h"

#include "ui/controls/StatusPanelDrawing.h"
#include "ui/support/DrawTextFlags.h"

#include "platform/canvas/ImageList.h"
#include "platform/classes/SysUtils.h"
#include "platform/forms/LayoutDirection.h"

#include <algorithm>
#include <climits>

using namespace plat;

namespace {

using S = TDizOfficeStatusPanelStyle;

// Mid grey, equal in all three channels, so the order of the bytes in a TColor doesn't matter.
constexpr TColor kDisabledText = 0x808080;

// Left alignment gives 0 because DT_LEFT is 0, so the result can be OR-ed into the other flags
// unconditionally.
unsigned HorizontalFlags(TAlignment a)
{
    return a == TAlignment::taRightJustify ? DT_RIGHT : a == TAlignment::taCenter ? DT_CENTER : 0;
}

// Top alignment falls into the final 0, the value of DT_TOP.
unsigned VerticalFlags(TVerticalPanelAlignment v)
{
    return v == TVerticalPanelAlignment::vpaCenter ? DT_VCENTER
        : v == TVerticalPanelAlignment::vpaBottom  ? DT_BOTTOM
                                                   : 0;
}

// A one-pixel horizontal or vertical line from (x1, y1) up to, not including, (x2, y2), as GDI
// draws it; filled as a rectangle so that every pixel lands exactly.
void Line(TCanvas& c, TColor color, int x1, int y1, int x2, int y2)
{
    // Runs in either direction, and the end point stays out in both. Down from y 0 to 10 fills
    // rows 0 to 9; up from y1 = 21 to y2 = 0 gives top min(21, 1) = 1 and bottom max(22, 0) = 22,
    // so rows 1 to 21.
    const TRect r = x1 == x2 ? Rect(x1, std::min(y1, y2 + 1), x1 + 1, std::max(y1 + 1, y2))
                             : Rect(std::min(x1, x2 + 1), y1, std::max(x1 + 1, x2), y1 + 1);
    FillColorRect(c, r, color);
}

// A 2 x 2 dot with (x, y) as its top left pixel. Rectangle leaves out its right and bottom edge,
// so x + 2 and y + 2 give two pixels each way; pen and brush share the colour because the outline
// takes up the whole dot.
void Square(TCanvas& c, TColor color, int x, int y)
{
    c.Pen()->SetColor(color);
    c.Brush()->SetStyle(TBrushStyle::bsSolid);
    c.Brush()->SetColor(color);
    c.Rectangle(x, y, x + 2, y + 2);
}

// A lighter grey copy of a picture for a disabled panel; the transparent colour stays.
void GreyOut(TBitmap& bitmap)
{
    TCanvas& c = *bitmap.Canvas();
    // Read once before any pixel changes, so that the whole loop compares against the same colour.
    const TColor key = bitmap.TransparentColor();
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x) {
            const TColor p = c.Pixel(x, y);
            if (p == key)
                continue;
            const auto v = static_cast<COLORREF>(p);
            const int grey = (GetRValue(v) * 30 + GetGValue(v) * 59 + GetBValue(v) * 11) / 100;
            // Squeezes the weighted grey into the upper half of the range: black becomes 128,
            // white stays 255, and pure red goes from 255 * 30 / 100 = 76 to 128 + 38 = 166.
            const int light = 128 + grey / 2;
            c.SetPixel(x, y, static_cast<TColor>(RGB(light, light, light)));
        }
}

} // namespace

// Paints from back to front: the panels or the simple text, then the grip, the frame, the form
// corners and the styler's line. Later steps draw over earlier ones, so moving a step changes
// which one wins at the edges.
void TDizOfficeStatusBar::Paint()
{
    // The stylers are components in the owner's tree, so nothing is painted once destruction has
    // begun.
    if (!FCurrentOfficeStatusBarStyler || ComponentState().csDestroying)
        return;
    if (FSimplePanel) {
        PaintSimplePanel();
    } else {
        const TStatusBarLayout layout = Layout();
        for (int i = 0; i < FPanels->Count(); ++i)
            DrawPanel(FPanels->Items(i), layout.PaintRect(i));
    }
    if (IsSizeGripVisible())
        DrawSizeGrip(StatusSizeGripRect(ClientWidth(), ClientHeight(), MirroredLayout(*this)));
    if (!FMetro)
        DrawOuterFrame();
    // Only systems before Vista leave the ribbon form's corners to the bar.
    if (const IRibbonForm* form = AsRibbonForm(Parent()); form && !IsVistaOrNewer()) {
        // Takes the linked styler, not the current one: with only the internal styler at work the
        // corner colour is worked out from clNone.
        const TColor border = FOfficeStatusBarStyler ? FOfficeStatusBarStyler->BorderColor() : clNone;
        DrawRibbonFormCorners(
            PaintCanvas(), RibbonFormCornerColor(*form, border), ClientWidth(), ClientHeight());
    }
    // Comes after DrawOuterFrame because it covers row 0, where the frame has just put its lighter
    // top line. A flat bar has no frame, so there this line is drawn alone.
    if (FOfficeStatusBarStyler && FOfficeStatusBarStyler->BorderColor() != clNone)
        Line(PaintCanvas(), FOfficeStatusBarStyler->BorderColor(), 0, 0, ClientWidth(), 0);
}

// Chooses the canvas for one panel and leaves the drawing to DrawPanelOn. A gauge goes through a
// bitmap; the other styles, and calls made while a bitmap is already in use, draw straight to
// PaintCanvas.
void TDizOfficeStatusBar::DrawPanel(TDizOfficeStatusPanel* Panel, const TRect& Rect)
{
    if (!Panel || Rect.IsEmpty() || !FCurrentOfficeStatusBarStyler || ComponentState().csDestroying)
        return;
    // Gauges read back what lies under them: those panels are drawn off screen first.
    if (FPaintCanvas || Panel->Style() != S::psProgress) {
        DrawPanelOn(*Panel, Rect);
        return;
    }
    TBitmap buffer;
    // The bitmap has the size of the whole bar, not of the panel, so panel coordinates hold on
    // both canvases and the copy back uses the same Rect for source and target.
    buffer.SetSize(ClientWidth(), ClientHeight());
    FPaintCanvas = buffer.Canvas();
    DrawPanelOn(*Panel, Rect);
    // Must be cleared before the bitmap goes out of scope, or the next PaintCanvas call would
    // return a dangling canvas.
    FPaintCanvas = nullptr;
    Canvas()->CopyRect(Rect, buffer.Canvas(), Rect);
}

// Lays out the boxes, paints the background, then sets up font, colour and brush for
// DrawPanelContent, which relies on that state being in place on PaintCanvas.
void TDizOfficeStatusBar::DrawPanelOn(TDizOfficeStatusPanel& Panel, const TRect& Rect)
{
    const int index = Panel.Index();
    const TStatusPanelBoxOptions options = BoxOptions(index);
    const TStatusPanelBoxes boxes = StatusPanelBoxes(Rect, options);
    // Right-to-left alignment overrides the panel's own setting, centred panels included.
    const TAlignment a = UseRightToLeftAlignment() ? TAlignment::taRightJustify : Panel.Alignment();
    DrawPanelBackground(Panel, index, boxes);
    // The grip can take up all the room of its panel. The background is already painted by then,
    // so only the content is dropped.
    if (options.GripOnThisPanel && boxes.Content.IsEmpty())
        return;

    TCanvas& c = PaintCanvas();
    PrepareFont(Panel);
    const TStatusVistaBackground& look = AppearanceOf(Panel);
    TColor color = look.TextColor();
    // Down is tested before hot, so a pressed button under the mouse shows the down colours.
    // DrawPanelBackground uses the same order; keep the two in step, or text and background would
    // show different states.
    if (Panel.Button() && index == FDownPanelIndex)
        color = look.TextColorDown();
    else if (Panel.Button() && index == FHotPanelIndex)
        color = look.TextColorHot();
    // A gauge keeps its text colour when disabled.
    c.Font()->SetColor(Panel.Enabled() || Panel.Style() == S::psProgress ? color : kDisabledText);
    // A clear brush lets the text go over the gradient without filling a box behind it.
    c.Brush()->SetStyle(TBrushStyle::bsClear);
    DrawPanelContent(Panel, Rect, boxes.Content, a);
}

void TDizOfficeStatusBar::DrawPanelBackground(
    TDizOfficeStatusPanel& Panel, int Index, const TStatusPanelBoxes& Boxes)
{
    TCanvas& c = PaintCanvas();
    const TStatusVistaBackground& look = AppearanceOf(Panel);
    TColor border = look.BorderColor(), color = look.Color(), colorTo = look.ColorTo();
    TColor mirror = look.ColorMirror(), mirrorTo = look.ColorMirrorTo();
    if (Panel.Button() && Index == FDownPanelIndex) {
        border = look.BorderColorDown();
        color = look.ColorDown();
        colorTo = look.ColorDownTo();
        mirror = look.ColorMirrorDown();
        mirrorTo = look.ColorMirrorDownTo();
    } else if (Panel.Button() && Index == FHotPanelIndex) {
        border = look.BorderColorHot();
        color = look.ColorHot();
        colorTo = look.ColorHotTo();
        mirror = look.ColorMirrorHot();
        mirrorTo = look.ColorMirrorHotTo();
    }
    DrawVistaGradient(c, Boxes.Background, color, colorTo, mirror, mirrorTo, true, border, true);

    const TRect& r = Boxes.Panel;
    // A negative SplitterX means that this panel has no splitter.
    if (Boxes.SplitterX >= 0) {
        // The highlight columns take the normal ColorTo whatever the state.
        const TColor to = look.ColorTo();
        const TColor c70 = BlendColor(to, clWhite, 70), c10 = BlendColor(to, clWhite, 10);
        const TColor c50 = BlendColor(to, clWhite, 50);
        // The splitter is two one-pixel columns, each made of two gradients that meet in the
        // middle. With Top 0 and Bottom 22, h is 11: the upper part fills rows 0 to 11 and the
        // lower one 11 to 21, so they share row 11 and leave no gap when the height is odd.
        const int h = (r.Bottom - r.Top) / 2;
        const int x = Boxes.SplitterX;
        DrawBandedGradient(c, c70, to, 40, plat::Rect(x, r.Top, x + 1, r.Top + h + 1), false);
        DrawBandedGradient(c, to, c70, 40, plat::Rect(x, r.Top + h, x + 1, r.Bottom), false);
        DrawBandedGradient(c, c50, c10, 40, plat::Rect(x + 1, r.Top, x + 2, r.Top + h + 1), false);
        DrawBandedGradient(c, c10, c50, 40, plat::Rect(x + 1, r.Top + h, x + 2, r.Bottom), false);
    }
    // The flat look separates panels with a line at the left edge; the first panel needs none.
    // Line leaves out its end point, so Bottom + 1 takes in row Bottom too.
    if (FMetro && Index > 0)
        Line(c, FCurrentOfficeStatusBarStyler->BorderColor(), r.Left, r.Top, r.Left, r.Bottom + 1);
}

// R is a copy that the cases narrow as they place images and margins; Rect stays the full panel
// rectangle.
void TDizOfficeStatusBar::DrawPanelContent(
    TDizOfficeStatusPanel& Panel, const TRect& Rect, TRect R, TAlignment A)
{
    TCanvas& c = PaintCanvas();
    TRect calc;
    const unsigned vflags = VerticalFlags(Panel.VAlignment());
    switch (Panel.Style()) {
    case S::psHTML:
        DrawHTMLPanel(Panel, R, A);
        break;
    case S::psOwnerDraw:
        if (OnDrawPanel) {
            // The handler gets the whole panel rectangle, not the content box. With no handler
            // set, the panel falls through and is drawn as plain text.
            OnDrawPanel(this, &Panel, Rect);
            break;
        }
        [[fallthrough]];
    case S::psText:
    case S::psTime:
    case S::psDate:
    case S::psNumLock:
    case S::psCapsLock:
    case S::psScrollLock:
        R.Left += 2;
        R.Right -= 2;
        DrawPanelText(c, Panel.Alignment(), kDrawTextEllipsisLine | HorizontalFlags(A) | vflags, R,
            Panel.Text(), c.Font(), Enabled(), true, FAntiAlias, true, false, calc);
        break;
    case S::psProgress:
        DrawProgressPanel(Panel, R);
        break;
    case S::psImage:
        DrawImagePanel(Panel, R, A, vflags);
        break;
    case S::psImageList:
        if (!FImages || Panel.ImageCount() == 0)
            break;
        for (int k = 0; k < Panel.ImageCount(); ++k) {
            // Each image moves the left edge by 2 plus the image width. With 16-pixel images and
            // R.Left at 10 they land at 12, 30 and 48. Nothing stops the row at R.Right.
            R.Left += 2;
            DrawListImage(FImages, Panel.ImageIndexes(k), R.Left,
                R.Top + (R.Bottom - R.Top - FImages->Height()) / 2, Panel.Enabled());
            R.Left += FImages->Width();
        }
        break;
    case S::psAnimation:
        if (TCustomImageList* frames = Panel.AnimationImages()) {
            R.Left += 2;
            // A panel that isn't animated rests on frame 0. The text starts 2 pixels after the
            // frame, or 2 pixels into the box when there are no frames.
            frames->Draw(c, R.Left, R.Top + (R.Bottom - R.Top - frames->Height()) / 2,
                Panel.Animated() ? Panel.AnimIndex() : 0);
            R.Left += frames->Width();
        }
        R.Left += 2;
        DrawPanelText(c, Panel.Alignment(),
            kDrawTextEllipsisLine | DT_VCENTER | HorizontalFlags(Panel.Alignment()), R, Panel.Text(),
            c.Font(), Enabled(), true, FAntiAlias, true, false, calc);
        break;
    case S::psEllipsText:
    case S::psFileEllipsText: {
        // The two styles differ in how they shorten text that is too long: the path form is meant
        // for file names.
        unsigned flags
            = (Panel.Style() == S::psEllipsText ? kDrawTextEllipsisLine : kDrawTextPathLine) | vflags;
        if (A == TAlignment::taLeftJustify)
            R.Left += 2;
        flags |= HorizontalFlags(A);
        DrawPanelText(c, Panel.Alignment(), flags, R, Panel.Text(), c.Font(), Enabled(), true, FAntiAlias,
            Panel.Style() == S::psEllipsText, false, calc);
        break;
    }
    }
}

// Returns the cached extents for this panel index, measuring only when the key differs. The
// reference points into FHTMLFits, so a later call that grows the vector invalidates it.
const TDizOfficeStatusBar::THTMLFit& TDizOfficeStatusBar::FitHTMLPanel(
    TDizOfficeStatusPanel& Panel, const TRect& R, TAlignment A, THTMLRenderOptions Options)
{
    const TFont& font = *PaintCanvas().Font();
    // The key has to hold whatever the measuring depends on. An input added to the rendering but
    // not here would leave stale extents in use. Image list and container count by address, so a
    // change inside them goes unnoticed.
    THTMLFit key { Panel.Text(), font.Name(), R, Panel.HTMLOffsetX(), font.Height(), font.Orientation(),
        font.Style().Bits(), font.Pitch(), A, Options.Images, Options.Container };
    const auto index = static_cast<std::size_t>(Panel.Index());
    if (FHTMLFits.size() <= index)
        FHTMLFits.resize(index + 1);
    THTMLFit& kept = FHTMLFits[index];
    // The comparison leaves out extentX and extentY, which are still 0 in the fresh key.
    if (kept == key)
        return kept;
    // Measured at the panel's width for the widest line, then at that width for the height.
    TCanvas& c = PaintCanvas();
    THTMLRenderResult size;
    // Options came by value, so the caller's copy still draws.
    Options.MeasureOnly = true;
    TRect h = R;
    h.Left += Panel.HTMLOffsetX();
    RenderHTML(c, Panel.Text(), h, Options, size);
    key.extentX = size.ExtentX;
    // The height depends on where lines wrap, so the second pass uses the rectangle of the final
    // width. INT_MAX stands in for the height not yet known, with top alignment so that it doesn't
    // shift the text.
    h = StatusHTMLTextRect(R, Panel.HTMLOffsetX(), A, TVerticalPanelAlignment::vpaTop, key.extentX, INT_MAX);
    RenderHTML(c, Panel.Text(), h, Options, size);
    key.extentY = size.ExtentY;
    kept = std::move(key);
    return kept;
}

// Gets the extents first, because the alignment is done by placing the rectangle h; RenderHTML
// then draws into it.
void TDizOfficeStatusBar::DrawHTMLPanel(TDizOfficeStatusPanel& Panel, const TRect& R, TAlignment A)
{
    TCanvas& c = PaintCanvas();
    THTMLRenderOptions o = HTMLOptions(false);
    const THTMLFit& fit = FitHTMLPanel(Panel, R, A, o);
    const TRect h
        = StatusHTMLTextRect(R, Panel.HTMLOffsetX(), A, Panel.VAlignment(), fit.extentX, fit.extentY);
    c.Brush()->SetStyle(TBrushStyle::bsClear);
    THTMLRenderResult drawn;
    RenderHTML(c, Panel.Text(), h, o, drawn);
}

void TDizOfficeStatusBar::DrawProgressPanel(TDizOfficeStatusPanel& Panel, const TRect& R)
{
    const TProgressStyle& p = Panel.Progress();
    TFont font;
    // The gauge gets its own copy of the prepared font. s.Font points at this local, which
    // outlives the DrawStatusGauge call.
    font.Assign(*PaintCanvas().Font());
    TStatusGaugeSettings s;
    s.Level0Color = p.Level0Color();
    s.Level0ColorTo = p.Level0ColorTo();
    s.Level1Color = p.Level1Color();
    s.Level1ColorTo = p.Level1ColorTo();
    s.Level2Color = p.Level2Color();
    s.Level2ColorTo = p.Level2ColorTo();
    s.Level3Color = p.Level3Color();
    s.Level3ColorTo = p.Level3ColorTo();
    s.Level1Perc = p.Level1Perc();
    s.Level2Perc = p.Level2Perc();
    s.BorderColor = p.BorderColor();
    s.ShowBorder = p.ShowBorder();
    s.Stacked = p.Stacked();
    s.ShowPercentage = p.ShowPercentage();
    s.CompletionSmooth = p.CompletionSmooth();
    s.ShowGradient = p.ShowGradient();
    s.Position = p.Position();
    s.BackgroundColor = p.BackGround();
    s.Suffix = p.Suffix();
    s.Prefix = p.Prefix();
    s.IsPercent = p.Indication() == TProgressIndication::piPercentage;
    s.Font = &font;
    s.Orientation = TStatusGaugeOrientation::goHorizontal;
    s.Steps = 11;
    s.Text = Panel.Text();
    // Position as a share of the range: Min 0, Max 200 and Position 50 give 0.25, so 25. Equal Min
    // and Max would divide by zero, so percent stays 0.
    int percent = 0;
    if (p.Min() != p.Max()) {
        const double v = p.Max() > p.Min() ? static_cast<double>(p.Position() - p.Min()) / (p.Max() - p.Min())
                                           : static_cast<double>(p.Position() - p.Min());
        percent = static_cast<int>(Round(v * 100));
    }
    DrawStatusGauge(PaintCanvas(), R, percent, s);
}

void TDizOfficeStatusBar::DrawImagePanel(TDizOfficeStatusPanel& Panel, TRect R, TAlignment A, unsigned Flags)
{
    TCanvas& c = PaintCanvas();
    if (FImages) {
        // Image and text are aligned as one block; the 4 extra pixels count only when there is
        // text. In a box from 0 to 100 with a 16-pixel image and 30-pixel text, tw is 34: the
        // image starts at 48 when right-aligned and at 25 when centred.
        const int tw = Panel.Text().empty() ? 0 : c.TextWidth(Panel.Text()) + 4;
        const int iw = FImages->Width();
        int left = R.Left + 2;
        if (A == TAlignment::taRightJustify)
            left = R.Right - iw - tw - 2;
        else if (A == TAlignment::taCenter)
            left = R.Left + (R.Right - R.Left - iw - tw) / 2;
        const int top = R.Top + (R.Bottom - R.Top - FImages->Height()) / 2;
        DrawListImage(FImages, Panel.ImageIndex(), left, top, Panel.Enabled());
        // The text gets what is left to the right of the image. Without an image list it keeps the
        // whole box.
        R.Left = left + iw;
    }
    TRect calc;
    DrawPanelText(c, A, kDrawTextEllipsisLine | Flags | HorizontalFlags(Panel.Alignment()), R, Panel.Text(),
        c.Font(), Enabled(), true, FAntiAlias, true, false, calc);
}

void TDizOfficeStatusBar::DrawListImage(TCustomImageList* List, int Index, int X, int Y, bool Enabled)
{
    TCanvas& c = PaintCanvas();
    if (Enabled) {
        List->Draw(c, X, Y, Index);
    } else if (FDisabledImages) {
        // The disabled list is read with the same Index, so its images must be in the same order
        // as those of the normal list.
        FDisabledImages->Draw(c, X, Y, Index);
    } else {
        TBitmap picture;
        // An image that can't be fetched is left out; the caller still advances past its place.
        if (!List->GetBitmap(Index, picture))
            return;
        GreyOut(picture);
        c.Draw(X, Y, &picture);
    }
}

void TDizOfficeStatusBar::PaintSimplePanel()
{
    TCanvas& c = PaintCanvas();
    const TStatusVistaBackground& look = FCurrentOfficeStatusBarStyler->PanelAppearanceLight();
    const int w = ClientWidth(), h = ClientHeight();
    DrawVistaGradient(c, Rect(0, 0, w, h), look.Color(), look.ColorTo(), look.ColorMirror(),
        look.ColorMirrorTo(), true, clNone, true);
    c.Font()->Assign(*Font());
    c.Font()->SetColor(look.TextColor());
    THTMLRenderOptions o = HTMLOptions(true);
    // Laid out right to left the bar shows the text where a mirror shows it: flush right where it
    // would start at the left, beside the grip (now in the left corner) where it would end at it.
    const bool mirrored = MirroredLayout(*this);
    // Room kept at the grip's side: 18 pixels with a grip, 3 without.
    const int grip = IsSizeGripVisible() ? 18 : 3;
    TRect r = Rect(mirrored && FBiDiMode == TBiDiMode::bdRightToLeft ? grip : 2, 2, w - 1, h - 1);
    // Exactly one of the two settings is on, so the text must end at the right edge. Its width is
    // measured first and Left counted back from there: with w = 300, a grip and 80-pixel text, 300
    // - 18 - 80 = 202, or 300 - 2 - 80 = 218 when mirrored, where the grip is on the left.
    if (mirrored != (FBiDiMode == TBiDiMode::bdRightToLeft)) {
        THTMLRenderResult size;
        o.MeasureOnly = true;
        RenderHTML(c, FSimpleText, r, o, size);
        r.Left = (mirrored ? w - 2 : w - grip) - size.ExtentX;
        // Without this reset the final RenderHTML would only measure and the text would not
        // appear.
        o.MeasureOnly = false;
    }
    c.Brush()->SetStyle(TBrushStyle::bsClear);
    THTMLRenderResult drawn;
    RenderHTML(c, FSimpleText, r, o, drawn);
}

void TDizOfficeStatusBar::DrawSizeGrip(const TRect& Grip)
{
    TCanvas& c = PaintCanvas();
    const TColor highlight
        = BlendColor(FCurrentOfficeStatusBarStyler->PanelAppearanceDark().Color(), clWhite, 50);
    const TColor dark = FCurrentOfficeStatusBarStyler->BorderColor();
    const bool mirrored = MirroredLayout(*this);
    const std::vector<TPoint> dots = StatusSizeGripDots(Grip, mirrored);
    // The highlights go first, one pixel down and to the side, so each shares a pixel with its own
    // dot. The dark pass then covers that pixel and only the rim of the highlight shows. The flat
    // look leaves them out.
    for (const TPoint& dot : dots) {
        if (!FMetro)
            Square(c, highlight, dot.X + (mirrored ? -1 : 1), dot.Y + 1);
    }
    for (const TPoint& dot : dots)
        Square(c, dark, dot.X, dot.Y);
}

void TDizOfficeStatusBar::DrawOuterFrame()
{
    TCanvas& c = PaintCanvas();
    const TColor border = FCurrentOfficeStatusBarStyler->BorderColor();
    const int w = ClientWidth(), h = ClientHeight();
    // Each line stops before its end point and the next one starts there, so the two bottom
    // corners are filled. The right edge runs upwards and stops at row 1; the lighter top line
    // comes last and takes all of row 0, both corners included.
    Line(c, border, 0, 0, 0, h - 1);
    Line(c, border, 0, h - 1, w - 1, h - 1);
    Line(c, border, w - 1, h - 1, w - 1, 0);
    Line(c, BlendColor(border, clWhite, 80), 0, 0, w, 0);
}
