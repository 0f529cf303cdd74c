// The glow button's picture: the colour set of its state mixed with the glow, the images, font and
// flags handed to the face painter, the measured sizes, key tips and the style presets.

#include "ui/controls/DizGlowButton.h"
#include "ui/controls/DizGlowButtonActionLink.h"

#include "ui/controls/GlowButtonStyles.h"
#include "ui/controls/GlowDrawing.h"
#include "ui/controls/ShortCutHintWindow.h"

#include "platform/canvas/Bitmap.h"
#include "platform/canvas/CanvasClip.h"
#include "platform/canvas/Gdi.h"
#include "platform/classes/ScopedRestore.h"
#include "platform/classes/Thread.h"
#include "platform/forms/ActnList.h"

#include <algorithm>
#include <cmath>

using namespace plat;

namespace {

// One look of the button. The five builders below fill it by position, so the order of the members
// and of the four entries in C must stay in step with them and with Use and Mix, which read C by
// index.
struct ColorSet {
    TColor C[4]; // upper, upper end, mirror, mirror end
    TColor Frame;
    TGDIPGradient Kind, MirrorKind;
};

ColorSet NormalSet(const TGlowButtonAppearance& a)
{
    return { { a.Color(), a.ColorTo(), a.ColorMirror(), a.ColorMirrorTo() }, a.BorderColor(), a.Gradient(),
        a.GradientMirror() };
}
ColorSet HotSet(const TGlowButtonAppearance& a)
{
    return { { a.ColorHot(), a.ColorHotTo(), a.ColorMirrorHot(), a.ColorMirrorHotTo() }, a.BorderColorHot(),
        a.GradientHot(), a.GradientMirrorHot() };
}
ColorSet DownSet(const TGlowButtonAppearance& a)
{
    return { { a.ColorDown(), a.ColorDownTo(), a.ColorMirrorDown(), a.ColorMirrorDownTo() },
        a.BorderColorDown(), a.GradientDown(), a.GradientMirrorDown() };
}
ColorSet CheckedSet(const TGlowButtonAppearance& a)
{
    return { { a.ColorChecked(), a.ColorCheckedTo(), a.ColorMirrorChecked(), a.ColorMirrorCheckedTo() },
        a.BorderColorChecked(), a.GradientChecked(), a.GradientMirrorChecked() };
}
ColorSet DisabledSet(const TGlowButtonAppearance& a)
{
    return { { a.ColorDisabled(), a.ColorDisabledTo(), a.ColorMirrorDisabled(), a.ColorMirrorDisabledTo() },
        a.BorderColorDisabled(), a.GradientDisabled(), a.GradientMirrorDisabled() };
}

// The caption's font: the button's own in the text colour of its state.
void TextFont(
    TFont& Font, const TFont& Own, const TGlowButtonAppearance& a, bool Hot, bool StateDown, bool Check)
{
    // The later assignments win: hot, then down, then checked. A check button that is hot and down
    // thus ends with TextColorChecked. With none of them the button's own colour stays, and the
    // system font replaces just the name, not the size or style.
    Font.Assign(Own);
    if (Hot)
        Font.SetColor(a.TextColorHot());
    if (StateDown)
        Font.SetColor(a.TextColorDown());
    if (Check && StateDown)
        Font.SetColor(a.TextColorChecked());
    if (a.SystemFont())
        Font.SetName(GetDefaultFontName());
}

// Takes over the whole set, gradient kinds included. Mix leaves the kinds alone, so a mixed face
// keeps those of the last set used here.
void Use(TGlowFaceInputs& in, const ColorSet& s)
{
    in.Color = s.C[0];
    in.ColorTo = s.C[1];
    in.ColorMirror = s.C[2];
    in.ColorMirrorTo = s.C[3];
    in.BorderColor = s.Frame;
    in.Gradient = s.Kind;
    in.GradientMirror = s.MirrorKind;
}

// The four face colours (and the frame when asked) mixed: Percent of `a`, the rest of `b`.
void Mix(TGlowFaceInputs& in, const ColorSet& a, const ColorSet& b, int Percent, bool Frame)
{
    // Percent 0 gives b unchanged and 100 gives a, so callers put the look being faded in first
    // and pass the glow step as it is.
    in.Color = MixColors(a.C[0], b.C[0], Percent);
    in.ColorTo = MixColors(a.C[1], b.C[1], Percent);
    in.ColorMirror = MixColors(a.C[2], b.C[2], Percent);
    in.ColorMirrorTo = MixColors(a.C[3], b.C[3], Percent);
    // The checked glows pass false, which keeps the frame chosen before the mix, such as
    // BorderColorCheckedHot.
    if (Frame)
        in.BorderColor = MixColors(a.Frame, b.Frame, Percent);
}

// Layouts that stack picture and text. MeasureAndResize adds no vertical spacing for them.
bool TopOrBottom(TButtonLayout l)
{
    using L = TButtonLayout;
    return l == L::blGlyphTop || l == L::blGlyphBottom || l == L::blGlyphTopAdjusted
        || l == L::blGlyphBottomAdjusted;
}

} // namespace

