/*
 * Shows HTML mark-up in a label and reacts to the links in it. The stored lines are joined into
 * one text, LayoutRect works out where it goes, measuring it first when alignment or auto-sizing
 * needs that, and DrawHTML hands it to RenderHTML. Mouse and hint handling run the same layout in
 * AnchorAt without drawing, so a point is matched against the positions Paint uses. AnchorAt
 * leaves the number of the link it found in FHoverHyperLink, and the next Paint passes that on as
 * the hot link. Event handlers may free the label, so an alive token is checked after them
 * wherever the code still needs the object.
 */
#include "ui/foundation/HTMLTextLabel.h"

#include "platform/canvas/Bitmap.h"
#include "platform/canvas/ShellOpen.h"
#include "platform/classes/SysUtils.h"
#include "ui/foundation/HTMLMarkup.h"

#include <algorithm>

using namespace plat;

namespace {

// Added to the layout rectangle on a side that sizes itself, so that the text is not measured
// against the label's present size.
constexpr int kAutoGrowth = 65535;
constexpr int kMeasureSide = 4096;

// The class library's 3-D frame: width rings, top and left in one colour, bottom and right in
// the other; each ring narrows r by one pixel.
void Frame3D(TCanvas& c, TRect& r, TColor topColor, TColor bottomColor, int width)
{
    c.Pen()->SetWidth(1);
    c.Pen()->SetStyle(TPenStyle::psSolid);
    // Stops once nothing is left inside, so a frame wider than the label does not turn the
    // rectangle inside out: 10 by 10 pixels hold five rings.
    for (int i = 0; i < width && !r.IsEmpty(); ++i) {
        c.Pen()->SetColor(topColor);
        c.MoveTo(r.Left, r.Bottom - 1);
        c.LineTo(r.Left, r.Top);
        c.LineTo(r.Right - 1, r.Top);
        c.Pen()->SetColor(bottomColor);
        c.LineTo(r.Right - 1, r.Bottom - 1);
        // The end lies one pixel beyond the corner because a line leaves out its last point; this
        // way the bottom left pixel gets the bottom colour.
        c.LineTo(r.Left - 1, r.Bottom - 1);
        r = { r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1 };
    }
}

void Bevel(TCanvas& c, TRect& r, TBevelCut cut, int width)
{
    if (cut == TBevelCut::bvNone)
        return;
    TColor top = clBtnHighlight, bottom = clBtnShadow;
    if (cut == TBevelCut::bvLowered)
        std::swap(top, bottom);
    Frame3D(c, r, top, bottom, width);
}

// Clicked links go to the shell only for these kinds of address.
bool MayOpen(const std::string& anchor)
{
    // Lower case lets a scheme in capitals match. rfind from position 0 tests only the beginning,
    // so a scheme further inside the text does not count.
    const std::string lower = LowerCase(anchor);
    for (const char* scheme : { "http://", "https://", "ftp://", "mailto:" })
        if (lower.rfind(scheme, 0) == 0)
            return true;
    return false;
}

bool AlignedNoneOr(TAlign align, TAlign a, TAlign b)
{
    // Auto-sizing may change only a side that the alignment leaves free: callers pass alTop and
    // alBottom for the height, alLeft and alRight for the width.
    return align == TAlign::alNone || align == a || align == b;
}

} // namespace

void THTMLTextLines::Add(const std::string& Line)
{
    FLines.Add(Line);
    Changed();
}

void THTMLTextLines::SetText(const std::string& Text)
{
    FLines.SetText(Text);
    Changed();
}

void THTMLTextLines::Clear()
{
    FLines.Clear();
    Changed();
}

void THTMLTextLines::Changed()
{
    if (FOnChange)
        FOnChange();
}

THTMLTextLabel::THTMLTextLabel(TComponent* AOwner)
    : TGraphicControl(AOwner)
{
    SetColor(clWindow);
    SetWidth(120);
    SetCaption("");
    // A change of text also drops the cached pictures, which were loaded for the former mark-up,
    // before the repaint.
    FHTMLText.FOnChange = [this] {
        FImageCache.ClearPictures();
        Invalidate();
    };
    FILChangeLink.OnChange = [this](TObject*) { Invalidate(); };
}

