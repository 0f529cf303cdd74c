/*
 * Applies one tag at a time to the renderer's state: HandleTag classifies it, then OpenTag or
 * CloseTag changes the canvas font and brush, the format F and the line L. Measuring and drawing
 * passes run the same code, so line breaks and offsets take effect in both, while the painting
 * done here waits for L.drawing. Opening tags save the values they replace in F or FSavedFont and
 * closing tags put them back, so a save has to come before the change. F.linkCounter numbers the
 * links and decides which one is hot or focused.
 */
#include "ui/foundation/HTMLRenderer.h"

#include "platform/canvas/CanvasText.h"
#include "platform/classes/SysUtils.h"

#include <algorithm>
#include <string>
#include <string_view>

using namespace plat;

namespace htmlrender {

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
        // Outside the blink phase the text takes the colour in FStartBrush, and blinkSkipped marks
        // it when the options leave such text out. During the phase the tag changes nothing.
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
        // A line that ends before anything gave it a height takes Hin, so an empty line still
        // moves the text down.
        L.eol = true;
        if (L.H == 0)
            L.H = L.Hin;
        // Only the pass that cuts the line records the break; later passes over the same tag would
        // repeat it in the plain text.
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
        if (L.drawing)
            Highlight(font);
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
        Indent(L, tag);
        break;
    case THTMLTag::Img:
        Image(L, tag);
        break;
    case THTMLTag::LI:
        ListItem(L, tag);
        break;
    case THTMLTag::OL:
    case THTMLTag::UL:
        OpenList(L, tag);
        break;
    case THTMLTag::OF:
        Offset(L, tag);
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

// <HI>: the highlight's colours and style, the text's own kept for </HI>.
void THTMLRenderer::Highlight(TFont& font)
{
    // The closing HI reads these three fields back, also only while drawing, so they are filled
    // before the highlight's own values go in.
    F.hiFontColor = font.Color();
    F.hiStyle = font.Style();
    F.hiBrush = BrushColorOf(C);
    SetBrushColor(C, O.HighlightColor);
    font.SetColor(O.HighlightTextColor);
    font.SetStyle(O.HighlightStyle);
}

// <IND x="n">: the text goes on at n from the left, unless the line is past it already.
void THTMLRenderer::Indent(TLine& L, const THTMLTagInfo& tag)
{
    if (const auto value = HTMLLetterValue(tag.Attributes, 'x')) {
        // The limit keeps the sums below within int. With W at 40 and n at 100, W becomes 100 and
        // x FRect.Left + 100; with W at 120 nothing moves.
        const int n = std::clamp(*value, -kMaxOffset, kMaxOffset);
        if (L.W < n) {
            L.W = n;
            L.x = FRect.Left + n;
        }
    }
}

// <OFS x="n">: this and the following lines start at n from the left, until the offset closes.
void THTMLRenderer::Offset(TLine& L, const THTMLTagInfo& tag)
{
    if (const auto value = HTMLLetterValue(tag.Attributes, 'x')) {
        const int n = std::clamp(*value, -kMaxOffset, kMaxOffset);
        // leftOffset stays in the format for later lines, while x and W move this line at once.
        // Unlike Indent, this can also move the position back.
        F.leftOffset = n;
        L.x = FRect.Left + n;
        L.W = n;
    }
}

// <OL> and <UL>: a list one level deeper, numbered from 1 when ordered, on a line of its own.
void THTMLRenderer::OpenList(TLine& L, const THTMLTagInfo& tag)
{
    ++F.listDepth;
    F.ordered = tag.Tag == THTMLTag::OL;
    if (F.ordered)
        F.olCounter = 1;
    // A list opening at the start of a line needs no break; without this test it would leave an
    // empty line above it.
    if (L.W > 0)
        L.eol = true;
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
    // The font fields count tenths of a degree, so a=45 becomes 450, a turn of 45 degrees.
    lf.lfEscapement = lf.lfOrientation = static_cast<int>(std::clamp(*angle, -3600, 3600)) * 10;
    // The renderer owns this handle, so the font of an earlier R tag is deleted before the handle
    // is overwritten; the closing R deletes the current one.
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
    // BACKGROUND-COLOR: is 17 characters long, so BACKGROUND-COLOR:#FF0000 leaves #FF0000. The cut
    // is made at the front, which expects the property to come first.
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
        // Face and size change the width of the text, so measuring passes restore them too; colour
        // and background return only in the drawing pass, where they were changed.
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
        // With no list open, a closing OL ends the left offset instead, and the depth does not
        // fall below 0.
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
        // With no list open, a closing UL is taken as the end of underlining.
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
    // The comparison comes before the count goes up, so FocusIndex counts links from 0 and HotLink
    // from 1: at the first link the counter is 0 here and n is 1.
    if (F.linkCounter == O.FocusIndex && L.drawing) {
        FFocus = { L.x, L.rect.Top, 0, 0 };
        FFocusOpen = true;
    }
    const int n = ++F.linkCounter;
    F.inAnchor = true;
    F.anchorRef = HTMLAttribute(tag.Attributes, "HREF", true);
    F.anchorTitle = HTMLAttribute(tag.Attributes, "TITLE", true);
    FSavedFont.SetColor(font.Color());
    // Without HotOnly each link gets the hover look, with it only link number HotLink. CloseAnchor
    // tests the same condition; if the two differed, it would put back a brush and colour that
    // were not saved for this link.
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
    // The hover font colour survives only on the hot link in HotOnly mode; otherwise the link
    // colour replaces it here.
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
    // A hit noted earlier on this link still lacks its right and bottom edges; with them set it
    // counts as found.
    if (L.hit.pending) {
        L.hit.rect.Right = L.rect.Left + L.a + L.W;
        L.hit.rect.Bottom = L.textBottom;
        L.hit.pending = false;
        L.hit.found = true;
    }
    // The counter has gone up since OpenAnchor compared it, hence the minus 1. The frame's height
    // comes from the font, so a taller line does not stretch it.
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
    // The leading blank keeps BGCOLOR from being taken for COLOR.
    if (!O.SelectedMode && L.drawing && HasHTMLAttribute(attrs, " COLOR")) {
        // Inside a link the saved colour is the one CloseAnchor puts back, so it must not be
        // overwritten.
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
        // FONT-SIZE: is 10 characters long, so FONT-SIZE:12PT leaves 12PT, and the part before PT
        // gives 12. Zero, a negative number or other text leaves the size alone.
        if (value.find("FONT-SIZE:") != std::string::npos)
            value.erase(0, 10);
        const size_t pt = value.find("PT");
        if (pt != std::string::npos)
            if (const auto size = TryStrToInt(Trim(value.substr(0, pt))); size && *size > 0)
                font.SetSize(ClampInt(*size, 1, kMaxFontPoints));
    } else if (HasHTMLAttribute(attrs, "SIZE")) {
        // SIZE counts only when there is no STYLE. Values 1 to 5 are steps above the saved font's
        // size, others are points: with a saved size of 10, SIZE 3 gives 10 + 4 = 14 and SIZE 12
        // gives 12.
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
        F.align = TParaAlign::Right;
    if (align.find("LEFT") != std::string::npos)
        F.align = TParaAlign::Left;
    if (align.find("CENTER") != std::string::npos)
        F.align = TParaAlign::Center;
    if (HasHTMLAttribute(attrs, "INDENT"))
        if (const auto indent = TryStrToInt(HTMLAttribute(attrs, "INDENT")))
            F.indent = ClampInt(*indent, -kMaxOffset, kMaxOffset);
    const std::string floating = HTMLAttribute(attrs, "FLOAT");
    if (floating == "LEFT" || floating == "RIGHT") {
        F.floatMode = floating == "LEFT" ? TFloatSide::Left : TFloatSide::Right;
        F.floatReturn = { L.rect.Left, L.rect.Top };
    }
    const std::string bg = HTMLAttribute(attrs, "BGCOLOR");
    // What follows only paints; alignment, indent and float are set above because measuring passes
    // need them too.
    if (bg.empty() || O.SelectedMode || !L.drawing)
        return;
    const TColor color = HTMLColor(bg);
    const std::string to = HTMLAttribute(attrs, "BGCOLORTO");
    F.paraBackground = true;
    if (to.empty()) {
        // The pen takes the fill colour so that the rectangle shows no outline. The box spans the
        // whole text width, and the brush keeps the colour until the closing P restores paraBrush.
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
    // W takes the whole indentation at once, 24 at depth 2. x gets there in two steps, 12 before
    // the marker and 12 after it.
    L.W += F.listDepth * kListIndent;
    // A line holds one item at most: a second LI sets stop and leaves before a marker is drawn.
    if (L.liSeen) {
        L.stop = true;
        return;
    }
    L.liSeen = true;
    L.x += F.listDepth * kListIndent - kListIndent;
    if (L.drawing && !F.hidden) {
        const std::string type = HTMLAttribute(tag.Attributes, "TYPE");
        const std::string colorValue = HTMLAttribute(tag.Attributes, "COLOR");
        // TYPE replaces the bullet or number with a shape; a value other than SQUARE or CIRCLE
        // shows no marker, and olCounter does not advance.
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
                // The counter goes up only where a number is drawn, so measuring passes do not use
                // numbers up.
                bullet = IntToStr(F.olCounter++) + ". ";
            } else {
                // The bullet of the symbol font, written as its Unicode character in the text font.
                bullet = (F.listDepth % 2 == 1) ? "\u2022" : "o";
            }
            TRect br { L.x, L.rect.Top, L.rect.Right, L.textBottom - q };
            DrawTextEx(C, bullet, br, DrawFlags() | DT_NOPREFIX);
            // Text starts right after the number: if that is 20 pixels wide, x moves by 8 here and
            // by 12 below. A plain bullet keeps the fixed 12.
            if (F.ordered)
                L.x += C.TextWidth(bullet) - kListIndent;
            font.SetColor(color);
        }
    }
    L.x += kListIndent;
}

} // namespace htmlrender