TPoint GlowShortCutHintPlace(TShortCutHintPos Pos, TPoint P, int W, int H, int w, int h)
{
    using S = TShortCutHintPos;
    // For a button of 80 x 24 at (100, 200) and a tip of 20 x 16, left is 106, centre 130 and
    // right 161; middle is 204, top 192, above 184, bottom 216 and below 224. The top and bottom
    // places straddle the button's edge by half the tip, while above and below clear it.
    const int left = P.X + 6, centre = P.X + (W - w) / 2, right = P.X + W - w + 1;
    const int middle = P.Y + (H - h) / 2, top = P.Y - h / 2, above = P.Y - h, bottom = P.Y + H - h / 2,
              below = P.Y + H;
    switch (Pos) {
    case S::shpLeft:
        return { left, middle };
    case S::shpAuto:
    case S::shpTop:
        return { centre, top };
    case S::shpRight:
        // Straddles the right edge by half the tip's width, unlike `right`, which ends the tip one
        // pixel past the edge: in the example above x is 170 here, not 161.
        return { P.X + W - w / 2, middle };
    case S::shpBottom:
        return { centre, bottom };
    case S::shpCenter:
        return { centre, middle };
    case S::shpTopLeft:
        return { left, top };
    case S::shpTopRight:
        return { right, top };
    case S::shpAboveTop:
        return { centre, above };
    case S::shpAboveTopLeft:
        return { left, above };
    case S::shpAboveTopRight:
        return { right, above };
    case S::shpBottomLeft:
        return { left, bottom };
    case S::shpBottomRight:
        return { right, bottom };
    case S::shpBelowBottom:
    case S::shpBelowBottomCenter:
        return { centre, below };
    case S::shpBelowBottomLeft:
        return { left, below };
    case S::shpBelowBottomRight:
        return { right, below };
    }
    // Reached just by a value that no case lists; it gets the same place as shpTop.
    return { centre, top };
}

// Prepare runs this first, so each paint brings FState in line with Enabled before a colour or
// picture is chosen from it.
void TDizCustomGlowButton::NormalizeState()
{
    if (Enabled()) {
        // Just the disabled state is replaced on enabling; an up, down or exclusive state is left
        // as it is. A group button that was checked comes back as exclusive, not as up.
        if (FState == TDizButtonState::absDisabled)
            FState
                = FDownChecked && FGroupIndex != 0 ? TDizButtonState::absExclusive : TDizButtonState::absUp;
    } else {
        FState = TDizButtonState::absDisabled;
        FDragging = false;
    }
    // Comes last and so also overrides the disabled state: a disabled check button that is checked
    // has FState absDown. Code that needs to know about disabling must therefore ask Enabled() as
    // well.
    if (Style == TDizButtonStyle::bsCheck && FDownChecked)
        FState = TDizButtonState::absDown;
}