THTMLTextLabel::~THTMLTextLabel()
{
    MarkDestroying();
    // The change link is a member of this label, so the image list has to let go of it before the
    // label is gone.
    if (FImages)
        FImages->UnRegisterChanges(&FILChangeLink);
}

void THTMLTextLabel::SetHTMLText(const TStringList& Value)
{
    // Works on FLines directly so that Changed runs once, after the new text is in; Clear and Add
    // would each report a change, the first with an empty text.
    FHTMLText.FLines.Clear();
    FHTMLText.FLines.Add(LineBreaksToBR(Value.Text(), false));
    FHTMLText.Changed();
    HTMLChanged();
}

std::string THTMLTextLabel::GetJoinedHTML() const
{
    std::string text;
    for (int i = 0; i < FHTMLText.Count(); ++i) {
        const std::string& line = FHTMLText[i];
        // Lines are joined with a blank, except between two tags, where it would show as a gap:
        // Hello and world become Hello world, but a line ending in > and one starting with < are
        // put together directly.
        const bool glued = !text.empty() && text.back() == '>' && !line.empty() && line.front() == '<';
        if (i > 0 && !glued)
            text += ' ';
        text += line;
    }
    return text;
}

std::string THTMLTextLabel::Text() const
{
    return HTMLToPlainText(GetJoinedHTML());
}

THTMLRenderOptions THTMLTextLabel::BaseOptions() const
{
    THTMLRenderOptions o;
    o.Images = FImages;
    o.WrapWords = !FEllipsis;
    // The renderer needs a cache it can change, while this method is const, hence the cast.
    o.ImageCache = const_cast<TDizHTMLPictureCache*>(&FImageCache);
    o.Container = FContainer;
    o.LineSpacing = FLineSpacing;
    o.BiDiMode = FBiDiMode;
    o.ShadowOffset = FShadowOffset;
    o.ShadowColor = FShadowColor;
    o.URLColor = FURLColor;
    o.HoverColor = FHoverColor;
    o.HoverFontColor = FHoverFontColor;
    o.HighlightColor = clHighlight;
    o.HighlightTextColor = clHighlightText;
    o.HighlightStyle = {};
    return o;
}

bool THTMLTextLabel::DrawHTML(TCanvas& Canvas, const std::string& Text, const TRect& Rect,
    THTMLRenderOptions Options, THTMLRenderResult& Result)
{
    // Options is a copy, so these settings override the caller's without reaching it. Links count
    // from 0 for the focus, so -1 draws no focus frame. FXSize and FYSize follow each call,
    // measuring ones included.
    Options.FocusIndex = -1;
    Options.WrapWords = !FEllipsis;
    Options.ImageCache = &FImageCache;
    Options.Container = FContainer;
    Options.Images = FImages;
    Options.LineSpacing = FLineSpacing;
    Options.BiDiMode = FBiDiMode;
    Options.HighlightColor = clHighlight;
    Options.HighlightTextColor = clHighlightText;
    Options.HighlightStyle = {};
    const bool hit = RenderHTML(Canvas, Text, Rect, Options, Result);
    FXSize = Result.ExtentX;
    FYSize = Result.ExtentY;
    return hit;
}

TRect THTMLTextLabel::FrameRect() const
{
    TRect r { 0, 0, Width(), Height() };
    // The space taken by what DrawFrames paints. With a border width of 3, both bevels 1 wide and
    // a single border with a colour, the inset is 3 + 1 + 1 + 2 = 7 on each side.
    int inset = FBorderWidth;
    if (FBevelOuter != TBevelCut::bvNone)
        inset += FBevelWidth;
    if (FBevelInner != TBevelCut::bvNone)
        inset += FBevelWidth;
    if (FBorderStyle == TFormBorderStyle::bsSingle && FBorderWidth > 0 && FBorderColor != clNone)
        inset += (FBorderWidth + 1) / 2;
    return { r.Left + inset, r.Top + inset, r.Right - inset, r.Bottom - inset };
}

