// The toolbar button's face (state colours, drop-down section and arrow), its image and caption,
// the shadow under a hot image and the greyed disabled glyph; the menu button's menu-bar face.

#include "ui/ribbon/toolbar/ToolBarButtonPainting.h"

#include "ui/menus_styles/DizMenuStyler.h"
#include "ui/menus_styles/ToolBarStyler.h"
#include "ui/ribbon/drawing/RibbonDrawing.h"
#include "ui/ribbon/drawing/RibbonText.h"
#include "ui/ribbon/drawing/VistaFace.h"
#include "ui/ribbon/toolbar/CustomToolBar.h"
#include "ui/ribbon/toolbar/ToolBarButton.h"
#include "ui/support/DrawingPrimitives.h"

#include "platform/canvas/CanvasText.h"
#include "platform/classes/SysUtils.h"
#include "platform/forms/ActnList.h"

#include <cstdlib>

using plat::clNone;
using plat::TColor;
using plat::TRect;

namespace ribbon {

// Works out the image corner X, Y, the caption box TR, the start point P for turned text and the
// draw flags. Image, spacing and text are centred as one block along the layout direction. H is
// the full button height, passed apart from R, and centres the image in horizontal layouts.
TGlyphPlace PlaceGlyphAndCaption(bool Horizontal, TGlyphPosition Position, const TRect& R, int H,
    plat::TSize Image, plat::TSize Text, int Spacing, bool AutoSize)
{
    const int RW = R.Right - R.Left, RH = R.Bottom - R.Top;
    const int IW = Image.cx, IH = Image.cy, TW = Text.cx, TH = Text.cy, sp = Spacing;
    TGlyphPlace g;
    g.TR = R;
    using plat::DT_BOTTOM, plat::DT_CENTER, plat::DT_LEFT, plat::DT_RIGHT, plat::DT_SINGLELINE, plat::DT_TOP,
        plat::DT_VCENTER;
    if (Horizontal) {
        g.P = { R.Left, R.Top };
        switch (Position) {
        case TGlyphPosition::gpLeft:
            // With RW 100, an image of 16, spacing 4 and text of 40, the block is 60 wide: the
            // image starts at 20 and the caption at 40.
            g.X = (RW - (IW + sp + TW)) / 2;
            g.Y = (H - IH) / 2;
            g.TR = { g.X + IW + sp, R.Top, R.Right, R.Bottom };
            g.Flags = DT_VCENTER | DT_LEFT;
            break;
        case TGlyphPosition::gpTop:
            g.X = (RW - IW) / 2;
            // With H 60, an image of 32, spacing 4 and text of 14, the image starts at 5 and the
            // caption at 41.
            g.Y = (H - (IH + sp + TH)) / 2;
            g.TR = { R.Left, g.Y + IH + sp, R.Right, R.Bottom };
            g.Flags = DT_CENTER | DT_TOP;
            break;
        case TGlyphPosition::gpRight:
            // The mirror of gpLeft: with the same sizes the image starts at 64 and the caption box
            // runs from 20 to 60, exactly the text's width.
            g.X = RW - (RW - (IW + sp + TW)) / 2 - IW;
            g.Y = (H - IH) / 2;
            g.TR = { (RW - (IW + sp + TW)) / 2, R.Top, g.X - sp, R.Bottom };
            g.Flags = DT_VCENTER | DT_RIGHT;
            break;
        case TGlyphPosition::gpBottom:
            g.X = (RW - IW) / 2;
            g.Y = H - (H - (IH + sp + TH)) / 2 - IH;
            // The box is the text height plus the spacing, so vertical centring splits the gap.
            // With H 60, image 32, spacing 4 and text 14 it runs from 5 to 23, where the image
            // begins.
            g.TR = { R.Left, g.Y - sp - TH, R.Right, g.Y };
            g.Flags = DT_CENTER | DT_VCENTER;
            break;
        }
    } else {
        g.P = { R.Right + 1 - (RW - TH) / 2, R.Top + (RH - TW) / 2 };
        // The whole layout is turned a quarter clockwise: gpLeft puts the image above the caption,
        // gpTop to its right, gpRight below and gpBottom to its left. TW now measures along the
        // height and TH across the width.
        switch (Position) {
        case TGlyphPosition::gpLeft:
            g.X = (RW - IW) / 2;
            g.Y = (RH - (IH + sp + TW)) / 2;
            // Text turned clockwise hangs to the left of its start point, so Left is the right
            // edge of the letters. With R from 0 to 24 and TH 14 it is 19, and the text covers 19
            // down to 5.
            g.TR = { R.Right - (RW - TH) / 2, g.Y + IH + sp, R.Right, R.Bottom };
            g.P = { g.TR.Left, g.TR.Top };
            g.Flags = DT_CENTER | DT_TOP;
            break;
        case TGlyphPosition::gpTop:
            g.X = RW - (RW - (IW + sp + TH)) / 2 - IW;
            g.Y = (RH - IH) / 2;
            g.TR = { R.Left, R.Top + (RH - TW) / 2, g.X - sp, R.Bottom };
            // Turns the box's left edge into the start point of the turned text. With RW 40, image
            // 16, spacing 4 and TH 14, the box is 0 to 17 and Left becomes 16, so the text covers
            // 16 down to 2. TR is no longer a real box after this.
            g.TR.Left = g.TR.Right - (g.TR.Right - g.TR.Left - TH) / 2;
            g.P = { g.TR.Left, g.TR.Top };
            g.Flags = DT_CENTER | DT_VCENTER;
            break;
        case TGlyphPosition::gpRight:
            g.X = (RW - IW) / 2;
            g.Y = RH - (RH - (IH + sp + TW)) / 2 - IH;
            // The top is where the centred block begins and the bottom stops short of the image by
            // the spacing: with RH 100, image 16, spacing 4 and TW 40 that is 20 to 60.
            g.TR = { R.Right - (RW - TH) / 2, R.Top + (RH - (IH + sp + TW)) / 2, R.Right, g.Y - sp };
            g.P = { g.TR.Left, g.TR.Top };
            g.Flags = DT_CENTER | DT_BOTTOM;
            break;
        case TGlyphPosition::gpBottom:
            g.X = (RW - (IW + sp + TH)) / 2;
            g.Y = (RH - IH) / 2;
            g.TR = { g.X + sp + IW, R.Top, R.Right, R.Bottom };
            // Again a start point on the right: for RW 40 and the sizes used in gpTop the box is
            // 23 to 40 and Left becomes 39.
            g.TR.Left = g.TR.Right - (g.TR.Right - g.TR.Left - TH) / 2;
            g.P = { g.TR.Left, R.Top + (RH - TW) / 2 };
            g.Flags = DT_CENTER | DT_VCENTER;
            break;
        }
    }
    // DT_VCENTER and DT_BOTTOM take effect only together with this flag.
    g.Flags |= DT_SINGLELINE;
    // An auto-sized button keeps the plain result, with no pulling in and no ellipsis.
    if (AutoSize)
        return g;
    // A negative X means the block is wider than the body. With RW 50 and a block of 60, X is -5
    // and the caption begins at 15; both move by 6, to 1 and 21, so the gap between them stays.
    if (Horizontal && g.X < 0) {
        g.TR.Left += std::abs(g.X) + 1;
        g.X = 1;
        g.Flags |= plat::DT_END_ELLIPSIS;
    } else if (!Horizontal && g.Y < 0) {
        g.TR.Top += std::abs(g.Y) + 1;
        // Turned text is drawn from P, not from TR, so P has to move along with the box.
        g.P.Y += std::abs(g.Y) + 1;
        g.Y = 1;
        g.Flags |= plat::DT_END_ELLIPSIS;
    }
    // The caption itself never starts before the body either.
    if (Horizontal && g.TR.Left < 0) {
        // Reached when the caption comes first, as with gpRight: at RW 50 and a block of 60 the
        // image is at 39, so the test above passes it by, while the caption would start at -5.
        g.TR.Left = 1;
        // Assigned, not added, so the earlier DT_RIGHT or DT_LEFT does not mix with the centring.
        g.Flags = plat::DT_END_ELLIPSIS | DT_SINGLELINE | DT_CENTER | DT_VCENTER;
    } else if (!Horizontal && g.P.Y < 0) {
        g.P.Y = 1;
        g.Flags |= plat::DT_END_ELLIPSIS;
    }
    return g;
}

// Root, when given, supplies the down, hot and normal colours; the checked state has no root
// branch and takes them from A. The lists below are positional: fill, border, caption, section,
// gradient direction, in the order of the struct.
TFaceStateColours FaceStateColours(TFaceState State, const TButtonAppearance& A, TRootItem* Root)
{
    // Generic because it compares with the gdHorizontal of whatever enum it is handed, so it
    // serves the directions of Root and of A alike.
    auto horizontal = [](auto D) { return D == decltype(D)::gdHorizontal; };
    TFaceStateColours c;
    if (Root && State == TFaceState::fsDown) {
        c = { Root->GetSelectedColor(0), Root->GetSelectedColor(1), Root->SelectedBorderColor,
            Root->SelectedTextColor, Root->GetHoverColor(0), Root->GetHoverColor(1),
            horizontal(Root->SelectedGradientDirection) };
    } else if (Root && State == TFaceState::fsHot) {
        c = { Root->GetHoverColor(0), Root->GetHoverColor(1), Root->HoverBorderColor, Root->HoverTextColor,
            clNone, clNone, horizontal(Root->HoverGradientDirection) };
    } else if (Root && State == TFaceState::fsNormal) {
        c = { Root->Color(), Root->ColorTo(), A.BorderColor(), Root->Font().Color(), clNone, clNone,
            horizontal(Root->GradientDirection()) };
    } else if (State == TFaceState::fsDown) {
        // Only the down state names section colours, the hot ones, so the drop-down part stands
        // out from the pressed body. The other states leave them at clNone and DrawButton fills in
        // the body's colours.
        c = { A.ColorDown(), A.ColorDownTo(), A.BorderDownColor(), A.CaptionTextColorDown(), A.ColorHot(),
            A.ColorHotTo(), horizontal(A.GradientDirectionDown()) };
    } else if (State == TFaceState::fsHot) {
        c = { A.ColorHot(), A.ColorHotTo(), A.BorderHotColor(), A.CaptionTextColorHot(), clNone, clNone,
            horizontal(A.GradientDirectionHot()) };
    } else if (State == TFaceState::fsChecked) {
        c = { A.ColorChecked(), A.ColorCheckedTo(), A.BorderCheckedColor(), A.CaptionTextColorChecked(),
            clNone, clNone, horizontal(A.GradientDirectionChecked()) };
    } else {
        c = { A.Color(), A.ColorTo(), A.BorderColor(), A.CaptionTextColor(), clNone, clNone,
            horizontal(A.GradientDirection()) };
    }
    return c;
}

// Halves the mean of the channels and lifts it, so the result stays between 96 for black and 223
// for white. Pure red gives 85, halved to 42, and so 138.
int DisabledGrey(int R, int G, int B)
{
    return static_cast<int>(plat::Round((R + G + B) / 3.0)) / 2 + 96;
}

} // namespace ribbon