void TDizCustomGlowButton::StateColours(TGlowFaceInputs& in, bool pressed, bool disabledLook) const
{
    const TGlowButtonAppearance& a = FAppearance;
    const bool check = Style == TDizButtonStyle::bsCheck;
    const bool stateDown = FState == TDizButtonState::absDown;
    Use(in, NormalSet(a));

    // The colour set of the state.
    if (disabledLook) {
        // The first matching look wins: disabled, down, checked, hot, and otherwise the normal set
        // taken above.
        Use(in, DisabledSet(a));
    } else if (stateDown && !check) {
        Use(in, DownSet(a));
        in.HotLook = true;
    } else if (FState == TDizButtonState::absExclusive || (check && stateDown)) {
        Use(in, CheckedSet(a));
        // clNone means there is no special frame for a checked button under the mouse. While the
        // mouse button is held the plain checked frame stays.
        if (FHasMouse && a.BorderColorCheckedHot != clNone && !FMouseDown)
            in.BorderColor = a.BorderColorCheckedHot;
        const bool mix = FTimer
            && (FMouseInControl || (!check && (FGroupIndex < 1 || stateDown))
                || (FHasMouse && check && stateDown));
        // FStepPush is the share of the checked colours: 0 shows the down set, 100 the checked
        // set, and 30 three tenths checked with the rest down.
        if (mix)
            Mix(in, CheckedSet(a), DownSet(a), FStepPush, false);
        // Without a mirror colour the lower part takes the face's upper colour, read after the mix
        // so that it follows the glow.
        if (in.ColorMirror == clNone)
            in.ColorMirror = in.Color;
    } else if (FHot) {
        Use(in, HotSet(a));
        in.HotLook = true;
    }

    // The glow between the looks while it fades.
    if (FTimer) {
        // Hover glow: FStepHover is the share of the hot set, so 25 is a quarter hot and the rest
        // normal, frame included. Exclusive and checked check buttons are kept out because this
        // would wipe the checked colours set above. It can also overwrite the disabled set, which
        // is why Prepare applies that set again later.
        if (!pressed && !FTransparent && FState != TDizButtonState::absExclusive && !(check && stateDown))
            Mix(in, HotSet(a), NormalSet(a), FStepHover, true);
        else if (check && stateDown && pressed)
            Mix(in, FHasMouse ? CheckedSet(a) : DownSet(a), FHasMouse ? DownSet(a) : CheckedSet(a), FStepPush,
                false);
        else if (pressed && FState != TDizButtonState::absExclusive && !KeepDown)
            Mix(in, DownSet(a), HotSet(a), FStepPush, true);
    }
}