TRect THTMLTextLabel::LayoutRect(TCanvas& canvas, const std::string& text, TSize& extent)
{
    TRect r = FrameRect();
    TVAlignment va = FVAlignment;
    const bool vertical = FAutoSizing && FAutoSizeType != TAutoSizeType::asHorizontal;
    const bool horizontal = FAutoSizing && FAutoSizeType != TAutoSizeType::asVertical;
    // The bottom may be moved far down below, and centring in that height would push the text out
    // of sight.
    if (vertical)
        va = TVAlignment::tvaTop;
    if (horizontal && AlignedNoneOr(Align(), TAlign::alLeft, TAlign::alRight))
        r.Right += kAutoGrowth;
    if (vertical && AlignedNoneOr(Align(), TAlign::alTop, TAlign::alBottom))
        r.Bottom += kAutoGrowth;
    extent = {};
    // Top-aligned text of fixed size needs no measuring. The extent then stays zero, which Paint
    // reads only when auto-sizing.
    if (!FAutoSizing && va == TVAlignment::tvaTop)
        return r;
    THTMLRenderOptions o = BaseOptions();
    o.MeasureOnly = true;
    THTMLRenderResult m;
    canvas.SetFont(*Font());
    DrawHTML(canvas, text, r, o, m);
    canvas.SetFont(*Font());
    extent = { m.ExtentX, m.ExtentY };
    if (FAutoSizing) {
        // Paint makes the label 6 pixels larger than the text: centred text takes 3 of them above
        // it, bottom-aligned text all 6. FVAlignment is tested because va may have been forced to
        // the top.
        if (FVAlignment == TVAlignment::tvaCenter)
            r.Top += 3;
        else if (FVAlignment == TVAlignment::tvaBottom)
            r.Top += 6;
        if (FBorderStyle == TFormBorderStyle::bsSingle) {
            extent.cx += 2 * FBorderWidth;
            extent.cy += 2 * FBorderWidth;
        }
    }
    // Centring text 40 high in a height of 100 moves the top down by 30. Text higher than the
    // rectangle gets a negative shift and starts above it.
    if (va == TVAlignment::tvaCenter)
        r.Top += (r.Height() - m.ExtentY) / 2;
    else if (va == TVAlignment::tvaBottom)
        r.Top = r.Bottom - m.ExtentY;
    return r;
}

void THTMLTextLabel::DrawBackground(TCanvas& canvas, const TRect& client)
{
    const int bands = client.Width() / 4;
    const bool full
        = FGradientType == TGradientType::gtFullHorizontal || FGradientType == TGradientType::gtFullVertical;
    if (!FTransparent) {
        if (FColorTo != clNone && full) {
            FillGradient(canvas, Color(), FColorTo, FGradientType == TGradientType::gtFullHorizontal, client,
                bands, clNone);
        } else {
            canvas.Pen()->SetColor(Color());
            canvas.Brush()->SetColor(Color());
            canvas.Brush()->SetStyle(TBrushStyle::bsSolid);
            canvas.Rectangle(client);
        }
    }
    // The remaining types paint only a strip of FLineWidth, and do so on a transparent label too.
    // In a height of 40, a centred strip of 4 runs from 18 to 22.
    if (full || FColorTo == clNone)
        return;
    TRect strip = client;
    switch (FGradientType) {
    case TGradientType::gtBottomLine:
        strip.Top = strip.Bottom - FLineWidth;
        break;
    case TGradientType::gtCenterLine:
        strip.Top += (strip.Height() - FLineWidth) / 2;
        strip.Bottom = strip.Top + FLineWidth;
        break;
    default:
        strip.Bottom = strip.Top + FLineWidth;
        break;
    }
    FillGradient(canvas, Color(), FColorTo, true, strip, bands, clNone);
}

