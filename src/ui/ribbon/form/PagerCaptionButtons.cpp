// The caption band's minimize, maximize/restore and close: made, placed, shown, their looks, glyphs
// and hints, and their clicks.
#include "ui/ribbon/form/PagerCaptionButtons.h"

#include "ui/ribbon/drawing/RibbonDrawing.h"
#include "ui/ribbon/form/PagerCaptionActions.h"
#include "ui/ribbon/pager/PagerFormSidePart.h"
#include "ui/ribbon/pager/RibbonPager.h"
#include "ui/support/ToolBarMetrics.h"

#include "ui/controls/DizGlowButton.h"

#include "platform/canvas/Bitmap.h"
#include "platform/canvas/Canvas.h"
#include "platform/forms/Application.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr plat::TColor Magenta = 0xFF00FF;

// A glyph drawn on a magenta ground into a picture, as the pictures of the other buttons are kept.
template <class Draw> void DrawIntoPicture(TDizGPPicture& Picture, int Size, Draw&& draw)
{
    plat::TBitmap bmp;
    bmp.SetSize(Size, Size);
    plat::TCanvas& c = *bmp.Canvas();
    c.Brush()->SetColor(Magenta);
    // The two extra pixels fall outside the bitmap; the ground covers it entirely.
    c.FillRect(plat::Rect(0, 0, Size + 2, Size + 2));
    draw(c, plat::Rect(0, 0, Size, Size));
    Picture.Assign(&bmp);
}

// The button starts at 0, 0 with the pager as owner and parent; Update moves it to its place.
TDizGlowButton* MakeCaptionButton(TZuzAdirAdoPager& Pager, int Size, const std::string& Hint)
{
    auto* button = new TDizGlowButton(&Pager);
    button->SetParent(&Pager);
    button->SetBounds(0, 0, Size, Size);
    // The glyph lies on the caption band itself: a face shows only while hot or pressed.
    button->SetTransparent(true);
    button->SetHint(Hint);
    button->ShowHint = true;
    return button;
}

} // namespace

// A null button is skipped, so callers can pass buttons that are not made yet. An empty text also
// switches the hint off.
void SetPagerButtonHint(TDizGlowButton* Button, const std::string& Text)
{
    if (!Button)
        return;
    Button->SetHint(Text);
    Button->ShowHint = !Text.empty();
}

// The tones apply only when the pager also has a glow button appearance; otherwise the styler's
// look is used, and with no styler the button keeps the look it has. Assign replaces the whole
// appearance, so colours meant to differ from the styler's must be set after this call.
void ApplyPagerButtonLook(TZuzAdirAdoPager& Pager, TDizGlowButton* Button)
{
    if (!Button)
        return;
    TCustomZuzAdirAdoStyler* styler = Pager.CurrentToolBarStyler();
    if (Pager.ColorTonesMode() && Pager.GlowButtonAppearance())
        Pager.ApplyTonesToButton(Button);
    else if (styler) {
        Button->Appearance().Assign(&styler->GlowButtonAppearance());
        // The tones square the corners (ApplyTonesToButton): a styler look rounds them again.
        Button->SetRounded(true);
    }
    Button->Invalidate();
}

TPagerCaptionButtons::TPagerCaptionButtons(TZuzAdirAdoPager& Pager, TPagerCaptionActions& Actions)
    : P(Pager)
    , FActions(Actions)
{
}

// Null before Update has made the buttons and after it has freed them.
TDizGlowButton* TPagerCaptionButtons::Button(TCaptionButton Which) const
{
    switch (Which) {
    case TCaptionButton::cbClose:
        return FClose;
    case TCaptionButton::cbMinimize:
        return FMin;
    case TCaptionButton::cbMaximize:
        return FMax;
    }
    return nullptr;
}