TGlowFaceInputs TDizCustomGlowButton::Prepare(TFont& Font, TBitmap& Glyph)
{
    NormalizeState();
    bool pressed = FDown;
    // KeepDown overrides the state just normalised, the disabled one included. It is written to
    // the member, so PaintCorners and the state passed to OnDrawButton see the button as down too.
    if (KeepDown) {
        FState = TDizButtonState::absDown;
        pressed = true;
    }
    const TGlowButtonAppearance& a = FAppearance;
    const bool check = Style == TDizButtonStyle::bsCheck;
    const bool stateDown = FState == TDizButtonState::absDown;
    // Both tests are needed: NormalizeState gives a checked check button absDown even when it is
    // disabled. Without ShowDisabled a disabled button keeps the colours of its other states.
    const bool disabledLook = (FState == TDizButtonState::absDisabled || !Enabled()) && FShowDisabled;
    TGlowFaceInputs in;
    in.R = ClientRect();
    in.BorderColorFocused = a.BorderColorFocused();
    StateColours(in, pressed, disabledLook);

    // Images and the picture of the state.
    StateImages(
        in, stateDown || (FState == TDizButtonState::absExclusive && FDownChecked && FGroupIndex >= 1));
    // References into the inputs, so that PreparePicture and the small size states below change
    // what the painter gets.
    TCustomImageList*& images = in.Images;
    TDizGPPicture*& picture = in.Picture;

    if (FShowCaption) {
        in.Caption = Caption();
        in.WideCaption = FWideCaption;
    }
    // 0 is no hot part, 1 the drop-down part and 2 the rest of the button. Without a drop-down
    // button it stays 0.
    in.DropDownHotPart = (FMouseInControl || FMouseDown) && FDropDownButton ? (FInButton ? 1 : 2) : 0;

    // Joined Office-2003 buttons keep their frame while held; disabled and focused-hot looks last.
    if (FPosition != TButtonPosition::bpStandalone && FMouseDown
        && static_cast<int>(FCompStyle) < static_cast<int>(TKelStyle::tsOffice2007Luna))
        in.BorderColor = a.BorderColor();
    // Repeated after StateColours because the glow may have mixed hot and normal colours over the
    // disabled set.
    if (disabledLook)
        Use(in, DisabledSet(a));
    const bool focusHot
        = FHasFocus && (FocusType == TFocusType::ftHot || FocusType == TFocusType::ftHotBorder);
    // A pressed button keeps its down colours, so that a press still shows while the focus gives
    // it the hot look.
    if (focusHot && !pressed) {
        Use(in, HotSet(a));
        in.HotLook = true;
    }
    in.FocusBorder = HasFocusBorder();

    TextFont(Font, *this->Font(), a, FHot, stateDown, check);

    // The bitmap may be the one MeasureGlyph keeps between measures, still at the size of the last
    // one. Back at 1 x 1, it counts as no glyph unless PrepareGlyph makes it larger.
    Glyph.SetSize(1, 1);
    PrepareGlyph(Glyph);

    // Must follow StateImages, since it looks at whether the button already has a list, and come
    // before ButtonInputs, which copies the FImageIndex that this may change.
    ActionImages(in);

    PreparePicture(picture);

    // An auto-sized button below the large state shows a 16 x 16 glyph, where an image from a list
    // goes before the picture. The smallest state drops both captions as well.
    if (FAutoSize && FButtonSizeState < TButtonSizeState::bsLarge) {
        in.GlyphSize = { 16, 16 };
        if (images && FImageIndex >= 0)
            picture = nullptr;
        if (FButtonSizeState == TButtonSizeState::bsGlyph) {
            in.Caption.clear();
            in.WideCaption.clear();
        }
    }

    ButtonInputs(in);
    in.DefaultCaptionDrawing = DefaultCaptionDrawing;
    // Font and GlyphBitmap point at the caller's objects, so the returned inputs must not outlive
    // them. FaceInputs clears or replaces these pointers before it returns.
    in.Font = &Font;
    in.Layout = FLayout;
    in.DropDownPosition = FDropDownPosition;
    in.DefaultPicDrawing = DefaultPicDrawing;
    in.GlyphBitmap = &Glyph;
    // A transparent button shows its plain face just while it is neither hot, focused hot, pressed
    // nor down; a static button shows it in every state.
    in.PlainFace = StaticButton || (FTransparent && !FHot && !focusHot && !pressed && !stateDown);
    in.MouseEnter = FMouseEnter;
    in.DownChecked = FDownChecked;
    in.DroppedDown = FDroppedDown;
    in.TranspHoverFace = a.TranspHover && FTransparent;
    in.IsOnGlassQAT = InternalIsOnGlassQAT;
    in.ParentIsQuickAccessToolBar = InternalIsOnQAT;
    in.NoBorderDefault = a.NoBorderDefault;
    in.AlwaysShowAccel = FAlwaysShowAccel;
    return in;
}

// The action's image lists, taken as the image list type allows; the button takes the action's
// image index with them.
void TDizCustomGlowButton::ActionImages(TGlowFaceInputs& In)
{
    if (auto* action = dynamic_cast<TCustomAction*>(Action()); action && action->ImageIndex() >= 0) {
        const bool take = !In.Images || FImageListType == TImageListType::ipActionList;
        if (auto* manager = dynamic_cast<TActionManager*>(action->ActionList())) {
            bool chosen = false;
            if (!Enabled()) {
                // The large disabled list is used in the large state when the manager has one;
                // otherwise the ordinary disabled list serves.
                TCustomImageList* list
                    = FButtonSizeState == TButtonSizeState::bsLarge && manager->LargeDisabledImages
                    ? manager->LargeDisabledImages
                    : manager->DisabledImages;
                if (list && take) {
                    In.Images = list;
                    // The list is already the one for disabled buttons, so its images are passed
                    // as enabled although the button is not.
                    In.ImagesEnabled = true;
                    FImageIndex = action->ImageIndex();
                    chosen = true;
                }
            }
            // A disabled button for which no disabled list was taken falls back to the normal
            // lists, with ImagesEnabled false to mark the image as disabled.
            if (Enabled() || !chosen) {
                TCustomImageList* list = FButtonSizeState < TButtonSizeState::bsLarge || !manager->LargeImages
                    ? manager->Images
                    : manager->LargeImages;
                if (list && take) {
                    In.Images = list;
                    In.ImagesEnabled = Enabled();
                    FImageIndex = action->ImageIndex();
                }
            }
        } else if (TCustomActionList* list = action->ActionList()) {
            if (list->Images && take) {
                In.Images = list->Images;
                In.ImagesEnabled = Enabled();
            }
            FImageIndex = action->ImageIndex();
        }
    }
}

