#pragma once
// The quick access toolbar's two small buttons: the customize button (a bar over a down arrow)
// and the overflow button (a double chevron). A glow-style face shows in the hot, pressed and
// disabled states; the normal state paints only the glyph. The owner drives the pressed look
// (SetDown) while the button's window or menu is open.

#include "ui/ribbon/pager/PageScrollButton.h"

#include "ui/controls/GlowButtonAppearance.h"
#include "ui/controls/GlowButtonFace.h"

#include "platform/forms/GraphicControl.h"

#include <memory>
#include <vector>

enum class TArrowStyle { asSingle, asDouble, asWithLine };

class TDizVistaButton : public plat::TGraphicControl {
public:
    explicit TDizVistaButton(plat::TComponent* AOwner);

    TGlowButtonAppearance& Appearance() { return *FAppearance; }
    TScrollArrow ScrollArrow() const { return FScrollArrow; }
    // Stores and repaints, also when unchanged.
    void SetScrollArrow(TScrollArrow Value);
    TArrowStyle ArrowStyle() const { return FArrowStyle; }
    void SetArrowStyle(TArrowStyle Value);
    bool Down() const { return FDown; }
    void SetDown(bool Value);
    bool MouseInControl() const { return FMouseEnter; }
    bool MouseIsDown() const { return FMouseDown; }
    // Clears the hover flag without a leave notice (the owner's menu took the pointer).
    void ResetMouseEnter() { FMouseEnter = false; }
    // On a quick access toolbar: its glass mode; elsewhere the glass tabs of the scenic ribbon.
    bool IsOnGlass() const;

    plat::TNotifyEvent OnMouseEnter;
    plat::TNotifyEvent OnMouseLeave;
    plat::TNotifyEvent OnClick;

    // The double chevron's pen lines (x, top, bottom exclusive) in a client of W x H at PPI;
    // R narrows the extents as the glyph's rectangle does.
    struct TGlyphLine {
        int X, Top, Bottom;
    };
    static std::vector<TGlyphLine> DoubleArrowLines(const plat::TRect& R, int PPI);
    // The chevrons' centre (X0, Y0) and half size e for R at PPI.
    static void DoubleArrowCentre(const plat::TRect& R, int PPI, int& X0, int& Y0, int& E);

protected:
    void Paint() override;
    void WndProc(plat::TMessage& Message) override;
    void MouseDown(plat::TMouseButton Button, plat::TShiftState Shift, int X, int Y) override;
    void MouseUp(plat::TMouseButton Button, plat::TShiftState Shift, int X, int Y) override;
    void Click() override;

private:
    void PaintGlyph(plat::TColor Border);
    void DrawDoubleArrowGlass(const plat::TRect& R);
    void DrawCustomizeGlyph(const plat::TRect& R);

    bool FMouseEnter = false;
    std::unique_ptr<TGlowButtonAppearance> FAppearance;
    bool FTransparent = false;
    TButtonPosition FButtonPosition = TButtonPosition::bpStandalone;
    bool FMouseDown = false;
    TScrollArrow FScrollArrow = TScrollArrow::saLeft;
    TArrowStyle FArrowStyle = TArrowStyle::asSingle;
    bool FDown = false;
};