void THTMLTextLabel::DrawFrames(TCanvas& canvas)
{
    // Each call narrows r by the rings it drew, so the order sets the nesting: outer bevel, border
    // space in the label's colour, inner bevel.
    TRect r { 0, 0, Width(), Height() };
    Bevel(canvas, r, FBevelOuter, FBevelWidth);
    Frame3D(canvas, r, Color(), Color(), FBorderWidth);
    Bevel(canvas, r, FBevelInner, FBevelWidth);
    if (FBorderStyle != TFormBorderStyle::bsSingle || FBorderWidth <= 0 || FBorderColor == clNone)
        return;
    canvas.Pen()->SetWidth(FBorderWidth);
    canvas.Pen()->SetColor(FBorderColor);
    canvas.Brush()->SetStyle(TBrushStyle::bsClear);
    // The pen's width is split around the line, with the odd pixel going to a: a width of 3 gives
    // a = 2 and b = 1.
    const int a = (FBorderWidth + 1) / 2, b = FBorderWidth / 2;
    canvas.Polyline({ { r.Left - a, r.Top - a }, { r.Right + b, r.Top - a }, { r.Right + b, r.Bottom + b },
        { r.Left - a, r.Bottom + b }, { r.Left - a, r.Top - a } });
    canvas.Pen()->SetWidth(1);
}

void THTMLTextLabel::Paint()
{
    const TRect client { 0, 0, Width(), Height() };
    if (client.IsEmpty())
        return;
    TCanvas& screen = *Canvas();
    std::unique_ptr<TBitmap> offscreen;
    // An opaque label is put together in a bitmap and copied in one go, which avoids flicker. A
    // transparent one draws straight onto its canvas to keep what is behind it.
    if (!FTransparent) {
        offscreen = std::make_unique<TBitmap>();
        offscreen->SetSize(client.Right, client.Bottom);
    }
    TCanvas& canvas = offscreen ? *offscreen->Canvas() : screen;
    DrawBackground(canvas, client);
    canvas.SetFont(*Font());
    // During an update an opaque label leaves before its bitmap is copied, so nothing of the
    // half-changed text is shown.
    if (FUpdateCount > 0)
        return;
    DrawFrames(canvas);

    const std::string text = GetJoinedHTML();
    canvas.Brush()->SetColor(Color());
    TSize extent;
    const TRect r = LayoutRect(canvas, text, extent);
    bool sizeChanged = false;
    const TAliveToken alive = AliveToken();
    if (FAutoSizing) {
        // The size changes only when it differs from the extent plus 6, so repainting settles once
        // it fits: an extent of 20 gives a height of 26. This paint still finishes with the old
        // client rectangle and bitmap.
        if (FAutoSizeType != TAutoSizeType::asHorizontal
            && AlignedNoneOr(Align(), TAlign::alTop, TAlign::alBottom) && extent.cy + 6 != Height()) {
            SetHeight(extent.cy + 6);
            sizeChanged = true;
        }
        if (FAutoSizeType != TAutoSizeType::asVertical
            && AlignedNoneOr(Align(), TAlign::alLeft, TAlign::alRight) && extent.cx + 6 != Width()) {
            SetWidth(extent.cx + 6);
            sizeChanged = true;
        }
    }
    THTMLRenderOptions o = BaseOptions();
    o.HitX = FMousePos.X;
    o.HitY = FMousePos.Y;
    o.HotLink = FHoverHyperLink;
    o.HotOnly = FHover;
    THTMLRenderResult result;
    canvas.Brush()->SetColor(Color());
    DrawHTML(canvas, text, r, o, result);
    if (offscreen)
        screen.CopyRect(client, offscreen->Canvas(), client);
    // The event comes after the drawing is finished, because its handler may free the label.
    if (FAutoSizing && OnNewSize && sizeChanged) {
        OnNewSize(this, Width(), Height());
        if (!alive)
            return;
    }
}