namespace {

bool IsSet(TColor C)
{
    return C != clNone;
}

// Fills R from From to To (one colour when To is not set); clNone paints nothing.
void FillArea(plat::TCanvas& Canvas, bool Glass, const TRect& R, TColor From, TColor To, bool Horizontal)
{
    if (!IsSet(From))
        return;
    if (Glass) {
        // On glass the gradient is vertical whatever Horizontal says.
        ribbon::FillVerticalGradientGP(nullptr, &Canvas, From, IsSet(To) ? To : From, R);
        return;
    }
    if (IsSet(To)) {
        DrawSteppedGradient(Canvas, From, To, 40, R, Horizontal);
        return;
    }
    Canvas.Brush()->SetStyle(plat::TBrushStyle::bsSolid);
    Canvas.Brush()->SetColor(From);
    // The pen takes the fill colour, or Rectangle would leave an edge in the canvas's last pen
    // colour.
    Canvas.Pen()->SetColor(From);
    Canvas.Rectangle(R);
}

void Outline(plat::TCanvas& Canvas, bool Glass, TColor Color, TRect R)
{
    if (Glass) {
        // Rectangle leaves out the right and bottom coordinates, so the glass outline is pulled in
        // by one to match: for 0 to 20 both draw their last line at 19.
        --R.Right;
        --R.Bottom;
        ribbon::DrawRectOutlineGP(nullptr, &Canvas, Color, R);
        return;
    }
    // A clear brush keeps the outline from painting over the face already filled. It is set back
    // to solid for whatever draws next.
    Canvas.Brush()->SetStyle(plat::TBrushStyle::bsClear);
    Canvas.Pen()->SetColor(Color);
    Canvas.Rectangle(R);
    Canvas.Brush()->SetStyle(plat::TBrushStyle::bsSolid);
}

void PixelRow(plat::TCanvas& Canvas, int X, int Y, int Length, bool Column, TColor Color)
{
    for (int i = 0; i < Length; ++i)
        Canvas.SetPixel(Column ? X : X + i, Column ? Y + i : Y, Color);
}

bool NotEmpty(const plat::TBitmap& B)
{
    return !B.Empty();
}

// Takes a state's colours into the face the painter fills (a type of the button's own).
template <typename TFace> void TakeColours(TFace& F, const ribbon::TFaceStateColours& C)
{
    // The glyph is not among these, so the image chosen before the call stays.
    F.Fill = C.Fill;
    F.FillTo = C.FillTo;
    F.Border = C.Border;
    F.Caption = C.Caption;
    F.Section = C.Section;
    F.SectionTo = C.SectionTo;
    F.Horizontal = C.Horizontal;
}

// A transparent button paints no body: only its caption and glyph show.
template <typename TFace> void ClearBody(TFace& F)
{
    // An unset Fill also makes PaintFace skip the drop-down section, so that part stays
    // see-through too.
    F.Fill = F.FillTo = F.Border = clNone;
}

} // namespace