void TDizCustomGlowButton::StateImages(TGlowFaceInputs& In, bool DownPicture)
{
    In.ImagesEnabled = Enabled();
    if (Enabled() || !FDisabledImages) {
        // Also the way for a disabled button without DisabledImages: it keeps its normal list and
        // ImagesEnabled stays false.
        In.Images = FHot && FHotImages ? FHotImages : FImages;
    } else {
        In.Images = FDisabledImages;
        In.ImagesEnabled = true;
    }
    In.Picture = FPicture.get();
    // The first picture that fits and is not empty wins: disabled, hot, down, then the normal one.
    // A hot button that is down therefore shows its hot picture when it has one. The picture
    // objects are asked without a null test, so they must exist even when they hold no image.
    if (!Enabled() && !FDisabledPicture->Empty())
        In.Picture = FDisabledPicture.get();
    else if (FHot && !FHotPicture->Empty())
        In.Picture = FHotPicture.get();
    else if (DownPicture && !FDownPicture->Empty())
        In.Picture = FDownPicture.get();
    // The last resort when neither the normal, hot nor disabled list gave one. These images are
    // passed as enabled whatever the button's state.
    if (!In.Images && InternalImages) {
        In.Images = InternalImages;
        In.ImagesEnabled = true;
    }
}

void TDizCustomGlowButton::ButtonInputs(TGlowFaceInputs& In)
{
    // The keyboard cue shows or hides the underline of a hot-key mark; without a mark it changes
    // nothing, and asking the form for it is dear next to a measure.
    const auto marked = [](const std::string& Text) { return Text.find('&') != std::string::npos; };
    if (marked(Caption()) || marked(FWideCaption) || std::any_of(FNotes.begin(), FNotes.end(), marked))
        In.HidePrefixFlag = GetHidePrefixFlag(this);
    In.DisabledImages = FDisabledImages;
    // Reads the index after ActionImages may have changed it, so Prepare must keep that order.
    In.ImageIndex = FImageIndex;
    In.DropDownButton = FDropDownButton;
    In.Enabled = Enabled();
    In.Icon = Icon;
    In.AntiAlias = FAntiAlias;
    In.Position = FPosition;
    In.DropDownSplit = DropDownSplit;
    In.HasBorder = HasBorder();
    In.OverlappedText = OverlappedText;
    In.WordWrap = FWordWrap;
    In.Rounded = FRounded;
    In.DropDownDirection = FDropDownDirection;
    In.Spacing = FSpacing;
    In.Trimming = FTrimming;
    In.Notes = FNotes;
    // Points into the button, so the inputs are valid just as long as the button lives.
    In.NotesFont = &FNotesFont;
    In.MarginHorz = FMarginHorz;
    In.MarginVert = FMarginVert;
}

TGlowFaceInputs TDizCustomGlowButton::FaceInputs(TFont* Font)
{
    TFont font;
    TBitmap glyph;
    // Not a mere query: Prepare normalises FState, may take the action's image index and runs the
    // descendant's PrepareGlyph and PreparePicture.
    TGlowFaceInputs in = Prepare(font, glyph);
    // The local font and glyph end with this method, so no pointer to them may leave it. A caller
    // who needs the font passes one in and gets a copy of its settings.
    in.Font = nullptr;
    if (Font) {
        Font->Assign(font);
        in.Font = Font;
    }
    in.NotesFont = nullptr;
    in.GlyphBitmap = nullptr;
    return in;
}

TRect GlowButtonCaptionRect(TDizCustomGlowButton& Button)
{
    TFont font;
    // The font is handed in so that the inputs carry one to measure the text with; it lives until
    // the rectangle is worked out.
    TGlowFaceInputs in = Button.FaceInputs(&font);
    return GlowCaptionRect(in);
}