// Brings the three buttons in line with the caption and the set of wanted buttons, and can be
// called again at any time. All three are made even if only one is wanted; the others are hidden
// or disabled. Redraw false leaves the glyph pictures as they are.
void TPagerCaptionButtons::Update(bool Redraw)
{
    const TCaptionButtons set = P.CaptionButtons();
    TDizPageCaption& caption = P.Caption();
    if (!caption.Visible() || set == 0) {
        // The saved indent is valid only while buttons exist; restoring it without them would
        // overwrite the caption's own indent.
        if (FClose || FMin || FMax)
            caption.SetRightIndent(FOldCapRightIndent);
        plat::FreeAndNil(FClose);
        plat::FreeAndNil(FMax);
        plat::FreeAndNil(FMin);
        return;
    }
    // The size grows by half of what the scale adds, and never goes below 16: scale 1 gives 16,
    // scale 1.5 gives 16 + 8 / 2 = 20, scale 2 gives 24. It applies to buttons made now; existing
    // ones keep theirs.
    const int size = std::max(16, 16 + static_cast<int>(std::lround((RibbonDPIScale() - 1.0) * 16)) / 2);
    const TPagerHints& hints = P.Hints();
    if (!FClose) {
        // Saved before the indent is widened below, so that removing the buttons can put it back.
        FOldCapRightIndent = caption.RightIndent();
        FClose = MakeCaptionButton(P, size, hints.MDICloseBtnHint());
    }
    if (!FMin)
        FMin = MakeCaptionButton(P, size, hints.MDIMinimizeBtnHint());
    if (!FMax)
        FMax = MakeCaptionButton(P, size, hints.MDIMaximizeBtnHint());
    const int border = P.GetBorderMargin();
    const int top = P.GetCaptionRect().Top + border + (P.ColorTonesMode() ? 4 : 0);
    // Placed from the right edge inwards with gaps of 2. With a width of 800, a border of 4 and
    // buttons of 16, close lies at 778, maximize at 760 and minimize at 742. Hidden buttons keep
    // their place.
    const int closeLeft = P.Width() - border - FClose->Width() - 2;
    const int maxLeft = closeLeft - FMax->Width() - 2;
    const int minLeft = maxLeft - FMin->Width() - 2;
    FClose->SetBounds(closeLeft, top, FClose->Width(), FClose->Height());
    FMax->SetBounds(maxLeft, top, FMax->Width(), FMax->Height());
    FMin->SetBounds(minLeft, top, FMin->Width(), FMin->Height());
    // Keeps the caption text clear of the buttons: 800 - 742 = 58 in the example above. A larger
    // indent stays as it is.
    caption.SetRightIndent(std::max(P.Width() - minLeft, caption.RightIndent()));
    FClose->OnClick = [this](plat::TObject* Sender) { CloseClick(Sender); };
    FMax->OnClick = [this](plat::TObject* Sender) { MaxClick(Sender); };
    FMin->OnClick = [this](plat::TObject* Sender) { MinClick(Sender); };
    // Every small button of the pager takes its look again, as after a change of look.
    P.FormSide().ApplyButtonLooks();
    // Must follow ApplyButtonLooks: the glyphs take their hot colour from the close button's
    // appearance, which that call sets.
    if (Redraw)
        DrawGlyphs();
    FClose->SetVisible(HasCaptionButton(set, TCaptionButton::cbClose));
    FMin->SetVisible(HasCaptionButton(set, TCaptionButton::cbMinimize));
    // Reads the minimize button's visibility, so that one is set first. A set with minimize but no
    // maximize still shows maximize, disabled by the lines below.
    FMax->SetVisible(HasCaptionButton(set, TCaptionButton::cbMaximize) || FMin->Visible());
    FClose->SetEnabled(HasCaptionButton(set, TCaptionButton::cbClose));
    FMin->SetEnabled(HasCaptionButton(set, TCaptionButton::cbMinimize));
    FMax->SetEnabled(HasCaptionButton(set, TCaptionButton::cbMaximize));
    if (!P.ComponentState().csDesigning) {
        FClose->BringToFront();
        FMax->BringToFront();
        FMin->BringToFront();
    }
}

// May create the buttons, and so is not const. The rectangle runs from minimize's left to close's
// right, even when some of them are hidden.
plat::TRect TPagerCaptionButtons::Rect()
{
    if (!P.Caption().Visible() || P.CaptionButtons() == 0)
        return NoRect;
    if (!FClose || !FMin || !FMax)
        Update(false);
    if (!FClose || !FMin || !FMax)
        return NoRect;
    return plat::Rect(
        FMin->Left(), FMax->Top(), FClose->Left() + FClose->Width(), FMax->Top() + FMax->Height());
}

// Does nothing until the window state differs from the last one seen, then updates with a redraw
// so that the maximize glyph matches. Only a pager lying directly on a form is followed. While the
// caption is hidden the state is not recorded, so a change made meanwhile is picked up by a later
// call.
void TPagerCaptionButtons::FollowFormWindowState()
{
    const plat::TWindowState state = P.GetParentFormWindowState();
    if (P.Caption().Visible() && P.CaptionButtons() != 0 && dynamic_cast<plat::TForm*>(P.Parent())
        && state != FFormWindowState) {
        // Recorded before the update, so that a call coming back here during it finds no change.
        FFormWindowState = state;
        Update(true);
    }
}

// The shared look is assigned first and the red laid over it. The order matters, since
// ApplyPagerButtonLook would replace the red colours.
void TPagerCaptionButtons::ApplyLooks(bool RedClose)
{
    for (TDizGlowButton* b : { FClose, FMax, FMin })
        ApplyPagerButtonLook(P, b);
    if (!FClose || !RedClose)
        return;
    TGlowButtonAppearance& a = FClose->Appearance();
    // Red is the low byte of these colours: 0x8384FF is red 255, green 132, blue 131.
    a.SetColorHot(0x8384FF);
    a.SetColorHotTo(0x8384FF);
    a.SetColorMirrorHot(0x7373F1);
    a.SetColorMirrorHotTo(0x6261E3);
    a.SetBorderColorHot(0x3D3D9B);
    a.SetColorDown(0x6666FF);
    a.SetColorDownTo(0x6666FF);
    a.SetColorMirrorDown(0x6666FF);
    a.SetColorMirrorDownTo(0x6666FF);
    a.SetBorderColorDown(0x363689);
}

