/*
 * Holds the palette a glow button is painted from, as plain values behind getters and setters. A
 * state is described by an upper colour pair, a mirror colour pair, a gradient kind for each of
 * the two, and a frame colour. The member initialisers make a new object a complete look that
 * needs no set-up call and fires no event. Colours use the COLORREF byte order with blue highest,
 * so 0xFF0000 is blue and not red.
 */
#pragma once
// The colour set of a glow button: frame, upper (main) and lower (mirror) gradient colours and
// kinds for the normal, hot, pressed, checked and disabled looks, caption colours and a few
// switches. Every change through a setter fires OnChange once; copying goes through Assign.

#include "ui/controls/ControlTypes.h"

#include "platform/canvas/Colors.h"
#include "platform/classes/Persistent.h"
#include "platform/forms/Control.h"

// Choosing between the states is not done here: the class answers with stored values and leaves it
// to its user to pick the set for the current state.
class TGlowButtonAppearance : public plat::TPersistent {
public:
    TGlowButtonAppearance();

    // A literal that has to follow any renaming of the class by hand.
    std::string ClassName() const override { return "TGlowButtonAppearance"; }
    // Copies every value from another appearance, the colours and kinds through their setters;
    // any other source raises the class library's assignment error and changes nothing.
    void Assign(const plat::TPersistent* Source) override;

    // Holds a single handler, so assigning a second one replaces the first. It is called with this
    // object as the sender, and may be left empty.
    plat::TNotifyEvent OnChange;
    // The getters return the stored value as it is, which may be clNone or another special colour;
    // a user that needs real RGB has to resolve it.
    plat::TColor BorderColor() const { return FBorderColor; }
    void SetBorderColor(plat::TColor Value);
    plat::TColor BorderColorHot() const { return FBorderColorHot; }
    void SetBorderColorHot(plat::TColor Value);
    plat::TColor BorderColorDown() const { return FBorderColorDown; }
    void SetBorderColorDown(plat::TColor Value);
    plat::TColor BorderColorDisabled() const { return FBorderColorDisabled; }
    void SetBorderColorDisabled(plat::TColor Value);
    plat::TColor BorderColorChecked() const { return FBorderColorChecked; }
    void SetBorderColorChecked(plat::TColor Value);
    plat::TColor BorderColorFocused() const { return FBorderColorFocused; }
    void SetBorderColorFocused(plat::TColor Value);
    plat::TColor Color() const { return FColor; }
    void SetColor(plat::TColor Value);
    plat::TColor ColorTo() const { return FColorTo; }
    void SetColorTo(plat::TColor Value);
    plat::TColor ColorDown() const { return FColorDown; }
    void SetColorDown(plat::TColor Value);
    plat::TColor ColorDownTo() const { return FColorDownTo; }
    void SetColorDownTo(plat::TColor Value);
    plat::TColor ColorHot() const { return FColorHot; }
    void SetColorHot(plat::TColor Value);
    plat::TColor ColorHotTo() const { return FColorHotTo; }
    void SetColorHotTo(plat::TColor Value);
    // The far end is declared here, ahead of its near end, which follows the disabled pair below.
    // The checked and disabled mirror pairs are likewise listed far end first, so match them by
    // name and not by position.
    plat::TColor ColorCheckedTo() const { return FColorCheckedTo; }
    void SetColorCheckedTo(plat::TColor Value);
    plat::TColor ColorDisabled() const { return FColorDisabled; }
    void SetColorDisabled(plat::TColor Value);
    plat::TColor ColorDisabledTo() const { return FColorDisabledTo; }
    void SetColorDisabledTo(plat::TColor Value);
    plat::TColor ColorChecked() const { return FColorChecked; }
    void SetColorChecked(plat::TColor Value);
    plat::TColor ColorMirror() const { return FColorMirror; }
    void SetColorMirror(plat::TColor Value);
    plat::TColor ColorMirrorTo() const { return FColorMirrorTo; }
    void SetColorMirrorTo(plat::TColor Value);
    plat::TColor ColorMirrorHot() const { return FColorMirrorHot; }
    void SetColorMirrorHot(plat::TColor Value);
    plat::TColor ColorMirrorHotTo() const { return FColorMirrorHotTo; }
    void SetColorMirrorHotTo(plat::TColor Value);
    plat::TColor ColorMirrorDown() const { return FColorMirrorDown; }
    void SetColorMirrorDown(plat::TColor Value);
    plat::TColor ColorMirrorDownTo() const { return FColorMirrorDownTo; }
    void SetColorMirrorDownTo(plat::TColor Value);
    plat::TColor ColorMirrorDisabledTo() const { return FColorMirrorDisabledTo; }
    void SetColorMirrorDisabledTo(plat::TColor Value);
    plat::TColor ColorMirrorDisabled() const { return FColorMirrorDisabled; }
    void SetColorMirrorDisabled(plat::TColor Value);
    plat::TColor ColorMirrorCheckedTo() const { return FColorMirrorCheckedTo; }
    void SetColorMirrorCheckedTo(plat::TColor Value);
    plat::TColor ColorMirrorChecked() const { return FColorMirrorChecked; }
    void SetColorMirrorChecked(plat::TColor Value);
    plat::TColor TextColorHot() const { return FTextColorHot; }
    void SetTextColorHot(plat::TColor Value);
    plat::TColor TextColorDown() const { return FTextColorDown; }
    void SetTextColorDown(plat::TColor Value);
    plat::TColor TextColorChecked() const { return FTextColorChecked; }
    void SetTextColorChecked(plat::TColor Value);
    plat::TColor TextColor() const { return FTextColor; }
    void SetTextColor(plat::TColor Value);
    TGDIPGradient GradientDown() const { return FGradientDown; }
    void SetGradientDown(TGDIPGradient Value);
    TGDIPGradient GradientMirror() const { return FGradientMirror; }
    void SetGradientMirror(TGDIPGradient Value);
    TGDIPGradient GradientMirrorHot() const { return FGradientMirrorHot; }
    void SetGradientMirrorHot(TGDIPGradient Value);
    TGDIPGradient Gradient() const { return FGradient; }
    void SetGradient(TGDIPGradient Value);
    TGDIPGradient GradientMirrorDown() const { return FGradientMirrorDown; }
    void SetGradientMirrorDown(TGDIPGradient Value);
    TGDIPGradient GradientHot() const { return FGradientHot; }
    void SetGradientHot(TGDIPGradient Value);
    TGDIPGradient GradientChecked() const { return FGradientChecked; }
    void SetGradientChecked(TGDIPGradient Value);
    TGDIPGradient GradientDisabled() const { return FGradientDisabled; }
    void SetGradientDisabled(TGDIPGradient Value);
    TGDIPGradient GradientMirrorChecked() const { return FGradientMirrorChecked; }
    void SetGradientMirrorChecked(TGDIPGradient Value);
    TGDIPGradient GradientMirrorDisabled() const { return FGradientMirrorDisabled; }
    void SetGradientMirrorDisabled(TGDIPGradient Value);
    bool SystemFont() const { return FSystemFont; }
    void SetSystemFont(bool Value);