void TDizCustomGlowButton::Paint()
{
    // The hooks and OnDrawButton run inside the paint and could cause another; a nested call
    // returns at once. The scoped restore below resets the flag on every way out.
    if (FPainting)
        return;
    TScopedRestore<bool> painting(FPainting, true);
    // FMeasureQueued keeps further paints from queueing a second measure before the first has run.
    if (FAutoSize && FFirstPaint && !FMeasureQueued) {
        // Never resized inside a paint: measured right after it, and painted again at the new size.
        FMeasureQueued = true;
        TThread::Queue([this, token = AliveToken()] {
            // The button may be destroyed before the queued call runs; the token tells this before
            // a member is touched.
            if (!token.Alive())
                return;
            FMeasureQueued = false;
            // Asked again because a measure may have run, or AutoSize been switched off, since the
            // call was queued.
            if (FFirstPaint && FAutoSize)
                MeasureAndResize();
            Invalidate();
        });
    }
    TFont font;
    TBitmap glyph;
    TGlowFaceInputs in = Prepare(font, glyph);
    TCanvas& canvas = *Canvas();
    {
        // The clip and the kept corner pixels end with this block, before AfterDrawButton and
        // OnDrawButton draw.
        TCanvasClip clip(canvas, ClientRect());
        TCanvasKeptPixels corners(canvas, PaintCorners(in));
        PaintGlowButtonFace(canvas, in);
    }
    AfterDrawButton();
    if (OnDrawButton) {
        // Down goes before hot. The disabled and exclusive states have no value of their own and
        // are passed as hot or normal.
        const TGlowButtonState state = FState == TDizButtonState::absDown ? TGlowButtonState::gsDown
            : FHot                                                        ? TGlowButtonState::gsHot
                                                                          : TGlowButtonState::gsNormal;
        OnDrawButton(this, canvas, ClientRect(), state);
    }
}

std::vector<TPoint> TDizCustomGlowButton::PaintCorners(const TGlowFaceInputs& In) const
{
    // The parent shows in the corner pixels outside the rounded frame: the face leaves them as the
    // parent painted them.
    std::vector<TPoint> corners;
    // A middle button joins its neighbours on both sides and has no rounded corner; nor has a
    // button with Rounded off.
    if (!Parent() || !FRounded || FPosition == TButtonPosition::bpMiddle)
        return corners;
    if (FTransparent && !FMouseEnter && FState != TDizButtonState::absDown && !FHot)
        return corners;
    // Right and Bottom lie one past the last pixel. A client area of 80 x 24 gives r = 79 and b =
    // 23: a standalone button keeps (0, 0), (79, 0), (0, 23) and (79, 23), a left one the two at x
    // = 0, a right one the two at x = 79.
    const int r = In.R.Right - 1, b = In.R.Bottom - 1;
    corners.push_back(FPosition == TButtonPosition::bpRight ? TPoint { r, 0 } : TPoint { 0, 0 });
    if (FPosition == TButtonPosition::bpStandalone)
        corners.push_back({ r, 0 });
    if (FPosition == TButtonPosition::bpStandalone || FPosition == TButtonPosition::bpLeft)
        corners.push_back({ 0, b });
    if (FPosition == TButtonPosition::bpStandalone || FPosition == TButtonPosition::bpRight)
        corners.push_back({ r, b });
    return corners;
}

void TDizCustomGlowButton::MeasureAndResize()
{
    if (!FAutoSize)
        return;
    // Cleared before measuring, so that later paints queue no further measure.
    FFirstPaint = false;
    TFont font;
    TGlowFaceInputs in = Prepare(font, MeasureGlyph());
    in.Measure = true;
    MeasureFace(in);
    // With spacing 2 and margins 1, a content of 60 x 20 gives a width of 60 + 6 + 2 + 2 = 70 with
    // a caption and 60 - 1 + 2 = 61 without. The height is 20 + 4 + 2 = 26, or 22 when picture and
    // text are stacked.
    int W = FShowCaption && !Caption().empty() ? in.Size.X + 3 * FSpacing + 2 * FMarginHorz + 2
                                               : in.Size.X - 1 + 2 * FMarginHorz;
    int H = TopOrBottom(FLayout) ? in.Size.Y + 2 * FMarginVert : in.Size.Y + 2 * FSpacing + 2 * FMarginVert;
    // The drop-down part adds 14 pixels before scaling, to the height when it stands at the bottom
    // and otherwise to the width.
    if (FDropDownButton) {
        if (FDropDownPosition == TDropDownPosition::dpBottom)
            H += ScaledWidth(14);
        else
            W += ScaledWidth(14);
    }
    // The handler comes after all the sums and so has the last word on the size.
    if (OnSetButtonSize)
        OnSetButtonSize(this, W, H);
    if (W != Width() || H != Height())
        SetBounds(Left(), Top(), W, H);
}