// The toolbar goes before the quick access bar. The result is null when the button sits in
// neither, and callers must check it.
TCustomZuzAdirAdoStyler* TDizCustomToolBarButton::Styler() const
{
    if (FZuzAdirAdo)
        return FZuzAdirAdo->CurrentStyler();
    return FQuickAccess ? FQuickAccess->QuickAccessStyler() : nullptr;
}

bool TDizCustomToolBarButton::OnGlass() const
{
    return FQuickAccess && FQuickAccess->QuickAccessOnGlass();
}

// Brings FState into line with Enabled and FDown before drawing, since these can change without
// the state being updated.
void TDizCustomToolBarButton::Paint()
{
    if (!Enabled()) {
        FState = TToolBarButtonState::absDisabled;
        // Disabling a button in the middle of a press cancels it: MouseUp finds no drag and does
        // not click.
        FDragging = false;
    } else if (FState == TToolBarButtonState::absDisabled) {
        // On enabling again the state is rebuilt from FDown, which counts as exclusive only within
        // a group.
        FState = FDown && FGroupIndex != 0 ? TToolBarButtonState::absExclusive : TToolBarButtonState::absUp;
    }
    // Runs last and overrides even absDisabled for a checked button, which is why DrawButton asks
    // Enabled() as well as the state.
    if (FStyle == TDizToolButtonStyle::tasCheck && FDown)
        FState = TToolBarButtonState::absDown;
    DrawButton(*Canvas());
}