    // Plain fields: writing them fires nothing.
    plat::TColor BorderColorCheckedHot = plat::clNone; // clNone: the checked frame
    // Off by default. As a plain field it can be changed without a repaint being asked for, so the
    // writer has to see to that.
    bool TranspHover = false;
    // The face painter has an input of this name, which leaves the frame off until the mouse is
    // over the button or its menu is dropped down.
    bool NoBorderDefault = false;

private:
    // Private, so events come only from the setters; code that writes the plain fields cannot
    // raise one through this class.
    void Changed();
    plat::TColor FBorderColor = 0xC0C0C0;
    plat::TColor FBorderColorHot = 0xFF0000;
    plat::TColor FBorderColorDown = 0x800000;
    plat::TColor FBorderColorDisabled = 0x808080;
    // Starts equal to the hot frame colour, so by default a checked button and a hot one have the
    // same blue frame.
    plat::TColor FBorderColorChecked = 0xFF0000;
    plat::TColor FBorderColorFocused = 0xE4AD89;
    // Both ends start white, so the upper part of a normal button is flat until one of them is
    // changed, whatever the gradient kind.
    plat::TColor FColor = 0xFFFFFF;
    plat::TColor FColorTo = 0xFFFFFF;
    plat::TColor FColorDown = 0xF5D8CA;
    plat::TColor FColorDownTo = 0xF9BDA0;
    plat::TColor FColorHot = 0xF5F0E1;
    plat::TColor FColorHotTo = 0xF9D2B2;
    plat::TColor FColorCheckedTo = 0xF9BDA0;
    plat::TColor FColorDisabled = 0xF2F2F2;
    plat::TColor FColorDisabledTo = 0xF2F2F2;
    // The four checked colours start equal to the four pressed ones, so by default a checked
    // button keeps the pressed colours. Only the mirror's gradient kind differs, vertical for
    // checked and radial for pressed.
    plat::TColor FColorChecked = 0xF5D8CA;
    plat::TColor FColorMirror = 0xC0C0C0;
    plat::TColor FColorMirrorTo = 0xFFFFFF;
    plat::TColor FColorMirrorHot = 0xF5C8AD;
    plat::TColor FColorMirrorHotTo = 0xFFF8F4;
    plat::TColor FColorMirrorDown = 0xF5B49C;
    plat::TColor FColorMirrorDownTo = 0xFFDFDC;
    plat::TColor FColorMirrorDisabledTo = 0xF2F2F2;
    // Here the mirror does shade, from a mid grey to 0xF2F2F2, while the upper disabled pair is
    // 0xF2F2F2 at both ends and stays flat.
    plat::TColor FColorMirrorDisabled = 0xB6B6B6;
    plat::TColor FColorMirrorCheckedTo = 0xFFDFDC;
    plat::TColor FColorMirrorChecked = 0xF5B49C;
    plat::TColor FTextColorHot = plat::clBlack;
    plat::TColor FTextColorDown = plat::clBlack;
    plat::TColor FTextColorChecked = plat::clBlack;
    // The one caption colour that starts as clNone; the hot, pressed and checked ones start black.
    plat::TColor FTextColor = plat::clNone;
    // The defaults mix both kinds: the normal look is vertical in both parts, while the hot,
    // pressed and disabled looks are radial in both.
    TGDIPGradient FGradientDown = TGDIPGradient::ggRadial;
    TGDIPGradient FGradientMirror = TGDIPGradient::ggVertical;
    TGDIPGradient FGradientMirrorHot = TGDIPGradient::ggRadial;
    TGDIPGradient FGradient = TGDIPGradient::ggVertical;
    TGDIPGradient FGradientMirrorDown = TGDIPGradient::ggRadial;
    TGDIPGradient FGradientHot = TGDIPGradient::ggRadial;
    TGDIPGradient FGradientChecked = TGDIPGradient::ggRadial;
    TGDIPGradient FGradientDisabled = TGDIPGradient::ggRadial;
    TGDIPGradient FGradientMirrorChecked = TGDIPGradient::ggVertical;
    TGDIPGradient FGradientMirrorDisabled = TGDIPGradient::ggRadial;
    bool FSystemFont = true;
};
