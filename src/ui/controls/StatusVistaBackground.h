#pragma once
// The colours of one kind of status panel (light or dark) in its normal, hot and pressed state:
// an upper-half gradient (Color..ColorTo), a lower-half "mirror" gradient, frame and text.
// Most writers skip an equal value and fire OnChange; the hot colours fire nothing, so a styler
// change of them shows at the bars' next repaint.

#include "platform/canvas/Colors.h"
#include "platform/canvas/Font.h"
#include "platform/classes/Component.h"

#include <functional>

class TStatusVistaBackground : public plat::TObject {
public:
    TStatusVistaBackground() = default;

    // Copies every colour and Steps, then TextStyle through its writer (one OnChange).
    void Assign(const TStatusVistaBackground& Source);

    plat::TColor BorderColor() const { return FBorderColor; }
    void SetBorderColor(plat::TColor Value) { SetNotifying(FBorderColor, Value); }
    plat::TColor BorderColorHot() const { return FBorderColorHot; }
    void SetBorderColorHot(plat::TColor Value) { FBorderColorHot = Value; }
    plat::TColor BorderColorDown() const { return FBorderColorDown; }
    void SetBorderColorDown(plat::TColor Value) { SetNotifying(FBorderColorDown, Value); }

    plat::TColor Color() const { return FColor; }
    void SetColor(plat::TColor Value) { SetNotifying(FColor, Value); }
    plat::TColor ColorTo() const { return FColorTo; }
    void SetColorTo(plat::TColor Value) { SetNotifying(FColorTo, Value); }
    plat::TColor ColorHot() const { return FColorHot; }
    void SetColorHot(plat::TColor Value) { FColorHot = Value; }
    plat::TColor ColorHotTo() const { return FColorHotTo; }
    void SetColorHotTo(plat::TColor Value) { FColorHotTo = Value; }
    plat::TColor ColorDown() const { return FColorDown; }
    void SetColorDown(plat::TColor Value) { SetNotifying(FColorDown, Value); }
    plat::TColor ColorDownTo() const { return FColorDownTo; }
    void SetColorDownTo(plat::TColor Value) { SetNotifying(FColorDownTo, Value); }

    plat::TColor ColorMirror() const { return FColorMirror; }
    void SetColorMirror(plat::TColor Value) { SetNotifying(FColorMirror, Value); }
    plat::TColor ColorMirrorTo() const { return FColorMirrorTo; }
    void SetColorMirrorTo(plat::TColor Value) { SetNotifying(FColorMirrorTo, Value); }
    plat::TColor ColorMirrorHot() const { return FColorMirrorHot; }
    void SetColorMirrorHot(plat::TColor Value) { FColorMirrorHot = Value; }
    plat::TColor ColorMirrorHotTo() const { return FColorMirrorHotTo; }
    void SetColorMirrorHotTo(plat::TColor Value) { FColorMirrorHotTo = Value; }
    plat::TColor ColorMirrorDown() const { return FColorMirrorDown; }
    void SetColorMirrorDown(plat::TColor Value) { SetNotifying(FColorMirrorDown, Value); }
    plat::TColor ColorMirrorDownTo() const { return FColorMirrorDownTo; }
    void SetColorMirrorDownTo(plat::TColor Value) { SetNotifying(FColorMirrorDownTo, Value); }

    // Stored and copied; the painting does not read it.
    int Steps() const { return FSteps; }
    void SetSteps(int Value);

    plat::TColor TextColor() const { return FTextColor; }
    void SetTextColor(plat::TColor Value) { SetNotifying(FTextColor, Value); }
    plat::TColor TextColorHot() const { return FTextColorHot; }
    void SetTextColorHot(plat::TColor Value) { FTextColorHot = Value; }
    plat::TColor TextColorDown() const { return FTextColorDown; }
    void SetTextColorDown(plat::TColor Value) { SetNotifying(FTextColorDown, Value); }
    plat::TFontStyles TextStyle() const { return FTextStyle; }
    // Fires OnChange even for an equal value.
    void SetTextStyle(plat::TFontStyles Value);

    std::function<void(plat::TObject* Sender)> OnChange;

private:
    void SetNotifying(plat::TColor& Field, plat::TColor Value);
    void Changed();

    int FSteps = 64;
    plat::TColor FColor = 0xFFFFFF;
    plat::TColor FColorTo = 0xFFFFFF;
    plat::TColor FColorMirror = 0xC0C0C0;
    plat::TColor FColorMirrorTo = 0xFFFFFF;
    plat::TColor FBorderColor = plat::clNone;
    plat::TColor FTextColor = 0x000000;
    plat::TFontStyles FTextStyle;
    plat::TColor FColorMirrorDownTo = 0xFFFFFF;
    plat::TColor FColorHot = 0xFFFFFF;
    plat::TColor FColorMirrorDown = 0xC0C0C0;
    plat::TColor FColorDownTo = 0xFFFFFF;
    plat::TColor FTextColorDown = 0x000000;
    plat::TColor FColorDown = 0xFFFFFF;
    plat::TColor FColorHotTo = 0xFFFFFF;
    plat::TColor FBorderColorDown = 0x808080;
    plat::TColor FColorMirrorHot = 0xC0C0C0;
    plat::TColor FBorderColorHot = 0x808080;
    plat::TColor FColorMirrorHotTo = 0xFFFFFF;
    plat::TColor FTextColorHot = 0x000000;
};