// Picks one set of colours and one glyph by priority: disabled, dropped, pressed, checked, hot,
// normal. The disabled and normal bodies use the button's own appearance, the others the toolbar
// styler's when FParentStyler is set.
void TDizCustomToolBarButton::DrawButton(plat::TCanvas& Canvas)
{
    TCustomZuzAdirAdoStyler* styler = Styler();
    const TButtonAppearance& own = *FAppearance;
    const TButtonAppearance& a = FParentStyler && styler ? styler->ButtonAppearance() : own;
    const bool check = FStyle == TDizToolButtonStyle::tasCheck;
    FaceColors f;
    f.Glyph = NotEmpty(*FGlyph) ? FGlyph.get() : nullptr;
    // A state's glyph replaces the normal one only when it holds an image, so a button with a
    // single glyph shows it in every state.
    auto glyph = [&](plat::TBitmap& G) {
        if (NotEmpty(G))
            f.Glyph = &G;
    };
    auto ownColors = [&] {
        TakeColours(f, ribbon::FaceStateColours(ribbon::TFaceState::fsNormal, own));
        if (FTransparent)
            ClearBody(f);
    };
    bool filled = true;
    if (FState == TToolBarButtonState::absDisabled || !Enabled()) {
        ownColors();
        glyph(*FGlyphDisabled);
    } else if (FState == TToolBarButtonState::absDropDown) {
        // Nothing is taken over here, neither colours nor a state glyph: the face keeps its
        // initial values and the section step below is skipped.
        filled = false;
    } else if ((FState == TToolBarButtonState::absDown && !check)
        || (FPropHot && FState == TToolBarButtonState::absExclusive) || FMouseDownInControl) {
        // Must be tested before the checked branch. A check button at rest has absDown for its
        // checked look and so is left out here, but while the mouse holds it FMouseDownInControl
        // still gives it the pressed face.
        TakeColours(f, ribbon::FaceStateColours(ribbon::TFaceState::fsDown, a));
        glyph(*FGlyphDown);
    } else if (FState == TToolBarButtonState::absExclusive
        || (check && FState == TToolBarButtonState::absDown)) {
        TakeColours(f, ribbon::FaceStateColours(ribbon::TFaceState::fsChecked, a));
        glyph(*FGlyphChecked);
    } else if (FPropHot) {
        TakeColours(f, ribbon::FaceStateColours(ribbon::TFaceState::fsHot, a));
        glyph(*FGlyphHot);
    } else {
        ownColors();
        f.Caption = a.CaptionTextColor();
    }
    // Gives the drop-down part the body's colours unless the state brought its own, so the two
    // look like one face.
    if (filled && !IsSet(f.Section)) {
        f.Section = f.Fill;
        f.SectionTo = f.FillTo;
    }
    const bool horizontal = IsHorizontalLayout(Position(), FCanRotate);
    PaintFace(Canvas, f, horizontal, Position() == TDockAlign::daRight);
}