// Buttons not made yet are skipped; Update reads the current hints when it makes them.
void TPagerCaptionButtons::HintsChanged()
{
    TPagerHints& h = P.Hints();
    SetPagerButtonHint(FClose, h.MDICloseBtnHint());
    SetPagerButtonHint(FMin, h.MDIMinimizeBtnHint());
    SetPagerButtonHint(FMax, h.MDIMaximizeBtnHint());
}

// Needs all three buttons, which Update makes before it calls this. Without a styler the pictures
// stay as they are, even in the tones mode.
void TPagerCaptionButtons::DrawGlyphs()
{
    TCustomZuzAdirAdoStyler* styler = P.CurrentToolBarStyler();
    if (!styler)
        return;
    plat::TColor g = styler->SysButtonColor();
    if (P.ColorTonesMode() && P.TabAppearance())
        g = P.TabAppearance()->TextColor();
    // The close button's hot text colour serves all three buttons.
    const plat::TColor hot = FClose->Appearance().TextColorHot();
    // One glyph size for all three, as they are made equally large: a button of 16 gets a picture
    // of 14.
    const int s = FClose->Width() - 2;
    DrawIntoPicture(*FClose->Picture(), s,
        [&](plat::TCanvas& k, const plat::TRect& r) { ribbon::DrawCloseGlyph(k, r, g, 2); });
    DrawIntoPicture(*FClose->HotPicture(), s,
        [&](plat::TCanvas& k, const plat::TRect& r) { ribbon::DrawCloseGlyph(k, r, hot, 2); });
    // The maximize button's glyph depends on the form's state, so without a form its pictures are
    // left alone.
    if (plat::TForm* form = ParentForm()) {
        const bool maximized = form->WindowState() == plat::TWindowState::wsMaximized;
        auto glyph = [maximized](plat::TCanvas& k, const plat::TRect& r, plat::TColor col) {
            if (maximized)
                ribbon::DrawRestoreGlyph(k, r, col);
            else
                ribbon::DrawMaximizeGlyph(k, r, col);
        };
        DrawIntoPicture(*FMax->Picture(), s, [&](plat::TCanvas& k, const plat::TRect& r) { glyph(k, r, g); });
        DrawIntoPicture(
            *FMax->HotPicture(), s, [&](plat::TCanvas& k, const plat::TRect& r) { glyph(k, r, hot); });
        FMaxGlyphIsRestore = maximized;
    }
    DrawIntoPicture(*FMin->Picture(), s,
        [&](plat::TCanvas& k, const plat::TRect& r) { ribbon::DrawMinimizeGlyph(k, r, g); });
    DrawIntoPicture(*FMin->HotPicture(), s,
        [&](plat::TCanvas& k, const plat::TRect& r) { ribbon::DrawMinimizeGlyph(k, r, hot); });
}

// Climbs through all parents, so a pager inside a panel still finds its form; null when there is
// none.
plat::TForm* TPagerCaptionButtons::ParentForm() const
{
    for (plat::TControl* c = P.Parent(); c; c = c->Parent())
        if (auto* form = dynamic_cast<plat::TForm*>(c))
            return form;
    return nullptr;
}

// An assigned handler replaces the closing altogether. The same holds for the other two clicks.
void TPagerCaptionButtons::CloseClick(plat::TObject* Sender)
{
    if (OnCloseButtonClick) {
        OnCloseButtonClick(Sender);
        return;
    }
    // The form may free itself (and the pager with it): nothing of the pager is touched after.
    if (plat::TForm* form = ParentForm())
        form->Close();
}

void TPagerCaptionButtons::MaxClick(plat::TObject* Sender)
{
    if (OnMaxButtonClick) {
        OnMaxButtonClick(Sender);
        return;
    }
    plat::TForm* form = ParentForm();
    if (!form)
        return;
    const plat::TAliveToken alive = P.AliveToken();
    // Any state but normal, minimized included, goes back to normal.
    if (form->WindowState() != plat::TWindowState::wsNormal) {
        form->SetWindowState(plat::TWindowState::wsNormal);
    } else {
        // A press point left from an earlier maximized state would let DragOut restore the form at
        // the next move with the left button held.
        FActions.ForgetDragOut();
        form->SetWindowState(plat::TWindowState::wsMaximized);
    }
    // Changing the state can run code that frees the pager, hence the token. The update swaps the
    // maximize and restore glyphs.
    if (alive)
        Update(true);
}

void TPagerCaptionButtons::MinClick(plat::TObject* Sender)
{
    if (OnMinButtonClick) {
        OnMinButtonClick(Sender);
        return;
    }
    // Without an application object the form itself is minimized, even when FMinimizeApp is set.
    if (FMinimizeApp && plat::Application)
        plat::Application->Minimize();
    else if (plat::TForm* form = ParentForm())
        form->SetWindowState(plat::TWindowState::wsMinimized);
}