std::string THTMLTextLabel::AnchorAt(int X, int Y, bool UseTitle, TRect& HitRect)
{
    TCanvas& canvas = *Canvas();
    const std::string text = GetJoinedHTML();
    HitRect = { -1, -1, -1, -1 };
    canvas.SetFont(*Font());
    TSize extent;
    // Uses the same layout as Paint, so alignment and auto-sizing shift the links alike for
    // drawing and for hit testing.
    const TRect r = LayoutRect(canvas, text, extent);
    THTMLRenderOptions o = BaseOptions();
    o.MeasureOnly = true;
    o.HitX = X;
    o.HitY = Y;
    o.HotLink = -1;
    o.HotOnly = FHover;
    o.URLColor = clWhite;
    o.HoverColor = o.HoverFontColor = o.ShadowColor = clNone;
    THTMLRenderResult result;
    if (!DrawHTML(canvas, text, r, o, result)) {
        // Besides the returned text, the search updates FHoverHyperLink, to -1 when no link is
        // hit. HitRect then keeps its -1 values, which MouseMove tests for.
        FHoverHyperLink = -1;
        return {};
    }
    FHoverHyperLink = result.HitLink;
    HitRect = result.HitRect;
    if (UseTitle && !result.HitTitle.empty())
        return result.HitTitle;
    return result.HitReference;
}

void THTMLTextLabel::InvalidateInParent(const TRect& R)
{
    (void)R; // the label has a surface of its own: repainting it repaints that area
    Invalidate();
}

void THTMLTextLabel::MouseMove(TShiftState Shift, int X, int Y)
{
    const TAliveToken alive = AliveToken();
    TGraphicControl::MouseMove(Shift, X, Y);
    if (!alive)
        return;
    FMousePos = { X, Y };
    TRect hr;
    const std::string anchor = AnchorAt(X, Y, false, hr);
    if (!anchor.empty()) {
        if (FHover && hr.Left != -1
            && (anchor != FAnchor || hr != FCurrHoverRect || FOldHoverHyperLink == -1))
            InvalidateInParent(FCurrHoverRect);
        // The default cursor means the mouse was on no link before. The link number is compared as
        // well, since two links may share a reference. The old rectangle is repainted before the
        // new one replaces it further down.
        if (Cursor() == crDefault || anchor != FAnchor || FOldHoverHyperLink != FHoverHyperLink) {
            SetCursor(crHandPoint);
            if (OnAnchorEnter) {
                OnAnchorEnter(this, anchor);
                if (!alive)
                    return;
            }
            if (FHover)
                InvalidateInParent(FCurrHoverRect);
        }
        FAnchor = anchor;
        FOldHoverHyperLink = FHoverHyperLink;
        FCurrHoverRect = hr;
        if (FHover)
            InvalidateInParent(hr);
        return;
    }
    // The hand cursor serves as the sign that a link was entered, so the exit event comes once.
    // FAnchor keeps its text; coming back to the same link still counts as entering because the
    // cursor is crDefault again.
    if (Cursor() != crHandPoint)
        return;
    SetCursor(crDefault);
    if (OnAnchorExit) {
        OnAnchorExit(this, "");
        if (!alive)
            return;
    }
    if (FHover)
        InvalidateInParent(FCurrHoverRect);
    FCurrHoverRect = hr;
    FOldHoverHyperLink = -1;
    if (FHover)
        InvalidateInParent(hr);
}

void THTMLTextLabel::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    const TAliveToken alive = AliveToken();
    TGraphicControl::MouseDown(Button, Shift, X, Y);
    if (!alive)
        return;
    TRect hr;
    const std::string anchor = AnchorAt(X, Y, false, hr);
    if (anchor.empty() || Button != TMouseButton::mbLeft)
        return;
    // The handler runs before the shell and may free the label. The anchor is a local copy, but
    // nothing is opened if the label is gone.
    DoAnchorClick(anchor);
    if (alive && MayOpen(anchor))
        ShellExecuteOpen(anchor);
}