// Paints from the back to the front: section, body, borders, menu frame, arrow, then image and
// caption. Both DrawButton versions end here.
void TDizCustomToolBarButton::PaintFace(
    plat::TCanvas& Canvas, const FaceColors& F, bool HorizontalButton, bool ArrowPointsLeft)
{
    const bool glass = OnGlass();
    const TRect R = ClientRect();
    // DR is the strip at the far edge and BR the body that is left. With a client area of 60 by 22
    // and a section of 12, DR spans 48 to 60 and BR 0 to 48.
    TRect DR = HorizontalButton ? TRect { R.Right - FDropDownSectWidth, R.Top, R.Right, R.Bottom }
                                : TRect { R.Left, R.Bottom - FDropDownSectWidth, R.Right, R.Bottom };
    TRect BR = R;
    if (FDropDownButton)
        (HorizontalButton ? BR.Right : BR.Bottom) = HorizontalButton ? DR.Left : DR.Top;
    if (IsSet(F.Fill)) {
        // The section colour covers the whole face first and the body then goes over its own part,
        // so the order matters: only the strip keeps the section colour.
        if (FDropDownButton)
            FillArea(Canvas, glass, R, F.Section, F.SectionTo, F.Horizontal);
        FillArea(Canvas, glass, BR, F.Fill, F.FillTo, F.Horizontal);
    }
    if (IsSet(F.Border)) {
        // A split button gets two frames, one round everything and one round the body; the body's
        // far side is the line that divides the two parts.
        if (FDropDownButton && FDropDownSplit)
            Outline(Canvas, glass, F.Border, R);
        if (FDropDownButton && !FDropDownSplit)
            Outline(Canvas, glass, F.Border, { BR.Left, BR.Top, R.Right, BR.Bottom });
        else
            Outline(Canvas, glass, F.Border, BR);
    }
    if (FMenuSel && FDropDownSplit) {
        // Left, top and right sides only: the frame is open at the bottom, where MouseDown places
        // the menu.
        Canvas.Pen()->SetColor(plat::clNavy);
        Canvas.MoveTo(R.Left, R.Bottom);
        Canvas.LineTo(R.Left, R.Top);
        Canvas.LineTo(R.Right - 1, R.Top);
        Canvas.LineTo(R.Right - 1, R.Bottom);
    }
    TColor caption = F.Caption;
    TColor arrow = plat::clBlack;
    const plat::TControl* form = Parent() ? plat::GetParentForm(Parent()) : nullptr;
    const auto* parentForm = dynamic_cast<const plat::TForm*>(form);
    // Concerns only an idle, enabled button on the glass caption of a maximized window. Hot and
    // pressed ones paint a face of their own and keep its caption colour.
    if (Parent() && glass && FQuickAccess && FQuickAccess->QuickAccessInCaption() && Enabled()
        && FState == TToolBarButtonState::absUp && !FPropHot && parentForm
        && parentForm->WindowState() == plat::TWindowState::wsMaximized) {
        caption = plat::clWhite;
        arrow = plat::clWhite;
    }
    if (FDropDownButton) {
        plat::TPoint P;
        if (HorizontalButton) {
            // Centres an arrow 5 wide and 3 high. In a strip from 48 to 60 and 22 high it starts
            // at 51, 10.
            P = { DR.Left + (DR.Width() - 5) / 2, DR.Top + (DR.Height() - 3) / 2 + 1 };
        } else {
            // P.X is the wide column when the arrow points left and the tip when it points right,
            // hence the different offsets. For a strip 22 wide from 0 the left arrow fills columns
            // 10, 9 and 8, the right one 9, 10 and 11.
            P = { DR.Left + (DR.Width() - 3) / 2 + (ArrowPointsLeft ? 1 : 2),
                DR.Top + (DR.Height() - 5) / 2 };
        }
        if (glass) {
            ribbon::DrawDropDownArrowGP(nullptr, &Canvas, arrow, P);
        } else if (HorizontalButton) {
            // Rows of 5, 3 and 1 pixels, each one further in, make the downward triangle; the
            // sideways arrows do the same with columns.
            PixelRow(Canvas, P.X, P.Y, 5, false, arrow);
            PixelRow(Canvas, P.X + 1, P.Y + 1, 3, false, arrow);
            Canvas.SetPixel(P.X + 2, P.Y + 2, arrow);
        } else if (ArrowPointsLeft) {
            PixelRow(Canvas, P.X, P.Y, 5, true, arrow);
            PixelRow(Canvas, P.X - 1, P.Y + 1, 3, true, arrow);
            Canvas.SetPixel(P.X - 2, P.Y + 2, arrow);
        } else {
            PixelRow(Canvas, P.X - 2, P.Y, 5, true, arrow);
            PixelRow(Canvas, P.X - 1, P.Y + 1, 3, true, arrow);
            Canvas.SetPixel(P.X, P.Y + 2, arrow);
        }
    }
    // Gets the body's rectangle, so image and caption are centred beside the drop-down part and
    // not under it.
    DrawGlyphAndCaption(Canvas, BR, F.Glyph, caption);
}

namespace {

enum class TImageSource { isNone, isList, isGlyph, isPicture };

} // namespace