TBitmap& TDizCustomGlowButton::MeasureGlyph()
{
    if (!FMeasureGlyph)
        FMeasureGlyph = std::make_unique<TBitmap>();
    return *FMeasureGlyph;
}

void TDizCustomGlowButton::MeasureFace(TGlowFaceInputs& In)
{
    MeasureGlowButtonFace(In);
}

void TDizCustomGlowButton::GetButtonSizeForState(TButtonSizeState State, TPoint& Size)
{
    // Answers for a state the button need not be in, without resizing it. It builds its own inputs
    // rather than calling Prepare, which works from the current size state and changes FState on
    // the way.
    TFont font;
    font.Assign(*Font());
    if (FAppearance.SystemFont())
        font.SetName(GetDefaultFontName());
    TBitmap& glyph = MeasureGlyph();
    glyph.SetSize(1, 1);
    PrepareGlyph(glyph);

    TGlowFaceInputs in;
    in.R = ClientRect();
    Use(in, NormalSet(FAppearance));
    StateImages(in, false);
    TCustomImageList*& images = in.Images;
    TDizGPPicture*& picture = in.Picture;
    // The action's list counts just while the button shows the action's image index; otherwise the
    // index would point into the wrong list.
    if (auto* action = dynamic_cast<TCustomAction*>(Action());
        action && action->ActionList() && action->ImageIndex() == FImageIndex && action->ActionList()->Images)
        images = action->ActionList()->Images;
    if (FAutoSize && State < TButtonSizeState::bsLarge) {
        in.GlyphSize = { 16, 16 };
        // The small states draw the picture as a 16 x 16 glyph; a measure needs only the glyph's size.
        if (glyph.Width() <= 1 && picture && !picture->Empty()) {
            glyph.SetSize(picture->Width(), picture->Height());
            picture = nullptr;
        }
    }
    // As in the small states of Prepare, an image from a list goes before the picture, here for
    // the large state too.
    if (images && FImageIndex >= 0)
        picture = nullptr;
    if (FShowCaption && State != TButtonSizeState::bsGlyph) {
        in.Caption = Caption();
        in.WideCaption = FWideCaption;
    }
    in.Layout = FLayout;
    in.DropDownPosition = FDropDownPosition;
    if (FAutoSize) {
        const bool large = State == TButtonSizeState::bsLarge;
        const bool nowLarge = FButtonSizeState == TButtonSizeState::bsLarge;
        // The small states are measured with the glyph at the left and the drop-down part at the
        // right. For the large state, a button that is small now is measured with FOldLayout and
        // FOldDropDownPosition, as its current layout belongs to the small look.
        in.Layout = large ? (nowLarge ? FLayout : FOldLayout) : TButtonLayout::blGlyphLeft;
        in.DropDownPosition
            = large ? (nowLarge ? FDropDownPosition : FOldDropDownPosition) : TDropDownPosition::dpRight;
    }
    ButtonInputs(in);
    in.Font = &font;
    in.GlyphBitmap = &glyph;
    in.Measure = true;
    MeasureFace(in);
    // A content of 60 x 20 with spacing 2 and margins 1 gives 70 x 26, before the drop-down part.
    Size.X = in.Size.X + 3 * FSpacing + 2 * FMarginHorz + 2;
    Size.Y = in.Size.Y + 2 * FSpacing + 2 * FMarginVert;
    if (FDropDownButton) {
        // Asks the position in the inputs, not the field, since the state asked for may place the
        // drop-down part elsewhere than the current one.
        if (in.DropDownPosition == TDropDownPosition::dpBottom)
            Size.Y += ScaledWidth(14);
        else
            Size.X += ScaledWidth(14);
    }
}

// ---- Key tips