void THTMLTextLabel::DoAnchorClick(const std::string& Anchor)
{
    // A copy: the handler may free the label, and with it the event it runs from.
    if (OnAnchorClick) {
        const auto handler = OnAnchorClick;
        handler(this, Anchor);
    }
}

void THTMLTextLabel::MouseLeave()
{
    // The number is tested before it is cleared: a repaint is needed only if a link was hot, and
    // it then runs with no hot link.
    if (FHover && FHoverHyperLink != -1)
        InvalidateInParent(FCurrHoverRect);
    FHoverHyperLink = -1;
    if (OnMouseLeave)
        OnMouseLeave(this);
}

void THTMLTextLabel::HintShow(TMessage& Message)
{
    auto* info = reinterpret_cast<THintInfo*>(Message.LParam);
    std::string anchor;
    if (FAnchorHint && info) {
        TRect hr;
        anchor = AnchorAt(info->CursorPos.X, info->CursorPos.Y, true, hr);
        if (!anchor.empty()) {
            if (OnAnchorHint)
                OnAnchorHint(this, anchor);
            info->HintStr = anchor;
        }
    }
    // The full text fills in only where no link text was found, so a link's hint takes precedence.
    // It is given as mark-up or plain text according to FHTMLHint.
    if (FHintShowFull && info && (anchor.empty() || !FAnchorHint))
        info->HintStr = FHTMLHint ? GetJoinedHTML() : HTMLToPlainText(GetJoinedHTML());
    Message.Result = 0;
}

void THTMLTextLabel::DialogChar(TMessage& Message)
{
    // The label takes no focus itself and passes its accelerator on to FFocusControl. Result 1
    // reports the key as handled; if a condition fails, the message goes on to the base class.
    if (FFocusControl && Enabled() && FShowAccelChar
        && IsAccel(static_cast<unsigned>(Message.WParam), FHTMLText.Text()) && FFocusControl->Enabled()
        && FFocusControl->Showing()) {
        FFocusControl->SetFocus();
        Message.Result = 1;
        return;
    }
    TGraphicControl::WndProc(Message);
}

void THTMLTextLabel::WndProc(TMessage& Message)
{
    switch (Message.Msg) {
    case CM_MOUSEENTER:
        TGraphicControl::WndProc(Message);
        if (OnMouseEnter)
            OnMouseEnter(this);
        return;
    case CM_MOUSELEAVE:
        TGraphicControl::WndProc(Message);
        MouseLeave();
        return;
    case CM_HINTSHOW:
        HintShow(Message);
        return;
    case CM_DIALOGCHAR:
        DialogChar(Message);
        return;
    default:
        TGraphicControl::WndProc(Message);
        return;
    }
}

TSize THTMLTextLabel::HTMLSize()
{
    THTMLRenderOptions o = BaseOptions();
    o.MeasureOnly = true;
    THTMLRenderResult r;
    Canvas()->SetFont(*Font());
    DrawHTML(*Canvas(), GetJoinedHTML(), { 0, 0, kMeasureSide, kMeasureSide }, o, r);
    return { r.ExtentX, r.ExtentY };
}

TSize THTMLTextLabel::GetSizeWithMaxWidth(int AMaxWidth)
{
    // A bitmap of one pixel is enough, since only its canvas is needed for measuring and the
    // control's own is left alone.
    TBitmap scratch;
    scratch.SetSize(1, 1);
    TCanvas& canvas = *scratch.Canvas();
    canvas.SetFont(*Font());
    THTMLRenderOptions o = BaseOptions();
    o.MeasureOnly = true;
    THTMLRenderResult r;
    DrawHTML(canvas, GetJoinedHTML(), { 0, 0, AMaxWidth, kMeasureSide }, o, r);
    return { r.ExtentX, r.ExtentY };
}

void THTMLTextLabel::BeginUpdate()
{
    ++FUpdateCount;
}

void THTMLTextLabel::EndUpdate()
{
    // A call without a matching BeginUpdate is ignored, so the count cannot go negative. With
    // nested pairs only the last EndUpdate repaints.
    if (FUpdateCount <= 0)
        return;
    if (--FUpdateCount == 0)
        Invalidate();
}