// Chooses the caption font and the image source, measures both, has PlaceGlyphAndCaption lay them
// out, then draws shade, image and caption in that order.
void TDizCustomToolBarButton::DrawGlyphAndCaption(
    plat::TCanvas& Canvas, const TRect& R, plat::TBitmap* G, TColor C)
{
    TCustomZuzAdirAdoStyler* styler = Styler();
    plat::TFont* captionFont = Font();
    if (FParentStyler && styler) {
        // Under a styler a menu button takes the font of the menu's root items, so it matches the
        // menu; without a menu styler it takes the button caption font.
        TCustomDizMenuStyler* menuStyler = styler->CurrentDizMenuStyler();
        if (IsMenuButton() && menuStyler)
            captionFont = &menuStyler->RootItem().Font();
        else
            captionFont = const_cast<plat::TFont*>(&styler->ButtonAppearance().CaptionFont());
    }
    Canvas.SetFont(*Font());
    const bool hasCaption = FShowCaption && !Caption().empty();
    plat::TSize text;
    if (hasCaption) {
        // Measured with the font DrawCaption draws with; another font here would shift the
        // centring.
        Canvas.SetFont(*captionFont);
        TRect calc { 0, 0, 1000, 100 };
        // DT_CALCRECT draws nothing and only shrinks the rectangle to the text's size.
        plat::DrawTextEx(Canvas, Caption(), calc, plat::DT_CALCRECT | plat::DT_SINGLELINE);
        text = { calc.Right - calc.Left, calc.Bottom - calc.Top };
    }
    // Without text the spacing falls away, so a lone image sits exactly in the middle.
    const int sp = text.cx > 0 && text.cy > 0 ? FSpacing : 0;
    const bool glass = OnGlass();

    // The image: a list image, the state's glyph or the picture.
    plat::TCustomImageList* list = ToolBarImages();
    int index = FImageIndex;
    if (const auto* action = dynamic_cast<const plat::TCustomAction*>(Action());
        action && action->ActionList()) {
        // An action in an action list decides the index, and the list too if it has images.
        index = action->ImageIndex();
        if (action->ActionList()->Images)
            list = action->ActionList()->Images;
    }
    // Forcing undoes the action's choice and goes back to the button's own index and the toolbar's
    // images.
    if (FForceImageIndex && FImageIndex >= 0 && (FZuzAdirAdo || FDizQuickAccessToolBar)) {
        list = ToolBarImages();
        index = FImageIndex;
    }
    plat::TCustomImageList* disabledList = FZuzAdirAdo ? FZuzAdirAdo->DisabledImages()
        : FQuickAccess                                 ? FQuickAccess->QuickAccessDisabledImages()
                                                       : nullptr;
    // The index stays the same, so the disabled list must hold its images in the same order as the
    // normal one.
    if (!Enabled() && list && disabledList)
        list = disabledList;
    TDizGPPicture* picture
        = !Enabled() && !FPictureDisabled->Empty() ? FPictureDisabled.get() : FPicture.get();
    TImageSource source = TImageSource::isNone;
    plat::TSize image;
    // The first source with something to show wins: the list, then the state's glyph, then the
    // picture.
    if (index >= 0 && list) {
        source = TImageSource::isList;
        image = { list->Width(), list->Height() };
    } else if (G && !G->Empty()) {
        source = TImageSource::isGlyph;
        image = { G->Width(), G->Height() };
    } else if (!picture->Empty()) {
        source = TImageSource::isPicture;
        image = { FPicture->Width(), FPicture->Height() };
    }
    const bool horizontal = IsHorizontalLayout(Position(), FCanRotate);
    ribbon::TGlyphPlace g
        = ribbon::PlaceGlyphAndCaption(horizontal, FGlyphPosition, R, Height(), image, text, sp, AutoSize());
    // A fixed draw position replaces the image corner after the layout; DrawCaption does the same
    // for the text.
    if (FDrawPosition->Enabled()) {
        g.X = FDrawPosition->ImageX();
        g.Y = FDrawPosition->ImageY();
    }

    if (source != TImageSource::isNone && FMouseInControl && FPropHot && FShaded && Enabled()
        && FState == TToolBarButtonState::absUp && !FMouseDownInControl && !FGlyphShade->Empty() && !glass) {
        // The two are equal when the shade came from the other kind of image: made from the glyph
        // while a list image is drawn, or the reverse. Then it is built anew. An empty shade never
        // gets this far, so the first one has to be generated beforehand.
        if (FShadedForGlyph == (source == TImageSource::isList))
            GenerateShade();
        FGlyphShade->SetTransparentMode(plat::TTransparentMode::tmAuto);
        FGlyphShade->SetTransparent(true);
        // Drawn before the image and two pixels down and right, so only its edge shows from under
        // it.
        Canvas.Draw(g.X + 2, g.Y + 2, FGlyphShade.get());
    }
    switch (source) {
    case TImageSource::isList: {
        // Images from a disabled list already look disabled and are drawn as enabled. Only without
        // such a list is the normal image drawn with the flag off.
        const bool enabledFlag = (!Enabled() && disabledList) || Enabled();
        if (glass)
            ribbon::DrawImageListImageGP(nullptr, &Canvas, { g.X, g.Y }, list, index, enabledFlag);
        else
            list->Draw(Canvas, g.X, g.Y, index, enabledFlag);
        break;
    }
    case TImageSource::isGlyph:
        if (glass) {
            ribbon::DrawGraphicGP(nullptr, &Canvas, { g.X, g.Y }, G, true);
        } else {
            G->SetTransparentMode(plat::TTransparentMode::tmAuto);
            G->SetTransparent(true);
            Canvas.Draw(g.X, g.Y, G);
        }
        break;
    case TImageSource::isPicture:
        if (glass) {
            ribbon::DrawGraphicGP(nullptr, &Canvas, { g.X, g.Y }, picture, true);
        } else {
            picture->SetTransparent(true);
            Canvas.Draw(g.X, g.Y, picture);
        }
        break;
    case TImageSource::isNone:
        break;
    }

    if (hasCaption && IsSet(C))
        DrawCaption(Canvas, *captionFont, g, horizontal, C);
}