void TDizCustomGlowButton::ShowShortCutHint()
{
    // A button without a key tip shows no box: nothing typed could run it.
    if (ShortCutHint.empty()) {
        // Takes away a tip still on show from before ShortCutHint was emptied.
        HideShortCutHint();
        return;
    }
    // Made on first use and kept; later calls change just its text and place.
    if (!FShortCutHint) {
        FShortCutHint = new TShortCutHintWindow(this);
        // Its window first: making the window resets the colours.
        FShortCutHint->HandleNeeded();
        FShortCutHint->Hide();
        FShortCutHint->SetColor(0xFFFFFF);
        FShortCutHint->SetColorTo(FAppearance.Color());
    }
    // Set before the width and height are read, so that a size that follows the text is that of
    // the new one.
    FShortCutHint->SetCaption(ShortCutHint);
    const TPoint p = ClientToScreen({ 0, 0 });
    // A copy: the handler moves the tip for this showing and leaves the ShortCutHintPos property
    // as it was.
    TShortCutHintPos pos = ShortCutHintPos;
    if (OnGetShortCutHintPos)
        OnGetShortCutHintPos(this, FButtonSizeState, pos);
    const int w = FShortCutHint->Width(), h = FShortCutHint->Height();
    const TPoint at = GlowShortCutHintPlace(pos, p, Width(), Height(), w, h);
    FShortCutHint->SetBounds(at.X, at.Y, w, h);
    FShortCutHint->Show();
}

void KeepShortCutHintOffCaption(TDizCustomGlowButton& Button)
{
    TShortCutHintWindow* tip = Button.ShortCutHintWindow();
    if (!tip || !tip->Visible())
        return;
    const TRect caption = GlowButtonCaptionRect(Button);
    if (caption.Right <= caption.Left || caption.Bottom <= caption.Top)
        return;
    // The caption's rectangle is in client coordinates but the tip stands in screen coordinates,
    // so the text is shifted before the two are compared.
    const TPoint origin = Button.ClientToScreen({ 0, 0 });
    const TRect text { origin.X + caption.Left, origin.Y + caption.Top, origin.X + caption.Right,
        origin.Y + caption.Bottom };
    const int w = tip->Width(), h = tip->Height();
    // Edges that merely touch do not meet. A tip 20 wide on a text from 130 to 180 moves to 110
    // and ends at 130, so a second call leaves it there.
    const auto meets = [&text, w, h](int X, int Y) {
        return X < text.Right && text.Left < X + w && Y < text.Bottom && text.Top < Y + h;
    };
    if (!meets(tip->Left(), tip->Top()))
        return;
    // Left of the text, over the glyph when there is one: below or beside, the tip would cover
    // a neighbour's caption instead.
    tip->SetBounds(text.Left - w, tip->Top(), w, h);
}

// The window is kept for the next ShowShortCutHint. Before the first showing there is none, and
// the call does nothing.
void TDizCustomGlowButton::HideShortCutHint()
{
    if (FShortCutHint)
        FShortCutHint->Hide();
}

// ---- Styles

void TDizCustomGlowButton::SetComponentStyle(TKelStyle AStyle)
{
    // These defaults go in before the preset, so that a colour the preset sets replaces them and
    // one it leaves out does not linger from the previous style.
    Font()->SetColor(clWindowText);
    FAppearance.SetTextColorChecked(clBlack);
    FAppearance.SetTextColorHot(clBlack);
    FAppearance.SetTextColorDown(clBlack);
    const TGlowStyleCommon common = GlowStyleCommon(AStyle);
    FAppearance.TranspHover = common.TranspHover;
    // Prepare compares this with tsOffice2007Luna to decide whether a joined button keeps its
    // normal frame while held.
    FCompStyle = AStyle;
    // Cleared before the preset's colours are applied, so that the checked-hot frame of an earlier
    // style does not carry over.
    FAppearance.BorderColorCheckedHot = clNone;
    FRounded = common.Rounded;
    // A preset that returns no font colour leaves the clWindowText set at the top.
    if (const auto fontColor = ApplyGlowStyleColors(FAppearance, AStyle))
        Font()->SetColor(*fontColor);
    // Comes last, when colours, rounding and font are all in place; FRounded was written without
    // its setter and so has asked for no repaint itself.
    AppearanceChanged();
}

void TDizCustomGlowButton::SetColorTones(const TColorTones& ATones)
{
    ApplyGlowColorTones(FAppearance, ATones);
    // The interval is shared by the whole process: giving one button colour tones stops the fading
    // of every glow button, until the interval is set above 0 again.
    SetGlowTimerInterval(0);
    SetRounded(false);
    Font()->SetColor(ATones.Background.TextColor);
    Font()->SetName(GetDefaultFontName());
}