void THTMLTextLabel::HTMLPrint(TCanvas& Canvas, TRect r)
{
    const std::string text = GetJoinedHTML();
    THTMLRenderOptions o = BaseOptions();
    // Printing uses a fixed grey shadow and no hover colours. The label's font is not set here, so
    // the text starts from the font the given canvas has.
    o.ShadowOffset = 1;
    o.ShadowColor = clGray;
    o.HoverColor = o.HoverFontColor = clNone;
    o.PrintMode = true;
    o.PrintScale = 1.0;
    THTMLRenderResult m;
    if (FVAlignment != TVAlignment::tvaTop) {
        THTMLRenderOptions measure = o;
        measure.MeasureOnly = true;
        DrawHTML(Canvas, text, r, measure, m);
        if (FVAlignment == TVAlignment::tvaCenter)
            r.Top += (r.Height() - m.ExtentY) / 2;
        else
            r.Top = r.Bottom - m.ExtentY;
    }
    THTMLRenderResult result;
    DrawHTML(Canvas, text, r, o, result);
}

void THTMLTextLabel::HilightText(const std::string& HiText, bool DoCase)
{
    TStringList lines;
    // The matches are marked in the stored mark-up itself, so Text and later searches work on the
    // changed text. SetHTMLText then clears the picture cache and repaints.
    lines.Add(WrapMatchesInTag(GetJoinedHTML(), HiText, "hi", DoCase));
    SetHTMLText(lines);
}

void THTMLTextLabel::MarkText(const std::string& HiText, bool DoCase)
{
    TStringList lines;
    lines.Add(WrapMatchesInTag(GetJoinedHTML(), HiText, "e", DoCase));
    SetHTMLText(lines);
}

void THTMLTextLabel::UnHilightText()
{
    TStringList lines;
    // The tags carry no mark of where they came from, so HI pairs written in the original text go
    // as well.
    lines.Add(RemoveTagPairs(GetJoinedHTML(), "hi"));
    SetHTMLText(lines);
}

void THTMLTextLabel::UnMarkText()
{
    TStringList lines;
    lines.Add(RemoveTagPairs(GetJoinedHTML(), "e"));
    SetHTMLText(lines);
}

void THTMLTextLabel::HTMLChanged()
{
    Invalidate();
}

template <typename T> void THTMLTextLabel::SetAndRepaint(T& field, T value)
{
    // An unchanged value causes no repaint.
    if (field == value)
        return;
    field = value;
    Invalidate();
}

void THTMLTextLabel::SetAutoSizing(bool Value)
{
    FAutoSizing = Value;
    // The side that follows the text shrinks to 6, the margin around an empty extent, and the next
    // Paint sets it to the measured size. There is no early exit for an equal value, because
    // SetAutoSizeType and Loaded call this to apply the current one again.
    if (!ComponentState().csLoading && Value
        && !(FAutoSizeType == TAutoSizeType::asVertical && FVAlignment != TVAlignment::tvaTop)) {
        if (Align() == TAlign::alLeft || Align() == TAlign::alRight)
            SetWidth(6);
        else if (Align() == TAlign::alTop || Align() == TAlign::alBottom)
            SetHeight(6);
    }
    Invalidate();
}

void THTMLTextLabel::SetAutoSizeType(TAutoSizeType Value)
{
    FAutoSizeType = Value;
    SetAutoSizing(FAutoSizing);
}