void TDizCustomToolBarButton::DrawCaption(
    plat::TCanvas& Canvas, plat::TFont& CaptionFont, ribbon::TGlyphPlace& g, bool horizontal, TColor C)
{
    const bool glass = OnGlass();
    const bool disabled = FState == TToolBarButtonState::absDisabled || !Enabled();
    Canvas.SetFont(CaptionFont);
    // The orientation is in tenths of a degree: -900 turns the text clockwise to read downwards,
    // 900 makes it read upwards.
    if (!horizontal)
        Canvas.Font()->SetOrientation(FRotateDirection == TRotateDirection::rdNormal ? -900 : 900);
    Canvas.Font()->SetColor(C);
    // Keeps the text from painting a background box over the face.
    Canvas.Brush()->SetStyle(plat::TBrushStyle::bsClear);
    if (FDrawPosition->Enabled()) {
        // With a fixed position the layout's flags are dropped: the caption starts at TextX, TextY
        // and is cut with an ellipsis at the button's far corner.
        g.Flags = plat::DT_END_ELLIPSIS | plat::DT_SINGLELINE;
        g.TR = { FDrawPosition->TextX(), FDrawPosition->TextY(), Width(), Height() };
    }
    // Text that reads upwards starts at the bottom of its box. Only the turned drawing below uses
    // P.
    if (FRotateDirection == TRotateDirection::rdReverse)
        g.P = { g.TR.Left, g.TR.Bottom - 2 };
    if (horizontal) {
        TRect tr = g.TR;
        if (disabled) {
            // The light copy goes one pixel down and right and the dark one on top, which gives
            // the engraved look; in the other order the light copy would cover the dark. The
            // colour C is not used for it.
            TRect shifted { tr.Left + 1, tr.Top + 1, tr.Right + 1, tr.Bottom + 1 };
            Canvas.Font()->SetColor(plat::clBtnHighlight);
            plat::DrawTextEx(Canvas, Caption(), shifted, g.Flags);
            Canvas.Font()->SetColor(plat::clBtnShadow);
            plat::DrawTextEx(Canvas, Caption(), tr, g.Flags);
        } else if (glass && !(FQuickAccess && FQuickAccess->QuickAccessInCaption())) {
            ribbon::DrawCaptionText(Canvas, plat::TAlignment::taLeftJustify, g.Flags, tr, Caption(),
                *Canvas.Font(), true, true, TAntiAlias::aaClearType, false);
        } else {
            plat::DrawTextEx(Canvas, Caption(), tr, g.Flags);
        }
    } else if (FState == TToolBarButtonState::absDisabled) {
        Canvas.Font()->SetColor(plat::clBtnHighlight);
        ribbon::DrawVerticalAccelText(Canvas, Caption(), g.P);
        Canvas.Font()->SetColor(plat::clBtnShadow);
        // The same engraved effect, with the dark copy moved up and left instead.
        ribbon::DrawVerticalAccelText(Canvas, Caption(), { g.P.X - 1, g.P.Y - 1 });
    } else {
        ribbon::DrawVerticalAccelText(Canvas, Caption(), g.P);
    }
    Canvas.Brush()->SetStyle(plat::TBrushStyle::bsSolid);
}

// Builds a grey silhouette of the button's image on the image's own background colour, for drawing
// under a hot image. A valid list index goes before the glyph; with neither, the old shade stays.
void TDizCustomToolBarButton::GenerateShade()
{
    plat::TCustomImageList* list = FZuzAdirAdo ? FZuzAdirAdo->Images() : nullptr;
    if (!list)
        list = FQuickAccess ? FQuickAccess->QuickAccessImages() : nullptr;
    plat::TBitmap work;
    plat::TBitmap* source = nullptr;
    if (FImageIndex >= 0 && list && FImageIndex < list->Count()) {
        // Records which kind of image the shade was made from; DrawGlyphAndCaption compares it
        // with what it is about to draw.
        FShadedForGlyph = false;
        work.SetSize(list->Width(), list->Height());
        // The list image goes on a fuchsia ground, so pixels it leaves open have one known colour
        // that can be keyed out.
        work.Canvas()->Brush()->SetColor(plat::clFuchsia);
        work.Canvas()->FillRect({ 0, 0, work.Width(), work.Height() });
        list->Draw(*work.Canvas(), 0, 0, FImageIndex, true);
        source = &work;
    } else if (!FGlyph->Empty()) {
        FShadedForGlyph = true;
        source = FGlyph.get();
    } else {
        return;
    }
    const int w = source->Width(), h = source->Height();
    const TRect all { 0, 0, w, h };
    FGlyphShade->SetSize(w, h);
    plat::TCanvas& shade = *FGlyphShade->Canvas();
    shade.Brush()->SetColor(plat::clBlack);
    // The bottom left pixel is taken as the background colour, so the image itself must not cover
    // that corner.
    const TColor transparent = source->Canvas()->Pixel(0, h - 1);
    // Copies the image and puts black wherever the background colour was.
    shade.BrushCopy(all, source, all, transparent);
    shade.CopyMode = plat::SRCINVERT;
    // XOR with the source turns the picture black and brings the background back. A red pixel
    // meets its own copy and gives 0, while a black one over fuchsia gives fuchsia.
    shade.CopyRect(all, source->Canvas(), all);
    shade.CopyMode = plat::SRCCOPY;
    plat::TBitmap grey;
    grey.SetSize(w, h);
    grey.Canvas()->Brush()->SetColor(plat::clGray);
    // Black is now the keyed colour, so the silhouette becomes grey and the background passes
    // through unchanged.
    grey.Canvas()->BrushCopy(all, FGlyphShade.get(), all, plat::clBlack);
    shade.CopyRect(all, grey.Canvas(), all);
    // Kept as a copy of the pixels alone: the shade drawn in place holds on to what drew it.
    plat::TBitmap pixels;
    pixels.Assign(*FGlyphShade);
    FGlyphShade->Assign(pixels);
}

// Makes a disabled image only when none was supplied and there is a glyph to make it from; a
// disabled glyph already set is never overwritten, and FGlyph itself is left as it is.
void TDizCustomToolBarButton::MakeDisabledGlyph()
{
    if (!FGlyphDisabled->Empty() || FGlyph->Empty())
        return;
    FGlyphDisabled->Assign(*FGlyph);
    plat::TCanvas& c = *FGlyphDisabled->Canvas();
    for (int x = 0; x < FGlyphDisabled->Width(); ++x)
        for (int y = 0; y < FGlyphDisabled->Height(); ++y) {
            const auto rgb = static_cast<plat::COLORREF>(plat::ColorToRGB(c.Pixel(x, y)));
            // The background is greyed as well, but evenly: fuchsia has a mean of 170 and turns
            // into 181 everywhere, so it is still one colour.
            const int g
                = ribbon::DisabledGrey(plat::GetRValue(rgb), plat::GetGValue(rgb), plat::GetBValue(rgb));
            c.SetPixel(x, y, static_cast<TColor>(plat::RGB(g, g, g)));
        }
}

// The menu button's own choice of face. It differs from the base in using the menu's root item
// colours and in painting a dropped button as pressed.
void TZuzAdirAdoMenuButton::DrawButton(plat::TCanvas& Canvas)
{
    TCustomZuzAdirAdoStyler* styler = Styler();
    const TButtonAppearance& own = Appearance();
    const TButtonAppearance& a = ParentStyler() && styler ? styler->ButtonAppearance() : own;
    TCustomDizMenuStyler* menuStyler = styler ? styler->CurrentDizMenuStyler() : nullptr;
    // Set only in a toolbar that has a menu and whose styler is followed; null makes
    // FaceStateColours fall back to the button appearance.
    TRootItem* root = ParentStyler() && menuStyler && ZuzAdirAdo() && ZuzAdirAdo()->HasMenu()
        ? &menuStyler->RootItem()
        : nullptr;
    FaceColors f;
    f.Glyph = Glyph()->Empty() ? nullptr : Glyph();
    auto glyph = [&](plat::TBitmap& G) {
        if (!G.Empty())
            f.Glyph = &G;
    };
    const TToolBarButtonState s = State();
    bool filled = true;
    if (s == TToolBarButtonState::absDisabled || !Enabled()) {
        TakeColours(f, ribbon::FaceStateColours(ribbon::TFaceState::fsNormal, own));
        if (Transparent())
            ClearBody(f);
        glyph(GlyphDisabled());
    } else if (s == TToolBarButtonState::absDown || s == TToolBarButtonState::absDropDown
        || (Hot() && s == TToolBarButtonState::absExclusive) || MouseDownInControl()) {
        // absDropDown belongs here, so the button stays lit while its menu is open.
        TakeColours(f, ribbon::FaceStateColours(ribbon::TFaceState::fsDown, a, root));
        glyph(GlyphDown());
    } else if (s == TToolBarButtonState::absExclusive) {
        // No root is passed, so a checked button looks the same in a menu bar as elsewhere, in its
        // own colours.
        TakeColours(f, ribbon::FaceStateColours(ribbon::TFaceState::fsChecked, own));
        glyph(GlyphChecked());
    } else if (Hot()) {
        TakeColours(f, ribbon::FaceStateColours(ribbon::TFaceState::fsHot, a, root));
        glyph(GlyphHot());
    } else if (Transparent()) {
        // Takes only the caption colour, from the root item if there is one, so the text suits the
        // menu bar while the body stays unpainted.
        f.Caption = ribbon::FaceStateColours(ribbon::TFaceState::fsNormal, own, root).Caption;
        filled = false;
    } else {
        TakeColours(f, ribbon::FaceStateColours(ribbon::TFaceState::fsNormal, own, root));
    }
    if (filled && !IsSet(f.Section)) {
        f.Section = f.Fill;
        f.SectionTo = f.FillTo;
    }
    // Goes by the docked side alone; unlike the base it does not ask whether the button may
    // rotate.
    const bool horizontal = Position() == TDockAlign::daTop || Position() == TDockAlign::daBottom;
    // The last argument matters only for a vertical button, whose arrow here points left on either
    // side.
    PaintFace(Canvas, f, horizontal, true);
}