void THTMLTextLabel::SetVAlignment(TVAlignment Value)
{
    SetAndRepaint(FVAlignment, Value);
}
void THTMLTextLabel::SetEllipsis(bool Value)
{
    SetAndRepaint(FEllipsis, Value);
}
void THTMLTextLabel::SetLineSpacing(int Value)
{
    SetAndRepaint(FLineSpacing, Value);
}
void THTMLTextLabel::SetURLColor(TColor Value)
{
    SetAndRepaint(FURLColor, Value);
}
void THTMLTextLabel::SetShadowColor(TColor Value)
{
    SetAndRepaint(FShadowColor, Value);
}
void THTMLTextLabel::SetShadowOffset(int Value)
{
    SetAndRepaint(FShadowOffset, Value);
}
void THTMLTextLabel::SetColorTo(TColor Value)
{
    SetAndRepaint(FColorTo, Value);
}
void THTMLTextLabel::SetBorderColor(TColor Value)
{
    SetAndRepaint(FBorderColor, Value);
}
void THTMLTextLabel::SetGradientType(TGradientType Value)
{
    SetAndRepaint(FGradientType, Value);
}
void THTMLTextLabel::SetLineWidth(int Value)
{
    SetAndRepaint(FLineWidth, Value);
}
void THTMLTextLabel::SetTransparent(bool Value)
{
    SetAndRepaint(FTransparent, Value);
}
void THTMLTextLabel::SetBiDiMode(TBiDiMode Value)
{
    SetAndRepaint(FBiDiMode, Value);
}

void THTMLTextLabel::SetBevelInner(TBevelCut Value)
{
    FBevelInner = Value;
    Invalidate();
}

void THTMLTextLabel::SetBevelOuter(TBevelCut Value)
{
    FBevelOuter = Value;
    Invalidate();
}

void THTMLTextLabel::SetBevelWidth(int Value)
{
    // A negative width would make FrameRect larger than the label instead of smaller, so it
    // becomes 0.
    FBevelWidth = std::max(0, Value);
    Invalidate();
}

void THTMLTextLabel::SetBorderWidth(int Value)
{
    FBorderWidth = std::max(0, Value);
    Invalidate();
}

void THTMLTextLabel::SetBorderStyle(TFormBorderStyle Value)
{
    FBorderStyle = Value;
    Invalidate();
}

void THTMLTextLabel::SetImages(TCustomImageList* Value)
{
    // The old list is released before the pointer changes, or it would go on reporting to this
    // label. FreeNotification makes the new list's end known to Notification.
    if (FImages)
        FImages->UnRegisterChanges(&FILChangeLink);
    FImages = Value;
    if (FImages) {
        FImages->RegisterChanges(&FILChangeLink);
        FImages->FreeNotification(this);
    }
    Invalidate();
}

void THTMLTextLabel::SetDizPictureContainer(TDizPictureContainer* Value)
{
    FContainer = Value;
    if (FContainer)
        FContainer->FreeNotification(this);
}

void THTMLTextLabel::SetFocusControl(TControl* Value)
{
    FFocusControl = Value;
    if (FFocusControl)
        FFocusControl->FreeNotification(this);
}

std::string THTMLTextLabel::Version() const
{
    // Each byte gives one part, highest first: 0x01020304 reads 1.2.3.4. Shifting an unsigned
    // value keeps a set top bit from making the first part negative.
    const auto v = static_cast<unsigned>(GetVersionNr());
    return IntToStr(v >> 24) + "." + IntToStr((v >> 16) & 0xFF) + "." + IntToStr((v >> 8) & 0xFF) + "."
        + IntToStr(v & 0xFF);
}

void THTMLTextLabel::Loaded()
{
    TGraphicControl::Loaded();
    SetCaption("");
    // SetAutoSizing holds back from resizing while the component loads, so it is applied again
    // after the base class has finished loading.
    SetAutoSizing(FAutoSizing);
}

void THTMLTextLabel::Notification(TComponent* AComponent, TOperation Operation)
{
    // The label does not own these three objects; clearing the pointers keeps painting, the
    // accelerator and the destructor from using one that has been freed.
    if (Operation == TOperation::opRemove) {
        if (AComponent == FImages)
            FImages = nullptr;
        if (AComponent == FContainer)
            FContainer = nullptr;
        if (AComponent == FFocusControl)
            FFocusControl = nullptr;
    }
    TGraphicControl::Notification(AComponent, Operation);
}
